#include "common/services/gazetteer.h"
#include "common/services/gazetteerdialog.h"
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "tests/common/services/lookups/lookupsite.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace gazetteertest
{
namespace
{

using lookupstandin::Json;
using lookupstandin::kGazetteerPath;
using lookupstandin::kPostalCodePath;

// Three addresses as the gazetteer writes them: a building with two
// apartments, an apartment, a cadastral unit without a county. Blanks stand
// inside and outside the strings; the addresses are in the first member,
// which is not the first by name.
const QByteArray kReply = R"({ "addresses" : [
  { "pikkaadress" : "Harju maakond, Tallinn, Kesklinna linnaosa, Pikk tn 5",
    "ipikkaadress" : "Pikk tn 5, Kesklinna linnaosa, Tallinn, Harju maakond",
    "maakond" : "Harju maakond", "omavalitsus" : "Tallinn", "asustusyksus" : "Kesklinna linnaosa",
    "liikluspind" : "Pikk tn", "aadress_nr" : "5", "liikVal" : "EHITISHOONE", "adr_id" : "2182133",
    "tunnus" : "78401:101:0010", "kort_nr" : null, "muu" : "x",
    "appartments" : [ { "tahis" : "1" }, { "tahis" : "2" } ] },
  { "pikkaadress" : "Harju maakond, Tallinn, Pikk tn 5", "maakond" : "Harju maakond",
    "omavalitsus" : "Tallinn", "liikluspind" : "Pikk tn", "aadress_nr" : "5", "kort_nr" : "5",
    "liikVal" : "EHITISHOONE", "adr_id" : 300 },
  { "pikkaadress" : "Harju maakond, Kuusalu vald, Kiiu alevik, Tehase 3", "aadresstekst" : "Kiiu mõis",
    "liikVal" : "KATASTRIYKSUS", "tunnus" : "35201:001:0042", "adr_id" : "400" } ],
  "aaa" : [] })";

// Lists the apartments of the address row that is current in cdsResult. The walk leaves the
// apartment cursor at the end.
QStringList apartments(TdmAadrOtsingMaaAmet &module)
{
    QStringList list;
    for (module.cdsResultKorterid.First(); !module.cdsResultKorterid.Eof(); module.cdsResultKorterid.Next())
        list << db::col::text(module.cdsResultKorterid, "KorteriNr");
    return list;
}

} // namespace

