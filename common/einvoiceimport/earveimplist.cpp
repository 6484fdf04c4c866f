/*
 * Shows the imported purchase e-invoices as a filtered list and passes the user's commands on them
 * to the module dmEArveImp. The constructor makes the module when there is none, builds the
 * controls, binds the module's list query, and reads the remembered filter before applying it.
 * ApplyFilter turns the filter controls into SQL conditions; the commands work on the dataset's
 * current row or on all its rows. A posting run can outlast the click that starts it, so the
 * window leaves hooks in the module: they lend its information panel to the entry window, then
 * take it back and refresh the list when the run's desktop has gone.
 */
#include "common/einvoiceimport/earveimplist.h"
#include "common/einvoiceimport/earveimpvasted.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/kannedesktop.h"
#include "common/einvoiceimport/earveimp.h"
#include "common/finders/datasetfilter.h"
#include "common/finders/filtertext.h"
#include "common/masterdata/ladumaindata.h"
#include "common/payments/pvvtable.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/textviewer.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

TfmEArveImpList *fmEArveImpList = nullptr;

void ShowEArveText(const QString &text, const QString &caption)
{
    ShowTextViewerWithCaption(text, caption, false, true);
}

namespace
{

// The list's select names the invoice table by its own name.
const QString kEArveTable = QStringLiteral("E_ARVE_IMP");

// Gives 0 for a missing dataset, a missing field and a null alike. That suits numbers and ids,
// which are tested with "> 0", but not the state fields, where 0 is a real value; those are tested
// for null separately.
int earveListInt(const db::DataSet *dataSet, const char *name)
{
    const db::Field *field = dataSet ? dataSet->FindField(QLatin1String(name)) : nullptr;
    return !field || field->IsNull() ? 0 : field->AsInteger();
}

// Guards the commands and buttons that need a current row. The order of the tests matters: IsEmpty
// is asked only of a dataset that exists and is open.
bool earveListHasRows(const db::DataSet *dataSet)
{
    return dataSet && dataSet->Active() && !dataSet->IsEmpty();
}

// Draws the numbers of deleted entries and documents struck out.
class EArveGridDelegate : public QStyledItemDelegate
{
public:
    EArveGridDelegate(TfmEArveImpList *list, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_list(list)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base fills the option, its font included, from the model, so the strike-out has to
        // be set afterwards or it would be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_list->IsStruckOut(index.row(), index.column())) option->font.setStrikeOut(true);
    }

private:
    TfmEArveImpList *m_list;
};

} // namespace

