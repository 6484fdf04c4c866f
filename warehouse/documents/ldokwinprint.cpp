/*
 * Prints, previews, exports and mails the window's document and writes its e-invoice. The output
 * paths share two steps: CreatePrintData loads the data of the shown document, and
 * PrintFormContent picks the form, which is a stored one or an invoice built here in code.
 * FAltPrintFormId carries a chosen alternative form through these calls; the form, file name, mail
 * texts and log line all read it, and it is 0 for the ordinary form. CreatePrintData needs a
 * document in state 0, and the menus are enabled by the same test. Completed prints and previews
 * are written to the document's log.
 */
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/warehouses.h"
#include "common/printdata/ldokprinterdata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/printconfirm.h"
#include "common/shell/streamstring.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/formdef.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/finder/otsijaladu.h"

#include <QAction>
#include <QFile>
#include <QIODevice>
#include <QMenu>

namespace
{

// The item holds names and no value: data set and field are plain texts here, so they have to
// match the names used by the print data.
report::FormItem printFormField(const char *dataSet, const char *field, int left, int top, int width)
{
    report::FormItem item = report::MakeTextItem(report::FormItemKind::DBText, QString(), left, top, width);
    item.DataSet = QLatin1String(dataSet);
    item.DataField = QLatin1String(field);
    return item;
}

// Two decimals and right alignment are the default for amounts. Callers replace Mask afterwards
// for quantities and percentages.
report::FormItem printFormAmount(const QString &expression, int left, int top, int width)
{
    report::FormItem item = report::MakeTextItem(
        report::FormItemKind::Expression, expression, left, top, width, Qt::AlignRight);
    item.Mask = QStringLiteral("#,##0.00");
    return item;
}

// The items come by value and are moved into the band, so a caller may pass a braced list or its
// own vector, which is then copied.
report::FormBand printFormBand(
    report::BandType type, const char *name, int height, std::vector<report::FormItem> items)
{
    report::FormBand band;
    band.Type = type;
    band.Name = QLatin1String(name);
    band.Height = height;
    band.Items = std::move(items);
    return band;
}

// A tag of a mail template that names a head field: the field's text; any
// other tag is left for the base's own tags.
QString printHeadTags(const QString &templ, db::DataSet *head)
{
    // Without a template or a current head row the text goes back unchanged, with its tags still
    // in it.
    if (templ.isEmpty() || !head || !head->Active() || head->IsEmpty()) return templ;
    return ExpandTags(
        templ,
        [head](const QString &tag, bool &found) -> QString {
            // The tag is always reported as found, and one that names no head field is put back
            // with its delimiters. So DOK_NR turns into the document's number, while an unknown
            // tag survives for the next expansion, done by the base class.
            found = true;
            if (const db::Field *field = head->FindField(tag.trimmed())) return field->Text().trimmed();
            return QStringLiteral("<#") + tag + QStringLiteral("#>");
        },
        QStringLiteral("<#"), QStringLiteral("#>"));
}

// Whether the partner is the seller of what the kind's documents say: a kind
// that pays the partner buys from it, one the partner pays sells to it, and
// of the rest (orders, delivery notes) those whose goods come into a warehouse
// of the company and leave none.
bool printPartnerSells(const TdmLDokDesktop &desktop)
{
    // The payment flags come first and settle the matter; the form's warehouse fields are looked
    // at only for kinds that have neither flag.
    if (desktop.TahabTasumist) return true;
    if (desktop.TahabLaekumist) return false;
    TDocFormDesc *form = desktop.Form();
    if (!form) return false;
    // A field that the form does not have counts as not shown.
    const auto shown = [form](const char *field) {
        const TFormControlDesc *c = form->FindControl(QLatin1String(field));
        return c && c->Visible;
    };
    // Only the receiving warehouse shown gives true. With both shown, as for goods moved between
    // two warehouses, or with neither, the partner is not the seller.
    return shown("SIHT_LADU") && !shown("LAHTE_LADU");
}

// The built-in invoice's fonts: bold items a size larger where they stand out.
const QString kBuiltInFamily = QStringLiteral("DejaVu Sans");

report::FormItem builtInLabel(
    const QString &text, int left, int top, int width, Qt::Alignment alignment = Qt::AlignLeft)
{
    return report::MakeTextItem(report::FormItemKind::Label, text, left, top, width, alignment);
}

// The height is set to twice the point size so that larger text fits: 9 gives 18, 12 gives 24 and
// 16 gives 32. It overrides the height the item came with.
report::FormItem builtInBold(report::FormItem item, double size = 9)
{
    item.Font = report::FormFont { kBuiltInFamily, size, true };
    item.Height = int(size * 2);
    return item;
}

// Lays out the top of the invoice within a width of 718: the left block starts at 0, the right one
// at 376. The seller is always on the left, so partnerSells swaps the parties and also picks the
// number and reference fields.
report::FormBand builtInTitleBand(bool partnerSells)
{
    using report::FormItemKind;
    // A party of the invoice: its full name with the legal form, registry
    // code, VAT number valid on the tax date and legal address. The company
    // sells on a sale and buys on a purchase; the partner is the other one.
    struct Party {
        const char *dataSet, *name, *vatSet, *vatField;
    };
    const Party company { "OMA_FIRMA", "FIR_KOGUNIMI", "DOKUMENDI_PAIS", "OMA_KMREGNR_DOK_KUUP" };
    const Party partner { "PARTNER", "FULL_NAME", "PARTNER", "KMREGNR_DOK_KUUP" };
    const Party &seller = partnerSells ? partner : company;
    const Party &buyer = partnerSells ? company : partner;
    std::vector<report::FormItem> head;
    // Draws one party as a block starting at left. The name ends at left + 342, which is 342 for
    // the left block and 718 for the right one, so the blocks do not overlap. The three lines
    // below stand at 64, 80 and 96.
    const auto party = [&](const QString &role, const Party &p, int left) {
        head.push_back(builtInBold(builtInLabel(role, left, 44, 60)));
        head.push_back(builtInBold(printFormField(p.dataSet, p.name, left + 62, 44, 280)));
        // The VAT number has a data set of its own in Party, because the company's comes from the
        // document head while its other details come from the company's set. The partner's are all
        // in one set.
        const struct {
            const char *caption, *dataSet, *field;
        } lines[] = { { "Registrikood:", p.dataSet, "REGNR" }, { "KMKR nr:", p.vatSet, p.vatField },
            { "Aadress:", p.dataSet, "AADR" } };
        int top = 64;
        for (const auto &line : lines) {
            head.push_back(builtInLabel(QString::fromUtf8(line.caption), left, top, 95));
            head.push_back(printFormField(line.dataSet, line.field, left + 98, top, 244));
            top += 16;
        }
    };
    report::FormItem title = report::MakeTextItem(
        FormItemKind::Expression, QStringLiteral("DOKUMENDI_PAIS.DOK_TEG_NIMI"), 0, 0, 400);
    head.push_back(builtInBold(title, 16));
    // The number the company gave its invoice, or the supplier's own number
    // of the invoice it sent, with the company's number beside it.
    head.push_back(builtInBold(builtInLabel(QStringLiteral("Arve nr:"), 418, 4, 80), 12));
    head.push_back(builtInBold(
        printFormField("DOKUMENDI_PAIS", partnerSells ? "DOK_TEG_NR" : "DOK_NR", 500, 4, 218), 12));
    party(QString::fromUtf8("Müüja:"), seller, 0);
    party(QStringLiteral("Ostja:"), buyer, 376);
    // Dates whole, the reference the payment carries and the currency.
    const struct {
        const char *caption, *field;
        int left, top;
    } facts[] = { { "Arve kuupäev:", "DOK_KUUP", 0, 130 }, { "Maksetähtaeg:", "MAKSE_KUUP", 376, 130 },
        { "Viitenumber:", partnerSells ? "OSTU_VIIDE" : "VIITENUMBER", 0, 146 },
        { "Valuuta:", "VAL_KOOD", 376, 146 } };
    // The facts begin at 130, below the last party line at 96, and use the same left edges as the
    // two party blocks, 0 and 376.
    for (const auto &fact : facts) {
        head.push_back(builtInLabel(QString::fromUtf8(fact.caption), fact.left, fact.top, 95));
        head.push_back(printFormField("DOKUMENDI_PAIS", fact.field, fact.left + 98, fact.top, 200));
    }
    if (partnerSells) {
        head.push_back(builtInLabel(QStringLiteral("Meie dok. nr:"), 0, 162, 95));
        head.push_back(printFormField("DOKUMENDI_PAIS", "DOK_NR", 98, 162, 200));
    }
    // On a purchase the extra line at 162 pushes the note down by 16, from 166 to 182, and the
    // band grows by the same 16, from 190 to 206. A further line here would have to move all of
    // these together.
    report::FormItem note = printFormField("DOKUMENDI_PAIS", "SELGITUS", 0, partnerSells ? 182 : 166, 718);
    head.push_back(note);
    return printFormBand(report::BandType::Title, "bndTiitel", partnerSells ? 206 : 190, head);
}

// Adds the heading and the row band of the goods. The two are laid out separately, so a column's
// left edge and width are written twice and must be changed in both: the quantity, for example, is
// 292 and 60 in either place.
void addBuiltInRowBands(report::FormDefinition &form)
{
    std::vector<report::FormItem> heads;
    const struct {
        const char *caption;
        int left, width;
        bool right;
    } columns[] = { { "Kood", 0, 70, false }, { "Nimetus", 74, 214, false }, { "Kogus", 292, 60, true },
        { "Ühik", 358, 40, false }, { "Hind", 402, 76, true }, { "Ale %", 482, 46, true },
        { "KM %", 532, 40, true }, { "Summa", 578, 140, true } };
    for (const auto &c : columns)
        heads.push_back(builtInBold(builtInLabel(
            QString::fromUtf8(c.caption), c.left, 2, c.width, c.right ? Qt::AlignRight : Qt::AlignLeft)));
    // The report runs once; rows and VAT rows are its sub-details, so the
    // VAT rows print after the last row and not under each.
    report::FormBand rowHead = printFormBand(report::BandType::GroupHeader, "bndReadPais", 20, heads);
    rowHead.Frame.DrawBottom = true;
    form.Bands.push_back(rowHead);
    report::FormItem quantity = printFormAmount(QStringLiteral("DOKUMENDI_READ.KOGUS"), 292, 2, 60);
    // Up to three decimals, and none for a whole number, so 2 prints without a fraction and 0.125
    // in full.
    quantity.Mask = QStringLiteral("#,##0.###");
    // The row's sum is after its discount: price, quantity and discount
    // together give it, so the discount has its column.
    report::FormItem discount = printFormAmount(QStringLiteral("DOKUMENDI_READ.SOODUSTUS"), 482, 2, 46);
    discount.Mask = QStringLiteral("0.##");
    report::FormItem rate = printFormAmount(QStringLiteral("DOKUMENDI_READ.KM_MAAR"), 532, 2, 40);
    // A percentage drops needless zeros: 22 prints as 22 and 7.5 keeps one decimal.
    rate.Mask = QStringLiteral("0.##");
    report::FormBand rows = printFormBand(report::BandType::SubDetail, "bndRead", 18,
        { printFormField("DOKUMENDI_READ", "ART_ID", 0, 2, 70),
            printFormField("DOKUMENDI_READ", "ART_NIMI", 74, 2, 214), quantity,
            printFormField("DOKUMENDI_READ", "YHIK", 358, 2, 40),
            printFormAmount(QStringLiteral("DOKUMENDI_READ.HIND_VAL"), 402, 2, 76), discount, rate,
            printFormAmount(QStringLiteral("DOKUMENDI_READ.KOKKU_SOOD_VAL"), 578, 2, 140) });
    // DataSet makes the band repeat for the document's rows. HeaderBand ties it to the heading by
    // name, so the text must equal the name given to the heading band above.
    rows.DataSet = QStringLiteral("DOKUMENDI_READ");
    rows.HeaderBand = QStringLiteral("bndReadPais");
    form.Bands.push_back(rows);
}

// Adds the VAT heading and its rows, built like the goods bands: a heading, then a sub-detail tied
// to it by name. The amounts share the 578 column with the row sums, so they line up down the
// page.
void addBuiltInVatBands(report::FormDefinition &form)
{
    // The tax by rate: what each rate taxes and the tax it makes.
    report::FormBand vatHead = printFormBand(report::BandType::GroupHeader, "bndKaibemaksPais", 30,
        { builtInBold(builtInLabel(QString::fromUtf8("Käibemaksumäär"), 180, 12, 290)),
            builtInBold(builtInLabel(QStringLiteral("Maksustatav summa"), 412, 12, 160, Qt::AlignRight)),
            builtInBold(builtInLabel(QStringLiteral("Käibemaks"), 578, 12, 140, Qt::AlignRight)) });
    vatHead.Frame.DrawBottom = true;
    form.Bands.push_back(vatHead);
    report::FormBand vat = printFormBand(report::BandType::SubDetail, "bndKaibemaks", 18,
        { printFormField("KAIBEMAKSUD", "KM_NIMI", 180, 2, 290),
            printFormAmount(QStringLiteral("KAIBEMAKSUD.ALUNE_SUMMA"), 448, 2, 124),
            printFormAmount(QStringLiteral("KAIBEMAKSUD.MAKSU_SUMMA"), 578, 2, 140) });
    vat.DataSet = QStringLiteral("KAIBEMAKSUD");
    vat.HeaderBand = QStringLiteral("bndKaibemaksPais");
    // With no VAT rows the band is left out instead of printing one blank line.
    vat.PrintIfEmpty = false;
    form.Bands.push_back(vat);
}

// The reference number and the account both follow partnerSells, like the reference in the title
// band, so the two places on the page agree.
report::FormBand builtInSummaryBand(bool partnerSells)
{
    // The totals on the right; on the left the account the buyer pays to:
    // the company's own on a sale, the supplier's on a purchase.
    std::vector<report::FormItem> totals;
    const struct {
        const char *caption, *field;
        bool toPay;
    } sums[]
        = { { "Summa käibemaksuta:", "KOKKU_KM_TA_VAL", false }, { "Käibemaks:", "KAIBEMAKS_VAL", false },
              { "Kokku:", "KOIK_KOKKU_VAL", false }, { "Tasuda:", "DOK_TASUMISELE_KUULUB_VAL", true } };
    // The height is counted from the rows: four sums at 8, 26, 44 and 62 leave top at 80, and the
    // band is made 90 high. A sum added to the table makes the band taller by itself. The account
    // lines on the left use the first three of these positions.
    int top = 8;
    for (const auto &sum : sums) {
        const bool toPay = sum.toPay;
        report::FormItem caption
            = builtInLabel(QString::fromUtf8(sum.caption), 400, top, 170, Qt::AlignRight);
        report::FormItem value
            = printFormAmount(QStringLiteral("DOKUMENDI_PAIS.") + QLatin1String(sum.field), 578, top, 140);
        totals.push_back(toPay ? builtInBold(caption, 10) : caption);
        totals.push_back(toPay ? builtInBold(value, 10) : value);
        top += 18;
    }
    const char *accounts = partnerSells ? "PARTN_PANGA_KONTOD" : "PANGA_KONTOD_DOK_VAL";
    totals.push_back(builtInBold(builtInLabel(QStringLiteral("Pangakonto:"), 0, 8, 95)));
    totals.push_back(builtInBold(printFormField(accounts, "IBAN", 98, 8, 250)));
    totals.push_back(builtInLabel(QStringLiteral("Pank:"), 0, 26, 95));
    totals.push_back(printFormField(accounts, "PANGA_NIMI", 98, 26, 250));
    totals.push_back(builtInLabel(QStringLiteral("Viitenumber:"), 0, 44, 95));
    totals.push_back(
        printFormField("DOKUMENDI_PAIS", partnerSells ? "OSTU_VIIDE" : "VIITENUMBER", 98, 44, 250));
    report::FormBand summary = printFormBand(report::BandType::Summary, "bndKokku", top + 10, totals);
    summary.Frame.DrawTop = true;
    return summary;
}

} // namespace

