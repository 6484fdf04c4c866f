/*
 * Reads, writes, inserts and copies stored descriptions as database rows or files, and detects
 * when a place was changed since it was read. A load builds its SQL from the table record of the
 * kind, returns the row and leaves a hash of the stored state in the caller's keeper. A later save
 * re-reads the place, compares that hash with what is there now, writes, and then renews the hash.
 * Both database transactions hang on the global main data module, which must exist before a
 * storage object is built. Row operations share the read helpers below, so the hash at load and
 * the hash at save are computed from the same columns.
 */
#include "common/printdata/descstorage.h"
#include "platform/rtl/fileerrors.h"

#include "common/dbcore/maindata.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace
{

// The initializers are positional: the last two values are HasClass and HasLastMod. Posting rows
// thus have no DOK_KLASS but do have LAST_MOD, and the SQL built below follows these flags.
const TDescTable kDescPostingTable { QStringLiteral("KONTEERINGUD"), QStringLiteral("KONT_ID"),
    QStringLiteral("KONTO_NIMI"), QStringLiteral("KONT_SISU"), QStringLiteral("KONT_ID_GEN"),
    QStringLiteral("KONTEERINGUD_AJALUGU"), QStringLiteral("KONTEERINGUD_AJALUGU_ID"), false, true };
// HasLastMod is left out and stays false. This table and the print form table name the same
// generator, so within one database new ids of both come from one sequence.
const TDescTable kDescScreenFormTable { QStringLiteral("EKRAANIVORMID"), QStringLiteral("VORM_ID"),
    QStringLiteral("VORM_NIMI"), QStringLiteral("VORM_SISU"), QStringLiteral("VORM_ID_GEN"),
    QStringLiteral("EKRAANIVORMID_AJALUGU"), QStringLiteral("EKRAANIVORMID_AJALUGU_ID"), true };
const TDescTable kDescPrintFormTable { QStringLiteral("TRYKIVORMID"), QStringLiteral("VORM_ID"),
    QStringLiteral("VORM_NIMI"), QStringLiteral("VORM_SISU"), QStringLiteral("VORM_ID_GEN"),
    QStringLiteral("TRYKIVORMID_AJALUGU"), QStringLiteral("TRYKIVORMID_AJALUGU_ID"), true };

// The chart kind is a column of the common posting descriptions only.
bool descHasChart(TDescKind kind, TDescPlace place)
{
    // The company's posting table must not be asked for KPLAAN_ID, so each statement that may name
    // the column takes its flag from here.
    return kind == TDescKind::Posting && place == TDescPlace::Common;
}

QString descOpenCompanyCode()
{
    // Gives an empty code when the data module does not exist; callers must not take that for a
    // match with another empty code.
    return dmMainData ? dmMainData->CompanyCode.trimmed() : QString();
}

bool descUserIsAdmin()
{
    // Without a data module the answer is no, so writes into the common database are refused.
    return dmMainData && dmMainData->UserIsAdmin;
}

QString descCommonRefusedText()
{
    return _(QStringLiteral("Keskbaasi salvestamine keelatud.\nKasuta \"Salvesta nimega\" menüüvalikut"));
}

// The live row's columns, read with a lock when it is about to be written.
QString descSelectSql(const TDescTable &t, bool chart, bool lock)
{
    // Table and column names cannot be bound as parameters, so they are put in from the constant
    // table records; the id stays a bound parameter. A locked read of a common posting description
    // becomes: select KONT_ID, KONTO_NIMI, KONT_SISU, KPLAAN_ID, LAST_MOD from KONTEERINGUD where
    // KONT_ID = :ID with lock.
    QString sql = QStringLiteral("select %1, %2, %3").arg(t.IdColumn, t.NameColumn, t.ContentColumn);
    if (t.HasClass) sql += QStringLiteral(", DOK_KLASS");
    if (chart) sql += QStringLiteral(", KPLAAN_ID");
    if (t.HasLastMod) sql += QStringLiteral(", LAST_MOD");
    sql += QStringLiteral(" from %1 where %2 = :ID").arg(t.Table, t.IdColumn);
    // The lock holds until the transaction ends, not just until the statement is closed.
    if (lock) sql += QStringLiteral(" with lock");
    return sql;
}

TDescRow descRowFrom(const db::SqlStatement &q, const TDescTable &t, bool chart, bool classFromRow)
{
    // The flags must match those the select was built with, because a column that was not selected
    // cannot be read. Null name, content and chart become empty and a null class becomes 0, so
    // null and empty give the same stamp later.
    TDescRow row;
    row.Id = q.AsInteger(t.IdColumn);
    row.Name = q.IsNull(t.NameColumn) ? QString() : q.AsString(t.NameColumn);
    row.Content = q.IsNull(t.ContentColumn) ? QByteArray() : q.AsBytes(t.ContentColumn);
    if (classFromRow)
        row.DokKlass = q.IsNull(QStringLiteral("DOK_KLASS")) ? 0 : q.AsInteger(QStringLiteral("DOK_KLASS"));
    if (chart)
        row.KplaanId = q.IsNull(QStringLiteral("KPLAAN_ID"))
            ? QString()
            : q.AsString(QStringLiteral("KPLAAN_ID")).trimmed();
    // A null LAST_MOD leaves the field a null QDateTime, which tells an unknown time from a real
    // one.
    if (t.HasLastMod && !q.IsNull(QStringLiteral("LAST_MOD")))
        row.LastMod = q.AsDateTime(QStringLiteral("LAST_MOD"));
    return row;
}

std::optional<TDescRow> descReadLive(
    db::Transaction &tr, TDescKind kind, TDescPlace place, qint32 id, bool lock)
{
    const TDescTable &t = DescTable(kind);
    const bool chart = descHasChart(kind, place);
    db::SqlStatement q(&tr);
    q.setSQL(descSelectSql(t, chart, lock));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
    q.ExecQuery();
    // No row is an ordinary outcome here, not an error: SaveRow turns it into NoRow, and ReadRow
    // passes it on as none.
    if (q.Eof()) return std::nullopt;
    TDescRow row = descRowFrom(q, t, chart, t.HasClass);
    q.Close();
    return row;
}

bool descSameTrimmed(const QString &a, const QString &b)
{
    return a.trimmed() == b.trimmed();
}

} // namespace

