#include "common/dbcore/maindata.h"
#include "common/desktop/copybuffer.h"
#include "common/desktop/entryhistory.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/entrywindow.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/registers/choosers.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/txtexportrecorder.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Company EWN: cash 1000, sales 3000, a bank account 1010 kept as cash; euros,
// dollars without a rate, and pounds whose rate changes on 1 June 2024.
class EntryWindow : public companytest::CompanySuite<EntryWindow>
{
public:
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')"));
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('GBP', 'nael')"));
        commonSql(QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('GBP', "
                                 "'2024-05-01', 2, 1)"));
        commonSql(QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('GBP', "
                                 "'2024-06-01', 4, 1)"));
        addCompany({ .code = QStringLiteral("EWN"),
            .file = QStringLiteral("ewn.fdb"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, ON_RAHA_KONTO) VALUES ('1010', "
                "'Pank', 0, 1)",
            } });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    void TearDown() override
    {
        delete window.data();
        CompanySuite::TearDown();
        desktop::SetEntryOpener(nullptr);
        registers::SetCompanyReadOnlySource(nullptr);
        finders::ClearChoosers();
        boxes.reset();
    }
    void opened() override { finder = std::make_unique<TdmOtsija>(*dm); }
    void closing() override
    {
        delete window.data();
        finder.reset();
    }

    ui::ScriptedUiService &script() { return *boxes->get(); }

    // A new entry dated today in a window of its own; the accounts list
    // answers a typed code or name as the user would choose.
    void openNew()
    {
        finders::InstallChooser(1, [](finders::TChooserCall &call) {
            const QString t = call.text.trimmed().toLower();
            if (t == QLatin1String("1000") || t == QLatin1String("kassa")) return QStringLiteral("1000");
            if (t == QLatin1String("3000") || t == QString::fromUtf8("müük")) return QStringLiteral("3000");
            return QString();
        });
        window = desktop::OpenNewEntryWindow(*dm, nullptr);
        ASSERT_TRUE(window);
        ASSERT_EQ(window->GetState(), ksUus);
        window->edKandeKuup->setText(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        window->edKandeKuup->UpdateRecord();
        db::DataSet &h = window->Module()->quKandeHead;
        if (!h.Editing()) h.Edit();
        head("VAL_KOOD")->setAsString(QStringLiteral("EUR"));
    }
    // A row typed as in the grid.
    void typeRow(const char *konto, const char *d, const char *k)
    {
        window->NewRow();
        window->TypeRowText(QStringLiteral("KONTO_NR"), QLatin1String(konto));
        if (*d) window->TypeRowText(QStringLiteral("D_SUM_VAL"), QLatin1String(d));
        if (*k) window->TypeRowText(QStringLiteral("K_SUM_VAL"), QLatin1String(k));
    }
    db::Field *head(const char *name) const
    {
        return window->Module()->quKandeHead.FieldByName(QLatin1String(name));
    }
    // The entry's saved versions as the database holds them: state by version.
    QList<QVariantList> versions(int kandeNr) const
    {
        return rows(
            QStringLiteral("SELECT VERSIOON, STATE FROM KANDE_HEAD WHERE KANDE_NR = %1 ORDER BY VERSIOON")
                .arg(kandeNr));
    }
    // Enabled buttons, in a line, to compare the window's state at a glance.
    QString enabledButtons() const
    {
        QStringList on;
        for (QPushButton *b :
            { window->btSobib, window->btTyhista, window->btMuuda, window->btKoopia, window->btUus,
                window->btKustuta, window->btKustutaRida, window->btEelmine, window->btJargmine })
            if (b->isEnabled()) on << b->text().remove(QLatin1Char('&'));
        return on.join(QLatin1Char(' '));
    }

    // The grid as the user meets it: the window shown, the grid focused.
    void focusGrid()
    {
        window->FrameWindow()->show();
        window->FrameWindow()->activateWindow();
        window->grRead->setFocus();
    }
    const db::DataSetModel &gridModel() const
    {
        return *static_cast<const db::DataSetModel *>(window->grRead->model());
    }
    int columnOf(const char *field) const
    {
        for (int col = 0; col < gridModel().columnCount(); ++col)
            if (gridModel().fieldOfColumn(col)->FieldName() == QLatin1String(field)) return col;
        return -1;
    }
    // A key pressed where the user's keys go: the open cell editor, else the grid.
    void press(Qt::Key key)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target || !window->grRead->isAncestorOf(target)) target = window->grRead;
        QTest::keyClick(target, key);
        QCoreApplication::processEvents();
    }
    // Clicks a cell of the grid, types into it and leaves it with the key.
    void typeCell(int row, const char *field, const QString &text, Qt::Key leave = Qt::Key_Return)
    {
        const QModelIndex cell = gridModel().index(row, columnOf(field));
        window->grRead->setCurrentIndex(cell);
        window->grRead->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_TRUE(editor && window->grRead->isAncestorOf(editor)) << field;
        editor->selectAll();
        // The test's key table knows ASCII only; other letters are typed as text.
        bool ascii = true;
        for (QChar ch : text)
            ascii = ascii && ch.unicode() < 128;
        if (ascii)
            QTest::keyClicks(editor, text);
        else
            editor->insert(text);
        press(leave);
    }
    int gridRow() const { return window->grRead->currentIndex().row(); }
    db::DataSet &rowsOf() const { return window->Module()->quKandeRead; }
    QString rowText(const char *field) const
    {
        return TdmKanne::TrimmedText(rowsOf().FieldByName(QLatin1String(field)));
    }
    // The saved rows of the entry shown: account, amounts and explanation.
    QList<QVariantList> savedRows() const
    {
        return rows(QStringLiteral("SELECT KONTO_NR, D_SUM_VAL, D_SUM, K_SUM_VAL, K_SUM, REA_SELGITUS "
                                   "FROM KANDE_READ WHERE HEAD_ID = %1 ORDER BY REA_ID")
                        .arg(head("HEAD_ID")->AsInteger()));
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    QPointer<TfmKanne> window;
};

