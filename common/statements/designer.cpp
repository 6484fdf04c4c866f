/*
 * Builds the designer window for report descriptions: a row list, an editor for one row at a time,
 * header fields and menus, and loads and saves a description from a file, the open company's
 * database or the common database. The description lives in m_aruanne, and m_rowInEdit points at
 * the row whose values are in the editor; typed text reaches that row when StoreRow runs. Widget
 * signals set m_rowChanged and m_modified unless m_loading shows that the code itself is filling
 * the widgets. The list widget and m_aruanne keep the same row order, so a list index is also a
 * row index. Sum links are built here for dragging and checked on drop.
 */
#include "common/statements/designer.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/maindata.h"
#include "common/exchange/dragdrop.h"
#include "common/finders/otsija.h"
#include "common/registers/choosers.h"
#include "common/registers/classifiers.h"
#include "common/registers/registerdata.h"
#include "common/registers/vatrateslist.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/codelist.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/linkmessenger.h"
#include "common/statements/arustore.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using reportfilters::named;

namespace
{

const QString kKoefFormat = QStringLiteral("##########0.####");
// Shared by the early check in ldisesseandmebaasi1Click and the check inside SaveTo, so both
// refusals read the same.
const QString kCommonSaveRefused
    = QStringLiteral("Keskbaasi salvestamine keelatud.\nKasuta \"Salvesta nimega\" menüüvalikut");

// Lookup kinds of the finder for the filter edits, in FilterEdits() order
// (0: no lookup).
constexpr int kFilterKinds[] = { 1, 2, 3, 6, 7, 4, 0, 38, 12, 58, 60, 61, 59, 62, 63, 81, 82, 83, 84 };

// A date part of zero or less stands for no date and gives an empty text. designDateValue is the
// way back: text that is no valid date gives 0.
QString designDateText(double value)
{
    if (rtl::dateOf(value) <= 0) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, rtl::toQDateTime(rtl::dateOf(value)));
}

double designDateValue(const QString &text)
{
    const QDate d = rtl::dateFromText(text);
    return d.isValid() ? rtl::toDateTime(d) : 0;
}

// A general statement's filter takes its VAT rates and classes from the
// common database: the rate's code, or a class of the chart kind (empty: the
// open company's). The common database and the general lists' transaction
// are left as found.
QString chooseGeneralCode(int kind, const QString &chart)
{
    // The list is declared before the general choice, so it is destroyed after it. The callback
    // captures the list by reference, and this order keeps that reference valid for as long as the
    // choice object exists.
    TdmTolvarMainData &dm = registers::MainDataModule();
    std::unique_ptr<TfmListBaas> list;
    const registers::TGeneralChoice general(dm, [&] {
        // The VAT and cash-flow lists show datasets of the main data module.
        if (list && list->GetDataSet()) list->GetDataSet()->Close();
        list.reset();
    });
    db::Transaction &choice = general.Transaction();
    // A second, non-owning pointer to the same list. It is set for the class lists and stays null
    // for the VAT rates, which take no chart kind.
    TfmKlassifListBaas *classes = nullptr;
    switch (kind) {
    case 12:
        list.reset(TfmListBaas::NewList<TfmKMMaaradLisamiseksList>(nullptr, &choice, false, 1));
        break;
    case 38:
        list.reset(classes = TfmListBaas::NewList<TfmRVKlassListYld>(nullptr, &choice, false, 1));
        break;
    case 63:
        list.reset(classes = TfmListBaas::NewList<TfmPVKlassListYld>(nullptr, &choice, false, 1));
        break;
    case 81:
        list.reset(classes = TfmListBaas::NewList<TfmOmaKapitKlassListYld>(nullptr, &choice, false, 1));
        break;
    default:
        return QString();
    }
    // The chart kind has to be set before DoSearch, so that the search already runs with it.
    if (classes) classes->KPlaanId = chart;
    list->DoSearch(list->btOtsi);
    // A cancelled dialog and an unsupported kind both give an empty string, which
    // ChooseFilterValue takes as "leave the edit alone".
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    // A journal row names its VAT rate by the rate's code.
    if (kind == 12) return static_cast<TfmKMMaaradList &>(*list).SelectedKood;
    return list->ResultCode;
}

// Button ids are the item positions, so checkedId() can be stored directly as the row's number and
// designCheck can restore it. The list must not be empty, because button 0 is checked without a
// test.
QButtonGroup *designRadios(QGroupBox *box, const QStringList &items)
{
    auto *group = new QButtonGroup(box);
    auto *layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    group->button(0)->setChecked(true);
    return group;
}

void designCheck(QButtonGroup *group, int id)
{
    // An id without a button leaves the present choice as it is, so a stored number outside the
    // list does not clear the group.
    if (QAbstractButton *b = group->button(id)) b->setChecked(true);
}

// The window boundary: an error of a command is shown and the window goes on.
void Guarded(const std::function<void()> &handler)
{
    // Qt does not support an exception leaving a slot, so the command lambdas run through here and
    // their errors end in a message instead of reaching the event loop.
    try {
        handler();
    } catch (...) {
        ui::showCurrentException();
    }
}

// One entry of a value-name submenu. The code is what InsertTag hands to GetTagName; the caption
// is UTF-8 text for display and plays no part in what is inserted.
struct DesignMenuItem {
    const char *caption;
    int code;
};

} // namespace

// --- building -----------------------------------------------------------------

TfmDesign::TfmDesign(QWidget *parent)
    : TfmMDIBaas(parent)
    , m_aruanne(std::make_unique<TAruanne>())
{
    setObjectName(QStringLiteral("fmDesign"));
    // The widgets must exist before buildMenu, which connects to the row list and to the export
    // edit, and before the two updates below, which set the caption and the state of the copy
    // buttons.
    build();
    buildMenu();
    UpdateCaption();
    UpdateCopyButtons();
}

TfmDesign::~TfmDesign()
{
    // The pointer refers to a row of m_aruanne and owns nothing, so it is dropped before the
    // members are destroyed.
    m_rowInEdit = nullptr;
}

// The order is a contract. kFilterKinds and the value arrays in LoadRow and StoreRow are matched
// to this list by position: edRahavoog is at index 7, where kFilterKinds holds 38 and the arrays
// hold Rahavoog. A new filter must be added at the same place in all four. The pointers are usable
// once buildFilters has run.
QList<QLineEdit *> TfmDesign::FilterEdits() const
{
    return { edKonto, edAllkonto, edIsik, edLeping, edProjekt, edValuuta, edString, edRahavoog, edKMKoodFilt,
        edRiikFilt, edRRmtpTehPartFilt, edRRmtpTegAlaFilt, edRRmtpAllikasFilt, edRRmtpRvKoodFilt,
        edPVKlassFilt, edOmaKapitaliKlassFilt, edObjKlassFilt, edFirTegevusAlaFilt, edFirEMTAKFilt };
}

// Grid row 0 takes the header, row 1 the list with the commands beside it, and row 2 the
// scrollable row editor across both columns. buildHeader fills the first two.
void TfmDesign::build()
{
    auto *body = new QWidget(this);
    ClientLayout()->addWidget(body);
    auto *main = new QGridLayout(body);

    buildHeader(body, main);

    // The row editor.
    auto *editor = new QWidget(body);
    auto *ed = new QGridLayout(editor);
    edReaNr = named(new QLineEdit(editor), "edReaNr");
    edReaString = named(new QLineEdit(editor), "edReaString");
    edPeidaKui = named(new QLineEdit(editor), "edPeidaKui");
    cbTeineDD = named(new QComboBox(editor), "cbTeineDD");
    // The position in this list is the number kept in the row's TeineDD, so reordering the items
    // would change the meaning of stored rows.
    cbTeineDD->addItems(SecondDrillDowns());
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Rea nr:"), editor));
    line->addWidget(edReaNr);
    line->addWidget(new QLabel(QStringLiteral("Reastring:"), editor));
    line->addWidget(edReaString, 3);
    line->addWidget(new QLabel(QStringLiteral("Peida kui:"), editor));
    line->addWidget(edPeidaKui, 2);
    line->addWidget(new QLabel(QStringLiteral("Teine drilldown:"), editor));
    line->addWidget(cbTeineDD);
    ed->addLayout(line, 0, 0, 1, 3);
    buildSums(editor, ed);
    buildFilters(editor, ed);
    buildFlags(editor, ed);

    auto *scroll = new QScrollArea(body);
    scroll->setWidget(editor);
    scroll->setWidgetResizable(true);
    main->addWidget(scroll, 2, 0, 1, 2);
    main->setRowStretch(1, 1);
    main->setRowStretch(2, 2);
    // This comes last because it connects the edits by pointer and installs the focus filter on
    // the line edits and combo boxes that exist at that moment. One created later would not take
    // part.
    connectEdits();
}