TEST(GazetteerTexts, PostalCodesAreTakenOutAndPartsReversed)
{
    // Comma parts are tried first, from the end: "10111, Pikk 5, 10148" gives up 10148 and keeps
    // 10111. Only then is a code looked for after a blank, and there the rest is not tidied, so a
    // trailing or double blank remains.
    const struct {
        const char *text, *code, *rest;
    } cases[] = {
        // The last comma part that is a code; the rest joined anew.
        { "Pikk 5 ,  Tallinn, 10148 ", "10148", "Pikk 5, Tallinn" },
        { "10111, Pikk 5, 10148", "10148", "10111, Pikk 5" },
        // After a blank: cut out, the blank before it stays.
        { "Pikk 5 Tallinn 10148", "10148", "Pikk 5 Tallinn " },
        { "Pikk 5 10148 Tallinn", "10148", "Pikk 5  Tallinn" },
        // Six digits, a leading 0, digits glued to letters: no code.
        { "Pikk 5, 101480", "", "Pikk 5, 101480" },
        { "Pikk 5, 01480", "", "Pikk 5, 01480" },
        { "Pikk 5 A10148", "", "Pikk 5 A10148" },
        { "", "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with a leftover value, because the code has to be emptied when none is found.
        QString code = QStringLiteral("stale"), rest;
        SplitPostalCode(QString::fromUtf8(c.text), code, rest);
        EXPECT_EQ(code, QString::fromUtf8(c.code));
        EXPECT_EQ(rest, QString::fromUtf8(c.rest));
    }
    // Each part is trimmed and empty ones are dropped before the order is turned, so the double
    // comma leaves no gap.
    EXPECT_EQ(ReverseAddressParts(QStringLiteral(" Harju maakond,, Tallinn ,Pikk 5 ")),
        QStringLiteral("Pikk 5, Tallinn, Harju maakond"));
}

class Gazetteer : public lookupsite::LookupSuite
{
protected:
    void SetUp() override
    {
        LookupSuite::SetUp();
        standIn.setAnswer(kGazetteerPath, Json(kReply));
        standIn.setAnswer(kPostalCodePath, Json("\"10130\""));
    }
    // As a member it is constructed before SetUp() runs and destroyed after TearDown(), so its
    // constructor cannot count on the answers or settings prepared there.
    TdmAadrOtsingMaaAmet module;
};

TEST_F(Gazetteer, TheAnswerBecomesRowsWithTheirApartments)
{
    // The module enters itself in the global pointer when it is constructed.
    ASSERT_EQ(dmAadrOtsingMaaAmet, &module);
    // The characters &, # and ? have a meaning of their own in a URL. Unencoded, the & would end
    // the address value and the # would cut off the parameters after it.
    db::DataSet *found
        = module.Search(QStringLiteral("Pikk 5 & Co #2?, 10148"), true, QStringLiteral("EHAK,TANAV"), 0);
    ASSERT_EQ(found, &module.cdsResult);

    // What went to the gazetteer: the typed text without its postal code as
    // one value, whatever it holds.
    const QList<lookupstandin::Request> sent = standIn.requests(kGazetteerPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(
        sent[0].names(), (QStringList { "address", "appartment", "unik", "features", "ihist", "results" }));
    EXPECT_EQ(sent[0].value("address"), QStringLiteral("Pikk 5 & Co #2?"));
    EXPECT_EQ(sent[0].value("unik"), QStringLiteral("1"));
    EXPECT_EQ(sent[0].value("features"), QStringLiteral("EHAK,TANAV"));
    EXPECT_EQ(sent[0].value("ihist"), QStringLiteral("0"));
    EXPECT_EQ(sent[0].value("results"), QStringLiteral("30"));
    // The code cut from the text is kept beside the search, since it later decides whether a
    // postal code is looked up.
    EXPECT_EQ(module.SearchedPostalCode(), QStringLiteral("10148"));

    // The first row's shown text is its ipikkaadress; the other two lack that member and get
    // pikkaadress with its parts reversed. Only the cadastral unit fills katastritunnus, although
    // the first building has a tunnus too.
    const struct {
        const char *shown, *cadastral, *apartmentList, *reversed;
        QStringList apartments;
    } rows[] = {
        { "Pikk tn 5, Kesklinna linnaosa, Tallinn, Harju maakond", "", "1;2;",
            "Pikk tn 5, Kesklinna linnaosa, Tallinn, Harju maakond", { "1", "2" } },
        // The apartment after the house, then the town, then the county.
        { "Pikk tn 5-5, Tallinn, Harju maakond", "", "", "Pikk tn 5, Tallinn, Harju maakond", {} },
        { "Tehase 3, Kiiu alevik, Kuusalu vald, Harju maakond", "35201:001:0042", "",
            "Tehase 3, Kiiu alevik, Kuusalu vald, Harju maakond", {} },
    };
    ASSERT_EQ(found->RecordCount(), 3);
    // Record numbers start at 0, and a new search stands on its first row.
    EXPECT_EQ(found->RecNo(), 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Moving the address row also changes which apartments the second dataset holds; the
        // apartments() check below relies on that.
        found->setRecNo(i);
        EXPECT_EQ(db::col::text(*found, "AadrNaita"), QString::fromUtf8(rows[i].shown));
        EXPECT_EQ(db::col::text(*found, "katastritunnus"), QString::fromUtf8(rows[i].cadastral));
        EXPECT_EQ(db::col::text(*found, "appartments"), QString::fromUtf8(rows[i].apartmentList));
        EXPECT_EQ(db::col::text(*found, "ipikkaadress"), QString::fromUtf8(rows[i].reversed));
        EXPECT_EQ(apartments(module), rows[i].apartments);
    }
    EXPECT_EQ(db::col::text(*found, "adr_id"), QStringLiteral("400"));
    found->setRecNo(1);
    // In the reply this id is a bare number while the others are strings; both kinds are read as
    // text.
    EXPECT_EQ(db::col::text(*found, "adr_id"), QStringLiteral("300"));
    QStringList shown;
    // Collects the visible columns only; the remaining fields are there for the code and stay
    // hidden from a grid.
    for (int i = 0; i < found->FieldCount(); ++i)
        if (found->Fields(i)->Visible) shown << found->Fields(i)->DisplayName();
    EXPECT_EQ(shown, (QStringList { "Liik", "Aadress", "KatastriTunnus" }));
}

TEST_F(Gazetteer, ARepeatedSearchIsAnsweredFromTheRowsHeld)
{
    ASSERT_TRUE(module.Search(QStringLiteral("Pikk 5"), false, QString(), -1));
    // Moves off the first row on purpose: a reload would put the cursor back on row 0, so finding
    // it on row 2 shows that the rows were not replaced.
    module.cdsResult.Last();
    ASSERT_TRUE(module.Search(QStringLiteral("Pikk 5"), false, QString(), -1));
    EXPECT_EQ(module.cdsResult.RecNo(), 2) << "held as it stood";
    ASSERT_EQ(standIn.requests(kGazetteerPath).size(), 1);
    // An empty feature list and a historical setting of -1 are left out of the request. unik is
    // sent even when the flag is off.
    EXPECT_EQ(standIn.requests(kGazetteerPath)[0].names(),
        (QStringList { "address", "appartment", "unik", "results" }));

    // Any condition changed asks again.
    module.Search(QStringLiteral("Pikk 5"), true, QString(), -1);
    module.Search(QStringLiteral("Pikk 5"), true, QStringLiteral("EHAK"), -1);
    module.Search(QStringLiteral("Pikk 5"), true, QStringLiteral("EHAK"), 0);
    module.Search(QStringLiteral("Pikk 6"), true, QStringLiteral("EHAK"), 0);
    // The first search made one request. The four above each change one condition, in turn unique,
    // features, historical and text, which makes five.
    EXPECT_EQ(standIn.requests(kGazetteerPath).size(), 5);

    // An empty text asks nothing and finds nothing.
    EXPECT_EQ(module.Search(QString(), false, QString(), -1), nullptr);
    EXPECT_EQ(standIn.requests(kGazetteerPath).size(), 5);
}

TEST_F(Gazetteer, ABadAnswerRaisesAndLeavesNoRowsNorAKeptSearch)
{
    lookupstandin::Answer stalled;
    stalled.stall = true;
    lookupstandin::Answer failed = Json("{}");
    // The body alone would mean "nothing found", as in the case further down. Only the status
    // makes it an error, so it has to be looked at before the body.
    failed.status = 500;
    const struct {
        const char *what;
        lookupstandin::Answer answer;
        const char *error; // nullptr: nothing found, no error
    } cases[] = {
        { "not JSON", Json("<html>Hooldus</html>"), "Bad JSON" },
        { "empty", Json(""), "Bad JSON" },
        { "cut short", Json(kReply.left(200)), "Bad JSON" },
        { "no addresses", Json(R"({"addresses": null})"), "Bad JSON" },
        { "not a list", Json(R"({"addresses": "Pikk 5"})"), "Bad JSON" },
        { "not addresses", Json(R"({"addresses": [1, 2]})"), "Bad JSON" },
        { "a list", Json(R"([{"pikkaadress": "x"}])"), "Bad JSON" },
        { "HTTP error", failed, "(kood 22)" },
        { "no answer", stalled, "(kood 28)" },
        { "nothing found", Json("{}"), nullptr },
        { "an empty list", Json(R"({"addresses": []})"), nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        standIn.setAnswer(kGazetteerPath, Json(kReply));
        // Fills the rows first, so that the emptiness checked below is the work of the bad answer.
        // The preceding case ended with "Pikk 7" held, so this text really is asked.
        ASSERT_TRUE(module.Search(QStringLiteral("Pikk 5"), false, QString(), -1));
        standIn.setAnswer(kGazetteerPath, c.answer);
        standIn.clearRequests();
        if (c.error) {
            try {
                module.Search(QStringLiteral("Pikk 7"), false, QString(), -1);
                ADD_FAILURE() << "no error";
            } catch (const EAppError &e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.error))) << e.message().toStdString();
            }
        } else {
            // Nothing found is a null result, not an exception; the rows of the search before are
            // gone all the same.
            EXPECT_EQ(module.Search(QStringLiteral("Pikk 7"), false, QString(), -1), nullptr);
        }
        EXPECT_TRUE(module.cdsResult.IsEmpty());
        EXPECT_TRUE(module.cdsResultKorterid.IsEmpty());
        // Neither the failed search nor the one before it is kept.
        standIn.setAnswer(kGazetteerPath, Json(kReply));
        EXPECT_TRUE(module.Search(QStringLiteral("Pikk 7"), false, QString(), -1));
        // One request for the bad answer and one for the repeat. Had the module held on to the bad
        // search, the same text would not have been asked again and the count would stay at one.
        EXPECT_EQ(standIn.requests(kGazetteerPath).size(), 2);
    }
}