// The order matters: the menus are built first, because their enabled state is set at the end, and
// the send mode is stored in the item before updatePrintState reads it. The handlers run inside
// guarded, so an exception such as a missing form does not escape into Qt's event code.
void TfmLDokMDI::connectPrintCommands()
{
    BuildPrintMenus();
    // The send item carries the company's send mode; without one it shows
    // but stays off.
    QString caption;
    const int mode = warehouse::GetEInvoiceSendMode(caption);
    mnuEArveSaada->setData(mode);
    connect(mnuEArveSalvesta, &QAction::triggered, this,
        [this] { guarded([this] { mnuEArveSalvestaClick(); }); });
    connect(mnuEArveSaada, &QAction::triggered, this, [this] { guarded([this] { mnuEArveSaadaClick(); }); });
    updatePrintState();
}

// Saving uses the fixed mode 1 and so does not depend on the send mode stored in the other item.
void TfmLDokMDI::mnuEArveSalvestaClick()
{
    runEInvoice(1, false);
}

void TfmLDokMDI::mnuEArveSaadaClick()
{
    runEInvoice(mnuEArveSaada->data().toInt(), true);
}

// Does both saving and sending; send chooses only the wording of the message, while mode tells the
// writer what to do. A mode of 0 or less, or no registered writer, ends it without a message.
void TfmLDokMDI::runEInvoice(int mode, bool send)
{
    if (!FDesktop || mode <= 0 || !warehouse::HasLDokEInvoiceWriter()) return;
    QString fileName;
    int count = 0;
    {
        // The inner block ends the wait object's life before the message box opens, so the
        // hourglass does not stay on while the user reads.
        TMyHourGlass wait;
        try {
            count = warehouse::WriteLDokEInvoiceList(FDesktop->quLDokHead, mode, fileName, nullptr, false);
        } catch (const db::Abort &) {
            return;
        }
    }
    const QString title = windowTitle();
    // A count above zero reports success and exactly zero says that the document does not suit. A
    // negative count gives no message here.
    if (count > 0)
        ui::messageBox(ui::mtInformation, title,
            send ? _(QStringLiteral("E-arve saadetud"))
                 : _(QStringLiteral("E-arve salvestatud faili '%1'")).arg(fileName));
    else if (count == 0)
        ui::messageBox(ui::mtInformation, title, _(QStringLiteral("Ei ole sobiv dokument")));
}

