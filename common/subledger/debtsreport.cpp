/*
 * Collects the options of a debts and prepayments report in a modal dialog, runs the query and
 * spreads the result over three memory tables: items, header rows and totals by currency. The
 * dialog and the window share one set of parameter fields, which RunDebtsReport copies across
 * before it builds the ageing columns and runs the report. Opening the query binds its parameters
 * in quAruReadBeforeOpen and then fills the tables in FillReport. When grouped, the upper grid
 * shows header rows and the lower one the items of the current header; ungrouped, the items move
 * to the upper grid. FTaitmisel keeps the table filters and the scroll handler quiet while the
 * tables are being filled.
 */
#include "common/subledger/debtsreport.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/desktop/entrysearch.h"
#include "common/finders/filtertext.h"
#include "common/finders/otsija.h"
#include "common/reportfilters/arumem.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <array>
#include <bitset>
#include <cmath>
#include <map>
#include <tuple>

namespace
{

// Holds the one callback that SetPaymentFileOpener stores and the menu action reads. It is empty
// until someone sets it, so a caller has to test it before the call.
subledger::TPaymentFileOpener &paymentFileOpener()
{
    // A static inside the function is constructed on first use, so the callback can be set during
    // start-up whatever the order in which other globals are initialised.
    static subledger::TPaymentFileOpener opener;
    return opener;
}

// The buttons become children of the group in the order of items. GroupIndex and SetGroupIndex
// count them in that order, so the place of an item in the list is its stored and tested value. No
// button is down at first.
QGroupBox *radioGroup(QWidget *owner, const char *name, const QString &title, const QStringList &items)
{
    auto *group = new QGroupBox(title, owner);
    group->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(group);
    for (const QString &item : items)
        layout->addWidget(new QRadioButton(item, group));
    return group;
}

// Parks each double ampersand as a control character while the single ones are removed, then puts
// it back as one. "&Debts && credits" becomes "Debts & credits"; without the parking both
// ampersands of the pair would be lost.
QString stripHotKey(QString caption)
{
    // "&&" is a literal ampersand, a single one marks the hot key.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

// Gives an empty text when the preferences are not there, so the dialog can still pass something
// to the date parser.
QString dateSeparators()
{
    return ProgramPreferences() ? ProgramPreferences()->DateSeparators : QString();
}

// Blank input gives 0, which the later tests for a number above 0 read as no restriction. Other
// text is trimmed and left to StrToIntChecked.
int wholeOrZero(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? 0 : StrToIntChecked(trimmed);
}

// The amounts of one header or totals row; a column that never received an
// amount stays empty.
struct DebtAmounts {
    std::array<double, subledger::AmountColumnCount> value {};
    std::bitset<subledger::AmountColumnCount> given;
    void add(int column, double amount)
    {
        // An amount of 0 also marks its column as given, so an item of 0.00 shows as a zero and
        // not as an empty cell.
        value[size_t(column)] += amount;
        given.set(size_t(column));
    }
};

// Positions in AmountColumnNames, also used for the four labels in buildTables. The three lists
// must keep the same order, or amounts land under the wrong heading.
enum AmountColumn { cSaldo = 0, cEttemaks = 1, cVolg = 2, cYleAja = 3 };

// The table must already be in an appended or edited record. Columns without an amount are skipped
// and keep the null of the new record; writing 0 there would hide the difference between no amount
// and a zero sum.
void writeAmounts(db::DataSet &table, const DebtAmounts &amounts)
{
    const QStringList names = subledger::AmountColumnNames();
    for (int i = 0; i < subledger::AmountColumnCount; ++i)
        if (amounts.given[size_t(i)]) table.FieldByName(names.at(i))->setAsFloat(amounts.value[size_t(i)]);
}

} // namespace

// --- the dialog --------------------------------------------------------------------------

TfmDebKredVolgAruPar::TfmDebKredVolgAruPar(QWidget *owner, const QString &key, const QString &caption)
    : QDialog(owner)
    , m_key(key)
{
    setObjectName(QStringLiteral("fmDebKredVolgAruPar"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    // Returns the widget with its own type, so one expression can create, name and assign it to a
    // typed member.
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    int row = 0;
    // Captures row by reference and moves it on after the field is placed, so the order of the
    // calls is the order on screen.
    const auto addRow = [&](const QString &label, QWidget *field) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row++, 1);
    };
    edALLKONTO_NR = named(new TEditBtn(this), "edALLKONTO_NR");
    addRow(_(QStringLiteral("Allkonto:")), edALLKONTO_NR);
    edLEPING_ID = named(new TEditBtn(this), "edLEPING_ID");
    addRow(_(QStringLiteral("Leping:")), edLEPING_ID);
    edKontod = named(new QLineEdit(this), "edKontod");
    addRow(_(QStringLiteral("Konto(d): kui tühi, siis kõik võlapoole kontod")), edKontod);
    ed_P_KUUP_LOPP = named(new TEditBtn(this), "ed_P_KUUP_LOPP");
    addRow(_(QStringLiteral("Kuupäev:")), ed_P_KUUP_LOPP);
    edMurdePaevad = named(new QLineEdit(this), "edMurdePaevad");
    grid->addWidget(
        new QLabel(_(QStringLiteral("Võla vanuseline jaotus: päevi üle tähtaja (-3,0,7,21):")), this), row++,
        0, 1, 2);
    grid->addWidget(edMurdePaevad, row++, 0, 1, 2);

    auto *options = new QHBoxLayout;
    layout->addLayout(options);
    rgrGrupeeri = radioGroup(this, "rgrGrupeeri", _(QStringLiteral("Grupeeri")),
        { _(QStringLiteral("(ei)")), _(QStringLiteral("Allkonto")), _(QStringLiteral("Allkonto + Leping")) });
    rgrNaitaSaldod = radioGroup(this, "rgrNaitaSaldod", _(QStringLiteral("Näita saldosid")),
        { _(QStringLiteral("(kõik)")), _(QStringLiteral("Positiivsed")), _(QStringLiteral("Mittenullised")),
            _(QStringLiteral("Negatiivsed")) });
    auto *boxes = new QWidget(this);
    auto *boxLayout = new QVBoxLayout(boxes);
    cbSEO_ARVE_ID = named(new QCheckBox(_(QStringLiteral("Arveviited eraldi")), boxes), "cbSEO_ARVE_ID");
    cbSEO_LEPING_ID = named(new QCheckBox(_(QStringLiteral("Lepingud eraldi")), boxes), "cbSEO_LEPING_ID");
    cbKANDEREAD_ERALDI
        = named(new QCheckBox(_(QStringLiteral("Kanderead eraldi")), boxes), "cbKANDEREAD_ERALDI");
    for (QCheckBox *box : { cbSEO_ARVE_ID, cbSEO_LEPING_ID, cbKANDEREAD_ERALDI })
        boxLayout->addWidget(box);
    options->addWidget(rgrGrupeeri);
    options->addWidget(boxes);
    options->addWidget(rgrNaitaSaldod);

    frAruParamsMem1 = named(new TfrAruParamsMem(this), "frAruParamsMem1");
    layout->addWidget(frAruParamsMem1);
    frAruParamsMem1->FrameResize();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btOk = named(new QPushButton(_(QStringLiteral("&Ok")), this), "btOk");
    btCancel = named(new QPushButton(_(QStringLiteral("&Loobu")), this), "btCancel");
    btOk->setDefault(true);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);

