/*
 * Holds the window and print behaviour that balance reports share. A derived window builds its
 * grids, hands them over through SetGrids and binds them to open datasets with BindGrids; after
 * that, opening an entry, printing and exporting work from those two grids and the datasets bound
 * to them. ShowFilter and BindLines both read the filter back from the parameters of the lines
 * query, so the window and the print describe the same query. CreateReport runs the setup dialog
 * and leaves the report itself to the derived NewReport.
 */
#include "common/ledger/balancereport.h"

#include "common/desktop/entrysearch.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QTableView>
#include <QVBoxLayout>

namespace ledger
{

// The order is shared with CurrencyLineColumns and CurrencyLinePrintTitles, which match titles to
// fields by position. The extern declaration in the header gives this const array external
// linkage; without that include it would be local to this unit.
const char *const kCurrencyLineFields[11] = { "VAL_KOOD", "ALGSALDO", "D_SUM", "K_SUM", "PER_SALDO",
    "LOPPSALDO", "ALGSALDO_VAL", "D_SUM_VAL", "K_SUM_VAL", "PER_SALDO_VAL", "LOPPSALDO_VAL" };

QList<TGridColumn> CurrencyLineColumns()
{
    const QStringList titles = { QStringLiteral("Val."), QStringLiteral("Algsaldo"),
        QStringLiteral("D. käive"), QStringLiteral("K. käive"), QStringLiteral("Per. saldo"),
        QStringLiteral("Lõppsaldo"), QStringLiteral("Algsaldo val."), QStringLiteral("D. käive val."),
        QStringLiteral("K. käive val."), QStringLiteral("Per. saldo val."),
        QStringLiteral("Lõppsaldo val.") };
    QList<TGridColumn> columns;
    // Field and title meet by index: i = 3 pairs K_SUM with "K. käive". The loop runs over the
    // titles, so there must not be more of them than the eleven fields.
    for (int i = 0; i < titles.size(); ++i)
        columns << TGridColumn { QString::fromLatin1(kCurrencyLineFields[i]), titles.at(i) };
    return columns;
}

QStringList CurrencyLinePrintTitles()
{
    return { _("Val."), _("Algsaldo"), _("Deebetkäive"), _("Kreeditkäive"), _("Perioodi saldo"),
        _("Lõppsaldo"), _("Algsaldo val."), _("D. käive val."), _("K. käive val."), _("Per. saldo val."),
        _("Lõppsaldo val.") };
}

// Rebinds by exact field name, so D_SUM becomes D_SUM_VAL while a text on some other field keeps
// it. A second call finds D_SUM_VAL, matches nothing and changes no binding. The three labels are
// written without a null check and must exist.
void UseCurrencyAmounts(
    const QList<report::DBText *> &rows, report::Label *debit, report::Label *credit, report::Label *balance)
{
    for (report::DBText *text : rows) {
        if (text->DataField == QLatin1String("D_SUM"))
            text->DataField = QStringLiteral("D_SUM_VAL");
        else if (text->DataField == QLatin1String("K_SUM"))
            text->DataField = QStringLiteral("K_SUM_VAL");
        else if (text->DataField == QLatin1String("SALDO"))
            text->DataField = QStringLiteral("SALDO_VAL");
    }
    debit->Caption = _("Deebet val.");
    credit->Caption = _("Kreedit val.");
    balance->Caption = _("Saldo val.");
}

// --- the window -------------------------------------------------------------------

TBalanceWindow::TBalanceWindow(QWidget *owner, const char *name, const QString &caption)
    : TfmMDIBaas(owner)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    // Closing the window also deletes it, so pointers to it must not be used after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    ClientLayout()->addWidget(BuildFilterPanel(*this));
}

TBalanceWindow::~TBalanceWindow() = default;

