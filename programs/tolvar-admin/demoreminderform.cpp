/*
 * Builds the reminder letter's print form in memory, saves it as bytes and links it to a letter
 * kind. The sender, debtor and total fields are read from OMA_FIRMA, PARTNER and DOKUMENDI_PAIS,
 * the invoice lines from DOKUMENDI_READ. Bands refer to each other by name, so a renamed band must
 * be renamed wherever it is referred to. fillDemoReminderForm stores the form before it looks up
 * its id.
 */
#include "programs/tolvar-admin/demoreminderform.h"

#include "programs/tolvar-admin/demoformparts.h"
#include "programs/tolvar-admin/demopartnerprices.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace admin
{

namespace
{

// Goes into the stored form and into the lookup that finds it again, so both must use the same
// value.
constexpr int kReminderDocClass = 14;
// UTF-8 text, hence fromUtf8 at each use. The heading printed on the letter is a literal of its
// own and does not follow a change here.
const char *const kFormName = "Võla meenutuskiri";

report::FormItem letterLabel(const char *text, int left, int top, int width, bool bold = false,
    Qt::Alignment alignment = Qt::AlignLeft)
{
    return DemoFormLabel(text, left, top, width, bold ? 9 : 0, alignment);
}

// An expression item instead of a plain field, so that the amount can carry a mask with two
// decimals and stand right-aligned under its heading.
report::FormItem letterAmount(const char *expression, int left, int top, int width)
{
    report::FormItem item = report::MakeTextItem(
        report::FormItemKind::Expression, QLatin1String(expression), left, top, width, Qt::AlignRight);
    item.Mask = QStringLiteral("#,##0.00");
    return item;
}

} // namespace

QByteArray demoReminderForm()
{
    report::FormDefinition form;
    form.ReportTitle = QString::fromUtf8(kFormName);
    form.DataSet = QStringLiteral("DOKUMENDI_PAIS");
    form.PrintIfEmpty = false;
    form.Font.Family = QLatin1String(kDemoFormFont);
    form.Font.PointSize = 9;
    form.UserData = { QString::fromUtf8(kFormName) };

    // One letter: the sender and the debtor, then why it is written.
    report::FormItem heading = letterLabel("Võla meenutuskiri", 0, 120, 400);
    // letterLabel passes on only size 9 or 0, so the larger font is set afterwards. With height 24
    // the heading ends at 120 + 24 = 144, clear of the paragraph that starts at 160.
    heading.Font = report::FormFont { QLatin1String(kDemoFormFont), 14, true };
    heading.Height = 24;
    report::FormBand head = DemoFormBand(report::BandType::Detail, "bndKiri", 200,
        { DemoFormField("OMA_FIRMA", "FIR_KOGUNIMI", 0, 0, 400),
            DemoFormField("OMA_FIRMA", "POSTAADR", 0, 16, 400),
            DemoFormField("PARTNER", "FULL_NAME", 0, 56, 400), DemoFormField("PARTNER", "AADR", 0, 72, 400),
            heading, letterLabel("Seisuga:", 420, 124, 60),
            DemoFormField("DOKUMENDI_PAIS", "KUUPAEV_SEISUGA", 484, 124, 90),
            letterLabel("Meie andmetel on Teil tasumata allolevad arved. Palume need tasuda või teatada, "
                        "kui olete need juba tasunud.",
                0, 160, 680) });
    form.Bands.push_back(head);

    // Each column starts 6 units after the previous one ends: 0 + 110 + 6 = 116, 116 + 80 + 6 =
    // 202, and so on to 606. After changing a width, move the columns to its right and the total
    // band, which repeats 288, 500 and 606.
    const struct {
        const char *caption;
        const char *field;
        int left, width;
        bool amount;
    } columns[] = {
        { "Arve", "DOK_TEG_NR", 0, 110, false },
        { "Kuupäev", "DOK_KUUP", 116, 80, false },
        { "Tähtaeg", "RES_KUUP", 202, 80, false },
        { "Summa", "DOK_SUMMA", 288, 100, true },
        { "Tasutud", "KAETUD", 394, 100, true },
        { "Võlg", "VOLG", 500, 100, true },
        { "Valuuta", "VAL_KOOD", 606, 60, false },
    };
    std::vector<report::FormItem> heads, cells;
    for (const auto &c : columns) {
        heads.push_back(
            letterLabel(c.caption, c.left, 2, c.width, true, c.amount ? Qt::AlignRight : Qt::AlignLeft));
        if (c.amount) {
            // A named array, so that the characters behind constData() live through the call.
            // DOK_SUMMA becomes DOKUMENDI_READ.DOK_SUMMA.
            const QByteArray expression = QByteArrayLiteral("DOKUMENDI_READ.") + c.field;
            cells.push_back(letterAmount(expression.constData(), c.left, 1, c.width));
        } else {
            report::FormItem cell = DemoFormField("DOKUMENDI_READ", c.field, c.left, 1, c.width);
            // The row band is only 16 high, which leaves no room for a second line of text.
            cell.WordWrap = false;
            cells.push_back(cell);
        }
    }
    report::FormBand columnHeads = DemoFormBand(report::BandType::GroupHeader, "bndReadPais", 20, heads);
    columnHeads.Frame.DrawBottom = true;
    form.Bands.push_back(columnHeads);
    // The label spans 288 to 494, under the invoice and paid amounts, which puts the total at 500,
    // exactly below the column of what is owed.
    report::FormBand total = DemoFormBand(report::BandType::GroupFooter, "bndKokku", 24,
        { letterLabel("Kokku tasumata:", 288, 4, 206, true, Qt::AlignRight),
            letterAmount("DOKUMENDI_PAIS.VOLG_KOKKU", 500, 4, 100),
            DemoFormField("DOKUMENDI_PAIS", "VAL_KOOD", 606, 4, 60) });
    total.Frame.DrawTop = true;
    form.Bands.push_back(total);
    report::FormBand rows = DemoFormBand(report::BandType::SubDetail, "bndRead", 16, cells);
    rows.DataSet = QStringLiteral("DOKUMENDI_READ");
    // Must equal the names given to the two bands above.
    rows.HeaderBand = QStringLiteral("bndReadPais");
    rows.FooterBand = QStringLiteral("bndKokku");
    form.Bands.push_back(rows);
    form.Validate();
    return form.Save();
}

void fillDemoReminderForm(db::Transaction &t)
{
    // The insert comes first because the update finds the form by class and name. MAX picks the
    // highest id should several forms share them. If the kind MK1 is not there yet, the update
    // changes no row.
    insertDemoPrintForm(t, kReminderDocClass, QString::fromUtf8(kFormName), demoReminderForm());
    // The kind prints this company form for every debtor, whatever language
    // the debtor reads.
    execDemo(t,
        QStringLiteral("UPDATE RES_MK_LIIGID SET TRYKIVORM_ID = (SELECT MAX(VORM_ID) FROM TRYKIVORMID "
                       "WHERE DOK_KLASS = :P0 AND VORM_NIMI = :P1), TRYKIVORM_OMA = 2 "
                       "WHERE RES_MK_LIIGID_ID = 'MK1'"),
        { kReminderDocClass, QString::fromUtf8(kFormName) });
}

} // namespace admin
