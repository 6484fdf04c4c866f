/*
 * Drives the person card list and the person data form through their own widgets and compares the
 * rows, results and messages with a small seeded company. PersonFormsSuite seeds the cards, owns
 * the card data module and queues the answers to message boxes and modal windows; PersonCardList
 * and PersonDataForm add helpers for one window each. The windows work on datasets they share with
 * the tests, so a test places the cursor before it accepts a row or builds a form, and reads the
 * outcome from the same dataset or with SQL. An answer has to be queued before the step that asks
 * for it. Callbacks in registers::Links() stand for the windows that the code under test would
 * open.
 */
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/personcard.h"
#include "common/registers/personcardlist.h"
#include "common/registers/personcards.h"
#include "common/registers/persondataform.h"
#include "common/registers/registerlinks.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <memory>

namespace
{

// One installation for the list and the form: company PFRM with cards in
// every state and with ends of employment around today.
class PersonFormsSuite : public companytest::MasterDataSuite<PersonFormsSuite>
{
public:
    // The seed fixes the expected rows of the list tests: a card added here, or a changed name,
    // state or end, shifts their "id/version" lists. Surnames differ from card to card, so the
    // sort order is unambiguous: Karu 8, Kask 3, Lepp 6, Mets 1, Saar 4, Tamm 2, Toom 7, Uus 5.
    static void makeCompanies()
    {
        // The country comes first because the company row, and later the persons and partners,
        // refer to the code EE.
        commonSql(
            QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) VALUES "
                           "('EE', 'Eesti', 1, 1, 1)"));
        // Builds one INSERT. The end and the ground go in as raw SQL, so the caller passes NULL,
        // an expression such as CURRENT_DATE, or a literal with its own quotes. The last columns
        // are derived from the key so that a test can recognise the card: id 3, version 1 gives
        // OBJ3, project 31 and contract 103.
        const auto card = [](int id, int version, int state, const char *first, const char *last,
                              const char *end, const char *ground) {
            return QStringLiteral(
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                "TOOSUHE_ALATES, TOOSUHTE_LOPP, TL_LOPET_LIIK_KOOD, OBJKL_KOOD, PROJEKT_ID, "
                "LEPING_ID) VALUES (%1, %2, %3, '%4', '%5', '2020-01-15', %6, %7, 'OBJ%1', "
                "%1%2, 10%1)")
                .arg(id)
                .arg(version)
                .arg(state)
                .arg(QString::fromUtf8(first), QString::fromUtf8(last), QLatin1String(end),
                    QLatin1String(ground));
        };
        addCompany({ .code = QStringLiteral("PFRM"),
            .file = QStringLiteral("pfrm.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = {
                // Still employed, with a termination ground but no end.
                card(1, 1, 0, "Mari", "Mets", "NULL", "'OMA'"),
                // A replaced version and the valid one.
                card(2, 1, 1, "Jüri", "Tamm", "NULL", "NULL"),
                card(2, 2, 0, "Jüri", "Tamm", "NULL", "NULL"),
                card(3, 1, 0, "Ants", "Kask", "DATEADD(-1 DAY TO CURRENT_DATE)", "'TLS88'"),
                card(4, 1, 0, "Eva", "Saar", "CURRENT_DATE", "'OMA'"),
                card(5, 1, 2, "Uku", "Uus", "NULL", "NULL"), // deleted
                card(6, 1, 5, "Liis", "Lepp", "NULL", "NULL"), // new, not saved
                // The valid version while a new one is being changed.
                card(7, 1, 4, "Tiit", "Toom", "NULL", "NULL"),
                card(7, 2, 3, "Tiit", "Toom", "NULL", "NULL"),
                card(8, 1, 0, "Kati", "Karu", "DATEADD(30 DAY TO CURRENT_DATE)", "NULL"),
            } });
    }

protected:
    // The stored search is erased before each test, since the list fills its fields from the last
    // one and a leftover name would narrow the next test's rows. The program directory is set
    // first, before the ini file name is asked for.
    void SetUp() override
    {
        boxes->setStrict(true);
        // Turns a problem with the scripted boxes into a failure of the running test.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
        SetExeDir(site->dir());
        TUTF8IniFile(GetIniFileName()).EraseSection(QStringLiteral("ISIKUKAARDI_OTSING"));
        MasterDataSuite::SetUp();
    }
    // The links are replaced by empty ones because the tests install lambdas that capture their
    // local variables by reference; those are gone once the test body ends. The final check
    // catches a queued answer whose question never came.
    void TearDown() override
    {
        MasterDataSuite::TearDown();
        registers::Links() = registers::TRegisterLinks();
        EXPECT_EQ(boxes->pendingAnswers(), 0u) << "answers left unused";
    }
    // The card module is built on dm, so it can only be made after the base class has opened the
    // company.
    void opened() override
    {
        MasterDataSuite::opened();
        cards = std::make_unique<TdmIsikuKaardid>(*dm);
    }
    // Reverse order of opened(): the module goes before the base class closes what it was built
    // on.
    void closing() override
    {
        cards.reset();
        MasterDataSuite::closing();
    }

    // Owned by the fixture and shared with the lists: its query quIsikuKaardid is the one a list
    // searches, which lets a test look at the result without going through the grid.
    std::unique_ptr<TdmIsikuKaardid> cards;
    ui::ScriptedScope boxes;
};

