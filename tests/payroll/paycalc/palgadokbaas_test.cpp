/*
 * Runs the confirming, un-confirming and formula evaluation of a pay card against a seeded company
 * database. TProovKaart answers the virtual calls of TdmPalgaDokBaas with real queries, and
 * PalkDesc builds the posting description that turns the card's totals into entry rows. A test
 * calls card() to insert and open a card, acts on it through SetKinnitatud or the Eval methods,
 * and then reads the stored head and entry back with the fixture's SQL helpers. The amounts, dates
 * and ids in the seed, in card() and in the expectations depend on each other, so a change in one
 * has to be carried to the others.
 */
#include "common/dbcore/periodlocks.h"
#include "common/docdesc/descbuilders.h"
#include "common/finders/otsija.h"
#include "payroll/paycalc/palgadokbaas.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <memory>

namespace palgadokbaastest
{
namespace
{

// A pay card reduced to what the base reads: the head with its period's
// dates, and its totals as the one row group. Its reference date is the
// period's start and its person date the pay date, as on the real card.
class TProovKaart : public TdmPalgaDokBaas
{
public:
    // Both queries work on the company database of palk and share the transaction trTrans, so the
    // card must not outlive palk.
    explicit TProovKaart(TdmTooPalkFirma &palk)
        : TdmPalgaDokBaas(palk)
        , quHead(&palk.Main().dbFirma, &trTrans)
        , quKoond(&palk.Main().dbFirma, &trTrans)
    {
        // KandeParitolu comes back as PARITOLU of the posted entries: the expected entry texts end
        // in 51 and the counting queries filter on it, so the number has to change in all of these
        // places together.
        DokLiik = 10;
        KandeParitolu = 51;
        // TEST_MAAR stands for a head field that shadows a constant of the
        // same name.
        quHead.setSQL(
            QStringLiteral("select H.*, P.P_PER_ALGUS, P.P_PER_LOPP, cast(123 as integer) as PALGA_MAAR_TEST "
                           "from PALGA_AK_HEAD H join PALGA_PERIOODID P on P.P_PER_ID = H.P_PER_ID "
                           "where H.PALGA_AK_HEAD_ID = :ID"));
        // An update of the head stores the confirmation and the entry link and no other field. The
        // OLD_ parameter finds the row by its key as it was before the edit.
        quHead.Update.ModifySQL = QStringLiteral(
            "update PALGA_AK_HEAD set KINNITATUD = :KINNITATUD, KANDE_HEAD_ID = :KANDE_HEAD_ID "
            "where PALGA_AK_HEAD_ID = :OLD_PALGA_AK_HEAD_ID");
        // The order by id fixes which total comes first: 300 before 500, both for the rows of the
        // entry and for a formula that reads the current row.
        quKoond.setSQL(QStringLiteral(
            "select * from PALGA_AK_KOOND where PALGA_AK_HEAD_ID = :ID order by PALGA_AK_KOOND_ID"));
    }

    void open(int id)
    {
        // Closing first lets the same object be opened again for another id. Both queries get the
        // same id, so the head and the totals belong to one card, and each query stands on its
        // first row afterwards.
        for (db::Query *q : { &quHead, &quKoond }) {
            q->Close();
            q->ParamByName(QStringLiteral("ID")).setAsInteger(id);
            q->Open();
        }
    }

