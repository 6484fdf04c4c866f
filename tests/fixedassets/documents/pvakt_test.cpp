/*
 * Runs the fixed-asset act modules against a seeded company database and checks what they store,
 * post and show. The fixture seeds accounts, posting descriptions, transaction kinds and one asset
 * group; newAkt() and openAkt() then hand out an act whose head and rows a test fills in before
 * calling Save(). The act's kind is a number: 1 acquires, 2 revalues, 3 writes off and 4
 * depreciates. Results are read back with plain SQL, through summad() for the values of an asset
 * or component and through kanne() for the journal entry. Message boxes are scripted: a test
 * queues its answer before the call that asks, and reads the texts afterwards from shown().
 */
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/inputvars.h"
#include "common/docdesc/vardata.h"
#include "common/finders/otsija.h"
#include "common/kanneextvar/kanneextvar.h"
#include "fixedassets/documents/pohivarakaart.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/pvsuite.h"
#include "tests/support/testsupport.h"

#include <tuple>

namespace pvakttest
{
namespace
{

// Acquisitions post each row's cost on the asset account of the act and
// the total to payables; write-offs take the residual to the expense
// account out of the asset account.
QByteArray SoetusDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Põhivara soetus");
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
    // The text between <# and #> is a variable that is filled from the act when it posts, so an
    // act explained as "Kaevur soetus" gives its entry that same explanation.
    desc.Header.KandeSelgitus = QStringLiteral("<#SELGITUS#>");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("SELGITUS"), vtText);
    AddVar(*head, QStringLiteral("PV_AKTIVAKONTO"), vtText);
    // A row placed in this group is posted once for every row of the act, so an acquisition of two
    // components gives two debit lines.
    ContVarGroup *read = AddGroup(desc, QStringLiteral("AKTI_READ"));
    AddVar(*read, QStringLiteral("AKTI_READ_SOETUSMAKSUMUS"), vtFloat);
    TRowDesc *r = AddRow(*read, QStringLiteral("Vara"), QStringLiteral("<#PV_AKTIVAKONTO#>"));
    // Dsumma holds the name of a variable, not an amount. The AKTI_READ_ prefix sends the lookup
    // to the act's current row instead of its head.
    r->Dsumma = QStringLiteral("AKTI_READ_SOETUSMAKSUMUS");
    r = AddRow(*AddGroup(desc, SummaryGroupName), QStringLiteral("Võlg"), QStringLiteral("2110"));
    // The credit is the sum of the debits posted before it: 10000 and 2000 on the asset account
    // give 12000 here. The row stands in the summary group, so it comes once, after the act's
    // rows.
    r->Ksumma = QStringLiteral("$Y$_TOTAL_D");
    return desc.SaveToBytes();
}

// Builds the write-off description. Both of its rows sit in the row group and there is no summary
// row, so every component yields its own balanced pair: a residual of 8000 gives 6000 in debit and
// 1210 in credit for 8000 before the next component follows.
QByteArray MahaDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Põhivara mahakandmine");
    desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("PV_AKTIVAKONTO"), vtText);
    ContVarGroup *read = AddGroup(desc, QStringLiteral("AKTI_READ"));
    AddVar(*read, QStringLiteral("AKTI_READ_JAAKVAARTUS"), vtFloat);
    TRowDesc *r = AddRow(*read, QStringLiteral("Kulu"), QStringLiteral("6000"));
    r->Dsumma = QStringLiteral("AKTI_READ_JAAKVAARTUS");
    r = AddRow(*read, QStringLiteral("Vara"), QStringLiteral("<#PV_AKTIVAKONTO#>"));
    r->Ksumma = QStringLiteral("AKTI_READ_JAAKVAARTUS");
    return desc.SaveToBytes();
}

// Company PV: an asset group of machines on 1210 with a straight-line
// principle, ten per cent expected residual and five years of life; the
// acquisition and write-off kinds post at once, the revaluation kind has no
// posting description.
class PvAkt : public pvtest::PvSuite<PvAkt>
{
public:
    // Describes the company database that the tests work in. The expected values further down rest
    // on these rows, so a changed percentage, life, account or kind here changes what several
    // tests must expect.
    static void makeCompanies()
    {
        // The statements follow their references: accounts and descriptions come before the kinds
        // that name a KONT_ID, the kind PVAM before the principle LIN that uses it, and LIN before
        // the group MASIN. KONT_ID 1 and 2 tie PVSOET and PVMAHA to the two descriptions above,
        // which go in as binary literals. The group's 10 and 5 are the residual percentage and the
        // years of life that new components inherit.
        const QStringList seed = {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1210', 'Masinad', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1219', 'Masinate kulum', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Võlad', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('6000', 'Kulum', 0)",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('PVA', 'Põhivara akt')",
            "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
                + testsupport::hexLiteral(SoetusDesc()) + ", 'Soetus')",
            "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (2, "
                + testsupport::hexLiteral(MahaDesc()) + ", 'Maha')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA, DOK_TYYP_KOOD, "
            "KONTEERI_KOHE,"
            " TEH_LIIK_KASUTUS) VALUES ('PVSOET', 'Soetus', 1, 2, 'PVA', 1, 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA, DOK_TYYP_KOOD, "
            "KONTEERI_KOHE,"
            " TEH_LIIK_KASUTUS) VALUES ('PVMAHA', 'Mahakandmine', 2, 2, 'PVA', 1, 3)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVYH', "
            "'Ümberhindlus', 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) VALUES ('PVAM', 'Amort', "
            "4)",
            "INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK) VALUES ('LIN', "
            "'Lineaarne', 'SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS', 'PVAM')",
            "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, PV_AKTIVAKONTO, PV_KONTRAAKTIVAKONTO,"
            " AMORDI_KULUKONTO, AP_KOOD, YLDINE_KASULIK_ELUIGA, EELD_JAAK_VAART_PROTS, HINDAMISE_MEETOD)"
            " VALUES ('MASIN', 'Masinad', '1210', '1219', '6000', 'LIN', 5, 10, 1)",
        };
        addCompany({ .code = QStringLiteral("PV"), .file = QStringLiteral("pv.fdb"), .seed = seed });
    }

protected:
    // The base part runs first, because the lines after it dereference dm and pv. The module start
    // becomes 1 January 2025, and an act dated earlier is refused, so a test that needs older acts
    // has to move the start itself.
    void opened() override
    {
        PvSuite::opened();
        otsija = std::make_unique<TdmOtsija>(*dm);
        pv->SetMooduliAlgus(QDate(2025, 1, 1));
    }
    // Undoes opened() in reverse: the finder was built on *dm, so it goes before the base part
    // closes.
    void closing() override
    {
        otsija.reset();
        PvSuite::closing();
    }

