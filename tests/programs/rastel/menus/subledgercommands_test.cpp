// The subledger commands of the main window as a user runs them: the menu
// item, its filter answered, the window in the area with its rows and no
// error box.

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/reportfilters/filters.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/debtsreport.h"
#include "common/subledger/recpay.h"
#include "common/subledger/recpaydata.h"
#include "common/subledger/subledger.h"
#include "common/subledger/subledgerdata.h"
#include "common/subledger/subrefs.h"
#include "common/subledger/subrefsdata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/rastel/mainwin/fmain.h"
#include "tests/programs/rastel/menus/mainwindowsuite.h"

#include "tests/support/installation/installation.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

using companytest::Installation;

namespace
{

// A window as shown, and as small as it can be made, fits a 1366x768 screen.
::testing::AssertionResult FitsTheScreen(const QWidget *w)
{
    // A window in the MDI area sits in a subwindow whose borders take up room too, so the parent
    // is measured where there is one. A widget without a parent is measured by itself.
    const QWidget *frame = w->parentWidget() ? w->parentWidget() : w;
    // The size as shown can fit while the layout's minimum does not, so both are tested. A width
    // of 1366 passes and 1367 fails.
    for (const QSize size : { frame->size(), w->minimumSizeHint() })
        if (size.width() > 1366 || size.height() > 768)
            return ::testing::AssertionFailure()
                << w->metaObject()->className() << " " << size.width() << "x" << size.height();
    return ::testing::AssertionSuccess();
}

// Company SL. Supplier Tarnija OÜ (sub-account 9 of the payables account
// 2110) sent invoices A-1 (120.00, reference 1234561, 30.00 of it paid),
// A-2 (40.00) and A-3 (25.50) in March 2024; each is a balanced purchase
// entry against the expense account 4000. Customer Ostja AS (sub-account 7
// of 1210) owes 200.00 for M-1.
class SubledgerCommands : public MainWindowSuite
{
protected:
    static void SetUpTestSuite()
    {
        inst = new Installation;
        QStringList seed {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KT_KOOD, ARVE_K) "
            "VALUES ('1210', 'Ostjad', 2, 'AKT', 3)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KT_KOOD, ARVE_K) "
            "VALUES ('2110', 'Hankijad', 3, 'PAS', 3)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4000', 'Kulud', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Tulud', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Pank', 0)",
            "INSERT INTO PARTNER (PART_ID, NIMI, OMVORM) VALUES (50, 'Tarnija', 'OÜ')",
            "INSERT INTO PARTNER (PART_ID, NIMI, OMVORM) VALUES (40, 'Ostja', 'AS')",
            "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (50, 3, 9)",
            "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (40, 2, 7)",
            "INSERT INTO ALLKONTOD VALUES ('2110', 9, 'Tarnija OÜ')",
            "INSERT INTO ALLKONTOD VALUES ('1210', 7, 'Ostja AS')",
            "INSERT INTO ARVE (ARVE_ID, NIMI, OSTU_VIIDE) VALUES (201, 'A-1', '1234561')",
            "INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (202, 'A-2')",
            "INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (203, 'A-3')",
            "INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (301, 'M-1')",
        };
        // One side of a booking. A 0 in sub or arve is turned into the word NULL when the SQL is
        // built, so 0 cannot be used as a real sub-account or invoice id here.
        struct Line {
            const char *account;
            int sub; // 0: none
            int arve; // 0: none
            double debit, credit;
        };
        // The debits and credits of the two lines have to agree. Entry 2 pays 30 of A-1: it names
        // the same invoice id 201 on the debit side, which leaves 90 of the 120 open.
        const struct {
            int head;
            const char *doc, *booked, *due;
            Line lines[2];
        } entries[] = {
            { 1, "A-1", "2024-03-01", "2024-03-21",
                { { "4000", 0, 0, 120, 0 }, { "2110", 9, 201, 0, 120 } } },
            { 2, "MK-1", "2024-03-10", "2024-03-10", { { "2110", 9, 201, 30, 0 }, { "1000", 0, 0, 0, 30 } } },
            { 3, "A-2", "2024-03-05", "2024-03-25", { { "4000", 0, 0, 40, 0 }, { "2110", 9, 202, 0, 40 } } },
            { 4, "A-3", "2024-03-15", "2024-04-14",
                { { "4000", 0, 0, 25.5, 0 }, { "2110", 9, 203, 0, 25.5 } } },
            { 5, "M-1", "2024-02-01", "2024-02-29",
                { { "1210", 7, 301, 200, 0 }, { "3000", 0, 0, 0, 200 } } },
        };
        // The row number runs on across the entries, because REA_ID must differ between them.
        // Entry 1 gets rows 1 and 2, entry 3 gets rows 5 and 6, and the five entries make ten
        // rows.
        int rowId = 0;
        for (const auto &e : entries) {
            // The head's number fills both HEAD_ID and KANDE_NR, since arg replaces each
            // occurrence of %1. The next call then fills %2 with the booking date and %3 with the
            // document number.
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_KUUP, "
                                   "DOK_TEG_NR, KANDE_SELGITUS, DOK_TYYP, VAL_KOOD) "
                                   "VALUES (%1, %1, 0, '%2', '%2', '%3', 'Arve %3', 'ARVE', 'EUR')")
                        .arg(e.head)
                        .arg(QLatin1String(e.booked), QLatin1String(e.doc));
            for (const Line &l : e.lines) {
                // Each arg call takes the lowest marker still left, so the calls must keep the
                // order of the numbers. %6 and %7 appear twice because in EUR the amount and the
                // currency amount are equal. %8 is the booking date and %9 the due date, and %10
                // is read as a two-digit marker, not as %1 followed by a zero.
                seed << QStringLiteral(
                    "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, VAL_KOOD, "
                    "D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, DOK_KUUP, RES_KUUP, KANDE_NR, "
                    "REA_SELGITUS) VALUES (%1, %2, '%3', %4, %5, 'EUR', %6, %7, %6, %7, 0, '%8', '%8', '%9', "
                    "%2, 'Arve %10')")
                            .arg(++rowId)
                            .arg(e.head)
                            .arg(QLatin1String(l.account))
                            .arg(l.sub ? QString::number(l.sub) : QStringLiteral("NULL"))
                            .arg(l.arve ? QString::number(l.arve) : QStringLiteral("NULL"))
                            .arg(l.debit)
                            .arg(l.credit)
                            .arg(QLatin1String(e.booked), QLatin1String(e.due), QLatin1String(e.doc));
            }
        }
        // The rows go in together with the new company, after the loop has completed the list.
        // Chart 'EE' is set in the same call.
        inst->addCompany(
            QStringLiteral("SL"), QStringLiteral("sl.fdb"), seed, QStringLiteral("KPLAAN_ID = 'EE'"));
    }
    static void TearDownTestSuite()
    {
        delete inst;
        inst = nullptr;
    }
    void SetUp() override
    {
        openMainWindow(*inst, [](TfmEelistused &p) {
            p.cbOstureskontra->setChecked(false);
            p.cbMyygireskontra->setChecked(false);
            p.cbReskontra->setChecked(false);
        });
    }

    // The texts a grid shows in one column, every row the view can reach.
    static QStringList column(QTableView *grid, const QString &title)
    {
        QAbstractItemModel *model = grid->model();
        // The model loads its rows in portions, and rowCount tells only of those loaded so far.
        // Without this loop a long list would be compared by its first portion.
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
        int at = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == title) at = c;
        QStringList out;
        // An unknown title gives an empty list, so a renamed column shows up as a failed
        // comparison and not as a read at column -1.
        if (at < 0) return out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, at).data().toString().trimmed();
        return out;
    }

    // The debts report's dialog: at 31.03.2024, grouped by sub-account,
    // references apart.
    static ui::ScriptedUiService::DialogScript debtsDialog()
    {
        // The script captures nothing, so it can be returned and run later without depending on
        // anything from this function.
        return [](QDialog &dialog) {
            auto &d = dynamic_cast<TfmDebKredVolgAruPar &>(dialog);
            EXPECT_TRUE(FitsTheScreen(&d));
            d.ed_P_KUUP_LOPP->setText(QStringLiteral("31.03.2024"));
            // Index 1 is the grouping by sub-account, which is why the cases expect one group row
            // for each partner.
            TfmDebKredVolgAruPar::SetGroupIndex(d.rgrGrupeeri, 1);
            d.cbSEO_ARVE_ID->setChecked(true);
            d.edMurdePaevad->clear();
            d.btOk->click();
        };
    }

    static Installation *inst;
};

