/*
 * Builds the pay order print form in code and returns it in saved form. Small helpers make labels,
 * data fields, masked amounts and bands, and addSection joins them into a heading band, a row band
 * bound to one dataset and, where there are totals, a footer band. The order's own band comes
 * first, then pay, deductions, withheld taxes with the net, and the employer's taxes. Captions,
 * cells and totals repeat the same left positions by hand, so moving a column means changing it in
 * each of them.
 */
#include "payroll/orderwin/ordervorm.h"

#include "platform/report/formdef.h"

#include <QString>
#include <vector>

namespace orderwin
{

namespace
{

using report::FormItem;
using report::FormItemKind;

// Used for the form's default font and again in bold(), which replaces an item's whole font and so
// has to name the family too.
const QString kFamily = QStringLiteral("DejaVu Sans");

FormItem label(const char *text, int left, int top, int width, Qt::Alignment alignment = Qt::AlignLeft)
{
    return report::MakeTextItem(FormItemKind::Label, QString::fromUtf8(text), left, top, width, alignment);
}

FormItem field(const char *dataSet, const char *name, int left, int top, int width)
{
    FormItem item = report::MakeTextItem(FormItemKind::DBText, QString(), left, top, width);
    item.DataSet = QLatin1String(dataSet);
    item.DataField = QLatin1String(name);
    return item;
}

// Amounts are expressions with the mask, not the field's own text, so that
// each shows the thousands separator whatever the dataset's format is.
FormItem amount(
    const char *dataSet, const char *name, int left, int top, int width, const char *mask = "#,##0.00")
{
    FormItem item = report::MakeTextItem(FormItemKind::Expression,
        QLatin1String(dataSet) + QLatin1Char('.') + QLatin1String(name), left, top, width, Qt::AlignRight);
    item.Mask = QLatin1String(mask);
    return item;
}

// Works on a copy, so the caller's item keeps its look. The height is twice the type size: size 9
// gives 18, size 10 gives 20 and size 16 gives 32.
FormItem bold(FormItem item, double size = 9)
{
    item.Font = report::FormFont { kFamily, size, true };
    item.Height = int(size * 2);
    return item;
}

report::FormBand band(report::BandType type, const char *name, int height, std::vector<FormItem> items)
{
    report::FormBand b;
    b.Type = type;
    b.Name = QLatin1String(name);
    b.Height = height;
    b.Items = std::move(items);
    return b;
}

// A section: its heading and column captions, a line per row of the
// dataset, and its totals below.
void addSection(report::FormDefinition &form, const char *name, const char *dataSet, const char *heading,
    std::vector<FormItem> captions, std::vector<FormItem> cells, std::vector<FormItem> totals,
    int totalsHeight, bool printIfEmpty)
{
    // The row band refers to its header and footer by name, so the section name must be unique in
    // the form: bndArvestatud gives bndArvestatudPais and bndArvestatudKokku.
    const QString n = QLatin1String(name);
    std::vector<FormItem> head { bold(label(heading, 0, 10, 400), 10) };
    // Whatever top a caption came with is replaced. The heading takes 10 to 30, and the captions
    // at 32 are 18 high once bold, so they end at 50 inside the band's 52.
    for (FormItem &c : captions) {
        c.Top = 32;
        head.push_back(bold(c));
    }
    report::FormBand header = band(report::BandType::GroupHeader, "", 52, head);
    header.Name = n + QStringLiteral("Pais");
    header.Frame.DrawBottom = true;
    form.Bands.push_back(header);
    report::FormBand rows = band(report::BandType::SubDetail, "", 18, cells);
    rows.Name = n;
    rows.DataSet = QLatin1String(dataSet);
    rows.HeaderBand = header.Name;
    rows.PrintIfEmpty = printIfEmpty;
    // With no totals the section gets no footer band and totalsHeight is not read, as for the
    // employer's taxes.
    if (!totals.empty()) {
        report::FormBand footer = band(report::BandType::GroupFooter, "", totalsHeight, totals);
        footer.Name = n + QStringLiteral("Kokku");
        footer.Frame.DrawTop = true;
        rows.FooterBand = footer.Name;
        form.Bands.push_back(footer);
    }
    form.Bands.push_back(rows);
}

// A tax line: its name, base, tax-free income, taxed sum, rate and tax.
std::vector<FormItem> taxCaptions()
{
    return { label("Maks", 0, 0, 220), label("Alus", 224, 0, 80, Qt::AlignRight),
        label("Maksuvaba", 312, 0, 86, Qt::AlignRight), label("Maksustatav", 402, 0, 100, Qt::AlignRight),
        label("Määr, %", 506, 0, 66, Qt::AlignRight), label("Summa", 578, 0, 140, Qt::AlignRight) };
}

// Lefts and widths match taxCaptions one for one. The rate has its own mask with optional decimals
// instead of the two fixed ones of an amount.
std::vector<FormItem> taxCells(const char *dataSet)
{
    return { field(dataSet, "ML_NIMI", 0, 2, 220), amount(dataSet, "ALUS_SUM_VAL", 224, 2, 80),
        amount(dataSet, "SOODUST_SUM_VAL", 312, 2, 86), amount(dataSet, "MAKSUSTATAV_SUM_VAL", 402, 2, 100),
        amount(dataSet, "MAKSU_MAAR", 506, 2, 66, "0.####"), amount(dataSet, "SUM_VAL", 578, 2, 140) };
}

// A total on the right: its caption and the head's amount.
void addTotal(
    std::vector<FormItem> &items, const char *caption, const char *name, int top, bool strong = false)
{
    // The caption ends at 570, just before the amount, which stands at 578 with width 140 like the
    // sum column of the sections above it.
    FormItem c = label(caption, 300, top, 270, Qt::AlignRight);
    FormItem v = amount("DOKUMENDI_PAIS", name, 578, top, 140);
    items.push_back(strong ? bold(c, 10) : c);
    items.push_back(strong ? bold(v, 10) : v);
}

} // namespace

QByteArray PalgaorderiTrykivorm()
{
    report::FormDefinition form;
    form.ReportTitle = QStringLiteral("Palgaorder");
    form.DataSet = QStringLiteral("DOKUMENDI_PAIS");
    form.Font.Family = kFamily;
    form.Font.PointSize = 9;
    form.UserData = { QStringLiteral("Palgaorder") };

    // The employer and the person, the period paid and the day of payment.
    std::vector<FormItem> head { bold(label("PALGAORDER", 0, 0, 300), 16), bold(label("Nr", 520, 4, 40), 12),
        bold(field("DOKUMENDI_PAIS", "PALGAORDERI_NR", 560, 4, 158), 12) };
    // left also chooses the field's width: at 0 the field runs from 98 to 398, clear of the right
    // column; at 420 it runs from 518 to 718, the same right edge as the amounts.
    const struct {
        const char *caption, *dataSet, *field;
        int left, top;
    } facts[] = { { "Tööandja:", "OMA_FIRMA", "FIR_KOGUNIMI", 0, 44 },
        { "Registrikood:", "OMA_FIRMA", "REGNR", 0, 60 },
        { "Töötaja:", "DOKUMENDI_PAIS", "ISIK_KOGUNIMI", 0, 84 },
        { "Maksepäev:", "DOKUMENDI_PAIS", "MAKSE_KUUP", 420, 84 },
        { "Valuuta:", "DOKUMENDI_PAIS", "VAL_KOOD", 420, 100 } };
    for (const auto &f : facts) {
        head.push_back(label(f.caption, f.left, f.top, 95));
        head.push_back(field(f.dataSet, f.field, f.left + 98, f.top, f.left ? 200 : 300));
    }
    // The period joins two fields in one expression, so it cannot be an entry of the table above,
    // which names a single field for each caption.
    head.push_back(label("Periood:", 0, 100, 95));
    head.push_back(report::MakeTextItem(FormItemKind::Expression,
        QStringLiteral("DOKUMENDI_PAIS.P_PER_ALGUS + ' - ' + DOKUMENDI_PAIS.P_PER_LOPP"), 98, 100, 300));
    report::FormBand order = band(report::BandType::Detail, "bndPalgaorder", 120, head);
    // A run over many orders gives each its own page.
    order.ForceNewPage = true;
    form.Bands.push_back(order);

    std::vector<FormItem> payTotal;
    addTotal(payTotal, "Arvestatud kokku", "TASUD_KOKKU", 4, true);
    addSection(form, "bndArvestatud", "DOKUMENDI_READ", "Arvestatud",
        { label("Tasuliik", 0, 0, 80), label("Nimetus", 84, 0, 330), label("Kaart", 420, 0, 60),
            label("Summa", 578, 0, 140, Qt::AlignRight) },
        { field("DOKUMENDI_READ", "TOOTASU_LIIGID_KOOD", 0, 2, 80),
            field("DOKUMENDI_READ", "TOOTASU_LIIGID_NIMI", 84, 2, 330),
            field("DOKUMENDI_READ", "PALGA_AK_NR", 420, 2, 60),
            amount("DOKUMENDI_READ", "SUM_VAL", 578, 2, 140) },
        payTotal, 28, true);

    std::vector<FormItem> deductionTotal;
    addTotal(deductionTotal, "Kinnipidamised kokku", "KINNIPIDAMISED_KOKKU", 4);
    addSection(form, "bndKinnipidamised", "PALGAORDERI_KINNIPIDAMISED", "Kinnipidamised",
        { label("Kinnipidamine", 0, 0, 200), label("Selgitus", 204, 0, 200), label("Saaja", 408, 0, 166),
            label("Summa", 578, 0, 140, Qt::AlignRight) },
        { field("PALGAORDERI_KINNIPIDAMISED", "KP_KIRJELDUS", 0, 2, 200),
            field("PALGAORDERI_KINNIPIDAMISED", "SELGITUS", 204, 2, 200),
            field("PALGAORDERI_KINNIPIDAMISED", "KP_SAAJA_KOGUNIMI", 408, 2, 166),
            amount("PALGAORDERI_KINNIPIDAMISED", "SUM_VAL", 578, 2, 140) },
        deductionTotal, 24, false);

    // The net comes right under what was taken off the gross.
    std::vector<FormItem> net;
    // The three totals stand at 4, 22 and 44. The last is strong and 20 high, so it ends at 64
    // within the footer height of 68 given below.
    addTotal(net, "Kinni peetud maksud kokku", "KINNIPEETUD_MAKSUD", 4);
    addTotal(net, "Maksuvaba tulu", "MAKSUVABA_TULU", 22);
    // addTotal appends the caption and then the amount, so this total's caption is the second item
    // from the end. It is replaced below by an expression, which has to repeat the same place,
    // width and bold size.
    addTotal(net, "Välja maksta", "VALJA_MAKSTA", 44, true);
    // In the order's currency.
    net[net.size() - 2] = bold(
        report::MakeTextItem(FormItemKind::Expression,
            QStringLiteral("'Välja maksta, ' + DOKUMENDI_PAIS.VAL_KOOD"), 300, 44, 270, Qt::AlignRight),
        10);
    // Marked to print even without rows, because its footer carries the net to pay, which an order
    // with no withheld tax has as well.
    addSection(form, "bndKinniPeetud", "PALGAORDERI_KINNIPEETUD_MAKSUD", "Kinni peetud maksud", taxCaptions(),
        taxCells("PALGAORDERI_KINNIPEETUD_MAKSUD"), net, 68, true);

    addSection(form, "bndTooandjaMaksud", "PALGAORDERI_TOOANDJA_MAKSUD", "Tööandja maksud", taxCaptions(),
        taxCells("PALGAORDERI_TOOANDJA_MAKSUD"), {}, 0, false);
    return form.Save();
}

} // namespace orderwin
