#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "tests/common/einvoiceimport/earvematchsite.h"

namespace earverulestest
{
namespace
{

using earvematchsite::EArveMatchSuite;

class EArveMappingRules : public EArveMatchSuite
{
protected:
    // A rule: id, partner (0 none), contract, reference, article, row text
    // with its test, and the cost account it gives.
    void addRule(int id, int partner, const char *contract, const char *reference, const char *article,
        const char *rowText, int test, const char *account)
    {
        const auto text = [](const char *t) {
            return *t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("null");
        };
        exec(QStringLiteral(
            "insert into E_ARVE_IMP_VASTED (E_ARVE_IMP_VASTED_ID, E_ARVE_IMP_VASTED_NIMI, PART_ID, "
            "LEPINGU_NR, OSTU_VIIDE, PART_ART_ID, REA_SELGITUS_STR, REA_SELGITUS_OPT, KULUKONTO, "
            "ALLKONTO_NR, OBJKL_KOOD) values (%1, 'reegel %1', %2, %3, %4, %5, %6, %7, '%8', %9, "
            "'OK%1')")
                 .arg(id)
                 .arg(partner ? QString::number(partner) : QStringLiteral("null"))
                 .arg(text(contract), text(reference), text(article), text(rowText))
                 .arg(test)
                 .arg(QString::fromUtf8(account))
                 .arg(id * 10));
    }

    // The invoice being worked on, with its contract and reference, and the
    // current group element: an item row with the article and the
    // description, or the invoice head when there is neither.
    void workOn(int partner, const char *contract, const char *reference, const char *article,
        const char *description)
    {
        QString information = QStringLiteral("<Type type=\"DEB\"/><InvoiceNumber>1</InvoiceNumber>");
        if (*contract) information += QStringLiteral("<ContractNumber>%1</ContractNumber>").arg(contract);
        if (*reference)
            information
                += QStringLiteral("<PaymentReferenceNumber>%1</PaymentReferenceNumber>").arg(reference);
        QString entry;
        if (*article) entry += QStringLiteral("<SellerProductId>%1</SellerProductId>").arg(article);
        if (*description)
            entry += QStringLiteral("<Description>%1</Description>").arg(QString::fromUtf8(description));
        module->Invoice = invoiceOf(QStringLiteral("<InvoiceInformation>%1</InvoiceInformation>"
                                                   "<InvoiceItem><InvoiceItemGroup><ItemEntry>%2</ItemEntry>"
                                                   "</InvoiceItemGroup></InvoiceItem>")
                                        .arg(information, entry));
        module->PartId = partner;
        module->GroupElement = entry.isEmpty() ? IXMLNode()
                                               : module->Invoice->Get_InvoiceItem()
                                                     ->FindNode(QStringLiteral("InvoiceItemGroup"))
                                                     ->FindNode(QStringLiteral("ItemEntry"));
        module->Vaste.LookedUp = false;
    }

