/*
 * Shows what orders still owe, for sales or for purchases, and turns owed sales rows into document
 * lines for the order run. BuildQuery reads the filters, builds the SQL and opens the report;
 * quAruanneAfterOpen copies the result into memory tables that serve as upper and lower list,
 * swapping roles with the grouping. Moving in the upper list filters the lower one, and the
 * current lower row decides which order rows are read. Mode flags such as m_artFirst and m_orders
 * are fixed at the search, so later steps match the SQL. The run's methods walk the partners and
 * book the stock they use in a ledger.
 */
#include "warehouse/channels/orders/volastellimused.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/registers/registerdata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/listhooks.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/shell/txtexport.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QBrush>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using warehouse::TdmLDokDesktop;

namespace
{

// List kinds that edPartnerBtnClick hands to ListChooseByKind: the warehouse field uses the
// second, the customer and main supplier fields share the first.
constexpr int volPartnerKind = 14;
constexpr int volWarehouseKind = 8;

// Holds one window slot per kind and returns it by reference, so that ShowVolasTellimused can
// store a new window in it. A QPointer turns null by itself when its window is deleted, so a
// closed window is never handed out again.
QPointer<TfmVolasTellimused> &volInstance(int kind)
{
    static QPointer<TfmVolasTellimused> sales, purchase;
    return kind == TfmVolasTellimused::KindSales ? sales : purchase;
}

// Gives an invalid QVariant both for a field the data set lacks and for a null one, so callers
// need a single isValid test, and toDate on the result yields an invalid date.
QVariant volValue(const db::DataSet &ds, const char *field)
{
    const db::Field *f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->Value() : QVariant();
}

// Skips a field the data set does not have, so one call serves lists with different columns. The
// callers here bring the table into Append or Edit first and post it afterwards.
void volSet(db::DataSet &ds, const char *field, const QVariant &value)
{
    if (db::Field *f = ds.FindField(QLatin1String(field))) f->setValue(value);
}

// Quantities and prices go onto documents with four decimals.
double volRound4(double value)
{
    // 2.34567 becomes 23456.7, is rounded to 23457 and comes back as 2.3457; std::round takes
    // halves away from zero.
    return std::round(value * 10000) / 10000;
}

// Parses a filter field strictly: '12' gives 12, while '12a', '12.5' or a number too large for int
// raises EAppError with the text in the message. An empty text would raise as well, so BuildQuery
// handles empty fields before it calls this.
int volWholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) throw EAppError(_("'%s' ei ole sobiv täisarv").replace(QLatin1String("%s"), text));
    return value;
}

// Red rows (owed below 0) and, in the customer window, red stock and owed
// cells where the stock does not cover what is owed.
class TVolGridModel : public db::DataSetModel
{
public:
    // The model starts without a data set; quAruanneAfterOpen attaches the lists once they are
    // filled and detaches them before the next fill.
    TVolGridModel(bool sales, QObject *parent)
        : db::DataSetModel(nullptr, parent)
        , m_sales(sales)
    {
    }

    // Changes nothing but the text colour. With 5 owed and 3 in stock, the customer window paints
    // just the stock and owed cells red; with -2 owed, the whole row turns red in either window.
    // The partner list has no LAOJAAK column, so there stockAt is -1 and only the rule for
    // negative rows can apply.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::ForegroundRole || !dataSet() || !index.isValid())
            return db::DataSetModel::data(index, role);
        db::DataSet &ds = *dataSet();
        const int owedAt = ds.FindField(QStringLiteral("M_TELL_VOLG")) ? fieldIndex(ds, "M_TELL_VOLG") : -1;
        if (owedAt < 0) return db::DataSetModel::data(index, role);
        const double owed = ds.valueAt(index.row(), owedAt).toDouble();
        if (owed < 0) return QBrush(Qt::red);
        const db::Field *column = fieldOfColumn(index.column());
        const int stockAt = fieldIndex(ds, "LAOJAAK");
        if (m_sales && column && stockAt >= 0
            && (column->FieldName() == QLatin1String("LAOJAAK")
                || column->FieldName() == QLatin1String("M_TELL_VOLG"))
            && ds.valueAt(index.row(), stockAt).toDouble() < owed)
            return QBrush(Qt::red);
        return db::DataSetModel::data(index, role);
    }

private:
    static int fieldIndex(const db::DataSet &ds, const char *name)
    {
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (ds.Fields(i)->FieldName() == QLatin1String(name)) return i;
        return -1;
    }
    bool m_sales;
};

} // namespace

// Any kind other than KindPurchase is taken as KindSales, and a null company means the main data
// module's database. m_rowLinked is worked out from m_kind, so m_kind has to stay declared before
// it in the class: members are initialised in declaration order, not in the order written here.
TfmVolasTellimused::TfmVolasTellimused(QWidget *owner, int kind, db::Database *company)
    : TfmMDIBaas(owner)
    , TOrderDocumentRun(*this, warehouse::TOrderRunTraits::CustomerOrders())
    , m_kind(kind == KindPurchase ? KindPurchase : KindSales)
    // Sales deliveries name their order row; purchase deliveries are sums.
    , m_rowLinked(m_kind == KindSales)
{
    // Closing the window destroys it, which is what empties its slot in volInstance and lets the
    // next menu command make a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(
        m_kind == KindSales ? QStringLiteral("fmVolasMyygiTell") : QStringLiteral("fmVolasOstuTell"));
    setWindowTitle(m_kind == KindSales ? _("Võlas müügitellimused") : _("Võlas ostutellimused"));
    db::Database *database = company ? company : &registers::MainDataModule().dbFirma;
    trVolas.setDefaultDatabase(database);
    // Under read committed, each statement sees what other users have committed by then, so
    // Refresh and warehouseStock get current figures within the same open transaction. rec_version
    // reads the last committed version of a row that someone is changing, and nowait makes a lock
    // conflict fail at once rather than hang the window.
    trVolas.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait") };
    for (db::Query *q : { &quAruanne, &quAruRead }) {
        q->setDatabase(database);
        q->setTransaction(&trVolas);
    }
    quAruanne.Name = QStringLiteral("quAruanne");
    quAruRead.Name = QStringLiteral("quAruRead");
    tamPartnerid.Name = QStringLiteral("tamPartnerid");
    tamArtiklid.Name = QStringLiteral("tamArtiklid");
    tamArtLaoJaagid.Name = QStringLiteral("tamArtLaoJaagid");
    defineLists();
    // Runs at each opening of the order rows. The sales select and the purchase select deliver the
    // same column names, so one title table serves both. The two id columns are only hidden:
    // dgrAruReadDblClick and partnerOrderRows still read them.
    quAruRead.AfterOpen = [](db::DataSet &ds) {
        const std::pair<const char *, const char *> titles[] = { { "DOK_TEG_NIMI", "Dokument" },
            { "DOK_TEG_NR", "DokNr" }, { "DOK_KUUP", "DokKuup" }, { "KOGUS", "Kogus" },
            { "HIND_VAL", "HindVal" }, { "VAL_KOOD", "Val" }, { "REA_SOODUSTUS", "Soodust_%" },
            { "VOLG", "Võlg" }, { "LISASTR", "ArtikliNimetus" }, { "TARNETAHTAEG", "Tarnetähtaeg" } };
        for (const auto &[field, title] : titles)
            if (db::Field *f = ds.FindField(QLatin1String(field))) f->DisplayLabel = QString::fromUtf8(title);
        db::HideFields(ds, { "L_DOK_HEAD_ID", "L_DOK_REA_NUM" });
    };
    build();
    // The information system and the window's own PDF have nothing to say
    // about a list of orders.
    mnuTeabeSysteem->menuAction()->setVisible(false);
    mnuSepTsLingidBefore->setVisible(false);
    mnuPDF->menuAction()->setVisible(false);

    // Which list is the upper one depends on the last search, so the observers decide at the time
    // of the event: with partners first, a move among the partners is an upper move; with articles
    // first, the same move is a lower one. m_filling mutes both while code walks or refills the
    // lists.
    m_partnerObserver = tamPartnerid.addObserver([this](db::DataEvent e, int) {
        if (e == db::DataEvent::Scrolled && !m_filling) (m_artFirst ? lowerMoved() : upperMoved());
    });
    m_articleObserver = tamArtiklid.addObserver([this](db::DataEvent e, int) {
        if (e == db::DataEvent::Scrolled && !m_filling) (m_artFirst ? upperMoved() : lowerMoved());
    });
}

// The order matters: the observers go first, since they call back into this object, then the grids
// let go of their data sets, then the queries close, and only then is the transaction committed. A
// failing commit is swallowed because an exception that leaves a destructor ends the program.
TfmVolasTellimused::~TfmVolasTellimused()
{
    tamPartnerid.removeObserver(m_partnerObserver);
    tamArtiklid.removeObserver(m_articleObserver);
    m_upperModel->setDataSet(nullptr);
    m_lowerModel->setDataSet(nullptr);
    m_rowsModel->setDataSet(nullptr);
    quAruRead.Close();
    quAruanne.Close();
    try {
        if (trVolas.InTransaction()) trVolas.Commit();
    } catch (...) {
    }
}

// Lays down the columns once; the tables themselves are created anew at each search by
// quAruanneAfterOpen. The lengths of SELGITUS (250) and L_DOK_KIRJELDUS1 (1000) match the casts in
// buildSalesQuery and have to change together with them. The partner list has quantity columns of
// its own because it becomes the lower list, with one row per partner and article, when articles
// come first.
void TfmVolasTellimused::defineLists()
{
    using T = db::FieldType;
    tamPartnerid.addField(QStringLiteral("PART_ID"), T::Integer);
    tamPartnerid.addField(QStringLiteral("PART_NIMI"), T::String, 163);
    tamPartnerid.addField(QStringLiteral("PART_KOHT_ID"), T::Integer);
    tamPartnerid.addField(QStringLiteral("PART_KOHT_NIMI"), T::String, 100);
    tamPartnerid.addField(QStringLiteral("ART_ID"), T::String, 20);
    tamPartnerid.addField(QStringLiteral("M_TELL_KOGUS"), T::Float);
    tamPartnerid.addField(QStringLiteral("M_TARNE_KOGUS"), T::Float);
    tamPartnerid.addField(QStringLiteral("M_TELL_VOLG"), T::Float);
    tamPartnerid.addField(QStringLiteral("DOK_TEG_NIMI"), T::String, 50);
    tamPartnerid.addField(QStringLiteral("DOK_TEG_NR"), T::String, 25);
    tamPartnerid.addField(QStringLiteral("VANIM_TELLIMUS"), T::Date);
    tamPartnerid.addField(QStringLiteral("SELGITUS"), T::String, 250);
    tamPartnerid.addField(QStringLiteral("L_DOK_KIRJELDUS1"), T::String, 1000);
    tamPartnerid.addField(QStringLiteral("VIITENUMBER"), T::String, 30);
    tamPartnerid.addField(QStringLiteral("L_DOK_HEAD_ID"), T::Integer);
    tamPartnerid.addField(QStringLiteral("TARNETAHTAEG"), T::Date);
    tamPartnerid.addField(QStringLiteral("ISIK_ID"), T::Integer);

    tamArtiklid.addField(QStringLiteral("PART_ID"), T::Integer);
    tamArtiklid.addField(QStringLiteral("PART_KOHT_ID"), T::Integer);
    tamArtiklid.addField(QStringLiteral("ART_ID"), T::String, 20);
    tamArtiklid.addField(QStringLiteral("ART_NIMI"), T::String, 250);
    tamArtiklid.addField(QStringLiteral("YHIK"), T::String, 10);
    tamArtiklid.addField(QStringLiteral("M_TELL_KOGUS"), T::Float);
    tamArtiklid.addField(QStringLiteral("M_TARNE_KOGUS"), T::Float);
    tamArtiklid.addField(QStringLiteral("M_TELL_VOLG"), T::Float);
    tamArtiklid.addField(QStringLiteral("LAOJAAK"), T::Float);
    tamArtiklid.addField(QStringLiteral("LAOKOHT_KOOD"), T::String, 30);
    tamArtiklid.addField(QStringLiteral("VANIM_TELLIMUS"), T::Date);
    tamArtiklid.addField(QStringLiteral("L_DOK_HEAD_ID"), T::Integer);

    // The ledger of the document run: LAOJAAK is the stock it may still hand out, ARVEL_KASUTATUD
    // what has been put on document lines and not yet settled by SettleUsedQuantities.
    tamArtLaoJaagid.addField(QStringLiteral("ART_ID"), T::String, 20);
    tamArtLaoJaagid.addField(QStringLiteral("LAOJAAK"), T::Float);
    tamArtLaoJaagid.addField(QStringLiteral("ARVEL_KASUTATUD"), T::Float);
}

