/*
 * Sets up the editable sets around a partner: its places, its contacts, the register of persons,
 * the partners of one person and the relations between parties. Build gives each set its select,
 * the columns it writes, its key generator and its handlers, and the handlers then do the work as
 * rows are opened, added, shown and posted. Places and contacts follow the current partner, while
 * the person and relation sets have no master. ReplaceOrDeletePartnerPlace stands apart: it moves
 * references from one place to another and deletes the old place in the transaction it is given.
 */
#include "common/masterdata/partnercontacts.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/tradelookups.h"
#include "common/masterdata/partners.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <utility>
#include <vector>

namespace
{

// The stored columns of the tables and views the sets write.
const QStringList PlaceColumns = db::ColumnList(
    "PART_KOHT_ID,PART_ID,NIMI,AADR,POSTAADR,E_POST,EPOST,TEL,TEL2,FAX,JUHT_NIMI,JUHT_PERE,"
    "RAAMV_NIMI,RAAMV_PERE,KOMMENT,AGENT_ID,RIIGI_KOOD,KMREGNR,KMREG_KUUP,KMREG_KUSTUT_KUUP,"
    "TOLLITSOONIS,AADR_1,AADR_2,AADR_COUNTRY_CODE,AADR_COUNTRY,AADR_CITY,AADR_COUNTY,"
    "AADR_POSTALCODE,AADR_PARSED_OK,POSTAADR_1,POSTAADR_2,POSTAADR_COUNTRY_CODE,POSTAADR_COUNTRY,"
    "POSTAADR_CITY,POSTAADR_COUNTY,POSTAADR_POSTALCODE,POSTAADR_PARSED_OK");
// KOGUNIMI and AGENT_NIMI are selected from the view but are missing here on purpose of writing:
// only the listed columns go into the update, while the agent is stored by AGENT_ID.
const QStringList PersonColumns = db::ColumnList(
    "ISIK_ID,EESNIMI,PERENIMI,AADRESS,POSTAADR,E_POST,TEL,TEL2,FAX,KOMMENT,SYNNI_PAEV,SYNNI_KUU,"
    "SYNNI_AASTA,ISIKUKOOD,DOK_NR,DOK_VALJASTATUD,RIIGI_KOOD,KASUTA_TEIST_KEELT,ISIKU_TYYP,AGENT_ID");
// Used by both sets over PART_KONT, the contacts of a partner and the partners of a person. A new
// stored column must be added here and to both selects.
const QStringList ContactColumns = db::ColumnList(
    "PK_ID,PART_ID,ISIK_ID,AMET,KOMMENT,ON_ESINDUSOIGUS,ON_TELL_OIGUS,TEL,TEL2,E_POST,PART_KOHT_ID");
const QStringList RelationColumns = db::ColumnList(
    "PART_SEOTUS_ID,PART_ID,SEOTUSELIIK_ID,SEOTUD_ALATES,SEOTUD_KUNI,OSALUSE_MAAR,TEGEVUSALA");

// RIIGI_NIMI is only an empty place in the row. Its text comes from the OnGetText handler that
// Build sets, so sorting or searching by it in SQL would find nulls.
const char *const PlacesSelect = "select K.*, cast(null as varchar(100)) as RIIGI_NIMI\n"
                                 "from PARTNER_KOHT K\n";

const char *const PersonsSelect
    = "select AADRESS, E_POST, EESNIMI, PERENIMI, KOGUNIMI, FAX, ISIK_ID, KOMMENT, POSTAADR, TEL, TEL2,\n"
      "  SYNNI_PAEV, SYNNI_KUU, SYNNI_AASTA, ISIKUKOOD, DOK_NR, DOK_VALJASTATUD, RIIGI_KOOD,\n"
      "  KASUTA_TEIST_KEELT, ISIKU_TYYP, AGENT_ID, AGENT_NIMI\n"
      "from ISIKUD_VIEW\n";

// The person's own contact columns are named after the contact's columns with "_ISIK" added.
// quPartKontE_POSTGetText builds the name that way, so renaming an alias here would silently stop
// its fallback.
const char *const ContactsSelect
    = "select PART_KONT.AMET, PART_KONT.ISIK_ID, PART_KONT.KOMMENT, PART_KONT.PART_ID, PART_KONT.PK_ID,\n"
      "  PART_KONT.ON_ESINDUSOIGUS, PART_KONT.ON_TELL_OIGUS, PART_KONT.TEL, PART_KONT.TEL2,\n"
      "  PART_KONT.E_POST, ISIKUD_VIEW.TEL as TEL_ISIK, ISIKUD_VIEW.TEL2 as TEL2_ISIK,\n"
      "  ISIKUD_VIEW.E_POST as E_POST_ISIK, ISIKUD_VIEW.KOGUNIMI as ISIK_NIMI, PART_KONT.PART_KOHT_ID,\n"
      "  PARTNER_KOHT.NIMI as PART_KOHT_NIMI\n"
      "from PART_KONT\n"
      "left join ISIKUD_VIEW on ISIKUD_VIEW.ISIK_ID = PART_KONT.ISIK_ID\n"
      "left join PARTNER_KOHT on PARTNER_KOHT.PART_KOHT_ID = PART_KONT.PART_KOHT_ID\n";

// The same table as in ContactsSelect seen from the person's side, therefore joined to the
// partner's name and not to the person's.
const char *const PersonPartnersSelect
    = "select PART_KONT.PK_ID, PART_KONT.PART_ID, PART_KONT.ISIK_ID, PART_KONT.AMET, PART_KONT.KOMMENT,\n"
      "  PART_KONT.ON_ESINDUSOIGUS, PART_KONT.ON_TELL_OIGUS, PART_KONT.TEL, PART_KONT.TEL2,\n"
      "  PART_KONT.E_POST, PART_KONT.PART_KOHT_ID, PARTNER.FULL_NAME as PART_NIMI,\n"
      "  PARTNER_KOHT.NIMI as PART_KOHT_NIMI\n"
      "from PART_KONT\n"
      "left join PARTNER on PARTNER.PART_ID = PART_KONT.PART_ID\n"
      "left join PARTNER_KOHT on PARTNER_KOHT.PART_KOHT_ID = PART_KONT.PART_KOHT_ID\n";

// SEOTUSELIIK_NIMI is an empty column filled for display by quSeotudPartneridCalcFields; only the
// kind's id is stored.
const char *const RelationsSelect
    = "select S.PART_SEOTUS_ID, S.PART_ID, P.FULL_NAME as PART_NIMI, S.SEOTUSELIIK_ID,\n"
      "  cast(null as varchar(255)) as SEOTUSELIIK_NIMI, S.SEOTUD_ALATES, S.SEOTUD_KUNI, S.OSALUSE_MAAR,\n"
      "  S.TEGEVUSALA\n"
      "from PART_SEOTUS S\n"
      "left join PARTNER P on P.PART_ID = S.PART_ID\n";

} // namespace

