/*
 * Builds one SQL statement that sets the average cost of the stock against the last purchase cost
 * and the base price, runs it in a report window and supplies the dialog for its parameters. The
 * dialog reads its controls into a THinnaHalbedParams; ShowHinnaHalbed copies such a struct into a
 * new window and then runs the report. The window uses that one struct for the statement, for the
 * parameter lines beside the result and for the article history opened from a row, so it must be
 * filled before the run. NaitaHalve is an index shared by the radio buttons, the displayed text
 * and the HAVING operator, so their orders must stay the same.
 */
#include "warehouse/reports/pricedeviations.h"

#include "common/finders/filtertext.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/arthistory.h"
#include "warehouse/reports/reportperiod.h"

#include "common/shell/conversions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace
{

// Typed text enters the statement either through here, as a literal, or through fra_id, as a
// number.
QString fra_quoted(const QString &text)
{
    return db::QuoteLiteral(text);
}

// Parses the text to an int and prints it again, so " 12 " enters the SQL as 12. ReportIdOf throws
// on anything that is no whole number, empty text included, so callers test for empty first.
QString fra_id(const QString &text, const QString &what)
{
    return QString::number(warehouse::ReportIdOf(text, _(what)));
}

} // namespace

namespace warehouse
{

// Puts the statement together from fragments (quantity, cost, unit cost, last purchase) that are
// repeated in the select list and in HAVING, because the expressions there must be the same ones.
// LR1 is the stock line being summed, LR2 the purchase line looked up for it.
QStringList HinnaHalbedSql(const THinnaHalbedParams &p)
{
    const QString cur = fra_quoted(p.EsitusVal);
    // The same date bounds the stock lines and the purchases and is the conversion date of the
    // base price, so the three figures describe one moment.
    const QString d = p.Kuupaev != 0 ? DateToSQLStr(p.Kuupaev) : QStringLiteral("'NOW'");
    // Wraps a cost column in the conversion to the display currency, using the date and currency
    // of the line itself. The alias is a parameter because both LR1 and LR2 lines are converted.
    const auto c = [&](const char *alias, const QString &x) {
        return QStringLiteral("ESITUS_SUM4(%1.DOK_KUUP, %1.PVAL_KOOD, ").arg(QLatin1String(alias)) + cur
            + QStringLiteral(", ") + x + QLatin1Char(')');
    };
    // MIN makes the price an aggregate, so the article's currency and base price need not be
    // listed in the group by.
    const QString base = QStringLiteral("MIN(ESITUS_SUM4(") + d + QStringLiteral(", ARTIKKEL.VAL_KOOD, ")
        + cur + QStringLiteral(", ARTIKKEL.BAASHIND))");
    // This tail is appended directly to a warehouse column name: warehouse 12 gives "=12", no
    // warehouse gives " is not null". A column that is null fails both forms.
    const QString wh = p.OmaLadu.trimmed().isEmpty()
        ? QStringLiteral(" is not null")
        : QStringLiteral("=") + fra_id(p.OmaLadu, QStringLiteral("Ladu"));
    // Stock is what came into the chosen warehouse less what left it: 10 in and 3 out give 7. With
    // all warehouses a transfer has both columns filled, so it is added and subtracted and leaves
    // the total unchanged.
    const QString qty = QStringLiteral("sum(case when LR1.SIHT_LADU") + wh
        + QStringLiteral(" then LR1.KOGUS else 0 end - case when LR1.LAHTE_LADU") + wh
        + QStringLiteral(" then LR1.KOGUS else 0 end)");
    // Follows the signs of the quantity. The incoming cost is per unit and is multiplied by KOGUS,
    // while the outgoing cost is taken as the amount for the whole line.
    const QString cost = QStringLiteral("sum(case when LR1.SIHT_LADU") + wh
        + QStringLiteral(" then LR1.KOGUS*") + c("LR1", QStringLiteral("LR1.SOETUS_SISSE"))
        + QStringLiteral(" else 0 end - case when LR1.LAHTE_LADU") + wh + QStringLiteral(" then ")
        + c("LR1", QStringLiteral("LR1.SOETUS_VALJA")) + QStringLiteral(" else 0 end)");
    // Average unit cost: 10 units in at 2.00 and 10 in at 3.00, less a line of 5 out costing
    // 12.50, leave 37.50 for 15 units, so 2.50. It divides by the quantity, so each use depends on
    // HAVING keeping out zero stock.
    const QString unit
        = QStringLiteral("CAST(") + cost + QStringLiteral(" / ") + qty + QStringLiteral(" AS NUMERIC(18,4))");
    // Subquery for the unit cost of the newest purchase up to the date, tied to the outer row by
    // ART_ID. Two purchases on one day are decided by the higher L_DOK_HEAD_ID. It yields NULL
    // when nothing matches, and the batch argument adds further conditions.
    const auto lastOf = [&](const QString &batch) {
        return QStringLiteral("(SELECT FIRST 1 ") + c("LR2", QStringLiteral("LR2.SOETUS_SISSE"))
            + QStringLiteral(" FROM L_DOK_READ LR2 WHERE LR2.ART_ID = LR1.ART_ID AND LR2.DOK_KUUP <= ") + d
            + QStringLiteral(
                " AND LR2.DOK_TYYP_KOOD = 'OAR' AND LR2.PART_ID IS NOT NULL AND LR2.LAHTE_LADU IS NULL "
                "AND LR2.SIHT_LADU")
            + wh + batch
            + QStringLiteral(
                " AND LR2.STATE=0 AND LR2.MUUDAB_LADU=1 AND LR2.KOGUS>0 AND LR2.SOETUS_SISSE>0 ORDER BY "
                "LR2.DOK_KUUP DESC, LR2.L_DOK_HEAD_ID DESC)");
    };
    // A batch never bought itself is valued at the article's last purchase.
    const QString last = p.PartiidEraldi ? QStringLiteral("COALESCE(")
            + lastOf(QStringLiteral(
                " AND (LR2.SN_NUM=LR1.SN_NUM AND (LR2.KOLBLIK_KUNI=LR1.KOLBLIK_KUNI OR LR2.KOLBLIK_KUNI IS "
                "NULL AND "
                "LR1.KOLBLIK_KUNI IS NULL) AND (LR2.PARTII_TOOTM_AEG=LR1.PARTII_TOOTM_AEG OR "
                "LR2.PARTII_TOOTM_AEG IS "
                "NULL AND LR1.PARTII_TOOTM_AEG IS NULL) OR LR2.SN_NUM IS NULL AND LR1.SN_NUM IS NULL)"))
            + QStringLiteral(", ") + lastOf(QString()) + QLatin1Char(')')
                                         : lastOf(QString());
    // One flag governs both the join and the PART_ID condition further down, which cannot work
    // without that join. Once the condition applies, articles without a matching main supplier
    // drop out in spite of the left join.
    const bool supplier = !p.Hankija.trimmed().isEmpty();
    QStringList sql;
    // The three batch columns appear here and in the group by under the same flag; adding them in
    // one place only would make the statement invalid. Both differences subtract the average unit
    // cost, so a positive figure means the stock is carried below the compared price.
    sql << QStringLiteral("SELECT LR1.ART_ID, ARTIKKEL.NIMI, ARTIKKEL.YHIK, ") + base
            + QStringLiteral(" AS BAASHIND, ")
            + (p.PartiidEraldi ? QStringLiteral("LR1.SN_NUM, LR1.KOLBLIK_KUNI, LR1.PARTII_TOOTM_AEG,")
                               : QString())
            + QStringLiteral("CAST(") + qty + QStringLiteral(" AS NUMERIC(18,4)) AS LAOJAAK, CAST(") + cost
            + QStringLiteral(" AS NUMERIC(18,4)) AS LAOJAAK_SOETUSES,") + unit
            + QStringLiteral(" AS LAOJAAK_YHIKU_SOETUS,") + last + QStringLiteral(" AS VIIMANE_OSTU_SOETUS,")
            + last + QStringLiteral(" - ") + unit + QStringLiteral(" AS HINNAHALVE,") + base
            + QStringLiteral(" - ") + unit
            + QStringLiteral(
                " AS BAASHINNAHALVE from L_DOK_READ LR1 join ARTIKKEL on ARTIKKEL.ART_ID = LR1.ART_ID")
            + (supplier ? QStringLiteral(" left join ART_HANKIJAD on ART_HANKIJAD.ART_ID=ARTIKKEL.ART_ID and "
                                         "ART_HANKIJAD.POHIHANKIJA=1")
                        : QString())
            + QStringLiteral(" where LR1.STATE = 0 and LR1.MUUDAB_LADU = 1 AND ARTIKKEL.LADUSTATUD = 1 AND "
                             "LR1.DOK_KUUP <= ")
            + d;
    // Drops lines that touch no chosen warehouse. They would add 0 to the sums, but would still
    // form groups of their own.
    sql << QStringLiteral("and (LR1.SIHT_LADU") + wh + QStringLiteral(" OR LR1.LAHTE_LADU") + wh
            + QLatin1Char(')');
    // The article id is compared as a quoted literal, unlike the other ids, so it need not be a
    // whole number.
    if (!p.ArtId.trimmed().isEmpty())
        sql << QStringLiteral("and LR1.ART_ID = ") + fra_quoted(p.ArtId.trimmed());
    if (!p.ArtGrupp.trimmed().isEmpty())
        sql << QStringLiteral("and ARTIKKEL.ART_G_ID = ") + fra_id(p.ArtGrupp, QStringLiteral("Art.grupp"));
    if (!p.ArtAllGrupp.trimmed().isEmpty())
        sql << QStringLiteral("and ARTIKKEL.ART_SUB_ID = ")
                + fra_id(p.ArtAllGrupp, QStringLiteral("Art.allgrupp"));
    if (supplier)
        sql << QStringLiteral("and ART_HANKIJAD.PART_ID = ") + fra_id(p.Hankija, QStringLiteral("Hankija"));
    sql << QStringLiteral("group by LR1.ART_ID, ARTIKKEL.NIMI, ARTIKKEL.YHIK")
            + (p.PartiidEraldi ? QStringLiteral(", LR1.SN_NUM, LR1.KOLBLIK_KUNI, LR1.PARTII_TOOTM_AEG")
                               : QString());
    // A zero stock is never shown, so no row divides by it.
    if (p.NaitaHalve < 1 || p.NaitaHalve > 3)
        sql << QStringLiteral("HAVING ") + qty + QStringLiteral(" <> 0");
    else {
        // Indexed by NaitaHalve, whose range was checked above, so the empty entry 0 is never
        // used. With a unit cost of 2.50 and a last purchase at 3.00 the row passes for 1 and 2
        // but not for 3.
        static const char *const ops[] = { "", "<>", "<", ">" };
        // At zero stock the CASE gives NULL, the comparison is not true and the row is left out
        // without dividing. An article without a last purchase is left out in the same way, though
        // the unfiltered report lists it.
        sql << QStringLiteral("HAVING CASE WHEN ") + qty + QStringLiteral("<>0 THEN ") + unit
                + QStringLiteral(" END ") + QLatin1String(ops[p.NaitaHalve]) + QLatin1Char(' ') + last;
    }
    return sql;
}

} // namespace warehouse

