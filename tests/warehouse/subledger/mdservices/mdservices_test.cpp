/*
 * Runs the master data module against a seeded company database and checks what it caches,
 * resolves and saves. Tests change tables through companySql, as another connection would, then
 * compare what md and dm hold or return with what value and rows read back from the database. The
 * seeded rows are shared ground: expectations further down rest on their exact codes, flags and
 * price lists. Tests that add registers or the stocking parameter delete them at the end, because
 * other expectations count those rows or rely on the default.
 */
#include "common/dbcore/params.h"
#include "common/dbcore/referencecaches.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/cashdesks.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/warehouses.h"
#include "common/masterdata/webshop.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/testsupport.h"
#include "warehouse/articles/cashregisters.h"
#include "warehouse/mainwin/docrouter.h"

#include <gtest/gtest.h>

namespace
{

// The class passes itself to its base as the template argument, so the base can reach the static
// makeCompanies without a fixture object. The helpers below read the database or the cache
// directly, which keeps the expectations independent of the calls being tested.
class MdServices : public companytest::MasterDataSuite<MdServices>
{
public:
    static void makeCompanies()
    {
        // Several rows differ in just one respect that a test needs. EXPORT and KMYYK both carry
        // an ISTAT_TEH_LIIK_KOOD, but only EXPORT has ON_INTRASTAT_TEHING set to 1. Price list 1
        // holds KRUVI and list 2 holds nothing, while VANA is inactive and TOORE has another
        // ART_KASUTUS. Adding an article or a price row here changes the counts in the test of
        // missing articles.
        addCompany({ .code = QStringLiteral("LADU"),
            .file = QStringLiteral("ladu.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .schema = testsupport::optionalCompanyScript(QStringLiteral("cashregisters")),
            .seed = {
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (41, '14 päeva', 14)",
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MYA', 'Müük', 2)",
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('KSO', 'Kassa', 1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, "
                "ON_INTRASTAT_TEHING, ISTAT_TEH_LIIK_KOOD) VALUES ('EXPORT', 'Müük EL', 'MYA', 1, 1, '11')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, "
                "ON_INTRASTAT_TEHING, ISTAT_TEH_LIIK_KOOD) VALUES ('KMYYK', 'Kassamüük', 'MYA', 1, 0, '12')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
                "VALUES ('KLAEK', 'Kassa laekumine', 'KSO', 1)",
                "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (1, 'Poekassa')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Pood')",
                "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (1, 'Jaehinnad', 'EUR')",
                "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (2, 'Soodushinnad', 'EUR')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('KRUVI', 'Kruvi', 'tk')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('MUTTER', 'Mutter', 'tk')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, ON_AKTIIVNE) VALUES ('VANA', 'Vana', 'tk', 0)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, ART_KASUTUS) VALUES ('TOORE', 'Toore', 'kg', 2)",
                "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (1, 1, 'KRUVI', 1)",
                "INSERT INTO W_TRANSPORT_METHODS (W_TRANSPORT_METHODS_ID, NAME) VALUES ('DPD', "
                "'Pakiautomaat')",
            } });
    }

protected:
    void SetUp() override
    {
        // The format settings are shared by the whole process, so the separator is set for each
        // test before the base prepares anything that might read it.
        rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
        MasterDataSuite::SetUp();
    }

    // A step of 0 reads the generator without moving it, so asking for the counter never looks
    // like a change. Generators also stand outside transaction control, so the value read is the
    // current one.
    qint64 lookupCounter() const
    {
        return value(QStringLiteral("select gen_id(basedata_gen, 0) from RDB$DATABASE")).toLongLong();
    }
    // Looks only at the cache: a null answer means the term is not loaded, even when its row
    // exists in the database.
    bool termCached(int id) const { return md->Terms->PaymentTerms->FindObject(id) != nullptr; }

    // A register row with its required fields, left in insert.
    void appendRegister(const QString &code)
    {
        // The caller decides what happens to the row: Post it, or leave it pending to see how
        // closing the settings treats an unfinished insert. The values for KASSA_ID, OMA_LADU_ID,
        // HK_ID and the two kinds match seeded rows.
        db::Query &registers = md->CashDesks->quKassaAparaadid;
        registers.Append();
        const auto set = [&registers](const char *name, const QVariant &v) {
            registers.FieldByName(QLatin1String(name))->setValue(v);
        };
        set("KASSA_AP_KOOD", code);
        set("KAUPLUSE_NIMI", QStringLiteral("Keskpood"));
        set("KASSA_ID", 1);
        set("OMA_LADU_ID", 1);
        set("HK_ID", 1);
        set("VAL_KOOD", QStringLiteral("EUR"));
        set("YMARDUSTAPSUS", 0.01);
        set("YMARDUSTAPSUSSULA", 0.05);
        set("TEHLIIK_MYYK", QStringLiteral("KMYYK"));
        set("LAEK_TEHLIIK", QStringLiteral("KLAEK"));
    }
    // Asks the database and not the open dataset, so it can be used after the settings are closed.
    // A count gives a row even when nothing matches, so a missing register reads as 0.
    int registerCount(const QString &code) const
    {
        return value(
            QStringLiteral("select count(*) from KASSAAPARAADID where KASSA_AP_KOOD = '%1'").arg(code))
            .toInt();
    }

    // As a member it is constructed before SetUp runs, and so before the decimal separator is
    // changed.
    rtl::FormatSettingsGuard formats;
};

} // namespace

// Each statement touches a different table, so a table that fails to move the counter shows up by
// its own SQL text in the failure message.
TEST_F(MdServices, EveryCachedLookupTableMovesTheCounter)
{
    // The MAKSE_T update writes 14 over the seeded 14: the counter has to move for the write
    // itself, even if no value differs.
    const char *changes[] = {
        "UPDATE KM_MAARAD SET NIMI = 'Käibemaks' WHERE KM_ID = 990",
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (90, 'Uus ladu')",
        "UPDATE MAKSE_T SET AEG = 14 WHERE MAKSE_T_ID = 41",
        "INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (90, 'Kohale')",
        "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (90, 'Hulgihinnad', 'EUR')",
    };
    // The first statement of the list updates row 990, so the row must exist beforehand; an update
    // that matches nothing would change nothing.
    companySql(QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
                              "VALUES (990, 22, 'Käibemaks 22%', 'T22', 'EE', 0)"));
    for (const char *sql : changes) {
        // Read afresh for each statement, so that a move caused by one table cannot hide that the
        // next one caused none.
        const qint64 before = lookupCounter();
        companySql(QString::fromUtf8(sql));
        EXPECT_GT(lookupCounter(), before) << sql;
    }
}

// Tells three outcomes of CheckLookupVersions apart: nothing reloaded, only the lookups reloaded,
// or the settings as well. The steps build on each other, since each check also sets the state
// that the next one is compared with.
TEST_F(MdServices, LookupsFollowAnotherConnectionsChangesAndAFullRefreshAlwaysReloads)
{
    // Brings the caches up to date first, so that the check after the spoiling finds no change
    // left over from earlier work.
    md->CheckLookupVersions(false);
    EXPECT_TRUE(termCached(41));
    EXPECT_EQ(md->Articles->DefaultStocked, 1); // no parameter: new articles are stocked

    // What a reload would restore is spoilt here: a check that reloads
    // nothing leaves it spoilt.
    const auto spoil = [this] {
        // Each spoilt value is one that a reload would not leave: an empty term cache, a 7 where
        // the parameter gives 0 or 1, and a raised flag that a settings reload lowers.
        md->Terms->PaymentTerms->Clear();
        md->Articles->DefaultStocked = 7;
        dm->CompanyOnceFlag = true;
    };
    spoil();
    md->CheckLookupVersions(false);
    // Still spoilt means that the unforced check saw no change and read nothing.
    EXPECT_FALSE(termCached(41));
    EXPECT_EQ(md->Articles->DefaultStocked, 7);
    EXPECT_TRUE(dm->CompanyOnceFlag);

    // A lookup changed elsewhere: the lookups are read again, the settings not.
    companySql(QStringLiteral("INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (42, '30 päeva', 30)"));
    md->CheckLookupVersions(false);
    // Term 41 is back although only 42 was added, which shows that the whole cache was refilled
    // and not just the new row. The 7 and the flag remain, so the settings were left alone.
    EXPECT_TRUE(termCached(41));
    EXPECT_TRUE(termCached(42));
    EXPECT_EQ(md->Articles->DefaultStocked, 7);
    EXPECT_TRUE(dm->CompanyOnceFlag);

    // A parameter changed elsewhere: the settings are read again.
    companySql(QStringLiteral(
        "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) VALUES ('ARTIKKEL_LADUSTATUD_DEFAULT', 0)"));
    md->CheckLookupVersions(false);
    // The 0 can come only from the new parameter row: the spoilt value was 7 and the default
    // without a row is 1.
    EXPECT_EQ(md->Articles->DefaultStocked, 0);
    EXPECT_FALSE(dm->CompanyOnceFlag);

    spoil();
    // Nothing has changed in the database since the last check, so only the forced argument can
    // account for the restored values.
    md->CheckLookupVersions(true);
    EXPECT_TRUE(termCached(42));
    EXPECT_EQ(md->Articles->DefaultStocked, 0);
    EXPECT_FALSE(dm->CompanyOnceFlag);
    // Without the row the default is 1 again, which the start of this test expects.
    companySql(QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME = 'ARTIKKEL_LADUSTATUD_DEFAULT'"));
}

TEST_F(MdServices, TheLookupsLeftOpenHoldBackNoOldRecordVersions)
{
    // What a document's opening reads and keeps open: the lookups, the
    // caches, the agents and the settings.
    md->CheckLookupVersions(true);
    // Checked before and after the measurement, so that a good result cannot come from the
    // datasets having been closed in between.
    EXPECT_TRUE(md->Warehouses->quluSihtLadu.Active());
    EXPECT_TRUE(md->Partners->quAgentLU.Active());
    dm->Caches->GetCurrencyName(QStringLiteral("EUR"));
    int stocked = 0;
    dm->Params->GetParamInt(QStringLiteral("ARTIKKEL_LADUSTATUD_DEFAULT"), stocked, 1);

    // The engine may collect what a transaction that ended after them
    // replaced: no transaction they started is still the oldest active one.
    companySql(QStringLiteral("UPDATE OMA_LADU SET NIMI = 'Pood' WHERE OMA_LADU_ID = 1"));
    // The query compares its own transaction number with the oldest active one. If a transaction
    // started earlier still counted as active, that number would be lower and the answer 0.
    EXPECT_EQ(value(QStringLiteral("select iif(MON$OLDEST_ACTIVE = CURRENT_TRANSACTION, 1, 0) "
                                   "from MON$DATABASE"))
                  .toInt(),
        1);
    EXPECT_TRUE(md->Warehouses->quluSihtLadu.Active());
}

TEST_F(MdServices, TheKindsAnswersReadTheLoadedDescriptions)
{
    // The answers below come from these loaded sets, so loading has to come before the first
    // question.
    warehouse::LoadDocDescSets(*md, false);
    const struct {
        const char *kind;
        int docClass;
        const char *dokTyyp, *istat;
    } cases[] = {
        { "EXPORT", 2, "MYA", "11" },
        { "KMYYK", 2, "MYA", "" }, // an Intrastat kind code but no Intrastat transaction
        { "KLAEK", 1, "KSO", "" },
        { "KLAEK", 2, "", "" }, // a cash kind is no warehouse kind
        { "EXPORT", 1, "", "" },
        { "EXPORT", 3, "", "" },
        { "PUUDUB", 2, "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.docClass));
        // Kind and class must both match: EXPORT with class 2 gives MYA, while the same kind with
        // class 1 or 3 gives an empty text.
        EXPECT_EQ(md->DokTyypOfTehLiik(QLatin1String(c.kind), c.docClass), QLatin1String(c.dokTyyp));
        // KMYYK has the code 12 stored, yet the answer is empty because its ON_INTRASTAT_TEHING is
        // 0.
        EXPECT_EQ(md->IstatTehLiikOf(QLatin1String(c.kind), c.docClass), QLatin1String(c.istat));
    }
}

TEST_F(MdServices, WebShopDocumentPaths)
{
    const struct {
        const char *name;
        int type;
        const char *docDir, *resolved;
    } cases[] = {
        { "pildid/kruvi.jpg", 0, "/srv/firma/dok", "/srv/firma/dok/pildid/kruvi.jpg" },
        { "kruvi.jpg", 0, "/srv/firma/dok/", "/srv/firma/dok/kruvi.jpg" },
        { "kruvi.jpg", 0, "D:\\Firma\\Dok", "D:\\Firma\\Dok\\kruvi.jpg" },
        { "C:\\pildid\\kruvi.jpg", 0, "/srv/firma/dok", "C:\\pildid\\kruvi.jpg" },
        { "\\\\server\\pildid\\kruvi.jpg", 0, "/srv/firma/dok", "\\\\server\\pildid\\kruvi.jpg" },
        { "/home/pildid/kruvi.jpg", 0, "/srv/firma/dok", "/home/pildid/kruvi.jpg" },
        { "https://pood.example/kruvi.jpg", 1, "/srv/firma/dok", "https://pood.example/kruvi.jpg" },
        { "kruvi.jpg", 1, "/srv/firma/dok", "kruvi.jpg" },
        { "", 0, "/srv/firma/dok", "" },
        { "kruvi.jpg", 0, "", "kruvi.jpg" },
    };
    // With type 0 a relative name is joined to the folder using the folder's own kind of
    // separator, and a trailing one is not doubled. Drive, server and root paths count as absolute
    // whatever the platform and come back unchanged, as does any name of type 1. With an empty
    // folder the name stays as it is.
    for (const auto &c : cases)
        EXPECT_EQ(TdmLaduMainData::ResolveWShopDocPath(
                      QString::fromUtf8(c.name), c.type, QString::fromUtf8(c.docDir)),
            QString::fromUtf8(c.resolved))
            << c.name << " in " << c.docDir;
    // A link never asks for the folder.
    EXPECT_EQ(md->ResolveWShopDocPath(QStringLiteral("https://x.example/a"), 1),
        QStringLiteral("https://x.example/a"));
}

// Semicolons separate the lines, blanks are removed even inside a name, and empty parts are
// dropped: " Pilt ; Juhend ;" gives two lines, not three.
TEST_F(MdServices, TheFilePurposesSettingAsLines)
{
    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        { " Pilt ; Juhend ;", { QStringLiteral("Pilt"), QStringLiteral("Juhend") } },
        { "Pilt;Juhend", { QStringLiteral("Pilt"), QStringLiteral("Juhend") } },
        { "Toote pilt;", { QStringLiteral("Tootepilt") } }, // every blank goes
        { "   ", {} },
        { ";", {} },
        { "", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TdmLaduMainData::ListSettingLines(QString::fromUtf8(c.text)), c.lines) << c.text;

    // Read before the parameter exists, so a missing setting has to give an empty list. The second
    // read must then pick up the inserted row with no reload in between.
    EXPECT_TRUE(md->ReadListSetting().isEmpty());
    companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) "
                              "VALUES ('WSHOP_ART_FILE_PURPOSES', 'Pilt; Juhend;')"));
    EXPECT_EQ(md->ReadListSetting(), (QStringList { QStringLiteral("Pilt"), QStringLiteral("Juhend") }));
}

