/*
 * Holds what the asset reports share: the run that loads a report, the depreciation forecast for
 * rows not computed far enough, and the date edits and buttons of the parameter dialogs. A run
 * opens the report's query, copies its rows into a memory table, lets the derived report compute
 * its own columns row by row, then sums the chosen columns into a one-row totals table. The
 * forecaster is made on first use and dropped at the start of each load, so one instance serves
 * the rows of one load. Derived reports steer all this through virtual methods and must supply a
 * VAJA_ARVUTADA field, which the load looks up by name.
 */
#include "fixedassets/pvaruanded/pvaruabi.h"

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/simpledynreport.h"
#include "common/shell/txtexport.h"
#include "fixedassets/pvaruanded/pvarutrykk.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

double PvRaha4(double value)
{
    // nearbyint rounds half to even in the default rounding mode.
    return std::nearbyint(value * 10000.0) / 10000.0;
}

namespace
{

// Compares names case-sensitively and gives -1 for a missing field, which callers must test before
// using the index.
int indexOf(const db::DataSet &ds, const char *name)
{
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i)->FieldName() == QLatin1String(name)) return i;
    return -1;
}

// The interval text in red where what is stored is out of date.
class TVajaArvutadaDelegate : public QStyledItemDelegate
{
public:
    TVajaArvutadaDelegate(db::DataSetModel *model, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills option->text, which the test below depends on. The view's row number
        // is used directly as the dataset's row number.
        QStyledItemDelegate::initStyleOption(option, index);
        const db::Field *column = m_model->fieldOfColumn(index.column());
        db::DataSet *ds = m_model->dataSet();
        if (!ds || !column || column->FieldName() != QLatin1String("VAJA_ARVUTADA")) return;
        if (!option->text.isEmpty() && PvAruVananenud(*ds, index.row()))
            option->palette.setColor(QPalette::Text, Qt::red);
    }

private:
    db::DataSetModel *m_model;
};

} // namespace

// Tells a recomputation from a first computation. Computed to 31 March with a forecast from 1
// March means stored days are being redone, so true; a forecast from 1 April merely continues, so
// false. A missing column or an empty day also gives false.
bool PvAruVananenud(const db::DataSet &rows, int row)
{
    const int kuni = indexOf(rows, "ARVUTATUD_KUNI");
    const int alates = indexOf(rows, "ARVUTA_ALATES");
    if (kuni < 0 || alates < 0) return false;
    const QDate arvutatud = rows.valueAt(row, kuni).toDate();
    const QDate algus = rows.valueAt(row, alates).toDate();
    return arvutatud.isValid() && algus.isValid() && arvutatud >= algus;
}

// --- the forecast ---------------------------------------------------------------------

struct TPvAruEnnustus::Impl {
    QString esitusVal;
    // Stays empty until the first Arvuta, so a report that forecasts nothing never starts a
    // computation.
    std::unique_ptr<TPvKompAmort> amort;
};

TPvAruEnnustus::TPvAruEnnustus(const QString &esitusVal)
    : d(std::make_unique<Impl>())
{
    d->esitusVal = esitusVal;
}

TPvAruEnnustus::~TPvAruEnnustus() = default;

// Forecasts one component up to the day kuni. False means that a data module is absent, no start
// was found or the computation failed; tulemus is then untouched, so callers keep their stored
// figures.
bool TPvAruEnnustus::Arvuta(const TPvAruRida &rida, const QDate &kuni, TPvAruArvutus &tulemus)
{
    if (!dmTolvarMainData || !dmPohiVarad) return false;
    if (!d->amort) {
        d->amort = std::make_unique<TPvKompAmort>(*dmTolvarMainData, *dmPohiVarad);
        // Started once and reused by later calls on this object.
        d->amort->AlustaArvutust();
    }
    TPvAmortAlgus paevad;
    if (!d->amort->GetAmortAlgus(rida, false, false, kuni, paevad)) return false;
    TPvAmortTulemus t;
    if (!d->amort->ArvutaKompAmort(rida.pvId, rida.kompId, d->esitusVal, false, nullptr, paevad, &t))
        return false;
    // Reached only after both steps succeed: GetAmortAlgus sets the days of the interval, and
    // ArvutaKompAmort works from those days to give the amounts.
    tulemus.algus = paevad.algus;
    tulemus.lopp = paevad.lopp;
    tulemus.viimaneAmortKuup = t.viimaneAmortKuup;
    tulemus.enneArvutust = t.esimeneArvAmort;
    tulemus.arvutatud = t.arvutatudRaha;
    tulemus.jaakPeale = t.jaakPeale;
    return true;
}