    // Starts an unsaved act of the given kind, ready for its head and rows. Revaluations need the
    // derived class, which the caller holds through the base type. The act receives otsija as a
    // bare pointer, so it must be gone before closing() resets the finder; the tests keep their
    // acts in local variables.
    std::unique_ptr<TdmPvAkt> newAkt(int liik)
    {
        auto akt = liik == 2 ? std::make_unique<TdmPvAktYmberH>(*dm, *pv, otsija.get())
                             : std::make_unique<TdmPvAkt>(*dm, *pv, otsija.get());
        // The kind is set before Open() and New(), so that both already work on an act of that
        // kind.
        akt->AktiLiik = liik;
        akt->Open(true);
        akt->New();
        return akt;
    }
    // Opens a saved act. The class has to be chosen before the object exists, so the kind is first
    // read from the database; AktiID then tells Open() which act to load.
    std::unique_ptr<TdmPvAkt> openAkt(int id)
    {
        const int liik
            = value(QStringLiteral("SELECT PV_AKTI_LIIK FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(id))
                  .toInt();
        auto akt = liik == 2 ? std::make_unique<TdmPvAktYmberH>(*dm, *pv, otsija.get())
                             : std::make_unique<TdmPvAkt>(*dm, *pv, otsija.get());
        akt->AktiID = id;
        akt->Open(false);
        return akt;
    }
    // Writes through setText, as typed input does, so the text must be in the user's number
    // format: "8000,00" with a decimal comma, for example.
    static void set(db::DataSet &ds, const char *field, const QString &text)
    {
        ds.FieldByName(QLatin1String(field))->setText(text);
    }
    // A head field as the window leaves it: a name as typed, a code as the
    // finder resolved it.
    static void head(TdmPvAkt &akt, const char *field, const QString &text)
    {
        // The field's name decides the path: names that begin with PV_NIMI go in as typed text,
        // while codes and the explanation are set as values.
        db::Field *f = akt.quPvAktiHead.FieldByName(QLatin1String(field));
        if (QLatin1String(field).startsWith(QLatin1String("PV_NIMI")))
            f->setText(text);
        else
            f->setAsString(text);
    }

    struct Komp {
        // UTF-8 bytes, decoded with fromUtf8 when the row is filled, so names such as "Sõelur"
        // come through intact.
        const char *nimi;
        double soetus;
    };
    // An acquisition of a new asset in group MASIN, saved: the act's id.
    int soeta(const QString &nimi, const QDate &kuup, std::initializer_list<Komp> rows,
        const QString &tehLiik = QStringLiteral("PVSOET"))
    {
        // The act is built as kind 1 with no PV_ID, since the asset does not exist yet; saving
        // creates it along with one component for each row. Callers look up the asset afterwards
        // with pvOf().
        auto akt = newAkt(1);
        db::DataSet &h = akt->quPvAktiHead;
        h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(kuup);
        head(*akt, "PV_NIMI", nimi);
        head(*akt, "PV_GR_KOOD", QStringLiteral("MASIN"));
        head(*akt, "TEH_LIIK_KOOD", tehLiik);
        head(*akt, "SELGITUS", nimi + QStringLiteral(" soetus"));
        for (const Komp &k : rows) {
            akt->quPvAktiRead.Append();
            set(akt->quPvAktiRead, "PVK_NIMI", QString::fromUtf8(k.nimi));
            // The cost is set as a number, not as text, so it does not depend on the separators in
            // force. The test that changes the separators relies on this.
            akt->quPvAktiRead.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(k.soetus);
            akt->quPvAktiRead.Post();
        }
        // EXPECT is used because the fatal ASSERT macros need a function that returns void. A
        // failed save therefore does not stop here: it is reported with the boxes shown, and the
        // caller goes on with whatever id the act has.
        EXPECT_TRUE(akt->Save()) << shown().join(QLatin1Char('|')).toStdString();
        return akt->AktiID;
    }
    // The asset an act belongs to. For an acquisition the id is there only after Save(); a null
    // column converts to 0, which is why a caller can check for a value above 0.
    int pvOf(int akt)
    {
        return value(QStringLiteral("SELECT PV_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(akt))
            .toInt();
    }
    // Component ids in ascending order. Tests index the result by the order in which they entered
    // the rows, so k[0] is the first component given to soeta().
    QList<int> komponendid(int pvId)
    {
        QList<int> out;
        for (const QVariantList &r : rows(QStringLiteral(
                 "SELECT PV_KOMP_ID FROM POHIVARA_KOMPONENT WHERE PV_ID = %1 ORDER BY PV_KOMP_ID")
                                              .arg(pvId)))
            out << r[0].toInt();
        return out;
    }
    // Columns of PV_SUMMAD or PV_KOMP_SUMMAD, "|" between them.
    QString summad(const QString &call, const char *columns)
    {
        // The call arrives with its arguments already filled in, and both texts go into the SQL as
        // they are. Only the first row is used, and no row at all gives an empty string, just as a
        // single empty date does. Doubles and 64-bit integers print with two decimals; other types
        // print as their string, so a date reads 2025-03-10.
        const QList<QVariantList> r
            = rows(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(columns), call));
        QStringList values;
        for (const QVariant &v : r.value(0))
            values << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
                    ? QString::number(v.toDouble(), 'f', 2)
                    : v.toString());
        return values.join(QLatin1Char('|'));
    }
    // The entry rows of an act: account, debit, credit.
    QStringList kanne(int akt)
    {
        // The join goes through the act's KANDE_HEAD_ID, so just the entry the act points to now
        // is listed, not an earlier version of it. Rows come in REA_ID order, which lets tests
        // compare the whole list, and account numbers are trimmed so that padding does not matter.
        QStringList out;
        for (const QVariantList &r :
            rows(QStringLiteral("SELECT R.KONTO_NR, R.D_SUM, R.K_SUM FROM KANDE_READ R JOIN PV_AKT_HEAD A ON "
                                "A.KANDE_HEAD_ID = R.HEAD_ID WHERE A.PV_AKT_HEAD_ID = %1 ORDER BY R.REA_ID")
                     .arg(akt)))
            out << QStringLiteral("%1 %2 %3")
                       .arg(r[0].toString().trimmed(), QString::number(r[1].toDouble(), 'f', 2),
                           QString::number(r[2].toDouble(), 'f', 2));
        return out;
    }
    // The texts of the boxes shown so far, in order. They pile up through a test until
    // clearShown() is called.
    QStringList shown() const { return (*boxes)->texts(); }

    // One finder shared by the acts of a test. The fixture owns it and the acts merely point to
    // it.
    std::unique_ptr<TdmOtsija> otsija;
};

TEST_F(PvAkt, AnAcquisitionCreatesTheAssetWithItsComponentsAndPostsItOnTheGroupsAccounts)
{
    // The act has two rows, so the checks below can tell values kept per component from totals
    // over the asset.
    const int akt
        = soeta(QStringLiteral("Kaevur"), QDate(2025, 3, 10), { { "Kere", 10000 }, { "Kopp", 2000 } });
    const int pvId = pvOf(akt);
    ASSERT_GT(pvId, 0);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT PV_NIMI, PV_GR_KOOD FROM POHIVARA WHERE PV_ID = %1").arg(pvId)).value(0),
        (QVariantList { QStringLiteral("Kaevur"), QStringLiteral("MASIN") }));
    const QList<int> k = komponendid(pvId);
    ASSERT_EQ(k.size(), 2);
    // The group's residual share and life reach each component.
    EXPECT_EQ(summad(QStringLiteral("PV_KOMP_SUMMAD(%1, NULL, 0, NULL)").arg(k[0]),
                  "SOETUSMAKSUMUS, JAAKVAARTUS, EELDATAV_JAAK_VAARTUS, KASULIK_ELUIGA, SOETUSM_KUUP"),
        QStringLiteral("10000.00|10000.00|1000.00|5.00|2025-03-10"));
    // The asset's figures add up its components, 10000 + 2000 = 12000, and its time on the
    // register starts on the act's date. LIN was not entered on the act; it comes from the group
    // MASIN.
    EXPECT_EQ(summad(QStringLiteral("PV_SUMMAD(%1, NULL, NULL, 1, 'EUR')").arg(pvId),
                  "SOETUSMAKSUMUS_K, JAAKVAARTUS_K, ARVEL_ALATES, AP_KOOD_GR, ESITUS_VAL"),
        QStringLiteral("12000.00|12000.00|2025-03-10|LIN|EUR"));
    // The rows were entered without a component id. Saving has to write the ids of the new
    // components back to both rows, or later acts could not be matched to them.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM PV_AKT_READ WHERE PV_AKT_HEAD_ID = %1 AND PV_KOMP_ID IS "
                             "NOT NULL")
                  .arg(akt))
            .toInt(),
        2);

    // One debit for each component on the group's asset account, then a single credit for the
    // total.
    EXPECT_EQ(kanne(akt),
        (QStringList { QStringLiteral("1210 10000.00 0.00"), QStringLiteral("1210 2000.00 0.00"),
            QStringLiteral("2110 0.00 12000.00") }));
    EXPECT_EQ(rows(QStringLiteral(
                       "SELECT K.PARITOLU, K.STATE, K.KANDE_SELGITUS FROM KANDE_HEAD K JOIN PV_AKT_HEAD A "
                       "ON A.KANDE_HEAD_ID = K.HEAD_ID WHERE A.PV_AKT_HEAD_ID = %1")
                       .arg(akt))
                  .value(0),
        (QVariantList { 71, 0, QStringLiteral("Kaevur soetus") }));
}

