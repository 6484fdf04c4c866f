/*
 * Gathers open warehouse documents whose transaction kind names a collecting kind, lists them by
 * future invoice, and merges the chosen ones into consolidated invoices. Search writes one
 * condition into two linked queries: quPartnerid gives a row per invoice to be made, and
 * quDokumendid gives the documents behind the current row. StartRun asks for the options, fills
 * m_run and calls BuildNext, which walks those same cursors. When invoices are confirmed,
 * BuildNext loops to the end by itself; otherwise it opens one invoice window and returns, and
 * AskCancel resumes it when the main frame reports that window closed. Both ways end in FinishRun,
 * which unlocks the window, reloads the lists and shows the totals kept in m_run.
 */
#include "warehouse/documents/koondarve.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/registerdata.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/listhooks.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/invoiceoptions.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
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
#include <optional>

using warehouse::TdmLDokDesktop;

namespace
{

// Used twice: as the kind given to ListChooseByKind and as the "Tag" property of edPartner.
constexpr int kaPartnerKind = 14;

// The QPointer turns null by itself when the window is destroyed, so ShowKoondArved can tell a
// closed window from an open one without any deregistration.
QPointer<TfmKoondArveteKoostamine> &kaInstance()
{
    static QPointer<TfmKoondArveteKoostamine> window;
    return window;
}

// A column that the query does not have is skipped, so one list of titles serves the search with
// and without separate delivery places.
void kaTitle(db::DataSet &ds, const char *field, const char *title)
{
    if (db::Field *f = ds.FindField(QLatin1String(field))) f->DisplayLabel = QString::fromUtf8(title);
}

// Hidden fields stay in the data set and can still be read by code; names that are not found are
// passed over.
void kaHide(db::DataSet &ds, std::initializer_list<const char *> fields)
{
    for (const char *name : fields)
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->Visible = false;
}

} // namespace

// Without a company database the window works on dbFirma of the main data module.
TfmKoondArveteKoostamine::TfmKoondArveteKoostamine(QWidget *owner, db::Database *company)
    : TfmMDIBaas(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmKoondArveteKoostamine"));
    setWindowTitle(_("Koondarvete koostamine"));
    db::Database *database = company ? company : &registers::MainDataModule().dbFirma;
    trKoond.setDefaultDatabase(database);
    // trKoond stays open from the first search until the window goes. Read committed lets a
    // reopened query see what other transactions have committed meanwhile, which the reload after
    // a run depends on; nowait makes a lock conflict fail at once instead of hanging.
    trKoond.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait") };
    for (db::Query *q : { &quPartnerid, &quDokumendid }) {
        q->setDatabase(database);
        q->setTransaction(&trKoond);
    }
    quPartnerid.Name = QStringLiteral("quPartnerid");
    quDokumendid.Name = QStringLiteral("quDokumendid");
    // The detail parameters that Search does not set (PART_ID, VAL_KOOD and the rest) carry the
    // names of the master's columns and take their values from its current row.
    quDokumendid.setMaster(&quPartnerid);
    // The hooks hang on the query itself, so Search and Refresh get the same attaching and
    // detaching of grids, details and buttons just by opening and closing it.
    quPartnerid.AfterOpen = [this](db::DataSet &) { quPartneridAfterOpen(); };
    quPartnerid.BeforeClose = [this](db::DataSet &) { quPartneridBeforeClose(); };
    quDokumendid.AfterOpen = [](db::DataSet &ds) {
        kaTitle(ds, "DOK_TYYP_KOOD", "DOK_T");
        kaTitle(ds, "TEH_LIIK_NIMI", "TEH_LIIK");
        kaTitle(ds, "KOIK_KOKKU_VAL", "SUMMA");
        kaTitle(ds, "VAL_KOOD", "VAL");
        if (db::Field *f = ds.FindField(QStringLiteral("KOIK_KOKKU_VAL")))
            f->DisplayFormat = QStringLiteral("#,##0.00");
        // L_DOK_HEAD_ID is hidden but needed: opening a document, starting a run and merging all
        // read it from the current row.
        kaHide(ds,
            { "L_DOK_HEAD_ID", "PART_ID", "ARVE_EPOSTIGA", "ARVE_EPOST", "PART_EPOST", "ARVE_POSTIGA",
                "ARVE_FAKSIGA", "DOK_SEERIA", "LAHTE_LADU", "SIHT_LADU", "VERSIOON", "STATE", "KOONDAV_DOK",
                "TEH_LIIK_KOOD", "PVAL_KOOD" });
    };
    build();
    // The information system and the window's own PDF have nothing to say
    // about a list of documents waiting for their invoice.
    mnuTeabeSysteem->menuAction()->setVisible(false);
    mnuSepTsLingidBefore->setVisible(false);
    mnuPDF->menuAction()->setVisible(false);
}

