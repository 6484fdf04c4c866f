/*
 * Runs the second-stage window of a stock count on top of the shared act window: row filters, cost
 * totals, confirming and recalculating rows, assigning unit costs, stock documents and finishing
 * the act. Commands on many rows post the pending row, set a filter, ask the user and then walk
 * the filtered rows through forEachRow, so the filter decides which rows are touched. The state
 * lives in the datasets of InvAktData: a row's state is read from its time marks and document ids,
 * the act's from ActState(). UpdateActControls and UpdateRowControls turn that state into enabled
 * buttons and have to run after a change. The functions at the end find or make act windows in the
 * main window and install themselves as the act openers.
 */
#include "warehouse/stockcount/invaktteine.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/stockcount/invaktopen.h"
#include "warehouse/stockcount/invsailivkoef.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <cmath>
#include <vector>

namespace
{

// The user who may take a finished act back into work.
const QString TeineReopenUser = QStringLiteral("EAHKVT");

bool teineIsZero(double value)
{
    return std::abs(value) <= 1e-12;
}

// Costs are stored with four decimals: a value compares with the stored one
// as it will be stored.
double teineStoredCost(double value)
{
    // Halves round away from zero: 1.23456 becomes 12345.6, then 12346, and returns as 1.2346.
    return std::round(value * 10000.0) / 10000.0;
}

// The lower end belongs to the range and the upper end does not, so a value on the border of two
// ranges falls into the second one only.
struct TeineRange {
    double from, to, coefficient;
};

// Throws the current exception again to find out its type, so it may be called only while a catch
// block is handling one; without a current exception the bare throw would end the program.
// Anything not derived from std::exception gets a general text.
QString teineErrorText()
{
    try {
        throw;
    } catch (const std::exception &e) {
        return ui::exceptionText(e).text;
    } catch (...) {
        return _(QStringLiteral("Tundmatu viga"));
    }
}

} // namespace

// The base is built first as stage 2, before the controls of this class exist. The order in the
// body matters: the document hooks, then controls and menu, then the handlers on the sums, and
// FinishConstruction after them.
TfmInvAktMDITeine::TfmInvAktMDITeine(
    QWidget *owner, QDialog *newCountDialog, const TInvNewCountParams *newCount, bool isNew, int actId)
    : TfmInvAktMDI(owner, 2, newCountDialog, newCount, isNew, actId)
{
    setObjectName(QStringLiteral("fmInvAktMDITeine"));
    // These three hooks look up the main window or the main data at the time of the call. Without
    // them opening does nothing, deleting answers false and the user name is empty. The code that
    // calls the hooks tests them for being set first, so they may also be replaced or emptied.
    OpenDocumentAtRow = [](int headId, int rowId) {
        if (fmMainLadu) fmMainLadu->DocRouter().OpenLDokAtRow(headId, rowId, false);
    };
    DeleteDocument
        = [](int headId) { return fmMainLadu && fmMainLadu->DocRouter().DeleteLDok(headId, true); };
    SignedInUser = [] { return dmMainData ? dmMainData->UserName : QString(); };

    buildControls();
    buildMenu();

    // The totals follow the sums, which reopen with every filter.
    db::Query &sums = InvAktData->quReadKokku2;
    // A handler that was already set is copied and called first, so its work goes on. Assigning
    // without this would silently drop it.
    auto afterOpen = sums.AfterOpen;
    sums.AfterOpen = [this, afterOpen](db::DataSet &ds) {
        if (afterOpen) afterOpen(ds);
        updateTotals();
    };
    auto afterClose = sums.AfterClose;
    sums.AfterClose = [this, afterClose](db::DataSet &ds) {
        if (afterClose) afterClose(ds);
        updateTotals();
    };

    FinishConstruction();
    updateTotals();
}

TfmInvAktMDITeine::~TfmInvAktMDITeine()
{
    // The act data outlives this part of the window.
    if (InvAktData) {
        // Both handlers captured this object. If the base destructor closed the sums while they
        // were still set, updateTotals would run on a part of the window that is already
        // destroyed.
        InvAktData->quReadKokku2.AfterOpen = nullptr;
        InvAktData->quReadKokku2.AfterClose = nullptr;
    }
}

