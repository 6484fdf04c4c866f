/*
 * Finds register values for the warehouse program: FindByKind takes a lookup number and the typed
 * text and gives back a key, a name and, for some kinds, extra values. The register lists go
 * through lookupByKind and chooseFromList to a registered chooser when there is one, else to
 * simpleList, which builds its SQL from the TListKind constants. The text matchers first look for
 * a single fitting row and open a list when none or several fit. Short reads share one scratch
 * statement through readRows, so they must not be nested. An empty key means that nothing was
 * chosen.
 */
#include "warehouse/finder/otsijaladu.h"

#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/articlegroups.h"
#include "common/masterdata/articleprops.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/choosers.h"
#include "common/registers/registerlinks.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <optional>

// Set by the constructor and cleared by the destructor of the module it points to; null in
// between, so users must test it.
TdmOtsijaLadu *dmOtsijaLadu = nullptr;

using finders::TChooserCall;

// How a kind's list is prepared with the typed text.
enum class TSearchRule {
    DigitsOrName, // digits: the key to stand on; other texts: a name
    CodeOrName, // digits: a code; other texts: a name
    CodeThenName, // the text as a code; a name when no code starts with it
    CurrentKey, // the current number is the key; else the text is a name
    WholeText, // the text is the key
};

// One register list: where its rows come from and how it is searched. Every
// name here is a program constant; the typed text only ever goes in as a
// parameter.
struct TdmOtsijaLadu::TListKind {
    // The number ties the list together: FindByKind dispatches on it, lookupByKind finds the entry
    // by it, and a chooser registered under it replaces the simple list.
    int kind;
    const char *caption;
    const char *table;
    const char *keyColumn;
    const char *nameColumn;
    TSearchRule rule;
    bool alwaysReadOnly = false;
    // Goes into the SQL of simpleList and is not handed to a registered chooser, which has to
    // narrow its rows itself.
    const char *condition = nullptr; // a fixed part of the where clause
};

namespace
{

using TListKind = TdmOtsijaLadu::TListKind;

const TListKind kOmaLaod { 8, "Oma laod", "OMA_LADU", "OMA_LADU_ID", "NIMI", TSearchRule::DigitsOrName };
const TListKind kArtGrupid { 10, "Artiklite grupid", "ART_GRUPP", "ART_G_ID", "NIMI",
    TSearchRule::DigitsOrName };
const TListKind kArtAlamGrupid { 11, "Artiklite alamgrupid", "ART_ALAMGRUPP", "ART_SUB_ID", "NIMI",
    TSearchRule::DigitsOrName };
const TListKind kOmaKassad { 13, "Oma kassad", "OMA_KASSAD", "KASSA_ID", "KASSA_NIMI",
    TSearchRule::CodeOrName };
// Agents live in the partner table under type 2, while FindPartnerByText searches type 1, so the
// two lookups never return each other's rows.
const TListKind kAgendid { 15, "Agendid", "PARTNER", "PART_ID", "NIMI", TSearchRule::DigitsOrName, false,
    "TYYP_KOOD = 2" };
// The one list here that is read-only for every user, whatever the company's own setting says.
const TListKind kHinnakirjad { 16, "Hinnakirjad", "HK_PAIS", "HK_ID", "NIMI", TSearchRule::CurrentKey, true };
const TListKind kCN8 { 19, "KN koodid (CN 8)", "CN8_KOOD", "CN8", "NIMI", TSearchRule::CodeThenName };
const TListKind kTarneTingimused { 20, "Tarnetingimused", "TARNE_T", "TARNE_T_ID", "NIMI",
    TSearchRule::WholeText };
const TListKind kResMkLiigid { 70, "Meenutuskirja liigid", "RES_MK_LIIGID", "RES_MK_LIIGID_ID",
    "RES_MK_LIIGID_NIMI", TSearchRule::CodeThenName };
const TListKind kMakseTingimused { 78, "Maksetingimused", "MAKSE_T", "MAKSE_T_ID", "NIMI",
    TSearchRule::CurrentKey };
const TListKind kTranspordiViisid { 92, "Transpordiviisid", "W_TRANSPORT_METHODS", "W_TRANSPORT_METHODS_ID",
    "NAME", TSearchRule::WholeText };
const TListKind kArtGrupid2 { 94, "Artikli lisagrupid 2", "ART_GRUPP_2", "ART_G_ID_2", "NIMI",
    TSearchRule::CodeOrName };
const TListKind kArtGrupid3 { 95, "Artikli lisagrupid 3", "ART_GRUPP_3", "ART_G_ID_3", "NIMI",
    TSearchRule::CodeOrName };
const TListKind kArtVarTyybid { 99, "Artikli lisaomaduste tüübid", "ART_VAR_TYYBID", "ART_VAR_TYYP_ID",
    "ART_VAR_TYYP_NIMI", TSearchRule::CodeOrName };

// A typed text as a parameter of its own length, so that a text longer than
// the column matches nothing instead of failing the statement.
QString typedParam(const QString &name, const QString &text)
{
    // The length is at least 1 because VARCHAR(0) is not allowed, and at most 8191 because
    // Firebird's limit of 32765 bytes holds that many characters of four bytes. "Tallinn" gives
    // CAST(:TEKST AS VARCHAR(7) CHARACTER SET UTF8).
    const qsizetype length = std::clamp<qsizetype>(text.size(), 1, 8191);
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2) CHARACTER SET UTF8)").arg(name).arg(length);
}

// Digits that a whole-number column can hold; none for other texts.
std::optional<qint64> typedNumber(const QString &text)
{
    if (text.isEmpty() || !IsDigitsOnly(text)) return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    // Too many digits, such as twenty nines, overflow 64 bits and give no number. The matchers
    // then leave out the search by id and compare the text alone.
    if (!ok) return std::nullopt;
    return number;
}

QString column(const char *name)
{
    return QLatin1String(name);
}

// The condition of the article base mode: 2 base articles only, 1 none.
QString baseModeCondition(int baseMode)
{
    // The text begins with " and", so it can only follow a condition that is already there. Modes
    // other than 1 and 2 do not restrict the articles.
    if (baseMode == 2) return QStringLiteral(" and BAASARTIKKEL>0");
    if (baseMode == 1) return QStringLiteral(" and COALESCE(BAASARTIKKEL, 0)=0");
    return QString();
}

