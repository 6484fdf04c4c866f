/*
 * Saves, recalls, overwrites and deletes the parameter sets of report filter dialogs, and checks
 * how date keywords, the period menu and setup parameters fill the edits. A dialog registers its
 * edits in SaveCompList under keys; its frame stores them as KEY=value lines in an ARU_MEM row
 * whose type is the dialog's entry name, and choosing a set writes them back. In edit mode the
 * edits show keywords and parameter names, outside it the values these stand for. Each test has
 * its own entry name, so sets of different tests do not mix, and answers are queued before the
 * click that asks.
 */
#include "common/reportfilters/arumem.h"
#include "common/reportfilters/filters.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "tests/common/reportfilters/filtersite.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QToolButton>

namespace reportfilterstest
{

// A filter with a comparison period (group 1) and an edit that may name a
// company setup parameter, as the statement dialogs have them.
class TComparisonFilter : public TfmBaasFil
{
public:
    // DeferInit leaves Initialize to this constructor, which calls it last, when the three edits
    // exist. During the base constructor they would not exist yet, and a virtual call there could
    // not reach the RegisterParamControls below.
    TComparisonFilter(const QString &entryName)
        : TfmBaasFil(nullptr, entryName, QString(), DeferInit {})
    {
        edVrdAlg = new TEditBtn(panMain);
        edVrdLopp = new TEditBtn(panMain);
        edParam = new QLineEdit(panMain);
        BindDateEdit(edVrdAlg);
        BindDateEdit(edVrdLopp);
        Initialize();
    }
    void RegisterParamControls() override
    {
        // The base controls are kept and the new ones added after them. Of the last three
        // arguments the middle one is 1 for the start and 2 for the end of the period, and the
        // last is its group; edParam belongs to no period and has 0 in both.
        TfmBaasFil::RegisterParamControls();
        SaveCompList->AddControl(edVrdAlg, QStringLiteral("VORDLUS_ALG"), QString(), 1, 1, 1);
        SaveCompList->AddControl(edVrdLopp, QStringLiteral("VORDLUS_LOPP"), QString(), 1, 2, 1);
        SaveCompList->AddControl(edParam, QStringLiteral("PARAM"), QString(), 2, 0, 0);
    }
    TEditBtn *edVrdAlg = nullptr;
    TEditBtn *edVrdLopp = nullptr;
    QLineEdit *edParam = nullptr;
};

class SavedSets : public FilterSite
{
protected:
    // The dialog is bound to its two preferences before LoadParams and handed out ready to use.
    // Two dialogs made with the same entry name see the same sets, which the recall tests rely on.
    std::unique_ptr<TComparisonFilter> filter(const QString &entry)
    {
        setBoxes(prefs->cbSalvestaKMAruParam, prefs->cbKMAruEraldi, false, false);
        auto f = std::make_unique<TComparisonFilter>(entry);
        bind(*f, prefs->cbSalvestaKMAruParam, prefs->cbKMAruEraldi);
        f->LoadParams();
        return f;
    }
    static TfrAruParamsMem &frame(TfmBaasFil &f) { return *f.frAruParamsMem1; }

