// The run of the income and social tax return over the seeded company, the
// choice of annexes and the save, with the review windows and the choice
// dialog the program installs, answered from the script.

#include "common/dbcore/taxregisters.h"
#include "common/declarations/declarationwindows.h"
#include "common/declarations/tsdaru.h"
#include "common/registers/selectionlists.h"
#include "tests/common/declarations/tsdsite.h"

#include <QDir>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tsdaru_test
{

const QString kTitle = QStringLiteral("TSD alates 2015: 03/2017");

class TsdAru : public tsdtest::TsdSite
{
protected:
    void opened() override
    {
        TsdSite::opened();
        InstallDeclarationWindows();
        aru = std::make_unique<TdmTsdAru>(*dm);
        aru->Kuu = 3;
        aru->Aasta = 2017;
        aru->AruTyypId = 1;
        aru->EsitusValuuta = QStringLiteral("EUR");
    }
    void closing() override
    {
        aru.reset();
        TsdSite::closing();
    }

    // The captions of the modal windows shown, in order.
    QStringList modalTitles() const
    {
        QStringList out;
        for (const auto &shown : script().shown())
            if (shown.call == ui::ScriptedUiService::Call::Modal) out << shown.title;
        return out;
    }
    QVariant cell(int code) const
    {
        const auto it = aru->CellValues.find(code);
        return it == aru->CellValues.end() ? QVariant() : it->second;
    }
    // The table's rows as texts of the named fields joined by "|".
    static QStringList tableRows(db::DataSet &table, const QStringList &fields)
    {
        QStringList out;
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList values;
            for (const QString &field : fields)
                values << table.FieldByName(field)->AsString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    std::unique_ptr<TdmTsdAru> aru;
};

// Every annex of the current form over March 2017: only the listed cells are
// queried, the pieces of a cell add up, Table II parts a partner's payments
// by day and INF1 gives an address only to a partner abroad.
TEST_F(TsdAru, RunOfAMonth)
{
    script().answerModal(ui::mrOk).answerModal(ui::mrOk).answerModal(ui::mrOk);
    ASSERT_TRUE(aru->Calculate());
    EXPECT_EQ(aru->Title, kTitle);
    EXPECT_EQ(modalTitles(),
        QStringList({ kTitle + QStringLiteral(": Lisa 1"),
            kTitle + QStringLiteral(": Lisa 7 Tabel II. Maksuvabad dividendid ja väljamaksed omakapitalist"),
            kTitle + QStringLiteral(": INF1") }));
    EXPECT_TRUE(script().messages().empty());

    const struct {
        int code;
        QVariant amount; // invalid: never set
    } cells[] = {
        { 4000, 70 },
        { 4010, 30 },
        { 4020, QVariant() },
        { 4030, 80 },
        { 4060, QVariant() },
        { 5000, 30 },
        { 5020, QVariant() },
        { 6010, 100 },
        { 6011, QVariant() },
        { 6030, 70 },
        { 7010, 100 },
        { 7020, QVariant() },
        { 7100, QVariant() },
        { 7250, 720 },
        { 7270, 720 },
        { 13060, 720 },
        { 13070, 720 },
        { 2530, QVariant() },
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.code);
        if (c.amount.isValid())
            EXPECT_NEAR(cell(c.code).toDouble(), c.amount.toDouble(), 1e-9);
        else
            EXPECT_TRUE(cell(c.code).isNull());
    }

    EXPECT_EQ(tableRows(aru->tamINF11,
                  { QStringLiteral("PART_ID"), QStringLiteral("Regkood"), QStringLiteral("Nimi"),
                      QStringLiteral("RiikKood"), QStringLiteral("TuliKood"), QStringLiteral("Kpv"),
                      QStringLiteral("OsalusDiv"), QStringLiteral("Summa"), QStringLiteral("VrTasutudTm"),
                      QStringLiteral("VrMaksustKasum") }),
        QStringList({ QStringLiteral("1|10000001|Alfa OÜ|EE|723|05.03.2017|25|600||600"),
            QStringLiteral("1|10000001|Alfa OÜ|EE|723|25.03.2017|25|50||50"),
            QStringLiteral("2|FI123|Beta Oy|FI|723|10.03.2017||70||70") }));
    EXPECT_EQ(tableRows(aru->tamINF1,
                  { QStringLiteral("PART_ID"), QStringLiteral("EstRegkood"), QStringLiteral("VmValiKood"),
                      QStringLiteral("VmSumma"), QStringLiteral("VmMaksustSumma"), QStringLiteral("RiikKood"),
                      QStringLiteral("ValisAadress") }),
        QStringList({ QStringLiteral("1|10000001|DK|650||EE|"), QStringLiteral("1|10000001|X1||650|EE|"),
            QStringLiteral("2|FI123|DK|70||FI|Helsinki 1"),
            QStringLiteral("2|FI123|X1||70|FI|Helsinki 1") }));
}

// Only the first return of 2015 carries cell 7020, over everything booked
// before the year.
TEST_F(TsdAru, Cell7020OnlyInJanuary2015)
{
    dm->TaxRegisters->quTsdAruTyyp.Open();
    ASSERT_TRUE(dm->TaxRegisters->quTsdAruTyyp.Locate(QStringLiteral("TSD_ARU_TYYP_ID"), 1));
    for (int month : { 1, 2 }) {
        SCOPED_TRACE(month);
        aru->CellValues.clear();
        aru->Aasta = 2015;
        aru->Kuu = month;
        const QDate start(2015, month, 1);
        ASSERT_TRUE(aru->CalcLisa7(start, start.addMonths(1).addDays(-1)));
        if (month == 1)
            EXPECT_NEAR(cell(7020).toDouble(), 5, 1e-9);
        else
            EXPECT_EQ(aru->CellValues.count(7020), 0u);
        EXPECT_TRUE(cell(7010).isNull()) << "nothing booked in the month";
    }
}

// A review closed without OK stops the run there, without a box.
TEST_F(TsdAru, UnconfirmedReviewStopsTheRun)
{
    script().answerModal(ui::mrOk).answerModal(ui::mrCancel);
    EXPECT_FALSE(aru->Calculate());
    EXPECT_EQ(modalTitles().size(), 2);
    EXPECT_EQ(aru->CellValues.count(13060), 0u);
    EXPECT_TRUE(script().messages().empty());
}

TEST_F(TsdAru, ErrorsReachTheUserAsErrorBoxes)
{
    aru->AruTyypId = 99;
    EXPECT_FALSE(aru->Calculate());
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].title, QStringLiteral("Viga"));
    EXPECT_EQ(script().messages()[0].text, QStringLiteral("VIGA: ei leia aruande kirjeldust"));
    EXPECT_TRUE(modalTitles().isEmpty());

    script().clearShown();
    aru->AruTyypId = 1;
    dm->Company.REGNR = QStringLiteral("  ");
    script().answerModal(ui::mrOk).answerModal(ui::mrOk).answerModal(ui::mrOk);
    EXPECT_FALSE(aru->Calculate());
    ASSERT_EQ(script().messages().size(), 1u);
    EXPECT_EQ(script().messages()[0].title, QStringLiteral("Viga"));
    EXPECT_EQ(script().messages()[0].text, QStringLiteral("TEKKISID VEAD:\n* Firma reg.nr. väärtustamata"));
}

