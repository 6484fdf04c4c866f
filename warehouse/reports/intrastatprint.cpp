/*
 * Prints an Intrastat result through a print form the user picks. PrintIntrastatWithForm has
 * MakeIStatPrintData open three in-memory tables, run the setup dialog and copy headers, rows and
 * period into them, and then prints, previews or writes a PDF by kind. The rows table takes the
 * rows of all flows at once; its filter reads the current header, so a move in the header table
 * has to refilter it. The dialog puts the chosen form straight into the print data and returns the
 * all-or-selected choice through a reference. The order is open, choose, fill, print, close.
 */
#include "warehouse/reports/intrastatprint.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/tradelookups.h"
#include "common/designers/descchoosers.h"
#include "common/designers/printdesigner.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/printconfirm.h"
#include "common/shell/savecomplist.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/reports/intrastat.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace warehouse
{

namespace
{

// Two fixed decimals for money: 1234.5 reads as 1,234.50 in this pattern.
const QString kAmountFormat = QStringLiteral("#,##0.00");
// Two to four decimals for weights and quantities: 2.5 becomes 2.50, while 2.1234 keeps all four.
const QString kQuantityFormat = QStringLiteral("#,##0.00##");

// Sets a text field of the row being added, so the call belongs between Append and Post.
void isText(db::DataSet &ds, const char *name, const QString &value)
{
    ds.FieldByName(QString::fromLatin1(name))->setAsString(value);
}

void isFloat(db::DataSet &ds, const char *name, double value)
{
    ds.FieldByName(QString::fromLatin1(name))->setAsFloat(value);
}

// The checked button's place among the group's radio buttons; -1 none.
int isItemIndex(QGroupBox *group)
{
    // The index follows the order in which the buttons were created in the group, so in the setup
    // dialog 0 is "Kõik" and 1 is "Valitud". Adding a button before them would shift the meaning
    // of the index and of the printAll test in btOKClick.
    const QList<QRadioButton *> buttons = group->findChildren<QRadioButton *>();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked()) return i;
    return -1;
}

// An index outside the group leaves the current choice as it is; with two buttons, 2 or -1 changes
// nothing.
void isSetItemIndex(QGroupBox *group, int index)
{
    const QList<QRadioButton *> buttons = group->findChildren<QRadioButton *>();
    if (index >= 0 && index < buttons.size()) buttons.at(index)->setChecked(true);
}

// A button handler at the dialog's boundary: the error is shown and the
// dialog stays.
void isGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        // Everything is caught here because a Qt signal handler must not let an exception escape
        // into the event loop.
        ui::showCurrentException();
    }
}

} // namespace

// --- the print data ------------------------------------------------------------------------

