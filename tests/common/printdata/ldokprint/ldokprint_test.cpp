/*
 * Builds two test companies from one shared document seed and checks what TfmLDokPrinterData hands
 * to a printout of a warehouse document. A test takes the module from the fixture's data(), opens
 * a document by its identifier and compares the fields of the module's named datasets with literal
 * values from the seed. The expected numbers and texts depend on exact seed rows, so a change to a
 * seed row has to be followed through the tests that read it. The datasets keep a current row that
 * the fixture helpers read and column() moves, so the order of reads inside a test matters. The
 * last test stores a small form, exports it to PDF and searches the text of the result.
 */
#include "common/printdata/ldokprinterdata.h"
#include "platform/db/params.h"
#include "platform/report/formdef.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>

namespace ldokprinttest
{

// Two companies with the same warehouse documents: LDP has the contract
// versions of the leasing module, LDV has not. Document 1001 is an invoice
// with everything a printout reads: partner with place, contacts, agent and
// bank accounts, both warehouses, terms, price list, contract, project, the
// paying cash document, a base document (1011, replaced by the valid 1012),
// a row consolidating document 1002, VAT rows, debts, prepayments and a
// printed balance. Document 1003 has no partner.
QStringList documentSeed()
{
    QStringList seed;
    // UPDATE OR INSERT serves rows whose key may already be in the database, where a plain INSERT
    // would stop on the duplicate key. The amounts of document 1001 fit together: bases 80 + 20 +
    // 12 and taxes 17.6 + 4.4 + 0 give 112 + 22 = 134, the head's KOIK_KOKKU. The literals hold
    // Estonian and Cyrillic letters, so they have to be converted with fromUtf8, as fromLatin1
    // would garble them.
    for (const char *sql :
        {
            "UPDATE OR INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')",
            "UPDATE OR INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'USA dollar')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
            "VALUES (911, 22, 'Käibemaks 22%', 'T22', 'EE', 0)",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
            "VALUES (912, 0, 'Maksuvaba', 'M0', 'EE', 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, NIMI_2, YHIK, KIRJELDUS, TRYKI_KIRJELDUS, YHIKU_NETOKAAL, "
            "YHIKU_BRUTOKAAL, ART_KMS_ERI, CN8, PART_ART_ID) VALUES ('LAUD', 'Laud', 'Table', 'tk', "
            "'Tammepuidust laud', 1, 12.5, 14, 36, '94036010', 'T-100')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, KIRJELDUS, TRYKI_KIRJELDUS, YHIKU_NETOKAAL) "
            "VALUES ('TOOL', 'Tool', 'tk', 'Ei trüki', 0, 3)",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, KMREGNR) VALUES (11, 'Pealadu', 'EE111')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (12, 'Tagaladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, KMREGNR) VALUES (21, 'Ladu A', 'EE100')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, KMREGNR, KMREG_KUUP, KMREG_KUSTUT_KUUP) "
            "VALUES (22, 'Ladu B', 'EE200', '2024-01-01', '2024-06-30')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (23, 'Ladu C')",
            "INSERT INTO ART_LAOKOHAD VALUES (1, 'LAUD', 11, 'B2', 0)",
            "INSERT INTO ART_LAOKOHAD VALUES (2, 'LAUD', 11, 'A1', 1)",
            "INSERT INTO ART_LAOKOHAD VALUES (3, 'LAUD', 12, 'C3', 1)",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (610, 'Agent Ants', 2)",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD) VALUES (611, 'Agent Berit', 2)",
            "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, RIIGI_KOOD, KMREGNR, KMREG_KUUP, AGENT_ID, "
            "KASUTA_TEIST_KEELT) VALUES (601, 'K1', 'Kask', 'EE', 'EE300', '2024-03-01', 610, 1)",
            "INSERT INTO PARTNER (PART_ID, NIMI, EESNIMI, PERENIMI, FULL_NAME) "
            "VALUES (620, 'Mari Maasikas', 'Mari', 'Maasikas', 'Mari Maasikas')",
            "INSERT INTO PARTNER (PART_ID, NIMI, EESNIMI, PERENIMI, FULL_NAME) "
            "VALUES (621, 'Jaan Juurikas', 'Jaan', 'Juurikas', 'Jaan Juurikas')",
            "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, KMREGNR, KMREG_KUSTUT_KUUP) "
            "VALUES (651, 601, 'Kase ladu', 'EE400', '2024-02-01')",
            "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) VALUES (652, 601, 'Kase pood')",
            "INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID, AMET) VALUES (1, 601, 620, 'Raamatupidaja')",
            "INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID, PART_KOHT_ID, AMET) "
            "VALUES (2, 601, 621, 651, 'Laojuhataja')",
            "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, BIC, RIIGI_KOOD) "
            "VALUES (71, '77', 'Testpank', 'TESTEE2X', 'EE')",
            "UPDATE OR INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI) VALUES ('ARV', "
            "'Arvelduskonto')",
            "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, IBAN, PKONTO_AKTIIVNE, PK_LIIK_KOOD) "
            "VALUES (1, 601, 71, 'EE1', 1, 'ARV')",
            "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, IBAN, PKONTO_AKTIIVNE, PK_LIIK_KOOD) "
            "VALUES (2, 601, 71, 'EE2', 0, 'ARV')",
            "INSERT INTO PANGAKONTOD (PKONTO_ID, IBAN, PANK_ID, PK_LIIK_KOOD, TRYKI_ARVEL, VAL_KOOD) "
            "VALUES (1, 'EE-EUR', 71, 'ARV', 1, 'EUR')",
            "INSERT INTO PANGAKONTOD (PKONTO_ID, IBAN, PANK_ID, PK_LIIK_KOOD, TRYKI_ARVEL, VAL_KOOD) "
            "VALUES (2, 'EE-USD', 71, 'ARV', 1, 'USD')",
            "INSERT INTO PANGAKONTOD (PKONTO_ID, IBAN, PANK_ID, PK_LIIK_KOOD, TRYKI_ARVEL, KOIK_VALUUTAD) "
            "VALUES (3, 'EE-ALL', 71, 'ARV', 1, 1)",
            "INSERT INTO PANGAKONTOD (PKONTO_ID, IBAN, PANK_ID, PK_LIIK_KOOD, TRYKI_ARVEL, VAL_KOOD) "
            "VALUES (4, 'EE-LEP', 71, 'ARV', 0, 'EUR')",
            "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (81, 'Jaehinnad', 'EUR')",
            "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (41, '14 päeva', 14)",
            "INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (42, 'Kohaletoomisega')",
            "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, SUMMA) VALUES (801, 5, 100)",
            "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (31, 'Ehitus')",
            "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (32, 'Remont')",
            "INSERT INTO LEPING (LEPING_ID, NIMI, VIITE_NR, SOLMITUD) "
            "VALUES (71, 'Hooldusleping', '7100', '2023-01-01')",
            "INSERT INTO LEPING (LEPING_ID, NIMI, SOLMITUD) VALUES (72, 'Rendileping', '2022-05-05')",
            "INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES ('OBJ1', 'Kauplus')",
            "INSERT INTO W_TRANSPORT_METHODS (W_TRANSPORT_METHODS_ID, NAME) VALUES ('KULLER', 'Kuller')",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, MADE_BY, "
            "DOK_KUUP, "
            "MAKSUSTAMIS_KUUP, PART_ID, PART_KOHT_ID, MAKSE_T_ID, TARNE_T_ID, LAHTE_LADU, SIHT_LADU, "
            "AGENT_ID, "
            "HK_ID, LEPING_ID, PROJEKT_ID, TRANSP_LIIK_ID, OBJKL_KOOD, INCOTERM_KOOD, ISTAT_TEH_LIIK_KOOD, "
            "W_TRANSPORT_METHODS_ID, VAL_KOOD, SEOTUD_R_DOK, ALUSDOK_ID, ALUSDOK_KLASS, KOIK_KOKKU) VALUES "
            "(1001, 1001, 'MYA', 1, 0, 'LAOKOOSTAJA', '2024-04-10', '2024-04-10', 601, 651, 41, 42, 11, 12, "
            "611, "
            "81, 71, 31, 3, 'OBJ1', 'FCA', '11', 'KULLER', 'EUR', 801, 1011, 2, 134)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, MADE_BY, "
            "DOK_KUUP, "
            "MAKSETAHTAEG, PART_ID, MAKSE_T_ID, LEPING_ID, AGENT_ID, ISIK_ID, VAL_KOOD) VALUES "
            "(1002, 1002, 'MYA', 1, 0, 'KOONDAJA', '2024-03-01', '2024-03-05', 601, 41, 72, 610, 620, 'USD')",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, DOK_KUUP, "
            "LAHTE_LADU, "
            "VAL_KOOD) VALUES (1003, 1003, 'MYA', 1, 0, '2024-04-11', 11, 'EUR')",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, SELGITUS) "
            "VALUES (1011, 77, 'TEL', 1, 2, 'Asendatud tellimus')",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, SELGITUS) "
            "VALUES (1012, 77, 'TEL', 2, 0, 'Kehtiv tellimus')",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, KM_ID, "
            "RIDA_PROJEKT_ID) "
            "VALUES (10011, 1001, 2, 'TOOL', 4, 911, 32)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, KM_ID, HIND, "
            "KOONDATAV_DOK, RIDA_LEPING_ID, ISTAT_TEH_LIIK_KOOD) VALUES (10012, 1001, 1, 'LAUD', 2, 911, 50, "
            "1002, 72, '11')",
            "INSERT INTO L_DOK_KM (L_DOK_KM_ID, L_DOK_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA, "
            "ETTEM_ALUNE_SUMMA, ETTEM_MAKSU_SUMMA) VALUES (1, 1001, 911, 80, 17.6, 10, 2.2)",
            "INSERT INTO L_DOK_KM (L_DOK_KM_ID, L_DOK_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA) "
            "VALUES (2, 1001, 911, 20, 4.4)",
            "INSERT INTO L_DOK_KM (L_DOK_KM_ID, L_DOK_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA) "
            "VALUES (3, 1001, 912, 12, 0)",
            "INSERT INTO RES_LDOK_VOLG_ETTE (L_DOK_HEAD_ID, PART_ID, DOK_NR, VOLG, VABA_SUMMA) "
            "VALUES (1001, 601, 'A-5', 50, 50)",
            "INSERT INTO RES_LDOK_VOLG_ETTE (L_DOK_HEAD_ID, PART_ID, DOK_NR, LAEKUMINE, VABA_SUMMA) "
            "VALUES (1001, 601, 'L-3', 20, 20)",
            "INSERT INTO L_DOK_SALDOD (L_DOK_HEAD_ID, JRK, SALDO_SELGITUS, SALDO_SELGITUS_2, "
            "SALDO_SELGITUS_3, "
            "SALDO_SUM_VAL, SALDO_VAL_KOOD) VALUES (1001, 1, 'Saldo', 'Balance', 'Баланс', 150, 'EUR')",
        })
        seed << QString::fromUtf8(sql);
    return seed;
}

