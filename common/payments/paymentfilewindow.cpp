/*
 * Collects debts dragged from the debts report into payments and readies them for the payment
 * file. tamPartnerid holds the payments and tamArved their documents, tied by MAKSE_ID and
 * filtered to the current payment. A drop runs through acceptDrop to AddDebts, which finds or
 * appends a payment and copies the document; RecalcPayment then derives the payment's sums, text,
 * date and reference. Later edits and deletions reach RecalcPayment through the documents'
 * handlers, which FAdding holds back during a drop. The filter, the partner queries and the
 * recalculation follow the current payment, so its position matters throughout.
 */
#include "common/payments/paymentfilewindow.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/partners.h"
#include "common/payments/ownaccount.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/debtsreport.h"
#include "common/subledger/debtsreportdrag.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace
{

using db::FieldType;

const QString Money = QStringLiteral("#,##0.00");

// A date field as whole days; 0 when empty.
rtl::TDateTime fileWinDay(const db::DataSet &ds, const char *field)
{
    const db::Field *f = ds.FieldByName(QLatin1String(field));
    if (f->IsNull()) return 0;
    // The time is dropped, so that two dates can be compared with ==, as locatePayment and
    // RecalcPayment do.
    return rtl::toDateTime(f->AsDateTime().date());
}

// The reverse of fileWinDay: day 0 is stored as null.
void fileWinSetDay(db::DataSet &ds, const char *field, rtl::TDateTime day)
{
    db::Field *f = ds.FieldByName(QLatin1String(field));
    if (day == 0)
        f->Clear();
    else
        f->setAsDate(rtl::toQDate(day));
}

// The columns of the two lists, in their order on screen.
struct TListField {
    const char *name;
    FieldType type;
    // The length of a String field; 0 for the other types.
    int size;
};

// VIITENUMBER_KASITSI tells where the payment's reference comes from: 1 means the user typed it,
// -1 that the payment was made for this reference, and 0 or null that it follows from the
// documents. RecalcPayment depends on these values.
const TListField kPaymentFields[] = {
    { "MAKSE_ID", FieldType::Integer, 0 },
    { "PART_ID", FieldType::Integer, 0 },
    { "PART_NIMI", FieldType::String, 163 },
    { "LEPING_ID", FieldType::Integer, 0 },
    { "VIITENUMBER", FieldType::String, 30 },
    { "VIITENUMBER_KASITSI", FieldType::SmallInt, 0 },
    { "VAL_KOOD", FieldType::String, 3 },
    { "DOK_VOLG", FieldType::Float, 0 },
    { "DOK_TASUDA", FieldType::Float, 0 },
    { "MAKSE_SELGITUS", FieldType::String, 210 },
    { "VAARTUSPAEV", FieldType::Date, 0 },
    { "DOK_TEG_NR", FieldType::String, 25 },
    { "ETTEMAKS", FieldType::Float, 0 },
    { "SALDO", FieldType::Float, 0 },
    { "SISE_VALIS", FieldType::String, 30 },
    { "PART_PANGAKONTO", FieldType::String, 188 },
    { "MAKSEBILANSI_KOOD", FieldType::String, 6 },
    { "MAKSETYYP", FieldType::SmallInt, 0 },
    { "MAKSE_PANGAKULUD", FieldType::SmallInt, 0 },
    { "KATTE_VAL_KOOD", FieldType::String, 3 },
};

// AddDebts fills a document by matching field names, so a column that is to come from the report
// must bear the same name here and in acceptDrop. MAKSE_ID, DOK_TASUDA and ERALDI are not dragged;
// the list's BeforePost sets them.
const TListField kDocumentFields[] = {
    { "MAKSE_ID", FieldType::Integer, 0 },
    { "PART_ID", FieldType::Integer, 0 },
    { "DOK_TYYP", FieldType::String, 10 },
    { "DOK_TEG_NR", FieldType::String, 25 },
    { "DOK_KUUP", FieldType::Date, 0 },
    { "RES_KUUP", FieldType::Date, 0 },
    { "VAL_KOOD", FieldType::String, 3 },
    { "DOK_SUMMA", FieldType::Float, 0 },
    { "DOK_VOLG", FieldType::Float, 0 },
    { "DOK_TASUDA", FieldType::Float, 0 },
    { "SELGITUS", FieldType::String, 100 },
    { "KANDE_HEAD_ID", FieldType::Integer, 0 },
    { "KANDE_REA_ID", FieldType::Integer, 0 },
    { "ARVE_ID", FieldType::Integer, 0 },
    { "KONTO_NR", FieldType::String, 10 },
    { "LEPING_ID", FieldType::Integer, 0 },
    { "VIITENUMBER", FieldType::String, 30 },
    { "VAARTUSPAEV", FieldType::Date, 0 },
    { "ERALDI", FieldType::SmallInt, 0 },
};

// The array is taken by reference, so its length is known from its type and a column added above
// needs no count.
template <size_t N> void addListFields(db::MemTable &list, const TListField (&fields)[N])
{
    for (const TListField &f : fields)
        list.addField(QLatin1String(f.name), f.type, f.size);
}

} // namespace

// The lists' grids: the program fills every column, the user only these.
class TMakseGridModel : public db::DataSetModel
{
public:
    using db::DataSetModel::DataSetModel;
    // Holds field names rather than column numbers, so it stays right when columns are shown or
    // hidden.
    QSet<QString> Editable;
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags fl = db::DataSetModel::flags(index);
        const db::Field *f = index.isValid() ? fieldOfColumn(index.column()) : nullptr;
        // The flag is taken away but not added, so a cell the base model refuses to edit stays
        // refused.
        if (!f || !Editable.contains(f->FieldName())) fl &= ~Qt::ItemIsEditable;
        return fl;
    }
};

namespace
{

// The priority texts of the payment list.
const char *const PaymentTypes[] = { "Tavaline", "Kiir", "Ekspress" };

} // namespace

// The order counts: buildLists creates the tables and queries to which buildControls binds the
// grids and the account box, and the options can be set once their check boxes exist.
TfmMakseFailiKoostamine::TfmMakseFailiKoostamine(QWidget *owner, TdmTolvarMainData &main)
    : TfmMDIBaas(owner)
    , quFirPangaKontodLU(&main.dbFirma, &main.trBuild)
    , quPartnPohiPangaKonto(&main.dbFirma, &main.trBuild)
    , quPartner(&main.dbFirma, &main.trBuild)
    , m_main(&main)
{
    setObjectName(QStringLiteral("fmMakseFailiKoostamine"));
    setWindowTitle(_(QStringLiteral("Maksefaili koostamine")));
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    buildLists();
    buildControls();
    FContractsSeparately = false;
    SetRefNumbersSeparately(true);
    FTotalToPay = 0;
    ShowTotal();
    main.trBuild.ensureStarted();
    quFirPangaKontodLU.Open();
    dblcbOmaPangaKonto->reloadList();
    // No account is chosen at the start. The user's choice runs dblcbOmaPangaKontoClick, which
    // also fills the list of formats.
    dblcbOmaPangaKonto->setKeyValue(QVariant());
    // The bare title is kept, because the chosen account's name is later added to it.
    FCaption = windowTitle();
}

// The tables and queries are members and are destroyed before the child objects, which the QObject
// base deletes last. The models and the account box therefore let go of them here, while both
// sides still exist. The partner queries let go of their master for the same reason.
TfmMakseFailiKoostamine::~TfmMakseFailiKoostamine()
{
    m_paymentsModel->setDataSet(nullptr);
    m_documentsModel->setDataSet(nullptr);
    dblcbOmaPangaKonto->ListSource = nullptr;
    quPartnPohiPangaKonto.setMaster(nullptr);
    quPartner.setMaster(nullptr);
}