const TDescTable &DescTable(TDescKind kind)
{
    // PrintForm leaves the switch and shares the final return, so a value outside the enum also
    // gets the print form table. The reference is to a constant of this file and stays valid for
    // the program's run.
    switch (kind) {
    case TDescKind::Posting:
        return kDescPostingTable;
    case TDescKind::ScreenForm:
        return kDescScreenFormTable;
    case TDescKind::PrintForm:
        break;
    }
    return kDescPrintFormTable;
}

QByteArray DescStamp(const TDescRow &row)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each part is preceded by its length, so bytes cannot move between neighbouring fields
    // unnoticed: name "ab" with content "c" and name "a" with content "bc" would otherwise feed
    // the same bytes to the hash.
    const auto addPart = [&hash](const QByteArray &part) {
        const qint64 size = part.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(&size), sizeof size));
        hash.addData(part);
    };
    // The tag keeps row stamps apart from file stamps, which start with another one.
    addPart(QByteArrayLiteral("row"));
    addPart(row.Name.toUtf8());
    addPart(row.Content);
    addPart(QByteArray::number(row.DokKlass));
    // Trimmed as in descRowFrom, so padding of the column does not count as a change. The name is
    // hashed as stored, so a change in its outer spaces does count. Id and LastMod are left out.
    addPart(row.KplaanId.trimmed().toUtf8());
    return hash.result();
}

QByteArray DescFileStamp(const QByteArray &content)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // One variable part after a fixed tag needs no length in front.
    hash.addData(QByteArrayLiteral("file"));
    hash.addData(content);
    return hash.result();
}

// --- the keeper -------------------------------------------------------------

TStorageKeeper::TStorageKeeper(const QString &defaultExt, const QString &filter)
    : DefaultExt(defaultExt)
    , Filter(filter)
{
}

TStorageKeeper TStorageKeeper::ForPostingDescs()
{
    return TStorageKeeper(QStringLiteral("tolvarc"),
        _(QStringLiteral("Konteeringu failid (*.tolvarc)|*.tolvarc|Kõik failid (*.*)|*.*")));
}

