/*
 * Shows one computed tax notice in up to three grids (lines, the tax kinds of the current line,
 * collector totals) and passes it on to print, PDF, export and a payment file. The figures live in
 * the TdmMaksuTeatis object the window owns; scrolling its lines refilters the tax kinds. The
 * parameters must be set before RunReport, which detaches the grids, computes, and lets
 * showColumns label the columns and attach the tables again. Printing copies the tables into a
 * separate print module and then restores the filter and the current rows. The payment dialog is
 * supplied from outside through SetPaymentFileDialog.
 */
#include "common/subledger/taxnoticewindow.h"

#include "common/dbcore/maindata.h"
#include "common/printdata/docprinterdata.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/printconfirm.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// The model may still be without a table; showColumns supplies one after the calculation.
QTableView *noticeGrid(QWidget *parent, const char *name, db::DataSetModel *model)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setModel(model);
    return grid;
}

// A name the table lacks is passed over, so that one set of captions can serve tables with
// different columns.
void label(db::DataSet &ds, const char *name, const QString &caption, bool visible = true)
{
    if (db::Field *f = ds.FindField(QLatin1String(name))) {
        f->DisplayLabel = caption;
        f->Visible = visible;
    }
}

// Every column hidden but the ones labelled afterwards; amounts "#,##0.00".
void prepareColumns(db::DataSet &ds)
{
    for (int i = 0; i < ds.FieldCount(); ++i) {
        db::Field *f = ds.Fields(i);
        f->Visible = false;
        if (f->DataType() == db::FieldType::Float) f->DisplayFormat = QStringLiteral("#,##0.00");
    }
}

// A negative prepayment balance pays nothing: it is drawn red so that it is
// not read as a credit.
class TNegativePrepaymentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the whole option, palette included, so the red has to be set after
        // it.
        QStyledItemDelegate::initStyleOption(option, index);
        // The field behind a column is known only through DataSetModel; with another model the
        // cell keeps its normal colour.
        const auto *model = qobject_cast<const db::DataSetModel *>(index.model());
        const db::Field *field = model ? model->fieldOfColumn(index.column()) : nullptr;
        if (field && field->FieldName() == QLatin1String("ETTEM_KONTO_JAAK")
            && index.data(Qt::EditRole).isValid() && index.data(Qt::EditRole).toDouble() < 0)
            option->palette.setColor(QPalette::Text, Qt::red);
    }
};

// One dialog function is shared by the notice windows. The static is created at first use and
// stays empty until SetPaymentFileDialog fills it, which mnuLooMakseFailClick checks for.
taxnotice::PaymentFileDialog &paymentFileDialog()
{
    static taxnotice::PaymentFileDialog dialog;
    return dialog;
}

// Interest columns get their captions even when hidden; the flag decides only whether they show.
void labelSums(db::DataSet &ds, bool interest)
{
    label(ds, "PER_SUMMA", _(QStringLiteral("Perioodil")));
    label(ds, "KOKKU_SUMMA", _(QStringLiteral("Per.lõpuks")));
    label(ds, "KOKKU_INTR", _(QStringLiteral("Intr.per.lõpuks")), interest);
    label(ds, "PEALE_PER_SUMMA", _(QStringLiteral("Tasut.per.lõpust")));
    label(ds, "MAKSU_JAAK", _(QStringLiteral("Maksujääk")));
    label(ds, "INTR_JAAK", _(QStringLiteral("Intr.jääk")), interest);
}

} // namespace

// Returns the function that was set before, so a caller can replace it for a while and then put it
// back.
taxnotice::PaymentFileDialog taxnotice::SetPaymentFileDialog(PaymentFileDialog dialog)
{
    PaymentFileDialog previous = std::move(paymentFileDialog());
    paymentFileDialog() = std::move(dialog);
    return previous;
}

