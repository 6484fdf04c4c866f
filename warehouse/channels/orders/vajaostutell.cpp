/*
 * Finds which articles have to be bought and turns them into purchase orders. BuildQuery reads
 * stock, minimums and outstanding orders; quAruanneCalcFields works out the need and the order
 * quantity, and quAruanneAfterOpen copies the rows into two in-memory lists, suppliers and
 * articles. A filter renewed as the supplier cursor moves shows only the current supplier's
 * articles. PnPurchaseRun works on these same lists, so its position is the supplier cursor, and
 * it repeats the search once it has made documents. While the lists are rebuilt, m_filling
 * switches their filters and the scroll handling off.
 */
#include "warehouse/channels/orders/vajaostutell.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/listhooks.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "warehouse/channels/orders/orderrun.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/laduframe.h"

#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// Given both to the supplier chooser and to the Tag property of the supplier field.
constexpr int pnPartnerKind = 14;

// The window deletes itself on close and the QPointer then turns null, which is how
// ShowVajaOstuTell knows that it has to make a new one.
QPointer<TfmVajaOstuTell> &pnInstance()
{
    static QPointer<TfmVajaOstuTell> window;
    return window;
}

// Keeps four decimals, with halves going away from zero: 2.34567 becomes 2.3457.
double pnRound4(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

// The article list shows a stock below 0 in red.
class PnArticleModel : public db::DataSetModel
{
public:
    using db::DataSetModel::DataSetModel;
    // The stock is read through EditRole to test the number and not its display text. An empty
    // stock, or one of 0 and more, falls through to the ordinary colours.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
            const db::Field *field = fieldOfColumn(index.column());
            if (field && field->FieldName() == QLatin1String("LAOJAAK")) {
                const QVariant value = DataSetModel::data(index, Qt::EditRole);
                if (!value.isNull() && value.toDouble() < 0)
                    return role == Qt::BackgroundRole ? QVariant(QColor(Qt::red))
                                                      : QVariant(QColor(Qt::white));
            }
        }
        return DataSetModel::data(index, role);
    }
};

// The purchase orders of the window's suppliers: one per supplier row, with
// the articles whose order quantity is above 0.
class PnPurchaseRun : public warehouse::TOrderDocumentRun
{
public:
    explicit PnPurchaseRun(TfmVajaOstuTell &window)
        : TOrderDocumentRun(window, warehouse::TOrderRunTraits::PurchaseNeeds())
        , w(window)
    {
    }

protected:
    // The same condition as in enableButtons, so the buttons are already off when this would
    // refuse; it therefore says nothing.
    bool CanStartRun() override { return w.tamPartnerid.Active() && !w.tamPartnerid.IsEmpty(); }
    bool HasRows() override { return w.HasOrderRows(); }
    // Moving the supplier cursor also renews the article filter through AfterScroll. A run for one
    // leaves the supplier where the user put it.
    void GoToFirst(bool allPartners) override
    {
        if (allPartners)
            w.tamPartnerid.First();
        else
            w.tamArtiklid.First();
    }
    // Walks the suppliers as filtered: after a search for needed articles only, those without an
    // order quantity are not visited.
    bool GoToNext() override
    {
        w.tamPartnerid.Next();
        return !w.tamPartnerid.Eof();
    }
    db::Transaction &RunTransaction() override { return w.trVajaOstu; }
    void FillHead(warehouse::TdmLDokDesktop &module) override
    {
        // The supplier comes through an outer join and is missing for articles without a main one;
        // those are gathered under one supplier row, and the skip lets the run pass over it.
        const int supplier = db::col::integer(w.tamPartnerid, "PART_ID");
        // A purchase order goes to someone: articles without a main supplier
        // are listed to be seen, not ordered.
        if (supplier <= 0)
            throw warehouse::EOrderRunSkip(
                _("Põhihankijata artiklitele ostutellimust ei koostata: tellimusel peab olema hankija."));
        db::DataSet &head = module.quLDokHead;
        if (!head.Editing()) head.Edit();
        head.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(supplier);
    }
    void AddRows(warehouse::TdmLDokDesktop &module) override
    {
        // The article filter already narrows the list to the current supplier, so the loop need
        // not compare PART_ID.
        db::DataSet &rows = module.quLDokRead;
        db::MemTable &articles = w.tamArtiklid;
        // Setting a field can set off further work on the row; this puts the row back into editing
        // before the next field when it has left that state.
        const auto keep = [&rows] {
            if (!rows.Editing()) rows.Edit();
        };
        for (articles.First(); !articles.Eof(); articles.Next()) {
            // The same test as in HasOrderRows, so a document started for a supplier gets at least
            // one row.
            const double quantity = db::col::number(articles, "TELL_KOGUS");
            if (quantity <= 0) continue;
            rows.Append();
            // ART_ID goes in first; the name, unit and quantity follow, so the values from this
            // list stand over anything the article brought along.
            rows.FieldByName(QStringLiteral("ART_ID"))
                ->setAsString(articles.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed());
            keep();
            rows.FieldByName(QStringLiteral("LISASTR"))
                ->setAsString(articles.FieldByName(QStringLiteral("ART_NIMI"))->AsString());
            keep();
            const db::Field *unit = articles.FindField(QStringLiteral("YHIK"));
            // Without a unit in the list the row's own YHIK is left as it is.
            if (unit && !unit->IsNull()) {
                rows.FieldByName(QStringLiteral("YHIK"))->setAsString(unit->AsString());
                keep();
            }
            rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(pnRound4(quantity));
            if (rows.Editing()) rows.Post();
        }
    }
    int CurrentPartnerId() override { return db::col::integer(w.tamPartnerid, "PART_ID"); }
    QString CurrentPartnerName() override
    {
        const db::Field *f = w.tamPartnerid.FindField(QStringLiteral("PART_NIMI"));
        return f ? f->AsString() : QString();
    }
    void RefreshAfterRun() override { w.Refresh(); }

private:
    TfmVajaOstuTell &w;
};

} // namespace