TStorageKeeper TStorageKeeper::ForScreenForms()
{
    return TStorageKeeper(
        QStringLiteral("eff"), _(QStringLiteral("Ekraanivormi failid (*.eff)|*.eff|Kõik failid (*.*)|*.*")));
}

TStorageKeeper TStorageKeeper::ForPrintForms(const QString &extension)
{
    // The extension is joined in after translation, so the looked-up texts stay the same for each
    // extension. With "abc" the first pair ends as (*.abc)|*.abc.
    return TStorageKeeper(extension,
        _(QStringLiteral("Trükivormi failid (*.")) + extension + QStringLiteral(")|*.") + extension
            + QStringLiteral("|") + _(QStringLiteral("Kõik failid (*.*)|*.*")));
}

bool TStorageKeeper::AskFileName()
{
    ui::FileRequest request;
    request.mode = ui::FileRequest::Save;
    request.filter = Filter;
    request.defaultExt = DefaultExt;
    request.overwritePrompt = false;
    if (!FileName.isEmpty()) {
        const int slash
            = std::max(FileName.lastIndexOf(QLatin1Char('\\')), FileName.lastIndexOf(QLatin1Char('/')));
        request.folder = slash >= 0 ? FileName.left(slash + 1) : QString();
        request.fileName = FileName;
    }
    const ui::FileChoice choice = ui::service().chooseFile(request);
    if (!choice.accepted || choice.files.isEmpty()) return false;
    FileName = choice.files.first();
    // The row id goes together with the new path, so the keeper does not name a row and a file at
    // once. The empty stamp makes SaveFile skip its comparison.
    RecordId = -1;
    Stamp.clear();
    return true;
}

bool TStorageKeeper::HasLocation() const
{
    return RecordId != -1 || !FileName.trimmed().isEmpty();
}

bool TStorageKeeper::InFile() const
{
    return !FileName.trimmed().isEmpty();
}

TDescPlace TStorageKeeper::Place() const
{
    // An empty keeper or one on a file may answer Common as well, so check InDatabase() first.
    return CompanyCode.trimmed().isEmpty() ? TDescPlace::Common : TDescPlace::Company;
}

bool TStorageKeeper::IsOpenCompanyRow() const
{
    const QString code = CompanyCode.trimmed();
    // The test for an empty code comes first: with no company open both codes are empty, and a
    // common row would otherwise pass for a company row.
    return !code.isEmpty() && code == descOpenCompanyCode();
}

void TStorageKeeper::PointAtRow(TDescPlace place, qint32 id, const QByteArray &stamp)
{
    // The file name has to go, because InFile() wins over the row in Save and the next save would
    // write the old file.
    FileName.clear();
    RecordId = id;
    CompanyCode = place == TDescPlace::Company ? descOpenCompanyCode() : QString();
    Stamp = stamp;
}

void TStorageKeeper::PointAtFile(const QString &fileName, const QByteArray &stamp)
{
    FileName = fileName;
    RecordId = -1;
    Stamp = stamp;
}

void TStorageKeeper::Clear()
{
    FileName.clear();
    RecordId = -1;
    CompanyCode.clear();
    Stamp.clear();
}

// --- texts ------------------------------------------------------------------

QString DescSaveStatusText(TDescSaveStatus status, TDescKind kind, const QString &name)
{
    // The switch has no default branch; a value outside the enum falls to the empty text at the
    // end. The two overwrite questions belong to different options: NameDiffers goes away with a
    // null ExpectedName, ChangedSinceRead with Overwrite.
    switch (status) {
    case TDescSaveStatus::Saved:
    case TDescSaveStatus::OtherCompany:
        return QString();
    case TDescSaveStatus::NoLocation:
        return _(QStringLiteral("Ei tea kuhu salvestada.\nKasuta \"Salvesta nimega\" menüüvalikut"));
    case TDescSaveStatus::CommonNotAllowed:
        return descCommonRefusedText();
    case TDescSaveStatus::NoRow:
        return kind == TDescKind::Posting ? _(QStringLiteral("Ei leia sobivat konteeringut andmebaasis"))
                                          : _(QStringLiteral("Ei leia sobivat kirjeldust andmebaasis"));
    case TDescSaveStatus::NameDiffers:
        // The second piece begins with a space because it continues the first, which depends on
        // the kind.
        return (kind == TDescKind::Posting ? _(QStringLiteral("Konteeringu nimi"))
                                           : _(QStringLiteral("Nimi")))
            + _(QStringLiteral(" ei ole sama andmebaasis valituga.\n Kas kirjutame olemasoleva üle?"));
    case TDescSaveStatus::ChangedSinceRead:
        // A blank name is passed as an empty string, so that no empty pair of quotes appears in
        // front of the question.
        return JoinNonEmpty(name.trimmed().isEmpty() ? QString() : QStringLiteral("'%1'").arg(name.trimmed()),
            _(QStringLiteral("Kirjeldust on pärast avamist mujal muudetud ja salvestatud.\n"
                             "Kas kirjutame need muudatused üle?")),
            QStringLiteral(": "));
    }
    return QString();
}

