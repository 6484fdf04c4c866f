/*
 * Turns a stored print form into a report over named datasets and sends it to a printer, a preview
 * or an export filter. The dialog holds the current form and its report as a pair, while the data
 * module holds the datasets, the two transactions they run in and the resolver that finds a
 * dataset by name. StartTransactions has to run before a form is loaded, because it installs that
 * resolver. Loading calls back into ReportLoaded, which switches the personal-code queries before
 * any output starts.
 */
#include "common/printdata/printerdata.h"

#include "common/dbcore/maindata.h"
#include "common/shell/amountwords.h"
#include "common/shell/pdfexport.h"
#include "platform/db/dataset.h"
#include "platform/db/memtable.h"
#include "platform/report/exportfilter.h"

#include <QFile>
#include <stdexcept>

// --- the report printer dialog ------------------------------------------------------

TReportPrinterDialog::TReportPrinterDialog(QObject *owner)
    : QObject(owner)
{
}

TReportPrinterDialog::~TReportPrinterDialog() = default;

// Both members are filled only once Build has succeeded. The callback comes last, when Form() and
// Report() already return the new pair.
void TReportPrinterDialog::build(report::FormDefinition form)
{
    // A form that fails leaves no report behind, so that nothing of an
    // earlier one prints in its place.
    m_report.reset();
    m_form.reset();
    auto made = std::make_unique<report::Report>();
    form.Build(*made, DataSetResolver);
    made->PrintIfEmpty = PrintIfEmpty;
    made->PrinterSettings.Copies = 1;
    // Replaces the whole settings record, copies included, so the single copy set above holds only
    // while UsePrinterSettings is off.
    if (UsePrinterSettings) made->PrinterSettings = PrinterSettings;
    m_form = std::make_unique<report::FormDefinition>(std::move(form));
    m_report = std::move(made);
    if (OnReportLoaded) OnReportLoaded(*this, *m_report);
}

void TReportPrinterDialog::LoadFromBytes(const QByteArray &stored)
{
    // Load can throw before build is reached, so the earlier form has to go here already.
    m_report.reset();
    m_form.reset();
    build(report::FormDefinition::Load(stored));
}

void TReportPrinterDialog::LoadFromStream(QIODevice &stream)
{
    m_report.reset();
    m_form.reset();
    build(report::FormDefinition::Load(stream));
}

void TReportPrinterDialog::LoadFromField(db::Field &blobField)
{
    LoadFromBytes(blobField.AsBytes());
}

void TReportPrinterDialog::LoadFromFile(const QString &fileName)
{
    // Cleared ahead of the open, so that a file that cannot be opened also leaves nothing loaded.
    m_report.reset();
    m_form.reset();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\": %2").arg(fileName, file.errorString()).toStdString());
    LoadFromStream(file);
}

report::Report &TReportPrinterDialog::loaded()
{
    if (!m_report) throw std::logic_error("no print form is loaded");
    // The same loaded form can be previewed and then printed: pages of the earlier run are dropped
    // first, and BeforePrint gets the report while it has none.
    m_report->ClearPages();
    if (BeforePrint) BeforePrint(*m_report);
    return *m_report;
}

void TReportPrinterDialog::Print()
{
    report::Report &r = loaded();
    // Print is the one output that calls Prepare here; Preview and ExportToFilter hand the report
    // over straight from loaded().
    r.Prepare();
    r.Print();
}

void TReportPrinterDialog::Preview()
{
    loaded().Preview();
}

bool TReportPrinterDialog::ExportToFilter(report::ExportFilter &filter)
{
    return loaded().ExportToFilter(filter);
}

bool TReportPrinterDialog::ExportToPdf(const QString &fileName)
{
    TMyQrPdfExportFilter filter(fileName);
    return ExportToFilter(filter);
}

// --- the amount in words --------------------------------------------------------------

void RegisterSummaSonadegaFun()
{
    report::ExprFunction f;
    // The name is spelled with the digit zero after the S, and forms have to call it by that
    // spelling.
    f.Name = QStringLiteral("SUMMA_S0NADEGA");
    f.Description = QStringLiteral("SUMMA_S0NADEGA(<summa>,<valuuta>,<keel>)|Summa sõnadega");
    f.Group = QStringLiteral("Tolvar");
    f.ArgDescription = QStringLiteral("7NSN");
    f.Call = [](const std::vector<report::ExprValue> &args, report::Report *) {
        using Type = report::ExprValue::Type;
        if (args.empty()) return report::ExprValue::error(QStringLiteral("SUMMA_S0NADEGA needs an amount"));
        // An amount that is not a number is worded as 0 instead of raising an error; only a call
        // without arguments gives an error value.
        const double amount = args[0].isNumber() ? args[0].asFloat() : 0;
        const QString currency
            = args.size() >= 2 && args[1].type() == Type::Text ? args[1].asText() : QString();
        // The language counts only as an integer in a call of exactly three arguments. So (12.5,
        // "EUR") and (12.5, "EUR", 0) go to AmountInWords, (12.5, "EUR", 1) goes to
        // AmountInWordsEn, and a text as third argument counts as 0.
        const qint64 language = args.size() == 3 && args[2].type() == Type::Integer ? args[2].asInteger() : 0;
        return report::ExprValue::text(
            language == 0 ? AmountInWords(amount, currency) : AmountInWordsEn(amount, currency));
    };
    report::Functions().Register(std::move(f));
}

