// The finance program's partner set: every ordinary partner with its
// sub-account of group 1, and the group-1 sub-accounts no partner is linked
// to yet, which become partners when they are saved.

#include "common/dbcore/accounts.h"
#include "common/dbcore/generalchart.h"
#include "common/masterdata/partners.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/scopeguard.h"

namespace
{

// The columns of the set with their type, for the rows without a partner,
// which have none of them. The first three are the sort order.
struct FinColumn {
    // Matched by name in the helpers below, so a column that needs its own expression must be
    // spelled there exactly as here.
    const char *name;
    const char *type; // nullptr: a stored column of PARTNER whose type is not needed
};

// Both halves of the union are built from this one list, so the order here decides which columns
// meet and what the positions in the order by mean. An entry with a nullptr type has to be handled
// by name in finSubAccountColumn; otherwise it would reach the final cast there with no type to
// cast to.
const FinColumn FinColumns[] = {
    { "PART_ID", "integer" },
    { "ALLKONTO_NR", nullptr },
    { "NIMI", nullptr },
    { "KOOD", "varchar(20)" },
    { "OMVORM", "varchar(20)" },
    { "AADR", "varchar(150)" },
    { "POSTAADR", "varchar(150)" },
    { "TEL", "varchar(20)" },
    { "TEL2", "varchar(20)" },
    { "FAX", "varchar(20)" },
    { "E_POST", "varchar(70)" },
    { "REGNR", "varchar(20)" },
    { "KMREGNR", "varchar(20)" },
    { "KMREG_KUUP", "date" },
    { "KMREG_KUSTUT_KUUP", "date" },
    { "TYYP_KOOD", nullptr },
    { "PREFIKS", "varchar(20)" },
    { "MARGE", "varchar(20)" },
    { "WWW", "varchar(100)" },
    { "FULL_NAME", nullptr },
    { "RIIGI_KOOD", "varchar(10)" },
    { "R_TEH_PART_KOOD", "varchar(10)" },
    { "EXT_PART_ID", "varchar(30)" },
    { "ISIKU_TYYP", "smallint" },
    { "KLIENT", "integer" },
    { "JAEKLIENT", "smallint" },
    { "MAKSE_PANGAKULUD", "smallint" },
    { "MAKSEBILANSI_KOOD", "varchar(10)" },
    { "AADR_1", "varchar(40)" },
    { "AADR_2", "varchar(40)" },
    { "AADR_COUNTRY_CODE", "varchar(5)" },
    { "AADR_COUNTRY", "varchar(40)" },
    { "AADR_CITY", "varchar(30)" },
    { "AADR_COUNTY", "varchar(30)" },
    { "AADR_POSTALCODE", "varchar(20)" },
    { "AADR_PARSED_OK", "integer" },
    { "POSTAADR_1", "varchar(40)" },
    { "POSTAADR_2", "varchar(40)" },
    { "POSTAADR_COUNTRY_CODE", "varchar(5)" },
    { "POSTAADR_COUNTRY", "varchar(40)" },
    { "POSTAADR_CITY", "varchar(30)" },
    { "POSTAADR_COUNTY", "varchar(30)" },
    { "POSTAADR_POSTALCODE", "varchar(20)" },
    { "POSTAADR_PARSED_OK", "integer" },
    { "OSTU_VIIDE", "varchar(30)" },
    { "KM_VABASTUS_TOEND", "smallint" },
    { "AGENT_ID", "integer" },
    { "SYNNI_PAEV", "smallint" },
    { "SYNNI_KUU", "smallint" },
    { "SYNNI_AASTA", "smallint" },
    { "DOK_NR", "varchar(20)" },
    { "DOK_VALJASTATUD", "date" },
    { "AGENT_NIMI", nullptr },
    { "VIITENUMBER", "varchar(30)" },
    { "KASUTA_TEIST_KEELT", "smallint" },
    { "ISIKUKOOD", "varchar(20)" },
    { "EESNIMI", "varchar(50)" },
    { "PERENIMI", "varchar(50)" },
    { "WEB_UID", "varchar(20)" },
    { "WEB_PW", "varchar(40)" },
    { "EMTAK_KOOD", "varchar(25)" },
    { "EMTAK_NIMI", nullptr },
    { "HANKIJA", "integer" },
    { "RIIGI_NIMI", nullptr },
};

// The read columns of a partner row (alias P), with its group-1 link (AV).
QString finPartnerColumn(const FinColumn &c)
{
    // ALLKONTO_NR comes from the link table, and the names of the agent and the activity from
    // subselects, which give null when nothing matches and so cannot drop or double a partner row
    // the way another join might.
    const QString name = QLatin1String(c.name);
    if (name == QLatin1String("ALLKONTO_NR")) return QStringLiteral("AV.ALLKONTO_NR");
    if (name == QLatin1String("AGENT_NIMI"))
        return QStringLiteral("(select A.NIMI from PARTNER A where A.PART_ID = P.AGENT_ID) as AGENT_NIMI");
    if (name == QLatin1String("EMTAK_NIMI"))
        return QStringLiteral(
            "(select E.EMTAK_NIMI from EMTAKID E where E.EMTAK_KOOD = P.EMTAK_KOOD) as EMTAK_NIMI");
    if (name == QLatin1String("RIIGI_NIMI"))
        return QStringLiteral("cast(null as varchar(100)) as RIIGI_NIMI");
    // Any other name is a column of PARTNER itself, FULL_NAME included; REGNR becomes P.REGNR.
    return QStringLiteral("P.") + name;
}

// The same column of a sub-account without a partner (alias A).
QString finSubAccountColumn(const FinColumn &c)
{
    // Returns the expression that stands in the same position as finPartnerColumn's, without
    // aliases: in a union the first select names the columns.
    const QString name = QLatin1String(c.name);
    if (name == QLatin1String("ALLKONTO_NR")) return QStringLiteral("A.ALLKONTO_NR");
    // The sub-account's name stands in for the partner's, so these rows sort among the partners by
    // name and a partner saved from one starts with that name.
    if (name == QLatin1String("NIMI")) return QStringLiteral("A.ALLKONTO_NIMI");
    if (name == QLatin1String("FULL_NAME")) return QStringLiteral("cast(A.ALLKONTO_NIMI as varchar(163))");
    // The same value the partner half selects on, so a sub-account row that is saved becomes a
    // partner that half will find.
    if (name == QLatin1String("TYYP_KOOD")) return QStringLiteral("1");
    if (name == QLatin1String("AGENT_NIMI") || name == QLatin1String("EMTAK_NIMI")
        || name == QLatin1String("RIIGI_NIMI"))
        return QStringLiteral("cast(null as varchar(100))");
    // A typed null keeps the union's column types in agreement: REGNR gives cast(null as
    // varchar(20)).
    return QStringLiteral("cast(null as %1)").arg(QLatin1String(c.type));
}

// The text ends inside its where clause and has no order by, so a caller can append a further
// condition or a union; buildPartnFin does both.
QString finPartnerSelect()
{
    QStringList columns;
    for (const FinColumn &c : FinColumns)
        columns << finPartnerColumn(c);
    // AKG_ID is tested in the join and not in the where clause: there it would drop the partners
    // that have no group-1 link, who now appear with a null ALLKONTO_NR.
    return QStringLiteral("select ") + columns.join(QStringLiteral(", "))
        + QStringLiteral("\nfrom PARTNER P\n"
                         "left join PART_AK_VAST AV on AV.PART_ID = P.PART_ID and AV.AKG_ID = 1\n"
                         "where P.TYYP_KOOD = 1");
}

// PART_ID is null in these rows, and that is how quPartnFinBeforePost recognises them.
QString finSubAccountSelect()
{
    QStringList columns;
    for (const FinColumn &c : FinColumns)
        columns << finSubAccountColumn(c);
    // A sub-account number can stand under several group-1 accounts; distinct folds the rows that
    // agree in number and name into one. The link is checked together with its partner, so a link
    // row whose partner does not exist does not hide the sub-account.
    return QStringLiteral("select distinct ") + columns.join(QStringLiteral(", "))
        + QStringLiteral("\nfrom ALLKONTOD A\n"
                         "join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR\n"
                         "where K.AKG_ID = 1 and not exists (select 1 from PART_AK_VAST V\n"
                         "  join PARTNER VP on VP.PART_ID = V.PART_ID\n"
                         "  where V.AKG_ID = 1 and V.ALLKONTO_NR = A.ALLKONTO_NR)");
}

// The columns that inserts and updates write. Those read from other tables are left out, and so is
// FULL_NAME, which the set shows read-only.
QStringList finStoredColumns()
{
    QStringList stored;
    for (const FinColumn &c : FinColumns) {
        const QString name = QLatin1String(c.name);
        if (name != QLatin1String("ALLKONTO_NR") && name != QLatin1String("FULL_NAME")
            && name != QLatin1String("AGENT_NIMI") && name != QLatin1String("EMTAK_NIMI")
            && name != QLatin1String("RIIGI_NIMI"))
            stored << name;
    }
    return stored;
}

} // namespace

