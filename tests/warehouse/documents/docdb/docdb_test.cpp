// The warehouse documents' life in the company database: new documents and
// their numbers, confirming (states and stock), editing and cancelling a
// version, deleting whole or not at all, merging rows into a consolidating
// document, every refusal code, the partner's debts recorded for a
// document, and the article list's last purchase price over confirmed rows.

#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/articles/articlelist.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace docdb_test
{

// Articles LAUD and KRUVI, the partner 900 and the warehouses 1 and 2. A
// head and a row written by hand with the keys 1 (as imports and the
// demonstration company write them) stand before the procedures' keys; an
// entry of type OAR carries the number 40 and the hand-written head 41, an
// entry of type TAG the number 45.
// The partner's sub-account 77 on the receivables account 1200 holds the
// journal rows that the recorded debts are made of.
class LDocs : public companytest::MasterDataSuite<LDocs>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("LDOK"),
            .file = QStringLiteral("ldok.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')",
                "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2020-01-01', "
                "0.8, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('LAUD', 'Voodrilaud', 'm', 4, 'EUR', 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('KRUVI', 'Puidukruvi', 'pk', 100, 'USD', 1, 1)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI) VALUES (24, 24, 'Käibemaks 24%')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Poeladu')",
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, DOK_TYYP, DOK_NR) VALUES (1, 1, 'OAR', 40)",
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, DOK_TYYP, DOK_NR) VALUES (2, 2, 'TAG', 45)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE) "
                "VALUES (1, 41, 'OAR', 1, 0)",
                "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, KOGUS) "
                "VALUES (NEXT VALUE FOR GEN_L_DOK_READ_ID, 1, 'LAUD', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2000', 'Hankijad', 1)",
                "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (900, 1, 77)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, RES_OPT) VALUES ('MYYK', 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, RES_OPT) VALUES ('LAEK', 4)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, RES_OPT) VALUES ('OST', 1)",
            } });
    }

