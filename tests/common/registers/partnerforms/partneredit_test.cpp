/*
 * Drives the partner card and the finance program's card with clicks and keys, and checks the
 * controls, the current record and the boxes that follow. A test commits its partners, puts the
 * shared partner set on one of them and builds a card over it; boxes and dialogs are answered by
 * scripts queued before the click that raises them. The switches on dm that decide what is visible
 * are set before the card is built. What a card changes sits in the set's pending edit until it is
 * saved, so a test that stops halfway cancels it, and a test of saving reads the row back with a
 * select.
 */
#include "common/dbcore/preferences.h"
#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/addressparser.h"
#include "common/registers/partneredit.h"
#include "common/registers/partnerlist.h"
#include "common/registers/registerlinks.h"
#include "common/shell/datasetfun.h"
#include "common/shell/listtransbaas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/common/registers/partnerforms/formsite.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <memory>

namespace partneredittest
{

// text() reads the field of the current record and not the control, so a check through it sees
// only what the card has already passed on to the dataset.
class PartnerCard : public PartnerFormsSuite
{
protected:
    db::Query &partner() const { return md->Partners->quPartner; }
    QString text(const char *field) const { return partner().FieldByName(QLatin1String(field))->AsString(); }
    // The card on the partner, shown as its list shows it.
    std::unique_ptr<TfmPartner> card(int partnerId)
    {
        // The set must stand on the partner before the card is built over it. FormShow is called
        // directly and no window is shown here, which is why the tests ask isHidden: isVisible
        // would be false for every control of an unshown window.
        showPartner(partnerId);
        auto form = std::make_unique<TfmPartner>();
        form->FormShow();
        return form;
    }
};

} // namespace partneredittest

using partneredittest::PartnerCard;

// The same partner is shown twice, first with the company's defaults and then with the switches
// on. The inner blocks destroy one card before the settings change for the next.
TEST_F(PartnerCard, TheCompanysSwitchesDecideWhatTheCardShows)
{
    const int id = addPartner(QStringLiteral("Puu"));
    {
        auto form = card(id);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Partner"));
        EXPECT_TRUE(form->btEriHinnad->isHidden());
        EXPECT_TRUE(form->lblPartnerileTeated->isHidden());
        EXPECT_TRUE(form->btOseKorr->isHidden());
        EXPECT_TRUE(form->panWebUid->isHidden());
        EXPECT_TRUE(form->dbcbTELL_ETTEMAKSUTEADE->isHidden());
        EXPECT_TRUE(form->dbcbJAEKLIENT->isHidden());
        EXPECT_FALSE(form->dbedKRED_LIM->isHidden());
        EXPECT_FALSE(form->dbedKRED_LIM->isEnabled()) << "no subledger";
        EXPECT_TRUE(form->dbedEMTAK_KOOD->isHidden());
        EXPECT_FALSE(form->dbedAADR->isReadOnly());
    }
    dm->DirectDebitAllowed = true;
    dm->WebShopEnabled = true;
    dm->HasWebSessions = true;
    dm->UsesSubledger = true;
    TPreferences preferences;
    preferences.AddressSplitRequired = true;
    // The preferences are one object for the whole process, replaced here as a whole; TearDown
    // resets it for the next test.
    ProgramPreferences() = preferences;
    {
        auto form = card(id);
        EXPECT_FALSE(form->btOseKorr->isHidden());
        EXPECT_FALSE(form->panWebUid->isHidden());
        EXPECT_TRUE(form->lblWebUid->font().underline());
        EXPECT_FALSE(form->dbcbTELL_ETTEMAKSUTEADE->isHidden());
        EXPECT_TRUE(form->dbedKRED_LIM->isEnabled());
        for (TDBEditBtn *address : { form->dbedAADR, form->dbedPOSTAADR, form->dbedARVE_POSTAADR })
            EXPECT_TRUE(address->isReadOnly()) << address->objectName().toStdString();
    }
    // Leasing contracts: the activity code in place of the credit limit,
    // not for a private person.
    open(QStringLiteral("PFLS"));
    // The partner added before belongs to the other company, so PFLS needs one of its own. Type 1
    // is a private person, for whom the activity code is shown but disabled.
    const int person = addPartner(QStringLiteral("Mari"), 1);
    auto form = card(person);
    EXPECT_TRUE(form->dbedKRED_LIM->isHidden());
    EXPECT_FALSE(form->dbedEMTAK_KOOD->isHidden());
    EXPECT_FALSE(form->dbedEMTAK_KOOD->isEnabled());
    // Item 0 is the legal person. The click changes the record at once and the activity code
    // becomes enabled without a save; Cancel below drops the change.
    form->dbrgrPartnTyyp->Items[0]->click();
    EXPECT_TRUE(form->dbedEMTAK_KOOD->isEnabled());
    partner().Cancel();
}

