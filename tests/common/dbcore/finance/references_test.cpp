/*
 * Checks how Finance makes reference numbers and how it finds, completes or creates rows of ARVE
 * from a customer or purchase reference. SetUp stores partner links, opens a module and starts its
 * transaction; the tests add rows with reference(), pass that transaction to the lookups and read
 * the result back through it with row() and count(). The lookups return the row's id, or 0 when
 * nothing was found or made. Message boxes are caught by a ScriptedScope and their texts compared.
 */
#include "tests/common/dbcore/finance/financesite.h"

#include "common/dbcore/finance.h"
#include "common/shell/helperfun.h"
#include "platform/ui/scripteduiservice.h"

namespace
{

// References of company FIN: partner 1 is linked to sub-account 501,
// partner 2 to 502, partner 3 to none; partner 4 is linked in two groups,
// to 703 of the suppliers' group 3 (the row stored first) and to 504 of the
// partners' group 1.
class References : public FinanceSuite
{
protected:
    void SetUp() override
    {
        FinanceSuite::SetUp();
        companySql(QStringLiteral("DELETE FROM ARVE"));
        // Rows the code creates get ids from 100 up, while the tests give their own rows ids such
        // as 10 or 21, so an id tells a new row from a stored one.
        companySql(QStringLiteral("ALTER SEQUENCE ARVE_ID_GEN RESTART WITH 100"));
        companySql(QStringLiteral("DELETE FROM PART_AK_VAST"));
        companySql(
            QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (1, 1, 501)"));
        companySql(
            QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (2, 1, 502)"));
        // Stored before the row of group 1, so a lookup that simply took the partner's first link
        // would end up with 703.
        companySql(
            QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (4, 3, 703)"));
        companySql(
            QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (4, 1, 504)"));
        dm = openCompany();
        // The lookups work in the transaction they are given, so it has to be running already.
        // Rows that reference() adds later are still found through it.
        dm->trBaasAndmed.StartTransaction();
    }
    // The module and its open transaction are gone before the next SetUp deletes from ARVE.
    void TearDown() override { dm.reset(); }

    // The sub-account is pasted without quotes, so "NULL" stores no value. For the two references
    // a null pointer does that, and other texts are quoted, so they must not contain an
    // apostrophe. The group is always 1.
    void reference(
        int id, const char *name, const char *subAccount, const char *customerRef, const char *purchaseRef)
    {
        companySql(
            QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI, AKG_ID, ALLKONTO_NR, KLIENDI_VIIDE, OSTU_VIIDE) "
                           "VALUES (%1, '%2', 1, %3, %4, %5)")
                .arg(id)
                .arg(QLatin1String(name), QLatin1String(subAccount),
                    customerRef ? QStringLiteral("'%1'").arg(QLatin1String(customerRef))
                                : QStringLiteral("NULL"),
                    purchaseRef ? QStringLiteral("'%1'").arg(QLatin1String(purchaseRef))
                                : QStringLiteral("NULL")));
    }
    // Read in the module's transaction: nothing here is committed.
    QVariantList row(int id)
    {
        // A missing row gives an empty list. A NULL column gives an invalid QVariant, so the
        // expected lists write QVariant() for it.
        db::SqlStatement s(&dm->trBaasAndmed);
        s.setSQL(QStringLiteral(
            "SELECT NIMI, ALLKONTO_NR, PART_ID, KLIENDI_VIIDE, OSTU_VIIDE FROM ARVE WHERE ARVE_ID = %1")
                     .arg(id));
        s.ExecQuery();
        QVariantList values;
        if (!s.Eof())
            for (int i = 0; i < 5; ++i)
                values << (s.IsNull(i) ? QVariant() : s.Value(i));
        s.Close();
        return values;
    }
    int count()
    {
        // Counted in the module's transaction, so rows made but not committed are included.
        db::SqlStatement s(&dm->trBaasAndmed);
        s.setSQL(QStringLiteral("SELECT COUNT(*) FROM ARVE"));
        s.ExecQuery();
        return s.AsInteger(0);
    }

    std::unique_ptr<TdmTolvarMainData> dm;
};

} // namespace

TEST_F(References, ReferenceNumbersOfTheCompanysLength)
{
    // Restarted because the expected numbers depend on the exact generator values.
    companySql(QStringLiteral("ALTER SEQUENCE GEN_VIITENUMBER RESTART WITH 0"));
    auto fresh = openCompany();
    // The length comes from VIITE_NR_PIKKUS in the company row of makeCompanies; without it the
    // first call would fail as in the cases below.
    ASSERT_EQ(fresh->ReferenceNumberLength, 4);
    // Base 100: generator value 1 gives 101 and its check digit.
    EXPECT_EQ(fresh->Finance->GenerateReferenceNumber(), ReferenceCheckDigit(QStringLiteral("101"), false));
    // This call uses up generator value 2, so the next candidate starts with 103, which the hook
    // below reports as in use.
    EXPECT_EQ(fresh->Finance->GenerateReferenceNumber().size(), 4);

    // A number in use is skipped.
    fresh->Finance->ReferenceNumberInUse
        = [](const QString &number) { return number.startsWith(QLatin1String("103")); };
    EXPECT_EQ(fresh->Finance->GenerateReferenceNumber(), ReferenceCheckDigit(QStringLiteral("104"), false));

    // Length 20 leaves 19 digits before the check digit, so the base is a 1 with 18 zeros. Values
    // 1 to 4 are used up, the skipped one included, which makes this number end in 5.
    fresh->ReferenceNumberLength = 20;
    EXPECT_EQ(fresh->Finance->GenerateReferenceNumber(),
        ReferenceCheckDigit(QStringLiteral("1000000000000000005"), false));

    // A length of 0 has a message of its own; 3 and 21 lie just outside the range on either side.
    const struct {
        int length;
        const char *message;
    } wrong[] = { { 0, "Viga: Viitenumbri pikkus määramata !" },
        { 3, "Viga: Viitenumbri pikkus peab olema 4...20 !" },
        { 21, "Viga: Viitenumbri pikkus peab olema 4...20 !" } };
    for (const auto &w : wrong) {
        fresh->ReferenceNumberLength = w.length;
        // A new scope for each case, so texts() holds the one message of this call. The failure is
        // told by the box and an empty number, not by an exception.
        ui::ScriptedScope boxes;
        EXPECT_EQ(fresh->Finance->GenerateReferenceNumber(), QString());
        EXPECT_EQ(boxes->texts(), QStringList { QString::fromUtf8(w.message) });
    }
}

TEST_F(References, ByCustomerReference)
{
    // Row 10 lies under 777, a sub-account none of the partners is linked to. Row 11 has no
    // sub-account, but its name already begins with 501, the one of partner 1.
    reference(10, "Arve 1", "777", "12345", nullptr);
    reference(11, "501-D1", "NULL", nullptr, nullptr);
    db::Transaction &t = dm->trBaasAndmed;

    // Found whatever sub-account is named; only the reference alone: found or 0.
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByCustomerRef(
                  QStringLiteral("12345"), 501, 1, QString(), t, QString(), true),
        10);
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByCustomerRef(
                  QStringLiteral("12345"), 0, 0, QString(), t, QString(), false),
        10);
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByCustomerRef(
                  QStringLiteral("999"), 0, 0, QString(), t, QString(), true),
        0);
    // Without a reference the document number alone finds nothing, and nothing is made although
    // create is true.
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByCustomerRef(
                  QString(), 0, 0, QStringLiteral("D1"), t, QString(), true),
        0);

    // A name among references without a sub-account is attached to the
    // partner's sub-account with the customer reference and the partner.
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByCustomerRef(
                  QStringLiteral("4444"), 0, 1, QStringLiteral("D1"), t, QString(), false),
        11);
    EXPECT_EQ(
        row(11), (QVariantList { QStringLiteral("501-D1"), 501, 1, QStringLiteral("4444"), QVariant() }));

    // Created only with create, a sub-account and a reference.
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByCustomerRef(
                  QStringLiteral("5555"), 0, 1, QStringLiteral("D2"), t, QString(), false),
        0);
    // With no document number the name is made from the reference itself. The apostrophe would end
    // a quoted SQL text, so both columns must show that it arrived whole.
    const int made = dm->Finance->FindOrCreateReferenceByCustomerRef(
        QStringLiteral("O'Brien"), 0, 1, QString(), t, QString(), true);
    ASSERT_GE(made, 100);
    EXPECT_EQ(row(made),
        (QVariantList { QStringLiteral("501-O'Brien"), 501, 1, QStringLiteral("O'Brien"), QVariant() }));

    // A partner without a linked sub-account gets nothing attached or made.
    const int before = count();
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByCustomerRef(
                  QStringLiteral("6666"), 0, 3, QStringLiteral("D3"), t, QString(), true),
        0);
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByPurchaseRef(
                  QStringLiteral("6666"), 0, 3, QStringLiteral("D3"), t, QString(), true),
        0);
    EXPECT_EQ(count(), before);
}