void TfmInvAktMDITeine::buildControls()
{
    cbHindVale = new QCheckBox(_(QStringLiteral("hind vale")), gbOtsi);
    cbHindVale->setObjectName(QStringLiteral("cbHindVale"));
    cbHindVale->setToolTip(_(QStringLiteral("Arvutatud ja määratud ühikuhind erinevad")));
    FilterExtras->addWidget(cbHindVale);

    rgrNaitaKinnitatus = new QGroupBox(_(QStringLiteral("Näita")), gbOtsi);
    rgrNaitaKinnitatus->setObjectName(QStringLiteral("rgrNaitaKinnitatus"));
    NaitaKinnitatus = new QButtonGroup(rgrNaitaKinnitatus);
    auto *radios = new QGridLayout(rgrNaitaKinnitatus);
    radios->setContentsMargins(4, 2, 4, 2);
    radios->setVerticalSpacing(0);
    // The position in this list is the button id, and the id is the confirmation value of the
    // filter: 0 all, 1 unconfirmed, 2 confirmed, 3 with stock documents. Calls such as
    // setFilterTo(2) rely on it, so reordering the captions would change what the commands select.
    // The id also gives the place in the grid: 3 goes to row 1, column 1.
    const char *const items[] = { "(kõik)", "Kinnitamata", "Kinnitatud", "Akteeritud" };
    for (int i = 0; i < 4; ++i) {
        auto *radio = new QRadioButton(_(QString::fromUtf8(items[i])), rgrNaitaKinnitatus);
        radio->setObjectName(QStringLiteral("rgrNaitaKinnitatus%1").arg(i));
        NaitaKinnitatus->addButton(radio, i);
        radios->addWidget(radio, i / 2, i % 2);
    }
    NaitaKinnitatus->button(0)->setChecked(true);
    FilterExtras->addWidget(rgrNaitaKinnitatus);

    gbPartiiSailivus = new QGroupBox(_(QStringLiteral("Partii säilivus")), gbOtsi);
    gbPartiiSailivus->setObjectName(QStringLiteral("gbPartiiSailivus"));
    auto *batch = new QFormLayout(gbPartiiSailivus);
    batch->setContentsMargins(4, 2, 4, 2);
    batch->setVerticalSpacing(2);
    edKolblikKuni = new QLineEdit(gbPartiiSailivus);
    edKolblikKuni->setObjectName(QStringLiteral("edKolblikKuni"));
    edKolblikKuni->setToolTip(_(QStringLiteral("Partii kõlblikkusaja filtritingimus")));
    edKolblikKuni->setMaximumWidth(110);
    batch->addRow(_(QStringLiteral("Kõlblik kuni:")), edKolblikKuni);
    edSuhtelineSailivus = new QLineEdit(gbPartiiSailivus);
    edSuhtelineSailivus->setObjectName(QStringLiteral("edSuhtelineSailivus"));
    edSuhtelineSailivus->setToolTip(_(QStringLiteral("Suhtelise säilivuse filtritingimus")));
    edSuhtelineSailivus->setMaximumWidth(110);
    batch->addRow(_(QStringLiteral("Suhteline s:")), edSuhtelineSailivus);
    FilterExtras->addWidget(gbPartiiSailivus);
    for (QWidget *w : { static_cast<QWidget *>(cbHindVale), static_cast<QWidget *>(edKolblikKuni),
             static_cast<QWidget *>(edSuhtelineSailivus) })
        w->installEventFilter(this);

    gbKokku = new QGroupBox(_(QStringLiteral("Kokku soetussumma")), gbOtsi);
    gbKokku->setObjectName(QStringLiteral("gbKokku"));
    auto *totals = new QFormLayout(gbKokku);
    totals->setContentsMargins(4, 2, 4, 2);
    totals->setVerticalSpacing(2);
    lblArvutatudKokku = new QLabel(gbKokku);
    lblArvutatudKokku->setObjectName(QStringLiteral("lblArvutatudKokku"));
    lblHinnatudKokku = new QLabel(gbKokku);
    lblHinnatudKokku->setObjectName(QStringLiteral("lblHinnatudKokku"));
    for (QLabel *l : { lblArvutatudKokku, lblHinnatudKokku }) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
    }
    totals->addRow(_(QStringLiteral("Arvutatud:")), lblArvutatudKokku);
    totals->addRow(_(QStringLiteral("Hinnatud:")), lblHinnatudKokku);
    FilterExtras->addWidget(gbKokku);

    btKinnitaTeeLaoDok->setText(_(QStringLiteral("Tee laoa&ktid")));
    btKinnitaTeeLaoDok->setToolTip(_(QStringLiteral("Koostab kinnitatud ridade kohta laoaktid")));
    btNaitaLaoDok->setText(_(QStringLiteral("&Näita laoakte")));

    // Each entry holds a reference to the button member, so the loop below sets the member itself
    // while it creates the button. The buttons appear in the order of this table.
    const struct {
        QPushButton *&button;
        const char *name, *caption, *hint;
        void (TfmInvAktMDITeine::*handler)();
    } buttons[] = {
        { btKinnitaRida, "btKinnitaRida", "Kinnita rida", "Artikli loetud koguse kinnitamine",
            &TfmInvAktMDITeine::btKinnitaRidaClick },
        { btTyhistaRida, "btTyhistaRida", "Tühista rida", "Artikli loetud koguse kinnitatuse tühistamine",
            &TfmInvAktMDITeine::btTyhistaRidaClick },
        { btArvutaRidaYle, "btArvutaRidaYle", "Arvuta rida üle",
            "Artikli arvutatud koguse ja soetuse ülearvutamine", &TfmInvAktMDITeine::btArvutaRidaYleClick },
        { btKinnitaKoikRead, "btKinnitaKoikRead", "Kinnita kõik",
            "Artiklite loetud koguste kinnitamine: kõik sobivad read",
            &TfmInvAktMDITeine::btKinnitaKoikReadClick },
        { btArvutaKoikReadYle, "btArvutaKoikReadYle", "Arvuta kõik üle",
            "Artiklite arvutatud koguste ja soetuste ülearvutamine: kõik kinnitamata read",
            &TfmInvAktMDITeine::btArvutaKoikReadYleClick },
        { btKustutaLaoDok, "btKustutaLaoDok", "Kustuta laoaktid", "",
            &TfmInvAktMDITeine::btKustutaLaoDokClick },
        { btAktValmis, "btAktValmis", "Valmis", "Märgib lugemisakti lõpetatuks",
            &TfmInvAktMDITeine::btAktValmisClick },
    };
    // Before the bar's closing stretch, so that the buttons stay together.
    int buttonAt = ButtonBar->count();
    // Steps back over the spacers at the end of the bar. With two buttons and a stretch the count
    // is 3 and the place becomes 2; the new buttons then go in at 2, 3 and so on, and the stretch
    // stays last.
    while (buttonAt > 0 && ButtonBar->itemAt(buttonAt - 1)->spacerItem())
        --buttonAt;
    for (const auto &b : buttons) {
        b.button = new QPushButton(_(QString::fromUtf8(b.caption)), btPrint->parentWidget());
        b.button->setObjectName(QLatin1String(b.name));
        b.button->setAutoDefault(false);
        if (*b.hint) b.button->setToolTip(_(QString::fromUtf8(b.hint)));
        ButtonBar->insertWidget(buttonAt++, b.button);
        // Copied, because b refers to the local table, which no longer exists when the button is
        // clicked.
        auto handler = b.handler;
        connect(
            b.button, &QPushButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    }
}

