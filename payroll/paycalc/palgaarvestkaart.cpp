/*
 * Keeps one pay card, its head, rows and totals, and calculates the rows from the person's
 * formulas. The datasets share trTrans and PalgaAkHeadId, the id of the open version, which the
 * head's post, BeginChange and Cancel move. Open reads the head and openDetails what hangs on it,
 * while kaivita runs the card procedures and commits. Arvuta deletes the earlier formula rows and
 * runs the valid formulas, handing their variables to GetVariable through m_arv. Dataset handlers
 * guard changes made by hand, and SisemineMuutus lets the module's own writes past them. With
 * Partii set, datasets stay open between cards to save queries.
 */
#include "payroll/paycalc/palgaarvestkaart.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/finders/filtertext.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/ui/uiservice.h"

#include <QStringList>
#include <cmath>

namespace
{

QString f(const char *name)
{
    return QString::fromLatin1(name);
}

// The variable by which a formula asks for the period's pay that counts into the average.
// kasutabKeskmist looks for it in formula texts to order the calculation, and GetVariable answers
// it.
const QString KeskmTasu = QStringLiteral("PER_KESKM_TASU_ALUSTASUD_KOKKU");

// The columns the head's insert writes; its update writes them and
// KINNITATUD.
const char *const HeadStored[] = { "I_K_ID", "KANDE_HEAD_ID", "KORDUB_PERIOODIS", "P_PER_ID",
    "PALGA_AK_HEAD_ID", "P_PER_ALGUS_ERI", "P_PER_LOPP_ERI", "STATE", "VERSIOON", "PALGA_AK_NR", "LISAKAART",
    "MAKSTA_KUUP", "OBJKL_KOOD", "PROJEKT_ID", "LEPING_ID" };

// Serves both for opening the head and for refreshing it, so both give the same columns. The left
// joins keep a head whose person or period is not found.
const char *const HeadSelect
    = "select H.PALGA_AK_HEAD_ID, H.PALGA_AK_NR, H.P_PER_ID, H.I_K_ID, H.KORDUB_PERIOODIS, "
      "H.P_PER_ALGUS_ERI,\n"
      "  H.P_PER_LOPP_ERI, H.VERSIOON, H.STATE, H.MADE, H.MADE_BY, H.DELETED, H.DELETED_BY, H.KINNITATUD,\n"
      "  H.KINNITAJA, H.KANDE_HEAD_ID, H.LISAKAART, H.MAKSTA_KUUP, H.OBJKL_KOOD, H.PROJEKT_ID, H.LEPING_ID,\n"
      "  H.ARVESTATUD_VAL, IP.ISIK_KOGUNIMI, IP.I_K_VERSIOON, P.P_PER_ALGUS, P.P_PER_LOPP\n"
      "from PALGA_AK_HEAD H\n"
      "  left join ISIKUTE_POHI IP on IP.I_K_ID = H.I_K_ID\n"
      "  left join PALGA_PERIOODID P on P.P_PER_ID = H.P_PER_ID\n"
      "where H.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID";

// What the head's insert gives back: every column of HeadSelect it does
// not write, the person's and the period's too.
const char *const HeadReturning
    = "returning PALGA_AK_HEAD_ID, PALGA_AK_NR, MADE, MADE_BY, DELETED, DELETED_BY, KINNITATUD, KINNITAJA,\n"
      "  ARVESTATUD_VAL,\n"
      "  (select IP.ISIK_KOGUNIMI from ISIKUTE_POHI IP where IP.I_K_ID = PALGA_AK_HEAD.I_K_ID) as "
      "ISIK_KOGUNIMI,\n"
      "  (select IP.I_K_VERSIOON from ISIKUTE_POHI IP where IP.I_K_ID = PALGA_AK_HEAD.I_K_ID) as "
      "I_K_VERSIOON,\n"
      "  (select P.P_PER_ALGUS from PALGA_PERIOODID P where P.P_PER_ID = PALGA_AK_HEAD.P_PER_ID) as "
      "P_PER_ALGUS,\n"
      "  (select P.P_PER_LOPP from PALGA_PERIOODID P where P.P_PER_ID = PALGA_AK_HEAD.P_PER_ID) as "
      "P_PER_LOPP";

// Each name is used as a column and as a parameter, so a column added here enters the insert and
// the update of the rows together.
const char *const RowStored[] = { "PALGA_AK_READ_ID", "PALGA_AK_HEAD_ID", "TOOTASU_LIIGID_KOOD", "SUM_VAL",
    "VAL_KOOD", "SELGITUS", "MASINA_TEHTUD", "KORDUB_PERIOODIDES", "PALGA_VALEMID_ID", "TOOTASU_LIIK_ALUS",
    "OBJKL_KOOD", "PROJEKT_ID", "LEPING_ID", "TTY_KOGUS", "TOO_YHIK_KOOD" };

// A new head or row takes its key and number from the generator in its
// insert, unless it has them: a statement of its own for each number cost
// as much as the row's insert.
using TGeneraatorid = std::initializer_list<std::pair<const char *, const char *>>;
const TGeneraatorid HeadGenerated
    = { { "PALGA_AK_HEAD_ID", "PALGA_AK_HEAD_ID_GEN" }, { "PALGA_AK_NR", "PALGA_AK_NR_GEN" } };
const TGeneraatorid RowGenerated = { { "PALGA_AK_READ_ID", "PALGA_AK_READ_ID_GEN" } };

// For PALGA_AK_NR this gives coalesce(:PALGA_AK_NR, next value for PALGA_AK_NR_GEN), so a number
// already set is kept; for LISAKAART, which has no generator, it gives :LISAKAART.
QString insertValue(const char *column, TGeneraatorid generated)
{
    for (const auto &[name, generator] : generated)
        if (qstrcmp(column, name) == 0)
            return QStringLiteral("coalesce(:%1, next value for %2)").arg(f(name), f(generator));
    return QLatin1Char(':') + f(column);
}

// What rows and totals show of their pay kind, which lives in the common
// database beside the other companies' pay kinds.
const char *const KindTexts[]
    = { "TOOTASU_LIIGID_NIMI", "TOOTASU_LIIGID_TSD_KOOD", "TOOTASU_LIIGID_PSEAD_KOOD", "TTLS_KULUKONTO",
          "TTLS_VOLAKONTO", "TTLS_VOLAKONTO_TM_V", "TTLS_VOLAKONTO_SMD_V" };

// A field's own text, past its text handler (which is the caller).
QString plainText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    if (display && !field.DisplayFormat.isEmpty()) {
        if (field.DataType() == db::FieldType::Date || field.DataType() == db::FieldType::DateTime)
            return db::formatDateTime(field.DisplayFormat, field.AsDateTime());
        return db::formatFloat(field.DisplayFormat, field.AsFloat());
    }
    return field.AsString();
}

// A null pointer counts as empty, so the result of FindField can be passed in directly. Text made
// of blanks is empty too.
bool emptyText(const db::Field *field)
{
    return !field || field->IsNull() || field->AsString().trimmed().isEmpty();
}

// The characters a formula's words are split at when looking for the
// average-pay variable.
bool isWordBreak(QChar c)
{
    static const QString breaks = QStringLiteral(";*+/-()<>#=!?:&| \t\n");
    return breaks.contains(c);
}

} // namespace

// Sets SisemineMuutus for one scope, restoring what it was.
class TdmPalgaArvestKaart::TSisemine
{
public:
    // Remembers the earlier value instead of assuming false, so that scopes can nest: an inner one
    // ending does not take the permission away from the outer one.
    explicit TSisemine(TdmPalgaArvestKaart &kaart)
        : m_kaart(kaart)
        , m_was(kaart.SisemineMuutus)
    {
        kaart.SisemineMuutus = true;
    }
    ~TSisemine() { m_kaart.SisemineMuutus = m_was; }
    TSisemine(const TSisemine &) = delete;
    TSisemine &operator=(const TSisemine &) = delete;

private:
    TdmPalgaArvestKaart &m_kaart;
    bool m_was;
};

// The card's datasets and statements run in trTrans, so they see one another's uncommitted changes
// and roll back together. Only m_yld works on the common database, where the pay kinds are. The
// build calls set the handlers before anything is opened, because the AfterOpen handlers are what
// equips the fields.
TdmPalgaArvestKaart::TdmPalgaArvestKaart(TdmTooPalkFirma &palkFirma, QObject *owner)
    : TdmPalgaDokBaas(palkFirma, owner)
    , quPalgaAkHead(&palkFirma.Main().dbFirma, &trTrans)
    , quPalgaAkRead(&palkFirma.Main().dbFirma, &trTrans)
    , quPalgaAkKoond(&palkFirma.Main().dbFirma, &trTrans)
    , quPalgaPValemid(&palkFirma.Main().dbFirma, &trTrans)
    , quTooAegKokku(&palkFirma.Main().dbFirma, &trTrans)
    , quSeotudPalgaOrd(&palkFirma.Main().dbFirma, &trTrans)
    , quTehtudTooYhikud(&palkFirma.Main().dbFirma, &trTrans)
    , m_yld(&palkFirma.Main().dbMainData)
    , m_edit(&trTrans)
    , m_post(&trTrans)
    , m_cancel(&trTrans)
    , m_kustuta(&trTrans)
    , m_kokku(&trTrans)
    , m_perioodiKuupaevad(&trTrans)
{
    DokLiik = 10;
    KandeParitolu = 51;
    m_yld.Params = db::ReadCommittedNoWait();
    buildHead();
    buildRows();
    buildKoond();
    buildHelpers();
    trTrans.ensureStarted();
}

TdmPalgaArvestKaart::~TdmPalgaArvestKaart()
{
    closeDetails();
    quPalgaAkHead.Close();
    // tasuliik commits after its read, so a transaction is still open here only if that read was
    // broken off.
    if (m_yld.InTransaction()) m_yld.Commit();
}

// --- datasets -------------------------------------------------------------------------------

