/*
 * Asks which supervisor reports to compute and for which period, shows the results in tabbed grids
 * and saves them as one XML file per report. The dialog's choices are copied by SetParams into the
 * window's Period and three flags, which Calculate and WriteXmlFiles then read, so SetParams must
 * come before Calculate, and Calculate before saving. Statement rows are held in two vectors that
 * feed both the grids and the files, while the consumer-credit tables are read from the same four
 * queries the grids display. Those queries share one read transaction, which each Calculate
 * commits before it runs again.
 */
#include "common/declarations/fireportswin.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "common/statements/arucache.h"
#include "common/statements/fimapping.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace
{

const QString kSettingsKey = QStringLiteral("FI_ARUANDED");

// An invalid date gives an empty string here, so a missing day leaves its side of the caption
// blank instead of failing.
QString shortDate(const QDate &day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// The box starts ticked. That matters beyond the look: registerOwnControls reads the state at
// registration as the default value, so a new box made here defaults to "true".
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(true);
    return box;
}

// Copies a query into the plain table the XML writer takes. The cursor is walked to the end and
// put back on the first row, so a grid on the same query does not stay on the last one. A closed
// query gives its columns with no rows.
fireports::TFiTable tableOf(db::Query &query)
{
    fireports::TFiTable table;
    for (int i = 0; i < query.FieldCount(); ++i) {
        const db::Field *field = query.Fields(i);
        table.columns << field->FieldName();
        // Only a Float field with a non-zero scale counts as fixed-point. The sign of the scale is
        // dropped, so a scale of -2 or 2 both give 2 decimals, and a plain floating field gives 0.
        const bool fixed = field->DataType() == db::FieldType::Float && field->Scale() != 0;
        table.fixedDecimals.push_back(fixed ? std::abs(field->Scale()) : 0);
    }
    if (!query.Active()) return table;
    for (query.First(); !query.Eof(); query.Next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < query.FieldCount(); ++i)
            row.push_back(query.Fields(i)->Value());
        table.rows.push_back(std::move(row));
    }
    query.First();
    return table;
}

} // namespace

// --- the dialog --------------------------------------------------------------------------

TfmFI_Aru_Par::TfmFI_Aru_Par(QWidget *owner)
    : TfmTytarSidusAruParams(owner, true, kSettingsKey, QString())
{
    // The base constructor has already built its layout and controls by now, so the extra boxes
    // are fitted in between them rather than appended.
    setObjectName(QStringLiteral("fmFI_Aru_Par"));
    setWindowTitle(QStringLiteral("FI aruanded"));
    gbArvuta = new QGroupBox(QStringLiteral("Arvuta"), this);
    gbArvuta->setObjectName(QStringLiteral("gbArvuta"));
    auto *choices = new QVBoxLayout(gbArvuta);
    cbArvutaBilanss = checkBox(gbArvuta, "cbArvutaBilanss", QStringLiteral("Bilanss"));
    cbArvutaKasumiaruanne = checkBox(gbArvuta, "cbArvutaKasumiaruanne", QStringLiteral("Kasumiaruanne"));
    cbArvutaMuud = checkBox(gbArvuta, "cbArvutaMuud", QStringLiteral("Muud aruanded"));
    for (QCheckBox *box : { cbArvutaBilanss, cbArvutaKasumiaruanne, cbArvutaMuud })
        choices->addWidget(box);
    cbVordlusPeriood = checkBox(this, "cbVordlusPeriood", QStringLiteral("Arvuta võrdlusperiood"));

    // Above the stretch and the buttons of the base dialog.
    auto *root = static_cast<QVBoxLayout *>(layout());
    // The positions are counted from the rounding group: if it sits at index 4, the comparison box
    // goes to 5 and the choice group to 6. The cast above is unchecked and relies on the base
    // dialog having a QVBoxLayout.
    const int at = root->indexOf(rgYmardTapsus) + 1;
    root->insertWidget(at, cbVordlusPeriood);
    root->insertWidget(at + 1, gbArvuta);

    // The clicked signal comes from a user's click and not from setChecked, so code that changes a
    // box itself has to call the handler as well.
    connect(cbArvutaBilanss, &QCheckBox::clicked, this, [this] { cbArvutaStatementClick(); });
    connect(cbArvutaKasumiaruanne, &QCheckBox::clicked, this, [this] { cbArvutaStatementClick(); });
    connect(cbVordlusPeriood, &QCheckBox::clicked, this, [this] { cbVordlusPerioodClick(); });
    // The base constructor registered its own controls before these existed.
    registerOwnControls();
}