// The order of the steps counts. build() makes the filter controls that restoreFilter() fills, the
// dataset must be set before its filter can be looked up, and ApplyFilter() comes last because it
// resets the stored conditions and writes them again from the controls.
TfmEArveImpList::TfmEArveImpList(QWidget *owner)
    : TfmMDIListBaas(owner)
{
    fmEArveImpList = this;
    setObjectName(QStringLiteral("fmEArveImpList"));
    setWindowTitle(_(QStringLiteral("Imporditud E-arved")));
    // The module goes with the main data module it works on.
    if (!dmEArveImp) new TdmEArveImp(*dmTolvarMainData, *dmLaduMainData, dmTolvarMainData);
    build();
    SetMasterDataSet(&dmEArveImp->quEArveImpList);
    SetGridReadOnly(true);
    restoreFilter();
    ApplyFilter();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmEArveImpList::~TfmEArveImpList()
{
    // During a run the panel may be a child of the entry window. Taken back first, it is destroyed
    // together with this list and does not stay behind in the other window.
    takePanelBack();
    // The hooks capture this window, so they must not outlive it. The panel tells whether they
    // were set by this list; hooks with another panel are left alone.
    if (dmEArveImp && dmEArveImp->InfoPanel == panEArveInfo) {
        dmEArveImp->InfoPanel = nullptr;
        dmEArveImp->OnOwnerSet = nullptr;
        dmEArveImp->OnRunEnded = nullptr;
    }
    // Cleared only while it still points here, so that a list made later keeps its own pointer.
    if (fmEArveImpList == this) fmEArveImpList = nullptr;
}

TdmEArveImp *TfmEArveImpList::Module() const
{
    return dmEArveImp;
}

void TfmEArveImpList::build()
{
    auto *filterRow = static_cast<QHBoxLayout *>(panFilter->layout());
    // Counts the insert position from the left, which puts the new filter controls in the order
    // they are made, ahead of whatever the base has already placed in the row.
    int at = 0;
    auto *filterLabel = new QLabel(_(QStringLiteral("&Filter:")), panFilter);
    filterRow->insertWidget(at++, filterLabel);
    auto dateEdit = [&](const char *name, const QString &label, const QString &hint) {
        filterRow->insertWidget(at++, new QLabel(label, panFilter));
        auto *edit = new QLineEdit(panFilter);
        // The row's caption takes the user to its first condition.
        if (!filterLabel->buddy()) filterLabel->setBuddy(edit);
        edit->setObjectName(QLatin1String(name));
        edit->setToolTip(hint);
        edit->setMaximumWidth(150);
        filterRow->insertWidget(at++, edit);
        AttachFilterEdit(edit);
        return edit;
    };
    edEArveKuupFilt = dateEdit(
        "edEArveKuupFilt", _(QStringLiteral("Arvekuup:")), _(QStringLiteral("Arvekuupäeva tingimus")));
    edImpKuupFilt = dateEdit(
        "edImpKuupFilt", _(QStringLiteral("Imp.kuup:")), _(QStringLiteral("Importimise kuupäeva tingimus")));
    cbAinultAktiivsed = new QCheckBox(_(QStringLiteral("Ainult aktiivsed")), panFilter);
    cbAinultAktiivsed->setObjectName(QStringLiteral("cbAinultAktiivsed"));
    // On by default. restoreFilter() changes this only when a remembered condition exists, so a
    // first opening shows the active invoices.
    cbAinultAktiivsed->setChecked(true);
    filterRow->insertWidget(at++, cbAinultAktiivsed);
    cbVajaKonteerida = new QCheckBox(_(QStringLiteral("Ainult tegemist vajavad")), panFilter);
    cbVajaKonteerida->setObjectName(QStringLiteral("cbVajaKonteerida"));
    filterRow->insertWidget(at++, cbVajaKonteerida);

    panEArveInfo = new QLabel(this);
    panEArveInfo->setObjectName(QStringLiteral("panEArveInfo"));
    panEArveInfo->setCursor(Qt::PointingHandCursor);
    panEArveInfo->setToolTip(_(QStringLiteral("Näita alusdokumendi infot")));
    QFont font = panEArveInfo->font();
    font.setUnderline(true);
    panEArveInfo->setFont(font);
    panEArveInfo->setStyleSheet(QStringLiteral("color: palette(link);"));
    panEArveInfo->setVisible(false);
    // A label has no clicked signal; eventFilter() catches the mouse release on it instead.
    panEArveInfo->installEventFilter(this);
    ClientLayout()->insertWidget(0, panEArveInfo);

    // The list offers no adding, deleting or editing by hand. UpdateButtons() disables the three
    // again on each state change, after the base has had its turn.
    for (QPushButton *b : { btLisa, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    auto *row = static_cast<QHBoxLayout *>(panButtons->layout());
    auto button = [&](const char *name, const QString &text) {
        auto *b = new QPushButton(text, panButtons);
        b->setObjectName(QLatin1String(name));
        // The navigator's index is looked up anew for each button, which keeps the buttons in the
        // order of creation before it: with the navigator at 5 the first button takes 5, the
        // navigator moves to 6, and the next button takes 6.
        row->insertWidget(row->indexOf(dbnavMaster), b);
        return b;
    };
    btImpordi = button("btImpordi", _(QStringLiteral("Impordi")));
    btKonteeri = button("btKonteeri", _(QStringLiteral("Tee")));
    btKonteeriKoik = button("btKonteeriKoik", _(QStringLiteral("Tee kõik")));
    btMargiVajaTeha = button("btMargiVajaTeha", _(QStringLiteral("&Märgi...")));
    btMargiVajaTeha->setToolTip(
        _(QStringLiteral("Märgi kandeks/laodokumendiks tegemise vajadus (aktiivsus)")));
    connect(btImpordi, &QPushButton::clicked, this, [this] { guarded([this] { btImpordiClick(); }); });
    connect(btKonteeri, &QPushButton::clicked, this, [this] { guarded([this] { btKonteeriClick(false); }); });
    connect(
        btKonteeriKoik, &QPushButton::clicked, this, [this] { guarded([this] { btKonteeriClick(true); }); });
    connect(btMargiVajaTeha, &QPushButton::clicked, this,
        [this] { guarded([this] { btMargiVajaTehaClick(); }); });

    // The information-system links are not offered for imported invoices.
    mnuTeabeSysteem->menuAction()->setVisible(false);
    mnuSepTsLingidBefore->setVisible(false);

    // Makes a menu item whose handler runs inside guarded(). With a null "before" the item goes to
    // the end of the menu, otherwise directly ahead of that item.
    auto add = [this](QMenu *menu, QAction *before, const char *name, const QString &caption,
                   std::function<void()> handler) {
        auto *action = new QAction(caption, menu);
        action->setObjectName(QLatin1String(name));
        menu->insertAction(before, action);
        connect(action, &QAction::triggered, this, [this, handler] { guarded(handler); });
        return action;
    };
    // The items inserted before this one stand above the base's own items, in the order they are
    // added here. In an empty menu it is null, and they are simply appended.
    QAction *first = Dokument1->actions().value(0);
    mnuEArveteImport = new QMenu(_(QStringLiteral("E-arvete import")), Dokument1);
    mnuEArveteImport->setObjectName(QStringLiteral("mnuEArveteImport"));
    Dokument1->insertMenu(first, mnuEArveteImport);
    // The handler reads the member when the item is triggered, not now: the member gets its value
    // only after add() has returned.
    mnuEArveteImportFailist = add(mnuEArveteImport, nullptr, "mnuEArveteImportFailist",
        _(QStringLiteral("Import failist")), [this] { mnuEArveteImportERPClick(mnuEArveteImportFailist); });
    mnuEArveteImportERP
        = add(mnuEArveteImport, nullptr, "mnuEArveteImportERP", _(QStringLiteral("Import ERP liidese kaudu")),
            [this] { mnuEArveteImportERPClick(mnuEArveteImportERP); });
    mnuNaitaEArveXmlSisu = add(Dokument1, first, "mnuNaitaEArveXmlSisu",
        _(QStringLiteral("Näita e-arve xml sisu")), [this] { mnuNaitaEArveXmlSisuClick(); });
    mnuAvaEArveLink = add(Dokument1, first, "mnuAvaEArveLink", _(QStringLiteral("Ava ERP dokumendilink")),
        [this] { mnuAvaEArveLinkClick(); });
    mnuSalvestaAvaEArveManus = add(Dokument1, first, "mnuSalvestaAvaEArveManus",
        _(QStringLiteral("Ava e-arve manus (PDF)")), [this] { mnuSalvestaAvaEArveManusClick(); });
    mnuErpDocRejectConfirmation = add(Dokument1, first, "mnuErpDocRejectConfirmation",
        _(QStringLiteral("Saada e-arve tagasi kinnitusringile")),
        [this] { mnuErpDocRejectConfirmationClick(); });
    Dokument1->insertSeparator(first);
    // The base's separator and "open" item stand where this menu has them.
    N1 = msepAvaDokBefore;
    N1->setVisible(true);
    mnuAvaDokument->setText(_(QStringLiteral("Ava laodokument/kanne")));
    mnuAvaDokument->setVisible(true);
    mnuRegistreeriErpDokNr = add(Dokument1, nullptr, "mnuRegistreeriErpDokNr",
        _(QStringLiteral("Registreeri ERP dokumendinumber")), [this] { mnuRegistreeriErpDokNrClick(); });
    msepEArveImpVastedBefore = Dokument1->addSeparator();
    msepEArveImpVastedBefore->setObjectName(QStringLiteral("msepEArveImpVastedBefore"));
    mnuEArveImpVasted = add(Dokument1, nullptr, "mnuEArveImpVasted",
        _(QStringLiteral("E-arvete konteerimise  kulukontode vasted")), [this] { mnuEArveImpVastedClick(); });

    mnuEArveteImportFailist->setEnabled(true);
    // The item carries its origin as data, and both import items share one handler that passes
    // this number to the module's Import.
    mnuEArveteImportFailist->setData(int(esFile));
    TEArveSeaded seaded;
    // Only the result 3 means that the operator can be used. Otherwise the import item stays
    // visible but disabled and carries origin 0, while the other operator items are shown or
    // hidden by their own flags.
    const bool configured = GetEArveSeaded(*dmTolvarMainData, seaded) == 3;
    mnuEArveteImportERP->setVisible(true);
    mnuEArveteImportERP->setText(seaded.ImportCaption);
    mnuEArveteImportERP->setEnabled(configured);
    mnuEArveteImportERP->setData(configured ? int(esOperator) : 0);
    mnuRegistreeriErpDokNr->setVisible(seaded.RegisterAllowed);
    if (seaded.RegisterAllowed) mnuRegistreeriErpDokNr->setText(seaded.RegisterCaption);
    mnuErpDocRejectConfirmation->setVisible(seaded.RejectAllowed);
    mnuAvaEArveLink->setVisible(seaded.LinkAllowed);
    if (seaded.LinkAllowed) mnuAvaEArveLink->setText(seaded.LinkCaption);

    // The view does not take ownership of a delegate, so the grid is given as its parent to have
    // it freed.
    DBGrid1->setItemDelegate(new EArveGridDelegate(this, DBGrid1));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The same document menu serves as the grid's context menu. For a scrolling view the position
    // comes in viewport coordinates, hence the mapping through the viewport.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { Dokument1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });
}

// Puts the remembered conditions back into the controls without running anything. It looks them up
// by the same keys that ApplyFilter() stores them under, so a key must be changed in both places.
void TfmEArveImpList::restoreFilter()
{
    TMySQLDataSetFilter *filter = GetDataSetFilter(MasterDataSet());
    if (!filter) return;
    QString text, description;
    if (filter->GetCondition(QStringLiteral("INVOICE_DATE"), text, description))
        edEArveKuupFilt->setText(text);
    text.clear();
    if (filter->GetCondition(QStringLiteral("IMPORTED"), text, description)) edImpKuupFilt->setText(text);
    text.clear();
    if (filter->GetCondition(QStringLiteral("TEE_DOK_KANNE"), text, description))
        cbAinultAktiivsed->setChecked(text == QLatin1String("1"));
    text.clear();
    if (filter->GetCondition(QStringLiteral("cbVajaKonteerida"), text, description))
        cbVajaKonteerida->setChecked(text == QLatin1String("1"));
}

bool TfmEArveImpList::ApplyFilter()
{
    db::DataSet *list = MasterDataSet();
    if (!list) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(list);
    // The conditions are built from nothing each time, so an emptied date field leaves no old
    // condition behind.
    filter->ResetConditions();
    const QString date = edEArveKuupFilt->text();
    if (!date.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("INVOICE_DATE"), date, QString(),
            QLatin1Char('(')
                + FilterTextToSQL(date, kEArveTable + QStringLiteral(".INVOICE_DATE"), true, fvkDate)
                + QLatin1Char(')'));
    const QString imported = edImpKuupFilt->text();
    // IMPORTED is cast to a date so that a condition on a day also matches rows with a time of
    // day: imported at 14:30 still counts as that day.
    if (!imported.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("IMPORTED"), imported, QString(),
            QLatin1Char('(')
                + FilterTextToSQL(imported,
                    QStringLiteral("cast(") + kEArveTable + QStringLiteral(".IMPORTED as date)"), true,
                    fvkDate)
                + QLatin1Char(')'));
    const bool active = cbAinultAktiivsed->isChecked();
    // Stored even when the box is off, as "0" with no SQL. The condition then restricts nothing,
    // but restoreFilter() can tell a box that was switched off from one that was never stored.
    filter->SetCondition(QStringLiteral("TEE_DOK_KANNE"), active ? QStringLiteral("1") : QStringLiteral("0"),
        QString(), active ? kEArveTable + QStringLiteral(".TEE_DOK_KANNE > 0") : QString());
    // Still to make: no valid entry, or one made before the last import;
    // the same of the warehouse document.
    const bool toMake = cbVajaKonteerida->isChecked();
    // Both brackets must hold. An entry with state 0 made at 12:00 for an invoice imported at
    // 10:00 makes the first bracket false, and the row is left out even without a warehouse
    // document; with IMPORTED at 15:00 the first bracket holds again. The coalesce to -1 makes a
    // head whose row is not found count as not valid.
    filter->SetCondition(QStringLiteral("cbVajaKonteerida"),
        toMake ? QStringLiteral("1") : QStringLiteral("0"), QString(),
        toMake ? QStringLiteral(
            "(%1.KANDE_HEAD_ID is null or coalesce(KH2.STATE, -1) <> 0 or KH2.MADE < %1.IMPORTED)"
            " and (%1.L_DOK_HEAD_ID is null or coalesce(LH2.STATE, -1) <> 0"
            " or LH2.MADE < %1.IMPORTED)")
                     .arg(kEArveTable)
               : QString());
    const bool applied = filter->Apply();
    // The first opening waits until the filter has been applied, so the list is not opened
    // unfiltered when the filter is refused.
    if (applied && !list->Active()) list->Open();
    return applied;
}

// Without apply the rows shown stay as they are until the next ApplyFilter().
void TfmEArveImpList::ClearDateFilter(bool apply)
{
    edEArveKuupFilt->clear();
    if (apply) ApplyFilter();
}

bool TfmEArveImpList::CanMakeAll()
{
    return true;
}

void TfmEArveImpList::UpdateButtons(db::DataSetState state)
{
    TfmMDIListBaas::UpdateButtons(state);
    for (QPushButton *b : { btLisa, btKustuta, btMuuda })
        b->setEnabled(false);
    if (!btKonteeri) return; // still being built
    const db::DataSet *list = MasterDataSet();
    const bool rows = earveListHasRows(list);
    // The link, number registration, rejection and attachment commands are enabled only for
    // invoices that came from the operator; a row imported from a file keeps them disabled.
    const bool fromOperator = rows && earveListInt(list, "SRC_TYPE_ID") == esOperator;
    mnuNaitaEArveXmlSisu->setEnabled(rows);
    btMargiVajaTeha->setEnabled(rows);
    btKonteeri->setEnabled(rows);
    mnuAvaDokument->setEnabled(rows);
    btKonteeriKoik->setEnabled(rows && CanMakeAll());
    for (QAction *a :
        { mnuAvaEArveLink, mnuRegistreeriErpDokNr, mnuErpDocRejectConfirmation, mnuSalvestaAvaEArveManus })
        a->setEnabled(fromOperator);
}

// Decides for the painted cell, not the current row: the values are read by row and field index.
// Only the two number columns can be struck out, each by its own state field.
bool TfmEArveImpList::IsStruckOut(int row, int column) const
{
    const db::Field *field = MasterModel()->fieldOfColumn(column);
    const db::DataSet *list = MasterDataSet();
    if (!field || !list) return false;
    QString stateName;
    if (field->FieldName() == QLatin1String("KANDE_NR"))
        stateName = QStringLiteral("KANDE_STATE");
    else if (field->FieldName() == QLatin1String("L_DOK_NR"))
        stateName = QStringLiteral("L_DOK_STATE");
    else
        return false;
    const db::Field *state = list->FindField(stateName);
    if (!state) return false;
    const QVariant number = list->valueAt(row, field->Index());
    // A row without an entry or document has a null state too, so the number is checked first;
    // otherwise the null test below would mark cells that have nothing in them.
    if (number.isNull() || number.toString().isEmpty()) return false;
    const QVariant value = list->valueAt(row, state->Index());
    // KANDE_NR 57 is struck out with KANDE_STATE 2 or null, and left plain with state 0.
    return value.isNull() || value.toInt() == 2;
}

// Returns true on every path, also when no window was opened, as for a new document or an empty
// list.
bool TfmEArveImpList::OpenDocument(bool isNew)
{
    if (isNew) return true;
    db::DataSet *list = MasterDataSet();
    if (!earveListHasRows(list)) return true;
    // The state is read as a field and not through earveListInt(), which would turn a null into
    // the valid state 0. State 2 means deleted, as in IsStruckOut().
    const db::Field *documentState = list->FindField(QStringLiteral("L_DOK_STATE"));
    if (earveListInt(list, "L_DOK_NR") > 0 && earveListInt(list, "KANDE_NR") > 0 && documentState
        && !documentState->IsNull() && documentState->AsInteger() != 2)
        return true;
    const int headId = earveListInt(list, "KANDE_HEAD_ID");
    // Needs both the number and the head id. With KANDE_NR 12 and KANDE_HEAD_ID 840 the entry
    // version 840 is opened.
    if (earveListInt(list, "KANDE_NR") > 0 && headId > 0) desktop::OpenEntryVersion(headId);
    return true;
}

// --- commands --------------------------------------------------------------------------------

void TfmEArveImpList::mnuEArveteImportERPClick(QAction *item)
{
    TMyHourGlassSQL wait;
    Module()->Import(item ? item->data().toInt() : 0, QString());
}

void TfmEArveImpList::btImpordiClick()
{
    mnuEArveteImport->popup(btImpordi->mapToGlobal(QPoint(0, btImpordi->height())));
}

void TfmEArveImpList::btKonteeriClick(bool all)
{
    TMyHourGlassSQL wait;
    // Kept in a member because DesktopRemoved() needs it after this method has returned, to choose
    // between a full query and a refresh.
    MakeAll = all;
    TdmEArveImp *module = Module();
    // The panel and the hooks must be in place before the run starts, as the run uses them to show
    // the panel in the entry window and to report its end.
    module->InfoPanel = panEArveInfo;
    module->OnOwnerSet = [this](TdmKanneDesktop *desktop) { SetEntryWindowPanel(desktop); };
    module->OnRunEnded = [this] { DesktopRemoved(); };
    db::DataSet *list = MasterDataSet();
    // True means that the work is finished and the list can be refreshed at once. On false the
    // refresh is left to DesktopRemoved().
    if (module->MakeDocumentOrEntry(*list, all, this)) {
        if (all)
            RunQuery();
        else
            list->Refresh();
    }
}

void TfmEArveImpList::btMargiVajaTehaClick()
{
    db::DataSet *list = MasterDataSet();
    if (!earveListHasRows(list)) return;
    // On first use the dialog offers the opposite of the current row's mark: a row with
    // TEE_DOK_KANNE 1 gives the value 2, which is written as 0. Later calls offer the last
    // accepted choice.
    if (MargiScope == 0) {
        MargiScope = 1;
        MargiValue = earveListInt(list, "TEE_DOK_KANNE") != 0 ? 2 : 1;
    }
    // The dialog gets copies, so cancelling it leaves the remembered choice unchanged.
    int scope = MargiScope;
    int value = MargiValue;
    TfmPvvSetVajaKont dialog(this, _(QStringLiteral("tegemise")), value, scope);
    dialog.setWindowTitle(btMargiVajaTeha->toolTip());
    if (ui::execModal(&dialog) != ui::mrOk) return;
    MargiScope = scope;
    MargiValue = value;
    TMyHourGlass wait;
    const int mark = value == 1 ? 1 : 0;
    bool changed = false;
    // A row that already has the wanted mark is not posted. If this holds for all of them, there
    // is no commit and no new query.
    auto markRow = [&] {
        if (earveListInt(list, "TEE_DOK_KANNE") == mark) return;
        list->Edit();
        list->FieldByName(QStringLiteral("TEE_DOK_KANNE"))->setAsInteger(mark);
        list->Post();
        changed = true;
    };
    // Scope 2 marks all rows that the current filter shows, any other scope only the current row.
    if (scope == 2) {
        list->DisableControls();
        try {
            for (list->First(); !list->Eof(); list->Next())
                markRow();
        } catch (...) {
            // Controls are disabled around the loop so that the grid does not follow each step.
            // They must be enabled on the failing path too, or the grid would stay frozen after a
            // refused Post.
            list->EnableControls();
            throw;
        }
        list->EnableControls();
    } else {
        markRow();
    }
    if (!changed) return;
    if (auto *query = dynamic_cast<db::Query *>(list); query && query->transaction()) {
        // The retaining commit makes the marks permanent but keeps the transaction open for the
        // list that reads through it.
        if (query->transaction()->Active()) query->transaction()->CommitRetaining();
    }
    // The marks can change which rows belong to the list: with the active-only box on, rows just
    // marked 0 drop out.
    RunQuery();
}

void TfmEArveImpList::mnuNaitaEArveXmlSisuClick()
{
    Module()->ShowInvoiceXml(*MasterDataSet());
}

void TfmEArveImpList::mnuAvaEArveLinkClick()
{
    const QString link = Module()->GetDocLink(*MasterDataSet());
    if (link.isEmpty()) return;
    // A link inside an invoice is the seller's text: only a web address is
    // handed to the desktop, never a file or a program.
    if (!EArveLinkOpenable(link)) {
        ui::ShowError(
            _(QStringLiteral("Dokumendilink ei ole veebiaadress, seda ei avata:")) + QLatin1Char(' ') + link);
        return;
    }
    if (!ui::openExternal(link))
        ui::ShowError(_(QStringLiteral("Dokumendilinki ei saa avada:")) + QLatin1Char(' ') + link);
}

void TfmEArveImpList::mnuSalvestaAvaEArveManusClick()
{
    TMyHourGlassSQL wait;
    const QString path = Module()->SaveAttachment(*MasterDataSet());
    if (path.isEmpty()) return;
    // The attachment is already on disk at this point, so the message gives its path and the user
    // can still find it.
    if (!EArveAttachmentOpenable(path)) {
        ui::ShowInfo(_(QStringLiteral("Manus on salvestatud faili")) + QStringLiteral(" '") + path
            + QStringLiteral("'.\r\n") + _(QStringLiteral("Avatakse ainult PDF- ja pildifaile.")));
        return;
    }
    if (!ui::openExternal(path))
        ui::ShowError(_(QStringLiteral("Faili ei saa avada:")) + QLatin1Char(' ') + path);
}

void TfmEArveImpList::mnuErpDocRejectConfirmationClick()
{
    TMyHourGlass wait;
    Module()->RejectCurrent(*MasterDataSet(), QString());
}

void TfmEArveImpList::mnuRegistreeriErpDokNrClick()
{
    TMyHourGlass wait;
    Module()->RegisterDocNumber(*MasterDataSet());
}

void TfmEArveImpList::mnuEArveImpVastedClick()
{
    ShowEArveImpVastedWindow();
}

void TfmEArveImpList::panEArveInfoClick()
{
    OnEArveNaitaInfotClick();
}

// Offers the document commands that concern the invoice itself in a small menu at the mouse, also
// while the panel stands in the entry window.
void TfmEArveImpList::OnEArveNaitaInfotClick()
{
    const QList<QAction *> sources
        = { mnuNaitaEArveXmlSisu, mnuAvaEArveLink, mnuSalvestaAvaEArveManus, mnuErpDocRejectConfirmation };
    // Made once and reused. Each copy triggers its source action, so the command and its guarded
    // handler exist in one place only.
    if (!popNaitaEArveInfot) {
        popNaitaEArveInfot = new QMenu(this);
        popNaitaEArveInfot->setObjectName(QStringLiteral("popNaitaEArveInfot"));
        for (QAction *source : sources) {
            QAction *copy = popNaitaEArveInfot->addAction(source->text());
            connect(copy, &QAction::triggered, source, &QAction::trigger);
        }
    }
    // Copies and sources are matched by position, so the order of the source list must not differ
    // from the order of adding. Visibility and enabling are taken over at each opening because
    // they change with the current row.
    const QList<QAction *> copies = popNaitaEArveInfot->actions();
    for (qsizetype i = 0; i < sources.size() && i < copies.size(); ++i) {
        copies[i]->setVisible(sources[i]->isVisible());
        copies[i]->setEnabled(sources[i]->isEnabled());
    }
    popNaitaEArveInfot->popup(QCursor::pos());
}

bool TfmEArveImpList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panEArveInfo && event->type() == QEvent::MouseButtonRelease) {
        guarded([this] { panEArveInfoClick(); });
        // Tells Qt that the release has been dealt with, so the label does not handle it as well.
        return true;
    }
    return TfmMDIListBaas::eventFilter(watched, event);
}

// --- a posting run ---------------------------------------------------------------------------

void TfmEArveImpList::SetEntryWindowPanel(TdmKanneDesktop *desktop)
{
    auto *entryWindow = desktop ? qobject_cast<TfmMDIBaas *>(desktop->Owner()) : nullptr;
    if (!entryWindow) {
        takePanelBack();
        panEArveInfo->setVisible(false);
        return;
    }
    if (panEArveInfo->parentWidget() != entryWindow) {
        panEArveInfo->setParent(entryWindow);
        entryWindow->ClientLayout()->insertWidget(0, panEArveInfo);
    }
    // Giving a widget a new parent hides it, so it has to be shown again after the move.
    panEArveInfo->setVisible(true);
}

// Does nothing when the panel is already here or was never made, so the destructor and the end of
// a run can both call it.
void TfmEArveImpList::takePanelBack()
{
    if (!panEArveInfo || panEArveInfo->parentWidget() == this) return;
    panEArveInfo->setParent(this);
    ClientLayout()->insertWidget(0, panEArveInfo);
}

// Ends a run, called through the module's OnRunEnded hook: the panel comes home empty and hidden,
// the module drops its references to this window, and the list shows what was saved.
void TfmEArveImpList::DesktopRemoved()
{
    // When the application itself is being taken down, there is no point in touching windows or
    // running queries.
    if (QCoreApplication::closingDown()) return;
    // Hidden before the move, so that adding it to the visible list's layout does not bring it
    // into view.
    panEArveInfo->setVisible(false);
    takePanelBack();
    panEArveInfo->clear();
    TdmEArveImp *module = Module();
    module->InfoPanel = nullptr;
    module->OnOwnerSet = nullptr;
    module->OnRunEnded = nullptr;
    setEnabled(true);
    // A run that saved no entry leaves the rows as they were. After a run over all rows the whole
    // query is run again; after a single one a refresh is enough, and only if the list is still
    // open.
    if (module->SavedEntries > 0) {
        if (MakeAll)
            RunQuery();
        else if (MasterDataSet()->Active())
            MasterDataSet()->Refresh();
    }
}
