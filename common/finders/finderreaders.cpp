/*
 * Looks up single records (partners, countries, cards, banks, agents, warehouses, articles and
 * their VAT rates) and hands back the columns a caller asked for through out pointers, where a
 * null pointer means not asked. Simple lookups put their text into the shared statement
 * quKavalOtsija, so they follow one order: close, set the transaction, set the text, execute,
 * read, close. Article and VAT lookups instead keep prepared statements in two maps and pass
 * through readyReader before binding. Columns are mostly read by position, so the order in which a
 * select is built and the order in which it is read must change together. A lookup without a row
 * answers false, 0 or an empty code.
 */
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/transaction.h"

#include <iterator>
#include <memory>

namespace
{

// Closes the statement however the reader leaves.
struct CloseOnExit {
    // Held by reference, so the guard has to be declared after the statement is chosen and must
    // not outlive it.
    db::SqlStatement &sql;
    ~CloseOnExit() { sql.Close(); }
};

// A date in a reader's statement; no date is NULL, which the procedures
// read as today and the validity bounds match only when they are open.
QString readerDate(const QDate &date)
{
    return date.isValid() ? db::DateLiteral(date) : QStringLiteral("NULL");
}

// A value a reader was asked for: its select item and where it goes.
enum class ValueKind { Text, Date, Integer, Number, Flag, FlagIsOne };
// The position in the vector is the column's index in the result. out is untyped, so kind has to
// agree with what it points at: QString for Text, QDate for Date, int for Integer, double for
// Number, bool for the two flags. A mismatch compiles and writes over foreign memory.
struct AskedColumn {
    QString item;
    ValueKind kind;
    void *out;
};

// A null out adds no column, so the select and the later reading skip it alike and the indexes
// stay in step.
void askColumn(std::vector<AskedColumn> &columns, const QString &item, ValueKind kind, void *out)
{
    if (out) columns.push_back({ item, kind, out });
}

// Joins the items in vector order, which is the order readAskedColumns counts on.
QString selectList(const std::vector<AskedColumn> &columns)
{
    QStringList list;
    for (const AskedColumn &c : columns)
        list << c.item;
    return list.join(QStringLiteral(", "));
}

// Texts trimmed, NULL numbers 0 and NULL dates none.
void readAskedColumns(const db::SqlStatement &sql, const std::vector<AskedColumn> &columns)
{
    // Column i belongs to entry i, counted from 0; whatever a select adds after these columns
    // starts at columns.size().
    for (int i = 0; i < int(columns.size()); ++i) {
        const AskedColumn &c = columns[size_t(i)];
        switch (c.kind) {
        case ValueKind::Text:
            *static_cast<QString *>(c.out) = sql.AsString(i).trimmed();
            break;
        case ValueKind::Date:
            *static_cast<QDate *>(c.out) = sql.AsDate(i);
            break;
        case ValueKind::Integer:
            *static_cast<int *>(c.out) = sql.AsInteger(i);
            break;
        case ValueKind::Number:
            *static_cast<double *>(c.out) = sql.AsFloat(i);
            break;
        // The two flags differ for values other than 0 and 1: a stored 2 is true as Flag and false
        // as FlagIsOne.
        case ValueKind::Flag:
            *static_cast<bool *>(c.out) = sql.AsInteger(i) > 0;
            break;
        case ValueKind::FlagIsOne:
            *static_cast<bool *>(c.out) = sql.AsInteger(i) == 1;
            break;
        }
    }
}

// A value the article's reader may be asked for, in the select's order. A
// group's name comes with the join to its table; a bare column is the
// article's own, named so beside the procedures joined to it.
struct ArticleAsk {
    // For a plain value this is the select item itself. With groupTable set it is the alias given
    // to that table's NIMI, and groupKey names the column that both the group table and ARTIKKEL
    // carry.
    const char *item;
    ValueKind kind;
    void *out;
    const char *groupTable = nullptr;
    const char *groupKey = nullptr;
};

// Builds the article's select in three stretches: asked article columns, then the VAT columns,
// then the two price columns. GetArtikkelData and readJoinedAnswers find values by that order. The
// text holds parameters and no values, so one statement can serve many articles.
QString articleSelect(const ArticleAsk *asks, size_t count, const TdmOtsija::TArtikkelWanted::TVatRate *vat,
    const TdmOtsija::TArtikkelWanted::TSalesPrice *price)
{
    QStringList items;
    QString joins;
    for (size_t i = 0; i < count; ++i) {
        const ArticleAsk &a = asks[i];
        // The same test as in GetArtikkelData, which lists its output columns from the same array;
        // both must skip the same entries.
        if (!a.out) continue;
        if (!a.groupTable) {
            const QLatin1String item(a.item);
            // LISAKULU_KONTO becomes ARTIKKEL.LISAKULU_KONTO, while ARTIKKEL.NIMI (a dot) and the
            // subselects (a parenthesis) go in as written.
            const bool bare = !item.contains(QLatin1Char('.')) && !item.contains(QLatin1Char('('));
            items << (bare ? QStringLiteral("ARTIKKEL.") + item : QString(item));
            continue;
        }
        // For ART_G_NIMI this gives "ART_GRUPP.NIMI AS ART_G_NIMI" and a join on
        // ART_GRUPP.ART_G_ID=ARTIKKEL.ART_G_ID. The left join keeps an article that has no group.
        items << QStringLiteral("%1.NIMI AS %2").arg(QLatin1String(a.groupTable), QLatin1String(a.item));
        joins += QStringLiteral(" left join %1 on %1.%2=ARTIKKEL.%2")
                     .arg(QLatin1String(a.groupTable), QLatin1String(a.groupKey));
    }
    if (vat) {
        // The procedure answers at most one row; an article without a
        // rate there still gives its own values.
        items << QStringLiteral("ARTIKLI_KM.KM_ID AS ARTIKLI_KM_ID, ARTIKLI_KM.ART_KM_ALATES_KUUP, "
                                "ARTIKLI_KM.ART_KM_MAARAD_ID");
        // The extra column and the procedure's fourth argument belong together, and both hang on
        // withNextChange. That makes three or four VAT columns, a count readJoinedAnswers repeats.
        if (vat->withNextChange) items << QStringLiteral("ARTIKLI_KM.ART_KM_ALATES_KUUP_NEXT");
        joins += QStringLiteral(" left join GET_ART_KM_MAAR(:ART_ID, :RIIGI_KOOD, :KUUP")
            + (vat->withNextChange ? QStringLiteral(", 1") : QString())
            + QStringLiteral(") ARTIKLI_KM on 1 = 1");
    }
    // Comes after the VAT part, so the price columns are the last two. The parameter :ART_ID
    // recurs in both joins and in the WHERE under one name.
    if (price) {
        items << QStringLiteral(
            "ARTIKLI_HIND.HIND AS ARTIKLI_HIND, ARTIKLI_HIND.KOGUSEST AS ARTIKLI_KOGUSEST");
        joins += QStringLiteral(" left join ART_MYYGI_HIND(:ART_ID, :HINNA_PART_ID, :HINNA_VAL_KOOD, "
                                ":HINNA_KUUP, :HINNA_KOGUS, :HINNA_V1, :HINNA_V2, :HINNA_V3, :HINNA_HK_ID) "
                                "ARTIKLI_HIND on 1 = 1");
    }
    return QStringLiteral("SELECT ") + items.join(QStringLiteral(", ")) + QStringLiteral(" FROM ARTIKKEL")
        + joins + QStringLiteral(" WHERE ARTIKKEL.ART_ID = :ART_ID\n");
}

// The VAT rate's and the price's columns, from first on.
void readJoinedAnswers(const db::SqlStatement &reader, int first, TdmOtsija::TArtikkelWanted::TVatRate *vat,
    TdmOtsija::TArtikkelWanted::TSalesPrice *price)
{
    // No rate leaves the rest as the rate's own reader leaves them.
    if (vat && !reader.IsNull(first)) {
        // A NULL KM_ID is how the left join shows that there is no rate. The columns are then
        // walked in the order articleSelect added them.
        int column = first;
        vat->kmId = reader.AsInteger(column++);
        vat->appliesFrom = reader.AsDate(column++);
        vat->rateRow = reader.AsInteger(column++);
        // Without withNextChange the column is not in the select, so it must not be read and the
        // date stays null. When it was asked for and is NULL, no change is ahead and 9999-12-31
        // stands for that, as in GetArtKMMaar.
        vat->nextChange = !vat->withNextChange ? QDate()
            : reader.IsNull(column)            ? QDate(9999, 12, 31)
                                               : reader.AsDate(column);
    }
    // The VAT columns take their places in the row even when no rate was found, so the offset
    // depends on vat and not on its answer. With first = 5 the price stands at column 9 with the
    // next change, at 8 without it, and at 5 when no VAT rate was asked.
    if (price) {
        // The procedure's row gives KOGUSEST; a row of nulls counts as none.
        const int column = first + (vat ? (vat->withNextChange ? 4 : 3) : 0);
        price->found = !reader.IsNull(column) || !reader.IsNull(column + 1);
        // When nothing was found, price and byQuantity keep what the caller had in them, so found
        // has to be looked at first.
        if (price->found) {
            price->price = reader.AsFloat(column);
            // A NULL KOGUSEST counts as true: NULL and 1 give true, 0 gives false.
            price->byQuantity = reader.IsNull(column + 1) || reader.AsInteger(column + 1) != 0;
        }
    }
}

} // namespace

