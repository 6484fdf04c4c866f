#include "common/registers/registerlinks.h"
#include "common/services/addressparserform.h"
#include "common/services/gazetteer.h"
#include "common/services/gazetteerdialog.h"
#include "common/services/lookupservices.h"
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "tests/common/services/lookups/lookupsite.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace addressparserformtest
{
namespace
{

using lookupstandin::Json;
using lookupstandin::Xml;

// parts() returns the values in this order, so the expected lists below depend on it: country code
// and country come first, the postal code last.
const char *const kParts[] = { "AADR_COUNTRY_CODE", "AADR_COUNTRY", "AADR_1", "AADR_2", "AADR_CITY",
    "AADR_COUNTY", "AADR_POSTALCODE" };

// One building with two apartments. Street and house number are separate members, and there is no
// postal code: that comes from the second request, by adr_id.
const QByteArray kGazetteer
    = R"({"addresses": [{"pikkaadress": "Harju maakond, Tallinn, Kesklinna linnaosa, Pikk tn 5",
  "maakond": "Harju maakond", "omavalitsus": "Tallinn", "asustusyksus": "Kesklinna linnaosa", "liikluspind": "Pikk tn",
  "aadress_nr": "5", "liikVal": "EHITISHOONE", "adr_id": "2182133", "appartments": [{"tahis": "1"}, {"tahis": "2"}]}]})";

const QByteArray kNominatim
    = R"(<searchresults><place><house_number>1</house_number><road>Mannerheimintie</road>
<city>Helsinki</city><postcode>00100</postcode><country>Suomi</country><country_code>fi</country_code></place>
</searchresults>)";

// One partner row with an address and its parts; RIIGI_KOOD is the
// partner's own country.
class AddressForm : public lookupsite::LookupSuite
{
protected:
    void SetUp() override
    {
        LookupSuite::SetUp();
        // All three services answer by default, so a request made by mistake succeeds quietly;
        // tests that expect none have to check standIn.requests().
        standIn.setAnswer(lookupstandin::kGazetteerPath, Json(kGazetteer));
        standIn.setAnswer(lookupstandin::kPostalCodePath, Json("\"10130\""));
        standIn.setAnswer(lookupstandin::kNominatimPath, Xml(kNominatim));
        row.addField(QStringLiteral("AADR"), db::FieldType::String, 150);
        for (const char *name : kParts)
            row.addField(QLatin1String(name), db::FieldType::String, 60);
        row.addField(QStringLiteral("AADR_PARSED_OK"), db::FieldType::Integer);
        row.addField(QStringLiteral("RIIGI_KOOD"), db::FieldType::String, 2);
        row.CreateDataSet();
        row.Append();
        set("AADR", "Vana 1, Tartu");
        set("AADR_1", "Vana 1");
        set("AADR_CITY", "Tartu");
        set("AADR_COUNTRY_CODE", "EE");
        // Together with the text in AADR this marks the parts as valid for that text. Without the
        // mark the parser could not open with them unanalysed.
        row.FieldByName(QStringLiteral("AADR_PARSED_OK"))->setAsInteger(1);
        row.Post();
    }
    // Puts the row into edit when needed and leaves it there; the caller posts. A test that
    // forgets Post() would start the parser on a row already in edit, and its checks of State()
    // would mean nothing.
    void set(const char *field, const QString &value)
    {
        if (!row.Editing()) row.Edit();
        row.FieldByName(QLatin1String(field))->setAsString(value);
    }
    void set(const char *field, const char *value) { set(field, QString::fromUtf8(value)); }
    QString text(const char *field) const { return row.FieldByName(QLatin1String(field))->AsString(); }
    QStringList parts() const
    {
        QStringList list;
        for (const char *name : kParts)
            list << text(name);
        return list;
    }
    // Makes a new form for each call and hands the three flags straight to Parse(): split Estonian
    // addresses at once, split others at once, post after saving. The result is false when the
    // dialog was left without saving.
    bool parse(const QString &typed, bool splitEE, bool split, bool post,
        const ui::ScriptedUiService::DialogScript &script)
    {
        boxes->answerModal(script);
        TdbAddressParserForm form;
        form.BindFields(*row.FieldByName(QStringLiteral("AADR")));
        return form.Parse(typed, splitEE, split, post);
    }