// Tests of the card list. The expected rows are written as "id/version", because one card can have
// several versions and the list has to pick the right one.
class PersonCardList : public PersonFormsSuite
{
protected:
    // Opens a list without running it modally, so the test clicks its buttons itself and owns the
    // window. With no transaction given, the list works in the card module's own.
    std::unique_ptr<TfmIsikuKaardidList> openList(int readOnly = 0, db::Transaction *transaction = nullptr)
    {
        return std::unique_ptr<TfmIsikuKaardidList>(TfmListBaas::NewList<TfmIsikuKaardidList>(
            nullptr, readOnly, false, transaction ? transaction : &cards->trIsikuKaardid));
    }
    // The rows the list shows, as "id/version".
    QStringList shown()
    {
        // Reads the shared dataset, so the result belongs to whichever list searched last. A
        // closed dataset gives an empty list, the same as a search without hits; a test that has
        // to tell them apart checks Active().
        db::Query &q = cards->quIsikuKaardid;
        QStringList out;
        if (!q.Active()) return out;
        // All rows are fetched before RecordCount() is used as the limit of the loop.
        q.FetchAll();
        const int id = q.FieldByName(QStringLiteral("I_K_ID"))->Index();
        const int version = q.FieldByName(QStringLiteral("VERSIOON"))->Index();
        for (int row = 0; row < q.RecordCount(); ++row)
            out << q.textAt(row, id) + QLatin1Char('/') + q.textAt(row, version);
        return out;
    }
    static QStringList ids(std::initializer_list<const char *> list)
    {
        QStringList out;
        for (const char *s : list)
            out << QLatin1String(s);
        return out;
    }
};

} // namespace

TEST_F(PersonCardList, TheValidCardsShowByDefaultAndTheCheckBoxesWidenOrNarrow)
{
    auto list = openList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Isikukaardid"));
    EXPECT_EQ(list->btOk->text(), QStringLiteral("&Ava"));
    EXPECT_TRUE(list->cbAinultKehtivad->isChecked());
    EXPECT_EQ(
        list->cbAinultKehtivad->toolTip(), QStringLiteral("Ainult kehtivad kaardid / Ka kustutatud jms"));
    EXPECT_TRUE(list->cbNaitaTooltLahkunud->isChecked());
    // The casts give the braced list one common element type, which the loop needs to deduce it.
    for (QWidget *w : { static_cast<QWidget *>(list->cbPalgaPakettPuudub),
             static_cast<QWidget *>(list->cbTooGraafikPuudub), static_cast<QWidget *>(list->edIsikuKlassFilt),
             static_cast<QWidget *>(list->lbIsikuKlassFilt) }) {
        // isHidden() tells of the widget's own state. isVisible() would also be false for a widget
        // whose window is not shown.
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    }
    // Only adding: cards change in their editor.
    EXPECT_FALSE(list->btLias->isHidden());
    EXPECT_TRUE(list->btKustuta->isHidden());
    EXPECT_TRUE(list->btMuuda->isHidden());

    struct Case {
        bool validOnly, leavers;
        QStringList rows;
    };
    // Clearing the first box adds only the states 2 and 5, cards 5 and 6. The replaced version 2/1
    // and the version under change 7/2 appear in none of the cases.
    const Case cases[] = {
        // Surname, first name, version: states 0 and 4, also those who left.
        { true, true, ids({ "8/1", "3/1", "1/1", "4/1", "2/2", "7/1" }) },
        { false, true, ids({ "8/1", "3/1", "6/1", "1/1", "4/1", "2/2", "7/1", "5/1" }) },
        // An end of employment yesterday hides the card; today or later not.
        { true, false, ids({ "8/1", "1/1", "4/1", "2/2", "7/1" }) },
        { false, false, ids({ "8/1", "6/1", "1/1", "4/1", "2/2", "7/1", "5/1" }) },
    };
    // The boxes alone are not relied on to renew the rows: each case sets both and then searches
    // with the button.
    for (const Case &c : cases) {
        list->cbAinultKehtivad->setChecked(c.validOnly);
        list->cbNaitaTooltLahkunud->setChecked(c.leavers);
        list->btOtsi->click();
        EXPECT_EQ(shown(), c.rows) << c.validOnly << c.leavers;
    }
    // A deleted card is drawn struck out, a valid one not.
    const auto struck = [&list](int row) {
        // Each call starts from a fresh option, so a strike-out set for one row cannot carry over
        // to the next.
        QStyleOptionViewItem option;
        list->DBGrid1DrawColumnCell(option, list->DBGrid1Model->index(row, 0));
        return option.font.strikeOut();
    };
    // The row numbers refer to the last case above, where 5/1 is the seventh row and 8/1 the
    // first. Reordering the cases would break them.
    EXPECT_TRUE(struck(6)); // 5/1
    EXPECT_FALSE(struck(0)); // 8/1
}