// Sets the text of quPartKoodNimi, which GetPartnerData opens without setting it again, so this
// has to run first.
void TdmOtsija::buildReaders()
{
    quPartKoodNimi.Name = QStringLiteral("quPartKoodNimi");
    // HK1 is the partner's default price list and carries the list that replaces it. HK2 is joined
    // the other way round, as the list whose replacement is HK1, and so gives the previous list
    // and the day it was replaced. Both are left joins, so a partner without a price list is still
    // found.
    quPartKoodNimi.setSQL(
        QStringLiteral("select KOOD, FULL_NAME, KASUTA_TEIST_KEELT, RIIGI_KOOD, PART_G_KOOD, PART_SUB_KOOD, "
                       "DEF_SOODUSTUS, DEF_TARNE_T_ID, DEF_MAKSE_T_ID, AGENT_ID, KMREGNR, KMREG_KUUP, "
                       "KMREG_KUSTUT_KUUP, TEL, AADR, JAEKLIENT, ISIKU_TYYP, DEF_HK_ID,\n"
                       "HK1.ASENDUS_HK_ID, HK1.ASENDUS_HK_ALATES,\n"
                       "HK2.HK_ID AS EELM_HK_ID, HK2.ASENDUS_HK_ALATES AS EELM_ASENDUS_HK_ALATES,\n"
                       "KM_VABASTUS_TOEND, KRED_LIM \n"
                       "from PARTNER left join HK_PAIS HK1 on HK1.HK_ID = PARTNER.DEF_HK_ID\n"
                       "left join HK_PAIS HK2 on HK2.ASENDUS_HK_ID = HK1.HK_ID\n"
                       "where PART_ID = :PART_ID"));
}

