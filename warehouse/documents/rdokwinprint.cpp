// The cash document window's printing: print, preview and PDF of a valid
// document through its print data, the kind's print form by the partner's
// document language or a chosen alternative, and a plain built-in form for
// a kind that names none.

#include "warehouse/documents/rdokwindow.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/docprinterdata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/printconfirm.h"
#include "platform/db/field.h"
#include "platform/report/formdef.h"
#include "platform/rtl/scopeguard.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/documents/rdokdesktop.h"

#include <QAction>
#include <QFile>
#include <QIODevice>
#include <QMenu>

namespace
{

// The item has no text of its own: it shows the named field of the named print data set, so both
// names must match what the print data offers.
report::FormItem rdokwField(const char *dataSet, const char *field, int left, int top, int width)
{
    report::FormItem item = report::MakeTextItem(report::FormItemKind::DBText, QString(), left, top, width);
    item.DataSet = QLatin1String(dataSet);
    item.DataField = QLatin1String(field);
    return item;
}

// The captions hold letters such as ä and õ, so the bytes are read as UTF-8.
report::FormItem rdokwCaption(const char *text, int left, int top, int width = 100)
{
    return report::MakeTextItem(report::FormItemKind::Label, QString::fromUtf8(text), left, top, width);
}

} // namespace

void TfmRDokMDI::connectPrintCommands()
{
    BuildPrintMenus();
}

// --- the print forms -------------------------------------------------------------------------

void TfmRDokMDI::BuildPrintMenus()
{
    const auto handler = [this](QAction *item) { guarded([this, item] { OnAltPrintOpClick(item); }); };
    // The five menus get the same items from the kind's description; which command an item runs is
    // decided in OnAltPrintOpClick by the menu it sits in. Without a description they are emptied
    // and hidden.
    for (QMenu *menu : { mnuTrykiAlt, mnuEelvaadeAlt, mnuPDFAlt, mnuSaadaAlt, mnuSalvSaadaAlt }) {
        if (FDesc) {
            TfmLDokMDI::FillAltPrintMenu(menu, *FDesc, handler);
        } else {
            menu->clear();
            menu->menuAction()->setVisible(false);
        }
    }
}

void TfmRDokMDI::OnAltPrintOpClick(QAction *item)
{
    FAltPrintFormId = item->data().toInt();
    // The choice is taken back on leaving, also when the command raises; otherwise the next plain
    // print would use the alternative. The commands must therefore read FAltPrintFormId before
    // they return.
    const auto reset = rtl::onScopeExit([this] { FAltPrintFormId = 0; });
    // The branches compare the item's parent, so an item must be created as a child of its menu;
    // with another parent no command runs.
    QObject *menu = item->parent();
    if (menu == mnuEelvaadeAlt)
        PrintDocument(2, 0);
    else if (menu == mnuTrykiAlt)
        PrintDocument(1, 0);
    else if (menu == mnuPDFAlt)
        SalvestaPDF1Click();
    else if (menu == mnuSaadaAlt)
        Saadaemailiga1Click();
    else if (menu == mnuSalvSaadaAlt)
        Salvestajasaadaemailiga1Click();
}

bool TfmRDokMDI::HasPrintForm()
{
    // UpdateState asks this again and again, so the answer is worked out once for the window and a
    // stored form is not loaded at each refresh.
    if (FPrintFormChecked) return FHasPrintForm;
    FPrintFormChecked = true;
    FHasPrintForm = false;
    if (!FDesc) return false;
    bool linksForm = false;
    for (const auto &entry : FDesc->PrintForms)
        linksForm = linksForm || (entry && entry->Link.IsStored());
    // A kind that names no form prints the built-in one.
    if (!linksForm) return FHasPrintForm = true;
    // A stored link was found above, so the list has at least one entry. Entry 0 is the main form:
    // a kind with stored alternatives but no stored main form answers false, while the
    // alternatives can still be used.
    TTrykiVormData *main = FDesc->PrintForms[0].get();
    if (!main || !main->Link.IsStored()) return false;
    if (!main->Loaded) FDesc->LoadPrintForm(*main, false);
    FHasPrintForm = main->Content && main->Content->size() > 0;
    return FHasPrintForm;
}

