/*
 * Keeps one pay order open as a head row with five sets of detail rows, and writes the sums
 * computed for it back to them. The constructor wires the statements and handlers; Open then binds
 * the head's key, the details follow the head through masterChanged, and BeginChange, Save, Cancel
 * and Delete move the document on through stored procedures. PalgaOrderiHeadId is the key these
 * operations share, with -1 for an empty order. SisemineMuutus marks changes the module makes
 * itself, which pass the checks meant for a user's edits. Much of the rest spares round trips:
 * rows whose content is already known are put in place without being read again.
 */
#include "payroll/payorders/palgaorder.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/tradelookups.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorderabi.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <algorithm>
#include <cmath>

using palgaorder::add4;
using palgaorder::fillOrderText;
using palgaorder::firstOfMonth;
using palgaorder::lastOfMonth;

namespace
{

// An invalid date gives an empty text, so a message built with it simply shows no day.
QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// The order matters: buildHead gives the first two a generator's value when they are null, and
// leaves the first, the key, out of the update. KINNITATUD and KINNITAJA are not listed, because
// the update sets them with expressions of its own and an insert leaves them alone.
const char *const HeadColumns[] = { "PALGAORDERI_HEAD_ID", "PALGAORDERI_NR", "I_K_ID", "P_PER_ID",
    "TOOPAEVI_PERIOODIS", "TOOPAEVI_ARVESTATUD", "POHITASU_MAAR", "TASUD_KOKKU", "MAKSUVABA_TULU",
    "KINNIPEETUD_MAKSUD", "KINNIPIDAMISED_KOKKU", "VALJA_MAKSTA", "DOK_KUUP", "MAKSTA_KUUP", "MAKSE_KUUP",
    "MAKSE_SEISUND", "MAKSE_YLEK_SULAS", "OMA_PKONTO_ID", "VM_DOK_NIMI", "VM_DOK_NR", "VM_DOK_KUUP",
    "PUHKUSETASU_ERALDIS", "VAL_KOOD", "KANDE_HEAD_ID", "VERSIOON", "STATE" };

// What the server fills in or the head's select joins, given back by the
// insert itself: a new head is written and known in one statement.
const char *const HeadReturning
    = "returning PALGAORDERI_HEAD_ID, PALGAORDERI_NR, VERSIOON, STATE, I_K_ID, P_PER_ID, "
      "TOOPAEVI_PERIOODIS,\n"
      "  TOOPAEVI_ARVESTATUD, POHITASU_MAAR, TASUD_KOKKU, KINNIPEETUD_MAKSUD, KINNIPIDAMISED_KOKKU,\n"
      "  VALJA_MAKSTA, MAKSUVABA_TULU, DOK_KUUP, MAKSTA_KUUP, MAKSE_KUUP, MAKSE_SEISUND, MAKSE_YLEK_SULAS,\n"
      "  OMA_PKONTO_ID, PUHKUSETASU_ERALDIS, VAL_KOOD, KANDE_HEAD_ID, VM_DOK_NIMI, VM_DOK_NR, VM_DOK_KUUP,\n"
      "  MADE, MADE_BY, KINNITATUD, KINNITAJA, DELETED, DELETED_BY,\n"
      "  (select P.ISIK_KOGUNIMI from ISIKUTE_POHI P where P.I_K_ID = PALGAORDERI_HEAD.I_K_ID) as "
      "ISIK_KOGUNIMI,\n"
      "  (select P.I_K_VERSIOON from ISIKUTE_POHI P where P.I_K_ID = PALGAORDERI_HEAD.I_K_ID) as "
      "I_K_VERSIOON,\n"
      "  (select PP.P_PER_ALGUS from PALGA_PERIOODID PP where PP.P_PER_ID = PALGAORDERI_HEAD.P_PER_ID) as "
      "P_PER_ALGUS,\n"
      "  (select PP.P_PER_LOPP from PALGA_PERIOODID PP where PP.P_PER_ID = PALGAORDERI_HEAD.P_PER_ID) as "
      "P_PER_LOPP,\n"
      "  (select K.OBJKL_KOOD from ISIKUTE_POHI P join ISIKU_KAARDID K on K.I_K_ID = P.I_K_ID and K.VERSIOON "
      "= P.I_K_VERSIOON where P.I_K_ID = PALGAORDERI_HEAD.I_K_ID) as ISIKU_OBJKL_KOOD,\n"
      "  (select K.PROJEKT_ID from ISIKUTE_POHI P join ISIKU_KAARDID K on K.I_K_ID = P.I_K_ID and K.VERSIOON "
      "= P.I_K_VERSIOON where P.I_K_ID = PALGAORDERI_HEAD.I_K_ID) as ISIKU_PROJEKT_ID,\n"
      "  (select K.LEPING_ID from ISIKUTE_POHI P join ISIKU_KAARDID K on K.I_K_ID = P.I_K_ID and K.VERSIOON "
      "= P.I_K_VERSIOON where P.I_K_ID = PALGAORDERI_HEAD.I_K_ID) as ISIKU_LEPING_ID";

// Puts the prefix before each name and separates the names with commas. A count of 0 gives an
// empty text.
QString columnList(const char *const *columns, int count, const QString &prefix)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << prefix + QLatin1String(columns[i]);
    return parts.join(QStringLiteral(", "));
}

// The detail tables: name, key, generator, columns written, and what the
// select joins to them (read only: never written back).
struct TDetail {
    const char *table;
    const char *key;
    const char *generator;
    // Leave out the key and PALGAORDERI_HEAD_ID here: buildDetail puts both in front of this list
    // itself, and naming them again would write the column twice.
    QStringList columns;
    // Pasted straight after "T.*", so a text that is not empty has to start with a comma.
    const char *joinedColumns = "";
    // Pasted straight after the alias T, so it starts with a space. Being empty or not also
    // decides whether buildDetail reads an inserted row again.
    const char *joins = "";
};

// Builds the select, insert, update, delete and refresh of one detail table. For a table D with
// key D_ID, generator G and the column SUM_VAL, the insert becomes "insert into D (D_ID,
// PALGAORDERI_HEAD_ID, SUM_VAL) values (coalesce(:D_ID, next value for G), :PALGAORDERI_HEAD_ID,
// :SUM_VAL)", followed by its returning clause.
void buildDetail(db::Query &q, const TDetail &d)
{
    const QString table = QLatin1String(d.table), key = QLatin1String(d.key);
    // The select and the refresh share this beginning, so a row read again has the same columns,
    // the joined ones included.
    const QString from = QStringLiteral("select T.*%1 from %2 T%3")
                             .arg(QLatin1String(d.joinedColumns), table, QLatin1String(d.joins));
    // The "+ 0" turns the sort key into an expression, which keeps Firebird from walking the key's
    // index for the order. The arg call belongs to the second text alone, so nothing in the shared
    // beginning is replaced a second time.
    q.setSQL(from
        + QStringLiteral(" where T.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID order by T.%1 + 0").arg(key));
    QStringList all { key, QStringLiteral("PALGAORDERI_HEAD_ID") };
    all += d.columns;
    QStringList params, sets;
    for (const QString &c : all) {
        // A key set beforehand is kept; a null one takes the generator's next value.
        params << (c == key
                ? QStringLiteral("coalesce(:%1, next value for %2)").arg(c, QLatin1String(d.generator))
                : QLatin1Char(':') + c);
        // The update sets all but the key. The head's id is among the columns set, so a row keeps
        // the head it is posted with.
        if (c != key) sets << c + QStringLiteral(" = :") + c;
    }
    // A new row takes its key in its insert; one its select joins nothing
    // to gets back all the select would read of it, and is not read again.
    const bool joins = *d.joins != 0;
    q.Update.InsertSQL = QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                             .arg(table, all.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")),
                                 joins ? key : all.join(QStringLiteral(", ")));
    // A table with joins gets back just its key from the insert, and the refresh then fetches the
    // joined texts by that key.
    q.Update.RefreshInserted = joins;
    q.Update.ModifySQL = QStringLiteral("update %1 set %2 where %3 = :OLD_%3")
                             .arg(table, sets.join(QStringLiteral(", ")), key);
    q.Update.DeleteSQL = QStringLiteral("delete from %1 where %2 = :OLD_%2").arg(table, key);
    q.Update.RefreshSQL = from + QStringLiteral(" where T.%1 = :%1").arg(key);
}

// Nothing is joined in SQL here: the names and accounts of a pay kind come from the common
// database as calculated fields. TOOTASU_LIIK_ALUS, the three dimensions and the card's amounts
// are completed by quPalgaOrdReadBeforePost when a row is posted.
const TDetail ReadDetail { "PALGAORDERI_READ", "PALGAORDERI_READ_ID", "PALGAORDERI_READ_ID_GEN",
    { "TOOTASU_LIIGID_KOOD", "SUM_VAL", "PALGA_AK_NR", "TOOTASU_LIIK_ALUS", "OBJKL_KOOD", "PROJEKT_ID",
        "LEPING_ID", "SUM_PALGA_AK_VAL", "PALGA_AK_VAL_KOOD" } };
