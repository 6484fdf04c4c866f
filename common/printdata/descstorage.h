#pragma once

// Where a stored description lives and how it is read and written: posting
// descriptions (KONTEERINGUD), screen forms (EKRAANIVORMID) and print forms
// (TRYKIVORMID) of the common or the open company's database, and files.
//
// An editor owns one TStorageKeeper: the place its description came from
// and where "Salvesta" writes it. The keeper also holds a stamp of the row
// or file as it was read or last written. A write into that same place
// first compares the stamp with what is stored now and refuses with
// ChangedSinceRead when someone else saved there in the meantime, so two
// windows on one description never silently overwrite each other; the
// editor asks and writes again with Overwrite.
//
// Every write runs whole in one transaction and changes the keeper only
// when it succeeded: a refused or failed save leaves the keeper, the row and
// the file as they were. Database errors are raised (db::DbError with what
// was being done in front), for the window to show.
//
// Only a user whose login row has IS_ADMIN set writes into the common
// database; rows of the company database and files need no right.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class ContDesc;
class TDocFormDesc;

namespace db
{
class Transaction;
}

// The kinds of stored descriptions, numbered as the links of transaction
// kinds number them.
enum class TDescKind { Posting = 1, ScreenForm = 2, PrintForm = 3 };

// The database of a description row, numbered as the own markers of the
// links (KONT_OMA, EKR_OMA, TRYKIVORM_OMA): 1 common, 2 company.
enum class TDescPlace { Common = 1, Company = 2 };

// The table of a kind: KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, the
// generator KONT_ID_GEN), EKRAANIVORMID or TRYKIVORMID (VORM_ID, VORM_NIMI,
// VORM_SISU, DOK_KLASS, the generator VORM_ID_GEN); the history tables
// <table>_AJALUGU with their own id <table>_AJALUGU_ID.
struct TDescTable {
    QString Table, IdColumn, NameColumn, ContentColumn, Generator;
    QString HistoryTable, HistoryIdColumn;
    bool HasClass = false; // DOK_KLASS: the form tables
    bool HasLastMod = false; // LAST_MOD: the posting descriptions
};
const TDescTable &DescTable(TDescKind kind);

// One description row as stored.
struct TDescRow {
    qint32 Id = -1;
    QString Name; // KONTO_NIMI / VORM_NIMI as stored, null read as empty
    QByteArray Content; // KONT_SISU / VORM_SISU
    qint32 DokKlass = 0; // the form tables; 0 for posting descriptions
    QString KplaanId; // posting descriptions of the common database, trimmed
    // When the live row was last written (LAST_MOD); null for the form
    // tables, which keep no such time, and for a history row.
    QDateTime LastMod;
};

// What a write compares: name, content, class and chart kind of a row, or
// the bytes of a file (not LastMod). Never empty.
QByteArray DescStamp(const TDescRow &row);
QByteArray DescFileStamp(const QByteArray &content);

// Where an edited description lives (see the table of states: no location,
// a file, a row of the common database with CompanyCode empty, a row of a
// company database with its company code).
class TStorageKeeper
{
public:
    TStorageKeeper(const QString &defaultExt, const QString &filter);

    // The keepers of the three kinds with their extension and file filter.
    static TStorageKeeper ForPostingDescs(); // "tolvarc"
    static TStorageKeeper ForScreenForms(); // "eff"
    static TStorageKeeper ForPrintForms(const QString &extension);

    // Asks for a file to save into (no overwrite question: the editor
    // replaces the file). Confirmed: FileName the chosen path, RecordId -1,
    // CompanyCode kept, the stamp dropped (the user chose to replace
    // whatever is there); true. Cancelled: nothing changes; false.
    bool AskFileName();
    // RecordId not -1, or FileName not blank.
    bool HasLocation() const;

    // Derived from the fields, for the editors' "Salvesta".
    bool InFile() const; // FileName not blank: a file goes first
    bool InDatabase() const { return RecordId != -1; }
    // The database of the row: company when CompanyCode is not blank. Only
    // meaningful while InDatabase().
    TDescPlace Place() const;
    // CompanyCode, trimmed, equals the open company's code, trimmed.
    bool IsOpenCompanyRow() const;

    // Points the keeper at a row of the open company or the common database
    // (CompanyCode follows) or at a file (CompanyCode kept). The loads and
    // saves below set the keeper themselves.
    void PointAtRow(TDescPlace place, qint32 id, const QByteArray &stamp);
    void PointAtFile(const QString &fileName, const QByteArray &stamp);
    // No location: a new description or one made from a built-in default.
    void Clear();

    QString FileName;
    QString DefaultExt;
    qint32 RecordId = -1;
    QString Filter;
    QString CompanyCode;
    // The stored row or file as it was read or last written; empty when
    // nothing is known of it (the write then compares nothing).
    QByteArray Stamp;
};

// The outcome of a write. Anything but Saved changed nothing.
enum class TDescSaveStatus {
    Saved,
    NoLocation, // Save: the keeper has no location
    OtherCompany, // Save: the row is in another company's database
    CommonNotAllowed, // the user is no administrator
    NoRow, // the row does not exist (deleted meanwhile)
    NameDiffers, // the stored name is another description's (ExpectedName)
    ChangedSinceRead, // someone else saved into the place since it was read
};