void TfmLDokMDI::updatePrintState()
{
    // State 0 is the same condition that CreatePrintData tests, so an enabled item and a document
    // that can be printed go together.
    const bool valid = FDesktop && FDesktop->GetLDokState() == 0;
    for (QAction *a : { Trki1, Vaata1, mnuPDF->menuAction() })
        a->setEnabled(valid);
    // The three alternative menus under PDF exist only after BuildPrintMenus has run, hence the
    // null test.
    for (QMenu *m : { mnuTrykiAlt, mnuEelvaadeAlt, mnuPDFAlt, mnuSaadaAlt, mnuSalvSaadaAlt, mnuEArve })
        if (m) m->menuAction()->setEnabled(valid);
    updateEInvoiceState();
}

void TfmLDokMDI::updateEInvoiceState()
{
    const bool valid = FDesktop && FDesktop->GetLDokState() == 0;
    const bool writer = warehouse::HasLDokEInvoiceWriter();
    mnuEArveSalvesta->setEnabled(valid && writer);
    // Sending needs one thing more than saving: a send mode above 0, read back from the item where
    // connectPrintCommands put it.
    mnuEArveSaada->setEnabled(valid && writer && mnuEArveSaada->data().toInt() > 0);
}

// --- the print forms -------------------------------------------------------------------------

