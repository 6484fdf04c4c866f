/*
 * Runs the own/common choosers, the pick lists and the window that ties transaction kinds to
 * postings, screen forms and print forms against seeded databases, with the dialogs answered by
 * script. Common rows come from commonSql, company rows from CompanySeed, and a link is an id plus
 * a marker: 1 for common, 2 for company. A test queues its answers in boxes, calls the handler
 * that opens the dialog, then checks the window's dataset and often the database as well. The
 * expectations name seeded ids and texts directly, so changing a seed row can break several tests.
 */
#include "common/designers/descchoosers.h"
#include "common/designers/tehliigid.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace tehliigid_test
{

// Rows of the company database. AR and AK have three kinds each, linked to common forms 500 and
// 502, so the copy test can try both answers on separate sets. TYHI has no kinds at all, and MUU
// has class 0, for which forms are refused. M1 carries two links that resolve to no row: posting
// 99 with marker 2 does not exist in the company, and marker 3 stands for neither database.
QStringList CompanySeed()
{
    return {
        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('AR', 'Arved', 2)",
        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('AK', 'Arved 2', 2)",
        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MUU', 'Muu', 0)",
        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('TYHI', 'Tühi', 2)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, EKR_VORMI_ID, EKR_OMA) "
        "VALUES ('A1', 'Esimene', 'AR', 500, 1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, EKR_VORMI_ID, EKR_OMA) "
        "VALUES ('A2', 'Teine', 'AR', 500, 1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, EKR_VORMI_ID, EKR_OMA) "
        "VALUES ('A3', 'Kolmas', 'AR', 500, 1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, EKR_VORMI_ID, EKR_OMA) "
        "VALUES ('B1', 'Esimene', 'AK', 502, 1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, EKR_VORMI_ID, EKR_OMA) "
        "VALUES ('B2', 'Teine', 'AK', 502, 1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, EKR_VORMI_ID, EKR_OMA) "
        "VALUES ('B3', 'Kolmas', 'AK', 502, 1)",
        "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, KONT_ID, KONT_OMA, EKR_VORMI_ID, "
        "EKR_OMA) VALUES ('M1', 'Muu', 'MUU', 99, 2, 100, 3)",
        "INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (100, 2, 'Oma vorm', "
        "x'01')",
        "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (10, 'Oma konteering', x'02')",
    };
}

class TehLiigid : public companytest::CompanySuite<TehLiigid>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("THL"), .file = QStringLiteral("thl.fdb"), .seed = CompanySeed() });
        // Common rows picked so that the filters have something to drop: form 501 is of class 1,
        // posting 601 belongs to chart XX, and posting 602 has no chart and so fits any. The name
        // of form 500 has outer spaces, which captions and copies are expected to lose.
        for (const char *sql : { "INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                                 "VALUES (500, 2, ' Üldvorm ', x'00FF10')",
                 "INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (501, 1, "
                 "'Kassavorm', x'05')",
                 "INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (502, 2, "
                 "'Teine üldvorm', x'06')",
                 "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, KPLAAN_ID) VALUES (600, 'Eesti', "
                 "x'07', 'EE')",
                 "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, KPLAAN_ID) VALUES (601, 'Muu "
                 "plaan', x'08', 'XX')",
                 "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (602, 'Kõigile', x'09')",
                 "INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (700, 2, 'Arve', "
                 "x'0A')" })
            commonSql(QString::fromUtf8(sql));
    }

