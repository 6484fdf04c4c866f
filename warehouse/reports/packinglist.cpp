/*
 * Lists warehouse documents that match the typed filters, with the rows of the current document
 * below, and prints them as packing lists. RunQuery writes both statements but opens only the
 * document query; its AfterOpen handler then opens the row query and hands both to the grids, and
 * its BeforeClose handler takes them away again. Refresh relies on the same two handlers. Printing
 * goes through CreateReport, which works on the window's own queries, with PrintCurrentOnly
 * choosing between one document and all.
 */
#include "warehouse/reports/packinglist.h"

#include "common/finders/filtertext.h"
#include "common/registers/registerdata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/listhooks.h"
#include "common/shell/owncontrols.h"
#include "common/shell/printconfirm.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

TfmMyygiPakkeLehedAru *TfmMyygiPakkeLehedAru::Instance = nullptr;

namespace
{

// Finder kinds: RestoreFormPos stores them on the edits as the "Tag" property, and
// edPartnerFiltBtnClick reads them back to choose the list.
constexpr int kPartnerKind = 14;
constexpr int kOwnWarehouseKind = 8;

QString todayText()
{
    return DateToText(rtl::toDateTime(QDate::currentDate()));
}

// A filter that must name one key: the number, or an error in the words the
// print confirmation uses for a count.
int wholeNumber(const QString &text)
{
    // toInt reports failure for text such as "12a" and for numbers beyond the int range, so
    // neither slips through as 0, the value RunQuery binds for an empty filter.
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) throw EAppError(_("'%s' ei ole sobiv täisarv").replace(QLatin1String("%s"), text));
    return value;
}

void bindFilterParams(db::Query &query, const QList<TFilterParam> &params)
{
    for (const TFilterParam &p : params)
        query.ParamByName(p.name).setValue(p.value);
}

QString withoutHotKey(QString text)
{
    text.remove(QLatin1Char('&'));
    return text;
}

void label(db::DataSet &ds, const char *field, const char *caption)
{
    ds.FieldByName(QLatin1String(field))->DisplayLabel = _(QString::fromUtf8(caption));
}

} // namespace

// Without a company database the queries use that of the main data module. Neither query is opened
// here, so the window starts empty.
TfmMyygiPakkeLehedAru::TfmMyygiPakkeLehedAru(QWidget *owner, db::Database *company)
    : TfmMDIBaas(owner)
{
    Instance = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmMyygiPakkeLehedAru"));
    setWindowTitle(_("Müükidele pakkelehed"));
    db::Database *database = company ? company : &registers::MainDataModule().dbFirma;
    trDokumendid.setDefaultDatabase(database);
    // Read-only, and sees what others commit meanwhile, so Refresh can show new documents without
    // a new transaction. A row being changed elsewhere is read in its last committed version
    // instead of waiting.
    trDokumendid.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    for (db::Query *q : { &quDokumendid, &quDokRead }) {
        q->setDatabase(database);
        q->setTransaction(&trDokumendid);
    }
    quDokumendid.Name = QStringLiteral("quDokumendid");
    quDokRead.Name = QStringLiteral("quDokRead");
    // The current document supplies :L_DOK_HEAD_ID of the row query, which is why RunQuery binds
    // only :LAHTE_LADU there.
    quDokRead.setMaster(&quDokumendid);
    quDokumendid.AfterOpen = [this](db::DataSet &) { quDokumendidAfterOpen(); };
    quDokumendid.BeforeClose = [this](db::DataSet &) { quDokumendidBeforeClose(); };
    quDokRead.AfterOpen = [](db::DataSet &ds) {
        label(ds, "ART_ID", "ArtKood");
        label(ds, "ART_NIMI", "ArtikliNimi");
        label(ds, "SN_NUM", "Partii/Seeria");
        label(ds, "LAOKOHT_KOOD", "Laoaadress");
        label(ds, "YHIK", "Ühik");
        label(ds, "KOGUS", "Kogus");
        ds.FieldByName(QStringLiteral("KOGUS"))->DisplayFormat = QStringLiteral("#,##0.000#");
    };
    build();
    // The information system has nothing to say about a packing list.
    mnuTeabeSysteem->menuAction()->setVisible(false);
    mnuSepTsLingidBefore->setVisible(false);
}

