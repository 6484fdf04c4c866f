/*
 * Asks for the parameters, runs the Intrastat statement and shows the result in three linked
 * grids. ShowIntrastatAru copies the dialog's values into a new window and starts the report; the
 * same window serves two reports, told apart by FKoikLiikumised. When quAruanne opens, its rows
 * are gathered into m_result and copied into a header table and a row table, and the query is
 * closed. After that the current header filters the rows and the current row drives the document
 * rows below. m_loaded suspends this chain while the tables are refilled.
 */
#include "warehouse/reports/intrastatwin.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/dbcore/tradelookups.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/intrastatprint.h"
#include "warehouse/reports/reportperiod.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

const QString frb_intrastatTitle = QStringLiteral("Intrastat");
const QString frb_movementsTitle = QStringLiteral("Kauba lähetamised / saabumised");

// Describes one column of an in-memory table: frb_define uses name, type and size, frb_label uses
// title and format. An empty format sets no pattern.
struct FrbColumn {
    const char *name;
    db::FieldType type;
    int size;
    const char *title;
    const char *format;
};

// The summed rows as the report statement gives them, with the names of
// the codes beside them.
const FrbColumn frb_rowColumns[] = {
    { "VOOG", db::FieldType::String, 1, "Voog", "" },
    { "ISTAT_TEH_LIIK_KOOD", db::FieldType::String, 3, "TehLiik", "" },
    { "ISTAT_TEH_LIIK_NIMI", db::FieldType::String, 100, "TehinguLiikNimi", "" },
    { "INCOTERM_KOOD", db::FieldType::String, 10, "TarneKlausel", "" },
    { "INCOTERM_NIMI", db::FieldType::String, 100, "TarneKlauselNimi", "" },
    { "INCOTERM_KOHT", db::FieldType::String, 100, "TarneKoht", "" },
    { "TRANSP_LIIK_ID", db::FieldType::Integer, 0, "TranspLiik", "" },
    { "TRANSP_LIIK_NIMI", db::FieldType::String, 100, "TranspordiLiikNimi", "" },
    { "LAHTE_RIIK", db::FieldType::String, 10, "LähteRiik", "" },
    { "SIHT_RIIK", db::FieldType::String, 10, "SihtRiik", "" },
    { "ART_RIIGI_KOOD_P", db::FieldType::String, 10, "ArtPäritoluRiik", "" },
    { "CN8", db::FieldType::String, 10, "Kaubakood_CN8", "" },
    { "CN8_NIMI", db::FieldType::String, 255, "CN8_Nimi", "" },
    { "VAL_KOOD", db::FieldType::String, 3, "Val", "" },
    { "KOKKU_SOOD_VAL", db::FieldType::Float, 0, "KaubaarveSumma", "#,##0.00" },
    { "NETOKAAL", db::FieldType::Float, 0, "NetoKaal", "#,##0.00##" },
    { "KOGUS", db::FieldType::Float, 0, "KN_Kogus", "#,##0.00##" },
    { "KN_YHIK_KOOD", db::FieldType::String, 3, "KN_Ühik", "" },
    { "SOETUS_SUMMA", db::FieldType::Float, 0, "SoetusSumma", "#,##0.00" },
};

// One header stands for a flow together with the company's country on that side, so the same flow
// can occur with several countries.
const FrbColumn frb_headerColumns[] = {
    { "VOOG", db::FieldType::String, 1, "Voog", "" },
    { "VOOG_NIMI", db::FieldType::String, 20, "Selgitus", "" },
    { "OMA_RIIGI_KOOD", db::FieldType::String, 10, "OmaLaduRiik", "" },
};

// N is deduced from the array, so a column added to a list is picked up without a count to
// maintain. It must run before CreateDataSet, which builds the table from these definitions.
template <size_t N> void frb_define(db::MemTable &table, const char *name, const FrbColumn (&columns)[N])
{
    table.Name = QString::fromLatin1(name);
    for (const FrbColumn &c : columns)
        table.addField(QString::fromLatin1(c.name), c.type, c.size);
}

// Runs after CreateDataSet, when the fields exist. A column the dataset does not have is passed
// over.
template <size_t N> void frb_label(db::DataSet &ds, const FrbColumn (&columns)[N])
{
    for (const FrbColumn &c : columns)
        if (db::Field *f = ds.FindField(QString::fromLatin1(c.name))) {
            // Titles hold letters such as ä and Ü and are read as UTF-8; names and formats are
            // plain ASCII.
            f->DisplayLabel = QString::fromUtf8(c.title);
            f->DisplayFormat = QString::fromLatin1(c.format);
        }
}

