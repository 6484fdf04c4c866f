/*
 * Shows one journal entry in a window and drives it through the attached module. The constructor
 * builds the controls empty; AttachModule then binds them to the module's datasets, subscribes to
 * its totals and ends in UpdateButtons, which derives the enabled states from the entry's state.
 * Closing has two stages: FormCloseQuery saves the entry or only marks it for dropping, and
 * CloseQueryEnded or FormClose carries the dropping out. An owned module is freed in FormClose, or
 * in the destructor if it is still attached. The functions at the end open such windows and
 * register them as callbacks for the searches and posting runs.
 */
#include "common/desktop/entrywindow.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/desktop/copybuffer.h"
#include "common/desktop/entryhistory.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/inputdialog.h"
#include "common/desktop/kannedesktop.h"
#include "common/registers/choosers.h"
#include "common/registers/currencies.h"
#include "common/shell/conversions.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>

namespace
{

// The texts of the save refusals the engine leaves to its window.
QString postRefusalText(int result)
{
    // An empty text means that the code has no refusal of its own here: reportPostResult then
    // shows no box and takes the module's text for the hint.
    switch (result) {
    case -14:
        return _(QStringLiteral("Kandel puuduvad read"));
    case -13:
        return _(QStringLiteral("Real peab olema väärtustatud konto!"));
    case -12:
        return _(QStringLiteral("Real peab olema väärtustatud deebet või kreedit!"));
    default:
        return {};
    }
}

} // namespace

bool TfmKanne::entryEditing(int state)
{
    // A new entry counts as being edited, so the close question and the editing buttons cover it
    // as well.
    return state == ksRedigeerimisel || state == ksUus;
}

TfmKanne::TfmKanne(QWidget *parent, bool ownsModule, TdmKanne *module)
    : TfmMDIBaas(parent)
    , OwnsModule(ownsModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmKanne"));
    if (const auto &prefs = ProgramPreferences()) TasakaalValesti = prefs->BalanceOnShortSide;
    TsObjectKind = QStringLiteral("KANNE");
    buildControls();
    buildMenu();
    if (SalvestaPDF1) SalvestaPDF1->setVisible(false);
    if (Vrskenda1) Vrskenda1->setVisible(false);
    const auto &env = MDIBaasEnvironment();
    const bool links = env.TsLinksEnabled && env.TsLinksEnabled();
    btTS->setVisible(links);
    btTSMenu->setVisible(links);
    // Has to come last: binding and UpdateButtons use the controls and menu actions made above
    // without checking them for null.
    AttachModule(module);
}

TfmKanne::~TfmKanne()
{
    // After FormClose an owned module is already detached and the destructor stops at the null
    // check, without calling ClosedEvent. What gets past it is a module the window does not own,
    // or a window deleted without having been closed.
    TdmKanne *module = FModule;
    // The row observers and the grid's model let go of the rows dataset first, because it belongs
    // to the module that may be deleted below.
    watchRows(nullptr);
    if (FRowsModel) FRowsModel->setDataSet(nullptr);
    if (!module) return;
    module->OnSummadChanged = nullptr;
    module->SetOwner(nullptr);
    if (ClosedEvent) ClosedEvent(this);
    // ClosedEvent runs code from outside that may attach or detach a module, hence the comparison
    // with the one remembered at the start.
    if (OwnsModule && FModule == module) delete module;
}

void TfmKanne::buildControls()
{
    buildHead();
    buildRowsGrid();
    buildTotals();
    buildInfoLine();
    buildButtons();
}

// The hint and name lines of the current cell and the totals and balance
// of the rows.
void TfmKanne::buildTotals()
{
    auto *sums = new QGridLayout;
    lbHint = new QLabel;
    sums->addWidget(lbHint, 0, 0, 1, 2);
    lbNimi = new QLabel;
    sums->addWidget(lbNimi, 2, 0, 1, 5);
    sums->addWidget(new QLabel(_(QStringLiteral("Kokku:"))), 0, 2);
    lbDSum = new QLabel;
    lbKSum = new QLabel;
    sums->addWidget(lbDSum, 0, 3);
    sums->addWidget(lbKSum, 0, 4);
    sums->addWidget(new QLabel(_(QStringLiteral("Saldo:"))), 1, 2);
    lbDSaldo = new QLabel;
    lbKSaldo = new QLabel;
    sums->addWidget(lbDSaldo, 1, 3);
    sums->addWidget(lbKSaldo, 1, 4);
    ClientLayout()->addLayout(sums);
}