void TfmMakseFailiKoostamine::buildLists()
{
    tamPartnerid.Name = QStringLiteral("tamPartnerid");
    addListFields(tamPartnerid, kPaymentFields);
    tamPartnerid.CreateDataSet();

    tamArved.Name = QStringLiteral("tamArved");
    addListFields(tamArved, kDocumentFields);
    tamArved.CreateDataSet();
    // With no payment in the list no document passes. After filtering, an empty tamArved therefore
    // means that the current payment has no documents.
    tamArved.setFilter([this](db::DataSet &row) {
        return tamPartnerid.Active() && !tamPartnerid.IsEmpty()
            && db::col::integer(row, "MAKSE_ID") == db::col::integer(tamPartnerid, "MAKSE_ID");
    });
    tamArved.setFiltered(true);

    // Field set-up: captions, formats, texts and what the user may change.
    for (const char *name : { "DOK_VOLG", "DOK_TASUDA", "ETTEMAKS", "SALDO" })
        tamPartnerid.FieldByName(QLatin1String(name))->DisplayFormat = Money;
    for (const char *name : { "DOK_SUMMA", "DOK_VOLG", "DOK_TASUDA" })
        tamArved.FieldByName(QLatin1String(name))->DisplayFormat = Money;
    tamPartnerid.FieldByName(QStringLiteral("DOK_VOLG"))->DisplayLabel = _(QStringLiteral("DokVõlgKokku"));
    tamPartnerid.FieldByName(QStringLiteral("DOK_TASUDA"))->DisplayLabel
        = _(QStringLiteral("DokTasudaKokku"));
    tamPartnerid.FieldByName(QStringLiteral("SALDO"))->DisplayLabel = _(QStringLiteral("VõlaJääk"));
    tamArved.FieldByName(QStringLiteral("RES_KUUP"))->DisplayLabel = _(QStringLiteral("MakseKuup"));
    // LEPING_ID, VIITENUMBER and DOK_TEG_NR start hidden; appendPayment shows them when a payment
    // comes that uses them.
    for (const char *name :
        { "MAKSE_ID", "LEPING_ID", "VIITENUMBER", "VIITENUMBER_KASITSI", "DOK_TEG_NR", "ETTEMAKS", "SALDO" })
        tamPartnerid.FieldByName(QLatin1String(name))->Visible = false;
    for (const char *name : { "MAKSE_ID", "PART_ID", "KANDE_HEAD_ID", "KANDE_REA_ID", "ARVE_ID", "KONTO_NR",
             "LEPING_ID", "VIITENUMBER" })
        tamArved.FieldByName(QLatin1String(name))->Visible = false;
    db::Field *type = tamPartnerid.FieldByName(QStringLiteral("MAKSETYYP"));
    // The value is one more than the place in PaymentTypes: 2 shows the translation of "Kiir".
    // Null and values outside 1 to 3 show nothing.
    type->OnGetText = [](const db::Field &f, bool) {
        const int v = f.IsNull() ? 0 : f.AsInteger();
        return v >= 1 && v <= 3 ? _(QString::fromLatin1(PaymentTypes[v - 1])) : QString();
    };
    type->OnSetText = [](db::Field &f, const QString &text) {
        if (text.trimmed().isEmpty()) {
            f.Clear();
            return;
        }
        // Compared with the translated text, which is what the grid shows. A text that matches
        // none of the three leaves the value as it was.
        for (int v = 1; v <= 3; ++v)
            if (text == _(QString::fromLatin1(PaymentTypes[v - 1]))) f.setAsInteger(v);
    };
    db::Field *charges = tamPartnerid.FieldByName(QStringLiteral("MAKSE_PANGAKULUD"));
    charges->OnGetText = &TPartnersModule::OnMAKSE_PANGAKULUDFieldGetText;
    charges->OnSetText = &TPartnersModule::OnMAKSE_PANGAKULUDFieldSetText;
    // A reference the user types is the user's from then on.
    tamPartnerid.FieldByName(QStringLiteral("VIITENUMBER"))->OnSetText
        = [this](db::Field &f, const QString &text) {
              if (text.trimmed().isEmpty())
                  f.Clear();
              else
                  f.setAsString(text);
              // Clearing the reference counts as the user's choice too: with mark 1, RecalcPayment
              // does not fill it again.
              tamPartnerid.FieldByName(QStringLiteral("VIITENUMBER_KASITSI"))->setAsInteger(1);
          };
    for (db::MemTable *list : { &tamPartnerid, &tamArved })
        list->FieldByName(QStringLiteral("VAARTUSPAEV"))->OnSetText =
            [this](db::Field &f, const QString &text) { m_main->FieldHandlers->OnDateFieldSetText(f, text); };

    tamPartnerid.OnNewRecord = [this](db::DataSet &ds) {
        // The number counts on and is not given out again after a deletion, so a document cannot
        // end up under a later payment.
        ++FNextPaymentId;
        ds.FieldByName(QStringLiteral("MAKSE_ID"))->setAsInteger(FNextPaymentId);
        ds.FieldByName(QStringLiteral("MAKSETYYP"))->setAsInteger(1);
        ds.FieldByName(QStringLiteral("MAKSE_PANGAKULUD"))->setAsInteger(1);
    };
    tamPartnerid.BeforePost = [](db::DataSet &ds) {
        // A cover currency left empty becomes the payment's own currency at posting.
        if (db::col::text(ds, "KATTE_VAL_KOOD").trimmed().isEmpty())
            ds.FieldByName(QStringLiteral("KATTE_VAL_KOOD"))->setAsString(db::col::text(ds, "VAL_KOOD"));
        // Worked out at each post: a debt of 100.00 with 80.00 to pay and 5.00 in ETTEMAKS gives
        // 25.00.
        ds.FieldByName(QStringLiteral("SALDO"))
            ->setAsFloat(db::col::money(ds, "DOK_VOLG") - db::col::money(ds, "DOK_TASUDA")
                + db::col::money(ds, "ETTEMAKS"));
    };
    // Each document that goes recalculates the payment, so the total drops
    // by the payment's amount.
    tamPartnerid.BeforeDelete = [this](db::DataSet &) {
        // This has to happen before the payment goes: deleting a document runs RecalcPayment,
        // which writes into the payment. Without the refilter the loop could meet documents of
        // another payment.
        refilterDocuments();
        tamArved.First();
        while (!tamArved.IsEmpty())
            tamArved.Delete();
    };
    // The documents' filter reads the current payment, so it must run again whenever the list
    // moves.
    tamPartnerid.AfterScroll = [this](db::DataSet &) {
        refilterDocuments();
        tamArved.First();
    };

    tamArved.BeforePost = [this](db::DataSet &ds) {
        // An amount left null means the whole debt; a 0 entered by the user stays 0.
        if (ds.FieldByName(QStringLiteral("DOK_TASUDA"))->IsNull())
            ds.FieldByName(QStringLiteral("DOK_TASUDA"))->setAsFloat(db::col::money(ds, "DOK_VOLG"));
        // Just a dropped document is tied to the current payment. A later edit keeps the payment
        // and the ERALDI mark it got then.
        if (FAdding) {
            ds.FieldByName(QStringLiteral("ERALDI"))->setAsInteger(cbArvedEraldi->isChecked() ? 1 : 0);
            ds.FieldByName(QStringLiteral("MAKSE_ID"))
                ->setAsInteger(db::col::integer(tamPartnerid, "MAKSE_ID"));
        }
    };
    tamArved.AfterPost = [this](db::DataSet &) {
        // During a drop AddDebts itself decides when to recalculate, once per row or once at the
        // end.
        if (!FAdding) RecalcPayment();
    };
    tamArved.AfterDelete = tamArved.AfterPost;

    payments::SetupOwnAccounts(quFirPangaKontodLU);
    quFirPangaKontodLU.AfterOpen = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("PKONTO_NR"))->OnGetText = [](const db::Field &f, bool) {
            // An account without a domestic number shows its IBAN in this column.
            const QString number = f.AsString();
            return number.isEmpty() ? f.dataSet()->FieldByName(QStringLiteral("IBAN"))->AsString() : number;
        };
    };

    quPartnPohiPangaKonto.Name = QStringLiteral("quPartnPohiPangaKonto");
    // Sorting POHIKONTO downwards puts the partner's main account first. If none is marked, the
    // active account with the lowest PKONTO_ID is taken.
    quPartnPohiPangaKonto.setSQL(
        QStringLiteral("SELECT FIRST 1 P.PANGA_KOOD, P.PANGA_NIMI, P.PANGA_JUR_NIMI, P.RIIGI_KOOD, "
                       "P.PANGA_AADRESS, PP.PK_LIIK_KOOD, PP.PKONTO_NR, PP.PKONTO_OMANIK_ERI, PP.IBAN, P.BIC "
                       "FROM PART_PANGAKONTOD PP JOIN PANGAD P ON P.PANK_ID = PP.PANK_ID "
                       "WHERE PP.PART_ID = :PART_ID AND PP.PKONTO_AKTIIVNE = 1 "
                       "ORDER BY PP.POHIKONTO DESC, PP.PKONTO_ID"));
    // The current payment supplies :PART_ID, so both partner queries follow the payment list.
    quPartnPohiPangaKonto.setMaster(&tamPartnerid);
    quPartner.Name = QStringLiteral("quPartner");
    // AADRESS is the postal address, or AADR where POSTAADR is null.
    quPartner.setSQL(
        QStringLiteral("SELECT RIIGI_KOOD, COALESCE(POSTAADR, AADR) AS AADRESS, MAKSE_PANGAKULUD, "
                       "MAKSEBILANSI_KOOD, ISIKU_TYYP, REGNR, ISIKUKOOD FROM PARTNER "
                       "WHERE PART_ID = :PART_ID"));
    quPartner.setMaster(&tamPartnerid);
}

