/*
 * Builds the screens where a partner's debts and payments are matched with each other, and the
 * dialogs for editing a debt row, a payment row and the two settled-up-to dates. The rows live in
 * a TdmReskontraKanne module: the body widget shows its queries in grids, works out a proposed
 * amount from the current debt and payment, and hands the user's decision back to the module. The
 * hook that the body registers with the module renews that proposal. The body is in state 1 while
 * browsing and in state 2 while an allocation is edited, and the surrounding window locks its own
 * controls by the same state. A window needs its module before lists are opened, and the grids
 * must let go of the module's queries before the module is released.
 */
#include "warehouse/subledger/reskontrawin.h"

#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/savecomplist.h"
#include "common/shell/txtexport.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

QString Money(double value)
{
    return FloatToText(value);
}

// Auto-default is switched off so that, inside a dialog, Enter does not press one of these buttons
// because of its place in the tab order.
QPushButton *IconButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// The body and the tools come in with another parent. Adding them to the layouts makes the new box
// their parent, so the box deletes them. The body takes the whole spare height through its stretch
// of 1.
QWidget *Titled(QWidget *parent, const QString &title, QWidget *body, QList<QWidget *> tools)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *head = new QHBoxLayout;
    auto *label = new QLabel(title, box);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    head->addWidget(label);
    for (QWidget *w : tools)
        head->addWidget(w);
    head->addStretch();
    layout->addLayout(head);
    layout->addWidget(body, 1);
    return box;
}

// Slashes and dashes are turned into dots first, so 5/3/2024, 5-3-2024 and 5.3.2024 all read as 5
// March 2024. The result is an invalid date when no form fits, and callers have to test for that.
QDate ParseDate(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('/'), QLatin1Char('.')).replace(QLatin1Char('-'), QLatin1Char('.'));
    QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    // Qt reads a two-digit year as 19yy, hence the added century: 5.3.24 is first 1924 and becomes
    // 2024. Adding years to an invalid date leaves it invalid, so a failed parse still shows as
    // one.
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("d.M.yy")).addYears(100);
    return d;
}

// An invalid date gives an empty text, so a date that is not set appears as a blank field or label
// instead of an error.
QString DateText(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// The rate of a currency against the base currency on the day; 0 when the
// database has none, so that no proposal is made from it.
double RateOf(const QString &currency, const QDate &date)
{
    // With no rates module at hand a blank currency counts as the base currency and gets 1. A
    // named one, for example EUR, gets 0, which RecalcProposal takes as having no rate.
    if (!dmMainData || !dmMainData->Rates) return currency.trimmed().isEmpty() ? 1 : 0;
    try {
        return dmMainData->Rates->GetCrossRate(dmMainData->CompanyCode, currency.trimmed(), date, QString());
    } catch (const std::exception &) {
        // A failed lookup ends as the same 0 as a missing rate, so moving between rows does not
        // raise an error message for it.
        return 0;
    }
}

// The open state is tested first, so a closed dataset counts as having no rows and is not asked
// whether it is empty.
bool HasRows(const db::DataSet &ds)
{
    return ds.Active() && !ds.IsEmpty();
}

} // namespace

// --- the body ---------------------------------------------------------------------------