// The system's text for a status other than Saved and OtherCompany (which
// shows nothing): "Ei tea kuhu salvestada.", "Keskbaasi salvestamine
// keelatud.\nKasuta \"Salvesta nimega\" menüüvalikut", "Ei leia sobivat
// kirjeldust andmebaasis" ("... konteeringut ..." for posting
// descriptions), the name question, the question about a changed row.
// Translated.
QString DescSaveStatusText(TDescSaveStatus status, TDescKind kind, const QString &name = QString());

struct TDescSaveOptions {
    // When not null: a stored name that is not blank and differs (both
    // trimmed) gives NameDiffers; the editors pass the name the description
    // had when last read or saved. Null after the user agreed to overwrite.
    std::optional<QString> ExpectedName;
    // Write even when the place changed since it was read (the user agreed).
    bool Overwrite = false;
};

// The values a write stores: Name and Content always, KplaanId into a
// common posting description. Id and DokKlass are not written.
using TDescValues = TDescRow;

// Reads and writes rows on the main data module's connections. Each
// operation joins the given transactions when they are running (and leaves
// them to their owner) and otherwise runs in a transaction of its own that
// it commits or rolls back before it returns.
class TDescStorage
{
public:
    // In transactions of its own (read committed, wait).
    TDescStorage();
    // In the caller's transactions of the common and the company database.
    TDescStorage(db::Transaction &common, db::Transaction &company);
    ~TDescStorage();
    TDescStorage(const TDescStorage &) = delete;
    TDescStorage &operator=(const TDescStorage &) = delete;

    db::Transaction &TransactionOf(TDescPlace place);

    // One row: the live row by id, or with historyId above 0 the history row
    // of that id (Id then the live id asked for). dokKlass 0 or more also
    // requires that class (forms). None when there is no such row.
    std::optional<TDescRow> ReadRow(
        TDescKind kind, TDescPlace place, qint32 id, qint32 historyId = 0, qint32 dokKlass = -1);

    // ReadRow, and when found points the keeper at the live row (FileName
    // empty, RecordId id, CompanyCode the open company's trimmed code or
    // empty) with the live row's stamp. None leaves the keeper.
    std::optional<TDescRow> LoadRow(TStorageKeeper &keeper, TDescKind kind, TDescPlace place, qint32 id,
        qint32 historyId = 0, qint32 dokKlass = -1);
    // LoadRow and the description read from its stream. False when there is
    // no row. A damaged or newer stream raises the stream's own error; the
    // keeper then stays as it was and the description may be partly read.
    bool LoadPostingDesc(TStorageKeeper &keeper, ContDesc &desc, TDescPlace place, qint32 id,
        qint32 historyId = 0, QString *kplaanId = nullptr);
    bool LoadScreenForm(TStorageKeeper &keeper, TDocFormDesc &desc, TDescPlace place, qint32 id,
        qint32 dokKlass, qint32 historyId = 0);

    // Writes into the existing row id of place (never inserts): the checks
    // in order are the administrator right (common), the row's existence,
    // ExpectedName, and, when the row is the keeper's own and the keeper
    // has a stamp, the stamp. Saved: the keeper points at the row with its
    // new stamp, and a table with LAST_MOD has it set to the time of the
    // write, so that the programs holding the description read it again.
    TDescSaveStatus SaveRow(TStorageKeeper &keeper, TDescKind kind, TDescPlace place, qint32 id,
        const TDescValues &values, const TDescSaveOptions &options = {});
    // "Salvesta" into the keeper's place: its file (SaveFile), its row of the
    // open company or of the common database; NoLocation without one,
    // OtherCompany for a row of another company's database.
    TDescSaveStatus Save(TStorageKeeper &keeper, TDescKind kind, const TDescValues &values,
        const TDescSaveOptions &options = {});

    // Appends a row with an id from the kind's generator of that database
    // (DokKlass into the form tables, KplaanId into the common posting
    // descriptions); returns the id. The common database needs the right
    // (EAppError "Keskbaasi salvestamine keelatud..." otherwise).
    qint32 InsertRow(TDescKind kind, TDescPlace place, const TDescValues &values);

    // Copies a common row into the company database as a new row: name
    // trimmed, content byte for byte, the class given (screen forms take the
    // document type's) or, below 0, the common row's. The common row is never
    // changed. The new id, or none when the common row is gone.
    std::optional<qint32> CopyCommonToCompany(TDescKind kind, qint32 commonId, qint32 dokKlass = -1);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Files. ReadDescFile raises EAppError naming the file when it cannot be
// read. WriteDescFile writes into a temporary file beside the target and
// renames it, so a failed write leaves the old file whole; raises EAppError.
QByteArray ReadDescFile(const QString &fileName);
void WriteDescFile(const QString &fileName, const QByteArray &content);

// Reads the file and points the keeper at it (RecordId -1, CompanyCode
// kept) with its stamp.
QByteArray LoadFile(TStorageKeeper &keeper, const QString &fileName);
// Writes the keeper's file. ChangedSinceRead when the keeper has a stamp and
// the file now holds something else (unless Overwrite); Saved renews the
// stamp. NoLocation when the keeper has no file name.
TDescSaveStatus SaveFile(
    TStorageKeeper &keeper, const QByteArray &content, const TDescSaveOptions &options = {});