// Takes things down from the outside in: the callback in the main frame, the grid models, the link
// between the queries, then the queries and their transaction.
TfmKoondArveteKoostamine::~TfmKoondArveteKoostamine()
{
    if (m_run.Running) waitForWindow(false);
    m_groups->setDataSet(nullptr);
    m_documents->setDataSet(nullptr);
    quDokumendid.setMaster(nullptr);
    // With the hook off, the Close below does not go through quPartneridBeforeClose; the models
    // have already been detached above.
    quPartnerid.BeforeClose = nullptr;
    quDokumendid.Close();
    quPartnerid.Close();
    // An exception leaving a destructor would end the program, so a failing commit is swallowed.
    try {
        if (trKoond.InTransaction()) trKoond.Commit();
    } catch (...) {
    }
}

void TfmKoondArveteKoostamine::build()
{
    auto *filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("panFilter"));
    auto *row = new QHBoxLayout(filters);
    lbPartner = new QLabel(_("Partner:"), filters);
    edPartner = new TEditBtn(filters);
    edPartner->setObjectName(QStringLiteral("edPartner"));
    lbPartner->setBuddy(edPartner);
    lbKuupaev = new QLabel(_("Kuupäev kuni:"), filters);
    edKuupaev = new QLineEdit(filters);
    edKuupaev->setObjectName(QStringLiteral("edKuupaev"));
    edKuupaev->setMaximumWidth(110);
    lbKuupaev->setBuddy(edKuupaev);
    cbTarnekohadEraldi = new QCheckBox(_("Tarnekohad eraldi"), filters);
    cbTarnekohadEraldi->setObjectName(QStringLiteral("cbTarnekohadEraldi"));
    btOtsi = new QPushButton(_("O&tsi"), filters);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    btPuhasta = new QPushButton(_("&Puhasta"), filters);
    btPuhasta->setObjectName(QStringLiteral("btPuhasta"));
    row->addWidget(lbPartner);
    row->addWidget(edPartner, 1);
    row->addWidget(lbKuupaev);
    row->addWidget(edKuupaev);
    row->addWidget(cbTarnekohadEraldi);
    row->addWidget(btOtsi);
    row->addWidget(btPuhasta);
    // Enter in these three fields starts the search; see eventFilter.
    for (QWidget *w : std::initializer_list<QWidget *> { edPartner, edKuupaev, cbTarnekohadEraldi })
        w->installEventFilter(this);
    edPartner->OnBtnClick = [this](QObject *) { guarded([this] { edPartnerBtnClick(); }); };
    // textEdited comes from typing only, not from setText. Typing a new code therefore drops the
    // name of the previous partner, while a code set by the chooser keeps its tooltip.
    connect(edPartner, &QLineEdit::textEdited, edPartner, [this] { edPartner->setToolTip(QString()); });
    connect(btOtsi, &QPushButton::clicked, this, [this] { guarded([this] { btOtsiClick(); }); });
    connect(btPuhasta, &QPushButton::clicked, this, [this] { guarded([this] { btPuhastaClick(); }); });
    ClientLayout()->addWidget(filters);

    // The models start without a data set; quPartneridAfterOpen attaches the queries once they are
    // open.
    m_groups = new db::DataSetModel(nullptr, this);
    m_documents = new db::DataSetModel(nullptr, this);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    DBGrid1 = MakeDataSetGrid(Splitter1, "DBGrid1", m_groups);
    DBGrid2 = MakeDataSetGrid(Splitter1, "DBGrid2", m_documents);
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(DBGrid2);
    ClientLayout()->addWidget(Splitter1, 1);
    connect(DBGrid2, &QTableView::doubleClicked, this, [this] { guarded([this] { DBGrid2DblClick(); }); });

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("panButtons"));
    auto *buttonRow = new QHBoxLayout(buttons);
    // The button member is filled through the reference. The method pointer is captured by value,
    // because the connection outlives this local lambda.
    const auto addButton = [&](QPushButton *&button, const QString &caption, const char *name,
                               void (TfmKoondArveteKoostamine::*click)()) {
        button = new QPushButton(caption, buttons);
        button->setObjectName(QLatin1String(name));
        buttonRow->addWidget(button);
        connect(button, &QPushButton::clicked, this,
            [this, click] { guarded([this, click] { (this->*click)(); }); });
    };
    addButton(
        btArvedKoigile, _("Arved kõigile"), "btArvedKoigile", &TfmKoondArveteKoostamine::btArvedKoigileClick);
    addButton(btArvePartnerile, _("Arve ühele"), "btArvePartnerile",
        &TfmKoondArveteKoostamine::btArvePartnerileClick);
    addButton(btYksArve, _("Tee arve"), "btYksArve", &TfmKoondArveteKoostamine::btYksArveClick);
    addButton(btAvaDokument, _("Ava dokument"), "btAvaDokument", &TfmKoondArveteKoostamine::DBGrid2DblClick);
    buttonRow->addStretch();
    ClientLayout()->addWidget(buttons);
    // The buttons stay off until a search has found at least one group.
    enableButtons(false);
}

// --- settings -------------------------------------------------------------------------------

QString TfmKoondArveteKoostamine::GetFormKey()
{
    // StartRun passes the same text to the options dialog as its settings section.
    return QStringLiteral("KOONDARVE_GEN");
}

