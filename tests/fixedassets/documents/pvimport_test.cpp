/*
 * Drives the fixed-asset register import end to end against a seeded company database: each test
 * writes a CSV, has the importer read it, and compares messages and database rows with what it
 * expects. The fixture owns the importer and its finder, and write() must come before a read
 * because it points the importer at the new file. run() then chains reading, checking, creating
 * and posting, stopping before creation if a check fails. The tests cover a full import in two
 * encodings, faults in the rows, rollback when the database refuses a row, and a second header
 * line that carries the closing date.
 */
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/vardata.h"
#include "common/finders/otsija.h"
#include "fixedassets/documents/pvimport.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/pvsuite.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>

namespace pvimporttest
{
namespace
{

// Builds the posting description that makeCompanies() stores as a hex literal for the act kind
// PVULE. The debit account is the placeholder <#PV_AKTIVAKONTO#>, filled from the header variable
// of that name, so the variable declared in the header group and the text in the row must stay
// spelled alike. The same holds for AKTI_READ_SOETUSMAKSUMUS, which the row names as its debit
// sum.
QByteArray SoetusDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Põhivara soetus");
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("PV_AKTIVAKONTO"), vtText);
    ContVarGroup *read = AddGroup(desc, QStringLiteral("AKTI_READ"));
    AddVar(*read, QStringLiteral("AKTI_READ_SOETUSMAKSUMUS"), vtFloat);
    TRowDesc *r = AddRow(*read, QStringLiteral("Vara"), QStringLiteral("<#PV_AKTIVAKONTO#>"));
    r->Dsumma = QStringLiteral("AKTI_READ_SOETUSMAKSUMUS");
    r = AddRow(*AddGroup(desc, SummaryGroupName), QStringLiteral("Avamine"), QStringLiteral("3000"));
    r->Ksumma = QStringLiteral("$Y$_TOTAL_D");
    return desc.SaveToBytes();
}

// Company PVI: machines and vehicles on 1210 by a straight-line principle,
// a group without a principle, the asset sub-accounts under 1200 (group 10)
// with sub-account 7 taken; the module is in use from 01.01.2025.
class PvImport : public pvtest::PvSuite<PvImport>
{
public:
    // Later rows refer to codes made by earlier ones: TEH_LIIK names KONT_ID 1 and PVA, the groups
    // name LIN. The tests lean on the gaps as much as on the rows: TYHI has no AP_KOOD, PUUDUB and
    // sub-account 99 do not exist, and sub-account 7 does.
    static void makeCompanies()
    {
        const QStringList seed = {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Põhivarad', 10)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1210', 'Masinad', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Omakapital', 0)",
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', 7, 'Vana')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('PVA', 'Põhivara akt')",
            "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
                + testsupport::hexLiteral(SoetusDesc()) + ", 'Soetus')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA, DOK_TYYP_KOOD, "
            "KONTEERI_KOHE,"
            " TEH_LIIK_KASUTUS) VALUES ('PVULE', 'Üleminek', 1, 2, 'PVA', 1, 1)",
            "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM) VALUES ('LIN', 'Lineaarne', "
            "'SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS')",
            "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, PV_AKTIVAKONTO, AP_KOOD)"
            " VALUES ('MASIN', 'Masinad', '1210', 'LIN')",
            "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, PV_AKTIVAKONTO, AP_KOOD)"
            " VALUES ('AUTO', 'Sõidukid', '1210', 'LIN')",
            "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI) VALUES ('TYHI', 'Põhimõtteta')",
        };
        addCompany({ .code = QStringLiteral("PVI"), .file = QStringLiteral("pvi.fdb"), .seed = seed });
    }

protected:
    // The base class opens first because the finder and the importer are built on *dm and *pv. The
    // importer is handed a bare pointer to the finder, which the fixture keeps owning. TehLiik
    // names the seeded act kind whose KONTEERI_KOHE is 1.
    void opened() override
    {
        PvSuite::opened();
        otsija = std::make_unique<TdmOtsijaPV>(*dm);
        pv->SetMooduliAlgus(QDate(2025, 1, 1));
        imp = std::make_unique<TdmPohivaradImp>(*dm, *pv, otsija.get());
        imp->TehLiik = QStringLiteral("PVULE");
    }
    // Takes things down in the reverse order of opened(): the importer goes before the finder it
    // was given a pointer to, and both go before the base class closes.
    void closing() override
    {
        imp.reset();
        otsija.reset();
        PvSuite::closing();
    }