// The payroll program's list shows its filters and they narrow the rows: a
// pay package valid today, classifiers by their ids or a part of the name.
TEST_F(PersonCardList, ThePayrollListNarrowsByPayPackageAndClassifier)
{
    // The switch is global and is set before the list is opened, as the list shows or hides its
    // filters by it.
    registers::SetPayrollPersonCards(true);
    // Puts the switch back when the test is left, also by an early return, so that the other tests
    // see the plain list again.
    struct Off {
        ~Off() { registers::SetPayrollPersonCards(false); }
    } off;
    // UPDATE OR INSERT with MATCHING lets the statements run again over rows that already exist.
    // They give card 1 a current package and the classifier Kontor, card 8 a package that has
    // ended, and cards 3 and 4 the classifier with quotes in its name.
    for (const char *sql : {
             "UPDATE OR INSERT INTO PALGA_PAKETID (PALGA_PAKETID_ID, PALGA_PAKETID_NIMI) VALUES (1, "
             "'Kuupalk') "
             "MATCHING (PALGA_PAKETID_ID)",
             "UPDATE OR INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, "
             "KEHTIB_ALATES) VALUES (1, 1, 1, '2020-01-01') MATCHING (ISIKU_PALGAPAKETT_ID)",
             // Ended: Kati has no package today.
             "UPDATE OR INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, "
             "KEHTIB_ALATES, KEHTIB_KUNI) VALUES (2, 8, 1, '2020-01-01', '2021-01-01') MATCHING "
             "(ISIKU_PALGAPAKETT_ID)",
             "UPDATE OR INSERT INTO I_K_KLASSID (I_K_KLASS_ID, I_K_KLASS_NIMI) VALUES (1, 'Kontor') MATCHING "
             "(I_K_KLASS_ID)",
             "UPDATE OR INSERT INTO I_K_KLASSID (I_K_KLASS_ID, I_K_KLASS_NIMI) VALUES (2, 'Ladu ''A''') "
             "MATCHING (I_K_KLASS_ID)",
             "UPDATE OR INSERT INTO ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) VALUES (1, 1) MATCHING (I_K_ID, "
             "I_K_KLASS_ID)",
             "UPDATE OR INSERT INTO ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) VALUES (3, 2) MATCHING (I_K_ID, "
             "I_K_KLASS_ID)",
             "UPDATE OR INSERT INTO ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) VALUES (4, 2) MATCHING (I_K_ID, "
             "I_K_KLASS_ID)",
         })
        companySql(QString::fromUtf8(sql));
    auto list = openList();
    for (QWidget *w :
        { static_cast<QWidget *>(list->cbPalgaPakettPuudub), static_cast<QWidget *>(list->cbTooGraafikPuudub),
            static_cast<QWidget *>(list->edIsikuKlassFilt) })
        EXPECT_TRUE(!w->isHidden() && w->isEnabled()) << w->objectName().toStdString();

    struct Case {
        bool noPackage;
        const char *classifier;
        QStringList rows;
    };
    // The first case leaves out only card 1, the one with a package today. "1;2" is a list of ids
    // and "2..2" a range of one, while other text is sought in the name. The last case joins both
    // filters: Kontor belongs to card 1 alone, which has a package, so nothing is left.
    const Case cases[] = {
        { true, "", ids({ "8/1", "3/1", "4/1", "2/2", "7/1" }) },
        { false, "1;2", ids({ "3/1", "1/1", "4/1" }) },
        { false, "2..2", ids({ "3/1", "4/1" }) },
        { false, "Ladu 'A'", ids({ "3/1", "4/1" }) },
        { true, "Kontor", QStringList() },
    };
    for (const Case &c : cases) {
        list->cbPalgaPakettPuudub->setChecked(c.noPackage);
        list->edIsikuKlassFilt->setText(QString::fromUtf8(c.classifier));
        list->btOtsi->click();
        EXPECT_EQ(shown(), c.rows) << c.noPackage << c.classifier;
    }
}

