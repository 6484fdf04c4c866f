/*
 * Sets up and guards the master data of agents, cash desks and cash registers, together with the
 * lookups their windows use. Build gives each dataset its SQL, key and handlers, and must run
 * before the sets are opened. The agent rules rest on the user's company role and on the current
 * agent kept by the Partners area, which they also update when the user's own record is saved. In
 * the cash register set, a changed id pulls its display name from a lookup, which is opened on
 * demand.
 */
#include "common/masterdata/cashdesks.h"

#include "common/dbcore/finance.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/warehouses.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

using finance::MakeEditable;

namespace
{

// Only PARTNER's own columns belong here, since the list goes to MakeEditable as the columns to
// write. The joined ISIK_KOGUNIMI is therefore left out.
const char *const AgentColumns
    = "PART_ID,AADR,E_POST,EVREGNR,FAX,JUHT_NIMI,JUHT_PERE,KOMMENT,NIMI,POSTAADR,TEL,"
      "TEL2,TYYP_KOOD,SYSNIMI,I_K_ID,AMET";

// These are the stored columns of KASSAAPARAADID. The joined OMA_LADU_NIMI, OMA_KASSA_NIMI and
// HK_NIMI are for display and must not be added, or the set would try to write them.
const char *const CashRegisterColumns
    = "KASSA_AP_KOOD,KASSA_AP_KIRJELDUS,KAUPLUSE_NIMI,KASSA_ID,OMA_LADU_ID,HK_ID,VAL_KOOD,YMARDUSTAPSUS,"
      "YMARDUSTAPSUSSULA,TEHLIIK_MYYK,LAEK_TEHLIIK,KAARDIMAKSE_TEHINGULIIK,PEAKASSAST_SISSE_TEHLIIK,"
      "RAHA_VALJA_TEHLIIK,PART_ID,MAKSE_T_ID,KAARDI_MAKSE_T_ID,TARNE_T_ID,PANK_ID,ART_NIMI_MUUDETAV,"
      "ART_HIND_MUUDETAV,MAX_SOODUSTUS,KINNITATUD_DOK_MUUDETAV_MIN,LUBA_KAARDI_TERM_MAKSE_KASITSI,"
      "LUBA_KAARDI_TEH_KASITSI_MUUTA";

// Shown as a plain message: the operation is abandoned without an error box.
void refuseAgentChange()
{
    ui::ShowMessage(QStringLiteral("VIGA: Kasutajaõigused puuduvad !"));
    // This function never returns normally, so its callers need no return after it.
    throw db::Abort();
}

// The name beside an id follows the id: read from the lookup that lists the
// ids (opened when closed); an unknown or empty id clears it.
void followCashRegisterLookup(db::Field &idField, db::Query &lookup, const char *lookupKey,
    const char *lookupName, const char *nameField)
{
    // A set that lacks the name field is left alone; only the id changes then.
    db::Field *name = idField.dataSet()->FindField(QLatin1String(nameField));
    if (!name) return;
    // An empty id is settled before the lookup is touched, so clearing a field does not open it.
    if (idField.IsNull()) {
        name->Clear();
        return;
    }
    if (!lookup.Active()) lookup.Open();
    // If KASSA_ID becomes 3, the lookup moves to its row with KASSA_ID 3 and that row's KASSA_NIMI
    // is copied into OMA_KASSA_NIMI. The lookup's current row changes as a side effect.
    if (lookup.Locate(QLatin1String(lookupKey), idField.Value()))
        name->setValue(lookup.FieldByName(QLatin1String(lookupName))->Value());
    else
        name->Clear();
}

} // namespace

bool TCashDesksModule::IsCompanyAdmin() const
{
    // Case and surrounding blanks do not matter, so " adminn " passes, while an empty role does
    // not. The role is read at each call, so the insert, edit and delete rules follow a change at
    // once.
    return dm->Main->CompanyRole.trimmed().compare(QLatin1String("ADMINN"), Qt::CaseInsensitive) == 0;
}