void TfmLDokMDI::BuildPrintMenus()
{
    // The PDF submenus are made once. Later calls skip this block and just refill the menus, so
    // the separator and submenus are not added again.
    if (!mnuPDFAlt) {
        mnuPDF->addSeparator();
        mnuPDFAlt = mnuPDF->addMenu(QStringLiteral("Salvesta PDF: alternatiivid"));
        mnuPDFAlt->setObjectName(QStringLiteral("mnuPDFAlt"));
        mnuSaadaAlt = mnuPDF->addMenu(QStringLiteral("Saada e-postiga: alternatiivid"));
        mnuSaadaAlt->setObjectName(QStringLiteral("mnuSaadaAlt"));
        mnuSalvSaadaAlt = mnuPDF->addMenu(QStringLiteral("Salvesta ja saada e-postiga: alternatiivid"));
        mnuSalvSaadaAlt->setObjectName(QStringLiteral("mnuSalvSaadaAlt"));
    }
    // One handler serves all five menus. OnAltPrintOpClick tells them apart by the item's parent.
    const auto handler = [this](QAction *item) { guarded([this, item] { OnAltPrintOpClick(item); }); };
    for (QMenu *menu : { mnuTrykiAlt, mnuEelvaadeAlt, mnuPDFAlt, mnuSaadaAlt, mnuSalvSaadaAlt }) {
        if (FDesc)
            FillAltPrintMenu(menu, *FDesc, handler);
        else
            menu->menuAction()->setVisible(false);
    }
}

