/*
 * Builds the print layout of the Intrastat report in code and stores it as a print form. The
 * layout is a master with details: DOKUMENDI_PAIS drives one band for each flow, and
 * DOKUMENDI_READ fills the rows under it, below a line of captions. Captions and cells come from
 * the same column table, so they stay aligned. The finished form is validated, saved to bytes and
 * handed on to be inserted in the caller's transaction.
 */
#include "programs/tolvar-admin/demointrastatform.h"

#include "programs/tolvar-admin/demoformparts.h"
#include "programs/tolvar-admin/demopartnerprices.h"

#include <QString>

#include <vector>

namespace admin
{

namespace
{

constexpr int kIntrastatDocClass = 16;

// Bold only changes the size argument, from 0 to 8, and only the column captions ask for it. The
// title gets its larger font after the call.
report::FormItem istatLabel(const char *text, int left, int top, int width, bool bold = false,
    Qt::Alignment alignment = Qt::AlignLeft)
{
    return DemoFormLabel(text, left, top, width, bold ? 8 : 0, alignment);
}

} // namespace

QByteArray demoIntrastatForm()
{
    using report::FormItemKind;
    report::FormDefinition form;
    form.ReportTitle = QStringLiteral("Intrastat");
    form.Orientation = QPageLayout::Landscape;
    form.DataSet = QStringLiteral("DOKUMENDI_PAIS");
    form.PrintIfEmpty = false;
    form.Font.Family = QLatin1String(kDemoFormFont);
    form.Font.PointSize = 8;
    form.UserData = { QStringLiteral("Intrastat") };
    form.Options.LastPageFooter = true;

    report::FormItem heading = istatLabel("Intrastat", 0, 0, 300);
    heading.Font = report::FormFont { QLatin1String(kDemoFormFont), 14, true };
    // The title must end above the company name, which starts at 28; the period line at 44 then
    // has 20 left in the band of 64.
    heading.Height = 24;
    form.Bands.push_back(DemoFormBand(report::BandType::Title, "bndTiitel", 64,
        { heading, DemoFormField("OMA_FIRMA", "NIMI", 0, 28, 400), istatLabel("Periood:", 0, 44, 60),
            DemoFormField("ARU_PARAM", "PER_ALGUS", 64, 44, 80), istatLabel("-", 146, 44, 10),
            DemoFormField("ARU_PARAM", "PER_LOPP", 160, 44, 80) }));

    report::FormItem flow = DemoFormField("DOKUMENDI_PAIS", "VOOG_NIMI", 0, 6, 160);
    flow.Font = report::FormFont { QLatin1String(kDemoFormFont), 10, true };
    flow.Height = 18;
    report::FormBand header = DemoFormBand(report::BandType::Detail, "bndVoog", 28,
        { flow, istatLabel("Oma riik:", 170, 8, 60),
            DemoFormField("DOKUMENDI_PAIS", "OMA_RIIGI_KOOD", 232, 8, 60) });
    form.Bands.push_back(header);

    // Codes on the left, the amounts right-aligned on the right; 1040 pixels
    // fit the landscape page between the margins.
    const struct {
        const char *caption;
        const char *field;
        int left, width;
        // The mask also picks the kind of cell and the alignment in the loop below. The transport
        // id is a number but has no mask, so it is set as a text on the left.
        const char *mask; // empty: a text
    } columns[] = {
        { "CN8", "CN8", 0, 70, "" },
        { "Kirjeldus", "CN8_NIMI", 74, 200, "" },
        { "Lähte", "LAHTE_RIIK", 278, 40, "" },
        { "Siht", "SIHT_RIIK", 322, 40, "" },
        { "Päritolu", "ART_RIIGI_KOOD_P", 366, 50, "" },
        { "Tehing", "ISTAT_TEH_LIIK_KOOD", 420, 44, "" },
        { "Tarne", "INCOTERM_KOOD", 468, 40, "" },
        { "Tarnekoht", "INCOTERM_KOHT", 512, 90, "" },
        { "Transp", "TRANSP_LIIK_ID", 606, 40, "" },
        { "Arve summa", "KOKKU_SOOD_VAL", 650, 80, "#,##0.00" },
        { "Val", "VAL_KOOD", 734, 30, "" },
        { "Netokaal", "NETOKAAL", 768, 70, "#,##0.00##" },
        { "Kogus", "KOGUS", 842, 70, "#,##0.00##" },
        { "Ühik", "KN_YHIK_KOOD", 916, 34, "" },
        { "Soetus", "SOETUS_SUMMA", 954, 80, "#,##0.00" },
    };
    std::vector<report::FormItem> heads, cells;
    for (const auto &c : columns) {
        const bool amount = *c.mask != 0;
        heads.push_back(
            istatLabel(c.caption, c.left, 2, c.width, true, amount ? Qt::AlignRight : Qt::AlignLeft));
        if (amount) {
            // An amount is an expression over the row's field, which can bear a mask; its caption
            // is right-aligned like the cell.
            report::FormItem cell = report::MakeTextItem(FormItemKind::Expression,
                QStringLiteral("DOKUMENDI_READ.") + QLatin1String(c.field), c.left, 1, c.width,
                Qt::AlignRight);
            cell.Mask = QLatin1String(c.mask);
            cells.push_back(cell);
        } else {
            report::FormItem cell = DemoFormField("DOKUMENDI_READ", c.field, c.left, 1, c.width);
            // The row band is 16 high, room for one line, so a long goods description must not
            // wrap.
            cell.WordWrap = false;
            cells.push_back(cell);
        }
    }
    report::FormBand columnHeads = DemoFormBand(report::BandType::GroupHeader, "bndReadPais", 18, heads);
    columnHeads.Frame.DrawBottom = true;
    form.Bands.push_back(columnHeads);
    report::FormBand rows = DemoFormBand(report::BandType::SubDetail, "bndRead", 16, cells);
    rows.DataSet = QStringLiteral("DOKUMENDI_READ");
    // Ties the rows to their captions by name, so it must match the name given to the columnHeads
    // band.
    rows.HeaderBand = QStringLiteral("bndReadPais");
    rows.PrintIfEmpty = false;
    form.Bands.push_back(rows);

    report::FormItem printed = report::MakeTextItem(FormItemKind::SysData, QString(), 0, 2, 80);
    printed.Data = report::SysDataKind::PageNumber;
    printed.Text = QStringLiteral("Lk ");
    form.Bands.push_back(DemoFormBand(report::BandType::PageFooter, "bndJalus", 18, { printed }));
    // Comes after the last band, so that the check sees the whole layout before it is turned into
    // bytes.
    form.Validate();
    return form.Save();
}

void fillDemoIntrastatForm(db::Transaction &t)
{
    insertDemoPrintForm(
        t, kIntrastatDocClass, QStringLiteral("Intrastat deklaratsiooni koond"), demoIntrastatForm());
}

} // namespace admin