// The header, the row list and the commands with the validity.
void TfmDesign::buildHeader(QWidget *body, QGridLayout *main)
{
    auto *top = new QHBoxLayout;
    edAruNimi = named(new QLineEdit(body), "edAruNimi");
    edAruTiitel = named(new QLineEdit(body), "edAruTiitel");
    edKPLAAN_ID = named(new QLineEdit(body), "edKPLAAN_ID");
    btKPLAAN_ID = named(new QToolButton(body), "btKPLAAN_ID");
    btKPLAAN_ID->setText(QStringLiteral("..."));
    top->addWidget(new QLabel(QStringLiteral("Aruande nimi:"), body));
    top->addWidget(edAruNimi, 2);
    top->addWidget(new QLabel(QStringLiteral("Aruande tiitel:"), body));
    top->addWidget(edAruTiitel, 3);
    top->addWidget(new QLabel(QStringLiteral("Kontoplaani liik:"), body));
    top->addWidget(edKPLAAN_ID);
    top->addWidget(btKPLAAN_ID);
    main->addLayout(top, 0, 0, 1, 2);

    // Row list.
    lbAruandeRead = named(new QListWidget(body), "lbAruandeRead");
    lbAruandeRead->setContextMenuPolicy(Qt::CustomContextMenu);
    main->addWidget(lbAruandeRead, 1, 0);

    // Commands and validity.
    auto *right = new QVBoxLayout;
    // The slot is the address of the member pointer, so one loop can create the buttons and also
    // fill the class's members.
    struct Bt {
        QPushButton **slot;
        const char *name, *caption, *hint;
    };
    for (const Bt &b : { Bt { &btLisa, "btLisa", "Lisa", "Lisa uus rida" },
             Bt { &btLoppu, "btLoppu", "Lõppu", "LIsa uus rida aruandekirjelduse lõppu" },
             Bt { &btKustuta, "btKustuta", "Kustuta", "Kustuta aktiivne rida" },
             Bt { &btYlesse, "btYlesse", "Üles", "Liiguta aktiivset rida ettepoole" },
             Bt { &btAlla, "btAlla", "Alla", "Nihuta aktiivset rida tahapoole" },
             Bt { &btEdit, "btEdit", "Edit", "" }, Bt { &btTakeEdit, "btTakeEdit", "Säilita", "" },
             Bt { &btCancel, "btCancel", "Loobu", "" }, Bt { &btKopeeri, "btKopeeri", "Kopeeri", "" },
             Bt { &btAseta, "btAseta", "Aseta", "" }, Bt { &btLisaKoopia, "btLisaKoopia", "Lisa koopia", "" },
             Bt { &btKoopiaLoppu, "btKoopiaLoppu", "Koopia lõppu", "" } }) {
        *b.slot = named(new QPushButton(QString::fromUtf8(b.caption), body), b.name);
        (*b.slot)->setToolTip(QString::fromUtf8(b.hint));
        right->addWidget(*b.slot);
    }
    // Escape thus runs CancelRow, which puts the row's stored values back into the editor and does
    // not close the window.
    btCancel->setShortcut(Qt::Key_Escape);
    edKehtivAlates = named(new QLineEdit(body), "edKehtivAlates");
    edKehtivKuni = named(new QLineEdit(body), "edKehtivKuni");
    right->addWidget(new QLabel(QStringLiteral("Kehtiv alates:"), body));
    right->addWidget(edKehtivAlates);
    right->addWidget(new QLabel(QStringLiteral("Kehtiv kuni:"), body));
    right->addWidget(edKehtivKuni);
    rgrAruKursiPaev
        = named(new QGroupBox(QStringLiteral("Kursipäev (esitusvaluutale)"), body), "rgrAruKursiPaev");
    grAruKursiPaev
        = designRadios(rgrAruKursiPaev, { QStringLiteral("Bilansipäev"), QStringLiteral("Tehingupäev") });
    // The hidden group still takes part in loading and storing: FillFromAruanne checks the button
    // for the stored value and StoreHeader reads it back, so the value survives an edit of the
    // description.
    rgrAruKursiPaev->setVisible(false);
    right->addWidget(rgrAruKursiPaev);
    right->addStretch();
    main->addLayout(right, 1, 1);
}

// The sums of the row; a sum link is dropped on its edit.
void TfmDesign::buildSums(QWidget *editor, QGridLayout *ed)
{
    grSummad = named(new QGroupBox(QStringLiteral("Summad näitamiseks"), editor), "grSummad");
    auto *sums = new QGridLayout(grSummad);
    for (int i = 0; i < TAruMasterRida::SumCount; ++i) {
        lblSum[i] = new QLabel(QStringLiteral("<u>Sum%1:</u>").arg(i + 1), grSummad);
        lblSum[i]->setObjectName(QStringLiteral("lblSum%1").arg(i + 1));
        // The label is the handle for dragging a link to this sum. A QLabel has no drag of its
        // own, so the press is caught in eventFilter and passed to startSumDrag.
        lblSum[i]->setCursor(Qt::OpenHandCursor);
        lblSum[i]->installEventFilter(this);
        edSum[i] = new QLineEdit(grSummad);
        edSum[i]->setObjectName(QStringLiteral("edSum%1").arg(i + 1));
        // A line edit's own drop handling would insert the raw link text. With it off, drops are
        // left to tdtSummad on the whole group, which inserts the short reference from
        // ValidateSumLink.
        edSum[i]->setAcceptDrops(false);
        // Eight sums go in one column pair. Index 9, for example, lands in grid row 1, with its
        // label in column 2 and its edit in column 3.
        sums->addWidget(lblSum[i], i % 8, (i / 8) * 2);
        sums->addWidget(edSum[i], i % 8, (i / 8) * 2 + 1);
    }
    ed->addWidget(grSummad, 1, 0);
    tdtSummad = new TTextDropTarget(this);
    tdtSummad->setObjectName(QStringLiteral("tdtSummad"));
    // The coordinates are screen positions, as sumEditAt maps them from global ones. A drop is
    // accepted when a row is selected in the list and the pointer is over a line edit of the
    // group.
    tdtSummad->OnDragOver = [this](QWidget *, int x, int y, TShiftState, bool &accept) {
        accept = selectedIndex() >= 0 && sumEditAt(x, y) != nullptr;
        // A drag may start in another window, so this one is brought forward while the pointer is
        // over a valid target.
        if (accept && !isActiveWindow()) FrameWindow()->activateWindow();
    };
    tdtSummad->OnDrop = [this](QWidget *, int x, int y, TShiftState, const QString &text) {
        QLineEdit *edit = sumEditAt(x, y);
        // An empty link means either no edit under the pointer or a refused link, whose reason
        // ValidateSumLink has already shown. The reference goes in at the edit's cursor and
        // replaces any selected text there.
        const QString link = edit ? ValidateSumLink(text, true) : QString();
        if (!link.isEmpty()) edit->insert(link);
    };
    tdtSummad->SetDropTarget(grSummad);
}