void TfmKanne::buildInfoLine()
{
    auto *info = new QHBoxLayout;
    // A caption and its value apart, as one would write them.
    info->setSpacing(4);
    auto infoText = [&](const char *caption, const char *name) {
        info->addWidget(new QLabel(_(QString::fromUtf8(caption))));
        auto *text = new TDBText;
        text->setObjectName(QLatin1String(name));
        info->addWidget(text);
        info->addSpacing(8);
        return text;
    };
    lbKoostaja = infoText("Koostaja:", "lbKoostaja");
    lbKoostatud = infoText("Koostatud:", "lbKoostatud");
    lbVersioon = infoText("Versioon:", "lbVersioon");
    info->addWidget(new QLabel(_(QStringLiteral("Seisund:"))));
    lbStatus = new QLabel;
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    info->addWidget(lbStatus);
    info->addSpacing(8);
    lbParitolu = new TDBText;
    lbParitolu->setObjectName(QStringLiteral("lbParitolu"));
    info->addWidget(lbParitolu);
    info->addStretch(1);
    btTS = new QPushButton(QStringLiteral("TS"));
    btTS->setObjectName(QStringLiteral("btTS"));
    btTS->setToolTip(_(QStringLiteral("Teabesüsteemi link")));
    // The filter gives the button Alt+Down for the menu, since the arrow button beside it takes no
    // focus.
    btTS->installEventFilter(this);
    connect(btTS, &QPushButton::clicked, this, [this] { guarded([&] { btTSDokumendiLinkClick(); }); });
    info->addWidget(btTS);
    btTSMenu = new QToolButton;
    btTSMenu->setObjectName(QStringLiteral("btTSMenu"));
    btTSMenu->setArrowType(Qt::DownArrow);
    btTSMenu->setToolTip(_(QStringLiteral("Uus infokild")));
    btTSMenu->setFocusPolicy(Qt::NoFocus);
    connect(btTSMenu, &QToolButton::clicked, this, [this] { guarded([&] { showTsMenu(); }); });
    info->addWidget(btTSMenu);
    ClientLayout()->addLayout(info);
}

QMdiArea *TfmKanne::mdiArea() const
{
    // Null when the window's frame is not an MDI subwindow, so callers have to expect no area.
    auto *frame = qobject_cast<QMdiSubWindow *>(FrameWindow());
    return frame ? frame->mdiArea() : nullptr;
}

