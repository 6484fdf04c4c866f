/*
 * Shows a month's VAT return with its INF annex and saves it as XML. RunReport builds the two
 * invoice statements from the annex rules, ReadLists copies their rows into memory tables, and the
 * partner list and the main part are filled after that. The current partner row decides through
 * quMyygidFilterRecord which invoices are seen, and m_filling suspends that link while the lists
 * are loaded or walked. SaveXml checks the same tables before it calls WriteXml. SetReportParams
 * has to come before RunReport, while Refresh reads the lists again with the rules and threshold
 * already held.
 */
#include "common/declarations/kmdinf.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/taxregisters.h"
#include "common/desktop/entrysearch.h"
#include "common/registers/selectionlists.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/savecomplist.h"
#include "common/shell/txtexport.h"
#include "common/statements/aruanne.h"
#include "common/statements/arucache.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace
{

// The caption is UTF-8 text and is not passed through the translation function, so the column
// names stay the same in every language of the program.
struct KmdCaption {
    const char *field;
    const char *caption;
};

// The sums are shown with two decimals; the captions are the names the tax
// board's annex uses for the columns.
const KmdCaption kmdPartnerCaptions[] = { { "PART_ID", "PartID" }, { "PART_NIMI", "PartneriNimi" },
    { "REGNR", "RegNr" }, { "ISIKU_TYYP", "IsikuTüüp" }, { "MARVED_SUM", "MüükKokkuKMta" },
    { "MKREEDIT_SUM", "MüükKreeditKMta" }, { "OARVED_KOKKU_KMGA", "OstKokkuKMga" },
    { "OKREEDIT_KOKKU_KMGA", "OstKreeditKMga" }, { "MARVED_SUM_KM_MAKSUST_20", "MüükKmMaksust_20" },
    { "MARVED_SUM_KM_MAKSUST_9", "MüükKmMaksust_9" },
    { "MKREEDIT_SUM_MAKSUST_20", "MüükKreeditKmMaksust_20" },
    { "MKREEDIT_SUM_MAKSUST_9", "MüükKreeditKmMaksust_9" }, { "OARVED_KM_SUM_20", "OstKmSum_20" },
    { "OARVED_KM_SUM_9", "OstKmSum_9" }, { "OKREEDIT_KM_SUM_20", "OstKreeditKmSum_20" },
    { "OKREEDIT_KM_SUM_9", "OstKreeditKmSum_9" } };

const KmdCaption kmdDetailCaptions[]
    = { { "KANDE_NR", "Kande nr" }, { "DOK_KUUP", "Dok. kuup" }, { "DOK_TEG_NR", "Dok. nr" },
          { "DOK_TEG_NIMI", "Dok. nimi" }, { "KANDE_PART_NIMI", "Partner" }, { "KANDE_SELGITUS", "Selgitus" },
          { "KM_MAAR_20", "KM määr (rida 1)" }, { "KM_MAAR_9", "KM määr (rida 2)" },
          { "DOK_TYYP", "DokTüüp" }, { "ALLKONTO_NR", "AllkontoNr" }, { "ARVED_SUM", "KokkuKMta" },
          { "KREEDIT_SUM", "KreeditKokkuKMta" }, { "ARVED_SUM_KM_MAKSUST_20", "KmMaksust_20" },
          { "ARVED_SUM_KM_MAKSUST_9", "KmMaksust_9" }, { "KREEDIT_SUM_MAKSUST_20", "KreeditKmMaksust_20" },
          { "KREEDIT_SUM_MAKSUST_9", "KreeditKmMaksust_9" }, { "PART_ID", "PartID" },
          { "ARVED_KOKKU_KMGA", "KokkuKMga" }, { "KREEDIT_KOKKU_KMGA", "KreeditKokkuKMga" },
          { "ARVED_KM_SUM_20", "KmSum_20" }, { "ARVED_KM_SUM_9", "KmSum_9" },
          { "KREEDIT_KM_SUM_20", "KreeditKmSum_20" }, { "KREEDIT_KM_SUM_9", "KreeditKmSum_9" } };

// Labels the fields that the data set has and skips the others. It also gives every Float field
// two decimals, so a caller that wants another format, as setUpDetailFields does for the rates,
// must set it afterwards.
void kmdApplyCaptions(db::DataSet &ds, const KmdCaption *begin, const KmdCaption *end)
{
    for (const KmdCaption *c = begin; c != end; ++c)
        if (db::Field *field = ds.FindField(QLatin1String(c->field)))
            field->DisplayLabel = QString::fromUtf8(c->caption);
    for (int i = 0; i < ds.FieldCount(); ++i) {
        db::Field *field = ds.Fields(i);
        if (field->DataType() == db::FieldType::Float) field->DisplayFormat = QStringLiteral("#,##0.00");
    }
}

// Besides the text on screen, this form of the date goes into the period parameters of the linked
// statements in FillPohiOsa, for example 01.03.2024. Changing it for display changes those
// parameters too.
QString kmdDateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// Natural persons are not in the annex: their rows are struck out.
// The wrapped rows of a grid grow and shrink with the width its viewport
// gives them.
class KmdRowsFollowWidth : public QObject
{
public:
    // The grid is the parent of this filter, so the filter lives as long as the grid and needs no
    // owner of its own.
    explicit KmdRowsFollowWidth(QTableView *grid)
        : QObject(grid)
        , m_grid(grid)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The rows are measured after the resize event has been dealt with, because changing their
        // heights can bring or remove a scroll bar and so resize the viewport again. With the grid
        // as context object, a queued call is dropped if the grid is gone by then.
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(
                m_grid, [grid = m_grid] { grid->resizeRowsToContents(); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView *m_grid;
};

// Strikes out partner rows whose ISIKU_TYYP is 1. IsAnnexPartner leaves out the same rows, so the
// two tests have to stay in step or the grid would show something other than what is filed.
class KmdPartnerDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Painting can happen while the grid has no data set, as after the destructor has detached
        // it, or while the set is closed between two runs. Such cells keep their plain style.
        const auto *model = qobject_cast<const db::DataSetModel *>(index.model());
        db::DataSet *ds = model ? model->dataSet() : nullptr;
        if (!ds || !ds->Active()) return;
        const db::Field *kind = ds->FindField(QStringLiteral("ISIKU_TYYP"));
        if (!kind) return;
        // The value is read for the row being painted, which need not be the current record of the
        // partner list.
        const QVariant value = ds->valueAt(index.row(), kind->Index());
        if (!value.isNull() && value.toInt() == 1) option->font.setStrikeOut(true);
    }
};

} // namespace