// --- agents ---------------------------------------------------------------------------------

void TCashDesksModule::quAgendidAfterOpen(db::DataSet &dataSet)
{
    // SYSNIMI links an agent to a login: quAgendidAfterPost compares it with the user name. Others
    // may edit their own record but not this link. The setting is made at opening, so a changed
    // role reaches it only when the set is opened again.
    dataSet.FieldByName(QStringLiteral("SYSNIMI"))->ReadOnly = !IsCompanyAdmin();
    dataSet.FieldByName(QStringLiteral("I_K_ID"))->OnSetText
        = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
}

void TCashDesksModule::quAgendidBeforeInsert(db::DataSet &)
{
    if (!IsCompanyAdmin()) refuseAgentChange();
}

void TCashDesksModule::quAgendidBeforeEdit(db::DataSet &dataSet)
{
    if (IsCompanyAdmin()) return;
    const int agent = dataSet.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
    // With CurrentAgentId 5, a user who is no administrator may edit agent 5 and is refused on
    // agent 8. The test for 0 keeps a record without a real id from matching a CurrentAgentId that
    // is 0 too.
    if (agent == 0 || agent != dm->Partners->CurrentAgentId) refuseAgentChange();
}

void TCashDesksModule::quAgendidBeforeDelete(db::DataSet &)
{
    // Deleting is reserved for administrators, even for the user's own record, which that user may
    // edit.
    if (!IsCompanyAdmin()) refuseAgentChange();
}

void TCashDesksModule::quAgendidBeforePost(db::DataSet &dataSet)
{
    // NIMI is rebuilt from its two parts at every save, so a value set there by other means is
    // overwritten. First name "A" and family name "B" give "A B".
    const QString first = dataSet.FieldByName(QStringLiteral("JUHT_NIMI"))->AsString().trimmed();
    const QString family = dataSet.FieldByName(QStringLiteral("JUHT_PERE"))->AsString().trimmed();
    dataSet.FieldByName(QStringLiteral("NIMI"))->setAsString(first + QLatin1Char(' ') + family);
    // The register selects only partners of type 2; with another type the saved record would be
    // missing the next time the list is opened.
    dataSet.FieldByName(QStringLiteral("TYYP_KOOD"))->setAsInteger(2);
}

void TCashDesksModule::quAgendidAfterPost(db::DataSet &dataSet)
{
    const QString user = dataSet.FieldByName(QStringLiteral("SYSNIMI"))->AsString().trimmed();
    // When the saved record belongs to the logged-in user, the current agent kept by Partners
    // follows it, so quAgendidBeforeEdit accepts that record from then on. An empty login matches
    // nobody, and the comparison respects case.
    if (!user.isEmpty() && user == dm->Main->UserName) {
        dm->Partners->CurrentAgentId = dataSet.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
        dm->Partners->CurrentAgentName = dataSet.FieldByName(QStringLiteral("NIMI"))->AsString();
    }
    // Closing the agent lookup drops its old rows, and its next opening reads the changed agents.
    dm->Partners->quAgentLU2.Close();
}

void TCashDesksModule::quAgendidAfterDelete(db::DataSet &)
{
    dm->Partners->quAgentLU2.Close();
}

// --- cash desks -----------------------------------------------------------------------------

void TCashDesksModule::quOmaKassaBeforeOpen(db::DataSet &)
{
    // The lookup is closed first so that it is read again for the present company; rows of a
    // company used earlier would otherwise remain.
    quKassaKasutajaLU.Close();
    quKassaKasutajaLU.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(dm->Main->CompanyCode.trimmed());
    quKassaKasutajaLU.Open();
}

void TCashDesksModule::quOmaKassaAfterClose(db::DataSet &)
{
    // The user list serves the cash desks and is closed along with them.
    quKassaKasutajaLU.Close();
}

// --- cash registers ---------------------------------------------------------------------------

