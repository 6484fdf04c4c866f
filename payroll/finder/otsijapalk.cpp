/*
 * Turns payroll field names into lookup kinds, runs the selection lists for those kinds and reads
 * a few registers directly. GetLookupKind() searches a fixed table and FindByKind() passes the
 * typed text through choose() to the list of the kind; what neither recognises goes on to the base
 * finder. The Select functions take the same way through choose() with the kind already settled.
 * The direct lookups all go through readRow(), which shares the one statement quKavalOtsija, so a
 * reader callback must not start another lookup while its row is being read.
 */
#include "payroll/finder/otsijapalk.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/transaction.h"

#include <QDate>

TdmOtsijaPalk *dmOtsijaPalk = nullptr;

namespace
{

// One field name (or several, "A/B", or a beginning, "A_*") of the payroll
// lookup. An empty key field is the looked-up field itself.
struct PalkKindRow {
    const char *names;
    // The same numbers as TdmOtsijaPalk::Kind where the payroll finder serves the list itself.
    // Kinds 4, 14 and 48 are not in IsPayrollKind(), so FindByKind() hands them to the base
    // finder.
    int kind;
    const char *keyField;
    // When empty, no field of the row is ever reported as the name field.
    const char *nameField;
    const char *extra1 = nullptr;
    const char *extra2 = nullptr;
    const char *contextField = nullptr;
    // Must stay the same text as VacationBaseRestriction(), which states the same restriction for
    // callers in code.
    const char *contextDefault = nullptr;
};

// Searched from the top and the first match wins, so a narrower name has to stand above a
// beginning that would also cover it.
const PalkKindRow kPalkKinds[] = {
    { "ML_KOOD/ML_NIMI", 51, "ML_KOOD", "ML_NIMI" },
    { "PALGA_PAKETID_ID/PALGA_PAKETID_NIMI", 47, "PALGA_PAKETID_ID", "PALGA_PAKETID_NIMI" },
    { "TOOTASU_LIIGID_KOOD/TOOTASU_LIIGID_NIMI", 25, "TOOTASU_LIIGID_KOOD", "TOOTASU_LIIGID_NIMI",
        "TOOTASU_LIIGID_PSEAD_KOOD", "SISALDUB_PUHKUSES" },
    { "EELM_PER_TASULIIK_*", 25, "", "", nullptr, nullptr, nullptr, "TTLPS.SISALDUB_PUHKUSES=1" },
    { "EP_TASUD_VAL_KOOD_*", 4, "", "" },
    { "TOOTASU_LIIK_ALUS", 25, "", "", nullptr, nullptr, "TOOTASU_LIIGID_KOOD" },
    { "PUHKUSE_TASULIIK/PUHKUSEKOMP_TASULIIK", 76, "", "" },
    { "HAIGUSHYV_TASULIIK", 79, "", "" },
    { "TOOTASU_LIIGID_PSEAD_KOOD/TTLPS_NIMI", 41, "TOOTASU_LIIGID_PSEAD_KOOD", "TTLPS_NIMI", nullptr,
        "SISALDUB_PUHKUSES" },
    { "TOOTASU_LIIGID_TSD_KOOD/TOOTASU_LIIGID_TSD_NIMI", 42, "TOOTASU_LIIGID_TSD_KOOD",
        "TOOTASU_LIIGID_TSD_NIMI" },
    { "TL_PEAT_LIIK_KOOD/TL_PEAT_LIIK_NIMI", 26, "TL_PEAT_LIIK_KOOD", "TL_PEAT_LIIK_NIMI" },
    { "PUHKUSE_LIIK_KOOD/PUHKUSE_LIIK_NIMI", 43, "PUHKUSE_LIIK_KOOD", "PUHKUSE_LIIK_NIMI" },
    { "TOOTE_YHIK_KOOD/TOOTE_YHIK_NIMI", 45, "TOOTE_YHIK_KOOD", "TOOTE_YHIK_NIMI" },
    { "TOO_YHIK_KOOD/TOO_YHIK_NIMI", 44, "TOO_YHIK_KOOD", "TOO_YHIK_NIMI" },
    { "P_PER_ID/P_PER_NIMI/P_PER_ALGUS/P_PER_LOPP", 49, "P_PER_ID", "P_PER_NIMI", "P_PER_LOPP",
        "P_PER_ALGUS" },
    { "KP_SAAJA_I_K_ID/KP_SAAJA_KOGUNIMI", 48, "KP_SAAJA_I_K_ID", "KP_SAAJA_KOGUNIMI", nullptr, nullptr,
        "KP_SAAJA_I_K_VERSIOON" },
    { "KP_SAAJA_PART_ID/KP_SAAJA_PART_NIMI", 14, "KP_SAAJA_PART_ID", "KP_SAAJA_PART_NIMI" },
    { "TG_KIRJELDUS_ID/TG_KIRJELDUS_NIMI", 52, "TG_KIRJELDUS_ID", "TG_KIRJELDUS_NIMI" },
    { "I_K_KLASS_ID/I_K_KLASS_NIMI", 57, "I_K_KLASS_ID", "I_K_KLASS_NIMI" },
};

// The comparison is case-sensitive. A beginning keeps its underscore: "EP_TASUD_VAL_KOOD_*"
// matches EP_TASUD_VAL_KOOD_1 but not EP_TASUD_VAL_KOOD.
bool matches(const char *names, const QString &fieldName)
{
    for (const QString &name : QString::fromLatin1(names).split(QLatin1Char('/'))) {
        if (name.endsWith(QLatin1Char('*'))) {
            if (fieldName.startsWith(name.chopped(1))) return true;
        } else if (name == fieldName) {
            return true;
        }
    }
    return false;
}

// Columns left out of a table row are null pointers; they become empty strings, so absence can be
// tested with isEmpty().
QString text(const char *value)
{
    return value ? QString::fromLatin1(value) : QString();
}

} // namespace