// The country register decides; without a main data module nothing is an
// EU country, so the Intrastat report shows nothing rather than guesses.
bool frb_isEu(const QString &code)
{
    // The pointers are tested from left to right, so the register is asked only when both the
    // module and its caches exist.
    return dmTolvarMainData && dmTolvarMainData->Caches && dmTolvarMainData->Caches->IsEuCountry(code);
}

} // namespace

// --- the parameter dialog ---------------------------------------------------------------------------

TfmIntrastatAruParams::TfmIntrastatAruParams(int mode, QWidget *owner)
    : QDialog(owner)
    , FMode(mode)
{
    setObjectName(QStringLiteral("fmIntrastatAruParams"));
    // Mode 1 is the report of all movements; any other mode is the Intrastat report.
    setWindowTitle(_(mode == 1 ? frb_movementsTitle : QStringLiteral("Intrastat aruande parameetrid")));
    auto *column = new QVBoxLayout(this);

    auto *period = new QHBoxLayout;
    edPerAlgus = warehouse::MakeReportDateEdit(this, "edPerAlgus");
    edPerLopp = warehouse::MakeReportDateEdit(this, "edPerLopp");
    period->addWidget(edPerAlgus);
    period->addWidget(new QLabel(QStringLiteral("-"), this));
    period->addWidget(edPerLopp);
    auto *form = new QFormLayout;
    form->addRow(_(QStringLiteral("Periood:")), period);
    column->addLayout(form);

    rgrSuund = new QGroupBox(_(QStringLiteral("Suund")), this);
    rgrSuund->setObjectName(QStringLiteral("rgrSuund"));
    auto *directions = new QVBoxLayout(rgrSuund);
    const QString items[] = { QStringLiteral("Lähetamine + Saabumine"), QStringLiteral("Lähetamine"),
        QStringLiteral("Saabumine") };
    // The button's index is the direction itself: 0 both, 1 dispatch, 2 arrival. CheckParams
    // stores it in FSuund and the settings save the group's choice, so reordering the items
    // changes the meaning of saved settings.
    for (int i = 0; i < 3; ++i) {
        rbSuund[i] = new QRadioButton(_(items[i]), rgrSuund);
        directions->addWidget(rbSuund[i]);
    }
    // Gives a choice to start from before the remembered settings are loaded.
    rbSuund[0]->setChecked(true);
    column->addWidget(rgrSuund);

    cbTehLiikMaaratud = new QCheckBox(_(QStringLiteral("Intrastat tehinguliik määratud")), this);
    cbTehLiikMaaratud->setObjectName(QStringLiteral("cbTehLiikMaaratud"));
    column->addWidget(cbTehLiikMaaratud);

    auto *lower = new QFormLayout;
    column->addLayout(lower);
    cbEsitusValuuta = warehouse::MakeReportCurrencyCombo(this);
    lower->addRow(_(QStringLiteral("Esitusval:")), cbEsitusValuuta);

    pnlPartner = new QWidget(this);
    pnlPartner->setObjectName(QStringLiteral("pnlPartner"));
    auto *partnerForm = new QFormLayout(pnlPartner);
    partnerForm->setContentsMargins(0, 0, 0, 0);
    edPartner = warehouse::MakeReportFinderEdit(pnlPartner, "edPartner", 14);
    partnerForm->addRow(_(QStringLiteral("Partner:")), edPartner);
    column->addWidget(pnlPartner);
    // The Intrastat report is never for one partner.
    pnlPartner->setVisible(mode == 1);

    // OK goes through btOkClick, so the dialog is accepted after its values have been checked and
    // saved.
    column->addLayout(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { btOkClick(); }));

    // Each control is tied to a key and a default. Loading comes after the last AddControl, since
    // a control registered later would miss its remembered value.
    SaveCompList = warehouse::MakeReportSettings(this);
    SaveCompList->AddControl(edPerAlgus, QStringLiteral("KUUP_ALATES"), QString());
    SaveCompList->AddControl(edPerLopp, QStringLiteral("KUUP_KUNI"), QString());
    SaveCompList->AddControl(rgrSuund, QStringLiteral("SUUND"), QStringLiteral("0"));
    SaveCompList->AddControl(cbTehLiikMaaratud, QStringLiteral("ISTAT_TEH_LIIK_OK"), QStringLiteral("false"));
    SaveCompList->AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"), warehouse::BaseCurrencyToday());
    // The partner is remembered for the movements report; in the other mode the hidden field is
    // left out of the settings.
    if (mode == 1) SaveCompList->AddControl(edPartner, QStringLiteral("PARTNER"), QString());
    warehouse::LoadReportSettings(*SaveCompList, GetParamsSection());
    adjustSize();
}