    db::DataSet *GetMainDataSet() override { return &quHead; }
    QDate GetKuupaev(const QString &) override
    {
        // The name passed in is ignored, so each caller gets the period's start, 1 January 2025
        // for the usual card.
        return quHead.FieldByName(QStringLiteral("P_PER_ALGUS"))->AsDate();
    }
    QDate GetIsikuKuupaev(const QString &) override
    {
        return quHead.FieldByName(QStringLiteral("MAKSTA_KUUP"))->AsDate();
    }
    db::DataSet *GetVarDataSet(const QString &name, QString *rest) override
    {
        // An empty name means the head, just as the header group's name does. A full variable name
        // is split into its group and field: PALGA_AK_KOOND_SUMMA gives quKoond and puts SUMMA in
        // rest. The bare group name gives the same query but leaves rest untouched, and without a
        // rest pointer a prefixed name is not resolved.
        if (name.isEmpty() || name == HeaderGroupName) return &quHead;
        const QString group = QStringLiteral("PALGA_AK_KOOND");
        if (name == group) return &quKoond;
        if (rest && name.startsWith(group + QLatin1Char('_'))) {
            *rest = name.mid(group.size() + 1);
            return &quKoond;
        }
        // Null tells the caller that the name belongs to no group of this card.
        return nullptr;
    }
    QString GetDokNimetus() override
    {
        // The batch messages begin with this text and a colon, as in "Palgakaart nr 301: ", and
        // the tests compare it literally.
        return QStringLiteral("Palgakaart nr ")
            + quHead.FieldByName(QStringLiteral("PALGA_AK_NR"))->AsString();
    }

    // Stands for a card without any amount.
    bool PoleMidagiKonteerida() override { return tyhi; }

    db::Query quHead;
    db::Query quKoond;
    // Decides alone whether the card counts as empty; the total rows of 300 and 500 stay in the
    // table. It belongs to the object, so it has to be set after card() has made a new one.
    bool tyhi = false;
};

// The pay-card posting: one cost row per total, the debt on the summary.
QByteArray PalkDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Palgaarvestus");
    desc.Header.KandeKuupVar = QStringLiteral("MAKSTA_KUUP");
    desc.Header.DokKuupVar = QStringLiteral("MAKSTA_KUUP");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("MAKSTA_KUUP"), vtDate);
    ContVarGroup *koond = AddGroup(desc, QStringLiteral("PALGA_AK_KOOND"));
    AddVar(*koond, QStringLiteral("PALGA_AK_KOOND_SUMMA"), vtFloat);
    // A row in the totals group is posted once for each row of quKoond, so totals of 300 and 500
    // give two debit rows on 5000.
    AddRow(*koond, QStringLiteral("Palgakulu"), QStringLiteral("5000"))->Dsumma
        = QStringLiteral("PALGA_AK_KOOND_SUMMA");
    // The summary group gives a single row, whose credit is the sum of the debits posted: 300 +
    // 500 = 800 on 2500.
    AddRow(*AddGroup(desc, SummaryGroupName), QStringLiteral("Võlg"), QStringLiteral("2500"))->Ksumma
        = QStringLiteral("$Y$_TOTAL_D");
    // The seed stores these bytes as a hex literal in KONTEERINGUD.KONT_SISU, from where the
    // posting is loaded when a card is confirmed.
    return desc.SaveToBytes();
}