// Closes the query when the scope ends. A destructor that lets an exception out ends the program,
// so errors from Close are dropped. It holds a reference and must be declared after a local query,
// so that it is destroyed before it.
struct ClosingQuery {
    db::DataSet &dataSet;
    ~ClosingQuery()
    {
        try {
            dataSet.Close();
        } catch (...) {
        }
    }
};

} // namespace

// The queries are tied to the main data's database and its base transaction, and both data modules
// are kept by address, so they must outlive this object.
TdmOtsijaLadu::TdmOtsijaLadu(TdmTolvarMainData &mainData, TdmLaduMainData &masterData, QObject *owner)
    : TdmOtsija(mainData, owner)
    , Ladu(&masterData)
    , quKassaNimi(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quOtsiLDokID(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quLDokAjalugu(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quLDokReaPaiseInfo(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quLDokReaNumPaiseInfo(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quArtLaoJaagid(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quArtLaoJaagidTell(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quArtHinnad(&mainData.dbFirma, &mainData.trBaasAndmed)
    , quViideOlemasLadu(&mainData.dbFirma, &mainData.trBaasAndmed)
{
    setObjectName(QStringLiteral("dmOtsijaLadu"));
    buildViews();
    // Published last, when the views are built, so that nobody reaches a half-made module through
    // the global. A second instance takes the place of the first.
    dmOtsijaLadu = this;
}

TdmOtsijaLadu::~TdmOtsijaLadu()
{
    // Only the instance that is still the published one clears the global; otherwise destroying an
    // older module would hide a newer one.
    if (dmOtsijaLadu == this) dmOtsijaLadu = nullptr;
}

// --- the scratch statement ------------------------------------------------------------

void TdmOtsijaLadu::readRows(const QString &sql, db::Transaction *transaction,
    const std::function<void(db::SqlStatement &)> &bind, const std::function<bool(db::SqlStatement &)> &row)
{
    // Runs one statement and hands its rows to the row callback until that returns false or the
    // rows end. Without a transaction the base data's own is used. The statement quKavalOtsija is
    // shared by all such reads, so neither callback may start another readRows: it would close the
    // rows being read.
    db::Transaction &tr = transaction ? *transaction : Main->trBaasAndmed;
    tr.ensureStarted();
    // A read before this one may have used another transaction, so the statement is closed before
    // it is moved to the new one.
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&tr);
    // Closes the statement on each way out, also when binding, running or a row callback raises.
    struct Closing {
        db::SqlStatement &sql;
        ~Closing() { sql.Close(); }
    } closing { quKavalOtsija };
    setScratchSql(sql);
    if (bind) bind(quKavalOtsija);
    quKavalOtsija.ExecQuery();
    while (!quKavalOtsija.Eof()) {
        if (!row(quKavalOtsija)) break;
        quKavalOtsija.Next();
    }
}

// Reads the first column of the first row. No row and a NULL both give 0, so the caller cannot
// tell them apart.
int TdmOtsijaLadu::firstInteger(
    const QString &sql, db::Transaction &transaction, const std::function<void(db::SqlStatement &)> &bind)
{
    int value = 0;
    readRows(sql, &transaction, bind, [&](db::SqlStatement &s) {
        value = s.IsNull(0) ? 0 : s.AsInteger(0);
        return false;
    });
    return value;
}

// --- dispatch -------------------------------------------------------------------------

QString TdmOtsijaLadu::FindByKind(int kind, const QString &text, db::Transaction *transaction, int &intKey,
    QString &name, bool choose, bool byKey, QString &extraOut1, QString &extraOut2, QString &extraOut3,
    QString *extraKey, const QString &secondKey)
{
    // The name is emptied first, so a lookup that chooses nothing leaves no old name behind.
    name.clear();
    // intKey is both input and output, and its meaning depends on the kind: the base mode for
    // articles, the group for sub-groups, the current number for kinds 16 and 78. When extraKey is
    // given, its text replaces the number passed in, and a text that is no number becomes 0.
    if (extraKey) {
        bool ok = false;
        const int number = extraKey->trimmed().toInt(&ok);
        intKey = ok ? number : 0;
    }
    // Kept for the comparison at the end, which tells whether the lookup changed the number.
    const int current = intKey;
    const QString typed = text.trimmed();
    QString key;
    switch (kind) {
    case 8:
        key = FindOmaLadu(typed, transaction, &name);
        break;
    case 9:
    case -9:
        // With choose the list opens at once; without it the text is matched first and the list is
        // the fallback. Kinds 13 and 14 follow the same rule. Kind -9 is the article lookup with
        // its separate list, and the unit comes back in the first extra.
        key = choose ? ChooseArticle(
                  typed, transaction, nullptr, QString(), kind == -9, current, byKey, &extraOut1, &name)
                     : FindArticleByText(typed, transaction, kind == -9, current, &extraOut1, &name);
        break;
    case 10:
        key = FindArtGrupp(typed, transaction, &name);
        break;
    case 11: {
        QString group;
        // With no group given, the search covers all groups and the group of the chosen sub-group
        // is returned: choosing one of group 7 turns intKey from 0 into 7. With a group given,
        // just its sub-groups are offered and the number stays.
        if (current <= 0) {
            key = FindArtAlamGruppOfGrupp(typed, transaction, &group, &name);
            bool ok = false;
            const int chosen = group.toInt(&ok);
            if (!key.isEmpty() && ok) intKey = chosen;
        } else {
            key = FindArtAlamGrupp(typed, transaction, &group, &name, current);
        }
        break;
    }
    case 13:
        key = choose ? FindOmaKassa(typed, transaction, &name) : FindKassaByText(typed, transaction, &name);
        break;
    case 14: {
        int personType = 0;
        if (choose) {
            const auto &chooser = finders::NamedChoosers().ChoosePartner;
            if (!chooser) finders::RaiseChooserNotAvailable(QStringLiteral("Partnerite nimekiri"));
            key = chooser(typed, transaction).trimmed();
            if (!key.isEmpty()) {
                // The chooser gives the key only; the rest is the partner's row.
                readRows(
                    QStringLiteral("SELECT NIMI, ISIKU_TYYP FROM PARTNER WHERE PART_ID = :PART_ID"),
                    transaction,
                    [&](db::SqlStatement &s) {
                        s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(key.toInt());
                    },
                    [&](db::SqlStatement &s) {
                        name = s.IsNull(0) ? QString() : s.AsString(0);
                        personType = s.IsNull(1) ? 0 : s.AsInteger(1);
                        return false;
                    });
            }
        } else {
            key = FindPartnerByText(typed, transaction, &personType, &name);
        }
        // The person type goes out as text. A chosen partner whose type is NULL gives "0", no
        // choice gives an empty text.
        extraOut3 = key.isEmpty() ? QString() : QString::number(personType);
        break;
    }
    case 15:
        key = FindAgent(typed, transaction, &name);
        break;
    case 16:
        key = FindHinnakiri(typed, transaction, &name, current);
        break;
    case 19:
        key = FindCN8(typed, transaction, &name);
        break;
    case 20:
        key = FindTarneTingimus(typed, transaction, &name);
        break;
    case 70:
        key = FindResMkLiik(typed, transaction, &name);
        break;
    case 78:
        key = FindMakseTingimus(typed, transaction, &name, current);
        break;
    case 80:
        // The lookup offers document types of class 2. FindDokTyyp gives no name, so the code
        // itself becomes the name below.
        key = FindDokTyyp(typed, transaction, 2, false);
        break;
    case 92:
        key = FindVeebiPoeTranspordiViis(typed, transaction, &name);
        break;
    case 94:
        key = FindArtGrupp2(typed, transaction, &name);
        break;
    case 95:
        key = FindArtGrupp3(typed, transaction, &name);
        break;
    case 99:
        // The field lookup writes the extras as the type, its decimals and
        // its unit.
        key = FindArtVarTyyp(typed, transaction, secondKey, &extraOut3, &extraOut2, &extraOut1, &name);
        break;
    case 100: {
        // The type is taken as text and not from current, because an empty text means any type,
        // whereas current would show it as 0. The type of the chosen value comes back in the same
        // string and is passed on through intKey.
        QString type = extraKey ? extraKey->trimmed() : QString();
        key = FindArtVarVar(typed, transaction, secondKey, &name, &type);
        bool ok = false;
        const int chosen = type.toInt(&ok);
        if (!key.isEmpty() && ok) intKey = chosen;
        break;
    }
    // The person registers and the state-accounting classifiers belong to
    // the finance program.
    case 21:
    case 22:
    case 23:
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
    case 81:
        // These kinds answer as if nothing had been chosen, and they do not reach the base class.
        return QString();
    default:
        // Kinds not handled here go to the base finder, whose answer is returned as it is: the
        // steps after the switch do not run for it.
        return TdmOtsija::FindByKind(kind, text, transaction, intKey, name, choose, byKey, extraOut1,
            extraOut2, extraOut3, extraKey, secondKey);
    }
    // The caller's text is rewritten only when the number changed, so " 7 " that was read as 7 and
    // stayed 7 keeps its spelling.
    if (extraKey && intKey != current) *extraKey = QString::number(intKey);
    key = key.trimmed();
    // A choice without a name shows its key as the name, so the caller never gets a key with an
    // empty name from the kinds handled above.
    if (!key.isEmpty() && name.isEmpty()) name = key;
    return key;
}

// --- the register lists ---------------------------------------------------------------

QString TdmOtsijaLadu::chooseFromList(const TListKind &kindList, TChooserCall &call)
{
    // The flag can only be switched on here: a caller that asked for a read-only list keeps it,
    // whatever the list and the company allow.
    call.readOnly = kindList.alwaysReadOnly || call.readOnly || registers::CompanyReadOnly() != 0;
    const QString text = call.text;
    // Turns the typed text into the flags that a registered chooser and simpleList both read. With
    // DigitsOrName "12" sets byKey and "Harju" sets nothing, so it is searched as a name. With
    // CodeThenName both would set byCode.
    switch (kindList.rule) {
    case TSearchRule::DigitsOrName:
        call.byKey = !text.isEmpty() && IsDigitsOnly(text);
        break;
    case TSearchRule::CodeOrName:
        call.byCode = !text.isEmpty() && IsDigitsOnly(text);
        break;
    case TSearchRule::CodeThenName:
        call.byCode = !text.isEmpty();
        break;
    case TSearchRule::CurrentKey:
        call.byKey = call.intKey != 0;
        break;
    case TSearchRule::WholeText:
        call.byKey = !text.isEmpty();
        break;
    }
    // A registered chooser is preferred and works directly on call, so its name, number and extras
    // reach the caller. The simple list fills in just the name.
    if (finders::HasChooser(kindList.kind)) return finders::RunChooser(kindList.kind, call).trimmed();
    return simpleList(kindList, call);
}

// The register's rows in the shared simple choice list: standing on the
// key the text names, or showing the rows whose name holds the text when
// there are any.
QString TdmOtsijaLadu::simpleList(const TListKind &kindList, TChooserCall &call)
{
    const auto &show = registers::Require(registers::Links().LihtValikuList, kindList.caption);
    db::Transaction *transaction = call.transaction ? call.transaction : &Main->trBaasAndmed;
    const QString key = column(kindList.keyColumn);
    const QString nameColumn = column(kindList.nameColumn);

    QStringList conditions;
    if (kindList.condition) conditions << QLatin1String(kindList.condition);
    // Sub-groups are narrowed to a group only when its number is positive; 0 and -1 show all
    // groups. The same test guards both places where the parameter is bound, and the three must
    // stay alike, because a parameter without its condition does not exist in the statement.
    if (kindList.kind == 11 && call.intKey > 0) conditions << QStringLiteral("ART_G_ID = :ART_G_ID");
    const auto bindFixed = [&](db::SqlStatement &s) {
        if (kindList.kind == 11 && call.intKey > 0)
            s.ParamByName(QStringLiteral("ART_G_ID")).setAsInteger(call.intKey);
    };

    // The key the list stands on.
    QString standOn;
    // Under the CurrentKey rule the list stands on the number passed in, not on the typed text;
    // the text becomes a name search only when that number is 0.
    if (kindList.rule == TSearchRule::CurrentKey)
        standOn = call.intKey != 0 ? QString::number(call.intKey) : QString();
    else if (call.byKey || call.byCode)
        standOn = call.text;

    // A text that names no key is looked for in the names.
    QString nameText;
    // Under the WholeText rule the text is the key and nothing else, so it is not looked for in
    // the names.
    if (!call.text.isEmpty() && kindList.rule != TSearchRule::WholeText) {
        bool keyFound = false;
        // Checks whether a row has exactly this key, within the same fixed conditions the list
        // will have.
        if (!standOn.isEmpty()) {
            QStringList where = conditions;
            where << QStringLiteral("%1 = %2").arg(key, typedParam(QStringLiteral("TEKST"), standOn));
            readRows(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                    .arg(key, column(kindList.table), where.join(QStringLiteral(" AND "))),
                transaction,
                [&](db::SqlStatement &s) {
                    bindFixed(s);
                    s.ParamByName(QStringLiteral("TEKST")).setAsString(standOn);
                },
                [&](db::SqlStatement &) {
                    keyFound = true;
                    return false;
                });
        }
        // For CodeOrName and CodeThenName a text that is no existing key becomes a name search:
        // "12" without a row 12 looks for names that hold "12". DigitsOrName does not do this with
        // digits: the whole list opens, even when there is no row to stand on.
        if (!keyFound && !(kindList.rule == TSearchRule::DigitsOrName && call.byKey)
            && kindList.rule != TSearchRule::CurrentKey) {
            standOn.clear();
            nameText = call.text;
        } else if (kindList.rule == TSearchRule::CurrentKey && standOn.isEmpty()) {
            nameText = call.text;
        }
    }
    if (!nameText.isEmpty()) {
        QStringList where = conditions;
        where << QStringLiteral("UPPER(%1) CONTAINING UPPER(%2)")
                     .arg(nameColumn, typedParam(QStringLiteral("NIMI"), nameText));
        // The name filter is tried on one row first. When no name fits, it is dropped and the
        // whole list is shown, so a mistyped text does not open an empty list.
        bool any = false;
        readRows(
            QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %3")
                .arg(key, column(kindList.table), where.join(QStringLiteral(" AND "))),
            transaction,
            [&](db::SqlStatement &s) {
                bindFixed(s);
                s.ParamByName(QStringLiteral("NIMI")).setAsString(nameText);
            },
            [&](db::SqlStatement &) {
                any = true;
                return false;
            });
        // The text is added to the conditions only when something fits, and nameText is emptied
        // otherwise. It must agree with the conditions, because it decides below whether the
        // parameter is bound.
        if (any)
            conditions << QStringLiteral("UPPER(%1) CONTAINING UPPER(%2)")
                              .arg(nameColumn, typedParam(QStringLiteral("NIMI"), nameText));
        else
            nameText.clear();
    }

    // The list has a query of its own, since the scratch statement is closed after each read and
    // may be used again while the list is open.
    db::Query list(&Main->dbFirma, transaction);
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(key, nameColumn, column(kindList.table));
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY %1").arg(nameColumn);
    list.setSQL(sql);
    if (kindList.kind == 11 && call.intKey > 0)
        list.ParamByName(QStringLiteral("ART_G_ID")).setAsInteger(call.intKey);
    if (!nameText.isEmpty()) list.ParamByName(QStringLiteral("NIMI")).setAsString(nameText);
    ClosingQuery closing { list };
    QString code, name;
    // A false answer means the list was left without a choice and gives an empty key. A null in
    // place of standOn tells the list that there is no row to stand on.
    if (!show(_(QString::fromUtf8(kindList.caption)), list, key, nameColumn, QString(), QString(), nullptr,
            standOn.isEmpty() ? nullptr : &standOn, code, name))
        return QString();
    call.name = name.trimmed();
    return code.trimmed();
}

QString TdmOtsijaLadu::lookupByKind(int kind, const QString &text, db::Transaction *transaction, int current,
    QString *name, TChooserCall *out)
{
    // A new register list must be added to this table as well as to the constants. The kind passed
    // in has to be one of these, because the match found below is used without a test.
    static const TListKind *const specs[] = { &kOmaLaod, &kArtGrupid, &kArtAlamGrupid, &kOmaKassad, &kAgendid,
        &kHinnakirjad, &kCN8, &kTarneTingimused, &kResMkLiigid, &kMakseTingimused, &kTranspordiViisid,
        &kArtGrupid2, &kArtGrupid3, &kArtVarTyybid };
    const TListKind *kindList = nullptr;
    for (const TListKind *candidate : specs)
        if (candidate->kind == kind) kindList = candidate;
    TChooserCall local;
    // A caller that passes its own call can set flags such as readOnly beforehand and read the
    // extras afterwards. The text, the transaction and the number are overwritten here.
    TChooserCall &call = out ? *out : local;
    call.text = text.trimmed();
    call.transaction = transaction;
    call.intKey = current;
    const QString key = chooseFromList(*kindList, call);
    // The name is emptied when nothing was chosen, so it always belongs to the returned key.
    if (name) *name = key.isEmpty() ? QString() : call.name;
    return key;
}

QString TdmOtsijaLadu::FindOmaLadu(const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(8, text, transaction, 0, name);
}

QString TdmOtsijaLadu::FindArtGrupp(const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(10, text, transaction, 0, name);
}

QString TdmOtsijaLadu::FindArtGrupp2(const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(94, text, transaction, 0, name);
}

QString TdmOtsijaLadu::FindArtGrupp3(const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(95, text, transaction, 0, name);
}

QString TdmOtsijaLadu::FindAgent(const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(15, text, transaction, 0, name);
}

QString TdmOtsijaLadu::FindOmaKassa(const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(13, text, transaction, 0, name);
}

QString TdmOtsijaLadu::FindCN8(const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(19, text, transaction, 0, name);
}

QString TdmOtsijaLadu::FindTarneTingimus(const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(20, text, transaction, 0, name);
}

QString TdmOtsijaLadu::FindResMkLiik(const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(70, text, transaction, 0, name);
}

QString TdmOtsijaLadu::FindVeebiPoeTranspordiViis(
    const QString &text, db::Transaction *transaction, QString *name)
{
    return lookupByKind(92, text, transaction, 0, name);
}

// Unlike the lists above, this one and the payment terms pass the current number on, because their
// rule stands on it and uses the text only when it is 0.
QString TdmOtsijaLadu::FindHinnakiri(
    const QString &text, db::Transaction *transaction, QString *name, int current)
{
    return lookupByKind(16, text, transaction, current, name);
}

QString TdmOtsijaLadu::FindMakseTingimus(
    const QString &text, db::Transaction *transaction, QString *name, int current)
{
    return lookupByKind(78, text, transaction, current, name);
}

QString TdmOtsijaLadu::FindArtAlamGrupp(
    const QString &text, db::Transaction *transaction, QString *groupId, QString *name, int group)
{
    // The group has three meanings: a positive number narrows the list to that group, 0 takes the
    // group on which the article group list stands, and a negative one searches all groups in a
    // read-only list.
    int filter = group;
    if (group == 0) {
        db::Query &groups = Ladu->ArticleGroups->quArtGrupp;
        // With group 0 the group list must be open and stand on a row with a positive id;
        // otherwise the user is told to set the article group.
        if (!groups.Active()) throw EAppError(_(QStringLiteral("Määra artikli grupp")));
        db::Field *id = groups.FindField(QStringLiteral("ART_G_ID"));
        filter = id && !id->IsNull() ? id->AsInteger() : 0;
        if (filter <= 0) throw EAppError(_(QStringLiteral("Määra artikli grupp")));
        // The sub-group window follows the group list's current row itself
        // and names that group above its rows; the simple list needs the id.
        if (finders::HasChooser(11)) filter = 0;
    }
    TChooserCall call;
    // Set before the lookup, which keeps the flag and may only add to it.
    call.readOnly = group < 0;
    const QString key = lookupByKind(11, text, transaction, filter, name, &call);
    if (key.isEmpty() || !groupId) return key;
    // A registered window reports the chosen row's group in intKey. The simple list does not, so
    // the group is then read from the chosen sub-group's row.
    if (finders::HasChooser(11)) {
        *groupId = QString::number(call.intKey);
        return key;
    }
    readRows(
        QStringLiteral("SELECT ART_G_ID FROM ART_ALAMGRUPP WHERE ART_SUB_ID = :ART_SUB_ID"), transaction,
        [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("ART_SUB_ID")).setAsInteger(key.toInt()); },
        [&](db::SqlStatement &s) {
            *groupId = s.IsNull(0) ? QString() : QString::number(s.AsInteger(0));
            return false;
        });
    return key;
}

QString TdmOtsijaLadu::FindArtAlamGruppOfGrupp(
    const QString &text, db::Transaction *transaction, QString *groupId, QString *name)
{
    // The -1 asks for the sub-groups of all groups; the chosen one's group comes back in groupId.
    return FindArtAlamGrupp(text, transaction, groupId, name, -1);
}

QString TdmOtsijaLadu::FindArtVarTyyp(const QString &text, db::Transaction *transaction,
    const QString &articleCode, QString *unit, QString *decimals, QString *type, QString *name)
{
    TChooserCall call;
    // The article is of use only to a registered list, which can narrow the types by it.
    // simpleList does not read it and shows all types.
    call.contextKey = articleCode.trimmed();
    const QString key = lookupByKind(99, text, transaction, 0, name, &call);
    // Nothing chosen leaves the unit, decimals and type of the caller as they were.
    if (key.isEmpty()) return key;
    QString u = call.extraOut1, d = call.extraOut2, t = call.extraOut3;
    // A registered list has already given the three extras. After the simple list they are read
    // from the chosen type's row, where a NULL becomes an empty text.
    if (!finders::HasChooser(99)) {
        readRows(
            QStringLiteral("SELECT ART_VAR_TYPE, ART_VAR_DECIMALS, ART_VAR_TYYP_YHIK FROM ART_VAR_TYYBID "
                           "WHERE ART_VAR_TYYP_ID = :ID"),
            transaction,
            [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("ID")).setAsInteger(key.toInt()); },
            [&](db::SqlStatement &s) {
                t = s.IsNull(0) ? QString() : QString::number(s.AsInteger(0));
                d = s.IsNull(1) ? QString() : QString::number(s.AsInteger(1));
                u = s.IsNull(2) ? QString() : s.AsString(2).trimmed();
                return false;
            });
    }
    if (unit) *unit = u;
    if (decimals) *decimals = d;
    if (type) *type = t;
    return key;
}

QString TdmOtsijaLadu::FindArtVarVar(const QString &text, db::Transaction *transaction,
    const QString &articleCode, QString *name, QString *type)
{
    const QString article = articleCode.trimmed();
    const QString typeText = type ? type->trimmed() : QString();
    // For an article the type must be known first; without it no list opens and the answer is
    // empty. Without an article an empty type is allowed and means values of all types.
    if (!article.isEmpty() && typeText.isEmpty()) return QString();
    bool typeOk = false;
    const int typeId = typeText.toInt(&typeOk);

    // This query belongs to the article properties module and is shared. It is closed before its
    // transaction is changed, and again when the method ends, so it is not left open on this
    // method's transaction.
    db::Query &values = Ladu->ArticleProps->quValiArtVarVar;
    ClosingQuery closing { values };
    values.Close();
    values.setTransaction(transaction ? transaction : &Main->trBaasAndmed);
    QString sql = QStringLiteral("select ART_VAR_VAR.ART_VAR_TYYP_ID, ART_VAR_VAR_ID, ART_VAR_VAR_VALUE_0, "
                                 "ART_VAR_VAR_VALUE_0_2, ART_VAR_VAR_VALUE_0_3 from ART_VAR_VAR");
    // The article table is joined only to compare its group, sub-group and base article with the
    // limits of the value. A NULL limit fits every article: a value with group 5 and no other
    // limit is offered for each article of group 5.
    if (!article.isEmpty()) sql += QStringLiteral(", ARTIKKEL");
    QStringList conditions;
    if (!typeText.isEmpty()) conditions << QStringLiteral("ART_VAR_VAR.ART_VAR_TYYP_ID = :ART_VAR_TYYP_ID");
    if (!article.isEmpty())
        conditions << QStringLiteral(
            "ARTIKKEL.ART_ID = :ART_ID\n"
            "AND (ART_VAR_VAR.ART_G_ID IS NULL OR ART_VAR_VAR.ART_G_ID = ARTIKKEL.ART_G_ID)\n"
            "AND (ART_VAR_VAR.ART_SUB_ID IS NULL OR ART_VAR_VAR.ART_SUB_ID = ARTIKKEL.ART_SUB_ID)\n"
            "AND (ART_VAR_VAR.BAAS_ART_ID IS NULL OR ART_VAR_VAR.BAAS_ART_ID = ARTIKKEL.BAAS_ART_ID)");
    if (!conditions.isEmpty()) sql += QStringLiteral("\nwhere ") + conditions.join(QStringLiteral("\nAND "));
    if (values.sqlText() != sql) values.setSQL(sql);
    // A type that is no number names no value.
    if (!typeText.isEmpty())
        values.ParamByName(QStringLiteral("ART_VAR_TYYP_ID")).setAsInteger(typeOk ? typeId : -1);
    if (!article.isEmpty()) values.ParamByName(QStringLiteral("ART_ID")).setAsString(article);

    const auto &show = registers::Require(registers::Links().LihtValikuList, "Lisaomaduse väärtus");
    const QString initial = text.trimmed();
    QString code, chosenName;
    if (!show(_(QStringLiteral("Lisaomaduse väärtus")), values, QStringLiteral("ART_VAR_VAR_ID"),
            QStringLiteral("ART_VAR_VAR_VALUE_0"), QString(), QString(), nullptr,
            initial.isEmpty() ? nullptr : &initial, code, chosenName))
        return QString();
    if (name) *name = chosenName;
    // This relies on the list leaving the query open on the chosen row; the closing guard runs
    // only on return. It matters when no type was given, since the values shown may then be of
    // different types.
    if (type && values.Active()) {
        db::Field *chosenType = values.FindField(QStringLiteral("ART_VAR_TYYP_ID"));
        if (chosenType && !chosenType->IsNull()) *type = QString::number(chosenType->AsInteger());
    }
    return code.trimmed();
}

// --- text matches ---------------------------------------------------------------------

QString TdmOtsijaLadu::FindKassaByText(const QString &text, db::Transaction *transaction, QString *name)
{
    // Looks for a cash desk whose id or whole name is the text and returns it without a list when
    // exactly one fits. An empty text goes straight to the list.
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        const std::optional<qint64> number = typedNumber(typed);
        QStringList parts;
        if (number)
            parts << QStringLiteral("SELECT KASSA_ID, KASSA_NIMI FROM OMA_KASSAD\nWHERE KASSA_ID = :NR");
        parts << QStringLiteral("SELECT KASSA_ID, KASSA_NIMI FROM OMA_KASSAD\nWHERE KASSA_NIMI= %1")
                     .arg(typedParam(QStringLiteral("TEKST"), typed));
        std::optional<int> found;
        QString foundName;
        bool ambiguous = false;
        readRows(
            parts.join(QStringLiteral("\nUNION\n")), transaction,
            [&](db::SqlStatement &s) {
                // The id parameter is in the statement only when the text is a number, so it may
                // be bound only then; the text parameter is always there.
                if (number) s.ParamByName(QStringLiteral("NR")).setAsLargeInt(*number);
                s.ParamByName(QStringLiteral("TEKST")).setAsString(typed);
            },
            [&](db::SqlStatement &s) {
                const int id = s.AsInteger(0);
                if (!found) {
                    found = id;
                    foundName = s.IsNull(1) ? QString() : s.AsString(1);
                    return true;
                }
                // A second row with the same id is no conflict, one with another id is. If "3" is
                // the id of one desk and the name of another, the text is ambiguous, reading stops
                // and the list opens.
                if (*found == id) return true;
                ambiguous = true;
                return false;
            });
        if (found && !ambiguous) {
            if (name) *name = foundName;
            return QString::number(*found);
        }
    }
    return FindOmaKassa(typed, transaction, name);
}

QString TdmOtsijaLadu::FindPartnerByText(
    const QString &text, db::Transaction *transaction, int *personType, QString *name)
{
    // Matches the text as an id (digits only), as a code and as a whole name among partners of
    // type 1. One partner is returned directly, while none or several open the partner list with
    // the text.
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        const std::optional<qint64> number = typedNumber(typed);
        // Only the columns the caller asked for are selected, so the positions read below depend
        // on which pointers were given.
        QString columns = QStringLiteral("PART_ID");
        if (name) columns += QStringLiteral(", NIMI");
        if (personType) columns += QStringLiteral(", ISIKU_TYYP");
        const QString param = typedParam(QStringLiteral("TEKST"), typed);
        QStringList parts;
        if (number)
            parts
                << QStringLiteral("SELECT %1 FROM PARTNER WHERE PART_ID = :NR AND TYYP_KOOD=1").arg(columns);
        parts << QStringLiteral("SELECT %1 FROM PARTNER WHERE KOOD = %2 AND TYYP_KOOD=1").arg(columns, param)
              << QStringLiteral("SELECT %1 FROM PARTNER WHERE NIMI = %2 AND TYYP_KOOD=1").arg(columns, param);
        std::optional<int> found;
        QString foundName;
        int foundType = 0;
        bool ambiguous = false;
        readRows(
            parts.join(QStringLiteral("\nUNION\n")), transaction,
            [&](db::SqlStatement &s) {
                if (number) s.ParamByName(QStringLiteral("NR")).setAsLargeInt(*number);
                s.ParamByName(QStringLiteral("TEKST")).setAsString(typed);
            },
            [&](db::SqlStatement &s) {
                const int id = s.AsInteger(0);
                if (!found) {
                    found = id;
                    int next = 1;
                    // The test moves next on and the read takes the column just tested. With a
                    // name the name is column 1 and the person type column 2; without one the
                    // person type is column 1.
                    if (name) foundName = s.IsNull(next++) ? QString() : s.AsString(next - 1);
                    if (personType) foundType = s.IsNull(next) ? 0 : s.AsInteger(next);
                    return true;
                }
                // The same partner found twice, say by code and by name, still counts as one
                // match.
                if (*found == id) return true;
                ambiguous = true;
                return false;
            });
        if (found && !ambiguous) {
            if (name) *name = foundName;
            if (personType) *personType = foundType;
            return QString::number(*found);
        }
    }
    const auto &chooser = finders::NamedChoosers().ChoosePartner;
    if (!chooser) finders::RaiseChooserNotAvailable(QStringLiteral("Partnerite nimekiri"));
    const QString key = chooser(typed, transaction).trimmed();
    if (key.isEmpty()) return key;
    // The chooser gives just the key, so the name and the person type are read here. If the row is
    // not found, the caller's values stay as they were.
    readRows(
        QStringLiteral("SELECT NIMI, ISIKU_TYYP FROM PARTNER WHERE PART_ID = :PART_ID"), transaction,
        [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(key.toInt()); },
        [&](db::SqlStatement &s) {
            if (name) *name = s.IsNull(0) ? QString() : s.AsString(0);
            if (personType) *personType = s.IsNull(1) ? 0 : s.AsInteger(1);
            return false;
        });
    return key;
}

QString TdmOtsijaLadu::FindArticleByText(const QString &text, db::Transaction *transaction, bool separateList,
    int baseMode, QString *unit, QString *name)
{
    // Looks for one article that the text names exactly and opens the article list when none or
    // several fit. The base mode narrows both the match and the list.
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        QString select = QStringLiteral("SELECT ART_ID");
        if (name) select += QStringLiteral(", NIMI");
        if (unit) select += QStringLiteral(", YHIK");
        select += QStringLiteral(" FROM ARTIKKEL");
        const QString base = baseModeCondition(baseMode);
        QStringList parts;
        // Digits are compared as typed with the barcode, the name and the code. Other texts are
        // compared in capitals with the name and the code only, and the collation, when there is
        // one, is applied to the column inside UPPER.
        const bool digits = IsDigitsOnly(typed);
        if (digits) {
            const QString param = typedParam(QStringLiteral("TEKST"), typed);
            for (const char *col : { "JOON_KOOD", "NIMI", "ART_ID" })
                parts << QStringLiteral("%1 WHERE %2 = %3%4").arg(select, column(col), param, base);
        } else {
            const QString collate = GetCollateClause(&quKavalOtsija);
            const QString param = typedParam(QStringLiteral("TEKST"), typed.toUpper());
            for (const char *col : { "NIMI", "ART_ID" }) {
                const QString compared
                    = collate.isEmpty() ? column(col) : column(col) + QLatin1Char(' ') + collate;
                parts << QStringLiteral("%1 WHERE UPPER(%2) = %3%4").arg(select, compared, param, base);
            }
        }
        QString code, foundName, foundUnit;
        bool any = false, ambiguous = false;
        readRows(
            parts.join(QStringLiteral("\nUNION\n")), transaction,
            [&](db::SqlStatement &s) {
                // Must be the same text from which the parameter's length was taken: capitals can
                // be longer than what was typed, as "ß" becomes "SS".
                s.ParamByName(QStringLiteral("TEKST")).setAsString(digits ? typed : typed.toUpper());
            },
            [&](db::SqlStatement &s) {
                const QString rowCode = s.AsString(0).trimmed();
                if (!any) {
                    any = true;
                    code = rowCode;
                    int next = 1;
                    if (name) foundName = s.IsNull(next++) ? QString() : s.AsString(next - 1);
                    if (unit) foundUnit = s.IsNull(next) ? QString() : s.AsString(next);
                    return true;
                }
                // The same article found through two columns is one match; another code makes the
                // text ambiguous and ends the reading.
                if (rowCode == code) return true;
                ambiguous = true;
                return false;
            });
        if (any && !ambiguous) {
            if (name) *name = foundName;
            if (unit) *unit = foundUnit;
            return code;
        }
    }
    // Here the list is asked to take the text as a code only, so it does not try the barcode
    // again.
    return ChooseArticle(typed, transaction, nullptr, QString(), separateList, baseMode, true, unit, name);
}

QString TdmOtsijaLadu::ChooseArticle(const QString &text, db::Transaction *transaction,
    QStringList *selection, const QString &caption, bool separateList, int baseMode, bool codeOnly,
    QString *unit, QString *name, bool recipesOnly)
{
    const QString typed = text.trimmed();
    TChooserCall call;
    call.text = typed;
    call.transaction = transaction;
    // The shared call has no fields for articles, so some are borrowed: intKey carries the base
    // mode and not a key, and byCode says that the text is a code only.
    call.intKey = baseMode;
    call.byCode = codeOnly;
    call.readOnly = separateList || registers::CompanyReadOnly() != 0;
    call.secondKey = caption;
    call.replacing = recipesOnly;
    call.selection = selection;
    // Remembered to tell whether the list added the chosen rows itself. If the size has not
    // changed, the one choice is appended below as code and unit, for example "A100=tk".
    const qsizetype selectedBefore = selection ? selection->size() : 0;
    QString key;
    QString chosenUnit;
    if (finders::HasChooser(9)) {
        // The article list: secondKey the caption, replacing shows recipes
        // only; it gives the unit in extraOut1.
        key = finders::RunChooser(9, call).trimmed();
        chosenUnit = call.extraOut1;
    } else {
        const auto &show = registers::Require(registers::Links().LihtValikuList, "Artiklite nimekiri");
        // The 1=1 gives the base mode's text, which begins with " and", something to follow, and
        // keeps the WHERE valid when there is no other condition.
        QStringList conditions { QStringLiteral("1=1") + baseModeCondition(baseMode) };
        if (recipesOnly)
            conditions << QStringLiteral(
                "EXISTS (SELECT 1 FROM ART_RETSEPT R WHERE R.ART_ID = ARTIKKEL.ART_ID)");
        // The barcode (unless the text is a code only) or code the text is
        // gives the row to stand on; any other text narrows the names.
        QString standOn;
        // A text of digits is tried as a barcode and then as a code; with codeOnly any text is
        // tried, as a code alone. The first hit wins, and it counts only if the row also meets the
        // list's conditions.
        if (!typed.isEmpty() && (codeOnly || IsDigitsOnly(typed))) {
            QStringList columns;
            if (!codeOnly) columns << QStringLiteral("JOON_KOOD");
            columns << QStringLiteral("ART_ID");
            for (const QString &col : columns) {
                readRows(
                    QStringLiteral("SELECT FIRST 1 ART_ID FROM ARTIKKEL WHERE %1 = %2 AND %3")
                        .arg(col, typedParam(QStringLiteral("TEKST"), typed),
                            conditions.join(QStringLiteral(" AND "))),
                    transaction,
                    [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("TEKST")).setAsString(typed); },
                    [&](db::SqlStatement &s) {
                        standOn = s.AsString(0).trimmed();
                        return false;
                    });
                if (!standOn.isEmpty()) break;
            }
        }
        db::Query list(&Main->dbFirma, transaction ? transaction : &Main->trBaasAndmed);
        // Digits that matched no barcode or code are looked for in the names too. The filter is
        // not tried out first as in simpleList, so the list may open empty.
        const bool byName = !typed.isEmpty() && standOn.isEmpty();
        QString sql = QStringLiteral("SELECT ART_ID, NIMI, YHIK FROM ARTIKKEL WHERE %1")
                          .arg(conditions.join(QStringLiteral(" AND ")));
        if (byName)
            sql += QStringLiteral(" AND UPPER(NIMI) CONTAINING UPPER(%1)")
                       .arg(typedParam(QStringLiteral("NIMI"), typed));
        sql += QStringLiteral(" ORDER BY ART_ID");
        list.setSQL(sql);
        if (byName) list.ParamByName(QStringLiteral("NIMI")).setAsString(typed);
        ClosingQuery closing { list };
        const QString shownCaption = !caption.isEmpty() ? caption
            : separateList                              ? _(QStringLiteral("Artikli valik"))
                                                        : _(QStringLiteral("Artiklid"));
        QString code, chosenName;
        if (!show(shownCaption, list, QStringLiteral("ART_ID"), QStringLiteral("NIMI"), QString(), QString(),
                nullptr, standOn.isEmpty() ? nullptr : &standOn, code, chosenName))
            return QString();
        key = code.trimmed();
        call.name = chosenName;
        // The list itself returns a code and a name. The unit is taken from the row on which the
        // query stands afterwards, so this must happen before the guard closes the query.
        if (db::Field *u = list.Active() ? list.FindField(QStringLiteral("YHIK")) : nullptr)
            chosenUnit = u->IsNull() ? QString() : u->AsString();
    }
    if (key.isEmpty()) return key;
    if (name) *name = call.name;
    if (unit) *unit = chosenUnit;
    // A list that took several rows has added them itself.
    if (selection && selection->size() == selectedBefore)
        selection->append(key + QLatin1Char('=') + chosenUnit);
    return key;
}

