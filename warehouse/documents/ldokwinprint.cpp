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

report::FormItem printFormField(const char *dataSet, const char *field, int left, int top, int width)
{
    report::FormItem item = report::MakeTextItem(report::FormItemKind::DBText, QString(), left, top, width);
    item.DataSet = QLatin1String(dataSet);
    item.DataField = QLatin1String(field);
    return item;
}

report::FormItem printFormAmount(const QString &expression, int left, int top, int width)
{
    report::FormItem item = report::MakeTextItem(
        report::FormItemKind::Expression, expression, left, top, width, Qt::AlignRight);
    item.Mask = QStringLiteral("0.00");
    return item;
}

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
    if (templ.isEmpty() || !head || !head->Active() || head->IsEmpty()) return templ;
    return ExpandTags(
        templ,
        [head](const QString &tag, bool &found) -> QString {
            found = true;
            if (const db::Field *field = head->FindField(tag.trimmed())) return field->Text().trimmed();
            return QStringLiteral("<#") + tag + QStringLiteral("#>");
        },
        QStringLiteral("<#"), QStringLiteral("#>"));
}

} // namespace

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

void TfmLDokMDI::mnuEArveSalvestaClick()
{
    runEInvoice(1, false);
}

void TfmLDokMDI::mnuEArveSaadaClick()
{
    runEInvoice(mnuEArveSaada->data().toInt(), true);
}

void TfmLDokMDI::runEInvoice(int mode, bool send)
{
    if (!FDesktop || mode <= 0 || !warehouse::HasLDokEInvoiceWriter()) return;
    QString fileName;
    int count = 0;
    {
        TMyHourGlass wait;
        try {
            count = warehouse::WriteLDokEInvoiceList(FDesktop->quLDokHead, mode, fileName, nullptr, false);
        } catch (const db::Abort &) {
            return;
        }
    }
    const QString title = windowTitle();
    if (count > 0)
        ui::messageBox(ui::mtInformation, title,
            send ? _(QStringLiteral("E-arve saadetud"))
                 : _(QStringLiteral("E-arve salvestatud faili '%1'")).arg(fileName));
    else if (count == 0)
        ui::messageBox(ui::mtInformation, title, _(QStringLiteral("Ei ole sobiv dokument")));
}

void TfmLDokMDI::updatePrintState()
{
    const bool valid = FDesktop && FDesktop->GetLDokState() == 0;
    for (QAction *a : { Trki1, Vaata1, mnuPDF->menuAction() })
        a->setEnabled(valid);
    for (QMenu *m : { mnuTrykiAlt, mnuEelvaadeAlt, mnuPDFAlt, mnuSaadaAlt, mnuSalvSaadaAlt, mnuEArve })
        if (m) m->menuAction()->setEnabled(valid);
    updateEInvoiceState();
}

void TfmLDokMDI::updateEInvoiceState()
{
    const bool valid = FDesktop && FDesktop->GetLDokState() == 0;
    const bool writer = warehouse::HasLDokEInvoiceWriter();
    mnuEArveSalvesta->setEnabled(valid && writer);
    mnuEArveSaada->setEnabled(valid && writer && mnuEArveSaada->data().toInt() > 0);
}

// --- the print forms -------------------------------------------------------------------------

void TfmLDokMDI::BuildPrintMenus()
{
    if (!mnuPDFAlt) {
        mnuPDF->addSeparator();
        mnuPDFAlt = mnuPDF->addMenu(QStringLiteral("Salvesta PDF: alternatiivid"));
        mnuPDFAlt->setObjectName(QStringLiteral("mnuPDFAlt"));
        mnuSaadaAlt = mnuPDF->addMenu(QStringLiteral("Saada e-postiga: alternatiivid"));
        mnuSaadaAlt->setObjectName(QStringLiteral("mnuSaadaAlt"));
        mnuSalvSaadaAlt = mnuPDF->addMenu(QStringLiteral("Salvesta ja saada e-postiga: alternatiivid"));
        mnuSalvSaadaAlt->setObjectName(QStringLiteral("mnuSalvSaadaAlt"));
    }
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
    menu->clear();
    for (TTrykiVormData *form : desc.ExtraPrintForms) {
        auto *item = new QAction(form->TEH_LIIK_TRYKIVORM_NIMI, menu);
        item->setData(form->TEH_LIIK_TRYKIVORM_ID);
        menu->addAction(item);
        QObject::connect(item, &QAction::triggered, menu, [handler, item] { handler(item); });
    }
    menu->menuAction()->setVisible(!menu->isEmpty());
}