// One person whose card changes on 1 February 2025 (part time and
// residency), a January period paid on 10 February and a December period
// for the lock; constants and rates that change between the period's start
// and its pay date, so that each name shows which date it takes.
class PalgaDokBaas : public companytest::ProgramSuite<PalgaDokBaas>
{
public:
    static void makeCompanies()
    {
        // The posting is found through a chain of rows: the setting PALGA_AK_TEH_LIIK names the
        // kind PALK, the kind points to KONT_ID 1, and that row holds the description. The person
        // has two versions: the one from 2019 with part time 0.5 and resident, and the one from 1
        // February 2025 with 0.75 and not resident. KUUPALK rises from 1800 to 1900 on 15 January,
        // after the period's start but before the pay date, so the result tells which of the two
        // dates was used.
        addCompany({ .code = QStringLiteral("PDOK"),
            .file = QStringLiteral("pdok.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('5000', 'Palgakulu', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2500', 'Palgavõlg', 0)",
                "UPDATE OR INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('PALK', "
                "'Palgadokument') "
                "MATCHING (DOK_TYYP_KOOD)",
                "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
                    + testsupport::hexLiteral(PalkDesc()) + ", 'Palk')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA, DOK_TYYP_KOOD) "
                "VALUES ('PALK', 'Palgaarvestus', 1, 2, 'PALK')",
                "UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES "
                "('PALGA_AK_TEH_LIIK', "
                "'PALK') MATCHING (PARAM_NAME)",
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, "
                "MUUDAT_JOUST_ALATES, OSALISE_TOOAJA_MAAR, ON_RESIDENT) VALUES (1, 1, 1, 'Mari', 'Maasikas', "
                "'2019-01-01', '2019-01-01', 0.5, 1)",
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, "
                "MUUDAT_JOUST_ALATES, OSALISE_TOOAJA_MAAR, ON_RESIDENT) VALUES (1, 2, 0, 'Mari', 'Maasikas', "
                "'2019-01-01', '2025-02-01', 0.75, 0)",
                "INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) VALUES (1, '2025-01-01', "
                "'2025-01-31')",
                "INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) VALUES (2, '2024-12-01', "
                "'2024-12-31')",
                "INSERT INTO PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, VAARTUS, VAL_KOOD) "
                "VALUES (1, 'KUUPALK', '2024-01-01', 1800, 'EUR')",
                "INSERT INTO PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, VAARTUS, VAL_KOOD) "
                "VALUES (2, 'KUUPALK', '2025-01-15', 1900, 'EUR')",
                "INSERT INTO PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, VAARTUS, VAL_KOOD) "
                "VALUES (3, 'TEST', '2024-01-01', 5, 'EUR')",
                // Card 800 takes its confirmation but not its entry: the
                // write that comes after the entry is in the books fails.
                "CREATE EXCEPTION E_PROOVKAART 'Kaart ei võta kannet vastu'",
                "CREATE TRIGGER PROOVKAART_KANNE FOR PALGA_AK_HEAD BEFORE UPDATE AS BEGIN "
                "IF (NEW.PALGA_AK_HEAD_ID = 800 AND NEW.KANDE_HEAD_ID IS NOT NULL) THEN EXCEPTION "
                "E_PROOVKAART; "
                "END",
                "GRANT USAGE ON EXCEPTION E_PROOVKAART TO TRIGGER PROOVKAART_KANNE",
            } });
        struct Rate {
            const char *code, *from, *value;
        };
        // Each rate has one value for the period's start and another for the pay date:
        // MIINIMUMPALK is 820 on 1 January and 886 on 10 February. A formula that takes the wrong
        // date therefore gives a visibly different number.
        const Rate rates[] = {
            { "MIINIMUMPALK", "2024-01-01", "820" },
            { "MIINIMUMPALK", "2025-02-01", "886" },
            { "SOTSM_KUUMAAR", "2024-01-01", "725" },
            { "SOTSM_KUUMAAR", "2025-02-01", "820" },
            { "PROOVIMAAR", "2024-01-01", "0.1" },
            { "PROOVIMAAR", "2025-02-01", "0.2" },
        };
        // The rates go into the common database, unlike the company seed above. The value is put
        // into the SQL without quotes and has to be written as a number.
        for (const Rate &r : rates)
            commonSql(
                QStringLiteral("insert into MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS) "
                               "values ('%1', '%2', %3)")
                    .arg(QLatin1String(r.code), QLatin1String(r.from), QLatin1String(r.value)));
    }

protected:
    void opened() override
    {
        // The base has to run first, because the objects below are built on *dm.
        ProgramSuite::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        otsija = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        // The card goes first, since it uses the database of palk and holds a plain pointer to
        // otsija. All three go before the base closes what they were built on.
        kaart.reset();
        otsija.reset();
        palk.reset();
        ProgramSuite::closing();
    }

    // A January card of the person (the December one when december) with
    // totals of 300 and 500, opened.
    TProovKaart &card(int id, bool december = false, int state = 0, bool confirmed = false)
    {
        // The id also serves as the card's number, which is why messages about card 301 say "nr
        // 301". KINNITATUD is put in as an SQL expression without quotes, so that it can be either
        // CURRENT_TIMESTAMP or NULL.
        companySql(
            QStringLiteral("INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                           "I_K_ID, MAKSTA_KUUP, KINNITATUD) VALUES (%1, %1, %2, %3, 1, '%4', %5)")
                .arg(id)
                .arg(state)
                .arg(december ? 2 : 1)
                .arg(december ? QStringLiteral("2024-12-20") : QStringLiteral("2025-02-10"))
                .arg(confirmed ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("NULL")));
        // The ids of the totals come from the card's id: card 200 gets 2000 and 2001. Cards with
        // different ids can therefore not collide here.
        for (int i = 0; i < 2; ++i)
            companySql(
                QStringLiteral("INSERT INTO PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, "
                               "TOOTASU_LIIGID_KOOD, VAL_KOOD, SUMMA) VALUES (%1, %2, 'KUUPALK', 'EUR', %3)")
                    .arg(id * 10 + i)
                    .arg(id)
                    .arg(i == 0 ? 300 : 500));
        // This destroys the card made by an earlier call, so a reference returned by card() is
        // valid until the next call or until closing().
        kaart = std::make_unique<TProovKaart>(*palk);
        kaart->otsija = otsija.get();
        kaart->open(id);
        return *kaart;
    }