// Adds the article history to two places, the grid's context menu and the document menu, and hooks
// the naming of the columns to the opening of the query.
TfmHinnaHalbedAru::TfmHinnaHalbedAru(TLaduFrame *main, QWidget *owner)
    : TfmLihtAruBaas(owner)
    , m_main(main)
{
    setObjectName(QStringLiteral("fmHinnaHalbedAru"));
    setWindowTitle(QStringLiteral("Hinnahälbed"));
    ReportTitle = windowTitle();
    popAruReadActions = new QMenu(this);

    popAruReadActions->setObjectName(QStringLiteral("popAruReadActions"));
    popAruReadActions->addAction(_(QStringLiteral("Artikli liikumiste ajalugu")), this,
        [this] { guarded([this] { ArtikliAjalugu(); }); });
    Dokument1->addSeparator();
    mnuArtikliAjalugu = Dokument1->addAction(_(QStringLiteral("Artikli liikumiste ajalugu")), this,
        [this] { guarded([this] { ArtikliAjalugu(); }); });
    mnuArtikliAjalugu->setObjectName(QStringLiteral("mnuArtikliAjalugu"));
    // Runs each time the query opens and sets titles and number formats on its fields.
    quAruanne->AfterOpen = [](db::DataSet &ds) {
        static const struct {
            const char *name, *title, *format;
        } cols[] = {
            { "ART_ID", "ArtID", "" },
            { "NIMI", "ArtikliNimi", "" },
            { "SN_NUM", "Partii / Seeria", "" },
            { "PARTII_TOOTM_AEG", "Toodetud", "" },
            { "KOLBLIK_KUNI", "KõlblikKuni", "" },
            { "YHIK", "Ühik", "" },
            { "LAOJAAK", "ArvutKogus", "#,##0.000#" },
            { "LAOJAAK_SOETUSES", "ArvutSoetus", "#,##0.00##" },
            { "LAOJAAK_YHIKU_SOETUS", "ArvutÜhikuSoetus", "#,##0.00##" },
            { "VIIMANE_OSTU_SOETUS", "ViimaneOstuHind", "#,##0.00##" },
            { "HINNAHALVE", "HinnaHälve", "#,##0.00##" },
            { "BAASHIND", "Baashind", "#,##0.00##" },
            { "BAASHINNAHALVE", "BaashinnaHälve", "#,##0.00##" },
        };
        // FindField is used because the batch columns are missing unless batches are listed
        // separately; an absent column is skipped.
        for (const auto &c : cols)
            if (db::Field *f = ds.FindField(QString::fromLatin1(c.name))) {
                f->DisplayLabel = QString::fromUtf8(c.title);
                f->DisplayFormat = QString::fromLatin1(c.format);
            }
    };
}

