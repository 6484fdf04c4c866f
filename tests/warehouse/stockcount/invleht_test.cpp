// The count sheets of a stock-count act on a real company database: the
// rows they print (removed rows left out, empty rows after, the counting
// line where nothing was counted yet), what the print setup switches off,
// the landscape sheet of an act with batches, and the kept choices.

#include "common/dbcore/preferences.h"
#include "platform/report/report.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/reporttexts.h"
#include "warehouse/stockcount/invaktdata.h"
#include "warehouse/stockcount/invleht.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace invlehttest
{
namespace
{

// Act 1 counts warehouse 1: K1 counted 5 of 5, K2 counted 0 of 2, K3 not
// counted, K4 removed. Act 2 holds only a removed row. Act 3 has batches.
class InvLeht : public companytest::CompanySuite<InvLeht>
{
public:
    // The barcodes carry blanks on purpose: K1 has them around the number, K3 has nothing else,
    // and K2 has no barcode at all. The batch of act 3 has a padded EAN too. The tests expect the
    // trimmed forms.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("INVL"),
            .file = QStringLiteral("invleht.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, JOON_KOOD) VALUES ('K1', 'Kohv', 'pk', ' 4740001 "
                "')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('K2', 'Tee', 'pk')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, JOON_KOOD) VALUES ('K3', 'Kakao', 'kg', '   ')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('K4', 'Suhkur', 'kg')",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (1, '2026-03-31', 1, 'Märts', 0, 2)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (2, '2026-03-31', 1, 'Tühi', 0, 2)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (3, '2026-03-31', 1, 'Partiid', 0, 2)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, LOET_KOGUS) "
                "VALUES (1, 1, 'K1', 5, 5)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, LOET_KOGUS) "
                "VALUES (2, 1, 'K2', 2, 0)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS) VALUES (3, 1, 'K3', 1)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, DELETED) "
                "VALUES (4, 1, 'K4', 7, CURRENT_TIMESTAMP)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, DELETED) "
                "VALUES (5, 2, 'K4', 7, CURRENT_TIMESTAMP)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, SN_NUM, PARTII_EAN, "
                "KOLBLIK_KUNI) VALUES (6, 3, 'K1', 3, 'P-17', ' 99001 ', '2026-09-30')",
            } });
    }

protected:
    // Gives the data module of an existing act with its rows opened, as there is no window here to
    // do it. The tests declare it before the sheet, so the sheet that is bound to it is destroyed
    // first.
    std::unique_ptr<TdmInvAktData> act(int actId)
    {
        auto data = std::make_unique<TdmInvAktData>(&dm->dbFirma, nullptr, false, actId);
        data->quInvRead.Open();
        return data;
    }

    // The sheet's texts once it is laid out over the act.
    static QStringList texts(TfmInvLugemisLehtQRep &sheet, TdmInvAktData &data)
    {
        // The data is bound before Prepare, which lays out the pages; the texts exist only after
        // that. Settings such as EmptyRows must be made on the sheet before the call.
        sheet.BindActData(&data);
        sheet.QuickRep1->Prepare();
        return testsupport::allTexts(*sheet.QuickRep1);
    }
};

// What the rows print: the texts after the column titles, up to the
// signature lines of the page footer.
QStringList body(const QStringList &all)
{
    // The counted-quantity title is printed whatever the setup says, so it serves as the anchor.
    // Were it missing, indexOf would give -1 and the body would begin at the first text of the
    // page, which fails the comparison.
    int from = all.indexOf(QStringLiteral("Loet.kogus")) + 1;
    // These titles may follow the anchor, depending on the setup and on the sheet's form, and are
    // stepped over when present.
    while (
        from < all.size() && QStringList { "Vahe", "Partii/seeria", "Kõlblikusaeg" }.contains(all.at(from)))
        ++from;
    // Stops at the first signature line, or at the end if there is none.
    int to = from;
    while (to < all.size() && !all.at(to).startsWith(QLatin1String("Luges:")))
        ++to;
    return all.mid(from, to - from);
}

// The dotted lines for writing by hand. An empty row prints four texts: kShort for the code,
// kName, kShort for the unit and kCount for the quantity. A live row with nothing counted prints
// kCount in place of its quantity.
const QString kCount = QStringLiteral(".......................................");
const QString kShort = QStringLiteral("................");
const QString kName = QStringLiteral("...................................");

