/*
 * Exercises the tax registers module against a real database: country filters, calculation rows
 * that follow their tax kind, holidays, balance calculations and the tax groups of a company. The
 * suite fills the tables once and the tests share them, so a test that posts changes ends by
 * rolling back the transaction it used. The display texts of coded fields are tested apart, on a
 * table in memory without any installation.
 */
#include "tests/common/dbcore/params/paramsfixture.h"

#include "common/dbcore/params.h"
#include "common/dbcore/taxregisters.h"
#include "platform/db/memtable.h"

namespace
{

class TaxRegisters : public ParamsDatabase
{
public:
    static void SetUpTestSuite()
    {
        ParamsDatabase::SetUpTestSuite();
        // Tax kinds, their groups, notice groups and holidays get rows of both EE and FI, so that
        // a country filter has something to keep and something to drop. The only calculation row
        // belongs to ENN.
        for (const char *sql :
            {
                "INSERT INTO MAKSU_LIIGI_GR (ML_GR_KOOD, ML_GR_NIMI, RIIGI_KOOD) VALUES ('TULU', 'Tulumaks', "
                "'EE')",
                "INSERT INTO MAKSU_LIIGI_GR (ML_GR_KOOD, ML_GR_NIMI, RIIGI_KOOD) VALUES ('FIVERO', 'Vero', "
                "'FI')",
                "INSERT INTO MAKSUTEATE_GRUPID (MK_TEATE_GR_KOOD, MK_TEATE_GR_NIMI, RIIGI_KOOD) VALUES ('P', "
                "'Palk', 'EE')",
                "INSERT INTO MAKSUTEATE_GRUPID (MK_TEATE_GR_KOOD, MK_TEATE_GR_NIMI, RIIGI_KOOD) VALUES "
                "('FP', 'Palkka', 'FI')",
                "INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_GR_KOOD) VALUES ('SM', 'EE', "
                "'Sotsiaalmaks', 'TULU')",
                "INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_GR_KOOD) VALUES ('TM', 'EE', "
                "'Tulumaks', 'TULU')",
                "INSERT INTO MAKSU_LIIGID (ML_KOOD, RIIGI_KOOD, ML_NIMI, ML_GR_KOOD) VALUES ('ENN', 'FI', "
                "'Ennakko', 'FIVERO')",
                "INSERT INTO MAKSU_LIIGI_ARVUTUS (ML_KOOD, KPLAAN_ID, KONTOD_PER, D_K_PER) VALUES ('ENN', "
                "'EE', '2000', 4)",
                "INSERT INTO PYHAD (RIIGI_KOOD, KUUPAEV, PYHA_NIMI) VALUES ('EE', '2021-02-24', "
                "'Iseseisvuspäev')",
                "INSERT INTO PYHAD (RIIGI_KOOD, KUUPAEV, PYHA_NIMI) VALUES ('FI', '2021-12-06', "
                "'Itsenäisyyspäivä')",
                "INSERT INTO FIRMA_MAKSULIIGID (FIRMA_ML_ID, FIR_KOOD, ML_GR_KOOD) VALUES (1, 'ABC', 'TULU')",
            })
            commonSql(QString::fromUtf8(sql));
        // The first row carries an LDSA_YLD_ID and stands for a general calculation; the second
        // has none and is the company's own.
        companySql(QStringLiteral(
            "INSERT INTO LDOK_SALDO_ARVUTUS (LDSA_ID, LDSA_NIMI, LDSA_YLD_ID) VALUES (1, 'Yldine', 5)"));
        companySql(QStringLiteral(
            "INSERT INTO LDOK_SALDO_ARVUTUS (LDSA_ID, LDSA_NIMI, LDSA_KONTOD) VALUES (2, 'Oma', '2110')"));
    }

protected:
    // Collects one column in the order of the data set. It moves the cursor and leaves it at the
    // end, so a test that needs a certain row must position itself again. Values are trimmed, so
    // padding of fixed-length codes does not matter.
    static QStringList column(db::DataSet &ds, const char *name)
    {
        QStringList values;
        for (ds.First(); !ds.Eof(); ds.Next())
            values << ds.FieldByName(QString::fromLatin1(name))->AsString().trimmed();
        return values;
    }
};

} // namespace