TEST_F(References, ByPurchaseReferenceWithinTheSuppliersSubAccount)
{
    db::Transaction &t = dm->trBaasAndmed;
    // The same purchase reference is used for two partners. It is searched only under 501 or 502,
    // so the second call must not find the first row and makes its own.
    const int first = dm->Finance->FindOrCreateReferenceByPurchaseRef(
        QStringLiteral("INV-1"), 0, 1, QString(), t, QString(), true);
    const int second = dm->Finance->FindOrCreateReferenceByPurchaseRef(
        QStringLiteral("INV-1"), 0, 2, QString(), t, QString(), true);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    // A sub-account given directly does the same as the partner's link: 502 leads to the second
    // row.
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByPurchaseRef(
                  QStringLiteral("INV-1"), 502, 0, QString(), t, QString(), false),
        second);
    EXPECT_EQ(row(first),
        (QVariantList { QStringLiteral("501-INV-1"), 501, 1, QVariant(), QStringLiteral("INV-1") }));
    // With neither sub-account nor partner it is unknown which INV-1 is meant, so the result is 0
    // in spite of create.
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByPurchaseRef(
                  QStringLiteral("INV-1"), 0, 0, QString(), t, QString(), true),
        0);
}

TEST_F(References, APartnerLinkedInSeveralGroupsFilesUnderItsPartnerSubAccount)
{
    // Row 20 can be attached under 504. Row 21 is the decoy: it would be found only if D5 were
    // searched under 703.
    reference(20, "504-D4", "NULL", nullptr, nullptr);
    reference(21, "703-D5", "703", nullptr, nullptr);
    db::Transaction &t = dm->trBaasAndmed;

    // Made, attached and searched under 504 of group 1, never under 703.
    const int made = dm->Finance->FindOrCreateReferenceByCustomerRef(
        QStringLiteral("7001"), 0, 4, QString(), t, QString(), true);
    ASSERT_GE(made, 100);
    EXPECT_EQ(
        row(made), (QVariantList { QStringLiteral("504-7001"), 504, 4, QStringLiteral("7001"), QVariant() }));
    // Create is false here, so getting 20 proves that the stored row was found by the name
    // "504-D4".
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByCustomerRef(
                  QStringLiteral("7002"), 0, 4, QStringLiteral("D4"), t, QString(), false),
        20);
    EXPECT_EQ(
        row(20), (QVariantList { QStringLiteral("504-D4"), 504, 4, QStringLiteral("7002"), QVariant() }));

    const int bought = dm->Finance->FindOrCreateReferenceByPurchaseRef(
        QStringLiteral("INV-4"), 0, 4, QString(), t, QString(), true);
    ASSERT_GE(bought, 100);
    EXPECT_EQ(row(bought),
        (QVariantList { QStringLiteral("504-INV-4"), 504, 4, QVariant(), QStringLiteral("INV-4") }));
    // Finding the row again needs the same choice of 504 in the search as when it was made.
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByPurchaseRef(
                  QStringLiteral("INV-4"), 0, 4, QString(), t, QString(), false),
        bought);
    // The name of the other group's sub-account is not searched.
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByPurchaseRef(
                  QStringLiteral("INV-5"), 0, 4, QStringLiteral("D5"), t, QString(), false),
        0);
    // The decoy is unchanged: no partner or purchase reference was written to it.
    EXPECT_EQ(row(21), (QVariantList { QStringLiteral("703-D5"), 703, QVariant(), QVariant(), QVariant() }));
}

