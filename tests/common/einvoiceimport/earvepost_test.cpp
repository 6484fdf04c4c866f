#include "common/dbcore/accounts.h"
#include "common/desktop/kannedesktop.h"
#include "common/docdesc/inputvars.h"
#include "common/finders/partnerlinks.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"
#include "tests/common/einvoiceimport/earvepostsite.h"

#include <QLabel>

namespace earveposttest
{
namespace
{

using earvepostsite::Bill;
using earvepostsite::Item;
using earvepostsite::SumVat;

Bill bill(const QString &id)
{
    Bill b;
    b.id = id;
    b.number = id;
    return b;
}

class EArvePosting : public earvepostsite::EArvePostSuite
{
protected:
    // The entry's head: number, origin, date, explanation, and whether its
    // rows balance.
    struct Head {
        int number = 0;
        int origin = 0;
        QDate date;
        QString text;
        bool balanced = false;
    };
    Head head(int headId) const
    {
        const QList<QVariantList> got = rows(QStringLiteral(
            "SELECT H.KANDE_NR, coalesce(H.PARITOLU, 0), H.KANDE_KUUP, coalesce(H.KANDE_SELGITUS, ''), "
            "(SELECT sum(R.D_SUM) - sum(R.K_SUM) FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID) "
            "FROM KANDE_HEAD H WHERE H.HEAD_ID = %1")
                                                 .arg(headId));
        if (got.isEmpty()) return Head();
        return Head { got[0][0].toInt(), got[0][1].toInt(), got[0][2].toDate(), got[0][3].toString(),
            qAbs(got[0][4].toDouble()) < 0.005 };
    }
    int entryCount() const { return value(QStringLiteral("SELECT count(*) FROM KANDE_HEAD")).toInt(); }

    // Only these invoices are for making: every other row of the list is
    // set aside.
    void onlyActive(const QString &prefix)
    {
        companySql(QStringLiteral("UPDATE E_ARVE_IMP SET TEE_DOK_KANNE = 0 WHERE INVOICE_ID NOT STARTING "
                                  "WITH '%1'")
                       .arg(prefix));
    }

    // An entry or a warehouse document of another run, linked to the row.
    void linkEntry(const QString &invoiceId, int headId)
    {
        companySql(QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE) VALUES (%1, %1, 0)")
                       .arg(headId));
        companySql(QStringLiteral("UPDATE E_ARVE_IMP SET KANDE_HEAD_ID = %1 WHERE INVOICE_ID = '%2'")
                       .arg(headId)
                       .arg(invoiceId));
    }
    void linkDocument(const QString &invoiceId, int headId)
    {
        companySql(QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, "
                                  "STATE) VALUES (%1, %1, 'OST', 1, 0)")
                       .arg(headId));
        companySql(QStringLiteral("UPDATE E_ARVE_IMP SET L_DOK_HEAD_ID = %1 WHERE INVOICE_ID = '%2'")
                       .arg(headId)
                       .arg(invoiceId));
    }
};

// --- making ------------------------------------------------------------------------------------

// What "Tee" does on one row by the company's kinds and what the row has:
// without either kind it is an error; a warehouse document, or an entry
// when only the warehouse kind is set, is said to be made; with only the
// warehouse kind a row without anything is left alone.
TEST_F(EArvePosting, TeeFollowsTheKindsAndWhatTheRowHas)
{
    ASSERT_TRUE(store({ bill(QStringLiteral("MK-1")), bill(QStringLiteral("MK-2")),
        bill(QStringLiteral("MK-3")), bill(QStringLiteral("MK-4")) }));
    linkEntry(QStringLiteral("MK-2"), 9301);
    linkDocument(QStringLiteral("MK-3"), 9302);
    linkDocument(QStringLiteral("MK-4"), 9303);
    const struct {
        const char *id;
        const char *entryKind, *documentKind;
        const char *box; // nullptr: none
    } cases[] = {
        { "MK-1", "", "LADU", nullptr },
        { "MK-2", "", "LADU", "Konteeringukanne on juba tehtud." },
        { "MK-3", "EARVE", "", "Laodokument on juba tehtud" },
        { "MK-4", "EARVE", "LADU", "Laodokument on juba tehtud" },
    };
    const int entries = entryCount();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        setKinds(QLatin1String(c.entryKind), QLatin1String(c.documentKind));
        db::Query &list = listAt(QLatin1String(c.id));
        script().clearShown();
        EXPECT_FALSE(module->MakeDocumentOrEntry(list, false, nullptr));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(script().texts(), c.box ? QStringList { QString::fromUtf8(c.box) } : QStringList());
        if (c.box) {
            EXPECT_EQ(script().titles(), QStringList { QStringLiteral("E-arvete konteerimine") });
        }
    }
    EXPECT_EQ(entryCount(), entries);

    setKinds(QStringLiteral("  "), QString());
    db::Query &list = listAt(QStringLiteral("MK-1"));
    for (const bool all : { false, true }) {
        script().clearShown();
        try {
            module->MakeDocumentOrEntry(list, all, nullptr);
            ADD_FAILURE() << "no error";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(),
                QStringLiteral(
                    "Toimingu tehinguliik määramata (seadistusparameetrid E_ARVE_XML_KONT_TEH_LIIK "
                    "ja E_ARVE_XML_LAODOK_TEH_LIIK).\nProbleemi lahendamiseks palun võtke "
                    "ühendust Tolvar kasutajatoega."));
        }
        EXPECT_TRUE(script().messages().empty()) << "nothing asked";
    }
    EXPECT_EQ(entryCount(), entries);
}