// The row's filter conditions, each with its chooser.
void TfmDesign::buildFilters(QWidget *editor, QGridLayout *ed)
{
    auto *filters = new QGroupBox(QStringLiteral("Filtritingimused"), editor);
    auto *fl = new QGridLayout(filters);
    // Ties one filter edit to its caption and optional chooser button. The outer pointers are
    // addresses of the class's members, filled by the loop below.
    struct Filter {
        QLineEdit **edit;
        const char *name, *caption;
        QPushButton **button;
        const char *buttonName;
    };
    const Filter fs[] = { { &edKonto, "edKonto", "Konto:", &btOtsiKonto, "btOtsiKonto" },
        { &edAllkonto, "edAllkonto", "Allkonto:", &btOtsiAllkonto, "btOtsiAllkonto" },
        { &edIsik, "edIsik", "Isik:", &btOtsiIsik, "btOtsiIsik" },
        { &edLeping, "edLeping", "Leping:", &btOtsiLeping, "btOtsiLeping" },
        { &edProjekt, "edProjekt", "Projekt:", &btOtsiProjekt, "btOtsiProjekt" },
        { &edValuuta, "edValuuta", "Valuuta:", &btOtsiValuuta, "btOtsiValuuta" },
        { &edString, "edString", "Tekst:", nullptr, nullptr },
        { &edRahavoog, "edRahavoog", "R. voog:", &btRahaVoog, "btRahaVoog" },
        { &edKMKoodFilt, "edKMKoodFilt", "Km.kood:", &btKMKood, "btKMKood" },
        { &edRiikFilt, "edRiikFilt", "Riik:", &btRiik, "btRiik" },
        { &edRRmtpTehPartFilt, "edRRmtpTehPartFilt", "TP:", &btRRmtpTehPart, "btRRmtpTehPart" },
        { &edRRmtpTegAlaFilt, "edRRmtpTegAlaFilt", "TT:", &btRRmtpTegAla, "btRRmtpTegAla" },
        { &edRRmtpAllikasFilt, "edRRmtpAllikasFilt", "A:", &btRRmtpAllikas, "btRRmtpAllikas" },
        { &edRRmtpRvKoodFilt, "edRRmtpRvKoodFilt", "R:", &btRRmtpRvKood, "btRRmtpRvKood" },
        { &edPVKlassFilt, "edPVKlassFilt", "Põhivara:", &btPVKlass, "btPVKlass" },
        { &edOmaKapitaliKlassFilt, "edOmaKapitaliKlassFilt", "Okkl:", &btOmaKapitaliKlass,
            "btOmaKapitaliKlass" },
        { &edObjKlassFilt, "edObjKlassFilt", "Obkl:", &btObjKlass, "btObjKlass" },
        { &edFirTegevusAlaFilt, "edFirTegevusAlaFilt", "Takl:", &btFirTegevusAla, "btFirTegevusAla" },
        { &edFirEMTAKFilt, "edFirEMTAKFilt", "EMTAK:", &btFirEMTAK, "btFirEMTAK" } };
    int r = 0;
    for (const Filter &f : fs) {
        // The heading uses up a grid row of its own. edRiikFilt stands in row 9, the heading takes
        // row 10, and this edit follows in row 11.
        if (f.edit == &edRRmtpTehPartFilt)
            fl->addWidget(new QLabel(QStringLiteral("Riigi raamatupidamise asjad:"), filters), r++, 0, 1, 3);
        *f.edit = named(new QLineEdit(filters), f.name);
        fl->addWidget(new QLabel(QString::fromUtf8(f.caption), filters), r, 0);
        fl->addWidget(*f.edit, r, 1);
        // The free text filter has no chooser, which agrees with its 0 in kFilterKinds.
        if (f.button) {
            *f.button = named(new QPushButton(QStringLiteral("..."), filters), f.buttonName);
            fl->addWidget(*f.button, r, 2);
            // The edit's pointer is copied out for the lambda, because the table and the loop
            // variable are gone by the time the button is clicked.
            QLineEdit *target = *f.edit;
            connect(*f.button, &QPushButton::clicked, this,
                [this, target] { Guarded([this, target] { ChooseFilterValue(target); }); });
        }
        ++r;
    }
    // The person filter cannot be typed or chosen here, but LoadRow and StoreRow still carry its
    // value, so a condition already in the row is kept.
    edIsik->setEnabled(false);
    btOtsiIsik->setEnabled(false);
    ed->addWidget(filters, 1, 1, 2, 1);
}

// The font, the grouping, the switches and the exported sums of the row.
void TfmDesign::buildFlags(QWidget *editor, QGridLayout *ed)
{
    auto *flags = new QWidget(editor);
    auto *fg = new QGridLayout(flags);
    auto *font = new QGroupBox(QStringLiteral("Font"), flags);
    auto *fontLayout = new QVBoxLayout(font);
    cbBold = named(new QCheckBox(QStringLiteral("Bold"), font), "cbBold");
    // The box's own font is copied and changed in one property, so the caption shows the effect
    // while family and size stay those of the window.
    QFont bold = cbBold->font();
    bold.setBold(true);
    cbBold->setFont(bold);
    cbItalic = named(new QCheckBox(QStringLiteral("Italic "), font), "cbItalic");
    QFont italic = cbItalic->font();
    italic.setItalic(true);
    cbItalic->setFont(italic);
    fontLayout->addWidget(cbBold);
    fontLayout->addWidget(cbItalic);
    fg->addWidget(font, 0, 0);
    auto *grouping = new QGroupBox(QStringLiteral("Grupeerimine"), flags);
    auto *gl = new QGridLayout(grouping);
    cbGRAlus = named(new QComboBox(grouping), "cbGRAlus");
    // As with the second drilldown, the item position is the stored value, here the row's GRAlus.
    cbGRAlus->addItems(GroupingBases());
    edKoef = named(new QLineEdit(grouping), "edKoef");
    gl->addWidget(new QLabel(QStringLiteral("Alus:"), grouping), 0, 0);
    gl->addWidget(cbGRAlus, 0, 1);
    gl->addWidget(new QLabel(QStringLiteral("Koefitsent:"), grouping), 1, 0);
    gl->addWidget(edKoef, 1, 1);
    rgEelmiselt = named(new QGroupBox(QStringLiteral("Eelmiselt"), grouping), "rgEelmiselt");
    grEelmiselt = designRadios(rgEelmiselt, SignSelections());
    gl->addWidget(rgEelmiselt, 0, 2, 2, 1);
    fg->addWidget(grouping, 0, 1);
    cbMuudaMark = named(new QCheckBox(QStringLiteral("Muuda märk"), flags), "cbMuudaMark");
    cbNaita = named(new QCheckBox(QStringLiteral("Näita"), flags), "cbNaita");
    cbNaitaNullid = named(new QCheckBox(QStringLiteral("Näita nullid"), flags), "cbNaitaNullid");
    cbOnVeerutiitel = named(new QCheckBox(QStringLiteral("On veerutiitel"), flags), "cbOnVeerutiitel");
    auto *checks = new QVBoxLayout;
    for (QCheckBox *c : { cbMuudaMark, cbNaita, cbNaitaNullid, cbOnVeerutiitel })
        checks->addWidget(c);
    fg->addLayout(checks, 0, 2);
    rgrReaKursiPaev
        = named(new QGroupBox(QStringLiteral("Rea kursipäev (esitusvaluutale)"), flags), "rgrReaKursiPaev");
    grReaKursiPaev = designRadios(rgrReaKursiPaev, RowRateDays());
    // Hidden like the header's rate day group, and likewise still loaded and stored with the row.
    rgrReaKursiPaev->setVisible(false);
    fg->addWidget(rgrReaKursiPaev, 0, 3);
    edDetRidadeExpSummad = named(new QLineEdit(flags), "edDetRidadeExpSummad");
    edDetRidadeExpSummad->setToolTip(QStringLiteral("Detailridade eksporditavate summade nimed, eraldajaks "
                                                    "semikoolon (kui tühi, siis eksporditakse kõik summad)"));
    btDetRidadeExpSummad = named(new QToolButton(flags), "btDetRidadeExpSummad");
    btDetRidadeExpSummad->setText(QStringLiteral("..."));
    auto *exp = new QHBoxLayout;
    exp->addWidget(new QLabel(QStringLiteral("Detailridade eksporditavad summad:"), flags));
    exp->addWidget(edDetRidadeExpSummad, 1);
    exp->addWidget(btDetRidadeExpSummad);
    fg->addLayout(exp, 1, 0, 1, 4);
    ed->addWidget(flags, 2, 0);
}

// The modified flag of the description and the changed flag of the row.
void TfmDesign::connectEdits()
{
    // These fields belong to the whole description, the export list included, so a change marks
    // the description as modified straight away. Row fields go through setRowChanged instead and
    // count once StoreRow has run.
    for (QLineEdit *e :
        { edAruNimi, edAruTiitel, edKPLAAN_ID, edKehtivAlates, edKehtivKuni, edDetRidadeExpSummad })
        connect(e, &QLineEdit::textChanged, this, [this] { setModified(); });
    // idClicked comes from user clicks and not from setChecked, so loading a description does not
    // raise it.
    connect(grAruKursiPaev, &QButtonGroup::idClicked, this, [this] { setModified(); });
    QList<QLineEdit *> rowEdits = FilterEdits();
    rowEdits << edReaNr << edReaString << edPeidaKui << edKoef;
    for (QLineEdit *e : edSum)
        rowEdits << e;
    for (QLineEdit *e : rowEdits)
        connect(e, &QLineEdit::textChanged, this, [this] { setRowChanged(); });
    // This signal also fires when code sets the index. The m_loading test in setRowChanged keeps
    // LoadRow and ClearRowEditor from counting as edits.
    for (QComboBox *c : { cbGRAlus, cbTeineDD })
        connect(c, &QComboBox::currentIndexChanged, this, [this] { setRowChanged(); });
    for (QCheckBox *c : { cbBold, cbItalic, cbMuudaMark, cbNaita, cbNaitaNullid, cbOnVeerutiitel })
        connect(c, &QCheckBox::clicked, this, [this] {
            setRowChanged();
            // The focus filter sits on line edits and combo boxes, not on check boxes or radio
            // buttons, so a click here has to drop the insertion targets itself. Otherwise a later
            // menu choice would still go to the previous edit.
            m_menuTarget = nullptr;
            m_lookupTarget = nullptr;
        });
    for (QButtonGroup *g : { grEelmiselt, grReaKursiPaev })
        connect(g, &QButtonGroup::idClicked, this, [this] {
            setRowChanged();
            m_menuTarget = nullptr;
            m_lookupTarget = nullptr;
        });

    // The targets of the value-name menu and of the lookups follow the focus.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) w->installEventFilter(this);

    connect(edAruNimi, &QLineEdit::editingFinished, this, [this] {
        // The name is offered as the title only while the title is empty, so a title already typed
        // is not overwritten.
        if (!edAruNimi->text().isEmpty() && edAruTiitel->text().isEmpty())
            edAruTiitel->setText(edAruNimi->text());
        // UpdateCaption reads the name from m_aruanne and not from the edit, so the header has to
        // be stored first.
        StoreHeader();
        UpdateCaption();
    });
    connect(btKPLAAN_ID, &QToolButton::clicked, this, [this] {
        Guarded([this] {
            const QString chosen = registers::ChooseKontoplaan(edKPLAAN_ID->text()).trimmed();
            // An empty answer or the same chart kind is ignored, so opening the chooser without a
            // change does not mark the description as modified.
            if (!chosen.isEmpty() && chosen != edKPLAAN_ID->text().trimmed()) edKPLAAN_ID->setText(chosen);
        });
    });
    // In AddRow and AddCopy the argument tells whether the row goes to the end; false puts it
    // before the selected row.
    connect(btLisa, &QPushButton::clicked, this, [this] { Guarded([this] { AddRow(false); }); });
    connect(btLoppu, &QPushButton::clicked, this, [this] { Guarded([this] { AddRow(true); }); });
    connect(btKustuta, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteRow(); }); });
    connect(btYlesse, &QPushButton::clicked, this, [this] { Guarded([this] { MoveRow(true); }); });
    connect(btAlla, &QPushButton::clicked, this, [this] { Guarded([this] { MoveRow(false); }); });
    connect(btEdit, &QPushButton::clicked, this, [this] { Guarded([this] { EditRow(selectedIndex()); }); });
    connect(lbAruandeRead, &QListWidget::itemDoubleClicked, this,
        [this] { Guarded([this] { EditRow(selectedIndex()); }); });
    connect(btTakeEdit, &QPushButton::clicked, this, [this] { Guarded([this] { KeepRow(); }); });
    connect(btCancel, &QPushButton::clicked, this, [this] { Guarded([this] { CancelRow(); }); });
    connect(btKopeeri, &QPushButton::clicked, this, [this] { Guarded([this] { CopyRow(); }); });
    connect(btAseta, &QPushButton::clicked, this, [this] { Guarded([this] { PasteRow(); }); });
    connect(btLisaKoopia, &QPushButton::clicked, this, [this] { Guarded([this] { AddCopy(false); }); });
    connect(btKoopiaLoppu, &QPushButton::clicked, this, [this] { Guarded([this] { AddCopy(true); }); });
}

