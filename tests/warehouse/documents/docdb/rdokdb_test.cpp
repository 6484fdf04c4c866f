// The cash documents' life in the company database: new documents and their
// numbers, editing and confirming a version, cancelling back to the valid
// version or to nothing, deleting whole or not at all, and every refusal.

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <gtest/gtest.h>

namespace rdokdb_test
{

// A cash document written by hand with the key 1 and the number 51 (as
// imports and the demonstration company write them) stands before the
// procedures' keys; an entry of the type KSS carries the number 50.
class RDocs : public companytest::CompanySuite<RDocs>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("RDOK"),
            .file = QStringLiteral("rdok.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, DOK_TYYP, DOK_NR) VALUES (1, 1, 'KSS', 50)",
                "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE) "
                "VALUES (1, 51, 'KSS', 'KSS', 1, 0)",
            } });
    }

protected:
    // A statement with the values bound as :P0, :P1, ... in a transaction of
    // its own that does not wait for locks, committed; its first row.
    QVariantList sql(const QString &text, const QVariantList &values = {})
    {
        db::Transaction t(&dm->dbFirma);
        t.Params = db::ReadCommittedNoWait();
        t.StartTransaction();
        QVariantList out;
        try {
            out = run(t, text, values);
        } catch (...) {
            t.Rollback();
            throw;
        }
        t.Commit();
        return out;
    }
    static QVariantList run(db::Transaction &t, const QString &text, const QVariantList &values)
    {
        db::SqlStatement s(&t);
        s.setSQL(text);
        for (int i = 0; i < values.size(); ++i)
            s.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
        s.ExecQuery();
        QVariantList row;
        if (s.FieldCount() > 0 && !s.Eof())
            for (int i = 0; i < s.FieldCount(); ++i)
                row << s.Value(i);
        s.Close();
        return row;
    }
    QVariant one(const QString &text, const QVariantList &values = {})
    {
        const QVariantList row = sql(text, values);
        return row.isEmpty() ? QVariant() : row.first();
    }

    int newDoc(int family = 0, const QString &head = QString())
    {
        const int id
            = one(QStringLiteral("SELECT R_DOK_HEAD_ID FROM UUS_R_DOK(0, 'KSS', :P0, 'KSS')"), { family })
                  .toInt();
        if (!head.isEmpty()) setHead(id, head);
        return id;
    }
    void setHead(int id, const QString &assignments)
    {
        sql(QStringLiteral("UPDATE R_DOK SET %1 WHERE R_DOK_HEAD_ID = :P0").arg(assignments), { id });
    }
    // A confirmed cash receipt of the partner.
    int valid(double amount = 10)
    {
        const int id = newDoc(0, QStringLiteral("PART_ID = 900, SUMMA = %1, SIHT_KASSA = 1").arg(amount));
        post(id);
        EXPECT_EQ(state(id), 0);
        return id;
    }
    void post(int id) { sql(QStringLiteral("EXECUTE PROCEDURE POST_R_DOK(:P0)"), { id }); }
    int edit(int id) { return one(QStringLiteral("SELECT NEW_ID FROM EDIT_R_DOK(:P0)"), { id }).toInt(); }
    int cancel(int id)
    {
        return one(QStringLiteral("SELECT PREV_ID FROM CANCEL_R_DOK(:P0)"), { id }).toInt();
    }
    int remove(int id)
    {
        return one(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_R_DOK(:P0)"), { id }).toInt();
    }

    QVariant head(int id, const char *column)
    {
        return one(
            QStringLiteral("SELECT %1 FROM R_DOK WHERE R_DOK_HEAD_ID = :P0").arg(QLatin1String(column)),
            { id });
    }
    int state(int id)
    {
        const QVariant s = head(id, "STATE");
        return s.isNull() ? -1 : s.toInt();
    }
    int versions(int number)
    {
        return one(QStringLiteral("SELECT COUNT(*) FROM R_DOK WHERE DOK_TYYP_KOOD = 'KSS' AND DOK_NR = :P0"),
            { number })
            .toInt();
    }
};