TdmOtsijaPalk::TdmOtsijaPalk(TdmTolvarMainData &mainData, QObject *owner)
    : TdmOtsija(mainData, owner)
{
    dmOtsijaPalk = this;
}

TdmOtsijaPalk::~TdmOtsijaPalk()
{
    // The pointer is cleared only while it still names this object; another finder made later has
    // taken it over and must keep it.
    if (dmOtsijaPalk == this) dmOtsijaPalk = nullptr;
}

// A new value of Kind has to be added here as well, or FindByKind() sends it to the base finder.
// VolaSeis is left out because FindByKind() answers it before asking.
bool TdmOtsijaPalk::IsPayrollKind(int kind)
{
    switch (kind) {
    case TLLopetamLiik:
    case TooTasuLiik:
    case TLPeatumLiik:
    case TooTasuLiikPSead:
    case TooTasuLiikTsd:
    case PuhkuseLiik:
    case TooYhik:
    case TooteYhik:
    case PalgaKonst:
    case PalgaPakett:
    case PalgaPeriood:
    case PalgaMaksuLiik:
    case TooGraafikuKirjeldus:
    case IsikuKaardiKlass:
    case PuhkuseTasuLiik:
    case HaigusHyvitTasuLiik:
        return true;
    default:
        return false;
    }
}

bool TdmOtsijaPalk::GetLookupKind(const QString &fieldName, finders::TLookupKind &lookup)
{
    for (const PalkKindRow &row : kPalkKinds) {
        if (!matches(row.names, fieldName)) continue;
        // The caller's structure may hold an earlier field's answer, so it is reset before the row
        // is copied in.
        lookup = finders::TLookupKind();
        lookup.kind = row.kind;
        lookup.keyField = text(row.keyField);
        lookup.nameField = text(row.nameField);
        lookup.extraField1 = text(row.extra1);
        lookup.extraField2 = text(row.extra2);
        lookup.contextKeyField = text(row.contextField);
        lookup.contextKeyDefault = text(row.contextDefault);
        // PUHKUSE_TASULIIK, for example, gives kind 76 with itself as the key field, and
        // PUHKUSEKOMP_TASULIIK gives the same kind with its own name.
        if (lookup.keyField.isEmpty()) lookup.keyField = fieldName;
        // TOOTASU_LIIGID_NIMI gives the key field TOOTASU_LIIGID_KOOD and true here. P_PER_ALGUS
        // finds its row too but gives false, being neither the key nor the name.
        lookup.isNameField = !lookup.nameField.isEmpty() && lookup.nameField == fieldName;
        return true;
    }
    return TdmOtsija::GetLookupKind(fieldName, lookup);
}

