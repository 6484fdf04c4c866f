/*
 * Builds and runs a report that adds up packaging material moved into and out of stock. The dialog
 * turns its controls into a parameter struct, and the menu function copies that struct into the
 * report window before running it. The window's BuildSql has one function compose both the
 * statement and its named parameters, and keeps the parameters in m_bound for SetParams, so
 * BuildSql has to come first. Column captions are set last, once the query has its fields. The SQL
 * text varies with the options, so a name is bound only where the text contains it.
 */
#include "warehouse/reports/pakkogus.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/reportperiod.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// What a row moves in (direction 1) or out (2) within the period: for the
// chosen warehouse only, or for any warehouse.
QString frc_moved(const warehouse::TPakKogusParams &params, int direction, const QString &amount)
{
    // The amount is spliced in as SQL text, so callers may pass only expressions written in code,
    // never user input. This branch uses :LADU, which BuildPakKogusSql binds under the same
    // OmaLaduId > 0 test; the two tests must stay alike.
    if (params.OmaLaduId > 0)
        return QStringLiteral("SUM(PER_P_K_SV(L_DOK_READ.SIHT_LADU, L_DOK_READ.LAHTE_LADU, %1, "
                              "L_DOK_READ.DOK_KUUP, :D1, :D2, %2, 2, :LADU))")
            .arg(amount)
            .arg(direction);
    // A filled target warehouse counts as in, a filled source warehouse as out. A row with
    // SIHT_LADU 3, no LAHTE_LADU, 10 units and 0.05 of material per unit adds 0.5 to the in sum
    // and 0 to the out sum. The 0 in IIF keeps the out sum a number when no row of the group moves
    // out.
    return QStringLiteral(
        "SUM(IIF(L_DOK_READ.%1 IS NOT NULL AND L_DOK_READ.DOK_KUUP BETWEEN :D1 AND :D2, %2, 0))")
        .arg(QLatin1String(direction == 1 ? "SIHT_LADU" : "LAHTE_LADU"), amount);
}

} // namespace