    // Shows an exception here and does not let it leave the handler, as Qt does not support
    // exceptions passing through its signal delivery.
    const auto guard = [](const std::function<void()> &handler) {
        try {
            handler();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    connect(btOk, &QPushButton::clicked, this, [this, guard] { guard([this] { btOkClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A change of choice toggles two buttons, the one going up and the one going down. Testing the
    // flag makes the handler run once, when the new choice is already set.
    for (QRadioButton *button : rgrGrupeeri->findChildren<QRadioButton *>())
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on) rgrGrupeeriClick();
        });
    edALLKONTO_NR->OnBtnClick = [this, guard](QObject *) { guard([this] { edALLKONTO_NRBtnClick(); }); };
    edLEPING_ID->OnBtnClick = [this, guard](QObject *) { guard([this] { edLEPING_IDBtnClick(); }); };

    // The list asks for the settings file through a function and not through a stored name.
    // LoadParams and SaveParams both work on this list, so a control not added below is neither
    // restored nor remembered.
    m_controls = std::make_unique<TSaveCompList>([this] { return GetSettingsFile(); }, this);
    TSaveCompList &list = *m_controls;
    list.AddControl(edALLKONTO_NR, QStringLiteral("ALLKONTO"), QString());
    list.AddControl(edLEPING_ID, QStringLiteral("LEPING"), QString());
    // The radio groups are kept by position, so reordering their buttons would change the meaning
    // of values already saved.
    list.AddControl(rgrGrupeeri, QStringLiteral("GRUPEERI"), QStringLiteral("1"));
    list.AddControl(cbSEO_ARVE_ID, QStringLiteral("ARVED_ERALDI"), QStringLiteral("true"));
    list.AddControl(cbSEO_LEPING_ID, QStringLiteral("LEPINGUD_ERALDI"), QString());
    list.AddControl(cbKANDEREAD_ERALDI, QStringLiteral("KANDEREAD_ERALDI"), QString());
    list.AddControl(edKontod, QStringLiteral("KONTOD"), QString(), 2);
    list.AddControl(ed_P_KUUP_LOPP, QStringLiteral("LOPUKUUPAEV"), QString(), 1);
    list.AddControl(rgrNaitaSaldod, QStringLiteral("NAITA_SALDOD"), QStringLiteral("0"));
    list.AddControl(edMurdePaevad, QStringLiteral("MURDEPAEVAD"), QString());
    // Comes after the last AddControl, so that the defaults reach the whole list.
    list.RestoreDefaults();
}

// Defined here, where TSaveCompList is a complete type, as the unique_ptr that owns the list needs
// for its deletion.
TfmDebKredVolgAruPar::~TfmDebKredVolgAruPar() = default;

QString TfmDebKredVolgAruPar::GetSettingsFile() const
{
    return GetReportSettingsFile();
}

// Fills the controls from the given list, or from the settings section named by the report key
// when the pointer is null. The key differs by report kind, so the two reports remember their
// options apart.
void TfmDebKredVolgAruPar::LoadParams(QStringList *list)
{
    // The frame gets the control list before any values are loaded. Its callback disables the Ok
    // button for as long as the frame is in edit mode; btOkClick tests the same button.
    frAruParamsMem1->Setup(m_key, m_controls.get(), [this](TfrAruParamsMem *frame) {
        // No relative-date keyword reaches the report.
        btOk->setEnabled(!frame->EditMode());
    });
    if (list)
        m_controls->LoadFromStrings(*list);
    else
        m_controls->LoadFromIni(m_key, GetSettingsFile());
    // Called directly because loading may leave the chosen button as it was. No toggled signal
    // would come then, and the dependent controls would keep a stale enabled state.
    rgrGrupeeriClick();
}

// The counterpart of LoadParams: a given list is emptied first and receives the values, a null
// pointer sends them to the settings file.
void TfmDebKredVolgAruPar::SaveParams(QStringList *list)
{
    if (list) {
        list->clear();
        m_controls->SaveToStrings(*list, false, false);
    } else {
        m_controls->SaveToIni(m_key, GetSettingsFile());
    }
}

// Gives the position of the button that is down, or -1 when none is. Callers that need a usable
// number raise it to 0 with qMax.
int TfmDebKredVolgAruPar::GroupIndex(const QGroupBox *group)
{
    const QList<QRadioButton *> buttons = group->findChildren<QRadioButton *>();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons.at(i)->isChecked()) return i;
    return -1;
}

// An index outside the group is ignored and leaves the present choice standing. Setting one button
// raises the others, as buttons with the same parent exclude each other.
void TfmDebKredVolgAruPar::SetGroupIndex(QGroupBox *group, int index)
{
    const QList<QRadioButton *> buttons = group->findChildren<QRadioButton *>();
    if (index >= 0 && index < buttons.size()) buttons.at(index)->setChecked(true);
}

// Keeps the controls that depend on the grouping in step with it: 0 is no grouping, 1 sub-account,
// 2 sub-account and contract.
void TfmDebKredVolgAruPar::rgrGrupeeriClick()
{
    const int grouping = GroupIndex(rgrGrupeeri);
    const bool grouped = grouping > 0;
    // Grouped by contract means contracts apart, by sub-account alone not.
    cbSEO_LEPING_ID->setEnabled(!grouped);
    // Without grouping the user's own tick is left alone. With grouping the box is disabled and
    // shows what the grouping implies.
    if (grouped) cbSEO_LEPING_ID->setChecked(grouping == 2);
    // The balance choice filters header rows, and those exist only in a grouped report.
    rgrNaitaSaldod->setEnabled(grouped);
}

void TfmDebKredVolgAruPar::edALLKONTO_NRBtnClick()
{
    // The search needs both the finder and the main data with its transaction; without either the
    // button does nothing.
    if (!dmOtsija || !dmTolvarMainData) return;
    QString name;
    int number = 0;
    dmOtsija->FindPartnerAllkonto(
        edALLKONTO_NR->text(), dmTolvarMainData->trBaasAndmed, name, &number, QStringLiteral("0"));
    // The number starts at 0, so the edit keeps its text unless the search gives a positive
    // number.
    if (number > 0) edALLKONTO_NR->setText(QString::number(number));
}

void TfmDebKredVolgAruPar::edLEPING_IDBtnClick()
{
    if (!dmOtsija || !dmTolvarMainData) return;
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    const QString key = dmOtsija->FindByKind(6, edLEPING_ID->text(), &dmTolvarMainData->trBaasAndmed, intKey,
        name, true, false, extra1, extra2, extra3, nullptr, QString());
    // An empty key leaves what the user typed in place.
    if (!key.isEmpty()) edLEPING_ID->setText(key);
}

// Turns the controls into the parameter fields, saves the choices and closes the dialog. The order
// matters: a number or date that is not accepted leaves the method before SaveParams, so such
// input is not remembered and the dialog stays open.
void TfmDebKredVolgAruPar::btOkClick()
{
    // The method can also be reached through accept(), which does not look at the button, so the
    // disabled state is tested here again.
    if (!btOk->isEnabled()) return;
    FAllkontoNr = wholeOrZero(edALLKONTO_NR->text());
    FLepingId = wholeOrZero(edLEPING_ID->text());
    // With no button down GroupIndex gives -1, which becomes 0, no grouping.
    const int grouping = qMax(0, GroupIndex(rgrGrupeeri));
    FSeoArveId = cbSEO_ARVE_ID->isChecked();
    // Contracts are kept apart when the box is ticked, when one contract is chosen, or when the
    // grouping is by contract. With contract 15 typed and the box empty the flag is still true.
    FSeoLepingId = cbSEO_LEPING_ID->isChecked() || FLepingId > 0 || grouping > 1;
    FKandereadEraldi = cbKANDEREAD_ERALDI->isChecked();
    FGrupeeri = grouping;
    // Ungrouped reports get 0, all balances, whatever the disabled group still shows. Otherwise an
    // old choice such as "Negatiivsed" would travel along with the parameters.
    FNaitaSaldod = grouping != 0 ? qMax(0, GroupIndex(rgrNaitaSaldod)) : 0;
    FKontod = edKontod->text().trimmed();
    const QString dateText = ed_P_KUUP_LOPP->text().trimmed();
    if (dateText.isEmpty()) {
        // A null date stands for no chosen date; BuildSql then reckons the ages from today.
        FLopuKuup = QDate();
    } else {
        rtl::TDateTime date = 0;
        // A text that is no date keeps the dialog open. The fields above have been set by then,
        // but they are set anew at the next Ok.
        if (!TextToDate(date, dateText, dateSeparators())) return;
        FLopuKuup = rtl::toQDate(date);
    }
    FMurdePaevad = edMurdePaevad->text().trimmed();
    SaveParams();
    // Called with the class name because accept() is overridden below and leads back here; the
    // plain call would recurse without end.
    QDialog::accept();
}

// Sends any other way of accepting the dialog through the checks of btOkClick. An exception is
// shown and the dialog stays open, as the base accept() is not reached.
void TfmDebKredVolgAruPar::accept()
{
    try {
        btOkClick();
    } catch (...) {
        ui::showCurrentException();
    }
}

// --- the window --------------------------------------------------------------------------

TfmDebKredVolgEtteAru::TfmDebKredVolgEtteAru(QWidget *owner, int kind, const QString &caption)
    : TfmLihtAruBaas(owner)
{
    // The kind picks the side of the debts and is passed to the query as VOLAPOOL. Kind 2 also
    // brings the payment file features: the menu action, the bank account column and dragging.
    setObjectName(QStringLiteral("fmDebKredVolgEtteAru"));
    FVolaPool = kind;
    FCaption = caption;
    setWindowTitle(caption);
    // Must be known before buildTables, which uses it for the visibility of the bank account
    // column.
    FMaksefail = kind == 2;
    // A second name for the report query of the base class, which keeps the ownership.
    quAruRead = quAruanne.get();
    quAruRead->Name = QStringLiteral("quAruRead");
    // Parameters and tables hang on the opening of the query itself, so a first run and a Refresh
    // both pass through the same binding and filling.
    quAruRead->BeforeOpen = [this](db::DataSet &) { quAruReadBeforeOpen(); };
    quAruRead->AfterOpen = [this](db::DataSet &) { FillReport(); };
    // The tables come first, as buildGrids hands them to the models.
    buildTables();
    buildGrids();

    mnuLooMakseFailSep = Dokument1->addSeparator();
    mnuLooMakseFail = new QAction(_(QStringLiteral("Maksefaili koostamine")), this);
    mnuLooMakseFail->setObjectName(QStringLiteral("mnuLooMakseFail"));
    Dokument1->addAction(mnuLooMakseFail);
    connect(
        mnuLooMakseFail, &QAction::triggered, this, [this] { guarded([this] { mnuLooMakseFailClick(); }); });
    // The action and its separator are made for both kinds and hidden together, so the other kind
    // is not left with a loose separator.
    mnuLooMakseFailSep->setVisible(FMaksefail);
    mnuLooMakseFail->setVisible(FMaksefail);
}

// The models are objects of the Qt tree and outlive the tables, which are members and go as soon
// as this body ends. Detaching them first keeps a model from touching a table already freed.
TfmDebKredVolgEtteAru::~TfmDebKredVolgEtteAru()
{
    for (db::DataSetModel *model : { ReportModel(), m_rowsModel, m_totalsModel })
        model->setDataSet(nullptr);
}

// Creates the three memory tables with their fields, labels, filters and sort order. They stay for
// the life of the window; a new run empties and refills them.
void TfmDebKredVolgEtteAru::buildTables()
{
    using db::FieldType;
    tamAruRead = std::make_unique<db::MemTable>();
    tamAruRead->Name = QStringLiteral("tamAruRead");
    // The names match columns of the query, because FillReport copies values by field name. A
    // field added here is filled as soon as the query has a column of that name.
    const struct {
        const char *name;
        FieldType type;
        int size;
        const char *label;
    } rowFields[] = {
        { "ALLKONTO_NR", FieldType::Integer, 0, "AllkontoNr" },
        { "PART_NIMI", FieldType::String, 163, "PartneriNimi" },
        { "DOK_TYYP", FieldType::String, 10, "DokTüüp" },
        { "DOK_TEG_NR", FieldType::String, 25, "DokTegNr" },
        { "DOK_KUUP", FieldType::Date, 0, "DokKuup" },
        { "RES_KUUP", FieldType::Date, 0, "MakseKuup" },
        { "DOK_SUMMA", FieldType::Float, 0, "DokSumma" },
        { "DOK_VOLG", FieldType::Float, 0, "DokVõlg" },
        { "VAL_KOOD", FieldType::String, 3, "Val" },
        { "PAEVI", FieldType::Integer, 0, "Tähtajani" },
        { "SELGITUS", FieldType::String, 250, "Selgitus" },
        { "KANDE_NR", FieldType::Integer, 0, "KandeNr" },
        { "KONTO_NR", FieldType::String, 10, "KontoNr" },
        { "ARVE_ID", FieldType::Integer, 0, "Viide" },
        { "ARVE_NIMI", FieldType::String, 100, "ViiteNimi" },
        { "VIITENUMBER", FieldType::String, 50, "ViiteNr" },
        { "LEPING_ID", FieldType::Integer, 0, "LepingID" },
        { "PART_ID", FieldType::Integer, 0, "PartnerID" },
        { "KANDE_HEAD_ID", FieldType::Integer, 0, "" },
        { "KANDE_REA_ID", FieldType::Integer, 0, "" },
        { "PART_PANGAKONTO", FieldType::String, 188, "PartneriPangakonto" },
    };
    // Fields have to be added before CreateDataSet. The float fields carry 4 decimals, while the
    // display format below shows 2.
    for (const auto &f : rowFields)
        tamAruRead->addField(QString::fromLatin1(f.name), f.type, f.size, f.type == FieldType::Float ? 4 : 0);
    tamAruRead->CreateDataSet();
    for (const auto &f : rowFields) {
        db::Field *field = tamAruRead->FieldByName(QString::fromLatin1(f.name));
        field->DisplayLabel = QString::fromUtf8(f.label);
        if (f.type == FieldType::Float) field->DisplayFormat = QStringLiteral("#,##0.00");
    }
    // Hidden from the grid but still filled: the drag payload and the double click read the
    // partner and entry numbers from these fields.
    db::HideFields(*tamAruRead, { "PART_ID", "KANDE_HEAD_ID", "KANDE_REA_ID", "PART_PANGAKONTO" });
    // This filter reads the current row of tamAruPais, which does not exist yet at this point, so
    // the filter itself tests for a missing header table.
    tamAruRead->setFilter([this](db::DataSet &ds) { return tamAruReadFilterRecord(ds); });
    tamAruRead->setFiltered(true);

    const QStringList amounts = subledger::AmountColumnNames();
    const QStringList amountLabels { QStringLiteral("Saldo"), QStringLiteral("Ettemaks"),
        QStringLiteral("VõlgKokku"), QStringLiteral("VõlgÜleAja") };
    const auto addAmounts = [&](db::MemTable &table) {
        for (const QString &name : amounts)
            table.addField(name, FieldType::Float);
    };
    // Formats all the amount columns but labels just the first four. The ageing columns get their
    // labels from applyAgeing.
    const auto presentAmounts = [&](db::MemTable &table) {
        for (int i = 0; i < amounts.size(); ++i) {
            db::Field *field = table.FieldByName(amounts.at(i));
            field->DisplayFormat = QStringLiteral("#,##0.00");
            if (i < amountLabels.size()) field->DisplayLabel = amountLabels.at(i);
            // The ageing columns wait for their break days.
            if (i >= subledger::FutureColumn) field->Visible = false;
        }
    };

    // One row for each combination of sub-account and currency, and also of contract when the
    // grouping is 2. A partner owing in two currencies has two header rows.
    tamAruPais = std::make_unique<db::MemTable>();
    tamAruPais->Name = QStringLiteral("tamAruPais");
    tamAruPais->addField(QStringLiteral("ALLKONTO_NR"), FieldType::Integer);
    tamAruPais->addField(QStringLiteral("PART_ID"), FieldType::Integer);
    tamAruPais->addField(QStringLiteral("PART_NIMI"), FieldType::String, 163);
    tamAruPais->addField(QStringLiteral("PART_PANGAKONTO"), FieldType::String, 188);
    tamAruPais->addField(QStringLiteral("VAL_KOOD"), FieldType::String, 3);
    tamAruPais->addField(QStringLiteral("P_LEPING_ID"), FieldType::Integer);
    addAmounts(*tamAruPais);
    tamAruPais->CreateDataSet();
    db::SetDisplayLabels(*tamAruPais,
        { { "ALLKONTO_NR", QStringLiteral("AllkontoNr") }, { "PART_NIMI", QStringLiteral("PartneriNimi") },
            { "PART_PANGAKONTO", QStringLiteral("PartneriPangakonto") },
            { "VAL_KOOD", QStringLiteral("Val") }, { "P_LEPING_ID", QStringLiteral("LepingID") } });
    db::HideFields(*tamAruPais, { "PART_ID", "P_LEPING_ID" });
    // The account is of use for a payment file, so the column shows for kind 2 alone; the value is
    // stored in both cases.
    tamAruPais->FieldByName(QStringLiteral("PART_PANGAKONTO"))->Visible = FMaksefail;
    presentAmounts(*tamAruPais);
    tamAruPais->setSortFields(QStringLiteral("ALLKONTO_NR"));
    tamAruPais->setFilter([this](db::DataSet &ds) { return tamAruPaisFilterRecord(ds); });
    tamAruPais->setFiltered(true);
    // Moving to another header row has to change which items the lower grid shows.
    tamAruPais->AfterScroll = [this](db::DataSet &) { tamAruPaisAfterScroll(); };

    // One row per currency, as amounts in different currencies can't be added together.
    tamKokku = std::make_unique<db::MemTable>();
    tamKokku->Name = QStringLiteral("tamKokku");
    tamKokku->addField(QStringLiteral("VAL_KOOD"), FieldType::String, 3);
    addAmounts(*tamKokku);
    tamKokku->CreateDataSet();
    tamKokku->FieldByName(QStringLiteral("VAL_KOOD"))->DisplayLabel = QStringLiteral("Kokku");
    presentAmounts(*tamKokku);
}

// Rearranges the panel of the base class. DBGrid1 is taken out of the layout and put into a
// splitter, so the user can share the height between headers and items.
void TfmDebKredVolgEtteAru::buildGrids()
{
    // The header grid above, the rows of its current row below it, the
    // totals at the bottom.
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel1->layout());
    splAruRead = new QSplitter(Qt::Vertical, Panel1);
    splAruRead->setObjectName(QStringLiteral("splAruRead"));
    panelLayout->removeWidget(DBGrid1);
    splAruRead->addWidget(DBGrid1);
    panAruRead = new QWidget(splAruRead);
    panAruRead->setObjectName(QStringLiteral("panAruRead"));
    auto *rowsLayout = new QVBoxLayout(panAruRead);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    dgrAruRead = new TDataSetGrid(panAruRead);
    dgrAruRead->setObjectName(QStringLiteral("dgrAruRead"));
    dgrAruRead->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrAruRead->setSelectionBehavior(QAbstractItemView::SelectRows);
    rowsLayout->addWidget(dgrAruRead);
    splAruRead->addWidget(panAruRead);
    panelLayout->addWidget(splAruRead, 1);
    dgrAruKokku = new TDataSetGrid(Panel1);
    dgrAruKokku->setObjectName(QStringLiteral("dgrAruKokku"));
    dgrAruKokku->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgrAruKokku->setMaximumHeight(120);
    panelLayout->addWidget(dgrAruKokku);

    // A grid must have its model before the signals below are connected, since setModel gives the
    // view a new selection model and a connection to the old one would stay silent.
    m_rowsModel = new db::DataSetModel(nullptr, this);
    dgrAruRead->setModel(m_rowsModel);
    m_totalsModel = new db::DataSetModel(nullptr, this);
    dgrAruKokku->setModel(m_totalsModel);
    m_rowsModel->setDataSet(tamAruRead.get());
    m_totalsModel->setDataSet(tamKokku.get());
    // The upper grid starts with the header table; applyLayoutVisibility swaps it when a report is
    // not grouped.
    SetReportDataSet(tamAruPais.get());

    // Both grids get the same treatment: a selected row becomes the current record, a double click
    // opens the entry, and mouse events pass through eventFilter.
    for (QTableView *grid : { DBGrid1, dgrAruRead }) {
        auto *model = static_cast<db::DataSetModel *>(grid->model());
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, model](const QModelIndex &index) {
                // The dataset is asked for at the time of the signal and not captured, because the
                // upper grid changes between two tables.
                db::DataSet *ds = model->dataSet();
                // The record moves only when the row differs from it, which stops the selection
                // and the dataset from setting each other off in turn. In the header table the
                // move fires AfterScroll and so refilters the items.
                if (ds && ds->Active() && index.isValid() && index.row() != ds->RecNo())
                    guarded([ds, index] { ds->setRecNo(index.row()); });
            });
        connect(grid, &QTableView::doubleClicked, this,
            [this, grid] { guarded([&] { dgrAruReadDblClick(grid); }); });
        // Mouse events of an item view arrive at its viewport, so a filter on the grid itself
        // would miss them.
        grid->viewport()->installEventFilter(this);
    }
    connect(dgrAruRead->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { guarded([&] { sortRows(column); }); });
}