    // SetUp leaves it in Browse. After a parse, Browse therefore means posted or untouched, and
    // Edit means written but not posted.
    db::MemTable row;
};

TdbAddressParserForm &formOf(QDialog &d)
{
    // A cast to a reference throws if another dialog took the script, so windows opening in the
    // wrong order fail here and not at some later check.
    return dynamic_cast<TdbAddressParserForm &>(d);
}

} // namespace

TEST_F(AddressForm, PartsSavedHereForTheSameTextOpenWithoutAnalysis)
{
    // Both split flags are on, yet nothing is analysed: the typed text, once its outer blanks are
    // trimmed, equals AADR and AADR_PARSED_OK is 1. The parts come straight from the row.
    EXPECT_FALSE(parse(QStringLiteral(" Vana 1, Tartu "), true, true, true, [](QDialog &d) {
        TdbAddressParserForm &form = formOf(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Aadressi otsing / sisestamine"));
        EXPECT_EQ(form.edFullAddressInitial->text(), QStringLiteral("Vana 1, Tartu"));
        EXPECT_EQ(form.edInitialAddress->text(), QStringLiteral("Vana 1, Tartu"));
        EXPECT_EQ(form.edAddress_1->text(), QStringLiteral("Vana 1"));
        EXPECT_EQ(form.edCity->text(), QStringLiteral("Tartu"));
        EXPECT_EQ(form.edCountryCode->text(), QStringLiteral("EE"));
        EXPECT_EQ(form.lbFullAddressFinal->text(), QStringLiteral("Vana 1, Tartu"));
        EXPECT_TRUE(form.btAnalyysi->isEnabled());
        form.btLoobu->click();
    }));
    EXPECT_TRUE(standIn.requests().isEmpty());
    EXPECT_EQ(row.State(), db::DataSetState::Browse);

    // The address changed outside the dialog (the card's edit shows another
    // text): its parts no longer count.
    boxes->answerModal(ui::mrCancel); // the gazetteer
    EXPECT_FALSE(parse(QStringLiteral("Pikk 5-2, Tallinn"), true, false, true, [](QDialog &d) {
        EXPECT_TRUE(formOf(d).edAddress_1->text().isEmpty());
        d.reject();
    }));
    // One request shows that the new text was analysed although the row is still marked as parsed.
    // With the gazetteer cancelled and the form rejected, the row keeps its old address and parts.
    ASSERT_EQ(standIn.requests(lookupstandin::kGazetteerPath).size(), 1);
    EXPECT_EQ(standIn.requests(lookupstandin::kGazetteerPath)[0].value("address"),
        QStringLiteral("Pikk 5-2, Tallinn"));
    EXPECT_EQ(text("AADR_1"), QStringLiteral("Vana 1"));
    EXPECT_EQ(text("AADR"), QStringLiteral("Vana 1, Tartu"));
}

TEST_F(AddressForm, TheCountryDecidesWhichWayAndWhichPreferenceSplits)
{
    // The address's own code decides when there is one, so FI with the partner in EE is foreign.
    // An empty code falls back on the partner's country, and when both are empty the address
    // counts as Estonian.
    const struct {
        const char *code, *ownCountry;
        bool estonian;
    } cases[] = {
        { "EE", "FI", true },
        { "ee", "", false }, // the code is compared as written
        { "", "EE", true },
        { "", "", true },
        { "", "FI", false },
        { "FI", "EE", false },
    };
    int street = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.ownCountry);
        set("AADR_COUNTRY_CODE", c.code);
        set("RIIGI_KOOD", c.ownCountry);
        row.Post();
        // Exactly one of the two split flags is on in each pass. For EE/FI the pass with
        // eePreference on asks the gazetteer once; the other pass asks neither service.
        for (const bool eePreference : { false, true }) {
            standIn.clearRequests();
            boxes->clearShown();
            // Only the preference of the address's kind splits at once.
            const bool atOnce = eePreference == c.estonian;
            // Queued before parse() queues its own script, because the gazetteer dialog opens
            // first. In the other passes it must not be queued, or the parser dialog would take
            // this answer.
            if (atOnce && c.estonian) boxes->answerModal(ui::mrCancel);
            // Starts as the opposite of what is expected, so a dialog that never ran its script
            // fails the check below.
            bool checked = !c.estonian;
            // Each text anew, so the gazetteer is asked each time.
            parse(QStringLiteral("Uus %1, Tallinn").arg(++street), eePreference, !eePreference, false,
                [&checked](QDialog &d) {
                    checked = formOf(d).cbMaaAmetiOtsing->isChecked();
                    d.reject();
                });
            EXPECT_EQ(checked, c.estonian);
            EXPECT_EQ(standIn.requests(lookupstandin::kGazetteerPath).size(), atOnce && c.estonian ? 1 : 0);
            EXPECT_EQ(standIn.requests(lookupstandin::kNominatimPath).size(), atOnce && !c.estonian ? 1 : 0);
        }
    }
}