TEST_F(PartnerCard, ThePersonTypeDecidesWhichGroupsCanBeFilled)
{
    // The accountant's name RAAMV_NIMI is filled from the start and the manager's data is not.
    // This one difference decides below which of the two groups stays enabled for a private
    // person.
    const int legal
        = addPartner(QStringLiteral("Firma"), 0, QStringLiteral("RAAMV_NIMI"), QStringLiteral("'Mari'"));
    auto form = card(legal);
    EXPECT_FALSE(form->gbIsikuAndmed->isEnabled());
    EXPECT_FALSE(form->dbedISIKUKOOD->isEnabled());
    EXPECT_TRUE(form->gbJuht->isEnabled());

    // The order of the buttons is not the order of the stored codes: item 0 stores 0, item 1
    // stores 2 and item 2 stores 1. A check that mixed up index and code would pass only for the
    // legal person.
    form->dbrgrPartnTyyp->Items[1]->click(); // FIE
    EXPECT_EQ(text("ISIKU_TYYP"), QStringLiteral("2"));
    EXPECT_TRUE(form->gbIsikuAndmed->isEnabled());
    EXPECT_TRUE(form->dbedISIKUKOOD->isEnabled());

    // A private person has no manager or accountant, unless they were filled.
    form->dbrgrPartnTyyp->Items[2]->click();
    EXPECT_EQ(text("ISIKU_TYYP"), QStringLiteral("1"));
    // The manager's group is empty and closes, while the accountant's holds 'Mari' and stays open,
    // so that stored data can still be seen and changed.
    EXPECT_FALSE(form->gbJuht->isEnabled());
    EXPECT_TRUE(form->gbRaamatupidaja->isEnabled());

    // A legal person keeps person data that was filled.
    form->dbedISIKUKOOD->setText(QStringLiteral("38001010000"));
    // The same type 0 disabled this group at the start of the test. Now a personal code has been
    // typed, and the group stays enabled so that the code can be reached.
    form->dbrgrPartnTyyp->Items[0]->click();
    EXPECT_TRUE(form->gbIsikuAndmed->isEnabled());
    partner().Cancel();
}

