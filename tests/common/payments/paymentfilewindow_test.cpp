/*
 * Drives the payment file window, and the payment notice's dialog, against a test company
 * database. A test appends document rows to an in-memory debts report, hands them to the window
 * with AddDebts() or a drop event, and then reads the window's two tables: tamPartnerid for the
 * payments and tamArved for their documents. For saving, it chooses an own account, queues the
 * answers to the coming dialogs and presses the button; then it checks the last message, the files
 * in a temporary directory and the number generator. Answers must be queued before the call that
 * opens the dialog.
 */
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/payments/paymentfilewindow.h"
#include "common/payments/paymentnoticefile.h"
#include "common/shell/datasetfun.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/debtsreportdrag.h"
#include "platform/db/field.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/paymentxml.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Dates are counted from today because the window compares value dates with the current day.
QDate inDays(int offset)
{
    return QDate::currentDate().addDays(offset);
}

QString inDaysText(int offset)
{
    return QDate::currentDate().addDays(offset).toString(QStringLiteral("dd.MM.yyyy"));
}

// Company PAY: own accounts at Swedbank (a bank of the writer's table, with
// the text formats) and at a bank outside it; suppliers in Estonia, in
// Finland (SEPA), in the United States (neither SEPA nor IBAN) and in the
// Emirates (IBAN, not SEPA).
class PaymentFiles : public companytest::CompanySuite<PaymentFiles>
{
public:
    static void makeCompanies()
    {
        // The countries go straight into the common database, while the other rows are seed for
        // the company. UPDATE OR INSERT lets the statements meet countries that are already there.
        for (const char *sql : {
                 "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_SEPA, ON_IBAN) VALUES ('EE', "
                 "'Eesti', 1, 1)",
                 "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_SEPA, ON_IBAN) VALUES ('FI', "
                 "'Soome', 1, 1)",
                 "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_SEPA, ON_IBAN) VALUES ('US', "
                 "'USA', 0, 0)",
                 "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_SEPA, ON_IBAN) VALUES ('AE', "
                 "'AÜE', 0, 1)",
             })
            commonSql(QString::fromUtf8(sql));
        // The order matters where rows refer to each other: banks and account kinds come before
        // the accounts that name them, and partners before their accounts. The accounts of
        // partners 3 and 4 have no IBAN, and the banks abroad have an empty PANGA_KOOD; the tests
        // of the save checks build on both.
        QStringList seed;
        for (const char *sql :
            {
                "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, PANGA_JUR_NIMI, BIC, RIIGI_KOOD) "
                "VALUES "
                "(1, '767', 'Swedbank', 'Swedbank AS', 'HABAEE2X', 'EE')",
                "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, BIC, RIIGI_KOOD) VALUES "
                "(2, '555', 'Väikepank', 'VAIKEE22', 'EE')",
                "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, PANGA_JUR_NIMI, PANGA_AADRESS, BIC, "
                "RIIGI_KOOD) VALUES (3, '', 'Nordea', 'Nordea Bank Abp', 'Helsinki', 'NDEAFIHH', 'FI')",
                "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, PANGA_JUR_NIMI, PANGA_AADRESS, BIC, "
                "RIIGI_KOOD) VALUES (4, '', 'Citi', 'Citibank N.A.', 'New York', 'CITIUS33', 'US')",
                "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, PANGA_JUR_NIMI, PANGA_AADRESS, BIC, "
                "RIIGI_KOOD) VALUES (5, '', 'Emirates NBD', 'Emirates NBD PJSC', 'Dubai', 'EBILAEAD', 'AE')",
                "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) VALUES ('ARV', "
                "'Arvelduskonto', 1)",
                "INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, IBAN, PANK_ID, PK_LIIK_KOOD) VALUES (1, "
                "'221234567897', 'EE152200221234567897', 1, 'ARV')",
                "INSERT INTO PANGAKONTOD (PKONTO_ID, IBAN, PANK_ID, PK_LIIK_KOOD) VALUES (2, "
                "'EE382200221020145685', 2, 'ARV')",
                "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP, REGNR, RIIGI_KOOD) VALUES (1, 'Kask OÜ', 0, "
                "'10000018', 'EE')",
                "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP, REGNR, RIIGI_KOOD, AADR) VALUES (2, 'Nordic "
                "Oy', 0, "
                "'1234567-8', 'FI', 'Mannerheimintie 1')",
                "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP, RIIGI_KOOD, AADR) VALUES (3, 'Acme Inc', 0, "
                "'US', '1 Main St')",
                "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP, RIIGI_KOOD, AADR) VALUES (4, 'Desert LLC', "
                "0, "
                "'AE', 'Dubai')",
                "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, IBAN, PK_LIIK_KOOD, "
                "POHIKONTO) VALUES (11, 1, 1, '1112345678', 'EE852200001112345678', 'ARV', 1)",
                "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, IBAN, PK_LIIK_KOOD) VALUES (12, "
                "2, 3, "
                "'FI2112345600000785', 'ARV')",
                "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, PK_LIIK_KOOD) VALUES "
                "(13, 3, 4, "
                "'123456789', 'ARV')",
                "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, PK_LIIK_KOOD) VALUES "
                "(14, 4, 5, "
                "'987654321', 'ARV')",
            })
            seed << QString::fromUtf8(sql);
        addCompany({ .code = QStringLiteral("PAY"), .file = QStringLiteral("pay.fdb"), .seed = seed });
    }

protected:
    void SetUp() override
    {
        // The boxes are scripted before the base class opens anything, so a message shown during
        // the setup is caught as well.
        boxes = std::make_unique<ui::ScriptedScope>();
        rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
        ASSERT_TRUE(files.isValid());
        UseSourceTreeSepaSchema();
        // A fatal failure inside the base SetUp returns from that function only; this macro makes
        // it end the setup here too.
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
        // Every test starts with the generator at 0, so the first number offered is 1 and the
        // tests can expect absolute values from generator().
        companySql(QStringLiteral("ALTER SEQUENCE MK_EXP_VM_DOK_NR_GEN RESTART WITH 0"));
        makeReport();
    }
    void TearDown() override
    {
        // The window goes before the base class takes the company down, and the scripted boxes go
        // last, so that a message during the teardown still finds them. Resetting the window a
        // second time in closing() does no harm.
        window.reset();
        CompanySuite::TearDown();
        boxes.reset();
        // The schema file is a setting outside the fixture, so it is put back to empty.
        payments::SetSepaSchemaFile(QString());
    }
    void opened() override
    {
        finder = std::make_unique<TdmOtsija>(*dm);
        window = std::make_unique<TfmMakseFailiKoostamine>(nullptr, *dm);
        // The unique_ptr owns the window. With Qt's delete-on-close left on, closing the window
        // would destroy it a second time.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // The files go into the temporary directory, which is where writtenFiles() looks for them.
        window->FilePlace = TMakseKorrPlace { files.path(), QStringLiteral("PAY") };
    }
    void closing() override
    {
        // Reverse of the order in opened(): the window is destroyed while the finder still exists.
        window.reset();
        finder.reset();
    }

