// The names, due date and state text the document's head works out from its
// ids and codes, and the name and percent of a stored VAT row's rate.

#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/vatrates.h"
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

#include <memory>

namespace ldokcalctest
{
namespace
{

// OST keeps its own VAT rows, LAO has no VAT grid. Partner 5 has a phone
// and an address and two places, one without an address; partner 6 is an
// agent; rate 24 is of another country.
class LDokCalc : public companytest::MasterDataSuite<LDokCalc>
{
public:
    // The tests rely on these exact values. Partner 5 has the legal form 'OÜ' and is expected as
    // "Kask OÜ", while partner 4 has none and stays "Tamm". Term 14 has AEG 14, the days the due
    // date test counts. The company's RIIGI_KOOD is 'EE' and rate 24 carries 'FI', which is what
    // gives that rate its suffix in the VAT test.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("LDCLC"),
            .file = QStringLiteral("ldcalc.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('ARVE', 'Arve', 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('OST', 'Ostuarve', 'ARVE', 1, 710, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('LAO', 'Laosaateleht', 'ARVE', 1, 720, 2)",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (22, 22, 'Käibemaks 22%', '22')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) "
                "VALUES (24, 24, 'Soome käibemaks', 'FI24', 'FI')",
                "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('SEK', 'Rootsi kroon')",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, OMVORM, TEL, AADR) "
                "VALUES (5, 'KASK', 'Kask', 'OÜ', '5550001', 'Pärna 1, Tartu')",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, TYYP_KOOD) VALUES (6, 'MARI', 'Mari Maasikas', 2)",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI) VALUES (4, 'TAMM', 'Tamm')",
                "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, TEL, AADR) "
                "VALUES (8, 5, 'Ladu Tartus', '555', 'Tähe 1')",
                "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, TEL) VALUES (9, 5, 'Kauplus', '777')",
                "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (7, 'Raamleping 7', 5)",
                "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (3, 'Sild')",
                "INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES ('K1', 'Kontor')",
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (14, '14 päeva', 14)",
            } });
    }