    QVariant committed(int id, const char *column)
    {
        // Reads the row through the suite instead of the card's own quHead, so that a test can
        // compare what is stored with what the object reports. A null field comes back as a null
        // QVariant, which the tests check with isNull().
        return value(QStringLiteral("SELECT %1 FROM PALGA_AK_HEAD WHERE PALGA_AK_HEAD_ID = %2")
                         .arg(QLatin1String(column))
                         .arg(id));
    }
    // "KANDE_NR VERSIOON STATE PARITOLU" of an entry head.
    QString entry(int headId)
    {
        const auto r = rows(
            QStringLiteral("SELECT KANDE_NR, VERSIOON, STATE, PARITOLU FROM KANDE_HEAD WHERE HEAD_ID = %1")
                .arg(headId));
        // A missing head gives a readable word instead of an index error. Tests pick single parts
        // by position with section(): 0 is the number, 1 the version, 2 the state and 3 the
        // origin.
        if (r.isEmpty()) return QStringLiteral("none");
        return QStringLiteral("%1 %2 %3 %4")
            .arg(r[0][0].toInt())
            .arg(r[0][1].toInt())
            .arg(r[0][2].toInt())
            .arg(r[0][3].toInt());
    }
    // "account D K" per row, in row order.
    QStringList entryRows(int headId)
    {
        QStringList out;
        for (const QVariantList &r : rows(QStringLiteral(
                 "SELECT KONTO_NR, D_SUM, K_SUM FROM KANDE_READ WHERE HEAD_ID = %1 ORDER BY REA_ID")
                                              .arg(headId)))
            out << QStringLiteral("%1 %2 %3")
                       .arg(r[0].toString().trimmed())
                       .arg(r[1].toDouble())
                       .arg(r[2].toDouble());
        return out;
    }
    int entriesOfCards()
    {
        // Counts heads in whatever state, including replaced versions and deleted entries. An
        // unchanged count therefore means that no row was added at all, not merely that none is
        // valid.
        return value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE PARITOLU = 51")).toInt();
    }
    QStringList boxes()
    {
        // The list holds all that was shown so far in the test and is not emptied by reading it,
        // so a later check of its size also proves that nothing new appeared.
        QStringList out;
        for (const auto &s : script().shown())
            out << s.text;
        return out;
    }
    // The company's setting for the test's length.
    struct TehLiikSetting {
        PalgaDokBaas &t;
        TehLiikSetting(PalgaDokBaas &suite, const QString &value)
            : t(suite)
        {
            // A null string removes the setting altogether, while any other value, even an empty
            // one, is stored as the kind.
            t.companySql(value.isNull()
                    ? QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME = 'PALGA_AK_TEH_LIIK'")
                    : QStringLiteral(
                        "UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES "
                        "('PALGA_AK_TEH_LIIK', '%1') MATCHING (PARAM_NAME)")
                          .arg(value));
        }
        ~TehLiikSetting()
        {
            // Puts back the seeded kind PALK. Being in the destructor, it also runs when a failed
            // ASSERT leaves the test early.
            t.companySql(
                QStringLiteral("UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES "
                               "('PALGA_AK_TEH_LIIK', 'PALK') MATCHING (PARAM_NAME)"));
        }
    };

    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmOtsija> otsija;
    // Declared last and so destroyed first if closing() has not already done it, because the card
    // depends on the two members above.
    std::unique_ptr<TProovKaart> kaart;
};

