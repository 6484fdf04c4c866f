// The second-stage act window on a real company database with scripted
// boxes: the row operations and their refusals, the commands over many
// rows, the unit costs and their shelf-life coefficients, "Valmis", the
// cancelling checks, the documents of a row and the controls by the act's
// state and the signed-in user.

#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descprovider.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/stockcount/invaktteine.h"
#include "warehouse/stockcount/invsailivkoef.h"

#include <QAction>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace invaktteinetest
{
namespace
{

// The eight values are pasted in as raw SQL, so NULL and CURRENT_TIMESTAMP can be given as they
// are. They must come in the order of the column list after ART_ID, and exactly eight of them, or
// the insert fails.
QString teRow(int id, int act, const char *article, const char *values)
{
    return QStringLiteral(
        "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
        "LOET_KOGUS, MAARATUD_YHIKU_SOETUS, KOGUS_KINNITATUD, DELETED, PEALEKANDMISE_REA_ID, "
        "MAHAKANDMISE_REA_ID) VALUES (%1, %2, '%3', %4)")
        .arg(id)
        .arg(act)
        .arg(QLatin1String(article), QLatin1String(values));
}

// The state goes into KINNITATUD: 0 is an act still open, 1 a finished one, 2 a cancelled one.
// Every act shares the count date 2026-01-31 and warehouse 1, which the lock date and shelf-life
// tests rely on.
QString teAct(int id, const char *name, int state)
{
    return QStringLiteral("INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, "
                          "INV_TYYP) VALUES (%1, '2026-01-31', 1, '%2', %3, 2)")
        .arg(id)
        .arg(QLatin1String(name))
        .arg(state);
}

// Every act has rows of its own, so that the tests do not see each other's
// work. The columns of a row: book quantity, book cost, counted, assigned
// unit cost, confirmed, removed, write-on row, write-off row.
// Documents 900 (nr 31) and 901 (nr 32) are an act's write-on and
// write-off; row 9003 of 901 is linked from a row that has no write-on.
class InvAktTeine : public companytest::ProgramSuite<InvAktTeine>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP) VALUES (900, 31, 'LADU', 'INVP', 1, 0, '2026-01-31')",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP) VALUES (901, 32, 'LADU', 'INVM', 1, 0, '2026-01-31')",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS) VALUES (9001, 900, "
            "1, "
            "'B5', 4)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS) VALUES (9002, 901, "
            "1, "
            "'B5', 4)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS) VALUES (9003, 901, "
            "2, "
            "'B6', 1)",
        };
        // A single arg fills both places of %1, so the pass with 3 gives article B3 named
        // "Artikkel 3".
        for (int i = 1; i <= 8; ++i)
            seed << QStringLiteral(
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('B%1', 'Artikkel %1', 'tk')")
                        .arg(i);
        // One row for each state a row operation can meet: B1 counted without a cost, B2 not
        // counted, B3 counted as zero, B4 ready to confirm, B5 confirmed with both documents, B6
        // removed, B7 confirmed but without documents.
        seed << teAct(10, "Read", 0) << teRow(1, 10, "B1", "5, 10, 5, NULL, NULL, NULL, NULL, NULL")
             << teRow(2, 10, "B2", "2, 4, NULL, NULL, NULL, NULL, NULL, NULL")
             << teRow(3, 10, "B3", "1, 2, 0, NULL, NULL, NULL, NULL, NULL")
             << teRow(4, 10, "B4", "7, 14, 3, 2, NULL, NULL, NULL, NULL")
             << teRow(5, 10, "B5", "4, 8, 4, 2, CURRENT_TIMESTAMP, NULL, 9001, 9002")
             << teRow(6, 10, "B6", "1, 1, 1, 1, NULL, CURRENT_TIMESTAMP, NULL, NULL")
             << teRow(7, 10, "B7", "2, 2, 2, 1, CURRENT_TIMESTAMP, NULL, NULL, NULL");
        // Two of the four rows can be confirmed: B3, counted as zero, and B4, which has a cost. B1
        // fails for want of a cost and B2 for want of a count.
        seed << teAct(11, "Kinnita", 0) << teRow(11, 11, "B1", "5, 10, 5, NULL, NULL, NULL, NULL, NULL")
             << teRow(12, 11, "B2", "2, 4, NULL, NULL, NULL, NULL, NULL, NULL")
             << teRow(13, 11, "B3", "1, 2, 0, NULL, NULL, NULL, NULL, NULL")
             << teRow(14, 11, "B4", "7, 14, 3, 2, NULL, NULL, NULL, NULL");
        // The book unit cost is book cost over book quantity: 6 / 4 = 1.5 for B1. B2 already has a
        // cost, B3 would divide by zero, and B4 would get 6 / 2 = 3 were it not removed.
        seed << teAct(12, "Hinnad", 0) << teRow(21, 12, "B1", "4, 6, 4, NULL, NULL, NULL, NULL, NULL")
             << teRow(22, 12, "B2", "4, 6, 2, 9, NULL, NULL, NULL, NULL")
             << teRow(23, 12, "B3", "0, 0, 1, NULL, NULL, NULL, NULL, NULL")
             << teRow(24, 12, "B4", "2, 6, 1, NULL, NULL, CURRENT_TIMESTAMP, NULL, NULL");
        // One row counted but unconfirmed and one confirmed without documents, so that finishing
        // this act raises both of its warnings at once.
        seed << teAct(13, "Valmis", 0) << teRow(31, 13, "B1", "5, 10, 5, NULL, NULL, NULL, NULL, NULL")
             << teRow(32, 13, "B2", "2, 2, 2, 1, CURRENT_TIMESTAMP, NULL, NULL, NULL");
        // B5 is linked to both documents, B6 only to the write-off. Finding the write-on from B6
        // therefore has to go by way of another row of document 901.
        seed << teAct(14, "Akteeritud", 0)
             << teRow(41, 14, "B5", "4, 8, 4, 2, CURRENT_TIMESTAMP, NULL, 9001, 9002")
             << teRow(42, 14, "B6", "1, 1, 1, 1, CURRENT_TIMESTAMP, NULL, NULL, 9003");
        seed << teAct(15, "Loetud", 0) << teRow(51, 15, "B1", "5, 10, 4, NULL, NULL, NULL, NULL, NULL");
        seed << teAct(16, "Lõpetatud", 1)
             << teRow(61, 16, "B1", "5, 10, 5, 2, CURRENT_TIMESTAMP, NULL, NULL, NULL");
        // Act 17 has no rows at all, so its window has no current row to offer documents for. The
        // rows of act 18 differ in book quantity: zero, NULL, 3, and zero on a removed row.
        seed << teAct(17, "Tühistatud", 2) << teAct(18, "Nullid", 0)
             << teRow(81, 18, "B1", "0, 0, NULL, NULL, NULL, NULL, NULL, NULL")
             << teRow(82, 18, "B2", "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL")
             << teRow(83, 18, "B3", "3, 6, NULL, NULL, NULL, NULL, NULL, NULL")
             << teRow(84, 18, "B4", "0, 0, NULL, NULL, NULL, CURRENT_TIMESTAMP, NULL, NULL");
        // Last purchases of C1..C4 at 2.00 (C4 at 0) into warehouse 1; C1's
        // batch is half through its life at the count date, C2's at 0.3,
        // C3 has no batch dates.
        for (int i = 1; i <= 4; ++i)
            seed << QStringLiteral(
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('C%1', 'Partii %1', 'tk')")
                        .arg(i)
                 << QStringLiteral(
                        "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, "
                        "SIHT_LADU, DOK_KUUP, MUUDAB_LADU, STATE, SOETUS_SISSE) VALUES (%1, 902, %2, "
                        "'C%2', 10, 1, '2026-01-10', 1, 0, %3)")
                        .arg(9010 + i)
                        .arg(i)
                        .arg(i == 4 ? 0 : 2);
        seed << "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
                "STATE, "
                "DOK_KUUP) VALUES (902, 33, 'LADU', 'OST', 1, 0, '2026-01-10')";
        // The share is the life still left at the count date, 2026-01-31. C1 lives 60 days and has
        // 30 left, 0.5; C2 lives 10 days and has 3 left, 0.3. Only C2 tells what is left from what
        // is used, since C1 gives 0.5 either way.
        seed << teAct(19, "Säilivus", 0) << teRow(91, 19, "C1", "10, 20, 10, NULL, NULL, NULL, NULL, NULL")
             << teRow(92, 19, "C2", "10, 20, 10, NULL, NULL, NULL, NULL, NULL")
             << teRow(93, 19, "C3", "10, 20, 10, NULL, NULL, NULL, NULL, NULL")
             << teRow(94, 19, "C4", "10, 20, 10, NULL, NULL, NULL, NULL, NULL")
             << "UPDATE INV_READ SET PARTII_TOOTM_AEG = '2026-01-01', KOLBLIK_KUNI = '2026-03-02', SN_NUM = "
                "'P1' "
                "WHERE INV_REA_ID = 91"
             << "UPDATE INV_READ SET PARTII_TOOTM_AEG = '2026-01-24', KOLBLIK_KUNI = '2026-02-03', SN_NUM = "
                "'P2' "
                "WHERE INV_REA_ID = 92";
        seed << teAct(20, "Dokumendid", 0)
             << teRow(101, 20, "B1", "5, 10, 5, 2, CURRENT_TIMESTAMP, NULL, NULL, NULL")
             << teRow(102, 20, "B2", "2, 4, 2, NULL, NULL, NULL, NULL, NULL");
        // Row ids the program draws from the sequence start at 1000, clear of the ids seeded by
        // hand, which end at 102.
        seed << QStringLiteral("ALTER SEQUENCE GEN_INV_READ_ID RESTART WITH 1000");
        addCompany({ .code = QStringLiteral("INVT"),
            .file = QStringLiteral("invteine.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    // Opens the act without an MDI area and hands ownership to the test. The stored state of the
    // act decides what the window allows, so a test picks its case by the act id.
    std::unique_ptr<TfmInvAktMDITeine> window(int actId)
    {
        auto w = std::make_unique<TfmInvAktMDITeine>(nullptr, nullptr, nullptr, false, actId);
        // The unique_ptr owns the window. Were Qt to delete it on close as well, it would be
        // destroyed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    // This is the window's own dataset, not a copy: moving its cursor changes the row that the
    // window's commands act on. The reference is valid only as long as the window lives.
    static db::DataSet &rows(TfmInvAktMDITeine &w) { return w.InvAktData->quInvRead; }

    // An ASSERT leaves only the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE. Without that a test would go on with whatever row happened to be
    // current.
    static void at(TfmInvAktMDITeine &w, const char *article)
    {
        ASSERT_TRUE(rows(w).Locate(QStringLiteral("ART_ID"), QLatin1String(article))) << article;
    }

    // Gives the rows under the filter now in force, in the order shown. The walk leaves the cursor
    // at the end, so a test that needs a certain row afterwards has to call at() again.
    static QStringList articles(TfmInvAktMDITeine &w)
    {
        QStringList found;
        db::DataSet &r = rows(w);
        for (r.First(); !r.Eof(); r.Next())
            found << r.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed();
        return found;
    }

    // Reads the table with a query of its own instead of the window's dataset, so it shows what
    // was really stored. The column name is pasted into the SQL as it is.
    QVariant column(int rowId, const char *name) const
    {
        return value(QStringLiteral("select %1 from INV_READ where INV_REA_ID = %2")
                         .arg(QLatin1String(name))
                         .arg(rowId));
    }
};

// The cases run on one window and build on each other. B4 is refused a recalculation only because
// an earlier case confirmed it, so reordering the table changes the expected results.
TEST_F(InvAktTeine, RowOperationsChangeOnlyRowsInTheRightState)
{
    auto w = window(10);
    struct Case {
        const char *article;
        // The operations share one signature, which lets the table hold them as member pointers.
        // The loop passes true, so a refusal that has a message shows it.
        bool (TfmInvAktMDITeine::*operation)(bool);
        bool changed;
        const char *message; // empty: nothing shown
    };
    // A refusal may be silent: confirming the confirmed B7, or any operation on the removed B6,
    // returns false with no box. An empty message in the table checks for exactly that.
    const Case cases[] = {
        { "B1", &TfmInvAktMDITeine::ConfirmRow, false, "Loetud koguse ühikusoetus väärtustamata!" },
        { "B2", &TfmInvAktMDITeine::ConfirmRow, false, "Loetud kogus väärtustamata!" },
        // Counted as nothing: no cost is needed.
        { "B3", &TfmInvAktMDITeine::ConfirmRow, true, "" },
        { "B4", &TfmInvAktMDITeine::ConfirmRow, true, "" },
        { "B7", &TfmInvAktMDITeine::ConfirmRow, false, "" },
        { "B6", &TfmInvAktMDITeine::ConfirmRow, false, "" },
        { "B5", &TfmInvAktMDITeine::UnconfirmRow, false, "Rida on juba akteeritud!" },
        { "B1", &TfmInvAktMDITeine::UnconfirmRow, false, "" },
        { "B6", &TfmInvAktMDITeine::UnconfirmRow, false, "" },
        { "B7", &TfmInvAktMDITeine::UnconfirmRow, true, "" },
        { "B4", &TfmInvAktMDITeine::RecalculateRow, false, "Rida on juba kinnitatud!" },
        { "B6", &TfmInvAktMDITeine::RecalculateRow, false, "" },
        { "B2", &TfmInvAktMDITeine::RecalculateRow, true, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.article);
        // Shown boxes pile up in the script, so they are cleared to leave only those of the
        // current case.
        script().clearShown();
        ASSERT_NO_FATAL_FAILURE(at(*w, c.article));
        EXPECT_EQ(((*w).*c.operation)(true), c.changed);
        EXPECT_EQ(
            script().texts(), *c.message ? QStringList { QString::fromUtf8(c.message) } : QStringList());
    }
    EXPECT_FALSE(column(3, "KOGUS_KINNITATUD").isNull());
    EXPECT_FALSE(column(4, "KOGUS_KINNITATUD").isNull());
    // A confirmation taken back keeps the time it was made.
    EXPECT_FALSE(column(7, "KOGUS_TYHISTATUD").isNull());
    EXPECT_FALSE(column(7, "KOGUS_KINNITATUD").isNull());
    // The database worked the book quantity out again: nothing in stock.
    EXPECT_EQ(column(2, "ARV_KOGUS").toDouble(), 0.0);
    // The row shows what was stored.
    ASSERT_NO_FATAL_FAILURE(at(*w, "B2"));
    EXPECT_EQ(rows(*w).FieldByName(QStringLiteral("ARV_KOGUS"))->AsFloat(), 0.0);

    // The confirmed row 4 is now acted upon by the buttons as confirmed.
    ASSERT_NO_FATAL_FAILURE(at(*w, "B4"));
    // The cursor was moved by the test, so the buttons are worked out again for B4 before they are
    // looked at.
    w->UpdateRowControls();
    EXPECT_FALSE(w->btKinnitaRida->isEnabled());
    EXPECT_FALSE(w->btArvutaRidaYle->isEnabled());
    EXPECT_TRUE(w->btTyhistaRida->isEnabled());
    EXPECT_FALSE(w->btKustutaArtikkel->isEnabled());
    script().clearShown();
    EXPECT_FALSE(w->CanRemoveRow(true));
    EXPECT_EQ(script().texts(), QStringList { "Kinntatud ridu ei saa kustutada!" });
}

TEST_F(InvAktTeine, ConfirmingAllConfirmsTheValidRowsAndLeavesTheFailedOneInView)
{
    auto w = window(11);
    // Answers are queued before the command runs, because the box is answered from the queue while
    // the click handler is still inside it.
    script().answer(ui::mrOk);
    w->btKinnitaKoikReadClick();
    // Guards the indexing below: the question and the closing message must both have been shown.
    ASSERT_GE(script().messages().size(), 2u);
    EXPECT_EQ(script().messages()[0].text, QStringLiteral("Kinnitame kõik kinnitamata read?"));
    EXPECT_EQ(script().messages()[0].title, w->Caption());
    EXPECT_EQ(script().texts().last(),
        QStringLiteral("Osasid ridu ei saanud kinnitada: Loetud koguse ühikusoetus väärtustamata!"));
    // Choice 1 brings up the counted rows still to be confirmed. B1 is left; B2, which has no
    // count, is not in this view and is not named in the message either.
    EXPECT_EQ(w->ConfirmationChoice(), 1);
    EXPECT_EQ(articles(*w), QStringList { "B1" });
    // The totals follow the rows in view.
    EXPECT_TRUE(w->lblArvutatudKokku->text().startsWith(QStringLiteral("10")))
        << w->lblArvutatudKokku->text().toStdString();
    // B1 has a book cost of 10 but no assigned unit cost, so there is nothing to total here and
    // the label stays empty instead of showing a zero.
    EXPECT_TRUE(w->lblHinnatudKokku->text().isEmpty());
    // The two are B3 and B4. A row that fails does not undo the confirmations of the others.
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from INV_READ where INV_PAIS_ID = 11 and KOGUS_KINNITATUD is "
                             "not null"))
            .toInt(),
        2);
}

TEST_F(InvAktTeine, UnitCostsFillOnlyRowsWithoutOneFromAPositiveSource)
{
    auto w = window(12);
    // Cancel asks nothing further and changes nothing.
    script().answer(ui::mrCancel);
    w->mnuMaaraRidadeleArvutatudSoetusClick();
    EXPECT_TRUE(column(21, "MAARATUD_YHIKU_SOETUS").isNull());

    script().clearShown();
    script().answer(ui::mrOk);
    w->mnuMaaraRidadeleArvutatudSoetusClick();
    EXPECT_EQ(script().texts(),
        QStringList { "Paneme ilma määratud ühikuhinnata ridadele ühikuhinnaks arvutusliku soetushinna?" });
    // 6 / 4 = 1.5, the book cost over the book quantity and not over the counted one; both happen
    // to be 4 in this row.
    EXPECT_EQ(column(21, "MAARATUD_YHIKU_SOETUS").toDouble(), 1.5);
    // The book values would give 6 / 4 = 1.5 here too; the 9 entered earlier is kept.
    EXPECT_EQ(column(22, "MAARATUD_YHIKU_SOETUS").toDouble(), 9.0);
    // No book quantity, no book unit cost; a removed row is left alone.
    EXPECT_TRUE(column(23, "MAARATUD_YHIKU_SOETUS").isNull());
    EXPECT_TRUE(column(24, "MAARATUD_YHIKU_SOETUS").isNull());
    // The command itself ticks the filter for rows without a cost, so the user is left with what
    // it could not fill. The removed B4 is among them.
    EXPECT_TRUE(w->cbHindPuudub->isChecked());
    EXPECT_EQ(articles(*w), (QStringList { "B3", "B4" }));

    // Nothing of the last purchase is known: nothing changes.
    script().clearShown();
    script().answer(ui::mrOk);
    w->mnuMaaraRidadeleViimaneOstuSoetusClick();
    EXPECT_EQ(script().texts(),
        QStringList { "Paneme ilma määratud ühikuhinnata ridadele ühikuhinnaks viimase ostuhinna?" });
    EXPECT_TRUE(column(23, "MAARATUD_YHIKU_SOETUS").isNull());
}

TEST_F(InvAktTeine, ShelfLifeRangesWithAGapAreRefusedAndTheDialogShownAgain)
{
    auto w = window(12);
    // Replaces the whole content of the table: deletes from the top until it is empty, then
    // appends the given ranges as lower end, upper end and coefficient. Each row is posted, so
    // none is left half edited when OK is pressed.
    const auto setRanges = [](db::DataSet &t, std::initializer_list<std::array<double, 3>> ranges) {
        while (!t.IsEmpty()) {
            t.First();
            t.Delete();
        }
        for (const auto &r : ranges) {
            t.Append();
            t.FieldByName(QStringLiteral("SuhtSailivusAlates"))->setAsFloat(r[0]);
            t.FieldByName(QStringLiteral("SuhtSailivusKuni"))->setAsFloat(r[1]);
            t.FieldByName(QStringLiteral("Koef"))->setAsFloat(r[2]);
            t.Post();
        }
    };
    constexpr double lo = TdmInvAktData::ShelfLifeMin, hi = TdmInvAktData::ShelfLifeMax;
    int shown = 0;
    // The script is used up in this order: the dialog with the bad ranges, the error box, then the
    // dialog once more. Leaving out the middle answer would put the second handler out of step.
    script()
        .answerModal([&](QDialog &d) {
            ++shown;
            // A cast to a reference throws if some other dialog was opened, so the wrong window
            // cannot pass unnoticed.
            auto &dialog = dynamic_cast<TfmInvSuhtSailivKoef &>(d);
            // Opened once with the whole scale at 1.
            db::DataSet &t = *dialog.Model->dataSet();
            EXPECT_EQ(t.RecordCount(), 1);
            EXPECT_EQ(t.FieldByName(QStringLiteral("SuhtSailivusAlates"))->Text(true), QStringLiteral("min"));
            // Shares from 0.4 up to 0.5 belong to no range. The second attempt ends the first
            // range at 0.5, where the next one begins, and is accepted.
            setRanges(t, { { lo, 0.4, 0.8 }, { 0.5, hi, 1.0 } });
            dialog.btOKClick();
        })
        .answer(ui::mrOk)
        .answerModal([&](QDialog &d) {
            ++shown;
            auto &dialog = dynamic_cast<TfmInvSuhtSailivKoef &>(d);
            setRanges(*dialog.Model->dataSet(), { { lo, 0.5, 0.8 }, { 0.5, hi, 1.0 } });
            dialog.btOKClick();
        });
    EXPECT_TRUE(w->EditShelfLifeCoefficients());
    // Two showings within a single call: the refusal leads back to the dialog and does not end the
    // edit.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(script().texts(), QStringList { "Suhtelise säilivusaja vahemikud on valesti kirjeldatud!" });

    // The ranges stay for the window's life; Cancel gives false.
    script().answerModal([&](QDialog &d) {
        // The two ranges accepted above are still there, not the single row the dialog first
        // opened with.
        EXPECT_EQ(dynamic_cast<TfmInvSuhtSailivKoef &>(d).Model->dataSet()->RecordCount(), 2);
        d.reject();
    });
    EXPECT_FALSE(w->EditShelfLifeCoefficients());
}

// With ranges from min to 0.5 at 0.8 and from 0.5 to max at 1.0, C2's share of 0.3 takes 0.8 and
// C1's 0.5 takes 1.0. A share on the border thus belongs to the range that starts there.
TEST_F(InvAktTeine, TheLastPurchaseCostTakesTheCoefficientOfTheBatchsShelfLife)
{
    auto w = window(19);
    script().answerModal([](QDialog &d) {
        auto &dialog = dynamic_cast<TfmInvSuhtSailivKoef &>(d);
        db::DataSet &t = *dialog.Model->dataSet();
        t.First();
        t.Edit();
        t.FieldByName(QStringLiteral("SuhtSailivusKuni"))->setAsFloat(0.5);
        t.FieldByName(QStringLiteral("Koef"))->setAsFloat(0.8);
        t.Post();
        // Only the lower end and the coefficient are set, as the upper end of a new row is already
        // the top of the scale. The row is deliberately not posted: OK has to take it in as well.
        t.Append();
        t.FieldByName(QStringLiteral("SuhtSailivusAlates"))->setAsFloat(0.5);
        t.FieldByName(QStringLiteral("Koef"))->setAsFloat(1.0);
        dialog.btOKClick();
    });
    w->mnuRidadeleViimaneSoetusSuhtSailivusKoefClick();
    EXPECT_TRUE(script().texts().isEmpty());
    // 2.00 times 1.0. Had the border belonged to the lower range, this would be 1.6.
    EXPECT_EQ(column(91, "MAARATUD_YHIKU_SOETUS").toDouble(), 2.0);
    // 2.00 times 0.8. By the used share, 0.7, it would have been 2.0.
    EXPECT_EQ(column(92, "MAARATUD_YHIKU_SOETUS").toDouble(), 1.6);
    // No shelf life, no coefficient; a last purchase at 0 is no cost.
    EXPECT_TRUE(column(93, "MAARATUD_YHIKU_SOETUS").isNull());
    EXPECT_TRUE(column(94, "MAARATUD_YHIKU_SOETUS").isNull());
    // As with the book costs, the view ends on the rows that still have no cost.
    EXPECT_EQ(articles(*w), (QStringList { "C3", "C4" }));
}

TEST_F(InvAktTeine, TheCoefficientDialogKeepsPostedRowsAndDropsTheOneBeingEdited)
{
    auto w = window(12);
    // The dialog edits this table of the window directly, so what is posted in it outlives the
    // dialog.
    db::DataSet &t = w->InvAktData->tamSuhtSailivusKoef;
    t.Open();
    {
        // The window is the dialog's parent, so the dialog has to go first; the block ends its
        // life and lets the test look at the table afterwards.
        TfmInvSuhtSailivKoef dialog(w.get(), &t);
        t.First();
        t.Edit();
        t.FieldByName(QStringLiteral("SuhtSailivusKuni"))->setAsFloat(0.5);
        t.Post();
        // A new row without bounds would cover the whole scale; dropped
        // by "Kustuta" while it is being inserted.
        dialog.btLisaClick();
        // The row must still be unposted here, or the deletion below would test the removal of a
        // stored row instead.
        ASSERT_EQ(t.State(), db::DataSetState::Insert);
        script().answer(ui::mrYes);
        dialog.btKustutaClick();
        EXPECT_EQ(script().last().text, QStringLiteral("Kustutame rea?"));
        EXPECT_EQ(script().last().title, QStringLiteral("Kinnita"));
        // Only the row being inserted is gone; the one posted before it remains.
        EXPECT_EQ(t.RecordCount(), 1);
        dialog.btLisaClick();
        t.FieldByName(QStringLiteral("SuhtSailivusAlates"))->setAsFloat(0.5);
        // Cancel drops the row still being inserted but takes back nothing already posted, so the
        // upper end of 0.5 set earlier is kept.
        dialog.btCancelClick();
    }
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(t.FieldByName(QStringLiteral("SuhtSailivusKuni"))->AsFloat(), 0.5);

    // A range that ends before it starts is refused and the dialog stays.
    TfmInvSuhtSailivKoef dialog(w.get(), &t);
    dialog.btLisaClick();
    t.FieldByName(QStringLiteral("SuhtSailivusAlates"))->setAsFloat(2);
    t.FieldByName(QStringLiteral("SuhtSailivusKuni"))->setAsFloat(1);
    EXPECT_ANY_THROW(dialog.btOKClick());
    // 0 is the value before any accept, so the dialog has not been closed with OK. The refused row
    // is still being inserted, and the lines below correct that same row.
    EXPECT_EQ(dialog.result(), 0);
    // The ends are typed as the grid shows them; a decimal comma is a number.
    t.FieldByName(QStringLiteral("SuhtSailivusAlates"))->setText(QStringLiteral("0,5"));
    t.FieldByName(QStringLiteral("SuhtSailivusKuni"))->setText(QStringLiteral("MAX"));
    dialog.btOKClick();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    ASSERT_TRUE(t.Locate(QStringLiteral("SuhtSailivusAlates"), 0.5));
    EXPECT_EQ(t.FieldByName(QStringLiteral("SuhtSailivusKuni"))->AsFloat(), TdmInvAktData::ShelfLifeMax);
}

// The act is taken through its whole cycle on one window: refused by the user, finished, then
// opened again. Each part needs the state left by the one before.
TEST_F(InvAktTeine, FinishingWarnsOfUnactedAndUnconfirmedRowsAndOnlyEahkvtReopens)
{
    auto w = window(13);
    // Answering No must leave the act open, yet the view still moves to the rows that caused the
    // warning.
    script().answer(ui::mrNo);
    w->btAktValmisClick();
    // Kept as a copy, since the next box would change what last() gives.
    const auto shown = script().last();
    EXPECT_EQ(shown.kind, ui::mtWarning);
    EXPECT_EQ(shown.defaultButton, ui::mbNo);
    EXPECT_EQ(shown.text,
        QStringLiteral("HOIATUS:\r\n* Osad kinnitatud read on akteerimata!\r\n* Osad loetud read on "
                       "kinnitamata!\r\n\r\nKas ikka soovite inventuuri lõpetada?"));
    // Both warnings apply, but the view goes to the confirmed row without documents, B2, and not
    // to the unconfirmed B1.
    EXPECT_EQ(w->ConfirmationChoice(), 2);
    EXPECT_EQ(articles(*w), QStringList { "B2" });
    EXPECT_EQ(w->ActState(), 0);

    script().answer(ui::mrYes);
    w->btAktValmisClick();
    EXPECT_EQ(value(QStringLiteral("select KINNITATUD from INV_PAIS where INV_PAIS_ID = 13")).toInt(), 1);
    EXPECT_FALSE(w->btAktValmis->isEnabled());
    EXPECT_FALSE(w->btKinnitaKoikRead->isEnabled());
    EXPECT_FALSE(w->mnuAktKinnitatusMaha->isEnabled());

    // Small letters and a trailing blank still count as this user, so the name is compared without
    // regard to either.
    w->SignedInUser = [] { return QStringLiteral("eahkvt "); };
    w->UpdateActControls();
    ASSERT_TRUE(w->mnuAktKinnitatusMaha->isEnabled());
    w->mnuAktKinnitatusMahaClick();
    EXPECT_EQ(value(QStringLiteral("select KINNITATUD from INV_PAIS where INV_PAIS_ID = 13")).toInt(), 0);
    EXPECT_TRUE(w->btAktValmis->isEnabled());
    EXPECT_FALSE(w->mnuAktKinnitatusMaha->isEnabled());
}

// Each act is opened afresh under its user. An open act allows the work but not reopening, a
// finished one reopening for EAHKVT alone, and a cancelled one neither, whoever is signed in.
TEST_F(InvAktTeine, ControlsFollowTheActStateAndTheSignedInUser)
{
    struct Case {
        int act;
        const char *user;
        bool open, reopen, showDocs;
    };
    const Case cases[] = {
        { 10, "ADMIN", true, false, true },
        { 16, "ADMIN", false, false, true },
        { 16, "EAHKVT", false, true, true },
        { 17, "EAHKVT", false, false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.act);
        // Set before the window is made, so that it opens with this user. The data module is
        // shared by the tests, hence the return to ADMIN after the loop.
        dm->UserName = QLatin1String(c.user);
        auto w = window(c.act);
        // The document buttons depend on the current row as well as on the act, so the open act is
        // put on B5, a row that has documents.
        if (c.act == 10) {
            ASSERT_NO_FATAL_FAILURE(at(*w, "B5"));
        }
        w->UpdateRowControls();
        EXPECT_EQ(w->btKinnitaTeeLaoDok->isEnabled(), c.open);
        EXPECT_EQ(w->btAktValmis->isEnabled(), c.open);
        EXPECT_EQ(w->btKinnitaKoikRead->isEnabled(), c.open);
        EXPECT_EQ(w->mnuMaaraRidadeleSoetus->menuAction()->isEnabled(), c.open);
        EXPECT_EQ(w->mnuKinnitusMahaKoikRead->isEnabled(), c.open);
        EXPECT_EQ(w->mnuAktKinnitatusMaha->isEnabled(), c.reopen);
        EXPECT_EQ(w->btKustutaLaoDok->isEnabled(), c.open);
        // The only row of act 16 is linked to no document, so the button for showing them says
        // nothing about the act's state there.
        if (c.act != 16) {
            EXPECT_EQ(w->btNaitaLaoDok->isEnabled(), c.showDocs);
        }
    }
    dm->UserName = QStringLiteral("ADMIN");
}

TEST_F(InvAktTeine, CancellingIsRefusedWithActedRowsAndAsksWithCountedOnes)
{
    auto acted = window(14);
    // With false the check only gives its answer: no box is shown. The same refusal with true
    // explains itself and moves the view.
    EXPECT_FALSE(acted->CanCancelAct(false));
    EXPECT_TRUE(script().texts().isEmpty());
    EXPECT_FALSE(acted->CanCancelAct(true));
    EXPECT_EQ(script().texts(), QStringList { "Osad read on juba akteeritud, ei saa tühistada!" });
    // Choice 3 brings up the acted rows. One link is enough to count as acted: B6 has only a
    // write-off.
    EXPECT_EQ(acted->ConfirmationChoice(), 3);
    EXPECT_EQ(articles(*acted), (QStringList { "B5", "B6" }));

    auto counted = window(15);
    script().clearShown();
    script().answer(ui::mrNo);
    EXPECT_FALSE(counted->CanCancelAct(true));
    EXPECT_EQ(script().last().text,
        QStringLiteral("Osad read on juba loetud! Kas ikka soovite inventuuri tühistada?"));
    EXPECT_EQ(script().last().defaultButton, ui::mbNo);
    // The view goes to the counted rows even though the answer was No, so the user sees what stood
    // in the way.
    EXPECT_EQ(counted->ConfirmationChoice(), 1);
    script().answer(ui::mrYes);
    EXPECT_TRUE(counted->CanCancelAct(true));
}

TEST_F(InvAktTeine, DeletingDocumentsFindsThePartnerDocumentAndShowsTheRowsAgain)
{
    auto w = window(14);
    QList<int> deleted;
    // Stands in for the real deletion: it notes the document and reports success, so documents 900
    // and 901 stay in the database and the order of the calls can be checked.
    w->DeleteDocument = [&deleted](int headId) {
        deleted << headId;
        return true;
    };
    QList<QPair<int, int>> opened;
    w->OpenDocumentAtRow = [&opened](int headId, int rowId) { opened << qMakePair(headId, rowId); };

    ASSERT_NO_FATAL_FAILURE(at(*w, "B5"));
    w->ShowStockDocuments();
    EXPECT_EQ(opened, (QList<QPair<int, int>> { { 900, 9001 }, { 901, 9002 } }));

    // Linked to the write-off only: the write-on comes through B5.
    ASSERT_NO_FATAL_FAILURE(at(*w, "B6"));
    script().answer(ui::mrCancel);
    w->btKustutaLaoDokClick();
    EXPECT_EQ(script().last().text, QStringLiteral("Kustutame inventuuri laodokumendi(d) nr 31 ja 32?"));
    EXPECT_EQ(script().last().defaultButton, ui::mbCancel);
    EXPECT_TRUE(deleted.isEmpty());

    script().answer(ui::mrOk);
    w->btKustutaLaoDokClick();
    EXPECT_EQ(deleted, (QList<int> { 900, 901 }));
    // The dataset must be open again after the deletion, or the window would be left without rows.
    EXPECT_TRUE(rows(*w).Active());
}

TEST_F(InvAktTeine, MakingDocumentsStopsAtALockedPeriodAndShowsTheActsErrors)
{
    auto w = window(20);
    // The lock runs to 2026-02-28 and the count date, 2026-01-31, lies within it, so both making
    // and deleting documents throw.
    dm->ModuleLockDates[1] = QDate(2026, 2, 28);
    EXPECT_THROW(w->MakeStockDocuments(), EAppError);
    EXPECT_THROW(w->btKustutaLaoDokClick(), EAppError);
    // The lock is checked before anything is asked: the user never agrees to work that is then
    // refused.
    EXPECT_TRUE(script().shown().empty());
    // An empty date lifts the lock. The data module outlives this test, so a date left here would
    // lock the tests that follow.
    dm->ModuleLockDates[1] = QDate();

    // The company has no write-on kind: nothing is made, and the rows shown
    // are the ones that would have been acted.
    script().answer(ui::mrOk);
    w->MakeStockDocuments();
    ASSERT_EQ(script().texts().size(), 2);
    EXPECT_EQ(script().texts()[0], QStringLiteral("Teeme kinnitatud ridade kohta laokanded?"));
    EXPECT_EQ(script().texts()[1], QStringLiteral("VIGA: Pealekandmise akti tehinguliik määramata"));
    // B1 is confirmed and has no documents, so it is the row in view; B2 is not confirmed and
    // would not have been acted.
    EXPECT_EQ(w->ConfirmationChoice(), 2);
    EXPECT_EQ(articles(*w), QStringList { "B1" });
    EXPECT_EQ(value(QStringLiteral("select count(*) from INV_READ where INV_PAIS_ID = 20 and "
                                   "PEALEKANDMISE_REA_ID is not null"))
                  .toInt(),
        0);
}

TEST_F(InvAktTeine, ZeroBookRowsWithoutACountGetZeroCounted)
{
    auto w = window(18);
    script().answer(ui::mrOk);
    w->mnuNullArvutKogusToNullLoetKogusClick();
    // A count of zero is stored as a value, which is not the same as NULL: the row now counts as
    // counted.
    EXPECT_EQ(column(81, "LOET_KOGUS"), QVariant(0.0));
    // A book quantity that is NULL is treated like zero. The row with 3 in the books and the
    // removed one stay uncounted.
    EXPECT_FALSE(column(82, "LOET_KOGUS").isNull());
    EXPECT_TRUE(column(83, "LOET_KOGUS").isNull());
    EXPECT_TRUE(column(84, "LOET_KOGUS").isNull());
}

// Asking twice for the same act must give back the same window, brought out of its minimized
// state, and not a second one beside it.
TEST_F(InvAktTeine, ActsOpenOnceInTheAreaInTheWindowOfTheirStage)
{
    QMdiArea area;
    TfmInvAktMDI *first = OpenInvAktWindow(&area, 10, 2);
    ASSERT_NE(qobject_cast<TfmInvAktMDITeine *>(first), nullptr);
    first->FrameWindow()->showMinimized();
    EXPECT_EQ(OpenInvAktWindow(&area, 10, 2), first);
    EXPECT_EQ(area.subWindowList().size(), 1);
    EXPECT_FALSE(first->FrameWindow()->isMinimized());
    // These windows belong to the area and not to a unique_ptr, so they are closed through it
    // while it still exists.
    area.closeAllSubWindows();
}

// The documents of an act made from the window, on kinds of their own: IN
// takes stock in, OUT takes it out.
class InvAktTeineDocs : public companytest::MasterDataSuite<InvAktTeineDocs>
{
public:
    // The form numbers 740 and 741 must match those stored in SetUp. INV_PEALE marks IN as the
    // write-on kind and INV_MAHA marks OUT as the write-off one. The act's one row is confirmed,
    // with 3 in the books and 5 counted.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("INVTD"),
            .file = QStringLiteral("invteinedocs.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('INVT', 'Inventuur', "
                "2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, INV_PEALE) VALUES ('IN', 'Peale', 'INVT', 1, 740, 2, 1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, INV_MAHA) VALUES ('OUT', 'Maha', 'INVT', 1, 741, 2, 1)",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) VALUES ('A', 'Kaup', "
                "'tk', 1, "
                "1)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP, "
                "PVAL_KOOD) VALUES (1, '2026-01-31', 1, 'Loendus', 0, 2, 'EUR')",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
                "LOET_KOGUS, "
                "MAARATUD_YHIKU_SOETUS, KOGUS_KINNITATUD) VALUES (1, 1, 'A', 3, 4.5, 5, 2, "
                "CURRENT_TIMESTAMP)",
            } });
    }