    // The debts report's document rows, as the window reads them.
    void makeReport()
    {
        report.Name = QStringLiteral("report");
        for (const char *name : { "PART_ID", "LEPING_ID", "KANDE_HEAD_ID", "KANDE_REA_ID", "ARVE_ID" })
            report.addField(QLatin1String(name), db::FieldType::Integer);
        for (const char *name :
            { "PART_NIMI", "VAL_KOOD", "VIITENUMBER", "DOK_TEG_NR", "SELGITUS", "KONTO_NR" })
            report.addField(QLatin1String(name), db::FieldType::String, 100);
        report.addField(QStringLiteral("DOK_VOLG"), db::FieldType::Float);
        report.addField(QStringLiteral("RES_KUUP"), db::FieldType::Date);
        report.CreateDataSet();
    }
    // A document row, left current.
    void doc(int partId, const QString &number, double debt, const QString &reference = QString(),
        int dueIn = 5, const QString &currency = QStringLiteral("EUR"))
    {
        // The index is the PART_ID from the seed, so partId must lie between 0 and 4. A new
        // partner in the seed needs its name here as well.
        static const char *const names[] = { "", "Kask OÜ", "Nordic Oy", "Acme Inc", "Desert LLC" };
        report.Append();
        report.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(partId);
        report.FieldByName(QStringLiteral("PART_NIMI"))->setAsString(QString::fromUtf8(names[partId]));
        report.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(currency);
        report.FieldByName(QStringLiteral("VIITENUMBER"))->setAsString(reference);
        report.FieldByName(QStringLiteral("DOK_TEG_NR"))->setAsString(number);
        report.FieldByName(QStringLiteral("SELGITUS"))->setAsString(QStringLiteral("Arve ") + number);
        report.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(QStringLiteral("2110"));
        // Each row gets ids of its own, so two rows count as two documents even if their other
        // columns agree. Dropping the same row again brings the same ids, by which the window can
        // tell that it already has it.
        report.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->setAsInteger(++lastRow);
        report.FieldByName(QStringLiteral("KANDE_REA_ID"))->setAsInteger(lastRow);
        report.FieldByName(QStringLiteral("DOK_VOLG"))->setAsFloat(debt);
        report.FieldByName(QStringLiteral("RES_KUUP"))->setAsDate(QDate::currentDate().addDays(dueIn));
        // Post() leaves the new row current, which dropCurrent() relies on.
        report.Post();
    }
    // With false as the last argument the report's current row is added; the tests that pass true
    // get all its rows.
    void dropCurrent() { window->AddDebts(nullptr, report, false); }
    // The number dialog: the offered number kept, this one confirmed.
    void answerNumber(const QString &number)
    {
        // This only queues the answer; it runs later, when the number dialog opens inside save().
        // That is why number is captured by value, while offered is kept in the fixture for the
        // test to read afterwards.
        boxes->get()->answerModal([this, number](QDialog &dialog) {
            auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("Edit"));
            offered = edit->text();
            edit->setText(number);
            dialog.accept();
        });
    }
    // "Salvesta" as the user presses it: errors end in a box.
    void save() { static_cast<QPushButton *>(window->btMakseKorrGen)->click(); }
    void dropNew(
        int partId, const QString &number, double debt, const QString &reference = QString(), int dueIn = 5)
    {
        doc(partId, number, debt, reference, dueIn);
        dropCurrent();
    }

    // Every payment's field as text, in list order.
    QStringList payments(const char *field)
    {
        // The loop moves the window's own cursor and leaves it at the end of the list. A test that
        // goes on to change a particular payment has to move to it first.
        QStringList out;
        for (window->tamPartnerid.First(); !window->tamPartnerid.Eof(); window->tamPartnerid.Next())
            out << window->tamPartnerid.FieldByName(QLatin1String(field))->Text(false);
        return out;
    }
    QList<double> numbers(const char *field)
    {
        QList<double> out;
        for (window->tamPartnerid.First(); !window->tamPartnerid.Eof(); window->tamPartnerid.Next())
            out << window->tamPartnerid.FieldByName(QLatin1String(field))->AsFloat();
        return out;
    }
    QList<QDate> dates()
    {
        // The time of day is cut off so that the values compare equal to plain dates.
        QList<QDate> out;
        for (window->tamPartnerid.First(); !window->tamPartnerid.Eof(); window->tamPartnerid.Next())
            out << window->tamPartnerid.FieldByName(QStringLiteral("VAARTUSPAEV"))->AsDateTime().date();
        return out;
    }
    int documentCount()
    {
        // The table is filtered, so a plain count would miss documents. The filter is lifted for
        // the count over all payments and put back at once, because the window works with it.
        window->tamArved.setFiltered(false);
        const int n = window->tamArved.RecordCount();
        window->tamArved.setFiltered(true);
        return n;
    }
    void chooseOwnAccount(int key, int format = 0)
    {
        // Setting the key from code does not run the click handler, so it is called by hand. It
        // rebuilds the list of formats for the account's bank, so the format can only be chosen
        // after it.
        window->dblcbOmaPangaKonto->setKeyValue(key);
        window->dblcbOmaPangaKontoClick();
        window->cbFormaadiValik->setCurrentIndex(format);
    }
    int generator()
    {
        // A step of 0 reads the generator without moving it.
        return value(QStringLiteral("SELECT GEN_ID(MK_EXP_VM_DOK_NR_GEN, 0) FROM RDB$DATABASE")).toInt();
    }
    // Sorted by name, so that the first and second file are the same ones on each run.
    QStringList writtenFiles() { return QDir(files.path()).entryList(QDir::Files, QDir::Name); }
    QByteArray written(const QString &name) { return testsupport::readAll(files.filePath(name)); }

    // Members are destroyed in reverse order, so the window goes before the finder, the directory
    // and the boxes, and the format settings are restored last, even if a test ends early.
    rtl::FormatSettingsGuard formats;
    std::unique_ptr<ui::ScriptedScope> boxes;
    QTemporaryDir files;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TfmMakseFailiKoostamine> window;
    db::MemTable report;
    int lastRow = 0;
    QString offered;
};