TEST_F(PvAkt, PostingAgainMakesANewVersionOfTheSameEntry)
{
    const int akt = soeta(QStringLiteral("Sõelur"), QDate(2025, 4, 2), { { "Sõelur", 3000 } });
    const int first
        = value(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(akt))
              .toInt();
    auto a = openAkt(akt);
    // A saved act has to be switched to changing before its rows are edited.
    ASSERT_TRUE(a->BeginChange());
    a->quPvAktiRead.First();
    a->quPvAktiRead.Edit();
    a->quPvAktiRead.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(3500);
    a->quPvAktiRead.Post();
    ASSERT_TRUE(a->Save());
    const int second
        = value(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(akt))
              .toInt();
    // Saving the change posts again under a new HEAD_ID, and the act's KANDE_HEAD_ID moves to it.
    // The distinct count below is of KANDE_NR: one number for two heads means that they are
    // versions of the same entry.
    EXPECT_NE(second, first);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(DISTINCT KANDE_NR) FROM KANDE_HEAD WHERE HEAD_ID IN (%1, %2)")
                  .arg(first)
                  .arg(second))
            .toInt(),
        1);
    // The new version holds only the new amount. The 3000 posted first is not listed, because
    // kanne() follows the act's current link.
    EXPECT_EQ(kanne(akt),
        (QStringList { QStringLiteral("1210 3500.00 0.00"), QStringLiteral("2110 0.00 3500.00") }));
}

// 1 234,56 is what the amount shows in the Estonian format, 1.234,56 where
// the thousands are grouped with points; the entry gets the amount itself
// whatever the user's separators.
TEST_F(PvAkt, AmountsPostAsTheirValueInAnyFormat)
{
    // Each case pairs a set of separators with the same amount. The expected text never varies,
    // since it is the database that turns the stored number into text.
    const struct {
        QChar decimal;
        QChar thousand;
        double amount;
        const char *posted; // as the database writes it
    } formats[] = { { QLatin1Char(','), QChar(0x00A0), 1234.56, "1234.5600" },
        { QLatin1Char('.'), QLatin1Char(','), 1234.56, "1234.5600" },
        { QLatin1Char(','), QLatin1Char('.'), 1234.56, "1234.5600" },
        { QLatin1Char(','), QLatin1Char(' '), 1234.56, "1234.5600" } };
    for (const auto &format : formats) {
        // The separators are global, so the guard puts them back at the end of every pass, also
        // when something throws.
        rtl::FormatSettingsGuard restore;
        rtl::formatSettings().DecimalSeparator = format.decimal;
        rtl::formatSettings().ThousandSeparator = format.thousand;
        const int akt = soeta(QStringLiteral("Arvuti"), QDate(2025, 5, 5), { { "Arvuti", format.amount } });
        // The cast to text happens on the server, so the client's separators cannot hide a wrongly
        // posted amount.
        EXPECT_EQ(value(QStringLiteral(
                            "SELECT CAST(R.D_SUM AS VARCHAR(30)) FROM KANDE_READ R JOIN PV_AKT_HEAD A ON "
                            "A.KANDE_HEAD_ID = R.HEAD_ID WHERE A.PV_AKT_HEAD_ID = %1 AND R.KONTO_NR = '1210'")
                            .arg(akt))
                      .toString(),
            QLatin1String(format.posted))
            << "decimal " << QString(format.decimal).toStdString();
    }
    // Formulas read the stored amount, not the cents it shows.
    const int akt = soeta(QStringLiteral("Server"), QDate(2025, 5, 6), { { "Server", 1234.5678 } });
    auto a = openAkt(akt);
    // A row variable reads the current row, so the data set has to stand on one before the formula
    // value is asked for.
    a->quPvAktiRead.First();
    bool found = false;
    // The amount would show as 1234,57 with two decimals, so a formula that read the shown text
    // would lose 0,0022.
    EXPECT_DOUBLE_EQ(a->OnGetNumVar(QStringLiteral("AKTI_READ_SOETUSMAKSUMUS"), found), 1234.5678);
    EXPECT_TRUE(found);
}