namespace warehouse
{

// Collects joins, conditions and columns first and puts the text together at the end. Parameters
// are appended whenever a part needs them; their order doesn't matter because they are bound by
// name.
TPakKogusQuery BuildPakKogusSql(const TPakKogusParams &params, const QString &countryCode)
{
    TPakKogusQuery query;
    // Both days are bound even for an open period, since the sums and the WHERE clause name :D1
    // and :D2 in every variant. A null date becomes year 100 or year 9999, wide enough for BETWEEN
    // to act as no limit.
    query.Params.append(
        { QStringLiteral("D1"), QVariant(params.PerAlgus.isValid() ? params.PerAlgus : QDate(100, 1, 1)) });
    query.Params.append(
        { QStringLiteral("D2"), QVariant(params.PerLopp.isValid() ? params.PerLopp : QDate(9999, 12, 31)) });
    if (params.OmaLaduId > 0) query.Params.append({ QStringLiteral("LADU"), QVariant(params.OmaLaduId) });
    // The partner's country is reached only through the document head, so these joins are added
    // just for the two options that read it: the domestic condition and the country column of the
    // detailed report.
    const bool heads = params.AinultSiseriiklikKaive || params.NaitaDetaile;
    // Quantity on the document row times material per unit: 200 units at 0.03 give 6.
    const QString packaging = QStringLiteral("L_DOK_READ.KOGUS * MYYGI_PAKENDID.MY_P_KOGUS");

    QString joins;
    if (heads)
        joins += QStringLiteral(
            " LEFT JOIN L_DOK_HEAD ON L_DOK_HEAD.L_DOK_HEAD_ID = L_DOK_READ.L_DOK_HEAD_ID"
            " LEFT JOIN PARTNER ON PARTNER.PART_ID = L_DOK_HEAD.PART_ID"
            " LEFT JOIN PARTNER_KOHT ON PARTNER_KOHT.PART_KOHT_ID = L_DOK_HEAD.PART_KOHT_ID");
    if (params.ArtiklidEraldi)
        joins += QStringLiteral(" LEFT JOIN ARTIKKEL ON ARTIKKEL.ART_ID = L_DOK_READ.ART_ID");

    QStringList extra;
    // The country of the partner's location goes before the partner's own. With a location in LV,
    // a partner in EE and the company in EE, the comparison is LV against EE and the row is left
    // out.
    if (params.AinultSiseriiklikKaive) {
        // A document without a partner country counts as domestic.
        extra << QStringLiteral("AND COALESCE(PARTNER_KOHT.RIIGI_KOOD, PARTNER.RIIGI_KOOD, CAST(:RIIK AS "
                                "VARCHAR(10))) = CAST(:RIIK AS VARCHAR(10))");
        query.Params.append({ QStringLiteral("RIIK"), QVariant(countryCode) });
    }
    struct Filter {
        const QString &text;
        const char *field, *prefix;
    };
    for (const Filter &f : { Filter { params.DokTyypFilt, "L_DOK_READ.DOK_TYYP_KOOD", "DT" },
             Filter { params.TehLiikFilt, "L_DOK_READ.TEH_LIIK_KOOD", "TL" } }) {
        // The translator adds its own parameters to query.Params. The prefixes DT and TL keep the
        // names of the two filters apart within the one statement.
        const QString condition = FilterTextToParamSQL(f.text.trimmed(), QLatin1String(f.field), true,
            fvkText, false, QLatin1String(f.prefix), query.Params);
        // The parentheses keep an OR inside the filter from widening the other WHERE conditions.
        if (!condition.isEmpty()) extra << QStringLiteral("AND (") + condition + QLatin1Char(')');
    }

    QStringList select, group;
    // Each plain column goes into both lists, because a selected expression outside the sums must
    // also be grouped. The alias belongs to the SELECT list only.
    auto column = [&](const QString &expr, const QString &alias = QString()) {
        select << expr + alias;
        group << expr;
    };
    // Grouping by month selects the year as well; otherwise January of two different years would
    // fall into one row.
    if (params.GrupeeriPer == 1 || params.GrupeeriPer == 2)
        column(QStringLiteral("EXTRACT(YEAR FROM L_DOK_READ.DOK_KUUP)"), QStringLiteral(" AS AASTA"));
    if (params.GrupeeriPer == 1)
        column(QStringLiteral("EXTRACT(MONTH FROM L_DOK_READ.DOK_KUUP)"), QStringLiteral(" AS KUU"));
    if (params.ArtiklidEraldi) {
        column(QStringLiteral("ARTIKKEL.ART_ID"));
        column(QStringLiteral("ARTIKKEL.NIMI"), QStringLiteral(" AS ART_NIMI"));
        column(QStringLiteral("ARTIKKEL.YHIK"), QStringLiteral(" AS ART_YHIK"));
        // The amount per unit is part of the group, so an article whose packaging changed from
        // 0.05 to 0.04 within the period gets a row for each amount.
        column(QStringLiteral("MYYGI_PAKENDID.MY_P_KOGUS"));
    }
    column(QStringLiteral("PAK_MAT.PAK_MAT_NIMI"));
    if (params.NaitaDetaile) {
        for (const char *field : { "DOK_TYYP_KOOD", "TEH_LIIK_KOOD", "LAHTE_LADU", "SIHT_LADU" })
            column(QStringLiteral("L_DOK_READ.") + QLatin1String(field));
        // With the domestic condition on, the remaining rows have the company's country or none,
        // so the column would tell nothing.
        if (!params.AinultSiseriiklikKaive)
            column(QStringLiteral("COALESCE(PARTNER_KOHT.RIIGI_KOOD, PARTNER.RIIGI_KOOD)"),
                QStringLiteral(" AS PART_KOHT_RIIK"));
    }

    const QString pakIn = frc_moved(params, 1, packaging), pakOut = frc_moved(params, 2, packaging);
    QStringList &sql = query.Sql;
    sql << QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QLatin1Char(',');
    sql << pakIn + QStringLiteral(" AS PAK_KOGUS_SISSE, ") + pakOut + QStringLiteral(" AS PAK_KOGUS_VALJA");
    if (params.ArtiklidEraldi)
        sql << QStringLiteral(", ") + frc_moved(params, 1, QStringLiteral("L_DOK_READ.KOGUS"))
                + QStringLiteral(" AS ART_KOGUS_SISSE, ")
                + frc_moved(params, 2, QStringLiteral("L_DOK_READ.KOGUS"))
                + QStringLiteral(" AS ART_KOGUS_VALJA");
    // A packaging row applies when the document day lies within its validity, both end days
    // included and a null end open. If 0.05 is valid until 30.06 and 0.04 from 01.07, a document
    // of 30.06 counts with 0.05. Packaging rows of one article that overlap all match and are all
    // added up. JOIN binds tighter than the comma, so its ON clause can't refer to PAK_MAT, which
    // is tied in by WHERE instead.
    sql << QStringLiteral("FROM PAK_MAT, MYYGI_PAKENDID ")
            + (params.NaitaDetaile || params.ArtiklidEraldi ? QString() : QStringLiteral("LEFT OUTER "))
            + QStringLiteral(
                "JOIN L_DOK_READ ON L_DOK_READ.ART_ID = MYYGI_PAKENDID.ART_ID AND L_DOK_READ.STATE = 0"
                " AND (MYYGI_PAKENDID.MY_P_ALATES_KUUP IS NULL OR MYYGI_PAKENDID.MY_P_ALATES_KUUP <= "
                "L_DOK_READ.DOK_KUUP) AND (MYYGI_PAKENDID.MY_P_KUNI_KUUP IS NULL OR "
                "MYYGI_PAKENDID.MY_P_KUNI_KUUP >= L_DOK_READ.DOK_KUUP)")
            + joins;
    sql << QStringLiteral("WHERE PAK_MAT.PAK_MAT_ID = MYYGI_PAKENDID.PAK_MAT_ID");
    sql << QStringLiteral("AND L_DOK_READ.MUUDAB_LADU = 1");
    // Moves between two own warehouses are no turnover, unless the one
    // warehouse asked for counts what it gives to and takes from the others.
    if (!(params.OmaLaduId > 0 && params.ArvestaSiseKaivet))
        sql << QStringLiteral("AND (L_DOK_READ.LAHTE_LADU IS NULL OR L_DOK_READ.SIHT_LADU IS NULL)");
    // The entries of extra already begin with AND, so a space is enough to append them.
    sql << QStringLiteral("AND L_DOK_READ.DOK_KUUP BETWEEN :D1 AND :D2")
            + (extra.isEmpty() ? QString() : QLatin1Char(' ') + extra.join(QLatin1Char(' ')));
    sql << QStringLiteral("GROUP BY ") + group.join(QStringLiteral(", "));
    // Detailed and per-article reports drop groups whose in and out sums are both zero. The plain
    // summary has no HAVING and keeps such groups.
    if (params.NaitaDetaile || params.ArtiklidEraldi)
        sql << QStringLiteral("HAVING ") + pakIn + QStringLiteral(" <> 0 OR ") + pakOut
                + QStringLiteral(" <> 0");
    return query;
}

// An open period end, an unset warehouse or an empty filter gives no line. Grouping, detail and
// the article split aren't listed either.
QStringList PakKogusParamLines(const TPakKogusParams &params)
{
    QStringList lines;
    const QString format = QStringLiteral("dd.MM.yyyy");
    if (params.PerAlgus.isValid()) lines << _("Alates: ") + params.PerAlgus.toString(format);
    if (params.PerLopp.isValid()) lines << _("Kuni: ") + params.PerLopp.toString(format);
    if (params.OmaLaduId > 0) {
        // A warehouse number typed by hand may come without a name; then the number is shown.
        lines << _("Ladu: ")
                + (params.OmaLaduNimi.isEmpty() ? QString::number(params.OmaLaduId) : params.OmaLaduNimi);
        if (params.ArvestaSiseKaivet) lines << _("Arvestatud ka sisekäivet");
    }
    if (params.AinultSiseriiklikKaive) lines << _("Ainult siseriiklik käive");
    if (!params.DokTyypFilt.isEmpty()) lines << _("Dok.tüüp: ") + params.DokTyypFilt;
    if (!params.TehLiikFilt.isEmpty()) lines << _("Dok.teh.liik: ") + params.TehLiikFilt;
    return lines;
}

} // namespace warehouse