void TfmLDokMDI::OnAltPrintOpClick(QAction *item)
{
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

QByteArray TfmLDokMDI::PrintFormContent()
{
    TDocDesc &desc = Desc();
    const int language = FAltPrintFormId > 0
        ? 0
        : FDesktop->GetPartnerKeel(FDesktop->quLDokHead.FieldByName(QStringLiteral("PART_ID"))->AsInteger());
    if (QIODevice *stream = desc.PrintFormStream(language, FAltPrintFormId)) {
        if (!stream->isOpen()) stream->open(QIODevice::ReadOnly);
        stream->seek(0);
        const QByteArray content = stream->readAll();
        stream->seek(0);
        if (!content.isEmpty()) return content;
    }
    // A kind that names no form of its own prints the plain invoice; one
    // whose form is gone or empty must not print something else unasked.
    bool linksForm = false;
    for (const auto &form : desc.PrintForms)
        linksForm = linksForm || form->Link.IsStored();
    if (FAltPrintFormId <= 0 && !linksForm) return BuiltInPrintForm();
    throw EAppError(_("Ei leidnud trükivormi"));
}

QByteArray TfmLDokMDI::BuiltInPrintForm()
{
    using report::FormItemKind;
    report::FormDefinition form;
    form.ReportTitle = QStringLiteral("Arve");
    form.Font.Family = QStringLiteral("DejaVu Sans");
    form.Font.PointSize = 9;
    form.UserData = { QStringLiteral("Arve") };

    report::FormItem title = report::MakeTextItem(
        FormItemKind::Expression, QStringLiteral("DOKUMENDI_PAIS.DOK_TEG_NIMI"), 0, 0, 300);
    title.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 14, true };
    title.Height = 24;
    report::FormItem number = printFormField("DOKUMENDI_PAIS", "DOK_NR", 420, 4, 200);
    number.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 12, true };
    number.Height = 20;
    form.Bands.push_back(printFormBand(report::BandType::Title, "bndTiitel", 110,
        { title, number, report::MakeTextItem(FormItemKind::Label, QStringLiteral("Müüja:"), 0, 34, 70),
            printFormField("OMA_FIRMA", "NIMI", 80, 34, 300),
            report::MakeTextItem(FormItemKind::Label, QStringLiteral("Ostja:"), 0, 52, 70),
            printFormField("PARTNER", "NIMI", 80, 52, 300), printFormField("PARTNER", "KOOD", 390, 52, 100),
            report::MakeTextItem(FormItemKind::Label, QStringLiteral("Kuupäev:"), 0, 70, 70),
            printFormField("DOKUMENDI_PAIS", "DOK_KUUP", 80, 70, 120),
            report::MakeTextItem(FormItemKind::Label, QStringLiteral("Valuuta:"), 220, 70, 60),
            printFormField("DOKUMENDI_PAIS", "VAL_KOOD", 280, 70, 60),
            printFormField("DOKUMENDI_PAIS", "SELGITUS", 0, 88, 680) }));

    std::vector<report::FormItem> heads;
    const struct {
        const char *caption;
        int left, width;
        bool right;
    } columns[] = { { "Kood", 0, 90, false }, { "Nimetus", 95, 250, false }, { "Kogus", 350, 70, true },
        { "Ühik", 425, 45, false }, { "Hind", 475, 80, true }, { "Summa", 560, 110, true } };
    for (const auto &c : columns) {
        report::FormItem caption = report::MakeTextItem(FormItemKind::Label, QString::fromUtf8(c.caption),
            c.left, 2, c.width, c.right ? Qt::AlignRight : Qt::AlignLeft);
        caption.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 9, true };
        heads.push_back(caption);
    }
    // The report runs once; rows and VAT rows are its sub-details, so the
    // VAT rows print after the last row and not under each.
    report::FormBand head = printFormBand(report::BandType::GroupHeader, "bndReadPais", 20, heads);
    head.Frame.DrawBottom = true;
    form.Bands.push_back(head);
    report::FormBand rows = printFormBand(report::BandType::SubDetail, "bndRead", 18,
        { printFormField("DOKUMENDI_READ", "ART_ID", 0, 2, 90),
            printFormField("DOKUMENDI_READ", "ART_NIMI", 95, 2, 250),
            printFormAmount(QStringLiteral("DOKUMENDI_READ.KOGUS"), 350, 2, 70),
            printFormField("DOKUMENDI_READ", "YHIK", 425, 2, 45),
            printFormAmount(QStringLiteral("DOKUMENDI_READ.HIND_VAL"), 475, 2, 80),
            printFormAmount(QStringLiteral("DOKUMENDI_READ.KOKKU_SOOD_VAL"), 560, 2, 110) });
    rows.DataSet = QStringLiteral("DOKUMENDI_READ");
    rows.HeaderBand = QStringLiteral("bndReadPais");
    form.Bands.push_back(rows);
    report::FormBand vat = printFormBand(report::BandType::SubDetail, "bndKaibemaks", 18,
        { report::MakeTextItem(
              FormItemKind::Expression, QStringLiteral("KAIBEMAKSUD.KM_NIMI"), 250, 2, 300, Qt::AlignRight),
            printFormAmount(QStringLiteral("KAIBEMAKSUD.MAKSU_SUMMA"), 560, 2, 110) });
    vat.DataSet = QStringLiteral("KAIBEMAKSUD");
    vat.PrintIfEmpty = false;
    form.Bands.push_back(vat);

    report::FormBand totals = printFormBand(report::BandType::Summary, "bndKokku", 64,
        { report::MakeTextItem(
              FormItemKind::Label, QStringLiteral("Summa käibemaksuta:"), 350, 6, 200, Qt::AlignRight),
            printFormAmount(QStringLiteral("DOKUMENDI_PAIS.KOKKU_KM_TA_VAL"), 560, 6, 110),
            report::MakeTextItem(
                FormItemKind::Label, QStringLiteral("Käibemaks:"), 350, 24, 200, Qt::AlignRight),
            printFormAmount(QStringLiteral("DOKUMENDI_PAIS.KAIBEMAKS_VAL"), 560, 24, 110),
            report::MakeTextItem(FormItemKind::Label, QStringLiteral("Kokku:"), 350, 42, 200, Qt::AlignRight),
            printFormAmount(QStringLiteral("DOKUMENDI_PAIS.KOIK_KOKKU_VAL"), 560, 42, 110) });
    totals.Frame.DrawTop = true;
    form.Bands.push_back(totals);
    return form.Save();
}