// A bookkeeper adds rows with the keyboard and types each cell into the row
// it stands in; the grid and the rows' current record never part.
TEST_F(EntryWindow, RowsAreAddedAndTypedFromTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    focusGrid();
    // the Part's captions in the Part's order; keys and head copies hidden
    QStringList titles;
    const QHeaderView *header = window->grRead->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            titles << gridModel().headerData(logical, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles.mid(0, 12),
        (QStringList { "Konto", "Val", "AK", "Viide", "Km.kood", "Riik", "RV.Kl.", "Deebet val.", "Deb.summa",
            "Kreedit val.", "Kre.summa", "Rea selgitus" }));
    for (const char *key : { "REA_ID", "HEAD_ID" })
        EXPECT_EQ(columnOf(key), -1) << key;
    for (const char *key : { "KANDE_NR", "PVAL_KOOD", "STATE" })
        EXPECT_TRUE(window->grRead->isColumnHidden(columnOf(key))) << key;

    // Down in the empty grid starts the first row at the account
    EXPECT_EQ(gridModel().rowCount(), 0);
    press(Qt::Key_Down);
    ASSERT_EQ(gridModel().rowCount(), 1);
    EXPECT_EQ(window->grRead->currentIndex(), gridModel().index(0, columnOf("KONTO_NR")));
    typeCell(0, "KONTO_NR", QStringLiteral("1000"));
    typeCell(0, "D_SUM_VAL", QStringLiteral("100"), Qt::Key_Down);
    // Down on the last row posted it and opened the next; another Down
    // keeps the one empty row
    ASSERT_EQ(gridModel().rowCount(), 2);
    EXPECT_EQ(gridRow(), 1);
    EXPECT_EQ(rowsOf().RecNo(), 1);
    press(Qt::Key_Down);
    EXPECT_EQ(gridModel().rowCount(), 2);
    typeCell(1, "KONTO_NR", QStringLiteral("3000"));
    typeCell(1, "K_SUM_VAL", QStringLiteral("100"));

    // back up to the first row: what is typed there stays there
    press(Qt::Key_Up);
    EXPECT_EQ(gridRow(), 0);
    EXPECT_EQ(rowsOf().RecNo(), 0);
    typeCell(0, "REA_SELGITUS", QString::fromUtf8("Üür"));
    EXPECT_EQ(rowText("KONTO_NR"), QStringLiteral("1000"));
    typeCell(1, "REA_SELGITUS", QStringLiteral("Tulu"));
    EXPECT_EQ(rowsOf().RecNo(), 1);
    EXPECT_EQ(rowText("REA_SELGITUS"), QStringLiteral("Tulu"));

    // the rows moved by the program take the grid along
    rowsOf().First();
    EXPECT_EQ(gridRow(), 0);

    // Insert puts a row before the current one; Escape drops it untouched
    press(Qt::Key_Down);
    press(Qt::Key_Insert);
    EXPECT_EQ(gridModel().rowCount(), 3);
    EXPECT_EQ(gridRow(), 1);
    EXPECT_EQ(rowsOf().State(), db::DataSetState::Insert);
    press(Qt::Key_Escape);
    EXPECT_EQ(gridModel().rowCount(), 2);
    EXPECT_EQ(gridRow(), rowsOf().RecNo());

    ASSERT_TRUE(window->SobibClick()) << script().texts().join(QLatin1Char('\n')).toStdString();
    const auto saved = savedRows();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0][0].toString().trimmed(), QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(saved[0][2].toDouble(), 100);
    EXPECT_EQ(saved[0][5].toString(), QString::fromUtf8("Üür"));
    EXPECT_EQ(saved[1][0].toString().trimmed(), QStringLiteral("3000"));
    EXPECT_DOUBLE_EQ(saved[1][4].toDouble(), 100);
    EXPECT_EQ(saved[1][5].toString(), QStringLiteral("Tulu"));

    // a saved entry takes no new rows
    press(Qt::Key_Down);
    EXPECT_EQ(gridModel().rowCount(), 2);
}