// The queries are members and die before the child models, which Qt deletes in a base destructor,
// so the models must let go of them first. BeforeClose is removed so that closing no longer runs
// the handler that works on the grids and buttons. Instance is cleared only if it still points
// here, as a later window may have replaced it.
TfmMyygiPakkeLehedAru::~TfmMyygiPakkeLehedAru()
{
    if (Instance == this) Instance = nullptr;
    m_documents->setDataSet(nullptr);
    m_rows->setDataSet(nullptr);
    quDokRead.setMaster(nullptr);
    quDokumendid.BeforeClose = nullptr;
    quDokRead.Close();
    quDokumendid.Close();
}

void TfmMyygiPakkeLehedAru::build()
{
    auto *filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("panFilter"));
    auto *row = new QHBoxLayout(filters);
    auto addFilter = [&](QLabel *&caption, const QString &text, QLineEdit *edit, const char *name) {
        caption = new QLabel(text, filters);
        caption->setBuddy(edit);
        edit->setObjectName(QLatin1String(name));
        edit->installEventFilter(this);
        row->addWidget(caption);
        row->addWidget(edit, 1);
    };
    edKuupFilt = new TEditBtn(filters);
    addFilter(lbKuupFilt, _("Kuupäev:"), edKuupFilt, "edKuupFilt");
    edDokNrFilt = new QLineEdit(filters);
    addFilter(lbDokNrFilt, _("Dok.nr:"), edDokNrFilt, "edDokNrFilt");
    edLahteLaduFilt = new TEditBtn(filters);
    addFilter(lbLahteLaduFilt, _("Ladu:"), edLahteLaduFilt, "edLahteLaduFilt");
    edPartnerFilt = new TEditBtn(filters);
    addFilter(lbPartnerFilt, _("Klient:"), edPartnerFilt, "edPartnerFilt");
    // Handlers run through guarded because RunQuery can throw, and an exception must not leave a
    // Qt slot.
    edKuupFilt->OnBtnClick = [this](QObject *) { guarded([this] { edKuupFiltBtnClick(); }); };
    for (TEditBtn *edit : { edLahteLaduFilt, edPartnerFilt })
        edit->OnBtnClick
            = [this, edit](QObject *) { guarded([this, edit] { edPartnerFiltBtnClick(edit); }); };
    // A code typed by hand no longer belongs to the name found before, so the hint goes.
    // textEdited does not fire for setText, so a name put there by the finder survives.
    connect(edPartnerFilt, &QLineEdit::textEdited, edPartnerFilt,
        [this] { edPartnerFilt->setToolTip(QString()); });
    btOtsi = new QPushButton(_("O&tsi"), filters);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    btPuhasta = new QPushButton(_("&Puhasta"), filters);
    btPuhasta->setObjectName(QStringLiteral("btPuhasta"));
    row->addWidget(btOtsi);
    row->addWidget(btPuhasta);
    connect(btOtsi, &QPushButton::clicked, this, [this] { guarded([this] { btOtsiClick(); }); });
    connect(btPuhasta, &QPushButton::clicked, this, [this] { guarded([this] { btPuhastaClick(); }); });
    ClientLayout()->addWidget(filters);

    m_documents = new db::DataSetModel(nullptr, this);
    m_rows = new db::DataSetModel(nullptr, this);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    DBGrid1 = MakeDataSetGrid(Splitter1, "DBGrid1", m_documents);
    DBGrid2 = MakeDataSetGrid(Splitter1, "DBGrid2", m_rows);
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(DBGrid2);
    ClientLayout()->addWidget(Splitter1, 1);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { guarded([this] { DBGrid2DblClick(); }); });
    connect(DBGrid2, &QTableView::doubleClicked, this, [this] { guarded([this] { DBGrid2DblClick(); }); });

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("panButtons"));
    auto *buttonRow = new QHBoxLayout(buttons);
    btTrykiKoik = new QPushButton(_("Trüki kõik"), buttons);
    btTrykiKoik->setObjectName(QStringLiteral("btTrykiKoik"));
    btTrykiAktiivne = new QPushButton(_("Trüki aktiivne"), buttons);
    btTrykiAktiivne->setObjectName(QStringLiteral("btTrykiAktiivne"));
    btAvaDokument = new QPushButton(_("Ava dokument"), buttons);
    btAvaDokument->setObjectName(QStringLiteral("btAvaDokument"));
    buttonRow->addWidget(btTrykiKoik);
    buttonRow->addWidget(btTrykiAktiivne);
    buttonRow->addWidget(btAvaDokument);
    buttonRow->addStretch();
    connect(btTrykiKoik, &QPushButton::clicked, this, [this] { guarded([this] { Trki1Click(); }); });
    connect(btTrykiAktiivne, &QPushButton::clicked, this,
        [this] { guarded([this] { btTrykiAktiivneClick(); }); });
    connect(btAvaDokument, &QPushButton::clicked, this, [this] { guarded([this] { DBGrid2DblClick(); }); });
    ClientLayout()->addWidget(buttons);
    enableButtons(false);
}