// The window comes first, because the data sets are attached at the end to grids that buildWindow
// makes. The queries only fetch; what the grids show and the checks walk are the memory tables.
TfmKMD_INF::TfmKMD_INF(QWidget *owner)
    : TfmLihtAruBaas(owner)
{
    setObjectName(QStringLiteral("fmKMD_INF"));
    setWindowTitle(QStringLiteral("KMD"));
    buildWindow();

    quMyygid = std::make_unique<db::Query>(quAruanne->database(), trAruanne.get());
    quMyygid->Name = QStringLiteral("quMyygid");
    // A first text without the rules of the return type. RunReport replaces it, and that of the
    // purchases, before the lists are read.
    quMyygid->setSQL(KmdMyygidSql());
    quOstud = std::make_unique<db::Query>(quAruanne->database(), trAruanne.get());
    quOstud->Name = QStringLiteral("quOstud");
    quOstud->setSQL(KmdOstudSql());
    // Both queries share one handler, so the period and the rule parameters are bound anew at each
    // opening and cannot remain from an earlier run.
    for (db::Query *query : { quMyygid.get(), quOstud.get() })
        query->BeforeOpen = [this](db::DataSet &ds) { quMyygidBeforeOpen(static_cast<db::Query &>(ds)); };
    tamAruanne = std::make_unique<db::MemTable>();
    tamAruanne->Name = QStringLiteral("quAruanne");
    tamAruanne->ReadOnly = true;
    tamMyygid = std::make_unique<db::MemTable>();
    tamMyygid->Name = QStringLiteral("quMyygid");
    tamOstud = std::make_unique<db::MemTable>();
    tamOstud->Name = QStringLiteral("quOstud");
    for (db::MemTable *list : { tamMyygid.get(), tamOstud.get() }) {
        list->ReadOnly = true;
        // The file lists a partner's invoices in the order of their entries.
        list->setSortFields(QStringLiteral("KANDE_NR"));
        // The filter looks at the current row of tamAruanne, which is why that table is created
        // before the lists. The outcome changes with the partner and not with the list, so
        // refilterDetails has to be called after a move.
        list->setFilter([this](db::DataSet &row) { return quMyygidFilterRecord(row); });
        list->setFiltered(true);
    }
    tamPohiOsa = std::make_unique<db::MemTable>();
    tamPohiOsa->Name = QStringLiteral("tamPohiOsa");
    tamPohiOsa->addField(QStringLiteral("SELGITUS"), db::FieldType::String, 200);
    tamPohiOsa->addField(QStringLiteral("SUMMA"), db::FieldType::Float);
    tamPohiOsa->addField(QStringLiteral("ROW_SYMBOL"), db::FieldType::String, 50);
    // Set in AfterOpen because FillPohiOsa closes and creates this table anew at each run.
    tamPohiOsa->AfterOpen = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("SUMMA"))->DisplayFormat = QStringLiteral("#,##0.00");
        db::SetDisplayLabels(ds,
            { { "SELGITUS", _(QStringLiteral("Selgitus")) }, { "SUMMA", _(QStringLiteral("Summa")) },
                { "ROW_SYMBOL", _(QStringLiteral("Rida")) } });
        // The symbol is the file's element name; the user reads the return
        // by the lines of its form.
        ds.FieldByName(QStringLiteral("ROW_SYMBOL"))->OnGetText
            = [](const db::Field &field, bool) { return KmdPohiOsaLine(field.AsString()); };
    };

    // Closing the partner list closes the invoice lists, and a move in it filters them again. Both
    // handlers have to be cleared in the destructor, since they call back into this window.
    tamAruanne->BeforeClose = [this](db::DataSet &) { quAruanneBeforeClose(); };
    tamAruanne->AfterScroll = [this](db::DataSet &) { quAruanneAfterScroll(); };
    SetReportDataSet(tamAruanne.get());

    static_cast<db::DataSetModel *>(DBGrid2->model())->setDataSet(tamMyygid.get());
    static_cast<db::DataSetModel *>(DBGrid3->model())->setDataSet(tamOstud.get());
    static_cast<db::DataSetModel *>(dgrPohiOsa->model())->setDataSet(tamPohiOsa.get());
}

// The grids are child widgets and are destroyed after the members of this class, so their models
// must let go of the data sets first. The handlers are cleared so that the partner list cannot
// call into lists that may already be gone.
TfmKMD_INF::~TfmKMD_INF()
{
    for (QTableView *grid : { DBGrid2, DBGrid3, dgrPohiOsa })
        static_cast<db::DataSetModel *>(grid->model())->setDataSet(nullptr);
    SetReportDataSet(nullptr);
    tamAruanne->BeforeClose = nullptr;
    tamAruanne->AfterScroll = nullptr;
}

