/*
 * Exports one month of a company's books as semicolon-separated files, into a numbered local
 * folder, onto an FTP server, or both. AskPeriod sets the month, LoadParams the target, and
 * GenerateFiles then derives the dates and name part which the exporters and SQL builders read, so
 * they depend on it having run. Files are first written under a temporary name and listed in
 * m_written; completeMonth gives them their final names and adds summary lines, while discardMonth
 * clears up after a failure. The last part reads and saves the export settings and the account
 * mapping used by the chart-of-accounts file.
 */
#include "common/declarations/groupexport.h"
#include "platform/rtl/fileerrors.h"

#include "common/declarations/groupledger.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/exchange/textexport.h"
#include "common/finders/filtertext.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <optional>

#include <curl/curl.h>

// --- FTP ---------------------------------------------------------------------

namespace
{

// Cursor over the bytes of one upload, handed to readUpload through CURLOPT_READDATA. It only
// points at the data, so both must live until perform returns; Upload keeps the cursor on its own
// stack for that reason.
struct UploadSource {
    const QByteArray *data;
    qsizetype offset = 0;
};

// libcurl calls this repeatedly until it returns 0, which marks the end of the upload. With 10
// bytes left and room for 4, successive calls return 4, 4, 2 and then 0.
size_t readUpload(char *buffer, size_t size, size_t count, void *target)
{
    auto *source = static_cast<UploadSource *>(target);
    const qsizetype left = source->data->size() - source->offset;
    const qsizetype n = std::min<qsizetype>(left, qsizetype(size * count));
    memcpy(buffer, source->data->constData() + source->offset, size_t(n));
    source->offset += n;
    return size_t(n);
}

// Claims to have consumed everything. A smaller return value would make libcurl abort the transfer
// with a write error, and without a callback the server's output would go to stdout.
size_t discard(char *, size_t size, size_t count, void *)
{
    return size * count;
}

// Owns a libcurl string list for the length of one command. The list must outlive perform, because
// CURLOPT_QUOTE stores only the pointer; libcurl copies the text of each line, so the temporary
// made by toUtf8 may go at once.
struct SList {
    curl_slist *list = nullptr;
    ~SList() { curl_slist_free_all(list); }
    void add(const QString &line) { list = curl_slist_append(list, line.toUtf8().constData()); }
};

} // namespace

// Makes the libcurl handle only; the server is first contacted by the first Upload or Rename. A
// wrong host or password therefore shows up there and not here.
TRmsFtpClient::TRmsFtpClient(const QString &host, const QString &user, const QString &password)
    : m_host(host.trimmed())
    , m_user(user)
    , m_password(password)
{
    // A function-local static, so libcurl's global set-up runs once per process however many
    // clients are made. If it failed, no handle is created and every constructor call throws.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (ready) m_curl = curl_easy_init();
    if (!m_curl) throw EAppError(QStringLiteral("FTP ühenduse avamine ebaõnnestus"));
}

TRmsFtpClient::~TRmsFtpClient()
{
    // The password leaves memory with the client.
    m_password.fill(QLatin1Char(' '));
    curl_easy_cleanup(static_cast<CURL *>(m_curl));
}

// Must start each operation: the reset drops the upload flags, callbacks and command list of the
// previous one, whose pointers refer to objects that are already gone. An empty path addresses the
// login directory, which is what the pure command operations use.
void TRmsFtpClient::prepare(const QString &path)
{
    CURL *curl = static_cast<CURL *>(m_curl);
    // A reset keeps the open connection, so one client logs in once.
    curl_easy_reset(curl);
    QString host = m_host;
    if (host.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) host = host.mid(6);
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    // Percent-encoding covers slashes too, so the name stays a single path element, and a space,
    // for instance, travels as %20.
    const QByteArray url = "ftp://" + host.toUtf8() + '/' + QUrl::toPercentEncoding(path);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    // 15 seconds to connect and 5 minutes for the operation as a whole. NOSIGNAL keeps libcurl
    // from using signals for its timeouts, which would be unsafe in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 300000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
}

// Runs what prepare and the caller have set up and turns a libcurl failure into an EAppError whose
// text names the host and the action given in what.
void TRmsFtpClient::perform(const QString &what)
{
    CURL *curl = static_cast<CURL *>(m_curl);
    char detail[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    const CURLcode code = curl_easy_perform(curl);
    // The buffer is on this stack frame, so the handle must forget it before the function returns
    // or throws.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, static_cast<char *>(nullptr));
    if (code != CURLE_OK) {
        // libcurl fills the buffer only when it has something specific to say, such as the
        // server's reply; otherwise the general text for the code is used.
        const QString text = QString::fromUtf8(*detail ? detail : curl_easy_strerror(code));
        throw EAppError(QStringLiteral("FTP server %1: %2 ebaõnnestus: %3").arg(m_host, what, text));
    }
    // Whether the session runs over TLS is known only after the exchange, so it is read back here.
    // An operation that fails leaves the earlier value of m_encrypted in place.
    curl_tlssessioninfo *tls = nullptr;
    m_encrypted = curl_easy_getinfo(curl, CURLINFO_TLS_SSL_PTR, &tls) == CURLE_OK && tls
        && tls->backend != CURLSSLBACKEND_NONE && tls->internals;
}

// Sends the bytes from memory under the given name in the login directory. With append the server
// adds them to an existing file, as the summary files need; otherwise the file is replaced.
void TRmsFtpClient::Upload(const QString &name, const QByteArray &data, bool append)
{
    prepare(name);
    CURL *curl = static_cast<CURL *>(m_curl);
    UploadSource source { &data };
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_APPEND, append ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.size()));
    perform(QStringLiteral("faili %1 saatmine").arg(name));
}

void TRmsFtpClient::Rename(const QString &from, const QString &to)
{
    // Renaming moves no file data: RNFR and RNTO go out as raw commands, in that order, and NOBODY
    // stops libcurl from fetching a directory listing afterwards. A refused command makes perform
    // throw.
    prepare(QString());
    CURL *curl = static_cast<CURL *>(m_curl);
    SList commands;
    commands.add(QStringLiteral("RNFR ") + from);
    commands.add(QStringLiteral("RNTO ") + to);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_QUOTE, commands.list);
    perform(QStringLiteral("faili %1 ümbernimetamine").arg(from));
}

