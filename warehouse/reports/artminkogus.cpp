/*
 * Builds, runs, shows, prints and exports a report of articles whose stock has reached or fallen
 * below the set minimum. The dialog's controls are read into a parameter struct, from which one
 * function builds the SQL text together with its bound values and the filter lines. The window
 * keeps that struct and the built statement, so a refresh repeats the same run and the printout
 * follows the same choices. A single query feeds the grid, the printed layout and the export. The
 * grid's model is detached before the query closes and attached again only once it is open.
 */
#include "warehouse/reports/artminkogus.h"

#include "common/dbcore/maindata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/shell/txtexport.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/designed/laduprintbase.h"
#include "warehouse/reports/designed/run/larumdi.h"
#include "warehouse/reports/reportperiod.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Correlated with the ART_LADU_KOGUS row by that table's full name, so it works only in a
// statement that names the table without an alias. It appears more than once in a statement, but
// :KUUPAEV is bound by name from a single entry in Params.
const QString frc_stock = QStringLiteral(
    "(SELECT LAOJAAK FROM ART_LAO_JAAK(ART_LADU_KOGUS.ART_ID, ART_LADU_KOGUS.OMA_LADU_ID, :KUUPAEV))");

// A code filter as a bound whole number; the name is the dialog's label.
void frc_code(const QString &text, const QString &label, const QString &paramName, const QString &condition,
    warehouse::TArtMinKogusQuery &query, QString &where)
{
    const QString value = text.trimmed();
    // A blank filter adds neither a condition nor a parameter, which keeps the text and the bound
    // values in step. Callers see from the string left empty that there is nothing to put after
    // AND.
    if (value.isEmpty()) return;
    // The typed text never enters the SQL. For the warehouse "12" with LADU and K.OMA_LADU_ID, the
    // value 12 is bound and the condition reads "K.OMA_LADU_ID = :LADU".
    query.Params.append({ paramName, QVariant(warehouse::ReportIdOf(value, label)) });
    where += condition + QStringLiteral(" = :") + paramName + QLatin1Char('\n');
}

} // namespace

