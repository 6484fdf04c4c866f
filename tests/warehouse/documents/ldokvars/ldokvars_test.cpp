// The warehouse document as the entry engine reads it: head, row, article
// and VAT-group values by name, the walks of rows and VAT groups, the sum
// variables with their VAT arithmetic and the reverse charge, and the row
// columns the head's totals depend on.

#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/terms.h"
#include "common/printdata/descprovider.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/documents/ldokdesktop.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace ldokvarstest
{
namespace
{

// MYYK shows the VAT rows computed from the rows, OST keeps its own VAT
// rows, LAO has no VAT grid. ROMU is under the domestic reverse charge for
// waste metal (code 36, counted from 1 January 2017).
class LDokVars : public companytest::MasterDataSuite<LDokVars>
{
public:
    // The seeds and the fixture meet through EKR_VORMI_ID: MYYK points at form 700, OST at 710 and
    // LAO at 720, and SetUp stores the forms under those ids. VAT ids 22 and 9 equal their rates,
    // but id 1 has rate 0, so code that took the id for the rate would show in that group.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("LDVAR"),
            .file = QStringLiteral("ldvars.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('ARVE', 'Arve', 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('MYYK', 'Müügiarve', 'ARVE', 1, 700, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('OST', 'Ostuarve', 'ARVE', 1, 710, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('LAO', 'Laosaateleht', 'ARVE', 1, 720, 2)",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (22, 22, 'Käibemaks 22%', '22')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (9, 9, 'Käibemaks 9%', '9')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (1, 0, 'Käibemaksuta', '0')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('LAUD', 'Voodrilaud', 'm', 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, LISAKULU_OPT) "
                "VALUES ('VEDU', 'Transport', 'tk', 0, 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, ART_KMS_ERI) "
                "VALUES ('ROMU', 'Vanaraud', 'kg', 1, 1, 36)",
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (14, '14 päeva', 14)",
                "INSERT INTO TARNE_T (TARNE_T_ID, NIMI, MTAMVV, KSEOM) VALUES (3, 'Kohaletoimetus', 1, 0)",
            } });
    }