TfrReskontraVormiSisu::TfrReskontraVormiSisu(QWidget *parent)
    : QWidget(parent)
{
    // The left side holds the debts above the payments, the right side the allocations above their
    // editor. The order matters at the end: connectControls, setAmounts and UpdateControls use the
    // buttons and fields without null checks, so everything must exist by then.
    setObjectName(QStringLiteral("frReskontraVormiSisu1"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *outer = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(outer);

    panVoladMaksed = new QWidget(outer);
    auto *leftLayout = new QVBoxLayout(panVoladMaksed);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    splVasak = new QSplitter(Qt::Vertical, panVoladMaksed);
    splVasak->setObjectName(QStringLiteral("splVasak"));
    leftLayout->addWidget(splVasak);

    // The models start without a dataset. SetModule attaches the module's queries later, so the
    // body can be built and shown before any module exists.
    m_volad = new db::DataSetModel(nullptr, this);
    m_maksed = new db::DataSetModel(nullptr, this);
    m_jagunemised = new db::DataSetModel(nullptr, this);

    auto *debts = new QWidget(splVasak);
    grVolad = MakeDataSetGrid(debts, "grVolad", m_volad);
    cbVolgAinultJaagiga = new QCheckBox(_(QStringLiteral("Ainult jäägiga")), debts);
    cbVolgTahtaegSaabunud = new QCheckBox(_(QStringLiteral("Tähtaeg saabunud")), debts);
    btLisaVolg = IconButton(debts, "btLisaVolg", QStyle::SP_FileDialogNewFolder,
        _(QStringLiteral("Lisa uus võlga tekitava dokumendi rida")));
    btKustutaVolg = IconButton(debts, "btKustutaVolg", QStyle::SP_TrashIcon,
        _(QStringLiteral("Kustuta võlga tekitava dokumendi rida")));
    btVolgMuuda = IconButton(debts, "btVolgMuuda", QStyle::SP_FileDialogDetailedView,
        _(QStringLiteral("Muuda võlga tekitava dokumendi rida")));
    btVarskendaVolad = IconButton(
        debts, "btVarskendaVolad", QStyle::SP_BrowserReload, _(QStringLiteral("Värskenda võlad")));
    auto *debtsBox = Titled(debts, _(QStringLiteral("Võlad")), grVolad,
        { cbVolgAinultJaagiga, cbVolgTahtaegSaabunud, btLisaVolg, btKustutaVolg, btVolgMuuda,
            btVarskendaVolad });
    (new QVBoxLayout(debts))->addWidget(debtsBox);
    debts->layout()->setContentsMargins(0, 0, 0, 0);

    auto *receipts = new QWidget(splVasak);
    grMaksed = MakeDataSetGrid(receipts, "grMaksed", m_maksed);
    cbMaksedAinultJaagiga = new QCheckBox(_(QStringLiteral("Ainult jäägiga")), receipts);
    btLisaLaekumine = IconButton(receipts, "btLisaLaekumine", QStyle::SP_FileDialogNewFolder,
        _(QStringLiteral("Lisa maksedokumendi rida")));
    btKustutaLaekumine = IconButton(receipts, "btKustutaLaekumine", QStyle::SP_TrashIcon,
        _(QStringLiteral("Kustuta maksedokumendi rida")));
    btMakseMuuda = IconButton(receipts, "btMakseMuuda", QStyle::SP_FileDialogDetailedView,
        _(QStringLiteral("Muuda maksedokumendi rida")));
    btVarskendaMaksed = IconButton(
        receipts, "btVarskendaMaksed", QStyle::SP_BrowserReload, _(QStringLiteral("Värskenda maksed")));
    auto *receiptsBox = Titled(receipts, _(QStringLiteral("Maksed")), grMaksed,
        { cbMaksedAinultJaagiga, btLisaLaekumine, btKustutaLaekumine, btMakseMuuda, btVarskendaMaksed });
    (new QVBoxLayout(receipts))->addWidget(receiptsBox);
    receipts->layout()->setContentsMargins(0, 0, 0, 0);

    auto *right = new QWidget(outer);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    splParem = new QSplitter(Qt::Vertical, right);
    splParem->setObjectName(QStringLiteral("splParem"));
    rightLayout->addWidget(splParem);
    auto *allocations = new QWidget(splParem);
    grJagunemised = MakeDataSetGrid(allocations, "grJagunemised", m_jagunemised);
    (new QVBoxLayout(allocations))
        ->addWidget(Titled(allocations, _(QStringLiteral("Jagunemised")), grJagunemised, {}));
    allocations->layout()->setContentsMargins(0, 0, 0, 0);

    buildAllocationEditor(splParem);
    // Of any extra width the lists on the left get three parts and the allocation side two.
    outer->setStretchFactor(0, 3);
    outer->setStretchFactor(1, 2);

    connectControls();
    // Both fields are still empty here, and that alone makes setAmounts write the zeros, even when
    // the stored amounts are zero already.
    setAmounts(0, 0);
    UpdateControls();
}

// The allocation being made: its amounts, explanation and commands.
void TfrReskontraVormiSisu::buildAllocationEditor(QWidget *parent)
{
    // The form and button layouts are filled before they belong to a widget, so the fields and
    // buttons name the editor as their parent from the start.
    auto *editor = new QWidget(parent);
    auto *form = new QFormLayout;
    lbKatteks = new QLabel(_(QStringLiteral("Katteks:")), editor);
    edKatteks = new QLineEdit(editor);
    edKatteks->setObjectName(QStringLiteral("edKatteks"));
    lbLaekMaha = new QLabel(_(QStringLiteral("Laekumisest maha:")), editor);
    edLaekumisestMaha = new QLineEdit(editor);
    edLaekumisestMaha->setObjectName(QStringLiteral("edLaekumisestMaha"));
    edSelgitus = new QLineEdit(editor);
    edSelgitus->setObjectName(QStringLiteral("edSelgitus"));
    // Caps the explanation while it is typed. The text is later passed to CreateAllocation without
    // another length check.
    edSelgitus->setMaxLength(50);
    form->addRow(lbKatteks, edKatteks);
    form->addRow(lbLaekMaha, edLaekumisestMaha);
    form->addRow(new QLabel(_(QStringLiteral("Selgitus:")), editor), edSelgitus);
    // The first three buttons work while browsing, the last two while an allocation is being
    // edited. UpdateControls switches the two groups against each other.
    btMoodusta
        = IconButton(editor, "btMoodusta", QStyle::SP_ArrowRight, _(QStringLiteral("Moodusta jagunemine")));
    btKustuta
        = IconButton(editor, "btKustuta", QStyle::SP_TrashIcon, _(QStringLiteral("Kustuta jagunemine")));
    btEditJagunemine = IconButton(editor, "btEditJagunemine", QStyle::SP_FileDialogDetailedView,
        _(QStringLiteral("Muuda võlga tekitava dokumenid rida")));
    btPostJagunemine = IconButton(
        editor, "btPostJagunemine", QStyle::SP_DialogApplyButton, _(QStringLiteral("Salvesta jagunemine")));
    btPostJagunemine->setDefault(true);
    btCancelJagunemine = IconButton(editor, "btCancelJagunemine", QStyle::SP_DialogCancelButton,
        _(QStringLiteral("Loobu jagunemise muutmisest")));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : { btMoodusta, btKustuta, btEditJagunemine, btPostJagunemine, btCancelJagunemine })
        buttons->addWidget(b);
    buttons->addStretch();
    auto *editorLayout = new QVBoxLayout(editor);
    editorLayout->addLayout(form);
    editorLayout->addLayout(buttons);
    editorLayout->addStretch();
}

// Button clicks go through run(), so an exception from the module becomes a message and does not
// escape from a slot into Qt's event loop, which does not support that.
void TfrReskontraVormiSisu::connectControls()
{
    for (QTableView *grid : { grVolad, grMaksed, grJagunemised }) {
        // The filter is what tells the module which grid has been entered. Without it
        // SelectDrivingList and LocateCounterpart would not be called on a change of focus.
        grid->installEventFilter(this);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    connect(btMoodusta, &QPushButton::clicked, this, [this] { run([this] { btMoodustaClick(); }); });
    connect(btKustuta, &QPushButton::clicked, this, [this] { run([this] { btKustutaClick(); }); });
    connect(
        btEditJagunemine, &QPushButton::clicked, this, [this] { run([this] { btEditJagunemineClick(); }); });
    connect(
        btPostJagunemine, &QPushButton::clicked, this, [this] { run([this] { btPostJagunemineClick(); }); });
    connect(btCancelJagunemine, &QPushButton::clicked, this,
        [this] { run([this] { btCancelJagunemineClick(); }); });
    connect(btLisaVolg, &QPushButton::clicked, this, [this] { run([this] { btLisaVolgClick(); }); });
    connect(btVolgMuuda, &QPushButton::clicked, this, [this] { run([this] { btVolgMuudaClick(); }); });
    connect(btKustutaVolg, &QPushButton::clicked, this, [this] { run([this] { btKustutaVolgClick(); }); });
    connect(
        btLisaLaekumine, &QPushButton::clicked, this, [this] { run([this] { btLisaLaekumineClick(); }); });
    connect(btMakseMuuda, &QPushButton::clicked, this, [this] { run([this] { btMakseMuudaClick(); }); });
    connect(btKustutaLaekumine, &QPushButton::clicked, this,
        [this] { run([this] { btKustutaLaekumineClick(); }); });
    // Only the debts are named for reopening, yet all three check boxes are passed, because
    // ReopenFiltered takes the filters as one set. The payments button below does the same for its
    // part. The check boxes have no handler here, so a changed tick counts from the next refresh
    // or opening.
    connect(btVarskendaVolad, &QPushButton::clicked, this, [this] {
        run([this] {
            if (m_module)
                m_module->ReopenFiltered(TdmReskontraKanne::PartDebts, cbVolgAinultJaagiga->isChecked(),
                    cbVolgTahtaegSaabunud->isChecked(), cbMaksedAinultJaagiga->isChecked());
        });
    });
    connect(btVarskendaMaksed, &QPushButton::clicked, this, [this] {
        run([this] {
            if (m_module)
                m_module->ReopenFiltered(TdmReskontraKanne::PartReceipts, cbVolgAinultJaagiga->isChecked(),
                    cbVolgTahtaegSaabunud->isChecked(), cbMaksedAinultJaagiga->isChecked());
        });
    });
    for (QTableView *grid : { grVolad, grMaksed }) {
        // The grid is captured by value because the loop variable is gone by the time of the
        // double-click. The row comes from the dataset's current record, not from the clicked
        // index.
        connect(grid, &QTableView::doubleClicked, this, [this, grid] {
            if (!m_module || !OpenDocument) return;
            // The cast gives both branches the common base type, so ds is bound to the module's
            // own query and no copy is made.
            const db::DataSet &ds = grid == grVolad ? static_cast<const db::DataSet &>(m_module->quResVolad)
                                                    : m_module->quResLaekumised;
            if (!HasRows(ds)) return;
            const int liik = db::col::integer(ds, "ALUSDOK_LIIK");
            const int id = db::col::integer(ds, "ALUSDOK_ID");
            // Rows typed in or made from a statement row have no document.
            if ((liik == TdmReskontraKanne::CashDocument || liik == TdmReskontraKanne::WarehouseDocument)
                && id > 0)
                run([&] { OpenDocument(id, liik); });
        });
    }
}

// The models are children of this widget and are deleted by Qt's base destructor, after this body
// has run. They drop their datasets here so that none of them still points into a module during
// that later stage.
TfrReskontraVormiSisu::~TfrReskontraVormiSisu()
{
    m_volad->setDataSet(nullptr);
    m_maksed->setDataSet(nullptr);
    m_jagunemised->setDataSet(nullptr);
}

// Shows the text of anything derived from std::exception, read as UTF-8. The action stops at the
// throw, and callers build on that: when CreateAllocation throws, the SetState(1) after it is not
// reached. Other kinds of exception pass through.
void TfrReskontraVormiSisu::run(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &e) {
        ui::ShowError(QString::fromUtf8(e.what()));
    }
}

// Entering the debts makes list 1 the driving one, entering the payments list 2, and entering the
// allocations calls LocateCounterpart. The focus event is only observed and goes on to the base
// class, so the grids still handle it themselves.
bool TfrReskontraVormiSisu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && m_module) {
        if (watched == grVolad)
            run([this] { m_module->SelectDrivingList(1); });
        else if (watched == grMaksed)
            run([this] { m_module->SelectDrivingList(2); });
        else if (watched == grJagunemised)
            run([this] { m_module->LocateCounterpart(); });
    }
    return QWidget::eventFilter(watched, event);
}