void TfmInvAktMDITeine::buildMenu()
{
    Dokument1->addSeparator();
    mnuAktiRead = Dokument1->addMenu(_(QStringLiteral("Akti read")));
    mnuAktiRead->setObjectName(QStringLiteral("mnuAktiRead"));
    mnuMaaraRidadeleSoetus = mnuAktiRead->addMenu(_(QStringLiteral("Määra ridadele soetushind")));
    mnuMaaraRidadeleSoetus->setObjectName(QStringLiteral("mnuMaaraRidadeleSoetus"));
    const auto item = [this](QMenu *menu, const char *name, const char *caption,
                          void (TfmInvAktMDITeine::*handler)()) {
        QAction *action = menu->addAction(_(QString::fromUtf8(caption)));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
        return action;
    };
    mnuMaaraRidadeleArvutatudSoetus = item(mnuMaaraRidadeleSoetus, "mnuMaaraRidadeleArvutatudSoetus",
        "Arvutatud soetushind", &TfmInvAktMDITeine::mnuMaaraRidadeleArvutatudSoetusClick);
    mnuMaaraRidadeleViimaneOstuSoetus = item(mnuMaaraRidadeleSoetus, "mnuMaaraRidadeleViimaneOstuSoetus",
        "Viimane ostuhind", &TfmInvAktMDITeine::mnuMaaraRidadeleViimaneOstuSoetusClick);
    mnuRidadeleViimaneSoetusSuhtSailivusKoef
        = item(mnuMaaraRidadeleSoetus, "mnuRidadeleViimaneSoetusSuhtSailivusKoef",
            "Suhtelise säilivuse alusel viimane ostuhind koefitsiendiga",
            &TfmInvAktMDITeine::mnuRidadeleViimaneSoetusSuhtSailivusKoefClick);
    mnuKinnitusMahaKoikRead = item(mnuAktiRead, "mnuKinnitusMahaKoikRead",
        "Võta kõigilt ridadelt kinnitatus maha", &TfmInvAktMDITeine::mnuKinnitusMahaKoikReadClick);
    mnuNullArvutKogusToNullLoetKogus = item(mnuAktiRead, "mnuNullArvutKogusToNullLoetKogus",
        "Nullise arvutatud kogusega ridadel loetud kogus nulliks",
        &TfmInvAktMDITeine::mnuNullArvutKogusToNullLoetKogusClick);
    mnuAktKinnitatusMaha = item(Dokument1, "mnuAktKinnitatusMaha", "Akt uuesti muutmisele",
        &TfmInvAktMDITeine::mnuAktKinnitatusMahaClick);
    // Disabled until UpdateActControls finds a finished act and the user who may reopen it.
    mnuAktKinnitatusMaha->setEnabled(false);

    ReadDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ReadDBGrid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { ReadDBGridMouseUp(pos); });
}

void TfmInvAktMDITeine::ReadDBGridMouseUp(const QPoint &pos)
{
    if (QGuiApplication::keyboardModifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return;
    // For a scroll area such as the grid, the requested position is given in viewport coordinates.
    // Mapping it through the grid itself would shift the menu by the size of the headers.
    mnuAktiRead->popup(ReadDBGrid->viewport()->mapToGlobal(pos));
}

// Gives the filter fields of this stage the same key handling as the article name field:
// edArtNimiKeyDown sees the key first, and when it answers true the field never gets the key.
// Other events and keys go on to the base, which has its own watched fields to serve.
bool TfmInvAktMDITeine::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == cbHindVale || watched == edKolblikKuni || watched == edSuhtelineSailivus)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (edArtNimiKeyDown(key->key(), key->modifiers())) return true;
    }
    return TfmInvAktMDI::eventFilter(watched, event);
}

// Closed sums, a field that is not in the result and a null value all give an empty label, so a
// missing total is not mistaken for a total of 0.
void TfmInvAktMDITeine::updateTotals()
{
    if (!lblArvutatudKokku) return;
    db::Query &sums = InvAktData->quReadKokku2;
    const auto text = [&sums](const char *name) {
        db::Field *f = sums.Active() ? sums.FindField(QLatin1String(name)) : nullptr;
        if (!f) return QString();
        // Shows at least two and at most four decimals, which matches the precision of stored
        // costs: 1234.5 appears as 1,234.50 and 0.1234 as 0.1234 in English notation.
        f->DisplayFormat = QStringLiteral("#,##0.00##");
        return f->IsNull() ? QString() : f->Text(true);
    };
    lblArvutatudKokku->setText(text("ARVUTATUD_SOETUS"));
    lblHinnatudKokku->setText(text("MAARATUD_SOETUS"));
}

// The second value is true for a column that cannot be typed into. Quantities and costs the
// program works out, confirmation marks and document numbers are closed; the counted quantity, the
// assigned unit cost, the serial number and the typed batch details stay open.
QList<TInvGridColumn> TfmInvAktMDITeine::GridColumns() const
{
    return {
        // The database marks repeated articles; the mark is not typed.
        { "DUPLIKAAT", true },
        { "ART_ID", true },
        { "ART_NIMI", true },
        { "YHIK", true },
        { "SN_NUM", false },
        { "PARTII_TOOTM_AEG", false },
        { "KOLBLIK_KUNI", false },
        { "SUHTELINE_SAILIVUS", true },
        { "ARV_KOGUS", true },
        { "ARVUTATUD_SOETUS", true },
        { "ARVUTATUD_YHIKU_SOETUS", true },
        { "VIIMANE_OSTU_SOETUS", true },
        { "LOET_KOGUS", false },
        { "VAHE", true },
        { "MAARATUD_YHIKU_SOETUS", false },
        { "MAARATUD_SOETUS", true },
        { "KOGUS_KINNITATUD", true },
        { "KOGUSE_KINNITAS", true },
        { "KOGUS_TYHISTATUD", true },
        { "KOGUSE_TYHISTAS", true },
        { "PEALEKANDMISE_DOK_NR", true },
        { "MAHAKANDMISE_DOK_NR", true },
        { "PARTII_LISAINFO", false },
        { "PARTII_EAN", false },
        { "JOON_KOOD", true },
    };
}

// --- the row's state ---------------------------------------------------------------------------

