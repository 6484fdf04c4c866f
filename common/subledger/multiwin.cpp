/*
 * Runs the subledger over several accounts: a modal filter collects the parameters, a data module
 * takes them and builds its queries, and a window shows the module's data sets in five grids.
 * RunMultiAccountSubledger drives the order, which is filter, SetParams, BuildSubledgerQueries and
 * then ShowReskontraVorm, after which the module's current window must be of the type made here.
 * Window and module point at each other, so a window that closes or is destroyed first has to drop
 * that link on both sides. The grids are reached by their position in m_grids, so the order in
 * which the constructor makes them is part of the contract with SetModule.
 */
#include "common/subledger/multiwin.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/entrysearch.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/multiwindata.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

// --- the filter -------------------------------------------------------------------------

TfmOMResMituKontotFil::TfmOMResMituKontotFil(QWidget *owner)
    : TfmOMResMituKontotFil(owner, QString(), QString(), DeferInit {})
{
    // Initialize runs only here, after the delegated constructor has made edViivis and
    // edMurdePaevad. A virtual call made from the base constructor would not reach the overrides
    // of this class.
    Initialize();
}

TfmOMResMituKontotFil::TfmOMResMituKontotFil(QWidget *owner, const QString &entryName)
    : TfmOMResMituKontotFil(owner, entryName, QString(), DeferInit {})
{
    Initialize();
}

// Builds the controls without calling Initialize, so that a descendant can add its own first and
// the outermost constructor initializes once. An empty caption becomes "Reskontra".
TfmOMResMituKontotFil::TfmOMResMituKontotFil(
    QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmOMResFil(owner, entryName, caption.isEmpty() ? _("Reskontra") : caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmOMResMituKontotFil"));
    QWidget *area = panMain;
    // An edit that sits with its finder button in a cell goes with the cell.
    const auto hide = [area](QWidget *widget) {
        if (!widget) return;
        widget->setVisible(false);
        // The comparison with panMain matters: an edit placed straight on the panel would
        // otherwise hide the whole panel with it.
        if (widget->parentWidget() && widget->parentWidget() != area)
            widget->parentWidget()->setVisible(false);
    };
    for (QWidget *w :
        std::initializer_list<QWidget *> { edP_KUUP_ALG, Label3, edP_KONTO_LOPP, Label4, ed_P_AK_LOPP, Label6,
            ed_P_VAL_KUNI, lbValKuni, ed_P_ARVE_LOPP, lbArveKuni, cbArvedEraldi, cbLepingudEraldi })
        hide(w);
    // The report stands on one day: the end date takes the start's place.
    const int at = MainLayout->indexOf(ed_P_KUUP_LOPP);
    // indexOf gives -1 when the edit is not held directly by this layout, and then it stays where
    // it is.
    if (at >= 0) {
        MainLayout->removeWidget(ed_P_KUUP_LOPP);
        MainLayout->addWidget(ed_P_KUUP_LOPP, 0, 1);
    }
    cbValEraldi->setChecked(false);
    cbValEraldi->setVisible(true);
    // Overdue debts are no choice of their own here.
    const QList<QRadioButton *> choices = rgValik->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    // Index 2 is the overdue choice only in the full set of five, so with another count nothing is
    // deleted. The four buttons left match the four "Näita" texts in SetModule.
    if (choices.size() == 5) delete choices[2];
    SetValikIndex(0);

    // rowCount is the first row below the existing ones. The lambda moves row on after each edit,
    // so the two new edits land under each other.
    int row = MainLayout->rowCount();
    const auto edit = [&](const char *name, const QString &caption) {
        auto *label = new QLabel(caption, area);
        auto *line = new QLineEdit(area);
        line->setObjectName(QString::fromLatin1(name));
        label->setBuddy(line);
        MainLayout->addWidget(label, row, 0, 1, 2);
        MainLayout->addWidget(line, row++, 2, 1, 2);
        return line;
    };
    edViivis = edit("edViivis", _("Viivisemäär (%/päevas) :"));
    edMurdePaevad = edit("edMurdePaevad", _("Analüüside murdepunktide päevad(15,39):"));
}

// Blank text counts as a rate of 0, and SetModule lists no rate line for 0.
double TfmOMResMituKontotFil::Viivis() const
{
    const QString text = edViivis->text().trimmed();
    return text.isEmpty() ? 0 : StrToFloatChecked(text);
}

void TfmOMResMituKontotFil::RegisterParamControls()
{
    // The base registers its controls first, because the FindControl lookups below can find only
    // what is already on the list.
    TfmOMResFil::RegisterParamControls();
    TSaveCompList &list = *SaveCompList;
    // A saved set pairs the end date with no start date, and the accounts may
    // name a company setup parameter.
    if (TSaveCompInfo *end = list.FindControl(ed_P_KUUP_LOPP)) {
        end->Role = 0;
        end->Group = 0;
    }
    if (TSaveCompInfo *accounts = list.FindControl(edP_KONTO_ALG)) accounts->Kind = 2;
    list.AddControl(edViivis, QStringLiteral("VIIVIS"), QString());
    list.AddControl(edMurdePaevad, QStringLiteral("MURDEPAEVAD"), QString());
}

// The start date edit is hidden here, so it must not be demanded; RunMultiAccountSubledger passes
// 01.01.1900 in its place.
bool TfmOMResMituKontotFil::AlgKuupRequired()
{
    return false;
}

bool TfmOMResMituKontotFil::CheckParams(QStringList &messages)
{
    bool ok = TfmOMResFil::CheckParams(messages);
    ValidateParamEditLit(edViivis, 1, false, _("Viivisemäär"), messages);
    // Empty parts are skipped, so "15,,39," gives 15 and 39, and an empty field gives no parts and
    // passes.
    const QStringList days = edMurdePaevad->text().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &day : days)
        if (!IsIntText(day.trimmed())) {
            messages << _("Muutuja '%1' ei ole sobiv täisarv!").arg(_("Analüüside murdepunktide päevad"));
            // One message covers the whole field, however many of its parts are wrong.
            break;
        }
    // Errors found here are known only through messages, so the list has to be empty as well. A
    // list that already holds something when it comes in therefore fails the check too.
    return ok && messages.isEmpty();
}

