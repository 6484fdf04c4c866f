/*
 * Checks TdmOtsijaPalk against a seeded company database: how field names map to lookup kinds, how
 * a search runs for each kind, and what the direct SQL lookups return. The fixture seeds the rows,
 * then gives each test a finder and a transaction on the company database. Where a list would open
 * for the user, a test installs a recording chooser that logs the call and returns a canned
 * answer. Assertions then compare both the finder's outputs and the logged calls, so a search that
 * should skip the list is proved by an empty log.
 */
#include "common/dbcore/maindata.h"
#include "payroll/finder/otsijapalk.h"
#include "tests/support/installation/companysuite.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class PayFinder : public companytest::CompanySuite<PayFinder>
{
public:
    static void makeCompanies()
    {
        // The expected values in the tests depend on these rows. Number 7 has versions 1, 3 and 2
        // under ids 11, 12 and 13, so the newest version is neither the last row nor the highest
        // id. The doubled quote in 'O''K' is SQL escaping and stores the code O'K. Code O leaves
        // out TL_PEAT_LIIK_KOOD. Descriptions 2 and 3 share the word Vahetused, which makes that
        // text ambiguous.
        addCompany({ .code = QStringLiteral("PFND"),
            .file = QStringLiteral("pfnd.fdb"),
            .seed = {
                QStringLiteral(
                    "INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP, P_PER_LOPETATUD) "
                    "VALUES (1, '2026-01-01', '2026-01-31', 0)"),
                QStringLiteral(
                    "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, VERSIOON, P_PER_ID, I_K_ID) "
                    "VALUES (11, 7, 1, 1, 1)"),
                QStringLiteral(
                    "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, VERSIOON, P_PER_ID, I_K_ID) "
                    "VALUES (12, 7, 3, 1, 1)"),
                QStringLiteral(
                    "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, VERSIOON, P_PER_ID, I_K_ID) "
                    "VALUES (13, 7, 2, 1, 1)"),
                QStringLiteral(
                    "INSERT INTO PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, ON_TASUSTATUD, "
                    "ON_KORRALINE, TL_PEAT_LIIK_KOOD) VALUES ('O''K', 'Jutumärgiga', 1, 1, 'PUHK')"),
                QStringLiteral(
                    "INSERT INTO PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, ON_TASUSTATUD, "
                    "ON_KORRALINE) VALUES ('O', 'Tasustamata', 0, 0)"),
                QStringLiteral(
                    "INSERT INTO TOOGRAAFIKU_KIRJELDUS (TG_KIRJELDUS_ID, TG_KIRJELDUS_NIMI, "
                    "TG_RIIGIPYHAD_VABAD, TG_KIRJELDUSE_LIIK) VALUES (1, 'Tööpäevad E-R 8-17', 1, 1)"),
                QStringLiteral("INSERT INTO TOOGRAAFIKU_KIRJELDUS (TG_KIRJELDUS_ID, TG_KIRJELDUS_NIMI, "
                               "TG_RIIGIPYHAD_VABAD, TG_KIRJELDUSE_LIIK) VALUES (2, 'Vahetused 12 h', 0, 2)"),
                QStringLiteral("INSERT INTO TOOGRAAFIKU_KIRJELDUS (TG_KIRJELDUS_ID, TG_KIRJELDUS_NIMI, "
                               "TG_RIIGIPYHAD_VABAD, TG_KIRJELDUSE_LIIK) VALUES (3, 'Vahetused 8 h', 0, 2)"),
            } });
    }

protected:
    void opened() override
    {
        finder = std::make_unique<TdmOtsijaPalk>(*dm);
        tr = std::make_unique<db::Transaction>(&dm->dbFirma);
    }
    // Undoes opened() in reverse: the transaction, which was given a pointer to dbFirma, goes
    // before the finder.
    void closing() override
    {
        // The installed choosers capture this fixture's pointer and are kept outside it, so they
        // must be removed before the fixture goes away; a later search would otherwise call into a
        // dead object.
        finders::ClearChoosers();
        tr.reset();
        finder.reset();
    }

    // A chooser that remembers its call and answers as a user would have.
    void installRecorder(int kind, const QString &answer)
    {
        // The answer is captured by copy because the lambda outlives this function; an empty
        // answer plays the part of a cancelled choice.
        finders::InstallChooser(kind, [this, answer](finders::TChooserCall &call) {
            // The call is copied before the reply fields are filled in, so the log shows what the
            // finder asked and not what the chooser answered.
            calls.push_back(call);
            call.name = answer.isEmpty() ? QString() : QStringLiteral("Nimi ") + answer;
            call.extraOut1 = QStringLiteral("PSEAD");
            call.extraOut2 = QStringLiteral("1");
            return answer;
        });
    }

    std::unique_ptr<TdmOtsijaPalk> finder;
    std::unique_ptr<db::Transaction> tr;
    // Calls in the order they were made; tests index into it and check its size.
    std::vector<finders::TChooserCall> calls;
};

