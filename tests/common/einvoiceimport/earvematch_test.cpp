#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partners.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "tests/common/einvoiceimport/earvematchsite.h"

#include <QStringList>

namespace earvematchtest
{
namespace
{

using earvematchsite::EArveMatchSuite;

// An invoice of the seller: its registry code, name, contact data and bank
// accounts as given (each a ready AccountInfo element), in an invoice with
// one item row.
QString sellerInvoice(const QString &regNumber, const QString &name, const QString &contact,
    const QStringList &accounts = {}, const QString &vatNumber = QString())
{
    QString party = QStringLiteral("<Name>%1</Name>").arg(name);
    if (!regNumber.isEmpty()) party += QStringLiteral("<RegNumber>%1</RegNumber>").arg(regNumber);
    if (!vatNumber.isEmpty()) party += QStringLiteral("<VATRegNumber>%1</VATRegNumber>").arg(vatNumber);
    if (!contact.isEmpty()) party += QStringLiteral("<ContactData>%1</ContactData>").arg(contact);
    party += accounts.join(QString());
    return QStringLiteral("<InvoiceParties><SellerParty>%1</SellerParty><BuyerParty><Name>Meie</Name>"
                          "</BuyerParty></InvoiceParties>"
                          "<InvoiceInformation><Type type=\"DEB\"/><DocumentName>arve</DocumentName>"
                          "<InvoiceNumber>1</InvoiceNumber><InvoiceDate>2026-01-05</InvoiceDate>"
                          "</InvoiceInformation>")
        .arg(party);
}

QString account(const char *number, const char *iban, const char *bic, const char *bank)
{
    QString xml;
    if (*number) xml += QStringLiteral("<AccountNumber>%1</AccountNumber>").arg(QString::fromUtf8(number));
    if (*iban) xml += QStringLiteral("<IBAN>%1</IBAN>").arg(QString::fromUtf8(iban));
    if (*bic) xml += QStringLiteral("<BIC>%1</BIC>").arg(QString::fromUtf8(bic));
    if (*bank) xml += QStringLiteral("<BankName>%1</BankName>").arg(QString::fromUtf8(bank));
    return QStringLiteral("<AccountInfo>%1</AccountInfo>").arg(xml);
}

class EArvePartnerMatching : public EArveMatchSuite
{
protected:
    void opened() override
    {
        EArveMatchSuite::opened();
        // The bank list finds a bank by its exact name.
        finders::InstallChooser(53, [this](finders::TChooserCall &call) {
            bankChoices << call.text;
            return pending(
                QStringLiteral("select PANK_ID from PANGAD where PANGA_NIMI = '%1'").arg(call.text))
                .toString();
        });
    }

    db::Query &partners() { return md->Partners->quPartner; }
    void showPartner(int id)
    {
        if (!partners().Active()) partners().Open();
        ASSERT_TRUE(partners().Locate(QStringLiteral("PART_ID"), id)) << id;
    }

    // The partner choice as the user makes it: adds a partner in the
    // register and saves it as the partner card does, picks one, or cancels.
    void chooseNewPartner()
    {
        finders::NamedChoosers().ChoosePartner = [this](const QString &text, db::Transaction *) {
            choices << text;
            if (!partners().Active()) partners().Open();
            partners().Append();
            partners().FieldByName(QStringLiteral("ISIKU_TYYP"))->setAsInteger(0);
            partners().Post();
            dm->trBaasAndmed.CommitRetaining();
            return partners().FieldByName(QStringLiteral("PART_ID"))->AsString();
        };
    }
    void choosePartner(int id)
    {
        finders::NamedChoosers().ChoosePartner = [this, id](const QString &text, db::Transaction *) {
            choices << text;
            if (!partners().Active()) partners().Open();
            partners().Locate(QStringLiteral("PART_ID"), id);
            return id > 0 ? QString::number(id) : QString();
        };
    }

    // The partner's accounts: bank, domestic number, IBAN, one a line.
    QStringList accountsOf(int partnerId)
    {
        QStringList out;
        for (const QVariantList &row :
            pendingRows(QStringLiteral("select PANK_ID, coalesce(PKONTO_NR, ''), coalesce(IBAN, '') from "
                                       "PART_PANGAKONTOD where PART_ID = %1 order by PANK_ID, PKONTO_ID")
                            .arg(partnerId)))
            out << QStringLiteral("%1 %2 %3").arg(row[0].toString(), row[1].toString(), row[2].toString());
        return out;
    }
    QString partnerText(int id, const char *column)
    {
        return pending(QStringLiteral("select coalesce(%1, '') from PARTNER where PART_ID = %2")
                           .arg(QLatin1String(column))
                           .arg(id))
            .toString();
    }