// --- the window -------------------------------------------------------------------------

namespace
{

QLabel *mwGroupTitle(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

TfmOMReskMintuKontot::TfmOMReskMintuKontot(QWidget *owner)
    : TfmMDIBaas(owner)
{
    setObjectName(QStringLiteral("fmOMReskMintuKontot"));
    // Closing destroys the window, so code that holds it over a close needs a QPointer, as
    // RunMultiAccountSubledger does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(_("Reskontra"));

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFlow(QListView::TopToBottom);
    ListBox1->setWrapping(true);
    ListBox1->setMaximumHeight(60);
    ClientLayout()->addWidget(ListBox1);

    // The outer splitter puts the movements under a top row; the top row has the partners on the
    // left and, on the right, the summary, contracts and accounts above each other.
    auto *main = new QSplitter(Qt::Vertical, this);
    auto *top = new QSplitter(Qt::Horizontal, main);
    auto *left = new QWidget(top);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(mwGroupTitle(_("Kokku"), left));
    auto *right = new QSplitter(Qt::Vertical, top);
    // Makes a box with its heading as the first item. The label goes back through the reference
    // into the window's member, and the box is returned as the parent for the grid.
    const auto titled = [](QWidget *parent, QLabel *&label, const QString &text) {
        auto *box = new QWidget(parent);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        label = mwGroupTitle(text, box);
        layout->addWidget(label);
        return box;
    };
    QWidget *koond = titled(right, lbKoond, _("  Klient kokku"));
    QWidget *lepingud = titled(right, lbLepingud, _("  Lepingud"));
    QWidget *kontod = titled(right, lbKontod, _("  Võlakontod"));
    QWidget *kaibed = titled(main, lbKaibed, _("  Käibed"));

    // The order of these calls fixes the indexes used elsewhere: 0 partners, 1 contracts, 2 debt
    // accounts, 3 movements, 4 customer summary. A grid put in between would shift the data sets
    // in SetModule and the row that DBGrid4DblClick opens.
    m_grids << TGrid::Make(DBGrid1, "DBGrid1", left,
        { { "KOOD", _("Kood") }, { "NIMI", _("Nimi") }, { "VAL_KOOD", _("Val") },
            { "ALGSALDO", _("Algsaldo") }, { "KYSITUD_PERIOODIL", _("Küsitud") },
            { "MAKSTUD_PERIOODIL", _("Makstud") }, { "SALDO_LOPUKS", _("Lõppsaldo") } });
    m_grids << TGrid::Make(DBGrid2, "DBGrid2", lepingud,
        { { "LEPING_ID", _("ID") }, { "LEPING_NIMI", _("Lepingu nimi") },
            { "SALDO_LOPUKS", _("Lõppsaldo") } });
    m_grids << TGrid::Make(DBGrid3, "DBGrid3", kontod,
        { { "KONTO_NR", _("Nr.") }, { "KONTO_NIMI", _("Nimi") }, { "SALDO_LOPUKS", _("Lõppsaldo") } });
    m_grids << TGrid::Make(DBGrid4, "DBGrid4", kaibed,
        { { "DOK_KUUP", {} }, { "RES_KUUP", {} }, { "DOK_SUMMA", {} }, { "KATTEKS", {} },
            { "ARVE_SALDO", {} }, { "MAKSE_SALDO", {} }, { "SELGITUS", {} }, { "KANDE_NR", {} },
            { "DOK_TYYP", {} }, { "DOK_TEG_NR", {} }, { "PAEVI", {} }, { "VIIVIS", {} } });
    m_grids << TGrid::Make(DBGrid5, "DBGrid5", koond, { { "SELGITUS", {} }, { "SALDO", {} } });
    main->setStretchFactor(0, 2);
    main->setStretchFactor(1, 1);
    ClientLayout()->addWidget(main, 1);

    connect(DBGrid4, &QTableView::doubleClicked, this, [this] { guarded([this] { DBGrid4DblClick(); }); });
    Avakanne1 = AddDocumentCommand(
        "Avakanne1", _("Ava kanne"), QKeySequence(Qt::Key_F3), [this] { DBGrid4DblClick(); });
}

TfmOMReskMintuKontot::~TfmOMReskMintuKontot()
{
    // A window that goes without closing lets its module go all the same.
    if (m_module) {
        // The pointer is copied first because SetModule(nullptr) clears m_module.
        TdmOMReskMitukontot *module = m_module;
        SetModule(nullptr);
        // Only the window that the module still names as its own may clear that link; otherwise
        // another window would lose its module.
        if (module->GetCurrentReskontraVorm() == this) module->SetReskontraVorm(nullptr);
    }
    // The views outlive this body: nothing of theirs may reach a grid freed here.
    for (TGrid *grid : m_grids)
        TGrid::Release(grid);
}

void TfmOMReskMintuKontot::unbindGrids()
{
    for (TGrid *grid : m_grids)
        grid->model->setDataSet(nullptr);
}

// Reads the lines back from the list box, so they are exactly what the last SetModule put there,
// and none when no module is shown.
QStringList TfmOMReskMintuKontot::ParamLines() const
{
    QStringList lines;
    for (int i = 0; i < ListBox1->count(); ++i)
        lines << ListBox1->item(i)->text();
    return lines;
}

// Can be called again for another module: the list is cleared first, so the parameter lines do not
// double. With null the window stays, with an empty list and grids without data.
void TfmOMReskMintuKontot::SetModule(TdmOMReskMitukontot *module)
{
    ListBox1->clear();
    m_module = module;
    if (!module) {
        // The data sets are the module's, so no grid model may keep pointing at them once the
        // module is let go.
        unbindGrids();
        return;
    }
    // A filter left empty gives no line at all, not a caption without a value.
    const auto add = [this](const QString &caption, const QString &value) {
        if (!value.isEmpty()) ListBox1->addItem(caption + value);
    };
    add(_("Lõpukuupäev: "), module->GetEndDate());
    add(_("Konto(d): "), module->GetAccountFilter());
    add(_("Allkonto(d): "), module->GetSubAccountFilter());
    add(_("Valuuta(d): "), module->GetCurrencyFilter());
    add(_("Viited: "), module->GetReferenceFilter());
    // Up to 12 significant digits without trailing zeros, so a rate of 0.05 is listed as 0.05.
    if (module->GetInterestRate() != 0)
        ListBox1->addItem(_("Viivisemäär: ") + QString::number(module->GetInterestRate(), 'g', 12));
    const QStringList choices { _("Näita: kõik"), _("Näita: ainult võlaga"), _("Näita: ainult ettemaksuga"),
        _("Näita: ainult võlaga või ettemaksuga") };
    const QStringList sorts { _("Sorteeri: nimi"), _("Sorteeri: kood"), _("Sorteeri: saldo") };
    const int choice = module->GetDebtChoice();
    const int sort = module->GetSortOrder();
    // A choice outside 0 to 3 or a sort order outside 0 to 2 adds no line, which also keeps the
    // list index in range.
    if (choice >= 0 && choice < choices.size()) ListBox1->addItem(choices[choice]);
    if (sort >= 0 && sort < sorts.size()) ListBox1->addItem(sorts[sort]);
    setWindowTitle(module->GetDirection() == 1 ? _("Müügireskontro") : _("Ostureskontro"));

    m_grids[0]->model->setDataSet(&module->mdPais);
    m_grids[1]->model->setDataSet(&module->quLepingud);
    m_grids[2]->model->setDataSet(&module->quKontod);
    m_grids[3]->model->setDataSet(&module->mdReskLiikumised);
    m_grids[4]->model->setDataSet(&module->mdKoond);
    for (TGrid *grid : m_grids)
        grid->arrange();
}

void TfmOMReskMintuKontot::DBGrid4DblClick()
{
    db::DataSet *ds = m_grids[3]->model->dataSet();
    // Nothing opens when no module is bound, the set is closed or empty, or the row has no entry:
    // HEAD_ID missing, null or 0.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const db::Field *head = ds->FindField(QStringLiteral("HEAD_ID"));
    if (!head || head->IsNull() || head->AsInteger() == 0) return;
    desktop::OpenEntryVersion(head->AsInteger());
}

bool TfmOMReskMintuKontot::PrepareExport(TBaasTxtExport &exporter)
{
    // focusWidget is the child of this window that last took the focus, so the choice holds even
    // while a menu is in use. The summary goes out with the partners; in the other case the
    // movements, accounts and contracts go before them.
    if (focusWidget() == DBGrid5) {
        exporter.AddGrid(DBGrid5, _("KlientKokku"));
    } else {
        exporter.AddGrid(DBGrid4, _("Liikumised"));
        exporter.AddGrid(DBGrid3, _("Kontod"));
        exporter.AddGrid(DBGrid2, _("Lepingud"));
    }
    exporter.AddGrid(DBGrid1, _("Kokku"));
    return true;
}

void TfmOMReskMintuKontot::Trki1Click()
{
    PrintText(false);
}

void TfmOMReskMintuKontot::Vaata1Click()
{
    PrintText(true);
}

void TfmOMReskMintuKontot::FormClose()
{
    TfmMDIBaas::FormClose();
    // Kept in a local, since letting the module go clears m_module. When the module is already
    // gone, only the base part of closing is left to do.
    TdmOMReskMitukontot *module = m_module;
    if (!module) return;
    // The module unbinds this window itself when it knows it as its own.
    if (module->GetCurrentReskontraVorm() == this)
        module->SetReskontraVorm(nullptr);
    else
        SetModule(nullptr);
}

// --- the command ------------------------------------------------------------------------

namespace subledger
{

// The maker ignores its argument and returns a window that is not yet bound; the module reaches it
// later through BindMitukontot. Calling this again just sets an equal maker.
void InstallMultiAccountWindow()
{
    TdmOMReskKredFin::SetReskontraVormMaker(
        [](TdmOMReskMitukontot &) -> TMitukontotVorm * { return new TfmOMReskMintuKontot(); });
}

TfmOMReskMintuKontot *RunMultiAccountSubledger(int kind, QCheckBox *saveBox, QCheckBox *separateBox,
    QMdiArea *area, const QStringList *linkParams, QWidget *owner)
{
    // Kind 1 takes the sales key and any other value the purchases key. The same key names the
    // filter's settings entry and becomes the window's LinkCommand.
    const QString key = kind == 1 ? kMultiAccountSalesKey : kMultiAccountPurchasesKey;
    TfmOMResMituKontotFil filter(owner, key);
    filter.SalvestamiseJuhtbox = saveBox;
    filter.EraldiSalvestamiseJuhtbox = separateBox;
    // LoadParams takes a pointer to a list it may change, so it gets a copy and the caller's list
    // stays as it was. Without link parameters it gets null, not an empty list.
    QStringList list = linkParams ? *linkParams : QStringList();
    filter.LoadParams(linkParams ? &list : nullptr);
    // Cancelling returns before a module or window exists, so there is nothing to free.
    if (ui::execModal(&filter) != ui::mrOk) return nullptr;

    // Expands date text through the main data module; empty text, or a program without that
    // module, gives the trimmed text itself.
    const auto expanded = [](const QString &text) {
        const QString t = text.trimmed();
        return t.isEmpty() || !dmMainData ? t : dmMainData->ExpandDateText(t);
    };
    // Must come before ShowReskontraVorm: a module asked for its window with no maker installed
    // raises.
    InstallMultiAccountWindow();
    TdmOMReskKredFin *module = MakeCreditModule();
    QPointer<TfmOMReskMintuKontot> window;
    // On an error there are three cases: a window of this type is closed, with no window at all
    // the module is deleted here, and a window of another type keeps its module. The error then
    // goes on to the caller.
    try {
        // With no button chosen an index of -1 goes in as 0, the first choice.
        module->SetParams(filter.edP_KONTO_ALG->text(), filter.ed_P_AK_ALG->text(),
            filter.edMurdePaevad->text(), filter.Viivis(), qMax(0, filter.ValikIndex()),
            qMax(0, filter.SorteeriIndex()), kind, expanded(filter.ed_P_KUUP_LOPP->text()),
            expanded(QStringLiteral("01.01.1900")), filter.ed_P_ARVE_ALG->text(),
            filter.ed_P_VAL_KOOD->text());
        module->BuildSubledgerQueries();
        module->ShowReskontraVorm();
        // The module knows its window only by the interface TMitukontotVorm. The cast gives null
        // when some other maker's window came back, and that counts as a failure.
        window = dynamic_cast<TfmOMReskMintuKontot *>(module->GetCurrentReskontraVorm());
        if (!window) throw EAppError(QStringLiteral("RunMultiAccountSubledger: no subledger window"));
        window->LinkCommand = key;
        filter.SaveParams(&window->GetTsKeys());
        window->ShowInMdiArea(area);
    } catch (...) {
        // A window made already takes the module with it when it closes.
        if (window)
            window->close();
        else if (!module->GetCurrentReskontraVorm())
            delete module;
        throw;
    }
    // The QPointer turns null if the window was destroyed in the meantime, so the caller does not
    // get a dangling pointer.
    return window.data();
}

} // namespace subledger