TfmIntrastatAruParams::~TfmIntrastatAruParams() = default;

// Each mode has a section of its own, so the period and direction chosen for one report do not
// overwrite those of the other. Loading and saving both take the name from here.
QString TfmIntrastatAruParams::GetParamsSection() const
{
    return FMode == 1 ? QStringLiteral("LAHETAM_SAABUM_ARU") : QStringLiteral("INTRASTAT_ARU");
}

QString TfmIntrastatAruParams::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText();
}

// Reads the controls into the F members that ShowIntrastatAru copies. It stops at the first value
// it refuses and returns false; members set before that point keep their new values, so they are
// to be used only after true.
bool TfmIntrastatAruParams::CheckParams()
{
    if (!warehouse::ReadPeriod(edPerAlgus, edPerLopp, FPerAlgus, FPerLopp)) return false;
    // Starts from -1 so that a group with no button checked is noticed, and not taken for
    // direction 0.
    FSuund = -1;
    for (int i = 0; i < 3; ++i)
        if (rbSuund[i]->isChecked()) FSuund = i;
    if (FSuund < 0) {
        rbSuund[0]->setFocus();
        ui::ShowMessage(_(QStringLiteral("Määrake suund")));
        return false;
    }
    FTehLiikOk = cbTehLiikMaaratud->isChecked();
    // Cleared on each attempt: a partner accepted earlier must not survive when the field is
    // emptied. 0 means no partner restriction.
    FPartId = 0;
    if (FMode != 1) return true;
    const QString partner = edPartner->text().trimmed();
    // An empty field is valid and leaves the id at 0, which gives the movements of all partners.
    if (partner.isEmpty()) return true;
    // The id reaches the statement as a number or not at all.
    if (!IsIntText(partner) || StrToIntChecked(partner) <= 0) {
        edPartner->setFocus();
        ui::ShowMessage(_(QStringLiteral("'%1' ei ole sobiv täisarv")).arg(partner));
        return false;
    }
    // The text has passed the checks above: "125" arrives here as 125, while "12a", "0" and "-5"
    // have been refused.
    FPartId = StrToIntChecked(partner);
    return true;
}

void TfmIntrastatAruParams::btOkClick()
{
    // Checking comes first, so values that were refused do not replace the remembered ones.
    if (!CheckParams()) return;
    SaveCompList->SaveToIni(GetParamsSection());
    done(ui::mrOk);
}

// --- the report window ------------------------------------------------------------------------------

