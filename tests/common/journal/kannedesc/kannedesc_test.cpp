/*
 * Builds accounting entries from posting descriptions and scripted source documents, then checks
 * the stored rows, totals, references and errors. A test fills a ContDesc with variable groups and
 * row templates, connects a document through the module's handlers, and calls SetKonteering,
 * NewKanne and MakeKanneFromDesc in that order. The build fills the head variables, walks the
 * groups over the document's rows, evaluates the templates and, if asked, posts the entry. Other
 * tests drive single steps of this path, such as variable lists, currency choice and formula
 * variables, or the hooks by which a document module describes its source.
 */
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/journal/kanne.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>

#include <map>

namespace
{

// Company KDS: cash account 1000, partner account 2110, revenue accounts
// 4000 and 4100, two transaction kinds and one reference that exists before
// any entry is built.
QStringList KanneDescSeed()
{
    // Reference 50 is used by the row of entry 900 and reference 51 by no row, which is the
    // difference DropNewViited has to see. The R_DOK and L_DOK_HEAD rows share id 7 but carry
    // numbers 71 and 72, so a read from the wrong table shows.
    return {
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, ON_RAHA_KONTO) VALUES ('1000', 'Kassa', 0, 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4000', 'Müük', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4100', 'Teenused', 0)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, RES_OPT) VALUES ('VOLG', 'Meie võlg', 1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, RES_OPT) VALUES ('LAEK', 'Laekumine', 4)",
        "INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (40, 'Viide olemas')",
        "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (3, 'Ehitus')",
        "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, SUMMA) VALUES (7, 71, 12.5)",
        "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, VERSIOON, DOK_NR) VALUES (7, 1, 72)",
        "INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (50, 'Jagatud')",
        "INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (51, 'Üksik')",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP) VALUES (900, 900, 1, 0, "
        "'2024-03-01')",
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ARVE_ID, D_SUM) VALUES (900, 900, '2110', 50, 1)",
    };
}

// A source document scripted as values by variable name: the head's, and
// per group a list of rows.
struct ScriptedDoc {
    std::map<QString, QString> head;
    std::map<QString, std::vector<std::map<QString, QString>>> rows;
    // Together with row this is the cursor the three handlers share: the group last started and
    // the index of its current row. FirstInGroup has to set it before row values can be asked for.
    QString group;
    size_t row = 0;
    QStringList firstCalls;

    // The handlers capture this object by pointer, so the document must outlive each build that
    // the module runs with it.
    void plug(TdmKanne &k)
    {
        k.OnFirstInGroup = [this](ContVarGroup *g) {
            firstCalls << g->Name;
            group = g->Name;
            row = 0;
            // operator[] adds an empty list for a group the script does not name, so such a group
            // counts as one without rows.
            return !rows[group].empty();
        };
        // The index moves before it is tested: with three rows the calls see 1, 2 and 3, and 3 < 3
        // ends the group.
        k.OnNextInGroup = [this](ContVarGroup *) { return ++row < rows[group].size(); };
        k.OnGetContVar = [this](ContInpVar *v) {
            const auto &r = rows[group];
            // A row's value wins over a head value of the same name. While no row is current, as
            // when the head variables are filled, the head alone answers.
            if (row < r.size()) {
                const auto it = r[row].find(v->GetName());
                if (it != r[row].end()) return v->SetText(it->second);
            }
            const auto it = head.find(v->GetName());
            // A name found in neither place leaves the variable without a value; the script does
            // not raise.
            if (it != head.end()) v->SetText(it->second);
        };
    }
};

using testsupport::ErrorText;

class KanneDesc : public companytest::CompanySuite<KanneDesc>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("KDS"), .file = QStringLiteral("kds.fdb"), .seed = KanneDescSeed() });
    }

protected:
    void opened() override { k = std::make_unique<TdmKanne>(*dm); }
    void closing() override { k.reset(); }

    std::unique_ptr<TdmKanne> k;
};

