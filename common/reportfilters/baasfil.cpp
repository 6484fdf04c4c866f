/*
 * Builds the condition dialog that report filters share, checks what the user entered and moves
 * the values to and from storage. Construction has two stages: build makes every widget with the
 * optional panels hidden, then Initialize asks the virtual options, registers controls in
 * SaveCompList, shows the wanted panels and fixes the tab order. LoadParams and SaveParams work
 * through SaveCompList, so a control missing from it is neither filled nor stored by them. The
 * finder buttons run a lookup by kind number and write the chosen code back into their edit. OK
 * goes through CheckParams, then SaveParams, and closes the dialog only when both succeed.
 */
#include "common/reportfilters/baasfil.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/reportfilters/arumem.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

using reportfilters::editCell;
using reportfilters::Guarded;
using reportfilters::named;
using reportfilters::SetTag;

namespace
{

const QString SharedSection = QStringLiteral("ARUANNE");

// The word fills the second placeholder of the "ei ole sobiv" message. An unknown kind gives an
// empty word, which never reaches a message because validForKind accepts such a kind.
QString kindWord(int kind)
{
    switch (kind) {
    case 0:
        return QStringLiteral("täisarv");
    case 1:
        return QStringLiteral("arv");
    case 2:
        return QStringLiteral("kuupäev");
    case 3:
        return QStringLiteral("kellaaeg");
    case 4:
        return QStringLiteral("kuupäev ja aeg");
    default:
        return QString();
    }
}

// Expects trimmed, non-empty text, as ValidateParamEditLit passes it. Kinds outside 0 to 4 accept
// anything, so a new kind needs a case here and a word in kindWord.
bool validForKind(const QString &text, int kind)
{
    switch (kind) {
    case 0:
        return IsIntText(text);
    case 1:
        return IsFloatText(text);
    case 2:
        return ParseDateTextDefault(text);
    case 3:
        return IsValidTimeText(text);
    case 4:
        return IsValidDateTimeText(text);
    default:
        return true;
    }
}

// The finder of a lookup kind with its list allowed, in the base-data
// transaction: the chosen key, empty when nothing was chosen.
QString chooseByKind(int kind, const QString &text, int intKey = 0, QString *name = nullptr)
{
    // Both modules are dereferenced below. Without either one the lookup ends like a cancelled
    // choice: an empty key comes back and *name is left untouched.
    if (!dmOtsija || !dmTolvarMainData) return QString();
    QString found, extra1, extra2, extra3;
    const QString key = dmOtsija->FindByKind(kind, text, &dmTolvarMainData->trBaasAndmed, intKey, found, true,
        false, extra1, extra2, extra3, nullptr, QString());
    // The name is handed over even when the key is empty, so a caller must test the key before
    // using it.
    if (name) *name = found;
    return key;
}

// An empty code means that nothing was chosen. A finder can therefore replace the text of an edit
// but not clear it.
void putCode(QLineEdit *edit, const QString &code)
{
    if (edit && !code.isEmpty()) edit->setText(code);
}

// Without the main data module the result is empty, which SetEsitusValuuta turns into no
// selection.
QString baseCurrencyToday()
{
    return dmMainData ? dmMainData->GetBaseCurrency(Today()) : QString();
}

} // namespace

// --- construction --------------------------------------------------------------------

TfmBaasFil::TfmBaasFil(QWidget *owner)
    : TfmBaasFil(owner, QString(), QString(), DeferInit {})
{
    // While a constructor runs, virtual calls reach no further than that constructor's own class.
    // A derived form built through this constructor would thus get the base's answers to the
    // options, and a later Initialize would return at once.
    Initialize();
}