TfmIntrastatAru::TfmIntrastatAru(TLaduFrame *main, QWidget *owner)
    : TfmLihtAruBaas(owner)
    , FReportCode(QStringLiteral("INTRASTAT"))
    , m_main(main)
{
    setObjectName(QStringLiteral("fmIntrastatAru"));
    setWindowTitle(_(frb_intrastatTitle));
    ReportTitle = windowTitle();
    // Both the transaction and the query need the company database. Without the module the window
    // can still be built, but its query has no database assigned here.
    if (dmTolvarMainData) {
        trAruanne->setDefaultDatabase(&dmTolvarMainData->dbFirma);
        quAruanne->setDatabase(&dmTolvarMainData->dbFirma);
    }
    // Takes its database from quAruanne, so it has to be created after that database is set; it
    // also shares the transaction.
    quDetLiikumised = std::make_unique<db::Query>(quAruanne->database(), trAruanne.get());
    quDetLiikumised->Name = QStringLiteral("quDetLiikumised");

    frb_define(tamAruPais, "tamAruPais", frb_headerColumns);
    frb_define(tamAruanne, "tamAruanne", frb_rowColumns);
    // The tables are opened once here and stay open; later loads empty and refill them.
    tamAruPais.CreateDataSet();
    tamAruanne.CreateDataSet();
    frb_label(tamAruPais, frb_headerColumns);
    frb_label(tamAruanne, frb_rowColumns);
    // The flow is already shown in the header grid, and all visible rows share it. The field stays
    // in the table because the filter reads it.
    tamAruanne.FieldByName(QStringLiteral("VOOG"))->Visible = false;
    tamAruanne.setFilter([this](db::DataSet &row) { return tamAruanneFilterRecord(row); });
    tamAruanne.setFiltered(true);
    // The document rows depend on the current summed row, so their query is closed before its
    // master goes away.
    tamAruanne.BeforeClose = [this](db::DataSet &) { quDetLiikumised->Close(); };
    tamAruPais.AfterScroll = [this](db::DataSet &) { tamAruPaisAfterScroll(); };
    // The whole filling of the window hangs on this event: opening quAruanne is enough to load new
    // data.
    quAruanne->AfterOpen = [this](db::DataSet &) { quAruanneAfterOpen(); };
    // The query takes its parameters from the current row of tamAruanne, so moving between summed
    // rows changes the document rows shown.
    quDetLiikumised->setMaster(&tamAruanne);
    quDetLiikumised->AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "DOK_TYYP_KOOD", QStringLiteral("DokTüüp") },
                { "DOK_TEG_NIMI", QStringLiteral("DokTegNimi") },
                { "DOK_TEG_NR", QStringLiteral("DokTegNr") }, { "DOK_KUUP", QStringLiteral("DokKuup") },
                { "PART_ID", QStringLiteral("PartID") }, { "PART_NIMI", QStringLiteral("PartNimi") },
                { "ART_ID", QStringLiteral("ArtKood") }, { "LISASTR", QStringLiteral("DokReaSelgitus") },
                { "KOGUS", QStringLiteral("Kogus") }, { "YHIK", QStringLiteral("Ühik") },
                { "NETOKAAL", QStringLiteral("NetoKaal") }, { "KN_KOGUS", QStringLiteral("KN_Kogus") },
                { "KN_YHIK_KOOD", QStringLiteral("KN_Ühik") } });
        // These ids are hidden from the user but must stay in the query, as
        // dgrDetLiikumisedDblClick opens the document by them.
        for (const char *hidden : { "L_DOK_HEAD_ID", "L_DOK_READ_ID" })
            if (db::Field *f = ds.FindField(QString::fromLatin1(hidden))) f->Visible = false;
    };
    // Makes the summed rows, not the query, the data of the base window's report; quAruanne is
    // closed as soon as it has been read.
    SetReportDataSet(&tamAruanne);

    // The headers above the summed rows, the document rows below them.
    splGrids = new QSplitter(Qt::Vertical, Panel1);
    splGrids->setObjectName(QStringLiteral("splGrids"));
    m_headerModel = new db::DataSetModel(&tamAruPais, this);
    dgrAruPais = MakeDataSetGrid(splGrids, "dgrAruPais", m_headerModel);
    splGrids->addWidget(dgrAruPais);
    // The base window has placed DBGrid1 in the panel's layout. It is taken out first and then put
    // into the splitter, between the headers and the document rows.
    Panel1->layout()->removeWidget(DBGrid1);
    splGrids->addWidget(DBGrid1);
    m_detailModel = new db::DataSetModel(quDetLiikumised.get(), this);
    dgrDetLiikumised = MakeDataSetGrid(splGrids, "dgrDetLiikumised", m_detailModel);
    splGrids->addWidget(dgrDetLiikumised);
    // When the window grows, the extra height is shared 1 : 3 : 2, so 60 more pixels go as about
    // 10 to the headers, 30 to the summed rows and 20 to the document rows.
    splGrids->setStretchFactor(0, 1);
    splGrids->setStretchFactor(1, 3);
    splGrids->setStretchFactor(2, 2);
    Panel1->layout()->addWidget(splGrids);
    // A few parameter lines above three grids: the grids get the height,
    // the headers room for the flows of two or three countries.
    Splitter1->setSizes({ 80, 480 });
    splGrids->setSizes({ 110, 220, 150 });
    connect(dgrDetLiikumised, &QTableView::doubleClicked, this,
        [this] { guarded([this] { dgrDetLiikumisedDblClick(); }); });
}