void TfmVolasTellimused::build()
{
    const bool sales = m_kind == KindSales;
    auto *filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("panFilter"));
    auto *rows = new QVBoxLayout(filters);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    auto *second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);
    const auto edit = [&](TEditBtn *&field, const char *name, const QString &caption, QHBoxLayout *row,
                          QLabel **labelOut) {
        auto *label = new QLabel(caption, filters);
        field = new TEditBtn(filters);
        field->setObjectName(QLatin1String(name));
        field->setMaximumWidth(120);
        label->setBuddy(field);
        row->addWidget(label);
        row->addWidget(field);
        field->installEventFilter(this);
        // The handlers need a pointer copied by value: the parameter 'field' is a reference that
        // no longer exists once this helper has returned.
        TEditBtn *self = field;
        field->OnBtnClick = [this, self](QObject *) { guarded([this, self] { edPartnerBtnClick(self); }); };
        // The tooltip holds the name that belongs to a picked code, so typing has to clear it.
        // textEdited fires for the user's typing but not for setText, which is why the name set in
        // edPartnerBtnClick survives.
        connect(field, &QLineEdit::textEdited, field, [self] { self->setToolTip(QString()); });
        if (labelOut) *labelOut = label;
    };
    edit(edPartner, "edPartner", sales ? _("Klient:") : _("Hankija:"), first, &lbPartner);
    edit(edArtHankija, "edArtHankija", _("Art.hankija:"), first, nullptr);
    edit(edLadu, "edLadu", _("Ladu:"), first, nullptr);
    edLadu->setToolTip(_("Laojääk selles laos või üle kõigi ladude"));
    first->addStretch();
    btOtsi = new QPushButton(_("O&tsi"), filters);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    btPuhasta = new QPushButton(_("&Puhasta"), filters);
    btPuhasta->setObjectName(QStringLiteral("btPuhasta"));
    first->addWidget(btOtsi);
    first->addWidget(btPuhasta);

    rgrGrupeeriPartArt = new QGroupBox(_("Grupeeri"), filters);
    rgrGrupeeriPartArt->setObjectName(QStringLiteral("rgrGrupeeriPartArt"));
    auto *groupRow = new QHBoxLayout(rgrGrupeeriPartArt);
    groupRow->setContentsMargins(4, 0, 4, 0);
    rbPartArt = new QRadioButton(_("Partner / Artikkel"), rgrGrupeeriPartArt);
    rbArtPart = new QRadioButton(_("Artikkel / Partner"), rgrGrupeeriPartArt);
    rbPartArt->setChecked(true);
    groupRow->addWidget(rbPartArt);
    groupRow->addWidget(rbArtPart);
    // Switching the grouping toggles both buttons, so the handler runs twice; it only sets a
    // visibility, so the second run changes nothing.
    for (QRadioButton *b : { rbPartArt, rbArtPart }) {
        b->installEventFilter(this);
        connect(b, &QRadioButton::toggled, this, [this] { rgrGrupeeriPartArtChange(); });
    }
    second->addWidget(rgrGrupeeriPartArt);
    const auto box = [&](QCheckBox *&check, const char *name, const QString &caption) {
        check = new QCheckBox(caption, filters);
        check->setObjectName(QLatin1String(name));
        check->installEventFilter(this);
        second->addWidget(check);
    };
    box(cbTarnekohadEraldi, "cbTarnekohadEraldi", _("Tarnekohad eraldi"));
    box(cbAinultPositiivsed, "cbAinultPositiivsed", _("Ainult posit.võlgaga"));
    box(cbTellimusedEraldi, "cbTellimusedEraldi", _("Tellimused eraldi"));
    second->addStretch();
    connect(btOtsi, &QPushButton::clicked, this, [this] { guarded([this] { btOtsiClick(); }); });
    connect(btPuhasta, &QPushButton::clicked, this, [this] { guarded([this] { btPuhastaClick(); }); });
    ClientLayout()->addWidget(filters);

    m_upperModel = new TVolGridModel(sales, this);
    m_lowerModel = new TVolGridModel(sales, this);
    m_rowsModel = new db::DataSetModel(nullptr, this);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter2 = new QSplitter(Qt::Vertical, Splitter1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    dgrUlemine = MakeDataSetGrid(Splitter1, "dgrUlemine", m_upperModel);
    dgrKeskmine = MakeDataSetGrid(Splitter2, "dgrKeskmine", m_lowerModel);
    dgrAruRead = MakeDataSetGrid(Splitter2, "dgrAruRead", m_rowsModel);
    Splitter1->addWidget(dgrUlemine);
    Splitter1->addWidget(Splitter2);
    Splitter2->addWidget(dgrKeskmine);
    Splitter2->addWidget(dgrAruRead);
    ClientLayout()->addWidget(Splitter1, 1);
    // The three grids share one handler, which gets the grid as an argument because a double click
    // in the upper list does not always point to a single order.
    for (QTableView *grid : { dgrUlemine, dgrKeskmine, dgrAruRead })
        connect(grid, &QTableView::doubleClicked, this,
            [this, grid] { guarded([this, grid] { dgrAruReadDblClick(grid); }); });

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("panButtons"));
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    panArved = new QWidget(buttons);
    panArved->setObjectName(QStringLiteral("panArved"));
    auto *arved = new QHBoxLayout(panArved);
    arved->setContentsMargins(0, 0, 0, 0);
    btArvedKoigile = new QPushButton(_("Arved kõigile"), panArved);
    btArvedKoigile->setObjectName(QStringLiteral("btArvedKoigile"));
    btArvePartnerile = new QPushButton(_("Arve ühele"), panArved);
    btArvePartnerile->setObjectName(QStringLiteral("btArvePartnerile"));
    arved->addWidget(btArvedKoigile);
    arved->addWidget(btArvePartnerile);
    panOsiti = new QWidget(buttons);
    panOsiti->setObjectName(QStringLiteral("panOsiti"));
    auto *ositi = new QHBoxLayout(panOsiti);
    ositi->setContentsMargins(0, 0, 0, 0);
    cbLubaOsitiTarne = new QCheckBox(_("Ositi tarne ok"), panOsiti);
    cbLubaOsitiTarne->setObjectName(QStringLiteral("cbLubaOsitiTarne"));
    cbLubaOsitiTarne->installEventFilter(this);
    ositi->addWidget(cbLubaOsitiTarne);
    panAva = new QWidget(buttons);
    panAva->setObjectName(QStringLiteral("panAva"));
    auto *ava = new QHBoxLayout(panAva);
    ava->setContentsMargins(0, 0, 0, 0);
    btAvaTellimus = new QPushButton(_("Ava tellimus"), panAva);
    btAvaTellimus->setObjectName(QStringLiteral("btAvaTellimus"));
    ava->addWidget(btAvaTellimus);
    buttonRow->addWidget(panArved);
    buttonRow->addWidget(panOsiti);
    buttonRow->addStretch();
    buttonRow->addWidget(panAva);
    connect(
        btArvedKoigile, &QPushButton::clicked, this, [this] { guarded([this] { btArvedKoigileClick(); }); });
    connect(btArvePartnerile, &QPushButton::clicked, this,
        [this] { guarded([this] { btArvePartnerileClick(); }); });
    // Passes the order rows' grid, so the button opens the current order row even when the upper
    // list is not split by order.
    connect(btAvaTellimus, &QPushButton::clicked, this,
        [this] { guarded([this] { dgrAruReadDblClick(dgrAruRead); }); });
    ClientLayout()->addWidget(buttons);
    // The purchase window only views and opens orders.
    if (!sales)
        for (QWidget *w : { panArved, panOsiti, panAva })
            w->setVisible(false);
    // The default radio button was checked before its signal was connected, so the visibility that
    // depends on it is set by hand here. The lists are still closed at this point, and the call
    // below therefore leaves the document buttons disabled.
    rgrGrupeeriPartArtChange();
    enableButtons();
}

// --- settings --------------------------------------------------------------------------------

QString TfmVolasTellimused::GetFormKey()
{
    // The two kinds have different keys, which keeps the stored settings of the sales window apart
    // from those of the purchase window.
    return m_kind == KindSales ? QStringLiteral("VOLAS_MYYGI_TELL") : QStringLiteral("VOLAS_OSTU_TELL");
}

QString TfmVolasTellimused::GetSettingsFile()
{
    return GetReportSettingsFile();
}

void TfmVolasTellimused::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    TSaveCompList *list = SaveCompList();
    // Registration must happen once per window: if the first splitter is already known to the
    // list, a repeated call stops here and does not add the controls again.
    if (list->FindControl(Splitter1)) return;
    // A window without a stored warehouse starts with the one from the preferences form; when that
    // form or its field does not exist, the default is empty, which means all warehouses.
    const QString defaultLadu
        = fmEelistused && fmEelistused->edLadu ? fmEelistused->edLadu->text().trimmed() : QString();
    list->AddControl(Splitter1, QString(), QString());
    list->AddControl(Splitter2, QString(), QString());
    list->AddControl(edPartner, QStringLiteral("PARTNER"), QString());
    list->AddControl(edArtHankija, QStringLiteral("HANKIJA"), QString());
    list->AddControl(edLadu, QStringLiteral("LADU"), defaultLadu);
    list->AddControl(cbTarnekohadEraldi, QStringLiteral("TARNEKOHAD_ERALDI"), QStringLiteral("1"));
    list->AddControl(rgrGrupeeriPartArt, QStringLiteral("GRUPEERI"), QStringLiteral("0"));
    list->AddControl(cbAinultPositiivsed, QStringLiteral("AINULT_POSIT_VOLG"), QStringLiteral("0"));
    list->AddControl(cbTellimusedEraldi, QStringLiteral("TELLIMUSED_ERALDI"), QStringLiteral("1"));
    list->AddControl(cbLubaOsitiTarne, QStringLiteral("OSITI_TARNE_LUBATUD"), QStringLiteral("0"));
    rgrGrupeeriPartArtChange();
}