// Both companies share these settings, so their results differ only through the contract versions.
// EE999 is the number expected wherever no warehouse number decides.
const char *const companyRow
    = "KPLAAN_ID = 'EE', KMREGNR = 'EE999', KASUTA_RESK = 1, KASUTAB_ARVEL_SALDOSID = 1";

// The fixture owns at most one printer module at a time. data() creates it on first use and
// closing() destroys it, so a reference to the module or to one of its datasets must not be kept
// beyond closing().
class LDokPrintSuite : public companytest::MasterDataSuite<LDokPrintSuite>
{
public:
    // The rows sent through commonSql are stored once and serve both companies, while the
    // documents refer to them by value. MADE_BY 'LAOKOOSTAJA' on document 1001 leads to the full
    // name 'Liis Lepp', and 'KOONDAJA' on 1002 to 'Kalle Kuusk'. The codes FCA, 11 and 3 on
    // document 1001 are resolved to names in the same way.
    static void makeCompanies()
    {
        for (const char *sql : {
                 "INSERT INTO KASUTAJAD (KAS_KOOD, SYSNIMI, EESNIMI, PERENIMI) "
                 "VALUES ('LDK1', 'LAOKOOSTAJA', 'Liis', 'Lepp')",
                 "INSERT INTO KASUTAJAD (KAS_KOOD, SYSNIMI, EESNIMI, PERENIMI) "
                 "VALUES ('LDK2', 'KOONDAJA', 'Kalle', 'Kuusk')",
                 "UPDATE OR INSERT INTO INCOTERMS (INCOTERM_KOOD, INCOTERM_NIMI, INCOTERM_NIMI_2) "
                 "VALUES ('FCA', 'Vabalt vedajale', 'Free carrier')",
                 "UPDATE OR INSERT INTO ISTAT_TEH_LIIK (ISTAT_TEH_LIIK_KOOD, ISTAT_TEH_LIIK_NIMI) "
                 "VALUES ('11', 'Ost ja müük')",
                 "UPDATE OR INSERT INTO TRANSPORDI_LIIK (TRANSP_LIIK_ID, TRANSP_LIIK_NIMI) "
                 "VALUES (3, 'Maanteetransport')",
             })
            commonSql(QString::fromUtf8(sql));
        // The leasing module's contract versions, as far as printing reads them.
        const QStringList versions = {
            QStringLiteral(
                "CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, JOUST_KUUP DATE, "
                "TYHIST_KUUP DATE, STATE SMALLINT, KOMMENT VARCHAR(1000), PKONTO_ID INTEGER)"),
            QStringLiteral("GRANT ALL ON LEPING_ISE TO ROLE ADMINN, ROLE ACCOUNTANT"),
            QString::fromUtf8(
                "INSERT INTO LEPING_ISE VALUES (71, '2024-02-01', NULL, 0, 'Versiooni märkus', 4)"),
            QStringLiteral("INSERT INTO LEPING_ISE VALUES (72, '2024-01-05', NULL, 0, NULL, NULL)"),
        };
        // LEPING_ISE is created through this company's schema alone. Its row for contract 71
        // starts on 2024-02-01, where the register says 2023-01-01, and points to account 4; the
        // row for contract 72 has no account. Tests that don't call open() expect this company's
        // results, for instance EE-LEP as the account of document 1001.
        addCompany({ .code = QStringLiteral("LDP"),
            .file = QStringLiteral("ldp.fdb"),
            .row = QString::fromLatin1(companyRow),
            .schema = versions,
            .seed = documentSeed() });
        // Without a schema entry this company has no LEPING_ISE table, so the module has to manage
        // with LEPING alone here.
        addCompany({ .code = QStringLiteral("LDV"),
            .file = QStringLiteral("ldv.fdb"),
            .row = QString::fromLatin1(companyRow),
            .seed = documentSeed() });
    }

protected:
    // The programs load the master data caches once the company is open.
    void opened() override
    {
        MasterDataSuite::opened();
        md->CompanyOpened();
    }
    void closing() override
    {
        // The module goes before the base class does its own closing, so that its datasets and
        // transactions do not outlive that step.
        pd.reset();
        MasterDataSuite::closing();
    }

