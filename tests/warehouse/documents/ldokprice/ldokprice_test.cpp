// The warehouse document's commercial checks and row order on a small
// company: which field takes the price-list price, the price of a row for
// partners with and without a special price or price list, the gross price,
// the contract's upper limit and the customer's credit limit around their
// edges, renumbering and sorting the rows, the display name and the extra
// costs passed on to several documents.

#include "common/dbcore/inifiles.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descprovider.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/documents/ldokdesktop.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace ldokpricetest
{
namespace
{

// The document's variables (the names the price function's arguments and
// the subledger amount are read by) come from the rows and the head here,
// so that these checks stand on their own.
class PricedLDok : public TdmLDokDesktop
{
public:
    using TdmLDokDesktop::TdmLDokDesktop;

    // Looks the name up in the current row first and in the head second, skipping a dataset that
    // is not open. The value goes back as text; found is false when neither has a field of that
    // name.
    QString GetVarValue(const QString &name, bool &found) override
    {
        for (db::DataSet *ds :
            { static_cast<db::DataSet *>(&quLDokRead), static_cast<db::DataSet *>(&quLDokHead) })
            if (const db::Field *f = ds->Active() ? ds->FindField(name) : nullptr) {
                // A row not yet saved has no copies of the head's values.
                if (f->IsNull() && ds == &quLDokRead && quLDokHead.FindField(name)) continue;
                found = true;
                if (f->DataType() == db::FieldType::Date)
                    return f->IsNull() ? QString() : f->AsDate().toString(QStringLiteral("dd.MM.yyyy"));
                // A null field that is neither a date nor a text is given as 0, so an argument
                // read as a number has one to read.
                if (f->IsNull() && f->DataType() != db::FieldType::String) return QStringLiteral("0");
                return f->AsString();
            }
        found = false;
        return QString();
    }
    double GetDokSumma() override
    {
        return quLDokHead.FieldByName(QStringLiteral("DOK_TASUMISELE_KUULUB_VAL"))->AsFloat();
    }
    QString GetValKood() override { return quLDokHead.FieldByName(QStringLiteral("VAL_KOOD"))->AsString(); }
};

// Kinds: MYYK sells with the typed net price, MYYKM with the typed gross
// price, OST buys. Partners: 900 plain, 901 with a special price of LAUD,
// 902 with its own price list, 903 a customer with a credit limit of 1000
// and a contract capped at 500, 904 with a special price of LAUD from ten
// on.
class LDokPrice : public companytest::MasterDataSuite<LDokPrice>
{
public:
    // The kinds name the forms 700, 720 and 710, which SetUp() stores. LAUD has a base price of
    // 12.5, KRUVI 0.335 and TUND none. The items of partner 903 lie on both sides of the date that
    // make() gives a document: up to it, 500 + 200 - 100 = 600 of the limit of 1000 is used.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("LDHND"),
            .file = QStringLiteral("ldprice.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, KASUTA_RESK = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MYA', 'Müügiarve', "
                "2)",
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('OSA', 'Ostuarve', "
                "2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, RES_OPT) VALUES ('MYYK', 'Müük', 'MYA', 1, 700, 2, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, RES_OPT) VALUES ('MYYKM', 'Müük käibemaksuga', 'MYA', 1, 720, 2, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('OST', 'Ost', 'OSA', 1, 710, 2)",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (20, 20, 'Käibemaks 20%', '20')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, BAASHIND) "
                "VALUES ('LAUD', 'Voodrilaud', 'm', 1, 1, 12.5)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, BAASHIND) "
                "VALUES ('KRUVI', 'Kruvi', 'tk', 1, 1, 0.335)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('TUND', 'Töötund', 'h', 0, 1)",
                "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (1, 'Hulgihinnad', 'EUR')",
                "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (1, 1, 'LAUD', 9)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (901, 'Erikoda', 1, 0)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, DEF_HK_ID) "
                "VALUES (902, 'Hulgikoda', 1, 0, 1)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, KRED_LIM) "
                "VALUES (903, 'Laenukoda', 1, 0, 1000)",
                "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, VAL_KOOD, HIND, FIX_HIND) "
                "VALUES (1, 901, 'LAUD', 'EUR', 11, 1)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (904, 'Suurostja', 1, 0)",
                "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, VAL_KOOD, HIND, FIX_HIND, "
                "MIN_KOGUS) VALUES (2, 904, 'LAUD', 'EUR', 8, 1, 10)",
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, MAKSE_VIIS) VALUES (1, 'Kaardiga', 0, 2)",
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, MAKSE_VIIS) VALUES (2, '14 päeva', 14, 0)",
                "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, ARVE_YLEMPIIR) VALUES (1, 'Raamleping', 903, "
                "500)",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                // The service documents mark a company whose contracts cap
                // their invoices.
                "CREATE TABLE LDR_TEENUS (LDR_TEENUS_ID INTEGER NOT NULL PRIMARY KEY)",
                "GRANT ALL ON LDR_TEENUS TO ROLE ADMINN, ROLE ACCOUNTANT",
                // The open items of the subledger that the credit check
                // reads: what is open is the amount, nothing covered yet.
                "INSERT INTO RES_VOLAD (RES_V_ID, PART_ID, RES_OPT, DOK_KUUP, RES_KUUP, VAL_KOOD, DOK_SUMMA) "
                "VALUES (1, 903, 2, '2026-03-01', '2026-03-01', 'EUR', 500)",
                "INSERT INTO RES_VOLAD (RES_V_ID, PART_ID, RES_OPT, DOK_KUUP, RES_KUUP, VAL_KOOD, DOK_SUMMA) "
                "VALUES (2, 903, 2, '2026-04-01', '2026-04-01', 'EUR', 200)",
                // Not counted: after the document's date, another
                // partner's, a payable.
                "INSERT INTO RES_VOLAD (RES_V_ID, PART_ID, RES_OPT, DOK_KUUP, RES_KUUP, VAL_KOOD, DOK_SUMMA) "
                "VALUES (3, 903, 2, '2026-06-01', '2026-06-01', 'EUR', 5000)",
                "INSERT INTO RES_VOLAD (RES_V_ID, PART_ID, RES_OPT, DOK_KUUP, RES_KUUP, VAL_KOOD, DOK_SUMMA) "
                "VALUES (4, 900, 2, '2026-03-01', '2026-03-01', 'EUR', 5000)",
                "INSERT INTO RES_VOLAD (RES_V_ID, PART_ID, RES_OPT, DOK_KUUP, RES_KUUP, VAL_KOOD, DOK_SUMMA) "
                "VALUES (5, 903, 1, '2026-03-01', '2026-03-01', 'EUR', 5000)",
                "INSERT INTO RES_LAEK (RES_LAEK_ID, PART_ID, RES_OPT, DOK_KUUP, RES_KUUP, VAL_KOOD, "
                "DOK_SUMMA) "
                "VALUES (1, 903, 4, '2026-04-15', '2026-04-15', 'EUR', 100)",
                // Not counted: a payment of ours.
                "INSERT INTO RES_LAEK (RES_LAEK_ID, PART_ID, RES_OPT, DOK_KUUP, RES_KUUP, VAL_KOOD, "
                "DOK_SUMMA) "
                "VALUES (2, 903, 3, '2026-04-15', '2026-04-15', 'EUR', 900)",
            } });
    }

