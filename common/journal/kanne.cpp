/*
 * Prepares the SQL of one entry, a head with its rows, and offers small readers and defaults
 * around it. The constructor gives the queries their texts; most of them share trKanne, so reads,
 * edits and the posting of an entry happen in one transaction. The column lists at the top feed
 * the selects and the insert and update statements alike, so a column is added there first. Those
 * statements are built once per program and attached to the datasets only while the entry is
 * editable. The helpers at the end read the current row and give empty or zero where there is
 * none.
 */
#include "common/journal/kanne.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/partners.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/tablesql.h"

#include <QDate>
#include <QRegularExpression>
#include <QWidget>

namespace
{

// Besides naming what is selected, this text is split on a comma and one space to build the update
// and insert, so that separator must stay exact. A column added here is read, written and returned
// unless upKandeHead() takes it out of its lists.
const char *const HeadFields = "HEAD_ID, KANDE_NR, VERSIOON, STATE, MADE_BY, MADE, KANDE_KUUP, DOK_KUUP, "
                               "MAKSE_KUUP, DOK_TYYP, TEH_LIIK, DELETED_BY, DELETED, KANDE_SELGITUS, DOK_NR, "
                               "PROJEKT_ID, VAL_KOOD, DOK_TEG_NR, DOK_TEG_NIMI, PART_NIMI, IMP_SESS_ID, "
                               "EXT_DOK_ID, PARANDUS_KANDELE, PARANDATUD_KANDEGA, PARITOLU, PVAL_KOOD";

// The row fields the module writes; the head copies that the database keeps
// are only read. The due date is the row's own: the subledger reads the
// debt of each row from it.
const QStringList &KandeReadOwnFields()
{
    // Each name serves both as column and as parameter name. REA_ID has to stay in the list: the
    // insert sends it, and the update takes it out by name.
    static const QStringList fields = { QStringLiteral("REA_ID"), QStringLiteral("HEAD_ID"),
        QStringLiteral("KONTO_NR"), QStringLiteral("ALLKONTO_NR"), QStringLiteral("ARVE_ID"),
        QStringLiteral("ISIK_ID"), QStringLiteral("LEPING_ID"), QStringLiteral("PROJEKT_ID"),
        QStringLiteral("VAL_KOOD"), QStringLiteral("D_SUM"), QStringLiteral("K_SUM"),
        QStringLiteral("D_SUM_VAL"), QStringLiteral("K_SUM_VAL"), QStringLiteral("REA_SELGITUS"),
        QStringLiteral("STATE"), QStringLiteral("RVK_ID"), QStringLiteral("KM_KOOD"),
        QStringLiteral("RIIGI_KOOD"), QStringLiteral("PVK_KOOD"), QStringLiteral("R_ALLIKAS_KOOD"),
        QStringLiteral("R_RAHAVOO_KOOD"), QStringLiteral("R_TEGEVUSALA_KOOD"),
        QStringLiteral("R_TEH_PART_KOOD"), QStringLiteral("OMAKAPIT_KOOD"), QStringLiteral("OBJKL_KOOD"),
        QStringLiteral("TEGEVUSALA_KOOD"), QStringLiteral("EMTAK_KOOD"), QStringLiteral("MM_KOOD"),
        QStringLiteral("PVAL_KOOD"), QStringLiteral("RES_KUUP") };
    return fields;
}

// The head's values each row carries, which the posting keeps.
const QStringList &KandeReadHeadCopies()
{
    // The select of quKandeRead and the RETURNING of the row update spell out these same eight
    // names themselves, so a change here has to be made in both of them too.
    static const QStringList fields = { QStringLiteral("KANDE_KUUP"), QStringLiteral("KANDE_NR"),
        QStringLiteral("VERSIOON"), QStringLiteral("DOK_KUUP"), QStringLiteral("MAKSE_KUUP"),
        QStringLiteral("DOK_TYYP"), QStringLiteral("TEH_LIIK"), QStringLiteral("DOK_NR") };
    return fields;
}

// Turns A and B into "A = :A, B = :B". The key is not meant to be among the fields; the callers
// put it in the WHERE clause as an OLD_ parameter.
QString KandeAssignments(const QStringList &fields)
{
    QStringList parts;
    for (const QString &f : fields)
        parts << f + QStringLiteral(" = :") + f;
    return parts.join(QStringLiteral(", "));
}

// The template supplies the first colon and the separator the others: A and B give "(A, B) VALUES
// (:A, :B)". An empty list would leave a lone colon, so at least one field is required.
QString KandeInsert(const QString &table, const QStringList &fields)
{
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)")
        .arg(table, fields.join(QStringLiteral(", ")), fields.join(QStringLiteral(", :")));
}

} // namespace