    // Creating the module on first use leaves a test free to choose the company first. Later calls
    // return the same object, so queries replaced and documents opened earlier in the test are
    // still in effect.
    TfmLDokPrinterData &data()
    {
        if (!pd) pd = std::make_unique<TfmLDokPrinterData>();
        return *pd;
    }
    // A name the module does not know throws with that name as the message, so a mistyped dataset
    // fails the test readably instead of dereferencing a null pointer.
    db::DataSet &ds(const char *name)
    {
        db::DataSet *found = data().FindDataSet(QString::fromLatin1(name));
        if (!found) throw std::logic_error(name);
        return *found;
    }
    // Reads the row the dataset currently stands on and does not move it, so the caller has to
    // position the dataset first.
    QString text(const char *dataSet, const char *field)
    {
        return ds(dataSet).FieldByName(QString::fromLatin1(field))->AsString();
    }
    // Returns the variant instead of a string, because some checks have to tell null from an empty
    // text, and others compare dates and numbers.
    QVariant value(const char *dataSet, const char *field)
    {
        return ds(dataSet).FieldByName(QString::fromLatin1(field))->Value();
    }
    // Collects the field from the first row to the last and leaves the dataset at its end. Callers
    // that read single fields afterwards go back with First() or Last(). A closed dataset gives an
    // empty list, the same as one without rows.
    QStringList column(const char *dataSet, const char *field)
    {
        QStringList values;
        db::DataSet &d = ds(dataSet);
        if (!d.Active()) return values;
        for (d.First(); !d.Eof(); d.Next())
            values << d.FieldByName(QString::fromLatin1(field))->AsString();
        return values;
    }
    // The names come out in the order of DataSetNames(), so comparing the result with that list
    // proves that all datasets are open, and an empty result that none is.
    QStringList openDataSets()
    {
        QStringList open;
        for (const QString &name : data().DataSetNames())
            if (data().FindDataSet(name)->Active()) open << name;
        return open;
    }

    std::unique_ptr<TfmLDokPrinterData> pd;
};

} // namespace ldokprinttest

using ldokprinttest::LDokPrintSuite;