// Adds the dialog's own boxes to the list of saved controls, each with its present state as the
// default text. It needs all four boxes to exist, because every pointer is read at once.
void TfmFI_Aru_Par::registerOwnControls()
{
    const auto flag
        = [](QCheckBox *box) { return box->isChecked() ? QStringLiteral("true") : QStringLiteral("false"); };
    SaveCompList->AddControl(cbVordlusPeriood, QStringLiteral("cbVordlusPeriood"), flag(cbVordlusPeriood));
    for (QCheckBox *box : { cbArvutaBilanss, cbArvutaKasumiaruanne, cbArvutaMuud })
        SaveCompList->AddControl(box, box->objectName(), flag(box));
}

// A virtual call made inside the base constructor reaches the base version and not this one, which
// is why the constructor above registers the boxes by itself. The null test covers a call that
// comes before the boxes are created.
void TfmFI_Aru_Par::RegisterParamControls()
{
    TfmTytarSidusAruParams::RegisterParamControls();
    if (cbVordlusPeriood) registerOwnControls();
}

// Shows the statement settings while at least one of the two statements is ticked. Hiding has an
// effect on checking too: CheckParams treats a hidden comparison box as unticked.
void TfmFI_Aru_Par::cbArvutaStatementClick()
{
    // Rounding and the comparison period belong to the statements only.
    const bool statements = cbArvutaBilanss->isChecked() || cbArvutaKasumiaruanne->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> {
             rgYmardTapsus, edVPAlg, edVPLopp, lblVPAlg, lblVPLopp, cbVordlusPeriood })
        w->setVisible(statements);
}

void TfmFI_Aru_Par::cbVordlusPerioodClick()
{
    edVPAlg->setEnabled(cbVordlusPeriood->isChecked());
    edVPLopp->setEnabled(cbVordlusPeriood->isChecked());
}

// Tells the base class whether a comparison period is wanted before the base checks the dates, so
// the order of the two calls matters. isHidden is used because it reflects an explicit hide,
// whereas isVisible would also be false whenever the dialog itself is not on screen. At least one
// report must be ticked, otherwise a message is shown and the dialog is not accepted as valid.
bool TfmFI_Aru_Par::CheckParams()
{
    // Comparison dates that will not be used must not stop the dialog.
    SetVordlusPeriood(!cbVordlusPeriood->isHidden() && cbVordlusPeriood->isChecked());
    if (!TfmTytarSidusAruParams::CheckParams()) return false;
    if (!cbArvutaBilanss->isChecked() && !cbArvutaKasumiaruanne->isChecked() && !cbArvutaMuud->isChecked()) {
        ui::ShowMessage(_(QStringLiteral("Valige mida arvutada")));
        return false;
    }
    return true;
}

// --- the window --------------------------------------------------------------------------

