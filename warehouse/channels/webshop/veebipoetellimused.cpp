/*
 * Lists the web shop's orders in an MDI window with filters, and turns the selected order into a
 * goods issue or a prepayment notice. A search rebuilds the order query from a fixed base text;
 * opening it opens the detail queries that follow the current order, and only then do the grids
 * get their datasets. Making a document copies the order's head and rows into a new document
 * module, which is either posted at once or handed to a linked window while this one is disabled.
 * That window reports back through LinkedWindowNotify, which writes the new state and the document
 * link onto the order and reloads the list. The queries and the updates share one transaction,
 * kept alive by retaining commits, so the list stays readable after a write.
 */
#include "warehouse/channels/webshop/veebipoetellimused.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/finders/filtertext.h"
#include "common/journal/docdep.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/vatrates.h"
#include "common/registers/registerdata.h"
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
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

using warehouse::TdmLDokDesktop;

namespace
{

// Passed to ListChooseByKind by the partner button and stored as the Tag of the partner field;
// both uses must name the same kind.
constexpr int wsPartnerKind = 14;

// The one open window of this kind. The window deletes itself on close and QPointer then turns
// null, so null means that ShowVeebiPoeTellimused has to make a new one.
QPointer<TfmVeebiPoeTellimused> &wsInstance()
{
    static QPointer<TfmVeebiPoeTellimused> window;
    return window;
}

// Sets column captions by field name. A name the dataset does not have is skipped without an
// error, so a misspelt one shows up only as a raw column title.
void wsTitles(db::DataSet &ds, std::initializer_list<std::pair<const char *, const char *>> titles)
{
    for (const auto &[name, title] : titles)
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->DisplayLabel = _(QString::fromUtf8(title));
}

// Hides key and helper columns from the grid. The fields stay in the dataset, and the code below
// still reads many of them, so hiding one is no reason to drop it from the SELECT.
void wsHide(db::DataSet &ds, std::initializer_list<const char *> fields)
{
    for (const char *name : fields)
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->Visible = false;
}

// Changes only how amounts are displayed; the values later copied into a document are taken from
// the fields unrounded.
void wsMoney(db::DataSet &ds, std::initializer_list<const char *> fields)
{
    for (const char *name : fields)
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->DisplayFormat = QStringLiteral("#,##0.00");
}

// Parts joined by the separator, which stands only between two non-empty
// parts.
QString wsJoin(const QString &left, const QString &separator, const QString &right)
{
    // An empty side returns the other one untouched: joining "" and "Kuller" gives "Kuller", with
    // no leading separator.
    if (left.isEmpty()) return right;
    if (right.isEmpty()) return left;
    return left + separator + right;
}

// The current version of a linked document: the version of the linked
// head's number and type that is valid, deleted or being edited.
QString wsCurrentVersion(const char *link, const char *column)
{
    // The link may point at an old version. If it points at version 1 of number 57 and version 2
    // is in state 0, the column comes from version 2, the highest VERSIOON among the accepted
    // states. Without such a version the subselect is null. The text refers to the order as WOH,
    // so the enclosing query must use that alias.
    return QStringLiteral("(SELECT FIRST 1 C.%2 FROM L_DOK_HEAD B JOIN L_DOK_HEAD C ON C.DOK_NR = B.DOK_NR "
                          "AND C.DOK_TYYP_KOOD = B.DOK_TYYP_KOOD AND C.STATE IN (0, 2, 5) "
                          "WHERE B.L_DOK_HEAD_ID = WOH.%1 ORDER BY C.VERSIOON DESC)")
        .arg(QLatin1String(link), QLatin1String(column));
}

// A linked document counts while its head, its current number and its
// current state say it lives.
bool wsLinkExists(int headId, int nr, bool stateNull, int state)
{
    // currentLink passes 0 for a number it did not find, so a link whose document has no current
    // version counts as no document. State 2, a deleted document, does too, and the order can then
    // get a new one.
    return headId >= 1 && nr >= 1 && !stateNull && state != 2;
}

// The codes stored in ORDER_STATE. An unknown code is shown as its number instead of a blank, so
// the order remains recognisable in the list.
QString wsStateText(int state)
{
    switch (state) {
    case 0:
        return _("Uus");
    case 1:
        return _("Ettemaksu ootel");
    case 2:
        return _("Täidetud");
    case 3:
        return _("Ära jäänud");
    default:
        return QString::number(state);
    }
}

// Conditions of the state combo by item: none, 0..1, then 0, 1, 2, 3.
const char *const wsStateItems[]
    = { "(kõik)", "Uus või ettemaksu ootel", "Uus", "Ettemaksu ootel", "Täidetud", "Ära jäänud" };
// RunOrderQuery decodes the position: 1 means the prepayment is not yet covered, 2 that it is.
// Reordering the items changes the meaning of the filter and of saved settings.
const char *const wsPaidItems[] = { "(kõik)", "Ei", "Jah" };
const char wsPrepaymentExpr[] = "ROUNDCENT(WOH.KOIK_KOKKU*MAKSE_T.ETTEMAKSU_PROTSENT/100)";

} // namespace