int TfmInvAktMDITeine::rowInt(const char *field) const
{
    // A field that is not in the rows and a null value both read as 0, which the callers take to
    // mean that there is no document.
    const db::Field *f = InvAktData->quInvRead.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Two time marks together give the state. UnconfirmRow leaves the first one set and fills the
// second, so a row confirmed at 10:00 and taken back at 11:00 is unconfirmed until ConfirmRow
// clears the second mark. The callers make sure that there is a current row.
bool TfmInvAktMDITeine::rowConfirmed() const
{
    const db::DataSet &rows = InvAktData->quInvRead;
    return !rows.FieldByName(QStringLiteral("KOGUS_KINNITATUD"))->IsNull()
        && rows.FieldByName(QStringLiteral("KOGUS_TYHISTATUD"))->IsNull();
}

// A removed row is marked and can still be among the rows, so the row operations have to test for
// it and skip it.
bool TfmInvAktMDITeine::rowRemoved() const
{
    return !InvAktData->quInvRead.FieldByName(QStringLiteral("DELETED"))->IsNull();
}

// A link to either the write-on or the write-off document is enough. An acted row cannot be
// unconfirmed, and showing or deleting stock documents starts from such a row.
bool TfmInvAktMDITeine::rowActed() const
{
    return rowInt("PEALEKANDMISE_DOK_ID") != 0 || rowInt("MAHAKANDMISE_DOK_ID") != 0;
}

int TfmInvAktMDITeine::ConfirmationChoice() const
{
    // checkedId gives -1 when no button is checked. That is read as 0, all rows, the same as
    // before the group exists.
    const int choice = NaitaKinnitatus ? NaitaKinnitatus->checkedId() : 0;
    return choice < 0 ? 0 : choice;
}

// --- the slots of the act window -----------------------------------------------------------------

void TfmInvAktMDITeine::UpdateActControls()
{
    // The base goes first, because the lines below set some of the shared buttons again by the
    // rules of this stage.
    TfmInvAktMDI::UpdateActControls();
    if (!btKinnitaRida) return;
    // State 0 is an act open for work, and state 1 a finished one that can be reopened and whose
    // stock documents can still be shown. In state 2 even showing them is disabled.
    const int state = ActState();
    const bool open = state == 0;
    btKinnitaTeeLaoDok->setEnabled(open);
    btAktValmis->setEnabled(open);
    if (!open) {
        for (QPushButton *b : { btKinnitaRida, btKinnitaKoikRead, btTyhistaRida, btArvutaRidaYle,
                 btArvutaKoikReadYle, btKustutaLaoDok })
            b->setEnabled(false);
        if (state == 2) btNaitaLaoDok->setEnabled(false);
    }
    mnuMaaraRidadeleSoetus->menuAction()->setEnabled(open);
    mnuKinnitusMahaKoikRead->setEnabled(open);
    // A finished act shows read-only: no counted quantity is filled in.
    mnuNullArvutKogusToNullLoetKogus->setEnabled(open);
    // Blanks around the signed-in name and its letter case do not matter. The click handler makes
    // the same test itself, so the two have to be changed together.
    mnuAktKinnitatusMaha->setEnabled(
        state == 1 && SignedInUser && SignedInUser().trimmed().toUpper() == TeineReopenUser);
    // Comes last, since the row buttons depend on the act's state as well as on the current row.
    UpdateRowControls();
}

// Sets the buttons that follow the current row. In an act that is not open the first block is
// skipped, and those buttons stay disabled as UpdateActControls left them. In state 1 a row with a
// stock document can therefore have it shown, but not deleted.
void TfmInvAktMDITeine::UpdateRowControls()
{
    TfmInvAktMDI::UpdateRowControls();
    if (!btKinnitaRida) return;
    const db::DataSet &rows = InvAktData->quInvRead;
    const bool hasRow = rows.Active() && !rows.IsEmpty();
    const int state = ActState();
    if (state == 0) {
        const bool live = hasRow && !rowRemoved();
        const bool confirmed = hasRow && rowConfirmed();
        btKinnitaRida->setEnabled(live && !confirmed);
        btArvutaRidaYle->setEnabled(live && !confirmed);
        btTyhistaRida->setEnabled(live && confirmed);
        btKinnitaKoikRead->setEnabled(true);
        btArvutaKoikReadYle->setEnabled(true);
        // Only a confirmed row that is not removed locks this button. It stays enabled on an empty
        // list and on a removed row.
        btKustutaArtikkel->setEnabled(!(live && confirmed));
    }
    if (state != 2) {
        const bool documents = hasRow && rowActed();
        btNaitaLaoDok->setEnabled(documents);
        btKustutaLaoDok->setEnabled(documents && state == 0);
    }
}

bool TfmInvAktMDITeine::CanRemoveRow(bool showMessage)
{
    // Without a current row there is nothing confirmed to protect, so the answer is true. The
    // emptiness tests must come before rowConfirmed, which reads the fields of the current row.
    if (!InvAktData->quInvRead.Active() || InvAktData->quInvRead.IsEmpty() || !rowConfirmed()) return true;
    if (showMessage) ui::ShowMessage(_(QStringLiteral("Kinntatud ridu ei saa kustutada!")));
    return false;
}

bool TfmInvAktMDITeine::CanCancelAct(bool ask)
{
    // Rows with stock documents forbid cancelling outright, while confirmed or counted rows only
    // need the user's consent. With ask false nothing is shown or filtered, and the documents
    // alone decide. With ask true the list moves to the rows in question: when there are both
    // confirmed and unconfirmed rows, filter 2 is set and the text speaks of confirmed ones. No is
    // the default answer.
    TMyHourGlassSQL wait;
    if (InvAktData->HasRowsWithLiveDocs()) {
        if (ask) {
            setFilterTo(3);
            ui::ShowMessage(_(QStringLiteral("Osad read on juba akteeritud, ei saa tühistada!")));
        }
        return false;
    }
    if (!ask) return true;
    const bool confirmed = InvAktData->HasRowsToAct();
    if (!confirmed && !InvAktData->HasUnconfirmedRows()) return true;
    setFilterTo(confirmed ? 2 : 1);
    const QString text = _(QStringLiteral("Osad read on juba "))
        + _(confirmed ? QStringLiteral("kinnitatud") : QStringLiteral("loetud"))
        + _(QStringLiteral("! Kas ikka soovite inventuuri tühistada?"));
    return ui::messageBox(ui::mtConfirmation, Caption(), text, ui::mbYesNo, ui::mbNo) == ui::mrYes;
}

void TfmInvAktMDITeine::ApplyFilter()
{
    // The filter is built anew from the controls each time, so the controls are where the current
    // choice is kept. A new condition has to be read here to have an effect. Texts are trimmed, so
    // a field with only blanks counts as empty.
    TInvRowFilter filter;
    filter.artCode = edArtKood->text().trimmed();
    filter.artName = edArtNimi->text().trimmed();
    filter.quantityMissing = cbKogusPuudub->isChecked();
    filter.priceMissing = cbHindPuudub->isChecked();
    filter.quantityWrong = cbKogusVale->isChecked();
    filter.confirmation = ConfirmationChoice();
    filter.bestBefore = edKolblikKuni->text().trimmed();
    filter.shelfLife = edSuhtelineSailivus->text().trimmed();
    filter.priceWrong = cbHindVale->isChecked();
    InvAktData->ApplyRowFilter(filter);
}

// The controls of this stage are filled before the base runs, so that a filter read from the
// controls there already has the new choices. A choice without a radio button leaves the old one
// checked.
void TfmInvAktMDITeine::SetFilter(const TInvRowFilter &choices)
{
    if (QAbstractButton *radio = NaitaKinnitatus->button(choices.confirmation)) radio->setChecked(true);
    edKolblikKuni->setText(choices.bestBefore);
    edSuhtelineSailivus->setText(choices.shelfLife);
    TfmInvAktMDI::SetFilter(choices);
}

// Changes only the confirmation choice and keeps the user's other conditions. Confirming all rows
// while an article code is typed in therefore works on the rows of that article, unlike the
// commands that use setFilterTo.
void TfmInvAktMDITeine::SetConfirmationFilter(int choice)
{
    if (QAbstractButton *radio = NaitaKinnitatus->button(choice)) radio->setChecked(true);
    ApplyFilter();
}

// Starts from an empty filter, so article, quantity and shelf-life conditions are dropped and the
// command reaches rows the user had filtered out. Only the choice of cbHindVale is carried over
// and can still narrow the rows.
void TfmInvAktMDITeine::setFilterTo(int choice, bool priceMissing)
{
    TInvRowFilter filter;
    filter.confirmation = choice;
    filter.priceMissing = priceMissing;
    filter.priceWrong = cbHindVale->isChecked();
    SetFilter(filter);
}

bool TfmInvAktMDITeine::askOkCancel(const QString &text, ui::Button defaultButton)
{
    return ui::messageBox(ui::mtConfirmation, Caption(), text, ui::mbOKCancel, defaultButton) == ui::mrOk;
}

// Runs the operation with each row of the current filter as the current row and returns how many
// answered true. False answers are added to failed, which is not reset here, so the caller starts
// it at 0. Answers of true, false and true return 2 and add 1. The operation must leave the cursor
// on its row, because Next continues from there.
int TfmInvAktMDITeine::forEachRow(const std::function<bool()> &operation, int *failed)
{
    db::DataSet &rows = InvAktData->quInvRead;
    if (!rows.Active()) return 0;
    int changed = 0;
    rows.DisableControls();
    // The guard switches the display on again even when a post throws; otherwise the grid would
    // stay frozen after an error.
    auto enable = rtl::onScopeExit([&rows] { rows.EnableControls(); });
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (operation())
            ++changed;
        else if (failed)
            ++*failed;
    }
    return changed;
}

