// A pay order printed to PDF from its window: the month's cards computed
// and confirmed, an order made of Kadri Kuusk's monthly salary alone, and
// the PDF read line by line against the net worked out by hand from the
// rules of 2026.

#include "platform/report/preview.h"
#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/previewpage.h"
#include "tests/support/reporttexts.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace sindorroad::orderprintroad
{
namespace
{

int number(road::Sindor &sindor, const QString &sql)
{
    return sindor.companyRows(sql).value(0).value(0).toInt();
}

// The line of the PDF that shows the texts one after the other, blanks
// between them; empty when none does.
QString lineWith(const QString &text, const QStringList &parts)
{
    const QString wanted = parts.join(QLatin1Char(' '));
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.simplified().contains(wanted)) return line.simplified();
    return QString();
}

} // namespace

TEST(SindorRoad, ThePrintedPayOrderShowsHowTheNetCameAbout)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const int period = number(sindor,
        QStringLiteral("SELECT P_PER_ID FROM PALGA_PERIOODID WHERE P_PER_ALGUS = '%1'").arg(kOpenMonthStart));
    ASSERT_GT(period, 0);

    // The month's cards computed and confirmed.
    computeAndConfirmCards(sindor, period, choosePeriod(sindor, kOpenMonth));

    // Her monthly salary paid on the last day of the year, nothing else of
    // hers or anyone's: whatever else the month brings, the order is a
    // plain salary.
    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
        QStringLiteral("Koosta palgaorderid") });
    QWidget *making = sindor.activeWindow();
    ASSERT_TRUE(making);
    QAbstractItemView *lines = road::firstView(*making);
    ASSERT_TRUE(lines);
    const QStringList persons = road::column(*lines, QStringLiteral("Isik"));
    const QStringList kinds = road::column(*lines, QStringLiteral("Tasuliik"));
    int salary = -1;
    for (int i = 0; i < persons.size() && salary < 0; ++i)
        if (persons[i].trimmed() == QStringLiteral("Kadri Kuusk")
            && kinds.value(i).trimmed() == QStringLiteral("Kuupalk"))
            salary = i;
    ASSERT_GE(salary, 0) << persons.join('|').toStdString() << " / " << kinds.join('|').toStdString();
    road::typeCell(*lines, salary, QStringLiteral("Maksame"), QStringLiteral("kõik"));
    makeTypedOrders(sindor, *making, QStringLiteral("31.12.2026"));
    road::closeWindow(*making);
    const QString orders
        = QStringLiteral("FROM PALGAORDERI_HEAD O WHERE O.P_PER_ID = %1 AND O.STATE = 0").arg(period);
    ASSERT_EQ(number(sindor, QStringLiteral("SELECT COUNT(*) ") + orders), 1) << seen(sindor).toStdString();
    const int nr = number(sindor, QStringLiteral("SELECT O.PALGAORDERI_NR ") + orders);

    sindor.menu(
        { QStringLiteral("Tööprotsess"), QStringLiteral("Palgaorderid"), QStringLiteral("Ava (otsi)") });
    QWidget *list = sindor.activeWindow();
    ASSERT_TRUE(list);
    QAbstractItemView *grid = road::firstView(*list);
    ASSERT_TRUE(grid);
    ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Orderi nr"), QString::number(nr)));
    road::click(*list, QStringLiteral("Ava"));
    road::waitFor([&] { return sindor.activeWindow() != list; }, 3000);
    QWidget *order = sindor.activeWindow();
    ASSERT_TRUE(order);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    sindor.boxes().clearSeen();
    // The company's folder of pay documents is not made for this file.
    if (!QDir(road::Demo::get().dir() + QStringLiteral("/Dokumendid/DEMO1/Palk")).exists())
        sindor.boxes().answer(QStringLiteral("Ei"));
    const QString pdf = QDir(folder.path()).filePath(QStringLiteral("order.pdf"));
    const QString text = road::savedPdfText(*order, sindor.boxes(), pdf);

    // 1 800,00 in December 2026, with the funded pension:
    //   unemployment insurance 1,6 % of 1 800,00 = 28,80; pension 2 % = 36,00;
    //   income tax on 1 800,00 - 28,80 - 36,00 = 1 735,20 less the 700,00
    //   tax-free income: 22 % of 1 035,20 = 227,744, so 227,74;
    //   withheld 28,80 + 36,00 + 227,74 = 292,54; net 1 800,00 - 292,54 = 1 507,46;
    //   the employer's social tax 33 % = 594,00 and insurance 0,8 % = 14,40.
    const QStringList expected[] = {
        { "PALGAORDER", "Nr", QString::number(nr) },
        { "Tööandja:", "Demo Kaubandus OÜ" },
        { "Registrikood:", "10000001" },
        { "Töötaja:", "Kadri Kuusk" },
        { "Maksepäev:", "31.12.2026" },
        { "Periood:", "01.12.2026 - 31.12.2026" },
        { "KUUPALK", "Kuupalk" },
        { "Arvestatud kokku", "1 800,00" },
        { "Töötuskindlustusmakse (töötaja)", "1 800,00", "1 800,00", "1,6", "28,80" },
        { "Kohustuslik kogumispension", "1 800,00", "1 800,00", "2", "36,00" },
        { "Tulumaks", "1 735,20", "700,00", "1 035,20", "22", "227,74" },
        { "Kinni peetud maksud kokku", "292,54" },
        { "Maksuvaba tulu", "700,00" },
        { "Välja maksta, EUR", "1 507,46" },
        { "Sotsiaalmaks", "1 800,00", "1 800,00", "33", "594,00" },
        { "Töötuskindlustusmakse (tööandja)", "1 800,00", "1 800,00", "0,8", "14,40" },
    };
    for (const QStringList &line : expected)
        EXPECT_FALSE(lineWith(text, line).isEmpty()) << line.join(' ').toStdString() << " not in\n"
                                                     << text.toStdString();

    // The preview shows the same page.
    bool previewed = false;
    QStringList missing, shown;
    sindor.boxes().handle([&](QWidget &preview) {
        if (auto *page = qobject_cast<report::PreviewWindow *>(&preview)) {
            previewed = true;
            missing = testsupport::wordsThePreviewLeavesOut(*page, pdf);
            shown = testsupport::pageTexts(page->PreviewedReport(), page->CurrentPage());
        }
        road::click(preview, QStringLiteral("Sulge"));
    });
    road::windowMenu(*order, { QStringLiteral("Dokument"), QStringLiteral("Eelvaade") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    ASSERT_TRUE(previewed) << seen(sindor).toStdString();
    EXPECT_EQ(missing, QStringList());
    // The program sets amounts apart by thousands with a no-break space.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString &t) {
        return t.simplified() == QStringLiteral("1 507,46");
    })) << shown.join('|').toStdString();
    road::closeWindow(*order);
    road::closeWindow(*list);

    // The month stays open for the other roads.
    road::companySql(QStringLiteral("DELETE FROM PALGAORDERI_HEAD WHERE P_PER_ID = %1").arg(period));
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_KOOND SET MAKSTUD_VAL = 0 WHERE PALGA_AK_HEAD_ID IN (SELECT "
                       "PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD WHERE P_PER_ID = %1)")
            .arg(period));
    road::companySql(
        QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = NULL, KANDE_HEAD_ID = NULL WHERE P_PER_ID = %1")
            .arg(period));
}

} // namespace sindorroad::orderprintroad