// Sets up the transaction, the SQL and the dataset handlers before build makes the widgets. No
// order is read here; the list stays closed until the first search.
TfmVeebiPoeTellimused::TfmVeebiPoeTellimused(QWidget *owner, db::Database *company)
    : TfmMDIBaas(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmVeebiPoeTellimused"));
    setWindowTitle(_("Veebipoe tellimused"));
    // Without a company database given, the window works on the main data module's one.
    db::Database *database = company ? company : &registers::MainDataModule().dbFirma;
    trTellimused.setDefaultDatabase(database);
    // The back end writes while the window reads: what was committed counts,
    // and a lock of the back end is an error at once, not a wait.
    trTellimused.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait") };
    // One transaction for the list and its details lets them see the order changes written through
    // it. ReadOnly concerns these queries alone: writeOrderState updates with a statement of its
    // own on the same transaction.
    for (db::Query *q : { &quTellimused, &quRead, &quKM, &quMaksed }) {
        q->setDatabase(database);
        q->setTransaction(&trTellimused);
        q->ReadOnly = true;
    }
    quTellimused.Name = QStringLiteral("quTellimused");
    quRead.Name = QStringLiteral("quRead");
    quKM.Name = QStringLiteral("quKM");
    quMaksed.Name = QStringLiteral("quMaksed");

    // Template for the name of a transaction kind: %1 is the code column of the order type, %2 the
    // result column. It is used four times, for the plain and the VAT kind of both documents.
    const QString kind
        = QStringLiteral("(SELECT TEH_LIIK_NIMI FROM TEH_LIIK WHERE TEH_LIIK_KOOD = WOT.%1) AS %2");
    // The text ends after the joins, with no WHERE and no ORDER BY, because RunOrderQuery appends
    // both. An order with a blank ORDER_TYPE takes the type marked KASUTA_VAIKIMISI = 1; more than
    // one type so marked would list such an order once for each. The lookups are left joins, so an
    // order with a missing partner or term is still listed.
    quTellimused.setSQL(
        QStringLiteral(
            "SELECT WOH.W_ORDER_HEAD_ID, WOH.DOK_NR, WOH.DOK_SEERIA, WOH.DOK_KUUP, WOH.ORDER_STATE,\n"
            "  WOH.PART_ID, P.FULL_NAME AS PART_NIMI, WOH.PART_KOHT_ID, PK.NIMI AS PART_KOHT_NIMI,\n"
            "  WOH.ISIK_ID, I.FULL_NAME AS ISIK_NIMI, WOH.MAKSE_T_ID, MAKSE_T.NIMI AS MAKSE_T_NIMI,\n"
            "  WOH.TARNE_T_ID, TT.NIMI AS TARNE_T_NIMI, WOH.HK_ID, HK.NIMI AS HK_NIMI, WOH.VAL_KOOD,\n"
            "  WOH.KAUBAD_KOKKU, WOH.KOKKU_KM_TA, WOH.KAIBEMAKS, WOH.YMARDUS, WOH.KOIK_KOKKU, WOH.MAKSTUD,\n"
            "  MAKSE_T.ETTEMAKSU_PROTSENT, ")
        + QLatin1String(wsPrepaymentExpr)
        + QStringLiteral(
            " AS ETTEMAKSU_SUMMA,\n"
            "  WOH.SELGITUS, WOH.W_TRANSPORT_METHODS_ID, WTM.NAME AS W_TRANSPORT_METHOD_NAME,\n"
            "  WOH.TRANSPORT_NOTES, WOH.ADDITIONAL_ID, WOH.LAHTE_LADU, WOH.SIHT_LADU, WOH.REA_HINNAD_KMGA,\n"
            "  WOH.ORDER_TYPE, WOH.ORDER_SOURCE, WOH.INVOICE_REQUIRED, WOH.LAST_MODIFIED,\n"
            "  WOH.L_DOK_HEAD_ID, WOH.ETTEM_L_DOK_HEAD_ID,\n"
            "  WOT.TEH_LIIK_KOOD, WOT.ETTEM_TEH_LIIK_KOOD, WOT.TEH_LIIK_KOOD_KM, "
            "WOT.ETTEM_TEH_LIIK_KOOD_KM,\n"
            "  WOT.TELL_NR_TO_DOK_NR, WOT.TELL_NR_TO_ETTEM_DOK_NR,\n  ")
        + kind.arg(QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("TEH_LIIK_NIMI")) + QStringLiteral(",\n  ")
        + kind.arg(QStringLiteral("ETTEM_TEH_LIIK_KOOD"), QStringLiteral("ETTEM_TEH_LIIK_NIMI"))
        + QStringLiteral(",\n  ")
        + kind.arg(QStringLiteral("TEH_LIIK_KOOD_KM"), QStringLiteral("TEH_LIIK_NIMI_KM"))
        + QStringLiteral(",\n  ")
        + kind.arg(QStringLiteral("ETTEM_TEH_LIIK_KOOD_KM"), QStringLiteral("ETTEM_TEH_LIIK_NIMI_KM"))
        + QStringLiteral(",\n  ") + wsCurrentVersion("L_DOK_HEAD_ID", "DOK_NR")
        + QStringLiteral(" AS L_DOK_NR,\n  ") + wsCurrentVersion("L_DOK_HEAD_ID", "STATE")
        + QStringLiteral(" AS L_DOK_STATE,\n  ") + wsCurrentVersion("ETTEM_L_DOK_HEAD_ID", "DOK_NR")
        + QStringLiteral(" AS ETTEM_L_DOK_NR,\n  ") + wsCurrentVersion("ETTEM_L_DOK_HEAD_ID", "STATE")
        + QStringLiteral(" AS ETTEM_L_DOK_STATE\n"
                         "FROM W_ORDER_HEAD WOH\n"
                         "LEFT JOIN W_ORDER_TYPES WOT ON WOT.ORDER_TYPE = WOH.ORDER_TYPE\n"
                         "  OR (COALESCE(TRIM(WOH.ORDER_TYPE), '') = '' AND WOT.KASUTA_VAIKIMISI = 1)\n"
                         "LEFT JOIN PARTNER P ON P.PART_ID = WOH.PART_ID\n"
                         "LEFT JOIN PARTNER_KOHT PK ON PK.PART_KOHT_ID = WOH.PART_KOHT_ID\n"
                         "LEFT JOIN PARTNER I ON I.PART_ID = WOH.ISIK_ID\n"
                         "LEFT JOIN MAKSE_T ON MAKSE_T.MAKSE_T_ID = WOH.MAKSE_T_ID\n"
                         "LEFT JOIN TARNE_T TT ON TT.TARNE_T_ID = WOH.TARNE_T_ID\n"
                         "LEFT JOIN HK_PAIS HK ON HK.HK_ID = WOH.HK_ID\n"
                         "LEFT JOIN W_TRANSPORT_METHODS WTM ON WTM.W_TRANSPORT_METHODS_ID = "
                         "WOH.W_TRANSPORT_METHODS_ID\n"));
    // The parameter bears the name of the order list's key column, and quTellimused is set as
    // master below. The two other detail queries follow the same pattern.
    quRead.setSQL(QStringLiteral(
        "SELECT WOI.W_ORDER_ITEM_ID, WOI.W_ORDER_HEAD_ID, WOI.REA_NR, WOI.ART_ID, WOI.LISASTR, WOI.KOGUS,\n"
        "  A.YHIK, WOI.HIND, WOI.KOKKU, WOI.SOODUSTUS, WOI.KOKKU_SOOD, WOI.KM_MAKSUST, WOI.KM_ID, "
        "WOI.HIND_KM,\n"
        "  WOI.KOKKU_KM, WOI.KOKKU_SOOD_KM, WOI.LAHTE_LADU, WOI.SIHT_LADU\n"
        "FROM W_ORDER_ITEMS WOI LEFT JOIN ARTIKKEL A ON A.ART_ID = WOI.ART_ID\n"
        "WHERE WOI.W_ORDER_HEAD_ID = :W_ORDER_HEAD_ID\n"
        "ORDER BY WOI.REA_NR, WOI.W_ORDER_ITEM_ID"));
    quKM.setSQL(QStringLiteral("SELECT W_ORDER_VAT_ID, W_ORDER_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA\n"
                               "FROM W_ORDER_VAT WHERE W_ORDER_HEAD_ID = :W_ORDER_HEAD_ID\n"
                               "ORDER BY W_ORDER_VAT_ID"));
    // The account shown is PKONTO_NR, or the IBAN where that is null or blank: NULLIF turns a
    // trimmed empty text into null, and COALESCE then moves on.
    quMaksed.setSQL(QStringLiteral(
        "SELECT WOP.W_ORDER_PAYMENTS_ID, WOP.W_ORDER_HEAD_ID, WOP.PAYMENT_TIME, WOP.AMOUNT, WOP.VAL_KOOD,\n"
        "  WOP.PAYMENT_METHODS_ID, WPM.NAME, WPM.PKONTO_ID,\n"
        "  COALESCE(NULLIF(TRIM(PKT.PKONTO_NR), ''), PKT.IBAN) AS PKONTO_NR, PG.PANGA_NIMI, WOP.BANK_REF\n"
        "FROM W_ORDER_PAYMENTS WOP\n"
        "LEFT JOIN W_PAYMENT_METHODS WPM ON WPM.PAYMENT_METHODS_ID = WOP.PAYMENT_METHODS_ID\n"
        "LEFT JOIN PANGAKONTOD PKT ON PKT.PKONTO_ID = WPM.PKONTO_ID\n"
        "LEFT JOIN PANGAD PG ON PG.PANK_ID = PKT.PANK_ID\n"
        "WHERE WOP.W_ORDER_HEAD_ID = :W_ORDER_HEAD_ID\n"
        "ORDER BY WOP.PAYMENT_TIME, WOP.W_ORDER_PAYMENTS_ID"));
    // Kept so that a search starts from the unfiltered text. Appending to the query's current SQL
    // instead would pile up the conditions of earlier searches.
    m_baseSql = quTellimused.sqlText();
    for (db::Query *q : { &quRead, &quKM, &quMaksed })
        q->setMaster(&quTellimused);
    // These handlers tie the three grids and the buttons to the state of the order query, so any
    // code that closes and opens it gets the right detail data without further calls.
    quTellimused.AfterOpen = [this](db::DataSet &) { quTellimusedAfterOpen(); };
    quTellimused.BeforeClose = [this](db::DataSet &) { quTellimusedBeforeClose(); };
    quTellimused.AfterScroll = [this](db::DataSet &) { UpdateButtons(); };
    // Runs at each open of the row query and sets up its columns for display.
    quRead.AfterOpen = [](db::DataSet &ds) {
        wsTitles(ds,
            { { "REA_NR", "Rida" }, { "ART_ID", "Artikkel" }, { "LISASTR", "Nimetus" }, { "KOGUS", "Kogus" },
                { "YHIK", "Ühik" }, { "HIND", "Hind" }, { "KOKKU", "Summa" }, { "SOODUSTUS", "Ale %" },
                { "KOKKU_SOOD", "Summa ale-ga" }, { "KM_MAKSUST", "KM alus" }, { "KM_ID", "KM" },
                { "HIND_KM", "Hind KM-ga" }, { "KOKKU_KM", "Summa KM-ga" },
                { "KOKKU_SOOD_KM", "Summa ale-ga KM-ga" }, { "LAHTE_LADU", "Lähteladu" },
                { "SIHT_LADU", "Sihtladu" } });
        wsHide(ds, { "W_ORDER_ITEM_ID", "W_ORDER_HEAD_ID" });
        wsMoney(ds, { "HIND", "KOKKU", "KOKKU_SOOD", "KM_MAKSUST", "HIND_KM", "KOKKU_KM", "KOKKU_SOOD_KM" });
        if (db::Field *f = ds.FindField(QStringLiteral("KM_ID")))
            f->OnGetText = [](const db::Field &field, bool) {
                if (field.IsNull()) return QString();
                // Shows the VAT rate's code instead of its id. Without the main data module or its
                // VAT data the bare id is shown.
                return dmLaduMainData && dmLaduMainData->Vat
                    ? dmLaduMainData->Vat->GetVatRateCode(field.AsInteger())
                    : field.AsString();
            };
    };
    quMaksed.AfterOpen = [](db::DataSet &ds) {
        wsTitles(ds,
            { { "PAYMENT_TIME", "Aeg" }, { "AMOUNT", "Summa" }, { "VAL_KOOD", "Valuuta" },
                { "PAYMENT_METHODS_ID", "Makseviis" }, { "NAME", "Makseviisi nimi" },
                { "PKONTO_NR", "Pangakonto" }, { "PANGA_NIMI", "Pank" }, { "BANK_REF", "Panga viide" } });
        wsHide(ds, { "W_ORDER_PAYMENTS_ID", "W_ORDER_HEAD_ID", "PKONTO_ID" });
        wsMoney(ds, { "AMOUNT" });
    };
    // Comes after the handlers are set; build ends with UpdateButtons, which copes with a closed
    // query.
    build();
    // A list of orders has no print form, PDF or information-system page.
    for (QAction *a : { Trki1, Vaata1 })
        a->setVisible(false);
    mnuPDF->menuAction()->setVisible(false);
    mnuTeabeSysteem->menuAction()->setVisible(false);
    mnuSepTsLingidBefore->setVisible(false);
}