// The base and the currency amount of a row agree whichever the user types,
// and a new entry date recomputes the base amounts from the currency ones.
TEST_F(EntryWindow, BaseAndCurrencyAmountsAgree)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    window->Module()->LubatudPaevadeErinevus = -1;
    window->edKandeKuup->setText(QStringLiteral("10.05.2024"));
    window->edKandeKuup->UpdateRecord();
    focusGrid();
    struct Case {
        const char *valuuta, *field, *typed;
        double dVal, dSum, kVal, kSum;
    };
    const Case cases[] = {
        // euros: both amounts are one, typed into either column
        { "EUR", "D_SUM_VAL", "85,50", 85.5, 85.5, 0, 0 },
        { "EUR", "D_SUM", "50", 50, 50, 0, 0 },
        { "EUR", "K_SUM", "12", 0, 0, 12, 12 },
        // pounds at 2 euros: the base typed becomes pounds at the day's rate
        { "GBP", "D_SUM_VAL", "10", 10, 20, 0, 0 },
        { "GBP", "K_SUM", "30", 0, 0, 15, 30 },
    };
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.valuuta) + " " + c.field);
        press(Qt::Key_Down);
        row = gridRow();
        typeCell(row, "KONTO_NR", QStringLiteral("1000"));
        rowsOf().FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QLatin1String(c.valuuta));
        // what was there before the amount the user types
        typeCell(row, "D_SUM_VAL", QStringLiteral("1"));
        typeCell(row, c.field, QLatin1String(c.typed));
        db::DataSet &r = rowsOf();
        auto amount = [&r](const char *f) { return r.FieldByName(QLatin1String(f))->AsFloat(); };
        EXPECT_DOUBLE_EQ(amount("D_SUM_VAL"), c.dVal);
        EXPECT_DOUBLE_EQ(amount("D_SUM"), c.dSum);
        EXPECT_DOUBLE_EQ(amount("K_SUM_VAL"), c.kVal);
        EXPECT_DOUBLE_EQ(amount("K_SUM"), c.kSum);
    }
    // a base amount in a currency without a rate is refused: the row keeps its amounts
    press(Qt::Key_Down);
    row = gridRow();
    typeCell(row, "KONTO_NR", QStringLiteral("3000"));
    typeCell(row, "K_SUM_VAL", QStringLiteral("5"));
    rowsOf().FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("USD"));
    script().clearShown();
    typeCell(row, "D_SUM", QStringLiteral("7"));
    EXPECT_EQ(script().texts().value(0), QStringLiteral("Puudub valuutakurss"));
    EXPECT_DOUBLE_EQ(rowsOf().FieldByName(QStringLiteral("K_SUM_VAL"))->AsFloat(), 5);
    EXPECT_TRUE(rowsOf().FieldByName(QStringLiteral("D_SUM_VAL"))->IsNull());
    rowsOf().Cancel();

    // a new date: pounds at 4 euros, the euro rows as they were typed; the
    // unbalanced entry is saved as it is
    window->edKandeKuup->setText(QStringLiteral("10.06.2024"));
    window->edKandeKuup->UpdateRecord();
    script().answer(ui::mrNo);
    ASSERT_TRUE(window->SobibClick()) << script().texts().join(QLatin1Char('\n')).toStdString();
    const QList<QList<double>> expected = {
        { 85.5, 85.5, 0, 0 },
        { 50, 50, 0, 0 },
        { 0, 0, 12, 12 },
        { 10, 40, 0, 0 },
        { 0, 0, 15, 60 },
    };
    const auto saved = savedRows();
    ASSERT_EQ(saved.size(), expected.size());
    for (int i = 0; i < saved.size(); ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_DOUBLE_EQ(saved[i][j + 1].toDouble(), expected[i][j]) << "row " << i << " amount " << j;
}

// The totals follow the row as it is typed, and a partner in the head goes
// when its field is emptied.
TEST_F(EntryWindow, TotalsFollowTheTypedRowAndThePartnerClears)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    focusGrid();
    press(Qt::Key_Down);
    typeCell(0, "KONTO_NR", QStringLiteral("1000"));
    typeCell(0, "D_SUM_VAL", QStringLiteral("40"));
    ASSERT_EQ(rowsOf().State(), db::DataSetState::Insert);
    EXPECT_EQ(window->lbDSum->text(), QStringLiteral("40,00"));
    EXPECT_EQ(window->lbDSaldo->text(), QStringLiteral("40,00"));
    press(Qt::Key_Down);
    typeCell(1, "KONTO_NR", QStringLiteral("3000"));
    typeCell(1, "K_SUM_VAL", QStringLiteral("15"));
    EXPECT_EQ(window->lbKSum->text(), QStringLiteral("15,00"));
    EXPECT_EQ(window->lbDSaldo->text(), QStringLiteral("25,00"));
    // a changed amount replaces the old one in the totals; a dropped row leaves them
    typeCell(1, "K_SUM_VAL", QStringLiteral("40"));
    EXPECT_EQ(window->lbKSum->text(), QStringLiteral("40,00"));
    EXPECT_EQ(window->lbKSaldo->text(), QStringLiteral("0,00"));
    press(Qt::Key_Down);
    typeCell(2, "KONTO_NR", QStringLiteral("3000"));
    typeCell(2, "K_SUM_VAL", QStringLiteral("7"));
    EXPECT_EQ(window->lbKSum->text(), QStringLiteral("47,00"));
    press(Qt::Key_Escape);
    EXPECT_EQ(window->lbKSum->text(), QStringLiteral("40,00"));

    // the partner goes into the head and is saved; in a copy of the entry
    // and in a new version of it the user empties the field
    window->Module()->SetPartNimi(QStringLiteral("Ants OÜ"));
    EXPECT_EQ(window->edPartNimi->text(), QStringLiteral("Ants OÜ"));
    ASSERT_TRUE(window->SobibClick()) << script().texts().join(QLatin1Char('\n')).toStdString();
    auto savedPartner = [&] {
        return rows(QStringLiteral("SELECT PART_NIMI FROM KANDE_HEAD WHERE HEAD_ID = %1")
                        .arg(head("HEAD_ID")->AsInteger()))[0][0];
    };
    EXPECT_EQ(savedPartner().toString(), QStringLiteral("Ants OÜ"));
    for (bool copy : { true, false }) {
        SCOPED_TRACE(copy ? "copy" : "edit");
        if (copy) {
            window->KoopiaClick();
        } else {
            window->MuudaClick();
            window->Module()->SetPartNimi(QStringLiteral("Ants OÜ"));
        }
        ASSERT_TRUE(window->btSobib->isEnabled());
        EXPECT_EQ(window->edPartNimi->text(), QStringLiteral("Ants OÜ"));
        window->edPartNimi->setFocus();
        window->edPartNimi->selectAll();
        QTest::keyClick(window->edPartNimi, Qt::Key_Delete);
        window->grRead->setFocus();
        EXPECT_TRUE(head("PART_NIMI")->IsNull());
        ASSERT_TRUE(window->SobibClick()) << script().texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(savedPartner().isNull());
        EXPECT_EQ(window->edPartNimi->text(), QString());
    }
}

