/*
 * Opens the contract form from the contracts register and checks its panels, stored fields,
 * reference number, partner choice and term boxes. A case gets a list from contracts(), passes
 * editContract a script that runs inside the modal form, and reads the row with contractValue once
 * the form is closed. Each script has to press a button that closes the form, because the click
 * that opened it returns only then. The register links and the finder's choosers are shared by the
 * whole program, so the fixture puts them back after each case.
 */
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/partners.h"
#include "common/registers/contractwarehouse.h"
#include "common/registers/registerlinks.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/listbaas.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace contractwarehousetest
{

// Three companies with the same partners, terms, price list and contracts:
// LADU uses the warehouse module, TEEN keeps service documents (LDR_TEENUS)
// and PLAIN neither. Committed rows stay for the later tests, so a test that
// changes a contract uses one of its own.
class ContractForm : public companytest::MasterDataSuite<ContractForm>
{
public:
    // The three companies get the same seed and differ only in their row and schema, so a
    // difference in the form comes from the company's modules and not from its contracts.
    static void makeCompanies()
    {
        // The contracts cover different starting points: 2 has no partner, 3 has a partner but no
        // reference number, and 1, 4 and 5 have both. The sequence starts at 100 to keep new ids
        // away from these.
        QStringList seed;
        for (const char *sql :
            {
                "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP) VALUES (1, 'Kask', 0)",
                "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP) VALUES (2, 'Tamm', 0)",
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (1, '14 päeva', 14)",
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (2, 'Ettemaks', 0)",
                "INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (1, 'Kohale toodud')",
                "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (1, 'Põhihinnakiri', 'EUR')",
                "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, VIITE_NR) VALUES (1, 'Rendileping', 1, '111')",
                "INSERT INTO LEPING (LEPING_ID, NIMI) VALUES (2, 'Üldleping')",
                "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (3, 'Hooldus', 2)",
                "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, VIITE_NR) VALUES (4, 'Laoleping', 2, '222')",
                "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, VIITE_NR) VALUES (5, 'Tarneleping', 1, '333')",
                "ALTER SEQUENCE LEPING_ID_GEN RESTART WITH 100",
            })
            seed << QString::fromUtf8(sql);
        // The table stays empty, since its presence alone is what sets TEEN apart from PLAIN. The
        // grant lets both roles reach it.
        const QStringList services = {
            QStringLiteral("CREATE TABLE LDR_TEENUS (LDR_TEENUS_ID INTEGER NOT NULL PRIMARY KEY)"),
            QStringLiteral("GRANT ALL ON LDR_TEENUS TO ROLE ADMINN, ROLE ACCOUNTANT"),
        };
        // VIITE_NR_PIKKUS = 6 is the length that the case generating a reference number expects,
        // and KASUTA_LADU = 1 brings up the terms panel.
        addCompany({ .code = QStringLiteral("LADU"),
            .file = QStringLiteral("ladu.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, VIITE_NR_PIKKUS = 6"),
            .seed = seed });
        addCompany({ .code = QStringLiteral("TEEN"),
            .file = QStringLiteral("teen.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .schema = services,
            .seed = seed });
        addCompany({ .code = QStringLiteral("PLAIN"),
            .file = QStringLiteral("plain.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    void SetUp() override
    {
        // The links are copied before InstallContractWindows changes them, so TearDown can restore
        // the state from before the case.
        m_links = registers::Links();
        registers::InstallContractWindows();
        boxes->setStrict(true);
        boxes->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        companytest::MasterDataSuite<ContractForm>::SetUp();
    }
    void TearDown() override
    {
        companytest::MasterDataSuite<ContractForm>::TearDown();
        // Some cases install link functions that capture their local variables by reference.
        // Restoring the links keeps a later case from calling one after those variables are gone.
        registers::Links() = m_links;
        finders::ClearChoosers();
        EXPECT_EQ(boxes->pendingAnswers(), 0U) << "answers left unused";
    }
    void opened() override
    {
        // The base class goes first here and last in closing(), so the global is set only after
        // the base has finished opening and is cleared before it starts to close.
        companytest::MasterDataSuite<ContractForm>::opened();
        dmTolvarMainData = dm.get();
    }
    void closing() override
    {
        if (dmTolvarMainData == dm.get()) dmTolvarMainData = nullptr;
        companytest::MasterDataSuite<ContractForm>::closing();
    }

    // The contracts register over the transaction, searched for the
    // contract and standing on it.
    std::unique_ptr<TfmLepingudList> contracts(int contract, db::Transaction *transaction = nullptr)
    {
        // Without a transaction argument the list works in the module's trBaasAndmed. A caller
        // that passes its own has to keep it alive longer than the list.
        std::unique_ptr<TfmLepingudList> list(TfmListBaas::NewList<TfmLepingudList>(
            nullptr, 0, true, transaction ? transaction : &dm->trBaasAndmed));
        list->edID->setText(QString::number(contract));
        list->btOtsi->click();
        EXPECT_TRUE(list->GetDataSet()->Locate(QStringLiteral("LEPING_ID"), contract)) << contract;
        return list;
    }
    // Opens the contract's form from the list ("&Muuda") and runs the script
    // on it.
    void editContract(TfmLepingudList &list, std::function<void(TfmLepinguAndmedLadu &)> script)
    {
        // The script is copied into the queued function. What it captures by reference stays
        // valid, because the click below returns only after the form has closed.
        boxes->answerModal([script](QDialog &dialog) {
            auto *form = dynamic_cast<TfmLepinguAndmedLadu *>(&dialog);
            // A pointer cast is used so that another kind of dialog gives null. The dialog is then
            // rejected and the case fails, instead of waiting in a modal window that nobody
            // closes.
            if (!form) {
                ADD_FAILURE() << "not the warehouse contract form";
                dialog.reject();
                return;
            }
            script(*form);
        });
        list.btMuuda->click();
    }
    QVariant contractValue(int contract, const char *column) const
    {
        // The column name is put into the SQL as it stands, so it has to be a real column of
        // LEPING. The query reads the company that is open at the moment.
        return value(QStringLiteral("select %1 from LEPING where LEPING_ID = %2")
                         .arg(QLatin1String(column))
                         .arg(contract));
    }

    ui::ScriptedScope boxes;
    rtl::FormatSettingsGuard formats;

private:
    // The register links as they were before the case, kept from SetUp to TearDown.
    registers::TRegisterLinks m_links;
};

TEST_F(ContractForm, EditsTheContractsFieldsAndTerms)
{
    // No other case edits contract 5, so its seeded partner and number 333 can be relied on here.
    auto list = contracts(5);
    QString title;
    bool panelsShown[2] = {};
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        title = form.windowTitle();
        panelsShown[0] = !form.panLaoAsjad->isHidden();
        panelsShown[1] = !form.panArveYlemPiir->isHidden();
        EXPECT_EQ(form.dbedPartner->text(), QStringLiteral("Kask"));
        EXPECT_EQ(form.dbedVIITENUMBER->text(), QStringLiteral("333"));
        EXPECT_EQ(form.dblcbMAKSE_T_ID->count(), 2) << "the terms are listed";
        EXPECT_EQ(form.dblcbHK_ID->itemText(0), QStringLiteral("Põhihinnakiri - EUR"));
        form.dbedOSTU_VIIDE->setText(QStringLiteral("PO-17"));
        // A date with only day and month gets the current year, so "5.6" is stored as 5 June of
        // this year.
        form.dbedSOLMITUD->setText(QStringLiteral("5.6"));
        form.dbedVIITENUMBER->setText(QStringLiteral("334"));
        form.DBMemo1->setPlainText(QStringLiteral("Kehtib kuni tühistamiseni"));
        // Setting the index from code doesn't make a QComboBox emit activated(), which it does
        // only for a choice by the user. The signal is therefore emitted by hand, and "Ettemaks"
        // is stored as MAKSE_T_ID 2.
        form.dblcbMAKSE_T_ID->setCurrentIndex(form.dblcbMAKSE_T_ID->findText(QStringLiteral("Ettemaks")));
        emit form.dblcbMAKSE_T_ID->activated(form.dblcbMAKSE_T_ID->currentIndex());
        // Index 0 is the only delivery term in the seed, so TARNE_T_ID becomes 1.
        emit form.dblcbTARNE_T_ID->activated(0);
        form.btOk->click();
    });
    EXPECT_EQ(title, QStringLiteral("Leping"));
    EXPECT_TRUE(panelsShown[0]);
    EXPECT_FALSE(panelsShown[1]) << "the invoice limit is for service documents only";
    EXPECT_EQ(contractValue(5, "OSTU_VIIDE").toString(), QStringLiteral("PO-17"));
    EXPECT_EQ(contractValue(5, "VIITE_NR").toString(), QStringLiteral("334"));
    EXPECT_EQ(contractValue(5, "LEP_KOMMENT").toString(), QStringLiteral("Kehtib kuni tühistamiseni"));
    EXPECT_EQ(contractValue(5, "SOLMITUD").toDate(), QDate(QDate::currentDate().year(), 6, 5))
        << "a short date is completed";
    EXPECT_EQ(contractValue(5, "MAKSE_T_ID").toInt(), 2);
    EXPECT_EQ(contractValue(5, "TARNE_T_ID").toInt(), 1);

    // The contract's fields take typed text as they did before the form.
    for (const char *name : { "PART_NIMI", "SOLMITUD", "LOPETATUD" })
        EXPECT_FALSE(list->GetDataSet()->FieldByName(QLatin1String(name))->OnSetText) << name;
}

TEST_F(ContractForm, PanelsFollowTheCompanysModules)
{
    // The warehouse module brings only the terms panel, the service table brings both panels, and
    // a company with neither gets none of them.
    const struct {
        const char *company;
        bool terms, limit;
    } cases[] = {
        { "LADU", true, false },
        { "TEEN", true, true },
        { "PLAIN", false, false },
    };
    for (const auto &c : cases) {
        // Switches the fixture to another company. The list of the previous round is local to the
        // loop body, so it is already destroyed by then.
        open(QLatin1String(c.company));
        auto list = contracts(2);
        // Starts with the opposite of what is expected, so a script that never runs fails the
        // checks instead of passing them.
        bool shown[2] = { !c.terms, !c.limit };
        editContract(*list, [&](TfmLepinguAndmedLadu &form) {
            shown[0] = !form.panLaoAsjad->isHidden();
            shown[1] = !form.panArveYlemPiir->isHidden();
            EXPECT_FALSE(form.panTop->isHidden());
            form.btCancel->click();
        });
        EXPECT_EQ(shown[0], c.terms) << c.company;
        EXPECT_EQ(shown[1], c.limit) << c.company;
    }
}

TEST_F(ContractForm, TermListsWorkInTheContractsTransactionAndGoBack)
{
    // Declared before the list, and the list is reset at the end of the case, so the transaction
    // outlives the window that works in it.
    db::Transaction own(&dm->dbFirma);
    own.Params = db::ReadCommittedWait();
    db::Query &payments = md->Partners->quMaksTingimusLu;
    db::Transaction *designed = payments.transaction();
    // If the query already used this transaction, the checks after the form would prove nothing.
    ASSERT_NE(designed, &own);
    auto list = contracts(2, &own);
    db::Transaction *during = nullptr;
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        // Taken while the form is open: the query has moved to the list's transaction. After
        // closing it must be back on its former one, since the query is shared and the local
        // transaction is about to disappear.
        during = payments.transaction();
        EXPECT_TRUE(payments.Active());
        EXPECT_EQ(form.dblcbTARNE_T_ID->count(), 1);
        form.btCancel->click();
    });
    EXPECT_EQ(during, &own);
    EXPECT_EQ(payments.transaction(), designed);
    list.reset();
}

TEST_F(ContractForm, GeneratingTheReferenceNumber)
{
    // No partner: nothing but the message.
    auto list = contracts(2);
    // The dataset stays in Browse after the message, so pressing the button without a partner
    // doesn't even start an edit, and OK has nothing to store.
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        boxes->answer(ui::mrOk);
        form.btGenereeriViiteNr->click();
        EXPECT_EQ(boxes->last().text, QStringLiteral("Määrake enne partner!"));
        EXPECT_EQ(form.MainDataSource->State(), db::DataSetState::Browse);
        form.btOk->click();
    });
    EXPECT_TRUE(contractValue(2, "VIITE_NR").toString().isEmpty());

    // A partner and no number: a new one of the company's length.
    list = contracts(3);
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        form.btGenereeriViiteNr->click();
        EXPECT_EQ(form.dbedVIITENUMBER->text().size(), 6);
        form.btOk->click();
    });
    const QString generated = contractValue(3, "VIITE_NR").toString();
    EXPECT_EQ(generated.size(), 6);
    // ReferenceCheckDigit returns the digits with the check digit added. Passing in the first five
    // digits therefore has to give back the whole six-digit number.
    EXPECT_EQ(ReferenceCheckDigit(generated.left(5), false), generated);

    // A number already there: asked first, titled with the caption.
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        // The same form is asked twice: No leaves the record in Browse with its number untouched,
        // and Yes replaces the number with the next generated one.
        boxes->answer(ui::mrNo);
        form.btGenereeriViiteNr->click();
        EXPECT_EQ(boxes->last().text,
            QStringLiteral("Lepingule on juba viitenumber määratud, kas soovite muuta ?"));
        EXPECT_EQ(boxes->last().title, QStringLiteral("Leping"));
        EXPECT_EQ(form.MainDataSource->State(), db::DataSetState::Browse);
        boxes->answer(ui::mrYes);
        form.btGenereeriViiteNr->click();
        EXPECT_NE(form.dbedVIITENUMBER->text(), generated);
        form.btOk->click();
    });
    EXPECT_NE(contractValue(3, "VIITE_NR").toString(), generated);

    // The number the generator gives next is the contract's already: the
    // record is left alone.
    const qint64 next
        = value(QStringLiteral("select gen_id(GEN_VIITENUMBER, 0) from RDB$DATABASE")).toLongLong() + 1;
    // gen_id with a step of 0 reads the generator without advancing it, so adding 1 gives the
    // value of the next call. With the generator at 2, next is 3 and 10003 gets its check digit,
    // which makes six digits.
    const QString same = ReferenceCheckDigit(QString::number(next + 10000), false);
    // The number is stored before the register is opened again, so the form loads contract 4
    // already holding the value that the generator is about to give.
    companySql(QStringLiteral("UPDATE LEPING SET VIITE_NR = '%1' WHERE LEPING_ID = 4").arg(same));
    list = contracts(4);
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        // The contract has a number, so the question comes first here too. The record stays in
        // Browse despite the Yes, because the new number equals the old one.
        boxes->answer(ui::mrYes);
        form.btGenereeriViiteNr->click();
        EXPECT_EQ(form.MainDataSource->State(), db::DataSetState::Browse);
        form.btCancel->click();
    });
    EXPECT_EQ(contractValue(4, "VIITE_NR").toString(), same);
}