TEST_F(PersonCardList, SearchesByAnyOrderOfTheNamesAndByIdFilters)
{
    auto list = openList();
    // Each entry is the name text, the ID filter and the rows. "ri me" runs across the blank in
    // "Mari Mets", and "TAMM JÜ" also shows that case is ignored for letters outside ASCII.
    // Exclusions must all hold, otherwise "<>1;<>2" would let every card through; the other
    // conditions are alternatives, so ">=4;<2" finds 1 as well as 4, 7 and 8. In the last entry
    // the range gives 2, 3 and 4, and the exclusion then takes out 3.
    const std::tuple<const char *, const char *, QStringList> searches[] = {
        { "mari", "", ids({ "1/1" }) },
        { "ri me", "", ids({ "1/1" }) }, // the first name, then the surname
        { "TAMM JÜ", "", ids({ "2/2" }) }, // the surname, then the first name
        { "   ", "", ids({ "8/1", "3/1", "1/1", "4/1", "2/2", "7/1" }) }, // blanks find everyone
        { "o'brien", "", {} }, // a quote is only a letter
        { "", "3", ids({ "3/1" }) },
        { "", " 1..3 ; 8", ids({ "8/1", "3/1", "1/1", "2/2" }) },
        { "", "<>1;<>2", ids({ "8/1", "3/1", "4/1", "7/1" }) },
        { "", ">=4;<2", ids({ "8/1", "1/1", "4/1", "7/1" }) },
        { "a", "2..4;<>3", ids({ "4/1", "2/2" }) },
    };
    for (const auto &[name, id, rows] : searches) {
        list->edNimi->setText(QString::fromUtf8(name));
        list->edNr->setText(QString::fromUtf8(id));
        list->btOtsi->click();
        EXPECT_EQ(shown(), rows) << name << "|" << id;
    }

    // An ID filter that is no number list stops the search with the reason.
    const std::pair<const char *, const char *> wrong[] = {
        { "x;1,5", "'x' ei ole sobiv täisarvu formaat\n'1,5' ei ole sobiv täisarvu formaat" },
        { "1..", "vigane avaldis" },
        { "<>", "vigane avaldis" },
        { "1'; drop", "'1'' ei ole sobiv täisarvu formaat\n'drop' ei ole sobiv täisarvu formaat" },
    };
    // The name is emptied so that the ID filter alone decides the outcome.
    list->edNimi->clear();
    for (const auto &[id, message] : wrong) {
        // The answer is queued before the click, because the message is shown while the click is
        // still being handled.
        boxes->answer(ui::mrOk);
        list->edNr->setText(QString::fromUtf8(id));
        list->btOtsi->click();
        // The filter is split at semicolons and each bad part gets its own line. In "1'; drop" the
        // first part is 1 with its apostrophe, which inside the message's quotes reads '1''.
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(message)) << id;
        // The searches above left the dataset open, so this shows that a refused filter closes it
        // and no earlier rows remain on view.
        EXPECT_FALSE(cards->quIsikuKaardid.Active()) << id;
    }
}