TEST(TaxRegisterTexts, SideCodesKindsAndMethods)
{
    db::MemTable t;
    t.addField(QStringLiteral("V"), db::FieldType::SmallInt);
    t.CreateDataSet();
    // This one row is never posted; each case just overwrites its field.
    t.Append();
    db::Field &v = *t.FieldByName(QStringLiteral("V"));
    // Each case holds a stored code and the text expected from each of the four handlers. They
    // differ on codes they do not know: 4 is "-D" for the tax side, but plain "4" for the balance
    // side and "?" for the minimum kind. Null gives an empty text everywhere.
    const struct {
        QVariant value;
        const char *tax, *balance, *minimum, *method;
    } cases[] = {
        { 0, "D-K", "D-K", "(ei ole)", "0" },
        { 1, "D", "D", "Tööõnnet.kutsehaigushüvit.", "Soetusmaksumuse" },
        { 2, "K", "K", "Täiend.kogum.pens.fond", "Õiglase väärtuse" },
        { 3, "K-D", "K-D", "Pensioniväljamakse", "3" },
        { 4, "-D", "4", "?", "4" },
        { 5, "-K", "5", "?", "5" },
        { 7, "7", "7", "?", "7" },
        { QVariant(), "", "", "", "" },
    };
    for (const auto &c : cases) {
        v.setValue(c.value);
        // Pairs each handler with its column of the case, so the order here must agree with the
        // meaning of the struct members.
        const std::pair<std::function<QString(const db::Field &, bool)>, const char *> handlers[] = {
            { &TTaxRegistersModule::quMaksuEttemArvutD_KGetText, c.tax },
            { &TTaxRegistersModule::quLDokSaldoArvutLDSA_D_KGetText, c.balance },
            { &TTaxRegistersModule::TaiendavTmvMinLiikGetText, c.minimum },
            { &TTaxRegistersModule::OnPvHindamiseMeetodGetText, c.method },
        };
        for (const auto &[handler, shown] : handlers) {
            EXPECT_EQ(handler(v, true), QString::fromUtf8(shown)) << c.value.toInt();
            // Editing shows the stored number.
            EXPECT_EQ(handler(v, false), c.value.isValid() ? QString::number(c.value.toInt()) : QString());
        }
    }
}

TEST_F(TaxRegisters, CountryFilterOfTaxKindsGroupsAndNotices)
{
    int opened = 0;
    // Counts how often the tax kinds are opened, which tells a real change of country from a
    // repeated one.
    dm->TaxRegisters->quMaksuLiigid.addObserver([&opened](db::DataEvent e, int) {
        if (e == db::DataEvent::Opened) ++opened;
    });
    dm->TaxRegisters->quMaksuLiigid.Open();
    dm->TaxRegisters->quMaksuLiigiGr.Open();
    dm->TaxRegisters->quMaksuTeateGr.Open();
    EXPECT_EQ(column(dm->TaxRegisters->quMaksuLiigid, "ML_KOOD"), (QStringList { "SM", "TM", "ENN" }));

    dm->TaxRegisters->SetTaxKindCountry(QStringLiteral("EE"));
    EXPECT_EQ(column(dm->TaxRegisters->quMaksuLiigid, "ML_KOOD"), (QStringList { "SM", "TM" }));
    EXPECT_EQ(column(dm->TaxRegisters->quMaksuLiigiGr, "ML_GR_KOOD"), QStringList { "TULU" });
    EXPECT_EQ(column(dm->TaxRegisters->quMaksuTeateGr, "MK_TEATE_GR_KOOD"), QStringList { "P" });
    const int afterFirst = opened;
    // The same country again must not reopen the query, so the count stays as it was.
    dm->TaxRegisters->SetTaxKindCountry(QStringLiteral("EE"));
    EXPECT_EQ(opened, afterFirst);

    dm->TaxRegisters->SetTaxKindCountry(QStringLiteral("FI"));
    EXPECT_EQ(column(dm->TaxRegisters->quMaksuLiigid, "ML_KOOD"), QStringList { "ENN" });
    // No country lifts the filter, and the rows of both countries return.
    dm->TaxRegisters->SetTaxKindCountry(QString());
    EXPECT_EQ(column(dm->TaxRegisters->quMaksuLiigid, "ML_KOOD"), (QStringList { "SM", "TM", "ENN" }));
    EXPECT_EQ(column(dm->TaxRegisters->quMaksuTeateGr, "MK_TEATE_GR_KOOD"), (QStringList { "P", "FP" }));
}