// --- the report base ------------------------------------------------------------------

TfmPvAruBaas::TfmPvAruBaas(QWidget *parent)
    : TfmLihtAruBaas(parent)
{
    if (dmTolvarMainData) EsitusVal = dmTolvarMainData->GetBaseCurrency(QDate::currentDate());
    tamAruanne.Name = QStringLiteral("tamAruanne");
    tamKoikKokku.Name = QStringLiteral("tamKoikKokku");
    SetReportDataSet(&tamAruanne);
    DBGrid1->setItemDelegate(new TVajaArvutadaDelegate(ReportModel(), DBGrid1));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        guarded([this] {
            if (Host.AvaPvKaart && tamAruanne.Active() && !tamAruanne.IsEmpty()) Host.AvaPvKaart(tamAruanne);
        });
    });

    dbgrKoikKokku = new TDataSetGrid(Panel1);
    dbgrKoikKokku->setObjectName(QStringLiteral("dbgrKoikKokku"));
    dbgrKoikKokku->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The totals table holds a single row, so the grid is kept to about four text lines and leaves
    // the space to the main grid.
    dbgrKoikKokku->setMaximumHeight(dbgrKoikKokku->fontMetrics().height() * 4);
    m_totalsModel = new db::DataSetModel(&tamKoikKokku, this);
    dbgrKoikKokku->setModel(m_totalsModel);
    Panel1->layout()->addWidget(dbgrKoikKokku);
}

TfmPvAruBaas::~TfmPvAruBaas()
{
    // Qt deletes the totals model as a child of this window only after the memory tables are gone,
    // so the models must let go of the tables here.
    m_totalsModel->setDataSet(nullptr);
    SetReportDataSet(nullptr);
}

// Nothing to build: a derived report sets its SQL on quAruanne itself, and loeAruanne only fills
// in the parameters.
void TfmPvAruBaas::BuildSql(QStringList &)
{
}

bool TfmPvAruBaas::CanSortBy(QTableView *grid, const QString &)
{
    return grid == DBGrid1;
}

void TfmPvAruBaas::RunReport()
{
    TMyHourGlass wait;
    SetParams();
    loeAruanne();
}

// Rereads the data for the same parameters; unlike RunReport it leaves the parameter lines as they
// are.
void TfmPvAruBaas::Refresh()
{
    TMyHourGlass wait;
    loeAruanne();
}

std::unique_ptr<TfmBaasQReport> TfmPvAruBaas::CreateReport()
{
    std::unique_ptr<TfmBaasQReport> report = TfmLihtAruBaas::CreateReport();
    // Only the generated grid report takes this layout; a report of another type is returned as
    // the base made it.
    if (auto *generated = dynamic_cast<TfmSimpleDynQReport *>(report.get())) {
        QStringList lines;
        for (int i = 0; i < lbAruParams->count(); ++i)
            lines << lbAruParams->item(i)->text();
        PvAruTrykiPaigutus(*generated, tamAruanne, &tamKoikKokku, lines);
    }
    return report;
}

void TfmPvAruBaas::Print(int copies)
{
    // The simple report's own print builds the grid's report without
    // CreateReport, which would leave the print laid out for a portrait page.
    TfmMDIBaas::Print(copies);
}

void TfmPvAruBaas::Preview()
{
    // Skips the direct base class for the same reason as Print.
    TfmMDIBaas::Preview();
}

TPvAruRida TfmPvAruBaas::LoeRida(db::DataSet &q)
{
    // Read as the run reads its rows, the write-off day included: a write-off
    // saved after the computation that brought the depreciation up to its day
    // marks that month changed, and a forecast from there would read the
    // residual the write-off left (none) over the interval its act holds.
    return TPvKompAmort::LoeSeis(q);
}

