/*
 * Drives the company card and the list of own bank accounts as real widgets over test databases,
 * then reads the stored rows back with SQL. makeCompanies seeds the data, form() opens the
 * datasets and shows the card, and the cases type, click and close as a user would. Cases that
 * build the card themselves end the company edit with CommitCompanyEdit or RollbackCompanyEdit,
 * whereas ShowAktiivneFirma leaves no transaction open. Questions and modal dialogs are answered
 * from a script, so an answer has to be queued before the click or close that needs it.
 */
#include "common/dbcore/companies.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/registers/banks.h"
#include "common/registers/companyform.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace
{

// Company CFA of the common database with a contact person, an economic
// year, a tax kind, a capitalisation threshold and the tax board as its
// authority; its database holds three own bank accounts.
class CompanyFormSuite : public companytest::CompanySuite<CompanyFormSuite>
{
public:
    // Rows given to commonSql go to the common database, and those in seed go to the company's
    // own. The order follows the references: the authority comes before the company that names it,
    // and the rows carrying FIR_KOOD 'CFA' come after the company.
    static void makeCompanies()
    {
        // The company row below points to this authority with AMETIASUTUS2_ID = 7, and the card
        // shows its name and address.
        commonSql(QStringLiteral("INSERT INTO AMETIASUTUSED (AM_ASUT_ID, AM_ASUT_LIIK, NIMI, AADR) "
                                 "VALUES (7, 2, 'Maksu- ja Tolliamet', 'Lõõtsa 8a')"));
        // The bank and the account kind come before the accounts that refer to them. Account 1 has
        // an IBAN and import numbers, account 2 has neither. Restarting the sequence at 100 keeps
        // generated ids away from the fixed ones.
        QStringList seed;
        for (const char *sql : {
                 "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, BIC, RIIGI_KOOD) "
                 "VALUES (1, '22', 'Swedbank', 'HABAEE2X', 'EE')",
                 "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) "
                 "VALUES ('ARV', 'Arvelduskonto', 1)",
                 "INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, IBAN, IBAN_IMP, PKONTO_NR_IMP, PANK_ID, "
                 "PK_LIIK_KOOD, VAL_KOOD) VALUES (1, '221020145685', 'EE382200221020145685', "
                 "'EE382200221020145685', '221020145685', 1, 'ARV', 'EUR')",
                 "INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, PANK_ID, PK_LIIK_KOOD, VAL_KOOD) "
                 "VALUES (2, '221020145685', 1, 'ARV', 'EUR')",
                 "ALTER SEQUENCE GEN_PANGAKONTOD_ID RESTART WITH 100",
             })
            seed << QString::fromUtf8(sql);
        // The card cases rely on these values: REGNR is what the code label searches for, '1234'
        // fills the read-only reference field, and PV_AMORDI_PER = 1 appears as "Päev".
        addCompany({ .code = QStringLiteral("CFA"),
            .file = QStringLiteral("cfa.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', REGNR = '12345678', AMETIASUTUS2_ID = 7, "
                                  "MAKSU_VIITENR_YLDINE = '1234', PV_AMORDI_PER = 1"),
            .seed = seed });
        // The person is inserted before the contact that refers to it by ISIK_ID. The single
        // threshold of 2000 takes row 0 of its grid, so a threshold added by a case is found at
        // row 1.
        for (const char *sql :
            {
                "INSERT INTO ISIKUD (ISIK_ID, EESNIMI, PERENIMI, TEL) VALUES (1, 'Mari', 'Maasikas', '111')",
                "INSERT INTO PART_KONT (PART_KONT_ID, FIR_KOOD, ISIK_ID, AMET) VALUES (1, 'CFA', 1, "
                "'Juhataja')",
                "INSERT INTO MAJ_AASTAD (MAJ_AASTA_ID, FIR_KOOD, ALGUS, LOPP) "
                "VALUES (1, 'CFA', '2024-01-01', '2024-12-31')",
                "INSERT INTO MAKSU_LIIGI_GR (ML_GR_KOOD, ML_GR_NIMI) VALUES ('TULU', 'Tulumaks')",
                "INSERT INTO FIRMA_MAKSULIIGID (FIRMA_ML_ID, FIR_KOOD, ML_GR_KOOD) VALUES (1, 'CFA', 'TULU')",
                "INSERT INTO PV_ARVELE_ALAMPIIR (FIR_KOOD, KEHTIV_ALATES, SUMMA) VALUES ('CFA', "
                "'2020-01-01', 2000)",
            })
            commonSql(QString::fromUtf8(sql));
    }

protected:
    void SetUp() override
    {
        // Strict mode and the failure handler are set before the base class's SetUp, so they
        // already apply while it runs. An unexpected box then fails the case with its text.
        boxes->setStrict(true);
        boxes->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        companytest::CompanySuite<CompanyFormSuite>::SetUp();
    }
    void TearDown() override
    {
        // The base teardown runs first, so an answer used while the company closes still counts as
        // used. Whatever remains afterwards means that an expected question was never asked.
        companytest::CompanySuite<CompanyFormSuite>::TearDown();
        EXPECT_EQ(boxes->pendingAnswers(), 0U) << "answers left unused";
    }
    // The opener and the bank account lists get no data module as an argument, so the global has
    // to point to the fixture's module while a company is open.
    void opened() override { dmTolvarMainData = dm.get(); }
    void closing() override
    {
        // Cleared only while it still points to this fixture's module, because a case may have put
        // another module there.
        if (dmTolvarMainData == dm.get()) dmTolvarMainData = nullptr;
    }

    // The form as the main window shows it, over the company datasets
    // narrowed to the open company.
    std::unique_ptr<TfmAktiivneFirma> form()
    {
        // The datasets are opened before the form is built over them. The form has no parent, so
        // the returned pointer is its only owner.
        dm->FinanceCompanies->OpenActiveCompanyData();
        auto shown = std::make_unique<TfmAktiivneFirma>(nullptr, dm.get());
        shown->show();
        return shown;
    }
    // Reads through dbMainData with a query of its own instead of the form's datasets, so a case
    // sees what was stored and not what is merely typed in the form.
    QVariant common(const QString &sql) const
    {
        return companytest::firstValue(testsupport::selectRows(dm->dbMainData, sql));
    }
    // Finds the column by its field name, so the cases don't depend on the column order of a grid.
    // The grid's model must be a db::DataSetModel, since the cast isn't checked.
    static QModelIndex cell(QTableView *grid, int row, const char *field)
    {
        auto *model = static_cast<db::DataSetModel *>(grid->model());
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldOfColumn(c)->FieldName() == QLatin1String(field)) return model->index(row, c);
        // The invalid index returned next has no flags, so a check that a cell is not editable
        // would pass on it. This failure keeps a misspelt field name from going unnoticed.
        ADD_FAILURE() << "no column " << field;
        return {};
    }
    // Sends key events instead of calling setText, because QLineEdit reports an edit by the user
    // only for typed text. An empty text just clears the box.
    static void retype(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        // With the whole text selected, one Backspace removes all of it, whatever its length.
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty()) QTest::keyClicks(edit, text);
    }

    // Holds the queued answers and the last box shown. SetUp makes it strict and TearDown requires
    // the queue to be empty.
    ui::ScriptedScope boxes;
};