TfmVajaOstuTell::TfmVajaOstuTell(QWidget *owner)
    : TfmMDIBaas(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmVajaOstuTell"));
    setWindowTitle(_("Vajalikud ostutellimused"));
    if (!dmTolvarMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    db::Database *company = &dmTolvarMainData->dbFirma;
    trVajaOstu.setDefaultDatabase(company);
    trVajaOstu.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait") };
    quAruanne.setDatabase(company);
    // The search runs in trBuild of the main data module; the window's trVajaOstu serves the
    // supplier chooser and the run's own reads.
    quAruanne.setTransaction(&dmTolvarMainData->trBuild);
    quAruanne.Name = QStringLiteral("quAruanne");
    quAruanne.AddCalcField(QStringLiteral("VAJALIK_KOGUS"), db::FieldType::Float);
    quAruanne.AddCalcField(QStringLiteral("TELL_KOGUS"), db::FieldType::Float);
    quAruanne.OnCalcFields = [this](db::DataSet &ds) { quAruanneCalcFields(ds); };

    tamPartnerid.Name = QStringLiteral("tamPartnerid");
    tamPartnerid.addField(QStringLiteral("PART_ID"), db::FieldType::Integer);
    tamPartnerid.addField(QStringLiteral("PART_NIMI"), db::FieldType::String, 250);
    // Is 1 when at least one article of the supplier has an order quantity; the supplier filter
    // reads it.
    tamPartnerid.addField(QStringLiteral("ON_TELL_KOGUSEID"), db::FieldType::SmallInt);
    tamArtiklid.Name = QStringLiteral("tamArtiklid");
    tamArtiklid.addField(QStringLiteral("PART_ID"), db::FieldType::Integer);
    tamArtiklid.addField(QStringLiteral("ART_ID"), db::FieldType::String, 20);
    tamArtiklid.addField(QStringLiteral("ART_NIMI"), db::FieldType::String, 250);
    tamArtiklid.addField(QStringLiteral("YHIK"), db::FieldType::String, 10);
    for (const char *name : { "LAOJAAK", "MIN_KOGUS", "M_TELL_VOLG", "O_TELL_VOLG", "VAJALIK_KOGUS",
             "MIN_TELLIMUS", "TELL_KORDSUSE_KOGUS", "TELL_KOGUS" })
        tamArtiklid.addField(QLatin1String(name), db::FieldType::Float, 0, 4);
    tamArtiklid.addField(QStringLiteral("PART_ART_ID"), db::FieldType::String, 30);

    applySupplierFilter();
    applyArticleFilter();
    // During filling the cursor moves with each appended supplier, and renewing the filter then
    // would be wasted work on a half-built list.
    tamPartnerid.AfterScroll = [this](db::DataSet &) {
        if (m_filling) return;
        applyArticleFilter();
    };
    m_run = std::make_unique<PnPurchaseRun>(*this);
    build();
    // The information system, the PDF and the print of the window have
    // nothing to say about a list that becomes purchase orders.
    mnuTeabeSysteem->menuAction()->setVisible(false);
    mnuSepTsLingidBefore->setVisible(false);
    mnuPDF->menuAction()->setVisible(false);
    Trki1->setVisible(false);
    Vaata1->setVisible(false);
}

TfmVajaOstuTell::~TfmVajaOstuTell()
{
    // The run goes first, because it refers to this window and its tables and takes its hook out
    // of the main frame while they still exist.
    m_run.reset();
    // The models are child objects, destroyed by the base class after the tables, which are
    // members; they must let go of the tables here.
    m_suppliers->setDataSet(nullptr);
    m_articles->setDataSet(nullptr);
    tamPartnerid.AfterScroll = nullptr;
    quAruanne.Close();
    // An exception must not leave a destructor, so a failing commit is swallowed.
    try {
        if (trVajaOstu.InTransaction()) trVajaOstu.Commit();
    } catch (...) {
    }
}

void TfmVajaOstuTell::build()
{
    auto *filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("panFilter"));
    auto *row = new QHBoxLayout(filters);
    lbArtHankija = new QLabel(_("Art.hankija:"), filters);
    edArtHankija = new TEditBtn(filters);
    edArtHankija->setObjectName(QStringLiteral("edArtHankija"));
    edArtHankija->setMaximumWidth(140);
    lbArtHankija->setBuddy(edArtHankija);
    cbAinultTellimistVajavad = new QCheckBox(_("Ainult tellimist vajavad"), filters);
    cbAinultTellimistVajavad->setObjectName(QStringLiteral("cbAinultTellimistVajavad"));
    btOtsi = new QPushButton(_("O&tsi"), filters);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    btPuhasta = new QPushButton(_("&Puhasta"), filters);
    btPuhasta->setObjectName(QStringLiteral("btPuhasta"));
    row->addWidget(lbArtHankija);
    row->addWidget(edArtHankija);
    row->addWidget(cbAinultTellimistVajavad);
    row->addWidget(btOtsi);
    row->addWidget(btPuhasta);
    row->addStretch();
    edArtHankija->installEventFilter(this);
    edArtHankija->OnBtnClick = [this](QObject *) { guarded([this] { edPartnerBtnClick(); }); };
    // The tooltip holds the name of the chosen supplier and would be wrong for a code typed over
    // it. textEdited fires for typing only, not for setText, so a choice from the list does not
    // pass through here.
    connect(
        edArtHankija, &QLineEdit::textEdited, edArtHankija, [this] { edArtHankija->setToolTip(QString()); });
    connect(btOtsi, &QPushButton::clicked, this, [this] { guarded([this] { btOtsiClick(); }); });
    connect(btPuhasta, &QPushButton::clicked, this, [this] { guarded([this] { btPuhastaClick(); }); });
    ClientLayout()->addWidget(filters);

    m_suppliers = new db::DataSetModel(nullptr, this);
    m_articles = new PnArticleModel(nullptr, this);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    dgrPartnerid = MakeDataSetGrid(Splitter1, "dgrPartnerid", m_suppliers);
    dgrArtiklid = MakeDataSetGrid(Splitter1, "dgrArtiklid", m_articles);
    Splitter1->addWidget(dgrPartnerid);
    Splitter1->addWidget(dgrArtiklid);
    Splitter1->setStretchFactor(1, 2);
    ClientLayout()->addWidget(Splitter1, 1);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("panButtons"));
    auto *buttonRow = new QHBoxLayout(buttons);
    btArvedKoigile = new QPushButton(_("Tellimus kõigile"), buttons);
    btArvedKoigile->setObjectName(QStringLiteral("btArvedKoigile"));
    btArvePartnerile = new QPushButton(_("Tellimus ühele"), buttons);
    btArvePartnerile->setObjectName(QStringLiteral("btArvePartnerile"));
    buttonRow->addWidget(btArvedKoigile);
    buttonRow->addWidget(btArvePartnerile);
    buttonRow->addStretch();
    connect(
        btArvedKoigile, &QPushButton::clicked, this, [this] { guarded([this] { btArvedKoigileClick(); }); });
    connect(btArvePartnerile, &QPushButton::clicked, this,
        [this] { guarded([this] { btArvePartnerileClick(); }); });
    ClientLayout()->addWidget(buttons);
    enableButtons();
}

