/*
 * Exercises the smaller register lists (projects, document types, cars, general cash-flow classes,
 * account kinds, account classes and sub-account groups) on one seeded company and the common
 * database. Each test makes its list through make(), works its edits and buttons, and compares the
 * rows given by shown() with expected texts, or asks the database through committed(). Dialogs are
 * answered by scripts queued on boxes before the click that opens them. Several lists use datasets
 * and statements shared through dm->Finance, so tests also check that these get their own
 * transaction back. Tests that change a seeded name or keep a search text undo it at their end.
 */
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/registers/accountchoosers.h"
#include "common/registers/accountlists.h"
#include "common/registers/cashflowlists.h"
#include "common/registers/registerlinks.h"
#include "common/registers/simplelists.h"
#include "common/registers/subaccountname.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Company SR on chart EE: three projects (numbers 1 to 3 from the table's
// generator), document types of both classes, two cars, account kinds and
// classes, and a sub-account group 12 besides the standard ones; the
// common database holds cash-flow classes of charts EE and RIIK.
class RegisterLists : public companytest::MasterDataSuite<RegisterLists>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        // No number is given, so the generator hands out 1, 2 and 3 in this order, and the tests
        // count on it. Two of the names contain "maja" in different case, for the search by a part
        // of the name.
        for (const char *name : { "Maja ehitus", "Sauna remont", "MAJA projekt" })
            seed << QStringLiteral("INSERT INTO PROJEKT (NIMI) VALUES ('%1')").arg(QString::fromUtf8(name));
        // The last value is the class that the document type list filters by: LS and LV are of
        // class 2, the other three of class 1. The texts go into the statement as they are, so an
        // apostrophe inside one would break it.
        for (const char *row :
            { "'AB', 'Arve ostjale', 0, 1", "'ABC', 'Abikassa', 0, 1", "'LS', 'Lao sissetulek', 0, 2",
                "'LV', 'Lao väljaminek', 0, 2", "'MK', 'Maksekorraldus', 1, 1" })
            seed << QStringLiteral(
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS) VALUES (%1)")
                        .arg(QString::fromUtf8(row));
        seed << QStringLiteral("INSERT INTO SOIDUAUTOD (SOIDUAUTOD_ID, REGISTRIMARK, KASUTUSOTSTARVE) "
                               "VALUES (101, '123ABC', 1)")
             << QStringLiteral("INSERT INTO SOIDUAUTOD (SOIDUAUTOD_ID, REGISTRIMARK, KASUTUSOTSTARVE) "
                               "VALUES (102, '456DEF', 2)");
        for (const char *row : { "'AK', 'Aktiva'", "'PS', 'Passiva'", "'TU', 'Tulud'", "'KU', 'Kulud'" })
            seed << QStringLiteral("INSERT INTO K_TYYP (KT_KOOD, KT_NIMI) VALUES (%1)")
                        .arg(QString::fromUtf8(row));
        // K2 and K3 differ in their names only by a blank, which lets a search for "põhi " tell
        // them apart.
        for (const char *row : { "'K1', 'Käibevara'", "'K2', 'Põhi vara'", "'K3', 'Põhivara'" })
            seed << QStringLiteral("INSERT INTO K_KLASS (KL_KOOD, KL_NIMI) VALUES (%1)")
                        .arg(QString::fromUtf8(row));
        seed << QStringLiteral("INSERT INTO AKGRUPP (AKG_ID, AKG_NIMI) VALUES (12, 'Sõidukid')");
        addCompany(
            { QStringLiteral("SR"), QStringLiteral("sr.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
        // Code 10 exists in both charts under different names, so a search that forgot the chart
        // would show two rows for it.
        for (const char *row : { "'10', 'EE', 'Äritegevus'", "'11', 'EE', 'Äritegevuse muud'",
                 "'20', 'EE', 'Investeerimine'", "'10', 'RIIK', 'Riigi äritegevus'" })
            commonSql(QStringLiteral("INSERT INTO RV_KLASS (RVK_ID, KPLAAN_ID, NIMI) VALUES (%1)")
                          .arg(QString::fromUtf8(row)));
    }

protected:
    void SetUp() override
    {
        MasterDataSuite::SetUp();
        // Makes a problem reported by the scripted dialogs fail the running test, and not pass
        // unnoticed.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    void TearDown() override
    {
        // The car test installs a function that captures one of its locals by reference, so it
        // must be gone before another test could call it.
        registers::Links().SoiduAutodEdit = {};
        MasterDataSuite::TearDown();
    }

    // Made as NewList makes it.
    template <class L, class... Args> std::unique_ptr<L> make(Args &&...args)
    {
        // The tests pass nullptr as the owner, so the unique_ptr is the only one to delete the
        // list.
        return std::unique_ptr<L>(TfmListBaas::NewList<L>(std::forward<Args>(args)...));
    }

    // The grid's rows, the given columns of each joined by ":".
    static QStringList shown(TfmListBaas &list, std::initializer_list<int> columns = { 0, 1 })
    {
        QStringList out;
        db::DataSet *ds = list.GetDataSet();
        // An inactive dataset gives the same empty result as a search without rows, so tests that
        // expect a failed search check Active() themselves.
        if (!ds || !ds->Active()) return out;
        // Fetched to the end first, so that the count below covers all rows.
        ds->FetchAll();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << ds->textAt(r, c).trimmed();
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
    // Gives the same joined form as shown(), but from a query on the database and not from the
    // list's dataset, so it tells what was really stored.
    QStringList committed(const QString &sql) const
    {
        QStringList out;
        for (const QVariantList &row : rows(sql)) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << cell.toString().trimmed();
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
    static ui::ScriptedUiService::DialogScript typeName(const QString &name)
    {
        // Copies the name, so a temporary may be passed and the script can run later.
        return [name](QDialog &d) {
            auto &dialog = dynamic_cast<TfmAllkontoNimi &>(d);
            dialog.edNimi->setText(name);
            dialog.btOk->click();
        };
    }

    // gtest makes a new fixture object for each test, so counts such as one message start from
    // nothing.
    ui::ScriptedScope boxes;
};

// --- projects -----------------------------------------------------------------------------------

TEST_F(RegisterLists, ProjectsAreSearchedByTheirNumberAndAPartOfTheName)
{
    auto list = make<TfmProjektidList>(nullptr, 0, true, &dm->trBaasAndmed);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Projektid"));
    ASSERT_TRUE(list->GetDataSet()->Active()); // the register searched at once
    // Compares just the first three rows, because the test that adds a project does not delete it
    // again.
    EXPECT_EQ(shown(*list, { 3, 2 }).mid(0, 3),
        (QStringList { QStringLiteral("1:Maja ehitus"), QStringLiteral("2:Sauna remont"),
            QStringLiteral("3:MAJA projekt") }));

    // Blanks around the number are ignored, and "maja" finds projects 1 and 3 in either case.
    // Number and name must both hold: project 1 is no "sauna". The quotes in the last case are
    // plain characters of the name sought.
    const struct {
        const char *id, *name;
        QStringList expected;
    } cases[] = {
        { "2", "", { QStringLiteral("2") } },
        { " 3 ", "", { QStringLiteral("3") } },
        { "", "maja", { QStringLiteral("1"), QStringLiteral("3") } },
        { "", "remont", { QStringLiteral("2") } },
        { "1", "sauna", {} },
        { "", "x' or '1'='1", {} },
    };
    for (const auto &c : cases) {
        list->edID->setText(QString::fromUtf8(c.id));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->btOtsi->click();
        EXPECT_EQ(shown(*list, { 3 }), c.expected) << c.id << "/" << c.name;
    }
    EXPECT_TRUE(boxes->messages().empty());

    // A number is bound, never written into the statement; anything else is
    // the search's error.
    list->edNimi->clear();
    list->edID->setText(QStringLiteral("1 or 1=1"));
    list->btOtsi->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Projektid"));
    // The failed search leaves the dataset closed, so the rows of the search before it do not stay
    // on show as if they were the answer.
    EXPECT_FALSE(list->GetDataSet()->Active());
}

TEST_F(RegisterLists, AProjectIsAddedByItsNameAndFoundByItAfterwards)
{
    // A transaction other than the statement's usual one, so the checks at the end can tell the
    // two apart. It is declared before the list and so outlives it.
    db::Transaction own(&dm->dbFirma);
    auto list = make<TfmProjektidList>(nullptr, 0, true, &own);
    list->edNimi->setText(QStringLiteral("Kontor"));

    // Cancel adds nothing.
    boxes->answerModal(ui::mrCancel);
    // The queued mrCancel ends the name dialog without a script touching it.
    list->btLias->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Projekti nimi"));
    EXPECT_EQ(boxes->last().dialogClass, QStringLiteral("TfmAllkontoNimi"));

    // An empty name is refused by the dialog; the search text was proposed.
    QString proposed;
    // The script tries OK with a blank name, which leaves the dialog open, and then rejects it;
    // without the reject the dialog would not end.
    boxes->answerModal([&proposed](QDialog &d) {
        auto &dialog = dynamic_cast<TfmAllkontoNimi &>(d);
        proposed = dialog.edNimi->text();
        dialog.edNimi->setText(QStringLiteral("  "));
        dialog.btOk->click();
        dialog.reject();
    });
    list->btLias->click();
    EXPECT_EQ(proposed, QStringLiteral("Kontor"));
    // messages() holds the message boxes without the scripted dialogs, so back() is the refusal,
    // although the name dialog was opened before it.
    EXPECT_EQ(boxes->messages().back().text, QStringLiteral("Projektil peab olema nimi!"));
    EXPECT_TRUE(committed(QStringLiteral("select NIMI from PROJEKT where NIMI like 'Kontor%'")).isEmpty());

    // A number left in the edit would hide the new project in the search that follows the insert,
    // as both conditions must hold. The check below shows that it is cleared.
    list->edID->setText(QStringLiteral("2"));
    boxes->answerModal(typeName(QStringLiteral("Kontori kolimine")));
    list->btLias->click();
    EXPECT_EQ(committed(QStringLiteral("select NIMI from PROJEKT where NIMI like 'Kontor%'")),
        QStringList { QStringLiteral("Kontori kolimine") });
    EXPECT_TRUE(list->edID->text().isEmpty());
    EXPECT_EQ(list->edNimi->text(), QStringLiteral("Kontori kolimine"));
    EXPECT_EQ(shown(*list, { 2 }), QStringList { QStringLiteral("Kontori kolimine") });
    // The statement ran on the list's transaction and got its own back.
    EXPECT_EQ(dm->Finance->sqLisaProjekt.transaction(), &dm->trBaasAndmed);
    // The list goes on reading through this transaction after the insert, so it must be active.
    EXPECT_TRUE(own.Active());
}

TEST_F(RegisterLists, AFailedProjectInsertIsShownAndTheSearchIsNotRepeated)
{
    db::Transaction readOnly(&dm->dbFirma);
    // Lets the searches work while the server refuses the insert, which is how the failure is
    // brought about. Set before the list is made, since making it already starts a search.
    readOnly.Params
        = { QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version") };
    auto list = make<TfmProjektidList>(nullptr, 0, true, &readOnly);
    list->edNimi->setText(QStringLiteral("Sauna"));
    list->btOtsi->click();
    boxes->answerModal(typeName(QStringLiteral("Ladu")));
    list->btLias->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages().back().title, QStringLiteral("Viga"));
    // After a successful insert the edit would hold "Ladu"; the old text and the old row show that
    // the list was left as it was.
    EXPECT_EQ(list->edNimi->text(), QStringLiteral("Sauna"));
    EXPECT_EQ(shown(*list, { 2 }), QStringList { QStringLiteral("Sauna remont") });
    // The shared statement gets its transaction back after a failure too; otherwise it would still
    // point to one that ends with this test.
    EXPECT_EQ(dm->Finance->sqLisaProjekt.transaction(), &dm->trBaasAndmed);
    EXPECT_TRUE(committed(QStringLiteral("select NIMI from PROJEKT where NIMI = 'Ladu'")).isEmpty());
}

TEST_F(RegisterLists, AProjectIsRenamedInItsFormWhoseNumberCannotBeTyped)
{
    auto list = make<TfmProjektidList>(nullptr, 0, true, &dm->trBaasAndmed);
    // The change button edits the current row, so the list is first moved to project 2.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("PROJEKT_ID"), 2));
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmProjektiAndmed &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Projekt"));
        // DBEdit2 holds the number and DBEdit1 the name, the reverse of what their order suggests.
        EXPECT_EQ(form.DBEdit2->text(), QStringLiteral("2"));
        EXPECT_FALSE(form.DBEdit2->isEnabled());
        form.DBEdit1->setText(QStringLiteral("Sauna ja saun"));
        form.BitBtn1->click();
    });
    list->btMuuda->click();
    EXPECT_EQ(committed(QStringLiteral("select NIMI from PROJEKT where PROJEKT_ID = 2")),
        QStringList { QStringLiteral("Sauna ja saun") });
    // Puts the seeded name back, because other tests look for "Sauna remont".
    companySql(QStringLiteral("UPDATE PROJEKT SET NIMI = 'Sauna remont' WHERE PROJEKT_ID = 2"));
    list.reset();

    // Read-only: nothing to add, delete or change; choosing still works.
    auto reader = make<TfmProjektidList>(nullptr, 1, false, &dm->trBaasAndmed);
    for (QPushButton *b : { reader->btLias, reader->btKustuta, reader->btMuuda })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    reader->edID->setText(QStringLiteral("3"));
    reader->btOtsi->click();
    reader->btOk->click();
    EXPECT_EQ(reader->ResultCode, QStringLiteral("3"));
    EXPECT_EQ(reader->ResultName, QStringLiteral("MAJA projekt"));
}

// --- document types -----------------------------------------------------------------------------

TEST_F(RegisterLists, DocumentTypesMatchTheWholeCodeOrAPartOfTheNameWithoutRegardToCase)
{
    auto list = make<TfmDokTypesList>(nullptr, false, 0, false, &dm->trBaasAndmed);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Dokumenditüübid"));
    // The code must match whole, so "a" finds neither AB nor ABC, while " ab " is trimmed and
    // matched in either case. The name matches by a part. Class 0 sets no limit, and class 1 with
    // "a" gives AB, ABC and MK but leaves out LS and LV, whose names also contain an a.
    const struct {
        const char *code, *name;
        int docClass;
        QStringList expected;
    } cases[] = {
        { " ab ", "", 0, { QStringLiteral("AB") } },
        { "a", "", 0, {} },
        { "", "ARVE", 0, { QStringLiteral("AB") } },
        { "", "lao", 0, { QStringLiteral("LS"), QStringLiteral("LV") } },
        { "", "", 2, { QStringLiteral("LS"), QStringLiteral("LV") } },
        { "", "a", 1, { QStringLiteral("AB"), QStringLiteral("ABC"), QStringLiteral("MK") } },
        { "", "o'", 0, {} },
    };
    for (const auto &c : cases) {
        list->edKood->setText(QString::fromUtf8(c.code));
        list->edNimi->setText(QString::fromUtf8(c.name));
        // The class has no edit of its own in this test: the caller sets it, and the next search
        // applies it.
        list->DokKlass = c.docClass;
        list->btOtsi->click();
        EXPECT_EQ(shown(*list, { 0 }), c.expected) << c.code << "/" << c.name << "/" << c.docClass;
    }
    EXPECT_TRUE(boxes->messages().empty());

    list->DokKlass = 0;
    list->edKood->setText(QStringLiteral("mk"));
    list->edNimi->clear();
    list->btOtsi->click();
    list->btOk->click();
    EXPECT_EQ(list->ResultCode, QStringLiteral("MK")); // trimmed, though the column is fixed-width
    EXPECT_EQ(list->ResultName, QStringLiteral("Maksekorraldus"));
}

TEST_F(RegisterLists, DocumentTypesOnlyChooseAndShowTheTransactionKindsButtonWhenAsked)
{
    for (bool kinds : { false, true }) {
        auto list = make<TfmDokTypesList>(nullptr, kinds, 0, true, &dm->trBaasAndmed);
        // Lifting read-only must not bring the add and delete buttons back, nor the change button
        // when the kinds were not asked for.
        list->SetReadOnly(0);
        EXPECT_TRUE(list->btLias->isHidden());
        EXPECT_TRUE(list->btKustuta->isHidden());
        EXPECT_EQ(list->btMuuda->isHidden(), !kinds);
        EXPECT_EQ(list->btMuuda->isEnabled(), kinds);
        EXPECT_EQ(list->btMuuda->text(), QStringLiteral("&Tehinguliigid"));
        list->btMuuda->click(); // no action of its own
        // Emits the signal itself in place of a mouse double click on the first row; in this list
        // it must not open an editor either.
        emit list->DBGrid1->doubleClicked(list->DBGrid1->model()->index(0, 0));
    }
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(
        committed(QStringLiteral("select count(*) from DOK_TYYP")), QStringList { QStringLiteral("5") });
}

TEST_F(RegisterLists, TheDocumentTypeSearchIsKeptOnlyWhileItsPreferenceIsTicked)
{
    TfmEelistused preferences;
    const QString file = GetIniFileName();
    // Unticked first: if "arve" were kept in spite of that, the next list would open with it.
    for (bool keep : { false, true }) {
        preferences.cbSalvestaDokType->setChecked(keep);
        {
            // The inner block destroys this list before the next is made, so the text can reach
            // that one only through the ini file.
            auto list = make<TfmDokTypesList>(nullptr, false, 0, false, &dm->trBaasAndmed);
            list->edNimi->setText(keep ? QStringLiteral("lao") : QStringLiteral("arve"));
            list->btOtsi->click();
        }
        auto next = make<TfmDokTypesList>(nullptr, false, 0, false, &dm->trBaasAndmed);
        EXPECT_EQ(next->edNimi->text(), keep ? QStringLiteral("lao") : QString()) << keep;
    }
    EXPECT_EQ(
        TUTF8IniFile(file).ReadString(QStringLiteral("DOKTYYBI_OTSING"), QStringLiteral("NIMI"), QString()),
        QStringLiteral("lao"));
    // Removes the kept text, which would otherwise be proposed to document type lists made later.
    TUTF8IniFile(file).EraseSection(QStringLiteral("DOKTYYBI_OTSING"));
}

// --- cars ---------------------------------------------------------------------------------------

TEST_F(RegisterLists, TheCarListShowsEveryCarAndEditsThroughTheInstalledForm)
{
    auto list = make<TfmSoiduAutodList>(nullptr, 0, true, &dm->trBaasAndmed);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Sõiduautod"));
    EXPECT_EQ(
        shown(*list, { 0, 1 }), (QStringList { QStringLiteral("101:123ABC"), QStringLiteral("102:456DEF") }));

    // Without the form nothing opens and nothing is added.
    list->btLias->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Sõiduauto vorm ei ole saadaval"));
    // Still browsing: the refusal leaves no half-begun row behind in the dataset.
    EXPECT_EQ(list->GetDataSet()->State(), db::DataSetState::Browse);
    EXPECT_EQ(
        committed(QStringLiteral("select count(*) from SOIDUAUTOD")), QStringList { QStringLiteral("2") });

    db::DataSet *given = nullptr;
    // Stands in for the installed form: it notes which dataset it was given and returns a bare
    // dialog owned by the list.
    registers::Links().SoiduAutodEdit = [&given](QWidget *owner, db::DataSet &cars) -> QDialog * {
        given = &cars;
        return new QDialog(owner);
    };
    boxes->answerModal([](QDialog &d) {
        // The dialog's parent is the list, which is how the script reaches the row being inserted.
        // A failed ASSERT here leaves the lambda only, with the dialog not accepted.
        auto *list = dynamic_cast<TfmSoiduAutodList *>(d.parentWidget());
        ASSERT_TRUE(list);
        db::DataSet &cars = *list->GetDataSet();
        // Fills the fields as a real form would; accepting the dialog then lets the list store the
        // row.
        cars.FieldByName(QStringLiteral("REGISTRIMARK"))->setAsString(QStringLiteral("789GHI"));
        cars.FieldByName(QStringLiteral("KASUTUSOTSTARVE"))->setAsInteger(2);
        d.accept();
    });
    list->btLias->click();
    EXPECT_EQ(given, &dm->Finance->quSoiduAutod);
    // The script did not set AKG_ID, so the 7 was filled in on the way to the table.
    EXPECT_EQ(committed(QStringLiteral(
                  "select REGISTRIMARK, AKG_ID from SOIDUAUTOD where REGISTRIMARK = '789GHI'")),
        QStringList { QStringLiteral("789GHI:7") });

    // Whatever the search edits of other lists held, the car list searches all.
    list->btOtsi->click();
    // The two seeded cars and the one just added: this list has no condition to narrow it.
    EXPECT_EQ(shown(*list, { 1 }).size(), 3);
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("REGISTRIMARK"), QStringLiteral("456DEF")));
    list->btOk->click();
    // The result is the car's id and not its registration mark.
    EXPECT_EQ(list->ResultCode, QStringLiteral("102"));
}