TEST_F(MdServices, TransportMethodNames)
{
    // The empty id has to be asked first, since the later calls with real ids may open the dataset
    // whose closed state is checked next.
    EXPECT_EQ(md->TransportMethodName(QString()), QString());
    EXPECT_FALSE(md->WebShop->quVeebiPoeTranspordiViisid.Active()); // an empty id reads nothing
    EXPECT_EQ(md->TransportMethodName(QStringLiteral("DPD")), QStringLiteral("Pakiautomaat"));
    // An id without a row gives an empty name, the same answer as an empty id.
    EXPECT_EQ(md->TransportMethodName(QStringLiteral("POST")), QString());
}

// The settings are opened and closed twice with the same two codes, once dropping and once keeping
// them. K1 is posted and K2 is left in insert each time, so both states of a row meet both ways of
// closing.
TEST_F(MdServices, TheRegisterSettingsAreSavedOrDroppedTogether)
{
    TCashDesksModule &desks = *md->CashDesks;

    // Without a commit neither the posted row nor the one being added stays.
    md->OpenCashRegisterSettings();
    for (db::DataSet *set : std::initializer_list<db::DataSet *> { &desks.quKassaAparaadid,
             &desks.quKASSATehLiikLU, &desks.quKASSAOmaLaduLU, &desks.quKASSAOmaKassLU })
        EXPECT_TRUE(set->Active()) << set->Name.toStdString();
    appendRegister(QStringLiteral("K1"));
    desks.quKassaAparaadid.Post();
    appendRegister(QStringLiteral("K2"));
    md->CloseCashRegisterSettings(false);
    EXPECT_FALSE(desks.quKassaAparaadid.Active());
    EXPECT_FALSE(desks.quKASSATehLiikLU.Active());
    // The transaction must have ended too, not just the datasets; the counts that follow then show
    // what was really kept.
    EXPECT_FALSE(md->trKassaAparaadid.Active());
    EXPECT_EQ(registerCount(QStringLiteral("K1")), 0);
    EXPECT_EQ(registerCount(QStringLiteral("K2")), 0);

    // With a commit the row still being added is posted and kept too.
    md->OpenCashRegisterSettings();
    appendRegister(QStringLiteral("K1"));
    desks.quKassaAparaadid.Post();
    appendRegister(QStringLiteral("K2"));
    md->CloseCashRegisterSettings(true);
    EXPECT_FALSE(desks.quKassaAparaadid.Active());
    EXPECT_FALSE(md->trKassaAparaadid.Active());
    EXPECT_EQ(registerCount(QStringLiteral("K1")), 1);
    EXPECT_EQ(registerCount(QStringLiteral("K2")), 1);
    // Registers left behind could add their own rows to the count of missing articles for all
    // tills in the next test.
    companySql(QStringLiteral("DELETE FROM KASSAAPARAADID"));
}

