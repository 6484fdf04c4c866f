// The birthdays report on a company database: the day-and-month window
// (whole year, over the new year, 28 February taking in the 29th, a single
// day), the agents it lists and the partners and contact persons under
// each, the partners without an agent, and one chosen agent.

#include "common/shell/owncontrols.h"
#include "common/shell/reportbase.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"
#include "tests/support/txtexportrecorder.h"
#include "warehouse/reports/agentparams.h"
#include "warehouse/reports/agentreports.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QTableView>

#include <gtest/gtest.h>

#include <map>

namespace agentreportstest
{
namespace
{

QString fre_partner(int id, const char *name, int agent, int day, int month, int kind = 1)
{
    return QStringLiteral("INSERT INTO PARTNER (PART_ID, TYYP_KOOD, NIMI, AGENT_ID, SYNNI_PAEV, SYNNI_KUU, "
                          "SYNNI_AASTA) VALUES (%1, %2, '%3', %4, %5, %6, %7)")
        .arg(id)
        .arg(kind)
        .arg(QString::fromUtf8(name))
        .arg(agent > 0 ? QString::number(agent) : QStringLiteral("NULL"))
        .arg(day > 0 ? QString::number(day) : QStringLiteral("NULL"))
        .arg(month > 0 ? QString::number(month) : QStringLiteral("NULL"))
        .arg(day > 0 ? QStringLiteral("1980") : QStringLiteral("NULL"));
}

QString fre_run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString fre_pdfText(const QString &pdf)
{
    return fre_run(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") })
        .simplified();
}

int fre_pdfPages(const QString &pdf)
{
    for (const QString &line : fre_run(QStringLiteral("pdfinfo"), { pdf }).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
}

// Agents 10 and 11; D is a contact person of A, E of C.
class AgentReports : public companytest::ProgramSuite<AgentReports>
{
public:
    static void makeCompanies()
    {
        const QStringList seed { fre_partner(10, "Mari Agent", 0, 0, 0, 2),
            fre_partner(11, "Jaan Agent", 0, 0, 0, 2), fre_partner(1, "Klient A", 10, 20, 12),
            fre_partner(2, "Klient B", 11, 10, 1), fre_partner(3, "Klient C", 0, 29, 2),
            fre_partner(4, "Isik D", 0, 15, 6), fre_partner(5, "Isik E", 0, 1, 3),
            "INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID) VALUES (1, 1, 4)",
            "INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID) VALUES (2, 3, 5)" };
        addCompany({ .code = QStringLiteral("AGENT"),
            .file = QStringLiteral("agentreports.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    // Agent name as shown -> "name type" of its rows, in the report's order.
    static std::map<QString, QStringList> shown(TfmSynnipaevadAru &window)
    {
        std::map<QString, QStringList> result;
        db::Query &agents = *window.quAruanne;
        for (agents.First(); !agents.Eof(); agents.Next()) {
            QStringList &rows = result[agents.FieldByName(QStringLiteral("AGENT_NIMI"))->Text()];
            db::Query &read = window.quAruandeRead;
            for (read.First(); !read.Eof(); read.Next())
                rows << read.FieldByName(QStringLiteral("NIMI"))->AsString().trimmed() + QLatin1Char(' ')
                        + read.FieldByName(QStringLiteral("TYYP"))->AsString();
        }
        return result;
    }
};

TEST_F(AgentReports, TheWindowChoosesTheBirthdaysOfEachAgent)
{
    const QString none = QStringLiteral("(agent määramata)");
    const QString mari = QStringLiteral("Mari Agent"), jaan = QStringLiteral("Jaan Agent");
    struct Case {
        QDate start, end;
        std::map<QString, QStringList> expected;
    };
    const Case cases[] = {
        { {}, {},
            { { none, { "Isik E I", "Isik E P", "Klient C P", "Isik D P" } },
                { mari, { "Isik D I", "Klient A P" } }, { jaan, { "Klient B P" } } } },
        { QDate(2026, 12, 15), QDate(2027, 1, 15),
            { { mari, { "Klient A P" } }, { jaan, { "Klient B P" } } } },
        { QDate(2026, 2, 1), QDate(2026, 2, 28), { { none, { "Klient C P" } } } },
        { QDate(2024, 2, 29), QDate(2024, 2, 29), { { none, { "Klient C P" } } } },
        { QDate(2026, 6, 15), QDate(2026, 6, 15), { { none, { "Isik D P" } }, { mari, { "Isik D I" } } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            c.start.toString(Qt::ISODate).toStdString() + " " + c.end.toString(Qt::ISODate).toStdString());
        TfmSynnipaevadAru window;
        window.FPerAlgus = c.start;
        window.FPerLopp = c.end;
        window.RunReport();
        std::map<QString, QStringList> got = shown(window);
        // Rows of one month and day come in no set order.
        for (auto &[agent, rows] : got)
            rows.sort();
        std::map<QString, QStringList> want = c.expected;
        for (auto &[agent, rows] : want)
            rows.sort();
        EXPECT_EQ(got, want);
        EXPECT_FALSE(window.DBGrid1->isHidden());
    }
}

TEST_F(AgentReports, AChosenAgentHidesTheAgentsAndHeadsTheParameters)
{
    TfmSynnipaevadAru window;
    window.FAgentId = 10;
    window.FAgentNimi = QStringLiteral("Mari Agent");
    window.FPerAlgus = QDate(2026, 12, 1);
    window.FPerLopp = QDate(2026, 12, 31);
    window.RunReport();
    EXPECT_EQ(shown(window),
        (std::map<QString, QStringList> { { QStringLiteral("Mari Agent"), { "Klient A P" } } }));
    EXPECT_TRUE(window.DBGrid1->isHidden());
    ASSERT_EQ(window.lbAruParams->count(), 3);
    EXPECT_TRUE(window.lbAruParams->item(0)->text().startsWith(QStringLiteral("Alates: 01-")));
    EXPECT_TRUE(window.lbAruParams->item(1)->text().startsWith(QStringLiteral("Kuni: 31-")));
    EXPECT_EQ(window.lbAruParams->item(2)->text(), QStringLiteral("Agent: Mari Agent"));
    // The month shows as a name, the day with two digits.
    window.quAruandeRead.First();
    EXPECT_EQ(window.quAruandeRead.FieldByName(QStringLiteral("SYNNI_PAEV"))->Text(), QStringLiteral("20"));
    EXPECT_NE(window.quAruandeRead.FieldByName(QStringLiteral("SYNNI_KUU"))->Text(), QStringLiteral("12"));
}

// The print choices come back in the next print of the run; cancelling
// prints nothing; with one agent there is no printing all of them.
TEST_F(AgentReports, ThePrintDialogRemembersItsChoices)
{
    TfmSynnipaevadAru all;
    all.RunReport();
    struct Seen {
        bool allEnabled = false, all = false, ownPage = false;
    } seen;
    auto look = [&seen](QDialog &dialog, int tickAll, int tickOwnPage, bool ok) {
        auto *cbKoik = dialog.findChild<QCheckBox *>(QStringLiteral("cbKoik"));
        auto *cbEraldi = dialog.findChild<QCheckBox *>(QStringLiteral("cbEraldi"));
        ASSERT_TRUE(cbKoik && cbEraldi);
        seen = { cbKoik->isEnabled(), cbKoik->isChecked(), cbEraldi->isChecked() };
        if (tickAll >= 0) cbKoik->setChecked(tickAll == 1);
        if (tickOwnPage >= 0) cbEraldi->setChecked(tickOwnPage == 1);
        ok ? dialog.accept() : dialog.reject();
    };
    script().answerModal([&](QDialog &d) { look(d, 1, 1, true); });
    EXPECT_NE(all.CreateReport(), nullptr);
    EXPECT_TRUE(seen.allEnabled);
    EXPECT_FALSE(seen.all);
    script().answerModal([&](QDialog &d) { look(d, -1, -1, false); });
    EXPECT_EQ(all.CreateReport(), nullptr);
    EXPECT_TRUE(seen.all);
    EXPECT_TRUE(seen.ownPage);

    TfmSynnipaevadAru one;
    one.FAgentId = 10;
    one.FAgentNimi = QStringLiteral("Mari Agent");
    one.RunReport();
    script().answerModal([&](QDialog &d) { look(d, -1, -1, true); });
    EXPECT_NE(one.CreateReport(), nullptr);
    EXPECT_FALSE(seen.allEnabled);
    EXPECT_FALSE(seen.all);
    // Printing one agent forgets printing all, and with it the own pages.
    EXPECT_FALSE(TfmAgentAruBaas::PrintAll);
    EXPECT_FALSE(TfmAgentAruBaas::PrintOwnPage);
}

// The print is the agents with their rows: all of them, each on its own
// page when asked, or only the agent the window stands on.
TEST_F(AgentReports, ThePdfPrintsTheAgentsWithTheirRows)
{
    testsupport::TempDir folder;
    TfmSynnipaevadAru window;
    window.FPerAlgus = QDate(2026, 12, 1);
    window.FPerLopp = QDate(2027, 1, 31);
    window.RunReport();
    const auto printed = [&](const char *file, bool all, bool ownPage) {
        script().answerModal([&](QDialog &d) {
            d.findChild<QCheckBox *>(QStringLiteral("cbKoik"))->setChecked(all);
            d.findChild<QCheckBox *>(QStringLiteral("cbEraldi"))->setChecked(ownPage);
            d.accept();
        });
        const QString pdf = folder.filePath(QLatin1String(file));
        EXPECT_TRUE(window.ExportPdf(pdf, false));
        return pdf;
    };

    const QString all = printed("all.pdf", true, false);
    const QString text = fre_pdfText(all);
    EXPECT_TRUE(text.contains(QStringLiteral("Partnerite ja kontaktisikute sünnipäevad")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Alates: 01-"))) << text.toStdString();
    // The rows under an agent line carry their own titles.
    for (const char *shown : { "Mari Agent", "Klient A", "Jaan Agent", "Klient B", "Nimi", "Päev", "Aasta" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << " in " << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("Mari Agent")), text.indexOf(QStringLiteral("Klient A")));
    EXPECT_EQ(fre_pdfPages(all), 1);
    EXPECT_EQ(fre_pdfPages(printed("pages.pdf", true, true)), 2);

    // Standing on one agent, without "Trüki kõik": that agent alone.
    ASSERT_TRUE(window.quAruanne->Locate(QStringLiteral("AGENT_ID"), 11));
    const QString one = fre_pdfText(printed("one.pdf", false, false));
    EXPECT_TRUE(one.contains(QStringLiteral("Klient B"))) << one.toStdString();
    EXPECT_FALSE(one.contains(QStringLiteral("Klient A"))) << one.toStdString();
}

// Printing and preview from the document menu go through the agents'
// print dialog; the selective items print the grid; the export takes the
// rows and, while they show, the agents.
TEST_F(AgentReports, TheDocumentMenuAndTheExport)
{
    TfmSynnipaevadAru window;
    window.RunReport();
    QStringList seen;
    for (QAction *item : { window.Trki1, window.Vaata1 }) {
        script().answerModal([&](QDialog &d) {
            seen << d.windowTitle();
            d.reject();
        });
        item->trigger();
    }
    EXPECT_EQ(seen, (QStringList { "Trüki", "Trüki" }));
    QStringList items;
    for (QAction *a : window.Dokument1->actions())
        items << a->text();
    EXPECT_TRUE(items.contains(QStringLiteral("Trüki valikuliselt"))) << items.join(',').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Eelvaade valikuliselt")));

    testsupport::TxtExportRecorders exports;
    window.Ekspordi1->trigger();
    testsupport::TxtExportRecorder &text = exports.text();
    ASSERT_EQ(text.dataSets.size(), 2);
    EXPECT_EQ(text.dataSets[0], &window.quAruandeRead);
    EXPECT_EQ(text.dataSets[1], window.quAruanne.get());
    EXPECT_EQ(text.enabledFlags, (QList<bool> { false, false }));
    EXPECT_EQ(text.tickedFlags, (QList<bool> { true, false }));

    TfmSynnipaevadAru one;
    one.FAgentId = 10;
    one.RunReport();
    testsupport::TxtExportRecorders again;
    one.Ekspordi1->trigger();
    EXPECT_EQ(again.text().dataSets, (QList<db::DataSet *> { &one.quAruandeRead }));
}

// The period dialog reads blank dates as none, refuses what is no date, and
// refuses an end before the start unless only day and month count.
TEST_F(AgentReports, ThePeriodDialogChecksItsDates)
{
    struct Case {
        const char *from, *to;
        bool dayAndMonth, accepted;
        QDate date1, date2;
        const char *message;
    };
    const Case cases[] = {
        { "", "", false, true, {}, {}, nullptr },
        { "15.12.2026", "15.01.2026", true, true, QDate(2026, 12, 15), QDate(2026, 1, 15), nullptr },
        { "15.12.2026", "15.01.2026", false, false, {}, {}, "Lõppkuupäev on alguskuupäevast varasem !" },
        { "31.02.2026", "", true, false, {}, {}, "'31.02.2026' ei ole sobiv kuupäev !" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        script().clearShown();
        TfmAgentPerioodAruParams dialog(nullptr, QString(), true, 0);
        dialog.DayAndMonthOnly = c.dayAndMonth;
        dialog.edKuupaev1->setText(QString::fromUtf8(c.from));
        dialog.edKuupaev2->setText(QString::fromUtf8(c.to));
        dialog.btOkClick();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.Date1(), c.date1);
            EXPECT_EQ(dialog.Date2(), c.date2);
            EXPECT_EQ(dialog.AgentId(), 0);
        } else {
            EXPECT_EQ(script().texts(), QStringList { QString::fromUtf8(c.message) });
        }
    }
}

} // namespace
} // namespace agentreportstest
