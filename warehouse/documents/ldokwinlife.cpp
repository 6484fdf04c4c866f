// The document window's life commands: confirming ("Sobib"), cancelling
// ("Tühista"), editing ("Muuda") and deleting ("Kustuta"), and the close
// question. The window checks what needs the screen form and the user's
// answers; the module does the database work and answers with result codes,
// which become messages here: no refusal passes in silence.

#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/laduframe.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

namespace
{

// States 3 and 5 are the ones that count as being edited. The confirm, cancel, edit and close
// commands here all rest on this pair, and updateImportState tests the same two numbers by itself,
// so a change to the set has to be made in both places.
bool lifeIsEditing(int state)
{
    return state == 3 || state == 5;
}

// The user the company database knows the connection by: the procedures
// write it into MADE_BY of the versions they make.
QString lifeDatabaseUser(TdmLDokDesktop &module)
{
    // An empty name means that the user is not known. lifeRefuseOthersEdit then lets the command
    // go on, so a closed transaction does not block anyone.
    if (!module.trKanne.Active()) return QString();
    db::Query q(&module.Main.dbFirma, &module.trKanne);
    // RDB$DATABASE is Firebird's system table of exactly one row, so the query yields the
    // connection's user once.
    q.setSQL(QStringLiteral("SELECT CURRENT_USER AS KASUTAJA FROM RDB$DATABASE"));
    q.Open();
    const QString user
        = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("KASUTAJA"))->AsString().trimmed();
    q.Close();
    return user;
}

// Walks a grid's dataset for the visible, enabled columns the rule finds
// missing: one line per column however many rows miss it. The dataset ends
// on the first row that missed something, else on its first row.
void lifeMissingInRows(db::DataSet &ds, const TGridDesc &grid,
    const std::function<bool(const TGridColDesc &, const db::Field &)> &missing, QStringList &lines)
{
    if (!ds.Active() || ds.IsEmpty()) return;
    // The walk moves the cursor through the whole dataset, so attached controls are kept from
    // following it. Both ways out, the normal one and the catch, must enable them again.
    ds.DisableControls();
    int firstMissing = -1;
    try {
        for (ds.First(); !ds.Eof(); ds.Next())
            for (const TGridColDesc *c : grid.Columns) {
                if (!c->Visible || !c->Enabled) continue;
                const db::Field *f = ds.FindField(c->FieldName.trimmed());
                // A column whose field the dataset lacks is passed over, not reported as missing.
                if (!f || !missing(*c, *f)) continue;
                if (firstMissing < 0) firstMissing = ds.RecNo();
                const QString line = grid.TableCaption + QStringLiteral(": ") + c->Label;
                // If rows 3 and 7 both lack the same column, the list gets one line and the cursor
                // ends on row 3. The text is the key, so two columns of one label in the same grid
                // also share a line.
                if (!lines.contains(line)) lines << line;
            }
        ds.First();
        if (firstMissing > 0) ds.setRecNo(firstMissing);
    } catch (...) {
        ds.EnableControls();
        throw;
    }
    ds.EnableControls();
}

} // namespace

// --- state ---------------------------------------------------------------------------------------

// The buttons of the life cycle follow UpdateState's table; the forwardings
// need only a document.
void TfmLDokMDI::updateLifeState()
{
    // A negative state stands for no document here.
    mnuLisaKuluMasterid->setEnabled(DocState() >= 0);
}

void TfmLDokMDI::connectLifeCommands()
{
    FExtraCostWindows.reserve(100);
    // A button and a menu action of one command share one handler, run through guarded. Either may
    // be null when the command has only the other.
    const auto bind = [this](QPushButton *button, QAction *action, void (TfmLDokMDI::*handler)()) {
        const auto run = [this, handler] { guarded([this, handler] { (this->*handler)(); }); };
        if (button) connect(button, &QPushButton::clicked, this, run);
        if (action) connect(action, &QAction::triggered, this, run);
    };
    bind(btSobib, mnuSobib, &TfmLDokMDI::btSobibClick);
    bind(btCancel, mnuTyhista, &TfmLDokMDI::btCancelClick);
    bind(btMuuda, mnuMuuda, &TfmLDokMDI::btMuudaClick);
    bind(nullptr, Kustuta1, &TfmLDokMDI::Kustuta1Click);
    bind(btLisaLisakulu, nullptr, &TfmLDokMDI::btLisaLisakuluClick);
    bind(btMuudaLIsakulu, nullptr, &TfmLDokMDI::btMuudaLIsakuluClick);
    bind(btKustutaLisakulu, nullptr, &TfmLDokMDI::btKustutaLisakuluClick);
    bind(nullptr, mnuLisaKuluMasterid, &TfmLDokMDI::mnuLisaKuluMasteridClick);
    connect(grLisaKulud, &QAbstractItemView::doubleClicked, this,
        [this] { guarded([this] { grLisaKuludDblClick(); }); });
    updateLifeState();
}