protected:
    // The order matters: the scripted boxes exist before the base class opens the company, and the
    // forms must be in the database before LoadDocDescSets() reads them.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        store(700, form(QStringLiteral("HIND_VAL")));
        store(720, form(QStringLiteral("HIND_VAL_KM")));
        store(710, form(QStringLiteral("HIND_VAL")));
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
        // The preference is kept in the company's ini file, so a test that turned it on would pass
        // it on to the next; here it is put back to off.
        setListPriceOnArticle(false);
    }
    // The document goes before the company it works on, and the boxes go last, so that a message
    // shown while closing still meets the script.
    void TearDown() override
    {
        module.reset();
        MasterDataSuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        module.reset();
        finder.reset();
        MasterDataSuite::closing();
    }

    // A form whose rows grid has the one typed price column.
    static QByteArray form(const QString &priceColumn)
    {
        // Builds the form in memory and returns it in the format it is stored in. The column name
        // decides which price a kind takes: HIND_VAL the net one, HIND_VAL_KM the gross one.
        LDokForm f;
        f.TahabLaekumist = true;
        TGridDesc *rows = f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        rows->DefineColumn(priceColumn, QStringLiteral("Hind"), priceColumn, true, true, kAlignRight, 64,
            true, QString(), false);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        return buffer.data();
    }
    void store(int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        // MATCHING (VORM_ID) makes this repeatable: SetUp() runs before each test, and from the
        // second time on the form may be there already. The content is binary and so goes in as a
        // parameter.
        q.setSQL(
            QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                           "VALUES (:ID, 2, 'Vorm', :SISU) MATCHING (VORM_ID)"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }
    void setListPriceOnArticle(bool on)
    {
        // A document already open follows the change at its next question, as one test turns the
        // preference on midway. UpdateFile() therefore has to run before this returns.
        TUTF8IniFile ini(dm->GetCompanyIniFileName());
        ini.WriteString(IniSectionPreferences, QStringLiteral("cbLDokRidaArtMuutOtsiHind"),
            on ? QStringLiteral("true") : QStringLiteral("false"));
        ini.UpdateFile();
    }

    // Starts a new document and makes it the module that head(), row() and the other helpers work
    // on. The earlier module is destroyed, so a reference kept from an earlier call must not be
    // used any more. The date set here decides which debts and receipts of the partner count.
    PricedLDok &make(const char *kind, int partId)
    {
        module = std::make_unique<PricedLDok>(*dm, *md);
        module->CreateLDok(QLatin1String(kind));
        head("PART_ID").setAsInteger(partId);
        head("DOK_KUUP").setAsDate(QDate(2026, 5, 1));
        return *module;
    }
    db::Field &head(const char *name) { return *module->quLDokHead.FieldByName(QLatin1String(name)); }
    db::Field &row(const char *name) { return *module->quLDokRead.FieldByName(QLatin1String(name)); }
    // Adds and posts one row. An argument left out is an invalid QVariant and its field is not
    // touched; a price of 0 would be a valid value and would be written.
    void appendRow(const char *art, double kogus, QVariant hind = {}, QVariant reaNr = {}, QVariant km = {})
    {
        db::Query &r = module->quLDokRead;
        // A chosen article may take its price at once, and the engine reads
        // the price function's arguments through the variables.
        module->BatchMode = true;
        r.Append();
        row("ART_ID").setAsString(QLatin1String(art));
        row("KOGUS").setAsFloat(kogus);
        if (hind.isValid()) row("HIND_VAL").setValue(hind);
        if (reaNr.isValid()) row("REA_NR").setValue(reaNr);
        if (km.isValid()) row("KM_ID").setValue(km);
        r.Post();
        module->BatchMode = false;
    }
    // The engine reads the arguments' names through the variables.
    bool price(const char *field, bool messages)
    {
        module->BatchMode = true;
        const bool done = module->CalcSalesPrice(QLatin1String(field), messages);
        module->BatchMode = false;
        return done;
    }
    // A null field gives an invalid QVariant, which isValid() tells apart from a price of 0.
    QVariant rowValue(const char *name) const
    {
        const db::Field *f = module->quLDokRead.FieldByName(QLatin1String(name));
        return f->IsNull() ? QVariant() : f->Value();
    }
    // Reads the column in the rows' present order, so it serves as the check for sorting too. It
    // leaves the cursor at the end; look at the current row before calling it.
    std::vector<double> column(const char *name)
    {
        std::vector<double> values;
        db::Query &r = module->quLDokRead;
        for (r.First(); !r.Eof(); r.Next())
            values.push_back(row(name).AsFloat());
        return values;
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<PricedLDok> module;
};

TEST_F(LDokPrice, OnlyTheTypedPriceColumnOfASalesInvoiceBeingEditedTakesTheListPrice)
{
    PricedLDok &m = make("MYYK", 900);
    appendRow("LAUD", 2);
    // Form 700 of MYYK has the price column HIND_VAL; KOGUS is no price, and HIND_VAL_KM is not on
    // that form.
    EXPECT_TRUE(m.UsesListPrice(QStringLiteral("HIND_VAL")));
    EXPECT_FALSE(m.UsesListPrice(QStringLiteral("KOGUS")));
    EXPECT_FALSE(m.UsesListPrice(QStringLiteral("HIND_VAL_KM")));
    // A chosen article takes it as the preference says.
    EXPECT_FALSE(m.UsesListPrice(QStringLiteral("ART_ID")));
    setListPriceOnArticle(true);
    EXPECT_TRUE(m.UsesListPrice(QStringLiteral("ART_ID")));
    // A row without an article has no price to take.
    m.quLDokRead.Append();
    EXPECT_FALSE(m.UsesListPrice(QStringLiteral("HIND_VAL")));
    m.quLDokRead.Cancel();

    // Neither does a purchase, nor a sale no longer being edited.
    make("OST", 900);
    // Form 710 of OST has the same HIND_VAL column, so the refusal comes from the kind of document
    // and not from the form. m refers to the destroyed sale by now, hence the call through module.
    appendRow("LAUD", 2);
    EXPECT_FALSE(module->UsesListPrice(QStringLiteral("HIND_VAL")));
    PricedLDok &sale = make("MYYK", 900);
    appendRow("LAUD", 2);
    // The id is taken before the document is closed, as it is needed to open the same one again.
    // With STATE set to 0 it then opens without being edited.
    const int id = sale.OpenHeadId;
    ASSERT_EQ(sale.CloseLDok(), 0);
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET STATE = 0 WHERE L_DOK_HEAD_ID = %1").arg(id));
    ASSERT_EQ(sale.OpenLDok(id), 0);
    EXPECT_FALSE(sale.UsesListPrice(QStringLiteral("HIND_VAL")));
    // Messages are on, yet no box comes: a field that takes no list price is passed over quietly,
    // unlike an article for which no price is found.
    EXPECT_FALSE(price("HIND_VAL", true));
    EXPECT_TRUE((*boxes)->shown().empty());
}

TEST_F(LDokPrice, ARowsPriceIsThePartnersSpecialPriceElseItsPriceListElseTheBasePrice)
{
    setListPriceOnArticle(true);
    // With nothing else the base price 12.5 holds, and the special price gives 11. Price list 1,
    // reached through the partner's DEF_HK_ID or the head's HK_ID, gives 9. The last case has both
    // a special price and a list, and 11 wins over 9; it asks through ART_ID, which needs the
    // preference set above.
    struct Case {
        int partId;
        int hkId; // the document's own price list; 0 none
        const char *field;
        double expected;
    } cases[] = {
        { 900, 0, "HIND_VAL", 12.5 },
        { 901, 0, "HIND_VAL", 11 },
        { 902, 0, "HIND_VAL", 9 },
        { 900, 1, "HIND_VAL", 9 },
        { 901, 1, "ART_ID", 11 },
    };
    for (const Case &c : cases) {
        make("MYYK", c.partId);
        if (c.hkId) head("HK_ID").setAsInteger(c.hkId);
        // The row starts at 1.0, a price that none of the cases expects, so a call that wrote
        // nothing would show.
        appendRow("LAUD", 3, 1.0);
        EXPECT_TRUE(price(c.field, false)) << c.partId;
        EXPECT_EQ(rowValue("HIND_VAL").toDouble(), c.expected) << c.partId << " " << c.hkId;
        module->quLDokRead.CheckBrowseMode();
    }

    // An article without any price leaves the row as it was, telling so
    // only when asked to.
    make("MYYK", 900);
    // TUND has no base price, price list entry or special price. The typed 4.0 has to survive, and
    // the row must not be left in edit state.
    appendRow("TUND", 1, 4.0);
    EXPECT_FALSE(price("HIND_VAL", false));
    EXPECT_TRUE((*boxes)->shown().empty());
    EXPECT_FALSE(price("HIND_VAL", true));
    EXPECT_EQ((*boxes)->texts(), QStringList { QStringLiteral("Ei leia artikli müügihinda") });
    EXPECT_EQ(rowValue("HIND_VAL").toDouble(), 4.0);
    EXPECT_EQ(module->quLDokRead.State(), db::DataSetState::Browse);
}

// The price is asked when a row's article is chosen and again when its
// quantity is: a special price from a quantity on prices each quantity the
// row is given, and the procedure says which prices hold for every one.
TEST_F(LDokPrice, AQuantityBreakPricesEachQuantityTheRowIsGiven)
{
    setListPriceOnArticle(true);
    struct Step {
        int partId;
        double kogus;
        double expected;
    };
    // For partner 904 the price drops to 8 at ten and goes back to 12.5 at two, so it has to
    // follow the quantity now in the row and not the price already there. Partner 900 has no such
    // break and stays at 12.5.
    for (const auto &steps : { std::vector<Step> { { 904, 1, 12.5 }, { 904, 10, 8 }, { 904, 2, 12.5 } },
             std::vector<Step> { { 900, 1, 12.5 }, { 900, 10, 12.5 } } }) {
        make("MYYK", steps.front().partId);
        appendRow("LAUD", steps.front().kogus, 1.0);
        for (const Step &step : steps) {
            module->quLDokRead.Edit();
            row("KOGUS").setAsFloat(step.kogus);
            EXPECT_TRUE(price("ART_ID", false)) << step.partId << " " << step.kogus;
            EXPECT_EQ(rowValue("HIND_VAL").toDouble(), step.expected) << step.partId << " " << step.kogus;
            module->quLDokRead.CheckBrowseMode();
        }
    }
    struct Asked {
        int partId;
        const char *art;
        double kogus;
        double hind;
        int byQuantity;
    } asked[] = {
        { 900, "LAUD", 1, 12.5, 0 },
        { 901, "LAUD", 1, 11, 1 },
        { 904, "LAUD", 1, 12.5, 1 },
        { 904, "LAUD", 10, 8, 1 },
        { 904, "KRUVI", 10, 0.335, 0 },
    };
    for (const Asked &a : asked) {
        // The procedure's two results travel as one text, such as 12.5 and 1 with a space between,
        // and are split again below. In SQL a NULL in either makes the whole text NULL, and the
        // check for two parts then stops the test.
        const QString sql
            = QStringLiteral("SELECT HIND || ' ' || KOGUSEST FROM ART_MYYGI_HIND('%1', %2, 'EUR', "
                             "DATE '2026-05-01', %3, 0, 0, 0, 0)")
                  .arg(QLatin1String(a.art))
                  .arg(a.partId)
                  .arg(a.kogus);
        const QStringList got = value(sql).toString().split(QLatin1Char(' '));
        ASSERT_EQ(got.size(), 2) << a.partId << " " << a.art;
        EXPECT_DOUBLE_EQ(got[0].toDouble(), a.hind) << a.partId << " " << a.art << " " << a.kogus;
        // The flag does not tell which price was found: for 904 and LAUD it is 1 at quantity 1
        // too, where the base price applies, because ten would give another. KRUVI has no special
        // price and gives 0, while the special price of 901 gives 1 although it sets no MIN_KOGUS.
        EXPECT_EQ(got[1].toInt(), a.byQuantity) << a.partId << " " << a.art << " " << a.kogus;
    }
}

TEST_F(LDokPrice, AGrossPriceAddsTheRowsVatRoundedToCentsAndNeedsTheRate)
{
    struct Case {
        const char *art;
        double expected;
    } cases[] = { { "LAUD", 15.00 }, { "KRUVI", 0.40 } };
    // 12.5 with 20 % is 15.00. 0.335 with 20 % is 0.402, which becomes 0.40; a net price rounded
    // to 0.34 first would give 0.408 and so 0.41.
    for (const Case &c : cases) {
        make("MYYKM", 900);
        appendRow(c.art, 1, {}, {}, 20);
        EXPECT_TRUE(price("HIND_VAL_KM", false)) << c.art;
        EXPECT_DOUBLE_EQ(rowValue("HIND_VAL_KM").toDouble(), c.expected) << c.art;
    }

    make("MYYKM", 900);
    // The row has no VAT rate, so the gross price cannot be worked out: nothing is written, and
    // the field stays null instead of showing the net price.
    appendRow("LAUD", 1);
    EXPECT_FALSE(price("HIND_VAL_KM", true));
    EXPECT_EQ((*boxes)->texts(), QStringList { QStringLiteral("Rea käibemaksumäär väärtustamata") });
    EXPECT_FALSE(rowValue("HIND_VAL_KM").isValid());
}

TEST_F(LDokPrice, AnInvoiceAboveItsContractsCapIsReportedFromTheFirstCent)
{
    PricedLDok &m = make("MYYK", 903);
    head("LEPING_ID").setAsInteger(1);
    head("TAHAB_LAEKUMIST").setAsInteger(1);
    // A marker text, to show that a document within the cap leaves the caller's text alone.
    QString text = QStringLiteral("puutumata");
    // Exactly the cap is still allowed; one cent more is reported.
    head("KOIK_KOKKU_VAL").setAsFloat(500);
    EXPECT_FALSE(m.CheckContractLimit(&text, false));
    EXPECT_EQ(text, "puutumata");

    head("KOIK_KOKKU_VAL").setAsFloat(500.01);
    ASSERT_TRUE(m.CheckContractLimit(&text, false));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Arvesumma 500"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" ületab lepinguga etteantud ülempiiri 500")))
        << text.toStdString();
    // With true the message begins with the invoice's number. The text itself is optional, as the
    // call with nullptr shows.
    ASSERT_TRUE(m.CheckContractLimit(&text, true));
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Arve nr ") + head("DOK_NR").AsString() + QStringLiteral(" summa ")))
        << text.toStdString();
    EXPECT_TRUE(m.CheckContractLimit(nullptr, true));

    // A document that expects no receipt, or has no contract, is not capped.
    head("TAHAB_LAEKUMIST").setAsInteger(0);
    EXPECT_FALSE(m.CheckContractLimit(&text, false));
    head("TAHAB_LAEKUMIST").setAsInteger(1);
    head("LEPING_ID").Clear();
    EXPECT_FALSE(m.CheckContractLimit(&text, false));
}

TEST_F(LDokPrice, AnInvoiceMayTakeTheCustomerUpToItsCreditLimitWithinHalfACent)
{
    // Limit 1000, open debts 700 and a free receipt of 100 leave 400.
    PricedLDok &m = make("MYYK", 903);
    // Payment term 2 gives 14 days, so the invoice adds to the debt. Term 1, used further down, is
    // the card payment, and 5000 passes with it where term 2 refuses.
    head("MAKSE_T_ID").setAsInteger(2);
    struct Case {
        double amount;
        bool within;
    } cases[] = {
        { 400.00, true },
        { 400.004, true },
        { 400.006, false },
        { 400.01, false },
        { -400.00, true }, // a credit note adds no debt
        { 0, true },
    };
    for (const Case &c : cases) {
        head("DOK_TASUMISELE_KUULUB_VAL").setAsFloat(c.amount);
        // true means that the invoice fits. 400.004 goes over the limit by less than half a cent
        // and is let through, 400.006 by more and is not, so small rounding differences in the
        // sums do not stop an invoice.
        EXPECT_EQ(m.PartnerDebtBalance(), c.within) << c.amount;
    }

    // A card payment is settled at once, whatever the balance.
    head("DOK_TASUMISELE_KUULUB_VAL").setAsFloat(5000);
    EXPECT_FALSE(m.PartnerDebtBalance());
    head("MAKSE_T_ID").setAsInteger(1);
    EXPECT_TRUE(m.PartnerDebtBalance());

    // A partner without a limit is never stopped.
    head("MAKSE_T_ID").setAsInteger(2);
    // Partner 900 has no KRED_LIM and already owes 5000. The answer is still true, so a limit that
    // was not set means no limit and not a limit of 0.
    head("PART_ID").setAsInteger(900);
    EXPECT_TRUE(m.PartnerDebtBalance());
}

TEST_F(LDokPrice, TheEarlierVersionsOwnDebtIsNotCountedAgainstItsEdit)
{
    PricedLDok &m = make("MYYK", 903);
    head("MAKSE_T_ID").setAsInteger(2);
    const int first = m.OpenHeadId;
    ASSERT_EQ(m.CloseLDok(), 0);
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET STATE = 0 WHERE L_DOK_HEAD_ID = %1").arg(first));
    // The debt of the earlier version, tied to it by ALUSDOK_ID and ALUSDOK_LIIK 2. Counted in,
    // the open balance is 600 + 300 = 900 and leaves 100; left out, 400 remains, exactly the new
    // amount.
    companySql(
        QStringLiteral("INSERT INTO RES_VOLAD (RES_V_ID, PART_ID, RES_OPT, DOK_KUUP, RES_KUUP, VAL_KOOD, "
                       "DOK_SUMMA, ALUSDOK_ID, ALUSDOK_LIIK) VALUES (10, 903, 2, '2026-05-01', "
                       "'2026-05-01', 'EUR', 300, %1, 2)")
            .arg(first));
    ASSERT_EQ(m.OpenLDok(first), 0);
    ASSERT_GT(m.EditLDok(false), 0);
    ASSERT_EQ(m.GetPrevVersionId(), first);
    // A field can be set while its dataset is being edited, so the edit is started here if
    // EditLDok() did not leave one open.
    if (!m.quLDokHead.Editing()) m.quLDokHead.Edit();
    head("DOK_TASUMISELE_KUULUB_VAL").setAsFloat(400);
    EXPECT_TRUE(m.PartnerDebtBalance());
    // Without the previous version the 300 counts again: 900 + 400 = 1300 is over the limit of
    // 1000.
    m.EelmineVersioonId = 0;
    EXPECT_FALSE(m.PartnerDebtBalance());
    // SetUp() does not clear RES_VOLAD, so the debt is removed here; left behind, it would lower
    // what another test finds free for partner 903.
    companySql(QStringLiteral("DELETE FROM RES_VOLAD WHERE RES_V_ID = 10"));
}

TEST_F(LDokPrice, RenumberingWritesOnlyTheRowsWhoseNumberIsWrong)
{
    PricedLDok &m = make("OST", 900);
    // The numbers are 1, 3 and 3: the second row alone is wrong, so one post is expected and not
    // three.
    appendRow("LAUD", 1, 5.0, 1);
    appendRow("KRUVI", 2, 3.0, 3);
    appendRow("TUND", 3, 4.0, 3);
    m.quLDokRead.setRecNo(2);
    int posted = 0;
    auto beforePost = m.quLDokRead.BeforePost;
    // Counts the posts and passes each on to the document's own handler, so the rows are posted as
    // they would be without the counting.
    m.quLDokRead.BeforePost = [&](db::DataSet &ds) {
        ++posted;
        beforePost(ds);
    };
    m.RenumberRows();
    EXPECT_EQ(posted, 1);
    // Read before column(), which moves the cursor: renumbering goes through the rows and must
    // come back to the current one.
    EXPECT_EQ(row("ART_ID").AsString().trimmed(), "TUND");
    EXPECT_EQ(column("REA_NR"), (std::vector<double> { 1, 2, 3 }));
    // The totals run after a row's post again.
    EXPECT_TRUE(bool(m.quLDokRead.AfterPost));
}

TEST_F(LDokPrice, SortingByAColumnTwiceTurnsTheOrderAndAnotherColumnStartsAscending)
{
    PricedLDok &m = make("OST", 900);
    appendRow("LAUD", 2, 5.0);
    appendRow("KRUVI", 7, 3.0);
    appendRow("TUND", 4, 9.0);
    // A column new to the sort starts ascending, and the same name once more turns it to DESC.
    // RowOrderField and RowOrderDir hold the choice between the calls.
    m.SortRowsBy(QStringLiteral("KOGUS"));
    EXPECT_EQ(column("KOGUS"), (std::vector<double> { 2, 4, 7 }));
    m.SortRowsBy(QStringLiteral("KOGUS"));
    EXPECT_EQ(m.RowOrderDir, "DESC");
    EXPECT_EQ(column("KOGUS"), (std::vector<double> { 7, 4, 2 }));
    m.SortRowsBy(QStringLiteral("HIND_VAL"));
    EXPECT_EQ(column("HIND_VAL"), (std::vector<double> { 3, 5, 9 }));

    // A name that is no column of the rows leaves the order as it is.
    for (const char *bad : { "HIND_VAL; DELETE FROM L_DOK_READ", "PUUDUB", "YHIK" }) {
        m.SortRowsBy(QLatin1String(bad));
        EXPECT_EQ(m.RowOrderField, "HIND_VAL") << bad;
    }
    EXPECT_EQ(column("HIND_VAL"), (std::vector<double> { 3, 5, 9 }));

    // A document not being edited keeps its order.
    const int id = m.OpenHeadId;
    ASSERT_EQ(m.CloseLDok(), 0);
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET STATE = 0 WHERE L_DOK_HEAD_ID = %1").arg(id));
    // The same module opens the document again, so HIND_VAL is still its order field, and the
    // request for KOGUS must leave it so.
    ASSERT_EQ(m.OpenLDok(id), 0);
    m.SortRowsBy(QStringLiteral("KOGUS"));
    EXPECT_EQ(m.RowOrderField, "HIND_VAL");
}

TEST_F(LDokPrice, TheOrderClauseReplacesTheLastLineThatHoldsOne)
{
    // The first case has an ORDER BY in a subquery too; the later line is replaced and the
    // subquery keeps its own. In the second the clause is in lower case and is not matched, so the
    // lines stay as they are. An empty list stays empty.
    struct Case {
        QStringList lines;
        QStringList expected;
    } cases[] = {
        { { "SELECT * FROM T", "WHERE A IN (SELECT B FROM U ORDER BY B)", "ORDER BY A" },
            { "SELECT * FROM T", "WHERE A IN (SELECT B FROM U ORDER BY B)", "ORDER BY X DESC" } },
        { { "SELECT * FROM T", "order by A" }, { "SELECT * FROM T", "order by A" } },
        { {}, {} },
    };
    for (Case &c : cases) {
        TdmLDokDesktop::ReplaceOrderBy(c.lines, QStringLiteral("ORDER BY X DESC"));
        EXPECT_EQ(c.lines, c.expected);
    }
}

TEST_F(LDokPrice, ADocumentIsNamedByItsNameOrTypeAndItsNumber)
{
    PricedLDok &m = make("MYYK", 900);
    const QString nr = head("DOK_NR").AsString();
    // The number is added unless the name already contains it: Arve 15 stays, Saateleht gets A-7.
    // Arve A-75 contains A-7 as part of a longer number and so gets nothing added. Spaces around
    // the name and the number are dropped.
    struct Case {
        const char *name, *number, *expected;
    } cases[] = {
        { "Arve 15 ", "15", "Arve 15" },
        { "", "", nullptr }, // the type and the document number
        { " Saateleht ", " A-7 ", "Saateleht A-7" },
        { "Arve A-75", "A-7", "Arve A-75" },
        { "Arve", "", nullptr },
    };
    for (const Case &c : cases) {
        head("DOK_TEG_NIMI").setAsString(QLatin1String(c.name));
        head("DOK_TEG_NR").setAsString(QLatin1String(c.number));
        // nullptr stands for a text built here, because DOK_NR is not known beforehand: the typed
        // name, or the type MYA when it is empty, followed by the document's number.
        const QString expected = c.expected
            ? QLatin1String(c.expected)
            : (*c.name ? QLatin1String(c.name) : QStringLiteral("MYA")) + QLatin1Char(' ') + nr;
        EXPECT_EQ(m.DocDisplayName(), expected) << c.name;
    }
}

TEST_F(LDokPrice, TheExtraCostsLeftAreWhatNoLiveReceivingDocumentTook)
{
    // A transport invoice of 100 whose costs three goods receipts share;
    // the cancelled one has given its share back.
    PricedLDok &m = make("OST", 900);
    head("SOETUSE_LISAKULUD").setAsFloat(100);
    head("SIHT_LADU").setAsInteger(1);
    const int cost = m.OpenHeadId;
    ASSERT_EQ(m.CloseLDok(), 0);
    struct Receipt {
        int id, state;
        double share;
    } receipts[] = { { 9101, 0, 30 }, { 9102, 5, 25 }, { 9103, 1, 10 } };
    for (const Receipt &r : receipts) {
        companySql(
            QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, "
                           "PVAL_KOOD, SIHT_LADU) VALUES (%1, %1, 'OSA', 1, %2, 'EUR', 1)")
                .arg(r.id)
                .arg(r.state));
        // OMANIK_ID is the document that took the share, and KULUDOK_ID is the invoice the share
        // came from.
        companySql(QStringLiteral(
            "INSERT INTO L_LISA_KULUD (LISAK_ID, OMANIK_ID, KULUDOK_ID, LISA_SOETUSE_LISAKULUD) "
            "VALUES (%1, %1, %2, %3)")
                       .arg(r.id)
                       .arg(cost)
                       .arg(r.share));
    }
    ASSERT_EQ(m.OpenLDok(cost), 0);
    // 100 - 30 - 25 = 45: the receipts in states 0 and 5 count, and the one in state 1 with its 10
    // does not.
    EXPECT_DOUBLE_EQ(m.UnforwardedExtraCosts(), 45);
    // The query over the shares must be closed again; left open, it could give a later call
    // figures from before a change.
    EXPECT_FALSE(m.quEdasikantudLisaKulu.Active());
}

} // namespace
} // namespace ldokpricetest
