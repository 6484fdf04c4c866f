// The tax return commands of the main window: the period asked, the return
// form valid at the period's end chosen, the return's window opened with
// what the dialog held.

#include "common/declarations/kmdinf.h"
#include "common/declarations/vdaru.h"
#include "common/declarations/vdarupar.h"
#include "common/declarations/vdaruwin.h"
#include "tests/programs/rastel/menus/mainwindowsuite.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

using companytest::Installation;

namespace declarationcommandstest
{
namespace
{

// VAT return forms in the list's order (by start date, the empty start
// first):
//   12 "KMD vana"  (no start) .. 2009-12-31
//   10 "KMD 2011"  2011-01-01 .. 2016-12-31
//   11 "KMD 2017"  2017-01-01 .. (no end)
// No form covers 2010.
class DeclarationCommands : public MainWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        inst = new Installation;
        inst->addCompany(QStringLiteral("DC"), QStringLiteral("dc.fdb"));
        for (const char *sql : { "INSERT INTO KMD_ARU_TYYP (KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KASUTUSEL_KUNI) "
                                 "VALUES (12, 'KMD vana', '2009-12-31')",
                 "INSERT INTO KMD_ARU_TYYP (KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KASUTUSEL_ALATES, KASUTUSEL_KUNI) "
                 "VALUES (10, 'KMD 2011', '2011-01-01', '2016-12-31')",
                 "INSERT INTO KMD_ARU_TYYP (KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KASUTUSEL_ALATES) "
                 "VALUES (11, 'KMD 2017', '2017-01-01')" })
            inst->commonSql(QString::fromUtf8(sql));
    }
    static void TearDownTestSuite()
    {
        delete inst;
        inst = nullptr;
    }
    void SetUp() override
    {
        openMainWindow(*inst, [](TfmEelistused &) {});
    }

    static Installation *inst;
};

Installation *DeclarationCommands::inst = nullptr;

TEST_F(DeclarationCommands, KmdOpensTheReturnInTheFormValidAtTheMonthsEnd)
{
    struct Case {
        int month, year;
        bool threshold;
        int form; // 0: none valid
    };
    const Case cases[] = {
        { 12, 2016, true, 10 }, // the form's last day
        { 1, 2017, false, 11 }, // the next form from its first day on
        { 6, 2030, true, 11 }, // no end: valid for ever
        { 6, 2005, true, 12 }, // no start: valid up to its end
        { 3, 2010, true, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        ui::ScriptedScope boxes;
        QString caption, thresholdText;
        bool currencyShown = true;
        boxes->answerModal([&](QDialog &dialog) {
            auto &period = dynamic_cast<TfmVDAruPar &>(dialog);
            caption = period.windowTitle();
            thresholdText = period.cbNaita->text();
            currencyShown = period.panEsitusValuuta->isVisibleTo(&period);
            period.cbKuu->setCurrentIndex(c.month);
            period.AastaUpDown->setValue(c.year);
            period.cbNaita->setChecked(c.threshold);
            period.btOk->click();
        });
        main->Item(QStringLiteral("mnuKMD_INF"))->trigger();
        EXPECT_EQ(caption, "KMD");
        EXPECT_EQ(thresholdText, "INF: alates 1000 EUR");
        EXPECT_FALSE(currencyShown);

        auto *window = onlyWindow<TfmKMD_INF>();
        if (!c.form) {
            EXPECT_FALSE(window);
            EXPECT_EQ(boxes->texts(),
                QStringList({ "Aruandeperioodil kehtivat KMD aruande kirjeldust ei leitud" }));
            continue;
        }
        ASSERT_TRUE(window) << boxes->texts().join('|').toStdString();
        EXPECT_EQ(window->KmdAruTyypId, c.form);
        EXPECT_EQ(window->Kuu, c.month);
        EXPECT_EQ(window->Aasta, c.year);
        EXPECT_EQ(window->PiirsummaKasutusel, c.threshold);
        EXPECT_EQ(window->ValuutaText, "EUR");
        main->MdiArea->closeAllSubWindows();
    }
}

TEST_F(DeclarationCommands, KmdCancelledOpensNothingAndStartsFromThePreviousMonthAgain)
{
    ui::ScriptedScope boxes;
    int month = -1;
    boxes->answerModal([&](QDialog &dialog) {
        auto &period = dynamic_cast<TfmVDAruPar &>(dialog);
        period.cbKuu->setCurrentIndex(0);
        dialog.reject();
    });
    boxes->answerModal([&](QDialog &dialog) {
        month = dynamic_cast<TfmVDAruPar &>(dialog).GetKuu();
        dialog.reject();
    });
    main->Item(QStringLiteral("mnuKMD_INF"))->trigger();
    main->Item(QStringLiteral("mnuKMD_INF"))->trigger();
    EXPECT_EQ(month, QDate::currentDate().addMonths(-1).month());
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(DeclarationCommands, VdKeepsItsDialogAndShowsTheListOnlyWhenAsked)
{
    ui::ScriptedScope boxes;
    QDialog *first = nullptr, *second = nullptr;
    bool previewKept = true;
    int monthKept = 0;
    // Without the preview an empty list goes straight to saving, which has
    // nothing to save.
    boxes->answerModal([&](QDialog &dialog) {
        auto &period = dynamic_cast<TfmVDAruPar &>(dialog);
        first = &dialog;
        EXPECT_EQ(period.windowTitle(), "VD");
        EXPECT_TRUE(period.panEsitusValuuta->isVisibleTo(&period));
        period.cbKuu->setCurrentIndex(3);
        period.AastaUpDown->setValue(2026);
        period.cbNaita->setChecked(false);
        period.btOk->click();
    });
    main->Item(QStringLiteral("mnuVDAru"))->trigger();
    EXPECT_EQ(boxes->texts(), QStringList({ "Tühi aruanne" }));
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());

    boxes->answerModal([&](QDialog &dialog) {
        auto &period = dynamic_cast<TfmVDAruPar &>(dialog);
        second = &dialog;
        previewKept = period.cbNaita->isChecked();
        monthKept = period.GetKuu();
        period.cbNaita->setChecked(true);
        period.btOk->click();
    });
    main->Item(QStringLiteral("mnuVDAru"))->trigger();
    EXPECT_EQ(second, first);
    EXPECT_FALSE(previewKept);
    EXPECT_EQ(monthKept, 3);
    auto *window = onlyWindow<TfmVDAru>();
    ASSERT_TRUE(window) << boxes->texts().join('|').toStdString();
    ASSERT_TRUE(window->Data());
    EXPECT_EQ(window->Data()->Kuu, 3);
    EXPECT_EQ(window->Data()->Aasta, 2026);
    EXPECT_EQ(window->Data()->EsitusValuuta, "EUR");
}

} // namespace
} // namespace declarationcommandstest