// --- confirming ----------------------------------------------------------------------------------

QStringList TfmLDokMDI::EditingExtraCostLines()
{
    // The list holds QPointers, which turn null when a window is destroyed, so entries of closed
    // windows may remain and are skipped. An empty result means that no extra cost document stands
    // in the way of confirming or closing.
    QStringList lines;
    for (const QPointer<TfmLDokMDI> &w : FExtraCostWindows) {
        if (!w || !w->Desktop() || !lifeIsEditing(w->DocState())) continue;
        lines << QStringLiteral("Lisakulu dokument: ")
                + db::col::optionalText(w->Desktop()->quLDokHead, "DOK_TEG_NIMI").trimmed()
                + QStringLiteral(
                    " on muutmisel.\n Enne selle dokumendi kinnitamist ei saa põhidokumenti kinnitada\n\n");
    }
    return lines;
}

// Returns true when the command must stop; the user has been told by then, so callers just return.
// The refusal needs both names: if either MADE_BY or the connection's user is empty, the answer is
// false. Case does not matter, so "USER1" and "user1" are the same user.
bool TfmLDokMDI::lifeRefuseOthersEdit()
{
    if (!FDesktop || !lifeIsEditing(DocState())) return false;
    const QString madeBy = db::col::optionalText(FDesktop->quLDokHead, "MADE_BY").trimmed();
    if (madeBy.isEmpty()) return false;
    const QString me = lifeDatabaseUser(*FDesktop);
    if (me.isEmpty() || madeBy.compare(me, Qt::CaseInsensitive) == 0) return false;
    ui::messageBox(ui::mtError, ui::titleError(),
        QStringLiteral("Dokument on kasutaja %1 poolt muutmisel.\nTeise kasutaja pooleli muudatust ei saa "
                       "siit kinnitada ega tühistada.")
            .arg(madeBy));
    return true;
}