// --- settings -------------------------------------------------------------------------------

QString TfmVajaOstuTell::GetFormKey()
{
    return QStringLiteral("VAJA_OSTU_TELL");
}

QString TfmVajaOstuTell::GetSettingsFile()
{
    return GetReportSettingsFile();
}

void TfmVajaOstuTell::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    TSaveCompList *list = SaveCompList();
    // The splitter stands for all three controls: once it is registered, a repeated call adds
    // nothing twice.
    if (list->FindControl(Splitter1)) return;
    list->AddControl(Splitter1, QString(), QString());
    list->AddControl(edArtHankija, QStringLiteral("HANKIJA"), QString());
    list->AddControl(
        cbAinultTellimistVajavad, QStringLiteral("AINULT_TELLIMIST_VJAVAD"), QStringLiteral("false"));
    edArtHankija->setProperty("Tag", pnPartnerKind);
}

void TfmVajaOstuTell::Refresh()
{
    // Repeats the last search with the SQL and parameter BuildQuery left in place. A supplier
    // typed since then has no effect until the next search, and before the first search there is
    // nothing to repeat.
    if (!m_built || !tamPartnerid.Active()) return;
    TMyHourGlass wait;
    quAruanne.Close();
    if (!quAruanne.transaction()->InTransaction()) quAruanne.transaction()->StartTransaction();
    quAruanne.Open();
    quAruanneAfterOpen();
}

