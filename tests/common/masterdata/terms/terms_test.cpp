/*
 * Tests the registers of payment and delivery terms, the texts their fields show, and the read
 * functions that answer by term key. Terms are added through the register queries, and the getters
 * are then asked for the same keys. Payment getters answer from a cache that has to be loaded once
 * and follows later changes, while delivery getters use a lookup query that they open on first
 * need. Added terms stay in the shared company, so the tests work with the keys returned by the
 * helpers.
 */
#include "common/masterdata/terms.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "tests/common/masterdata/terms/termssite.h"

namespace
{

class TermRegisters : public PriceTermsSuite
{
protected:
    // A payment term added through the register and committed; its key.
    int addPaymentTerm(const QString &name, int days, int method, double prepayment, int bank, bool isDefault)
    {
        db::Query &terms = md->Terms->quMakseT;
        // The register stays open between calls, and the added term is left as its current row,
        // which several tests then read or delete.
        if (!terms.Active()) terms.Open();
        terms.Append();
        terms.FieldByName(QStringLiteral("NIMI"))->setAsString(name);
        terms.FieldByName(QStringLiteral("AEG"))->setAsInteger(days);
        // A negative method leaves the field untouched. 0 cannot serve as that marker because it
        // is a real method, shown as "Muud".
        if (method >= 0) terms.FieldByName(QStringLiteral("MAKSE_VIIS"))->setAsInteger(method);
        terms.FieldByName(QStringLiteral("ETTEMAKSU_PROTSENT"))->setAsFloat(prepayment);
        if (bank > 0) terms.FieldByName(QStringLiteral("PANK_ID"))->setAsInteger(bank);
        terms.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->setAsInteger(isDefault ? 1 : 0);
        terms.Post();
        dm->trBaasAndmed.CommitRetaining();
        return terms.FieldByName(QStringLiteral("MAKSE_T_ID"))->AsInteger();
    }

    // Adds a delivery term, commits it and returns its key, leaving it as the current row of the
    // register. Empty strings and a transport of 0 leave their fields unset, and each name in
    // flags is a field that is set to 1.
    int addDeliveryTerm(const QString &name, const QString &clause, const QString &place, int transport,
        std::initializer_list<const char *> flags, const QString &article = QString())
    {
        db::Query &terms = md->Terms->quTarneT;
        if (!terms.Active()) terms.Open();
        terms.Append();
        terms.FieldByName(QStringLiteral("NIMI"))->setAsString(name);
        if (!clause.isEmpty()) terms.FieldByName(QStringLiteral("INCOTERM_KOOD"))->setText(clause);
        if (!place.isEmpty()) terms.FieldByName(QStringLiteral("INCOTERM_KOHT"))->setAsString(place);
        if (transport > 0) terms.FieldByName(QStringLiteral("TRANSP_LIIK_ID"))->setAsInteger(transport);
        for (const char *flag : flags)
            terms.FieldByName(QLatin1String(flag))->setAsInteger(1);
        if (!article.isEmpty()) terms.FieldByName(QStringLiteral("ART_ID"))->setAsString(article);
        terms.Post();
        dm->trBaasAndmed.CommitRetaining();
        return terms.FieldByName(QStringLiteral("TARNE_T_ID"))->AsInteger();
    }
};

} // namespace

TEST_F(TermRegisters, PaymentMethodShowsItsWordOrItsNumber)
{
    // The display function is static and needs just a field, so a table in memory serves instead
    // of the register.
    db::MemTable t;
    t.addField(QStringLiteral("MAKSE_VIIS"), db::FieldType::SmallInt);
    t.CreateDataSet();
    t.Append();
    db::Field &method = *t.FieldByName(QStringLiteral("MAKSE_VIIS"));
    const struct {
        int value; // -1: empty
        const char *display;
        const char *editing;
    } cases[] = {
        { -1, "", "" },
        { 0, "Muud", "0" },
        { 1, "Sulas", "1" },
        { 2, "Kaardiga", "2" },
        { 3, "Pangalink", "3" },
        { 4, "COD (tasumine kauba kättesaamisel)", "4" },
        { 7, "7", "7" },
    };
    // For display a known number becomes its word, and 7, which has no word, stays "7". For
    // editing the number itself is given in each case, and an empty field gives empty text both
    // ways.
    for (const auto &c : cases) {
        if (c.value < 0)
            method.Clear();
        else
            method.setAsInteger(c.value);
        EXPECT_EQ(TTermsModule::quMakseTMAKSE_VIISGetText(method, true), QString::fromUtf8(c.display))
            << c.value;
        EXPECT_EQ(TTermsModule::quMakseTMAKSE_VIISGetText(method, false), QString::fromUtf8(c.editing))
            << c.value;
    }
}