protected:
    void opened() override { dm->UserIsAdmin = true; }

    // Walks the whole dataset and so moves its cursor. It goes back to the first row at the end,
    // because the dataset is the live one behind the dialog and later steps, such as
    // StoreSelection, take the current row.
    QStringList ids(db::DataSet &ds, const QString &field)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(field)->AsString().trimmed();
        ds.First();
        return out;
    }
    // On a match the cursor stays on the found row, which is the point of the call. On false it is
    // left at the end of the data.
    static bool goTo(db::DataSet &ds, const QString &field, const QString &value)
    {
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName(field)->AsString().trimmed() == value) return true;
        return false;
    }
    // The type comes before the kind, since the window works on the current row of both datasets:
    // a kind inserted later takes its type code from the one selected here. Without a kind only
    // the type is selected. A failed ASSERT leaves this helper but not the test that called it.
    void at(TfmFirmaTehingud &w, const QString &type, const QString &kind = QString())
    {
        ASSERT_TRUE(goTo(*w.quFirDok, QStringLiteral("DOK_TYYP_KOOD"), type));
        if (!kind.isEmpty()) {
            ASSERT_TRUE(goTo(*w.quFirTeh, QStringLiteral("TEH_LIIK_KOOD"), kind));
        }
    }
    // Reads the link from the database and not from the window, so a test can tell saved state
    // from shown state. The columns are joined by a slash, for example 500/1 for the seeded A1. A
    // null column reads as a dash and an unknown kind as a question mark.
    QString link(const QString &kind, const char *columns)
    {
        const auto r = rows(QStringLiteral("select %1 from TEH_LIIK where TEH_LIIK_KOOD = '%2'")
                                .arg(QString::fromLatin1(columns), kind));
        if (r.isEmpty()) return QStringLiteral("?");
        QStringList parts;
        for (const QVariant &v : r.first())
            parts << (v.isNull() ? QStringLiteral("-") : v.toString());
        return parts.join(QLatin1Char('/'));
    }

    // Holds the scripted answers and the record of shown boxes. An answer has to be queued before
    // the call that opens its box, because the dialog runs inside that call.
    ui::ScriptedScope boxes;
};