protected:
    // The order matters. The box scope exists before the base set-up, so boxes shown there are
    // recorded too, and the three forms are committed before the document descriptions are loaded
    // from the company's tables.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        // The argument of form decides how each kind treats VAT: 1 gives MYYK computed rows, 2
        // gives OST stored rows and 0 gives LAO no VAT grid.
        store(700, form(1));
        store(710, form(2));
        store(720, form(0));
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    void TearDown() override
    {
        // No test of this fixture expects a message box, so one that appears fails the test with
        // its text even when every value was right.
        for (const auto &box : (*boxes)->shown())
            ADD_FAILURE() << "box: " << box.text.toStdString();
        // The module was built on references to the data module and the master data, so it goes
        // before the base class tears its part down.
        module.reset();
        MasterDataSuite::TearDown();
        boxes.reset();
    }
    // The articles reach the module through the finder.
    void opened() override
    {
        MasterDataSuite::opened();
        // The finder is built on the data module, so the base class does its own opening first.
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        // Resetting here as well as in TearDown is harmless, as a reset of an empty pointer does
        // nothing. The module goes before the finder it gets its articles through.
        module.reset();
        finder.reset();
        MasterDataSuite::closing();
    }

    // vat: 0 no VAT grid, 1 computed VAT rows, 2 stored VAT rows.
    static QByteArray form(int vat)
    {
        LDokForm f;
        f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        // With 0 only the row grid is defined, and the module then has no VAT data set at all,
        // which the LAO test checks as a null KMDataSet.
        if (vat > 0) {
            TGridDesc *km = f.DefineGrid(QStringLiteral("Käibemaksud"), QStringLiteral("L_DOK_KM"));
            km->GridIsVisible = true;
            // The select text is the only difference between the two VAT grids. With it the VAT
            // rows are computed from the document's rows, without it the grid stands for the
            // document's own stored rows.
            if (vat == 1) km->SQL << QStringLiteral("SELECT KM_ID FROM KM_MAARAD");
        }
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        // The form is saved in its own stream format, the one it is later loaded from. The
        // buffer's data is the whole content whatever the stream position, so no rewind is needed.
        f.SaveToStream(buffer);
        return buffer.data();
    }
    void store(int id, const QByteArray &content)
    {
        // The form is written in a transaction of its own and committed at once, so that the
        // loading which follows in SetUp can see it.
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        // Matching on VORM_ID makes a repeated set-up replace the form of that id instead of
        // adding a second one.
        q.setSQL(
            QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                           "VALUES (:ID, 2, 'Vorm', :SISU) MATCHING (VORM_ID)"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }

    // Creates a module of type M with a new document of the given kind. The fixture owns the
    // module through the base type, while the caller gets a reference of the exact type, good
    // until the next make or until the module is reset.
    template <class M = TdmLDokDesktop> M &make(const char *kind)
    {
        auto m = std::make_unique<M>(*dm, *md);
        // The reference is taken before the pointer is moved away, as m is empty afterwards.
        M &ref = *m;
        module = std::move(m);
        EXPECT_GT(module->CreateLDok(QLatin1String(kind)), 0);
        return ref;
    }
    // The head's field, the head put into edit mode when it is not.
    db::Field &head(const char *name)
    {
        // Setting a field needs edit mode. A test that uses this leaves the head in edit mode and
        // has to cancel that before it cancels the document.
        if (!module->quLDokHead.Editing()) module->quLDokHead.Edit();
        return *module->quLDokHead.FieldByName(QLatin1String(name));
    }
    // The field of the current row. Unlike head it does not start an edit, so the caller calls
    // Append or Edit first and Post afterwards.
    db::Field &row(const char *name) { return *module->quLDokRead.FieldByName(QLatin1String(name)); }
    // A row of that rate whose taxable amount is the same in both currencies.
    void taxedRow(const char *art, int kmId, double base)
    {
        // Quantity is 1 and both taxable amounts are equal, so SUM_KM and SUM_KM_VAL must come out
        // the same for these rows. Nothing reaches the sums as a finished row until Post.
        module->quLDokRead.Append();
        row("ART_ID").setAsString(QLatin1String(art));
        row("KOGUS").setAsFloat(1);
        row("KM_ID").setAsInteger(kmId);
        row("KM_MAKSUST").setAsFloat(base);
        row("KM_MAKSUST_VAL").setAsFloat(base);
        module->quLDokRead.Post();
    }
    double sum(const char *name)
    {
        // An unknown name is reported through found and not through the value, so a mistyped name
        // fails here instead of passing as 0.
        bool found = false;
        const double value = module->GetSystemVar(QLatin1String(name), found);
        EXPECT_TRUE(found) << name;
        return value;
    }
    // The variable as the engine would get it; undefined when nothing set it.
    std::unique_ptr<ContInpVar> var(const QString &name)
    {
        // A new variable is made for each question, so a value left from an earlier one cannot
        // pass for an answer. It shows what the module holds at this moment, on its current row.
        auto v = std::make_unique<ContInpVar>(name);
        module->GetContVar(v.get());
        return v;
    }
    bool unset(const QString &name) { return !var(name)->HasValue(); }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLDokDesktop> module;
};

// A module for which the document qualifies for the domestic reverse charge
// as the test says.
class ReverseChargeModule : public TdmLDokDesktop
{
public:
    using TdmLDokDesktop::TdmLDokDesktop;
    // The answer is read from the flag at each call, so a test can switch the qualification on and
    // off on one open document.
    bool IsDomesticReverseCharge() override { return qualifies; }
    bool qualifies = true;
};

// The sums follow the rows as they are added and deleted, and names that differ from a known one
// only in case or by a trailing space are not found.
TEST_F(LDokVars, SumKmIsTheGroupsTimesTheirRatesUnroundedAndAnEmptiedGroupAddsNothing)
{
    TdmLDokDesktop &m = make("OST");
    taxedRow("LAUD", 22, 10.00);
    taxedRow("LAUD", 22, 5.55);
    taxedRow("LAUD", 9, 100.00);
    // 0.01 x (15.55 x 22 + 100 x 9); a rounding to cents would give 12.42.
    EXPECT_NEAR(sum("SUM_KM"), 12.421, 1e-9);
    EXPECT_NEAR(sum("SUM_KM_VAL"), 12.421, 1e-9);
    EXPECT_NEAR(sum("SUM_KM_MAKSUST"), 115.55, 1e-9); // a row total, published as it is
    EXPECT_EQ(sum("SUM_ETTEM_KM"), 0);

    // The last row is the only one at 9%, so deleting it empties that group. What is left is 15.55
    // x 22 / 100 = 3.421.
    m.quLDokRead.Last();
    m.quLDokRead.Delete();
    EXPECT_NEAR(sum("SUM_KM"), 3.421, 1e-9);

    for (const char *other : { "SUM_PUUDUB", "sum_km", "SUM_KM " }) {
        // Starting from true proves that the method clears the flag itself for a name it does not
        // know.
        bool found = true;
        m.GetSystemVar(QLatin1String(other), found);
        EXPECT_FALSE(found) << other;
    }
    EXPECT_EQ(m.CancelLDok(), -11);
}