QString TfmKoondArveteKoostamine::GetSettingsFile()
{
    return GetReportSettingsFile();
}

void TfmKoondArveteKoostamine::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    TSaveCompList *list = SaveCompList();
    // The splitter serves as the mark that the controls are already registered, so a second call
    // does not add them again.
    if (list->FindControl(Splitter1)) return;
    list->AddControl(Splitter1, QString(), QString());
    list->AddControl(edPartner, QStringLiteral("PARTNER"), QString());
    list->AddControl(edKuupaev, QStringLiteral("KUUPAEV"), QString());
    list->AddControl(cbTarnekohadEraldi, QStringLiteral("TARNEKOHAD_ERALDI"), QString());
    edPartner->setProperty("Tag", kaPartnerKind);
}

// Runs the last search again with its SQL and parameter values. Filter text changed since then is
// not picked up, and nothing happens before the first search.
void TfmKoondArveteKoostamine::Refresh()
{
    if (!quPartnerid.Active()) return;
    TMyHourGlass wait;
    quPartnerid.Close();
    quPartnerid.Open();
}

// --- the search -----------------------------------------------------------------------------

void TfmKoondArveteKoostamine::Search()
{
    // Fixed for as long as this result is open: buildInvoice reads m_placesApart later, and the
    // PART_KOHT_ID column exists only if it was set here. Changing the tick afterwards has no
    // effect until the next search.
    m_placesApart = cbTarnekohadEraldi->isChecked();
    // Closed before the filters are parsed, so a mistyped partner or date leaves empty lists and
    // disabled buttons rather than an old result under new filters.
    quPartnerid.Close();

    const QString partner = edPartner->text().trimmed();
    // 0 stands for no partner filter, so an empty field and a typed 0 both list the documents of
    // all partners.
    int partId = 0;
    if (!partner.isEmpty()) {
        bool ok = false;
        partId = partner.toInt(&ok);
        if (!ok) throw EAppError(_("'%s' ei ole sobiv täisarv").replace(QLatin1String("%s"), partner));
    }
    const QString dateText = edKuupaev->text().trimmed();
    rtl::TDateTime until = 0;
    if (!dateText.isEmpty()) {
        const QString expanded = dmTolvarMainData ? dmTolvarMainData->ExpandDateText(dateText)
                                                  : ExpandDateTextForInput(dateText);
        // The time of day is cut off; the comparison is "up to and including", so documents dated
        // on the given day are found.
        until = std::floor(StrToDate(expanded));
    }

    // What makes a document wait, in both queries; every typed value is a
    // parameter.
    QString waiting = QStringLiteral("FROM L_DOK_HEAD H\n"
                                     "JOIN TEH_LIIK T ON T.TEH_LIIK_KOOD = H.TEH_LIIK_KOOD\n"
                                     "LEFT JOIN TEH_LIIK K ON K.TEH_LIIK_KOOD = T.KOONDAB_TEH_LIIK\n"
                                     "JOIN PARTNER P ON P.PART_ID = H.PART_ID\n");
    // A left join, so that documents without a delivery place stay in the list; they are grouped
    // under place 0.
    if (m_placesApart)
        waiting += QStringLiteral(
            "LEFT JOIN PARTNER_KOHT PK ON PK.PART_ID = H.PART_ID AND PK.PART_KOHT_ID = H.PART_KOHT_ID\n");
    // A document waits while its state is 0, no collecting document is recorded on it, and its
    // kind names a collecting kind. COALESCE with TRIM treats null and blanks alike as no kind.
    waiting += QStringLiteral(
        "WHERE H.STATE = 0 AND H.KOONDAV_DOK IS NULL AND COALESCE(TRIM(T.KOONDAB_TEH_LIIK), '') <> ''\n");
    waiting += partId != 0 ? QStringLiteral("  AND H.PART_ID = :FILTER_PART_ID\n")
                           : QStringLiteral("  AND H.PART_ID IS NOT NULL\n");
    if (until > 0) waiting += QStringLiteral("  AND H.DOK_KUUP <= :FILTER_KUUP\n");

    const QString place = m_placesApart
        ? QStringLiteral("COALESCE(H.PART_KOHT_ID, 0) AS PART_KOHT_ID, PK.NIMI AS PART_KOHT_NIMI, ")
        : QString();
    // Must name the same expressions as the select list above, or the server rejects the grouped
    // query.
    const QString placeGroup
        = m_placesApart ? QStringLiteral("COALESCE(H.PART_KOHT_ID, 0), PK.NIMI, ") : QString();
    // Each row becomes one invoice. If a partner has two documents in EUR and one in USD,
    // otherwise alike, the result is two rows with DOK_ARV 2 and 1.
    quPartnerid.setSQL(QStringLiteral("SELECT H.PART_ID, P.FULL_NAME AS PART_NIMI, ") + place
        + QStringLiteral("H.VAL_KOOD, H.PVAL_KOOD, T.KOONDAB_TEH_LIIK, K.TEH_LIIK_NIMI AS KOONDAB_TEH_NIMI,\n"
                         "  COALESCE(H.DOK_KMS_ERI, 0) AS DOK_KMS_ERI, COUNT(*) AS DOK_ARV\n")
        + waiting + QStringLiteral("GROUP BY H.PART_ID, P.FULL_NAME, ") + placeGroup
        + QStringLiteral(
            "H.VAL_KOOD, H.PVAL_KOOD, T.KOONDAB_TEH_LIIK, K.TEH_LIIK_NIMI, COALESCE(H.DOK_KMS_ERI, 0)"));

    // The conditions on the master's values must mirror the GROUP BY above; a column left out here
    // would pull the documents of one group into another's invoice. The currency codes may be
    // null, where a plain = would match nothing, hence IS NOT DISTINCT FROM. The final ordering is
    // also the order in which documents are merged.
    quDokumendid.setSQL(
        QStringLiteral(
            "SELECT H.DOK_KUUP, H.DOK_TYYP_KOOD, T.TEH_LIIK_NIMI, H.DOK_NR, H.KOIK_KOKKU_VAL, H.VAL_KOOD,\n"
            "  H.SELGITUS, H.DOK_TEG_NR, H.DOK_TEG_NIMI, H.L_DOK_HEAD_ID, H.PART_ID, P.ARVE_EPOSTIGA,\n"
            "  P.ARVE_EPOST, P.E_POST AS PART_EPOST, P.ARVE_POSTIGA, P.ARVE_FAKSIGA, H.DOK_SEERIA,\n"
            "  H.LAHTE_LADU, H.SIHT_LADU, H.VERSIOON, H.STATE, H.KOONDAV_DOK, H.TEH_LIIK_KOOD, H.PVAL_KOOD\n")
        + waiting
        + QStringLiteral("  AND H.PART_ID = :PART_ID AND H.VAL_KOOD IS NOT DISTINCT FROM :VAL_KOOD\n"
                         "  AND H.PVAL_KOOD IS NOT DISTINCT FROM :PVAL_KOOD\n"
                         "  AND T.KOONDAB_TEH_LIIK = :KOONDAB_TEH_LIIK\n"
                         "  AND COALESCE(H.DOK_KMS_ERI, 0) = :DOK_KMS_ERI\n")
        + (m_placesApart ? QStringLiteral("  AND COALESCE(H.PART_KOHT_ID, 0) = :PART_KOHT_ID\n") : QString())
        + QStringLiteral("ORDER BY H.DOK_KUUP, H.DOK_NR"));

    // Both queries contain the shared condition, so both need its values. The tests repeat those
    // that added the placeholders, and the FILTER_ prefix keeps these apart from the parameters
    // fed by the master.
    for (db::Query *q : { &quPartnerid, &quDokumendid }) {
        if (partId != 0) q->ParamByName(QStringLiteral("FILTER_PART_ID")).setValue(partId);
        if (until > 0) q->ParamByName(QStringLiteral("FILTER_KUUP")).setValue(rtl::toQDate(until));
    }
    if (!trKoond.InTransaction()) trKoond.StartTransaction();
    quPartnerid.Open();
}