void TPartnersModule::buildPartnFin()
{
    quPartnFin.Name = QStringLiteral("quPartnFin");
    // The positions follow FinColumns: 3 is NIMI, 2 is ALLKONTO_NR and 1 is PART_ID. Moving one of
    // the first three entries changes the sorting.
    quPartnFin.setSQL(finPartnerSelect() + QStringLiteral("\nunion all\n") + finSubAccountSelect()
        + QStringLiteral("\norder by 3, 2, 1"));
    quPartnFin.Update
        = db::TableUpdateSql(QStringLiteral("PARTNER"), finStoredColumns(), { QStringLiteral("PART_ID") });
    // One row is reread through the partner half alone, since a posted row has its PART_ID by
    // then. The added condition continues that select's where clause.
    quPartnFin.Update.RefreshSQL = finPartnerSelect() + QStringLiteral(" and P.PART_ID = :PART_ID");
    // Kept apart because quPartnFinBeforePost puts this text in the place of ModifySQL when a
    // sub-account row is saved.
    m_partnFinInsertSql = quPartnFin.Update.InsertSQL;
    quPartnFin.OnNewRecord = [this](db::DataSet &ds) { quPartnerNewRecord(ds); };
    // BeforePost may swap the modify statement; AfterPost and AfterCancel both put it back, so the
    // three handlers have to stay together.
    quPartnFin.BeforePost = [this](db::DataSet &ds) { quPartnFinBeforePost(ds); };
    quPartnFin.AfterPost = [this](db::DataSet &ds) { quPartnFinAfterPost(ds); };
    quPartnFin.AfterCancel = [this](db::DataSet &ds) { quPartnFinAfterCancel(ds); };
    quPartnFin.AfterOpen = [this](db::DataSet &ds) { quPartnFinAfterOpen(ds); };
    quPartnFin.AfterClose = [this](db::DataSet &ds) { quPartnFinAfterClose(ds); };
}