// Best-effort delete for discardMonth, which runs while another exception is being handled. An
// error from here would take the place of the one the user has to see.
void TRmsFtpClient::RemoveQuietly(const QString &name)
{
    try {
        prepare(QString());
        CURL *curl = static_cast<CURL *>(m_curl);
        SList commands;
        commands.add(QStringLiteral("DELE ") + name);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_QUOTE, commands.list);
        perform(QStringLiteral("faili %1 kustutamine").arg(name));
    } catch (const std::exception &) {
        // The file may never have arrived; what matters is the error that
        // stopped the run.
    }
}

// --- the module --------------------------------------------------------------

std::function<bool(int &year, int &month)> TdmRMSAruSaksa::AskPeriodHook;
// Supplies the settings dialog; while it is empty, RunRMSAruSaksaSetup does nothing.
std::function<void(TdmRMSAruSaksa &module)> RmsAruSaksaSetupHook;

// Two databases take part, each with its own transaction: the company's own, which holds the
// settings and nearly all exported data, and the shared main data, from which only the country
// codes come.
TdmRMSAruSaksa::TdmRMSAruSaksa(TdmTolvarMainData &mainData)
    : trFirTrans(&mainData.dbFirma)
    , trYldTrans(&mainData.dbMainData)
    , quParams(&mainData.dbFirma, &trFirTrans)
    , quKontoMap(&mainData.dbFirma, &trFirTrans)
    , quFirExp(&mainData.dbFirma, &trFirTrans)
    , quYldExp(&mainData.dbMainData, &trYldTrans)
    , m_dm(mainData)
{
    // Read committed with rec_version reads the last committed version of a row that someone else
    // is changing, and nowait reports a lock conflict at once instead of hanging the export.
    const QStringList params
        = { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait") };
    trFirTrans.Params = params;
    trYldTrans.Params = params;
    quParams.setSQL(QStringLiteral("select * from RMS_SA_PARAMS"));
}

TdmRMSAruSaksa::~TdmRMSAruSaksa()
{
    m_ftpPassword.fill(QLatin1Char(' '));
}

// A missing hook counts as a cancel. Year and Month change only when the question is accepted, and
// Month runs from 1 to 12, as QDate expects.
bool TdmRMSAruSaksa::AskPeriod()
{
    int year = 0, month = 0;
    if (!AskPeriodHook || !AskPeriodHook(year, month)) return false;
    Year = year;
    Month = month;
    return true;
}

// Reads the settings and settles the target folders. A missing setting throws, while false means
// only that the user cancelled the folder choice. Year and Month must be set already, because the
// run folder is named after them.
bool TdmRMSAruSaksa::LoadParams()
{
    // Everything is cleared first, so nothing survives from an earlier call, and an empty table
    // ends in the client ID error below.
    ClientId = DefaultObjkl = ReKontod = PaKontod = HrKontod = ProOmaArtGrupid = FtpHost = FtpUser
        = QString();
    TargetType = ttLocal;
    BaseDir = RunDir = LogDir = QString();
    // Left running on purpose of the later steps: ExportDataSet starts a transaction only if none
    // is active, and the ledger writers are given this same one.
    if (!trFirTrans.InTransaction()) trFirTrans.StartTransaction();
    quParams.Open();
    if (!quParams.Eof()) {
        ClientId = db::col::trimmed(quParams, "CLIENT_ID");
        DefaultObjkl = db::col::trimmed(quParams, "DEFAULT_OBJKL_KOOD");
        ReKontod = db::col::trimmed(quParams, "RE_KONTOD");
        PaKontod = db::col::trimmed(quParams, "PA_KONTOD");
        HrKontod = db::col::trimmed(quParams, "HR_KONTOD");
        ProOmaArtGrupid = db::col::trimmed(quParams, "PRO_OMA_ART_GRUPID");
        TargetType = quParams.FieldByName(QStringLiteral("TARGET_TYPE"))->AsInteger();
        // Two tests on TargetType recur throughout: above ttLocal means the server takes part, and
        // unequal to ttFtp means the local folder does. A value that passes both writes to both
        // places.
        if (TargetType > ttLocal) {
            FtpHost = db::col::trimmed(quParams, "FTP_HOST");
            FtpUser = db::col::trimmed(quParams, "FTP_USERNAME");
        }
    }
    quParams.Close();
    if (ClientId.isEmpty()) throw EAppError(QStringLiteral("Parameeter 'Kliendi ID' määramata"));
    if (TargetType > ttLocal && (FtpHost.isEmpty() || FtpUser.isEmpty()))
        throw EAppError(QStringLiteral("FTP parameetrid määramata"));
    // Left empty, the product hierarchy would have no own-production groups
    // to leave out, and the group's side cannot tell that from an oversight.
    if (ProOmaArtGrupid.isEmpty())
        throw EAppError(QStringLiteral("Parameeter 'RMS omatoodangu artikligrupid' määramata"));
    // Checked now, so that a filter the translator refuses stops the run
    // before a file is written.
    FilterTextToSQL(ProOmaArtGrupid, QStringLiteral("ART_G_ID"), false, fvkInteger);
    // With the server as the only target no folder is needed, so BaseDir, RunDir and LogDir stay
    // empty.
    if (TargetType == ttFtp) return true;

    const QString docDir = m_dm.GetCompanyDocDir(false);
    if (!docDir.isEmpty()) {
        BaseDir = BuildFilePath(docDir, QStringLiteral("ARU_SAKSA"));
    } else {
        QString chosen;
        if (!ui::GetFolder(QStringLiteral("Lokaalse sihtkataloogi valik"), chosen) || chosen.isEmpty())
            return false;
        BaseDir = chosen;
    }
    LogDir = BuildFilePath(BaseDir, QStringLiteral("EXPORT_LOG"));
    // Each run gets a folder of its own, with the first free number. For March 2024 that is
    // 2024_03_1, or 2024_03_2 if the first exists. The folder is only named here; GenerateFiles
    // creates it after the user agrees.
    for (int n = 1;; ++n) {
        RunDir = BuildFilePath(BaseDir, QString::asprintf("%d_%.2d_%d", Year, Month, n));
        if (!QFileInfo::exists(RunDir)) break;
    }
    return true;
}

// SQL text for the sum of an amount in euros. It passes on the last day of the month, so PerLopp
// must be set before this is called.
QString TdmRMSAruSaksa::EurSumSql(const QString &amount, const QString &currencyColumn) const
{
    return BuildPresentationSumSql(
        DateToSQLStr(rtl::toDateTime(PerLopp)), currencyColumn, QStringLiteral("'EUR'"), amount, true);
}

// For prefix SA, base name SalesFacts.txt, client X and March 2024 the result is
// SA_2024_03_X_SalesFacts.txt. The run number is not part of it, so repeated runs of a month
// produce equal names.
QString TdmRMSAruSaksa::FileName(const QString &prefix, const QString &baseName) const
{
    return prefix + NameMiddle + baseName;
}

// Asks for the password at most once per module object, as it is kept for a later client.
// Cancelling throws db::Abort before GenerateFiles enters its try block, when no file has been
// started.
void TdmRMSAruSaksa::prepareFtp()
{
    if (m_ftp) return;
    if (m_ftpPassword.isEmpty()) {
        QString password;
        if (!ui::PasswordQuery(QStringLiteral("FTP Login"), FtpUser + QLatin1Char('@') + FtpHost, password))
            throw db::Abort();
        m_ftpPassword = password;
    }
    m_ftp = std::make_unique<TRmsFtpClient>(FtpHost, FtpUser, m_ftpPassword);
}

// Runs the whole export in a fixed order: settings, confirmation, dates and names, folders, login
// data, files, final names. Anything thrown while files are written or completed goes through
// discardMonth and on to the caller.
void TdmRMSAruSaksa::GenerateFiles()
{
    TMyHourGlass wait;
    if (!LoadParams()) return;

    QString question = QStringLiteral("Aruandefailid salvestada:");
    if (TargetType > ttLocal) question += QStringLiteral("\r\n* FTP aadress '") + FtpHost + QLatin1Char('\'');
    if (TargetType != ttFtp)
        question += QStringLiteral("\r\n* Lokaalkataloog '") + RunDir + QLatin1Char('\'');
    // The question shows the server and the run folder, which is why LoadParams comes first.
    // Folders are created and the password is asked for only after OK.
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbOKCancel) != ui::mrOk) return;

    // Names and dates are set before any exporter runs. For February 2024 the middle part is
    // "_2024_02_", the client ID and "_", and the period runs from the 1st to the 29th: one month
    // on from the first day, less one day.
    NameMiddle = QString::asprintf("_%d_%.2d_", Year, Month) + ClientId + QLatin1Char('_');
    PerAlgus = QDate(Year, Month, 1);
    PerLopp = PerAlgus.addMonths(1).addDays(-1);
    m_written.clear();

    if (TargetType != ttFtp) {
        for (const QString &dir : { RunDir, LogDir })
            if (!QDir().mkpath(dir))
                throw EAppError(QStringLiteral("Kausta %1 loomine ebaõnnestus").arg(dir));
    }
    if (TargetType > ttLocal) prepareFtp();
    try {
        writeFiles();
        // Taken once, after all files are written, so every summary line of the run carries the
        // same moment.
        m_moment = QDateTime::currentDateTime().addSecs(-1);
        completeMonth();
    } catch (...) {
        // The server's temporary files are deleted over the open connection, so this has to come
        // before the client is dropped.
        discardMonth();
        m_ftp.reset();
        throw;
    }
    m_ftp.reset();
}