TEST_F(PayFinder, PayrollFieldNamesComeFirst)
{
    // An empty string means the lookup must leave that part empty. The key field often is the
    // field asked for, but not always: P_PER_ALGUS is looked up through P_PER_ID, and
    // TOOTASU_LIIGID_NIMI, the one row with isName true, through TOOTASU_LIIGID_KOOD. Numbered
    // fields such as EELM_PER_TASULIIK_3 keep their number in the key.
    const struct {
        const char *field;
        int kind;
        const char *key, *name, *extra1, *extra2, *context, *contextDefault;
        bool isName;
    } cases[] = {
        { "TOOTASU_LIIGID_NIMI", 25, "TOOTASU_LIIGID_KOOD", "TOOTASU_LIIGID_NIMI",
            "TOOTASU_LIIGID_PSEAD_KOOD", "SISALDUB_PUHKUSES", "", "", true },
        { "EELM_PER_TASULIIK_3", 25, "EELM_PER_TASULIIK_3", "", "", "", "", "TTLPS.SISALDUB_PUHKUSES=1",
            false },
        { "EP_TASUD_VAL_KOOD_2", 4, "EP_TASUD_VAL_KOOD_2", "", "", "", "", "", false },
        { "TOOTASU_LIIK_ALUS", 25, "TOOTASU_LIIK_ALUS", "", "", "", "TOOTASU_LIIGID_KOOD", "", false },
        { "PUHKUSEKOMP_TASULIIK", 76, "PUHKUSEKOMP_TASULIIK", "", "", "", "", "", false },
        { "TOOTASU_LIIGID_PSEAD_KOOD", 41, "TOOTASU_LIIGID_PSEAD_KOOD", "TTLPS_NIMI", "", "SISALDUB_PUHKUSES",
            "", "", false },
        { "P_PER_ALGUS", 49, "P_PER_ID", "P_PER_NIMI", "P_PER_LOPP", "P_PER_ALGUS", "", "", false },
        { "KP_SAAJA_I_K_ID", 48, "KP_SAAJA_I_K_ID", "KP_SAAJA_KOGUNIMI", "", "", "KP_SAAJA_I_K_VERSIOON", "",
            false },
        { "TOO_YHIK_KOOD", 44, "TOO_YHIK_KOOD", "TOO_YHIK_NIMI", "", "", "", "", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh lookup for each row, so nothing left from the previous field can satisfy a
        // check.
        finders::TLookupKind lookup;
        ASSERT_TRUE(finder->GetLookupKind(QLatin1String(c.field), lookup));
        EXPECT_EQ(lookup.kind, c.kind);
        EXPECT_EQ(lookup.keyField, QLatin1String(c.key));
        EXPECT_EQ(lookup.nameField, QLatin1String(c.name));
        EXPECT_EQ(lookup.extraField1, QLatin1String(c.extra1));
        EXPECT_EQ(lookup.extraField2, QLatin1String(c.extra2));
        EXPECT_EQ(lookup.contextKeyField, QLatin1String(c.context));
        EXPECT_EQ(lookup.contextKeyDefault, QLatin1String(c.contextDefault));
        EXPECT_EQ(lookup.isNameField, c.isName);
    }
    // Other names are the shared finder's, and unknown ones nobody's.
    finders::TLookupKind lookup;
    EXPECT_TRUE(finder->GetLookupKind(QStringLiteral("VAL_KOOD"), lookup));
    EXPECT_EQ(lookup.kind, 4);
    // The bare prefix of a known field, as in EELM_PER_TASULIIK_3, must not be enough to match.
    EXPECT_FALSE(finder->GetLookupKind(QStringLiteral("EELM_PER"), lookup));
}

TEST_F(PayFinder, KindsReachTheirListsWithTheSearchTheyNeed)
{
    installRecorder(TdmOtsijaPalk::TooTasuLiik, QStringLiteral("KUU"));
    installRecorder(TdmOtsijaPalk::TooYhik, QString());
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    // Passed by pointer below, so the test can also check that the search leaves the caller's text
    // unchanged.
    QString restriction = TdmOtsijaPalk::VacationBaseRestriction();

    // Digits are searched as a code, letters as a name; the restriction
    // reaches the pay-kind list and its row's statutory kind comes back.
    EXPECT_EQ(finder->FindByKind(25, QStringLiteral(" 12 "), tr.get(), intKey, name, false, false, extra1,
                  extra2, extra3, &restriction, QString()),
        QStringLiteral("KUU"));
    EXPECT_EQ(name, QStringLiteral("Nimi KUU"));
    EXPECT_EQ(extra1, QStringLiteral("PSEAD"));
    EXPECT_EQ(extra2, QStringLiteral("1"));
    EXPECT_EQ(restriction, TdmOtsijaPalk::VacationBaseRestriction());
    finder->FindByKind(25, QStringLiteral("ab"), tr.get(), intKey, name, false, false, extra1, extra2, extra3,
        nullptr, QString());
    // Work units are always searched by code; a cancelled choice gives nothing.
    EXPECT_EQ(finder->FindByKind(44, QStringLiteral("ab"), tr.get(), intKey, name, false, false, extra1,
                  extra2, extra3, nullptr, QString()),
        QString());
    // The name still held "Nimi KUU" from the earlier searches, so an empty value here proves that
    // cancelling overwrites it.
    EXPECT_EQ(name, QString());
    // An assertion that stops the test, since the lines below index three entries.
    ASSERT_EQ(calls.size(), 3u);
    // The search text was " 12 ", so the surrounding blanks are gone before the chooser sees it.
    EXPECT_EQ(calls[0].text, QStringLiteral("12"));
    EXPECT_TRUE(calls[0].byCode);
    EXPECT_EQ(calls[0].contextKey, TdmOtsijaPalk::VacationBaseRestriction());
    EXPECT_EQ(calls[0].transaction, tr.get());
    EXPECT_FALSE(calls[1].byCode);
    EXPECT_TRUE(calls[2].byCode);

    // The debt states are no payroll list: nothing is asked.
    EXPECT_EQ(finder->FindByKind(71, QStringLiteral("1"), tr.get(), intKey, name, true, false, extra1, extra2,
                  extra3, nullptr, QString()),
        QString());
    // Still three: kind 71 returned its empty result without reaching a chooser, unlike the
    // cancelled search above, which was logged.
    EXPECT_EQ(calls.size(), 3u);
    // A kind whose list is not installed says so.
    EXPECT_ANY_THROW(finder->FindByKind(26, QStringLiteral("x"), tr.get(), intKey, name, true, false, extra1,
        extra2, extra3, nullptr, QString()));
}

// A description typed into its cell is taken without the list when the
// text names one: by its number, or by a part of the name only it has;
// other texts, and the cell's button, open the list.
TEST_F(PayFinder, ATypedScheduleDescriptionIsTakenWhenItNamesOne)
{
    // The canned answer 3 differs from the keys expected of direct matches, 1 and 2, so the
    // returned key alone shows which way was taken.
    installRecorder(TdmOtsijaPalk::TooGraafikuKirjeldus, QStringLiteral("3"));
    // " e-r " matches "Tööpäevad E-R 8-17" after trimming and regardless of case. "12 h" occurs
    // only in description 2, while "Vahetused" occurs in 2 and 3 and so opens the list. "9" is
    // neither an id nor part of a name. The last row repeats "1" with the button set, which opens
    // the list even though the text names a description.
    const struct {
        const char *text;
        bool button;
        const char *key, *name;
        bool listed;
    } cases[] = {
        { "1", false, "1", "Tööpäevad E-R 8-17", false },
        { " e-r ", false, "1", "Tööpäevad E-R 8-17", false },
        { "12 h", false, "2", "Vahetused 12 h", false },
        { "Vahetused", false, "3", "Nimi 3", true },
        { "9", false, "3", "Nimi 3", true },
        { "1", true, "3", "Nimi 3", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The recorder stays installed for the whole loop, so the log is emptied to count one case
        // at a time.
        calls.clear();
        int intKey = 0;
        QString name, extra1, extra2, extra3;
        EXPECT_EQ(finder->FindByKind(TdmOtsijaPalk::TooGraafikuKirjeldus, QString::fromUtf8(c.text), tr.get(),
                      intKey, name, c.button, false, extra1, extra2, extra3, nullptr, QString()),
            QLatin1String(c.key));
        // "Nimi 3" is made up by the recorder; the seeded name of description 3 is "Vahetused 8
        // h", so the two sources cannot be confused.
        EXPECT_EQ(name, QString::fromUtf8(c.name));
        EXPECT_EQ(calls.size(), c.listed ? 1u : 0u);
    }
}

TEST_F(PayFinder, DirectLookups)
{
    int version = 0;
    // Id 12 carries version 3, the highest of number 7; picking the last inserted row or the
    // highest id would give 13.
    EXPECT_EQ(finder->FindPalgaAkByNr(7, *tr, &version), 12);
    EXPECT_EQ(version, 3);
    // An unknown number gives 0 as the id.
    EXPECT_EQ(finder->FindPalgaAkByNr(8, *tr, &version), 0);

    // Both flags start false, so the true values below must come from the row.
    bool paid = false, regular = false;
    QString suspension;
    finder->GetPuhkuseLiigiAndmed(QStringLiteral("O'K"), *tr, &paid, &regular, &suspension);
    EXPECT_TRUE(paid);
    EXPECT_TRUE(regular);
    EXPECT_EQ(suspension, QStringLiteral("PUHK"));
    // A code that is none, glued into the statement, would find every
    // row; bound, it finds none and leaves the outputs as they were. A text
    // longer than any code is none either.
    for (const char *none : { "O'OR'1'='1", "PUHKUS' OR 'X'='X" }) {
        // The outputs still hold the O'K row, true and PUHK. A match on row O would turn paid to
        // false and empty the suspension code, so unchanged values show it was not read.
        finder->GetPuhkuseLiigiAndmed(QLatin1String(none), *tr, &paid, &regular, &suspension);
        EXPECT_TRUE(paid) << none;
        EXPECT_EQ(suspension, QStringLiteral("PUHK")) << none;
    }
    // A row that exists does overwrite the outputs: its missing suspension code arrives as an
    // empty text and replaces PUHK, in contrast to a code that is not found.
    finder->GetPuhkuseLiigiAndmed(QStringLiteral("O"), *tr, &paid, &regular, &suspension);
    EXPECT_FALSE(paid);
    EXPECT_EQ(suspension, QString());

    EXPECT_EQ(finder->GetIsikuKaardiVersioon(987654, *tr), 0);
    // Starts with a recognisable text, so the check below can tell an untouched output from one
    // that was cleared when no person matches.
    QString objectClass = QStringLiteral("kept");
    int project = 5, contract = 6;
    EXPECT_EQ(finder->GetIsikuDimensioonid(987654, *tr, objectClass, project, contract), 0);
    EXPECT_EQ(objectClass, QStringLiteral("kept"));
}

} // namespace