TEST_F(EntryWindow, NewEntryTypedSavedAndShown)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    EXPECT_EQ(enabledButtons(), QStringLiteral("Sobib Tühista Uus Kustuta rida"));

    // accounts typed by name resolve to their codes
    typeRow("Kassa", "100", "");
    EXPECT_EQ(TdmKanne::TrimmedText(window->Module()->quKandeRead.FieldByName(QStringLiteral("KONTO_NR"))),
        QStringLiteral("1000"));
    typeRow("3000", "", "60");
    window->Module()->quKandeRead.Post();
    EXPECT_EQ(window->lbDSum->text(), QStringLiteral("100,00"));
    EXPECT_EQ(window->lbKSum->text(), QStringLiteral("60,00"));
    EXPECT_EQ(window->lbDSaldo->text(), QStringLiteral("40,00"));
    EXPECT_EQ(window->lbKSaldo->text(), QString());
    window->TasakaalValesti = true;
    window->ShowTotals(window->Module());
    EXPECT_EQ(window->lbDSaldo->text(), QString());
    EXPECT_EQ(window->lbKSaldo->text(), QStringLiteral("40,00"));

    // balanced: the difference shows 0.00 on the non-positive side
    window->TasakaalValesti = false;
    window->TypeRowText(QStringLiteral("K_SUM_VAL"), QStringLiteral("100"));
    window->Module()->quKandeRead.Post();
    EXPECT_EQ(window->lbDSaldo->text(), QString());
    EXPECT_EQ(window->lbKSaldo->text(), QStringLiteral("0,00"));

    ASSERT_TRUE(window->SobibClick()) << script().texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->GetState(), ksKehtiv);
    const int nr = head("KANDE_NR")->AsInteger();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kanne nr. %1").arg(nr));
    EXPECT_EQ(enabledButtons(),
        QStringLiteral("Koopia Uus Kustuta Eelmine Järgmine")
            .replace(QStringLiteral("Koopia"), QStringLiteral("Muuda Koopia")));
    const auto saved
        = rows(QStringLiteral("SELECT R.KONTO_NR, R.D_SUM, R.K_SUM FROM KANDE_READ R JOIN KANDE_HEAD H "
                              "ON H.HEAD_ID = R.HEAD_ID WHERE H.KANDE_NR = %1 ORDER BY R.KONTO_NR")
                   .arg(nr));
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0][0].toString().trimmed(), QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(saved[0][1].toDouble(), 100);
    EXPECT_DOUBLE_EQ(saved[1][2].toDouble(), 100);
}

TEST_F(EntryWindow, SaveRefusalsAreShownAndTheEntryStays)
{
    struct Case {
        const char *konto, *d, *k;
        const char *message;
    };
    const Case cases[] = {
        { nullptr, "", "", "Kandel puuduvad read" },
        { "1000", "", "", "Real peab olema väärtustatud deebet või kreedit!" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_NO_FATAL_FAILURE(openNew());
        if (c.konto) typeRow(c.konto, c.d, c.k);
        script().clearShown();
        EXPECT_FALSE(window->SobibClick());
        EXPECT_EQ(script().texts(), QStringList { QString::fromUtf8(c.message) });
        EXPECT_EQ(window->lbHint->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(window->GetState(), ksUus);
        script().answer(ui::mrNo);
        EXPECT_TRUE(window->close());
    }
}

// Alt+B in an amount column gives the row what the other rows lack.
TEST_F(EntryWindow, AltBBalancesTheRow)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    typeRow("3000", "", "250");
    typeRow("1000", "", "");
    auto altB = [&](const char *field) {
        const auto *model = static_cast<db::DataSetModel *>(window->grRead->model());
        int col = 0;
        while (model->fieldOfColumn(col) && model->fieldOfColumn(col)->FieldName() != QLatin1String(field))
            ++col;
        // in the row being typed
        window->grRead->setCurrentIndex(model->index(window->Module()->quKandeRead.RecNo(), col));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::AltModifier);
        QCoreApplication::sendEvent(window->grRead, &press);
    };
    db::DataSet &rows = window->Module()->quKandeRead;
    altB("D_SUM_VAL");
    EXPECT_DOUBLE_EQ(rows.FieldByName(QStringLiteral("D_SUM_VAL"))->AsFloat(), 250);
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("K_SUM_VAL"))->IsNull());
    rows.Post();
    EXPECT_EQ(window->lbKSaldo->text(), QStringLiteral("0,00"));

    // no rate for the row currency and none given: nothing changes
    typeRow("1000", "", "");
    rows.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("USD"));
    EXPECT_FALSE(window->BalanceRow(QStringLiteral("D_SUM_VAL")));
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("D_SUM_VAL"))->IsNull());
    // not an amount column
    EXPECT_FALSE(window->BalanceRow(QStringLiteral("KONTO_NR")));
}