void TfmVajaOstuTell::btPuhastaClick()
{
    // Resets the saved controls only; the lists keep the last search. The tooltip is cleared by
    // hand because textEdited does not fire for a change made by the program.
    SaveCompList()->RestoreDefaults();
    edArtHankija->setToolTip(QString());
}

void TfmVajaOstuTell::edPartnerBtnClick()
{
    QString name;
    const QString code = ListChooseByKind(pnPartnerKind, edArtHankija->text(), &trVajaOstu, name);
    // An empty code means that nothing was chosen, and the field keeps its text.
    if (code.isEmpty()) return;
    edArtHankija->setText(code);
    edArtHankija->setToolTip(name);
}

void TfmVajaOstuTell::UpdateFilterOnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Enter searches, Shift+Enter does not.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(modifiers & Qt::ShiftModifier)) BuildQuery();
}

bool TfmVajaOstuTell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == edArtHankija) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on the keypad carries KeypadModifier, which is removed so that both Enter keys
            // look alike. The key is consumed even when Shift keeps it from searching.
            const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
            guarded([&] { UpdateFilterOnKeyDown(key->key(), modifiers); });
            return true;
        }
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

// --- the query ------------------------------------------------------------------------------

double TfmVajaOstuTell::NeededQuantity(const TNeed &need)
{
    // The article's own minimum wins, and a 0 there counts as set; only a missing one, passed as
    // NaN, gives way to the sum of the warehouses' minimums. With minimum 10, customers waiting
    // for 5, stock 8 and 3 already on order, the need is 10 + 5 - 8 - 3 = 4. A negative result
    // means a surplus and is returned as it is.
    const double minimum = pnRound4(std::isnan(need.MinKogus) ? need.MinKogusAlk : need.MinKogus);
    return minimum + need.MTellVolg - need.LaoJaak - need.OTellVolg;
}

// Raises the need to the supplier's minimum order and then up to a whole multiple. For a need of
// 4, a minimum of 10 and a multiple of 6, the quantity becomes 10, then 10 / 6 rounds up to 2 and
// the order is 12. Without a multiple it would stay 10.
double TfmVajaOstuTell::OrderQuantity(double needed, double minTellimus, double tellKordsuseKogus)
{
    if (needed <= 0) return 0;
    double quantity = needed;
    if (minTellimus > quantity) quantity = minTellimus;
    if (tellKordsuseKogus > 0) {
        // A quotient a hair above a whole number from the binary fractions
        // is that number.
        const double times = std::ceil(pnRound4(quantity / tellKordsuseKogus) - 1e-9);
        quantity = times * tellKordsuseKogus;
    }
    return pnRound4(quantity);
}