void TfmLDokMDI::FillAltPrintMenu(QMenu *menu, TDocDesc &desc, const std::function<void(QAction *)> &handler)
{
    // QMenu::clear deletes the actions that the menu owns, and their connections go with them, so
    // refilling leaves no old items behind.
    menu->clear();
    for (TTrykiVormData *form : desc.ExtraPrintForms) {
        // The menu must be the item's parent: this gives it ownership, and OnAltPrintOpClick reads
        // the parent to learn which operation was meant.
        auto *item = new QAction(form->TEH_LIIK_TRYKIVORM_NIMI, menu);
        item->setData(form->TEH_LIIK_TRYKIVORM_ID);
        menu->addAction(item);
        QObject::connect(item, &QAction::triggered, menu, [handler, item] { handler(item); });
    }
    // A kind of document without extra forms shows no empty submenu.
    menu->menuAction()->setVisible(!menu->isEmpty());
}

void TfmLDokMDI::OnAltPrintOpClick(QAction *item)
{
    // The chosen form is handed on through this member and not as an argument, because the save
    // and mail commands take none. The scope guard sets it back to 0 even if the command throws;
    // otherwise the next file name, mail or log line would still name the alternative.
    FAltPrintFormId = item->data().toInt();
    const auto reset = rtl::onScopeExit([this] { FAltPrintFormId = 0; });
    QObject *menu = item->parent();
    if (menu == mnuEelvaadeAlt)
        PrintDoc(2, 1);
    else if (menu == mnuTrykiAlt)
        PrintDoc(1, 0);
    else if (menu == mnuPDFAlt)
        SalvestaPDF1Click();
    else if (menu == mnuSaadaAlt)
        Saadaemailiga1Click();
    else if (menu == mnuSalvSaadaAlt)
        Salvestajasaadaemailiga1Click();
}