// Document 1001 fills every dataset, so one OpenData() must leave them all open. A table lists one
// field per expectation, and the loop steps through the two document rows to see that the
// dependent datasets move along.
TEST_F(LDokPrintSuite, AnInvoiceOpensEveryDatasetOnItsOwnRows)
{
    ASSERT_TRUE(data().OpenData(1001));

    // What hangs on a row follows the rows: the first row consolidates
    // document 1002 and has a contract, the second a project.
    const struct {
        // 1 and 2 are the positions after opening and after one Next(): 1 is the LAUD row, 2 the
        // TOOL row.
        int row; // 0: the dataset does not follow the rows
        const char *dataSet;
        const char *field;
        const char *expected;
    } cases[] = {
        { 0, "DOKUMENDI_PAIS", "DOK_NR", "1001" },
        { 0, "KAIBEMAKSUD", "KM_KOOD", "T22" },
        { 0, "LAHTE_LADU", "NIMI", "Pealadu" },
        { 0, "SIHT_LADU", "NIMI", "Tagaladu" },
        { 0, "PARTNER", "NIMI", "Kask" },
        { 0, "PARTNERI_KOHT", "NIMI", "Kase ladu" },
        { 0, "PARTNERI_KONTAKTID", "KOGUNIMI", "Jaan Juurikas" }, // the place's contact first
        { 0, "PARTN_PANGA_KONTOD", "IBAN", "EE1" },
        { 0, "PARTN_AGENT", "NIMI", "Agent Ants" },
        { 0, "AGENT", "NIMI", "Agent Berit" },
        { 0, "VALUUTA", "NIMI", "Euro" },
        { 0, "HINNAKIRI", "NIMI", "Jaehinnad" },
        { 0, "MAKSETINGIMUS", "NIMI", "14 päeva" },
        { 0, "TARNETINGIMUS", "NIMI", "Kohaletoomisega" },
        { 0, "TASUDOKUMENT", "DOK_NR", "5" },
        { 0, "PANGA_KONTOD", "IBAN", "EE-LEP" },
        { 0, "PANGA_KONTOD_DOK_VAL", "IBAN", "EE-LEP" },
        { 0, "KAALUD", "NETOKAAL", "37" }, // 2 x 12.5 + 4 x 3
        { 0, "PROJEKT", "NIMI", "Ehitus" },
        { 0, "LEPING", "NIMI", "Hooldusleping" },
        { 0, "ALUSDOKUMENT_LADU", "SELGITUS", "Kehtiv tellimus" },
        { 0, "VOLAD", "DOK_NR", "A-5" },
        { 0, "ETTEMAKSUD", "DOK_NR", "L-3" },
        { 0, "DOK_RMTP_SALDOD", "SALDO_SELGITUS_3", "Баланс" },
        { 0, "OMA_FIRMA", "KMREGNR", "EE999" },
        { 0, "DOKUMENDI_KOOSTAJA", "KOGUNIMI", "Liis Lepp" },
        { 1, "DOKUMENDI_READ", "ART_NIMI", "Laud" },
        { 1, "RIDA_LEPING", "NIMI", "Rendileping" },
        { 1, "KOONDATUD_DOKUMENT", "DOK_NR", "1002" },
        { 1, "KOONDATUD_DOK_LEPING", "NIMI", "Rendileping" },
        { 1, "KOONDATUD_DOK_AGENT", "NIMI", "Agent Ants" },
        { 1, "KOONDATUD_DOK_KOOSTAJA", "KOGUNIMI", "Kalle Kuusk" },
        { 2, "DOKUMENDI_READ", "ART_NIMI", "Tool" },
        { 2, "RIDA_PROJEKT", "NIMI", "Remont" },
        { 2, "RIDA_LEPING", "NIMI", "" },
        { 2, "KOONDATUD_DOKUMENT", "DOK_NR", "" },
    };
    for (int row : { 1, 2 }) {
        // Only the rows dataset is moved. RIDA_LEPING, RIDA_PROJEKT and the KOONDATUD datasets
        // must follow by themselves; on the second row RIDA_LEPING has to go from 'Rendileping' to
        // nothing.
        if (row == 2) ds("DOKUMENDI_READ").Next();
        for (const auto &c : cases) {
            // Cases marked 0 run once, in the first pass. With row 1 the loop takes cases 0 and 1,
            // with row 2 only cases 2.
            if (c.row != row && !(c.row == 0 && row == 1)) continue;
            SCOPED_TRACE(std::string(c.dataSet) + " on row " + std::to_string(row));
            // The second row names no contract and no consolidated document, yet their datasets
            // must stay open and merely have no row, so that their fields read as empty text.
            ASSERT_TRUE(ds(c.dataSet).Active());
            EXPECT_EQ(text(c.dataSet, c.field), QString::fromUtf8(c.expected));
        }
    }
    // This holds only for a document that has all the linked data; document 1003 below leaves
    // several datasets closed.
    EXPECT_EQ(openDataSets(), data().DataSetNames());
    EXPECT_EQ(column("PARTNERI_KONTAKTID", "KOGUNIMI"), (QStringList { "Jaan Juurikas", "Mari Maasikas" }));
    EXPECT_EQ(column("PARTN_PANGA_KONTOD", "IBAN"), QStringList { "EE1" }); // active accounts only
    EXPECT_FALSE(ds("AKTIIVNE_KASUTAJA").IsEmpty());
}