TEST_F(TermRegisters, PaymentTermsAreStoredWithTheirBankAndKey)
{
    const int id = addPaymentTerm(QStringLiteral("Kaardimakse"), 0, 2, 0, 701, false);
    EXPECT_GT(id, 0);
    db::Query &terms = md->Terms->quMakseT;
    // Only the bank's key 701 was set; the name comes from the bank's own row.
    EXPECT_EQ(terms.FieldByName(QStringLiteral("PANGA_NIMI"))->AsString(), QStringLiteral("Testpank"));
    EXPECT_EQ(terms.FieldByName(QStringLiteral("MAKSE_VIIS"))->Text(), QStringLiteral("Kaardiga"));

    // A term nobody chose a method for is stored as "other", not empty.
    const int plain = addPaymentTerm(QStringLiteral("Tavaline"), 10, -1, 0, 0, false);
    EXPECT_EQ(
        value(QStringLiteral("select MAKSE_VIIS from MAKSE_T where MAKSE_T_ID = %1").arg(plain)).toInt(), 0);
    // A null value also converts to 0, so the check above cannot tell a stored 0 from an empty
    // column. This one can.
    EXPECT_FALSE(
        value(QStringLiteral("select MAKSE_VIIS from MAKSE_T where MAKSE_T_ID = %1").arg(plain)).isNull());
}