TEST_F(PersonCardList, AcceptingARowKeepsTheChosenCardsValues)
{
    auto list = openList();
    list->btOtsi->click();
    // Moves the cursor of the shared dataset, and OK then takes the row it stands on.
    ASSERT_TRUE(cards->quIsikuKaardid.Locate(QStringLiteral("I_K_ID"), 3));
    list->btOk->click();
    EXPECT_EQ(list->result(), ui::mrOk);
    // Project 31 is id 3 with version 1 and contract 103 is 10 with id 3, as the seed builds them,
    // so a value from another card or column would show.
    const TChosenIsikuKaart &c = list->Chosen;
    EXPECT_EQ(c.Code, QStringLiteral("3"));
    EXPECT_EQ(c.Name, QStringLiteral("Ants Kask"));
    EXPECT_EQ(c.Version, 1);
    EXPECT_EQ(c.ObjKlKood, QStringLiteral("OBJ3"));
    EXPECT_EQ(c.ProjektId, QStringLiteral("31"));
    EXPECT_EQ(c.LepingId, QStringLiteral("103"));
    EXPECT_EQ(c.TooSuheAlates, QDate(2020, 1, 15));
    EXPECT_EQ(c.TooSuhteLopp, QDate::currentDate().addDays(-1));
    EXPECT_EQ(c.LopetLiikKood, QStringLiteral("TLS88"));
    // The name of the ground is a looked-up field that may be absent from the dataset; the chosen
    // name is then expected to be empty.
    const db::Field *groundName = cards->quIsikuKaardid.FindField(QStringLiteral("TL_LOPET_LIIK_NIMI"));
    EXPECT_EQ(c.LopetLiikNimi, groundName ? groundName->AsString() : QString());
    EXPECT_EQ(list->ResultCode, QStringLiteral("3"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Ants Kask"));

    // Without an end of employment the termination ground is not taken.
    auto again = openList();
    again->btOtsi->click();
    // Card 1 has the ground OMA in the seed but no end, which is why both the code and the name
    // must come out empty.
    ASSERT_TRUE(cards->quIsikuKaardid.Locate(QStringLiteral("I_K_ID"), 1));
    again->btOk->click();
    EXPECT_EQ(again->Chosen.Code, QStringLiteral("1"));
    EXPECT_FALSE(again->Chosen.TooSuhteLopp.isValid());
    EXPECT_TRUE(again->Chosen.LopetLiikKood.isEmpty());
    EXPECT_TRUE(again->Chosen.LopetLiikNimi.isEmpty());
}

TEST_F(PersonCardList, ClearingKeepsTheLeaversBoxAndTheSearchIsKeptBetweenRuns)
{
    {
        // The list lives in its own block so that it is gone before the next one opens and reads
        // the stored search.
        auto list = openList();
        list->edNimi->setText(QStringLiteral("ka"));
        list->edNr->setText(QStringLiteral("1..9"));
        list->cbNaitaTooltLahkunud->setChecked(false);
        list->btOtsi->click();
        // "ka" matches Karu and Kask, but Kask left yesterday and the leavers are hidden, which
        // leaves card 8.
        EXPECT_EQ(shown(), ids({ "8/1" }));
    }
    auto list = openList();
    EXPECT_EQ(list->edNimi->text(), QStringLiteral("ka"));
    EXPECT_EQ(list->edNr->text(), QStringLiteral("1..9"));
    EXPECT_FALSE(list->cbNaitaTooltLahkunud->isChecked());

    // Both settings of the box are tried, so that clearing is shown to leave it alone and not to
    // set it to a fixed value.
    for (const bool leavers : { false, true }) {
        list->edNimi->setText(QStringLiteral("x"));
        list->cbNaitaTooltLahkunud->setChecked(leavers);
        list->btPuhasta->click();
        EXPECT_TRUE(list->edNimi->text().isEmpty());
        EXPECT_TRUE(list->edNr->text().isEmpty());
        EXPECT_EQ(list->cbNaitaTooltLahkunud->isChecked(), leavers);
    }
}

TEST_F(PersonCardList, ALookedUpNameSortsByItsCode)
{
    auto list = openList();
    list->edNr->setText(QStringLiteral("1;3"));
    list->btOtsi->click();
    EXPECT_EQ(shown(), ids({ "3/1", "1/1" })); // Kask, Mets
    list->SortByField(QStringLiteral("TL_LOPET_LIIK_NIMI"));
    // Sorting by the looked-up name is passed on to the code column, since that is what the query
    // can order by.
    EXPECT_EQ(list->SortedField(), QStringLiteral("TL_LOPET_LIIK_KOOD"));
    EXPECT_TRUE(cards->quIsikuKaardid.sqlText().endsWith(
        QStringLiteral("ORDER BY ISIKU_KAARDID.TL_LOPET_LIIK_KOOD ASC")))
        << cards->quIsikuKaardid.sqlText().toStdString();
    EXPECT_EQ(shown(), ids({ "1/1", "3/1" })); // OMA, TLS88: searched again at once
    list->SortByField(QStringLiteral("TL_LOPET_LIIK_NIMI"));
    // Asking for the same column a second time turns the order round, again without a click on the
    // search button.
    EXPECT_EQ(shown(), ids({ "3/1", "1/1" }));
}

TEST_F(PersonCardList, AddingStartsANewCardWithTheTypedNameAndClosesTheList)
{
    auto list = openList();
    // Nobody to open a card: the user is told so and the list stays.
    boxes->answer(ui::mrOk);
    list->btLias->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Isikukaardi avamine ei ole saadaval"));
    // A result of 0 means the window has not been ended by a button.
    EXPECT_EQ(list->result(), 0);

    QStringList opened;
    // The link receives what was typed in the name field as the first name of the new card.
    registers::Links().NewPersonCard = [&opened](const QString &firstName) { opened << firstName; };
    list->edNimi->setText(QStringLiteral("Maarja"));
    list->btLias->click();
    EXPECT_EQ(opened, QStringList { QStringLiteral("Maarja") });
    // The list ends with cancel although the new card was started, because no existing row was
    // chosen.
    EXPECT_EQ(list->result(), ui::mrCancel);
}

TEST_F(PersonCardList, AReadOnlyListOnlyChooses)
{
    // The 1 opens the list read-only: the editing buttons are hidden and the cells cannot be
    // edited.
    auto list = openList(1);
    EXPECT_TRUE(list->btLias->isHidden());
    EXPECT_TRUE(list->btKustuta->isHidden());
    EXPECT_TRUE(list->btMuuda->isHidden());
    list->btOtsi->click();
    const QModelIndex cell = list->DBGrid1Model->index(0, 0);
    EXPECT_FALSE(list->DBGrid1Model->flags(cell) & Qt::ItemIsEditable);
    boxes->answer(ui::mrOk); // "Valime esimese vaste ?"
    // No row was picked after the search, so the question about taking the first match comes up,
    // and the first match is card 8.
    list->DBGrid1DblClick(); // choice mode: double-click takes the row
    EXPECT_EQ(list->result(), ui::mrOk);
    EXPECT_EQ(list->Chosen.Code, QStringLiteral("8"));
    list.reset();
    // The dataset outlives the list, so the read-only setting must be taken back when the list is
    // destroyed.
    EXPECT_FALSE(cards->quIsikuKaardid.ReadOnly);
}

TEST_F(PersonCardList, TheMenuListOpensTheChosenVersionInTheEditor)
{
    // The query text is kept before any list is opened, because searching and sorting rewrite it.
    const QString designed = cards->quIsikuKaardid.sqlText();
    QList<std::pair<int, int>> opened;
    registers::Links().OpenPersonCard = [&opened](int id, int version) {
        opened << std::pair { id, version };
    };
    // The menu function runs the list modally and would not return to the test, so the clicks are
    // queued as a function that is called with the open window.
    boxes->answerModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmIsikuKaardidList &>(d);
        EXPECT_FALSE(list.btLias->isHidden());
        list.edNimi->setText(QStringLiteral("tamm"));
        list.btOtsi->click();
        list.btOk->click();
    });
    registers::ShowIsikuKaardidList(0);
    // Card 2 has two versions, and the one passed on is the valid 2/2, not the replaced 2/1.
    EXPECT_EQ(opened, (QList<std::pair<int, int>> { { 2, 2 } }));

    boxes->answerModal(ui::mrCancel);
    registers::ShowIsikuKaardidList(1);
    // Still one entry: cancelling the second list opens no card.
    EXPECT_EQ(opened.size(), 1);
    // The list gave the module's dataset back as it was.
    EXPECT_EQ(cards->quIsikuKaardid.transaction(), &cards->trIsikuKaardid);
    EXPECT_EQ(cards->quIsikuKaardid.sqlText(), designed);
}