TfmIStatPrinterData::TfmIStatPrinterData(QObject *owner)
    : TFormListPrinterData(DokKlass, owner)
{
    setObjectName(QStringLiteral("fmIStatPrinterData"));
    // The table and field names are what a print form refers to, so renaming one here breaks the
    // forms that use it.
    ARU_PARAM.Name = QStringLiteral("ARU_PARAM");
    ARU_PARAM.addField(QStringLiteral("PER_ALGUS"), db::FieldType::Date);
    ARU_PARAM.addField(QStringLiteral("PER_LOPP"), db::FieldType::Date);

    DOKUMENDI_PAIS.Name = QStringLiteral("DOKUMENDI_PAIS");
    DOKUMENDI_PAIS.addField(QStringLiteral("VOOG"), db::FieldType::String, 1);
    DOKUMENDI_PAIS.addField(QStringLiteral("VOOG_NIMI"), db::FieldType::String, 20);
    DOKUMENDI_PAIS.addField(QStringLiteral("OMA_RIIGI_KOOD"), db::FieldType::String, 10);
    // Labels are set in AfterOpen rather than here in the constructor, so they are applied again
    // each time the table is opened.
    DOKUMENDI_PAIS.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(
            ds, { { "VOOG", "Voog" }, { "VOOG_NIMI", "Selgitus" }, { "OMA_RIIGI_KOOD", "OmaLaduRiik" } });
    };
    // A form that runs through the headers prints each with its own rows.
    DOKUMENDI_PAIS.AfterScroll = [this](db::DataSet &) { showCurrentHeaderRows(); };

    DOKUMENDI_READ.Name = QStringLiteral("DOKUMENDI_READ");
    // One entry per field of the rows table; the size counts for strings and is 0 for numbers.
    // AddRow fills these fields by name, so a field added here needs its line there, and its label
    // below.
    const struct {
        const char *name;
        db::FieldType type;
        int size;
    } rowFields[] = {
        { "VOOG", db::FieldType::String, 1 },
        { "ISTAT_TEH_LIIK_KOOD", db::FieldType::String, 3 },
        { "ISTAT_TEH_LIIK_NIMI", db::FieldType::String, 100 },
        { "INCOTERM_KOOD", db::FieldType::String, 10 },
        { "INCOTERM_NIMI", db::FieldType::String, 100 },
        { "INCOTERM_KOHT", db::FieldType::String, 100 },
        { "TRANSP_LIIK_ID", db::FieldType::Integer, 0 },
        { "TRANSP_LIIK_NIMI", db::FieldType::String, 100 },
        { "LAHTE_RIIK", db::FieldType::String, 10 },
        { "SIHT_RIIK", db::FieldType::String, 10 },
        { "ART_RIIGI_KOOD_P", db::FieldType::String, 10 },
        { "CN8", db::FieldType::String, 10 },
        { "CN8_NIMI", db::FieldType::String, 255 },
        { "VAL_KOOD", db::FieldType::String, 3 },
        { "KOKKU_SOOD_VAL", db::FieldType::Float, 0 },
        { "NETOKAAL", db::FieldType::Float, 0 },
        { "KOGUS", db::FieldType::Float, 0 },
        { "KN_YHIK_KOOD", db::FieldType::String, 3 },
        { "SOETUS_SUMMA", db::FieldType::Float, 0 },
    };
    for (const auto &f : rowFields)
        DOKUMENDI_READ.addField(QString::fromLatin1(f.name), f.type, f.size);
    DOKUMENDI_READ.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "VOOG", "Voog" }, { "ISTAT_TEH_LIIK_KOOD", "TehLiik" },
                { "ISTAT_TEH_LIIK_NIMI", "TehinguLiikNimi" }, { "INCOTERM_KOOD", "TarneKlausel" },
                { "INCOTERM_NIMI", "TarneKlauselNimi" }, { "INCOTERM_KOHT", "TarneKoht" },
                { "TRANSP_LIIK_ID", "TranspLiik" }, { "TRANSP_LIIK_NIMI", "TranspordiLiikNimi" },
                { "LAHTE_RIIK", "LähteRiik" }, { "SIHT_RIIK", "SihtRiik" },
                { "ART_RIIGI_KOOD_P", "ArtPäritoluRiik" }, { "CN8", "Kaubakood_CN8" },
                { "CN8_NIMI", "CN8_Nimi" }, { "VAL_KOOD", "Val" }, { "KOKKU_SOOD_VAL", "KaubaarveSumma" },
                { "NETOKAAL", "NetoKaal" }, { "KOGUS", "KN_Kogus" }, { "KN_YHIK_KOOD", "KN_Ühik" },
                { "SOETUS_SUMMA", "SoetusSumma" } });
        // The formats change how the numbers are displayed, not the values that AddRow stores.
        ds.FieldByName(QStringLiteral("KOKKU_SOOD_VAL"))->DisplayFormat = kAmountFormat;
        ds.FieldByName(QStringLiteral("SOETUS_SUMMA"))->DisplayFormat = kAmountFormat;
        ds.FieldByName(QStringLiteral("NETOKAAL"))->DisplayFormat = kQuantityFormat;
        ds.FieldByName(QStringLiteral("KOGUS"))->DisplayFormat = kQuantityFormat;
    };
    // The rows of the current header: same flow, and the company's side
    // country (departure of a dispatch, destination of an arrival) is the
    // header's.
    DOKUMENDI_READ.setFilter([this](db::DataSet &ds) {
        // Without a current header no row belongs anywhere, so all are hidden. This also covers
        // the case where MakeIStatPrintData added no header.
        if (!DOKUMENDI_PAIS.Active() || DOKUMENDI_PAIS.IsEmpty()) return false;
        const QString flow = db::col::text(DOKUMENDI_PAIS, "VOOG");
        if (db::col::text(ds, "VOOG") != flow) return false;
        // For flow L the company's side is the country of departure, for other flows the
        // destination. With a header L / EE, a row L with LAHTE_RIIK EE passes whatever its
        // SIHT_RIIK is, while a row L departing from LV stays out.
        const char *own = flow == QLatin1String("L") ? "LAHTE_RIIK" : "SIHT_RIIK";
        return db::col::text(ds, own) == db::col::text(DOKUMENDI_PAIS, "OMA_RIIGI_KOOD");
    });

    // The names given here repeat the Name of each table; both have to change together.
    AddDataSet(QStringLiteral("ARU_PARAM"), &ARU_PARAM);
    AddDataSet(QStringLiteral("DOKUMENDI_PAIS"), &DOKUMENDI_PAIS);
    AddDataSet(QStringLiteral("DOKUMENDI_READ"), &DOKUMENDI_READ);
}