TEST_F(TermRegisters, PaymentTermReadsComeFromTheCache)
{
    // Nothing cached yet: the values for a term that is not found.
    const int cash = addPaymentTerm(QStringLiteral("Sularaha"), 0, 1, 0, 0, false);
    // Terms exist in the database, but the getters do not load the cache by themselves. A method
    // that is not found is -1, since 0 is a valid one.
    EXPECT_EQ(md->Terms->GetDefaultPaymentTerm(), 0);
    EXPECT_EQ(md->Terms->GetPaymentTermMethod(cash), -1);
    EXPECT_EQ(md->Terms->GetPaymentTermDueDays(cash), 0);

    // The blanks around the name are there to show that the cache trims it. This term and the next
    // are both marked as default, so the choice between them is tested too.
    const int net14 = addPaymentTerm(QStringLiteral("  14 päeva  "), 14, 0, 30, 701, true);
    const int net30 = addPaymentTerm(QStringLiteral("30 päeva"), 30, 4, 0, 0, true);
    md->Terms->LoadPaymentTerms();
    // The query that fills the cache is closed again after loading.
    EXPECT_FALSE(md->Terms->quMakseTingimusList.Active());

    const struct {
        int id;
        int days;
        double prepayment;
        int method;
        int bank;
    } cases[] = {
        { cash, 0, 0, 1, 0 },
        { net14, 14, 30, 0, 701 },
        { net30, 30, 0, 4, 0 },
        { 999999, 0, 0, -1, 0 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(md->Terms->GetPaymentTermDueDays(c.id), c.days) << c.id;
        EXPECT_DOUBLE_EQ(md->Terms->GetPaymentTermPrepaymentPercent(c.id), c.prepayment) << c.id;
        EXPECT_EQ(md->Terms->GetPaymentTermMethod(c.id), c.method) << c.id;
        EXPECT_EQ(md->Terms->GetPaymentTermBank(c.id), c.bank) << c.id;
    }
    EXPECT_EQ(md->Terms->PaymentTerms->FindObject(net14)->Nimi, QStringLiteral("14 päeva"));
    // The cache is in the order of the days: the shorter default comes first.
    EXPECT_EQ(md->Terms->GetDefaultPaymentTerm(), net14);
}

TEST_F(TermRegisters, ChangingAPaymentTermReloadsItsLookupAndTheLoadedCache)
{
    const int id = addPaymentTerm(QStringLiteral("Muutuv"), 7, 0, 0, 0, false);
    // Both the cache and the lookup must be in use before the change, because the test is about
    // refreshing what is already loaded.
    md->Terms->LoadPaymentTerms();
    md->Terms->quluMakseTingimus.Open();

    db::Query &terms = md->Terms->quMakseT;
    ASSERT_TRUE(terms.Locate(QStringLiteral("MAKSE_T_ID"), id));
    terms.Edit();
    terms.FieldByName(QStringLiteral("AEG"))->setAsInteger(21);
    terms.FieldByName(QStringLiteral("MAKSE_VIIS"))->setAsInteger(3);
    terms.Post();
    // There is no new call of LoadPaymentTerms: the Post alone has brought the cache from 7 to 21
    // days, and the lookup with it.
    EXPECT_EQ(md->Terms->GetPaymentTermDueDays(id), 21);
    EXPECT_EQ(md->Terms->GetPaymentTermMethod(id), 3);
    ASSERT_TRUE(md->Terms->quluMakseTingimus.Locate(QStringLiteral("MAKSE_T_ID"), id));
    EXPECT_EQ(md->Terms->quluMakseTingimus.FieldByName(QStringLiteral("AEG"))->AsInteger(), 21);

    // The edited term is still the current row. Once it is deleted, its key must be answered like
    // an unknown one.
    terms.Delete();
    EXPECT_EQ(md->Terms->GetPaymentTermMethod(id), -1);
    EXPECT_FALSE(md->Terms->quluMakseTingimus.Locate(QStringLiteral("MAKSE_T_ID"), id));
}

TEST_F(TermRegisters, DeliveryTermReadsFollowTheLookup)
{
    // The underscore is needed because export is a C++ keyword. The blanks around Narva check that
    // the getter trims the place.
    const int export_ = addDeliveryTerm(QStringLiteral("Eksport"), QStringLiteral("FCA"),
        QStringLiteral(" Narva "), 3, { "MTAMVV", "KSEOM" });
    const int distance
        = addDeliveryTerm(QStringLiteral("Kaugmüük"), QString(), QString(), 0, { "KAUGMYYK", "KPKKMS" });

    // Id 0 is never looked up.
    EXPECT_FALSE(md->Terms->FindDeliveryTerm(0));
    EXPECT_EQ(md->Terms->GetDeliveryTermIncoterm(0), QString());
    EXPECT_FALSE(md->Terms->GetDeliveryTermMTAMVV(0));
    // Must be checked before the loop below, since the first real key opens the lookup.
    EXPECT_FALSE(md->Terms->quluTarneTingimus.Active());

    const struct {
        int id;
        const char *clause, *place, *transport;
        bool mtamvv, kseom, kpkkms, kaugmyyk;
    } cases[] = {
        { export_, "FCA", "Narva", "3", true, true, false, false },
        { distance, "", "", "", false, false, true, true },
        { 999999, "", "", "", false, false, false, false },
    };
    // A term without a clause, place or transport kind gives empty strings, and so does an unknown
    // key. FindDeliveryTerm tells the two apart.
    for (const auto &c : cases) {
        EXPECT_EQ(md->Terms->FindDeliveryTerm(c.id), c.id != 999999) << c.id;
        EXPECT_EQ(md->Terms->GetDeliveryTermIncoterm(c.id), QString::fromUtf8(c.clause)) << c.id;
        EXPECT_EQ(md->Terms->GetDeliveryTermIncotermPlace(c.id), QString::fromUtf8(c.place)) << c.id;
        EXPECT_EQ(md->Terms->GetDeliveryTermTransportKind(c.id), QString::fromUtf8(c.transport)) << c.id;
        EXPECT_EQ(md->Terms->GetDeliveryTermMTAMVV(c.id), c.mtamvv) << c.id;
        EXPECT_EQ(md->Terms->GetDeliveryTermKSEOM(c.id), c.kseom) << c.id;
        EXPECT_EQ(md->Terms->GetDeliveryTermKPKKMS(c.id), c.kpkkms) << c.id;
        EXPECT_EQ(md->Terms->GetDeliveryTermKAUGMYYK(c.id), c.kaugmyyk) << c.id;
    }

    // A term added while the lookup is open is found at once.
    const int later
        = addDeliveryTerm(QStringLiteral("Hiljem"), QStringLiteral("EXW"), QString(), 0, { "MTAMVV" });
    // The lookup was opened in the loop above and is not reopened here, so adding the term must
    // have refreshed it.
    EXPECT_TRUE(md->Terms->GetDeliveryTermMTAMVV(later));
    // The term just added is still the current row of the register, so it is the one deleted.
    md->Terms->quTarneT.Delete();
    EXPECT_FALSE(md->Terms->FindDeliveryTerm(later));
}

TEST_F(TermRegisters, DeliveryTermShowsClauseNamesDefaultPlaceAndTransportKind)
{
    // No place is given, so the display has to fall back on the clause's own default place.
    addDeliveryTerm(
        QStringLiteral("Vaikimisi koht"), QStringLiteral("FCA"), QString(), 3, {}, QStringLiteral("ART20"));
    db::Query &terms = md->Terms->quTarneT;
    // With display set to true this returns the text to show, with false the text to edit, which
    // is the stored code.
    const auto text = [&terms](const char *name, bool display = true) {
        return terms.FieldByName(QLatin1String(name))->Text(display);
    };
    EXPECT_EQ(text("INCOTERM_KOOD"), QStringLiteral("Franko vedaja"));
    EXPECT_EQ(text("INCOTERM_KOOD", false), QStringLiteral("FCA"));
    // The parentheses tell the default place of clause FCA from a place that somebody typed.
    EXPECT_EQ(text("INCOTERM_KOHT"), QStringLiteral("(Tallinn)"));
    EXPECT_EQ(text("TRANSP_LIIK_ID"), QStringLiteral("Maantee"));
    EXPECT_EQ(text("TRANSP_LIIK_ID", false), QStringLiteral("3"));
    EXPECT_EQ(text("ART_NIMI"), QStringLiteral("Mutter"));

    // A typed place shows itself; a clause without a default place, or
    // unknown to the clause list, shows the place and the code as they are.
    terms.Edit();
    terms.FieldByName(QStringLiteral("INCOTERM_KOHT"))->setAsString(QStringLiteral("Narva"));
    EXPECT_EQ(text("INCOTERM_KOHT"), QStringLiteral("Narva"));
    terms.FieldByName(QStringLiteral("INCOTERM_KOHT"))->setAsString(QStringLiteral("  "));
    terms.FieldByName(QStringLiteral("INCOTERM_KOOD"))->setAsString(QStringLiteral("EXW"));
    // EXW has no default place in the seed, so there is nothing to put in for the blanks and they
    // are shown unchanged.
    EXPECT_EQ(text("INCOTERM_KOHT"), QStringLiteral("  "));
    terms.FieldByName(QStringLiteral("INCOTERM_KOOD"))->setAsString(QStringLiteral("ZZZ"));
    EXPECT_EQ(text("INCOTERM_KOOD"), QStringLiteral("ZZZ"));
    terms.FieldByName(QStringLiteral("INCOTERM_KOOD"))->Clear();
    terms.FieldByName(QStringLiteral("TRANSP_LIIK_ID"))->Clear();
    EXPECT_EQ(text("INCOTERM_KOOD"), QString());
    EXPECT_EQ(text("INCOTERM_KOHT"), QStringLiteral("  "));
    EXPECT_EQ(text("TRANSP_LIIK_ID"), QString());
    // The edits only served to change the displayed texts, so they are dropped and the term stays
    // as it was added.
    terms.Cancel();
}