// A deduction row shows what it withholds and for whom.
const TDetail KinnipDetail { "PALGAORDERI_KINNIPIDAMISED", "PO_KINNIPIDAMISE_ID", "PO_KINNIPIDAMISED_ID_GEN",
    { "KINNIPIDAMISED_ID", "SELGITUS", "SUM_VAL" },
    ", K.KP_KIRJELDUS, K.KP_SAAJA_I_K_ID, KS.ISIK_KOGUNIMI as KP_SAAJA_KOGUNIMI, K.KP_SAAJA_PART_ID, "
    "PA.FULL_NAME as KP_SAAJA_PART_NIMI",
    " left join KINNIPIDAMISED K on K.KINNIPIDAMISED_ID = T.KINNIPIDAMISED_ID"
    " left join ISIKUTE_POHI KS on KS.I_K_ID = K.KP_SAAJA_I_K_ID"
    " left join PARTNER PA on PA.PART_ID = K.KP_SAAJA_PART_ID" };
// One row for a tax kind of the order: the tax, the amount it is taken from and the relief.
// kirjutaTulemused fills it from m_maksud.
const TDetail MaksudDetail { "PALGAORDERI_MAKSUD", "PALGAORDERI_MAKSUD_ID", "PALGAORDERI_MAKSUD_ID_GEN",
    { "ML_KOOD", "SUM_VAL", "ALUS_SUM_VAL", "SOODUST_SUM_VAL" } };
// The same sums as in PALGAORDERI_MAKSUD, divided further by TSD code. Its accounts are therefore
// looked up by the TSD code and the tax kind together.
const TDetail MaksudTsdDetail { "PALGAORDERI_MAKSUD_TSD", "PALGAORDERI_MAKSUD_TSD_ID",
    "GEN_PALGAORDERI_MAKSUD_TSD_ID",
    { "TOOTASU_LIIGID_TSD_KOOD", "ML_KOOD", "SUM_VAL", "ALUS_SUM_VAL", "SOODUST_SUM_VAL" } };
// kirjutaTulemused gives values to the first four of these columns; the two that start with
// TAIENDAV get none from it.
const TDetail TasudTsdDetail { "PALGAORDERI_TASUD_TSD", "PALGAORDERI_TASUD_TSD_ID",
    "GEN_PALGAORDERI_TASUD_TSD_ID",
    { "TOOTASU_LIIGID_TSD_KOOD", "SUM_VAL", "TMV_MIN_ALUS_SUMMA", "MAKSUVABA_TULU", "TAIENDAV_TMV_MIN_LIIK",
        "TAIENDAV_MAKSUVABA_TULU" } };

// Keeps an amount that does not apply apart from one that is zero: an absent amount is stored as
// null, a present 0.00 as 0.
QVariant amountOrNull(bool present, double value)
{
    return present ? QVariant(value) : QVariant();
}

} // namespace

// Forgets the head together with the rows. With m_head null, masterChanged takes the rows as
// belonging to no order and can leave them as they are.
void TPalgaOrderiRead::Tyhjenda()
{
    m_head = QVariant();
    TPalgaDokAndmed::Tyhjenda();
}

// Null stands alike for no master, a closed master, a master without the key column and a key not
// yet given, so callers need a single test for "no order".
QVariant TPalgaOrderiRead::headId() const
{
    const db::DataSet *head = master();
    const db::Field *id
        = head && head->Active() ? head->FindField(QStringLiteral("PALGAORDERI_HEAD_ID")) : nullptr;
    return id && !id->IsNull() ? id->Value() : QVariant();
}

// Notes which head the rows were read for. This comes after the base has opened, so that an open
// that throws does not mark the rows as belonging to the new head.
void TPalgaOrderiRead::internalOpen(std::vector<db::FieldDef> &defs)
{
    db::Query::internalOpen(defs);
    m_head = headId();
}

// Decides whether a change in the head calls for the rows to be read again. Three cases keep them:
// the same head, no head before or now with nothing typed in, and a head inserted just now over
// empty rows. Going from head 57 to head 80 is none of these and reaches the base, while a further
// post of head 57 keeps its rows.
void TPalgaOrderiRead::masterChanged()
{
    if (Active()) {
        const QVariant head = headId();
        // Two nulls would compare as equal as well, so both keys must be known here; the case
        // without a head is tested more strictly below.
        if (!head.isNull() && !m_head.isNull() && head == m_head) {
            CheckBrowseMode();
            return;
        }
        // No order has no rows.
        if (head.isNull() && m_head.isNull() && !Editing() && IsEmpty()) return;
        // PeaLisatakse points to the module's m_peaLisatakse, which is set while a new head is
        // being posted. A key handed out just now has no rows on the server yet, so the empty set
        // is simply assigned to it without a query.
        if (PeaLisatakse && *PeaLisatakse && !head.isNull() && m_head.isNull()) {
            CheckBrowseMode();
            // Asked after CheckBrowseMode, since settling a row still being edited can change the
            // answer. If rows remain, control falls through to the base and they are read.
            if (IsEmpty()) {
                m_head = head;
                return;
            }
        }
    }
    db::Query::masterChanged();
}

// Wires everything but reads no order; that is left to Open. The calculated columns must be added
// before the queries are opened, because the OnCalcFields handlers look them up by name and write
// to them.
TdmPalgaOrder::TdmPalgaOrder(TdmTooPalkFirma &palkFirma, QObject *owner)
    : TdmPalgaDokBaas(palkFirma, owner)
{
    DokLiik = 11;
    KandeParitolu = 52;
    trTrans.StartTransaction();
    buildHead();
    buildDetails();
    // The pay kinds are the common database's: their names join the rows
    // here, not in the company's statement.
    quPalgaOrdRead.AddCalcField(QStringLiteral("TOOTASU_LIIGID_NIMI"), db::FieldType::String, 100);
    const QString tsd = QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"), ml = QStringLiteral("ML_KOOD");
    // The select lists the key first and then the columns in the order of the list passed along.
    // taidaYhisLiidesed reads both by position, so a column added to one has to be added at the
    // same place in the other. SISALDUB_PUHKUSES is the one column made an integer.
    lisaYhisLiide(quPalgaOrdRead,
        QStringLiteral(
            "select S.TOOTASU_LIIGID_KOOD, S.TOOTASU_LIIGID_TSD_KOOD, S.TOOTASU_LIIGID_PSEAD_KOOD, "
            "S.TTLS_KULUKONTO, S.TTLS_VOLAKONTO, S.TTLS_VOLAKONTO_TM_V, S.TTLS_VOLAKONTO_SMD_V, "
            "P.SISALDUB_PUHKUSES from TOOTASU_LIIGID_SISE S left join TOOTASU_LIIGID_PSEAD P on "
            "P.TOOTASU_LIIGID_PSEAD_KOOD = S.TOOTASU_LIIGID_PSEAD_KOOD"),
        { QStringLiteral("TOOTASU_LIIGID_KOOD") },
        { tsd, QStringLiteral("TOOTASU_LIIGID_PSEAD_KOOD"), QStringLiteral("TTLS_KULUKONTO"),
            QStringLiteral("TTLS_VOLAKONTO"), QStringLiteral("TTLS_VOLAKONTO_TM_V"),
            QStringLiteral("TTLS_VOLAKONTO_SMD_V"), QStringLiteral("SISALDUB_PUHKUSES") },
        { QStringLiteral("SISALDUB_PUHKUSES") });
    // Registered for two queries, and each registration keeps its own loaded copy.
    const QString names
        = QStringLiteral("select ML_KOOD, ML_NIMI from MAKSU_LIIGID where RIIGI_KOOD = :RIIGI_KOOD");
    lisaYhisLiide(quPalgaOrdMaksud, names, { ml }, { QStringLiteral("ML_NIMI") });
    lisaYhisLiide(quPalgaOrdMaksudTsd, names, { ml }, { QStringLiteral("ML_NIMI") });
    QStringList accounts;
    for (const char *a : { "TTL_TSD_ML_KONTO", "TTL_TSD_ML_KONTO_TM_V", "TTL_TSD_ML_KONTO_SMD_V",
             "TTL_TSD_ML_SOODUST_KONTO", "TTL_TSD_ML_SOODUST_KONTO_TM_V", "TTL_TSD_ML_SOODUST_KONTO_SMD_V" })
        accounts << QLatin1String(a);
    // Two key fields: an account depends on the TSD code and the tax kind together, and both come
    // first in the select, in the same order as in the key list.
    lisaYhisLiide(quPalgaOrdMaksudTsd,
        QStringLiteral("select TOOTASU_LIIGID_TSD_KOOD, ML_KOOD, %1 from TTL_TSD_ML")
            .arg(accounts.join(QStringLiteral(", "))),
        { tsd, ml }, accounts);
    accounts.clear();
    // Three names by three endings make nine columns, from TSD_ARU_VALJAMAKSE_LIIK to
    // TAIENDAV_TMV_MIN_KONTO_SMD_V; the empty ending gives the plain name.
    for (const char *a : { "TSD_ARU_VALJAMAKSE_LIIK", "TMV_MIN_KONTO", "TAIENDAV_TMV_MIN_KONTO" })
        for (const char *end : { "", "_TM_V", "_SMD_V" })
            accounts << QLatin1String(a) + QLatin1String(end);
    lisaYhisLiide(quPalgaOrdTasudTsd,
        QStringLiteral("select TOOTASU_LIIGID_TSD_KOOD, %1 from TOOTASU_LIIGID_TSD")
            .arg(accounts.join(QStringLiteral(", "))),
        { tsd }, accounts);
    // The name of the pay kind comes from a map filled on first need. The code is trimmed before
    // the lookup so that padding does not make it miss, and an unknown code gives an empty name.
    quPalgaOrdRead.OnCalcFields = [this](db::DataSet &r) {
        loadTasuliigid();
        r.FieldByName(QStringLiteral("TOOTASU_LIIGID_NIMI"))
            ->setAsString(m_tasuliigiNimi.value(
                r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->AsString().trimmed()));
        taidaYhisLiidesed(r);
    };
    // The deduction rows are missing from this list because their names come by joins in their own
    // statement.
    for (db::Query *q : { &quPalgaOrdMaksud, &quPalgaOrdMaksudTsd, &quPalgaOrdTasudTsd })
        q->OnCalcFields = [this](db::DataSet &r) { taidaYhisLiidesed(r); };
    buildKinniPidam();
    // This one reads the common database through the transaction of the trade lookups, not the
    // company's through trTrans. Rows with the greater ENNE_MAKSUVABA_TULU come first, and
    // ARVUTUSE_JRK orders them within that.
    quPalgaMaksuLiigid.setDatabase(&dm.dbMainData);
    quPalgaMaksuLiigid.setTransaction(&dm.TradeLookups->trMaksustamine);
    quPalgaMaksuLiigid.setSQL(QStringLiteral("select ML_KOOD, ML_NIMI, ML_GR_KOOD, ON_PALGAORDERI_MAKS, "
                                             "MAKSU_VALEM, ARVUTUSE_JRK, PEETAKSE_KINNI, "
                                             "ENNE_MAKSUVABA_TULU, YMARDA, MAKSU_ALUS_SUM_VALEM, "
                                             "MAKSU_SOODUST_SUM_VALEM, ML_MAKSU_MAAR_VALEM from "
                                             "MAKSU_LIIGID where ON_PALGAORDERI_MAKS = 1 and RIIGI_KOOD = "
                                             ":RIIGI_KOOD order by ENNE_MAKSUVABA_TULU "
                                             "desc, ARVUTUSE_JRK"));
    quPalgaMaksuLiigid.ReadOnly = true;
}

