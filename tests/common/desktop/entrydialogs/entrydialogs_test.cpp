/*
 * Runs the entry dialog, its errors window and the posting engine against a small seeded database,
 * with the answers to modal windows scripted in advance. The dialog tests fill a variable list,
 * build a dialog over it, type into its edits and call the formatting, leave-field or check
 * methods. The last test instead lets the engine read a stored description, open the dialog and
 * write the entry. An answer has to be queued before the call that raises its box. Handlers
 * installed during a test are removed before the finder and the engine object are destroyed.
 */
#include "common/desktop/errorswindow.h"
#include "common/desktop/inputdialog.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace
{

// Cash debited with the typed amount, revenue credited with the same; the
// amount must be positive.
QByteArray SaleDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Müük");
    desc.Header.KandeKuupVar = QStringLiteral("KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("Müük");
    desc.Header.DefVal = QStringLiteral("EUR");
    // The order of the AddVar calls sets the edit indexes: KUUP is 0 and SUMMA is 1, which is why
    // the engine test types its amounts into EditOf(1). The default date spares that test from
    // typing one.
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("KUUP"), vtDate)->DefaultValue = QStringLiteral("15.03.2024");
    ContVariableDesc *summa = AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
    // The expression describes the failing case, not the allowed one: with SUMMA at -5 it is true
    // and the message below is reported, with 120 it is false and the entry goes through.
    summa->CheckExpression = QStringLiteral("SUMMA<=0");
    summa->CheckFailedMess = QStringLiteral("Summa peab olema positiivne");
    // Both rows use the same variable, one as debit and one as credit, so the entry balances for
    // whatever amount is typed.
    AddRow(*head, QStringLiteral("Kassa"), QStringLiteral("1000"))->Dsumma = QStringLiteral("SUMMA");
    AddRow(*head, QStringLiteral("Müük"), QStringLiteral("4000"))->Ksumma = QStringLiteral("SUMMA");
    return desc.SaveToBytes();
}

// Index -1 appends, so a variable's position, and with it the number given to EditOf, follows the
// order of the calls. The list keeps the object itself, so callers can go on setting Hidden,
// Required or LookupSource through the returned pointer.
ContInpVar *AddInput(TContInpVars &vars, const char *name, qint32 type, const char *caption)
{
    auto *v = new ContInpVar(QString::fromUtf8(name), type);
    v->Caption = QString::fromUtf8(caption);
    v->DataType = type;
    vars.Insert(v, -1);
    return v;
}

using testsupport::ErrorText;

// Has to give the same day.month.year form as the dialog, because the date test compares formatted
// output with this text character by character.
QString DateText(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Company ED: two currencies the dialog looks up, and a transaction kind
// whose description asks a date and an amount.
class EntryDialogs : public companytest::CompanySuite<EntryDialogs>
{
public:
    // The seed hangs together by its keys: the kind MYYK points to description 1 through KONT_ID,
    // and that description posts to accounts 1000 and 4000. Changing one end alone breaks the
    // engine test.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("ED"),
            .file = QStringLiteral("ed.fdb"),
            .seed = {
                "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')",
                "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('GBP', 'nael')",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, ON_RAHA_KONTO) VALUES ('1000', "
                "'Kassa', 0, 1)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4000', 'Müük', 0)",
                "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
                    + testsupport::hexLiteral(SaleDesc()) + ", 'Müük')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('MYYK', 1, 2)",
            } });
    }

protected:
    // The script must be in place before the company is opened, so that a box raised during
    // opening already falls under it.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    // Runs in the reverse order of SetUp, which keeps the script active while the company closes.
    void TearDown() override
    {
        CompanySuite::TearDown();
        boxes.reset();
    }
    // Both objects are built from *dm, so they cannot be made before the company is open.
    void opened() override
    {
        finder = std::make_unique<TdmOtsija>(*dm);
        k = std::make_unique<TdmKanne>(*dm);
    }
    // The lookup test's chooser captures local variables by reference, so a call to it after that
    // test would reach variables that no longer exist; an empty handler replaces it here. The two
    // objects then go in the reverse order of their creation.
    void closing() override
    {
        finders::InstallChooser(4, {});
        TdmKanne::InstallTehLiikAknad({});
        k.reset();
        finder.reset();
    }

    // A dialog over vars with no date range warning unless a test sets one.
    std::unique_ptr<TfmContInput> dialogOver(TContInpVars &vars)
    {
        // The dialog receives a pointer to the list, so the list has to outlive it. The tests
        // declare the list first and the dialog after it, which destroys them in the right order.
        auto d = std::make_unique<TfmContInput>(nullptr, &k->trKanne, &vars);
        d->warnDays = -1;
        return d;
    }

    // Tests assign the decimal separator in settings shared by the whole program. As a member, the
    // guard spans the whole test, SetUp and TearDown included.
    rtl::FormatSettingsGuard formats;
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmKanne> k;
};