// The own/general choosers: which rows each tab lists, where LocateCurrent
// puts the chooser, and what each button tells the caller.
TEST_F(TehLiigid, ChoosersListLocateAndAnswer)
{
    // Declared ahead of the choosers, which receive their addresses, so that they are destroyed
    // after them.
    db::Transaction common(&dm->dbMainData), company(&dm->dbFirma);
    {
        // The chart is set before the chooser is built, as the list is already filled when the
        // constructor returns. With EE, posting 601 of chart XX drops out, while 602 without a
        // chart stays.
        dm->ChartId = QStringLiteral("EE");
        TfmKonteeringOmaYld filtered(nullptr, 1, &common, &company);
        EXPECT_EQ(ids(*filtered.quYldAndmed, "KONT_ID"), QStringList({ "600", "602" }));
        EXPECT_EQ(ids(*filtered.quOmaAndmed, "KONT_ID"), QStringList({ "10" }));
        // An empty chart switches the filter off even though the second argument is still 1.
        dm->ChartId.clear();
        TfmKonteeringOmaYld all(nullptr, 1, &common, &company);
        EXPECT_EQ(ids(*all.quYldAndmed, "KONT_ID"), QStringList({ "600", "601", "602" }));
        dm->ChartId = QStringLiteral("EE");
        // The reverse case: a chart is set, but 0 as the second argument asks for no filtering, so
        // 601 is listed again.
        TfmKonteeringOmaYld unfiltered(nullptr, 0, &common, &company);
        EXPECT_EQ(ids(*unfiltered.quYldAndmed, "KONT_ID"), QStringList({ "600", "601", "602" }));
    }
    // Here the second argument is the document class. Form 501 of class 1 is left out of the
    // common list.
    TfmEkraanOmaYld forms(nullptr, 2, &common, &company);
    EXPECT_EQ(forms.windowTitle(), QStringLiteral("Ekraanivormid"));
    EXPECT_EQ(ids(*forms.quYldAndmed, "VORM_ID"), QStringList({ "500", "502" }));
    EXPECT_EQ(ids(*forms.quOmaAndmed, "VORM_ID"), QStringList({ "100" }));
    EXPECT_EQ(forms.PageControl1->currentWidget(), forms.tsYld);

    // An id that the company list lacks must not switch tabs. The two calls after it do switch,
    // and they also leave the cursors on company row 100 and common row 502, which the button
    // cases below expect as the chosen rows.
    forms.LocateCurrent(999, 2);
    EXPECT_EQ(forms.PageControl1->currentWidget(), forms.tsYld);
    forms.LocateCurrent(100, 2);
    EXPECT_EQ(forms.PageControl1->currentWidget(), forms.tsOma);
    forms.LocateCurrent(502, 1);
    EXPECT_EQ(forms.PageControl1->currentWidget(), forms.tsYld);

    struct Case {
        QPushButton *button;
        int result, place, id;
        QString name;
        bool copy;
    };
    // The cases run in order on one dialog and share this flag: own use keeps true, common use
    // sets false, copy sets true again, and cancel keeps what the copy left.
    forms.CopyWanted = true; // the company tab leaves the flag as it was
    const Case cases[] = {
        { forms.btOmaKasuta, ui::mrOk, 2, 100, "Oma vorm", true },
        { forms.btYldKasuta, ui::mrOk, 1, 502, "Teine üldvorm", false },
        { forms.btKopeeri, ui::mrOk, 1, 502, "Teine üldvorm", true },
        { forms.btYldLoobu, ui::mrCancel, 1, 502, "Teine üldvorm", true },
    };
    // After cancel the chosen place, id and name are still those of row 502. A caller therefore
    // has to look at result() and cannot tell from ChosenId whether the user accepted.
    for (const Case &c : cases) {
        c.button->click();
        EXPECT_EQ(forms.result(), c.result) << c.button->objectName().toStdString();
        EXPECT_EQ(forms.ChosenPlace, c.place);
        EXPECT_EQ(forms.ChosenId, c.id);
        EXPECT_EQ(forms.ChosenName, c.name);
        EXPECT_EQ(forms.CopyWanted, c.copy);
    }
    // A digit typed on the id column opens the quick search with it; Enter
    // and a letter the number column cannot take do not.
    for (const auto &[typed, opens] : { std::pair { QStringLiteral("5"), true },
             std::pair { QStringLiteral("\r"), false }, std::pair { QStringLiteral("x"), false } }) {
        // The record is cleared on every round so that the size check counts this key alone. An
        // answer is queued only when a dialog is expected, otherwise it would remain for a later
        // box.
        boxes->clearShown();
        if (opens) boxes->answerModal(ui::mrCancel);
        forms.gridYld->setCurrentIndex(forms.gridYld->model()->index(0, 0));
        // The event for x carries the same key code as the one for 5 and differs only in its text,
        // so the text decides whether the search opens.
        QKeyEvent press(QEvent::KeyPress, typed == QStringLiteral("\r") ? Qt::Key_Return : Qt::Key_5,
            Qt::NoModifier, typed);
        QCoreApplication::sendEvent(forms.gridYld, &press);
        ASSERT_EQ(boxes->shown().size(), opens ? 1u : 0u) << typed.toStdString();
        if (opens) {
            EXPECT_EQ(boxes->last().dialogClass, QStringLiteral("TfQuickSearch"));
        }
    }

    // No print form of class 11 is seeded, so both lists are empty. The use button must then give
    // id 0 and an empty name.
    TfmTrykkOmaYld empty(nullptr, 11, &common, &company);
    empty.btYldKasuta->click();
    EXPECT_EQ(empty.ChosenId, 0);
    EXPECT_EQ(empty.ChosenName, QString());
}

