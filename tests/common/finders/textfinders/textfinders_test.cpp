/*
 * Exercises the text finders of TdmOtsija against a small seeded company: free text goes in, and a
 * key, a name or a record's data comes out. Where a finder falls back on a choice list, a scripted
 * chooser stands in for it, records the call it gets and returns a fixed answer, so a test can
 * tell a direct match from a choice. The fixture seeds the rows, builds the finder over the open
 * data module and drops the choosers afterwards. Lookups run in the data module's shared
 * transaction, which they leave open and the teardown rolls back.
 */
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <memory>
#include <vector>

namespace textfinderstest
{

using finders::TChooserCall;

// Currencies, VAT rates, partner places, banks and state-accounting codes
// whose codes and names overlap where a finder must see two rows, and a
// finder over the company. The lists a test needs are its own and go after
// it.
class TextFinders : public companytest::CompanySuite<TextFinders>
{
public:
    // The expected results depend on these rows, so a new row can turn a single match into an
    // ambiguous one. For example, a second currency named Euro would send that text to the list.
    // Place 11 has the same name and address so that one row matching twice can be told from two
    // rows matching. Doubled quotes are SQL escapes: 'O''K' is stored as O'K.
    static void makeCompanies()
    {
        QStringList seed;
        for (const char *sql :
            {
                "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')",
                "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EEK', 'Eesti kroon')",
                // Named by another currency's code.
                "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('XEU', 'EUR')",
                "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('O''K', 'Tsitaat')",
                // Rate 20 is another rate's percent.
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, NIMI) VALUES (5, 20, 'K20', 'Tavamäär')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, NIMI) VALUES (20, 9, 'K9', 'Vähendatud')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, NIMI) VALUES (7, 0, 'Õ0', 'Maksuvaba')",
                "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP) VALUES (1, 'Kask', 0)",
                "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP) VALUES (2, 'Tamm', 0)",
                "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AADR) VALUES (11, 1, 'Keskus', "
                "'Keskus')",
                "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AADR, POSTAADR) VALUES (12, 1, "
                "'Kontor', 'Pärnu mnt 5', 'Postkast 9')",
                "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AADR) VALUES (13, 1, 'Ladu', "
                "'Postkast 9')",
                "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) VALUES (21, 2, 'Kontor')",
                "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, BIC, RIIGI_KOOD) VALUES (1, 'Swedbank', "
                "'HABAEE2X', 'EE')",
                "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, BIC, RIIGI_KOOD) VALUES (2, 'SEB', 'EEUHEE2XXXX', "
                "'EE')",
                "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, BIC, RIIGI_KOOD) VALUES (3, 'Nordea', "
                "'NDEAFIHHXXX', 'FI')",
                "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, BIC, RIIGI_KOOD) VALUES (4, 'LHV', 'LHVBEE22', "
                "'EE')",
                "INSERT INTO R_ALLIKAD (R_ALLIKAS_KOOD, R_ALLIKAS_NIMI) VALUES ('S1', 'Riigieelarve')",
                "INSERT INTO R_ALLIKAD (R_ALLIKAS_KOOD, R_ALLIKAS_NIMI) VALUES ('S''2', 'Välisabi')",
                "INSERT INTO R_TEGEVUSALAD (R_TEGEVUSALA_KOOD, R_TEGEVUSALA_NIMI) VALUES ('01', "
                "'Üldised avalikud teenused')",
                "INSERT INTO R_RAHAVOO_KOODID (R_RAHAVOO_KOOD, R_RAHAVOO_NIMI) VALUES ('15', 'Tegevuskulud')",
                "INSERT INTO R_TEH_PARTNERID (R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_REGNR, "
                "R_TEH_PART_ALATES, R_TEH_PART_KUNI) VALUES ('P1', 'Ministeerium', '70000001', "
                "'2020-01-01', NULL)",
                "INSERT INTO R_TEH_PARTNERID (R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_ALATES, "
                "R_TEH_PART_KUNI) VALUES ('P2', 'Amet', '2019-05-01', '2024-12-31')",
            })
            seed << QString::fromUtf8(sql);
        addCompany({ .code = QStringLiteral("TEKST"), .file = QStringLiteral("tekst.fdb"), .seed = seed });
    }