TEST_F(PalgaDokBaas, OnlyAValidDocumentWithItsConfirmationCountsAsConfirmed)
{
    // The state 15 is not stored: it is worked out from STATE 0 together with a filled KINNITATUD.
    // With STATE 3 the confirmation is ignored and 3 stays.
    const struct {
        int state;
        bool confirmed;
        int expected;
        const char *text;
    } cases[] = {
        { 0, true, 15, "KINNITATUD" },
        { 3, true, 3, "REDIGEERIMISEL" },
        { 0, false, 0, "KEHTIV" },
    };
    int id = 100;
    for (const auto &c : cases) {
        TProovKaart &k = card(++id, false, c.state, c.confirmed);
        EXPECT_EQ(k.GetState(), c.expected) << c.state;
        // The first and last case pass the same field value 0 and differ in their text, so the
        // text has to follow the worked-out state and not the bare field.
        EXPECT_EQ(k.OnPalgaDokStateGetText(*k.quHead.FieldByName(QStringLiteral("STATE")), true),
            QString::fromUtf8(c.text));
    }
}

// The whole life of a card's entry: posted on confirming, a new version of
// the same entry when confirmed again, gone when un-confirmed, and a new
// entry on the next confirmation.
TEST_F(PalgaDokBaas, ConfirmingPostsTheEntryAndUnconfirmingTakesItOut)
{
    TProovKaart &k = card(200);
    ASSERT_TRUE(k.SetKinnitatud(true)) << k.ViimaneViga.toStdString();
    EXPECT_EQ(k.GetState(), 15);
    EXPECT_FALSE(committed(200, "KINNITATUD").isNull());
    const int first = committed(200, "KANDE_HEAD_ID").toInt();
    ASSERT_GT(first, 0);
    // The entry's number is given by the journal and not known in advance, so it is taken from the
    // first entry and the later versions are compared with it.
    const QString nr = entry(first).section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(entry(first), nr + QStringLiteral(" 1 0 51"));
    EXPECT_EQ(entryRows(first), QStringList({ "5000 300 0", "5000 500 0", "2500 0 800" }));

    ASSERT_TRUE(k.SetKinnitatud(true)) << k.ViimaneViga.toStdString();
    const int second = committed(200, "KANDE_HEAD_ID").toInt();
    // A new version is a head row of its own with the same number. The card is moved to it, and
    // the row it replaces changes from state 0 to 1.
    EXPECT_NE(second, first);
    EXPECT_EQ(entry(second), nr + QStringLiteral(" 2 0 51"));
    EXPECT_EQ(entry(first).section(QLatin1Char(' '), 2, 2), QStringLiteral("1"));

    ASSERT_TRUE(k.SetKinnitatud(false)) << k.ViimaneViga.toStdString();
    EXPECT_EQ(k.GetState(), 0);
    EXPECT_TRUE(committed(200, "KINNITATUD").isNull());
    // Un-confirming keeps the link on the card. The entry is marked as deleted with state 2 and
    // its row stays, so a filled KANDE_HEAD_ID alone does not mean that a valid entry exists.
    EXPECT_EQ(committed(200, "KANDE_HEAD_ID").toInt(), second);
    EXPECT_EQ(entry(second).section(QLatin1Char(' '), 2, 2), QStringLiteral("2"));
    // Nothing valid is left to take out: a second un-confirmation changes
    // nothing.
    EXPECT_TRUE(k.SetKinnitatud(false)) << k.ViimaneViga.toStdString();
    EXPECT_EQ(entry(second).section(QLatin1Char(' '), 1, 2), QStringLiteral("2 2"));

    ASSERT_TRUE(k.SetKinnitatud(true)) << k.ViimaneViga.toStdString();
    const int third = committed(200, "KANDE_HEAD_ID").toInt();
    // The deleted entry is not continued: the next confirmation gets another number and starts
    // again from version 1.
    EXPECT_NE(entry(third).section(QLatin1Char(' '), 0, 0), nr);
    EXPECT_EQ(entry(third).section(QLatin1Char(' '), 1, 3), QStringLiteral("1 0 51"));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('|')).toStdString();
}

