// The period dialogs of the tax returns: what they propose, how the TSD
// dialog keeps a report type valid for the chosen month, and what their OK
// refuses.

#include "common/dbcore/taxregisters.h"
#include "common/declarations/tsdarupar.h"
#include "common/declarations/vdarupar.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace tsdaruparstest
{
namespace
{

// Three forms in the common database, listed by start date:
//   3 "TSD 2010"  2010-01-01 .. 2014-12-31
//   1 "TSD 2015"  2015-01-01 .. 2017-12-31
//   2 "TSD 2018"  2018-01-01 .. (no end)
class TsdAruPar : public companytest::ProgramSuite<TsdAruPar>
{
public:
    // The ids do not follow the start dates: by date the order is 3, 1, 2. A list sorted by id
    // would therefore fail the check of the names further down.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("TSDP"), .file = QStringLiteral("tsdp.fdb") });
        // The three ranges touch without overlap, 2014-12-31 being followed by 2015-01-01 and
        // 2017-12-31 by 2018-01-01. From 2010 on each date has exactly one valid type, and the
        // expected ids below rely on that.
        commonSql(QStringLiteral("INSERT INTO TSD_ARU_TYYP (TSD_ARU_TYYP_ID, TSD_ARU_NIMI, KASUTUSEL_ALATES, "
                                 "KASUTUSEL_KUNI) VALUES (1, 'TSD 2015', '2015-01-01', '2017-12-31')"));
        commonSql(QStringLiteral("INSERT INTO TSD_ARU_TYYP (TSD_ARU_TYYP_ID, TSD_ARU_NIMI, KASUTUSEL_ALATES) "
                                 "VALUES (2, 'TSD 2018', '2018-01-01')"));
        commonSql(QStringLiteral("INSERT INTO TSD_ARU_TYYP (TSD_ARU_TYYP_ID, TSD_ARU_NIMI, KASUTUSEL_ALATES, "
                                 "KASUTUSEL_KUNI) VALUES (3, 'TSD 2010', '2010-01-01', '2014-12-31')"));
    }

protected:
    // OK as the user presses it; the texts of the boxes it showed.
    QStringList okTexts(QDialog &dialog, QPushButton *ok)
    {
        // Drops what earlier presses showed, so the returned texts belong to this click alone even
        // when a test presses OK several times on one dialog.
        script().clearShown();
        // An Accepted left by an earlier press must not pass for the outcome of this one; a
        // refusal has to leave Rejected standing.
        dialog.setResult(QDialog::Rejected);
        // A click on a disabled button does nothing and would also give no texts, so callers
        // expecting acceptance check result() as well.
        ok->click();
        return script().texts();
    }
};

TEST_F(TsdAruPar, ProposesThePreviousMonthWithATypeAndTheBaseCurrencyOfIt)
{
    struct Case {
        QDate today;
        int month, year;
        const char *type; // empty: none valid
        const char *currency;
    };
    // The type is judged by the proposed month, not by today: on 2018-01-15 the proposal is
    // December 2017, which still falls under type 1 although type 2 is already valid that day.
    const Case cases[] = {
        { QDate(2018, 1, 15), 12, 2017, "1", "EUR" },
        { QDate(2018, 2, 1), 1, 2018, "2", "EUR" },
        { QDate(2012, 6, 30), 5, 2012, "3", "EUR" },
        // No type covers 2009, and its money was the kroon.
        { QDate(2010, 1, 10), 12, 2009, "", "EEK" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        // Has to stand before the dialog, whose proposal is read right after construction and
        // depends on this day.
        TodayOverride today(c.today);
        TfmTsdAruPar dialog;
        EXPECT_EQ(dialog.GetKuu(), c.month);
        EXPECT_EQ(dialog.GetAasta(), c.year);
        EXPECT_EQ(dialog.GetAruTyyp(), QLatin1String(c.type));
        EXPECT_EQ(dialog.GetEsitusValuuta(), QLatin1String(c.currency));
    }
    // The list offers every type in the list's order.
    TfmTsdAruPar dialog;
    // No day is overridden for this dialog, so the list has to be the same whatever the current
    // date is.
    QStringList names;
    for (int i = 0; i < dialog.dblAruTyyp->count(); ++i)
        names << dialog.dblAruTyyp->itemText(i);
    EXPECT_EQ(names, QStringList({ "TSD 2010", "TSD 2015", "TSD 2018" }));
}

TEST_F(TsdAruPar, TypeCheckKeepsAValidTypeAndOtherwisePicksTheFirstValidOne)
{
    struct Case {
        const char *given;
        QDate date;
        bool ok;
        const char *result;
    };
    const Case cases[] = {
        { "1", QDate(2015, 1, 1), true, "1" }, // its first day
        { "1", QDate(2017, 12, 31), true, "1" }, // its last day
        { "1", QDate(2018, 1, 1), true, "2" }, // the day after: the next form
        { "1", QDate(2014, 12, 31), true, "3" }, // the day before: the older form
        { "2", QDate(2099, 12, 31), true, "2" }, // no end: valid for ever
        { "2", QDate(2017, 12, 31), true, "1" },
        { "", QDate(2016, 3, 31), true, "1" },
        { "99", QDate(2016, 3, 31), true, "1" }, // unknown: as none
        { "1", QDate(2009, 12, 31), false, "" }, // none valid
        { "", QDate(2009, 12, 31), false, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.given) + " " + c.date.toString(Qt::ISODate).toStdString());
        // The check takes the type by reference and rewrites it, so each case starts from its own
        // copy.
        QString type = QString::fromLatin1(c.given);
        // Must run before the type is compared. When no type is valid it returns false and also
        // empties the type, as the two 2009 cases show. With false as the last argument it reports
        // this by the return value and opens no window, which is checked after the loop.
        EXPECT_EQ(CheckTsdAruTyyp(*dm, c.date, type, false), c.ok);
        EXPECT_EQ(type, QLatin1String(c.result));
    }
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(TsdAruPar, ChangingThePeriodFollowsTheValidTypeAndKeepsItWhenNoneIs)
{
    // Makes the dialog start at December 2017 with type 1; each step below changes one control and
    // builds on the state left by the one before.
    TodayOverride today(QDate(2018, 1, 15));
    TfmTsdAruPar dialog;
    ASSERT_EQ(dialog.GetAruTyyp(), "1");
    // December 2018: the 2015 form has expired, the open-ended one covers it.
    dialog.AastaUpDown->setValue(2018);
    EXPECT_EQ(dialog.GetAruTyyp(), "2");
    EXPECT_EQ(dialog.GetAruTyypNimi(), "TSD 2018");
    // Entry 0 is the empty month, so this is January 2018, the first month of type 2.
    dialog.cbKuu->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetAruTyyp(), "2");
    // The month is still January, so the date moves into the range of type 3, 2010 to 2014.
    dialog.AastaUpDown->setValue(2013);
    EXPECT_EQ(dialog.GetAruTyyp(), "3");
    // No form for 2009: the choice stays, and OK refuses it.
    dialog.AastaUpDown->setValue(2009);
    // Unlike the bare check, which empties the type when none is valid, the dialog holds on to its
    // last choice.
    EXPECT_EQ(dialog.GetAruTyyp(), "3");
    EXPECT_EQ(
        okTexts(dialog, dialog.btOk), QStringList({ "Valitud aruandetüüp ei ole aruandeperioodil kehtiv" }));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The empty month chooses nothing.
    dialog.cbKuu->setCurrentIndex(0);
    EXPECT_EQ(dialog.GetAruTyyp(), "3");
}

TEST_F(TsdAruPar, OkRefusesWhatIsMissingAndAcceptsAValidChoice)
{
    struct Case {
        const char *what;
        // Spoils one thing in a freshly proposed dialog that is otherwise valid (December 2017,
        // type 1), so the message expected can come from that change alone.
        std::function<void(TfmTsdAruPar &)> set;
        const char *message; // empty: accepted
    };
    const Case cases[] = {
        { "no type", [](auto &d) { d.dblAruTyyp->setKeyValue(QVariant()); }, "Aruande tüüp valimata" },
        { "empty month", [](auto &d) { d.cbKuu->setCurrentIndex(0); }, "Periood väärtustamata" },
        { "year 0", [](auto &d) { d.AastaUpDown->setValue(0); }, "Periood väärtustamata" },
        { "unknown type", [](auto &d) { d.dblAruTyyp->setKeyValue(99); },
            "VIGA: ei leia aruande kirjeldust" },
        { "valid", [](auto &) {}, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TodayOverride today(QDate(2018, 1, 15));
        TfmTsdAruPar dialog;
        c.set(dialog);
        const QStringList texts = okTexts(dialog, dialog.btOk);
        // Tests the first character: an empty message marks the case in which OK must accept.
        if (*c.message) {
            EXPECT_EQ(texts, QStringList(QString::fromUtf8(c.message)));
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(texts.isEmpty()) << texts.join('|').toStdString();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.GetKuu(), 12);
            EXPECT_EQ(dialog.GetAasta(), 2017);
            EXPECT_EQ(dialog.GetAruTyyp(), "1");
        }
    }
}

TEST_F(TsdAruPar, PeriodDialogProposesThePreviousMonthAndKeepsThePreviewSwitchOfOk)
{
    TodayOverride today(QDate(2018, 1, 15));
    TfmVDAruPar dialog;
    EXPECT_EQ(dialog.windowTitle(), "VD");
    EXPECT_EQ(dialog.GetKuu(), 12);
    EXPECT_EQ(dialog.GetAasta(), 2017);
    EXPECT_EQ(dialog.GetEsitusValuuta(), "EUR");
    EXPECT_TRUE(dialog.cbNaita->isChecked());

    // The box is cleared before the refused presses, to show that a refusal does not carry its
    // state over.
    dialog.cbNaita->setChecked(false);
    dialog.cbKuu->setCurrentIndex(0);
    EXPECT_EQ(okTexts(dialog, dialog.btOk), QStringList({ "Periood väärtustamata" }));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Still true though the box is unchecked: the member takes the box's state when OK accepts, as
    // the last press shows.
    EXPECT_TRUE(dialog.NaitaEelvaadet);
    // The month is valid again, index 3 being March, so the next refusal is due to the year 0
    // alone.
    dialog.cbKuu->setCurrentIndex(3);
    dialog.edAasta->setText(QStringLiteral("0"));
    EXPECT_EQ(okTexts(dialog, dialog.btOk), QStringList({ "Periood väärtustamata" }));
    dialog.edAasta->setText(QStringLiteral("2018"));
    EXPECT_TRUE(okTexts(dialog, dialog.btOk).isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.NaitaEelvaadet);
    EXPECT_EQ(dialog.GetKuu(), 3);
    EXPECT_EQ(dialog.GetAasta(), 2018);
}

} // namespace
} // namespace tsdaruparstest