// Collects everything missing in one pass, so the user gets a single list: partner data, head
// controls, document rows, then VAT rows. An empty list means that confirming may go on. Both
// FDesktop and form() are used without a check, so the caller must have tested them.
QStringList TfmLDokMDI::lifeMissingData()
{
    QStringList lines;
    TdmLDokDesktop &m = *FDesktop;
    db::DataSet &head = m.quLDokHead;

    const db::Field *partner = head.FindField(QStringLiteral("PART_ID"));
    // Without a partner there is nothing to look up; an empty PART_ID itself is reported only if
    // the form has a required control for it.
    if (partner && !partner->IsNull()) {
        const int partId = partner->AsInteger();
        const db::Field *koht = head.FindField(QStringLiteral("PART_KOHT_ID"));
        // Zero stands for no place of business: the country is then asked for the partner alone,
        // and the message leaves out "(tegevuskoha)".
        const int kohtId = koht && !koht->IsNull() ? koht->AsInteger() : 0;
        if (m.GetPartnerIsikuTyyp(partId) == -1) lines << QStringLiteral("Partneri tüüp");
        if (m.GetPartnerRiikKood(partId, kohtId).trimmed().isEmpty())
            lines << QStringLiteral("Partneri ") + (kohtId ? QStringLiteral("(tegevuskoha) ") : QString())
                    + QStringLiteral("andmetes asukohariik");
    }

    TDocFormDesc *f = form();
    db::DataSet *headGroup = m.GetGroupDataSet(QString(), nullptr);
    if (!headGroup) headGroup = &head;
    for (const TFormControlDesc *c : f->Controls) {
        if (!c->Visible || !c->Required) continue;
        // A disabled control is normally skipped, as the user cannot fill it in. One with a
        // formula is still checked, because its value should have come from the calculation.
        if (!c->Enabled && c->CalcFormula.trimmed().isEmpty()) continue;
        const QString name = c->FieldName.trimmed();
        const db::Field *field = headGroup->FindField(name);
        if (!field) continue;
        // For the two warehouse fields 0 counts as empty, just like null. In other fields 0 is a
        // value and passes.
        const bool warehouse = name == QLatin1String("LAHTE_LADU") || name == QLatin1String("SIHT_LADU");
        if (field->IsNull() || (warehouse && field->AsInteger() == 0)) lines << c->Label;
    }

    auto *grids = dynamic_cast<TDocFormDescGrids *>(f);
    if (!grids) return lines;
    if (const TGridDesc *rows = grids->FindGrid(QStringLiteral("L_DOK_READ"));
        rows && rows->GridEnabled && rows->GridIsVisible) {
        db::DataSet &ds = m.quLDokRead;
        const bool movesStock = db::col::optionalNumber(head, "MUUDAB_LADU") > 0;
        lifeMissingInRows(
            ds, *rows,
            [&](const TGridColDesc &c, const db::Field &field) {
                // A serial number of blanks counts as empty, while other columns are empty only
                // when null. An empty one is missing if the column is required, or if the document
                // moves stock, the row's KOGUS is not 0 and the article demands it. So with KOGUS
                // 2 and such an article the row is reported, with KOGUS 0 it is not.
                const bool serial = c.FieldName.trimmed() == QLatin1String("SN_NUM");
                const bool empty = field.IsNull() || (serial && field.AsString().trimmed().isEmpty());
                if (!empty) return false;
                if (c.Required) return true;
                if (!serial || !movesStock || db::col::optionalNumber(ds, "KOGUS") == 0) return false;
                // ds is the very dataset that lifeMissingInRows is walking, so KOGUS and ART_ID
                // come from the row being tested.
                const QString artId = db::col::optionalText(ds, "ART_ID").trimmed();
                const auto art = artId.isEmpty() ? nullptr : m.GetArtData(artId);
                return art && art->PartiiKohustuslik;
            },
            lines);
    }
    if (const TGridDesc *vat = grids->FindGrid(QStringLiteral("L_DOK_KM"));
        vat && vat->GridEnabled && vat->GridIsVisible && m.KMDataSet) {
        // The group dataset only decides whether the VAT grid is checked at all; the rows walked
        // are those of KMDataSet.
        db::DataSet *group = m.GetGroupDataSet(QStringLiteral("L_DOK_KM"), vat);
        if (group && group->Active() && !group->IsEmpty())
            lifeMissingInRows(
                *m.KMDataSet, *vat,
                [](const TGridColDesc &c, const db::Field &field) { return c.Required && field.IsNull(); },
                lines);
    }
    return lines;
}