// Rearranges the panel made by the base class: DBGrid1 leaves its layout and becomes the upper
// left pane, the main part stands to its right, and the sales and purchases pages lie below both.
void TfmKMD_INF::buildWindow()
{
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel1->layout());
    panelLayout->removeWidget(DBGrid1);

    Splitter2 = new QSplitter(Qt::Vertical, Panel1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter3 = new QSplitter(Qt::Horizontal, Splitter2);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    const auto captionedGrid = [](QWidget *panel, const QString &caption, QTableView *grid) {
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *label = new QLabel(caption, panel);
        layout->addWidget(label);
        grid->setParent(panel);
        layout->addWidget(grid, 1);
    };
    auto *partners = new QWidget(Splitter3);
    partners->setObjectName(QStringLiteral("panPartnerid"));
    captionedGrid(partners, _(QStringLiteral("  Partnerid:")), DBGrid1);
    DBGrid1->setItemDelegate(new KmdPartnerDelegate(DBGrid1));

    const auto makeGrid = [this](const QString &name) {
        auto *grid = new TDataSetGrid(this);
        grid->setObjectName(name);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The model starts without a data set and gets one at the end of the constructor. It must
        // be set here already, because setModel brings a new selection model and the connections
        // in buildWindow are made to that one.
        grid->setModel(new db::DataSetModel(nullptr, grid));
        QFont title = grid->horizontalHeader()->font();
        title.setFamily(QStringLiteral("Tahoma"));
        grid->horizontalHeader()->setFont(title);
        return grid;
    };
    panPohiOsa = new QWidget(Splitter3);
    panPohiOsa->setObjectName(QStringLiteral("panPohiOsa"));
    dgrPohiOsa = makeGrid(QStringLiteral("dgrPohiOsa"));
    captionedGrid(panPohiOsa, _(QStringLiteral("  Põhiosa:")), dgrPohiOsa);
    Splitter3->setStretchFactor(0, 3);
    Splitter3->setStretchFactor(1, 2);
    // The main part's descriptions are read whole, wrapped within the room
    // the amounts leave them.
    Splitter3->setSizes({ 820, 530 });
    dgrPohiOsa->setWordWrap(true);
    dgrPohiOsa->viewport()->installEventFilter(new KmdRowsFollowWidth(dgrPohiOsa));

    Panel2 = new QWidget(Splitter2);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *bottom = new QVBoxLayout(Panel2);
    bottom->setContentsMargins(0, 0, 0, 0);
    pcDetailPages = new QTabWidget(Panel2);
    pcDetailPages->setObjectName(QStringLiteral("pcDetailPages"));
    bottom->addWidget(pcDetailPages);
    // Makes one page and stores the tab and the grid in the members passed by reference. The
    // handlers below copy the grid pointer, so they may be connected only after makeGrid has given
    // it a value.
    const auto page = [this, &makeGrid](QWidget *&tab, const QString &name, const QString &caption,
                          QTableView *&grid, const QString &gridName) {
        tab = new QWidget(pcDetailPages);
        tab->setObjectName(name);
        auto *layout = new QVBoxLayout(tab);
        layout->setContentsMargins(0, 0, 0, 0);
        grid = makeGrid(gridName);
        grid->setParent(tab);
        layout->addWidget(grid);
        pcDetailPages->addTab(tab, caption);
        connect(grid, &QTableView::doubleClicked, this,
            [this, grid] { guarded([this, grid] { DBGrid2DblClick(grid); }); });
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, grid](const QModelIndex &current) {
                // Selecting a row makes it the current record. The comparison with RecNo ends the
                // exchange when the grid is merely following a move of the data set.
                db::DataSet *ds = static_cast<db::DataSetModel *>(grid->model())->dataSet();
                if (ds && ds->Active() && current.isValid() && current.row() != ds->RecNo())
                    guarded([ds, current] { ds->setRecNo(current.row()); });
            });
    };
    page(tabMyygid, QStringLiteral("tabMyygid"), _(QStringLiteral("Müügid")), DBGrid2,
        QStringLiteral("DBGrid2"));
    page(
        tabOstud, QStringLiteral("tabOstud"), _(QStringLiteral("Ostud")), DBGrid3, QStringLiteral("DBGrid3"));
    Splitter2->setStretchFactor(0, 3);
    Splitter2->setStretchFactor(1, 2);
    panelLayout->addWidget(Splitter2);
    // The parameter lines are two at most: the lists get the room.
    Splitter1->setSizes({ 40, 520 });

    QFont title = DBGrid1->horizontalHeader()->font();
    title.setFamily(QStringLiteral("Tahoma"));
    DBGrid1->horizontalHeader()->setFont(title);
    // Here the move has a further effect: it fires AfterScroll on the partner list, which filters
    // both invoice lists. The data set is asked for at each change because it is attached only
    // after this window is built.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            db::DataSet *ds = ReportDataSet();
            if (ds && ds->Active() && current.isValid() && current.row() != ds->RecNo())
                guarded([ds, current] { ds->setRecNo(current.row()); });
        });

    SalvestaXML1 = new QAction(_(QStringLiteral("Salvesta XML")), this);
    SalvestaXML1->setObjectName(QStringLiteral("SalvestaXML1"));
    // The action is added to the window as well as to the menu, so it also exists where the base
    // class has no Dokument1 menu.
    if (Dokument1) Dokument1->addAction(SalvestaXML1);
    addAction(SalvestaXML1);
    connect(SalvestaXML1, &QAction::triggered, this, [this] { guarded([this] { SalvestaXML1Click(); }); });
}

// Only stores the values; RunReport puts them into effect.
void TfmKMD_INF::SetReportParams(
    int year, int month, bool threshold, const QString &currency, int kmdAruTyypId)
{
    Aasta = year;
    Kuu = month;
    PiirsummaKasutusel = threshold;
    ValuutaText = currency;
    KmdAruTyypId = kmdAruTyypId;
    PerAlgus = QDate(year, month, 1);
    // One month on and one day back gives the month's length without a table: 01.02.2024 becomes
    // 01.03.2024 and then 29.02.2024. The month must be from 1 to 12, otherwise both dates are
    // invalid.
    PerLopp = PerAlgus.addMonths(1).addDays(-1);
}

// Enters the splitters in the form's list of saved controls. FindControl keeps a repeated call
// from entering them twice, and a form without such a list is left as it is.
void TfmKMD_INF::RestoreFormPos()
{
    TfmLihtAruBaas::RestoreFormPos();
    if (TSaveCompList *list = SaveCompList()) {
        for (QSplitter *splitter : { Splitter1, Splitter2, Splitter3 })
            if (!list->FindControl(splitter)) list->AddControl(splitter, QString(), QString());
    }
}