// --- row operations ----------------------------------------------------------------------------

bool TfmInvAktMDITeine::ConfirmRow(bool showMessages)
{
    db::DataSet &rows = InvAktData->quInvRead;
    // These refusals give no message even with showMessages set; only a missing quantity or cost
    // is explained to the user.
    if (!rows.Active() || rows.IsEmpty() || rowConfirmed() || rowRemoved()) return false;
    const db::Field *counted = rows.FieldByName(QStringLiteral("LOET_KOGUS"));
    // Null means that the row was not counted and is refused, while a typed 0 is a valid count. A
    // count of 5 passes here but still needs an assigned unit cost below.
    if (counted->IsNull()) {
        if (showMessages) ui::ShowMessage(_(QStringLiteral("Loetud kogus väärtustamata!")));
        return false;
    }
    // Nothing counted needs no cost: the row only writes the book quantity off.
    if (!teineIsZero(counted->AsFloat())
        && rows.FieldByName(QStringLiteral("MAARATUD_YHIKU_SOETUS"))->IsNull()) {
        if (showMessages) ui::ShowMessage(_(QStringLiteral("Loetud koguse ühikusoetus väärtustamata!")));
        return false;
    }
    rows.Edit();
    rows.FieldByName(QStringLiteral("KOGUS_KINNITATUD"))->setAsDateTime(QDateTime::currentDateTime());
    db::Field *cancelled = rows.FieldByName(QStringLiteral("KOGUS_TYHISTATUD"));
    // rowConfirmed requires this mark to be empty. Without clearing it, a row confirmed for a
    // second time would still count as unconfirmed.
    if (!cancelled->IsNull()) cancelled->Clear();
    rows.Post();
    return true;
}

bool TfmInvAktMDITeine::UnconfirmRow(bool showMessages)
{
    db::DataSet &rows = InvAktData->quInvRead;
    if (!rows.Active() || rows.IsEmpty() || rowRemoved() || !rowConfirmed()) return false;
    // A row that a stock document was made from keeps its confirmation, so the document and the
    // confirmed quantity stay in step.
    if (rowActed()) {
        if (showMessages) ui::ShowMessage(_(QStringLiteral("Rida on juba akteeritud!")));
        return false;
    }
    // The confirmation time stays: the row shows when it was confirmed and
    // when that was taken back.
    InvAktData->InternalEdit = true;
    // Lowers the flag also when Edit or Post throws, so that a later edit by the user is not taken
    // for an internal one.
    auto internal = rtl::onScopeExit([this] { InvAktData->InternalEdit = false; });
    rows.Edit();
    rows.FieldByName(QStringLiteral("KOGUS_TYHISTATUD"))->setAsDateTime(QDateTime::currentDateTime());
    rows.Post();
    return true;
}

bool TfmInvAktMDITeine::RecalculateRow(bool showMessages)
{
    db::DataSet &rows = InvAktData->quInvRead;
    if (!rows.Active() || rows.IsEmpty()) return false;
    // A confirmed row is refused so that its book quantity does not change after someone has
    // confirmed it. The confirmation has to be taken back first.
    if (rowConfirmed()) {
        if (showMessages) ui::ShowMessage(_(QStringLiteral("Rida on juba kinnitatud!")));
        return false;
    }
    if (rowRemoved()) return false;
    // An empty book quantity makes the database work the row out again; the
    // post reads the new figures back.
    rows.Edit();
    rows.FieldByName(QStringLiteral("ARV_KOGUS"))->Clear();
    rows.Post();
    return true;
}

// --- commands on many rows -----------------------------------------------------------------------

void TfmInvAktMDITeine::btKinnitaKoikReadClick()
{
    // A row still being edited is posted before the filter changes, so that the values just typed
    // count in the filter and in the checks of ConfirmRow.
    PostPendingRow();
    SetConfirmationFilter(1);
    // The filter is set before the question, so the user sees which rows it is about. After a
    // cancel the filter stays on the unconfirmed rows.
    if (!askOkCancel(_(QStringLiteral("Kinnitame kõik kinnitamata read?")))) return;
    int confirmed = 0, failed = 0;
    {
        TMyHourGlassSQL wait;
        confirmed = forEachRow([this] { return ConfirmRow(false); }, &failed);
    }
    // When all rows succeed the list turns to the confirmed ones. With 5 rows of which 2 are
    // refused, the message appears and filter 1 is applied again, leaving the refused rows in
    // view. When none was confirmed, the list already shows them.
    if (confirmed > 0 && failed == 0) SetConfirmationFilter(2);
    if (failed > 0) {
        ui::ShowMessage(
            _(QStringLiteral("Osasid ridu ei saanud kinnitada: Loetud koguse ühikusoetus väärtustamata!")));
        if (confirmed > 0) SetConfirmationFilter(1);
    }
    UpdateRowControls();
}