void TfmVajaOstuTell::quAruanneCalcFields(db::DataSet &ds)
{
    TNeed need;
    const db::Field *own = ds.FindField(QStringLiteral("MIN_KOGUS"));
    // NaN marks a missing minimum, so that NeededQuantity can tell it from a minimum of 0.
    need.MinKogus = own && !own->IsNull() ? own->AsFloat() : std::nan("");
    need.MinKogusAlk = db::col::number(ds, "MIN_KOGUS_ALK");
    need.MTellVolg = db::col::number(ds, "M_TELL_VOLG");
    need.OTellVolg = db::col::number(ds, "O_TELL_VOLG");
    need.LaoJaak = db::col::number(ds, "LAOJAAK");
    need.MinTellimus = db::col::number(ds, "MIN_TELLIMUS");
    need.TellKordsuseKogus = db::col::number(ds, "TELL_KORDSUSE_KOGUS");
    const double needed = NeededQuantity(need);
    ds.FieldByName(QStringLiteral("VAJALIK_KOGUS"))->setAsFloat(pnRound4(needed));
    const double quantity = OrderQuantity(needed, need.MinTellimus, need.TellKordsuseKogus);
    // With nothing to order the field is left unset, so the list shows a blank; later tests for a
    // quantity above 0 treat that as no order.
    if (quantity > 0) ds.FieldByName(QStringLiteral("TELL_KOGUS"))->setAsFloat(quantity);
}

