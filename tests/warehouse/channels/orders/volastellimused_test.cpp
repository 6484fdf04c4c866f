// Outstanding orders as Norvic, started on the demo company, shows them from
// "Aruanded → Võlas müügitellimused / Võlas ostutellimused", and the
// deliveries its document run makes: what is owed by the row link (sales)
// and by sums (purchases), the stock over all warehouses, groups of places
// and orders, the stock of the run shared by customers in list order, the
// checks of whole deliveries, a currency without a rate, the output of
// confirmed deliveries and the editing run that goes on when a document
// window closes. Every test has customers and articles of its own, dated
// in 2025, before the demo's own orders.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"
#include "common/shell/mailer.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "tests/support/recordingmailer.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/channels/orders/volastellimused.h"
#include "warehouse/documents/invoiceoptions.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include <QAbstractItemModel>
#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

#include <map>

namespace volastelltest
{
namespace
{

// All three days fall after 1 July 2025, the start of the 24% rate that article() gives its
// articles. Receipts are dated kDay1, orders kDay1 or later and most deliveries kDay3.
const QDate kDay1(2025, 11, 3), kDay2(2025, 11, 10), kDay3(2025, 11, 17);
// Typed as text into the run's parameter dialog. It is later than every order and receipt the
// tests make.
const QString kRunDate = QStringLiteral("15.12.2025");

// One row for doc(). The price is written to both HIND and HIND_VAL, so for a document in another
// currency the two columns hold the same number.
struct Line {
    QString article;
    double quantity;
    double price = 10;
    int orderRow = 0; // L_DOK_REA_NUM of the order row a delivery row fulfils
};

// What doc() needs to write a document. A partner, warehouse or place left at 0 and an empty
// description are stored as NULL, so a test names only the fields that matter to it.
struct Doc {
    const char *kind;
    int partId = 0;
    QDate date = kDay1;
    int from = 0, to = 0;
    // Written to MUUDAB_LADU of the head. The sales tests turn on it: a delivery that has it off
    // does not reduce what the customer is owed, though its rows name the order row.
    bool movesStock = true;
    QList<Line> lines;
    const char *currency = "EUR";
    int placeId = 0;
    QString description = QString();
};

// Holds a running program, the outstanding orders window and a main supplier made for the one
// test. A test writes orders, receipts and deliveries straight to the database, searches through
// the window, queues its answers to the boxes and then starts a run.
class VolasTellimused : public ::testing::Test
{
protected:
    void SetUp() override
    {
        norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        // The test's articles have a main supplier of their own, by whom
        // every search keeps to them.
        supplier = customer(QStringLiteral("Võlg Hankija OÜ"));
        // The supplier must exist before this call, because open() types its number into the
        // window's filter.
        open(QStringLiteral("Võlas müügitellimused"));
    }
    // Opens the list from the menu and sets each filter explicitly, so no test depends on what the
    // window starts with. It can be called again for the other list; window then points to the
    // newest one.
    void open(const QString &item)
    {
        norvic.menu({ QStringLiteral("Aruanded"), item });
        road::settle(50);
        // A failed ASSERT here leaves only this function, not the test that called it, so window
        // may still be null afterwards.
        window = qobject_cast<TfmVolasTellimused *>(norvic.activeWindow());
        ASSERT_NE(window, nullptr);
        // Each test searches the stock of the main warehouse unless it says.
        window->edLadu->setText(QStringLiteral("1"));
        // Without this filter a search with no partner typed would also list the demo company's
        // own debts, and a run for all customers would deliver those too.
        window->edArtHankija->setText(QString::number(supplier));
        window->cbTarnekohadEraldi->setChecked(false);
        window->cbTellimusedEraldi->setChecked(false);
        window->cbAinultPositiivsed->setChecked(false);
        window->cbLubaOsitiTarne->setChecked(true);
        window->rbPartArt->setChecked(true);
    }