// Passing null detaches the body. The old module loses its hook before the pointer changes, so it
// can no longer call into this widget. The new hook is set last, when the grid models already hold
// the new queries. Nothing is opened here; OpenLists has to follow.
void TfrReskontraVormiSisu::SetModule(TdmReskontraKanne *module)
{
    if (module == m_module) return;
    if (m_module) m_module->SetAfterOpenHook(nullptr, nullptr);
    m_module = module;
    m_volad->setDataSet(module ? &module->quResVolad : nullptr);
    m_maksed->setDataSet(module ? &module->quResLaekumised : nullptr);
    m_jagunemised->setDataSet(module ? &module->quResjagunemised : nullptr);
    if (module) module->SetAfterOpenHook(this, [this] { AfterOpen(); });
}

// Joins two sources of filters: the row filters come from the check boxes of this body, the
// partner filters from the window that calls. Without a module the call does nothing.
void TfrReskontraVormiSisu::OpenLists(int parts, int partId, const QString &kood, const QString &nimi,
    bool withDebt, bool withFree, const QString &valKood, bool allPartners)
{
    if (!m_module) return;
    TdmReskontraKanne::TFilters f;
    f.onlyUncovered = cbVolgAinultJaagiga->isChecked();
    f.onlyDue = cbVolgTahtaegSaabunud->isChecked();
    f.onlyFree = cbMaksedAinultJaagiga->isChecked();
    f.partId = partId;
    f.kood = kood;
    f.nimi = nimi;
    f.partnersWithDebt = withDebt;
    f.partnersWithFree = withFree;
    f.valKood = valKood;
    m_module->Open(parts, f, allPartners);
}

// Modes 1 and 3 give the first title. Any other mode gives the second, and so does a body without
// a module, which counts as mode 0.
QString TfrReskontraVormiSisu::GetTitle() const
{
    const int mode = m_module ? m_module->GetMode() : 0;
    return mode == 1 || mode == 3 ? _(QStringLiteral("Ostureskontra")) : _(QStringLiteral("Müügireskontra"));
}

// A field is rewritten only when its amount differs from the stored one or the field is blank. If
// the proposal is 100.00 and the user has typed 80, a recalculation that gives 100.00 again leaves
// the 80 standing; one that gives 90.00 replaces it.
void TfrReskontraVormiSisu::setAmounts(double covered, double used)
{
    if (covered != m_covered || edKatteks->text().isEmpty()) edKatteks->setText(Money(covered));
    if (used != m_used || edLaekumisestMaha->text().isEmpty()) edLaekumisestMaha->setText(Money(used));
    m_covered = covered;
    m_used = used;
}

// Proposes the largest amount that the current debt and payment can settle together. Both sides
// are brought to the base currency, the smaller one is taken and then expressed in each row's own
// currency. The rates are kept in members because btMoodustaClick and btPostJagunemineClick pass
// them on. If a row or a rate is missing, both amounts are zero.
void TfrReskontraVormiSisu::RecalcProposal()
{
    double covered = 0, used = 0;
    m_debtRate = m_receiptRate = 0;
    if (m_module && HasRows(m_module->quResVolad) && HasRows(m_module->quResLaekumised)) {
        const db::Query &debt = m_module->quResVolad;
        const db::Query &receipt = m_module->quResLaekumised;
        // Both currencies are valued on the payment's day, not the debt's, so the two rates belong
        // to the same date and can be compared.
        const QDate day = receipt.FieldByName(QStringLiteral("RES_KUUP"))->AsDate();
        m_debtRate = RateOf(db::col::trimmed(debt, "VAL_KOOD"), day);
        // Besides meaning that there is no rate, a zero would end up as a divisor below.
        if (m_debtRate != 0) {
            m_receiptRate = RateOf(db::col::trimmed(receipt, "VAL_KOOD"), day);
            if (m_receiptRate != 0) {
                // With a debt of 100 at rate 1 and a free payment of 30 at rate 2, the sides are
                // 100 and 60 in base currency, so the amount is 60. It covers 60.00 of the debt
                // and uses 30.00 of the payment.
                const double amount = std::min(m_debtRate * db::col::money(debt, "KATMATA"),
                    m_receiptRate * db::col::money(receipt, "VABA"));
                // A fully covered debt, a used-up payment or a negative remainder on either side
                // gives no proposal.
                if (amount > 0) {
                    covered = RoundTo2Dec(amount / m_debtRate);
                    used = RoundTo2Dec(amount / m_receiptRate);
                }
            }
        }
    }
    // Runs for zero amounts too, which clears an earlier proposal from the fields. UpdateControls
    // must come after it, since it enables btMoodusta by the amounts stored here.
    setAmounts(covered, used);
    UpdateControls();
}

// Called through the hook set in SetModule.
void TfrReskontraVormiSisu::AfterOpen()
{
    // While an allocation is being edited the fields hold its own amounts, and a new proposal
    // would overwrite them. The post and cancel handlers catch up with RecalcProposal once the
    // state is back to 1.
    if (m_state == 2) return;
    RecalcProposal();
    const QString debtVal = m_module && HasRows(m_module->quResVolad)
        ? db::col::trimmed(m_module->quResVolad, "VAL_KOOD")
        : QString();
    const QString receiptVal = m_module && HasRows(m_module->quResLaekumised)
        ? db::col::trimmed(m_module->quResLaekumised, "VAL_KOOD")
        : QString();
    lbKatteks->setText(_(QStringLiteral("Katteks: ")) + debtVal);
    lbLaekMaha->setText(_(QStringLiteral("Laekumisest maha: ")) + receiptVal);
}

// Looks up the parent chain for the enclosing window, because a change of state can concern more
// than this body: the window with the partner list locks its search panel and grid as well. The
// window's UpdateControls calls the one here in turn, so the body updates itself only when no such
// window is found.
void TfrReskontraVormiSisu::SetState(int state)
{
    if (state == m_state) return;
    m_state = state;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *window = qobject_cast<TfmReskontraKanne *>(w)) {
            window->UpdateControls();
            return;
        }
    }
    UpdateControls();
}

// Derives every enabled state afresh from the module, its rows, the state and the stored amounts.
// It can therefore be called at any time and in any number, and has to be called after one of
// these has changed.
void TfrReskontraVormiSisu::UpdateControls()
{
    const bool module = m_module != nullptr;
    const bool debts = module && HasRows(m_module->quResVolad);
    const bool receipts = module && HasRows(m_module->quResLaekumised);
    const bool allocations = module && HasRows(m_module->quResjagunemised);
    btLisaVolg->setEnabled(module);
    btLisaLaekumine->setEnabled(module);
    btVolgMuuda->setEnabled(debts);
    btKustutaVolg->setEnabled(debts);
    btMakseMuuda->setEnabled(receipts);
    btKustutaLaekumine->setEnabled(receipts);
    const bool browse = m_state == 1;
    // The debt and payment buttons above ignore the state. They still cannot be used during
    // editing, because Qt keeps the children of a disabled panel disabled whatever their own
    // setting is.
    panVoladMaksed->setEnabled(browse);
    grJagunemised->setEnabled(browse);
    // Looks at the stored amounts, not at the text being typed, so the button follows the last
    // proposal or the last amounts read by readAmounts.
    btMoodusta->setEnabled(browse && m_covered != 0 && m_used != 0);
    btKustuta->setEnabled(browse && allocations);
    btEditJagunemine->setEnabled(browse && allocations);
    btPostJagunemine->setEnabled(!browse);
    btCancelJagunemine->setEnabled(!browse);
}