protected:
    // Held through a shared_ptr by both the test and the chooser's lambda, so it stays valid
    // whichever of them lets go first.
    struct Recorded {
        std::vector<TChooserCall> calls;
    };

    // The scripted scope exists before the base set-up starts, so it also covers whatever that
    // set-up does. It is accordingly released last in TearDown.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    // The finders leave their transaction open, so it is rolled back here while dm is still in
    // place. dm is checked first because TearDown also runs after a set-up that failed before
    // there was a data module. Clearing the choosers keeps the lists of one test from answering in
    // the next.
    void TearDown() override
    {
        if (dm && dm->trBaasAndmed.InTransaction()) dm->trBaasAndmed.Rollback();
        CompanySuite::TearDown();
        finders::ClearChoosers();
        boxes.reset();
    }
    // The finder is built on *dm, so its life is tied to the opening and closing of the company
    // and not to SetUp and TearDown directly.
    void opened() override { finder = std::make_unique<TdmOtsija>(*dm); }
    void closing() override { finder.reset(); }

    // A list of the kind that records its calls and answers with the key,
    // setting the name when one is given.
    std::shared_ptr<Recorded> list(int kind, const QString &key, const QString &name = QString())
    {
        // Installing a second list of the same kind replaces the first, and later calls go to the
        // new record. A null key plays a cancelled list.
        auto recorded = std::make_shared<Recorded>();
        finders::InstallChooser(kind, [recorded, key, name](TChooserCall &call) {
            // The call is copied before the name is written to it, so the record shows what the
            // finder passed in and not the answer.
            recorded->calls.push_back(call);
            // Tests for null, not empty: a list installed without a name leaves call.name as the
            // finder set it.
            if (!name.isNull()) call.name = name;
            return key;
        });
        return recorded;
    }

    // Tests also compare its address with the transaction a chooser received, to prove that the
    // caller's transaction is passed on.
    db::Transaction &tr() { return dm->trBaasAndmed; }

    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<ui::ScriptedScope> boxes;
};

// --- find or choose ---------------------------------------------------------------------------

TEST_F(TextFinders, CurrencyByCodeOrNameElseTheList)
{
    // The key is padded on purpose. The expected answer is EEK without blanks, so the finder has
    // to trim what the list returns.
    auto currencies = list(4, QStringLiteral(" EEK "), QStringLiteral("Eesti kroon"));
    const struct {
        const char *typed;
        const char *expected;
        bool listOpens;
    } cases[] = {
        { "Euro", "EUR", false },
        { "  EEK ", "EEK", false },
        { "O'K", "O'K", false }, // a quote is part of the code
        { "Tsitaat", "O'K", false },
        { "EUR", "EEK", true }, // one currency's code and another's name
        { "euro", "EEK", true }, // letter case counts
        { "Rootsi kroon ja veel palju muud teksti", "EEK", true }, // longer than any code
        { "x' or '1'='1", "EEK", true },
        { "  ", "EEK", true },
    };
    // One record serves all cases, so it is emptied before each lookup. The size check is an
    // ASSERT because calls[0] is read right after it.
    for (const auto &c : cases) {
        currencies->calls.clear();
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(finder->FindValuuta(typed, &tr()), QString::fromUtf8(c.expected)) << c.typed;
        ASSERT_EQ(currencies->calls.size(), c.listOpens ? 1u : 0u) << c.typed;
        if (c.listOpens) {
            EXPECT_EQ(currencies->calls[0].text, typed) << "the list gets the text as typed";
            EXPECT_EQ(currencies->calls[0].transaction, &tr());
        }
    }
    EXPECT_TRUE(tr().InTransaction());

    // Kuld matches no seeded currency, so the lookup reaches this new list, whose null key comes
    // back as an empty result.
    list(4, QString());
    EXPECT_EQ(finder->FindValuuta(QStringLiteral("Kuld"), &tr()), QString()) << "cancelled";
}