// A read-only user changes nothing and may still move and look.
TEST_F(EntryWindow, ReaderModeDisablesEveryChange)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    typeRow("1000", "3", "");
    typeRow("3000", "", "3");
    registers::SetCompanyReadOnlySource([] { return 1; });
    window->UpdateButtons();
    EXPECT_EQ(enabledButtons(), QStringLiteral("Tühista"));
    registers::SetCompanyReadOnlySource(nullptr);
    ASSERT_TRUE(window->SobibClick());
    registers::SetCompanyReadOnlySource([] { return 1; });
    window->UpdateButtons();
    EXPECT_EQ(enabledButtons(), QStringLiteral("Eelmine Järgmine"));
    EXPECT_FALSE(window->mnStorneeri->isEnabled());
    EXPECT_FALSE(window->mnUus->isEnabled());
}

// Answering "save" on close must not throw the entry away when saving fails.
TEST_F(EntryWindow, CloseQuerySaveThatFailsKeepsTheWindow)
{
    const QString validCount = QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE = 0");
    const int before = rows(validCount)[0][0].toInt();
    ASSERT_NO_FATAL_FAILURE(openNew());
    script().answer(ui::mrYes);
    EXPECT_FALSE(window->close());
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->GetState(), ksUus);
    EXPECT_EQ(script().texts(),
        (QStringList {
            QStringLiteral("Andmeid on muudetud, kas salvestame"), QStringLiteral("Kandel puuduvad read") }));
    EXPECT_EQ(window->lbHint->text(), QStringLiteral("Kandel puuduvad read"));

    // corrected, the same answer saves and closes
    typeRow("1000", "5", "");
    typeRow("3000", "", "5");
    script().answer(ui::mrYes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(rows(validCount)[0][0].toInt(), before + 1);

    // Cancel keeps the window as it is
    ASSERT_NO_FATAL_FAILURE(openNew());
    script().answer(ui::mrCancel);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(window->GetState(), ksUus);
}

TEST_F(EntryWindow, EditCancelAndEditIntoNewVersion)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    typeRow("1000", "10", "");
    typeRow("3000", "", "10");
    ASSERT_TRUE(window->SobibClick());
    const int nr = head("KANDE_NR")->AsInteger();

    // cancelling an edit shows the valid version again
    window->MuudaClick();
    ASSERT_EQ(window->GetState(), ksRedigeerimisel);
    EXPECT_EQ(enabledButtons(), QStringLiteral("Sobib Tühista Uus Kustuta rida"));
    window->TyhistaClick();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetState(), ksKehtiv);

    // an edit saved becomes version 2, the old one corrected
    window->MuudaClick();
    window->Module()->quKandeRead.First();
    window->TypeRowText(QStringLiteral("D_SUM_VAL"), QStringLiteral("12"));
    window->Module()->quKandeRead.Next();
    window->TypeRowText(QStringLiteral("K_SUM_VAL"), QStringLiteral("12"));
    ASSERT_TRUE(window->SobibClick()) << script().texts().join(QLatin1Char('\n')).toStdString();
    const auto v = versions(nr);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v[0][1].toInt(), ksParandatud);
    EXPECT_EQ(v[1][1].toInt(), ksKehtiv);
    EXPECT_EQ(head("VERSIOON")->AsInteger(), v[1][0].toInt());

    // "Tühista" on a new entry closes its window
    delete window.data();
    ASSERT_NO_FATAL_FAILURE(openNew());
    window->TyhistaClick();
    EXPECT_TRUE(!window || !window->isVisible());
}