// Resets the filters but does not search: the lists and the mode flags stay as the last BuildQuery
// left them. The tooltips are reset too, as they would otherwise name partners whose codes are
// gone; the warehouse field gets its standing hint back.
void TfmVolasTellimused::btPuhastaClick()
{
    SaveCompList()->RestoreDefaults();
    edPartner->setToolTip(QString());
    edArtHankija->setToolTip(QString());
    edLadu->setToolTip(_("Laojääk selles laos või üle kõigi ladude"));
    rgrGrupeeriPartArtChange();
}

// Serves all three code fields; only edLadu asks for the warehouse list. The chooser reads through
// trVolas, so the transaction has to be running first. When no code comes back, the field keeps
// its text and its tooltip.
void TfmVolasTellimused::edPartnerBtnClick(TEditBtn *edit)
{
    if (!trVolas.InTransaction()) trVolas.StartTransaction();
    QString name;
    const QString code
        = ListChooseByKind(edit == edLadu ? volWarehouseKind : volPartnerKind, edit->text(), &trVolas, name);
    if (code.isEmpty()) return;
    edit->setText(code);
    edit->setToolTip(name);
}

// Splitting by order is offered only where delivery rows name their order row and partners come
// first. This looks at the radio button as it stands now, not at m_artFirst from the last search.
// A hidden box keeps its check mark, so BuildQuery repeats the same condition when it sets
// m_orders; the two must stay alike.
void TfmVolasTellimused::rgrGrupeeriPartArtChange()
{
    cbTellimusedEraldi->setVisible(m_rowLinked && !rbArtPart->isChecked());
}

// Enter alone searches; with Ctrl, Shift or Alt held it does nothing here, though eventFilter
// still consumes the key.
void TfmVolasTellimused::UpdateFilterOnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) BuildQuery();
}

bool TfmVolasTellimused::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const bool filter = watched == edPartner || watched == edArtHankija || watched == edLadu
            || watched == rbPartArt || watched == rbArtPart || watched == cbTarnekohadEraldi
            || watched == cbTellimusedEraldi || watched == cbLubaOsitiTarne;
        auto *key = static_cast<QKeyEvent *>(event);
        if (filter && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Qt marks the Enter of the numeric keypad with KeypadModifier; without stripping it,
            // that key would fail the NoModifier test and not start a search.
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            guarded([&] { UpdateFilterOnKeyDown(key->key(), modifiers); });
            // The key is swallowed, so it is not passed on to the control or to the default
            // handling of the window.
            return true;
        }
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

// --- the queries -----------------------------------------------------------------------------

namespace
{

// The delivered quantity of the order row LR1: the rows of sales deliveries
// that name it, live and moving stock.
const char volDelivered[] = "(SELECT COALESCE(SUM(D.KOGUS), 0) FROM L_DOK_READ D\n"
                            "   JOIN L_DOK_HEAD DH ON DH.L_DOK_HEAD_ID = D.L_DOK_HEAD_ID\n"
                            "   JOIN TEH_LIIK DT ON DT.TEH_LIIK_KOOD = DH.TEH_LIIK_KOOD\n"
                            "  WHERE D.TELL_REA_NUM = LR1.L_DOK_REA_NUM AND D.ART_ID = LR1.ART_ID\n"
                            "    AND DT.TELL_OPT = 2 AND D.STATE IN (0, 4) AND D.MUUDAB_LADU = 1)";

// The stock of the article G.ART_ID in the chosen warehouse (:LADU), or
// over all warehouses, where a move between two of them adds nothing.
QString volStock(bool oneWarehouse)
{
    // With 10 received into warehouse 1 and 4 of them moved on to warehouse 2, warehouse 1 gets 10
    // - 4 = 6, warehouse 2 gets 4, and all warehouses together get 14 - 4 = 10.
    const QString in
        = oneWarehouse ? QStringLiteral("S.SIHT_LADU = :LADU") : QStringLiteral("S.SIHT_LADU IS NOT NULL");
    const QString out
        = oneWarehouse ? QStringLiteral("S.LAHTE_LADU = :LADU") : QStringLiteral("S.LAHTE_LADU IS NOT NULL");
    // An article with LADUSTATUD of 0 gets NULL, not 0, which keeps 'not kept in stock' apart from
    // 'none left'. The conditions on STATE and MUUDAB_LADU are the same as in warehouseStock; if
    // they drift apart, the check before confirming would measure another stock than the list
    // shows.
    return QStringLiteral("IIF(G.LADUSTATUD > 0, (SELECT COALESCE(SUM(IIF(%1, S.KOGUS, 0)), 0)\n"
                          "    - COALESCE(SUM(IIF(%2, S.KOGUS, 0)), 0) FROM L_DOK_READ S\n"
                          "   WHERE S.ART_ID = G.ART_ID AND S.STATE IN (0, 4) AND S.MUUDAB_LADU = 1), NULL)")
        .arg(in, out);
}

// Relies on the order rows having the alias LR1, as they do in both report queries. EXISTS only
// tests, so a supplier entry can never multiply the order rows and inflate their sums, as a join
// could. The :HANKIJA parameter is in the SQL only when this text has been added.
const char volMainSupplier[] = "EXISTS (SELECT 1 FROM ART_HANKIJAD AH WHERE AH.ART_ID = LR1.ART_ID\n"
                               "    AND AH.POHIHANKIJA = 1 AND AH.PART_ID = :HANKIJA)";

} // namespace

// Works in three layers. The inner select gives one row per order row with the quantity delivered
// against it, the middle one groups and sums these, and the outer one adds the stock to the groups
// that are left. Order rows of 10 with 4 delivered and 5 with 5 delivered in one group give 15
// ordered and 9 delivered, hence 6 owed.
QString TfmVolasTellimused::buildSalesQuery(const QString &partner, const QString &supplier) const
{
    QString inner = QStringLiteral("SELECT LR1.PART_ID, LR1.ART_ID, LR1.KOGUS, LR1.DOK_KUUP, LR1.REA_NR,\n  ")
        + QLatin1String(volDelivered) + QStringLiteral(" AS TARNITUD");
    // An order without a delivery place becomes place 0, so such orders form one group, and
    // OpenOrderRows can find them again by comparing with 0.
    if (m_places) inner += QStringLiteral(",\n  COALESCE(LH1.PART_KOHT_ID, 0) AS PART_KOHT_ID");
    if (m_orders)
        // A head's description may be longer than the list takes of it: each
        // is cut to its share before they are joined.
        inner += QStringLiteral(
            ",\n  LH1.L_DOK_HEAD_ID, COALESCE(LH1.DOK_TEG_NR, CAST(LH1.DOK_NR AS VARCHAR(25))) AS "
            "DOK_TEG_NR,\n"
            "  COALESCE(LH1.DOK_TEG_NIMI, TRIM(LH1.TEH_LIIK_KOOD)) AS DOK_TEG_NIMI, LH1.VIITENUMBER,\n"
            "  LH1.TARNETAHTAEG, LH1.ISIK_ID, LH1.SELGITUS,\n"
            "  CAST(SUBSTRING(LH1.L_DOK_KIRJELDUS1 FROM 1 FOR 250) AS VARCHAR(250)) AS KIRJELDUS1");
    inner += QStringLiteral("\nFROM L_DOK_READ LR1\n"
                            "JOIN L_DOK_HEAD LH1 ON LH1.L_DOK_HEAD_ID = LR1.L_DOK_HEAD_ID\n"
                            "JOIN TEH_LIIK T1 ON T1.TEH_LIIK_KOOD = LH1.TEH_LIIK_KOOD\n"
                            "WHERE T1.TELL_OPT = 1 AND LR1.STATE = 0");
    // A parameter appears in the text only when its filter is filled in; BuildQuery sets the
    // values under the same conditions.
    if (!partner.isEmpty()) inner += QStringLiteral(" AND LR1.PART_ID = :PARTNER");
    if (!supplier.isEmpty()) inner += QStringLiteral("\n  AND ") + QLatin1String(volMainSupplier);

    // Keys and columns grow side by side: a column selected without an aggregate must also be in
    // GROUP BY, or the database rejects the statement. Rows without a partner are gathered under
    // partner 0.
    QStringList keys { QStringLiteral("COALESCE(X.PART_ID, 0)"), QStringLiteral("P1.FULL_NAME") };
    QString columns = QStringLiteral("COALESCE(X.PART_ID, 0) AS PART_ID, P1.FULL_NAME AS PART_NIMI");
    if (m_places) {
        keys << QStringLiteral("X.PART_KOHT_ID") << QStringLiteral("PK1.NIMI");
        columns += QStringLiteral(", X.PART_KOHT_ID, PK1.NIMI AS PART_KOHT_NIMI");
    }
    if (m_orders) {
        keys << QStringLiteral("X.L_DOK_HEAD_ID") << QStringLiteral("X.DOK_KUUP")
             << QStringLiteral("X.DOK_TEG_NR") << QStringLiteral("X.DOK_TEG_NIMI");
        columns += QStringLiteral(", X.L_DOK_HEAD_ID, X.DOK_TEG_NR, X.DOK_TEG_NIMI");
    }
    keys << QStringLiteral("X.ART_ID") << QStringLiteral("A1.NIMI") << QStringLiteral("A1.YHIK")
         << QStringLiteral("A1.LADUSTATUD");
    columns += QStringLiteral(", X.ART_ID, A1.NIMI AS ART_NIMI, A1.YHIK, A1.LADUSTATUD,\n"
                              "  SUM(X.KOGUS) AS M_TELL_KOGUS, SUM(X.TARNITUD) AS M_TARNE_KOGUS,\n"
                              "  MIN(X.DOK_KUUP) AS MIN_TELL_KUUP, MIN(X.REA_NR) AS MIN_REA_NR");
    if (m_orders)
        // The joined texts are cut to what the list columns hold: a cast
        // would raise as soon as the list grew longer.
        columns += QStringLiteral(
            ",\n  MIN(X.VIITENUMBER) AS VIITENUMBER, MIN(X.TARNETAHTAEG) AS TARNETAHTAEG,\n"
            "  MIN(X.ISIK_ID) AS ISIK_ID,\n"
            "  CAST(SUBSTRING(LIST(DISTINCT X.SELGITUS, ';') FROM 1 FOR 250) AS VARCHAR(250)) AS SELGITUS,\n"
            "  CAST(SUBSTRING(LIST(DISTINCT X.KIRJELDUS1, '\r\n') FROM 1 FOR 1000) AS VARCHAR(1000))\n"
            "    AS L_DOK_KIRJELDUS1");
    // Applies to the sums of a group. With 10 ordered and 12 delivered, '<>' keeps the group and
    // shows -2 owed, while '>' drops it; a group that comes out at exactly 0 is dropped either
    // way.
    const QString compare = m_positive ? QStringLiteral(">") : QStringLiteral("<>");
    QString grouped = QStringLiteral("SELECT ") + columns + QStringLiteral("\nFROM (") + inner
        + QStringLiteral(") X\n"
                         "JOIN ARTIKKEL A1 ON A1.ART_ID = X.ART_ID\n"
                         "LEFT JOIN PARTNER P1 ON P1.PART_ID = X.PART_ID\n");
    if (m_places)
        grouped += QStringLiteral(
            "LEFT JOIN PARTNER_KOHT PK1 ON PK1.PART_ID = X.PART_ID AND PK1.PART_KOHT_ID = X.PART_KOHT_ID\n");
    grouped += QStringLiteral("GROUP BY ") + keys.join(QStringLiteral(", "))
        + QStringLiteral("\nHAVING COALESCE(SUM(X.KOGUS), 0) ") + compare
        + QStringLiteral(" COALESCE(SUM(X.TARNITUD), 0)");

    QString outer = QStringLiteral("SELECT G.*, CAST(") + volStock(m_ladu > 0)
        + QStringLiteral(" AS NUMERIC(18,4)) AS LAOJAAK");
    // The shelf address is that of one warehouse, so the subselect is added only when m_shelf is
    // set, which guarantees that :LADU is given. FIRST 1 keeps it to a single value even if
    // several entries are marked as the main place.
    if (m_shelf)
        outer += QStringLiteral(
            ",\n  (SELECT FIRST 1 AL.LAOKOHT_KOOD FROM ART_LAOKOHAD AL WHERE AL.ART_ID = G.ART_ID\n"
            "    AND AL.POHIKOHT = 1 AND AL.OMA_LADU_ID = :LADU) AS LAOKOHT_KOOD");
    outer += QStringLiteral("\nFROM (") + grouped + QStringLiteral(") G");
    if (!m_artFirst) outer += QStringLiteral("\nORDER BY G.MIN_REA_NR");
    return outer;
}