void TfmHinnaHalbedAru::BuildSql(QStringList &sql)
{
    sql = warehouse::HinnaHalbedSql(Params);
}

// Rewrites the list of parameters shown with the report. It is cleared first, so a second run does
// not add the lines twice, and filters left empty get no line.
void TfmHinnaHalbedAru::SetParams()
{
    // These quotes are for display only; the SQL does its own quoting.
    const auto quoted = [](const QString &s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
    lbAruParams->clear();
    if (Params.Kuupaev != 0)
        lbAruParams->addItem(QStringLiteral("Seisuga: ")
            + rtl::toQDate(Params.Kuupaev).toString(QStringLiteral("dd.MM.yyyy")));
    lbAruParams->addItem(Params.OmaLadu.trimmed().isEmpty()
            ? QStringLiteral("Kõik laod")
            : QStringLiteral("Ladu: ") + Params.OmaLadu.trimmed());
    const std::pair<const char *, QString> values[]
        = { { "Art.grupp: ", Params.ArtGrupp }, { "Art.allgrupp: ", Params.ArtAllGrupp },
              { "Art.hankija: ", Params.Hankija }, { "Artikkel: ", Params.ArtId } };
    for (const auto &[label, value] : values)
        if (!value.trimmed().isEmpty()) lbAruParams->addItem(QLatin1String(label) + quoted(value.trimmed()));
    if (Params.PartiidEraldi) lbAruParams->addItem(QStringLiteral("Partiid eraldi"));
    static const char *const shows[] = { "", "Hälbivad", "Odavamad", "Kallimad" };
    if (Params.NaitaHalve >= 1 && Params.NaitaHalve <= 3)
        lbAruParams->addItem(QString::fromUtf8(shows[Params.NaitaHalve]));
    lbAruParams->addItem(QStringLiteral("Esitusvaluuta: ") + Params.EsitusVal);
}

bool TfmHinnaHalbedAru::CanSortBy(QTableView *, const QString &)
{
    return true;
}

// Opens the movement history for the current row with the report's own warehouse, end date and
// currency, so that both show the same stock. It does nothing without an open, non-empty result or
// when the row has no article.
void TfmHinnaHalbedAru::ArtikliAjalugu()
{
    db::DataSet *ds = ReportDataSet();
    if (!ds || !ds->Active() || ds->RecordCount() == 0 || !m_main) return;
    const db::Field *art = ds->FieldByName(QStringLiteral("ART_ID"));
    if (art->IsNull()) return;
    warehouse::TArtAjaluguParams p;
    p.ArtId = art->AsString().trimmed();
    p.OmaLadu = Params.OmaLadu.trimmed();
    // SN_NUM is selected only when batches are separate, so it may be read only in this branch. A
    // row with a batch number passes it with choice 2; a row without one passes choice 3.
    if (Params.PartiidEraldi) {
        p.Partii = ds->FieldByName(QStringLiteral("SN_NUM"))->AsString().trimmed();
        p.PartiiValik = p.Partii.isEmpty() ? 3 : 2;
    }
    p.PerLopp = Params.Kuupaev;
    p.EsitusVal = Params.EsitusVal;
    warehouse::ShowArtikliAjalugu(*m_main, p);
}

// Opens the popup menu when the plain right button is released over a cell. The position needs no
// conversion for indexAt, since the watched object is the viewport itself. Returning true ends the
// handling of that event; all others go to the base class.
bool TfmHinnaHalbedAru::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && mouse->modifiers() == Qt::NoModifier
            && DBGrid1->indexAt(mouse->position().toPoint()).isValid()) {
            popAruReadActions->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return TfmLihtAruBaas::eventFilter(watched, event);
}