protected:
    // The order matters: the scripted boxes are in place before the base class opens the company,
    // the forms need that open database, and the document descriptions are loaded last because
    // they are read from the stored forms.
    void SetUp() override
    {
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        storeForm(740, true);
        storeForm(741, false);
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    // The base class closes the company while the boxes can still answer. The program kind is
    // global, so it is put back for the suites that run after this one.
    void TearDown() override
    {
        MasterDataSuite::TearDown();
        boxes.reset();
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
    }
    // The base class goes first, since dm has to be there before the global pointer and the finder
    // can refer to it.
    void opened() override
    {
        MasterDataSuite::opened();
        dmTolvarMainData = dm.get();
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    // The reverse of opened(): the finder holds on to dm and the global pointer leads to it, so
    // both are dropped before the base class closes.
    void closing() override
    {
        finder.reset();
        dmTolvarMainData = nullptr;
        MasterDataSuite::closing();
    }

    // Builds the smallest form that moves stock, a warehouse control and a grid of lines, and
    // stores it as bytes. Stock coming in asks for the target warehouse, stock going out for the
    // source one.
    void storeForm(int id, bool incoming)
    {
        LDokForm f;
        f.MuudabLadu = true;
        const QString ladu = incoming ? QStringLiteral("SIHT_LADU") : QStringLiteral("LAHTE_LADU");
        f.DefineControl(ladu, QStringLiteral("Ladu"), ladu, true, true, false, QString(), false);
        f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        // Matching on VORM_ID replaces a form already stored, so SetUp can run before each test
        // without a duplicate key.
        q.setSQL(
            QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                           "VALUES (:ID, 2, 'V', :SISU) MATCHING (VORM_ID)"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(buffer.data());
        q.ExecQuery();
        tr.Commit();
    }

    // Valid only between SetUp and TearDown, which make and drop the scope behind it.
    ui::ScriptedUiService &script() const { return **boxes; }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
};

TEST_F(InvAktTeineDocs, TheActedRowsDocumentsAreShownWriteOnFirstAndASecondRunFindsNothing)
{
    auto w = std::make_unique<TfmInvAktMDITeine>(nullptr, nullptr, nullptr, false, 1);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    // The window's data module gets the suite's master data, with the document kinds and forms
    // loaded in SetUp, before documents are made.
    w->InvAktData->LaduData = md.get();
    QList<int> opened;
    w->OpenStockDocument = [&opened](int headId) { opened << headId; };

    // Two answers for two questions: whether to make the documents and whether to show them.
    script().answer(ui::mrOk).answer(ui::mrOk);
    w->MakeStockDocuments();
    EXPECT_EQ(script().texts(),
        (QStringList { "Teeme kinnitatud ridade kohta laokanded?", "Näitame koostatud laokandeid?" }));
    // The joins are inner, so a row comes back only if both links were stored. A count of 5
    // against 3 in the books thus gives a write-on and a write-off, not one document for the
    // difference of 2.
    const QList<QVariantList> links = rows(QStringLiteral(
        "select LP.L_DOK_HEAD_ID, LM.L_DOK_HEAD_ID from INV_READ R join L_DOK_READ LP on LP.L_DOK_READ_ID = "
        "R.PEALEKANDMISE_REA_ID join L_DOK_READ LM on LM.L_DOK_READ_ID = R.MAHAKANDMISE_REA_ID where "
        "R.INV_REA_ID = 1"));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(opened, (QList<int> { links[0][0].toInt(), links[0][1].toInt() }));
    EXPECT_EQ(w->ConfirmationChoice(), 3);
    w->InvAktData->quInvRead.First();
    w->UpdateRowControls();
    EXPECT_TRUE(w->btNaitaLaoDok->isEnabled());
    EXPECT_TRUE(w->btKustutaLaoDok->isEnabled());

    script().clearShown();
    opened.clear();
    // One answer is enough now: the only row already has its documents, so the question is
    // followed by a plain message and nothing is opened.
    script().answer(ui::mrOk);
    w->MakeStockDocuments();
    EXPECT_EQ(script().texts(),
        (QStringList {
            "Teeme kinnitatud ridade kohta laokanded?", "Ühtegi akteerimist vajavat rida ei leitud!" }));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
} // namespace invaktteinetest