// The "Vali" lists: typed texts are bound, never written into the
// statement, and a row added to a form list carries the list's class.
TEST_F(TehLiigid, ValiListsSearchAndAdd)
{
    db::Transaction common(&dm->dbMainData);
    std::unique_ptr<TfmValiKont> kont(
        TfmListBaas::NewList<TfmValiKont>(nullptr, -1, 0, 1, &common, nullptr, "EE"));
    // Put into the statement as text, this would make the condition true for every row. As a bound
    // value it is just a name that no posting has, hence the empty result.
    kont->edNimi->setText(QStringLiteral("e' or '1'='1"));
    kont->RunQuery(true);
    db::DataSet *ds = kont->GetDataSet();
    EXPECT_TRUE(ds->IsEmpty());
    // The letter i occurs in Eesti and Kõigile but not in Muu plaan, which chart EE would exclude
    // anyway. The dataset pointer taken earlier serves for the second query too.
    kont->edNimi->setText(QStringLiteral("i"));
    kont->RunQuery(true);
    EXPECT_EQ(ids(*ds, "KONT_ID"), QStringList({ "600", "602" }));
    // Takes the current row, which is 600 because ids() went back to the first one.
    kont->StoreSelection();
    EXPECT_EQ(kont->ChosenId, 600);
    EXPECT_EQ(kont->ResultCode, QStringLiteral("600"));

    db::Transaction company(&dm->dbFirma);
    std::unique_ptr<TfmValiTrykiVorm> forms(
        TfmListBaas::NewList<TfmValiTrykiVorm>(nullptr, 9, 0, 1, &company, nullptr));
    EXPECT_EQ(forms->windowTitle(), QStringLiteral("Vali trükivorm"));
    // The list was made for class 9, and the new row has to be stored with that class without the
    // test setting it.
    forms->AddRecord();
    ASSERT_GT(forms->ChosenId, 0);
    EXPECT_EQ(forms->ChosenIdText, QString::number(forms->ChosenId));
    // Committed before the row is read back, since value() is not handed this transaction.
    company.Commit();
    EXPECT_EQ(
        value(QStringLiteral("select DOK_KLASS from TRYKIVORMID where VORM_ID = %1").arg(forms->ChosenId))
            .toInt(),
        9);
}