TfmMaksuTeatisedAru::TfmMaksuTeatisedAru(TdmTolvarMainData &dm, QWidget *parent)
    : TfmLihtAruBaas(parent)
    , m_data(std::make_unique<TdmMaksuTeatis>(dm))
{
    setObjectName(QStringLiteral("fmMaksuTeatisedAru"));
    setWindowTitle(_(QStringLiteral("Maksuteatis")));

    m_readModel = new db::DataSetModel(nullptr, this);
    m_kokkuModel = new db::DataSetModel(nullptr, this);
    // The cast is unchecked: it relies on the base form having given Panel1 a QVBoxLayout.
    auto *layout = static_cast<QVBoxLayout *>(Panel1->layout());
    // The base form's grid is taken out of its layout and moved into a splitter, where it shares
    // the height with the tax kinds.
    layout->removeWidget(DBGrid1);
    Splitter2 = new QSplitter(Qt::Vertical, Panel1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    DBGrid1->setParent(Splitter2);
    Splitter2->addWidget(DBGrid1);
    DBGrid2 = noticeGrid(Splitter2, "DBGrid2", m_readModel);
    Splitter2->addWidget(DBGrid2);
    // The outer splitter holds the inner one and the totals panel, so hiding the totals gives
    // their space to the two upper grids without changing how they are nested.
    splKokku = new QSplitter(Qt::Vertical, Panel1);
    splKokku->setObjectName(QStringLiteral("splKokku"));
    splKokku->addWidget(Splitter2);
    panKokku = new QWidget(splKokku);
    panKokku->setObjectName(QStringLiteral("panKokku"));
    auto *kokkuLayout = new QVBoxLayout(panKokku);
    kokkuLayout->setContentsMargins(0, 0, 0, 0);
    kokkuLayout->addWidget(new QLabel(_(QStringLiteral("  Kokku:")), panKokku));
    DBGrid3 = noticeGrid(panKokku, "DBGrid3", m_kokkuModel);
    kokkuLayout->addWidget(DBGrid3);
    splKokku->addWidget(panKokku);
    panKokku->hide();
    layout->addWidget(splKokku);

    // Both grids need the delegate, since the prepayment balance is shown in the totals when there
    // are any and in the lines otherwise.
    DBGrid1->setItemDelegate(new TNegativePrepaymentDelegate(DBGrid1));
    DBGrid3->setItemDelegate(new TNegativePrepaymentDelegate(DBGrid3));

    mnuLooMakseFail = new QAction(_(QStringLiteral("Maksefaili koostamine")), this);
    mnuLooMakseFail->setObjectName(QStringLiteral("mnuLooMakseFail"));
    Dokument1->addSeparator();
    Dokument1->addAction(mnuLooMakseFail);
    connect(
        mnuLooMakseFail, &QAction::triggered, this, [this] { guarded([this] { mnuLooMakseFailClick(); }); });

    SetReportDataSet(&m_data->tamAruPais);
    // The handler captures this and m_data, so the destructor has to remove it.
    m_data->tamAruPais.AfterScroll = [this](db::DataSet &) { m_data->FollowCurrentLine(); };
}

TfmMaksuTeatisedAru::~TfmMaksuTeatisedAru()
{
    // m_data is destroyed as a member before QObject deletes the child models and grids. They are
    // detached first so that none of them still points at a table that is gone.
    SetReportDataSet(nullptr);
    m_readModel->setDataSet(nullptr);
    m_kokkuModel->setDataSet(nullptr);
    m_data->tamAruPais.AfterScroll = nullptr;
}

void TfmMaksuTeatisedAru::RunReport()
{
    TMyHourGlass wait;
    // Run rebuilds the tables, so no grid may be attached to them meanwhile; showColumns attaches
    // them again.
    SetReportDataSet(nullptr);
    m_readModel->setDataSet(nullptr);
    m_kokkuModel->setDataSet(nullptr);
    // Filled before the calculation, so the title and the parameter list are right even when Run
    // raises.
    SetParams();
    try {
        m_data->Run();
    } catch (const EAppError &e) {
        // Nothing to show: the notice has no lines.
        panKokku->hide();
        ui::MessageDlg(e.message(), ui::mtError, ui::mbOK);
        // showColumns is not reached, so the grids stay detached and empty. Exceptions other than
        // EAppError go on to the caller.
        return;
    }
    showColumns();
}

void TfmMaksuTeatisedAru::Refresh()
{
    TMyHourGlass wait;
    // The grids stay attached here, unlike in RunReport, because this only reads the sums again
    // and keeps the lines.
    m_data->Refresh();
    showColumns();
}

void TfmMaksuTeatisedAru::showColumns()
{
    const bool interest = P().InterestOption > 0;
    const bool totals = m_data->TotalsShown;
    db::MemTable &pais = m_data->tamAruPais, &read = m_data->tamAruRead, &kokku = m_data->tamKokku;
    // Each pass first hides every column and then shows the wanted ones, so nothing stays visible
    // from an earlier run with interest or prepayment.
    for (db::MemTable *t : { &pais, &read, &kokku }) {
        prepareColumns(*t);
        labelSums(*t, interest);
    }
    label(pais, "KOGUJA_NIMI", _(QStringLiteral("Koguja_nimi")));
    label(pais, "ML_GR_NIMI", _(QStringLiteral("Maksulik")));
    label(read, "ML_NIMI", _(QStringLiteral("Maksuliik")));
    label(kokku, "KOGUJA_NIMI", _(QStringLiteral("Koguja_nimi")));
    // The prepayment balance and the amount to pay appear in one table only: with totals shown
    // they stay hidden in the lines, where prepareColumns has hidden them.
    db::MemTable &withPrepayment = totals ? kokku : pais;
    label(withPrepayment, "ETTEM_KONTO_JAAK", _(QStringLiteral("EttemKontoJääk")), m_data->PrepaymentOn);
    label(withPrepayment, "TASUDA", _(QStringLiteral("Tasuda")), m_data->PrepaymentOn);
    label(pais, "MAKSUAEG", _(QStringLiteral("Maksuaeg")));
    label(pais, "MAKSUAEG_KUUP", _(QStringLiteral("Maksuaeg_kp")));
    bool anyDue = false, anyDueDate = false;
    // The totals show a due column if at least one row has a value in it: with three rows and one
    // filled MAKSUAEG the column is visible. An empty table leaves both flags false and both
    // columns hidden.
    for (kokku.First(); !kokku.Eof(); kokku.Next()) {
        anyDue = anyDue || !kokku.FieldByName(QStringLiteral("MAKSUAEG"))->AsString().trimmed().isEmpty();
        anyDueDate = anyDueDate || !kokku.FieldByName(QStringLiteral("MAKSUAEG_KUUP"))->IsNull();
    }
    // The loop ends past the last row; going back gives the totals a current row again, which
    // Payment reads.
    kokku.First();
    label(kokku, "MAKSUAEG", _(QStringLiteral("Maksuaeg")), anyDue);
    label(kokku, "MAKSUAEG_KUUP", _(QStringLiteral("Maksuaeg_kp")), anyDueDate);
    SetReportDataSet(&pais);
    m_readModel->setDataSet(&read);
    m_kokkuModel->setDataSet(&kokku);
    panKokku->setVisible(totals);
}

void TfmMaksuTeatisedAru::SetParams()
{
    const TMaksuTeatisParams &p = P();
    const auto date = [](const QDate &d) { return d.toString(QStringLiteral("dd.MM.yyyy")); };
    lbAruParams->clear();
    lbAruParams->addItem(_(QStringLiteral("Periood: ")) + p.PeriodText());
    if (p.TaxBalanceDate.isValid())
        lbAruParams->addItem(_(QStringLiteral("Maksusaldo kuup: ")) + date(p.TaxBalanceDate));
    // Option 2 lists the date chosen for interest and option 1 the tax balance date; when that
    // date is null, the line is left out.
    if (p.InterestOption == 2 && p.InterestDate.isValid())
        lbAruParams->addItem(_(QStringLiteral("Intressikuupäev: ")) + date(p.InterestDate));
    else if (p.InterestOption == 1 && p.TaxBalanceDate.isValid())
        lbAruParams->addItem(_(QStringLiteral("Intressikuupäev: ")) + date(p.TaxBalanceDate));
    if (p.PrepaymentWanted) {
        // The balance date stands in for a null prepayment date, as it does in the printed
        // heading.
        const QDate d = p.PrepaymentDate.isValid() ? p.PrepaymentDate : p.TaxBalanceDate;
        lbAruParams->addItem(_(QStringLiteral("Ettemaksukonto seisu kuup: ")) + date(d));
    }
    if (!p.Country.isEmpty()) lbAruParams->addItem(_(QStringLiteral("Riik: ")) + p.Country);
    lbAruParams->addItem(_(QStringLiteral("Esitusvaluuta: ")) + p.Currency);
    setWindowTitle(p.Name + QLatin1Char(' ') + p.PeriodText());
}

bool TfmMaksuTeatisedAru::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(DBGrid1, _(QStringLiteral("Maksuread")));
    exporter.AddGrid(DBGrid2, _(QStringLiteral("Maksuliigid")));
    // The third grid is exported only when its panel is visible to the user.
    if (m_data->TotalsShown) exporter.AddGrid(DBGrid3, _(QStringLiteral("Kokku")));
    return true;
}