// Returns the bytes of the form to print. An alternative form is asked for with language 0, the
// ordinary one in the partner's language. A stored form wins if it has content; otherwise the
// built-in invoice or an exception follows.
QByteArray TfmLDokMDI::PrintFormContent()
{
    TDocDesc &desc = Desc();
    const int language = FAltPrintFormId > 0
        ? 0
        : FDesktop->GetPartnerKeel(FDesktop->quLDokHead.FieldByName(QStringLiteral("PART_ID"))->AsInteger());
    if (QIODevice *stream = desc.PrintFormStream(language, FAltPrintFormId)) {
        // The stream is not deleted here, and it may already be open or read to its end. It is
        // therefore rewound before reading, and again afterwards for the next reader.
        if (!stream->isOpen()) stream->open(QIODevice::ReadOnly);
        stream->seek(0);
        const QByteArray content = stream->readAll();
        stream->seek(0);
        if (!content.isEmpty()) return content;
    }
    // A kind that names no form of its own prints the plain invoice; one
    // whose form is gone or empty must not print something else unasked.
    bool linksForm = false;
    // One form with a stored link is enough to rule out the built-in invoice, whichever language
    // was asked for.
    for (const auto &form : desc.PrintForms)
        linksForm = linksForm || form->Link.IsStored();
    // A chosen alternative never falls back either: with FAltPrintFormId above 0 a missing form
    // leads to the exception.
    if (FAltPrintFormId <= 0 && !linksForm) return BuiltInPrintForm(printPartnerSells(*FDesktop));
    throw EAppError(_("Ei leidnud trükivormi"));
}

// Assembles the invoice in code and returns it in saved form, so PrintDoc and ExportPdf load it
// just as they load a stored one. The bands are added in page order: title, goods, VAT and totals.
QByteArray TfmLDokMDI::BuiltInPrintForm(bool partnerSells)
{
    report::FormDefinition form;
    form.ReportTitle = QStringLiteral("Arve");
    form.Font.Family = kBuiltInFamily;
    form.Font.PointSize = 9;
    form.UserData = { QStringLiteral("Arve") };
    form.Bands.push_back(builtInTitleBand(partnerSells));
    addBuiltInRowBands(form);
    addBuiltInVatBands(form);
    form.Bands.push_back(builtInSummaryBand(partnerSells));
    return form.Save();
}

// --- print data, print and preview -------------------------------------------------------------

std::unique_ptr<TfmLDokPrinterData> TfmLDokMDI::CreatePrintData()
{
    // A null result means that there is nothing to print, and callers stop without a message.
    // Otherwise the caller owns the data and closes it through TPrintDataCloser.
    if (!FDesktop || FDesktop->GetLDokState() != 0) return nullptr;
    TMyHourGlass wait;
    auto data = std::make_unique<TfmLDokPrinterData>();
    // Print and screen show the same VAT rows: a kind whose VAT grid reads
    // its own select prints from that select too.
    auto *f = dynamic_cast<TDocFormDescGrids *>(form());
    const TGridDesc *vat = f ? f->FindGrid(QStringLiteral("L_DOK_KM")) : nullptr;
    // The grid's select is used only if the module has such a data set and the grid's SQL is not
    // blank. In other cases the print data keeps its own VAT query.
    if (FDesktop->KMDataSet && vat && !vat->SQL.join(QString()).trimmed().isEmpty()) {
        data->SetKMQuery(FDesktop->KMDataSet->sqlText());
        // The select's own tags are parameters the module filled for the
        // shown document; the head's key comes from the print data's head.
        db::Params &shown = FDesktop->KMDataSet->params();
        // Parameters are matched by name, and only after SetKMQuery, since the new query text
        // decides which ones exist. A name that the print query lacks is skipped.
        db::Params &printed = data->KAIBEMAKSUD.params();
        for (int i = 0; i < shown.Count(); ++i)
            if (db::Param *p = printed.FindParam(shown[i].Name()))
                if (shown[i].Name().compare(QLatin1String("L_DOK_HEAD_ID"), Qt::CaseInsensitive) != 0)
                    p->setValue(shown[i].Value());
    }
    // When loading fails, the data sets that were opened are closed before the object is dropped.
    if (!data->PrintForm(FDesktop->GetHeadId())) {
        data->CloseAll();
        return nullptr;
    }
    return data;
}

