// The partner register of the master data module: its datasets, the rules
// of a partner record, the agents of the company and the lookups of the
// partner card.

#include "common/masterdata/partners.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/inifiles.h"
#include "common/dbcore/params.h"
#include "common/dbcore/referencecaches.h"
#include "common/masterdata/partnerbanking.h"
#include "common/registerrules/companyname.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/scopeguard.h"

#include <QCryptographicHash>
#include <QDate>
#include <vector>

namespace
{

// The columns of PARTNER the partner set reads and writes.
const char *const PartnerStoredColumns
    = "PART_ID,KOOD,NIMI,OMVORM,PREFIKS,MARGE,AADR,POSTAADR,ARVE_POSTAADR,TEL,TEL2,FAX,E_POST,WWW,"
      "EVREGNR,REGNR,KMREGNR,KMREG_KUUP,KMREG_KUSTUT_KUUP,DEF_HK_ID,DEF_MAKSE_T_ID,DEF_TARNE_T_ID,"
      "ARVESTA_KM,HANKIJA,KLIENT,JAEKLIENT,TYYP_KOOD,KOMMENT,JUHT_NIMI,JUHT_PERE,RAAMV_NIMI,RAAMV_PERE,"
      "ISIKU_TYYP,EESNIMI,PERENIMI,ISIKUKOOD,SYNNI_PAEV,SYNNI_KUU,SYNNI_AASTA,DOK_NR,DOK_VALJASTATUD,"
      "AGENT_ID,VIITENUMBER,OSTU_VIIDE,ARVE_POSTIGA,ARVE_EPOSTIGA,ARVE_EPOST,ARVE_FAKSIGA,ARVE_FAX,"
      "ARVE_EARVEGA,KASUTA_TEIST_KEELT,RIIGI_KOOD,PART_G_KOOD,PART_SUB_KOOD,R_TEH_PART_KOOD,"
      "VOLA_SEIS_KOOD,EXT_PART_ID,MAKSE_PANGAKULUD,MAKSEBILANSI_KOOD,TELL_ETTEMAKSUTEADE,"
      "AADR_1,AADR_2,AADR_COUNTRY_CODE,AADR_COUNTRY,AADR_CITY,AADR_COUNTY,AADR_POSTALCODE,AADR_PARSED_OK,"
      "POSTAADR_1,POSTAADR_2,POSTAADR_COUNTRY_CODE,POSTAADR_COUNTRY,POSTAADR_CITY,POSTAADR_COUNTY,"
      "POSTAADR_POSTALCODE,POSTAADR_PARSED_OK,ARVE_POSTAADR_1,ARVE_POSTAADR_2,ARVE_POSTAADR_COUNTRY_CODE,"
      "ARVE_POSTAADR_COUNTRY,ARVE_POSTAADR_CITY,ARVE_POSTAADR_COUNTY,ARVE_POSTAADR_POSTALCODE,"
      "ARVE_POSTAADR_PARSED_OK,AMET,KM_VABASTUS_TOEND,KRED_LIM,EMTAK_KOOD,WEB_UID,WEB_PW";

// The select list and joins of the partner set; withContacts counts the
// partners a partner is the contact person of.
QString partnerSelect(bool withContacts)
{
    // Every stored column is qualified with P1, because the joined tables have columns of the same
    // name: PART_G_KOOD is in both PARTNER and PART_GRUPP. "KOOD" becomes "P1.KOOD".
    QStringList columns;
    for (const QString &c : db::ColumnList(PartnerStoredColumns))
        columns << QStringLiteral("P1.") + c;
    // These columns are only read: they are not in PartnerStoredColumns, so the update statements
    // made from that list leave them out. RIIGI_NIMI is null from the database and gets its text
    // from the handler set in bindRecordHandlers. SEOTUD_PART_ARV is selected as null when not
    // counted, so both variants give the same set of fields.
    columns << QStringLiteral("P1.FULL_NAME") << QStringLiteral("P1.DEF_SOODUSTUS")
            << QStringLiteral("(select A.NIMI from PARTNER A where A.PART_ID = P1.AGENT_ID) as AGENT_NIMI")
            << QStringLiteral("PART_GRUPP.PART_G_NIMI") << QStringLiteral("PART_ALAMGRUPP.PART_SUB_NIMI")
            << QStringLiteral("VOLA_SEISUNDID.VOLA_SEIS_NIMI") << QStringLiteral("EMTAKID.EMTAK_NIMI")
            << QStringLiteral("cast(null as varchar(100)) as RIIGI_NIMI")
            << (withContacts ? QStringLiteral("(select count(*) from PART_KONT where PART_KONT.ISIK_ID = "
                                              "P1.PART_ID) as SEOTUD_PART_ARV")
                             : QStringLiteral("cast(null as integer) as SEOTUD_PART_ARV"));
    // Left joins keep a partner that has no group, subgroup, debt state or activity code. The text
    // ends after the joins, without a condition or an order, so each caller can append its own.
    return QStringLiteral("select ") + columns.join(QStringLiteral(", "))
        + QStringLiteral("\nfrom PARTNER P1\n"
                         "left join PART_GRUPP on PART_GRUPP.PART_G_KOOD = P1.PART_G_KOOD\n"
                         "left join PART_ALAMGRUPP on PART_ALAMGRUPP.PART_SUB_KOOD = P1.PART_SUB_KOOD\n"
                         "left join VOLA_SEISUNDID on VOLA_SEISUNDID.VOLA_SEIS_KOOD = P1.VOLA_SEIS_KOOD\n"
                         "left join EMTAKID on EMTAKID.EMTAK_KOOD = P1.EMTAK_KOOD");
}

// The condition on TYYP_KOOD matches the 1 that quPartnerNewRecord puts into a new row; the agent
// lookups read the rows with 2 from the same table.
QString defaultPartnerSql(bool withContacts)
{
    return partnerSelect(withContacts) + QStringLiteral("\nwhere P1.TYYP_KOOD = 1\norder by P1.NIMI");
}

// The name the database will build from the prefix, name and legal form of
// the row, which is what its legal form is read from; FULL_NAME itself is
// built only when the row is stored.
QString legalFormName(const db::DataSet &dataSet)
{
    // A set with neither PREFIKS nor OMVORM has only the stored FULL_NAME to go by. One of the two
    // columns is enough to build the text from the parts: prefix "OÜ", name "Kask" and an empty
    // form give "OÜ Kask".
    const db::Field *name = dataSet.FindField(QStringLiteral("NIMI"));
    const db::Field *prefix = dataSet.FindField(QStringLiteral("PREFIKS"));
    const db::Field *form = dataSet.FindField(QStringLiteral("OMVORM"));
    if (!prefix && !form) {
        const db::Field *full = dataSet.FindField(QStringLiteral("FULL_NAME"));
        return full ? full->AsString() : QString();
    }
    QString text = prefix ? prefix->AsString().trimmed() : QString();
    text = JoinNonEmpty(text, name ? name->AsString().trimmed() : QString(), QStringLiteral(" "));
    return JoinNonEmpty(text, form ? form->AsString().trimmed() : QString(), QStringLiteral(" "));
}

// First and last name of a private person joined by a blank (none when one
// is missing), cleaned.
QString personName(const db::DataSet &dataSet)
{
    // Either field may be missing from the set and then counts as empty. The result is compared
    // letter by letter with NIMI in quPartnerBeforePost.
    const db::Field *first = dataSet.FindField(QStringLiteral("EESNIMI"));
    const db::Field *last = dataSet.FindField(QStringLiteral("PERENIMI"));
    return TdmLaduMainData::CleanNameText(JoinNonEmpty(
        first ? first->AsString() : QString(), last ? last->AsString() : QString(), QStringLiteral(" ")));
}

} // namespace