    // Runs one statement in a transaction of its own and commits it, so the window's searches can
    // see the result. The values are bound by position to :P0, :P1 and so on, and a name may stand
    // more than once in the text.
    static void sql(const QString &text, const QVariantList &values = {})
    {
        db::Transaction t(&dmTolvarMainData->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(text);
        for (int i = 0; i < values.size(); ++i)
            s.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
        s.ExecQuery();
        s.Close();
        t.Commit();
    }
    // The first column of the first row as a number. No row at all also gives 0, which a caller
    // can't tell from a stored 0.
    int value(const QString &select) const { return norvic.companyRows(select).value(0).value(0).toInt(); }

    int customer(const QString &name)
    {
        // A generator moves on with each call and is not rolled back, so customers with the same
        // name still get ids of their own.
        const int id = value(QStringLiteral("SELECT GEN_ID(PART_ID_GEN, 1) FROM RDB$DATABASE"));
        sql(QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, KLIENT, HANKIJA) "
                           "VALUES (:P0, :P1, 1, 0, 1, 1)"),
            { id, name });
        // A delivery's entry takes the customer's receivable on its own
        // sub-account, as every demo customer has one.
        sql(QStringLiteral(
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', :P0, :P1)"),
            { id, name });
        sql(QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (:P0, 1, :P0)"),
            { id });
        return id;
    }
    // An article of the test's own, taxed as every demo article.
    QString article(bool stocked = true)
    {
        // The counter keeps the codes of one process apart, and the clock part makes a clash with
        // codes left by an earlier process unlikely. The third article might be VT48213_3.
        static int next = 0;
        const QString code
            = QStringLiteral("VT%1_%2").arg(QDateTime::currentMSecsSinceEpoch() % 100000).arg(++next);
        sql(QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) VALUES "
                           "(:P0, :P1, 'tk', :P2, 1)"),
            { code, QStringLiteral("Kaup ") + code, stocked ? 1 : 0 });
        for (const auto &[rate, from] :
            { std::pair { "22", QDate(2024, 1, 1) }, std::pair { "24", QDate(2025, 7, 1) } })
            sql(QStringLiteral(
                    "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                    "VALUES (NEXT VALUE FOR GEN_ART_KM_MAARAD_ID, :P0, :P1, :P2)"),
                { code, QLatin1String(rate), from });
        // POHIHANKIJA 1 makes the fixture's supplier the main one, which is what the window's
        // supplier filter goes by.
        sql(QStringLiteral("INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES "
                           "(NEXT VALUE FOR GEN_ART_HANKIJAD_ID, :P0, :P1, 1)"),
            { code, supplier });
        return code;
    }
    // A confirmed document of the kind; its head id.
    int doc(const Doc &d)
    {
        // The head, its rows and the posting share one transaction, so an exception on the way
        // leaves no half-made document behind.
        db::Transaction t(&dmTolvarMainData->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(0, 'LADU', 0, :K)"));
        s.ParamByName(QStringLiteral("K")).setValue(QLatin1String(d.kind));
        s.ExecQuery();
        // Read before Close(), since the same statement object is used again for the rows and the
        // posting.
        const int head = s.AsInteger(0);
        s.Close();
        int nr = 0;
        for (const Line &l : d.lines) {
            // The article code also serves as the row's text, and one sum fills all the total
            // columns, so the totals carry no VAT of their own. The real link to an order is
            // TELL_REA_NUM, not the row number.
            s.setSQL(QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, REA_NR, ART_ID, LISASTR, KOGUS, "
                                    "HIND, HIND_VAL, KOKKU, "
                                    "KOKKU_VAL, KOKKU_SOOD, KOKKU_SOOD_VAL, KM_MAKSUST, KM_MAKSUST_VAL, "
                                    "KM_ID, TELL_REA_NUM) VALUES "
                                    "(:H, :N, :A, :A, :Q, :P, :P, :S, :S, :S, :S, :S, :S, "
                                    "(SELECT FIRST 1 KM_ID FROM KM_MAARAD WHERE KOOD = '24'), :T)"));
            s.ParamByName(QStringLiteral("H")).setValue(head);
            s.ParamByName(QStringLiteral("N")).setValue(++nr);
            s.ParamByName(QStringLiteral("A")).setValue(l.article);
            s.ParamByName(QStringLiteral("Q")).setValue(l.quantity);
            s.ParamByName(QStringLiteral("P")).setValue(l.price);
            s.ParamByName(QStringLiteral("S")).setValue(l.quantity * l.price);
            // An unlinked row must hold NULL. A 0 would be a link to an order row numbered 0.
            s.ParamByName(QStringLiteral("T")).setValue(l.orderRow > 0 ? QVariant(l.orderRow) : QVariant());
            s.ExecQuery();
            s.Close();
        }
        // PVAL_KOOD stays EUR while VAL_KOOD takes the document's currency. An order in USD
        // therefore needs a rate when a delivery is made from it.
        s.setSQL(QStringLiteral(
            "UPDATE L_DOK_HEAD SET DOK_KUUP = :D, PART_ID = :PART, LAHTE_LADU = :F, SIHT_LADU = :T, "
            "VAL_KOOD = :V, PVAL_KOOD = 'EUR', MUUDAB_LADU = :M, PART_KOHT_ID = :K, L_DOK_KIRJELDUS1 = :KIRJ "
            "WHERE L_DOK_HEAD_ID = :H"));
        s.ParamByName(QStringLiteral("D")).setValue(d.date);
        s.ParamByName(QStringLiteral("PART")).setValue(d.partId > 0 ? QVariant(d.partId) : QVariant());
        s.ParamByName(QStringLiteral("F")).setValue(d.from > 0 ? QVariant(d.from) : QVariant());
        s.ParamByName(QStringLiteral("T")).setValue(d.to > 0 ? QVariant(d.to) : QVariant());
        s.ParamByName(QStringLiteral("V")).setValue(QLatin1String(d.currency));
        s.ParamByName(QStringLiteral("M")).setValue(d.movesStock ? 1 : 0);
        s.ParamByName(QStringLiteral("K")).setValue(d.placeId > 0 ? QVariant(d.placeId) : QVariant());
        s.ParamByName(QStringLiteral("KIRJ"))
            .setValue(d.description.isEmpty() ? QVariant() : QVariant(d.description));
        s.ParamByName(QStringLiteral("H")).setValue(head);
        s.ExecQuery();
        s.Close();
        s.setSQL(QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(:H)"));
        s.ParamByName(QStringLiteral("H")).setValue(head);
        s.ExecQuery();
        const int posted = s.AsInteger(0);
        s.Close();
        t.Commit();
        // The function returns a value, so ASSERT can't be used here. A refused posting marks the
        // test as failed, and the test still runs on.
        EXPECT_EQ(posted, 0);
        return head;
    }
    // A sales order out of warehouse 1. It moves no stock itself, so the stock seen in the lists
    // comes from receipts, moves, sales and deliveries only.
    int order(int partId, const QList<Line> &lines, QDate date = kDay2, const char *currency = "EUR")
    {
        return doc({ .kind = "MYYKTELL",
            .partId = partId,
            .date = date,
            .from = 1,
            .movesStock = false,
            .lines = lines,
            .currency = currency });
    }
    // A purchase with no partner and no order behind it, so it raises the stock without touching
    // any debt. Its price of 3 differs from the order prices, which shows that deliveries take
    // theirs from the order.
    void receive(const QString &art, double quantity, int warehouse = 1)
    {
        doc({ .kind = "OST", .date = kDay1, .to = warehouse, .lines = { { art, quantity, 3 } } });
    }
    // The database-wide number of an order row, which a delivery row must name. A row that isn't
    // found gives 0, and doc() would then store the delivery as unlinked.
    int rowNum(int head, int reaNr) const
    {
        return value(
            QStringLiteral("SELECT L_DOK_REA_NUM FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1 AND REA_NR = %2")
                .arg(head)
                .arg(reaNr));
    }

    // The searched lists as "partner:article=owed/stock", in list order.
    QStringList articleRows(const QString &partners)
    {
        // The partner text stays in the window after the call, so a run started next and the
        // search that follows it use the same filter.
        window->edPartner->setText(partners);
        window->BuildQuery();
        QStringList shown;
        db::MemTable &upper = window->tamPartnerid;
        // Moving in the upper list refills the lower one, so the two loops together visit each
        // article of each partner. Both cursors end up past the last row, and tests that need a
        // certain row must move there again.
        for (upper.First(); !upper.Eof(); upper.Next()) {
            db::MemTable &lower = window->tamArtiklid;
            for (lower.First(); !lower.Eof(); lower.Next()) {
                // A stock that is NULL is shown as "-" to keep it apart from a counted 0. An
                // article that is not stocked has no figure at all.
                const db::Field *stock = lower.FieldByName(QStringLiteral("LAOJAAK"));
                shown << QStringLiteral("%1:%2=%3/%4")
                             .arg(upper.FieldByName(QStringLiteral("PART_ID"))->AsInteger())
                             .arg(lower.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed())
                             .arg(lower.FieldByName(QStringLiteral("M_TELL_VOLG"))->AsFloat())
                             .arg(stock->IsNull() ? QStringLiteral("-") : QString::number(stock->AsFloat()));
            }
        }
        return shown;
    }

    // Queues the answer to the run's parameter dialog. It must be called before the click that
    // opens the dialog, and before the answers for the boxes that follow, as the answers are given
    // in order.
    void options(bool confirm, int action = TfmKoondArveGenParams::paNothing)
    {
        norvic.boxes().answer(QStringLiteral("OK"), [confirm, action](QWidget &dialog) {
            auto *params = qobject_cast<TfmKoondArveGenParams *>(&dialog);
            // This ASSERT leaves only the callback. If another box comes first the test is marked
            // as failed but continues.
            ASSERT_NE(params, nullptr);
            EXPECT_EQ(params->windowTitle(), QStringLiteral("Arvete koostamine"));
            params->edArveKuupaev->setText(kRunDate);
            params->cbKinnitaArved->setChecked(confirm);
            params->rbAction[action]->setChecked(true);
            params->edTrykiExArv->setText(QStringLiteral("1"));
        });
    }
    // The text of a box already answered, counted back from the latest: 0 is the last one, 1 the
    // one before. Asking further back than there are boxes gives an empty text. Carriage returns
    // are dropped so that expected texts need only \n.
    QString seenBox(int back = 0)
    {
        const auto &seen = norvic.boxes().seen();
        QString text = back < seen.size() ? seen[seen.size() - 1 - back].text : QString();
        return text.remove(QLatin1Char('\r'));
    }
    // The deliveries made for the customer: "article x quantity @ price ->
    // order row", by row.
    QStringList deliveries(int partId) const
    {
        QStringList made;
        // Only heads with STATE 0 count, ordered by document and then by row. A test that delivers
        // the same order twice therefore finds the earlier delivery first.
        for (const QVariantList &r : norvic.companyRows(QStringLiteral(
                 "SELECT TRIM(R.ART_ID), R.KOGUS, R.HIND_VAL, R.TELL_REA_NUM FROM L_DOK_READ R "
                 "JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID "
                 "WHERE H.TEH_LIIK_KOOD = 'MYYKTARNE' AND H.PART_ID = %1 AND H.STATE = 0 "
                 "ORDER BY H.L_DOK_HEAD_ID, R.REA_NR")
                                                            .arg(partId)))
            made << QStringLiteral("%1 x %2 @ %3 -> %4")
                        .arg(r[0].toString())
                        .arg(r[1].toDouble())
                        .arg(r[2].toDouble())
                        .arg(r[3].toInt());
        return made;
    }
    // Leaves the cursor of the upper list on the customer, which is where the run for one customer
    // takes its partner from. It returns false when the customer is not in the list.
    bool standOn(int partId)
    {
        db::MemTable &upper = window->tamPartnerid;
        for (upper.First(); !upper.Eof(); upper.Next())
            if (upper.FieldByName(QStringLiteral("PART_ID"))->AsInteger() == partId) return true;
        return false;
    }
    // Queues two answers, one for the parameters and one for the closing summary. A run that shows
    // any other box, such as a warning, needs its answers queued one by one by the test.
    void runAll(bool confirm = true, int action = TfmKoondArveGenParams::paNothing)
    {
        options(confirm, action);
        norvic.boxes().answer(QStringLiteral("OK"));
        window->btArvedKoigileClick();
        road::settle(50);
    }

    road::Norvic norvic;
    TfmVolasTellimused *window = nullptr;
    // The main supplier of every article the test makes, and the window's filter.
    int supplier = 0;
};

// Traces one article through two warehouses. Warehouse 1 has 7 - 2 moved - 4 delivered = 1,
// warehouse 2 has 3 + 2 = 5, together 6. The debt is 10 - 4 = 6 whichever warehouse is searched.
TEST_F(VolasTellimused, OwedQuantitiesFollowTheRowLinkAndTheStockIsCountedOverAllWarehouses)
{
    const int p = customer(QStringLiteral("Võlg Puit OÜ"));
    const QString a = article(), b = article(), service = article(false);
    receive(a, 7, 1);
    receive(a, 3, 2);
    // A move between two own warehouses adds nothing to the total.
    doc({ .kind = "LIIK", .date = kDay1, .from = 1, .to = 2, .lines = { { a, 2 } } });
    // Three kinds of row: one partly delivered, one whose only delivery moves no stock, and one
    // for an article that is not stocked.
    const int o = order(p, { { a, 10 }, { b, 5 }, { service, 1 } });
    // A delivery that moves stock counts; one whose kind moves none does not.
    doc({ .kind = "MYYKTARNE",
        .partId = p,
        .date = kDay3,
        .from = 1,
        .lines = { { a, 4, 10, rowNum(o, 1) } } });
    doc({ .kind = "MYYKTARNE",
        .partId = p,
        .date = kDay3,
        .from = 1,
        .movesStock = false,
        .lines = { { b, 5, 10, rowNum(o, 2) } } });

    const QString id = QString::number(p);
    // An empty warehouse field means all warehouses together.
    window->edLadu->setText(QString());
    EXPECT_EQ(articleRows(id),
        (QStringList { id + QLatin1Char(':') + a + QStringLiteral("=6/6"),
            id + QLatin1Char(':') + b + QStringLiteral("=5/0"),
            id + QLatin1Char(':') + service + QStringLiteral("=1/-") }));
    window->edLadu->setText(QStringLiteral("1"));
    EXPECT_EQ(articleRows(id).value(0), id + QLatin1Char(':') + a + QStringLiteral("=6/1"));
    window->edLadu->setText(QStringLiteral("2"));
    EXPECT_EQ(articleRows(id).value(0), id + QLatin1Char(':') + a + QStringLiteral("=6/5"));

    // The order rows under an article: what each still owes.
    window->edLadu->setText(QStringLiteral("1"));
    // The rows under the article come from the last search, so the list is searched again after
    // the warehouse is changed.
    articleRows(id);
    // The walk in articleRows() left the cursor past the end. Going back to the first article
    // loads its order rows.
    window->tamArtiklid.First();
    ASSERT_TRUE(window->quAruRead.Active());
    ASSERT_EQ(window->quAruRead.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(window->quAruRead.FieldByName(QStringLiteral("VOLG"))->AsFloat(), 6);
    EXPECT_EQ(window->quAruRead.FieldByName(QStringLiteral("L_DOK_REA_NUM"))->AsInteger(), rowNum(o, 1));

    // A warehouse that is no number is refused in the system's words.
    window->edLadu->setText(QStringLiteral("Põhi"));
    norvic.boxes().answer(QStringLiteral("OK"));
    // Goes through the button and not BuildQuery(), so the refusal arrives as a message box for
    // the queued answer to close.
    window->btOtsi->click();
    road::settle(20);
    EXPECT_EQ(seenBox(), QStringLiteral("'Põhi' ei ole sobiv täisarv"));
}

// Article a is owed 2 + 3 = 5 from two orders and has no stock. Article c is ordered 2 and
// delivered 3, which gives a debt of -1 and, as nothing was received, a stock of -3.
TEST_F(VolasTellimused, OverDeliveredGroupsShowNegativeUnlessOnlyPositiveAndOrdersAndPlacesStandApart)
{
    const int p = customer(QStringLiteral("Võlg Kivi OÜ"));
    const QString a = article(), c = article();
    // Built from the customer's id, so each customer made this way gets a place number of its own.
    const int place = 910000 + p;
    sql(QStringLiteral(
            "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) VALUES (:P0, :P1, 'Ladu Tartus')"),
        { place, p });
    const int o1 = order(p, { { a, 2 }, { c, 2 } }, kDay1);
    // Differs from the first order in its place and in a text of 300 characters; the two later
    // groupings go by these.
    const int o2 = doc({ .kind = "MYYKTELL",
        .partId = p,
        .date = kDay2,
        .from = 1,
        .movesStock = false,
        .lines = { { a, 3 } },
        .placeId = place,
        .description = QString(300, QLatin1Char('x')) });
    doc({ .kind = "MYYKTARNE",
        .partId = p,
        .date = kDay3,
        .from = 1,
        .lines = { { c, 3, 10, rowNum(o1, 2) } } });

    const QString id = QString::number(p);
    const QString owedA = id + QLatin1Char(':') + a, owedC = id + QLatin1Char(':') + c;
    EXPECT_EQ(
        articleRows(id), (QStringList { owedA + QStringLiteral("=5/0"), owedC + QStringLiteral("=-1/-3") }));
    // Red: the stock and debt of what the stock does not cover, and every
    // cell of a row owing less than nothing.
    QAbstractItemModel *grid = window->dgrKeskmine->model();
    // Finds the column by its heading, so the check survives a change of column order. A heading
    // that is missing is reported as a failure; otherwise the returned false would satisfy
    // EXPECT_FALSE unnoticed.
    const auto red = [grid](int row, const QString &title) {
        for (int column = 0; column < grid->columnCount(); ++column)
            if (grid->headerData(column, Qt::Horizontal).toString() == title)
                return grid->data(grid->index(row, column), Qt::ForegroundRole).value<QBrush>().color()
                    == QColor(Qt::red);
        ADD_FAILURE() << title.toStdString();
        return false;
    };
    // Row 0 is article a: a debt of 5 over a stock of 0 colours those two cells and leaves the
    // name as it was. Row 1 is article c, whose negative debt colours the name as well.
    EXPECT_TRUE(red(0, QStringLiteral("LaoJääk")));
    EXPECT_TRUE(red(0, QStringLiteral("MüügiVõlg")));
    EXPECT_FALSE(red(0, QStringLiteral("ArtikliNimi")));
    EXPECT_TRUE(red(1, QStringLiteral("ArtikliNimi")));
    window->cbAinultPositiivsed->setChecked(true);
    EXPECT_EQ(articleRows(id), QStringList { owedA + QStringLiteral("=5/0") });

    // Places apart: the order with a place is a partner row of its own.
    window->cbTarnekohadEraldi->setChecked(true);
    // Both entries begin with the same partner number, because the place splits one customer into
    // two upper rows. The debt of 5 becomes 2 without a place and 3 with one.
    EXPECT_EQ(
        articleRows(id), (QStringList { owedA + QStringLiteral("=2/0"), owedA + QStringLiteral("=3/0") }));

    // Orders apart: one upper row per order, titled by its date, with the
    // order's long description cut to what the column holds.
    window->cbTarnekohadEraldi->setChecked(false);
    window->cbTellimusedEraldi->setChecked(true);
    // The filter for positive debts is still on, so the first order shows only article a. Without
    // it article c would add a third entry.
    EXPECT_EQ(articleRows(id).size(), 2);
    db::MemTable &partners = window->tamPartnerid;
    EXPECT_EQ(
        partners.FieldByName(QStringLiteral("VANIM_TELLIMUS"))->DisplayLabel, QStringLiteral("TellKuup"));
    // Keyed by the order's head id, so the check doesn't depend on the order of the rows. The
    // order without a text gives 0 and the 300 characters come back as 250.
    std::map<int, int> descriptionLength;
    for (partners.First(); !partners.Eof(); partners.Next())
        descriptionLength[partners.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger()]
            = partners.FieldByName(QStringLiteral("L_DOK_KIRJELDUS1"))->AsString().size();
    EXPECT_EQ(descriptionLength, (std::map<int, int> { { o1, 0 }, { o2, 250 } }));

    // An order opens at the order row under the cursor.
    ASSERT_TRUE(partners.Locate(QStringLiteral("L_DOK_HEAD_ID"), o2));
    // The double-click handler gets the upper grid as its argument: the order is to be opened from
    // the partner row, not from the order rows below.
    window->dgrAruReadDblClick(window->dgrUlemine);
    road::settle(50);
    auto *opened = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->HeadId(), o2);
    opened->FrameWindow()->close();
    road::settle(20);

    // Article first: the run has no partner to go by.
    window->rbArtPart->setChecked(true);
    EXPECT_FALSE(window->cbTellimusedEraldi->isVisible() && window->cbTellimusedEraldi->isVisibleTo(window));
    window->BuildQuery();
    // With articles above, a run has no customer to start from and its button is off, while a
    // single order can still be opened.
    EXPECT_FALSE(window->btArvedKoigile->isEnabled());
    EXPECT_TRUE(window->btAvaTellimus->isEnabled());
}

// The orders add up to 6 + 5 = 11 and the deliveries to 4 + 3 = 7, so 4 is owed. No delivery names
// an order row, and the one that moves no stock counts too. The stock is 4, from the moving
// delivery alone.
TEST_F(VolasTellimused, PurchaseDeliveriesCountAsSumsWhateverTheyMoveAndTheOpenRowsAreTheNewest)
{
    const int s = customer(QStringLiteral("Võlg Tarnija AS"));
    const QString a = article();
    const int older = doc({ .kind = "OSTTELL",
        .partId = s,
        .date = kDay1,
        .to = 1,
        .movesStock = false,
        .lines = { { a, 6 } } });
    const int newer = doc({ .kind = "OSTTELL",
        .partId = s,
        .date = kDay2,
        .to = 1,
        .movesStock = false,
        .lines = { { a, 5 } } });
    doc({ .kind = "OSTTARNE", .partId = s, .date = kDay3, .to = 1, .lines = { { a, 4 } } });
    doc({ .kind = "OSTTARNE",
        .partId = s,
        .date = kDay3,
        .to = 1,
        .movesStock = false,
        .lines = { { a, 3 } } });

    // From here window is the purchase list, with the same filters typed in again by open().
    open(QStringLiteral("Võlas ostutellimused"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Võlas ostutellimused"));
    // Deliveries are made for sales orders only, so the purchase list does not show the button.
    EXPECT_FALSE(window->btArvedKoigile->isVisibleTo(window));
    const QString id = QString::number(s);
    EXPECT_EQ(articleRows(id), QStringList { id + QLatin1Char(':') + a + QStringLiteral("=4/4") });
    // What is owed lies on the newest order; the older one is delivered.
    ASSERT_EQ(window->quAruRead.RecordCount(), 1);
    // The 7 delivered cover the older order's 6 first and then 1 of the newer order's 5, which
    // leaves 4 on the newer one.
    EXPECT_EQ(window->quAruRead.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger(), newer);
    EXPECT_DOUBLE_EQ(window->quAruRead.FieldByName(QStringLiteral("VOLG"))->AsFloat(), 4);
    EXPECT_EQ(window->tamArtiklid.FieldByName(QStringLiteral("VANIM_TELLIMUS"))->AsDate(), kDay2);
    (void)older;

    // Every grouping finds the same debt, dated by its newest order.
    for (const bool places : { false, true })
        for (const bool articleFirst : { false, true }) {
            SCOPED_TRACE(
                QStringLiteral("places %1, article first %2").arg(places).arg(articleFirst).toStdString());
            // Tries the four combinations of separate places and article first. Neither may change
            // the debt, its date or the number of open order rows.
            window->cbTarnekohadEraldi->setChecked(places);
            (articleFirst ? window->rbArtPart : window->rbPartArt)->setChecked(true);
            window->edPartner->setText(id);
            window->BuildQuery();
            // Upper() and Lower() are used because the partner and article lists change places
            // with the grouping.
            ASSERT_EQ(window->Upper().RecordCount(), 1);
            // Standing on the first lower row loads its order rows, which are counted at the end
            // of the round.
            window->Lower().First();
            ASSERT_EQ(window->Lower().RecordCount(), 1);
            // The debt is read from the lower list: the partners when articles stand above, the
            // articles otherwise.
            const db::MemTable &owing = articleFirst ? window->tamPartnerid : window->tamArtiklid;
            EXPECT_DOUBLE_EQ(owing.FieldByName(QStringLiteral("M_TELL_VOLG"))->AsFloat(), 4);
            EXPECT_EQ(window->Upper().FieldByName(QStringLiteral("VANIM_TELLIMUS"))->AsDate(), kDay2);
            EXPECT_EQ(window->quAruRead.RecordCount(), 1);
        }
}

// An order of 10 meets a stock of 6, so the first run delivers 6 and leaves 4 owed. After 10 more
// arrive the second run delivers just those 4. Both deliveries name the same order row and carry
// its price of 12.5.
TEST_F(VolasTellimused, AnOrderDeliveredInTwoPartsAsTheStockAllows)
{
    const int p = customer(QStringLiteral("Võlg Laud OÜ"));
    const QString a = article();
    receive(a, 6);
    const int o = order(p, { { a, 10, 12.5 } });
    const QString id = QString::number(p);
    articleRows(id);
    ASSERT_TRUE(standOn(p));
    // The two answers are for the parameters and the summary. They are queued here and not through
    // runAll(), which starts the run for all customers.
    options(true);
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvePartnerileClick();
    road::settle(50);
    const QString link = QString::number(rowNum(o, 1));
    ASSERT_EQ(deliveries(p), QStringList { a + QStringLiteral(" x 6 @ 12.5 -> ") + link });
    const QString nr = norvic
                           .companyRows(QStringLiteral("SELECT DOK_NR FROM L_DOK_HEAD WHERE PART_ID = %1 AND "
                                                       "TEH_LIIK_KOOD = 'MYYKTARNE'")
                                            .arg(p))
                           .value(0)
                           .value(0)
                           .toString();
    EXPECT_EQ(seenBox(), QStringLiteral("Koostatud arveid: 1\nArved nr: ") + nr);
    // The window searched again: 4 owed, no stock left.
    EXPECT_EQ(articleRows(id), QStringList { id + QLatin1Char(':') + a + QStringLiteral("=4/0") });

    receive(a, 10);
    articleRows(id);
    runAll();
    EXPECT_EQ(deliveries(p),
        (QStringList {
            a + QStringLiteral(" x 6 @ 12.5 -> ") + link, a + QStringLiteral(" x 4 @ 12.5 -> ") + link }));
    // An order delivered in full leaves the list altogether; it is not shown with a debt of 0.
    EXPECT_TRUE(articleRows(id).isEmpty());
    // No answer left over means that exactly the expected boxes came up. A box that never opened
    // would leave its answer waiting.
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// The stock of 7 goes to the first customer for 5, so 2 are left for the second, who ordered 5.
// With partial deliveries allowed the second gets those 2, otherwise nothing.
TEST_F(VolasTellimused, TwoCustomersShareOneStockInListOrder)
{
    const struct {
        const char *what;
        bool partial;
        double second; // what the second customer gets
    } cases[] = { { "partial deliveries", true, 2 }, { "whole deliveries only", false, 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each round makes new customers and a new article. The second customer of the first round
        // still owes 3 in the next search, but the stock of that article is used up.
        const int p = customer(QStringLiteral("Võlg Esimene OÜ"));
        const int q = customer(QStringLiteral("Võlg Teine OÜ"));
        const QString a = article();
        receive(a, 7);
        const int first = order(p, { { a, 5 } }, kDay1);
        order(q, { { a, 5 } }, kDay2);
        window->cbLubaOsitiTarne->setChecked(c.partial);
        articleRows(QString());
        window->edPartner->setText(QString());
        runAll();
        EXPECT_EQ(deliveries(p),
            QStringList { a + QStringLiteral(" x 5 @ 10 -> ") + QString::number(rowNum(first, 1)) });
        // The remaining stock is less than the 5 ordered, so a run limited to whole deliveries
        // makes no document for this customer.
        EXPECT_EQ(deliveries(q).size(), c.second > 0 ? 1 : 0);
        if (c.second > 0) {
            EXPECT_TRUE(deliveries(q).value(0).startsWith(a + QStringLiteral(" x 2 @")));
        }
        EXPECT_EQ(norvic.boxes().pending(), 0) << seenBox().toStdString();
    }
}

// The search sees 5 in stock for an order of 5, then another sale leaves 3. The run must notice
// this when it makes the document, since the figures in the list are out of date by then.
TEST_F(VolasTellimused, AWholeDeliveryTheStockNoLongerCoversIsCancelledAndTheCustomerPassedOver)
{
    const int p = customer(QStringLiteral("Võlg Terve OÜ"));
    const QString a = article();
    receive(a, 5);
    order(p, { { a, 5 } });
    window->cbLubaOsitiTarne->setChecked(false);
    articleRows(QString::number(p));
    // Someone else sells two of them after the search.
    doc({ .kind = "MYYK", .partId = p, .date = kDay3, .from = 1, .lines = { { a, 2 } } });
    // Counts documents in any state, so the comparison after the run also shows that the cancelled
    // delivery left no head behind.
    const int before
        = value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE TEH_LIIK_KOOD = 'MYYKTARNE'"));
    // Four boxes in order: the parameters, the stock warning, the reason and the summary. One
    // answer too few or in the wrong place would go to the wrong box.
    options(true);
    norvic.boxes().answer(QStringLiteral("OK")); // the document's own warning of the stock
    norvic.boxes().answer(QStringLiteral("OK")); // the reason
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(50);
    // The reason comes just before the summary, so it is the second box from the end.
    EXPECT_TRUE(seenBox(1).contains(QStringLiteral("osaline tarne ei ole lubatud")))
        << seenBox(1).toStdString();
    EXPECT_EQ(seenBox(), QStringLiteral("Koostatud arveid: 0"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE TEH_LIIK_KOOD = 'MYYKTARNE'")), before);
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

TEST_F(VolasTellimused, AnOrderInACurrencyWithoutARatePassesTheCustomerOverAndTheRunGoesOn)
{
    const int usd = customer(QStringLiteral("Võlg Dollar Inc"));
    const int eur = customer(QStringLiteral("Võlg Euro OÜ"));
    const QString a = article();
    receive(a, 10);
    // The failing order is the older one, placed before the euro order to show that the run
    // continues after a customer it had to pass over.
    order(usd, { { a, 2, 20 } }, kDay1, "USD");
    order(eur, { { a, 3, 7 } }, kDay2);
    articleRows(QString());
    window->edPartner->setText(QString());
    options(true);
    norvic.boxes().answer(QStringLiteral("OK")); // the missing rate
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(50);
    EXPECT_TRUE(seenBox(1).contains(QStringLiteral("USD puudub kurss"))) << seenBox(1).toStdString();
    EXPECT_TRUE(deliveries(usd).isEmpty());
    EXPECT_EQ(deliveries(eur).size(), 1);
    // The price of 7 is the order's; the goods were received at 3.
    EXPECT_TRUE(deliveries(eur).value(0).startsWith(a + QStringLiteral(" x 3 @ 7")));
    EXPECT_TRUE(seenBox().startsWith(QStringLiteral("Koostatud arveid: ")));
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// The run fills a delivery's rows with the head waiting for each row's
// post: the confirmed head still carries the rows' totals and their VAT,
// and a customer whose fill fails after its first row gets no delivery
// while the next customer's is whole.
TEST_F(VolasTellimused, ADeliveryFilledByTheRunCarriesTheTotalsAndVatOfItsRows)
{
    // The first order is in euros and the second in USD, so the fill breaks after one good row.
    // That row must not survive as a delivery.
    const int broken = customer(QStringLiteral("Võlg Pooleli OÜ"));
    const int p = customer(QStringLiteral("Võlg Kokku OÜ"));
    const QString a = article(), b = article();
    receive(a, 10);
    receive(b, 10);
    order(broken, { { a, 1, 4 } }, kDay1);
    order(broken, { { b, 1, 4 } }, kDay2, "USD");
    // The rows come to 3 x 12.5 = 37.5 and 2 x 7.25 = 14.5, together 52. VAT at 24% is 12.48, so
    // the customer owes 64.48.
    order(p, { { a, 3, 12.5 }, { b, 2, 7.25 } });
    // One customer at a time, because the number of boxes differs: the failing customer brings an
    // extra one between the parameters and the summary.
    for (const int partner : { broken, p }) {
        articleRows(QString::number(partner));
        ASSERT_TRUE(standOn(partner));
        options(true);
        if (partner == broken) norvic.boxes().answer(QStringLiteral("OK")); // the missing rate
        norvic.boxes().answer(QStringLiteral("OK"));
        window->btArvePartnerileClick();
        road::settle(50);
    }
    EXPECT_TRUE(deliveries(broken).isEmpty());
    ASSERT_EQ(deliveries(p).size(), 2);
    const QList<QVariantList> heads = norvic.companyRows(QStringLiteral(
        "SELECT H.L_DOK_HEAD_ID, H.KAUBAD_KOKKU_VAL, H.KOKKU_KM_TA_VAL, H.KOIK_KOKKU_VAL "
        "FROM L_DOK_HEAD H WHERE H.TEH_LIIK_KOOD = 'MYYKTARNE' AND H.PART_ID = %1 AND H.STATE = 0")
                                                             .arg(p));
    // Both rows must stand in one document; two heads with one row each would also give two
    // deliveries.
    ASSERT_EQ(heads.size(), 1);
    const QVariantList &h = heads[0];
    EXPECT_DOUBLE_EQ(h[1].toDouble(), 52);
    EXPECT_DOUBLE_EQ(h[2].toDouble(), 52);
    EXPECT_DOUBLE_EQ(h[3].toDouble(), 64.48);
    // The ledger entry made on confirming, as "account debit/credit". It balances: 64.48 on the
    // customer's account against 12.48 of VAT and 52 of sales.
    QStringList entry;
    for (const QVariantList &r : norvic.companyRows(
             QStringLiteral("SELECT TRIM(R.KONTO_NR), R.D_SUM, R.K_SUM FROM KANDE_READ R JOIN L_DOK_HEAD H "
                            "ON H.KANDE_HEAD_ID = R.HEAD_ID WHERE H.L_DOK_HEAD_ID = %1 ORDER BY 1, 2, 3")
                 .arg(h[0].toInt())))
        entry << QStringLiteral("%1 %2/%3").arg(r[0].toString()).arg(r[1].toDouble()).arg(r[2].toDouble());
    EXPECT_EQ(entry,
        (QStringList {
            QStringLiteral("1200 64.48/0"), QStringLiteral("2210 0/12.48"), QStringLiteral("4000 0/52") }));
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// With confirmation off the run stops at each document and waits for its window to close. The
// first is dropped and the run continues, the second is kept, so the summary counts one.
TEST_F(VolasTellimused, AnEditingRunGoesOnWhenTheDocumentWindowClosesAndAsksWhenNoneIsLeft)
{
    const int p = customer(QStringLiteral("Võlg Aken OÜ"));
    const int q = customer(QStringLiteral("Võlg Uks OÜ"));
    const QString a = article();
    receive(a, 10);
    order(p, { { a, 2 } }, kDay1);
    order(q, { { a, 3 } }, kDay2);
    articleRows(QString());
    window->edPartner->setText(QString());

    options(false);
    window->btArvedKoigileClick();
    road::settle(50);
    auto *first = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(first, nullptr);
    // While it waits the run holds the list window disabled, so no second search or run can be
    // started under it.
    ASSERT_TRUE(window->Busy());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(first->Desktop()->quLDokRead.RecordCount(), 1);
    // Dropping the new document asks whether to stop; going on opens the
    // next customer's.
    norvic.boxes().answer(QStringLiteral("Ei")); // "Kas soovite arvete koostamist katkestada ?"
    first->btCancel->click();
    // The next document opens only after the first window has closed, so the test waits for a
    // document window other than the first.
    ASSERT_TRUE(road::waitFor([&] {
        auto *w = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
        return w && w != first;
    }));
    auto *second = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    EXPECT_EQ(second->Desktop()->quLDokHead.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), q);
    // Read while the window is open; the id is needed at the end to cancel the document.
    const int kept = second->HeadId();
    norvic.boxes().answer(QStringLiteral("Jah")); // close a document being made
    norvic.boxes().answer(QStringLiteral("OK"));
    second->FrameWindow()->close();
    // The run ends some time after the last window closes. Checking the summary at once could find
    // the box before it.
    ASSERT_TRUE(road::waitFor([&] { return !window->Busy(); }));
    EXPECT_EQ(seenBox(), QStringLiteral("Koostatud arveid: 1"));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(norvic.boxes().pending(), 0);
    // The kept delivery was never confirmed. It is cancelled so that it doesn't stay in the demo
    // company.
    sql(QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_L_DOK(%1)").arg(kept));
}

// Both refusals come before the parameter dialog, so each click needs one answer only. The first
// run has no warehouse, the second has a warehouse but an order for 3 with nothing in stock.
TEST_F(VolasTellimused, ARunNeedsAWarehouseAndOneCustomerNeedsStock)
{
    const int p = customer(QStringLiteral("Võlg Tühi OÜ"));
    const QString a = article();
    order(p, { { a, 3 } });
    const QString id = QString::number(p);

    window->edLadu->setText(QString());
    articleRows(id);
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(20);
    EXPECT_EQ(seenBox(), QStringLiteral("Ladu määramata\n\nMäärake ladu ja seejärel vajutage 'Otsi'"));

    window->edLadu->setText(QStringLiteral("1"));
    articleRows(id);
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvePartnerileClick();
    road::settle(20);
    EXPECT_EQ(seenBox(), QStringLiteral("Ei leidnud laojäägiga artikleid"));
    EXPECT_EQ(norvic.boxes().seen().value(norvic.boxes().seen().size() - 1).title, window->windowTitle());
    // A refused run must not leave the window marked as busy.
    EXPECT_FALSE(window->Busy());
    EXPECT_TRUE(deliveries(p).isEmpty());
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// The other answer to the question asked when a document is dropped: stopping. The second
// customer's document is never opened, and the summary reports 0 together with the stop.
TEST_F(VolasTellimused, StoppingAnEditingRunAtADroppedDocumentLeavesTheOthersAlone)
{
    const int p = customer(QStringLiteral("Võlg Katus OÜ"));
    const int q = customer(QStringLiteral("Võlg Sein OÜ"));
    const QString a = article();
    receive(a, 10);
    order(p, { { a, 2 } }, kDay1);
    order(q, { { a, 3 } }, kDay2);
    articleRows(QString());
    options(false);
    window->btArvedKoigileClick();
    road::settle(50);
    auto *first = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(first, nullptr);
    norvic.boxes().answer(QStringLiteral("Jah")); // "Kas soovite arvete koostamist katkestada ?"
    norvic.boxes().answer(QStringLiteral("OK"));
    first->btCancel->click();
    ASSERT_TRUE(road::waitFor([&] { return !window->Busy(); }));
    EXPECT_EQ(seenBox(1), QStringLiteral("Kas soovite arvete koostamist katkestada ?"));
    // The question is the box before the summary, hence the second from the end.
    EXPECT_EQ(norvic.boxes().seen().value(norvic.boxes().seen().size() - 2).title, QStringLiteral("Kinnita"));
    EXPECT_EQ(seenBox(), QStringLiteral("Koostatud arveid: 0\n\nProtsess katkestatud!"));
    EXPECT_TRUE(deliveries(p).isEmpty());
    EXPECT_TRUE(deliveries(q).isEmpty());
    // No document window may be left in front once the run has stopped.
    EXPECT_EQ(qobject_cast<TfmLDokMDI *>(norvic.activeWindow()), nullptr);
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// The confirmed deliveries put out.
class VolasTellimusedOut : public VolasTellimused
{
protected:
    // Puts recorders in place of the mailer and the printer, points the invoice folder to a
    // temporary one and searches, so a test can start its run at once. One customer takes invoices
    // by e-mail, the other on paper.
    void SetUp() override
    {
        VolasTellimused::SetUp();
        // A failed ASSERT in the base set-up returns only from there. Without this check the code
        // below would go on with a null window.
        if (HasFatalFailure()) return;
        dmTolvarMainData->UserEmail = QStringLiteral("raamatupidaja@demo.ee");
        // The recorder writes into members of this fixture, so the former mailer is kept and must
        // be put back before they are destroyed.
        previousMailer = SetMailer(std::make_unique<TRecordingPdfMailer>(mails, refused));
        // Notes the number of copies for each report instead of printing it. The lambda holds this
        // fixture's pointer, so it may not outlive the test.
        previousSink = report::setPrintSink(
            [this](report::Report &r) { printed.push_back(r.PrinterSettings.Copies); });
        TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
            .WriteString(IniSectionPreferences, IniKeyArvefailideKataloog, folder.path());
        mail = customer(QStringLiteral("Võlg Post OÜ"));
        // The two addresses differ only in their capitals, and the message is expected to go to
        // one recipient.
        sql(QStringLiteral(
                "UPDATE PARTNER SET ARVE_EPOSTIGA = 1, ARVE_EPOST = 'arved@post.ee; Arved@Post.ee' "
                "WHERE PART_ID = :P0"),
            { mail });
        // An address, but the invoices go by post.
        paper = customer(QStringLiteral("Võlg Paber OÜ"));
        sql(QStringLiteral(
                "UPDATE PARTNER SET ARVE_EPOSTIGA = 0, E_POST = 'info@paber.ee' WHERE PART_ID = :P0"),
            { paper });
        const QString a = article();
        receive(a, 10);
        order(mail, { { a, 1 } }, kDay1);
        order(paper, { { a, 1 } }, kDay2);
        articleRows(QString());
    }
    // Undoes the set-up in the shared state: the print sink, the mailer and the folder setting.
    // The setting is emptied because the temporary folder it names belongs to this test only.
    void TearDown() override
    {
        report::setPrintSink(previousSink);
        // The mailer is null when the set-up stopped early, and then nothing was replaced.
        if (previousMailer) SetMailer(std::move(previousMailer));
        TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
            .WriteString(IniSectionPreferences, IniKeyArvefailideKataloog, QString());
    }
    // The output steps logged for a customer's deliveries, oldest first. As the tests below show,
    // 5 is a saved PDF, 1 a sent mail and 3 a printout; other log entries are left out.
    QList<QVariantList> logOf(int partId)
    {
        return norvic.companyRows(QStringLiteral("SELECT L.TOIMING FROM L_DOK_LOG L JOIN L_DOK_HEAD H ON "
                                                 "H.L_DOK_HEAD_ID = L.L_DOK_HEAD_ID WHERE H.PART_ID = %1 AND "
                                                 "H.TEH_LIIK_KOOD = 'MYYKTARNE' AND L.TOIMING IN (1, 3, 5) "
                                                 "ORDER BY L.L_DOK_LOG_ID")
                                      .arg(partId));
    }
    QStringList pdfs() const
    {
        return QDir(folder.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    }

    int mail = 0, paper = 0;
    testsupport::TempDir folder;
    std::vector<TMailMessage> mails;
    QString refused;
    std::unique_ptr<TMailer> previousMailer;
    // One entry for each printed report, holding its number of copies.
    std::vector<int> printed;
    report::PrintSink previousSink;
};

TEST_F(VolasTellimusedOut, SavedAndMailedDeliveriesAreCountedAndLogged)
{
    options(true, TfmKoondArveGenParams::paSavePdfAndMail);
    // Saving to a folder adds a box between the parameters and the summary, where the folder is
    // chosen.
    norvic.boxes().answer(QStringLiteral("Vali"));
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seenBox().toStdString();
    ASSERT_EQ(mails.size(), 1u);
    ASSERT_EQ(mails[0].To.size(), 1);
    EXPECT_EQ(mails[0].To.value(0).Address, QStringLiteral("arved@post.ee"));
    // The file is saved before the mail is sent, and both are logged. The customer on paper gets
    // the file only, which makes two files and one mail in the summary.
    EXPECT_EQ(logOf(mail), (QList<QVariantList> { { 5 }, { 1 } }));
    EXPECT_EQ(logOf(paper), (QList<QVariantList> { { 5 } }));
    EXPECT_EQ(pdfs().size(), 2);
    EXPECT_TRUE(seenBox().endsWith(QStringLiteral("\nSalvestatud PDF-failina: 2\nSaadetud e-postiga: 1")))
        << seenBox().toStdString();
}

TEST_F(VolasTellimusedOut, MailingAloneLeavesNoFileAndPrintingPrintsEachDelivery)
{
    // The temporary folder needs no choosing; the customer who wants no
    // mail gets only the confirmed delivery.
    options(true, TfmKoondArveGenParams::paMailPdf);
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seenBox().toStdString();
    ASSERT_EQ(mails.size(), 1u);
    // The attachment was a temporary file, and it must be gone once the run is over.
    EXPECT_FALSE(QFile::exists(mails[0].Attachments.value(0).Path));
    EXPECT_TRUE(pdfs().isEmpty());
    EXPECT_EQ(logOf(mail), (QList<QVariantList> { { 1 } }));
    EXPECT_TRUE(logOf(paper).isEmpty());
    EXPECT_EQ(deliveries(paper).size(), 1);
    EXPECT_TRUE(seenBox().endsWith(QStringLiteral("\nSaadetud e-postiga: 1"))) << seenBox().toStdString();

    // Both first orders are delivered by now, so this new order is the only debt the second run
    // finds.
    const QString a = article();
    receive(a, 4);
    order(mail, { { a, 2 } }, kDay3);
    articleRows(QString());
    // Fills the dialog here because options() always types one copy, and this run asks for two.
    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        auto *params = qobject_cast<TfmKoondArveGenParams *>(&dialog);
        ASSERT_NE(params, nullptr);
        params->edArveKuupaev->setText(kRunDate);
        params->cbKinnitaArved->setChecked(true);
        params->rbAction[TfmKoondArveGenParams::paPrint]->setChecked(true);
        params->edTrykiExArv->setText(QStringLiteral("2"));
    });
    norvic.boxes().answer(QStringLiteral("OK"));
    window->btArvedKoigileClick();
    road::settle(50);
    // A single report printed with 2 copies, not two reports.
    EXPECT_EQ(printed, std::vector<int> { 2 });
    // The mail belongs to the first run's delivery and the printout to the second's. The log is
    // read by customer, so both appear.
    EXPECT_EQ(logOf(mail), (QList<QVariantList> { { 1 }, { 3 } }));
    EXPECT_TRUE(seenBox().endsWith(QStringLiteral("\nTrükitud: 1"))) << seenBox().toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

} // namespace
} // namespace volastelltest