// The derived window must have set grRead before this call, because the double click is connected
// to it here. Double click and F3 both go through the virtual OpenCurrentEntry, so one override
// changes both.
void TBalanceWindow::SetGrids(TLedgerGrid *lines, TLedgerGrid *rows)
{
    m_lines = lines;
    m_rows = rows;
    connect(grRead, &QTableView::doubleClicked, this, [this] { guarded([this] { OpenCurrentEntry(); }); });
    mnuAvaKanne = AddDocumentCommand(
        "mnuAvaKanne", _("Ava kanne"), QKeySequence(Qt::Key_F3), [this] { OpenCurrentEntry(); });
}

// Either grid may be missing; its dataset is then ignored. CreateReport takes a lines grid without
// a dataset as "nothing to print", so unbinding also turns printing off.
void TBalanceWindow::BindGrids(db::DataSet *lines, db::DataSet *rows)
{
    if (m_lines) m_lines->SetDataSet(lines);
    if (m_rows) m_rows->SetDataSet(rows);
}

QString TBalanceWindow::ShowFilter(db::Query *lines)
{
    const TFilterTexts t = FilterTexts(lines, CompanyStateAccounting());
    ShowFilterTexts(*this, t);
    return t.RRmtpFilt;
}

bool TBalanceWindow::ShowTotalsOrClose(db::Query &lines)
{
    if (lines.IsEmpty()) {
        // Controls are enabled again before the message, which holds this method until it is
        // answered.
        lines.EnableControls();
        ui::messageBox(ui::mtCustom, QString(), _("Antud tingimustele vastab tühi aruanne"), ui::mbOK);
        // The caller must stop on false: the window is on its way out, and no totals were filled
        // in.
        FrameWindow()->close();
        return false;
    }
    ShowBalanceTotals(*this, lines);
    return true;
}

QTableView *TBalanceWindow::GetExtraGrid(QString *)
{
    return nullptr;
}

// Opens an entry when the current row has REA_TYYP 1; a row with REA_TYYP 0, say, is passed over
// silently. A missing grid, a closed or empty dataset, or a dataset lacking either field also ends
// here without a message.
void TBalanceWindow::OpenCurrentEntry()
{
    db::DataSet *rows = m_rows ? m_rows->DataSet() : nullptr;
    if (!rows || !rows->Active() || rows->IsEmpty()) return;
    db::Field *head = rows->FindField(QStringLiteral("HEAD_ID"));
    db::Field *kind = rows->FindField(QStringLiteral("REA_TYYP"));
    if (!head || !kind || kind->AsInteger() != 1) return;
    desktop::OpenEntryVersion(head->AsInteger());
}

std::unique_ptr<TfmDetPrint> TBalanceWindow::NewPrintSetup()
{
    auto setup = std::make_unique<TfmDetPrint>(this);
    setup->cbNaitaNullised->setVisible(true);
    return setup;
}

// Returns null when nothing is bound or the setup is cancelled, so callers must expect both. The
// setup is destroyed on return: NewReport has to copy what it needs from it and keep no reference.
std::unique_ptr<TfmBaasQReport> TBalanceWindow::CreateReport()
{
    // Nothing bound: the window has no module (yet, or any more).
    if (!m_lines || !m_lines->DataSet()) return nullptr;
    std::unique_ptr<TfmDetPrint> setup = NewPrintSetup();
    if (ui::execModal(setup.get()) != ui::mrOk) return nullptr;
    std::unique_ptr<TfmBaasQReport> report = NewReport(*setup);
    // Applied after NewReport, so the general choices of the setup land on a finished report.
    setup->ApplyTo(*report);
    return report;
}

bool TBalanceWindow::PrepareExport(TBaasTxtExport &exporter)
{
    // The rows go whole, hidden columns too; the other grids as shown.
    exporter.AddDataSet(m_rows ? m_rows->DataSet() : nullptr, _("Read"));
    QString title;
    // The title is passed by address and read after the call, so an override that returns a grid
    // should fill it in.
    if (QTableView *extra = GetExtraGrid(&title)) exporter.AddGrid(extra, title);
    exporter.AddGrid(grHead, _("Päised"));
    return true;
}

QString TBalanceWindow::GetDokTyyp()
{
    return QStringLiteral(" ARUANNE");
}

