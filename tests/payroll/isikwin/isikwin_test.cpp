#include "common/dbcore/maindata.h"
#include "common/finders/datasetfilter.h"
#include "common/registers/personcards.h"
#include "common/services/lookupservices.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "payroll/isikwin/isikukaardidmdi.h"
#include "payroll/isikwin/isikuklassid.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/lookups/lookupstandin.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <memory>

namespace
{

// Six persons: Tamm with a replaced first version, Ojamaa deleted, Kask
// gone since 2020, Inimene new, Paju being corrected; packages, schedules
// and classes as the cases need them.
class EmployeeList : public companytest::CompanySuite<EmployeeList>
{
public:
    static void makeCompanies()
    {
        // The statements run from parents to children: persons before their cards, then the
        // packages, schedules and classes, then the rows that link persons to them.
        QStringList seed;
        // Seven cards for six persons. In these rows state 0 is a valid card, 1 a replaced one, 2
        // a deleted one, 4 one being corrected and 5 a new one. The filter for valid cards accepts
        // both 0 and 4, which is why Paju appears among the valid ones below.
        const struct {
            int id, version, state;
            const char *first, *last, *code, *left, *pension;
        } cards[] = {
            { 1, 1, 1, "Jüri", "Tamm", "38001010001", nullptr, "2010-03-01" },
            { 1, 2, 0, "Jüri", "Tamm", "38001010001", nullptr, "2010-03-01" },
            { 2, 1, 0, "Mari", "Mets", "49002020002", nullptr, nullptr },
            { 3, 1, 2, "Ants", "Ojamaa", "37003030003", nullptr, nullptr },
            { 4, 1, 0, "Kati", "Kask", "48004040004", "2020-01-31", nullptr },
            { 5, 1, 5, "Uus", "Inimene", "39005050005", nullptr, nullptr },
            { 6, 1, 4, "Peeter", "Paju", "38506060006", nullptr, "2005-01-01" },
        };
        // Turns a null pointer into SQL NULL and quotes the rest as it stands. An apostrophe
        // inside is not doubled, so the card texts must not contain one.
        const auto sql = [](const char *value) {
            return value ? QStringLiteral("'%1'").arg(QString::fromUtf8(value)) : QStringLiteral("NULL");
        };
        for (const auto &c : cards) {
            // The person row belongs to the first version only; Tamm's second card refers to the
            // row his first one added.
            if (c.version == 1)
                seed << QStringLiteral("INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON) VALUES (%1, 1)")
                            .arg(c.id);
            // The numbers fill %1 to %3 first, then one call with five strings fills %4 to %8 in a
            // single pass, so a percent sign in a value could not be taken for a placeholder.
            seed << QStringLiteral("INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                                   "ISIKUKOOD, TOOSUHE_ALATES, TOOSUHTE_LOPP, KOG_PENS_ALATES) VALUES "
                                   "(%1, %2, %3, %4, %5, %6, '2015-01-01', %7, %8)")
                        .arg(c.id)
                        .arg(c.version)
                        .arg(c.state)
                        .arg(sql(c.first), sql(c.last), sql(c.code), sql(c.left), sql(c.pension));
        }
        // These inserts name no columns and so depend on the column order of the tables. The
        // doubled apostrophe stores the name O'Brieni kontor.
        seed << QStringLiteral("INSERT INTO PALGA_PAKETID VALUES (1, 'Kuupalk')")
             << QStringLiteral("INSERT INTO TOOGRAAFIKU_KIRJELDUS VALUES (1, 'Päevane', 1, 0)")
             << QStringLiteral("INSERT INTO I_K_KLASSID VALUES (1, 'Lao meeskond')")
             << QStringLiteral("INSERT INTO I_K_KLASSID VALUES (2, 'O''Brieni kontor')");
        // %1 stands twice, so the person's id is also the id of the package row. The ended package
        // below takes 4, which this loop leaves free.
        for (int person : { 1, 2, 6 })
            seed << QStringLiteral("INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, "
                                   "PALGA_PAKETID_ID, KEHTIB_ALATES) VALUES (%1, %1, 1, '2020-01-01')")
                        .arg(person);
        // A package that ended counts as none.
        seed << QStringLiteral(
            "INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, "
            "KEHTIB_ALATES, KEHTIB_KUNI) VALUES (4, 4, 1, '2015-01-01', '2019-12-31')");
        // Mari Mets (2) is left out, which makes her the one valid, employed person without a
        // schedule. Kask has one although he has left.
        for (int person : { 1, 4, 6 })
            seed << QStringLiteral("INSERT INTO ISIKU_TOOGRAAFIKUD (I_K_ID, TG_KIRJELDUS_ID, KEHTIV_ALATES) "
                                   "VALUES (%1, 1, '2020-01-01')")
                        .arg(person);
        // Class 1 gets Tamm and Paju, class 2 gets Mets, so a filter on both classes gives three
        // persons and a filter on one tells them apart.
        seed << QStringLiteral("INSERT INTO ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) VALUES (1, 1)")
             << QStringLiteral("INSERT INTO ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) VALUES (6, 1)")
             << QStringLiteral("INSERT INTO ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) VALUES (2, 2)");
        addCompany({ .code = QStringLiteral("IKL"), .file = QStringLiteral("ikl.fdb"), .seed = seed });
    }

protected:
    // The list window is constructed without arguments, so the global pointer and the card module
    // have to be ready before a case asks for a window.
    void opened() override
    {
        dmTolvarMainData = dm.get();
        cards = std::make_unique<TdmIsikuKaardid>(*dm);
        services::MakePensionAware(*cards);
        lookupstandin::WriteServiceSettings(QFileInfo(dm->GetIniFileName()).path(), standIn.url());
    }
    // The window goes first because it shows the card module's dataset. The remembered filters are
    // dropped as well, so that the next case can count on the default ones.
    void closing() override
    {
        list.reset();
        FreeDataSetFilters();
        cards.reset();
        dmTolvarMainData = nullptr;
    }