// --- general cash-flow classes ------------------------------------------------------------------

TEST_F(RegisterLists, TheGeneralCashFlowListShowsTheClassesOfTheCompanysChartKind)
{
    auto list = make<TfmRVKlassListYld>(nullptr, &dm->Accounts->trValiKonto, false, 0);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Vali lisamiseks rahavoo klassifikaator"));
    for (QPushButton *b : { list->btLias, list->btKustuta, list->btMuuda, list->btPrint, list->btEkspordi })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();

    // Codes match whole, so "1" finds neither 10 nor 11, and names match by a part in either case.
    // Class 10 of chart RIIK must not appear in any of these results.
    const struct {
        const char *code, *name;
        QStringList expected;
    } cases[] = {
        { "", "",
            { QStringLiteral("10:Äritegevus"), QStringLiteral("11:Äritegevuse muud"),
                QStringLiteral("20:Investeerimine") } },
        { "1", "", {} },
        { "10", "", { QStringLiteral("10:Äritegevus") } },
        { "", "MUUD", { QStringLiteral("11:Äritegevuse muud") } },
        { "", "'", {} },
    };
    for (const auto &c : cases) {
        list->edID->setText(QString::fromUtf8(c.code));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->btOtsi->click();
        EXPECT_EQ(shown(*list), c.expected) << c.code << "/" << c.name;
    }
    EXPECT_TRUE(boxes->messages().empty());
    // The test has not set the chart kind, so it was taken from the company, which was seeded with
    // KPLAAN_ID 'EE'.
    EXPECT_EQ(list->KPlaanId, QStringLiteral("EE"));
    EXPECT_EQ(list->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr"));

    list->edID->setText(QStringLiteral("20"));
    list->edNimi->clear();
    list->btOtsi->click();
    // Qt lets click() work on a hidden button, so this reaches the handler, if there is one; the
    // result below must still be class 20.
    list->btLias->click(); // hidden, and adds nothing here
    list->btOk->click();
    EXPECT_EQ(list->ResultCode, QStringLiteral("20"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Investeerimine"));

    // A caller may name another chart kind before the first search.
    list.reset();
    auto state = make<TfmRVKlassListYld>(nullptr, &dm->Accounts->trValiKonto, false, 0);
    // Set before the first search, so that the search takes this chart and not the company's.
    state->KPlaanId = QStringLiteral("RIIK");
    state->SetReadOnly(0);
    EXPECT_TRUE(state->btLias->isHidden());
    state->btOtsi->click();
    // The same code 10 as before, now with the name it has in the other chart.
    EXPECT_EQ(shown(*state), QStringList { QStringLiteral("10:Riigi äritegevus") });
}

TEST_F(RegisterLists, TheGeneralCashFlowSearchIsKeptOnlyWhileItsPreferenceIsTicked)
{
    TfmEelistused preferences;
    const QString file = GetIniFileName();
    for (bool keep : { false, true }) {
        preferences.cbYldRahaVoog->setChecked(keep);
        {
            auto list = make<TfmRVKlassListYld>(nullptr, &dm->Accounts->trValiKonto, false, 0);
            list->edID->setText(keep ? QStringLiteral("11") : QStringLiteral("10"));
            list->btOtsi->click();
        }
        auto next = make<TfmRVKlassListYld>(nullptr, &dm->Accounts->trValiKonto, false, 0);
        EXPECT_EQ(next->edID->text(), keep ? QStringLiteral("11") : QString()) << keep;
        // Empties the edits without searching, so the kept text survives: the ini file still holds
        // "11" below.
        next->btPuhasta->click();
        EXPECT_TRUE(next->edID->text().isEmpty());
    }
    EXPECT_EQ(
        TUTF8IniFile(file).ReadString(QStringLiteral("YLD_RV_OTSING"), QStringLiteral("NUMBER"), QString()),
        QStringLiteral("11"));
    TUTF8IniFile(file).EraseSection(QStringLiteral("YLD_RV_OTSING"));
}

// --- account kinds, classes and sub-account groups ---------------------------------------------

TEST_F(RegisterLists, AccountAttributeListsSearchCodesAndNamesEachInItsOwnWay)
{
    auto kinds = make<TfmKontoLiigidList>(nullptr, 0, false, &dm->trBaasAndmed);
    auto classes = make<TfmKontoKlassidList>(nullptr, 0, false, &dm->trBaasAndmed);
    auto groups = make<TfmAKGrupid>(nullptr, 0, false, &dm->trBaasAndmed);
    EXPECT_EQ(kinds->windowTitle(), QStringLiteral("Konto liigid"));
    EXPECT_EQ(classes->windowTitle(), QStringLiteral("Konto klassid"));
    EXPECT_EQ(groups->windowTitle(), QStringLiteral("Allkonto grupid"));

    const struct {
        // The base class of the three lists, so one table can drive them all. The pointers do not
        // own the lists; the variables above do.
        TfmKontoAtribuudiList *list;
        const char *id, *name;
        QStringList expected;
    } cases[] = {
        { kinds.get(), " tu ", "", { QStringLiteral("TU") } },
        { kinds.get(), "T", "", {} },
        { kinds.get(), "", " TULU ", { QStringLiteral("TU") } },
        { kinds.get(), "", "a", { QStringLiteral("AK"), QStringLiteral("PS") } },
        { classes.get(), "k2", "", { QStringLiteral("K2") } },
        { classes.get(), "", "PÕHI", { QStringLiteral("K2"), QStringLiteral("K3") } },
        { classes.get(), "", "põhi ", { QStringLiteral("K2") } }, // the blank counts
        { groups.get(), " 12 ", "", { QStringLiteral("12") } },
        { groups.get(), "", " SÕIDU ", { QStringLiteral("12") } },
        { groups.get(), "1", "partner", { QStringLiteral("1") } },
        { groups.get(), "2", "partner", {} },
    };
    // Codes are trimmed and must match whole. Names match by a part, but blanks count differently:
    // kinds and groups drop them around the name, while classes keep them, so "põhi " finds K2
    // with its "Põhi vara" and not K3. For groups the number and the name must both hold, which is
    // why 2 with "partner" finds nothing.
    for (const auto &c : cases) {
        c.list->edID->setText(QString::fromUtf8(c.id));
        c.list->edNimi->setText(QString::fromUtf8(c.name));
        c.list->btOtsi->click();
        EXPECT_EQ(shown(*c.list, { 0 }), c.expected)
            << c.list->windowTitle().toStdString() << " " << c.id << "/" << c.name;
    }
    EXPECT_TRUE(boxes->messages().empty());
    EXPECT_EQ(kinds->DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Tüübinimi"));
    EXPECT_EQ(groups->DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Grupi ID"));

    // A group number that is no whole number is the search's error.
    groups->edNimi->clear();
    groups->edID->setText(QStringLiteral("12 or 1=1"));
    // "12 or 1=1" begins with a valid group number, yet the search fails as a whole and does not
    // show group 12.
    groups->btOtsi->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Allkonto grupid"));
    EXPECT_FALSE(groups->GetDataSet()->Active());
}

TEST_F(RegisterLists, AccountAttributeListsOnlyChoose)
{
    auto kinds = make<TfmKontoLiigidList>(nullptr, 0, true, &dm->trBaasAndmed);
    ASSERT_TRUE(kinds->GetDataSet()->Active());
    // Counted before the clicks, so that a row appended in the dataset but not yet stored would
    // show up too.
    const int before = kinds->GetDataSet()->RecordCount();
    kinds->btLias->click();
    kinds->btMuuda->click();
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(kinds->GetDataSet()->State(), db::DataSetState::Browse);
    EXPECT_EQ(kinds->GetDataSet()->RecordCount(), before);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from K_TYYP")), QStringList { QStringLiteral("4") });
    EXPECT_TRUE(kinds->GetSettingsSection().isEmpty());
}

TEST_F(RegisterLists, TheFindersChoosersReturnTheChosenRowOrNothing)
{
    db::Transaction caller(&dm->dbFirma);
    QStringList seen;
    // The chooser runs its list modally and returns when it closes, so the script must be queued
    // first, and the references it holds stay valid.
    boxes->answerModal([&seen](QDialog &d) {
        auto &list = dynamic_cast<TfmAKGrupid &>(d);
        seen = shown(list);
        list.btOk->click();
    });
    QString name;
    // The group passed in is searched at once, so the list opens with that single row and OK takes
    // it.
    EXPECT_EQ(registers::ChooseAKGrupp(12, &caller, &name), 12);
    EXPECT_EQ(name, QStringLiteral("Sõidukid"));
    EXPECT_EQ(seen, QStringList { QStringLiteral("12:Sõidukid") });
    // The shared dataset is bound to its own transaction again.
    EXPECT_EQ(dm->Finance->quAllkontoGrupp.transaction(), &dm->trBaasAndmed);
    // The caller's transaction was not active beforehand, so it must not be left running either.
    EXPECT_FALSE(caller.Active()); // started for the list and committed by it

    // A negative group leaves the search open.
    boxes->answerModal([&seen](QDialog &d) {
        auto &list = dynamic_cast<TfmAKGrupid &>(d);
        seen = shown(list);
        EXPECT_TRUE(list.edID->text().isEmpty());
        list.btCancel->click();
    });
    // Any text will do here: it shows that a cancelled choice leaves the caller's name untouched.
    name = QStringLiteral("vana");
    EXPECT_EQ(registers::ChooseAKGrupp(-1, &caller, &name), -1);
    EXPECT_EQ(name, QStringLiteral("vana"));
    // Without a group to look for, the standard groups are listed along with group 12.
    EXPECT_GT(seen.size(), 10);

    boxes->answerModal([](QDialog &d) { dynamic_cast<TfmListBaas &>(d).btOk->click(); });
    EXPECT_EQ(registers::ChooseKontoLiik(QStringLiteral("KU"), &caller), QStringLiteral("KU"));
    boxes->answerModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmKontoKlassidList &>(d);
        EXPECT_EQ(list.edID->text(), QStringLiteral("K3"));
        list.btCancel->click();
    });
    // Cancelling returns nothing, although K3 was passed in and searched for, so a caller must not
    // take the result for the old code.
    EXPECT_TRUE(registers::ChooseKontoKlass(QStringLiteral("K3"), &caller).isEmpty());
    EXPECT_TRUE(boxes->messages().empty());
}

} // namespace