// --- print data, print and preview -------------------------------------------------------------

std::unique_ptr<TfmLDokPrinterData> TfmLDokMDI::CreatePrintData()
{
    if (!FDesktop || FDesktop->GetLDokState() != 0) return nullptr;
    TMyHourGlass wait;
    auto data = std::make_unique<TfmLDokPrinterData>();
    // Print and screen show the same VAT rows: a kind whose VAT grid reads
    // its own select prints from that select too.
    auto *f = dynamic_cast<TDocFormDescGrids *>(form());
    const TGridDesc *vat = f ? f->FindGrid(QStringLiteral("L_DOK_KM")) : nullptr;
    if (FDesktop->KMDataSet && vat && !vat->SQL.join(QString()).trimmed().isEmpty()) {
        data->SetKMQuery(FDesktop->KMDataSet->sqlText());
        // The select's own tags are parameters the module filled for the
        // shown document; the head's key comes from the print data's head.
        db::Params &shown = FDesktop->KMDataSet->params();
        db::Params &printed = data->KAIBEMAKSUD.params();
        for (int i = 0; i < shown.Count(); ++i)
            if (db::Param *p = printed.FindParam(shown[i].Name()))
                if (shown[i].Name().compare(QLatin1String("L_DOK_HEAD_ID"), Qt::CaseInsensitive) != 0)
                    p->setValue(shown[i].Value());
    }
    if (!data->PrintForm(FDesktop->GetHeadId())) {
        data->CloseAll();
        return nullptr;
    }
    return data;
}