// Takes things apart in order: first the document window's link to this object, then the grids,
// then the queries, last the transaction they run in.
TfmVeebiPoeTellimused::~TfmVeebiPoeTellimused()
{
    // Ends the tracking, so that a document window that outlives this one does not notify a
    // destroyed object.
    if (m_pendingWindow) m_pendingWindow->TrackComponent(this, 1);
    m_orders->setDataSet(nullptr);
    m_rows->setDataSet(nullptr);
    m_payments->setDataSet(nullptr);
    // Closing below would otherwise run UpdateButtons and the detaching handler in the middle of
    // destruction. The grids were already detached above, which is what BeforeClose would have
    // done.
    quTellimused.AfterScroll = nullptr;
    quTellimused.BeforeClose = nullptr;
    // The details lose their master before they close, so closing the order list afterwards no
    // longer reaches them.
    for (db::Query *q : { &quRead, &quKM, &quMaksed }) {
        q->setMaster(nullptr);
        q->Close();
    }
    quTellimused.Close();
    // A destructor must not let an exception out, or the program ends; a failed commit is
    // therefore swallowed.
    try {
        if (trTellimused.InTransaction()) trTellimused.Commit();
    } catch (...) {
    }
}

void TfmVeebiPoeTellimused::build()
{
    auto *filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("panFilter"));
    // Two lines of filters, so that the window fits a small screen.
    auto *lines = new QVBoxLayout(filters);
    auto *first = new QHBoxLayout, *second = new QHBoxLayout;
    lines->addLayout(first);
    lines->addLayout(second);
    // The label helper captures this variable by reference. Pointing it at the second line further
    // down sends the later fields there.
    QHBoxLayout *row = first;
    // Makes the label, ties it to its field as buddy and adds both to the current line. The field
    // must exist before the call.
    const auto label = [&](QLabel *&l, const char *text, QWidget *buddy) {
        l = new QLabel(_(QString::fromUtf8(text)), filters);
        l->setBuddy(buddy);
        row->addWidget(l);
        row->addWidget(buddy);
    };
    edPartner = new TEditBtn(filters);
    edPartner->setObjectName(QStringLiteral("edPartner"));
    edPartner->setMaximumWidth(110);
    label(lbPartner, "Partner:", edPartner);
    edKuupaev = new QLineEdit(filters);
    edKuupaev->setObjectName(QStringLiteral("edKuupaev"));
    edKuupaev->setMaximumWidth(170);
    label(lbKuupaev, "Kuupäev:", edKuupaev);
    // The item's position is the filter value: RunOrderQuery works with currentIndex, not with the
    // text, so translating the items is harmless but moving them is not.
    cbSeisund = new QComboBox(filters);
    cbSeisund->setObjectName(QStringLiteral("cbSeisund"));
    for (const char *item : wsStateItems)
        cbSeisund->addItem(_(QString::fromUtf8(item)));
    label(lbSeisund, "Seisund:", cbSeisund);
    first->addStretch();
    row = second;
    cbMakstud = new QComboBox(filters);
    cbMakstud->setObjectName(QStringLiteral("cbMakstud"));
    for (const char *item : wsPaidItems)
        cbMakstud->addItem(_(QString::fromUtf8(item)));
    label(lbMakstud, "Ettemaksunõue täidetud:", cbMakstud);
    edViitenr = new QLineEdit(filters);
    edViitenr->setObjectName(QStringLiteral("edViitenr"));
    edViitenr->setMaximumWidth(130);
    label(lbViitenr, "Viitenr:", edViitenr);
    btOtsi = new QPushButton(_("O&tsi"), filters);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    btPuhasta = new QPushButton(_("&Puhasta"), filters);
    btPuhasta->setObjectName(QStringLiteral("btPuhasta"));
    row->addWidget(btOtsi);
    row->addWidget(btPuhasta);
    row->addStretch();
    // Lets eventFilter start the search when Enter is pressed in one of these fields. A new filter
    // field has to be added both here and in the list of widgets tested there.
    for (QWidget *w :
        std::initializer_list<QWidget *> { edPartner, edKuupaev, cbSeisund, cbMakstud, edViitenr })
        w->installEventFilter(this);
    edPartner->OnBtnClick = [this](QObject *) { guarded([this] { edPartnerBtnClick(); }); };
    // textEdited comes only from typing, not from setText. So typing over the code drops the old
    // partner's name from the tooltip, while edPartnerBtnClick can set code and name without
    // losing the name.
    connect(edPartner, &QLineEdit::textEdited, edPartner, [this] { edPartner->setToolTip(QString()); });
    connect(btOtsi, &QPushButton::clicked, this, [this] { guarded([this] { btOtsiClick(); }); });
    connect(btPuhasta, &QPushButton::clicked, this, [this] { guarded([this] { btPuhastaClick(); }); });
    ClientLayout()->addWidget(filters);

    // The models start without a dataset; quTellimusedAfterOpen attaches them and
    // quTellimusedBeforeClose detaches them.
    m_orders = new db::DataSetModel(nullptr, this);
    m_rows = new db::DataSetModel(nullptr, this);
    m_payments = new db::DataSetModel(nullptr, this);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    grTellimused = MakeDataSetGrid(Splitter1, "grTellimused", m_orders);
    pcDetail = new QTabWidget(Splitter1);
    pcDetail->setObjectName(QStringLiteral("pcDetail"));
    grRead = MakeDataSetGrid(pcDetail, "grRead", m_rows);
    grMaksed = MakeDataSetGrid(pcDetail, "grMaksed", m_payments);
    pcDetail->addTab(grRead, _("Tellimuse read"));
    pcDetail->addTab(grMaksed, _("Maksmised"));
    Splitter1->addWidget(grTellimused);
    Splitter1->addWidget(pcDetail);
    // Spare height is shared 3 to 2: of 500 extra pixels the orders get 300 and the details 200.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 2);
    ClientLayout()->addWidget(Splitter1, 1);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("panButtons"));
    auto *buttonRow = new QHBoxLayout(buttons);
    // Takes the handler as a member pointer, so the four buttons share one connection that runs
    // the click inside guarded.
    const auto addButton = [&](QPushButton *&button, const QString &caption, const char *name,
                               void (TfmVeebiPoeTellimused::*click)()) {
        button = new QPushButton(caption, buttons);
        button->setObjectName(QLatin1String(name));
        buttonRow->addWidget(button);
        connect(button, &QPushButton::clicked, this,
            [this, click] { guarded([this, click] { (this->*click)(); }); });
    };
    addButton(btKaubaValjastus, _("Kauba väljastus"), "btKaubaValjastus",
        &TfmVeebiPoeTellimused::btKaubaValjastusClick);
    addButton(btEttemaksuTeade, _("Ettemaksuteade"), "btEttemaksuTeade",
        &TfmVeebiPoeTellimused::btEttemaksuTeadeClick);
    addButton(btAraJaanud, _("Ära jäänud"), "btAraJaanud", &TfmVeebiPoeTellimused::btAraJaanudClick);
    // Only the starting caption; UpdateButtons changes the text and the tooltip with the state of
    // the current order.
    addButton(btEttemaksLaekunud, _("Ettemaksu ootele"), "btEttemaksLaekunud",
        &TfmVeebiPoeTellimused::btEttemaksLaekunudClick);
    btAraJaanud->setToolTip(_("Märgi tehing ära jäänud"));
    buttonRow->addStretch();
    ClientLayout()->addWidget(buttons);
    // No query is open yet, so this leaves the four action buttons disabled.
    UpdateButtons();
}

