// The entry window as the user sees it: a posted entry opened in its window
// paints a real picture, and its grid and totals show the entry's rows.

#include "common/desktop/entrywindow.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/registers/choosers.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTableView>

namespace
{

// Company EWG: one posted sale with VAT, entry 77, head 501.
class EntryWindowGrab : public companytest::CompanySuite<EntryWindowGrab>
{
public:
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        addCompany({ .code = QStringLiteral("EWG"),
            .file = QStringLiteral("ewg.fdb"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2210', 'Käibemaks', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0)",
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_KUUP, "
                "KANDE_SELGITUS, VAL_KOOD, PVAL_KOOD) VALUES (501, 77, 1, 0, '2025-03-10', '2025-03-10', "
                "'Sularahamüük', 'EUR', 'EUR')",
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, "
                "D_SUM_VAL, K_SUM_VAL, STATE, KANDE_NR, VERSIOON, KANDE_KUUP) VALUES (5011, 501, '1000', "
                "'EUR', 'EUR', 244, 0, 244, 0, 0, 77, 1, '2025-03-10')",
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, "
                "D_SUM_VAL, K_SUM_VAL, STATE, KANDE_NR, VERSIOON, KANDE_KUUP) VALUES (5012, 501, '3000', "
                "'EUR', 'EUR', 0, 200, 0, 200, 0, 77, 1, '2025-03-10')",
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, "
                "D_SUM_VAL, K_SUM_VAL, STATE, KANDE_NR, VERSIOON, KANDE_KUUP) VALUES (5013, 501, '2210', "
                "'EUR', 'EUR', 0, 44, 0, 44, 0, 77, 1, '2025-03-10')",
            } });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    void TearDown() override
    {
        delete window.data();
        CompanySuite::TearDown();
        registers::SetCompanyReadOnlySource(nullptr);
        finders::ClearChoosers();
        boxes.reset();
    }
    void opened() override { finder = std::make_unique<TdmOtsija>(*dm); }
    void closing() override
    {
        delete window.data();
        finder.reset();
    }

    // The texts the grid shows in the column of a field, row by row.
    QStringList columnTexts(const char *field) const
    {
        const auto *model = static_cast<db::DataSetModel *>(window->grRead->model());
        int col = 0;
        while (col < model->columnCount() && model->fieldOfColumn(col)
            && model->fieldOfColumn(col)->FieldName() != QLatin1String(field))
            ++col;
        QStringList texts;
        if (col >= model->columnCount() || !model->fieldOfColumn(col)) return texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->data(model->index(row, col), Qt::DisplayRole).toString().trimmed();
        return texts;
    }

    // How many colours a part of a picture has: a blank or unpainted part
    // has one.
    static int colours(const QImage &image)
    {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    QPointer<TfmKanne> window;
};

TEST_F(EntryWindowGrab, PostedEntryPaintsItsRowsAndTotals)
{
    window = desktop::OpenEntryWindow(*dm, nullptr, 501);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->GetState(), ksKehtiv);
    window->resize(900, 600);
    window->show();

    const QPixmap picture = window->grab();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size() / picture.devicePixelRatio(), window->size());
    const QImage image = picture.toImage();
    EXPECT_GT(colours(image), 2);
    // The grid's own part of the picture carries its drawn rows, not an
    // empty background.
    const QRect grid(window->grRead->mapTo(window, QPoint(0, 0)), window->grRead->size());
    ASSERT_TRUE(window->rect().contains(grid));
    ASSERT_FALSE(grid.isEmpty());
    const qreal ratio = picture.devicePixelRatio();
    EXPECT_GT(colours(image.copy(QRect(grid.topLeft() * ratio, grid.size() * ratio))), 2);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kanne nr. 77"));
    // The window fits the smallest screen it is used on.
    EXPECT_LE(window->minimumSizeHint().width(), 1366);
    EXPECT_LE(window->minimumSizeHint().height(), 768);
    EXPECT_EQ(columnTexts("KONTO_NR"),
        (QStringList { QStringLiteral("1000"), QStringLiteral("3000"), QStringLiteral("2210") }));
    // The amounts as the grid shows them, whatever their number format.
    auto amounts = [&](const char *field) {
        QList<double> values;
        for (QString text : columnTexts(field))
            values << (text.isEmpty()
                    ? 0
                    : text.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
        return values;
    };
    EXPECT_EQ(amounts("D_SUM_VAL"), (QList<double> { 244, 0, 0 }));
    EXPECT_EQ(amounts("K_SUM_VAL"), (QList<double> { 0, 200, 44 }));
    // Shown in cents, as the totals are.
    EXPECT_EQ(columnTexts("D_SUM_VAL").first(), QStringLiteral("244,00"));
    EXPECT_EQ(window->lbDSum->text(), QStringLiteral("244,00"));
    EXPECT_EQ(window->lbKSum->text(), QStringLiteral("244,00"));
    EXPECT_EQ(window->lbDSaldo->text(), QString());
    EXPECT_EQ(window->lbKSaldo->text(), QStringLiteral("0,00"));
    for (QLabel *label : { window->lbDSum, window->lbKSum, window->lbKSaldo })
        EXPECT_TRUE(label->isVisibleTo(window)) << label->objectName().toStdString();

    // The rows' text is what the grid's picture adds to its empty self.
    const QImage withRows = window->grRead->grab().toImage();
    const int rowCount = window->grRead->model()->rowCount();
    for (int row = 0; row < rowCount; ++row)
        window->grRead->setRowHidden(row, true);
    const QImage withoutRows = window->grRead->grab().toImage();
    for (int row = 0; row < rowCount; ++row)
        window->grRead->setRowHidden(row, false);
    EXPECT_NE(withRows, withoutRows);
    EXPECT_GT(colours(withRows), colours(withoutRows));
}

} // namespace