// Purchase deliveries are not tied to order rows, so a single pass adds up both: rows with
// TELL_OPT 3 count as ordered and rows with 4 as delivered. Orders of 10 and 5 against deliveries
// of 12 leave 3 owed, without saying which order they belong to. That is why there is no split by
// order here and the dates are found later in fillAggregateDates.
QString TfmVolasTellimused::buildPurchaseQuery(const QString &partner, const QString &supplier) const
{
    const QString ordered = QStringLiteral("SUM(IIF(T1.TELL_OPT = 3, LR1.KOGUS, 0))");
    const QString delivered = QStringLiteral("SUM(IIF(T1.TELL_OPT = 4, LR1.KOGUS, 0))");
    QStringList keys { QStringLiteral("COALESCE(LR1.PART_ID, 0)"), QStringLiteral("P1.FULL_NAME") };
    QString columns = QStringLiteral("COALESCE(LR1.PART_ID, 0) AS PART_ID, P1.FULL_NAME AS PART_NIMI");
    if (m_places) {
        keys << QStringLiteral("COALESCE(LH1.PART_KOHT_ID, 0)") << QStringLiteral("PK1.NIMI");
        columns
            += QStringLiteral(", COALESCE(LH1.PART_KOHT_ID, 0) AS PART_KOHT_ID, PK1.NIMI AS PART_KOHT_NIMI");
    }
    keys << QStringLiteral("LR1.ART_ID") << QStringLiteral("A1.NIMI") << QStringLiteral("A1.YHIK")
         << QStringLiteral("A1.LADUSTATUD");
    columns += QStringLiteral(", LR1.ART_ID, A1.NIMI AS ART_NIMI, A1.YHIK, A1.LADUSTATUD,\n  ") + ordered
        + QStringLiteral(" AS M_TELL_KOGUS, ") + delivered + QStringLiteral(" AS M_TARNE_KOGUS");
    QString grouped = QStringLiteral("SELECT ") + columns
        + QStringLiteral("\nFROM L_DOK_READ LR1\n"
                         "JOIN L_DOK_HEAD LH1 ON LH1.L_DOK_HEAD_ID = LR1.L_DOK_HEAD_ID\n"
                         "JOIN TEH_LIIK T1 ON T1.TEH_LIIK_KOOD = LH1.TEH_LIIK_KOOD\n"
                         "JOIN ARTIKKEL A1 ON A1.ART_ID = LR1.ART_ID\n"
                         "LEFT JOIN PARTNER P1 ON P1.PART_ID = LR1.PART_ID\n");
    if (m_places)
        grouped += QStringLiteral("LEFT JOIN PARTNER_KOHT PK1 ON PK1.PART_ID = LH1.PART_ID AND "
                                  "PK1.PART_KOHT_ID = LH1.PART_KOHT_ID\n");
    // Deliveries count in state 0 and in state 4, orders in state 0 only. Articles not kept in
    // stock are left out altogether, unlike in the sales query.
    grouped += QStringLiteral(
        "WHERE ((T1.TELL_OPT IN (3, 4) AND LR1.STATE = 0) OR (T1.TELL_OPT = 4 AND LR1.STATE = 4))\n"
        "  AND A1.LADUSTATUD > 0");
    if (!partner.isEmpty()) grouped += QStringLiteral(" AND LR1.PART_ID = :PARTNER");
    if (!supplier.isEmpty()) grouped += QStringLiteral("\n  AND ") + QLatin1String(volMainSupplier);
    const QString compare = m_positive ? QStringLiteral(">") : QStringLiteral("<>");
    // The first condition requires at least one order row in the group; without it, articles that
    // were delivered but never ordered would show up as negative debts under the '<>' comparison.
    grouped += QStringLiteral("\nGROUP BY ") + keys.join(QStringLiteral(", "))
        + QStringLiteral("\nHAVING SUM(IIF(T1.TELL_OPT = 3, 1, 0)) > 0 AND COALESCE(") + ordered
        + QStringLiteral(", 0) ") + compare + QStringLiteral(" COALESCE(") + delivered
        + QStringLiteral(", 0)");
    return QStringLiteral("SELECT G.*, CAST(") + volStock(m_ladu > 0)
        + QStringLiteral(" AS NUMERIC(18,4)) AS LAOJAAK\nFROM (") + grouped + QStringLiteral(") G");
}

void TfmVolasTellimused::BuildQuery()
{
    TMyHourGlass wait;
    quAruRead.Close();
    quAruanne.Close();
    // Every filter is read before anything changes, so a bad one leaves the
    // lists as they were.
    const QString laduText = edLadu->text().trimmed();
    // An empty field gives -1. The code tests m_ladu > 0 throughout, so -1 and a typed 0 both mean
    // stock over all warehouses, no shelf address and no document run.
    const int ladu = laduText.isEmpty() ? -1 : volWholeNumber(laduText);
    const QString partner = edPartner->text().trimmed(), supplier = edArtHankija->text().trimmed();
    const int partId = partner.isEmpty() ? 0 : volWholeNumber(partner);
    const int supplierId = supplier.isEmpty() ? 0 : volWholeNumber(supplier);

    // From here on the flags describe the search just made. Filling, filtering, reading the order
    // rows and Refresh all go by them, so a box changed afterwards has no effect on the lists
    // until the next search.
    m_ladu = ladu;
    m_artFirst = rbArtPart->isChecked();
    m_places = cbTarnekohadEraldi->isChecked();
    m_positive = cbAinultPositiivsed->isChecked();
    // The check box alone is not enough, as it may be hidden and still checked; only the sales
    // query selects the order head's columns.
    m_orders = m_rowLinked && !m_artFirst && cbTellimusedEraldi->isChecked();
    // Needs a single warehouse for :LADU and the sales query, the one that selects LAOKOHT_KOOD.
    m_shelf = m_ladu > 0 && m_kind == KindSales;
    m_partner = partner;
    m_supplier = supplier;

    quAruanne.setSQL(
        m_rowLinked ? buildSalesQuery(partner, supplier) : buildPurchaseQuery(partner, supplier));
    if (!partner.isEmpty()) quAruanne.ParamByName(QStringLiteral("PARTNER")).setValue(partId);
    if (!supplier.isEmpty()) quAruanne.ParamByName(QStringLiteral("HANKIJA")).setValue(supplierId);
    if (m_ladu > 0) quAruanne.ParamByName(QStringLiteral("LADU")).setValue(m_ladu);

    // Prepares the text for the third grid; OpenOrderRows fills in the parameters and opens it for
    // the current lower row. The optional :L_DOK_HEAD_ID and :PART_KOHT_ID follow m_orders and
    // m_places here and there, and the pairs have to stay in step.
    if (m_rowLinked) {
        QString rows
            = QStringLiteral(
                  "SELECT X.DOK_TEG_NIMI, X.DOK_TEG_NR, X.DOK_KUUP, X.L_DOK_REA_NUM, X.KOGUS,\n"
                  "  X.HIND_VAL, X.VAL_KOOD, X.REA_SOODUSTUS, X.KOGUS - X.TARNITUD AS VOLG,\n"
                  "  X.LISASTR, X.TARNETAHTAEG, X.L_DOK_HEAD_ID\n"
                  "FROM (SELECT LR1.DOK_KUUP, LR1.KOGUS, LR1.HIND_VAL, LR1.LISASTR, LR1.L_DOK_REA_NUM,\n"
                  "  LR1.L_DOK_HEAD_ID, LH1.VAL_KOOD,\n"
                  "  COALESCE(LH1.DOK_TEG_NIMI, TRIM(LH1.TEH_LIIK_KOOD)) AS DOK_TEG_NIMI,\n"
                  "  COALESCE(LH1.DOK_TEG_NR, CAST(LH1.DOK_NR AS VARCHAR(25))) AS DOK_TEG_NR,\n"
                  "  LR1.SOODUSTUS AS REA_SOODUSTUS, LH1.TARNETAHTAEG, ")
            + QLatin1String(volDelivered)
            + QStringLiteral(
                " AS TARNITUD\n"
                "  FROM L_DOK_READ LR1\n"
                "  JOIN L_DOK_HEAD LH1 ON LH1.L_DOK_HEAD_ID = LR1.L_DOK_HEAD_ID\n"
                "  JOIN TEH_LIIK T1 ON T1.TEH_LIIK_KOOD = LH1.TEH_LIIK_KOOD\n"
                "  WHERE T1.TELL_OPT = 1 AND LR1.STATE = 0 AND COALESCE(LR1.PART_ID, 0) = :PART_ID\n"
                "    AND LR1.ART_ID = :ART_ID");
        if (m_orders) rows += QStringLiteral(" AND LR1.L_DOK_HEAD_ID = :L_DOK_HEAD_ID");
        if (m_places) rows += QStringLiteral(" AND COALESCE(LH1.PART_KOHT_ID, 0) = :PART_KOHT_ID");
        // Only rows that still owe are listed, whereas the group's sums contain the others as
        // well. Rows of 10 with 4 delivered and 5 with 7 delivered give a group debt of 15 - 11 =
        // 4, but the one row shown here owes 6.
        rows += QStringLiteral(
            ") X\nWHERE X.KOGUS > X.TARNITUD\nORDER BY X.DOK_KUUP, X.L_DOK_HEAD_ID, X.L_DOK_REA_NUM");
        quAruRead.setSQL(rows);
    } else {
        // The database procedure gets the group's owed sum and returns the rows behind it. The
        // columns have the same names as in the sales select, so the titles and dgrAruReadDblClick
        // work with both.
        quAruRead.setSQL(QStringLiteral(
            "SELECT DOK_TEG_NIMI, DOK_TEG_NR, DOK_KUUP, L_DOK_REA_NUM, KOGUS, HIND_VAL, VAL_KOOD, "
            "REA_SOODUSTUS,\n"
            "  VOLG, LISASTR, TARNETAHTAEG, L_DOK_HEAD_ID\n"
            "FROM TELL_VOLG_READ(:PART_ID, :ART_ID, :M_TELL_VOLG, :TELL_OPT, :KUUP_KUNI, :PART_KOHT_ID)\n"
            "ORDER BY DOK_KUUP, L_DOK_HEAD_ID, L_DOK_REA_NUM"));
    }
    // Has to be set before the lists are filled: quAruanneAfterOpen ends in OpenOrderRows, which
    // returns without reading anything while this is false.
    m_built = true;
    if (!trVolas.InTransaction()) trVolas.StartTransaction();
    quAruanne.Open();
    quAruanneAfterOpen();
}