// --- small shared helpers --------------------------------------------------------------------

int TPartnersModule::personTypeOf(const db::DataSet &dataSet)
{
    // A set without the column and a row without a value both give -1, the same number the row
    // itself may hold for an undetermined type. Callers therefore need one test only; 1 is a
    // private person.
    const db::Field *type = dataSet.FindField(QStringLiteral("ISIKU_TYYP"));
    return type && !type->IsNull() ? type->AsInteger() : -1;
}

void TPartnersModule::setQuietly(db::Field *field, const QString &value)
{
    // A missing field is accepted, so callers pass the result of FindField directly. An unchanged
    // text ends the call too, which keeps a row from being marked as changed for nothing.
    if (!field || field->AsString() == value) return;
    // The paired fields (NIMI with EESNIMI and PERENIMI, REGNR with ISIKUKOOD) write to each other
    // from their change handlers; with the target's handler in place one change would come back to
    // its source. The field is set to nullptr as well, since a moved-from std::function has no
    // defined content. The scope guard puts the handler back even when setting the value throws.
    auto handler = std::move(field->OnChange);
    field->OnChange = nullptr;
    const auto restore = rtl::onScopeExit([field, &handler] { field->OnChange = std::move(handler); });
    // An empty text is stored as null, not as an empty string.
    if (value.isEmpty())
        field->Clear();
    else
        field->setAsString(value);
}

db::Transaction &TPartnersModule::transactionOf(db::DataSet &dataSet)
{
    // A data set that is not a query, or a query without a transaction yet, falls back to the
    // master data transaction, so the result can be used without a check.
    auto *query = dynamic_cast<db::Query *>(&dataSet);
    return query && query->transaction() ? *query->transaction() : dm->Main->trBaasAndmed;
}

// The text has neither condition nor order; the caller adds them on the alias P1. It reads
// ContactsArePartners at the time of the call, so a text kept from earlier doesn't follow a later
// change of that setting.
QString TPartnersModule::PartnerSelectText() const
{
    return partnerSelect(dm->Main->ContactsArePartners);
}

// --- the datasets -------------------------------------------------------------------------

void TPartnersModule::Build()
{
    buildPartner();
    buildPartnFin();
    buildOthers();
}

void TPartnersModule::buildPartner()
{
    // Both default texts are kept, so that quPartnerBeforeOpen can recognise a default select by
    // comparison and leave any other text in place. The plain one is only a start value; the
    // choice is made at each open.
    m_partnerSelectPlain = defaultPartnerSql(false);
    m_partnerSelectContacts = defaultPartnerSql(true);
    quPartner.Name = QStringLiteral("quPartner");
    quPartner.setSQL(m_partnerSelectPlain);
    // The columns written are exactly the stored list. A new column of PARTNER must be added to
    // PartnerStoredColumns to be both read and saved; adding it to the select alone would show it
    // but lose the edits.
    quPartner.Update = db::TableUpdateSql(
        QStringLiteral("PARTNER"), db::ColumnList(PartnerStoredColumns), { QStringLiteral("PART_ID") });
    // Reads one row again by its key with the same columns as the main select, so names from
    // joined tables and values the database builds, such as FULL_NAME, are current after a save.
    quPartner.Update.RefreshSQL = partnerSelect(false) + QStringLiteral("\nwhere P1.PART_ID = :PART_ID");
    quPartner.OnNewRecord = [this](db::DataSet &ds) { quPartnerNewRecord(ds); };
    quPartner.BeforePost = [this](db::DataSet &ds) { quPartnerBeforePost(ds); };
    finance::KeyFromGenerator(quPartner, QStringLiteral("PART_ID"), QStringLiteral("PART_ID_GEN"));
    quPartner.BeforeOpen = [this](db::DataSet &ds) { quPartnerBeforeOpen(ds); };
    quPartner.AfterOpen = [this](db::DataSet &ds) { quPartnerAfterOpen(ds); };
    quPartner.AfterClose = [this](db::DataSet &ds) { quPartnerAfterClose(ds); };
}