    // Gives a fresh window and makes references to the earlier one invalid. The explicit reset
    // matters: assignment alone would construct the new window while the old one still existed.
    TfmIsikuKaardidMdi &newList()
    {
        list.reset();
        list = std::make_unique<TfmIsikuKaardidMdi>();
        return *list;
    }

    // "id:version" of the rows the list shows, in its order.
    QStringList shown() const
    {
        // Reads the shared dataset and not the grid, and leaves its cursor at the end.
        db::DataSet &rows = cards->quIsikuKaardidMdi;
        QStringList keys;
        for (rows.First(); !rows.Eof(); rows.Next())
            keys << rows.FieldByName(QStringLiteral("I_K_ID"))->AsString() + QLatin1Char(':')
                    + rows.FieldByName(QStringLiteral("VERSIOON"))->AsString();
        // Sorted as text, so a comparison tells which rows are present and says nothing of the
        // order on the screen. Expected lists must be written in this sorted order.
        keys.sort();
        return keys;
    }

    // Answers the pension requests and keeps them, so a case can count how many were sent.
    lookupstandin::LookupStandIn standIn;
    std::unique_ptr<TdmIsikuKaardid> cards;
    std::unique_ptr<TfmIsikuKaardidMdi> list;
};

// Each case names the full set of expected rows, so a filter that lets too much through fails just
// like one that drops too much.
TEST_F(EmployeeList, EachFilterNarrowsTheCardsItNames)
{
    struct Case {
        const char *what;
        bool valid, leavers, noPackage, noSchedule;
        const char *id, *name, *klass;
        QStringList rows;
    };
    // For example, " 2..4 " covers Mets, Ojamaa and Kask; Ojamaa's card is deleted and falls out,
    // which leaves 2:1 and 4:1. Without a valid package there are Ojamaa and Inimene, who never
    // had one, and Kask, whose package ended in 2019; among valid cards only Kask remains. The
    // last name would match everything if it were read as part of the statement, so an empty
    // result shows that it is compared as text.
    const Case cases[] = {
        { "valid cards of the employed", true, false, false, false, "", "", "", { "1:2", "2:1", "6:1" } },
        { "valid cards, leavers too", true, true, false, false, "", "", "", { "1:2", "2:1", "4:1", "6:1" } },
        { "every state but replaced and being changed", false, true, false, false, "", "", "",
            { "1:2", "2:1", "3:1", "4:1", "5:1", "6:1" } },
        { "an id range", true, true, false, false, " 2..4 ", "", "", { "2:1", "4:1" } },
        { "an id list", false, true, false, false, "1;6", "", "", { "1:2", "6:1" } },
        { "surname first", true, false, false, false, "", "Tamm Jüri", "", { "1:2" } },
        { "whole name in any case", true, false, false, false, "", "  mari mets ", "", { "2:1" } },
        { "a part of a name", true, true, false, false, "", "aju", "", { "6:1" } },
        { "either of two classes", true, false, false, false, "", "", "1;2", { "1:2", "2:1", "6:1" } },
        { "a class by a word of its name", true, false, false, false, "", "", "meeskond", { "1:2", "6:1" } },
        { "a class name with a quote", true, false, false, false, "", "", "o'brien", { "2:1" } },
        { "no package valid today", true, true, true, false, "", "", "", { "4:1" } },
        { "no package, any state", false, true, true, false, "", "", "", { "3:1", "4:1", "5:1" } },
        { "no schedule valid today", true, false, false, true, "", "", "", { "2:1" } },
        { "a name and a class together", true, false, false, false, "", "Paju", "1", { "6:1" } },
        { "a name nobody has", true, true, false, false, "", "x' OR 'a'='a", "", {} },
    };
    TfmIsikuKaardidMdi &window = newList();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One window serves all the cases, so every filter control is set each time; one left out
        // would keep the value of the case before.
        window.cbAinultKehtivad->setChecked(c.valid);
        window.cbNaitaTooltLahkunud->setChecked(c.leavers);
        window.cbPalgaPakettPuudub->setChecked(c.noPackage);
        window.cbTooGraafikPuudub->setChecked(c.noSchedule);
        window.edNr->setText(QString::fromUtf8(c.id));
        window.edNimi->setText(QString::fromUtf8(c.name));
        window.edIsikuKlassFilt->setText(QString::fromUtf8(c.klass));
        window.RunQuery();
        EXPECT_EQ(shown(), c.rows);
    }
}