// --- the storage --------------------------------------------------------------

struct TDescStorage::Impl {
    // Both own transactions are built even when the caller supplies its own; the two pointers
    // decide which pair is used. The pointers own nothing, so a caller's transactions must outlive
    // the storage.
    db::Transaction ownCommon;
    db::Transaction ownCompany;
    db::Transaction *common = nullptr;
    db::Transaction *company = nullptr;

    Impl()
        : ownCommon(&dmMainData->dbMainData)
        , ownCompany(&dmMainData->dbFirma)
    {
        // Set here once, before an operation can start either transaction.
        ownCommon.Params = db::ReadCommittedWait();
        ownCompany.Params = db::ReadCommittedWait();
    }
};

TDescStorage::TDescStorage()
    : d(std::make_unique<Impl>())
{
    d->common = &d->ownCommon;
    d->company = &d->ownCompany;
}

TDescStorage::TDescStorage(db::Transaction &common, db::Transaction &company)
    : d(std::make_unique<Impl>())
{
    d->common = &common;
    d->company = &company;
}

TDescStorage::~TDescStorage() = default;

db::Transaction &TDescStorage::TransactionOf(TDescPlace place)
{
    return place == TDescPlace::Common ? *d->common : *d->company;
}

std::optional<TDescRow> TDescStorage::ReadRow(
    TDescKind kind, TDescPlace place, qint32 id, qint32 historyId, qint32 dokKlass)
{
    const TDescTable &t = DescTable(kind);
    const bool chart = descHasChart(kind, place);
    db::Transaction &tr = TransactionOf(place);
    db::TransactionScope scope(tr, db::TransactionScope::Join);
    std::optional<TDescRow> row;
    db::SqlStatement q(&tr);
    // Zero and negative history ids mean the live row.
    if (historyId > 0) {
        // The chart kind is the live row's; the history keeps only the
        // columns both databases share.
        QString sql = QStringLiteral("select %1, %2").arg(t.NameColumn, t.ContentColumn);
        if (t.HasClass) sql += QStringLiteral(", DOK_KLASS");
        // Both ids must match, so a history entry that belongs to another description gives no row
        // instead of foreign content under the asked id.
        sql += QStringLiteral(" from %1 where %2 = :HID and %3 = :ID")
                   .arg(t.HistoryTable, t.HistoryIdColumn, t.IdColumn);
        q.setSQL(sql);
        q.ParamByName(QStringLiteral("HID")).setAsInteger(historyId);
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ExecQuery();
        if (!q.Eof()) {
            row.emplace();
            row->Id = id;
            row->Name = q.IsNull(t.NameColumn) ? QString() : q.AsString(t.NameColumn);
            row->Content = q.IsNull(t.ContentColumn) ? QByteArray() : q.AsBytes(t.ContentColumn);
            if (t.HasClass)
                row->DokKlass
                    = q.IsNull(QStringLiteral("DOK_KLASS")) ? 0 : q.AsInteger(QStringLiteral("DOK_KLASS"));
            q.Close();
            if (chart) {
                // If the live row has been deleted, the history row is still returned, with an
                // empty chart kind.
                if (const auto live = descReadLive(tr, kind, place, id, false))
                    row->KplaanId = live->KplaanId;
            }
        }
    } else {
        row = descReadLive(tr, kind, place, id, false);
    }
    scope.commit();
    // The class is compared after the read, and just for tables that have one: a posting
    // description ignores dokKlass. With dokKlass 0 a form of class 5 is rejected, while -1
    // accepts it.
    if (row && dokKlass >= 0 && t.HasClass && row->DokKlass != dokKlass) return std::nullopt;
    return row;
}