TEST_F(ContractForm, PartnerChoiceAndTypedPartner)
{
    struct Lookup {
        QString field, text;
        db::Transaction *transaction;
        bool choose;
    };
    std::vector<Lookup> lookups;
    // The link is replaced by a recorder that notes its arguments and leaves the field alone, so
    // the case can tell whether the button asked for a choice and with what.
    registers::Links().LookupField
        = [&](db::Field &field, const QString &text, db::Transaction *transaction, bool choose) {
              lookups.push_back({ field.FieldName(), text, transaction, choose });
          };

    // During a replacement the button only tells why.
    auto list = contracts(1);
    // The flag is set on the list, and the form opened from it must take it over. The partner
    // button then shows a message and doesn't call the link.
    list->ReplacingPartner = true;
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        EXPECT_TRUE(form.ReplacingPartner);
        boxes->answer(ui::mrOk);
        form.dbedPartner->ClickButton();
        EXPECT_EQ(boxes->last().text,
            QStringLiteral("Partneri / allkonto asendamise ajal ei saa siin valikut näidata!"));
        form.btCancel->click();
    });
    EXPECT_TRUE(lookups.empty());

    list->ReplacingPartner = false;
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        form.dbedPartner->ClickButton();
        form.btCancel->click();
    });
    // Checked with ASSERT because the lines below index the vector. The empty text shows that the
    // button asks for a choice without passing on the current partner's name.
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].field, QStringLiteral("PART_NIMI"));
    EXPECT_TRUE(lookups[0].text.isEmpty());
    EXPECT_TRUE(lookups[0].choose);

    // A typed name goes to the finder, whose partner list answers.
    TdmOtsija finder(*dm);
    // The chooser receives the typed "Ta", puts the full name into the call and returns the
    // partner's id as text. That "2" ends up as PART_ID of a contract which belonged to partner 1.
    finders::InstallChooser(14, [](finders::TChooserCall &call) {
        EXPECT_EQ(call.text, QStringLiteral("Ta"));
        call.name = QStringLiteral("Tamm");
        return QStringLiteral("2");
    });
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        form.dbedPartner->setText(QStringLiteral("Ta"));
        form.btOk->click();
    });
    EXPECT_EQ(contractValue(1, "PART_ID").toInt(), 2);
}