// --- putting payments together -----------------------------------------------------------

TEST_F(PaymentFiles, ByDefaultOnePaymentPerPartnerCurrencyAndReference)
{
    // The first two share a reference and become one payment of 100 + 50.5 = 150.5; the third has
    // its own reference and stays apart with 20. The total of 170.5 shows with a decimal comma
    // because SetUp() chose that separator.
    dropNew(1, QStringLiteral("101"), 100, QStringLiteral("1234561"));
    dropNew(1, QStringLiteral("102"), 50.5, QStringLiteral("1234561"));
    dropNew(1, QStringLiteral("103"), 20, QStringLiteral("7654321"));
    EXPECT_EQ(
        payments("VIITENUMBER"), (QStringList { QStringLiteral("1234561"), QStringLiteral("7654321") }));
    EXPECT_EQ(payments("MAKSE_SELGITUS"),
        (QStringList { QStringLiteral("Arved 101, 102"), QStringLiteral("Arve 103") }));
    EXPECT_EQ(numbers("DOK_TASUDA"), (QList<double> { 150.5, 20 }));
    EXPECT_EQ(payments("SISE_VALIS"),
        (QStringList { QStringLiteral("siseriiklik"), QStringLiteral("siseriiklik") }));
    EXPECT_EQ(window->lblTasudaKokku->text(), QStringLiteral("Tasuda kokku: 170,50"));

    // The same document again, also after the options changed: still once.
    dropCurrent();
    // Putting invoices apart changes how new documents are grouped, but a document already in the
    // list must still be refused, so the count stays 3.
    window->cbArvedEraldi->setChecked(true);
    dropCurrent();
    EXPECT_EQ(documentCount(), 3);
    EXPECT_DOUBLE_EQ(window->TotalToPay(), 170.5);
}

TEST_F(PaymentFiles, WithoutReferencesApartOnePaymentListsItsDocuments)
{
    window->SetRefNumbersSeparately(false);
    // Two documents with different references and one without a number, all in one payment. No
    // single reference fits, so the field stays empty, and the document without a number is only
    // counted: "ja veel 1 arve".
    doc(1, QStringLiteral("101"), 10, QStringLiteral("1234561"));
    doc(1, QStringLiteral("102"), 10, QStringLiteral("7654321"));
    doc(1, QString(), 10);
    window->AddDebts(nullptr, report, true);
    EXPECT_EQ(payments("VIITENUMBER"), QStringList { QString() });
    EXPECT_EQ(payments("MAKSE_SELGITUS"), QStringList { QStringLiteral("Arved 101, 102 ja veel 1 arve") });
}