void TfmDesign::buildMenu()
{
    // The menu offers value names for the edit remembered in m_menuTarget. The codes are arguments
    // for GetTagName and not menu positions; the entries go from 27 straight to 34.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto sub = [this](const QString &title, std::initializer_list<DesignMenuItem> items) {
        QMenu *m = PopupMenu1->addMenu(title);
        for (const DesignMenuItem &i : items) {
            // The code is copied because the initializer list it comes from no longer exists when
            // the action is triggered.
            const int code = i.code;
            m->addAction(QString::fromUtf8(i.caption), this,
                [this, code] { Guarded([this, code] { InsertTag(code); }); });
        }
        return m;
    };
    {
        QMenu *m = PopupMenu1->addMenu(QStringLiteral("Arvutatud summad"));
        for (int code = 1; code <= 15; ++code)
            m->addAction(QStringLiteral("Summa %1").arg(code), this,
                [this, code] { Guarded([this, code] { InsertTag(code); }); });
    }
    QMenu *saldod = sub(QStringLiteral("Saldod"),
        { { "Algsaldo BPK", 16 }, { "Muut BPK", 17 }, { "Lõppsaldo BPK", 18 }, { "Algsaldo TPK", 19 },
            { "Muut TPK", 20 }, { "Lõppsaldo TPK", 21 }, { "Võrdlusperioodi algsaldo BPK", 22 },
            { "Võrdlusperioodi muut BPK", 23 }, { "Võrdlusperioodi lõppsaldo BPK", 24 },
            { "Võrdlusperioodi algsaldo TPK", 25 }, { "Võrdlusperioodi muut TPK", 26 },
            { "Võrdlusperioodi lõppsaldo TPK", 27 } });
    sub(QStringLiteral("Käibed perioodil"),
        { { "Deebetkäive enne perioodi BPK", 34 }, { "Kreeditkäive enne perioodi BPK", 35 },
            { "Deebetkäive perioodil BPK", 36 }, { "Kreeditkäive perioodil BPK", 37 },
            { "Deebetkäive enne perioodi TPK", 38 }, { "Kreeditkäive enne perioodi TPK", 39 },
            { "Deebetkäive perioodil TPK", 40 }, { "Kreeditkäive perioodil TPK", 41 },
            { "D. enne perioodi valuutas", 42 }, { "K. enne perioodi valuutas", 43 },
            { "D. perioodil valuutas", 44 }, { "K. perioodil valuutas", 45 } });
    sub(QStringLiteral("Käibed võrdlusperioodil"),
        { { "Deebetkäive enne võrdlusperioodi BPK", 46 }, { "Kreeditkäive enne võrdlusperioodi BPK", 47 },
            { "Deebetkäive võrdlusperioodil BPK", 48 }, { "Kreeditkäive võrdlusperioodil BPK", 49 },
            { "Deebetkäive enne võrdlusperioodi TPK", 50 }, { "Kreeditkäive enne võrdlusperioodi TPK", 51 },
            { "Deebetkäive võrdlusperioodil TPK", 52 }, { "Kreeditkäive võrdlusperioodil TPK", 53 },
            { "D. enne võrdlusperioodi valuutas", 54 }, { "K. enne võrdlusperioodi valuutas", 55 },
            { "D. võrdlusperioodil valuutas", 56 }, { "K. võrdlusperioodil valuutas", 57 } });
    sub(QStringLiteral("Perioodide kuupäevad"),
        { { "Perioodi algus", 58 }, { "Perioodi lõpp", 59 }, { "Võrdlusperioodi algus", 60 },
            { "Võrdlusperioodi lõpp", 61 } });
    sub(QStringLiteral("Keskm töötajate arv"), { { "Perioodil", 62 }, { "Võrdlusperioodil", 63 } });
    sub(QStringLiteral("Pv arvelevõtu alampiir"), { { "Perioodil", 64 }, { "Võrdlusperioodil", 65 } });
    sub(QStringLiteral("Autode arv"),
        { { "AutodeArv100ePer", 66 }, { "AutodeArv100eVPer", 67 }, { "AutodeArvEmePer", 68 },
            { "AutodeArvEmeVPer", 69 } });
    // The export list takes balance names only, so for that edit the other submenus are hidden.
    // The test runs at each opening because the same menu serves the sum and hide-condition edits
    // as well.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this, saldod] {
        const bool onlySaldod = m_menuTarget == edDetRidadeExpSummad;
        for (QAction *a : PopupMenu1->actions())
            a->setVisible(!onlySaldod || a == saldod->menuAction());
    });
    // The row list has no focus filter, so clicking it keeps m_menuTarget. A user can stand in a
    // sum edit, select another row and pick a name here; InsertTag then writes a reference to that
    // row.
    connect(lbAruandeRead, &QListWidget::customContextMenuRequested, this,
        [this](const QPoint &p) { PopupMenu1->popup(lbAruandeRead->viewport()->mapToGlobal(p)); });
    connect(btDetRidadeExpSummad, &QToolButton::clicked, this, [this] {
        // The target is set explicitly, so the button works even if the edit has not had the
        // focus.
        m_menuTarget = edDetRidadeExpSummad;
        PopupMenu1->popup(edDetRidadeExpSummad->mapToGlobal(QPoint(0, edDetRidadeExpSummad->height())));
    });
}

// --- flags and focus ------------------------------------------------------------

void TfmDesign::setRowChanged()
{
    // Filling the widgets from code emits the same signals as typing. The m_loading flag tells the
    // two apart, here and in setModified.
    if (!m_loading) m_rowChanged = true;
}

void TfmDesign::setModified()
{
    if (!m_loading) m_modified = true;
}