TEST_F(TaxRegisters, CalculationRowsFollowTheTaxKind)
{
    dm->TaxRegisters->quMaksuLiigid.Open();
    // Opening the tax kinds has opened their calculation rows as well.
    ASSERT_TRUE(dm->TaxRegisters->quMaksuLiigiArvut.Active());
    // The last kind is ENN, the one with a calculation row; its stored 4 is shown as "-D".
    dm->TaxRegisters->quMaksuLiigid.Last();
    ASSERT_EQ(dm->TaxRegisters->quMaksuLiigiArvut.RecordCount(), 1);
    EXPECT_EQ(dm->TaxRegisters->quMaksuLiigiArvut.FieldByName(QStringLiteral("D_K_PER"))->Text(),
        QStringLiteral("-D"));

    // A new calculation row of a new tax kind posts the tax kind first.
    dm->TaxRegisters->quMaksuLiigid.Append();
    dm->TaxRegisters->quMaksuLiigid.FieldByName(QStringLiteral("ML_KOOD"))->setAsString(QStringLiteral("KM"));
    dm->TaxRegisters->quMaksuLiigid.FieldByName(QStringLiteral("RIIGI_KOOD"))
        ->setAsString(QStringLiteral("EE"));
    dm->TaxRegisters->quMaksuLiigiArvut.Append();
    EXPECT_EQ(dm->TaxRegisters->quMaksuLiigid.State(), db::DataSetState::Browse);
    // The new row has taken its key from the tax kind just posted.
    EXPECT_EQ(dm->TaxRegisters->quMaksuLiigiArvut.FieldByName(QStringLiteral("ML_KOOD"))->AsString(),
        QStringLiteral("KM"));
    EXPECT_EQ(dm->TaxRegisters->quMaksuLiigiArvut.FieldByName(QStringLiteral("D_K_KOKKU"))->AsInteger(), 0);
    // Cancel drops only the calculation row. KM is already posted and goes with the rollback at
    // the end; if it stayed, the EE list of the country filter test would no longer be just SM and
    // TM.
    dm->TaxRegisters->quMaksuLiigiArvut.Cancel();

    dm->TaxRegisters->quMaksuLiigid.Close();
    EXPECT_FALSE(dm->TaxRegisters->quMaksuLiigiArvut.Active());
    dm->TaxRegisters->trMaksud.Rollback();
}

TEST_F(TaxRegisters, NewHolidayIsOfTheDefaultCountry)
{
    // The company's country drives the filter, while a new holiday still starts with EE. Setting
    // FI here keeps the two apart.
    dm->Company.REGUL_RIIGI_KOOD = QStringLiteral("FI");
    dm->TaxRegisters->quRiigiPyhad.setFiltered(true);
    dm->TaxRegisters->quRiigiPyhad.Open();
    EXPECT_EQ(column(dm->TaxRegisters->quRiigiPyhad, "PYHA_NIMI"),
        QStringList { QStringLiteral("Itsenäisyyspäivä") });

    dm->TaxRegisters->quRiigiPyhad.Append();
    EXPECT_EQ(dm->TaxRegisters->quRiigiPyhad.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString(),
        QStringLiteral("EE"));
    EXPECT_EQ(dm->TaxRegisters->quRiigiPyhad.FieldByName(QStringLiteral("ON_KURSIPYHA"))->AsInteger(), 1);
    dm->TaxRegisters->quRiigiPyhad.FieldByName(QStringLiteral("KUUPAEV"))->setAsDate(QDate(2021, 6, 24));
    dm->TaxRegisters->quRiigiPyhad.FieldByName(QStringLiteral("PYHA_NIMI"))
        ->setAsString(QStringLiteral("Jaanipäev"));
    dm->TaxRegisters->quRiigiPyhad.Post();
    // Stored, but not of the filtered country.
    EXPECT_EQ(column(dm->TaxRegisters->quRiigiPyhad, "PYHA_NIMI"),
        QStringList { QStringLiteral("Itsenäisyyspäivä") });
    dm->TaxRegisters->quRiigiPyhad.setFiltered(false);
    // The two holidays of the suite and the one just posted.
    EXPECT_EQ(column(dm->TaxRegisters->quRiigiPyhad, "PYHA_NIMI").size(), 3);
    dm->TaxRegisters->trMaksud.Rollback();
}