// --- the parameter dialog ------------------------------------------------------------------

TfmPakKogusAruParams::TfmPakKogusAruParams(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmPakKogusAruParams"));
    setWindowTitle(_("Pakendiliikide koguste aruanne"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Takes the member pointer by reference, so creating the box also fills the dialog's field.
    // The empty label lines the box up with the edits.
    auto box = [&](QCheckBox *&field, const char *name, const QString &caption) {
        field = new QCheckBox(caption, this);
        field->setObjectName(QLatin1String(name));
        form->addRow(QString(), field);
    };
    const auto place = [&](TEditBtn *&field, TEditBtn *made, const QString &label) {
        field = made;
        form->addRow(label, field);
    };
    place(edKuupaev, warehouse::MakeReportDateEdit(this, "edKuupaev"), _("Kuupäev:"));
    place(edKuupaevKuni, warehouse::MakeReportDateEdit(this, "edKuupaevKuni"), _("kuni:"));
    place(edOmaLadu, warehouse::MakeReportFinderEdit(this, "edOmaLadu", 8), _("Ladu:"));
    box(cbArvestaSiseKaivet, "cbArvestaSiseKaivet", _("Arvesta sisekäivet"));
    cbArvestaSiseKaivet->setToolTip(_("Kas arvestada oma ladude vahelisi liikumisi"));
    cbArvestaSiseKaivet->setVisible(false);
    box(cbAinultSiseriiklikKaive, "cbAinultSiseriiklikKaive", _("Ainult siseriiklik käive"));
    // A chosen code goes into the filter text where the cursor is, so that
    // lists and ranges are built around chosen values.
    place(
        edDokTyypFilt, warehouse::MakeReportFinderEdit(this, "edDokTyypFilt", 80, {}, true), _("Dok.tüüp:"));
    edDokTyypFilt->setToolTip(_("Dokumenditüübi filter"));
    place(edTehLiikFilt,
        warehouse::MakeReportFinderEdit(
            this, "edTehLiikFilt", 56, [] { return -2; }, true),
        _("Dok.teh.liik:"));
    edTehLiikFilt->setToolTip(_("Tehinguliigi filter"));
    layout->addLayout(form);
    auto *grupeeri = new QGroupBox(_("Grupeeri"), this);
    grupeeri->setObjectName(QStringLiteral("rgrGrupeeriPer"));
    auto *grid = new QGridLayout(grupeeri);
    const QString captions[3] = { _("ei"), _("Kuu"), _("Aasta") };
    // The button index is also the GrupeeriPer value and the saved number, so the order of the
    // captions must not change on its own.
    for (int i = 0; i < 3; ++i) {
        rbGrupeeri[i] = new QRadioButton(captions[i], grupeeri);
        grid->addWidget(rbGrupeeri[i], i / 2, i % 2);
    }
    rbGrupeeri[0]->setChecked(true);
    layout->addWidget(grupeeri);
    auto *advanced = new QFormLayout;
    cbNaitaDetaile = new QCheckBox(_("Detailne aruanne"), this);
    cbNaitaDetaile->setObjectName(QStringLiteral("cbNaitaDetaile"));
    cbArtiklidEraldi = new QCheckBox(_("Artiklid eraldi"), this);
    cbArtiklidEraldi->setObjectName(QStringLiteral("cbArtiklidEraldi"));
    advanced->addRow(cbNaitaDetaile);
    advanced->addRow(cbArtiklidEraldi);
    layout->addLayout(advanced);
    // The tooltip carries the name of the chosen warehouse, so any change of the text clears it,
    // lest an old name stay with a new number. The connection is made before the settings are
    // loaded, so a restored warehouse also brings up the check box.
    connect(edOmaLadu, &QLineEdit::textChanged, this, [this](const QString &text) {
        edOmaLadu->setToolTip(QString());
        cbArvestaSiseKaivet->setVisible(!text.trimmed().isEmpty());
    });
    // A failed check leaves the dialog open and saves nothing. m_grupeeri has to be updated before
    // SaveToIni, which reads it through the pointer registered below.
    layout->addLayout(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] {
        if (!CheckParams()) return;
        m_grupeeri = QString::number(m_params.GrupeeriPer);
        m_settings->SaveToIni(QStringLiteral("PAK_KOGUS_ARU"));
        accept();
    }));
    m_settings = warehouse::MakeReportSettings(this);
    const std::pair<QObject *, const char *> saved[]
        = { { edKuupaev, "KUUPAEV" }, { edKuupaevKuni, "KUUPAEV_KUNI" }, { edOmaLadu, "OMA_LADU" },
              { cbArvestaSiseKaivet, "ARVESTA_SISEKAIVET" },
              { cbAinultSiseriiklikKaive, "AINULT_SISERIIKLIK_KAIVE" }, { edDokTyypFilt, "DOK_TYYP" },
              { edTehLiikFilt, "TEH_LIIK" }, { cbNaitaDetaile, "NAITA_DETAILE" },
              { cbArtiklidEraldi, "ARTIKLID_ERALDI" } };
    for (const auto &[control, key] : saved)
        m_settings->AddControl(control, QLatin1String(key), QString());
    // The three radio buttons are saved as one number. The settings keep the address of
    // m_grupeeri, so it has to be a member and not a local variable.
    m_settings->AddParameter(&m_grupeeri, QStringLiteral("GRUPEERI_PER"), QString());
    warehouse::LoadReportSettings(*m_settings, QStringLiteral("PAK_KOGUS_ARU"));
    const int savedGroup = m_grupeeri.toInt();
    // A missing or unreadable value converts to 0, and a number outside 0 to 2 also falls back to
    // no grouping.
    rbGrupeeri[savedGroup >= 0 && savedGroup < 3 ? savedGroup : 0]->setChecked(true);
}