// A card without any amount has nothing to post: it is confirmed without
// an entry (needing no transaction kind for it), and one that lost its
// amounts keeps no entry of its earlier confirmation.
TEST_F(PalgaDokBaas, ACardWithoutAmountsIsConfirmedWithoutAnEntry)
{
    const int before = entriesOfCards();
    {
        // With the setting removed a posting would fail, so a successful confirmation shows that
        // an empty card does not need the kind.
        TehLiikSetting none(*this, QString());
        TProovKaart &k = card(250);
        k.tyhi = true;
        ASSERT_TRUE(k.SetKinnitatud(true)) << k.ViimaneViga.toStdString();
        EXPECT_TRUE(k.KinnitatudKandeta);
        EXPECT_EQ(k.GetState(), 15);
        EXPECT_FALSE(committed(250, "KINNITATUD").isNull());
        EXPECT_TRUE(committed(250, "KANDE_HEAD_ID").isNull());
        EXPECT_EQ(entriesOfCards(), before);
    }

    // The block above has ended and the kind PALK is back, which this card needs for its first,
    // real posting.
    TProovKaart &k = card(251);
    ASSERT_TRUE(k.SetKinnitatud(true)) << k.ViimaneViga.toStdString();
    EXPECT_FALSE(k.KinnitatudKandeta);
    const int posted = committed(251, "KANDE_HEAD_ID").toInt();
    ASSERT_GT(posted, 0);
    k.tyhi = true;
    ASSERT_TRUE(k.SetKinnitatud(true)) << k.ViimaneViga.toStdString();
    EXPECT_TRUE(k.KinnitatudKandeta);
    EXPECT_FALSE(committed(251, "KINNITATUD").isNull());
    // Accepts any state but the valid one, since it matters here only that the earlier entry no
    // longer counts.
    EXPECT_NE(entry(posted).section(QLatin1Char(' '), 2, 2), QStringLiteral("0")) << "the entry stays valid";
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('|')).toStdString();
}

// Without a kind, and with a kind the journal does not know (the entry
// fails after the head was already written), the card stays unconfirmed
// and nothing is in the books; a batch gets the reason with the card named.
TEST_F(PalgaDokBaas, AConfirmationWhoseEntryCannotBeMadeLeavesTheCardAsItWas)
{
    const int before = entriesOfCards();
    {
        TehLiikSetting none(*this, QString());
        TProovKaart &k = card(300);
        EXPECT_FALSE(k.SetKinnitatud(true));
        EXPECT_EQ(k.ViimaneViga, QStringLiteral("Tehinguliik määramata, ei saa konteerida!"));
        // Outside a batch the reason is both kept in ViimaneViga and shown once in a box.
        EXPECT_EQ(boxes(), QStringList { k.ViimaneViga });
        EXPECT_FALSE(k.IsKinnitatud());
        EXPECT_TRUE(committed(300, "KINNITATUD").isNull());
    }
    {
        TehLiikSetting unknown(*this, QStringLiteral("POLE"));
        TProovKaart &k = card(301);
        // From here on errors are collected in Vead, with the card's name in front, and no box is
        // shown. That is why the test ends with the single box of card 300.
        k.KogubVead = true;
        EXPECT_FALSE(k.SetKinnitatud(true));
        ASSERT_EQ(k.Vead.size(), 1);
        EXPECT_TRUE(k.Vead[0].startsWith(QStringLiteral("Palgakaart nr 301: ")));
        EXPECT_TRUE(k.Vead[0].contains(QStringLiteral("POLE"))) << k.Vead[0].toStdString();
        EXPECT_EQ(k.GetState(), 0);
        EXPECT_TRUE(committed(301, "KINNITATUD").isNull());
        EXPECT_TRUE(committed(301, "KANDE_HEAD_ID").isNull());
    }
    EXPECT_EQ(entriesOfCards(), before);
    EXPECT_EQ(boxes().size(), 1);
}

