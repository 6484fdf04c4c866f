/*
 * Runs the script functions that fill accounting documents, and the batch lookup behind them,
 * against one small prepared company database. Two stored procedures are replaced by simple sums,
 * so a returned number shows which arguments reached the database. The fixture builds a document
 * module with a price hook and scripted answers for the batch list and the message boxes. Most
 * checks evaluate an expression as text and compare value, type or raised error; the batch tests
 * also call the module directly. The tests depend on the exact seeded ids, dates and quantities,
 * so a changed seed row can shift several expected numbers.
 */
#include "common/dbcore/preferences.h"
#include "common/docdesc/postingdesc.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/journal/kannefunc.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/raisedby.h"

#include <QDate>

#include <cmath>
#include <map>

namespace
{

// In place of the database's own: a sales-price procedure whose answer shows
// what it was given.
QStringList FuncArtSchema()
{
    // The parts of the price sum have different sizes so that they can be told apart. Partner x7
    // (read as 0), USD, 1 March 2024, quantity 2, V1 3 and list 20 give 100 + 0 + 2 + 3 + 20 +
    // 1000 + 10000 = 11125. EXIT before SUSPEND returns no row at all, which is how article A2 has
    // no price and how partner 99 gets no return cost.
    return {
        "CREATE OR ALTER PROCEDURE ART_MYYGI_HIND (ART_ID VARCHAR(20), PART_ID INTEGER, VAL_KOOD VARCHAR(3), "
        "KUUP "
        "DATE, "
        "KOGUS DOUBLE PRECISION, V1 INTEGER, V2 INTEGER, V3 INTEGER, HK_ID INTEGER) RETURNS (HIND DOUBLE "
        "PRECISION, KOGUSEST SMALLINT) AS BEGIN IF (ART_ID = 'A2') THEN EXIT; "
        "HIND = 100 + PART_ID + KOGUS + V1 + HK_ID + IIF(VAL_KOOD = 'USD', 1000, 0) "
        "+ IIF(KUUP = DATE '2024-03-01', 10000, 0); KOGUSEST = 1; SUSPEND; END",
        "GRANT EXECUTE ON PROCEDURE ART_MYYGI_HIND TO ROLE ADMINN",
        // returns: the partner id picks a result code; otherwise the answer
        // tells a missing serial (NULL) from an empty one
        "CREATE OR ALTER PROCEDURE TAGASTATUD_ART_SOETUS_SUMMA (ART_ID VARCHAR(20), KUUP DATE, KOGUS DOUBLE "
        "PRECISION, "
        "PART_ID INTEGER, SN_NUM VARCHAR(40), VAL_KOOD VARCHAR(3)) RETURNS (KOKKU_SUMMA DOUBLE PRECISION, "
        "YHE_HIND DOUBLE PRECISION) AS BEGIN IF (PART_ID < 0) THEN KOKKU_SUMMA = PART_ID; "
        "ELSE KOKKU_SUMMA = KOGUS * 10 + IIF(SN_NUM IS NULL, 1, IIF(SN_NUM = '', 2, 3)) "
        "+ IIF(VAL_KOOD = 'USD', 100, 0); YHE_HIND = KOKKU_SUMMA / 2; IF (PART_ID = 99) THEN EXIT; SUSPEND; "
        "END",
        "GRANT EXECUTE ON PROCEDURE TAGASTATUD_ART_SOETUS_SUMMA TO ROLE ADMINN",
    };
}

// The price hook of a document module: its own price for partner 7.
class PriceKanne : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;
    bool GetSpecialPrice(const QString &, int partId, rtl::TDateTime, const QString &, double &price) override
    {
        // Returning false leaves price untouched and lets the lookup go on to the stored
        // procedure: partner 8 gets 108 from there. For partner 7 the procedure would give at
        // least 107, so a result of 5.5 proves that the hook was asked first.
        if (partId != 7) return false;
        price = 5.5;
        return true;
    }
    void ShowStockCountNotice(const QString &artId, const QString &text) override
    {
        // Notices are collected instead of shown, as article, slash, text, for example A8/Tass, so
        // a test can tell this path from a message box.
        Notices << artId + QLatin1Char('/') + text;
    }
    QStringList Notices;
};