// Sets visibility and captions of the ageing columns from m_layout. The interval columns are named
// from 1, so interval 0 of the layout belongs to VOLG_VANUS_1.
void TfmDebKredVolgEtteAru::applyAgeing(db::MemTable &table)
{
    const auto apply = [&](const QString &name, const subledger::TAgeingColumn &column) {
        db::Field *field = table.FieldByName(name);
        field->Visible = column.visible;
        // An empty label leaves the caption the column already had.
        if (!column.label.isEmpty()) field->DisplayLabel = column.label;
    };
    apply(QStringLiteral("VOLG_TULEVIK"), m_layout.future);
    for (int i = 0; i < subledger::TAgeingLayout::IntervalCount; ++i)
        apply(QStringLiteral("VOLG_VANUS_") + QString::number(i + 1), m_layout.intervals[size_t(i)]);
    apply(QStringLiteral("VOLG_VANUS_VANEM"), m_layout.older);
}

// Rebuilds the ageing columns when the break days text has changed. It must run before FillReport,
// which sorts the debts into slots by the same layout.
void TfmDebKredVolgEtteAru::BuildColumns(const QString &breakDays)
{
    if (breakDays == FViimasedMurdePaevad) return;
    // Built into a local first. If the text makes BuildAgeingLayout throw, the remembered text and
    // the layout in use stay as a matching pair.
    subledger::TAgeingLayout layout = subledger::BuildAgeingLayout(breakDays);
    FViimasedMurdePaevad = breakDays;
    m_layout = layout;
    // Header rows and totals share the layout, so their ageing columns agree in number and
    // caption.
    for (db::MemTable *table : { tamKokku.get(), tamAruPais.get() }) {
        table->DisableControls();
        applyAgeing(*table);
        table->EnableControls();
    }
}