// Runs after each opening of the group query, from Search as well as Refresh. Titles, visibility
// and the text handler are set again on the fields each time.
void TfmKoondArveteKoostamine::quPartneridAfterOpen()
{
    kaTitle(quPartnerid, "PART_KOHT_NIMI", "PART_TEGEVUSKOHT");
    kaTitle(quPartnerid, "VAL_KOOD", "VAL");
    kaTitle(quPartnerid, "DOK_KMS_ERI", "KMS_Erikord");
    kaTitle(quPartnerid, "KOONDAB_TEH_LIIK", "Koondav tehinguliik");
    kaTitle(quPartnerid, "KOONDAB_TEH_NIMI", "Koondava tehinguliigi nimi");
    kaTitle(quPartnerid, "DOK_ARV", "Dokumente");
    kaHide(quPartnerid, { "PART_KOHT_ID", "PVAL_KOOD" });
    // Changes only the text shown: 0 reads as no and anything above as yes, while the field keeps
    // the number that the detail query compares.
    if (db::Field *f = quPartnerid.FindField(QStringLiteral("DOK_KMS_ERI")))
        f->OnGetText
            = [](const db::Field &field, bool) { return field.AsInteger() > 0 ? _("Jah") : _("Ei"); };
    quDokumendid.Open();
    m_groups->setDataSet(&quPartnerid);
    m_documents->setDataSet(&quDokumendid);
    if (!quPartnerid.IsEmpty()) DBGrid1->selectRow(0);
    enableButtons(!quPartnerid.IsEmpty());
}

// The reverse of quPartneridAfterOpen: the grids let go of both queries before their rows
// disappear.
void TfmKoondArveteKoostamine::quPartneridBeforeClose()
{
    m_documents->setDataSet(nullptr);
    m_groups->setDataSet(nullptr);
    quDokumendid.Close();
    enableButtons(false);
}