// The order matters: open edits are posted first so that the checks read what the user typed, the
// hard refusals come next, and the questions the user may override come last, just before
// PostLDok. A return on the way leaves the document unconfirmed, but does not undo the renumbering
// or the posted edits.
void TfmLDokMDI::btSobibClick()
{
    if (!FDesktop) return;
    TMyHourGlassSQL wait;
    if (lifeRefuseOthersEdit()) return;
    TdmLDokDesktop &m = *FDesktop;
    m.RenumberRows();
    // The head is posted last, so whatever posting the rows changes in it is saved too. KMDataSet
    // may be null, hence the test in the loop.
    for (db::DataSet *ds :
        { static_cast<db::DataSet *>(&m.quLDokRead), static_cast<db::DataSet *>(m.KMDataSet),
            static_cast<db::DataSet *>(&m.quLDokLisa), static_cast<db::DataSet *>(&m.quLDokHead) })
        if (ds) TdmKanne::PostPendingEdits(*ds);
    // No result is looked at, so only an exception can stop the command here.
    m.CheckPeriodLock();

    const QStringList editing = EditingExtraCostLines();
    if (!editing.isEmpty()) {
        ui::messageBox(ui::mtWarning, QStringLiteral("Seotud lisakulu dokumendid on kinnitamata"),
            editing.join(QLatin1Char('\n')));
        return;
    }

    // Without a screen form the missing data, currency and cash checks are all skipped; the limit
    // questions below are still asked.
    if (form()) {
        const QStringList missing = lifeMissingData();
        if (!missing.isEmpty()) {
            ui::messageBox(ui::mtWarning, Caption(),
                QStringLiteral("KOHUSTUSLIK TÄITA:\r\n") + missing.join(QLatin1Char('\n')));
            return;
        }
        db::DataSet &head = m.quLDokHead;
        const db::Field *kuup = head.FindField(QStringLiteral("DOK_KUUP"));
        // Qt makes a valid date with a null time midnight of that day. A missing date gives an
        // invalid QDateTime.
        const QDateTime date = kuup && !kuup->IsNull() ? QDateTime(kuup->AsDate(), QTime()) : QDateTime();
        for (const char *currency : { "VAL_KOOD", "PVAL_KOOD" }) {
            const QString code = db::col::optionalText(head, currency).trimmed();
            if (code.isEmpty() || m.Main.IsCurrencyValid(code, date)) continue;
            ui::messageBox(ui::mtWarning, Caption(),
                QStringLiteral("Valuuta '") + code + QStringLiteral("' on kasutuselt kõrvaldatud"));
            return;
        }
        const double paid = db::col::optionalNumber(head, "KLIENT_MAKSIS_VAL");
        if (paid != 0) {
            // The cash kept plus the prepayment must cover the total exactly. Total 100, paid 120,
            // returned 20, no prepayment: 100 - (120 - 20) - 0 = 0 passes. Total 100, paid 50: 50
            // remains and is refused, and so is a negative rest. Rounding keeps floating-point
            // residue from looking like a debt. With nothing paid the check does not apply.
            const double rest = RoundMoney(db::col::optionalNumber(head, "KOIK_KOKKU_VAL")
                - (paid - db::col::optionalNumber(head, "KLIENDILE_TAGASI_VAL"))
                - db::col::optionalNumber(head, "ETTEMAKS_LAEKUNUD_VAL"));
            if (rest != 0) {
                ui::messageBox(
                    ui::mtWarning, Caption(), QStringLiteral("Osaline sularahamakse ei ole toetatud!"));
                return;
            }
        }
    }

    // No is the default button, and any answer but Yes stops the confirming.
    const auto askGoOn = [this](const QString &warning) {
        return ui::messageBox(ui::mtWarning, Caption(),
                   QStringLiteral("HOIATUS: ") + warning
                       + QStringLiteral("!\r\n\r\nKas ikka soovite dokumenti kinnitada?"),
                   ui::mbYesNo, ui::mbNo)
            == ui::mrYes;
    };
    QString limitText;
    // The two checks answer in opposite senses: true from CheckContractLimit leads to the
    // question, while PartnerDebtBalance asks on false.
    if (m.CheckContractLimit(&limitText, false) && !askGoOn(limitText)) return;
    if (!m.PartnerDebtBalance() && !askGoOn(QStringLiteral("Kliendi krediidilimiit on ületatud"))) return;

    const int result = m.PostLDok();
    if (result != 0) {
        // A document confirmed with its entry refused is valid all the same:
        // its buttons follow.
        if (!lifeIsEditing(DocState())) {
            UpdateState();
        }
        ShowResult(result);
        return;
    }
    if (FMainWindow) FMainWindow->UpdateExtraCostLink(*this, FLinkKey);
    UpdateState();
    // The number tells the linked windows what happened: 2 after confirming, 3 after cancelling, 4
    // when the document is gone.
    NotifyLinkedWindows(2);
}

// --- cancelling, editing, deleting ---------------------------------------------------------------

void TfmLDokMDI::lifeCloseWindow()
{
    if (QWidget *frame = FrameWindow()) frame->close();
}

void TfmLDokMDI::btCancelClick()
{
    if (!FDesktop) {
        lifeCloseWindow();
        return;
    }
    TMyHourGlassSQL wait;
    if (lifeRefuseOthersEdit()) return;
    // Read before the cancelling, since the document may not exist afterwards and its id is still
    // needed to unlink it.
    const int headId = HeadId();
    const int result = FDesktop->CancelLDok();
    // Code -11 means that cancelling left no document to show, so its link is removed and the
    // window closes. Zero keeps the window open in its new state, and any other code raises an
    // error.
    if (result == -11) {
        if (FMainWindow) FMainWindow->UnlinkExtraCostDoc(headId);
        NotifyLinkedWindows(4);
        lifeCloseWindow();
        return;
    }
    if (result != 0) throw EAppError(QStringLiteral("Ootamatu tagastusväärtus funktsioonist Cancel"));
    UpdateState();
    NotifyLinkedWindows(3);
}