TEST_F(PvAkt, ARevaluationStoresOnlyWhatItChangesAndAWriteOffEndsTheAssetsTime)
{
    const int soetus
        = soeta(QStringLiteral("Press"), QDate(2025, 2, 1), { { "Raam", 10000 }, { "Mootor", 2000 } });
    const int pvId = pvOf(soetus);
    const QList<int> k = komponendid(pvId);
    ASSERT_EQ(k.size(), 2);

    // The revaluation names an existing asset and its components by id, unlike an acquisition,
    // which creates them.
    auto yh = newAkt(2);
    yh->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2025, 6, 30));
    yh->quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvId);
    head(*yh, "TEH_LIIK_KOOD", QStringLiteral("PVYH"));
    for (int i = 0; i < 2; ++i) {
        yh->quPvAktiRead.Append();
        yh->quPvAktiRead.FieldByName(QStringLiteral("PV_KOMP_ID"))->setAsInteger(k[i]);
        // The raam is revalued, the motor typed at the value it has; both
        // keep their life.
        set(yh->quPvAktiRead, "JAAKVAARTUS", i == 0 ? QStringLiteral("8000,00") : QStringLiteral("2000"));
        set(yh->quPvAktiRead, "KASULIK_ELUIGA", QStringLiteral("5"));
        yh->quPvAktiRead.Post();
    }
    ASSERT_TRUE(yh->Save()) << shown().join(QLatin1Char('|')).toStdString();
    const int yhId = yh->AktiID;
    // Only a value that differs from the one in force is stored. The raam goes from 10000 to 8000
    // and keeps 8000; the motor's 2000 and the life of 5 on both rows equal what was there, so
    // they are stored as null.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT JAAKVAARTUS, KASULIK_ELUIGA FROM PV_AKT_READ WHERE PV_AKT_HEAD_ID = %1 "
                            "ORDER BY PV_KOMP_ID")
                 .arg(yhId)),
        (QList<QVariantList> { { 8000.0, QVariant() }, { QVariant(), QVariant() } }));
    // The revalued residual replaces the old one, 8000 + 2000 = 10000, while the acquisition cost
    // stays at 12000.
    EXPECT_EQ(summad(QStringLiteral("PV_SUMMAD(%1, NULL, NULL, 1, 'EUR')").arg(pvId),
                  "JAAKVAARTUS_K, SOETUSMAKSUMUS_K"),
        QStringLiteral("10000.00|12000.00"));
    // Before the act the values were the acquisition's.
    EXPECT_EQ(
        summad(QStringLiteral("PV_SUMMAD(%1, '2025-06-29', NULL, 1, 'EUR')").arg(pvId), "JAAKVAARTUS_K"),
        QStringLiteral("12000.00"));

    // Reopened, each row shows the values as of the act, marked where the
    // act changes them.
    yh.reset();
    // The act is loaded again from the database, so the rows below show what opening makes of the
    // stored nulls, not what was typed.
    auto again = openAkt(yhId);
    db::DataSet &r = again->quPvAktiRead;
    r.First();
    EXPECT_EQ(r.FieldByName(QStringLiteral("JAAKVAARTUS"))->Text(true), QStringLiteral("8\u00a0000,00"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("JAAKVAARTUS_M"))->AsString(), QStringLiteral("!"));
    // The life was typed but not changed, so it carries no mark.
    EXPECT_EQ(r.FieldByName(QStringLiteral("KASULIK_ELUIGA_M"))->AsString(), QString());
    r.Next();
    // The motor's stored residual is null, yet the row shows 2000, the value in force at the act.
    // The empty mark beside it is what tells the two cases apart.
    EXPECT_EQ(r.FieldByName(QStringLiteral("JAAKVAARTUS"))->Text(true), QStringLiteral("2\u00a0000,00"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("JAAKVAARTUS_M"))->AsString(), QString());
    again.reset();

    auto maha = newAkt(3);
    maha->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2025, 9, 30));
    maha->quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvId);
    // This flag takes the asset itself off the register; the rows added below cover both of its
    // components.
    maha->quPvAktiHead.FieldByName(QStringLiteral("PV_ARVELE_MAHA"))->setAsInteger(1);
    head(*maha, "TEH_LIIK_KOOD", QStringLiteral("PVMAHA"));
    for (int id : k) {
        maha->quPvAktiRead.Append();
        maha->quPvAktiRead.FieldByName(QStringLiteral("PV_KOMP_ID"))->setAsInteger(id);
        maha->quPvAktiRead.Post();
    }
    ASSERT_TRUE(maha->Save()) << shown().join(QLatin1Char('|')).toStdString();
    // The asset's time ends on the act's own date and nothing is left of its value. Asked as of
    // the day before, the end date is still empty.
    EXPECT_EQ(
        summad(QStringLiteral("PV_SUMMAD(%1, NULL, NULL, 1, 'EUR')").arg(pvId), "ARVEL_KUNI, JAAKVAARTUS_K"),
        QStringLiteral("2025-09-30|0.00"));
    EXPECT_EQ(summad(QStringLiteral("PV_SUMMAD(%1, '2025-09-29', NULL, 1, 'EUR')").arg(pvId), "ARVEL_KUNI"),
        QString());
    // The write-off posts the residual each row read for the act.
    EXPECT_EQ(kanne(maha->AktiID),
        (QStringList { QStringLiteral("6000 8000.00 0.00"), QStringLiteral("1210 0.00 8000.00"),
            QStringLiteral("6000 2000.00 0.00"), QStringLiteral("1210 0.00 2000.00") }));
}