// --- settings -------------------------------------------------------------------------------

QString TfmVeebiPoeTellimused::GetFormKey()
{
    return QStringLiteral("W_ORDERS");
}

QString TfmVeebiPoeTellimused::GetSettingsFile()
{
    return GetReportSettingsFile();
}

// Registers the controls to be saved and restored, each filter with its default. The defaults also
// serve btPuhastaClick: a filter not added here is not cleared by it. For the combos "0" is the
// first item, which sets no condition.
void TfmVeebiPoeTellimused::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    TSaveCompList *list = SaveCompList();
    // The splitter marks that registration has been done, so a second call does not add the
    // controls twice.
    if (list->FindControl(Splitter1)) return;
    list->AddControl(Splitter1, QString(), QString());
    list->AddControl(edPartner, QStringLiteral("PARTNER"), QString());
    list->AddControl(edKuupaev, QStringLiteral("KUUPAEV"), QString());
    list->AddControl(cbSeisund, QStringLiteral("ORDER_STATE"), QStringLiteral("0"));
    list->AddControl(cbMakstud, QStringLiteral("MAKSTUD"), QStringLiteral("0"));
    list->AddControl(edViitenr, QStringLiteral("ADDITIONAL_ID"), QString());
    edPartner->setProperty("Tag", wsPartnerKind);
}

// Does nothing before the first search. Afterwards it repeats the last search run, not the filter
// texts now on screen, and returns to the same order.
void TfmVeebiPoeTellimused::Refresh()
{
    if (!quTellimused.Active()) return;
    TMyHourGlass wait;
    reloadOn(db::col::integer(quTellimused, "W_ORDER_HEAD_ID"));
}

// Reopens the list with its present SQL and parameters. The id must be passed by value, since
// closing takes the current record away. Opening selects the first row, and Locate then moves to
// the order if it still meets the filter; with an id of 0 the first row stays.
void TfmVeebiPoeTellimused::reloadOn(int orderId)
{
    quTellimused.Close();
    quTellimused.Open();
    if (orderId > 0) quTellimused.Locate(QStringLiteral("W_ORDER_HEAD_ID"), orderId);
    UpdateButtons();
}

// --- the query ------------------------------------------------------------------------------

void TfmVeebiPoeTellimused::RunOrderQuery()
{
    TMyHourGlass wait;
    // Conditions and parameters are collected before the open list is touched. A filter that
    // cannot be read throws while the old result is still on screen.
    QStringList conditions;
    QList<TFilterParam> params;
    // Item 0 sets no condition, item 1 covers states 0 and 1 together, and from item 2 on the
    // state is the index less 2: item 4, "Täidetud", asks for state 2.
    const int state = cbSeisund->currentIndex();
    if (state == 1)
        conditions << QStringLiteral("WOH.ORDER_STATE BETWEEN 0 AND 1");
    else if (state >= 2)
        conditions << QStringLiteral("WOH.ORDER_STATE = %1").arg(state - 2);
    // Compares the prepayment due with what has been paid. For a total of 250 at 20 percent, 50 is
    // due: MAKSTUD of 50 counts as covered, 49.99 does not.
    const int paid = cbMakstud->currentIndex();
    if (paid == 2)
        conditions << QLatin1String(wsPrepaymentExpr) + QStringLiteral(" <= WOH.MAKSTUD");
    else if (paid == 1)
        conditions << QLatin1String(wsPrepaymentExpr) + QStringLiteral(" > WOH.MAKSTUD");
    // The field must hold a whole number, the partner's id. Other text raises an error instead of
    // being ignored, which would list the orders of every partner.
    const QString partner = edPartner->text().trimmed();
    if (!partner.isEmpty()) {
        bool ok = false;
        const int partId = partner.toInt(&ok);
        if (!ok) throw EAppError(_("'%s' ei ole sobiv täisarv").replace(QLatin1String("%s"), partner));
        conditions << QStringLiteral("WOH.PART_ID = :FILTER_PART_ID");
        params << TFilterParam { QStringLiteral("FILTER_PART_ID"), partId };
    }
    // The filter text may turn into a condition of several parts, so it stands in parentheses and
    // joins the others by AND as one unit. The values go into params, and the reference filter
    // below uses another name to keep its parameters apart.
    const QString date = edKuupaev->text().trimmed();
    if (!date.isEmpty())
        conditions << QStringLiteral("(")
                + FilterTextToParamSQL(date, QStringLiteral("WOH.DOK_KUUP"), true, fvkDate, false,
                    QStringLiteral("KUUP"), params)
                + QStringLiteral(")");
    const QString reference = edViitenr->text().trimmed();
    if (!reference.isEmpty())
        conditions << QStringLiteral("(")
                + FilterTextToParamSQL(reference, QStringLiteral("WOH.ADDITIONAL_ID"), true, fvkText, false,
                    QStringLiteral("VIIDE"), params)
                + QStringLiteral(")");

    QString sql = m_baseSql;
    // The first condition opens the WHERE clause and the later ones continue it. With no
    // conditions the base text goes straight on to ORDER BY.
    for (int i = 0; i < conditions.size(); ++i)
        sql += (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + conditions[i]
            + QLatin1Char('\n');
    sql += QStringLiteral("ORDER BY WOH.DOK_KUUP, WOH.W_ORDER_HEAD_ID");

    // The order counts: closing detaches the grids, the new text brings its own parameters, and
    // these can be filled only once it is set.
    quTellimused.Close();
    quTellimused.setSQL(sql);
    for (const TFilterParam &p : params)
        quTellimused.ParamByName(p.name).setValue(p.value);
    // A running transaction is used on; a second start is not attempted.
    if (!trTellimused.InTransaction()) trTellimused.StartTransaction();
    quTellimused.Open();
    UpdateButtons();
}

// Gives the columns their captions and formats, opens the details and attaches the grids last,
// when the fields are ready to be shown. It runs on each open, so a reload ends in the same state
// as a search.
void TfmVeebiPoeTellimused::quTellimusedAfterOpen()
{
    db::DataSet &ds = quTellimused;
    wsTitles(ds,
        { { "W_ORDER_HEAD_ID", "ID" }, { "DOK_NR", "Nr" }, { "DOK_SEERIA", "Seeria" },
            { "DOK_KUUP", "Kuupäev" }, { "ORDER_STATE", "Seisund" }, { "PART_ID", "Partner" },
            { "PART_NIMI", "Partneri nimi" }, { "PART_KOHT_NIMI", "Tegevuskoht" },
            { "ISIK_NIMI", "Kontaktisik" }, { "MAKSE_T_NIMI", "Maksetingimus" },
            { "TARNE_T_NIMI", "Tarnetingimus" }, { "HK_NIMI", "Hinnakiri" }, { "VAL_KOOD", "Valuuta" },
            { "KAUBAD_KOKKU", "Kaubad kokku" }, { "KOKKU_KM_TA", "Kokku KM-ta" },
            { "KAIBEMAKS", "Käibemaks" }, { "YMARDUS", "Ümardus" }, { "KOIK_KOKKU", "Kõik kokku" },
            { "MAKSTUD", "Makstud" }, { "ETTEMAKSU_SUMMA", "Ettemaks" }, { "SELGITUS", "Selgitus" },
            { "W_TRANSPORT_METHOD_NAME", "Transpordiviis" }, { "TRANSPORT_NOTES", "Transpordi märkused" },
            { "ADDITIONAL_ID", "ViiteNumber" }, { "REA_HINNAD_KMGA", "Hinnad KM-ga" },
            { "ORDER_TYPE", "Tehinguliik" }, { "ORDER_SOURCE", "Allikas" }, { "INVOICE_REQUIRED", "Arve" },
            { "LAST_MODIFIED", "Muudetud" }, { "L_DOK_NR", "Kauba väljastus" },
            { "ETTEM_L_DOK_NR", "Ettemaksuteade" } });
    wsHide(ds,
        { "PART_KOHT_ID", "ISIK_ID", "MAKSE_T_ID", "TARNE_T_ID", "HK_ID", "ETTEMAKSU_PROTSENT",
            "W_TRANSPORT_METHODS_ID", "LAHTE_LADU", "SIHT_LADU", "L_DOK_HEAD_ID", "ETTEM_L_DOK_HEAD_ID",
            "TEH_LIIK_KOOD", "ETTEM_TEH_LIIK_KOOD", "TEH_LIIK_KOOD_KM", "ETTEM_TEH_LIIK_KOOD_KM",
            "TELL_NR_TO_DOK_NR", "TELL_NR_TO_ETTEM_DOK_NR", "TEH_LIIK_NIMI", "ETTEM_TEH_LIIK_NIMI",
            "TEH_LIIK_NIMI_KM", "ETTEM_TEH_LIIK_NIMI_KM", "L_DOK_STATE", "ETTEM_L_DOK_STATE" });
    wsMoney(ds,
        { "KAUBAD_KOKKU", "KOKKU_KM_TA", "KAIBEMAKS", "YMARDUS", "KOIK_KOKKU", "MAKSTUD",
            "ETTEMAKSU_SUMMA" });
    // The grid shows the state as text, while the code reads the number from the same field with
    // AsInteger.
    if (db::Field *f = ds.FindField(QStringLiteral("ORDER_STATE")))
        f->OnGetText = [](const db::Field &field, bool) {
            return field.IsNull() ? QString() : wsStateText(field.AsInteger());
        };
    // Null is shown blank and kept apart from "Ei" on purpose: MakeOrderDocument treats an order
    // without this mark differently from one where it is 0.
    if (db::Field *f = ds.FindField(QStringLiteral("REA_HINNAD_KMGA")))
        f->OnGetText = [](const db::Field &field, bool) {
            return field.IsNull() ? QString() : field.AsInteger() > 0 ? _("Jah") : _("Ei");
        };
    // The details are opened here, when the master has its record to give them a key from.
    for (db::Query *q : { &quRead, &quKM, &quMaksed })
        q->Open();
    m_orders->setDataSet(&quTellimused);
    m_rows->setDataSet(&quRead);
    m_payments->setDataSet(&quMaksed);
    // Starts on the first order. An empty result has no row to select, and the buttons stay off.
    if (!quTellimused.IsEmpty()) grTellimused->selectRow(0);
}

// The mirror of the opening: the models let go first, so no view reads a dataset that is closing,
// then the details close ahead of their master.
void TfmVeebiPoeTellimused::quTellimusedBeforeClose()
{
    m_rows->setDataSet(nullptr);
    m_payments->setDataSet(nullptr);
    m_orders->setDataSet(nullptr);
    for (db::Query *q : { &quRead, &quKM, &quMaksed })
        q->Close();
}

// Resets the filters but does not search, so the list keeps its old result until the next run. The
// tooltip is cleared by hand, because setting the text from code does not fire textEdited.
void TfmVeebiPoeTellimused::btPuhastaClick()
{
    SaveCompList()->RestoreDefaults();
    edPartner->setToolTip(QString());
}

// Lets the user pick a partner. The chooser is given this window's transaction, so one is started
// if none runs. An empty code means nothing was chosen and leaves the field as it was.
void TfmVeebiPoeTellimused::edPartnerBtnClick()
{
    QString name;
    if (!trTellimused.InTransaction()) trTellimused.StartTransaction();
    const QString code = ListChooseByKind(wsPartnerKind, edPartner->text(), &trTellimused, name);
    if (code.isEmpty()) return;
    edPartner->setText(code);
    edPartner->setToolTip(name);
}

// Enter in a filter field runs the search and is consumed by returning true, so it goes no
// further. Shift+Enter and other keys pass on to the base class.
bool TfmVeebiPoeTellimused::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == edPartner || watched == edKuupaev || watched == cbSeisund || watched == cbMakstud
            || watched == edViitenr)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & Qt::ShiftModifier)) {
            guarded([this] { RunOrderQuery(); });
            return true;
        }
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