TEST_F(TaxRegisters, GeneralBalanceCalculationsCannotBeChanged)
{
    const QString refused = QStringLiteral("Üldine omadus, muutmine ja kustutamine keelatud!");
    dm->TaxRegisters->quLDokSaldoArvut.Open();
    dm->TaxRegisters->quLDokSaldoArvutLU.Open();
    // Both rows are fetched before they are counted, and the cursor then goes to the general one.
    dm->TaxRegisters->quLDokSaldoArvut.FetchAll();
    dm->TaxRegisters->quLDokSaldoArvut.First();
    ASSERT_EQ(dm->TaxRegisters->quLDokSaldoArvut.RecordCount(), 2);
    // The lambdas have different types; wrapping them in std::function lets one loop try both.
    for (const auto &attempt : { std::function<void()>([this] { dm->TaxRegisters->quLDokSaldoArvut.Edit(); }),
             std::function<void()>([this] { dm->TaxRegisters->quLDokSaldoArvut.Delete(); }) }) {
        try {
            attempt();
            // Reached only when the attempt did not throw.
            ADD_FAILURE() << "not refused";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), refused);
        }
        // A refusal must leave no trace: the data set is not in edit state and still has both
        // rows.
        EXPECT_EQ(dm->TaxRegisters->quLDokSaldoArvut.State(), db::DataSetState::Browse);
        EXPECT_EQ(dm->TaxRegisters->quLDokSaldoArvut.RecordCount(), 2);
    }

    // The company's own one can; the lookup list is read again afterwards.
    dm->TaxRegisters->quLDokSaldoArvut.Next();
    dm->TaxRegisters->quLDokSaldoArvut.Edit();
    dm->TaxRegisters->quLDokSaldoArvut.FieldByName(QStringLiteral("LDSA_NIMI"))
        ->setAsString(QStringLiteral("Muudetud"));
    dm->TaxRegisters->quLDokSaldoArvut.Post();
    EXPECT_FALSE(dm->TaxRegisters->quLDokSaldoArvutLU.Active());
    // Opened again so that the next check shows that Delete closes the list too, and not just
    // Post.
    dm->TaxRegisters->quLDokSaldoArvutLU.Open();
    dm->TaxRegisters->quLDokSaldoArvut.Delete();
    EXPECT_FALSE(dm->TaxRegisters->quLDokSaldoArvutLU.Active());
    EXPECT_EQ(column(dm->TaxRegisters->quLDokSaldoArvut, "LDSA_NIMI"), QStringList { "Yldine" });
    dm->TaxRegisters->trFirmaRegistrid.Rollback();
}

TEST_F(TaxRegisters, ChangedTaxGroupForgetsItsName)
{
    // The query selects by company, so the parameter has to be set before it is opened.
    dm->TaxRegisters->quFirMaksuLiigid.ParamByName(QStringLiteral("FIR_KOOD"))
        .setAsString(QStringLiteral("ABC"));
    dm->TaxRegisters->quFirMaksuLiigid.Open();
    ASSERT_EQ(dm->TaxRegisters->quFirMaksuLiigid.FieldByName(QStringLiteral("ML_GR_NIMI"))->AsString(),
        QStringLiteral("Tulumaks"));
    dm->TaxRegisters->quFirMaksuLiigid.Edit();
    dm->TaxRegisters->quFirMaksuLiigid.FieldByName(QStringLiteral("ML_GR_KOOD"))
        ->setAsString(QStringLiteral("FIVERO"));
    // The name belonged to TULU. After the change to FIVERO it is emptied, so the old name is not
    // shown beside the new code.
    EXPECT_TRUE(dm->TaxRegisters->quFirMaksuLiigid.FieldByName(QStringLiteral("ML_GR_NIMI"))->IsNull());
    // Nothing was posted, so cancelling the edit is enough here and no rollback follows.
    dm->TaxRegisters->quFirMaksuLiigid.Cancel();
}