namespace warehouse
{

TArtMinKogusQuery BuildArtMinKogusSql(const TArtMinKogusParams &params)
{
    TArtMinKogusQuery query;
    query.Params.append({ QStringLiteral("KUUPAEV"), QVariant(params.Kuupaev) });
    const bool perWarehouse = params.PerWarehouse;
    // The summed report has no warehouse rows to widen, so AllWarehouses is ignored there even
    // when the caller leaves it true.
    const bool allWarehouses = perWarehouse && params.AllWarehouses;
    // The summed report repeats these source columns in its GROUP BY; a column added here must be
    // added there too.
    const QString supplierColumns = QStringLiteral(
        "ART_HANKIJAD.PART_ID AS HANKIJA_ID, PARTNER.NIMI AS HANKIJA_NIMI, ART_HANKIJAD.PART_ART_ID AS "
        "HANKIJA_ART_ID");

    QString columns;
    if (perWarehouse)
        columns = QStringLiteral(
            "ART_LADU_KOGUS.ART_ID, ARTIKKEL.NIMI AS ART_NIMI, ART_LADU_KOGUS.OMA_LADU_ID, "
            "OMA_LADU.NIMI AS OMA_LADU_NIMI, ARTIKKEL.YHIK, ART_LADU_KOGUS.MIN_KOGUS, %1 AS LAOJAAK, "
            "ART_LADU_KOGUS.OSTU_KOGUS")
                      .arg(frc_stock);
    else
        columns = QStringLiteral("ART_LADU_KOGUS.ART_ID, ARTIKKEL.NIMI AS ART_NIMI, ARTIKKEL.YHIK, "
                                 "SUM(ART_LADU_KOGUS.MIN_KOGUS) AS MIN_KOGUS, SUM(%1) AS LAOJAAK")
                      .arg(frc_stock);
    // The grid shows the columns in the statement's order: the supplier
    // leads a report by supplier and closes the others.
    columns = params.BySupplier ? supplierColumns + QStringLiteral(", ") + columns
                                : columns + QStringLiteral(", ") + supplierColumns;

    // The main supplier test stands in the ON clause, so an article without one stays in the
    // report with null supplier columns; in WHERE it would be dropped. "WHERE 1 = 1" lets each
    // later condition start with AND, whichever filters are filled.
    QString sql = QStringLiteral("SELECT ") + columns
        + QStringLiteral("\nFROM ART_LADU_KOGUS\n"
                         "JOIN ARTIKKEL ON ARTIKKEL.ART_ID = ART_LADU_KOGUS.ART_ID\n"
                         "JOIN OMA_LADU ON OMA_LADU.OMA_LADU_ID = ART_LADU_KOGUS.OMA_LADU_ID\n"
                         "LEFT JOIN ART_HANKIJAD ON ART_HANKIJAD.ART_ID = ARTIKKEL.ART_ID AND "
                         "ART_HANKIJAD.POHIHANKIJA = 1\n"
                         "LEFT JOIN PARTNER ON PARTNER.PART_ID = ART_HANKIJAD.PART_ID\n"
                         "WHERE 1 = 1\n");

    QString where;
    // Say an article has minimum 5 and stock 3 in warehouse 1, and minimum 2 and stock 10 in
    // warehouse 2. Without a warehouse filter both rows are listed, because warehouse 1 is short.
    // With warehouse 2 chosen neither is, because the article is not short there.
    if (allWarehouses) {
        // Every warehouse row of an article short somewhere (in the chosen
        // warehouse, when one is chosen).
        QString inner;
        // The filter goes on the alias K inside the subquery: it limits where a shortage is looked
        // for, not which warehouse rows are listed.
        frc_code(
            params.OmaLadu, _("Ladu"), QStringLiteral("LADU"), QStringLiteral("K.OMA_LADU_ID"), query, inner);
        where += QStringLiteral("AND ART_LADU_KOGUS.ART_ID IN (SELECT K.ART_ID FROM ART_LADU_KOGUS K "
                                "WHERE K.MIN_KOGUS >= (SELECT LAOJAAK FROM ART_LAO_JAAK(K.ART_ID, "
                                "K.OMA_LADU_ID, :KUUPAEV))\n")
            + (inner.isEmpty() ? QString() : QStringLiteral("AND ") + inner) + QStringLiteral(")\n");
    } else {
        // Stock equal to the minimum counts as short: 5 against 5 is listed, 5.5 against 5 is not.
        // The summed report cannot test single rows here and compares its totals in HAVING
        // instead.
        if (perWarehouse) where += QStringLiteral("AND ART_LADU_KOGUS.MIN_KOGUS >= ") + frc_stock + '\n';
        QString ladu;
        // In the summed report this condition works before the grouping, so with a warehouse
        // chosen the totals cover that warehouse alone.
        frc_code(params.OmaLadu, _("Ladu"), QStringLiteral("LADU"),
            QStringLiteral("ART_LADU_KOGUS.OMA_LADU_ID"), query, ladu);
        if (!ladu.isEmpty()) where += QStringLiteral("AND ") + ladu;
    }
    // Added once for both branches, after the code has been converted, so a bad code has already
    // raised its error by now.
    if (!params.OmaLadu.trimmed().isEmpty()) query.Lines << _("Ladu: ") + params.OmaLadu.trimmed();

    const QString artKood = params.ArtKood.trimmed();
    if (!artKood.isEmpty()) {
        QList<TFilterParam> artParams;
        // A filter text can hold several codes and ranges, so the condition is put in parentheses
        // below; an OR inside it would otherwise cancel the other AND conditions. Its values come
        // back in artParams and must be added to the statement's own.
        const QString condition = FilterTextToParamSQL(artKood, QStringLiteral("ART_LADU_KOGUS.ART_ID"), true,
            fvkText, false, QStringLiteral("ART"), artParams);
        where += QStringLiteral("AND (") + condition + QStringLiteral(")\n");
        query.Params += artParams;
        query.Lines << _("Artikkel: ") + artKood;
    }
    struct Code {
        // A reference into params, which outlives the loop; the other members own their strings.
        const QString &text;
        QString label, param, column, line;
    };
    // The supplier filter tests the left-joined main supplier. A chosen supplier therefore also
    // removes articles without a main supplier, and articles for which it is merely a secondary
    // one.
    for (const Code &code : { Code { params.ArtGrupp, _("Art.grupp"), QStringLiteral("GRUPP"),
                                  QStringLiteral("ARTIKKEL.ART_G_ID"), _("Artikligrupp: ") },
             Code { params.ArtAllGrupp, _("Art.allgrupp"), QStringLiteral("ALLGRUPP"),
                 QStringLiteral("ARTIKKEL.ART_SUB_ID"), _("Art.alamgrupp: ") },
             Code { params.Hankija, _("Hankija"), QStringLiteral("HANKIJA"),
                 QStringLiteral("ART_HANKIJAD.PART_ID"), _("Hankija: ") } }) {
        // Starts empty for each code, so that the test below reflects this code alone and not the
        // one before it.
        QString condition;
        frc_code(code.text, code.label, code.param, code.column, query, condition);
        if (condition.isEmpty()) continue;
        where += QStringLiteral("AND ") + condition;
        query.Lines << code.line + code.text.trimmed();
    }
    // Each condition ends with a line break, so the ORDER BY or GROUP BY that follows needs no
    // separator of its own.
    sql += where;

    if (perWarehouse) {
        sql += params.BySupplier
            ? QStringLiteral("ORDER BY ART_HANKIJAD.PART_ID, ART_HANKIJAD.PART_ART_ID, "
                             "ART_LADU_KOGUS.ART_ID, ART_LADU_KOGUS.OMA_LADU_ID")
            : QStringLiteral("ORDER BY ART_LADU_KOGUS.ART_ID, ART_LADU_KOGUS.OMA_LADU_ID");
    } else {
        // The totals are compared, so a surplus in one warehouse hides a shortage in another:
        // minimums 5 and 5 against stocks 2 and 20 give 10 >= 22, and the article is not listed.
        // Every selected column that is not a sum has to be in this GROUP BY.
        sql += QStringLiteral(
                   "GROUP BY ART_LADU_KOGUS.ART_ID, ARTIKKEL.NIMI, ARTIKKEL.YHIK, ART_HANKIJAD.PART_ID, "
                   "PARTNER.NIMI, ART_HANKIJAD.PART_ART_ID\n"
                   "HAVING SUM(ART_LADU_KOGUS.MIN_KOGUS) >= SUM(")
            + frc_stock + QStringLiteral(")\n");
        sql += params.BySupplier ? QStringLiteral("ORDER BY ART_HANKIJAD.PART_ID, ART_HANKIJAD.PART_ART_ID, "
                                                  "ART_LADU_KOGUS.ART_ID")
                                 : QStringLiteral("ORDER BY ART_LADU_KOGUS.ART_ID");
    }
    query.Sql = sql;
    return query;
}

QString ArtMinKogusCaption(const TArtMinKogusParams &params)
{
    // The parts are added in a fixed order: a summed run by supplier gives "Artiklite laojäägid
    // alla min.koguse kokku hankijate kaupa". The ending about all warehouses is left out when a
    // warehouse is chosen, since the rows are then picked by that warehouse's shortage.
    QString caption = _("Artiklite laojäägid alla min.koguse");
    if (!params.PerWarehouse) caption += _(" kokku");
    if (params.BySupplier) caption += _(" hankijate kaupa");
    if (params.PerWarehouse && params.AllWarehouses && params.OmaLadu.trimmed().isEmpty())
        caption += _(" - kõik laod");
    return caption;
}

} // namespace warehouse