// Covers the values that the module works out or looks up beside the plain columns: due dates,
// translated names, shelf places, weights and the totals per VAT rate.
TEST_F(LDokPrintSuite, CalculatedFieldsOfHeadRowsAndVatRows)
{
    ASSERT_TRUE(data().OpenData(1001));

    // No due date: the payment term's 14 days from the document date.
    EXPECT_EQ(value("DOKUMENDI_PAIS", "MAKSE_KUUP").toDate(), QDate(2024, 4, 24));
    // The partner asks for the second language.
    EXPECT_EQ(text("DOKUMENDI_PAIS", "INCOTERM_NIMI"), "Free carrier");
    // The seed gives INCOTERMS a second name but this table only one, so the partner's language
    // setting makes no difference to the expected text.
    EXPECT_EQ(text("DOKUMENDI_PAIS", "ISTAT_TEH_LIIK_NIMI"), QString::fromUtf8("Ost ja müük"));
    // Text() is what gets printed, and here it differs from the stored value: the column holds the
    // identifier 3 and the field shows the name belonging to it.
    EXPECT_EQ(ds("DOKUMENDI_PAIS").FieldByName(QStringLiteral("TRANSP_LIIK_ID"))->Text(), "Maanteetransport");
    // The field has to exist, since it is looked up by name, but must be marked as not visible.
    EXPECT_FALSE(ds("DOKUMENDI_PAIS").FieldByName(QStringLiteral("MAKSE_T_AEG"))->Visible);
    // The source warehouse 11 has an undated number of its own, which goes before the company's
    // EE999.
    EXPECT_EQ(text("DOKUMENDI_PAIS", "OMA_KMREGNR_DOK_KUUP"), "EE111");
    EXPECT_EQ(text("KOONDATUD_DOKUMENT", "ISIK_NIMI"), "Mari Maasikas");
    // A stored due date wins over the payment term. Term 41 would give 2024-03-01 plus 14 days,
    // 2024-03-15, but the document says 2024-03-05.
    EXPECT_EQ(value("KOONDATUD_DOKUMENT", "MAKSE_KUUP").toDate(), QDate(2024, 3, 5)); // its own due date

    db::DataSet &rows = ds("DOKUMENDI_READ");
    rows.First();
    // Each list is limited to one warehouse of the head. LAUD has A1 and B2 in the source
    // warehouse 11 and C3 in the target warehouse 12.
    EXPECT_EQ(text("DOKUMENDI_READ", "ART_LAHTE_LAO_KOHAD"), "A1, B2"); // the main place first
    EXPECT_EQ(text("DOKUMENDI_READ", "ART_SIHT_LAO_KOHAD"), "C3");
    EXPECT_EQ(text("DOKUMENDI_READ", "KIRJELDUS_TINGIMUSLIK_STR"), "Tammepuidust laud");
    EXPECT_EQ(text("DOKUMENDI_READ", "ISTAT_TEH_LIIK_NIMI"), QString::fromUtf8("Ost ja müük"));
    EXPECT_EQ(value("DOKUMENDI_READ", "ART_KMS_ERI").toInt(), 36);
    // The weight is for the whole row: quantity 2 times the article's 12.5 makes 25.
    EXPECT_DOUBLE_EQ(value("DOKUMENDI_READ", "REA_NETOKAAL").toDouble(), 25);
    EXPECT_DOUBLE_EQ(value("DOKUMENDI_READ", "KM_MAAR").toDouble(), 22);
    EXPECT_EQ(text("DOKUMENDI_READ", "PART_ART_ID"), "T-100");
    rows.Next();
    // A description the article does not print stays out of the conditional one.
    EXPECT_EQ(text("DOKUMENDI_READ", "ARTIKLIKIRJELDUS_STR"), QString::fromUtf8("Ei trüki"));
    // TOOL has the description 'Ei trüki' with TRYKI_KIRJELDUS 0. The conditional field must then
    // be null, not just empty.
    EXPECT_TRUE(value("DOKUMENDI_READ", "KIRJELDUS_TINGIMUSLIK_STR").isNull());
    // TOOL has no shelf rows at all. Converting to a string first accepts both null and an empty
    // text.
    EXPECT_TRUE(value("DOKUMENDI_READ", "ART_LAHTE_LAO_KOHAD").toString().isEmpty());

    // VAT rows of one rate are added up; the kind comes from the rate.
    EXPECT_EQ(column("KAIBEMAKSUD", "KM_KOOD"), (QStringList { "T22", "M0" }));
    db::DataSet &vat = ds("KAIBEMAKSUD");
    // column() has just run to the end of the dataset, so it has to be put back on its first row
    // before single fields are read.
    vat.First();
    // Rows 1 and 2 of the seed share KM_ID 911 and become one: 80 + 20 = 100 and 17.6 + 4.4 = 22.
    // Only the first has prepayment amounts, and the missing ones of the second must not turn the
    // sum 10 into null.
    EXPECT_DOUBLE_EQ(value("KAIBEMAKSUD", "ALUNE_SUMMA").toDouble(), 100);
    EXPECT_DOUBLE_EQ(value("KAIBEMAKSUD", "MAKSU_SUMMA").toDouble(), 22);
    EXPECT_DOUBLE_EQ(value("KAIBEMAKSUD", "ETTEM_ALUNE_SUMMA").toDouble(), 10);
    // The merged row stands for two stored rows, so it has no identifier of its own to show.
    EXPECT_TRUE(value("KAIBEMAKSUD", "L_DOK_KM_ID").isNull());
    EXPECT_EQ(value("KAIBEMAKSUD", "KM_LIIK").toInt(), 0);
    vat.Next();
    EXPECT_EQ(value("KAIBEMAKSUD", "KM_LIIK").toInt(), 1);
}

// Runs one module through a full document, a sparse one, a repeat without an identifier and a
// missing one. Anything left over from an earlier document would show up in the later steps.
TEST_F(LDokPrintSuite, ADocumentWithoutPartnerAndAMissingOneAfterCloseData)
{
    TfmLDokPrinterData &pdata = data();
    ASSERT_TRUE(pdata.OpenData(1001));
    pdata.CloseData();
    EXPECT_TRUE(openDataSets().isEmpty());
    // Closing has to end both transactions as well as the datasets, so that nothing stays pending
    // between two documents.
    EXPECT_FALSE(pdata.trFirma.InTransaction());
    EXPECT_FALSE(pdata.trKesk.InTransaction());

    // The same module serves the next document of a run.
    ASSERT_TRUE(pdata.OpenData(1003));
    // Datasets whose key is missing from the document are expected to stay closed. This differs
    // from a document that has rows: there KOONDATUD_DOKUMENT stays open and is merely empty on a
    // row that consolidates nothing.
    for (const char *partnerData : { "PARTNER", "PARTNERI_KOHT", "PARTNERI_KONTAKTID", "PARTN_PANGA_KONTOD",
             "PARTN_AGENT", "VOLAD", "ETTEMAKSUD", "KOONDATUD_DOKUMENT", "ALUSDOKUMENT_LADU" })
        EXPECT_FALSE(ds(partnerData).Active()) << partnerData;
    EXPECT_TRUE(ds("DOKUMENDI_READ").IsEmpty());
    // The company's own number does not depend on the partner: warehouse 11 alone decides it.
    EXPECT_EQ(text("DOKUMENDI_PAIS", "OMA_KMREGNR_DOK_KUUP"), "EE111");
    pdata.CloseData();

    // Identifier 0 prints the document the head already names.
    ASSERT_TRUE(pdata.OpenData(0));
    EXPECT_EQ(text("DOKUMENDI_PAIS", "DOK_NR"), "1003");
    pdata.CloseData();

    // After a failed open nothing may stay open, so a caller that gets false has no datasets to
    // clean up.
    EXPECT_FALSE(pdata.OpenData(999999));
    EXPECT_TRUE(openDataSets().isEmpty());
}