void TfmVajaOstuTell::BuildQuery()
{
    TMyHourGlass wait;
    quAruanne.Close();
    const QString supplierText = edArtHankija->text().trimmed();
    int supplier = 0;
    if (!supplierText.isEmpty()) {
        bool ok = false;
        // Anything but a whole number stops the search with a message, while the lists still show
        // the previous result. An empty field or 0 means all suppliers.
        supplier = supplierText.toInt(&ok);
        if (!ok) throw EAppError(_("'%s' ei ole sobiv täisarv").replace(QLatin1String("%s"), supplierText));
    }
    // Taken over at the search: ticking the box later does not change what the filters show until
    // the user searches again.
    m_onlyNeeded = cbAinultTellimistVajavad->isChecked();

    // One row per article and customer; purchase rows have no customer.
    const QString customerDelivered = SalesRowLinked
        ? QStringLiteral("O.TELL_OPT = 2 AND O.TELL_REA_NUM IS NOT NULL")
        : QStringLiteral("O.TELL_OPT = 2");
    // Customer orders are grouped per customer because the outer query cuts each customer's
    // balance at 0 before adding. If one customer ordered 10 and got 4, and another ordered 2 and
    // got 5, the debt is 6 + 0 = 6; summed over the article it would be 3. The left join keeps
    // articles with no order rows, which may still be below their minimum.
    QString inner
        = QStringLiteral("SELECT A1.ART_ID, IIF(O.TELL_OPT IN (1, 2), O.PART_ID, NULL) AS KLIENT_ID,\n"
                         "  SUM(IIF(O.TELL_OPT = 3, O.KOGUS, 0)) AS O_TELLITUD,\n"
                         "  SUM(IIF(O.TELL_OPT = 4, O.KOGUS, 0)) AS O_TARNITUD,\n"
                         "  SUM(IIF(O.TELL_OPT = 1, O.KOGUS, 0)) AS M_TELLITUD,\n"
                         "  SUM(IIF(%1, O.KOGUS, 0)) AS M_TARNITUD\n"
                         "FROM ARTIKKEL A1\n"
                         "LEFT JOIN (SELECT R.ART_ID, R.PART_ID, R.KOGUS, R.TELL_REA_NUM, T.TELL_OPT\n"
                         "  FROM L_DOK_READ R\n"
                         "  JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID\n"
                         "  JOIN TEH_LIIK T ON T.TEH_LIIK_KOOD = H.TEH_LIIK_KOOD\n"
                         "  WHERE R.STATE = 0 AND T.TELL_OPT BETWEEN 1 AND 4) O ON O.ART_ID = A1.ART_ID\n"
                         "WHERE A1.LADUSTATUD > 0\n")
              .arg(customerDelivered);
    // The parameter exists in the SQL only in this case, so it is set below under the same
    // condition.
    if (supplier != 0)
        inner += QStringLiteral("  AND EXISTS (SELECT 1 FROM ART_HANKIJAD S WHERE S.ART_ID = A1.ART_ID\n"
                                "    AND S.POHIHANKIJA = 1 AND S.PART_ID = :HANKIJA)\n");
    inner += QStringLiteral("GROUP BY A1.ART_ID, IIF(O.TELL_OPT IN (1, 2), O.PART_ID, NULL)");

    // The purchase balance is summed over the whole article and is NULL unless above 0, so goods
    // received beyond the order do not raise the need. Stock is what came into a warehouse less
    // what went out; a row with both a source and a target warehouse adds and subtracts the same
    // quantity and changes nothing. The outer join to the main supplier keeps articles that have
    // none.
    const QString sql = QStringLiteral(
        "SELECT HK.PART_ID, P.FULL_NAME AS PART_NIMI, A.ART_ID, A.NIMI AS ART_NIMI, A.YHIK, A.MIN_KOGUS,\n"
        "  (SELECT SUM(K.MIN_KOGUS) FROM ART_LADU_KOGUS K WHERE K.ART_ID = A.ART_ID) AS MIN_KOGUS_ALK,\n"
        "  HK.MIN_TELLIMUS, HK.TELL_KORDSUSE_KOGUS, HK.PART_ART_ID,\n"
        "  IIF(SUM(I.O_TELLITUD - I.O_TARNITUD) > 0, SUM(I.O_TELLITUD - I.O_TARNITUD), NULL) AS "
        "O_TELL_VOLG,\n"
        "  SUM(IIF(I.M_TELLITUD - I.M_TARNITUD > 0, I.M_TELLITUD - I.M_TARNITUD, 0)) AS M_TELL_VOLG,\n"
        "  (SELECT SUM(IIF(L.SIHT_LADU IS NOT NULL, L.KOGUS, 0)) - SUM(IIF(L.LAHTE_LADU IS NOT NULL, "
        "L.KOGUS, 0))\n"
        "    FROM L_DOK_READ L WHERE L.ART_ID = A.ART_ID AND L.STATE IN (0, 4) AND L.MUUDAB_LADU = 1) AS "
        "LAOJAAK\n"
        "FROM (%1) I\n"
        "JOIN ARTIKKEL A ON A.ART_ID = I.ART_ID\n"
        "LEFT JOIN ART_HANKIJAD HK ON HK.ART_ID = A.ART_ID AND HK.POHIHANKIJA = 1\n"
        "LEFT JOIN PARTNER P ON P.PART_ID = HK.PART_ID\n"
        "GROUP BY HK.PART_ID, P.FULL_NAME, A.ART_ID, A.NIMI, A.YHIK, A.MIN_KOGUS, HK.MIN_TELLIMUS,\n"
        "  HK.TELL_KORDSUSE_KOGUS, HK.PART_ART_ID\n"
        "ORDER BY P.FULL_NAME, HK.PART_ID, A.ART_ID")
                            .arg(inner);
    quAruanne.setSQL(sql);
    if (supplier != 0) quAruanne.ParamByName(QStringLiteral("HANKIJA")).setValue(supplier);
    db::Transaction *transaction = quAruanne.transaction();
    if (!transaction->InTransaction()) transaction->StartTransaction();
    quAruanne.Open();
    // From here on Refresh has a query to repeat.
    m_built = true;
    quAruanneAfterOpen();
}