// Queries on trKanne see each other's uncommitted work, which lets a row be read or posted before
// the entry is committed. The new reference, the two readers and the account list of dbMainData
// run in transactions of their own, so ending one of those leaves an open entry untouched.
TdmKanne::TdmKanne(TdmTolvarMainData &mainData, TdmLaduMainData *ladu, QObject *owner)
    : QObject(owner)
    , Main(mainData)
    , Ladu(ladu)
    , trKanne(&mainData.dbFirma)
    , trValKorr(&mainData.dbMainData)
    , trUusViide(&mainData.dbFirma)
    , trTehLiikLugeja(&mainData.dbFirma)
    , trKonteeringuLugeja(&mainData.dbFirma)
    , quKandeHead(&mainData.dbFirma, &trKanne)
    , quKandeRead(&mainData.dbFirma, &trKanne)
    , quUusKanneID(&mainData.dbFirma, &trKanne)
    , quEditKanneID(&mainData.dbFirma, &trKanne)
    , quEditKanneEmptyID(&mainData.dbFirma, &trKanne)
    , quCancelKanneID(&mainData.dbFirma, &trKanne)
    , quUusKoopiaID(&mainData.dbFirma, &trKanne)
    , quKustutaKanne(&mainData.dbFirma, &trKanne)
    , quTaastaKanne(&mainData.dbFirma, &trKanne)
    , quNextPrev(&mainData.dbFirma, &trKanne)
    , spKopeeri(&mainData.dbFirma, &trKanne)
    , sqlPostKanne(&trKanne)
    , sqlPostedHead(&trKanne)
    , sqlKontrolliKandePartner(&trKanne)
    , quDokTyyp(&mainData.dbFirma, &trKanne)
    , quDokNimi(&mainData.dbFirma, &trKanne)
    , quValuuta(&mainData.dbFirma, &trKanne)
    , quProjekt(&mainData.dbFirma, &trKanne)
    , quKorrigeeritavadKontod(&mainData.dbMainData, &trValKorr)
    , quKorrLog(&mainData.dbFirma, &trKanne)
    , quKorrSaldod(&mainData.dbFirma, &trKanne)
    , quUusViide(&mainData.dbFirma, &trUusViide)
    , quLisaKontrolliAllkonto(&mainData.dbFirma, &trKanne)
    , quTehLiikLugeja(&mainData.dbFirma, &trTehLiikLugeja)
    , quKonteeringuLugeja(&mainData.dbFirma, &trKonteeringuLugeja)
    , quCalcQuery(&mainData.dbFirma, &trKanne)
    , quAlusdokAndmed(&mainData.dbFirma, &trKanne)
    , quDokNr(&trKanne)
    , sqlNewKandeReaID(&trKanne)
    , sqlNewKandeHeadID(&trKanne)
{
    // A row locked by another user is waited for up to ten seconds before the statement fails, and
    // with rec_version a read takes the last committed version instead of stopping at an
    // uncommitted one. trUusViide does not wait at all: a conflict there fails at once.
    trKanne.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("wait"), QStringLiteral("lock_timeout=10") };
    trUusViide.Params = db::ReadCommittedNoWait();
    // A module is made for every document that a run posts, and its texts
    // are the same each time: prepared once for the connection.
    for (db::Transaction *t : { &trKanne, &trValKorr, &trUusViide, &trTehLiikLugeja, &trKonteeringuLugeja })
        t->KeepsPrepared = true;

    quKandeHead.setSQL(
        QStringLiteral("SELECT %1 FROM KANDE_HEAD WHERE HEAD_ID = :HEAD_ID").arg(QLatin1String(HeadFields)));
    // The order by key keeps the rows in the same sequence at every opening; without it the server
    // may return them in any order.
    quKandeRead.setSQL(
        QStringLiteral("SELECT %1, KANDE_KUUP, KANDE_NR, VERSIOON, DOK_KUUP, MAKSE_KUUP, DOK_TYYP, "
                       "TEH_LIIK, DOK_NR FROM KANDE_READ WHERE HEAD_ID = :HEAD_ID "
                       "ORDER BY REA_ID")
            .arg(KandeReadOwnFields().join(QStringLiteral(", "))));
    // Procedures whose answer is needed are called through a SELECT, so that the result is read as
    // a field like any other. POST_KANNE below gives nothing back to read and is therefore
    // executed directly.
    quUusKanneID.setSQL(QStringLiteral("SELECT HEAD_ID FROM UUS_KANNE(:KANDE_NR)"));
    quEditKanneID.setSQL(QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_KANNE(:HEAD_ID)"));
    quEditKanneEmptyID.setSQL(QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_KANNE_EMPTY(:HEAD_ID)"));
    quCancelKanneID.setSQL(QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_KANNE(:HEAD_ID) "));
    quKustutaKanne.setSQL(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_KANNE(:HEAD_ID) "));
    quTaastaKanne.setSQL(QStringLiteral("SELECT TAASTA_RESULT FROM TAASTA_KANNE(:HEAD_ID) "));
    spKopeeri.StoredProcName = QStringLiteral("KOPEERI_KANNE");
    sqlPostKanne.setSQL(QStringLiteral("EXECUTE PROCEDURE POST_KANNE(:HEAD_ID)"));
    quDokTyyp.setSQL(QStringLiteral("select  DOK_TYYP_KOOD, DOK_TYYP_NIMI  from DOK_TYYP"));
    quDokNimi.setSQL(
        QStringLiteral("select DOK_TYYP_NIMI from DOK_TYYP where DOK_TYYP_KOOD = :DOK_TYYP_KOOD"));
    quValuuta.setSQL(
        QStringLiteral("select VAL_KOOD || '  ' || COALESCE(NIMI, '') AS NIMI, VAL_KOOD from VALUUTAD"));
    quProjekt.setSQL(QStringLiteral("select NIMI, PROJEKT_ID from PROJEKT where PROJEKT_ID = :PROJEKT_ID"));
    // Only the name is written; the key appears in the WHERE clause alone, so a post can rename a
    // project but never give it another key.
    quProjekt.Update.ModifySQL
        = QStringLiteral("UPDATE PROJEKT SET NIMI = :NIMI WHERE PROJEKT_ID = :OLD_PROJEKT_ID");
    quKorrigeeritavadKontod.setSQL(
        QStringLiteral("select KONTO_NR, KPLAAN_ID, VAL_KULU, VAL_TULU from KONTO_KORR"));
    quUusViide.setSQL(QStringLiteral("SELECT ARVE_ID, LISATUD FROM LEIA_LISA_VIIDE(:NIMI)"));
    quLisaKontrolliAllkonto.setSQL(QStringLiteral(
        "SELECT TULEMUS FROM LISA_ALLKONTO(:IN_KONTO_NR, :IN_ALLKONTO_NR, :IN_ALLKONTO_NIMI)"));
    quDokNr.setSQL(QStringLiteral("SELECT NEW_ID FROM MAKE_DOK_ID(:DOK_TYYP)"));
    sqlNewKandeReaID.setSQL(QStringLiteral("SELECT NEXT VALUE FOR REA_ID_GEN FROM RDB$DATABASE"));
    sqlNewKandeHeadID.setSQL(QStringLiteral("SELECT NEXT VALUE FOR KAN_HEAD_ID_GEN FROM RDB$DATABASE"));
    InitFieldRules();
    InitRowEditing();
    InitKanneLife();
    // The callback holds a bare pointer to this module, so the returned handle is kept for the
    // destructor to remove it with.
    m_partnerListener = TPartnersModule::AddProgramPartnerListener(
        [this](int lookupKind, const QString &key) { InvalidateCache(lookupKind, key); });
}

TdmKanne::~TdmKanne()
{
    // Goes first, so that no partner change can call InvalidateCache() on a module that is already
    // partly taken down.
    TPartnersModule::RemoveProgramPartnerListener(m_partnerListener);
    FreeDocDep();
    ReleaseResModule();
    // The datasets close before their transactions go; an open editing
    // version is rolled back with trKanne.
    quKandeRead.Close();
    quKandeHead.Close();
}

// Built at the first call and then shared by every module for the life of the program, so callers
// may keep the reference. It depends on the column lists only, never on the state of one module.
const db::UpdateSql &TdmKanne::upKandeHead()
{
    static const db::UpdateSql sql = [] {
        QStringList all = QString::fromLatin1(HeadFields).split(QStringLiteral(", "));
        QStringList modify = all;
        // The key, the maker and making time, and PARANDATUD_KANDEGA are read but not sent by an
        // update, so whatever a dataset holds in them cannot overwrite the stored values.
        for (const char *f : { "HEAD_ID", "MADE", "MADE_BY", "PARANDATUD_KANDEGA" })
            modify.removeAll(QLatin1String(f));
        // The insert differs in two columns: HEAD_ID stays in, as a new head sends its key, and
        // EXT_DOK_ID is left out. A value set in EXT_DOK_ID before the first post is thus not
        // stored by the insert; only an update writes it.
        QStringList insert = all;
        for (const char *f : { "MADE", "MADE_BY", "PARANDATUD_KANDEGA", "EXT_DOK_ID" })
            insert.removeAll(QLatin1String(f));
        db::UpdateSql u;
        // The row as stored comes back with the statement that writes it,
        // what the triggers set included, in place of a select after it.
        const QString stored = QStringLiteral(" RETURNING ") + QLatin1String(HeadFields);
        u.ModifySQL = QStringLiteral("UPDATE KANDE_HEAD SET %1 WHERE HEAD_ID = :OLD_HEAD_ID")
                          .arg(KandeAssignments(modify))
            + stored;
        u.InsertSQL = KandeInsert(QStringLiteral("KANDE_HEAD"), insert) + stored;
        u.DeleteSQL = QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID = :OLD_HEAD_ID");
        // A post writes the columns it changed, and takes back the whole row.
        u.ChangedOnly = db::ChangedColumnsOf(
            QStringLiteral("KANDE_HEAD"), modify, { QStringLiteral("HEAD_ID") }, u.ModifySQL, all);
        return u;
    }();
    return sql;
}

const db::UpdateSql &TdmKanne::upKandeRead()
{
    static const db::UpdateSql sql = [] {
        const QStringList &all = KandeReadOwnFields();
        QStringList modify = all;
        // Only the row's key is held back. HEAD_ID stays among the assignments, so an update also
        // writes which head the row belongs to.
        modify.removeAll(QStringLiteral("REA_ID"));
        db::UpdateSql u;
        // The update takes the whole row back, in contrast to the insert below, which returns only
        // the columns that may differ from what was sent.
        const QString stored = QStringLiteral(" RETURNING %1, KANDE_KUUP, KANDE_NR, VERSIOON, DOK_KUUP, "
                                              "MAKSE_KUUP, DOK_TYYP, TEH_LIIK, DOK_NR")
                                   .arg(all.join(QStringLiteral(", ")));
        u.ModifySQL = QStringLiteral("UPDATE KANDE_READ SET %1 WHERE REA_ID = :OLD_REA_ID")
                          .arg(KandeAssignments(modify))
            + stored;
        // A new row takes its head's copies as it is added; left empty,
        // the posting would write every row again, moving it in every index
        // that holds the date and leaving the first entries behind for the
        // garbage collector. Of the columns it writes, the amounts can
        // come back other than they were sent (KANDE_READ_SUMMAD gives an
        // empty side 0, and the column rounds them to its scale), the
        // document type is a CHAR, padded, and the key, the state and the
        // head's copies are the head's where the row is written under a
        // posted head: those it takes back.
        u.InsertSQL = KandeInsert(QStringLiteral("KANDE_READ"), all + KandeReadHeadCopies())
            + QStringLiteral(" RETURNING REA_ID, HEAD_ID, STATE, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, %1")
                  .arg(KandeReadHeadCopies().join(QStringLiteral(", ")));
        u.DeleteSQL = QStringLiteral("DELETE FROM KANDE_READ WHERE REA_ID = :OLD_REA_ID");
        return u;
    }();
    return sql;
}

// Rewrites the ordinary row insert from VALUES into a SELECT on the head, so the head's columns
// come from the database and not from the dataset. D_SUM stays :D_SUM, STATE becomes H.STATE. If
// no head has the given HEAD_ID, the SELECT is empty and no row is added. The result is an empty
// text when the insert cannot be taken apart, which a caller has to check before running it.
const QString &TdmKanne::KandeReadInsertUnderPostedHead()
{
    static const QString sql = [] {
        // The groups are the columns, the values and the rest, which is the RETURNING clause. Both
        // lists end at the first closing parenthesis, so a function call among the values of the
        // row insert would break the match.
        static const QRegularExpression shape(
            QStringLiteral(
                "^\\s*INSERT\\s+INTO\\s+KANDE_READ\\s*\\(([^)]*)\\)\\s*VALUES\\s*\\(([^)]*)\\)(.*)$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = shape.match(upKandeRead().InsertSQL);
        if (!m.hasMatch()) return QString();
        QStringList columns = m.captured(1).split(QLatin1Char(','));
        QStringList values = m.captured(2).split(QLatin1Char(','));
        if (columns.size() != values.size()) return QString();
        // What POST_KANNE gives every row of the head it posts.
        const QStringList fromHead
            = QStringList { QStringLiteral("HEAD_ID"), QStringLiteral("STATE") } + KandeReadHeadCopies();
        // Columns and values are paired by position, so both lists are changed at the same index
        // and never reordered. HEAD_ID is replaced as well, which leaves its parameter in the
        // WHERE clause only.
        for (qsizetype i = 0; i < columns.size(); ++i) {
            columns[i] = columns[i].trimmed();
            values[i] = values[i].trimmed();
            if (fromHead.contains(columns[i], Qt::CaseInsensitive))
                values[i] = QStringLiteral("H.") + columns[i];
            else if (columns[i].compare(QLatin1String("REA_ID"), Qt::CaseInsensitive) == 0)
                // A row without its key takes the next one here, in its own
                // insert, where it was asked for before with a statement of
                // its own.
                values[i] = QStringLiteral("COALESCE(%1, NEXT VALUE FOR REA_ID_GEN)").arg(values[i]);
        }
        // Adds what the row insert does not name itself. With the present lists all ten columns
        // are already there and nothing is added; the loop matters once one is dropped from the
        // insert.
        for (const QString &f : fromHead)
            if (!columns.contains(f, Qt::CaseInsensitive)) {
                columns << f;
                values << QStringLiteral("H.") + f;
            }
        return QStringLiteral(
                   "INSERT INTO KANDE_READ (%1) SELECT %2 FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID")
                   .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")))
            + m.captured(3);
    }();
    return sql;
}

// Both datasets switch together, and FUpdateBound records which state they are in. For an entry
// that is only viewed they get empty statements.
void TdmKanne::BindUpdateObjects(bool editable)
{
    quKandeHead.Update = editable ? upKandeHead() : db::UpdateSql {};
    quKandeRead.Update = editable ? upKandeRead() : db::UpdateSql {};
    FUpdateBound = editable;
}

// Only sets up the query; opening it is left to the caller. The text is replaced just when the
// kind of copy changes, and the parameter is set afterwards because it belongs to the text then in
// place.
void TdmKanne::PrepareUusKoopia(int headId, bool storno)
{
    const QString sql = QStringLiteral("SELECT NEW_HEAD_ID FROM %1(:HEAD_ID)")
                            .arg(storno ? QLatin1String("STORNO_KOOPIA") : QLatin1String("UUS_KOOPIA"));
    if (quUusKoopiaID.sqlText() != sql) quUusKoopiaID.setSQL(sql);
    quUusKoopiaID.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
}

// Finds the nearest number in the chosen direction, so gaps do not matter: with 5, 8 and 12 in
// state 0, from 8 the next is 12 and the previous 5. Past either end MIN or MAX gives null, which
// equals nothing, and the query returns no row. The outer STATE = 0 is needed too, as a head in
// another state may carry the same number.
void TdmKanne::PrepareNextPrev(int kandeNr, bool next)
{
    const QString sql = QStringLiteral("SELECT KH1.HEAD_ID FROM KANDE_HEAD KH1 WHERE KH1.STATE = 0 AND "
                                       "KH1.KANDE_NR = (SELECT %1(KH2.KANDE_NR) FROM KANDE_HEAD KH2 WHERE "
                                       "KH2.KANDE_NR %2 :KANDE_NR AND KH2.STATE = 0)")
                            .arg(next ? QLatin1String("MIN") : QLatin1String("MAX"),
                                next ? QLatin1String(">") : QLatin1String("<"));
    if (quNextPrev.sqlText() != sql) quNextPrev.setSQL(sql);
    quNextPrev.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
}

// Judges one typed character, not the whole text. The two amount fields take what an expression
// needs, such as (100+20)*1.2 or 1e3, so "1+*" passes here as well. Every field not listed accepts
// anything.
bool TdmKanne::FieldAcceptsChar(const QString &fieldName, QChar ch)
{
    static const QStringList codeFields
        = { QStringLiteral("KONTO_NR"), QStringLiteral("ALLKONTO_NR"), QStringLiteral("ARVE_ID"),
              QStringLiteral("ISIK_ID"), QStringLiteral("LEPING_ID"), QStringLiteral("PROJEKT_ID") };
    static const QStringList amountFields = { QStringLiteral("D_SUM_VAL"), QStringLiteral("K_SUM_VAL") };
    if (codeFields.contains(fieldName)) return true; // a text field takes every character
    const bool numberChar = ch.isDigit() || ch == QLatin1Char('+') || ch == QLatin1Char('-');
    if (amountFields.contains(fieldName)) return numberChar || QStringLiteral("*/().,eE").contains(ch);
    return true;
}

// A module without an owner window, or with a hidden one, counts as not interactive.
bool TdmKanne::Interactive() const
{
    return FOwner && FOwner->isVisible();
}

// --- virtual operations

double TdmKanne::AskKurss(const QString &, const QString &, const QString &, rtl::TDateTime)
{
    // These base versions answer at once with a fixed value and show nothing, so a module can run
    // with no window behind it; a subclass overrides those where somebody is to be asked.
    return -1;
}
int TdmKanne::ConfirmUnbalanced()
{
    return 0;
}
int TdmKanne::ConfirmRahavoodUnbalanced()
{
    return 0;
}
void TdmKanne::ShowError(const QString &)
{
}
int TdmKanne::GetReaLepingId()
{
    // Gives 0 both when there is no current row and when the row's field is null.
    return RowInt("LEPING_ID");
}

QString TdmKanne::GetReaKontoNr()
{
    return RowText("KONTO_NR");
}

int TdmKanne::ReservedHook(int, int, int, int)
{
    return 0;
}
double TdmKanne::GetFuncValue(const QString &, const QStringList &, bool &found)
{
    // The flag has to be cleared here: the returned 0 alone could pass for a calculated result,
    // and only found tells the caller that the name is unknown.
    found = false;
    return 0;
}
double TdmKanne::GetWordValue(const QString &, bool &found)
{
    found = false;
    return 0;
}
db::DataSet *TdmKanne::GetDataSetByName(const QString &)
{
    // The base knows no dataset by any name, so the caller has to be ready for null.
    return nullptr;
}
// --- life cycle

// --- the current row

QString TdmKanne::TrimmedText(const db::Field *f)
{
    // Accepts a null pointer, so the result of FindField() can be passed straight in; a missing
    // field and a null value both become an empty text.
    return !f || f->IsNull() ? QString() : TrimBlanksAndControls(f->AsString());
}

QString TdmKanne::RowText(const char *field) const
{
    // Whether the dataset is open is tested first, so IsEmpty() is asked only of an open one.
    if (!quKandeRead.Active() || quKandeRead.IsEmpty()) return QString();
    return TrimmedText(quKandeRead.FindField(QLatin1String(field)));
}

// Closed dataset, no rows, unknown field and null all give 0, so a caller cannot tell them from a
// stored 0.
int TdmKanne::RowInt(const char *field) const
{
    if (!quKandeRead.Active() || quKandeRead.IsEmpty()) return 0;
    const db::Field *f = quKandeRead.FindField(QLatin1String(field));
    if (!f || f->IsNull()) return 0;
    return f->AsInteger();
}