// The personal-code column of a dataset whose form does not print it.
const char kNoPersonCode[] = "CAST(NULL AS VARCHAR(20)) AS ISIKUKOOD";

// --- the base -------------------------------------------------------------------------

TfmBaasPrinterData::TfmBaasPrinterData(QObject *owner)
    : QObject(owner)
    , m_main(dmMainData)
{
    // The other methods use m_main without a check and rely on this one.
    if (!m_main) throw std::logic_error("printer data needs the main data module");
    RegisterSummaSonadegaFun();
    trKesk.setDefaultDatabase(&m_main->dbMainData);
    // No-wait means that a lock conflict fails at once instead of holding up the print.
    trKesk.Params = db::ReadCommittedNoWait();
    trFirma.setDefaultDatabase(&m_main->dbFirma);
    trFirma.Params = db::ReadCommittedNoWait();

    ReportPrinterDialog1 = std::make_unique<TReportPrinterDialog>();
    // ReportLoaded is virtual, so a load reaches the descendant's override although the handler is
    // set in the base.
    ReportPrinterDialog1->OnReportLoaded
        = [this](TReportPrinterDialog &sender, report::Report &loaded) { ReportLoaded(sender, &loaded); };

    OMA_FIRMA = MakeQuery(false, QStringLiteral("OMA_FIRMA"),
        QStringLiteral("SELECT F.AADR, F.EPOST, F.EVREGNR, F.FAX, F.JUHT_NIMI, F.JUHT_PERE, F.KMREGNR,\n"
                       "  F.KMREG_KUUP, F.KMREG_KUSTUT_KUUP, F.PREFIKS, F.NIMI, F.OMVORM, F.MARGE,\n"
                       "  F.FIR_KOGUNIMI, F.POSTAADR, F.KONTORIAADR, F.REGNR, F.TELEFON, F.WWW, F.FIR_KOOD,\n"
                       "  F.MAKSU_VIITENR_YLDINE, F.RIIGI_KOOD, F.KASUTA_TEIST_KEELT\n"
                       "FROM FIRMAD_VIEW F\n"
                       "WHERE F.FIR_KOOD = :FIR_KOOD"));
    OMA_FIRMA->BeforeOpen = [this](db::DataSet &ds) { OMA_FIRMABeforeOpen(ds); };

    // Both variants return the same column names, so a form or the designer finds ISIKUKOOD either
    // way. The inner COALESCE and outer TRIM keep the full name usable when a part is null: a null
    // first name with surname 'Tamm' gives 'Tamm', without a leading space.
    const auto userColumns = [](bool code) {
        return QStringLiteral("K.EESNIMI, K.PERENIMI,\n"
                              "  CAST(TRIM(COALESCE(TRIM(K.EESNIMI), '') || ' ' || "
                              "COALESCE(TRIM(K.PERENIMI), '')) AS VARCHAR(101))\n"
                              "    AS KOGUNIMI,\n"
                              "  K.TEL, K.FAX, K.E_POST, %1\n"
                              "FROM KASUTAJAD_VIEW K\n")
            .arg(code ? QStringLiteral("K.ISIKUKOOD") : QString::fromLatin1(kNoPersonCode));
    };
    // No space is needed between %1 and WHERE, because the inserted column text ends with a line
    // break.
    const QString activeUser = QStringLiteral("SELECT K.KAS_KOOD, %1WHERE K.KAS_KOOD = :KAS_KOOD");
    AKTIIVNE_KASUTAJA = MakeQuery(false, QStringLiteral("AKTIIVNE_KASUTAJA"), QString());
    AddPersonCodeQuery(
        AKTIIVNE_KASUTAJA.get(), activeUser.arg(userColumns(true)), activeUser.arg(userColumns(false)));
    AKTIIVNE_KASUTAJA->BeforeOpen = [this](db::DataSet &ds) { AKTIIVNE_KASUTAJABeforeOpen(ds); };
    // Names are compared without regard to case or outer spaces, and FIRST 1 keeps a single row if
    // several users match. No BeforeOpen handler is set here for this query, so MADE_BY must have
    // its value before OpenData opens it.
    const QString author = QStringLiteral(
        "SELECT FIRST 1 %1WHERE UPPER(TRIM(K.SYSNIMI)) = UPPER(TRIM(CAST(:MADE_BY AS VARCHAR(31))))");
    DOKUMENDI_KOOSTAJA = MakeQuery(false, QStringLiteral("DOKUMENDI_KOOSTAJA"), QString());
    AddPersonCodeQuery(
        DOKUMENDI_KOOSTAJA.get(), author.arg(userColumns(true)), author.arg(userColumns(false)));

    AddDataSet(QStringLiteral("OMA_FIRMA"), OMA_FIRMA.get());
    AddDataSet(QStringLiteral("AKTIIVNE_KASUTAJA"), AKTIIVNE_KASUTAJA.get());
    AddDataSet(QStringLiteral("DOKUMENDI_KOOSTAJA"), DOKUMENDI_KOOSTAJA.get());
}