TEST_F(PartnerCard, APartnerWithAWebAccountCannotBecomeALegalPerson)
{
    dm->WebShopEnabled = true;
    dm->HasWebSessions = true;
    const int withAccount
        = addPartner(QStringLiteral("Veebis"), 1, QStringLiteral("WEB_UID"), QStringLiteral("'W100'"));
    const int without = addPartner(QStringLiteral("Veebita"), 1);

    auto form = card(withAccount);
    EXPECT_TRUE(form->cbWebUid->isChecked());
    // The box comes up inside the click, so its answer has to be queued before it.
    boxes->answer(ui::mrOk);
    form->dbrgrPartnTyyp->Items[0]->click();
    EXPECT_EQ(shownBoxes(),
        QStringList { QStringLiteral("Viga|Veebilehe kasutajakonto omanik ei saa olla jur.isik") });
    EXPECT_EQ(text("ISIKU_TYYP"), QStringLiteral("1"));
    // The refusal has to undo both sides: the field is 1 again, and the buttons are back on item
    // 2, which stands for that code.
    EXPECT_EQ(form->dbrgrPartnTyyp->ItemIndex(), 2);
    // The box only shows whether there is an account.
    form->cbWebUid->click();
    EXPECT_TRUE(form->cbWebUid->isChecked());
    partner().Cancel();

    // The edit is cancelled first because card() closes and reopens the set under the old card,
    // which is destroyed only when the new one is assigned. This partner has no account, so the
    // change to type 0 must pass without a box, and none is scripted.
    form = card(without);
    EXPECT_FALSE(form->cbWebUid->isChecked());
    form->dbrgrPartnTyyp->Items[0]->click();
    EXPECT_EQ(text("ISIKU_TYYP"), QStringLiteral("0"));
    // shownBoxes gathers everything since the last clearing, so the refusal seen on the first card
    // would otherwise still be in the list.
    boxes->clearShown();
    boxes->answer(ui::mrOk);
    // The row in the database still says type 1; only the pending edit says 0. The refusal shows
    // that the label goes by the record as it stands on the card.
    QTest::mouseClick(form->lblWebUid, Qt::LeftButton);
    EXPECT_EQ(shownBoxes(),
        QStringList { QStringLiteral("Viga|Veebilehe kasutajakonto saab olla ainult eraisikul") });
    partner().Cancel();
}

TEST_F(PartnerCard, OnlyAPrivatePersonGetsANewWebAccount)
{
    dm->WebShopEnabled = true;
    dm->HasWebSessions = true;
    struct Case {
        const char *type; // ISIKU_TYYP as stored
        bool opens;
    };
    const Case cases[] = {
        { "1", true }, // a private person
        { "0", false }, // a legal person
        { "2", false }, // a sole proprietor
        { "NULL", false }, // type not chosen
        { "-1", false },
    };
    for (const Case &c : cases) {
        const int id = addPartner(QStringLiteral("Veeb ") + QLatin1String(c.type));
        // The type is written by a second statement because addPartner binds no negative type, and
        // here -1 and NULL must reach the row exactly as listed.
        run(QStringLiteral("UPDATE PARTNER SET ISIKU_TYYP = %1 WHERE PART_ID = %2")
                .arg(QLatin1String(c.type))
                .arg(id));
        auto form = card(id);
        boxes->clearShown();
        // The account window is a modal dialog and the refusal a message box, and each kind takes
        // its own sort of answer. An answer of the wrong kind would not fit what the click raises.
        if (c.opens)
            boxes->answerModal(ui::mrCancel);
        else
            boxes->answer(ui::mrOk);
        QTest::mouseClick(form->lblWebUid, Qt::LeftButton);
        // A fatal check, because last() below needs a box to look at. It also proves that the
        // click raised one box and not a refusal followed by the dialog.
        ASSERT_EQ(boxes->shown().size(), 1u) << c.type;
        if (c.opens)
            EXPECT_EQ(boxes->last().dialogClass, QStringLiteral("TdlgPartWebUidPw")) << c.type;
        else
            EXPECT_EQ(shownBoxes(),
                QStringList { QStringLiteral("Viga|Veebilehe kasutajakonto saab olla ainult eraisikul") })
                << c.type;
        // The next round reopens the set, so no edit may be left pending on this partner.
        partner().Cancel();
    }
}

