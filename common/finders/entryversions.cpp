/*
 * Looks up the newest version of a journal entry, by entry number or by the head id of one of its
 * versions, and the valid entry head that belongs to an external document id under an import
 * definition. buildEntryVersions gives the statements their text and has to run before a lookup.
 * The two version lookups go through FindKandeVersions, which picks one of four statements and
 * reads only its first row. Each lookup returns a HEAD_ID, or 0 when nothing is found.
 */
#include "common/finders/entryversions.h"

#include "common/finders/otsija.h"
#include "platform/db/transaction.h"

using finders::KandeDetail;
using finders::TKandeVersion;

namespace
{

// The statements by entry number and by head id, short and full.
enum VersionStatement { ByNumberShort, ByNumberFull, ByHeadShort, ByHeadFull };

} // namespace

void TdmOtsija::buildEntryVersions()
{
    // The state limits are parameters, so the same text serves a search for valid versions (0 to
    // 0) and one for versions of state 0 to 10.
    const QString states = QStringLiteral("and STATE between :MIN_STATE and :MAX_STATE\n");
    quKandeVersion[ByNumberFull].setSQL(QStringLiteral("select HEAD_ID, VERSIOON, STATE, DOK_TYYP, DOK_NR,\n"
                                                       "KANDE_KUUP, DOK_KUUP, IMP_SESS_ID\n"
                                                       "from KANDE_HEAD\n"
                                                       "where KANDE_NR=:KANDE_NR\n")
        + states + QStringLiteral("order by VERSIOON desc"));
    quKandeVersion[ByNumberShort].setSQL(QStringLiteral("select HEAD_ID, VERSIOON, STATE\n"
                                                        "from KANDE_HEAD\n"
                                                        "where KANDE_NR=:KANDE_NR\n")
        + states + QStringLiteral("order by VERSIOON desc"));
    // The subquery goes from the given head to its entry number, so the rows are all versions of
    // that entry, not only the head asked for.
    const QString sameEntry
        = QStringLiteral("from KANDE_HEAD\n"
                         "where KANDE_NR = (SELECT KANDE_NR FROM KANDE_HEAD WHERE HEAD_ID=:HEAD_ID)\n");
    quKandeVersion[ByHeadFull].setSQL(QStringLiteral("select HEAD_ID, KANDE_NR, VERSIOON, STATE, DOK_TYYP, "
                                                     "DOK_NR, KANDE_KUUP, DOK_KUUP, IMP_SESS_ID\n")
        + sameEntry + states + QStringLiteral("ORDER BY VERSIOON DESC"));
    quKandeVersion[ByHeadShort].setSQL(QStringLiteral("select HEAD_ID, VERSIOON, STATE\n") + sameEntry
        + states + QStringLiteral("ORDER BY VERSIOON DESC"));
    quLeiaExtDokKandeHeadID.setSQL(QStringLiteral("select KANDE_HEAD.HEAD_ID\n"
                                                  "from KANDE_HEAD, IMP_SESS\n"
                                                  "where KANDE_HEAD.EXT_DOK_ID=:EXT_DOK_ID\n"
                                                  "and IMP_SESS.IMP_SESS_ID=KANDE_HEAD.IMP_SESS_ID\n"
                                                  "and IMP_SESS.IMP_DEF_ID=:IMP_DEF_ID\n"
                                                  "and KANDE_HEAD.STATE=0"));
}

// Reads one row and relies on the descending VERSIOON order to make it the newest. When no row is
// found, out keeps its old contents, so the caller has to test the result for 0 before using it.
int TdmOtsija::FindKandeVersions(
    int key, bool byEntryNumber, bool onlyValid, TKandeVersion *out, KandeDetail detail)
{
    if (key <= 0) return 0;
    // With VersionOnly the other fields of out are left as they were, because the short statements
    // do not select them.
    const bool full = out && detail == KandeDetail::FullVersion;
    db::SqlStatement &sql = quKandeVersion[byEntryNumber ? (full ? ByNumberFull : ByNumberShort)
                                                         : (full ? ByHeadFull : ByHeadShort)];
    sql.transaction()->ensureStarted();
    // A call that threw before its closing Close leaves the statement open; closing first lets it
    // take new parameters.
    sql.Close();
    if (!sql.Prepared()) sql.Prepare();
    sql.ParamByName(byEntryNumber ? QStringLiteral("KANDE_NR") : QStringLiteral("HEAD_ID")).setAsInteger(key);
    sql.ParamByName(QStringLiteral("MIN_STATE")).setAsInteger(0);
    // If version 1 has state 0 and version 2 has state 3, onlyValid finds version 1, otherwise
    // version 2.
    sql.ParamByName(QStringLiteral("MAX_STATE")).setAsInteger(onlyValid ? 0 : 10);
    sql.ExecQuery();
    int head = 0;
    if (!sql.Eof()) {
        head = sql.AsInteger(QStringLiteral("HEAD_ID"));
        if (out) {
            out->version = sql.AsInteger(QStringLiteral("VERSIOON"));
            out->state = sql.AsInteger(QStringLiteral("STATE"));
            if (full) {
                out->docType = sql.AsString(QStringLiteral("DOK_TYYP")).trimmed();
                out->docNumber = sql.AsInteger(QStringLiteral("DOK_NR"));
                out->entryDate = sql.AsDate(QStringLiteral("KANDE_KUUP"));
                out->docDate = sql.AsDate(QStringLiteral("DOK_KUUP"));
                out->importSession = sql.AsInteger(QStringLiteral("IMP_SESS_ID"));
                // The statement by entry number does not select KANDE_NR, so the key itself
                // supplies it.
                out->entryNumber = byEntryNumber ? key : sql.AsInteger(QStringLiteral("KANDE_NR"));
            }
        }
    }
    sql.Close();
    return head;
}

int TdmOtsija::FindLastKandeVersion(int entryNumber, bool onlyValid, TKandeVersion *out, KandeDetail detail)
{
    return FindKandeVersions(entryNumber, true, onlyValid, out, detail);
}

// The head returned may differ from headId: the id of an older version leads to the newest one.
int TdmOtsija::FindLastKandeVersionByHeadID(
    int headId, bool onlyValid, TKandeVersion *out, KandeDetail detail)
{
    return FindKandeVersions(headId, false, onlyValid, out, detail);
}

// Only entries in state 0 count. The select has no ORDER BY, so which head comes back is open if
// several match.
int TdmOtsija::FindExtDokKanne(const QString &extDocId, int importDefinition)
{
    if (extDocId.isEmpty()) return 0;
    db::SqlStatement &sql = quLeiaExtDokKandeHeadID;
    sql.transaction()->ensureStarted();
    sql.Close();
    if (!sql.Prepared()) sql.Prepare();
    sql.ParamByName(QStringLiteral("EXT_DOK_ID")).setAsString(extDocId);
    sql.ParamByName(QStringLiteral("IMP_DEF_ID")).setAsInteger(importDefinition);
    sql.ExecQuery();
    const int head = sql.Eof() ? 0 : sql.AsInteger(0);
    sql.Close();
    return head;
}