// The marker decides where the id is looked up, and the id alone proves nothing. The first
// argument picks the table: 1 postings, 2 screen forms, 3 print forms.
TEST_F(TehLiigid, LinkCaptions)
{
    TfmFirmaTehingud w;
    struct Case {
        int kind, marker, id;
        QString caption;
    };
    // Form 500 exists only among the common rows, so marker 2 with id 500 finds no name and reads
    // TUNDMATU. Markers 3 and 0 give Määramata although company form 100 exists, because no lookup
    // is due for them. The first caption also shows the outer spaces of the seeded name removed.
    const Case cases[] = {
        { 2, 1, 500, "Üldine: Üldvorm" },
        { 2, 2, 100, "Oma: Oma vorm" },
        { 2, 2, 500, "Oma: TUNDMATU" },
        { 2, 3, 100, "Määramata" },
        { 2, 0, 100, "Määramata" },
        { 1, 1, 602, "Üldine: Kõigile" },
        { 3, 1, 700, "Üldine: Arve" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(w.LinkCaption(c.kind, c.marker, c.id), c.caption)
            << c.kind << "/" << c.marker << "/" << c.id;
    // The same captions must reach the grid through Text() of the name fields. M1 has form 100
    // with marker 3 and posting 99 with marker 2, one case of each kind.
    at(w, "MUU", "M1");
    EXPECT_EQ(w.quFirTeh->FieldByName("EKR_VORM_NIMI")->Text(), QStringLiteral("Määramata"));
    EXPECT_EQ(w.quFirTeh->FieldByName("KONTEERING_NIMI")->Text(), QStringLiteral("Oma: TUNDMATU"));
}

// "Kopeeri endale ja kasuta" on a common screen form that two other kinds
// use: Yes moves all three to one new company row, No only the current kind.
TEST_F(TehLiigid, CopyOfACommonFormAndTheOtherKinds)
{
    struct Case {
        QString type, first, second, third;
        int common, answer;
        bool othersMove;
    };
    {
        // Closed without a saved change: the standard-entry menu stays.
        QWidget *closed = nullptr;
        bool rebuilt = false;
        TFirmaTehingudLinks links;
        links.OnTyypLausendidChanged = [&] { rebuilt = true; };
        links.Closed = [&](QWidget *window) { closed = window; };
        TfmFirmaTehingudMDI::InstallLinks(links);
        auto *w = new TfmFirmaTehingudMDI;
        // Closing leaves the deletion of the window to a deferred event. No event loop runs here,
        // so the test delivers that event itself, and afterwards w is only compared, not
        // dereferenced.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(closed, w);
        EXPECT_FALSE(rebuilt);
    }
    // The two cases use separate kinds and forms, so the links changed by the first do not disturb
    // the second.
    const Case cases[] = { { "AR", "A1", "A2", "A3", 500, ui::mrYes, true },
        { "AK", "B1", "B2", "B3", 502, ui::mrNo, false } };
    for (const Case &c : cases) {
        auto *w = new TfmFirmaTehingudMDI;
        bool rebuilt = false;
        TFirmaTehingudLinks links;
        links.OnTyypLausendidChanged = [&] { rebuilt = true; };
        TfmFirmaTehingudMDI::InstallLinks(links);
        at(*w, c.type, c.first);
        // Two answers are queued for one click: the chooser, where the copy button is pressed, and
        // then the question about the other kinds. The chooser has to open on the common tab
        // because the current link has marker 1.
        boxes->answerModal([](QDialog &d) {
            auto &chooser = dynamic_cast<TfmBaasOmaYld &>(d);
            EXPECT_EQ(chooser.PageControl1->currentWidget(), chooser.tsYld);
            chooser.btKopeeri->click();
        });
        boxes->answer(c.answer);
        w->btValiEkraanivormClick();
        // The other kinds as the window shows them follow the database, so
        // that a later edit of one does not write its old link back.
        ASSERT_TRUE(goTo(*w->quFirTeh, QStringLiteral("TEH_LIIK_KOOD"), c.second));
        // Marker 2 means the shown row has followed the move to the company copy. After No it
        // keeps 1.
        EXPECT_EQ(w->quFirTeh->FieldByName("EKR_OMA")->AsInteger(), c.othersMove ? 2 : 1);
        // Changes a column that has nothing to do with the link and posts the row. Had the window
        // kept the old 500/1 for A2, this post could put it back, and the link() checks further
        // down would show it.
        w->quFirTeh->Edit();
        w->quFirTeh->FieldByName("KOONDAB_TEH_LIIK")->setAsString(QStringLiteral("X"));
        w->quFirTeh->Post();
        EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
        EXPECT_TRUE(boxes->last().text.endsWith(QStringLiteral("Muudame seosed ka nendel tehinguliikidel?")));
        // The callback is expected once the window closes after a saved change, in contrast to the
        // unchanged window above.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(rebuilt);

        // The id of the copy is generated, so only the marker can be fixed in advance. The part
        // before the slash is then used to find the new row.
        const QString first = link(c.first, "EKR_VORMI_ID, EKR_OMA");
        ASSERT_TRUE(first.endsWith(QStringLiteral("/2"))) << first.toStdString();
        const int copy = first.section(QLatin1Char('/'), 0, 0).toInt();
        // The copy keeps the class of its source and takes the name without outer spaces.
        EXPECT_EQ(
            value(QStringLiteral("select VORM_NIMI || '|' || DOK_KLASS from EKRAANIVORMID where VORM_ID = %1")
                      .arg(copy))
                .toString(),
            c.common == 500 ? QStringLiteral("Üldvorm|2") : QStringLiteral("Teine üldvorm|2"));
        // After Yes the other two kinds must have exactly the link of the first, same id included.
        // After No they still read 502/1.
        const QString others = c.othersMove ? first : QStringLiteral("%1/1").arg(c.common);
        EXPECT_EQ(link(c.second, "EKR_VORMI_ID, EKR_OMA"), others);
        EXPECT_EQ(link(c.third, "EKR_VORMI_ID, EKR_OMA"), others);
    }
    // One row proves that the three AR kinds share a single copy and did not get one each.
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from EKRAANIVORMID where VORM_NIMI = 'Üldvorm'")).toInt(), 1);
    // The links installed last capture a local of the loop body by reference, so they are replaced
    // with empty ones before the test ends.
    TfmFirmaTehingudMDI::InstallLinks({});
}

// Choosing, removing and the usage list of a posting description; a common
// row gone before its copy leaves the link; class 0 refuses forms.
TEST_F(TehLiigid, ChooseRemoveAndUsage)
{
    TfmFirmaTehingud w;
    at(w, "AR", "A2");
    boxes->answerModal([](QDialog &d) {
        auto &chooser = dynamic_cast<TfmBaasOmaYld &>(d);
        chooser.LocateCurrent(602, 1);
        chooser.btYldKasuta->click();
    });
    w.btValiKonteeringClick();
    // Browse shows that the choice was posted at once and the user is not left with an open edit.
    EXPECT_EQ(w.quFirTeh->State(), db::DataSetState::Browse);
    EXPECT_EQ(w.quFirTeh->FieldByName("KONT_ID")->AsInteger(), 602);
    EXPECT_EQ(w.quFirTeh->FieldByName("KONT_OMA")->AsInteger(), 1);
    EXPECT_EQ(w.quFirTeh->FieldByName("KONTEERING_NIMI")->Text(), QStringLiteral("Üldine: Kõigile"));

    boxes->clearShown();
    // Argument 1 means postings, as in LinkCaption. The message lists a kind by code, type and
    // name.
    w.btEkrVormKasutusClick(1);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Teade"));
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("* A2 (AR): Teine")))
        << boxes->last().text.toStdString();

    // The copy of a row that went away meanwhile.
    commonSql(QStringLiteral(
        "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (650, 'Kaob', x'0B')"));
    // The row exists when the chooser opens and is deleted while it is on screen, so the copy
    // button acts on a listed row that the database no longer has. The old link to 602 must
    // survive and no edit may stay open.
    boxes->answerModal([](QDialog &d) {
        auto &chooser = dynamic_cast<TfmBaasOmaYld &>(d);
        chooser.LocateCurrent(650, 1);
        commonSql(QStringLiteral("delete from KONTEERINGUD where KONT_ID = 650"));
        chooser.btKopeeri->click();
    });
    w.btValiKonteeringClick();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ei leia üldandmebaasist valitud konteeringut"));
    EXPECT_EQ(w.quFirTeh->FieldByName("KONT_ID")->AsInteger(), 602);
    EXPECT_EQ(w.quFirTeh->State(), db::DataSetState::Browse);

    // The same removal is tried with both answers: cancel leaves 602 in place, OK empties the
    // field and posts.
    boxes->answer(ui::mrCancel);
    w.btKorvaldaKonteeringClick();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Eemaldame seose konteeringuga?"));
    EXPECT_EQ(w.quFirTeh->FieldByName("KONT_ID")->AsInteger(), 602);
    boxes->answer(ui::mrOk);
    w.btKorvaldaKonteeringClick();
    EXPECT_TRUE(w.quFirTeh->FieldByName("KONT_ID")->IsNull());
    EXPECT_EQ(w.quFirTeh->State(), db::DataSetState::Browse);
    boxes->clearShown();
    w.btKorvaldaKonteeringClick();
    EXPECT_TRUE(boxes->messages().empty()) << "an empty link asks nothing";
    EXPECT_FALSE(w.btEditKonteering->isEnabled());

    // A kind being inserted: a print form leaves it so, a screen form posts it.
    w.DBNavigator3Click(0);
    // The insert is still open here, and the type code is left for the window to fill in.
    w.quFirTeh->FieldByName("TEH_LIIK_KOOD")->setAsString(QStringLiteral("A9"));
    // The print form has to come first. Choosing a screen form posts the new kind, after which the
    // Insert state could no longer be checked.
    for (const auto &[form, id] : { std::pair { 3, 700 }, std::pair { 2, 500 } }) {
        // The init capture makes a copy of the structured binding, which a lambda could not
        // capture by plain name before C++20.
        boxes->answerModal([id = id](QDialog &d) {
            auto &chooser = dynamic_cast<TfmBaasOmaYld &>(d);
            chooser.LocateCurrent(id, 1);
            chooser.btYldKasuta->click();
        });
        if (form == 3) {
            w.btValiTrykivormClick(1);
            EXPECT_EQ(w.quFirTeh->State(), db::DataSetState::Insert);
        } else {
            w.btValiEkraanivormClick();
            EXPECT_EQ(w.quFirTeh->State(), db::DataSetState::Browse);
        }
    }
    // The row is still current after the post. Its type AR comes from the selected document type
    // and the active flag 1 from the window, as the test sets neither.
    EXPECT_EQ(w.quFirTeh->FieldByName("TEH_LIIK_KOOD")->AsString().trimmed(), QStringLiteral("A9"));
    EXPECT_EQ(w.quFirTeh->FieldByName("DOK_TYYP_KOOD")->AsString().trimmed(), QStringLiteral("AR"));
    EXPECT_EQ(w.quFirTeh->FieldByName("AKTIIVNE")->AsInteger(), 1);
    EXPECT_EQ(w.quFirTeh->FieldByName("TRYKIVORM_NIMI")->Text(), QStringLiteral("Üldine: Arve"));
    EXPECT_EQ(w.quFirTeh->FieldByName("EKR_VORM_NIMI")->Text(), QStringLiteral("Üldine: Üldvorm"));

    at(w, "MUU", "M1");
    // No chooser answer is queued, because both handlers must stop at their message. They are
    // called directly although the buttons are disabled, so the class check has to be in the
    // handlers as well.
    boxes->clearShown();
    w.btValiEkraanivormClick();
    w.btValiTrykivormClick(1);
    EXPECT_EQ(boxes->texts(),
        QStringList({ "Ei saa määrata ekraanivormi, kuna pole defineeritud dokumendiklass",
            "Ei saa määrata trükivormi, kuna pole defineeritud dokumendiklass" }));
    EXPECT_FALSE(w.btFirTehTrykiVormid->isEnabled());
    EXPECT_FALSE(w.btValiEkraanivorm->isEnabled());
}