TEST_F(AddressForm, AnEstonianAddressIsTakenFromTheGazetteerAndSaved)
{
    set("AADR_PARSED_OK", "0");
    row.Post();
    boxes->answerModal([](QDialog &d) {
        auto &gazetteer = dynamic_cast<TdlgAadrOtsingMaaAmet &>(d);
        EXPECT_EQ(gazetteer.edOtsitav->text(), QStringLiteral("Pikk 5-2, Tallinn"));
        EXPECT_TRUE(gazetteer.cblbFeatures->isHidden());
        // The apartment is picked from the gazetteer's list. Street "Pikk tn", house 5 and
        // apartment 2 then become the single part "Pikk tn 5-2".
        gazetteer.dblcbKorteriValik->setKeyText(QStringLiteral("2"));
        gazetteer.btOk->click();
    });
    EXPECT_TRUE(parse(QStringLiteral("Pikk 5-2, Tallinn"), true, false, true, [](QDialog &d) {
        TdbAddressParserForm &form = formOf(d);
        EXPECT_EQ(form.edAddress_1->text(), QStringLiteral("Pikk tn 5-2"));
        EXPECT_EQ(form.edAddress_2->text(), QStringLiteral("Kesklinna linnaosa"));
        // For an Estonian address the country name stays empty and only the code EE is kept, so
        // the full address ends with the postal code.
        EXPECT_EQ(form.edCountry->text(), QString());
        // The order is the two address lines, city, county, postal code and then the country name.
        // Empty parts are left out together with their comma, and the country code is not shown.
        EXPECT_EQ(form.lbFullAddressFinal->text(),
            QStringLiteral("Pikk tn 5-2, Kesklinna linnaosa, Tallinn, Harju maakond, 10130"));
        form.btSalvesta->click();
    }));
    EXPECT_EQ(row.State(), db::DataSetState::Browse) << "posted";
    EXPECT_EQ(text("AADR"), QStringLiteral("Pikk tn 5-2, Kesklinna linnaosa, Tallinn, Harju maakond, 10130"));
    EXPECT_EQ(parts(),
        (QStringList { "EE", "", "Pikk tn 5-2", "Kesklinna linnaosa", "Tallinn", "Harju maakond", "10130" }));
    // It was 0 before the dialog; saving marks the parts as belonging to the new text.
    EXPECT_EQ(text("AADR_PARSED_OK"), QStringLiteral("1"));
    // The postal code is always looked up from here.
    EXPECT_EQ(standIn.requests(lookupstandin::kPostalCodePath).size(), 1);
}