// Chooses which table the upper grid shows and which columns make sense for the present
// parameters.
void TfmDebKredVolgEtteAru::applyLayoutVisibility()
{
    const bool grouped = FGrupeeri > 0;
    SetReportDataSet(grouped ? static_cast<db::DataSet *>(tamAruPais.get()) : tamAruRead.get());
    panAruRead->setVisible(grouped);
    tamAruRead->DisableControls();
    // In a grouped report the sub-account and the partner name stand in the header row, so
    // repeating them on the items would add nothing.
    tamAruRead->FieldByName(QStringLiteral("ALLKONTO_NR"))->Visible = !grouped;
    tamAruRead->FieldByName(QStringLiteral("PART_NIMI"))->Visible = !grouped;
    tamAruRead->FieldByName(QStringLiteral("ARVE_ID"))->Visible = FSeoArveId;
    tamAruRead->FieldByName(QStringLiteral("ARVE_NIMI"))->Visible = FSeoArveId;
    // Kind 2 shows the reference number even when invoices are not kept apart.
    tamAruRead->FieldByName(QStringLiteral("VIITENUMBER"))->Visible = FSeoArveId || FVolaPool == 2;
    tamAruRead->FieldByName(QStringLiteral("LEPING_ID"))->Visible = FSeoLepingId;
    tamAruRead->EnableControls();
    tamAruPais->DisableControls();
    tamAruPais->FieldByName(QStringLiteral("P_LEPING_ID"))->Visible = FGrupeeri == 2;
    tamAruPais->EnableControls();
}