void TPartnersModule::buildOthers()
{
    quPartnerLU.Name = QStringLiteral("quPartnerLU");
    quPartnerLU.ReadOnly = true;

    const QStringList noteColumns
        = db::ColumnList("PART_NOTE_ID,PART_ID,KUUPAEV,NOTE_TEXT,AGENT_ID,AGENT_NIMI");
    quPartnerNotes.Name = QStringLiteral("quPartnerNotes");
    // MADE and MADE_BY are selected but are not in noteColumns, so the list handed to MakeEditable
    // does not name them. PART_NOTE_ID in the order keeps notes of the same day in a fixed
    // sequence.
    quPartnerNotes.setSQL(QStringLiteral("select ") + noteColumns.join(QStringLiteral(", "))
        + QStringLiteral(", MADE, MADE_BY\nfrom PART_NOTES\nwhere PART_ID = :PART_ID\n"
                         "order by KUUPAEV, PART_NOTE_ID"));
    finance::MakeEditable(
        quPartnerNotes, QStringLiteral("PART_NOTES"), noteColumns, { QStringLiteral("PART_NOTE_ID") });
    quPartnerNotes.setMaster(&quPartner);
    quPartnerNotes.OnNewRecord = [this](db::DataSet &ds) { quPartnerNotesNewRecord(ds); };
    finance::KeyFromGenerator(
        quPartnerNotes, QStringLiteral("PART_NOTE_ID"), QStringLiteral("GEN_PART_NOTE_ID"));
    // A note refers to its partner by PART_ID, so the partner row has to exist before the note
    // does. The handler is on all three events, so inserting, editing and deleting a note go the
    // same way.
    for (db::DataSet::Event *event :
        { &quPartnerNotes.BeforeInsert, &quPartnerNotes.BeforeEdit, &quPartnerNotes.BeforeDelete })
        *event = &TdmLaduMainData::PostMasterBeforeDetailChange;
    // Field handlers are attached after opening, when the set has its fields, and again at each
    // open.
    quPartnerNotes.AfterOpen = [this](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("KUUPAEV"))->OnSetText
            = [this](db::Field &f, const QString &t) { dm->OnDateFieldSetText(f, t); };
        ds.FieldByName(QStringLiteral("AGENT_NIMI"))->OnSetText
            = [this](db::Field &f, const QString &t) { dm->OnSetInputTextCheck(f, t); };
    };

    const QStringList messageColumns
        = db::ColumnList("PART_TEATED_ID,PART_ID,PEALKIRI,TEADE,NAITA_SEK,KEHTIB_KUNI");
    quPartnerileTeated.Name = QStringLiteral("quPartnerileTeated");
    // PART_NIMI comes from the join for display and is not in messageColumns. Unlike the notes,
    // this set is given no master here, so :PART_ID has to be filled before it is opened.
    quPartnerileTeated.setSQL(QStringLiteral(
        "select T.PART_TEATED_ID, T.PART_ID, T.PEALKIRI, T.TEADE, T.NAITA_SEK, T.KEHTIB_KUNI,\n"
        "  P.FULL_NAME as PART_NIMI\n"
        "from PART_TEATED T\n"
        "join PARTNER P on P.PART_ID = T.PART_ID\n"
        "where T.PART_ID = :PART_ID\n"
        "order by T.KEHTIB_KUNI desc, T.PART_TEATED_ID"));
    finance::MakeEditable(quPartnerileTeated, QStringLiteral("PART_TEATED"), messageColumns,
        { QStringLiteral("PART_TEATED_ID") });
    finance::KeyFromGenerator(
        quPartnerileTeated, QStringLiteral("PART_TEATED_ID"), QStringLiteral("GEN_PART_TEATED_ID"));
    quPartnerileTeated.AfterOpen = [this](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("KEHTIB_KUNI"))->OnSetText
            = [this](db::Field &f, const QString &t) { dm->OnDateFieldSetText(f, t); };
    };

    quPartGrupp.Name = QStringLiteral("quPartGrupp");
    quPartGrupp.setSQL(QStringLiteral(
        "select PART_G_KOOD, PART_G_NIMI, PART_G_NIMI_2 from PART_GRUPP order by PART_G_KOOD"));
    finance::MakeEditable(quPartGrupp, QStringLiteral("PART_GRUPP"),
        db::ColumnList("PART_G_KOOD,PART_G_NIMI,PART_G_NIMI_2"), { QStringLiteral("PART_G_KOOD") });
    quPartGrupp.AfterOpen = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("PART_G_KOOD"))->OnSetText = &TdmLaduMainData::OnKoodiVeergSetText;
    };

    quPartAllGrupp.Name = QStringLiteral("quPartAllGrupp");
    // Detail of quPartGrupp by :PART_G_KOOD. The key is PART_SUB_KOOD alone, so a subgroup code
    // must be unique over all groups; partnerSelect relies on the same rule when it joins
    // PART_ALAMGRUPP by that code only.
    quPartAllGrupp.setSQL(QStringLiteral("select PART_G_KOOD, PART_SUB_KOOD, PART_SUB_NIMI, PART_SUB_NIMI_2\n"
                                         "from PART_ALAMGRUPP\n"
                                         "where PART_G_KOOD = :PART_G_KOOD\n"
                                         "order by PART_SUB_KOOD"));
    finance::MakeEditable(quPartAllGrupp, QStringLiteral("PART_ALAMGRUPP"),
        db::ColumnList("PART_G_KOOD,PART_SUB_KOOD,PART_SUB_NIMI,PART_SUB_NIMI_2"),
        { QStringLiteral("PART_SUB_KOOD") });
    quPartAllGrupp.setMaster(&quPartGrupp);
    for (db::DataSet::Event *event :
        { &quPartAllGrupp.BeforeInsert, &quPartAllGrupp.BeforeEdit, &quPartAllGrupp.BeforeDelete })
        *event = &TdmLaduMainData::PostMasterBeforeDetailChange;
    quPartAllGrupp.AfterOpen = [](db::DataSet &ds) {
        for (const char *name : { "PART_SUB_KOOD", "PART_G_KOOD" })
            ds.FieldByName(QLatin1String(name))->OnSetText = &TdmLaduMainData::OnKoodiVeergSetText;
    };

    // No transaction is set here: MakePartnerWebUser gives the statement the one of the data set
    // it works on, before each run.
    sqlMakePartWebUid.setSQL(QStringLiteral("select WEB_UID from MAKE_WEB_UID(:PART_ID)"));

    // In the price list text, coalesce is needed because joining a null VAL_KOOD would make the
    // whole name null. A list without an end date is ordered as if it ended today: it comes before
    // one that ended yesterday and after one that ends next month. The two agent sets read the
    // same rows; quAgentLU2 is the ordered one, used by RefreshAgents.
    const struct {
        db::Query *query;
        const char *name;
        const char *sql;
    } lookups[] = {
        { &quMaksTingimusLu, "quMaksTingimusLu", "select MAKSE_T_ID, NIMI, AEG from MAKSE_T order by AEG" },
        { &quTarneTingimusLU, "quTarneTingimusLU", "select NIMI, TARNE_T_ID from TARNE_T order by NIMI" },
        { &quHinnakiriLU, "quHinnakiriLU",
            "select HK_ID, trim(NIMI) || ' - ' || coalesce(VAL_KOOD, '') as NIMI, VAIKIMISI_SOODUS, "
            "HK_KASUTUSEL_ALATES, HK_KASUTUSEL_KUNI from HK_PAIS "
            "order by coalesce(HK_KASUTUSEL_KUNI, current_date) desc, NIMI" },
        { &quAgentLU, "quAgentLU", "select PART_ID, NIMI, SYSNIMI from PARTNER where TYYP_KOOD = 2" },
        { &quAgentLU2, "quAgentLU2",
            "select PART_ID, NIMI, SYSNIMI from PARTNER where TYYP_KOOD = 2 order by NIMI" },
    };
    for (const auto &l : lookups) {
        l.query->Name = QLatin1String(l.name);
        l.query->setSQL(QLatin1String(l.sql));
        l.query->ReadOnly = true;
    }
}