TfmFI_Aru_Liis::TfmFI_Aru_Liis(QWidget *parent)
    : TfmMDIBaas(parent)
    , trAruanne(dmMainData ? &dmMainData->dbFirma : nullptr)
    , quLepKaibed(trAruanne.DefaultDatabase(), &trAruanne)
    , quLepJaagid(trAruanne.DefaultDatabase(), &trAruanne)
    , quLepTarbijad(trAruanne.DefaultDatabase(), &trAruanne)
    , quLepMahakNouded(trAruanne.DefaultDatabase(), &trAruanne)
{
    // The four queries were created on trAruanne and take their database from it, so the
    // transaction has to be constructed before them. With no main data module the transaction gets
    // a null database.
    setObjectName(QStringLiteral("fmFI_Aru_Liis"));
    setWindowTitle(QStringLiteral("FI aruanded"));
    // A read-only transaction that sees rows as others commit them and does not wait on locks,
    // since the reports change nothing.
    trAruanne.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    lbAruParams = new QListWidget(Splitter1);
    lbAruParams->setObjectName(QStringLiteral("lbAruParams"));
    // Three columns of parameter lines.
    lbAruParams->setFlow(QListView::TopToBottom);
    lbAruParams->setWrapping(true);
    lbAruParams->setResizeMode(QListView::Adjust);
    pcDetailPages = new QTabWidget(Splitter1);
    pcDetailPages->setObjectName(QStringLiteral("pcDetailPages"));

    // The column order set here is the one showStatement fills: description, sum, row symbol. The
    // grid starts with no rows and cannot be edited, as its contents are a copy of the computed
    // rows.
    const auto statementGrid = [this](const char *name, const QString &caption) {
        auto *grid = new TStringGrid(0, 3, pcDetailPages);
        grid->setObjectName(QLatin1String(name));
        grid->setHorizontalHeaderLabels(
            { QStringLiteral("Selgitus"), QStringLiteral("Summa"), QStringLiteral("Rea sümbol") });
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        pcDetailPages->addTab(grid, caption);
        return grid;
    };
    grBilanss = statementGrid("grBilanss", QStringLiteral("Bilanss"));
    grKasumiAruanne = statementGrid("grKasumiAruanne", QStringLiteral("Kasumiaruanne"));
    // Ties a grid to one of the member queries through a model. The model is also kept in m_models
    // so that the destructor can detach it from the query.
    const auto queryGrid = [this](db::Query &query, const char *name, const QString &caption) {
        auto *grid = new TDataSetGrid(pcDetailPages);
        grid->setObjectName(QLatin1String(name));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        auto *model = new db::DataSetModel(&query, this);
        grid->setModel(model);
        m_models.push_back(model);
        pcDetailPages->addTab(grid, caption);
    };
    queryGrid(quLepKaibed, "grLepKaibed", QStringLiteral("Tarbijakrediidi käibed"));
    queryGrid(quLepJaagid, "grLepJaagid", QStringLiteral("Tarbijakrediidi jäägid"));
    queryGrid(quLepTarbijad, "grLepTarbijad", QStringLiteral("Krediidandja tarbijad"));
    queryGrid(
        quLepMahakNouded, "grLepMahakNouded", QStringLiteral("Bilansist maha kantud tarbijakrediidi nõuded"));
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({ 60, 500 });
    ClientLayout()->addWidget(Splitter1, 1);

    mnuSalvestaXML = AddDocumentCommand(
        "mnuSalvestaXML", QStringLiteral("Salvesta XML"), QKeySequence(), [this] { mnuSalvestaXMLClick(); });
}

// The models are children of the window, and Qt deletes children in the base destructor, after the
// member queries are already gone. Detaching them first keeps a model from reaching a destroyed
// query. The queries are then closed before their transaction is committed.
TfmFI_Aru_Liis::~TfmFI_Aru_Liis()
{
    for (db::DataSetModel *model : m_models)
        model->setDataSet(nullptr);
    for (db::Query *query : { &quLepKaibed, &quLepJaagid, &quLepTarbijad, &quLepMahakNouded })
        query->Close();
    if (trAruanne.Active()) trAruanne.Commit();
}

// Takes a snapshot of the dialog, so the window does not need it afterwards and Refresh can repeat
// the run with the same choices. The comparison dates are copied only when that period is ticked.
void TfmFI_Aru_Liis::SetParams(const TfmFI_Aru_Par &dialog)
{
    Period.perAlgus = rtl::toQDate(dialog.PerAlgus());
    Period.perLopp = rtl::toQDate(dialog.PerLopp());
    Period.vordlus = dialog.cbVordlusPeriood->isChecked();
    if (Period.vordlus) {
        Period.vpAlgus = rtl::toQDate(dialog.VPerAlgus());
        Period.vpLopp = rtl::toQDate(dialog.VPerLopp());
    }
    Period.ymardus = dialog.YmardTapsus();
    Period.esitusVal = dialog.GetEsitusValuuta();
    ArvutaBilanss = dialog.cbArvutaBilanss->isChecked();
    ArvutaKasumiaruanne = dialog.cbArvutaKasumiaruanne->isChecked();
    ArvutaMuud = dialog.cbArvutaMuud->isChecked();
}