db::Query *TfmDebKredVolgEtteAru::GetReportQuery()
{
    return quAruRead;
}

void TfmDebKredVolgEtteAru::BuildSql(QStringList &sql)
{
    // Repeats the rule of the dialog, so that it also holds for parameters set by other means.
    if (FLepingId > 0 || FGrupeeri > 1) FSeoLepingId = true;
    applyLayoutVisibility();
    // Reset first: 0 tells both the SQL builder and quAruReadBeforeOpen that there is no account
    // list, and a number left from an earlier run would restrict the report to old accounts.
    FKontoListiNr = 0;
    if (!FKontod.isEmpty()) {
        // The account list stays uncommitted in the window's transaction,
        // seen by every reopening, gone when the window closes.
        QList<TFilterParam> params;
        // Turns the typed filter into a condition with parameters. The values come back in params
        // and are bound by name below, so they do not become part of the SQL text.
        const QString condition = FilterTextToParamSQL(FKontod, QStringLiteral("KONTOPLAAN.KONTO_NR"), true,
            fvkText, false, QStringLiteral("K"), params);
        FKontoListiNr = dmOtsija ? dmOtsija->NewGenID(QStringLiteral("GEN_D_K_VOLG_REF_SID"), 1) : 0;
        // Without the finder, or without a positive number from it, the list could not be told
        // from no list at all, so the run stops before the transaction is touched.
        if (FKontoListiNr <= 0) throw EAppError(_(QStringLiteral("Kontode nimekirja number puudub")));
        // Drops the account list of an earlier run together with its transaction, then starts a
        // fresh one for the new list.
        if (trAruanne->Active()) trAruanne->Rollback();
        trAruanne->StartTransaction();
        db::Query insert(quAruRead->database(), trAruanne.get());
        insert.setSQL(
            QStringLiteral("insert into TEMP_D_K_VOLG_REF_K select :P_SID, KONTOPLAAN.KONTO_NR from "
                           "KONTOPLAAN where ")
            + condition);
        insert.ParamByName(QStringLiteral("P_SID")).setAsInteger(FKontoListiNr);
        for (const TFilterParam &param : params)
            insert.ParamByName(param.name).setValue(param.value);
        insert.ExecSQL();
    }
    // The day from which ages are counted: the chosen date, or today. FLopuKuup itself stays null,
    // which quAruReadBeforeOpen takes as a reason not to bind a date.
    FAruKuup = FLopuKuup.isValid() ? FLopuKuup : Today();
    sql = QStringList { subledger::BuildDebKredVolgSql(*this, FKontoListiNr) };
}