// --- the buttons ----------------------------------------------------------------------------

void TfmVeebiPoeTellimused::UpdateButtons()
{
    // Works out what the current order allows. It has to run after anything that changes the
    // record or its state; scrolling, opening and reloading see to that.
    const bool order = quTellimused.Active() && !quTellimused.IsEmpty();
    // -1 stands for no order or no state. It matches none of the known states, so conditions of
    // the form "not state 3" hold for it, and it is the test of order that then decides.
    const int s = order && !db::col::isNull(quTellimused, "ORDER_STATE")
        ? db::col::integer(quTellimused, "ORDER_STATE")
        : -1;
    // True when the order has a living goods issue; the next flag says the same of the prepayment
    // notice.
    const bool g = order
        && wsLinkExists(db::col::integer(quTellimused, "L_DOK_HEAD_ID"),
            db::col::integer(quTellimused, "L_DOK_NR"), db::col::isNull(quTellimused, "L_DOK_STATE"),
            db::col::integer(quTellimused, "L_DOK_STATE"));
    const bool p = order
        && wsLinkExists(db::col::integer(quTellimused, "ETTEM_L_DOK_HEAD_ID"),
            db::col::integer(quTellimused, "ETTEM_L_DOK_NR"),
            db::col::isNull(quTellimused, "ETTEM_L_DOK_STATE"),
            db::col::integer(quTellimused, "ETTEM_L_DOK_STATE"));
    // The last input: whether a prepayment above zero is due at all. A null amount counts as none.
    const db::Field *amount = order ? quTellimused.FindField(QStringLiteral("ETTEMAKSU_SUMMA")) : nullptr;
    const bool e = amount && !amount->IsNull() && amount->AsFloat() > 0;

    // Only states 0 and 1 can be toggled here. In state 0 the button puts the order to wait for
    // its prepayment, in state 1 it marks the prepayment as received, so the caption follows the
    // state.
    btEttemaksLaekunud->setEnabled(order && (s == 0 || s == 1));
    if (s == 0) {
        btEttemaksLaekunud->setText(_("Ettemaksu ootele"));
        btEttemaksLaekunud->setToolTip(_("Pane tellimus ettemaksu ootele"));
    } else {
        btEttemaksLaekunud->setText(_("Ettem. laekunud"));
        btEttemaksLaekunud->setToolTip(_("Märgi ettemaks laekunud"));
    }
    // An existing document can be opened in any state; these conditions otherwise govern making a
    // new one. In state 1 the goods issue is barred, because the prepayment is awaited, while the
    // notice is allowed even with no amount. For an order in state 3 with no documents, both
    // buttons are off.
    btEttemaksuTeade->setEnabled(order && (p || (e && s != 3) || s == 1));
    btKaubaValjastus->setEnabled(order && (g || (s != 3 && s != 1)));
    // Barred only for a fulfilled order that has its goods issue. State 3 leaves it enabled, since
    // the same button takes the mark off again.
    btAraJaanud->setEnabled(order && !(s == 2 && g));

    // Names the kind of document in the tooltip: the plain kind first, then the VAT kind, and the
    // general name when the order type has neither.
    const auto hint = [this, order](const char *plain, const char *withVat, const char *fallback) {
        QString name = order ? db::col::trimmed(quTellimused, plain) : QString();
        if (name.isEmpty() && order) name = db::col::trimmed(quTellimused, withVat);
        if (name.isEmpty()) name = _(QString::fromUtf8(fallback));
        return _("Koosta / ava '") + name + QLatin1Char('\'');
    };
    btKaubaValjastus->setToolTip(hint("TEH_LIIK_NIMI", "TEH_LIIK_NIMI_KM", "Kauba väljastus"));
    btEttemaksuTeade->setToolTip(hint("ETTEM_TEH_LIIK_NIMI", "ETTEM_TEH_LIIK_NIMI_KM", "Ettemaksuteade"));
}