TEST_F(PersonCardList, TheFindersChoiceSearchesTheIdFirstThenTheName)
{
    // A saved search that hides the leavers; the choice shows them again.
    {
        auto list = openList();
        list->cbNaitaTooltLahkunud->setChecked(false);
        list->edNimi->setText(QStringLiteral("karu"));
        list->btOtsi->click();
    }
    struct Case {
        const char *text;
        bool byCode;
        const char *idEdit, *nameEdit;
        bool leavers;
        QStringList rows;
    };
    // A number is tried as an ID and falls back to the name when there is no such card; with
    // byCode set, the text goes to the ID field as it stands, even a range. The empty text comes
    // last: it expects the stored leavers box to be off still, although the cases before it
    // switched it on, and the stored name "karu" not to be filled in.
    const Case cases[] = {
        { "3", false, "3", "", true, ids({ "3/1" }) },
        { "99", false, "", "99", true, {} }, // no such ID: searched as a name
        { "kask", false, "", "kask", true, ids({ "3/1" }) },
        { "3..4", true, "3..4", "", true, ids({ "3/1", "4/1" }) },
        // Nothing typed: every card the saved check boxes let through.
        { "", false, "", "", false, ids({ "8/1", "1/1", "4/1", "2/2", "7/1" }) },
    };
    for (const Case &c : cases) {
        // The checks run inside the modal window, as the search has been done by then and the
        // dataset is handed back once the window closes.
        boxes->answerModal([&c, this](QDialog &d) {
            auto &list = dynamic_cast<TfmIsikuKaardidList &>(d);
            EXPECT_EQ(list.btOk->text(), QStringLiteral("&OK"));
            EXPECT_EQ(list.edNr->text(), QLatin1String(c.idEdit)) << c.text;
            EXPECT_EQ(list.edNimi->text(), QLatin1String(c.nameEdit)) << c.text;
            EXPECT_EQ(list.cbNaitaTooltLahkunud->isChecked(), c.leavers) << c.text;
            EXPECT_EQ(shown(), c.rows) << c.text;
            // The caller's transaction, not the module's.
            EXPECT_EQ(cards->quIsikuKaardid.transaction(), &dm->trBaasAndmed);
            d.reject();
        });
        QString name = QStringLiteral("unchanged");
        // A rejected choice returns 0 and leaves the caller's name untouched.
        EXPECT_EQ(
            registers::ChooseIsikuKaart(QLatin1String(c.text), &dm->trBaasAndmed, name, 0, c.byCode), 0);
        EXPECT_EQ(name, QStringLiteral("unchanged"));
    }

    boxes->answerModal([](QDialog &d) { dynamic_cast<TfmIsikuKaardidList &>(d).btOk->click(); });
    QString name;
    TChosenIsikuKaart chosen;
    // An accepted choice returns the card's ID, here 4, and fills the name and the optional
    // details.
    EXPECT_EQ(
        registers::ChooseIsikuKaart(QStringLiteral("Saar"), &dm->trBaasAndmed, name, 1, false, &chosen), 4);
    EXPECT_EQ(name, QStringLiteral("Eva Saar"));
    EXPECT_EQ(chosen.Version, 1);
    EXPECT_EQ(chosen.ObjKlKood, QStringLiteral("OBJ4"));
    // Saar's employment ends today, so the ground is taken, unlike for card 1, which has a ground
    // but no end.
    EXPECT_EQ(chosen.LopetLiikKood, QStringLiteral("OMA"));
    EXPECT_EQ(cards->quIsikuKaardid.transaction(), &cards->trIsikuKaardid);
}

// --- the person data form -------------------------------------------------------------------

namespace
{

// Tests of the person form. It is built without arguments and works on the current row of
// quKontIsikud, so each test first opens that dataset and appends or locates a row.
class PersonDataForm : public PersonFormsSuite
{
protected:
    db::Query &persons() { return md->PartnerContacts->quKontIsikud; }
    // Closes an open dataset first, so that the query runs again and sees rows inserted or saved
    // since.
    void openPersons()
    {
        if (persons().Active()) persons().Close();
        persons().Open();
    }
    // Reads the saved values with SQL and not through the form's dataset, so edits that were never
    // posted do not show. The tests address the columns by position: 2 is the address, 10 the
    // language, 16 the ID. New columns belong at the end.
    QList<QVariantList> person(const QString &surname)
    {
        return pendingRows(
            QStringLiteral("select EESNIMI, PERENIMI, AADRESS, ISIKUKOOD, SYNNI_PAEV, SYNNI_KUU, "
                           "SYNNI_AASTA, DOK_NR, DOK_VALJASTATUD, RIIGI_KOOD, "
                           "KASUTA_TEIST_KEELT, KOMMENT, TEL, TEL2, E_POST, FAX, ISIK_ID "
                           "from ISIKUD_VIEW where PERENIMI = '%1'")
                .arg(surname));
    }
};

} // namespace