protected:
    // A statement with the values bound as :P0, :P1, ... in a transaction of
    // its own that does not wait for locks, committed; its rows (the
    // outputs of an executed procedure are one row).
    QList<QVariantList> sql(const QString &text, const QVariantList &values = {})
    {
        db::Transaction t(&dm->dbFirma);
        t.Params = db::ReadCommittedNoWait();
        t.StartTransaction();
        QList<QVariantList> out;
        try {
            out = run(t, text, values);
        } catch (...) {
            t.Rollback();
            throw;
        }
        t.Commit();
        return out;
    }
    static QList<QVariantList> run(db::Transaction &t, const QString &text, const QVariantList &values)
    {
        db::SqlStatement s(&t);
        s.setSQL(text);
        for (int i = 0; i < values.size(); ++i)
            s.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
        s.ExecQuery();
        QList<QVariantList> out;
        const bool select = text.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
        for (; s.FieldCount() > 0 && (select ? !s.Eof() : out.isEmpty());) {
            QVariantList row;
            for (int i = 0; i < s.FieldCount(); ++i)
                row << s.Value(i);
            out << row;
            if (select) s.Next();
        }
        s.Close();
        return out;
    }
    QVariant one(const QString &text, const QVariantList &values = {})
    {
        return companytest::firstValue(sql(text, values));
    }

    int newDoc(const char *type, const QString &head = QString(), int family = 0)
    {
        const int id = one(QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(0, :P0, :P1, :P0)"),
            { QString::fromLatin1(type), family })
                           .toInt();
        if (!head.isEmpty()) setHead(id, head);
        return id;
    }
    void setHead(int id, const QString &assignments)
    {
        sql(QStringLiteral("UPDATE L_DOK_HEAD SET %1 WHERE L_DOK_HEAD_ID = :P0").arg(assignments), { id });
    }
    // A row with a key from the module's sequence that numbers it, no state
    // and no copies of the head.
    int addRow(int head, const char *article, double quantity, double cost = 0, const QString &more = {})
    {
        const int id = one(QStringLiteral("SELECT NEXT VALUE FOR L_DOK_READ_ID FROM RDB$DATABASE")).toInt();
        sql(QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, "
                           "SOETUS_SISSE) VALUES (:P0, :P1, :P2, :P3, :P4, :P5)"),
            { id, head, id, QString::fromLatin1(article), quantity, cost });
        if (!more.isEmpty())
            sql(QStringLiteral("UPDATE L_DOK_READ SET %1 WHERE L_DOK_READ_ID = :P0").arg(more), { id });
        return id;
    }
    // A purchase into a warehouse, confirmed.
    int purchase(const char *article, double quantity, int warehouse = 1, const QString &date = "2024-03-01")
    {
        const int id = newDoc("OAR",
            QStringLiteral("PART_ID = 900, SIHT_LADU = %1, MUUDAB_LADU = 1, DOK_KUUP = '%2'")
                .arg(warehouse)
                .arg(date));
        addRow(id, article, quantity, 5);
        EXPECT_EQ(post(id), 0);
        return id;
    }

    int post(int id) { return one(QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(:P0)"), { id }).toInt(); }
    int edit(int id)
    {
        return one(QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_L_DOK(:P0)"), { id }).toInt();
    }
    int cancel(int id)
    {
        return one(QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_L_DOK(:P0)"), { id }).toInt();
    }
    int remove(int id)
    {
        return one(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_L_DOK(:P0)"), { id }).toInt();
    }
    void merge(int source, int target, double rate = 1, double baseRate = 1)
    {
        sql(QStringLiteral("EXECUTE PROCEDURE KOONDA_LDOK_READ(:P0, :P1, :P2, :P3)"),
            { source, target, rate, baseRate });
    }

    QVariant head(int id, const char *column)
    {
        return one(
            QStringLiteral("SELECT %1 FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = :P0").arg(QLatin1String(column)),
            { id });
    }
    int state(int id) { return head(id, "STATE").isNull() ? -1 : head(id, "STATE").toInt(); }
    // The states of a version's rows, in row order.
    std::vector<int> rowStates(int id)
    {
        std::vector<int> out;
        for (const QVariantList &r :
            sql(QStringLiteral("SELECT STATE FROM L_DOK_READ WHERE L_DOK_HEAD_ID = :P0 ORDER BY REA_NR"),
                { id }))
            out.push_back(r[0].toInt());
        return out;
    }
    // What the confirmed rows leave of an article in a warehouse.
    double stock(const char *article, int warehouse)
    {
        return one(QStringLiteral("SELECT COALESCE(SUM(IIF(SIHT_LADU = :P1, KOGUS, 0)) - SUM(IIF(LAHTE_LADU "
                                  "= :P1, KOGUS, 0)), 0) FROM L_DOK_READ "
                                  "WHERE ART_ID = :P0 AND STATE = 0 AND MUUDAB_LADU = 1"),
            { QString::fromLatin1(article), warehouse })
            .toDouble();
    }

    ui::ScriptedScope boxes;
};

TEST_F(LDocs, ANewDocumentIsNumberedAndCountsAsStockOnlyOnceConfirmed)
{
    const double before = stock("LAUD", 1), otherBefore = stock("LAUD", 2);
    const int first = newDoc("OAR",
        QStringLiteral("PART_ID = 900, SIHT_LADU = 1, MUUDAB_LADU = 1, "
                       "MUUDAB_BRONNI = 1, DOK_KUUP = '2024-03-04'"));
    const int second = newDoc("OAR", {}, first);
    // Above the hand-written key 1 and past both numbers the type carries.
    EXPECT_GT(first, 1);
    EXPECT_EQ(head(first, "DOK_NR").toInt(), 42);
    EXPECT_EQ(head(second, "DOK_NR").toInt(), 43);
    EXPECT_EQ(head(first, "DOK_PEREKOND_ID").toInt(), first); // a family of its own
    EXPECT_EQ(head(second, "DOK_PEREKOND_ID").toInt(), first);
    const int ret = newDoc("TAG");
    EXPECT_EQ(head(ret, "DOK_NR").toInt(), 46);
    EXPECT_EQ(state(first), 5);
    EXPECT_EQ(head(first, "VERSIOON").toInt(), 1);
    EXPECT_EQ(head(first, "PVAL_KOOD").toString(), QStringLiteral("EUR"));

    // The row names no state: it must not count while the document is new.
    const int row = addRow(first, "LAUD", 10, 5);
    const int own = addRow(first, "LAUD", 3, 5, QStringLiteral("SIHT_LADU = 2, SIHT_LADU_ERINEV = 1"));
    EXPECT_GT(row, 1);
    EXPECT_EQ(rowStates(first), (std::vector<int> { 5, 5 }));
    EXPECT_DOUBLE_EQ(stock("LAUD", 1), before);

    EXPECT_EQ(post(first), 0);
    EXPECT_EQ(state(first), 0);
    EXPECT_FALSE(head(first, "L_DOK_KINNITATUD").isNull());
    EXPECT_EQ(rowStates(first), (std::vector<int> { 0, 0 }));
    EXPECT_DOUBLE_EQ(stock("LAUD", 1), before + 10);
    EXPECT_DOUBLE_EQ(stock("LAUD", 2), otherBefore + 3); // the row that keeps a warehouse of its own
    const QList<QVariantList> copies
        = sql(QStringLiteral("SELECT TRIM(DOK_TYYP_KOOD), DOK_KUUP, PART_ID, SIHT_LADU, MUUDAB_BRONNI, "
                             "PVAL_KOOD, L_DOK_REA_NUM FROM L_DOK_READ WHERE L_DOK_READ_ID = :P0"),
            { row });
    EXPECT_EQ(copies[0], (QVariantList { "OAR", QDate(2024, 3, 4), 900, 1, 1, "EUR", row }));
    EXPECT_EQ(
        one(QStringLiteral("SELECT SIHT_LADU FROM L_DOK_READ WHERE L_DOK_READ_ID = :P0"), { own }).toInt(),
        2);

    // A transfer moves the stock between the two warehouses.
    const int transfer = newDoc(
        "YLE", QStringLiteral("LAHTE_LADU = 1, SIHT_LADU = 2, MUUDAB_LADU = 1, DOK_KUUP = '2024-03-05'"));
    addRow(transfer, "LAUD", 4);
    EXPECT_EQ(post(transfer), 0);
    EXPECT_DOUBLE_EQ(stock("LAUD", 1), before + 6);
    EXPECT_DOUBLE_EQ(stock("LAUD", 2), otherBefore + 7);
    EXPECT_EQ(cancel(second), 0);
    EXPECT_EQ(cancel(ret), 0);
}

// A row written without a key takes the module's next one and, unless it
// has a number of its own, is numbered by it; a row written with its key
// keeps the number it gives, none included. Both sequences stay past it.
TEST_F(LDocs, AKeylessRowIsKeyedAndNumberedByItsInsert)
{
    const int doc = newDoc("OAR");
    const int keyed = addRow(doc, "LAUD", 1);
    const auto insert = [&](const QString &columns, const QString &values) {
        return sql(QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, ART_ID%1) VALUES (:P0, 'LAUD'%2) "
                                  "RETURNING L_DOK_READ_ID, REA_NR, L_DOK_REA_NUM")
                       .arg(columns, values),
            { doc })
            .value(0);
    };
    const QVariantList plain = insert({}, {});
    ASSERT_EQ(plain.size(), 3);
    const int key = plain[0].toInt();
    EXPECT_GT(key, keyed);
    EXPECT_EQ(plain[1].toInt(), key);
    EXPECT_EQ(plain[2].toInt(), key);
    const QVariantList numbered = insert(QStringLiteral(", REA_NR"), QStringLiteral(", 2"));
    EXPECT_GT(numbered[0].toInt(), key);
    EXPECT_EQ(numbered[1].toInt(), 2);
    const QVariantList ownKey
        = insert(QStringLiteral(", L_DOK_READ_ID"), QStringLiteral(", %1").arg(key + 10));
    EXPECT_EQ(ownKey[0].toInt(), key + 10);
    EXPECT_TRUE(ownKey[1].isNull());
    for (const char *sequence : { "L_DOK_READ_ID", "GEN_L_DOK_READ_ID" })
        EXPECT_GE(one(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(sequence)))
                      .toInt(),
            key + 10)
            << sequence;
    EXPECT_EQ(cancel(doc), 0);
}

TEST_F(LDocs, AnEditIsANewVersionAndTheValidOneStaysUntilItIsConfirmed)
{
    const double before = stock("KRUVI", 2);
    const int valid = purchase("KRUVI", 8, 2);
    const int firstRow = one(
        QStringLiteral("SELECT MIN(L_DOK_READ_ID) FROM L_DOK_READ WHERE L_DOK_HEAD_ID = :P0"), { valid })
                             .toInt();
    sql(QStringLiteral("INSERT INTO L_DOK_KM (L_DOK_HEAD_ID, KM_ID, ALUNE_SUMMA) "
                       "VALUES (:P0, 24, 40)"),
        { valid });
    sql(QStringLiteral("INSERT INTO L_LISA_KULUD (OMANIK_ID, KULUDOK_ID, LISA_SOETUSE_LISAKULUD) "
                       "VALUES (:P0, 1, 2.5)"),
        { valid });
    sql(QStringLiteral(
            "INSERT INTO L_DOK_SALDOD (L_DOK_HEAD_ID, SALDO_SELGITUS, SALDO_SUM_VAL, SALDO_VAL_KOOD) "
            "VALUES (:P0, 'Võlg', 12, 'EUR')"),
        { valid });

    const int editing = edit(valid);
    ASSERT_GT(editing, valid);
    EXPECT_EQ(state(valid), 4);
    EXPECT_EQ(state(editing), 3);
    EXPECT_EQ(head(editing, "VERSIOON").toInt(), 2);
    EXPECT_EQ(head(editing, "DOK_NR"), head(valid, "DOK_NR"));
    EXPECT_EQ(rowStates(valid), (std::vector<int> { 0 }));
    EXPECT_EQ(rowStates(editing), (std::vector<int> { 3 }));
    for (const char *table : { "L_DOK_KM WHERE L_DOK_HEAD_ID", "L_LISA_KULUD WHERE OMANIK_ID",
             "L_DOK_SALDOD WHERE L_DOK_HEAD_ID" })
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM %1 = :P0").arg(QLatin1String(table)), { editing })
                      .toInt(),
            1)
            << table;
    // The row keeps its number through the versions.
    EXPECT_EQ(
        one(QStringLiteral("SELECT L_DOK_REA_NUM FROM L_DOK_READ WHERE L_DOK_HEAD_ID = :P0"), { editing })
            .toInt(),
        firstRow);

    sql(QStringLiteral("UPDATE L_DOK_READ SET KOGUS = 5 WHERE L_DOK_HEAD_ID = :P0"), { editing });
    addRow(editing, "LAUD", 1);
    EXPECT_DOUBLE_EQ(stock("KRUVI", 2), before + 8); // the valid version counts until the edit is confirmed

    EXPECT_EQ(post(editing), 0);
    EXPECT_EQ(state(valid), 1);
    EXPECT_EQ(rowStates(valid), (std::vector<int> { 1 }));
    EXPECT_EQ(state(editing), 0);
    EXPECT_EQ(rowStates(editing), (std::vector<int> { 0, 0 }));
    EXPECT_DOUBLE_EQ(stock("KRUVI", 2), before + 5);
}