// Which VAT number of the company and of the partner held on the document's
// tax date. Warehouses: 21 always EE100, 22 EE200 from 1.1.2024 to 30.6.2024,
// 23 none; the company always EE999. Partner 601: EE300 from 1.3.2024; its
// place 651 EE400 deregistered 1.2.2024, place 652 none.
TEST_F(LDokPrintSuite, VatNumbersValidOnTheTaxDate)
{
    // The bounds are chosen to sit right at the changes. Case 2006 is one day before warehouse 22
    // gets its number, and 2008 one day before the partner gets EE300 on 2024-03-01. In case 2009
    // the place's EE400 ended on 2024-02-01, so on 2024-03-15 the result is empty although the
    // partner's EE300 holds by then.
    const struct {
        int id;
        int source, target;
        const char *documentDate;
        const char *taxDate; // null: none, the document date counts
        int place; // 0: none
        const char *own;
        const char *partner;
    } cases[] = {
        { 2001, 21, 0, "2020-01-01", nullptr, 0, "EE100", "" }, // an undated number always holds
        { 2002, 22, 0, "2024-05-01", nullptr, 0, "EE200", "EE300" },
        // The tax date counts rather than the document date; a deregistered
        // warehouse leaves the number empty although the company has one.
        { 2003, 22, 0, "2024-05-01", "2024-07-01", 0, "", "EE300" },
        { 2004, 22, 0, "2024-06-30", nullptr, 0, "EE200", "EE300" }, // the last day still holds
        { 2005, 0, 22, "2024-01-01", nullptr, 0, "EE200", "" }, // the target warehouse; first day
        { 2006, 0, 22, "2023-12-31", nullptr, 0, "", "" },
        // A source warehouse without a number hands over to the company, not
        // to the target warehouse.
        { 2007, 23, 21, "2024-05-01", nullptr, 0, "EE999", "EE300" },
        { 2008, 0, 0, "2024-02-29", nullptr, 0, "EE999", "" }, // no warehouse: the company
        // A place with a number decides even when it no longer holds; one
        // without hands over to the partner.
        { 2009, 0, 0, "2024-03-15", nullptr, 651, "EE999", "" },
        { 2010, 0, 0, "2024-01-15", nullptr, 651, "EE999", "EE400" },
        { 2011, 0, 0, "2024-03-15", nullptr, 652, "EE999", "EE300" },
    };
    // The table writes 0 for a missing reference, while the database needs NULL there. This works
    // because 0 is not used as an identifier in the table.
    auto nullable = [](int v) { return v ? QString::number(v) : QStringLiteral("NULL"); };
    // The first arg() fills both places of %1, the identifier and the document number. The
    // remaining five values go in with a single call, which replaces them in one pass and does not
    // search the inserted text for further markers. The dates bring their own quotes where they
    // can be NULL.
    for (const auto &c : cases)
        companySql(
            QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, "
                           "DOK_KUUP, MAKSUSTAMIS_KUUP, LAHTE_LADU, SIHT_LADU, PART_ID, PART_KOHT_ID) "
                           "VALUES (%1, %1, 'MYA', 1, 0, '%2', %3, %4, %5, 601, %6)")
                .arg(c.id)
                .arg(QLatin1String(c.documentDate),
                    c.taxDate ? QStringLiteral("'%1'").arg(QLatin1String(c.taxDate)) : QStringLiteral("NULL"),
                    nullable(c.source), nullable(c.target), nullable(c.place)));

    TfmLDokPrinterData &pdata = data();
    // The same module opens all the documents in turn, so a number remembered from the previous
    // case would make the next one fail.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(pdata.OpenData(c.id));
        EXPECT_EQ(text("DOKUMENDI_PAIS", "OMA_KMREGNR_DOK_KUUP"), QString::fromLatin1(c.own));
        EXPECT_EQ(text("PARTNER", "KMREGNR_DOK_KUUP"), QString::fromLatin1(c.partner));
        pdata.CloseData();
    }
}