TEST_F(References, BothReferencesDisagreeing)
{
    // The purchase reference leads to row 10 and the customer reference to row 12, so the two
    // searches disagree.
    reference(10, "Ost", "501", nullptr, "P-10");
    reference(12, "Müük", "900", "C-12", nullptr);
    db::Transaction &t = dm->trBaasAndmed;
    {
        ui::ScriptedScope boxes;
        // The row of the purchase reference wins, and the user is warned with all the search
        // values.
        EXPECT_EQ(dm->Finance->FindOrCreateReference(QStringLiteral("P-10"), QStringLiteral("C-12"), 0, 1,
                      QStringLiteral("D9"), t, QString(), false),
            10);
        EXPECT_EQ(boxes->texts(),
            QStringList { QStringLiteral("Hoiatus: arveviite otsing ei lahendu üheselt (ostuviide 'P-10', "
                                         "kliendiviide 'C-12', partner '1', dok.nr 'D9')") });
    }
    // Now both references lead to row 10, so there is nothing to warn about.
    companySql(QStringLiteral("UPDATE ARVE SET KLIENDI_VIIDE = 'C-10' WHERE ARVE_ID = 10"));
    // A new scope, so the warning above is not counted; it covers both calls below.
    ui::ScriptedScope boxes;
    EXPECT_EQ(dm->Finance->FindOrCreateReference(
                  QStringLiteral("P-10"), QStringLiteral("C-10"), 0, 1, QString(), t, QString(), false),
        10);
    // With only one reference given there is no second result to disagree with.
    EXPECT_EQ(dm->Finance->FindOrCreateReference(
                  QString(), QStringLiteral("C-12"), 0, 1, QString(), t, QString(), false),
        12);
    EXPECT_TRUE(boxes->texts().isEmpty());
}