void TfmLDokMDI::btMuudaClick()
{
    if (!FDesktop) return;
    TMyHourGlassSQL wait;
    FDesktop->CheckPeriodLock();
    bool openedMain = false, startedMain = false;
    // Reports through startedMain whether the main document was put into editing for this one.
    // False ends the command.
    if (!CheckExtraCostLink(openedMain, startedMain, false)) return;
    // Cancel ends the command without a word (the module raises a silent
    // abort); No goes on with the payment kept.
    FDesktop->AskCancelCardPayment(true);
    const int result = FDesktop->EditLDok(true);
    // Only negative codes are refusals here, unlike PostLDok and DeleteLDok, where anything but 0
    // is.
    if (result < 0) ShowResult(result);
    // If this document did not get into editing, the main document's editing, started only for its
    // sake, is cancelled again.
    if (!lifeIsEditing(DocState()) && startedMain && FMainWindow) FMainWindow->btCancelClick();
    UpdateState();
}

void TfmLDokMDI::Kustuta1Click()
{
    if (ui::messageBox(
            ui::mtConfirmation, ui::titleConfirm(), QStringLiteral("Kustutame dokumendi?"), ui::mbYesNo)
        != ui::mrYes)
        return;
    // With no document loaded, the command only closes the window.
    if (FDesktop) {
        FDesktop->CheckPeriodLock();
        bool openedMain = false, startedMain = false;
        if (!CheckExtraCostLink(openedMain, startedMain, true)) return;
        FDesktop->AskCancelCardPayment(true);
        // Taken before DeleteLDok, because the unlinking below needs the id after the document is
        // gone.
        const int headId = HeadId();
        const int result = FDesktop->DeleteLDok();
        if (result != 0) {
            ShowResult(result);
            return;
        }
        // The main window knows the document by FLinkKey when that is set; only a zero key falls
        // back to the head id.
        if (FMainWindow) FMainWindow->UnlinkExtraCostDoc(FLinkKey ? FLinkKey : headId);
        NotifyLinkedWindows(4);
    }
    lifeCloseWindow();
}

void TfmLDokMDI::ShowResult(int code)
{
    const QString text
        = FDesktop ? FDesktop->GetResultText(code) : QStringLiteral("VIGA ") + QString::number(code);
    const db::Field *merged
        = FDesktop ? FDesktop->quLDokHead.FindField(QStringLiteral("KOONDAV_DOK")) : nullptr;
    const int mergedInto = merged && !merged->IsNull() ? merged->AsInteger() : 0;
    // Code -9 with KOONDAV_DOK filled offers to open the document this one was merged into. With
    // that field empty or 0 the same code is shown as a plain error.
    if (code == -9 && mergedInto != 0) {
        if (ui::messageBox(ui::mtError, ui::titleError(), text + QStringLiteral("\r\nAvame koonddokumendi?"),
                ui::mbYesNo)
            == ui::mrYes)
            extraOpenLDok(mergedInto);
        return;
    }
    ui::messageBox(ui::mtError, ui::titleError(), text);
}

// --- closing -------------------------------------------------------------------------------------

bool TfmLDokMDI::FormCloseQuery()
{
    // Only a document being edited can hold the window open; otherwise it closes without a
    // question.
    if (!FDesktop || !lifeIsEditing(DocState())) return true;
    const QStringList editing = EditingExtraCostLines();
    if (!editing.isEmpty()) {
        ui::messageBox(ui::mtWarning, QStringLiteral("Seotud lisakulu dokumendid on kinnitamata"),
            editing.join(QLatin1Char('\n')));
        // Extra cost documents still being edited forbid closing outright; the user is not offered
        // a way past them.
        return false;
    }
    return ui::messageBox(ui::mtWarning, ui::titleWarning(),
               QStringLiteral("Dokumendi seisund on ") + FDesktop->GetStateText(DocState())
                   + QStringLiteral("\nKas oled kindel, et soovid akent sulgeda?"),
               ui::mbYesNo, ui::mbNo)
        == ui::mrYes;
}