// Writes every file under its temporary name. The order here is also the order of m_written, and
// so that of the renames and summary lines.
void TdmRMSAruSaksa::writeFiles()
{
    ExportKontenrahmenAttribute();
    ExportKontenrahmenHierarchie();
    ExportProdukteAttribute();
    ExportProdukteHierarchie();
    ExportKundenAttribute();
    ExportEmployeeAttribute();
    ExportMappingIC();
    ExportMappingSC();
    ExportSalesFacts();

    // These writers do their own queries and know nothing of this module, so the period, the
    // default cost centre and the account filters are copied over first.
    TGroupLedgerFacts facts(&m_dm.dbFirma, &trFirTrans);
    facts.PerAlgus = PerAlgus;
    facts.PerLopp = PerLopp;
    facts.DefaultObjKl = DefaultObjkl;
    facts.ReKontod = ReKontod;
    facts.PaKontod = PaKontod;
    facts.HrKontod = HrKontod;
    const struct {
        int (TGroupLedgerFacts::*writer)(const QString &);
        const char *prefix;
        const char *baseName;
    } ledgerFiles[] = {
        { &TGroupLedgerFacts::ExportAccountingFacts, "BA", "AccountingFacts.txt" },
        { &TGroupLedgerFacts::ExportReceivablesFacts, "RE", "ReceivablesFacts.txt" },
        { &TGroupLedgerFacts::ExportPayablesFacts, "PA", "PayablesFacts.txt" },
        { &TGroupLedgerFacts::ExportHumanResourcesFacts, "HR", "Human_ResoucesFacts.txt" },
        { &TGroupLedgerFacts::ExportProvisionsFacts, "PR", "ProvisionsFacts.txt" },
    };
    for (const auto &f : ledgerFiles)
        exportLedgerFile(facts, f.writer, FileName(QLatin1String(f.prefix), QLatin1String(f.baseName)));
}

// Handles the writers that insist on a path, where ExportDataSet works from memory. The file is
// written under its temporary name and, if the server takes part, read back and sent.
void TdmRMSAruSaksa::exportLedgerFile(
    TGroupLedgerFacts &facts, int (TGroupLedgerFacts::*writer)(const QString &), const QString &fileName)
{
    // With no local target the file only passes through a scratch folder on
    // its way to the server.
    std::optional<QTemporaryDir> scratch;
    // The scratch folder deletes itself with its contents when the function ends, by return or
    // exception; by then the upload has finished, since Upload returns only when the transfer is
    // done.
    QString dir = RunDir;
    if (TargetType == ttFtp) {
        scratch.emplace();
        if (!scratch->isValid())
            throw EAppError(
                QStringLiteral("Ajutise kausta loomine ebaõnnestus: %1").arg(scratch->errorString()));
        dir = scratch->path();
    }
    const QString temp = fileName + TempSuffix();
    const QString path = BuildFilePath(dir, temp);
    // Recorded before the writer starts, so that a failure half way still
    // removes what it left.
    m_written.push_back({ fileName, 0 });
    const int rows = (facts.*writer)(path);
    // A writer that lacks its accounts told the user and wrote nothing: the
    // file gets no summary line either.
    if (!QFileInfo::exists(path)) {
        m_written.pop_back();
        return;
    }
    m_written.back().rows = rows;
    if (TargetType > ttLocal) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw EAppError(QStringLiteral("Faili %1 lugemine ebaõnnestus: %2")
                                .arg(file.fileName(), rtl::FileErrorText(file)));
        m_ftp->Upload(temp, file.readAll());
    }
}