TEST_F(EntryWindow, DeleteClosesTheWindowAndTheEntryOpensByItsId)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    typeRow("1000", "7", "");
    typeRow("3000", "", "7");
    ASSERT_TRUE(window->SobibClick());
    const int headId = head("HEAD_ID")->AsInteger();
    const int nr = head("KANDE_NR")->AsInteger();

    // No keeps it
    script().answer(ui::mrNo);
    window->KustutaClick();
    EXPECT_EQ(window->GetState(), ksKehtiv);
    script().answer(ui::mrYes);
    window->KustutaClick();
    EXPECT_TRUE(!window || !window->isVisible());
    EXPECT_EQ(versions(nr).last()[1].toInt(), ksKustutatud);

    // the search's opener shows the deleted version; restoring is not offered
    // to a role other than ADMINN
    delete window.data();
    desktop::InstallEntryWindows(*dm, nullptr);
    desktop::OpenEntryVersion(headId);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *k = qobject_cast<TfmKanne *>(w); k && k->isVisible()) window = k;
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetState(), ksKustutatud);
    const QString role = dm->CompanyRole;
    dm->CompanyRole = QStringLiteral("ACCOUNTANT");
    window->UpdateButtons();
    EXPECT_EQ(enabledButtons(), QStringLiteral("Uus"));

    // under ADMINN an entry without a transaction kind may be restored
    dm->CompanyRole = QStringLiteral("ADMINN");
    window->UpdateButtons();
    EXPECT_EQ(enabledButtons(), QStringLiteral("Uus Taasta"));
    script().answer(ui::mrYes);
    window->KustutaClick();
    dm->CompanyRole = role;
    EXPECT_EQ(versions(nr).last()[1].toInt(), ksKehtiv);
}

// The reversing entry opens in a window of its own; a second request finds
// it there instead of making another.
TEST_F(EntryWindow, ReverseAndCopy)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    typeRow("1000", "20", "");
    typeRow("3000", "", "20");
    ASSERT_TRUE(window->SobibClick());
    const int headId = head("HEAD_ID")->AsInteger();
    const int nr = head("KANDE_NR")->AsInteger();

    window->StorneeriClick();
    QPointer<TfmKanne> reversal;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *k = qobject_cast<TfmKanne *>(w); k && k != window && k->isVisible()) reversal = k;
    ASSERT_TRUE(reversal);
    EXPECT_EQ(reversal->GetState(), ksUus);
    EXPECT_EQ(
        reversal->Module()->quKandeHead.FieldByName(QStringLiteral("PARANDUS_KANDELE"))->AsInteger(), nr);
    EXPECT_EQ(reversal->Module()->quKandeRead.RecordCount(), 2);

    script().clearShown();
    script().answer(ui::mrNo);
    window->StorneeriClick();
    EXPECT_EQ(script().texts(),
        QStringList { QString::fromUtf8("Kande storneerimine on käimas !\nNäitame stornokannet ?") });
    int windows = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TfmKanne *>(w) && w->isVisible()) ++windows;
    EXPECT_EQ(windows, 2);
    script().answer(ui::mrNo);
    reversal->close();
    delete reversal.data();

    // In a mass posting the button leaves the run's entry as it is and
    // copies it into a window of its own.
    window->ProcessMode = true;
    window->KoopiaClick();
    EXPECT_EQ(head("HEAD_ID")->AsInteger(), headId);
    QPointer<TfmKanne> copy;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *k = qobject_cast<TfmKanne *>(w); k && k != window && k->isVisible()) copy = k;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetState(), ksUus);
    EXPECT_EQ(copy->Module()->quKandeRead.RecordCount(), 2);
    copy->Module()->CancelKanne(true);
    delete copy.data();
    window->ProcessMode = false;

    // the button turns this window's entry into a new copy
    window->KoopiaClick();
    EXPECT_EQ(window->GetState(), ksUus);
    EXPECT_NE(head("HEAD_ID")->AsInteger(), headId);
    window->Module()->CalcKandeSummad();
    EXPECT_EQ(window->lbDSum->text(), QStringLiteral("20,00"));
}

// The buffer takes only a valid entry; its rows go into any entry being
// edited, again and again unless the preference empties it.
TEST_F(EntryWindow, CopyBufferCopiesAndPastesRows)
{
    QStringList status;
    desktop::SetCopyBufferStatus([&status](const QString &text) { status << text; });
    bool emptyAfterPaste = false;
    desktop::SetEmptyBufferAfterPaste([&emptyAfterPaste] { return emptyAfterPaste; });
    desktop::ClearEntryCopyBuffer();

    ASSERT_NO_FATAL_FAILURE(openNew());
    db::DataSet &entryHead = window->Module()->quKandeHead;
    if (!entryHead.Editing()) entryHead.Edit();
    head("KANDE_SELGITUS")->setAsString(QStringLiteral("Üür"));
    typeRow("1000", "30", "");
    typeRow("3000", "", "30");
    script().clearShown();
    window->KopeeriClick();
    EXPECT_EQ(script().titles(), QStringList { QStringLiteral("Viga") });
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Kopeerida saab ainult kehtivat kannet") });
    EXPECT_TRUE(status.isEmpty());
    ASSERT_TRUE(window->SobibClick());
    const int source = head("HEAD_ID")->AsInteger();
    window->KopeeriClick();
    EXPECT_EQ(status, QStringList { QString::fromUtf8("Koopiabuffer: Üür") });
    EXPECT_EQ(desktop::EntryCopyBufferHeadId(*window->Module()), source);
    delete window.data();

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_NO_FATAL_FAILURE(openNew());
        ASSERT_TRUE(window->mnAseta->isEnabled());
        emptyAfterPaste = pass == 1;
        window->AsetaClick();
        EXPECT_EQ(window->Module()->quKandeRead.RecordCount(), 2);
        EXPECT_EQ(window->lbDSum->text(), QStringLiteral("30,00"));
        // the pasted rows give the document the entry's date
        db::DataSet &h = window->Module()->quKandeHead;
        if (!h.Editing()) h.Edit();
        head("KANDE_KUUP")->setAsDate(QDate(2024, 3, 5));
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(window->edDokKuup, &focus);
        EXPECT_EQ(head("DOK_KUUP")->AsDate(), QDate(2024, 3, 5));
        EXPECT_EQ(window->mnAseta->isEnabled(), pass == 0);
        script().answer(ui::mrNo);
        window->close();
        delete window.data();
    }
    EXPECT_EQ(status.last(), QString::fromUtf8("Koopiabuffer tühi"));
    desktop::SetCopyBufferStatus(nullptr);
    desktop::SetEmptyBufferAfterPaste(nullptr);
}