// Compared literally with the box text, including the space before the question mark.
const QString SaveQuestion = QStringLiteral("Firma andmeid on muudetud, kas salvestame ?");

} // namespace

TEST_F(CompanyFormSuite, ShowsTheCompanyWithItsDetails)
{
    auto shown = form();
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Firma andmed"));
    EXPECT_FALSE(shown->btPangaKontod->isHidden());
    EXPECT_TRUE(shown->btSulge->isHidden());
    EXPECT_EQ(shown->Edit(QStringLiteral("NIMI"))->text(), QStringLiteral("Firma CFA"));
    EXPECT_TRUE(shown->Edit(QStringLiteral("RIIGI_KOOD"))->isReadOnly());
    EXPECT_TRUE(shown->dbeMAKSU_VIITENR_YLDINE->isReadOnly());
    EXPECT_EQ(shown->dbeMAKSU_VIITENR_YLDINE->text(), QStringLiteral("1234"));
    EXPECT_EQ(shown->edMaksuamet->text(), QStringLiteral("Maksu- ja Tolliamet"));
    EXPECT_EQ(shown->edMaksuametAadress->text(), QStringLiteral("Lõõtsa 8a"));
    // The company row sets only AMETIASUTUS2_ID, so the tax board's boxes are filled and this one
    // stays empty.
    EXPECT_TRUE(shown->edAriregister->text().isEmpty());
    EXPECT_EQ(shown->dbcbPV_AMORDI_PER->currentText(), QStringLiteral("Päev"));

    // Economic years and tax kinds are shown only; contacts and thresholds
    // are edited in place, the contact's person only on the person's side.
    EXPECT_FALSE(cell(shown->MajandusAastadGrid, 0, "ALGUS").flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(cell(shown->dbgFirMaksuLiigid, 0, "ML_GR_KOOD").flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(cell(shown->dbgrKontaktIsikud, 0, "TEL").flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(cell(shown->dbgrKontaktIsikud, 0, "KOGUNIMI").flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(cell(shown->dbgPvArveleAlamp, 0, "SUMMA").flags() & Qt::ItemIsEditable);

    // The button passes its click on to the OnBankAccounts callback. The counter shows that one
    // click makes exactly one call, without opening the list.
    int bankButton = 0;
    shown->OnBankAccounts = [&bankButton] { ++bankButton; };
    shown->btPangaKontod->click();
    EXPECT_EQ(bankButton, 1);

    // Nothing changed: closing asks nothing.
    shown->close();
    EXPECT_FALSE(shown->isVisible());
    // Closing an unchanged card counts as Cancel. No answer is queued, so a question here would
    // fail the case through the strict box handler.
    EXPECT_EQ(shown->result(), ui::mrCancel);
    // Closing the form doesn't finish the company edit for a caller that built the form itself, so
    // the case ends it here.
    dm->Companies->RollbackCompanyEdit(false);
}

// Changes only the contact's phone and leaves the company row alone, which shows that a change in
// a detail grid is enough for the card to count as modified and be saved.
TEST_F(CompanyFormSuite, SavedContactRefreshesTheCompanyData)
{
    // A stale name is planted in the module's copy of the company data. The NIMI column is never
    // changed here, so the copy can return to "Firma CFA" only by being read again on saving.
    dm->Company.NIMI = QStringLiteral("vana nimi");
    auto shown = form();
    auto *contacts = shown->dbgrKontaktIsikud;
    contacts->setCurrentIndex(cell(contacts, 0, "TEL"));
    EXPECT_TRUE(contacts->model()->setData(cell(contacts, 0, "TEL"), QStringLiteral("555 1234")));
    EXPECT_TRUE(shown->IsModified());
    shown->btOk->click();
    EXPECT_EQ(shown->result(), ui::mrOk);
    EXPECT_EQ(common(QStringLiteral("select TEL from PART_KONT where PART_KONT_ID = 1")).toString(),
        QStringLiteral("555 1234"));
    EXPECT_EQ(dm->Company.NIMI, QStringLiteral("Firma CFA"));
    EXPECT_FALSE(shown->IsModified());
    dm->Companies->CommitCompanyEdit(false);
}

// Goes through the three answers: Cancel keeps the form open with the typed text, No drops the
// change and ends as mrCancel, and Yes saves and ends as mrOk.
TEST_F(CompanyFormSuite, ClosingAfterAChangeAsksWhetherToSave)
{
    {
        // The block destroys the first form before the second one is built over the same datasets.
        auto shown = form();
        TDBEdit *name = shown->Edit(QStringLiteral("NIMI"));
        retype(name, QStringLiteral("Uus nimi"));
        boxes->answer(ui::mrCancel);
        shown->close();
        EXPECT_EQ(boxes->last().text, SaveQuestion);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Firma andmed"));
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(name->text(), QStringLiteral("Uus nimi"));

        boxes->answer(ui::mrNo);
        shown->close();
        EXPECT_FALSE(shown->isVisible());
        EXPECT_EQ(shown->result(), ui::mrCancel);
        // Answering No must also take the dataset out of its edit state, otherwise the typed name
        // would still be pending when the next form opens.
        EXPECT_FALSE(dm->Companies->quFirmad.Editing());
        dm->Companies->RollbackCompanyEdit(false);
    }
    EXPECT_EQ(common(QStringLiteral("select NIMI from FIRMAD where FIR_KOOD = 'CFA'")).toString(),
        QStringLiteral("Firma CFA"));

    auto shown = form();
    retype(shown->Edit(QStringLiteral("MARGE")), QStringLiteral("markus"));
    boxes->answer(ui::mrYes);
    shown->close();
    EXPECT_EQ(shown->result(), ui::mrOk);
    dm->Companies->CommitCompanyEdit(false);
    EXPECT_EQ(common(QStringLiteral("select MARGE from FIRMAD where FIR_KOOD = 'CFA'")).toString(),
        QStringLiteral("markus"));
}

// The server lets an accountant change only some columns of the company
// row: the card's update names only those, and her own company's contacts
// and thresholds save with it.
TEST_F(CompanyFormSuite, AnAccountantSavesTheCardOfHerCompany)
{
    // The phone is remembered instead of assumed, because another case commits a new one to the
    // same contact. It is read before close(), as common() works through the fixture's module.
    const QString contactTel
        = common(QStringLiteral("select TEL from PART_KONT where PART_KONT_ID = 1")).toString();
    // The fixture's company is closed first, which also clears the global through closing(). The
    // accountant then signs in with a data module of her own.
    close();
    std::unique_ptr<TdmTolvarMainData> accountant
        = site->signIn(QStringLiteral("RAAMAT"), QStringLiteral("ACCOUNTANT"));
    accountant->OpenCompany(
        QStringLiteral("CFA"), accountant->UserName, QString(), QStringLiteral("ACCOUNTANT"), 0);
    ASSERT_TRUE(accountant->CompanyOpen);
    // The opened() hook only ever sets the fixture's module, so the accountant's has to be set by
    // hand before the form is used.
    dmTolvarMainData = accountant.get();
    accountant->FinanceCompanies->OpenActiveCompanyData();
    {
        // The form lives in this block so that it is gone before the edit is committed and before
        // the module it works on is destroyed.
        TfmAktiivneFirma shown(nullptr, accountant.get());
        shown.show();
        retype(shown.Edit(QStringLiteral("EPOST")), QStringLiteral("info@cfa.ee"));
        auto *contacts = shown.dbgrKontaktIsikud;
        contacts->setCurrentIndex(cell(contacts, 0, "TEL"));
        EXPECT_TRUE(contacts->model()->setData(cell(contacts, 0, "TEL"), QStringLiteral("555 4321")));
        shown.btOk->click();
        EXPECT_EQ(shown.result(), ui::mrOk);
    }
    accountant->Companies->CommitCompanyEdit(false);
    // Cleared before accountant.reset(), so the global never points to a destroyed module.
    dmTolvarMainData = nullptr;
    // common() reads through the fixture's module, whose company is closed at this point, so the
    // checks need a reader on the accountant's connection.
    const auto value = [&accountant](const char *sql) {
        return companytest::firstValue(
            testsupport::selectRows(accountant->dbMainData, QString::fromUtf8(sql)))
            .toString();
    };
    EXPECT_EQ(value("select EPOST from FIRMAD_VIEW where FIR_KOOD = 'CFA'"), QStringLiteral("info@cfa.ee"));
    EXPECT_EQ(value("select TEL from PART_KONT where PART_KONT_ID = 1"), QStringLiteral("555 4321"));
    accountant.reset();
    // The other cases of the suite start from the company as it was.
    commonSql(QStringLiteral("UPDATE FIRMAD SET EPOST = NULL WHERE FIR_KOOD = 'CFA'"));
    commonSql(QStringLiteral("UPDATE PART_KONT SET TEL = '%1' WHERE PART_KONT_ID = 1").arg(contactTel));
    // Reopens the company closed at the start, so that the teardown finds the fixture as it does
    // after the other cases.
    open();
}

TEST_F(CompanyFormSuite, NameAndCodeLabelsSearchTheCompany)
{
    QStringList opened;
    // Replaces the opening of a web page, so the addresses are collected in a list and no browser
    // is started.
    dm->Companies->WebPageOpener = [&opened](const QString &url) { opened << url; };
    auto shown = form();
    QTest::mouseClick(shown->lblREGNR, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    // Only the end of the address is compared: the search term, here the REGNR of the company row,
    // comes last.
    EXPECT_TRUE(opened.last().endsWith(QLatin1String("12345678"))) << opened.last().toStdString();

    // No code typed: the name is searched; nothing typed at all: nothing.
    retype(shown->dbeREGNR, QString());
    retype(shown->dbeNIMI, QStringLiteral("Otsitav"));
    QTest::mouseClick(shown->lblREGNR, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.last().endsWith(QLatin1String("Otsitav"))) << opened.last().toStdString();
    retype(shown->dbeNIMI, QString());
    QTest::mouseClick(shown->lblREGNR, Qt::LeftButton);
    QTest::mouseClick(shown->lblNIMI, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 2);
    // The name and the code were both changed above, yet the Cancel button asks nothing, unlike
    // closing the window. An unscripted question would fail the case.
    shown->btCancel->click();
    EXPECT_EQ(shown->result(), ui::mrCancel);
    dm->Companies->RollbackCompanyEdit(false);
}

TEST_F(CompanyFormSuite, ContactsAreNotAddedHereThresholdsAre)
{
    auto shown = form();
    db::Query &contacts = dm->Companies->quFirKontIsik;
    // The click on the insert button must have no effect at all: the dataset doesn't enter an edit
    // state and still holds the one seeded contact.
    shown->DBNavigator1->btInsert->click();
    EXPECT_FALSE(contacts.Editing());
    EXPECT_EQ(contacts.RecordCount(), 1);

    // A threshold without its date is refused at OK: the form stays, with
    // the company row's change not committed either.
    retype(shown->Edit(QStringLiteral("TELEFON")), QStringLiteral("6000000"));
    shown->DBNavigator15->btInsert->click();
    auto *thresholds = shown->dbgPvArveleAlamp;
    // Row 0 is the seeded threshold of 2000, so the inserted one is row 1. It gets a sum but no
    // date yet.
    EXPECT_TRUE(thresholds->model()->setData(cell(thresholds, 1, "SUMMA"), QStringLiteral("5000")));
    // Confirms the error box, titled "Viga", that the next OK click brings up.
    boxes->answer(ui::mrOk);
    shown->btOk->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_TRUE(shown->isVisible());
    EXPECT_NE(shown->result(), ui::mrOk);
    EXPECT_TRUE(common(QStringLiteral("select TELEFON from FIRMAD where FIR_KOOD = 'CFA'")).isNull());

    // Typed as day.month.year, and found below as '2024-01-01'. With the date filled in, a second
    // OK on the same form saves the threshold and the phone together.
    EXPECT_TRUE(
        thresholds->model()->setData(cell(thresholds, 1, "KEHTIV_ALATES"), QStringLiteral("01.01.2024")));
    shown->btOk->click();
    EXPECT_EQ(shown->result(), ui::mrOk);
    dm->Companies->CommitCompanyEdit(false);
    EXPECT_EQ(common(QStringLiteral("select SUMMA from PV_ARVELE_ALAMPIIR where FIR_KOOD = 'CFA' "
                                    "and KEHTIV_ALATES = '2024-01-01'"))
                  .toDouble(),
        5000.0);
    EXPECT_EQ(common(QStringLiteral("select TELEFON from FIRMAD where FIR_KOOD = 'CFA'")).toString(),
        QStringLiteral("6000000"));
}

TEST_F(CompanyFormSuite, AktiivneFirmaOpenerEndsTheCompanyTransaction)
{
    // The opener returns only after its dialog is closed, so the script that types and clicks has
    // to be queued before the call. A dialog of another type makes the reference cast throw.
    boxes->answerModal([](QDialog &dialog) {
        auto &shown = dynamic_cast<TfmAktiivneFirma &>(dialog);
        retype(shown.Edit(QStringLiteral("WWW")), QStringLiteral("www.cfa.ee"));
        shown.btOk->click();
    });
    // True stands for a saved card and false for a cancelled one. In both outcomes the opener has
    // ended the transaction by the time it returns.
    EXPECT_TRUE(registers::ShowAktiivneFirma(nullptr, {}));
    EXPECT_FALSE(dm->trFirmad.InTransaction());
    EXPECT_EQ(common(QStringLiteral("select WWW from FIRMAD where FIR_KOOD = 'CFA'")).toString(),
        QStringLiteral("www.cfa.ee"));

    // Esc is Cancel: no question, nothing kept.
    boxes->answerModal([](QDialog &dialog) {
        auto &shown = dynamic_cast<TfmAktiivneFirma &>(dialog);
        retype(shown.Edit(QStringLiteral("WWW")), QStringLiteral("muu"));
        // QDialog calls reject() when Esc is pressed, so this takes the same path without a key
        // event. The typed "muu" is dropped and the address saved before remains.
        shown.reject();
    });
    EXPECT_FALSE(registers::ShowAktiivneFirma(nullptr, {}));
    EXPECT_FALSE(dm->trFirmad.InTransaction());
    EXPECT_EQ(common(QStringLiteral("select WWW from FIRMAD where FIR_KOOD = 'CFA'")).toString(),
        QStringLiteral("www.cfa.ee"));
}

// --- own bank accounts ---------------------------------------------------------------------------

TEST_F(CompanyFormSuite, OwnBankAccountsAreChangedOnlyByTheCompanyAdministrator)
{
    // Expected is 1 when the caller asks for reading only, or when an accountant is not the
    // company's own employee. For example, ACCOUNTANT with false and 0 gives 1, and with true and
    // 0 gives 0.
    const struct {
        const char *role;
        bool ownEmployee;
        int readOnly, expected;
    } cases[] = {
        { "ADMINN", false, 0, 0 },
        { "ADMINN", false, 1, 1 }, // a company opened for reading
        { "ACCOUNTANT", false, 0, 1 },
        { "ACCOUNTANT", true, 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        // The role and the employee flag are set directly on the open module, so one session
        // covers the four cases without signing in again.
        dm->CompanyRole = QString::fromLatin1(c.role);
        dm->UserIsOwnEmployee = c.ownEmployee;
        EXPECT_EQ(registers::FirPangaKontodReadOnly(*dm, c.readOnly), c.expected);
        // Whoever opens the list with whatever level.
        std::unique_ptr<TfmFirPangaKontod> list(TfmListBaas::NewList<TfmFirPangaKontod>(
            nullptr, 0, true, static_cast<db::Transaction *>(nullptr)));
        // The requested level can only be tightened: with 0 asked for an accountant who is not an
        // own employee, ReadOnlyMode still becomes 1 and the add and change buttons disappear.
        list->SetReadOnly(c.readOnly);
        list->show();
        EXPECT_EQ(list->ReadOnlyMode, c.expected);
        EXPECT_EQ(list->btLias->isHidden(), c.expected != 0);
        EXPECT_EQ(list->btMuuda->isHidden(), c.expected != 0);
        // Holds for the writable cases too: accounts are changed through their own form, never in
        // the grid.
        EXPECT_EQ(list->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        list->btCancel->click();
    }
}

TEST_F(CompanyFormSuite, OwnBankAccountIsChosenAndEditedThroughItsForm)
{
    db::Query &accounts = dm->Companies->quFirPangaKontod;
    accounts.Open();
    ASSERT_TRUE(accounts.Locate(QStringLiteral("PKONTO_ID"), 1));
    {
        // Opened as a chooser, the list hides Panel1, and OK copies the chosen account into the
        // Chosen fields, which can still be read after the window has closed. ResultCode is the
        // PKONTO_ID as text.
        std::unique_ptr<TfmFirPangaKontod> chooser(TfmListBaas::NewList<TfmFirPangaKontod>(
            nullptr, 1, false, static_cast<db::Transaction *>(nullptr)));
        EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Oma firma pangakontod"));
        EXPECT_TRUE(chooser->Panel1->isHidden());
        chooser->btOk->click();
        EXPECT_EQ(chooser->result(), ui::mrOk);
        EXPECT_EQ(chooser->ResultCode, QStringLiteral("1"));
        EXPECT_EQ(chooser->ChosenPangaNimi, QStringLiteral("Swedbank"));
        EXPECT_EQ(chooser->ChosenPKontoNr, QStringLiteral("221020145685"));
        EXPECT_EQ(chooser->ChosenPKontoNrImp, QStringLiteral("221020145685"));
        EXPECT_EQ(chooser->ChosenIban, QStringLiteral("EE382200221020145685"));
        EXPECT_EQ(chooser->ChosenIbanImp, QStringLiteral("EE382200221020145685"));
    }

    std::unique_ptr<TfmFirPangaKontod> list(
        TfmListBaas::NewList<TfmFirPangaKontod>(nullptr, 0, true, static_cast<db::Transaction *>(nullptr)));
    // Account 2 is the one to change, which leaves account 1 with the values the chooser has to
    // return.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("PKONTO_ID"), 2));
    // The change button opens the account's form modally, so its script is queued before the
    // click. When the click returns, the form is closed and the row can be read.
    boxes->answerModal([](QDialog &dialog) {
        auto &account = dynamic_cast<TfmFirPangaKonto &>(dialog);
        account.edValKood->setText(QStringLiteral("USD"));
        account.btOk->click();
    });
    list->btMuuda->click();
    EXPECT_EQ(
        value(QStringLiteral("select VAL_KOOD from PANGAKONTOD where PKONTO_ID = 2")).toString().trimmed(),
        QStringLiteral("USD"));
}