// With the focus in the main part, that table alone is exported. Otherwise the list of the open
// page is added first and the base class then does its own part, so the order of the two calls
// decides the order of the output.
bool TfmKMD_INF::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.ResetAfterExport = true;
    if (dgrPohiOsa->hasFocus()) {
        exporter.AddDataSet(tamPohiOsa.get(), QString(), false, true, true);
        return true;
    }
    if (pcDetailPages->currentWidget() == tabMyygid)
        exporter.AddDataSet(tamMyygid.get(), QString(), false, true, true);
    else if (pcDetailPages->currentWidget() == tabOstud)
        exporter.AddDataSet(tamOstud.get(), QString(), false, true, true);
    return TfmLihtAruBaas::PrepareExport(exporter);
}

// Reads the rows again without asking for the threshold or the annex rules, so a change in either
// takes effect only with the next RunReport.
void TfmKMD_INF::Refresh()
{
    TMyHourGlassSQL wait;
    ReadLists();
}

// Each step uses the one before: the rules shape both statements, the threshold appears in the
// parameter lines and in the partner list, and ReadLists opens the queries last. AnnexRules must
// stay as it is between setSQL and the opening, because the parameter values are taken from it
// then.
void TfmKMD_INF::RunReport()
{
    TMyHourGlass wait;
    tamAruanne->Close();
    // Without the main data module the threshold keeps the value it had.
    if (dmMainData) Piirsumma = KmdInfPiirSumma(*dmMainData);
    AnnexRules = ReadAnnexRules();
    quMyygid->setSQL(KmdMyygidSql(AnnexRules));
    quOstud->setSQL(KmdOstudSql(AnnexRules));
    SetParams();
    ReadLists();
}

// Turns the lines of the return type into conditions for the invoice statements: a line's symbol
// tells its place in the annex, its formula leads to a row of another statement, and the rows
// found are collected in four groups. Without the main data module the fixed rules are used.
KmdAnnexRules TfmKMD_INF::ReadAnnexRules()
{
    if (!dmMainData) return KmdFixedAnnexRules();
    // The form's lines as the main part reads them, by a query of their own:
    // the main part's datasets move with the type's list.
    db::Transaction tr(&dmMainData->dbMainData);
    db::TransactionScope scope(tr);
    db::SqlStatement q(&tr);
    q.setSQL(QStringLiteral("SELECT ROW_SYMBOL, FORMULA_STRING FROM KMD_MAIN WHERE KMD_ARU_TYYP_ID = :TYYP "
                            "ORDER BY KMD_MAIN_ID"));
    q.ParamByName(QStringLiteral("TYYP")).setAsInteger(KmdAruTyypId);
    q.ExecQuery();
    // Of several lines with the same symbol the first by KMD_MAIN_ID counts. The map hands the
    // symbols out in their own sort order, not in the order they were read.
    QMap<QString, QString> links;
    for (; !q.Eof(); q.Next()) {
        const QString symbol = q.IsNull(0) ? QString() : q.AsString(0).trimmed();
        if (!links.contains(symbol)) links.insert(symbol, q.IsNull(1) ? QString() : q.AsString(1));
    }
    q.Close();
    scope.commit();
    // The statement descriptions the rows stand in stay held until the
    // conditions are made.
    std::vector<std::unique_ptr<TAruanne>> held;
    KmdRowList kinds[4];
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        const int line = KmdAnnexLineOf(it.key());
        if (line == 0) continue;
        // Each link gets its own holder, because the row pointers collected below point into what
        // the holders keep. A link that leads to no row just leaves its holder in the list.
        held.emplace_back();
        if (const TAruMasterRida *row = KmdLinkedRow(*dmMainData, it.value(), held.back()))
            kinds[line == 5 ? 3 : line - 1] << row;
    }
    return KmdAnnexRulesOf(kinds[0], kinds[1], kinds[2], kinds[3]);
}

void TfmKMD_INF::SetParams()
{
    // The month is padded to two digits: month 3 of 2024 gives KMD 03/2024. SaveXml puts the
    // window caption into the title of its dialog too.
    setWindowTitle(QStringLiteral("KMD %1/%2").arg(Kuu, 2, 10, QLatin1Char('0')).arg(Aasta));
    // Cleared first, as a repeated run would otherwise add its lines below the old ones.
    lbAruParams->clear();
    lbAruParams->addItem(_(QStringLiteral("Periood: ")) + kmdDateText(PerAlgus) + QStringLiteral(" - ")
        + kmdDateText(PerLopp));
    if (PiirsummaKasutusel)
        lbAruParams->addItem(
            _(QStringLiteral("INF: alates ")) + KmdAmountText(Piirsumma) + QLatin1Char(' ') + ValuutaText);
}

// Bound to the purchases query as well as to the sales query. PerAlgus and PerLopp must have been
// set by SetReportParams before either is opened.
void TfmKMD_INF::quMyygidBeforeOpen(db::Query &query)
{
    query.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(PerAlgus);
    query.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(PerLopp);
    // A rule's parameter may stand in just one of the two statements. The text is searched first,
    // so that the other query is not asked for a parameter it does not have.
    const QString text = query.sqlText();
    for (const TFilterParam &param : AnnexRules.params)
        if (text.contains(QLatin1Char(':') + param.name)) query.ParamByName(param.name).setValue(param.value);
}

// Loads both invoice lists, derives the partner list from them, and then lets the main part
// follow. On return the lists show the rows of the current partner.
void TfmKMD_INF::ReadLists()
{
    // While the flag is set the filter passes every row, so KmdFillPartnerList sees the invoices
    // of all partners. The scope guard clears it if a query throws; otherwise the lists would stay
    // unfiltered.
    m_filling = true;
    auto done = rtl::onScopeExit([this] { m_filling = false; });
    // Closing the partner list also closes both queries and both memory tables through its
    // BeforeClose handler.
    tamAruanne->Close();
    const std::pair<db::Query *, db::MemTable *> lists[]
        = { { quMyygid.get(), tamMyygid.get() }, { quOstud.get(), tamOstud.get() } };
    // A query is closed as soon as its rows are copied; from then on the work is done on the
    // memory table alone.
    for (const auto &[query, table] : lists) {
        query->Close();
        query->Open();
        table->CopyFrom(*query);
        query->Close();
        setUpDetailFields(*table);
    }
    {
        // The partner list is filled under the same transaction as the two queries. The commit is
        // reached only if the filling did not throw.
        db::TransactionScope scope(*trAruanne, db::TransactionScope::Join);
        KmdFillPartnerList(*tamAruanne, *tamMyygid, *tamOstud, PiirsummaKasutusel, Piirsumma, *trAruanne);
        scope.commit();
    }
    setUpPartnerFields(*tamAruanne);
    // Cleared here and not left to the guard, because refilterDetails has to run with the real
    // filter in force.
    m_filling = false;
    refilterDetails();
    FillPohiOsa();
}