// Takes EsitusVal as it is at the first call of a load. A currency changed later takes effect at
// the next load, when loeAruanne has dropped this object.
TPvAruEnnustus &TfmPvAruBaas::Ennustus()
{
    if (!m_ennustus) m_ennustus = std::make_unique<TPvAruEnnustus>(EsitusVal);
    return *m_ennustus;
}

void TfmPvAruBaas::loeAruanne()
{
    db::Query &q = *quAruanne;
    m_ennustus.reset();
    tamAruanne.DisableControls();
    tamKoikKokku.DisableControls();
    // Re-enables both tables on every way out, including an exception from the query or from a
    // row's computation.
    struct Enable {
        db::MemTable &a, &b;
        ~Enable()
        {
            a.EnableControls();
            b.EnableControls();
        }
    } enable { tamAruanne, tamKoikKokku };
    tamAruanne.Close();
    tamKoikKokku.Close();
    q.Close();
    SeaParameetrid(q);
    q.Open();

    // The structure is rebuilt from the open query on each load, so the query must be open before
    // this and the table closed.
    tamAruanne.FieldDefs.clear();
    for (int i = 0; i < q.FieldCount(); ++i)
        tamAruanne.FieldDefs.push_back(q.Fields(i)->def());
    LisaArvutatavad(tamAruanne);
    // The grid shows the columns in the report's order, the inputs after.
    const std::vector<TVali> &valjad = Valjad();
    // Gives a field's place in the report's list, or the list's length when it is not there. With
    // 13 listed fields the first gets 0 and any unlisted one 13, which sorts it last; the stable
    // sort keeps the unlisted ones in their existing order.
    const auto koht = [&valjad](const db::FieldDef &def) {
        for (size_t i = 0; i < valjad.size(); ++i)
            if (def.name.compare(QLatin1String(valjad[i].name), Qt::CaseInsensitive) == 0) return i;
        return valjad.size();
    };
    std::stable_sort(tamAruanne.FieldDefs.begin(), tamAruanne.FieldDefs.end(),
        [&koht](const db::FieldDef &a, const db::FieldDef &b) { return koht(a) < koht(b); });
    tamAruanne.CreateDataSet();
    for (int i = 0; i < tamAruanne.FieldCount(); ++i) {
        db::Field *f = tamAruanne.Fields(i);
        f->Visible = false;
        if (f->DataType() == db::FieldType::Float) f->DisplayFormat = QStringLiteral("#,##0.00");
    }
    // Everything was hidden above, so only listed fields flagged as shown become visible. A listed
    // name the table lacks is skipped.
    for (const TVali &v : Valjad())
        if (db::Field *f = tamAruanne.FindField(QLatin1String(v.name))) {
            f->DisplayLabel = QString::fromUtf8(v.label);
            f->Visible = v.shown;
        }
    // Rows are copied by name, so the computed columns can sit anywhere.
    std::vector<std::pair<db::Field *, const db::Field *>> kopia;
    // The field pointers are looked up once, after both datasets have their fields, and are used
    // only until the query closes.
    for (int i = 0; i < q.FieldCount(); ++i)
        kopia.emplace_back(tamAruanne.FieldByName(q.Fields(i)->FieldName()), q.Fields(i));
    for (q.First(); !q.Eof(); q.Next()) {
        tamAruanne.Append();
        for (auto &[to, from] : kopia)
            if (!from->IsNull()) to->setValue(from->Value());
        // Must run between Append and Post, after the copy: it writes its results into the row
        // being added.
        ArvutaRida(q, tamAruanne);
        tamAruanne.Post();
    }
    q.Close();

    tamKoikKokku.FieldDefs.clear();
    tamKoikKokku.addField(QStringLiteral("GRUPP"), db::FieldType::String, 20);
    const QStringList summad = SummaValjad();
    for (const QString &name : summad)
        tamKoikKokku.addField(name, db::FieldType::Float);
    tamKoikKokku.CreateDataSet();
    tamKoikKokku.FieldByName(QStringLiteral("GRUPP"))->DisplayLabel = QStringLiteral(" ");
    std::vector<double> kokku(size_t(summad.size()), 0.0);
    // Sums the posted rows, so the totals add up the same rounded values the grid holds. Each name
    // from SummaValjad must therefore be a field of the report table.
    for (tamAruanne.First(); !tamAruanne.Eof(); tamAruanne.Next())
        for (int i = 0; i < summad.size(); ++i)
            kokku[size_t(i)] += tamAruanne.FieldByName(summad[i])->AsFloat();
    tamKoikKokku.Append();
    tamKoikKokku.FieldByName(QStringLiteral("GRUPP"))->setAsString(QStringLiteral("Kõik kokku:"));
    for (int i = 0; i < summad.size(); ++i) {
        db::Field *f = tamKoikKokku.FieldByName(summad[i]);
        f->setAsFloat(kokku[size_t(i)]);
        f->DisplayFormat = QStringLiteral("#,##0.00");
        if (const db::Field *shown = tamAruanne.FindField(summad[i])) f->DisplayLabel = shown->DisplayLabel;
    }
    tamKoikKokku.Post();

    // The interval column shows only when some row was computed, and the
    // grid stands on the first of them.
    bool arvutati = false;
    db::Field *vaja = tamAruanne.FieldByName(QStringLiteral("VAJA_ARVUTADA"));
    // Breaking out leaves the table on the first computed row. If none is found the loop ends past
    // the last row, hence the First below.
    for (tamAruanne.First(); !tamAruanne.Eof(); tamAruanne.Next())
        if (!vaja->AsString().isEmpty()) {
            arvutati = true;
            break;
        }
    vaja->Visible = arvutati;
    if (!arvutati) tamAruanne.First();
}