TEST_F(PersonDataForm, ANewPersonIsSavedWithEveryFieldAndChangedLater)
{
    openPersons();
    // The appended row has to exist before the form is built, as the form edits whatever row is
    // current.
    persons().Append();
    TfmIsikuAndmedL form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Isiku andmed"));
    EXPECT_EQ(form.btSeotudPartnerid->text(), QStringLiteral("Seotud partnerid"));
    EXPECT_EQ(form.dbmKOMMENT->MaxLength, 250);
    const std::pair<TDBEdit *, const char *> typed[] = {
        { form.dbedEESNIMI, "Maarja" },
        { form.dbedPERENIMI, "Vaher" },
        { form.dbedAADRESS, "Pärnu mnt 1" },
        { form.dbedISIKUKOOD, "48001010000" },
        { form.dbedSYNNI_PAEV, "1" },
        { form.dbedSYNNI_KUU, "1" },
        { form.dbedSYNNI_AASTA, "1980" },
        { form.dbedDOK_NR, "AB123" },
        { form.dbedDOK_VALJASTATUD, "2021-05-04" },
        { form.DBEditBtn1, "EE" },
        { form.dbedTEL, "5551" },
        { form.dbedTEL2, "5552" },
        { form.dbedE_POST, "maarja@vaher.ee" },
        { form.dbedFAX, "5553" },
    };
    for (const auto &[edit, text] : typed)
        edit->setText(QString::fromUtf8(text));
    form.cbKASUTA_TEIST_KEELT->setCurrentIndex(2);
    // Qt sends activated() only when a user picks an entry, not for setCurrentIndex(), so the test
    // sends it by hand for the choice to reach the field.
    emit form.cbKASUTA_TEIST_KEELT->activated(2);
    // A comment longer than the column is cut where the column ends.
    form.dbmKOMMENT->setPlainText(QString(300, QLatin1Char('k')));
    EXPECT_EQ(form.dbmKOMMENT->toPlainText().size(), 250);
    form.btOk->click();
    EXPECT_EQ(form.result(), ui::mrOk);

    const QList<QVariantList> saved = person(QStringLiteral("Vaher"));
    ASSERT_EQ(saved.size(), 1);
    const QVariantList &r = saved.first();
    EXPECT_EQ(r.mid(0, 4),
        (QVariantList { QStringLiteral("Maarja"), QStringLiteral("Vaher"), QStringLiteral("Pärnu mnt 1"),
            QStringLiteral("48001010000") }));
    EXPECT_EQ(r.at(4).toInt(), 1);
    EXPECT_EQ(r.at(5).toInt(), 1);
    EXPECT_EQ(r.at(6).toInt(), 1980);
    EXPECT_EQ(r.at(7).toString(), QStringLiteral("AB123"));
    EXPECT_EQ(r.at(8).toDate(), QDate(2021, 5, 4));
    EXPECT_EQ(r.at(9).toString(), QStringLiteral("EE"));
    EXPECT_EQ(r.at(10).toInt(), 2); // "Keel 3"
    EXPECT_EQ(r.at(11).toString(), QString(250, QLatin1Char('k')));
    EXPECT_EQ(r.mid(12, 4),
        (QVariantList { QStringLiteral("5551"), QStringLiteral("5552"), QStringLiteral("maarja@vaher.ee"),
            QStringLiteral("5553") }));

    // Changed again: the form shows the row and saves the change.
    const int id = r.at(16).toInt();
    // Opened again so that the row is read from the database and found by its ID.
    openPersons();
    ASSERT_TRUE(persons().Locate(QStringLiteral("ISIK_ID"), id));
    TfmIsikuAndmedL again;
    EXPECT_EQ(again.dbedAADRESS->text(), QStringLiteral("Pärnu mnt 1"));
    EXPECT_EQ(again.cbKASUTA_TEIST_KEELT->currentText(), QStringLiteral("Keel 3"));
    again.dbedAADRESS->setText(QStringLiteral("Tartu mnt 2"));
    again.cbKASUTA_TEIST_KEELT->setCurrentIndex(0);
    emit again.cbKASUTA_TEIST_KEELT->activated(0);
    again.btOk->click();
    // value() gives an empty row or value when something is missing, so a lost person fails the
    // checks below instead of stopping the program.
    const QVariantList changed = person(QStringLiteral("Vaher")).value(0);
    EXPECT_EQ(changed.value(2).toString(), QStringLiteral("Tartu mnt 2"));
    EXPECT_EQ(changed.value(10).toInt(), 0);
}