// Rows are kept apart by article: A1 is stocked and nearly complete, A2 is not stocked and leaves
// most columns null, and A3 to A7 each serve one batch situation. Before giving an article another
// movement, check the balances the batch tests expect of it.
QStringList FuncArtSeed()
{
    QStringList seed {
        "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (7, 'Müüja OÜ')",
        "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) VALUES (8, 7, 'Ladu Tartus')",
        "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (3, 'Ehitus')",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIKU_NETOKAAL, YHIKU_BRUTOKAAL, LADUSTATUD, ARVESTUS_MEETOD, "
        "RIIGI_KOOD_P, EMTAK_KOOD, PROJEKT_ID, ART_SAILIVUSAEG, LISAKULU_OPT, LISAKULU_POOL, "
        "BAASHIND, VAL_KOOD, JOON_KOOD, PARTII_KOHUSTUSLIK) VALUES ('A1', 'Piim', 1.5, 1.75, 1, 2, 'EE', "
        "'E1', 3, 10, 0, 1, 10, 'EUR', '4740001', 0)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, LADUSTATUD, LISAKULU_OPT) VALUES ('A2', 'Suhkur', 0, 1)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, JOON_KOOD, PARTII_KOHUSTUSLIK) VALUES ('A3', 'Jogurt', "
        "'4740003', 1)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, PARTII_KOHUSTUSLIK) VALUES ('A4', 'Juust', 1)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, PARTII_KOHUSTUSLIK, VALI_ALATI_PARTII) VALUES ('A5', 'Vein', 1, "
        "1)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, PARTII_KOHUSTUSLIK) VALUES ('A6', 'Sool', 1)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, PARTII_KOHUSTUSLIK) VALUES ('A7', 'Kohv', 1)",
        // the main supplier is the supplier row marked so, not the article's own partner column
        "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (1, 'A1', 7, 1)",
        "INSERT INTO EMTAKID (EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI) VALUES ('EMTAK9', 'Vaikimisi', 1)",
        "INSERT INTO TEGEVUSALAD (TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI) VALUES ('T9', "
        "'Vaikimisi', 1)",
        "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (5, 'Dollarites', 'USD')",
        // the default list 20 is replaced by 21 from 1 June 2024
        "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, KASUTA_VAIKIMISI, ASENDUS_HK_ID, ASENDUS_HK_ALATES) "
        "VALUES "
        "(20, 'Vaikimisi', 'EUR', 1, 21, '2024-06-01')",
        "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (21, 'Suvi', 'EUR')",
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Põhiladu')",
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, REALIS_PART_ID) VALUES (2, 'Konsignatsioon', 7)",
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, REALIS_PART_ID, REALIS_PART_KOHT_ID) VALUES (3, 'Tartu', "
        "7, "
        "8)",
    };
    // id, head, article, serial, expiry, extra info, ean, day, to, from, quantity, state, changes stock
    const char *rows[] = {
        "1, 10, 'A3', 'M', '2024-03-01', 'marts', NULL, '2024-01-05', 1, NULL, 10, 5, 1",
        "2, 11, 'A3', 'F', '2024-02-01', 'veebr', NULL, '2024-01-10', 1, NULL, 10, 5, 1",
        // another warehouse, a cancelled row and a row after the day count for nothing
        "3, 12, 'A3', 'E', '2024-01-15', NULL, NULL, '2024-01-10', 2, NULL, 10, 5, 1",
        "4, 13, 'A3', 'D', '2024-01-16', NULL, NULL, '2024-01-10', 1, NULL, 10, 9, 1",
        "5, 14, 'A3', 'C', '2024-01-17', NULL, NULL, '2024-06-10', 1, NULL, 10, 5, 1",
        "6, 15, 'A4', 'X', '2024-05-01', NULL, 'EANX', '2024-01-05', 1, NULL, 5, 5, 1",
        "7, 16, 'A4', 'X', '2024-05-01', NULL, 'EANX', '2024-01-06', NULL, 1, 2, 5, 1",
        "8, 17, 'A5', '', NULL, NULL, NULL, '2024-01-05', 1, NULL, 4, 5, 1",
        "9, 18, 'A2', 'B2', NULL, NULL, NULL, '2024-01-05', 1, NULL, 4, 5, 1",
        // a document being edited: its rows count whatever their state, except the current row
        "10, 50, 'A7', 'Z', NULL, NULL, NULL, '2024-01-05', 1, NULL, 4, 1, 0",
        "11, 50, 'A7', 'Z', NULL, NULL, NULL, '2024-01-05', 1, NULL, 6, 1, 0",
    };
    // Each text holds the values in the order of the column list below, so a new column needs a
    // value in every row. QLatin1String takes each byte as one character, so these texts have to
    // stay plain ASCII, unlike the statements above.
    for (const char *r : rows)
        seed << QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, SN_NUM, "
                               "KOLBLIK_KUNI, PARTII_LISAINFO, PARTII_EAN, DOK_KUUP, SIHT_LADU, LAHTE_LADU, "
                               "KOGUS, STATE, MUUDAB_LADU) VALUES (%1)")
                    .arg(QLatin1String(r));
    return seed;
}

// Fixture that opens the seeded company for a test and wires up the module under test. The
// scripted parts are plain members: a test fills answers, picks and boxes before the call and
// reads shownLists, captions and startRows after it. GoogleTest builds a new fixture object per
// test, so these start empty each time, while changes written to the company can outlast the test
// that made them.
class KanneFuncArt : public companytest::CompanySuite<KanneFuncArt>
{
public:
    // Declares the company once for the suite. The account classes go in through commonSql and not
    // through the company's seed; an article that names no class falls back on the one marked
    // default for its kind, so A1 gets 4 and A2 gets 5.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("KFA"),
            .file = QStringLiteral("kfa.fdb"),
            .schema = FuncArtSchema(),
            .seed = FuncArtSeed() });
        // account classes: 4 the default of stocked articles, 5 of the others
        commonSql("INSERT INTO ART_KONT_KLASSID (ART_KONT_KLASS_ID, ART_KONT_KLASS_NIMI, ART_KULUKONTO, "
                  "ART_LAOKONTO, ART_TULUKONTO, VAIKIMISI_LADUSTATUD, VAIKIMISI_MITTELADUST) VALUES "
                  "(4, 'Kaup', '5000', '1200', '3000', 1, 0)");
        // ART_LAOKONTO is left out here on purpose of the test table: asking A2 for its stock
        // account must give an empty text, not an error.
        commonSql("INSERT INTO ART_KONT_KLASSID (ART_KONT_KLASS_ID, ART_KONT_KLASS_NIMI, ART_KULUKONTO, "
                  "ART_TULUKONTO, VAIKIMISI_LADUSTATUD, VAIKIMISI_MITTELADUST) VALUES (5, 'Teenus', '5100', "
                  "'3100', 0, 1)");
    }