void TfmInvAktMDITeine::btArvutaKoikReadYleClick()
{
    PostPendingRow();
    SetConfirmationFilter(1);
    if (!askOkCancel(_(QStringLiteral("Arvutame kõik kinnitamata read üle?")))) return;
    int recalculated = 0;
    {
        TMyHourGlassSQL wait;
        recalculated = forEachRow([this] { return RecalculateRow(false); });
    }
    // Recalculated rows are still unconfirmed, so the same filter is applied again, and the totals
    // follow with the new figures.
    if (recalculated > 0) SetConfirmationFilter(1);
    UpdateRowControls();
}

void TfmInvAktMDITeine::mnuKinnitusMahaKoikReadClick()
{
    PostPendingRow();
    const bool acted = InvAktData->HasRowsWithLiveDocs();
    if (!askOkCancel(_(QStringLiteral("Võtame kõigilt kinnitatud ridadelt kinnitatuse maha?")))) return;
    // Yes stops the command here and shows the acted rows, with nothing changed. With No the
    // command goes on, and UnconfirmRow skips the acted rows one by one.
    if (acted
        && ui::messageBox(ui::mtWarning, Caption(),
               _(QStringLiteral(
                   "Osad read on juba akteeritud, need jäetakse vahele.\r\nKatkestame tegevuse ja "
                   "näitame akteeritud ridu?")),
               ui::mbYesNo)
            == ui::mrYes) {
        setFilterTo(3);
        return;
    }
    setFilterTo(2);
    if (InvAktData->quInvRead.IsEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Ei leidnud ühtegi sobivat rida")));
        return;
    }
    int changed = 0;
    {
        TMyHourGlassSQL wait;
        changed = forEachRow([this] { return UnconfirmRow(false); });
    }
    // The changed rows no longer match filter 2, so the list moves to the unconfirmed rows, where
    // they are now found.
    if (changed > 0) setFilterTo(1);
    UpdateRowControls();
}

void TfmInvAktMDITeine::mnuNullArvutKogusToNullLoetKogusClick()
{
    PostPendingRow();
    if (!askOkCancel(_(QStringLiteral(
            "Paneme ilma loetud koguseta ja nullise arvutatud kogusega ridadele nullise loetud koguse?"))))
        return;
    setFilterTo(0);
    TMyHourGlassSQL wait;
    db::DataSet &rows = InvAktData->quInvRead;
    forEachRow([this, &rows] {
        // Filter 0 does not select by confirmation, so rows that must not be changed are left out
        // here.
        if (rowRemoved() || rowConfirmed()) return false;
        db::Field *counted = rows.FieldByName(QStringLiteral("LOET_KOGUS"));
        const db::Field *book = rows.FieldByName(QStringLiteral("ARV_KOGUS"));
        // An empty book quantity is treated like 0. An uncounted row with book quantity empty or 0
        // gets the count 0; an uncounted row with book quantity 3 stays uncounted, and a count
        // already typed is not overwritten.
        if (!counted->IsNull() || (!book->IsNull() && !teineIsZero(book->AsFloat()))) return false;
        rows.Edit();
        rows.FieldByName(QStringLiteral("LOET_KOGUS"))->setAsFloat(0);
        rows.Post();
        return true;
    });
    UpdateRowControls();
}

void TfmInvAktMDITeine::AssignUnitCosts(bool calculated, bool lastPurchase, bool withCoefficient)
{
    // Without a source there is nothing to assign. If both flags are set, the calculated cost is
    // used, both in the question and in the rows.
    if (!calculated && !lastPurchase) return;
    PostPendingRow();
    // Confirmation does not matter here; the filter asks for rows whose price is missing.
    setFilterTo(0, true);
    db::DataSet &rows = InvAktData->quInvRead;
    if (rows.IsEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Ei leidnud ühtegi sobivat rida")));
        return;
    }
    if (!withCoefficient) {
        const QString source = calculated ? _(QStringLiteral("arvutusliku soetushinna"))
                                          : _(QStringLiteral("viimase ostuhinna"));
        if (!askOkCancel(_(QStringLiteral("Paneme ilma määratud ühikuhinnata ridadele ühikuhinnaks "))
                + source + QLatin1Char('?')))
            return;
    } else if (!EditShelfLifeCoefficients()) {
        return;
    }

    std::vector<TeineRange> ranges;
    if (withCoefficient) {
        db::DataSet &table = InvAktData->tamSuhtSailivusKoef;
        // The ranges are copied once, so the search for each row does not move the cursor of the
        // table. An empty upper end stands for the end of the scale.
        for (table.First(); !table.Eof(); table.Next())
            ranges.push_back({ table.FieldByName(QStringLiteral("SuhtSailivusAlates"))->AsFloat(),
                table.FieldByName(QStringLiteral("SuhtSailivusKuni"))->IsNull()
                    ? TdmInvAktData::ShelfLifeMax
                    : table.FieldByName(QStringLiteral("SuhtSailivusKuni"))->AsFloat(),
                table.FieldByName(QStringLiteral("Koef"))->AsFloat() });
    }
    const QString sourceField
        = calculated ? QStringLiteral("ARVUTATUD_YHIKU_SOETUS") : QStringLiteral("VIIMANE_OSTU_SOETUS");
    int changed = 0;
    {
        TMyHourGlassSQL wait;
        changed = forEachRow([&] {
            if (rowRemoved()) return false;
            const db::Field *source = rows.FieldByName(sourceField);
            // A missing, zero or negative source price is not assigned; the row stays without a
            // cost and can be priced by hand.
            if (source->IsNull() || source->AsFloat() <= 0) return false;
            double value = source->AsFloat();
            if (withCoefficient) {
                const db::Field *shelfLife = rows.FieldByName(QStringLiteral("SUHTELINE_SAILIVUS"));
                if (shelfLife->IsNull()) return false;
                const double s = shelfLife->AsFloat();
                // With ranges 20 to 50 at 0.5 and 50 to 80 at 0.8, a shelf life of 50 fails the
                // first range, because 50 is not above 50, and takes the second: a price of 10.00
                // becomes 8.00. The range that starts at the bottom of the scale also takes values
                // below it.
                const auto range = std::find_if(ranges.begin(), ranges.end(), [s](const TeineRange &r) {
                    return r.to > s && (r.from == TdmInvAktData::ShelfLifeMin || r.from <= s);
                });
                if (range == ranges.end()) return false;
                value *= range->coefficient;
            }
            value = teineStoredCost(value);
            db::Field *assigned = rows.FieldByName(QStringLiteral("MAARATUD_YHIKU_SOETUS"));
            // Both values are compared at four decimals, so a row whose stored cost would not
            // change is neither posted nor counted: 2.5 against 2.50003 is equal.
            if (!assigned->IsNull() && teineStoredCost(assigned->AsFloat()) == value) return false;
            rows.Edit();
            rows.FieldByName(QStringLiteral("MAARATUD_YHIKU_SOETUS"))->setAsFloat(value);
            rows.Post();
            return true;
        });
    }
    // Rows that got a cost drop out of the filter for missing prices, so what remains are those
    // that could not be priced.
    if (changed > 0) setFilterTo(0, true);
    UpdateRowControls();
}