// A deleted card and one whose employment ended before this month are
// struck out, the deleted one grey as well; a valid one is drawn plain.
TEST_F(EmployeeList, DeletedAndEndedCardsAreStruckOut)
{
    // Both boxes are changed from their defaults because Ojamaa's deleted card and Kask's ended
    // one would otherwise be missing from the grid.
    TfmIsikuKaardidMdi &window = newList();
    window.cbAinultKehtivad->setChecked(false);
    window.cbNaitaTooltLahkunud->setChecked(true);
    window.RunQuery();
    db::DataSet &rows = cards->quIsikuKaardidMdi;
    QAbstractItemModel *model = window.DBGrid1->model();
    const QColor text = window.DBGrid1->palette().color(QPalette::Text);
    for (int row = 0; row < rows.RecordCount(); ++row) {
        // Records count from 0 here like the model's rows, so the id read next and the cell drawn
        // belong to the same card.
        rows.setRecNo(row);
        const int id = rows.FieldByName(QStringLiteral("I_K_ID"))->AsInteger();
        SCOPED_TRACE(id);
        QStyleOptionViewItem option;
        // The option starts with the grid's own font and palette, so a difference found afterwards
        // was made by the draw handler.
        option.initFrom(window.DBGrid1);
        window.DBGrid1DrawColumnCell(option, model->index(row, 0));
        EXPECT_EQ(option.font.strikeOut(), id == 3 || id == 4);
        // Kask (4) is struck out but keeps the normal text colour; Ojamaa (3) alone changes
        // colour.
        EXPECT_EQ(option.palette.color(QPalette::Text) != text, id == 3);
    }
}

TEST_F(EmployeeList, AWrongIdIsToldAndTheRowsStay)
{
    TfmIsikuKaardidMdi &window = newList();
    window.cbNaitaTooltLahkunud->setChecked(true);
    window.RunQuery();
    const QStringList before = shown();
    // The 4 is a good id, yet the bad bound before it must reject the whole filter. If the good
    // part were applied, only 4:1 would be left.
    window.edNr->setText(QStringLiteral("2..x;4"));
    try {
        window.ApplyFilter();
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x' ei ole sobiv täisarvu formaat"));
    }
    EXPECT_EQ(shown(), before);
}