// Prepares two read-only lists of a person's deductions. Both ends of the period count, and a null
// KP_KUNI means no end: on a payment day of 15 March, a deduction from 1 March to 15 March is
// still in the list, and one that starts on 16 March is not.
void TdmPalgaOrder::buildKinniPidam()
{
    // The deductions of one kind the calculation withholds, in force on the
    // payment day.
    quKinniPidam.setDatabase(&dm.dbFirma);
    quKinniPidam.setTransaction(&trTrans);
    quKinniPidam.setSQL(QStringLiteral(
        "select KINNIPIDAMISED_ID, KP_KIRJELDUS, KP_ALATES, KP_KUNI, I_K_ID, KP_VALEM, KP_ENNE_TULUMAKSU, "
        "KP_SAAJA_I_K_ID, KP_SAAJA_PART_ID, VAL_KOOD from KINNIPIDAMISED where I_K_ID = :I_K_ID and "
        "KP_ALATES <= :ARVUT_KUUP and (KP_KUNI >= :ARVUT_KUUP or KP_KUNI is null) order by "
        "KINNIPIDAMISED_ID"));
    quKinniPidam.ReadOnly = true;

    // The person's deductions in force on the payment day, to choose from,
    // with whom each is withheld for.
    quValiKinniPidam.setDatabase(&dm.dbFirma);
    quValiKinniPidam.setTransaction(&trTrans);
    quValiKinniPidam.setSQL(QStringLiteral(
        "select K.KINNIPIDAMISED_ID, K.KP_KIRJELDUS, K.KP_ALATES, K.KP_KUNI, K.I_K_ID, K.KP_VALEM, "
        "K.KP_ENNE_TULUMAKSU, K.KP_SAAJA_I_K_ID, KS.ISIK_KOGUNIMI as KP_SAAJA_KOGUNIMI, K.KP_SAAJA_PART_ID, "
        "PA.FULL_NAME as KP_SAAJA_PART_NIMI from KINNIPIDAMISED K "
        "left join ISIKUTE_POHI KS on KS.I_K_ID = K.KP_SAAJA_I_K_ID "
        "left join PARTNER PA on PA.PART_ID = K.KP_SAAJA_PART_ID "
        "where K.I_K_ID = :I_K_ID and K.KP_ALATES <= :MAKSE_KUUP and "
        "(K.KP_KUNI is null or K.KP_KUNI >= :MAKSE_KUUP) order by K.KP_KIRJELDUS"));
    quValiKinniPidam.ReadOnly = true;
    // Set on the open because the fields' labels and handlers are applied to the fields of the
    // opened list, and OpenValiKinniPidam opens it anew on each call.
    quValiKinniPidam.AfterOpen = [](db::DataSet &ds) {
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("KP_ENNE_TULUMAKSU"), false);
        // A formula of several lines reads as one in a list.
        ds.FieldByName(QStringLiteral("KP_VALEM"))->OnGetText
            = [](const db::Field &f, bool) { return f.AsString().simplified(); };
        const std::pair<const char *, const char *> labels[]
            = { { "KINNIPIDAMISED_ID", "Nr" }, { "KP_KIRJELDUS", "Kinnipidamine" }, { "KP_ALATES", "Alates" },
                  { "KP_KUNI", "Kuni" }, { "KP_VALEM", "Valem" }, { "KP_ENNE_TULUMAKSU", "Enne tulumaksu" },
                  { "KP_SAAJA_KOGUNIMI", "Saaja" }, { "KP_SAAJA_PART_NIMI", "Saaja partner" } };
        for (const auto &[name, label] : labels)
            ds.FieldByName(QLatin1String(name))->DisplayLabel = _(QString::fromUtf8(label));
        // The keys are hidden from view but stay in the row, where code that takes a chosen
        // deduction can read them.
        for (const char *name : { "I_K_ID", "KP_SAAJA_I_K_ID", "KP_SAAJA_PART_ID" })
            ds.FieldByName(QLatin1String(name))->Visible = false;
    };
}

// Closes the list first, so that it is read anew for the person and day the head has now. With no
// head open the person is 0.
void TdmPalgaOrder::OpenValiKinniPidam()
{
    quValiKinniPidam.Close();
    trTrans.ensureStarted();
    quValiKinniPidam.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(headInt("I_K_ID"));
    const QDate day = headDate("MAKSE_KUUP");
    // An order without a payment day yet offers the deductions in force today.
    quValiKinniPidam.ParamByName(QStringLiteral("MAKSE_KUUP"))
        .setAsDate(day.isValid() ? day : QDate::currentDate());
    quValiKinniPidam.Open();
}

// Registers a lookup for the query: its columns become calculated fields, and its statement waits
// until the first row needs it. The statement must select the key fields first and the columns
// after them, in the order of the two lists. Columns named in intColumns become integers, the
// others texts of up to 100 characters.
void TdmPalgaOrder::lisaYhisLiide(db::Query &q, const QString &sql, const QStringList &keyFields,
    const QStringList &columns, const QStringList &intColumns)
{
    for (const QString &c : columns)
        q.AddCalcField(c, intColumns.contains(c) ? db::FieldType::Integer : db::FieldType::String,
            intColumns.contains(c) ? 0 : 100);
    auto liide = std::make_unique<TYhisLiide>();
    liide->sql = sql;
    liide->keyFields = keyFields;
    liide->columns = columns;
    // The query's address is the key under which taidaYhisLiidesed finds the lookup again from the
    // row set it is handed, so the query must stay where it is in memory.
    m_liidesed[&q].push_back(std::move(liide));
}

// The pay kinds, TSD codes and tax kinds are the installation's, in the
// common database: one statement cannot join them to the order's rows, so
// they are read once and joined here.
void TdmPalgaOrder::taidaYhisLiidesed(db::DataSet &row)
{
    // A row set without registered lookups has nothing to fill in.
    const auto found = m_liidesed.find(&row);
    if (found == m_liidesed.end()) return;
    for (const std::unique_ptr<TYhisLiide> &liide : found->second) {
        // The flag is set after the last row has been taken in. If the statement throws halfway,
        // the next row to be calculated starts the reading over.
        if (!liide->loaded) {
            db::Transaction &common = dm.TradeLookups->trMaksustamine;
            common.ensureStarted();
            db::SqlStatement s(&common);
            s.setSQL(liide->sql);
            // Of the statements registered in this module, those for the tax names ask for the
            // country; the others have no such parameter to bind.
            if (liide->sql.contains(QLatin1String(":RIIGI_KOOD")))
                s.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(GetRiigiKood());
            // The number of key fields is also the offset of the first value. With two keys, the
            // first listed column is at position 2 of the result.
            const int keys = int(liide->keyFields.size());
            for (s.ExecQuery(); !s.Eof(); s.Next()) {
                QStringList key;
                for (int i = 0; i < keys; ++i)
                    key << s.AsString(i).trimmed();
                QVariantList values;
                for (int i = 0; i < liide->columns.size(); ++i)
                    values << (s.IsNull(keys + i) ? QVariant() : QVariant(s.AsString(keys + i).trimmed()));
                // The parts are joined with a control character that codes do not normally hold,
                // so the pairs "A", "BC" and "AB", "C" stay two different keys.
                liide->values.insert(key.join(QChar(0x1f)), values);
            }
            s.Close();
            liide->loaded = true;
        }
        QStringList key;
        for (const QString &k : liide->keyFields)
            key << row.FieldByName(k)->AsString().trimmed();
        // An unknown key gives an empty list, and the loop below then clears all the columns of
        // this lookup.
        const QVariantList values = liide->values.value(key.join(QChar(0x1f)));
        for (int i = 0; i < liide->columns.size(); ++i) {
            db::Field *f = row.FieldByName(liide->columns[i]);
            // Cleared rather than skipped, so that a row without a match does not go on showing a
            // value found for another key.
            if (i >= values.size() || values[i].isNull())
                f->Clear();
            else if (f->DataType() == db::FieldType::Integer)
                f->setAsInteger(values[i].toInt());
            else
                f->setAsString(values[i].toString());
        }
    }
}