void TfmMyygiPakkeLehedAru::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    TSaveCompList *list = SaveCompList();
    // A second call stops here, so that no control is registered twice.
    if (list->FindControl(Splitter1)) return;
    list->AddControl(Splitter1, QString(), QString());
    list->AddControl(edPartnerFilt, QStringLiteral("PARTNER"), QString());
    list->AddControl(edLahteLaduFilt, QStringLiteral("LAHTE_LADU"), QString());
    list->AddControl(edKuupFilt, QStringLiteral("KUUPAEV"), todayText());
    list->AddControl(edDokNrFilt, QStringLiteral("DOK_NR"), QString());
    edPartnerFilt->setProperty("Tag", kPartnerKind);
    edLahteLaduFilt->setProperty("Tag", kOwnWarehouseKind);
}

// Closes the old list before checking anything: a missing date or a bad number leaves the grids
// empty, not filled with the result of an earlier filter.
void TfmMyygiPakkeLehedAru::RunQuery()
{
    TMyHourGlass wait;
    quDokumendid.Close();
    const QString date = edKuupFilt->text().trimmed();
    const QString number = edDokNrFilt->text().trimmed();
    const QString warehouse = edLahteLaduFilt->text().trimmed();
    const QString partner = edPartnerFilt->text().trimmed();
    if (date.isEmpty()) throw EAppError(_("Kuupäeva tingimus vajalik"));

    // Every typed value reaches the statements as a parameter.
    QList<TFilterParam> params;
    // The brackets keep an OR inside a filter expression from loosening the other conditions. The
    // KUUP and NR prefixes keep the parameter names of the two filters apart.
    QString conditions = QStringLiteral("  AND (")
        + FilterTextToParamSQL(
            date, QStringLiteral("LH1.DOK_KUUP"), true, fvkDate, false, QStringLiteral("KUUP"), params)
        + QStringLiteral(")\n");
    if (!number.isEmpty())
        conditions += QStringLiteral("  AND (")
            + FilterTextToParamSQL(
                number, QStringLiteral("LH1.DOK_NR"), false, fvkInteger, false, QStringLiteral("NR"), params)
            + QStringLiteral(")\n");
    const int warehouseId = warehouse.isEmpty() ? 0 : wholeNumber(warehouse);
    const int partnerId = partner.isEmpty() ? 0 : wholeNumber(partner);
    // An empty filter changes the test but keeps the parameter, so the binding below is the same
    // either way. No warehouse gives ">= 0", warehouse 3 gives "= 3", and a typed 0 gives "= 0",
    // since the text decides and not the number. An empty partner gives "> 0", which leaves out
    // documents with partner 0 or null.
    const QString warehouseTest
        = warehouse.isEmpty() ? QStringLiteral(">= :LAHTE_LADU") : QStringLiteral("= :LAHTE_LADU");
    const QString partnerTest
        = partner.isEmpty() ? QStringLiteral("> :PART_ID") : QStringLiteral("= :PART_ID");

    // EXISTS instead of a join lists a document once however many rows match: five rows from
    // warehouse 3 still give one line. It tests neither quantity nor article, so a document can be
    // listed while the stricter row query returns nothing for it.
    quDokumendid.setSQL(
        QStringLiteral(
            "SELECT LH1.L_DOK_HEAD_ID,\n"
            "  COALESCE(NULLIF(TRIM(LH1.DOK_TEG_NIMI), ''), TRIM(LH1.TEH_LIIK_KOOD)) AS DOK_NIMI,\n"
            "  LH1.DOK_NR, LH1.DOK_KUUP, LH1.PART_ID, P.FULL_NAME AS PART_NIMI, LH1.PART_KOHT_ID,\n"
            "  PK.NIMI AS PART_KOHT_NIMI\n"
            "FROM L_DOK_HEAD LH1\n"
            "LEFT JOIN PARTNER P ON P.PART_ID = LH1.PART_ID\n"
            "LEFT JOIN PARTNER_KOHT PK ON PK.PART_ID = LH1.PART_ID AND PK.PART_KOHT_ID = LH1.PART_KOHT_ID\n"
            "WHERE LH1.STATE = 0 AND LH1.MUUDAB_LADU = 1\n")
        + conditions
        + QStringLiteral(
            "  AND EXISTS (SELECT 1 FROM L_DOK_READ LR WHERE LR.L_DOK_HEAD_ID = LH1.L_DOK_HEAD_ID\n"
            "    AND LR.LAHTE_LADU ")
        + warehouseTest + QStringLiteral(")\n  AND LH1.PART_ID ") + partnerTest
        + QStringLiteral("\nORDER BY LH1.DOK_KUUP, LH1.DOK_NR"));
    bindFilterParams(quDokumendid, params);
    quDokumendid.ParamByName(QStringLiteral("LAHTE_LADU")).setValue(warehouseId);
    quDokumendid.ParamByName(QStringLiteral("PART_ID")).setValue(partnerId);

    // The main location is tested in the join and not in the where clause, so that an article
    // without one still appears, with an empty address.
    quDokRead.setSQL(
        QStringLiteral(
            "SELECT LR.ART_ID, A.NIMI AS ART_NIMI, LR.SN_NUM, AL.LAOKOHT_KOOD, A.YHIK, LR.KOGUS\n"
            "FROM L_DOK_READ LR\n"
            "JOIN ARTIKKEL A ON A.ART_ID = LR.ART_ID\n"
            "LEFT JOIN ART_LAOKOHAD AL ON AL.ART_ID = LR.ART_ID AND AL.OMA_LADU_ID = LR.LAHTE_LADU\n"
            "  AND AL.POHIKOHT = 1\n"
            "WHERE LR.L_DOK_HEAD_ID = :L_DOK_HEAD_ID AND LR.KOGUS > 0 AND A.LADUSTATUD = 1\n"
            "  AND LR.LAHTE_LADU ")
        + warehouseTest + QStringLiteral("\nORDER BY LR.REA_NR"));
    quDokRead.ParamByName(QStringLiteral("LAHTE_LADU")).setValue(warehouseId);

    // Kept for paramsText, so that the report names the filters that were run even when the edits
    // have changed since.
    LastKuup = date;
    LastDokNr = number;
    LastLahteLadu = warehouse;
    LastPartner = partner;
    quDokumendid.Open();
}