// Repeated calls show that SetLines replaces the earlier lines and does not append: after a and b,
// setting c leaves c alone.
TEST_F(EntryDialogs, ErrorsWindowStaysOnTopAndShowsOnlyTheLatestLines)
{
    TfmErrWarn window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vead ja hoiatused"));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.isVisible());
    window.SetLines({ QStringLiteral("VIGA: a"), QStringLiteral("HOIATUS: b") });
    window.SetLines({ QStringLiteral("VIGA: c") });
    EXPECT_EQ(window.Lines(), QStringList { QStringLiteral("VIGA: c") });
    window.SetLines({ QStringLiteral("VIGA: c"), QStringLiteral("HOIATUS: d") });
    EXPECT_EQ(window.Text(), QStringLiteral("VIGA: c\nHOIATUS: d"));
}

TEST_F(EntryDialogs, RowsFollowTheVisibleVariables)
{
    TContInpVars vars;
    // The hidden variable comes first on purpose. If rows were numbered by visible variables, VAL
    // would be 0 and NR 1, and the checks on 1 and 2 below would fail.
    AddInput(vars, "PEIDUS", vtText, "Peidus")->Hidden = true;
    ContInpVar *val = AddInput(vars, "VAL", vtText, "Valuuta");
    val->LookupSource = 4;
    val->Required = true;
    val->SetText(QStringLiteral("USD"));
    val->LookupText->SetText(QStringLiteral("dollar"));
    AddInput(vars, "NR", vtText, "Number");
    auto d = dialogOver(vars);

    // The hidden first variable has no row; indexes stay those of the list.
    EXPECT_EQ(d->findChild<QWidget *>(QStringLiteral("pnData0")), nullptr);
    ASSERT_NE(d->EditOf(1), nullptr);
    ASSERT_NE(d->EditOf(2), nullptr);
    EXPECT_EQ(TfmContInputBase::IndexOf(d->EditOf(2)), 2);
    EXPECT_EQ(TfmContInputBase::IndexOf(d->LookupButtonOf(1)), 1);
    EXPECT_EQ(d->EditOf(1)->text(), QStringLiteral("USD"));
    EXPECT_EQ(d->EditOf(1)->toolTip(), QStringLiteral("dollar"));
    EXPECT_EQ(d->EditOf(2)->text(), QString());
    // The button and the mark exist in row 2 as well and are just hidden there. The checks ask
    // isHidden because the dialog itself is not shown, and isVisible would be false for its
    // children whatever their own state.
    EXPECT_FALSE(d->LookupButtonOf(1)->isHidden());
    EXPECT_TRUE(d->LookupButtonOf(2)->isHidden());
    EXPECT_FALSE(d->findChild<QLabel *>(QStringLiteral("lbMark1"))->isHidden());
    EXPECT_TRUE(d->findChild<QLabel *>(QStringLiteral("lbMark2"))->isHidden());
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lbLabel2"))->text(), QStringLiteral("Number"));

    // Typing forgets the name of the earlier lookup.
    QTest::keyClick(d->EditOf(1), Qt::Key_X);
    // An empty tooltip means that the text has not been looked up. The final check relies on this,
    // so a tooltip left over after typing would let an unknown code pass as resolved.
    EXPECT_EQ(d->EditOf(1)->toolTip(), QString());
    // Three variables give the valid indexes 0 to 2, so 3 is the first one outside.
    EXPECT_EQ(ErrorText([&] { d->GetValueType(3); }), QStringLiteral("Out of bounds"));
    EXPECT_THROW(TfmContInput(nullptr), EAppError);
}

