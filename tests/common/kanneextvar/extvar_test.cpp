#include "common/desktop/inputdialog.h"
#include "common/docdesc/descbuilders.h"
#include "common/kanneextvar/kanneextvar.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/testsupport.h"

#include <map>
#include <vector>

namespace extvartest
{
namespace
{

// A pay card's description: the head from the card, one debit per card row
// of its amount times the card's factor (a further numeric variable), and a
// summary that credits what the entry owes in the presentation currency,
// under a reference found or added by the card number, on the sub-account
// the card names (none by default).
QByteArray PalkDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Palgakaart");
    TransHeaderDesc &h = desc.Header;
    h.KandeKuupVar = QStringLiteral("KUUP");
    h.DokKuupVar = QStringLiteral("KUUP");
    h.KandeSelgitus = QStringLiteral("Palk <#NR#>");
    h.DokTegNrVar = QStringLiteral("NR");
    h.PartNimiVar = QStringLiteral("NIMI");
    h.ValVar = QStringLiteral("VAL");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    for (const char *name : { "NR", "NIMI", "VAL", "AK" })
        AddVar(*head, QLatin1String(name), vtText);
    AddVar(*head, QStringLiteral("KUUP"), vtDate);
    ContVarGroup *read = AddGroup(desc, QStringLiteral("READ"));
    AddVar(*read, QStringLiteral("KONTO"), vtText);
    AddVar(*read, QStringLiteral("SUMMA"), vtFloat);
    TRowDesc *r = AddRow(*read, QStringLiteral("Kulu"), QStringLiteral("<#KONTO#>"));
    r->Dsumma = QStringLiteral("SUMMA * KOEF");
    r->ValVar = QStringLiteral("<#VAL#>");
    r->ReaString = QStringLiteral("Rida <#KONTO#>");
    r = AddRow(*AddGroup(desc, SummaryGroupName), QStringLiteral("Võlg"), QStringLiteral("2110"));
    r->ValVar = QStringLiteral("EUR");
    r->Allkonto = QStringLiteral("<#AK#>");
    r->Ksumma = QStringLiteral("$Y$_TOTAL_D + VAHE");
    r->ViiteOtsing = 4;
    return desc.SaveToBytes();
}

// Rows of one head group: four debits of 30 while the template's debit is
// below 100, a template that is never used, a row whose credit replaces its
// debit, and the credit that balances what the totals say.
QByteArray KordusDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Kordus");
    desc.Header.KandeKuupVar = QStringLiteral("KUUP");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("KUUP"), vtDate);
    TRowDesc *r = AddRow(*head, QStringLiteral("Osad"), QStringLiteral("6000"));
    r->Dsumma = QStringLiteral("30");
    r->RepeatCond = QStringLiteral("$Y$_CURRENT_D<100 ? 1 : 0");
    AddRow(*head, QStringLiteral("Ei"), QStringLiteral("6000"))->UseCond = QStringLiteral("0");
    r = AddRow(*head, QStringLiteral("Pool"), QStringLiteral("6100"));
    r->Dsumma = QStringLiteral("40");
    r->Ksumma = QStringLiteral("40");
    AddRow(*head, QStringLiteral("Kokku"), QStringLiteral("2110"))->Ksumma
        = QStringLiteral("$Y$_TOTAL_D - $Y$_TOTAL_K");
    return desc.SaveToBytes();
}

// The document the module posts, as values by variable name: the head's,
// the rows of READ, and the further numbers.
struct Dokument {
    std::map<QString, QString> head { { "KUUP", "02.05.2024" }, { "NR", "A-7" }, { "NIMI", "Ostja OÜ" },
        { "VAL", "USD" } };
    std::vector<std::map<QString, QString>> read { { { "KONTO", "6000" }, { "SUMMA", "100" } },
        { { "KONTO", "6100" }, { "SUMMA", "50" } } };
    std::map<QString, double> numbers { { "KOEF", 2 }, { "VAHE", 0 } };
    size_t row = 0;
    bool inRows = false;
    std::vector<std::pair<int, int>> posted;