void TCashDesksModule::quKassaAparaadidNewRecord(db::DataSet &dataSet)
{
    // A new register starts with 0 minutes, which the display text below shows as blank.
    dataSet.FieldByName(QStringLiteral("KINNITATUD_DOK_MUUDETAV_MIN"))->setAsInteger(0);
}

void TCashDesksModule::quKassaAparaadidAfterInsert(db::DataSet &dataSet)
{
    // The field is left empty although it is required, so a sale transaction type has to be chosen
    // before the register can be saved.
    dataSet.FieldByName(QStringLiteral("TEHLIIK_MYYK"))->Clear();
}

QString TCashDesksModule::quKassaAparaadidKINNITATUD_DOK_MUUDETAV_MINGetText(
    const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int minutes = field.AsInteger();
    // The editor receives the bare number, since the unit would get in the way of typing. For
    // display, 1 gives "1 minut", 15 gives "15 minutit", and 0 or less gives nothing, although the
    // editor still shows 0.
    if (!display) return QString::number(minutes);
    if (minutes <= 0) return QString();
    return QString::number(minutes) + (minutes == 1 ? QStringLiteral(" minut") : QStringLiteral(" minutit"));
}

// --- the datasets ---------------------------------------------------------------------------

void TCashDesksModule::Build()
{
    // Agents.
    quAgendid.Name = QStringLiteral("quAgendid");
    // The left join keeps agents who have no matching personal card; their ISIK_KOGUNIMI is then
    // empty. The list is sorted by family name, then first name.
    quAgendid.setSQL(QStringLiteral(
        "select PARTNER.AADR, PARTNER.E_POST, PARTNER.EVREGNR, PARTNER.FAX, PARTNER.JUHT_NIMI, "
        "PARTNER.JUHT_PERE, PARTNER.KOMMENT, PARTNER.NIMI, PARTNER.PART_ID, PARTNER.POSTAADR, PARTNER.TEL, "
        "PARTNER.TEL2, PARTNER.TYYP_KOOD, PARTNER.SYSNIMI, PARTNER.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI, "
        "PARTNER.AMET\n"
        "from PARTNER\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = PARTNER.I_K_ID\n"
        "where PARTNER.TYYP_KOOD = 2\n"
        "order by PARTNER.JUHT_PERE, PARTNER.JUHT_NIMI"));
    MakeEditable(
        quAgendid, QStringLiteral("PARTNER"), db::ColumnList(AgentColumns), { QStringLiteral("PART_ID") });
    // The key is assigned when the record is created, not by the insert statement, so
    // quAgendidAfterPost can read PART_ID straight from the row.
    quAgendid.OnNewRecord = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("PART_ID"), QStringLiteral("PART_ID_GEN"));
    };
    quAgendid.AfterOpen = [this](db::DataSet &ds) { quAgendidAfterOpen(ds); };
    quAgendid.BeforeInsert = [this](db::DataSet &ds) { quAgendidBeforeInsert(ds); };
    quAgendid.BeforeEdit = [this](db::DataSet &ds) { quAgendidBeforeEdit(ds); };
    quAgendid.BeforeDelete = [this](db::DataSet &ds) { quAgendidBeforeDelete(ds); };
    // This handler uses nothing of the module and is bound without an object, unlike the others
    // around it.
    quAgendid.BeforePost = &TCashDesksModule::quAgendidBeforePost;
    quAgendid.AfterPost = [this](db::DataSet &ds) { quAgendidAfterPost(ds); };
    quAgendid.AfterDelete = [this](db::DataSet &ds) { quAgendidAfterDelete(ds); };

    quIsikuKaardidLU.Name = QStringLiteral("quIsikuKaardidLU");
    quIsikuKaardidLU.setSQL(
        QStringLiteral("select I_K_ID, ISIK_KOGUNIMI from ISIKUTE_POHI order by ISIK_KOGUNIMI"));
    quIsikuKaardidLU.ReadOnly = true;

    // Cash desks and the users of the company.
    quOmaKassa.Name = QStringLiteral("quOmaKassa");
    quOmaKassa.setSQL(
        QStringLiteral("select KASSA_ID, KASSA_NIMI, KAS_KOOD from OMA_KASSAD order by KASSA_ID"));
    MakeEditable(quOmaKassa, QStringLiteral("OMA_KASSAD"), db::ColumnList("KASSA_ID,KASSA_NIMI,KAS_KOOD"),
        { QStringLiteral("KASSA_ID") });
    // Cash desks take their key from a generator of their own as soon as a new record begins.
    quOmaKassa.OnNewRecord = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("KASSA_ID"), QStringLiteral("KASSA_ID_GEN"));
    };
    // Opening and closing the cash desks opens and closes the user lookup with them, so that list
    // needs no separate handling.
    quOmaKassa.BeforeOpen = [this](db::DataSet &ds) { quOmaKassaBeforeOpen(ds); };
    quOmaKassa.AfterClose = [this](db::DataSet &ds) { quOmaKassaAfterClose(ds); };

    quKassaKasutajaLU.Name = QStringLiteral("quKassaKasutajaLU");
    // In SQL, joining text with null gives null, so each name part is replaced by an empty text; a
    // user with only one name still shows. The order by 2 sorts by the assembled name, which means
    // by first name.
    quKassaKasutajaLU.setSQL(QStringLiteral("select K.KAS_KOOD, cast(coalesce(K.EESNIMI, '') || '  ' || "
                                            "coalesce(K.PERENIMI, '') as varchar(110)) "
                                            "as NIMI\n"
                                            "from KASUTAJAD_VIEW K\n"
                                            "join KAS_FIRMAD F on F.KAS_KOOD = K.KAS_KOOD\n"
                                            "where F.FIR_KOOD = :FIR_KOOD\n"
                                            "order by 2"));
    quKassaKasutajaLU.ReadOnly = true;

    // Cash registers and the lookups of their window.
    quKassaAparaadid.Name = QStringLiteral("quKassaAparaadid");
    // The left joins keep a cash register in the list even when its warehouse, cash desk or price
    // list is not found. HK_NIMI combines the price list's name and currency code, as in "X -
    // EUR"; with no price list it is null.
    quKassaAparaadid.setSQL(QStringLiteral(
        "select KA.KASSA_AP_KOOD, KA.KAUPLUSE_NIMI, KA.KASSA_AP_KIRJELDUS, KA.OMA_LADU_ID, "
        "OL.NIMI as OMA_LADU_NIMI, KA.KASSA_ID, OK.KASSA_NIMI as OMA_KASSA_NIMI, KA.HK_ID, "
        "trim(HK.NIMI) || ' - ' || coalesce(HK.VAL_KOOD, '') as HK_NIMI, "
        "KA.VAL_KOOD, KA.YMARDUSTAPSUS, KA.YMARDUSTAPSUSSULA, KA.TEHLIIK_MYYK, KA.KAARDIMAKSE_TEHINGULIIK, "
        "KA.LAEK_TEHLIIK, KA.PEAKASSAST_SISSE_TEHLIIK, KA.RAHA_VALJA_TEHLIIK, KA.PART_ID, KA.MAKSE_T_ID, "
        "KA.KAARDI_MAKSE_T_ID, KA.TARNE_T_ID, KA.PANK_ID, KA.ART_HIND_MUUDETAV, KA.ART_NIMI_MUUDETAV, "
        "KA.MAX_SOODUSTUS, KA.KINNITATUD_DOK_MUUDETAV_MIN, KA.LUBA_KAARDI_TERM_MAKSE_KASITSI, "
        "KA.LUBA_KAARDI_TEH_KASITSI_MUUTA\n"
        "from KASSAAPARAADID KA\n"
        "left join OMA_LADU OL on OL.OMA_LADU_ID = KA.OMA_LADU_ID\n"
        "left join OMA_KASSAD OK on OK.KASSA_ID = KA.KASSA_ID\n"
        "left join HK_PAIS HK on HK.HK_ID = KA.HK_ID\n"
        "order by KA.KASSA_AP_KOOD"));
    // KASSA_AP_KOOD is the key and no generator fills it, so it has to be entered; it is among the
    // required fields below.
    MakeEditable(quKassaAparaadid, QStringLiteral("KASSAAPARAADID"), db::ColumnList(CashRegisterColumns),
        { QStringLiteral("KASSA_AP_KOOD") });
    quKassaAparaadid.OnNewRecord = &TCashDesksModule::quKassaAparaadidNewRecord;
    quKassaAparaadid.AfterInsert = &TCashDesksModule::quKassaAparaadidAfterInsert;
    // These settings belong to the fields, so they are made again after each opening and not once
    // in Build.
    quKassaAparaadid.AfterOpen = [this](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "KASSA_AP_KOOD", "Kood" }, { "KAUPLUSE_NIMI", "Kaupluse nimi" },
                { "KASSA_AP_KIRJELDUS", "Kirjeldus" }, { "OMA_LADU_NIMI", "Seotud ladu" },
                { "OMA_KASSA_NIMI", "Seotud kassa" }, { "HK_NIMI", "Hinnakiri" }, { "VAL_KOOD", "VAL" },
                { "YMARDUSTAPSUS", "Üm täpsus" }, { "YMARDUSTAPSUSSULA", "Üm. täpsus sula" },
                { "TEHLIIK_MYYK", "TL. Müük" }, { "KAARDIMAKSE_TEHINGULIIK", "TL. Kaardm." },
                { "LAEK_TEHLIIK", "TL. Laek" }, { "PEAKASSAST_SISSE_TEHLIIK", "TL.PK.Sisse" },
                { "RAHA_VALJA_TEHLIIK", "TL. Raha v." }, { "PART_ID", "Partner" },
                { "MAKSE_T_ID", "Maksetingimus" }, { "KAARDI_MAKSE_T_ID", "KaardiMakst" },
                { "TARNE_T_ID", "Tarnetingimus" }, { "PANK_ID", "Kaardimakse panga ID" },
                { "ART_HIND_MUUDETAV", "ArtHindMuudetav" }, { "ART_NIMI_MUUDETAV", "ArtNimiMuudetav" },
                { "MAX_SOODUSTUS", "Max.soodust %" },
                { "KINNITATUD_DOK_MUUDETAV_MIN", "KinnitatudDokMuudetav" },
                { "LUBA_KAARDI_TERM_MAKSE_KASITSI", "LubaKaardiTermMakseKäsitsi" },
                { "LUBA_KAARDI_TEH_KASITSI_MUUTA", "LubaKaardiTermTehKäsitsiMuuta" } });
        // The ids are hidden because the names beside them are shown instead. They are still
        // required, so a register cannot be saved without a warehouse, a cash desk and a price
        // list.
        db::HideFields(ds, { "OMA_LADU_ID", "KASSA_ID", "HK_ID" });
        db::RequireFields(ds,
            { "KASSA_AP_KOOD", "KASSA_ID", "OMA_LADU_ID", "HK_ID", "VAL_KOOD", "YMARDUSTAPSUS",
                "YMARDUSTAPSUSSULA", "TEHLIIK_MYYK", "LAEK_TEHLIIK" });
        // One list serves both bindings, so a flag shown as text is also read back from text. A
        // new flag field belongs here once and not in the two calls.
        const auto flags = { "ART_NIMI_MUUDETAV", "ART_HIND_MUUDETAV", "LUBA_KAARDI_TERM_MAKSE_KASITSI",
            "LUBA_KAARDI_TEH_KASITSI_MUUTA" };
        stockfields::BindGetText(ds, flags, &TdmLaduMainData::OnBoolJahEiGetText);
        stockfields::BindSetText(ds, flags, &TdmLaduMainData::MyBoolFieldSetText);
        stockfields::BindSetText(ds, { "MAX_SOODUSTUS" },
            [this](db::Field &f, const QString &text) { dm->OnNumericFieldSetText(f, text); });
        stockfields::BindGetText(ds, { "KINNITATUD_DOK_MUUDETAV_MIN" },
            &TCashDesksModule::quKassaAparaadidKINNITATUD_DOK_MUUDETAV_MINGetText);
        // The names beside the ids follow the ids as the lookups list them.
        ds.FieldByName(QStringLiteral("KASSA_ID"))->OnChange = [this](db::Field &f) {
            followCashRegisterLookup(f, quKASSAOmaKassLU, "KASSA_ID", "KASSA_NIMI", "OMA_KASSA_NIMI");
        };
        ds.FieldByName(QStringLiteral("OMA_LADU_ID"))->OnChange = [this](db::Field &f) {
            followCashRegisterLookup(f, quKASSAOmaLaduLU, "OMA_LADU_ID", "NIMI", "OMA_LADU_NIMI");
        };
        // The price list lookup belongs to the Partners area, so a change here may open it and
        // move its current row for its other users too.
        ds.FieldByName(QStringLiteral("HK_ID"))->OnChange = [this](db::Field &f) {
            followCashRegisterLookup(f, dm->Partners->quHinnakiriLU, "HK_ID", "NIMI", "HK_NIMI");
        };
    };

    // Loading all rows at opening gives the lists their full length at once and lets searches work
    // on complete data.
    const auto fetchWhole = [](db::DataSet &ds) { ds.FetchAll(); };
    quKASSAOmaKassLU.Name = QStringLiteral("quKASSAOmaKassLU");
    quKASSAOmaKassLU.setSQL(
        QStringLiteral("select KAS_KOOD, KASSA_ID, KASSA_NIMI from OMA_KASSAD order by KASSA_NIMI"));
    quKASSAOmaLaduLU.Name = QStringLiteral("quKASSAOmaLaduLU");
    // Warehouses with an empty REALIS_PART_ID come first, the others after them, each group by
    // name.
    quKASSAOmaLaduLU.setSQL(
        QStringLiteral("select NIMI, OMA_LADU_ID, POSTAADR from OMA_LADU\n"
                       "order by case when REALIS_PART_ID is null then 0 else 1 end, NIMI"));
    // Only active transaction types of the three document types listed are offered, so a type that
    // is switched off disappears from the choice.
    quKASSATehLiikLU.Name = QStringLiteral("quKASSATehLiikLU");
    quKASSATehLiikLU.setSQL(
        QStringLiteral("select TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD from TEH_LIIK\n"
                       "where AKTIIVNE = 1 and DOK_TYYP_KOOD in ('MYA', 'KSO', 'KVO')\n"
                       "order by TEH_LIIK_NIMI"));
    quLUKassa.Name = QStringLiteral("quLUKassa");
    // TAISNIMI joins the code and the shop name with two blanks, as in "K1  Shop". A missing shop
    // name counts as empty text, so the code still shows.
    quLUKassa.setSQL(QStringLiteral(
        "select distinct KASSA_AP_KOOD, KAUPLUSE_NIMI, "
        "cast(trim(KASSA_AP_KOOD) || '  ' || coalesce(KAUPLUSE_NIMI, '') as varchar(120)) as TAISNIMI\n"
        "from KASSAAPARAADID\n"
        "order by KAUPLUSE_NIMI"));
    // The four lookups get the same treatment here; another lookup of this kind must be added to
    // the list to become read-only and fully loaded.
    for (db::Query *lookup : { &quKASSAOmaKassLU, &quKASSAOmaLaduLU, &quKASSATehLiikLU, &quLUKassa }) {
        lookup->ReadOnly = true;
        lookup->AfterOpen = fetchWhole;
    }

    // Only the procedure's name is set here; nothing is run by Build.
    spTeeKassatehinguteDokumendid.StoredProcName = QStringLiteral("TEE_KASSATEHINGUTE_DOKUMENDID");
}