QString TdmOtsijaLadu::FindDokTyyp(
    const QString &text, db::Transaction *transaction, int documentClass, bool showTransactionKinds)
{
    (void)text;
    // The typed text plays no part in the choice. A registered list gets the class in intKey and
    // the wish for transaction kinds in byCode; the simple list below heeds the class alone, where
    // 0 means all classes.
    if (finders::HasChooser(80)) {
        TChooserCall call;
        call.transaction = transaction;
        call.intKey = documentClass;
        call.byCode = showTransactionKinds;
        call.readOnly = registers::CompanyReadOnly() != 0;
        return finders::RunChooser(80, call).trimmed();
    }
    const auto &show = registers::Require(registers::Links().LihtValikuList, "Dokumenditüübid");
    db::Query &types = quLeiaDokTyyp;
    // The query is a member and is used again, so it is closed before its transaction is changed
    // and once more on return.
    ClosingQuery closing { types };
    types.Close();
    types.setTransaction(transaction ? transaction : &Main->trBaasAndmed);
    QString sql
        = QStringLiteral("select DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS from DOK_TYYP");
    if (documentClass != 0) sql += QStringLiteral(" where DOK_KLASS = :DOK_KLASS");
    sql += QStringLiteral(" order by DOK_TYYP_KOOD");
    if (types.sqlText() != sql) types.setSQL(sql);
    if (documentClass != 0) types.ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(documentClass);
    QString code, name;
    if (!show(_(QStringLiteral("Dokumenditüübid")), types, QStringLiteral("DOK_TYYP_KOOD"),
            QStringLiteral("DOK_TYYP_NIMI"), QString(), QString(), nullptr, nullptr, code, name))
        return QString();
    return code.trimmed();
}