// Binds the parameters before each opening, also at Refresh. P_SID and P_KUUP are bound under
// conditions, and these must agree with the SQL text that was built from the same parameters.
void TfmDebKredVolgEtteAru::quAruReadBeforeOpen()
{
    db::Query &q = *quAruRead;
    q.ParamByName(QStringLiteral("VOLAPOOL")).setAsInteger(FVolaPool);
    q.ParamByName(QStringLiteral("P_SEO_ARVE_ID")).setAsInteger(FSeoArveId ? 1 : 0);
    q.ParamByName(QStringLiteral("P_SEO_LEPING_ID")).setAsInteger(FSeoLepingId ? 1 : 0);
    q.ParamByName(QStringLiteral("P_KANDEREAD_ERALDI")).setAsInteger(FKandereadEraldi ? 1 : 0);
    // A null sub-account stands for no restriction, as the number 0 would be a value to compare
    // with.
    if (FAllkontoNr > 0)
        q.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(FAllkontoNr);
    else
        q.ParamByName(QStringLiteral("ALLKONTO_NR")).Clear();
    // Every currency.
    q.ParamByName(QStringLiteral("VAL_KOOD")).Clear();
    // The contract restriction goes as a flag plus a number, so a contract number of 0 is not
    // taken for a choice.
    q.ParamByName(QStringLiteral("P_LEPINGU_FILTER")).setAsInteger(FLepingId > 0 ? 1 : 0);
    q.ParamByName(QStringLiteral("P_LEPING_ID")).setAsInteger(FLepingId);
    if (FKontoListiNr > 0) q.ParamByName(QStringLiteral("P_SID")).setAsInteger(FKontoListiNr);
    if (FLopuKuup.isValid()) q.ParamByName(QStringLiteral("P_KUUP")).setAsDate(FLopuKuup);
}

void TfmDebKredVolgEtteAru::SetParams()
{
    setWindowTitle(FCaption);
    lbAruParams->clear();
    lbAruParams->addItems(subledger::DebKredVolgParamLines(*this));
}

// Reads the open query once, copying its rows to the items table while it sums header rows and
// totals in memory. Those sums are written out afterwards, when the query is closed.
void TfmDebKredVolgEtteAru::FillReport()
{
    // While this is set both filters let rows through and scrolling does nothing. Otherwise
    // freshly appended items would be judged against a header table that is still empty.
    FTaitmisel = true;
    const bool grouped = FGrupeeri > 0;
    for (db::MemTable *table : { tamAruRead.get(), tamKokku.get(), tamAruPais.get() }) {
        table->DisableControls();
        table->EmptyTable();
    }
    try {
        db::Query &q = *quAruRead;
        using HeaderKey = std::tuple<int, QString, int, bool>;
        // The map finds a group quickly, while headerOrder keeps the order in which the groups
        // first appeared. The names and the bank account come from the first item of the group.
        struct Header {
            int allkonto = 0, partId = 0;
            QVariant leping;
            QString partNimi, pangakonto, valKood;
            DebtAmounts amounts;
        };
        std::map<HeaderKey, Header> headers;
        std::vector<HeaderKey> headerOrder;
        std::map<QString, DebtAmounts> totals;
        QStringList totalsOrder;

        // The column may be absent from the query, so it is looked up with FindField and tested
        // for null before use.
        const db::Field *bankAccount = q.FindField(QStringLiteral("PART_PANGAKONTO"));
        for (q.First(); !q.Eof(); q.Next()) {
            tamAruRead->Append();
            for (int i = 0; i < tamAruRead->FieldCount(); ++i) {
                // Fields without a column of the same name in the query are left empty.
                db::Field *target = tamAruRead->Fields(i);
                if (const db::Field *source = q.FindField(target->FieldName()))
                    target->setValue(source->Value());
            }
            // The sign decides the booking: a negative amount is a prepayment, zero or more is a
            // debt.
            const double d = q.FieldByName(QStringLiteral("DOK_VOLG"))->AsFloat();
            int days = 0;
            const QDate dueDate = q.FieldByName(QStringLiteral("RES_KUUP"))->AsDate();
            const bool hasDays = subledger::DaysToDueDate(
                d, dueDate, q.FieldByName(QStringLiteral("DOK_KUUP"))->AsDate(), FAruKuup, days);
            // When no number of days can be given the field stays empty and does not claim 0 days.
            if (hasDays) tamAruRead->FieldByName(QStringLiteral("PAEVI"))->setAsInteger(days);
            tamAruRead->Post();

            const QString valKood = q.FieldByName(QStringLiteral("VAL_KOOD"))->AsString();
            // Adds one item to a row of sums. With items of 100 and -30 the balance is 70, the
            // debt 100 and the prepayment -30. A prepayment returns early, so it reaches neither
            // the overdue nor the ageing columns.
            const auto book = [&](DebtAmounts &target) {
                target.add(cSaldo, d);
                if (d < 0) {
                    target.add(cEttemaks, d);
                    return;
                }
                target.add(cVolg, d);
                // A debt without a number of days is aged as 0 days, though CountsOverdue is still
                // told that there was none.
                const int p = hasDays ? days : 0;
                if (subledger::CountsOverdue(hasDays, days, dueDate.isValid())) target.add(cYleAja, d);
                const int slot = subledger::AgeingSlot(m_layout, p);
                // Slot -1 lands on FutureColumn itself and slot 0 on the column after it. A slot
                // below -1 books no ageing column, and the debt then shows in the total debt but
                // in none of the age columns.
                if (slot >= -1) target.add(subledger::FutureColumn + 1 + slot, d);
            };
            // Tested before the next line, because the index operator creates the missing entry.
            if (!totals.count(valKood)) totalsOrder << valKood;
            book(totals[valKood]);
            if (grouped) {
                const db::Field *leping = q.FieldByName(QStringLiteral("LEPING_ID"));
                const bool byContract = FGrupeeri == 2;
                // The last part tells a missing contract from contract number 0, since AsInteger
                // alone could give both the same key. Grouped by sub-account, the contract parts
                // are the same for all items.
                const HeaderKey key { q.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger(), valKood,
                    byContract ? leping->AsInteger() : 0, byContract && leping->IsNull() };
                auto found = headers.find(key);
                if (found == headers.end()) {
                    Header h;
                    h.allkonto = std::get<0>(key);
                    h.valKood = valKood;
                    h.leping = byContract ? leping->Value() : QVariant();
                    h.partId = q.FieldByName(QStringLiteral("PART_ID"))->AsInteger();
                    h.partNimi = q.FieldByName(QStringLiteral("PART_NIMI"))->AsString();
                    if (bankAccount) h.pangakonto = bankAccount->AsString();
                    found = headers.emplace(key, h).first;
                    headerOrder.push_back(key);
                }
                book(found->second.amounts);
            }
        }
        // The rest works from memory, so the query can be closed before the headers are written.
        q.Close();

        for (const HeaderKey &key : headerOrder) {
            const Header &h = headers.at(key);
            tamAruPais->Append();
            tamAruPais->FieldByName(QStringLiteral("ALLKONTO_NR"))->setAsInteger(h.allkonto);
            // An unknown partner leaves the field null and does not store 0.
            if (h.partId > 0) tamAruPais->FieldByName(QStringLiteral("PART_ID"))->setAsInteger(h.partId);
            tamAruPais->FieldByName(QStringLiteral("PART_NIMI"))->setAsString(h.partNimi);
            tamAruPais->FieldByName(QStringLiteral("PART_PANGAKONTO"))->setAsString(h.pangakonto);
            tamAruPais->FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(h.valKood);
            tamAruPais->FieldByName(QStringLiteral("P_LEPING_ID"))->setValue(h.leping);
            writeAmounts(*tamAruPais, h.amounts);
            tamAruPais->Post();
        }
        // Every header row counts in the totals, also those the balance
        // filter hides.
        for (const QString &valKood : totalsOrder) {
            tamKokku->Append();
            tamKokku->FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(valKood);
            writeAmounts(*tamKokku, totals.at(valKood));
            tamKokku->Post();
        }
    } catch (...) {
        // Undoes the state set at the start before passing the error on. Tables left with disabled
        // controls would keep their grids frozen, and a flag left on would switch the filters off.
        FTaitmisel = false;
        for (db::MemTable *table : { tamAruRead.get(), tamKokku.get(), tamAruPais.get() })
            table->EnableControls();
        throw;
    }
    // Cleared before the moves to the first row below, so that these already see the filtered
    // rows.
    FTaitmisel = false;
    if (!grouped) {
        tamAruRead->First();
    } else {
        // The rows were accepted without a test during filling. Setting the filter again has them
        // judged now by their finished balances.
        tamAruPais->setFilter([this](db::DataSet &ds) { return tamAruPaisFilterRecord(ds); });
        tamAruPais->First();
        // Must come before the next call, because tamAruPaisAfterScroll does nothing while the
        // controls are disabled. For the same reason the scroll caused by First had no effect and
        // the handler is called by hand.
        tamAruPais->EnableControls();
        tamAruPaisAfterScroll();
    }
    tamKokku->First();
    tamKokku->EnableControls();
    tamAruRead->EnableControls();
    // Completes the pairs of disable and enable; in the grouped case this table was enabled above.
    if (!grouped) tamAruPais->EnableControls();
}