TEST_F(PvAkt, DepreciationCountsUpToTheFifthInputWhenItIsGiven)
{
    const int soetus = soeta(QStringLiteral("Lint"), QDate(2025, 3, 1), { { "Lint", 1200 } });
    const int komp = komponendid(pvOf(soetus)).value(0);
    // Two depreciation acts at the ends of March and April, so that the two dates of the procedure
    // have something to separate.
    for (const QDate &day : { QDate(2025, 3, 31), QDate(2025, 4, 30) }) {
        auto am = newAkt(4);
        am->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(day);
        am->quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvOf(soetus));
        head(*am, "TEH_LIIK_KOOD", QStringLiteral("PVAM"));
        // The fourth argument is the amount. The second call overwrites the first, leaving one row
        // with 25 rather than two rows or a sum of 45.
        am->LisaAmortRida(komp, 0, 0, 20, 0, 0);
        // The same component again replaces the amount on its row.
        am->LisaAmortRida(komp, 0, 0, 25, 0, 0);
        ASSERT_EQ(am->quPvAktiRead.RecordCount(), 1);
        ASSERT_TRUE(am->Save());
    }
    // With no dates both acts count: 25 + 25 = 50, and 1200 - 50 = 1150. A fifth input of 29 April
    // leaves out the act of the 30th, giving 25 and 1175, while 30 April includes it, so the limit
    // counts its own day. A second input of 30 March comes before either act, so nothing is
    // depreciated yet.
    const struct {
        const char *call;
        const char *expected;
    } cases[] = {
        { "PV_KOMP_SUMMAD(%1, NULL, 0, NULL)", "50.00|1150.00" },
        { "PV_KOMP_SUMMAD(%1, NULL, 0, NULL, '2025-04-29')", "25.00|1175.00" },
        { "PV_KOMP_SUMMAD(%1, NULL, 0, NULL, '2025-04-30')", "50.00|1150.00" },
        { "PV_KOMP_SUMMAD(%1, '2025-03-30', 0, NULL)", "0.00|1200.00" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(summad(QString::fromLatin1(c.call).arg(komp), "ARV_AMORT_RAHA, JAAKVAARTUS"),
            QLatin1String(c.expected))
            << c.call;
}

TEST_F(PvAkt, AChangeIsCancelledAndADeletedActIsRestoredWithoutPostingAgain)
{
    const int akt = soeta(QStringLiteral("Kraana"), QDate(2025, 7, 1), { { "Kraana", 5000 } });
    const int pvId = pvOf(akt);
    const int kanneId
        = value(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(akt))
              .toInt();
    auto a = openAkt(akt);
    ASSERT_TRUE(a->BeginChange());
    a->quPvAktiHead.Edit();
    head(*a, "SELGITUS", QStringLiteral("Muudetud"));
    a->quPvAktiHead.Post();
    // Cancel() has to bring back even a head that was already posted to the data set, since the
    // change was never saved.
    ASSERT_TRUE(a->Cancel());
    EXPECT_EQ(
        a->quPvAktiHead.FieldByName(QStringLiteral("SELGITUS"))->AsString(), QStringLiteral("Kraana soetus"));
    // State 0 is an act in force that is not being changed; a deleted one has state 2.
    EXPECT_EQ(a->GetState(), 0);

    // The argument chooses the direction: false deletes, true restores. Deleting sets the DELETED
    // time and keeps the act's row, and its entry goes to state 2 along with it.
    ASSERT_TRUE(a->Delete(false));
    EXPECT_EQ(a->GetState(), 2);
    EXPECT_FALSE(
        value(QStringLiteral("SELECT DELETED FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(akt)).isNull());
    EXPECT_EQ(
        value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(kanneId)).toInt(), 2);
    // A deleted acquisition no longer counts: the cost falls to 0 and the start date is empty,
    // which leaves nothing after the bar.
    EXPECT_EQ(summad(QStringLiteral("PV_SUMMAD(%1, NULL, NULL, 1, 'EUR')").arg(pvId),
                  "SOETUSMAKSUMUS_K, ARVEL_ALATES"),
        QStringLiteral("0.00|"));
    // A deleted act cannot be changed or posted.
    EXPECT_FALSE(a->Konteeri());
    EXPECT_TRUE(shown().contains(QStringLiteral("Sobimatu akti seisund!")));

    ASSERT_TRUE(a->Delete(true));
    EXPECT_EQ(a->GetState(), 0);
    // Restoring the act brings its amounts back at once, as they are worked out from the acts that
    // are in force.
    EXPECT_EQ(summad(QStringLiteral("PV_SUMMAD(%1, NULL, NULL, 1, 'EUR')").arg(pvId), "SOETUSMAKSUMUS_K"),
        QStringLiteral("5000.00"));
    // The act still points to its old entry, but that entry does not return to state 0. Restoring
    // does not post, so the journal stays without the amounts until the act is posted again.
    EXPECT_EQ(
        value(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(akt))
            .toInt(),
        kanneId);
    EXPECT_EQ(value(QStringLiteral(
                        "SELECT COUNT(*) FROM KANDE_HEAD WHERE PARITOLU = 71 AND STATE = 0 AND HEAD_ID = %1")
                        .arg(kanneId))
                  .toInt(),
        0);
}

// A reversed entry cannot be deleted: the act then stays as it was, with
// its entry, and the user hears the journal's reason.
TEST_F(PvAkt, DeletingStopsWithTheJournalsReasonAndChangesNothing)
{
    const int akt = soeta(QStringLiteral("Tõstuk"), QDate(2025, 8, 1), { { "Tõstuk", 7000 } });
    const int kanneId
        = value(QStringLiteral("SELECT KANDE_HEAD_ID FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(akt))
              .toInt();
    // The entry is marked as reversed directly in its column, without making a reversing entry;
    // the journal refuses to delete it on the strength of that mark.
    companySql(
        QStringLiteral("UPDATE KANDE_HEAD SET PARANDATUD_KANDEGA = 999 WHERE HEAD_ID = %1").arg(kanneId));
    auto a = openAkt(akt);
    EXPECT_FALSE(a->Delete(false));
    EXPECT_TRUE(shown().contains(QStringLiteral("Akti kannet ei saa kustutada: KANNE ON STORNEERITUD")))
        << shown().join(QLatin1Char('|')).toStdString();
    // The act, its entry and the open object are checked one after another, because a refusal
    // halfway must not leave the act deleted with its entry still standing, or the other way
    // round.
    EXPECT_TRUE(
        value(QStringLiteral("SELECT DELETED FROM PV_AKT_HEAD WHERE PV_AKT_HEAD_ID = %1").arg(akt)).isNull());
    EXPECT_EQ(
        value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(kanneId)).toInt(), 0);
    EXPECT_EQ(a->GetState(), 0);
    companySql(
        QStringLiteral("UPDATE KANDE_HEAD SET PARANDATUD_KANDEGA = NULL WHERE HEAD_ID = %1").arg(kanneId));
}

TEST_F(PvAkt, SavingRefusesAnActWithoutGroupOrBeforeTheModuleStart)
{
    // The start day itself is allowed: 1 January 2025 saves once a group is given, while 31
    // December 2024 is refused even with one.
    const struct {
        QDate day;
        const char *group;
        const char *message; // null: saved
    } cases[] = {
        { QDate(2025, 1, 1), "", "VIGA: Põhivaragrupp on kohustuslik täita!" },
        { QDate(2024, 12, 31), "MASIN",
            "VIGA: akti kuupäeva ei saa panna varasemaks mooduli kasutuselevõtu kuupäevast!" },
        { QDate(2025, 1, 1), "MASIN", nullptr },
    };
    for (const auto &c : cases) {
        (*boxes)->clearShown();
        auto akt = newAkt(1);
        akt->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(c.day);
        head(*akt, "PV_NIMI", QStringLiteral("Puur"));
        head(*akt, "PV_GR_KOOD", QLatin1String(c.group));
        // PVYH has no posting description, so the outcome of Save() depends on the act's own
        // checks and not on the journal.
        head(*akt, "TEH_LIIK_KOOD", QStringLiteral("PVYH"));
        akt->quPvAktiRead.Append();
        akt->quPvAktiRead.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(100);
        akt->quPvAktiRead.Post();
        EXPECT_EQ(akt->Save(), c.message == nullptr) << c.day.toString().toStdString();
        // A refusal shows exactly one box. A successful save instead leaves the act with a
        // positive id.
        if (c.message)
            EXPECT_EQ(shown(), QStringList { QString::fromUtf8(c.message) });
        else
            EXPECT_GT(akt->AktiID, 0);
    }
}

// The server keeps the rules of the data whoever writes: a row of any act
// but an acquisition names its component, no act is dated before the
// module start day, and none is written into a locked fixed-asset period.
TEST_F(PvAkt, TheServerRefusesARowWithoutComponentAndAnActBeforeTheModuleStart)
{
    const int akt = soeta(QStringLiteral("Saag"), QDate(2025, 3, 3), { { "Saag", 400 } });
    const int pvId = pvOf(akt);
    // These writes go straight to the tables, past the act modules, so whatever is refused here is
    // refused by the database itself. The row insert that follows leaves out PV_KOMP_ID on a
    // revaluation.
    pendingSql(QStringLiteral(
        "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD) "
        "VALUES (-5, '2025-04-01', 2, %1, 'PVYH')")
                   .arg(pvId));
    EXPECT_THROW(
        pendingSql(QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_HEAD_ID) VALUES (-5)")), std::exception);
    // The server takes the module start from this parameter, separately from the date the fixture
    // gave to pv.
    pendingSql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_DATE_VALUE) VALUES "
                              "('PV_MOODUL_KASUTUSEL_ALATES', '2025-03-01')"));
    try {
        // The date is one day before the start just stored. The statement has to throw; if it
        // returns, the next line records the failure.
        pendingSql(
            QStringLiteral("UPDATE PV_AKT_HEAD SET DOK_KUUP = '2025-02-28' WHERE PV_AKT_HEAD_ID = -5"));
        ADD_FAILURE() << "an act before the module start was stored";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("mooduli kasutuselevõtu")))
            << e.what();
    }
    // Locks the period up to and including 31 March 2025.
    pendingSql(QStringLiteral("EXECUTE PROCEDURE PERIOODI_LUKK_INS_UPD 3, '2025-03-31'"));
    // Two kinds of write are tried: a new act on the last locked day, and setting DELETED on the
    // acquisition of 3 March. Marking an act deleted changes the period's figures, so it is
    // refused like any other write.
    for (const QString &sql :
        { QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, "
                         "PV_ID, TEH_LIIK_KOOD) VALUES (-6, '2025-03-31', 2, %1, 'PVYH')")
                .arg(pvId),
            QStringLiteral("UPDATE PV_AKT_HEAD SET DELETED = CURRENT_TIMESTAMP WHERE PV_AKT_HEAD_ID = %1")
                .arg(akt) }) {
        try {
            pendingSql(sql);
            ADD_FAILURE() << "written into a locked period: " << sql.toStdString();
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(
                QStringLiteral("Periood kuni 31.03.2025 on lukustatud!")))
                << e.what();
        }
    }
    // After the lock the act moves freely.
    pendingSql(QStringLiteral("UPDATE PV_AKT_HEAD SET DOK_KUUP = '2025-04-01' WHERE PV_AKT_HEAD_ID = -5"));
}