// Resets data before the query, so an unknown partner returns false with default values rather
// than those of an earlier lookup.
bool TdmOtsija::GetPartnerData(int partnerId, db::Transaction &transaction, TPartnerData &data)
{
    data = TPartnerData();
    quPartKoodNimi.Close();
    quPartKoodNimi.setTransaction(&transaction);
    quPartKoodNimi.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    quPartKoodNimi.Open();
    const bool found = !quPartKoodNimi.IsEmpty();
    if (found) {
        // Fields are fetched by name here, so the column order of the select in buildReaders is
        // free, but its names and aliases such as EELM_HK_ID are not.
        const auto f = [this](const char *name) { return quPartKoodNimi.FieldByName(QLatin1String(name)); };
        data.fullName = f("FULL_NAME")->AsString().trimmed();
        data.code = f("KOOD")->AsString().trimmed();
        data.useOtherLanguage = f("KASUTA_TEIST_KEELT")->AsInteger();
        data.countryCode = f("RIIGI_KOOD")->AsString().trimmed();
        data.groupCode = f("PART_G_KOOD")->AsString().trimmed();
        data.subGroupCode = f("PART_SUB_KOOD")->AsString().trimmed();
        data.defaultDiscount = f("DEF_SOODUSTUS")->AsFloat();
        data.priceList = f("DEF_HK_ID")->AsInteger();
        data.deliveryTerm = f("DEF_TARNE_T_ID")->AsInteger();
        data.paymentTerm = f("DEF_MAKSE_T_ID")->AsInteger();
        data.agentId = f("AGENT_ID")->AsInteger();
        data.vatNumber = f("KMREGNR")->AsString().trimmed();
        data.vatRegistered = f("KMREG_KUUP")->AsDate();
        data.vatDeregistered = f("KMREG_KUSTUT_KUUP")->AsDate();
        data.phone = f("TEL")->AsString().trimmed();
        data.address = f("AADR")->AsString().trimmed();
        data.retailCustomer = f("JAEKLIENT")->AsInteger() > 0;
        data.personType = f("ISIKU_TYYP")->AsInteger();
        data.replacingPriceList = f("ASENDUS_HK_ID")->AsInteger();
        data.replacedFrom = f("ASENDUS_HK_ALATES")->AsDate();
        data.previousPriceList = f("EELM_HK_ID")->AsInteger();
        data.previousReplacedFrom = f("EELM_ASENDUS_HK_ALATES")->AsDate();
        data.vatExemption = f("KM_VABASTUS_TOEND")->AsInteger();
        // Keeps a limit of 0 apart from no limit at all: creditLimit alone would not tell a NULL
        // from a stored 0.
        data.hasCreditLimit = !f("KRED_LIM")->IsNull();
        data.creditLimit = f("KRED_LIM")->AsFloat();
    }
    // Comes after the last field is read and runs for a found and an unknown partner alike.
    quPartKoodNimi.Close();
    return found;
}

// Uses a statement of its own, so it leaves the shared quKavalOtsija alone. The code is text and
// goes in through QuoteLiteral. An unknown code returns false and leaves the outputs as they were.
bool TdmOtsija::GetRiikData(const QString &code, db::Transaction &transaction, QString *name,
    QString *nameEng, bool *eu, QString *iso3, QString *isoNumber, bool *sepa, bool *iban)
{
    transaction.ensureStarted();
    db::SqlStatement sql(&transaction);
    sql.setSQL(
        QStringLiteral("SELECT RIIGI_NIMI, RIIGI_NIMI_ENG, ON_EU, RIIGI_ISO_KOOD_3, RIIGI_ISO_NUMBER_3, "
                       "ON_SEPA, ON_IBAN FROM RIIGID WHERE RIIGI_KOOD = ")
        + db::QuoteLiteral(code));
    sql.ExecQuery();
    if (sql.Eof()) return false;
    // The seven columns are selected whatever was asked, so the indexes 0 to 6 are fixed by the
    // select above.
    if (name) *name = sql.AsString(0);
    if (nameEng) *nameEng = sql.AsString(1);
    if (eu) *eu = sql.AsInteger(2) > 0;
    if (iso3) *iso3 = sql.AsString(3);
    if (isoNumber) *isoNumber = sql.AsString(4);
    if (sepa) *sepa = sql.AsInteger(5) > 0;
    if (iban) *iban = sql.AsInteger(6) > 0;
    return true;
}