bool TfmInvAktMDITeine::EditShelfLifeCoefficients()
{
    db::DataSet &table = InvAktData->tamSuhtSailivusKoef;
    if (!table.Active()) table.Open();
    // Repeats until the ranges are valid or the dialog ends without OK, which is the one way to
    // get false. Each round gets the same table, so the user corrects the ranges and does not
    // start over.
    for (;;) {
        TfmInvSuhtSailivKoef dialog(this, &table);
        if (ui::execModal(&dialog) != ui::mrOk) return false;
        // The ranges must follow each other from one end of the scale to the
        // other, or some batches would get no coefficient or two.
        double reached = TdmInvAktData::ShelfLifeMin;
        bool valid = true;
        int count = 0;
        // reached is where the previous range ended, and each range has to start exactly there.
        // Ranges from the minimum to 50 and from 50 to the maximum pass; if the second starts at
        // 60 the check fails, since 60 is not 50. An empty start or end stands for that end of the
        // scale. The rows have to come in ascending order, and an empty table is refused through
        // count.
        for (table.First(); !table.Eof() && valid; table.Next(), ++count) {
            const db::Field *from = table.FieldByName(QStringLiteral("SuhtSailivusAlates"));
            const db::Field *to = table.FieldByName(QStringLiteral("SuhtSailivusKuni"));
            const double start = from->IsNull() ? TdmInvAktData::ShelfLifeMin : from->AsFloat();
            valid = start == reached;
            reached = to->IsNull() ? TdmInvAktData::ShelfLifeMax : to->AsFloat();
        }
        if (valid && count > 0 && reached == TdmInvAktData::ShelfLifeMax) return true;
        ui::ShowMessage(_(QStringLiteral("Suhtelise säilivusaja vahemikud on valesti kirjeldatud!")));
    }
}

// --- the act -------------------------------------------------------------------------------------

void TfmInvAktMDITeine::btAktValmisClick()
{
    PostPendingRow();
    QString warnings;
    bool confirmedShown = false;
    // Unfinished rows do not prevent finishing the act; they only add a warning. When there are
    // both confirmed rows without documents and unconfirmed rows, the message names both, but the
    // list shows the confirmed ones.
    if (InvAktData->HasRowsToAct()) {
        setFilterTo(2);
        confirmedShown = true;
        warnings += QStringLiteral("\r\n") + _(QStringLiteral("* Osad kinnitatud read on akteerimata!"));
    }
    if (InvAktData->HasUnconfirmedRows()) {
        if (!confirmedShown) setFilterTo(1);
        warnings += QStringLiteral("\r\n") + _(QStringLiteral("* Osad loetud read on kinnitamata!"));
    }
    // With warnings No is the default button, so pressing Enter does not finish an act that still
    // has open rows.
    const int answer = warnings.isEmpty()
        ? ui::messageBox(
            ui::mtConfirmation, Caption(), _(QStringLiteral("Märgime inventuuri lõpetatuks?")), ui::mbYesNo)
        : ui::messageBox(ui::mtWarning, Caption(),
            _(QStringLiteral("HOIATUS:")) + warnings + QStringLiteral("\r\n\r\n")
                + _(QStringLiteral("Kas ikka soovite inventuuri lõpetada?")),
            ui::mbYesNo, ui::mbNo);
    if (answer != ui::mrYes) return;
    db::DataSet &head = InvAktData->quInvPais;
    head.Edit();
    // This mark alone finishes the act here; the rows are left as they are, and
    // mnuAktKinnitatusMahaClick reopens the act by writing 0.
    head.FieldByName(QStringLiteral("KINNITATUD"))->setAsInteger(1);
    head.Post();
    UpdateActControls();
}

void TfmInvAktMDITeine::mnuAktKinnitatusMahaClick()
{
    // Only a finished act can go back to work. A wrong state or another user ends the command
    // without a message.
    if (ActState() != 1) return;
    if (!SignedInUser || SignedInUser().trimmed().toUpper() != TeineReopenUser) return;
    db::DataSet &head = InvAktData->quInvPais;
    head.Edit();
    head.FieldByName(QStringLiteral("KINNITATUD"))->setAsInteger(0);
    head.Post();
    UpdateActControls();
}

void TfmInvAktMDITeine::assertPeriodOpen()
{
    // Returns normally when the period is open. The date tested is the accounting date of the act,
    // not today's, and without the main data module there is no check.
    if (!dmMainData) return;
    dmMainData->AssertPeriodOpen(1, InvAktData->quInvPais.FieldByName(QStringLiteral("ARV_KUUP"))->AsDate());
}

// --- documents -----------------------------------------------------------------------------------