TfmIntrastatAru::~TfmIntrastatAru()
{
    // The tables outlive the detail query among the members: their events
    // must not reach it while they go.
    tamAruanne.BeforeClose = nullptr;
    tamAruPais.AfterScroll = nullptr;
    quAruanne->AfterOpen = nullptr;
    // The models point at datasets that are members of this window, and the child widgets are
    // destroyed after the members. Detaching here keeps the grids from reading datasets that are
    // gone.
    m_detailModel->setDataSet(nullptr);
    m_headerModel->setDataSet(nullptr);
    SetReportDataSet(nullptr);
    // The link to the master is cut before closing, so the query no longer refers to tamAruanne
    // when the members are destroyed.
    quDetLiikumised->setMaster(nullptr);
    quDetLiikumised->Close();
}

// Gathers the window's parameters for the functions that build the statements, the parameter
// lines, the caption and the print. All go through here, so they describe the same report.
warehouse::TIntrastatSettings TfmIntrastatAru::Settings() const
{
    warehouse::TIntrastatSettings s;
    s.suund = FSuund;
    // A date of 0 means not set and leaves a null QDate in the settings; SetPeriod in turn leaves
    // such a date empty on the printed form.
    if (FPerAlgus > 0) s.perAlgus = rtl::toQDate(FPerAlgus);
    if (FPerLopp > 0) s.perLopp = rtl::toQDate(FPerLopp);
    s.tehLiikOk = FTehLiikOk;
    s.esitusVal = FEsitusVal;
    s.koikLiikumised = FKoikLiikumised;
    // The partner counts in the movements report alone; otherwise 0 is passed even if FPartId
    // holds a value.
    s.partId = FKoikLiikumised ? FPartId : 0;
    s.companyCountry = dmMainData ? dmMainData->GetCompanyCountryCode() : QString();
    return s;
}

void TfmIntrastatAru::BuildSql(QStringList &sql)
{
    const warehouse::TIntrastatSettings settings = Settings();
    const QString refused = warehouse::CheckIntrastatSettings(settings);
    // Refused settings raise an error before either statement is replaced, so the two queries do
    // not end up with different parameters.
    if (!refused.isEmpty()) throw EAppError(_(refused));
    sql = QStringList { warehouse::BuildIntrastatQuery(settings) };
    // The detail query is closed before its text is changed. Both statements come from the same
    // settings, so the document rows are chosen by the same conditions as the sums above them.
    quDetLiikumised->Close();
    quDetLiikumised->setSQL(warehouse::BuildIntrastatDetailQuery(settings));
}

void TfmIntrastatAru::SetParams()
{
    const warehouse::TIntrastatSettings settings = Settings();
    // The list is rebuilt in full; without clearing, each run would add its lines below the old
    // ones.
    lbAruParams->clear();
    for (const QString &line : warehouse::IntrastatParamLines(settings))
        lbAruParams->addItem(line);
    setWindowTitle(warehouse::IntrastatCaption(settings));
}