// Finds a card in STATE 0 or 4; a card in another state counts as not found. The outer join keeps
// a card that has no row in ISIKU_AK_SEOS, whose sub-account then reads as a NULL number.
bool TdmOtsija::GetIsikuKaartData(
    int cardId, db::Transaction &transaction, QString *fullName, int *subAccount, QString *objectClass)
{
    transaction.ensureStarted();
    // The shared statement is closed before it moves to this transaction and takes a new text. The
    // guard after it also covers the early return when there is no row.
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseOnExit closing { quKavalOtsija };
    setScratchSql(
        QStringLiteral("select ISIKU_KAARDID.ISIK_KOGUNIMI, ISIKU_AK_SEOS.ALLKONTO_NR, "
                       "ISIKU_KAARDID.OBJKL_KOOD from ISIKU_KAARDID left outer join ISIKU_AK_SEOS on "
                       "ISIKU_AK_SEOS.I_K_ID=ISIKU_KAARDID.I_K_ID where ISIKU_KAARDID.STATE IN (0, 4) "
                       "and ISIKU_KAARDID.I_K_ID=")
        + QString::number(cardId));
    quKavalOtsija.ExecQuery();
    if (quKavalOtsija.Eof()) return false;
    if (fullName) *fullName = quKavalOtsija.AsString(0).trimmed();
    if (subAccount) *subAccount = quKavalOtsija.AsInteger(1);
    if (objectClass) *objectClass = quKavalOtsija.AsString(2).trimmed();
    return true;
}

bool TdmOtsija::GetPankData(
    const QString &bankId, db::Transaction &transaction, QString *name, int *subAccount, QString *countryCode)
{
    bool ok = false;
    // The id arrives as text but goes into the SQL as a number: " 12 " looks for bank 12, while an
    // empty text or "12a" returns false before the transaction is touched.
    const int id = bankId.trimmed().toInt(&ok);
    if (!ok) return false;
    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseOnExit closing { quKavalOtsija };
    setScratchSql(
        QStringLiteral("SELECT PANGA_NIMI, PARTNERTYYPI_AK_NR, RIIGI_KOOD FROM PANGAD WHERE PANK_ID = ")
        + QString::number(id));
    quKavalOtsija.ExecQuery();
    if (quKavalOtsija.Eof()) return false;
    if (name) *name = quKavalOtsija.AsString(0);
    if (subAccount) *subAccount = quKavalOtsija.AsInteger(1);
    if (countryCode) *countryCode = quKavalOtsija.AsString(2);
    return true;
}

// Finds the discount valid on date, preferring the one of the given contract to the partner's
// general one; contractId 0 means no contract.
double TdmOtsija::GetPartnerSoodustus(
    int partnerId, const QDate &date, int contractId, db::Transaction &transaction)
{
    transaction.ensureStarted();
    const QString day = readerDate(date);
    // The parenthesis opened here encloses the OR added for the contract. AND binds tighter, so
    // without it the contract's row would escape the date conditions, and a general row would
    // escape none of the partner's.
    QString sql = QStringLiteral("SELECT FIRST 1 SOODUSTUS FROM PART_LEP_SOODUST WHERE PART_ID=")
        + QString::number(partnerId) + QStringLiteral(" AND (LEPING_ID IS NULL");
    if (contractId) sql += QStringLiteral(" OR LEPING_ID=") + QString::number(contractId);
    // Both bounds include their day, and a NULL bound is open: a discount from 1 March to 31 March
    // holds on the 1st and on the 31st.
    sql += QStringLiteral(")") + QStringLiteral(" AND (KEHTIV_ALATES IS NULL OR KEHTIV_ALATES<=") + day
        + QStringLiteral(")") + QStringLiteral(" AND (KEHTIV_KUNI IS NULL OR KEHTIV_KUNI>=") + day
        + QStringLiteral(")");
    // With contract 7 both its own row and a general one with a NULL LEPING_ID may qualify.
    // Descending order puts 7 ahead of the NULL, and FIRST 1 then takes it.
    if (contractId) sql += QStringLiteral(" ORDER BY LEPING_ID DESC");
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseOnExit closing { quKavalOtsija };
    setScratchSql(sql);
    quKavalOtsija.ExecQuery();
    // No matching row reads as a discount of 0, the same answer as a stored 0.
    return quKavalOtsija.Eof() ? 0.0 : quKavalOtsija.AsFloat(0);
}