TEST_F(KanneDesc, InputListsFillFromSourceAndDefaultsAndFindNamesExactly)
{
    ContVarGroup head(HeaderGroupName);
    AddVar(head, QStringLiteral("Klient"), vtText);
    // Differs from the variable above by case alone, and the two must stay separate in the list
    // and in searches.
    AddVar(head, QStringLiteral("klient"), vtText);
    AddVar(head, QStringLiteral("Summa"), vtFloat, true, QStringLiteral("2*3.5"));
    // Has no type of its own, and its default uses Klient, so it has to stand after Klient in the
    // list.
    AddVar(head, QStringLiteral("Nimi"), vtUndefined, true, QStringLiteral("Ostja <#Klient#>"));
    ContVarGroup group(QStringLiteral("READ"));
    AddVar(group, QStringLiteral("Klient"), vtText);

    QString answer = QStringLiteral("Kask");
    // answer is captured by reference, so assigning to it later changes what the next fill
    // receives.
    k->OnGetContVar
        = [&](ContInpVar *v) { v->SetText(v->GetName() == QLatin1String("klient") ? "väike" : answer); };
    k->BatchMode = true;
    // The first call makes the list from the group's definition and the second gives the variables
    // their values. The fill goes in definition order, which lets a default read the variables
    // before it.
    k->NewContInputList(&head, k->HeadInpVars);
    k->InitContInpVars(k->HeadInpVars.get());

    QStringList names;
    for (const ContInpVar *v : *k->HeadInpVars)
        names << v->GetName();
    EXPECT_EQ(names, QStringList({ "Klient", "klient", "Summa", "Nimi" }));
    EXPECT_EQ(k->FindContInpVar(QStringLiteral("Klient"))->AsString(), QStringLiteral("Kask"));
    EXPECT_EQ(k->FindContInpVar(QStringLiteral("klient"))->AsString(), QStringLiteral("väike"));
    EXPECT_EQ(k->FindContInpVar(QStringLiteral("KLIENT")), nullptr);
    const ContInpVar *summa = k->FindContInpVar(QStringLiteral("Summa"));
    EXPECT_TRUE(summa->Hidden);
    // The definition gives no caption, so the list makes one from the name and a colon.
    EXPECT_EQ(summa->Caption, QStringLiteral("Summa:"));
    EXPECT_EQ(summa->Value->Type(), vtFloat);
    // The default is evaluated as a formula: 2*3.5 gives 7.
    EXPECT_DOUBLE_EQ(summa->AsFloat(), 7.0);
    // Type 0 takes the default's text; it reads the variable before it.
    const ContInpVar *nimi = k->FindContInpVar(QStringLiteral("Nimi"));
    EXPECT_EQ(nimi->Value->Type(), vtText);
    EXPECT_EQ(nimi->AsString(), QStringLiteral("Ostja Kask"));

    // A group variable hides the head variable of its name while its list exists.
    answer = QStringLiteral("Grupp");
    k->NewContInputList(&group, k->CurInpVars);
    k->InitContInpVars(k->CurInpVars.get());
    EXPECT_EQ(k->FindContInpVar(QStringLiteral("Klient"))->AsString(), QStringLiteral("Grupp"));
    // The group list has no Summa, so the search goes on to the head list and returns the same
    // object as before.
    EXPECT_EQ(k->FindContInpVar(QStringLiteral("Summa")), summa);
    k->CurInpVars.reset();
    EXPECT_EQ(k->FindContInpVar(QStringLiteral("Klient"))->AsString(), QStringLiteral("Kask"));

    // Without a handler the fill falls back to the base GetContVar, which raises.
    k->OnGetContVar = nullptr;
    EXPECT_EQ(ErrorText([&] { k->InitContInpVars(k->HeadInpVars.get()); }),
        QStringLiteral("TdmKanne::GetContVar direct call"));
}

TEST_F(KanneDesc, HiddenVariableWithoutDefaultStopsTheFill)
{
    ContVarGroup group(QStringLiteral("READ"));
    AddVar(group, QStringLiteral("A"), vtText);
    AddVar(group, QStringLiteral("B"), vtText, true, QStringLiteral("'x'"));
    AddVar(group, QStringLiteral("C"), vtText);
    QString answer = QStringLiteral("1");
    k->OnGetContVar = [&](ContInpVar *v) { v->SetText(answer); };
    k->BatchMode = true;
    k->NewContInputList(&group, k->CurInpVars);
    k->InitContInpVars(k->CurInpVars.get());
    // A complete first fill gives A and C the value 1, so the later checks can tell old values
    // from new ones.
    ASSERT_EQ(k->FindContInpVar(QStringLiteral("C"))->AsString(), QStringLiteral("1"));

    // The list keeps the definition it was built from; blanks are no default.
    k->CurInpVars->FindObject(QStringLiteral("B"))->DefaultValue = QStringLiteral("   ");
    answer = QStringLiteral("2");
    EXPECT_EQ(ErrorText([&] { k->InitContInpVars(k->CurInpVars.get()); }),
        QStringLiteral("TdmKanne::Hidden GetContVar without sDefVal"));
    // The fill stops at B and undoes nothing: A already has the new 2, B has lost its value and C
    // still holds the old 1. After such an error the list is a mix of two fills and must not be
    // used as one.
    EXPECT_EQ(k->FindContInpVar(QStringLiteral("A"))->AsString(), QStringLiteral("2"));
    EXPECT_FALSE(k->FindContInpVar(QStringLiteral("B"))->HasValue());
    EXPECT_EQ(k->FindContInpVar(QStringLiteral("C"))->AsString(), QStringLiteral("1"));
}