TEST_F(AddressForm, AnotherCountrysAddressIsGeocodedOnEnterAndLeftInEditWithoutPosting)
{
    set("AADR_COUNTRY_CODE", "FI");
    row.Post();
    EXPECT_TRUE(parse(QStringLiteral("Vana 1, Tartu"), true, false, false, [](QDialog &d) {
        TdbAddressParserForm &form = formOf(d);
        form.edFullAddressInitial->setFocus();
        form.edFullAddressInitial->clear();
        // With no text there is nothing to analyse: the button is off and Return does nothing. The
        // single geocoder request counted at the end proves the latter.
        EXPECT_FALSE(form.btAnalyysi->isEnabled());
        QTest::keyClick(form.edFullAddressInitial, Qt::Key_Return);
        QTest::keyClicks(form.edFullAddressInitial, QStringLiteral("Mannerheimintie 1 A, Helsinki"));
        QTest::keyClick(form.edFullAddressInitial, Qt::Key_Return);
        // The reply has house number 1 only; the letter A comes from the typed text. The reply's
        // country code fi is shown as FI.
        EXPECT_EQ(form.edAddress_1->text(), QStringLiteral("Mannerheimintie 1 A"));
        EXPECT_EQ(form.edCountryCode->text(), QStringLiteral("FI"));
        // The user corrects a part; the country code is written in capitals.
        form.edCountryCode->clear();
        // Typed key by key, not with setText, so the text goes through the edit's own input
        // handling.
        QTest::keyClicks(form.edCountryCode, QStringLiteral("fi"));
        EXPECT_EQ(form.edCountryCode->text(), QStringLiteral("FI"));
        form.edCity->setText(QStringLiteral("Helsingfors"));
        // The full address follows each changed part at once, without another analysis.
        EXPECT_EQ(form.lbFullAddressFinal->text(),
            QStringLiteral("Mannerheimintie 1 A, Helsingfors, 00100, Suomi"));
        form.btSalvesta->click();
    }));
    EXPECT_EQ(standIn.requests(lookupstandin::kNominatimPath).size(), 1);
    // With post off the fields are written but the row stays in edit, leaving it to the caller to
    // post or cancel.
    EXPECT_EQ(row.State(), db::DataSetState::Edit);
    EXPECT_EQ(text("AADR"), QStringLiteral("Mannerheimintie 1 A, Helsingfors, 00100, Suomi"));
    EXPECT_EQ(
        parts(), (QStringList { "FI", "Suomi", "Mannerheimintie 1 A", "", "Helsingfors", "", "00100" }));
    row.Cancel();
}

TEST_F(AddressForm, SavingNoAddressAsksFirstAndThenEmptiesTheParts)
{
    EXPECT_TRUE(parse(QStringLiteral("Vana 1, Tartu"), false, false, true, [this](QDialog &d) {
        TdbAddressParserForm &form = formOf(d);
        // These are the only parts SetUp filled, so clearing them leaves no address at all. Both
        // split flags are off, so nothing fills them again.
        for (QLineEdit *edit : { form.edAddress_1, form.edCity, form.edCountryCode })
            edit->clear();
        // Each answer is queued just before its click, since the question opens inside click().
        // Cancel leaves the dialog open and the row untouched; only OK goes on to empty it.
        boxes->answer(ui::mrCancel);
        form.btSalvesta->click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(text("AADR_1"), QStringLiteral("Vana 1"));
        boxes->answer(ui::mrOk);
        form.btSalvesta->click();
    }));
    const std::vector<ui::ScriptedUiService::Shown> asked = boxes->messages();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Kinnita"));
    EXPECT_EQ(asked[0].text, QStringLiteral("Tühjendame aadressi?"));
    EXPECT_EQ(asked[0].defaultButton, ui::mbCancel);
    EXPECT_EQ(text("AADR"), QString());
    // One empty string for each entry of kParts; a field added there changes this count.
    EXPECT_EQ(parts(), QStringList(7, QString()));
    // An address emptied on purpose also counts as parsed.
    EXPECT_EQ(text("AADR_PARSED_OK"), QStringLiteral("1"));
}