void TdmPalgaArvestKaart::buildHead()
{
    db::Query &h = quPalgaAkHead;
    h.Name = QStringLiteral("quPalgaAkHead");
    h.setSQL(QLatin1String(HeadSelect));
    QStringList set, cols, vals;
    for (const char *c : HeadStored) {
        set << QStringLiteral("%1 = :%1").arg(f(c));
        cols << f(c);
        vals << insertValue(c, HeadGenerated);
    }
    // Left out of the insert, so a new card gets the value the database gives it and reads it back
    // through the returning list.
    set << QStringLiteral("KINNITATUD = :KINNITATUD");
    h.Update.ModifySQL
        = QStringLiteral("update PALGA_AK_HEAD set %1\nwhere PALGA_AK_HEAD_ID = :OLD_PALGA_AK_HEAD_ID")
              .arg(set.join(QStringLiteral(", ")));
    // A new card takes its key and number in its insert and gets back all
    // the refresh would read, so that the head is written and known in one
    // statement.
    h.Update.InsertSQL = QStringLiteral("insert into PALGA_AK_HEAD (%1)\nvalues (%2)\n")
                             .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")))
        + QLatin1String(HeadReturning);
    h.Update.RefreshInserted = false;
    h.Update.DeleteSQL
        = QStringLiteral("delete from PALGA_AK_HEAD where PALGA_AK_HEAD_ID = :OLD_PALGA_AK_HEAD_ID");
    h.Update.RefreshSQL = QLatin1String(HeadSelect);
    h.AddCalcField(QStringLiteral("P_PER_ALGUS_USE"), db::FieldType::Date);
    h.AddCalcField(QStringLiteral("P_PER_LOPP_USE"), db::FieldType::Date);
    h.AddCalcField(QStringLiteral("PER_ALGUS_CAPTION"), db::FieldType::String, 30);
    h.AddCalcField(QStringLiteral("PER_LOPP_CAPTION"), db::FieldType::String, 30);
    h.OnCalcFields = [this](db::DataSet &) { quPalgaAkHeadCalcFields(); };
    h.BeforeEdit = [this](db::DataSet &) { quPalgaAkHeadBeforeEdit(); };
    h.BeforeDelete = [this](db::DataSet &) { quPalgaAkHeadBeforeEdit(); };
    h.BeforePost = [this](db::DataSet &) { quPalgaAkHeadBeforePost(); };
    h.AfterPost = [this](db::DataSet &) { quPalgaAkHeadAfterPost(); };
    h.OnNewRecord = [this](db::DataSet &) { quPalgaAkHeadNewRecord(); };
    // The settings below belong to the field objects and not to the dataset, so they are made each
    // time it has been opened.
    h.AfterOpen = [this](db::DataSet &ds) {
        db::RequireFields(ds, { "P_PER_ID", "I_K_ID", "STATE", "LISAKAART" });
        // The period's dates stay writable: a new card takes them with its period.
        for (const char *name : { "ISIK_KOGUNIMI", "I_K_VERSIOON", "MADE", "MADE_BY", "DELETED", "DELETED_BY",
                 "KINNITAJA", "ARVESTATUD_VAL" })
            ds.FieldByName(f(name))->ReadOnly = true;
        ds.FieldByName(f("I_K_ID"))->OnChange = [this](db::Field &) { quPalgaAkHeadI_K_IDChange(); };
        ds.FieldByName(f("P_PER_ID"))->OnChange = [this](db::Field &field) { perioodiMuutus(field); };
        // For display the period appears under the name made from its two dates; for editing the
        // field gives the plain id.
        ds.FieldByName(f("P_PER_ID"))->OnGetText = [](const db::Field &field, bool display) {
            if (!display || field.IsNull()) return field.AsString();
            const db::DataSet *d = field.dataSet();
            return TdmTooPalkFirma::PeriodName(
                d->FieldByName(f("P_PER_ALGUS"))->AsDate(), d->FieldByName(f("P_PER_LOPP"))->AsDate());
        };
        // An empty own date displays the period's date while the field stays null. With a period
        // ending 31 March and no own end, the cell shows 31 March, but the text offered for
        // editing is empty.
        const auto ownOrPeriod = [](const char *period) {
            return [period](const db::Field &field, bool display) {
                if (!display || !field.IsNull()) return plainText(field, display);
                return field.dataSet()->FieldByName(f(period))->Text(true);
            };
        };
        ds.FieldByName(f("P_PER_ALGUS_ERI"))->OnGetText = ownOrPeriod("P_PER_ALGUS");
        ds.FieldByName(f("P_PER_LOPP_ERI"))->OnGetText = ownOrPeriod("P_PER_LOPP");
        for (const char *name : { "P_PER_ALGUS_ERI", "P_PER_LOPP_ERI", "MAKSTA_KUUP" })
            ds.FieldByName(f(name))->OnSetText
                = [this](db::Field &field, const QString &text) { OnDateFieldSetText(field, text); };
        ds.FieldByName(f("STATE"))->OnGetText
            = [this](const db::Field &field, bool display) { return OnPalgaDokStateGetText(field, display); };
        ds.FieldByName(f("LISAKAART"))->OnGetText = &TdmPalgaDokBaas::OnBoolJahEiGetText;
        ds.FieldByName(f("LISAKAART"))->OnSetText = &TdmPalgaDokBaas::MyBoolFieldSetText;
        for (const char *name : { "OBJKL_KOOD", "PROJEKT_ID", "LEPING_ID" })
            ds.FieldByName(f(name))->OnSetText
                = [this](db::Field &field, const QString &text) { OnSetInputTextCheck(field, text); };
    };
}

void TdmPalgaArvestKaart::buildRows()
{
    db::Query &r = quPalgaAkRead;
    r.Name = QStringLiteral("quPalgaAkRead");
    // The card's few rows sorted: walked along the key instead, the server
    // would read the key of every row of every card for each card.
    r.setSQL(QStringLiteral("select R.* from PALGA_AK_READ R where R.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID\n"
                            "order by R.PALGA_AK_READ_ID + 0"));
    QStringList set, cols, vals;
    for (const char *c : RowStored) {
        set << QStringLiteral("%1 = :%1").arg(f(c));
        cols << f(c);
        vals << insertValue(c, RowGenerated);
    }
    r.Update.ModifySQL
        = QStringLiteral("update PALGA_AK_READ set %1\nwhere PALGA_AK_READ_ID = :OLD_PALGA_AK_READ_ID")
              .arg(set.join(QStringLiteral(", ")));
    // Only the key comes back, as the row's other stored columns already hold what was written.
    r.Update.InsertSQL
        = QStringLiteral("insert into PALGA_AK_READ (%1)\nvalues (%2)\nreturning PALGA_AK_READ_ID")
              .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    r.Update.DeleteSQL
        = QStringLiteral("delete from PALGA_AK_READ where PALGA_AK_READ_ID = :OLD_PALGA_AK_READ_ID");
    for (const char *name : KindTexts)
        r.AddCalcField(f(name), db::FieldType::String, 100);
    r.AddCalcField(QStringLiteral("SISALDUB_PUHKUSES"), db::FieldType::Integer);
    r.AddCalcField(QStringLiteral("POTENTSIAALNE"), db::FieldType::Integer);
    r.OnCalcFields = [this](db::DataSet &ds) { tasuliigiValjad(ds, true); };
    r.BeforeInsert = [this](db::DataSet &) { PostMasterBeforeDetailChange(); };
    r.BeforeEdit = [this](db::DataSet &) { quPalgaAkReadBeforeEdit(); };
    r.BeforeDelete = [this](db::DataSet &) { quPalgaAkReadBeforeEdit(); };
    r.OnNewRecord = [this](db::DataSet &) { quPalgaAkReadNewRecord(); };
    r.BeforePost = [this](db::DataSet &) { quPalgaAkReadBeforePost(); };
    r.AfterOpen = [this](db::DataSet &ds) {
        db::RequireFields(ds, { "TOOTASU_LIIGID_KOOD", "SUM_VAL", "VAL_KOOD", "SELGITUS" });
        ds.FieldByName(f("TOOTASU_LIIGID_KOOD"))->OnChange
            = [this](db::Field &) { quPalgaAkReadTOOTASU_LIIGID_KOODChange(); };
        ds.FieldByName(f("TOOTASU_LIIGID_KOOD"))->OnSetText
            = [this](db::Field &field, const QString &text) { OnSetInputTextCheck(field, text); };
        // The base kind can be typed only after the pay kind, because a change of the pay kind
        // clears it.
        ds.FieldByName(f("TOOTASU_LIIK_ALUS"))->OnSetText = [this](db::Field &field, const QString &text) {
            if (emptyText(field.dataSet()->FieldByName(f("TOOTASU_LIIGID_KOOD"))))
                throw EAppError(_(QStringLiteral("Tasuliik määramata!")));
            OnSetInputTextCheck(field, text);
        };
        // OnSetText handles typed text, so this refuses the user while the module's own
        // setAsInteger calls still write these columns.
        for (const char *name : { "MASINA_TEHTUD", "PALGA_VALEMID_ID" })
            ds.FieldByName(f(name))->OnSetText = [](db::Field &, const QString &) {
                throw EAppError(_(QStringLiteral("Arvutuslik veerg: ei saa käsitsi muuta!")));
            };
        ds.FieldByName(f("KORDUB_PERIOODIDES"))->OnGetText = &TdmPalgaDokBaas::OnBoolJahEiGetText;
        ds.FieldByName(f("KORDUB_PERIOODIDES"))->OnSetText = &TdmPalgaDokBaas::MyBoolFieldSetText;
        ds.FieldByName(f("SUM_VAL"))->OnSetText = &TdmPalgaDokBaas::OnNumericFieldSetText;
        ds.FieldByName(f("SUM_VAL"))->DisplayFormat = QStringLiteral("#,##0.00");
        ds.FieldByName(f("MASINA_TEHTUD"))->OnGetText = &TdmPalgaDokBaas::OnBoolJahEiGetText;
        ds.FieldByName(f("TTY_KOGUS"))->OnSetText = &TdmPalgaDokBaas::OnNumericFieldSetText;
        for (const char *name : { "OBJKL_KOOD", "PROJEKT_ID", "LEPING_ID" }) {
            // An empty dimension on a row displays the head's value but is stored as null.
            // lisaValemiRida keeps to the same rule and writes a dimension only where it differs
            // from the head's.
            ds.FieldByName(f(name))->OnGetText = [this](const db::Field &field, bool display) {
                if (!display || !field.IsNull() || !quPalgaAkHead.Active()) return plainText(field, display);
                return quPalgaAkHead.FieldByName(field.FieldName())->Text(true);
            };
            ds.FieldByName(f(name))->OnSetText
                = [this](db::Field &field, const QString &text) { OnSetInputTextCheck(field, text); };
        }
        for (const char *name : { "PALGA_AK_READ_ID", "PALGA_AK_HEAD_ID" })
            ds.FieldByName(f(name))->Visible = false;
    };
}

void TdmPalgaArvestKaart::buildKoond()
{
    // No insert, update or delete statement is set for the totals; ArvutaKokku has a database
    // procedure work them out and then reads them again.
    db::Query &k = quPalgaAkKoond;
    k.Name = QStringLiteral("quPalgaAkKoond");
    k.setSQL(QStringLiteral("select K.* from PALGA_AK_KOOND K where K.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID\n"
                            "order by K.TOOTASU_LIIGID_KOOD, K.PALGA_AK_KOOND_ID"));
    for (const char *name : KindTexts)
        k.AddCalcField(f(name), db::FieldType::String, 100);
    k.AddCalcField(QStringLiteral("POTENTSIAALNE"), db::FieldType::Integer);
    // The false says that this dataset has no SISALDUB_PUHKUSES field, which only the rows carry.
    k.OnCalcFields = [this](db::DataSet &ds) { tasuliigiValjad(ds, false); };
    k.AfterOpen = [](db::DataSet &ds) {
        for (const char *name : { "ARVESTATUD_VAL", "MAKSTUD_VAL" })
            if (db::Field *sum = ds.FindField(f(name))) sum->DisplayFormat = QStringLiteral("#,##0.00");
    };
    k.BeforeInsert = [this](db::DataSet &) { PostMasterBeforeDetailChange(); };
    k.BeforeEdit = [this](db::DataSet &) { PostMasterBeforeDetailChange(); };
    k.BeforeDelete = [this](db::DataSet &) { PostMasterBeforeDetailChange(); };
}