// Serves two purposes: focus changes decide which edit the value-name menu or the lookup will
// write to, and a press on a sum label starts a drag. At most one of the two targets is set after
// a focus change.
bool TfmDesign::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const bool isMenuTarget = edit
            && (edit == edPeidaKui || edit == edDetRidadeExpSummad
                || std::find(std::begin(edSum), std::end(edSum), edit) != std::end(edSum));
        // The hide condition, the export list and the sum edits take value names. The filter edits
        // take lookup values instead, and other watched widgets clear both targets.
        if (isMenuTarget) {
            m_menuTarget = edit;
            m_lookupTarget = nullptr;
        } else if (edit && FilterEdits().contains(edit)) {
            m_lookupTarget = edit;
            m_menuTarget = nullptr;
        } else if (watched != PopupMenu1) {
            m_menuTarget = nullptr;
            m_lookupTarget = nullptr;
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        for (int i = 0; i < TAruMasterRida::SumCount; ++i)
            if (watched == lblSum[i] && me->button() == Qt::LeftButton) {
                // Sums are numbered from 1 in links and captions while the label array starts at
                // 0.
                startSumDrag(i + 1);
                // The press is used up by the drag, so the label does not get it as well.
                return true;
            }
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

void TfmDesign::startSumDrag(int sum)
{
    QString link;
    // This is called from the event filter and not through Guarded, so an unsaved statement or a
    // missing row number, both thrown by BuildSumLink, must be reported here.
    try {
        link = BuildSumLink(sum);
    } catch (const EAppError &e) {
        ui::ShowError(e.message());
        return;
    }
    MakeUnicodeTextMedium(this, link, Qt::CopyAction | Qt::MoveAction);
}

QLineEdit *TfmDesign::sumEditAt(int x, int y) const
{
    // childAt gives null outside the group's children, and the cast turns a label into null too,
    // so any position not over a line edit ends as nullptr.
    return qobject_cast<QLineEdit *>(grSummad->childAt(grSummad->mapFromGlobal(QPoint(x, y))));
}

// --- the row editor -------------------------------------------------------------

int TfmDesign::selectedIndex() const
{
    return lbAruandeRead->currentRow();
}

void TfmDesign::LoadRow(TAruMasterRida *row)
{
    // A row still in edit may hold text that was not stored, so the caller must first store it
    // with StoreRow or give it up by clearing m_rowInEdit.
    if (m_rowInEdit) throw EAppError(QStringLiteral("Eelmine rida edit modes"));
    m_rowInEdit = row;
    // Kept for InsertTag, which compares it with the list's selection to tell whether a name
    // refers to the edited row or to another one.
    m_rowInEditIndex = m_aruanne->IndexOfRow(row);
    // From here until the flag is cleared, the change signals of the widgets do not count as user
    // edits.
    m_loading = true;
    edReaNr->setText(QString::number(row->ReaNr));
    edReaString->setText(row->ReaString);
    edPeidaKui->setText(row->PeidaKui);
    for (int i = 0; i < TAruMasterRida::SumCount; ++i)
        edSum[i]->setText(row->Sum(i + 1));
    const QList<QLineEdit *> filters = FilterEdits();
    // The order must match FilterEdits(), since the loop below pairs edits and values by index.
    const QString *values[] = { &row->Konto, &row->Allkonto, &row->Isik, &row->Leping, &row->Projekt,
        &row->Valuuta, &row->Tekst, &row->Rahavoog, &row->KMKoodFilt, &row->RiikFilt, &row->RRmtpTehPartFilt,
        &row->RRmtpTegAlaFilt, &row->RRmtpAllikasFilt, &row->RRmtpRvKoodFilt, &row->PVKlassFilt,
        &row->OmaKapitaliKlassFilt, &row->ObjKlassFilt, &row->FirTegevusAlaFilt, &row->FirEMTAKFilt };
    for (int i = 0; i < filters.size(); ++i)
        filters[i]->setText(*values[i]);
    edKoef->setText(db::formatFloat(kKoefFormat, row->Koef));
    cbBold->setChecked(row->Bold);
    cbItalic->setChecked(row->Italic);
    cbMuudaMark->setChecked(row->MuudaMark);
    cbNaita->setChecked(row->Naita);
    cbNaitaNullid->setChecked(row->NaitaNullid);
    cbOnVeerutiitel->setChecked(row->OnVeerutiitel);
    cbGRAlus->setCurrentIndex(row->GRAlus);
    cbTeineDD->setCurrentIndex(row->TeineDD);
    designCheck(grEelmiselt, row->Eelmiselt);
    designCheck(grReaKursiPaev, row->ReaKursiPaev);
    m_loading = false;
    // The editor now equals the row, so there is nothing to store yet.
    m_rowChanged = false;
    UpdateCopyButtons();
}

// Writes the editor back into the row and then releases it: m_rowInEdit is null afterwards, which
// is what LoadRow requires. KeepRow is the variant that stays in edit. Calling it without a row in
// edit is an error.
void TfmDesign::StoreRow()
{
    TAruMasterRida *row = m_rowInEdit;
    if (!row) throw EAppError(QStringLiteral("Rida ei ole editis"));
    for (int i = 0; i < TAruMasterRida::SumCount; ++i)
        row->Sum(i + 1) = edSum[i]->text();
    const QList<QLineEdit *> filters = FilterEdits();
    QString *values[] = { &row->Konto, &row->Allkonto, &row->Isik, &row->Leping, &row->Projekt, &row->Valuuta,
        &row->Tekst, &row->Rahavoog, &row->KMKoodFilt, &row->RiikFilt, &row->RRmtpTehPartFilt,
        &row->RRmtpTegAlaFilt, &row->RRmtpAllikasFilt, &row->RRmtpRvKoodFilt, &row->PVKlassFilt,
        &row->OmaKapitaliKlassFilt, &row->ObjKlassFilt, &row->FirTegevusAlaFilt, &row->FirEMTAKFilt };
    for (int i = 0; i < filters.size(); ++i)
        *values[i] = filters[i]->text();
    row->PeidaKui = edPeidaKui->text();
    row->ReaString = edReaString->text();
    // The old number is taken before it is overwritten, because RenumberRow below needs both the
    // old and the new one.
    const qint32 oldNr = row->ReaNr;
    row->ReaNr = StrToIntChecked(edReaNr->text());
    row->Koef = StrToFloatChecked(edKoef->text());
    row->Bold = cbBold->isChecked();
    row->Italic = cbItalic->isChecked();
    row->MuudaMark = cbMuudaMark->isChecked();
    row->Naita = cbNaita->isChecked();
    row->NaitaNullid = cbNaitaNullid->isChecked();
    row->OnVeerutiitel = cbOnVeerutiitel->isChecked();
    // Qt reports -1 when nothing is selected or checked. These fields hold list positions, so that
    // case is stored as the first item, 0.
    row->GRAlus = std::max(0, cbGRAlus->currentIndex());
    row->TeineDD = std::max(0, cbTeineDD->currentIndex());
    row->Eelmiselt = std::max(0, grEelmiselt->checkedId());
    row->ReaKursiPaev = std::max(0, grReaKursiPaev->checkedId());
    const int index = m_aruanne->IndexOfRow(row);
    // The list shows a text made from the row, so it is refreshed after the fields are written.
    // The index is looked up anew, because rows may have been inserted or moved since editing
    // began.
    if (QListWidgetItem *item = lbAruandeRead->item(index)) item->setText(row->GetListText());
    if (oldNr != row->ReaNr) m_aruanne->RenumberRow(oldNr, row->ReaNr);
    m_rowInEdit = nullptr;
    // An edit of the row becomes a change of the description at this point; until then
    // m_rowChanged alone records it, and FormCloseQuery tests both.
    if (m_rowChanged) {
        m_modified = true;
        m_rowChanged = false;
    }
}

void TfmDesign::StoreHeader()
{
    m_aruanne->AruNimi = edAruNimi->text();
    m_aruanne->AruTiitel = edAruTiitel->text();
    // The description counts the rate day from 1 and the buttons from 0. The second button, id 1,
    // is stored as 2, and no checked button gives 1. FillFromAruanne subtracts the 1 again.
    m_aruanne->AruKursiPaev = std::max(0, grAruKursiPaev->checkedId()) + 1;
    m_aruanne->KehtivAlates = designDateValue(edKehtivAlates->text());
    m_aruanne->KehtivKuni = designDateValue(edKehtivKuni->text());
    m_aruanne->DetRidadeExpSummad = edDetRidadeExpSummad->text().trimmed();
}

// Empties the editor without writing to a row. DeleteRow uses it after the edited row is gone, and
// OpenFrom before the whole description is replaced; in both cases storing would be wrong.
void TfmDesign::ClearRowEditor()
{
    m_loading = true;
    QList<QLineEdit *> edits = FilterEdits();
    edits << edReaNr << edReaString << edPeidaKui << edKoef;
    for (QLineEdit *e : edSum)
        edits << e;
    for (QLineEdit *e : edits)
        e->clear();
    for (QCheckBox *c : { cbBold, cbItalic, cbMuudaMark, cbNaita, cbNaitaNullid, cbOnVeerutiitel })
        c->setChecked(false);
    cbGRAlus->setCurrentIndex(0);
    cbTeineDD->setCurrentIndex(0);
    designCheck(grEelmiselt, 0);
    designCheck(grReaKursiPaev, 0);
    m_loading = false;
    // The row is let go without StoreRow, so whatever was typed for it is dropped.
    m_rowInEdit = nullptr;
    m_rowChanged = false;
    UpdateCopyButtons();
}

void TfmDesign::UpdateCopyButtons()
{
    // Pasting overwrites the row in edit and so needs both a copy and such a row. The two buttons
    // below create a new row and need just the copy.
    btAseta->setEnabled(m_copy && m_rowInEdit);
    btLisaKoopia->setEnabled(m_copy != nullptr);
    btKoopiaLoppu->setEnabled(m_copy != nullptr);
}

// --- row commands ----------------------------------------------------------------

void TfmDesign::insertRowAt(TAruMasterRida *row, bool atEnd)
{
    const int selected = selectedIndex();
    // Without a selection, or with no rows at all, there is no place to insert before, so the row
    // is appended as if the end had been asked for.
    if (atEnd || selected < 0 || m_aruanne->RowCount() == 0) {
        m_aruanne->InsertRow(row);
        lbAruandeRead->addItem(row->GetListText());
        lbAruandeRead->setCurrentRow(lbAruandeRead->count() - 1);
    } else {
        // The new row takes the selected position and pushes the selected row down: with row 2
        // selected, the new one gets index 2 and the old one becomes 3. The same index goes to the
        // list widget to keep both in step.
        m_aruanne->InsertRow(row, selected);
        lbAruandeRead->insertItem(selected, row->GetListText());
        lbAruandeRead->setCurrentRow(selected);
    }
    // The previous row's typing is saved before the editor moves on. It is done after both
    // insertions, so that StoreRow finds the list item that matches the row's new index.
    if (m_rowInEdit) StoreRow();
    LoadRow(row);
    m_modified = true;
}

void TfmDesign::AddRow(bool atEnd)
{
    insertRowAt(static_cast<TAruMasterRida *>(m_aruanne->CreateRow()), atEnd);
}

void TfmDesign::AddCopy(bool atEnd)
{
    if (!m_copy) return;
    auto *row = static_cast<TAruMasterRida *>(m_aruanne->CreateRow());
    // The values are copied before insertRowAt, because both the list text and the editor are
    // filled from the row there.
    row->CopyFrom(*m_copy);
    insertRowAt(row, atEnd);
}

void TfmDesign::DeleteRow()
{
    const int index = selectedIndex();
    TAruMasterRida *row = m_aruanne->MasterRow(index);
    if (!row) return;
    QStringList refs;
    // False means that other sums refer to this row. The row is then kept, and the references are
    // listed for the user.
    if (!FindRowReferences(*m_aruanne, row, &refs)) {
        ui::messageBox(ui::mtError, QStringLiteral("Viga, rida ei tohi kustutada"),
            QStringLiteral("Reast sõltuvad summad:\n") + refs.join(QLatin1Char('\n')), ui::mbOK);
        return;
    }
    const bool wasInEdit = row == m_rowInEdit;
    // The pointer is cleared before the row is deleted, so it never points at freed memory.
    if (wasInEdit) m_rowInEdit = nullptr;
    // RemoveRow takes the row out of the description and returns it, and the deletion is done
    // here. takeItem works the same way for the list item below.
    delete m_aruanne->RemoveRow(row);
    delete lbAruandeRead->takeItem(index);
    if (wasInEdit) ClearRowEditor();
    // The row before the deleted one becomes selected: after deleting index 3 it is 2. After
    // deleting index 0 it is the new first row.
    if (lbAruandeRead->count() > 0) lbAruandeRead->setCurrentRow(std::max(0, index - 1));
    m_modified = true;
}

void TfmDesign::MoveRow(bool up)
{
    const int index = selectedIndex();
    TAruRida *row = m_aruanne->GetRow(index);
    if (!row) return;
    const int to = up ? index - 1 : index + 1;
    // Moving the first row up or the last one down does nothing and is not counted as a change.
    if (to < 0 || to >= m_aruanne->RowCount()) return;
    if (up)
        m_aruanne->MoveRowUp(row);
    else
        m_aruanne->MoveRowDown(row);
    QListWidgetItem *item = lbAruandeRead->takeItem(index);
    // Taking the item out first makes the same target index right in both directions. From 4 down
    // to 5, the old neighbour slides to 4 during the removal and the item lands behind it.
    lbAruandeRead->insertItem(to, item);
    lbAruandeRead->setCurrentRow(to);
    m_modified = true;
}

void TfmDesign::EditRow(int index)
{
    // Changing to another row keeps what was typed for the previous one; dropping it needs
    // CancelRow.
    if (m_rowInEdit) StoreRow();
    TAruMasterRida *row = m_aruanne->MasterRow(index);
    if (!row) throw EAppError(QStringLiteral("Ei leia sellist rida"));
    LoadRow(row);
}

void TfmDesign::KeepRow()
{
    // StoreRow clears m_rowInEdit, so the pointer is remembered and set again. The editor stays
    // open on the same row with its values saved.
    TAruMasterRida *row = m_rowInEdit;
    StoreRow();
    m_rowInEdit = row;
    UpdateCopyButtons();
}

void TfmDesign::CancelRow()
{
    TAruMasterRida *row = m_rowInEdit;
    if (!row) return;
    // LoadRow refuses to run while a row is in edit. Clearing the pointer without storing gives up
    // the typed text, and the row is then loaded again from its last stored values and stays in
    // edit.
    m_rowInEdit = nullptr;
    LoadRow(row);
}

void TfmDesign::CopyRow()
{
    TAruMasterRida *row = m_aruanne->MasterRow(selectedIndex());
    if (!row) return;
    // The copy is a separate row object, so later edits of the source do not reach it. It takes
    // the values stored in the selected row; text still waiting in the editor is not part of it.
    auto copy = std::make_unique<TAruMasterRida>(m_aruanne.get());
    copy->CopyFrom(*row);
    m_copy = std::move(copy);
    UpdateCopyButtons();
}

void TfmDesign::PasteRow()
{
    TAruMasterRida *row = m_rowInEdit;
    if (!m_copy || !row) return;
    // The target is the row in edit, which need not be the selected one. Its values are replaced
    // directly, and the reload below brings the editor in line, replacing any text typed there.
    row->CopyFrom(*m_copy);
    m_rowInEdit = nullptr;
    LoadRow(row);
    if (QListWidgetItem *item = lbAruandeRead->item(m_aruanne->IndexOfRow(row)))
        item->setText(row->GetListText());
    // LoadRow has just cleared m_rowChanged, so the change has to be recorded on the description
    // itself.
    m_modified = true;
}

// --- value names and lookups -------------------------------------------------------

void TfmDesign::InsertTag(int code)
{
    QLineEdit *target = m_menuTarget;
    if (!target) return;
    const QString name = GetTagName(code);
    // The export list belongs to the description, so it takes the bare name and needs no row in
    // edit.
    if (target == edDetRidadeExpSummad) {
        InsertValueIntoFilterEdit(target, name, true);
        return;
    }
    if (!m_rowInEdit) return;
    QString text = name;
    const int selected = selectedIndex();
    // A text that begins with an apostrophe is treated as a literal, and the name goes into it
    // without a row prefix.
    const bool literal = target->text().startsWith(QLatin1Char('\''));
    if (selected != m_rowInEditIndex && !literal) {
        // With another row selected in the list, the name is written as a reference to it. If that
        // row's number is 30, the result is "R30:" followed by the name; for the edited row itself
        // the bare name is inserted.
        if (TAruMasterRida *ref = m_aruanne->MasterRow(selected))
            text = QStringLiteral("R") + QString::number(ref->ReaNr) + QLatin1Char(':') + name;
    }
    InsertValueIntoFilterEdit(target, text, false);
}

void TfmDesign::ChooseFilterValue(QLineEdit *edit)
{
    // The buttons pass their own edit. A null argument falls back to the filter edit that last had
    // the focus.
    if (!edit) edit = m_lookupTarget;
    if (!edit) return;
    const int at = FilterEdits().indexOf(edit);
    // The position in FilterEdits() selects the finder kind, so edKMKoodFilt at index 8 gives 12.
    // The text filter gives 0 and has no lookup.
    const int kind = at >= 0 ? kFilterKinds[at] : 0;
    if (kind == 0) return;
    QString chosen;
    const bool general = !IsCompanyStatement();
    if (kind == 1) {
        // A general statement chooses from the general accounts of its own chart kind, while a
        // company statement chooses from the open company's accounts.
        chosen = general ? registers::ChooseYldKonto(QString(), edKPLAAN_ID->text().trimmed())
                         : registers::ChooseKonto(QString(), &dmTolvarMainData->trBaasAndmed);
    } else if (general && (kind == 12 || kind == 38 || kind == 63 || kind == 81)) {
        chosen = chooseGeneralCode(kind, edKPLAAN_ID->text().trimmed());
    } else {
        int intKey = 0;
        QString name, e1, e2, e3;
        chosen = dmOtsija->FindByKind(kind, QString(), &dmTolvarMainData->trBaasAndmed, intKey, name, true,
            false, e1, e2, e3, nullptr, QString());
        // The VAT rates' chooser answers the rate's id and gives its code as
        // the name; journal rows keep the code.
        if (kind == 12 && !chosen.isEmpty()) chosen = name;
    }
    chosen = chosen.trimmed();
    // A cancelled choice comes back empty and leaves the condition unchanged.
    if (!chosen.isEmpty()) InsertValueIntoFilterEdit(edit, chosen, true);
}

// Must run whenever the statement may have changed between company and general, as it does after
// opening and saving. The first group of lookups is offered for company statements alone; the
// second group works for both.
void TfmDesign::UpdateFilterButtons()
{
    const bool company = IsCompanyStatement();
    for (QPushButton *b : { btOtsiAllkonto, btOtsiLeping, btOtsiProjekt, btOtsiValuuta, btObjKlass,
             btFirTegevusAla, btFirEMTAK, btRRmtpTehPart, btRRmtpTegAla, btRRmtpAllikas, btRRmtpRvKood })
        b->setEnabled(company);
    for (QPushButton *b : { btOtsiKonto, btRahaVoog, btKMKood, btRiik, btPVKlass, btOmaKapitaliKlass })
        b->setEnabled(true);
    // The chart kind can be edited for a general statement. For a company statement it follows the
    // open company, see CompanyChartKind.
    edKPLAAN_ID->setEnabled(!company);
    btKPLAAN_ID->setEnabled(!company);
}

// --- storage -----------------------------------------------------------------------

QString TfmDesign::CompanyChartKind()
{
    return dmMainData ? dmMainData->ChartId.trimmed() : QString();
}

bool TfmDesign::CanSaveToCommonDatabase() const
{
    // Writing to the common database needs a user marked as administrator; without the main data
    // module the answer is no.
    return dmMainData && dmMainData->UserIsAdmin;
}

void TfmDesign::FillFromAruanne()
{
    m_loading = true;
    edAruNimi->setText(m_aruanne->AruNimi);
    edAruTiitel->setText(m_aruanne->AruTiitel);
    edKPLAAN_ID->setText(m_aruanne->KPLAAN_ID);
    // The stored rate day starts at 1 and the button ids at 0, so a stored 2 checks the second
    // button.
    designCheck(grAruKursiPaev, m_aruanne->AruKursiPaev - 1);
    edKehtivAlates->setText(designDateText(m_aruanne->KehtivAlates));
    edKehtivKuni->setText(designDateText(m_aruanne->KehtivKuni));
    edDetRidadeExpSummad->setText(m_aruanne->DetRidadeExpSummad);
    m_loading = false;
    // The list is rebuilt in the order of m_aruanne, which the row commands rely on when they use
    // a list index for both. No row is loaded into the editor here.
    lbAruandeRead->clear();
    for (int i = 0; i < m_aruanne->RowCount(); ++i)
        lbAruandeRead->addItem(m_aruanne->GetRow(i)->GetListText());
}

// The source is picked in a fixed order: a file name wins, then a record of the company database,
// then a record of the common one. A record id of -1 means no record. The result is false if
// nothing was named or the read failed.
bool TfmDesign::OpenFrom(
    const QString &fileName, qint32 recordId, qint32 historyId, const QString &companyCode)
{
    // Read aside, so a failed read leaves the designer's description whole.
    auto aru = std::make_unique<TAruanne>();
    if (!fileName.isEmpty()) {
        if (!LoadAruanneFromFile(*aru, fileName)) return false;
        m_fileName = fileName;
        // The file name and the record id exclude each other, so that Save later has one clear
        // destination.
        m_recordId = -1;
        m_companyCode.clear();
    } else if (recordId != -1 && !companyCode.isEmpty()) {
        db::Transaction tr(&dmMainData->dbFirma);
        tr.Params = db::ReadCommittedWait();
        if (!LoadAruanneFromDb(*aru, tr, recordId, historyId, false)) return false;
        // A company statement uses the open company's chart kind, whatever the description was
        // loaded with.
        aru->KPLAAN_ID = CompanyChartKind();
        m_fileName.clear();
        m_recordId = recordId;
        m_companyCode = companyCode;
    } else if (recordId != -1) {
        db::Transaction tr(&dmMainData->dbMainData);
        tr.Params = db::ReadCommittedWait();
        if (!LoadAruanneFromDb(*aru, tr, recordId, historyId, true)) return false;
        m_fileName.clear();
        m_recordId = recordId;
        m_companyCode.clear();
    } else {
        return false;
    }
    // The editor must let go of its row before the next line destroys the old description together
    // with its rows.
    ClearRowEditor();
    m_aruanne = std::move(aru);
    UpdateCaption();
    FillFromAruanne();
    // The flags are reset after the new values are in place, so the opened description starts as
    // unmodified.
    m_modified = false;
    m_rowChanged = false;
    UpdateFilterButtons();
    return true;
}

void TfmDesign::SaveTo(const QString &fileName, qint32 recordId, const QString &companyCode)
{
    // The text in the editor is written to its row first, so the saved description contains it,
    // and the user can go on editing the same row.
    if (m_rowInEdit) KeepRow();
    StoreHeader();
    // StoreHeader leaves out the chart kind, so it is taken from its edit here.
    m_aruanne->KPLAAN_ID = edKPLAAN_ID->text().trimmed();
    bool saved = false;
    if (!fileName.isEmpty()) {
        saved = SaveAruanneToFile(*m_aruanne, fileName);
    } else if (recordId != -1 && !companyCode.isEmpty()) {
        db::Transaction tr(&dmMainData->dbFirma);
        tr.Params = db::ReadCommittedWait();
        saved = SaveAruanneToDb(*m_aruanne, tr, recordId, false);
        if (saved) {
            // The edit is brought back to the company's chart kind under the loading flag, because
            // this is a correction by the program and not a change by the user.
            m_loading = true;
            edKPLAAN_ID->setText(CompanyChartKind());
            m_loading = false;
        }
    } else if (recordId != -1) {
        // Save reaches this point without passing through the menu command that checks the right
        // beforehand, so the check is made here as well.
        if (!CanSaveToCommonDatabase()) {
            ui::ShowError(kCommonSaveRefused);
            return;
        }
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
                QStringLiteral("Kirjutame keskbaasi aruandekirjelduse üle?"), ui::mbOKCancel)
            != ui::mrOk)
            return;
        db::Transaction tr(&dmMainData->dbMainData);
        tr.Params = db::ReadCommittedWait();
        saved = SaveAruanneToDb(*m_aruanne, tr, recordId, true);
    }
    // A failed save, or a call that names no destination, leaves the earlier destination and the
    // modified flag untouched. Save and FormCloseQuery read the outcome from that flag.
    if (!saved) return;
    m_fileName = fileName;
    // After saving to a file the description is no longer tied to a record. BuildSumLink then
    // refuses to make links, since they need a record id.
    m_recordId = fileName.isEmpty() ? recordId : -1;
    m_companyCode = fileName.isEmpty() ? companyCode : QString();
    m_modified = false;
    UpdateCaption();
    UpdateFilterButtons();
}