TEST_F(PaymentFiles, EachInvoiceApartAndACreditNoteJoiningTheCommonPayment)
{
    window->cbArvedEraldi->setChecked(true);
    window->SetRefNumbersSeparately(false);
    dropNew(1, QStringLiteral("101"), 100);
    dropNew(1, QStringLiteral("102"), 40);
    EXPECT_EQ(
        payments("MAKSE_SELGITUS"), (QStringList { QStringLiteral("Arve 101"), QStringLiteral("Arve 102") }));
    // With invoices apart, the payment list also shows the column with the document number.
    EXPECT_TRUE(window->tamPartnerid.FieldByName(QStringLiteral("DOK_TEG_NR"))->Visible);

    // Declined: nothing; confirmed: into the partner's common payment.
    boxes->get()->answer(ui::mrCancel).answer(ui::mrOk);
    // The first answer, Cancel, belongs to this drop and the second, OK, to the dropCurrent()
    // below, which offers the same row again. Once confirmed, -30 stands as a payment of its own
    // beside 100 and 40, and the total is 110.
    dropNew(1, QStringLiteral("K1"), -30);
    EXPECT_EQ(documentCount(), 2);
    dropCurrent();
    EXPECT_EQ(boxes->get()->messages().at(0).text, QStringLiteral("Lisame ettemaksudokumendi 'Arve K1' ?"));
    EXPECT_EQ(documentCount(), 3);
    EXPECT_EQ(numbers("DOK_TASUDA"), (QList<double> { 100, 40, -30 }));
    EXPECT_DOUBLE_EQ(window->TotalToPay(), 110);

    // A covered document alone is refused with a message.
    dropNew(1, QStringLiteral("103"), 0);
    // A debt of 0 brings a plain message, not a question, so no answer is queued for it.
    EXPECT_EQ(boxes->get()->texts().last(), QStringLiteral("Dokument 'Arve 103' on juba kaetud"));
    EXPECT_EQ(documentCount(), 3);
}

TEST_F(PaymentFiles, ValueDatesDerivedFromDueDates)
{
    window->cbMakseKuupVaartusPaevaks->setChecked(true);
    window->SetRefNumbersSeparately(false);
    // Both documents join one payment, which takes the earlier of the two due dates: day 4, not
    // day 9.
    doc(1, QStringLiteral("101"), 10, QString(), 9);
    doc(1, QStringLiteral("102"), 10, QString(), 4);
    window->AddDebts(nullptr, report, true);
    EXPECT_EQ(dates(), QList<QDate> { inDays(4) });
    // Overdue documents are paid today.
    dropNew(2, QStringLiteral("201"), 10, QString(), -3);
    EXPECT_EQ(dates().last(), inDays(0));

    // One payment per due date; those due by the default date share it.
    window->mnuKustutaMakseClick();
    // The list holds two payments by now, so deleting twice empties it before the next part.
    window->mnuKustutaMakseClick();
    window->cbMakseVaartusPaevadEraldi->setChecked(true);
    window->edMakseVaartusPaev->setText(inDaysText(5));
    // The report is emptied too, since AddDebts() with true would otherwise bring back the rows
    // used above.
    report.EmptyTable();
    // The default value date is day 5. Documents due on days 2 and 5 share it, while those due on
    // days 8 and 12 each get their own payment, so four documents make three payments.
    doc(1, QStringLiteral("301"), 10, QString(), 2);
    doc(1, QStringLiteral("302"), 10, QString(), 5);
    doc(1, QStringLiteral("303"), 10, QString(), 8);
    doc(1, QStringLiteral("304"), 10, QString(), 12);
    window->AddDebts(nullptr, report, true);
    EXPECT_EQ(dates(), (QList<QDate> { inDays(5), inDays(8), inDays(12) }));
    EXPECT_EQ(payments("MAKSE_SELGITUS").first(), QStringLiteral("Arved 301, 302"));
}

TEST_F(PaymentFiles, EditsRecalculateThePaymentButKeepATypedReference)
{
    dropNew(1, QStringLiteral("101"), 100, QStringLiteral("1234561"));
    dropNew(1, QStringLiteral("102"), 50, QStringLiteral("1234561"));
    window->tamPartnerid.Edit();
    // 999 is not the reference of either document, so it can later be told apart from one worked
    // out again from them.
    window->tamPartnerid.FieldByName(QStringLiteral("VIITENUMBER"))->setText(QStringLiteral("999"));
    window->tamPartnerid.Post();

    // The first document is not paid this time.
    window->tamArved.First();
    window->tamArved.Edit();
    // An amount of 0 leaves the document in the list but takes it out of the payment: the sum
    // falls from 150 to 50 and the text names 102 alone. The typed reference must survive this
    // recalculation.
    window->tamArved.FieldByName(QStringLiteral("DOK_TASUDA"))->setAsFloat(0);
    window->tamArved.Post();
    EXPECT_EQ(numbers("DOK_TASUDA"), QList<double> { 50 });
    EXPECT_EQ(payments("MAKSE_SELGITUS"), QStringList { QStringLiteral("Arve 102") });
    EXPECT_EQ(payments("VIITENUMBER"), QStringList { QStringLiteral("999") });
    EXPECT_EQ(window->lblTasudaKokku->text(), QStringLiteral("Tasuda kokku: 50,00"));

    dropNew(2, QStringLiteral("201"), 25);
    // Deleting works on the current payment and takes its documents along. After moving to the
    // first payment, both documents of Kask OÜ go and only document 201 with 25 remains.
    window->tamPartnerid.First();
    window->mnuKustutaMakseClick();
    EXPECT_EQ(documentCount(), 1);
    EXPECT_DOUBLE_EQ(window->TotalToPay(), 25);
}