std::optional<TDescRow> TDescStorage::LoadRow(
    TStorageKeeper &keeper, TDescKind kind, TDescPlace place, qint32 id, qint32 historyId, qint32 dokKlass)
{
    std::optional<TDescRow> row = ReadRow(kind, place, id, historyId, dokKlass);
    if (!row) return row;
    QByteArray stamp;
    // A save after opening a history entry overwrites the live row, so the stamp must describe the
    // live row and not the old content shown. If the live row is gone the stamp stays empty, and a
    // later save ends in NoRow.
    if (historyId > 0) {
        db::Transaction &tr = TransactionOf(place);
        db::TransactionScope scope(tr, db::TransactionScope::Join);
        if (const auto live = descReadLive(tr, kind, place, id, false)) stamp = DescStamp(*live);
        scope.commit();
    } else {
        stamp = DescStamp(*row);
    }
    keeper.PointAtRow(place, id, stamp);
    return row;
}

bool TDescStorage::LoadPostingDesc(
    TStorageKeeper &keeper, ContDesc &desc, TDescPlace place, qint32 id, qint32 historyId, QString *kplaanId)
{
    // The load works on a copy of the keeper, which is handed back after the content was parsed.
    // If parsing throws, the caller's keeper still names its former place and a save cannot go to
    // the row that failed to load.
    TStorageKeeper read = keeper;
    const std::optional<TDescRow> row = LoadRow(read, TDescKind::Posting, place, id, historyId);
    if (!row) return false;
    desc.Clear();
    desc.LoadFromBytes(row->Content);
    // The id and the database marker come from the arguments and are set after the content is
    // read, so they name the place it was loaded from whatever the stream holds.
    desc.KontId = id;
    desc.KontOma = int(place);
    if (kplaanId) *kplaanId = row->KplaanId;
    keeper = read;
    return true;
}

bool TDescStorage::LoadScreenForm(TStorageKeeper &keeper, TDocFormDesc &desc, TDescPlace place, qint32 id,
    qint32 dokKlass, qint32 historyId)
{
    // As with posting descriptions, the copy protects the caller's keeper from a stream that fails
    // to load.
    TStorageKeeper read = keeper;
    const std::optional<TDescRow> row = LoadRow(read, TDescKind::ScreenForm, place, id, historyId, dokKlass);
    if (!row) return false;
    desc.Clear();
    // The row is const and QBuffer takes a pointer to a modifiable array, so it gets a local one,
    // which must live as long as the buffer.
    QByteArray bytes = row->Content;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    desc.LoadFromStream(buffer);
    keeper = read;
    return true;
}