TfmVeebiPoeTellimused::TOrderLink TfmVeebiPoeTellimused::currentLink(int orderId, bool prepayment)
{
    // The list may be older than the order: another workstation, or this
    // one before a refresh, may have made the document since.
    const char *link = prepayment ? "ETTEM_L_DOK_HEAD_ID" : "L_DOK_HEAD_ID";
    // Read with a separate statement, so the check does not disturb the list or its current
    // record.
    if (!trTellimused.InTransaction()) trTellimused.StartTransaction();
    db::SqlStatement s(&trTellimused);
    // The columns are read by position below: 0 is the stored link, 1 the current version's
    // number, 2 its state.
    s.setSQL(QStringLiteral("SELECT WOH.%1, ").arg(QLatin1String(link)) + wsCurrentVersion(link, "DOK_NR")
        + QStringLiteral(", ") + wsCurrentVersion(link, "STATE")
        + QStringLiteral(" FROM W_ORDER_HEAD WOH WHERE WOH.W_ORDER_HEAD_ID = :ID"));
    s.ParamByName(QStringLiteral("ID")).setValue(orderId);
    s.ExecQuery();
    TOrderLink result;
    if (!s.Eof()) {
        // Nulls become 0, which wsLinkExists rejects, so an order never linked and one whose
        // document has no current version both report that nothing exists.
        result.HeadId = s.IsNull(0) ? 0 : s.AsInteger(0);
        result.Exists = wsLinkExists(
            result.HeadId, s.IsNull(1) ? 0 : s.AsInteger(1), s.IsNull(2), s.IsNull(2) ? 0 : s.AsInteger(2));
    }
    s.Close();
    return result;
}

// One button both makes and opens: it first looks for a document in the making, then for a
// finished one in the database, and only then makes a new one. Skipping either check could give an
// order two documents of the same kind.
void TfmVeebiPoeTellimused::makeOrOpen(bool prepayment)
{
    if (!quTellimused.Active() || quTellimused.IsEmpty()) return;
    const int orderId = db::col::integer(quTellimused, "W_ORDER_HEAD_ID");
    const int kind = prepayment ? odkPrepayment : odkGoodsIssue;
    // The document already being made for this order is the one to finish.
    if (m_pendingHeadId > 0 && m_pendingOrderId == orderId && m_pendingKind == kind) {
        // Brings the unfinished document's window forward. Even without a window the method
        // returns, so no second document is begun while the first is pending.
        if (m_pendingWindow) {
            if (auto *frame = qobject_cast<QMdiSubWindow *>(m_pendingWindow->FrameWindow());
                frame && frame->mdiArea())
                frame->mdiArea()->setActiveSubWindow(frame);
            m_pendingWindow->FrameWindow()->raise();
        }
        return;
    }
    const TOrderLink link = currentLink(orderId, prepayment);
    if (link.Exists) {
        const QString question = prepayment ? _("Ettemaksuteade on juba koostatud, avame dokumendi?")
                                            : _("Kauba väljastus on juba koostatud, avame dokumendi?");
        if (ui::messageBox(ui::mtConfirmation, windowTitle(), question, ui::mbOKCancel) == ui::mrOk
            && fmMainLadu)
            fmMainLadu->DocRouter().OpenLDok(link.HeadId);
        // The list catches up with what the database said.
        if (link.HeadId
            != db::col::integer(quTellimused, prepayment ? "ETTEM_L_DOK_HEAD_ID" : "L_DOK_HEAD_ID"))
            reloadOn(orderId);
        return;
    }
    // Not confirmed at once: the document opens in its own window and the user finishes it there.
    const int headId = MakeOrderDocument(false, nullptr, nullptr, prepayment);
    if (headId <= 0) return;
    // Remembered only after success. LinkedWindowNotify ignores calls while the pending head id is
    // 0, and it compares this id with the window's to recognise the document.
    m_pendingKind = kind;
    m_pendingHeadId = headId;
    m_pendingOrderId = orderId;
}

// Makes a document from the current order and returns its head id, or 0 when there is no order or
// the making failed. With confirmAtOnce it is posted and closed here; otherwise it is left in a
// window. A failure goes into error when the caller gave one, and into a message box when not.
int TfmVeebiPoeTellimused::MakeOrderDocument(
    bool confirmAtOnce, QString *refNr, QString *error, bool prepayment)
{
    if (error) error->clear();
    if (!quTellimused.Active() || quTellimused.IsEmpty()) return 0;
    TMyHourGlass wait;
    std::unique_ptr<TdmLDokDesktop> doc;
    try {
        const QString plain
            = db::col::trimmed(quTellimused, prepayment ? "ETTEM_TEH_LIIK_KOOD" : "TEH_LIIK_KOOD");
        const QString withVat
            = db::col::trimmed(quTellimused, prepayment ? "ETTEM_TEH_LIIK_KOOD_KM" : "TEH_LIIK_KOOD_KM");
        // With REA_HINNAD_KMGA set, a value above 0 picks the VAT kind if the order type has one,
        // otherwise the plain kind, and each amount is copied to its own field. With it null, the
        // VAT kind is preferred, and the order's HIND and KOKKU are then taken as amounts with
        // VAT; only without a VAT kind is the plain one used.
        QString kind;
        bool vatPrices = false, fieldByField = false;
        if (!db::col::isNull(quTellimused, "REA_HINNAD_KMGA")) {
            kind = db::col::integer(quTellimused, "REA_HINNAD_KMGA") > 0 && !withVat.isEmpty() ? withVat
                                                                                               : plain;
            fieldByField = true;
        } else if (!withVat.isEmpty()) {
            kind = withVat;
            vatPrices = true;
        } else {
            kind = plain;
        }
        if (kind.isEmpty()) throw EAppError(_("Tehinguliik määramata"));
        if (!dmTolvarMainData || !dmLaduMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));

        // Held by the unique_ptr until a window takes it over, so an exception on the way still
        // frees the module.
        doc = std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
        doc->CreateLDok(kind, db::col::trimmed(quTellimused, "ADDITIONAL_ID"));
        fillDocument(*doc, prepayment, vatPrices, fieldByField, refNr);
        // Read now, because after posting the module is closed and freed before the id is
        // returned.
        const int headId = doc->GetHeadId();
        if (confirmAtOnce) {
            // A result other than 0 is a refusal. It is turned into an exception so that the
            // handler below cancels the document like any other failure.
            const int result = doc->PostLDok();
            if (result != 0) throw EAppError(doc->GetResultText(result));
            doc->CloseLDok();
            doc.reset();
        } else {
            // From here on the window owns the module.
            m_pendingWindow = warehouse::OpenLDokWindowLinked(*this, doc.get(), 0);
            // Given up only after the window has opened. If opening throws, OpenLDokWindowLinked
            // has let go of the module, and the handler below can still cancel the document and
            // free it.
            doc.release();
        }
        return headId;
    } catch (const ui::UnexpectedDialog &) {
        // Passed on as it is, not reported through error or through yet another dialog.
        throw;
    } catch (const std::exception &e) {
        const QString text = ui::exceptionText(e).text;
        // Cancels the half-made document, if it got as far as having a head. A failure of the
        // cancelling itself is swallowed, so that the user sees the first error, the one that
        // explains what went wrong.
        if (doc) {
            try {
                if (doc->GetHeadId() > 0) doc->CancelLDok();
            } catch (...) {
            }
            doc.reset();
        }
        if (error)
            *error = text;
        else
            ui::ShowError(_("Viga: ") + text);
        return 0;
    }
}

void TfmVeebiPoeTellimused::fillDocument(
    TdmLDokDesktop &doc, bool prepayment, bool withVat, bool fieldByField, QString *refNr)
{
    fillDocumentHead(doc, prepayment, refNr);
    fillDocumentRows(doc, withVat, fieldByField);
}