TEST_F(PaymentFiles, ADragOfThePayablesReportBecomesPayments)
{
    subledger::TDraggedDebts debts;
    for (const char *number : { "101", "102" }) {
        subledger::TDraggedDebt d;
        d.PartNimi = QStringLiteral("Kask OÜ");
        d.PartId = 1;
        d.DokVolg = 30;
        d.ValKood = QStringLiteral("EUR");
        d.DokTegNr = QString::fromLatin1(number);
        // The document number serves as the id as well, which keeps the two rows distinct.
        d.KandeHeadId = d.KandeReaId = d.DokTegNr.toInt();
        d.ResKuup = QDate::currentDate();
        d.DokTyyp = QStringLiteral("OA");
        // The number decides the date and the sum: 101 gives 1 March and 50.5, 102 gives 2 March
        // and 51. The loop over the grid works out the same values from its row counter.
        d.DokKuup = QDate(2026, 3, d.DokTegNr.toInt() - 100);
        d.DokSumma = d.DokTegNr.toInt() * 0.5;
        debts.Rows.push_back(d);
    }
    // The header's -5 is expected back in the payment's ETTEMAKS field.
    debts.Header = subledger::TDraggedDebtHeader { -5, QStringLiteral("Swedbank, ARV 1112345678") };
    const std::unique_ptr<QMimeData> mime = subledger::DraggedDebtsMimeData(debts);
    // The events are sent straight to the window, so no mouse or real drag is involved. They hold
    // a bare pointer to the data, so mime must live until both have been handled, which sendEvent
    // does before it returns.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &drop);
    EXPECT_EQ(payments("MAKSE_SELGITUS"), QStringList { QStringLiteral("Arved 101, 102") });
    EXPECT_EQ(numbers("ETTEMAKS"), QList<double> { -5 });
    EXPECT_EQ(documentCount(), 2);
    // The document grid shows what the report showed of each document.
    db::MemTable &docs = window->tamArved;
    int row = 0;
    for (docs.First(); !docs.Eof(); docs.Next(), ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(docs.FieldByName(QStringLiteral("DOK_TYYP"))->AsString(), QStringLiteral("OA"));
        EXPECT_EQ(docs.FieldByName(QStringLiteral("DOK_KUUP"))->AsDate(), QDate(2026, 3, 1 + row));
        EXPECT_DOUBLE_EQ(docs.FieldByName(QStringLiteral("DOK_SUMMA"))->AsFloat(), 50.5 + 0.5 * row);
    }
    // Without this count, an empty table would pass, since the loop would then check nothing.
    EXPECT_EQ(row, 2);

    // Anything else is not taken.
    QMimeData text;
    text.setText(QStringLiteral("101"));
    QDragEnterEvent other(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &other);
    EXPECT_FALSE(other.isAccepted());
}

// --- writing the files ------------------------------------------------------------------------

TEST_F(PaymentFiles, OwnAccountOutsideTheWriterTableOffersOnlyIso)
{
    // The bank of account 2 is not in the writer's table, so one format is left and the box is
    // locked. Going back to account 1 shows that the lock is lifted again.
    chooseOwnAccount(2);
    EXPECT_EQ(window->cbFormaadiValik->count(), 1);
    EXPECT_EQ(window->cbFormaadiValik->currentText(), QStringLiteral("ISO_XML"));
    EXPECT_FALSE(window->cbFormaadiValik->isEnabled());
    EXPECT_EQ(
        window->windowTitle(), QStringLiteral("Maksefaili koostamine: EE382200221020145685, Väikepank"));
    chooseOwnAccount(1);
    EXPECT_TRUE(window->cbFormaadiValik->isEnabled());
}