TEST_F(TextFinders, VatRateByIdPercentCodeOrName)
{
    // The answer, 7 with Õ0, differs from what the direct matches give, except for the two cases
    // that name that same rate. For those the call count tells the two ways apart.
    auto rates = list(12, QStringLiteral("7 "), QStringLiteral("Õ0"));
    // A text is compared with id, percent, code and name together. So 9 finds rate 20 through its
    // percent, while 20 is both the id of the 9 percent rate and the percent of rate 5. Two rows
    // match, and the list decides.
    const struct {
        const char *typed;
        const char *expected;
        const char *code;
        bool listOpens;
    } cases[] = {
        { "9", "20", "K9", false }, // the percent
        { "7", "7", "Õ0", false }, // the id
        { "k20", "5", "K20", false }, // the code in other letter case
        { " õ0 ", "7", "Õ0", false },
        { "VÄHENDATUD", "20", "K9", false }, // the name
        { "20", "7", "Õ0", true }, // one rate's id and another's percent
        { "Tundmatu", "7", "Õ0", true },
        { "123456789012345678901234567890", "7", "Õ0", true }, // no number a rate has
        { "", "7", "Õ0", true },
    };
    for (const auto &c : cases) {
        rates->calls.clear();
        // Starts with a stale value, so a lookup that forgot to write the code would show up.
        QString code = QStringLiteral("vana");
        EXPECT_EQ(
            finder->FindKMMaar(QString::fromUtf8(c.typed), &tr(), true, &code), QString::fromUtf8(c.expected))
            << c.typed;
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.typed;
        ASSERT_EQ(rates->calls.size(), c.listOpens ? 1u : 0u) << c.typed;
        if (c.listOpens) {
            // byCode repeats the third argument of FindKMMaar, which is true in all these cases.
            EXPECT_TRUE(rates->calls[0].byCode) << c.typed;
        }
    }

    // Without a code wanted the same rows answer; the flag only steers the
    // list.
    EXPECT_EQ(finder->FindKMMaar(QStringLiteral("Tavamäär"), &tr(), false), QStringLiteral("5"));
    rates->calls.clear();
    // The text 20 is ambiguous and this list is cancelled after setting a name. The code must end
    // up empty: neither the old value nor the name from the cancelled list may remain.
    list(12, QString(), QStringLiteral("ei"));
    QString code = QStringLiteral("vana");
    EXPECT_EQ(finder->FindKMMaar(QStringLiteral("20"), &tr(), false, &code), QString());
    EXPECT_EQ(code, QString()) << "an ambiguous text clears the code";
}

TEST_F(TextFinders, PartnerPlaceWithinThePartner)
{
    // Place 13 is not the direct match of any case below, so an expected 13 always means that the
    // list answered.
    auto places = list(18, QStringLiteral("13"));
    // The partner narrows the search before rows are counted. Kontor gives 12 for partner 1 and 21
    // for partner 2, although the name occurs twice in the table. Postkast 9 is the postal address
    // of 12 and the address of 13, both of partner 1, so it stays ambiguous.
    const struct {
        const char *typed;
        int partner;
        const char *expected;
        bool listOpens;
    } cases[] = {
        { "Keskus", 1, "11", false }, // its address and its name: one place
        { "Kontor", 1, "12", false }, // partner 2 has one of that name too
        { "Kontor", 2, "21", false },
        { "Pärnu mnt 5", 1, "12", false },
        { " 12", 1, "12", false },
        { "21", 1, "13", true }, // another partner's place
        { "Postkast 9", 1, "13", true }, // one's postal address, another's address
        { "Keskus", 0, "13", true },
        { "", 1, "13", true },
    };
    for (const auto &c : cases) {
        places->calls.clear();
        EXPECT_EQ(
            finder->FindPartneriKoht(QString::fromUtf8(c.typed), &tr(), c.partner, QStringLiteral("Kask")),
            QString::fromUtf8(c.expected))
            << c.typed << '/' << c.partner;
        ASSERT_EQ(places->calls.size(), c.listOpens ? 1u : 0u) << c.typed << '/' << c.partner;
        if (c.listOpens) {
            // The partner's id travels in intKey and its name in secondKey, so the list can be
            // limited to the same partner as the direct search.
            EXPECT_EQ(places->calls[0].intKey, c.partner);
            EXPECT_EQ(places->calls[0].secondKey, QStringLiteral("Kask")) << "the caption's partner";
        }
    }
}