TEST_F(LDocs, CancellingReturnsToThePreviousVersionOrLeavesNothingOfANewOne)
{
    const int valid = purchase("LAUD", 2);
    sql(QStringLiteral("INSERT INTO L_DOK_LOG (L_DOK_HEAD_ID, TOIMING) VALUES (:P0, 3)"), { valid });
    const int editing = edit(valid);
    sql(QStringLiteral("INSERT INTO L_DOK_LOG (L_DOK_HEAD_ID, TOIMING) VALUES (:P0, 4)"), { editing });
    sql(QStringLiteral("INSERT INTO L_DOK_KM (L_DOK_HEAD_ID, KM_ID) VALUES (:P0, 24)"), { editing });

    EXPECT_EQ(cancel(editing), valid);
    EXPECT_EQ(state(valid), 0);
    EXPECT_EQ(state(editing), -1);
    EXPECT_TRUE(rowStates(editing).empty());
    EXPECT_EQ(
        one(QStringLiteral("SELECT COUNT(*) FROM L_DOK_KM WHERE L_DOK_HEAD_ID = :P0"), { editing }).toInt(),
        0);
    // The log of the dropped version stays with the document.
    EXPECT_EQ(
        one(QStringLiteral("SELECT COUNT(*) FROM L_DOK_LOG WHERE L_DOK_HEAD_ID = :P0"), { valid }).toInt(),
        2);
    // It can be edited again.
    const int again = edit(valid);
    EXPECT_GT(again, 0);
    EXPECT_EQ(cancel(again), valid);

    const int fresh = newDoc("OAR");
    addRow(fresh, "LAUD", 1);
    EXPECT_EQ(cancel(fresh), 0);
    EXPECT_EQ(state(fresh), -1);
    EXPECT_TRUE(rowStates(fresh).empty());
    // A version that is not being made is left as it is.
    EXPECT_EQ(cancel(valid), valid);
    EXPECT_EQ(cancel(987654), 0);
}