void TfmDesign::Save()
{
    SaveTo(m_fileName, m_recordId, m_companyCode);
    // SaveTo returns nothing, so a modified flag that is still set shows that the changes were not
    // saved. For a new description all three destination fields are empty or -1.
    if (m_modified)
        ui::ShowError(QStringLiteral("Ei ole teada, kuhu salvestada.\nKasuta salvesta nimega menüüvalikut"));
}

// The parts are joined with colons. A company statement 12 named Bilanss of company AB reads
// "AB:12:Bilanss"; a description opened from a file has no record id and reads ":Bilanss:"
// followed by the file name.
void TfmDesign::UpdateCaption()
{
    QString caption;
    if (IsCompanyStatement())
        caption = m_companyCode + QLatin1Char(':');
    else if (m_recordId != -1)
        caption = QStringLiteral("Üldine aruanne :");
    if (m_recordId != -1 && m_recordId != 0) caption += QString::number(m_recordId);
    caption += QLatin1Char(':') + m_aruanne->AruNimi;
    if (!m_fileName.isEmpty()) caption += QLatin1Char(':') + m_fileName;
    setWindowTitle(caption);
}

bool TfmDesign::FormCloseQuery()
{
    // Text typed into the row editor but not yet stored counts as a change too. Save would carry
    // it into the description through KeepRow.
    if (!m_modified && !m_rowChanged) return true;
    const int answer = ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
        QStringLiteral("Andmeid on muudetud\nkas salvestame"), ui::mbYesNoCancel);
    if (answer == ui::mrCancel) return false;
    if (answer == ui::mrNo) return true;
    try {
        Save();
    } catch (const EAppError &e) {
        ui::ShowError(e.message());
        // After an error the window stays open, so the changes are still there to correct.
        return false;
    }
    // The window closes when the save has really cleared the flag; a refused or cancelled save
    // keeps it open.
    return !m_modified;
}