// Trimming makes a blank key the same as none, so callers need to test only for an empty string.
QString TdmOtsijaPalk::choose(int kind, finders::TChooserCall &call)
{
    return finders::RunChooser(kind, call).trimmed();
}

QString TdmOtsijaPalk::FindByKind(int kind, const QString &text, db::Transaction *transaction, int &intKey,
    QString &name, bool chooseNow, bool byKey, QString &extraOut1, QString &extraOut2, QString &extraOut3,
    QString *extraKey, const QString &secondKey)
{
    // The debt states are a finance list the payroll program does not have.
    if (kind == VolaSeis) {
        // Returns before the transaction or the other outputs are touched; only the name is
        // cleared.
        name.clear();
        return QString();
    }
    if (!IsPayrollKind(kind))
        return TdmOtsija::FindByKind(kind, text, transaction, intKey, name, chooseNow, byKey, extraOut1,
            extraOut2, extraOut3, extraKey, secondKey);

    name.clear();
    if (extraKey) {
        // With an extra key the integer key comes from its text: "12" gives 12, while an empty or
        // non-numeric text gives 0. Without one the caller's intKey goes to the list as it is.
        bool ok = false;
        const int number = extraKey->trimmed().toInt(&ok);
        intKey = ok ? number : 0;
    }
    // A description typed into its cell by its number, or by a part of the
    // name that only one description has, is taken as it is: the list
    // opens only when the text leaves a choice (or names none), so that
    // leaving the cell moves on to the next one.
    if (kind == TooGraafikuKirjeldus && !chooseNow && transaction) {
        // A hit returns at once, leaving the extra outputs as the caller passed them.
        QString key;
        if (findTgKirjeldus(text.trimmed(), *transaction, key, name)) return key;
        // A search that met several descriptions has already written one of their names here, and
        // it must not reach the caller as the answer.
        name.clear();
    }
    // Kept so that the extra key is rewritten below only when the list changed the number.
    const int before = intKey;
    finders::TChooserCall call;
    call.text = text.trimmed();
    call.transaction = transaction;
    // Work units are always searched by their code first.
    call.byCode = kind == TooYhik || byKey || (!call.text.isEmpty() && IsDigitsOnly(call.text));
    call.byKey = byKey;
    call.intKey = intKey;
    // For pay kinds the extra key carries the restriction of the list. A text such as
    // "TTLPS.SISALDUB_PUHKUSES=1" is no number, so intKey has become 0 above.
    if (kind == TooTasuLiik && extraKey) call.contextKey = *extraKey;
    call.secondKey = secondKey;
    const QString key = choose(kind, call);
    name = call.name;
    intKey = call.intKey;
    extraOut1 = call.extraOut1;
    extraOut2 = call.extraOut2;
    extraOut3 = call.extraOut3;
    // An unchanged number leaves the caller's text exactly as it was, blanks included.
    if (extraKey && intKey != before) *extraKey = QString::number(intKey);
    // A list that gives no name has its code shown instead; after a cancel both stay empty.
    if (name.isEmpty()) name = key;
    return key;
}

// Text of digits only is searched as a code even when byCode is false. The name is overwritten
// after a cancel too, unlike the description in SelectMaksuKonst().
QString TdmOtsijaPalk::SelectPalgaKonst(
    const QString &text, db::Transaction *transaction, bool byCode, QString *name)
{
    finders::TChooserCall call;
    call.text = text.trimmed();
    call.transaction = transaction;
    call.byCode = byCode || IsDigitsOnly(call.text);
    const QString key = choose(PalgaKonst, call);
    if (name) *name = call.name;
    return key;
}