    QStringList choices;
    QStringList bankChoices;
};

const QString FullContact = QStringLiteral(
    "<PhoneNumber>5551234</PhoneNumber><E-mailAddress>arved@tarnija.ee</E-mailAddress>"
    "<LegalAddress><PostalAddress1>Pikk 1</PostalAddress1><City>Tallinn</City><PostalCode>10123</PostalCode>"
    "<Country>Eesti</Country></LegalAddress>"
    "<MailAddress><PostalAddress1>Postkast 5</PostalAddress1><PostalAddress2> </PostalAddress2>"
    "<City>Tartu</City></MailAddress>");

} // namespace

// A seller whose registry code is in the register is its partner: nobody is
// asked, and neither the partner's data nor its accounts change.
TEST_F(EArvePartnerMatching, FoundByRegistryCodeWithoutQuestionAndUntouched)
{
    finders::NamedChoosers().ChoosePartner = [](const QString &, db::Transaction *) {
        ADD_FAILURE() << "asked";
        return QString();
    };
    const IXMLInvoice invoice = invoiceOf(sellerInvoice(QStringLiteral("10000002"),
        QStringLiteral("Teenused AS"), FullContact, { account("221020145685", "", "HABAEE2XXXX", "") }));

    EXPECT_EQ(module->FindOrChoosePartner(invoice), 502);
    EXPECT_EQ(partnerText(502, "TEL"), QString());
    EXPECT_EQ(partnerText(502, "E_POST"), QString());
    EXPECT_EQ(partnerText(502, "NIMI"), QStringLiteral("Teenused"));
    EXPECT_TRUE(accountsOf(502).isEmpty());
}

// A partner added in the choice starts with the seller's data and, once
// saved, gets an account for each of the seller's accounts whose bank was
// found: by BIC with or without the branch code, else by the bank's name;
// an Estonian IBAN alone gives the domestic number too. The partner
// dataset's own handlers run meanwhile and are back afterwards.
TEST_F(EArvePartnerMatching, PartnerAddedDuringTheChoiceIsFilledAndGetsTheAccounts)
{
    int ownInserts = 0, ownPosts = 0;
    partners().AfterInsert = [&ownInserts](db::DataSet &) { ++ownInserts; };
    partners().AfterPost = [&ownPosts](db::DataSet &) { ++ownPosts; };
    chooseNewPartner();
    const IXMLInvoice invoice
        = invoiceOf(sellerInvoice(QStringLiteral("10000009"), QStringLiteral("Uus Tarnija OÜ"), FullContact,
            { account("221020145685", "EE382200221020145685", "HABAEE2X", "Swedbank"),
                account("", "FI2112345600000785", "NDEAFIHHXXX", ""),
                account("", "EE891010220034796011", "", "SEB"),
                account("12345", "", "XXXXXX22", "Tundmatu pank") },
            QStringLiteral("EE100000099")));

    const int id = module->FindOrChoosePartner(invoice);
    ASSERT_GT(id, 0);
    EXPECT_EQ(choices, QStringList { QStringLiteral("Uus Tarnija OÜ") });
    EXPECT_EQ(bankChoices, (QStringList { QStringLiteral("SEB"), QStringLiteral("Tundmatu pank") }));
    EXPECT_EQ(ownInserts, 1);
    EXPECT_EQ(ownPosts, 1);

    const QList<QVariantList> saved = rows(QStringLiteral(
        "select NIMI, REGNR, KMREGNR, TEL, E_POST, AADR, POSTAADR from PARTNER where PART_ID = %1")
                                               .arg(id));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0],
        (QVariantList { QStringLiteral("Uus Tarnija OÜ"), QStringLiteral("10000009"),
            QStringLiteral("EE100000099"), QStringLiteral("5551234"), QStringLiteral("arved@tarnija.ee"),
            QStringLiteral("Pikk 1, Tallinn, 10123, Eesti"), QStringLiteral("Postkast 5, Tartu") }));
    EXPECT_EQ(accountsOf(id),
        (QStringList { QStringLiteral("1 221020145685 EE382200221020145685"),
            QStringLiteral("2  FI2112345600000785"),
            QStringLiteral("3 10220034796011 EE891010220034796011") }));

    // The choice's hooks are gone: a partner added now is the user's alone.
    partners().Append();
    EXPECT_EQ(ownInserts, 2);
    EXPECT_TRUE(partners().FieldByName(QStringLiteral("NIMI"))->AsString().isEmpty());
    partners().Cancel();
}