// Contracts and the bank accounts printed on invoices: from the register
// alone, or, where the company has contract versions, from the valid version,
// whose bank account replaces the accounts marked for invoices.
TEST_F(LDokPrintSuite, ContractsAndBankAccountsFollowTheContractVersionsWhereTheCompanyHasThem)
{
    // Document 1001 has contract 71 and currency EUR, document 1002 contract 72 and currency USD.
    // Running both in both companies covers a version with an account, a version without one and
    // no versions at all.
    const struct {
        const char *company;
        int document;
        const char *contractStart;
        QStringList accounts;
        QStringList accountsInDocumentCurrency;
    } cases[] = {
        { "LDV", 1001, "2023-01-01", { "EE-EUR", "EE-USD", "EE-ALL" }, { "EE-EUR", "EE-ALL" } },
        { "LDV", 1002, "2022-05-05", { "EE-EUR", "EE-USD", "EE-ALL" }, { "EE-USD", "EE-ALL" } },
        { "LDP", 1001, "2024-02-01", { "EE-LEP" }, { "EE-LEP" } },
        // A valid version without an account keeps the invoice accounts.
        { "LDP", 1002, "2024-01-05", { "EE-EUR", "EE-USD", "EE-ALL" }, { "EE-USD", "EE-ALL" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.company) + " " + std::to_string(c.document));
        // data() is asked for again after the switch, since closing() destroys the module and a
        // reference taken earlier would dangle.
        open(QString::fromLatin1(c.company));
        ASSERT_TRUE(data().OpenData(c.document));
        // The field keeps its name but not its source: without versions it is the register's
        // SOLMITUD, with them the version's JOUST_KUUP.
        EXPECT_EQ(value("LEPING", "SOLMITUD").toDate(),
            QDate::fromString(QLatin1String(c.contractStart), Qt::ISODate));
        // EE-LEP has TRYKI_ARVEL 0, so it cannot get into this list by its own mark. It appears
        // only when the valid contract version names it, and then it stands alone.
        EXPECT_EQ(column("PANGA_KONTOD", "IBAN"), c.accounts);
        // An account fits when its currency is the document's or when KOIK_VALUUTAD is set. For
        // the USD document 1002 that leaves EE-USD and EE-ALL.
        EXPECT_EQ(column("PANGA_KONTOD_DOK_VAL", "IBAN"), c.accountsInDocumentCurrency);
    }
    // The last case stood on document 1002, whose version has no comment, so 1001 has to be opened
    // to check that the text comes from the version.
    open(QStringLiteral("LDP"));
    ASSERT_TRUE(data().OpenData(1001));
    EXPECT_EQ(text("LEPING", "LEP_KOMMENT"), QString::fromUtf8("Versiooni märkus"));
}

// The VAT query can be replaced by one with fewer columns. The dataset must keep all its fields
// and leave those the query does not deliver null, so that a form naming them still prints.
TEST_F(LDokPrintSuite, AReplacedVatRowsQueryWithoutThePrepaymentColumnsStillOpens)
{
    TfmLDokPrinterData &pdata = data();
    // The replacement keeps the L_DOK_HEAD_ID parameter, through which the rows are bound to the
    // open document, and KM_ID, which tells the rate.
    pdata.KAIBEMAKSUD.setSQL(QStringLiteral("SELECT K.KM_ID, K.L_DOK_HEAD_ID, K.ALUNE_SUMMA, K.MAKSU_SUMMA\n"
                                            "FROM L_DOK_KM K WHERE K.L_DOK_HEAD_ID = :L_DOK_HEAD_ID\n"
                                            "ORDER BY K.L_DOK_KM_ID"));
    ASSERT_TRUE(pdata.OpenData(1001));
    // This query does not group, so the three stored rows come back one by one, where the module's
    // own query gives two.
    EXPECT_EQ(column("KAIBEMAKSUD", "ALUNE_SUMMA").size(), 3);
    ds("KAIBEMAKSUD").First();
    for (const char *empty : { "KM_MAAR", "ETTEM_ALUNE_SUMMA", "ETTEM_MAKSU_SUMMA", "MAKSMATA_ALUNE_SUMMA",
             "MAKSMATA_MAKSU_SUMMA" })
        EXPECT_TRUE(value("KAIBEMAKSUD", empty).isNull()) << empty;
    EXPECT_EQ(value("KAIBEMAKSUD", "KM_LIIK").toInt(), 0);
    pdata.CloseData();

    // Putting the default text back must restore the grouped rows with their prepayment sums, with
    // no trace of the shorter query.
    pdata.KAIBEMAKSUD.setSQL(pdata.DefaultKaibemaksudSql());
    ASSERT_TRUE(pdata.OpenData(1001));
    ds("KAIBEMAKSUD").First();
    EXPECT_DOUBLE_EQ(value("KAIBEMAKSUD", "ETTEM_ALUNE_SUMMA").toDouble(), 10);
}

// The VAT rows a document window shows replace the module's query while the
// data is open; the same text again leaves the open rows alone, and an empty
// text brings the module's own query back.
TEST_F(LDokPrintSuite, TheVatRowsQueryIsReplacedOnlyWhenItsTextChanges)
{
    TfmLDokPrinterData &pdata = data();
    EXPECT_FALSE(pdata.PrintForm(999999));
    ASSERT_TRUE(pdata.PrintForm(1001));
    const qsizetype ownCount = column("KAIBEMAKSUD", "ALUNE_SUMMA").size();
    // More than one row is needed for the checks below: ROWS 1 must visibly shorten the list, and
    // the last row must differ from the first.
    ASSERT_GT(ownCount, 1);

    const QString ownRows = QStringLiteral("SELECT K.KM_ID, K.L_DOK_HEAD_ID, K.ALUNE_SUMMA, K.MAKSU_SUMMA\n"
                                           "FROM L_DOK_KM K WHERE K.L_DOK_HEAD_ID = :L_DOK_HEAD_ID\n"
                                           "ORDER BY K.L_DOK_KM_ID ROWS 1");
    // The data is open at this point, so the new query must take effect at once and leave the
    // dataset open, now with a single row.
    pdata.SetKMQuery(ownRows);
    EXPECT_TRUE(ds("KAIBEMAKSUD").Active());
    EXPECT_EQ(column("KAIBEMAKSUD", "ALUNE_SUMMA").size(), 1);

    // An untouched query keeps its position: a reopened one would stand on
    // its first row again.
    pdata.SetKMQuery(QString());
    ASSERT_EQ(column("KAIBEMAKSUD", "ALUNE_SUMMA").size(), ownCount);
    ds("KAIBEMAKSUD").Last();
    // The empty text has already brought the default query back, so this passes the text in use
    // and must change nothing. RecNo() counts from 0: with the two rows of document 1001 the last
    // one is number 1.
    pdata.SetKMQuery(pdata.DefaultKaibemaksudSql());
    EXPECT_EQ(ds("KAIBEMAKSUD").RecNo(), ownCount - 1);

    pdata.CloseData();
    // With the data closed the text is only remembered. The dataset must not open by itself, and
    // the next PrintForm() has to use the replacement.
    pdata.SetKMQuery(ownRows);
    EXPECT_FALSE(ds("KAIBEMAKSUD").Active());
    ASSERT_TRUE(pdata.PrintForm(1001));
    EXPECT_EQ(column("KAIBEMAKSUD", "ALUNE_SUMMA").size(), 1);
}