// Both texts are converted before either amount is stored, so a bad second number leaves the two
// old amounts together. Failure comes as an exception and not as a false result.
bool TfrReskontraVormiSisu::readAmounts()
{
    // A text that is no number stops here with the conversion's message.
    const double covered = StrToFloatChecked(edKatteks->text().trimmed());
    const double used = StrToFloatChecked(edLaekumisestMaha->text().trimmed());
    m_covered = covered;
    m_used = used;
    return true;
}

void TfrReskontraVormiSisu::btMoodustaClick()
{
    if (!m_module || !readAmounts()) return;
    // The false flag marks a new allocation; btPostJagunemineClick sends true for an edited one.
    // The amounts are what the user typed, while the rates are those of the last RecalcProposal.
    m_module->CreateAllocation(edSelgitus->text(), false, m_covered, m_used, m_debtRate, m_receiptRate);
}

// Loads the current allocation into the fields and enters state 2. From then on AfterOpen leaves
// the fields alone, and the lists are locked so that the row under edit stays the current one.
void TfrReskontraVormiSisu::btEditJagunemineClick()
{
    if (!m_module || !HasRows(m_module->quResjagunemised)) return;
    const db::Query &a = m_module->quResjagunemised;
    setAmounts(db::col::money(a, "KATTEKS_SUMMA"), db::col::money(a, "KASUTATUD_SUMMA"));
    edSelgitus->setText(db::col::trimmed(a, "SELGITUS"));
    SetState(2);
}

void TfrReskontraVormiSisu::btPostJagunemineClick()
{
    if (!m_module || !readAmounts()) return;
    // A refused allocation keeps the editor open for a correction.
    m_module->CreateAllocation(edSelgitus->text(), true, m_covered, m_used, m_debtRate, m_receiptRate);
    // The state goes back first, because RecalcProposal ends in UpdateControls, which reads it.
    // The proposal has to be renewed explicitly: hook calls made during the edit were skipped by
    // AfterOpen.
    SetState(1);
    RecalcProposal();
}

// Editing has only filled the fields of this widget and put no row of the module into edit mode,
// so there is nothing to undo there. The fields simply return to the current proposal.
void TfrReskontraVormiSisu::btCancelJagunemineClick()
{
    SetState(1);
    RecalcProposal();
}

void TfrReskontraVormiSisu::btKustutaClick()
{
    if (m_module) m_module->DeleteAllocation();
}

// Common path of the four add and change buttons: put the row into append or edit mode, let the
// dialog fill it, then post it through the module or cancel it. On each way out that passes the
// dialog, a row still in edit mode is cancelled, so the grid is not left with a half-entered one.
void TfrReskontraVormiSisu::editRow(bool debt, bool adding)
{
    if (!m_module) return;
    // A new row needs a partner, and 0 means that none is chosen. The check comes before Append,
    // so no empty row has to be taken back.
    if (adding && m_module->GetPartner() == 0) {
        ui::ShowError(_(QStringLiteral("Partner määramata")));
        return;
    }
    db::Query &ds = debt ? m_module->quResVolad : m_module->quResLaekumised;
    if (!adding) {
        // The edited list becomes the driving one before anything is read. The row check and the
        // look at the allocations below both rely on the position after this call.
        m_module->SelectDrivingList(debt ? 1 : 2);
        if (!HasRows(ds)) return;
    }
    // Read before the dataset changes its state. It matters for existing rows only, as a new one
    // leaves the amount open.
    const bool hasAllocations = HasRows(m_module->quResjagunemised);
    if (adding)
        ds.Append();
    else
        ds.Edit();
    std::unique_ptr<TfmResEditBaas> dialog;
    if (debt)
        dialog = std::make_unique<TfmResEditVolg>(window());
    else
        dialog = std::make_unique<TfmResEditLaek>(window());
    dialog->setWindowTitle(adding ? (debt ? _(QStringLiteral("Sisesta arve andmed"))
                                          : _(QStringLiteral("Sisesta laekumise andmed")))
                                  : (debt ? _(QStringLiteral("Muuda arve andmeid"))
                                          : _(QStringLiteral("Muuda laekumise andmeid"))));
    dialog->SetDataSource(&ds);
    // An amount with allocations hanging on it is locked. Lowering a debt of 100 to 50 while 80 of
    // it is covered would otherwise contradict its allocations.
    if (!adding) dialog->SetAmountEditable(!hasAllocations);
    // The dialog closes with OK only after its store() has written the input into the dataset, so
    // posting is all that is left to do here.
    if (ui::execModal(dialog.get()) == ui::mrOk) {
        try {
            if (debt)
                m_module->PostDebt();
            else
                m_module->PostReceipt();
        } catch (...) {
            // The edit mode is asked for first, since the failed post may already have ended it.
            // The error is passed on to run(), which shows it.
            if (ds.Editing()) ds.Cancel();
            throw;
        }
    } else if (ds.Editing()) {
        // Dropping the dialog gives up the changes to an existing row and removes an appended one.
        ds.Cancel();
    }
}

void TfrReskontraVormiSisu::btLisaVolgClick()
{
    editRow(true, true);
}

void TfrReskontraVormiSisu::btVolgMuudaClick()
{
    editRow(true, false);
}

void TfrReskontraVormiSisu::btLisaLaekumineClick()
{
    editRow(false, true);
}

void TfrReskontraVormiSisu::btMakseMuudaClick()
{
    editRow(false, false);
}

void TfrReskontraVormiSisu::btKustutaVolgClick()
{
    if (!m_module || !HasRows(m_module->quResVolad)) return;
    // Any answer other than Yes keeps the row.
    if (ui::MessageDlg(_(QStringLiteral("Kas soovid võla rea kusututada?")), ui::mtConfirmation, ui::mbYesNo)
        != ui::mrYes)
        return;
    m_module->DeleteCurrentDebt();
}

void TfrReskontraVormiSisu::btKustutaLaekumineClick()
{
    if (!m_module || !HasRows(m_module->quResLaekumised)) return;
    if (ui::MessageDlg(
            _(QStringLiteral("Kas soovid laekumise rea kusututada?")), ui::mtConfirmation, ui::mbYesNo)
        != ui::mrYes)
        return;
    m_module->DeleteCurrentReceipt();
}

// --- the windows ------------------------------------------------------------------------

QPointer<QMdiArea> TfmReskontraKanne::Area;