TEST_F(PaymentFiles, OneIsoFileNumberedFromTheConfirmedNumber)
{
    dropNew(1, QStringLiteral("101"), 100, QStringLiteral("1234561"));
    dropNew(2, QStringLiteral("201"), 200.5);
    // Nothing to pay to the American supplier this time: neither checked nor written.
    dropNew(3, QStringLiteral("301"), 10);
    // The document just dropped is the current one, so it is edited without moving first. With
    // nothing to pay, its missing IBAN must not stop the save, and the file holds two transfers
    // instead of three.
    window->tamArved.Edit();
    window->tamArved.FieldByName(QStringLiteral("DOK_TASUDA"))->setAsFloat(0);
    window->tamArved.Post();
    window->edMakseVaartusPaev->setText(inDaysText(1));
    chooseOwnAccount(1);
    // The user replaces the offered 1 with 41, so the two transfers get 41 and 42, and the
    // generator ends on the last number used.
    answerNumber(QStringLiteral("41"));
    save();
    EXPECT_EQ(offered, QStringLiteral("1"));
    ASSERT_EQ(writtenFiles().size(), 1);
    const QString name = writtenFiles().first();
    EXPECT_EQ(boxes->get()->texts().last(),
        QStringLiteral("Maksekorraldused (2 tk) salvestatud faili '%1'").arg(files.filePath(name)));
    const PaymentXml xml(written(name));
    EXPECT_EQ(xml.text(QStringLiteral("//p:GrpHdr/p:NbOfTxs")), QStringLiteral("2"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:CdtTrfTxInf[1]/p:PmtId/p:EndToEndId")), QStringLiteral("41"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:CdtTrfTxInf[2]/p:PmtId/p:EndToEndId")), QStringLiteral("42"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:CdtTrfTxInf[2]/p:CdtrAcct/p:Id/p:IBAN")),
        QStringLiteral("FI2112345600000785"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:CdtTrfTxInf[2]/p:CdtrAgt/p:FinInstnId/p:Nm")),
        QStringLiteral("Nordea Bank Abp"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:CdtTrfTxInf[1]/p:Cdtr/p:Id/p:OrgId/p:Othr/p:Id")),
        QStringLiteral("10000018"));
    EXPECT_EQ(
        xml.text(QStringLiteral("//p:ReqdExctnDt")), QDate::currentDate().addDays(1).toString(Qt::ISODate));
    EXPECT_EQ(generator(), 42);
}

TEST_F(PaymentFiles, TextFormatWritesForeignPaymentsIntoASecondFile)
{
    // Differing references split the first partner's documents, so there are two domestic payments
    // and one foreign one.
    dropNew(1, QStringLiteral("101"), 100);
    dropNew(1, QStringLiteral("102"), 10, QStringLiteral("1234561"));
    dropNew(2, QStringLiteral("201"), 200);
    // The writer's table is looked up by bank code. With another code in the database the own
    // account counts as outside it, and choosing the account anew makes the window read the
    // change.
    companySql(QStringLiteral("UPDATE PANGAD SET PANGA_KOOD = '22' WHERE PANK_ID = 1"));
    window->edMakseVaartusPaev->setText(inDaysText(0));
    chooseOwnAccount(1, 2); // TH6_IBAN of a bank whose code is no longer 767: not offered
    EXPECT_EQ(window->cbFormaadiValik->count(), 1);
    companySql(QStringLiteral("UPDATE PANGAD SET PANGA_KOOD = '767' WHERE PANK_ID = 1"));
    chooseOwnAccount(1, 2);
    ASSERT_EQ(window->cbFormaadiValik->currentText(), QStringLiteral("TH6_IBAN"));
    // The Finnish bank has no national code, which a SEPA payment in this
    // format needs.
    save();
    EXPECT_EQ(boxes->get()->texts().last(), QStringLiteral("Partneri pangakonto panga kood määramata"));
    // With the code filled in, the same payments pass the check that stopped the save above, so
    // only the number is still asked for.
    companySql(QStringLiteral("UPDATE PANGAD SET PANGA_KOOD = 'NDEA' WHERE PANK_ID = 3"));
    answerNumber(QStringLiteral("7"));
    save();
    const QStringList names = writtenFiles();
    ASSERT_EQ(names.size(), 2) << boxes->get()->texts().join(QLatin1Char('\n')).toStdString();
    // The foreign payments' file sorts second and is known by the "-v-" in its name.
    EXPECT_TRUE(names.at(1).contains(QStringLiteral("-v-001.txt")));
    EXPECT_EQ(boxes->get()->texts().last(),
        QStringLiteral("Maksekorraldused (2 tk) salvestatud faili '%1'\r\nVälismaksekorraldused (1 tk) "
                       "salvestatud faili '%2'")
            .arg(files.filePath(names.at(0)), files.filePath(names.at(1))));
    // Each payment is one line ended by CR LF; the empty piece after the last line end is skipped.
    const QStringList domestic
        = rtl::ansiDecode(written(names.at(0))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(domestic.size(), 2);
    EXPECT_TRUE(
        domestic.at(0).startsWith(QStringLiteral("MKU 1  767EE152200221234567897767EE852200001112345678")));
    const QString foreign = rtl::ansiDecode(written(names.at(1)));
    // The terms are the widths of the fields in front of the payment number, 380 characters in
    // all, and the number is read from the next 8. Numbering runs on across both files: 7 and 8
    // are domestic, so the foreign payment gets 9.
    EXPECT_EQ(foreign.mid(4 + 3 + 3 + 20 + 140 + 35 + 105 + 35 + 11 + 12 + 3 + 3 + 6, 8).trimmed(),
        QStringLiteral("9"));
    EXPECT_EQ(generator(), 9);
}

TEST_F(PaymentFiles, ChecksStopTheSaveAndWriteNothing)
{
    chooseOwnAccount(1);
    // Nothing has been dropped yet, so the save ends before the number dialog and needs no queued
    // answer.
    save();
    EXPECT_EQ(boxes->get()->texts().last(), QStringLiteral("Pole midagi salvestada"));
    dropNew(3, QStringLiteral("301"), 50000);
    window->edMakseVaartusPaev->setText(inDaysText(0));
    save(); // ISO: the US bank has no IBAN, and the US none at all
    EXPECT_EQ(boxes->get()->texts().last(), QStringLiteral("Maksebilansi kood määramata"));
    window->tamArved.Edit();
    // 50000 was refused for want of a balance of payments code, and one cent less is let through.
    // The amount is changed on the document, from which the payment takes its sum.
    window->tamArved.FieldByName(QStringLiteral("DOK_TASUDA"))->setAsFloat(49999.99);
    window->tamArved.Post();
    boxes->get()->answerModal(ui::mrCancel);
    save();
    // That the last box is a modal dialog shows that the checks were passed and the number was
    // asked for. Cancelling it must leave the generator at 0.
    EXPECT_EQ(boxes->get()->shown().back().call, ui::ScriptedUiService::Call::Modal);
    EXPECT_EQ(generator(), 0);

    // A past value date of the payment's own.
    window->tamPartnerid.Edit();
    window->tamPartnerid.FieldByName(QStringLiteral("VAARTUSPAEV"))
        ->setAsDate(QDate::currentDate().addDays(-1));
    window->tamPartnerid.Post();
    save();
    EXPECT_EQ(boxes->get()->texts().last(), QStringLiteral("Makse väärtuspäev ei saa olla minevikus"));

    // Without an IBAN to an IBAN country outside SEPA: asked, No ends it.
    window->mnuKustutaMakseClick();
    dropNew(4, QStringLiteral("401"), 10);
    boxes->get()->answer(ui::mrNo);
    save();
    EXPECT_TRUE(boxes->get()->texts().last().startsWith(
        QStringLiteral("Hoiatus: Partneri pangakonto IBAN määramata!\r\n")));
    // Checked after a series of stopped saves: none of them may leave a file behind.
    EXPECT_TRUE(writtenFiles().isEmpty());

    window->mnuKustutaMakseClick();
    dropNew(1, QStringLiteral("101"), -5);
    save();
    EXPECT_EQ(boxes->get()->texts().last(), QStringLiteral("Tasumisele kuuluv summa peab olema positiivne"));
}

TEST_F(PaymentFiles, AWriterErrorGivesTheNumbersBack)
{
    // Grouped IBANs are written without their blanks; a BIC the schema does
    // not take stops the file.
    companySql(
        QStringLiteral("UPDATE PART_PANGAKONTOD SET IBAN = 'EE85 2200 0011 1234 5678' WHERE PKONTO_ID = 11"));
    companySql(QStringLiteral("UPDATE PANGAD SET BIC = 'HABA' WHERE PANK_ID = 1"));
    // The changed rows stay in the company database, so they are put back even if an ASSERT leaves
    // the test early. Running the BIC update a second time at the end changes nothing.
    const auto restore = qScopeGuard([] {
        companySql(QStringLiteral("UPDATE PANGAD SET BIC = 'HABAEE2X' WHERE PANK_ID = 1"));
        companySql(
            QStringLiteral("UPDATE PART_PANGAKONTOD SET IBAN = 'EE852200001112345678' WHERE PKONTO_ID = 11"));
    });
    dropNew(1, QStringLiteral("101"), 10);
    window->edMakseVaartusPaev->setText(inDaysText(0));
    chooseOwnAccount(1);
    answerNumber(QStringLiteral("5"));
    save();
    const QString text = boxes->get()->texts().last();
    // The right BIC is needed for the second save, so it is restored here and not left to the
    // guard; the IBAN stays grouped.
    companySql(QStringLiteral("UPDATE PANGAD SET BIC = 'HABAEE2X' WHERE PANK_ID = 1"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Viga: Maksefail ei vasta ISO 20022"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("/BIC:"))) << text.toStdString();
    EXPECT_TRUE(writtenFiles().isEmpty());
    // The save had taken number 5 and the error gives it back, which leaves the generator at 4,
    // one below the number confirmed and not at the 0 it started from.
    EXPECT_EQ(generator(), 4);

    answerNumber(QStringLiteral("5"));
    save();
    ASSERT_EQ(writtenFiles().size(), 1) << boxes->get()->texts().last().toStdString();
    // The database still holds the IBAN in groups of four, so the unbroken form in the file comes
    // from the writer.
    EXPECT_EQ(PaymentXml(written(writtenFiles().first())).text(QStringLiteral("//p:CdtrAcct/p:Id/p:IBAN")),
        QStringLiteral("EE852200001112345678"));
    EXPECT_EQ(generator(), 5);
}

// --- the payment notice's file ------------------------------------------------------------

TEST_F(PaymentFiles, PaymentNoticeWritesOneTransfer)
{
    // Takes the place of the collector's list of accounts that the dialog is opened with. Only
    // account 2 is at the bank of own account 1, and account 3 has an empty BIC for the last
    // refusal below.
    db::MemTable collector;
    collector.addField(QStringLiteral("ID"), db::FieldType::Integer);
    for (const char *name : { "PKONTO_NIMI", "IBAN_KONTO", "BIC", "PANGA_KOOD" })
        collector.addField(QLatin1String(name), db::FieldType::String, 40);
    collector.CreateDataSet();
    const auto account = [&](int id, const char *iban, const char *bic) {
        collector.Append();
        collector.FieldByName(QStringLiteral("ID"))->setAsInteger(id);
        collector.FieldByName(QStringLiteral("PKONTO_NIMI"))->setAsString(QString::fromLatin1(iban));
        collector.FieldByName(QStringLiteral("IBAN_KONTO"))->setAsString(QString::fromLatin1(iban));
        collector.FieldByName(QStringLiteral("BIC"))->setAsString(QString::fromLatin1(bic));
        collector.Post();
    };
    account(1, "FI2112345600000785", "NDEAFIHH");
    account(2, "EE852200001112345678", "HABAEE2X");
    account(3, "EE382200221020145685", "");
    // One own account allowed on invoices, for this test.
    companySql(
        QStringLiteral("UPDATE OR INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) "
                       "VALUES ('HOI', 'Hoius', 0)"));
    // Own account 2 moves to a kind with LUBATUD_ARVEL 0, which leaves account 1 as the only
    // choice. The dialog must be created after this, since its preselection is checked right away.
    companySql(QStringLiteral("UPDATE PANGAKONTOD SET PK_LIIK_KOOD = 'HOI' WHERE PKONTO_ID = 2"));
    const auto restore = qScopeGuard([] {
        companySql(QStringLiteral("UPDATE PANGAKONTOD SET PK_LIIK_KOOD = 'ARV' WHERE PKONTO_ID = 2"));
    });

    TfmMaksuTeatMakseFail dialog(nullptr, *dm, &collector);
    dialog.FilePlace = TMakseKorrPlace { files.path(), QStringLiteral("PAY") };
    // The one own account is chosen, and the collector's account in our bank.
    EXPECT_EQ(dialog.dblcbOmaPangaKonto->KeyValue().toInt(), 1);
    EXPECT_EQ(dialog.dblcbSaajaPangaKonto->KeyValue().toInt(), 2);
    EXPECT_EQ(dialog.cbFormaadiValik->currentText(), QStringLiteral("ISO_XML"));
    dialog.edMakseSaajaNimi->setText(QStringLiteral("Haldur OÜ"));
    dialog.edValuuta->setText(QStringLiteral("EUR"));
    dialog.edViiteNumber->setText(QStringLiteral("1234561"));
    dialog.edMakseSelgitus->setText(QStringLiteral("Maksuteade 5"));

    // Each row breaks one rule and is valid otherwise, so the message shown belongs to that rule.
    // The amounts are typed with a comma and with a point, and neither is refused as a number.
    struct {
        const char *amount;
        int dayOffset;
        int recipient;
        const char *message;
    } refused[] = {
        { "0", 0, 2, "Tasumisele kuuluv summa määramata" },
        { "12,50", -1, 2, "Makse väärtuspäev ei saa olla minevikus" },
        { "12.50", 0, 3, "Makse saaja pangakonto panga BIC (SWIFT) määramata" },
    };
    for (const auto &c : refused) {
        dialog.edSumma->setText(QString::fromLatin1(c.amount));
        dialog.edMakseVaartusPaev->setText(inDaysText(c.dayOffset));
        dialog.dblcbSaajaPangaKonto->setKeyValue(c.recipient);
        dialog.btMakseKorrGen->click();
        EXPECT_EQ(boxes->get()->texts().last(), QString::fromUtf8(c.message));
    }
    // The loop leaves 12.50 and today's date in the boxes, so the recipient is all that must be
    // put right before the save.
    dialog.dblcbSaajaPangaKonto->setKeyValue(2);
    answerNumber(QStringLiteral("12"));
    dialog.btMakseKorrGen->click();
    ASSERT_EQ(writtenFiles().size(), 1) << boxes->get()->texts().last().toStdString();
    EXPECT_EQ(boxes->get()->texts().last(),
        QStringLiteral("Maksekorraldus salvestatud faili '%1'").arg(files.filePath(writtenFiles().first())));
    const PaymentXml xml(written(writtenFiles().first()));
    // The amount is written with a point and without the closing zero, whatever separator the user
    // has.
    EXPECT_EQ(xml.text(QStringLiteral("//p:InstdAmt")), QStringLiteral("12.5"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:CdtrAcct/p:Id/p:IBAN")), QStringLiteral("EE852200001112345678"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:CdtrAgt/p:FinInstnId/p:BIC")), QStringLiteral("HABAEE2X"));
    // The transfer is expected to carry no element saying who bears the charges.
    EXPECT_EQ(xml.count(QStringLiteral("//p:ChrgBr")), 0);
    EXPECT_EQ(xml.text(QStringLiteral("//p:Ref")), QStringLiteral("1234561"));
    // The generator takes over the typed number, 12, as with the payment window's files.
    EXPECT_EQ(generator(), 12);
}

} // namespace