void TfmKoondArveteKoostamine::enableButtons(bool on)
{
    for (QPushButton *b : { btArvedKoigile, btArvePartnerile, btYksArve, btAvaDokument })
        b->setEnabled(on);
}

void TfmKoondArveteKoostamine::btPuhastaClick()
{
    SaveCompList()->RestoreDefaults();
    // Values put back by code do not raise textEdited, so the old partner's name has to be cleared
    // here.
    edPartner->setToolTip(QString());
}

void TfmKoondArveteKoostamine::edPartnerBtnClick()
{
    QString name;
    const QString code = ListChooseByKind(kaPartnerKind, edPartner->text(), &trKoond, name);
    // An empty code means nothing was chosen; the field and its tooltip stay as they were.
    if (code.isEmpty()) return;
    edPartner->setText(code);
    edPartner->setToolTip(name);
}

void TfmKoondArveteKoostamine::DBGrid2DblClick()
{
    // With no open query or no current document the id is 0 and the call does nothing. The "Ava
    // dokument" button comes here too.
    const int headId = quDokumendid.Active() ? db::col::optionalInteger(quDokumendid, "L_DOK_HEAD_ID") : 0;
    if (headId <= 0 || !fmMainLadu) return;
    fmMainLadu->DocRouter().OpenLDok(headId);
}

void TfmKoondArveteKoostamine::UpdateFilterOnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) Search();
}

bool TfmKoondArveteKoostamine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == edPartner || watched == edKuupaev || watched == cbTarnekohadEraldi)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt marks the Enter of the number pad with KeypadModifier; without removing it, that key
        // would not count as plain Enter.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            guarded([&] { UpdateFilterOnKeyDown(key->key(), modifiers); });
            // Enter is consumed even with Shift or Ctrl held, when UpdateFilterOnKeyDown does not
            // search.
            return true;
        }
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

// --- the run --------------------------------------------------------------------------------

void TfmKoondArveteKoostamine::StartRun(bool allGroups, bool wholeGroup)
{
    if (m_run.Running) {
        ui::ShowWarning(_("Arvete koostamine on juba käimas!"));
        return;
    }
    if (!quDokumendid.Active() || db::col::optionalInteger(quDokumendid, "L_DOK_HEAD_ID") <= 0) return;

    TfmKoondArveGenParams options(this, windowTitle(), QStringLiteral("KOONDARVE_GEN"));
    options.ArveKuupaev = ArveKuupaev;
    if (ui::execModal(&options) != ui::mrOk) return;
    ArveKuupaev = options.ArveKuupaev;

    TRunState run;
    run.AllGroups = allGroups;
    run.WholeGroup = allGroups || wholeGroup;
    run.Confirm = options.ConfirmInvoices();
    // The output choices are read only for confirmed invoices; without confirmation each invoice
    // opens in a window for the user to finish.
    if (run.Confirm) {
        run.Action = options.PrintAction();
        if (run.Action == TfmKoondArveGenParams::paPrint) run.Copies = options.PrintCopies();
    }
    // What the invoices need to go out is settled before the first one is
    // made, so a run never stops halfway for a missing setting.
    const bool mails = run.Action == TfmKoondArveGenParams::paSavePdfAndMail
        || run.Action == TfmKoondArveGenParams::paMailPdf;
    if (mails && !warehouse::CheckSmtpSettings()) return;
    // Relies on the order of TPrintAction: values 2, 3 and 4 are the ones that produce a PDF. The
    // last argument is true only for mailing without saving.
    if (run.Action >= TfmKoondArveGenParams::paSavePdf
        && !warehouse::ChooseArveFailideKataloog(
            run.TargetDir, run.Action == TfmKoondArveGenParams::paMailPdf))
        return;
    run.Running = true;
    m_run = run;

    // Locked for the whole run, because BuildNext works on the current rows of the grids' own
    // queries and a click on another row would move them. FinishRun unlocks it.
    setEnabled(false);
    try {
        // The user may stand on any row, so a wider run first goes back to the start. For a single
        // document the cursor must stay where it is.
        if (allGroups)
            quPartnerid.First();
        else if (m_run.WholeGroup)
            quDokumendid.First();
    } catch (...) {
        m_run.Running = false;
        setEnabled(true);
        throw;
    }
    if (!m_run.Confirm) waitForWindow(true);
    BuildNext();
}

// Sets or clears the one callback slot of the main frame through which an unconfirmed run learns
// that its invoice window has closed.
void TfmKoondArveteKoostamine::waitForWindow(bool waiting)
{
    if (!fmMainLadu) return;
    if (!waiting) {
        fmMainLadu->GeneratorRun = nullptr;
        return;
    }
    // The callback lives in the main frame and could outlast this window; the QPointer then reads
    // null and the message is ignored.
    QPointer<TfmKoondArveteKoostamine> self(this);
    fmMainLadu->GeneratorRun = [self](int message, int headId) {
        if (self && message == TLaduFrame::DocClosedMessage) self->AskCancel(headId);
    };
}