// "Tee" on one invoice of two item groups (three rows and two) makes one
// balanced entry of origin 23 on the invoice's date: the input VAT, the
// payable on the partner's sub-account with the total, and a cost row for
// each item row in document order on the account its rule gives, the
// explanation and the row texts from the invoice. The row gets the head,
// and the list's panel the invoice's summary.
TEST_F(EArvePosting, TeeMakesTheBalancedPurchaseEntryOfTheInvoice)
{
    Bill b = bill(QStringLiteral("PE-1"));
    b.groups = { { Item { QStringLiteral("Diislikütus"), QStringLiteral("10.00") },
                     Item { QStringLiteral("  "), QStringLiteral("1.50") },
                     Item { QStringLiteral("Bensiin (kütus)"), QStringLiteral("2.25") } },
        { Item { QStringLiteral("Pesu teenus"), QStringLiteral("3.00") },
            Item { QStringLiteral("Klaasipuhastusvedelik"), QStringLiteral("0.75") } } };
    b.vatSum = QStringLiteral("3.50");
    b.total = QStringLiteral("21.00");
    ASSERT_TRUE(store({ b }));
    QLabel panel;
    module->InfoPanel = &panel;
    db::Query &list = listAt(b.id);
    make(list, false);
    module->InfoPanel = nullptr;

    ASSERT_EQ(script().messages().size(), 1u) << script().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(script().last().text, QStringLiteral("Näitame kandeid ?"));
    EXPECT_EQ(script().last().title, QStringLiteral("E-arvete konteerimine"));
    EXPECT_EQ(script().last().buttons, ui::mbYesNoCancel);
    EXPECT_EQ(module->SavedEntries, 1);

    const int headId = headOf(b.id);
    ASSERT_GT(headId, 0);
    EXPECT_EQ(headId, module->LastHeadId);
    const Head h = head(headId);
    EXPECT_EQ(h.number, module->LastKandeNr);
    EXPECT_EQ(h.origin, 23);
    EXPECT_EQ(h.date, QDate(2024, 3, 5));
    EXPECT_TRUE(h.balanced);
    EXPECT_EQ(h.text,
        QStringLiteral("PE-1 %1: Diislikütus Bensiin (kütus) Pesu teenus Klaasipuhastusvedelik")
            .arg(FloatToText(21)));
    const int sub = payableSubAccount(601);
    ASSERT_GT(sub, 0) << "the partner got its payables sub-account";
    const QList<QVariantList> expected = {
        { QStringLiteral("1510"), 0, 3.5, 0.0, QString() },
        { QStringLiteral("2010"), sub, 0.0, 21.0, QString() },
        { QStringLiteral("4000"), 0, 10.0, 0.0, QStringLiteral("Diislikütus") },
        { QStringLiteral("4090"), 0, 1.5, 0.0, QString() },
        { QStringLiteral("4000"), 0, 2.25, 0.0, QStringLiteral("Bensiin (kütus)") },
        { QStringLiteral("4010"), 0, 3.0, 0.0, QStringLiteral("Pesu teenus") },
        { QStringLiteral("4090"), 0, 0.75, 0.0, QStringLiteral("Klaasipuhastusvedelik") },
    };
    QList<QVariantList> got = entryRows(headId);
    for (QVariantList &row : got) {
        row[2] = row[2].toDouble();
        row[3] = row[3].toDouble();
        row[1] = row[1].toInt();
    }
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(
        panel.text().startsWith(QStringLiteral(" Alusdokument (e-arve): Arve nr PE-1; kuupäev 05.03.2024")))
        << panel.text().toStdString();
}