// The order's head onto the document's: dates, parties, terms, the
// explanation and the reference.
void TfmVeebiPoeTellimused::fillDocumentHead(TdmLDokDesktop &doc, bool prepayment, QString *refNr)
{
    db::DataSet &order = quTellimused;
    db::DataSet &head = doc.quLDokHead;
    TDocFormDesc *form = doc.Form();
    const auto headField = [&head](const char *name) { return head.FieldByName(QLatin1String(name)); };
    const auto orderField = [&order](const char *name) { return order.FieldByName(QLatin1String(name)); };
    // Without a form description no field counts as enabled, so the optional fields are then left
    // alone.
    const auto enabled = [form](const char *name, const QString &grid = QString()) {
        return form && form->IsFieldEnabled(QLatin1String(name), grid);
    };
    // Called ahead of the writes: it does nothing when the head is already being edited, and
    // reopens it if the record was posted in between.
    const auto edit = [&head] {
        if (!head.Editing()) head.Edit();
    };
    // A null in the order leaves what the new document already has, so its defaults survive.
    const auto copyIfSet = [&](const char *name) {
        const db::Field *source = orderField(name);
        if (source->IsNull()) return;
        edit();
        headField(name)->setValue(source->Value());
    };

    edit();
    // Under this rule the document takes over the order's number. Otherwise the number is put into
    // the explanation further down, so it is traceable either way.
    const bool numberRule
        = db::col::integer(order, prepayment ? "TELL_NR_TO_ETTEM_DOK_NR" : "TELL_NR_TO_DOK_NR") > 0;
    const QString orderNr = db::col::trimmed(order, "DOK_NR");
    if (numberRule) headField("DOK_TEG_NR")->setAsString(orderNr);
    const db::Field *date = orderField("DOK_KUUP");
    if (!date->IsNull()) {
        edit();
        headField("DOK_KUUP")->setValue(date->Value());
        // These dates follow the order date only where the form uses them.
        for (const char *other : { "DOK_KUUP_2", "DOK_KUUP_3", "MAKSUSTAMIS_KUUP" })
            if (enabled(other)) {
                edit();
                headField(other)->setValue(date->Value());
            }
    }
    edit();
    // The partner, and the currency below, are copied even when null; the fields between them only
    // when the order has a value.
    headField("PART_ID")->setValue(orderField("PART_ID")->Value());
    for (const char *name : { "PART_KOHT_ID", "ISIK_ID", "MAKSE_T_ID", "TARNE_T_ID", "HK_ID" })
        copyIfSet(name);
    edit();
    headField("VAL_KOOD")->setValue(orderField("VAL_KOOD")->Value());

    // What the document has no field for travels in the explanation.
    QString transport;
    // The method goes into its own field if the form has it, otherwise its name is kept for the
    // explanation. The notes are treated alike: method "Kuller" and notes "enne lõunat", with
    // neither field enabled, become "Transport: Kuller enne lõunat".
    if (!db::col::isNull(order, "W_TRANSPORT_METHODS_ID") && enabled("W_TRANSPORT_METHODS_ID")) {
        copyIfSet("W_TRANSPORT_METHODS_ID");
    } else {
        transport = db::col::trimmed(order, "W_TRANSPORT_METHOD_NAME");
    }
    if (!db::col::isNull(order, "TRANSPORT_NOTES") && enabled("TRANSPORT_NOTES"))
        copyIfSet("TRANSPORT_NOTES");
    else
        transport = wsJoin(transport, QStringLiteral(" "), db::col::trimmed(order, "TRANSPORT_NOTES"));

    // The number is left out when it has already become the document's own.
    QString explanation = numberRule ? QString() : _("Tellimus nr ") + orderNr + QLatin1Char(' ');
    explanation = wsJoin(explanation, QStringLiteral(". "), db::col::trimmed(order, "SELGITUS"));
    if (!transport.isEmpty())
        explanation = wsJoin(explanation, QStringLiteral(". "), _("Transport: ") + transport);
    edit();
    headField("SELGITUS")->setAsString(explanation);

    const QString reference = db::col::trimmed(order, "ADDITIONAL_ID");
    // An order without a reference takes over the document's: it is handed out through refNr for
    // the caller to store. An order's own reference wins over the one the new document was given,
    // and refNr is then left untouched.
    if (reference.isEmpty()) {
        if (refNr) *refNr = headField("VIITENUMBER")->AsString().trimmed();
    } else {
        edit();
        headField("VIITENUMBER")->setAsString(reference);
    }

    if (form)
        for (const char *name : { "LAHTE_LADU", "SIHT_LADU" }) {
            edit();
            warehouse::CopyFieldIfAllowed(*orderField(name), *headField(name), false, QString(), *form);
        }
    // The percentage belongs to the prepayment notice alone; a goods issue does not get it.
    if (prepayment && !db::col::isNull(order, "ETTEMAKSU_PROTSENT")) {
        edit();
        headField("ETTEMAKSU_PROTSENT")->setValue(orderField("ETTEMAKSU_PROTSENT")->Value());
    }
    // The head is posted before the rows are filled.
    if (head.Editing()) head.Post();
}

// The order's rows onto the document's, at the shop's amounts.
void TfmVeebiPoeTellimused::fillDocumentRows(TdmLDokDesktop &doc, bool withVat, bool fieldByField)
{
    db::DataSet &order = quTellimused;
    db::DataSet &head = doc.quLDokHead;
    TDocFormDesc *form = doc.Form();
    const auto enabled = [form](const char *name, const QString &grid) {
        return form && form->IsFieldEnabled(QLatin1String(name), grid);
    };
    db::Query &rows = doc.quLDokRead;
    const QString rowTable = QStringLiteral("L_DOK_READ");
    const auto keep = [&rows] {
        if (!rows.Editing()) rows.Edit();
    };
    // Copies one field of the shop's row into the named field of the document's row. A null source
    // leaves the target alone, so it does not wipe a value the row already has.
    const auto put = [&](const char *target, const char *source) {
        const db::Field *from = quRead.FieldByName(QLatin1String(source));
        if (from->IsNull()) return;
        keep();
        rows.FieldByName(QLatin1String(target))->setValue(from->Value());
    };
    const int headSource = db::col::integer(order, "LAHTE_LADU"),
              headTarget = db::col::integer(order, "SIHT_LADU");
    if (!quRead.Active()) quRead.Open();
    // The shop's amounts are the order's: the form's row formulas (a price
    // from the price list, a rate from the article) must not replace them.
    // A new row's first post works out every formula of the row, so the
    // values go in again after it, while the formulas are held; the
    // document's totals follow once, from the finished rows.
    DocDep *dep = doc.GetDocDep();
    // Suspends the formulas only if they were not suspended already, so a suspension set by
    // someone else is not lifted here.
    const bool hold = dep && !dep->IsSuspended();
    if (hold) dep->SetSuspended(true);
    // Covers an exception in the middle of the rows, which would otherwise leave the document's
    // formulas switched off. The normal path lifts the suspension itself before the totals.
    const auto release = rtl::onScopeExit([dep, hold] {
        if (hold) dep->SetSuspended(false);
    });
    // Works on the current row of both datasets and posts it. Called again on a posted row, it
    // reopens the row with its first write.
    const auto fillRow = [&] {
        // A row's own warehouse only where it differs from the order's.
        const std::pair<const char *, int> warehouses[]
            = { { "LAHTE_LADU", headSource }, { "SIHT_LADU", headTarget } };
        for (const auto &[name, ofHead] : warehouses) {
            const int own = db::col::integer(quRead, name);
            if (own > 0 && own != ofHead && enabled(name, rowTable)) put(name, name);
        }
        put("ART_ID", "ART_ID");
        put("LISASTR", "LISASTR");
        put("YHIK", "YHIK");
        put("KM_ID", "KM_ID");
        put("KOGUS", "KOGUS");
        // Decides what the order's HIND means. Field by field, HIND goes to HIND_VAL and HIND_KM
        // to HIND_VAL_KM. With VAT prices a HIND of 12.20 goes to HIND_VAL_KM and HIND_VAL is not
        // written; in the plain case it goes to HIND_VAL alone. KOKKU follows the same pattern.
        if (fieldByField) {
            put("HIND_VAL", "HIND");
            put("HIND_VAL_KM", "HIND_KM");
            put("KOKKU_VAL", "KOKKU");
            put("KOKKU_VAL_KM", "KOKKU_KM");
        } else if (withVat) {
            put("HIND_VAL_KM", "HIND");
            put("KOKKU_VAL_KM", "KOKKU");
        } else {
            put("HIND_VAL", "HIND");
            put("KOKKU_VAL", "KOKKU");
        }
        // The discount and the discounted totals have separate columns with and without VAT in the
        // order, so they are copied the same way in the three cases.
        put("SOODUSTUS", "SOODUSTUS");
        put("KOKKU_SOOD_VAL", "KOKKU_SOOD");
        put("KOKKU_SOOD_VAL_KM", "KOKKU_SOOD_KM");
        put("KM_MAKSUST_VAL", "KM_MAKSUST");
        put("REA_NR", "REA_NR");
        if (rows.Editing()) rows.Post();
    };
    // Walks the same query the rows grid shows, and leaves it standing at its end.
    for (quRead.First(); !quRead.Eof(); quRead.Next()) {
        rows.Append();
        // The first call completes and posts the appended row, the second puts the shop's values
        // back over whatever that post worked out. Neither can be dropped.
        fillRow();
        fillRow();
    }
    // Now the formulas may run again: row sums first, then one propagation from the node that
    // stands for the rows, which carries them into the head. If the formulas were suspended before
    // the call, or there are none, this step is skipped.
    if (hold) {
        dep->SetSuspended(false);
        doc.CalcReaSummad();
        for (DepBase *node : *dep)
            if (auto *grid = dynamic_cast<DepGrid *>(node); grid && grid->DataSet == &rows) {
                dep->Propagate(grid);
                break;
            }
    }
    // The totals may have put the head back into editing; it must not be left unposted.
    if (head.Editing()) head.Post();
}