// --- small readers --------------------------------------------------------------------

void TdmOtsijaLadu::PartnerNameAndCode(db::Field &partnerId, db::Field &nameField, db::Field &codeField)
{
    TPartnerData data;
    // The partner is read in the transaction of the query that holds the id, so that it sees the
    // same data as the row. A data set that is no query, or has no transaction, falls back on the
    // base data's.
    const auto *query = dynamic_cast<const db::Query *>(partnerId.dataSet());
    db::Transaction *transaction = query && query->transaction() ? query->transaction() : &Main->trBaasAndmed;
    if (!partnerId.IsNull() && GetPartnerData(partnerId.AsInteger(), *transaction, data)) {
        nameField.setAsString(data.fullName);
        codeField.setAsString(data.code);
        return;
    }
    // An empty id and an unknown partner clear both fields, so the name of an earlier partner does
    // not stay beside the new id.
    nameField.Clear();
    codeField.Clear();
}

bool TdmOtsijaLadu::IsikKoguNimi(int personId, db::Transaction &transaction, QString &fullName)
{
    // Tells a missing person from one without a name: no row gives false and leaves fullName
    // alone, while a NULL name gives true and an empty text.
    bool found = false;
    readRows(
        QStringLiteral("SELECT KOGUNIMI FROM ISIKUD_VIEW WHERE ISIK_ID = :ISIK_ID"), &transaction,
        [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("ISIK_ID")).setAsInteger(personId); },
        [&](db::SqlStatement &s) {
            found = true;
            fullName = s.IsNull(0) ? QString() : s.AsString(0);
            return false;
        });
    return found;
}

QString TdmOtsijaLadu::PartnerInvoiceEMail(int partnerId, db::Transaction &transaction, bool *byEmail)
{
    // Set before the first return, so the caller gets a definite answer for an id of 0 or less and
    // for a partner that is not found.
    if (byEmail) *byEmail = false;
    if (partnerId <= 0) return QString();
    // The address for invoices is preferred and the general one is taken when it is NULL. An
    // ARVE_EPOST that holds an empty text is not NULL and is returned as it is.
    QString sql = QStringLiteral("select COALESCE(ARVE_EPOST, E_POST)");
    if (byEmail) sql += QStringLiteral(", ARVE_EPOSTIGA");
    sql += QStringLiteral(" from PARTNER where PART_ID=:PART_ID");
    QString address;
    readRows(
        sql, &transaction,
        [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId); },
        [&](db::SqlStatement &s) {
            address = s.IsNull(0) ? QString() : s.AsString(0);
            // The second column is selected only when byEmail is given, so the pointer has to be
            // tested before that column is read. NULL and 0 both mean no.
            if (byEmail) *byEmail = !s.IsNull(1) && s.AsInteger(1) > 0;
            return false;
        });
    return address;
}