TEST_F(EntryDialogs, ValuesAreFormattedByTheirType)
{
    // Input may use either sign, output follows this setting: the typed "12,5" comes out as
    // "12.5".
    rtl::formatSettings().DecimalSeparator = QLatin1Char('.');
    TContInpVars vars;
    AddInput(vars, "SUMMA", vtFloat, "Summa");
    AddInput(vars, "KOGUS", vtInt, "Kogus");
    AddInput(vars, "ALGUS", vtDate, "Algus");
    // The base date is given by variable name and read from that variable's edit, here ALGUS at
    // index 2. The error text calls it by its caption, 'Algus'.
    AddInput(vars, "LOPP", vtDate, "Lõpp")->BaseDate = QStringLiteral("ALGUS");
    AddInput(vars, "NIMI", vtText, "Nimi");
    auto d = dialogOver(vars);

    // A row fills either result or error. The empty amount fills neither, since no input is
    // acceptable for a variable that is not required.
    struct Case {
        int index;
        const char *base; // text of the base-date edit
        const char *typed;
        const char *result;
        const char *error;
    };
    // Numbers may be typed as arithmetic, so 2*150 gives 300. Whole numbers round halves away from
    // zero: 5/2 is 2.5 and becomes 3, -5/2 becomes -3. With a base date a signed number counts
    // days, so 01.02.2024 and -1 give 31.01.2024. Plain text keeps its spaces.
    const Case cases[] = {
        { 0, "", "12,5", "12.5", "" },
        { 0, "", "2*150", "300", "" },
        { 0, "", "", "", "" },
        { 0, "", "kaks", "", "'kaks' ei ole sobiv arv" },
        { 1, "", "1200/12", "100", "" },
        { 1, "", "5/2", "3", "" },
        { 1, "", "-5/2", "-3", "" },
        { 2, "", "1.2.2024", "01.02.2024", "" },
        { 2, "", "kuupäev", "", "'kuupäev' ei ole sobiv väärtus kuupäevale" },
        { 3, "01.02.2024", "+14", "15.02.2024", "" },
        { 3, "01.02.2024", "-1", "31.01.2024", "" },
        { 3, "01.02.2024", "+x", "", "'+x' ei ole sobiv väärtus kuupäevale ega päevade arvule" },
        { 3, "", "+14", "", "Baaskuupäev 'Algus' väärtustamata" },
        { 4, "", " a  b", " a  b", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Set for each case, so that a base date from the previous case cannot carry over into the
        // next.
        d->EditOf(2)->setText(QString::fromUtf8(c.base));
        QString out;
        // An unreadable value is reported by an exception, whose message ErrorText returns. The
        // false result belongs to a declined date, which cannot occur here because dialogOver sets
        // warnDays to -1.
        const QString error = ErrorText([&] {
            EXPECT_TRUE(d->FormatValue(
                d->EditOf(c.index), d->GetValueType(c.index), out, QString::fromUtf8(c.typed)));
        });
        EXPECT_EQ(error, QString::fromUtf8(c.error));
        if (error.isEmpty()) {
            EXPECT_EQ(out, QString::fromUtf8(c.result));
        }
    }

    // Leaving an edit writes the formatted value back.
    d->EditOf(1)->setText(QStringLiteral(" 7*3 "));
    d->EditExit(1);
    EXPECT_EQ(d->EditOf(1)->text(), QStringLiteral("21"));
    d->EditOf(1)->setText(QStringLiteral("x"));
    // The exception comes before anything is written back, so the typed text stays in the edit to
    // be corrected.
    EXPECT_THROW(d->EditExit(1), EAppError);
    EXPECT_EQ(d->EditOf(1)->text(), QStringLiteral("x"));
}

TEST_F(EntryDialogs, DatesFarFromTodayAreConfirmed)
{
    TContInpVars vars;
    AddInput(vars, "KUUP", vtDate, "Kuupäev");
    auto d = dialogOver(vars);
    // Counting from today keeps the test independent of the day it runs: 400 days ahead is outside
    // the limit of 365, 30 days back is inside it.
    const QString far = DateText(QDate::currentDate().addDays(400));
    const QString near = DateText(QDate::currentDate().addDays(-30));
    QString out;

    d->warnDays = 365;
    EXPECT_TRUE(d->FormatValue(d->EditOf(0), vtDate, out, near));
    EXPECT_TRUE((*boxes)->shown().empty());
    (*boxes)->answer(ui::mrNo);
    // A No gives false without an exception, so a caller can tell a declined date from an
    // unreadable one.
    EXPECT_FALSE(d->FormatValue(d->EditOf(0), vtDate, out, far));
    ASSERT_EQ((*boxes)->titles(), QStringList { QStringLiteral("Kinnita") });
    EXPECT_EQ(
        (*boxes)->last().text, QStringLiteral("Kuupäev on ootamatult erinev tänasest, kas oled kindel ?"));
    // A declined date stays as typed.
    d->EditOf(0)->setText(far);
    (*boxes)->answer(ui::mrNo);
    d->EditExit(0);
    EXPECT_EQ(d->EditOf(0)->text(), far);
    (*boxes)->answer(ui::mrYes);
    EXPECT_TRUE(d->FormatValue(d->EditOf(0), vtDate, out, far));
    EXPECT_EQ(out, far);

    (*boxes)->clearShown();
    // A negative limit turns the question off, so the same far date now passes with no answer
    // queued.
    d->warnDays = -1;
    EXPECT_TRUE(d->FormatValue(d->EditOf(0), vtDate, out, far));
    EXPECT_TRUE((*boxes)->shown().empty());
}

TEST_F(EntryDialogs, TypedCodesAreLookedUpThroughTheFinder)
{
    TContInpVars vars;
    ContInpVar *val = AddInput(vars, "VAL", vtText, "Valuuta");
    // The same number 4 is used to install the chooser further down. This source finds currencies
    // by code or name, so 'dollar' leads to USD.
    val->LookupSource = 4;
    auto d = dialogOver(vars);
    QLineEdit *edit = d->EditOf(0);

    // One matching record: no list, the key in the edit, the name as hint.
    edit->setText(QStringLiteral("dollar"));
    d->EditExit(0);
    EXPECT_EQ(edit->text(), QStringLiteral("USD"));
    EXPECT_FALSE(edit->toolTip().isEmpty());

    // Leaving the field by focus does the same; an unformattable amount
    // shows its error once and keeps the focus.
    {
        // The second list and dialog live in their own block, so that their window is gone before
        // the first dialog is used again.
        TContInpVars more;
        AddInput(more, "VAL", vtText, "Valuuta")->LookupSource = 4;
        AddInput(more, "SUMMA", vtFloat, "Summa");
        auto shown = dialogOver(more);
        shown->show();
        // Keyboard focus is given inside an active window; without the wait the focus changes
        // below might not reach the edits.
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.get()));
        shown->EditOf(0)->setFocus(Qt::OtherFocusReason);
        shown->EditOf(0)->setText(QStringLiteral("nael"));
        shown->EditOf(1)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(shown->EditOf(0)->text(), QStringLiteral("GBP"));
        shown->EditOf(1)->setText(QStringLiteral("kümme"));
        (*boxes)->answer(ui::mrOk);
        // Moving away makes edit 1 format its text and fail. The Ok queued above closes the box,
        // and the focus goes back to edit 1 instead of staying on edit 0.
        shown->EditOf(0)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ((*boxes)->last().text, QStringLiteral("'kümme' ei ole sobiv arv"));
        EXPECT_EQ(QApplication::focusWidget(), shown->EditOf(1));
        (*boxes)->clearShown();
    }

    // The button shows the list even for a matching text; nothing chosen
    // leaves the edit alone.
    std::vector<QString> listed;
    QString choice = QStringLiteral("GBP");
    // The chooser captures by reference: a later change of choice alters what the next call
    // returns, and listed records each opening of the list with its text.
    finders::InstallChooser(4, [&](finders::TChooserCall &call) {
        listed.push_back(call.text);
        return choice;
    });
    d->LookupButtonOf(0)->click();
    EXPECT_EQ(listed, std::vector<QString> { QStringLiteral("USD") });
    EXPECT_EQ(edit->text(), QStringLiteral("GBP"));
    choice.clear();
    // Alt+O does the same as the button. The list opens a second time, and the empty choice leaves
    // GBP in place.
    QTest::keyClick(edit, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_EQ(edit->text(), QStringLiteral("GBP"));

    // A text never looked up is looked up at the final check; a lookup with
    // a hint already set is not repeated.
    val->LookupForced = false;
    edit->setText(QStringLiteral("nael"));
    // setText does not count as typing, so the tooltip is emptied by hand to mark the new text as
    // not yet looked up.
    edit->setToolTip(QString());
    ASSERT_TRUE(d->CheckValues(&vars));
    EXPECT_EQ(val->AsString(), QStringLiteral("GBP"));
    EXPECT_TRUE(val->Resolved);
    // Still 2, because 'nael' matches a single currency and an unforced lookup settles that
    // without the list.
    EXPECT_EQ(listed.size(), 2u);

    // A forced lookup opens the list on leaving the field too.
    val->LookupForced = true;
    choice = QStringLiteral("USD");
    edit->setText(QStringLiteral("nael"));
    edit->setToolTip(QString());
    // The text still matches one record, but the forced lookup opens the list a third time, and
    // the chosen USD wins over the matching GBP.
    d->EditExit(0);
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(edit->text(), QStringLiteral("USD"));
}