void TPartnerContactsModule::Build()
{
    db::DataSet *partner = &dm->Partners->quPartner;
    // The two lambdas hold nothing but this. The AfterOpen handlers capture them by value, because
    // they run long after Build has returned and its local variables are gone.
    const auto inputCheck = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    const auto dateText = [this](db::Field &f, const QString &text) { dm->OnDateFieldSetText(f, text); };

    // --- places ----------------------------------------------------------------------
    db::Query &places = quPartneriKoht;
    places.Name = QStringLiteral("quPartneriKoht");
    places.setSQL(QString::fromLatin1(PlacesSelect)
        + QStringLiteral("where K.PART_ID = :PART_ID\n"
                         "order by K.NIMI"));
    finance::MakeEditable(
        places, QStringLiteral("PARTNER_KOHT"), PlaceColumns, { QStringLiteral("PART_KOHT_ID") });
    places.setMaster(partner);
    TdmLaduMainData::PostMasterFirst(places);
    places.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("TOLLITSOONIS"))->setAsInteger(0); };
    finance::KeyFromGenerator(places, QStringLiteral("PART_KOHT_ID"), QStringLiteral("PART_KOHT_ID_GEN"));
    places.AfterOpen = [this, inputCheck, dateText](db::DataSet &ds) {
        quPartneriKohtAfterOpen(ds);
        ds.FieldByName(QStringLiteral("NIMI"))->Required = true;
        db::SetDisplayLabels(ds,
            { { "NIMI", QStringLiteral("Tegevuskoha nimi") },
                { "AADR", QStringLiteral("Tegevuskoha aadress") } });
        for (const char *date : { "KMREG_KUUP", "KMREG_KUSTUT_KUUP" })
            ds.FieldByName(QLatin1String(date))->OnSetText = dateText;
        for (const char *code : { "AADR_COUNTRY_CODE", "POSTAADR_COUNTRY_CODE" })
            ds.FieldByName(QLatin1String(code))->OnSetText = [this](db::Field &f, const QString &text) {
                dm->Partners->OnAadrOsaRiigiKoodSetText(f, text);
            };
        // The country's name is worked out by the partners module from the row of this set, so
        // places and partners show it in the same way.
        ds.FieldByName(QStringLiteral("RIIGI_NIMI"))->OnGetText
            = [this](const db::Field &f, bool) { return dm->Partners->quPartnerCalcFields(*f.dataSet()); };
        // The name is computed, so there is nothing to store if the user typed over it.
        ds.FieldByName(QStringLiteral("RIIGI_NIMI"))->ReadOnly = true;
    };
    places.AfterClose = [this](db::DataSet &ds) { quPartneriKohtAfterClose(ds); };

    // --- persons ---------------------------------------------------------------------
    db::Query &persons = quKontIsikud;
    persons.Name = QStringLiteral("quKontIsikud");
    // There is no condition and no master: the set holds all persons of the view, not those of the
    // current partner.
    persons.setSQL(QString::fromLatin1(PersonsSelect) + QStringLiteral("order by EESNIMI, PERENIMI"));
    finance::MakeEditable(
        persons, QStringLiteral("ISIKUD_VIEW"), PersonColumns, { QStringLiteral("ISIK_ID") });
    // After a save the row is read again by its key, which brings in the view's own columns, such
    // as the full name, for the new values.
    persons.Update.RefreshSQL
        = QString::fromLatin1(PersonsSelect) + QStringLiteral("where ISIK_ID = :ISIK_ID");
    persons.AfterOpen = [this](db::DataSet &ds) { quKontIsikudAfterOpen(ds); };
    persons.OnNewRecord = [this](db::DataSet &ds) { quKontIsikudNewRecord(ds); };
    persons.BeforeClose = [this](db::DataSet &ds) { quKontIsikudBeforeClose(ds); };
    // Where the view writes partners, a new person takes a partner key: a
    // generator of its own would hand out keys the partners already use.
    persons.BeforePost = [this](db::DataSet &ds) {
        // The generator is picked when a row is posted, not in Build, so the flag's value at that
        // moment counts.
        db::AssignGeneratedKey(ds, QStringLiteral("ISIK_ID"),
            dm->Main->ContactsArePartners ? QStringLiteral("PART_ID_GEN") : QStringLiteral("K_ISIK_ID_GEN"));
    };

    // --- contacts of the current partner ----------------------------------------------
    db::Query &contacts = quPartKont;
    contacts.Name = QStringLiteral("quPartKont");
    contacts.setSQL(QString::fromLatin1(ContactsSelect)
        + QStringLiteral("where PART_KONT.PART_ID = :PART_ID\n"
                         "order by ISIKUD_VIEW.KOGUNIMI"));
    finance::MakeEditable(contacts, QStringLiteral("PART_KONT"), ContactColumns, { QStringLiteral("PK_ID") });
    // The person's name and own contacts, and the place's name, follow the row.
    contacts.Update.RefreshSQL
        = QString::fromLatin1(ContactsSelect) + QStringLiteral("where PART_KONT.PK_ID = :PK_ID");
    contacts.setMaster(partner);
    TdmLaduMainData::PostMasterFirst(contacts);
    contacts.OnNewRecord = [](db::DataSet &ds) {
        // A new contact may place orders but has no right of representation until the user grants
        // it.
        ds.FieldByName(QStringLiteral("ON_ESINDUSOIGUS"))->setAsInteger(0);
        ds.FieldByName(QStringLiteral("ON_TELL_OIGUS"))->setAsInteger(1);
    };
    contacts.BeforePost = [this](db::DataSet &ds) { quPartKontBeforePost(ds); };
    finance::KeyFromGenerator(contacts, QStringLiteral("PK_ID"), QStringLiteral("PK_ID_GEN"));
    contacts.AfterOpen = [inputCheck](db::DataSet &ds) {
        for (const char *key : { "PART_ID", "ISIK_ID" })
            ds.FieldByName(QLatin1String(key))->Required = true;
        ds.FieldByName(QStringLiteral("ISIK_ID"))->OnSetText = inputCheck;
        ds.FieldByName(QStringLiteral("PART_KOHT_ID"))->OnSetText = inputCheck;
        ds.FieldByName(QStringLiteral("PART_KOHT_ID"))->Visible = false;
        // One handler serves the three columns, because it derives the name of the person's column
        // from the field it is called for.
        for (const char *own : { "E_POST", "TEL", "TEL2" })
            ds.FieldByName(QLatin1String(own))->OnGetText = &TPartnerContactsModule::quPartKontE_POSTGetText;
        db::SetDisplayLabels(ds,
            { { "ON_ESINDUSOIGUS", QStringLiteral("Esindusõigus") },
                { "ON_TELL_OIGUS", QStringLiteral("VõibOstutellimusiTeha") },
                { "PART_KOHT_NIMI", QStringLiteral("PartneriTegevuskoht") } });
    };

    // --- partners of a person ----------------------------------------------------------
    db::Query &personPartners = quKontPart;
    personPartners.Name = QStringLiteral("quKontPart");
    // No master is set here, so ISIK_ID has to be given a value before the set is opened. PK_ID as
    // the last sort key keeps a fixed order when a partner appears more than once for the person.
    personPartners.setSQL(QString::fromLatin1(PersonPartnersSelect)
        + QStringLiteral("where PART_KONT.ISIK_ID = :ISIK_ID\n"
                         "order by PARTNER.FULL_NAME, PART_KONT.PK_ID"));
    finance::MakeEditable(
        personPartners, QStringLiteral("PART_KONT"), ContactColumns, { QStringLiteral("PK_ID") });
    personPartners.Update.RefreshSQL
        = QString::fromLatin1(PersonPartnersSelect) + QStringLiteral("where PART_KONT.PK_ID = :PK_ID");
    finance::KeyFromGenerator(personPartners, QStringLiteral("PK_ID"), QStringLiteral("PK_ID_GEN"));

    quKontNimiLU.Name = QStringLiteral("quKontNimiLU");
    quKontNimiLU.setSQL(QStringLiteral("select KOGUNIMI from ISIKUD_VIEW where ISIK_ID = :ISIK_ID"));
    quKontNimiLU.ReadOnly = true;

    // --- related parties -----------------------------------------------------------------
    db::Query &relations = quSeotudPartnerid;
    // All relations are listed, with no condition on a partner. The start date and the key settle
    // the order among rows of the same partner.
    relations.Name = QStringLiteral("quSeotudPartnerid");
    relations.setSQL(QString::fromLatin1(RelationsSelect)
        + QStringLiteral("order by P.FULL_NAME, S.SEOTUD_ALATES, S.PART_SEOTUS_ID"));
    finance::MakeEditable(
        relations, QStringLiteral("PART_SEOTUS"), RelationColumns, { QStringLiteral("PART_SEOTUS_ID") });
    relations.Update.RefreshSQL
        = QString::fromLatin1(RelationsSelect) + QStringLiteral("where S.PART_SEOTUS_ID = :PART_SEOTUS_ID");
    finance::KeyFromGenerator(
        relations, QStringLiteral("PART_SEOTUS_ID"), QStringLiteral("GEN_PART_SEOTUS_ID"));
    relations.AfterOpen = [this, inputCheck, dateText](db::DataSet &ds) {
        for (const char *key : { "PART_ID", "SEOTUSELIIK_ID" })
            ds.FieldByName(QLatin1String(key))->Required = true;
        for (const char *chosen : { "PART_NIMI", "SEOTUSELIIK_NIMI" })
            ds.FieldByName(QLatin1String(chosen))->OnSetText = inputCheck;
        // The select returns null for this column, so the name is looked up by the row's kind id
        // each time it is shown.
        ds.FieldByName(QStringLiteral("SEOTUSELIIK_NIMI"))->OnGetText
            = [this](const db::Field &f, bool) { return quSeotudPartneridCalcFields(*f.dataSet()); };
        for (const char *date : { "SEOTUD_ALATES", "SEOTUD_KUNI" })
            ds.FieldByName(QLatin1String(date))->OnSetText = dateText;
        db::Field *share = ds.FieldByName(QStringLiteral("OSALUSE_MAAR"));
        share->OnSetText = [this](db::Field &f, const QString &text) { dm->OnNumericFieldSetText(f, text); };
        share->DisplayFormat = QStringLiteral("#,##0.00");
    };
}