// An unknown pay kind gives an empty text, not an error.
QString TdmPalgaOrder::TasuliigiNimi(const QString &kood)
{
    loadTasuliigid();
    return m_tasuliigiNimi.value(kood.trimmed());
}

// The details are closed before the head that is their master.
TdmPalgaOrder::~TdmPalgaOrder()
{
    quPalgaMaksuLiigid.Close();
    quKinniPidam.Close();
    quValiKinniPidam.Close();
    closeDetails();
    quPalgaOrdHead.Close();
}

// --- datasets ---------------------------------------------------------------------------------

void TdmPalgaOrder::buildHead()
{
    // Sets up the head's statements and handlers. In the update, KINNITAJA is emptied when the
    // confirmation is taken away, kept while KINNITATUD stays the same, and set to the current
    // database user when KINNITATUD changes to another value.
    db::Query &h = quPalgaOrdHead;
    h.setDatabase(&dm.dbFirma);
    h.setTransaction(&trTrans);
    const int count = int(std::size(HeadColumns));
    // The head is read again after each of its posts: the dimensions of the
    // person's card come by one join on the card's key.
    const QString select
        = QStringLiteral("select H.*, P.ISIK_KOGUNIMI, P.I_K_VERSIOON, PP.P_PER_ALGUS, PP.P_PER_LOPP,\n"
                         "  K.OBJKL_KOOD as ISIKU_OBJKL_KOOD, K.PROJEKT_ID as ISIKU_PROJEKT_ID,\n"
                         "  K.LEPING_ID as ISIKU_LEPING_ID\n"
                         "from PALGAORDERI_HEAD H\n"
                         "left join ISIKUTE_POHI P on P.I_K_ID = H.I_K_ID\n"
                         "left join ISIKU_KAARDID K on K.I_K_ID = H.I_K_ID and K.VERSIOON = P.I_K_VERSIOON\n"
                         "left join PALGA_PERIOODID PP on PP.P_PER_ID = H.P_PER_ID\n"
                         "where H.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID");
    h.setSQL(select);
    QStringList params, sets;
    // The positions in HeadColumns decide here: 0 is the key and 1 the order's number, each taken
    // from its generator when null. The number is written by the update too, the key is not.
    for (int i = 0; i < count; ++i) {
        const QString c = QLatin1String(HeadColumns[i]);
        if (i == 0)
            params << QStringLiteral("coalesce(:%1, next value for PALGAORDERI_HEAD_ID_GEN)").arg(c);
        else if (i == 1)
            params << QStringLiteral("coalesce(:%1, next value for PALGAORDERI_NR_GEN)").arg(c);
        else
            params << QLatin1Char(':') + c;
        if (i > 0) sets << c + QStringLiteral(" = :") + c;
    }
    h.Update.InsertSQL
        = QStringLiteral("insert into PALGAORDERI_HEAD (%1) values (%2)\n")
              .arg(columnList(HeadColumns, count, QString()), params.join(QStringLiteral(", ")))
        + QLatin1String(HeadReturning);
    // HeadReturning already gives back the joined columns. A column added to the joins of the
    // select has to be added there as well, or a head just inserted would show it empty until it
    // is read again.
    h.Update.RefreshInserted = false;
    // The confirmer is the server's: the update gives it back, so that a
    // confirmation need not read its head again.
    h.Update.ModifySQL
        = QStringLiteral("update PALGAORDERI_HEAD set %1, KINNITATUD = :KINNITATUD, KINNITAJA = "
                         "iif(:KINNITATUD is null, null, iif(KINNITATUD is not distinct from :KINNITATUD, "
                         "KINNITAJA, current_user)) where PALGAORDERI_HEAD_ID = :OLD_PALGAORDERI_HEAD_ID "
                         "returning KINNITAJA")
              .arg(sets.join(QStringLiteral(", ")));
    h.Update.RefreshSQL = select;
    // Kept as a copy because BeforePost empties RefreshSQL when no reading is needed and has to
    // put it back for a later post.
    m_peaSelect = select;
    h.OnNewRecord = [this](db::DataSet &) { quPalgaOrdHeadNewRecord(); };
    // Notes the person and the period as they are before the edit; BeforePost compares with them
    // to tell whether the joined names may have become stale.
    h.BeforeEdit = [this](db::DataSet &) {
        m_peaEnne = peaSeosed();
        quPalgaOrdHeadBeforeEdit();
    };
    h.BeforePost = [this](db::DataSet &ds) {
        quPalgaOrdHeadBeforePost();
        // Taken after the check, so that a refused post does not leave the flag set, and before
        // the post itself, while the state still tells an insert from an edit.
        m_peaLisatakse = ds.State() == db::DataSetState::Insert;
        // The module's own changes of the sums, the payment, the entry's
        // link and the confirmation are stored as they are set, and the
        // update gives back the confirmer: read back only when what the
        // select joins may differ. An insert gives back the whole row.
        quPalgaOrdHead.Update.RefreshSQL
            = !m_peaLisatakse && (!SisemineMuutus || peaSeosed() != m_peaEnne) ? m_peaSelect : QString();
    };
    // The new key is noted after quPalgaOrdHeadAfterPost, which is where PalgaOrderiHeadId takes
    // it over. kirjutaTulemused later compares with m_tulemustetaPea to see that the order has not
    // been computed yet.
    h.AfterPost = [this](db::DataSet &) {
        const bool lisati = m_peaLisatakse;
        m_peaLisatakse = false;
        quPalgaOrdHeadAfterPost();
        if (lisati) m_tulemustetaPea = PalgaOrderiHeadId;
    };
    // The state in words, the period by its dates and the sums as money, as
    // the card shows its own.
    h.AfterOpen = [this](db::DataSet &ds) {
        if (db::Field *f = ds.FindField(QStringLiteral("STATE")))
            f->OnGetText = [this](const db::Field &field, bool display) {
                return OnPalgaDokStateGetText(field, display);
            };
        if (db::Field *f = ds.FindField(QStringLiteral("P_PER_ID")))
            f->OnGetText = [](const db::Field &field, bool display) {
                const db::DataSet *d = field.dataSet();
                const db::Field *start = d->FindField(QStringLiteral("P_PER_ALGUS"));
                const db::Field *end = d->FindField(QStringLiteral("P_PER_LOPP"));
                // The period's name is for display alone. While the field is edited, or when its
                // dates are not known, the text is the plain key.
                if (!display || field.IsNull() || !start || !end || start->IsNull()) return field.AsString();
                return TdmTooPalkFirma::PeriodName(start->AsDate(), end->AsDate());
            };
        for (const char *name : { "TASUD_KOKKU", "KINNIPEETUD_MAKSUD", "KINNIPIDAMISED_KOKKU", "VALJA_MAKSTA",
                 "MAKSUVABA_TULU", "POHITASU_MAAR" })
            if (db::Field *f = ds.FindField(QLatin1String(name)))
                f->DisplayFormat = QStringLiteral("#,##0.00");
    };
}

// Gives the five detail queries their statements, the head as master, and their handlers. The pay
// rows get more handlers than the others, because they alone have pay cards, base pay kinds and
// dimensions to look after.
void TdmPalgaOrder::buildDetails()
{
    const std::pair<db::Query *, const TDetail *> details[] = {
        { &quPalgaOrdRead, &ReadDetail },
        { &quPalgaOrdKinnip, &KinnipDetail },
        { &quPalgaOrdMaksud, &MaksudDetail },
        { &quPalgaOrdMaksudTsd, &MaksudTsdDetail },
        { &quPalgaOrdTasudTsd, &TasudTsdDetail },
    };
    for (const auto &[q, d] : details) {
        // The cast relies on each query in the list being a TPalgaOrderiRead; a plain db::Query
        // added here would compile and then be written to as something it is not.
        static_cast<TPalgaOrderiRead *>(q)->PeaLisatakse = &m_peaLisatakse;
        q->setDatabase(&dm.dbFirma);
        q->setTransaction(&trTrans);
        buildDetail(*q, *d);
        q->setMaster(&quPalgaOrdHead);
        // A new head has no key until it is posted, and the row needs that key as its
        // PALGAORDERI_HEAD_ID, so the head is posted before the row is begun.
        q->BeforeInsert = [this](db::DataSet &) { PostMasterBeforeDetailChange(); };
        q->BeforeEdit = [this](db::DataSet &) { DetailBeforeEdit(); };
        if (q == &quPalgaOrdRead) q->BeforePost = [this](db::DataSet &) { quPalgaOrdReadBeforePost(); };
        // One list of names serves all five tables: FindField passes over the columns a table does
        // not have.
        const auto money = [](db::DataSet &ds) {
            for (const char *name : { "SUM_VAL", "SUM_PALGA_AK_VAL", "ALUS_SUM_VAL", "SOODUST_SUM_VAL",
                     "TMV_MIN_ALUS_SUMMA", "MAKSUVABA_TULU", "TAIENDAV_MAKSUVABA_TULU" })
                if (db::Field *f = ds.FindField(QLatin1String(name))) {
                    f->DisplayFormat = QStringLiteral("#,##0.00");
                    f->OnSetText = &TdmPalgaDokBaas::OnNumericFieldSetText;
                }
        };
        if (q == &quPalgaOrdRead) {
            q->BeforeDelete = [this](db::DataSet &) { quPalgaOrdReadBeforeDelete(); };
            // There is one AfterOpen for a query, so the pay rows call the money formatting from
            // within their own handler.
            q->AfterOpen = [this, money](db::DataSet &ds) {
                money(ds);
                quPalgaOrdReadAfterOpen();
            };
        } else {
            q->BeforeDelete = [this](db::DataSet &) { DetailBeforeEdit(); };
            q->AfterOpen = money;
        }
    }
}