// The window deletes itself when closed, so nobody else may delete it or keep a bare pointer to it
// past that. Panel1 stays empty here and is filled by the derived windows, while the body below
// takes any extra height.
TfmReskontraKanne::TfmReskontraKanne(QWidget *parent)
    : TfmMDIBaas(parent)
{
    setObjectName(QStringLiteral("fmReskontraKanne"));
    setWindowTitle(_(QStringLiteral("Reskontra jagunemine")));
    setAttribute(Qt::WA_DeleteOnClose);
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Panel1 = new QWidget(Splitter1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    frReskontraVormiSisu1 = new TfrReskontraVormiSisu(Splitter1);
    Splitter1->setStretchFactor(1, 1);
    ClientLayout()->addWidget(Splitter1);
}

TfmReskontraKanne::~TfmReskontraKanne()
{
    // Fetched before the body lets go, since it is needed afterwards. The grids must be detached
    // first because SetForm(nullptr) may free the module with its queries. A module that by now
    // belongs to another window is left alone.
    TdmReskontraKanne *module = Module();
    frReskontraVormiSisu1->SetModule(nullptr);
    // The last holder takes the module with it.
    if (module && module->GetForm() == this) module->SetForm(nullptr);
}

// Null and the module already in use are ignored. A previous module is released in the same order
// as in the destructor: first the grids drop its queries, then it loses its form. The mode has to
// be set on the new module beforehand, as derived windows read it during this call.
void TfmReskontraKanne::SetDataModule(TdmReskontraKanne *module)
{
    if (!module || module == Module()) return;
    if (TdmReskontraKanne *was = Module()) {
        frReskontraVormiSisu1->SetModule(nullptr);
        if (was->GetForm() == this) was->SetForm(nullptr);
    }
    frReskontraVormiSisu1->SetModule(module);
    module->SetForm(this);
    UpdateControls();
}

// Opens without any partner filter of its own: ID 0, blank code and name. The window with the
// partner list overrides this to pass its search fields.
void TfmReskontraKanne::OpenLists(int parts)
{
    frReskontraVormiSisu1->OpenLists(parts, 0, QString(), QString(), false, false, QString(), false);
}

void TfmReskontraKanne::UpdateControls()
{
    frReskontraVormiSisu1->UpdateControls();
}

// A window that is its own frame does not sit in an MDI area yet: it goes into Area if there is
// one and is shown on its own if not. A hidden window with a separate frame is just shown again.
// In each case it ends up in front.
void TfmReskontraKanne::ShowForm()
{
    if (!FrameWindow()->isVisible() || FrameWindow() == this) {
        if (Area && FrameWindow() == this)
            ShowInMdiArea(Area);
        else
            show();
    }
    BringToFront();
}

void TfmReskontraKanne::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    // The splitters come back where the user left them.
    if (TSaveCompList *list = SaveCompList()) {
        // All three splitters are registered, the two inner ones through the body that owns them.
        list->AddControl(Splitter1, QString(), QString());
        list->AddControl(frReskontraVormiSisu1->splVasak, QString(), QString());
        list->AddControl(frReskontraVormiSisu1->splParem, QString(), QString());
    }
}

// The panel holds a single label, so its height is capped at 40 pixels and the lists get the rest.
TfmReskontraKanneYhele::TfmReskontraKanneYhele(QWidget *parent)
    : TfmReskontraKanne(parent)
{
    setObjectName(QStringLiteral("fmReskontraKanneYhele"));
    auto *layout = new QHBoxLayout(Panel1);
    lbFirmaAndmed = new QLabel(_(QStringLiteral("Partner määramata")), Panel1);
    layout->addWidget(lbFirmaAndmed);
    Panel1->setMaximumHeight(40);
}

// Partner ID 0, or no module at all, shows the text for a partner that is not set. The window
// title is taken from the module's mode here, replacing the general one from the base constructor.
void TfmReskontraKanneYhele::AfterPosting()
{
    TdmReskontraKanne *m = Module();
    if (!m || m->GetPartner() == 0)
        lbFirmaAndmed->setText(_(QStringLiteral("Partner määramata")));
    else
        lbFirmaAndmed->setText(_(QStringLiteral("Partneri andmed: ID: ")) + QString::number(m->GetPartner())
            + QStringLiteral("   KOOD: ") + m->PartnerKood() + QStringLiteral("    NIMI: ")
            + m->PartnerNimi());
    setWindowTitle(frReskontraVormiSisu1->GetTitle());
}

// Stays empty until other code assigns it, so whoever calls it must test it first. It receives the
// partner's ID and name.
std::function<void(int, const QString &)> TfmReskontraKanneMitmele::GenerateReminders;

// Puts the search fields and the partner list into the upper panel. Search button, Enter key and
// the menu tick all end in the same OpenLists call, so they apply the same filters.
TfmReskontraKanneMitmele::TfmReskontraKanneMitmele(QWidget *parent)
    : TfmReskontraKanne(parent)
{
    setObjectName(QStringLiteral("fmReskontraKanneMitmele"));
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(2, 2, 2, 2);
    panFirmad = new QWidget(Panel1);
    auto *search = new QHBoxLayout(panFirmad);
    search->setContentsMargins(0, 0, 0, 0);
    edID = new QLineEdit(panFirmad);
    edID->setObjectName(QStringLiteral("edID"));
    edKood = new QLineEdit(panFirmad);
    edKood->setObjectName(QStringLiteral("edKood"));
    edNimi = new QLineEdit(panFirmad);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    auto *lbId = new QLabel(_(QStringLiteral("ID:")), panFirmad);
    lbId->setBuddy(edID);
    auto *lbKood = new QLabel(_(QStringLiteral("&Kood:")), panFirmad);
    lbKood->setBuddy(edKood);
    auto *lbNimi = new QLabel(_(QStringLiteral("&Nimi:")), panFirmad);
    lbNimi->setBuddy(edNimi);
    cbFirmadAinultVolaga = new QCheckBox(_(QStringLiteral("Ainult &võlaga")), panFirmad);
    cbFirmadAinultEttemaksuga = new QCheckBox(_(QStringLiteral("Ainult &maksejäägiga")), panFirmad);
    btOtsiFirmad = new QPushButton(_(QStringLiteral("&Otsi")), panFirmad);
    btOtsiFirmad->setAutoDefault(false);
    search->addWidget(lbId);
    search->addWidget(edID);
    search->addWidget(lbKood);
    search->addWidget(edKood);
    search->addWidget(lbNimi);
    search->addWidget(edNimi, 1);
    search->addWidget(cbFirmadAinultVolaga);
    search->addWidget(cbFirmadAinultEttemaksuga);
    search->addWidget(btOtsiFirmad);
    layout->addWidget(panFirmad);
    m_firmad = new db::DataSetModel(nullptr, this);
    grFirmad = MakeDataSetGrid(Panel1, "grFirmad", m_firmad);
    grFirmad->verticalHeader()->hide();
    layout->addWidget(grFirmad, 1);
    // These controls report their key presses to eventFilter below, which is how Enter starts a
    // search from any of them.
    for (QWidget *w : std::initializer_list<QWidget *> {
             edID, edKood, edNimi, cbFirmadAinultVolaga, cbFirmadAinultEttemaksuga })
        w->installEventFilter(this);
    connect(btOtsiFirmad, &QPushButton::clicked, this, [this] { guarded([this] { OpenLists(15); }); });

    Dokument1->addSeparator();
    mnuNaitaKoikPartnerid
        = Dokument1->addAction(_(QStringLiteral("Näita kõik partnerid (algsaldode sisestamine)")));
    mnuNaitaKoikPartnerid->setObjectName(QStringLiteral("mnuNaitaKoikPartnerid"));
    mnuNaitaKoikPartnerid->setCheckable(true);
    // Qt flips the tick of a checkable action before it emits triggered, so OpenLists already
    // reads the new setting.
    connect(mnuNaitaKoikPartnerid, &QAction::triggered, this, [this] { guarded([this] { OpenLists(15); }); });
    Dokument1->addSeparator();
    mnuKoostaPartnerileMk = Dokument1->addAction(_(QStringLiteral("Koosta partnerile meenutuskiri")));
    mnuKoostaPartnerileMk->setObjectName(QStringLiteral("mnuKoostaPartnerileMk"));
    connect(mnuKoostaPartnerileMk, &QAction::triggered, this,
        [this] { guarded([this] { mnuKoostaPartnerileMkClick(); }); });
}

TfmReskontraKanneMitmele::~TfmReskontraKanneMitmele()
{
    // The base's destructor may free the module: the partner grid lets go
    // of its list first.
    m_firmad->setDataSet(nullptr);
}

// Enter on the main keys or the keypad starts the search, but not together with Shift, Ctrl or
// Alt. The key is then consumed so that the field or check box does not act on it too. Everything
// else goes on to the base class.
bool TfmReskontraKanneMitmele::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
            guarded([this] { OpenLists(15); });
            return true;
        }
    }
    return TfmReskontraKanne::eventFilter(watched, event);
}