TEST_F(RDocs, ANewDocumentIsNumberedAfterTheTypesDocumentsAndEntries)
{
    const int first = newDoc();
    const int second = newDoc(first);
    // Above the hand-written key 1 and past both numbers the type carries.
    EXPECT_GT(first, 1);
    EXPECT_EQ(head(first, "DOK_NR").toInt(), 52);
    EXPECT_EQ(head(second, "DOK_NR").toInt(), 53);
    EXPECT_EQ(head(first, "DOK_PEREKOND_ID").toInt(), first); // a family of its own
    EXPECT_EQ(head(second, "DOK_PEREKOND_ID").toInt(), first);
    EXPECT_EQ(sql(QStringLiteral("SELECT STATE, VERSIOON, TRIM(TEH_LIIK_KOOD), DOK_KUUP, VAL_KOOD, MADE_BY "
                                 "FROM R_DOK WHERE R_DOK_HEAD_ID = :P0"),
                  { first }),
        (QVariantList { 5, 1, "KSS", QDate::currentDate(), "EUR", "ADMIN" }));

    // A key written by hand later still does not collide with the next one.
    sql(QStringLiteral("INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, STATE) "
                       "VALUES (:P0, 90, 'KSS', 0)"),
        { second + 10 });
    EXPECT_GT(newDoc(), second + 10);

    // A number given twice, and a document without a type, are refused.
    EXPECT_THROW(
        sql(QStringLiteral("SELECT R_DOK_HEAD_ID FROM UUS_R_DOK(51, 'KSS', 0, 'KSS')")), db::DbError);
    EXPECT_THROW(sql(QStringLiteral("SELECT R_DOK_HEAD_ID FROM UUS_R_DOK(0, '', 0, 'KSS')")), db::DbError);
    EXPECT_GT(one(QStringLiteral("SELECT R_DOK_HEAD_ID FROM UUS_R_DOK(500, 'KSS', 0, 'KSS')")).toInt(), 0);
}

TEST_F(RDocs, AnEditIsACopyAndTheValidVersionStaysUntilItIsConfirmed)
{
    const int v1 = newDoc(0,
        QStringLiteral("PART_ID = 900, SUMMA = 12.5, VAL_KOOD = 'EUR', LAHTE_KASSA = 2, SIHT_KASSA = 1, "
                       "SULARAHA = 1, SELGITUS = 'Ettemaks', VIITENUMBER = '1232', KANDE_HEAD_ID = 1, "
                       "DOK_KUUP = '2024-03-04', ALUSDOK_ID = 7, ALUSDOK_KLASS = 2"));
    post(v1);
    EXPECT_EQ(state(v1), 0);

    const int v2 = edit(v1);
    ASSERT_GT(v2, v1);
    EXPECT_EQ(state(v1), 4);
    EXPECT_EQ(state(v2), 3);
    const QString copied = QStringLiteral(
        "SELECT DOK_NR, DOK_PEREKOND_ID, PART_ID, SUMMA, VAL_KOOD, LAHTE_KASSA, SIHT_KASSA, SULARAHA, "
        "SELGITUS, VIITENUMBER, KANDE_HEAD_ID, DOK_KUUP, ALUSDOK_ID, ALUSDOK_KLASS FROM R_DOK "
        "WHERE R_DOK_HEAD_ID = :P0");
    EXPECT_EQ(sql(copied, { v2 }), sql(copied, { v1 }));
    EXPECT_EQ(head(v2, "VERSIOON").toInt(), 2);

    // The change is the editing version's alone until it is confirmed.
    setHead(v2, QStringLiteral("SUMMA = 15"));
    EXPECT_DOUBLE_EQ(head(v1, "SUMMA").toDouble(), 12.5);
    post(v2);
    EXPECT_EQ(state(v2), 0);
    EXPECT_EQ(state(v1), 1);

    // The next edit starts from the newest valid version.
    const int v3 = edit(v2);
    EXPECT_EQ(head(v3, "VERSIOON").toInt(), 3);
    EXPECT_DOUBLE_EQ(head(v3, "SUMMA").toDouble(), 15);
    // The module finds the previous version as the largest key of a lower
    // version of the same number and type.
    EXPECT_EQ(one(QStringLiteral("SELECT MAX(R_DOK_HEAD_ID) FROM R_DOK WHERE DOK_NR = :P0 "
                                 "AND DOK_TYYP_KOOD = 'KSS' AND VERSIOON < :P1"),
                  { head(v3, "DOK_NR"), 3 })
                  .toInt(),
        v2);
    post(v3);
    EXPECT_EQ(state(v2), 1);
    EXPECT_EQ(state(v3), 0);
    EXPECT_EQ(versions(head(v1, "DOK_NR").toInt()), 3);
}

TEST_F(RDocs, CancellingReturnsToTheValidVersionOrLeavesNothingOfANewOne)
{
    const int v1 = valid(20);
    const int v2 = edit(v1);
    setHead(v2, QStringLiteral("SUMMA = 99"));
    EXPECT_EQ(cancel(v2), v1);
    EXPECT_EQ(state(v1), 0);
    EXPECT_EQ(state(v2), -1);
    EXPECT_DOUBLE_EQ(head(v1, "SUMMA").toDouble(), 20);
    // Free to be edited again.
    EXPECT_GT(edit(v1), v2);

    const int fresh = newDoc();
    const int number = head(fresh, "DOK_NR").toInt();
    EXPECT_EQ(cancel(fresh), 0);
    EXPECT_EQ(versions(number), 0);
    // Its number was the last one given: the next new document takes it.
    const int next = newDoc();
    EXPECT_EQ(head(next, "DOK_NR").toInt(), number);
    EXPECT_EQ(cancel(next), 0);

    // Nothing to drop: a valid version names itself, an unknown one nothing.
    const int other = valid();
    EXPECT_EQ(cancel(other), other);
    EXPECT_EQ(state(other), 0);
    EXPECT_EQ(cancel(987654), 0);
}