// --- agents and the activity-code switch --------------------------------------------------------

void TPartnersModule::RefreshAgents(bool force)
{
    // Without force an open set is used as it is, so agents added since then are not seen; force
    // closes it first and makes the next line read them again.
    if (force && quAgentLU2.Active()) quAgentLU2.Close();
    if (!quAgentLU2.Active()) quAgentLU2.Open();
    // The agent is the one whose SYSNIMI equals the program's user name. Locate moves the set's
    // cursor, so its current row afterwards is that agent.
    if (quAgentLU2.Locate(QStringLiteral("SYSNIMI"), dm->Main->UserName)) {
        CurrentAgentId = quAgentLU2.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
        CurrentAgentName = quAgentLU2.FieldByName(QStringLiteral("NIMI"))->AsString();
    } else {
        // 0 means the user is no agent. The previous values must be cleared here, or new partners
        // and notes would go on getting an agent that no longer matches; both handlers test for an
        // id above 0.
        CurrentAgentId = 0;
        CurrentAgentName.clear();
    }
}

void TPartnersModule::IsPartnerEmtakRequired()
{
    // Without the parameter the value is 0 and the activity code is optional. The answer is kept
    // in PartnerEmtakRequired, which quPartnerBeforePost reads, so a changed parameter counts only
    // after this has run again.
    int value = 0;
    dm->Main->Params->GetParamInt(QStringLiteral("PART_EMTAK_KOHUSTUSLIK"), value, 0);
    PartnerEmtakRequired = value > 0;
}

// --- the partner record --------------------------------------------------------------------------

void TPartnersModule::quPartnerNewRecord(db::DataSet &dataSet)
{
    // FindField is used throughout, as the handler may be given a set that lacks some of these
    // columns; a missing one is passed over.
    if (db::Field *kind = dataSet.FindField(QStringLiteral("TYYP_KOOD"))) kind->setAsInteger(1);
    if (db::Field *exempt = dataSet.FindField(QStringLiteral("KM_VABASTUS_TOEND"))) exempt->setAsInteger(0);
    if (CurrentAgentId > 0)
        if (db::Field *agent = dataSet.FindField(QStringLiteral("AGENT_ID")))
            agent->setAsInteger(CurrentAgentId);
    // The partner table's default country, the home country, where the
    // country register knows it: a partner needs a country to be saved.
    if (db::Field *country = dataSet.FindField(QStringLiteral("RIIGI_KOOD")); country && country->IsNull()) {
        // A home country the register doesn't know is left out instead of being stored. The field
        // then stays empty, and quPartnerBeforePost can still take the country from the address.
        const QString home = dm->Main->GetHomeCountryCode();
        if (!dm->Main->Caches->GetCountryName(home, 0).isEmpty()) country->setAsString(home);
    }
}

void TPartnersModule::quPartnerBeforePost(db::DataSet &dataSet)
{
    db::Field *name = dataSet.FieldByName(QStringLiteral("NIMI"));
    // Read before step 4, so steps 1 and 2 go by the person type the row has when the post begins.
    // Step 5 reads the type again, because step 4 may have set it.
    const bool privatePerson = personTypeOf(dataSet) == 1;

    // 1. The name and the person's first and last name agree.
    const QString person = personName(dataSet);
    // The names are compared only for a private person with at least one of the two parts filled:
    // NIMI "Mari Kask" with "Mari" and "Maasik" is refused. An empty NIMI is filled from the parts
    // whatever the person type is.
    if (!name->AsString().isEmpty()) {
        if (privatePerson && !person.isEmpty() && person != name->AsString())
            throw EAppError(QStringLiteral("Isiku andmetes isiku nimi ja partneri nimi ei klapi"));
    } else if (!person.isEmpty()) {
        name->setAsString(person);
    }

    // 2. A private person's registration number is the personal code.
    db::Field *code = dataSet.FindField(QStringLiteral("ISIKUKOOD"));
    db::Field *regNr = dataSet.FindField(QStringLiteral("REGNR"));
    // Three outcomes: an empty registration number takes the personal code, an equal one passes, a
    // different one stops the save. The emptiness tests trim the texts but the comparison doesn't,
    // so a trailing blank counts as a difference.
    if (privatePerson && code && regNr && !code->AsString().trimmed().isEmpty()) {
        if (regNr->AsString().trimmed().isEmpty())
            regNr->setAsString(code->AsString());
        else if (regNr->AsString() != code->AsString())
            throw EAppError(QStringLiteral("Isiku andmetes isikukood ja partneri reg.nr ei klapi"));
    }

    // 3. The country of the address when the partner has none.
    db::Field *country = dataSet.FindField(QStringLiteral("RIIGI_KOOD"));
    // This has to come before checkRequiredFields: a partner with an address country and no
    // country of its own is completed here and then passes the check. A country already given is
    // not replaced, even when the address is elsewhere.
    const QString addressCountry = db::col::optionalText(dataSet, "AADR_COUNTRY_CODE").trimmed();
    if (country && country->AsString().trimmed().isEmpty() && !addressCountry.isEmpty())
        country->setAsString(addressCountry);

    // 4. The person type from the legal form when it is not a private person
    //    or a sole proprietor yet.
    if (db::Field *type = dataSet.FindField(QStringLiteral("ISIKU_TYYP"))) {
        // Null, -1 and 0 are worked out again from the legal form at each save; 1 and above stay.
        // When no form is found the value is left alone: a 0 stays 0 and passes, while null or -1
        // leads to the error below.
        if (type->IsNull() || type->AsInteger() < 1) {
            const int fromForm = FindLegalForm(legalFormName(dataSet));
            if (fromForm >= 0) type->setAsInteger(fromForm);
        }
        if (type->IsNull() || type->AsInteger() == -1)
            throw EAppError(QStringLiteral("Partneri tüüp määramata"));
    }

    // 5. The activity code of a company, where the company asks for it.
    const int type = personTypeOf(dataSet);
    // Types 0 and 2 are asked for the code; a private person (1) is not. All the conditions must
    // hold, so a company without contracts is never stopped here, even when the parameter is set.
    if (PartnerEmtakRequired && dm->Main->HasContracts && (type == 0 || type == 2)
        && db::col::optionalText(dataSet, "EMTAK_KOOD").isEmpty())
        throw EAppError(QStringLiteral("Partneri EMTAK määramata"));

    // 6. What the completion above left empty of the required fields, named
    //    as the cards name them; the key comes from its generator after this.
    checkRequiredFields(dataSet);
}