void TfmFI_Aru_Liis::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    // The lookup keeps the splitter from being registered twice when the position is restored more
    // than once.
    if (!SaveCompList()->FindControl(Splitter1))
        SaveCompList()->AddControl(Splitter1, QStringLiteral("Splitter1"), QString());
}

// Rebuilds the grid from the rows. Dropping to zero rows first deletes the old items, and the grid
// owns the new ones. A row with no value gets an empty cell, not 0,00, so it can be told from a
// real zero; such a row also makes FiStatementXml refuse the file.
void TfmFI_Aru_Liis::showStatement(QTableWidget *grid, const std::vector<fireports::TFiStatementRow> &rows)
{
    grid->setRowCount(0);
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const fireports::TFiStatementRow &row = rows[r];
        grid->setItem(r, 0, new QTableWidgetItem(row.selgitus));
        auto *sum = new QTableWidgetItem(row.summa ? QLocale().toString(*row.summa, 'f', 2) : QString());
        sum->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(r, 1, sum);
        grid->setItem(r, 2, new QTableWidgetItem(row.rowSymbol));
    }
}

// Replaces both statements together, so the rows on screen and the rows WriteXmlFiles saves stay
// the same. Passing two empty vectors clears them.
void TfmFI_Aru_Liis::SetStatements(
    std::vector<fireports::TFiStatementRow> bilanss, std::vector<fireports::TFiStatementRow> kasum)
{
    m_bilanss = std::move(bilanss);
    m_kasumiAruanne = std::move(kasum);
    showStatement(grBilanss, m_bilanss);
    showStatement(grKasumiAruanne, m_kasumiAruanne);
}

// Computes the ticked statements, with the cache living just for the time of the calculation:
// ComputeFiStatement needs it, and it is cleared on success and on failure alike. Results are
// collected in local vectors and handed over at the end, so an exception in the second statement
// does not leave the first one shown alone. An unticked statement stays empty.
void TfmFI_Aru_Liis::computeStatements()
{
    FI_Aru_Yld();
    CreateKujuAruCache(fireports::FiCacheParams(Period));
    std::vector<fireports::TFiStatementRow> bilanss, kasum;
    try {
        if (ArvutaBilanss) bilanss = fireports::ComputeFiStatement(fireports::kBilanss, Period.perLopp);
        if (ArvutaKasumiaruanne)
            kasum = fireports::ComputeFiStatement(fireports::kKasumiaruanne, Period.perLopp);
    } catch (...) {
        ClearKujuAruCache();
        throw;
    }
    ClearKujuAruCache();
    SetStatements(std::move(bilanss), std::move(kasum));
}

// Runs the chosen reports for the current Period. Old statement rows are cleared at the start, so
// a run that fails later does not leave earlier figures under the new period's title.
void TfmFI_Aru_Liis::Calculate()
{
    ui::WaitCursor wait;
    if (trAruanne.Active()) trAruanne.Commit();
    SetStatements({}, {});
    const std::initializer_list<db::Query *> queries
        = { &quLepKaibed, &quLepJaagid, &quLepTarbijad, &quLepMahakNouded };
    // The SQL follows the company parameters as they were at the first run.
    if (ArvutaMuud && !m_sqlBuilt) {
        const fireports::TFiQueries sql
            = fireports::BuildFiQueries(fireports::ReadFiParams(), Period.esitusVal);
        quLepKaibed.setSQL(sql.kaibed);
        quLepJaagid.setSQL(sql.jaagid);
        quLepTarbijad.setSQL(sql.tarbijad);
        quLepMahakNouded.setSQL(sql.mahakNouded);
        m_sqlBuilt = true;
    }

    const QString period = shortDate(Period.perAlgus) + QStringLiteral(" - ") + shortDate(Period.perLopp);
    setWindowTitle(QStringLiteral("FI aruanded ") + period);
    lbAruParams->clear();
    lbAruParams->addItem(QStringLiteral("Periood: ") + period);
    lbAruParams->addItem(QStringLiteral("Esitusvaluuta: ") + Period.esitusVal);

    // All four are closed even when the consumer-credit reports are not wanted, so that their
    // grids do not keep rows of an earlier period.
    for (db::Query *query : queries)
        query->Close();
    if (ArvutaMuud) {
        for (db::Query *query : queries) {
            // A query whose SQL does not use one of the two dates has no such parameter, and the
            // null test lets it pass.
            if (db::Param *p = query->params().FindParam(QStringLiteral("PER_ALGUS")))
                p->setValue(Period.perAlgus);
            if (db::Param *p = query->params().FindParam(QStringLiteral("PER_LOPP")))
                p->setValue(Period.perLopp);
            query->Open();
        }
    }
    if (ArvutaBilanss || ArvutaKasumiaruanne) computeStatements();
}