protected:
    // Builds the module in dependency order: the master data object comes before k, which receives
    // a raw pointer to it. The header variables have to exist in head before NewContInputList
    // turns them into input variables, and OnGetContVar is set before InitContInpVars is run.
    void opened() override
    {
        finder = std::make_unique<TdmOtsija>(*dm);
        ladu = std::make_unique<TdmLaduMainData>(*dm);
        k = std::make_unique<PriceKanne>(*dm, ladu.get());
        head = std::make_unique<ContVarGroup>(HeaderGroupName);
        // These two header values tell the batch list which document is being edited and which of
        // its rows is the current one; BatchListRowsAndBalances relies on both.
        for (const char *name : { "L_DOK_HEAD_ID", "L_DOK_READ_ID" }) {
            auto *v = new ContVariableDesc;
            v->VarName = QLatin1String(name);
            v->DataType = vtInt;
            head->Variables.Insert(v, -1);
        }
        // A variable without an entry in answers is left as it is. A test that fills answers later
        // must call InitContInpVars again, or the module keeps working with the earlier values.
        k->OnGetContVar = [this](ContInpVar *v) {
            if (const auto it = answers.find(v->GetName()); it != answers.end()) v->SetText(it->second);
        };
        k->BatchMode = true;
        k->NewContInputList(head.get(), k->HeadInpVars);
        k->InitContInpVars(k->HeadInpVars.get());
        // Takes the place of the selection dialog. The list is copied because the test looks at it
        // after the call, when the module may have reused its rows.
        TdmKanne::InstallPartiiValija([this](TdmKanne::TPartiiValik &v) {
            shownLists.push_back(*v.Read);
            captions << v.Caption;
            // Valitud carries the preselected row in and the chosen row out, so it has to be saved
            // before the next line overwrites it.
            startRows.push_back(v.Valitud);
            // Each opening of the list uses up one pick. With no picks left the answer is -1, as
            // if the user had closed the list, so an unexpected list ends as a cancel.
            v.Valitud = picks.empty() ? -1 : picks.front();
            if (!picks.empty()) picks.erase(picks.begin());
        });
    }
    // Undoes opened in reverse: the chooser is installed for the class, not for one object, and
    // its lambda holds this fixture's address, so it must go before the fixture does. The module
    // is destroyed before the master data it points to.
    void closing() override
    {
        TdmKanne::InstallPartiiValija(nullptr);
        k.reset();
        ladu.reset();
        finder.reset();
    }

    // Evaluates with vtUndefined as the requested type, so the result keeps the type the function
    // itself gave it; the type checks below depend on that.
    VarData call(const QString &expression) { return k->EvalFunction(expression, vtUndefined); }
    static rtl::TDateTime day(int y, int m, int d) { return rtl::toDateTime(QDate(y, m, d)); }

    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLaduMainData> ladu;
    // Held as the base class, though opened always creates a PriceKanne; the downcast in
    // StockCostOfIssues relies on this.
    std::unique_ptr<TdmKanne> k;
    std::unique_ptr<ContVarGroup> head;
    // Texts for header variables, keyed by variable name.
    std::map<QString, QString> answers;
    std::vector<int> picks; // the rows the scripted list chooses, -1 closes it
    std::vector<std::vector<TdmKanne::TPartiiRida>> shownLists;
    QStringList captions;
    // The row preselected at each opening, parallel to shownLists and captions.
    std::vector<int> startRows;
    // Answers message boxes from a queue and records what was shown. The record grows until
    // clearShown is called, so counts in a test are running totals.
    ui::ScriptedScope boxes;
};