// --- the parameter dialog ------------------------------------------------------------------

TfmArtMinKogAruParams::TfmArtMinKogAruParams(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fmArtMinKogAruParams"));
    setWindowTitle(_("Artiklite min.koguste aruande parameetrid"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edKuupaev = warehouse::MakeReportDateEdit(this, "edKuupaev");
    form->addRow(_("Kuupäev:"), edKuupaev);
    edArtKood = new QLineEdit(this);
    edArtKood->setObjectName(QStringLiteral("edArtKood"));
    form->addRow(_("Art.kood:"), edArtKood);
    edOmaLadu = warehouse::MakeReportFinderEdit(this, "edOmaLadu", 8);
    form->addRow(_("Ladu:"), edOmaLadu);
    // The subgroup finder's callback reads this edit each time it is called, so it follows later
    // changes; a blank or non-numeric group is passed as 0.
    edArtGrupp = warehouse::MakeReportFinderEdit(this, "edArtGrupp", 10);
    form->addRow(_("Art.grupp:"), edArtGrupp);
    // The subgroups offered are those of the group typed above.
    edArtAllGrupp = warehouse::MakeReportFinderEdit(
        this, "edArtAllGrupp", 11, [this] { return edArtGrupp->text().trimmed().toInt(); });
    form->addRow(_("Art.allgrupp:"), edArtAllGrupp);
    edHankija = warehouse::MakeReportFinderEdit(this, "edHankija", 14);
    form->addRow(_("Hankija:"), edHankija);
    layout->addLayout(form);
    cbNaitaLadudeKaupa = new QCheckBox(_("Näita laod eraldi"), this);
    cbNaitaLadudeKaupa->setObjectName(QStringLiteral("cbNaitaLadudeKaupa"));
    cbNaitaLadudeKaupa->setChecked(true);
    cbNaitaArtikliKoikLaod = new QCheckBox(_("Näita artikli kõik laod"), this);
    cbNaitaArtikliKoikLaod->setObjectName(QStringLiteral("cbNaitaArtikliKoikLaod"));
    cbNaitaArtikliKoikLaod->setChecked(true);
    cbHankijaKaupa = new QCheckBox(_("Näita hankijate kaupa"), this);
    cbHankijaKaupa->setObjectName(QStringLiteral("cbHankijaKaupa"));
    for (QCheckBox *box : { cbNaitaLadudeKaupa, cbNaitaArtikliKoikLaod, cbHankijaKaupa })
        layout->addWidget(box);
    // The box for all warehouses has a meaning only while warehouses are shown separately.
    // Disabling it does not clear its check mark, so Params() has to test both boxes.
    connect(cbNaitaLadudeKaupa, &QCheckBox::toggled, cbNaitaArtikliKoikLaod, &QWidget::setEnabled);
    layout->addLayout(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { btOkClick(); }));
    m_settings = warehouse::MakeReportSettings(this);
    const std::pair<QObject *, const char *> saved[] = { { edKuupaev, "KUUPAEV" }, { edArtKood, "ART_ID" },
        { edOmaLadu, "OMA_LADU" }, { edArtGrupp, "ART_GRUPP" }, { edArtAllGrupp, "ART_ALLGRUPP" },
        { edHankija, "HANKIJA" }, { cbNaitaLadudeKaupa, "NAITA_LADU" },
        { cbNaitaArtikliKoikLaod, "KOIK_LAOD" }, { cbHankijaKaupa, "HANKIJA_KAUPA" } };
    for (const auto &[control, key] : saved)
        m_settings->AddControl(control, QLatin1String(key),
            control == cbNaitaLadudeKaupa || control == cbNaitaArtikliKoikLaod ? QStringLiteral("true")
                                                                               : QString());
    // The section name must match the one btOkClick saves under, or the dialog would not find its
    // last values again.
    warehouse::LoadReportSettings(*m_settings, QStringLiteral("ART_MIN_KOGUS_ARU"));
    // Comes after the loading, so a saved day is kept and today fills in only for an empty edit.
    if (edKuupaev->text().trimmed().isEmpty()) edKuupaev->setText(DateToDMYStr(rtl::toDateTime(Today())));
    // The toggled signal is sent only when the state changes, so loading a value equal to the
    // current one would not trigger it. The enabled state is therefore set once directly.
    cbNaitaArtikliKoikLaod->setEnabled(cbNaitaLadudeKaupa->isChecked());
}

TfmArtMinKogAruParams::~TfmArtMinKogAruParams() = default;

bool TfmArtMinKogAruParams::ReadDate()
{
    // An empty edit is valid and means today. The date is written back so that the user sees, and
    // the settings store, the day really used.
    if (edKuupaev->text().trimmed().isEmpty()) {
        m_date = Today();
        edKuupaev->setText(DateToDMYStr(rtl::toDateTime(m_date)));
        return true;
    }
    rtl::TDateTime date = 0;
    // On a text that is no date m_date keeps its earlier value, and the caller must not go on.
    if (!warehouse::ReadReportDate(edKuupaev, date)) return false;
    m_date = rtl::toQDate(date);
    return true;
}

warehouse::TArtMinKogusParams TfmArtMinKogAruParams::Params() const
{
    warehouse::TArtMinKogusParams params;
    // Taken from m_date and not from the edit, so ReadDate must have succeeded first. Before that
    // the date is invalid, and RunReport puts today in its place.
    params.Kuupaev = m_date;
    params.ArtKood = edArtKood->text();
    params.OmaLadu = edOmaLadu->text();
    params.ArtGrupp = edArtGrupp->text();
    params.ArtAllGrupp = edArtAllGrupp->text();
    params.Hankija = edHankija->text();
    params.PerWarehouse = cbNaitaLadudeKaupa->isChecked();
    params.AllWarehouses = params.PerWarehouse && cbNaitaArtikliKoikLaod->isChecked();
    params.BySupplier = cbHankijaKaupa->isChecked();
    return params;
}

void TfmArtMinKogAruParams::btOkClick()
{
    // The date is checked before anything is saved, so a wrong date leaves the stored settings as
    // they were and the dialog open. The codes are not checked here; their errors come when the
    // statement is built.
    if (!ReadDate()) return;
    m_settings->SaveToIni(QStringLiteral("ART_MIN_KOGUS_ARU"));
    accept();
}

// --- the report window ---------------------------------------------------------------------

TfmArtMinKogusAru::TfmArtMinKogusAru(QWidget *owner, TfmArtMinKogAruParams *params, db::Database *company)
    : TfmMDIBaas(owner)
    , m_params(params)
{
    // The window frees itself on closing, so whoever creates it need not keep a pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmArtMinKogusAru"));
    setWindowTitle(_("Artiklite laojäägid alla miinimumkoguse"));
    // The flags are passed along because setParent with a parent alone resets them, which would
    // turn the dialog into an embedded child widget. As a child it is deleted together with the
    // window, also when the constructor throws further down.
    if (m_params) m_params->setParent(this, m_params->windowFlags());
    if (!company) {
        if (!dmTolvarMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));
        company = &dmTolvarMainData->dbFirma;
    }
    trAruanne.setDefaultDatabase(company);
    // Read committed lets a refresh see what others have committed since, although the transaction
    // stays open between runs; nowait reports a lock conflict at once instead of waiting.
    trAruanne.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait") };
    quAruanne.setDatabase(company);
    quAruanne.setTransaction(&trAruanne);
    quAruanne.Name = QStringLiteral("quAruanne");

    lbAruParams = new QListWidget(this);
    lbAruParams->setObjectName(QStringLiteral("lbAruParams"));
    lbAruParams->setFlow(QListView::TopToBottom);
    lbAruParams->setWrapping(true);
    lbAruParams->setMaximumHeight(60);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    m_model = new db::DataSetModel(nullptr, this);
    DBGrid1 = MakeDataSetGrid(Splitter1, "DBGrid1", m_model);
    Splitter1->addWidget(lbAruParams);
    Splitter1->addWidget(DBGrid1);
    // Index 1 is the grid: it takes the extra height when the window grows, while the parameter
    // list is held to its maximum of 60.
    Splitter1->setStretchFactor(1, 1);
    ClientLayout()->addWidget(Splitter1);
}