void TPartnersModule::checkRequiredFields(db::DataSet &dataSet)
{
    // A field is checked only where the set has it and marks it required, which the open handlers
    // do. PART_ID is required as well but is left out of this list, as a new row has no key yet at
    // this point.
    for (const char *name : { "NIMI", "RIIGI_KOOD" })
        if (const db::Field *f = dataSet.FindField(QLatin1String(name)); f && f->Required)
            CheckRequiredFields(f->FieldName(), &dataSet, f->DisplayName());
}

// Gives the text of RIIGI_NIMI from the country cache by the row's current RIIGI_KOOD, so a newly
// chosen country shows its name before the row is saved.
QString TPartnersModule::quPartnerCalcFields(const db::DataSet &dataSet)
{
    return dm->Main->Caches->GetCountryName(db::col::optionalText(dataSet, "RIIGI_KOOD"), 0);
}

void TPartnersModule::quPartnerBeforeOpen(db::DataSet &)
{
    // The count of the partners this one is a contact of exists only where
    // contact persons are partners; the default select follows the company.
    const bool contacts = dm->Main->ContactsArePartners;
    // Only a text equal to one of the two defaults is exchanged; a select set by a caller, with
    // its own condition or order, stays. The refresh statement is rebuilt in both cases.
    const QString current = quPartner.sqlText();
    if (current == m_partnerSelectPlain || current == m_partnerSelectContacts)
        quPartner.setSQL(contacts ? m_partnerSelectContacts : m_partnerSelectPlain);
    quPartner.Update.RefreshSQL = partnerSelect(contacts) + QStringLiteral("\nwhere P1.PART_ID = :PART_ID");
}

void TPartnersModule::quPartnerAfterOpen(db::DataSet &dataSet)
{
    // The shared handlers come first; what follows is for this set only and covers fields that
    // bindRecordHandlers doesn't touch.
    bindRecordHandlers(dataSet);
    const auto change = [this](void (TPartnersModule::*handler)(db::Field &)) {
        return [this, handler](db::Field &f) { (this->*handler)(f); };
    };
    if (db::Field *f = dataSet.FindField(QStringLiteral("KLIENT")))
        f->OnChange = change(&TPartnersModule::quPartnerKLIENTChange);
    if (db::Field *f = dataSet.FindField(QStringLiteral("JAEKLIENT")))
        f->OnChange = change(&TPartnersModule::quPartnerJAEKLIENTChange);
    if (db::Field *f = dataSet.FindField(QStringLiteral("PART_G_KOOD")))
        f->OnChange = change(&TPartnersModule::quPartnerPART_G_KOODChange);
    for (const char *name : { "PART_G_KOOD", "PART_SUB_KOOD", "VOLA_SEIS_KOOD", "AGENT_NIMI" })
        if (db::Field *f = dataSet.FindField(QLatin1String(name)))
            f->OnSetText = [this](db::Field &field, const QString &t) { dm->OnSetInputTextCheck(field, t); };
    if (db::Field *f = dataSet.FindField(QStringLiteral("KRED_LIM")))
        f->OnSetText = [this](db::Field &field, const QString &t) { dm->OnNumericFieldSetText(field, t); };
    if (db::Field *f = dataSet.FindField(QStringLiteral("DOK_VALJASTATUD")))
        f->OnSetText = [this](db::Field &field, const QString &t) { dm->OnDateFieldSetText(field, t); };
    // The database supplies these two and the update list doesn't contain them, so a typed value
    // would be lost on saving.
    for (const char *name : { "FULL_NAME", "DEF_SOODUSTUS" })
        if (db::Field *f = dataSet.FindField(QLatin1String(name))) f->ReadOnly = true;
    // checkRequiredFields looks at the Required marks set here, and takes the names in its
    // messages from the display labels set next.
    db::RequireFields(dataSet, { "PART_ID", "NIMI", "RIIGI_KOOD" });
    db::SetDisplayLabels(dataSet,
        { { "NIMI", QStringLiteral("Nimi") }, { "PART_G_KOOD", QStringLiteral("GruppKood") },
            { "PART_G_NIMI", QStringLiteral("GrupiNimi") },
            { "PART_SUB_KOOD", QStringLiteral("AlamGruppKood") },
            { "PART_SUB_NIMI", QStringLiteral("AlamGruppNimi") },
            { "VOLA_SEIS_KOOD", QStringLiteral("VõlaSeisundKood") },
            { "VOLA_SEIS_NIMI", QStringLiteral("VõlaSeisundNimi") },
            { "DEF_SOODUSTUS", QStringLiteral("Soodustus%") } });
    db::HideFields(dataSet, { "EVREGNR", "ARVESTA_KM", "SEOTUD_PART_ARV" });

    // The card's lookups follow the partner set, on its transaction.
    quPartnerAfterClose(dataSet);
    // The lookups have just been closed by the call above, so none of them changes its transaction
    // while it is open. Sharing the partner set's transaction lets them see what that transaction
    // has changed but not yet committed.
    db::Transaction *transaction = &transactionOf(dataSet);
    // This lookup belongs to the banking module but is used by the same card. It is given the
    // transaction with the others, yet opened only where direct debits are allowed.
    db::Query &directDebits = dm->PartnerBanking->quPartOtseKorr;
    for (db::Query *lookup :
        { &quMaksTingimusLu, &quTarneTingimusLU, &quHinnakiriLU, &quAgentLU, &directDebits })
        lookup->setTransaction(transaction);
    for (db::Query *lookup : { &quMaksTingimusLu, &quTarneTingimusLU, &quHinnakiriLU, &quAgentLU })
        lookup->Open();
    if (dm->Main->DirectDebitAllowed) directDebits.Open();
}