// Answers 0 for an unknown code, so the caller cannot tell it from a tax whose rate is 0.
double TdmOtsija::GetMyygiMaksuMaar(const QString &code, db::Transaction &transaction)
{
    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseOnExit closing { quKavalOtsija };
    setScratchSql(
        QStringLiteral("SELECT MM_MAAR FROM MYYGIMAKSUD WHERE MM_KOOD = ") + db::QuoteLiteral(code));
    quKavalOtsija.ExecQuery();
    return quKavalOtsija.Eof() ? 0.0 : quKavalOtsija.AsFloat(0);
}

bool TdmOtsija::GetPartneriKohtData(int placeId, db::Transaction &transaction, QString *name, QString *phone,
    QString *address, QString *countryCode, QString *vatNumber, QDate *vatRegistered, QDate *vatDeregistered,
    int *agentId, int *partnerId, int *customsZone)
{
    // One column and its target. The table below gives each entry at most one of the three
    // pointers, and the one that is set also decides how the value is read.
    struct Wanted {
        const char *column;
        QString *text;
        QDate *date;
        int *number;
    };
    const Wanted all[] = {
        { "NIMI", name, nullptr, nullptr },
        { "TEL", phone, nullptr, nullptr },
        { "AADR", address, nullptr, nullptr },
        { "RIIGI_KOOD", countryCode, nullptr, nullptr },
        { "KMREGNR", vatNumber, nullptr, nullptr },
        { "KMREG_KUUP", nullptr, vatRegistered, nullptr },
        { "KMREG_KUSTUT_KUUP", nullptr, vatDeregistered, nullptr },
        { "AGENT_ID", nullptr, nullptr, agentId },
        { "PART_ID", nullptr, nullptr, partnerId },
        { "TOLLITSOONIS", nullptr, nullptr, customsZone },
    };
    QStringList columns;
    // Runs parallel to columns, so asked[i] belongs to result column i. It points into all, which
    // lives until the function returns.
    std::vector<const Wanted *> asked;
    for (const Wanted &w : all) {
        if (!w.text && !w.date && !w.number) continue;
        columns << QLatin1String(w.column);
        asked.push_back(&w);
    }
    // Decided before the shared statement and the transaction are touched. A call that asks for no
    // column also gets false, even if the place exists.
    if (placeId == 0 || asked.empty()) return false;

    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseOnExit closing { quKavalOtsija };
    setScratchSql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(" FROM PARTNER_KOHT WHERE PART_KOHT_ID = ") + QString::number(placeId));
    quKavalOtsija.ExecQuery();
    if (quKavalOtsija.Eof()) return false;
    for (int i = 0; i < int(asked.size()); ++i) {
        const Wanted &w = *asked[size_t(i)];
        if (w.text) *w.text = quKavalOtsija.AsString(i).trimmed();
        if (w.date) *w.date = quKavalOtsija.AsDate(i);
        if (w.number) *w.number = quKavalOtsija.AsInteger(i);
    }
    return true;
}

bool TdmOtsija::GetAgentData(int agentId, db::Transaction &transaction, QString &name, QString &code,
    int *cardId, QString *objectClass, int *subAccount)
{
    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseOnExit closing { quKavalOtsija };
    // The STATE condition stands in the join and not in the WHERE, so an agent whose card is in
    // another state is still found. The card id comes from PARTN_AGENDID and is given even then;
    // the object class and the sub-account are NULL.
    setScratchSql(
        QStringLiteral("SELECT PARTN_AGENDID.NIMI, PARTN_AGENDID.KOOD, PARTN_AGENDID.I_K_ID, "
                       "ISIKU_KAARDID.OBJKL_KOOD, ISIKU_AK_SEOS.ALLKONTO_NR FROM PARTN_AGENDID LEFT JOIN "
                       "ISIKU_KAARDID ON ISIKU_KAARDID.I_K_ID=PARTN_AGENDID.I_K_ID AND "
                       "ISIKU_KAARDID.STATE IN (0,4) LEFT JOIN ISIKU_AK_SEOS ON ISIKU_AK_SEOS.I_K_ID = "
                       "ISIKU_KAARDID.I_K_ID WHERE PARTN_AGENDID.PART_ID = ")
        + QString::number(agentId));
    quKavalOtsija.ExecQuery();
    if (quKavalOtsija.Eof()) return false;
    name = quKavalOtsija.AsString(0);
    code = quKavalOtsija.AsString(1);
    if (cardId) *cardId = quKavalOtsija.AsInteger(2);
    if (objectClass) *objectClass = quKavalOtsija.AsString(3).trimmed();
    if (subAccount) *subAccount = quKavalOtsija.AsInteger(4);
    return true;
}