// The finder's field lookup runs the finders first and writes what they
// found; their lists open only when the text names no one row.
TEST_F(TextFinders, FieldLookupFindsWithoutTheList)
{
    // The lists are installed although the first lookups must not open them. Their answers differ
    // from the direct matches (EEK against EUR, 7 against 20, 13 against 12), so a wrongly opened
    // list shows in the cells as well as in the records.
    auto currencies = list(4, QStringLiteral("EEK"));
    auto rates = list(12, QStringLiteral("7"), QStringLiteral("Õ0"));
    auto places = list(18, QStringLiteral("13"));

    // ClearLookupFields gets just a field and a text, and fills the related key and name fields of
    // the same row. The table therefore holds both halves of each pair under the names the lookup
    // works with.
    db::MemTable rows;
    for (const char *name : { "VAL_KOOD", "VAL_NIMI", "KM_KOOD", "PART_KOHT_NIMI" })
        rows.addField(QLatin1String(name), db::FieldType::String, 40);
    for (const char *name : { "KM_ID", "PART_ID", "PART_KOHT_ID" })
        rows.addField(QLatin1String(name), db::FieldType::Integer);
    rows.CreateDataSet();
    rows.Append();
    // The place lookup takes its partner from this field of the row, since the call itself has no
    // argument for it.
    rows.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(1);
    rows.Post();

    const auto cell = [&rows](const char *name) { return rows.FieldByName(QLatin1String(name))->AsString(); };
    finder->ClearLookupFields(*rows.FieldByName(QStringLiteral("VAL_NIMI")), QStringLiteral("Euro"), &tr());
    EXPECT_EQ(cell("VAL_KOOD"), QStringLiteral("EUR"));
    EXPECT_EQ(cell("VAL_NIMI"), QStringLiteral("EUR")) << "a currency is named by its code";

    finder->ClearLookupFields(*rows.FieldByName(QStringLiteral("KM_KOOD")), QStringLiteral("k9"), &tr());
    EXPECT_EQ(cell("KM_ID"), QStringLiteral("20"));
    EXPECT_EQ(cell("KM_KOOD"), QStringLiteral("K9"));

    finder->ClearLookupFields(
        *rows.FieldByName(QStringLiteral("PART_KOHT_NIMI")), QStringLiteral("Pärnu mnt 5"), &tr());
    EXPECT_EQ(cell("PART_KOHT_ID"), QStringLiteral("12"));
    EXPECT_EQ(cell("PART_KOHT_NIMI"), QStringLiteral("12")) << "the place finder gives no name";
    EXPECT_TRUE(currencies->calls.empty() && rates->calls.empty() && places->calls.empty());

    // Not one row: the list decides, searching by code from the code field.
    finder->ClearLookupFields(*rows.FieldByName(QStringLiteral("KM_KOOD")), QStringLiteral("20"), &tr());
    ASSERT_EQ(rates->calls.size(), 1u);
    EXPECT_TRUE(rates->calls[0].byCode);
    EXPECT_EQ(cell("KM_ID"), QStringLiteral("7"));
    EXPECT_EQ(cell("KM_KOOD"), QStringLiteral("Õ0"));
    // Same text from the id field: the list opens again, this time with byCode off, so the field
    // the text was typed in decides that flag.
    finder->ClearLookupFields(*rows.FieldByName(QStringLiteral("KM_ID")), QStringLiteral("20"), &tr());
    EXPECT_FALSE(rates->calls[1].byCode);

    // EUR is the code of one currency and the name of another, so it needs a list. With none
    // installed the lookup throws, and VAL_KOOD keeps the value written by the first lookup.
    finders::ClearChoosers();
    EXPECT_THROW(finder->ClearLookupFields(
                     *rows.FieldByName(QStringLiteral("VAL_NIMI")), QStringLiteral("EUR"), &tr()),
        EAppError)
        << "no list to choose from";
    EXPECT_EQ(cell("VAL_KOOD"), QStringLiteral("EUR"));
}