// A positive JAEKLIENT fills KLIENT when that is still 0: setting 1 makes KLIENT 1, while a KLIENT
// of 2 stays. Setting JAEKLIENT back to 0 does not touch KLIENT.
void TPartnersModule::quPartnFinJAEKLIENTChange(db::Field &field)
{
    db::Field *client = field.dataSet()->FindField(QStringLiteral("KLIENT"));
    if (field.AsInteger() > 0 && client && client->AsInteger() == 0) client->setAsInteger(field.AsInteger());
}

// Gives a row without a key its PART_ID and, for a sub-account row, prepares the insert and the
// link that quPartnFinAfterPost completes.
void TPartnersModule::quPartnFinBeforePost(db::DataSet &dataSet)
{
    db::Field *key = dataSet.FieldByName(QStringLiteral("PART_ID"));
    // Zero covers both a newly appended partner and a sub-account row; the sub-account number read
    // below tells them apart.
    if (key->AsInteger() == 0) {
        db::Transaction &transaction = transactionOf(dataSet);
        transaction.ensureStarted();
        // Drawn before the post, because the insert needs the key and the link written afterwards
        // refers to it.
        key->setAsLargeInt(db::GenId(transaction, QStringLiteral("PART_ID_GEN")));
        // A sub-account row becomes a new partner: the row is inserted, not
        // updated, and linked to its sub-account after the post.
        const int subAccount = db::col::optionalText(dataSet, "ALLKONTO_NR").toInt();
        // An appended partner without a sub-account number gives 0 here and is posted with the
        // set's usual statements.
        if (subAccount != 0) {
            PendingSubAccount = subAccount;
            // Saved only while nothing is held; a second save would store the insert text already
            // standing in ModifySQL as if it were the original.
            if (SavedPartnFinModifySql.isEmpty()) SavedPartnFinModifySql = quPartnFin.Update.ModifySQL;
            // The row came from the select, so for the set its post is a modification. With the
            // insert text in ModifySQL that modification creates the PARTNER row.
            quPartnFin.Update.ModifySQL = m_partnFinInsertSql;
        }
    }
    // The handling shared with the ordinary partner set comes last and so finds the key already
    // filled.
    quPartnerBeforePost(dataSet);
}

void TPartnersModule::quPartnFinAfterPost(db::DataSet &dataSet)
{
    // Put back first, ahead of the early return and of the calls that can fail, so the next edited
    // partner is updated and not inserted.
    if (!SavedPartnFinModifySql.isEmpty()) {
        quPartnFin.Update.ModifySQL = SavedPartnFinModifySql;
        SavedPartnFinModifySql.clear();
    }
    // Nothing is pending after an ordinary partner was saved, and no link is written.
    if (PendingSubAccount == 0) return;
    const int subAccount = PendingSubAccount;
    const QString givenAccount = PendingSubAccountAccount;
    // Clears both pending values on every way out, also when the link fails; otherwise the next
    // post would link its partner to this sub-account.
    const auto forget = rtl::onScopeExit([this] {
        PendingSubAccount = 0;
        PendingSubAccountAccount.clear();
    });
    db::Transaction &transaction = transactionOf(dataSet);
    // An account handed over in PendingSubAccountAccount goes first; without one the chart is
    // asked for an account of group 1. It may come back empty, which addSubAccountLink allows for.
    const QString account = givenAccount.isEmpty()
        ? dm->Main->GeneralChart->FindAccountBySubAccountGroup(1, &transaction)
        : givenAccount;
    // Read before the refresh, after which another row may be current.
    const int partnerId = db::col::optionalText(dataSet, "PART_ID").toInt();
    addSubAccountLink(subAccount, partnerId, transaction, account);
    // The link must be written by now: the reread then drops the sub-account from the unlinked
    // half and shows its number beside the new partner.
    dataSet.Refresh();
    dataSet.Locate(QStringLiteral("PART_ID"), partnerId);
}

