/*
 * Works the VAT rate list, the general rate chooser, the country chooser and the rate form through
 * their edits and buttons, then compares grid rows, message boxes, committed company rows and the
 * rate cache with what is expected. Dialogs run inside the click that opens them, so answers and
 * dialog scripts are queued in boxes beforehand, in the order they will be asked. SetUp reseeds
 * the company's rates and reloads the cache before each test; the general rates and the countries
 * are not reseeded there, and no test here changes them.
 */
#include "common/dbcore/finance.h"
#include "common/registers/countries.h"
#include "common/registers/vatrateslist.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/common/registers/vatcountries/vatcountriessuite.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace vatcountriestest
{
namespace
{

// Opens the list, queues a choice in the general list and reads the result back from two places
// that may differ: the committed table and the cache.
class VatRateWindows : public VatCountries
{
protected:
    // The caller owns the list and must keep a transaction it passes alive longer than the list.
    // With true and 0 the list comes up already searched and with its commands enabled; the
    // chooser test below passes false and 1 and gets the opposite.
    std::unique_ptr<TfmKMMaaradList> menuList(db::Transaction *transaction = nullptr)
    {
        return std::unique_ptr<TfmKMMaaradList>(TfmListBaas::NewList<TfmKMMaaradList>(
            nullptr, transaction ? transaction : &dm->trBaasAndmed, true, 0));
    }
    // The general list's part of "&Lisa": searches the code and takes the
    // rate; with check, the list is looked at first.
    static ui::ScriptedUiService::DialogScript chooseGeneral(
        const QString &code, std::function<void(TfmKMMaaradList &)> check = nullptr)
    {
        // The script runs when the dialog opens, after this function has returned, so code and
        // check are captured by value.
        return [code, check](QDialog &d) {
            auto &general = dynamic_cast<TfmKMMaaradLisamiseksList &>(d);
            if (check) check(general);
            general.edKood->setText(code);
            general.btOtsi->click();
            general.btOk->click();
        };
    }
    // Gives nullptr if the rate is not cached. The pointer belongs to the cache, so ask again
    // after a command that may rebuild it.
    const TKMInfo *cached(int id) const
    {
        for (const TKMInfo *info : *md->Vat->VatRates)
            if (info->KM_ID == id) return info;
        return nullptr;
    }
    // One row as KOOD:NIMI:MAAR:KM_LIIK:RIIGI_KOOD:KASUTA_VAIKIMISI, or an empty list if the
    // company has no such id. A null flag leaves the text ending in a colon, which tells it from
    // 0. The cast makes the rate read as 10 whatever the scale of the column.
    QStringList companyRate(int id) const
    {
        return committed(QStringLiteral("select KOOD, NIMI, cast(MAAR as integer), KM_LIIK, RIIGI_KOOD, "
                                        "KASUTA_VAIKIMISI from KM_MAARAD where KM_ID = %1")
                             .arg(id));
    }
};

TEST_F(VatRateWindows, RatesAreSearchedByCodePrefixCountryAndNameTheCompanysCountryFirst)
{
    auto list = menuList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Käibemaksu määrad"));
    ASSERT_TRUE(list->GetDataSet()->Active());
    // Latvia is the company's country; within a country by kind, then from
    // the highest rate down.
    EXPECT_EQ(shown(list->GetDataSet(), { "KOOD" }),
        (QStringList { QStringLiteral("LV21"), QStringLiteral("LV12"), QStringLiteral("KM22"),
            QStringLiteral("KM9"), QStringLiteral("MV"), QStringLiteral("FI24"), QStringLiteral("FI14"),
            QStringLiteral("ZZ5") }));
    EXPECT_EQ(gridColumns(*list->DBGrid1),
        (QStringList { QStringLiteral("Kood"), QStringLiteral("Maksumäära nimi"), QStringLiteral("Maksumäär"),
            QStringLiteral("Vaikimisi"), QStringLiteral("RiigiKood"), QStringLiteral("Km_Id") }));

    // Each case fills all three edits, and every condition must hold. Spaces around the text and
    // its case do not matter: ' km ' finds KM22 and KM9. 'vana' finds KM9 by its company name
    // 'Vana üheksa', where the general rate is called 'Käibemaks 9%', so it is the company's table
    // that is searched. Quotes within a name are plain text, and twenty letters in code and
    // country just give no rows.
    const struct {
        const char *code, *country, *name;
        QStringList expected;
    } cases[] = {
        { " km ", "", "", { QStringLiteral("KM22"), QStringLiteral("KM9") } },
        { "v", "", "", {} }, // a prefix, not a part
        { "", " fi ", "", { QStringLiteral("FI24"), QStringLiteral("FI14") } },
        { "f", "fi", "", { QStringLiteral("FI24"), QStringLiteral("FI14") } },
        { "", "", "SOOME", { QStringLiteral("FI24"), QStringLiteral("FI14") } },
        { "", "ee", "vana", { QStringLiteral("KM9") } },
        { "", "", "x' or '1'='1", {} },
        { "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", "", {} },
    };
    for (const auto &c : cases) {
        list->edKood->setText(QString::fromUtf8(c.code));
        list->edRiik->setText(QString::fromUtf8(c.country));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->btOtsi->click();
        EXPECT_EQ(shown(list->GetDataSet(), { "KOOD" }), c.expected)
            << c.code << "/" << c.country << "/" << c.name;
    }
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(VatRateWindows, AChosenRateGivesItsIdNameCodeAndCountryAndAReaderCanOnlyChoose)
{
    auto list = std::unique_ptr<TfmKMMaaradList>(
        TfmListBaas::NewList<TfmKMMaaradList>(nullptr, &dm->trBaasAndmed, false, 1));
    for (QPushButton *b : { list->btLias, list->btKasutaVaikimisi }) {
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    for (QPushButton *b : { list->btKustuta, list->btMuuda })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_FALSE(list->GetDataSet()->Active()); // a chooser searches when asked

    list->edKood->setText(QStringLiteral("fi24"));
    list->btOtsi->click();
    list->btOk->click();
    // ResultCode is the KM_ID as text, not the rate's code; the code and the country come in
    // SelectedKood and SelectedRiigiKood.
    EXPECT_EQ(list->ResultCode, QStringLiteral("10"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Soome 24%"));
    EXPECT_EQ(list->SelectedKood, QStringLiteral("FI24"));
    EXPECT_EQ(list->SelectedRiigiKood, QStringLiteral("FI"));

    // The same list not read-only: its commands work.
    list->SetReadOnly(0);
    EXPECT_TRUE(list->btLias->isEnabled());
    EXPECT_TRUE(list->btKasutaVaikimisi->isEnabled());
    EXPECT_TRUE(list->btMuuda->isHidden());
}

TEST_F(VatRateWindows, AListLimitedToACountryKeepsItAndOffersOnlyItsGeneralRates)
{
    auto list = menuList();
    list->SetCountry(QStringLiteral("FI"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Käibemaksu määrad FI"));
    EXPECT_EQ(list->edRiik->text(), QStringLiteral("FI"));
    EXPECT_FALSE(list->edRiik->isEnabled());
    list->btOtsi->click();
    EXPECT_EQ(shown(list->GetDataSet(), { "KOOD" }),
        (QStringList { QStringLiteral("FI24"), QStringLiteral("FI14") }));

    list->edKood->setText(QStringLiteral("x"));
    list->edNimi->setText(QStringLiteral("y"));
    // Clearing empties the code and the name but must keep the country, or the next search would
    // show the rates of other countries.
    list->btPuhasta->click();
    EXPECT_TRUE(list->edKood->text().isEmpty());
    EXPECT_TRUE(list->edNimi->text().isEmpty());
    EXPECT_EQ(list->edRiik->text(), QStringLiteral("FI"));

    QStringList offered;
    QString caption;
    // The script runs inside the click below, so the locals can be captured by reference. Caption
    // and rows are copied out while the dialog is still open, because reject closes it.
    boxes->answerModal([&](QDialog &d) {
        auto &general = dynamic_cast<TfmKMMaaradLisamiseksList &>(d);
        caption = general.windowTitle();
        EXPECT_TRUE(general.btLias->isHidden());
        EXPECT_TRUE(general.btKasutaVaikimisi->isHidden());
        EXPECT_FALSE(general.edRiik->isEnabled());
        offered = shown(general.GetDataSet(), { "KOOD" });
        general.reject();
    });
    list->btLias->click();
    EXPECT_EQ(caption, QStringLiteral("Vali lisamiseks käibemaksumäär FI"));
    // FI10 is a general rate the company has no copy of, and it comes last as the lowest of 24, 14
    // and 10.
    EXPECT_EQ(
        offered, (QStringList { QStringLiteral("FI24"), QStringLiteral("FI14"), QStringLiteral("FI10") }));
    // shown counts the dialog itself as well, so 1 means the chooser alone; messages, used below,
    // leaves dialogs out.
    EXPECT_EQ(boxes->shown().size(), 1u); // cancelled: nothing more asked
    EXPECT_TRUE(companyRate(30).isEmpty());

    // An empty country leaves the list as it was.
    list->SetCountry(QString());
    EXPECT_TRUE(list->edRiik->isEnabled());
}

TEST_F(VatRateWindows, ANewGeneralDefaultRateIsCopiedAndTheDefaultIsAskedAtOnce)
{
    auto list = menuList();
    // Cancel leaves the copied rate without the flag, and so does the cache.
    boxes->answerModal(chooseGeneral(QStringLiteral("FI10"))).answer(ui::mrCancel);
    list->btLias->click();
    // FI10 is a general default, but its flag is not copied: the row ends in a colon, a null, as
    // the question was cancelled.
    EXPECT_EQ(companyRate(30), QStringList { QStringLiteral("FI10:Soome 10%:10:0:FI:") });
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Paneme käibemaksumäära 'Soome 10%: FI' riigis 'Soome' vaikimisi kasutatavaks?"));
    EXPECT_EQ(boxes->last().buttons, ui::mbOKCancel);
    const TKMInfo *info = cached(30);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->KOOD, QStringLiteral("FI10"));
    EXPECT_DOUBLE_EQ(info->MAAR, 10);
    EXPECT_EQ(info->KASUTA_VAIKIMISI, 0);
    EXPECT_EQ(list->GetDataSet()->State(), db::DataSetState::Browse);
    EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("KM_ID"))->AsInteger(), 30);
    // Its general list was closed with it.
    EXPECT_FALSE(dm->Finance->quKMMaarLisamiseks.Active());

    // Copied anew, with OK to the default question.
    companySql(QStringLiteral("DELETE FROM KM_MAARAD WHERE KM_ID = 30"));
    list->btOtsi->click();
    boxes->clearShown();
    boxes->answerModal(chooseGeneral(QStringLiteral("FI10"))).answer(ui::mrOk);
    list->btLias->click();
    EXPECT_EQ(companyRate(30), QStringList { QStringLiteral("FI10:Soome 10%:10:0:FI:1") });
    EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("KM_ID"))->AsInteger(), 30);
    EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger(), 1);
}

TEST_F(VatRateWindows, CopyingARateTheCompanyHasAsksBeforeOverwritingAndKeepsItsDefaultFlag)
{
    auto list = menuList();
    // The rate is not among the rows shown: the list searches its code.
    list->edNimi->setText(QStringLiteral("Läti"));
    list->btOtsi->click();

    boxes->answerModal(chooseGeneral(QStringLiteral("FI14"))).answer(ui::mrNo);
    list->btLias->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Käibemaksu määrad"));
    // The question quotes the company's own name for the rate, which overwriting would lose, not
    // the general 'Soome 14%'.
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Käibemaksumäär 'Soome neliteist: FI' on juba olemas.\nKas kirjutame üle?"));
    EXPECT_EQ(boxes->last().buttons, ui::mbYesNo);
    EXPECT_EQ(companyRate(11), QStringList { QStringLiteral("FI14:Soome neliteist:14:0:FI:1") });
    // To reach the existing copy the name filter had to go, since 'Läti' would have hidden FI14
    // from a search by code. The new filter stays even though the answer was No.
    EXPECT_EQ(list->edKood->text(), QStringLiteral("FI14"));
    EXPECT_TRUE(list->edNimi->text().isEmpty());
    EXPECT_EQ(list->GetDataSet()->State(), db::DataSetState::Browse);

    boxes->clearShown();
    boxes->answerModal(chooseGeneral(QStringLiteral("FI14"))).answer(ui::mrYes);
    list->btLias->click();
    // Name replaced, flag kept: FI14 has 0 among the general rates and 1 in the company's copy,
    // and the 1 stays.
    EXPECT_EQ(companyRate(11), QStringList { QStringLiteral("FI14:Soome 14%:14:0:FI:1") });
    EXPECT_EQ(boxes->messages().size(), 1u); // already the default: not asked again
    ASSERT_TRUE(cached(11));
    EXPECT_EQ(cached(11)->NIMI, QStringLiteral("Soome 14%"));
    EXPECT_EQ(cached(11)->KASUTA_VAIKIMISI, 1);

    // A company copy that is not the default of a general default rate: Yes
    // rewrites it and the default is asked; Cancel keeps it as it was.
    boxes->clearShown();
    // Answers are used up in this order: the chooser, the overwrite question, the default
    // question. LV21 has the flag 1 among the general rates and 0 here, which is what brings the
    // second question.
    boxes->answerModal(chooseGeneral(QStringLiteral("LV21"))).answer(ui::mrYes).answer(ui::mrCancel);
    list->btLias->click();
    EXPECT_EQ(boxes->texts(),
        (QStringList { QStringLiteral("Käibemaksumäär 'Läti 21%: LV' on juba olemas.\nKas kirjutame üle?"),
            QStringLiteral("Paneme käibemaksumäära 'Läti 21%: LV' riigis 'Läti' vaikimisi kasutatavaks?") }));
    EXPECT_EQ(companyRate(20), QStringList { QStringLiteral("LV21:Läti 21%:21:0:LV:0") });
}

TEST_F(VatRateWindows, TheDefaultIsMarkedOnlyAfterTheQuestionAndOnlyOnce)
{
    auto list = menuList();
    db::DataSet &rates = *list->GetDataSet();

    // btKasutaVaikimisi acts on the current row, so the rate is located first. KM22 has the flag
    // already and gets a notice instead of a question.
    ASSERT_TRUE(rates.Locate(QStringLiteral("KM_ID"), 1));
    list->btKasutaVaikimisi->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("'Käibemaks 22%: EE' on juba vaikimisi kasutatav"));

    // A country the register does not know: the question names none.
    boxes->clearShown();
    ASSERT_TRUE(rates.Locate(QStringLiteral("KM_ID"), 40));
    boxes->answer(ui::mrOk);
    list->btKasutaVaikimisi->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
    EXPECT_EQ(
        boxes->last().text, QStringLiteral("Paneme käibemaksumäära 'Kaugel: QQ' vaikimisi kasutatavaks?"));
    EXPECT_EQ(companyRate(40), QStringList { QStringLiteral("ZZ5:Kaugel:5:0:QQ:1") });
    EXPECT_EQ(rates.FieldByName(QStringLiteral("KM_ID"))->AsInteger(), 40);
    // Only that row changed; the cache follows at its next rebuild.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from KM_MAARAD where KASUTA_VAIKIMISI = 1")),
        QStringList { QStringLiteral("3") });
    EXPECT_EQ(cached(40)->KASUTA_VAIKIMISI, 0);

    boxes->clearShown();
    ASSERT_TRUE(rates.Locate(QStringLiteral("KM_ID"), 21));
    boxes->answer(ui::mrCancel);
    list->btKasutaVaikimisi->click();
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Paneme käibemaksumäära 'Läti 12%: LV' riigis 'Läti' vaikimisi kasutatavaks?"));
    EXPECT_EQ(companyRate(21), QStringList { QStringLiteral("LV12:Läti 12%:12:0:LV:0") });

    // On an empty list nothing is asked.
    boxes->clearShown();
    list->edKood->setText(QStringLiteral("NONE"));
    list->btOtsi->click();
    list->btKasutaVaikimisi->click();
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(VatRateWindows, AFailedSaveIsShownCancelledAndLeavesDatabaseAndCacheAlone)
{
    // A Firebird transaction started with read refuses writes but still selects, so the list opens
    // and searches as usual and the save alone fails. It is declared before the list, so it is
    // destroyed after the list that uses it.
    db::Transaction readOnly(&dm->dbFirma);
    readOnly.Params
        = { QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version") };
    auto list = menuList(&readOnly);
    db::DataSet &rates = *list->GetDataSet();

    boxes->answerModal(chooseGeneral(QStringLiteral("FI10")));
    list->btLias->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    // Back in Browse means the failed insert was cancelled; left pending, the unsaved row would
    // still be in the dataset at the search below.
    EXPECT_EQ(rates.State(), db::DataSetState::Browse);
    EXPECT_TRUE(companyRate(30).isEmpty());
    EXPECT_FALSE(cached(30));

    boxes->clearShown();
    list->edKood->clear();
    list->btOtsi->click();
    ASSERT_TRUE(rates.Locate(QStringLiteral("KM_ID"), 21));
    boxes->answer(ui::mrOk);
    list->btKasutaVaikimisi->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(rates.State(), db::DataSetState::Browse);
    // The dataset's own value must fall back to 0 too, or the grid would show a default the
    // database does not have.
    EXPECT_EQ(rates.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger(), 0);
    EXPECT_EQ(companyRate(21), QStringList { QStringLiteral("LV12:Läti 12%:12:0:LV:0") });
}

TEST_F(VatRateWindows, TheCountryButtonChoosesTheCountryByItsCode)
{
    auto list = menuList();
    list->edRiik->setText(QStringLiteral("lv"));
    QStringList offered;
    boxes->answerModal([&offered](QDialog &d) {
        auto &countries = dynamic_cast<TfmRiigid &>(d);
        // The chooser opens already searched by the text of the edit: 'lv' leaves LV as the one
        // row, and OK takes it with the register's capitals.
        offered = shown(countries.GetDataSet(), { "RIIGI_KOOD" });
        countries.btOk->click();
    });
    list->edRiik->ClickButton();
    EXPECT_EQ(offered, QStringList { QStringLiteral("LV") });
    EXPECT_EQ(list->edRiik->text(), QStringLiteral("LV"));

    // Nothing chosen: the text stays.
    list->edRiik->setText(QStringLiteral("fi"));
    boxes->answerModal(ui::mrCancel);
    list->edRiik->ClickButton();
    EXPECT_EQ(list->edRiik->text(), QStringLiteral("fi"));
}

TEST_F(VatRateWindows, TheRateFormShowsAndWritesTheRateOfTheCurrentRow)
{
    auto list = menuList();
    // The form edits the row the list stands on. Here that is FI24, whose code is left alone, so
    // the committed row still says FI24 although its rate becomes 25.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("KM_ID"), 10));
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmKMMaar &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Käibemaksu määr"));
        EXPECT_EQ(form.DBEdit2->text(), QStringLiteral("FI24"));
        EXPECT_EQ(form.DBEdit1->text(), QStringLiteral("Soome 24%"));
        EXPECT_EQ(form.dbedRIIGI_KOOD->text(), QStringLiteral("FI"));
        form.dbedMAAR->setText(QStringLiteral("25"));
        form.DBEdit1->setText(QStringLiteral("Soome 25%"));
        form.BitBtn1->click();
    });
    list->EditRecord(); // no visible command opens it
    EXPECT_EQ(companyRate(10), QStringList { QStringLiteral("FI24:Soome 25%:25:0:FI:0") });
}

} // namespace
} // namespace vatcountriestest