// Makes invoices until the run is finished or cancelled. An unconfirmed run leaves after one
// window and enters again from AskCancel, so the state between invoices lives in m_run and the
// query cursors, not in locals.
void TfmKoondArveteKoostamine::BuildNext()
{
    std::optional<TMyHourGlass> wait;
    if (m_run.Confirm) wait.emplace();
    for (;;) {
        if (!m_run.Running) return;
        if (!m_run.Finished && !m_run.Cancelled && quPartnerid.Eof()) m_run.Finished = true;
        if (m_run.Finished || m_run.Cancelled) {
            // The hourglass has to go before FinishRun shows its message.
            wait.reset();
            FinishRun();
            return;
        }

        std::unique_ptr<TdmLDokDesktop> invoice;
        try {
            buildInvoice(invoice);
            if (!m_run.Confirm) {
                // The run goes on when the window is gone.
                advanceGroup();
                // AskCancel looks at Finished when this window closes, which is why the step to
                // the next group comes first.
                OpenInvoiceWindow(invoice);
                return;
            }
            postInvoice(*invoice);
            // The invoice is confirmed and counted: what follows puts it out
            // through a window of its own and never cancels it.
            const int headId = invoice->GetHeadId();
            // Copied, because the module that holds them is released before the output starts.
            const QString typeCode = invoice->DokTyypKood, kindCode = invoice->TehLiikKood;
            invoice->CloseLDok();
            invoice.reset();
            outputInvoice(headId, typeCode, kindCode);
        } catch (const std::exception &e) {
            const QString message = ui::exceptionText(e).text;
            if (invoice) {
                try {
                    // A half-made invoice is withdrawn only if it got as far as having a head. An
                    // error while cancelling is dropped so that the user still sees the first one.
                    if (invoice->GetHeadId() > 0) invoice->CancelLDok();
                } catch (...) {
                }
                invoice.reset();
            }
            if (ui::messageBox(ui::mtWarning, windowTitle(),
                    _("Tekkis viga: ") + message + QStringLiteral("\r\n\r\n")
                        + _("Jätame vahele ja jätkame?"),
                    ui::mbYesNo)
                != ui::mrYes)
                m_run.Cancelled = true;
        }
        // After a skipped error the run also moves on, otherwise the same group would be tried
        // again.
        if (!m_run.Cancelled) advanceGroup();
    }
}

// A run over one group or document is finished after its single invoice. For all groups, moving
// the master also brings the documents of the next group into the detail query.
void TfmKoondArveteKoostamine::advanceGroup()
{
    if (m_run.Finished) return;
    if (!m_run.AllGroups) {
        m_run.Finished = true;
        return;
    }
    quPartnerid.Next();
    if (quPartnerid.Eof()) m_run.Finished = true;
}

// The invoice is handed out through the reference as soon as its head exists, so if a later merge
// throws, BuildNext still holds it and can cancel it.
void TfmKoondArveteKoostamine::buildInvoice(std::unique_ptr<TdmLDokDesktop> &invoice)
{
    const QDateTime day(rtl::toQDate(ArveKuupaev), QTime(0, 0));
    // Gives the currency to invoice in and, through rate, the factor for the merged rows. An empty
    // code, or one still valid on the invoice date, stays as it is with rate 1; one no longer
    // valid is replaced by the currency current on that day.
    const auto replaced = [&](const QString &code, double &rate) {
        rate = 1;
        if (!dmTolvarMainData || code.isEmpty() || dmTolvarMainData->IsCurrencyValid(code, day)) return code;
        rate = dmTolvarMainData->EurConversionRate(code, day);
        return dmTolvarMainData->CurrentCurrency(code, day);
    };
    double valKurss = 1, pValKurss = 1;
    const QString valKood = replaced(db::col::optionalText(quPartnerid, "VAL_KOOD").trimmed(), valKurss);
    const QString pValKood = replaced(db::col::optionalText(quPartnerid, "PVAL_KOOD").trimmed(), pValKurss);

    invoice = CreateInvoiceHead(db::col::optionalText(quPartnerid, "KOONDAB_TEH_LIIK").trimmed(), valKood,
        m_placesApart ? db::col::optionalInteger(quPartnerid, "PART_KOHT_ID") : 0,
        db::col::optionalInteger(quPartnerid, "PART_ID"), pValKood, ArveKuupaev);

    // The partner's mail settings stand on every document row of the group;
    // they are read before the merge moves past them.
    m_mailTo = warehouse::LDokMailAddresses(quDokumendid);
    // Kept in members because outputInvoice needs them after the document cursor has run to the
    // end of the group.
    m_mailName = db::col::optionalText(quPartnerid, "PART_NIMI").trimmed();

    // The documents of the group from the current one on; one document only
    // without the whole group.
    while (!quDokumendid.Eof()) {
        const int source = db::col::optionalInteger(quDokumendid, "L_DOK_HEAD_ID");
        if (source > 0) invoice->MergeRows(source, valKurss, pValKurss);
        // Marking the run finished here also stops advanceGroup from moving to another group.
        if (!m_run.WholeGroup) {
            m_run.Finished = true;
            break;
        }
        quDokumendid.Next();
    }
    RecalcInvoiceRows(*invoice);
}