// --- sum links -------------------------------------------------------------------

QString TfmDesign::BuildSumLink(int sum) const
{
    // A link names the statement by its record id, so a new description or one kept in a file
    // cannot be linked to.
    if (m_recordId == -1) throw EAppError(QStringLiteral("Aruanne peab olema andmebaasi salvestatud"));
    const QString nr = edReaNr->text().trimmed();
    if (nr.isEmpty()) throw EAppError(QStringLiteral("Ühtegi rida pole valitud"));
    const bool company = IsCompanyStatement();
    QStringList params;
    // 1 marks a company statement and 0 a general one. ValidateSumLink reads the same mark to
    // choose the prefix, and the company code is added just for the first case.
    params << QStringLiteral("OMA_YLD=") + (company ? QStringLiteral("1") : QStringLiteral("0"));
    if (company) params << QStringLiteral("_OMA_FIR_KOOD=") + m_companyCode.trimmed();
    params << QStringLiteral("ARU_ID=") + QString::number(m_recordId);
    // For row 30 and sum 2 the value is "R30:Sum2". The row number comes from the editor, so the
    // link concerns the row shown there and not the one selected in the list.
    params << QStringLiteral("!REA_SUM_KOOD=R") + nr + QStringLiteral(":Sum") + QString::number(sum);
    params << QStringLiteral("_SKIP_PARAMS_DIALOG=1");
    // The <#...#> marks are written into the link as they stand; nothing in this method fills them
    // in.
    params << QStringLiteral("edPerAlg=<#PER_ALG#>") << QStringLiteral("edPerLopp=<#PER_LOPP#>")
           << QStringLiteral("edVPAlg=<#VP_ALG#>") << QStringLiteral("edVPLopp=<#VP_LOPP#>")
           << QStringLiteral("cbValuuta=<#VAL_DET#>") << QStringLiteral("cbVPDet=<#VP_DET#>")
           << QStringLiteral("rgYmardTapsus=<#YMARDUS#>") << QStringLiteral("cbVordlusPeriood=<#ARVUTA_VP#>")
           << QStringLiteral("edLepAlg=<#P_LEP_ALG#>") << QStringLiteral("edLepLopp=<#P_LEP_LOPP#>")
           << QStringLiteral("cb_P_LEP_NULL=<#P_LEP_NULL#>") << QStringLiteral("edProjAlg=<#PROJEKT_ALG#>")
           << QStringLiteral("edProjLopp=<#PROJEKT_LOPP#>")
           << QStringLiteral("cb_P_PROJ_NULL=<#P_PROJ_NULL#>");
    for (const char *key : { "OBJKL_KOOD_ALG", "OBJKL_KOOD_LOPP", "OBJKL_KOOD_NULL", "ESITUS_VAL" })
        params << QString::fromLatin1(key) + QStringLiteral("=<#") + QString::fromLatin1(key)
                + QStringLiteral("#>");
    params << QString(kLinkTitleParam) + QLatin1Char('=') + edAruNimi->text() + QStringLiteral("::") + nr
            + QLatin1Char(' ') + edReaString->text();
    return MakeLinkText(LinkProgramName, QStringLiteral("<#FIR_KOOD#>"), QStringLiteral("KUJUARU"),
        ParamsToLinkText(&params), true);
}