// Table of single calls, each with the expected type as well as the value. The type separates
// results that print alike: A2 without a sales price is an integer 0, while a return cost with
// result code -2 is a float 0.
TEST_F(KanneFuncArt, ArticleAndWarehouseValues)
{
    // Some traced rows: returning 2 of A1 with serial S1 in USD gives 2 * 10 + 3 + 100 = 123, and
    // the unit price is half of it, 61.5. Price list 20 holds on 1 March but gives way to 21 on 1
    // July, because its replacement starts on 1 June. Partner 7 with location 8 finds warehouse 3,
    // and without a location finds warehouse 2, which has none.
    const struct {
        const char *expression;
        int type; // vtUndefined: null
        const char *text;
    } cases[] = {
        { "$ART_NIMI('A1')", vtText, "Piim" },
        { "$ART_NIMI(' A1 ';'7')", vtText, "Piim" },
        { "$ART_NIMI('')", vtText, "" },
        { "$ART_NIMI('NOPE')", vtText, "" },
        { "$ART_NETOKAAL('A1')", vtFloat, "1.5" },
        { "$ART_BRUTOKAAL('A1')", vtFloat, "1.75" },
        { "$ART_NETOKAAL('')", vtInt, "0" },
        { "$ART_NETOKAAL('NOPE')", vtFloat, "0" },
        { "$ART_LADUSTATUD('A1')", vtInt, "1" },
        { "$ART_LADUSTATUD('A2')", vtInt, "0" },
        { "$ART_ARVESTUS_MEETOD('A1')", vtInt, "2" },
        { "$ART_KLASS('A1')", vtInt, "4" },
        { "$ART_KLASS('A2')", vtInt, "5" },
        { "$ART_KLASS('')", vtInt, "0" },
        { "$ART_TULUKONTO('A1')", vtText, "3000" },
        { "$ART_KULUKONTO('A2')", vtText, "5100" },
        { "$ART_LAOKONTO('A2')", vtText, "" },
        { "$ART_KULUKONTO('NOPE')", vtText, "" },
        { "$ART_PARITOLURIIK('A1')", vtText, "EE" },
        { "$ART_PARITOLURIIK('NOPE')", vtText, "" },
        { "$ART_EMTAK('A1')", vtText, "E1" },
        { "$ART_TEGEVUSALA('A1';'')", vtText, "EMTAK9" },
        { "$ART_EMTAK('A2';'x')", vtText, "T9" },
        { "$DEF_EMTAK()", vtText, "EMTAK9" },
        { "$ART_PROJEKT('A1')", vtInt, "3" },
        { "$ART_PART_ID('A1')", vtInt, "7" },
        { "$ART_PROJEKT('A2')", vtUndefined, "" },
        { "$ART_LEPING('')", vtUndefined, "" },
        { "$ART_SAILIVUSAEG('A1')", vtInt, "10" },
        { "$B_POLE_LISAKULU('A1')", vtInt, "1" },
        { "$B_POLE_LISAKULU('A2')", vtInt, "0" },
        { "$B_LISAKULU_SOETUSELE('A2')", vtInt, "1" },
        { "$B_LISAKULU_EI_LISANDU('A2')", vtInt, "0" },
        { "$B_LISAKULU_K('A1')", vtInt, "1" },
        { "$B_LISAKULU_D('A1')", vtInt, "0" },
        { "$B_LISAKULU_D('NOPE')", vtInt, "0" },
        { "$JAGATUD_SOETUS('A1';'4';'100';'50';'200')", vtFloat, "31.25" },
        { "$JAGATUD_SOETUS('A2';'4';'100';'50';'200')", vtFloat, "0" },
        { "$JAGATUD_SOETUS('A1';'4';'100';'50';'0')", vtFloat, "0" },
        { "$ART_BAAS_HIND('A1';'EUR')", vtFloat, "10" },
        { "$ART_BAAS_HIND('')", vtFloat, "0" },
        { "$HK_VAL('5')", vtText, "USD" },
        { "$HK_VAL('0')", vtText, "" },
        { "$ART_MYYGI_HIND('';'7')", vtInt, "0" },
        { "$ART_MYYGI_HIND('A1';'7')", vtFloat, "5.5" },
        { "$ART_MYYGI_HIND('A1';'x7';'USD';$ENCODEDATE('2024';'3';'1');'2';'3';'0';'0';'20')", vtFloat,
            "11125" },
        { "$ART_MYYGI_HIND('A1';'8';'EUR';$ENCODEDATE('2024';'3';'2'))", vtFloat, "108" },
        { "$ART_MYYGI_HIND('A2';'0';'EUR')", vtInt, "0" },
        { "$LAO_SOETUS_SUMMA('A1';'1';$ENCODEDATE('2024';'3';'1');'0')", vtInt, "0" },
        { "$LAO_TAGASTUS_SUMMA('A1';$ENCODEDATE('2024';'3';'1');'2';'7')", vtFloat, "22" },
        { "$LAO_TAGASTUS_SUMMA('A1';$ENCODEDATE('2024';'3';'1');'2';'7';'')", vtFloat, "21" },
        { "$LAO_TAGASTUS_SUMMA('A1';$ENCODEDATE('2024';'3';'1');'2';'7';'S1';'USD')", vtFloat, "123" },
        { "$LAO_TAGASTUS_HIND('A1';$ENCODEDATE('2024';'3';'1');'2';'7';'S1';'USD')", vtFloat, "61.5" },
        { "$LAO_TAGASTUS_SUMMA('A1';$ENCODEDATE('2024';'3';'1');'2';'-2';'S1';'EUR')", vtFloat, "0" },
        { "$DEF_HK('7';'0';$ENCODEDATE('2024';'3';'1'))", vtInt, "20" },
        { "$DEF_HK('7';'0';$ENCODEDATE('2024';'7';'1'))", vtInt, "21" },
        { "$REALIS_LADU('7';'8')", vtInt, "3" },
        { "$REALIS_LADU('7')", vtInt, "2" },
        { "$REALIS_LADU('9')", vtUndefined, "" },
        { "$REALIS_PART_ID('2')", vtInt, "7" },
        { "$REALIS_PART_KOHT_ID('3')", vtInt, "8" },
        { "$REALIS_PART_KOHT_ID('2')", vtUndefined, "" },
        { "$REALIS_PART_ID('99')", vtUndefined, "" },
    };
    // The same again from the records a document's rows read, which leave
    // what few formulas ask for its first ask.
    for (const bool rowsRead : { false, true }) {
        SCOPED_TRACE(rowsRead ? "as the rows read the articles" : "as looked up");
        // The second pass loads both articles the way document rows do and must give the same
        // answers. A function that reads a column this loading leaves out would fail here and pass
        // in the first round.
        if (rowsRead)
            for (const char *id : { "A1", "A2" })
                ASSERT_TRUE(k->LoadArtData(QLatin1String(id), true));
        for (const auto &c : cases) {
            // The table runs twice, so the two traces together name the pass and the expression of
            // a failed check.
            SCOPED_TRACE(c.expression);
            const VarData v = call(QString::fromUtf8(c.expression));
            if (c.type == vtUndefined) {
                EXPECT_TRUE(v.IsNull());
                continue;
            }
            // The null check comes first because a null has no type or value worth comparing; an
            // empty text or a zero must not be null.
            EXPECT_FALSE(v.IsNull());
            EXPECT_EQ(v.Type(), c.type);
            if (c.type == vtFloat)
                EXPECT_DOUBLE_EQ(v.AsDouble(), QString::fromUtf8(c.text).toDouble());
            else
                EXPECT_EQ(v.AsText(), QString::fromUtf8(c.text));
        }
    }
}