// A sales description: the head from the document, one credit row per
// document row (rows of no amount skipped), and a summary that debits the
// cash account with what the credits made.
class SalesDesc
{
public:
    SalesDesc()
    {
        // The blanks around this name, and around the project below, are there to be trimmed: the
        // tests expect Müük in the error text and project 3 in the head.
        desc.Name = QStringLiteral(" Müük ");
        desc.Header.KandeKuupVar = QStringLiteral("KUUP");
        desc.Header.KandeSelgitus = QStringLiteral("Arve <#NR#>");
        desc.Header.DokTegNrVar = QStringLiteral("NR");
        desc.Header.PartNimiVar = QStringLiteral("KLIENT");
        desc.Header.DefVal = QStringLiteral("EUR");
        desc.Header.DefProjekt = QStringLiteral(" 3 ");
        ContVarGroup *head = AddGroup(desc, HeaderGroupName);
        AddVar(*head, QStringLiteral("KUUP"), vtDate);
        AddVar(*head, QStringLiteral("NR"), vtText);
        AddVar(*head, QStringLiteral("KLIENT"), vtText);
        // A group with a variable but no row template. The build has nothing to make from it and
        // so does not ask the document for its rows.
        AddVar(*AddGroup(desc, QStringLiteral("TYHI")), QStringLiteral("X"), vtText);
        read = AddGroup(desc, QStringLiteral("READ"));
        AddVar(*read, QStringLiteral("KONTO"), vtText);
        AddVar(*read, QStringLiteral("SUMMA"), vtFloat);
        TRowDesc *r = AddRow(*read, QStringLiteral("Tulu"), QStringLiteral("<#KONTO#>"));
        // A result of 0 skips the template for this document row. Amounts of 100, 0 and 50
        // therefore give two rows, with credits of 200 and 100 after the doubling below.
        r->UseCond = QStringLiteral("SUMMA>0 ? 1 : 0");
        r->Ksumma = QStringLiteral("SUMMA*2");
        r->ReaString = QStringLiteral("Rida <#KONTO#>");
        ContVarGroup *sum = AddGroup(desc, SummaryGroupName);
        r = AddRow(*sum, QStringLiteral("Kassa"), QStringLiteral("1000"));
        // This total runs over the whole entry: 200 + 100 from the group before makes the debit
        // 300.
        r->Dsumma = QStringLiteral("$Y$_TOTAL_K");
        r->ReaString = QStringLiteral("Kokku <#NR#>");
        // The group totals start again in each group: only the row above.
        r = AddRow(*sum, QStringLiteral("Kontroll"), QStringLiteral("1000"));
        // The one summary row so far is a debit, so the group's credit is 0 and the amount is 0 +
        // 7 = 7. If the group totals were carried over from READ, it would be 307.
        r->Ksumma = QStringLiteral("$Y$_GROUP_K + 7");
        // Repeats add to the current totals of their template.
        r = AddRow(*sum, QStringLiteral("Kordus"), QStringLiteral("1000"));
        r->Dsumma = QStringLiteral("1");
        // The template's own debit total grows to 1, 2 and 3 as rows are added, and 3<3 ends the
        // repeat, which leaves three rows of 1.
        r->RepeatCond = QStringLiteral("$Y$_CURRENT_D_VAL<3 ? 1 : 0");
        r = AddRow(*sum, QStringLiteral("Ei tehta"), QStringLiteral("1000"));
        r->UseCond = QStringLiteral("0");
    }

    ContDesc desc;
    // Points to the READ group inside desc, so that a test can alter one of its templates; it is
    // good for as long as desc is.
    ContVarGroup *read = nullptr;
};