TEST_F(EntryDialogs, TheCheckGathersEveryFailureAndKeepsTheRest)
{
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    TContInpVars vars;
    AddInput(vars, "NR", vtText, "Number")->Required = true;
    AddInput(vars, "SUMMA", vtFloat, "Summa");
    AddInput(vars, "KOGUS", vtInt, "Kogus");
    ContInpVar *tyhi = AddInput(vars, "MARKUS", vtText, "Märkus");
    // This old value must be erased by the check, because the edit is cleared below and an empty
    // edit means no value.
    tyhi->SetText(QStringLiteral("vana"));
    ContInpVar *peidus = AddInput(vars, "PEIDUS", vtText, "Peidus");
    peidus->Hidden = true;
    // A hidden variable has no edit to read, so the check must leave its computed value alone and
    // not go back to the default.
    peidus->DefaultValue = QStringLiteral("vaikimisi");
    peidus->SetText(QStringLiteral("arvutatud"));
    auto d = dialogOver(vars);
    d->EditOf(1)->setText(QStringLiteral("10.5"));
    d->EditOf(2)->setText(QStringLiteral("üks"));
    d->EditOf(3)->clear();

    // The failures are gathered in one box, a line for each in list order, made of caption and
    // message. NR fails because it is required and empty, KOGUS because its text is no number.
    EXPECT_FALSE(d->CheckValues(&vars));
    ASSERT_EQ((*boxes)->titles(), QStringList { QStringLiteral("Leiti vead") });
    EXPECT_EQ((*boxes)->last().text,
        QStringLiteral("Number : Muutuja väärtustamine on kohustuslik\nKogus : 'üks' ei ole sobiv arv"));
    // Values that pass are stored even when the check as a whole fails, so SUMMA is already 10.5
    // here. The dot is accepted although the separator is a comma.
    EXPECT_DOUBLE_EQ(vars[1]->AsFloat(), 10.5);
    EXPECT_FALSE(tyhi->HasValue() && !tyhi->IsNull());
    EXPECT_TRUE(tyhi->Resolved);
    EXPECT_EQ(peidus->AsString(), QStringLiteral("arvutatud"));

    (*boxes)->clearShown();
    d->EditOf(0)->setText(QStringLiteral("A-1"));
    d->EditOf(2)->setText(QStringLiteral("3"));
    EXPECT_TRUE(d->CheckValues(&vars));
    EXPECT_TRUE((*boxes)->shown().empty());
    EXPECT_EQ(vars[0]->AsString(), QStringLiteral("A-1"));
    EXPECT_EQ(vars[2]->AsInt(), 3);
}

