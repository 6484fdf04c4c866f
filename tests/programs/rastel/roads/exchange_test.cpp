// Roads of a bookkeeper who takes a list out of the program as text.

#include "common/exchange/textimport.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QSet>
#include <gtest/gtest.h>

namespace exchangeroadtest
{
namespace
{

// The names of a text the export wrote, read back through the importer.
QStringList namesOf(TEHTextFileImp &imp)
{
    QStringList names;
    imp.SetFieldSeparator(QLatin1Char('\t'));
    imp.StringSeparator = QLatin1Char('"');
    imp.SetIsActive(true);
    const int name = imp.GetColIndex(QStringLiteral("Nimi"));
    for (bool more = imp.FirstRow(); more; more = imp.NextRow())
        names << imp.GetColText(name).trimmed();
    return names;
}

TEST(RastelRoad, ThePartnerListGoesToATextFileAndTheClipboardAndReadsBack)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("partnerid"));
    QGuiApplication::clipboard()->clear();
    int setupHeight = 0;
    rastel.boxes().handle([&](QWidget &list) {
        road::click(list, QStringLiteral("Eksport tekstifaili"));
        road::click(list, QStringLiteral("Eksport tekstifaili"));
        list.close();
    });
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        setupHeight = setup.height();
        road::clickInto(setup, QStringLiteral("Failinimi"));
        road::type(file);
    });
    rastel.boxes().answer(QStringLiteral("OK"),
        [&](QWidget &setup) { road::click(setup, QStringLiteral("Kopeeri tulemus lõikelauale")); });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(rastel.boxes().pending(), 0)
        << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(setupHeight, 768 - 28);

    QSet<QString> stored;
    for (const QVariantList &row : rastel.companyRows(QStringLiteral("SELECT NIMI FROM PARTNER")))
        stored << row[0].toString().trimmed();
    ASSERT_FALSE(stored.isEmpty());

    // The file got the extension the setup gives a name without one.
    TEHTextFileImp fromFile;
    fromFile.SetFileName(file + QStringLiteral(".csv"));
    const QStringList written = namesOf(fromFile);
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()), stored);

    TEHTextFileImp fromClipboard;
    fromClipboard.SetFromClipboard(true);
    const QStringList copied = namesOf(fromClipboard);
    EXPECT_EQ(copied, written);
}

// The print of a list: its setup offers the list's table and columns, and
// the report they make is previewed.
TEST(RastelRoad, ThePartnerListIsPrintedAfterItsPrintSetup)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QString setupTitle, previewClass;
    QStringList tables;
    int setupHeight = 0;
    rastel.boxes().handle([&](QWidget &list) {
        road::click(list, QStringLiteral("Väljatrükk"));
        list.close();
    });
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        setupTitle = setup.windowTitle();
        setupHeight = setup.height();
        if (auto *groups = setup.findChild<QListWidget *>(QStringLiteral("lbGroups")))
            for (int i = 0; i < groups->count(); ++i)
                tables << groups->item(i)->text();
    });
    rastel.boxes().handle([&](QWidget &preview) {
        previewClass = QString::fromLatin1(preview.metaObject()->className());
        road::click(preview, QStringLiteral("Sulge"));
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(rastel.boxes().pending(), 0)
        << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(setupTitle, QStringLiteral("Väljatrüki seadistused"));
    EXPECT_LE(setupHeight, 768 - 28);
    EXPECT_EQ(tables, QStringList { QStringLiteral("Partnerid") });
    EXPECT_EQ(previewClass, QStringLiteral("report::PreviewWindow"));
}

} // namespace
} // namespace exchangeroadtest