// Loading an article for a row also fetches its price for the question asked last, and the next
// call may use that price only if the question is the same. The cases run in order on one module,
// since each depends on what was asked before it.
TEST_F(KanneFuncArt, RowsArticleTakesTheSalesPriceOfTheLastQuestionOnlyWhereItHolds)
{
    // The procedure here prices every quantity apart (KOGUSEST 1) and adds
    // the quantity to the price.
    const auto price = [this](const char *article, const char *quantity) {
        return call(QStringLiteral("$ART_MYYGI_HIND('%1';'8';'EUR';$ENCODEDATE('2024';'3';'2');'%2')")
                        .arg(QLatin1String(article), QLatin1String(quantity)));
    };
    // Sets the question to be remembered: partner 8, EUR, 2 March, quantity 2, so 100 + 8 + 2 =
    // 110. The first case repeats it for A3 without a change.
    EXPECT_DOUBLE_EQ(price("A1", "2").AsDouble(), 110);
    // Reusing the fetched price for quantity 5 would give 110 instead of 113. The last case asks
    // again after A2 had no price, so that a missing price is not carried over to the next
    // article.
    const struct {
        const char *article, *quantity;
        double expected; // 0: none
    } cases[] = {
        { "A3", "2", 110 }, // the question read with the article
        { "A3", "5", 113 }, // another quantity is priced anew
        { "A2", "2", 0 }, // the procedure has no price
        { "A3", "5", 113 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.article) + " " + c.quantity);
        ASSERT_TRUE(k->LoadArtData(QLatin1String(c.article), true));
        const VarData v = price(c.article, c.quantity);
        // No price comes back as an integer 0, hence the comparison as text.
        if (c.expected == 0)
            EXPECT_EQ(v.AsText(), "0");
        else
            EXPECT_DOUBLE_EQ(v.AsDouble(), c.expected);
    }
}

// Covers parameter counts, the procedure's result codes and values containing quotes or SQL words.
// RaisedBy runs the call and hands back the error, whose code or text is compared.
TEST_F(KanneFuncArt, WrongCallsAndValuesThatLookLikeSql)
{
    // without A2 an article without its own code gives no value at all
    EXPECT_EQ(call("$ART_TEGEVUSALA('A1')").Type(), vtUndefined);
    EXPECT_EQ(RaisedBy([&] { call("$ART_NIMI()"); }).code, eeMissingParameter);
    EXPECT_EQ(RaisedBy([&] { call("$ART_NETOKAAL('A1';'2')"); }).code, eeExtraParameter);
    EXPECT_EQ(RaisedBy([&] { call("$JAGATUD_SOETUS('A1';'4';'100';'50')"); }).code, eeMissingParameter);
    EXPECT_EQ(RaisedBy([&] { call("$PARTII_EAN('A3')"); }).code, eeMissingParameter);
    EXPECT_EQ(RaisedBy([&] { call("$HK_VAL('99')"); }).text, "Hinnakirjal valuuta määramata");
    const struct {
        const char *partner;
        const char *error;
    } returns[] = { { "-1", "Tundmatu artikkel" }, { "-3", "Tundmatu partner" },
        { "-4", "Kogus suurem partnerile müüdust" }, { "99", "Ei suuda arvutada soetussummat" } };
    // The replaced procedure returns a negative partner id as its sum, so the partner argument
    // picks the result code: -3 becomes the unknown partner error. Partner 99 gets no row and so
    // has an error of its own. Code -2 is missing here because it yields 0 and is tested in the
    // table of values.
    for (const auto &r : returns)
        EXPECT_EQ(RaisedBy([&] {
            call(QStringLiteral("$LAO_TAGASTUS_SUMMA('A1';$ENCODEDATE('2024';'3';'1');'2';'%1';'';'EUR')")
                     .arg(QLatin1String(r.partner)));
        }).text,
            QString::fromUtf8(r.error));
    // values are parameters: quotes and SQL in them find nothing and break nothing
    EXPECT_EQ(RaisedBy([&] { call("$HK_VAL('5 OR 1=1')"); }).text, "Hinnakirjal valuuta määramata");
    // Doubled quotes stand for one quote inside an expression, so the article id searched for is
    // A1' OR '1'='1. No article has that id, and the answer is the empty name of an unknown
    // article.
    EXPECT_EQ(call("$ART_NIMI('A1'' OR ''1''=''1')").AsText(), "");
    EXPECT_TRUE(call("$PARTII_LISAINFO('A3';'M'' OR ''1''=''1')").IsNull());
}

