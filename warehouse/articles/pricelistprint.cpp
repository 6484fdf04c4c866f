/*
 * Prints or previews a price list or a partner's special prices, using a print form read from the
 * common or the company's forms. Both print functions create their own print data and hand it to
 * runPrintFlow, which opens the data, settles the form and the kind of output, and loads the
 * layout into the report printer. The choice dialog reports the chosen form by moving its dataset
 * to that row, and GetPrintFormStream then reads the current row.
 */
#include "warehouse/articles/pricelistprint.h"

#include "common/printdata/docprinterdata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace
{

// Kept for the life of the program and shared by all price-list prints, so the last choice is
// offered again and also applies when a single form means no dialog is shown.
bool hideEmptyPriceRows = false;

// A missing or closed query counts as no forms. All rows are fetched first so that the count
// covers the whole result.
int formCount(db::Query *forms)
{
    if (!forms || !forms->Active()) return 0;
    forms->FetchAll();
    return forms->RecordCount();
}

QTableView *formGrid(QWidget *parent, db::DataSet *forms, const char *name)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    if (forms && forms->Active()) {
        // Only the form's name is shown; the other columns, the layout itself among them, are
        // hidden. This is set on the dataset's fields before the model is made over them.
        for (int i = 0; i < forms->FieldCount(); ++i)
            forms->Fields(i)->Visible = forms->Fields(i)->FieldName() == QLatin1String("VORM_NIMI");
        forms->FieldByName(QStringLiteral("VORM_NIMI"))->DisplayLabel = _(QStringLiteral("Vormi nimi"));
    }
    grid->setModel(new db::DataSetModel(forms, grid));
    if (forms && forms->Active() && !forms->IsEmpty()) grid->selectRow(0);
    return grid;
}

// The flow both print buttons run over their print data.
struct TPrintRun {
    // References and plain pointers only: the caller's print data has to outlive the run.
    TfmBaasPrinterData &data;
    db::Query *common;
    db::Query *company;
    QIODevice &stream;
    bool priceList;
};

// Returns false when the data doesn't open, no form exists, the user cancels or the layout can't
// be loaded into the stream, and true once the report was printed or previewed.
bool runPrintFlow(TPrintRun run, qint64 id, int option, QWidget *owner)
{
    // Closes the data and rolls back on every way out, exceptions included. Errors are swallowed
    // because the guard runs in a destructor, where a thrown exception would end the program.
    const auto closeData = qScopeGuard([&run] {
        try {
            run.data.CloseAll();
            run.data.RollbackTransactions();
        } catch (...) {
        }
    });
    if (!run.data.OpenData(id)) return false;
    bool common = false;
    const int forms = warehouse::CountPrintForms(run.common, run.company);
    if (forms == 0) {
        ui::messageBox(ui::mtInformation, ui::titleOf(ui::mtInformation),
            _(QStringLiteral("Ühtegi trükivormi ei ole kirjeldatud")), ui::mbOK);
        return false;
    }
    // Both sources count together, so one common and one company form already bring up the dialog.
    // Its preview box then decides the output, and poAsk merely starts with the box ticked.
    if (forms > 1) {
        TfmHKirjaTrykiValik choice(owner, run.company, run.common);
        choice.cbEelvaade->setChecked(option != warehouse::poPrint);
        choice.cbPeidaTyhjad->setChecked(hideEmptyPriceRows);
        if (ui::execModal(&choice) != ui::mrOk) return false;
        common = choice.CommonChosen;
        option = choice.cbEelvaade->isChecked() ? warehouse::poPreview : warehouse::poPrint;
        // Only a price list stores the choice; for special prices the box has no effect on later
        // prints.
        if (run.priceList) hideEmptyPriceRows = choice.cbPeidaTyhjad->isChecked();
    } else if (option == warehouse::poAsk) {
        option = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Hinnakirja väljatrükk")),
                     _(QStringLiteral("Kas soovite eelvaadet ka?")), ui::mbYesNo)
                == ui::mrYes
            ? warehouse::poPreview
            : warehouse::poPrint;
    }
    if (run.priceList) {
        // The cast holds only because PrintPriceList, which passes TfmHKiriPrinterData, is the one
        // caller that sets priceList.
        auto &priceList = static_cast<TfmHKiriPrinterData &>(run.data);
        // The rows are opened again with the parameter, since OpenData ran before the user could
        // choose to hide the empty ones.
        priceList.DOKUMENDI_READ->Close();
        priceList.DOKUMENDI_READ->ParamByName(QStringLiteral("PEIDA_NULLID"))
            .setAsInteger(hideEmptyPriceRows ? 1 : 0);
        priceList.DOKUMENDI_READ->Open();
    }
    QIODevice *layout = warehouse::GetPrintFormStream(run.common, run.company, run.stream, common);
    if (!layout) return false;
    TReportPrinterDialog &printer = *run.data.ReportPrinterDialog1;
    if (option == warehouse::poPrint) {
        printer.LoadFromStream(*layout);
        printer.Print();
    } else if (option == warehouse::poPreview) {
        printer.LoadFromStream(*layout);
        printer.Preview();
    } else
        throw EAppError(QStringLiteral("Ootamatu iPrintOpt"));
    return true;
}

} // namespace