TEST_F(MdServices, TheMissingArticlesOfTheTillsPriceLists)
{
    // This till uses price list 2, which has no rows, so both KRUVI and MUTTER are missing from
    // it.
    companySql(QStringLiteral(
        "INSERT INTO KASSAAPARAADID (KASSA_AP_KOOD, KAUPLUSE_NIMI, KASSA_ID, OMA_LADU_ID, HK_ID, VAL_KOOD, "
        "YMARDUSTAPSUS, YMARDUSTAPSUSSULA, TEHLIIK_MYYK, LAEK_TEHLIIK) "
        "VALUES ('A1', 'Apteek', 1, 1, 2, 'EUR', 0.01, 0.05, 'KMYYK', 'KLAEK')"));
    // The doubled quote stores the code as B'1, which lets the test check that such a code is
    // quoted properly when it is looked up.
    companySql(QStringLiteral(
        "INSERT INTO KASSAAPARAADID (KASSA_AP_KOOD, KAUPLUSE_NIMI, KASSA_ID, OMA_LADU_ID, HK_ID, VAL_KOOD, "
        "YMARDUSTAPSUS, YMARDUSTAPSUSSULA, TEHLIIK_MYYK, LAEK_TEHLIIK) "
        "VALUES ('B''1', 'Bensiinijaam', 1, 1, 1, 'EUR', 0.01, 0.05, 'KMYYK', 'KLAEK')"));
    // Inactive and purchase-only articles are never missing; KRUVI is in list 1.
    EXPECT_EQ(rows(ArtKassastPuuduSql(QStringLiteral("B'1"))),
        (QList<QVariantList> { { QStringLiteral("Bensiinijaam"), QStringLiteral("Jaehinnad"),
            QStringLiteral("MUTTER"), QStringLiteral("Mutter") } }));
    // A blank code covers all tills: two articles missing for A1 and one for B'1 make 3.
    EXPECT_EQ(rows(ArtKassastPuuduSql(QStringLiteral("  "))).size(), 3);
    // An empty code becomes an unquoted NULL, not an empty literal, which is how the procedure is
    // asked about every till.
    EXPECT_EQ(ArtKassastPuuduSql(QString()), QStringLiteral("SELECT * FROM artikkel_kassast_puudu(NULL)"));
    EXPECT_EQ(ArtKassastPuuduSql(QStringLiteral("B'1")),
        QStringLiteral("SELECT * FROM artikkel_kassast_puudu('B''1')"));
    companySql(QStringLiteral("DELETE FROM KASSAAPARAADID"));
}