void TdmPalgaArvestKaart::buildHelpers()
{
    // Packages and formulas are taken when their days touch the card's: for a card of 1 to 31
    // March, a package valid from 15 February to 10 March is read. Each is compared with the card
    // only; whether a formula and its package also meet each other is decided in valemKehtib. The
    // sort order is also the order in which arvutaPass runs the formulas.
    quPalgaPValemid.Name = QStringLiteral("quPalgaPValemid");
    // Read from the person's packages: joined the other way round, the
    // server walks every person of the package for each card.
    quPalgaPValemid.setSQL(QStringLiteral(
        "select IP.PALGA_PAKETID_ID, IP.KEHTIB_ALATES, IP.KEHTIB_KUNI, IP.ISIKU_PALGA_ASTE,\n"
        "  V.PALGA_VALEMID_ID, V.PALGA_VALEMID_NIMI, V.VALEM, V.TOOTASU_LIIGID_KOOD, V.VAL_KOOD,\n"
        "  V.KEHTIV_ALATES, V.KEHTIV_KUNI, V.SOBIVAD_TOOYHIKUD, V.SELGITUS_AK_REAL, V.VALEMI_RAKEND_TING,\n"
        "  V.KOGUSE_VALEM, V.TOOYHIKUD_AK_REALE\n"
        "from ISIKU_PALGAPAKETT IP\n"
        "  join PALGA_VALEMID V on V.PALGA_PAKETID_ID = IP.PALGA_PAKETID_ID + 0\n"
        "where IP.I_K_ID = :I_K_ID\n"
        "  and IP.KEHTIB_ALATES <= :P_PER_LOPP_USE and (IP.KEHTIB_KUNI is null or IP.KEHTIB_KUNI >= "
        ":P_PER_ALGUS_USE)\n"
        "  and V.KEHTIV_ALATES <= :P_PER_LOPP_USE and (V.KEHTIV_KUNI is null or V.KEHTIV_KUNI >= "
        ":P_PER_ALGUS_USE)\n"
        "order by IP.KEHTIB_ALATES, IP.KEHTIB_KUNI, IP.PALGA_PAKETID_ID, V.KEHTIV_ALATES, V.KEHTIV_KUNI,\n"
        "  V.PALGA_VALEMID_ID"));

    quTooAegKokku.Name = QStringLiteral("quTooAegKokku");
    quTooAegKokku.setSQL(QStringLiteral("select ") + QLatin1String(TooAegKokkuVeerud)
        + QStringLiteral("\nfrom TOOAEG_KOKKU where I_K_ID = :I_K_ID and P_PER_ID = :P_PER_ID"));

    // An order may hold several rows for the same card, so their sums are added up to one line for
    // each order. Orders in states other than 0 and 4 are left out.
    quSeotudPalgaOrd.Name = QStringLiteral("quSeotudPalgaOrd");
    quSeotudPalgaOrd.setSQL(QStringLiteral(
        "select O.PALGAORDERI_HEAD_ID, O.PALGAORDERI_NR, O.MAKSE_KUUP, O.MAKSE_SEISUND, O.VAL_KOOD,\n"
        "  sum(R.SUM_VAL) as SUM_VAL\n"
        "from PALGAORDERI_HEAD O\n"
        "  join PALGAORDERI_READ R on R.PALGAORDERI_HEAD_ID = O.PALGAORDERI_HEAD_ID\n"
        "where O.STATE in (0, 4) and R.PALGA_AK_NR = :PALGA_AK_NR\n"
        "group by O.PALGAORDERI_HEAD_ID, O.PALGAORDERI_NR, O.MAKSE_KUUP, O.MAKSE_SEISUND, O.VAL_KOOD\n"
        "order by O.PALGAORDERI_NR"));
    quSeotudPalgaOrd.AfterOpen = [](db::DataSet &ds) {
        ds.FieldByName(f("MAKSE_SEISUND"))->OnGetText = [](const db::Field &field, bool display) {
            if (!display || field.IsNull()) return field.AsString();
            return TdmTooPalkFirma::MakseSeisundText(field.AsInteger());
        };
    };

    quTehtudTooYhikud.Name = QStringLiteral("quTehtudTooYhikud");
}

// --- the head -------------------------------------------------------------------------------

int TdmPalgaArvestKaart::headInt(const char *field)
{
    // Answers 0 for a closed dataset, for one without a row, and for a missing or null field. A
    // new head not yet posted makes the dataset empty but editing, and its fields are read all the
    // same, which the change handlers and the checks before the first post depend on.
    if (!quPalgaAkHead.Active() || (quPalgaAkHead.IsEmpty() && !quPalgaAkHead.Editing())) return 0;
    const db::Field *fl = quPalgaAkHead.FindField(f(field));
    return fl && !fl->IsNull() ? fl->AsInteger() : 0;
}

// Works as headInt does, with an invalid date in place of 0.
QDate TdmPalgaArvestKaart::headDate(const char *field)
{
    if (!quPalgaAkHead.Active() || (quPalgaAkHead.IsEmpty() && !quPalgaAkHead.Editing())) return QDate();
    const db::Field *fl = quPalgaAkHead.FindField(f(field));
    return fl && !fl->IsNull() ? fl->AsDate() : QDate();
}

// The card's own start if it has one, otherwise the period's. Checks, formulas and currency go by
// PerAlgus and PerLopp, so a shortened card is treated by its own days throughout.
QDate TdmPalgaArvestKaart::PerAlgus()
{
    const QDate own = headDate("P_PER_ALGUS_ERI");
    return own.isValid() ? own : headDate("P_PER_ALGUS");
}

QDate TdmPalgaArvestKaart::PerLopp()
{
    const QDate own = headDate("P_PER_LOPP_ERI");
    return own.isValid() ? own : headDate("P_PER_LOPP");
}

db::DataSet *TdmPalgaArvestKaart::GetMainDataSet()
{
    return &quPalgaAkHead;
}

// Only states 5 and 3 may be changed by hand; 5 is what a new head starts with. Through
// PostMasterBeforeDetailChange the same test guards the rows and the totals.
void TdmPalgaArvestKaart::quPalgaAkHeadBeforeEdit()
{
    if (SisemineMuutus) return;
    const int state = GetState();
    if (state != 5 && state != 3) throw EAppError(_(QStringLiteral("Dokument ei ole muutmise seisus!")));
}

// An edited head is posted before a detail is touched. For a new card this is what creates the
// key: AfterPost puts it into PalgaAkHeadId, and the new row takes it from there. If the head's
// checks refuse the post, the exception also stops the change of the detail.
void TdmPalgaArvestKaart::PostMasterBeforeDetailChange()
{
    if (quPalgaAkHead.Editing()) quPalgaAkHead.Post();
    quPalgaAkHeadBeforeEdit();
}

// A row with MASINA_TEHTUD 1 can be edited or deleted only under TSisemine, as kustutaMasinaRead
// does within Arvuta.
void TdmPalgaArvestKaart::quPalgaAkReadBeforeEdit()
{
    PostMasterBeforeDetailChange();
    if (!SisemineMuutus && quPalgaAkRead.FieldByName(f("MASINA_TEHTUD"))->AsInteger() == 1)
        throw EAppError(_(QStringLiteral("Arvutuslik rida: ei saa käsitsi muuta!")));
}

void TdmPalgaArvestKaart::quPalgaAkHeadNewRecord()
{
    db::DataSet &h = quPalgaAkHead;
    h.FieldByName(f("STATE"))->setAsInteger(5);
    h.FieldByName(f("VERSIOON"))->setAsInteger(1);
    h.FieldByName(f("KORDUB_PERIOODIS"))->setAsInteger(0);
    h.FieldByName(f("LISAKAART"))->setAsInteger(0);
}

void TdmPalgaArvestKaart::quPalgaAkHeadAfterPost()
{
    const int id = headInt("PALGA_AK_HEAD_ID");
    if (id <= 0) return;
    // Posting a change of the same head leaves the open details as they are, with their current
    // row; they are read anew only for another id or when they are closed.
    const bool other = id != PalgaAkHeadId;
    PalgaAkHeadId = id;
    if (other || !quPalgaAkRead.Active()) openDetails();
}