int TfmKanne::headInt(const char *field) const
{
    // No module, a closed or empty head, an unknown field and a null value all give 0, which
    // callers read as "no such id".
    if (!FModule || !FModule->quKandeHead.Active() || FModule->quKandeHead.IsEmpty()) return 0;
    const db::Field *f = FModule->quKandeHead.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

int TfmKanne::validHeadIdOf(int kandeNr) const
{
    // Needs an attached module. The query runs in the entry's own transaction, so it sees what
    // that transaction has already written; when none is active one is started, and it is not
    // ended here.
    db::Query q(&FModule->Main.dbFirma, &FModule->trKanne);
    if (!FModule->trKanne.InTransaction()) FModule->trKanne.StartTransaction();
    q.setSQL(QStringLiteral("SELECT HEAD_ID FROM KANDE_HEAD WHERE KANDE_NR = :KANDE_NR AND STATE = 0"));
    q.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
}

void TfmKanne::bindControls()
{
    // With no module every source becomes null, so after a detach no control points into datasets
    // that are about to be deleted. AttachModule(nullptr) relies on this.
    db::DataSet *headDs = FModule ? &FModule->quKandeHead : nullptr;
    const std::pair<TDBEdit *, const char *> edits[] = {
        { edKandeNr, "KANDE_NR" },
        { edKandeKuup, "KANDE_KUUP" },
        { edMakseKuup, "MAKSE_KUUP" },
        { edDokKuup, "DOK_KUUP" },
        { edDokNr, "DOK_NR" },
        { edDokTegNr, "DOK_TEG_NR" },
        { edPartNimi, "PART_NIMI" },
    };
    for (const auto &[edit, field] : edits) {
        edit->setDataSource(headDs);
        edit->setDataField(QLatin1String(field));
    }
    mmSelgitus->setDataSource(headDs, QStringLiteral("KANDE_SELGITUS"));
    cbDokTegNimi->setDataSource(headDs);
    cbDokTegNimi->setDataField(QStringLiteral("DOK_TEG_NIMI"));
    cbValKood->bindField(headDs, QStringLiteral("VAL_KOOD"));
    cbDokTyyp->bindField(headDs, QStringLiteral("DOK_TYYP"));
    const std::pair<TDBText *, const char *> texts[] = {
        { lbKoostaja, "MADE_BY" },
        { lbKoostatud, "MADE" },
        { lbVersioon, "VERSIOON" },
        { lbParitolu, "PARITOLU" },
    };
    for (const auto &[text, field] : texts)
        text->setDataSource(headDs, QLatin1String(field));
    lbProjekt->setDataSource(FModule ? &FModule->quProjekt : nullptr, QStringLiteral("NIMI"));
    watchRows(FModule ? &FModule->quKandeRead : nullptr);
}

void TfmKanne::AttachModule(TdmKanne *module)
{
    // The old module's callback captures this window, so it is cleared before the module is let
    // go. Attaching the same module again skips this step.
    if (FModule && FModule != module) {
        FModule->OnSummadChanged = nullptr;
        FModule->SetOwner(nullptr);
    }
    FModule = module;
    bindControls();
    if (FModule) {
        FModule->OnSummadChanged = [this](TdmKanne *m) { ShowTotals(m); };
        FModule->SetOwner(this);
        // The lists are open once the module has an owner.
        cbValKood->setList(&FModule->quValuuta, QStringLiteral("VAL_KOOD"), QStringLiteral("NIMI"));
        cbDokTyyp->setList(
            &FModule->quDokTyyp, QStringLiteral("DOK_TYYP_KOOD"), QStringLiteral("DOK_TYYP_NIMI"));
        // Limits the typed explanation to the length of its column. The head must be open to ask
        // for the field; otherwise, or with a size of 0, the memo keeps the limit it had.
        if (const db::Field *f = FModule->quKandeHead.Active()
                ? FModule->quKandeHead.FindField(QStringLiteral("KANDE_SELGITUS"))
                : nullptr;
            f && f->Size() > 0)
            mmSelgitus->MaxLength = f->Size();
        ShowTotals(FModule);
    } else {
        cbValKood->setList(nullptr, QString(), QString());
        cbDokTyyp->setList(nullptr, QString(), QString());
    }
    // When reached from the constructor this runs TfmKanne's version even for a TfmKanneModal,
    // whose override takes effect only once its base has been constructed.
    UpdateButtons();
}

int TfmKanne::GetState()
{
    return FModule ? FModule->GetKandeState() : -1;
}

void TfmKanne::ShowTotals(TdmKanne *module)
{
    if (!module) return;
    const QString format = QStringLiteral("#,##0.00");
    double deebet = module->Summad.Deebet;
    double kreedit = module->Summad.Kreedit;
    // A row being typed counts as it stands, before it is posted.
    const db::DataSet &rows = module->quKandeRead;
    if (rows.Active() && rows.Editing()) {
        const int dField = rows.FieldByName(QStringLiteral("D_SUM"))->Index();
        const int kField = rows.FieldByName(QStringLiteral("K_SUM"))->Index();
        // The module's sums are put aside and both sides added up again from the rows as shown, so
        // the totals follow the typing.
        deebet = kreedit = 0;
        for (int row = 0; row < rows.shownRowCount(); ++row) {
            deebet += rows.valueAt(row, dField).toDouble();
            kreedit += rows.valueAt(row, kField).toDouble();
        }
    }
    lbDSum->setText(db::formatFloat(format, deebet));
    lbKSum->setText(db::formatFloat(format, kreedit));
    // Rounding comes before the sign test, so the tiny remainder of adding doubles (0.1 + 0.2
    // against 0.3) does not pass for a difference. Debit 150 and credit 100 give d = 50, shown
    // under debit, or under credit with TasakaalValesti set. Debit 100 and credit 150 give -50,
    // shown as 50 on the opposite side. A balanced entry takes the else branch.
    const double d = RoundMoney(deebet - kreedit);
    // The preference puts the balancing amount on the side that is short.
    const bool swapped = TasakaalValesti;
    QLabel *positive = swapped ? lbKSaldo : lbDSaldo;
    QLabel *other = swapped ? lbDSaldo : lbKSaldo;
    if (d > 0) {
        positive->setText(db::formatFloat(format, d));
        other->clear();
    } else {
        other->setText(db::formatFloat(format, -d));
        positive->clear();
    }
    // The module's OnSummadChanged leads here as well, so each change of the totals also refreshes
    // the buttons.
    UpdateButtons();
}

void TfmKanne::UpdateButtons()
{
    const int s = GetState();
    const bool editing = entryEditing(s);
    const bool reader = registers::CompanyReadOnly() != 0;
    bool restorable = false;
    // A deleted entry may be brought back only while its TEH_LIIK is missing or blank and the
    // company role is ADMINN in any letter case. The delete button and menu item then read
    // "Taasta". GetState gives -1 without a module, so FModule is set in this branch.
    if (s == ksKustutatud) {
        const db::Field *tehLiik = FModule->quKandeHead.FindField(QStringLiteral("TEH_LIIK"));
        restorable = (!tehLiik || tehLiik->IsNull() || tehLiik->AsString().trimmed().isEmpty())
            && FModule->Main.CompanyRole.trimmed().compare(QLatin1String("ADMINN"), Qt::CaseInsensitive) == 0;
    }
    btSobib->setEnabled(editing && !reader);
    mnSobib->setEnabled(editing && !reader);
    btTyhista->setEnabled(editing);
    mnTyhista->setEnabled(editing && !reader);
    btMuuda->setEnabled(s == ksKehtiv && !reader);
    mnMuuda->setEnabled(s == ksKehtiv && !reader);
    btKoopia->setEnabled((s == ksKehtiv || s == ksParandatud) && !reader);
    mnKoopia->setEnabled((s == ksKehtiv || s == ksParandatud) && !reader);
    btUus->setEnabled(!reader);
    mnUus->setEnabled(!reader);
    const QString kustuta = restorable ? _(QStringLiteral("Taasta")) : _(QStringLiteral("Kustuta"));
    btKustuta->setEnabled((s == ksKehtiv || restorable) && !reader);
    btKustuta->setText(kustuta);
    mnKustuta->setEnabled((s == ksKehtiv || restorable) && !reader);
    mnKustuta->setText(kustuta);
    btKustutaRida->setEnabled(editing && !reader);
    mnKustutaRida->setEnabled(editing && !reader);
    btOtsiProjekt->setEnabled(editing);
    btEemaldaProjekt->setEnabled(editing);
    btOtsiPartner->setEnabled(editing && !reader);
    btEelmine->setEnabled(s == ksKehtiv);
    mnEelmine->setEnabled(s == ksKehtiv);
    btJargmine->setEnabled(s == ksKehtiv);
    mnJargmine->setEnabled(s == ksKehtiv);
    mnStorneeri->setEnabled(s == ksKehtiv && !reader);
    btAjalugu->setEnabled(true);
    mnAjalugu->setEnabled(true);
    mnKopeeri->setEnabled(s == ksKehtiv && !reader);
    mnAseta->setEnabled(editing && !reader && FModule && desktop::EntryCopyBufferFull(*FModule));
    mnKatkesta->setVisible(ProcessMode);
    mnKatkesta->setEnabled(ProcessMode);
    mnAjatamine->setEnabled(!reader && accrualsAllowed());
    // The mark of pasted rows lasts for one editing session only; left set, it would still affect
    // the document date in the next one.
    if (!editing) FRowsPasted = false;
    lbStatus->setText(FModule && s >= 0 ? FModule->GetStateText() : QString());
    // A load reads the lists again after the head: the boxes follow them,
    // short lists read whole so that every choice shows.
    for (TDBFieldLookupComboBox *box : { cbValKood, cbDokTyyp }) {
        db::DataSet *list = box->ListSource;
        if (!list || !list->Active()) continue;
        if (!list->FetchedAll()) list->FetchAll();
        // This method runs often, so a box is filled again only when the number of its choices
        // differs from the number of records.
        if (list->RecordCount() != box->count()) box->reloadList();
    }
    // Every entry loaded is looked up once in the information program.
    const int headId = headInt("HEAD_ID");
    // FMarkedHeadId starts at -1 and headInt gives 0 for no entry, so the first call gets through
    // even for an empty window. After that only a change of head id repeats the lookup.
    if (headId != FMarkedHeadId) {
        FMarkedHeadId = headId;
        MarkEditedHead();
    }
    UpdateCaption();
}

void TfmKanne::MarkEditedHead()
{
    // isVisibleTo is asked rather than isVisible, because the first call comes from the
    // constructor, before the window is on screen, when isVisible would be false in any case.
    if (!btTS->isVisibleTo(this)) return;
    int item = 0, forum = 0;
    const bool found = headInt("HEAD_ID") > 0 && FindTsLink(item, forum);
    QFont font = btTS->font();
    font.setBold(found);
    btTS->setFont(font);
    QPalette palette = btTS->palette();
    // The plain colour is taken from the application's palette: the button's own may still hold
    // the highlight of the previous entry.
    palette.setColor(QPalette::ButtonText,
        found ? palette.color(QPalette::Highlight) : QApplication::palette().color(QPalette::WindowText));
    btTS->setPalette(palette);
}

void TfmKanne::showTsMenu()
{
    if (!mnuUusInfoKild) return;
    mnuUusInfoKild->popup(btTS->mapToGlobal(QPoint(0, btTS->height())));
}

bool TfmKanne::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(grRead, _(QStringLiteral("Read")));
    // With no module, or with the head closed below, the export still goes ahead with what has
    // been added so far.
    if (!FModule) return true;
    db::DataSet &head = FModule->quKandeHead;
    exporter.AddDataSet(&head, _(QStringLiteral("Päis")));
    if (!head.Active()) return true;
    for (const char *name : { "KANDE_NR", "KANDE_KUUP", "DOK_KUUP", "MAKSE_KUUP", "DOK_TYYP", "DOK_NR",
             "DOK_TEG_NIMI", "DOK_TEG_NR", "PART_NIMI", "KANDE_SELGITUS", "VAL_KOOD" })
        if (const db::Field *f = head.FindField(QLatin1String(name)))
            exporter.SetColumnTitles(&head, f->FieldName(), f->DisplayName());
    return true;
}