    db::Query &rules() { return module->quEArveImpVasted; }
    db::Field &rule(const char *name) { return *rules().FieldByName(QLatin1String(name)); }
};

} // namespace

// Each invoice row gets the rule whose conditions it meets and that weighs
// most: 4 for each of partner, contract, reference and article, the row
// text's test + 1. Rules of equal weight go by id, whatever order the
// table holds them in; row texts are compared in capitals, Estonian letters
// alike in the program and in the database.
TEST_F(EArveMappingRules, TheBestRuleWinsAndTiesGoToTheOlderRule)
{
    addRule(101, 501, "", "", "", "", 0, "4000"); // 4
    addRule(102, 501, "", "", "A-1", "", 0, "4010"); // 8
    addRule(103, 501, "", "", "", "Kütus", 3, "4020"); // 8
    addRule(104, 501, "", "", "", "ÕLI", 0, "4030"); // 5
    addRule(105, 501, "L-7", "", "A-1", "", 0, "4040"); // 12
    addRule(106, 0, "", "", "", "", 0, "4999"); // 0
    addRule(107, 501, "", "", "", "šokolaad%", 1, "4050"); // 6
    addRule(108, 501, "", "", "", "äri", 2, "4060"); // 7
    addRule(109, 502, "", "900", "", "", 0, "4070"); // 8
    // Of two rules of weight 8 the one made first wins: stored after it.
    addRule(111, 502, "", "", "", "b-toode", 3, "4090");
    addRule(110, 502, "", "", "B", "", 0, "4080");

    const struct {
        int partner;
        const char *contract, *reference, *article, *description;
        const char *account;
    } cases[] = {
        // The head: only rules without article and row text.
        { 501, "", "", "", "", "4000" },
        { 501, "L-7", "", "", "", "4000" },
        // A rule's contract is not tested when the invoice has none.
        { 501, "", "", "A-1", "mis tahes", "4040" },
        { 501, "L-8", "", "A-1", "mis tahes", "4010" },
        { 501, "", "", "", "KÜTUS", "4020" },
        { 501, "", "", "", "kütus ja õli", "4030" },
        { 501, "", "", "", "mootoriõli 5L", "4030" },
        { 501, "", "", "", "Šokolaadikommid", "4050" },
        { 501, "", "", "", "šokolaa", "4000" },
        { 501, "", "", "", "Ärikliendi teenus", "4060" },
        { 501, "", "", "", "teenus äri", "4000" },
        { 502, "", "900", "", "", "4070" },
        { 502, "", "901", "", "", "4999" },
        { 502, "", "901", "B", "B-TOODE", "4080" },
        // A rule whose reference the invoice lacks still weighs its 8, and is older.
        { 502, "", "", "B", "B-TOODE", "4070" },
        { 0, "", "", "A-1", "kütus", "4999" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(c.partner)
                         .arg(c.contract, c.reference, c.article, QString::fromUtf8(c.description))
                         .toStdString());
        workOn(c.partner, c.contract, c.reference, c.article, c.description);
        EXPECT_TRUE(module->FindMappingRule());
        EXPECT_EQ(module->Vaste.KuluKonto, QString::fromUtf8(c.account));
    }
}

// The result of the lookup: the rule's values, kept for the row until the
// posting moves on; the invoice's values are bound, never written into the
// statement, which changes only with the conditions present.
TEST_F(EArveMappingRules, ResultIsKeptAndValuesAreBound)
{
    exec(QStringLiteral(
        "insert into E_ARVE_IMP_VASTED (E_ARVE_IMP_VASTED_ID, E_ARVE_IMP_VASTED_NIMI, PART_ID, "
        "LEPINGU_NR, KULUKONTO, ALLKONTO_NR, PROJEKT_ID, LEPING_ID, OBJKL_KOOD) values "
        "(121, 'leping', 502, 'K''1', '4010', 7, 8, 9, 'OBJ')"));
    EXPECT_FALSE(module->FindMappingRule()); // no invoice

    workOn(502, "K'1", "", "", "");
    ASSERT_TRUE(module->FindMappingRule());
    EXPECT_EQ(module->Vaste.KuluKonto, QStringLiteral("4010"));
    EXPECT_EQ(module->Vaste.AllkontoNr, 7);
    EXPECT_EQ(module->Vaste.ProjektId, 8);
    EXPECT_EQ(module->Vaste.LepingId, 9);
    EXPECT_EQ(module->Vaste.ObjklKood, QStringLiteral("OBJ"));
    const QString statement = module->sqlOtsiImpVaste.SQL();
    EXPECT_FALSE(statement.contains(QStringLiteral("K'1")));

    // Looked up: another partner changes nothing until the flag is cleared.
    module->PartId = 501;
    EXPECT_TRUE(module->FindMappingRule());
    EXPECT_EQ(module->Vaste.KuluKonto, QStringLiteral("4010"));

    workOn(502, "K2", "", "", "");
    EXPECT_FALSE(module->FindMappingRule());
    EXPECT_TRUE(module->Vaste.KuluKonto.isEmpty());
    EXPECT_EQ(module->Vaste.AllkontoNr, 0);
    EXPECT_EQ(module->sqlOtsiImpVaste.SQL(), statement);
}

// A condition other than the partner needs a partner beside it; the refusal
// names the first condition set. A saved or deleted rule is committed.
TEST_F(EArveMappingRules, RulesWithoutPartnerAreRefusedAndSavedRulesCommitted)
{
    rules().Open();
    const struct {
        const char *contract, *article, *rowText;
        const char *named;
    } refusals[] = {
        { "", "", "kütus", "ArveReaTekst" },
        { "L-1", "", "kütus", "LepinguNr" },
        { "", "A-9", "kütus", "PartArtKood" },
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.named);
        rules().Append();
        rule("E_ARVE_IMP_VASTED_NIMI").setAsString(QStringLiteral("ilma partnerita"));
        rule("KULUKONTO").setAsString(QStringLiteral("4000"));
        if (*c.contract) rule("LEPINGU_NR").setAsString(QString::fromUtf8(c.contract));
        if (*c.article) rule("PART_ART_ID").setAsString(QString::fromUtf8(c.article));
        rule("REA_SELGITUS_STR").setAsString(QString::fromUtf8(c.rowText));
        try {
            rules().Post();
            ADD_FAILURE() << "saved";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Tingimuse '%1' kasutamisel on vajalik määrata ka partner")
                    .arg(QString::fromUtf8(c.named)));
        }
        rules().Cancel();
    }

    rules().Append();
    rule("E_ARVE_IMP_VASTED_NIMI").setAsString(QStringLiteral("Vana kütus"));
    rule("KULUKONTO").setAsString(QStringLiteral("4000"));
    rule("PART_ID").setAsInteger(503);
    rule("REA_SELGITUS_STR").setAsString(QStringLiteral("kütus"));
    rules().Post();
    const int id = rule("E_ARVE_IMP_VASTED_ID").AsInteger();
    ASSERT_GT(id, 0);
    EXPECT_EQ(rule("PART_NIMI").AsString(), QStringLiteral("Vana"));
    EXPECT_EQ(
        value(QStringLiteral("select REA_SELGITUS_OPT from E_ARVE_IMP_VASTED where E_ARVE_IMP_VASTED_ID = %1")
                  .arg(id))
            .toInt(),
        0);
    rules().Delete();
    EXPECT_EQ(
        value(
            QStringLiteral("select count(*) from E_ARVE_IMP_VASTED where E_ARVE_IMP_VASTED_ID = %1").arg(id))
            .toInt(),
        0);
}

// The row-text test column takes its words or a number 0 to 3; another
// number leaves it, anything else is 0. It shows its word only beside a
// row text.
TEST_F(EArveMappingRules, RowTextTestColumnTakesWordsAndNumbers)
{
    rules().Open();
    rules().Append();
    db::Field &test = rule("REA_SELGITUS_OPT");
    test.setAsInteger(1);
    EXPECT_EQ(test.Text(), QString());
    rule("REA_SELGITUS_STR").setAsString(QStringLiteral("kütus"));
    EXPECT_EQ(test.Text(), QStringLiteral("reg.ekspr"));
    const struct {
        const char *typed;
        int stored;
        const char *shown;
    } cases[] = {
        { "algab", 2, "algab" },
        { "7", 2, "algab" },
        { "võrdub", 3, "võrdub" },
        { "x", 0, "sisaldab" },
        { "1", 1, "reg.ekspr" },
        { "Algab", 0, "sisaldab" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        test.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(test.AsInteger(), c.stored);
        EXPECT_EQ(test.Text(), QString::fromUtf8(c.shown));
    }
    rules().Cancel();
}

} // namespace earverulestest