// A document begun and dropped again leaves no hole behind the last
// number: cancelled or deleted, the next new document of the type takes its
// number. One from the middle is not handed out again, so no later document
// lands between earlier ones, and another type's series is not touched.
TEST_F(LDocs, ADroppedNewDocumentGivesBackTheLastNumber)
{
    const auto number = [&](int id) { return head(id, "DOK_NR").toInt(); };
    const int other = newDoc("TAG");
    for (const bool deleting : { false, true }) {
        SCOPED_TRACE(deleting ? "deleted" : "cancelled");
        const int dropped = newDoc("OAR");
        const int taken = number(dropped);
        EXPECT_EQ(deleting ? remove(dropped) : cancel(dropped), 0);
        const int next = newDoc("OAR");
        EXPECT_EQ(number(next), taken);
        EXPECT_EQ(cancel(next), 0);
    }
    const int middle = newDoc("OAR");
    const int last = newDoc("OAR");
    EXPECT_EQ(cancel(middle), 0);
    const int after = newDoc("OAR");
    EXPECT_EQ(number(after), number(last) + 1);
    const int otherNext = newDoc("TAG");
    EXPECT_EQ(number(otherNext), number(other) + 1);
    for (const int id : { after, last, otherNext, other })
        EXPECT_EQ(cancel(id), 0);
}