void TfmReskontraKanneMitmele::SetDataModule(TdmReskontraKanne *module)
{
    TfmReskontraKanne::SetDataModule(module);
    // The base ignores a null module, so the window may have none even after the call.
    if (!Module()) return;
    m_firmad->setDataSet(&Module()->quFirmad);
    // The mode is read just here. A module whose mode changes later would leave the reminder
    // command shown or hidden as before.
    mnuKoostaPartnerileMk->setVisible(Module()->GetMode() == 2);
}

// A blank ID stays 0 and sets no limit. A text that is no whole number, such as 12a, throws before
// the module is touched, so the lists keep their rows; callers have to be ready for that
// exception.
void TfmReskontraKanneMitmele::OpenLists(int parts)
{
    int id = 0;
    const QString idText = edID->text().trimmed();
    if (!idText.isEmpty()) {
        bool ok = false;
        id = idText.toInt(&ok);
        if (!ok) throw EAppError(_(QStringLiteral("'%1' ei ole sobiv täisarv")).arg(idText));
    }
    frReskontraVormiSisu1->OpenLists(parts, id, edKood->text().trimmed(), edNimi->text().trimmed(),
        cbFirmadAinultVolaga->isChecked(), cbFirmadAinultEttemaksuga->isChecked(), QString(),
        mnuNaitaKoikPartnerid->isChecked());
}

// The module learns the new partner before the lists are opened, since the opening is meant for
// that partner. With no row in the partner list nothing happens and the earlier partner stays.
void TfmReskontraKanneMitmele::PartnerChanged()
{
    TdmReskontraKanne *m = Module();
    if (!m || !HasRows(m->quFirmad)) return;
    m->SetPartnerInfo(m->quFirmad.FieldByName(QStringLiteral("PART_ID"))->AsInteger(),
        db::col::trimmed(m->quFirmad, "KOOD"), db::col::trimmed(m->quFirmad, "NIMI"));
    OpenLists(7);
}

// While an allocation is edited neither a search nor another partner may be chosen, as either
// would replace the rows the allocation rests on.
void TfmReskontraKanneMitmele::UpdateControls()
{
    panFirmad->setEnabled(frReskontraVormiSisu1->State() == 1);
    grFirmad->setEnabled(frReskontraVormiSisu1->State() == 1);
    TfmReskontraKanne::UpdateControls();
}

// The grid with the focus goes in front of the partner list, which is exported in every case. With
// the focus anywhere else, the allocations included, the partner list is the only one.
bool TfmReskontraKanneMitmele::PrepareExport(TBaasTxtExport &exporter)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus == frReskontraVormiSisu1->grVolad)
        exporter.AddGrid(frReskontraVormiSisu1->grVolad, _(QStringLiteral("Võlad")));
    else if (focus == frReskontraVormiSisu1->grMaksed)
        exporter.AddGrid(frReskontraVormiSisu1->grMaksed, _(QStringLiteral("Maksed")));
    exporter.AddGrid(grFirmad, _(QStringLiteral("Firmad")));
    return true;
}

void TfmReskontraKanneMitmele::mnuKoostaPartnerileMkClick()
{
    TdmReskontraKanne *m = Module();
    if (!m || !HasRows(m->quFirmad)) return;
    // Payments not yet used are set off against the debt. With a debt of 100 and 40 paid ahead 60
    // remain and the reminder goes on; with 100 paid ahead the result is 0 and only the message
    // appears.
    if (db::col::money(m->quFirmad, "VOLG") - db::col::money(m->quFirmad, "ETTEMAKS") <= 0) {
        ui::ShowMessage(_(QStringLiteral("Partneril pole võlga.")));
        return;
    }
    // If no generator has been assigned, the command ends here without a message.
    if (GenerateReminders)
        GenerateReminders(m->quFirmad.FieldByName(QStringLiteral("PART_ID"))->AsInteger(),
            db::col::trimmed(m->quFirmad, "NIMI"));
}

// --- the debt and receipt dialogs -------------------------------------------------------

TfmResEditBaas::TfmResEditBaas(QWidget *parent, bool debt)
    : QDialog(parent)
    , m_debt(debt)
{
    // One dialog serves both kinds of row. The debt flag picks the captions, the total shown
    // (KAETUD or KASUTATUD), the pair of RES_OPT codes and whether the extra check box exists. The
    // user works on copies in the fields; the dataset is read in SetDataSource and written in
    // store().
    setObjectName(debt ? QStringLiteral("fmResEditVolg") : QStringLiteral("fmResEditLaek"));
    auto *form = new QFormLayout;
    const auto edit = [this, form](const char *name, const QString &label) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(label, e);
        return e;
    };
    edDOK_KUUP = edit("DOK_KUUP", _(QStringLiteral("Dokumendi kuupäev:")));
    edRES_KUUP = edit("RES_KUUP", _(QStringLiteral("Res kuup:")));
    dbedDOK_SUMMA = edit("dbedDOK_SUMMA", _(QStringLiteral("Summa:")));
    edVAL_KOOD = edit("VAL_KOOD", _(QStringLiteral("Valuuta:")));
    edVAL_KOOD->setMaxLength(3);
    edDOK_TEG_NIMI = edit("DOK_TEG_NIMI", _(QStringLiteral("Dok tegelik nimi:")));
    edDOK_TEG_NIMI->setMaxLength(50);
    edDOK_TEG_NR = edit("DOK_TEG_NR", _(QStringLiteral("Dok tegelik number:")));
    edDOK_TEG_NR->setMaxLength(25);
    edKLIENDI_VIIDE = edit("KLIENDI_VIIDE", _(QStringLiteral("Kliendi viide:")));
    edKLIENDI_VIIDE->setMaxLength(30);
    edSELGITUS = edit("SELGITUS", _(QStringLiteral("Selgitus:")));
    edSELGITUS->setMaxLength(250);
    edLEPING_ID = edit("LEPING_ID", _(QStringLiteral("Leping:")));
    edDOK_KOKKU_SUMMA = edit("DOK_KOKKU_SUMMA", _(QStringLiteral("Dokumendi summa:")));
    dbedSummaKaks
        = edit("dbedSummaKaks", debt ? _(QStringLiteral("Kaetud:")) : _(QStringLiteral("Katteks:")));
    // This total follows from the allocations, so it can be read but not typed. The filter
    // explains that when the field is clicked.
    dbedSummaKaks->setReadOnly(true);
    dbedSummaKaks->installEventFilter(this);
    dbedDOK_SUMMA->installEventFilter(this);
    auto *group = new QGroupBox(_(QStringLiteral("Iseloom")), this);
    auto *groupLayout = new QHBoxLayout(group);
    rbOpt1
        = new QRadioButton(debt ? _(QStringLiteral("Meie võlg")) : _(QStringLiteral("Meie tasumine")), group);
    rbOpt2 = new QRadioButton(
        debt ? _(QStringLiteral("Võlg meile")) : _(QStringLiteral("Laekumine meile")), group);
    groupLayout->addWidget(rbOpt1);
    groupLayout->addWidget(rbOpt2);
    form->addRow(group);
    // Only the payment dialog has this box. SetDataSource and store() test the pointer for that
    // reason.
    if (!debt) {
        cbTulemuspalgaAlus = new QCheckBox(_(QStringLiteral("Tulemuspalga alus")), this);
        form->addRow(cbTulemuspalgaAlus);
    }
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(_(QStringLiteral("&OK")), QDialogButtonBox::AcceptRole);
    buttons->addButton(_(QStringLiteral("&Loobu")), QDialogButtonBox::RejectRole);
    // QDialog::accept is virtual, so OK arrives in the accept() of this class and the input is
    // stored before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Copies the current row into the fields and remembers the dataset for store(). The row must