// Called by the document window being waited for. Code 2 for the pending document writes the
// result onto the order; any other call just ends the waiting. On both paths this window is
// enabled again, which OpenLDokWindowLinked had switched off.
void TfmVeebiPoeTellimused::LinkedWindowNotify(QWidget *sender, int code)
{
    if (m_pendingHeadId <= 0) return;
    auto *window = qobject_cast<TfmLDokMDI *>(sender);
    if (code == 2 && window && window->HeadId() == m_pendingHeadId) {
        // Taken while the window is still at hand; it fills the order's reference if that is
        // empty.
        QString reference;
        if (const db::Field *f = window->Head().FindField(QStringLiteral("VIITENUMBER")))
            reference = f->AsString().trimmed();
        // Copied first, because clearPending sets these members to 0.
        const int kind = m_pendingKind, headId = m_pendingHeadId, orderId = m_pendingOrderId;
        clearPending();
        // Enabled ahead of the write, so an error while writing does not leave the window locked.
        setEnabled(true);
        // The order the document was made of, whatever the list stands on.
        guarded([&] { writeOrderState(orderId, kind, headId, reference); });
        return;
    }
    clearPending();
    setEnabled(true);
}

// Forgets the document in the making and stops its window from reporting here, which allows
// makeOrOpen to make another one.
void TfmVeebiPoeTellimused::clearPending()
{
    if (m_pendingWindow) m_pendingWindow->TrackComponent(this, 1);
    m_pendingWindow = nullptr;
    m_pendingKind = m_pendingHeadId = m_pendingOrderId = 0;
}

// Works on the order the list stands on. A docId of 0 changes the state alone and keeps the links
// to documents.
void TfmVeebiPoeTellimused::SetOrderState(int kind, int docId, const QString &refNr)
{
    if (!quTellimused.Active() || quTellimused.IsEmpty()) return;
    writeOrderState(db::col::integer(quTellimused, "W_ORDER_HEAD_ID"), kind, docId, refNr);
}

// kind is written as the new ORDER_STATE, and with a docId it also chooses the link column to
// fill: the goods issue's for odkGoodsIssue, the prepayment notice's for anything else. Callers
// without a document pass a plain state.
void TfmVeebiPoeTellimused::writeOrderState(int orderId, int kind, int docId, const QString &refNr)
{
    if (orderId <= 0) return;
    if (!trTellimused.InTransaction()) trTellimused.StartTransaction();
    db::SqlStatement s(&trTellimused);
    QString sql = QStringLiteral("UPDATE W_ORDER_HEAD SET ORDER_STATE = :ORDER_STATE");
    if (docId > 0)
        sql += kind == odkGoodsIssue ? QStringLiteral(", L_DOK_HEAD_ID = :DOC")
                                     : QStringLiteral(", ETTEM_L_DOK_HEAD_ID = :DOC");
    // The order's own reference number stays, whatever the list showed.
    if (!refNr.trimmed().isEmpty())
        sql += QStringLiteral(
            ", ADDITIONAL_ID = IIF(COALESCE(TRIM(ADDITIONAL_ID), '') = '', :REF, ADDITIONAL_ID)");
    sql += QStringLiteral(" WHERE W_ORDER_HEAD_ID = :ID");
    s.setSQL(sql);
    s.ParamByName(QStringLiteral("ORDER_STATE")).setValue(kind);
    // Parameters are set under the same conditions that put them into the text; the two places
    // must change together.
    if (docId > 0) s.ParamByName(QStringLiteral("DOC")).setValue(docId);
    if (!refNr.trimmed().isEmpty()) s.ParamByName(QStringLiteral("REF")).setValue(refNr.trimmed());
    s.ParamByName(QStringLiteral("ID")).setValue(orderId);
    // A lock held by another transaction ends up here at once, because of nowait. The retaining
    // forms of commit and rollback keep the transaction running for the open queries. A failing
    // rollback is swallowed, so that the caller gets the original error.
    try {
        s.ExecQuery();
        s.Close();
        trTellimused.CommitRetaining();
    } catch (...) {
        try {
            trTellimused.RollbackRetaining();
        } catch (...) {
        }
        throw;
    }
    // Reads the new state and link back into the list and returns to this order, which also
    // updates the buttons.
    if (quTellimused.Active()) reloadOn(orderId);
}

// Toggles the "Ära jäänud" mark after asking. From state 3 the order goes back to 1 if it has a
// living prepayment notice, otherwise to 0; from any other state it goes to 3. The earlier state
// is not stored, so it is derived from the notice.
void TfmVeebiPoeTellimused::btAraJaanudClick()
{
    if (!quTellimused.Active() || quTellimused.IsEmpty()) return;
    const int s = db::col::integer(quTellimused, "ORDER_STATE");
    const bool p = wsLinkExists(db::col::integer(quTellimused, "ETTEM_L_DOK_HEAD_ID"),
        db::col::integer(quTellimused, "ETTEM_L_DOK_NR"), db::col::isNull(quTellimused, "ETTEM_L_DOK_STATE"),
        db::col::integer(quTellimused, "ETTEM_L_DOK_STATE"));
    QString question;
    int next = 3;
    if (s == 3) {
        next = p ? 1 : 0;
        question = p ? _("Märgime tellimuse seisundiks 'Ettemaksu ootel'?")
                     : _("Märgime tellimuse seisundiks 'Uus'?");
    } else {
        question = _("Märgime tellimuse ära jäänuks?");
    }
    if (ui::messageBox(ui::mtConfirmation, windowTitle(), question, ui::mbOKCancel) != ui::mrOk) return;
    SetOrderState(next, 0, QString());
}

// Switches between states 0 and 1 without a question. Other states are left alone, in line with
// the button being disabled for them.
void TfmVeebiPoeTellimused::btEttemaksLaekunudClick()
{
    if (!quTellimused.Active() || quTellimused.IsEmpty()) return;
    const int s = db::col::integer(quTellimused, "ORDER_STATE");
    if (s == 1)
        SetOrderState(0, 0, QString());
    else if (s == 0)
        SetOrderState(1, 0, QString());
}

namespace warehouse
{

TfmLDokMDI *OpenLDokWindowLinked(TfmMDIBaas &caller, TdmLDokDesktop *module, int mode)
{
    (void)mode; // the one mode there is: the document as the generator left it
    // Checked first, since the next line dereferences the module. On success the window takes the
    // module over; on any exception it remains the caller's.
    if (!module) throw EAppError(QStringLiteral("Dokumendimoodul puudub"));
    auto *window = new TfmLDokMDI(nullptr, module, &LDokModuleDesc(*module));
    try {
        // Registers the caller as the one to notify, before the window is shown and can be used.
        window->TrackComponent(&caller);
        window->UpdateState();
        ShowLDokWindowInMain(*window);
    } catch (...) {
        // The window lets the module go without freeing it: it is still the
        // caller's, and nobody is told.
        window->TrackComponent(&caller, 1);
        // The module has to be detached and its use count taken back before the window is deleted,
        // so that the caller still holds it whole.
        window->AttachDesktop(nullptr);
        --module->UseCount;
        delete window;
        throw;
    }
    // Done last: a failure above would otherwise leave the caller disabled with no window to
    // enable it again.
    caller.setEnabled(false);
    return window;
}

// Brings up the single window of web shop orders, making it if none is open.
TfmVeebiPoeTellimused *ShowVeebiPoeTellimused(TLaduFrame &main)
{
    QPointer<TfmVeebiPoeTellimused> &window = wsInstance();
    if (!window) {
        // The new window takes the state the active one is in, but never
        // starts minimised.
        QMdiSubWindow *active = main.MdiArea ? main.MdiArea->activeSubWindow() : nullptr;
        // Asked before the new window exists, as that one becomes the active window once shown.
        const bool maximized = active && active->isMaximized();
        window = new TfmVeebiPoeTellimused(nullptr);
        window->ShowInMdiArea(main.MdiArea);
        if (maximized) window->FrameWindow()->showMaximized();
    }
    window->BringToFront();
    return window;
}

} // namespace warehouse