void TfmMyygiPakkeLehedAru::quDokumendidAfterOpen()
{
    label(quDokumendid, "DOK_NIMI", "Dokument");
    label(quDokumendid, "DOK_NR", "-nr");
    label(quDokumendid, "DOK_KUUP", "Kuupäev");
    label(quDokumendid, "PART_ID", "PartID");
    label(quDokumendid, "PART_NIMI", "KliendiNimi");
    label(quDokumendid, "PART_KOHT_NIMI", "Tarnekoht");
    quDokumendid.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->Visible = false;
    quDokumendid.FieldByName(QStringLiteral("PART_KOHT_ID"))->Visible = false;
    // Opened only now because the rows need a current document for their key.
    quDokRead.Open();
    m_documents->setDataSet(&quDokumendid);
    m_rows->setDataSet(&quDokRead);
    if (!quDokumendid.IsEmpty()) DBGrid1->selectRow(0);
    enableButtons(!quDokumendid.IsEmpty());
}

// The models are detached before anything closes, so no grid reads a closed query, and the rows
// close before the document query they depend on.
void TfmMyygiPakkeLehedAru::quDokumendidBeforeClose()
{
    m_rows->setDataSet(nullptr);
    m_documents->setDataSet(nullptr);
    quDokRead.Close();
    enableButtons(false);
}

void TfmMyygiPakkeLehedAru::enableButtons(bool on)
{
    for (QPushButton *b : { btTrykiKoik, btTrykiAktiivne, btAvaDokument })
        b->setEnabled(on);
}

// Does nothing while no search is open. Reopening runs the last statements with their bound
// values, so edits changed since have no effect, and the selection returns to the first document.
void TfmMyygiPakkeLehedAru::Refresh()
{
    if (!quDokumendid.Active()) return;
    TMyHourGlass wait;
    quDokumendid.Close();
    quDokumendid.Open();
}