TEST_F(EntryDialogs, ButtonsAnswerOnlyAfterAPassingCheck)
{
    TContInpVars vars;
    AddInput(vars, "NR", vtText, "Number")->Required = true;
    auto d = dialogOver(vars);
    // Queues work that runs once Ask has opened the dialog. A result of 0 after the click means
    // that it is still open, and without the done call the modal loop would not end.
    const auto press = [&](QPushButton *button, const char *text) {
        (*boxes)->answerModal([button, text, &d](QDialog &) {
            d->EditOf(0)->setText(QString::fromUtf8(text));
            button->click();
            // A failed check leaves the dialog open; give up then.
            if (d->result() == 0) d->done(ui::mrCancel);
        });
    };
    struct Case {
        QPushButton *button;
        const char *text;
        int result;
    };
    const Case cases[] = {
        { d->btSalvJaUus, "1", ui::mrRetry },
        { d->btSalvestaJaLopeta, "1", ui::mrOk },
        { d->BitBtn1, "1", ui::mrIgnore },
        { d->btLopeta, "", ui::mrCancel },
        { d->btSalvestaJaLopeta, "", ui::mrCancel },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        // The dialog is reused for each row, so the previous result is cleared; otherwise a failed
        // check would look like an accepted one.
        d->setResult(0);
        // Answers are queued in the order the windows appear: the dialog first, then the box its
        // button raises. Just the last row needs that box, because btLopeta leaves without
        // checking the empty required value.
        press(c.button, c.text);
        // The failed check's box.
        if (c.result == ui::mrCancel && c.button != d->btLopeta) (*boxes)->answer(ui::mrOk);
        EXPECT_EQ(d->Ask(false, 12), c.result);
    }
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lbKandeNr"))->text(), QStringLiteral("Kanne nr: 12"));
    EXPECT_FALSE(d->btSalvJaUus->isHidden());
    EXPECT_EQ(d->btSalvestaJaLopeta->text(), QStringLiteral("Salvesta ja &lõpeta"));

    (*boxes)->answerModal(ui::mrCancel);
    // True switches to the reduced form with other captions and no button for saving and starting
    // anew. Number 0 leaves the number label empty.
    d->Ask(true, 0);
    EXPECT_TRUE(d->btSalvJaUus->isHidden());
    EXPECT_EQ(d->btSalvestaJaLopeta->text(), QStringLiteral("Salvesta selline"));
    EXPECT_EQ(d->btLopeta->text(), QStringLiteral("Loobu"));
    EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("lbKandeNr"))->text(), QString());
}

