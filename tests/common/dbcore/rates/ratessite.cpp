/*
 * Fills one installation with rates, holidays, countries, tax constants and two companies, and
 * hands out data modules signed in to it. SignIn() goes through Site(), whose first call creates
 * the databases and runs Fill(); later calls return the same object. The rows are therefore shared
 * by the tests of one program run, and what a test commits is still there for the next one.
 * Expected figures in the tests are worked out from these rows, so changing a row means
 * recalculating them.
 */
#include "tests/common/dbcore/rates/ratessite.h"

#include "common/shell/inifiles.h"
#include "tests/support/installation/companysuite.h"

namespace ratestest
{

namespace
{

// Works in three steps: rows of the common database, then the companies, then common rows that
// carry a company code. Keep the last group after addCompany(), so that the company named in
// FIR_KOOD already exists when they are inserted.
void Fill(companytest::Installation &site)
{
    // The USD rates lie on both sides of 2011-01-01, when the base currency changes from EEK to
    // EUR: 11.8 is a price in kroons and 0.75 a price in euros, so the two cannot be compared
    // directly. KURSS_J is the number of units that KURSS_K pays for; SEK at 10.5 per 100 makes
    // one krona 0.105. The two EE holidays shorten the working day before them by 3 hours, which
    // the work hour totals depend on.
    const QStringList common = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EEK', 'kroon')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('GBP', 'nael')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI, YMARDUSTAPSUS) VALUES ('SEK', 'kroona', 0.05)"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI, YMARDUSTAPSUS) VALUES ('JPY', 'jeen', 1)"),
        QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', "
                       "'2010-06-01', 12.0, 1)"),
        QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', "
                       "'2010-12-31', 11.8, 1)"),
        QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', "
                       "'2011-01-10', 0.75, 1)"),
        QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('GBP', "
                       "'2011-01-10', 1.2, 1)"),
        QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('SEK', "
                       "'2011-01-03', 10.5, 100)"),
        QStringLiteral(
            "INSERT INTO PYHAD (RIIGI_KOOD, KUUPAEV, EELN_TOOP_LYHEM_H) VALUES ('EE', '2023-03-18', 3)"),
        QStringLiteral(
            "INSERT INTO PYHAD (RIIGI_KOOD, KUUPAEV, EELN_TOOP_LYHEM_H) VALUES ('EE', '2023-03-22', 3)"),
        QStringLiteral(
            "INSERT INTO PYHAD (RIIGI_KOOD, KUUPAEV, EELN_TOOP_LYHEM_H) VALUES ('FI', '2023-03-08', 0)"),
        QStringLiteral(
            "INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, RIIGI_NIMI_ENG, ON_EU, ON_SEPA, ON_IBAN, "
            "RIIGI_ISO_KOOD_3, RIIGI_ISO_NUMBER_3) VALUES ('EE', 'Eesti', 'Estonia', 1, 1, 1, 'EST', '233')"),
        QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, RIIGI_NIMI_ENG, ON_EU, ON_SEPA, ON_IBAN) "
                       "VALUES ('GR', 'Kreeka', 'Greece', 1, 1, 1)"),
        QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) "
                       "VALUES ('US', 'Ameerika Ühendriigid', 0, 0, 0)"),
        QStringLiteral("INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI) VALUES ('EST', 'Eesti')"),
        QStringLiteral("INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI) VALUES ('MUU', 'Muu')"),
        QStringLiteral("INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, SUUND, NIMI, "
                       "VIIVISE_TULUKONTO) VALUES ('EST', '1210', '1290', 1, ' Ostjad ', '8300')"),
        QStringLiteral("INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, SUUND, NIMI) "
                       "VALUES ('EST', '2110', '2190', 2, 'Tarnijad')"),
        QStringLiteral("INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, SUUND, NIMI) "
                       "VALUES ('MUU', '1210', '1299', 1, 'teine kontoplaan')"),
        QStringLiteral("INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('EST', "
                       "'1000', '8600', '8500')"),
        QStringLiteral("INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('EST', "
                       "'1100', '8600', '8510')"),
        QStringLiteral("INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('EST', "
                       "'1200', '8610', '8510')"),
        QStringLiteral("INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('MUU', "
                       "'1000', '9999', '9998')"),
        QStringLiteral("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS, VAL_KOOD) "
                       "VALUES ('MIN_PALK', '2023-01-01', 654, 'EUR')"),
        QStringLiteral("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS, VAL_KOOD) "
                       "VALUES ('MIN_PALK', '2023-07-01', 700, 'EUR')"),
        QStringLiteral("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
                       "VALUES ('SM_MAAR', '2020-01-01', 33)"),
        QStringLiteral("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS, VAL_KOOD) "
                       "VALUES ('EEK_PIIR', '2009-01-01', 15646.6, 'EEK')"),
    };
    // Statements run in list order, one call each.
    for (const QString &sql : common)
        site.commonSql(sql);

    // EUR and USD exist here as well as in the common database but under other names, so a
    // looked-up name shows which table it came from. The spaces around 'euro' show whether the
    // reader trims.
    site.addCompany(QStringLiteral("RAT"), QStringLiteral("rat.fdb"),
        { QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', '  euro  ')"),
            QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'USA dollar')"),
            QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU) VALUES "
                           "('ARVE', 'Arve', 2)") },
        QStringLiteral("KPLAAN_ID = 'EST'"));
    // FIN differs from RAT in what a lookup by company can pick up: regulation country FI, chart
    // MUU and the value 5 instead of 2 for ARVE. It gets no VALUUTAD rows of its own here.
    site.addCompany(QStringLiteral("FIN"), QStringLiteral("fin.fdb"),
        { QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU) VALUES ('ARVE', "
                         "'Lasku', 5)") },
        QStringLiteral("REGUL_RIIGI_KOOD = 'FI', KPLAAN_ID = 'MUU'"));

    // Dated one day after the common USD rate of 0.75, so from 2011-01-11 RAT has a rate of its
    // own that differs from the common one.
    site.commonSql(QStringLiteral("INSERT INTO FIR_VAL_KURSS (FIR_KOOD, VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) "
                                  "VALUES ('RAT', 'USD', '2011-01-11', 0.80, 1)"));
    // The kroon limit stays the latest one until 2012-01-01. A date in 2011 thus meets a limit in
    // EEK although the base currency is already EUR.
    site.commonSql(QStringLiteral("INSERT INTO PV_ARVELE_ALAMPIIR (FIR_KOOD, KEHTIV_ALATES, SUMMA, VAL_KOOD) "
                                  "VALUES ('RAT', '2010-01-01', 10000, 'EEK')"));
    site.commonSql(QStringLiteral("INSERT INTO PV_ARVELE_ALAMPIIR (FIR_KOOD, KEHTIV_ALATES, SUMMA, VAL_KOOD) "
                                  "VALUES ('RAT', '2012-01-01', 2000, 'EUR')"));
}

} // namespace

companytest::Installation &Site()
{
    static companytest::Installation *site = nullptr;
    if (!site) {
        site = new companytest::Installation;
        // Handed over for deletion before it is filled, so the clean-up is arranged even if
        // filling breaks off.
        companytest::deleteAtEnd(site);
        Fill(*site);
    }
    return *site;
}

// The caller owns the returned module, while the installation behind it stays with Site().
std::unique_ptr<TdmTolvarMainData> SignIn(const QString &companyCode)
{
    if (!companyCode.isEmpty()) return Site().openCompany(companyCode);
    // Without a company the program directory is pointed at the installation first, and only then
    // does the sign-in run.
    SetExeDir(Site().dir());
    return Site().signIn();
}

} // namespace ratestest