QByteArray TfmRDokMDI::PrintFormContent()
{
    TDocDesc &desc = Desc();
    // Language 0 goes with a chosen alternative, which is picked by its id, and with a window
    // without a module. Otherwise the partner of the open head decides the language.
    const int language = FAltPrintFormId > 0 || !FDesktop
        ? 0
        : FDesktop->GetPartnerKeel(FDesktop->quRdok.FieldByName(QStringLiteral("PART_ID"))->AsInteger());
    if (QIODevice *stream = desc.PrintFormStream(language, FAltPrintFormId)) {
        if (!stream->isOpen()) stream->open(QIODevice::ReadOnly);
        // The stream belongs to the description and is used again, so it is read from the start
        // and rewound afterwards. Without the first seek a stream left at its end would give no
        // bytes.
        stream->seek(0);
        const QByteArray content = stream->readAll();
        stream->seek(0);
        if (!content.isEmpty()) return content;
    }
    // Only a kind that names no form of its own gets the plain one: a kind
    // whose form is gone or empty must not print something else unasked.
    bool linksForm = false;
    for (const auto &form : desc.PrintForms)
        linksForm = linksForm || (form && form->Link.IsStored());
    // A chosen alternative that cannot be read ends in the error, even for a kind without stored
    // forms, so the plain form is never printed in its place.
    if (FAltPrintFormId <= 0 && !linksForm) return BuiltInPrintForm(desc.TEH_LIIK_NIMI);
    throw EAppError(QString::fromUtf8("Ei leidnud trükivormi"));
}

// Lays out one title band and gives it back as saved bytes, the same shape PrintFormContent reads
// from a stored form, so the callers load both alike.
QByteArray TfmRDokMDI::BuiltInPrintForm(const QString &title)
{
    using report::FormItemKind;
    report::FormDefinition form;
    const QString name = title.trimmed().isEmpty() ? QStringLiteral("Kassadokument") : title.trimmed();
    form.ReportTitle = name;
    form.Font.Family = QStringLiteral("DejaVu Sans");
    form.Font.PointSize = 10;
    form.UserData = { name };

    report::FormItem heading = report::MakeTextItem(FormItemKind::Label, name, 0, 0, 400);
    heading.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 14, true };
    heading.Height = 24;
    report::FormItem number = rdokwField("DOKUMENT", "DOK_NR", 520, 4, 160);
    number.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 12, true };
    number.Height = 20;
    // The amount is aligned right in a box from 110 to 230, and the currency code starts at 240,
    // so the two stand side by side with a gap of 10.
    report::FormItem amount = report::MakeTextItem(
        FormItemKind::Expression, QStringLiteral("DOKUMENT.SUMMA"), 110, 148, 120, Qt::AlignRight);
    amount.Mask = QStringLiteral("0.00");
    amount.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 10, true };

    report::FormBand band;
    band.Type = report::BandType::Title;
    band.Name = QStringLiteral("bndKassadokument");
    band.Height = 230;
    // Captions start at 0 and are 100 wide, values start at 110. Lines are 18 apart (40, 58, 76,
    // 94, 112); the amount at 148 leaves one line free, and the last line at 192 fits in the
    // band's height of 230.
    band.Items = { heading, number, rdokwCaption("Nr:", 480, 6, 40), rdokwCaption("Ettevõte:", 0, 40),
        rdokwField("OMA_FIRMA", "NIMI", 110, 40, 420), rdokwCaption("Kuupäev:", 0, 58),
        rdokwField("DOKUMENT", "DOK_KUUP", 110, 58, 150), rdokwCaption("Partner:", 0, 76),
        rdokwField("PARTNER", "NIMI", 110, 76, 420), rdokwCaption("Lähtekassa:", 0, 94),
        rdokwField("LAHTE_KASSA", "KASSA_NIMI", 110, 94, 300), rdokwCaption("Sihtkassa:", 0, 112),
        rdokwField("SIHT_KASSA", "KASSA_NIMI", 110, 112, 300), rdokwCaption("Summa:", 0, 148), amount,
        rdokwField("DOKUMENT", "VAL_KOOD", 240, 148, 60), rdokwCaption("Selgitus:", 0, 174),
        rdokwField("DOKUMENT", "SELGITUS", 110, 174, 570), rdokwCaption("Viitenumber:", 0, 192),
        rdokwField("DOKUMENT", "VIITENUMBER", 110, 192, 250) };
    band.Frame.DrawBottom = true;
    form.Bands.push_back(band);
    return form.Save();
}

