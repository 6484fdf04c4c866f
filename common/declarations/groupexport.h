#pragma once

// The monthly export to the corporate group's reporting system: one month
// of the company's figures as semicolon-separated text files, written to a
// local folder, to an FTP server, or to both, each file with a line in a
// summary file of its own.
//
// A month arrives whole or not at all. Every data file is first written and
// uploaded under a temporary name; only when all of them arrived are they
// given their real names, and only then are the summary lines appended, so
// the group's side never sees a summary line for a file that is missing or
// a month of which only some files came. A run that fails half way removes
// what it left under temporary names.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TdmTolvarMainData;
class TGroupLedgerFacts;

// The FTP side of the run, through libcurl. One object keeps one connection
// for the calls it makes. Explicit TLS is asked for and used where the
// server offers it; otherwise the transfer goes in the clear.
class TRmsFtpClient
{
public:
    // host may carry a port ("ftp.example.ee:2121").
    TRmsFtpClient(const QString &host, const QString &user, const QString &password);
    ~TRmsFtpClient();
    TRmsFtpClient(const TRmsFtpClient &) = delete;
    TRmsFtpClient &operator=(const TRmsFtpClient &) = delete;

    // Into the login folder, replacing a file of the same name, or at the
    // end of it with append (the file is created when missing).
    void Upload(const QString &name, const QByteArray &data, bool append = false);
    void Rename(const QString &from, const QString &to);
    // Errors are swallowed: used to clean up after a failure.
    void RemoveQuietly(const QString &name);
    // Whether the last transfer went over TLS.
    bool Encrypted() const { return m_encrypted; }

private:
    void perform(const QString &what);
    void prepare(const QString &path);

    QString m_host, m_user, m_password;
    void *m_curl = nullptr;
    bool m_encrypted = false;
};

// The settings row as the setup window edits it.
struct TRmsParams {
    QString ClientId, DefaultObjkl, ReKontod, PaKontod, HrKontod, ProOmaArtGrupid, ReKontodNeg;
    int TargetType = 0;
    QString FtpHost, FtpUser;
};

// One account of the chart with its mapping, if it has one.
struct TRmsKontoMap {
    QString KontoNr, KontoNimi;
    QString CodeCa, CodeCt;
    int Switchover = 0;
    bool Mapped = false;
};

class TdmRMSAruSaksa
{
public:
    explicit TdmRMSAruSaksa(TdmTolvarMainData &mainData);
    ~TdmRMSAruSaksa();
    TdmRMSAruSaksa(const TdmRMSAruSaksa &) = delete;
    TdmRMSAruSaksa &operator=(const TdmRMSAruSaksa &) = delete;

    enum TTargetType { ttLocal = 0, ttFtp = 1, ttFtpAndLocal = 2 };

    // --- the run ------------------------------------------------------------
    // The period dialog, installed by the windows; false on Cancel.
    static std::function<bool(int &year, int &month)> AskPeriodHook;
    bool AskPeriod();
    // The whole run for Year and Month. Cancelling a question ends it with
    // db::Abort; errors come as EAppError or the database's own.
    void GenerateFiles();
    // Reads and checks the settings and chooses the folders; false when the
    // user cancelled the folder choice.
    bool LoadParams();
    // The euro sum at the period end of an amount in the given currency.
    QString EurSumSql(const QString &amount, const QString &currencyColumn) const;

    // --- run state ----------------------------------------------------------
    int Year = 0;
    int Month = 0;
    QDate PerAlgus, PerLopp;
    QString ClientId, DefaultObjkl, ReKontod, PaKontod, HrKontod, ProOmaArtGrupid;
    int TargetType = ttLocal;
    QString FtpHost, FtpUser;
    QString BaseDir, RunDir, LogDir;
    // The file name's middle part, "_2018_01_C1_".
    QString NameMiddle;

    // Name and data line count of every file written so far in the run.
    struct TWrittenFile {
        QString name;
        int rows = 0;
    };
    const std::vector<TWrittenFile> &WrittenFiles() const { return m_written; }

    // The suffix of a file until its month is complete.
    static QString TempSuffix() { return QStringLiteral(".part"); }

    // --- the files ------------------------------------------------------------
    // Writes one select to one file under its temporary name and uploads it;
    // the number of data lines.
    int ExportDataSet(db::Query &query, const QString &fileName);
    // The full file name: prefix, middle part and base name.
    QString FileName(const QString &prefix, const QString &baseName) const;
    void AddSoldArticlesCondition(const QString &field, QStringList &lines, QString &joiner) const;
    void AddActivePartnersCondition(const QString &field, QStringList &lines, QString &joiner) const;

    int ExportKontenrahmenAttribute();
    int ExportKontenrahmenHierarchie();
    int ExportProdukteAttribute();
    int ExportProdukteHierarchie();
    int ExportKundenAttribute();
    int ExportEmployeeAttribute();
    int ExportMappingIC();
    int ExportMappingSC();
    int ExportSalesFacts();

    // --- settings -----------------------------------------------------------
    TRmsParams ReadParams();
    // Updates the row of the previous client id (so the id itself can
    // change), or adds the row when there is none; committed at once.
    void SaveParams(const TRmsParams &params, const QString &previousClientId);
    // Every account of the chart, mapped or not, by number.
    std::vector<TRmsKontoMap> ReadKontoMap();
    // Adds or changes the account's mapping row; a row without codes and
    // switchover removes it, while the account stays in the chart.
    void SaveKontoMap(TRmsKontoMap &row);

    // Settings datasets, shared with the setup window.
    db::Transaction trFirTrans; // company database
    db::Transaction trYldTrans; // common database
    db::Query quParams;
    db::Query quKontoMap;
    // One select per file, reused file after file.
    db::Query quFirExp;
    db::Query quYldExp;

    TdmTolvarMainData &MainData() const { return m_dm; }

private:
    void prepareFtp();
    // Gives every file of the month its real name, then appends the summary
    // lines: nothing of the month is visible before all of it arrived.
    void completeMonth();
    void discardMonth() noexcept;
    QString summaryLine(const TWrittenFile &file) const;
    void appendLocalSummary(const QString &fileName, const QByteArray &line) const;
    void writeFiles();
    // One ledger fact file, which its writer makes on a path of its own,
    // brought under the run's temporary name, upload and summary; nothing
    // when the writer skipped it.
    void exportLedgerFile(
        TGroupLedgerFacts &facts, int (TGroupLedgerFacts::*writer)(const QString &), const QString &fileName);

    TdmTolvarMainData &m_dm;
    QString m_ftpPassword;
    std::unique_ptr<TRmsFtpClient> m_ftp;
    std::vector<TWrittenFile> m_written;
    QDateTime m_moment;
};

// The two commands of the group-reporting menu.
void RunRMSAruSaksaExport(TdmTolvarMainData &mainData);
// Set by the windows: shows the settings dialog over the module.
extern std::function<void(TdmRMSAruSaksa &module)> RmsAruSaksaSetupHook;
void RunRMSAruSaksaSetup(TdmTolvarMainData &mainData);