TEST_F(AddressForm, AFailedWriteOrAnalysisChangesNothing)
{
    // Refuses whatever code the form writes. The plain setAsString in set() below does not run
    // this handler, so the row can still be prepared with XX.
    row.FieldByName(QStringLiteral("AADR_COUNTRY_CODE"))->OnSetText = [](db::Field &, const QString &code) {
        throw EAppError(QStringLiteral("Tundmatu riigi kood '%1'").arg(code));
    };
    // The body is not XML, so the analysis fails while reading the reply. XX is not EE, which is
    // why this service is the one asked.
    standIn.setAnswer(lookupstandin::kNominatimPath, Xml("Hooldus"));
    set("AADR_COUNTRY_CODE", "XX");
    row.Post();
    // The failed analysis comes before the dialog shows.
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(parse(QStringLiteral("Uus 2, Pärnu"), false, true, true, [](QDialog &d) {
        TdbAddressParserForm &form = formOf(d);
        EXPECT_TRUE(form.edAddress_1->text().isEmpty()) << "the failed analysis filled nothing";
        form.edAddress_1->setText(QStringLiteral("Uus 2"));
        form.edCountryCode->setText(QStringLiteral("XX"));
        form.btSalvesta->click();
        EXPECT_TRUE(form.isVisible());
        form.btLoobu->click();
    }));
    const QStringList texts = boxes->texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("ei ole XML"))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], QStringLiteral("Tundmatu riigi kood 'XX'"));
    // The form held "Uus 2" when the save failed, but the row is back in Browse with its old
    // parts: a refused field undoes the whole edit, not only its own value.
    EXPECT_EQ(row.State(), db::DataSetState::Browse);
    EXPECT_EQ(text("AADR_1"), QStringLiteral("Vana 1"));
}

TEST_F(AddressForm, TheRowMustHoldTheBoundFields)
{
    TdbAddressParserForm form;
    try {
        // Without BindFields there is no field name to look for, and the error names the setting
        // that is empty.
        form.Parse(QStringLiteral("Pikk 1"), false, false, false);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Missing required field: FullAddressField"));
    }
    db::MemTable place;
    place.addField(QStringLiteral("POSTAADR"), db::FieldType::String, 150);
    place.addField(QStringLiteral("POSTAADR_1"), db::FieldType::String, 60);
    place.CreateDataSet();
    form.BindFields(*place.FieldByName(QStringLiteral("POSTAADR")));
    // The names of the other fields are the bound field's name plus a suffix, so POSTAADR gives
    // POSTAADR_CITY whether or not the table has such a column.
    EXPECT_EQ(form.CityField, QStringLiteral("POSTAADR_CITY"));
    EXPECT_EQ(form.ParsedOkField, QStringLiteral("POSTAADR_PARSED_OK"));
    // Binding accepts a table without the other columns; it is Parse that raises. The check below
    // shows that this happens before any window opens.
    EXPECT_THROW(form.Parse(QStringLiteral("Pikk 1"), false, false, false), db::DbError);
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(AddressForm, TheCardsAddressButtonsOpenThisParserWithoutPosting)
{
    // Has to run before the call through Links() below, which gets to the parser by way of the
    // installed services.
    services::InstallLookupServices();
    set("AADR_COUNTRY_CODE", "FI");
    row.Post();
    boxes->answerModal([](QDialog &d) {
        TdbAddressParserForm &form = formOf(d);
        EXPECT_EQ(form.edFullAddressInitial->text(), QStringLiteral("Vana 1, Tartu"));
        // Both split flags are off and the text is the saved one, so the parts open as stored. The
        // second address line then lands between street and city in the full address.
        form.edAddress_2->setText(QStringLiteral("Supilinn"));
        form.btSalvesta->click();
    });
    registers::Links().ParseAddressField(
        *row.FieldByName(QStringLiteral("AADR")), QStringLiteral("Vana 1, Tartu"), false, false);
    EXPECT_EQ(row.State(), db::DataSetState::Edit);
    EXPECT_EQ(text("AADR"), QStringLiteral("Vana 1, Supilinn, Tartu"));
    row.Cancel();
}

} // namespace addressparserformtest