TfmArtMinKogusAru::~TfmArtMinKogusAru()
{
    // The grid must let go of the rows before the query closes, and the query closes before its
    // transaction ends.
    m_model->setDataSet(nullptr);
    quAruanne.Close();
    // An exception leaving a destructor would end the program, so a failed commit is swallowed;
    // the report itself only reads.
    try {
        if (trAruanne.InTransaction()) trAruanne.Commit();
    } catch (...) {
    }
}

void TfmArtMinKogusAru::RunReport()
{
    TMyHourGlassSQL wait;
    // The old rows and lines go first, so an error in a filter or in the database cannot leave the
    // previous result under the new caption.
    m_model->setDataSet(nullptr);
    quAruanne.Close();
    lbAruParams->clear();
    // A copy of the choices for this run. The caption and the printout use it, so later changes in
    // the dialog do not affect the rows already shown.
    m_run = m_params ? m_params->Params() : warehouse::TArtMinKogusParams {};
    if (!m_run.Kuupaev.isValid()) m_run.Kuupaev = Today();
    lbAruParams->addItem(_("Kuupäev: ") + m_run.Kuupaev.toString(QStringLiteral("dd.MM.yyyy")));
    setWindowTitle(warehouse::ArtMinKogusCaption(m_run));
    m_query = warehouse::BuildArtMinKogusSql(m_run);
    lbAruParams->addItems(m_query.Lines);
    openQuery();
}