// Called with the head already open, since a detail notes the head's key as it opens. Those
// already active are left as they are.
void TdmPalgaOrder::openDetails()
{
    for (db::Query *q :
        { &quPalgaOrdRead, &quPalgaOrdKinnip, &quPalgaOrdMaksud, &quPalgaOrdMaksudTsd, &quPalgaOrdTasudTsd })
        if (!q->Active()) q->Open();
}

void TdmPalgaOrder::closeDetails()
{
    for (db::Query *q :
        { &quPalgaOrdRead, &quPalgaOrdKinnip, &quPalgaOrdMaksud, &quPalgaOrdMaksudTsd, &quPalgaOrdTasudTsd })
        q->Close();
}

// Before the head is open there is nothing to read; once it is, a name it
// lacks is a fault of the program.
int TdmPalgaOrder::headInt(const char *field)
{
    // A closed head reads as 0, so a test such as "MAKSE_SEISUND below 2" also holds when there is
    // no order.
    return quPalgaOrdHead.Active() ? db::col::integer(quPalgaOrdHead, field) : 0;
}

// A closed head gives an invalid date, which callers can test in the same way as a day not yet
// filled in.
QDate TdmPalgaOrder::headDate(const char *field)
{
    return quPalgaOrdHead.Active() ? db::col::date(quPalgaOrdHead, field) : QDate();
}

QString TdmPalgaOrder::headText(const char *field)
{
    return quPalgaOrdHead.Active() ? db::col::trimmed(quPalgaOrdHead, field) : QString();
}

// The calculation runs the same few statements for every order: each is
// prepared once per module.
db::SqlStatement &TdmPalgaOrder::stmt(const QString &sql)
{
    // The text itself is the key: a delete composed for four tables takes four slots, and repeated
    // calls with the same text share one.
    std::unique_ptr<db::SqlStatement> &slot = m_statements[sql];
    if (!slot) {
        slot = std::make_unique<db::SqlStatement>(&trTrans);
        slot->setSQL(sql);
    }
    trTrans.ensureStarted();
    // Ends whatever the last use left open. A reference obtained here must therefore be read to
    // its end before stmt is called again with the same text.
    slot->Close();
    return *slot;
}

// --- the versioned-document operations ---------------------------------------------------------

db::DataSet *TdmPalgaOrder::GetMainDataSet()
{
    return &quPalgaOrdHead;
}

// With startAnew it leaves an empty order and the key -1; without it, the order of
// PalgaOrderiHeadId is read from the server. In a batch whose queries are all open already,
// starting anew empties the rows in memory and asks the server nothing.
bool TdmPalgaOrder::Open(bool startAnew, const QVariant &)
{
    // Left set only by an insert that failed.
    m_peaLisatakse = false;
    if (startAnew && Partii && quPalgaOrdHead.Active()
        && std::all_of(
            std::begin(m_read), std::end(m_read), [](TPalgaOrderiRead *q) { return q->Active(); })) {
        // A batch's next order starts from an empty head and empty rows as
        // they stand, rather than from the server's answer that there are
        // none.
        for (TPalgaOrderiRead *q : m_read)
            q->Tyhjenda();
        PalgaOrderiHeadId = -1;
        trTrans.ensureStarted();
        // Bound although nothing is read here, so that a later refresh does not ask for the order
        // that was shown before.
        quPalgaOrdHead.ParamByName(QStringLiteral("PALGAORDERI_HEAD_ID")).setAsInteger(PalgaOrderiHeadId);
        // The head is emptied after its details. By now their m_head is null and they hold no
        // rows, so masterChanged finds nothing to do; in the other order they would see a known
        // head disappear and be read again.
        quPalgaOrdHead.Tyhjenda();
        return true;
    }
    // The details are closed first and opened last, after the head, so they are not read for a
    // head that is about to be replaced.
    closeDetails();
    quPalgaOrdHead.Close();
    if (startAnew) PalgaOrderiHeadId = -1;
    trTrans.ensureStarted();
    quPalgaOrdHead.ParamByName(QStringLiteral("PALGAORDERI_HEAD_ID")).setAsInteger(PalgaOrderiHeadId);
    quPalgaOrdHead.Open();
    openDetails();
    return true;
}

// Each procedure keeps its statement with the head bound, so that a run
// over the whole staff prepares it once and not once an order.
int TdmPalgaOrder::protseduur(const QString &sql, int taasta)
{
    db::SqlStatement &s = stmt(sql);
    s.ParamByName(QStringLiteral("ID")).setAsInteger(PalgaOrderiHeadId);
    // A negative value says that the procedure has no TAASTA parameter to bind.
    if (taasta >= 0) s.ParamByName(QStringLiteral("TAASTA")).setAsInteger(taasta);
    s.ExecQuery();
    // The answer is the first column of the first row, or -1 when the procedure returns no row.
    // Callers take -1 as a failure.
    const int result = s.FieldCount() > 0 && !s.Eof() ? s.AsInteger(0) : -1;
    s.Close();
    // Commits the whole of trTrans, not just the procedure's work: anything posted earlier and
    // still pending becomes permanent here. Retaining keeps the transaction's context, so the
    // statements can go on in it.
    trTrans.CommitRetaining();
    return result;
}

// EDIT_PALGAORDER answers with the head to work on from now on, and the module moves over to it.
// An answer of 1 or less is taken as a refusal: false is returned and the order shown stays as it
// was.
bool TdmPalgaOrder::BeginChange()
{
    if (PalgaOrderiHeadId <= 0) return false;
    const int next = protseduur(QStringLiteral("SELECT NEXT_HEAD_ID FROM EDIT_PALGAORDER(:ID)"));
    if (next <= 1) return false;
    PalgaOrderiHeadId = next;
    Open(false);
    return true;
}

// Settles the open rows and the head, then either commits or lets POST_PALGAORDER make the order
// valid. The outcome stays in ViimaneTulemus, where 0 counts as success and a negative value as
// failure.
bool TdmPalgaOrder::Save()
{
    if (PalgaOrderiHeadId > 0) {
        for (db::Query *q : { &quPalgaOrdRead, &quPalgaOrdKinnip, &quPalgaOrdMaksud, &quPalgaOrdMaksudTsd,
                 &quPalgaOrdTasudTsd })
            if (q->Active()) q->CheckBrowseMode();
        if (quPalgaOrdHead.Editing()) quPalgaOrdHead.Post();
        if (TdmLBaasData::GetState() == 0) {
            // A valid order is saved by its commit: the procedure would
            // change nothing of it.
            ViimaneTulemus = 0;
            trTrans.CommitRetaining();
        } else {
            // Read before the procedure runs, because the choice below depends on what the order
            // was before it was saved.
            const int state = headInt("STATE");
            ViimaneTulemus = protseduur(QStringLiteral("SELECT PREV_HEAD_ID FROM POST_PALGAORDER(:ID)"));
            // The procedure changes only the head's state, a new or changed
            // head's to valid: its rows stay as they are shown, and the head
            // is read again only when what it did is not known here.
            if (ViimaneTulemus >= 0 && (state == 5 || state == 3))
                naitaSeisund(0);
            else
                quPalgaOrdHead.Refresh();
        }
    }
    return ViimaneTulemus >= 0;
}

// Shows a new state without a post or a query: the head's row is copied as it stands, its STATE is
// replaced and the copy is put back in place of the row.
void TdmPalgaOrder::naitaSeisund(int state)
{
    db::DataSet &h = quPalgaOrdHead;
    // The slots start as null, and those of calculated fields stay so, since their values are not
    // part of the stored row.
    db::Row row(size_t(h.FieldCount()));
    for (int i = 0; i < h.FieldCount(); ++i)
        if (const db::Field *f = h.Fields(i); !f->IsCalculated()) row[size_t(i)] = f->Value();
    db::Field *stateField = h.FieldByName(QStringLiteral("STATE"));
    QVariant value(state);
    // The state comes as an int, while the field may hold its number in another type; the value is
    // brought to the field's own type before it goes into the row.
    value.convert(stateField->Value().metaType());
    row[size_t(stateField->Index())] = value;
    quPalgaOrdHead.Taida({ std::move(row) });
}