// Writes the result of a query as one file for each target and returns the number of its records.
// That number counts records of the query, not lines of the file, and goes into the summary line.
int TdmRMSAruSaksa::ExportDataSet(db::Query &query, const QString &fileName)
{
    THDataTxtExport writer;
    writer.FieldSepar = QLatin1Char(';');
    writer.DecimalSepar = QLatin1Char(',');
    writer.DateSepar = QLatin1Char('.');
    writer.TimeSepar = QLatin1Char(':');
    writer.TxtEncoding = hteeUTF8;
    writer.ExportMethod = hteOverWrite;
    // The values are not quoted, so a semicolon inside one would shift the columns after it; "A;B"
    // is written as "A B".
    writer.OnWriteColText = [](THDataTxtExport &, const QString &, db::Field *, const QString &,
                                QString &text) { text.replace(QLatin1Char(';'), QLatin1Char(' ')); };
    // The text is built in memory, so that the local file and the upload get identical bytes from
    // a single pass over the query.
    writer.SetToMemoryStream(true);

    if (!trFirTrans.InTransaction()) trFirTrans.StartTransaction();
    // The main-data transaction is started only for a query that runs in it.
    if (query.transaction() == &trYldTrans && !trYldTrans.InTransaction()) trYldTrans.StartTransaction();
    // A query the caller had open stays open; only one opened here is closed again, also on
    // failure.
    const bool opened = !query.Active();
    if (opened) query.Open();
    // The fields belong to the opened query, so their format can be set only now and has to be set
    // before the writer runs.
    for (int i = 0; i < query.FieldCount(); ++i) {
        db::Field *field = query.Fields(i);
        if (field->DataType() == db::FieldType::Float) field->DisplayFormat = QStringLiteral("#0.00");
    }
    writer.SetDataSet(&query);
    QByteArray data;
    int rows = 0;
    try {
        writer.StartSession();
        writer.Execute(true, false);
        data = *writer.GetMemoryStream();
        writer.EndSession(true);
        query.Last();
        rows = query.RecordCount();
    } catch (...) {
        if (opened) query.Close();
        throw;
    }
    if (opened) query.Close();

    const QString temp = fileName + TempSuffix();
    // Listed before the first byte goes out, so that discardMonth also finds a file that was cut
    // short by a full disk or a lost connection.
    m_written.push_back({ fileName, rows });
    if (TargetType != ttFtp) {
        QFile file(BuildFilePath(RunDir, temp));
        // A short write counts as a failure as well, not just a file that cannot be opened.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
            throw EAppError(QStringLiteral("Faili %1 kirjutamine ebaõnnestus: %2")
                                .arg(file.fileName(), rtl::FileErrorText(file)));
    }
    if (TargetType > ttLocal) m_ftp->Upload(temp, data);
    return rows;
}

// Four fields: the file name with SUM_ in front, the moment, its date alone and the record count,
// as in SUM_SA_2024_03_X_SalesFacts.txt;moment;date;123.
QString TdmRMSAruSaksa::summaryLine(const TWrittenFile &file) const
{
    return QStringLiteral("SUM_") + file.name + QLatin1Char(';')
        + m_moment.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) + QLatin1Char(';')
        + m_moment.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(';') + QString::number(file.rows);
}