void TfmLDokMDI::PrintDoc(int operation, int copies)
{
    std::unique_ptr<TfmLDokPrinterData> data = CreatePrintData();
    if (!data) return;
    TPrintDataCloser closer { data.get() };
    TReportPrinterDialog &dialog = *data->ReportPrinterDialog1;
    if (operation == 1) {
        dialog.LoadFromBytes(PrintFormContent());
        TReportDialogPrinterSetup setup(dialog);
        const int count = ConfirmDesignedPrint(copies, &setup);
        if (count <= 0) return;
        int &reportCopies = dialog.Report()->PrinterSettings.Copies;
        const int saved = reportCopies;
        reportCopies = count;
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
    if (!written && QFile::exists(fileName)) QFile::remove(fileName);
    return written && QFile::exists(fileName);
}

QString TfmLDokMDI::GetDefaultFileName(const QString &extension)
{
    if (!FDesktop || !FDesktop->quLDokHead.Active() || FDesktop->quLDokHead.IsEmpty()) return QString();
    const db::DataSet &head = FDesktop->quLDokHead;
    QString number = head.FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString().trimmed();
    if (number.isEmpty()) number = head.FieldByName(QStringLiteral("DOK_NR"))->AsString().trimmed();
    QStringList parts;
    parts << (FDesc && !FDesc->TEH_LIIK_NIMI.isEmpty() ? FDesc->TEH_LIIK_NIMI
                                                       : FDesktop->DokTyypKood.trimmed());
    if (!number.isEmpty()) parts << number;
    if (FDesc && FAltPrintFormId > 0) {
        const QString alternative = AltPrintFormName(*FDesc, FAltPrintFormId);
        if (!alternative.isEmpty()) parts << alternative;
    }
    // The name comes from the document's texts: it may name no folder.
    QString name = parts.join(QLatin1Char('_'));
    MakeSafeFileName(name, false, false, false);
    return name + extension;
}

QString TfmLDokMDI::GetMailSubject()
{
    QString subject = TfmMDIBaas::GetMailSubject();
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
    if (partner <= 0) return QString();
    return dmOtsijaLadu->PartnerInvoiceEMail(partner, FDesktop->trKanne);
}

bool TfmLDokMDI::ResetMailFields()
{
    TfmMDIBaas::ResetMailFields();
    if (!FDesktop || FDesktop->quLDokHead.IsEmpty()) return true;
    // The template of the document's kind, or the one for mail by hand, in
    // the partner's language; false when the user chose none.
    QString subject, address, body;
    if (!FDesktop->LaduData.MakeEMailText(FDesktop->quLDokHead, false, subject, address, body)) return false;
    MailSubjectTemplate = subject.trimmed();
    MailBodyTemplate = body;
    MailRecipients = address.trimmed();
    return true;
}

QString TfmLDokMDI::ExpandTemplate(const QString &templ, const QString &fileName)
{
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

void TfmLDokMDI::AfterFileAction(int kind, const QString &text)
{
    LogAction(kind, text);
}

void TfmLDokMDI::LogAction(int code, const QString &text)
{
    if (!FDesktop || FDesktop->GetHeadId() <= 0) return;
    QString line = text;
    if ((code < 5 || code > 8) && FDesc && FAltPrintFormId > 0) {
        const QString alternative = AltPrintFormName(*FDesc, FAltPrintFormId);
        if (!alternative.isEmpty())
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + QLatin1Char('[') + alternative
                + QLatin1Char(']');
    }
    TdmLaduMainData &ladu = FDesktop->LaduData;
    db::SqlStatement &log = ladu.Warehouses->sqlLDokLog;
    ladu.trOtsiLDok.ensureStarted();
    log.ParamByName(QStringLiteral("DOK_ID")).setAsInteger(FDesktop->GetHeadId());
    log.ParamByName(QStringLiteral("TOIMING")).setAsInteger(code);
    log.ParamByName(QStringLiteral("SELGITUS"))
        .setValue(line.isEmpty() ? QVariant() : QVariant(line.left(500)));
    log.ExecQuery();
    log.Close();
    ladu.trOtsiLDok.CommitRetaining();
}