// Operation 1 prints and 2 previews; any other value throws. The number of copies matters only for
// printing, where it goes to the confirmation.
void TfmLDokMDI::PrintDoc(int operation, int copies)
{
    std::unique_ptr<TfmLDokPrinterData> data = CreatePrintData();
    if (!data) return;
    // The closer is declared after data and is therefore destroyed first, so the data sets are
    // closed while the object still exists, on every way out.
    TPrintDataCloser closer { data.get() };
    TReportPrinterDialog &dialog = *data->ReportPrinterDialog1;
    if (operation == 1) {
        dialog.LoadFromBytes(PrintFormContent());
        TReportDialogPrinterSetup setup(dialog);
        // The form is loaded before the question, because the printer setup offered there works on
        // this dialog. A count of 0 or less means that the user gave up, and then nothing is
        // printed or logged.
        const int count = ConfirmDesignedPrint(copies, &setup);
        if (count <= 0) return;
        int &reportCopies = dialog.Report()->PrinterSettings.Copies;
        const int saved = reportCopies;
        reportCopies = count;
        // The report's own number of copies comes back even if Print throws. In that case the log
        // line below is not written either.
        const auto restore = rtl::onScopeExit([&] { reportCopies = saved; });
        dialog.Print();
        LogAction(3, QString());
    } else if (operation == 2) {
        dialog.LoadFromBytes(PrintFormContent());
        dialog.Preview();
        LogAction(4, QString());
    } else {
        throw EAppError(QStringLiteral("Ootamatu iPrintOpt"));
    }
}

void TfmLDokMDI::Trki1Click()
{
    // The ordinary command clears the member itself and does not rely on an earlier command having
    // done so.
    FAltPrintFormId = 0;
    PrintDoc(1, 0);
}

void TfmLDokMDI::Vaata1Click()
{
    FAltPrintFormId = 0;
    PrintDoc(2, 1);
}

// --- PDF and mail ----------------------------------------------------------------------------

bool TfmLDokMDI::ExportPdf(const QString &fileName, bool)
{
    // The second argument is not used. False is returned when there is no data or no file was
    // made, while a missing form or an old file that cannot be removed throws.
    TMyHourGlass wait;
    std::unique_ptr<TfmLDokPrinterData> data = CreatePrintData();
    if (!data) return false;
    TPrintDataCloser closer { data.get() };
    TReportPrinterDialog &dialog = *data->ReportPrinterDialog1;
    dialog.LoadFromBytes(PrintFormContent());
    // An old file of the name must not pass for this export's output.
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        throw EAppError(_("Faili '%s' ei saa üle kirjutada").replace(QLatin1String("%s"), fileName));
    const bool written = dialog.ExportToPdf(fileName);
    // A failed export may leave part of a file behind. It is removed, so a file of this name
    // exists only after success.
    if (!written && QFile::exists(fileName)) QFile::remove(fileName);
    // The exporter's word is checked against the disk: the result is true only when the file is
    // really there.
    return written && QFile::exists(fileName);
}

QString TfmLDokMDI::GetDefaultFileName(const QString &extension)
{
    if (!FDesktop || !FDesktop->quLDokHead.Active() || FDesktop->quLDokHead.IsEmpty()) return QString();
    const db::DataSet &head = FDesktop->quLDokHead;
    // DOK_TEG_NR is preferred and DOK_NR takes its place when that is blank. With neither, the
    // name is made without a number.
    QString number = head.FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString().trimmed();
    if (number.isEmpty()) number = head.FieldByName(QStringLiteral("DOK_NR"))->AsString().trimmed();
    QStringList parts;
    // The name joins the kind, the number and the alternative form with underscores. A kind called
    // Arve with number 1024 gives Arve_1024 and then the extension. Without a kind name the
    // document type's code stands in.
    parts << (FDesc && !FDesc->TEH_LIIK_NIMI.isEmpty() ? FDesc->TEH_LIIK_NIMI
                                                       : FDesktop->DokTyypKood.trimmed());
    if (!number.isEmpty()) parts << number;
    if (FDesc && FAltPrintFormId > 0) {
        const QString alternative = AltPrintFormName(*FDesc, FAltPrintFormId);
        if (!alternative.isEmpty()) parts << alternative;
    }
    // The name comes from the document's texts: it may name no folder.
    QString name = parts.join(QLatin1Char('_'));
    // The name is cleaned in place before the extension is added, so the extension itself is
    // passed on as given.
    MakeSafeFileName(name, false, false, false);
    return name + extension;
}