// The database's costing: the average of the priced receipts, the stock on
// hand as the limit, and its codes as warnings or errors.
TEST_F(KanneFuncArt, StockCostOfIssues)
{
    // A8: 10 at 2.00 and 10 at 4.00 in, 5 sold to partner 7 (row 22).
    db::Query q(&dm->dbFirma, &k->trKanne);
    // The extra article and its rows are written in the module's own transaction, where its
    // costing can see them uncommitted, and the rollback at the end removes them for later tests.
    k->trKanne.StartTransaction();
    for (const char *sql : {
             "INSERT INTO ARTIKKEL (ART_ID, NIMI) VALUES ('A8', 'Tass')",
             "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_KUUP, SIHT_LADU, KOGUS, "
             "SOETUS_SISSE, STATE) VALUES (20, 60, 'A8', '2024-01-05', 1, 10, 2, 0)",
             "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_KUUP, SIHT_LADU, KOGUS, "
             "SOETUS_SISSE, STATE) VALUES (21, 61, 'A8', '2024-01-10', 1, 10, 4, 0)",
             "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_KUUP, LAHTE_LADU, KOGUS, "
             "PART_ID, STATE) VALUES (22, 62, 'A8', '2024-01-20', 1, 5, 7, 0)",
         }) {
        q.setSQL(QString::fromUtf8(sql));
        q.ExecSQL();
    }
    const QString on = QStringLiteral("$ENCODEDATE('2024';'2';'1')");
    // The argument text carries %1 where the date belongs; it is filled in first, and the finished
    // list is then put into the call.
    auto cost = [&](const QString &args) {
        return call(QStringLiteral("$LAO_SOETUS_SUMMA(%1)").arg(args.arg(on)));
    };
    // The receipts average (10 * 2 + 10 * 4) / 20 = 3, so issuing 4 costs 12. The earlier sale of
    // 5 lowers the stock to 15 but not the average.
    EXPECT_DOUBLE_EQ(cost(QStringLiteral("'A8';'1';%1;'4'")).AsDouble(), 12.0);
    const VarData none = cost(QStringLiteral("'A2';'1';%1;'4'"));
    EXPECT_EQ(none.Type(), vtFloat);
    EXPECT_DOUBLE_EQ(none.AsDouble(), 0.0);
    EXPECT_EQ(RaisedBy([&] { cost(QStringLiteral("'NOPE';'1';%1;'4'")); }).text, "Tundmatu artikkel 'NOPE'");
    EXPECT_EQ(RaisedBy([&] { cost(QStringLiteral("'A8';'9';%1;'4'")); }).text, "Tundmatu ladu '9'");
    EXPECT_TRUE(boxes->shown().empty());

    // More than the stock: a warning and no cost. The row being costed does
    // not count against itself.
    EXPECT_TRUE(cost(QStringLiteral("'A8';'1';%1;'18';'S9'")).IsNull());
    EXPECT_EQ(
        boxes->texts(), QStringList { "Müügikogus suurem laojäägist\nArtikkel A8: 'Tass'\nPartii: S9" });
    // Naming row 22 as the row being costed takes its 5 out of the issues. The stock is then 20
    // instead of 15, so 18 fits and costs 54.
    EXPECT_DOUBLE_EQ(
        call(QStringLiteral("$LAO_SOETUS_S_RIDA('A8';'1';%1;'18';'22')").arg(on)).AsDouble(), 18 * 3.0);

    // An article on an open stock count of the warehouse: the document's
    // notice, or with the preference a message box; the count's own
    // document costs. The count holds back only what it counts.
    q.setSQL(QStringLiteral("INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI) VALUES (3, "
                            "'2024-01-31', 1, 'Aastalõpp')"));
    q.ExecSQL();
    boxes->clearShown();
    // An open count for the warehouse with no line for A8 changes nothing; only the INV_READ row
    // added next holds the article back.
    EXPECT_DOUBLE_EQ(cost(QStringLiteral("'A8';'1';%1;'4'")).AsDouble(), 12.0);
    q.setSQL(QStringLiteral("INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID) VALUES (1, 3, 'A8')"));
    q.ExecSQL();
    EXPECT_TRUE(cost(QStringLiteral("'A8';'1';%1;'4'")).IsNull());
    // The notice went to the hook and no box was shown. With StockCountArticleIsError set below,
    // the same call shows a box instead, and the result is null either way.
    EXPECT_EQ(static_cast<PriceKanne &>(*k).Notices, QStringList { "A8/Tass" });
    EXPECT_TRUE(boxes->shown().empty());
    ProgramPreferences() = TPreferences {};
    ProgramPreferences()->StockCountArticleIsError = true;
    // The preferences are global to the program, so they are cleared on every way out of the test;
    // otherwise later tests would run with this setting.
    auto restore = rtl::onScopeExit([] { ProgramPreferences().reset(); });
    EXPECT_TRUE(cost(QStringLiteral("'A8';'1';%1;'4'")).IsNull());
    EXPECT_EQ(boxes->texts(), QStringList { "Artikkel A8 on inventuuris: 'Tass'" });
    // Costing on behalf of count 3 itself is allowed, so the cost of 12 returns although the
    // article is still on the count.
    k->StockCountActId = 3;
    EXPECT_DOUBLE_EQ(cost(QStringLiteral("'A8';'1';%1;'4'")).AsDouble(), 12.0);
    k->StockCountActId = 0;
    k->trKanne.Rollback();
}

// The workplace's default warehouse and cash desk are preferences; the
// user's own cash desk comes before the preference.
TEST_F(KanneFuncArt, DefaultWarehouseAndCashDesk)
{
    // Starts with no preferences at all, which must give 0 for both functions and not an error.
    ProgramPreferences().reset();
    auto reset = rtl::onScopeExit([] { ProgramPreferences().reset(); });
    EXPECT_EQ(call("$DEF_LADU()").AsInt(), 0);
    EXPECT_EQ(call("$DEF_KASSA()").AsInt(), 0);
    TPreferences prefs;
    prefs.DefaultWarehouse = QStringLiteral(" 12 ");
    prefs.DefaultCashDesk = QStringLiteral("7");
    // Assigns a copy: later changes to prefs take effect only after another assignment, as at the
    // end of this test. The blanks around 12 are ignored, while a text that is no number raises an
    // error.
    ProgramPreferences() = prefs;
    EXPECT_EQ(call("$DEF_LADU()").AsInt(), 12);
    EXPECT_EQ(call("$DEF_KASSA()").AsInt(), 7);
    // Cash desk 31 belongs to the current user through KAS_KOOD, so it wins over 7 from the
    // preferences. The row is deleted again below because it is written to the company itself.
    companySql(
        QStringLiteral("INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI, KAS_KOOD) VALUES (31, 'Minu kassa', "
                       "'%1')")
            .arg(dm->UserCode.trimmed()));
    EXPECT_EQ(call("$DEF_KASSA()").AsInt(), 31);
    companySql(QStringLiteral("DELETE FROM OMA_KASSAD WHERE KASSA_ID = 31"));
    prefs.DefaultWarehouse = QStringLiteral("x");
    ProgramPreferences() = prefs;
    EXPECT_THROW(call("$DEF_LADU()"), std::exception);
}