// Runs after each CreateDataSet, because some titles depend on the search: with one row per order,
// the oldest order date is simply that order's date. Both lists go through the same table of
// titles, and a field that a list does not have is skipped.
void TfmVolasTellimused::labelLists()
{
    const bool sales = m_kind == KindSales;
    for (db::MemTable *list : { &tamPartnerid, &tamArtiklid }) {
        const std::pair<const char *, QString> titles[] = {
            { "PART_ID", _("PartnID") },
            { "PART_NIMI", sales ? _("KliendiNimi") : _("HankijaNimi") },
            { "PART_KOHT_NIMI", sales ? _("Kliendi_tarnekoht") : _("Hankija_tegevuskoht") },
            { "M_TELL_KOGUS", sales ? _("MüügiTellimusi") : _("OstuTellimusi") },
            { "M_TARNE_KOGUS", sales ? _("MüügiTarneid") : _("OstuTarneid") },
            { "M_TELL_VOLG", sales ? _("MüügiVõlg") : _("OstuVõlg") },
            { "DOK_TEG_NIMI", _("Dokument") },
            { "DOK_TEG_NR", _("DokNr") },
            { "VANIM_TELLIMUS", m_orders ? _("TellKuup") : _("VanimTellimus") },
            { "SELGITUS", _("TellSelgitus") },
            { "L_DOK_KIRJELDUS1", _("TellKirjeldus1") },
            { "VIITENUMBER", _("ViiteNumber") },
            { "TARNETAHTAEG", _("Tarnetähtaeg") },
            { "ART_ID", _("ArtID") },
            { "ART_NIMI", _("ArtikliNimi") },
            { "YHIK", _("Ühik") },
            { "LAOJAAK", _("LaoJääk") },
            { "LAOKOHT_KOOD", _("Laoaadress") },
        };
        for (const auto &[field, title] : titles)
            if (db::Field *f = list->FindField(QLatin1String(field))) f->DisplayLabel = title;
        for (const char *number : { "M_TELL_KOGUS", "M_TARNE_KOGUS", "M_TELL_VOLG", "LAOJAAK" })
            if (db::Field *f = list->FindField(QLatin1String(number)))
                f->DisplayFormat = QStringLiteral("#,##0.####");
    }
    // Hidden from the grids, but still the link between the lists: filterLower and OpenOrderRows
    // read these ids.
    db::HideFields(tamPartnerid, { "PART_KOHT_ID", "ART_ID", "L_DOK_HEAD_ID", "ISIK_ID" });
    db::HideFields(tamArtiklid, { "PART_ID", "PART_KOHT_ID", "L_DOK_HEAD_ID" });
    // Line breaks of a description show as blanks in a one-line cell.
    if (db::Field *f = tamPartnerid.FindField(QStringLiteral("L_DOK_KIRJELDUS1")))
        f->OnGetText = [](const db::Field &field, bool) {
            QString text = field.AsString();
            text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            return text;
        };
}

// One row of the report's select, read once for the lists it feeds.
struct TfmVolasTellimused::TReportRow {
    int partId = 0, placeId = 0, headId = 0;
    QString artId, partKey;
    QVariant stockValue; // none for an article not kept in stock
    double ordered = 0, delivered = 0;
    QDate oldest;
};

// Reads the current report row. Ids that the search did not ask for stay 0, since the query has no
// such column then.
TfmVolasTellimused::TReportRow TfmVolasTellimused::readReportRow() const
{
    TReportRow row;
    row.partId = db::col::integer(quAruanne, "PART_ID");
    row.placeId = m_places ? db::col::integer(quAruanne, "PART_KOHT_ID") : 0;
    row.headId = m_orders ? db::col::integer(quAruanne, "L_DOK_HEAD_ID") : 0;
    row.artId = db::col::trimmed(quAruanne, "ART_ID");
    // Partner 12 at place 3 with order 345 gives '12/3/345'; without places and orders it is
    // '12/0/0', so all rows of the partner share one key and end up under one partner row.
    row.partKey = QStringLiteral("%1/%2/%3").arg(row.partId).arg(row.placeId).arg(row.headId);
    // Stays an invalid value for an article not kept in stock, so the list cell remains empty and
    // does not show a misleading 0.
    if (db::col::integer(quAruanne, "LADUSTATUD") > 0) row.stockValue = db::col::number(quAruanne, "LAOJAAK");
    row.ordered = db::col::number(quAruanne, "M_TELL_KOGUS");
    row.delivered = db::col::number(quAruanne, "M_TARNE_KOGUS");
    // Only the sales query delivers a date; for purchases the field is left empty until
    // fillAggregateDates fills it.
    row.oldest = m_rowLinked ? volValue(quAruanne, "MIN_TELL_KUUP").toDate() : QDate();
    return row;
}

namespace
{

// Tells whether the candidate should replace the current date: it must be valid and either
// strictly earlier or the first one. With 5 May stored, 3 May gives true, while 5 May and an empty
// date give false.
bool sameDayOrEarlier(const QVariant &current, const QDate &candidate)
{
    return candidate.isValid() && (!current.isValid() || candidate < current.toDate());
}

} // namespace

// Makes one row per partner, place and order or, with articles first, one per partner, place and
// article, since the list then stands below the articles. The hash remembers where a key's row is.
// The two flags collect whether any row has a reference number or a deadline, for showListColumns.
void TfmVolasTellimused::addPartnerRow(
    const TReportRow &row, QHash<QString, int> &partners, bool &hasReference, bool &hasDeadline)
{
    const QString partnerKey = m_artFirst ? row.partKey + QLatin1Char('/') + row.artId : row.partKey;
    auto p = partners.constFind(partnerKey);
    if (p == partners.constEnd()) {
        tamPartnerid.Append();
        volSet(tamPartnerid, "PART_ID", row.partId);
        volSet(tamPartnerid, "PART_NIMI", volValue(quAruanne, "PART_NIMI"));
        if (m_places) {
            volSet(tamPartnerid, "PART_KOHT_ID", row.placeId);
            volSet(tamPartnerid, "PART_KOHT_NIMI", volValue(quAruanne, "PART_KOHT_NIMI"));
        }
        if (m_orders) {
            for (const char *field : { "L_DOK_HEAD_ID", "DOK_TEG_NIMI", "DOK_TEG_NR", "VIITENUMBER",
                     "TARNETAHTAEG", "ISIK_ID", "SELGITUS", "L_DOK_KIRJELDUS1" })
                volSet(tamPartnerid, field, volValue(quAruanne, field));
            hasReference = hasReference || !db::col::trimmed(quAruanne, "VIITENUMBER").isEmpty();
            hasDeadline = hasDeadline || volValue(quAruanne, "TARNETAHTAEG").isValid();
        }
        // With articles first, the report has one row per partner, place and article, so the
        // quantities are written once and never need adding up.
        if (m_artFirst) {
            volSet(tamPartnerid, "ART_ID", row.artId);
            volSet(tamPartnerid, "M_TELL_KOGUS", row.ordered);
            volSet(tamPartnerid, "M_TARNE_KOGUS", row.delivered);
            volSet(tamPartnerid, "M_TELL_VOLG", row.ordered - row.delivered);
        }
        if (row.oldest.isValid()) volSet(tamPartnerid, "VANIM_TELLIMUS", row.oldest);
        tamPartnerid.Post();
        // Record numbers can serve as addresses only while the table is neither sorted nor
        // filtered; quAruanneAfterOpen switches both off before the fill and sorts when it is
        // done.
        partners.insert(partnerKey, tamPartnerid.RecNo());
    } else if (m_rowLinked) {
        // A further article of a known partner adds nothing but perhaps an earlier order date, so
        // the row ends up with the oldest date of its group.
        tamPartnerid.setRecNo(*p);
        if (sameDayOrEarlier(volValue(tamPartnerid, "VANIM_TELLIMUS"), row.oldest)) {
            tamPartnerid.Edit();
            volSet(tamPartnerid, "VANIM_TELLIMUS", row.oldest);
            tamPartnerid.Post();
        }
    }
}

// The article row, which adds up the group's quantities.
void TfmVolasTellimused::addArticleRow(const TReportRow &row, QHash<QString, int> &articles)
{
    // With articles first, one row gathers all partners of an article: 10 ordered and 4 delivered
    // for one partner plus 5 and 0 for another give 15, 4 and 11 owed. With partners first, the
    // key is as fine as the report's own rows.
    const QString articleKey = m_artFirst ? row.artId : row.partKey + QLatin1Char('/') + row.artId;
    auto a = articles.constFind(articleKey);
    if (a == articles.constEnd()) {
        tamArtiklid.Append();
        volSet(tamArtiklid, "ART_ID", row.artId);
        volSet(tamArtiklid, "ART_NIMI", volValue(quAruanne, "ART_NIMI"));
        volSet(tamArtiklid, "YHIK", volValue(quAruanne, "YHIK"));
        if (!m_artFirst) {
            volSet(tamArtiklid, "PART_ID", row.partId);
            if (m_places) volSet(tamArtiklid, "PART_KOHT_ID", row.placeId);
            if (m_orders) volSet(tamArtiklid, "L_DOK_HEAD_ID", row.headId);
        }
        // The stock is written when the row is made and not added up later: it depends on the
        // article alone, so adding it for each partner would multiply it.
        volSet(tamArtiklid, "LAOJAAK", row.stockValue);
        if (m_shelf) volSet(tamArtiklid, "LAOKOHT_KOOD", volValue(quAruanne, "LAOKOHT_KOOD"));
        // Starting from 0 lets new and known rows go through the same addition below.
        volSet(tamArtiklid, "M_TELL_KOGUS", 0.0);
        volSet(tamArtiklid, "M_TARNE_KOGUS", 0.0);
        volSet(tamArtiklid, "M_TELL_VOLG", 0.0);
        tamArtiklid.Post();
        articles.insert(articleKey, tamArtiklid.RecNo());
    } else {
        tamArtiklid.setRecNo(*a);
    }
    tamArtiklid.Edit();
    volSet(tamArtiklid, "M_TELL_KOGUS", db::col::number(tamArtiklid, "M_TELL_KOGUS") + row.ordered);
    volSet(tamArtiklid, "M_TARNE_KOGUS", db::col::number(tamArtiklid, "M_TARNE_KOGUS") + row.delivered);
    volSet(tamArtiklid, "M_TELL_VOLG",
        db::col::number(tamArtiklid, "M_TELL_VOLG") + row.ordered - row.delivered);
    if (m_rowLinked && sameDayOrEarlier(volValue(tamArtiklid, "VANIM_TELLIMUS"), row.oldest))
        volSet(tamArtiklid, "VANIM_TELLIMUS", row.oldest);
    tamArtiklid.Post();
}