void TfmKoondArveteKoostamine::postInvoice(TdmLDokDesktop &invoice)
{
    const int result = invoice.PostLDok();
    // Thrown before anything is counted; BuildNext then cancels the invoice and asks whether to go
    // on.
    if (result != 0) throw EAppError(invoice.GetResultText(result));
    ++m_run.Made;
    const int nr = invoice.quLDokHead.FieldByName(QStringLiteral("DOK_NR"))->AsInteger();
    // Numbers 101, 102 and 103 leave FirstNr at 101 and LastNr at 103; after a single invoice
    // LastNr is not set.
    if (m_run.FirstNr == 0)
        m_run.FirstNr = nr;
    else
        m_run.LastNr = nr;
}

// Prints, saves or mails one confirmed invoice and counts only what succeeded. A step that reports
// failure ends the output of this invoice, not the run.
void TfmKoondArveteKoostamine::outputInvoice(int headId, const QString &typeCode, const QString &kindCode)
{
    using P = TfmKoondArveGenParams;
    const int action = m_run.Action;
    if (action == P::paNothing || headId <= 0) return;
    const bool mail = action == P::paSavePdfAndMail || action == P::paMailPdf;
    // Mailing alone needs someone to mail to; the PDF is not made otherwise.
    if (action == P::paMailPdf && m_mailTo.isEmpty()) return;

    warehouse::TLDokOutDoc doc(headId, typeCode, kindCode);
    if (action == P::paPrint) {
        if (doc.Print(m_run.Copies)) ++m_run.Printed;
        return;
    }
    const QString fileName = doc.FileName();
    QString path;
    if (action == P::paMailPdf) {
        if (!MakeTempFileName(m_run.TargetDir, path)) return;
    } else {
        // Joined without a separator, so TargetDir has to end with one.
        path = m_run.TargetDir + fileName;
    }
    // Removes the temporary PDF on every way out, including a failed export or an exception. A PDF
    // the user asked to save is left alone.
    const auto dropTemp = rtl::onScopeExit([&] {
        if (action == P::paMailPdf) QFile::remove(path);
    });
    const bool saved = action != P::paMailPdf;
    if (!doc.ExportPdf(path, saved)) return;
    if (saved) ++m_run.SavedPdf;
    // When saving and mailing, a partner without an address still gets the saved file; only the
    // mail is left out.
    if (!mail || m_mailTo.isEmpty()) return;
    try {
        // The file name is passed besides the path, since the two differ when the PDF is a
        // temporary file.
        doc.SendMail(m_mailTo, m_mailName, path, fileName);
        ++m_run.Mailed;
    } catch (const ui::UnexpectedDialog &) {
        // Must stand before the general handler, so that this exception is passed on instead of
        // being reported as a mail error.
        throw;
    } catch (const std::exception &e) {
        // One partner's mail that does not go keeps nobody else's invoice.
        const ui::ErrorText error = ui::exceptionText(e);
        if (!error.silent) ui::showException(EAppError(_("VIGA arve saatmisel e-postiga: ") + error.text));
    }
}