void TfmVajaOstuTell::quAruanneAfterOpen()
{
    // Set before the tables are touched: the Locate calls below have to find rows the filters
    // would hide, or a supplier without order quantities yet would be appended a second time. The
    // error path resets it too, since the filters let everything through while it is on.
    m_filling = true;
    // The grids are cut off during the rebuild, so they do not follow each appended row or read a
    // table that is closed.
    m_suppliers->setDataSet(nullptr);
    m_articles->setDataSet(nullptr);
    try {
        for (db::MemTable *list : { &tamPartnerid, &tamArtiklid }) {
            list->Close();
            list->CreateDataSet();
            list->setFiltered(true);
        }
        for (quAruanne.First(); !quAruanne.Eof(); quAruanne.Next()) {
            const double mVolg = db::col::number(quAruanne, "M_TELL_VOLG");
            const double oVolg = db::col::number(quAruanne, "O_TELL_VOLG");
            const double needed = db::col::number(quAruanne, "VAJALIK_KOGUS");
            // Only articles with no debt either way and an exact balance are left out. Customers
            // waiting for 5 with 5 in stock and no minimum give a need of 0, yet the article is
            // listed for its debt; a surplus is listed as well, its need being negative.
            if (mVolg == 0 && oVolg == 0 && needed == 0) continue;
            const int supplier = db::col::integer(quAruanne, "PART_ID");
            const bool orders = db::col::number(quAruanne, "TELL_KOGUS") > 0;
            // The first article of a supplier adds the supplier row. Rows come ordered by supplier
            // name, so suppliers are appended in that order.
            if (!tamPartnerid.Locate(QStringLiteral("PART_ID"), supplier)) {
                tamPartnerid.Append();
                tamPartnerid.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(supplier);
                CopyFieldValue(tamPartnerid.FieldByName(QStringLiteral("PART_NIMI")),
                    quAruanne.FieldByName(QStringLiteral("PART_NIMI")));
                tamPartnerid.FieldByName(QStringLiteral("ON_TELL_KOGUSEID"))->setAsInteger(orders ? 1 : 0);
                tamPartnerid.Post();
            } else if (orders && db::col::integer(tamPartnerid, "ON_TELL_KOGUSEID") == 0) {
                // A later article can only raise the flag: if the first article needs no order and
                // the third does, the supplier ends with 1.
                tamPartnerid.Edit();
                tamPartnerid.FieldByName(QStringLiteral("ON_TELL_KOGUSEID"))->setAsInteger(1);
                tamPartnerid.Post();
            }
            const QString article = quAruanne.FieldByName(QStringLiteral("ART_ID"))->AsString();
            // When the same supplier and article come again, the first row stands, so an article
            // is not ordered twice on one document.
            if (tamArtiklid.Locate(QStringLiteral("PART_ID;ART_ID"), { supplier, article })) continue;
            tamArtiklid.Append();
            tamArtiklid.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(supplier);
            for (const char *name : { "ART_ID", "ART_NIMI", "YHIK", "LAOJAAK", "M_TELL_VOLG", "O_TELL_VOLG",
                     "VAJALIK_KOGUS", "MIN_TELLIMUS", "TELL_KORDSUSE_KOGUS", "TELL_KOGUS", "PART_ART_ID" })
                CopyFieldValue(
                    tamArtiklid.FieldByName(QLatin1String(name)), quAruanne.FieldByName(QLatin1String(name)));
            // What the user compares with the stock: the warehouses' own
            // minimums where they are kept.
            const db::Field *perWarehouse = quAruanne.FieldByName(QStringLiteral("MIN_KOGUS_ALK"));
            // The need puts the article's own minimum first and this column the warehouses' sum.
            // With 10 on the article and 12 over the warehouses, the list shows 12 while the need
            // was worked out from 10.
            CopyFieldValue(tamArtiklid.FieldByName(QStringLiteral("MIN_KOGUS")),
                perWarehouse->IsNull() ? quAruanne.FieldByName(QStringLiteral("MIN_KOGUS")) : perWarehouse);
            tamArtiklid.Post();
        }
    } catch (...) {
        m_filling = false;
        quAruanne.Close();
        throw;
    }
    quAruanne.Close();
    m_filling = false;
    // With m_filling off again the filters are set anew, as the rows were let in without them. The
    // supplier comes first, because the article filter depends on which one is current.
    applySupplierFilter();
    tamPartnerid.First();
    applyArticleFilter();

    const struct {
        db::DataSet *ds;
        const char *name;
        const char *title;
    } titles[] = { { &tamPartnerid, "PART_ID", "PartnID" }, { &tamPartnerid, "PART_NIMI", "HankijaNimi" },
        { &tamArtiklid, "ART_ID", "ArtID" }, { &tamArtiklid, "ART_NIMI", "ArtikliNimi" },
        { &tamArtiklid, "YHIK", "Ühik" }, { &tamArtiklid, "LAOJAAK", "LaoJääk" },
        { &tamArtiklid, "MIN_KOGUS", "MinLaoJääk" }, { &tamArtiklid, "M_TELL_VOLG", "MüügiTellVõlg" },
        { &tamArtiklid, "O_TELL_VOLG", "OstuTellVõlg" }, { &tamArtiklid, "VAJALIK_KOGUS", "VajalikKogus" },
        { &tamArtiklid, "MIN_TELLIMUS", "MinTellimus" },
        { &tamArtiklid, "TELL_KORDSUSE_KOGUS", "TellKoguseKordsus" },
        { &tamArtiklid, "TELL_KOGUS", "TellKogus" }, { &tamArtiklid, "PART_ART_ID", "HankijaArtKood" } };
    for (const auto &t : titles)
        t.ds->FieldByName(QLatin1String(t.name))->DisplayLabel = QString::fromUtf8(t.title);
    // The two hidden fields serve the filters; the article's supplier is already the current row
    // of the upper list.
    tamPartnerid.FieldByName(QStringLiteral("ON_TELL_KOGUSEID"))->Visible = false;
    tamArtiklid.FieldByName(QStringLiteral("PART_ID"))->Visible = false;
    // Attached last, when rows, labels and visibility are settled.
    m_suppliers->setDataSet(&tamPartnerid);
    m_articles->setDataSet(&tamArtiklid);
    if (!tamPartnerid.IsEmpty()) dgrPartnerid->selectRow(0);
    enableButtons();
}