// Undoes what quPartnFinBeforePost prepared. Left in place, the insert text would run for the next
// edited partner, and the pending number would link that partner to the abandoned sub-account.
void TPartnersModule::quPartnFinAfterCancel(db::DataSet &)
{
    if (!SavedPartnFinModifySql.isEmpty()) {
        quPartnFin.Update.ModifySQL = SavedPartnFinModifySql;
        SavedPartnFinModifySql.clear();
    }
    PendingSubAccountAccount.clear();
    PendingSubAccount = 0;
}

void TPartnersModule::quPartnFinAfterOpen(db::DataSet &dataSet)
{
    // The handlers hang on the set's field objects, so they are attached at each open. FindField
    // may return null, and such a column is passed over.
    bindRecordHandlers(dataSet);
    if (db::Field *f = dataSet.FindField(QStringLiteral("JAEKLIENT")))
        f->OnChange = [this](db::Field &field) { quPartnFinJAEKLIENTChange(field); };
    for (const char *name : { "AGENT_ID", "AGENT_NIMI" })
        if (db::Field *f = dataSet.FindField(QLatin1String(name)))
            f->OnSetText = [this](db::Field &field, const QString &t) { dm->OnSetInputTextCheck(field, t); };
    if (db::Field *f = dataSet.FindField(QStringLiteral("FULL_NAME"))) f->ReadOnly = true;

    // The agent lookup reads on the set's transaction while the set is open;
    // the set's close gives it back (quPartnFinAfterClose).
    db::Transaction &transaction = transactionOf(dataSet);
    // The transaction is changed only when it differs, and a lookup already open on the right one
    // is left as it is.
    if (quAgentLU.transaction() != &transaction) quAgentLU.setTransaction(&transaction);
    if (!quAgentLU.Active()) quAgentLU.Open();
}

void TPartnersModule::quPartnFinAfterClose(db::DataSet &)
{
    // The agent lookup is shared with quPartner. It is handed back when that set is closed too;
    // otherwise it must move off this set's transaction.
    if (!quPartner.Active()) {
        ReturnLookups({ &quAgentLU });
        return;
    }
    // The partner set is still open: the lookup reads on its transaction again.
    if (quAgentLU.transaction() != quPartner.transaction()) {
        quAgentLU.setTransaction(quPartner.transaction());
        quAgentLU.Open();
    }
}

// --- sub-account links ---------------------------------------------------------------------

int TPartnersModule::partnerSubAccount(int partnerId, db::Transaction &transaction)
{
    // Joins the caller's transaction, so a link written there but not yet committed is seen.
    db::TransactionScope scope(transaction, db::TransactionScope::Join);
    db::SqlStatement query(&transaction);
    query.setSQL(
        QStringLiteral("select ALLKONTO_NR from PART_AK_VAST where PART_ID = :PART_ID and AKG_ID = 1"));
    query.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    query.ExecQuery();
    // -1 stands for no link as well as for a link without a number, so callers test for a value
    // above 0.
    const int subAccount = query.Eof() || query.IsNull(0) ? -1 : query.AsInteger(0);
    query.Close();
    scope.commit();
    return subAccount;
}

void TPartnersModule::addSubAccountLink(
    int subAccount, int partnerId, db::Transaction &transaction, const QString &account)
{
    // The sub-account belongs to the account's group; the set holds only
    // group-1 sub-accounts, so a missing account still means group 1.
    const int group
        = account.isEmpty() ? -1 : dm->Main->Accounts->GetAccountSubAccountGroup(account, &transaction);
    db::SqlStatement insert(&transaction);
    insert.setSQL(QStringLiteral("insert into PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID)\n"
                                 "values (:AKG_ID, :ALLKONTO_NR, :PART_ID)"));
    // An empty account gives -1 above and an account without a group no positive number; both are
    // stored as group 1, the group that finPartnerSelect joins on.
    insert.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(group > 0 ? group : 1);
    insert.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
    insert.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    insert.ExecQuery();
}