void TfmArtMinKogusAru::Refresh()
{
    // No statement has been built yet, so there is nothing to repeat. Otherwise the stored text
    // and values are used again without reading the dialog, so the day remains that of the last
    // run, even past midnight.
    if (m_query.Sql.isEmpty()) return;
    TMyHourGlassSQL wait;
    m_model->setDataSet(nullptr);
    quAruanne.Close();
    openQuery();
}

// Expects the query to be closed and the model detached, as both callers leave them.
void TfmArtMinKogusAru::openQuery()
{
    quAruanne.setSQL(m_query.Sql);
    for (const TFilterParam &param : m_query.Params)
        quAruanne.ParamByName(param.name).setValue(param.value);
    // A transaction from an earlier run is normally still open, since only the destructor commits
    // it; it is reused and not started twice.
    if (!trAruanne.InTransaction()) trAruanne.StartTransaction();
    quAruanne.Open();
    // The fields are looked up in the open query, and their labels are set before the model gets
    // the data, so that the grid starts with the finished headings.
    captionColumns();
    m_model->setDataSet(&quAruanne);
}

void TfmArtMinKogusAru::captionColumns()
{
    struct Caption {
        const char *field;
        QString label;
        int width;
        bool number;
    };
    // Covers both forms of the report. The summed one selects no OMA_LADU_NIMI or OSTU_KOGUS, so
    // FindField gives null for them and they are skipped. A width of 0 leaves the field's own
    // width.
    const Caption captions[] = {
        { "ART_ID", _("ArtKood"), 12, false },
        { "ART_NIMI", _("ArtikliNimi"), 25, false },
        { "OMA_LADU_NIMI", _("Ladu"), 20, false },
        { "YHIK", _("Ühik"), 8, false },
        { "MIN_KOGUS", _("MinKogus"), 0, true },
        { "LAOJAAK", _("Laojääk"), 0, true },
        { "OSTU_KOGUS", _("OstuKogus"), 0, true },
        { "HANKIJA_NIMI", _("Hankija"), 20, false },
        { "HANKIJA_ART_ID", _("HankijaArtKood"), 12, false },
    };
    for (const Caption &caption : captions)
        if (db::Field *field = quAruanne.FindField(QLatin1String(caption.field))) {
            field->DisplayLabel = caption.label;
            if (caption.width > 0) field->DisplayWidth = caption.width;
            if (caption.number) field->DisplayFormat = QStringLiteral("#,##0.0000");
        }
    // The grid shows the names instead of these codes; the fields stay in the data set and are
    // only made invisible.
    for (const char *hidden : { "OMA_LADU_ID", "HANKIJA_ID" })
        if (db::Field *field = quAruanne.FindField(QLatin1String(hidden))) field->Visible = false;
}