QString TfmMaksuTeatisedAru::GetDefaultFileName(const QString &extension)
{
    const TMaksuTeatisParams &p = P();
    // For company AB, group TM, March 2018 and balance date 10.04.2018 the name is
    // "Mt-AB-TM-201803-20180410" plus the extension, which must bring its own dot. The group part
    // is dropped for a notice of all groups and the last part when there is no balance date.
    QString name = QStringLiteral("Mt-") + dmMainData->CompanyCode.trimmed() + QLatin1Char('-');
    if (!p.AllGroups && !p.GroupCode.trimmed().isEmpty()) name += p.GroupCode.trimmed() + QLatin1Char('-');
    name += QStringLiteral("%1%2").arg(p.Year).arg(p.Month, 2, 10, QLatin1Char('0'));
    if (p.TaxBalanceDate.isValid())
        name += QLatin1Char('-') + p.TaxBalanceDate.toString(QStringLiteral("yyyyMMdd"));
    return name + extension;
}

QString TfmMaksuTeatisedAru::GetExportBaseName()
{
    return QStringLiteral("Maksuteated");
}

void TfmMaksuTeatisedAru::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    // Without a list the splitter positions are simply not registered.
    if (TSaveCompList *list = SaveCompList()) {
        list->AddControl(Splitter1, QString(), QString());
        list->AddControl(Splitter2, QString(), QString());
        list->AddControl(splKokku, QString(), QString());
    }
}

