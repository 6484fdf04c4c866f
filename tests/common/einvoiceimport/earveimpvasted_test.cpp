/*
 * Works the window of cost account rules as a user would, typing into its grid, and checks the
 * outcome in the module's query and in the table. The window lives in the fixture's QMdiArea and
 * is reached through the global fmEArveImpVasted, while the rules belong to the module's query.
 * Closing the window only schedules its deletion, so the tests have to deliver the deferred
 * deletes themselves. The lists for choosing a partner and an account are replaced by functions
 * that answer at once.
 */
#include "common/einvoiceimport/earveimpvasted.h"
#include "common/finders/datasetfilter.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "tests/common/einvoiceimport/earvematchsite.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace earveimpvastedtest
{
namespace
{

using earvematchsite::EArveMatchSuite;

// Supplies the two choosers, the area for the window and the helpers that edit a cell without real
// key presses.
class EArveRulesWindow : public EArveMatchSuite
{
protected:
    void opened() override
    {
        EArveMatchSuite::opened();
        // The partner list takes a partner by its code; the account list
        // gives the account its name.
        finders::InstallChooser(14, [this](finders::TChooserCall &call) {
            const QList<QVariantList> found = pendingRows(
                QStringLiteral("select PART_ID, FULL_NAME from PARTNER where KOOD = '%1'").arg(call.text));
            // An empty result tells that nothing was chosen. Otherwise the id is returned and the
            // name goes back through the call: the code TE gives 502 and "Teenused".
            if (found.isEmpty()) return QString();
            call.name = found[0][1].toString();
            return found[0][0].toString();
        });
        finders::InstallChooser(1, [this](finders::TChooserCall &call) {
            // The text that the chooser was called with is kept for the test to check; the answer
            // is 4010 whatever the text.
            accountChoices << call.text;
            call.name = QStringLiteral("Õlid");
            return QStringLiteral("4010");
        });
    }
    void TearDown() override
    {
        // The area takes its windows along first, then the deletions still pending are carried
        // out, as no event loop runs here to do it. Only then are the filters freed and the base
        // class torn down.
        area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FreeDataSetFilters();
        EArveMatchSuite::TearDown();
    }

    TfmEArveImpVasted *openWindow()
    {
        // Asked again while the window is open, this yields the same window and not a second one.
        ShowEArveImpVastedWindow(area.get());
        return fmEArveImpVasted;
    }
    db::Query &rules() { return module->quEArveImpVasted; }
    // The field's index serves as the column number, so this relies on the grid's model keeping
    // the dataset's field order. The row is the query's current one, so the index is worked out
    // anew for each use.
    QModelIndex cell(TfmEArveImpVasted &window, const char *field)
    {
        const int column = rules().FieldByName(QLatin1String(field))->Index();
        return window.MasterModel()->index(rules().RecNo(), column);
    }
    // The cell's editor as the grid opens it on the current row; null when
    // it opens none.
    QWidget *editCell(TfmEArveImpVasted &window, const char *field)
    {
        const QModelIndex index = cell(window, field);
        window.DBGrid1->setCurrentIndex(index);
        window.DBGrid1->edit(index);
        // The view returns the editor that edit() has opened on the cell, or null if it refused,
        // which is how the test recognises a cell that takes no typing.
        return window.DBGrid1->indexWidget(index);
    }
    // Types the text into the cell's editor and leaves the cell.
    void typeInto(TfmEArveImpVasted &window, const char *field, const QString &text)
    {
        QWidget *editor = editCell(window, field);
        ASSERT_TRUE(editor) << field;
        // The row-text test is edited in a combo box and the other cells typed into here in a line
        // edit.
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentText(text);
        else
            qobject_cast<QLineEdit *>(editor)->setText(text);
        QAbstractItemDelegate *delegate = window.DBGrid1->itemDelegate();
        // Writing the value and closing the editor are done by hand, in the order the view would
        // follow when the user leaves the cell. Closing alone would discard the text.
        delegate->setModelData(editor, window.DBGrid1->model(), cell(window, field));
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    QString text(const char *field) { return rules().FieldByName(QLatin1String(field))->AsString(); }

    std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();
    QStringList accountChoices;
};

} // namespace

// A rule typed into the grid: a partner's code gives its name, the cost
// account's ellipsis chooses from the list, the row-text test is picked by
// its word, the id takes no typing, and the save stores the rule.
TEST_F(EArveRulesWindow, RuleIsTypedIntoTheGrid)
{
    TfmEArveImpVasted *window = openWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("E-arvete konteerimise  kulukontode vasted"));
    EXPECT_EQ(openWindow(), window);

    // Nothing is typed into a row that is not being edited.
    EXPECT_EQ(editCell(*window, "E_ARVE_IMP_VASTED_NIMI"), nullptr);
    // Puts the query into Insert, without which the cells open no editor.
    window->btLisa->click();
    ASSERT_EQ(rules().State(), db::DataSetState::Insert);
    EXPECT_EQ(editCell(*window, "E_ARVE_IMP_VASTED_ID"), nullptr);

    typeInto(*window, "E_ARVE_IMP_VASTED_NIMI", QStringLiteral("Teenuste õli"));
    typeInto(*window, "PART_ID", QStringLiteral("TE"));
    EXPECT_EQ(rules().FieldByName(QStringLiteral("PART_ID"))->AsInteger(), 502);
    EXPECT_EQ(text("PART_NIMI"), QStringLiteral("Teenused"));
    // Emptying the code must clear the partner's name along with the id. The code is typed again
    // afterwards, because the saved rule is expected to have the partner.
    typeInto(*window, "PART_ID", QString());
    EXPECT_TRUE(rules().FieldByName(QStringLiteral("PART_ID"))->IsNull());
    EXPECT_TRUE(text("PART_NIMI").isEmpty());
    typeInto(*window, "PART_ID", QStringLiteral("TE"));

    typeInto(*window, "REA_SELGITUS_STR", QStringLiteral("õli"));
    QWidget *pick = editCell(*window, "REA_SELGITUS_OPT");
    auto *combo = qobject_cast<QComboBox *>(pick);
    ASSERT_TRUE(combo);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    EXPECT_EQ(items,
        (QStringList { QStringLiteral("sisaldab"), QStringLiteral("algab"), QStringLiteral("võrdub"),
            QStringLiteral("reg.ekspr") }));
    // Closed without writing anything: the editor was opened only to read its choices.
    emit window->DBGrid1->itemDelegate()->closeEditor(pick, QAbstractItemDelegate::NoHint);
    typeInto(*window, "REA_SELGITUS_OPT", QStringLiteral("algab"));
    // The word is stored as a number: "algab" is second in the list and gives 2.
    EXPECT_EQ(rules().FieldByName(QStringLiteral("REA_SELGITUS_OPT"))->AsInteger(), 2);

    // The button's handler works on the current cell, so the account's cell is made current first.
    window->DBGrid1->setCurrentIndex(cell(*window, "KULUKONTO"));
    window->DBGrid1EditButtonClick();
    // One call with an empty text, as no account had been entered yet.
    EXPECT_EQ(accountChoices, QStringList { QString() });
    EXPECT_EQ(text("KULUKONTO"), QStringLiteral("4010"));
    EXPECT_EQ(text("KULUKONTO_NIMI"), QStringLiteral("Õlid"));

    window->btSalvesta->click();
    EXPECT_EQ(rules().State(), db::DataSetState::Browse);
    const QList<QVariantList> saved = rows(QStringLiteral(
        "select PART_ID, REA_SELGITUS_STR, REA_SELGITUS_OPT, KULUKONTO from E_ARVE_IMP_VASTED where "
        "E_ARVE_IMP_VASTED_NIMI = 'Teenuste õli'"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0], (QVariantList { 502, QStringLiteral("õli"), 2, QStringLiteral("4010") }));
}

// The partner filter lists the partner's rules, and a window opened again
// starts with the filter last used, its partner's name in the hint; a
// changed text drops the hint.
TEST_F(EArveRulesWindow, PartnerFilterIsRemembered)
{
    // One rule for each of two partners, so that a filter on 501 must leave exactly rule 131.
    for (const char *sql : {
             "insert into E_ARVE_IMP_VASTED (E_ARVE_IMP_VASTED_ID, E_ARVE_IMP_VASTED_NIMI, PART_ID, "
             "KULUKONTO) "
             "values (131, 'kütus', 501, '4000')",
             "insert into E_ARVE_IMP_VASTED (E_ARVE_IMP_VASTED_ID, E_ARVE_IMP_VASTED_NIMI, PART_ID, "
             "KULUKONTO) "
             "values (132, 'teenused', 502, '4000')",
         })
        exec(QString::fromUtf8(sql));
    // A QPointer turns null when the window is deleted, which is what the check after closing
    // relies on.
    QPointer<TfmEArveImpVasted> window = openWindow();
    window->edPartnerFilt->setText(QStringLiteral("501"));
    // The hint is set after the text, because a change of the text drops it.
    window->edPartnerFilt->setToolTip(QStringLiteral("Kütusemüük"));
    ASSERT_TRUE(window->ApplyFilter());
    rules().FetchAll();
    ASSERT_EQ(rules().RecordCount(), 1);
    EXPECT_EQ(rules().FieldByName(QStringLiteral("E_ARVE_IMP_VASTED_ID"))->AsInteger(), 131);

    window->close();
    // close() leaves the deletion pending; it takes place here, and the global pointer is cleared
    // with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window);
    EXPECT_EQ(fmEArveImpVasted, nullptr);

    window = openWindow();
    EXPECT_EQ(window->edPartnerFilt->text(), QStringLiteral("501"));
    EXPECT_EQ(window->edPartnerFilt->toolTip(), QStringLiteral("Kütusemüük"));
    // The remembered filter must also be applied on opening and not merely shown in the field: one
    // rule of the two is listed.
    rules().FetchAll();
    EXPECT_EQ(rules().RecordCount(), 1);
    window->edPartnerFilt->setText(QStringLiteral("50"));
    EXPECT_TRUE(window->edPartnerFilt->toolTip().isEmpty());
}

} // namespace earveimpvastedtest