TEST_F(References, ADatabaseErrorIsShownAndGivesZero)
{
    // Not started here, so if it were still running at the end, the failed call would have left it
    // open.
    db::Transaction own(&dm->dbFirma);
    // Replaces the lookup of the partner's sub-account by a statement that cannot be prepared, so
    // the error arises in the middle of the call. The return is there only to give the lambda its
    // type.
    dm->Finance->PartnerSubAccountLink = [](int, db::Transaction &t) {
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("SELECT NO_SUCH_COLUMN FROM ARVE"));
        s.ExecQuery();
        return 0;
    };
    ui::ScriptedScope boxes;
    EXPECT_EQ(dm->Finance->FindOrCreateReferenceByCustomerRef(
                  QStringLiteral("1"), 0, 1, QString(), own, QString(), true),
        0);
    // One box for the one error, and 0 as the result instead of an exception.
    EXPECT_EQ(boxes->shown().size(), 1u);
    EXPECT_FALSE(own.InTransaction());
}

TEST_F(References, ReferenceRowsWithAReferenceTextNeedASubAccount)
{
    db::Query &q = dm->Finance->quArve;
    q.Open();
    q.Append();
    q.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Uus"));
    // Both references are filled, and the message names the customer one, so that is the check
    // that speaks first.
    q.FieldByName(QStringLiteral("KLIENDI_VIIDE"))->setAsString(QStringLiteral("1"));
    q.FieldByName(QStringLiteral("OSTU_VIIDE"))->setAsString(QStringLiteral("2"));
    try {
        q.Post();
        // Reached only if Post lets the row through.
        ADD_FAILURE() << "posted";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kliendi viide nõuab ka allkonto veeru täidetust!"));
    }
    // With only the purchase reference left, the row is still refused. A refused Post leaves the
    // row in editing, so the same row is corrected and posted below.
    q.FieldByName(QStringLiteral("KLIENDI_VIIDE"))->Clear();
    EXPECT_THROW(q.Post(), EAppError);
    q.FieldByName(QStringLiteral("ALLKONTO_NR"))->setAsInteger(501);
    q.Post();
    // The test does not set ARVE_ID; posting must supply it.
    EXPECT_GT(q.FieldByName(QStringLiteral("ARVE_ID"))->AsInteger(), 0);
    // Without either reference the sub-account may stay empty.
    q.Append();
    q.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Ilma viideteta"));
    q.Post();
    EXPECT_EQ(q.State(), db::DataSetState::Browse);
}