// Turns the opened query into the contents of the two tables. Filtering and controls are off
// during the work, and both the normal and the failing path turn them on again.
void TfmIntrastatAru::quAruanneAfterOpen()
{
    TMyHourGlass wait;
    // While this is false, tamAruPaisAfterScroll does nothing and the filter accepts all rows, so
    // appending headers does not set off refiltering of half-filled tables.
    m_loaded = false;
    // With the filter on, a row just appended could be hidden at once, as its header is added
    // later.
    tamAruanne.setFiltered(false);
    tamAruPais.DisableControls();
    tamAruanne.DisableControls();
    try {
        // Starts from an empty result; AddIntrastatRows adds to what it is given, so a refresh
        // would otherwise count the old rows again.
        m_result = {};
        warehouse::AddIntrastatRows(
            m_result, warehouse::ReadIntrastatRows(*quAruanne), FKoikLiikumised, &frb_isEu);
        tamAruPais.EmptyTable();
        tamAruanne.EmptyTable();
        // Without the module the codes are shown and the name columns stay empty.
        TTradeLookupsModule *names = dmMainData ? dmMainData->TradeLookups.get() : nullptr;
        // Writes to the row being appended, so it is used between Append and Post.
        const auto set = [this](const char *name, const QVariant &value) {
            tamAruanne.FieldByName(QString::fromLatin1(name))->setValue(value);
        };
        for (const warehouse::TIntrastatRow &r : m_result.rows) {
            tamAruanne.Append();
            set("VOOG", r.voog);
            set("ISTAT_TEH_LIIK_KOOD", r.tehLiik);
            set("INCOTERM_KOOD", r.incoterm);
            set("INCOTERM_KOHT", r.incotermKoht);
            set("TRANSP_LIIK_ID", r.transpLiik);
            set("LAHTE_RIIK", r.lahteRiik);
            set("SIHT_RIIK", r.sihtRiik);
            set("ART_RIIGI_KOOD_P", r.paritoluRiik);
            set("CN8", r.cn8);
            set("CN8_NIMI", r.cn8Nimi);
            set("VAL_KOOD", r.valKood);
            set("KOKKU_SOOD_VAL", r.kokkuSoodVal);
            set("NETOKAAL", r.netokaal);
            set("KOGUS", r.kogus);
            set("KN_YHIK_KOOD", r.knYhik);
            set("SOETUS_SUMMA", r.soetusSumma);
            if (names) {
                if (!r.tehLiik.isEmpty()) set("ISTAT_TEH_LIIK_NIMI", names->GetIntrastatKindName(r.tehLiik));
                if (!r.incoterm.isEmpty()) set("INCOTERM_NIMI", names->GetIncotermName(r.incoterm, 0));
                if (r.transpLiik != 0) set("TRANSP_LIIK_NIMI", names->GetTransportKindName(r.transpLiik));
            }
            tamAruanne.Post();
        }
        // The headers are copied in the order of m_result.headers; printing picks its header from
        // that same list.
        for (const warehouse::TIntrastatHeader &h : m_result.headers) {
            tamAruPais.Append();
            tamAruPais.FieldByName(QStringLiteral("VOOG"))->setAsString(h.voog);
            // The flow's name is translated for the screen here, while m_result keeps the
            // untranslated text that the print data receives.
            tamAruPais.FieldByName(QStringLiteral("VOOG_NIMI"))->setAsString(_(h.voogNimi));
            tamAruPais.FieldByName(QStringLiteral("OMA_RIIGI_KOOD"))->setAsString(h.omaRiik);
            tamAruPais.Post();
        }
    } catch (...) {
        // Puts the window back into a working state before passing the error on: each
        // DisableControls needs its EnableControls, or the grids would stay frozen.
        m_loaded = true;
        tamAruanne.setFiltered(true);
        tamAruanne.EnableControls();
        tamAruPais.EnableControls();
        throw;
    }
    // Everything needed is now in m_result and the tables, so the query need not stay open.
    quAruanne->Close();
    // Set before First, so that the move to the first header already counts as a normal scroll.
    m_loaded = true;
    tamAruPais.First();
    tamAruPais.EnableControls();
    // The filter is turned on when the current header is settled, and First then goes to the first
    // row that belongs to it.
    tamAruanne.setFiltered(true);
    tamAruanne.First();
    tamAruanne.EnableControls();
    // Opened last, when tamAruanne stands on a visible row, so the document rows match the
    // selection from the start.
    quDetLiikumised->Open();
}

void TfmIntrastatAru::tamAruPaisAfterScroll()
{
    // During a load the headers scroll as they are appended; quAruanneAfterOpen does the
    // refiltering itself at the end.
    if (!m_loaded) return;
    // The filter reads the current header; turning it off and on re-reads
    // every row against the header now current.
    tamAruanne.DisableControls();
    tamAruanne.setFiltered(false);
    tamAruanne.setFiltered(true);
    // The row that was current may belong to another header and be hidden now, so the selection
    // moves to the first row that passes.
    tamAruanne.First();
    tamAruanne.EnableControls();
    // Runs the row table's scroll handler, if one is set, after the new set of rows is in place.
    if (tamAruanne.AfterScroll) tamAruanne.AfterScroll(tamAruanne);
}

// Decides whether a summed row belongs to the current header. The print data applies the same rule
// to its own tables, so a change here needs the same change there for screen and paper to agree.
bool TfmIntrastatAru::tamAruanneFilterRecord(db::DataSet &row) const
{
    if (!m_loaded) return true;
    // Without headers there is nothing a row could belong to, so none is shown.
    if (!tamAruPais.Active() || tamAruPais.IsEmpty()) return false;
    const QString voog = tamAruPais.FieldByName(QStringLiteral("VOOG"))->AsString();
    if (row.FieldByName(QStringLiteral("VOOG"))->AsString() != voog) return false;
    // The company's side is the departure for flow L and the destination otherwise. Under a header
    // L / EE, a row L from EE to FI is shown and a row L from LV to FI is not.
    const QString own = row.FieldByName(voog == QLatin1String("L") ? QStringLiteral("LAHTE_RIIK")
                                                                   : QStringLiteral("SIHT_RIIK"))
                            ->AsString();
    return own == tamAruPais.FieldByName(QStringLiteral("OMA_RIIGI_KOOD"))->AsString();
}