// Creates the document and posts its head, so that buildInvoice has a stored invoice to merge rows
// into. On failure the document is withdrawn and the error goes on to the caller.
std::unique_ptr<TdmLDokDesktop> TfmKoondArveteKoostamine::CreateInvoiceHead(const QString &kind,
    const QString &valKood, int partKohtId, int partId, const QString &pValKood, rtl::TDateTime kuup)
{
    TMyHourGlass wait;
    if (!dmTolvarMainData || !dmLaduMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    auto module = std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
    try {
        module->CreateLDok(kind.trimmed());
        db::DataSet &head = module->quLDokHead;
        if (!head.Editing()) head.Edit();
        const auto field = [&head](const char *name) { return head.FieldByName(QLatin1String(name)); };
        field("DOK_KUUP")->setAsDate(rtl::toQDate(kuup));
        field("PART_ID")->setAsInteger(partId);
        // Place 0 means that no delivery place was set or that places are not kept apart; the
        // field is then left untouched.
        if (partKohtId > 0) field("PART_KOHT_ID")->setAsInteger(partKohtId);
        field("VAL_KOOD")->setAsString(valKood);
        field("PVAL_KOOD")->setAsString(pValKood);
        const int agent = dmLaduMainData->Partners ? dmLaduMainData->Partners->CurrentAgentId : 0;
        if (agent > 0) field("AGENT_ID")->setAsInteger(agent);
        head.Post();
    } catch (...) {
        // The inner try keeps a failing cancel from replacing the original error, which the throw
        // below passes on.
        try {
            if (module->quLDokHead.Active() && module->GetHeadId() > 0) module->CancelLDok();
        } catch (...) {
        }
        throw;
    }
    return module;
}

// Brings the totals up to date after a merge by setting off the handlers that an edit in the rows
// grid would trigger. An invoice without rows is left as it is.
void TfmKoondArveteKoostamine::RecalcInvoiceRows(TdmLDokDesktop &module)
{
    db::DataSet &rows = module.quLDokRead;
    // Reopened so that the rows added by the merge are in the data set.
    rows.Close();
    rows.Open();
    if (rows.IsEmpty()) return;
    for (const char *name : { "KOKKU_SOOD_VAL", "SOETUS_VALJA" }) {
        db::Field *f = rows.FindField(QLatin1String(name));
        if (f && f->OnChange) f->OnChange(*f);
    }
    // AfterPost must run either way: posting an edited row triggers it, and if the handlers left
    // no edit open it is called directly.
    if (rows.Editing())
        rows.Post();
    else if (rows.AfterPost)
        rows.AfterPost(rows);
    if (module.quLDokHead.Editing()) module.quLDokHead.Post();
}

void TfmKoondArveteKoostamine::OpenInvoiceWindow(std::unique_ptr<TdmLDokDesktop> &module)
{
    // The module is released only after the window has been constructed. If the constructor
    // throws, the caller still owns the module; afterwards the window does, and the caller's
    // pointer is empty.
    auto *window = new TfmLDokMDI(nullptr, module.get(), &LDokModuleDesc(*module));
    module.release();
    try {
        window->CloseMessage = TLaduFrame::DocClosedMessage;
        window->UpdateState();
        ShowLDokWindowInMain(*window);
    } catch (...) {
        // The window lets the module go (freeing it) and tells nobody.
        window->CloseMessage = 0;
        delete window;
        throw;
    }
}

// Called when an invoice window of an unconfirmed run closes. An id above 0 counts as an invoice
// made. An id of 0 brings up the question whether to stop, unless that was the last invoice, when
// the run simply ends.
void TfmKoondArveteKoostamine::AskCancel(int headId)
{
    if (!m_run.Running) return;
    if (headId > 0) ++m_run.Made;
    if (m_run.Finished) {
        FinishRun();
        return;
    }
    if (headId == 0 && ui::AskYesNo(_("Kas soovite koondarvete koostamist katkestada ?"))) {
        m_run.Cancelled = true;
        FinishRun();
        return;
    }
    BuildNext();
}

void TfmKoondArveteKoostamine::FinishRun()
{
    if (!m_run.Running) return;
    // The callback goes first, so that document windows closed from now on do not reach this run.
    waitForWindow(false);
    setEnabled(true);
    if (QWidget *frame = FrameWindow()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(frame); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        frame->raise();
    }
    try {
        // Read before the reload. If the only document of a group has been invoiced, the group
        // itself must go, so both lists are reloaded; with DOK_ARV 3 only the documents are
        // reopened and the group stays current.
        const bool oneDocument
            = quPartnerid.Active() && db::col::optionalInteger(quPartnerid, "DOK_ARV") == 1;
        if (m_run.AllGroups || m_run.WholeGroup || oneDocument) {
            Refresh();
        } else if (quDokumendid.Active()) {
            quDokumendid.Close();
            quDokumendid.Open();
        }
    } catch (...) {
        // Left set, the flag would make StartRun refuse every later run in this window.
        m_run.Running = false;
        throw;
    }
    m_run.Running = false;

    QString text = _("Koostatud arveid: ") + QString::number(m_run.Made);
    if (m_run.Made > 0) {
        // Only postInvoice sets the numbers, so an unconfirmed run shows just the count. Three
        // confirmed invoices from 101 to 103 read "101...103".
        if (m_run.FirstNr != 0) {
            text += QStringLiteral("\r\n") + _("Arved nr: ") + QString::number(m_run.FirstNr);
            if (m_run.Made > 1 && m_run.LastNr != 0)
                text += QStringLiteral("...") + QString::number(m_run.LastNr);
        }
        const std::pair<const char *, int> counts[] = { { "Trükitud: ", m_run.Printed },
            { "Salvestatud PDF-failina: ", m_run.SavedPdf }, { "Saadetud e-postiga: ", m_run.Mailed } };
        // Outputs that did not happen are left out rather than shown as 0.
        for (const auto &[caption, count] : counts)
            if (count > 0)
                text += QStringLiteral("\r\n") + _(QString::fromUtf8(caption)) + QString::number(count);
    }
    if (m_run.Cancelled) text += QStringLiteral("\r\n\r\n") + _("Protsess katkestatud!");
    ui::ShowMessage(text);
}

namespace warehouse
{

// Keeps a single window: a second call brings the existing one forward with its search and any run
// in progress.
TfmKoondArveteKoostamine *ShowKoondArved(TLaduFrame &main)
{
    QPointer<TfmKoondArveteKoostamine> &window = kaInstance();
    if (!window) {
        window = new TfmKoondArveteKoostamine(nullptr);
        window->ShowInMdiArea(main.MdiArea);
    }
    window->BringToFront();
    return window;
}

void InstallKoondArved()
{
    // Ties the menu command, by its name, to this window, so the main frame needs no direct
    // knowledge of it.
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuKoondArveteKoostamineClick"), [](TLaduFrame &main) { ShowKoondArved(main); });
}

} // namespace warehouse