void TPartnersModule::quPartnerAfterClose(db::DataSet &)
{
    // Also called at the start of quPartnerAfterOpen, so it has to cope with lookups that are
    // already closed. A lookup added to the card must be listed both here and there.
    ReturnLookups({ &quMaksTingimusLu, &quTarneTingimusLU, &quHinnakiriLU, &quAgentLU,
        &dm->PartnerBanking->quPartOtseKorr });
}

void TPartnersModule::ReturnLookups(std::initializer_list<db::Query *> lookups)
{
    for (db::Query *lookup : lookups) {
        // Closing comes before the change of transaction. Afterwards no lookup holds on to the
        // transaction of the closed partner set, which may belong to a caller and end before the
        // lookup is used again.
        lookup->Close();
        // The agents are also a lookup of the documents (see trLookups of the main data).
        lookup->setTransaction(lookup == &quAgentLU ? &dm->Main->trLookups : &dm->Main->trBaasAndmed);
    }
}

void TPartnersModule::OpenAgentLookup()
{
    // A transaction already set is kept: while a partner set is open, the lookup runs on that
    // set's transaction and is already active, so this call changes nothing.
    if (!quAgentLU.transaction()) quAgentLU.setTransaction(&dm->Main->trLookups);
    if (!quAgentLU.Active()) quAgentLU.Open();
}

// The handlers the partner set and the finance partner set share.
void TPartnersModule::bindRecordHandlers(db::DataSet &dataSet)
{
    const auto change = [this](void (TPartnersModule::*handler)(db::Field &)) {
        return [this, handler](db::Field &f) { (this->*handler)(f); };
    };
    // Turns a member function into a field event. The handler is captured by value, because the
    // event is called long after this function has returned; the helper below captures the data
    // set by reference and is used only inside this function.
    const auto setText = [this](void (TPartnersModule::*handler)(db::Field &, const QString &)) {
        return [this, handler](db::Field &f, const QString &t) { (this->*handler)(f, t); };
    };
    const auto field = [&dataSet](const char *name) { return dataSet.FindField(QLatin1String(name)); };

    if (db::Field *f = field("KOOD")) f->OnSetText = &TdmLaduMainData::OnKoodiVeergSetText;
    if (db::Field *f = field("NIMI")) {
        // OnSetText deals with the text as typed, OnChange with the new value, so the person's
        // name parts follow NIMI also when code sets it.
        f->OnChange = change(&TPartnersModule::quPartnFinNIMIChange);
        f->OnSetText = setText(&TPartnersModule::quPartnerNIMISetText);
    }
    for (const char *name : { "EESNIMI", "PERENIMI" })
        if (db::Field *f = field(name)) {
            f->OnChange = change(&TPartnersModule::quPartnFinEESNIMIChange);
            f->OnSetText = &TdmLaduMainData::OnAsjaNimiSetText;
        }
    if (db::Field *f = field("REGNR")) {
        f->OnChange = change(&TPartnersModule::quPartnFinREGNRChange);
        f->OnSetText = setText(&TPartnersModule::quPartnerREGNRSetText);
        f->DisplayLabel = QStringLiteral("RegNr");
    }
    // Shares the text handler with REGNR but has no change handler, as no other field follows it.
    if (db::Field *f = field("KMREGNR")) f->OnSetText = setText(&TPartnersModule::quPartnerREGNRSetText);
    if (db::Field *f = field("ISIKUKOOD")) f->OnChange = change(&TPartnersModule::quPartnFinISIKUKOODChange);
    if (db::Field *f = field("MAKSE_PANGAKULUD")) {
        f->OnGetText = &TPartnersModule::OnMAKSE_PANGAKULUDFieldGetText;
        f->OnSetText = &TPartnersModule::OnMAKSE_PANGAKULUDFieldSetText;
    }
    for (const char *name : { "AADR_COUNTRY_CODE", "POSTAADR_COUNTRY_CODE", "ARVE_POSTAADR_COUNTRY_CODE" })
        if (db::Field *f = field(name)) f->OnSetText = setText(&TPartnersModule::OnAadrOsaRiigiKoodSetText);
    for (const char *name : { "KMREG_KUUP", "KMREG_KUSTUT_KUUP" })
        if (db::Field *f = field(name))
            f->OnSetText = [this](db::Field &target, const QString &t) { dm->OnDateFieldSetText(target, t); };
    for (const char *name : { "RIIGI_KOOD", "R_TEH_PART_KOOD", "EMTAK_KOOD" })
        if (db::Field *f = field(name))
            f->OnSetText
                = [this](db::Field &target, const QString &t) { dm->OnSetInputTextCheck(target, t); };
    if (db::Field *f = field("RIIGI_KOOD")) {
        // Set here, not only in quPartnerAfterOpen, so that the country is required in the finance
        // partner set too.
        f->Required = true;
        f->DisplayLabel = QStringLiteral("Riik");
    }
    if (db::Field *f = field("RIIGI_NIMI"))
        f->OnGetText
            = [this](const db::Field &target, bool) { return quPartnerCalcFields(*target.dataSet()); };
    db::SetDisplayLabels(dataSet,
        { { "R_TEH_PART_KOOD", QStringLiteral("RiigiRmtpTehPartn") },
            { "EXT_PART_ID", QStringLiteral("VälineID") }, { "EMTAK_KOOD", QStringLiteral("EMTAK") } });
    db::HideFields(dataSet, { "R_TEH_PART_KOOD", "WEB_UID", "WEB_PW" });
}