// The run's ledger: one row per article.
void TfmVolasTellimused::addLedgerRow(const TReportRow &row, QHash<QString, int> &stock)
{
    // An article owed to several partners gets a single ledger row, so that all customers of a run
    // draw on the same stock. With articles first there is no ledger, and its table has not even
    // been created.
    if (m_artFirst || stock.contains(row.artId)) return;
    tamArtLaoJaagid.Append();
    volSet(tamArtLaoJaagid, "ART_ID", row.artId);
    volSet(tamArtLaoJaagid, "LAOJAAK", row.stockValue);
    volSet(tamArtLaoJaagid, "ARVEL_KASUTATUD", 0.0);
    tamArtLaoJaagid.Post();
    stock.insert(row.artId, tamArtLaoJaagid.RecNo());
}

// Columns by what the search asked for and found.
void TfmVolasTellimused::showListColumns(bool hasReference, bool hasDeadline)
{
    const auto show = [](db::DataSet &ds, const char *field, bool visible) {
        if (db::Field *f = ds.FindField(QLatin1String(field))) f->Visible = visible;
    };
    // With partners first, these columns of the partner list are never filled, so they are shown
    // only when articles come first.
    for (const char *q : { "M_TELL_KOGUS", "M_TARNE_KOGUS", "M_TELL_VOLG" })
        show(tamPartnerid, q, m_artFirst);
    show(tamPartnerid, "PART_KOHT_NIMI", m_places);
    for (const char *f : { "DOK_TEG_NIMI", "DOK_TEG_NR", "SELGITUS", "L_DOK_KIRJELDUS1" })
        show(tamPartnerid, f, m_orders);
    // An optional column appears only if at least one order of the result has a value for it.
    show(tamPartnerid, "VIITENUMBER", m_orders && hasReference);
    show(tamPartnerid, "TARNETAHTAEG", m_orders && hasDeadline);
    show(tamArtiklid, "LAOKOHT_KOOD", m_shelf);
}

void TfmVolasTellimused::quAruanneAfterOpen()
{
    // Where the upper list stood, when it is grouped as it is now.
    const bool wasArtFirst = m_upperModel->dataSet() == &tamArtiklid;
    // m_artFirst already describes the new search, while the model still holds the list of the
    // previous one, so comparing them tells whether the old position means anything in the new
    // list.
    QString keepArt;
    int keepPart = -1, keepHead = 0;
    if (m_upperModel->dataSet() && wasArtFirst == m_artFirst) {
        db::MemTable &upper = Upper();
        if (upper.Active() && !upper.IsEmpty()) {
            if (m_artFirst)
                keepArt = db::col::trimmed(upper, "ART_ID");
            else {
                keepPart = db::col::integer(upper, "PART_ID");
                if (m_orders) keepHead = db::col::integer(upper, "L_DOK_HEAD_ID");
            }
        }
    }

    // Mutes the observers: otherwise each appended row could set off filtering and a query for
    // order rows. The grids are detached for the same time, so they do not follow a table that is
    // being closed and rebuilt.
    m_filling = true;
    m_upperModel->setDataSet(nullptr);
    m_lowerModel->setDataSet(nullptr);
    m_rowsModel->setDataSet(nullptr);
    try {
        // The filter and sort order of the previous search must go first, since the add methods
        // address rows by record number.
        for (db::MemTable *list : { &tamPartnerid, &tamArtiklid, &tamArtLaoJaagid }) {
            list->setFiltered(false);
            list->setSortFields(QString());
            list->Close();
        }
        tamPartnerid.CreateDataSet();
        tamArtiklid.CreateDataSet();
        if (!m_artFirst) tamArtLaoJaagid.CreateDataSet();
        labelLists();

        QHash<QString, int> partners, articles, stock;
        bool hasReference = false, hasDeadline = false;
        for (quAruanne.First(); !quAruanne.Eof(); quAruanne.Next()) {
            const TReportRow row = readReportRow();
            addPartnerRow(row, partners, hasReference, hasDeadline);
            addArticleRow(row, articles);
            addLedgerRow(row, stock);
        }
        quAruanne.Close();
        showListColumns(hasReference, hasDeadline);

        // Has to come before the sorting: it walks the lists while writing VANIM_TELLIMUS, and a
        // list already sorted by that field could move rows under the walk.
        if (!m_rowLinked) fillAggregateDates();
        tamPartnerid.setSortFields(QStringLiteral("VANIM_TELLIMUS"));
        tamArtiklid.setSortFields(QStringLiteral("VANIM_TELLIMUS"));
    } catch (...) {
        // The flag is cleared on failure too; left set, it would keep the lists from ever reacting
        // to a move again.
        m_filling = false;
        throw;
    }
    m_filling = false;

    m_upperModel->setDataSet(&Upper());
    m_lowerModel->setDataSet(&Lower());
    m_rowsModel->setDataSet(&quAruRead);
    db::MemTable &upper = Upper();
    bool found = false;
    // Goes back to where the user stood: the same article, or the same order and, if that is gone,
    // the partner's first row. If nothing matches, the list starts at the top.
    if (m_artFirst && !keepArt.isEmpty())
        found = upper.Locate(QStringLiteral("ART_ID"), keepArt);
    else if (!m_artFirst && keepPart >= 0) {
        if (keepHead > 0) found = upper.Locate(QStringLiteral("L_DOK_HEAD_ID"), keepHead);
        if (!found) found = upper.Locate(QStringLiteral("PART_ID"), keepPart);
    }
    if (!found) upper.First();
    // Called directly, so the lower list and the order rows are brought up to date even if the
    // positioning above reported no move.
    upperMoved();
    enableButtons();
}

// Used for purchases only, while m_filling is set. It borrows quAruRead to ask the database once
// for each lower row that owes something, then passes the earliest dates up to the list above.
void TfmVolasTellimused::fillAggregateDates()
{
    // A purchase group's oldest order is the oldest of its rows that still
    // owe, which only the database's reading of the open rows can tell.
    const auto oldestOf = [this](int partId, const QString &artId, double owed, int placeId) {
        QDate oldest;
        // A group that owes nothing, or has received too much, has no open order, so no query is
        // run and its date stays empty.
        if (owed <= 0) return oldest;
        quAruRead.Close();
        quAruRead.ParamByName(QStringLiteral("PART_ID")).setValue(partId);
        quAruRead.ParamByName(QStringLiteral("ART_ID")).setValue(artId);
        quAruRead.ParamByName(QStringLiteral("M_TELL_VOLG")).setValue(owed);
        quAruRead.ParamByName(QStringLiteral("TELL_OPT")).setValue(m_kind);
        quAruRead.ParamByName(QStringLiteral("KUUP_KUNI")).setValue(QVariant(QMetaType(QMetaType::QDate)));
        // Place 0 stands for orders without a place, so -1 is passed when places are not told
        // apart.
        quAruRead.ParamByName(QStringLiteral("PART_KOHT_ID")).setValue(m_places ? placeId : -1);
        quAruRead.Open();
        for (; !quAruRead.Eof(); quAruRead.Next()) {
            const QDate d = volValue(quAruRead, "DOK_KUUP").toDate();
            if (db::col::number(quAruRead, "VOLG") > 0 && d.isValid() && (!oldest.isValid() || d < oldest))
                oldest = d;
        }
        quAruRead.Close();
        return oldest;
    };
    // Article rows (partner first: under their partner) from their own
    // rows; the other list takes the oldest of the rows it stands over.
    QHash<QString, QDate> upperOldest;
    // The lower list is the finer one, with one row per partner and article in both groupings, so
    // its rows can be asked for directly. It has no filter at this point, so the walk covers all
    // groups and not just those under one upper row.
    db::MemTable &lower = m_artFirst ? tamPartnerid : tamArtiklid;
    for (lower.First(); !lower.Eof(); lower.Next()) {
        const int partId = db::col::integer(lower, "PART_ID");
        const int placeId = db::col::integer(lower, "PART_KOHT_ID");
        const QString artId = db::col::trimmed(lower, "ART_ID");
        // In the partner-first list the article row holds the owed sum; in
        // the article-first list the partner row does.
        const QDate oldest = oldestOf(partId, artId, db::col::number(lower, "M_TELL_VOLG"), placeId);
        if (oldest.isValid()) {
            lower.Edit();
            volSet(lower, "VANIM_TELLIMUS", oldest);
            lower.Post();
        }
        const QString upperKey = m_artFirst ? artId : QStringLiteral("%1/%2").arg(partId).arg(placeId);
        // The entry is created empty when the key is new, then keeps the minimum: articles with 3
        // May and 1 April give their partner 1 April.
        QDate &u = upperOldest[upperKey];
        if (oldest.isValid() && (!u.isValid() || oldest < u)) u = oldest;
    }
    db::MemTable &upper = m_artFirst ? tamArtiklid : tamPartnerid;
    // The second pass builds its keys exactly as the first did; a key without a date leaves the
    // row's field empty.
    for (upper.First(); !upper.Eof(); upper.Next()) {
        const QString key = m_artFirst ? db::col::trimmed(upper, "ART_ID")
                                       : QStringLiteral("%1/%2")
                                             .arg(db::col::integer(upper, "PART_ID"))
                                             .arg(db::col::integer(upper, "PART_KOHT_ID"));
        const QDate oldest = upperOldest.value(key);
        if (!oldest.isValid()) continue;
        upper.Edit();
        volSet(upper, "VANIM_TELLIMUS", oldest);
        upper.Post();
    }
}