// The invoice lists are filtered by the current partner row, so they are not left open once that
// row is gone.
void TfmKMD_INF::quAruanneBeforeClose()
{
    for (db::DataSet *list : std::initializer_list<db::DataSet *> {
             quMyygid.get(), quOstud.get(), tamMyygid.get(), tamOstud.get() })
        list->Close();
}

// Decides whether an invoice row belongs to the current partner row. Rows with a partner are
// matched by PART_ID, rows without one by the sub-account. keyOf in forEachAnnexPartner follows
// the same rule, and a change here has to be made there too.
bool TfmKMD_INF::quMyygidFilterRecord(db::DataSet &row)
{
    if (m_filling) return true;
    // Without a current partner there is nothing to match, so the lists are shown empty.
    if (!tamAruanne->Active() || tamAruanne->IsEmpty()) return false;
    const db::Field *partner = tamAruanne->FieldByName(QStringLiteral("PART_ID"));
    const db::Field *rowPartner = row.FieldByName(QStringLiteral("PART_ID"));
    if (!partner->IsNull() && partner->AsInteger() > 0)
        return !rowPartner->IsNull() && rowPartner->AsInteger() == partner->AsInteger();
    // Past this point neither side has a partner. A partner id of zero or below matches nothing,
    // and an invoice with a partner is not counted to a sub-account row.
    if (!partner->IsNull() || !rowPartner->IsNull()) return false;
    const db::Field *subAccount = tamAruanne->FieldByName(QStringLiteral("ALLKONTO_NR"));
    const db::Field *rowSubAccount = row.FieldByName(QStringLiteral("ALLKONTO_NR"));
    // Two empty sub-accounts match each other, but an empty one does not match a number: a row
    // without partner and sub-account goes to the partner row that lacks both.
    if (subAccount->IsNull() || rowSubAccount->IsNull())
        return subAccount->IsNull() && rowSubAccount->IsNull();
    return subAccount->AsInteger() == rowSubAccount->AsInteger();
}

void TfmKMD_INF::refilterDetails()
{
    for (db::MemTable *list : { tamMyygid.get(), tamOstud.get() }) {
        if (!list->Active()) continue;
        // Setting the same filter again makes the table evaluate its rows anew, which is needed
        // because the answer depends on the partner list, not on the table itself.
        list->setFilter([this](db::DataSet &row) { return quMyygidFilterRecord(row); });
        list->First();
    }
}

// Calls visit for each partner that belongs in the annex, with the record numbers of its sales and
// purchases. Each list is read once and sorted by key, instead of being filtered again for every
// partner. During the call the partner is the current row; the numbers hold only while the lists
// are unfiltered, so a visitor must not keep them.
void TfmKMD_INF::forEachAnnexPartner(
    const std::function<void(const std::vector<int> &sales, const std::vector<int> &purchases)> &visit)
{
    if (!tamAruanne->Active() || !tamMyygid->Active() || !tamOstud->Active()) return;
    const int keep = tamAruanne->RecNo();
    // While filling, the lists' filter passes every row and no move of the
    // partner list filters them again.
    m_filling = true;
    // Runs on an exception from visit as well. The flag is cleared before the old partner row is
    // restored, and the lists are filtered once more in case that row was already current and no
    // move took place.
    auto done = rtl::onScopeExit([this, keep] {
        m_filling = false;
        if (keep >= 0 && keep < tamAruanne->RecordCount()) tamAruanne->setRecNo(keep);
        refilterDetails();
    });
    // Lets the filter pass every row before the record numbers are collected, so that they count
    // through the whole list.
    refilterDetails();
    // The filter's key: a partner, or the sub-account (or none) of rows
    // without one; a partner id that is no number above zero takes no rows.
    const auto keyOf = [](const db::Field *partner, const db::Field *subAccount) {
        // Partner 17 gives P17, sub-account 1200 without a partner gives A1200, and neither of the
        // two gives A. The letters keep partner 1200 and sub-account 1200 apart. An empty key is
        // not entered in the hash, so invoices with such a key find no partner.
        if (!partner->IsNull())
            return partner->AsInteger() > 0 ? QStringLiteral("P%1").arg(partner->AsInteger()) : QString();
        return subAccount->IsNull() ? QStringLiteral("A")
                                    : QStringLiteral("A%1").arg(subAccount->AsInteger());
    };
    // Leads from the key to the record number in the partner list. If two partner rows had the
    // same key, the later one would take the invoices.
    QHash<QString, int> partnerOfKey;
    for (tamAruanne->First(); !tamAruanne->Eof(); tamAruanne->Next())
        if (const QString key = keyOf(tamAruanne->FieldByName(QStringLiteral("PART_ID")),
                tamAruanne->FieldByName(QStringLiteral("ALLKONTO_NR")));
            !key.isEmpty())
            partnerOfKey.insert(key, tamAruanne->RecNo());
    std::vector<std::vector<int>> rows[2];
    db::MemTable *lists[2] = { tamMyygid.get(), tamOstud.get() };
    for (int side = 0; side < 2; ++side) {
        db::MemTable *list = lists[side];
        // One entry per partner row, indexed by its record number, so a partner without invoices
        // on this side gets an empty list.
        rows[side].resize(tamAruanne->RecordCount());
        const db::Field *partner = list->FieldByName(QStringLiteral("PART_ID"));
        const db::Field *subAccount = list->FieldByName(QStringLiteral("ALLKONTO_NR"));
        for (list->First(); !list->Eof(); list->Next()) {
            const auto found = partnerOfKey.constFind(keyOf(partner, subAccount));
            if (found != partnerOfKey.cend()) rows[side][*found].push_back(list->RecNo());
        }
    }
    for (int i = 0; i < tamAruanne->RecordCount(); ++i) {
        // IsAnnexPartner reads the current row, so the move has to come first.
        tamAruanne->setRecNo(i);
        if (IsAnnexPartner()) visit(rows[0][i], rows[1][i]);
    }
}