// A partner picked in the choice is brought up to date only where its own
// fields are empty; a pick whose registry code is another's is refused and
// the partner dataset keeps its handlers; a cancelled choice is no partner.
TEST_F(EArvePartnerMatching, ChosenPartnerIsCompletedOnlyWhereEmpty)
{
    const QString invoiceWithoutCode = sellerInvoice(QString(), QStringLiteral("Vana Nimi"), FullContact);
    choosePartner(503);
    EXPECT_EQ(module->FindOrChoosePartner(invoiceOf(invoiceWithoutCode)), 503);
    EXPECT_EQ(choices, QStringList { QStringLiteral("Vana Nimi") });
    // Committed: the completion is saved without anything else saving it.
    const QList<QVariantList> vana
        = rows(QStringLiteral("select NIMI, REGNR, TEL, E_POST, AADR from PARTNER where PART_ID = 503"));
    EXPECT_EQ(vana[0],
        (QVariantList { QStringLiteral("Vana"), QStringLiteral("10000003"), QStringLiteral("5550003"),
            QStringLiteral("arved@tarnija.ee"), QStringLiteral("Pikk 1, Tallinn, 10123, Eesti") }));

    choosePartner(502);
    EXPECT_EQ(module->FindOrChoosePartner(invoiceOf(invoiceWithoutCode)), 502);
    EXPECT_EQ(partnerText(502, "TEL"), QStringLiteral("5551234"));

    int ownPosts = 0;
    partners().AfterPost = [&ownPosts](db::DataSet &) { ++ownPosts; };
    choosePartner(501);
    try {
        module->FindOrChoosePartner(
            invoiceOf(sellerInvoice(QStringLiteral("10000077"), QStringLiteral("Keegi"), FullContact)));
        ADD_FAILURE() << "taken";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Vale partner, reg.number erineb"));
    }
    EXPECT_EQ(partnerText(501, "E_POST"), QString());
    ASSERT_TRUE(partners().AfterPost);
    partners().AfterPost(partners());
    EXPECT_EQ(ownPosts, 1);

    choosePartner(0);
    EXPECT_EQ(module->FindOrChoosePartner(invoiceOf(invoiceWithoutCode)), 0);
}

// The accounts of a partner that has some: IBANs are looked for among the
// IBANs (and among numbers that hold an IBAN), domestic numbers among the
// domestic numbers, blanks left out; a found row only gets its missing
// IBAN, and an account number that is an Estonian IBAN is stored as both.
TEST_F(EArvePartnerMatching, AccountsAreFoundIbanByIbanAndNumberByNumber)
{
    for (const char *sql : {
             "insert into PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, IBAN, PKONTO_NR_IMP, "
             "IBAN_IMP, "
             "PK_LIIK_KOOD) values (9001, 503, 1, '221020145685', 'EE382200221020145685', '221020145685', "
             "'EE382200221020145685', 'ARV')",
             "insert into PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, PKONTO_NR_IMP, "
             "PK_LIIK_KOOD) "
             "values (9002, 503, 2, '12345', '12345', 'ARV')",
             "insert into PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, PKONTO_NR_IMP, "
             "PK_LIIK_KOOD) "
             "values (9003, 503, 2, 'FI2112345600000785', 'FI2112345600000785', 'ARV')",
         })
        exec(QString::fromUtf8(sql));
    showPartner(503);
    module->Invoice = invoiceOf(sellerInvoice(QStringLiteral("10000003"), QStringLiteral("Vana"), QString(),
        { account("2210 2014 5685", "EE38 2200 2210 2014 5685", "HABAEE2XXXX", ""),
            account("12345", "FI9612345600000793", "NDEAFIHH", ""),
            account("", "FI2112345600000785", "NDEAFIHH", ""),
            account("EE89 1010 2200 3479 6011", "", "", "SEB") }));

    module->AddPartnerBankAccounts(false);
    EXPECT_EQ(accountsOf(503),
        (QStringList { QStringLiteral("1 221020145685 EE382200221020145685"),
            QStringLiteral("2 12345 FI9612345600000793"),
            QStringLiteral("2 FI2112345600000785 FI2112345600000785"),
            QStringLiteral("3 10220034796011 EE89 1010 2200 3479 6011") }));

    // Once more: everything is found, nothing is added twice.
    module->AddPartnerBankAccounts(false);
    EXPECT_EQ(accountsOf(503).size(), 4);
}

} // namespace earvematchtest