// Extra print forms: none without a kind; one added from the dialog takes
// the kind's code and a print form chosen for its column.
TEST_F(TehLiigid, ExtraPrintForms)
{
    TfmFirmaTehingud w;
    // TYHI has no kinds, so there is no code an extra print form could take, and adding one must
    // throw.
    at(w, "TYHI");
    {
        TfmFirTehTrykiVormid dialog(nullptr, &w);
        EXPECT_THROW(dialog.btLisaClick(), EAppError);
    }

    at(w, "AR", "A3");
    TfmFirTehTrykiVormid dialog(nullptr, &w);
    // Queues one chooser answer and opens nothing itself. It has to be called once before every
    // step that brings up the chooser.
    const auto choose = [this](int id) {
        boxes->answerModal([id](QDialog &d) {
            auto &chooser = dynamic_cast<TfmBaasOmaYld &>(d);
            chooser.LocateCurrent(id, 1);
            chooser.btYldKasuta->click();
        });
    };
    // The selected column decides which slot of the extra form the chosen print form fills:
    // TRYKIVORM_ID_2 is slot 2.
    dialog.SelectColumn(QStringLiteral("TRYKIVORM_ID_2"));
    EXPECT_EQ(dialog.SelectedPrintSlot(), 2);
    choose(700);
    // Adding also asks for the print form of the selected column, which uses up the answer queued
    // just before.
    dialog.btLisaClick();
    db::Query &extra = *w.quFirTehTrykiVormid;
    EXPECT_EQ(extra.State(), db::DataSetState::Insert) << "a row being inserted stays so";
    dialog.SelectColumn(QStringLiteral("TRYKIVORM_ID"));
    choose(700);
    // The second argument sends the choice to the extra form's row and not to the kind itself.
    w.btValiTrykivormClick(dialog.SelectedPrintSlot(), true);
    extra.FieldByName("TEH_LIIK_TRYKIVORM_NIMI")->setAsString(QStringLiteral("Saateleht"));
    // OK posts the row. Both slots then show the common form 700, and the row has the code A3 that
    // the test never wrote.
    dialog.btOKClick();
    EXPECT_EQ(extra.State(), db::DataSetState::Browse);
    EXPECT_EQ(extra.FieldByName("TRYKIVORM_NIMI")->Text(), QStringLiteral("Üldine: Arve"));
    EXPECT_EQ(extra.FieldByName("TRYKIVORM_NIMI_2")->Text(), QStringLiteral("Üldine: Arve"));
    EXPECT_EQ(extra.FieldByName("TRYKIVORM_OMA_2")->AsInteger(), 1);
    EXPECT_EQ(extra.FieldByName("TEH_LIIK_KOOD")->AsString().trimmed(), QStringLiteral("A3"));
    EXPECT_TRUE(w.Changed);
}

} // namespace tehliigid_test