TEST_F(LDokVars, TheComputedVatGroupsAgreeWithTheTaxWorkedOutPerRate)
{
    TdmLDokDesktop &m = make("MYYK");
    struct Row {
        // Rows of one rate are not adjacent, so the grouping has to bring them together. Rate 22
        // gets 13.42 and tax 2.9524, rate 9 gets 127.87 and tax 11.5083, and rate 0 gets 40 and no
        // tax: 181.29 and 14.4607 in all.
        int kmId;
        double rate, base;
    } lines[] = { { 22, 22, 13.37 }, { 9, 9, 7.77 }, { 22, 22, 0.05 }, { 1, 0, 40.00 }, { 9, 9, 120.10 } };
    for (const Row &r : lines)
        taxedRow("LAUD", r.kmId, r.base);

    // Worked out here: per rate the taxable amount and base x rate / 100.
    struct Group {
        double rate = 0, base = 0, tax = 0;
    };
    std::map<int, Group> expected;
    double baseTotal = 0, taxTotal = 0;
    for (const Row &r : lines) {
        Group &g = expected[r.kmId];
        g.rate = r.rate;
        g.base += r.base;
        g.tax += r.base * r.rate / 100;
        baseTotal += r.base;
        taxTotal += r.base * r.rate / 100;
    }

    ContVarGroup group(QStringLiteral("KAIBEMAKSU_ASJAD"));
    std::map<int, Group> walked;
    std::vector<QString> names;
    // The walk moves the module itself: each step makes the next VAT group current, and the
    // variables read in the body belong to that group. They must be read before the next step.
    for (bool more = m.FirstInGroup(&group); more; more = m.NextInGroup(&group)) {
        const auto id = var(QStringLiteral("KM_ID.ID"));
        ASSERT_EQ(id->Value->Type(), vtInt);
        // The groups are collected by VAT id, so the comparison does not depend on the order in
        // which the walk gives them.
        Group &g = walked[id->AsInt()];
        g.rate = var(QStringLiteral("KM_ID.MAAR"))->AsFloat();
        g.base = var(QStringLiteral("ALUNE_SUMMA"))->AsFloat();
        g.tax = var(QStringLiteral("MAKSU_SUMMA"))->AsFloat();
        names.push_back(var(QStringLiteral("KM_ID.NIMI"))->AsString());
    }
    // This has to stop the test, because the lookups below would otherwise add an empty group for
    // an id that the walk had missed.
    ASSERT_EQ(walked.size(), expected.size());
    for (const auto &[kmId, g] : expected) {
        SCOPED_TRACE(kmId);
        EXPECT_DOUBLE_EQ(walked[kmId].rate, g.rate);
        EXPECT_NEAR(walked[kmId].base, g.base, 1e-9);
        EXPECT_NEAR(walked[kmId].tax, g.tax, 1e-9);
    }
    // The VAT row itself is found by id, and the name comes from the rate with that id in
    // KM_MAARAD.
    EXPECT_NE(std::find(names.begin(), names.end(), QStringLiteral("Käibemaks 9%")), names.end());
    EXPECT_FALSE(m.NextInGroup(&group)); // past the last group

    EXPECT_NEAR(sum("SUM_KM_ALUNE_SUMMA"), baseTotal, 1e-9);
    EXPECT_NEAR(sum("SUM_KM_MAKSU_SUMMA"), taxTotal, 1e-9);
    // The rows' own VAT arithmetic agrees with the VAT rows.
    EXPECT_NEAR(sum("SUM_KM_VAL"), taxTotal, 1e-9);
    EXPECT_EQ(m.CancelLDok(), -11);
}

