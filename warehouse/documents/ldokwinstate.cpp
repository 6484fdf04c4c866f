/*
 * Keeps a warehouse document window's commands, menus and caption in step with its document, and
 * runs the commands that lead to related documents, the history, the log and the lookups. The
 * desktop module FDesktop holds the open datasets and the state number, and the description FDesc
 * says what the kind of document permits; either may be absent, and the helpers then answer with
 * neutral values. UpdateState reads both and switches the controls. connectStateCommands builds
 * the menus for new documents and ties the controls to their handlers. A menu item carries its
 * kind's index as data, and its place in the menu tree tells the handlers whether an opposite
 * document is wanted.
 */
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/selectionlists.h"
#include "common/shell/dbmemoedit.h"
#include "common/shell/hourglass.h"
#include "common/shell/owncontrols.h"
#include "common/shell/streamstring.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/laduframe.h"

#include <QAction>
#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include <memory>

namespace
{

// The document is changed only in these states: being edited and new.
bool stateEditing(int state)
{
    // The -1 that DocState gives without a desktop fails this test too, so the editing commands
    // stay off then.
    return state == 3 || state == 5;
}

// Gives null for a missing module, a closed or empty head and an unknown field alike, so callers
// need just one test before reading.
db::Field *stateHeadField(warehouse::TdmLDokDesktop *module, const char *name)
{
    if (!module || !module->quLDokHead.Active() || module->quLDokHead.IsEmpty()) return nullptr;
    return module->quLDokHead.FindField(QLatin1String(name));
}

// A missing field, a null and blanks all come back as an empty string; the trimming lets type
// codes be compared with plain literals.
QString stateHeadText(warehouse::TdmLDokDesktop *module, const char *name)
{
    db::Field *f = stateHeadField(module, name);
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// Missing and null both read as 0, which the callers take as "no document" or "no partner".
int stateHeadInt(warehouse::TdmLDokDesktop *module, const char *name)
{
    db::Field *f = stateHeadField(module, name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The cash documents a sales or purchase invoice leads to: as its payment
// (derived) and as the money going the other way (opposite).
struct TStateCashPair {
    const char *base, *derived, *opposite;
};
constexpr TStateCashPair kStateCashPairs[] = {
    { "MYA", "KSO", "KVO" },
    { "OAR", "KVO", "KSO" },
};

// With base MYA, KSO holds as derived and KVO as opposite; with OAR the two change places. Any
// other base has no pair and gives false. The comparison is exact, so callers trim the codes
// first.
bool stateCashPairHolds(const QString &baseType, const QString &cashType, bool opposite)
{
    for (const TStateCashPair &p : kStateCashPairs)
        if (baseType == QLatin1String(p.base))
            return cashType == QLatin1String(opposite ? p.opposite : p.derived);
    return false;
}

// The submenu of a menu group: the first with that caption and tag 0.
QMenu *stateGroupMenu(QMenu &menu, const QString &title)
{
    // An action without data also reads as 0 here, so the caption and the presence of a submenu do
    // the real telling apart. A new group gets the 0 explicitly, and the next kind with the same
    // caption lands in it instead of making a second one.
    for (QAction *a : menu.actions())
        if (a->menu() && a->text() == title && a->data().toInt() == 0) return a->menu();
    QMenu *group = menu.addMenu(title);
    group->menuAction()->setData(0);
    return group;
}

// A left click on a text runs the action.
class TStateClickFilter : public QObject
{
public:
    // The owner becomes the QObject parent, so the filter is deleted together with the widget it
    // watches and nobody else has to free it.
    TStateClickFilter(QObject *owner, std::function<void()> action)
        : QObject(owner)
        , m_action(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Reacts to the release of the button, not the press, and only while the widget is
        // enabled. The event is then handed on, so the text still gets its ordinary mouse
        // handling.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && w->isEnabled()) m_action();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

// Separators do not count, so a menu holding nothing else is treated as empty and can be hidden.
// Hidden actions do count.
bool stateMenuHasItems(const QMenu *menu)
{
    for (const QAction *a : menu->actions())
        if (!a->isSeparator()) return true;
    return false;
}

} // namespace

// --- state ------------------------------------------------------------------------------------

int TfmLDokMDI::DocState()
{
    if (!FDesktop) return -1;
    return FDesktop->GetLDokState();
}

int TfmLDokMDI::GetTsDocState()
{
    return DocState();
}

QString TfmLDokMDI::GetInfoText()
{
    return stateHeadText(FDesktop, "MADE_BY");
}

// Without a desktop the caller's list is left as it was; otherwise its old content is replaced by
// the two keys.
void TfmLDokMDI::FillTsKeys(QStringList &keys)
{
    if (!FDesktop) return;
    keys.clear();
    keys << QStringLiteral("DOK_NR=") + stateHeadText(FDesktop, "DOK_NR")
         << QStringLiteral("DOK_TYYP=") + GetDokTyyp().trimmed();
}

int TfmLDokMDI::GetTellOpt()
{
    return FDesc ? FDesc->TELL_OPT : 0;
}

// The answer is worked out once per window and remembered, so UpdateState can ask at every refresh
// without loading the form again. The checked flag is set before the tests, so a negative outcome
// is kept as well, and a form stored later is not noticed by this window.
bool TfmLDokMDI::hasMainPrintForm()
{
    if (FPrintFormChecked) return FHasPrintForm;
    FPrintFormChecked = true;
    FHasPrintForm = false;
    if (!FDesc || !FDesc->PrintForms[0]) return false;
    TTrykiVormData &entry = *FDesc->PrintForms[0];
    if (!entry.Link.IsStored()) return false;
    if (!entry.Loaded) FDesc->LoadPrintForm(entry, false);
    FHasPrintForm = entry.Content && entry.Content->size() > 0;
    return FHasPrintForm;
}

// Recomputes everything from the current state instead of tracking changes, so it can be called
// after any change and in any order. The menus themselves are not rebuilt here.
void TfmLDokMDI::UpdateState()
{
    const int s = DocState();
    const bool editing = stateEditing(s);
    const bool changeable = FDesc && FDesc->KASITSI_MUUDETAV;

    // State 0 is neither 3 nor 5, so the commands that start a change and those that end one are
    // never enabled together.
    const bool editable = s == 0 && changeable;
    btSobib->setEnabled(editing);
    btSobib->setDefault(editing && fmEelistused && fmEelistused->cbLDokSobibDefault->isChecked());
    btCancel->setEnabled(editing);
    btMuuda->setVisible(changeable);
    btMuuda->setEnabled(editable);
    mnuSobib->setEnabled(editing);
    mnuMuuda->setEnabled(editable);
    mnuTyhista->setEnabled(editing);
    Kustuta1->setEnabled(editable);

    // The cast gives null for a grid model of another class; the rows then count as typable
    // whenever the document is being edited.
    auto *rowsModel = qobject_cast<warehouse::TDocGridModel *>(grRead->model());
    const bool rowsTyped = editing && !(rowsModel && rowsModel->readOnly());
    for (QAction *a : { Kustutarida1, Salvestarida1, Lisarida1, mnuImpordiReadTxt, mnuAsetaRetsept })
        a->setEnabled(rowsTyped);

    // The state is tested first, so the print form is loaded only for a document in state 0, not
    // while one is being typed.
    const bool printable = s == 0 && hasMainPrintForm();
    Trki1->setEnabled(printable);
    Vaata1->setEnabled(printable);
    mnuPDF->menuAction()->setEnabled(printable);
    mnuTrykiAlt->menuAction()->setEnabled(s == 0);
    mnuEelvaadeAlt->menuAction()->setEnabled(s == 0);
    mnuEArve->menuAction()->setEnabled(s == 0);
    updateEInvoiceState();

    // A new document has no history until it was saved once and edited.
    const bool history = !(s == 5 && stateHeadInt(FDesktop, "VERSIOON") <= 1);
    // For example, state 5 with VERSIOON 1 gives false, state 5 with VERSIOON 2 gives true, and
    // any other state gives true. A missing version reads as 0 and so counts as never saved.
    Ajalugu1->setEnabled(history);
    Toimingutelogi1->setEnabled(history);
    mnuAjalugu->menuAction()->setEnabled(history);

    mnuTuleta->menuAction()->setEnabled(s == 0 || s == 2);

    // isHidden asks whether the panel itself was hidden, unlike isVisible, which is also false
    // while the window is not yet shown. The buttons therefore get the right state even before the
    // first show.
    const bool vatButtons = editing && !pnKaibemaksuNupud->isHidden();
    btLisaKaibemaks->setEnabled(vatButtons);
    btKustutaKaibemaks->setEnabled(vatButtons);
    const bool extraButtons = editing && !pnLisakuluNupud->isHidden();
    for (QPushButton *b : { btLisaLisakulu, btKustutaLisakulu, btMuudaLIsakulu })
        b->setEnabled(extraButtons);

    // The command is hidden, not just greyed, when the document has no base document.
    db::Field *base = stateHeadField(FDesktop, "ALUSDOK_ID");
    const bool hasBase = base && !base->IsNull();
    Avaalusdokument1->setVisible(hasBase);
    Avaalusdokument1->setEnabled(hasBase);

    // The commands of the rows, the import and the print forms know their
    // own conditions; the currency totals follow the document's currency.
    updateGridState();
    updateImportState();
    updatePrintState();
    updateLifeState();
    ShowCurrencyTotals();

    // The caption last: an error of the title's tags keeps the caption the
    // window had and reaches the caller, the enabling being done.
    TDocFormDesc *f = form();
    // Both texts are needed: the expanded one is shown, while the raw template tells
    // ComposeCaption which tags the title already covers.
    const QString titleTemplate = f ? f->Caption : FFormTitle;
    const QString expanded = f ? expandTitle(titleTemplate) : FFormTitle;
    TCaptionHead head;
    const bool headOpen = FDesktop && FDesktop->quLDokHead.Active() && !FDesktop->quLDokHead.IsEmpty();
    // Without an open head a null pointer goes to ComposeCaption, which then returns the expanded
    // title with nothing added.
    if (headOpen) {
        head.DokNr = stateHeadText(FDesktop, "DOK_NR");
        head.DokTegNr = stateHeadText(FDesktop, "DOK_TEG_NR");
        db::Field *partner = stateHeadField(FDesktop, "PART_ID");
        head.HasPartner = partner && !partner->IsNull();
        head.PartNimi = stateHeadText(FDesktop, "PART_NIMI");
        if (db::Field *date = stateHeadField(FDesktop, "DOK_KUUP"); date && !date->IsNull())
            head.DokKuup = date->AsDate();
    }
    setWindowTitle(ComposeCaption(titleTemplate, expanded, headOpen ? &head : nullptr));
}

// Adds number, partner and date to the title, each only if the template does not already place it
// by a tag. With the template "Arve", DokNr 15, an empty DokTegNr, partner "Mets" and 5 March 2024
// the result is "Arve 15 - Mets - 05.03.2024".
QString TfmLDokMDI::ComposeCaption(
    const QString &titleTemplate, const QString &expanded, const TCaptionHead *head)
{
    QString caption = expanded;
    if (!head) return caption;
    const auto holds
        = [&](const char *tag) { return titleTemplate.contains(QLatin1String(tag), Qt::CaseInsensitive); };
    // Either number tag suppresses the added number, since both name the same document. DokTegNr
    // goes before DokNr when it is not blank.
    if (!holds("<#DOK_NR#>") && !holds("<#DOK_TEG_NR#>"))
        caption += QLatin1Char(' ')
            + (head->DokTegNr.trimmed().isEmpty() ? head->DokNr.trimmed() : head->DokTegNr.trimmed());
    if (head->HasPartner && !holds("<#PART_NIMI#>")) caption += QStringLiteral(" - ") + head->PartNimi;
    if (!holds("<#DOK_KUUP#>") && head->DokKuup.isValid())
        caption += QStringLiteral(" - ") + head->DokKuup.toString(QStringLiteral("dd.MM.yyyy"));
    return caption;
}

// --- new documents from this one ----------------------------------------------------------------

bool TfmLDokMDI::IsDerivableKind(
    const TDocDesc &candidate, const QString &baseDokTyyp, int baseClass, bool opposite)
{
    // The description's own permission comes first and no pairing overrides it. Otherwise a
    // derived document is of the same type or the cash document that pays the invoice. An opposite
    // one is any other type of the same class, or the reverse cash document of a base of class 2.
    // With base MYA, KSO is derivable and KVO is opposite.
    if (!candidate.KASITSI_TULETATAV) return false;
    const QString type = candidate.DOK_TYYP_KOOD.trimmed(), base = baseDokTyyp.trimmed();
    if (opposite) {
        if (candidate.DocClass == baseClass) return type != base;
        return baseClass == 2 && candidate.DocClass == 1 && stateCashPairHolds(base, type, true);
    }
    if (type == base) return true;
    return candidate.DocClass == 1 && stateCashPairHolds(base, type, false);
}

void TfmLDokMDI::FillKindMenu(const TDocDescSetBase &set, QMenu &menu,
    const std::function<void(QAction *)> &onClick, const QString &baseDokTyyp, int baseClass, int baseTellOpt,
    bool opposite)
{
    // actions() returns a copy of the list, so removing while looping is allowed. Submenus are
    // deleted with the items they own; an action is deleted only if this menu is its parent,
    // others are merely taken out. deleteLater waits for the event loop, so an action whose signal
    // is still being delivered stays valid.
    for (QAction *old : menu.actions()) {
        menu.removeAction(old);
        if (old->menu()) old->menu()->deleteLater();
        if (old->parent() == &menu) old->deleteLater();
    }
    for (int i = 0; i < set.Count(); ++i) {
        const TDocDesc *desc = set.ItemAt(i);
        if (!desc->Active) continue;
        // Kinds made by hand are offered on this ground only when there is no base type to derive
        // from.
        const bool byHand = baseDokTyyp.trimmed().isEmpty() && desc->KASITSI_KOOSTATAV;
        const bool derived = IsDerivableKind(*desc, baseDokTyyp, baseClass, opposite);
        // Orders lead to the order of the next step: a sales order offers
        // the kinds that fill it.
        const bool ordered = !opposite
            && ((baseTellOpt == 1 && set.Switch1) || (baseTellOpt == 3 && set.Switch2))
            && desc->TELL_OPT == baseTellOpt + 1;
        // One reason is enough. For the order rule, a base with TELL_OPT 1 takes kinds with 2 if
        // Switch1 is on, and a base with 3 takes kinds with 4 if Switch2 is on; no other base
        // value passes.
        if (!byHand && !derived && !ordered) continue;
        QMenu *parent = desc->DOK_MENYYGRUPP_TIITEL.isEmpty()
            ? &menu
            : stateGroupMenu(menu, desc->DOK_MENYYGRUPP_TIITEL);
        // The parent matters beyond ownership: the click handlers walk up from it to learn which
        // menu the item stands in, directly or one group deeper.
        QAction *item = new QAction(desc->TEH_LIIK_NIMI, parent);
        // The index counts all kinds of the set, skipped ones included, so it can be handed to the
        // router as the position in that set.
        item->setData(i);
        parent->addAction(item);
        // The callback is copied into the connection, because the reference passed in does not
        // outlive this call. With the item as context the connection ends when the item is
        // deleted.
        QObject::connect(item, &QAction::triggered, item, [onClick, item] { onClick(item); });
    }
}

// Can be run again: the submenus are emptied and refilled, and visibility is set anew from what
// they then hold. Without the descriptions the menus stay as they are.
void TfmLDokMDI::BuildNewDocMenus()
{
    if (!dmLaduMainData || !dmLaduMainData->DocDescs) return;
    TDocDescsModule &descs = *dmLaduMainData->DocDescs;
    const QString type = FDesc ? FDesc->DOK_TYYP_KOOD : QString();
    const int tellOpt = GetTellOpt();
    const auto cash = [this](QAction *item) { guarded([this, item] { NewRDokClick(item); }); };
    const auto stock = [this](QAction *item) { guarded([this, item] { NewLDokClick(item); }); };
    // The same-kind submenu may stand in the warehouse menu from an earlier
    // build: it is taken out before that menu is emptied.
    for (QMenu *m : { mnuTuleta, mnuTuletaLadu }) {
        m->removeAction(mnuSepSamaLiik);
        m->removeAction(mnuSamaLiik->menuAction());
    }
    // The window's own class is 2, the same number that makes Avaalusdokument1Click open a
    // warehouse document.
    FillKindMenu(descs.CashDocDescs, *mnuTuletaKassa, cash, type, 2, tellOpt, false);
    FillKindMenu(descs.StockDocDescs, *mnuTuletaLadu, stock, type, 2, tellOpt, false);
    FillKindMenu(descs.CashDocDescs, *mnuVastandKassa, cash, type, 2, tellOpt, true);
    FillKindMenu(descs.StockDocDescs, *mnuVastandLadu, stock, type, 2, tellOpt, true);

    // Counted before the same-kind submenu is added below; otherwise that submenu alone would make
    // the derived warehouse menu look filled.
    const bool w = stateMenuHasItems(mnuTuletaLadu), c = stateMenuHasItems(mnuTuletaKassa),
               ow = stateMenuHasItems(mnuVastandLadu), oc = stateMenuHasItems(mnuVastandKassa);
    const bool any = w || c || ow || oc;
    mnuSepTuleta->setVisible(any);
    mnuTuleta->menuAction()->setVisible(any);
    mnuTuletaLadu->menuAction()->setVisible(w);
    mnuTuletaKassa->menuAction()->setVisible(c);
    // The separator needs something on both sides, so it shows only if derived and opposite kinds
    // both exist.
    mnuSepVastand->setVisible((w || c) && (ow || oc));
    mnuVastand->menuAction()->setVisible(ow || oc);
    mnuVastandKassa->menuAction()->setVisible(oc);
    mnuVastandLadu->menuAction()->setVisible(ow);

    // Documents of the window's own kind sit with the derived warehouse
    // documents when the menu shows.
    if (any) {
        mnuTuletaLadu->addAction(mnuSepSamaLiik);
        mnuTuletaLadu->addAction(mnuSamaLiik->menuAction());
    } else {
        mnuTuleta->addAction(mnuSepSamaLiik);
        mnuTuleta->addAction(mnuSamaLiik->menuAction());
    }
    // The position is found by pointer, so FDesc must be the very object held in the stock set. A
    // description from elsewhere leaves -1, and the same-kind commands are then hidden.
    int position = -1;
    const TStockDocDescSet &stockSet = descs.StockDocDescs;
    for (int i = 0; FDesc && i < stockSet.Count(); ++i)
        if (stockSet.ItemAt(i) == FDesc) position = i;
    const bool active = FDesc && FDesc->Active && position >= 0;
    const bool byHand = FDesc && FDesc->KASITSI_KOOSTATAV;
    for (QAction *a : { mnuKoopia, mnuUusTyhi }) {
        // The 0 for an inactive kind is just a filler, as the action is hidden on the next line.
        a->setData(active ? position : 0);
        a->setVisible(active);
        a->setEnabled(byHand);
    }
    mnuSamaLiik->menuAction()->setVisible(active);
    mnuSepSamaLiik->setVisible(active);
}

// An item stands either directly in the menu or in a caption group inside it, so both parent and
// grandparent are compared. If neither is the opposite menu, the document is a derived one.
void TfmLDokMDI::NewRDokClick(QAction *item)
{
    TLaduFrame *main = MainLadu();
    if (!main || !item) return;
    QObject *parent = item->parent();
    QObject *grand = parent ? parent->parent() : nullptr;
    const bool opposite = parent == mnuVastandKassa || grand == mnuVastandKassa;
    main->DocRouter().NewRDok(item->data().toInt(), this, false, opposite);
}

void TfmLDokMDI::NewLDokClick(QAction *item)
{
    TLaduFrame *main = MainLadu();
    if (!main || !item) return;
    QObject *parent = item->parent();
    QObject *grand = parent ? parent->parent() : nullptr;
    const bool opposite = parent == mnuVastandLadu || grand == mnuVastandLadu;
    // An empty new document gets no source window, whereas a copy and a derived document both get
    // this one; the third argument sets the copy apart.
    main->DocRouter().NewLDok(
        item->data().toInt(), item == mnuUusTyhi ? nullptr : this, item == mnuKoopia, opposite);
}

// --- history, log and base document ---------------------------------------------------------------

void TfmLDokMDI::Ajalugu1Click()
{
    const int headId = HeadId();
    if (headId == 0 || !dmOtsijaLadu) return;
    int chosen = 0;
    {
        // The block ends the hourglass before the chosen document is opened.
        TMyHourGlassSQL wait;
        chosen = dmOtsijaLadu->ShowLDokHistory(headId, FDesktop->trKanne, false);
    }
    if (chosen > 0)
        if (TLaduFrame *main = MainLadu()) main->DocRouter().OpenLDok(chosen);
}

void TfmLDokMDI::Toimingutelogi1Click()
{
    if (!FDesktop || !FDesktop->quLDokHead.Active() || FDesktop->quLDokHead.IsEmpty()) return;
    db::Query &log = FDesktop->quLDokLog;
    // Closes the log on every way out, also when opening it or the dialog throws. Errors of Close
    // are swallowed because an exception leaving a destructor ends the program. It is declared
    // before the list, so the list is destroyed first and never outlives its open dataset.
    struct Closing {
        db::Query &ds;
        ~Closing()
        {
            try {
                ds.Close();
            } catch (...) {
            }
        }
    } closing { log };
    {
        TMyHourGlassSQL wait;
        // The log may still be open from an earlier call, so it is closed before the parameters of
        // this document are set and the query runs anew.
        log.Close();
        log.ParamByName(QStringLiteral("DOK_NR")).setAsInteger(stateHeadInt(FDesktop, "DOK_NR"));
        log.ParamByName(QStringLiteral("DOK_TYYP_KOOD"))
            .setAsString(stateHeadText(FDesktop, "DOK_TYYP_KOOD"));
        log.Open();
    }
    // All columns are hidden first and the four wanted ones switched on, so a field added to the
    // query later does not turn up in the list by itself.
    for (int i = 0; i < log.FieldCount(); ++i)
        log.Fields(i)->Visible = false;
    const std::pair<const char *, const char *> columns[] = { { "MADE", "Aeg" }, { "MADE_BY", "Kasutaja" },
        { "TOIMING", "Toiming" }, { "SELGITUS", "Selgitus" } };
    for (const auto &[name, title] : columns)
        if (db::Field *f = log.FindField(QLatin1String(name))) {
            f->Visible = true;
            f->DisplayLabel = QLatin1String(title);
        }
    TfmLihtValikuList list(this, &log, QStringLiteral("Toimingute logi: ") + windowTitle(),
        QStringLiteral("L_DOK_LOG_ID"), QStringLiteral("SELGITUS"), QString(), false, QString());
    ui::execModal(&list);
}

void TfmLDokMDI::Avaalusdokument1Click()
{
    TLaduFrame *main = MainLadu();
    const int id = stateHeadInt(FDesktop, "ALUSDOK_ID");
    if (!main || id == 0) return;
    // Class 1 is a cash document and 2 a warehouse document, each with its own router call; any
    // other class, including a missing one read as 0, opens nothing.
    switch (stateHeadInt(FDesktop, "ALUSDOK_KLASS")) {
    case 1:
        main->DocRouter().OpenRDok(id);
        break;
    case 2:
        main->DocRouter().OpenLDok(id);
        break;
    default:
        break;
    }
}

// --- descriptions -----------------------------------------------------------------------------------

void TfmLDokMDI::btEditKirjeldus1Click(int which)
{
    // The number builds both names: 2 gives the label lbKirjeldus2 and the field L_DOK_KIRJELDUS2.
    // Without such a label the caption is simply empty.
    const QString n = QString::number(which);
    auto *label = findChild<QLabel *>(QStringLiteral("lbKirjeldus") + n);
    EditKirjeldus(QStringLiteral("L_DOK_KIRJELDUS") + n, label ? label->text() : QString());
}

void TfmLDokMDI::dbedKirjeldus1Click(int which)
{
    const QString n = QString::number(which);
    auto *button = findChild<QToolButton *>(QStringLiteral("btEditKirjeldus") + n);
    // Goes through the button instead of calling the editor, so wherever the button is disabled
    // the text does nothing either.
    if (button && button->isEnabled()) button->click();
}

void TfmLDokMDI::EditKirjeldus(const QString &field, const QString &caption)
{
    db::Field *f
        = FDesktop && FDesktop->quLDokHead.Active() ? FDesktop->quLDokHead.FindField(field) : nullptr;
    if (!f) return;
    // The dialog opens in every state; its first argument is true outside states 3 and 5.
    TdlgDbMemoEdit::Execute(!stateEditing(DocState()), caption, f, this);
}

// --- lookups ---------------------------------------------------------------------------------------

void TfmLDokMDI::chooseIntoHead(const QString &field, int intKey)
{
    // Fields for which the finder knows no lookup kind are passed over silently, and a blank
    // choice leaves the head as it was. The value goes in through SetChosenValue of the desktop,
    // not straight into the field.
    if (!FDesktop || !dmOtsija) return;
    finders::TLookupKind lookup;
    if (!dmOtsija->GetLookupKind(field, lookup)) return;
    QString name, extra1, extra2, extra3;
    const QString chosen
        = dmOtsija->FindByKind(lookup.kind, stateHeadText(FDesktop, field.toLatin1().constData()),
            &FDesktop->trKanne, intKey, name, true, true, extra1, extra2, extra3, nullptr, QString());
    if (!chosen.trimmed().isEmpty()) FDesktop->SetChosenValue(field, chosen.trimmed());
}

void TfmLDokMDI::btOtsiValuutaClick()
{
    chooseIntoHead(QStringLiteral("VAL_KOOD"), 0);
}

void TfmLDokMDI::btOtsiPartnerClick()
{
    if (!FDesktop) return;
    const auto &choose = finders::NamedChoosers().ChoosePartner;
    // The chooser is called unconditionally right after this, so this call must leave the method
    // by an exception.
    if (!choose) finders::RaiseChooserNotAvailable(QStringLiteral("Partnerite valik"));
    const QString chosen = choose(stateHeadText(FDesktop, "PART_ID"), &FDesktop->trKanne).trimmed();
    if (!chosen.isEmpty()) FDesktop->SetChosenValue(QStringLiteral("PART_ID"), chosen);
}

void TfmLDokMDI::btOtsiTarneAadressClick()
{
    if (!FDesktop) return;
    // Delivery places are looked up under a partner, whose id is passed as the integer key, so the
    // user is told to set one before the finder opens.
    const int partner = stateHeadInt(FDesktop, "PART_ID");
    if (partner == 0) {
        ui::messageBox(ui::mtError, QStringLiteral("VIGA"), QString::fromUtf8("Määra partner"), ui::mbOK);
        return;
    }
    if (!dmOtsija) return;
    int intKey = partner;
    QString name, extra1, extra2, extra3;
    const QString chosen
        = dmOtsija->FindByKind(18, stateHeadText(FDesktop, "PART_KOHT_ID"), &FDesktop->trKanne, intKey, name,
            true, true, extra1, extra2, extra3, nullptr, stateHeadText(FDesktop, "PART_NIMI"));
    if (!chosen.trimmed().isEmpty())
        FDesktop->SetChosenValue(QStringLiteral("PART_KOHT_ID"), chosen.trimmed());
}

void TfmLDokMDI::dbedDokKuupBtnClick(TDBEdit *edit)
{
    // A date is picked only into a document being edited, though the calendar action on the edit
    // can be clicked at any time.
    if (!edit || !FDesktop || !dmMainData || !stateEditing(DocState())) return;
    db::Field *f = FDesktop->quLDokHead.FindField(edit->DataField());
    if (f) dmMainData->DatePickers->PickDateForField(f);
}

// Serves every field in the choices table of connectStateCommands, not just the one in its name.
void TfmLDokMDI::dbedISTAT_TEH_LIIK_KOODBtnClick(const QString &field)
{
    if (!FDesktop || !dmOtsija || !FDesktop->quLDokHead.Active()) return;
    if (db::Field *f = FDesktop->quLDokHead.FindField(field))
        dmOtsija->LookupField(*f, QString(), true, nullptr);
}

// Does nothing without a current row or with a blank article, but tells the user when the article
// is unknown or not kept in stock.
void TfmLDokMDI::ShowRowArtStock()
{
    if (!FDesktop || !dmOtsijaLadu) return;
    db::Query &rows = FDesktop->quLDokRead;
    db::Field *art = rows.Active() && !rows.IsEmpty() ? rows.FindField(QStringLiteral("ART_ID")) : nullptr;
    if (!art || art->IsNull() || art->AsString().trimmed().isEmpty()) return;
    const QString id = art->AsString().trimmed();
    std::shared_ptr<kanne::ArtData> data = FDesktop->GetArtData(id);
    if (!data || !data->Ladustatud) {
        ui::ShowMessage(QStringLiteral("Artikkel '") + id + QStringLiteral("' ei ole ladustatav"));
        return;
    }
    // -1 means no warehouse found yet, and the first non-null value wins. The source warehouse
    // goes before the target, and within each the row before the head: with an empty row source,
    // head source 4 and row target 7, the result is 4. If all are empty, -1 is passed on.
    int warehouse = -1;
    const auto take = [&](db::DataSet &ds, const char *name) {
        if (warehouse >= 0) return;
        db::Field *f = ds.Active() && !ds.IsEmpty() ? ds.FindField(QLatin1String(name)) : nullptr;
        if (f && !f->IsNull()) warehouse = f->AsInteger();
    };
    take(rows, "LAHTE_LADU");
    take(FDesktop->quLDokHead, "LAHTE_LADU");
    take(rows, "SIHT_LADU");
    take(FDesktop->quLDokHead, "SIHT_LADU");
    dmOtsijaLadu->ShowArtStock(id, *rows.transaction(), warehouse);
}

// --- wiring -----------------------------------------------------------------------------------------

void TfmLDokMDI::connectStateCommands()
{
    // Run this method once per window, after its widgets exist: connections would add up on a
    // second call, and widgets are found by object name, with those absent skipped. The kind items
    // are connected while their menus are filled; the fixed ones follow here.
    BuildNewDocMenus();
    connect(mnuUusTyhi, &QAction::triggered, this, [this] { guarded([this] { NewLDokClick(mnuUusTyhi); }); });
    connect(mnuKoopia, &QAction::triggered, this, [this] { guarded([this] { NewLDokClick(mnuKoopia); }); });
    connect(Ajalugu1, &QAction::triggered, this, [this] { guarded([this] { Ajalugu1Click(); }); });
    connect(
        Toimingutelogi1, &QAction::triggered, this, [this] { guarded([this] { Toimingutelogi1Click(); }); });
    connect(Avaalusdokument1, &QAction::triggered, this,
        [this] { guarded([this] { Avaalusdokument1Click(); }); });
    Avaalusdokument1->setVisible(false);

    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        if (auto *b = findChild<QToolButton *>(QStringLiteral("btEditKirjeldus") + n))
            connect(b, &QToolButton::clicked, this,
                [this, i] { guarded([this, i] { btEditKirjeldus1Click(i); }); });
        // A click on the text itself works as its button does.
        if (auto *t = findChild<QWidget *>(QStringLiteral("dbedKirjeldus") + n))
            t->installEventFilter(
                new TStateClickFilter(t, [this, i] { guarded([this, i] { dbedKirjeldus1Click(i); }); }));
    }

    // Alt+O on the partner, place and currency edits runs these buttons'
    // commands.
    FPartnerLookup = [this] { btOtsiPartnerClick(); };
    // Unlike the button clicks below, these run without guarded, so an exception reaches whoever
    // calls the function.
    FPlaceLookup = [this] { btOtsiTarneAadressClick(); };
    FCurrencyLookup = [this] { btOtsiValuutaClick(); };
    connect(
        btOtsiPartner, &QToolButton::clicked, this, [this] { guarded([this] { btOtsiPartnerClick(); }); });
    connect(
        btOtsiValuuta, &QToolButton::clicked, this, [this] { guarded([this] { btOtsiValuutaClick(); }); });
    if (auto *b = findChild<QToolButton *>(QStringLiteral("btOtsiTarneAadress")))
        connect(b, &QToolButton::clicked, this, [this] { guarded([this] { btOtsiTarneAadressClick(); }); });

    // Every date edit of the head carries its calendar.
    const QIcon calendar = QIcon::fromTheme(
        QStringLiteral("x-office-calendar"), style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (const char *name : { "dbedDokKuup", "dbedMaksusKuupaev", "dbedMAKSETAHTAEG", "dbedDokKuup_2",
             "dbedDokKuup_3", "dbedTARNETAHTAEG", "dbedEttemaksLaekunudKuup" }) {
        auto *edit = findChild<TDBEdit *>(QLatin1String(name));
        if (!edit) continue;
        QAction *pick = edit->addAction(calendar, QLineEdit::TrailingPosition);
        pick->setObjectName(QStringLiteral("actKalender"));
        // The calendar's button takes its room from the text: the edit
        // widens so a whole date still shows beside it in any font.
        const int whole = edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000"))
            + style()->pixelMetric(QStyle::PM_SmallIconSize) + 28;
        // With a text of 70 pixels and an icon of 16, whole is 70 + 16 + 28 = 114: an edit of 100
        // is fixed at 114, one of 120 keeps its width.
        if (edit->width() < whole) edit->setFixedWidth(whole);
        pick->setToolTip(QStringLiteral("Kalender"));
        connect(pick, &QAction::triggered, this,
            [this, edit] { guarded([this, edit] { dbedDokKuupBtnClick(edit); }); });
    }

    // The code edits of Intrastat, transport and object class open the
    // finder's choice for their field from their button.
    const std::pair<const char *, const char *> choices[]
        = { { "dbedISTAT_TEH_LIIK_KOOD", "ISTAT_TEH_LIIK_KOOD" }, { "dbedINCOTERM_KOOD", "INCOTERM_KOOD" },
              { "dbedTRANSP_LIIK_ID", "TRANSP_LIIK_ID" }, { "dbedOBKL_KOOD", "OBJKL_KOOD" },
              { "dbedTranspordiViis", "W_TRANSPORT_METHODS_ID" } };
    for (const auto &[name, fieldName] : choices) {
        // Field and handler are captured by value, because the connections outlive this loop.
        const QString field = QLatin1String(fieldName);
        const auto run
            = [this, field] { guarded([this, field] { dbedISTAT_TEH_LIIK_KOODBtnClick(field); }); };
        // These two fields have a button of their own in the window, so that is connected; the
        // other edits get an action inside the edit.
        if (!qstrcmp(name, "dbedOBKL_KOOD") || !qstrcmp(name, "dbedTranspordiViis")) {
            const char *button = !qstrcmp(name, "dbedOBKL_KOOD") ? "btOtsiObkl" : "btOtsiTranspordiViis";
            if (auto *b = findChild<QToolButton *>(QLatin1String(button)))
                connect(b, &QToolButton::clicked, this, run);
            continue;
        }
        auto *edit = findChild<TDBEdit *>(QLatin1String(name));
        if (!edit) continue;
        QAction *choose = edit->addAction(
            style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
        choose->setObjectName(QStringLiteral("actValik"));
        choose->setToolTip(QStringLiteral("Vali"));
        connect(choose, &QAction::triggered, this, run);
    }

    // Ctrl+J shows the stock of the row's article; the grid's other keys
    // are the rows' own.
    auto *stock = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), grRead);
    // The shortcut works only while the grid or a widget inside it has the focus, so Ctrl+J stays
    // free elsewhere in the window.
    stock->setContext(Qt::WidgetWithChildrenShortcut);
    connect(stock, &QShortcut::activated, this, [this] { guarded([this] { ShowRowArtStock(); }); });
}