TEST_F(PvAkt, RenamingTheAssetOfAnAcquisitionRenamesItsExplanationAndItsSingleRow)
{
    // The same act is tried with one row and with two, because the new name reaches a row only
    // when it is the single one.
    for (int rowsCount : { 1, 2 }) {
        auto akt = newAkt(1);
        akt->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2025, 2, 2));
        head(*akt, "TEH_LIIK_KOOD", QStringLiteral("PVSOET"));
        head(*akt, "PV_NIMI", QStringLiteral("Auto"));
        head(*akt, "SELGITUS", QStringLiteral("Auto soetus"));
        for (int i = 0; i < rowsCount; ++i) {
            akt->quPvAktiRead.Append();
            set(akt->quPvAktiRead, "PVK_NIMI", QStringLiteral("Auto"));
            akt->quPvAktiRead.Post();
        }
        akt->quPvAktiHead.Edit();
        head(*akt, "PV_NIMI", QStringLiteral("Buss"));
        // Just the asset's name is exchanged inside the explanation; the word after it stays.
        EXPECT_EQ(akt->quPvAktiHead.FieldByName(QStringLiteral("SELGITUS"))->AsString(),
            QStringLiteral("Buss soetus"));
        akt->quPvAktiRead.First();
        // With two rows the first keeps "Auto", although it bore the asset's old name.
        EXPECT_EQ(akt->quPvAktiRead.FieldByName(QStringLiteral("PVK_NIMI"))->AsString(),
            rowsCount == 1 ? QStringLiteral("Buss") : QStringLiteral("Auto"));
        akt->Cancel();
    }
}

// The card asks the components in the currency its asset row was opened
// with, every time it opens: the base currency of the day it is opened.
TEST_F(PvAkt, TheCardShowsItsComponentsInTheCurrencyOfEachOpening)
{
    const int akt = soeta(QStringLiteral("Generaator"), QDate(2025, 3, 4), { { "Generaator", 1000 } });
    TdmPohiVaraKaart kaart(*dm, *pv);
    // The card finds its asset through PvID, so the id is set before Open().
    kaart.PvID = pvOf(akt);
    const struct {
        QDate today;
        const char *currency;
        const char *cost;
    } cases[] = { { QDate(2010, 12, 31), "EEK", "15646.60" }, { QDate(2011, 1, 1), "EUR", "1000.00" },
        { QDate(2010, 12, 31), "EEK", "15646.60" } };
    // The days run from kroons to euros and back. The third opening catches a currency kept from
    // the second one. At the fixed rate of 15.6466 kroons to the euro, 1000.00 euros are 15646.60
    // kroons.
    for (const auto &c : cases) {
        // pv takes the current day from this function, so a test can place itself before or after
        // the change of currency.
        pv->Today = [&c] { return c.today; };
        kaart.Open(false);
        EXPECT_EQ(kaart.quPohiVara.FieldByName(QStringLiteral("ESITUS_VAL"))->AsString(),
            QLatin1String(c.currency));
        EXPECT_EQ(QString::number(
                      kaart.quPohiVaraKomp.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->AsFloat(), 'f', 2),
            QLatin1String(c.cost))
            << c.today.toString().toStdString();
        // The asset has one component, so its total must equal the component's cost in the same
        // currency.
        EXPECT_EQ(QString::number(
                      kaart.quPohiVara.FieldByName(QStringLiteral("SOETUSMAKSUMUS_K"))->AsFloat(), 'f', 2),
            QLatin1String(c.cost));
    }
    EXPECT_FALSE(kaart.quPohiVaraKomp.sqlText().contains(QLatin1String("'EUR'")));
    // A write-off takes the program's default, never the asset's own kinds.
    EXPECT_EQ(kaart.GetAktiTehLiik(3, false), QString());
    EXPECT_EQ(kaart.GetAktiTehLiik(4, false), QStringLiteral("PVAM"));
}

TEST_F(PvAkt, TheDataModuleNamesTheMissingTransactionKindAndKeepsItsStartDay)
{
    // Kinds 2 and 1 each show a message naming the act, in the order of the calls. The unknown
    // kind 7 returns an empty code without a message, so three calls leave two boxes.
    EXPECT_EQ(pv->GetAktiTehLiik(2, true), QString());
    EXPECT_EQ(pv->GetAktiTehLiik(1, true), QString());
    EXPECT_EQ(pv->GetAktiTehLiik(7, true), QString());
    EXPECT_EQ(shown(),
        (QStringList { QStringLiteral("Viga: Ei leia tehinguliiki aktile 'Ümberhindlus'"),
            QStringLiteral("Viga: Ei leia tehinguliiki aktile 'Arvele'") }));
    // A null date is ignored, and the start day set by the fixture stays.
    pv->SetMooduliAlgus(QDate());
    EXPECT_EQ(pv->MooduliAlgus(), QDate(2025, 1, 1));
    EXPECT_EQ(pv->GetTehLiikPvkKood(QStringLiteral("POLE")), QString());
    bool found = false;
    EXPECT_EQ(pv->GetGrupiAmordiPohimote(QStringLiteral("MASIN"), found), QStringLiteral("LIN"));
    EXPECT_TRUE(found);
    // For an unknown group the flag is what reports the miss, so callers should test it rather
    // than the returned code.
    pv->GetGrupiAmordiPohimote(QStringLiteral("POLE"), found);
    EXPECT_FALSE(found);
}