// --- printing ---------------------------------------------------------------------

void TfmMaksuTeatisedAru::Print(int)
{
    // The job is registered only after PrintNotice reports success, so a cancelled setup or a
    // missing form registers nothing. Preview works the same way, while ExportPdf does not
    // register from here.
    if (PrintNotice(taxnotice::PrintOption::Print)) RegisterServiceJob(QString(), QString(), QDate(), 1);
}

void TfmMaksuTeatisedAru::Preview()
{
    if (PrintNotice(taxnotice::PrintOption::Preview)) RegisterServiceJob(QString(), QString(), QDate(), 1);
}

bool TfmMaksuTeatisedAru::ExportPdf(const QString &fileName, bool)
{
    return PrintNotice(taxnotice::PrintOption::Pdf, fileName);
}

bool TfmMaksuTeatisedAru::FillServiceRegistration(TServiceRegistration &registration)
{
    const TMaksuTeatisParams &p = P();
    // ReadNoticeGroup supplies the article, and OpenTaxNotices does not call it for a notice of
    // all groups, so such a notice ends here with false.
    if (p.ArticleId.trimmed().isEmpty()) return false;
    registration.Code = p.ArticleId.trimmed();
    registration.Date = Today();
    registration.Quantity = 1.0;
    registration.Name = p.ArticleName.trimmed();
    registration.Description = Caption();
    return true;
}

namespace
{

// Copies every row of the window's table into the print table; the window's
// current row stays where it was.
void copyForPrint(db::MemTable &from, db::MemTable &to)
{
    // A table that is not open is skipped and the print table is left as it was.
    if (!from.Active()) return;
    const int row = from.RecNo();
    CopyAllRecords(from, to, true);
    if (row >= 0) from.setRecNo(row);
}

void setDate(db::DataSet &ds, const char *name, const QDate &date)
{
    // An invalid date writes nothing, so the field of the newly appended row keeps its initial
    // state.
    if (date.isValid()) ds.FieldByName(QLatin1String(name))->setAsDate(date);
}

} // namespace