// Which default list holds depends on the day, whether there is one does
// not: a document asks once, and the next one asks again.
TEST_F(KanneFuncArt, ACompanyWithoutADefaultPriceListHasNoneOnAnyDayUntilTheNextDocumentFindsOne)
{
    const auto dayList = [this](int month) {
        return call(QStringLiteral("$DEF_HK('7';'0';$ENCODEDATE('2024';'%1';'1'))").arg(month));
    };
    companySql(QStringLiteral("UPDATE HK_PAIS SET KASUTA_VAIKIMISI = 0 WHERE HK_ID = 20"));
    // Puts the default mark back even if an assertion ends the test early; the $DEF_HK rows of the
    // value table need list 20 to be the default.
    const auto restore = rtl::onScopeExit(
        [] { companySql(QStringLiteral("UPDATE HK_PAIS SET KASUTA_VAIKIMISI = 1 WHERE HK_ID = 20")); });
    EXPECT_TRUE(dayList(3).IsNull());
    EXPECT_TRUE(dayList(7).IsNull());
    companySql(QStringLiteral("UPDATE HK_PAIS SET KASUTA_VAIKIMISI = 1 WHERE HK_ID = 20"));
    // Closing the document drops the remembered answer that there is no default list. Without this
    // step the restored mark would not be noticed, and both days would still give null.
    ASSERT_EQ(k->CloseKanne(true), 0);
    EXPECT_EQ(dayList(3).AsInt(), 20);
    EXPECT_EQ(dayList(7).AsInt(), 21);
}

// F wins although M was received earlier: the order is by expiry, 1 February before 1 March. E, D
// and C expire earlier still, in January, but are in another warehouse, cancelled or dated after 1
// April, so choosing one of them would show that a filter is gone. Expiry before the asked day
// does not rule a batch out.
TEST_F(KanneFuncArt, AutomaticBatchIsTheFirstToExpire)
{
    // not mandatory: no query, no list
    EXPECT_EQ(k->FindPartii("A2", 1, QString(), true, 1, day(2024, 4, 1)), "  ");
    EXPECT_EQ(k->FindPartii("A3", 1, QString(), true, 1, day(2024, 4, 1)), "F");
    EXPECT_EQ(call("$ART_PARTII('A3';'1';$ENCODEDATE('2024';'4';'1');'2')").AsText(), "F");
    EXPECT_TRUE(shownLists.empty());
    // the chosen batch is cached; another is read from its rows
    ASSERT_TRUE(k->FindArtPartiiData("A3", "F"));
    EXPECT_EQ(k->FindArtPartiiData("A3", "F")->PartiiLisainfo, "veebr");
    // This must stand before the $PARTII_LISAINFO call for M, which reads the batch and leaves it
    // in the cache; after that call the same lookup succeeds.
    EXPECT_FALSE(k->FindArtPartiiData("A3", "M"));
    EXPECT_EQ(call("$PARTII_LISAINFO('A3';'M')").AsText(), "marts");
    EXPECT_TRUE(k->FindArtPartiiData("A3", "M"));
    const VarData kolblik = call("$PARTII_KOLBLIK_KUNI('A3';'F')");
    EXPECT_EQ(kolblik.Type(), vtDate);
    EXPECT_EQ(kolblik.AsDateTime(), day(2024, 2, 1));
    EXPECT_TRUE(call("$PARTII_TOOTM_AEG('A3';'F')").IsNull());
    EXPECT_TRUE(call("$PARTII_EAN('A3';'F')").IsNull());
    EXPECT_TRUE(call("$PARTII_LISAINFO('A3';'NOPE')").IsNull());
    EXPECT_TRUE(call("$PARTII_LISAINFO('';'F')").IsNull());
    EXPECT_EQ(call("$PARTII_EAN('A4';'X')").AsText(), "EANX");
    EXPECT_EQ(call("$PARTII_ART_EAN('A4';'X')").AsText(), "EANX");
    // Batch F has no EAN of its own, so the article's barcode is used; A4 without a batch has
    // neither and gives null.
    EXPECT_EQ(call("$PARTII_ART_EAN('A3';'F')").AsText(), "4740003");
    EXPECT_EQ(call("$PARTII_ART_EAN('A3')").AsText(), "4740003");
    EXPECT_TRUE(call("$PARTII_ART_EAN('A4')").IsNull());
    EXPECT_EQ(
        call("$PARTII_KOLBLIK_KUNI_OSTUL('A1';$ENCODEDATE('2024';'1';'5'))").AsDateTime(), day(2024, 1, 15));
    EXPECT_TRUE(call("$PARTII_KOLBLIK_KUNI_OSTUL('A2';$ENCODEDATE('2024';'1';'5'))").IsNull());
    // a zero date or quantity opens nothing
    EXPECT_EQ(call("$ART_PARTII('A3';'1';'0';'1')").AsText(), "");
    EXPECT_EQ(call("$ART_PARTII('A3';'1';$ENCODEDATE('2024';'4';'1');'0')").AsText(), "");
    EXPECT_TRUE(shownLists.empty());
    EXPECT_TRUE(boxes->shown().empty());
}