// Members are destroyed in reverse order of declaration: the dialog with its report goes before
// the queries, and the queries before the transactions they run in.
TfmBaasPrinterData::~TfmBaasPrinterData() = default;

bool TReportDialogPrinterSetup::PrinterSetup(QWidget *owner)
{
    // With a report loaded the user edits that report's own settings, which the next load
    // replaces. Without one the dialog's settings are edited, and a later report takes them only
    // if UsePrinterSettings is on.
    report::PrinterSettings &settings
        = m_dialog.Report() ? m_dialog.Report()->PrinterSettings : m_dialog.PrinterSettings;
    return ReportPrinterSetup(owner, settings);
}

// The flag picks database and transaction together, so a query never runs on one database within
// the other's transaction. The query comes back closed.
std::unique_ptr<db::Query> TfmBaasPrinterData::MakeQuery(
    bool company, const QString &name, const QString &sql)
{
    auto q = std::make_unique<db::Query>(
        company ? &m_main->dbFirma : &m_main->dbMainData, company ? &trFirma : &trKesk);
    q->Name = name;
    q->setSQL(sql);
    return q;
}

// Adding a name again, in whatever case, swaps the dataset but keeps its place in the list. The
// pointer is not owned, so the dataset must live as long as it can be looked up.
void TfmBaasPrinterData::AddDataSet(const QString &name, db::DataSet *dataSet)
{
    for (auto &entry : m_dataSets)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry.second = dataSet;
            return;
        }
    m_dataSets.emplace_back(name.toUpper(), dataSet);
}

QStringList TfmBaasPrinterData::DataSetNames() const
{
    QStringList names;
    for (const auto &entry : m_dataSets)
        names.append(entry.first);
    return names;
}

db::DataSet *TfmBaasPrinterData::FindDataSet(const QString &name) const
{
    const QString wanted = name.trimmed();
    for (const auto &entry : m_dataSets)
        if (entry.first.compare(wanted, Qt::CaseInsensitive) == 0) return entry.second;
    return nullptr;
}

// An open dataset reports its live fields, a closed query is only prepared and never executed, and
// a closed memory table is created briefly and closed again. An unknown name or another kind of
// closed dataset gives an empty list.
std::vector<db::FieldDef> TfmBaasPrinterData::DataSetFields(const QString &name)
{
    std::vector<db::FieldDef> defs;
    db::DataSet *ds = FindDataSet(name);
    if (!ds) return defs;
    auto fromFields = [&] {
        for (int i = 0; i < ds->FieldCount(); ++i)
            defs.push_back(ds->Fields(i)->def());
    };
    if (ds->Active()) {
        fromFields();
    } else if (auto *q = dynamic_cast<db::Query *>(ds)) {
        // Preparing needs a running transaction; the ones started here keep running after the
        // call.
        StartTransactions();
        db::SqlStatement st(q->transaction());
        st.setSQL(q->sqlText());
        st.Prepare();
        for (int i = 0; i < st.FieldCount(); ++i)
            defs.push_back(st.fieldDef(i));
    } else if (auto *m = dynamic_cast<db::MemTable *>(ds)) {
        m->CreateDataSet();
        fromFields();
        m->Close();
    }
    return defs;
}

void TfmBaasPrinterData::OMA_FIRMABeforeOpen(db::DataSet &)
{
    // Set at each open, so a changed company code takes effect at the next one.
    OMA_FIRMA->ParamByName(QStringLiteral("FIR_KOOD")).setAsString(m_main->CompanyCode.trimmed());
}

void TfmBaasPrinterData::AKTIIVNE_KASUTAJABeforeOpen(db::DataSet &)
{
    AKTIIVNE_KASUTAJA->ParamByName(QStringLiteral("KAS_KOOD")).setAsString(m_main->UserCode.trimmed());
}