// A seller that is no partner yet is added in the choice, and the partner
// list gives it its sub-account on the receivables, as it does for every
// partner it adds. The purchase entry posts the payable to that number on
// the payables, which get the sub-account with the partner's name; the
// input VAT carries the code of the invoice's rate and the head the kind's
// document type. Without the sub-account under the payables the database
// would refuse the entry.
TEST_F(EArvePosting, NewSellersPayableIsPostedToItsSubAccountUnderThePayables)
{
    const auto restore = rtl::onScopeExit(
        [saved = finders::NamedChoosers().ChoosePartner] { finders::NamedChoosers().ChoosePartner = saved; });
    int added = 0, number = 0;
    finders::NamedChoosers().ChoosePartner = [&](const QString &, db::Transaction *) {
        db::Query &partners = md->Partners->quPartner;
        if (!partners.Active()) partners.Open();
        partners.Append();
        partners.FieldByName(QStringLiteral("ISIKU_TYYP"))->setAsInteger(0);
        partners.Post();
        added = partners.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
        db::Transaction &t = dm->trBaasAndmed;
        EXPECT_EQ(dm->Accounts->GetNextSubAccountNumber(
                      number, QStringLiteral("1200"), QStringLiteral("Puhastus Kiir OÜ"), &t),
            0);
        finders::AddPartAkSeos(number, added, t, QStringLiteral("1200"));
        t.CommitRetaining();
        return QString::number(added);
    };

    Bill b = bill(QStringLiteral("NS-1"));
    b.sellerRegNr = QStringLiteral("13124577");
    b.sellerName = QStringLiteral("Puhastus Kiir OÜ");
    b.sumVat = { { SumVat { QStringLiteral("20.00"), QStringLiteral("TAX") } } };
    ASSERT_TRUE(store({ b }));
    make(listAt(b.id), false);
    ASSERT_GT(added, 0);
    ASSERT_GT(number, 0);

    const int headId = headOf(b.id);
    ASSERT_GT(headId, 0) << script().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(head(headId).balanced);
    EXPECT_EQ(value(QStringLiteral("SELECT DOK_TYYP FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(headId))
                  .toString()
                  .trimmed(),
        QStringLiteral("OAR"));
    const QList<QVariantList> got = rows(
        QStringLiteral("SELECT TRIM(R.KONTO_NR), coalesce(R.ALLKONTO_NR, 0), coalesce(TRIM(R.KM_KOOD), ''), "
                       "CAST(coalesce(R.D_SUM, 0) - coalesce(R.K_SUM, 0) AS DOUBLE PRECISION), "
                       "coalesce((SELECT A.ALLKONTO_NIMI FROM ALLKONTOD A WHERE "
                       "A.KONTO_NR = R.KONTO_NR AND A.ALLKONTO_NR = R.ALLKONTO_NR), '') "
                       "FROM KANDE_READ R WHERE R.HEAD_ID = %1 ORDER BY R.REA_ID")
            .arg(headId));
    QStringList entry;
    for (const QVariantList &r : got)
        entry << QStringLiteral("%1/%2 %3 %4 %5")
                     .arg(r[0].toString(), r[1].toString(), r[2].toString(), FloatToText(r[3].toDouble()),
                         r[4].toString());
    EXPECT_EQ(entry,
        (QStringList { QStringLiteral("1510/0 20 %1 ").arg(FloatToText(2)),
            QStringLiteral("2010/%1  %2 Puhastus Kiir OÜ").arg(number).arg(FloatToText(-12)),
            QStringLiteral("4000/0  %1 ").arg(FloatToText(10)) }));
}

// "Tee" on a row whose entry is made asks as before and makes a new
// version of the same entry: the row gets the new head, the old one is no
// longer the valid version. Cancel at the question makes nothing.
TEST_F(EArvePosting, TeeOnAMadeRowMakesANewVersionOfItsEntry)
{
    ASSERT_TRUE(store({ bill(QStringLiteral("RV-1")) }));
    make(listAt(QStringLiteral("RV-1")), false);
    const int first = headOf(QStringLiteral("RV-1"));
    ASSERT_GT(first, 0);
    const int number = head(first).number;

    script().clearShown();
    script().answer(ui::mrCancel);
    module->MakeDocumentOrEntry(listAt(QStringLiteral("RV-1")), false, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Näitame kandeid ?") });
    EXPECT_EQ(headOf(QStringLiteral("RV-1")), first);

    script().clearShown();
    make(listAt(QStringLiteral("RV-1")), false);
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Näitame kandeid ?") });
    const int second = headOf(QStringLiteral("RV-1"));
    EXPECT_NE(second, first);
    EXPECT_EQ(head(second).number, number);
    EXPECT_TRUE(head(second).balanced);
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) FROM KANDE_HEAD WHERE KANDE_NR = %1 AND STATE = 0").arg(number))
            .toInt(),
        1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(second)).toInt(), 0);
}

