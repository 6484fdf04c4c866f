/*
 * Lays out a version history from a memory table and checks the text records of the finished
 * pages. fillHistory() fills the table, the report is made over it, and Prepare() has to run
 * before there are pages to read. The records of a page start with its number and the report
 * title, followed by headings and changes in print order, so the tests find a heading by its form
 * and look at the record after it.
 */
#include "common/dbcore/versionhistory.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/report/report.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace printconfirmtest
{

namespace
{

// Versions 1.0.0.0 to N.0.0.0, newest first, each with `changes` changes.
void fillHistory(db::MemTable &history, int versions, int changes)
{
    for (const char *name : { "MAJORVERSION", "MINORVERSION", "RELEASEVERSION", "BUILDVERSION" })
        history.addField(QLatin1String(name), db::FieldType::SmallInt);
    history.addField(QStringLiteral("VERSION_DATETIME"), db::FieldType::DateTime);
    history.addField(QStringLiteral("CHANGE_DESCR"), db::FieldType::Memo);
    history.CreateDataSet();
    // One row stands for one change, so a version with 2 changes fills 2 rows that repeat its
    // number and date. With 0 versions the table has its fields but no rows.
    for (int v = versions; v >= 1; --v)
        for (int c = 1; c <= changes; ++c) {
            history.Append();
            history.FieldByName(QStringLiteral("MAJORVERSION"))->setValue(v);
            for (const char *name : { "MINORVERSION", "RELEASEVERSION", "BUILDVERSION" })
                history.FieldByName(QLatin1String(name))->setValue(0);
            // The date follows the version number: version 1 gets 02.01.2024 and version 30 gets
            // 31.01.2024.
            history.FieldByName(QStringLiteral("VERSION_DATETIME"))
                ->setValue(QDateTime(QDate(2024, 1, 1).addDays(v), QTime(9, 0)));
            history.FieldByName(QStringLiteral("CHANGE_DESCR"))
                ->setAsString(QStringLiteral("Muudatus %1 versioonis %2").arg(c).arg(v));
            history.Post();
        }
    history.First();
}

bool isHeading(const QString &text)
{
    return text.contains(QStringLiteral(".0.0.0 ("));
}

} // namespace

// Over several pages every version heading stands on the page of its first
// change, right above it, and is printed once.
TEST(VersionHistoryPrint, HeadingStaysWithItsFirstChange)
{
    db::MemTable history;
    fillHistory(history, 30, 2);
    TfqrVersAjaluguPrint print(history);
    print.QuickRep1->ReportTitle = QStringLiteral("tvprog muudatuste ajalugu");
    print.QuickRep1->Prepare();
    // On a single page no heading could be parted from its changes, so the test stops here if the
    // history does not fill more.
    ASSERT_GT(print.QuickRep1->PageCount(), 1);

    QStringList headings;
    for (int page = 0; page < print.QuickRep1->PageCount(); ++page) {
        const std::vector<report::TextRecord> &texts = print.QuickRep1->Page(page).Texts;
        SCOPED_TRACE(page);
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts[0].Text, QStringLiteral("Leht %1").arg(page + 1));
        EXPECT_EQ(texts[1].Text, "tvprog muudatuste ajalugu");
        for (size_t i = 2; i < texts.size(); ++i) {
            if (!isHeading(texts[i].Text)) continue;
            headings << texts[i].Text;
            // A heading that is the last record of its page has lost its changes to the next one.
            // The check also keeps the reads of i + 1 below within the vector.
            ASSERT_LT(i + 1, texts.size()) << "heading at the foot of the page";
            EXPECT_TRUE(texts[i + 1].Text.startsWith(QStringLiteral("Muudatus 1 ")));
            EXPECT_GT(texts[i + 1].Rect.top(), texts[i].Rect.top());
        }
    }
    QStringList expected;
    for (int v = 30; v >= 1; --v)
        expected << QStringLiteral("%1.0.0.0 (%2)")
                        .arg(v)
                        .arg(QDate(2024, 1, 1).addDays(v).toString(QStringLiteral("dd.MM.yyyy")));
    // Comparing the whole list finds missing, misplaced and repeated headings: one printed again
    // after a page break would make it longer than 30.
    EXPECT_EQ(headings, expected);

    // Prepared again, the headings start over.
    print.QuickRep1->Prepare();
    // Record 2 is the first after the page number and the title. The first run ended at version 1,
    // and what it remembered must not suppress the heading of version 30.
    EXPECT_TRUE(isHeading(print.QuickRep1->Page(0).Texts.at(2).Text));
}

TEST(VersionHistoryPrint, EmptyHistoryStillPrintsItsHeader)
{
    db::MemTable history;
    fillHistory(history, 0, 0);
    TfqrVersAjaluguPrint print(history);
    EXPECT_EQ(print.QuickRep1->ReportTitle, "Versiooniajalugu");
    print.QuickRep1->Prepare();
    ASSERT_EQ(print.QuickRep1->PageCount(), 1);
    // Just the page number and the title: no heading or change is printed without rows.
    ASSERT_EQ(print.QuickRep1->Page(0).Texts.size(), 2u);
    EXPECT_EQ(print.QuickRep1->Page(0).Texts[1].Text, "Versiooniajalugu");
}

} // namespace printconfirmtest