TEST_F(EntryDialogs, TheEngineAsksAgainBesideTheErrorsUntilTheValuesPass)
{
    // Registers the dialogs with the engine, which opens them by itself below; closing() removes
    // them again.
    desktop::InstallEntryDialogs();
    ASSERT_TRUE(TdmKanne::HasTehLiikAknad());
    QStringList windowLines;
    bool windowShown = false;
    // The button is passed as a pointer to member because the engine creates the dialog later,
    // when the queued answer runs.
    const auto answer = [&](const char *summa, QPushButton *TfmContInput::*button) {
        (*boxes)->answerModal([&, summa, button](QDialog &dialog) {
            auto &input = static_cast<TfmContInput &>(dialog);
            // The description's date is fixed at 15.03.2024 and moves ever further from today, so
            // the date question is turned off; no answer is queued for it.
            input.warnDays = -1;
            // The errors window is looked for while the dialog is open, since it is hidden again
            // by the time the engine returns.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *window = qobject_cast<TfmErrWarn *>(w); window && window->isVisible()) {
                    windowShown = true;
                    windowLines = window->Lines();
                }
            input.EditOf(1)->setText(QString::fromUtf8(summa));
            (input.*button)->click();
        });
    };
    // First a negative amount, refused by the description's check and asked
    // again beside the errors window; then a good one is saved.
    answer("-5", &TfmContInput::btSalvestaJaLopeta);
    // Evaluated to 120, the sum found in the saved rows at the end.
    answer("2*60", &TfmContInput::btSalvestaJaLopeta);
    bool vabasta = true;
    k->MakeKanneByTehLiik(QStringLiteral("MYYK"), &vabasta);

    const auto &shown = (*boxes)->shown();
    // These are the two rounds of the dialog; the errors window is not modal and does not count.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, QStringLiteral("Müük"));
    EXPECT_TRUE(windowShown);
    ASSERT_EQ(windowLines.size(), 1);
    EXPECT_TRUE(windowLines[0].endsWith(QStringLiteral("Summa peab olema positiivne")));
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TfmErrWarn *>(w) && w->isVisible());
    // A single head row shows that the refused -5 left no entry behind.
    EXPECT_EQ(rows(QStringLiteral("SELECT STATE, KANDE_KUUP FROM KANDE_HEAD")).size(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(D_SUM) FROM KANDE_READ")).toDouble(), 120.0);
}

} // namespace
