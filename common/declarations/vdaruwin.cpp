/*
 * Shows a computed sales list in the report grid, with its parameters above and column totals
 * below, and starts the saving of its XML file. SetData takes over a module, binds its table to
 * the grid and calls SetParams for the texts; RunReport recalculates the same module and goes
 * through SetParams again. The grid holds only a pointer to the module's table, so each path that
 * replaces, recalculates or frees the module unbinds the grid first.
 */
#include "common/declarations/vdaruwin.h"

#include "common/declarations/vdaru.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/field.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TfmVDAru::TfmVDAru(QWidget *parent)
    : TfmLihtAruBaas(parent)
{
    setObjectName(QStringLiteral("fmVDAru"));
    setWindowTitle(_(QStringLiteral("VD aruanne")));
    LinkCommand = QStringLiteral("VD_ARU");

    Panel4 = new QWidget(Panel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    auto *totals = new QHBoxLayout(Panel4);
    totals->setContentsMargins(4, 2, 4, 2);
    totals->addWidget(new QLabel(_(QStringLiteral("  Kokku:")), Panel4));
    // Makes one total label in the row; the text is a placeholder until SetParams writes the sums.
    const auto total = [this, totals](const char *name) {
        auto *label = new QLabel(QStringLiteral("0.00"), Panel4);
        label->setObjectName(QLatin1String(name));
        totals->addWidget(label);
        return label;
    };
    lbKaupKokku = total("lbKaupKokku");
    lbKolmnurktehingKokku = total("lbKolmnurktehingKokku");
    lbTeenusKokku = total("lbTeenusKokku");
    totals->addStretch(1);
    static_cast<QVBoxLayout *>(Panel1->layout())->addWidget(Panel4);

    SalvestaXML1 = new QAction(_(QStringLiteral("Salvesta XML")), this);
    SalvestaXML1->setObjectName(QStringLiteral("SalvestaXML1"));
    Dokument1->addSeparator();
    Dokument1->addAction(SalvestaXML1);
    connect(SalvestaXML1, &QAction::triggered, this, [this] { guarded([this] { SalvestaXML1Click(); }); });

    SetReportDataSet(nullptr);
}

TfmVDAru::~TfmVDAru()
{
    // The members are destroyed right after this body and before the base class, so the grid must
    // let go of the table inside m_data now.
    SetReportDataSet(nullptr);
}

void TfmVDAru::SetData(std::unique_ptr<TdmVDAru> module)
{
    // The assignment below frees the previous module, and the grid would be left pointing at its
    // table.
    SetReportDataSet(nullptr);
    m_data = std::move(module);
    if (m_data) SetReportDataSet(&m_data->tamAruanne);
    SetParams();
}

void TfmVDAru::SetParams()
{
    lbAruParams->clear();
    if (!m_data) return;
    const TdmVDAru &d = *m_data;
    setWindowTitle(QStringLiteral("VD %1/%2").arg(d.Kuu).arg(d.Aasta));
    const QString shortDate = QStringLiteral("dd.MM.yyyy");
    lbAruParams->addItem(_(QStringLiteral("Esitusvaluuta: ")) + d.EsitusValuuta);
    lbAruParams->addItem(_(QStringLiteral("Periood: ")) + d.PerAlgus.toString(shortDate)
        + QStringLiteral(" ... ") + d.PerLopp.toString(shortDate));
    // The totals and the three amount columns share one format, so they show the same number of
    // decimals.
    const QString format = d.GetSumFormat();
    lbKaupKokku->setText(_(QStringLiteral("Kaup: ")) + db::formatFloat(format, d.KaupKokku));
    lbKolmnurktehingKokku->setText(
        _(QStringLiteral("Kolmnurktehing: ")) + db::formatFloat(format, d.KolmnurktehingKokku));
    lbTeenusKokku->setText(_(QStringLiteral("Teenus: ")) + db::formatFloat(format, d.TeenusKokku));
    for (const char *column : { "KAUP", "KOLMNURKTEHING", "TEENUS" })
        m_data->tamAruanne.FieldByName(QLatin1String(column))->DisplayFormat = format;
    // The problem column comes and goes with the rows that need it.
    SetReportDataSet(nullptr);
    // Binding again after the formats are set lets the grid build its columns anew; the widths are
    // measured only after that.
    SetReportDataSet(&m_data->tamAruanne);
    // Names, numbers and problem texts read whole, a long entry list within
    // reason.
    DBGrid1->resizeColumnsToContents();
    // A column that needs 600 pixels is cut to 420, and one that needs 150 keeps its width.
    for (int c = 0; c < DBGrid1->model()->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, std::min(DBGrid1->columnWidth(c), 420));
}

void TfmVDAru::RunReport()
{
    if (!m_data) return;
    TMyHourGlassSQL wait;
    // The grid stays off the table while Calculate rebuilds the rows; SetParams binds it again.
    SetReportDataSet(nullptr);
    m_data->Calculate();
    SetParams();
}

void TfmVDAru::Refresh()
{
    TMyHourGlassSQL wait;
    RunReport();
}

void TfmVDAru::FormClose()
{
    // The base class closes first, while the module still exists; then the grid is unbound and the
    // module freed.
    TfmLihtAruBaas::FormClose();
    SetReportDataSet(nullptr);
    m_data.reset();
}

void TfmVDAru::SalvestaXML1Click()
{
    if (m_data) m_data->SaveXml(QString());
}
