// The currency parameter dialogs: the revaluation parameters reach the
// engine as typed and the dates are checked before anything runs; the
// changeover dialog shows fixed currencies and hides the state-accounting
// fields of a company without that chart.

#include "common/desktop/kannedesktop.h"
#include "common/desktop/revaluation.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QLineEdit>

namespace
{

// One company on chart EE, whose account 1510 holds 1000 dollars booked at 900 euros. At the rate
// of 0.95 on 31 December 2024 they are worth 950, so there is a difference of 50 for the
// revaluation to find.
class Revaluation : public companytest::CompanySuite<Revaluation>
{
public:
    static void makeCompanies()
    {
        for (const char *sql : {
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')",
                 "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'dollar')",
                 "INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES ('USD', '2024-12-31', "
                 "0.95, 1)",
                 "INSERT INTO KONTO_KORR (KPLAAN_ID, KONTO_NR, VAL_KULU, VAL_TULU) VALUES ('EE', '1510', "
                 "'8600', '8500')",
             })
            commonSql(QString::fromLatin1(sql));
        // The KPLAAN_ID in the company's row must equal the one in KONTO_KORR above, as that row
        // ties account 1510 to its loss account 8600 and gain account 8500.
        addCompany({ .code = QStringLiteral("RVL"),
            .file = QStringLiteral("rvl.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1510', 'Arveldusarve USD', "
                "0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('8500', 'Kursikasum', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('8600', 'Kursikahjum', 0)",
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP) VALUES (1001, 1, 1, "
                "0, '2024-12-01')",
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, PVAL_KOOD, "
                "D_SUM_VAL, D_SUM, K_SUM_VAL, K_SUM, STATE, KANDE_KUUP) VALUES (2001, 1001, '1510', 1, "
                "'USD', 'EUR', 1000, 900, 0, 0, 0, '2024-12-01')",
            } });
    }

protected:
    // As a plain member the scope exists before SetUp runs, so the scripted service is in place
    // when the company is opened.
    ui::ScriptedScope boxes;
};

TEST_F(Revaluation, DatesAreCheckedTogetherAndTheDialogStaysOpen)
{
    struct Case {
        const char *kurss, *lopp;
        int messages;
    };
    // Two empty dates give two messages at once, so the check does not stop at the first. "kolmas"
    // is no date and gives one. Equal rate and end dates are allowed.
    const Case cases[] = { { "", "", 2 }, { "31.12.2024", "kolmas", 1 }, { "31.12.2024", "31.12.2024", 0 } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lopp);
        TfmValKorrParam dialog;
        dialog.edKursiKuup->setText(QString::fromUtf8(c.kurss));
        dialog.edLopuKuup->setText(QString::fromUtf8(c.lopp));
        QStringList messages;
        EXPECT_EQ(dialog.CheckParams(messages), c.messages == 0);
        EXPECT_EQ(messages.size(), c.messages) << messages.join(QLatin1Char('|')).toStdString();
    }
    TfmValKorrParam dialog;
    // accept() is called as the OK button would call it. The result stays 0 because failed checks
    // keep the dialog from closing.
    dialog.accept();
    EXPECT_EQ(dialog.result(), 0);
    ASSERT_FALSE(boxes->shown().empty());
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("Kursikuupäev väärtustamine on kohustuslik")));
}

TEST_F(Revaluation, ParametersAreRememberedAndUsedAsTyped)
{
    {
        // The block destroys the first dialog before the second is made, so the second can know
        // the values only from where accept() kept them.
        TfmValKorrParam dialog;
        EXPECT_FALSE(dialog.edAllKonto->isEnabled());
        dialog.edKursiKuup->setText(QStringLiteral("31.12.2024"));
        dialog.edLopuKuup->setText(QStringLiteral("31.12.2024"));
        dialog.edKonto->setText(QStringLiteral("1510"));
        // The sub-account opens for input as soon as an account is given, since it has no meaning
        // without one.
        EXPECT_TRUE(dialog.edAllKonto->isEnabled());
        dialog.edAllKonto->setText(QStringLiteral("1"));
        // Typed in small letters on purpose: the next dialog shows it as USD.
        dialog.edValuuta->setText(QStringLiteral("usd"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    TfmValKorrParam again;
    EXPECT_EQ(again.edValuuta->text(), QStringLiteral("USD"));
    EXPECT_EQ(again.edKonto->text(), QStringLiteral("1510"));
    EXPECT_TRUE(again.edAllKonto->isEnabled());

    TdmKanneDesktop module(*dm);
    QStringList messages;
    // The engine reads its parameters from the dialog's fields, here the remembered ones, and
    // leaves the correcting entry open in the module, where its explanation can be read.
    ASSERT_EQ(desktop::MakeValKorrKanne(module, again, messages), TdmKanne::vkKorras);
    EXPECT_TRUE(messages.isEmpty());
    const QString selgitus = module.quKandeHead.FieldByName(QStringLiteral("KANDE_SELGITUS"))->AsString();
    for (const char *part : { "Valuuta korrektsioonkanne", "Konto: 1510", "Allkonto: 1", "USD" })
        EXPECT_TRUE(selgitus.contains(QString::fromUtf8(part))) << selgitus.toStdString();
    // The entry was made only to be looked at; it is dropped so that the next call does not start
    // on top of an open one.
    module.CancelKanne(true);

    // A currency the account does not hold leaves nothing to correct.
    again.edValuuta->setText(QStringLiteral("GBP"));
    // All other parameters are unchanged, so the currency alone turns the result into "not
    // needed", which differs from an error.
    EXPECT_EQ(desktop::MakeValKorrKanne(module, again, messages), TdmKanne::vkPoleVajalik);
}

TEST_F(Revaluation, ChangeoverDialogShowsFixedValuesAndSkipsStateFields)
{
    {
        // Both dialogs of the test are given the same name, which lets the second find what the
        // first has kept.
        TfmValVSaldoGenParams dialog(nullptr, QStringLiteral("VAL_SALDO_KONV"));
        EXPECT_EQ(dialog.edAsendatav->text(), QStringLiteral("EEK"));
        EXPECT_EQ(dialog.edAsendav->text(), QStringLiteral("EUR"));
        EXPECT_EQ(dialog.DateFromField(), QDate(2011, 1, 1));
        for (QLineEdit *e : { dialog.edAsendatav, dialog.edAsendav, dialog.edKuupaev })
            EXPECT_TRUE(e->isReadOnly());
        // isHidden is asked and not isVisible, because the dialog is never shown and each widget
        // in it would count as invisible anyway.
        EXPECT_TRUE(dialog.pnRiigi->isHidden());
        EXPECT_TRUE(dialog.cbTeeUued->isChecked());
        EXPECT_FALSE(dialog.cbKustutaVanad->isChecked());
        EXPECT_FALSE(dialog.edAllKonto->isEnabled());
        // The blanks around the number are deliberate: Filter() must hand over the bare 1510.
        dialog.edKonto->setText(QStringLiteral(" 1510 "));
        // A value is put into a state-accounting field, which this company does not use, to show
        // below that accept() does not keep it.
        dialog.edP_R_ALLIKAS_KOOD->setText(QStringLiteral("A1"));
        EXPECT_EQ(dialog.Filter().Account, QStringLiteral("1510"));
        dialog.accept();
    }
    TfmValVSaldoGenParams again(nullptr, QStringLiteral("VAL_SALDO_KONV"));
    EXPECT_EQ(again.edKonto->text().trimmed(), QStringLiteral("1510"));
    EXPECT_TRUE(again.edP_R_ALLIKAS_KOOD->text().isEmpty());
}

} // namespace
