// Roads of a bookkeeper who takes a list out of the program as text.

#include "common/exchange/textimport.h"
#include "platform/rtl/scopeguard.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QSet>
#include <gtest/gtest.h>

namespace exchangeroadtest
{
namespace
{

// The names of a text the export wrote, read back through the importer.
QStringList namesOf(TEHTextFileImp &imp, QChar separator = QLatin1Char('\t'))
{
    QStringList names;
    imp.SetFieldSeparator(separator);
    imp.StringSeparator = QLatin1Char('"');
    imp.SetIsActive(true);
    const int name = imp.GetColIndex(QStringLiteral("Nimi"));
    for (bool more = imp.FirstRow(); more; more = imp.NextRow())
        names << imp.GetColText(name).trimmed();
    return names;
}

// The partners the partner list shows: not the sales agents.
QSet<QString> storedPartnerNames(road::Rastel &rastel)
{
    QSet<QString> stored;
    for (const QVariantList &row :
        rastel.companyRows(QStringLiteral("SELECT NIMI FROM PARTNER WHERE TYYP_KOOD = 1")))
        stored << row[0].toString().trimmed();
    return stored;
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

    const QSet<QString> stored = storedPartnerNames(rastel);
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

// A report mailed from its window: the desktop's mail program (here a
// stand-in on the PATH that notes its arguments) gets the report as a PDF.
TEST(RastelRoad, TheDayBookGoesToTheMailProgramAsAPdf)
{
    testsupport::TempDir bin;
    const QString noted = bin.filePath(QStringLiteral("arguments"));
    {
        QFile script(bin.filePath(QStringLiteral("xdg-email")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n")
                         .arg(noted)
                         .toUtf8());
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    const auto restorePath = rtl::onScopeExit([&] { qputenv("PATH", path); });

    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rastel.boxes().whenever(QStringLiteral("Printimise seaded"), QStringLiteral("OK"));
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu(
        { QStringLiteral("Aruanded"), QStringLiteral("Muud aruanded"), QStringLiteral("Päevaraamat") });
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window);
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Saada e-postiga...") });
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(noted); }, 10000))
        << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();

    const QStringList args = QString::fromUtf8(testsupport::readAll(noted)).split(QLatin1Char('\n'));
    const qsizetype attach = args.indexOf(QStringLiteral("--attach"));
    ASSERT_GE(attach, 0) << args.join(QLatin1Char(' ')).toStdString();
    const QString pdf = args.value(attach + 1);
    // The mail program reads a copy of its own, kept after the window's
    // temporary PDF has gone.
    const auto removeCopy = rtl::onScopeExit([&] { QDir(QFileInfo(pdf).path()).removeRecursively(); });
    EXPECT_TRUE(pdf.endsWith(QStringLiteral(".pdf"))) << pdf.toStdString();
    EXPECT_TRUE(road::pdfText(pdf).contains(QStringLiteral("Demo Kaubandus")));
    rastel.closeWindow(*window);
}

// The separators the user chooses for the export are the ones the file gets.
// Last of these roads: the module keeps them for the process's later exports.
TEST(RastelRoad, ThePartnerListIsWrittenWithTheSeparatorsTheUserChose)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("partnerid.txt"));
    QString separatorsTitle;
    rastel.boxes().handle([&](QWidget &list) {
        road::click(list, QStringLiteral("Eksport tekstifaili"));
        list.close();
    });
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        // The setup remembers the clipboard choice of an earlier export,
        // which leaves no file name to type.
        auto *toClipboard = qobject_cast<QAbstractButton *>(
            road::button(setup, QStringLiteral("Kopeeri tulemus lõikelauale")));
        if (toClipboard && toClipboard->isChecked()) toClipboard->click();
        road::clickInto(setup, QStringLiteral("Failinimi"));
        road::type(file);
        road::click(setup, QStringLiteral("Eraldajad"));
    });
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &separators) {
        separatorsTitle = separators.windowTitle();
        road::clickInto(separators, QStringLiteral("Väljade eraldaja"));
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::type(QStringLiteral(";"));
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(rastel.boxes().pending(), 0)
        << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(separatorsTitle, QStringLiteral("TXT-eksport: eraldajad"));

    const QByteArray bytes = testsupport::readAll(file);
    const QByteArray header = bytes.left(bytes.indexOf('\n'));
    EXPECT_TRUE(header.contains(';')) << header.constData();
    EXPECT_FALSE(header.contains('\t')) << header.constData();

    TEHTextFileImp imp;
    imp.SetFileName(file);
    const QStringList read = namesOf(imp, QLatin1Char(';'));
    EXPECT_EQ(QSet<QString>(read.begin(), read.end()), storedPartnerNames(rastel));
}

} // namespace
} // namespace exchangeroadtest