void TfmVolasTellimused::filterLower()
{
    db::MemTable &upper = Upper(), &lower = Lower();
    if (!upper.Active() || upper.IsEmpty()) {
        // With no upper row there is nothing to stand under, so the filter rejects everything and
        // does not leave the rows of the previous position visible.
        lower.setFilter([](db::DataSet &) { return false; });
        lower.setFiltered(true);
        return;
    }
    if (m_artFirst) {
        const QString artId = db::col::trimmed(upper, "ART_ID");
        lower.setFilter([artId](db::DataSet &ds) { return db::col::trimmed(ds, "ART_ID") == artId; });
    } else {
        const int partId = db::col::integer(upper, "PART_ID");
        const int placeId = db::col::integer(upper, "PART_KOHT_ID");
        const int headId = db::col::integer(upper, "L_DOK_HEAD_ID");
        // The filter runs again later, whenever the lower list is walked, so it holds copies of
        // the ids and flags and does not read the upper list's moving cursor.
        const bool places = m_places, orders = m_orders;
        lower.setFilter([=](db::DataSet &ds) {
            return db::col::integer(ds, "PART_ID") == partId
                && (!places || db::col::integer(ds, "PART_KOHT_ID") == placeId)
                && (!orders || db::col::integer(ds, "L_DOK_HEAD_ID") == headId);
        });
    }
    lower.setFiltered(true);
}

// Filtering the lower list and moving to its first row would themselves count as moves there and
// read the order rows more than once. They are muted, and the rows are then read a single time at
// the end.
void TfmVolasTellimused::upperMoved()
{
    // The former value is kept and put back, not simply cleared, so a caller that had muted the
    // observers already still finds them muted afterwards.
    const bool filling = m_filling;
    m_filling = true;
    try {
        filterLower();
        Lower().First();
    } catch (...) {
        m_filling = filling;
        throw;
    }
    m_filling = filling;
    OpenOrderRows();
}

void TfmVolasTellimused::lowerMoved()
{
    OpenOrderRows();
}

// Reads the orders behind the current row of the lower list, whichever list that is: both have
// PART_ID and ART_ID where they serve as the lower one. Closing comes first, so an empty lower
// list also leaves the third grid empty.
void TfmVolasTellimused::OpenOrderRows()
{
    quAruRead.Close();
    db::MemTable &lower = Lower();
    if (!m_built || !lower.Active() || lower.IsEmpty()) return;
    quAruRead.ParamByName(QStringLiteral("PART_ID")).setValue(db::col::integer(lower, "PART_ID"));
    quAruRead.ParamByName(QStringLiteral("ART_ID")).setValue(db::col::trimmed(lower, "ART_ID"));
    if (m_rowLinked) {
        if (m_orders)
            quAruRead.ParamByName(QStringLiteral("L_DOK_HEAD_ID"))
                .setValue(db::col::integer(lower, "L_DOK_HEAD_ID"));
        // An order without a place is place 0.
        if (m_places)
            quAruRead.ParamByName(QStringLiteral("PART_KOHT_ID"))
                .setValue(db::col::integer(lower, "PART_KOHT_ID"));
    } else {
        // The procedure needs the owed sum as well, since purchase deliveries do not name the
        // order rows they cover.
        quAruRead.ParamByName(QStringLiteral("M_TELL_VOLG")).setValue(db::col::number(lower, "M_TELL_VOLG"));
        quAruRead.ParamByName(QStringLiteral("TELL_OPT")).setValue(m_kind);
        quAruRead.ParamByName(QStringLiteral("KUUP_KUNI")).setValue(QVariant(QMetaType(QMetaType::QDate)));
        quAruRead.ParamByName(QStringLiteral("PART_KOHT_ID"))
            .setValue(m_places ? db::col::integer(lower, "PART_KOHT_ID") : -1);
    }
    if (!trVolas.InTransaction()) trVolas.StartTransaction();
    quAruRead.Open();
}

void TfmVolasTellimused::enableButtons()
{
    const bool rows = Upper().Active() && !Upper().IsEmpty();
    // Documents are made partner by partner from the ledger, and both exist only when partners
    // come first; opening an order works in either grouping.
    btArvedKoigile->setEnabled(rows && !m_artFirst);
    btArvePartnerile->setEnabled(rows && !m_artFirst);
    btAvaTellimus->setEnabled(rows);
}

// Runs the last search again with its SQL, parameters and flags, not with what the filter fields
// hold now. Does nothing before the first search. The position in the upper list is restored by
// quAruanneAfterOpen.
void TfmVolasTellimused::Refresh()
{
    if (!m_built || !tamPartnerid.Active()) return;
    TMyHourGlass wait;
    quAruRead.Close();
    quAruanne.Close();
    if (!trVolas.InTransaction()) trVolas.StartTransaction();
    quAruanne.Open();
    quAruanneAfterOpen();
}

void TfmVolasTellimused::dgrAruReadDblClick(QTableView *grid)
{
    // An upper row is a single order only when the list is split by order; otherwise it stands for
    // many, and a double click there opens nothing.
    if (grid == dgrUlemine && !m_orders) return;
    // Whichever grid was clicked, the document opened is the one of the current order row; 0 means
    // there is none.
    const int headId
        = quAruRead.Active() && !quAruRead.IsEmpty() ? db::col::integer(quAruRead, "L_DOK_HEAD_ID") : 0;
    if (headId <= 0 || !fmMainLadu) return;
    fmMainLadu->DocRouter().OpenLDokAtRow(headId, db::col::integer(quAruRead, "L_DOK_REA_NUM"), true);
}

// --- export and print ------------------------------------------------------------------------

bool TfmVolasTellimused::PrepareExport(TBaasTxtExport &exporter)
{
    // Upper and lower change places with the grouping, so the titles change with them.
    exporter.AddDataSet(&quAruRead, _("TellimusteRead"));
    exporter.AddDataSet(&Lower(), m_artFirst ? _("Partnerid") : _("Artiklid"));
    exporter.AddDataSet(&Upper(), m_artFirst ? _("Artiklid") : _("Partnerid"));
    return true;
}

void TfmVolasTellimused::Print(int)
{
    PrintText(false);
}

void TfmVolasTellimused::Preview()
{
    PrintText(true);
}

// --- the stock ledger ------------------------------------------------------------------------

int TfmVolasTellimused::ledgerRow(const QString &artId)
{
    // The ledger is closed until a search with partners first has been made; -1 then stands for
    // 'no row', the same as for an article it does not contain.
    if (!tamArtLaoJaagid.Active()) return -1;
    // Besides giving the number, this leaves the ledger standing on the article's row, and
    // AvailableQuantity and UseQuantity rely on that when they read and edit it.
    return tamArtLaoJaagid.Locate(QStringLiteral("ART_ID"), artId.trimmed()) ? tamArtLaoJaagid.RecNo() : -1;
}

// Gives as much of the wanted quantity as the run still has: with 10 in stock, 7 used and 5
// wanted, the answer is 3. It can be 0 or less when nothing is left, so callers test for more than
// 0. Nothing is reserved until UseQuantity is called.
double TfmVolasTellimused::AvailableQuantity(const QString &artId, double wanted)
{
    if (ledgerRow(artId) < 0) return 0;
    const double left
        = db::col::number(tamArtLaoJaagid, "LAOJAAK") - db::col::number(tamArtLaoJaagid, "ARVEL_KASUTATUD");
    return std::min(left, wanted);
}

// Books the quantity in memory only, so the next AvailableQuantity for the article, even for
// another row of the same document, gives correspondingly less.
void TfmVolasTellimused::UseQuantity(const QString &artId, double quantity)
{
    if (ledgerRow(artId) < 0) return;
    tamArtLaoJaagid.Edit();
    volSet(
        tamArtLaoJaagid, "ARVEL_KASUTATUD", db::col::number(tamArtLaoJaagid, "ARVEL_KASUTATUD") + quantity);
    tamArtLaoJaagid.Post();
}

// Closes the account of the quantities used so far. With 10 in stock and 4 used, kept leaves 6 in
// stock for the following customers, while not kept gives the 4 back and leaves 10; in both cases
// the used quantity returns to 0.
void TfmVolasTellimused::SettleUsedQuantities(bool kept)
{
    if (!tamArtLaoJaagid.Active()) return;
    for (tamArtLaoJaagid.First(); !tamArtLaoJaagid.Eof(); tamArtLaoJaagid.Next()) {
        const double used = db::col::number(tamArtLaoJaagid, "ARVEL_KASUTATUD");
        if (used <= 0) continue;
        tamArtLaoJaagid.Edit();
        if (kept) volSet(tamArtLaoJaagid, "LAOJAAK", db::col::number(tamArtLaoJaagid, "LAOJAAK") - used);
        volSet(tamArtLaoJaagid, "ARVEL_KASUTATUD", 0.0);
        tamArtLaoJaagid.Post();
    }
}

// Collects the open order rows of the current partner, article by article. It depends on the
// observers: each move in the article list makes OpenOrderRows read that article's rows, so it
// must not be called while m_filling is set, or the same order rows would be taken again and
// again.
std::vector<TfmVolasTellimused::TOrderRow> TfmVolasTellimused::partnerOrderRows()
{
    std::vector<TOrderRow> rows;
    db::MemTable &articles = tamArtiklid;
    if (m_artFirst || !articles.Active()) return rows;
    const int keep = articles.RecNo();
    for (articles.First(); !articles.Eof(); articles.Next()) {
        // The move reopened the article's order rows.
        if (!quAruRead.Active()) continue;
        for (quAruRead.First(); !quAruRead.Eof(); quAruRead.Next()) {
            TOrderRow r;
            r.ArtId = db::col::trimmed(articles, "ART_ID");
            r.Yhik = db::col::trimmed(articles, "YHIK");
            r.LisaStr = db::col::trimmed(quAruRead, "LISASTR");
            r.ValKood = db::col::trimmed(quAruRead, "VAL_KOOD");
            r.HeadId = db::col::integer(quAruRead, "L_DOK_HEAD_ID");
            r.ReaNum = db::col::integer(quAruRead, "L_DOK_REA_NUM");
            r.Volg = db::col::number(quAruRead, "VOLG");
            r.HindVal = db::col::number(quAruRead, "HIND_VAL");
            // Kept as a QVariant so that an empty discount stays empty; AddRows then clears the
            // field and does not write 0.
            r.Soodustus = volValue(quAruRead, "REA_SOODUSTUS");
            rows.push_back(r);
        }
    }
    // Returning to the former article also reads its order rows again, so the third grid ends up
    // matching the lists.
    if (keep >= 0 && !articles.IsEmpty()) articles.setRecNo(keep);
    return rows;
}

// Decides whether the current partner can get a document. With 5 of one article and 3 of another
// owed, and 5 and 2 in stock, the answer is yes when partial deliveries are allowed and no when
// they are not.
bool TfmVolasTellimused::HasDeliverableRows()
{
    if (m_artFirst || !tamPartnerid.Active() || tamPartnerid.IsEmpty()) return false;
    if (m_partialOk) {
        for (const TOrderRow &r : partnerOrderRows())
            if (AvailableQuantity(r.ArtId, r.Volg) > 0) return true;
        return false;
    }
    // Whole deliveries only: the stock left for the run, after what the
    // customers met before took, has to cover every article owed.
    db::MemTable &articles = tamArtiklid;
    const int keep = articles.RecNo();
    bool covered = !articles.IsEmpty();
    const bool filling = m_filling;
    m_filling = true; // no order rows are read for this walk
    for (articles.First(); covered && !articles.Eof(); articles.Next()) {
        const double owed = db::col::number(articles, "M_TELL_VOLG");
        // An article with nothing owed, or delivered beyond the order, cannot stand in the way of
        // a whole delivery.
        if (owed <= 0) continue;
        if (AvailableQuantity(db::col::trimmed(articles, "ART_ID"), owed) < owed) covered = false;
    }
    if (keep >= 0 && !articles.IsEmpty()) articles.setRecNo(keep);
    m_filling = filling;
    return covered;
}