TEST_F(KanneDesc, ExpandsTheGroupsOverTheSourceRowsAndPosts)
{
    SalesDesc sales;
    ScriptedDoc doc;
    doc.head = { { "KUUP", "15.03.2024" }, { "NR", "A-17" }, { "KLIENT", "Ostja OÜ" } };
    doc.rows["READ"] = { { { "KONTO", "4000" }, { "SUMMA", "100" } },
        { { "KONTO", "4100" }, { "SUMMA", "0" } }, { { "KONTO", "4100" }, { "SUMMA", "50" } } };
    doc.plug(*k);
    // The module is given the address of the description, so the object has to stay alive until
    // the build is over.
    k->SetKonteering(&sales.desc, false);
    k->Paritolu = 9;
    const int headId = k->NewKanne(0);
    // A result of 0 or less means that no entry was made; the reason is then in LastLoadError.
    ASSERT_GT(headId, 0) << k->LastLoadError.toStdString();

    // With true the build also posts, which takes the entry to the valid state. It switches
    // BatchMode off again and frees both variable lists, so no value of this document can reach
    // the next one.
    k->MakeKanneFromDesc(true);
    EXPECT_EQ(k->GetKandeState(), ksKehtiv);
    EXPECT_FALSE(k->BatchMode);
    EXPECT_EQ(k->HeadInpVars, nullptr);
    EXPECT_EQ(k->CurInpVars, nullptr);
    // Groups without rows and the summary never ask the source.
    EXPECT_EQ(doc.firstCalls, QStringList({ "READ" }));
    // The reads below run outside the module's transaction and would not see the entry before this
    // commit.
    k->trKanne.Commit();

    const QList<QVariantList> head
        = rows(QStringLiteral("SELECT KANDE_KUUP, KANDE_SELGITUS, DOK_TEG_NR, PART_NIMI, VAL_KOOD, PARITOLU, "
                              "PROJEKT_ID "
                              "FROM KANDE_HEAD WHERE HEAD_ID = %1")
                   .arg(headId));
    ASSERT_EQ(head.size(), 1);
    EXPECT_EQ(head[0][0].toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(head[0][1].toString(), QStringLiteral("Arve A-17"));
    EXPECT_EQ(head[0][2].toString(), QStringLiteral("A-17"));
    EXPECT_EQ(head[0][3].toString(), QStringLiteral("Ostja OÜ"));
    EXPECT_EQ(head[0][4].toString(), QStringLiteral("EUR"));
    EXPECT_EQ(head[0][5].toInt(), 9);
    EXPECT_EQ(head[0][6].toInt(), 3);

    struct Expected {
        const char *konto;
        double dVal, kVal, d, k;
        const char *selgitus;
    };
    // The expected rows follow the order of the templates. The document row of amount 0 leaves no
    // trace, nor does the last summary template, whose condition is 0.
    const Expected expected[] = {
        { "4000", 0, 200, 0, 200, "Rida 4000" },
        { "4100", 0, 100, 0, 100, "Rida 4100" },
        { "1000", 300, 0, 300, 0, "Kokku A-17" },
        { "1000", 0, 7, 0, 7, "" },
        { "1000", 1, 0, 1, 0, "" },
        { "1000", 1, 0, 1, 0, "" },
        { "1000", 1, 0, 1, 0, "" },
    };
    // REA_ID gives the order in which the rows were made. COALESCE turns an unused amount or text
    // into 0 or an empty string, so nulls need no cases of their own.
    const QList<QVariantList> got
        = rows(QStringLiteral("SELECT KONTO_NR, COALESCE(D_SUM_VAL, 0), "
                              "COALESCE(K_SUM_VAL, 0), COALESCE(D_SUM, 0), "
                              "COALESCE(K_SUM, 0), COALESCE(REA_SELGITUS, ''), VAL_KOOD, PROJEKT_ID "
                              "FROM KANDE_READ WHERE HEAD_ID = %1 ORDER BY REA_ID")
                   .arg(headId));
    // An assertion that ends the test, because the loop runs over the rows read and indexes
    // expected with the same number.
    ASSERT_EQ(got.size(), int(std::size(expected)));
    for (int i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i][0].toString().trimmed(), QLatin1String(expected[i].konto));
        EXPECT_DOUBLE_EQ(got[i][1].toDouble(), expected[i].dVal);
        EXPECT_DOUBLE_EQ(got[i][2].toDouble(), expected[i].kVal);
        EXPECT_DOUBLE_EQ(got[i][3].toDouble(), expected[i].d);
        EXPECT_DOUBLE_EQ(got[i][4].toDouble(), expected[i].k);
        EXPECT_EQ(got[i][5].toString(), QString::fromUtf8(expected[i].selgitus));
        EXPECT_EQ(got[i][6].toString(), QStringLiteral("EUR"));
        // Templates without a project take the head's.
        EXPECT_EQ(got[i][7].toInt(), 3);
    }
}

TEST_F(KanneDesc, DescriptionWithoutHeadGroupWritesNothing)
{
    ContDesc desc;
    // A group under this name does not count as the head group. The build must notice that before
    // it makes the row of this template.
    AddRow(*AddGroup(desc, QStringLiteral("header_group")), QStringLiteral("R"), QStringLiteral("1000"));
    k->SetKonteering(&desc, false);
    ASSERT_GT(k->NewKanne(0), 0);
    EXPECT_EQ(
        ErrorText([&] { k->MakeKanneFromDesc(false); }), QStringLiteral("Puudub konteeringu põhigrupp"));
    // Must be off after an error too, or the module would go on behaving as if a build were
    // running.
    EXPECT_FALSE(k->BatchMode);
    EXPECT_EQ(k->GetKandeState(), ksUus);
    // Reads the rows again, so that the check does not rest on what the dataset had loaded before
    // the failed build.
    k->quKandeRead.Refresh();
    EXPECT_TRUE(k->quKandeRead.IsEmpty());
}

TEST_F(KanneDesc, RowErrorNamesDescriptionAndRowAndTheUnpostedEntryStaysOpen)
{
    SalesDesc sales;
    // The right operand is missing, so the evaluator fails when this template's credit is
    // computed.
    sales.read->Rows[0]->Ksumma = QStringLiteral("SUMMA*");
    ScriptedDoc doc;
    doc.head = { { "KUUP", "15.03.2024" }, { "NR", "A-18" } };
    doc.rows["READ"] = { { { "KONTO", "4000" }, { "SUMMA", "100" } } };
    doc.plug(*k);
    k->SetKonteering(&sales.desc, false);
    const int headId = k->NewKanne(0);
    ASSERT_GT(headId, 0);

    const QString text = ErrorText([&] { k->MakeKanneFromDesc(false); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("Konteering: Müük\nRida: Tulu\n"))) << text.toStdString();
    // The evaluator's own message must follow the two lines that name the description and the
    // template; its wording is left open here.
    EXPECT_GT(text.size(), QStringLiteral("Konteering: Müük\nRida: Tulu\n").size());
    EXPECT_FALSE(k->BatchMode);
    EXPECT_EQ(k->GetKandeState(), ksUus);
    // The build was not asked to post, so after the error the new entry is still the current one
    // and its caller decides what becomes of it.
    EXPECT_EQ(k->CurrentHeadId(), headId);
    // The row being filled when the formula failed must not stay in edit mode.
    EXPECT_FALSE(k->quKandeRead.Editing());
}

