/*
 * Builds and maintains a debt memo: a head row with obligations, collateral, guarantees, unpaid
 * invoices and last receipts as linked details. The datasets share one transaction, so posted rows
 * stay pending until SaveMemo commits them or CancelMemo rolls them back. Opening or closing the
 * head carries its details along, and adding a detail first posts a master that is still being
 * inserted. GenerateMemo fills a memo from the ledger: it posts the head, turns company parameters
 * into account conditions, prepares the currency expressions and then reads contracts and
 * receipts. Contract data is read where HasLeasing finds the leasing tables.
 */
#include "common/subledger/memodata.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/rates.h"
#include "common/finders/filtertext.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace
{

// Lets field names be written as plain literals; the lookup itself is the dataset's FieldByName.
db::Field *memoField(db::DataSet &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name));
}

// Gives a quoted ISO date, for example '2024-03-31', for statements that carry the date in their
// text instead of as a parameter. The form does not depend on the user's locale.
QString memoDateLiteral(const QDate &date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

// Looks the name up in Firebird's system catalogue, where unquoted names are stored in capitals,
// so the caller must pass the name in capitals too. The query runs in the caller's transaction.
bool memoTableExists(db::Transaction &t, const QString &table)
{
    db::Query q(t.DefaultDatabase(), &t);
    q.setSQL(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME"));
    q.ParamByName(QStringLiteral("NAME")).setAsString(table);
    q.Open();
    const bool found = !q.IsEmpty();
    q.Close();
    return found;
}

// Copies the columns of the source row whose names the target has, leaving
// out nulls so that the target's defaults stand.
void memoCopyRow(db::DataSet &from, db::DataSet &to)
{
    // Fields are paired by name alone, so the lookup statements must alias their columns to the
    // names of the memo tables. A source column unknown to the target is ignored, and a key the
    // source lacks is left to the insert statement and the master link.
    for (int i = 0; i < to.FieldCount(); ++i) {
        db::Field *target = to.Fields(i);
        db::Field *source = from.FindField(target->FieldName());
        if (source && !source->IsNull() && !target->ReadOnly) target->setValue(source->Value());
    }
}

} // namespace

// Turns a company parameter holding accounts into an SQL condition on KANDE_READ. False is
// returned when the parameter cannot be read and raise is off; with raise on, that case throws.
// True does not mean there is a condition: an empty parameter gives true with an empty text, so
// callers that need a restriction must test for it.
bool GetAccountParamCondition(const QString &name, QString &condition, const QString &prefix, bool raise)
{
    // Cleared first, so that no early return leaves the caller with a condition from a previous
    // call.
    condition.clear();
    QString value;
    if (!dmMainData || !dmMainData->Params->GetParamStr(name, value, QString())) {
        const QString message = _("Parameeter '") + name + _("' määramata");
        if (raise) throw EAppError(message);
        ui::ShowError(message);
        return false;
    }
    value = value.trimmed();
    if (value.isEmpty()) return true;
    // Comparison signs or a ".." range mark the value as a filter expression, which
    // FilterTextToSQL translates. A call without a prefix goes this way too, since the list form
    // below starts its text with the prefix.
    if (value.contains(QRegularExpression(QStringLiteral("[<>=^]"))) || value.contains(QStringLiteral(".."))
        || prefix.isEmpty()) {
        // The parentheses keep any OR inside the translated filter from escaping the AND with the
        // prefix.
        condition = QLatin1Char('(')
            + FilterTextToSQL(value, QStringLiteral("KANDE_READ.KONTO_NR"), true, fvkText) + QLatin1Char(')');
        if (!prefix.isEmpty()) condition += QStringLiteral(" AND ") + prefix;
        return true;
    }
    // The setup text is the user's: each item becomes a number checked here
    // and written back by the program. Accounts compare as numbers do, "0120"
    // as "120", but on their text, so that a non-numeric account elsewhere in
    // the chart cannot break the statement.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,10}$"));
    // As an example, "0120; 1310" with the prefix P becomes P AND TRIM(...) IN ('120','1310').
    // Semicolons, commas and line breaks all separate items, and empty items between them are
    // skipped.
    QStringList items;
    for (const QString &entry : value.split(QRegularExpression(QStringLiteral("[;,\\r\\n]")))) {
        const QString item = entry.trimmed();
        if (item.isEmpty()) continue;
        // An item that is not 1 to 10 digits throws whatever raise says: leaving it out silently
        // would change which accounts are summed.
        if (!number.match(item).hasMatch())
            throw EAppError(_("Parameeter '") + name + _("': vigane konto '") + item + QLatin1Char('\''));
        // Leading zeros go here just as TRIM(LEADING '0') removes them from the column, so both
        // sides compare in the same form. An account "0" becomes an empty text on both sides and
        // still matches.
        QString digits = item;
        while (digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        items << QLatin1Char('\'') + digits + QLatin1Char('\'');
    }
    // A value made up of separators alone counts as empty: true, with no condition.
    if (items.isEmpty()) return true;
    condition = prefix + QStringLiteral(" AND TRIM(LEADING '0' FROM TRIM(KANDE_READ.KONTO_NR)) IN (")
        + items.join(QLatin1Char(',')) + QLatin1Char(')');
    return true;
}

// --- the module --------------------------------------------------------------------------

TdmProblMemoL::TdmProblMemoL(QObject *owner)
    : QObject(owner)
    , trTrans(dmMainData ? &dmMainData->dbFirma : nullptr)
{
    // The datasets are wired here and none is opened, so a module made with this constructor holds
    // no memo until OpenMemo or NewMemo is called.
    build();
}

// Delegates to the plain constructor first, because opening or appending depends on the statements
// and handlers that build sets. A new memo is left as an unposted, empty head; for an existing one
// the result of OpenMemo is not passed on, so the caller has to look at the head to see whether it
// was found.
TdmProblMemoL::TdmProblMemoL(QObject *owner, bool isNew, int id)
    : TdmProblMemoL(owner)
{
    if (isNew)
        NewMemo(nullptr, false);
    else
        OpenMemo(id);
}

TdmProblMemoL::~TdmProblMemoL()
{
    // Closing the head closes its details through BeforeClose while the members they use still
    // exist. Whatever was not committed is then rolled back.
    quProblMemoHead.Close();
    if (trTrans.InTransaction()) trTrans.Rollback();
}

void TdmProblMemoL::build()
{
    // Read committed with rec_version sees the last committed version of a row even while another
    // user is changing it. With nowait a conflicting update fails at once instead of blocking the
    // program.
    trTrans.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait") };
    // The stored datasets and the lookups share this transaction, so a lookup sees rows the memo
    // has posted but not committed, and one commit or rollback covers the whole memo.
    for (db::Query *q : { &quProblMemoHead, &quProblMemoKohust, &quProblMemoTagatis, &quProblMemoKaendus,
             &quProblMemoArved, &quProblMemoLaekum, &quKokku, &quVolaPaevadCalc, &quVolasArvedCalc,
             &quViimaneLaek, &quPartnKaendab, &quPartnLepingud, &quLepObjektid, &quLepKaendused }) {
        q->setDatabase(trTrans.DefaultDatabase());
        q->setTransaction(&trTrans);
    }
    // The handlers are linked last, after the statements and masters they rely on have been set.
    buildMemoDatasets();
    buildDetailDatasets();
    linkMemoDatasets();
}

// The memo's head, its obligations and their guarantees.
void TdmProblMemoL::buildMemoDatasets()
{
    quProblMemoHead.Name = QStringLiteral("quProblMemoHead");
    const QString headSelect = QStringLiteral(
        "SELECT H.LAEK_PROB_MEM_HEAD_ID, H.KUUPAEV, H.MADE, H.MADE_BY, H.DELETED, H.DELETED_BY, "
        "H.PART_ID, H.KONTO_NR, H.ALLKONTO_NR, H.AGENT_ID, H.TEGEVUSKAVA, H.LAEK_PROB_ID, "
        "H.KOMMENTAARID, H.VAL_KOOD, P.FULL_NAME AS PART_NIMI, P.REGNR AS PART_REGNR, "
        "A.FULL_NAME AS AGENT_NIMI FROM LAEK_PROB_MEMO_HEAD H "
        "LEFT JOIN PARTNER P ON P.PART_ID = H.PART_ID LEFT JOIN PARTN_AGENDID A ON A.PART_ID = P.AGENT_ID ");
    quProblMemoHead.setSQL(
        headSelect + QStringLiteral("WHERE H.LAEK_PROB_MEM_HEAD_ID = :LAEK_PROB_MEM_HEAD_ID"));
    // The key, MADE and MADE_BY are missing from this list: the update statement leaves them as
    // they are.
    const QString headColumns = QStringLiteral(
        "KUUPAEV = :KUUPAEV, DELETED = :DELETED, DELETED_BY = :DELETED_BY, PART_ID = :PART_ID, "
        "KONTO_NR = :KONTO_NR, ALLKONTO_NR = :ALLKONTO_NR, AGENT_ID = :AGENT_ID, TEGEVUSKAVA = :TEGEVUSKAVA, "
        "LAEK_PROB_ID = :LAEK_PROB_ID, KOMMENTAARID = :KOMMENTAARID, VAL_KOOD = :VAL_KOOD");
    // The key comes from the generator inside the statement, so it is unknown until the row is
    // posted. RETURNING brings it back together with MADE and MADE_BY, for which the statement
    // supplies no values. The details need that key, which is why the head must be posted before
    // them.
    quProblMemoHead.Update.InsertSQL = QStringLiteral(
        "INSERT INTO LAEK_PROB_MEMO_HEAD (LAEK_PROB_MEM_HEAD_ID, KUUPAEV, DELETED, DELETED_BY, PART_ID, "
        "KONTO_NR, ALLKONTO_NR, AGENT_ID, TEGEVUSKAVA, LAEK_PROB_ID, KOMMENTAARID, VAL_KOOD) VALUES ("
        "NEXT VALUE FOR GEN_LAEK_PROB_MEMO_HEAD_ID, :KUUPAEV, :DELETED, :DELETED_BY, :PART_ID, :KONTO_NR, "
        ":ALLKONTO_NR, :AGENT_ID, :TEGEVUSKAVA, :LAEK_PROB_ID, :KOMMENTAARID, :VAL_KOOD) "
        "RETURNING LAEK_PROB_MEM_HEAD_ID, MADE, MADE_BY");
    quProblMemoHead.Update.ModifySQL = QStringLiteral("UPDATE LAEK_PROB_MEMO_HEAD SET ") + headColumns
        + QStringLiteral(" WHERE LAEK_PROB_MEM_HEAD_ID = :OLD_LAEK_PROB_MEM_HEAD_ID");
    quProblMemoHead.Update.DeleteSQL = QStringLiteral(
        "DELETE FROM LAEK_PROB_MEMO_HEAD WHERE LAEK_PROB_MEM_HEAD_ID = :OLD_LAEK_PROB_MEM_HEAD_ID");
    // Re-reads one row with the same joins as the main select, so the partner and agent names
    // follow a changed PART_ID. The agent's name comes through the partner's AGENT_ID, not through
    // the head's own.
    quProblMemoHead.Update.RefreshSQL
        = headSelect + QStringLiteral("WHERE H.LAEK_PROB_MEM_HEAD_ID = :LAEK_PROB_MEM_HEAD_ID");

    quProblMemoKohust.Name = QStringLiteral("quProblMemoKohust");
    // The three totals at the end of this list, of collateral and guarantees, are read but appear
    // in neither the insert nor the update. They change on the database side and show up after a
    // Refresh.
    const QString kohSelect = QStringLiteral(
        "SELECT LAEK_PROB_MEMO_KOH_ID, LAEK_PROB_MEM_HEAD_ID, LEPING_ID, LEPINGU_NR, SELGITUS, LEPINGU_JAAK, "
        "VOLA_SUMMA, VOLAPAEVADE_ARV, TAGATISTE_KOGUVAARTUS, TAGATISTE_KIIRREAL_VAARTUS, "
        "KAENDUSTE_KOGUVAARTUS FROM LAEK_PROB_MEMO_KOHUST ");
    quProblMemoKohust.setSQL(kohSelect
        + QStringLiteral(
            "WHERE LAEK_PROB_MEM_HEAD_ID = :LAEK_PROB_MEM_HEAD_ID ORDER BY LAEK_PROB_MEMO_KOH_ID"));
    quProblMemoKohust.Update.InsertSQL = QStringLiteral(
        "INSERT INTO LAEK_PROB_MEMO_KOHUST (LAEK_PROB_MEMO_KOH_ID, LAEK_PROB_MEM_HEAD_ID, LEPING_ID, "
        "LEPINGU_NR, SELGITUS, LEPINGU_JAAK, VOLA_SUMMA, VOLAPAEVADE_ARV) VALUES (NEXT VALUE FOR "
        "GEN_LAEK_PROB_MEMO_KOHUST_ID, :LAEK_PROB_MEM_HEAD_ID, :LEPING_ID, :LEPINGU_NR, :SELGITUS, "
        ":LEPINGU_JAAK, :VOLA_SUMMA, :VOLAPAEVADE_ARV) RETURNING LAEK_PROB_MEMO_KOH_ID");
    quProblMemoKohust.Update.ModifySQL = QStringLiteral(
        "UPDATE LAEK_PROB_MEMO_KOHUST SET LEPING_ID = :LEPING_ID, LEPINGU_NR = :LEPINGU_NR, SELGITUS = "
        ":SELGITUS, LEPINGU_JAAK = :LEPINGU_JAAK, VOLA_SUMMA = :VOLA_SUMMA, VOLAPAEVADE_ARV = "
        ":VOLAPAEVADE_ARV WHERE LAEK_PROB_MEMO_KOH_ID = :OLD_LAEK_PROB_MEMO_KOH_ID");
    quProblMemoKohust.Update.DeleteSQL = QStringLiteral(
        "DELETE FROM LAEK_PROB_MEMO_KOHUST WHERE LAEK_PROB_MEMO_KOH_ID = :OLD_LAEK_PROB_MEMO_KOH_ID");
    quProblMemoKohust.Update.RefreshSQL
        = kohSelect + QStringLiteral("WHERE LAEK_PROB_MEMO_KOH_ID = :LAEK_PROB_MEMO_KOH_ID");
    // The parameter in the detail's statement has the name of the head's key column, and that
    // shared name ties the rows to the current head. The other details are linked to their masters
    // in the same way.
    quProblMemoKohust.setMaster(&quProblMemoHead);

    quProblMemoKaendus.Name = QStringLiteral("quProblMemoKaendus");
    quProblMemoKaendus.setSQL(QStringLiteral(
        "SELECT LAEK_PROB_KAENDUSED_ID, LAEK_PROB_MEMO_KOH_ID, KAENDUS_LEPING_ID, KAENDUS_LEPINGU_NR, "
        "KAENDAJA, VAARTUS FROM LAEK_PROB_KAENDUSED WHERE LAEK_PROB_MEMO_KOH_ID = :LAEK_PROB_MEMO_KOH_ID "
        "ORDER BY LAEK_PROB_KAENDUSED_ID"));
    // A guarantee without a value is stored as 0, and VAARTUS is returned so that the open row
    // shows the stored 0 as well. Generated rows need this, since memoCopyRow passes no nulls on.
    quProblMemoKaendus.Update.InsertSQL = QStringLiteral(
        "INSERT INTO LAEK_PROB_KAENDUSED (LAEK_PROB_KAENDUSED_ID, LAEK_PROB_MEMO_KOH_ID, KAENDUS_LEPING_ID, "
        "KAENDUS_LEPINGU_NR, KAENDAJA, VAARTUS) VALUES (NEXT VALUE FOR GEN_LAEK_PROB_KAENDUSED_ID, "
        ":LAEK_PROB_MEMO_KOH_ID, :KAENDUS_LEPING_ID, :KAENDUS_LEPINGU_NR, :KAENDAJA, COALESCE(:VAARTUS, 0)) "
        "RETURNING LAEK_PROB_KAENDUSED_ID, VAARTUS");
    quProblMemoKaendus.Update.ModifySQL = QStringLiteral(
        "UPDATE LAEK_PROB_KAENDUSED SET KAENDUS_LEPING_ID = :KAENDUS_LEPING_ID, KAENDUS_LEPINGU_NR = "
        ":KAENDUS_LEPINGU_NR, KAENDAJA = :KAENDAJA, VAARTUS = :VAARTUS WHERE LAEK_PROB_KAENDUSED_ID = "
        ":OLD_LAEK_PROB_KAENDUSED_ID");
    quProblMemoKaendus.Update.DeleteSQL = QStringLiteral(
        "DELETE FROM LAEK_PROB_KAENDUSED WHERE LAEK_PROB_KAENDUSED_ID = :OLD_LAEK_PROB_KAENDUSED_ID");
    quProblMemoKaendus.setMaster(&quProblMemoKohust);
}

// The collateral, the unpaid invoices, the last receipts, the totals and the
// leasing lookups.
void TdmProblMemoL::buildDetailDatasets()
{
    // Collateral names and addresses live in the leasing objects; the
    // dataset is only opened where that table exists (HasLeasing).
    quProblMemoTagatis.Name = QStringLiteral("quProblMemoTagatis");
    quProblMemoTagatis.setSQL(QStringLiteral(
        "SELECT T.LAEK_PROB_MEMO_TAGAT_ID, T.LAEK_PROB_MEMO_KOH_ID, T.OBJEKT_ID, T.OBJEKT_SUMMA, "
        "T.OBJEKT_KIIRREAL_VAARTUS, T.HYPOTEEK_MEILE, T.HYPOTEEK_PANGALE, T.HYPOTEEK_TEISTELE, "
        "O.OBJEKT_NIMI, O.OBJEKT_AADR FROM LAEK_PROB_MEMO_TAGATISED T JOIN OBJEKTID O ON O.OBJEKT_ID = "
        "T.OBJEKT_ID WHERE T.LAEK_PROB_MEMO_KOH_ID = :LAEK_PROB_MEMO_KOH_ID ORDER BY "
        "T.LAEK_PROB_MEMO_TAGAT_ID"));
    // The two object values fall back to 0, while the three mortgage amounts may stay null,
    // meaning that no amount was given. OBJEKT_NIMI and OBJEKT_AADR belong to the joined table and
    // are therefore not written here.
    quProblMemoTagatis.Update.InsertSQL = QStringLiteral(
        "INSERT INTO LAEK_PROB_MEMO_TAGATISED (LAEK_PROB_MEMO_TAGAT_ID, LAEK_PROB_MEMO_KOH_ID, OBJEKT_ID, "
        "OBJEKT_SUMMA, OBJEKT_KIIRREAL_VAARTUS, HYPOTEEK_MEILE, HYPOTEEK_PANGALE, HYPOTEEK_TEISTELE) VALUES "
        "(NEXT VALUE FOR GEN_LAEK_PROB_MEMO_TAGATISED_ID, :LAEK_PROB_MEMO_KOH_ID, :OBJEKT_ID, "
        "COALESCE(:OBJEKT_SUMMA, 0), COALESCE(:OBJEKT_KIIRREAL_VAARTUS, 0), :HYPOTEEK_MEILE, "
        ":HYPOTEEK_PANGALE, :HYPOTEEK_TEISTELE) RETURNING LAEK_PROB_MEMO_TAGAT_ID");
    quProblMemoTagatis.Update.ModifySQL = QStringLiteral(
        "UPDATE LAEK_PROB_MEMO_TAGATISED SET OBJEKT_ID = :OBJEKT_ID, OBJEKT_SUMMA = :OBJEKT_SUMMA, "
        "OBJEKT_KIIRREAL_VAARTUS = :OBJEKT_KIIRREAL_VAARTUS, HYPOTEEK_MEILE = :HYPOTEEK_MEILE, "
        "HYPOTEEK_PANGALE = :HYPOTEEK_PANGALE, HYPOTEEK_TEISTELE = :HYPOTEEK_TEISTELE WHERE "
        "LAEK_PROB_MEMO_TAGAT_ID = :OLD_LAEK_PROB_MEMO_TAGAT_ID");
    quProblMemoTagatis.Update.DeleteSQL = QStringLiteral(
        "DELETE FROM LAEK_PROB_MEMO_TAGATISED WHERE LAEK_PROB_MEMO_TAGAT_ID = :OLD_LAEK_PROB_MEMO_TAGAT_ID");
    quProblMemoTagatis.setMaster(&quProblMemoKohust);

    quProblMemoArved.Name = QStringLiteral("quProblMemoArved");
    // The contract number is joined in for display and is not a column of the invoice table. The
    // outer join keeps rows that have no contract, such as invoices entered without one.
    quProblMemoArved.setSQL(QStringLiteral(
        "SELECT A.LAEK_PROB_ARVED_ID, A.LAEK_PROB_MEM_HEAD_ID, A.ARVE_KUUP, A.RES_KUUP, A.ARVE_NIMI, "
        "A.ARVE_SUMMA, A.LAEKUNUD_SUMMA, A.LEPING_ID, A.KANDE_HEAD_ID, L.NIMI AS LEPINGU_NR FROM "
        "LAEK_PROB_ARVED A LEFT JOIN LEPING L ON L.LEPING_ID = A.LEPING_ID WHERE A.LAEK_PROB_MEM_HEAD_ID = "
        ":LAEK_PROB_MEM_HEAD_ID ORDER BY A.RES_KUUP DESC, A.LAEK_PROB_ARVED_ID"));
    quProblMemoArved.Update.InsertSQL = QStringLiteral(
        "INSERT INTO LAEK_PROB_ARVED (LAEK_PROB_ARVED_ID, LAEK_PROB_MEM_HEAD_ID, ARVE_KUUP, RES_KUUP, "
        "ARVE_NIMI, ARVE_SUMMA, LAEKUNUD_SUMMA, LEPING_ID, KANDE_HEAD_ID) VALUES (NEXT VALUE FOR "
        "GEN_LAEK_PROB_ARVED_ID, :LAEK_PROB_MEM_HEAD_ID, :ARVE_KUUP, :RES_KUUP, :ARVE_NIMI, :ARVE_SUMMA, "
        ":LAEKUNUD_SUMMA, :LEPING_ID, :KANDE_HEAD_ID) RETURNING LAEK_PROB_ARVED_ID");
    quProblMemoArved.Update.ModifySQL = QStringLiteral(
        "UPDATE LAEK_PROB_ARVED SET ARVE_KUUP = :ARVE_KUUP, RES_KUUP = :RES_KUUP, ARVE_NIMI = :ARVE_NIMI, "
        "ARVE_SUMMA = :ARVE_SUMMA, LAEKUNUD_SUMMA = :LAEKUNUD_SUMMA, LEPING_ID = :LEPING_ID, "
        "KANDE_HEAD_ID = :KANDE_HEAD_ID WHERE LAEK_PROB_ARVED_ID = :OLD_LAEK_PROB_ARVED_ID");
    quProblMemoArved.Update.DeleteSQL
        = QStringLiteral("DELETE FROM LAEK_PROB_ARVED WHERE LAEK_PROB_ARVED_ID = :OLD_LAEK_PROB_ARVED_ID");
    quProblMemoArved.setMaster(&quProblMemoHead);

    quProblMemoLaekum.Name = QStringLiteral("quProblMemoLaekum");
    quProblMemoLaekum.setSQL(QStringLiteral(
        "SELECT VIIMASED_LAEKUMISED_ID, LAEK_PROB_MEM_HEAD_ID, LAEK_KUUP, LAEK_SUMMA, LAEK_SELGITUS, "
        "KANDE_HEAD_ID FROM VIIMASED_LAEKUMISED WHERE LAEK_PROB_MEM_HEAD_ID = :LAEK_PROB_MEM_HEAD_ID "
        "ORDER BY LAEK_KUUP DESC, VIIMASED_LAEKUMISED_ID"));
    quProblMemoLaekum.Update.InsertSQL = QStringLiteral(
        "INSERT INTO VIIMASED_LAEKUMISED (VIIMASED_LAEKUMISED_ID, LAEK_PROB_MEM_HEAD_ID, LAEK_KUUP, "
        "LAEK_SUMMA, LAEK_SELGITUS, KANDE_HEAD_ID) VALUES (NEXT VALUE FOR GEN_VIIMASED_LAEKUMISED_ID, "
        ":LAEK_PROB_MEM_HEAD_ID, :LAEK_KUUP, :LAEK_SUMMA, :LAEK_SELGITUS, :KANDE_HEAD_ID) "
        "RETURNING VIIMASED_LAEKUMISED_ID");
    quProblMemoLaekum.Update.ModifySQL = QStringLiteral(
        "UPDATE VIIMASED_LAEKUMISED SET LAEK_KUUP = :LAEK_KUUP, LAEK_SUMMA = :LAEK_SUMMA, LAEK_SELGITUS = "
        ":LAEK_SELGITUS, KANDE_HEAD_ID = :KANDE_HEAD_ID WHERE VIIMASED_LAEKUMISED_ID = "
        ":OLD_VIIMASED_LAEKUMISED_ID");
    quProblMemoLaekum.Update.DeleteSQL = QStringLiteral(
        "DELETE FROM VIIMASED_LAEKUMISED WHERE VIIMASED_LAEKUMISED_ID = :OLD_VIIMASED_LAEKUMISED_ID");
    quProblMemoLaekum.setMaster(&quProblMemoHead);

    quKokku.Name = QStringLiteral("quKokku");
    quKokku.ReadOnly = true;
    // The receipts and invoices are counted in subselects, since joining them would multiply the
    // sums: with three invoices each obligation would be added three times. Without GROUP BY there
    // is one result row even for a memo with no obligations; its sums are then null and its
    // invoice count is still correct.
    quKokku.setSQL(QStringLiteral(
        "SELECT SUM(K.LEPINGU_JAAK) AS LEPINGU_JAAK, SUM(K.VOLA_SUMMA) AS VOLA_SUMMA, "
        "SUM(K.TAGATISTE_KOGUVAARTUS) AS TAGATISTE_KOGUVAARTUS, SUM(K.TAGATISTE_KIIRREAL_VAARTUS) AS "
        "TAGATISTE_KIIRREAL_VAARTUS, SUM(K.KAENDUSTE_KOGUVAARTUS) AS KAENDUSTE_KOGUVAARTUS, "
        "(SELECT MAX(V.LAEK_KUUP) FROM VIIMASED_LAEKUMISED V WHERE V.LAEK_PROB_MEM_HEAD_ID = "
        ":LAEK_PROB_MEM_HEAD_ID) AS VIIMASE_LAEK_KUUP, (SELECT COUNT(*) FROM LAEK_PROB_ARVED A WHERE "
        "A.LAEK_PROB_MEM_HEAD_ID = :LAEK_PROB_MEM_HEAD_ID) AS MAKSMATA_ARVEID FROM LAEK_PROB_MEMO_KOHUST K "
        "WHERE K.LAEK_PROB_MEM_HEAD_ID = :LAEK_PROB_MEM_HEAD_ID"));
    quKokku.setMaster(&quProblMemoHead);

    // These lookups feed the memo and carry no update statements, so they are kept read-only.
    for (db::Query *q : { &quVolaPaevadCalc, &quVolasArvedCalc, &quViimaneLaek, &quPartnKaendab,
             &quPartnLepingud, &quLepObjektid, &quLepKaendused })
        q->ReadOnly = true;

    quPartnKaendab.Name = QStringLiteral("quPartnKaendab");
    // Lists contracts of other debtors that this partner guarantees. KI is the guarantee contract,
    // matched on both its number and its version, and LI is the contract it stands behind. Both
    // must be in state 0 or 4 and not terminated, and the guarantee must also be in force, that
    // is, have a JOUST_KUUP.
    quPartnKaendab.setSQL(QStringLiteral(
        "SELECT KI.LEPING_ID AS KAENDUS_LEPING_ID, KL.NIMI AS KAENDUS_LEP_NR, KI.LAENUSUMMA AS "
        "KAENDUS_SUMMA, "
        "KI.GRAAF_VAL AS KAENDUS_LEP_VAL, LI.LEPING_ID, L.NIMI AS LEPINGU_NR, P.FULL_NAME AS PART_NIMI, "
        "LI.LAENUSUMMA, LI.GRAAF_VAL FROM LEPING_ISE KI JOIN LEPING KL ON KL.LEPING_ID = KI.LEPING_ID "
        "JOIN LEP_KAENDUSED K ON K.KAENDUS_LEPING_ID = KI.LEPING_ID AND K.KAENDUS_VERSIOON_L = KI.VERSIOON_L "
        "JOIN LEPING_ISE LI ON LI.LEPING_ID = K.LEPING_ID JOIN LEPING L ON L.LEPING_ID = LI.LEPING_ID "
        "LEFT JOIN PARTNER P ON P.PART_ID = LI.PART_ID WHERE KI.PART_ID = :PART_ID AND KI.LEPINGU_KLASS = 4 "
        "AND KI.STATE IN (0, 4) AND KI.JOUST_KUUP IS NOT NULL AND KI.TYHIST_KUUP IS NULL "
        "AND LI.STATE IN (0, 4) AND LI.TYHIST_KUUP IS NULL"));
}

// The details open and close with their master, which is posted before a
// detail row is added.
void TdmProblMemoL::linkMemoDatasets()
{
    // Opening the head is enough to load the whole memo. The guarantee lookup has no master link,
    // so its partner is taken here from the head row just opened; choosing another partner later
    // does not re-run it.
    quProblMemoHead.AfterOpen = [this](db::DataSet &) {
        if (HasLeasing()) {
            quPartnKaendab.Close();
            quPartnKaendab.ParamByName(QStringLiteral("PART_ID"))
                .setValue(memoField(quProblMemoHead, "PART_ID")->Value());
            quPartnKaendab.Open();
        }
        quProblMemoKohust.Open();
        quProblMemoArved.Open();
        quProblMemoLaekum.Open();
    };
    // The details go first, so none stays open on the rows of a head that is gone. The lookup is
    // closed without asking HasLeasing, as closing needs no table.
    quProblMemoHead.BeforeClose = [this](db::DataSet &) {
        quPartnKaendab.Close();
        quProblMemoKohust.Close();
        quProblMemoArved.Close();
        quProblMemoLaekum.Close();
    };
    // The second level hangs on the obligations. The collateral statement joins OBJEKTID and would
    // fail to open in a database without that table, hence the test.
    quProblMemoKohust.AfterOpen = [this](db::DataSet &) {
        if (HasLeasing()) quProblMemoTagatis.Open();
        quProblMemoKaendus.Open();
    };
    quProblMemoKohust.BeforeClose = [this](db::DataSet &) {
        quProblMemoTagatis.Close();
        quProblMemoKaendus.Close();
    };
    // Makes a handler that posts the given master if it is a new row, which gives it the key its
    // details store. A master in any other state has its key already and is left alone. The
    // handler keeps a reference, so the master must outlive the detail; here both are members of
    // the module.
    auto postMaster = [](db::DataSet &master) {
        return [&master](db::DataSet &) {
            if (master.State() == db::DataSetState::Insert) master.Post();
        };
    };
    quProblMemoKohust.BeforeInsert = postMaster(quProblMemoHead);
    quProblMemoArved.BeforeInsert = postMaster(quProblMemoHead);
    quProblMemoLaekum.BeforeInsert = postMaster(quProblMemoHead);
    quProblMemoTagatis.BeforeInsert = postMaster(quProblMemoKohust);
    quProblMemoKaendus.BeforeInsert = postMaster(quProblMemoKohust);
    // Remembers that the head of an existing memo was posted but not committed, so that CancelMemo
    // knows the row on screen no longer matches the database after a rollback. A new memo needs no
    // such mark, because cancelling it discards everything.
    quProblMemoHead.AfterPost = [this](db::DataSet &) {
        if (!IsNewMemo) HasPostedChanges = true;
    };
}

// Tells whether the leasing tables exist. A negative m_leasing means not looked up yet; the answer
// is then kept for the life of the module. One missing table is enough to switch off all leasing
// data, since the contract statements join several of them.
bool TdmProblMemoL::HasLeasing()
{
    if (m_leasing < 0) {
        m_leasing = 1;
        for (const char *table : { "LEPING_ISE", "OBJEKTID", "LEPINGU_OBJEKTID", "LEP_SEOS_LIIK",
                 "OBJ_HYPOTEEGID", "LEP_KAENDUSED" })
            if (!memoTableExists(trTrans, QLatin1String(table))) m_leasing = 0;
    }
    return m_leasing == 1;
}

// Loads the memo with this id, and its details through the head's handlers. False means that no
// such row exists; the datasets are then open but empty, which NewMemo and CancelMemo use with the
// id -1.
bool TdmProblMemoL::OpenMemo(int id)
{
    quProblMemoHead.Close();
    quProblMemoHead.ParamByName(QStringLiteral("LAEK_PROB_MEM_HEAD_ID")).setAsInteger(id);
    quProblMemoHead.Open();
    return !quProblMemoHead.IsEmpty();
}

// Starts a memo. Without data the head stays an unposted row for the user to fill in, and save has
// no effect. With data the memo is generated, and without save its rows are posted but
// uncommitted, so CancelMemo can still drop them.
void TdmProblMemoL::NewMemo(const TProblMemoGenData *data, bool save)
{
    // The datasets must be open before a row can be appended, and -1 opens them with no rows.
    OpenMemo(-1);
    quProblMemoHead.Append();
    // Set before GenerateMemo, which posts the head: AfterPost would otherwise record the new memo
    // as a changed existing one.
    IsNewMemo = true;
    if (!data) return;
    GenerateMemo(*data);
    if (save) SaveMemo();
}

void TdmProblMemoL::SaveMemo()
{
    // Masters come before their details, so a detail is posted when the key of its master is
    // known. Datasets with no pending edit are skipped.
    for (db::Query *q : { &quProblMemoHead, &quProblMemoKohust, &quProblMemoTagatis, &quProblMemoKaendus,
             &quProblMemoArved, &quProblMemoLaekum })
        if (q->Editing()) q->Post();
    // Commits while keeping the datasets open, so the user can go on working with the memo. The
    // flags are cleared after the commit: if posting or committing throws, the memo still counts
    // as unsaved.
    trTrans.CommitRetaining();
    IsNewMemo = false;
    HasPostedChanges = false;
}

// Drops pending edits and rolls back what was posted. An existing memo whose head had been posted
// is read again, a new one is replaced by empty datasets, and otherwise the open rows are left as
// they are.
void TdmProblMemoL::CancelMemo()
{
    // The reverse of the saving order: details are given up before the masters they hang on.
    for (db::Query *q : { &quProblMemoTagatis, &quProblMemoKaendus, &quProblMemoKohust, &quProblMemoArved,
             &quProblMemoLaekum, &quProblMemoHead })
        if (q->Editing()) q->Cancel();
    const bool reread = !IsNewMemo && HasPostedChanges;
    // Taken before the rollback and the closing of the head, while the current row can still tell
    // its id. An empty head gives -1.
    const int id = quProblMemoHead.IsEmpty() ? -1 : GetMemoId();
    if (trTrans.InTransaction()) trTrans.RollbackRetaining();
    if (reread)
        OpenMemo(id);
    else if (IsNewMemo)
        OpenMemo(-1);
    IsNewMemo = false;
    HasPostedChanges = false;
}

// An existing memo is not removed from the table but marked with the time and the user, and
// SaveMemo commits the mark. A memo that was never saved has nothing to mark and is cancelled.
void TdmProblMemoL::DeleteMemo()
{
    if (IsNewMemo) {
        CancelMemo();
    } else {
        quProblMemoHead.Edit();
        memoField(quProblMemoHead, "DELETED")->setAsDateTime(QDateTime::currentDateTime());
        memoField(quProblMemoHead, "DELETED_BY")->setAsString(dmMainData ? dmMainData->UserName : QString());
        quProblMemoHead.Post();
    }
    SaveMemo();
}

int TdmProblMemoL::GetMemoId() const
{
    // Field access on the dataset is not const, though reading the id changes nothing; the cast
    // keeps this method callable on a const module.
    auto &head = const_cast<db::Query &>(quProblMemoHead);
    return head.FieldByName(QStringLiteral("LAEK_PROB_MEM_HEAD_ID"))->AsInteger();
}

// Spares setting the same text again. Within one memo the debt statements differ from contract to
// contract in their parameters alone, so the loop over contracts reuses them as they are.
void TdmProblMemoL::setSqlIfChanged(db::Query &query, const QString &sql)
{
    if (query.sqlText() != sql) query.setSQL(sql);
}

// Prepares the sums of debits, of credits and the balance, converted to the memo's currency at the
// rate of the current date. CalcDebtDays, AddUnpaidInvoices, generateContracts and the receipts
// query paste these texts into their statements, so this must run before any of them and again
// when the currency changes.
void TdmProblMemoL::setExpressions(const QString &currency)
{
    const QString date = QStringLiteral("CURRENT_DATE");
    const QString cur = QStringLiteral("KANDE_READ.PVAL_KOOD");
    const QString target = QLatin1Char('\'') + currency + QLatin1Char('\'');
    DebitSumSql = BuildPresentationSumSql(date, cur, target, QStringLiteral("KANDE_READ.D_SUM"), true);
    CreditSumSql = BuildPresentationSumSql(date, cur, target, QStringLiteral("KANDE_READ.K_SUM"), true);
    BalanceSql = BuildBalanceDiffSql(
        date, cur, target, QStringLiteral("KANDE_READ.D_SUM"), QStringLiteral("KANDE_READ.K_SUM"));
}

namespace
{
// Rows without a contract are asked for with any id below 1. The :LEPING_ID parameter exists in
// the other form alone, so callers bind it under the same test.
QString memoContractTest(int contractId)
{
    return contractId < 1 ? QStringLiteral("KANDE_READ.LEPING_ID IS NULL")
                          : QStringLiteral("KANDE_READ.LEPING_ID = :LEPING_ID");
}
} // namespace

// Finds how old a debt is by assuming that payments settled the oldest debits first, so what is
// unpaid are the latest ones. It walks the debits from the latest due date back until they cover
// the debt. With a debt of 250 and debits of 100 due in June, May and April, 150, 50 and then -50
// remain, so the April due date decides.
int TdmProblMemoL::CalcDebtDays(int contractId, const QString &condition, double debt, const QDate &date)
{
    // A settled or overpaid contract has no debt days, and no query is run for it.
    if (debt <= 0) return 0;
    setSqlIfChanged(quVolaPaevadCalc,
        QStringLiteral("select KANDE_READ.RES_KUUP, ") + DebitSumSql
            + QStringLiteral(
                " as D_SUM from KANDE_READ where KANDE_READ.STATE=0 and KANDE_READ.KANDE_KUUP <= "
                ":KUUPAEV and ")
            + memoContractTest(contractId) + QStringLiteral(" and (") + condition
            + QStringLiteral(") GROUP BY KANDE_READ.RES_KUUP ORDER BY KANDE_READ.RES_KUUP DESC"));
    quVolaPaevadCalc.Close();
    quVolaPaevadCalc.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(date);
    if (contractId >= 1) quVolaPaevadCalc.ParamByName(QStringLiteral("LEPING_ID")).setAsInteger(contractId);
    quVolaPaevadCalc.Open();
    // Stays 0 when the debits together do not cover the debt, as no due date can then be named.
    int days = 0;
    double remaining = debt;
    for (quVolaPaevadCalc.First(); !quVolaPaevadCalc.Eof(); quVolaPaevadCalc.Next()) {
        remaining -= memoField(quVolaPaevadCalc, "D_SUM")->AsFloat();
        // Half a cent of tolerance: sums of doubles may miss zero by a tiny amount, which would
        // push the result back to an older due date.
        if (remaining < 0.005) {
            days = int(memoField(quVolaPaevadCalc, "RES_KUUP")->AsDate().daysTo(QDate::currentDate()));
            break;
        }
    }
    quVolaPaevadCalc.Close();
    return days;
}

// Lists the entries that make up a debt, latest due date first, and returns what they did not
// cover. For a debt of 250 and open entries of 100 and 200, the first is listed with nothing
// received and leaves 150; the second is listed as 200 with 50 received and leaves 0.
double TdmProblMemoL::AddUnpaidInvoices(
    int contractId, const QString &contractNr, const QString &condition, double debt, const QDate &date)
{
    if (debt <= 0) return 0;
    // An entry's due date is that of its rows: the latest one stands for the entry.
    setSqlIfChanged(quVolasArvedCalc,
        QStringLiteral(
            "select KANDE_HEAD.HEAD_ID, KANDE_HEAD.KANDE_KUUP, MAX(KANDE_READ.RES_KUUP) AS RES_KUUP, "
            "KANDE_HEAD.KANDE_SELGITUS, ")
            + DebitSumSql + QStringLiteral(" AS D_SUM, ") + CreditSumSql
            + QStringLiteral(
                " AS K_SUM FROM KANDE_READ join KANDE_HEAD on KANDE_HEAD.HEAD_ID=KANDE_READ.HEAD_ID "
                "WHERE KANDE_READ.STATE=0 and KANDE_READ.KANDE_KUUP <= :KUUPAEV and (")
            + condition + QStringLiteral(") and ") + memoContractTest(contractId)
            + QStringLiteral(
                " group by KANDE_HEAD.HEAD_ID, KANDE_HEAD.KANDE_KUUP, KANDE_HEAD.KANDE_SELGITUS HAVING ")
            + BalanceSql + QStringLiteral("<>0 and ") + DebitSumSql
            + QStringLiteral(">0 ORDER BY 3 DESC, KANDE_HEAD.KANDE_KUUP DESC"));
    // Closed before binding, since the query may have been used for the previous contract. The
    // third column, by which its rows are ordered, is the latest due date.
    quVolasArvedCalc.Close();
    quVolasArvedCalc.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(date);
    if (contractId >= 1) quVolasArvedCalc.ParamByName(QStringLiteral("LEPING_ID")).setAsInteger(contractId);
    quVolasArvedCalc.Open();
    double remaining = debt;
    // Starts an invoice row with its amounts and contract, leaving it unposted so the caller can
    // add the rest. LEPINGU_NR is not stored; it is set so that the new row shows the number
    // without being read again.
    auto append = [&](double amount, double received) {
        quProblMemoArved.Append();
        memoField(quProblMemoArved, "ARVE_SUMMA")->setAsFloat(amount);
        memoField(quProblMemoArved, "LAEKUNUD_SUMMA")->setAsFloat(received);
        if (contractId > 0) {
            memoField(quProblMemoArved, "LEPING_ID")->setAsInteger(contractId);
            memoField(quProblMemoArved, "LEPINGU_NR")->setAsString(contractNr);
        }
    };
    for (quVolasArvedCalc.First(); !quVolasArvedCalc.Eof() && remaining >= 0.005; quVolasArvedCalc.Next()) {
        // What is still open on the entry itself, after credits booked on the same entry.
        const double open = memoField(quVolasArvedCalc, "D_SUM")->AsFloat()
            - memoField(quVolasArvedCalc, "K_SUM")->AsFloat();
        // The last entry needed may be larger than the rest of the debt; the surplus is shown as
        // already received.
        const double taken = std::min(open, remaining);
        append(open, open - taken);
        memoField(quProblMemoArved, "ARVE_KUUP")
            ->setValue(memoField(quVolasArvedCalc, "KANDE_KUUP")->Value());
        memoField(quProblMemoArved, "RES_KUUP")->setValue(memoField(quVolasArvedCalc, "RES_KUUP")->Value());
        memoField(quProblMemoArved, "ARVE_NIMI")
            ->setAsString(memoField(quVolasArvedCalc, "KANDE_SELGITUS")->AsString());
        memoField(quProblMemoArved, "KANDE_HEAD_ID")
            ->setValue(memoField(quVolasArvedCalc, "HEAD_ID")->Value());
        quProblMemoArved.Post();
        remaining -= taken;
    }
    quVolasArvedCalc.Close();
    // Debt that no listed entry explains gets a row of its own, without dates or an entry id, so
    // that the invoices still add up to the debt.
    if (remaining > 0.005) {
        append(remaining, 0);
        memoField(quProblMemoArved, "ARVE_NIMI")
            ->setAsString(_("Varasemad võlad (ilma arveta graafikupunktid jms)"));
        quProblMemoArved.Post();
    }
    return remaining;
}

// Fills the open memo from the ledger and posts the rows without committing. The head must be
// open, either freshly appended or on an existing row. If a parameter is missing or faulty this
// throws after the head has been posted, and that row stays in the transaction until it is
// cancelled or saved.
void TdmProblMemoL::GenerateMemo(const TProblMemoGenData &data)
{
    const QDate memoDate = data.MemoDate.date();
    db::DataSet &h = quProblMemoHead;
    if (!h.Editing()) h.Edit();
    memoField(h, "PART_ID")->setAsInteger(data.PartnerId);
    memoField(h, "ALLKONTO_NR")->setAsInteger(data.SubAccount);
    memoField(h, "KUUPAEV")->setAsDate(memoDate);
    // Optional values are set when given, so that a value already in the head is not overwritten
    // by an empty one.
    if (!data.AccountNr.isEmpty()) memoField(h, "KONTO_NR")->setAsString(data.AccountNr);
    const QString currency = dmMainData ? dmMainData->GetBaseCurrency(memoDate) : QString();
    memoField(h, "VAL_KOOD")->setAsString(currency);
    if (data.AgentId > 0) memoField(h, "AGENT_ID")->setAsInteger(data.AgentId);
    if (data.ProblemId > 0) memoField(h, "LAEK_PROB_ID")->setAsInteger(data.ProblemId);
    if (!data.Comments.isEmpty()) memoField(h, "KOMMENTAARID")->setAsString(data.Comments);
    if (!data.ActionPlan.isEmpty()) memoField(h, "TEGEVUSKAVA")->setAsString(data.ActionPlan);
    // Posted before any detail is made, because the details store the key that the insert returns.
    h.Post();

    // Limits every account condition to this debtor's sub-account. It is a number, so it needs no
    // quoting.
    const QString prefix = QStringLiteral("KANDE_READ.ALLKONTO_NR = ") + QString::number(data.SubAccount);
    QString loans, overdue, invoiced;
    GetAccountParamCondition(QStringLiteral("LEPINGUJAAGID"), loans, prefix, true);
    GetAccountParamCondition(QStringLiteral("VOLAKONTOD_YLE_AJA"), overdue, prefix, true);
    GetAccountParamCondition(QStringLiteral("VOLAKONTOD_ARVE_ESITATUD"), invoiced, prefix, true);
    // An empty account list would take every account of the debtor and the
    // memo would show the whole balance as overdue: stop instead.
    for (const auto &[name, text] :
        { std::pair { "LEPINGUJAAGID", &loans }, std::pair { "VOLAKONTOD_YLE_AJA", &overdue },
            std::pair { "VOLAKONTOD_ARVE_ESITATUD", &invoiced } })
        if (text->isEmpty()) throw EAppError(_("Parameeter '") + QLatin1String(name) + _("' määramata"));
    // The currency was settled above; the contract and receipt statements below use the texts made
    // here.
    setExpressions(currency);

    // Without the leasing tables the memo gets no obligations and no invoices from here, but the
    // receipts below are still read.
    if (HasLeasing()) generateContracts(loans, overdue, invoiced, memoDate);

    // Takes up to ten entries with the latest receipt dates, one row for each entry however many
    // ledger rows it has. The second column of the ordering is LAEK_KUUP. The aliases are the
    // column names of quProblMemoLaekum, as memoCopyRow requires.
    setSqlIfChanged(quViimaneLaek,
        QStringLiteral(
            "select FIRST 10 KANDE_HEAD.HEAD_ID AS KANDE_HEAD_ID, MAX(KANDE_READ.RES_KUUP) AS LAEK_KUUP, "
            "KANDE_HEAD.KANDE_SELGITUS AS LAEK_SELGITUS, ")
            + CreditSumSql
            + QStringLiteral(
                " AS LAEK_SUMMA FROM KANDE_HEAD join KANDE_READ on KANDE_READ.HEAD_ID = "
                "KANDE_HEAD.HEAD_ID WHERE KANDE_READ.STATE=0 and KANDE_READ.RES_KUUP <= :KUUPAEV "
                "and (")
            + overdue
            + QStringLiteral(") and KANDE_READ.K_SUM <> 0 and KANDE_READ.RVK_ID IS NOT NULL group by "
                             "KANDE_HEAD.HEAD_ID, KANDE_HEAD.KANDE_SELGITUS ORDER BY 2 DESC"));
    quViimaneLaek.Close();
    quViimaneLaek.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(memoDate);
    quViimaneLaek.Open();
    for (quViimaneLaek.First(); !quViimaneLaek.Eof(); quViimaneLaek.Next()) {
        quProblMemoLaekum.Append();
        memoCopyRow(quViimaneLaek, quProblMemoLaekum);
        quProblMemoLaekum.Post();
    }
    quViimaneLaek.Close();
}

// Adds an obligation for each contract of the debtor that has a loan balance or a debt, together
// with its unpaid invoices, collateral and guarantees. It reads the partner and the currency from
// the posted head and needs the texts made by setExpressions.
void TdmProblMemoL::generateContracts(
    const QString &loans, const QString &overdue, const QString &invoiced, const QDate &date)
{
    // Trimmed because a fixed-width code column would return padding, which would end up inside
    // the quoted literal.
    const QString target = QLatin1Char('\'') + memoField(quProblMemoHead, "VAL_KOOD")->AsString().trimmed()
        + QLatin1Char('\'');
    // Wraps an amount in the database function ESITUS_SUM with its own currency and the memo's, so
    // that contracts and objects in different currencies can stand side by side.
    auto converted = [&](const QString &currency, const QString &amount) {
        return QStringLiteral("ESITUS_SUM(CURRENT_DATE, ") + currency + QStringLiteral(", ") + target
            + QStringLiteral(", ") + amount + QLatin1Char(')');
    };
    // A subselect tied to the contract of the outer row, giving its balance on the chosen accounts
    // up to the memo date. The date stands in the text, which leaves the partner as the
    // statement's one parameter. The condition is put in parentheses, as it may contain operators
    // of its own.
    auto contractBalance = [&](const QString &condition) {
        return QStringLiteral("(SELECT ") + BalanceSql
            + QStringLiteral(" FROM KANDE_READ WHERE KANDE_READ.STATE = 0 AND KANDE_READ.KANDE_KUUP <= ")
            + memoDateLiteral(date) + QStringLiteral(" AND KANDE_READ.LEPING_ID = LEPING_ISE.LEPING_ID AND (")
            + condition + QStringLiteral("))");
    };
    // Each contract row carries two balances, on the loan accounts and on the overdue accounts.
    // Terminated contracts are not filtered out, since they can still be owed on; the loop below
    // marks them in the explanation.
    setSqlIfChanged(quPartnLepingud,
        QStringLiteral(
            "SELECT LEPING_ISE.LEPING_ID, LEPING.NIMI, LEPING_ISE.VIITE_NR, LEPING_ISE.VERSIOON_L, "
            "LEPING_ISE.STATE, LEPING_ISE.LEPINGU_KUUP, LEPING_ISE.JOUST_KUUP, LEPING_ISE.TYHIST_KUUP, ")
            + converted(QStringLiteral("LEPING_ISE.GRAAF_VAL"), QStringLiteral("LEPING_ISE.LAENUSUMMA"))
            + QStringLiteral(" AS LAENUSUMMA, LEPING_ISE.LEPINGU_KLASS, LEPING_ISE.LEPINGU_LIIK_NIMI, ")
            + contractBalance(loans) + QStringLiteral(" AS LAENU_JAAK_RMTP, ") + contractBalance(overdue)
            + QStringLiteral(
                " AS LEPINGU_SALDO FROM LEPING_ISE JOIN LEPING ON LEPING.LEPING_ID = "
                "LEPING_ISE.LEPING_ID WHERE LEPING_ISE.PART_ID = :PART_ID AND LEPING_ISE.STATE IN "
                "(0, 4) AND LEPING_ISE.JOUST_KUUP IS NOT NULL ORDER BY LEPING_ISE.LEPINGU_KLASS, "
                "LEPING.NIMI, LEPING_ISE.LEPING_ID"));
    setSqlIfChanged(
        quLepObjektid,
        QStringLiteral("SELECT O.OBJEKT_ID, O.OBJEKT_NIMI, O.OBJEKT_AADR, ")
            + converted(QStringLiteral("O.VAL_KOOD"), QStringLiteral("O.OBJEKT_SUMMA"))
            + QStringLiteral(" AS OBJEKT_SUMMA, ")
            + converted(QStringLiteral("O.VAL_KOOD"), QStringLiteral("O.OBJEKT_KIIRREAL_VAARTUS"))
            + QStringLiteral(" AS OBJEKT_KIIRREAL_VAARTUS, S.LEP_SEOS_LIIK_NIMI, ") +
            [&] {
                QStringList sums;
                const char *names[] = { "HYPOTEEK_TEISTELE", "HYPOTEEK_MEILE", "HYPOTEEK_PANGALE" };
                // The position in names is the HYPOT_PIDAJA_LIIK it selects: 0 sums into
                // HYPOTEEK_TEISTELE, 1 into HYPOTEEK_MEILE and 2 into HYPOTEEK_PANGALE. Reordering
                // the array would swap the holders. An object without a mortgage of some kind
                // gives null, which memoCopyRow leaves out.
                for (int kind = 0; kind < 3; ++kind)
                    sums << QStringLiteral("(SELECT SUM(")
                            + converted(QStringLiteral("H.VAL_KOOD"), QStringLiteral("H.HYPOT_SUMMA"))
                            + QStringLiteral(") FROM OBJ_HYPOTEEGID H WHERE H.OBJEKT_ID = O.OBJEKT_ID AND "
                                             "H.HYPOT_PIDAJA_LIIK = %1) AS %2")
                                  .arg(kind)
                                  .arg(QLatin1String(names[kind]));
                return sums.join(QStringLiteral(", "));
            }()
            + QStringLiteral(
                " FROM LEPINGU_OBJEKTID LO JOIN OBJEKTID O ON O.OBJEKT_ID = LO.OBJEKT_ID JOIN "
                "LEP_SEOS_LIIK S ON S.LEP_SEOS_LIIK_ID = LO.LEP_SEOS_LIIK_ID WHERE LO.LEPING_ID = "
                ":LEPING_ID AND LO.VERSIOON_L = :VERSIOON_L AND LO.STATE = :STATE"));
    // The outer joins keep a guarantee whose own contract is not found; its value is then null and
    // is stored as 0 by the insert.
    setSqlIfChanged(quLepKaendused,
        QStringLiteral("SELECT K.KAENDUS_LEPING_ID, LEPING.NIMI AS KAENDUS_LEPINGU_NR, ")
            + converted(QStringLiteral("LEPING_ISE.GRAAF_VAL"), QStringLiteral("LEPING_ISE.LAENUSUMMA"))
            + QStringLiteral(
                " AS VAARTUS, K.PART_NIMI AS KAENDAJA FROM LEP_KAENDUSED K LEFT JOIN LEPING_ISE ON "
                "LEPING_ISE.LEPING_ID = K.KAENDUS_LEPING_ID AND LEPING_ISE.VERSIOON_L = "
                "K.KAENDUS_VERSIOON_L LEFT JOIN LEPING ON LEPING.LEPING_ID = K.KAENDUS_LEPING_ID "
                "WHERE K.LEPING_ID = :LEPING_ID"));

    db::Query &c = quPartnLepingud;
    c.Close();
    c.ParamByName(QStringLiteral("PART_ID")).setValue(memoField(quProblMemoHead, "PART_ID")->Value());
    c.Open();
    for (c.First(); !c.Eof(); c.Next()) {
        const double saldo = memoField(c, "LEPINGU_SALDO")->AsFloat();
        const double loan = memoField(c, "LAENU_JAAK_RMTP")->AsFloat();
        // Contracts with neither a loan balance nor a debt would add empty obligations, so they
        // are passed over.
        if (saldo == 0 && loan == 0) continue;
        const int contractId = memoField(c, "LEPING_ID")->AsInteger();
        const QString contractNr = memoField(c, "NIMI")->AsString();
        quProblMemoKohust.Append();
        memoField(quProblMemoKohust, "LEPING_ID")->setAsInteger(contractId);
        memoField(quProblMemoKohust, "LEPINGU_NR")->setAsString(contractNr);
        QString text = memoField(c, "LEPINGU_LIIK_NIMI")->AsString() + QStringLiteral(", ")
            + memoField(c, "LEPINGU_KUUP")->Text();
        if (!memoField(c, "TYHIST_KUUP")->IsNull()) text += _(" (lõpetatud)");
        memoField(quProblMemoKohust, "SELGITUS")->setAsString(text);
        memoField(quProblMemoKohust, "LEPINGU_JAAK")->setAsFloat(loan);
        memoField(quProblMemoKohust, "VOLA_SUMMA")->setAsFloat(saldo);
        // The obligation is still being inserted here, which is fine because CalcDebtDays works on
        // a query of its own. A negative balance yields 0 days.
        memoField(quProblMemoKohust, "VOLAPAEVADE_ARV")
            ->setAsInteger(CalcDebtDays(contractId, overdue, saldo, date));
        // Posting gives the obligation the key that its collateral and guarantee rows store.
        quProblMemoKohust.Post();
        // The amount is the debt on the overdue accounts, while the entries explaining it are
        // looked for on the accounts in invoiced. Whatever they do not cover becomes the row for
        // earlier debts.
        AddUnpaidInvoices(contractId, contractNr, invoiced, saldo, date);

        // Records whether collateral was added, in which case the obligation is read again to pick
        // up its new totals.
        bool collateral = false;
        quLepObjektid.Close();
        // Objects are tied to one version and state of a contract, so all three values must come
        // from the same contract row; the id alone could bring in objects of other versions.
        for (const char *p : { "LEPING_ID", "VERSIOON_L", "STATE" })
            quLepObjektid.ParamByName(QLatin1String(p)).setValue(memoField(c, p)->Value());
        quLepObjektid.Open();
        for (quLepObjektid.First(); !quLepObjektid.Eof(); quLepObjektid.Next()) {
            quProblMemoTagatis.Append();
            memoCopyRow(quLepObjektid, quProblMemoTagatis);
            quProblMemoTagatis.Post();
            collateral = true;
        }
        quLepObjektid.Close();
        quLepKaendused.Close();
        quLepKaendused.ParamByName(QStringLiteral("LEPING_ID")).setAsInteger(contractId);
        quLepKaendused.Open();
        // The guarantor's name, contract number and value are copied into the memo's own table, so
        // later changes to the contract do not alter a saved memo.
        for (quLepKaendused.First(); !quLepKaendused.Eof(); quLepKaendused.Next()) {
            quProblMemoKaendus.Append();
            memoCopyRow(quLepKaendused, quProblMemoKaendus);
            quProblMemoKaendus.Post();
        }
        quLepKaendused.Close();
        // The totals of the obligation are the database's.
        if (collateral) quProblMemoKohust.Refresh();
    }
    c.Close();
}