TDescSaveStatus TDescStorage::SaveRow(TStorageKeeper &keeper, TDescKind kind, TDescPlace place, qint32 id,
    const TDescValues &values, const TDescSaveOptions &options)
{
    // Checked before the transaction is touched, so a refused user takes no lock.
    if (place == TDescPlace::Common && !descUserIsAdmin()) return TDescSaveStatus::CommonNotAllowed;
    const TDescTable &t = DescTable(kind);
    const bool chart = descHasChart(kind, place);
    // The stamp says something about one place only. When the target is another row, or the
    // keeper's company is no longer the open one, equal ids mean nothing and the stamp is not
    // compared.
    const bool keepersOwnRow = keeper.InDatabase() && !keeper.InFile() && keeper.RecordId == id
        && keeper.Place() == place && (place == TDescPlace::Common || keeper.IsOpenCompanyRow());

    db::Transaction &tr = TransactionOf(place);
    db::TransactionScope scope(tr, db::TransactionScope::Join);
    try {
        // Reading with a lock keeps other writers from changing the row between the comparisons
        // and the update. The refusals below return without commit; in a transaction joined from
        // the caller the lock remains until its owner ends it.
        const std::optional<TDescRow> stored = descReadLive(tr, kind, place, id, true);
        if (!stored) return TDescSaveStatus::NoRow;
        // A blank stored name lets the save through. The Overwrite option does not switch this
        // check off, and it comes before the stamp: a row that was renamed and edited elsewhere is
        // reported as NameDiffers first.
        if (options.ExpectedName && !stored->Name.trimmed().isEmpty()
            && !descSameTrimmed(stored->Name, *options.ExpectedName))
            return TDescSaveStatus::NameDiffers;
        // An empty stamp means nothing is known of the stored state, so there is nothing to
        // compare.
        if (keepersOwnRow && !options.Overwrite && !keeper.Stamp.isEmpty()
            && keeper.Stamp != DescStamp(*stored))
            return TDescSaveStatus::ChangedSinceRead;

        QString sql = QStringLiteral("update %1 set %2 = :NAME, %3 = :CONTENT")
                          .arg(t.Table, t.NameColumn, t.ContentColumn);
        if (chart) sql += QStringLiteral(", KPLAAN_ID = :KPLAAN_ID");
        // The time is the database server's, so differing clocks of the workstations do not
        // matter.
        if (t.HasLastMod) sql += QStringLiteral(", LAST_MOD = CURRENT_TIMESTAMP");
        sql += QStringLiteral(" where %1 = :ID").arg(t.IdColumn);
        db::SqlStatement upd(&tr);
        upd.setSQL(sql);
        upd.ParamByName(QStringLiteral("NAME")).setAsString(values.Name);
        upd.ParamByName(QStringLiteral("CONTENT")).setAsBytes(values.Content);
        if (chart) {
            const QString kplaan = values.KplaanId.trimmed();
            // A blank chart kind is stored as null, not as an empty string.
            if (kplaan.isEmpty())
                upd.ParamByName(QStringLiteral("KPLAAN_ID")).Clear();
            else
                upd.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(kplaan);
        }
        upd.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        upd.ExecQuery();
        // The new stamp is taken from the row as stored, not from the values passed in: DokKlass
        // in them is not written, so a stamp made from them could differ and the next save would
        // report a change nobody made.
        const std::optional<TDescRow> written = descReadLive(tr, kind, place, id, false);
        scope.commit();
        // Comes after the commit, so a commit that throws leaves the keeper with its old place and
        // stamp.
        keeper.PointAtRow(place, id, written ? DescStamp(*written) : QByteArray());
        return TDescSaveStatus::Saved;
    } catch (const db::DbError &e) {
        throw e.withContext(_(QStringLiteral("Kirjelduse salvestamine andmebaasi")));
    }
}

TDescSaveStatus TDescStorage::Save(
    TStorageKeeper &keeper, TDescKind kind, const TDescValues &values, const TDescSaveOptions &options)
{
    // The file goes first, since a keeper with a file name saves there whatever its other fields
    // hold. The company check must come before SaveRow, which picks the database by place alone
    // and would write the same id in the company that is open now.
    if (keeper.InFile()) return SaveFile(keeper, values.Content, options);
    if (!keeper.HasLocation()) return TDescSaveStatus::NoLocation;
    if (keeper.Place() == TDescPlace::Company && !keeper.IsOpenCompanyRow())
        return TDescSaveStatus::OtherCompany;
    return SaveRow(keeper, kind, keeper.Place(), keeper.RecordId, values, options);
}

qint32 TDescStorage::InsertRow(TDescKind kind, TDescPlace place, const TDescValues &values)
{
    // Raises an error where SaveRow returns a status, because the return value here is the new id.
    if (place == TDescPlace::Common && !descUserIsAdmin()) throw EAppError(descCommonRefusedText());
    const TDescTable &t = DescTable(kind);
    const bool chart = descHasChart(kind, place);
    db::Transaction &tr = TransactionOf(place);
    db::TransactionScope scope(tr, db::TransactionScope::Join);
    try {
        // The id is fetched before the insert so that it can be both bound and returned.
        // Generators work outside transaction control, so a failed insert leaves a gap in the ids.
        const qint32 id = qint32(db::GenId(tr, t.Generator));
        QString columns = QStringLiteral("%1, %2, %3").arg(t.IdColumn, t.NameColumn, t.ContentColumn);
        QString params = QStringLiteral(":ID, :NAME, :CONTENT");
        if (t.HasClass) {
            columns += QStringLiteral(", DOK_KLASS");
            params += QStringLiteral(", :DOK_KLASS");
        }
        if (chart) {
            columns += QStringLiteral(", KPLAAN_ID");
            params += QStringLiteral(", :KPLAAN_ID");
        }
        db::SqlStatement ins(&tr);
        ins.setSQL(QStringLiteral("insert into %1 (%2) values (%3)").arg(t.Table, columns, params));
        ins.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        ins.ParamByName(QStringLiteral("NAME")).setAsString(values.Name);
        ins.ParamByName(QStringLiteral("CONTENT")).setAsBytes(values.Content);
        if (t.HasClass) ins.ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(values.DokKlass);
        if (chart && !values.KplaanId.trimmed().isEmpty())
            ins.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(values.KplaanId.trimmed());
        ins.ExecQuery();
        scope.commit();
        return id;
    } catch (const db::DbError &e) {
        throw e.withContext(_(QStringLiteral("Kirjelduse lisamine andmebaasi")));
    }
}