TEST_F(PersonDataForm, ClosingWithChangesAsksAndDeletingAsksFirst)
{
    pendingSql(
        QStringLiteral("INSERT INTO ISIKUD_VIEW (EESNIMI, PERENIMI, RIIGI_KOOD) VALUES ('Peeter', 'Puu', "
                       "'EE')"));
    openPersons();
    ASSERT_TRUE(persons().Locate(QStringLiteral("PERENIMI"), QStringLiteral("Puu")));
    {
        TfmIsikuAndmedL form;
        form.dbedAADRESS->setText(QStringLiteral("Kuhugi"));
        // Cancel drops the typed address without a question, so no answer is queued here.
        form.btCancel->click(); // "Jä&ta": nothing kept
        EXPECT_EQ(form.result(), ui::mrCancel);
    }
    {
        TfmIsikuAndmedL form;
        form.dbedAADRESS->setText(QStringLiteral("Kuhugi"));
        // Moves the typed text into the field, which makes the record count as changed before the
        // window is closed.
        form.dbedAADRESS->UpdateRecord();
        boxes->answer(ui::mrNo);
        form.close();
        EXPECT_EQ(boxes->last().text, QStringLiteral("Andmeid on muudetud!\nKas salvestada ?"));
        EXPECT_EQ(boxes->last().title, QStringLiteral("Isiku andmed"));
    }
    // Neither cancelling nor answering No may have stored the address, which the INSERT above left
    // null.
    EXPECT_TRUE(person(QStringLiteral("Puu")).value(0).value(2).isNull());

    TfmIsikuAndmedL form;
    boxes->answer(ui::mrNo);
    // The same form is asked twice: No must leave both the row and the form usable, and Yes then
    // deletes the row and ends the form with OK.
    form.btKustutaClick();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame kirje ?"));
    EXPECT_EQ(person(QStringLiteral("Puu")).size(), 1);
    boxes->answer(ui::mrYes);
    form.btKustutaClick();
    EXPECT_EQ(form.result(), ui::mrOk);
    EXPECT_TRUE(person(QStringLiteral("Puu")).isEmpty());
}

TEST_F(PersonDataForm, TheButtonsLookUpTheCountryAndTheAgentAndShowTheRelatedPartners)
{
    pendingSql(
        QStringLiteral("INSERT INTO ISIKUD_VIEW (EESNIMI, PERENIMI, RIIGI_KOOD) VALUES ('Kalle', 'Kuusk', "
                       "'EE')"));
    openPersons();
    ASSERT_TRUE(persons().Locate(QStringLiteral("PERENIMI"), QStringLiteral("Kuusk")));
    TfmIsikuAndmedL form;

    // Nobody to look up with: the user is told so.
    boxes->answer(ui::mrOk);
    form.DBEditBtn1->ClickButton();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Valikuloend ei ole saadaval"));

    QStringList looked;
    // Stands in for the lookup window: it notes the field, the text typed so far, the choose flag
    // and whether the base transaction was passed, and it answers only for the country.
    registers::Links().LookupField
        = [&looked, this](db::Field &field, const QString &text, db::Transaction *transaction, bool choose) {
              looked << field.FieldName() + QLatin1Char('|') + text + QLatin1Char('|')
                      + (choose ? "choose" : "") + (transaction == &dm->trBaasAndmed ? "|base" : "");
              // A browsed row takes no new value, so the dataset is put into editing first. The
              // check on the state leaves a row already being edited as it is.
              if (field.dataSet()->State() == db::DataSetState::Browse) field.dataSet()->Edit();
              if (field.FieldName() == QLatin1String("RIIGI_KOOD")) field.setAsString(QStringLiteral("FI"));
          };
    form.DBEditBtn1->ClickButton();
    form.dbedAGENT_NIMI->ClickButton();
    // The country edit passes its present text EE, while the agent is still empty and gives
    // nothing between the bars.
    EXPECT_EQ(looked,
        (QStringList {
            QStringLiteral("RIIGI_KOOD|EE|choose|base"), QStringLiteral("AGENT_NIMI||choose|base") }));
    EXPECT_EQ(persons().FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString(), QStringLiteral("FI"));
    // The edit shows the new code at once, without the form being opened again.
    EXPECT_EQ(form.DBEditBtn1->text(), QStringLiteral("FI"));
    // Gives up the change to FI, so that the next form starts from an unedited row.
    form.btCancel->click();

    // The partners the person is a contact of, without a choice to make.
    const int company
        = pendingValue(QStringLiteral("select next value for PART_ID_GEN from RDB$DATABASE")).toInt();
    pendingSql(QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (%1, 'Firma', 'EE')")
                   .arg(company));
    const int personId = persons().FieldByName(QStringLiteral("ISIK_ID"))->AsInteger();
    pendingSql(QStringLiteral("INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID, AMET) VALUES "
                              "(next value for PK_ID_GEN, %1, %2, 'Juht')")
                   .arg(company)
                   .arg(personId));
    QStringList related;
    // Takes the place of the partner list window and records what it would be given: the title,
    // the rows and the two flags.
    md->Partners->ChooseRelatedPartner
        = [&related](db::DataSet &list, const QString &title, bool allButton, bool okOpens) {
              // Fetched in full first, so that the count covers all related partners.
              list.FetchAll();
              related << title << QString::number(list.RecordCount())
                      << list.FieldByName(QStringLiteral("PART_NIMI"))->AsString()
                      << QString::number(allButton) << QString::number(okOpens);
              return int(ui::mrOk);
          };
    TfmIsikuAndmedL again;
    again.btSeotudPartnerid->click();
    // One row named Firma shows that the list is limited to this person's partners, and both flags
    // are 0, so the list is only for viewing.
    EXPECT_EQ(related,
        (QStringList { QStringLiteral("Isikuga seotud partnerid"), QStringLiteral("1"),
            QStringLiteral("Firma"), QStringLiteral("0"), QStringLiteral("0") }));
}