bool TfmMaksuTeatisedAru::PrintNotice(taxnotice::PrintOption option, const QString &fileName)
{
    if (!CanPrint()) return false;
    const TMaksuTeatisParams &p = P();
    TdmMaksuTeatis &d = *m_data;
    TfmMaksuTeatisPrinterData data;
    // Closes the print data on every way out, including the early returns and exceptions. Errors
    // from closing are swallowed because the guard may run during stack unwinding, where a second
    // exception would end the program.
    const auto closer = rtl::onScopeExit([&data] {
        try {
            data.CloseAll();
        } catch (...) {
        }
    });
    data.OpenData(0);
    // Tested before the setup dialog opens, so the user is not asked for a printer when there is
    // no form to print.
    if (data.quTrykiVormKesk->IsEmpty()) {
        ui::MessageDlg(_(QStringLiteral("Trükivorm kirjeldamata !")), ui::mtError, ui::mbOK);
        return false;
    }

    TfmBaasPrintSetup setup(this);
    setup.cbSelgitusMitmelReal->hide();
    // The setup dialog's archive check box is reused here: with a new caption it carries the
    // choice to print in the other language.
    setup.cbArhiiviRtykk->show();
    setup.cbArhiiviRtykk->setText(_(QStringLiteral("Kasuta teist keelt")));
    // No open company row, no such field or a null value all leave the box unticked; the user can
    // still tick it.
    const db::Field *secondLanguage = data.OMA_FIRMA->Active() && !data.OMA_FIRMA->IsEmpty()
        ? data.OMA_FIRMA->FindField(QStringLiteral("KASUTA_TEIST_KEELT"))
        : nullptr;
    setup.cbArhiiviRtykk->setChecked(
        secondLanguage && !secondLanguage->IsNull() && secondLanguage->AsInteger() != 0);
    if (ui::execModal(&setup) != ui::mrOk) return false;
    data.ReportPrinterDialog1->PrinterSettings = setup.GetReport()->PrinterSettings;
    data.ReportPrinterDialog1->UsePrinterSettings = true;

    TMyHourGlass wait;
    db::MemTable &head = data.DOKUMENDI_PAIS;
    // The heading is a single row, so whatever the table holds is removed first.
    head.EmptyTable();
    head.Append();
    setDate(head, "PER_ALGUS", p.PeriodStart());
    setDate(head, "PER_LOPP", p.PeriodEnd());
    head.FieldByName(QStringLiteral("KOOSTAM_AEG"))->setValue(d.KoostamAeg);
    head.FieldByName(QStringLiteral("NIMI"))->setAsString(p.Name);
    head.FieldByName(QStringLiteral("NIMI_2"))->setAsString(p.Name2);
    head.FieldByName(QStringLiteral("KOOND"))->setAsInteger(p.AllGroups ? 1 : 0);
    setDate(head, "MAKSUSALDO_KUUP", p.TaxBalanceDate);
    if (p.InterestOption == 2)
        setDate(head, "INTR_KUUP", p.InterestDate);
    else if (p.InterestOption == 1)
        setDate(head, "INTR_KUUP", p.TaxBalanceDate);
    // PrepaymentOn is used rather than the user's wish: when prepayment was asked for but no
    // collector has such an account, the form gets 0 and no date.
    head.FieldByName(QStringLiteral("ETTEM_KONTO_JAAK_ARVUTATUD"))->setAsInteger(d.PrepaymentOn ? 1 : 0);
    if (d.PrepaymentOn)
        setDate(
            head, "ETTEM_KONTO_JAAGI_KUUP", p.PrepaymentDate.isValid() ? p.PrepaymentDate : p.TaxBalanceDate);
    // Carries the option number 0, 1 or 2, not just yes or no.
    head.FieldByName(QStringLiteral("NAITA_INTRESS"))->setAsInteger(p.InterestOption);
    if (!p.Country.isEmpty()) head.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(p.Country);
    head.FieldByName(QStringLiteral("NAITA_KOKKU_READ"))->setAsInteger(d.TotalsShown ? 1 : 0);
    head.FieldByName(QStringLiteral("KASUTA_TEIST_KEELT"))
        ->setAsInteger(setup.cbArhiiviRtykk->isChecked() ? 1 : 0);
    head.FieldByName(QStringLiteral("ESITUS_VAL_KOOD"))->setAsString(p.Currency);
    head.Post();

    // Every tax kind goes to the print, whichever line the window shows; the
    // details first, so that moving over the printed lines finds them.
    const int kindRow = d.tamAruRead.RecNo();
    d.tamAruRead.setFiltered(false);
    {
        // Restores the window when the block ends, even if a copy raises. The filter comes back
        // before the row, because kindRow was counted among the filtered rows; the range check
        // covers a filtered table that now has fewer.
        const auto refilter = rtl::onScopeExit([&d, kindRow] {
            d.FollowCurrentLine();
            if (kindRow >= 0 && kindRow < d.tamAruRead.RecordCount()) d.tamAruRead.setRecNo(kindRow);
        });
        copyForPrint(d.tamAruRead, data.DOKUMENDI_REA_DETAILID);
        // Moving through tamAruPais calls FollowCurrentLine through AfterScroll, which can put the
        // filter back on tamAruRead. Copied in the other order, the print could lack the tax kinds
        // of the other lines.
        copyForPrint(d.tamAruPais, data.DOKUMENDI_READ);
    }
    copyForPrint(d.tamKokku, data.DOK_KOKKU_READ);
    copyForPrint(d.MAKSUKOGUJA_PANGAKONTOD, data.MAKSUKOGUJA_PANGAKONTOD);
    data.DOKUMENDI_READ.First();

    // The first form found is the one used, for print, preview and PDF alike.
    data.quTrykiVormKesk->First();
    const QByteArray form = data.quTrykiVormKesk->FieldByName(QStringLiteral("VORM_SISU"))->AsBytes();
    switch (option) {
    case taxnotice::PrintOption::Print:
        data.PrintForm(form);
        return true;
    case taxnotice::PrintOption::Preview:
        data.PreviewForm(form);
        return true;
    case taxnotice::PrintOption::Pdf:
        if (fileName.trimmed().isEmpty()) throw EAppError(_(QStringLiteral("Failinimi väärtustamata !")));
        return data.ExportFormToPdf(form, fileName);
    }
    // Reached only by a value outside the enumeration; raising keeps the callers from taking it
    // for success.
    throw EAppError(QStringLiteral("Ootamatu iPrintOpt"));
}