bool TdmOtsija::GetOmaLaduData(int warehouseId, db::Transaction &transaction, const TOmaLaduWanted &w)
{
    using K = ValueKind;
    // Gathers the asked columns first and builds the select from them, so the text differs with
    // what w asks for.
    std::vector<AskedColumn> columns;
    const auto ask = [&](const char *item, K kind, void *out) {
        // The name's text is made only for a column asked for.
        if (out) askColumn(columns, QLatin1String(item), kind, out);
    };
    ask("NIMI", K::Text, w.name);
    ask("TEL", K::Text, w.phone);
    ask("AADR", K::Text, w.address);
    ask("RIIGI_KOOD", K::Text, w.countryCode);
    ask("KMREGNR", K::Text, w.vatNumber);
    ask("KMREG_KUUP", K::Date, w.vatRegistered);
    ask("KMREG_KUSTUT_KUUP", K::Date, w.vatDeregistered);
    ask("TOLLITSOONIS", K::Integer, w.customsZone);
    QString join;
    // The code is the key to the tax: without salesTaxCode the other sales tax outputs are not
    // looked at and keep their values.
    if (w.salesTaxCode) {
        ask("OMA_LADU.MM_KOOD", K::Text, w.salesTaxCode);
        // Remembers the count after the code, which is the warehouse's own column. Asking for the
        // code alone leaves the count unchanged, and MYYGIMAKSUD is not joined.
        const size_t before = columns.size();
        ask("MYYGIMAKSUD.MM_ALATES_KUUP", K::Date, w.salesTaxFrom);
        ask("MYYGIMAKSUD.MM_KUNI_KUUP", K::Date, w.salesTaxTo);
        ask("MYYGIMAKSUD.MM_MAAR", K::Number, w.salesTaxRate);
        ask("MYYGIMAKSUD.MM_ISIKUTYYP_JUR", K::Flag, w.taxLegalPersons);
        ask("MYYGIMAKSUD.MM_ISIKUTYYP_FIE", K::Flag, w.taxSoleTraders);
        ask("MYYGIMAKSUD.MM_ISIKUTYYP_TARBIJA", K::Flag, w.taxConsumers);
        if (columns.size() > before)
            join = QStringLiteral(" left join MYYGIMAKSUD on MYYGIMAKSUD.MM_KOOD=OMA_LADU.MM_KOOD");
    }
    // No warehouse, or nothing asked for, returns false without a query; an empty column list
    // would not make a valid select.
    if (warehouseId == 0 || columns.empty()) return false;

    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseOnExit closing { quKavalOtsija };
    setScratchSql(QStringLiteral("SELECT ") + selectList(columns) + QStringLiteral(" FROM OMA_LADU") + join
        + QStringLiteral(" WHERE OMA_LADU_ID = ") + QString::number(warehouseId));
    quKavalOtsija.ExecQuery();
    if (quKavalOtsija.Eof()) return false;
    readAskedColumns(quKavalOtsija, columns);
    return true;
}