// The print-form designer lists the fields of every dataset before any
// document is open, calculated ones included.
TEST_F(LDokPrintSuite, EveryDatasetDescribesItsFieldsWhileClosed)
{
    // No document is opened here, so the field lists have to come from the definitions of the
    // datasets alone. The names checked below are calculated ones, which would be missing if only
    // the stored columns were listed.
    for (const QString &name : data().DataSetNames()) {
        SCOPED_TRACE(name.toStdString());
        QStringList fields;
        for (const db::FieldDef &def : data().DataSetFields(name))
            fields << def.name;
        EXPECT_FALSE(fields.isEmpty());
        if (name == "DOKUMENDI_PAIS") {
            EXPECT_TRUE(fields.contains("OMA_KMREGNR_DOK_KUUP"));
            EXPECT_TRUE(fields.contains("MAKSE_KUUP"));
        }
        if (name == "PARTNER") {
            EXPECT_TRUE(fields.contains("KMREGNR_DOK_KUUP"));
        }
        if (name == "KAIBEMAKSUD") {
            EXPECT_TRUE(fields.contains("KM_LIIK"));
        }
    }
    // Asking for the fields must not leave any dataset open as a side effect.
    EXPECT_TRUE(openDataSets().isEmpty());
}

namespace ldokprinttest
{

// Returns the text of the file as pdftotext sees it, or an empty string when the program is not
// installed. The caller takes an empty result as a reason to skip the text checks.
QString pdfText(const QString &file)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
    // The output is read after the program has ended, so that the text is complete; the wait is
    // limited to 30 seconds.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Makes a form item that prints one field of a named dataset at the given position. The names are
// resolved only when the form is printed, so a wrong one is not noticed here.
report::FormItem dbText(const char *dataSet, const char *field, int left, int top)
{
    report::FormItem item;
    item.Kind = report::FormItemKind::DBText;
    item.DataSet = QString::fromLatin1(dataSet);
    item.DataField = QString::fromLatin1(field);
    item.Left = left;
    item.Top = top;
    return item;
}

// An invoice form: the head with partner and VAT numbers, a line per row,
// and the VAT rows under the rows.
QByteArray invoiceForm()
{
    report::FormDefinition form;
    form.ReportTitle = QStringLiteral("Arve");
    // The detail band below names no dataset of its own and repeats over this one, which gives one
    // printed line per document row.
    form.DataSet = QStringLiteral("DOKUMENDI_READ");
    report::FormBand title;
    title.Name = QStringLiteral("Pealkiri");
    title.Type = report::BandType::Title;
    title.Height = 60;
    title.Items = { dbText("DOKUMENDI_PAIS", "DOK_NR", 0, 0), dbText("PARTNER", "NIMI", 100, 0),
        dbText("DOKUMENDI_PAIS", "OMA_KMREGNR_DOK_KUUP", 0, 20), dbText("LAHTE_LADU", "NIMI", 100, 20),
        dbText("OMA_FIRMA", "KMREGNR", 0, 40) };
    report::FormBand detail;
    detail.Name = QStringLiteral("Read");
    detail.Type = report::BandType::Detail;
    detail.Height = 20;
    detail.Items = { dbText("DOKUMENDI_READ", "ART_NIMI", 0, 0),
        dbText("DOKUMENDI_READ", "ART_LAHTE_LAO_KOHAD", 150, 0) };
    report::FormBand vat;
    vat.Name = QStringLiteral("Kaibemaks");
    vat.Type = report::BandType::SubDetail;
    // A subdetail band needs its own dataset, because it repeats over the VAT rows and not over
    // the document's.
    vat.DataSet = QStringLiteral("KAIBEMAKSUD");
    vat.Height = 20;
    vat.Items = { dbText("KAIBEMAKSUD", "KM_NIMI", 0, 0) };
    form.Bands = { title, detail, vat };
    return form.Save();
}

} // namespace ldokprinttest

// Follows a form the whole way: saved as text, stored in TRYKIVORMIDE's table row, read back by
// the module and exported with the data of an open document.
TEST_F(LDokPrintSuite, TheInvoicePrintsToPdfThroughAStoredForm)
{
    // The form is a long text that may hold quotation marks itself, so it goes through
    // QuoteLiteral before it becomes part of the statement.
    companySql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                              "(3001, 2, 'Arve', %1)")
                   .arg(db::QuoteLiteral(QString::fromUtf8(ldokprinttest::invoiceForm()))));
    TfmLDokPrinterData &pdata = data();
    ASSERT_TRUE(pdata.OpenData(1001));
    // 3001 is the VORM_ID inserted above, and 2 equals the DOK_KLASS stored with it.
    const QByteArray stored = pdata.ReadPrintForm(3001, true, 2);
    ASSERT_FALSE(stored.isEmpty());

    // The directory object has to live until the text has been extracted, since the PDF is read
    // from it twice.
    testsupport::TempDir dir;
    const QString target = dir.filePath(QStringLiteral("arve.pdf"));
    ASSERT_TRUE(pdata.ExportFormToPdf(stored, target));
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with this mark. The check comes before the possible skip, so the export
    // itself is tested even where pdftotext is missing.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    pdata.CloseAll();

    const QString printed = ldokprinttest::pdfText(target);
    if (printed.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The texts cover all three bands. 'A1, B2' shows that calculated fields reach the paper,
    // 'Laud' with 'Tool' that the detail band repeats, and the two VAT names that the subdetail
    // band does too.
    for (const char *expected : { "1001", "Kask", "EE111", "Pealadu", "EE999", "Laud", "A1, B2", "Tool",
             "Käibemaks 22%", "Maksuvaba" })
        EXPECT_TRUE(printed.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                   << printed.toStdString();
}