// The trigger raises its exception only when card 800 gets a KANDE_HEAD_ID, so the earlier write
// of the confirmation passes. The checks then demand that the confirmation is undone along with
// the entry.
TEST_F(PalgaDokBaas, ACardThatCannotKeepItsNewEntryLeavesNoEntryInTheBooks)
{
    const auto validEntries = [this] {
        // Counts valid entries alone, unlike entriesOfCards(), so an entry that was taken back by
        // marking its row would also be accepted.
        return value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE PARITOLU = 51 AND STATE = 0"))
            .toInt();
    };
    const int before = validEntries();
    TProovKaart &k = card(800);
    EXPECT_FALSE(k.SetKinnitatud(true));
    EXPECT_TRUE(k.ViimaneViga.contains(QStringLiteral("Kaart ei võta kannet vastu")))
        << k.ViimaneViga.toStdString();
    EXPECT_FALSE(k.IsKinnitatud());
    EXPECT_TRUE(committed(800, "KINNITATUD").isNull());
    EXPECT_TRUE(committed(800, "KANDE_HEAD_ID").isNull());
    EXPECT_EQ(validEntries(), before);
}

TEST_F(PalgaDokBaas, AJournalThatRefusesTheDeleteKeepsTheCardConfirmed)
{
    TProovKaart &k = card(400);
    ASSERT_TRUE(k.SetKinnitatud(true)) << k.ViimaneViga.toStdString();
    const int head = committed(400, "KANDE_HEAD_ID").toInt();
    // An entry corrected by another may not be deleted.
    companySql(
        QStringLiteral("UPDATE KANDE_HEAD SET PARANDATUD_KANDEGA = 999999 WHERE HEAD_ID = %1").arg(head));
    EXPECT_FALSE(k.SetKinnitatud(false));
    EXPECT_FALSE(k.ViimaneViga.isEmpty());
    EXPECT_EQ(boxes(), QStringList { k.ViimaneViga });
    // The card and its entry have to stay in step: as the entry is still valid with state 0, the
    // card remains confirmed.
    EXPECT_EQ(k.GetState(), 15);
    EXPECT_FALSE(committed(400, "KINNITATUD").isNull());
    EXPECT_EQ(entry(head).section(QLatin1Char(' '), 2, 2), QStringLiteral("0"));
}

TEST_F(PalgaDokBaas, ALockedFinancePeriodStopsBothWaysBeforeAnythingChanges)
{
    TProovKaart &k = card(500, true);
    ASSERT_TRUE(k.SetKinnitatud(true)) << k.ViimaneViga.toStdString();
    const int head = committed(500, "KANDE_HEAD_ID").toInt();
    // The lock is set after the first confirmation, which would otherwise be refused as well. The
    // December card is paid on 20 December 2024, which lies within the period locked up to the
    // 31st.
    dm->ModuleLockDates[LockModuleFinance] = QDate(2024, 12, 31);
    k.KogubVead = true;
    EXPECT_FALSE(k.SetKinnitatud(false));
    EXPECT_FALSE(k.SetKinnitatud(true));
    EXPECT_EQ(k.Vead.size(), 2);
    EXPECT_FALSE(committed(500, "KINNITATUD").isNull());
    EXPECT_EQ(committed(500, "KANDE_HEAD_ID").toInt(), head);
    // Version 1 and state 0 show that neither attempt touched the entry: confirming again would
    // have made version 2, and un-confirming would have marked it as deleted.
    EXPECT_EQ(entry(head).section(QLatin1Char(' '), 1, 2), QStringLiteral("1 0"));
    for (const QString &reason : k.Vead)
        EXPECT_TRUE(reason.contains(QStringLiteral("lukustatud"))) << reason.toStdString();
    // The lock belongs to dm and not to the card, so it is cleared with an empty date. The checks
    // since it was set are EXPECTs, which do not leave the test when they fail, so this line is
    // still reached.
    dm->ModuleLockDates[LockModuleFinance] = QDate();
}