// Empty filters are skipped; number 15 and warehouse 3 add "Dok.nr: 15 & Ladu: 3" after the date.
QString TfmMyygiPakkeLehedAru::paramsText() const
{
    QStringList parts;
    const std::pair<const QLabel *, QString> items[] = { { lbKuupFilt, LastKuup }, { lbDokNrFilt, LastDokNr },
        { lbPartnerFilt, LastPartner }, { lbLahteLaduFilt, LastLahteLadu } };
    for (const auto &[caption, value] : items)
        if (!value.isEmpty()) parts << withoutHotKey(caption->text()) + QLatin1Char(' ') + value;
    return parts.join(QStringLiteral(" & "));
}

// Cancelling the setup dialog returns nullptr and frees the report. SetMasterDetail is given
// pointers to the window's queries, so the window must outlive the report.
std::unique_ptr<TfmBaasQReport> TfmMyygiPakkeLehedAru::CreateReport()
{
    auto report = std::make_unique<TfmSimpleDynQReport>();
    TfmBaasPrintSetup setup(this);
    setup.Report = report.get();
    if (ui::execModal(&setup) != ui::mrOk) return nullptr;
    report->QuickRep1->ReportTitle = _("Müükide pakkelehed");
    report->qrlAruParams->Caption = paramsText();
    report->SetMasterDetail(&quDokumendid, &quDokRead, true, true, false, !PrintCurrentOnly);
    return report;
}

QString TfmMyygiPakkeLehedAru::GetDokTyyp()
{
    return QStringLiteral(" ARUANNE");
}

QString TfmMyygiPakkeLehedAru::GetTehLiik()
{
    return QString();
}

void TfmMyygiPakkeLehedAru::btOtsiClick()
{
    RunQuery();
}

void TfmMyygiPakkeLehedAru::btPuhastaClick()
{
    SaveCompList()->RestoreDefaults();
    // The default registered in RestoreFormPos is the day of that call; a window left open past
    // midnight would otherwise get yesterday's date.
    edKuupFilt->setText(todayText());
    edPartnerFilt->setToolTip(QString());
}

void TfmMyygiPakkeLehedAru::btTrykiAktiivneClick()
{
    PrintCurrentOnly = true;
    // Reset in a destructor, so that the flag falls back to false even when printing throws;
    // otherwise the next "Trüki kõik" would print a single document.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset { PrintCurrentOnly };
    Trki1Click();
}

void TfmMyygiPakkeLehedAru::edKuupFiltBtnClick()
{
    PickDateForEdit(edKuupFilt);
}

void TfmMyygiPakkeLehedAru::edPartnerFiltBtnClick(TEditBtn *edit)
{
    QString name;
    const QString code = ListChooseByKind(edit->property("Tag").toInt(), edit->text(), &trDokumendid, name);
    // An empty code leaves the edit's text and hint as they were.
    if (code.isEmpty()) return;
    edit->setText(code);
    edit->setToolTip(name);
}

// Serves both grids and the open button, since the lower rows belong to the current document.
// Without a document id or a main window it does nothing.
void TfmMyygiPakkeLehedAru::DBGrid2DblClick()
{
    if (!quDokumendid.Active() || quDokumendid.IsEmpty()) return;
    const db::Field *id = quDokumendid.FieldByName(QStringLiteral("L_DOK_HEAD_ID"));
    if (id->IsNull() || !fmMainLadu) return;
    fmMainLadu->DocRouter().OpenLDok(id->AsInteger());
}

void TfmMyygiPakkeLehedAru::UpdateFilterOnKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) RunQuery();
}

bool TfmMyygiPakkeLehedAru::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == edKuupFilt || watched == edDokNrFilt || watched == edLahteLaduFilt
            || watched == edPartnerFilt)) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries KeypadModifier, which would fail the NoModifier
        // test; Shift and Ctrl still count and block the search.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        guarded([&] { UpdateFilterOnKeyDown(key->key(), modifiers); });
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

namespace warehouse
{

// When a window is already open, area is not used: that window comes to the front with its filters
// and result kept.
TfmMyygiPakkeLehedAru *ShowPackingList(QMdiArea *area)
{
    TfmMyygiPakkeLehedAru *window = TfmMyygiPakkeLehedAru::Instance;
    if (!window) {
        window = new TfmMyygiPakkeLehedAru(nullptr);
        window->ShowInMdiArea(area);
    }
    window->BringToFront();
    return window;
}

void InstallPackingList()
{
    TLaduFrame::InstallCommand(QStringLiteral("mnuTanasteMyykidePakkeLeht1Click"),
        [](TLaduFrame &main) { ShowPackingList(main.MdiArea); });
}

} // namespace warehouse