// The difference is counted less computed: K1 gives 5 - 5 = 0,000 and K2 gives 0 - 2 = -2,000. K3
// has no count and so prints no difference at all, which makes its row one text shorter.
TEST_F(InvLeht, LiveRowsPrintThenTheEmptyRowsAndTheGridStaysPut)
{
    auto data = act(1);
    // Printing walks the same dataset the grid shows. The cursor is put on a known row here and
    // must be back on it afterwards.
    data->quInvRead.setRecNo(1);
    TfmInvLugemisLehtQRep sheet;
    sheet.EmptyRows = 2;
    const QStringList all = texts(sheet, *data);
    // The removed K4 is left out; a zero counted is a count, K3 waits for one.
    const QStringList rows = { "K1", "Kohv", "pk", "5,000", "5,000", "0,000", //
        "K2", "Tee", "pk", "2,000", "0,000", "-2,000", //
        "K3", "Kakao", "kg", "1,000", kCount, //
        kShort, kName, kShort, kCount, kShort, kName, kShort, kCount };
    EXPECT_EQ(body(all), rows);
    for (const char *head : { "31.03.2026", "Keskladu", "Märts", "Tingimused: " })
        EXPECT_TRUE(all.contains(QString::fromUtf8(head))) << head;
    // The footer comes last, so its three lines are the end of the list.
    EXPECT_EQ(all.mid(all.size() - 3),
        (QStringList { "Luges: ..................................................",
            "Nimi                                  Allkiri", "Kuupäev: ............................." }));
    EXPECT_EQ(data->quInvRead.RecNo(), 1);
    // A second print walks the rows from the first again.
    sheet.QuickRep1->Prepare();
    EXPECT_EQ(body(testsupport::allTexts(*sheet.QuickRep1)), rows);
}

// Each case takes a new sheet over the same data, so no choice carries over from the case before.
TEST_F(InvLeht, TheSetupsChoicesShapeTheColumns)
{
    struct Case {
        const char *what;
        bool arv, loet, vahe, ean;
        QStringList firstRows; // K1 and K3
        bool arvTitle, vaheTitle;
    };
    // With the counted quantities hidden, each row gets the dotted line even where a count exists.
    // In the second case K1 still prints its difference 0,000, because that column has its own
    // switch. In the third K1 prints its barcode trimmed, while K2 and K3 print the bare name.
    const Case cases[] = {
        { "a pure counting list", false, false, false, false,
            { "K1", "Kohv", "pk", kCount, "K2", "Tee", "pk", kCount, "K3", "Kakao", "kg", kCount }, false,
            false },
        { "counted quantities hidden", true, false, true, false,
            { "K1", "Kohv", "pk", "5,000", kCount, "0,000" }, true, true },
        { "barcodes, none for a blank one", false, true, false, true,
            { "K1", "Kohv, EAN:4740001", "pk", "5,000", "K2", "Tee", "pk", "0,000", "K3", "Kakao", "kg",
                kCount },
            false, false },
    };
    auto data = act(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TfmInvLugemisLehtQRep sheet;
        sheet.ShowArvKogus = c.arv;
        sheet.ShowLoetKogus = c.loet;
        sheet.ShowVahe = c.vahe;
        sheet.ShowEAN = c.ean;
        const QStringList all = texts(sheet, *data);
        // Only as many texts are compared as the case lists, so the second case checks no more
        // than K1.
        EXPECT_EQ(body(all).mid(0, int(c.firstRows.size())), c.firstRows);
        EXPECT_EQ(all.contains(QStringLiteral("Arvut.kogus")), c.arvTitle);
        EXPECT_EQ(all.contains(QStringLiteral("Vahe")), c.vaheTitle);
        EXPECT_TRUE(all.contains(QStringLiteral("Kood")) && all.contains(QStringLiteral("Loet.kogus")));
    }
}

// The act has a row in the table but none to print. One empty row gives the four dotted texts and
// none gives an empty body, with the same sheet laid out twice.
TEST_F(InvLeht, AnActOfRemovedRowsPrintsOnlyTheEmptyRows)
{
    auto data = act(2);
    TfmInvLugemisLehtQRep sheet;
    sheet.EmptyRows = 1;
    EXPECT_EQ(body(texts(sheet, *data)), (QStringList { kShort, kName, kShort, kCount }));
    sheet.EmptyRows = 0;
    EXPECT_EQ(body(texts(sheet, *data)), QStringList());
}