TEST_F(PartnerCard, AReferenceNumberIsMadeOnlyForClientsAndChangedOnlyWhenConfirmed)
{
    dm->ReferenceNumberLength = 6;
    // KLIENT is not filled for this partner, and that alone brings the refusal: the length is
    // already set and the number is empty.
    const int supplier = addPartner(QStringLiteral("Hankija"));
    auto form = card(supplier);
    boxes->answer(ui::mrOk);
    form->btGenereeriViiteNr->click();
    EXPECT_EQ(shownBoxes(),
        QStringList { QStringLiteral("Partner|Viitenumbreid saab genereerida ainult klientidele !") });
    EXPECT_TRUE(text("VIITENUMBER").isEmpty());

    const int client = addPartner(QStringLiteral("Klient"), 0, QStringLiteral("KLIENT"), QStringLiteral("1"));
    form = card(client);
    // No answer is queued here: a first number is made without a question, and a box would fail
    // the test. The number is put into the record being edited and is not yet saved.
    form->btGenereeriViiteNr->click();
    const QString first = text("VIITENUMBER");
    EXPECT_EQ(first.size(), 6);
    EXPECT_TRUE(partner().Editing());
    EXPECT_EQ(form->dbedVIITENUMBER->text(), first);

    boxes->clearShown();
    // Now that a number exists, the button asks first. No leaves it as it was, and Yes below must
    // give a different one, again of six characters.
    boxes->answer(ui::mrNo);
    form->btGenereeriViiteNr->click();
    EXPECT_EQ(text("VIITENUMBER"), first);
    EXPECT_EQ(shownBoxes(),
        QStringList {
            QStringLiteral("Partner|Partnerile on juba viitenumber määratud, kas soovite muuta ?") });
    boxes->answer(ui::mrYes);
    form->btGenereeriViiteNr->click();
    EXPECT_NE(text("VIITENUMBER"), first);
    EXPECT_EQ(text("VIITENUMBER").size(), 6);

    // Without a length nothing is made and the number stays.
    dm->ReferenceNumberLength = 0;
    const QString kept = text("VIITENUMBER");
    boxes->clearShown();
    // The answers are used in the order they are queued: Yes to the question about changing the
    // number, then Ok to the message about the missing length. The length is thus looked at only
    // after the user has agreed, and the old number must survive that.
    boxes->answer(ui::mrYes).answer(ui::mrOk);
    form->btGenereeriViiteNr->click();
    EXPECT_EQ(text("VIITENUMBER"), kept);
    EXPECT_EQ(shownBoxes().size(), 2);
    EXPECT_TRUE(shownBoxes().last().endsWith(QStringLiteral("Viitenumbri pikkus määramata !")));
    partner().Cancel();
}

TEST_F(PartnerCard, TheLinkLabelsSearchTheCompanyByCodeOrByName)
{
    const int id = addPartner(QStringLiteral("Kaubamaja"));
    auto form = card(id);
    // No search is installed yet, as each test starts with empty links, and the label answers with
    // a message instead of doing nothing.
    boxes->answer(ui::mrOk);
    QTest::mouseClick(form->lblNIMI, Qt::LeftButton);
    EXPECT_EQ(shownBoxes(), QStringList { QStringLiteral("Viga|Firmainfo päring ei ole saadaval") });

    QStringList searched;
    // The handler stands in for the search window and notes what it was asked. The card must hand
    // over its own partner set, so that a result can be put into the record being edited.
    registers::Links().OpenCompanyInfoSearch = [&](db::DataSet &partners, const QString &text, bool byCode) {
        EXPECT_EQ(&partners, &partner());
        searched << text + (byCode ? QStringLiteral("|code") : QStringLiteral("|name"));
    };
    QTest::mouseClick(form->lblREGNR, Qt::LeftButton); // no code typed: by name
    // The spaces around the code test that it is trimmed: " 10000000 " has to arrive as
    // "10000000". With a code present the search goes by code, though the name is filled too.
    form->dbedREGNR->setText(QStringLiteral(" 10000000 "));
    QTest::mouseClick(form->lblREGNR, Qt::LeftButton);
    QTest::mouseClick(form->lblNIMI, Qt::LeftButton);
    form->dbedNIMI->clear();
    QTest::mouseClick(form->lblNIMI, Qt::LeftButton); // nothing to search
    // Four clicks give three searches, since the last one finds the name empty and asks nothing.
    EXPECT_EQ(searched,
        (QStringList { QStringLiteral("Kaubamaja|name"), QStringLiteral("10000000|code"),
            QStringLiteral("Kaubamaja|name") }));
    partner().Cancel();
}