void TfmKMD_INF::quAruanneAfterScroll()
{
    // Filling and walking move through the partner list row by row; filtering both lists at each
    // move would be wasted work and would disturb the record numbers in use.
    if (m_filling) return;
    refilterDetails();
}

// Opens the accounting entry behind an invoice row, for both lists. The row carries the entry's
// number, while OpenEntryVersion takes a HEAD_ID, so that is looked up first.
void TfmKMD_INF::DBGrid2DblClick(QTableView *grid)
{
    db::DataSet *ds = static_cast<db::DataSetModel *>(grid->model())->dataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const db::Field *number = ds->FieldByName(QStringLiteral("KANDE_NR"));
    if (number->IsNull()) return;
    db::Query head(quMyygid->database(), trAruanne.get());
    // An entry can have several versions under one number. Of those with STATE 0 the highest is
    // taken: versions 1, 2 and 3 give the HEAD_ID of 3. If there is none, nothing opens.
    head.setSQL(
        QStringLiteral("SELECT FIRST 1 HEAD_ID FROM KANDE_HEAD WHERE KANDE_NR = :KANDE_NR AND STATE = 0 "
                       "ORDER BY VERSIOON DESC"));
    head.ParamByName(QStringLiteral("KANDE_NR")).setAsInteger(number->AsInteger());
    head.Open();
    if (!head.IsEmpty()) desktop::OpenEntryVersion(head.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger());
}

// A row without a partner name is shown under the name of its sub-account. partnerDisplayName uses
// the same text, so grid and caller agree.
QString TfmKMD_INF::quAruannePART_NIMIGetText(const db::Field &field)
{
    const QString name = field.AsString();
    if (!name.isEmpty()) return name;
    return field.dataSet()->FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString();
}

QString TfmKMD_INF::quAruanneISIKU_TYYPGetText(const db::Field &field)
{
    if (field.IsNull()) return QString();
    // Two of these codes matter beyond the display: CheckPartners stops at -1, and IsAnnexPartner
    // leaves out 1. A code not listed is shown as its number.
    switch (field.AsInteger()) {
    case -1:
        return _(QStringLiteral("MÄÄRAMATA"));
    case 0:
        return _(QStringLiteral("Juriidiline isik"));
    case 1:
        return _(QStringLiteral("Füüsiline isik"));
    case 2:
        return QStringLiteral("FIE");
    default:
        return QString::number(field.AsInteger());
    }
}

// Called after each fill of the partner list. The sub-account fields are merely hidden: the
// filter, the keys and the name shown still read them.
void TfmKMD_INF::setUpPartnerFields(db::DataSet &ds)
{
    kmdApplyCaptions(ds, std::begin(kmdPartnerCaptions), std::end(kmdPartnerCaptions));
    db::HideFields(ds, { "ALLKONTO_NR", "ALLKONTO_NIMI" });
    ds.FieldByName(QStringLiteral("PART_NIMI"))->OnGetText
        = [this](const db::Field &f, bool) { return quAruannePART_NIMIGetText(f); };
    ds.FieldByName(QStringLiteral("ISIKU_TYYP"))->OnGetText
        = [this](const db::Field &f, bool) { return quAruanneISIKU_TYYPGetText(f); };
}

void TfmKMD_INF::setUpDetailFields(db::DataSet &ds)
{
    // Has to come first, since it sets two decimals on the rates as well, which the format below
    // then replaces.
    kmdApplyCaptions(ds, std::begin(kmdDetailCaptions), std::end(kmdDetailCaptions));
    // A rate reads as the register names it: 24, 5,5.
    // An invoice taxed at two rates on one line shows both ("9; 13").
    for (const auto &[rate, rates] :
        { std::pair { "KM_MAAR_20", "KM_MAARAD_20" }, std::pair { "KM_MAAR_9", "KM_MAARAD_9" } })
        if (db::Field *field = ds.FindField(QLatin1String(rate))) {
            field->DisplayFormat = QStringLiteral("0.##");
            // The list of rates lies in the same data set as the rate, so the pointer kept by the
            // handler serves for the same record. The field is hidden further down but can still
            // be read.
            const db::Field *list = ds.FindField(QLatin1String(rates));
            if (!list) continue;
            field->OnGetText = [list](const db::Field &f, bool) {
                const QStringList items = list->AsString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
                if (items.size() < 2)
                    return f.IsNull() ? QString() : db::formatFloat(f.DisplayFormat, f.AsFloat());
                QList<double> values;
                for (const QString &item : items)
                    values << item.trimmed().toDouble();
                std::sort(values.begin(), values.end());
                QStringList shown;
                for (double v : values)
                    shown << db::formatFloat(QStringLiteral("0.##"), v);
                return shown.join(QStringLiteral("; "));
            };
        }
    // The file's own reading of the rates, the grid shows the lines' sums.
    for (const char *rates : { "ARVED_MAARAD", "KREEDIT_MAARAD", "KM_MAARAD_20", "KM_MAARAD_9" })
        if (db::Field *field = ds.FindField(QLatin1String(rates))) field->Visible = false;
}

// Works on the current row of the partner list, so the caller has to have moved there first, as
// forEachAnnexPartner does before it calls visit.
QString TfmKMD_INF::partnerDisplayName()
{
    return quAruannePART_NIMIGetText(*tamAruanne->FieldByName(QStringLiteral("PART_NIMI")));
}