    // The committed rows of a report type: name, company, chart, values.
    QList<QVariantList> sets(const QString &type)
    {
        // Reads in a transaction of its own, so it sees what the frame has committed and not what
        // it merely shows. Rows come ordered by name, and tests use that order; after the four
        // values come ARU_TYYP_SUB at 4 and MADE_BY at 5.
        db::Transaction tr(&dm->dbMainData);
        db::SqlStatement q(&tr);
        tr.StartTransaction();
        q.setSQL(
            QStringLiteral("select ARU_MEM_NIMI, FIR_KOOD, KPLAAN_ID, ARU_MEM_BIN, ARU_TYYP_SUB, MADE_BY "
                           "from ARU_MEM where ARU_TYYP = :T order by ARU_MEM_NIMI"));
        q.ParamByName(QStringLiteral("T")).setAsString(type);
        q.ExecQuery();
        QList<QVariantList> rows;
        for (; !q.Eof(); q.Next()) {
            QVariantList row;
            for (int i = 0; i < q.FieldCount(); ++i)
                row << q.Value(i);
            rows << row;
        }
        q.Close();
        tr.Commit();
        return rows;
    }
    // The name asked for a new set.
    void answerName(const QString &name)
    {
        // The dialog opens after this function has returned, hence the copy of name. The answer to
        // a question that follows the name must be queued after this call.
        ui().answerModal([name](QDialog &d) {
            d.findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(name);
            d.accept();
        });
    }
    void choose(TfmBaasFil &f, const QString &name)
    {
        // ASSERT_TRUE returns from choose alone, so after a missing set the test itself goes on.
        // The click handler is called directly, in place of the user's pick from the list.
        TfrAruParamsMem &fr = frame(f);
        ASSERT_TRUE(fr.quAruMem.Locate(QStringLiteral("ARU_MEM_NIMI"), name)) << name.toStdString();
        fr.dblcAruMemValik->setKeyValue(fr.quAruMem.FieldByName(QStringLiteral("ARU_MEM_ID"))->Value());
        fr.dblcAruMemValikClick();
    }
    static QString day(int y, int m, int d) { return DateToText(rtl::toDateTime(QDate(y, m, d))); }
};

TEST_F(SavedSets, ASetIsSavedRecalledOverwrittenAndDeleted)
{
    auto f = filter(QStringLiteral("SETS_ROUND"));
    TfrAruParamsMem &fr = frame(*f);
    f->edP_KUUP_ALG->setText(QStringLiteral("01.01.2024"));
    f->edP_KONTO_ALG->setText(QStringLiteral("1100"));

    fr.tbEdit->click();
    EXPECT_TRUE(fr.EditMode());
    EXPECT_FALSE(f->btOk->isEnabled());
    EXPECT_FALSE(fr.tbDelete->isEnabled());
    // The spaces must be gone from both the question and the row: 'Jaanuar' is what choose looks
    // for later.
    answerName(QStringLiteral("  Jaanuar  "));
    ui().answer(ui::mrNo); // not general
    fr.tbAdd->click();
    EXPECT_EQ(ui().messages().back().text,
        QStringLiteral("Salvestame uue parameetrite komplekti 'Jaanuar' üldkasutatavana?"));
    EXPECT_EQ(ui().messages().back().defaultButton, ui::mbNo);
    EXPECT_FALSE(fr.EditMode());
    EXPECT_TRUE(f->btOk->isEnabled());
    EXPECT_TRUE(fr.tbDelete->isEnabled());
    EXPECT_GT(fr.GetSelectedSetId(), 0);

    QList<QVariantList> rows = sets(QStringLiteral("SETS_ROUND"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Jaanuar"));
    EXPECT_EQ(rows[0][1].toString().trimmed(), QStringLiteral("RPF"));
    EXPECT_EQ(rows[0][2].toString().trimmed(), dm->ChartId.trimmed());
    // The set is text with CRLF between lines, one KEY=value each. The keys are those registered
    // in SaveCompList, so renaming one there would leave the values saved under the old key
    // unread.
    const QStringList lines = rows[0][3].toString().split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("ALGUSKUUPAEV=01.01.2024")));
    EXPECT_TRUE(lines.contains(QStringLiteral("KONTO_ALG=1100")));
    EXPECT_TRUE(rows[0][4].isNull());
    EXPECT_FALSE(rows[0][5].toString().isEmpty());

    // Recalled in a new dialog; keys the set lacks get their defaults.
    auto g = filter(QStringLiteral("SETS_ROUND"));
    // KONTO_LOPP was empty when the set was saved. The 9999 must vanish on recall, or one set
    // would give different reports depending on what was typed before.
    g->edP_KONTO_LOPP->setText(QStringLiteral("9999"));
    choose(*g, QStringLiteral("Jaanuar"));
    EXPECT_EQ(g->edP_KUUP_ALG->text(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(g->edP_KONTO_ALG->text(), QStringLiteral("1100"));
    EXPECT_EQ(g->edP_KONTO_LOPP->text(), QString());

    // Saving over it asks first and keeps the name.
    g->edP_KONTO_ALG->setText(QStringLiteral("1200"));
    frame(*g).tbEdit->click();
    ui().answer(ui::mrOk);
    frame(*g).tbSave->click();
    EXPECT_EQ(ui().messages().back().text, QStringLiteral("Kirjutame parameetrite komplekti 'Jaanuar' üle?"));
    EXPECT_EQ(ui().messages().back().title, QStringLiteral("Parameetrite salvestamine"));
    rows = sets(QStringLiteral("SETS_ROUND"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Jaanuar"));
    EXPECT_TRUE(rows[0][3].toString().contains(QStringLiteral("KONTO_ALG=1200")));

    // Cancelled, the delete leaves it; confirmed, it goes.
    ui().answer(ui::mrCancel);
    frame(*g).tbDelete->click();
    EXPECT_EQ(sets(QStringLiteral("SETS_ROUND")).size(), 1);
    ui().answer(ui::mrOk);
    frame(*g).tbDelete->click();
    EXPECT_EQ(ui().messages().back().text, QStringLiteral("Kustutame parameetrite komplekti 'Jaanuar'?"));
    EXPECT_EQ(ui().messages().back().title, QStringLiteral("Kinnita"));
    EXPECT_TRUE(sets(QStringLiteral("SETS_ROUND")).isEmpty());
    EXPECT_EQ(frame(*g).GetSelectedSetId(), 0);
    EXPECT_FALSE(frame(*g).tbDelete->isEnabled());
}

TEST_F(SavedSets, GeneralSetsAreSharedAndOnlyAdministratorsChangeThem)
{
    {
        auto f = filter(QStringLiteral("SETS_GENERAL"));
        f->edP_KONTO_ALG->setText(QStringLiteral("2000"));
        frame(*f).tbEdit->click();
        answerName(QStringLiteral("Üldine"));
        // Yes makes the set general, No leaves it free of the chart, and each choice shows as a
        // null: the company in column 1, the chart in column 2.
        ui().answer(ui::mrYes).answer(ui::mrNo);
        frame(*f).tbAdd->click();
        EXPECT_EQ(ui().messages().back().text,
            QStringLiteral("Seome uue parameetrite komplekti 'Üldine' "
                           "kontoplaaniga ")
                + dm->ChartId.trimmed() + QStringLiteral("?"));
        const QList<QVariantList> rows = sets(QStringLiteral("SETS_GENERAL"));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0][1].isNull());
        EXPECT_TRUE(rows[0][2].isNull());
    }

    // Another company sees it; its user, not an administrator, may use it
    // but neither overwrite nor delete it.
    open(QStringLiteral("RPG"));
    dm->UserIsAdmin = false;
    auto g = filter(QStringLiteral("SETS_GENERAL"));
    choose(*g, QStringLiteral("Üldine"));
    EXPECT_EQ(g->edP_KONTO_ALG->text(), QStringLiteral("2000"));
    const QString refusal = QStringLiteral("Parameetrite komplekt 'Üldine' on üldine.\r\n"
                                           "Muutmine ja kustutamine on keelatud!");
    frame(*g).tbDelete->click();
    EXPECT_EQ(ui().messages().back().text, refusal);
    EXPECT_EQ(ui().messages().back().title, QStringLiteral("Viga"));
    // Editing may be started; the refusal comes at the save. The frame stays in edit mode then, so
    // the typed 3000 is not lost and can be saved under a new name.
    frame(*g).tbEdit->click();
    g->edP_KONTO_ALG->setText(QStringLiteral("3000"));
    ui().clearShown();
    frame(*g).tbSave->click();
    EXPECT_EQ(ui().texts(), QStringList { refusal });
    EXPECT_TRUE(frame(*g).EditMode());

    // Saved as new, it becomes the company's own without a question.
    answerName(QStringLiteral("Oma"));
    frame(*g).tbAdd->click();
    const QList<QVariantList> rows = sets(QStringLiteral("SETS_GENERAL"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Oma"));
    EXPECT_EQ(rows[0][1].toString().trimmed(), QStringLiteral("RPG"));
    EXPECT_EQ(rows[0][2].toString().trimmed(), dm->ChartId.trimmed());
    // The list of texts has not grown since the refusal: a user who is not an administrator is not
    // asked whether the set is general.
    EXPECT_EQ(ui().texts(), QStringList { refusal });
    EXPECT_TRUE(
        sets(QStringLiteral("SETS_GENERAL"))[1][3].toString().contains(QStringLiteral("KONTO_ALG=2000")));
}

TEST_F(SavedSets, KeywordsOfASetFollowTheDayItIsRecalled)
{
    {
        TodayOverride march(QDate(2024, 3, 15));
        auto f = filter(QStringLiteral("SETS_KEYWORDS"));
        TfrAruParamsMem &fr = frame(*f);
        // Typed and left, a keyword shows its day and stays bound to it.
        f->edP_KUUP_ALG->setText(QStringLiteral("kuu_algus"));
        // setText does not emit editingFinished, so the test does it in place of leaving the edit.
        // A Tag other than 0 marks an edit bound to a keyword; putting in a plain date sets it
        // back to 0.
        Q_EMIT f->edP_KUUP_ALG->editingFinished();
        EXPECT_EQ(f->edP_KUUP_ALG->text(), day(2024, 3, 1));
        EXPECT_EQ(f->edP_KUUP_ALG->property("Tag").toInt(), 11);
        f->edP_KUUP_ALG->setText(QStringLiteral("05.03.2024"));
        EXPECT_EQ(f->edP_KUUP_ALG->property("Tag").toInt(), 0);

        fr.SetPopupEdit(f->edP_KUUP_ALG);
        fr.popKuupValikPopup();
        EXPECT_TRUE(fr.mnuPerioodiValik->menuAction()->isVisible());
        fr.OnMenuPerioodiValik(fr.mnuJooksev->actions().at(2)); // "kuu"
        EXPECT_EQ(f->edP_KUUP_ALG->text(), day(2024, 3, 1));
        EXPECT_EQ(f->ed_P_KUUP_LOPP->text(), day(2024, 3, 31));
        EXPECT_EQ(f->edVrdAlg->text(), day(2024, 2, 1));
        EXPECT_EQ(f->edVrdLopp->text(), day(2024, 2, 29));

        fr.tbEdit->click();
        EXPECT_EQ(f->edP_KUUP_ALG->text(), QStringLiteral("KUU_ALGUS"));
        EXPECT_EQ(f->edVrdLopp->text(), QStringLiteral("EELM_KUU_LOPP"));
        answerName(QStringLiteral("Jooksev kuu"));
        ui().answer(ui::mrNo);
        fr.tbAdd->click();
        // The word is stored, not the first of March; this is what lets the set move with the
        // calendar.
        EXPECT_TRUE(sets(QStringLiteral("SETS_KEYWORDS"))[0][3].toString().contains(
            QStringLiteral("ALGUSKUUPAEV=KUU_ALGUS")));
    }

    TodayOverride april(QDate(2024, 4, 10));
    auto g = filter(QStringLiteral("SETS_KEYWORDS"));
    choose(*g, QStringLiteral("Jooksev kuu"));
    EXPECT_EQ(g->edP_KUUP_ALG->text(), day(2024, 4, 1));
    EXPECT_EQ(g->ed_P_KUUP_LOPP->text(), day(2024, 4, 30));
    EXPECT_EQ(g->edVrdAlg->text(), day(2024, 3, 1));
    frame(*g).tbEdit->click();
    EXPECT_EQ(g->ed_P_KUUP_LOPP->text(), QStringLiteral("KUU_LOPP"));
    frame(*g).tbEdit->click();
    EXPECT_EQ(g->ed_P_KUUP_LOPP->text(), day(2024, 4, 30));
}

TEST_F(SavedSets, ThePeriodMenuFillsThePeriodAndItsComparison)
{
    TodayOverride may(QDate(2024, 5, 20));
    auto f = filter(QStringLiteral("SETS_MENU"));
    TfrAruParamsMem &fr = frame(*f);
    fr.SetPopupEdit(f->ed_P_KUUP_LOPP);
    fr.popKuupValikPopup();

    struct Case {
        const char *menu;
        const char *item;
        QString start, end, compareStart, compareEnd;
    };
    // The same dates can have different comparisons: January to March picked as the previous
    // quarter is set against October to December 2023, but from the 2024 menu against January to
    // March 2023. A single month is compared with the month before it, a day with the day before,
    // and a year with the year before.
    const Case cases[] = {
        { "Eelmine", "kvartal", day(2024, 1, 1), day(2024, 3, 31), day(2023, 10, 1), day(2023, 12, 31) },
        { "Jooksev", "kuupäev (täna)", day(2024, 5, 20), day(2024, 5, 20), day(2024, 5, 19),
            day(2024, 5, 19) },
        { "2024", "2024.01-2024.03", day(2024, 1, 1), day(2024, 3, 31), day(2023, 1, 1), day(2023, 3, 31) },
        { "2023", "2023", day(2023, 1, 1), day(2023, 12, 31), day(2022, 1, 1), day(2022, 12, 31) },
        { "2024", "2024.03", day(2024, 3, 1), day(2024, 3, 31), day(2024, 2, 1), day(2024, 2, 29) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        QAction *item = nullptr;
        for (QMenu *menu : fr.mnuPerioodiValik->findChildren<QMenu *>())
            if (menu->title() == QString::fromUtf8(c.menu))
                for (QAction *a : menu->actions())
                    if (a->text() == QString::fromUtf8(c.item)) item = a;
        ASSERT_TRUE(item);
        // The signal is emitted on the menu that holds the item, so the handler runs without the
        // menu being opened on screen.
        for (QMenu *menu : fr.mnuPerioodiValik->findChildren<QMenu *>())
            if (menu->actions().contains(item)) Q_EMIT menu->triggered(item);
        EXPECT_EQ(f->edP_KUUP_ALG->text(), c.start);
        EXPECT_EQ(f->ed_P_KUUP_LOPP->text(), c.end);
        EXPECT_EQ(f->edVrdAlg->text(), c.compareStart);
        EXPECT_EQ(f->edVrdLopp->text(), c.compareEnd);
    }
    // Dates from the year menus bind no keyword.
    EXPECT_EQ(f->edP_KUUP_ALG->property("Tag").toInt(), 0);

    // A date edit with no period of its own offers no periods.
    auto daybook = std::make_unique<TfmPaeFil>(nullptr);
    daybook->EntryName = QStringLiteral("SETS_MENU_DAYBOOK");
    bind(*daybook, prefs->cbPaevaraamat, prefs->cbPaevaraamatEraldi);
    daybook->LoadParams();
    // Role 0 takes the edit out of its period, so there is no start or end for a menu item to fill
    // and the period submenu is hidden.
    daybook->SaveCompList->FindControl(daybook->edKoostLopp)->Role = 0;
    frame(*daybook).SetPopupEdit(daybook->edKoostLopp);
    frame(*daybook).popKuupValikPopup();
    EXPECT_FALSE(frame(*daybook).mnuPerioodiValik->menuAction()->isVisible());
}

TEST_F(SavedSets, ASetupParameterShowsItsValueAndIsSavedByName)
{
    auto f = filter(QStringLiteral("SETS_PARAM"));
    TfrAruParamsMem &fr = frame(*f);
    fr.tbEdit->click();
    f->edParam->setText(QStringLiteral("ARU_ALGUS"));
    fr.tbEdit->click();
    // Leaving edit mode looks the name up among the setup parameters and shows its value; entering
    // it again brings the name back.
    EXPECT_EQ(f->edParam->text(), QStringLiteral("01.01.2024"));
    fr.tbEdit->click();
    EXPECT_EQ(f->edParam->text(), QStringLiteral("ARU_ALGUS"));
    answerName(QStringLiteral("Parameetriga"));
    ui().answer(ui::mrNo);
    fr.tbAdd->click();
    EXPECT_TRUE(
        sets(QStringLiteral("SETS_PARAM"))[0][3].toString().contains(QStringLiteral("PARAM=ARU_ALGUS")));
    EXPECT_EQ(f->edParam->text(), QStringLiteral("01.01.2024"));

    // A typed text unbinds the parameter.
    fr.tbEdit->click();
    f->edParam->setText(QStringLiteral("muu"));
    // Qt emits textEdited for typing but not for setText, so it is emitted by hand. It is the sign
    // of typing on which the binding is dropped.
    Q_EMIT f->edParam->textEdited(QStringLiteral("muu"));
    EXPECT_EQ(f->SaveCompList->FindControl(f->edParam)->SetupParamName, QString());
    fr.tbEdit->click();
    EXPECT_EQ(f->edParam->text(), QStringLiteral("muu"));
}

TEST_F(SavedSets, WithoutAnEntryNameTheFrameStaysUnboundAndTheBaseHandlersWork)
{
    auto f = filter(QString());
    EXPECT_EQ(frame(*f).ReportType(), QString());
    EXPECT_FALSE(frame(*f).quAruMem.Active());
    f->edP_KUUP_ALG->setText(QStringLiteral("tana"));
    Q_EMIT f->edP_KUUP_ALG->editingFinished();
    // The keyword is still expanded to its date, but no Tag is set, so the edit holds a plain date
    // with nothing to turn back into a keyword.
    EXPECT_EQ(f->edP_KUUP_ALG->text(), dm->ExpandDateText(QStringLiteral("tana")));
    EXPECT_EQ(f->edP_KUUP_ALG->property("Tag").toInt(), 0);
}

} // namespace reportfilterstest