// Builds the controls, registers them with the settings and only then loads the saved values. The
// steps after the load repair combinations that the saved values may leave inconsistent.
TfmHinnaHalbedAruParams::TfmHinnaHalbedAruParams(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fmHinnaHalbedAruParams"));
    setWindowTitle(_(QStringLiteral("Hinnahälvete aruande parameetrid")));
    auto *form = new QFormLayout(this);
    edKuupaev = warehouse::MakeReportDateEdit(this, "edKuupaev");
    form->addRow(_(QStringLiteral("Kuupäev:")), edKuupaev);
    auto *ladu = new QHBoxLayout;
    edOmaLadu = warehouse::MakeReportFinderEdit(this, "edOmaLadu", 8);
    cbKoikLaod = new QCheckBox(_(QStringLiteral("Kõik laod")), this);
    cbKoikLaod->setObjectName(QStringLiteral("cbKoikLaod"));
    ladu->addWidget(edOmaLadu);
    ladu->addWidget(cbKoikLaod);
    form->addRow(_(QStringLiteral("Ladu:")), ladu);
    edArtGrupp = warehouse::MakeReportFinderEdit(this, "edArtGrupp", 10);
    form->addRow(_(QStringLiteral("Art.grupp:")), edArtGrupp);
    // The subgroups offered are those of the group typed above.
    edArtAllGrupp = warehouse::MakeReportFinderEdit(
        this, "edArtAllGrupp", 11, [this] { return edArtGrupp->text().trimmed().toInt(); });
    form->addRow(_(QStringLiteral("Art.allgrupp:")), edArtAllGrupp);
    edHankija = warehouse::MakeReportFinderEdit(this, "edHankija", 14);
    form->addRow(_(QStringLiteral("Hankija:")), edHankija);
    edArtKood = warehouse::MakeReportFinderEdit(this, "edArtKood", 9);
    form->addRow(_(QStringLiteral("Artikkel:")), edArtKood);
    cbPartiidEraldi = new QCheckBox(_(QStringLiteral("Partiid eraldi")), this);
    cbPartiidEraldi->setObjectName(QStringLiteral("cbPartiidEraldi"));
    form->addRow(cbPartiidEraldi);
    auto *group = new QGroupBox(_(QStringLiteral("Näita")), this);
    group->setObjectName(QStringLiteral("rgrNaitaHalve"));
    auto *grid = new QGridLayout(group);
    const QString items[] = { QStringLiteral("(kõik)"), QStringLiteral("Hälbivad"),
        QStringLiteral("Odavamad"), QStringLiteral("Kallimad") };
    // The button index is the NaitaHalve value. The buttons fill the grid by columns: 0 and 1 on
    // the left, 2 and 3 on the right.
    for (int i = 0; i < 4; ++i) {
        rbNaitaHalve[i] = new QRadioButton(_(items[i]), group);
        grid->addWidget(rbNaitaHalve[i], i % 2, i / 2);
    }
    form->addRow(group);
    cbEsitusValuuta = warehouse::MakeReportCurrencyCombo(this);
    form->addRow(_(QStringLiteral("Esitusval:")), cbEsitusValuuta);
    QPushButton *btOk = nullptr, *btCancel = nullptr;
    form->addRow(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { accept(); }));
    connect(cbKoikLaod, &QCheckBox::toggled, this, [this](bool on) { edOmaLadu->setEnabled(!on); });

    m_settings = warehouse::MakeReportSettings(this);
    // The texts are the keys in the settings file; renaming one loses the value users have saved
    // under it.
    const std::pair<QObject *, const char *> saved[] = { { edKuupaev, "KUUPAEV" }, { edOmaLadu, "OMA_LADU" },
        { cbKoikLaod, "KOIK_LAOD" }, { edArtGrupp, "ART_GRUPP" }, { edArtAllGrupp, "ART_ALLGRUPP" },
        { edHankija, "HANKIJA" }, { edArtKood, "ART_ID" }, { cbPartiidEraldi, "PARTIID_ERALDI" } };
    for (const auto &[control, key] : saved)
        m_settings->AddControl(control, QLatin1String(key), QString());
    // The radio buttons are not registered themselves; their choice is saved through this string,
    // which accept fills before saving.
    m_settings->AddParameter(&m_naitaHalve, QStringLiteral("NAITA_HALVE"), QString());
    m_settings->AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"), warehouse::BaseCurrencyToday());
    warehouse::LoadReportSettings(*m_settings, QStringLiteral("HINNAHALBED_ARU"));
    const int show = m_naitaHalve.toInt();
    // Empty, unreadable or out-of-range text selects the first button, so one is always checked.
    rbNaitaHalve[show >= 0 && show < 4 ? show : 0]->setChecked(true);
    // An empty warehouse with the box unchecked would be refused by CheckParams, so it is turned
    // into the choice of all warehouses.
    if (edOmaLadu->text().trimmed().isEmpty()) cbKoikLaod->setChecked(true);
    // Set directly because toggled fires only on a change, and loading may have left the box as it
    // was.
    edOmaLadu->setEnabled(!cbKoikLaod->isChecked());
}