void TfmVajaOstuTell::applySupplierFilter()
{
    // While the lists are rebuilt every row is taken.
    tamPartnerid.setFilter([this](db::DataSet &ds) {
        return m_filling || !m_onlyNeeded || db::col::integer(ds, "ON_TELL_KOGUSEID") == 1;
    });
}

void TfmVajaOstuTell::applyArticleFilter()
{
    // The filter reads the current supplier when it runs.
    tamArtiklid.setFilter([this](db::DataSet &ds) {
        if (m_filling) return true;
        // Without a current supplier no article may show, for instance when the supplier filter
        // has hidden them all.
        if (!tamPartnerid.Active() || tamPartnerid.IsEmpty()) return false;
        if (db::col::integer(ds, "PART_ID") != db::col::integer(tamPartnerid, "PART_ID")) return false;
        return !m_onlyNeeded || db::col::number(ds, "TELL_KOGUS") > 0;
    });
    // The cursor may stand on a row the new filter hides, so it goes back to the first visible
    // one.
    if (tamArtiklid.Active()) tamArtiklid.First();
}

void TfmVajaOstuTell::enableButtons()
{
    // Also called from build, before any search, when the lists are closed and both buttons start
    // disabled.
    const bool any = tamPartnerid.Active() && !tamPartnerid.IsEmpty();
    btArvedKoigile->setEnabled(any);
    btArvePartnerile->setEnabled(any);
}

// Looks only at the current supplier's articles, as the filter shows them. It moves the article
// cursor and leaves it on the first row whichever way it ends.
bool TfmVajaOstuTell::HasOrderRows()
{
    if (!tamArtiklid.Active()) return false;
    for (tamArtiklid.First(); !tamArtiklid.Eof(); tamArtiklid.Next())
        if (db::col::number(tamArtiklid, "TELL_KOGUS") > 0) {
            tamArtiklid.First();
            return true;
        }
    tamArtiklid.First();
    return false;
}

// --- the run --------------------------------------------------------------------------------

void TfmVajaOstuTell::btArvedKoigileClick()
{
    m_run->StartDocumentRun(true);
}

void TfmVajaOstuTell::btArvePartnerileClick()
{
    m_run->StartDocumentRun(false);
}

void TfmVajaOstuTell::OnDocumentMade(int headId)
{
    m_run->OnDocumentMade(headId);
}

namespace warehouse
{

TfmVajaOstuTell *ShowVajaOstuTell(TLaduFrame &main)
{
    QPointer<TfmVajaOstuTell> &window = pnInstance();
    // One window at a time: the command used again only brings the open one forward, with its
    // lists and any run in it untouched.
    if (!window) {
        window = new TfmVajaOstuTell(nullptr);
        window->ShowInMdiArea(main.MdiArea);
    }
    window->BringToFront();
    return window;
}

// Null while no such window is open.
TfmVajaOstuTell *VajaOstuTellWindow()
{
    return pnInstance();
}

} // namespace warehouse