protected:
    // The order matters. The box scope exists before the suite sets anything up, so it also covers
    // boxes shown during set-up. The form ids 710 and 720 are the EKR_VORMI_ID values of OST and
    // LAO, and both forms must be in the table before LoadDocDescSets reads the descriptions from
    // it. The payment terms and VAT rates are loaded here too, because the due date and the rate
    // names are worked out from them.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        store(710, form(true));
        store(720, form(false));
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
        md->Terms->LoadPaymentTerms();
        md->Vat->LoadVatRates();
    }
    // No test in this suite expects a message box, so each one shown counts as a failure, with its
    // text in the report. The boxes are read before the scope is released, and the module goes
    // before the suite it holds references into.
    void TearDown() override
    {
        for (const auto &box : (*boxes)->shown())
            ADD_FAILURE() << "box: " << box.text.toStdString();
        module.reset();
        MasterDataSuite::TearDown();
        boxes.reset();
    }
    // The finder needs the open data module, so it is made only after the suite's own opened() has
    // run.
    void opened() override
    {
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    // The reverse of opened(): the module and the finder both work on *dm, so they are released
    // before the suite closes it.
    void closing() override
    {
        module.reset();
        finder.reset();
        MasterDataSuite::closing();
    }

    // Gives the stored bytes of a document form. With storedVat the form also has a visible
    // L_DOK_KM grid; the VAT test depends on this to get quLDokKM as the document's VAT dataset.
    // Without it only the row grid is defined.
    static QByteArray form(bool storedVat)
    {
        LDokForm f;
        f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        if (storedVat)
            f.DefineGrid(QStringLiteral("Käibemaksud"), QStringLiteral("L_DOK_KM"))->GridIsVisible = true;
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        return buffer.data();
    }
    // Writes a form under its id in a transaction of its own and commits at once, so that readers
    // in other transactions see it. MATCHING (VORM_ID) makes a second call with the same id
    // replace the row instead of failing on a duplicate.
    void store(int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(
            QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                           "VALUES (:ID, 2, 'Vorm', :SISU) MATCHING (VORM_ID)"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }

    // Starts a new unsaved document of the kind. The previous module is destroyed by the
    // assignment, so a reference from an earlier call must not be used after the next one.
    TdmLDokDesktop &make(const char *kind)
    {
        module = std::make_unique<TdmLDokDesktop>(*dm, *md);
        EXPECT_GT(module->CreateLDok(QLatin1String(kind)), 0);
        // Only the values written here: the typing rules would fill in more.
        module->SetByCode = true;
        return *module;
    }
    // Meant for writing: it puts the head into edit mode when it is not there yet and leaves it
    // so. The caller has to end the edit with Post or Cancel; to read without starting an edit,
    // use text().
    db::Field &head(const char *name)
    {
        if (!module->quLDokHead.Editing()) module->quLDokHead.Edit();
        return *module->quLDokHead.FieldByName(QLatin1String(name));
    }
    // In the case tables 0 stands for "no id" and is stored as null, not as the number 0.
    void setId(const char *name, int id)
    {
        if (id == 0)
            head(name).Clear();
        else
            head(name).setAsInteger(id);
    }
    QString text(const char *name) { return module->quLDokHead.FieldByName(QLatin1String(name))->AsString(); }
    QString variable(const char *name)
    {
        ContInpVar v { QLatin1String(name) };
        module->GetContVar(&v);
        return v.AsString();
    }

    // Members are destroyed in reverse order, so the module goes first and the box scope last even
    // if TearDown did not get that far.
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLDokDesktop> module;
};

// The cases run on one head without a post between them, so each also checks that the names of the
// previous case are gone. The rows with nothing set and with unknown ids must give empty texts,
// not leftovers or an error.
TEST_F(LDokCalc, TheHeadNamesWhatItsIdsAndCodesPointAt)
{
    TdmLDokDesktop &m = make("LAO");
    // The contact person's name comes from the cache of contact persons.
    if (!m.KontaktIsikCache)
        m.KontaktIsikCache = std::make_unique<TSharedCache<KontaktIsikData>>(TdmKanne::KontaktIsikCacheLimit);
    // No contact person is seeded under id 11, so the expected name can only come from this cache
    // entry. Id 94 of the last case is in neither place.
    auto isik = std::make_shared<KontaktIsikData>();
    isik->Id = 11;
    isik->Name = QStringLiteral("Jaan Kask");
    m.KontaktIsikCache->Add(isik);

    struct Case {
        const char *what;
        int part, koht, agent, leping, projekt, isik;
        const char *objkl;
        const char *partNimi, *partKood, *aadress, *telefon, *agentNimi, *agentKood, *lepingNimi,
            *projektNimi, *isikNimi, *objklNimi;
    } cases[] = {
        { "everything, a place with an address", 5, 8, 6, 7, 3, 11, "K1", "Kask OÜ", "KASK", "Tähe 1", "555",
            "Mari Maasikas", "MARI", "Raamleping 7", "Sild", "Jaan Kask", "Kontor" },
        { "a place without an address gives its name", 5, 9, 0, 0, 0, 0, "", "Kask OÜ", "KASK", "Kauplus",
            "777", "", "", "", "", "", "" },
        { "no place: the partner's own", 5, 0, 0, 0, 0, 0, "", "Kask OÜ", "KASK", "Pärna 1, Tartu", "5550001",
            "", "", "", "", "", "" },
        { "a partner without a phone or an address", 4, 0, 0, 0, 0, 0, "", "Tamm", "TAMM", "", "", "", "", "",
            "", "", "" },
        { "nothing set", 0, 0, 0, 0, 0, 0, "", "", "", "", "", "", "", "", "", "", "" },
        { "ids nobody has", 99, 98, 97, 96, 95, 94, "ZZ", "", "", "", "", "", "", "", "", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setId("PART_ID", c.part);
        setId("PART_KOHT_ID", c.koht);
        setId("AGENT_ID", c.agent);
        setId("LEPING_ID", c.leping);
        setId("PROJEKT_ID", c.projekt);
        setId("ISIK_ID", c.isik);
        head("OBJKL_KOOD").setAsString(QLatin1String(c.objkl));
        // Expected texts with letters outside ASCII must go through fromUtf8; QLatin1String would
        // turn each byte of "Ü" into a character of its own. A new case with such letters in
        // another column needs the same change there.
        EXPECT_EQ(text("PART_NIMI"), QString::fromUtf8(c.partNimi));
        EXPECT_EQ(text("PART_KOOD"), QLatin1String(c.partKood));
        EXPECT_EQ(text("TARNE_AADRESS"), QString::fromUtf8(c.aadress));
        EXPECT_EQ(text("TARNE_TELEFON"), QLatin1String(c.telefon));
        EXPECT_EQ(text("AGENT_NIMI"), QLatin1String(c.agentNimi));
        EXPECT_EQ(text("AGENT_KOOD").trimmed(), QLatin1String(c.agentKood));
        EXPECT_EQ(text("LEPING_NIMI"), QLatin1String(c.lepingNimi));
        EXPECT_EQ(text("PROJEKT_NIMI"), QLatin1String(c.projektNimi));
        EXPECT_EQ(text("ISIK_NIMI"), QLatin1String(c.isikNimi));
        EXPECT_EQ(text("OBJKL_NIMI"), QLatin1String(c.objklNimi));
        // The document variables of these names read the same fields.
        EXPECT_EQ(variable("LEPING_NIMI"), QLatin1String(c.lepingNimi));
        EXPECT_EQ(variable("PROJEKT_NIMI"), QLatin1String(c.projektNimi));
        EXPECT_EQ(variable("AGENT_NIMI"), QLatin1String(c.agentNimi));
    }

    head("VAL_KOOD").setAsString(QStringLiteral("SEK"));
    EXPECT_EQ(text("VAL_NIMI"), QStringLiteral("Rootsi kroon"));
    head("VAL_KOOD").setAsString(QStringLiteral("XQZ"));
    EXPECT_EQ(text("VAL_NIMI"), QString());
    EXPECT_EQ(text("STATE_STR"), QStringLiteral("UUS"));

    // Stored and read again, the head names the same; nothing of it was
    // written to the table (the post would fail on an unknown column).
    setId("PART_ID", 5);
    // The last case left unknown ids in the head, so the partner, project and currency checked
    // after the refresh are set to known ones first.
    setId("PROJEKT_ID", 3);
    head("VAL_KOOD").setAsString(QStringLiteral("SEK"));
    m.quLDokHead.Post();
    m.quLDokHead.Refresh();
    EXPECT_EQ(text("PART_NIMI"), QStringLiteral("Kask OÜ"));
    EXPECT_EQ(text("PROJEKT_NIMI"), QStringLiteral("Sild"));
    EXPECT_EQ(text("VAL_NIMI"), QStringLiteral("Rootsi kroon"));
    EXPECT_EQ(m.CancelLDok(), -11);
}

// An invalid QDate in the table means no date. The second case follows one with its own date of
// 10.03, so it also shows that setting an invalid date clears the field: otherwise 10.03 would
// come back instead of 01.03 + 14 = 15.03. From 20.02.2024, nine days reach 29.02 and the other
// five give 05.03. Without a known term the document date itself is due.
TEST_F(LDokCalc, TheDueDateIsItsOwnElseThePaymentTermsDaysAfterTheDocumentDate)
{
    make("LAO");
    struct Case {
        QDate tahtaeg, kuup;
        int term;
        QDate expected;
    } cases[] = {
        { QDate(2024, 3, 10), QDate(2024, 3, 1), 14, QDate(2024, 3, 10) },
        { QDate(), QDate(2024, 3, 1), 14, QDate(2024, 3, 15) },
        { QDate(), QDate(2024, 2, 20), 14, QDate(2024, 3, 5) }, // over the end of a leap February
        { QDate(), QDate(2024, 3, 1), 0, QDate(2024, 3, 1) },
        { QDate(), QDate(2024, 3, 1), 99, QDate(2024, 3, 1) }, // a term not in the cache
        { QDate(), QDate(), 14, QDate() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kuup.toString(Qt::ISODate).toStdString() + " term " + std::to_string(c.term));
        head("MAKSETAHTAEG").setAsDate(c.tahtaeg);
        head("DOK_KUUP").setAsDate(c.kuup);
        setId("MAKSE_T_ID", c.term);
        const db::Field &kuup = head("MAKSE_KUUP");
        EXPECT_EQ(kuup.DataType(), db::FieldType::Date);
        EXPECT_EQ(kuup.AsDate(), c.expected);
        // Without a document date the result must be null, not merely some date that reads as
        // invalid.
        EXPECT_EQ(kuup.IsNull(), !c.expected.isValid());
    }
    // The loop leaves the head in edit mode, so the edit is dropped before the document is
    // cancelled.
    module->quLDokHead.Cancel();
    EXPECT_EQ(module->CancelLDok(), -11);
}

TEST_F(LDokCalc, AStoredVatRowNamesItsRateWithItsCountryAndCarriesItsPercent)
{
    TdmLDokDesktop &m = make("OST");
    // The rest of the test writes to quLDokKM, which only makes sense if the document takes its
    // VAT from there, hence the ASSERT.
    ASSERT_EQ(m.KMDataSet, &m.quLDokKM);
    db::Query &km = m.quLDokKM;
    // Only the rate id and the base are written; KM_NIMI and KM_MAAR must follow from the id.
    const auto add = [&](int kmId, double base) {
        km.Append();
        km.FieldByName(QStringLiteral("KM_ID"))->setAsInteger(kmId);
        km.FieldByName(QStringLiteral("ALUNE_SUMMA"))->setAsFloat(base);
        km.Post();
    };
    add(22, 100);
    add(24, 50);
    // Reopening reads the rows back from the database and puts the cursor on the first, rate 22.
    km.Close();
    km.Open();
    ASSERT_EQ(km.RecordCount(), 2);
    // Both lambdas look at the current row when called, so they follow Next, Edit and Cancel
    // below.
    const auto nimi = [&] { return km.FieldByName(QStringLiteral("KM_NIMI"))->AsString(); };
    const auto maar = [&] { return km.FieldByName(QStringLiteral("KM_MAAR"))->AsFloat(); };
    EXPECT_EQ(nimi(), QStringLiteral("Käibemaks 22%"));
    EXPECT_DOUBLE_EQ(maar(), 22);
    km.Next();
    EXPECT_EQ(nimi(), QStringLiteral("Soome käibemaks - FI"));
    EXPECT_DOUBLE_EQ(maar(), 24);
    // The VAT variables read the same.
    ContInpVar name { QStringLiteral("KM_ID.NIMI") }, rate { QStringLiteral("KM_ID.MAAR") };
    // The cursor is still on the second row, so the variables must give rate 24.
    m.GetContVar(&name);
    m.GetContVar(&rate);
    EXPECT_EQ(name.AsString(), QStringLiteral("Soome käibemaks - FI"));
    EXPECT_DOUBLE_EQ(rate.AsFloat(), 24);

    // A rate the company has not, and none at all, while the row is edited.
    km.Edit();
    km.FieldByName(QStringLiteral("KM_ID"))->setAsInteger(77);
    EXPECT_EQ(nimi(), QString());
    EXPECT_DOUBLE_EQ(maar(), 0);
    km.FieldByName(QStringLiteral("KM_ID"))->Clear();
    EXPECT_DOUBLE_EQ(maar(), 0);
    // An empty rate id gives a percent of 0 that is a real value, not null.
    EXPECT_FALSE(km.FieldByName(QStringLiteral("KM_MAAR"))->IsNull());
    // Cancel brings back the stored id 24, and the percent has to return with it.
    km.Cancel();
    EXPECT_DOUBLE_EQ(maar(), 24);
    EXPECT_EQ(m.CancelLDok(), -11);
}

} // namespace
} // namespace ldokcalctest