// already be in append or edit mode by the time OK is pressed, which editRow sees to.
void TfmResEditBaas::SetDataSource(db::DataSet *ds)
{
    m_ds = ds;
    if (!ds) return;
    const auto text = [ds](const char *name) {
        // A column that the query lacks is shown blank, just like a NULL, so both kinds of row can
        // share this code.
        const db::Field *f = ds->FindField(QLatin1String(name));
        if (!f || f->IsNull()) return QString();
        // Dates are written in the day-first form that ParseDate reads back, so a date left
        // untouched survives the way through the field.
        if (f->DataType() == db::FieldType::Date) return DateText(f->AsDate());
        return f->Text();
    };
    edDOK_KUUP->setText(text("DOK_KUUP"));
    edRES_KUUP->setText(text("RES_KUUP"));
    dbedDOK_SUMMA->setText(text("DOK_SUMMA"));
    edVAL_KOOD->setText(text("VAL_KOOD").trimmed());
    edDOK_TEG_NIMI->setText(text("DOK_TEG_NIMI"));
    edDOK_TEG_NR->setText(text("DOK_TEG_NR"));
    edKLIENDI_VIIDE->setText(text("KLIENDI_VIIDE"));
    edSELGITUS->setText(text("SELGITUS"));
    edLEPING_ID->setText(text("LEPING_ID"));
    edDOK_KOKKU_SUMMA->setText(text("DOK_KOKKU_SUMMA"));
    dbedSummaKaks->setText(text(m_debt ? "KAETUD" : "KASUTATUD"));
    // Codes 1 and 3 select the first button, any other value the second. store() writes 1 or 2 for
    // a debt and 3 or 4 for a payment, so a saved choice comes back as it was.
    const int opt = ds->FieldByName(QStringLiteral("RES_OPT"))->AsInteger();
    (opt == 1 || opt == 3 ? rbOpt1 : rbOpt2)->setChecked(true);
    if (cbTulemuspalgaAlus) cbTulemuspalgaAlus->setChecked(text("TULEMUSPALGA_ALUS") == QLatin1String("1"));
}

// The flag has three effects: the field turns read-only, a click on it explains why, and store()
// leaves DOK_SUMMA out.
void TfmResEditBaas::SetAmountEditable(bool editable)
{
    m_amountEditable = editable;
    dbedDOK_SUMMA->setReadOnly(!editable);
}

bool TfmResEditBaas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == dbedSummaKaks) {
            ui::messageBox(ui::mtCustom, QString(),
                _(QStringLiteral("Seda summat ei tohi otse muuta,\nmuuda jagunemist!")));
            // The press is consumed, so the click ends with the message and does not reach the
            // field.
            return true;
        }
        if (watched == dbedDOK_SUMMA && !m_amountEditable) {
            ui::messageBox(ui::mtCustom, QString(),
                _(QStringLiteral("Seda summat ei tohi muuta,\nkuna on olemas seotud jagunemine.\n Kustuta "
                                 "enne jagunemine!")));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Reads and checks all fields before the first one is written, so a typing error leaves the row as
// it was. An error is shown here and gives false, which keeps the dialog open with the cursor in
// the field at fault. Without a dataset there is nothing to store, and that counts as success.
bool TfmResEditBaas::store()
{
    if (!m_ds) return true;
    try {
        // A blank text is an error for a required date and a null date for an optional one.
        // DOK_KUUP is required, RES_KUUP is not.
        const auto date = [](QLineEdit *e, bool required) {
            const QString t = e->text().trimmed();
            if (t.isEmpty()) {
                if (required) {
                    e->setFocus();
                    throw EAppError(_(QStringLiteral("Dokumendi kuupäev väärtustamine on kohustuslik")));
                }
                return QDate();
            }
            const QDate d = ParseDate(t);
            if (!d.isValid()) {
                e->setFocus();
                throw EAppError(_(QStringLiteral("'%1' ei ole sobiv väärtus kuupäevale")).arg(t));
            }
            return d;
        };
        // The return type is spelled out because one path gives an empty QVariant and the other a
        // number, from which the compiler could not deduce a common type.
        const auto amount = [](QLineEdit *e, bool required) -> QVariant {
            const QString t = e->text().trimmed();
            if (t.isEmpty()) {
                if (required) {
                    e->setFocus();
                    throw EAppError(_(QStringLiteral("Summa väärtustamine on kohustuslik")));
                }
                return QVariant();
            }
            // The focus moves before the conversion, since StrToFloatChecked leaves by an
            // exception and there is no later chance to point at the field.
            e->setFocus();
            return StrToFloatChecked(t);
        };
        const QDate dok = date(edDOK_KUUP, true);
        const QDate res = date(edRES_KUUP, false);
        const QVariant summa = amount(dbedDOK_SUMMA, true);
        const QVariant kokku = amount(edDOK_KOKKU_SUMMA, false);
        // Currency codes are stored in capitals and without spaces: eur becomes EUR.
        const QString val = edVAL_KOOD->text().trimmed().toUpper();
        if (val.isEmpty()) {
            edVAL_KOOD->setFocus();
            throw EAppError(_(QStringLiteral("Valuuta väärtustamine on kohustuslik")));
        }
        // Stays an empty QVariant when no contract number is typed, so the column gets no value
        // instead of 0.
        QVariant leping;
        if (!edLEPING_ID->text().trimmed().isEmpty()) {
            bool ok = false;
            const int id = edLEPING_ID->text().trimmed().toInt(&ok);
            if (!ok) {
                edLEPING_ID->setFocus();
                throw EAppError(
                    _(QStringLiteral("'%1' ei ole sobiv täisarv")).arg(edLEPING_ID->text().trimmed()));
            }
            leping = id;
        }
        const auto set = [this](const char *name, const QVariant &v) {
            m_ds->FieldByName(QLatin1String(name))->setValue(v);
        };
        set("DOK_KUUP", dok);
        set("RES_KUUP", res.isValid() ? QVariant(res) : QVariant());
        // A locked amount is still checked above, but it is not written, so the figure that
        // allocations refer to cannot change through rounding in the text field.
        if (m_amountEditable) set("DOK_SUMMA", summa);
        set("DOK_KOKKU_SUMMA", kokku);
        set("VAL_KOOD", val);
        // A blank text is stored as an empty value and not as an empty string, in line with the
        // dates and amounts left blank.
        const auto str = [](QLineEdit *e) {
            return e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().trimmed());
        };
        set("DOK_TEG_NIMI", str(edDOK_TEG_NIMI));
        set("DOK_TEG_NR", str(edDOK_TEG_NR));
        set("KLIENDI_VIIDE", str(edKLIENDI_VIIDE));
        set("SELGITUS", str(edSELGITUS));
        set("LEPING_ID", leping);
        set("RES_OPT", m_debt ? (rbOpt1->isChecked() ? 1 : 2) : (rbOpt1->isChecked() ? 3 : 4));
        if (cbTulemuspalgaAlus) set("TULEMUSPALGA_ALUS", cbTulemuspalgaAlus->isChecked() ? 1 : 0);
        return true;
    } catch (const std::exception &e) {
        ui::ShowError(QString::fromUtf8(e.what()));
        return false;
    }
}

// After a failed store() the dialog stays open with the input intact. Posting the row is left to
// editRow.
void TfmResEditBaas::accept()
{
    if (store()) QDialog::accept();
}

// --- the settled-up-to dates ------------------------------------------------------------