// --- places -------------------------------------------------------------------------------

void TPartnerContactsModule::quPartneriKohtAfterOpen(db::DataSet &dataSet)
{
    db::Query &agents = dm->Partners->quAgentLU;
    db::Transaction *own = static_cast<db::Query &>(dataSet).transaction();
    // The agent lookup is shared with the partner set. It is moved to the transaction of the
    // places and has to be closed first; if it is there already, it is left alone.
    if (agents.transaction() != own) {
        agents.Close();
        agents.setTransaction(own);
    }
    agents.Open();
    dataSet.FieldByName(QStringLiteral("RIIGI_KOOD"))->OnSetText
        = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
}

void TPartnerContactsModule::quPartneriKohtAfterClose(db::DataSet &)
{
    // The partner set uses the same agent lookup, so it is given back only when that set is closed
    // as well.
    if (!dm->Partners->quPartner.Active()) dm->Partners->ReturnLookups({ &dm->Partners->quAgentLU });
}

bool TPartnerContactsModule::ReplaceOrDeletePartnerPlace(
    int, int oldPlaceId, db::Transaction &transaction, int newPlaceId)
{
    // Equal ids must stop here: the updates would change nothing and the delete would then remove
    // the place that is meant to stay.
    if (oldPlaceId == 0 || oldPlaceId == newPlaceId) return true;
    db::TransactionScope scope(transaction, db::TransactionScope::Join);
    db::SqlStatement sql(&transaction);
    // For statements without parameters. The one statement object is reused throughout, so it is
    // closed after each run.
    const auto run = [&sql](const QString &text) {
        sql.setSQL(text);
        sql.ExecQuery();
        sql.Close();
    };
    // A caller's transaction keeps nothing of a replacement that failed half
    // way: the references moved so far go back with the savepoint.
    run(QStringLiteral("savepoint REPLACE_PARTNER_PLACE"));
    try {
        // Without a new place (0 or less) no reference is moved and only the delete below runs. If
        // the database refuses it, the error is shown to the user.
        if (newPlaceId > 0) {
            // The tables whose references are moved. A further table that refers to PARTNER_KOHT
            // has to be added here, or its rows would keep the old id when the place is deleted.
            std::vector<std::pair<const char *, const char *>> references
                = { { "L_DOK_HEAD", "PART_KOHT_ID" }, { "OMA_LADU", "REALIS_PART_KOHT_ID" },
                      { "PART_KONT", "PART_KOHT_ID" } };
            // The order table is touched only when the program works with web-shop orders.
            if (dm->Main->HasWebShopOrders) references.emplace_back("W_ORDER_HEAD", "PART_KOHT_ID");
            for (const auto &[table, column] : references) {
                // Table and column names cannot be bound as parameters, so they are put into the
                // text from the fixed list above; %2 is filled in at both places. The ids are
                // bound.
                sql.setSQL(QStringLiteral("update %1 set %2 = :NEW_ID where %2 = :OLD_ID")
                               .arg(QLatin1String(table), QLatin1String(column)));
                sql.ParamByName(QStringLiteral("NEW_ID")).setAsInteger(newPlaceId);
                sql.ParamByName(QStringLiteral("OLD_ID")).setAsInteger(oldPlaceId);
                sql.ExecQuery();
                sql.Close();
            }
        }
        // Comes after the updates, when the rows of the listed tables already point to the new
        // place.
        sql.setSQL(QStringLiteral("delete from PARTNER_KOHT where PART_KOHT_ID = :OLD_ID"));
        sql.ParamByName(QStringLiteral("OLD_ID")).setAsInteger(oldPlaceId);
        sql.ExecQuery();
        sql.Close();
        // The savepoint is released only after all statements have succeeded, and before the
        // commit.
        run(QStringLiteral("release savepoint REPLACE_PARTNER_PLACE"));
        scope.commitRetaining();
        return true;
    } catch (const std::exception &e) {
        // The message is taken before the clean-up, whose own statements may fail too.
        QString message = finance::ErrorMessage(e);
        try {
            // The statement that threw may still be open, and it is needed again for the rollback
            // to the savepoint. If the clean-up itself throws, that error is dropped so that the
            // user sees the first one.
            if (sql.Open()) sql.Close();
            run(QStringLiteral("rollback to savepoint REPLACE_PARTNER_PLACE"));
            scope.rollback();
        } catch (const std::exception &) {
        }
        if (message.trimmed().isEmpty()) message = _(QStringLiteral("Tundmatu viga"));
        ui::messageBox(ui::mtError,
            newPlaceId > 0 ? QStringLiteral("Tegevuskoha asendamine")
                           : QStringLiteral("Tegevuskoha kustutamine"),
            _(QStringLiteral("Tekkis viga:")) + QLatin1Char('\n') + message);
        // The error has been shown already, so the caller learns of the failure from the result
        // and not from an exception.
        return false;
    }
}