// Rows that were there before a change are marked deleted, and restored,
// rather than removed; a row added during the change goes at once; the
// acquisition row of a component is never removed.
TEST_F(PvAkt, RemovingARowOfASavedActMarksItAndAskingAgainRestoresIt)
{
    const int soetus = soeta(QStringLiteral("Pink"), QDate(2025, 3, 5), { { "Pink", 900 }, { "Alus", 100 } });
    const int pvId = pvOf(soetus);
    const QList<int> k = komponendid(pvId);
    auto s = openAkt(soetus);
    ASSERT_TRUE(s->BeginChange());
    s->quPvAktiRead.First();
    // The refusal arrives as db::Abort after its message has been shown, and the row count below
    // confirms that the row is still there.
    EXPECT_THROW(s->quPvAktiRead.Delete(), db::Abort);
    EXPECT_EQ(
        shown().value(0), QStringLiteral("Olemasoleva põhivarakomponendi soetuse rida ei saa kustutada!"));
    EXPECT_EQ(s->quPvAktiRead.RecordCount(), 2);
    s->Cancel();

    auto yh = newAkt(2);
    yh->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2025, 7, 1));
    yh->quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvId);
    head(*yh, "TEH_LIIK_KOOD", QStringLiteral("PVYH"));
    for (int id : k) {
        yh->quPvAktiRead.Append();
        yh->quPvAktiRead.FieldByName(QStringLiteral("PV_KOMP_ID"))->setAsInteger(id);
        set(yh->quPvAktiRead, "TURUVAARTUS", QStringLiteral("50"));
        yh->quPvAktiRead.Post();
    }
    ASSERT_TRUE(yh->Save());
    ASSERT_TRUE(yh->BeginChange());
    (*boxes)->clearShown();
    db::DataSet &r = yh->quPvAktiRead;
    r.First();
    (*boxes)->answer(ui::mrYes);
    // Here the exception means success: the row gets its DELETED time, and Abort then keeps the
    // data set from removing it. Code that calls Delete() on a saved act's row has to expect the
    // throw even when the user agrees.
    EXPECT_THROW(r.Delete(), db::Abort);
    EXPECT_FALSE(r.FieldByName(QStringLiteral("DELETED"))->IsNull());
    // A marked row is not changed until it is restored.
    std::cerr << "STATE " << int(r.State()) << " DEL "
              << r.FieldByName(QStringLiteral("DELETED"))->AsString().toStdString() << " SEIS "
              << yh->AktiSeisund << std::endl;
    EXPECT_THROW(r.Edit(), db::Abort);
    // The refused Edit() must leave the data set browsing; otherwise the next step would start
    // from a half-opened edit.
    EXPECT_EQ(r.State(), db::DataSetState::Browse);
    (*boxes)->answer(ui::mrYes);
    // The same call on a marked row asks the opposite question and clears the mark, so Delete()
    // works as a switch on rows that were there before the change.
    EXPECT_THROW(r.Delete(), db::Abort);
    EXPECT_TRUE(r.FieldByName(QStringLiteral("DELETED"))->IsNull());
    EXPECT_EQ(shown(),
        (QStringList { QStringLiteral("Märgime akti rea kustutatuks?"),
            QStringLiteral("Akti rida on märgitud kustutatuks, enne muutmist tuleb rea kehtivus taastada!"),
            QStringLiteral("Taastame akti rea kehtivuse?") }));
    // This row belongs to the running change and has never been saved. Its Delete() therefore does
    // not throw, removes the row at once, taking the count from 3 to 2, and asks with a different
    // text.
    r.Append();
    r.FieldByName(QStringLiteral("PV_KOMP_ID"))->setAsInteger(k[0]);
    r.Post();
    EXPECT_EQ(r.RecordCount(), 3);
    (*boxes)->answer(ui::mrYes);
    r.Last();
    r.Delete();
    EXPECT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(shown().last(), QStringLiteral("Kustutame akti rea?"));
}

// What a window's act must have: rows on an acquisition, and a whole-set
// write-off only of components already off the register.
TEST_F(PvAkt, AWindowsActNeedsRowsAndWritesOffAWholeSetOnlyWhenNothingIsLeft)
{
    // Setting AktiAken is what makes an act a window's. The object is declared before the acts
    // that point to it, so it is destroyed after them.
    QObject window;
    auto tyhi = newAkt(1);
    tyhi->AktiAken = &window;
    tyhi->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2025, 3, 1));
    head(*tyhi, "PV_NIMI", QStringLiteral("Tühi"));
    head(*tyhi, "PV_GR_KOOD", QStringLiteral("MASIN"));
    head(*tyhi, "TEH_LIIK_KOOD", QStringLiteral("PVSOET"));
    EXPECT_FALSE(tyhi->Save());
    EXPECT_EQ(shown(), QStringList { QStringLiteral("VIGA: Aktil puuduvad read!") });

    const int soetus
        = soeta(QStringLiteral("Kompressor"), QDate(2025, 3, 5), { { "Kompressor", 900 }, { "Paak", 100 } });
    const int pvId = pvOf(soetus);
    const QList<int> k = komponendid(pvId);
    (*boxes)->clearShown();
    auto maha = newAkt(3);
    maha->AktiAken = &window;
    maha->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2025, 9, 1));
    maha->quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvId);
    maha->quPvAktiHead.FieldByName(QStringLiteral("PV_ARVELE_MAHA"))->setAsInteger(1);
    head(*maha, "TEH_LIIK_KOOD", QStringLiteral("PVYH"));
    maha->quPvAktiRead.Append();
    // Only the first component is in the act, so "Paak" would stay on the register while
    // PV_ARVELE_MAHA takes the whole set off. That is the case refused here.
    maha->quPvAktiRead.FieldByName(QStringLiteral("PV_KOMP_ID"))->setAsInteger(k[0]);
    maha->quPvAktiRead.Post();
    EXPECT_FALSE(maha->Save());
    EXPECT_EQ(shown(),
        QStringList {
            QStringLiteral("Osad põhivarakomponendid on arvel, ei saa komplekti arvelt maha võtta!") });
}