// Defined here because the header only forward-declares TSaveCompList, and unique_ptr needs the
// complete type to delete it.
TfmPakKogusAruParams::~TfmPakKogusAruParams() = default;

// Works on a local copy and assigns m_params last, so a false return or an exception leaves the
// earlier parameters untouched.
bool TfmPakKogusAruParams::CheckParams()
{
    warehouse::TPakKogusParams p;
    rtl::TDateTime start = 0, end = 0;
    if (!warehouse::ReadPeriod(edKuupaev, edKuupaevKuni, start, end, false)) return false;
    if (start > 0) p.PerAlgus = rtl::toQDate(start);
    if (end > 0) p.PerLopp = rtl::toQDate(end);
    const QString ladu = edOmaLadu->text().trimmed();
    if (!ladu.isEmpty()) p.OmaLaduId = warehouse::ReportIdOf(ladu, _("Ladu"));
    p.OmaLaduNimi = p.OmaLaduId > 0 ? edOmaLadu->toolTip() : QString();
    // The box can stay checked while hidden, so its state counts only when a warehouse is given.
    p.ArvestaSiseKaivet = p.OmaLaduId != 0 && cbArvestaSiseKaivet->isChecked();
    p.NaitaDetaile = cbNaitaDetaile->isChecked();
    p.ArtiklidEraldi = cbArtiklidEraldi->isChecked();
    p.AinultSiseriiklikKaive = cbAinultSiseriiklikKaive->isChecked();
    p.DokTyypFilt = edDokTyypFilt->text().trimmed();
    p.TehLiikFilt = edTehLiikFilt->text().trimmed();
    p.GrupeeriPer = rbGrupeeri[2]->isChecked() ? 2 : rbGrupeeri[1]->isChecked() ? 1 : 0;
    m_params = p;
    return true;
}

