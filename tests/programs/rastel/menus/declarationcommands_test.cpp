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
        inst->addCompany(
            QStringLiteral("DC"), QStringLiteral("dc.fdb"), {}, QStringLiteral("KPLAAN_ID = 'EE'"));
        // The EU sales list of March 2026: one sale of goods to Germany whose
        // entry names no partner, so that the row cannot go into the file.
        inst->commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                       "VALUES ('VD_ARU_KAUP_K', 'EE', '3010')"));
        for (const char *sql : { "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) "
                                 "VALUES (1, 0, 'Ühendusesisene', 'KM0EU', 'EE')",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3010', 'Müük', 0)",
                 "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP, PART_NIMI) "
                 "VALUES (1, 1, '2026-03-15', 'Tundmatu Klient')",
                 "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, VAL_KOOD, PVAL_KOOD, "
                 "D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, KM_KOOD, RIIGI_KOOD) VALUES (1, 1, 0, '2026-03-15', "
                 "'3010', 'EUR', 'EUR', 0, 500, 0, 500, 'KM0EU', 'DE')" })
            inst->companySql(QStringLiteral("dc.fdb"), QString::fromUtf8(sql));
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

TEST_F(DeclarationCommands, VdKeepsItsDialogAndShowsTheListWhenAskedOrWhenARowIsFaulty)
{
    ui::ScriptedScope boxes;
    QDialog *first = nullptr, *second = nullptr;
    bool previewKept = true;
    int monthKept = 0;
    // Without the preview an empty month goes straight to saving, which has
    // nothing to save.
    boxes->answerModal([&](QDialog &dialog) {
        auto &period = dynamic_cast<TfmVDAruPar &>(dialog);
        first = &dialog;
        EXPECT_EQ(period.windowTitle(), "VD");
        EXPECT_TRUE(period.panEsitusValuuta->isVisibleTo(&period));
        period.cbKuu->setCurrentIndex(2);
        period.AastaUpDown->setValue(2026);
        period.cbNaita->setChecked(false);
        period.btOk->click();
    });
    main->Item(QStringLiteral("mnuVDAru"))->trigger();
    EXPECT_EQ(boxes->texts(), QStringList({ "Tühi aruanne" }));
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());

    // March has a row that cannot go into the file: the list shows it
    // though the preview stays off.
    boxes->answerModal([&](QDialog &dialog) {
        auto &period = dynamic_cast<TfmVDAruPar &>(dialog);
        second = &dialog;
        previewKept = period.cbNaita->isChecked();
        monthKept = period.GetKuu();
        period.cbKuu->setCurrentIndex(3);
        period.btOk->click();
    });
    main->Item(QStringLiteral("mnuVDAru"))->trigger();
    EXPECT_EQ(second, first);
    EXPECT_FALSE(previewKept);
    EXPECT_EQ(monthKept, 2);
    auto *window = onlyWindow<TfmVDAru>();
    ASSERT_TRUE(window) << boxes->texts().join('|').toStdString();
    ASSERT_TRUE(window->Data());
    EXPECT_EQ(window->Data()->Kuu, 3);
    EXPECT_EQ(window->Data()->Aasta, 2026);
    EXPECT_EQ(window->Data()->EsitusValuuta, "EUR");
    EXPECT_TRUE(window->Data()->HasProblemRows());
    EXPECT_EQ(boxes->shown().size(), 3u) << boxes->texts().join('|').toStdString();
}

} // namespace
} // namespace declarationcommandstest