void TfmKanne::UpdateCaption()
{
    QString caption;
    // Entry 125 in a mass posting reads "Masskonteerimine: Kanne nr. 125" before translation.
    // Without a loaded head the number part is left out.
    if (ProcessMode) caption = _(QStringLiteral("Masskonteerimine:")) + QLatin1Char(' ');
    caption += _(QStringLiteral("Kanne"));
    if (FModule && FModule->quKandeHead.Active() && !FModule->quKandeHead.IsEmpty()) {
        const db::Field *nr = FModule->quKandeHead.FindField(QStringLiteral("KANDE_NR"));
        caption += QLatin1Char(' ')
            + _(QStringLiteral("nr. %s")).replace(QLatin1String("%s"), nr ? nr->AsString() : QString());
    }
    setWindowTitle(caption);
}

int TfmKanne::GetTsDocState()
{
    return GetState();
}

QString TfmKanne::GetInfoText()
{
    if (!FModule || !FModule->quKandeHead.Active()) return {};
    const db::Field *f = FModule->quKandeHead.FindField(QStringLiteral("MADE_BY"));
    return f && !f->IsNull() ? f->AsString() : QString();
}

void TfmKanne::FillTsKeys(QStringList &keys)
{
    if (!FModule || !FModule->quKandeHead.Active()) return;
    const db::Field *f = FModule->quKandeHead.FindField(QStringLiteral("KANDE_NR"));
    if (f) keys << QStringLiteral("KANDE_NR=") + f->AsString();
}