// The dialog offers each annex ticked when it has something to write; the
// ticks the user leaves become the choice, and OK is refused while nothing
// is ticked.
TEST_F(TsdAru, ChoosingTheAnnexes)
{
    aru->AruKlass = 1;
    aru->Title = QStringLiteral("T");
    aru->CellValues = { { 4000, 70.0 }, { 5000, 0.0 }, { 6010, QVariant() }, { 7300, 5.0 }, { 7400, 1.0 } };
    aru->tamINF1.CreateDataSet();
    aru->tamINF1.Append();
    aru->tamINF1.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(1);
    aru->tamINF1.Post();

    QList<bool> offered;
    script().answerModal([&offered](QDialog &dialog) {
        auto &choose = static_cast<TdlgValiMitu &>(dialog);
        for (int i = 0; i < choose.Count(); ++i)
            offered << choose.Checked(i);
        choose.SetChecked(2, false);
        choose.SetChecked(3, true);
        choose.btOk->click();
    });
    ASSERT_TRUE(aru->ChooseAnnexes());
    EXPECT_EQ(script().last().title, QStringLiteral("T: salvesta faili"));
    // Lisa 1, INF1, Lisa 4, Lisa 5, Lisa 6, Lisa 7.
    EXPECT_EQ(offered, QList<bool>({ false, true, true, false, false, true }));
    EXPECT_EQ(QList<bool>({ aru->ChooseLisa1, aru->ChooseInf1, aru->ChooseLisa4, aru->ChooseLisa5,
                  aru->ChooseLisa6, aru->ChooseLisa7 }),
        QList<bool>({ false, true, false, true, false, true }));
    EXPECT_TRUE(aru->HasLisa7Cells);
    EXPECT_FALSE(aru->HasLisa7Tabel2);

    bool stayedOpen = false;
    script().answerModal([&stayedOpen](QDialog &dialog) {
        auto &choose = static_cast<TdlgValiMitu &>(dialog);
        for (int i = 0; i < choose.Count(); ++i)
            choose.SetChecked(i, false);
        choose.btOk->click();
        stayedOpen = choose.isVisible();
        choose.reject();
    });
    EXPECT_FALSE(aru->ChooseAnnexes());
    EXPECT_TRUE(stayedOpen);

    // The text form has no annexes to choose: its lines are the file.
    aru->AruKlass = 0;
    EXPECT_FALSE(aru->ChooseAnnexes());
    aru->OutputLines << QStringLiteral("rida");
    EXPECT_TRUE(aru->ChooseAnnexes());
}