// The next list starts with the last one's filter, the classifier's hint
// included, and shows the same rows; typing in the classifier drops the hint.
TEST_F(EmployeeList, TheNextListStartsWithTheLastFilter)
{
    {
        // No query is run before the rows are read, so this also checks that a new window loads
        // its list by itself with the default filter.
        TfmIsikuKaardidMdi &window = newList();
        EXPECT_TRUE(window.cbAinultKehtivad->isChecked());
        EXPECT_FALSE(window.cbNaitaTooltLahkunud->isChecked());
        EXPECT_EQ(shown(), (QStringList { "1:2", "2:1", "6:1" }));
        window.cbAinultKehtivad->setChecked(false);
        window.cbNaitaTooltLahkunud->setChecked(true);
        window.cbPalgaPakettPuudub->setChecked(true);
        window.edNimi->setText(QStringLiteral("i"));
        window.edIsikuKlassFilt->setText(QStringLiteral("1;2"));
        window.edIsikuKlassFilt->setToolTip(QStringLiteral("Lao meeskond"));
        window.RunQuery();
    }
    const QStringList before = shown();
    // Tamm, Mets and Paju are the ones with a class, and all three have a valid package, so nobody
    // is left. The default filter would give three rows, which makes the empty list a usable sign
    // that the next window applies the remembered one.
    EXPECT_EQ(before, (QStringList {}));
    {
        TfmIsikuKaardidMdi &window = newList();
        EXPECT_FALSE(window.cbAinultKehtivad->isChecked());
        EXPECT_TRUE(window.cbNaitaTooltLahkunud->isChecked());
        EXPECT_TRUE(window.cbPalgaPakettPuudub->isChecked());
        EXPECT_FALSE(window.cbTooGraafikPuudub->isChecked());
        EXPECT_EQ(window.edNimi->text(), QStringLiteral("i"));
        EXPECT_EQ(window.edIsikuKlassFilt->text(), QStringLiteral("1;2"));
        EXPECT_EQ(window.edIsikuKlassFilt->toolTip(), QStringLiteral("Lao meeskond"));
        EXPECT_EQ(shown(), before);
        window.edIsikuKlassFilt->setFocus();
        // Position 3 is the end of "1;2", so the typed keys give "1;2;3". Real key presses are
        // needed because a line edit reports typing separately from text set by the program.
        window.edIsikuKlassFilt->setCursorPosition(3);
        QTest::keyClicks(window.edIsikuKlassFilt, QStringLiteral(";3"));
        EXPECT_EQ(window.edIsikuKlassFilt->toolTip(), QString());
        window.edIsikuKlassFilt->clear();
        window.edNimi->clear();
        window.RunQuery();
    }
    // Kask and Ojamaa have no package; Inimene is new and has none.
    EXPECT_EQ(shown(), (QStringList { "3:1", "4:1", "5:1" }));
}

TEST_F(EmployeeList, ThePensionCheckCorrectsTheCardsThatDifferAndTellsWho)
{
    // The same answer goes to whoever is asked. Tamm already has 2010-03-01, Mets has no date and
    // Paju has 2005-01-01, so two of the three differ.
    standIn.setAnswer(lookupstandin::kPensionPath,
        lookupstandin::Xml(R"(<R><P CONTRIBUTION_BEGIN_DATE="20100301" Y_2010="N" Y_2014_2017="N"/></R>)"));
    TfmIsikuKaardidMdi &window = newList();
    // Must exist before the check is triggered, as it collects the message boxes. Its count runs
    // on through the case: 1, still 1, then 2.
    ui::ScriptedScope boxes;
    window.Kontrolliisikutekogumispensioniinfot1->trigger();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Kogumispensioni andmed muutusid:\r\n* Mari Mets\r\n* Peeter Paju"));
    // Tamm, Mets and Paju are asked. Kask has left, and the cards of Ojamaa and Inimene are not
    // valid ones.
    EXPECT_EQ(standIn.requests(lookupstandin::kPensionPath).size(), 3);
    // Written and committed, the other versions left as they were.
    EXPECT_EQ(rows(QStringLiteral("SELECT I_K_ID, VERSIOON, KOG_PENS_ALATES FROM ISIKU_KAARDID WHERE "
                                  "KOG_PENS_ALATES = '2010-03-01' ORDER BY I_K_ID, VERSIOON")),
        (QList<QVariantList> { { 1, 1, QDate(2010, 3, 1) }, { 1, 2, QDate(2010, 3, 1) },
            { 2, 1, QDate(2010, 3, 1) }, { 6, 1, QDate(2010, 3, 1) } }));

    // Nothing differs now: nothing is shown.
    window.Kontrolliisikutekogumispensioniinfot1->trigger();
    EXPECT_EQ(boxes->messages().size(), 1u);

    // A registry that fails is told person by person; the cards stay.
    lookupstandin::Answer failed = lookupstandin::Xml("<R/>");
    failed.status = 502;
    standIn.setAnswer(lookupstandin::kPensionPath, failed);
    window.Kontrolliisikutekogumispensioniinfot1->trigger();
    ASSERT_EQ(boxes->messages().size(), 2u);
    const QStringList lines = boxes->last().text.split(QStringLiteral("\r\n"));
    // One heading and a line for each of the three persons asked, Tamm included, whose data had
    // not differed before.
    ASSERT_EQ(lines.size(), 4) << boxes->last().text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("TEKKISID VEAD:"));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("* ")) && lines[i].contains(QStringLiteral(": ")))
            << lines[i].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("* Mari Mets: "))
        || lines[1].startsWith(QStringLiteral("* Jüri Tamm: ")));
    // The same four cards as after the first check: both of Tamm's, which were seeded with this
    // date, and the two corrected ones.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ISIKU_KAARDID WHERE KOG_PENS_ALATES = '2010-03-01'"))
                  .toInt(),
        4);
}