// Drops what has not been committed and lets CANCEL_PALGAORDER say which head comes back. An
// answer above 0 is an order to show again, and the result is true; otherwise an empty order is
// opened and the result is false.
bool TdmPalgaOrder::Cancel()
{
    for (db::Query *q : std::initializer_list<db::Query *> { &quPalgaOrdRead, &quPalgaOrdKinnip,
             &quPalgaOrdMaksud, &quPalgaOrdMaksudTsd, &quPalgaOrdTasudTsd, &quPalgaOrdHead })
        if (q->Active() && q->Editing()) q->Cancel();
    // Must come before the procedure: protseduur ends with a commit, which would otherwise make
    // the posted but abandoned changes permanent.
    trTrans.RollbackRetaining();
    if (PalgaOrderiHeadId > 0) {
        ViimaneTulemus = protseduur(QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_PALGAORDER(:ID)"));
        if (ViimaneTulemus > 0) {
            PalgaOrderiHeadId = ViimaneTulemus;
            Open(false);
        } else {
            Open(true);
        }
    }
    return ViimaneTulemus > 0;
}

// Deletes the order, or takes the deletion back when restore is set. The key does not change, so
// the same order is read again to show its new state, whatever the procedure answered.
bool TdmPalgaOrder::Delete(bool restore)
{
    if (PalgaOrderiHeadId <= 0) return false;
    ViimaneTulemus
        = protseduur(QStringLiteral("SELECT HEAD_ID FROM KUSTUTA_PALGAORDER(:ID, :TAASTA)"), restore ? 1 : 0);
    Open(false);
    return ViimaneTulemus > 0;
}

// --- confirmation and payment ------------------------------------------------------------------

bool TdmPalgaOrder::SetKinnitatud(bool kinnita)
{
    // The conditions apply when a confirmation is set; taking one away goes straight to the base.
    // The payment state must be at least 2, and the payment document needs its name, number and
    // date. The first condition that fails is told to the user and kept in ViimaneViga.
    if (kinnita) {
        ViimaneViga.clear();
        if (headInt("MAKSE_SEISUND") < 2)
            ViimaneViga = _(QStringLiteral("Kinnitada saab vaid siis, kui makse on teostatud!"));
        else if (headText("VM_DOK_NIMI").isEmpty() || headText("VM_DOK_NR").isEmpty()
            || !headDate("VM_DOK_KUUP").isValid())
            ViimaneViga = _(
                QStringLiteral("Vajalik on sisestada väljamaksedokumendi andmed (nimi, number, kuupäev)"));
        if (!ViimaneViga.isEmpty()) {
            Teata(ViimaneViga);
            return false;
        }
    }
    return TdmPalgaDokBaas::SetKinnitatud(kinnita);
}

// Stores how and when the order was paid and, if asked, confirms it. The result is false when
// nothing was written: the order is in state 15, the same payment is already there, or the head's
// check refused it. True speaks for the payment alone, since a confirmation can still be refused
// after it.
bool TdmPalgaOrder::SetMakseSeisund(int seisund, bool sularaha, bool kinnita, const QDate &dokKuup,
    const QString &dokNimi, const QString &dokNr, int omaPKontoId)
{
    if (GetState() == 15) return false;
    db::DataSet &h = quPalgaOrdHead;
    const int viis = sularaha ? 1 : 0;
    // The bank account is compared for a transfer only, as cash has none. A null way of payment
    // counts as a change, because headInt could not tell it from 0, the transfer.
    const bool same = headInt("MAKSE_SEISUND") == seisund
        && !h.FieldByName(QStringLiteral("MAKSE_YLEK_SULAS"))->IsNull() && headInt("MAKSE_YLEK_SULAS") == viis
        && (sularaha || headInt("OMA_PKONTO_ID") == omaPKontoId) && headText("VM_DOK_NR") == dokNr.trimmed()
        && headText("VM_DOK_NIMI") == dokNimi.trimmed() && headDate("VM_DOK_KUUP") == dokKuup;
    if (same) return false;
    // Kept as a function because the payment may have to be put into the head twice: before the
    // confirmation, and again if a refused confirmation was cancelled together with it.
    const auto maksa = [&] {
        h.Edit();
        h.FieldByName(QStringLiteral("MAKSE_SEISUND"))->setAsInteger(seisund);
        h.FieldByName(QStringLiteral("MAKSE_YLEK_SULAS"))->setAsInteger(viis);
        if (sularaha || omaPKontoId <= 0)
            h.FieldByName(QStringLiteral("OMA_PKONTO_ID"))->Clear();
        else
            h.FieldByName(QStringLiteral("OMA_PKONTO_ID"))->setAsInteger(omaPKontoId);
        h.FieldByName(QStringLiteral("VM_DOK_NR"))->setAsString(dokNr);
        h.FieldByName(QStringLiteral("VM_DOK_NIMI"))->setAsString(dokNimi);
        // An invalid date does not clear the field: the head keeps the document date it had.
        if (dokKuup.isValid()) h.FieldByName(QStringLiteral("VM_DOK_KUUP"))->setAsDate(dokKuup);
    };
    // One write is enough when the order is already valid, so that Save has nothing to do, and the
    // payment goes to state 2, which SetKinnitatud asks for.
    const bool uksKord = kinnita && seisund == 2 && TdmLBaasData::GetState() == 0;
    {
        // Lets the head be edited outside states 5 and 3. The mark ends with the block, so the
        // confirmation or Save below runs without it.
        TSisemineMuutus inner(*this);
        maksa();
        try {
            // Paid and confirmed at once, the head is written once, by the
            // confirmation; the payment's checks come first all the same.
            if (uksKord)
                quPalgaOrdHeadBeforePost();
            else
                h.Post();
        } catch (const db::Abort &) {
            // The head's check told the user what is missing.
            h.Cancel();
            // The cancelled edit leaves the payment as it was stored before.
            return false;
        }
    }
    if (uksKord) {
        // The payment and its confirmation are one unit of work: the
        // confirmation commits both, and a refused one leaves the payment,
        // which is committed on its own.
        ViimaneTulemus = 0;
        // The head is still being edited at this point, and the checks of SetKinnitatud read the
        // payment from that unposted row.
        SetKinnitatud(true);
        // Any state but 15 after the call means the confirmation did not go through, and the
        // payment still has to be stored on its own.
        if (GetState() != 15) {
            TSisemineMuutus inner(*this);
            const db::Field *kinnitatud = h.FieldByName(QStringLiteral("KINNITATUD"));
            // If the refused attempt already put a confirmation into the edited row, posting it
            // would store that too. The edit is dropped, which loses the payment as well, and the
            // next line enters the payment again.
            if (h.Editing() && !kinnitatud->IsNull()) h.Cancel();
            if (!h.Editing()) maksa();
            h.Post();
            trTrans.CommitRetaining();
        }
        return true;
    }
    // The longer way: the payment has been posted, Save commits it or makes a new order valid, and
    // the confirmation follows as a separate write.
    Save();
    if (kinnita && seisund == 2) SetKinnitatud(true);
    return true;
}

// --- dataset handlers -------------------------------------------------------------------------

void TdmPalgaOrder::quPalgaOrdHeadNewRecord()
{
    // A new order starts in state 5, one of the two a user may edit, as version 1, unpaid and with
    // transfer as its way of payment. Its currency is the base currency of today, not of the
    // payment day.
    db::DataSet &h = quPalgaOrdHead;
    h.FieldByName(QStringLiteral("STATE"))->setAsInteger(5);
    h.FieldByName(QStringLiteral("VERSIOON"))->setAsInteger(1);
    h.FieldByName(QStringLiteral("MAKSE_SEISUND"))->setAsInteger(0);
    h.FieldByName(QStringLiteral("MAKSE_YLEK_SULAS"))->setAsInteger(0);
    h.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(palk.GetBaasValuuta(QDate::currentDate()));
}

// These are the two keys through which the head's select reaches other tables. If it comes to join
// by a further column of the head, that column belongs here too, or an internal change of it would
// leave the old joined text on show.
QVariantList TdmPalgaOrder::peaSeosed()
{
    QVariantList values;
    for (const char *name : { "I_K_ID", "P_PER_ID" }) {
        const db::Field *f = HeadField(name);
        values << (f ? f->Value() : QVariant());
    }
    return values;
}

// A user may edit the order in states 5 and 3. The message is shown here, and the Abort that
// follows merely stops the edit; the module's own changes pass in any state.
void TdmPalgaOrder::quPalgaOrdHeadBeforeEdit()
{
    if (SisemineMuutus) return;
    const int state = GetState();
    if (state == 5 || state == 3) return;
    ui::ShowMessage(_(QStringLiteral("Dokument ei ole muutmise seisus!")));
    throw db::Abort();
}

// Runs before a post of the head, and SetMakseSeisund also calls it directly when it leaves the
// post to the confirmation. Once the payment state is not 0, the way of payment must be known, and
// a transfer (0) needs the company's own bank account.
void TdmPalgaOrder::quPalgaOrdHeadBeforePost()
{
    db::DataSet &h = quPalgaOrdHead;
    db::Field *viis = h.FieldByName(QStringLiteral("MAKSE_YLEK_SULAS"));
    db::Field *konto = h.FieldByName(QStringLiteral("OMA_PKONTO_ID"));
    if (headInt("MAKSE_SEISUND") != 0) {
        if (viis->IsNull()) {
            ui::ShowMessage(_(QStringLiteral("Vajalik määrata ka makseviis!")));
            throw db::Abort();
        }
        if (viis->AsInteger() == 0 && konto->IsNull()) {
            ui::ShowMessage(_(QStringLiteral("Ülekandega maksmisel vajalik määrata oma pangakonto!")));
            throw db::Abort();
        }
    }
    // Only a transfer keeps an account. Cash (1) with account 7 still in the field is stored with
    // the account empty.
    if ((viis->IsNull() || viis->AsInteger() == 1) && !konto->IsNull()) konto->Clear();
}

void TdmPalgaOrder::quPalgaOrdHeadAfterPost()
{
    // For a new head this is where the module learns the key the server gave it.
    PalgaOrderiHeadId = headInt("PALGAORDERI_HEAD_ID");
    // A refresh re-reads the head just posted, not the empty one opened
    // before it.
    quPalgaOrdHead.ParamByName(QStringLiteral("PALGAORDERI_HEAD_ID")).setAsInteger(PalgaOrderiHeadId);
}

// The head goes first, so that the row has a stored order to belong to. The check for editing the
// head is then reused, which puts the rows under the same states, 5 and 3, as the head itself.
void TdmPalgaOrder::PostMasterBeforeDetailChange()
{
    if (SisemineMuutus) return;
    if (quPalgaOrdHead.Editing()) quPalgaOrdHead.Post();
    quPalgaOrdHeadBeforeEdit();
}

// From payment state 1 upward the rows are closed to changes, and the message names the state in
// words.
void TdmPalgaOrder::kontrolliRidadeMuutmist()
{
    const int seisund = headInt("MAKSE_SEISUND");
    if (seisund >= 1)
        throw EAppError(fillOrderText(_(QStringLiteral("Makse seisund '%s' ei luba ridu muuta!")),
            { TdmTooPalkFirma::MakseSeisundText(seisund) }));
}

void TdmPalgaOrder::DetailBeforeEdit()
{
    if (SisemineMuutus) return;
    PostMasterBeforeDetailChange();
    kontrolliRidadeMuutmist();
}

// A row with a card number above 0 cannot be deleted. This part has no exception for the module's
// own changes: DetailBeforeEdit returns early for them, but the test of the card still follows.
void TdmPalgaOrder::quPalgaOrdReadBeforeDelete()
{
    DetailBeforeEdit();
    const db::Field *card = quPalgaOrdRead.FieldByName(QStringLiteral("PALGA_AK_NR"));
    if (!card->IsNull() && card->AsInteger() > 0)
        throw EAppError(_(QStringLiteral("Palgaarvestuskaardiga seotud ridu ei saa kustutada!")));
}

// Rows from a pay card keep the card's pay kinds; a new pay kind asks for
// its base pay kind anew.
void TdmPalgaOrder::quPalgaOrdReadAfterOpen()
{
    db::DataSet &r = quPalgaOrdRead;
    // Refuses a change in the Edit state alone: a row being inserted from a card must still be
    // able to receive its pay kinds.
    const auto guard = [this](db::Field &) {
        const db::Field *card = quPalgaOrdRead.FieldByName(QStringLiteral("PALGA_AK_NR"));
        if (quPalgaOrdRead.State() == db::DataSetState::Edit && !card->IsNull() && card->AsInteger() > 0)
            throw EAppError(
                _(QStringLiteral("Palgaarvestuskaardiga seotud ridadel ei saa tasuliike muuta!")));
    };
    r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->OnValidate = guard;
    r.FieldByName(QStringLiteral("TOOTASU_LIIK_ALUS"))->OnValidate = guard;
    // A base pay kind is one of the pay kind's: without the pay kind there
    // is nothing to take it from.
    r.FieldByName(QStringLiteral("TOOTASU_LIIK_ALUS"))->OnSetText = [this](
                                                                        db::Field &f, const QString &text) {
        if (quPalgaOrdRead.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->AsString().trimmed().isEmpty())
            throw EAppError(_(QStringLiteral("Tasuliik määramata!")));
        OnSetInputTextCheck(f, text);
    };
    for (const char *name : { "TOOTASU_LIIGID_KOOD", "OBJKL_KOOD", "PROJEKT_ID", "LEPING_ID" })
        r.FieldByName(QLatin1String(name))->OnSetText
            = [this](db::Field &f, const QString &text) { OnSetInputTextCheck(f, text); };
    // A base pay kind belongs to one pay kind and would be wrong for another. Once it is empty,
    // quPalgaOrdReadBeforePost looks for it anew when the row is posted.
    r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->OnChange
        = [this](db::Field &) { quPalgaOrdRead.FieldByName(QStringLiteral("TOOTASU_LIIK_ALUS"))->Clear(); };
}

// Completes a pay row before it is stored: first the base pay kind, then the person's dimensions
// for a row without a card, or the two amounts for a row from one.
void TdmPalgaOrder::quPalgaOrdReadBeforePost()
{
    db::DataSet &r = quPalgaOrdRead;
    const auto field = [&r](const char *name) { return r.FieldByName(QLatin1String(name)); };
    const QString kind = field("TOOTASU_LIIGID_KOOD")->AsString().trimmed();
    if (!kind.isEmpty() && field("TOOTASU_LIIK_ALUS")->IsNull()) {
        // Pay kinds are the installation's, read once per module.
        auto known = m_alusTasuliik.constFind(kind);
        // The lookup's count is remembered together with the code, so a pay kind with none or
        // several base kinds is not asked for again either.
        if (known == m_alusTasuliik.constEnd()) {
            QString found;
            const int n = palk.GetAlusTasuliik(kind, &found);
            known = m_alusTasuliik.insert(kind, { n, found });
        }
        const int count = known->first;
        const QString alus = known->second;
        // A single base kind is filled in without asking. With several the user has to choose, and
        // with none the field stays empty.
        if (count == 1)
            field("TOOTASU_LIIK_ALUS")->setAsString(alus);
        else if (count > 1)
            throw EAppError(_(QStringLiteral("Vajalik määrata alustasuliik!")));
    }
    const bool fromCard = !field("PALGA_AK_NR")->IsNull() && field("PALGA_AK_NR")->AsInteger() > 0;
    if (!fromCard) {
        const std::pair<const char *, const char *> dims[] = { { "OBJKL_KOOD", "ISIKU_OBJKL_KOOD" },
            { "PROJEKT_ID", "ISIKU_PROJEKT_ID" }, { "LEPING_ID", "ISIKU_LEPING_ID" } };
        // Fills empty dimensions from the person's card, which the head carries in its ISIKU_
        // columns. A value already in the row is kept.
        for (const auto &[row, head] : dims) {
            const db::Field *h = HeadField(head);
            if (field(row)->IsNull() && h && !h->IsNull()) field(row)->setValue(h->Value());
        }
        // A row without a card has no second amount, so there is nothing to convert.
        return;
    }
    const QString orderCurrency = GetValKood();
    // A card row without a currency is taken to be in the order's currency.
    if (field("PALGA_AK_VAL_KOOD")->IsNull() || field("PALGA_AK_VAL_KOOD")->AsString().trimmed().isEmpty())
        field("PALGA_AK_VAL_KOOD")->setAsString(orderCurrency);
    const QString cardCurrency = field("PALGA_AK_VAL_KOOD")->AsString().trimmed();
    const QDate day = headDate("MAKSE_KUUP");
    double ratio = 0;
    try {
        ratio = palk.GetKursiSuhe(cardCurrency, orderCurrency, false, day);
    } catch (const EAppError &) {
        // A lookup that throws and one that answers 0 both end in the single message below.
        ratio = 0;
    }
    // Without a rate the card's amount cannot be told in the order's
    // currency either way; a row of 0 would pay nothing and look paid.
    if (ratio == 0)
        throw EAppError(fillOrderText(
            _(QStringLiteral("Valuuta '%s' kurssi valuuta '%s' suhtes kuupäeval %s ei leia: "
                             "palgaarvestuskaardi rida ei saa palgaorderi valuutasse arvestada")),
            { cardCurrency, orderCurrency, dayText(day) }));
    // The ratio turns the card's currency into the order's. With a ratio of 0.5 and 200 on the
    // card, an empty SUM_VAL becomes 100. A SUM_VAL already given is kept and the card's amount
    // follows from it: 150 gives 150 / 0.5 = 300. The ratio cannot be 0 here.
    if (field("SUM_VAL")->IsNull())
        field("SUM_VAL")->setAsFloat(ratio * field("SUM_PALGA_AK_VAL")->AsFloat());
    else
        field("SUM_PALGA_AK_VAL")->setAsFloat(field("SUM_VAL")->AsFloat() / ratio);
}

// --- what the base asks -----------------------------------------------------------------------

db::DataSet *TdmPalgaOrder::GetVarDataSet(const QString &name, QString *rest)
{
    // An empty name and the two names of the head lead to the head. Any other name must be one of
    // the tables below, or start with one when rest is given.
    if (name.isEmpty() || name == QLatin1String("HEADER_GROUP") || name == QLatin1String("PALGAORDERI_HEAD"))
        return &quPalgaOrdHead;
    // The order matters for prefixes: PALGAORDERI_MAKSUD_TSD has to stand before
    // PALGAORDERI_MAKSUD. Otherwise "PALGAORDERI_MAKSUD_TSD_ML_KOOD" would be found in the shorter
    // table with "TSD_ML_KOOD" as the rest.
    const std::pair<const char *, db::Query *> groups[] = {
        { "PALGAORDERI_READ", &quPalgaOrdRead },
        { "PALGAORDERI_KINNIPIDAMISED", &quPalgaOrdKinnip },
        { "PALGAORDERI_MAKSUD_TSD", &quPalgaOrdMaksudTsd },
        { "PALGAORDERI_MAKSUD", &quPalgaOrdMaksud },
        { "PALGAORDERI_TASUD_TSD", &quPalgaOrdTasudTsd },
    };
    for (const auto &[table, q] : groups) {
        const QString t = QLatin1String(table);
        if (name == t) return q;
        // "PALGAORDERI_READ_SUM_VAL" gives the pay rows and leaves "SUM_VAL" in rest. Without
        // rest, just a table's full name is accepted.
        if (rest && name.startsWith(t + QLatin1Char('_'))) {
            *rest = name.mid(t.size() + 1);
            return q;
        }
    }
    return nullptr;
}

QString TdmPalgaOrder::GetValKood()
{
    return headText("VAL_KOOD");
}

// The argument is ignored: the order has one date to offer, its payment day.
QDate TdmPalgaOrder::GetKuupaev(const QString &)
{
    return headDate("MAKSE_KUUP");
}

// An order without a number yet has no name, and the text is empty.
QString TdmPalgaOrder::GetDokNimetus()
{
    const int nr = headInt("PALGAORDERI_NR");
    return nr > 0 ? fillOrderText(_(QStringLiteral("Palgaorder nr %s")), { QString::number(nr) }) : QString();
}

QString TdmPalgaOrder::GetRiigiKood()
{
    return dm.GetCompanyRegCountry().trimmed();
}

// Replaces the computed rows of the order with the results held in the module: the old rows are
// deleted, the new ones inserted, and the head's sums written last. The pay rows themselves are
// not touched, and nothing is committed here.
void TdmPalgaOrder::kirjutaTulemused()
{
    const int head = PalgaOrderiHeadId;
    // A head this module made and computes the first time has no results to
    // take away, unless someone typed them into its rows.
    const bool uus = head == m_tulemustetaPea;
    // The mark serves one calculation: the next one of the same order finds rows to delete.
    m_tulemustetaPea = 0;
    const std::pair<const char *, db::Query *> results[] = { { "PALGAORDERI_MAKSUD", &quPalgaOrdMaksud },
        { "PALGAORDERI_MAKSUD_TSD", &quPalgaOrdMaksudTsd }, { "PALGAORDERI_TASUD_TSD", &quPalgaOrdTasudTsd },
        { "PALGAORDERI_KINNIPIDAMISED", &quPalgaOrdKinnip } };
    for (const auto &[table, rows] : results) {
        // Skipped just when the rows are open and seen to be empty; with a closed row set there is
        // no telling, so the delete runs.
        if (uus && rows->Active() && rows->IsEmpty()) continue;
        db::SqlStatement &s
            = stmt(QStringLiteral("delete from %1 where PALGAORDERI_HEAD_ID = :H").arg(QLatin1String(table)));
        s.ParamByName(QStringLiteral("H")).setAsInteger(head);
        s.ExecQuery();
        s.Close();
    }
    // Deductions are written apart from the other results, because the row set also shows columns
    // joined from other tables, which the returning clause built below could not name.
    db::SqlStatement &w1 = stmt(QStringLiteral(
        "insert into PALGAORDERI_KINNIPIDAMISED (PO_KINNIPIDAMISE_ID, PALGAORDERI_HEAD_ID, "
        "KINNIPIDAMISED_ID, SELGITUS, SUM_VAL) values (gen_id(PO_KINNIPIDAMISED_ID_GEN, 1), :H, "
        ":KP, :SELGITUS, :SUM_VAL)"));
    for (const TKinnipRida &k : m_kinnip) {
        w1.ParamByName(QStringLiteral("H")).setAsInteger(head);
        w1.ParamByName(QStringLiteral("KP")).setAsInteger(k.kinnipidamisedId);
        w1.ParamByName(QStringLiteral("SELGITUS")).setAsString(k.selgitus);
        w1.ParamByName(QStringLiteral("SUM_VAL")).setAsFloat(k.summa);
        w1.ExecQuery();
        w1.Close();
    }
    // A result row is written with what the server keeps of it given back,
    // and the rows shown are the rows written: the tables hold no others of
    // the head, and their keys come in the order they are written.
    const auto kirjuta
        = [this](const QString &insert, TPalgaOrderiRead &rows, auto &&values, const auto &items) {
              // With the row set closed there is no row to fill, so the results are written
              // plainly and left to a refresh.
              if (!rows.Active()) {
                  db::SqlStatement &w = stmt(insert);
                  for (const auto &item : items) {
                      values(w, item);
                      w.ExecQuery();
                      w.Close();
                  }
                  rows.Refresh();
                  return;
              }
              // The insert is asked to give back the columns of the row set itself. This works for
              // the three sets passed in because their selects join nothing, so each column left
              // after the calculated ones belongs to the table.
              QStringList columns;
              for (int i = 0; i < rows.FieldCount(); ++i)
                  if (!rows.Fields(i)->IsCalculated()) columns << rows.Fields(i)->FieldName();
              db::SqlStatement &w
                  = stmt(insert + QStringLiteral(" returning ") + columns.join(QStringLiteral(", ")));
              std::vector<db::Row> kept;
              for (const auto &item : items) {
                  values(w, item);
                  w.ExecQuery();
                  // Values are placed by field name, not by position in the answer. The slots of
                  // calculated fields stay null.
                  db::Row row(size_t(rows.FieldCount()));
                  for (int i = 0; i < w.FieldCount(); ++i)
                      if (const db::Field *f = rows.FindField(w.FieldName(i)); f && !f->IsCalculated())
                          row[size_t(f->Index())] = w.Value(i);
                  kept.push_back(std::move(row));
                  w.Close();
              }
              // Replaces the rows on show in one step. Without items the list is empty, and the
              // set is then shown empty as well.
              rows.Taida(std::move(kept));
          };
    kirjuta(
        QStringLiteral("insert into PALGAORDERI_TASUD_TSD (PALGAORDERI_TASUD_TSD_ID, PALGAORDERI_HEAD_ID, "
                       "TOOTASU_LIIGID_TSD_KOOD, SUM_VAL, TMV_MIN_ALUS_SUMMA, MAKSUVABA_TULU) values "
                       "(gen_id(GEN_PALGAORDERI_TASUD_TSD_ID, 1), :H, :TSD, :SUM_VAL, :TMV, :MVT)"),
        quPalgaOrdTasudTsd,
        [head](db::SqlStatement &w, const TTasuTsdRida &t) {
            w.ParamByName(QStringLiteral("H")).setAsInteger(head);
            w.ParamByName(QStringLiteral("TSD")).setAsString(t.tsd);
            w.ParamByName(QStringLiteral("SUM_VAL")).setAsFloat(t.summa);
            // Null tells that the amount does not apply to this TSD code, which a stored 0 would
            // not.
            w.ParamByName(QStringLiteral("TMV")).setValue(amountOrNull(t.onTmvAlus, t.tmvAlus));
            w.ParamByName(QStringLiteral("MVT")).setValue(amountOrNull(t.onMvt, t.mvt));
        },
        m_tasudTsd);
    kirjuta(
        QStringLiteral(
            "insert into PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, "
            "SUM_VAL, ALUS_SUM_VAL, SOODUST_SUM_VAL) values (gen_id(PALGAORDERI_MAKSUD_ID_GEN, 1), "
            ":H, :ML, :SUM_VAL, :ALUS, :SOODUST)"),
        quPalgaOrdMaksud,
        [head](db::SqlStatement &w, const TMaksuRida &m) {
            w.ParamByName(QStringLiteral("H")).setAsInteger(head);
            w.ParamByName(QStringLiteral("ML")).setAsString(m.ml);
            w.ParamByName(QStringLiteral("SUM_VAL")).setAsFloat(m.summa);
            w.ParamByName(QStringLiteral("ALUS")).setValue(amountOrNull(m.onAlus, m.alus));
            w.ParamByName(QStringLiteral("SOODUST")).setValue(amountOrNull(m.onSoodustus, m.soodustus));
        },
        m_maksud);
    kirjuta(
        QStringLiteral(
            "insert into PALGAORDERI_MAKSUD_TSD (PALGAORDERI_MAKSUD_TSD_ID, PALGAORDERI_HEAD_ID, "
            "TOOTASU_LIIGID_TSD_KOOD, ML_KOOD, SUM_VAL, ALUS_SUM_VAL, SOODUST_SUM_VAL) values "
            "(gen_id(GEN_PALGAORDERI_MAKSUD_TSD_ID, 1), :H, :TSD, :ML, :SUM_VAL, :ALUS, :SOODUST)"),
        quPalgaOrdMaksudTsd,
        [head](db::SqlStatement &w, const TMaksuRida &m) {
            w.ParamByName(QStringLiteral("H")).setAsInteger(head);
            w.ParamByName(QStringLiteral("TSD")).setAsString(m.tsd);
            w.ParamByName(QStringLiteral("ML")).setAsString(m.ml);
            w.ParamByName(QStringLiteral("SUM_VAL")).setAsFloat(m.summa);
            w.ParamByName(QStringLiteral("ALUS")).setValue(amountOrNull(m.onAlus, m.alus));
            w.ParamByName(QStringLiteral("SOODUST")).setValue(amountOrNull(m.onSoodustus, m.soodustus));
        },
        m_maksudTsd);
    // A deduction row shows its register's texts, which only the select
    // joins; without rows there is nothing to read.
    if (m_kinnip.isEmpty() && quPalgaOrdKinnip.Active())
        quPalgaOrdKinnip.Taida({});
    else
        quPalgaOrdKinnip.Refresh();

    const TArvutus &a = m_arv;
    db::DataSet &h = quPalgaOrdHead;
    // Under this mark the sums can be written in any state of the order, and since neither person
    // nor period changes, the head is not read back after the post.
    TSisemineMuutus inner(*this);
    h.Edit();
    h.FieldByName(QStringLiteral("TASUD_KOKKU"))->setAsFloat(a.bruto);
    h.FieldByName(QStringLiteral("MAKSUVABA_TULU"))->setAsFloat(RoundMoney(a.mvt));
    h.FieldByName(QStringLiteral("KINNIPEETUD_MAKSUD"))->setAsFloat(RoundMoney(a.kinnipeetud));
    // The two parts are added first and rounded once. With rounding to cents, 10.004 and 5.004
    // make 15.01 this way, but 15.00 if each were rounded by itself.
    h.FieldByName(QStringLiteral("KINNIPIDAMISED_KOKKU"))
        ->setAsFloat(RoundMoney(a.kinnipEnne + a.kinnipParast));
    h.FieldByName(QStringLiteral("VALJA_MAKSTA"))->setAsFloat(RoundMoney(a.valjaMaksta));
    h.Post();
}