QString TBalanceWindow::GetTehLiik()
{
    return QString();
}

bool TBalanceWindow::AskCopies()
{
    return false;
}

// --- the print --------------------------------------------------------------------

namespace
{

// The filter lines stand 14 apart from 52 to 108; the column titles start 18 below the last one.
const int kTitleTop = 126;

} // namespace

TBalancePrint::TBalancePrint(QObject *owner, const QString &title, bool classifiers)
    : TfmBaasQReport(owner)
{
    QuickRep1->ReportTitle = title;
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    lbKuupaev = PrintLabel(QRBand1, "lbKuupaev", 0, 52);
    lbKonto = PrintLabel(QRBand1, "lbKonto", 0, 66);
    lbAllkonto = PrintLabel(QRBand1, "lbAllkonto", 0, 80);
    lbProjekt = PrintLabel(QRBand1, "lbProjekt", 0, 94);
    lbValuuta = PrintLabel(QRBand1, "lbValuuta", 250, 52);
    lbLeping = PrintLabel(QRBand1, "lbLeping", 250, 66);
    lbRiik = PrintLabel(QRBand1, "lbRiik", 250, 80);
    lbKMKood = PrintLabel(QRBand1, "lbKMKood", 250, 94);
    lbRRmtpFilt = PrintLabel(QRBand1, "lbRRmtpFilt", 0, 108);
    lbPVKlass = PrintLabel(QRBand1, "lbPVKlass", 250, 108);
    // Without classifiers these four labels stay null, which BindLines checks before writing to
    // them.
    if (classifiers) {
        lbOBJKL = PrintLabel(QRBand1, "lbOBJKL", 500, 52);
        lbOMAKAPIT = PrintLabel(QRBand1, "lbOMAKAPIT", 500, 66);
        lbTEGEVUSALA = PrintLabel(QRBand1, "lbTEGEVUSALA", 500, 80);
        lbEMTAK = PrintLabel(QRBand1, "lbEMTAK", 500, 94);
    }
    QRBand1->Height = kTitleTop + 16;
}

report::Label *TBalancePrint::ColumnTitle(
    const char *name, const QString &caption, int left, bool right, int width)
{
    auto *label = PrintLabel(QRBand1, name, left, kTitleTop, caption);
    // With AutoSize off the label keeps its width and the text is pushed to its right edge: left
    // 300 and width 100 end the title at 400, whatever its length.
    if (right) {
        label->AutoSize = false;
        label->Width = width;
        label->Alignment = Qt::AlignRight;
    }
    return label;
}

// The query needs a P_ESITUS_VAL parameter and must outlive the report's use of it, since the
// report keeps the pointer. The state-accounting line comes from the caller, which has it from
// ShowFilter, and not from the texts built here.
void TBalancePrint::BindLines(db::Query *lines, const QString &stateAccountingText)
{
    QuickRep1->DataSet = lines;
    PresentationCurrency = lines->ParamByName(QStringLiteral("P_ESITUS_VAL")).AsString();
    const TFilterTexts t = FilterTexts(lines, CompanyStateAccounting());
    lbKuupaev->setCaption(t.Kuupaev);
    lbKonto->setCaption(t.Konto);
    lbAllkonto->setCaption(t.Allkonto);
    lbProjekt->setCaption(t.Projekt);
    lbValuuta->setCaption(t.Valuuta);
    lbLeping->setCaption(t.Leping);
    lbRiik->setCaption(t.Riik);
    lbKMKood->setCaption(t.KMKood);
    lbPVKlass->setCaption(t.PVKlass);
    lbRRmtpFilt->setCaption(stateAccountingText);
    // The classifier lines, where the print has them.
    for (const auto &[label, text] : { std::pair { lbOBJKL, t.OBJKL }, std::pair { lbOMAKAPIT, t.OMAKAPIT },
             std::pair { lbTEGEVUSALA, t.TEGEVUSALA }, std::pair { lbEMTAK, t.EMTAK } })
        if (label) label->setCaption(text);
}

} // namespace ledger