TEST_F(KanneDesc, LeasingCurrencyOfARowWithoutContract)
{
    ContDesc desc;
    desc.Header.DefVal = QStringLiteral(" USD ");
    k->SetKonteering(&desc, false);
    TRowDesc row;
    auto lep = std::make_shared<kanne::LepValBuf>();
    lep->GraafVal = QStringLiteral("SEK");
    lep->ArvVal = QStringLiteral("NOK");
    // Contract values are put into the list by hand, so the choice of currency can be tested
    // without a document.
    k->LepValList.push_back(lep);
    // The currency can be given as a marked variable with blanks around it or, as further down, by
    // the bare variable name. This one picks the ArvVal field, the other GraafVal.
    row.ValVar = QStringLiteral(" <#$Y$_LEP_ARVE_VAL#> ");
    EXPECT_EQ(k->ReaValuuta(row), QStringLiteral("NOK"));
    row.ValVar = QStringLiteral("$Y$_LEP_VAL");
    EXPECT_EQ(k->ReaValuuta(row), QStringLiteral("SEK"));
    // With no contract values the head template's currency, then the base one.
    k->LepValList.clear();
    // The template still names a contract variable. With the list empty it gives nothing, and the
    // head's currency is used, trimmed to USD.
    EXPECT_EQ(k->ReaValuuta(row), QStringLiteral("USD"));
    desc.Header.DefVal.clear();
    EXPECT_EQ(k->ReaValuuta(row), dm->GetBaseCurrency(QDate()));
}

// Rows that find or add their reference by name: the document's rows name
// one reference that exists and one that the build adds.
class ReferenceDesc
{
public:
    // The word chooses how the second template behaves. With evaluator its formula is broken and
    // the build raises; with refused it has no amount, so the failure comes at posting. Another
    // word gives a credit of 10 that balances the debit of the first template.
    explicit ReferenceDesc(const QString &failure)
    {
        desc.Name = QStringLiteral("Viited");
        desc.Header.DefVal = QStringLiteral("EUR");
        AddGroup(desc, HeaderGroupName);
        ContVarGroup *read = AddGroup(desc, QStringLiteral("READ"));
        AddVar(*read, QStringLiteral("VIIDE"), vtText);
        TRowDesc *r = AddRow(*read, QStringLiteral("Ostja"), QStringLiteral("2110"));
        r->ViiteOtsing = 4;
        r->ViideVar = QStringLiteral("<#VIIDE#>");
        r->Dsumma = QStringLiteral("10");
        r = AddRow(*read, QStringLiteral("Vigane"), QStringLiteral("4000"));
        if (failure == QLatin1String("evaluator"))
            r->Ksumma = QStringLiteral("10+");
        else if (failure == QLatin1String("refused"))
            r->ReaString = QStringLiteral("no amount: posting refuses the entry");
        else
            r->Ksumma = QStringLiteral("10");
    }
    ContDesc desc;
};

TEST_F(KanneDesc, GivenUpEntryLeavesNoNewReferencesBehind)
{
    struct Case {
        const char *failure;
        bool posts;
    };
    // The two failures strike at different stages, one during the build and one at posting; the
    // last case shows that a posted entry keeps its reference.
    const Case cases[] = { { "evaluator", false }, { "refused", false }, { "none", true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.failure);
        // A name of its own per case keeps one case's leftovers out of the next one's count.
        const QString uus = QStringLiteral("Viide uus ") + QLatin1String(c.failure);
        ReferenceDesc refs { QLatin1String(c.failure) };
        ScriptedDoc doc;
        // The new name comes first and last. The reference added for the first row must be found
        // again for the third, so a posted entry leaves one ARVE row and not two.
        doc.rows["READ"] = { { { "VIIDE", uus } }, { { "VIIDE", "Viide olemas" } }, { { "VIIDE", uus } } };
        doc.plug(*k);
        k->SetKonteering(&refs.desc, false);
        const int headId = k->NewKanne(0);
        ASSERT_GT(headId, 0);

        const QString text = ErrorText([&] { k->MakeKanneFromDesc(true); });
        // The broken formula is the one case that raises. A refused posting gives no error text
        // here and shows only in the state of the entry.
        EXPECT_EQ(text.isEmpty(), c.failure != QLatin1String("evaluator")) << text.toStdString();
        EXPECT_EQ(k->GetKandeState() == ksKehtiv, c.posts);
        // Giving up an entry may already have ended the transaction. Whatever is left gets
        // committed, so that a forgotten reference or entry would show in the reads below.
        if (k->trKanne.Active()) k->trKanne.Commit();

        // Found references stay; added ones stay only with a posted entry.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE ARVE_ID = 40")).toInt(), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE NIMI = '%1'").arg(uus)).toInt(),
            c.posts ? 1 : 0);
        // In this table 3 marks a version being edited and 5 a new one. When a build that should
        // post fails, the entry is given up and not left open, unlike after a build called with
        // false.
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1 AND STATE IN (3, 5)")
                      .arg(headId))
                .toInt(),
            0);
        if (c.posts) {
            const QList<QVariantList> arved
                = rows(QStringLiteral("SELECT R.ARVE_ID, A.NIMI FROM KANDE_READ R "
                                      "JOIN ARVE A ON A.ARVE_ID = R.ARVE_ID WHERE "
                                      "R.HEAD_ID = %1 ORDER BY R.REA_ID")
                           .arg(headId));
            ASSERT_EQ(arved.size(), 3);
            EXPECT_EQ(arved[0][1].toString(), uus);
            EXPECT_EQ(arved[1][0].toInt(), 40);
            // The first and third rows share one reference id.
            EXPECT_EQ(arved[2][0], arved[0][0]);
        }
    }

    // A build that does not post leaves the entry to its caller: cancelling
    // it takes the references the build added along.
    const QString uus = QStringLiteral("Viide tühistatud");
    ReferenceDesc refs { QStringLiteral("none") };
    ScriptedDoc doc;
    doc.rows["READ"] = { { { "VIIDE", uus } }, { { "VIIDE", "Viide olemas" } } };
    doc.plug(*k);
    k->SetKonteering(&refs.desc, false);
    ASSERT_GT(k->NewKanne(0), 0);
    k->MakeKanneFromDesc(false);
    EXPECT_EQ(k->GetKandeState(), ksUus);
    // The count is read outside the module's transaction, so the reference is committed by now
    // although the entry is still new. Ending the entry's transaction could not remove it;
    // cancelling has to delete it.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE NIMI = '%1'").arg(uus)).toInt(), 1);
    EXPECT_EQ(k->CancelKanne(true), -11);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE NIMI = '%1'").arg(uus)).toInt(), 0);
    // Reference 40 was found, not added by the build, so cancelling must spare it.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE ARVE_ID = 40")).toInt(), 1);
}