    void plug(TdmKanneExtVar &k)
    {
        k.OnFirstInGroup = [this](ContVarGroup *) {
            row = 0;
            inRows = true;
            return !read.empty();
        };
        k.OnNextInGroup = [this](ContVarGroup *) { return ++row < read.size(); };
        k.OnGetContVar = [this](ContInpVar *v) {
            if (inRows && row < read.size())
                if (const auto it = read[row].find(v->GetName()); it != read[row].end())
                    return v->SetText(it->second);
            if (const auto it = head.find(v->GetName()); it != head.end() && !it->second.isEmpty())
                v->SetText(it->second);
        };
        k.OnGetSystemVar = [this](const QString &name, bool &found) {
            const auto it = numbers.find(name);
            found = it != numbers.end();
            return found ? it->second : 0.0;
        };
        k.OnKannePosted = [this](int headId, int kandeNr) { posted.push_back({ headId, kandeNr }); };
    }
};

// Company XV: cash, buyers, two cost accounts; dollars at 0.5 euros on the
// days of the tests; the pay-card kinds of two document types and the
// repeating kind.
class ExtVar : public companytest::MasterDataSuite<ExtVar>
{
public:
    static void makeCompanies()
    {
        for (const char *sql : {
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')",
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')",
                 "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2024-05-01', "
                 "0.5, 1)",
             })
            commonSql(QString::fromLatin1(sql));
        QStringList seed = {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Võlad', 1)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6000', 'Palgad', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6100', 'Maksud', 0)",
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Ostja OÜ')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('ARV', 'Arve')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEM', 'Memoriaalorder')",
            "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
                + testsupport::hexLiteral(PalkDesc()) + ", 'Palgakaart')",
            "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (2, "
                + testsupport::hexLiteral(KordusDesc()) + ", 'Kordus')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA, DOK_TYYP_KOOD) VALUES ('PALK', 1, 2, "
            "'ARV')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA, DOK_TYYP_KOOD) VALUES ('PALKM', 1, 2, "
            "'MEM')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('KORD', 2, 2)",
        };
        addCompany({ .code = QStringLiteral("XV"), .file = QStringLiteral("xv.fdb"), .seed = seed });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    }
    void TearDown() override
    {
        MasterDataSuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        MasterDataSuite::opened();
        k = std::make_unique<TdmKanneExtVar>(*dm, md.get());
        doc.plug(*k);
    }
    void closing() override
    {
        k.reset();
        MasterDataSuite::closing();
    }

    // The steps of a user: the kind, the origin, then a new entry or a new
    // version of the one given.
    bool post(const QString &kind, int headId = 0, const QString &dokTyyp = QString(), int dokNr = -1,
        int kandeNr = 0)
    {
        k->ReadTehLiik(kind);
        k->Paritolu = 51;
        if (headId > 0) return k->EditKanneHead(headId, dokTyyp, dokNr, kandeNr);
        k->PrepareKonteering();
        return k->NewKanneHead();
    }
    // A row as its values with "|" between them, a null as nothing.
    QStringList rowsOf(int headId, const char *columns)
    {
        QStringList out;
        for (const QVariantList &r :
            rows(QStringLiteral("SELECT %1 FROM KANDE_READ WHERE HEAD_ID = %2 ORDER BY REA_ID")
                     .arg(QLatin1String(columns))
                     .arg(headId))) {
            QStringList values;
            for (const QVariant &v : r)
                values << v.toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    int count(const char *table) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    QStringList shown() const { return (*boxes)->texts(); }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmKanneExtVar> k;
    Dokument doc;
};

using Rows = QList<QVariantList>;

TEST_F(ExtVar, PostsTheDocumentAndItsNewVersionsKeepTheNumberWhileTheTypeStays)
{
    ASSERT_TRUE(post(QStringLiteral("PALK"))) << shown().join('\n').toStdString();
    ASSERT_EQ(doc.posted.size(), 1u);
    const auto [headId, kandeNr] = doc.posted[0];
    EXPECT_GT(kandeNr, 0);
    EXPECT_EQ(k->KandeNr, kandeNr);
    const QVariantList head = rows(
        QStringLiteral(
            "SELECT STATE, KANDE_NR, KANDE_KUUP, DOK_KUUP, TRIM(DOK_TYYP), TEH_LIIK, KANDE_SELGITUS, "
            "VAL_KOOD, "
            "PVAL_KOOD, DOK_TEG_NR, PART_NIMI, PARITOLU, DOK_NR, VERSIOON, IIF(MADE_BY = CURRENT_USER, 1, "
            "0), IIF(MADE IS NULL, 0, 1) FROM KANDE_HEAD WHERE HEAD_ID = %1")
            .arg(headId))
                                  .value(0);
    EXPECT_EQ(head,
        (QVariantList { 0, kandeNr, QDate(2024, 5, 2), QDate(2024, 5, 2), "ARV", "PALK", "Palk A-7", "USD",
            "EUR", "A-7", "Ostja OÜ", 51, QVariant(), 1, 1, 1 }));
    // The card's rows in dollars at 0.5, the credit in euros under the
    // reference named by the card number; each row's other side holds 0.
    const int arveId = value(QStringLiteral("SELECT ARVE_ID FROM ARVE WHERE NIMI = 'A-7'")).toInt();
    EXPECT_GT(arveId, 0);
    EXPECT_EQ(rowsOf(headId, "KONTO_NR, VAL_KOOD, D_SUM_VAL, D_SUM, K_SUM_VAL, K_SUM, REA_SELGITUS, ARVE_ID"),
        QStringList({ "6000|USD|200|100|0|0|Rida 6000|", "6100|USD|100|50|0|0|Rida 6100|",
            QStringLiteral("2110|EUR|0|0|150|150||%1").arg(arveId) }));

    // Posted again: a new version of the same entry, the number the user
    // passed reported as it is, the document number kept for the same type.
    companySql(QStringLiteral("UPDATE KANDE_HEAD SET DOK_NR = 17 WHERE HEAD_ID = %1").arg(headId));
    doc.read.pop_back();
    ASSERT_TRUE(post(QStringLiteral("PALK"), headId, QStringLiteral("ARV"), 17, kandeNr));
    ASSERT_EQ(doc.posted.size(), 2u);
    const int second = doc.posted[1].first;
    EXPECT_EQ(doc.posted[1].second, kandeNr);
    EXPECT_EQ(rows(QStringLiteral("SELECT HEAD_ID, STATE, DOK_NR FROM KANDE_HEAD WHERE KANDE_NR = %1 "
                                  "ORDER BY HEAD_ID")
                       .arg(kandeNr)),
        (Rows { { headId, 1, 17 }, { second, 0, 17 } }));
    EXPECT_EQ(rowsOf(second, "KONTO_NR, D_SUM, K_SUM, ARVE_ID"),
        QStringList({ "6000|100|0|", QStringLiteral("2110|0|100|%1").arg(arveId) }));

    // Another type: no number from the module. The credit on a
    // sub-account its account has passes the check.
    doc.head["AK"] = "5";
    ASSERT_TRUE(post(QStringLiteral("PALKM"), second, QStringLiteral("ARV"), 17, kandeNr))
        << shown().join('\n').toStdString();
    const int third = doc.posted[2].first;
    EXPECT_EQ(
        value(QStringLiteral("SELECT DOK_NR FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(third)), QVariant());
    EXPECT_EQ(rowsOf(third, "KONTO_NR, ALLKONTO_NR"), QStringList({ "6000|", "2110|5" }));

    // Every row of every version carries its head's state, number, version
    // and dates as the head stands posted (or corrected); the first one's
    // document number was given to its head alone above.
    EXPECT_EQ(
        value(
            QStringLiteral(
                "SELECT COUNT(*) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE "
                "H.KANDE_NR = %1 AND (R.STATE IS DISTINCT FROM H.STATE OR R.KANDE_NR IS DISTINCT FROM "
                "H.KANDE_NR OR R.VERSIOON IS DISTINCT FROM H.VERSIOON OR R.KANDE_KUUP IS DISTINCT FROM "
                "H.KANDE_KUUP OR R.DOK_KUUP IS DISTINCT FROM H.DOK_KUUP OR R.DOK_TYYP IS DISTINCT FROM "
                "H.DOK_TYYP OR R.TEH_LIIK IS DISTINCT FROM H.TEH_LIIK OR (R.DOK_NR IS DISTINCT FROM H.DOK_NR "
                "AND H.HEAD_ID <> %2))")
                .arg(kandeNr)
                .arg(headId))
            .toInt(),
        0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = "
                                   "R.HEAD_ID WHERE H.KANDE_NR = %1 AND R.STATE = 0")
                        .arg(kandeNr))
                  .toInt(),
        2);

    // An entry that is no longer valid has no editing version: false, silently.
    EXPECT_FALSE(post(QStringLiteral("PALK"), headId, QStringLiteral("ARV"), 17, kandeNr));
    EXPECT_TRUE(shown().isEmpty()) << shown().join('\n').toStdString();
}

TEST_F(ExtVar, AnyErrorCancelsTheVersionAndShowsWhy)
{
    struct Case {
        const char *what;
        std::function<void(Dokument &)> spoil;
        QStringList expected; // parts of the text shown
    };
    const std::vector<Case> cases = {
        { "no entry date", [](Dokument &d) { d.head["KUUP"].clear(); }, { "Viga: Kande kuupäev puudub!" } },
        { "unknown variable in a formula", [](Dokument &d) { d.numbers.erase("KOEF"); },
            { "Viga: Konteering: Palgakaart, Rida: Kulu\r\n", "KOEF" } },
        { "account missing from the chart", [](Dokument &d) { d.read[1]["KONTO"] = "9999"; },
            { "Viga: Konteering: Palgakaart, Rida: Kulu\r\n(konto nr: 9999): " } },
        { "unbalanced", [](Dokument &d) { d.numbers["VAHE"] = 5; }, { "Viga: Kanne pole tasakaalus" } },
        // Refused by the database once the rows are written under the
        // posted head: the head's posting goes back with them.
        { "sub-account the account lacks", [](Dokument &d) { d.head["AK"] = "6"; },
            { "Viga: Kontol 2110 ei ole allkontot 6" } },
    };
    const int heads = count("KANDE_HEAD"), lines = count("KANDE_READ"), refs = count("ARVE");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        doc = Dokument {};
        c.spoil(doc);
        doc.plug(*k);
        (*boxes)->clearShown();
        EXPECT_FALSE(post(QStringLiteral("PALK")));
        EXPECT_TRUE(doc.posted.empty());
        ASSERT_EQ(shown().size(), 1) << shown().join('\n').toStdString();
        for (const QString &part : c.expected)
            EXPECT_TRUE(shown()[0].contains(part)) << shown()[0].toStdString();
        // Nothing stays: no head, no row, not the reference the build added.
        EXPECT_EQ(count("KANDE_HEAD"), heads);
        EXPECT_EQ(count("KANDE_READ"), lines);
        EXPECT_EQ(count("ARVE"), refs);
    }
}

TEST_F(ExtVar, RepeatsAreBoundedAndADroppedDebitIsNotCounted)
{
    doc.head = { { "KUUP", "03.05.2024" } };
    ASSERT_TRUE(post(QStringLiteral("KORD"))) << shown().join('\n').toStdString();
    // After 30, 60 and 90 the template repeats, after 120 it stops; the
    // row whose credit replaced its debit counts only the credit, so the
    // last row's 120 - 40 balances the entry.
    EXPECT_EQ(rowsOf(doc.posted.at(0).first, "KONTO_NR, D_SUM, K_SUM, VAL_KOOD"),
        QStringList({ "6000|30|0|EUR", "6000|30|0|EUR", "6000|30|0|EUR", "6000|30|0|EUR", "6100|0|40|EUR",
            "2110|0|80|EUR" }));
    EXPECT_EQ(k->Paritolu, 51);

    const int heads = count("KANDE_HEAD");
    k->MaxRowRepeats = 3;
    (*boxes)->clearShown();
    EXPECT_FALSE(post(QStringLiteral("KORD")));
    EXPECT_EQ(shown(),
        QStringList {
            "Viga: Konteering: Kordus, Rida: Osad\r\nRida kordub üle 3 korra, kordamise tingimus ei lõpe" });
    EXPECT_EQ(count("KANDE_HEAD"), heads);
}

// The input dialog's base, for its date check alone.
class DateDialog : public TfmContInputBase
{
public:
    void SetLookupResult(QLineEdit *, const QString &, const QString &) override { }
};

TEST(ExtVarDates, TypedDatesComeBackInTheShortFormatOrFailNamingTheText)
{
    rtl::FormatSettingsGuard restore;
    rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    rtl::formatSettings().DateSeparator = QLatin1Char('.');
    DateDialog dialog;
    dialog.dateSeparators = QStringLiteral("-/");
    const struct {
        const char *typed;
        const char *result; // null: refused
    } cases[] = {
        { "", "" },
        { "   ", "" },
        { "5.3.2024", "05.03.2024" },
        { "5-3-2024", "05.03.2024" },
        { "5/3/24", "05.03.2024" },
        { "31.02.2024", nullptr },
        { "eile", nullptr },
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        if (c.result) {
            EXPECT_EQ(dialog.CheckDateText(typed), QString::fromUtf8(c.result));
        } else {
            EXPECT_EQ(testsupport::ErrorText([&] { dialog.CheckDateText(typed); }),
                QStringLiteral("'%1' ei ole sobiv väärtus kuupäevale").arg(typed));
        }
    }
}

} // namespace
} // namespace extvartest