// --- by outside keys --------------------------------------------------------------------------

TEST_F(TextFinders, BankByBicWithOrWithoutTheBranchCode)
{
    // A BIC has 8 characters, or 11 with a branch code, and XXX stands for the head office. Both
    // forms must find the bank whichever one is stored: HABAEE2XXXX finds HABAEE2X, and EEUHEE2X
    // finds EEUHEE2XXXX. Another branch such as 123 is no match, and 0 means that no bank was
    // found.
    const struct {
        const char *bic;
        int expected;
    } cases[] = {
        { "HABAEE2X", 1 },
        { "HABAEE2XXXX", 1 }, // the register leaves the branch code out
        { "EEUHEE2X", 2 }, // the register writes it
        { "EEUHEE2XXXX", 2 },
        { "HABAEE2Xxxx", 0 }, // the branch code is upper-case
        { "NDEAFIHH", 3 },
        { "LHVBEE22XXX", 4 },
        { "NDEAFIH", 0 },
        { "HABAEE2X123", 0 },
        { "NDEAFIHHXXXNDEAFIHHXXX", 0 }, // longer than any BIC
        { "x' OR '1'='1", 0 },
        { "", 0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(finder->FindPankByBIC(QString::fromUtf8(c.bic), tr()), c.expected) << c.bic;
    EXPECT_TRUE(tr().InTransaction()) << "the transaction is left open";
}

TEST_F(TextFinders, PartnerByOutsideIdLongerThanTheColumn)
{
    // An id too long to be stored cannot match, so the answer is 0 and not a database error,
    // whichever way the flag is set.
    EXPECT_EQ(finder->FindPartnerByExtID(QString(40, QLatin1Char('A')), tr(), true), 0);
    EXPECT_EQ(finder->FindPartnerByExtID(QString(40, QLatin1Char('A')), tr(), false), 0);
}

// --- lists that always open -------------------------------------------------------------------

TEST_F(TextFinders, SubAccountSearchOverEveryAccount)
{
    // Caught by hand because the message text is checked too, which EXPECT_THROW cannot do. This
    // has to come before the chooser is installed below.
    try {
        finder->FindAllkontoKontota(QStringLiteral("12"), &tr());
        ADD_FAILURE() << "no list, no choice";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Allkontode koondotsing ei ole saadaval"));
    }

    struct Asked {
        QString number, name;
        db::Transaction *transaction;
    };
    std::vector<Asked> asked;
    // The chooser captures both flags by reference, so the test switches between a choice, a
    // refusal and an error without installing it again.
    bool choose = true;
    bool fail = false;
    db::Query &shared = dm->Finance->quAllkontoKontota;
    finders::NamedChoosers().ChooseAllkontoKontota
        = [&](const QString &number, const QString &name, db::Transaction *transaction, QString &chosenNumber,
              QString &chosenName) {
              asked.push_back({ number, name, transaction });
              // The query is opened before either flag is looked at, so it is open on all three
              // ways out and closing it falls to the finder.
              shared.Open();
              if (fail) throw EAppError(QStringLiteral("otsing ebaõnnestus"));
              if (!choose) return false;
              chosenNumber = QStringLiteral(" 4711 ");
              chosenName = QStringLiteral("Puit OÜ");
              return true;
          };

    QString name;
    // Text made of digits goes to the number, trimmed, and other text goes to the name: 12 arrives
    // as a number, Puit 2 as a name, and an empty text leaves both empty. The chosen number is
    // trimmed as well.
    EXPECT_EQ(finder->FindAllkontoKontota(QStringLiteral(" 12 "), &tr(), &name), QStringLiteral("4711"));
    EXPECT_EQ(name, QStringLiteral("Puit OÜ"));
    EXPECT_FALSE(shared.Active()) << "the shared query is closed after the list";
    EXPECT_EQ(finder->FindAllkontoKontota(QStringLiteral("Puit 2"), nullptr), QStringLiteral("4711"));
    EXPECT_EQ(finder->FindAllkontoKontota(QString(), nullptr), QStringLiteral("4711"));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].number, QStringLiteral("12"));
    EXPECT_EQ(asked[0].name, QString());
    EXPECT_EQ(asked[0].transaction, &tr());
    EXPECT_EQ(asked[1].number, QString());
    EXPECT_EQ(asked[1].name, QStringLiteral("Puit 2"));
    EXPECT_TRUE(asked[2].number.isEmpty() && asked[2].name.isEmpty());

    // After a refusal the result is empty and the caller's name is not touched.
    choose = false;
    name = QStringLiteral("vana");
    EXPECT_EQ(finder->FindAllkontoKontota(QStringLiteral("12"), &tr(), &name), QString());
    EXPECT_EQ(name, QStringLiteral("vana"));

    fail = true;
    EXPECT_THROW(finder->FindAllkontoKontota(QStringLiteral("12"), &tr()), EAppError);
    EXPECT_FALSE(shared.Active()) << "closed also after an error";

    // The lookup kind of sub-accounts without an account comes here.
    fail = false;
    // Both flags go back to a successful choice, since the error case above left the chooser
    // throwing.
    choose = true;
    int intKey = 0;
    QString extra = QStringLiteral("-1"), extra1, extra2, extra3;
    EXPECT_EQ(finder->FindByKind(2, QStringLiteral("Puit"), &tr(), intKey, name, false, false, extra1, extra2,
                  extra3, &extra, QString()),
        QStringLiteral("4711"));
    EXPECT_EQ(name, QStringLiteral("Puit OÜ"));
    EXPECT_EQ(asked.back().name, QStringLiteral("Puit"));
}