// --- the report window ---------------------------------------------------------------------

TfmPakKogusAru::TfmPakKogusAru(QWidget *owner)
    : TfmLihtAruBaas(owner)
{
    setObjectName(QStringLiteral("fmPakKogusAru"));
    setWindowTitle(_("Pakendiliikide kogused"));
}

void TfmPakKogusAru::BuildSql(QStringList &sql)
{
    const QString country = dmTolvarMainData ? dmTolvarMainData->GetCompanyCountryCode() : QString();
    // Text and parameters come from the same call and are replaced together, so the names bound in
    // SetParams match the current statement.
    warehouse::TPakKogusQuery query = warehouse::BuildPakKogusSql(Params, country);
    sql = query.Sql;
    m_bound = query.Params;
}

void TfmPakKogusAru::SetParams()
{
    for (const TFilterParam &param : m_bound)
        quAruanne->ParamByName(param.name).setValue(param.value);
    // Cleared first, or running the report again would add the lines a second time.
    lbAruParams->clear();
    lbAruParams->addItems(warehouse::PakKogusParamLines(Params));
}

void TfmPakKogusAru::RunReport()
{
    // The base run comes first because the labels are set on the fields of the query's result.
    TfmLihtAruBaas::RunReport();
    struct Caption {
        const char *field;
        QString label;
    };
    const Caption captions[] = { { "AASTA", _("Aasta") }, { "KUU", _("Kuu") }, { "ART_ID", _("ArtID") },
        { "ART_NIMI", _("ArtikliNimi") }, { "ART_YHIK", _("Ühik") },
        { "ART_KOGUS_SISSE", _("ArtKogusSisse") }, { "ART_KOGUS_VALJA", _("ArtKogusVälja") },
        { "PAK_MAT_NIMI", _("PakendiMaterjal") }, { "MY_P_KOGUS", _("PakendiKaal") },
        { "DOK_TYYP_KOOD", _("Dok.tüüp") }, { "TEH_LIIK_KOOD", _("Dok.teh.liik") },
        { "LAHTE_LADU", _("LähteLadu") }, { "SIHT_LADU", _("SihtLadu") },
        { "PART_KOHT_RIIK", _("PartneriRiik") }, { "PAK_KOGUS_SISSE", _("KogusSisse") },
        { "PAK_KOGUS_VALJA", _("KogusVälja") } };
    // The table covers the columns of all variants; FindField gives null for those the current
    // options didn't select, and they are skipped.
    for (const Caption &c : captions)
        if (db::Field *field = quAruanne->FindField(QLatin1String(c.field))) field->DisplayLabel = c.label;
}

namespace warehouse
{

void ShowPakKogusAru(TLaduFrame &main)
{
    TfmPakKogusAruParams dialog(&main);
    if (ui::execModal(&dialog) != ui::mrOk) return;
    auto *window = new TfmPakKogusAru(nullptr);
    // Must precede RunReport, since BuildSql and SetParams read the window's copy and not the
    // dialog.
    window->Params = dialog.Params();
    window->ShowInMdiArea(main.MdiArea);
    // A broken filter text raises its error only here, when the statement is built. It is shown to
    // the user and goes no further, and the window is already open by then.
    try {
        window->RunReport();
    } catch (...) {
        ui::showCurrentException();
    }
}

} // namespace warehouse