TEST_F(TsdAru, ProposedFileNames)
{
    EXPECT_EQ(aru->ProposedFileName(QStringLiteral("xml")), QStringLiteral("TSD-ABC-2017-03.xml"));
    aru->Kuu = 11;
    EXPECT_EQ(aru->ProposedFileName(QStringLiteral("txt")), QStringLiteral("TSD-ABC-2017-11.txt"));
}

// A cancelled save dialog writes nothing; a chosen name gets the file.
TEST_F(TsdAru, SavingTheFile)
{
    testsupport::TempDir dir;
    aru->AruKlass = 1;
    aru->Title = kTitle;
    aru->TeenusArtId = QStringLiteral("T1");
    aru->CellValues = { { 4000, 70.0 } };

    script().answerModal(ui::mrOk).cancelFile();
    EXPECT_TRUE(aru->SaveToFile(QString()).isEmpty());
    const auto &request = script().last();
    EXPECT_TRUE(request.save);
    EXPECT_EQ(request.value, QStringLiteral("TSD-ABC-2017-03.xml"));
    EXPECT_EQ(request.text, QStringLiteral("*.xml|*.xml|*.*|*.*"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

    const QString file = dir.filePath(QStringLiteral("tsd.xml"));
    script().answerModal(ui::mrOk).answerFile(file);
    EXPECT_EQ(aru->SaveToFile(QString()), file);
    EXPECT_TRUE(QFile::exists(file));

    // Without a choice of annexes nothing is asked or written.
    script().answerModal(ui::mrCancel);
    EXPECT_TRUE(aru->SaveToFile(dir.filePath(QStringLiteral("muu.xml"))).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("muu.xml"))));
}

} // namespace tsdaru_test