void TfmBaasPrinterData::StartTransactions()
{
    // The resolver looks names up when it is called, so datasets added later are found too. The
    // checks below let this be called repeatedly without disturbing running transactions.
    ReportPrinterDialog1->DataSetResolver = [this](const QString &name) { return FindDataSet(name); };
    if (!trKesk.InTransaction()) trKesk.StartTransaction();
    if (!trFirma.InTransaction()) trFirma.StartTransaction();
}

void TfmBaasPrinterData::RollbackTransactions()
{
    if (trKesk.InTransaction()) trKesk.Rollback();
    if (trFirma.InTransaction()) trFirma.Rollback();
}

bool TfmBaasPrinterData::OpenData(qint64)
{
    try {
        OMA_FIRMA->Open();
        AKTIIVNE_KASUTAJA->Open();
        DOKUMENDI_KOOSTAJA->Open();
    } catch (...) {
        // Closes whatever had opened before the failure. The qualified call keeps a descendant's
        // CloseData from running here.
        TfmBaasPrinterData::CloseData();
        throw;
    }
    return true;
}

void TfmBaasPrinterData::AddPersonCodeQuery(
    db::Query *query, const QString &withCode, const QString &withoutCode)
{
    // The query's Name must be set and match the name forms use, since givePersonCodes looks up
    // the form's fields by it.
    m_personCodeQueries.push_back({ query, withCode, withoutCode });
    query->setSQL(withoutCode);
}

// A user's personal code is in the print data only while the form being
// printed shows it: every other form, and whatever a form's designer or
// an export reads of the datasets, gets the column empty.
void TfmBaasPrinterData::givePersonCodes(const report::FormDefinition *form)
{
    for (const PersonCodeQuery &p : m_personCodeQueries) {
        // Without a form the column stays empty.
        const bool prints = form && form->FieldNames(p.query->Name).contains(QStringLiteral("ISIKUKOOD"));
        const QString &sql = prints ? p.withCode : p.withoutCode;
        // Unchanged text leaves an open query, and the row it stands on, alone.
        if (p.query->sqlText() == sql) continue;
        // Noted before the text changes: a query that was open is read again, while a closed one
        // takes the new text at its next Open.
        const bool open = p.query->Active();
        p.query->setSQL(sql);
        if (open) p.query->Open();
    }
}

void TfmBaasPrinterData::ReportLoaded(TReportPrinterDialog &sender, report::Report *loaded)
{
    // Comes before the null check, so the queries are switched even when no report is given.
    givePersonCodes(sender.Form());
    if (!loaded) return;
    loaded->PreviewSettings.Maximized = true;
    loaded->PreviewSettings.Zoom = 100;
    loaded->PreviewSettings.DefaultSaveType = QStringLiteral("pdf");
}

void TfmBaasPrinterData::CloseData()
{
    // Also runs after a failed OpenData, when some of these queries may never have opened.
    OMA_FIRMA->Close();
    AKTIIVNE_KASUTAJA->Close();
    DOKUMENDI_KOOSTAJA->Close();
}

void TfmBaasPrinterData::CloseAll()
{
    CloseData();
}

void TfmBaasPrinterData::PrintForm(const QByteArray &stored)
{
    // If the load throws, Print is not reached; once it returns, ReportLoaded has already adjusted
    // the queries.
    ReportPrinterDialog1->LoadFromBytes(stored);
    ReportPrinterDialog1->Print();
}

void TfmBaasPrinterData::PreviewForm(const QByteArray &stored)
{
    ReportPrinterDialog1->LoadFromBytes(stored);
    ReportPrinterDialog1->Preview();
}

bool TfmBaasPrinterData::ExportFormToPdf(const QByteArray &stored, const QString &fileName)
{
    ReportPrinterDialog1->LoadFromBytes(stored);
    return ReportPrinterDialog1->ExportToPdf(fileName);
}

QByteArray TfmBaasPrinterData::ReadPrintForm(int formId, bool own, int documentClass)
{
    StartTransactions();
    db::SqlStatement st(own ? &trFirma : &trKesk);
    // Class 0 is a real filter; only a negative one drops the condition. ReadPrintForm(12, true,
    // 3) finds form 12 in the company database only if its DOK_KLASS is 3.
    st.setSQL(QStringLiteral("SELECT VORM_SISU FROM TRYKIVORMID WHERE VORM_ID = :VORM_ID")
        + (documentClass >= 0 ? QStringLiteral(" AND DOK_KLASS = :DOK_KLASS") : QString()));
    st.ParamByName(QStringLiteral("VORM_ID")).setAsInteger(formId);
    // Bound under the same condition that put the parameter into the text above; the two must stay
    // in step.
    if (documentClass >= 0) st.ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(documentClass);
    st.ExecQuery();
    // A missing row gives an empty array, not an exception, so the caller has to test for it
    // before loading.
    return st.Eof() ? QByteArray() : st.AsBytes(0);
}