// Fills the main part with one row for each line of the return type, taking the amount from the
// statement row its formula refers to.
void TfmKMD_INF::FillPohiOsa()
{
    // The table is emptied before the conditions below are tested, so an early return leaves an
    // open table without rows and not the amounts of another period.
    tamPohiOsa->Close();
    tamPohiOsa->CreateDataSet();
    // Applies on each way out, early returns included. The columns are set before the rows,
    // because the height of a wrapped text depends on the width it gets.
    auto toFirst = rtl::onScopeExit([this] {
        tamPohiOsa->First();
        dgrPohiOsa->resizeColumnsToContents();
        // The form's long line texts would push the amounts out of sight:
        // the text takes what the amount and the line number leave, and its
        // rows grow to show it whole.
        if (dgrPohiOsa->horizontalHeader()->count() > 0)
            dgrPohiOsa->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        dgrPohiOsa->resizeRowsToContents();
    });
    if (!dmMainData || !dmMainData->TaxRegisters) return;
    db::Query &types = dmMainData->TaxRegisters->quKmdAruTyyp;
    if (types.Active())
        types.Refresh();
    else
        types.Open();
    // The whole list is fetched before the type is searched for by Locate.
    types.FetchAll();
    if (types.IsEmpty()) return;
    // Locate runs only if the list is not already on the wanted type. If the type is not found,
    // the main part stays empty.
    if (types.FieldByName(QStringLiteral("KMD_ARU_TYYP_ID"))->AsInteger() != KmdAruTyypId
        && !types.Locate(QStringLiteral("KMD_ARU_TYYP_ID"), KmdAruTyypId))
        return;
    db::Query &lines = dmMainData->TaxRegisters->quKmdMain;
    // Closed and opened again so that the lines are those of the type just made current.
    lines.Close();
    lines.Open();
    if (lines.IsEmpty()) return;

    // The linked statements are calculated for the period of this window, given to the cache as
    // named values.
    CreateKujuAruCache({ QStringLiteral("edPerAlg=") + kmdDateText(PerAlgus),
        QStringLiteral("edPerLopp=") + kmdDateText(PerLopp) });
    // The cache is cleared even when a line throws, so that amounts of this period cannot be met
    // by a later calculation.
    auto dissolve = rtl::onScopeExit([] { ClearKujuAruCache(); });
    // A link that fails leaves its line without a value, which stops the
    // file, rather than taking the annex away with the window.
    QStringList failures;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        bool found = false;
        double value = 0;
        try {
            // Three outcomes are told apart: a value, no value found, and an error. The last two
            // leave SUMMA null, which is not the same as an amount of 0, and MissingPohiOsaLines
            // looks for that null.
            value = GetKujuAruCacheValue(
                lines.FieldByName(QStringLiteral("FORMULA_STRING"))->AsString().trimmed(), found);
        } catch (const EAppError &e) {
            // Reset because the call may have set the flag before it threw. Only EAppError is
            // collected line by line; another exception ends the whole fill.
            found = false;
            failures << KmdPohiOsaLine(lines.FieldByName(QStringLiteral("ROW_SYMBOL"))->AsString())
                    + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        tamPohiOsa->Append();
        tamPohiOsa->FieldByName(QStringLiteral("ROW_SYMBOL"))
            ->setAsString(lines.FieldByName(QStringLiteral("ROW_SYMBOL"))->AsString());
        tamPohiOsa->FieldByName(QStringLiteral("SELGITUS"))
            ->setAsString(lines.FieldByName(QStringLiteral("SELGITUS"))->AsString());
        if (found) tamPohiOsa->FieldByName(QStringLiteral("SUMMA"))->setAsFloat(value);
        tamPohiOsa->Post();
    }
    // The failed lines are shown together after the loop, so the user gets one message and still
    // sees the lines that worked.
    if (!failures.isEmpty())
        ui::ShowError(_(QStringLiteral("Põhiosa ridu ei saanud väärtustada:")) + QLatin1Char('\n')
            + failures.join(QLatin1Char('\n')));
}

// Leaves out kind 1 alone. A null or -1 counts as belonging to the annex, which is what lets
// CheckPartners see a partner whose kind was not set.
bool TfmKMD_INF::IsAnnexPartner()
{
    const db::Field *kind = tamAruanne->FieldByName(QStringLiteral("ISIKU_TYYP"));
    return kind->IsNull() || kind->AsInteger() != 1;
}

// Stops at the first partner that cannot be filed and leaves it as the current row, so the user
// sees whom the message is about.
bool TfmKMD_INF::CheckPartners()
{
    for (tamAruanne->First(); !tamAruanne->Eof(); tamAruanne->Next()) {
        if (!IsAnnexPartner()) continue;
        const db::Field *kind = tamAruanne->FieldByName(QStringLiteral("ISIKU_TYYP"));
        QString problem;
        // The tests go from the missing partner to the missing kind to the missing number, and
        // just the first that applies is reported. A row with a sub-account but no partner passes
        // this one and goes on to the others.
        if (tamAruanne->FieldByName(QStringLiteral("PART_ID"))->IsNull()
            && tamAruanne->FieldByName(QStringLiteral("ALLKONTO_NR"))->IsNull())
            problem = _(QStringLiteral("Partner puudub"));
        else if (!kind->IsNull() && kind->AsInteger() == -1)
            problem = _(QStringLiteral("Partneri isikutüüp määramata"));
        else {
            // A stored 0 counts as a missing number, like null.
            const db::Field *regNr = tamAruanne->FieldByName(QStringLiteral("REGNR"));
            if (regNr->IsNull() || regNr->AsString().trimmed() == QLatin1String("0"))
                problem = _(QStringLiteral("Partneri reg.nr puudub"));
        }
        if (!problem.isEmpty()) {
            ui::ShowMessage(problem);
            return false;
        }
    }
    return true;
}