// What a posting description's variables read of an act: head fields by
// name, row fields behind the group's name, the inherited principle as it
// shows; a group's own name is no variable.
TEST_F(PvAkt, PostingVariablesReadTheHeadAndTheCurrentRow)
{
    const int akt = soeta(QStringLiteral("Puurpink"), QDate(2025, 3, 7), { { "Puurpink", 640 } });
    auto a = openAkt(akt);
    // Variables with the row prefix read the current row, so the data set is placed on one first.
    a->quPvAktiRead.First();
    const struct {
        const char *name;
        const char *text; // null: not found
    } cases[] = {
        { "PV_NIMI", "Puurpink" },
        { "AKTI_READ_SOETUSMAKSUMUS", "640,00" },
        { "SOETUSMAKSUMUS", nullptr },
        { "AP_KOOD", "LIN" },
        { "PV_AKTIVAKONTO", "1210" },
        { "AKTI_READ", nullptr },
        { "HEADER_GROUP", nullptr },
    };
    for (const auto &c : cases) {
        ContInpVar v { QLatin1String(c.name) };
        // The return value says whether the name is known, and the text is compared only then. The
        // cost resolves with its AKTI_READ_ prefix and comes as shown text, "640,00"; the bare
        // field name does not resolve.
        EXPECT_EQ(a->FindFieldText(v), c.text != nullptr) << c.name;
        if (c.text) {
            EXPECT_EQ(v.AsString(), QString::fromUtf8(c.text)) << c.name;
        }
    }
    // With this flag set the act answers for its head alone: the row variable that was found a
    // moment ago is now reported as unknown.
    a->AinultPais = true;
    ContInpVar row { QStringLiteral("AKTI_READ_SOETUSMAKSUMUS") };
    EXPECT_FALSE(a->FindFieldText(row));
}

// The card's history leaves depreciation out until asked and never shows a
// deleted act; the asset list shows each asset as of the day it is opened,
// in the base currency of that day.
TEST_F(PvAkt, TheHistoryShowsDepreciationWhenAskedAndTheListTakesTodaysCurrency)
{
    // The fixture's start day would refuse acts from 2010, so it is moved back before the first
    // one is made.
    pv->SetMooduliAlgus(QDate(2010, 1, 1));
    const int soetus = soeta(QStringLiteral("Veok"), QDate(2010, 3, 1), { { "Veok", 15646.60 } });
    const int pvId = pvOf(soetus);
    const int komp = komponendid(pvId).value(0);
    for (const QDate &day : { QDate(2010, 3, 31), QDate(2010, 4, 30) }) {
        auto am = newAkt(4);
        am->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(day);
        am->quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvId);
        head(*am, "TEH_LIIK_KOOD", QStringLiteral("PVAM"));
        am->LisaAmortRida(komp, 0, 0, 100, 0, 0);
        ASSERT_TRUE(am->Save());
        // The April act is saved and then deleted, so it must be missing from the history and from
        // the residuals below.
        if (day.month() == 4) {
            ASSERT_TRUE(am->Delete(false));
        }
    }
    TdmPohiVaraKaart kaart(*dm, *pv);
    kaart.PvID = pvId;
    kaart.Open(false);
    kaart.quPvAjalugu.Last();
    // Depreciation is left out at first, which leaves the acquisition alone.
    EXPECT_EQ(kaart.quPvAjalugu.RecordCount(), 1);
    kaart.SetAjaluguAmort(true);
    kaart.quPvAjalugu.Last();
    // Asked for depreciation, the history adds the March act and still not the deleted April one.
    // Last() has also made that act the current row, whose kind is read next.
    EXPECT_EQ(kaart.quPvAjalugu.RecordCount(), 2);
    EXPECT_EQ(kaart.quPvAjalugu.FieldByName(QStringLiteral("PV_AKTI_LIIK_NIMI"))->AsString(),
        QStringLiteral("Amort"));

    db::Query &list = pv->quOtsiPohiVara;
    // Bought in kroons; the depreciation of the 31st is none yet on the
    // 15th; from 2011 the list shows euros.
    for (const auto &[today, currency, residual] : { std::tuple { QDate(2010, 3, 15), "EEK", "15646.60" },
             std::tuple { QDate(2010, 12, 31), "EEK", "15546.60" },
             std::tuple { QDate(2011, 1, 1), "EUR", "993.61" } }) {
        // The day is copied into the function, so it stays valid after this pass of the loop has
        // ended.
        pv->Today = [today = today] { return today; };
        // The list has to be closed and opened again to take up the new day; an open list keeps
        // the rows and currency it was opened with.
        list.Close();
        list.Open();
        ASSERT_TRUE(list.Locate(QStringLiteral("PV_ID"), pvId));
        EXPECT_EQ(list.FieldByName(QStringLiteral("ESITUS_VAL"))->AsString(), QLatin1String(currency));
        // On 15 March nothing is depreciated yet. By the end of the year the 100 of March is off:
        // 15646.60 - 100 = 15546.60. From 2011 the same residual is divided by 15.6466, which
        // gives 993.61 euros.
        EXPECT_EQ(QString::number(list.FieldByName(QStringLiteral("JAAKVAARTUS_K"))->AsFloat(), 'f', 2),
            QLatin1String(residual));
    }
    list.Close();
}

// A component that the lookup leaves without a sub-account is asked about
// by its own name, not the asset's: No looks again, Yes lets it be.
TEST_F(PvAkt, AComponentLeftWithoutSubAccountIsAskedAboutUntilTheUserLetsItBe)
{
    // The first pass finds a sub-account on the second lookup; the second pass never finds one and
    // ends with the user's Yes.
    for (const bool found : { true, false }) {
        (*boxes)->clearShown();
        auto akt = newAkt(1);
        int lookups = 0;
        // Stands in for the lookup. Leaving the field empty means that nothing was found, and that
        // is what brings up the question.
        akt->AllkontoOtsing = [&lookups, found](db::Field &field, const QString &nimi) {
            EXPECT_EQ(nimi, QStringLiteral("Spindel"));
            if (++lookups == 2 && found) field.setAsInteger(77);
        };
        akt->quPvAktiHead.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2025, 3, 9));
        head(*akt, "PV_NIMI", QStringLiteral("Treipink"));
        head(*akt, "PV_GR_KOOD", QStringLiteral("MASIN"));
        head(*akt, "TEH_LIIK_KOOD", QStringLiteral("PVYH"));
        akt->quPvAktiRead.Append();
        akt->quPvAktiRead.FieldByName(QStringLiteral("PVK_NIMI"))->setText(QStringLiteral("Spindel"));
        akt->quPvAktiRead.Post();
        (*boxes)->answer(ui::mrNo);
        // The second answer is queued only where a second question comes: after No the lookup runs
        // again, and if it fills in 77 there is nothing left to ask.
        if (!found) (*boxes)->answer(ui::mrYes);
        ASSERT_TRUE(akt->Save());
        // Both passes look twice. With a find there is one box, answered No; without one there are
        // two, No and then Yes, and the act is saved all the same.
        EXPECT_EQ(lookups, 2);
        EXPECT_EQ(shown().size(), found ? 1 : 2);
        EXPECT_TRUE(shown().value(0).startsWith(
            QStringLiteral("Põhivarakomponent 'Spindel' on allkontoga sidumata.")));
        const QVariant stored
            = value(QStringLiteral("SELECT ALLKONTO_NUMBER FROM POHIVARA_KOMPONENT WHERE PV_ID = %1")
                        .arg(pvOf(akt->AktiID)));
        // Letting it be stores null, so the component remains without a sub-account rather than
        // getting a zero.
        EXPECT_EQ(stored.isNull(), !found);
        if (found) {
            EXPECT_EQ(stored.toInt(), 77);
        }
    }
}

} // namespace
} // namespace pvakttest