void TfmInvAktMDITeine::MakeStockDocuments()
{
    TMyHourGlassSQL wait;
    // A locked period is the application's error, raised before anything
    // is asked.
    assertPeriodOpen();
    PostPendingRow();
    SetConfirmationFilter(2);
    if (!askOkCancel(_(QStringLiteral("Teeme kinnitatud ridade kohta laokanded?")))) return;
    // Errors up to this point, such as a locked period, leave the method as exceptions. From here
    // on, while documents are made and opened, they are shown to the user with a prefix.
    try {
        int writeOnId = 0, writeOffId = 0;
        if (!InvAktData->MakeActDocuments(writeOnId, writeOffId)) return;
        UpdateActControls();
        if (!askOkCancel(_(QStringLiteral("Näitame koostatud laokandeid?")))) return;
        if (!OpenStockDocument) return;
        if (writeOnId != 0) OpenStockDocument(writeOnId);
        // Both ids can name the same document, which is then opened once: 12 and 12 open one
        // window, 12 and 15 two, 0 and 15 only the second.
        if (writeOffId != 0 && writeOffId != writeOnId) OpenStockDocument(writeOffId);
    } catch (const db::Abort &) {
        // An abort is passed on and not shown as an error. This handler has to stand before the
        // general one, which would otherwise take it.
        throw;
    } catch (...) {
        ui::ShowError(QStringLiteral("VIGA: ") + teineErrorText());
    }
}

void TfmInvAktMDITeine::ShowStockDocuments()
{
    db::DataSet &rows = InvAktData->quInvRead;
    if (!rows.Active() || rows.IsEmpty() || !OpenDocumentAtRow) return;
    // All four numbers are read before the first document opens, so the second one does not depend
    // on the rows staying where they are meanwhile.
    const int writeOnId = rowInt("PEALEKANDMISE_DOK_ID");
    const int writeOffId = rowInt("MAHAKANDMISE_DOK_ID");
    const int writeOnRow = rowInt("PEALEKANDMISE_REA_ID");
    const int writeOffRow = rowInt("MAHAKANDMISE_REA_ID");
    if (writeOnId != 0) OpenDocumentAtRow(writeOnId, writeOnRow);
    if (writeOffId != 0 && writeOffId != writeOnId) OpenDocumentAtRow(writeOffId, writeOffRow);
}

void TfmInvAktMDITeine::btKustutaLaoDokClick()
{
    // The period is checked before anything is read or asked, so a locked period stops the command
    // at once.
    assertPeriodOpen();
    db::DataSet &rows = InvAktData->quInvRead;
    if (!rows.Active() || rows.IsEmpty()) return;
    int writeOnId = rowInt("PEALEKANDMISE_DOK_ID");
    int writeOffId = rowInt("MAHAKANDMISE_DOK_ID");
    if (writeOnId == 0 && writeOffId == 0) return;
    int writeOnNr = writeOnId >= 1 ? rowInt("PEALEKANDMISE_DOK_NR") : 0;
    int writeOffNr = writeOffId >= 1 ? rowInt("MAHAKANDMISE_DOK_NR") : 0;
    // A row linked to one document only finds the other one of the pair
    // through a row of the act linked to both.
    if (writeOnId == 0 || writeOffId == 0) {
        TMyHourGlassSQL wait;
        InvAktData->ActDocNumbers(writeOnId, writeOnNr, writeOffId, writeOffNr);
    }
    // A document that serves as both write-on and write-off is named and deleted once. Ids 7 and 7
    // give one number in the question, ids 7 and 9 give two joined by the word for and.
    const bool showOn = writeOnId > 0;
    const bool showOff = writeOffId > 0 && writeOffId != writeOnId;
    QString text = _(QStringLiteral("Kustutame inventuuri laodokumendi(d) nr "));
    if (showOn) text += QString::number(writeOnNr);
    if (showOn && showOff) text += _(QStringLiteral(" ja "));
    if (showOff) text += QString::number(writeOffNr);
    text += QLatin1Char('?');
    // Cancel is the default button here, unlike a question where OK is, so pressing Enter deletes
    // nothing.
    if (!askOkCancel(text, ui::mbCancel) || !DeleteDocument) return;
    TMyHourGlassSQL wait;
    bool deleted = false;
    if (writeOnId >= 1) deleted = DeleteDocument(writeOnId);
    if (showOff) deleted = DeleteDocument(writeOffId);
    if (!deleted) return;
    // Reopened so that the document links are read afresh from the database; the buttons updated
    // next depend on them.
    rows.Close();
    rows.Open();
    UpdateRowControls();
}

// --- opening acts in the main window ---------------------------------------------------------------

TfmInvAktMDI *OpenInvAktWindow(QMdiArea *area, int actId, int actType)
{
    TMyHourGlass wait;
    if (area) {
        // An act that is already open in the area is brought to the front whatever its stage, so
        // no second window edits the same act there. Without an area there is no search, and a new
        // window is made.
        for (QMdiSubWindow *sub : area->subWindowList()) {
            auto *window = qobject_cast<TfmInvAktMDI *>(sub->widget());
            if (!window || window->GetInvPaisId() != actId) continue;
            if (sub->isMinimized()) sub->showNormal();
            area->setActiveSubWindow(sub);
            sub->raise();
            return window;
        }
    }
    TfmInvAktMDI *window = nullptr;
    // Any type other than 2 opens the first-stage window.
    if (actType == 2)
        window = new TfmInvAktMDITeine(nullptr, nullptr, nullptr, false, actId);
    else
        window = new TfmInvAktMDIEsimene(nullptr, nullptr, nullptr, false, actId);
    window->ShowInMdiArea(area);
    return window;
}

bool OpenNewInvAktWindow(QMdiArea *area, QDialog *dialog, const TInvNewCountParams &params)
{
    // The constructor gets the dialog and the parameters and makes the new act. If it throws, the
    // language frees the half-built object, the error is shown and false tells the dialog to stay
    // open. Showing the window lies outside the try, so an error there goes to the caller.
    TfmInvAktMDITeine *window = nullptr;
    try {
        TMyHourGlass wait;
        window = new TfmInvAktMDITeine(nullptr, dialog, &params, true, 0);
    } catch (...) {
        ui::showCurrentException();
        return false;
    }
    window->ShowInMdiArea(area);
    return true;
}

void InstallInvAktWindows()
{
    // The main window is looked up on each call, so the openers may be installed before it exists.
    // An error while opening is shown here and goes no further, so the caller of OpenInvAkt does
    // not learn whether the window opened.
    SetInvAktOpener([](int actId, int actType) {
        try {
            OpenInvAktWindow(fmMainLadu ? fmMainLadu->MdiArea : nullptr, actId, actType);
        } catch (...) {
            ui::showCurrentException();
        }
    });
    SetNewInvAktOpener([](QDialog *dialog, const TInvNewCountParams &params) {
        return OpenNewInvAktWindow(fmMainLadu ? fmMainLadu->MdiArea : nullptr, dialog, params);
    });
}
