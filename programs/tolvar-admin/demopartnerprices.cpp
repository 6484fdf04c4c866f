/*
 * Builds simple tabular print forms and stores them, and writes one demo partner's special prices
 * with the form that prints them. The form builder turns a column list into a title band, a header
 * band and a detail band and returns the saved bytes; the insert function puts such bytes into
 * TRYKIVORMID. Both take their texts from the caller, so other demo sources can use them too. All
 * writes go through the caller's transaction, which is neither committed nor rolled back here.
 */
#include "programs/tolvar-admin/demopartnerprices.h"

#include "programs/tolvar-admin/demorows.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/formdef.h"

#include <QVariant>

namespace admin
{

namespace
{

report::FormBand priceFormBand(
    report::BandType type, const QString &name, int height, std::vector<report::FormItem> items)
{
    report::FormBand band;
    band.Type = type;
    band.Name = name;
    band.Height = height;
    band.Items = std::move(items);
    return band;
}

} // namespace

// Captions and cells come from one pass over the columns, so each caption shares its cell's left
// edge and width. The data set name is used twice, as the form's own data set and as the prefix of
// each cell's expression, for example ERI_HINNAD.HIND.
QByteArray demoTableForm(const QString &title, const QString &heading, const QString &headExpression,
    const QString &dataSet, const std::vector<TDemoFormColumn> &columns)
{
    using report::FormItemKind;
    report::FormDefinition form;
    form.ReportTitle = title;
    form.DataSet = dataSet;
    form.Font.Family = QStringLiteral("DejaVu Sans");
    form.Font.PointSize = 9;
    form.UserData = { title };
    report::FormItem top = report::MakeTextItem(FormItemKind::Label, heading, 0, 0, 300);
    top.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 14, true };
    top.Height = 24;
    report::FormItem head = report::MakeTextItem(FormItemKind::Expression, headExpression, 0, 0, 500);
    // Starts below the 24 high heading; the 56 high band leaves 26 for this line.
    head.Top = 30;
    form.Bands.push_back(
        priceFormBand(report::BandType::Title, QStringLiteral("bndTiitel"), 56, { top, head }));

    std::vector<report::FormItem> heads, cells;
    int left = 0;
    for (const TDemoFormColumn &c : columns) {
        report::FormItem caption
            = report::MakeTextItem(FormItemKind::Label, QString::fromUtf8(c.Caption), left, 0, c.Width);
        caption.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 9, true };
        heads.push_back(caption);
        report::FormItem cell = report::MakeTextItem(
            FormItemKind::Expression, dataSet + QLatin1Char('.') + QLatin1String(c.Field), left, 0, c.Width);
        // Without a mask the cell keeps the one MakeTextItem gave it.
        if (c.Mask) cell.Mask = QLatin1String(c.Mask);
        cells.push_back(cell);
        // Leaves a gap of 8 between columns: widths 80, 200 and 70 start at 0, 88 and 296.
        left += c.Width + 8;
    }
    form.Bands.push_back(priceFormBand(report::BandType::ColumnHeader, QStringLiteral("bndPais"), 20, heads));
    form.Bands.push_back(priceFormBand(report::BandType::Detail, QStringLiteral("bndRead"), 18, cells));
    return form.Save();
}

// Each call is a plain insert under a new VORM_ID, which is not returned; a caller that needs the
// row must look it up by class and name.
void insertDemoPrintForm(db::Transaction &t, int docClass, const QString &name, const QByteArray &content)
{
    db::SqlStatement form(&t);
    form.setSQL(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                               "VALUES (NEXT VALUE FOR VORM_ID_GEN, :DOK_KLASS, :VORM_NIMI, :VORM_SISU)"));
    form.ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(docClass);
    form.ParamByName(QStringLiteral("VORM_NIMI")).setAsString(name);
    form.ParamByName(QStringLiteral("VORM_SISU")).setAsBytes(content);
    form.ExecQuery();
    form.Close();
}

namespace
{

// The partner above, a line per special price below.
QByteArray specialPriceForm()
{
    return demoTableForm(QStringLiteral("Partneri erihinnad"), QStringLiteral("ERIHINNAD"),
        QStringLiteral("PARTNER.FULL_NAME"), QStringLiteral("ERI_HINNAD"),
        { { "Kood", "ART_ID", 80 }, { "Nimetus", "NIMI", 200 }, { "Hind", "HIND", 70 },
            { "Soodustus %", "SOODUSTUS", 80 }, { "Tarnetingimused", "TARNE_TINGIMUSED", 160 } });
}

} // namespace

void fillDemoPartnerPrices(db::Transaction &t)
{
    db::SqlStatement find(&t);
    // Of several partners with this name the one with the lowest PART_ID is taken.
    find.setSQL(QStringLiteral("SELECT FIRST 1 PART_ID FROM PARTNER WHERE NIMI = :NIMI ORDER BY PART_ID"));
    find.ParamByName(QStringLiteral("NIMI")).setAsString(QStringLiteral("Põhjala Ehitus"));
    find.ExecQuery();
    const int partner = find.Eof() ? 0 : find.AsInteger(0);
    find.Close();
    // Zero means the partner was not found; then nothing is written, the print form included.
    if (partner == 0) return;
    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (1, :P0) MATCHING (TARNE_T_ID)"),
        { QStringLiteral("Kohale toodud") });
    // The row's key is a literal and not drawn from the generator, so the highest key used is
    // passed on here, as it is for the prices below.
    passDemoSequence(t, "TARNE_T_ID_GEN", 1);
    // An own price for the timber from the start of 2024, delivered; a
    // discount on the screws without dates.
    execDemo(t,
        QStringLiteral(
            "UPDATE OR INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, VAL_KOOD, HIND, "
            "FIX_HIND, KEHTIV_ALATES, MIN_KOGUS) VALUES (1, :P0, 'PRUSS50', 'EUR', 2.9, 1, "
            "DATE '2024-01-01', 100) MATCHING (PA_AR_ER_ID)"),
        { partner });
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, SOODUSTUS, "
                       "MAX_MAKSE_PAEVI) VALUES (2, :P0, 'KRUVI45', 12, 14) MATCHING (PA_AR_ER_ID)"),
        { partner });
    passDemoSequence(t, "GEN_PART_ART_ERIHIND_ID", 2);
    // Ties price 1, the timber's, to delivery term 1; both rows are written above, and the
    // discount gets no term.
    execDemo(t,
        QStringLiteral("UPDATE OR INSERT INTO PART_ART_ERIH_TARNE_T (PA_AR_ER_ID, TARNE_T_ID) VALUES (1, 1) "
                       "MATCHING (PA_AR_ER_ID, TARNE_T_ID)"));

    insertDemoPrintForm(t, 6, QStringLiteral("Partneri erihinnad"), specialPriceForm());
}

} // namespace admin