// The code flag is ignored, since work units are searched by code here just as in FindByKind().
QString TdmOtsijaPalk::SelectTooYhik(const QString &text, db::Transaction *transaction, bool, QString *name)
{
    finders::TChooserCall call;
    call.text = text.trimmed();
    call.transaction = transaction;
    call.byCode = true;
    const QString key = choose(TooYhik, call);
    if (name) *name = call.name;
    return key;
}

QString TdmOtsijaPalk::SelectTLLopetamLiik(
    const QString &text, db::Transaction *transaction, bool byCode, QString *name)
{
    finders::TChooserCall call;
    call.text = text.trimmed();
    call.transaction = transaction;
    call.byCode = byCode || IsDigitsOnly(call.text);
    const QString key = choose(TLLopetamLiik, call);
    if (name) *name = call.name;
    return key;
}

QString TdmOtsijaPalk::SelectPalgaPeriood(
    const QString &text, db::Transaction *transaction, QString *name, QDate *start, QDate *end)
{
    finders::TChooserCall call;
    call.text = text.trimmed();
    call.transaction = transaction;
    const QString key = choose(PalgaPeriood, call);
    if (name) *name = call.name;
    if (!key.isEmpty()) {
        // The format is the fixed one the list writes, independent of the user's date settings.
        // After a cancel both dates keep the caller's values.
        if (start) *start = QDate::fromString(call.extraOut1, QStringLiteral("dd.MM.yyyy"));
        if (end) *end = QDate::fromString(call.extraOut2, QStringLiteral("dd.MM.yyyy"));
    }
    return key;
}

QString TdmOtsijaPalk::SelectMaksuKonst(
    const QString &text, db::Transaction *transaction, QString *description)
{
    // Calling an empty std::function would throw std::bad_function_call, so a list that was not
    // installed is reported by its title first.
    if (!MaksuKonstChooser) finders::RaiseChooserNotAvailable(QStringLiteral("Maksumäärad"));
    QString chosenDescription;
    const QString key = MaksuKonstChooser(text.trimmed(), transaction, chosenDescription).trimmed();
    if (description && !key.isEmpty()) *description = chosenDescription;
    return key;
}

bool TdmOtsijaPalk::readRow(const QString &sql, db::Transaction &transaction,
    const std::function<void(db::SqlStatement &)> &bind, const std::function<void(db::SqlStatement &)> &read)
{
    setScratchSql(sql);
    if (quKavalOtsija.transaction() != &transaction) quKavalOtsija.setTransaction(&transaction);
    // A transaction started here is left running: the lookup neither commits nor rolls back, and
    // ending it stays with the caller.
    if (!transaction.InTransaction()) transaction.StartTransaction();
    bool found = false;
    try {
        bind(quKavalOtsija);
        quKavalOtsija.ExecQuery();
        found = !quKavalOtsija.Eof();
        // The reader starts on the first row and may step further itself, as the name search in
        // findTgKirjeldus() does.
        if (found) read(quKavalOtsija);
    } catch (...) {
        // The shared statement is closed on failure too, or the next lookup would find it still
        // open.
        quKavalOtsija.Close();
        throw;
    }
    quKavalOtsija.Close();
    return found;
}

namespace
{

auto bindId(int id)
{
    // The id is captured by value because the lambda is used after bindId() has returned.
    return [id](db::SqlStatement &s) { s.ParamByName(QStringLiteral("ID")).setAsInteger(id); };
}

} // namespace

bool TdmOtsijaPalk::findTgKirjeldus(
    const QString &text, db::Transaction &transaction, QString &key, QString &name)
{
    // Every name contains the empty string, so an empty text would match the whole register.
    if (text.isEmpty()) return false;
    bool number = false;
    const int id = text.toInt(&number);
    // A whole number is tried only as an id: "12" never falls through to names that contain 12.
    if (number)
        return readRow(QStringLiteral("select TG_KIRJELDUS_ID, TG_KIRJELDUS_NIMI from TOOGRAAFIKU_KIRJELDUS "
                                      "where TG_KIRJELDUS_ID = :ID"),
            transaction, bindId(id), [&](db::SqlStatement &s) {
                key = QString::number(s.AsInteger(0));
                name = s.AsString(1).trimmed();
            });
    int found = 0;
    // Two rows are enough to tell a single match from several, so no more are fetched.
    readRow(
        QStringLiteral("select first 2 TG_KIRJELDUS_ID, TG_KIRJELDUS_NIMI from TOOGRAAFIKU_KIRJELDUS "
                       "where TG_KIRJELDUS_NIMI containing :NIMI"),
        transaction,
        [&text](db::SqlStatement &s) { s.ParamByName(QStringLiteral("NIMI")).setAsString(text); },
        [&](db::SqlStatement &s) {
            for (; !s.Eof() && found < 2; s.Next(), ++found) {
                key = QString::number(s.AsInteger(0));
                name = s.AsString(1).trimmed();
            }
        });
    // With two matches the key and name hold the second row, so they mean something only when this
    // is true.
    return found == 1;
}