// Checks the rows behind the list without showing it. The third argument is the least balance a
// batch must have, and the result tells whether there is anything to list.
TEST_F(KanneFuncArt, BatchListRowsAndBalances)
{
    ASSERT_TRUE(k->OpenPartiiOtsija("A3", 1, 0, day(2024, 4, 1)));
    // An assertion rather than an expectation, since the lines after it index the list.
    ASSERT_EQ(k->PartiiOtsija.size(), 2u);
    EXPECT_EQ(k->PartiiOtsija[0].SnNum, "F");
    EXPECT_EQ(k->PartiiOtsija[1].SnNum, "M");
    EXPECT_DOUBLE_EQ(k->PartiiOtsija[1].Jaak, 10);
    EXPECT_EQ(k->PartiiOtsija[1].EsimeneOst, day(2024, 1, 5));
    // minimum quantity 5: only 3 of X are left; below 0: no balance filter
    EXPECT_FALSE(k->OpenPartiiOtsija("A4", 1, 5, day(2024, 4, 1)));
    ASSERT_TRUE(k->OpenPartiiOtsija("A4", 1, -1, day(2024, 4, 1)));
    // Batch X received 5 into warehouse 1 and had 2 taken from it, which leaves 3.
    EXPECT_DOUBLE_EQ(k->PartiiOtsija[0].Jaak, 3);
    // the edited document's own rows count except the current row
    EXPECT_FALSE(k->OpenPartiiOtsija("A7", 1, 0, day(2024, 4, 1)));
    answers = { { "L_DOK_HEAD_ID", "50" }, { "L_DOK_READ_ID", "11" } };
    // Carries the new answers into the header variables. Document 50 is now the one being edited
    // and row 11 its current row, so only the 4 of row 10 counts, not 10.
    k->InitContInpVars(k->HeadInpVars.get());
    ASSERT_TRUE(k->OpenPartiiOtsija("A7", 1, 0, day(2024, 4, 1)));
    EXPECT_DOUBLE_EQ(k->PartiiOtsija[0].Jaak, 4);
}

// Walks through the list in automatic and free mode. The returned blanks carry meaning: two blanks
// mean no batch, either not required or given up, one blank is a batch without a number, and an
// empty text is a free list closed without a choice.
TEST_F(KanneFuncArt, ChoosingInTheList)
{
    // too little stock: the second try lists X and the user picks it
    picks = { 0 };
    // Quantity 5 is more than the 3 left of X, so nothing can be chosen automatically and the list
    // opens with X as row 0.
    EXPECT_EQ(k->FindPartii("A4", 1, QString(), true, 5, day(2024, 4, 1)), "X");
    ASSERT_EQ(shownLists.size(), 1u);
    EXPECT_EQ(captions.value(0), "Vali partii");
    // giving up asks; No shows the list again, Yes gives up
    picks = { -1, -1 };
    // Closing the list leads to the question; No opens it again, the second close asks again, and
    // Yes ends it. That makes two more lists, three in total, and uses up both picks.
    boxes->answer(ui::mrNo).answer(ui::mrYes);
    EXPECT_EQ(k->FindPartii("A4", 1, QString(), true, 5, day(2024, 4, 1)), "  ");
    EXPECT_EQ(shownLists.size(), 3u);
    EXPECT_EQ(boxes->texts(),
        QStringList({ "Kas soovid loobuda partii valikust", "Kas soovid loobuda partii valikust" }));
    // free mode: the list opens for any article; closing it gives nothing
    picks = { -1 };
    EXPECT_EQ(k->FindPartii("A2", 1, QString(), false, 1, day(2024, 4, 1)), "");
    EXPECT_EQ(shownLists.size(), 4u);
    EXPECT_EQ(boxes->texts().size(), 2);
    // free mode stands on the current batch; a batch without a number is one blank
    picks = { 1 };
    EXPECT_EQ(k->FindPartii("A3", 1, "M", false, 1, day(2024, 4, 1)), "M");
    // M expires after F and so stands in row 1; the list has to open on it because it was passed
    // as the current batch.
    EXPECT_EQ(startRows.back(), 1);
    picks = { 0 };
    EXPECT_EQ(k->FindPartii("A5", 1, QString(), true, 1, day(2024, 4, 1)), " ");
    // nothing with stock
    boxes->clearShown();
    // A6 requires a batch but has no movements, so the user gets an error box and the call returns
    // normally, whereas an unknown article raises an error.
    EXPECT_EQ(k->FindPartii("A6", 1, QString(), true, 1, day(2024, 4, 1)), "  ");
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, "Viga");
    EXPECT_EQ(boxes->last().text, "Ei suuda leida selles laos ühtegi jäägiga partiid");
    EXPECT_EQ(RaisedBy([&] { k->FindPartii("NOPE", 1, QString(), true, 1, day(2024, 4, 1)); }).text,
        "Tundmatu artikkel");
    // Without a chooser, a call that needs the list has to raise an error instead of returning as
    // if the user had given up. It comes last because the earlier steps need the scripted list.
    TdmKanne::InstallPartiiValija(nullptr);
    EXPECT_EQ(RaisedBy([&] { k->FindPartii("A4", 1, QString(), true, 5, day(2024, 4, 1)); }).text,
        "Partii valik ei ole saadaval");
}

} // namespace