// "Tee kõik" makes entries of the active rows that have neither an entry
// nor a warehouse document, and no other; a second run makes nothing.
TEST_F(EArvePosting, TeeKoikPassesOverSetAsideAndMadeRows)
{
    ASSERT_TRUE(store({ bill(QStringLiteral("TK-1")), bill(QStringLiteral("TK-2")),
        bill(QStringLiteral("TK-3")), bill(QStringLiteral("TK-4")), bill(QStringLiteral("TK-5")) }));
    onlyActive(QStringLiteral("TK-"));
    companySql(QStringLiteral("UPDATE E_ARVE_IMP SET TEE_DOK_KANNE = 0 WHERE INVOICE_ID = 'TK-2'"));
    linkDocument(QStringLiteral("TK-3"), 9311);
    make(listAt(QStringLiteral("TK-4")), false);
    const int made = headOf(QStringLiteral("TK-4"));
    ASSERT_GT(made, 0);

    const int entries = entryCount();
    script().clearShown();
    make(listAt(QStringLiteral("TK-1")), true);
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Näitame kandeid ?") });
    EXPECT_EQ(module->SavedEntries, 2);
    EXPECT_EQ(entryCount(), entries + 2);
    EXPECT_GT(headOf(QStringLiteral("TK-1")), 0);
    EXPECT_EQ(headOf(QStringLiteral("TK-2")), 0);
    EXPECT_EQ(headOf(QStringLiteral("TK-3")), 0);
    EXPECT_EQ(headOf(QStringLiteral("TK-4")), made) << "a made row is not made again";
    EXPECT_GT(headOf(QStringLiteral("TK-5")), 0);
    for (const char *id : { "TK-1", "TK-5" }) {
        const Head h = head(headOf(QLatin1String(id)));
        EXPECT_TRUE(h.balanced) << id;
        EXPECT_EQ(h.origin, 23) << id;
    }

    make(listAt(QStringLiteral("TK-1")), true);
    EXPECT_EQ(module->SavedEntries, 0);
    EXPECT_EQ(entryCount(), entries + 2);
}

// --- the invoice's values -----------------------------------------------------------------------