TEST_F(PartnerCard, LookupsAskTheFinderWithTheChoiceList)
{
    const int id = addPartner(QStringLiteral("Puu"));
    auto form = card(id);
    QStringList asked;
    // Each request is noted as field, text, transaction and choice flag. For example
    // "RIIGI_KOOD||base|1" is the country asked with an empty text, in trBaasAndmed, with the list
    // of choices.
    registers::Links().LookupField
        = [&](db::Field &field, const QString &text, db::Transaction *t, bool choose) {
              asked << QStringLiteral("%1|%2|%3|%4")
                           .arg(field.FieldName(), text,
                               t == &dm->trBaasAndmed ? QStringLiteral("base") : QStringLiteral("other"))
                           .arg(choose);
          };
    // The typed FI must not reach the finder: the button asks with an empty text, so what stands
    // in the edit does not narrow the choice.
    form->dbedRIIGI_KOOD->setText(QStringLiteral("FI"));
    form->dbedRIIGI_KOOD->ClickButton();
    form->edPART_SUB->ClickButton();
    form->edVOLA_SEIS->ClickButton();
    // The payment term has no button to press here; Alt+O in its box has to make the same request
    // as the buttons do.
    QTest::keyClick(form->dblcbDEF_MAKSE_T_ID, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(asked,
        (QStringList { QStringLiteral("RIIGI_KOOD||base|1"), QStringLiteral("PART_SUB_KOOD||base|1"),
            QStringLiteral("VOLA_SEIS_KOOD||base|1"), QStringLiteral("DEF_MAKSE_T_ID||base|1") }));
    partner().Cancel();
}

TEST_F(PartnerCard, TheButtonsOpenThePartnersListsInItsTransaction)
{
    const int id = addPartner(QStringLiteral("Puu"));
    auto form = card(id);
    // The card hands its own mode on to the lists it opens, so the 0 set here is the last figure
    // in each of the expected lines.
    form->ReadOnlyMode = 0;
    QStringList opened;
    // Queues an answer for one dialog only, so it is called again before each click. The cast to a
    // reference throws if the window is not a list of this family, and the rejection closes the
    // list so that the click can return.
    const auto record = [&] {
        boxes->answerModal([&](QDialog &d) {
            auto &list = dynamic_cast<TfmListTransBaas &>(d);
            EXPECT_EQ(list.GetTransaction(), &dm->trBaasAndmed);
            opened << QStringLiteral("%1 %2 %3")
                          .arg(QLatin1String(list.metaObject()->className()))
                          .arg(list.RegisterMode)
                          .arg(list.ReadOnlyMode);
            d.reject();
        });
    };
    for (QPushButton *button :
        { form->btTegevuskohad, form->BitBtn3, form->btPangaKontod, form->btMarkused }) {
        record();
        button->click();
    }
    record();
    form->dbedSoodustus->ClickButton();
    EXPECT_EQ(opened,
        (QStringList { QStringLiteral("TfmPartneriKohadList 1 0"),
            QStringLiteral("TfmPartneriKontaktidList 1 0"), QStringLiteral("TfmPartneriPangaKontod 1 0"),
            QStringLiteral("TfmPartnerNotesList 1 0"), QStringLiteral("TfmPartLepSoodustList 1 0") }));
    // The contacts and bank accounts must hang on the partner set this card uses. With another
    // master they would list the rows of a different partner.
    EXPECT_EQ(md->PartnerContacts->quPartKont.master(), &partner());
    EXPECT_EQ(md->PartnerBanking->quPartnPangaKontod.master(), &partner());
}

TEST_F(PartnerCard, TheAddressButtonOpensTheParserOnWhatTheEditShows)
{
    // The links start empty in each test, so the partner windows have to be installed before the
    // address button can open the parser.
    registers::InstallPartnerWindows();
    TPreferences preferences;
    preferences.SplitAddressAtOnceEE = true;
    ProgramPreferences() = preferences;
    const int id = addPartner(QStringLiteral("Puu"));
    auto form = card(id);
    form->dbedPOSTAADR->setText(QStringLiteral("Pikk 1, Tallinn, Harjumaa"));
    // The text was only set in the edit and never stored, so finding it in the parser shows that
    // the button passes on what the edit holds. Accepting then writes the parts back: 'Tallinn'
    // goes into POSTAADR_CITY, while the edit still shows the whole address.
    boxes->answerModal([](QDialog &d) {
        auto &parser = dynamic_cast<TdlgAddressSplit &>(d);
        EXPECT_EQ(parser.edAadress->text(), QStringLiteral("Pikk 1, Tallinn, Harjumaa"));
        EXPECT_TRUE(parser.Split());
        d.accept();
    });
    form->dbedPOSTAADR->ClickButton();
    EXPECT_EQ(text("POSTAADR_CITY"), QStringLiteral("Tallinn"));
    EXPECT_EQ(form->dbedPOSTAADR->text(), QStringLiteral("Pikk 1, Tallinn, Harjumaa"));
    partner().Cancel();
}

TEST_F(PartnerCard, ThePartnerListEditsThroughTheInstalledCard)
{
    // The sub-account is tied to the partner by the PART_AK_VAST row below. Its group 1 is the
    // AKG_ID that makeCompanies gave to account 2110.
    run(QStringLiteral(
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 1, 'Puu')"));
    const int id = addPartner(QStringLiteral("Puu"));
    run(QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 1, 1)").arg(id));
    registers::InstallPartnerWindows();
    std::unique_ptr<TfmPartneridList> list(
        TfmListBaas::NewList<TfmPartneridList>(nullptr, 0, true, &dm->trBaasAndmed));
    list->RunQuery(false);
    ASSERT_TRUE(list->dsPartner.Locate(QStringLiteral("PART_ID"), id));
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartner &>(d);
        EXPECT_EQ(form.dbedNIMI->text(), QStringLiteral("Puu"));
        // Typing adds to the text that is there, so the old name is selected first; otherwise the
        // result would be 'PuuMets'.
        form.dbedNIMI->selectAll();
        QTest::keyClicks(form.dbedNIMI, QStringLiteral("Mets"));
        form.btOk->click();
    });
    // The whole dialog runs inside this click, and the handler above has finished when it returns.
    // The select that follows therefore sees the saved name.
    list->btMuuda->click();
    EXPECT_EQ(value(QStringLiteral("select NIMI from PARTNER where PART_ID = %1").arg(id)).toString(),
        QStringLiteral("Mets"));
}