void TfmKanne::reportPostResult(int result)
{
    // The three refusals appear both in a box and in the hint line, other failures in the hint
    // line only, with the module's text. Results 0 and -15 clear the hint. A module must be
    // attached.
    const QString refusal = postRefusalText(result);
    if (!refusal.isEmpty()) ui::messageBox(ui::mtError, ui::titleError(), refusal);
    if (result == 0 || result == -15)
        lbHint->clear();
    else
        lbHint->setText(refusal.isEmpty() ? FModule->GetResultText(result) : refusal);
}

bool TfmKanne::eventFilter(QObject *watched, QEvent *event)
{
    // Focus events are acted on and still handed to the base at the end. Only the Alt shortcuts
    // return true, which keeps the watched widget from handling the same key again.
    if (watched == edDokKuup && event->type() == QEvent::FocusIn) guarded([&] { enterDokKuup(); });
    if (watched == cbDokTegNimi && event->type() == QEvent::FocusOut) guarded([&] { storeDokTegNimi(); });
    if (watched == mmSelgitus && event->type() == QEvent::FocusIn) {
        // "Alusta selgitust lõpust": the explanation is written on from its end.
        const bool atEnd = !fmEelistused || fmEelistused->cbSelgitusLopust->isChecked();
        QTextCursor cursor = mmSelgitus->textCursor();
        cursor.movePosition(atEnd ? QTextCursor::End : QTextCursor::Start);
        mmSelgitus->setTextCursor(cursor);
    }
    if (watched == btTS && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & Qt::AltModifier) && key->key() == Qt::Key_Down) {
            guarded([&] { showTsMenu(); });
            return true;
        }
    }
    if (watched == grRead && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // 98 is the lower-case b some keyboards send with Alt.
        if ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_B || key->key() == 98)) {
            // The key is consumed even when the current column has no field, so the grid does not
            // see it either way.
            if (const db::Field *f = FRowsModel->fieldOfColumn(grRead->currentIndex().column()))
                guarded([&] { BalanceRow(f->FieldName()); });
            return true;
        }
        // 111 is the lower-case o.
        if ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_O || key->key() == 111)) {
            if (const db::Field *f = FRowsModel->fieldOfColumn(grRead->currentIndex().column())) {
                const QString name = f->FieldName();
                guarded([&] { LookupColumn(name); });
            }
            return true;
        }
    }
    if (watched == grRead && event->type() == QEvent::FocusIn) guarded([&] { ShowColumnInfo(); });
    if (watched == grRead && event->type() == QEvent::FocusOut) {
        lbHint->clear();
        lbNimi->clear();
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

bool TfmKanne::FormCloseQuery()
{
    // Closes without asking when a command has already settled the matter, when there is no
    // module, or when nothing is being edited.
    if (FSkipCloseQuery || !FModule || !entryEditing(GetState())) return true;
    const int answer = ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
        _(QStringLiteral("Andmeid on muudetud, kas salvestame")), ui::mbYesNoCancel);
    if (answer == ui::mrCancel) return false;
    if (answer == ui::mrNo) {
        // Dropped when the window does close: a program end that the user
        // then declines leaves the entry as it was typed.
        FDropOnClose = true;
        return true;
    }
    // A save that failed keeps the window, so the typed entry is not lost
    // and the user sees why.
    collectEdits();
    const int result = FModule->PostKanne(true);
    reportPostResult(result);
    UpdateButtons();
    // Only 0 lets the window close. Result -15 clears the hint in the same way but still keeps the
    // window open.
    return result == 0;
}