// Defined here, where TSaveCompList is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TfmHinnaHalbedAruParams::~TfmHinnaHalbedAruParams() = default;

QString TfmHinnaHalbedAruParams::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText().trimmed();
}

// Collects into a local struct and assigns it to Params only at the end, so a refused input leaves
// the earlier Params untouched. Failures come in two ways: false after a message was shown, or an
// exception for a bad id, which accept reports.
bool TfmHinnaHalbedAruParams::CheckParams()
{
    warehouse::THinnaHalbedParams p;
    // An empty date is accepted and stays 0, which the statement treats as now.
    if (!warehouse::ReadReportDate(edKuupaev, p.Kuupaev)) return false;
    if (!cbKoikLaod->isChecked()) {
        p.OmaLadu = edOmaLadu->text().trimmed();
        if (p.OmaLadu.isEmpty()) {
            ui::ShowMessage(_(QStringLiteral("Lao valik määramata!")));
            return false;
        }
    }
    p.ArtGrupp = edArtGrupp->text().trimmed();
    p.ArtAllGrupp = edArtAllGrupp->text().trimmed();
    p.Hankija = edHankija->text().trimmed();
    p.ArtId = edArtKood->text().trimmed();
    // An id that is no whole number is refused here, before any run.
    const std::pair<QString, const char *> ids[] = { { p.OmaLadu, "Ladu" }, { p.ArtGrupp, "Art.grupp" },
        { p.ArtAllGrupp, "Art.allgrupp" }, { p.Hankija, "Hankija" } };
    // Called only for its exception; the number is discarded and the text is kept, to be parsed
    // again when the SQL is built.
    for (const auto &[value, label] : ids)
        if (!value.isEmpty()) warehouse::ReportIdOf(value, _(QString::fromUtf8(label)));
    p.PartiidEraldi = cbPartiidEraldi->isChecked();
    for (int i = 0; i < 4; ++i)
        if (rbNaitaHalve[i]->isChecked()) p.NaitaHalve = i;
    p.EsitusVal = GetEsitusValuuta();
    Params = p;
    return true;
}

// The dialog closes only when checking and saving both succeed. Exceptions are shown here instead
// of leaving the event handler, and the dialog stays open for correction.
void TfmHinnaHalbedAruParams::accept()
{
    try {
        if (!CheckParams()) return;
        // Must come before SaveToIni, which reads this string through the registered pointer.
        m_naitaHalve = QString::number(Params.NaitaHalve);
        m_settings->SaveToIni(QStringLiteral("HINNAHALBED_ARU"));
        QDialog::accept();
    } catch (...) {
        ui::showCurrentException();
    }
}

namespace warehouse
{

TfmHinnaHalbedAru *ShowHinnaHalbed(TLaduFrame &main, const THinnaHalbedParams &params)
{
    auto *window = new TfmHinnaHalbedAru(&main);
    // Has to precede the run, because BuildSql and SetParams read it.
    window->Params = params;
    ShowAndRunReport(window, main.MdiArea);
    // The pointer is still valid after a failed run, as ShowAndRunReport reports the error and
    // keeps the window.
    return window;
}

} // namespace warehouse