TEST_F(PartnerCard, ANewPartnerTakesTheHomeCountryAndIsNotSavedWithoutACountry)
{
    registers::InstallPartnerWindows();
    std::unique_ptr<TfmPartneridList> list(
        TfmListBaas::NewList<TfmPartneridList>(nullptr, 0, true, &dm->trBaasAndmed));
    list->RunQuery(false);
    boxes->answerModal([this](QDialog &d) {
        auto &form = dynamic_cast<TfmPartner &>(d);
        EXPECT_EQ(form.dbedRIIGI_KOOD->text(), QStringLiteral("EE"));
        EXPECT_EQ(form.dbedRIIGI_NIMI->text(), QStringLiteral("Eesti"));
        // The captions of the required fields stand out.
        for (QLabel *caption : form.findChildren<QLabel *>()) {
            if (!caption->buddy()) continue;
            EXPECT_EQ(caption->font().bold(),
                caption->buddy() == form.dbedNIMI || caption->buddy() == form.dbedRIIGI_KOOD)
                << caption->text().toStdString();
        }

        // Leaving the name asks the business register nothing and says
        // nothing, though no register client is installed.
        QTest::keyClicks(form.dbedNIMI, QStringLiteral("Kask OÜ"));
        form.dbedRIIGI_KOOD->setFocus();
        form.dbedRIIGI_KOOD->selectAll();
        QTest::keyClick(form.dbedRIIGI_KOOD, Qt::Key_Delete);
        // This answer is queued while the card's own script is running, so it goes to the next
        // box, the one raised by Ok.
        boxes->answer(ui::mrOk);
        form.btOk->click();
        EXPECT_EQ(
            shownBoxes(), QStringList { QStringLiteral("Viga|Välja >Riik< väärtustamine on kohustuslik") });
        EXPECT_EQ(form.result(), 0) << "the card stays open";
        EXPECT_EQ(partner().State(), db::DataSetState::Insert);
        // 'Kask OÜ' was typed, but the record holds only 'Kask': the legal form has been split
        // off, and the row read at the end has it in OMVORM.
        EXPECT_EQ(text("NIMI"), QStringLiteral("Kask"));

        // With the country filled the same card is saved by a second Ok. No answer is left for a
        // further complaint, so one would fail the test.
        QTest::keyClicks(form.dbedRIIGI_KOOD, QStringLiteral("FI"));
        form.btOk->click();
    });
    list->btLias->click();
    QStringList saved;
    for (const QVariantList &row :
        rows(QStringLiteral("select NIMI, OMVORM, RIIGI_KOOD, ISIKU_TYYP from PARTNER where NIMI = 'Kask'")))
        saved << QStringLiteral("%1 %2 %3 %4")
                     .arg(row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString());
    // The last figure is the person type: nobody chose one, and the new partner is stored as a
    // legal person, 0.
    EXPECT_EQ(saved, QStringList { QStringLiteral("Kask OÜ FI 0") });
}

