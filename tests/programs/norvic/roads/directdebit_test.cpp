// Direct debits from Norvic's "Otsekorraldused" menu on the demo company: a
// Swedbank contract file chosen in the contract dialog's file chooser and
// imported, the list of who has a contract, and the claims of the demo
// invoice's day written as Swedbank's claims file. The demo's contracts are
// put back as they were.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"
#include "common/shell/owncontrols.h"
#include "platform/rtl/scopeguard.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace directdebitroad
{
namespace
{

QString ddrSeen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// Clicks a button found by its object name. ASSERT_TRUE returns from this helper only: when the
// button is missing the failure is recorded, but the calling handler goes on with its next step.
void ddrClick(QWidget &dialog, const char *name)
{
    auto *button = dialog.findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_TRUE(button) << name;
    button->click();
}

// Types into a field found by its object name, as a user would: focus first, since the keys go to
// the focused widget, then everything selected so that the text replaces what the dialog put
// there.
void ddrType(QWidget &dialog, const char *name, const QString &text)
{
    auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
    ASSERT_TRUE(edit) << name;
    edit->setFocus();
    edit->selectAll();
    road::type(text);
}

} // namespace

TEST(NorvicRoad, DirectDebitContractsAreImportedShownAndClaimedFromTheMenu)
{
    // Declared before the program so that it is destroyed after it: the folder is there for as
    // long as the program may use it.
    testsupport::TempDir docs;
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The company's documents folder is read before it is pointed at the temporary one below, and
    // the guard writes this value back. Where the key is missing, an empty string is kept.
    const QString demoDocuments = TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
                                      .ReadString(IniSectionPreferences, IniKeyFirmadokKataloog, QString());
    TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
        .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, docs.path());
    // Read before the import changes the table. The guard writes back just these two columns, by
    // position, so the SELECT and the INSERT must keep the same order.
    const auto demoContracts
        = norvic.companyRows(QStringLiteral("SELECT OK_PANK_ID, VIITENUMBER FROM OK_LEPINGUD"));
    // Runs on every way out of the test, a failed ASSERT included, and before norvic is destroyed,
    // being declared after it. The values are captured by copy. Quotes are doubled because the SQL
    // is put together as text: a reference A'1 is written as 'A''1'.
    const auto restore = rtl::onScopeExit([demoContracts, demoDocuments] {
        road::companySql(QStringLiteral("DELETE FROM OK_LEPINGUD"));
        for (const QVariantList &row : demoContracts)
            road::companySql(
                QStringLiteral("INSERT INTO OK_LEPINGUD (OK_PANK_ID, VIITENUMBER) VALUES (%1, '%2')")
                    .arg(row[0].toInt())
                    .arg(row[1].toString().replace(QLatin1Char('\''), QStringLiteral("''"))));
        if (dmTolvarMainData)
            TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
                .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, demoDocuments);
    });

    // A demo sales invoice that a bank can be asked to collect, given the
    // reference number the customer's contract carries (as the clerk who
    // issued it would have), and given back its own afterwards.
    const auto invoice = norvic.companyRows(QStringLiteral(
        "SELECT FIRST 1 H.L_DOK_HEAD_ID, H.VIITENUMBER, H.DOK_KUUP FROM L_DOK_HEAD H "
        "JOIN PARTNER P ON P.PART_ID = H.PART_ID LEFT JOIN MAKSE_T M ON M.MAKSE_T_ID = H.MAKSE_T_ID "
        "WHERE H.DOK_TYYP_KOOD = 'MYA' AND H.STATE = 0 AND H.TAHAB_LAEKUMIST = 1 "
        "AND COALESCE(M.MAKSE_VIIS, 0) = 0 AND H.LAHTE_LADU IS NOT NULL AND H.SIHT_LADU IS NULL "
        "AND COALESCE(P.REGNR, '') <> '' AND COALESCE(P.AADR, '') <> '' ORDER BY H.L_DOK_HEAD_ID"));
    // FIRST 1 gives one row or none, so this guards each later use of invoice[0].
    ASSERT_EQ(invoice.size(), 1) << "the demo has no sales invoice a bank could collect";
    const int headId = invoice[0][0].toInt();
    const QVariant ownReference = invoice[0][1];
    const QString reference = QStringLiteral("7700182");
    road::companySql(QStringLiteral("UPDATE L_DOK_HEAD SET VIITENUMBER = '%1' WHERE L_DOK_HEAD_ID = %2")
                         .arg(reference)
                         .arg(headId));
    // Declared last of the two guards, so it runs first. A reference that was null goes back as a
    // bare NULL, any other as a quoted text; quoting both would leave the word 'NULL' in the
    // field.
    const auto giveBack = rtl::onScopeExit([headId, ownReference] {
        road::companySql(
            QStringLiteral("UPDATE L_DOK_HEAD SET VIITENUMBER = %1 WHERE L_DOK_HEAD_ID = %2")
                .arg(ownReference.isNull() ? QStringLiteral("NULL")
                                           : QStringLiteral("'%1'").arg(ownReference.toString().replace(
                                               QLatin1Char('\''), QStringLiteral("''"))))
                .arg(headId));
    });
    const QString day = invoice[0][2].toDate().toString(QStringLiteral("dd.MM.yyyy"));

    // The bank's file, saved where the company keeps its direct debits.
    const QString folder = docs.path() + QStringLiteral("/Otsekorr/");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        // The block closes the file, and so writes it out, before the dialog reads it. Its one
        // contract carries the reference just given to the invoice, which is what ties the two
        // together in the claims.
        QFile file(folder + QStringLiteral("swedbank-lepingud.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("\"Maksja\",\"Konto\",\"Viitenumber\",\"Staatus\"\r\n"
                                  "\"Demo\",\"EE382200221020145685\",\"%1\",\"A\"\r\n")
                       .arg(reference)
                       .toLatin1());
    }

    // The contract dialog: Swedbank read from the chosen file, SEB and
    // Danske left alone.
    QString dialogTitle;
    // Three handlers are queued ahead of the menu: the contract dialog, the file chooser and the
    // closing message. The second is used while the first still runs, because ClickButton() opens
    // the chooser; the field can therefore be checked right after it, and holds the file's name
    // without its folder.
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        dialogTitle = dialog.windowTitle();
        ddrClick(dialog, "rgActionHansa_0");
        ddrClick(dialog, "rgActionSebEyp_3");
        ddrClick(dialog, "rgActionSampo_3");
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("edFileNameHansa"));
        ASSERT_TRUE(edit);
        auto *button = dynamic_cast<TEditBtn *>(edit);
        ASSERT_TRUE(button);
        button->ClickButton();
        EXPECT_EQ(edit->text(), QStringLiteral("swedbank-lepingud.csv"));
    });
    norvic.boxes().handle([&](QWidget &chooser) {
        road::chooseFile(chooser, folder + QStringLiteral("swedbank-lepingud.csv"));
    });
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.menu({ QStringLiteral("Otsekorraldused"), QStringLiteral("Impordi / kontrolli lepingud") });
    road::settle(50);
    EXPECT_EQ(dialogTitle, QStringLiteral("Otsekorralduslepingute import / kontroll"));
    EXPECT_TRUE(
        ddrSeen(norvic).contains(QStringLiteral("Lepingud imporditud:\nSwedbank: imporditi 1 lepingut")))
        << ddrSeen(norvic).toStdString();
    // The whole result is compared, so a second contract left under bank 1 would fail this as
    // surely as a missing one.
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT VIITENUMBER FROM OK_LEPINGUD WHERE OK_PANK_ID = 1")),
        (QList<QVariantList> { { reference } }));

    // Who has a contract.
    QString listTitle;
    // The handler closes the list itself with "Loobu", and the title is kept outside it for the
    // check after the list is gone.
    norvic.boxes().handle([&](QWidget &list) {
        listTitle = list.windowTitle();
        road::click(list, QStringLiteral("Loobu"));
    });
    norvic.menu({ QStringLiteral("Otsekorraldused"), QStringLiteral("Näita kellel on") });
    road::settle(50);
    EXPECT_EQ(listTitle, QStringLiteral("Otsekorralduslepingud"));

    // The claims of the invoice's day in the bank's old format, without the
    // contract check first.
    norvic.boxes().clearSeen();
    // The answers follow the order of the boxes: "Ei" to the question about importing first, then
    // the export dialog, then the message naming the file.
    norvic.boxes().answer(QStringLiteral("Ei"));
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        dialogTitle = dialog.windowTitle();
        // The same day at both ends limits the export to the invoice's day, and puts that day
        // twice into the file's name.
        ddrType(dialog, "edKuupA", day);
        ddrType(dialog, "edKuupL", day);
        ddrClick(dialog, "rbTegevus0");
    });
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.menu({ QStringLiteral("Otsekorraldused"), QStringLiteral("Ekspordi maksenõuded") });
    road::settle(50);
    EXPECT_TRUE(
        ddrSeen(norvic).contains(QStringLiteral("Impordime/kontrollime enne otsekorralduslepingud?")));
    EXPECT_EQ(dialogTitle, QStringLiteral("Otsekorralduste eksport"));
    // The dialog takes dd.MM.yyyy, the file's name has yyyy-MM-dd. An invoice of 5 March 2026 is
    // typed as 05.03.2026 and looked for in hansa-2026-03-05-2026-03-05.txt, as arg() fills both
    // %1.
    const QString date = invoice[0][2].toDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString claims = folder + QStringLiteral("hansa-%1-%1.txt").arg(date);
    EXPECT_TRUE(ddrSeen(norvic).contains(QStringLiteral("Otsekorralduste maksenõuded salvestatud faili:")))
        << ddrSeen(norvic).toStdString();
    QFile file(claims);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << claims.toStdString();
    // The text looked for is "7700182","7700182", the reference in two neighbouring fields, quotes
    // included. It is there only if the invoice was taken into the claims.
    EXPECT_TRUE(file.readAll().contains(QStringLiteral("\"%1\",\"%1\"").arg(reference).toLatin1()));
}

} // namespace directdebitroad
