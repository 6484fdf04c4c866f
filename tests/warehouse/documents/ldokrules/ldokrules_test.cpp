// The warehouse document's field rules on a small company: partners typed by
// id, code, name and a part of the name, an unknown partner, articles typed
// by code and barcode with their unit and price, VAT rates by code, amounts
// typed as calculations, short dates, the best-before date in days, the
// head's dependent fields on a partner or contract change, the Intrastat
// kind passed on to the rows and the guard against re-entry.

#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descprovider.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/finder/otsijaladu.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <memory>

namespace ldokrulestest
{
namespace
{

// The price function reads its arguments through the variables (in batch
// mode, as the tests set it); here they come from the rows and the head, so
// that the checks stand on their own.
class RuledLDok : public TdmLDokDesktop
{
public:
    using TdmLDokDesktop::TdmLDokDesktop;

    // Looks a name up in the current row first and then in the head, so the row wins where both
    // have the field. A dataset that is not active is passed over, because its fields hold no
    // usable record.
    QString GetVarValue(const QString &name, bool &found) override
    {
        for (db::DataSet *ds :
            { static_cast<db::DataSet *>(&quLDokRead), static_cast<db::DataSet *>(&quLDokHead) })
            if (const db::Field *f = ds->Active() ? ds->FindField(name) : nullptr) {
                // A row not yet saved has no copies of the head's values.
                if (f->IsNull() && ds == &quLDokRead && quLDokHead.FindField(name)) continue;
                // An empty field still counts as found. The checks below only decide what text
                // stands for the missing value.
                found = true;
                // Dates go out as day, month and year, so the document date set by make() reads
                // 01.05.2026. An empty date gives an empty text and not the 0 used for numbers.
                if (f->DataType() == db::FieldType::Date)
                    return f->IsNull() ? QString() : f->AsDate().toString(QStringLiteral("dd.MM.yyyy"));
                // An empty number becomes 0, so that a calculation receives a number. An empty
                // string field falls through and gives its own text.
                if (f->IsNull() && f->DataType() != db::FieldType::String) return QStringLiteral("0");
                return f->AsString();
            }
        found = false;
        return QString();
    }
};

// Partners 900 (code PK, with the place 1 and the contact 5), 901 with a
// special price of LAUD, 902 whose contract is 2; contract 1 names no
// partner. KRUVI carries a barcode.
class LDokRules : public companytest::MasterDataSuite<LDokRules>
{
public:
    static void makeCompanies()
    {
        // The document type MYYK points to screen form 700, which SetUp stores under that same id.
        // The VAT ids equal their rates, but their codes carry the prefix KM, so a test can tell
        // whether a rate was found by code or by id.
        addCompany({ .code = QStringLiteral("LDRUL"),
            .file = QStringLiteral("ldrules.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MYA', 'Müügiarve', "
                "2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('MYYK', 'Müük', 'MYA', 1, 700, 2)",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (20, 20, 'Käibemaks 20%', 'KM20')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (9, 9, 'Käibemaks 9%', 'KM9')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, BAASHIND) "
                "VALUES ('LAUD', 'Voodrilaud', 'm', 1, 1, 12.5)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, JOON_KOOD, BAASHIND) "
                "VALUES ('KRUVI', 'Kruvi', 'tk', 1, 1, '4740000000017', 0.25)",
                "INSERT INTO PARTNER (PART_ID, NIMI, KOOD, TYYP_KOOD, ISIKU_TYYP) "
                "VALUES (900, 'Puidukoda', 'PK', 1, 0)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (901, 'Erikoda', 1, 0)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (902, 'Lepingukoda', 1, "
                "0)",
                "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, VAL_KOOD, HIND, FIX_HIND) "
                "VALUES (1, 901, 'LAUD', 'EUR', 11, 1)",
                "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) VALUES (1, 900, 'Ladu Tartus')",
                "INSERT INTO LEPING (LEPING_ID, NIMI) VALUES (1, 'Üldleping')",
                "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (2, 'Tarneleping', 902)",
            } });
    }

protected:
    // The scripted message boxes are put in place before the base opens anything. The form must be
    // stored before the descriptions are loaded, since they are read through a provider over the
    // same data module.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        store(700, form());
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
        TUTF8IniFile ini(dm->GetCompanyIniFileName());
        ini.WriteString(
            IniSectionPreferences, QStringLiteral("cbLDokRidaArtMuutOtsiHind"), QStringLiteral("true"));
        // Writes the changed preference out before the local ini object goes away, so that code
        // opening the file afterwards finds it.
        ini.UpdateFile();
    }
    // The module goes first because it was built on the data modules that the base takes down. The
    // partner chooser has to be emptied as well: a test sets it to a lambda that refers to its own
    // local variables, which are gone by now. The boxes go last, mirroring SetUp.
    void TearDown() override
    {
        module.reset();
        MasterDataSuite::TearDown();
        finders::NamedChoosers().ChoosePartner = nullptr;
        finders::ClearChoosers();
        boxes.reset();
    }
    // The finder needs the data modules, so it is created only after the base has done its part.
    void opened() override
    {
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsijaLadu>(*dm, *md);
    }
    // Runs in the reverse order of opened(): the document and the finder are released while the
    // data modules they refer to still exist.
    void closing() override
    {
        module.reset();
        finder.reset();
        MasterDataSuite::closing();
    }