TfmIStatPrinterData::~TfmIStatPrinterData()
{
    // The handler captures this and refilters the rows table, so it is detached before the tables
    // start to close.
    DOKUMENDI_PAIS.AfterScroll = nullptr;
    try {
        // Closing happens here and not in the base destructor, because by then the override of
        // CloseClassData could no longer be reached and the tables would be gone. Errors are
        // swallowed since an exception leaving a destructor ends the program.
        CloseData();
    } catch (...) {
    }
}

void TfmIStatPrinterData::OpenClassData()
{
    for (db::MemTable *table : { &ARU_PARAM, &DOKUMENDI_PAIS, &DOKUMENDI_READ })
        table->CreateDataSet();
    // The filter function was set in the constructor but takes effect from here. It reads
    // DOKUMENDI_PAIS, which is why the header table is created before the filter is turned on.
    DOKUMENDI_READ.setFiltered(true);
}

void TfmIStatPrinterData::CloseClassData()
{
    // Closes in the reverse order of opening, so the rows go while the header table their filter
    // reads is still open.
    for (db::MemTable *table : { &DOKUMENDI_READ, &DOKUMENDI_PAIS, &ARU_PARAM })
        table->Close();
}

// Adds one flow header. The order of the calls is the order in which a form running through the
// headers prints them.
void TfmIStatPrinterData::AddHeader(const TIntrastatHeader &header)
{
    DOKUMENDI_PAIS.Append();
    isText(DOKUMENDI_PAIS, "VOOG", header.voog);
    isText(DOKUMENDI_PAIS, "VOOG_NIMI", header.voogNimi);
    isText(DOKUMENDI_PAIS, "OMA_RIIGI_KOOD", header.omaRiik);
    DOKUMENDI_PAIS.Post();
}

// Copies one result row and looks up the names of its codes. It does not check that a header
// exists for the row: a row that matches none stays in the table but is hidden by the filter.
void TfmIStatPrinterData::AddRow(const TIntrastatRow &row)
{
    TTradeLookupsModule *names = Main()->TradeLookups.get();
    DOKUMENDI_READ.Append();
    isText(DOKUMENDI_READ, "VOOG", row.voog);
    isText(DOKUMENDI_READ, "ISTAT_TEH_LIIK_KOOD", row.tehLiik);
    isText(DOKUMENDI_READ, "INCOTERM_KOOD", row.incoterm);
    isText(DOKUMENDI_READ, "INCOTERM_KOHT", row.incotermKoht);
    DOKUMENDI_READ.FieldByName(QStringLiteral("TRANSP_LIIK_ID"))->setAsInteger(row.transpLiik);
    // Names are an addition to the codes: without the lookup module, or for an empty code or a
    // transport kind of 0, the name field is left unset and the row is still stored.
    if (names) {
        if (!row.tehLiik.isEmpty())
            isText(DOKUMENDI_READ, "ISTAT_TEH_LIIK_NIMI", names->GetIntrastatKindName(row.tehLiik));
        if (!row.incoterm.isEmpty())
            isText(DOKUMENDI_READ, "INCOTERM_NIMI", names->GetIncotermName(row.incoterm, 0));
        if (row.transpLiik != 0)
            isText(DOKUMENDI_READ, "TRANSP_LIIK_NIMI", names->GetTransportKindName(row.transpLiik));
    }
    isText(DOKUMENDI_READ, "LAHTE_RIIK", row.lahteRiik);
    isText(DOKUMENDI_READ, "SIHT_RIIK", row.sihtRiik);
    isText(DOKUMENDI_READ, "ART_RIIGI_KOOD_P", row.paritoluRiik);
    isText(DOKUMENDI_READ, "CN8", row.cn8);
    isText(DOKUMENDI_READ, "CN8_NIMI", row.cn8Nimi);
    isText(DOKUMENDI_READ, "VAL_KOOD", row.valKood);
    isFloat(DOKUMENDI_READ, "KOKKU_SOOD_VAL", row.kokkuSoodVal);
    isFloat(DOKUMENDI_READ, "NETOKAAL", row.netokaal);
    isFloat(DOKUMENDI_READ, "KOGUS", row.kogus);
    isText(DOKUMENDI_READ, "KN_YHIK_KOOD", row.knYhik);
    isFloat(DOKUMENDI_READ, "SOETUS_SUMMA", row.soetusSumma);
    DOKUMENDI_READ.Post();
}