// Reads the asked article values, and with them the VAT rate and the sales price if wanted, in one
// query. The set of things asked for is turned into a number that finds a prepared statement.
// False means no such article or no plain article value asked for, and then the outputs stay
// untouched.
bool TdmOtsija::GetArtikkelData(
    const QString &articleId, db::Transaction &transaction, const TArtikkelWanted &w)
{
    using K = ValueKind;
    using Ask = ArticleAsk;
    // An entry's place is its bit in shape and also its order in the select. Items must be
    // constant texts: what varies from call to call belongs in a parameter, since the statement is
    // reused for the same shape.
    const Ask asks[] = {
        { "ARTIKKEL.NIMI", K::Text, w.name },
        { "ARTIKKEL.YHIK", K::Text, w.unit },
        { "LISAKULU_KONTO", K::Text, w.extraCostAccount },
        { "LISAKULU_OPT", K::Integer, w.extraCostOption },
        { "LISAKULU_POOL", K::Integer, w.extraCostSide },
        { "YHIKU_NETOKAAL", K::Number, w.netWeight },
        { "YHIKU_BRUTOKAAL", K::Number, w.grossWeight },
        { "LADUSTATUD", K::FlagIsOne, w.stocked },
        { "ARTIKKEL.NIMI_2", K::Text, w.name2 },
        { "ARTIKKEL.NIMI_3", K::Text, w.name3 },
        { "PARTII_KOHUSTUSLIK", K::FlagIsOne, w.batchRequired },
        { "VALI_ALATI_PARTII", K::FlagIsOne, w.alwaysChooseBatch },
        { "BAASHIND", K::Number, w.basePrice },
        { "VAL_KOOD", K::Text, w.currency },
        { "RIIGI_KOOD_P", K::Text, w.originCountry },
        { "JOON_KOOD", K::Text, w.barcode },
        { "ART_KMS_ERI", K::Integer, w.specialVat },
        { "ARTIKKEL.ART_G_ID", K::Integer, w.groupId },
        { "ART_G_NIMI", K::Text, w.groupName, "ART_GRUPP", "ART_G_ID" },
        { "ARTIKKEL.ART_SUB_ID", K::Integer, w.subGroupId },
        { "ART_SUB_NIMI", K::Text, w.subGroupName, "ART_ALAMGRUPP", "ART_SUB_ID" },
        { "ARTIKKEL.ART_G_ID_2", K::Text, w.group2Id },
        { "ART_G_NIMI_2", K::Text, w.group2Name, "ART_GRUPP_2", "ART_G_ID_2" },
        { "ARTIKKEL.ART_G_ID_3", K::Text, w.group3Id },
        { "ART_G_NIMI_3", K::Text, w.group3Name, "ART_GRUPP_3", "ART_G_ID_3" },
        { "ART_SAILIVUSAEG", K::Integer, w.shelfLife },
        { "TEGEVUSALA_KOOD", K::Text, w.activityCode },
        { "EMTAK_KOOD", K::Text, w.emtakCode },
        { "(select first 1 PART_ID from ART_HANKIJAD where ART_HANKIJAD.POHIHANKIJA=1 and "
          "ART_HANKIJAD.ART_ID=ARTIKKEL.ART_ID) as PART_ID",
            K::Integer, w.mainSupplier },
        { "ART_KONT_KLASS_ID", K::Integer, w.postingClass },
        { "ARVESTUS_MEETOD", K::Integer, w.costingMethod },
        { "ARTIKKEL.OBJKL_KOOD", K::Text, w.objectClass },
        { "ARTIKKEL.PROJEKT_ID", K::Integer, w.project },
        { "ARTIKKEL.LEPING_ID", K::Integer, w.contract },
        { "(select count(*) from ART_MM_VABAST where ART_MM_VABAST.ART_ID=ARTIKKEL.ART_ID) as "
          "ART_MM_VABAST_ARV",
            K::Integer, w.salesTaxExemptions },
        { "(select min(MM_KOOD) from ART_MM_VABAST where ART_MM_VABAST.ART_ID=ARTIKKEL.ART_ID) as "
          "VABAST1_MM_KOOD",
            K::Text, w.firstExemptSalesTax },
    };
    // With at most 60 entries the columns use bits 0 to 59, which keeps them clear of bit 61 for
    // the price and bits 62 and 63 for the VAT rate.
    static_assert(std::size(asks) < 61, "a bit each, two for the VAT rate and one for the price");
    TArtikkelWanted::TVatRate *const vat = w.vatRate;
    TArtikkelWanted::TSalesPrice *const price = w.salesPrice;
    quint64 shape = 0;
    std::vector<AskedColumn> columns;
    for (size_t i = 0; i < std::size(asks); ++i)
        if (asks[i].out) {
            // Asking for the name (entry 0) and the stocked flag (entry 7) gives 1 + 128 = 129.
            shape |= quint64(1) << i;
            // The item stays empty because articleSelect writes the text; here the kind and the
            // target are enough for readAskedColumns.
            columns.push_back({ QString(), asks[i].kind, asks[i].out });
        }
    // The VAT rate and the price do not count here: asking for these alone returns false.
    if (columns.empty()) return false;
    // 1 sets bit 62 and 3 sets bits 62 and 63, so a rate with the next change has a statement of
    // its own; its select has one column and one argument more.
    if (vat) shape |= quint64(vat->withNextChange ? 3 : 1) << 62;
    if (price) shape |= quint64(1) << 61;

    // The text is made once for each shape of the question: every row of
    // a document asks the same.
    auto known = m_articleReaders.find(shape);
    if (known == m_articleReaders.end()) {
        // The seventeenth shape empties the map and starts again, which destroys the kept
        // statements. None may be in use at that point; the guard below closes the reader before
        // the function returns.
        if (m_articleReaders.size() >= 16) m_articleReaders.clear();
        auto statement = std::make_unique<db::SqlStatement>(&transaction);
        statement->setSQL(articleSelect(asks, std::size(asks), vat, price));
        known = m_articleReaders.emplace(shape, std::move(statement)).first;
    }

    transaction.ensureStarted();
    db::SqlStatement &reader = readyReader(*known->second, transaction);
    CloseOnExit closing { reader };
    reader.ParamByName(QStringLiteral("ART_ID")).setAsString(articleId);
    // These parameters exist in the text only when the rate was asked for. The same holds for the
    // price block below, and the bits in shape make sure that the statement found matches.
    if (vat) {
        reader.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(vat->countryCode.trimmed());
        // No date is the procedure's today.
        reader.ParamByName(QStringLiteral("KUUP"))
            .setValue(vat->date.isValid() ? QVariant(vat->date) : QVariant());
    }
    if (price) {
        // Bound as the price function binds them.
        reader.ParamByName(QStringLiteral("HINNA_PART_ID")).setValue(price->partId);
        reader.ParamByName(QStringLiteral("HINNA_VAL_KOOD")).setValue(price->currency);
        reader.ParamByName(QStringLiteral("HINNA_KUUP")).setValue(price->date);
        reader.ParamByName(QStringLiteral("HINNA_KOGUS")).setValue(price->quantity);
        reader.ParamByName(QStringLiteral("HINNA_V1")).setValue(price->key1);
        reader.ParamByName(QStringLiteral("HINNA_V2")).setValue(price->key2);
        reader.ParamByName(QStringLiteral("HINNA_V3")).setValue(price->key3);
        reader.ParamByName(QStringLiteral("HINNA_HK_ID")).setValue(price->priceList);
    }
    reader.ExecQuery();
    // An unknown article ends here, before anything is written; found in price keeps its earlier
    // value too.
    if (reader.Eof()) return false;
    readAskedColumns(reader, columns);
    // The asked columns take 0 to size - 1, so the joined answers begin at columns.size().
    readJoinedAnswers(reader, int(columns.size()), vat, price);
    return true;
}