TEST_F(PartnerCard, LeavingWithWhatWasTypedAsksFirst)
{
    const int id = addPartner(QStringLiteral("Puu"));
    const auto storedName = [this, id] {
        return value(QStringLiteral("select NIMI from PARTNER where PART_ID = %1").arg(id)).toString();
    };
    const QString question = QStringLiteral("Partner|Andmeid on muudetud!\nKas salvestada ?");

    // Nothing typed: the card closes at once.
    auto form = card(id);
    form->btCancel->click();
    EXPECT_EQ(form->result(), ui::mrCancel);
    EXPECT_TRUE(shownBoxes().isEmpty());

    // Cancel keeps the card with the text; No drops it; Yes keeps it.
    form = card(id);
    // The keys are added after the stored name, which makes 'PuuMets'. The same text is tried with
    // all three answers, and the outcome tells which path was taken.
    QTest::keyClicks(form->dbedNIMI, QStringLiteral("Mets"));
    boxes->answer(ui::mrCancel);
    form->btCancel->click();
    EXPECT_EQ(shownBoxes(), QStringList { question });
    EXPECT_EQ(form->result(), 0);
    EXPECT_EQ(form->dbedNIMI->text(), QStringLiteral("PuuMets"));

    // This goes on with the card that Cancel left open, so the text to be dropped is the one typed
    // before the first question.
    boxes->answer(ui::mrNo);
    form->btCancel->click();
    EXPECT_EQ(form->result(), ui::mrCancel);
    EXPECT_FALSE(partner().Editing());
    EXPECT_EQ(text("NIMI"), QStringLiteral("Puu"));

    boxes->clearShown();
    form = card(id);
    QTest::keyClicks(form->dbedNIMI, QStringLiteral("Mets"));
    boxes->answer(ui::mrYes);
    // Escape has to lead to the same question as the Cancel button. After Yes the card ends with
    // mrOk, because the data was saved, although the user asked to leave.
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(shownBoxes(), QStringList { question });
    EXPECT_EQ(form->result(), ui::mrOk);
    EXPECT_FALSE(partner().Editing());
    // The card was not opened from a list that would finish the work, so the test commits the
    // shared transaction before it reads the name from the database.
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(storedName(), QStringLiteral("PuuMets"));
}

TEST_F(PartnerCard, BothCardsFitTheScreenWithTheirButtonsBelowTheFields)
{
    addPartner(QStringLiteral("Puu"));
    showPartner(addPartner(QStringLiteral("Mets")));
    md->Partners->quPartnFin.Open();
    // Both cards are checked by the same loop through their common base. Both sets must be open
    // and stand on a row before the cards are built.
    const std::unique_ptr<TfmDataEditForm> cards[]
        = { std::make_unique<TfmPartner>(), std::make_unique<TfmPartnerFin>() };
    for (const auto &form : cards) {
        SCOPED_TRACE(form->metaObject()->className());
        // Here the window really is shown, since sizes and isVisible mean nothing before the
        // layout has been done.
        form->show();
        EXPECT_LE(form->height(), 740);
        EXPECT_LE(form->width(), 1366);
        // The fields scroll; the buttons do not.
        const auto *scroll = form->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->widget(), form->Panel1);
        EXPECT_FALSE(scroll->isAncestorOf(form->btOk));
        EXPECT_TRUE(form->btOk->isVisible());
        // The visible part is at least as wide as the panel can shrink to, so the fields never
        // need scrolling sideways.
        EXPECT_GE(scroll->viewport()->width(), form->Panel1->minimumSizeHint().width());
        form->hide();
    }
    partner().Cancel();
}