int TdmOtsijaPalk::FindPalgaAkByNr(int number, db::Transaction &transaction, int *version)
{
    int head = 0;
    // Versions share the card number. With versions 1, 2 and 3 the descending order puts 3 first,
    // and its head id is returned.
    readRow(
        QStringLiteral("select first 1 PALGA_AK_HEAD_ID, VERSIOON from PALGA_AK_HEAD where PALGA_AK_NR = :ID "
                       "order by VERSIOON desc"),
        transaction, bindId(number), [&](db::SqlStatement &s) {
            head = s.AsInteger(0);
            if (version) *version = s.AsInteger(1);
        });
    return head;
}

int TdmOtsijaPalk::FindPalgaOrderByNr(int number, db::Transaction &transaction, int *version)
{
    int head = 0;
    readRow(QStringLiteral("select first 1 PALGAORDERI_HEAD_ID, VERSIOON from PALGAORDERI_HEAD "
                           "where PALGAORDERI_NR = :ID order by VERSIOON desc"),
        transaction, bindId(number), [&](db::SqlStatement &s) {
            head = s.AsInteger(0);
            if (version) *version = s.AsInteger(1);
        });
    return head;
}

int TdmOtsijaPalk::GetIsikuDimensioonid(
    int personId, db::Transaction &transaction, QString &objectClass, int &project, int &contract)
{
    const bool found
        = readRow(QStringLiteral("select first 1 OBJKL_KOOD, PROJEKT_ID, LEPING_ID from ISIKU_KAARDID "
                                 "where I_K_ID = :ID order by VERSIOON desc"),
            transaction, bindId(personId), [&](db::SqlStatement &s) {
                objectClass = s.AsString(0).trimmed();
                project = s.AsInteger(1);
                contract = s.AsInteger(2);
            });
    return found ? 1 : 0;
}

// The code is bound as given, so trailing blanks count towards the length limit of 10.
void TdmOtsijaPalk::GetPuhkuseLiigiAndmed(
    const QString &code, db::Transaction &transaction, bool *paid, bool *regular, QString *suspensionKind)
{
    // No code of the register is longer than its column; the server would
    // refuse such a text instead of finding nothing.
    if (code.size() > 10) return;
    readRow(
        QStringLiteral("select ON_TASUSTATUD, ON_KORRALINE, TL_PEAT_LIIK_KOOD from PUHKUSE_LIIGID "
                       "where PUHKUSE_LIIK_KOOD = :KOOD"),
        transaction,
        [&code](db::SqlStatement &s) { s.ParamByName(QStringLiteral("KOOD")).setAsString(code); },
        [&](db::SqlStatement &s) {
            if (paid) *paid = s.AsInteger(0) > 0;
            if (regular) *regular = s.AsInteger(1) > 0;
            if (suspensionKind) *suspensionKind = s.AsString(2).trimmed();
        });
}

// The version comes from the person's own row in ISIKUTE_POHI, so no ordering over the card
// versions is needed.
int TdmOtsijaPalk::GetIsikuKaardiVersioon(int personId, db::Transaction &transaction)
{
    int version = 0;
    readRow(QStringLiteral("select I_K_VERSIOON from ISIKUTE_POHI where I_K_ID = :ID"), transaction,
        bindId(personId), [&](db::SqlStatement &s) { version = s.AsInteger(0); });
    return version;
}