    // The file as a spreadsheet saves it: lines joined by CR LF, in the
    // encoding asked.
    QString write(const QStringList &lines, const char *encoding = "UTF-8")
    {
        // The counter gives each call a fresh name, register1.csv, then register2.csv, so a later
        // file never overwrites an earlier one within a test.
        const QString path = folder.filePath(QStringLiteral("register%1.csv").arg(++files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        // UTF-8 goes out without a byte order mark; any other name is passed on to rtl::encode as
        // the code page.
        file.write(QLatin1String(encoding) == QLatin1String("UTF-8")
                ? text.toUtf8()
                : rtl::encode(text, QLatin1String(encoding)));
        file.close();
        imp->tiImportija.SetFileName(path);
        return path;
    }
    // Reads, checks and creates as the import window does; the errors.
    QStringList run(QList<int> *acts = nullptr)
    {
        // One list collects the messages of all stages, so a test can compare it as a whole and in
        // order. The && chain means a failed stage keeps the later ones from running; acts is then
        // left as the caller passed it.
        QStringList errors;
        // Reading comes before the default day is filled in, because the file's second header line
        // can set UleminekuKuup itself, and that day must win.
        const bool read = imp->Loe(errors);
        // The user's day where the file gives none.
        if (!imp->UleminekuKuup.isValid()) imp->UleminekuKuup = QDate(2025, 1, 1);
        if (read && imp->KontrolliKuupaev(errors) && imp->KontrolliRead(errors)) {
            const QList<int> made = imp->LooPohivarad(errors);
            imp->Konteeri(made, errors);
            if (acts) *acts = made;
        }
        return errors;
    }
    int count(const QString &table) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }
    // Amounts are compared as text with two decimals, so doubles that differ only far behind the
    // cent count as equal.
    static QString money(double v) { return QString::number(v, 'f', 2); }

    QTemporaryDir folder;
    int files = 0;
    std::unique_ptr<TdmOtsijaPV> otsija;
    std::unique_ptr<TdmPohivaradImp> imp;
};

const QString kHeader = QStringLiteral(
    "Nr;Põhivara grupp;Põhivara nimi;Soetusmaksumus;Amordimäär;Esmane arvelevõtt;jääkväärtus;Allkonto nr");

// Twenty assets bought over four years at rates of 10 to 33 1/3 percent:
// the residual of each is its cost less its straight-line depreciation by
// whole months up to 31.12.2024, as the old register kept it.
struct Vara {
    QString nimi;
    double soetus;
    // Percent of the cost per year; the same number is written to the file and used for the
    // expected depreciation.
    double maar;
    QDate soetusaeg;
    double amort() const
    {
        // Counts the month of purchase as a full one. Bought on 01.01.2021: 4 * 12 - 1 + 1 = 48
        // months, so 1000.00 at 20% has lost 800.00. The fifth asset, bought in May 2021 at
        // 33.33%, has 44 months, which comes to about 122% of its cost; the cap brings its
        // residual to 0.00.
        const int months = (2025 - soetusaeg.year()) * 12 - soetusaeg.month() + 1;
        // A fully depreciated asset is kept at nothing.
        return std::min(soetus, std::round(soetus * maar / 100 / 12 * months * 100) / 100);
    }
};

// The tag becomes part of each name, which keeps the names of the two encoding runs apart for a
// lookup by name. Several names carry Estonian letters such as Š, Ž, Õ and Ü, which a wrong
// decoding would garble, and the lookup would then find nothing.
QList<Vara> register20(const QString &tag)
{
    const char *const names[] = { "Kaevur", "Tõstuk", "Šassii", "Žürii laud", "Öölamp", "Ümarsaag", "Äkke",
        "Pink", "Kompressor", "Treipink", "Freespink", "Keevitusaparaat", "Generaator", "Laadur", "Buldooser",
        "Pumbajaam", "Konveier", "Hüdrotõstuk", "Kallur", "Robot" };
    const double rates[] = { 20, 10, 12.5, 25, 33.33 };
    QList<Vara> out;
    // Cycles of 5, 4 and 12 mix rates, years and months. The day runs from 1 to 20, so it exists
    // in every month.
    for (int i = 0; i < 20; ++i)
        out << Vara { QString::fromUtf8(names[i]) + QLatin1Char(' ') + tag, 1000.0 + i * 1234.56,
            rates[i % 5], QDate(2021 + i % 4, 1 + i % 12, 1 + i) };
    return out;
}

QString estonian(double v)
{
    // "1 234,56" with the space between thousands, as Estonian sheets write it.
    QString text = QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    // Puts in one space, three digits before the comma: "1234,56" has its comma at 4, so the space
    // goes in at 1. One is enough here, the highest cost being 24 456,64.
    if (v >= 1000) text.insert(text.indexOf(QLatin1Char(',')) - 3, QLatin1Char(' '));
    return text;
}

class PvImportEncodings : public PvImport, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(PvImportEncodings, ARegisterOfTwentyAssetsBecomesAssetsWorthTheirCostLessDepreciationToTheCent)
{
    const QString tag = QLatin1String(GetParam());
    const QList<Vara> vara = register20(tag);
    QStringList lines { kHeader };
    for (int i = 0; i < vara.size(); ++i) {
        const Vara &v = vara[i];
        // The last field, the sub-account, is left empty so that the import has to make one. The
        // lone % after %5 is the percent sign of the rate.
        lines << QStringLiteral("%1;%2;%3;%4;%5%;%6;%7;")
                     .arg(i + 1)
                     .arg(i % 2 ? QStringLiteral("AUTO") : QStringLiteral("MASIN"), v.nimi,
                         estonian(v.soetus),
                         QString::number(v.maar).replace(QLatin1Char('.'), QLatin1Char(',')),
                         v.soetusaeg.toString(QStringLiteral("dd.MM.yyyy")), estonian(v.soetus - v.amort()));
    }
    write(lines, GetParam());
    // Taken before the run, as the seed already holds a sub-account; only the growth is checked.
    const int subAccounts = count(QStringLiteral("ALLKONTOD"));
    QList<int> acts;
    const QStringList errors = run(&acts);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Fatal on purpose: the ids in acts are later joined into an IN list, which may not be empty
    // in SQL.
    ASSERT_EQ(acts.size(), 20);