// Run at every change of the head being edited: the fields and captions
// are looked up once for each set of fields.
void TdmPalgaArvestKaart::quPalgaAkHeadCalcFields()
{
    db::DataSet &h = quPalgaAkHead;
    TPaevaValjad &v = m_paevaValjad;
    // The cached pointers belong to one set of field objects. When the generation differs the set
    // has been replaced, and the old pointers must not be used any more.
    if (v.generation != h.fieldsGeneration()) {
        v.generation = h.fieldsGeneration();
        const char *const names[2][4]
            = { { "P_PER_ALGUS_ERI", "P_PER_ALGUS", "P_PER_ALGUS_USE", "PER_ALGUS_CAPTION" },
                  { "P_PER_LOPP_ERI", "P_PER_LOPP", "P_PER_LOPP_USE", "PER_LOPP_CAPTION" } };
        const QString labels[2] = { _(QStringLiteral("Per.algus")), _(QStringLiteral("Per.lõpp")) };
        const QString eri = QLatin1Char(' ') + _(QStringLiteral("ERI"));
        for (int i = 0; i < 2; ++i) {
            for (int j = 0; j < 4; ++j)
                v.valjad[i][j] = h.FieldByName(f(names[i][j]));
            v.tekst[i] = labels[i];
            v.eriTekst[i] = labels[i] + eri;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const db::Field *o = v.valjad[i][0];
        const db::Field *p = v.valjad[i][1];
        v.valjad[i][2]->setValue(o->IsNull() ? p->Value() : o->Value());
        // The caption is marked only when the own date really differs. An own end of 31 March in a
        // period ending 31 March keeps the plain caption, and the field itself is cleared at the
        // next post.
        const bool oma = !o->IsNull() && (p->IsNull() || o->AsDate() != p->AsDate());
        v.valjad[i][3]->setAsString(oma ? v.eriTekst[i] : v.tekst[i]);
    }
}

// Replaces the three dimensions together. What the new person lacks is cleared, so nothing of the
// person chosen before stays on the head; with no person or no finder module, each of them ends up
// null.
void TdmPalgaArvestKaart::quPalgaAkHeadI_K_IDChange()
{
    db::DataSet &h = quPalgaAkHead;
    QString objkl;
    int projekt = 0, leping = 0;
    const int person = headInt("I_K_ID");
    if (person > 0 && dmOtsijaPalk)
        dmOtsijaPalk->GetIsikuDimensioonid(person, trTrans, objkl, projekt, leping);
    db::Field *o = h.FieldByName(f("OBJKL_KOOD"));
    if (objkl.trimmed().isEmpty())
        o->Clear();
    else
        o->setAsString(objkl.trimmed());
    for (const auto &[name, value] :
        { std::pair { "PROJEKT_ID", projekt }, std::pair { "LEPING_ID", leping } }) {
        db::Field *field = h.FieldByName(f(name));
        // An id below 1 stands for no project or contract and is stored as null, so that rows and
        // queries do not meet a 0.
        if (value < 1)
            field->Clear();
        else
            field->setAsInteger(value);
    }
}

// A period typed or chosen on the head brings its dates along, which the
// card's dates and checks read before the head is posted.
void TdmPalgaArvestKaart::perioodiMuutus(db::Field &field)
{
    db::DataSet &h = quPalgaAkHead;
    QDate algus, lopp;
    // Outside a batch the remembered period is dropped at each change, so its dates are read anew.
    // In a batch the cards share a period, and one query serves them until another id comes.
    if (!Partii) m_periood.reset();
    if (!field.IsNull() && m_periood && m_periood->id == field.AsInteger()) {
        algus = m_periood->algus;
        lopp = m_periood->lopp;
    } else if (!field.IsNull()) {
        db::SqlStatement &q = m_perioodiKuupaevad;
        trTrans.ensureStarted();
        q.setSQL(QStringLiteral("select P_PER_ALGUS, P_PER_LOPP from PALGA_PERIOODID where P_PER_ID = :ID"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(field.AsInteger());
        q.ExecQuery();
        if (!q.Eof()) {
            algus = q.AsDate(0);
            lopp = q.AsDate(1);
        }
        q.Close();
        if (Partii) m_periood = TPerioodiTeave { field.AsInteger(), algus, lopp };
    }
    // An empty field or an unknown period leaves both dates invalid, so the dates of the period
    // chosen before do not linger on the head.
    h.FieldByName(f("P_PER_ALGUS"))->setAsDate(algus);
    h.FieldByName(f("P_PER_LOPP"))->setAsDate(lopp);
}

// An own date equal to the period's is cleared before the SisemineMuutus test, so internal writes
// are tidied as well. The checks after the test, on date order, locked period, second main card
// and pay date, apply only to changes by hand.
void TdmPalgaArvestKaart::quPalgaAkHeadBeforePost()
{
    db::DataSet &h = quPalgaAkHead;
    const auto clearWhenSame = [&h](const char *own, const char *period) {
        db::Field *o = h.FieldByName(f(own));
        const db::Field *p = h.FieldByName(f(period));
        if (!o->IsNull() && !p->IsNull() && o->AsDate() == p->AsDate()) o->Clear();
    };
    clearWhenSame("P_PER_ALGUS_ERI", "P_PER_ALGUS");
    clearWhenSame("P_PER_LOPP_ERI", "P_PER_LOPP");
    if (SisemineMuutus) return;

    const QDate algus = PerAlgus(), lopp = PerLopp();
    if (algus.isValid() && lopp.isValid() && lopp < algus)
        throw EAppError(_(QStringLiteral("Viga:")) + QLatin1Char(' ')
            + _(QStringLiteral("Perioodi alguskuupäev ei saa olla suurem perioodi lõpukuupäevast!")));
    // OnPerioodKinnitatud has already reported the reason, so the post is given up with Abort
    // instead of a second message.
    if (OnPerioodKinnitatud()) throw db::Abort();

    const int person = headInt("I_K_ID");
    // A run makes a new card only for a person it found without one when it
    // started; a card saved meanwhile by another user is refused by the save.
    if (headInt("LISAKAART") == 0 && !(Partii && GetState() == 5)) {
        bool confirmed = false;
        const int teine
            = palk.LeiaPerioodiKaart(person, headInt("P_PER_ID"), headInt("PALGA_AK_NR"), confirmed);
        if (teine > 0) {
            const QString text
                = _(QStringLiteral("Isikul on juba selle palgaperioodi põhiarvestuskaart olemas!"));
            // Without a callback that can open the other card, the text goes out as an exception.
            // With one, the user is asked, and the post is stopped whatever the answer.
            if (!AvaTeineKaart) throw EAppError(text);
            if (ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
                    text + QLatin1Char('\n') + _(QStringLiteral("Avame kaardi?")), ui::mbYes | ui::mbNo)
                == ui::mrYes)
                AvaTeineKaart(teine);
            throw db::Abort();
        }
    }

    db::Field *maksta = h.FieldByName(f("MAKSTA_KUUP"));
    // The pay date is worked out only for a card that runs to the period's end. A card with its
    // own end has to be given one, or the check below refuses it.
    if (maksta->IsNull() && h.FieldByName(f("P_PER_LOPP_ERI"))->IsNull()) {
        const QDate paev = palk.GetMaksePaev(person, false, lopp);
        if (paev.isValid()) maksta->setAsDate(paev);
    }
    if (maksta->IsNull())
        throw EAppError(_(QStringLiteral("Viga:")) + QLatin1Char(' ')
            + _(QStringLiteral("Eeldatav maksekuupäev on kohustuslik täita!")));
}

// --- rows -----------------------------------------------------------------------------------

void TdmPalgaArvestKaart::quPalgaAkReadNewRecord()
{
    db::DataSet &r = quPalgaAkRead;
    r.FieldByName(f("PALGA_AK_HEAD_ID"))->setAsInteger(PalgaAkHeadId);
    r.FieldByName(f("MASINA_TEHTUD"))->setAsInteger(0);
    r.FieldByName(f("KORDUB_PERIOODIDES"))->setAsInteger(0);
    // The currency is the base currency of the card's first day; today is used when the card has
    // no start yet.
    const QDate algus = PerAlgus();
    r.FieldByName(f("VAL_KOOD"))
        ->setAsString(palk.GetBaasValuuta(algus.isValid() ? algus : QDate::currentDate()));
}

// The base kinds that fit depend on the pay kind, so one chosen for the earlier kind is dropped
// and looked for again when the row is posted.
void TdmPalgaArvestKaart::quPalgaAkReadTOOTASU_LIIGID_KOODChange()
{
    quPalgaAkRead.FieldByName(f("TOOTASU_LIIK_ALUS"))->Clear();
}

void TdmPalgaArvestKaart::quPalgaAkReadBeforePost()
{
    db::DataSet &r = quPalgaAkRead;
    if (r.FieldByName(f("PALGA_AK_HEAD_ID"))->IsNull())
        r.FieldByName(f("PALGA_AK_HEAD_ID"))->setAsInteger(PalgaAkHeadId);
    // The rows are what the totals add up: a row keeps exactly the cents
    // it shows.
    db::Field *sum = r.FieldByName(f("SUM_VAL"));
    if (!sum->IsNull()) sum->setAsFloat(RoundMoney(sum->AsFloat()));
    const db::Field *kind = r.FieldByName(f("TOOTASU_LIIGID_KOOD"));
    db::Field *base = r.FieldByName(f("TOOTASU_LIIK_ALUS"));
    // The base kind is looked up only when the row has a pay kind and no base. One candidate is
    // filled in, several have to be decided by the user, and with none the field stays empty.
    if (emptyText(kind) || !emptyText(base)) return;
    QString single;
    const int count = alusTasuliike(kind->AsString().trimmed(), single);
    if (count == 1)
        base->setAsString(single);
    else if (count > 1)
        throw EAppError(_(QStringLiteral("Vajalik määrata alustasuliik!")));
}

// Asked for every row a formula makes; the pay kinds are read once for the
// module's life, as their texts are.
int TdmPalgaArvestKaart::alusTasuliike(const QString &kood, QString &single)
{
    // single is written only when there is exactly one base kind; otherwise the caller's string
    // stays as it was. Counts of none and of several are remembered too, so a kind is looked up
    // once whatever the answer.
    const auto known = m_alusTasuliigid.constFind(kood);
    if (known != m_alusTasuliigid.constEnd()) {
        if (known->first == 1) single = known->second;
        return known->first;
    }
    QString only;
    const int count = palk.GetAlusTasuliik(kood, &only);
    m_alusTasuliigid.insert(kood, { count, only });
    if (count == 1) single = only;
    return count;
}

// The first call reads the whole list of pay kinds into m_tasuliigid, and later calls answer from
// it. The result points into that map, which is not changed after the load, and is null for an
// unknown code.
const TdmPalgaArvestKaart::TTasuliik *TdmPalgaArvestKaart::tasuliik(const QString &kood)
{
    if (!m_tasuliigidLoetud) {
        m_tasuliigidLoetud = true;
        m_yld.ensureStarted();
        db::SqlStatement q(&m_yld);
        q.setSQL(QStringLiteral(
            "select TTLS.TOOTASU_LIIGID_KOOD, TTLS.TOOTASU_LIIGID_NIMI, TTLS.TOOTASU_LIIGID_TSD_KOOD,\n"
            "  TTLS.TOOTASU_LIIGID_PSEAD_KOOD, TTLS.TTLS_KULUKONTO, TTLS.TTLS_VOLAKONTO, "
            "TTLS.TTLS_VOLAKONTO_TM_V,\n"
            "  TTLS.TTLS_VOLAKONTO_SMD_V, coalesce(TTLS.POTENTSIAALNE, 0), coalesce(TTLPS.SISALDUB_PUHKUSES, "
            "0),\n"
            "  coalesce(TTLPS.SISALDUB_KESKMISES, 0)\n"
            "from TOOTASU_LIIGID_SISE TTLS\n"
            "  left join TOOTASU_LIIGID_PSEAD TTLPS on TTLPS.TOOTASU_LIIGID_PSEAD_KOOD = "
            "TTLS.TOOTASU_LIIGID_PSEAD_KOOD"));
        q.ExecQuery();
        for (; !q.Eof(); q.Next()) {
            TTasuliik t;
            // Columns 1 to 7 of the select must keep the order of KindTexts, because
            // tasuliigiValjad pairs texts and fields by index.
            for (int i = 0; i < 7; ++i)
                t.tekstid[i] = q.IsNull(i + 1) ? QString() : q.AsString(i + 1).trimmed();
            t.potentsiaalne = q.AsInteger(8);
            t.sisaldubPuhkuses = q.AsInteger(9);
            t.sisaldubKeskmises = q.AsInteger(10);
            m_tasuliigid.insert(q.AsString(0).trimmed(), t);
        }
        q.Close();
        m_yld.Commit();
    }
    const auto it = m_tasuliigid.constFind(kood.trimmed());
    return it == m_tasuliigid.constEnd() ? nullptr : &*it;
}

// Run at every change of a row being edited, a dozen times for each row a
// formula makes: the fields are looked up once for each set of fields.
void TdmPalgaArvestKaart::tasuliigiValjad(db::DataSet &ds, bool read)
{
    // Rows and totals each keep their own set of looked-up fields, as the pointers of one dataset
    // are useless in the other.
    TTasuliigiValjad &v = read ? m_readValjad : m_koondValjad;
    if (v.dataSet != &ds || v.generation != ds.fieldsGeneration()) {
        v.dataSet = &ds;
        v.generation = ds.fieldsGeneration();
        v.kood = ds.FieldByName(f("TOOTASU_LIIGID_KOOD"));
        for (int i = 0; i < 7; ++i)
            v.tekstid[i] = ds.FieldByName(f(KindTexts[i]));
        v.potentsiaalne = ds.FieldByName(f("POTENTSIAALNE"));
        v.sisaldubPuhkuses = read ? ds.FieldByName(f("SISALDUB_PUHKUSES")) : nullptr;
    }
    const TTasuliik *t = tasuliik(v.kood->AsString());
    if (!t) return;
    for (int i = 0; i < 7; ++i)
        v.tekstid[i]->setAsString(t->tekstid[i]);
    v.potentsiaalne->setAsInteger(t->potentsiaalne);
    if (v.sisaldubPuhkuses) v.sisaldubPuhkuses->setAsInteger(t->sisaldubPuhkuses);
}

// --- the document operations ----------------------------------------------------------------

void TdmPalgaArvestKaart::openDetails()
{
    // True when Open has just emptied the datasets for a batch's new card and they are still
    // empty. A head inserted a moment ago has no rows, totals or pay orders, so they are left open
    // without a query and only the parameters are moved to the new id.
    const bool tyhjad = m_tyhjadRead && quPalgaAkRead.Active() && quPalgaAkRead.IsEmpty()
        && quPalgaAkKoond.Active() && quPalgaAkKoond.IsEmpty() && quSeotudPalgaOrd.Active()
        && quSeotudPalgaOrd.IsEmpty();
    // The mark holds for one call; a later openDetails reads the details in the ordinary way.
    m_tyhjadRead = false;
    if (tyhjad) {
        for (db::Query *q : { &quTehtudTooYhikud, &quPalgaPValemid })
            q->Close();
    } else {
        closeDetails();
    }
    // Bound even when the query is not run, so that a later close and open, as at the end of a
    // failed Arvuta, reads this card and not the one before it.
    quPalgaAkRead.ParamByName(f("PALGA_AK_HEAD_ID")).setAsInteger(PalgaAkHeadId);
    if (!tyhjad) quPalgaAkRead.Open();
    quPalgaAkKoond.ParamByName(f("PALGA_AK_HEAD_ID")).setAsInteger(PalgaAkHeadId);
    if (!tyhjad) quPalgaAkKoond.Open();
    openTooAegKokku();
    if (tyhjad) {
        quSeotudPalgaOrd.ParamByName(f("PALGA_AK_NR")).setAsInteger(headInt("PALGA_AK_NR"));
        return;
    }
    // Has to come before the parameter is set and the query opened, since it may replace the
    // statement.
    onPalgaOrderid();
    quSeotudPalgaOrd.ParamByName(f("PALGA_AK_NR")).setAsInteger(headInt("PALGA_AK_NR"));
    quSeotudPalgaOrd.Open();
}

// A run's card takes the person's working time from what the run read;
// the dataset keeps the fields of the first card that read it.
void TdmPalgaArvestKaart::openTooAegKokku()
{
    const int isik = headInt("I_K_ID"), periood = headInt("P_PER_ID");
    quTooAegKokku.ParamByName(f("I_K_ID")).setAsInteger(isik);
    quTooAegKokku.ParamByName(f("P_PER_ID")).setAsInteger(periood);
    // What the run read is used only for its own period and only once the dataset is open; the
    // first card therefore goes through the query.
    if (PerioodiValemid && periood > 0 && PerioodiValemid->PeriodId() == periood && quTooAegKokku.Active()) {
        quTooAegKokku.Taida(PerioodiValemid->TooAegKokku(isik));
        return;
    }
    quTooAegKokku.Close();
    quTooAegKokku.Open();
}

void TdmPalgaArvestKaart::closeDetails()
{
    for (db::Query *q : std::initializer_list<db::Query *> { &quTehtudTooYhikud, &quPalgaPValemid,
             &quSeotudPalgaOrd, &quTooAegKokku, &quPalgaAkKoond, &quPalgaAkRead })
        q->Close();
}

// A company made before pay orders had their rows has no pay orders to link.
bool TdmPalgaArvestKaart::onPalgaOrderid()
{
    // Below zero until the database has been asked, then 0 or 1 for the life of the module. The
    // statement put in for a database without the table keeps the column names and the PALGA_AK_NR
    // parameter, so the AfterOpen handler and openDetails work on it unchanged.
    if (m_palgaOrderid < 0) {
        db::SqlStatement q(&trTrans);
        q.setSQL(QStringLiteral(
            "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'PALGAORDERI_READ'"));
        q.ExecQuery();
        m_palgaOrderid = q.AsInteger(0) > 0 ? 1 : 0;
        q.Close();
        // The list opens as empty, whoever opens it.
        if (m_palgaOrderid == 0)
            quSeotudPalgaOrd.setSQL(QStringLiteral(
                "select cast(null as integer) as PALGAORDERI_HEAD_ID, cast(null as integer) as "
                "PALGAORDERI_NR,\n"
                "  cast(null as date) as MAKSE_KUUP, cast(null as smallint) as MAKSE_SEISUND,\n"
                "  cast(null as char(3)) as VAL_KOOD, cast(null as numeric(18, 4)) as SUM_VAL\n"
                "from RDB$DATABASE where 1 = 0 and cast(:PALGA_AK_NR as integer) is null"));
    }
    return m_palgaOrderid == 1;
}

// A card procedure on the card's head, committed as the base's ExecSql
// commits. Each keeps its own statement with the head bound, so that a run
// over the whole staff prepares it once and not once a card.
int TdmPalgaArvestKaart::kaivita(db::SqlStatement &lause, const QString &sql, int taasta)
{
    // Gives the first column of the first row, or -1 when there is none; a negative taasta means
    // the statement has no TAASTA parameter. The commit covers everything pending in trTrans, not
    // just the procedure's work, so call it only when the pending changes may be kept.
    trTrans.ensureStarted();
    lause.Close();
    lause.setSQL(sql);
    lause.ParamByName(QStringLiteral("ID")).setAsInteger(PalgaAkHeadId);
    if (taasta >= 0) lause.ParamByName(QStringLiteral("TAASTA")).setAsInteger(taasta);
    lause.ExecQuery();
    const int result = lause.FieldCount() > 0 && !lause.Eof() ? lause.AsInteger(0) : -1;
    lause.Close();
    trTrans.CommitRetaining();
    return result;
}

bool TdmPalgaArvestKaart::Open(bool startAnew, const QVariant &)
{
    // With the id at -1 the same statement finds no row, which leaves an empty card ready for New.
    if (startAnew) PalgaAkHeadId = -1;
    m_tyhjadRead = false;
    trTrans.ensureStarted();
    // A batch's next new card starts from the emptied head and rows as they
    // stand; the working time is the person's, read once the head is there.
    if (Partii && PalgaAkHeadId <= 0 && quPalgaAkHead.Active()) {
        for (db::Query *q : { &quTehtudTooYhikud, &quPalgaPValemid })
            q->Close();
        // Only datasets already open are emptied; a closed one is opened by openDetails, since the
        // test there then fails.
        for (TPalgaDokAndmed *q : { &quPalgaAkRead, &quPalgaAkKoond, &quSeotudPalgaOrd, &quTooAegKokku })
            if (q->Active()) q->Tyhjenda();
        m_tyhjadRead = true;
        quPalgaAkHead.ParamByName(f("PALGA_AK_HEAD_ID")).setAsInteger(PalgaAkHeadId);
        quPalgaAkHead.Tyhjenda();
        return true;
    }
    closeDetails();
    quPalgaAkHead.ParamByName(f("PALGA_AK_HEAD_ID")).setAsInteger(PalgaAkHeadId);
    quPalgaAkHead.Close();
    quPalgaAkHead.Open();
    // A batch posts a new card's head before it touches anything else: its
    // rows and totals, none yet, are opened once the head is there.
    if (!Partii || PalgaAkHeadId > 0) openDetails();
    return true;
}

bool TdmPalgaArvestKaart::BeginChange()
{
    if (PalgaAkHeadId <= 0) return false;
    // The procedure answers with the id of the version to work on, and 1 or less is taken as a
    // refusal. As kaivita has committed by then, a rollback no longer undoes the new version; that
    // takes the procedure run by Cancel.
    const int next = kaivita(m_edit, QStringLiteral("SELECT NEXT_HEAD_ID FROM EDIT_PALGA_AK(:ID)"));
    if (next <= 1) return false;
    PalgaAkHeadId = next;
    Open(false);
    return true;
}

// The edits are posted before the id is tested, because a new card gets its id only from the
// head's post. A card in state 0 needs no procedure and is just committed. For the others 0 counts
// as saved; only a negative result, such as the -1 for no answer, is a failure.
bool TdmPalgaArvestKaart::Save()
{
    if (quPalgaAkRead.Editing()) quPalgaAkRead.Post();
    if (quPalgaAkHead.Editing()) quPalgaAkHead.Post();
    if (PalgaAkHeadId <= 0) return false;
    int result = 0;
    if (TdmLBaasData::GetState() != 0)
        result = kaivita(m_post, QStringLiteral("SELECT PREV_HEAD_ID FROM POST_PALGA_AK(:ID)"));
    else
        trTrans.CommitRetaining();
    if (LoeParastSalvestust) Open(false);
    return result >= 0;
}

bool TdmPalgaArvestKaart::Cancel()
{
    // A card never saved leaves nothing behind: what the rollback did not
    // take, the procedure does.
    const bool uus = quPalgaAkHead.Active() && TdmLBaasData::GetState() == 5;
    if (quPalgaAkRead.Editing()) quPalgaAkRead.Cancel();
    if (quPalgaAkHead.Editing()) quPalgaAkHead.Cancel();
    // The rollback has to come before kaivita, whose commit would otherwise keep the very changes
    // being cancelled.
    trTrans.RollbackRetaining();
    int result = -1;
    if (PalgaAkHeadId > 0)
        result = kaivita(m_cancel, QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_PALGA_AK(:ID)"));
    // A positive result is the version the card returns to. With 0, or for a card that was new,
    // nothing is left to show and the module is emptied. With a negative result on any other card
    // the id stays, and the card is opened again as the database has it.
    if (result > 0)
        PalgaAkHeadId = result;
    else if (result == 0 || uus)
        PalgaAkHeadId = -1;
    Open(false);
    return result > 0;
}

// The card is deleted, or brought back when restore is set, by a procedure and not through the
// dataset. A locked period refuses both. The card is reopened whatever the result, so that the
// window shows the state it is in now.
bool TdmPalgaArvestKaart::Delete(bool restore)
{
    if (PalgaAkHeadId <= 0) return false;
    if (OnPerioodKinnitatud()) return false;
    const int result = kaivita(
        m_kustuta, QStringLiteral("SELECT HEAD_ID FROM KUSTUTA_PALGA_AK(:ID, :TAASTA)"), restore ? 1 : 0);
    Open(false);
    return result > 0;
}

// The lock on the period matters only when a confirmation is taken off, and confirming asks only
// for the expected pay date. The first is refused with false and a text in ViimaneViga, the second
// with an exception.
bool TdmPalgaArvestKaart::SetKinnitatud(bool kinnita)
{
    if (!kinnita && OnPerioodKinnitatud()) {
        ViimaneViga = _(QStringLiteral("Kaardi perioodiga kattuv(ad) palgaperiood(id) on kinnitatud!"));
        return false;
    }
    if (kinnita && !headDate("MAKSTA_KUUP").isValid())
        throw EAppError(_(QStringLiteral("Vajalik määrata eeldatav maksekuupäev")));
    return TdmPalgaDokBaas::SetKinnitatud(kinnita);
}

// Looks for one row with a sum other than 0, so a card without rows counts as empty, and so does
// one whose sums are 0 or null. A card without an id answers false, not true.
bool TdmPalgaArvestKaart::PoleMidagiKonteerida()
{
    if (PalgaAkHeadId <= 0) return false;
    trTrans.ensureStarted();
    db::SqlStatement q(&trTrans);
    // Asked at every confirmation of a period's cards.
    q.setKeepPrepared(true);
    q.setSQL(QStringLiteral("select first 1 1 from PALGA_AK_READ\n"
                            "where PALGA_AK_HEAD_ID = :ID and SUM_VAL <> 0"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(PalgaAkHeadId);
    q.ExecQuery();
    const bool empty = q.Eof();
    q.Close();
    return empty;
}

// Answers from the rows in memory when it can. If the dataset is closed, or a row is being edited
// and the walk would leave it, the table is asked instead.
bool TdmPalgaArvestKaart::PoleSummasid()
{
    db::DataSet &r = quPalgaAkRead;
    if (!r.Active() || r.Editing()) return PoleMidagiKonteerida();
    // The walk moves the current row, so its position is noted here and set back afterwards.
    const int at = r.RecNo();
    bool empty = true;
    // A sum is stored with four decimals: what rounds to none there is none.
    for (r.First(); empty && !r.Eof(); r.Next())
        if (std::round(r.FieldByName(f("SUM_VAL"))->AsFloat() * 10000) != 0) empty = false;
    if (at >= 0) r.setRecNo(at);
    return empty;
}

// The answer for one pair of dates is kept during a batch, where card after card has the same
// days; outside it the lock is asked for each time. When the period is locked the message is given
// here, so callers need not add their own. Without both dates the answer is false.
bool TdmPalgaArvestKaart::OnPerioodKinnitatud()
{
    const QDate algus = PerAlgus(), lopp = PerLopp();
    if (!algus.isValid() || !lopp.isValid()) return false;
    if (!Partii || !m_lukk || m_lukk->algus != algus || m_lukk->lopp != lopp)
        m_lukk = TLukuTeave { algus, lopp, palk.PerioodOnLukus(algus, lopp) };
    if (!m_lukk->lukus) return false;
    Teata(_(QStringLiteral("Viga:")) + QLatin1Char(' ')
        + _(QStringLiteral("Kaardi perioodiga kattuv(ad) palgaperiood(id) on kinnitatud!")));
    return true;
}

void TdmPalgaArvestKaart::ArvutaKokku()
{
    if (PalgaAkHeadId <= 0) return;
    // kaivita commits, so whatever else is pending on the card is committed with the totals.
    kaivita(m_kokku, QStringLiteral("EXECUTE PROCEDURE ARVUTA_PALGA_AK_KOKKU(:ID)"));
    if (quPalgaAkKoond.Active()) {
        quPalgaAkKoond.Close();
        quPalgaAkKoond.Open();
    }
}

bool TdmPalgaArvestKaart::LisaRida(const QString &tasuliik, const QString &valKood, bool kordub, int valemId,
    bool masinaTehtud, const QString &alusTasuliik, const QString &selgitus, double summa)
{
    TSisemine s(*this);
    db::DataSet &r = quPalgaAkRead;
    r.Append();
    try {
        // The pay kind goes in first, because setting it clears TOOTASU_LIIK_ALUS, written further
        // down.
        r.FieldByName(f("TOOTASU_LIIGID_KOOD"))->setAsString(tasuliik);
        r.FieldByName(f("SUM_VAL"))->setAsFloat(summa);
        r.FieldByName(f("VAL_KOOD"))->setAsString(valKood);
        if (!selgitus.isEmpty()) r.FieldByName(f("SELGITUS"))->setAsString(selgitus);
        if (!alusTasuliik.isEmpty()) r.FieldByName(f("TOOTASU_LIIK_ALUS"))->setAsString(alusTasuliik);
        r.FieldByName(f("MASINA_TEHTUD"))->setAsInteger(masinaTehtud ? 1 : 0);
        if (valemId != 0) r.FieldByName(f("PALGA_VALEMID_ID"))->setAsInteger(valemId);
        r.FieldByName(f("KORDUB_PERIOODIDES"))->setAsInteger(kordub ? 1 : 0);
        r.Post();
    } catch (...) {
        // A row that fails is taken out of editing, so the dataset does not hold on to a
        // half-filled row that the next post would try to write.
        if (r.Editing()) r.Cancel();
        throw;
    }
    return true;
}

bool TdmPalgaArvestKaart::SetPerLoppEri(const QDate &date)
{
    const QDate lopp = headDate("P_PER_LOPP"), eri = headDate("P_PER_LOPP_ERI");
    // Nothing is written when the card already ends on this day, so its head is not put into
    // editing for no change.
    if (date == lopp || (eri.isValid() && date == eri)) return true;
    // Lets the date be written whatever the card's state, and skips the checks of
    // quPalgaAkHeadBeforePost.
    TSisemine s(*this);
    quPalgaAkHead.Edit();
    quPalgaAkHead.FieldByName(f("P_PER_LOPP_ERI"))->setAsDate(date);
    quPalgaAkHead.Post();
    return true;
}

// --- what the base asks ---------------------------------------------------------------------

db::DataSet *TdmPalgaArvestKaart::GetVarDataSet(const QString &name, QString *rest)
{
    if (name.isEmpty() || name == QLatin1String("HEADER_GROUP") || name == QLatin1String("PALGA_AK_HEAD"))
        return &quPalgaAkHead;
    const std::pair<const char *, db::Query *> groups[] = {
        { "PALGA_AK_HEAD", &quPalgaAkHead },
        { "PALGA_AK_READ", &quPalgaAkRead },
        { "PALGA_AK_KOOND", &quPalgaAkKoond },
        { "TOOAEG_KOKKU", &quTooAegKokku },
    };
    for (const auto &[group, dataSet] : groups)
        if (name == QLatin1String(group)) return dataSet;
    // Without rest the caller accepts whole group names only; a group with a field after it then
    // counts as unknown.
    if (!rest) return nullptr;
    // A name may carry the field after the group: PALGA_AK_READ_SUM_VAL gives the rows' dataset
    // and leaves SUM_VAL in rest.
    for (const auto &[group, dataSet] : groups) {
        const QString prefix = QLatin1String(group) + QLatin1Char('_');
        if (name.startsWith(prefix)) {
            *rest = name.mid(prefix.size());
            return dataSet;
        }
    }
    return nullptr;
}

// The currency of the formula running now, which arvutaPass sets before the condition and the
// formula are evaluated.
QString TdmPalgaArvestKaart::GetValKood()
{
    return m_valKood;
}

QDate TdmPalgaArvestKaart::GetKuupaev(const QString &)
{
    return PerAlgus();
}

QDate TdmPalgaArvestKaart::GetIsikuKuupaev(const QString &)
{
    return headDate("MAKSTA_KUUP");
}

QString TdmPalgaArvestKaart::GetDokNimetus()
{
    const int nr = headInt("PALGA_AK_NR");
    if (nr <= 0) return QString();
    QString text = _(QStringLiteral("Palga arvestuskaart nr")) + QLatin1Char(' ') + QString::number(nr);
    const db::Field *name = quPalgaAkHead.FindField(f("ISIK_KOGUNIMI"));
    if (!emptyText(name)) text += QStringLiteral(" (") + name->AsString().trimmed() + QLatin1Char(')');
    return text;
}

double TdmPalgaArvestKaart::GetVariable(const QString &name, bool &found)
{
    // The values of the running formula are answered from m_arv before the base is asked. KOGUS
    // and ISIKU_PALGA_ASTE are taken from there only when the formula has a quantity formula or
    // the package a grade; otherwise the base decides what the name means.
    if (name == QLatin1String("TOOYHIKUTE_KOGUS")) {
        found = true;
        return m_arv.tooyhikuteKogus;
    }
    if (name == QLatin1String("KOGUS") && m_arv.onKogus) {
        found = true;
        return m_arv.kogus;
    }
    if (name == QLatin1String("ISIKU_PALGA_ASTE") && m_arv.onPalgaAste) {
        found = true;
        return m_arv.palgaAste;
    }
    if (name == KeskmTasu) {
        found = true;
        // Summed at the first use and kept for the rest of the calculation. That holds because the
        // rows of formulas using this variable are left out of the sum, so what the second pass
        // adds does not change it.
        if (!m_arv.keskmArvutatud) {
            m_arv.keskm = GetKeskmTasuAlustasud();
            m_arv.keskmArvutatud = true;
        }
        return m_arv.keskm;
    }
    try {
        return TdmPalgaDokBaas::GetVariable(name, found);
    } catch (const EPalgaKonstViga &e) {
        // The base turns the exception into a reported text further up, so the original is noted
        // here for hoitudVead to throw again.
        pidaMeeles(e);
        throw;
    }
}

double TdmPalgaArvestKaart::GetFunctionValue(const QString &name, const double *args, int count, bool &found)
{
    try {
        return TdmPalgaDokBaas::GetFunctionValue(name, args, count, found);
    } catch (const EPalgaKonstViga &e) {
        pidaMeeles(e);
        throw;
    }
}

// Kept only while the card calculates: outside it a missing constant is a
// formula error like any other.
void TdmPalgaArvestKaart::pidaMeeles(const EPalgaKonstViga &e)
{
    // The first missing constant is kept; later ones while the same formula runs do not replace
    // it.
    if (m_arv.kaib && !m_konstViga) m_konstViga = e;
}

// --- the calculation ------------------------------------------------------------------------

bool TdmPalgaArvestKaart::kasutabKeskmist(const QString &valem)
{
    const QString text = valem.trimmed();
    int start = 0;
    // The loop goes one past the last character, so that a word at the very end is compared as
    // well. Whole words are compared: the variable followed by *0.1 is found, while a longer name
    // that merely contains it is not.
    for (int i = 0; i <= text.size(); ++i)
        if (i == text.size() || isWordBreak(text[i])) {
            if (QStringView(text).mid(start, i - start) == KeskmTasu) return true;
            start = i + 1;
        }
    return false;
}

// The base reports a failing formula and counts it as 0; a missing
// constant must not count as 0, so the report is held back while the
// formula runs and the constant's error goes on as itself.
double TdmPalgaArvestKaart::arvutaValem(const QString &valem)
{
    return hoitudVead([&] { return EvalValem(valem); });
}

bool TdmPalgaArvestKaart::arvutaTingimus(const QString &tingimus)
{
    // The truth value travels as 1.0 or 0.0, so that conditions share the error handling of
    // formulas.
    return hoitudVead([&] { return EvalTingimus(tingimus) ? 1.0 : 0.0; }) != 0;
}

// Has messages collected in Vead while arvuta runs, then cuts off those added since the start and
// puts the collecting flag back. After that it either throws the missing constant's error or
// passes the messages on through Teata. Messages collected before the call are not touched.
double TdmPalgaArvestKaart::hoitudVead(const std::function<double()> &arvuta)
{
    m_konstViga.reset();
    const bool kogub = KogubVead;
    const qsizetype before = Vead.size();
    KogubVead = true;
    double value = 0;
    try {
        value = arvuta();
    } catch (...) {
        KogubVead = kogub;
        throw;
    }
    KogubVead = kogub;
    const QStringList reported = Vead.mid(before);
    Vead.resize(before);
    if (m_konstViga) {
        EPalgaKonstViga e = *m_konstViga;
        m_konstViga.reset();
        // An error without a person gets the card's person added to its text and its data; one
        // that already names a person goes on unchanged.
        if (e.PersonId == 0) {
            const int person = GetIsikId();
            throw EPalgaKonstViga(e.message() + QStringLiteral(" (") + _(QStringLiteral("isik"))
                    + QLatin1Char(' ') + Konstandid().IsikuNimi(person) + QLatin1Char(')'),
                person, e.Constant, e.Date);
        }
        throw e;
    }
    // What the base would have said, said now as it would have.
    const QString name = GetDokNimetus();
    for (QString text : reported) {
        // A collected text may already begin with the document's name and a colon. They are cut
        // off before the text goes through Teata again, so that the name does not appear twice.
        if (!name.isEmpty() && text.startsWith(name + QStringLiteral(": "))) text = text.mid(name.size() + 2);
        Teata(text);
    }
    return value;
}

// Sums the person's units of the period by project, contract and object. With 3 of unit A and 2 of
// unit B on the same dimensions, grouping by unit gives two groups of 3 and 2, and without it
// there is one of 5 whose unit is null. On true the dataset is left open for the caller to read
// and close; on false it is closed.
bool TdmPalgaArvestKaart::OpenTehtudTooYhikud(const QString &sobivadTooyhikud, bool grupeeriYhikuti)
{
    quTehtudTooYhikud.Close();
    const QString units = sobivadTooyhikud.trimmed();
    if (units.isEmpty()) return false;
    const QString cols = QStringLiteral("PROJEKT_ID, LEPING_ID, OBJKL_KOOD");
    const QString unit = grupeeriYhikuti ? QStringLiteral("TOO_YHIK_KOOD, ")
                                         : QStringLiteral("CAST(NULL AS VARCHAR(10)) AS TOO_YHIK_KOOD, ");
    quTehtudTooYhikud.setSQL(QStringLiteral("SELECT ") + unit + cols
        + QStringLiteral(
            ", SUM(TTY_KOGUS) as TTY_KOGUS FROM TEHTUD_TOOYHIKUID WHERE I_K_ID = :I_K_ID AND P_PER_ID = "
            ":P_PER_ID\nAND (")
        // The unit's own index would have the server read every row of the
        // unit in all periods; the person's rows of the period are few.
        + FilterTextToSQL(units, QStringLiteral("TOO_YHIK_KOOD || ''"), true, fvkText)
        + QStringLiteral(")\ngroup by ") + (grupeeriYhikuti ? QStringLiteral("TOO_YHIK_KOOD, ") : QString())
        + cols + QStringLiteral("\norder by ")
        + (grupeeriYhikuti ? QStringLiteral("TOO_YHIK_KOOD, ") : QString()) + cols);
    quTehtudTooYhikud.ParamByName(f("I_K_ID")).setAsInteger(headInt("I_K_ID"));
    quTehtudTooYhikud.ParamByName(f("P_PER_ID")).setAsInteger(headInt("P_PER_ID"));
    quTehtudTooYhikud.Open();
    if (!quTehtudTooYhikud.IsEmpty()) return true;
    quTehtudTooYhikud.Close();
    return false;
}

double TdmPalgaArvestKaart::GetKeskmTasuAlustasud()
{
    QStringList kinds;
    // Called with an empty code only to have the list of pay kinds loaded.
    tasuliik(QString());
    for (auto it = m_tasuliigid.constBegin(); it != m_tasuliigid.constEnd(); ++it)
        if (it->potentsiaalne == 0 && it->sisaldubKeskmises > 0) kinds << db::QuoteLiteral(it.key());
    // Without a fitting pay kind the list after "in" would be empty, which is not valid SQL, and
    // the sum is 0 anyway.
    if (kinds.isEmpty()) return 0;
    const QDate kuup = GetKuupaev(KeskmTasu);
    // The sums are converted to the currency of the formula being calculated, or to the base
    // currency when none has been set.
    QString valuuta = m_valKood.trimmed();
    if (valuuta.isEmpty()) valuuta = palk.GetBaasValuuta(kuup);
    // Adds up the person's cards of the period in state 0 together with this card, which is named
    // by its id because it may be in another state while it is being changed.
    QString sql = QStringLiteral("select ")
        + BuildPresentationSumSql(QStringLiteral("CAST(:KUUP AS DATE)"), QStringLiteral("R.VAL_KOOD"),
            QStringLiteral("CAST(:VAL AS VARCHAR(10))"), QStringLiteral("R.SUM_VAL"), false)
        + QStringLiteral("\nfrom PALGA_AK_READ R\n"
                         "  join PALGA_AK_HEAD H on H.PALGA_AK_HEAD_ID = R.PALGA_AK_HEAD_ID\n"
                         "where H.I_K_ID = :I_K_ID and H.P_PER_ID = :P_PER_ID\n"
                         "  and (H.STATE = 0 or H.PALGA_AK_HEAD_ID = :HEAD)\n"
                         "  and R.TOOTASU_LIIGID_KOOD in (")
        + kinds.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Rows typed by hand have no formula id. A null would make the NOT condition unknown and drop
    // them from the sum, so they are compared as 0.
    if (!m_arv.keskmValemid.isEmpty())
        sql += QStringLiteral("\n  AND NOT (")
            + FilterTextToSQL(
                m_arv.keskmValemid, QStringLiteral("coalesce(R.PALGA_VALEMID_ID, 0)"), false, fvkInteger)
            + QLatin1Char(')');
    sqlArvutaja2.Close();
    sqlArvutaja2.setSQL(sql);
    sqlArvutaja2.ParamByName(QStringLiteral("KUUP")).setAsDate(kuup);
    sqlArvutaja2.ParamByName(QStringLiteral("VAL")).setAsString(valuuta);
    sqlArvutaja2.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(headInt("I_K_ID"));
    sqlArvutaja2.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(headInt("P_PER_ID"));
    sqlArvutaja2.ParamByName(QStringLiteral("HEAD")).setAsInteger(PalgaAkHeadId);
    sqlArvutaja2.ExecQuery();
    // A sum over no rows is null in SQL and counts as 0 here.
    const double sum = sqlArvutaja2.Eof() || sqlArvutaja2.IsNull(0) ? 0 : sqlArvutaja2.AsFloat(0);
    sqlArvutaja2.Close();
    return sum;
}

// The days of the card the package covers, and whether the formula is
// valid in them (whole days).
bool TdmPalgaArvestKaart::valemKehtib(const TPaketiValem &v, const QDate &algus, const QDate &lopp)
{
    // First narrows the card's days to those the package covers, then tests the formula against
    // them. For a card of 1 to 31 March with a package from 10 March, a formula valid until 5
    // March is refused, though each of them touches the card. A missing date leaves that side
    // open. The package itself is expected to touch the card, as the query in buildHelpers
    // ensures.
    QDate osaAlgus = algus, osaLopp = lopp;
    if (v.pakettAlates.isValid() && v.pakettAlates > osaAlgus) osaAlgus = v.pakettAlates;
    if (v.pakettKuni.isValid() && v.pakettKuni < osaLopp) osaLopp = v.pakettKuni;
    if (v.alates.isValid() && v.alates > osaLopp) return false;
    if (v.kuni.isValid() && v.kuni < osaAlgus) return false;
    return true;
}

// The person's formulas valid in the card's dates: a run's card takes them
// from what the run read, any other card reads them.
std::vector<TPaketiValem> TdmPalgaArvestKaart::loeValemid(const QDate &algus, const QDate &lopp)
{
    const int isik = headInt("I_K_ID");
    if (PerioodiValemid && PerioodiValemid->Katab(headInt("P_PER_ID"), algus, lopp))
        return PerioodiValemid->Valemid(isik, algus, lopp);
    std::vector<TPaketiValem> out;
    db::DataSet &q = quPalgaPValemid;
    q.Close();
    quPalgaPValemid.ParamByName(f("I_K_ID")).setAsInteger(isik);
    quPalgaPValemid.ParamByName(f("P_PER_ALGUS_USE")).setAsDate(algus);
    quPalgaPValemid.ParamByName(f("P_PER_LOPP_USE")).setAsDate(lopp);
    q.Open();
    const auto text = [&q](const char *name) { return q.FieldByName(f(name))->AsString().trimmed(); };
    const auto date = [&q](const char *name) {
        const db::Field *d = q.FieldByName(f(name));
        return d->IsNull() ? QDate() : d->AsDate();
    };
    for (q.First(); !q.Eof(); q.Next()) {
        TPaketiValem v;
        v.pakettAlates = date("KEHTIB_ALATES");
        v.pakettKuni = date("KEHTIB_KUNI");
        const db::Field *aste = q.FieldByName(f("ISIKU_PALGA_ASTE"));
        // Left unset when null, so that GetVariable passes ISIKU_PALGA_ASTE on to the base and
        // does not answer 0.
        if (!aste->IsNull()) v.palgaAste = aste->AsFloat();
        v.paketId = q.FieldByName(f("PALGA_PAKETID_ID"))->AsInteger();
        v.valemId = q.FieldByName(f("PALGA_VALEMID_ID"))->AsInteger();
        v.nimi = text("PALGA_VALEMID_NIMI");
        v.valem = text("VALEM");
        v.tasuliik = text("TOOTASU_LIIGID_KOOD");
        v.valKood = text("VAL_KOOD");
        v.alates = date("KEHTIV_ALATES");
        v.kuni = date("KEHTIV_KUNI");
        v.sobivadTooyhikud = text("SOBIVAD_TOOYHIKUD");
        v.selgitus = text("SELGITUS_AK_REAL");
        v.tingimus = text("VALEMI_RAKEND_TING");
        v.kogusValem = text("KOGUSE_VALEM");
        v.tooyhikudReale = q.FieldByName(f("TOOYHIKUD_AK_REALE"))->AsInteger() > 0;
        out.push_back(std::move(v));
    }
    q.Close();
    return out;
}

// The groups of done work units the formula reads: a run's card takes them
// from what the run read.
std::vector<TTooYhikuGrupp> TdmPalgaArvestKaart::loeTooYhikud(const TPaketiValem &v)
{
    // A formula without units, or with units the person has not done, gets no groups; arvutaPass
    // then still runs it once.
    if (v.sobivadTooyhikud.isEmpty()) return {};
    if (PerioodiValemid && PerioodiValemid->Katab(headInt("P_PER_ID"), PerAlgus(), PerLopp()))
        if (const std::vector<TTooYhikuGrupp> *read
            = PerioodiValemid->TooYhikud(headInt("I_K_ID"), v.sobivadTooyhikud, v.tooyhikudReale))
            return *read;
    std::vector<TTooYhikuGrupp> out;
    if (!OpenTehtudTooYhikud(v.sobivadTooyhikud, v.tooyhikudReale)) return out;
    db::DataSet &g = quTehtudTooYhikud;
    for (g.First(); !g.Eof(); g.Next()) {
        TTooYhikuGrupp grupp;
        grupp.yhik = g.FieldByName(f("TOO_YHIK_KOOD"))->Value();
        grupp.objkl = g.FieldByName(f("OBJKL_KOOD"))->AsString().trimmed();
        for (const auto &[name, into] :
            { std::pair { "PROJEKT_ID", &grupp.projekt }, std::pair { "LEPING_ID", &grupp.leping } }) {
            const db::Field *own = g.FieldByName(f(name));
            // A null stays unset, which lisaValemiRida reads as no dimension of its own.
            if (!own->IsNull()) *into = own->AsInteger();
        }
        grupp.kogus = g.FieldByName(f("TTY_KOGUS"))->AsFloat();
        out.push_back(std::move(grupp));
    }
    g.Close();
    return out;
}

// Rows are chosen by their formula id, so hand-made rows stay. All rows are fetched first, since
// RecordCount has to cover them, and the walk goes backwards, so that a delete does not shift the
// rows still to come. It needs SisemineMuutus set, as the BeforeDelete handler refuses
// machine-made rows otherwise.
void TdmPalgaArvestKaart::kustutaMasinaRead()
{
    db::DataSet &r = quPalgaAkRead;
    r.FetchAll();
    r.DisableControls();
    try {
        for (int i = r.RecordCount() - 1; i >= 0; --i) {
            r.setRecNo(i);
            const db::Field *valem = r.FieldByName(f("PALGA_VALEMID_ID"));
            if (!valem->IsNull() && valem->AsInteger() != 0) r.Delete();
        }
    } catch (...) {
        r.EnableControls();
        throw;
    }
    r.EnableControls();
}

// Has no clean-up of its own: Arvuta holds the TSisemine it needs, and its catch block cancels a
// row left in editing.
void TdmPalgaArvestKaart::lisaValemiRida(const TPaketiValem &v, double value, const TTooYhikuGrupp *grupp)
{
    db::DataSet &r = quPalgaAkRead;
    r.Append();
    r.FieldByName(f("TOOTASU_LIIGID_KOOD"))->setAsString(v.tasuliik);
    r.FieldByName(f("VAL_KOOD"))->setAsString(v.valKood);
    r.FieldByName(f("SUM_VAL"))->setAsFloat(value);
    r.FieldByName(f("SELGITUS"))->setAsString(v.selgitus.isEmpty() ? v.nimi : v.selgitus);
    r.FieldByName(f("MASINA_TEHTUD"))->setAsInteger(1);
    r.FieldByName(f("PALGA_VALEMID_ID"))->setAsInteger(v.valemId);
    r.FieldByName(f("KORDUB_PERIOODIDES"))->setAsInteger(0);
    if (grupp) {
        // A dimension is the row's own only where it is not the head's.
        const QString headObjkl = quPalgaAkHead.FieldByName(f("OBJKL_KOOD"))->AsString().trimmed();
        if (!grupp->objkl.isEmpty() && grupp->objkl != headObjkl)
            r.FieldByName(f("OBJKL_KOOD"))->setAsString(grupp->objkl);
        for (const auto &[name, own] :
            { std::pair { "PROJEKT_ID", grupp->projekt }, std::pair { "LEPING_ID", grupp->leping } })
            if (own && *own != headInt(name)) r.FieldByName(f(name))->setAsInteger(*own);
        if (v.tooyhikudReale) {
            r.FieldByName(f("TOO_YHIK_KOOD"))->setValue(grupp->yhik);
            // The row shows the result of the quantity formula if there is one, otherwise the
            // units summed in the group.
            r.FieldByName(f("TTY_KOGUS"))->setAsFloat(m_arv.onKogus ? m_arv.kogus : m_arv.tooyhikuteKogus);
        }
    }
    r.Post();
}

void TdmPalgaArvestKaart::arvutaPass(int pass, const std::vector<TPaketiValem> &valemid,
    const QString &keskmValemid, const QDate &algus, const QDate &lopp)
{
    for (const TPaketiValem &v : valemid) {
        // Set for each formula, since the grade comes from its package and must not carry over
        // from the formula before.
        m_arv.onPalgaAste = v.palgaAste.has_value();
        m_arv.palgaAste = v.palgaAste.value_or(0);
        if (!valemKehtib(v, algus, lopp)) continue;
        // When no formula uses the average there is a single pass and this test is skipped.
        // Otherwise pass 1 takes the formulas without the variable and pass 2 those with it, so
        // that the average is summed when the rows it rests on are written.
        if (!keskmValemid.isEmpty() && (kasutabKeskmist(v.valem) ? 2 : 1) != pass) continue;
        m_arv.onKogus = !v.kogusValem.isEmpty();
        m_arv.kogus = 0;
        const std::vector<TTooYhikuGrupp> grupid = loeTooYhikud(v);
        // Without groups the formula runs once, with no units.
        for (size_t i = 0; i < std::max<size_t>(grupid.size(), 1); ++i) {
            const TTooYhikuGrupp *grupp = grupid.empty() ? nullptr : &grupid[i];
            m_arv.tooyhikuteKogus = grupp ? grupp->kogus : 0;
            // The quantity is worked out before the condition and the formula, because both may
            // read KOGUS.
            if (m_arv.onKogus) m_arv.kogus = arvutaValem(v.kogusValem);
            m_valKood = v.valKood;
            if (!v.tingimus.isEmpty() && !arvutaTingimus(v.tingimus)) continue;
            const double value = RoundMoney(arvutaValem(v.valem));
            // An amount that rounds to nothing makes no row: 0.004 is dropped, while 0.01 or a
            // negative amount is kept.
            if (value != 0) lisaValemiRida(v, value, grupp);
        }
    }
}

bool TdmPalgaArvestKaart::Arvuta()
{
    TSisemine s(*this);
    // Open edits are posted ahead of the savepoint, so that a failed calculation does not take
    // back what the user typed on a card that has one.
    if (quPalgaAkRead.Editing()) quPalgaAkRead.Post();
    if (quPalgaAkHead.Editing()) quPalgaAkHead.Post();
    const QDate algus = PerAlgus(), lopp = PerLopp();
    m_arv = TArvutus();
    // While this is set, pidaMeeles keeps a missing constant's error. Every way out below resets
    // m_arv and so switches it off.
    m_arv.kaib = true;
    // A batch's new card without rows holds nothing but its head posted in
    // the same unit of work, which goes with a failed calculation as the
    // batch cancels the card: rolled back whole, it needs no savepoint.
    const bool uusPartiis = Partii && GetState() == 5 && quPalgaAkRead.Active() && quPalgaAkRead.IsEmpty();
    std::optional<db::Savepoint> savepoint;
    if (!uusPartiis) savepoint.emplace(trTrans, QStringLiteral("PALGA_AK_ARVUTUS"));
    try {
        const std::vector<TPaketiValem> valemid = loeValemid(algus, lopp);
        // Collects the ids of the formulas that use the average in the form of a filter text:
        // formulas 12 and 15 give "12;15;". GetKeskmTasuAlustasud leaves their rows out by it, and
        // a text that is not empty calls for the second pass.
        for (const TPaketiValem &v : valemid)
            if (valemKehtib(v, algus, lopp) && kasutabKeskmist(v.valem))
                m_arv.keskmValemid += QString::number(v.valemId) + QLatin1Char(';');
        // The old formula rows have to go before the first pass, because the average is summed
        // from the stored rows and would count them beside the new ones.
        kustutaMasinaRead();
        const QString keskm = m_arv.keskmValemid;
        arvutaPass(1, valemid, keskm, algus, lopp);
        if (!keskm.isEmpty()) arvutaPass(2, valemid, keskm, algus, lopp);
        if (savepoint) savepoint->release();
    } catch (...) {
        // Nothing of a calculation that stopped stays on the card: its rows
        // are as they were before it.
        m_arv = TArvutus();
        quTehtudTooYhikud.Close();
        quPalgaPValemid.Close();
        // The dataset leaves editing before the rollback and is reopened after it, since the
        // rollback restores the rows in the database and not those in memory.
        if (quPalgaAkRead.Editing()) quPalgaAkRead.Cancel();
        if (savepoint)
            savepoint->rollback();
        else
            trTrans.RollbackRetaining();
        quPalgaAkRead.Close();
        quPalgaAkRead.Open();
        throw;
    }
    m_arv = TArvutus();
    // Only a card in state 0 has its totals worked out at once. That commits, so it has to follow
    // the release of the savepoint; in other states the new rows stay uncommitted, and Cancel can
    // still take them back.
    if (GetState() == 0) ArvutaKokku();
    return true;
}