// The card's start is 1 January 2025, its pay date 10 February; the
// person's card and the rates change on 1 February.
TEST_F(PalgaDokBaas, FormulaNamesTakeTheirValuesAtTheirOwnDates)
{
    TProovKaart &k = card(600);
    // MIINIMUMPALK and SOTSM_KUUMAAR take the period's start without being told, PROOVIMAAR the
    // pay date; a date field in brackets overrides this, giving 886 and 0.1. The part-time rate
    // comes from the person's version of 1 January, 0.5, but residency from the one valid on 10
    // February, 0. PALGA_AK_KOOND_SUMMA reads the current row, 300, not the sum of 800. In the
    // last formula ARVESTATUD_VAL adds nothing: 300 * 2 + 0 = 600.
    const struct {
        const char *formula;
        double expected;
    } cases[] = {
        { "PALGA_MAAR_KUUPALK", 1800 },
        { "PALGA_MAAR_TEST", 123 }, // the head field wins
        { "MAKSU_MAAR_MIINIMUMPALK", 820 },
        { "MAKSU_MAAR_SOTSM_KUUMAAR", 725 },
        { "MAKSU_MAAR_PROOVIMAAR", 0.2 },
        { "MAKSU_MAAR_MIINIMUMPALK(MAKSTA_KUUP)", 886 },
        { "MAKSU_MAAR_PROOVIMAAR(P_PER_ALGUS)", 0.1 },
        { "ISIKU_TOOAJA_MAAR", 0.5 },
        { "ISIK_ON_RESIDENT", 0 },
        { "ISIKU_TM_MAAR_5", 0 },
        { "ISIKU_TM_MAAR_X", 0 },
        { "PALGA_AK_KOOND_SUMMA", 300 },
        { "PALGA_AK_KOOND_SUMMA * 2 + ARVESTATUD_VAL", 600 },
    };
    for (const auto &c : cases)
        EXPECT_NEAR(k.EvalValem(QLatin1String(c.formula)), c.expected, 1e-9) << c.formula;
    // A single & joins the two conditions, and both hold here: 0.5 is below 1, and residency is 0.
    EXPECT_TRUE(k.EvalTingimus(QStringLiteral("ISIKU_TOOAJA_MAAR < 1 & ISIK_ON_RESIDENT = 0")));
    EXPECT_TRUE(boxes().isEmpty()) << boxes().join(QLatin1Char('|')).toStdString();
}

// Each error shows the message with the formula and counts as 0 or false;
// a batch gets the same texts in its list instead of boxes.
TEST_F(PalgaDokBaas, AFormulaErrorIsReportedWithTheFormulaAndCountsAsNothing)
{
    TProovKaart &k = card(700);
    const QString formulas[] = {
        QStringLiteral("1 +* 2"),
        QStringLiteral("PALGA_AK_KOOND"), // a group is no variable
        QStringLiteral("MAKSU_MAAR_POLE"),
    };
    for (const QString &f : formulas)
        EXPECT_EQ(k.EvalValem(f), 0) << f.toStdString();
    EXPECT_FALSE(k.EvalTingimus(QStringLiteral("ISIK_ON_RESIDENT >")));
    const QStringList shown = boxes();
    // One box for each of the three formulas and one for the condition. The loop below stops at
    // three, as formulas has no text for the fourth.
    ASSERT_EQ(shown.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shown[i].startsWith(QStringLiteral("Viga valemi arvutamisel:\n")))
            << shown[i].toStdString();
        // The start and the end are fixed while the cause between them may vary; for the unknown
        // rate it has to name the code, which is checked after the loop.
        EXPECT_TRUE(shown[i].endsWith(QStringLiteral("\n\nValem:\n") + formulas[i]))
            << shown[i].toStdString();
    }
    EXPECT_TRUE(shown[2].contains(QStringLiteral("'POLE'"))) << shown[2].toStdString();

    // Repeats the first formula in batch mode. The number of boxes stays at 4, and the list gets
    // the text of the first box with the card's name in front.
    k.KogubVead = true;
    EXPECT_EQ(k.EvalValem(formulas[0]), 0);
    EXPECT_EQ(boxes().size(), 4);
    ASSERT_EQ(k.Vead.size(), 1);
    EXPECT_EQ(k.Vead[0], QStringLiteral("Palgakaart nr 700: ") + shown[0]);
}

} // namespace
} // namespace palgadokbaastest