// --- the choice of a print form --------------------------------------------------------

TfmHKirjaTrykiValik::TfmHKirjaTrykiValik(QWidget *owner, db::DataSet *companyForms, db::DataSet *commonForms)
    : QDialog(owner)
    , m_company(companyForms)
    , m_common(commonForms)
{
    setObjectName(QStringLiteral("fmHKirjaTrykiValik"));
    setWindowTitle(_(QStringLiteral("Hinnakirja trükivormi valik")));
    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    gridYldine = formGrid(PageControl1, commonForms, "gridYldine");
    gridFirma = formGrid(PageControl1, companyForms, "gridFirma");
    PageControl1->addTab(gridYldine, _(QStringLiteral("&Üldine")));
    PageControl1->addTab(gridFirma, _(QStringLiteral("&Firma")));
    const auto hasRows = [](db::DataSet *ds) { return ds && ds->Active() && !ds->IsEmpty(); };
    // Starts on the company's tab if it has forms, else on the common one if that has any.
    if (hasRows(companyForms))
        PageControl1->setCurrentWidget(gridFirma);
    else if (hasRows(commonForms))
        PageControl1->setCurrentWidget(gridYldine);
    layout->addWidget(PageControl1, 1);
    cbEelvaade = new QCheckBox(_(QStringLiteral("&Eelvaatega")), this);
    cbEelvaade->setObjectName(QStringLiteral("cbEelvaade"));
    cbPeidaTyhjad = new QCheckBox(_(QStringLiteral("Peida tühjad read")), this);
    cbPeidaTyhjad->setObjectName(QStringLiteral("cbPeidaTyhjad"));
    layout->addWidget(cbEelvaade);
    layout->addWidget(cbPeidaTyhjad);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("&Loobu"), QDialogButtonBox::RejectRole);
    // OK goes to AcceptChoice and not straight to accept, so the dialog can stay open when the
    // visible tab has no forms.
    connect(ok, &QPushButton::clicked, this, &TfmHKirjaTrykiValik::AcceptChoice);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    for (QTableView *grid : { gridYldine, gridFirma })
        connect(grid, &QTableView::doubleClicked, this, &TfmHKirjaTrykiValik::AcceptChoice);
}

void TfmHKirjaTrykiValik::AcceptChoice()
{
    // The visible tab decides, even if only the other one has rows.
    CommonChosen = PageControl1->currentWidget() == gridYldine;
    QTableView *grid = CommonChosen ? gridYldine : gridFirma;
    db::DataSet *forms = CommonChosen ? m_common : m_company;
    if (!forms || !forms->Active() || forms->IsEmpty()) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), _(QStringLiteral("Valik on tühi")), ui::mbOK);
        return;
    }
    const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    // The row is kept within the records: with three records, row 5 would become 2. Without a
    // current cell the first record is taken.
    forms->setRecNo(qBound(0, row, forms->RecordCount() - 1));
    accept();
}

// --- the flows -------------------------------------------------------------------------

namespace warehouse
{

int CountPrintForms(db::Query *commonForms, db::Query *companyForms)
{
    return formCount(commonForms) + formCount(companyForms);
}

// The common flag is a preference, not a demand: if the preferred source is empty, the other is
// used. A single common form is thus found although the flow passes false when no dialog was
// shown.
QIODevice *GetPrintFormStream(db::Query *commonForms, db::Query *companyForms, QIODevice &stream, bool common)
{
    db::Query *forms = common ? commonForms : companyForms;
    if (formCount(forms) == 0) forms = common ? companyForms : commonForms;
    if (formCount(forms) == 0) return nullptr;
    const QByteArray layout = forms->FieldByName(QStringLiteral("VORM_SISU"))->AsBytes();
    if (stream.isOpen()) stream.close();
    if (!stream.open(QIODevice::ReadWrite | QIODevice::Truncate)) return nullptr;
    if (stream.write(layout) != layout.size()) return nullptr;
    // Writing leaves the position at the end, so it is set back for the printer to read the layout
    // from its start.
    stream.seek(0);
    return &stream;
}

bool HideEmptyPriceRows()
{
    return hideEmptyPriceRows;
}

void SetHideEmptyPriceRows(bool hide)
{
    hideEmptyPriceRows = hide;
}

bool PrintPriceList(qint64 hkId, int option, QWidget *owner)
{
    TfmHKiriPrinterData data;
    return runPrintFlow({ data, data.quTrykiVormKesk.get(), data.quTrykiVormFirma.get(), *data.Stream, true },
        hkId, option, owner);
}

bool PrintSpecialPrices(qint64 partId, int option, QWidget *owner)
{
    TfmPartEriHindPrinterData data;
    // Set before the flow starts, because OpenData runs inside it.
    data.ValidOn = QDate::currentDate();
    return runPrintFlow(
        { data, data.quTrykiVormKesk.get(), data.quTrykiVormFirma.get(), *data.Stream, false }, partId,
        option, owner);
}

} // namespace warehouse