TEST_F(ContractForm, TermBoxKeys)
{
    struct Lookup {
        QString field;
        db::Transaction *transaction;
        bool choose;
    };
    std::vector<Lookup> lookups;
    // This recorder also acts as a chooser and writes 1 into the field. Edit() comes first because
    // a dataset's field can be changed only in an edit state.
    registers::Links().LookupField
        = [&](db::Field &field, const QString &text, db::Transaction *transaction, bool choose) {
              EXPECT_TRUE(text.isEmpty());
              lookups.push_back({ field.FieldName(), transaction, choose });
              field.dataSet()->Edit();
              field.setAsInteger(1);
          };
    // Both fields start with values that the keys have to change: the payment term goes from 2 to
    // 1, and the price list from 1 to null.
    companySql(QStringLiteral("UPDATE LEPING SET HK_ID = 1, MAKSE_T_ID = 2 WHERE LEPING_ID = 1"));
    auto list = contracts(1);
    editContract(*list, [&](TfmLepinguAndmedLadu &form) {
        // Alt+O asks the link for a choice, and the box has to follow the field at once, before OK
        // is pressed.
        QTest::keyClick(form.dblcbMAKSE_T_ID, Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(form.dblcbMAKSE_T_ID->currentText(), QStringLiteral("14 päeva"))
            << "the box shows the choice";
        QTest::keyClick(form.dblcbHK_ID, Qt::Key_Delete);
        form.btOk->click();
    });
    // A single entry means that only Alt+O called the link: Delete clears its field without asking
    // for a choice.
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].field, QStringLiteral("MAKSE_T_ID"));
    EXPECT_EQ(lookups[0].transaction, md->Partners->quMaksTingimusLu.transaction());
    EXPECT_TRUE(lookups[0].choose);
    EXPECT_EQ(contractValue(1, "MAKSE_T_ID").toInt(), 1);
    EXPECT_TRUE(contractValue(1, "HK_ID").isNull()) << "Delete clears the price list";
}

} // namespace contractwarehousetest