TEST_F(TextFinders, PartnerFromTheFinancePartnerList)
{
    // Built by hand instead of with list(), because this chooser also has to fill extraOut1. The
    // finder turns that text, 1002, into the integer sub-account.
    auto partners = std::make_shared<Recorded>();
    finders::InstallChooser(14, [partners](TChooserCall &call) {
        partners->calls.push_back(call);
        call.name = QStringLiteral("Tamm");
        call.extraOut1 = QStringLiteral("1002");
        return QStringLiteral(" 2 ");
    });
    QString name;
    int subAccount = 0;
    EXPECT_EQ(finder->FindPartner(
                  QStringLiteral("Ta"), &tr(), QStringLiteral("2110"), name, &subAccount, true, true),
        QStringLiteral("2"));
    EXPECT_EQ(name, QStringLiteral("Tamm"));
    EXPECT_EQ(subAccount, 1002);
    ASSERT_EQ(partners->calls.size(), 1u);
    const TChooserCall &call = partners->calls[0];
    EXPECT_EQ(call.text, QStringLiteral("Ta"));
    EXPECT_EQ(call.transaction, &tr());
    EXPECT_EQ(call.contextKey, QStringLiteral("2110")) << "the account for new partner sub-accounts";
    EXPECT_TRUE(call.replacing);
    EXPECT_TRUE(call.readOnly);

    // The lookup kind: no account, no replacement, not read-only.
    int intKey = 0;
    // FindByKind ends in the same chooser, so its call is the second one in the record.
    QString extra1, extra2, extra3;
    EXPECT_EQ(finder->FindByKind(14, QStringLiteral("Ta"), &tr(), intKey, name, false, false, extra1, extra2,
                  extra3, nullptr, {}),
        QStringLiteral("2"));
    EXPECT_TRUE(partners->calls[1].contextKey.isEmpty());
    EXPECT_FALSE(partners->calls[1].replacing || partners->calls[1].readOnly);

    // The list sets a name and then cancels. Unlike the VAT rate finder, which clears its code,
    // this one leaves name and sub-account as the caller had them.
    list(14, QString(), QStringLiteral("ei"));
    name = QStringLiteral("vana");
    subAccount = 5;
    EXPECT_EQ(finder->FindPartner(QStringLiteral("Ta"), &tr(), QString(), name, &subAccount), QString());
    EXPECT_EQ(name, QStringLiteral("vana")) << "a cancelled list leaves the outputs";
    EXPECT_EQ(subAccount, 5);
}