TEST_F(RDocs, ADeletionIsWholeOrNothing)
{
    const int plain = valid();
    EXPECT_EQ(remove(plain), 0);
    EXPECT_EQ(state(plain), 2);
    EXPECT_EQ(head(plain, "DELETED_BY").toString(), QStringLiteral("ADMIN"));
    EXPECT_FALSE(head(plain, "DELETED").isNull());

    // Deleting the editing version deletes the document.
    const int corrected = valid();
    const int editing = edit(corrected);
    EXPECT_EQ(remove(editing), 0);
    EXPECT_EQ(state(editing), -1);
    EXPECT_EQ(state(corrected), 2);
    EXPECT_FALSE(head(corrected, "DELETED").isNull());

    const int fresh = newDoc();
    const int number = head(fresh, "DOK_NR").toInt();
    EXPECT_EQ(remove(fresh), 0);
    EXPECT_EQ(versions(number), 0);
    const int next = newDoc();
    EXPECT_EQ(head(next, "DOK_NR").toInt(), number);
    EXPECT_EQ(remove(next), 0);

    // Another transaction holds the valid version: the editing version must
    // not be dropped while the valid one stays undeleted.
    const int held = valid();
    const int heldEdit = edit(held);
    db::Transaction other(&dm->dbFirma);
    other.Params = db::ReadCommittedNoWait();
    other.StartTransaction();
    run(other, QStringLiteral("UPDATE R_DOK SET SELGITUS = 'x' WHERE R_DOK_HEAD_ID = :P0"), { held });
    EXPECT_EQ(remove(heldEdit), -4);
    other.Rollback();
    EXPECT_EQ(state(held), 4);
    EXPECT_EQ(state(heldEdit), 3);
    EXPECT_EQ(remove(heldEdit), 0);
    EXPECT_EQ(state(held), 2);
}

TEST_F(RDocs, EveryRefusalHasItsCodeAndChangesNothing)
{
    const int deleted = valid();
    ASSERT_EQ(remove(deleted), 0);
    const int corrected = valid();
    const int editing = edit(corrected);
    const int fresh = newDoc();
    const int credited = valid();
    const int creditNote = valid(-10);
    setHead(credited, QStringLiteral("KREDITEERITUD_ID = %1").arg(creditNote));
    // Credited by a document that is gone: free again.
    const int creditedByGone = valid();
    setHead(creditedByGone, QStringLiteral("KREDITEERITUD_ID = %1").arg(deleted));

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
        { "delete unknown", remove(987654), -5 },
        { "delete deleted", remove(deleted), -6 },
        { "delete valid being edited", remove(corrected), -4 },
        { "delete credited", remove(credited), -8 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    EXPECT_EQ(state(corrected), 4);
    EXPECT_EQ(state(editing), 3);
    EXPECT_EQ(state(fresh), 5);
    EXPECT_EQ(state(credited), 0);
    EXPECT_EQ(state(deleted), 2);

    // The module reads no result of a confirmation: a refusal raises.
    for (const int id : { 987654, credited, corrected, deleted })
        EXPECT_THROW(post(id), db::DbError) << id;
    EXPECT_EQ(state(credited), 0);
    EXPECT_EQ(state(corrected), 4);

    // Once a correction is confirmed the old version says so.
    post(editing);
    EXPECT_EQ(edit(corrected), -7);
    EXPECT_EQ(remove(corrected), -7);
    EXPECT_THROW(post(corrected), db::DbError);
    EXPECT_GT(edit(creditedByGone), 0);

    // Another transaction holding the valid version refuses the edit and
    // leaves it valid.
    const int held = valid();
    db::Transaction other(&dm->dbFirma);
    other.Params = db::ReadCommittedNoWait();
    other.StartTransaction();
    run(other, QStringLiteral("UPDATE R_DOK SET SELGITUS = 'x' WHERE R_DOK_HEAD_ID = :P0"), { held });
    EXPECT_EQ(edit(held), -4);
    other.Rollback();
    EXPECT_EQ(state(held), 0);
    EXPECT_EQ(versions(head(held, "DOK_NR").toInt()), 1);
    EXPECT_GT(edit(held), held);
}

} // namespace rdokdb_test