TEST_F(LDocs, ADeletionIsWholeOrNothing)
{
    const int valid = purchase("LAUD", 6, 2);
    EXPECT_EQ(remove(valid), 0);
    EXPECT_EQ(state(valid), 2);
    EXPECT_EQ(rowStates(valid), (std::vector<int> { 2 }));
    EXPECT_FALSE(head(valid, "DELETED_BY").isNull());

    // Deleting the editing version deletes the document.
    const int corrected = purchase("LAUD", 1, 2);
    const int editing = edit(corrected);
    EXPECT_EQ(remove(editing), 0);
    EXPECT_EQ(state(editing), -1);
    EXPECT_EQ(state(corrected), 2);
    EXPECT_EQ(rowStates(corrected), (std::vector<int> { 2 }));

    const int fresh = newDoc("OAR");
    addRow(fresh, "LAUD", 1);
    EXPECT_EQ(remove(fresh), 0);
    EXPECT_EQ(state(fresh), -1);
    EXPECT_TRUE(rowStates(fresh).empty());

    // Another transaction holds a row: the head must not be left deleted
    // without it.
    const int held = purchase("LAUD", 2, 2);
    db::Transaction other(&dm->dbFirma);
    other.Params = db::ReadCommittedNoWait();
    other.StartTransaction();
    run(other, QStringLiteral("UPDATE L_DOK_READ SET LISASTR = 'x' WHERE L_DOK_HEAD_ID = :P0"), { held });
    EXPECT_EQ(remove(held), -4);
    other.Rollback();
    EXPECT_EQ(state(held), 0);
    EXPECT_EQ(rowStates(held), (std::vector<int> { 0 }));
    EXPECT_EQ(remove(held), 0);
}