// Appends the one row of ARU_PARAM, so it is to be called once for each opening of the data; a
// second call would add a second period.
void TfmIStatPrinterData::SetPeriod(const QDate &start, const QDate &end)
{
    ARU_PARAM.Append();
    if (start.isValid()) ARU_PARAM.FieldByName(QStringLiteral("PER_ALGUS"))->setValue(start);
    if (end.isValid()) ARU_PARAM.FieldByName(QStringLiteral("PER_LOPP"))->setValue(end);
    ARU_PARAM.Post();
}

void TfmIStatPrinterData::showCurrentHeaderRows()
{
    // The header table can scroll while the rows table is closed, during opening or closing for
    // instance; there is nothing to refilter then.
    if (!DOKUMENDI_READ.Active()) return;
    // Switching the filter off and on makes the table test each row again, this time against the
    // header that is now current. Without it the rows of the previous header would remain.
    DOKUMENDI_READ.setFiltered(false);
    DOKUMENDI_READ.setFiltered(true);
    DOKUMENDI_READ.First();
}

void TfmIStatPrinterData::BeforeFormPrint()
{
    // The form starts from the first header whatever the appends left current.
    if (DOKUMENDI_PAIS.Active()) DOKUMENDI_PAIS.First();
    // Called directly as well, so the rows match the header even when First did not have to move
    // and no scroll event came.
    showCurrentHeaderRows();
}

void InstallIStatPrinterData()
{
    // The registered function creates a separate object for each request and hands its ownership
    // to the caller.
    RegisterPrinterData(
        TfmIStatPrinterData::DokKlass, [] { return std::make_unique<TfmIStatPrinterData>(); });
}

// Rewrites formId, oma and name in place, so the setup dialog shows and saves the settled choice
// and not the remembered one. The data has to be open, since its form lists decide.
void LoadIStatPrintForm(TfmIStatPrinterData &data, int &formId, bool &oma, QString &name)
{
    data.SettleFormChoice(formId, oma, name, TFormListPrinterData::TUnsetFormId::NotPositive);
}

// --- the print setup -----------------------------------------------------------------------