void TfmFI_Aru_Liis::Refresh()
{
    Calculate();
}

// Saves the chosen reports in three passes: build all, check all, write all. The returned names
// are without the folder, in the order written. With the balance sheet and the other reports
// ticked, five files result: 6101 and then 6103 to 6106. The data is whatever the last Calculate
// left, and nothing is recomputed here.
QStringList TfmFI_Aru_Liis::WriteXmlFiles(
    const QString &folder, const QString &firKood, const fireports::TFiSender &sender, const QDateTime &now)
{
    QStringList written;
    const auto save = [&](const QString &code, const IXMLDocument &document) {
        const QString name = fireports::FiReportFileName(firKood, code, Period.perAlgus, Period.perLopp);
        document->SaveToFile(QDir(folder).filePath(name));
        written << name;
    };
    // Every document is built before anything is written: a refused one
    // leaves no half of the set behind.
    std::vector<std::pair<QString, IXMLDocument>> documents;
    if (ArvutaBilanss)
        documents.emplace_back(fireports::kBilanss,
            fireports::FiStatementXml(fireports::kBilanss, Period.perLopp, sender, now, m_bilanss));
    if (ArvutaKasumiaruanne)
        documents.emplace_back(fireports::kKasumiaruanne,
            fireports::FiStatementXml(
                fireports::kKasumiaruanne, Period.perLopp, sender, now, m_kasumiAruanne));
    if (ArvutaMuud) {
        // Pairs each code with its query by pointer, so neither is copied. The pairing decides
        // which data goes out under which code, and tableOf moves the query's own cursor.
        const std::pair<const QString *, db::Query *> tables[] = { { &fireports::kKaibed, &quLepKaibed },
            { &fireports::kJaagid, &quLepJaagid }, { &fireports::kTarbijad, &quLepTarbijad },
            { &fireports::kMahakNouded, &quLepMahakNouded } };
        for (const auto &[code, query] : tables)
            documents.emplace_back(
                *code, fireports::FiTableXml(*code, Period.perLopp, sender, now, tableOf(*query)));
    }
    // Each parsed back before the first is written, for the same reason.
    for (const auto &[code, document] : documents)
        document->CheckedXML();
    for (const auto &[code, document] : documents)
        save(code, document);
    return written;
}

// Collects what the files need from the main data module and writes them. The reporting subject's
// code is required, and one of spaces alone counts as unset because it is trimmed first. An empty
// folder ends the command without a message.
void TfmFI_Aru_Liis::mnuSalvestaXMLClick()
{
    TdmMainData *dm = dmMainData;
    if (!dm) return;
    const QString param = QStringLiteral("FI_ARUANDESUBJEKTI_KOOD");
    QString from;
    dm->Params->GetParamStr(param, from, QString());
    from = from.trimmed();
    if (from.isEmpty()) {
        ui::ShowMessage(QStringLiteral("VIGA: Parameeter '") + param + QStringLiteral("' väärtustamata"));
        return;
    }
    const QString folder = dm->GetCompanyDocSubDir(QStringLiteral("FI-aruanded"), false, true, true);
    if (folder.isEmpty()) return;
    fireports::TFiSender sender;
    sender.from = from;
    sender.name = dm->UserFirstName + QLatin1Char(' ') + dm->UserLastName;
    sender.mail = dm->UserEmail;
    sender.phone = dm->UserPhone;
    // The time is taken once and passed to every document, so all files of one save carry the same
    // moment. The message below is reached only if no exception left the writing.
    WriteXmlFiles(folder, dm->CompanyCode.trimmed(), sender, QDateTime::currentDateTime());
    ui::ShowMessage(QStringLiteral("Aruanded salvestatud kausta '") + folder + QStringLiteral("'"));
}