// "Ajalugu" lists the versions through the finder's hook and opens the one
// chosen through the entry opener.
TEST_F(EntryWindow, HistoryOpensTheChosenVersion)
{
    desktop::InstallEntryWindows(*dm, nullptr);
    QList<int> opened;
    desktop::SetEntryOpener([&opened](int headId) { opened << headId; });
    ASSERT_NO_FATAL_FAILURE(openNew());
    typeRow("1000", "4", "");
    typeRow("3000", "", "4");
    ASSERT_TRUE(window->SobibClick());
    const int first = head("HEAD_ID")->AsInteger();
    const int nr = head("KANDE_NR")->AsInteger();
    window->MuudaClick();
    ASSERT_TRUE(window->SobibClick());

    script().answerModal([](QDialog &d) { dynamic_cast<TfmKandeAjalugu &>(d).btOk->click(); });
    window->AjaluguClick();
    EXPECT_EQ(opened, QList<int> { first });

    script().answerModal([](QDialog &d) { dynamic_cast<TfmKandeAjalugu &>(d).btCancel->click(); });
    window->AjaluguClick();
    EXPECT_EQ(opened.size(), 1);

    const auto &choose = finders::NamedChoosers().ChooseKandeVersioon;
    ASSERT_TRUE(choose);
    script().answerModal([](QDialog &d) { dynamic_cast<TfmKandeAjalugu &>(d).btCancel->click(); });
    EXPECT_EQ(choose(nr, false, &window->Module()->trKanne), -1);
}

// An entry that a posting run could not save is corrected in the modal
// window; a save that fails again meets the close question.
TEST_F(EntryWindow, ModalWindowCorrectsARefusedEntry)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    TdmKanne *module = window->Module();
    window->AttachModule(nullptr);
    delete window.data();
    std::unique_ptr<TdmKanne> owned(module);
    ASSERT_EQ(module->PostKanne(true), -14);

    {
        TfmKanneModal modal(module);
        modal.ShowTotals(module);
        modal.lbInfo->setText(QStringLiteral("Kandel puuduvad read"));
        EXPECT_FALSE(modal.btTyhista->isVisible() || modal.btTyhista->isEnabled());
        EXPECT_FALSE(
            modal.btUus->isEnabled() || modal.btAjalugu->isEnabled() || modal.btEelmine->isEnabled());
        EXPECT_TRUE(modal.btSobib->isEnabled());
        EXPECT_TRUE(modal.btKustutaRida->isEnabled());
        EXPECT_FALSE(modal.mnSobib->isEnabled());

        // Sobib without rows fails: Cancel keeps it open, the second time the
        // user corrects the entry and it is saved
        script().answerModal([&modal, this](QDialog &d) {
            script().answer(ui::mrCancel);
            modal.btSobib->click();
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(modal.GetState(), ksUus);
            modal.NewRow();
            modal.TypeRowText(QStringLiteral("KONTO_NR"), QStringLiteral("1000"));
            modal.TypeRowText(QStringLiteral("D_SUM_VAL"), QStringLiteral("8"));
            modal.NewRow();
            modal.TypeRowText(QStringLiteral("KONTO_NR"), QStringLiteral("3000"));
            modal.TypeRowText(QStringLiteral("K_SUM_VAL"), QStringLiteral("8"));
            modal.btSobib->click();
        });
        script().clearShown();
        EXPECT_EQ(modal.ShowModal(), ui::mrOk);
        EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Andmeid on muudetud, kas salvestame") });
        EXPECT_EQ(module->GetKandeState(), ksKehtiv);
    }
    // the module outlives the window, which let go of it
    EXPECT_EQ(module->Owner(), nullptr);
    EXPECT_EQ(module->GetKandeState(), ksKehtiv);
}

// The accruals command is offered only for a balanced entry being edited.
TEST_F(EntryWindow, AccrualsOfferedForABalancedEntry)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    EXPECT_FALSE(window->mnAjatamine->isEnabled());
    typeRow("1000", "12", "");
    typeRow("3000", "", "10");
    window->Module()->quKandeRead.Post();
    EXPECT_FALSE(window->mnAjatamine->isEnabled());
    window->TypeRowText(QStringLiteral("K_SUM_VAL"), QStringLiteral("12"));
    window->Module()->quKandeRead.Post();
    EXPECT_TRUE(window->mnAjatamine->isEnabled());
    ASSERT_TRUE(window->SobibClick());
    EXPECT_FALSE(window->mnAjatamine->isEnabled());
    EXPECT_FALSE(window->mnKatkesta->isVisible());
}