TfmIStatPrintSetup::TfmIStatPrintSetup(
    QWidget *owner, const QString &reportCode, bool &printAll, int kind, TfmIStatPrinterData *printerData)
    : QDialog(owner)
    , m_section(reportCode)
    , m_data(printerData)
    , m_printAll(printAll)
{
    setObjectName(QStringLiteral("fmIStatPrintSetup"));
    setWindowTitle(_("Printimise seaded"));
    auto *layout = new QVBoxLayout(this);
    auto *formRow = new QHBoxLayout;
    formRow->addWidget(new QLabel(_("Trükivorm: "), this));
    lblTrykiVormNimi = new QLabel(_("(valige trükivorm)"), this);
    lblTrykiVormNimi->setObjectName(QStringLiteral("lblTrykiVormNimi"));
    formRow->addWidget(lblTrykiVormNimi, 1);
    btValiTrykiVorm = new QPushButton(QStringLiteral("..."), this);
    btValiTrykiVorm->setObjectName(QStringLiteral("btValiTrykiVorm"));
    btValiTrykiVorm->setToolTip(_("Trükivormi valik"));
    btValiTrykiVorm->setFixedWidth(24);
    btValiTrykiVorm->setAutoDefault(false);
    formRow->addWidget(btValiTrykiVorm);
    layout->addLayout(formRow);

    rgTryki = new QGroupBox(_("Trüki"), this);
    rgTryki->setObjectName(QStringLiteral("rgTryki"));
    auto *radios = new QGridLayout(rgTryki);
    radios->addWidget(new QRadioButton(_("Kõik"), rgTryki), 0, 0);
    radios->addWidget(new QRadioButton(_("Valitud"), rgTryki), 0, 1);
    layout->addWidget(rgTryki);

    auto *buttons = new QHBoxLayout;
    btPrinter = new QPushButton(_("Printer"), this);
    btPrinter->setObjectName(QStringLiteral("btPrinter"));
    btPrinter->setAutoDefault(false);
    btOK = new QPushButton(_("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(_("Loobu"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btPrinter);
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btValiTrykiVorm, &QPushButton::clicked, this,
        [this] { isGuarded([this] { btValiTrykiVormClick(); }); });
    connect(btPrinter, &QPushButton::clicked, this, [this] { isGuarded([this] { btPrinterClick(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { isGuarded([this] { btOKClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Choosing a printer makes no sense for a PDF file (kind 3), and without print data there is
    // nowhere to keep the printer settings.
    btPrinter->setVisible(m_data && kind != 3);
    // The caller's value is the starting point; settings loaded below may replace it.
    isSetItemIndex(rgTryki, printAll ? 0 : 1);

    m_settings
        = std::make_unique<TSaveCompList>([] { return TfmEelistused::GetCompanySettingsFile(); }, this);
    // The settings object keeps the addresses of these strings: loading fills them and saving
    // reads them. They are declared before m_settings in the class, so they outlive it.
    m_settings->AddParameter(&m_savedId, QStringLiteral("TRYKIVORM_ID"), QString());
    m_settings->AddParameter(&m_savedOma, QStringLiteral("TRYKIVORM_OMA"), QString());
    m_settings->AddControl(rgTryki, QStringLiteral("TRYKI_KOIK"), QString());
    m_settings->LoadFromIni(m_section, TfmEelistused::GetCompanySettingsFile());
    // If loading left neither button checked, the caller's choice is restored, so that one of the
    // two is always selected.
    if (isItemIndex(rgTryki) < 0) isSetItemIndex(rgTryki, printAll ? 0 : 1);
    if (!m_savedId.trimmed().isEmpty()) {
        bool ok = false;
        // Text that is not a number becomes id 0, that is, no remembered form. Saved values "17"
        // and "1" give the company's form 17; "17" and "0" give the common form 17.
        const int id = m_savedId.trimmed().toInt(&ok);
        FFormId = ok ? id : 0;
        FFormOma = m_savedOma.trimmed() == QLatin1String("1");
    }
    // Comes after loading, because the remembered id is what gets settled against the form lists;
    // before it the id would still be 0.
    if (m_data) LoadIStatPrintForm(*m_data, FFormId, FFormOma, FFormName);
    showFormName();
}

// Defined here, where TSaveCompList is a complete type; the header has just a forward declaration,
// which unique_ptr cannot delete through.
TfmIStatPrintSetup::~TfmIStatPrintSetup() = default;

void TfmIStatPrintSetup::showFormName()
{
    // With no form chosen the label keeps its "(valige trükivorm)" prompt. The prefix tells the
    // company's form from a common one, since both lists may use the same id.
    if (FFormId > 0) lblTrykiVormNimi->setText((FFormOma ? _("Oma: ") : _("Üld: ")) + FFormName);
}

void TfmIStatPrintSetup::btValiTrykiVormClick()
{
    if (!dmMainData) return;
    // The chooser works on both databases, each through its own transaction. They are declared
    // before it and so are still there when it is destroyed.
    db::Transaction common(&dmMainData->dbMainData);
    db::Transaction company(&dmMainData->dbFirma);
    TfmTrykkOmaYld chooser(this, TfmIStatPrinterData::DokKlass, &common, &company);
    // Copying a common form into the company belongs to the designers, not
    // to a print command.
    if (chooser.btKopeeri) chooser.btKopeeri->hide();
    // The chooser numbers the places 1 for common and 2 for company; FFormOma is converted to that
    // here and back again below.
    chooser.LocateCurrent(FFormId, FFormOma ? 2 : 1);
    // A confirmed dialog without a positive id counts as no choice, and the previous form stays.
    if (ui::service().execModal(chooser) != ui::mrOk || chooser.ChosenId <= 0) return;
    FFormId = chooser.ChosenId;
    FFormOma = chooser.ChosenPlace == 2;
    FFormName = chooser.ChosenName;
    showFormName();
}

void TfmIStatPrintSetup::btPrinterClick()
{
    if (!m_data) return;
    TReportPrinterDialog &dialog = *m_data->ReportPrinterDialog1;
    // The settings go into the print data, not the dialog, so they survive its closing. They are
    // marked for use only if the printer setup was confirmed.
    if (ReportPrinterSetup(this, dialog.PrinterSettings)) dialog.UsePrinterSettings = true;
}

void TfmIStatPrintSetup::btOKClick()
{
    // Leaves the dialog open without saving, so a form id passed on by OK is always positive.
    if (FFormId <= 0) {
        ui::messageBox(ui::mtWarning, ui::titleOf(ui::mtWarning), _("Valige trükivorm!"), ui::mbOK);
        return;
    }
    if (m_data) {
        m_data->FFormId = FFormId;
        m_data->FFormOma = FFormOma;
    }
    m_printAll = isItemIndex(rgTryki) == 0;
    // The strings registered with m_settings must be filled before SaveToIni, which writes what
    // they hold at that moment.
    m_savedId = QString::number(FFormId);
    m_savedOma = FFormOma ? QStringLiteral("1") : QStringLiteral("0");
    m_settings->SaveToIni(m_section, TfmEelistused::GetCompanySettingsFile());
    // Closing comes last: if saving raises an error, isGuarded shows it and the dialog remains
    // open.
    done(ui::mrOk);
}

// --- the command ---------------------------------------------------------------------------

std::unique_ptr<TfmIStatPrinterData> MakeIStatPrintData(QWidget *parent, const QString &reportCode,
    const TIntrastatSettings &settings, const TIntrastatResult &result, int currentHeader, int kind)
{
    auto data = std::make_unique<TfmIStatPrinterData>();
    // Declared after data and so destroyed before it: each early return below closes the data
    // while the object still exists.
    TPrintDataCloser closer { data.get() };
    // Opening precedes the setup dialog because the form count and the settling of the remembered
    // form need the loaded form lists.
    if (!data->OpenData()) return nullptr;
    if (data->FormCount() == 0) {
        ui::messageBox(ui::mtInformation, ui::titleOf(ui::mtInformation),
            _("Ühtegi trükivormi ei ole kirjeldatud!"), ui::mbOK);
        return nullptr;
    }
    // The dialog holds a reference to this variable, which is why it is declared outside the
    // dialog's block.
    bool printAll = true;
    {
        TfmIStatPrintSetup setup(parent, reportCode, printAll, kind, data.get());
        if (ui::service().execModal(setup) != ui::mrOk) return nullptr;
    }
    TMyHourGlass wait;
    data->DOKUMENDI_PAIS.DisableControls();
    data->DOKUMENDI_READ.DisableControls();
    if (printAll) {
        for (const TIntrastatHeader &header : result.headers)
            data->AddHeader(header);
    } else if (currentHeader >= 0 && size_t(currentHeader) < result.headers.size()) {
        // An index outside the list adds no header: with two headers, 0 and 1 are valid and 2
        // gives an empty header table, so the filter then hides all rows.
        data->AddHeader(result.headers[size_t(currentHeader)]);
    }
    // Every row goes in; the table shows those of the current header.
    for (const TIntrastatRow &row : result.rows)
        data->AddRow(row);
    data->DOKUMENDI_READ.EnableControls();
    data->DOKUMENDI_PAIS.EnableControls();
    data->SetPeriod(settings.perAlgus, settings.perLopp);
    // Releases the data from the closer, so the caller receives it open and becomes responsible
    // for closing it.
    closer.data = nullptr;
    return data;
}

bool PrintIntrastatWithForm(QWidget *parent, const QString &reportCode, const TIntrastatSettings &settings,
    const TIntrastatResult &result, int currentHeader, int kind, const QString &fileName)
{
    std::unique_ptr<TfmIStatPrinterData> data
        = MakeIStatPrintData(parent, reportCode, settings, result, currentHeader, kind);
    if (!data) return false;
    // Takes over the closing that MakeIStatPrintData gave up, also when PrintOrSave raises an
    // error.
    TPrintDataCloser closer { data.get() };
    TMyHourGlass wait;
    return data->PrintOrSave(kind, fileName);
}

} // namespace warehouse