    // Builds the smallest form the tests need, a single grid over L_DOK_READ with the price
    // column, and returns it as the bytes to be stored. The byte array is returned by value, so it
    // outlives the local buffer.
    static QByteArray form()
    {
        LDokForm f;
        TGridDesc *rows = f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        rows->DefineColumn(QStringLiteral("HIND_VAL"), QStringLiteral("Hind"), QStringLiteral("HIND_VAL"),
            true, true, kAlignRight, 64, true, QString(), false);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        return buffer.data();
    }
    // Saves a form in a transaction of its own and commits it, so that later transactions can read
    // it.
    void store(int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        // MATCHING on the id makes a repeated call overwrite the form. SetUp runs for each test,
        // and a plain insert would meet the same key again if the database is kept between tests.
        // Class 2 is the one the seed gives to MYA.
        q.setSQL(
            QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                           "VALUES (:ID, 2, 'Vorm', :SISU) MATCHING (VORM_ID)"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }

    // Starts a new document and drops the previous one. References taken earlier through head() or
    // row() are invalid after the next call.
    RuledLDok &make()
    {
        module = std::make_unique<RuledLDok>(*dm, *md);
        module->CreateLDok(QStringLiteral("MYYK"));
        // A fixed document date keeps the results independent of the day the tests run.
        head("DOK_KUUP").setAsDate(QDate(2026, 5, 1));
        return *module;
    }
    // Both accessors go through the current module, so make() must have run first; row() reads
    // whichever row the cursor stands on.
    db::Field &head(const char *name) { return *module->quLDokHead.FieldByName(QLatin1String(name)); }
    db::Field &row(const char *name) { return *module->quLDokRead.FieldByName(QLatin1String(name)); }
    // An empty field becomes an invalid QVariant. That lets a test tell empty from 0, which
    // AsInteger alone might blur.
    QVariant headValue(const char *name) { return head(name).IsNull() ? QVariant() : head(name).Value(); }
    QVariant rowValue(const char *name) { return row(name).IsNull() ? QVariant() : row(name).Value(); }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsijaLadu> finder;
    std::unique_ptr<RuledLDok> module;
};

TEST_F(LDokRules, APartnerTypedByIdCodeOrNameIsFoundAndAnyOtherTextGoesToTheList)
{
    // Filled by the chooser below, which also serves as proof that the list was opened at all.
    QString listed;
    int chosen = 0;
    finders::NamedChoosers().ChoosePartner = [&](const QString &text, db::Transaction *) {
        listed = text;
        return chosen ? QString::number(chosen) : QString();
    };
    // The seeded names Puidukoda, Erikoda and Lepingukoda all contain "koda", so that text cannot
    // settle on one partner and opens the list. A complete name, an id or a code with blanks
    // around it is settled without the list.
    struct Case {
        const char *typed;
        int chosen; // what the list gives; 0 cancels it
        QVariant expected; // the partner afterwards, starting from 901
        const char *listed; // the text the list opened with; null: no list
    } cases[] = {
        { "900", 0, 900, nullptr },
        { " PK ", 0, 900, nullptr },
        { "Puidukoda", 0, 900, nullptr },
        { "koda", 902, 902, "koda" },
        { "Tundmatu", 0, 901, "Tundmatu" },
        { "   ", 0, QVariant(), nullptr },
    };
    make();
    for (const Case &c : cases) {
        // Each case starts from 901, so a cancelled list can be seen to keep the old partner,
        // while blanks clear it.
        head("PART_ID").setAsInteger(901);
        // The dash marks that no list was opened; an empty text could not be told from a list
        // opened with nothing typed.
        listed = QStringLiteral("-");
        chosen = c.chosen;
        // setText takes the route of typed input, where the text is looked up; setAsInteger above
        // writes the id directly.
        head("PART_ID").setText(QLatin1String(c.typed));
        EXPECT_EQ(headValue("PART_ID"), c.expected) << c.typed;
        EXPECT_EQ(listed, c.listed ? QLatin1String(c.listed) : QLatin1String("-")) << c.typed;
    }
    EXPECT_TRUE((*boxes)->shown().empty());
}

TEST_F(LDokRules, APlaceOrContactWithoutAPartnerIsRefusedWithItsMessage)
{
    make();
    for (const char *field : { "PART_KOHT_ID", "ISIK_ID" }) {
        // Place 1 exists in the seed, so it is the missing partner that causes the refusal and not
        // an unknown place.
        head(field).setText(QStringLiteral("1"));
        EXPECT_TRUE(head(field).IsNull()) << field;
        // ASSERT stops the test here, since last() has nothing to return when no box was shown.
        ASSERT_FALSE((*boxes)->shown().empty()) << field;
        EXPECT_EQ((*boxes)->last().title, QStringLiteral("VIGA"));
        EXPECT_EQ((*boxes)->last().text, QStringLiteral("Määra partner"));
    }
    EXPECT_EQ((*boxes)->shown().size(), 2u);
}

TEST_F(LDokRules, APartnerChangeDropsThePlaceAndContactThatNoLongerFitAndAContractBringsItsPartner)
{
    make();
    // Another partner: its place and contact are not the new partner's.
    head("PART_ID").setAsInteger(900);
    // The place and contact are set after the partner, because a partner change is what empties
    // them.
    head("PART_KOHT_ID").setAsInteger(1);
    head("ISIK_ID").setAsInteger(5);
    head("PART_ID").setText(QStringLiteral("901"));
    EXPECT_EQ(headValue("PART_ID"), QVariant(901));
    EXPECT_TRUE(head("PART_KOHT_ID").IsNull());
    EXPECT_TRUE(head("ISIK_ID").IsNull());

    head("PART_ID").setAsInteger(900);
    head("PART_KOHT_ID").setAsInteger(1);
    head("ISIK_ID").setAsInteger(5);
    head("LEPING_ID").setAsInteger(1);
    // Blanks clear the partner; the place and contact go, the contract that
    // names no partner stays.
    head("PART_ID").setText(QStringLiteral("  "));
    EXPECT_TRUE(head("PART_ID").IsNull());
    EXPECT_TRUE(head("PART_KOHT_ID").IsNull());
    EXPECT_TRUE(head("ISIK_ID").IsNull());
    EXPECT_EQ(headValue("LEPING_ID"), QVariant(1));

    // A contract of a partner on a head without one brings its partner; a
    // later change to another partner drops the contract.
    head("LEPING_ID").setAsInteger(2);
    // The head's partner was cleared above, which is the condition for the contract to fill it in:
    // contract 2 belongs to 902.
    EXPECT_EQ(headValue("PART_ID"), QVariant(902));
    // The rule also runs when code sets the value, not only on typed text. Contract 2 belongs to
    // 902 and so cannot stay with 900.
    head("PART_ID").setAsInteger(900);
    EXPECT_TRUE(head("LEPING_ID").IsNull());
}

TEST_F(LDokRules, AnArticleTypedByCodeOrBarcodeBringsItsUnitAndItsPrice)
{
    // The first two cases differ only in the partner: 900 pays the base price 12.5 for LAUD, 901
    // its special price 11. The third finds KRUVI by its barcode.
    struct Case {
        const char *typed;
        int partId;
        const char *artId, *unit;
        double price;
    } cases[] = {
        { "laud", 900, "LAUD", "m", 12.5 },
        { "laud", 901, "LAUD", "m", 11 },
        { "4740000000017", 900, "KRUVI", "tk", 0.25 },
    };
    for (const Case &c : cases) {
        make();
        head("PART_ID").setAsInteger(c.partId);
        module->BatchMode = true;
        module->quLDokRead.Append();
        // The quantity is entered before the article, because typing the article sets off the
        // price search, which can read the row's other fields.
        row("KOGUS").setAsFloat(1);
        row("ART_ID").setText(QLatin1String(c.typed));
        EXPECT_EQ(row("ART_ID").AsString(), QLatin1String(c.artId)) << c.typed;
        EXPECT_EQ(row("YHIK").AsString(), QLatin1String(c.unit)) << c.typed;
        EXPECT_DOUBLE_EQ(row("HIND_VAL").AsFloat(), c.price) << c.typed << " " << c.partId;
        module->quLDokRead.Post();
    }
    // Blanks empty the article and its unit.
    module->quLDokRead.Edit();
    row("ART_ID").setText(QStringLiteral(" "));
    EXPECT_TRUE(row("ART_ID").AsString().isEmpty());
    EXPECT_TRUE(row("YHIK").IsNull());
}

TEST_F(LDokRules, AVatRateIsTypedByItsCodeInAnyCaseAndShownByIt)
{
    make();
    module->quLDokRead.Append();
    struct Case {
        const char *typed;
        QVariant expected;
    } cases[] = { { "km9", 9 }, { "KM20", 20 }, { " ", QVariant() } };
    for (const Case &c : cases) {
        // The typed text is a code and the stored value an id: "km9" gives 9, and a blank gives an
        // empty field.
        row("KM_ID").setText(QLatin1String(c.typed));
        EXPECT_EQ(rowValue("KM_ID"), c.expected) << c.typed;
    }
    row("KM_ID").setAsInteger(9);
    // Text(true) is the text for display, so the stored id 9 is shown as the code KM9.
    EXPECT_EQ(row("KM_ID").Text(true), QStringLiteral("KM9"));
}

TEST_F(LDokRules, AnAmountMayBeTypedAsACalculation)
{
    make();
    module->quLDokRead.Append();
    // Both the comma and the point serve as decimal sign: 2*3,5 gives 7, and 12.25 stays as it is.
    // The case -3 has to come last, since the check after the loop expects that amount to remain.
    struct Case {
        const char *typed;
        double expected;
    } cases[] = { { "2*3,5", 7 }, { "(10-4)/4", 1.5 }, { "12.25", 12.25 }, { "-3", -3 } };
    for (const Case &c : cases) {
        row("KOGUS").setText(QLatin1String(c.typed));
        EXPECT_DOUBLE_EQ(row("KOGUS").AsFloat(), c.expected) << c.typed;
    }
    // A text that is no number is refused and the amount stays.
    EXPECT_ANY_THROW(row("KOGUS").setText(QStringLiteral("kaks")));
    EXPECT_DOUBLE_EQ(row("KOGUS").AsFloat(), -3);
    // The refused text left by an exception, and even so the guard must not stay set, or later
    // input would be ignored.
    EXPECT_FALSE(module->SetByCode);
}

TEST_F(LDokRules, DatesTypedShortAreCompletedAndTheBestBeforeDateCountsDays)
{
    make();
    head("MAKSETAHTAEG").setText(QStringLiteral("5.3.26"));
    EXPECT_EQ(head("MAKSETAHTAEG").AsDate(), QDate(2026, 3, 5));
    head("MAKSETAHTAEG").setText(QStringLiteral("7.4"));
    // With no year typed the current one is used, so the expected date takes its year from the
    // clock.
    EXPECT_EQ(head("MAKSETAHTAEG").AsDate(), QDate(QDate::currentDate().year(), 4, 7));

    module->quLDokRead.Append();
    // A leading plus means days counted from the production date. With that date still empty there
    // is nothing to count from, and the field stays empty without a message.
    row("KOLBLIK_KUNI").setText(QStringLiteral("+30"));
    EXPECT_TRUE(row("KOLBLIK_KUNI").IsNull()) << "no production date";
    row("PARTII_TOOTM_AEG").setText(QStringLiteral("1.3.2024"));
    row("KOLBLIK_KUNI").setText(QStringLiteral("+30"));
    // 1 March plus 30 days is 31 March.
    EXPECT_EQ(row("KOLBLIK_KUNI").AsDate(), QDate(2024, 3, 31));
    EXPECT_TRUE((*boxes)->shown().empty());
    row("KOLBLIK_KUNI").setText(QStringLiteral("+3x"));
    // The unreadable day count leaves the earlier date in place and shows one message.
    EXPECT_EQ(row("KOLBLIK_KUNI").AsDate(), QDate(2024, 3, 31));
    ASSERT_EQ((*boxes)->shown().size(), 1u);
    EXPECT_EQ((*boxes)->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(
        (*boxes)->last().text, QStringLiteral("'+3x' ei ole sobiv väärtus kuupäevale ega päevade arvule"));
}

TEST_F(LDokRules, WhileCodeWritesTheGuardedRulesStandStillAndKeyTextsPassUnchanged)
{
    make();
    head("PART_ID").setAsInteger(901);
    module->quLDokRead.Append();
    row("KOGUS").setAsFloat(2);
    // The guard is set by hand here, as if code were in the middle of writing fields. The partner
    // and quantity then ignore typed text, while the article and VAT fields store the text as a
    // plain key: "laud" stays in small letters and 9 is taken as an id, not a code.
    module->SetByCode = true;
    module->BatchMode = true;
    head("PART_ID").setText(QStringLiteral("900"));
    row("KOGUS").setText(QStringLiteral("5"));
    row("ART_ID").setText(QStringLiteral("laud"));
    row("KM_ID").setText(QStringLiteral("9"));
    EXPECT_EQ(headValue("PART_ID"), QVariant(901));
    EXPECT_DOUBLE_EQ(row("KOGUS").AsFloat(), 2);
    EXPECT_EQ(row("ART_ID").AsString(), QStringLiteral("laud"));
    EXPECT_EQ(rowValue("KM_ID"), QVariant(9));
    // The rules leave a guard they did not set themselves, so the outer writer keeps its
    // protection.
    EXPECT_TRUE(module->SetByCode);
    module->SetByCode = false;
    module->BatchMode = false;
    module->quLDokRead.Post();

    // A value chosen in a lookup is written with the guard held, and only
    // while the document is being edited.
    module->SetChosenValue(QStringLiteral("PART_ID"), QStringLiteral(" 900 "));
    EXPECT_EQ(headValue("PART_ID"), QVariant(900));
    EXPECT_FALSE(module->SetByCode);
    // A blank choice changes nothing here, unlike blanks typed into the partner field, which clear
    // it.
    module->SetChosenValue(QStringLiteral("PART_ID"), QStringLiteral("  "));
    EXPECT_EQ(headValue("PART_ID"), QVariant(900));
}

TEST_F(LDokRules, TheHeadsIntrastatKindReplacesTheRowsThatHadTheOldOne)
{
    make();
    head("ISTAT_TEH_LIIK_KOOD").setAsString(QStringLiteral("11"));
    // One row has the head's old kind, one another kind and one none, so each way a row can relate
    // to the change is covered.
    for (QVariant kood : { QVariant(QStringLiteral("11")), QVariant(QStringLiteral("12")), QVariant() }) {
        module->quLDokRead.Append();
        row("ISTAT_TEH_LIIK_KOOD").setValue(kood);
        module->quLDokRead.Post();
    }
    // Walks all rows and joins their kinds, with a dash for an empty one. It moves the cursor, so
    // row() no longer points to the row it did before the call.
    const auto rows = [this] {
        QStringList values;
        for (module->quLDokRead.First(); !module->quLDokRead.Eof(); module->quLDokRead.Next())
            values << (row("ISTAT_TEH_LIIK_KOOD").IsNull() ? QStringLiteral("-")
                                                           : row("ISTAT_TEH_LIIK_KOOD").AsString());
        return values.join(QLatin1Char(' '));
    };
    head("ISTAT_TEH_LIIK_KOOD").setAsString(QStringLiteral("21"));
    // Only the row with 11 follows the head to 21; the 12 and the empty one stay.
    EXPECT_EQ(rows(), QStringLiteral("21 12 -"));
    head("ISTAT_TEH_LIIK_KOOD").Clear();
    // Clearing the head is broader than replacing: the row with 12 is emptied too, although it
    // never matched the head.
    EXPECT_EQ(rows(), QStringLiteral("- - -"));
}

TEST_F(LDokRules, ADescriptionShowsOnOneLineAndAnEmptyOneInvitesText)
{
    make();
    db::Field &f = head("L_DOK_KIRJELDUS1");
    f.setText(QStringLiteral("Esimene\r\nteine\nkolmas "));
    EXPECT_EQ(f.AsString(), QStringLiteral("Esimene\r\nteine\nkolmas ")) << "stored as typed";
    // Each line break character becomes one blank, so the pair \r\n leaves two and a lone \n
    // leaves one. The blank at the end is kept.
    EXPECT_EQ(f.Text(true), QStringLiteral("Esimene  teine kolmas "));
    EXPECT_EQ(f.Text(false), QStringLiteral("Esimene\r\nteine\nkolmas "));
    f.setText(QStringLiteral("  "));
    EXPECT_TRUE(f.IsNull());
    // The invitation appears only in the display text. The text for editing stays empty, so the
    // invitation is not offered as content to edit.
    EXPECT_EQ(f.Text(true), QStringLiteral("(kirjuta selgitus)"));
    EXPECT_EQ(f.Text(false), QString());
}

} // namespace
} // namespace ldokrulestest