TEST_F(LDokVars, StoredVatRowsKeepTheirTotalsAsTheyAreSavedAndDeleted)
{
    TdmLDokDesktop &m = make("OST");
    // The stored VAT rows are the module's own data set, so what is appended here is what the sums
    // are taken from. Without an open set the lines below could not add anything.
    ASSERT_EQ(m.KMDataSet, &m.quLDokKM);
    ASSERT_TRUE(m.quLDokKM.Active());
    // Adds one VAT row by hand. The tax is given and not worked out, so the totals can only come
    // from the saved rows.
    const auto add = [&](int kmId, double base, double tax, double unpaidTax) {
        m.quLDokKM.Append();
        m.quLDokKM.FieldByName(QStringLiteral("KM_ID"))->setAsInteger(kmId);
        m.quLDokKM.FieldByName(QStringLiteral("ALUNE_SUMMA"))->setAsFloat(base);
        m.quLDokKM.FieldByName(QStringLiteral("MAKSU_SUMMA"))->setAsFloat(tax);
        m.quLDokKM.FieldByName(QStringLiteral("MAKSMATA_MAKSU_SUMMA"))->setAsFloat(unpaidTax);
        m.quLDokKM.Post();
    };
    add(22, 100, 22, 11);
    add(9, 50, 4.5, 0);
    // The totals are 22 + 4.5, 100 + 50 and 11 + 0.
    EXPECT_DOUBLE_EQ(sum("SUM_KM_MAKSU_SUMMA"), 26.5);
    EXPECT_DOUBLE_EQ(sum("SUM_KM_ALUNE_SUMMA"), 150);
    EXPECT_DOUBLE_EQ(sum("SUM_KM_MAKSMATA_MAKSU_SUMMA"), 11);
    // The current VAT row is the one just saved.
    EXPECT_DOUBLE_EQ(var(QStringLiteral("MAKSU_SUMMA"))->AsFloat(), 4.5);
    EXPECT_EQ(var(QStringLiteral("KM_ID.ID"))->AsInt(), 9);

    // The first row is the one at 22%. Once it is gone only the tax of 4.5 remains, and the unpaid
    // tax falls to 0, as the 9% row had none.
    m.quLDokKM.First();
    m.quLDokKM.Delete();
    EXPECT_DOUBLE_EQ(sum("SUM_KM_MAKSU_SUMMA"), 4.5);
    EXPECT_DOUBLE_EQ(sum("SUM_KM_MAKSMATA_MAKSU_SUMMA"), 0);
    EXPECT_EQ(m.CancelLDok(), -11);
}

// Two things are needed at once: a document that qualifies and a row whose article is under the
// charge. The test takes away one, then the other, and sees the normal tax of 22 return each time.
TEST_F(LDokVars, TheReverseChargeZeroesTheTaxOnlyWithAnArticleUnderIt)
{
    auto &m = make<ReverseChargeModule>("MYYK");
    taxedRow("ROMU", 22, 100);
    ContVarGroup vat(QStringLiteral("KAIBEMAKSU_ASJAD"));
    ASSERT_TRUE(m.FirstInGroup(&vat)); // the computed VAT rows open

    EXPECT_EQ(sum("SUM_KM"), 0);
    EXPECT_EQ(sum("SUM_KM_VAL"), 0);
    EXPECT_EQ(sum("SUM_KM_MAKSU_SUMMA"), 0);
    // Only the tax becomes 0; the taxable amount of 100 is still reported.
    EXPECT_DOUBLE_EQ(sum("SUM_KM_ALUNE_SUMMA"), 100);
    EXPECT_EQ(sum("DOK_KMS_ERI"), 3);
    // A mass recalculation keeps what the head says.
    head("DOK_KMS_ERI").setAsInteger(0);
    // Without this flag the variable is worked out and gives 3. With it the 0 just written to the
    // head is returned, though the article and the qualification are unchanged.
    m.Recalculate = true;
    EXPECT_EQ(sum("DOK_KMS_ERI"), 0);
    m.Recalculate = false;

    m.qualifies = false;
    EXPECT_DOUBLE_EQ(sum("SUM_KM"), 22);
    EXPECT_DOUBLE_EQ(sum("SUM_KM_MAKSU_SUMMA"), 22);
    EXPECT_EQ(sum("DOK_KMS_ERI"), 0);

    // Qualifying alone is not enough: the rows hold no such article.
    m.qualifies = true;
    // The article is changed in the same row, so the amount and the rate stay as they were and
    // only the article can account for the difference.
    m.quLDokRead.Edit();
    row("ART_ID").setAsString(QStringLiteral("LAUD"));
    m.quLDokRead.Post();
    EXPECT_DOUBLE_EQ(sum("SUM_KM"), 22);
    EXPECT_EQ(sum("DOK_KMS_ERI"), 0);

    // Code 36 counts from 1 January 2017 by the document's date.
    m.quLDokRead.Edit();
    row("ART_ID").setAsString(QStringLiteral("ROMU"));
    m.quLDokRead.Post();
    // The two dates are the days on either side of the limit. Before it the code is given as the
    // number 0, and the variable still has a value of type integer.
    for (const auto &[day, code] :
        { std::pair { QDate(2016, 12, 31), 0 }, std::pair { QDate(2017, 1, 1), 36 } }) {
        head("DOK_KUUP").setAsDate(day);
        const auto v = var(QStringLiteral("RIDA_ART_ID.ART_KMS_ERI"));
        EXPECT_EQ(v->Value->Type(), vtInt);
        EXPECT_EQ(v->AsInt(), code) << day.toString(Qt::ISODate).toStdString();
    }
    // The head is still in edit mode from setting the dates, so the edit is dropped before the
    // document is cancelled.
    m.quLDokHead.Cancel();
    EXPECT_EQ(m.CancelLDok(), -11);
}