// The values the description reads from an invoice: the fixed names, paths
// under the repeated item row before paths under the invoice, and names
// that are not the invoice's left to the engine.
TEST_F(EArvePosting, VariablesAreReadFromTheInvoiceAndTheRules)
{
    Bill b = bill(QStringLiteral("VR-1"));
    b.groups = { { Item { QStringLiteral("Kütus"), QStringLiteral("10.00") } },
        { Item { QStringLiteral(" teenus "), QStringLiteral("2.00"), QString() } } };
    ASSERT_TRUE(store({ b }));
    db::Query &list = listAt(b.id);
    ASSERT_TRUE(module->SelectForPosting(list, true, true));
    EXPECT_EQ(module->PartId, 601);

    const auto text = [this](const char *name, bool *handled = nullptr) {
        ContInpVar variable { QLatin1String(name) };
        const bool found = module->GetInvoiceVar(variable);
        if (handled) *handled = found;
        return found && variable.HasValue() && !variable.IsNull() ? variable.AsString() : QStringLiteral("-");
    };
    EXPECT_EQ(text("PART_ID"), QStringLiteral("601"));
    EXPECT_EQ(text("E_ARVE_RIDADE_SELGITUSED"), QStringLiteral("Kütus teenus"));
    EXPECT_EQ(text("InvoiceInformation.InvoiceNumber"), QStringLiteral("VR-1"));
    // At the invoice, the item row's paths are not there, and the rule for
    // the invoice as a whole is the one without a text.
    bool handled = true;
    EXPECT_EQ(text("ItemSum", &handled), QStringLiteral("-"));
    EXPECT_FALSE(handled) << "a path to nothing is the engine's";
    EXPECT_EQ(text("E_ARVE_IMP_VASTE_KULUKONTO"), QStringLiteral("4090"));
    EXPECT_EQ(text("E_ARVE_IMP_VASTE_ALLKONTO_NR", &handled), QStringLiteral("-"));
    EXPECT_TRUE(handled) << "named values are handled when empty";

    ContVarGroup rowsGroup(earvepostsite::kItemRows);
    QStringList walked;
    for (bool more = module->FirstInGroup(&rowsGroup); more; more = module->NextInGroup(&rowsGroup))
        walked << text("ItemSum") + QLatin1Char(' ') + text("E_ARVE_IMP_VASTE_KULUKONTO") + QLatin1Char(' ')
                + text("InvoiceInformation.InvoiceNumber");
    EXPECT_EQ(walked, (QStringList { QStringLiteral("10.00 4000 VR-1"), QStringLiteral("2.00 4010 VR-1") }));
    ContVarGroup nothing(QStringLiteral("InvoiceItem.InvoiceItemGroup.Puudub"));
    EXPECT_FALSE(module->FirstInGroup(&nothing));
    EXPECT_FALSE(module->NextInGroup(&nothing));

    bool found = false;
    EXPECT_DOUBLE_EQ(module->GetSystemVar(QStringLiteral("InvoiceSumGroup.TotalSum"), found), 12.0);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(module->GetSystemVar(QStringLiteral("Puudub"), found), 0.0);
    EXPECT_FALSE(found);
}