TEST_F(KanneDesc, DroppedReferencesSpareThoseOtherEntriesUse)
{
    k->NewViited = { 50, 51 };
    // There is no entry 901, so the row of entry 900 counts as use by another entry and keeps
    // reference 50. No row uses 51, so it goes.
    k->DropNewViited(901);
    // The list is emptied even though 50 was spared, so a later call cannot take it up again by
    // itself.
    EXPECT_TRUE(k->NewViited.empty());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE ARVE_ID = 50")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE ARVE_ID = 51")).toInt(), 0);
    // The rows of the entry given up do not keep its references.
    k->NewViited = { 50 };
    k->DropNewViited(900);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE WHERE ARVE_ID = 50")).toInt(), 0);
}

// A document module that names its transaction kind and class.
class DocKanne : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;
    // Plain fields, so a test can set the answers of the two hooks after the module is made.
    QString TehLiik;
    int Klass = 0;
    QString GetTehLiikKood() override { return TehLiik; }
    int GetDokKlass() override { return Klass; }
};

// A document whose head names its base document by two fields.
class BaseDocKanne : public TdmKanne
{
public:
    // The base part is built first, so trKanne exists when head takes its address. The query is
    // opened at once because the two hooks below return fields of its current row.
    BaseDocKanne(TdmTolvarMainData &dm, const QString &select)
        : TdmKanne(dm)
        , head(&dm.dbFirma, &trKanne)
    {
        head.setSQL(select);
        head.Open();
    }
    db::Field *GetAlusDokIdField() override { return head.FieldByName(QStringLiteral("ALUSDOK_ID")); }
    db::Field *GetAlusDokKlassField() override { return head.FieldByName(QStringLiteral("ALUSDOK_KLASS")); }
    // A member of the derived class is destroyed before the base part, so the query is gone before
    // the transaction it uses.
    db::Query head;
};

TEST_F(KanneDesc, BaseDocumentOfEitherClassIsReadByItsFields)
{
    struct Case {
        const char *select;
        bool opens;
        int dokNr;
    };
    // Both documents have id 7, so the class must pick the table: 1 reads number 71 and 2 reads
    // number 72. A null id opens nothing, which gives an empty text and, as a number, 0.
    const Case cases[] = {
        { "SELECT 7 AS ALUSDOK_ID, 1 AS ALUSDOK_KLASS FROM RDB$DATABASE", true, 71 },
        { "SELECT 7 AS ALUSDOK_ID, 2 AS ALUSDOK_KLASS FROM RDB$DATABASE", true, 72 },
        { "SELECT CAST(NULL AS INTEGER) AS ALUSDOK_ID, 1 AS ALUSDOK_KLASS FROM RDB$DATABASE", false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.select);
        BaseDocKanne d(*dm, QLatin1String(c.select));
        EXPECT_EQ(d.OpenAlusDokAndmed(), c.opens);
        bool found = false;
        // The base document's fields are variables in every mode, found
        // also when there is none.
        EXPECT_EQ(d.GetVarValue(QStringLiteral("ALUSDOKUMENT.DOK_NR"), found),
            c.opens ? QString::number(c.dokNr) : QString());
        EXPECT_TRUE(found);
        EXPECT_DOUBLE_EQ(d.GetSystemVar(QStringLiteral("ALUSDOKUMENT.DOK_NR"), found), c.dokNr);
        EXPECT_TRUE(found);
        // Even a column that the base document does not have counts as found and gives an empty
        // text. A misspelt field name in a formula therefore does not show up as an unknown
        // variable.
        EXPECT_EQ(d.GetVarValue(QStringLiteral("ALUSDOKUMENT.POLE_SELLIST"), found), QString());
        EXPECT_TRUE(found);
    }
}