// --- persons and contacts -----------------------------------------------------------------

void TPartnerContactsModule::quKontIsikudAfterOpen(db::DataSet &dataSet)
{
    db::Field *country = dataSet.FieldByName(QStringLiteral("RIIGI_KOOD"));
    country->OnSetText = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    country->Required = true;
}

void TPartnerContactsModule::quKontIsikudNewRecord(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("ISIKU_TYYP"))->setAsInteger(1);
    // A new person gets the current agent only when there is one. The name is set along with the
    // id because the joined AGENT_NIMI would otherwise stay empty until the row is read again.
    if (dm->Partners->CurrentAgentId > 0) {
        dataSet.FieldByName(QStringLiteral("AGENT_ID"))->setAsInteger(dm->Partners->CurrentAgentId);
        dataSet.FieldByName(QStringLiteral("AGENT_NIMI"))->setAsString(dm->Partners->CurrentAgentName);
    }
}

void TPartnerContactsModule::quKontIsikudBeforeClose(db::DataSet &)
{
    // The partners listed there belong to a person of this set, so they are closed before it.
    quKontPart.Close();
}

void TPartnerContactsModule::quPartKontBeforePost(db::DataSet &dataSet)
{
    // Only when persons are partners do both keys come from the same numbers. Otherwise person 15
    // and partner 15 have nothing to do with each other, and the check would refuse a valid
    // contact.
    if (!dm->Main->ContactsArePartners) return;
    const db::Field *partnerId = dataSet.FieldByName(QStringLiteral("PART_ID"));
    const db::Field *personId = dataSet.FieldByName(QStringLiteral("ISIK_ID"));
    // Thrown before the row is posted, so the contact is not stored.
    if (!partnerId->IsNull() && partnerId->AsInteger() == personId->AsInteger())
        throw EAppError(_(QStringLiteral("Partnerit ei saa iseenda kontaktisikuks määrata")));
}

QString TPartnerContactsModule::quPartKontE_POSTGetText(const db::Field &field, bool display)
{
    const QString own = field.AsString();
    // For editing, the contact's own value is returned even when empty. With the person's value in
    // the editor, it could be saved as the contact's own and would no longer follow the person.
    if (!own.isEmpty() || !display) return own;
    // An empty TEL shows the value of TEL_ISIK. A set without such a column shows empty text,
    // since FindField is checked for null.
    const db::Field *person = field.dataSet()->FindField(field.FieldName() + QStringLiteral("_ISIK"));
    return person ? person->AsString() : QString();
}

// --- related parties ------------------------------------------------------------------------

QString TPartnerContactsModule::quSeotudPartneridCalcFields(const db::DataSet &dataSet)
{
    const db::Field *kind = dataSet.FieldByName(QStringLiteral("SEOTUSELIIK_ID"));
    // A new row has no kind yet, and without this test the lookup would be asked for a kind that
    // was never chosen.
    if (kind->IsNull()) return QString();
    return dm->Main->TradeLookups->GetRelationKindName(kind->AsInteger());
}