TEST_F(LDokVars, HeadVariablesHaveTheirTypesAndFallBacks)
{
    // The term's number of days is needed for the payment date below, so the terms are loaded
    // before the variable is asked for.
    md->Terms->LoadPaymentTerms();
    TdmLDokDesktop &m = make("LAO");
    head("DOK_KUUP").setAsDate(QDate(2024, 3, 1));
    head("MAKSETAHTAEG").setAsDate(QDate(2024, 3, 10));
    head("MAKSE_T_ID").setAsInteger(14);
    const auto date = [&](const char *name) { return rtl::toQDate(var(QLatin1String(name))->AsDateTime()); };
    // The payment date is looked for in three steps: the due date in the head, then the document
    // date plus the days of the term, 1 March + 14 = 15 March, and last the document date alone.
    // Clearing one field at a time shows each step.
    EXPECT_EQ(date("MAKSE_KUUP"), QDate(2024, 3, 10));
    head("MAKSETAHTAEG").Clear();
    EXPECT_EQ(date("MAKSE_KUUP"), QDate(2024, 3, 15));
    head("MAKSE_T_ID").Clear();
    EXPECT_EQ(date("MAKSE_KUUP"), QDate(2024, 3, 1));
    EXPECT_EQ(var(QStringLiteral("MAKSE_KUUP"))->Value->Type(), vtDate);

    head("VAL_KOOD").setAsString(QStringLiteral("EUR"));
    head("PVAL_KOOD").setAsString(QStringLiteral("EUR"));
    auto kurss = var(QStringLiteral("VAL_KOOD.KURSS"));
    EXPECT_EQ(kurss->Value->Type(), vtFloat);
    // With the same currency on both sides the rate is 1 as a float. When no rate is found the
    // variable is the integer 0, so the type changes along with the value.
    EXPECT_EQ(kurss->AsFloat(), 1);
    head("VAL_KOOD").setAsString(QStringLiteral("XQZ")); // no rate anywhere
    kurss = var(QStringLiteral("VAL_KOOD.KURSS"));
    EXPECT_EQ(kurss->Value->Type(), vtInt);
    EXPECT_EQ(kurss->AsInt(), 0);

    head("TARNE_T_ID").setAsInteger(3);
    EXPECT_EQ(var(QStringLiteral("TARNE_T_ID.MTAMVV"))->AsInt(), 1);
    EXPECT_EQ(var(QStringLiteral("TARNE_T_ID.KSEOM"))->AsInt(), 0);
    // No delivery term has the id 99. The variable is then set to 0 and not left undefined, unlike
    // a null field such as LEPING_ID below.
    head("TARNE_T_ID").setAsInteger(99);
    auto none = var(QStringLiteral("TARNE_T_ID.MTAMVV"));
    EXPECT_TRUE(none->HasValue());
    EXPECT_EQ(none->AsInt(), 0);

    head("DOK_TEG_NR").setAsString(QStringLiteral("  A-17 "));
    head("SELGITUS").setAsString(QStringLiteral(" Tarne "));
    head("HK_ID").setAsInteger(5);
    head("PVAL_KOOD").setAsString(QStringLiteral("EUR"));
    // Spaces at the ends are cut from the document number but kept in the explanation, so the two
    // texts go through different treatment.
    EXPECT_EQ(var(QStringLiteral("DOK_TEG_NR"))->AsString(), "A-17");
    EXPECT_EQ(var(QStringLiteral("SELGITUS"))->AsString(), " Tarne "); // as stored
    EXPECT_TRUE(unset(QStringLiteral("LEPING_ID"))); // null
    for (const char *name : { "PUUDUB", "dok_teg_nr", "DOK_TEG_NR ", "VAL_KOOD.NIMI" })
        EXPECT_TRUE(unset(QLatin1String(name))) << name;

    // A bare variable name is a valid expression, and spaces around it are ignored here, while
    // GetContVar above takes a name only when it matches exactly.
    const VarData hk = m.EvalExpression(QStringLiteral(" HK_ID "), vtInt);
    EXPECT_EQ(hk.AsInt(), 5);
    EXPECT_EQ(m.EvalExpression(QStringLiteral("PVAL_KOOD"), vtText).AsText(), "EUR");
    EXPECT_EQ(m.EvalExpression(QStringLiteral("2 * 3"), vtFloat).AsDouble(), 6); // the engine's own
    m.quLDokHead.Cancel();
    EXPECT_EQ(m.CancelLDok(), -11);
}