void TfmKanne::dropEntryOnClose()
{
    if (!FDropOnClose) return;
    // Cleared before the cancelling, since both CloseQueryEnded and FormClose come here and the
    // entry should be dropped once. The state is tested again because the entry may have left
    // editing since the question.
    FDropOnClose = false;
    if (FModule && entryEditing(GetState())) FModule->CancelKanne(true);
}

void TfmKanne::CloseQueryEnded(bool closing)
{
    if (closing)
        dropEntryOnClose();
    else
        FDropOnClose = false;
}

void TfmKanne::FormClose()
{
    TfmMDIBaas::FormClose();
    // The entry is cancelled while the module is still attached; after the detach below there
    // would be nothing left to cancel it through.
    dropEntryOnClose();
    if (FModule && OwnsModule) {
        TdmKanne *module = FModule;
        // Detached before the delete, so that controls, observers and callbacks have let go of it
        // and the destructor later finds no module to free a second time.
        AttachModule(nullptr);
        delete module;
    }
}

namespace desktop
{

namespace
{

TfmKanne *showEntryWindow(
    TdmTolvarMainData &mainData, QMdiArea *area, const std::function<int(TdmKanne &)> &load)
{
    auto module = std::make_unique<TdmKanneDesktop>(mainData);
    TdmKanneDesktop *m = module.get();
    // From release() on the window owns the module, and m is only a way to reach it. The window is
    // made before loading, so the module already has its owner and bound controls when the data
    // arrives.
    auto *window = new TfmKanne(nullptr, true, module.release());
    try {
        const int result = load(*m);
        // Negative results are failures. The error text kept from the load is preferred, and the
        // general text for the code is used when there is none.
        if (result < 0)
            throw EAppError(m->LastLoadError.isEmpty() ? m->GetResultText(result) : m->LastLoadError);
    } catch (...) {
        window->OwnsModule = true;
        // Reached both by the error above and by anything load throws. Once detached, the window's
        // destructor returns early, so deleting the module here does not free it twice. The window
        // has not been shown yet, and the caller gets the exception.
        window->AttachModule(nullptr);
        delete m;
        delete window;
        throw;
    }
    window->ShowInMdiArea(area);
    // The buttons were last set by the constructor, when no entry was loaded, so they are brought
    // up to date with the state after the load.
    window->UpdateButtons();
    return window;
}

} // namespace

TfmKanne *OpenNewEntryWindow(TdmTolvarMainData &mainData, QMdiArea *area)
{
    return showEntryWindow(mainData, area, [](TdmKanne &m) { return m.NewKanne(); });
}

TfmKanne *OpenEntryWindow(TdmTolvarMainData &mainData, QMdiArea *area, int headId)
{
    return showEntryWindow(mainData, area, [headId](TdmKanne &m) { return m.LoadKanne(headId); });
}

TfmKanne *OpenEntryCopy(TdmTolvarMainData &mainData, QMdiArea *area, int headId, bool storno)
{
    return showEntryWindow(
        mainData, area, [headId, storno](TdmKanne &m) { return m.CopyKanne(headId, storno); });
}

void InstallRateDialog()
{
    TdmKanneDesktop::InstallKursiKysija([](TdmKanneDesktop::TKursiKysimus &question) {
        TfmPaevaKurss dialog(nullptr);
        dialog.SetDate(question.Kuup);
        dialog._lbValKood->setText(question.ValKood);
        dialog.SetCurrency(question.PValKood, question.JagajaFikseeritud);
        // Anything but OK returns false and leaves the question's K and J as they were.
        if (ui::execModal(&dialog) != ui::mrOk) return false;
        question.K = dialog.KurssK;
        question.J = dialog.KurssJ;
        return true;
    });
}

void InstallEntryWindows(TdmTolvarMainData &mainData, QMdiArea *area)
{
    // The callback holds mainData by reference and the area as a plain pointer, so both must
    // outlive its registration.
    SetEntryOpener([&mainData, area](int headId) { OpenEntryWindow(mainData, area, headId); });
    finders::NamedChoosers().ChooseKandeVersioon = [](int kandeNr, bool readOnly, db::Transaction *tr) {
        return ChooseEntryVersion(nullptr, readOnly, kandeNr, tr);
    };
    // The run that made the entry lets go of its module: the window owns it.
    auto naita = [area](TdmKanne &module) {
        auto *window = new TfmKanne(nullptr, true, &module);
        window->ShowInMdiArea(area);
        window->ShowTotals(&module);
    };
    auto paranda = [](TdmKanne &module, int, const QString &info) {
        // The window lives on the stack and ShowModal returns only when it is closed, so the
        // module is back with the run afterwards. An empty info leaves the panel's text unchanged.
        TfmKanneModal window(&module);
        window.ShowTotals(&module);
        if (!info.isEmpty()) window.lbInfo->setText(info);
        window.ShowModal();
    };
    InstallEntryDialogs(naita, paranda);
    TdmKanneDesktop::InstallEntryWindowShower([area](TdmKanneDesktop &module) {
        // SingleDocument decides the ownership: a single document's module goes away with its
        // window, while in a longer run the module outlives each window and is told below to carry
        // on.
        auto *window = new TfmKanne(nullptr, module.SingleDocument, &module);
        window->ProcessMode = true;
        // The run goes on once the window is gone, not from inside its going.
        if (!module.SingleDocument)
            window->ClosedEvent = [&module](TfmKanne *) {
                // ClosedEvent is called from the window's destructor, so the next document waits
                // for the event loop. With the module as the context object, Qt drops the queued
                // call if the module is destroyed first.
                QMetaObject::invokeMethod(
                    &module, [&module] { module.ContinuePostDocuments(); }, Qt::QueuedConnection);
            };
        window->ShowInMdiArea(area);
        // ProcessMode was set after the constructor had updated the buttons, so the "Katkesta"
        // item and the mass posting caption appear only with this call.
        window->UpdateButtons();
    });
}

} // namespace desktop