TEST_F(LDocs, EveryRefusalHasItsCodeAndChangesNothing)
{
    const int deleted = purchase("LAUD", 1);
    ASSERT_EQ(remove(deleted), 0);
    const int corrected = purchase("LAUD", 1);
    const int editing = edit(corrected);
    const int fresh = newDoc("OAR");
    const int credited = purchase("LAUD", 1);
    const int creditNote = purchase("LAUD", 1);
    setHead(credited, QStringLiteral("KREDITEERITUD_ID = %1").arg(creditNote));
    // Credited by a document that is gone: free again.
    const int creditedByGone = purchase("LAUD", 1);
    setHead(creditedByGone, QStringLiteral("KREDITEERITUD_ID = %1").arg(deleted));
    const int source = purchase("LAUD", 1);
    const int invoice = newDoc("MYA", QStringLiteral("PART_ID = 900"));
    merge(source, invoice);
    ASSERT_EQ(post(invoice), 0);
    // A confirmed stock count of warehouse 2 on 31.03 covers the documents
    // before it.
    const int counted = purchase("KRUVI", 1, 2, "2024-03-10");
    const int uncounted = purchase("KRUVI", 1, 2, "2024-04-02");
    const int late = newDoc("OAR", QStringLiteral("SIHT_LADU = 2, MUUDAB_LADU = 1, DOK_KUUP = '2024-03-20'"));
    addRow(late, "KRUVI", 1);
    const int lateEdit = edit(uncounted);
    sql(QStringLiteral("UPDATE L_DOK_HEAD SET DOK_KUUP = '2024-03-15' WHERE L_DOK_HEAD_ID = :P0"),
        { lateEdit });
    sql("INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD) "
        "VALUES (1, '2024-03-31', 2, 'Märts', 1)");

    const struct {
        const char *what;
        int result, expected;
    } cases[] = {
        { "edit unknown", edit(987654), -5 },
        { "edit deleted", edit(deleted), -6 },
        { "edit an editing version", edit(editing), -2 },
        { "edit valid being edited", edit(corrected), -4 },
        { "edit new", edit(fresh), -2 },
        { "edit credited", edit(credited), -8 },
        { "edit consolidated", edit(source), -9 },
        { "confirm unknown", post(987654), -5 },
        { "confirm deleted", post(deleted), -6 },
        { "confirm valid", post(invoice), -2 },
        { "confirm valid being edited", post(corrected), -4 },
        { "confirm before the count", post(late), -11 },
        { "confirm moving the date before the count", post(lateEdit), -11 },
        { "delete unknown", remove(987654), -5 },
        { "delete deleted", remove(deleted), -6 },
        { "delete valid being edited", remove(corrected), -4 },
        { "delete credited", remove(credited), -8 },
        { "delete consolidated", remove(source), -9 },
        { "delete consolidating", remove(invoice), -10 },
        { "delete counted", remove(counted), -11 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(state(corrected), 4);
    EXPECT_EQ(state(editing), 3);
    EXPECT_EQ(state(late), 5);
    EXPECT_EQ(state(lateEdit), 3);
    EXPECT_EQ(state(uncounted), 4);
    for (const int id : { credited, source, invoice, counted })
        EXPECT_EQ(state(id), 0) << id;

    // Once a correction is confirmed the old version says so.
    ASSERT_EQ(post(editing), 0);
    EXPECT_EQ(edit(corrected), -7);
    EXPECT_EQ(remove(corrected), -7);
    EXPECT_EQ(post(corrected), -7);
    EXPECT_GT(edit(creditedByGone), 0);
    // A document dated after the count is free.
    EXPECT_EQ(cancel(lateEdit), uncounted);
    EXPECT_EQ(remove(uncounted), 0);
    EXPECT_EQ(cancel(late), 0);
    sql("DELETE FROM INV_PAIS WHERE INV_PAIS_ID = 1");

    // A number given twice is refused by name.
    EXPECT_THROW(sql(QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(41, 'OAR', 0, 'OAR')")), db::DbError);
    EXPECT_THROW(sql(QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(0, '', 0, 'OAR')")), db::DbError);
}

TEST_F(LDocs, MergedRowsComeWithTheirSourceAndTheLinksFollowTheVersions)
{
    const int a = purchase("LAUD", 2);
    const int b = purchase("KRUVI", 3);
    sql(QStringLiteral("UPDATE L_DOK_READ SET HIND = 10, HIND_VAL = 20, KOKKU_VAL = 40, KOKKU = 20 "
                       "WHERE L_DOK_HEAD_ID = :P0"),
        { a });
    int invoice = newDoc("MYA", QStringLiteral("PART_ID = 900"));
    addRow(invoice, "LAUD", 1);
    merge(a, invoice, 0.5, 2);
    merge(b, invoice);
    const QList<QVariantList> rows
        = sql(QStringLiteral("SELECT REA_NR, ART_ID, HIND, HIND_VAL, KOKKU_VAL, KOONDATAV_DOK, STATE "
                             "FROM L_DOK_READ WHERE L_DOK_HEAD_ID = :P0 ORDER BY REA_NR"),
            { invoice });
    ASSERT_EQ(rows.size(), 3);
    EXPECT_GT(rows[1][0].toInt(), rows[0][0].toInt()); // after the document's own row
    EXPECT_EQ(rows[1][1].toString().trimmed(), QStringLiteral("LAUD"));
    EXPECT_DOUBLE_EQ(rows[1][2].toDouble(), 20); // base currency times 2
    EXPECT_DOUBLE_EQ(rows[1][3].toDouble(), 10); // document currency times 0.5
    EXPECT_DOUBLE_EQ(rows[1][4].toDouble(), 20);
    EXPECT_EQ(rows[1][5].toInt(), a);
    EXPECT_EQ(rows[2][5].toInt(), b);
    EXPECT_EQ(rows[1][6].toInt(), 5);
    EXPECT_EQ(head(a, "KOONDAV_DOK").toInt(), invoice);

    // Refusals: a source taken already, a source that is not valid, a
    // target that is.
    EXPECT_THROW(merge(a, invoice), db::DbError);
    const int other = newDoc("MYA");
    EXPECT_THROW(merge(other, invoice), db::DbError);
    const int free = purchase("LAUD", 1);
    EXPECT_THROW(merge(free, b), db::DbError);
    EXPECT_TRUE(head(free, "KOONDAV_DOK").isNull());

    // Cancelling the invoice frees its sources.
    EXPECT_EQ(cancel(invoice), 0);
    EXPECT_TRUE(head(a, "KOONDAV_DOK").isNull());
    invoice = newDoc("MYA", QStringLiteral("PART_ID = 900"));
    merge(a, invoice);
    merge(b, invoice);
    ASSERT_EQ(post(invoice), 0);
    EXPECT_EQ(edit(a), -9);

    // A correction of the invoice without a's row frees a; b names the new
    // version.
    const int corrected = edit(invoice);
    sql(QStringLiteral("DELETE FROM L_DOK_READ WHERE L_DOK_HEAD_ID = :P0 AND KOONDATAV_DOK = :P1"),
        { corrected, a });
    ASSERT_EQ(post(corrected), 0);
    EXPECT_TRUE(head(a, "KOONDAV_DOK").isNull());
    EXPECT_EQ(head(b, "KOONDAV_DOK").toInt(), corrected);
    EXPECT_GT(edit(a), 0);
    EXPECT_EQ(cancel(other), 0);
}

TEST_F(LDocs, TheDebtsRecordedForADocumentAreThePartnersOpenItemsOfItsSide)
{
    // Reference 1: invoiced 100, paid 40; reference 2 after the date;
    // reference 3 a prepayment of 30; a purchase of the partner on the
    // payables side; the document's own entry.
    const char *rows[] = {
        "(1, 1, '1200', 77, 1, 100, 0, 'MYYK', 'MYA', 501, '2024-03-01')",
        "(2, 1, '1200', 77, 1, 0, 40, 'LAEK', 'PANK', 1, '2024-03-05')",
        "(3, 1, '1200', 77, 2, 50, 0, 'MYYK', 'MYA', 502, '2024-03-20')",
        "(4, 1, '1200', 77, 3, 0, 30, 'LAEK', 'PANK', 2, '2024-03-06')",
        "(5, 1, '2000', 77, 4, 0, 70, 'OST', 'OAR', 9, '2024-03-02')",
        "(6, 1, '1200', 77, 5, 25, 0, 'MYYK', 'MYA', 777, '2024-03-09')",
    };
    for (const char *r : rows)
        sql(QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, D_SUM, K_SUM, "
            "TEH_LIIK, DOK_TYYP, DOK_NR, RES_KUUP) VALUES %1")
                .arg(QLatin1String(r)));
    sql("UPDATE KANDE_READ SET D_SUM_VAL = D_SUM, K_SUM_VAL = K_SUM, VAL_KOOD = 'EUR', STATE = 0 "
        "WHERE REA_ID <= 6");
    const int doc = newDoc("MYA", QStringLiteral("PART_ID = 900, DOK_KUUP = '2024-03-15'"));
    sql(QStringLiteral("UPDATE L_DOK_HEAD SET DOK_NR = 777 WHERE L_DOK_HEAD_ID = :P0"), { doc });
    sql(QStringLiteral(
            "INSERT INTO RES_LDOK_VOLG_ETTE (L_DOK_HEAD_ID, PART_ID, VOLG) VALUES (:P0, 900, 999)"),
        { doc });
    const QString generate = QStringLiteral("EXECUTE PROCEDURE RES_GEN_LDOK_SALDO(:P0, :P1, :P2)");
    const QString read = QStringLiteral("SELECT ARVE_ID, VOLG, LAEKUMINE, VABA_SUMMA, VAL_KOOD FROM "
                                        "RES_LDOK_VOLG_ETTE WHERE L_DOK_HEAD_ID = :P0 ORDER BY ARVE_ID");

    sql(generate, { doc, QVariant(), 2 }); // until the document's date
    EXPECT_EQ(sql(read, { doc }), (QList<QVariantList> { { 1, 60, 0, 60, "EUR" }, { 3, 0, 30, 30, "EUR" } }));

    sql(generate, { doc, QDate(2024, 3, 31), 4 });
    EXPECT_EQ(sql(read, { doc }).size(), 3);
    sql(generate, { doc, QDate(2024, 3, 31), 1 }); // the payables side
    EXPECT_EQ(sql(read, { doc }), (QList<QVariantList> { { 4, 70, 0, 70, "EUR" } }));
    sql(generate, { doc, QDate(2024, 3, 31), 0 });
    EXPECT_TRUE(sql(read, { doc }).isEmpty());
    EXPECT_THROW(sql(generate, { 987654, QVariant(), 2 }), db::DbError);
}

// "Näita viimast ostuhinda": the newest confirmed purchase's unit cost in
// the base currency of today, and the base price converted likewise.
TEST_F(LDocs, TheArticleListShowsTheLastPurchasePriceInTheBaseCurrency)
{
    purchase("LAUD", 1, 1, "2025-01-10");
    const int newest = purchase("LAUD", 1, 1, "2025-02-10");
    sql(QStringLiteral("UPDATE L_DOK_READ SET SOETUS_SISSE = 7 WHERE L_DOK_HEAD_ID = :P0"), { newest });
    // Newer, but not confirmed, and not a purchase.
    const int draft = newDoc("OAR",
        QStringLiteral("PART_ID = 900, SIHT_LADU = 1, MUUDAB_LADU = 1, "
                       "DOK_KUUP = '2025-05-01'"));
    addRow(draft, "LAUD", 1, 9);
    const int returned = newDoc(
        "MYA", QStringLiteral("PART_ID = 900, SIHT_LADU = 1, MUUDAB_LADU = 1, DOK_KUUP = '2025-05-02'"));
    addRow(returned, "LAUD", 1, 11);
    ASSERT_EQ(post(returned), 0);
    // A purchase whose amounts are kept in dollars.
    const int dollars = newDoc("OAR",
        QStringLiteral("PART_ID = 900, SIHT_LADU = 1, MUUDAB_LADU = 1, DOK_KUUP = '2025-06-01', "
                       "PVAL_KOOD = 'USD'"));
    addRow(dollars, "KRUVI", 2, 10);
    ASSERT_EQ(post(dollars), 0);

    auto list = std::unique_ptr<TfmArtiklidList>(
        TfmListBaas::NewList<TfmArtiklidList>(nullptr, &dm->trBaasAndmed, true, 0));
    list->cbNaitaViimastOstuHinda->setChecked(true);
    list->RunQuery(true);
    db::DataSet &ds = *list->GetDataSet();
    ds.FetchAll();
    QMap<QString, std::pair<double, double>> prices;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        ds.setRecNo(r);
        prices[ds.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed()]
            = { ds.FieldByName(QStringLiteral("VIIMANE_OSTU_SOETUS"))->AsFloat(),
                  ds.FieldByName(QStringLiteral("BAASHIND_PVAL"))->AsFloat() };
    }
    ASSERT_TRUE(prices.contains(QStringLiteral("LAUD")) && prices.contains(QStringLiteral("KRUVI")));
    EXPECT_DOUBLE_EQ(prices[QStringLiteral("LAUD")].first, 7);
    EXPECT_DOUBLE_EQ(prices[QStringLiteral("LAUD")].second, 4);
    EXPECT_NEAR(prices[QStringLiteral("KRUVI")].first, 8, 1e-4);
    EXPECT_NEAR(prices[QStringLiteral("KRUVI")].second, 80, 1e-4);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("VIIMANE_OSTU_SOETUS"))->Visible);
    EXPECT_EQ(cancel(draft), 0);
}

} // namespace docdb_test