// --- the finance program's card ---------------------------------------------------------------

namespace partneredittest
{

// The same kind of fixture over the finance program's own set, quPartnFin, which also holds
// sub-accounts that have no partner.
class FinancePartnerCard : public PartnerFormsSuite
{
protected:
    db::Query &partners() const { return md->Partners->quPartnFin; }
    std::unique_ptr<TfmPartnerFin> card()
    {
        // An open set is left where it stands, so a test can pick a row before asking for the
        // card. Reopening it here would lose that row.
        if (!partners().Active()) partners().Open();
        auto form = std::make_unique<TfmPartnerFin>();
        form->FormShow();
        return form;
    }
};

} // namespace partneredittest

using partneredittest::FinancePartnerCard;

TEST_F(FinancePartnerCard, TheCompanysSwitchesDecideWhatTheCardShows)
{
    // The partner must be in the database before card() opens the set for the first time; the
    // second card then reuses the open set.
    addPartner(QStringLiteral("Puu"));
    {
        auto form = card();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Partner"));
        EXPECT_TRUE(form->dbedR_TEH_PART_KOOD->isHidden());
        EXPECT_TRUE(form->dblcbAGENT_ID->isHidden());
        EXPECT_TRUE(form->dbedEMTAK_KOOD->isHidden());
        EXPECT_TRUE(form->btPartneriKontaktid->isHidden());
        EXPECT_FALSE(form->btPartneriKontaktid->isEnabled());
        EXPECT_TRUE(form->panWebUid->isHidden());
        EXPECT_TRUE(form->dbedPART_ID->isReadOnly());
        EXPECT_TRUE(form->dbedVIITENUMBER->isReadOnly());
        EXPECT_FALSE(form->gbIsikuAndmed->isEnabled()) << "a legal person";
    }
    dm->StateAccounting = true;
    dm->UsesWarehouse = true;
    {
        auto form = card();
        EXPECT_FALSE(form->dbedR_TEH_PART_KOOD->isHidden());
        EXPECT_FALSE(form->dblcbAGENT_ID->isHidden());
    }
    // In the company with leasing contracts the activity code is shown for the finance card too.
    // The partner is added anew because this is another database.
    open(QStringLiteral("PFLS"));
    addPartner(QStringLiteral("Mets"));
    auto form = card();
    EXPECT_FALSE(form->dbedEMTAK_KOOD->isHidden());
    EXPECT_FALSE(form->dblcbAGENT_ID->isHidden());
}

TEST_F(FinancePartnerCard, BankAccountsOfASubAccountWithoutAPartnerPutTheRowIntoEditing)
{
    // No PART_AK_VAST row is made for this sub-account, so it comes into the set with an empty
    // PART_ID, which the test confirms before going on.
    run(QStringLiteral(
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Vaba')"));
    partners().Open();
    ASSERT_TRUE(partners().Locate(QStringLiteral("ALLKONTO_NR"), 5));
    ASSERT_TRUE(partners().FieldByName(QStringLiteral("PART_ID"))->IsNull());
    auto form = card();
    // The state is checked while the list is open: the row must already be in editing by then. On
    // this row there is no partner yet to which a bank account could belong.
    boxes->answerModal([this](QDialog &d) {
        EXPECT_STREQ(d.metaObject()->className(), "TfmPartneriPangaKontod");
        EXPECT_EQ(md->PartnerBanking->quPartnPangaKontod.master(), &partners());
        EXPECT_TRUE(partners().Editing());
        d.reject();
    });
    form->btPangaKontod->click();
}