// Collects the entry numbers of annex invoices that lack a document number. A part that is not to
// be saved has a null list and is skipped, so its gaps do not hold up the file.
QList<int> TfmKMD_INF::UnnumberedInvoices(bool infA, bool infB)
{
    QList<int> entries;
    forEachAnnexPartner([&](const std::vector<int> &sales, const std::vector<int> &purchases) {
        const std::pair<db::MemTable *, const std::vector<int> *> lists[]
            = { { infA ? tamMyygid.get() : nullptr, &sales },
                  { infB ? tamOstud.get() : nullptr, &purchases } };
        for (const auto &[list, rows] : lists) {
            if (!list) continue;
            for (int row : *rows) {
                // The record number comes from forEachAnnexPartner and is valid here because the
                // lists are unfiltered during the visit.
                list->setRecNo(row);
                if (list->FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString().trimmed().isEmpty())
                    entries << list->FieldByName(QStringLiteral("KANDE_NR"))->AsInteger();
            }
        }
    });
    // An entry with several such invoices is named once: 15, 7, 15 becomes 7, 15. The sort is
    // needed because unique removes only equal neighbours.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

// Names the main-part lines that the file contains but that have no amount. A line with 0 is not
// missing, and one whose symbol is not among KmdPohiOsaElements is ignored.
QStringList TfmKMD_INF::MissingPohiOsaLines()
{
    QStringList missing;
    if (!tamPohiOsa->Active()) return missing;
    const QStringList &filed = KmdPohiOsaElements();
    const int keep = tamPohiOsa->RecNo();
    for (tamPohiOsa->First(); !tamPohiOsa->Eof(); tamPohiOsa->Next()) {
        const QString symbol = tamPohiOsa->FieldByName(QStringLiteral("ROW_SYMBOL"))->AsString();
        if (!filed.contains(symbol) || !tamPohiOsa->FieldByName(QStringLiteral("SUMMA"))->IsNull()) continue;
        missing << KmdPohiOsaLine(symbol) + QStringLiteral(" - ")
                + tamPohiOsa->FieldByName(QStringLiteral("SELGITUS"))->AsString();
    }
    // Puts the user's row back, since the walk has moved the table under the grid.
    if (keep >= 0) tamPohiOsa->setRecNo(keep);
    return missing;
}

// Checks, asks and saves, in that order. The three flags are merely the first ticks of the dialog,
// whose answers replace them. False means that no file was written because the user cancelled or a
// check failed; past that, the result is that of WriteXml.
bool TfmKMD_INF::SaveXml(const QString &fileName, bool pohiOsa, bool infA, bool infB)
{
    // Comes before the question of what to save, so a partner problem also stops a file that would
    // hold the main part alone.
    if (!CheckPartners()) return false;

    // Records whether annex partners have sales or purchases, whatever parts are chosen later.
    // Invoices of natural persons do not count, because the walk leaves those partners out.
    bool myygidOlemas = false, ostudOlemas = false;
    forEachAnnexPartner([&](const std::vector<int> &sales, const std::vector<int> &purchases) {
        myygidOlemas = myygidOlemas || !sales.empty();
        ostudOlemas = ostudOlemas || !purchases.empty();
    });

    TdlgValiMitu choice(this);
    // The dialog accepts OK with nothing ticked, so that the message below can say why nothing is
    // saved.
    choice.AllowNone = true;
    choice.setWindowTitle(Caption() + QStringLiteral(": ") + _(QStringLiteral("salvesta faili")));
    choice.AddItem(_(QStringLiteral("Põhiosa")), pohiOsa);
    choice.AddItem(_(QStringLiteral("INF A (müügid)")), infA);
    choice.AddItem(_(QStringLiteral("INF B (ostud)")), infB);
    if (ui::execModal(&choice) != ui::mrOk) return false;
    // The numbers follow the order of the AddItem calls above.
    pohiOsa = choice.Checked(0);
    infA = choice.Checked(1);
    infB = choice.Checked(2);
    if (!pohiOsa && !infA && !infB) {
        ui::ShowMessage(_(QStringLiteral("Tühja aruannet ei saa salvestada")));
        return false;
    }
    // The tax board takes no annex line without the invoice's number.
    if (const QList<int> unnumbered = UnnumberedInvoices(infA, infB); !unnumbered.isEmpty()) {
        QStringList numbers;
        for (int number : unnumbered)
            numbers << QString::number(number);
        ui::ShowError(_(QStringLiteral("INF-lisa arvel puudub number (Dok. nr), kanded: "))
            + numbers.join(QStringLiteral(", ")) + QLatin1Char('\n')
            + _(QStringLiteral("Lisage kannetele arve number, faili ei salvestatud.")));
        return false;
    }
    // A line left out of the file would read as a zero to the tax board.
    if (pohiOsa) {
        const QStringList missing = MissingPohiOsaLines();
        if (!missing.isEmpty()) {
            ui::ShowError(_(QStringLiteral("Põhiosa ridade väärtust ei leitud aruannetest:"))
                + QLatin1Char('\n') + missing.join(QLatin1Char('\n')) + QLatin1Char('\n')
                + _(QStringLiteral("Parandage read või seosed, faili ei salvestatud.")));
            return false;
        }
    }

    QString name = fileName;
    if (name.isEmpty()) {
        ui::FileRequest request;
        request.mode = ui::FileRequest::Save;
        request.caption = _(QStringLiteral("Aruande salvestamine"));
        request.folder = dmMainData
            ? dmMainData->GetCompanyDocSubDir(QStringLiteral("KMD"), false, true, true)
            : QString();
        // The proposed name depends on the parts chosen, which is why the file is asked for after
        // the dialog.
        request.fileName = KmdProposedFileName(
            dmMainData ? dmMainData->CompanyCode : QString(), Aasta, Kuu, pohiOsa, infA, infB);
        request.filter = QStringLiteral("*.xml|*.xml|*.*|*.*");
        request.defaultExt = QStringLiteral("xml");
        request.overwritePrompt = true;
        const ui::FileChoice chosen = ui::chooseFile(request);
        if (chosen.accepted && !chosen.files.isEmpty()) name = chosen.files.first();
    }
    // Still empty when the user closed the file dialog without choosing; nothing is written then.
    if (name.isEmpty()) return false;
    return WriteXml(name, pohiOsa, infA, infB, myygidOlemas, ostudOlemas);
}

void TfmKMD_INF::SalvestaXML1Click()
{
    // Proposes all three parts, and the empty name makes SaveXml ask for the file.
    SaveXml(QString(), true, true, true);
}