TfmReskontradKorras::TfmReskontradKorras(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmReskontradKorras"));
    setWindowTitle(_(QStringLiteral("Reskontrad korrastatud kuupaevani")));
    // Without the finance companies module both dates stay unset. Their labels are then blank, and
    // btSalvestaClick has no earlier date to compare with.
    if (dmTolvarMainData && dmTolvarMainData->FinanceCompanies) {
        TFinanceCompaniesModule &fc = *dmTolvarMainData->FinanceCompanies;
        OstuKuupaev = fc.GetPayablesCheckDate();
        MyygiKuupaev = fc.GetReceivablesCheckDate();
    }
    // The label and edit pointers are taken by reference, so the helper fills in the members of
    // the dialog while it builds each group.
    const auto group = [this](const QString &title, const QDate &date, QLabel *&shown, QLineEdit *&edit,
                           const char *name) {
        auto *box = new QGroupBox(title, this);
        auto *form = new QFormLayout(box);
        shown = new QLabel(DateText(date), box);
        edit = new QLineEdit(box);
        edit->setObjectName(QLatin1String(name));
        form->addRow(_(QStringLiteral("Kuupäev:")), shown);
        form->addRow(_(QStringLiteral("Uus kuupäev:")), edit);
        return box;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group(_(QStringLiteral("Ostureskontra")), OstuKuupaev, lbOstuKuupaev, edUusOstuKuupaev,
        "edUusOstuKuupaev"));
    layout->addWidget(group(_(QStringLiteral("Müügireskontra")), MyygiKuupaev, lbMyygiKuupaev,
        eduusMyygiKuupaev, "eduusMyygiKuupaev"));
    auto *buttons = new QHBoxLayout;
    btSalvesta = new QPushButton(_(QStringLiteral("Salvesta")), this);
    btSalvesta->setDefault(true);
    btSulge = new QPushButton(_(QStringLiteral("Sulge")), this);
    buttons->addStretch();
    buttons->addWidget(btSalvesta);
    buttons->addWidget(btSulge);
    layout->addLayout(buttons);
    // Saving does not close the dialog, so the dates can be changed again until btSulge is
    // pressed.
    connect(btSalvesta, &QPushButton::clicked, this, [this] {
        try {
            btSalvestaClick();
        } catch (const std::exception &e) {
            ui::ShowError(QString::fromUtf8(e.what()));
        }
    });
    connect(btSulge, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmReskontradKorras::btSalvestaClick()
{
    // Both dates are checked before either is stored.
    const auto check = [](QLineEdit *edit, const QString &caption, const QDate &shown,
                           const QString &question, QDate &date) {
        const QString t = edit->text().trimmed();
        // A blank field means that this date is to stay as it is. The check succeeds and the date
        // remains null, which the saving step below skips.
        if (t.isEmpty()) return true;
        date = ParseDate(t);
        if (!date.isValid()) {
            ui::ShowError(caption + QStringLiteral(": ")
                + _(QStringLiteral("'%1' ei ole sobiv väärtus kuupäevale")).arg(t));
            edit->setFocus();
            return false;
        }
        // Moving a date back needs a confirmation: from 31.12.2024 to 30.11.2024 asks, the same
        // day or a later one does not. With no earlier date known there is no question.
        if (shown.isValid() && shown > date
            && ui::MessageDlg(question, ui::mtConfirmation, ui::mbYesNo) != ui::mrYes)
            return false;
        return true;
    };
    // They start as null dates, and a null after the checks means that nothing is to be stored for
    // that ledger.
    QDate ostu, myygi;
    if (!check(edUusOstuKuupaev, _(QStringLiteral("Ostureskontra uus kuupäev")), OstuKuupaev,
            _(QStringLiteral(
                "Sisestatud ostureskontra uus kuupäev on varasem seni teadaolnust.\nKas oled kindel?")),
            ostu))
        return;
    if (!check(eduusMyygiKuupaev, _(QStringLiteral("Müügireskontra uus kuupäev")), MyygiKuupaev,
            _(QStringLiteral(
                "Sisestatud müügireskontra uus kuupäev on varasem seni teadaolnust.\nKas oled kindel?")),
            myygi))
        return;
    // Without the program's main data nothing could be stored: no silent OK.
    if (!dmTolvarMainData) throw EAppError(_(QStringLiteral("Firma pole avatud")));
    // Number 2 goes with the sales ledger and 1 with the purchase ledger, the same numbers that
    // ShowReskontra takes as its mode.
    if (myygi.isValid()) dmTolvarMainData->SetSubledgerCheckDate(2, myygi);
    if (ostu.isValid()) dmTolvarMainData->SetSubledgerCheckDate(1, ostu);
}

// --- opening from the main window -------------------------------------------------------

TfmReskontraKanneMitmele *ShowReskontra(TLaduFrame &main, int mode)
{
    // Without the main data no module can be made, so the caller has to expect a null result.
    if (!dmMainData) return nullptr;
    auto *module = new TdmReskontraKanne(QCoreApplication::instance(), *dmMainData);
    // The mode comes before SetDataModule, because the window decides there whether the reminder
    // command is visible.
    module->SetMode(mode);
    auto *window = new TfmReskontraKanneMitmele(&main);
    window->setWindowTitle(
        mode == 1 ? _(QStringLiteral("Ostureskontra")) : _(QStringLiteral("Müügireskontra")));
    // From here on the window holds the module and lets go of it in its destructor. The
    // application object is its parent, so a module still alive at exit is deleted then.
    window->SetDataModule(module);
    // The window keeps the callback as long as it lives. The guarded pointer turns null when the
    // main window is destroyed, and a double-click then does nothing.
    QPointer<TLaduFrame> owner(&main);
    window->frReskontraVormiSisu1->OpenDocument = [owner](int id, int liik) {
        if (owner) owner->DocRouter().OpenDok(id, liik);
    };
    window->ShowInMdiArea(main.MdiArea);
    // The window is shown first and the lists are loaded into it afterwards. The search fields are
    // still blank, so no partner filter applies yet.
    window->OpenLists(15);
    return window;
}

// Has to run before the menu commands are used, as it ties their names to the code that opens
// these windows. The commands for the two ledgers also record the MDI area, which ShowForm needs
// for windows opened later.
void InstallWarehouseSubledgerWindows()
{
    TLaduFrame::InstallCommand(QStringLiteral("miMyygireskontraClick"), [](TLaduFrame &main) {
        TfmReskontraKanne::Area = main.MdiArea;
        ShowReskontra(main, 2);
    });
    TLaduFrame::InstallCommand(QStringLiteral("miOstureskontraClick"), [](TLaduFrame &main) {
        TfmReskontraKanne::Area = main.MdiArea;
        ShowReskontra(main, 1);
    });
    TLaduFrame::InstallCommand(QStringLiteral("Reskontrakorrastatusekuupevad1Click"), [](TLaduFrame &main) {
        // The dialog lives on the stack, which is fine since execModal returns only after it has
        // been closed.
        TfmReskontradKorras dialog(&main);
        ui::execModal(&dialog);
    });
    TdmReskontraKanne::OnePartnerWindowMaker = [](TdmReskontraKanne &module) -> IReskontraForm * {
        // Made without a parent. It belongs to itself until it is shown and deletes itself when
        // closed; ShowForm moves it into Area.
        auto *window = new TfmReskontraKanneYhele(nullptr);
        window->SetDataModule(&module);
        // A row's document opens in the program's main window, whose area
        // shows the window.
        QPointer<TLaduFrame> main;
        // If there are several main windows, the last one in Qt's list is used. If there is none,
        // the pointer stays null and a double-click on a row opens nothing.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<TLaduFrame *>(w)) main = m;
        // An area already recorded by a menu command is kept. Area is a guarded pointer, so it is
        // filled again after the old area has been destroyed.
        if (main && !TfmReskontraKanne::Area) TfmReskontraKanne::Area = main->MdiArea;
        window->frReskontraVormiSisu1->OpenDocument = [main](int id, int liik) {
            if (main) main->DocRouter().OpenDok(id, liik);
        };
        return window;
    };
}