void TPartnersModule::quPartnFinNIMIChange(db::Field &field)
{
    const db::DataSet &dataSet = *field.dataSet();
    if (personTypeOf(dataSet) != 1) return;
    QString first, last;
    SplitAtLastSpace(db::col::optionalText(dataSet, "NIMI"), first, last);
    const QString current = db::col::optionalText(dataSet, "EESNIMI") + QLatin1Char(' ')
        + db::col::optionalText(dataSet, "PERENIMI");
    // When the parts already make up this name they are left as they are. "Mari Tamm Kask" entered
    // as "Mari" and "Tamm Kask" would otherwise be split again at the last blank into "Mari Tamm"
    // and "Kask".
    if (!first.isEmpty() && !last.isEmpty() && first + QLatin1Char(' ') + last == current) return;
    setQuietly(dataSet.FindField(QStringLiteral("EESNIMI")), first);
    setQuietly(dataSet.FindField(QStringLiteral("PERENIMI")), last);
}

void TPartnersModule::quPartnFinEESNIMIChange(db::Field &field)
{
    const db::DataSet &dataSet = *field.dataSet();
    if (personTypeOf(dataSet) != 1) return;
    // A half-filled name is taken over as well: after "Mari" alone NIMI is "Mari", and with the
    // last name it becomes "Mari Kask". NIMI is set quietly, or its handler would split the
    // unfinished name back into the parts. Clearing both parts leaves NIMI unchanged.
    const QString name = JoinNonEmpty(db::col::optionalText(dataSet, "EESNIMI"),
        db::col::optionalText(dataSet, "PERENIMI"), QStringLiteral(" "));
    if (!name.isEmpty() && name != db::col::optionalText(dataSet, "NIMI"))
        setQuietly(dataSet.FindField(QStringLiteral("NIMI")), name);
}

void TPartnersModule::quPartnFinREGNRChange(db::Field &field)
{
    const db::DataSet &dataSet = *field.dataSet();
    if (personTypeOf(dataSet) != 1) return;
    // The personal code follows the registration number in both directions of change: emptying
    // REGNR clears ISIKUKOOD too.
    setQuietly(dataSet.FindField(QStringLiteral("ISIKUKOOD")), field.AsString());
}

void TPartnersModule::quPartnFinISIKUKOODChange(db::Field &field)
{
    const db::DataSet &dataSet = *field.dataSet();
    // An emptied personal code does not clear REGNR, unlike the opposite direction in
    // quPartnFinREGNRChange.
    if (personTypeOf(dataSet) != 1 || field.AsString().isEmpty()) return;
    setQuietly(dataSet.FindField(QStringLiteral("REGNR")), field.AsString());
}

void TPartnersModule::quPartnerKLIENTChange(db::Field &field)
{
    db::Field *retail = field.dataSet()->FindField(QStringLiteral("JAEKLIENT"));
    // Together with the next handler this keeps the rule that JAEKLIENT is not set without KLIENT.
    // The values are set with handlers active, and it ends after one step: JAEKLIENT becomes 0,
    // and its handler acts only on values above 0.
    if (field.AsInteger() == 0 && retail && retail->AsInteger() > 0) retail->setAsInteger(0);
}

void TPartnersModule::quPartnerJAEKLIENTChange(db::Field &field)
{
    db::Field *client = field.dataSet()->FindField(QStringLiteral("KLIENT"));
    if (field.AsInteger() > 0 && client && client->AsInteger() == 0) client->setAsInteger(field.AsInteger());
}

void TPartnersModule::quPartnerPART_G_KOODChange(db::Field &field)
{
    // A subgroup belongs to one group, so it can't stay when the group changes. The name is
    // cleared with the code, since it comes from the select and would otherwise show the old
    // subgroup until the row is read again.
    for (const char *name : { "PART_SUB_KOOD", "PART_SUB_NIMI" })
        if (db::Field *f = field.dataSet()->FindField(QLatin1String(name))) f->Clear();
}

QString TPartnersModule::OnMAKSE_PANGAKULUDFieldGetText(const db::Field &field, bool)
{
    if (field.IsNull()) return QString();
    // The words pass through the translation, so the same code shows differently in each language.
    // An unknown code shows as empty, like null. A new code needs its word both here and in
    // OnMAKSE_PANGAKULUDFieldSetText.
    switch (field.AsInteger()) {
    case 1:
        return _(QStringLiteral("Kahasse"));
    case 2:
        return _(QStringLiteral("Maksja"));
    case 3:
        return _(QStringLiteral("Saaja"));
    default:
        return QString();
    }
}

void TPartnersModule::OnMAKSE_PANGAKULUDFieldSetText(db::Field &field, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    // The word as typed; another spelling leaves the field as it was.
    const std::pair<const char *, int> words[] = { { "Maksja", 2 }, { "Saaja", 3 }, { "Kahasse", 1 } };
    // The typed text is compared with the translated word, exactly and with its case: with
    // untranslated words "Saaja" stores 3, while "saaja" or "Saaja " matches nothing.
    for (const auto &[word, code] : words)
        if (text == _(QString::fromUtf8(word))) {
            field.setAsInteger(code);
            return;
        }
}

void TPartnersModule::OnAadrOsaRiigiKoodSetText(db::Field &field, const QString &text)
{
    // " ee " is looked up and stored as "EE". The error message shows the text as it was typed,
    // not the changed form.
    const QString code = text.trimmed().toUpper();
    if (code.isEmpty()) {
        field.Clear();
        return;
    }
    if (dm->Main->Caches->GetCountryName(code, 0).isEmpty())
        throw EAppError(_(QStringLiteral("Tundmatu riigi kood '%s'")).replace(QLatin1String("%s"), text));
    field.setAsString(code);
}

void TPartnersModule::quPartnerNotesNewRecord(db::DataSet &dataSet)
{
    // The agent's name is stored in the note next to the id, so a note keeps the name of the time
    // it was written. The partner set differs: it looks AGENT_NIMI up at each read.
    dataSet.FieldByName(QStringLiteral("KUUPAEV"))->setAsDate(QDate::currentDate());
    if (CurrentAgentId > 0) {
        dataSet.FieldByName(QStringLiteral("AGENT_ID"))->setAsInteger(CurrentAgentId);
        dataSet.FieldByName(QStringLiteral("AGENT_NIMI"))->setAsString(CurrentAgentName);
    }
}

// --- partners that changed -----------------------------------------------------------------------

int TPartnersModule::AddPartnerChangeListener(PartnerChangeListener listener)
{
    // The number only grows, so the handle of a removed listener isn't given out again and a late
    // removal can't hit another listener. Removing an unknown handle does nothing.
    const int handle = m_nextListener++;
    m_partnerListeners.emplace(handle, std::move(listener));
    return handle;
}