// --- the date edits -------------------------------------------------------------------

TEditBtn *PvAruKuupEdit(QWidget *parent, const char *name, const TPvAruHost &host)
{
    auto *edit = new TEditBtn(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMinimumWidth(110);
    // The function is copied into the click handler, so the edit does not depend on host living as
    // long as it does.
    auto pick = host.PickDate;
    edit->OnBtnClick = [edit, pick](QObject *) {
        if (pick) pick(edit);
    };
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        const QString text = edit->text().trimmed();
        if (!text.isEmpty() && dmTolvarMainData) edit->setText(dmTolvarMainData->ExpandDateText(text));
    });
    return edit;
}

// Expands the text itself, so the result does not depend on editingFinished having run, and writes
// the day back in its standard form. Text that does not convert leaves by exception with the edit
// unchanged.
QDate PvAruLoeKuup(QLineEdit *edit)
{
    QString text = edit->text().trimmed();
    if (dmTolvarMainData && !text.isEmpty()) text = dmTolvarMainData->ExpandDateText(text);
    const QDate day = rtl::toQDate(StrToDate(text));
    edit->setText(DateToText(rtl::toDateTime(day)));
    return day;
}

QString PvLyhikeKuup(const QDate &day)
{
    return DateToText(rtl::toDateTime(day));
}

// The interval ends on the last depreciation day when there is one: a forecast for 1 to 31 March
// whose last depreciation fell on 20 March reads as 1 to 20 March.
QString PvAruVahemik(const TPvAruArvutus &arvutus)
{
    return PvLyhikeKuup(arvutus.algus) + QLatin1Char('-')
        + PvLyhikeKuup(arvutus.viimaneAmortKuup.isValid() ? arvutus.viimaneAmortKuup : arvutus.lopp);
}

// Creates both buttons and stores them in the caller's pointers. Ok does not close the dialog by
// itself; onOk must call accept once its input is good.
void PvAruNupud(QDialog *dialog, QVBoxLayout *outer, QPushButton *&ok, QPushButton *&cancel,
    const std::function<void()> &onOk)
{
    auto *buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    buttons->addStretch(1);
    ok = new QPushButton(_(QStringLiteral("&Ok")), dialog);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    cancel = new QPushButton(_(QStringLiteral("&Loobu")), dialog);
    cancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, [onOk] {
        // An exception must not escape into Qt's event loop. Shown here, it leaves the dialog open
        // for the user to correct the input.
        try {
            onOk();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}