void TfmMakseFailiKoostamine::buildControls()
{
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout(top);
    grid->addWidget(new QLabel(_(QStringLiteral("Meie pangakonto:")), top), 0, 0);
    dblcbOmaPangaKonto = new TDBLookupComboBox(top);
    dblcbOmaPangaKonto->setObjectName(QStringLiteral("dblcbOmaPangaKonto"));
    dblcbOmaPangaKonto->ListSource = &quFirPangaKontodLU;
    dblcbOmaPangaKonto->KeyField = QStringLiteral("PKONTO_ID");
    dblcbOmaPangaKonto->ListField = QStringLiteral("PKONTO_NIMI");
    dblcbOmaPangaKonto->OnDropDown = [](QWidget *control) { FitLookupDropDownRows(control); };
    connect(dblcbOmaPangaKonto, QOverload<int>::of(&QComboBox::activated), this, [this] {
        // An exception must not escape through Qt's event loop, so it is shown here. The save
        // button and the two menu actions do the same.
        try {
            dblcbOmaPangaKontoClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    grid->addWidget(dblcbOmaPangaKonto, 0, 1);
    grid->addWidget(new QLabel(_(QStringLiteral("Makse väärtuspäev:")), top), 1, 0);
    edMakseVaartusPaev = new TEditBtn(top);
    edMakseVaartusPaev->setObjectName(QStringLiteral("edMakseVaartusPaev"));
    edMakseVaartusPaev->setToolTip(
        _(QStringLiteral("Vaikimisi kasutatav väärtuspäev, konkreetse makse juures saab määrata erineva")));
    edMakseVaartusPaev->OnBtnClick
        = [this](QObject *) { m_main->DatePickers->PickDateForControl(edMakseVaartusPaev); };
    grid->addWidget(edMakseVaartusPaev, 1, 1);
    auto *save = new QPushButton(_(QStringLiteral("Salvesta")), top);
    save->setObjectName(QStringLiteral("btMakseKorrGen"));
    btMakseKorrGen = save;
    connect(save, &QPushButton::clicked, this, [this] {
        try {
            btMakseKorrGenClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    grid->addWidget(save, 0, 2);
    cbFormaadiValik = new QComboBox(top);
    cbFormaadiValik->setObjectName(QStringLiteral("cbFormaadiValik"));
    cbFormaadiValik->setToolTip(_(QStringLiteral("Failiformaadi valik")));
    // Stays disabled until an account is chosen whose bank has more than one format.
    cbFormaadiValik->setEnabled(false);
    grid->addWidget(cbFormaadiValik, 1, 2);
    const auto check = [&](const char *name, const char *text, int row, int column) {
        auto *box = new QCheckBox(_(QString::fromUtf8(text)), top);
        box->setObjectName(QLatin1String(name));
        grid->addWidget(box, row, column);
        return box;
    };
    cbArvedEraldi = check("cbArvedEraldi", "Lisa iga arve eraldi maksena", 0, 3);
    cbMakseKuupVaartusPaevaks
        = check("cbMakseKuupVaartusPaevaks", "Tuleta väärtuspäev maksekuupäeva(de)st", 1, 3);
    cbMakseVaartusPaevadEraldi
        = check("cbMakseVaartusPaevadEraldi", "Erinevad maksekuupäevad eraldi maksetena", 2, 3);
    cbViiteNrEraldi = check("cbViiteNrEraldi", "Viitenumbrid eraldi", 2, 1);
    cbViiteNrEraldi->setToolTip(_(QStringLiteral("Lisa iga viitenumber eraldi maksena")));
    // clicked comes from the user's click and not from setChecked, so the handlers can change each
    // other's boxes without setting one another off.
    connect(cbArvedEraldi, &QCheckBox::clicked, this, [this] { cbArvedEraldiClick(); });
    connect(
        cbMakseVaartusPaevadEraldi, &QCheckBox::clicked, this, [this] { cbMakseVaartusPaevadEraldiClick(); });
    connect(
        cbMakseKuupVaartusPaevaks, &QCheckBox::clicked, this, [this] { cbMakseKuupVaartusPaevaksClick(); });
    lblTasudaKokku = new QLabel(top);
    lblTasudaKokku->setObjectName(QStringLiteral("lblTasudaKokku"));
    grid->addWidget(lblTasudaKokku, 2, 2);
    ClientLayout()->addWidget(top);

    panJuhend = new QLabel(
        _(QStringLiteral("Siia saab lisada makstavaid asju võlgade aruandest hiirega lohistades")), this);
    panJuhend->setObjectName(QStringLiteral("panJuhend"));
    ClientLayout()->addWidget(panJuhend);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    auto *paymentsPanel = new QWidget(splitter);
    auto *paymentsLayout = new QVBoxLayout(paymentsPanel);
    auto *paymentsTitle = new QLabel(_(QStringLiteral("Maksed:")), paymentsPanel);
    QFont bold = paymentsTitle->font();
    bold.setBold(true);
    paymentsTitle->setFont(bold);
    paymentsLayout->addWidget(paymentsTitle);
    grPartnerid = new TDataSetGrid(paymentsPanel);
    grPartnerid->setObjectName(QStringLiteral("grPartnerid"));
    m_paymentsModel = new TMakseGridModel(&tamPartnerid, this);
    // DOK_TASUDA is missing here because a payment's amount is the sum of its documents; the user
    // changes it on the document. VIITENUMBER joins the set when the first payment is appended.
    m_paymentsModel->Editable = { QStringLiteral("MAKSE_SELGITUS"), QStringLiteral("VAARTUSPAEV"),
        QStringLiteral("MAKSEBILANSI_KOOD"), QStringLiteral("MAKSETYYP"), QStringLiteral("MAKSE_PANGAKULUD"),
        QStringLiteral("KATTE_VAL_KOOD") };
    grPartnerid->setModel(m_paymentsModel);
    paymentsLayout->addWidget(grPartnerid);
    auto *documentsPanel = new QWidget(splitter);
    auto *documentsLayout = new QVBoxLayout(documentsPanel);
    auto *documentsTitle = new QLabel(_(QStringLiteral("  Arved:")), documentsPanel);
    documentsTitle->setObjectName(QStringLiteral("panArved"));
    documentsTitle->setFont(bold);
    documentsLayout->addWidget(documentsTitle);
    grArved = new TDataSetGrid(documentsPanel);
    grArved->setObjectName(QStringLiteral("grArved"));
    m_documentsModel = new TMakseGridModel(&tamArved, this);
    m_documentsModel->Editable = { QStringLiteral("DOK_TASUDA") };
    grArved->setModel(m_documentsModel);
    documentsLayout->addWidget(grArved);
    ClientLayout()->addWidget(splitter, 1);
    for (QTableView *view : { grPartnerid, grArved }) {
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setAcceptDrops(true);
        view->viewport()->setAcceptDrops(true);
        // A view receives its drag events on the viewport, so the filter is installed there rather
        // than on the view.
        view->viewport()->installEventFilter(this);
    }
    // The grid's row is the list's current payment.
    connect(grPartnerid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            // Moving the list refilters the documents, so a row that is already current is left
            // alone.
            if (current.isValid() && current.row() != tamPartnerid.RecNo())
                tamPartnerid.setRecNo(current.row());
        });
    connect(grArved->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid() && current.row() != tamArved.RecNo()) tamArved.setRecNo(current.row());
        });
    connect(grPartnerid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        db::Field *f = m_paymentsModel->fieldOfColumn(index.column());
        // Double-clicking offers the calendar for the value date alone; in the other columns
        // nothing happens here.
        if (f && f->FieldName() == QLatin1String("VAARTUSPAEV")) m_main->DatePickers->PickDateForField(f);
    });

    mnuKustutaMakse = Dokument1->addAction(_(QStringLiteral("Eemalda valitud makse")));
    mnuKustutaMakse->setObjectName(QStringLiteral("mnuKustutaMakse"));
    connect(mnuKustutaMakse, &QAction::triggered, this, [this] {
        try {
            mnuKustutaMakseClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    mnuKustutaArve = Dokument1->addAction(_(QStringLiteral("Eemalda valitud arve")));
    mnuKustutaArve->setObjectName(QStringLiteral("mnuKustutaArve"));
    connect(mnuKustutaArve, &QAction::triggered, this, [this] {
        try {
            mnuKustutaArveClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
}

// --- options and settings -------------------------------------------------------------

void TfmMakseFailiKoostamine::SetRefNumbersSeparately(bool on)
{
    cbViiteNrEraldi->setChecked(on);
}

bool TfmMakseFailiKoostamine::GetRefNumbersSeparately() const
{
    return cbViiteNrEraldi->isChecked();
}

QString TfmMakseFailiKoostamine::GetSettingsFile()
{
    // The settings go to the company's own file, so they can differ from company to company.
    return m_main->GetCompanyIniFileName();
}

void TfmMakseFailiKoostamine::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    // These three options are handed over to be kept between sessions. cbViiteNrEraldi is not
    // among them: the constructor ticks it for each new window.
    for (QCheckBox *box : { cbMakseKuupVaartusPaevaks, cbMakseVaartusPaevadEraldi, cbArvedEraldi })
        SaveCompList()->AddControl(box, QString(), QString());
}

// One payment per invoice leaves no room for one payment per date; one
// payment per date needs dates derived from the due dates.
void TfmMakseFailiKoostamine::cbArvedEraldiClick()
{
    if (cbArvedEraldi->isChecked()) cbMakseVaartusPaevadEraldi->setChecked(false);
}

void TfmMakseFailiKoostamine::cbMakseVaartusPaevadEraldiClick()
{
    // Unticking this box leaves the other two as they are.
    if (!cbMakseVaartusPaevadEraldi->isChecked()) return;
    cbArvedEraldi->setChecked(false);
    cbMakseKuupVaartusPaevaks->setChecked(true);
}

void TfmMakseFailiKoostamine::cbMakseKuupVaartusPaevaksClick()
{
    // Payments cannot be split by date once the dates are no longer derived. AddDebts tests the
    // same combination again, so it does not depend on these clicks alone.
    if (!cbMakseKuupVaartusPaevaks->isChecked()) cbMakseVaartusPaevadEraldi->setChecked(false);
}

void TfmMakseFailiKoostamine::ShowTotal()
{
    // FTotalToPay is kept up by differences in RecalcPayment and not summed here. An amount
    // changed without RecalcPayment would leave the total wrong.
    lblTasudaKokku->setText(_(QStringLiteral("Tasuda kokku: ")) + db::formatFloat(Money, FTotalToPay));
}

// Sets the same condition as buildLists once more, which makes the table judge its rows against
// the payment that is current now. It belongs after each step that may have changed the current
// payment and before the documents are read.
void TfmMakseFailiKoostamine::refilterDocuments()
{
    tamArved.setFilter([this](db::DataSet &row) {
        return tamPartnerid.Active() && !tamPartnerid.IsEmpty()
            && db::col::integer(row, "MAKSE_ID") == db::col::integer(tamPartnerid, "MAKSE_ID");
    });
}

void TfmMakseFailiKoostamine::setPaymentColumnVisible(const QString &field, bool visible)
{
    db::Field *f = tamPartnerid.FieldByName(field);
    if (f->Visible == visible) return;
    f->Visible = visible;
    // Taking the table off the model and putting it back makes the model build its columns anew
    // with the changed visibility. The test above avoids this when nothing changes.
    m_paymentsModel->setDataSet(nullptr);
    m_paymentsModel->setDataSet(&tamPartnerid);
}

void TfmMakseFailiKoostamine::setDocumentColumnVisible(const QString &field, bool visible)
{
    db::Field *f = tamArved.FieldByName(field);
    if (f->Visible == visible) return;
    f->Visible = visible;
    // Reattached for the same reason as in setPaymentColumnVisible.
    m_documentsModel->setDataSet(nullptr);
    m_documentsModel->setDataSet(&tamArved);
}

// --- the own account ----------------------------------------------------------------

int TfmMakseFailiKoostamine::GetOwnAccount(int &bankCode)
{
    // Leaves quFirPangaKontodLU on the chosen account; both callers read further fields from that
    // row.
    return payments::ReadChosenOwnAccount(*dblcbOmaPangaKonto, quFirPangaKontodLU, bankCode);
}

void TfmMakseFailiKoostamine::dblcbOmaPangaKontoClick()
{
    int bankCode = 0;
    // The formats belong to the former bank, so they go first. Nothing is left over if the account
    // has vanished or its bank has no formats.
    cbFormaadiValik->clear();
    if (GetOwnAccount(bankCode) <= 0) {
        setWindowTitle(FCaption);
    } else {
        QStringList formats;
        if (TMakseKorrExp::FillFormatList(&formats, bankCode)) {
            cbFormaadiValik->addItems(formats);
            cbFormaadiValik->setCurrentIndex(0);
        }
        setWindowTitle(FCaption + QStringLiteral(": ") + db::col::text(quFirPangaKontodLU, "PKONTO_NIMI"));
    }
    // A single format needs no choice: the box is disabled but keeps it selected, and saveChecked
    // reads it from the current index.
    cbFormaadiValik->setEnabled(cbFormaadiValik->count() > 1);
}

// --- removing -------------------------------------------------------------------------

void TfmMakseFailiKoostamine::mnuKustutaMakseClick()
{
    // The list's BeforeDelete takes the payment's documents along and brings the total down.
    if (!tamPartnerid.IsEmpty()) tamPartnerid.Delete();
}

void TfmMakseFailiKoostamine::mnuKustutaArveClick()
{
    // The payment stays when its last document goes. Its sums are then 0, and the save passes over
    // it.
    if (!tamArved.IsEmpty()) tamArved.Delete();
}

// --- drops ---------------------------------------------------------------------------

bool TfmMakseFailiKoostamine::acceptsDrag(const QMimeData *mime) const
{
    return subledger::HasDraggedDebts(mime);
}

void TfmMakseFailiKoostamine::acceptDrop(const QMimeData *mime)
{
    // Nothing to do for a drag that cannot be read or has no rows; AddDebts needs a current row
    // for the partner's name.
    const std::optional<subledger::TDraggedDebts> debts = subledger::DraggedDebtsFromMime(mime);
    if (!debts || debts->Rows.empty()) return;
    // The dragged rows as the report's datasets hold them.
    db::MemTable rows;
    rows.Name = QStringLiteral("DraggedDebts");
    for (const char *name : { "PART_ID", "LEPING_ID", "KANDE_HEAD_ID", "KANDE_REA_ID", "ARVE_ID" })
        rows.addField(QLatin1String(name), FieldType::Integer);
    rows.addField(QStringLiteral("PART_NIMI"), FieldType::String, 163);
    rows.addField(QStringLiteral("VAL_KOOD"), FieldType::String, 3);
    rows.addField(QStringLiteral("VIITENUMBER"), FieldType::String, 30);
    rows.addField(QStringLiteral("DOK_TEG_NR"), FieldType::String, 25);
    rows.addField(QStringLiteral("SELGITUS"), FieldType::String, 100);
    rows.addField(QStringLiteral("KONTO_NR"), FieldType::String, 10);
    rows.addField(QStringLiteral("DOK_TYYP"), FieldType::String, 10);
    rows.addField(QStringLiteral("DOK_KUUP"), FieldType::Date);
    rows.addField(QStringLiteral("DOK_SUMMA"), FieldType::Float);
    rows.addField(QStringLiteral("DOK_VOLG"), FieldType::Float);
    rows.addField(QStringLiteral("RES_KUUP"), FieldType::Date);
    rows.CreateDataSet();
    for (const subledger::TDraggedDebt &d : debts->Rows) {
        rows.Append();
        // A contract of 0, an empty document type and an invalid date are stored as null, so that
        // they count as missing later. appendPayment, for one, sets LEPING_ID according to whether
        // the row's contract is null.
        const auto set = [&rows](const char *name, const QVariant &value) {
            rows.FieldByName(QLatin1String(name))->setValue(value);
        };
        set("PART_ID", d.PartId);
        set("LEPING_ID", d.LepingId == 0 ? QVariant() : QVariant(d.LepingId));
        set("KANDE_HEAD_ID", d.KandeHeadId);
        set("KANDE_REA_ID", d.KandeReaId);
        set("ARVE_ID", d.ArveId);
        set("PART_NIMI", d.PartNimi);
        set("VAL_KOOD", d.ValKood);
        set("VIITENUMBER", d.ViiteNumber);
        set("DOK_TEG_NR", d.DokTegNr);
        set("SELGITUS", d.Selgitus);
        set("KONTO_NR", d.KontoNr);
        set("DOK_TYYP", d.DokTyyp.isEmpty() ? QVariant() : QVariant(d.DokTyyp));
        set("DOK_KUUP", d.DokKuup.isValid() ? QVariant(d.DokKuup) : QVariant());
        set("DOK_SUMMA", d.DokSumma);
        set("DOK_VOLG", d.DokVolg);
        set("RES_KUUP", d.ResKuup.isValid() ? QVariant(d.ResKuup) : QVariant());
        rows.Post();
    }
    // AddDebts takes the partner's name from the row the table stands on, and a debt dragged alone
    // is added from that row.
    rows.First();
    db::MemTable header;
    header.Name = QStringLiteral("DraggedPartner");
    // A header comes when a whole partner was dragged. Its presence also tells AddDebts to take
    // all rows; without it null is passed and this table stays unused.
    if (debts->Header) {
        header.addField(QStringLiteral("ETTEMAKS"), FieldType::Float);
        header.addField(QStringLiteral("PART_PANGAKONTO"), FieldType::String, 188);
        header.CreateDataSet();
        header.Append();
        header.FieldByName(QStringLiteral("ETTEMAKS"))->setAsFloat(debts->Header->Ettemaks);
        header.FieldByName(QStringLiteral("PART_PANGAKONTO"))->setAsString(debts->Header->PartPangakonto);
        header.Post();
    }
    try {
        AddDebts(debts->Header ? &header : nullptr, rows, debts->Header.has_value());
    } catch (...) {
        ui::showCurrentException();
    }
}

void TfmMakseFailiKoostamine::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfmMakseFailiKoostamine::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfmMakseFailiKoostamine::dropEvent(QDropEvent *event)
{
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    acceptDrop(event->mimeData());
}

bool TfmMakseFailiKoostamine::eventFilter(QObject *watched, QEvent *event)
{
    // The grids take drops as the window does.
    switch (event->type()) {
    case QEvent::DragEnter:
        dragEnterEvent(static_cast<QDragEnterEvent *>(event));
        // True ends the event here, so the view's own handling of drags does not run.
        return true;
    case QEvent::DragMove:
        dragMoveEvent(static_cast<QDragMoveEvent *>(event));
        return true;
    case QEvent::Drop:
        dropEvent(static_cast<QDropEvent *>(event));
        return true;
    default:
        return TfmMDIBaas::eventFilter(watched, event);
    }
}

// --- adding documents ---------------------------------------------------------------

bool TfmMakseFailiKoostamine::IsDebtAdded(db::DataSet &rows, int partId)
{
    // The search covers the rows the filter lets through: normally the current payment's
    // documents, or all documents when isDebtAddedAnywhere has lifted the filter. It moves the
    // current row of the document list.
    for (tamArved.First(); !tamArved.Eof(); tamArved.Next()) {
        bool same = true;
        for (const char *name : { "KANDE_HEAD_ID", "KANDE_REA_ID", "ARVE_ID", "LEPING_ID" })
            same = same && db::col::optionalInteger(tamArved, name) == db::col::optionalInteger(rows, name);
        for (const char *name : { "KONTO_NR", "VIITENUMBER" })
            same = same && db::col::optionalText(tamArved, name) == db::col::optionalText(rows, name);
        // With partId 0 the partner is left out of the comparison.
        if (same && partId != 0) same = db::col::optionalInteger(tamArved, "PART_ID") == partId;
        if (same) return true;
    }
    return false;
}

// What a payment is found by; the key date and the default date are 0 when
// the value dates are not derived.
struct TfmMakseFailiKoostamine::TPaymentKey {
    int partId = 0;
    // number is empty unless invoices are paid separately. Joined documents therefore match just
    // those payments that have no DOK_TEG_NR.
    QString currency, number, reference;
    int contract = 0;
    bool refsSeparately = false;
    rtl::TDateTime keyDate = 0, defaultDate = 0;
};

// dateRule 0: any value date; 1: the key date; 2: the default date; 3: none.
// Not found, the list stays on the row it stood on.
bool TfmMakseFailiKoostamine::locatePayment(const TPaymentKey &key, int dateRule)
{
    tamPartnerid.DisableControls();
    // Remembered because the scan moves the current payment, on which the documents' filter and
    // the partner queries depend.
    const int keep = tamPartnerid.RecNo();
    bool found = false;
    for (tamPartnerid.First(); !tamPartnerid.Eof() && !found; tamPartnerid.Next()) {
        bool same = db::col::integer(tamPartnerid, "PART_ID") == key.partId
            && db::col::text(tamPartnerid, "VAL_KOOD") == key.currency
            && db::col::text(tamPartnerid, "DOK_TEG_NR") == key.number;
        // The contract and the reference narrow the search when payments are kept apart by them;
        // otherwise payments that differ in them still match.
        if (FContractsSeparately) same = same && db::col::integer(tamPartnerid, "LEPING_ID") == key.contract;
        if (key.refsSeparately) same = same && db::col::text(tamPartnerid, "VIITENUMBER") == key.reference;
        const rtl::TDateTime date = fileWinDay(tamPartnerid, "VAARTUSPAEV");
        if (dateRule == 1) same = same && date == key.keyDate;
        if (dateRule == 2) same = same && date == key.defaultDate;
        if (dateRule == 3) same = same && date == 0;
        if (same) {
            // Leaving here skips Next(), so the list stays on the payment found and the caller can
            // add to it directly.
            found = true;
            break;
        }
    }
    // On an empty list keep is below 0 and there is no row to go back to.
    if (!found && keep >= 0) tamPartnerid.setRecNo(keep);
    tamPartnerid.EnableControls();
    return found;
}

// Adds a payment and leaves it current, so that the next document posted falls to it. separate
// stores the invoice number on the payment, by which locatePayment finds it again. headerRows may
// be null.
void TfmMakseFailiKoostamine::appendPayment(
    const TPaymentKey &key, const QString &partName, bool hasContract, db::DataSet *headerRows, bool separate)
{
    tamPartnerid.Append();
    tamPartnerid.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(key.partId);
    tamPartnerid.FieldByName(QStringLiteral("PART_NIMI"))->setAsString(partName);
    tamPartnerid.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(key.currency);
    if (FContractsSeparately && hasContract)
        tamPartnerid.FieldByName(QStringLiteral("LEPING_ID"))->setAsInteger(key.contract);
    if (key.refsSeparately && !key.reference.isEmpty()) {
        tamPartnerid.FieldByName(QStringLiteral("VIITENUMBER"))->setAsString(key.reference);
        // -1 marks the reference as the one this payment was made for. RecalcPayment keeps it as
        // long as a document with something to pay carries it.
        tamPartnerid.FieldByName(QStringLiteral("VIITENUMBER_KASITSI"))->setAsInteger(-1);
    }
    if (separate && !key.number.isEmpty())
        tamPartnerid.FieldByName(QStringLiteral("DOK_TEG_NR"))->setAsString(key.number);
    // The header brings the prepayment and an account text; for a debt dragged alone there is none
    // and both start empty.
    if (headerRows && headerRows->Active() && !headerRows->IsEmpty()) {
        for (const char *name : { "ETTEMAKS", "PART_PANGAKONTO" }) {
            const db::Field *from = headerRows->FindField(QLatin1String(name));
            if (from) tamPartnerid.FieldByName(QLatin1String(name))->setValue(from->Value());
        }
    }
    tamPartnerid.Post();
    refilterDocuments();
    // Called after the post, when the new payment is in the list and the partner queries can
    // follow it. True lets the partner's own balance code and charges replace the defaults set in
    // OnNewRecord.
    RefreshPartnerBankData(true);
    // The contract columns appear in both lists with the first payment made for a contract.
    if (FContractsSeparately && key.contract > 0) {
        setPaymentColumnVisible(QStringLiteral("LEPING_ID"), true);
        setDocumentColumnVisible(QStringLiteral("LEPING_ID"), true);
    }
    m_paymentsModel->Editable.insert(QStringLiteral("VIITENUMBER"));
    setPaymentColumnVisible(QStringLiteral("VIITENUMBER"), true);
    if (separate) setPaymentColumnVisible(QStringLiteral("DOK_TEG_NR"), true);
}

// Over all payments, not the chosen one's documents alone.
bool TfmMakseFailiKoostamine::isDebtAddedAnywhere(db::DataSet &rows, int partId)
{
    tamArved.DisableControls();
    bool found = false;
    try {
        // The filter has to come back on both ways out. Left off, the list would show the
        // documents of all payments, and RecalcPayment would add them all into one.
        tamArved.setFiltered(false);
        found = IsDebtAdded(rows, partId);
        tamArved.setFiltered(true);
    } catch (...) {
        tamArved.setFiltered(true);
        tamArved.EnableControls();
        throw;
    }
    tamArved.EnableControls();
    return found;
}

// Adds the row on which rows stands, or all rows when wholePartner is set. The options are read
// once at the start, so the whole drop is split in one way.
void TfmMakseFailiKoostamine::AddDebts(db::DataSet *headerRows, db::DataSet &rows, bool wholePartner)
{
    const QString partName = db::col::text(rows, "PART_NIMI");
    FAdding = true;
    // Clears the flag on each way out, also after an exception. If it stayed on, later edits would
    // not be recalculated and would be moved to the current payment.
    rtl::ScopeGuard stopAdding([this] { FAdding = false; });
    const bool separateInvoices = cbArvedEraldi->isChecked();
    const bool deriveDates = cbMakseKuupVaartusPaevaks->isChecked();
    // Separate invoices win over separate dates, and dates can keep payments apart just when they
    // are derived.
    const bool separateDates = !separateInvoices && cbMakseVaartusPaevadEraldi->isChecked() && deriveDates;
    const bool refsSeparately = GetRefNumbersSeparately();
    const rtl::TDateTime defaultDate = separateDates ? GetDefaultValueDate() : 0;
    // In these cases neighbouring rows may belong to different payments, so the payment is sought
    // and recalculated row by row.
    const bool oneByOne = separateInvoices || refsSeparately || separateDates;
    bool chosen = false;
    bool deferred = false;

    // false: the whole drop ends.
    const auto addRow = [&]() -> bool {
        bool rowSeparate = separateInvoices;
        bool rowSepDates = separateDates;
        const bool rowDerive = deriveDates;
        // A negative document is added after the user agrees; Cancel skips this row and goes on
        // with the next. It is matched like a joined document, not split off by invoice or date,
        // so that it can lower the sum of a payment.
        const double debt = db::col::money(rows, "DOK_VOLG");
        if (debt < 0) {
            const QString question = _(QStringLiteral("Lisame ettemaksudokumendi '"))
                + db::col::text(rows, "SELGITUS") + QStringLiteral("' ?");
            if (ui::messageBox(ui::mtConfirmation, windowTitle(), question, ui::mbOK | ui::mbCancel)
                != ui::mrOk)
                return true;
            rowSeparate = false;
            rowSepDates = false;
        } else if (debt == 0) {
            // When a whole partner is dropped, settled documents are passed over silently. For one
            // dragged alone the user is told, and the drop ends.
            if (wholePartner) return true;
            ui::messageBox(ui::mtInformation, windowTitle(),
                _(QStringLiteral("Dokument '")) + db::col::text(rows, "SELGITUS")
                    + _(QStringLiteral("' on juba kaetud")));
            return false;
        }
        const int partId = db::col::integer(rows, "PART_ID");

        // The FUsed flags remember how documents were split earlier in this window. After a
        // change, say joined invoices first and separate ones now, the same debt may sit in a
        // payment that the key below would not find. The search then goes over all payments.
        const bool optionsChanged = (rowSeparate && FUsedJoinedInvoices)
            || (!rowSeparate && FUsedSeparateInvoices) || (rowSepDates && FUsedJoinedDates)
            || (!rowSepDates && FUsedSeparateDates) || (refsSeparately && FUsedJoinedRefs)
            || (!refsSeparately && FUsedSeparateRefs);
        if (optionsChanged && isDebtAddedAnywhere(rows, partId)) return true;

        // In a joined drop the first row picks the payment and the later rows go to the same one.
        if (!chosen) {
            TPaymentKey key;
            key.partId = partId;
            key.currency = db::col::text(rows, "VAL_KOOD");
            key.contract = db::col::integer(rows, "LEPING_ID");
            key.reference = db::col::text(rows, "VIITENUMBER");
            key.number = rowSeparate ? db::col::text(rows, "DOK_TEG_NR") : QString();
            key.refsSeparately = refsSeparately;
            key.defaultDate = defaultDate;
            if (rowDerive) {
                const rtl::TDateTime due = fileWinDay(rows, "RES_KUUP");
                // With a default date of the 10th, debts due on the 3rd and the 10th both get the
                // 10th, and one due on the 15th keeps the 15th. Without a default date the due
                // date itself is the key.
                key.keyDate = defaultDate != 0 && due <= defaultDate ? defaultDate : due;
            }
            bool found = locatePayment(key, rowDerive ? 1 : 3);
            // When dates need not be kept apart, a payment with another date will do as well: one
            // with the default date, then one without a date, then any. The default date is known
            // just when the drop separates dates, so that step serves negative documents, for
            // which the separation was switched off above.
            if (!found && rowDerive && !rowSepDates) {
                if (defaultDate != 0) found = locatePayment(key, 2);
                if (!found) found = locatePayment(key, 3);
                if (!found) found = locatePayment(key, 0);
            }
            if (!found)
                appendPayment(key, partName, !db::col::isNull(rows, "LEPING_ID"), headerRows, rowSeparate);
            // The current payment may have changed, and the test for duplicates below must look at
            // its documents.
            refilterDocuments();
            if (!key.reference.isEmpty()) setDocumentColumnVisible(QStringLiteral("VIITENUMBER"), true);
            chosen = !oneByOne;
        }

        // Without the search over all payments: the chosen payment's own.
        if (!optionsChanged && IsDebtAdded(rows, partId)) return true;

        tamArved.Append();
        // Copied by name. A column the report does not supply stays empty until BeforePost, which
        // also ties the document to the current payment.
        for (int i = 0; i < tamArved.FieldCount(); ++i) {
            db::Field *to = tamArved.Fields(i);
            const db::Field *from = rows.FindField(to->FieldName());
            if (from) to->setValue(from->Value());
        }
        tamArved.Post();
        (rowSeparate ? FUsedSeparateInvoices : FUsedJoinedInvoices) = true;
        (rowSepDates ? FUsedSeparateDates : FUsedJoinedDates) = true;
        (refsSeparately ? FUsedSeparateRefs : FUsedJoinedRefs) = true;
        // The next row may move to another payment, so this one is recalculated while it is still
        // current. A joined drop waits for the end and is recalculated once.
        if (oneByOne) {
            FAdding = false;
            RecalcPayment();
            FAdding = true;
        } else {
            deferred = true;
        }
        return true;
    };

    // addRow returns false for nothing but a settled debt dragged alone, so the drop of a whole
    // partner runs through to the recalculation below.
    if (wholePartner) {
        for (rows.First(); !rows.Eof(); rows.Next())
            if (!addRow()) return;
    } else if (!rows.IsEmpty()) {
        if (!addRow()) return;
    }
    FAdding = false;
    if (deferred) RecalcPayment();
}

// --- keeping a payment in step ---------------------------------------------------------

void TfmMakseFailiKoostamine::RefreshPartnerBankData(bool fromPartner)
{
    // Takes the account text, the domestic or foreign mark, the balance code and the charges from
    // the partner's chosen account. With fromPartner set, the partner's code and charges replace
    // those of the payment; otherwise they fill in what is missing. For a domestic payment both
    // stay as they are.
    if (tamPartnerid.IsEmpty()) return;
    if (!quPartnPohiPangaKonto.Active()) quPartnPohiPangaKonto.Open();
    // The question mark remains when the partner has no active account or the bank has no country.
    QString kind = QStringLiteral("?");
    QString code = db::col::text(tamPartnerid, "MAKSEBILANSI_KOOD").trimmed();
    int charges = db::col::integer(tamPartnerid, "MAKSE_PANGAKULUD");
    QString account;
    if (!quPartnPohiPangaKonto.IsEmpty()) {
        const QString number = db::col::text(quPartnPohiPangaKonto, "PKONTO_NR").trimmed();
        account = JoinNonEmpty(
            JoinNonEmpty(db::col::text(quPartnPohiPangaKonto, "PANGA_NIMI").trimmed(),
                db::col::text(quPartnPohiPangaKonto, "PK_LIIK_KOOD").trimmed(), QStringLiteral(", ")),
            number.isEmpty() ? db::col::text(quPartnPohiPangaKonto, "IBAN").trimmed() : number,
            QStringLiteral(" "));
        const QString country = db::col::text(quPartnPohiPangaKonto, "RIIGI_KOOD").trimmed();
        if (!country.isEmpty()) {
            if (country == m_main->GetCompanyCountryCode()) {
                kind = QStringLiteral("siseriiklik");
            } else {
                kind = QStringLiteral("välismakse");
                if (!quPartner.Active()) quPartner.Open();
                const QString partnerCode = db::col::text(quPartner, "MAKSEBILANSI_KOOD").trimmed();
                if ((fromPartner && !partnerCode.isEmpty()) || code.isEmpty()) code = partnerCode;
                const int partnerCharges = db::col::integer(quPartner, "MAKSE_PANGAKULUD");
                // With charges 1 on the payment and 2 at the partner, a new payment takes 2 and a
                // later refresh keeps 1. A payment without charges takes 2 in both cases.
                if ((fromPartner && partnerCharges > 0) || charges == 0) charges = partnerCharges;
            }
        }
    }
    // The row is posted just when something differs. saveChecked calls this for each payment, and
    // most calls need no write if nothing at the partner has changed.
    if (db::col::text(tamPartnerid, "PART_PANGAKONTO").trimmed() != account
        || db::col::text(tamPartnerid, "SISE_VALIS").trimmed() != kind
        || db::col::text(tamPartnerid, "MAKSEBILANSI_KOOD").trimmed() != code
        || db::col::integer(tamPartnerid, "MAKSE_PANGAKULUD") != charges) {
        tamPartnerid.Edit();
        tamPartnerid.FieldByName(QStringLiteral("PART_PANGAKONTO"))->setAsString(account);
        tamPartnerid.FieldByName(QStringLiteral("SISE_VALIS"))->setAsString(kind);
        tamPartnerid.FieldByName(QStringLiteral("MAKSEBILANSI_KOOD"))->setAsString(code);
        // Missing charges are stored as null rather than 0, so the column does not hold a number
        // that means none.
        if (charges == 0)
            tamPartnerid.FieldByName(QStringLiteral("MAKSE_PANGAKULUD"))->Clear();
        else
            tamPartnerid.FieldByName(QStringLiteral("MAKSE_PANGAKULUD"))->setAsInteger(charges);
        tamPartnerid.Post();
    }
}

rtl::TDateTime TfmMakseFailiKoostamine::GetDefaultValueDate()
{
    // An empty box or a past date gives today, so derived value dates do not start in the past.
    // saveChecked is stricter: there a past date in the box is refused if a payment needs it.
    const rtl::TDateTime today = rtl::toDateTime(QDate::currentDate());
    const QString text = edMakseVaartusPaev->text().trimmed();
    if (text.isEmpty()) return today;
    const rtl::TDateTime date = std::trunc(StrToDate(m_main->ExpandDateText(text)));
    return date < today ? today : date;
}

// Works out the current payment from its documents: the two sums, the explanation, the value date
// when dates are derived, and the reference. It writes when something changed and passes the
// difference on to the total. The caller must have the right payment current.
void TfmMakseFailiKoostamine::RecalcPayment()
{
    if (tamPartnerid.IsEmpty()) return;
    const double oldDebt = db::col::money(tamPartnerid, "DOK_VOLG");
    const double oldToPay = db::col::money(tamPartnerid, "DOK_TASUDA");
    const bool useFloor = cbMakseKuupVaartusPaevaks->isChecked();
    const rtl::TDateTime floor = useFloor ? GetDefaultValueDate() : 0;
    const int manual = db::col::integer(tamPartnerid, "VIITENUMBER_KASITSI");
    // Remembered just for a payment made for one reference; a typed one is protected further down
    // by its mark.
    const QString ownRef = manual == -1 ? db::col::text(tamPartnerid, "VIITENUMBER") : QString();
    QString common;
    bool commonPossible = true;
    bool ownRefSeen = false;
    double sumDebt = 0;
    double sumToPay = 0;
    QStringList numbers;
    int unnumbered = 0;
    rtl::TDateTime payDate = 0;

    // The loop must see this payment's documents and no others.
    refilterDocuments();
    const int keep = tamArved.RecNo();
    tamArved.DisableControls();
    for (tamArved.First(); !tamArved.Eof(); tamArved.Next()) {
        const double toPay = db::col::money(tamArved, "DOK_TASUDA");
        sumDebt += db::col::money(tamArved, "DOK_VOLG");
        sumToPay += toPay;
        // A document with nothing to pay still counts in the debt, but gives no number, date or
        // reference to the payment.
        if (toPay == 0) continue;
        const QString number = db::col::text(tamArved, "DOK_TEG_NR").trimmed();
        if (number.isEmpty()) {
            ++unnumbered;
        } else {
            bool seen = false;
            // An invoice number is listed once, whatever its case: A1 and a1 count as one.
            for (const QString &n : numbers)
                if (n.compare(number, Qt::CaseInsensitive) == 0) seen = true;
            if (!seen) numbers << number;
        }
        if (useFloor && toPay > 0) {
            const rtl::TDateTime due = fileWinDay(tamArved, "RES_KUUP");
            // The payment takes the earliest due date, but none before the floor. With the floor
            // on the 10th, dues on the 3rd and the 15th give the 10th, and dues on the 15th and
            // the 20th give the 15th. Negative documents have no say.
            const rtl::TDateTime candidate = due > floor ? due : floor;
            if (payDate == 0 || candidate < payDate) payDate = candidate;
        }
        const QString reference = db::col::text(tamArved, "VIITENUMBER").trimmed();
        if (!reference.isEmpty()) {
            if (reference == ownRef) ownRefSeen = true;
            // The reference is common while all documents that have one agree. A second, different
            // one rules it out for good; without the flag a third document would start a new
            // common reference.
            if (commonPossible) {
                if (common.isEmpty()) {
                    common = reference;
                } else if (common != reference) {
                    common.clear();
                    commonPossible = false;
                }
            }
        }
    }
    // After a deletion the remembered row may lie past the end of the list, and then it is not
    // restored.
    if (keep >= 0 && keep < tamArved.RecordCount()) tamArved.setRecNo(keep);
    tamArved.EnableControls();

    QString explanation;
    // Numbers 101 and 102 with one document lacking a number give "Arved 101, 102 ja veel 1 arve";
    // three documents without numbers alone give "3 arvet".
    if (!numbers.isEmpty()) {
        explanation = _(QStringLiteral("Arve"))
            + (numbers.size() >= 2 ? QStringLiteral("d ") : QStringLiteral(" "))
            + numbers.join(QStringLiteral(", "));
        if (unnumbered > 0) explanation += _(QStringLiteral(" ja veel "));
    }
    if (unnumbered > 0)
        explanation += QString::number(unnumbered) + _(QStringLiteral(" arve"))
            + (unnumbered >= 2 ? QStringLiteral("t") : QString());
    // The reference the payment was made for wins, even if other documents carry different ones.
    if (ownRefSeen) common = ownRef;

    // Without derived dates the payment's date is left to the user and does not count as a change.
    const bool sameDate = !useFloor || fileWinDay(tamPartnerid, "VAARTUSPAEV") == payDate;
    const bool sameRef = manual > 0 || db::col::text(tamPartnerid, "VIITENUMBER") == common;
    if (sumDebt == oldDebt && sumToPay == oldToPay
        && db::col::text(tamPartnerid, "MAKSE_SELGITUS") == explanation && sameDate && sameRef)
        return;
    tamPartnerid.Edit();
    tamPartnerid.FieldByName(QStringLiteral("DOK_VOLG"))->setAsFloat(sumDebt);
    tamPartnerid.FieldByName(QStringLiteral("DOK_TASUDA"))->setAsFloat(sumToPay);
    tamPartnerid.FieldByName(QStringLiteral("MAKSE_SELGITUS"))->setAsString(explanation);
    // payDate is 0 when no document had a positive amount, and the value date is then cleared.
    if (useFloor) fileWinSetDay(tamPartnerid, "VAARTUSPAEV", payDate);
    // A typed reference, mark 1, is not overwritten. Once a derived one is written the mark
    // becomes 0, so a payment that lost its own reference follows its documents from then on.
    if (manual < 1 && db::col::text(tamPartnerid, "VIITENUMBER") != common) {
        tamPartnerid.FieldByName(QStringLiteral("VIITENUMBER"))->setAsString(common);
        tamPartnerid.FieldByName(QStringLiteral("VIITENUMBER_KASITSI"))->setAsInteger(0);
    }
    tamPartnerid.Post();
    if (sumToPay != oldToPay) {
        // The total moves by the difference: a payment going from 80.00 to 100.00 adds 20.00. When
        // a payment is deleted, its documents go first and bring its share down to 0.
        FTotalToPay += sumToPay - oldToPay;
        ShowTotal();
    }
}

// --- opening ------------------------------------------------------------------------

namespace payments
{

TfmMakseFailiKoostamine *OpenPaymentFileWindow(
    TdmTolvarMainData &main, QMdiArea *area, bool contractsSeparately)
{
    // The window deletes itself when closed (WA_DeleteOnClose), so the returned pointer holds
    // until then and the caller must not delete it.
    auto *window = new TfmMakseFailiKoostamine(nullptr, main);
    window->FContractsSeparately = contractsSeparately;
    window->SetRefNumbersSeparately(true);
    // The rows are dragged from the report that opens the window: the two
    // stand side by side, the report on the left, neither over the other.
    QMdiSubWindow *report = area ? area->activeSubWindow() : nullptr;
    // A maximized or minimized window must return to its normal state before it can be placed
    // beside another.
    if (report && (report->isMaximized() || report->isMinimized())) report->showNormal();
    QMdiSubWindow *frame = window->ShowInMdiArea(area);
    if (report && frame && frame != report) {
        if (frame->isMaximized()) frame->showNormal();
        const QRect room = area->viewport()->rect();
        // Half the room each, the payment window at least as wide as its
        // contents need; the report has the rest, as much as it needs.
        const int paymentWidth
            = std::max(std::min(std::max(room.width() / 2, frame->minimumSizeHint().width()),
                           room.width() - report->minimumSizeHint().width()),
                0);
        // In a room 1200 wide, with a payment window needing 700 and a report needing 400, they
        // get 700 and 500. If the report needs 600, the payment window is held to 600.
        const int reportWidth = room.width() - paymentWidth;
        report->setGeometry(QRect(room.topLeft(), QSize(reportWidth, room.height())));
        frame->setGeometry(
            QRect(QPoint(room.left() + reportWidth, room.top()), QSize(paymentWidth, room.height())));
        area->setActiveSubWindow(frame);
    }
    return window;
}

// The opener keeps a reference to main, which must therefore outlive it. The area is asked for at
// each opening; an empty function means that there is none.
void InstallPaymentFileOpener(TdmTolvarMainData &main, std::function<QMdiArea *()> area)
{
    subledger::SetPaymentFileOpener([&main, area](bool contractsSeparately) {
        OpenPaymentFileWindow(main, area ? area() : nullptr, contractsSeparately);
    });
}

} // namespace payments