TEST_F(KanneDesc, SourceRecordGathersTheDocumentOnce)
{
    struct Case {
        double summa, kokku;
        const char *tehLiik;
        int klass;
        int resOpt; // as gathered, inverted for a credit note
        bool kreedit, makseDok;
    };
    // The seed gives VOLG option 1 and LAEK option 4. Negative sums make the first case a credit
    // note: option 1 turns into 3 and the sums are stored without their sign. The last two cases
    // share class 2 but differ in makseDok, so the class alone does not decide it.
    const Case cases[] = {
        { -100, -120, "VOLG", 0, 3, true, false },
        { 100, 120, "VOLG", 0, 1, false, false },
        { 100, 120, "LAEK", 2, 4, false, true },
        { 100, 120, "VOLG", 2, 1, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tehLiik);
        DocKanne d(*dm);
        d.TehLiik = QLatin1String(c.tehLiik);
        d.Klass = c.klass;
        int asked = 0;
        d.OnGetContVar = [&](ContInpVar *v) {
            ++asked;
            const QString n = v->GetName();
            if (n == QLatin1String("DOK_KUUP")) v->SetDateTime(rtl::toDateTime(QDate(2024, 5, 2)));
            // The text is converted to the type of the variable asked for. This one is read back
            // as a date, and PART_ID below, also given as text, as the number 7.
            if (n == QLatin1String("MAKSE_AEG")) v->SetText(QStringLiteral("16.05.2024"));
            if (n == QLatin1String("DOK_SUMMA")) v->SetFloat(c.summa);
            if (n == QLatin1String("DOK_KOKKU_SUMMA")) v->SetFloat(c.kokku);
            if (n == QLatin1String("VAL_KOOD")) v->SetText(QStringLiteral("EUR"));
            if (n == QLatin1String("SELGITUS")) v->SetText(QStringLiteral("Arve 5"));
            if (n == QLatin1String("VIITENUMBER")) v->SetText(QStringLiteral("12345"));
            if (n == QLatin1String("PART_ID")) v->SetText(QStringLiteral("7"));
            if (n == QLatin1String("RES_V_ID")) v->SetInt(21);
            if (n == QLatin1String("RES_LAEK_ID")) v->SetInt(22);
        };
        d.LoadAlusDokAndmed();
        const TdmKanne::TAlusDokAndmed &a = d.AlusDok;
        EXPECT_EQ(a.DokKuup, rtl::toDateTime(QDate(2024, 5, 2)));
        EXPECT_EQ(a.MakseAeg, rtl::toDateTime(QDate(2024, 5, 16)));
        EXPECT_DOUBLE_EQ(a.DokSumma, std::fabs(c.summa));
        EXPECT_DOUBLE_EQ(a.DokKokkuSumma, std::fabs(c.kokku));
        EXPECT_EQ(a.DokKlass, c.klass);
        EXPECT_EQ(a.ValKood, QStringLiteral("EUR"));
        EXPECT_EQ(a.ResOpt, c.resOpt);
        EXPECT_EQ(a.Selgitus, QStringLiteral("Arve 5"));
        EXPECT_EQ(a.Viitenumber, QStringLiteral("12345"));
        EXPECT_EQ(a.PartID, 7);
        EXPECT_EQ(a.ResVID, 21);
        EXPECT_EQ(a.ResLaekID, 22);
        EXPECT_EQ(a.KreeditArve, c.kreedit);
        EXPECT_EQ(a.MakseDok, c.makseDok);
        // Every slot that reads a variable asks the document again.
        const int before = asked;
        // Gives the option as the kind has it, not the inverted one: for the credit note it is 1,
        // while the gathered record holds 3. It asks the document for nothing.
        EXPECT_EQ(d.GetResOpt(0), c.tehLiik == QLatin1String("VOLG") ? 1 : 4);
        EXPECT_EQ(asked, before);
        EXPECT_EQ(d.GetPartID(), 7);
        // The id is already in the gathered record, yet the call asks again, so its answer follows
        // the document and not the record.
        EXPECT_EQ(asked, before + 1);
    }
}

TEST_F(KanneDesc, SourceRecordErrorsNameTheVariableAndTheKind)
{
    DocKanne d(*dm);
    d.TehLiik = QStringLiteral("POLE");
    d.OnGetContVar = [](ContInpVar *v) {
        // The only variable with an answer. Gathering gets past the date and stops at the next
        // one, MAKSE_AEG, which is the name the error has to carry.
        if (v->GetName() == QLatin1String("DOK_KUUP")) v->SetText(QStringLiteral("2.5.2024"));
    };
    // The message names TdmKanne although the object is a DocKanne.
    EXPECT_EQ(ErrorText([&] { d.LoadAlusDokAndmed(); }),
        QStringLiteral("Viga reskontrakandes: tundmatu muutuja: MAKSE_AEG klassis: TdmKanne"));
    EXPECT_EQ(ErrorText([&] { d.GetResOpt(0); }), QStringLiteral("Ei leia tehinguliiki: POLE"));
    // Kinds are looked up in a transaction of their own, which has to be ended on the error path
    // as well.
    EXPECT_FALSE(d.trTehLiikLugeja.Active());
    d.OnGetContVar = nullptr;
    EXPECT_EQ(ErrorText([&] { d.GetDokSumma(); }), QStringLiteral("TdmKanne::GetContVar direct call"));
}