TEST_F(LDokVars, RowVariablesFollowTheWalkAndFallBackToTheHead)
{
    TdmLDokDesktop &m = make("LAO");
    // These three head values are the ones a row falls back to when it has none of its own.
    head("LEPING_ID").setAsInteger(7);
    head("LAHTE_LADU").setAsInteger(1);
    head("OBJKL_KOOD").setAsString(QStringLiteral("K1"));
    // The first row names nothing of its own and keeps another warehouse
    // without saying it differs; the second has its own of each.
    m.quLDokRead.Append();
    row("ART_ID").setAsString(QStringLiteral(" VEDU"));
    row("KOGUS").setAsFloat(3);
    // The row holds warehouse 2, but with LAHTE_LADU_ERINEV at 0 the head's warehouse 1 is the
    // answer. The second row has the mark at 1, so its own 2 counts.
    row("LAHTE_LADU").setAsInteger(2);
    row("LAHTE_LADU_ERINEV").setAsInteger(0);
    row("SN_NUM").setAsString(QStringLiteral("SN1 "));
    m.quLDokRead.Post();
    m.quLDokRead.Append();
    row("ART_ID").setAsString(QStringLiteral("PUUDUB"));
    row("KOGUS").setAsFloat(5);
    row("RIDA_LEPING_ID").setAsInteger(8);
    row("LAHTE_LADU_ERINEV").setAsInteger(1);
    row("LAHTE_LADU").setAsInteger(2);
    row("OBJKL_KOOD").setAsString(QStringLiteral("R2"));
    m.quLDokRead.Post();

    // The values are gathered during the walk and checked after it, so a failed check cannot leave
    // the walk half done.
    struct Seen {
        double kogus;
        int leping, ladu;
        QString objkl, art;
        bool lisakulu, kmsEri0, groupUnset;
    };
    std::vector<Seen> seen;
    ContVarGroup walk(QStringLiteral("ARVE_READ"));
    for (bool more = m.FirstInGroup(&walk); more; more = m.NextInGroup(&walk)) {
        const auto lisakulu = var(QStringLiteral("RIDA_ART_ID.LISAKULU_OPT"));
        seen.push_back({ var(QStringLiteral("RIDA_KOGUS"))->AsFloat(),
            var(QStringLiteral("RIDA_LEPING_ID"))->AsInt(), var(QStringLiteral("RIDA_LAHTE_LADU"))->AsInt(),
            var(QStringLiteral("RIDA_OBJKL_KOOD"))->AsString(),
            var(QStringLiteral("RIDA_ART_ID"))->AsString(), lisakulu->HasValue() && lisakulu->AsInt() == 1,
            var(QStringLiteral("RIDA_ART_ID.ART_KMS_ERI"))->AsInt() == 0,
            unset(QStringLiteral("RIDA_ART_ID.ART_G_ID")) });
    }
    // The reads below use fixed positions, so the test must stop here if the walk gave another
    // number of rows.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kogus, 3);
    EXPECT_EQ(seen[0].leping, 7);
    EXPECT_EQ(seen[0].ladu, 1);
    EXPECT_EQ(seen[0].objkl, "K1");
    EXPECT_EQ(seen[0].art, "VEDU");
    EXPECT_TRUE(seen[0].lisakulu);
    EXPECT_EQ(seen[1].kogus, 5);
    EXPECT_EQ(seen[1].leping, 8);
    EXPECT_EQ(seen[1].ladu, 2);
    EXPECT_EQ(seen[1].objkl, "R2");
    EXPECT_FALSE(seen[1].lisakulu); // no such article
    EXPECT_TRUE(seen[1].kmsEri0 && seen[0].kmsEri0);
    EXPECT_TRUE(seen[0].groupUnset && seen[1].groupUnset);
    EXPECT_TRUE(m.quLDokRead.Eof()); // the walk leaves the rows past their end

    // The walk left no current row, so the data set is put back on the first one before row values
    // are asked for again.
    m.quLDokRead.First();
    // As an expression the serial number comes with its trailing space, while as a variable it
    // comes trimmed.
    EXPECT_EQ(m.EvalExpression(QStringLiteral("SN_NUM"), vtText).AsText(), "SN1 ");
    EXPECT_EQ(var(QStringLiteral("SN_NUM"))->AsString(), "SN1");
    // The first row has no contract of its own, so once the head's is cleared there is nothing to
    // fall back to and the variable stays undefined.
    head("LEPING_ID").Clear();
    EXPECT_TRUE(unset(QStringLiteral("RIDA_LEPING_ID")));
    for (const char *name : { "rida_kogus", "RIDA_KOGUS " })
        EXPECT_TRUE(unset(QLatin1String(name))) << name;

    // Without a VAT grid the VAT groups have no rows and no values.
    ContVarGroup vat(QStringLiteral("KAIBEMAKSU_ASJAD")), other(QStringLiteral("MUU"));
    // With no data set behind the VAT groups, both steps of the walk must say there is nothing,
    // and so must a group name the module does not know.
    EXPECT_EQ(m.KMDataSet, nullptr);
    EXPECT_FALSE(m.FirstInGroup(&vat));
    EXPECT_FALSE(m.NextInGroup(&vat));
    EXPECT_FALSE(m.FirstInGroup(&other));
    EXPECT_TRUE(unset(QStringLiteral("ALUNE_SUMMA")));
    EXPECT_TRUE(unset(QStringLiteral("KM_ID.ID")));
    m.quLDokHead.Cancel();
    EXPECT_EQ(m.CancelLDok(), -11);
}