    QSet<int> subAccountsGiven;
    for (const Vara &v : vara) {
        const QList<QVariantList> found = rows(QStringLiteral(
            "SELECT P.PV_ID, P.PV_GR_KOOD, P.ESMANE_ARVEL_ALATES, S.SOETUSMAKSUMUS_K, "
            "S.AMORT_SOETUSEKS_K, S.JAAKVAARTUS_K, S.ARVEL_ALATES FROM POHIVARA P "
            "LEFT JOIN PV_SUMMAD(P.PV_ID, NULL, NULL, 1, 'EUR') S ON 1=1 WHERE P.PV_NIMI = '%1'")
                                                   .arg(v.nimi));
        ASSERT_EQ(found.size(), 1) << v.nimi.toStdString();
        const QVariantList &r = found[0];
        SCOPED_TRACE(v.nimi.toStdString());
        // The first acquisition date stays the one in the file, while the asset counts as on the
        // register only from the transition day, checked below.
        EXPECT_EQ(r[2].toDate(), v.soetusaeg);
        EXPECT_EQ(money(r[3].toDouble()), money(v.soetus));
        EXPECT_EQ(money(r[4].toDouble()), money(v.amort()));
        EXPECT_EQ(money(r[5].toDouble()), money(v.soetus - v.amort()));
        EXPECT_EQ(r[6].toDate(), QDate(2025, 1, 1));
        // "20%" is a life of five years; the component starts depreciating
        // on the transition day.
        const QList<QVariantList> komp = rows(QStringLiteral(
            "SELECT K.AMORT_ALATES, S.KASULIK_ELUIGA, S.AMORDI_MAAR, K.ALLKONTO_NUMBER FROM "
            "POHIVARA_KOMPONENT K LEFT JOIN PV_KOMP_SUMMAD(K.PV_KOMP_ID, NULL, 0, NULL) S ON 1=1 "
            "WHERE K.PV_ID = %1")
                                                  .arg(r[0].toInt()));
        ASSERT_EQ(komp.size(), 1);
        EXPECT_EQ(komp[0][0].toDate(), QDate(2025, 1, 1));
        // The life follows from the rate: 20 gives 5 years, 12.5 gives 8, and 33.33 gives 3.0003
        // rather than 3.
        EXPECT_NEAR(komp[0][1].toDouble(), 100.0 / v.maar, 0.0001);
        EXPECT_GT(komp[0][3].toInt(), 7);
        subAccountsGiven.insert(komp[0][3].toInt());
    }
    // Each asset got a sub-account of its own under the assets' account, and
    // each act its entry at once.
    EXPECT_EQ(count(QStringLiteral("ALLKONTOD")), subAccounts + 20);
    // A set drops duplicates, so a size of 20 proves that no two components share a sub-account.
    EXPECT_EQ(subAccountsGiven.size(), 20);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_HEAD WHERE KANDE_HEAD_ID IS NOT NULL AND "
                                   "PV_AKT_HEAD_ID IN (%1)")
                        .arg([&] {
                            QStringList ids;
                            for (int id : acts)
                                ids << QString::number(id);
                            return ids.join(QLatin1Char(','));
                        }()))
                  .toInt(),
        20);
}