TEST_F(KanneDesc, PlainModuleAnswersTheDocumentHooksNeutrally)
{
    // Passed by reference below. A module without special prices answers false and must leave the
    // caller's price as it is.
    double price = 5;
    EXPECT_EQ(k->GetDokKlass(), 0);
    EXPECT_EQ(k->GetDokID(), 0);
    EXPECT_EQ(k->GetAlusDokInt1(), 0);
    EXPECT_EQ(k->GetAlusDokInt2(), 0);
    EXPECT_EQ(k->GetLepingID(), 0);
    EXPECT_EQ(k->GetMakseTID(), 0);
    EXPECT_EQ(k->GetDokNr(), QString());
    EXPECT_EQ(k->GetDokTegNimi(), QString());
    EXPECT_EQ(k->GetTehLiikKood(), QString());
    EXPECT_EQ(k->GetAlusDokFloat(), 0);
    EXPECT_FALSE(k->GetAlusDokFlag());
    EXPECT_EQ(k->EditDok(), 0);
    EXPECT_FALSE(k->UsesGroupSums(nullptr));
    EXPECT_FALSE(k->GetSpecialPrice(QStringLiteral("A1"), 7, 0, QStringLiteral("EUR"), price));
    EXPECT_EQ(price, 5);
    EXPECT_EQ(k->GetAlusDokIdField(), nullptr);
    // The base gives no id field, so there is no base document to open; the answer is false and
    // not an access through the null field.
    EXPECT_FALSE(k->OpenAlusDokAndmed());
    // The calls from here on return nothing. The test is that the base versions accept them
    // without raising, so a derived module need override just the hooks it uses.
    k->SetDokResIDs(1, 2);
    k->PostReskontra(true);
    k->CancelReskontra();
    k->PostDok();
    k->CancelDok();
    k->CheckPeriodLock();
    k->AttachUpdateObjects();
    k->DetachUpdateObjects();
    k->ShowArtTeade(QStringLiteral("A1"), QStringLiteral("x"));
    k->AfterPost(1, 1);
}

TEST_F(KanneDesc, SystemVariablesOfFormulas)
{
    bool found = true;
    // A quoted literal is read as a number, with the blank as a thousands separator and the comma
    // as the decimal mark.
    EXPECT_DOUBLE_EQ(k->GetSystemVar(QStringLiteral("'1 234,50'"), found), 1234.5);
    EXPECT_TRUE(found);
    // Outside a build the totals are unknown.
    k->GetSystemVar(QStringLiteral("$Y$_TOTAL_D"), found);
    EXPECT_FALSE(found);
    k->BatchMode = true;
    // The order is debit, credit, then the same pair for the totals ending in _VAL: 10, 2, 11 and
    // 3. One call adds to the entry, group and current totals alike, so the debit reads 10 in all
    // three.
    k->AddJooksvadSummad(10, 2, 11, 3);
    EXPECT_DOUBLE_EQ(k->GetSystemVar(QStringLiteral("$Y$_TOTAL_D"), found), 10);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(k->GetSystemVar(QStringLiteral("$Y$_GROUP_K_VAL"), found), 3);
    EXPECT_DOUBLE_EQ(k->EvalExpression(QStringLiteral("$Y$_GROUP_D"), vtFloat).AsDouble(), 10);
    // The handler is asked before the module's own totals and can override them. Where it sets the
    // flag to false the module's value counts, so TOTAL_D becomes 99 and TOTAL_K stays 2.
    k->OnGetSystemVar = [](const QString &name, bool &f) {
        f = name == QLatin1String("$Y$_TOTAL_D");
        return 99.0;
    };
    EXPECT_DOUBLE_EQ(k->GetSystemVar(QStringLiteral("$Y$_TOTAL_D"), found), 99);
    EXPECT_DOUBLE_EQ(k->GetSystemVar(QStringLiteral("$Y$_TOTAL_K"), found), 2);
    // The credit total of 2 is greater than 1, so the condition picks 5.
    EXPECT_DOUBLE_EQ(k->EvalExpression(QStringLiteral("$Y$_TOTAL_K>1 ? 5 : 6"), vtFloat).AsDouble(), 5);
    bool textFound = false;
    // The same totals are open to text templates through GetVarValue. The handler does not claim
    // this name, so the module's own 10 comes back, formatted as text.
    EXPECT_EQ(k->GetVarValue(QStringLiteral("$Y$_CURRENT_D"), textFound), FloatToText(10));
    EXPECT_TRUE(textFound);
}

} // namespace