// --- state-accounting codes -------------------------------------------------------------------

TEST_F(TextFinders, StateAccountingCodeNames)
{
    // The readers share one signature, so a member pointer lets a single table cover them. Codes
    // must match exactly, with no trimming or case folding: 1 does not find 01. Each reader looks
    // in its own table, so S1 is unknown among the cash-flow codes.
    const struct {
        bool (TdmOtsija::*read)(const QString &, QString &, db::Transaction &);
        const char *code;
        const char *expected; // nullptr: no such code
    } cases[] = {
        { &TdmOtsija::GetRAllikasNimi, "S1", "Riigieelarve" },
        { &TdmOtsija::GetRAllikasNimi, "S'2", "Välisabi" },
        { &TdmOtsija::GetRAllikasNimi, " S1", nullptr }, // taken as given
        { &TdmOtsija::GetRAllikasNimi, "s1", nullptr },
        { &TdmOtsija::GetRAllikasNimi, "S1' OR '1'='1", nullptr },
        { &TdmOtsija::GetRAllikasNimi, "S1234567890123", nullptr }, // longer than any code
        { &TdmOtsija::GetRTegevusalaNimi, "01", "Üldised avalikud teenused" },
        { &TdmOtsija::GetRTegevusalaNimi, "1", nullptr },
        { &TdmOtsija::GetRRahavooNimi, "15", "Tegevuskulud" },
        { &TdmOtsija::GetRRahavooNimi, "S1", nullptr },
    };
    for (const auto &c : cases) {
        QString name = QStringLiteral("vana");
        // A smart pointer has no ->* operator, hence get(). The result is true exactly when a name
        // is expected, and on a miss the old name must survive.
        EXPECT_EQ((finder.get()->*c.read)(QString::fromUtf8(c.code), name, tr()), c.expected != nullptr)
            << c.code;
        EXPECT_EQ(name, c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("vana")) << c.code;
    }
    EXPECT_TRUE(tr().InTransaction());

    // The outputs start with values so that empty columns have to overwrite them. P1 has no end
    // date, which must turn the valid date in to into an invalid one. P2 has no registration
    // number, which must clear the one left from P1.
    QString name, regNr = QStringLiteral("vana");
    QDate from, to = QDate(2000, 1, 1);
    ASSERT_TRUE(finder->GetRTehPartnerData(QStringLiteral("P1"), name, regNr, from, to, tr()));
    EXPECT_EQ(name, QStringLiteral("Ministeerium"));
    EXPECT_EQ(regNr, QStringLiteral("70000001"));
    EXPECT_EQ(from, QDate(2020, 1, 1));
    EXPECT_FALSE(to.isValid()) << "open-ended";
    ASSERT_TRUE(finder->GetRTehPartnerData(QStringLiteral("P2"), name, regNr, from, to, tr()));
    EXPECT_EQ(regNr, QString());
    EXPECT_EQ(to, QDate(2024, 12, 31));
    // An unknown code returns false and keeps the data of P2 read just before.
    EXPECT_FALSE(finder->GetRTehPartnerData(QStringLiteral("P3"), name, regNr, from, to, tr()));
    EXPECT_EQ(name, QStringLiteral("Amet")) << "untouched";
}

} // namespace textfinderstest