// The lines under the grid follow the current cell; Alt+O opens the
// column's list and the choice lands in the row.
TEST_F(EntryWindow, GridColumnsHintLookupAndCashFlowRule)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    typeRow("3000", "5", "");
    const auto *model = static_cast<db::DataSetModel *>(window->grRead->model());
    auto columnOf = [&](const char *field) {
        int col = 0;
        while (model->fieldOfColumn(col) && model->fieldOfColumn(col)->FieldName() != QLatin1String(field))
            ++col;
        return col;
    };
    auto altO = [&](const char *field) {
        window->grRead->setCurrentIndex(model->index(window->Module()->quKandeRead.RecNo(), columnOf(field)));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_O, Qt::AltModifier);
        QCoreApplication::sendEvent(window->grRead, &press);
    };
    auto rvkEditable
        = [&] { return bool(model->flags(model->index(0, columnOf("RVK_ID"))) & Qt::ItemIsEditable); };

    window->grRead->setCurrentIndex(model->index(0, columnOf("KONTO_NR")));
    EXPECT_EQ(window->lbHint->text(), QStringLiteral("Konto. Otsimiseks Alt+o"));
    EXPECT_EQ(window->lbNimi->text(), QString::fromUtf8("Müük"));
    EXPECT_TRUE(rvkEditable());
    window->grRead->setCurrentIndex(model->index(0, columnOf("D_SUM_VAL")));
    EXPECT_EQ(window->lbHint->text(), QStringLiteral("Deebetsumma kandevaluutas."));
    EXPECT_EQ(window->lbNimi->text(), QStringLiteral("Tasakaalustamiseks Alt + b"));

    // the account's list answers with the bank account: a cash account's row
    // takes no cash-flow class
    finders::InstallChooser(1, [](finders::TChooserCall &) { return QStringLiteral("1010"); });
    altO("KONTO_NR");
    EXPECT_EQ(TdmKanne::TrimmedText(window->Module()->quKandeRead.FieldByName(QStringLiteral("KONTO_NR"))),
        QStringLiteral("1010"));
    EXPECT_EQ(window->lbNimi->text(), QStringLiteral("Pank"));
    EXPECT_FALSE(rvkEditable());

    // a sub-account needs the account first
    window->NewRow();
    script().clearShown();
    altO("ALLKONTO_NR");
    EXPECT_EQ(script().texts(), QStringList { QString::fromUtf8("Määra konto!") });
    EXPECT_FALSE(rvkEditable());
}

} // namespace

namespace
{

TEST_F(EntryWindow, ExportOffersTheRowsAndTheHeadsDocumentFields)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    testsupport::TxtExportRecorder exporter;
    ASSERT_TRUE(window->PrepareExport(exporter));
    EXPECT_EQ(exporter.titles, (QStringList { "Read", "Päis" }));
    ASSERT_EQ(exporter.dataSets.size(), 2);
    EXPECT_EQ(exporter.dataSets[1], &window->Module()->quKandeHead);
    QStringList fields;
    for (const QString &column : exporter.columnTitles)
        fields << column.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(fields,
        (QStringList { "KANDE_NR", "KANDE_KUUP", "DOK_KUUP", "MAKSE_KUUP", "DOK_TYYP", "DOK_NR",
            "DOK_TEG_NIMI", "DOK_TEG_NR", "PART_NIMI", "KANDE_SELGITUS", "VAL_KOOD" }));
}

TEST(EntryWindowDocumentNames, TheFileReplacesTheBuiltInNames)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doktype.txt"));
    EXPECT_EQ(TfmKanne::DokTegNimed(path),
        (QStringList {
            "Arve", "Arve-kviitung", "Arve-saateleht", "Kviitung-arve", "Saateleht", "Sularahaarve" }))
        << "no file: the built-in names";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Tšekk\n\n  Akt \r\nKviitung\n");
    file.close();
    EXPECT_EQ(TfmKanne::DokTegNimed(path), (QStringList { "Akt", "Kviitung", "Tšekk" }));
}

} // namespace

namespace
{

// The "TS" button is there only with the information links, and stands out
// for an entry the information program holds items of.
TEST_F(EntryWindow, TheInformationLinkButtonFollowsTheLinksAndTheEntrysItems)
{
    ASSERT_NO_FATAL_FAILURE(openNew());
    EXPECT_FALSE(window->btTS->isVisibleTo(window));

    TMDIBaasEnvironment &env = MDIBaasEnvironment();
    const TMDIBaasEnvironment saved = env;
    QStringList asked;
    env.TsLinksEnabled = [] { return true; };
    env.TsFindLink = [&](const QString &kind, const QString &keys, bool, int &item, int &forum) {
        asked << kind + QLatin1Char(' ') + keys;
        item = 7;
        forum = 1;
        return true;
    };
    delete window.data();
    openNew();
    EXPECT_TRUE(window->btTS->isVisibleTo(window));
    EXPECT_EQ(window->btTS->toolTip(), QStringLiteral("Teabesüsteemi link"));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.last().startsWith(QStringLiteral("KANNE "))) << asked.last().toStdString();
    EXPECT_TRUE(asked.last().contains(QStringLiteral("KANDE_NR="))) << asked.last().toStdString();
    EXPECT_TRUE(window->btTS->font().bold());
    env = saved;
}

} // namespace