// Needs no company or document, as the question is answered by a static function from the names
// alone.
TEST(LDokUsesGroupSums, ARowColumnFeedsTheHeadOnlyThroughTheSumsThatReadIt)
{
    // Spaces around the column name are ignored but its case counts. The base currency columns and
    // the _VAL ones are told apart: KM_MAKSUST does not feed SUM_KM_VAL, KM_MAKSUST_VAL does. One
    // variable in the list that reads the column is enough.
    struct Case {
        const char *column;
        QStringList head;
        bool uses;
    } cases[] = {
        { " KOGUS ", { QStringLiteral("SUM_SV_KOKKU") }, true },
        { "KOGUS", { QStringLiteral("SUM_KM") }, false },
        { "KM_ID", { QStringLiteral("KOIK_KOKKU"), QStringLiteral("SUM_KM_ETTEM_MAKSU_SUMMA") }, true },
        { "KM_MAKSUST", { QStringLiteral("SUM_KM_VAL") }, false },
        { "KM_MAKSUST_VAL", { QStringLiteral("SUM_KM_VAL") }, true },
        { "ART_ID", { QStringLiteral("SUM_MUUD_LISAKULUD_VAL") }, true },
        { "SN_NUM", { QStringLiteral("$LAO_SOETUS_SUMMA") }, true },
        { "HIND_VAL", { QStringLiteral("SUM_HIND_VAL"), QStringLiteral("SUM_KM") }, false },
        { "km_id", { QStringLiteral("SUM_KM") }, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(TdmLDokDesktop::HeadReadsColumnSums(c.head, QLatin1String(c.column)), c.uses) << c.column;
}

} // namespace
} // namespace ldokvarstest
