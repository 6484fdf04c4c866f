// Working time from Sindor's menus on the demo company: a roster file of
// performed work units imported into February's pay period (the holiday
// of 24 February counted twice), a malformed file refused naming its line
// and column with the books left as they were, and the person's working
// time report computed from the period's days.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace sindorroad::workingtimeimportroad
{

const QStringList kImport = { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaperioodid"),
    QStringLiteral("Impordi tehtud tööühikud") };
const QStringList kReport = { QStringLiteral("Aruanded"), QStringLiteral("Isiku tööaeg kokku") };
const QString kFebruary = QStringLiteral("01.02.2026-28.02.2026");

// A roster of February: the header of every day and kind, then the rows.
QString WriteRoster(const QString &path, const QList<QMap<QString, QString>> &rows)
{
    QStringList header { QStringLiteral("3LC"), QStringLiteral("Employee") };
    for (int d = 1; d <= 28; ++d)
        for (const char *kind : { "BLH", "NightDuty", "STBY", "RES" })
            header << QString::number(d) + QLatin1Char('-') + QLatin1String(kind);
    header << QStringLiteral("Total-BLH");
    QString text = header.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const auto &row : rows) {
        QStringList cells;
        for (const QString &column : header)
            cells << row.value(column);
        text += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
}

// The import's three choices answered: February, the file, the format;
// the list's caption and the period it stood on kept.
void AnswerImport(road::Sindor &sindor, const QString &path, QString *listCaption, QString *offered)
{
    sindor.boxes().handle([=](QWidget &list) {
        *listCaption = list.windowTitle();
        QAbstractItemView *view = road::firstView(list);
        ASSERT_TRUE(view);
        *offered = road::column(*view, QStringLiteral("Periood")).value(view->currentIndex().row());
        ASSERT_TRUE(road::standOn(*view, QStringLiteral("Periood"), kFebruary));
        road::click(list, QStringLiteral("OK"));
    });
    sindor.boxes().handle([=](QWidget &chooser) { road::chooseFile(chooser, path); });
    sindor.boxes().answer(QStringLiteral("OK"));
}

QList<QVariantList> Imported(road::Sindor &sindor)
{
    return sindor.companyRows(QStringLiteral(
        "SELECT TRIM(TOO_YHIK_KOOD), I_K_ID, CAST(TTY_KOGUS AS DOUBLE PRECISION) FROM TEHTUD_TOOYHIKUID "
        "WHERE P_PER_ID = 2 AND IMP_SESS_ID = 1 ORDER BY 1, 2"));
}

TEST(SindorRoad, ARosterFileIsImportedWholeAndTheReportComputesItsDays)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    // The demo imports rosters and knows its persons and work units by the
    // rostering system's codes. Mari Tamm's working time of the two days
    // the roster names, entered as another user would.
    road::companySql(QStringLiteral("INSERT INTO TOOAEG (I_K_ID, TA_ALGUS, TA_LOPP) VALUES (1, "
                                    "'2026-02-24 08:00', '2026-02-24 15:30')"));
    road::companySql(QStringLiteral("INSERT INTO TOOAEG (I_K_ID, TA_ALGUS, TA_LOPP) VALUES (1, "
                                    "'2026-02-25 08:00', '2026-02-25 16:00')"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString good = WriteRoster(dir.filePath(QStringLiteral("veebruar.csv")),
        { { { QStringLiteral("3LC"), QStringLiteral("MTA") },
              { QStringLiteral("Employee"), QStringLiteral("Mari Tamm") },
              { QStringLiteral("24-BLH"), QStringLiteral("7:30") },
              { QStringLiteral("25-BLH"), QStringLiteral("8:00") },
              { QStringLiteral("Total-BLH"), QStringLiteral("15:30") } },
            { { QStringLiteral("3LC"), QStringLiteral("JKA") },
                { QStringLiteral("Employee"), QStringLiteral("Jaan Kask") },
                { QStringLiteral("3-NightDuty"), QStringLiteral("10:15") } } });
    const QString bad = WriteRoster(dir.filePath(QStringLiteral("vigane.csv")),
        { { { QStringLiteral("3LC"), QStringLiteral("MTA") },
              { QStringLiteral("4-BLH"), QStringLiteral("6:00") },
              { QStringLiteral("Total-BLH"), QStringLiteral("6:00") } },
            { { QStringLiteral("3LC"), QStringLiteral("JKA") },
                { QStringLiteral("9-STBY"), QStringLiteral("8.30") } } });

    // The company opened again reads its import scheme.
    sindor.boxes().answer(QStringLiteral("OK"), [](QWidget &box) {
        road::clickInto(box, QStringLiteral("Kood"));
        road::type(QStringLiteral("DEMO1"));
        road::press(Qt::Key_Return);
    });
    sindor.menu({ QStringLiteral("Süsteem"), QStringLiteral("Vali firma") });
    ASSERT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();

    QString caption, offeredPeriod;
    AnswerImport(sindor, good, &caption, &offeredPeriod);
    sindor.menu(kImport);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(caption, QStringLiteral("Palgaperioodid: kinnitamata"));
    const QList<QVariantList> expected {
        { QStringLiteral("OOVALVE"), 2, 10.25 },
        { QStringLiteral("VALVE"), 1, 15.5 },
        { QStringLiteral("VALVERP"), 1, 7.5 },
    };
    EXPECT_EQ(Imported(sindor), expected);

    // A cell that is no time stops the file; the first import stays whole.
    sindor.boxes().clearSeen();
    AnswerImport(sindor, bad, &caption, &offeredPeriod);
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kImport);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(sindor.boxes().seenTexts().join('\n').contains(
        QStringLiteral("Rida 3, veerg '9-STBY': '8.30' ei ole kellaaeg")))
        << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(Imported(sindor), expected);
    EXPECT_EQ(offeredPeriod, kFebruary) << "the period of the last import is offered";

    // The report of February for Mari Tamm, computed from its days: no
    // shifts generated yet, her schedule's norm with the shortened eve of
    // Independence Day (19 working days of 8 hours less 3), and the two
    // days' work: the holiday's on its own, the other day's as rest-day
    // time, since it has no shift.
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        for (const auto &[label, text] :
            { std::pair { "Alguskuupäev", "01.02.2026" }, std::pair { "Lõpu kuupäev", "28.02.2026" } }) {
            road::clickInto(dialog, QString::fromUtf8(label));
            road::type(QString::fromUtf8(text));
        }
    });
    sindor.boxes().handle([](QWidget &list) {
        QAbstractItemView *view = road::firstView(list);
        ASSERT_TRUE(view);
        ASSERT_TRUE(road::standOnText(*view, QStringLiteral("Mari")));
        road::click(list, QStringLiteral("OK"));
    });
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.menu(kReport);
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    ASSERT_FALSE(sindor.boxes().seen().isEmpty());
    // The box shows the report's lines one under the other.
    QString shown = sindor.boxes().seen().last().text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList report { QStringLiteral("Isik ID=1 "), QStringLiteral("Mari Tamm"),
        QStringLiteral("Periood: 01.02.2026...28.02.2026"),
        QStringLiteral("Normtööaeg graafikust: 0, graafikuliikidest: 149"),
        QStringLiteral("Planeeritud tööaeg: 0"), QStringLiteral("Teg.tööaeg: 15,5"),
        QStringLiteral("Ületunnid perioodil: 15,5"), QStringLiteral("Riigipühade aeg: 7,5"),
        QStringLiteral("Puhkepäevade aeg: 8"), QStringLiteral("Öine aeg: 0"), QStringLiteral("Õhtune aeg: 0"),
        QStringLiteral("Päevane aeg: 0") };
    EXPECT_EQ(shown, report.join(QLatin1Char('\n')));

    // The range confirmed last is offered again.
    QString offered;
    sindor.boxes().answer(QStringLiteral("Loobu"), [&offered](QWidget &dialog) {
        for (const char *label : { "Alguskuupäev", "Lõpu kuupäev" }) {
            auto *edit = qobject_cast<QLineEdit *>(road::field(dialog, QString::fromUtf8(label)));
            offered += (edit ? edit->text() : QStringLiteral("?")) + QLatin1Char(' ');
        }
    });
    sindor.menu(kReport);
    EXPECT_EQ(offered, QStringLiteral("01.02.2026 28.02.2026 "));
    EXPECT_EQ(sindor.boxes().pending(), 0);

    road::companySql(QStringLiteral("DELETE FROM TEHTUD_TOOYHIKUID WHERE IMP_SESS_ID = 1"));
    road::companySql(QStringLiteral(
        "DELETE FROM TOOAEG WHERE I_K_ID = 1 AND TA_ALGUS >= '2026-02-24' AND TA_ALGUS < '2026-02-26'"));
}

} // namespace sindorroad::workingtimeimportroad
