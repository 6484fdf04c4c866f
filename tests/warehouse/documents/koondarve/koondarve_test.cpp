// Consolidated invoices as Norvic, started on the demo company, makes them
// from "Dokumendid → Koondarvete koostamine": the waiting delivery notes of
// the test's own customers grouped as the search options say, invoices that
// take the notes' rows and mark the notes, a cancelled new invoice that
// frees its notes for the next run, a failed invoice that leaves
// nothing behind while the other customers' invoices stay, and the
// confirmed invoices printed, saved as PDF files and mailed, each counted
// and logged.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/mailer.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "tests/support/recordingmailer.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/invoiceoptions.h"
#include "warehouse/documents/koondarve.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace koondarvetest
{
namespace
{

// The notes of the tests are dated in 2025, before every delivery note of
// the demo; the searches stop at kUntil so that only they show.
const QDate kDay1(2025, 3, 3), kDay2(2025, 3, 10), kDay3(2025, 3, 17);
// The same day as kDay3, so the limit has to be inclusive: a note dated on it still shows in the
// search.
const QString kUntil = QStringLiteral("17.03.2025");

// Each test seeds customers and notes with SQL, presses the window's buttons and reads the outcome
// back from the database and the boxes. Answers to boxes are queued before the click that opens
// them, and gtest builds a new fixture for each test, so the lists below start empty every time.
class KoondArved : public ::testing::Test
{
protected:
    // Opens the window the way a user does, through the menu. A failed ASSERT here ends only this
    // function, so a derived SetUp has to check for the failure itself before it uses the window.
    void SetUp() override
    {
        norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Koondarvete koostamine") });
        road::settle(50);
        window = qobject_cast<TfmKoondArveteKoostamine *>(norvic.activeWindow());
        ASSERT_NE(window, nullptr);
        window->edKuupaev->setText(kUntil);
    }
    void TearDown() override
    {
        // Notes left waiting would show in the next test's searches.
        for (int id : notes)
            try {
                // Only notes that no invoice has taken are put away; a note with KOONDAV_DOK set
                // is passed over. An exception is swallowed for each id on its own, so one note
                // that can't be updated doesn't keep the others waiting.
                sql(QStringLiteral("UPDATE L_DOK_HEAD SET STATE = 2 WHERE L_DOK_HEAD_ID = %1 "
                                   "AND KOONDAV_DOK IS NULL")
                        .arg(id));
            } catch (...) {
            }
    }

    // Runs one statement in a transaction of its own and commits it at once, so that the window
    // and the checks, which read through other transactions, can see the change. The text is run
    // as it stands, so names put into it must hold no single quote.
    static void sql(const QString &text)
    {
        db::Transaction t(&dmTolvarMainData->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(text);
        s.ExecQuery();
        s.Close();
        t.Commit();
    }
    // The first column of the first row as a number. QList::value gives an empty value when there
    // is no row, so no row, a null and a real 0 all read as 0.
    int value(const QString &select) const { return norvic.companyRows(select).value(0).value(0).toInt(); }

    // Makes a customer the invoices can be posted for and returns its id. The id comes from the
    // database's generator, so tests running on the same company don't collide.
    int customer(const QString &name)
    {
        const int id = value(QStringLiteral("SELECT GEN_ID(PART_ID_GEN, 1) FROM RDB$DATABASE"));
        sql(QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, KLIENT) "
                           "VALUES (%1, '%2', 1, 0, 1)")
                .arg(id)
                .arg(name));
        // The invoice's entry takes the customer's receivable on its own
        // sub-account, as every demo customer has one.
        sql(QStringLiteral(
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', %1, '%2')")
                .arg(id)
                .arg(name));
        // The single arg fills both %1 places, so the sub-account's number is the partner's id
        // itself: partner 57 gets sub-account 57 under 1200, the one inserted just above.
        sql(QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 1, %1)")
                .arg(id));
        return id;
    }
    // Adds a delivery place to the partner. The id is built from the partner's id and the number
    // of places made so far in the test: for partner 57 the first is 900570 and the next 900571.
    // With more than ten places in one test the last digit would run over into the next partner's
    // range.
    int place(int partId, const QString &name)
    {
        const int id = 900000 + partId * 10 + int(places.size());
        places.insert(id);
        sql(QStringLiteral("INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) VALUES (%1, %2, '%3')")
                .arg(id)
                .arg(partId)
                .arg(name));
        return id;
    }

    // What a test may vary in a delivery note. The tests fill it with designated initialisers,
    // which C++ accepts only in the order of declaration, so a new field must go where the
    // existing calls still compile. By default the note is worth 2 * 5 = 10.
    struct Note {
        int partId;
        QDate date;
        const char *article = "PRUSS50";
        double quantity = 2;
        double price = 5;
        // 0 stands for no place and is written to the head as null.
        int placeId = 0;
        const char *currency = "EUR";
        int kmsEri = 0;
    };
    // A confirmed delivery note of one row from the main warehouse; its
    // head id.
    int note(const Note &n)
    {
        // The head, its row, the head's data and the posting all go through this one transaction
        // and are committed together, so a search never meets a half-made note.
        db::Transaction t(&dmTolvarMainData->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(0, 'LADU', 0, 'SAATL')"));
        s.ExecQuery();
        const int head = s.AsInteger(0);
        s.Close();
        // One sum serves every amount of the row and the head, in the note's currency and in the
        // base currency alike, so a USD note counts at a rate of one. VAT is not added to the
        // note's totals.
        const double sum = n.quantity * n.price;
        s.setSQL(QStringLiteral(
            "INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, HIND, HIND_VAL, KOKKU, KOKKU_VAL, "
            "KOKKU_SOOD, KOKKU_SOOD_VAL, KM_MAKSUST, KM_MAKSUST_VAL, KM_ID) VALUES (:H, 1, :A, :Q, :P, :P, "
            ":S, :S, :S, :S, :S, :S, (SELECT FIRST 1 KM_ID FROM KM_MAARAD WHERE KOOD = '24'))"));
        s.ParamByName(QStringLiteral("H")).setValue(head);
        s.ParamByName(QStringLiteral("A")).setValue(QLatin1String(n.article));
        s.ParamByName(QStringLiteral("Q")).setValue(n.quantity);
        s.ParamByName(QStringLiteral("P")).setValue(n.price);
        s.ParamByName(QStringLiteral("S")).setValue(sum);
        s.ExecQuery();
        s.Close();
        // The head is filled before POST_L_DOK is called below, since the posting works on the
        // date, partner and warehouse stored here.
        s.setSQL(QStringLiteral(
            "UPDATE L_DOK_HEAD SET DOK_KUUP = :D, PART_ID = :PART, PART_KOHT_ID = :KOHT, VAL_KOOD = :VAL, "
            "PVAL_KOOD = 'EUR', DOK_KMS_ERI = :KMS, LAHTE_LADU = 1, MUUDAB_LADU = 1, KAUBAD_KOKKU_VAL = :S, "
            "KOIK_KOKKU_VAL = :S, KOIK_KOKKU = :S WHERE L_DOK_HEAD_ID = :H"));
        s.ParamByName(QStringLiteral("D")).setValue(n.date);
        s.ParamByName(QStringLiteral("PART")).setValue(n.partId);
        // An empty QVariant is bound as null, which keeps a note without a place apart from one
        // that points at a place.
        s.ParamByName(QStringLiteral("KOHT")).setValue(n.placeId ? QVariant(n.placeId) : QVariant());
        s.ParamByName(QStringLiteral("VAL")).setValue(QLatin1String(n.currency));
        s.ParamByName(QStringLiteral("KMS")).setValue(n.kmsEri);
        s.ParamByName(QStringLiteral("S")).setValue(sum);
        s.ParamByName(QStringLiteral("H")).setValue(head);
        s.ExecQuery();
        s.Close();
        s.setSQL(QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(:H)"));
        s.ParamByName(QStringLiteral("H")).setValue(head);
        s.ExecQuery();
        const int posted = s.AsInteger(0);
        s.Close();
        t.Commit();
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // The id is still remembered below, so TearDown deals with the note even when this check
        // fails.
        EXPECT_EQ(posted, 0);
        notes << head;
        return head;
    }

    // The groups the search shows for these partners: "partner/place/
    // currency/VAT flag:count", the place only with places apart.
    QStringList groups(const std::set<int> &partners)
    {
        QStringList shown;
        // Walks the window's own query and leaves it at its end. A test that then needs a current
        // group has to call standOn again.
        db::Query &q = window->quPartnerid;
        for (q.First(); !q.Eof(); q.Next()) {
            const int partId = q.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
            if (!partners.count(partId)) continue;
            // The column is in the result only when places are kept apart. FindField gives null
            // when it isn't there, and the place is then shown as a dash: "57/-/EUR/Ei:2" is
            // partner 57 with two notes in one group.
            const db::Field *place = q.FindField(QStringLiteral("PART_KOHT_ID"));
            shown << QStringLiteral("%1/%2/%3/%4:%5")
                         .arg(partId)
                         .arg(place ? QString::number(place->AsInteger()) : QStringLiteral("-"))
                         .arg(q.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed())
                         .arg(q.FieldByName(QStringLiteral("DOK_KMS_ERI"))->Text())
                         .arg(q.FieldByName(QStringLiteral("DOK_ARV"))->AsInteger());
        }
        // Sorted as text, so that the comparison doesn't hang on the order of the query. Expected
        // lists must be in the same text order.
        shown.sort();
        return shown;
    }
    // Stands the group list on the partner's (first) group.
    bool standOn(int partId)
    {
        // The buttons for one partner work on the group this leaves current. When it returns false
        // the query is at its end, so callers wrap it in ASSERT_TRUE before they click.
        db::Query &q = window->quPartnerid;
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QStringLiteral("PART_ID"))->AsInteger() == partId) return true;
        return false;
    }

    // The options dialog answered with the invoice date, the confirm box
    // and the extra action (the dialog keeps the last one otherwise).
    void options(bool confirm, int action = TfmKoondArveGenParams::paNothing, int copies = 1)
    {
        // The answer is only queued here and runs later, when the dialog opens during the click.
        // By then options() has returned, so its arguments are captured by value. A failed ASSERT
        // in the handler leaves the handler, not the test.
        norvic.boxes().answer(QStringLiteral("OK"), [confirm, action, copies](QWidget &dialog) {
            auto *params = qobject_cast<TfmKoondArveGenParams *>(&dialog);
            ASSERT_NE(params, nullptr);
            params->edArveKuupaev->setText(QStringLiteral("31.03.2025"));
            params->cbKinnitaArved->setChecked(confirm);
            params->rbAction[action]->setChecked(true);
            params->edTrykiExArv->setText(QString::number(copies));
        });
    }
    // The text of a box seen, from the last one back; line ends as "\n".
    QString seenBox(int back = 0)
    {
        // The list runs from the oldest box to the newest: with three boxes seen, back = 0 is
        // seen[2] and back = 1 is seen[1]. Reaching back too far gives an empty text instead of an
        // index out of range.
        const auto &seen = norvic.boxes().seen();
        QString text = back < seen.size() ? seen[seen.size() - 1 - back].text : QString();
        return text.remove(QLatin1Char('\r'));
    }
    QString lastBox() { return seenBox(); }

    // The partner's consolidated invoices, the oldest first; the delivery notes sit in the same
    // table and are kept out by TEH_LIIK_KOOD. The tests index the columns by position: 0 id, 1
    // state, 2 total, 3 document number.
    QList<QVariantList> invoicesOf(int partId) const
    {
        return norvic.companyRows(
            QStringLiteral("SELECT L_DOK_HEAD_ID, STATE, KOIK_KOKKU_VAL, DOK_NR FROM L_DOK_HEAD "
                           "WHERE TEH_LIIK_KOOD = 'KOONDARVE' AND PART_ID = %1 ORDER BY L_DOK_HEAD_ID")
                .arg(partId));
    }
    // The id of the invoice that has taken the note, or 0 while the note is free.
    int takenBy(int noteId) const
    {
        return value(
            QStringLiteral("SELECT COALESCE(KOONDAV_DOK, 0) FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")
                .arg(noteId));
    }

    road::Norvic norvic;
    TfmKoondArveteKoostamine *window = nullptr;
    // Head ids of the notes made in the test, for TearDown to go through. A note made by any other
    // way than note() has to be added here by hand.
    QList<int> notes;
    // Only its size matters: place() counts with it to make the next id.
    std::set<int> places;
};

// The main road from search to invoice: three notes in, two invoices out, the rows traced back to
// their notes.
TEST_F(KoondArved, WaitingNotesOfTwoCustomersBecomeTwoConfirmedInvoicesWithTheNotesRows)
{
    const int puit = customer(QStringLiteral("Koond Puit OÜ"));
    const int kivi = customer(QStringLiteral("Koond Kivi AS"));
    const int a1 = note({ .partId = puit, .date = kDay1, .quantity = 4, .price = 5 });
    const int a2 = note({ .partId = puit, .date = kDay2, .article = "LAUD22", .quantity = 2, .price = 12.5 });
    const int b1 = note({ .partId = kivi, .date = kDay3, .article = "KRUVI45", .quantity = 1, .price = 9.8 });
    window->Search();
    // Two notes of one customer make one group with a count of 2, not two lines.
    ASSERT_EQ(groups({ puit, kivi }),
        (QStringList {
            QStringLiteral("%1/-/EUR/Ei:2").arg(puit), QStringLiteral("%1/-/EUR/Ei:1").arg(kivi) }));

    // The demo's own notes wait too, for a later date: the search keeps to
    // the test's, and so does the run over every group.
    options(true);
    // Taken by the closing box that tells how many invoices were made; the answer queued by
    // options() goes to the dialog before it.
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(50);

    const QList<QVariantList> ofPuit = invoicesOf(puit), ofKivi = invoicesOf(kivi);
    // The sizes are asserted, not just expected, because the lines below index into the lists and
    // would run past the end of an empty one.
    ASSERT_EQ(ofPuit.size(), 1);
    ASSERT_EQ(ofKivi.size(), 1);
    const int invoice = ofPuit[0][0].toInt();
    EXPECT_EQ(ofPuit[0][1].toInt(), 0);
    EXPECT_EQ(ofKivi[0][1].toInt(), 0);
    EXPECT_EQ(takenBy(a1), invoice);
    EXPECT_EQ(takenBy(a2), invoice);
    EXPECT_EQ(takenBy(b1), ofKivi[0][0].toInt());
    // The rows came with their source, in the notes' order, and the
    // invoice moves no stock of its own.
    const QList<QVariantList> rows = norvic.companyRows(
        QStringLiteral("SELECT TRIM(ART_ID), KOGUS, KOONDATAV_DOK, MUUDAB_LADU FROM L_DOK_READ "
                       "WHERE L_DOK_HEAD_ID = %1 ORDER BY REA_NR")
            .arg(invoice));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("PRUSS50"));
    EXPECT_EQ(rows[0][2].toInt(), a1);
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("LAUD22"));
    EXPECT_EQ(rows[1][2].toInt(), a2);
    EXPECT_EQ(rows[0][3].toInt(), 0);
    // The totals follow the merged rows: 20 + 25 without VAT.
    EXPECT_GT(ofPuit[0][2].toDouble(), 45);
    // The box names the first and the last number of the run, so this expects the group of puit to
    // be invoiced before that of kivi.
    const QString first = ofPuit[0][3].toString(), last = ofKivi[0][3].toString();
    EXPECT_EQ(lastBox(), QStringLiteral("Koostatud arveid: 2\nArved nr: %1...%2").arg(first, last));
    // Taken notes wait no longer.
    EXPECT_TRUE(groups({ puit, kivi }).isEmpty());
    // Nothing left in the queue means that each box the test prepared for did open.
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// The kind that moves the goods posts their cost: a delivery note made and
// confirmed through the document module posts the cost of what it took out
// of stock, and the invoice that gathers it bills the customer without a
// second cost, so the stock account loses the goods' cost once.
TEST_F(KoondArved, ADeliveryNoteAndTheInvoiceGatheringItPostTheGoodsCostOnce)
{
    const int partId = customer(QStringLiteral("Koond Kulu OÜ"));
    // The partner is entered on the note below by this code, as text typed into the field, and not
    // by its id.
    sql(QStringLiteral("UPDATE PARTNER SET KOOD = 'KKULU' WHERE PART_ID = %1").arg(partId));
    // Sums the entry of one document by account, D_SUM less K_SUM, so a D_SUM amount counts as
    // plus and a K_SUM amount as minus. An account the entry doesn't touch is absent from the map,
    // and a document without an entry in state 0 gives an empty map.
    const auto entryOf = [this](int headId) {
        std::map<QString, double> sums;
        for (const auto &r : norvic.companyRows(
                 QStringLiteral("SELECT TRIM(R.KONTO_NR), COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0) FROM "
                                "L_DOK_HEAD L JOIN KANDE_HEAD K ON K.HEAD_ID = L.KANDE_HEAD_ID JOIN "
                                "KANDE_READ R ON R.HEAD_ID = K.HEAD_ID WHERE L.L_DOK_HEAD_ID = %1 AND "
                                "K.STATE = 0")
                     .arg(headId)))
            sums[r[0].toString()] += r[1].toDouble();
        return sums;
    };
    // The balance of account 1510 over all entries in state 0, whatever document made them. The
    // demo company has its own figures there, so only the change between two calls says anything.
    // An aggregate returns a row even when nothing matches, which is why [0][0] can be read
    // without a check.
    const auto stockAccount = [this] {
        return norvic
            .companyRows(
                QStringLiteral("SELECT COALESCE(SUM(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)), 0) "
                               "FROM KANDE_READ R JOIN "
                               "KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE H.STATE = 0 AND "
                               "R.KONTO_NR = '1510'"))[0][0]
            .toDouble();
    };
    // Read before the note exists, so that the difference at the end covers the note's entry and
    // the invoice's together.
    const double before = stockAccount();

    // Timber at a price with a discount that leaves fractions of a cent on
    // the row, and nails, on a day the stock has them at cost.
    int noteId = 0;
    double cost = 0;
    {
        // Lives only inside this block, so the module and its open documents are gone before the
        // window searches.
        warehouse::TdmLDokDesktop module(*dmTolvarMainData, *dmLaduMainData);
        noteId = module.CreateLDok(QStringLiteral("SAATL"));
        ASSERT_GT(noteId, 0);
        notes << noteId;
        db::Query &head = module.quLDokHead;
        // A newly created head may already be in edit mode, so Edit is called only when it is not.
        if (!head.Editing()) head.Edit();
        head.FieldByName(QStringLiteral("PART_ID"))->setText(QStringLiteral("KKULU"));
        head.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2026, 2, 16));
        head.FieldByName(QStringLiteral("LAHTE_LADU"))->setAsInteger(1);
        head.Post();
        // The first row comes to 7 * 4.15 = 29.05, and 10 % off leaves 26.145, half a cent that no
        // entry can carry. The second is a plain 3 * 4.1 = 12.30.
        const struct {
            const char *article;
            double quantity, price, discount;
        } lines[] = { { "PRUSS50", 7, 4.15, 10 }, { "NAEL70", 3, 4.1, 0 } };
        db::Query &rows = module.quLDokRead;
        // A cell typed into the rows' grid, which edits the row it stands on.
        const auto cell = [&rows](const char *name) -> db::Field & {
            // Puts the row back into edit mode when a previous field has left it, so each value
            // can be set without caring about the state of the query.
            if (!rows.Editing()) rows.Edit();
            return *rows.FieldByName(QLatin1String(name));
        };
        for (const auto &l : lines) {
            rows.Append();
            cell("ART_ID").setText(QLatin1String(l.article));
            cell("KOGUS").setAsFloat(l.quantity);
            cell("HIND_VAL").setAsFloat(l.price);
            if (l.discount != 0) cell("SOODUSTUS").setAsFloat(l.discount);
            if (rows.Editing()) rows.Post();
        }
        // Read after both rows are posted, so it holds the cost of the whole note: 16.45 for the
        // timber and 8.85 for the nails, 25.30 in all.
        cost = head.FieldByName(QStringLiteral("KAUBA_SOETUS"))->AsFloat();
        const int posted = module.PostLDok();
        ASSERT_EQ(posted, 0) << module.GetResultText(posted).toStdString();
    }
    // At the opening stock's cost of a unit.
    EXPECT_NEAR(cost, 7 * 2.35 + 3 * 2.95, 0.00005);
    const auto noteEntry = entryOf(noteId);
    EXPECT_EQ(noteEntry.size(), 2u);
    // An account that isn't in the entry reads as 0 and fails the comparison; calling at() without
    // the count would throw instead. Here 5000 is expected at 25.30 and 1510 at -25.30.
    EXPECT_NEAR(noteEntry.count("5000") ? noteEntry.at("5000") : 0, std::round(cost * 100) / 100, 0.005);
    EXPECT_NEAR(noteEntry.count("1510") ? noteEntry.at("1510") : 0, -std::round(cost * 100) / 100, 0.005);

    // This note is dated later than the limit set in SetUp, so the limit moves to its day. Other
    // customers' notes may show as well now, hence the search for the partner's own group.
    window->edKuupaev->setText(QStringLiteral("16.02.2026"));
    window->Search();
    ASSERT_TRUE(standOn(partId));
    // Answered here and not by options(), which puts in an invoice date of March 2025, before this
    // note's own date.
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        auto *params = qobject_cast<TfmKoondArveGenParams *>(&dialog);
        ASSERT_NE(params, nullptr);
        params->edArveKuupaev->setText(QStringLiteral("28.02.2026"));
        params->cbKinnitaArved->setChecked(true);
        params->rbAction[TfmKoondArveGenParams::paNothing]->setChecked(true);
    });
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvePartnerileClick();
    road::settle(50);

    const QList<QVariantList> invoices = invoicesOf(partId);
    ASSERT_EQ(invoices.size(), 1);
    const int invoice = invoices[0][0].toInt();
    EXPECT_EQ(invoices[0][1].toInt(), 0);
    EXPECT_EQ(takenBy(noteId), invoice);
    const auto billed = entryOf(invoice);
    // Without this the two checks that follow would pass on an invoice that has no entry at all.
    EXPECT_FALSE(billed.empty());
    EXPECT_EQ(billed.count("1510"), 0u);
    EXPECT_EQ(billed.count("5000"), 0u);
    // The customer's account takes the invoice's full total, VAT included.
    EXPECT_NEAR(billed.count("1200") ? billed.at("1200") : 0, invoices[0][2].toDouble(), 0.005);
    // The invoice's totals are in cents, as its entry posts them.
    EXPECT_NEAR(invoices[0][2].toDouble(), std::round(invoices[0][2].toDouble() * 100) / 100, 1e-9);
    // The balance has dropped by 25.30 over both documents; a second cost posted by the invoice
    // would make it 50.60.
    EXPECT_NEAR(stockAccount(), before - std::round(cost * 100) / 100, 0.005);
}