TfmBaasFil::TfmBaasFil(QWidget *owner, const QString &caption)
    : TfmBaasFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmBaasFil::TfmBaasFil(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmBaasFil(owner, entryName, caption, DeferInit {})
{
    Initialize();
}

TfmBaasFil::TfmBaasFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : QDialog(owner)
    , EntryName(entryName)
{
    build();
    // Comes after build, which sets the standard title. The test is for null, not empty: an empty
    // but non-null caption does replace the title with nothing.
    if (!caption.isNull()) setWindowTitle(caption);
    // The widgets and the title must exist by now. The meta object is that of TfmBaasFil itself,
    // whatever class the finished object has.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Defined here and not in the header, because deleting SaveCompList needs the full TSaveCompList
// type, which the header merely declares.
TfmBaasFil::~TfmBaasFil() = default;

QPushButton *TfmBaasFil::finderButton(const char *name, std::function<void()> action)
{
    auto *button = named(new QPushButton(QStringLiteral("..."), this), name);
    button->setFixedWidth(24);
    // Push buttons in a QDialog are auto-default unless told otherwise. With the focus on such a
    // button, Enter would open the finder instead of acting as OK.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { Guarded(action); });
    return button;
}

// The edit pointer is copied into the lambda at this moment, so the edit must be created and
// assigned before its button is made. Passing a member that is still null would leave the button
// bound to null.
QPushButton *TfmBaasFil::finderButton(
    const char *name, QLineEdit *edit, void (TfmBaasFil::*finder)(QLineEdit *))
{
    return finderButton(name, [this, edit, finder] { (this->*finder)(edit); });
}

// Creates one from-to panel and stores the new widgets in the caller's members through the
// reference parameters. The finder goes by the edit's tag, which is read at the click, so
// Initialize can set the tags after the panel is built. The panel belongs to the dialog but sits
// in no layout until ShowFilterPanel or PlaceInMainArea puts it in one.
QWidget *TfmBaasFil::buildRangePanel(const char *panelName, const QString &caption, QLineEdit *&start,
    const char *startName, QLineEdit *&end, const char *endName, QPushButton *&startButton,
    const char *startButtonName, QPushButton *&endButton, const char *endButtonName, QCheckBox *&nullBox,
    const char *nullBoxName, const QString &nullCaption)
{
    auto *panel = named(new QWidget(this), panelName);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    start = named(new QLineEdit(panel), startName);
    end = named(new QLineEdit(panel), endName);
    startButton = finderButton(startButtonName, start, &TfmBaasFil::OtsiKoodTagiJargi);
    endButton = finderButton(endButtonName, end, &TfmBaasFil::OtsiKoodTagiJargi);
    nullBox = named(new QCheckBox(nullCaption, panel), nullBoxName);
    grid->addWidget(new QLabel(caption, panel), 0, 0);
    grid->addWidget(editCell(panel, start, startButton), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("kuni"), panel), 0, 2);
    grid->addWidget(editCell(panel, end, endButton), 0, 3);
    // Row 1, from column 1, one row high and three columns wide: the box lies under both edits and
    // leaves the caption column free.
    grid->addWidget(nullBox, 1, 1, 1, 3);
    // The explicit hide matters. A child of a dialog not yet shown already counts as visible to it
    // unless hidden, so ShowFilterPanel would take the panel for shown and return without placing
    // it.
    panel->hide();
    return panel;
}

void TfmBaasFil::build()
{
    setObjectName(QStringLiteral("fmBaasFil"));
    setWindowTitle(QStringLiteral("Aruande tingimused"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    // --- main area
    panMain = named(new QWidget(this), "panMain");
    MainLayout = new QGridLayout(panMain);
    Label1 = named(new QLabel(QStringLiteral("K&uupäev: "), panMain), "Label1");
    Label3 = named(new QLabel(QStringLiteral("kuni"), panMain), "Label3");
    edP_KUUP_ALG = named(new TEditBtn(panMain), "edP_KUUP_ALG");
    ed_P_KUUP_LOPP = named(new TEditBtn(panMain), "ed_P_KUUP_LOPP");
    // The "&" in the caption makes Alt+U a shortcut, and the buddy is what gives it an edit to
    // move the focus to.
    Label1->setBuddy(edP_KUUP_ALG);
    BindDateEdit(edP_KUUP_ALG);
    BindDateEdit(ed_P_KUUP_LOPP);
    Label2 = named(new QLabel(QStringLiteral("Konto:"), panMain), "Label2");
    Label4 = named(new QLabel(QStringLiteral("kuni"), panMain), "Label4");
    edP_KONTO_ALG = named(new QLineEdit(panMain), "edP_KONTO_ALG");
    edP_KONTO_LOPP = named(new QLineEdit(panMain), "edP_KONTO_LOPP");
    btOtsiKontoAlg = finderButton("btOtsiKontoAlg", edP_KONTO_ALG, &TfmBaasFil::OtsiKonto);
    btOtsiKontoLopp = finderButton("btOtsiKontoLopp", edP_KONTO_LOPP, &TfmBaasFil::OtsiKonto);
    MainLayout->addWidget(Label1, 0, 0);
    MainLayout->addWidget(edP_KUUP_ALG, 0, 1);
    MainLayout->addWidget(Label3, 0, 2);
    MainLayout->addWidget(ed_P_KUUP_LOPP, 0, 3);
    MainLayout->addWidget(Label2, 1, 0);
    MainLayout->addWidget(editCell(panMain, edP_KONTO_ALG, btOtsiKontoAlg), 1, 1);
    MainLayout->addWidget(Label4, 1, 2);
    MainLayout->addWidget(editCell(panMain, edP_KONTO_LOPP, btOtsiKontoLopp), 1, 3);

    // --- the optional panels, hidden until an option shows them
    panRRmtpFilt = named(new QWidget(this), "panRRmtpFilt");
    {
        auto *row = new QHBoxLayout(panRRmtpFilt);
        row->setContentsMargins(4, 2, 4, 2);
        // The table holds the addresses of the members, because the widgets themselves are made in
        // the loop below.
        const struct {
            const char *caption;
            QLineEdit **edit;
            const char *name;
            QPushButton **button;
            const char *buttonName;
        } codes[] = {
            { "TP:", &edP_R_TEH_PART_KOOD, "edP_R_TEH_PART_KOOD", &btOtsiR_TEH_PART_KOOD,
                "btOtsiR_TEH_PART_KOOD" },
            { "TT:", &edP_R_TEGEVUSALA_KOOD, "edP_R_TEGEVUSALA_KOOD", &btOtsiR_TEGEVUSALA_KOOD,
                "btOtsiR_TEGEVUSALA_KOOD" },
            { "A:", &edP_R_ALLIKAS_KOOD, "edP_R_ALLIKAS_KOOD", &btOtsiR_ALLIKAS_KOOD,
                "btOtsiR_ALLIKAS_KOOD" },
            { "R:", &edP_R_RAHAVOO_KOOD, "edP_R_RAHAVOO_KOOD", &btOtsiR_RAHAVOO_KOOD,
                "btOtsiR_RAHAVOO_KOOD" },
        };
        // The edit is assigned before the button is made, since finderButton copies the pointer's
        // current value.
        for (const auto &code : codes) {
            *code.edit = named(new QLineEdit(panRRmtpFilt), code.name);
            *code.button = finderButton(code.buttonName, *code.edit, &TfmBaasFil::OtsiKoodTagiJargi);
            row->addWidget(new QLabel(QString::fromLatin1(code.caption), panRRmtpFilt));
            row->addWidget(editCell(panRRmtpFilt, *code.edit, *code.button), 1);
        }
        panRRmtpFilt->hide();
    }
    panPVKlassFilt
        = buildRangePanel("panPVKlassFilt", QStringLiteral("Põhivara kl:"), edP_PVK_ALG, "edP_PVK_ALG",
            edP_PVK_LOPP, "edP_PVK_LOPP", btOtsiPVK_ALG, "btOtsiPVK_ALG", btOtsiPVK_LOPP, "btOtsiPVK_LOPP",
            cbP_PVK_NULL, "cbP_PVK_NULL", QStringLiteral("Ainult määramata põhivara klassifikaatoriga"));
    panOkklFilt = buildRangePanel("panOkklFilt", QStringLiteral("Omakapit.kl:"), edP_OMAKAPIT_KOOD_ALG,
        "edP_OMAKAPIT_KOOD_ALG", edP_OMAKAPIT_KOOD_LOPP, "edP_OMAKAPIT_KOOD_LOPP", btOtsiOMAKAPIT_KOOD_ALG,
        "btOtsiOMAKAPIT_KOOD_ALG", btOtsiOMAKAPIT_KOOD_LOPP, "btOtsiOMAKAPIT_KOOD_LOPP",
        cbP_OMAKAPIT_KOOD_NULL, "cbP_OMAKAPIT_KOOD_NULL",
        QStringLiteral("Ainult määramata omakapit.klassifikaatoriga"));
    panObklFilt = buildRangePanel("panObklFilt", QStringLiteral("Objekti kl:"), edP_OBJKL_KOOD_ALG,
        "edP_OBJKL_KOOD_ALG", edP_OBJKL_KOOD_LOPP, "edP_OBJKL_KOOD_LOPP", btOtsiOBJKL_KOOD_ALG,
        "btOtsiOBJKL_KOOD_ALG", btOtsiOBJKL_KOOD_LOPP, "btOtsiOBJKL_KOOD_LOPP", cbP_OBJKL_KOOD_NULL,
        "cbP_OBJKL_KOOD_NULL", QStringLiteral("Ainult määramata objekti klassifikaatoriga"));
    panTaklFilt = buildRangePanel("panTaklFilt", QStringLiteral("Teg.ala kl:"), edP_TEGEVUSALA_KOOD_ALG,
        "edP_TEGEVUSALA_KOOD_ALG", edP_TEGEVUSALA_KOOD_LOPP, "edP_TEGEVUSALA_KOOD_LOPP",
        btOtsiTEGEVUSALA_KOOD_ALG, "btOtsiTEGEVUSALA_KOOD_ALG", btOtsiTEGEVUSALA_KOOD_LOPP,
        "btOtsiTEGEVUSALA_KOOD_LOPP", cbP_TEGEVUSALA_KOOD_NULL, "cbP_TEGEVUSALA_KOOD_NULL",
        QStringLiteral("Ainult määramata teg.ala klassifikaatoriga"));
    panEMTAKFilt = buildRangePanel("panEMTAKFilt", QStringLiteral("EMTAK kl:"), edP_EMTAK_KOOD_ALG,
        "edP_EMTAK_KOOD_ALG", edP_EMTAK_KOOD_LOPP, "edP_EMTAK_KOOD_LOPP", btOtsiEMTAK_KOOD_ALG,
        "btOtsiEMTAK_KOOD_ALG", btOtsiEMTAK_KOOD_LOPP, "btOtsiEMTAK_KOOD_LOPP", cbP_EMTAK_KOOD_NULL,
        "cbP_EMTAK_KOOD_NULL", QStringLiteral("Ainult määramata EMTAK klassifikaatoriga"));
    panMmklFilt = buildRangePanel("panMmklFilt", QStringLiteral("Mmkl:"), edP_MM_KOOD_ALG, "edP_MM_KOOD_ALG",
        edP_MM_KOOD_LOPP, "edP_MM_KOOD_LOPP", btOtsiMmkl_ALG, "btOtsiMmkl_ALG", btOtsiMmkl_LOPP,
        "btOtsiMmkl_LOPP", cbP_MM_KOOD_NULL, "cbP_MM_KOOD_NULL",
        QStringLiteral("Ainult määramata mm klassifikaatoriga"));

    frAruParamsMem1 = named(new TfrAruParamsMem(this), "frAruParamsMem1");
    frAruParamsMem1->hide();

    // --- buttons
    panButtons = named(new QWidget(this), "panButtons");
    auto *buttons = new QHBoxLayout(panButtons);
    btOk = named(new QPushButton(QStringLiteral("&OK"), panButtons), "btOk");
    btOk->setDefault(true);
    btCancel = named(new QPushButton(QStringLiteral("&Loobu"), panButtons), "btCancel");
    btCancel->setAutoDefault(false);
    btPuhasta = named(new QPushButton(QStringLiteral("&Puhasta"), panButtons), "btPuhasta");
    btPuhasta->setAutoDefault(false);
    panEsitusValuuta = named(new QWidget(panButtons), "panEsitusValuuta");
    auto *currency = new QHBoxLayout(panEsitusValuuta);
    currency->setContentsMargins(0, 0, 0, 0);
    lblEsitusVal = named(new QLabel(QStringLiteral("Esitusval:"), panEsitusValuuta), "lblEsitusVal");
    cbEsitusValuuta = named(new TDBLookupComboBox(panEsitusValuuta), "cbEsitusValuuta");
    cbEsitusValuuta->KeyField = QStringLiteral("VAL_KOOD");
    cbEsitusValuuta->ListField = QStringLiteral("VAL_KOOD");
    // The combo box gets a plain pointer; the list stays owned by the main data module. Without
    // that module the box simply has no list source.
    if (dmMainData) cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    cbEsitusValuuta->view()->setMinimumWidth(180);
    currency->addWidget(lblEsitusVal);
    currency->addWidget(cbEsitusValuuta);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    buttons->addWidget(btPuhasta);
    buttons->addStretch();
    buttons->addWidget(panEsitusValuuta);
    connect(btOk, &QPushButton::clicked, this, [this] { Guarded([this] { btOkClick(); }); });
    // Cancel goes straight to reject, so nothing is checked or stored.
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPuhasta, &QPushButton::clicked, this, [this] { Guarded([this] { btPuhastaClick(); }); });

    auto *root = new QVBoxLayout(this);
    root->addWidget(panMain);
    // Starts empty, between the main area and the buttons. ShowFilterPanel fills it, and the zero
    // spacing lets stacked panels read as one block.
    m_bottom = new QVBoxLayout;
    m_bottom->setSpacing(0);
    root->addLayout(m_bottom);
    root->addWidget(panButtons);
}

// The order of the steps counts. Each panel shown is put above the earlier ones, so the panels are
// shown from the bottom up: the saved sets first, the PVK range last. With all options on, the
// dialog reads from the top PVK, Okkl, Obkl, Takl, EMTAK, Mmkl, state codes, saved sets.
// applyTabOrder lists the panels in that same order, so a change here needs one there.
void TfmBaasFil::Initialize()
{
    // A second run would replace SaveCompList, while the saved-set frame may still hold the
    // pointer LoadParams gave it, and would overwrite the chosen currency.
    if (m_initialized) return;
    m_initialized = true;
    // Done before any panel is shown, as ShowFilterPanel enlarges the dialog by size hints, and
    // these depend on the font.
    SetDesktopFont(this);
    RegisterParamControls();

    if (UsesParamSets()) {
        frAruParamsMem1->FrameResize();
        ShowFilterPanel(frAruParamsMem1);
    }
    if (UsesRahavoo()) {
        ShowFilterPanel(panRRmtpFilt);
        // The tag is the lookup kind that OtsiKoodTagiJargi passes on. An edit wired to that
        // finder needs its tag before the user can click the button.
        SetTag(edP_R_ALLIKAS_KOOD, 59);
        SetTag(edP_R_TEH_PART_KOOD, 60);
        SetTag(edP_R_TEGEVUSALA_KOOD, 61);
        SetTag(edP_R_RAHAVOO_KOOD, 62);
    }
    if (UsesMmKlass()) {
        ShowClassifierPanel(panMmklFilt, cbP_MM_KOOD_NULL, UsesMmKlassNull());
        // Both ends of a range carry the same tag, so they search the same list.
        SetTag(edP_MM_KOOD_ALG, 85);
        SetTag(edP_MM_KOOD_LOPP, 85);
    }
    if (UsesKlassifikaatorid()) {
        ShowClassifierPanel(panEMTAKFilt, cbP_EMTAK_KOOD_NULL, UsesEmtakNull());
        ShowClassifierPanel(panTaklFilt, cbP_TEGEVUSALA_KOOD_NULL, UsesTegevusalaNull());
        ShowClassifierPanel(panObklFilt, cbP_OBJKL_KOOD_NULL, UsesObjKlNull());
        ShowClassifierPanel(panOkklFilt, cbP_OMAKAPIT_KOOD_NULL, UsesOmaKapitNull());
        for (QLineEdit *e : { edP_OMAKAPIT_KOOD_ALG, edP_OMAKAPIT_KOOD_LOPP })
            SetTag(e, 81);
        for (QLineEdit *e : { edP_OBJKL_KOOD_ALG, edP_OBJKL_KOOD_LOPP })
            SetTag(e, 82);
        for (QLineEdit *e : { edP_TEGEVUSALA_KOOD_ALG, edP_TEGEVUSALA_KOOD_LOPP })
            SetTag(e, 83);
        for (QLineEdit *e : { edP_EMTAK_KOOD_ALG, edP_EMTAK_KOOD_LOPP })
            SetTag(e, 84);
    }
    if (UsesPvk()) {
        ShowClassifierPanel(panPVKlassFilt, cbP_PVK_NULL, UsesPvkNull());
        SetTag(edP_PVK_ALG, 63);
        SetTag(edP_PVK_LOPP, 63);
    }
    panEsitusValuuta->setVisible(UsesEsitusValuuta());
    // A starting value only. The box is also registered in SaveCompList, so a later LoadParams may
    // set another currency.
    if (UsesEsitusValuuta()) SetEsitusValuuta(baseCurrencyToday());
    // Comes last because it looks at which panels are visible and where they have been placed.
    applyTabOrder();
}

// Links the focusable widgets into one chain by joining each to the one before: the pairs (a, b)
// and (b, c) give a, b, c. Hidden classifier panels are linked too; Qt skips hidden widgets when
// tabbing, so a panel shown later already has its place.
void TfmBaasFil::applyTabOrder()
{
    QList<QWidget *> order { panMain, panPVKlassFilt, panOkklFilt, panObklFilt, panTaklFilt, panEMTAKFilt,
        panMmklFilt, panRRmtpFilt };
    // The frame joins the chain here only while it is visible and stands in the bottom stack, not
    // when a derived form has put it elsewhere.
    if (frAruParamsMem1->isVisibleTo(this) && m_bottom->indexOf(frAruParamsMem1) >= 0)
        order << frAruParamsMem1;
    order << panButtons;
    QWidget *previous = nullptr;
    for (QWidget *panel : order) {
        // A panel placed in the main area is tabbed where it stands there.
        if (panel != panMain && panel->parentWidget() == panMain) continue;
        // The main area is walked by grid position, because its rows may have been moved. Other
        // panels keep the order their children are found in.
        const QList<QWidget *> widgets
            = panel == panMain ? mainAreaReadingOrder() : panel->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            // Tests the tab bit of the policy, so edits and boxes with strong focus pass, while
            // labels, plain containers and click-only widgets are left out of the chain.
            if (!(w->focusPolicy() & Qt::TabFocus)) continue;
            if (previous) setTabOrder(previous, w);
            previous = w;
        }
    }
}

QList<QWidget *> TfmBaasFil::mainAreaReadingOrder() const
{
    // Derived forms move rows about, so the order in which the controls were
    // made is not the order in which the form reads: follow the grid's rows
    // and columns, each cell with what it holds.
    struct Cell {
        int row, column;
        QWidget *widget;
    };
    QList<Cell> cells;
    for (int i = 0; i < MainLayout->count(); ++i) {
        QWidget *w = MainLayout->itemAt(i)->widget();
        // Spacers and nested layouts are grid items without a widget.
        if (!w) continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        MainLayout->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        cells.append({ row, column, w });
    }
    // Row decides before column: (0, 3) comes before (1, 0). The sort is stable, so widgets that
    // share a cell keep the order in which they were added.
    std::stable_sort(cells.begin(), cells.end(),
        [](const Cell &a, const Cell &b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    QList<QWidget *> out;
    // The cell's widget goes first, then what it contains, so an edit and its finder button stay
    // together in the chain.
    for (const Cell &c : std::as_const(cells))
        out << c.widget << c.widget->findChildren<QWidget *>();
    // Widgets of the main area that stand in no grid cell are added at the end, so they are still
    // reachable by Tab.
    for (QWidget *w : panMain->findChildren<QWidget *>())
        if (!out.contains(w)) out << w;
    return out;
}

// Renumbers the grid rows from 0, so gaps close. With rows 0, 1 and 2 and a leading widget in row
// 2, the order becomes 2, 0, 1 and these land in rows 0, 1 and 2. Tab order is not touched here:
// it follows when applyTabOrder runs afterwards, as the last step of Initialize.
void TfmBaasFil::ArrangeMainRows(const QList<QWidget *> &leading)
{
    struct Cell {
        QWidget *widget;
        int column, rowSpan, columnSpan;
    };
    // The map keeps the row numbers ascending, which is what leaves the rows not named in leading
    // in their former order.
    std::map<int, QList<Cell>> rows;
    QHash<QWidget *, int> rowOf;
    for (int i = 0; i < MainLayout->count(); ++i) {
        QWidget *w = MainLayout->itemAt(i)->widget();
        if (!w) continue;
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        MainLayout->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        rows[row].append({ w, column, rowSpan, columnSpan });
        rowOf.insert(w, row);
    }
    QList<int> order;
    for (QWidget *w : leading) {
        // Finds only widgets placed directly in the grid. One that lies inside a cell's container,
        // or nowhere in the grid, gives -1 and is passed over. Two leading widgets from the same
        // row count once.
        const int row = rowOf.value(w, -1);
        if (row >= 0 && !order.contains(row)) order << row;
    }
    for (const auto &[row, cells] : rows)
        if (!order.contains(row)) order << row;
    // The grid is emptied before it is refilled, so no row lands on one still waiting to move.
    // removeWidget takes away just the layout item; the widgets keep their parent and their hidden
    // or shown state.
    for (const auto &[row, cells] : rows)
        for (const Cell &c : cells)
            MainLayout->removeWidget(c.widget);
    int next = 0;
    for (int row : std::as_const(order)) {
        for (const Cell &c : rows[row])
            MainLayout->addWidget(c.widget, next, c.column, c.rowSpan, c.columnSpan);
        ++next;
    }
}

void TfmBaasFil::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A focus already set before the showing wins. When the dialog is shown again it still
    // remembers its focus widget, so the cursor stays where the user left it.
    if (!focusWidget() && edP_KUUP_ALG && edP_KUUP_ALG->isVisibleTo(this) && edP_KUUP_ALG->isEnabled())
        edP_KUUP_ALG->setFocus(Qt::OtherFocusReason);
}

void TfmBaasFil::BindDateEdit(TEditBtn *edit)
{
    SelectTextOnEntry(edit);
    // editingFinished comes on Enter as well as on losing the focus, so a typed date is expanded
    // in both cases.
    connect(
        edit, &QLineEdit::editingFinished, this, [this, edit] { Guarded([&] { edP_KUUP_ALGExit(edit); }); });
    edit->OnBtnClick = [this](QObject *sender) { Guarded([&] { edP_KUUP_ALGBtnClick(sender); }); };
}

void TfmBaasFil::ShowFilterPanel(QWidget *panel)
{
    // Also true for a panel that a derived form has already placed in the main area; it stays
    // there and the dialog does not grow a second time.
    if (!panel || panel->isVisibleTo(this)) return;
    // Each panel shown lands directly above those shown before it.
    m_bottom->removeWidget(panel);
    m_bottom->insertWidget(0, panel);
    panel->show();
    // Makes room for the new panel instead of squeezing the others: a dialog 200 high and a panel
    // with a hint of 60 give 260.
    resize(width(), height() + panel->sizeHint().height());
}

void TfmBaasFil::ShowClassifierPanel(QWidget *panel, QCheckBox *nullBox, bool offered)
{
    // Set before ShowFilterPanel for two reasons: that call returns early for a panel already
    // shown, and a hidden box must not count in the size hint by which the dialog grows.
    nullBox->setVisible(offered);
    ShowFilterPanel(panel);
}

// Meant to run before applyTabOrder, which recognises a placed panel by its parent being panMain.
// The panel spans the columns the grid has at the time of the call, so columns added later are not
// covered.
void TfmBaasFil::PlaceInMainArea(QWidget *panel, int row)
{
    m_bottom->removeWidget(panel);
    panel->setParent(panMain);
    MainLayout->addWidget(panel, row, 0, 1, MainLayout->columnCount());
    // Needed because setParent hides a widget that was visible.
    panel->show();
}

void TfmBaasFil::ReturnToBottom(QWidget *panel)
{
    MainLayout->removeWidget(panel);
    // Going back to the dialog as parent makes applyTabOrder treat it as a bottom panel again. It
    // is in no layout after this; ShowFilterPanel puts it into the stack when it is wanted.
    panel->setParent(this);
    panel->hide();
}

// --- virtual operations ----------------------------------------------------------------

void TfmBaasFil::RegisterParamControls()
{
    // Makes a new list, so an override must call this version before adding its own controls, or
    // they would be lost with the old list. The file name is given as a function, which lets the
    // list ask the virtual GetParamsSection when it needs the name.
    SaveCompList = std::make_unique<TSaveCompList>([this] { return GetParamsSection(); }, this);
    TSaveCompList &list = *SaveCompList;
    list.AddControl(edP_KUUP_ALG, QStringLiteral("ALGUSKUUPAEV"), QString(), 1, 1, 0);
    list.AddControl(ed_P_KUUP_LOPP, QStringLiteral("LOPUKUUPAEV"), QString(), 1, 2, 0);
    list.AddControl(edP_KONTO_ALG, QStringLiteral("KONTO_ALG"), QString());
    list.AddControl(edP_KONTO_LOPP, QStringLiteral("KONTO_LOPP"), QString());
    // Controls of an option that is off are not registered, so they are not stored. Initialize
    // asks the same options again to show the panels, so an option must answer the same both
    // times.
    if (UsesPvk()) {
        list.AddControl(edP_PVK_ALG, QStringLiteral("PVK_ALG"), QString());
        list.AddControl(edP_PVK_LOPP, QStringLiteral("PVK_LOPP"), QString());
        if (UsesPvkNull()) list.AddControl(cbP_PVK_NULL, QStringLiteral("PVK_NULL"), QString());
    }
    if (UsesKlassifikaatorid()) {
        const struct {
            QLineEdit *start, *end;
            QCheckBox *nullBox;
            const char *key;
            bool withNull;
        } classes[] = {
            { edP_OMAKAPIT_KOOD_ALG, edP_OMAKAPIT_KOOD_LOPP, cbP_OMAKAPIT_KOOD_NULL, "OMAKAPIT_KOOD",
                UsesOmaKapitNull() },
            { edP_OBJKL_KOOD_ALG, edP_OBJKL_KOOD_LOPP, cbP_OBJKL_KOOD_NULL, "OBJKL_KOOD", UsesObjKlNull() },
            { edP_TEGEVUSALA_KOOD_ALG, edP_TEGEVUSALA_KOOD_LOPP, cbP_TEGEVUSALA_KOOD_NULL, "TEGEVUSALA_KOOD",
                UsesTegevusalaNull() },
            { edP_EMTAK_KOOD_ALG, edP_EMTAK_KOOD_LOPP, cbP_EMTAK_KOOD_NULL, "EMTAK_KOOD", UsesEmtakNull() },
        };
        for (const auto &c : classes) {
            // "OBJKL_KOOD" yields OBJKL_KOOD_ALG and OBJKL_KOOD_LOPP, plus OBJKL_KOOD_NULL when
            // its box is offered. These names are the keys of stored values, so renaming one cuts
            // off what users have saved.
            const QString key = QString::fromLatin1(c.key);
            list.AddControl(c.start, key + QStringLiteral("_ALG"), QString());
            list.AddControl(c.end, key + QStringLiteral("_LOPP"), QString());
            if (c.withNull) list.AddControl(c.nullBox, key + QStringLiteral("_NULL"), QString());
        }
    }
    if (UsesRahavoo()) {
        list.AddControl(edP_R_TEH_PART_KOOD, QStringLiteral("R_TEH_PART_KOOD"), QString());
        list.AddControl(edP_R_TEGEVUSALA_KOOD, QStringLiteral("R_TEGEVUSALA_KOOD"), QString());
        list.AddControl(edP_R_ALLIKAS_KOOD, QStringLiteral("R_ALLIKAS_KOOD"), QString());
        list.AddControl(edP_R_RAHAVOO_KOOD, QStringLiteral("R_RAHAVOO_KOOD"), QString());
    }
    // The default is the base currency on the day the dialog is made.
    if (UsesEsitusValuuta())
        list.AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"), baseCurrencyToday());
}

// What is missing is raised only when the answer depends on it: with saving off, neither the
// second box nor EntryName is looked at.
QString TfmBaasFil::GetParamsEntry()
{
    if (!SalvestamiseJuhtbox) throw EAppError(QStringLiteral("Salvestamise juhtbox NULL"));
    if (!SalvestamiseJuhtbox->isChecked()) return QString();
    if (!EraldiSalvestamiseJuhtbox) throw EAppError(QStringLiteral("Eraldi salvestamise juhtbox NULL"));
    if (!EraldiSalvestamiseJuhtbox->isChecked()) return SharedSection;
    if (EntryName.isEmpty()) throw EAppError(QStringLiteral("Entry name NULL"));
    return EntryName;
}

QString TfmBaasFil::GetParamsSection()
{
    return GetReportSettingsFile();
}

// The result covers the whole list, so an override can append its own faults before or after
// calling this and still return a correct answer.
bool TfmBaasFil::CheckParams(QStringList &messages)
{
    ValidateParamEditLit(edP_KUUP_ALG, 2, AlgKuupRequired(), QStringLiteral("alguskuupäev"), messages);
    ValidateParamEditLit(ed_P_KUUP_LOPP, 2, false, QStringLiteral("lõpukuupäev"), messages);
    return messages.isEmpty();
}

// CheckParams asks this at each OK, so an override may answer by the current state of the form.
bool TfmBaasFil::AlgKuupRequired()
{
    return true;
}

bool TfmBaasFil::UsesPvk()
{
    return false;
}

// Follows the range itself: a form that turns the range on gets the box too, unless it overrides
// this to false.
bool TfmBaasFil::UsesPvkNull()
{
    return UsesPvk();
}

bool TfmBaasFil::UsesRahavoo()
{
    return false;
}

// Asked by Initialize to show the frame and again by LoadParams to set it up, so the answer must
// not change between them.
bool TfmBaasFil::UsesParamSets()
{
    return true;
}

bool TfmBaasFil::UsesKlassifikaatorid()
{
    return false;
}

// This and the next three let a form drop the box of a single classifier while keeping all four
// ranges.
bool TfmBaasFil::UsesOmaKapitNull()
{
    return UsesKlassifikaatorid();
}

bool TfmBaasFil::UsesObjKlNull()
{
    return UsesKlassifikaatorid();
}

bool TfmBaasFil::UsesTegevusalaNull()
{
    return UsesKlassifikaatorid();
}

bool TfmBaasFil::UsesEmtakNull()
{
    return UsesKlassifikaatorid();
}

bool TfmBaasFil::UsesMmKlass()
{
    return false;
}

bool TfmBaasFil::UsesMmKlassNull()
{
    return UsesMmKlass();
}

bool TfmBaasFil::UsesEsitusValuuta()
{
    return true;
}

// --- loading and saving ----------------------------------------------------------------

void TfmBaasFil::LoadParams(QStringList *list)
{
    // Needs Initialize to have run, since it hands over the pointer to SaveCompList, and EntryName
    // to be set. The callback is how the frame's edit mode comes to switch OK off and on.
    if (UsesParamSets())
        frAruParamsMem1->Setup(EntryName, SaveCompList.get(),
            [this](TfrAruParamsMem *frame) { OnParamsEditModeChanged(frame); });
    // With a list, GetParamsEntry is not called, so the preference boxes play no part.
    if (list)
        SaveCompList->LoadFromStrings(*list);
    else
        SaveCompList->LoadFromIni(GetParamsEntry(), GetParamsSection());
}

void TfmBaasFil::SaveParams(QStringList *list)
{
    // As in loading, a list bypasses the preference boxes: the link gets the values even while the
    // report's saving box is off.
    if (list) {
        list->clear();
        SaveCompList->SaveToStrings(*list, false, false);
    } else {
        SaveCompList->SaveToIni(GetParamsEntry(), GetParamsSection());
    }
}

QString TfmBaasFil::GetEsitusValuuta() const
{
    const QVariant key = cbEsitusValuuta->KeyValue();
    return key.isNull() ? QString() : key.toString();
}

void TfmBaasFil::SetEsitusValuuta(const QString &currency)
{
    // An empty code becomes a null key, not a key with empty text, so that the box has no
    // selection and GetEsitusValuuta gives back an empty string.
    cbEsitusValuuta->setKeyValue(currency.isEmpty() ? QVariant() : QVariant(currency));
}

// --- finders ------------------------------------------------------------------------------

void TfmBaasFil::OtsiKonto(QLineEdit *edit)
{
    putCode(edit, chooseByKind(1, edit->text()));
}

void TfmBaasFil::OtsiProjekt(QLineEdit *edit)
{
    putCode(edit, chooseByKind(7, edit->text()));
}

void TfmBaasFil::OtsiLeping(QLineEdit *edit)
{
    putCode(edit, chooseByKind(6, edit->text()));
}

void TfmBaasFil::OtsiRVKlass(QLineEdit *edit)
{
    putCode(edit, chooseByKind(38, edit->text()));
}

void TfmBaasFil::OtsiKMKood(QLineEdit *edit)
{
    // The list gives the rate's key; the filter wants its code, which the
    // list hands back as the name.
    QString code;
    // The key serves only as the sign that something was chosen. The code is trimmed before use,
    // and a blank one leaves the edit as it was.
    if (!chooseByKind(12, edit->text(), 1, &code).isEmpty()) putCode(edit, code.trimmed());
}

void TfmBaasFil::OtsiRiik(QLineEdit *edit)
{
    putCode(edit, chooseByKind(58, edit->text()));
}

void TfmBaasFil::OtsiKoodTagiJargi(QLineEdit *edit)
{
    putCode(edit, chooseByKind(reportfilters::Tag(edit), edit->text()));
}

// --- checks --------------------------------------------------------------------------------

void TfmBaasFil::ValidateParamEdit(
    QLineEdit *edit, int kind, bool required, QLabel *label, QStringList &messages)
{
    QString caption = label ? label->text() : QString();
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    // The order of these steps matters: "K&uupäev: " loses its mark, then its trailing space, and
    // only then ends in the colon to cut, giving "Kuupäev". Without a label the name in the
    // message stays empty.
    if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
    ValidateParamEditLit(edit, kind, required, caption.trimmed(), messages);
}

void TfmBaasFil::ValidateParamEditLit(
    QLineEdit *edit, int kind, bool required, const QString &label, QStringList &messages)
{
    const QString text = edit->text().trimmed();
    // Blanks alone count as empty. An empty optional edit passes without a kind check, so the
    // checks below always get some text.
    if (text.isEmpty()) {
        if (required)
            messages << reportfilters::FillPattern(
                _(QStringLiteral("Muutuja '%s' väärtustamine on kohustuslik!")), { label });
        return;
    }
    // For kind 0, the label "Konto" and the text "abc" the line reads "Muutuja 'Konto' ei ole
    // sobiv täisarv!". The pattern goes through the translation before it is filled, so label and
    // word are not part of the text looked up.
    if (!validForKind(text, kind))
        messages << reportfilters::FillPattern(
            _(QStringLiteral("Muutuja '%s' ei ole sobiv %s!")), { label, kindWord(kind) });
}

// --- handlers ------------------------------------------------------------------------------

void TfmBaasFil::btOkClick()
{
    QStringList messages;
    if (CheckParams(messages)) {
        // An exception here, such as a preference box that was never set, skips the closing below,
        // so the dialog stays open.
        SaveParams(nullptr);
        // Calls done directly because accept is overridden to run this very method and would
        // recurse.
        QDialog::done(ui::mrOk);
        return;
    }
    // Shows all faults in one box, one per line, and leaves the dialog open for correction.
    ui::messageBox(ui::mtError, ui::titleError(), messages.join(QLatin1Char('\n')), ui::mbOK);
}

void TfmBaasFil::btPuhastaClick()
{
    SaveCompList->RestoreDefaults();
    // The default registered for the currency dates from when the dialog was made; this asks again
    // for today's. It also covers a form that does not register the box.
    SetEsitusValuuta(baseCurrencyToday());
}

void TfmBaasFil::edP_KUUP_ALGExit(QObject *sender)
{
    auto *edit = qobject_cast<QLineEdit *>(sender);
    if (!edit || edit->text().trimmed().isEmpty() || !dmMainData) return;
    const QString expanded = dmMainData->ExpandDateText(edit->text());
    // Written only when it differs, because setText would move the cursor and clear the selection
    // and undo history. setText does not emit editingFinished, so this handler is not triggered
    // again.
    if (expanded != edit->text()) edit->setText(expanded);
}

void TfmBaasFil::edP_KUUP_ALGBtnClick(QObject *sender)
{
    if (dmMainData) dmMainData->DatePickers->PickDateForControl(qobject_cast<QWidget *>(sender));
}

void TfmBaasFil::btOtsiKontoAlgClick()
{
    OtsiKonto(edP_KONTO_ALG);
}

void TfmBaasFil::btOtsiKontoLoppClick()
{
    OtsiKonto(edP_KONTO_LOPP);
}

void TfmBaasFil::OnParamsEditModeChanged(TfrAruParamsMem *frame)
{
    btOk->setEnabled(!frame->EditMode());
}

void TfmBaasFil::accept()
{
    // The check keeps OK's lock in force when accept is reached without a click on the button, as
    // while a saved set is being edited. The base accept is not called; btOkClick closes the
    // dialog itself.
    if (btOk->isEnabled()) Guarded([this] { btOkClick(); });
}