// The suffix is cut to "UTF" and "WIN" because GoogleTest allows only letters, digits and
// underscores in it, and "UTF-8" has a hyphen.
INSTANTIATE_TEST_SUITE_P(Files, PvImportEncodings, ::testing::Values("UTF-8", "WIN1257"),
    [](const auto &info) { return std::string(info.param).substr(0, 3); });

TEST_F(PvImport, EveryFaultOfEveryRowIsToldByLineAndColumnAndNothingIsCreated)
{
    write({ kHeader, QStringLiteral("1;MASIN;Hea;1000;20%;01.02.2023;600;"),
        QStringLiteral("2;MASIN;Vigane arv;12a;20%;01.02.2023;600;"),
        QStringLiteral("3;MASIN;Nullmäär;1000;0%;01.02.2023;600;"),
        QStringLiteral("4;MASIN;Määrata;1000;;01.02.2023;600;"),
        QStringLiteral("5;;Grupita;1000;20%;31.02.2023;1200;x") });
    const int before = count(QStringLiteral("POHIVARA"));
    const QStringList errors = run();
    EXPECT_EQ(errors,
        (QStringList { QStringLiteral("Rida 3, veerg 'Soetusmaksumus': '12a' ei ole arv"),
            QStringLiteral("Rida 4, veerg 'Amordimäär': määr peab olema suurem kui 0, muidu ei saa kasulikku "
                           "eluiga arvutada"),
            QStringLiteral("Rida 5, veerg 'Amordimäär': väärtus puudub, ilma amordimäärata ei saa kasulikku "
                           "eluiga arvutada"),
            QStringLiteral("Rida 6, veerg 'Põhivara grupp': väärtus puudub"),
            QStringLiteral("Rida 6, veerg 'Esmane arvelevõtt': '31.02.2023' ei ole kuupäev"),
            QStringLiteral("Rida 6, veerg 'Allkonto nr': 'x' ei ole allkonto number"),
            QStringLiteral(
                "Rida 6, veerg 'jääkväärtus': jääkväärtus peab jääma nulli ja soetusmaksumuse vahele") }));
    EXPECT_EQ(count(QStringLiteral("POHIVARA")), before);
}

TEST_F(PvImport, UnknownGroupsPrinciplesAndSubAccountsAreFoundBeforeAnythingIsWritten)
{
    // Every field here is well formed, so only lookups in the company's data can fail. Sub-account
    // 7 is seeded and passes without a message, while 99 is reported.
    write({ kHeader, QStringLiteral("1;MASIN;Õige;1000;20%;01.02.2023;600;"),
        QStringLiteral("2;PUUDUB;Võõras;1000;20%;01.02.2023;600;"),
        QStringLiteral("3;TYHI;Põhimõtteta;1000;20%;01.02.2023;600;"),
        QStringLiteral("4;MASIN;Allkontoga;1000;20%;01.02.2023;600;99"),
        QStringLiteral("5;MASIN;Vana allkonto;1000;20%;01.02.2023;600;7") });
    const int before = count(QStringLiteral("POHIVARA"));
    EXPECT_EQ(run(),
        (QStringList { QStringLiteral("Rida 3, veerg 'Põhivara grupp': Ei leia põhivaragruppi 'PUUDUB'"),
            QStringLiteral("Rida 4, veerg 'Põhivara grupp': Põhivaragrupi 'TYHI' amordipõhimõte määramata"),
            QStringLiteral("Rida 5, veerg 'Allkonto nr': Ei leia allkontot nr 99") }));
    EXPECT_EQ(count(QStringLiteral("POHIVARA")), before);
}