TEST_F(KoondArved, TheSearchGroupsByPlaceCurrencyAndVatFlagAndFiltersByPartnerAndDate)
{
    const int p = customer(QStringLiteral("Koond Mets OÜ"));
    const int q = customer(QStringLiteral("Koond Raud OÜ"));
    const int east = place(p, QStringLiteral("Ida ladu")), west = place(p, QStringLiteral("Lääne ladu"));
    // Six notes that differ in one thing at a time. Three of p share currency and flag but stand
    // at the east place, the west place and no place; one more is in USD, one has the VAT flag,
    // and one belongs to q.
    note({ .partId = p, .date = kDay1, .placeId = east });
    note({ .partId = p, .date = kDay2, .placeId = west });
    note({ .partId = p, .date = kDay3 });
    note({ .partId = p, .date = kDay1, .placeId = east, .currency = "USD" });
    note({ .partId = p, .date = kDay2, .placeId = east, .kmsEri = 1 });
    note({ .partId = q, .date = kDay1 });
    // Builds an expected line in the format of groups(); the two must be changed together.
    const auto g = [](int partId, const QString &place, const char *currency, const char *vat, int count) {
        return QStringLiteral("%1/%2/%3/%4:%5")
            .arg(partId)
            .arg(place)
            .arg(QLatin1String(currency), QLatin1String(vat))
            .arg(count);
    };
    const QString e = QString::number(east), w = QString::number(west), dash = QStringLiteral("-");
    // With places together p's three plain notes fall into one group of 3; with places apart they
    // become three groups of 1, the note without a place under "0". The limit of the last case has
    // no leading zeros and leaves only the three notes of kDay1, each in a group of its own.
    const struct {
        const char *what;
        bool placesApart;
        QString partner, until;
        QStringList expected;
    } cases[] = {
        { "together", false, QString(), kUntil,
            { g(p, dash, "EUR", "Ei", 3), g(p, dash, "EUR", "Jah", 1), g(p, dash, "USD", "Ei", 1),
                g(q, dash, "EUR", "Ei", 1) } },
        { "places apart", true, QString(), kUntil,
            { g(p, QStringLiteral("0"), "EUR", "Ei", 1), g(p, e, "EUR", "Ei", 1), g(p, e, "EUR", "Jah", 1),
                g(p, e, "USD", "Ei", 1), g(p, w, "EUR", "Ei", 1),
                g(q, QStringLiteral("0"), "EUR", "Ei", 1) } },
        { "one partner", false, QString::number(q), kUntil, { g(q, dash, "EUR", "Ei", 1) } },
        { "up to the first day", false, QString(), QStringLiteral("3.3.2025"),
            { g(p, dash, "EUR", "Ei", 1), g(p, dash, "USD", "Ei", 1), g(q, dash, "EUR", "Ei", 1) } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // All three conditions are set in every round, so nothing is carried over from the case
        // before.
        window->cbTarnekohadEraldi->setChecked(c.placesApart);
        window->edPartner->setText(c.partner);
        window->edKuupaev->setText(c.until);
        window->Search();
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(groups({ p, q }), expected);
    }

    // The documents of a group come by date.
    window->cbTarnekohadEraldi->setChecked(false);
    window->edPartner->setText(QString());
    window->edKuupaev->setText(kUntil);
    window->Search();
    // The group stood on is p's first, the plain EUR one of three notes, which is why three dates
    // are expected below.
    ASSERT_TRUE(standOn(p));
    QStringList dates;
    db::Query &docs = window->quDokumendid;
    for (docs.First(); !docs.Eof(); docs.Next())
        dates << docs.FieldByName(QStringLiteral("DOK_KUUP"))->AsDate().toString(Qt::ISODate);
    EXPECT_EQ(dates,
        (QStringList {
            QStringLiteral("2025-03-03"), QStringLiteral("2025-03-10"), QStringLiteral("2025-03-17") }));
    // A partner that is no number is refused in the system's words.
    window->edPartner->setText(QStringLiteral("Mets"));
    norvic.boxes().answer(QStringLiteral("OK"));
    // The button is clicked here, where other tests call Search() directly, so that the refusal
    // goes the whole way to the box a user sees.
    window->btOtsi->click();
    road::settle(20);
    EXPECT_EQ(lastBox(), QStringLiteral("'Mets' ei ole sobiv täisarv"));
}

TEST_F(KoondArved, OneInvoiceForTheCurrentDocumentTakesThatDocumentAlone)
{
    const int p = customer(QStringLiteral("Koond Klaas OÜ"));
    note({ .partId = p, .date = kDay1 });
    const int middle = note({ .partId = p, .date = kDay2, .article = "NAEL70", .quantity = 3 });
    note({ .partId = p, .date = kDay3 });
    window->edPartner->setText(QString::number(p));
    window->Search();
    ASSERT_TRUE(standOn(p));
    // The documents come by date, so First and then Next stand on the note of kDay2, the middle
    // one. Both must follow standOn, which decides whose documents are listed.
    window->quDokumendid.First();
    window->quDokumendid.Next();

    options(true);
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btYksArveClick();
    road::settle(50);

    const QList<QVariantList> invoices = invoicesOf(p);
    ASSERT_EQ(invoices.size(), 1);
    EXPECT_EQ(takenBy(middle), invoices[0][0].toInt());
    const QList<QVariantList> rows = norvic.companyRows(
        QStringLiteral("SELECT TRIM(ART_ID), KOONDATAV_DOK FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1")
            .arg(invoices[0][0].toInt()));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("NAEL70"));
    // With a single invoice the box gives its number alone, without the dots of a range.
    EXPECT_EQ(lastBox(), QStringLiteral("Koostatud arveid: 1\nArved nr: ") + invoices[0][3].toString());
    // The group stays with the other two: its document list is read again.
    EXPECT_EQ(window->quDokumendid.RecordCount(), 2);
    // The count above was read before any new search; this one confirms that the database agrees
    // with the list.
    window->Search();
    EXPECT_EQ(groups({ p }), QStringList { QStringLiteral("%1/-/EUR/Ei:2").arg(p) });
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

TEST_F(KoondArved, ACancelledNewInvoiceFreesItsNotesAndOneLeftStandingKeepsThem)
{
    const int p = customer(QStringLiteral("Koond Savi OÜ"));
    const int n1 = note({ .partId = p, .date = kDay1 });
    const int n2 = note({ .partId = p, .date = kDay2, .article = "NAEL70" });
    window->edPartner->setText(QString::number(p));
    window->Search();
    ASSERT_TRUE(standOn(p));

    // Without confirming, the invoice opens in its window with both notes'
    // rows; cancelling it there drops it and the run asks nothing more for
    // one group.
    options(false);
    window->btArvePartnerileClick();
    road::settle(50);
    auto *invoiceWindow = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(invoiceWindow, nullptr);
    // The click has returned while the run is still under way: it waits for the invoice's window
    // to be dealt with. Until then the closing box doesn't come.
    ASSERT_TRUE(window->Run().Running);
    EXPECT_EQ(invoiceWindow->Desktop()->TehLiikKood.trimmed(), QStringLiteral("KOONDARVE"));
    EXPECT_EQ(invoiceWindow->Desktop()->quLDokRead.RecordCount(), 2);
    norvic.boxes().answer(QStringLiteral("OK"));
    invoiceWindow->btCancel->click();
    // The run ends only some time after the click on cancel, so the test waits for it. Checking at
    // once could read the notes before they are freed.
    ASSERT_TRUE(road::waitFor([&] { return !window->Run().Running; }));
    EXPECT_EQ(lastBox(), QStringLiteral("Koostatud arveid: 0"));
    EXPECT_EQ(takenBy(n1), 0);
    EXPECT_EQ(takenBy(n2), 0);
    EXPECT_TRUE(invoicesOf(p).isEmpty());
    // The group is back with both notes although the test has not searched again.
    EXPECT_EQ(groups({ p }), QStringList { QStringLiteral("%1/-/EUR/Ei:2").arg(p) });

    // The freed notes go into the next invoice; closing its window with the
    // invoice still new counts it, and the notes stay taken.
    ASSERT_TRUE(standOn(p));
    options(false);
    window->btArvePartnerileClick();
    road::settle(50);
    invoiceWindow = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(invoiceWindow, nullptr);
    // Taken while the window is still open; after it closes there is nothing to ask for the id.
    const int invoice = invoiceWindow->HeadId();
    norvic.boxes().answer(QStringLiteral("Jah")); // close a document being made
    norvic.boxes().answer(QStringLiteral("OK"));
    invoiceWindow->FrameWindow()->close();
    ASSERT_TRUE(road::waitFor([&] { return !window->Run().Running; }));
    // An invoice that was left unconfirmed is counted, but the box has no line of numbers for it.
    EXPECT_EQ(lastBox(), QStringLiteral("Koostatud arveid: 1"));
    EXPECT_EQ(takenBy(n1), invoice);
    EXPECT_EQ(takenBy(n2), invoice);
    EXPECT_TRUE(groups({ p }).isEmpty());
    EXPECT_EQ(norvic.boxes().pending(), 0);
    // Withdraws the invoice that the test left unconfirmed. TearDown wouldn't do it: it looks only
    // at notes, and only at those no invoice has taken.
    sql(QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_L_DOK(%1)").arg(invoice));
}

TEST_F(KoondArved, AFailedInvoiceLeavesNothingAndTheOtherCustomersInvoiceStays)
{
    const int p = customer(QStringLiteral("Koond Liiv OÜ"));
    const int q = customer(QStringLiteral("Koond Tellis OÜ"));
    const int p1 = note({ .partId = p, .date = kDay1 });
    const int p2 = note({ .partId = p, .date = kDay2 });
    const int q1 = note({ .partId = q, .date = kDay3 });
    window->Search();
    ASSERT_EQ(groups({ p, q }).size(), 2);

    // Someone else holds p's second note while the run merges it: after the
    // lock's time-out that invoice fails, and the user goes on.
    db::Transaction other(&dmTolvarMainData->dbFirma);
    other.StartTransaction();
    db::SqlStatement hold(&other);
    // The uncommitted change keeps the row locked until the rollback below. Only the second note
    // is held, so the run can get as far as p's first note, and the test sees whether that work is
    // undone too.
    hold.setSQL(QStringLiteral("UPDATE L_DOK_HEAD SET SELGITUS = 'hoitud' WHERE L_DOK_HEAD_ID = %1").arg(p2));
    hold.ExecQuery();
    hold.Close();
    options(true);
    // Three boxes come in this order: the options, the question whether to go on after the error,
    // and the closing count.
    norvic.boxes().answer(QStringLiteral("Jah"));
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(50);
    // Has to come after the run and before the end of the test. TearDown updates the held note,
    // and it would meet the same lock.
    other.Rollback();

    // The closing count is the last box, so the error is the one before it.
    EXPECT_TRUE(seenBox(1).startsWith(QStringLiteral("Tekkis viga: "))) << seenBox(1).toStdString();
    EXPECT_TRUE(seenBox(1).endsWith(QStringLiteral("\n\nJätame vahele ja jätkame?")));
    // p's invoice went whole: none is left, and its first note is free.
    EXPECT_TRUE(invoicesOf(p).isEmpty());
    EXPECT_EQ(takenBy(p1), 0);
    EXPECT_EQ(takenBy(p2), 0);
    // One customer's failure doesn't undo another's: q's invoice is made and has its note.
    ASSERT_EQ(invoicesOf(q).size(), 1);
    EXPECT_EQ(takenBy(q1), invoicesOf(q)[0][0].toInt());
    EXPECT_EQ(lastBox(), QStringLiteral("Koostatud arveid: 1\nArved nr: ") + invoicesOf(q)[0][3].toString());
    EXPECT_EQ(groups({ p, q }), QStringList { QStringLiteral("%1/-/EUR/Ei:2").arg(p) });
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// The confirmed invoices put out: two customers with a note each, their
// invoices made by a run over every group with the action asked.
class KoondArvedOut : public KoondArved
{
protected:
    void SetUp() override
    {
        KoondArved::SetUp();
        // The ASSERT in the base SetUp ends only that function. Without this line the code would
        // go on with a null window.
        if (HasFatalFailure()) return;
        dmTolvarMainData->UserEmail = QStringLiteral("raamatupidaja@demo.ee");
        // Mails are collected in the list instead of being sent. SetMailer hands back the mailer
        // that was in place, which TearDown needs.
        previousMailer = SetMailer(std::make_unique<TRecordingPdfMailer>(mails, refused));
        // Each report sent to the printer leaves only its number of copies here, so the vector has
        // one element for each printing.
        previousSink = report::setPrintSink(
            [this](report::Report &r) { printed.push_back(r.PrinterSettings.Copies); });
        invoiceFolder(folder.path());
        mets = customer(QStringLiteral("Koond Mets AS"));
        // Three addresses with both separators, stray spaces and one repeat in other capitals: two
        // different addresses should remain.
        sql(QStringLiteral("UPDATE PARTNER SET ARVE_EPOSTIGA = 1, ARVE_EPOST = "
                           "'arved@mets.ee; Arved@Mets.ee , raamat@mets.ee' WHERE PART_ID = %1")
                .arg(mets));
        // An address, but the invoices go by post.
        raud = customer(QStringLiteral("Koond Raud AS"));
        sql(QStringLiteral("UPDATE PARTNER SET ARVE_EPOSTIGA = 0, E_POST = 'info@raud.ee' WHERE PART_ID = %1")
                .arg(raud));
        note({ .partId = mets, .date = kDay1 });
        note({ .partId = raud, .date = kDay2 });
        window->Search();
        ASSERT_EQ(groups({ mets, raud }).size(), 2);
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture, so it must be replaced before the fixture is
        // destroyed.
        report::setPrintSink(previousSink);
        // Null when SetUp stopped early, before the mailer was changed; then there is nothing to
        // put back.
        if (previousMailer) SetMailer(std::move(previousMailer));
        invoiceFolder(QString());
        KoondArved::TearDown();
    }
    void invoiceFolder(const QString &path)
    {
        // Written to the company's own ini file, which outlives the test. That is why TearDown
        // overwrites the temporary path.
        TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
            .WriteString(IniSectionPreferences, IniKeyArvefailideKataloog, path);
    }

    // The run over every group; the folder dialog, when one opens, is taken
    // as it stands at the invoice-file folder.
    void runAll(int action, bool folderAsked, int copies = 1)
    {
        options(true, action, copies);
        // The folder dialog comes between the options and the closing box, so its answer must be
        // queued in that place. When it is not expected, an extra answer would stay in the queue
        // and fail the check on pending().
        if (folderAsked) norvic.boxes().answer(QStringLiteral("Vali"));
        norvic.boxes().answer(QStringLiteral("OK"));
        window->btArvedKoigileClick();
        road::settle(50);
    }
    // 0 when the partner has no invoice.
    int invoiceOf(int partId) { return invoicesOf(partId).value(0).value(0).toInt(); }
    // "Koostatud arveid: 2" and the numbers of the two invoices.
    QString madeLines()
    {
        QStringList numbers { invoicesOf(mets).value(0).value(3).toString(),
            invoicesOf(raud).value(0).value(3).toString() };
        // Compared as numbers, since as text "10" would come before "9". Sorting also spares the
        // tests from knowing which customer the run takes first.
        std::sort(numbers.begin(), numbers.end(),
            [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        return QStringLiteral("Koostatud arveid: 2\nArved nr: %1...%2").arg(numbers[0], numbers[1]);
    }
    QList<QVariantList> logRows(int headId)
    {
        // The log of one document in the order it was written: the code of the action and its
        // text.
        return norvic.companyRows(QStringLiteral("SELECT TOIMING, SELGITUS FROM L_DOK_LOG WHERE "
                                                 "L_DOK_HEAD_ID = %1 ORDER BY L_DOK_LOG_ID")
                                      .arg(headId));
    }
    QStringList pdfs() const
    {
        return QDir(folder.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    }

    int mets = 0, raud = 0;
    testsupport::TempDir folder;
    std::vector<TMailMessage> mails;
    // The address the recording mailer is told to refuse; empty until a test sets it.
    QString refused;
    // Owns the mailer found at SetUp until TearDown gives it back.
    std::unique_ptr<TMailer> previousMailer;
    std::vector<int> printed;
    report::PrintSink previousSink;
};

TEST_F(KoondArvedOut, SavingAsPdfWritesOneFilePerInvoiceInTheChosenFolderEachLogged)
{
    runAll(TfmKoondArveGenParams::paSavePdf, true);
    // The last box is printed on failure, as it usually tells why the run stopped short.
    EXPECT_EQ(norvic.boxes().pending(), 0) << lastBox().toStdString();
    EXPECT_EQ(pdfs().size(), 2) << pdfs().join(QLatin1Char(' ')).toStdString();
    for (int partId : { mets, raud }) {
        const QList<QVariantList> log = logRows(invoiceOf(partId));
        // Saving leaves a single log row for each invoice, with code 5 and the full path of the
        // file, so the path can be checked against the disk.
        ASSERT_EQ(log.size(), 1) << partId;
        EXPECT_EQ(log[0][0].toInt(), 5);
        const QString path = log[0][1].toString();
        EXPECT_TRUE(path.startsWith(folder.path() + QLatin1Char('/'))) << path.toStdString();
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    EXPECT_TRUE(mails.empty());
    EXPECT_EQ(lastBox(), madeLines() + QStringLiteral("\nSalvestatud PDF-failina: 2"));
}

TEST_F(KoondArvedOut, MailingAloneReachesThePartnersWhoWantItAndLeavesNoFileBehind)
{
    // The temporary folder needs no choosing.
    runAll(TfmKoondArveGenParams::paMailPdf, false);
    EXPECT_EQ(norvic.boxes().pending(), 0) << lastBox().toStdString();
    ASSERT_EQ(mails.size(), 1u);
    QStringList to;
    for (const TMailRecipient &r : mails[0].To)
        to << r.Address;
    EXPECT_EQ(to, (QStringList { QStringLiteral("arved@mets.ee"), QStringLiteral("raamat@mets.ee") }));
    ASSERT_EQ(mails[0].Attachments.size(), 1);
    const QString number = invoicesOf(mets).value(0).value(3).toString();
    EXPECT_TRUE(mails[0].Attachments[0].Name.endsWith(number + QStringLiteral(".pdf")))
        << mails[0].Attachments[0].Name.toStdString();
    // The attachment was a file on disk while the mail was being made; by the end of the run it
    // has been removed.
    EXPECT_FALSE(QFile::exists(mails[0].Attachments[0].Path));
    EXPECT_TRUE(pdfs().isEmpty());
    // Mailing is logged with code 1 and the addresses actually used, joined by a comma. The other
    // customer has an address too but takes invoices by post, so its log is empty.
    EXPECT_EQ(logRows(invoiceOf(mets)),
        (QList<QVariantList> { { 1, QStringLiteral("arved@mets.ee, raamat@mets.ee") } }));
    EXPECT_TRUE(logRows(invoiceOf(raud)).isEmpty());
    EXPECT_EQ(lastBox(), madeLines() + QStringLiteral("\nSaadetud e-postiga: 1"));
}

TEST_F(KoondArvedOut, PrintingPrintsTheChosenCopiesOfEveryInvoice)
{
    runAll(TfmKoondArveGenParams::paPrint, false, 2);
    EXPECT_EQ(norvic.boxes().pending(), 0) << lastBox().toStdString();
    // One printing of two copies for each invoice. Printing copy by copy would give four elements
    // of 1.
    EXPECT_EQ(printed, (std::vector<int> { 2, 2 }));
    for (int partId : { mets, raud })
        EXPECT_EQ(logRows(invoiceOf(partId)), (QList<QVariantList> { { 3, QVariant() } })) << partId;
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_EQ(lastBox(), madeLines() + QStringLiteral("\nTrükitud: 2"));
}

TEST_F(KoondArvedOut, AMailThatFailsIsShownAndTheRunGoesOn)
{
    // Without the sender's address nothing is made at all.
    dmTolvarMainData->UserEmail.clear();
    options(true, TfmKoondArveGenParams::paSavePdfAndMail);
    // The options dialog still opens first; the refusal comes in the box after it.
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(20);
    EXPECT_EQ(lastBox(), QStringLiteral("Kasutaja e-posti aadress puudu !"));
    EXPECT_FALSE(window->Run().Running);
    EXPECT_TRUE(invoicesOf(mets).isEmpty());
    EXPECT_TRUE(invoicesOf(raud).isEmpty());

    // Both want mail; the first's server does not answer.
    dmTolvarMainData->UserEmail = QStringLiteral("raamatupidaja@demo.ee");
    sql(QStringLiteral("UPDATE PARTNER SET ARVE_EPOSTIGA = 1 WHERE PART_ID = %1").arg(raud));
    refused = QStringLiteral("arved@mets.ee");
    // The mailer is made anew with the address to refuse. What SetMailer returns here is the
    // earlier recording mailer and is let go; previousMailer still holds the one from before
    // SetUp.
    SetMailer(std::make_unique<TRecordingPdfMailer>(mails, refused));
    window->Search();
    // Drops the box of the refused run, so that seenBox counts back through the second run only.
    norvic.boxes().clearSeen();
    options(true, TfmKoondArveGenParams::paSavePdfAndMail);
    norvic.boxes().answer(QStringLiteral("Vali"));
    norvic.boxes().answer(QStringLiteral("OK")); // the mail error
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0) << lastBox().toStdString();
    EXPECT_EQ(seenBox(1), QStringLiteral("VIGA arve saatmisel e-postiga: Server ei vasta"));
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].To.value(0).Address, QStringLiteral("info@raud.ee"));
    // Both files are there: the failed mail doesn't take back the PDF that was saved.
    EXPECT_EQ(pdfs().size(), 2);
    // The first invoice has only the row for its file, the second one row for the file and one for
    // the mail. A mail that failed is not logged, and the closing box counts it as not sent.
    EXPECT_EQ(logRows(invoiceOf(mets)).size(), 1);
    EXPECT_EQ(logRows(invoiceOf(raud)).size(), 2);
    EXPECT_EQ(lastBox(), madeLines() + QStringLiteral("\nSalvestatud PDF-failina: 2\nSaadetud e-postiga: 1"));
}

} // namespace
} // namespace koondarvetest
