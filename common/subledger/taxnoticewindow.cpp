#include "common/subledger/taxnoticewindow.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

QTableView *noticeGrid(QWidget *parent, const char *name, db::DataSetModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setModel(model);
    return grid;
}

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

TfmMaksuTeatisedAru::TfmMaksuTeatisedAru(TdmTolvarMainData &dm, QWidget *parent)
    : TfmLihtAruBaas(parent)
    , m_data(std::make_unique<TdmMaksuTeatis>(dm))
{
    setObjectName(QStringLiteral("fmMaksuTeatisedAru"));
    setWindowTitle(_(QStringLiteral("Maksuteatis")));

    m_readModel = new db::DataSetModel(nullptr, this);
    m_kokkuModel = new db::DataSetModel(nullptr, this);
    auto *layout = static_cast<QVBoxLayout *>(Panel1->layout());
    layout->removeWidget(DBGrid1);
    Splitter2 = new QSplitter(Qt::Vertical, Panel1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    DBGrid1->setParent(Splitter2);
    Splitter2->addWidget(DBGrid1);
    DBGrid2 = noticeGrid(Splitter2, "DBGrid2", m_readModel);
    Splitter2->addWidget(DBGrid2);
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

    SetReportDataSet(&m_data->tamAruPais);
    m_data->tamAruPais.AfterScroll = [this](db::DataSet &) { m_data->FollowCurrentLine(); };
}

TfmMaksuTeatisedAru::~TfmMaksuTeatisedAru()
{
    SetReportDataSet(nullptr);
    m_readModel->setDataSet(nullptr);
    m_kokkuModel->setDataSet(nullptr);
    m_data->tamAruPais.AfterScroll = nullptr;
}

void TfmMaksuTeatisedAru::RunReport()
{
    TMyHourGlass wait;
    SetReportDataSet(nullptr);
    m_readModel->setDataSet(nullptr);
    m_kokkuModel->setDataSet(nullptr);
    SetParams();
    try {
        m_data->Run();
    } catch (const EAppError &e) {
        // Nothing to show: the notice has no lines.
        panKokku->hide();
        ui::MessageDlg(e.message(), ui::mtError, ui::mbOK);
        return;
    }
    showColumns();
}

void TfmMaksuTeatisedAru::Refresh()
{
    TMyHourGlass wait;
    m_data->Refresh();
    showColumns();
}

void TfmMaksuTeatisedAru::showColumns()
{
    const bool interest = P().InterestOption > 0;
    const bool totals = m_data->TotalsShown;
    db::MemTable &pais = m_data->tamAruPais, &read = m_data->tamAruRead, &kokku = m_data->tamKokku;
    for (db::MemTable *t : { &pais, &read, &kokku }) {
        prepareColumns(*t);
        labelSums(*t, interest);
    }
    label(pais, "KOGUJA_NIMI", _(QStringLiteral("Koguja_nimi")));
    label(pais, "ML_GR_NIMI", _(QStringLiteral("Maksulik")));
    label(read, "ML_NIMI", _(QStringLiteral("Maksuliik")));
    label(kokku, "KOGUJA_NIMI", _(QStringLiteral("Koguja_nimi")));
    db::MemTable &withPrepayment = totals ? kokku : pais;
    label(withPrepayment, "ETTEM_KONTO_JAAK", _(QStringLiteral("EttemKontoJääk")), m_data->PrepaymentOn);
    label(withPrepayment, "TASUDA", _(QStringLiteral("Tasuda")), m_data->PrepaymentOn);
    label(pais, "MAKSUAEG", _(QStringLiteral("Maksuaeg")));
    label(pais, "MAKSUAEG_KUUP", _(QStringLiteral("Maksuaeg_kp")));
    bool anyDue = false, anyDueDate = false;
    for (kokku.First(); !kokku.Eof(); kokku.Next()) {
        anyDue = anyDue || !kokku.FieldByName(QStringLiteral("MAKSUAEG"))->AsString().trimmed().isEmpty();
        anyDueDate = anyDueDate || !kokku.FieldByName(QStringLiteral("MAKSUAEG_KUUP"))->IsNull();
    }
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
    if (p.InterestOption == 2 && p.InterestDate.isValid())
        lbAruParams->addItem(_(QStringLiteral("Intressikuupäev: ")) + date(p.InterestDate));
    else if (p.InterestOption == 1 && p.TaxBalanceDate.isValid())
        lbAruParams->addItem(_(QStringLiteral("Intressikuupäev: ")) + date(p.TaxBalanceDate));
    if (p.PrepaymentWanted) {
        const QDate d = p.PrepaymentDate.isValid() ? p.PrepaymentDate : p.TaxBalanceDate;
        lbAruParams->addItem(_(QStringLiteral("Ettemaksukonto seisu kuup: ")) + date(d));
    }
    if (!p.Country.isEmpty()) lbAruParams->addItem(_(QStringLiteral("Riik: ")) + p.Country);
    lbAruParams->addItem(_(QStringLiteral("Esitusvaluuta: ")) + p.Currency);
    setWindowTitle(p.Name + QLatin1Char(' ') + p.PeriodText());
}

bool TfmMaksuTeatisedAru::PrepareExport(TTxtExporter &exporter)
{
    exporter.AddGrid(DBGrid1, _(QStringLiteral("Maksuread")));
    exporter.AddGrid(DBGrid2, _(QStringLiteral("Maksuliigid")));
    if (m_data->TotalsShown) exporter.AddGrid(DBGrid3, _(QStringLiteral("Kokku")));
    return true;
}

QString TfmMaksuTeatisedAru::GetDefaultFileName(const QString &extension)
{
    const TMaksuTeatisParams &p = P();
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
    if (TSaveCompList *list = SaveCompList()) {
        list->AddControl(Splitter1, QString(), QString());
        list->AddControl(Splitter2, QString(), QString());
        list->AddControl(splKokku, QString(), QString());
    }
}