// Act 1 has no batches and gets the portrait sheet, act 3 has one and gets the landscape sheet.
// Both go through the same setup dialog and filter.
TEST_F(InvLeht, TheActWindowsSheetFollowsItsSetupAndTheActsBatches)
{
    ui::ScriptedScope boxes;
    ProgramPreferences() = TPreferences {};
    // With the preference off, the choices made in this dialog are not kept and cannot reach
    // another test.
    ProgramPreferences()->SaveStockCountPrintSetup = false;
    struct Case {
        int actId;
        bool landscape;
        const char *batch; // what the batch column prints, none for portrait
    };
    for (const Case &c : { Case { 1, false, nullptr }, Case { 3, true, "P-17, EAN:99001" } }) {
        SCOPED_TRACE(c.actId);
        auto data = act(c.actId);
        TInvRowFilter filter;
        // In act 1 this leaves K3 and the removed K4, in act 3 its only row, which has a batch and
        // no count.
        filter.quantityMissing = true;
        data->ApplyRowFilter(filter);
        // The script runs while CreateInvCountSheet has the dialog open; what is set here must
        // turn up on the sheet it returns.
        boxes->answerModal([](QDialog &dialog) {
            auto &setup = static_cast<TfmInvLehtPrintSetup &>(dialog);
            EXPECT_FALSE(setup.cbArhiiviRtykk->isVisible());
            setup.cbVahe->setChecked(false);
            setup.cbEAN->setChecked(true);
            setup.edTyhjadRead->setText(QStringLiteral("2"));
            setup.accept();
        });
        std::unique_ptr<TfmBaasQReport> report
            = CreateInvCountSheet(*data, QStringLiteral("Ladu: 1"), nullptr);
        auto *sheet = dynamic_cast<TfmInvLugemisLehtQRep *>(report.get());
        ASSERT_TRUE(sheet);
        // The landscape sheet derives from the portrait one, so the cast above succeeds for both
        // and only this one tells them apart.
        EXPECT_EQ(bool(dynamic_cast<TfmInvLugemisLehtQRepLands *>(sheet)), c.landscape);
        EXPECT_EQ(
            sheet->QuickRep1->Orientation, c.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_FALSE(sheet->ShowVahe);
        EXPECT_EQ(sheet->EmptyRows, 2);
        // The caller's text comes first, then the description of the row filter.
        EXPECT_EQ(sheet->ConditionsText, QStringLiteral("Ladu: 1 & kogus puudub"));
        sheet->QuickRep1->Prepare();
        const QStringList all = testsupport::allTexts(*sheet->QuickRep1);
        EXPECT_TRUE(all.contains(QStringLiteral("Tingimused: Ladu: 1 & kogus puudub")));
        EXPECT_EQ(all.contains(QStringLiteral("Partii/seeria")), c.landscape);
        if (c.batch) {
            EXPECT_TRUE(all.contains(QString::fromUtf8(c.batch)));
        }

        // A cancelled setup gives no sheet, for either form.
        boxes->answerModal(ui::mrCancel);
        EXPECT_EQ(CreateInvCountSheet(*data, QString(), nullptr), nullptr);
    }
    ProgramPreferences().reset();
}

// The runs build on each other and must stay in this order: the first stores choices, the second
// finds them, the third ignores them and the last puts the defaults back.
TEST_F(InvLeht, ThePrintSetupKeepsItsChoicesOnlyWithThePreference)
{
    ui::ScriptedScope boxes;
    // Each run makes new preferences and a new dialog, so a choice found in a later run can only
    // come from what was stored. The preference is set before the dialog is built, so that it
    // holds from the start.
    const auto run = [&](bool keep, const std::function<void(TfmInvLehtPrintSetup &)> &script) {
        ProgramPreferences() = TPreferences {};
        ProgramPreferences()->SaveStockCountPrintSetup = keep;
        TfmInvLehtPrintSetup setup;
        // The script works on the setup object itself, which gives it the real type without a
        // cast.
        boxes->answerModal([&](QDialog &) {
            script(setup);
            setup.accept();
        });
        EXPECT_EQ(ui::execModal(&setup), ui::mrOk);
    };
    run(true, [](TfmInvLehtPrintSetup &s) {
        s.cbArvKogus->setChecked(false);
        s.cbEAN->setChecked(true);
        s.edTyhjadRead->setText(QStringLiteral("4"));
    });
    run(true, [](TfmInvLehtPrintSetup &s) {
        EXPECT_FALSE(s.cbArvKogus->isChecked());
        EXPECT_TRUE(s.cbEAN->isChecked());
        EXPECT_EQ(s.EmptyRows(), 4);
    });
    // The choices of the first run are still stored at this point, but with the preference off the
    // dialog opens with its defaults.
    run(false, [](TfmInvLehtPrintSetup &s) {
        EXPECT_TRUE(s.cbArvKogus->isChecked());
        EXPECT_FALSE(s.cbEAN->isChecked());
        EXPECT_EQ(s.EmptyRows(), 0);
        // What is no number prints no empty rows.
        s.edTyhjadRead->setText(QStringLiteral("kaks"));
        // The text is no number and gives 0 rather than an error.
        EXPECT_EQ(s.EmptyRows(), 0);
    });
    // The defaults back for the tests after.
    run(true, [](TfmInvLehtPrintSetup &s) {
        // Run with the preference on, since only then are the values stored; they outlast the
        // dialog and would show in later tests.
        s.cbArvKogus->setChecked(true);
        s.cbEAN->setChecked(false);
        s.edTyhjadRead->setText(QStringLiteral("0"));
    });
    ProgramPreferences().reset();
}

} // namespace
} // namespace invlehttest