// --- print data, print and preview -------------------------------------------------------------

std::unique_ptr<TfmRDokPrinterData> TfmRDokMDI::CreatePrintData()
{
    // The state is asked from the module at this moment, so a document under editing gives no
    // data. The caller owns the result and must close it, which PrintDocument and ExportPdf do
    // with TPrintDataCloser.
    if (!FDesktop || FDesktop->GetRDokState() != 0) return nullptr;
    TMyHourGlass wait;
    auto data = std::make_unique<TfmRDokPrinterData>();
    if (!data->OpenData(FDesktop->HeadId())) {
        data->CloseAll();
        return nullptr;
    }
    return data;
}

void TfmRDokMDI::PrintDocument(int printOpt, int copies)
{
    std::unique_ptr<TfmRDokPrinterData> data = CreatePrintData();
    if (!data) return;
    // Declared after data, so it is destroyed first: the data is closed while the object still
    // exists, also when printing raises.
    TPrintDataCloser closer { data.get() };
    TReportPrinterDialog &dialog = *data->ReportPrinterDialog1;
    if (printOpt == 1) {
        dialog.LoadFromBytes(PrintFormContent());
        TReportDialogPrinterSetup setup(dialog);
        // A negative count, such as -1, prints one copy without a question. Other counts go
        // through the confirmation, and a result of 0 or less ends the command before anything is
        // printed.
        const int count = copies < 0 ? 1 : ConfirmDesignedPrint(copies, &setup);
        if (count <= 0) return;
        int &reportCopies = dialog.Report()->PrinterSettings.Copies;
        const int saved = reportCopies;
        reportCopies = count;
        // The report's own copy count is put back after printing, also on an exception. The guard
        // is destroyed before the closer and the data, so the reference it writes through is still
        // valid.
        const auto restore = rtl::onScopeExit([&] { reportCopies = saved; });
        dialog.Print();
    } else if (printOpt == 2) {
        dialog.LoadFromBytes(PrintFormContent());
        dialog.Preview();
    } else {
        throw EAppError(QStringLiteral("Ootamatu iPrintOpt"));
    }
}

void TfmRDokMDI::Trki1Click()
{
    // The plain commands must print the kind's main form, so a chosen alternative is cleared
    // first.
    FAltPrintFormId = 0;
    PrintDocument(1, 0);
}

void TfmRDokMDI::Vaata1Click()
{
    FAltPrintFormId = 0;
    PrintDocument(2, 0);
}

// --- PDF -------------------------------------------------------------------------------------

bool TfmRDokMDI::ExportPdf(const QString &fileName, bool)
{
    TMyHourGlass wait;
    std::unique_ptr<TfmRDokPrinterData> data = CreatePrintData();
    if (!data) return false;
    TPrintDataCloser closer { data.get() };
    TReportPrinterDialog &dialog = *data->ReportPrinterDialog1;
    // The form is fetched before the old file is removed: when there is no form, the error comes
    // while the old file is still there.
    dialog.LoadFromBytes(PrintFormContent());
    // An old file of the name must not pass for this export's output.
    if (QFile::exists(fileName) && !QFile::remove(fileName))
        throw EAppError(QString::fromUtf8("Faili '%1' ei saa üle kirjutada").arg(fileName));
    const bool written = dialog.ExportToPdf(fileName);
    // A failed export may leave a partial file, which is removed. Success needs both the export's
    // own answer and a file on the disk.
    if (!written && QFile::exists(fileName)) QFile::remove(fileName);
    return written && QFile::exists(fileName);
}

QString TfmRDokMDI::GetDefaultFileName(const QString &extension)
{
    if (!FDesktop || !FDesktop->quRdok.Active() || FDesktop->quRdok.IsEmpty()) return QString();
    const QString number = FDesktop->quRdok.FieldByName(QStringLiteral("DOK_NR"))->AsString().trimmed();
    // The name comes from the company's and the document's texts: it may
    // name no folder.
    QString name
        = FDesktop->Main.CompanyCode.trimmed() + QLatin1Char('-') + GetDokTyyp() + QLatin1Char('-') + number;
    // The name is cleaned before the extension is added, so the cleaning cannot alter the
    // extension. Company code FIRMA, type KASSA and number 15 give "FIRMA-KASSA-15" plus the
    // extension.
    MakeSafeFileName(name, false, false, false);
    return name + extension;
}