// LogDir is shared by all runs and the name has no run number, so a second run of the same month
// adds a second line to the same file instead of replacing the first.
void TdmRMSAruSaksa::appendLocalSummary(const QString &fileName, const QByteArray &line) const
{
    QFile file(BuildFilePath(LogDir, QStringLiteral("SUM_") + fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size())
        throw EAppError(QStringLiteral("Faili %1 kirjutamine ebaõnnestus: %2")
                            .arg(file.fileName(), rtl::FileErrorText(file)));
}

// Two passes: every file gets its final name before the first summary line is written, so a rename
// that fails leaves this run without any summary line.
void TdmRMSAruSaksa::completeMonth()
{
    for (const TWrittenFile &f : m_written) {
        if (TargetType != ttFtp) {
            const QString final = BuildFilePath(RunDir, f.name);
            // QFile::rename refuses to overwrite an existing file; the run folder is new for each
            // run, so the final names are free there.
            if (!QFile::rename(final + TempSuffix(), final))
                throw EAppError(QStringLiteral("Faili %1 ümbernimetamine ebaõnnestus").arg(final));
        }
        if (TargetType > ttLocal) m_ftp->Rename(f.name + TempSuffix(), f.name);
    }
    // The summary lines go last: each one tells the group's side that its
    // file of the month is there in full.
    QStringEncoder toAnsi("windows-1257");
    for (const TWrittenFile &f : m_written) {
        // Summary lines are encoded in windows-1257 and end in CR LF, unlike the UTF-8 of the
        // files from ExportDataSet. The outer QByteArray makes the encoder's lazy result into real
        // bytes before the line end is added.
        const QByteArray line = QByteArray(toAnsi(summaryLine(f))) + "\r\n";
        if (TargetType != ttFtp) appendLocalSummary(f.name, line);
        if (TargetType > ttLocal) m_ftp->Upload(QStringLiteral("SUM_") + f.name, line, true);
    }
}

// Runs inside the catch block of GenerateFiles and so must not throw. It looks for the temporary
// names only; a file that never came into being is simply not found.
void TdmRMSAruSaksa::discardMonth() noexcept
{
    for (const TWrittenFile &f : m_written) {
        if (TargetType != ttFtp) QFile::remove(BuildFilePath(RunDir, f.name + TempSuffix()));
        if (TargetType > ttLocal && m_ftp) m_ftp->RemoveQuietly(f.name + TempSuffix());
    }
    // A run folder that holds nothing would only take the month's next
    // number.
    if (TargetType != ttFtp && !RunDir.isEmpty()) QDir().rmdir(RunDir);
}

// --- conditions --------------------------------------------------------------

void TdmRMSAruSaksa::AddSoldArticlesCondition(const QString &field, QStringList &lines, QString &joiner) const
{
    // Limits a query to articles on the month's sales documents. The document conditions are the
    // same as in ExportSalesFacts and have to change together with them, or the facts could name
    // products that ProdukteAttribute lacks.
    lines << joiner + field + QStringLiteral(" IN (") << QStringLiteral("select DISTINCT L_DOK_READ.ART_ID")
          << QStringLiteral(
                 "from L_DOK_HEAD join L_DOK_READ on L_DOK_READ.L_DOK_HEAD_ID = L_DOK_HEAD.L_DOK_HEAD_ID")
          << QStringLiteral("where L_DOK_HEAD.STATE=0 and L_DOK_HEAD.MUUDAB_LADU=1")
          << QStringLiteral("and L_DOK_HEAD.TAHAB_LAEKUMIST=1")
          << QStringLiteral("and L_DOK_HEAD.DOK_KUUP between %1 and %2")
                 .arg(DateToSQLStr(rtl::toDateTime(PerAlgus)), DateToSQLStr(rtl::toDateTime(PerLopp)))
          << QStringLiteral(")");
    // The joiner goes in as "where " or "and ", depending on whether the query has a condition
    // yet, and comes back as "AND " so that another condition can follow.
    joiner = QStringLiteral("AND ");
}

void TdmRMSAruSaksa::AddActivePartnersCondition(
    const QString &field, QStringList &lines, QString &joiner) const
{
    // A partner counts as active in two ways: through a sales document of the month, or through a
    // ledger entry of the month on an account of group 1, where PART_AK_VAST translates the
    // sub-account number into a partner.
    const QString period
        = QStringLiteral(" between %1 and %2")
              .arg(DateToSQLStr(rtl::toDateTime(PerAlgus)), DateToSQLStr(rtl::toDateTime(PerLopp)));
    // The outer bracket holds the two halves of the OR together. Without it the caller's own
    // condition, such as TYYP_KOOD=1, would bind to the first half only.
    lines << joiner + QLatin1Char('(') + field + QStringLiteral(" IN (")
          << QStringLiteral("select DISTINCT L_DOK_HEAD.PART_ID from L_DOK_HEAD")
          << QStringLiteral(
                 "where L_DOK_HEAD.STATE=0 and L_DOK_HEAD.MUUDAB_LADU=1 and L_DOK_HEAD.TAHAB_LAEKUMIST=1")
          << QStringLiteral("and L_DOK_HEAD.DOK_KUUP") + period + QLatin1Char(')')
          << QStringLiteral("or ") + field + QStringLiteral(" IN (")
          << QStringLiteral("select DISTINCT PART_AK_VAST.PART_ID from KANDE_READ")
          << QStringLiteral(
                 "join KONTOPLAAN on KONTOPLAAN.KONTO_NR = KANDE_READ.KONTO_NR and KONTOPLAAN.AKG_ID=1")
          << QStringLiteral("join PART_AK_VAST on PART_AK_VAST.AKG_ID = KONTOPLAAN.AKG_ID")
          << QStringLiteral("and PART_AK_VAST.ALLKONTO_NR = KANDE_READ.ALLKONTO_NR")
          << QStringLiteral("where KANDE_READ.STATE=0 and KANDE_READ.KANDE_KUUP") + period
          << QStringLiteral("and KANDE_READ.ALLKONTO_NR>0)") << QStringLiteral(")");
    joiner = QStringLiteral("AND ");
}

// --- the files -----------------------------------------------------------------

namespace
{

// One query object serves many files, so it is closed before its text changes. That also makes
// ExportDataSet open and close it itself. Parameters are bound after setSQL because they come from
// the new text.
int exportWith(TdmRMSAruSaksa &m, db::Query &query, const QString &sql, const QString &prefix,
    const QString &baseName, const std::function<void(db::Query &)> &bind = {})
{
    query.Close();
    query.setSQL(sql);
    if (bind) bind(query);
    return m.ExportDataSet(query, m.FileName(prefix, baseName));
}

} // namespace

// Lists only accounts that have a row in the mapping table. An account with no end date counts as
// valid, since comparing null is not true and iif then yields 'y'; one that ended before the first
// day of the month yields 'n'. The end date is written as month and year, so March 2024 becomes
// 032024, and it stays empty without an end date.
int TdmRMSAruSaksa::ExportKontenrahmenAttribute()
{
    return exportWith(*this, quFirExp,
        QStringLiteral(
            "select M.KONTO_NR as \"Account\", K.KONTO_NIMI as \"Name\", K.KONTO_NIMI2 as \"Translation\",\n"
            "  case when K.KT_KOOD = 'AKT' then 0 when K.KT_KOOD = 'PAS' then 1\n"
            "    when K.KT_KOOD in ('TUL', 'MUTUL') then 2 when K.KT_KOOD in ('KUL', 'MUKUL') then 3\n"
            "    else -1 end as \"AccountTyp\",\n"
            "  iif(M.SWITCHOVER = 1, 'T', 'F') as \"Switchover\",\n"
            "  M.ANALYSIS_CODE_CA as \"AnalysisCodeCA\", M.ANALYSIS_CODE_CT as \"AnalysisCodeCT\",\n"
            "  iif(K.KASUTUSEL_KUNI < cast(:PER_ALGUS as date), 'n', 'y') as \"Validity\",\n"
            "  lpad(extract(month from K.KASUTUSEL_KUNI), 2, '0') || extract(year from K.KASUTUSEL_KUNI)\n"
            "    as \"Date\"\n"
            "from RMS_SA_KONTO_MAP M join KONTOPLAAN K on K.KONTO_NR = M.KONTO_NR\n"
            "order by M.KONTO_NR"),
        QStringLiteral("KON"), QStringLiteral("KontenrahmenAttribute.txt"),
        [this](db::Query &q) { q.ParamByName(QStringLiteral("PER_ALGUS")).setValue(PerAlgus); });
}

// Takes the whole chart of accounts, mapped or not, unlike ExportKontenrahmenAttribute.
int TdmRMSAruSaksa::ExportKontenrahmenHierarchie()
{
    return exportWith(*this, quFirExp,
        QStringLiteral(
            "select KL_KOOD as \"Parent\", KONTO_NR as \"Child\", KONTO_NIMI as \"ChildDescription\",\n"
            "  KONTO_NIMI2 as \"ChildDescriptionE\"\n"
            "from KONTOPLAAN order by KL_KOOD, KONTO_NR"),
        QStringLiteral("KON"), QStringLiteral("KontenrahmenHierarchie.txt"));
}

// Articles without a second name repeat the first as the translation. The Date column is always
// empty but keeps its place in the layout.
int TdmRMSAruSaksa::ExportProdukteAttribute()
{
    QStringList lines { QStringLiteral(
        "select ART_ID as \"Product\", NIMI as \"Name\", coalesce(NIMI_2, NIMI) as \"Translation\",\n"
        "  iif(ON_AKTIIVNE = 1, 'y', 'n') as \"Validity\", cast(null as varchar(1)) as \"Date\"\n"
        "from ARTIKKEL") };
    QString joiner = QStringLiteral("where ");
    AddSoldArticlesCondition(QStringLiteral("ARTIKKEL.ART_ID"), lines, joiner);
    lines << QStringLiteral("order by ART_ID");
    return exportWith(*this, quFirExp, lines.join(QLatin1Char('\n')), QStringLiteral("PRO"),
        QStringLiteral("ProdukteAttribute.txt"));
}

// Starts from the same sold articles as ExportProdukteAttribute, less those without a group, which
// would have no parent, and those in the own-production groups.
int TdmRMSAruSaksa::ExportProdukteHierarchie()
{
    QStringList lines {
        QStringLiteral("select ART_G_ID as \"Parent\", ART_ID as \"Child\", NIMI as \"ChildDescription\",\n"
                       "  coalesce(NIMI_2, NIMI) as \"ChildDescriptionE\"\n"
                       "from ARTIKKEL where ART_G_ID is not null"),
        QStringLiteral("and not (")
            + FilterTextToSQL(ProOmaArtGrupid, QStringLiteral("ART_G_ID"), false, fvkInteger)
            + QLatin1Char(')')
    };
    QString joiner = QStringLiteral("and ");
    AddSoldArticlesCondition(QStringLiteral("ARTIKKEL.ART_ID"), lines, joiner);
    lines << QStringLiteral("order by ART_G_ID");
    return exportWith(*this, quFirExp, lines.join(QLatin1Char('\n')), QStringLiteral("PRO"),
        QStringLiteral("ProdukteHierarchie.txt"));
}

// Partners of type 1 that were active in the month. Region and Postcode have no source column and
// are written empty.
int TdmRMSAruSaksa::ExportKundenAttribute()
{
    QStringList lines { QStringLiteral(
        "select PART_ID as \"Customer\", FULL_NAME as \"Name\", FULL_NAME as \"Translation\",\n"
        "  RIIGI_KOOD as \"State\", cast(null as varchar(1)) as \"Region\",\n"
        "  cast(null as varchar(1)) as \"Postcode\", AADR as \"Address\", PART_G_KOOD as \"Branch\"\n"
        "from PARTNER where TYYP_KOOD=1") };
    QString joiner = QStringLiteral("and ");
    AddActivePartnersCondition(QStringLiteral("PARTNER.PART_ID"), lines, joiner);
    lines << QStringLiteral("order by PART_ID");
    return exportWith(*this, quFirExp, lines.join(QLatin1Char('\n')), QStringLiteral("KUN"),
        QStringLiteral("KundenAttribute.txt"));
}

// Someone who left during the month is still listed, because the end of employment is compared
// with the month's first day. A person without a cost centre gets the default one; the cast gives
// that parameter a type inside coalesce.
int TdmRMSAruSaksa::ExportEmployeeAttribute()
{
    return exportWith(*this, quFirExp,
        QStringLiteral(
            "select I_K_ID as \"Employee\", ISIK_KOGUNIMI as \"Name\", ISIK_KOGUNIMI as \"Translation\",\n"
            "  coalesce(OBJKL_KOOD, cast(:OBJKL as varchar(25))) as \"CostCenter\"\n"
            "from ISIKU_KAARDID\n"
            "where (TOOSUHTE_LOPP is null or TOOSUHTE_LOPP >= cast(:PER_ALGUS as date))\n"
            "  and STATE in (0, 4)\n"
            "order by I_K_ID"),
        QStringLiteral("EMP"), QStringLiteral("EmployeeAttribute.txt"), [this](db::Query &q) {
            q.ParamByName(QStringLiteral("OBJKL")).setValue(DefaultObjkl);
            q.ParamByName(QStringLiteral("PER_ALGUS")).setValue(PerAlgus);
        });
}

// Chooses partners exactly as ExportKundenAttribute does, so both files list the same ones. A
// partner with neither flag filled in counts as a customer and not as a supplier: 1, 0, 1, 0.
int TdmRMSAruSaksa::ExportMappingIC()
{
    QStringList lines { QStringLiteral(
        "select PART_ID as \"Client\", PART_ID as \"Element\", coalesce(KLIENT, 1) as \"Customer\",\n"
        "  coalesce(HANKIJA, 0) as \"Supplier\", coalesce(KLIENT, 1) as \"Debitor\",\n"
        "  coalesce(HANKIJA, 0) as \"Creditor\"\n"
        "from PARTNER where TYYP_KOOD=1") };
    QString joiner = QStringLiteral("and ");
    AddActivePartnersCondition(QStringLiteral("PARTNER.PART_ID"), lines, joiner);
    lines << QStringLiteral("order by PART_ID");
    return exportWith(*this, quFirExp, lines.join(QLatin1Char('\n')), QStringLiteral("MAP"),
        QStringLiteral("MappingIC.txt"));
}

// Each country code is mapped to itself. This is the one export that reads the main-data database,
// and so the one that makes ExportDataSet start trYldTrans.
int TdmRMSAruSaksa::ExportMappingSC()
{
    return exportWith(*this, quYldExp,
        QStringLiteral("select RIIGI_KOOD as \"StateCode\", RIIGI_KOOD as \"StateCodeLocal\"\n"
                       "from RIIGID order by RIIGI_KOOD"),
        QStringLiteral("MAP"), QStringLiteral("MappingSC.txt"));
}

int TdmRMSAruSaksa::ExportSalesFacts()
{
    // The document's currency: its rows carry none of their own.
    const QString currency = QStringLiteral("L_DOK_HEAD.PVAL_KOOD");
    // The cost centre is the first one found on the document row, the document head or the
    // employee behind the agent; the select adds the default as the last resort.
    const QString costCentre
        = QStringLiteral("coalesce(L_DOK_READ.OBJKL_KOOD, L_DOK_HEAD.OBJKL_KOOD, ISIKU_KAARDID.OBJKL_KOOD)");
    // One line per article, customer and cost centre. The joins to agent and employee are left
    // joins, with the employee's STATE tested in the join itself, because in the where clause it
    // would drop the sales that have no agent. TIME puts the month first, 03_2024, the reverse of
    // the file names.
    const QStringList lines {
        QStringLiteral("select ") + db::QuoteLiteral(QString::asprintf("%.2d_%d", Month, Year))
            + QStringLiteral(
                " as \"TIME\", L_DOK_READ.ART_ID as \"PRODUCT\", L_DOK_HEAD.PART_ID as \"CUSTOMER\","),
        QStringLiteral("  'EUR' as \"CURRENCY\", coalesce(") + costCentre
            + QStringLiteral(", cast(:OBJKL as varchar(25))) as \"COSTCENTER\","),
        QStringLiteral("  ") + EurSumSql(QStringLiteral("L_DOK_READ.KOKKU_SOOD"), currency)
            + QStringLiteral(" as \"LIST_PRICE\","),
        QStringLiteral(
            "  cast(null as varchar(1)) as \"DISCOUNT\", cast(null as varchar(1)) as \"CASH_DISCOUNT\","),
        QStringLiteral("  ") + EurSumSql(QStringLiteral("L_DOK_READ.SOETUS_VALJA * -1"), currency)
            + QStringLiteral(" as \"MATERIAL_EXPENSES\","),
        QStringLiteral("  cast(null as varchar(1)) as \"PRODUCTION_EXPENSES\", cast(null as varchar(1)) as "
                       "\"COMMISSION\","),
        QStringLiteral(
            "  cast(null as varchar(1)) as \"WAREHOUSING\", cast(null as varchar(1)) as \"FREIGHT\","),
        QStringLiteral("  cast(sum(L_DOK_READ.KOGUS) as double precision) as \"QUANTITY\""),
        QStringLiteral(
            "from L_DOK_HEAD join L_DOK_READ on L_DOK_READ.L_DOK_HEAD_ID = L_DOK_HEAD.L_DOK_HEAD_ID"),
        QStringLiteral("left join PARTN_AGENDID on PARTN_AGENDID.PART_ID = L_DOK_HEAD.AGENT_ID"),
        QStringLiteral("left join ISIKU_KAARDID on ISIKU_KAARDID.I_K_ID = PARTN_AGENDID.I_K_ID"
                       " and ISIKU_KAARDID.STATE in (0, 4)"),
        QStringLiteral(
            "where L_DOK_HEAD.STATE=0 and L_DOK_HEAD.MUUDAB_LADU=1 and L_DOK_HEAD.TAHAB_LAEKUMIST=1"),
        QStringLiteral("and L_DOK_HEAD.DOK_KUUP between %1 and %2")
            .arg(DateToSQLStr(rtl::toDateTime(PerAlgus)), DateToSQLStr(rtl::toDateTime(PerLopp))),
        QStringLiteral("group by L_DOK_READ.ART_ID, L_DOK_HEAD.PART_ID, ") + costCentre,
    };
    return exportWith(*this, quFirExp, lines.join(QLatin1Char('\n')), QStringLiteral("SA"),
        QStringLiteral("SalesFacts.txt"),
        [this](db::Query &q) { q.ParamByName(QStringLiteral("OBJKL")).setValue(DefaultObjkl); });
}

// --- commands --------------------------------------------------------------------

void RunRMSAruSaksaExport(TdmTolvarMainData &mainData)
{
    // The module lives for one command only, so the FTP password has to be entered again for the
    // next export.
    TdmRMSAruSaksa module(mainData);
    if (module.AskPeriod()) module.GenerateFiles();
}

void RunRMSAruSaksaSetup(TdmTolvarMainData &mainData)
{
    TdmRMSAruSaksa module(mainData);
    if (RmsAruSaksaSetupHook) RmsAruSaksaSetupHook(module);
}

// --- settings ----------------------------------------------------------------------

TRmsParams TdmRMSAruSaksa::ReadParams()
{
    // Reads for editing: nothing is checked, and the FTP fields are returned for every target
    // type. SaveParams writes all fields back, so values skipped here would be stored as null. An
    // empty table gives a default TRmsParams.
    TRmsParams p;
    db::TransactionScope scope(trFirTrans, db::TransactionScope::Join);
    quParams.Close();
    quParams.Open();
    if (!quParams.Eof()) {
        p.ClientId = db::col::trimmed(quParams, "CLIENT_ID");
        p.DefaultObjkl = db::col::trimmed(quParams, "DEFAULT_OBJKL_KOOD");
        p.ReKontod = db::col::trimmed(quParams, "RE_KONTOD");
        p.PaKontod = db::col::trimmed(quParams, "PA_KONTOD");
        p.HrKontod = db::col::trimmed(quParams, "HR_KONTOD");
        p.ProOmaArtGrupid = db::col::trimmed(quParams, "PRO_OMA_ART_GRUPID");
        p.ReKontodNeg = db::col::trimmed(quParams, "RE_KONTOD_NEG");
        p.TargetType = quParams.FieldByName(QStringLiteral("TARGET_TYPE"))->AsInteger();
        p.FtpHost = db::col::trimmed(quParams, "FTP_HOST");
        p.FtpUser = db::col::trimmed(quParams, "FTP_USERNAME");
    }
    quParams.Close();
    return p;
}

// The row is found by the client ID it had before editing, since the ID itself can be changed:
// going from A to B updates the row of A and sets its ID to B. Nothing is kept unless the commit
// at the end is reached.
void TdmRMSAruSaksa::SaveParams(const TRmsParams &p, const QString &previousClientId)
{
    if (p.ClientId.trimmed().isEmpty()) throw EAppError(QStringLiteral("Parameeter 'Kliendi ID' määramata"));
    db::TransactionScope scope(trFirTrans, db::TransactionScope::Join);
    db::Query q(&m_dm.dbFirma, &trFirTrans);
    q.setSQL(QStringLiteral(
        "update RMS_SA_PARAMS set CLIENT_ID = :CLIENT_ID, DEFAULT_OBJKL_KOOD = :DEFAULT_OBJKL_KOOD,\n"
        "  RE_KONTOD = :RE_KONTOD, PA_KONTOD = :PA_KONTOD, HR_KONTOD = :HR_KONTOD,\n"
        "  PRO_OMA_ART_GRUPID = :PRO_OMA_ART_GRUPID, TARGET_TYPE = :TARGET_TYPE,\n"
        "  FTP_HOST = :FTP_HOST, FTP_USERNAME = :FTP_USERNAME, RE_KONTOD_NEG = :RE_KONTOD_NEG\n"
        "where CLIENT_ID = :OLD_CLIENT_ID"));
    // Serves both the update and the insert, which use the same parameter names. It has to run
    // again after the second setSQL, because the new statement has parameters of its own.
    // OLD_CLIENT_ID exists only in the update and is therefore set outside.
    auto bind = [&] {
        // Blank text is stored as null, anything else trimmed. The client ID skips this, as it was
        // found not to be blank above.
        auto text
            = [](const QString &v) { return v.trimmed().isEmpty() ? QVariant() : QVariant(v.trimmed()); };
        q.ParamByName(QStringLiteral("CLIENT_ID")).setValue(p.ClientId.trimmed());
        q.ParamByName(QStringLiteral("DEFAULT_OBJKL_KOOD")).setValue(text(p.DefaultObjkl));
        q.ParamByName(QStringLiteral("RE_KONTOD")).setValue(text(p.ReKontod));
        q.ParamByName(QStringLiteral("PA_KONTOD")).setValue(text(p.PaKontod));
        q.ParamByName(QStringLiteral("HR_KONTOD")).setValue(text(p.HrKontod));
        q.ParamByName(QStringLiteral("PRO_OMA_ART_GRUPID")).setValue(text(p.ProOmaArtGrupid));
        q.ParamByName(QStringLiteral("TARGET_TYPE")).setValue(p.TargetType);
        q.ParamByName(QStringLiteral("FTP_HOST")).setValue(text(p.FtpHost));
        q.ParamByName(QStringLiteral("FTP_USERNAME")).setValue(text(p.FtpUser));
        q.ParamByName(QStringLiteral("RE_KONTOD_NEG")).setValue(text(p.ReKontodNeg));
    };
    bind();
    q.ParamByName(QStringLiteral("OLD_CLIENT_ID")).setValue(previousClientId.trimmed());
    q.ExecSQL();
    // No row matched the old ID, as on the first save into an empty table, so the settings are
    // inserted.
    if (q.RowsAffected() == 0) {
        q.setSQL(QStringLiteral(
            "insert into RMS_SA_PARAMS (CLIENT_ID, DEFAULT_OBJKL_KOOD, RE_KONTOD, PA_KONTOD, HR_KONTOD,\n"
            "  PRO_OMA_ART_GRUPID, TARGET_TYPE, FTP_HOST, FTP_USERNAME, RE_KONTOD_NEG)\n"
            "values (:CLIENT_ID, :DEFAULT_OBJKL_KOOD, :RE_KONTOD, :PA_KONTOD, :HR_KONTOD,\n"
            "  :PRO_OMA_ART_GRUPID, :TARGET_TYPE, :FTP_HOST, :FTP_USERNAME, :RE_KONTOD_NEG)"));
        bind();
        q.ExecSQL();
    }
    scope.commit();
}

// The left join returns every account, including those without a mapping, so that a user can fill
// one in.
std::vector<TRmsKontoMap> TdmRMSAruSaksa::ReadKontoMap()
{
    std::vector<TRmsKontoMap> out;
    db::TransactionScope scope(trFirTrans, db::TransactionScope::Join);
    quKontoMap.Close();
    quKontoMap.setSQL(
        QStringLiteral("select K.KONTO_NR, K.KONTO_NIMI, M.KONTO_MAP_ID, M.ANALYSIS_CODE_CA, "
                       "M.ANALYSIS_CODE_CT, M.SWITCHOVER\n"
                       "from KONTOPLAAN K left join RMS_SA_KONTO_MAP M on M.KONTO_NR = K.KONTO_NR\n"
                       "order by K.KONTO_NR"));
    for (quKontoMap.Open(); !quKontoMap.Eof(); quKontoMap.Next()) {
        TRmsKontoMap row;
        row.KontoNr = db::col::trimmed(quKontoMap, "KONTO_NR");
        row.KontoNimi = db::col::trimmed(quKontoMap, "KONTO_NIMI");
        // KONTO_MAP_ID comes from the joined table, so null means that the account has no mapping
        // row. SaveKontoMap relies on this flag to choose between update and insert.
        row.Mapped = !quKontoMap.FieldByName(QStringLiteral("KONTO_MAP_ID"))->IsNull();
        row.CodeCa = db::col::trimmed(quKontoMap, "ANALYSIS_CODE_CA");
        row.CodeCt = db::col::trimmed(quKontoMap, "ANALYSIS_CODE_CT");
        row.Switchover = quKontoMap.FieldByName(QStringLiteral("SWITCHOVER"))->AsInteger();
        out.push_back(row);
    }
    quKontoMap.Close();
    return out;
}

// Stores a row without codes and with Switchover 0 as no row at all, and so takes the account out
// of ExportKontenrahmenAttribute. A filled row is updated if Mapped is set and inserted if not.
void TdmRMSAruSaksa::SaveKontoMap(TRmsKontoMap &row)
{
    const bool empty
        = row.CodeCa.trimmed().isEmpty() && row.CodeCt.trimmed().isEmpty() && row.Switchover == 0;
    db::TransactionScope scope(trFirTrans, db::TransactionScope::Join);
    db::Query q(&m_dm.dbFirma, &trFirTrans);
    if (empty) {
        q.setSQL(QStringLiteral("delete from RMS_SA_KONTO_MAP where KONTO_NR = :KONTO_NR"));
    } else if (row.Mapped) {
        q.setSQL(
            QStringLiteral("update RMS_SA_KONTO_MAP set ANALYSIS_CODE_CA = :CA, ANALYSIS_CODE_CT = :CT,\n"
                           "  SWITCHOVER = :SWITCHOVER where KONTO_NR = :KONTO_NR"));
    } else {
        q.setSQL(QStringLiteral(
            "insert into RMS_SA_KONTO_MAP (KONTO_NR, ANALYSIS_CODE_CA, ANALYSIS_CODE_CT, SWITCHOVER)\n"
            "values (:KONTO_NR, :CA, :CT, :SWITCHOVER)"));
    }
    q.ParamByName(QStringLiteral("KONTO_NR")).setValue(row.KontoNr);
    // The delete statement has only the KONTO_NR parameter; the other three exist in the update
    // and the insert alone.
    if (!empty) {
        auto text
            = [](const QString &v) { return v.trimmed().isEmpty() ? QVariant() : QVariant(v.trimmed()); };
        q.ParamByName(QStringLiteral("CA")).setValue(text(row.CodeCa));
        q.ParamByName(QStringLiteral("CT")).setValue(text(row.CodeCt));
        q.ParamByName(QStringLiteral("SWITCHOVER")).setValue(row.Switchover);
    }
    // Skips the one case with nothing to do: an empty row that was never stored.
    if (row.Mapped || !empty) q.ExecSQL();
    scope.commit();
    // Set after the commit, so the caller's row matches the table and a second save of the same
    // object picks the right statement.
    row.Mapped = !empty;
}