// Applies the balance choice to the header rows: 1 positive, 2 not zero, 3 negative, anything else
// all.
bool TfmDebKredVolgEtteAru::tamAruPaisFilterRecord(db::DataSet &ds)
{
    if (FTaitmisel) return true;
    // Rounding removes the remainders of floating-point sums. A balance of 0.0000001 becomes 0, so
    // it counts neither as positive nor as not zero.
    const double saldo = RoundTo(ds.FieldByName(QStringLiteral("SALDO"))->AsFloat(), 0.001);
    switch (FNaitaSaldod) {
    case 1:
        return saldo > 0;
    case 2:
        return saldo != 0;
    case 3:
        return saldo < 0;
    default:
        return true;
    }
}

// Lets through the items of the current header row, comparing the same parts that made up its key
// in FillReport: sub-account, currency and, for grouping 2, contract. A change to that key has to
// be made here too.
bool TfmDebKredVolgEtteAru::tamAruReadFilterRecord(db::DataSet &ds)
{
    if (FTaitmisel || FGrupeeri == 0) return true;
    // If the balance filter hides all the headers, there is no current one and the lower grid
    // stays empty.
    if (!tamAruPais || !tamAruPais->Active() || tamAruPais->IsEmpty()) return false;
    const db::Field *headerAk = tamAruPais->FieldByName(QStringLiteral("ALLKONTO_NR"));
    if (ds.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger() != headerAk->AsInteger()) return false;
    if (ds.FieldByName(QStringLiteral("VAL_KOOD"))->AsString()
        != tamAruPais->FieldByName(QStringLiteral("VAL_KOOD"))->AsString())
        return false;
    if (FGrupeeri == 2) {
        // Items without a contract belong to the header without one.
        const db::Field *leping = ds.FieldByName(QStringLiteral("LEPING_ID"));
        const db::Field *headerLeping = tamAruPais->FieldByName(QStringLiteral("P_LEPING_ID"));
        // Compared before the numbers, so that an item without a contract is not matched with a
        // contract whose number reads as 0.
        if (leping->IsNull() != headerLeping->IsNull()) return false;
        if (!leping->IsNull() && leping->AsInteger() != headerLeping->AsInteger()) return false;
    }
    return true;
}

// The filter function is the same but its answer depends on the header row, a change the items
// table can't notice by itself. Setting it again makes the table test its rows anew.
void TfmDebKredVolgEtteAru::reapplyRowsFilter()
{
    tamAruRead->setFilter([this](db::DataSet &ds) { return tamAruReadFilterRecord(ds); });
    tamAruRead->First();
}

// Skipped during filling and while the header table has its controls disabled; FillReport calls it
// once at the end instead.
void TfmDebKredVolgEtteAru::tamAruPaisAfterScroll()
{
    if (FTaitmisel || tamAruPais->ControlsDisabled()) return;
    reapplyRowsFilter();
}

// Reopens the query with the SQL text it has, without BuildSql, so the account list in the open
// transaction is used again. The tables are refilled through AfterOpen.
void TfmDebKredVolgEtteAru::Refresh()
{
    TMyHourGlass wait;
    quAruRead->Close();
    quAruRead->Open();
}

bool TfmDebKredVolgEtteAru::PrepareExport(TBaasTxtExport &exporter)
{
    // Ungrouped, the items are already in DBGrid1 and the lower grid is hidden, so adding it would
    // export them twice.
    if (FGrupeeri > 0) exporter.AddGrid(dgrAruRead, QString());
    exporter.AddGrid(DBGrid1, QString());
    return true;
}

bool TfmDebKredVolgEtteAru::CanSortBy(QTableView *, const QString &)
{
    return true;
}

bool TfmDebKredVolgEtteAru::SortByPosition(QTableView *, const QString &)
{
    return true;
}

// A first click sorts by the column, a second one turns the order round. After DOK_KUUP comes
// "DOK_KUUP DESC"; that text no longer equals the name, so a third click gives DOK_KUUP again.
void TfmDebKredVolgEtteAru::sortRows(int column)
{
    db::Field *field = m_rowsModel->fieldOfColumn(column);
    if (!field || !tamAruRead->Active()) return;
    const QString name = field->FieldName();
    const QString order = tamAruRead->sortFields().compare(name, Qt::CaseInsensitive) == 0
        ? name + QStringLiteral(" DESC")
        : name;
    tamAruRead->setSortFields(order);
    tamAruRead->First();
}

// The base class closes first, while the transaction with the account list is still there for it.
void TfmDebKredVolgEtteAru::FormClose()
{
    TfmLihtAruBaas::FormClose();
    // The account list goes with the transaction.
    if (trAruanne->Active()) trAruanne->Rollback();
}

void TfmDebKredVolgEtteAru::dgrAruReadDblClick(QTableView *grid)
{
    auto *model = static_cast<db::DataSetModel *>(grid->model());
    // The dataset decides and not the grid, since the upper grid shows items in an ungrouped
    // report. A double click on a header row has no entry to open and is ignored.
    if (model->dataSet() != tamAruRead.get() || tamAruRead->IsEmpty()) return;
    const int headId = tamAruRead->FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
    if (headId > 0) desktop::OpenEntryVersion(headId);
}