void TPartnersModule::RemovePartnerChangeListener(int handle)
{
    m_partnerListeners.erase(handle);
}

namespace
{

struct ProgramPartnerListeners {
    std::map<int, TPartnersModule::PartnerChangeListener> listeners;
    // Counting starts at 1, so 0 is never given out as a handle.
    int next = 1;
};

// One list for the whole program, shared by all module objects. As a local static it is created at
// first use, whatever the order in which other static objects are built.
ProgramPartnerListeners &programPartnerListeners()
{
    static ProgramPartnerListeners all;
    return all;
}

} // namespace

int TPartnersModule::AddProgramPartnerListener(PartnerChangeListener listener)
{
    ProgramPartnerListeners &all = programPartnerListeners();
    // These handles are counted apart from those of AddPartnerChangeListener; the same number may
    // exist in both lists, so each handle must go to its own remove function.
    const int handle = all.next++;
    all.listeners.emplace(handle, std::move(listener));
    return handle;
}

void TPartnersModule::RemoveProgramPartnerListener(int handle)
{
    programPartnerListeners().listeners.erase(handle);
}

void TPartnersModule::NotifyPartnerChanged(int lookupKind, const QString &key)
{
    // The key is passed on without outer blanks, and a blank key tells nobody. The listeners of
    // this module are told first, then those of the program.
    const QString trimmed = key.trimmed();
    if (trimmed.isEmpty()) return;
    // A listener may leave while it is told.
    const auto own = m_partnerListeners;
    // The loop runs over a copy: a listener removed during the round is still told this time, and
    // one added is told from the next change on.
    for (const auto &[handle, listener] : own)
        if (listener) listener(lookupKind, trimmed);
    // An entry module may go while another is told: only those still
    // listening are told.
    auto &program = programPartnerListeners().listeners;
    // Only the handles are copied, and each is looked up again before its call. A listener removed
    // by an earlier one is thus skipped, and one added during the round waits for the next change.
    std::vector<int> handles;
    handles.reserve(program.size());
    for (const auto &entry : program)
        handles.push_back(entry.first);
    for (const int handle : handles) {
        const auto found = program.find(handle);
        if (found == program.end() || !found->second) continue;
        // The function is copied before the call, since a listener may remove itself; erasing its
        // map entry would destroy the function object while it is running.
        const PartnerChangeListener listener = found->second;
        listener(lookupKind, trimmed);
    }
}

TPartnersModule::TChoosers &TPartnersModule::InstalledChoosers()
{
    // One set of choosers for the whole program, handed out by reference: what is assigned to it
    // holds for every module object.
    static TChoosers choosers;
    return choosers;
}

// --- the partner's web account -------------------------------------------------------------------

bool TPartnersModule::MakePartnerWebUser(db::DataSet &dataSet)
{
    // The procedure finds the partner by PART_ID, so a new row must be stored first. A stored row
    // without a person type is posted as well, because quPartnerBeforePost works the type out or
    // refuses; when the row isn't being edited there is nothing to post, and the error is raised
    // here.
    if (dataSet.State() == db::DataSetState::Insert) {
        dataSet.Post();
    } else if (personTypeOf(dataSet) == -1) {
        if (!dataSet.Editing()) throw EAppError(_(QStringLiteral("Partneri tüüp määramata")));
        dataSet.Post();
    }
    const int partnerId = dataSet.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
    if (partnerId == 0) return false;

    db::Transaction &transaction = transactionOf(dataSet);
    db::TransactionScope scope(transaction, db::TransactionScope::Join);
    sqlMakePartWebUid.setTransaction(&transaction);
    sqlMakePartWebUid.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    sqlMakePartWebUid.ExecQuery();
    // The id is read before Close, which ends the result. When the procedure returns no row,
    // WEB_UID and WEB_PW stay as they are and the answer is still true; false is kept for a
    // partner without a key.
    const bool made = !sqlMakePartWebUid.Eof();
    const QString userId = made ? sqlMakePartWebUid.AsString(0) : QString();
    sqlMakePartWebUid.Close();
    if (!made) return true;
    // After the post above the row is only being browsed, and its fields can't be set without
    // Edit. The row is left in editing with the new values; saving them is up to the caller.
    if (dataSet.State() == db::DataSetState::Browse) dataSet.Edit();
    dataSet.FieldByName(QStringLiteral("WEB_UID"))->setAsString(userId);
    // MakeWebPasswordHash includes the user id, so a hash made for an earlier id would not match
    // the new one.
    dataSet.FieldByName(QStringLiteral("WEB_PW"))->Clear();
    scope.commit();
    return true;
}

void TPartnersModule::WebPasswordSalts(QString &salt1, QString &salt2)
{
    TIniFile ini(GetIniFileName());
    salt1 = ini.ReadString(IniSectionWebAccounts, IniKeyWebPasswordSalt1, QString());
    salt2 = ini.ReadString(IniSectionWebAccounts, IniKeyWebPasswordSalt2, QString());
    // Each salt falls back to its default separately, so an ini file may give just one of them.
    // The web site must use the same pair, or the hashes made here won't match its own.
    if (salt1.isEmpty()) salt1 = IniDefaultWebPasswordSalt1;
    if (salt2.isEmpty()) salt2 = IniDefaultWebPasswordSalt2;
}

QString TPartnersModule::MakeWebPasswordHash(const QString &userId, const QString &password)
{
    QString salt1, salt2;
    WebPasswordSalts(salt1, salt2);
    return MakeWebPasswordHash(userId, password, salt1, salt2);
}

QString TPartnersModule::MakeWebPasswordHash(
    const QString &userId, const QString &password, const QString &salt1, const QString &salt2)
{
    // The web site hashes the 7-bit text the programs always sent: every
    // UTF-16 unit outside ASCII is one "?", so a letter outside the basic
    // plane gives two.
    const QString text = userId + password + salt1 + salt2;
    // The order of user id, password and the two salts is part of the result; changing it would
    // make existing hashes useless. One byte is added for each UTF-16 unit, so the reserved size
    // is exact: "Jüri" becomes "J?ri", four bytes.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    // SHA-1 gives 20 bytes, here 40 hexadecimal digits in lower case; the case matters where
    // hashes are compared as text.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex()).toLower();
}