// Asks the database for the stock at this moment, unlike the ledger, which holds the figures of
// the search. Meaningful only with a warehouse chosen, which CanStartRun makes sure of before a
// run.
double TfmVolasTellimused::warehouseStock(const QString &artId)
{
    db::Query q(trVolas.DefaultDatabase(), &trVolas);
    q.setSQL(QStringLiteral(
        "SELECT COALESCE(SUM(IIF(S.SIHT_LADU = :LADU, S.KOGUS, 0)), 0)\n"
        "  - COALESCE(SUM(IIF(S.LAHTE_LADU = :LADU, S.KOGUS, 0)), 0) AS LAOJAAK\n"
        "FROM L_DOK_READ S WHERE S.ART_ID = :ART_ID AND S.STATE IN (0, 4) AND S.MUUDAB_LADU = 1"));
    q.ParamByName(QStringLiteral("LADU")).setValue(m_ladu);
    q.ParamByName(QStringLiteral("ART_ID")).setValue(artId);
    if (!trVolas.InTransaction()) trVolas.StartTransaction();
    q.Open();
    const double stock = db::col::number(q, "LAOJAAK");
    q.Close();
    return stock;
}

// --- the run's part --------------------------------------------------------------------------

bool TfmVolasTellimused::CanStartRun()
{
    // Without an order row under the cursor there is nothing to deliver, and the run is refused
    // without a message.
    if (!quAruRead.Active() || quAruRead.IsEmpty() || db::col::integer(quAruRead, "L_DOK_HEAD_ID") <= 0)
        return false;
    // Taken over once at the start, so the whole run follows one rule even if the box is changed
    // meanwhile.
    m_partialOk = cbLubaOsitiTarne->isChecked();
    // Tests the warehouse of the last search, not the text in the field: the ledger was filled for
    // that one. That is why the message asks the user to search again after setting it.
    if (m_ladu <= 0) {
        ui::ShowWarning(_("Ladu määramata\r\n\r\nMäärake ladu ja seejärel vajutage 'Otsi'"));
        edLadu->setFocus();
        return false;
    }
    return true;
}

// For a run over all partners it starts at the top of the partner list; for a single one the
// partner stays current and only the article list goes back to its first row.
void TfmVolasTellimused::GoToFirst(bool allPartners)
{
    if (allPartners)
        tamPartnerid.First();
    else
        tamArtiklid.First();
}

// The move itself does the rest: the observer filters the articles to the new partner, so the
// following calls work on that partner's rows. False means the list has ended.
bool TfmVolasTellimused::GoToNext()
{
    tamPartnerid.Next();
    return !tamPartnerid.Eof();
}

int TfmVolasTellimused::CurrentPartnerId()
{
    return db::col::integer(tamPartnerid, "PART_ID");
}

QString TfmVolasTellimused::CurrentPartnerName()
{
    return db::col::trimmed(tamPartnerid, "PART_NIMI");
}

// Copies the partner row into the document head. Texts and person are filled in that list only
// when it is split by order; otherwise they are empty and the head keeps what it has. Place 0
// means no place and is not written.
void TfmVolasTellimused::FillHead(TdmLDokDesktop &module)
{
    db::DataSet &head = module.quLDokHead;
    if (!head.Editing()) head.Edit();
    head.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(db::col::integer(tamPartnerid, "PART_ID"));
    const int place = db::col::integer(tamPartnerid, "PART_KOHT_ID");
    if (m_places && place > 0) head.FieldByName(QStringLiteral("PART_KOHT_ID"))->setAsInteger(place);
    for (const char *field : { "SELGITUS", "L_DOK_KIRJELDUS1", "VIITENUMBER" }) {
        const QString text = db::col::trimmed(tamPartnerid, field);
        if (!text.isEmpty()) head.FieldByName(QLatin1String(field))->setAsString(text);
    }
    const int person = db::col::integer(tamPartnerid, "ISIK_ID");
    if (person > 0) head.FieldByName(QStringLiteral("ISIK_ID"))->setAsInteger(person);
    // The goods leave from the warehouse whose stock the ledger was filled with, so the document
    // takes out what was counted.
    if (m_ladu > 0) head.FieldByName(QStringLiteral("LAHTE_LADU"))->setAsInteger(m_ladu);
}

// Writes one line per open order row, as far as the stock reaches, order by order. An
// EOrderRunSkip thrown here means this partner gets no document.
void TfmVolasTellimused::AddRows(TdmLDokDesktop &module)
{
    const std::vector<TOrderRow> rows = partnerOrderRows();
    std::vector<int> heads;
    if (m_orders) {
        heads.push_back(db::col::integer(tamPartnerid, "L_DOK_HEAD_ID"));
    } else {
        // partnerOrderRows delivers by article, so the orders come mixed. Collecting the head ids
        // first and then looping over them turns rows of orders 31, 32, 31 into lines of 31, 31,
        // 32. Orders for which nothing is available are left out.
        for (const TOrderRow &r : rows)
            if (AvailableQuantity(r.ArtId, r.Volg) > 0
                && std::find(heads.begin(), heads.end(), r.HeadId) == heads.end())
                heads.push_back(r.HeadId);
    }
    db::DataSet &head = module.quLDokHead;
    const QString currency = db::col::trimmed(head, "VAL_KOOD");
    const QDate day = rtl::toQDate(RunDate);
    db::DataSet &lines = module.quLDokRead;
    int made = 0;
    for (int headId : heads) {
        for (const TOrderRow &r : rows) {
            if (r.HeadId != headId) continue;
            // Asked again for each row, as the rows before it have drawn on the same stock: with 8
            // available and two rows of 5, the first line gets 5 and the second 3.
            const double quantity = AvailableQuantity(r.ArtId, r.Volg);
            if (quantity <= 0) continue;
            double price = r.HindVal;
            // A price of 0 needs no rate, and if either currency is empty, the price is taken over
            // unchanged.
            if (price != 0 && !r.ValKood.isEmpty() && !currency.isEmpty() && r.ValKood != currency) {
                // A price the run cannot convert is not guessed at: the
                // customer waits for the rate rather than get a price of 0.
                double rate = -1;
                try {
                    if (dmTolvarMainData)
                        rate = dmTolvarMainData->Rates->GetCrossRate(
                            dmTolvarMainData->CompanyCode, r.ValKood, day, currency);
                } catch (const EAppError &) {
                    rate = -1;
                }
                // Written as a negation so that a rate that is not a number is refused too, along
                // with 0 and the -1 set for a missing one.
                if (!(rate > 0))
                    throw warehouse::EOrderRunSkip(_(
                        "Partneri '%1' tellimuse valuutal %2 puudub kurss kuupäeval %3: dokumenti ei tehtud.")
                                                       .arg(CurrentPartnerName(), r.ValKood,
                                                           day.toString(QStringLiteral("dd.MM.yyyy"))));
                // A price of 10 at a cross rate of 0.9 becomes 9; it is rounded only when it is
                // written to the line.
                price *= rate;
            }
            lines.Append();
            // Setting a field may post the row (the article brings its own
            // defaults), so each value finds the row editable again; the
            // price comes last, as the form's row formulas work a price out
            // again when the quantity changes.
            const auto put = [&lines](const char *field, const QVariant &value) {
                if (!lines.Editing()) lines.Edit();
                db::Field *f = lines.FieldByName(QLatin1String(field));
                if (value.isValid())
                    f->setValue(value);
                else
                    f->Clear();
            };
            put("ART_ID", r.ArtId);
            put("LISASTR", r.LisaStr);
            put("YHIK", r.Yhik);
            put("KOGUS", volRound4(quantity));
            put("SOODUSTUS", r.Soodustus);
            // Names the order row this line delivers. volDelivered adds up the deliveries by this
            // very number, so without it the order would still count as owed in the next search.
            put("TELL_REA_NUM", r.ReaNum);
            put("HIND_VAL", volRound4(price));
            if (lines.Editing()) lines.Post();
            // Booked right after the line is made, so the next row for this article sees the
            // reduced stock.
            UseQuantity(r.ArtId, quantity);
            ++made;
        }
    }
    // A document without lines is not left standing: the partner is skipped with the run's own
    // text for this case.
    if (made == 0) throw warehouse::EOrderRunSkip(Traits().NoRowsText);
}

void TfmVolasTellimused::CheckBeforeConfirm(TdmLDokDesktop &module)
{
    // A partial delivery was cut to the available stock when its lines were made, so the test
    // below applies to whole deliveries only.
    if (m_partialOk) return;
    // Other users may have taken stock since the search: a whole delivery
    // is confirmed only when the warehouse still holds all of it.
    QHash<QString, double> wanted;
    // A QHash has no fixed order; this list keeps the articles in the order of the lines, so the
    // first one that falls short is the one reported.
    QStringList order;
    db::DataSet &lines = module.quLDokRead;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const QString artId = db::col::trimmed(lines, "ART_ID");
        if (!wanted.contains(artId)) order << artId;
        // An article may stand on several lines, so its quantities are added up first: two lines
        // of 5 need 10, and 8 in stock would wrongly satisfy each line by itself.
        wanted[artId] += db::col::number(lines, "KOGUS");
    }
    for (const QString &artId : order) {
        const double stock = warehouseStock(artId);
        // Quantities have four decimals, so the margin is half of the last one: it absorbs the
        // error of adding doubles, while a real shortage of 0.0001 is still caught.
        if (stock + 0.00005 < wanted.value(artId))
            throw warehouse::EOrderRunSkip(
                _("Artikli %1 laojääk (%2) ei kata enam partneri '%3' tellimust (%4) ja osaline tarne ei ole "
                  "lubatud: dokument tühistati.")
                    .arg(artId, QString::number(stock), CurrentPartnerName(),
                        QString::number(wanted.value(artId))));
    }
}

// --- the main window's commands --------------------------------------------------------------

namespace warehouse
{

// Gives the open window of that kind, or null when there is none; unlike ShowVolasTellimused, it
// never makes one.
TfmVolasTellimused *VolasTellimused(int kind)
{
    return volInstance(kind);
}

// Keeps at most one window per kind. A window that is already open is only brought to the front,
// with its filters and lists untouched; a new one is placed in the main window's MDI area first.
TfmVolasTellimused *ShowVolasTellimused(TLaduFrame &main, int kind)
{
    QPointer<TfmVolasTellimused> &window = volInstance(kind);
    if (!window) {
        window = new TfmVolasTellimused(nullptr, kind);
        window->ShowInMdiArea(main.MdiArea);
    }
    window->BringToFront();
    return window;
}

} // namespace warehouse