// --- the payment file -------------------------------------------------------------

TMaksuTeatisMakseFail TfmMaksuTeatisedAru::PaymentFileData()
{
    const TMaksuTeatisPayment pay = m_data->Payment();
    TMaksuTeatisMakseFail out;
    out.Payee = pay.Payee;
    // A payment without a date hands over an empty text instead of a made-up day.
    if (pay.ValueDate.isValid()) out.ValueDate = DateToText(rtl::toDateTime(pay.ValueDate));
    out.Amount = db::formatFloat(QStringLiteral("#,##0.00"), pay.Amount);
    out.Currency = P().Currency;
    out.Reference = pay.Reference;
    out.Explanation = pay.Explanation;
    return out;
}

void TfmMaksuTeatisedAru::mnuLooMakseFailClick()
{
    const taxnotice::PaymentFileDialog &dialog = paymentFileDialog();
    if (!dialog) throw EAppError(_(QStringLiteral("Maksefaili koostamine ei ole saadaval")));
    // Taken before the filter changes, and its payee is what the accounts are then filtered by.
    const TMaksuTeatisMakseFail payment = PaymentFileData();
    TdmMaksuTeatis &d = *m_data;
    // Only the payee's accounts are offered while the dialog is open.
    d.CollectorFilter = payment.Payee;
    // CollectorFilter is just a string the filter reads, so the filter is switched off and on to
    // have the rows tested against the new payee.
    d.MAKSUKOGUJA_PANGAKONTOD.setFiltered(false);
    d.MAKSUKOGUJA_PANGAKONTOD.setFiltered(true);
    // Runs even if the dialog raises. The string is cleared before the filter is switched on
    // again, which lets the accounts of all collectors through.
    const auto unfilter = rtl::onScopeExit([&d] {
        d.CollectorFilter.clear();
        d.MAKSUKOGUJA_PANGAKONTOD.setFiltered(false);
        d.MAKSUKOGUJA_PANGAKONTOD.setFiltered(true);
    });
    d.MAKSUKOGUJA_PANGAKONTOD.First();
    dialog(this, payment, d.MAKSUKOGUJA_PANGAKONTOD);
}