QString TfmLDokMDI::GetMailSubject()
{
    QString subject = TfmMDIBaas::GetMailSubject();
    // The alternative's name is added only to a subject made without a template. With a template,
    // ExpandTemplate hands the name to the tags, and adding it here could say it twice.
    if (MailSubjectTemplate.isEmpty() && FDesc && FAltPrintFormId > 0) {
        const QString alternative = AltPrintFormName(*FDesc, FAltPrintFormId);
        if (!alternative.isEmpty()) subject += QStringLiteral(": ") + alternative;
    }
    return subject;
}

QString TfmLDokMDI::GetMailRecipient()
{
    if (!FDesktop || !dmOtsijaLadu || !FDesktop->quLDokHead.Active() || FDesktop->quLDokHead.IsEmpty())
        return QString();
    const int partner = FDesktop->quLDokHead.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
    // Without a partner there is no address to look for, and the recipient stays empty.
    if (partner <= 0) return QString();
    return dmOtsijaLadu->PartnerInvoiceEMail(partner, FDesktop->trKanne);
}

bool TfmLDokMDI::ResetMailFields()
{
    // The base class resets its fields first, so they keep its values when there is no document
    // row or the user chooses no template.
    TfmMDIBaas::ResetMailFields();
    if (!FDesktop || FDesktop->quLDokHead.IsEmpty()) return true;
    // The template of the document's kind, or the one for mail by hand, in
    // the partner's language; false when the user chose none.
    QString subject, address, body;
    if (!FDesktop->LaduData.MakeEMailText(FDesktop->quLDokHead, false, subject, address, body)) return false;
    // The three members are set only after MakeEMailText has succeeded, so a cancelled choice does
    // not leave them half filled.
    MailSubjectTemplate = subject.trimmed();
    MailBodyTemplate = body;
    MailRecipients = address.trimmed();
    return true;
}

QString TfmLDokMDI::ExpandTemplate(const QString &templ, const QString &fileName)
{
    // With no head row to read from, the document's tags are skipped and just the base class
    // expands the text.
    if (!FDesktop || !FDesktop->quLDokHead.Active() || FDesktop->quLDokHead.IsEmpty())
        return TfmMDIBaas::ExpandTemplate(templ, fileName);
    const QString alternative
        = FDesc && FAltPrintFormId > 0 ? AltPrintFormName(*FDesc, FAltPrintFormId) : QString();
    // The document's own tags first, then the company's and the user's; any
    // head field left names itself.
    const QString filled
        = FDesktop->LaduData.FillTemplateTags(templ, FDesktop->quLDokHead, alternative, fileName);
    return TfmMDIBaas::ExpandTemplate(printHeadTags(filled, &FDesktop->quLDokHead), fileName);
}

// The kind of a finished file action is used directly as the log's action code, so the two sets of
// numbers must stay in step.
void TfmLDokMDI::AfterFileAction(int kind, const QString &text)
{
    LogAction(kind, text);
}

void TfmLDokMDI::LogAction(int code, const QString &text)
{
    // A document without a key above 0 has no row that the log could refer to, so nothing is
    // written.
    if (!FDesktop || FDesktop->GetHeadId() <= 0) return;
    QString line = text;
    // Codes 5 to 8 are logged with the given text alone. For others the alternative form's name is
    // added in square brackets: an empty text gives the bracketed name by itself, and a text is
    // followed by a space and then the name.
    if ((code < 5 || code > 8) && FDesc && FAltPrintFormId > 0) {
        const QString alternative = AltPrintFormName(*FDesc, FAltPrintFormId);
        if (!alternative.isEmpty())
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('[') + alternative
                + QLatin1Char(']');
    }
    TdmLaduMainData &ladu = FDesktop->LaduData;
    db::SqlStatement &log = ladu.Warehouses->sqlLDokLog;
    // The statement runs in a transaction that belongs to the shared warehouse data and may
    // already be in use, hence ensureStarted and not a plain start.
    ladu.trOtsiLDok.ensureStarted();
    log.ParamByName(QStringLiteral("DOK_ID")).setAsInteger(FDesktop->GetHeadId());
    log.ParamByName(QStringLiteral("TOIMING")).setAsInteger(code);
    // An empty line is stored as NULL and not as an empty text. Longer ones are cut to 500
    // characters.
    log.ParamByName(QStringLiteral("SELGITUS"))
        .setValue(line.isEmpty() ? QVariant() : QVariant(line.left(500)));
    log.ExecQuery();
    log.Close();
    // CommitRetaining makes the log row permanent at once but keeps the transaction open, so other
    // queries using it are not closed by the logging.
    ladu.trOtsiLDok.CommitRetaining();
}