TEST_F(PvImport, ARowTheDatabaseRefusesUndoesTheWholeRunSubAccountsIncluded)
{
    // The third asset's name is longer than an asset's name may be: the
    // first two are made before the database refuses it.
    write({ kHeader, QStringLiteral("1;MASIN;Esimene tagasi;1000;20%;01.02.2023;600;"),
        QStringLiteral("2;MASIN;Teine tagasi;1000;20%;01.02.2023;600;"),
        QStringLiteral("3;MASIN;%1;1000;20%;01.02.2023;600;").arg(QString(120, QLatin1Char('x'))) });
    const int assets = count(QStringLiteral("POHIVARA"));
    const int acts = count(QStringLiteral("PV_AKT_HEAD"));
    const int subAccounts = count(QStringLiteral("ALLKONTOD"));
    const QStringList errors = run();
    // Exactly two messages: the refused row's and the closing one. run() still calls Konteeri()
    // with whatever LooPohivarad() returned, and that must add nothing. Only the start of the
    // first is compared, as the rest is not fixed here.
    ASSERT_EQ(errors.size(), 2) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Rida 4: "))) << errors[0].toStdString();
    EXPECT_EQ(errors[1], QStringLiteral("Ühtegi põhivara ei imporditud."));
    EXPECT_EQ(count(QStringLiteral("POHIVARA")), assets);
    EXPECT_EQ(count(QStringLiteral("PV_AKT_HEAD")), acts);
    EXPECT_EQ(count(QStringLiteral("ALLKONTOD")), subAccounts);
}

TEST_F(PvImport, ALowerHeaderGivesTheTransitionDayAndListsCompleteRowsWithoutAGroup)
{
    const struct {
        const char *closed;
        QDate transition;
        QString error;
    } cases[] = {
        { "31.12.2024", QDate(2025, 1, 1), QString() },
        { "30.12.2024", QDate(), QStringLiteral("Veerul 'jääkväärtus' peab olema kuu viimane päev (#4)") },
    };
    // Both cases use the same importer, so the second also shows that a new read clears the day
    // the first one set.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.closed);
        QStringList lines { QStringLiteral("Põhivarade register"),
            QStringLiteral("Seisuga %1").arg(QLatin1String(c.closed)), kHeader + QStringLiteral(";Müügiaeg"),
            QStringLiteral(";;nimetus;%1;;;%1;;").arg(QLatin1String(c.closed)),
            QStringLiteral("1;MASIN;Müümata;1000;20%;01.02.2023;600;;"),
            QStringLiteral("2;MASIN;Müüdud;1000;20%;01.02.2023;600;;01.06.2024") };
        for (int i = 0; i < 12; ++i)
            lines << QStringLiteral("%1;;Grupita %1;1000;20%;01.02.2023;600;;").arg(i + 3);
        write(lines);
        imp->tiImportija.SetStartFromRow(3);
        QStringList errors;
        // Loe() is called directly, since run() would fill in a default day and hide that the
        // second case leaves none.
        const bool read = imp->Loe(errors);
        EXPECT_EQ(errors, c.error.isEmpty() ? QStringList() : QStringList { c.error });
        EXPECT_EQ(read, c.error.isEmpty());
        EXPECT_EQ(imp->UleminekuKuup, c.transition);
        // One row remains even when the date is refused: the asset with a sale date and those
        // without a group are left out of Read. Fatal, because the next line indexes the list.
        ASSERT_EQ(imp->Read.size(), 1);
        EXPECT_EQ(imp->Read[0].nimetus, QStringLiteral("Müümata"));
        EXPECT_TRUE(imp->IlmaGrupitaTeade.startsWith(
            QStringLiteral("* põhivara 'Grupita 3' real #7 ei ole märgitud Põhivara gruppi\n")));
        EXPECT_TRUE(
            imp->IlmaGrupitaTeade.endsWith(QStringLiteral("* veel on ilma Põhivara grupita read #17, #18\n")))
            << imp->IlmaGrupitaTeade.toStdString();
    }
}

} // namespace
} // namespace pvimporttest