// The common path of print, preview and PDF. It prints from m_result, not from the grids, so the
// filter on the screen does not limit the rows handed over.
bool TfmIntrastatAru::PrintWithForm(int kind, const QString &fileName)
{
    if (!CanPrint()) return false;
    // A closed header table or a negative position gives 0, which the print data takes as the
    // first header. The value matters only if the user picks "Valitud".
    const int header = tamAruPais.Active() ? qMax(0, tamAruPais.RecNo()) : 0;
    return warehouse::PrintIntrastatWithForm(this, FReportCode, Settings(), m_result, header, kind, fileName);
}

// The argument is not used, and neither is the result: giving up in the setup dialog simply ends
// the command.
void TfmIntrastatAru::Print(int)
{
    PrintWithForm(1, QString());
}

void TfmIntrastatAru::Preview()
{
    PrintWithForm(2, QString());
}

// The flag is not used. False tells the caller that no file was written because printing was not
// possible or the user gave up.
bool TfmIntrastatAru::ExportPdf(const QString &fileName, bool)
{
    return PrintWithForm(3, fileName);
}

bool TfmIntrastatAru::PrepareExport(TBaasTxtExport &exporter)
{
    // The document rows are offered ticked; a summed row or header ticked
    // as well brings every column of its table above its document rows.
    exporter.AddDataSet(quDetLiikumised.get(), _(QStringLiteral("Detailid")), true, true, false);
    exporter.AddDataSet(&tamAruanne, _(QStringLiteral("Read")), true, false, true);
    // All three datasets are offered as they stand: tamAruanne is filtered at this point, so its
    // rows are those of the header selected on the screen.
    exporter.AddDataSet(&tamAruPais, _(QStringLiteral("Päis (suund)")), true, false, true);
    return true;
}

void TfmIntrastatAru::Refresh()
{
    TMyHourGlass wait;
    // A successful load has already closed the query, but one that failed while filling leaves it
    // open; closing first makes sure that Open runs again and fires AfterOpen.
    quAruanne->Close();
    quAruanne->Open();
}

void TfmIntrastatAru::dgrDetLiikumisedDblClick()
{
    // A double click can also land on an empty grid, or in a window made without a main window;
    // both are ignored.
    if (!quDetLiikumised->Active() || quDetLiikumised->IsEmpty() || !m_main) return;
    const db::Field *head = quDetLiikumised->FieldByName(QStringLiteral("L_DOK_HEAD_ID"));
    // A row without a document id has no document to open.
    if (head->IsNull() || head->AsInteger() <= 0) return;
    TMyHourGlass wait;
    // The row id lets the document open at the very line that was clicked.
    m_main->DocRouter().OpenLDokAtRow(
        head->AsInteger(), quDetLiikumised->FieldByName(QStringLiteral("L_DOK_READ_ID"))->AsInteger(), false);
}

namespace warehouse
{

// Returns null when the user cancels the dialog, in which case no window is created. Otherwise the
// window has the main window as its owner, and the caller gets a pointer it does not have to
// delete.
TfmIntrastatAru *ShowIntrastatAru(TLaduFrame &main, int mode)
{
    TfmIntrastatAruParams dialog(mode, &main);
    if (ui::execModal(&dialog) != ui::mrOk) return nullptr;
    auto *window = new TfmIntrastatAru(&main);
    // The parameters are copied before the report runs, because Settings reads them from the
    // window when the statements are built; the dialog itself is gone once this function returns.
    window->FSuund = dialog.FSuund;
    window->FPerAlgus = dialog.FPerAlgus;
    window->FPerLopp = dialog.FPerLopp;
    window->FTehLiikOk = dialog.FTehLiikOk;
    window->FEsitusVal = dialog.GetEsitusValuuta();
    // In the other mode both members keep their defaults.
    if (mode == 1) {
        window->FKoikLiikumised = true;
        window->FPartId = dialog.FPartId;
    }
    warehouse::RunAndShowReport(window, main.MdiArea);
    return window;
}

} // namespace warehouse