Installation *SubledgerCommands::inst = nullptr;

} // namespace

// The debts reports of both sides open from the menu on the company the
// program has open, with no box, and show the open items.
TEST_F(SubledgerCommands, DebtsReportsOpenFromTheMenu)
{
    const struct {
        const char *item;
        const char *caption;
        QStringList documents;
    } cases[] = {
        { "Vladjaettemaksudpartneritele1", "Hankijatele võlad ja ettemaksud", { "A-1", "A-2", "A-3" } },
        { "Klientidevladjaettemaksud1", "Klientide võlad ja ettemaksud", { "M-1" } },
    };
    for (const auto &c : cases) {
        ui::ScriptedScope boxes;
        boxes->answerModal(debtsDialog());
        main->Item(QLatin1String(c.item))->trigger();
        // The box texts are printed on failure, so an SQL error inside the report can be read
        // straight from the test output.
        EXPECT_TRUE(boxes->messages().empty()) << c.item << ": " << qPrintable(boxes->texts().join('\n'));
        auto *report = onlyWindow<TfmDebKredVolgEtteAru>();
        ASSERT_NE(report, nullptr) << c.item;
        EXPECT_EQ(report->windowTitle().trimmed(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(FitsTheScreen(report));
        // Each side of the seed has a single partner, sub-account 9 for the supplier and 7 for the
        // customer, so one group is expected in both rounds.
        EXPECT_EQ(column(report->DBGrid1, QStringLiteral("AllkontoNr")).size(), 1) << c.item;
        // A-1 is still listed because only 30 of its 120 is paid. The payment MK-1 is not a
        // document of its own here, as it is booked against A-1's id.
        EXPECT_EQ(column(report->dgrAruRead, QStringLiteral("DokTegNr")), c.documents) << c.item;
        // The next round looks for its report as the only window in the area, so this one has to
        // go first.
        main->MdiArea->closeAllSubWindows();
    }
}

// The purchase subledger from its menu item, plain and by references: the
// heads, under "Arved eraldi" the references, and every row of the current
// head or reference in the detail grid.
TEST_F(SubledgerCommands, PurchaseSubledgerByReferencesWhenInvoicesApart)
{
    // Both forms of the report run in one case, so the second also shows that nothing of the first
    // is left over in the window or its module.
    for (bool apart : { false, true }) {
        ui::ScriptedScope boxes;
        boxes->answerModal([apart](QDialog &dialog) {
            auto &f = dynamic_cast<TfmOMResFil &>(dialog);
            f.edP_KUUP_ALG->setText(QStringLiteral("01.03.2024"));
            f.ed_P_KUUP_LOPP->setText(QStringLiteral("31.03.2024"));
            f.edP_KONTO_ALG->setText(QStringLiteral("2110"));
            f.cbArvedEraldi->setChecked(apart);
            dialog.accept();
        });
        main->Item(QStringLiteral("Ostureskontro1"))->trigger();
        EXPECT_TRUE(boxes->messages().empty()) << qPrintable(boxes->texts().join('\n'));
        auto *w = onlyWindow<TfmOMReskontra>();
        ASSERT_NE(w, nullptr);
        auto *byRef = qobject_cast<TfmOMResRef *>(w);
        // The window by references is a kind of TfmOMReskontra, so the lookup above finds either
        // form. This cast tells them apart, and it has to succeed exactly when the box was ticked.
        EXPECT_EQ(byRef != nullptr, apart);
        EXPECT_TRUE(FitsTheScreen(w));
        EXPECT_EQ(dynamic_cast<TdmOResRef *>(w->DataModule()) != nullptr, apart);
        // The flag, the module's class and the window's class must agree; a plain window over a
        // module by references would have no grid for the middle level.
        EXPECT_TRUE(w->DataModule()->RefEraldi == apart);
        // The range starts at account 2110, where the seed has a single sub-account, 9. One head
        // row is therefore right in both forms.
        EXPECT_EQ(w->grPais->model()->rowCount(), 1);
        if (apart) {
            // The reference level is a separate base class of the module, reached by a cast across
            // from the module's ordinary type.
            auto *refs = dynamic_cast<subledger::TRefLevel *>(w->DataModule());
            // The column title is taken from the field's DisplayLabel, so a reworded heading does
            // not break the check. The expected values are the ARVE_ID of A-1, A-2 and A-3.
            EXPECT_EQ(
                column(byRef->DBGrid1, refs->quRefRead.FieldByName(QStringLiteral("P_REF_ID"))->DisplayLabel),
                QStringList({ "201", "202", "203" }));
        }
        // Every row the module reads for the current head or reference is
        // in the grid.
        db::Query &rows = w->DataModule()->quAruRead;
        // The query is read to its end first, so that RecordCount covers the full result and can
        // be compared with the grid.
        rows.FetchAll();
        // More than one row is needed to notice a grid that shows just the current one. Invoice
        // 201 has two bookings in March, the 120 and the payment of 30, so this holds for that
        // reference as well.
        EXPECT_GT(rows.RecordCount(), 1);
        EXPECT_EQ(w->grRead->model()->rowCount(), rows.RecordCount());
        main->MdiArea->closeAllSubWindows();
    }
}

// A link that asks for the references apart opens the window by references.
TEST_F(SubledgerCommands, PurchaseSubledgerLinkWithInvoicesApart)
{
    // The launchers must be registered before ExecuteLink is called. They are static, so they are
    // cleared straight after the call, ahead of the checks.
    TfmMain::RegisterReportLaunchers();
    ui::ScriptedScope boxes;
    bool ticked = false;
    boxes->answerModal([&ticked](QDialog &dialog) {
        auto &f = dynamic_cast<TfmOMResFil &>(dialog);
        // The tick is read before the script types anything, so it shows what the link's
        // ARVED_ERALDI=true has set. The script leaves the box alone, and the window by references
        // follows from the link.
        ticked = f.cbArvedEraldi->isChecked();
        f.edP_KUUP_ALG->setText(QStringLiteral("01.03.2024"));
        f.ed_P_KUUP_LOPP->setText(QStringLiteral("31.03.2024"));
        f.edP_KONTO_ALG->setText(QStringLiteral("2110"));
        dialog.accept();
    });
    main->ExecuteLink(QStringLiteral("OSTURESKONTRA"), { QStringLiteral("ARVED_ERALDI=true") });
    TfmMain::ClearLinkLaunchers();
    EXPECT_TRUE(ticked);
    EXPECT_TRUE(boxes->messages().empty()) << qPrintable(boxes->texts().join('\n'));
    // The tick alone proves only that the filter was preset; the window's class shows that the
    // condition was also acted upon.
    EXPECT_NE(onlyWindow<TfmOMResRef>(), nullptr);
}

// "Reskontro" of the reports menu opens on the open company.
TEST_F(SubledgerCommands, ReceivablesAndPayablesReportOpensFromTheMenu)
{
    ui::ScriptedScope boxes;
    boxes->answerModal([](QDialog &dialog) {
        auto &f = dynamic_cast<TfmBaasFil &>(dialog);
        // The period starts in January because the customer's M-1 is booked on 1 February. A start
        // in March would leave that side without a movement of its own.
        f.edP_KUUP_ALG->setText(QStringLiteral("01.01.2024"));
        f.ed_P_KUUP_LOPP->setText(QStringLiteral("31.03.2024"));
        // The range from 1210 to 2110 takes in the receivables and the payables account together.
        f.edP_KONTO_ALG->setText(QStringLiteral("1210"));
        f.edP_KONTO_LOPP->setText(QStringLiteral("2110"));
        dialog.accept();
    });
    main->Item(QStringLiteral("Reskontro1"))->trigger();
    EXPECT_TRUE(boxes->messages().empty()) << qPrintable(boxes->texts().join('\n'));
    auto *w = onlyWindow<TfmReskontra>();
    ASSERT_NE(w, nullptr);
    // At least two heads are expected, the customer's sub-account 7 under 1210 and the supplier's
    // 9 under 2110. The lower bound leaves room for further rows.
    EXPECT_GE(w->grHead->model()->rowCount(), 2);
}