// Returns the KM_ID of the rate for the article, country and day, or 0 when the procedure gives no
// row; the optional outputs are then left as they were.
int TdmOtsija::GetArtKMMaar(const QString &articleId, const QString &countryCode, const QDate &date,
    db::Transaction &transaction, QDate *appliesFrom, int *rateRow, QDate *nextChange)
{
    QString sql = QStringLiteral("SELECT KM_ID");
    if (appliesFrom) sql += QStringLiteral(", ART_KM_ALATES_KUUP");
    if (rateRow) sql += QStringLiteral(", ART_KM_MAARAD_ID");
    if (nextChange) sql += QStringLiteral(", ART_KM_ALATES_KUUP_NEXT");
    sql += QStringLiteral(" FROM GET_ART_KM_MAAR(:ART_ID, :RIIGI_KOOD, :KUUP");
    if (nextChange) sql += QStringLiteral(", 1");
    sql += QStringLiteral(")");
    transaction.ensureStarted();
    // The optional columns change the text, so each combination has its own kept statement. The
    // values are bound, which lets the next article reuse it.
    db::SqlStatement &reader = rowReader(sql, transaction);
    CloseOnExit closing { reader };
    reader.ParamByName(QStringLiteral("ART_ID")).setAsString(articleId.trimmed());
    reader.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(countryCode.trimmed());
    // No date is the procedure's today.
    reader.ParamByName(QStringLiteral("KUUP")).setValue(date.isValid() ? QVariant(date) : QVariant());
    reader.ExecQuery();
    if (reader.Eof()) return 0;
    // Column 0 is KM_ID and the optional ones follow in the order they were added above. With
    // rateRow and nextChange but no appliesFrom, they stand at 1 and 2.
    int column = 1;
    if (appliesFrom) *appliesFrom = reader.AsDate(column++);
    if (rateRow) *rateRow = reader.AsInteger(column++);
    if (nextChange) *nextChange = reader.IsNull(column) ? QDate(9999, 12, 31) : reader.AsDate(column);
    return reader.AsInteger(0);
}

// Keeps prepared statements by their full text, so values belong in parameters. The reference
// stays good until a later call empties the map; a caller should finish with one reader before
// asking for another text.
db::SqlStatement &TdmOtsija::rowReader(const QString &sql, db::Transaction &transaction)
{
    // The texts are few (what the callers ask differs little); a caller
    // that builds many would only grow the map, so it starts again.
    constexpr size_t kMostTexts = 32;
    auto it = m_rowReaders.find(sql);
    if (it == m_rowReaders.end()) {
        // Checked before adding, so the map holds at most 32; the next new text clears it and
        // becomes its first entry.
        if (m_rowReaders.size() >= kMostTexts) m_rowReaders.clear();
        auto statement = std::make_unique<db::SqlStatement>(&transaction);
        statement->setSQL(sql);
        it = m_rowReaders.emplace(sql, std::move(statement)).first;
    }
    return readyReader(*it->second, transaction);
}

// Makes a kept statement ready for another run: closed first, then moved to the caller's
// transaction, and prepared only the first time. GetArtikkelData and GetArtKMMaar start the
// transaction before coming here.
db::SqlStatement &TdmOtsija::readyReader(db::SqlStatement &reader, db::Transaction &transaction)
{
    reader.Close();
    reader.setTransaction(&transaction);
    if (!reader.Prepared()) reader.Prepare();
    return reader;
}

// Reads the first row allowed on invoices (LUBATUD_ARVEL = 1) and returns its code, trimmed.
// Without such a row the code is empty and name stays as it was. It works in Main's default
// transaction, not one given by the caller.
QString TdmOtsija::GetPangakontoLiigid(QString *name)
{
    // Committed afterwards only when this call started it.
    db::TransactionScope scope(Main->trDefault, db::TransactionScope::Join);
    QString code;
    {
        // The inner block ends before scope.commit(), so the guard closes the statement while the
        // transaction is still open.
        quKavalOtsijaYld.Close();
        quKavalOtsijaYld.setTransaction(&Main->trDefault);
        CloseOnExit closing { quKavalOtsijaYld };
        quKavalOtsijaYld.setSQL(
            QStringLiteral("SELECT PK_LIIK_KOOD, PK_LIIK_NIMI FROM PANGAKONTO_LIIK WHERE LUBATUD_ARVEL = 1"));
        quKavalOtsijaYld.ExecQuery();
        if (!quKavalOtsijaYld.Eof()) {
            code = quKavalOtsijaYld.AsString(0).trimmed();
            if (name) *name = quKavalOtsijaYld.AsString(1);
        }
    }
    scope.commit();
    return code;
}