void TfmDebKredVolgEtteAru::mnuLooMakseFailClick()
{
    const subledger::TPaymentFileOpener &opener = paymentFileOpener();
    // Without a registered opener the user gets a message; calling an empty function would throw a
    // less helpful error.
    if (!opener) throw EAppError(_(QStringLiteral("Maksefaili koostamine ei ole saadaval")));
    opener(FSeoLepingId);
}

// Collects what a drag carries. From a header row go all its items plus the prepayment sum and the
// bank account; from an item row goes that item alone, without header data. An empty result means
// there is nothing to drag.
subledger::TDraggedDebts TfmDebKredVolgEtteAru::DragPayload(QTableView *grid) const
{
    subledger::TDraggedDebts out;
    // Reads the current row of the items table, so the caller has to place the cursor first.
    const auto debt = [this] {
        const db::DataSet &row = *tamAruRead;
        subledger::TDraggedDebt d;
        d.PartNimi = db::col::trimmed(row, "PART_NIMI");
        d.DokVolg = db::col::number(row, "DOK_VOLG");
        d.Selgitus = db::col::trimmed(row, "SELGITUS");
        d.PartId = db::col::integer(row, "PART_ID");
        d.ValKood = db::col::trimmed(row, "VAL_KOOD");
        d.LepingId = db::col::integer(row, "LEPING_ID");
        d.ViiteNumber = db::col::trimmed(row, "VIITENUMBER");
        d.DokTegNr = db::col::trimmed(row, "DOK_TEG_NR");
        d.ResKuup = db::col::date(row, "RES_KUUP");
        d.KandeHeadId = db::col::integer(row, "KANDE_HEAD_ID");
        d.KandeReaId = db::col::integer(row, "KANDE_REA_ID");
        d.ArveId = db::col::integer(row, "ARVE_ID");
        d.KontoNr = db::col::trimmed(row, "KONTO_NR");
        d.DokTyyp = db::col::trimmed(row, "DOK_TYYP");
        d.DokKuup = db::col::date(row, "DOK_KUUP");
        d.DokSumma = db::col::number(row, "DOK_SUMMA");
        return d;
    };
    if (!FMaksefail || !tamAruRead->Active()) return out;
    if (FGrupeeri > 0 && grid == DBGrid1) {
        if (tamAruPais->IsEmpty()) return out;
        // The rows table holds exactly the items of the current header row.
        const int current = tamAruRead->RecNo();
        // The walk moves the cursor of the table the user sees, so the record is remembered before
        // it and put back after it.
        for (tamAruRead->First(); !tamAruRead->Eof(); tamAruRead->Next())
            out.Rows.push_back(debt());
        if (current >= 0) tamAruRead->setRecNo(current);
        out.Header
            = subledger::TDraggedDebtHeader { tamAruPais->FieldByName(QStringLiteral("ETTEMAKS"))->AsFloat(),
                  tamAruPais->FieldByName(QStringLiteral("PART_PANGAKONTO"))->AsString().trimmed() };
        return out;
    }
    if (!tamAruRead->IsEmpty()) out.Rows.push_back(debt());
    return out;
}

// Starts a drag from either grid when the window makes payment files. Events before the drag
// starts go on to the base class, so selecting a row works as usual.
bool TfmDebKredVolgEtteAru::eventFilter(QObject *watched, QEvent *event)
{
    // The test for dgrAruRead covers events that arrive before buildGrids has made the lower grid.
    if (FMaksefail && dgrAruRead && (watched == DBGrid1->viewport() || watched == dgrAruRead->viewport())) {
        QTableView *grid = watched == DBGrid1->viewport() ? DBGrid1 : dgrAruRead;
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A new press forgets the former one, so a press outside the rows or with another
            // button can't start a drag.
            m_dragGrid = nullptr;
            if (mouse->button() == Qt::LeftButton && grid->indexAt(mouse->position().toPoint()).isValid()) {
                m_dragGrid = grid;
                m_dragStart = mouse->position().toPoint();
            }
        } else if (event->type() == QEvent::MouseMove && m_dragGrid == grid && !m_dragging) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The distance is the sum of both directions: 6 across and 4 down make 10 and start
            // the drag, 5 and 4 do not. A slight tremor during a click is thereby not taken for a
            // drag.
            if ((mouse->buttons() & Qt::LeftButton)
                && (mouse->position().toPoint() - m_dragStart).manhattanLength() >= 10) {
                m_dragGrid = nullptr;
                // The drag runs its own event loop inside exec, and mouse moves can come back here
                // meanwhile. The flag keeps a second drag from starting.
                m_dragging = true;
                guarded([&] {
                    // The row under the press is the current one by now.
                    subledger::TDraggedDebts payload = DragPayload(grid);
                    if (payload.Rows.empty()) return;
                    auto *drag = new QDrag(grid);
                    // The drag object takes over the MIME data, hence the release from the smart
                    // pointer.
                    drag->setMimeData(subledger::DraggedDebtsMimeData(payload).release());
                    drag->exec(Qt::CopyAction);
                });
                m_dragging = false;
                // The move that started the drag is swallowed, so the grid does not also use it to
                // change the selection.
                return true;
            }
        }
    }
    return TfmLihtAruBaas::eventFilter(watched, event);
}

// --- opening -----------------------------------------------------------------------------

namespace subledger
{

// Kind 1 gives the key with DEB, any other kind the one with KRE. The dialog stores its options
// under this key, so changing it would lose the saved choices.
QString DebtsReportKey(int kind)
{
    return (kind == 1 ? QStringLiteral("DEB") : QStringLiteral("KRE")) + QStringLiteral("_VOLG_ETTE_ARU");
}

// Replaces the former opener. An empty function takes it away, and the menu action then reports
// that the feature is not available.
void SetPaymentFileOpener(TPaymentFileOpener opener)
{
    paymentFileOpener() = std::move(opener);
}

// Asks for the parameters, runs the report and shows its window. Gives null when the user cancels;
// an error while building goes to the caller and leaves no window behind.
TfmDebKredVolgEtteAru *RunDebtsReport(int kind, const QString &caption, QMdiArea *area, QWidget *owner)
{
    const QString title = stripHotKey(caption);
    TfmDebKredVolgAruPar dialog(owner, DebtsReportKey(kind), title);
    dialog.LoadParams();
    if (ui::execModal(&dialog) != ui::mrOk) return nullptr;
    TMyHourGlass wait;
    auto *window = new TfmDebKredVolgEtteAru(nullptr, kind, title);
    try {
        // The casts copy just the shared parameter part; the two objects are otherwise unrelated
        // types.
        static_cast<TDebKredVolgParams &>(*window) = static_cast<const TDebKredVolgParams &>(dialog);
        // Set after the copy, so the kind holds whatever value the parameters of the dialog
        // carried.
        window->FVolaPool = kind;
        // The layout has to be in place before the run, because FillReport books each debt by it.
        window->BuildColumns(window->FMurdePaevad);
        window->RunReport();
    } catch (...) {
        // The window has no parent and is not yet shown, so nobody else would delete it.
        delete window;
        throw;
    }
    window->ShowInMdiArea(area);
    return window;
}

} // namespace subledger