// The VAT information of the head and of the item rows: 0 without a rate,
// 1 rates without VAT codes, 2 a rate with its code in the last group that
// had a rate.
TEST_F(EArvePosting, VatInformationOfTheHeadAndTheRows)
{
    const Item plain { QStringLiteral("x"), QStringLiteral("1.00") };
    const Item coded { QStringLiteral("x"), QStringLiteral("1.00"), QStringLiteral("20"),
        QStringLiteral("K1") };
    const Item noRate { QStringLiteral("x"), QStringLiteral("1.00"), QString() };
    const struct {
        const char *id;
        std::vector<std::vector<SumVat>> sumVat;
        std::vector<std::vector<Item>> groups;
        int head, rows;
    } cases[] = {
        { "KM-1", {}, { { noRate } }, 0, 0 },
        { "KM-2", { { SumVat { QStringLiteral("20") }, SumVat { QStringLiteral("9") } } },
            { { plain, noRate } }, 1, 1 },
        { "KM-3",
            { { SumVat { QStringLiteral("20"), QStringLiteral("K1") }, SumVat { QStringLiteral("9") } } },
            { { plain, coded, plain } }, 2, 2 },
        { "KM-4",
            { { SumVat { QStringLiteral("20"), QStringLiteral("K1") } }, { SumVat { QStringLiteral("9") } } },
            { { coded }, { plain } }, 1, 1 },
        { "KM-5",
            { { SumVat { QStringLiteral("9") } }, { SumVat { QStringLiteral("20"), QStringLiteral("K1") } } },
            { { plain }, { coded }, { noRate } }, 2, 2 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        Bill b = bill(QLatin1String(c.id));
        b.sumVat = c.sumVat;
        b.groups = c.groups;
        ASSERT_TRUE(store({ b }));
        ASSERT_TRUE(module->SelectForPosting(listAt(b.id), true, true));
        for (const auto &[name, expected] : { std::pair { "E_ARVE_KM_INFO_PAISES", c.head },
                 std::pair { "E_ARVE_KM_INFO_RIDADEL", c.rows } }) {
            ContInpVar variable { QLatin1String(name) };
            ASSERT_TRUE(module->GetInvoiceVar(variable)) << name;
            EXPECT_EQ(variable.AsInt(), expected) << name;
        }
    }
}

TEST_F(EArvePosting, SummaryOfTheInvoice)
{
    const auto with = [](const char *id, auto change) {
        Bill b = bill(QLatin1String(id));
        change(b);
        return b;
    };
    const struct {
        Bill bill;
        const char *summary;
    } cases[] = {
        { with("SU-1",
              [](Bill &b) {
                  b.type = QStringLiteral("CRE");
                  b.documentName = QStringLiteral("Kreeditarve");
                  b.dueDate = QStringLiteral("2024-03-19");
                  b.toPay = QStringLiteral("12.00");
              }),
            "Kreeditarve nr SU-1 (kreeditarve); kuupäev 05.03.2024; maksetähtaeg 19.03.2024 (14 p); "
            "arvesumma 12,00" },
        { with("SU-2",
              [](Bill &b) {
                  b.dueDate = QStringLiteral("2024-03-01");
                  b.penalty = QStringLiteral("0.80");
                  b.balanceEnd = QStringLiteral("3.20");
                  b.toPay = QStringLiteral("16.0");
              }),
            "Arve nr SU-2; kuupäev 05.03.2024; maksetähtaeg 01.03.2024 (4 p); arvesumma 12,00; viivis/trahv "
            "0,80; saldo 3,20; tasuda kokku 16,00" },
        { with("SU-3",
              [](Bill &b) {
                  b.penalty = QStringLiteral("0");
                  b.balanceEnd = QStringLiteral("0.00");
              }),
            "Arve nr SU-3; kuupäev 05.03.2024; arvesumma 12,00" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bill.id.toStdString());
        ASSERT_TRUE(store({ c.bill }));
        EXPECT_EQ(module->GetInvoiceSummary(module->GetStoredInvoice(listAt(c.bill.id))),
            QString::fromUtf8(c.summary));
    }
}

// The invoice's numbers are written with a decimal point: read the same
// where the user's decimal separator is a comma and the point separates
// thousands.
TEST_F(EArvePosting, InvoiceNumbersAreReadWhateverTheUsersSeparators)
{
    rtl::FormatSettingsGuard restore;
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QLatin1Char('.');
    Bill b = bill(QStringLiteral("LC-1"));
    b.groups = { { Item { QStringLiteral("Kütus"), QStringLiteral("1234.56") } } };
    b.vatSum = QStringLiteral("246.91");
    b.total = QStringLiteral("1481.47");
    ASSERT_TRUE(store({ b }));
    make(listAt(b.id), false);
    const int headId = headOf(b.id);
    ASSERT_GT(headId, 0) << script().texts().join(QLatin1Char('\n')).toStdString();
    const QList<QVariantList> got = entryRows(headId);
    ASSERT_EQ(got.size(), 3);
    EXPECT_DOUBLE_EQ(got[0][2].toDouble(), 246.91);
    EXPECT_DOUBLE_EQ(got[1][3].toDouble(), 1481.47);
    EXPECT_DOUBLE_EQ(got[2][2].toDouble(), 1234.56);
    EXPECT_EQ(head(headId).text, QStringLiteral("LC-1 %1: Kütus").arg(FloatToText(1481.47)));
}

// A seller's name with capitals carrying marks comes back whole from the
// stored invoice: through the list's text blob, the document and the
// partner choice that is offered it, as the list's own column shows it.
TEST_F(EArvePosting, SellersNameWithMarkedCapitalsReachesThePartnerChoiceWhole)
{
    const auto restore = rtl::onScopeExit(
        [saved = finders::NamedChoosers().ChoosePartner] { finders::NamedChoosers().ChoosePartner = saved; });
    QStringList offered;
    finders::NamedChoosers().ChoosePartner = [&offered](const QString &text, db::Transaction *) {
        offered << text;
        return QString();
    };
    const QStringList names
        = { QString::fromUtf8("Puhastus Kiir OÜ"), QString::fromUtf8("ÕÄÖÜ Šokk Žanr AS") };
    for (qsizetype i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        Bill b = bill(QStringLiteral("TM-%1").arg(i));
        b.sellerName = names[i];
        b.sellerRegNr = QStringLiteral("7791234%1").arg(i);
        ASSERT_TRUE(store({ b }));
        db::Query &list = listAt(b.id);
        EXPECT_EQ(list.FieldByName(QStringLiteral("SELLER_NAME"))->AsString(), names[i]);
        offered.clear();
        EXPECT_EQ(module->FindOrChoosePartner(module->GetStoredInvoice(list)), 0);
        EXPECT_EQ(offered, QStringList { names[i] });
    }
}

} // namespace
} // namespace earveposttest