std::optional<qint32> TDescStorage::CopyCommonToCompany(TDescKind kind, qint32 commonId, qint32 dokKlass)
{
    // The class is not passed to ReadRow, where it would act as a filter; here it replaces the one
    // read. A common form of class 5 copied with 12 is stored as 12, with -1 it stays 5, and 0 is
    // a class of its own.
    std::optional<TDescRow> row = ReadRow(kind, TDescPlace::Common, commonId);
    if (!row) return std::nullopt;
    row->Name = row->Name.trimmed();
    if (dokKlass >= 0) row->DokKlass = dokKlass;
    // The company table has no such column. The common id still in the row does no harm, as
    // InsertRow takes a fresh one.
    row->KplaanId.clear();
    // The read has ended before this insert unless the caller supplied running transactions; the
    // two databases have no transaction in common.
    return InsertRow(kind, TDescPlace::Company, *row);
}

// --- files ----------------------------------------------------------------------

QByteArray ReadDescFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(
            _(QStringLiteral("Faili '%1' ei saa lugeda: %2")).arg(fileName, rtl::FileErrorText(file)));
    QByteArray bytes = file.readAll();
    // readAll returns what it got before an error and does not report it, so the error state has
    // to be asked. Otherwise a half-read file would pass for the whole description.
    if (file.error() != QFileDevice::NoError)
        throw EAppError(
            _(QStringLiteral("Faili '%1' ei saa lugeda: %2")).arg(fileName, rtl::FileErrorText(file)));
    return bytes;
}

void WriteDescFile(const QString &fileName, const QByteArray &content)
{
    QSaveFile file(fileName);
    // Cancelling makes QSaveFile drop its temporary file, so the target keeps its old content. The
    // lambda always throws, which is why the calls below need no return.
    const auto fail = [&] {
        file.cancelWriting();
        throw EAppError(
            _(QStringLiteral("Faili '%1' ei saa kirjutada: %2")).arg(fileName, rtl::FileErrorText(file)));
    };
    if (!file.open(QIODevice::WriteOnly)) fail();
    // A short write counts as a failure too, not just -1.
    if (file.write(content) != content.size()) fail();
    // The target is replaced at this point and not before.
    if (!file.commit())
        throw EAppError(
            _(QStringLiteral("Faili '%1' ei saa kirjutada: %2")).arg(fileName, rtl::FileErrorText(file)));
}

QByteArray LoadFile(TStorageKeeper &keeper, const QString &fileName)
{
    QByteArray bytes = ReadDescFile(fileName);
    // Reached after a complete read; when reading throws, the keeper stays where it was.
    keeper.PointAtFile(fileName, DescFileStamp(bytes));
    return bytes;
}

TDescSaveStatus SaveFile(TStorageKeeper &keeper, const QByteArray &content, const TDescSaveOptions &options)
{
    if (!keeper.InFile()) return TDescSaveStatus::NoLocation;
    // A file that no longer exists is written anew without a question. The comparison reads the
    // whole file, so an unreadable one raises an error here before anything is written.
    if (!options.Overwrite && !keeper.Stamp.isEmpty() && QFile::exists(keeper.FileName)) {
        if (DescFileStamp(ReadDescFile(keeper.FileName)) != keeper.Stamp)
            return TDescSaveStatus::ChangedSinceRead;
    }
    WriteDescFile(keeper.FileName, content);
    // The stamp is computed from the bytes just written, without reading the file back.
    keeper.PointAtFile(keeper.FileName, DescFileStamp(content));
    return TDescSaveStatus::Saved;
}