std::unique_ptr<TfmBaasQReport> TfmArtMinKogusAru::CreateReport()
{
    std::unique_ptr<TfmLBaasQReport> layout;
    try {
        layout = std::make_unique<TfmLBaasQReport>();
        TfmLAruPrintSetup dialog;
        // The setup dialog works on the layout while it has no columns yet; they are added only
        // after OK, so a cancelled setup just discards an empty layout.
        dialog.Layout = layout.get();
        if (ui::execModal(&dialog) != ui::mrOk) return nullptr;
        FillPrint(*layout);
    } catch (...) {
        // The user chose to print; a layout that cannot be made is simply
        // no printout.
        return nullptr;
    }
    return layout;
}

void TfmArtMinKogusAru::FillPrint(TfmLBaasQReport &layout)
{
    layout.QuickRep1->ReportTitle = windowTitle();
    QStringList lines;
    for (int i = 0; i < lbAruParams->count(); ++i)
        lines << lbAruParams->item(i)->text();
    // The lines shown above the grid become one caption, such as "Kuupäev: 05.03.2024 & Ladu: 3".
    layout.qrlAruParams->setCaption(lines.join(QStringLiteral(" & ")));
    layout.AddGroupBand(0, &quAruanne, false, true);
    struct Column {
        const char *field;
        QString caption;
        int width;
        // Marks the columns that the summed statement does not select; they are skipped below, as
        // the layout would have no field to read.
        bool number, perWarehouseOnly;
    };
    const Column supplier { "HANKIJA_NIMI", _("Hankija"), 109, false, false };
    std::vector<Column> columns { { "ART_ID", _("Art.kood"), 85, false, false },
        { "ART_NIMI", _("Artikli nimi"), 135, false, false },
        { "OMA_LADU_NIMI", _("Ladu"), 123, false, true }, { "MIN_KOGUS", _("Min.kogus"), 80, true, false },
        { "LAOJAAK", _("Laojääk"), 80, true, false }, { "OSTU_KOGUS", _("Ostukogus"), 80, true, true } };
    // Follows the column order of the SELECT, so paper and grid agree. The widths add up to 692
    // per warehouse and, without the 123 and 80 of the two skipped columns, to 489 when summed.
    if (m_run.BySupplier)
        columns.insert(columns.begin(), supplier);
    else
        columns.push_back(supplier);
    for (const Column &c : columns) {
        if (c.perWarehouseOnly && !m_run.PerWarehouse) continue;
        layout.AddLeftColumn(0, QLatin1String(c.field), false, c.number ? Qt::AlignRight : Qt::AlignLeft,
            c.caption, c.width, &quAruanne);
    }
}

bool TfmArtMinKogusAru::PrepareExport(TBaasTxtExport &exporter)
{
    // Without an open query, as after a failed run, there is nothing to export and the caller is
    // told so.
    if (!quAruanne.Active()) return false;
    exporter.AddDataSet(&quAruanne, QString());
    return true;
}

namespace warehouse
{

void ShowArtMinKogusAru(TLaduFrame &main)
{
    // Created on the heap because the window takes it over after OK; on any other result it is
    // deleted here.
    auto *dialog = new TfmArtMinKogAruParams(&main);
    if (ui::execModal(dialog) != ui::mrOk) {
        delete dialog;
        return;
    }
    auto *window = new TfmArtMinKogusAru(nullptr, dialog);
    // Shown before the report runs, so when the run fails the message appears and the window stays
    // open, empty, with its dialog still attached.
    window->ShowInMdiArea(main.MdiArea);
    try {
        window->RunReport();
    } catch (...) {
        ui::showCurrentException();
    }
}

} // namespace warehouse