TEST_F(Gazetteer, TheChosenRowGivesItsPartsAndPostalCode)
{
    // The typed postal code matters here: it makes the first two cases look one up although they
    // do not want it. The result is the service's 10130, not the typed 10148.
    ASSERT_TRUE(module.Search(QStringLiteral("Pikk 5, 10148"), false, QString(), -1));
    // The third address has no county, settlement or street member, so its long address is split
    // at the commas: "Harju maakond", "Kuusalu vald", "Kiiu alevik", and "Tehase 3" as the street.
    // Its house number stays empty.
    const struct {
        int row;
        const char *picked;
        bool wantPostalCode;
        QStringList
            parts; // full, county, municipality, settlement, street, house, apartment, cadastral, postal
    } cases[] = {
        // An apartment picked in the building: it goes after the house.
        { 0, "2", false,
            { "Pikk tn 5-2, Kesklinna linnaosa, Tallinn, Harju maakond", "Harju maakond", "Tallinn",
                "Kesklinna linnaosa", "Pikk tn", "5", "2", "", "10130" } },
        // An apartment row is its own apartment.
        { 1, "2", false,
            { "Pikk tn 5-5, Tallinn, Harju maakond", "Harju maakond", "Tallinn", "", "Pikk tn", "5", "5", "",
                "10130" } },
        // No street: the address text; no county: the long address cut.
        { 2, "", true,
            { "Tehase 3, Kiiu alevik, Kuusalu vald, Harju maakond", "Harju maakond", "Kuusalu vald",
                "Kiiu alevik", "Tehase 3", "", "", "35201:001:0042", "10130" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        module.cdsResult.setRecNo(c.row);
        standIn.clearRequests();
        // Every output starts with a leftover value, so one that is not written shows up, also
        // where the right value is empty.
        QStringList got(9, QStringLiteral("stale"));
        // The apartment goes both in and out: the picked number is passed in, and a row that is
        // itself an apartment replaces it. In the second row the picked 2 comes back as 5.
        got[6] = QString::fromUtf8(c.picked);
        module.GetChosenAddress(
            got[0], got[1], got[2], got[3], got[4], got[5], got[6], got[7], got[8], c.wantPostalCode);
        EXPECT_EQ(got, c.parts);
        ASSERT_EQ(standIn.requests(kPostalCodePath).size(), 1);
        // The lookup uses the id of the row that is current at the call, so the cursor must be set
        // before GetChosenAddress().
        EXPECT_EQ(
            standIn.requests(kPostalCodePath)[0].value("adr_id"), db::col::text(module.cdsResult, "adr_id"));
    }

    // Neither wanted nor typed: not asked.
    ASSERT_TRUE(module.Search(QStringLiteral("Pikk 5"), false, QString(), -1));
    // Clears the log after the search, so the check below sees only what GetChosenAddress() itself
    // asks.
    standIn.clearRequests();
    QStringList got(9);
    module.GetChosenAddress(got[0], got[1], got[2], got[3], got[4], got[5], got[6], got[7], got[8], false);
    EXPECT_EQ(got[8], QString());
    EXPECT_TRUE(standIn.requests(kPostalCodePath).isEmpty());
}

TEST_F(Gazetteer, OnlyDigitsBetweenTheEndsAreAPostalCode)
{
    // The first and last characters are dropped unseen and the rest must be digits. With a line
    // break at the end, the closing quote is left among the digits and the answer counts as no
    // code.
    const struct {
        const char *reply, *code;
    } cases[] = {
        { "\"10148\"", "10148" },
        { "[10148]", "10148" },
        { "\"10 48\"", "" },
        { "\"10148\"\n", "" },
        { "\"\"", "" },
        { "", "" },
        { "<html>viga</html>", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        standIn.setAnswer(kPostalCodePath, Json(c.reply));
        // The id holds & and =, so it reaches the service whole only if it is encoded; the check
        // after the loop reads it back.
        EXPECT_EQ(module.LookupPostalCode(QStringLiteral("1&x=2")), QString::fromUtf8(c.code));
    }
    EXPECT_EQ(standIn.requests(kPostalCodePath).last().value("adr_id"), QStringLiteral("1&x=2"));
}

TEST_F(Gazetteer, AServiceWithoutAnAddressSaysWhichSettingIsMissing)
{
    // The address is emptied after the module was constructed and the error still comes, so the
    // setting is read at search time and not held from the start.
    lookupstandin::WriteServiceSettings(dir.path(), QString());
    try {
        module.Search(QStringLiteral("Pikk 5"), false, QString(), -1);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Teenuse \"Maa-ameti aadressiotsing\" aadress on seadistamata (tolvarini.ini, "
                           "jaotis [Main], võti "
                           "MaaAmetAadressOtsingURL)"));
    }
    // The missing setting is found before anything is sent.
    EXPECT_TRUE(standIn.requests().isEmpty());
}

// --- the dialog ---------------------------------------------------------------------------

TEST_F(Gazetteer, TheDialogSearchesOnShowAndGivesThePickedApartment)
{
    TdlgAadrOtsingMaaAmet dialog(nullptr, QStringLiteral("Pikk 5"), true, false, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Maa-ameti aadressiotsing"));
    boxes->answerModal([](QDialog &d) {
        auto &dialog = static_cast<TdlgAadrOtsingMaaAmet &>(d);
        EXPECT_TRUE(dialog.cbAinultUnikaalsed->isHidden());
        EXPECT_TRUE(dialog.cblbFeatures->isHidden());
        EXPECT_TRUE(dialog.cbOtsiPostiIndeks->isHidden());
        // The script starts once the dialog is shown, and the rows are already there: with a text
        // given, the search runs on show.
        ASSERT_EQ(dialog.grResult->model()->rowCount(), 3);
        ASSERT_TRUE(dialog.dblcbKorteriValik->isVisible());
        EXPECT_EQ(dialog.dblcbKorteriValik->count(), 2);
        dialog.dblcbKorteriValik->setKeyText(QStringLiteral("2"));
        // The next row has no apartments to pick.
        dialog.grResult->setCurrentIndex(dialog.grResult->model()->index(1, 0));
        // The choice follows the current row: the second address has no list of apartments, so box
        // and label disappear.
        EXPECT_FALSE(dialog.dblcbKorteriValik->isVisible());
        EXPECT_FALSE(dialog.lblKorteriValik->isVisible());
        dialog.grResult->setCurrentIndex(dialog.grResult->model()->index(0, 0));
        // Picked again after the return to the first row, so the result does not depend on the
        // earlier pick outliving the change of rows.
        dialog.dblcbKorteriValik->setKeyText(QStringLiteral("2"));
        dialog.btOk->click();
    });
    // The result fields are read after the dialog has closed; pressing OK has filled them by then.
    ASSERT_EQ(ui::execModal(&dialog), ui::mrOk);
    EXPECT_EQ(QStringList({ dialog.TaisAadress, dialog.Maakond, dialog.Omavalitsus, dialog.Asustusyksus,
                  dialog.Tanav, dialog.MajaNr, dialog.KorterNr, dialog.PostiIndeks, dialog.KatastriTunnus }),
        (QStringList { "Pikk tn 5-2, Kesklinna linnaosa, Tallinn, Harju maakond", "Harju maakond", "Tallinn",
            "Kesklinna linnaosa", "Pikk tn", "5", "2", "10130", "" }));
    // Without the choice the postal code is always looked up; the filters'
    // defaults: no features, historical addresses too.
    const lookupstandin::Request sent = standIn.requests(kGazetteerPath).value(0);
    EXPECT_EQ(sent.names(), (QStringList { "address", "appartment", "unik", "results" }));
    EXPECT_EQ(standIn.requests(kPostalCodePath).size(), 1);
}

TEST_F(Gazetteer, EnterSearchesUntilTheResultsAreCurrentAndThenChooses)
{
    // The last argument offers the postal code as a choice, which starts unticked. As it stays so
    // and no code is typed, the lookup is left out.
    TdlgAadrOtsingMaaAmet dialog(nullptr, QString(), true, true, true);
    boxes->answerModal([this](QDialog &d) {
        auto &dialog = static_cast<TdlgAadrOtsingMaaAmet &>(d);
        EXPECT_TRUE(standIn.requests().isEmpty()) << "no text: nothing searched on show";
        EXPECT_FALSE(dialog.cbOtsiPostiIndeks->isHidden());
        EXPECT_FALSE(dialog.cbOtsiPostiIndeks->isChecked());
        // Nothing to choose yet: OK does nothing.
        dialog.btOk->click();
        EXPECT_TRUE(dialog.isVisible());

        dialog.edOtsitav->setFocus();
        QTest::keyClicks(dialog.edOtsitav, QStringLiteral("Pikk 5"));
        // The third item is ticked before the first, but the request names them in the order of
        // the list, not of the clicks.
        dialog.cblbFeatures->item(2)->setCheckState(Qt::Checked);
        dialog.cblbFeatures->item(0)->setCheckState(Qt::Checked);
        dialog.cbOtsiAjaloolisedAadressid->setChecked(false);
        // The first Return only searches, because the rows do not yet match the text; the dialog
        // stays open.
        QTest::keyClick(dialog.edOtsitav, Qt::Key_Return);
        ASSERT_EQ(standIn.requests(kGazetteerPath).size(), 1);
        EXPECT_EQ(standIn.requests(kGazetteerPath)[0].value("features"), QStringLiteral("EHAK,EHITISHOONE"));
        EXPECT_EQ(standIn.requests(kGazetteerPath)[0].value("ihist"), QStringLiteral("0"));
        EXPECT_TRUE(dialog.ResultsCurrent());

        // Page Down six rows on (there are three), Up one back, also from the box.
        dialog.edOtsitav->setFocus();
        // A jump past the end stops at the last row, 2, and Up then gives row 1. The keys are sent
        // to the edit, which passes them on to the grid.
        QTest::keyClick(dialog.edOtsitav, Qt::Key_PageDown);
        QTest::keyClick(dialog.edOtsitav, Qt::Key_Up);
        EXPECT_EQ(dialog.grResult->currentIndex().row(), 1);

        // A changed text is searched again before anything is chosen.
        QTest::keyClicks(dialog.edOtsitav, QStringLiteral(" "));
        // Even a blank at the end makes the rows out of date, and the module does not treat the
        // longer text as the search it holds: a second request follows.
        EXPECT_FALSE(dialog.ResultsCurrent());
        QTest::keyClick(dialog.edOtsitav, Qt::Key_Return);
        EXPECT_EQ(standIn.requests(kGazetteerPath).size(), 2);
        EXPECT_TRUE(dialog.isVisible());
        // The new search stands on the first row, so Down reaches the second. With the results
        // current, Enter in the grid chooses it and closes the dialog.
        QTest::keyClick(dialog.grResult, Qt::Key_Down);
        QTest::keyClick(dialog.grResult, Qt::Key_Enter);
    });
    ASSERT_EQ(ui::execModal(&dialog), ui::mrOk);
    // The second row is an apartment of its own, so the 5 shows which row was chosen.
    EXPECT_EQ(dialog.KorterNr, QStringLiteral("5"));
    // The postal code was not asked for, nor typed.
    EXPECT_EQ(dialog.PostiIndeks, QString());
    EXPECT_TRUE(standIn.requests(kPostalCodePath).isEmpty());
}

TEST_F(Gazetteer, AFailedSearchIsShownAndTheDialogStaysOpen)
{
    // Not JSON, so the search made on show fails. The script below finds the dialog open all the
    // same, with an empty grid.
    standIn.setAnswer(kGazetteerPath, Json("katkine"));
    TdlgAadrOtsingMaaAmet dialog(nullptr, QStringLiteral("Pikk 5"), true, true, false);
    boxes->answerModal([](QDialog &d) {
        auto &dialog = static_cast<TdlgAadrOtsingMaaAmet &>(d);
        EXPECT_EQ(dialog.grResult->model()->rowCount(), 0);
        // Without a row to choose, OK neither closes the dialog nor searches again; a second
        // failed search would add a second message.
        dialog.btOk->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.btCancel->click();
    });
    EXPECT_EQ(ui::execModal(&dialog), ui::mrCancel);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Bad JSON"));
    // Cancelled without a choice, the dialog leaves its result fields empty.
    EXPECT_EQ(dialog.Tanav, QString());
}

} // namespace gazetteertest