// The classes are searched by a whole id or a part of the name, bound as
// typed; a code that is no number finds nothing.
TEST_F(EmployeeList, PersonClassesAreSearchedByIdAndName)
{
    // Declared before the list, which works in this module's transaction, and therefore destroyed
    // after it.
    TdmTooPalkFirma payroll(*dm);
    std::unique_ptr<TfmIsikuKaardiKlassid> classes(
        TfmListBaas::NewList<TfmIsikuKaardiKlassid>(nullptr, payroll.quIsiku_K_Klassid.transaction(), 0));
    // Code and name must both match: class 1 is Lao meeskond, so "1" with "kontor" finds nothing.
    // "1x" must not be read as 1, while blanks around a number are ignored.
    const struct {
        const char *code, *name;
        QStringList rows;
    } cases[] = {
        { "", "", { "Lao meeskond", "O'Brieni kontor" } },
        { " 2 ", "", { "O'Brieni kontor" } },
        { "1x", "", {} },
        { "", "o'brien", { "O'Brieni kontor" } },
        { "", "x' OR 'a'='a", {} },
        { "1", "kontor", {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        classes->edKood->setText(QString::fromUtf8(c.code));
        classes->edNimi->setText(QString::fromUtf8(c.name));
        classes->RunQuery(true);
        // These names are not sorted, so the first case, with its two rows, also checks the order
        // of the list.
        QStringList names;
        db::DataSet &rows = *classes->GetDataSet();
        for (rows.First(); !rows.Eof(); rows.Next())
            names << rows.FieldByName(QStringLiteral("I_K_KLASS_NIMI"))->AsString();
        EXPECT_EQ(names, c.rows);
    }
    // The last case left the list empty, so there is no row to choose and the code stays empty.
    classes->StoreSelection();
    EXPECT_EQ(classes->ResultCode, QString());
    classes->edKood->setText(QStringLiteral("2"));
    classes->edNimi->clear();
    classes->RunQuery(true);
    classes->StoreSelection();
    EXPECT_EQ(classes->ResultCode, QStringLiteral("2"));
    EXPECT_EQ(classes->ResultName, QStringLiteral("O'Brieni kontor"));
}

TEST(PensionCheckReport, BothBlocksAreJoinedByAnEmptyLine)
{
    TKogPensKontroll result;
    // With nothing changed and nothing failed the text is empty; the check on the list shows no
    // box in that situation.
    EXPECT_EQ(result.Teade(), QString());
    result.Muutunud << QStringLiteral("* A B");
    result.Vead << QStringLiteral("* C D: Vigane isikukood") << QStringLiteral("* E F: viga");
    // Each block is its heading followed by its lines, joined by CR LF. The doubled CR LF between
    // the blocks makes the empty line.
    EXPECT_EQ(result.Teade(),
        QStringLiteral("Kogumispensioni andmed muutusid:\r\n* A B\r\n\r\nTEKKISID VEAD:\r\n* C D: Vigane "
                       "isikukood\r\n* E F: viga"));
}

} // namespace