// Turns a full link into the short reference kept in a sum edit. An empty result means refusal,
// and showErrors decides whether the reason is also shown.
QString TfmDesign::ValidateSumLink(const QString &text, bool showErrors) const
{
    auto refuse = [showErrors](const QString &message) {
        if (showErrors) ui::ShowError(message);
        return QString();
    };
    QString program, linkCompanyPart, command, paramText;
    bool hadScheme = false;
    ParseLinkText(text, program, linkCompanyPart, command, paramText, hadScheme);
    if (!hadScheme) return refuse(QStringLiteral("Ei ole sobiv lingi tekst"));
    if (command != QLatin1String("KUJUARU")) return refuse(QStringLiteral("Ei ole sobiv link"));
    QStringList keys, control;
    QString title;
    ParseLinkParams(paramText, keys, title, &control);
    auto valueOf = [](const QStringList &list, const QString &key) {
        // The line is split at its first equals sign and the rest is returned whole, so a value
        // may itself contain that sign. A key that is not found gives an empty string.
        for (const QString &line : list)
            if (line.section(QLatin1Char('='), 0, 0) == key) return line.section(QLatin1Char('='), 1);
        return QString();
    };
    const QString sumCode = valueOf(control, QStringLiteral("!REA_SUM_KOOD"));
    bool ok = false;
    qint32 id = valueOf(keys, QStringLiteral("ARU_ID")).trimmed().toInt(&ok);
    // A missing or non-numeric id becomes 0, which the test below refuses together with a missing
    // sum code.
    if (!ok) id = 0;
    qint32 omaYld = valueOf(keys, QStringLiteral("OMA_YLD")).trimmed().toInt(&ok);
    if (!ok) omaYld = 0;
    const bool linkCompany = omaYld == 1;
    const QString linkFirm
        = linkCompany ? valueOf(keys, QStringLiteral("_OMA_FIR_KOOD")).trimmed() : QString();
    if (id == 0 || sumCode.isEmpty()) return refuse(QStringLiteral("Ei ole sobiv link"));
    const bool company = IsCompanyStatement();
    // Both statements belong to companies here, so their codes must agree when the link names one.
    if (linkCompany && company && !linkFirm.isEmpty() && linkFirm != m_companyCode.trimmed())
        return refuse(QStringLiteral("Teise firma aruandele ei linkida"));
    // Company and common databases number their statements separately, so equal ids mean the same
    // statement only if both are of the same kind.
    if (id == m_recordId && linkCompany == company) return refuse(QStringLiteral("Iseendale ei saa linkida"));
    // A general statement is not bound to one company, so it may not depend on a company's own
    // statement. The other direction, from company to general, is allowed.
    if (linkCompany && !company)
        return refuse(QStringLiteral("Üldisest aruandest ei saa firma aruandele linkida"));
    // The prefix records which database the id belongs to. Statement 12 with the code R30:Sum2
    // becomes "Oma12:R30:Sum2" for a company statement and "Yld12:R30:Sum2" for a general one.
    return (linkCompany ? QStringLiteral("Oma") : QStringLiteral("Yld")) + QString::number(id)
        + QLatin1Char(':') + sumCode;
}

// --- the main window's designer --------------------------------------------------------

TfmDesignTP::TfmDesignTP(QWidget *parent)
    : TfmDesign(parent)
{
    setObjectName(QStringLiteral("fmDesignTP"));
    // The base's print and mail commands have nothing to act on here.
    for (QAction *a : Dokument1->actions())
        a->setVisible(false);
    Salvesta1 = Dokument1->addAction(
        QStringLiteral("Salvesta"), this, [this] { Guarded([this] { Salvesta1Click(); }); });
    Salvestanimega1 = Dokument1->addMenu(QStringLiteral("Salvesta nimega"));
    Firmaamdmebaasi1 = Salvestanimega1->addAction(
        QStringLiteral("Firma  andmebaasi"), this, [this] { Guarded([this] { Firmaamdmebaasi1Click(); }); });
    ldisesseandmebaasi1 = Salvestanimega1->addAction(QStringLiteral("Üldisesse andmebaasi"), this,
        [this] { Guarded([this] { ldisesseandmebaasi1Click(); }); });
    Faili1 = Salvestanimega1->addAction(
        QStringLiteral("Faili"), this, [this] { Guarded([this] { Faili1Click(); }); });
    // A new description starts with the open company's chart kind. The loading flag keeps this
    // preset from counting as a change, so an untouched window closes without a question.
    m_loading = true;
    edKPLAAN_ID->setText(CompanyChartKind());
    m_loading = false;
    m_modified = false;
}

void TfmDesignTP::Salvesta1Click()
{
    Save();
}

void TfmDesignTP::Faili1Click()
{
    const QString file = ui::GetSaveFileName(
        QStringLiteral("Salvesta aruanne"), QString(), AruFileFilter(), AruFileExt(), m_fileName);
    // An empty name means the dialog was cancelled. The record id of -1 goes with the file name,
    // so the file becomes the destination of later saves.
    if (!file.isEmpty()) SaveTo(file, -1, QString());
}

void TfmDesignTP::ldisesseandmebaasi1Click()
{
    // The right is checked before the chooser opens, so a user without it is not asked to pick a
    // statement first.
    if (!CanSaveToCommonDatabase()) {
        ui::ShowError(kCommonSaveRefused);
        return;
    }
    const qint32 id = chooseStatement(true);
    // chooseStatement gives 0 when the user cancels, so a positive id is needed to go on. The
    // empty company code directs SaveTo to the common database.
    if (id > 0) SaveTo(QString(), id, QString());
}

void TfmDesignTP::Firmaamdmebaasi1Click()
{
    if (!CanSaveToCompanyDatabase()) return;
    const qint32 id = chooseStatement(false);
    // The company code is what makes SaveTo write to the company database and not to the common
    // one.
    if (id > 0) SaveTo(QString(), id, dmMainData->CompanyCode);
}

qint32 TfmDesignTP::chooseStatement(bool common)
{
    db::Database *database = common ? &dmMainData->dbMainData : &dmMainData->dbFirma;
    // The transaction, the query and the chooser are created in this order because each uses the
    // one before it. They are destroyed in reverse, so the dialog is gone before its query and the
    // query before its transaction.
    db::Transaction tr(database);
    tr.Params = db::ReadCommittedWait();
    db::Query query(database, &tr);
    TfmValiAru chooser(this, &query, &tr, true, true);
    if (ui::execModal(&chooser) != ui::mrOk) return 0;
    return chooser.FAruId;
}
