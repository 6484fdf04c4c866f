// The cash document window's commands: its state, confirming ("Sobib"),
// cancelling ("Tühista"), editing ("Muuda"), deleting ("Kustuta"), the
// close question and the lists that choose a partner, a cash desk or a
// currency. The module does the database work and answers with result
// codes; the window turns them into messages.

#include "warehouse/documents/rdokwindow.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/shell/hourglass.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/rdokdesktop.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/laduframe.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace
{

// States 3 and 5 are the ones in which the document can be confirmed or cancelled. UpdateState and
// FormCloseQuery share this test, so the buttons and the close question agree. State 0, the valid
// document, and -1, no module, both count as not editing.
bool rdokwEditing(int state)
{
    return state == 3 || state == 5;
}

// Gives null without a module, with a closed or an empty head and for a field that is not found,
// so each caller must test the result before it reads a value.
const db::Field *rdokwHeadField(warehouse::TdmRDokDesktop *module, const char *name)
{
    if (!module || !module->quRdok.Active() || module->quRdok.IsEmpty()) return nullptr;
    return module->quRdok.FindField(QLatin1String(name));
}

QString rdokwHeadText(warehouse::TdmRDokDesktop *module, const char *name)
{
    const db::Field *f = rdokwHeadField(module, name);
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

// NULL and a missing field both read as 0, which the callers take as "no such document" or "no
// such class".
int rdokwHeadInt(warehouse::TdmRDokDesktop *module, const char *name)
{
    const db::Field *f = rdokwHeadField(module, name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Other flags, such as the keypad one, are masked out before the comparison. Alt must be the one
// modifier held: Alt+O passes, Alt+Shift+O and Ctrl+Alt+O do not.
bool rdokwIsAltO(int key, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers held
        = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key == Qt::Key_O && held == Qt::AltModifier;
}

} // namespace

// --- state ---------------------------------------------------------------------------------------

void TfmRDokMDI::UpdateState()
{
    const int s = DocState();
    const bool editing = rdokwEditing(s);
    // Without a description the kind counts as not editable by hand, which hides "Muuda" and
    // disables deleting. Since editable needs state 0 and editing needs 3 or 5, the two groups of
    // commands are never enabled together.
    const bool byHand = FDesc && FDesc->KASITSI_MUUDETAV;
    const bool editable = byHand && s == 0;

    btSobib->setEnabled(editing);
    // The preferences form may not exist; the button is then not made the default.
    btSobib->setDefault(editing && fmEelistused && fmEelistused->cbRDokSobibDefault->isChecked());
    btCancel->setEnabled(editing);
    btMuuda->setVisible(byHand);
    btMuuda->setEnabled(editable);
    mnuSobib->setEnabled(editing);
    mnuTyhista->setEnabled(editing);
    mnuMuuda->setVisible(byHand);
    mnuMuuda->setEnabled(editable);
    Kustuta1->setEnabled(editable);

    // The plain print commands need a form as well as the valid state. The alternatives below ask
    // for the state only, because each of their items carries the id of its own form.
    const bool printable = s == 0 && HasPrintForm();
    Trki1->setEnabled(printable);
    Vaata1->setEnabled(printable);
    mnuPDF->menuAction()->setEnabled(printable);
    mnuTrykiAlt->menuAction()->setEnabled(s == 0);
    mnuEelvaadeAlt->menuAction()->setEnabled(s == 0);

    const bool hasBase = rdokwHeadInt(FDesktop, "ALUSDOK_ID") != 0;
    Avaalusdokument1->setVisible(hasBase);
    Avaalusdokument1->setEnabled(hasBase);
}

// --- confirming ----------------------------------------------------------------------------------

QStringList TfmRDokMDI::MissingData()
{
    // Without an open head there is nothing to check and the list stays empty, just as it does for
    // a complete document.
    QStringList lines;
    if (!FDesktop || !FDesktop->quRdok.Active() || FDesktop->quRdok.IsEmpty()) return lines;
    // A field the head lacks counts as empty, and so does a text of nothing but spaces.
    const auto empty = [this](const char *name) {
        const db::Field *f = rdokwHeadField(FDesktop, name);
        return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
    };
    // The caption the user sees for the field: the form's, else the label's.
    const auto caption = [this](const char *name, QLabel *label) {
        // The closing colon is cut so that the caption fits into a sentence: "Partner:" gives
        // "Dokumendi Partner peab olema väärtustatud".
        TFormControlDesc *c = control(QLatin1String(name));
        QString text = c ? c->Label.trimmed() : label->text().trimmed();
        if (text.endsWith(QLatin1Char(':'))) text.chop(1);
        return text;
    };
    const auto line = [](const QString &caption) {
        return QStringLiteral("Dokumendi ") + caption + QStringLiteral(" peab olema väärtustatud");
    };
    if (empty("DOK_KUUP")) lines << QStringLiteral("Dokumendi kuupäev peab olema väärtustatud");
    const std::tuple<const char *, QWidget *, QLabel *> shown[] = {
        { "PART_ID", pnPartner, lbPartner },
        { "LAHTE_KASSA", pnMeieKassa, lbLahteKassa },
        { "SIHT_KASSA", pnSihtKassa, lbSihtKassa },
    };
    // isHidden tells whether the panel itself was hidden by the kind's form. isVisible would also
    // be false while the window as a whole is not shown, and required fields would then be
    // skipped.
    for (const auto &[field, panel, label] : shown)
        if (!panel->isHidden() && empty(field)) lines << line(caption(field, label));
    // A cash document without an amount moves nothing, whether the form
    // shows the amount or not.
    if (empty("SUMMA")) lines << line(caption("SUMMA", lbSumma));
    return lines;
}

void TfmRDokMDI::btSobibClick()
{
    if (!FDesktop) return;
    TMyHourGlassSQL wait;
    // What is typed into the edit that has the focus counts, also when the
    // command comes from the menu.
    if (auto *edit = qobject_cast<TDBEdit *>(focusWidget())) edit->UpdateRecord();
    // No result is tested here, so a locked period can stop the command only by an exception. The
    // check runs before the questions about the data, and after the focused edit has been written,
    // so that it sees a date just typed.
    FDesktop->CheckPeriodLock();
    const QStringList missing = MissingData();
    if (!missing.isEmpty()) {
        ui::messageBox(
            ui::mtWarning, QStringLiteral("Puuduvad vajalikud andmed"), missing.join(QLatin1Char('\n')));
        return;
    }
    const QString currency = rdokwHeadText(FDesktop, "VAL_KOOD");
    const db::Field *date = rdokwHeadField(FDesktop, "DOK_KUUP");
    // A date with an invalid time becomes midnight of that day, so the currency is checked for the
    // document's date and not for today.
    const QDateTime day = date && !date->IsNull() ? QDateTime(date->AsDate(), QTime()) : QDateTime();
    // An empty currency skips this check; it is not among the values MissingData requires either.
    if (!currency.isEmpty() && !FDesktop->Main.IsCurrencyValid(currency, day)) {
        ui::messageBox(ui::mtWarning, Caption(),
            QStringLiteral("Valuuta '") + currency + QStringLiteral("' on kasutuselt kõrvaldatud"));
        return;
    }
    FDesktop->PostRDok();
    UpdateState();
}

// --- cancelling, editing, deleting ---------------------------------------------------------------

void TfmRDokMDI::btCancelClick()
{
    if (!FDesktop) {
        closeWindow();
        return;
    }
    TMyHourGlassSQL wait;
    const int result = FDesktop->CancelRDok();
    // Result -11 means that nothing is left to show, as with a new document that was never
    // confirmed. The method returns right after closing and does not touch the controls again;
    // result 0 keeps the window and refreshes it.
    if (result == -11) {
        closeWindow();
        return;
    }
    if (result != 0) throw EAppError(QStringLiteral("Ootamatu tagastusväärtus funktsioonist Cancel"));
    UpdateState();
}

// A code without a text of its own, 0 among them, gives an empty string, which btMuudaClick takes
// as "show nothing".
QString TfmRDokMDI::EditResultText(int code)
{
    switch (code) {
    case -2:
        return QStringLiteral("OLEMASOLEVAT DOKUMENTI EI TOHI REDIGEERIDA");
    case -4:
        return QStringLiteral("DOKUMENT ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?");
    case -5:
        return QStringLiteral("DOKUMENT ON TUNDMATU");
    case -6:
        return QStringLiteral("DOKUMENT ON KUSTUTATUD");
    case -7:
        return QStringLiteral("DOKUMENT ON PARANDATUD");
    case -8:
        return QStringLiteral("DOKUMENT ON KREDITEERITUD");
    default:
        return QString();
    }
}

void TfmRDokMDI::btMuudaClick()
{
    if (!FDesktop) return;
    TMyHourGlassSQL wait;
    FDesktop->CheckPeriodLock();
    int result = 0;
    try {
        result = FDesktop->EditRDok(true);
    } catch (...) {
        // The buttons are set from the module's state even when EditRDok raises, since it may have
        // got part of the way. The bare throw then passes the same exception on.
        UpdateState();
        throw;
    }
    UpdateState();
    const QString text = EditResultText(result);
    if (!text.isEmpty()) ui::messageBox(ui::mtError, ui::titleError(), text);
}

void TfmRDokMDI::Kustuta1Click()
{
    if (ui::messageBox(
            ui::mtConfirmation, ui::titleConfirm(), QStringLiteral("Kustutame dokumendi?"), ui::mbYesNo)
        != ui::mrYes)
        return;
    // The question comes first, then the period check, then the deletion. An exception from either
    // call skips closeWindow, so the document stays on the screen.
    if (FDesktop) {
        FDesktop->CheckPeriodLock();
        FDesktop->DeleteRDok();
    }
    closeWindow();
}

void TfmRDokMDI::KANNARESKONTRASSE1Click()
{
    if (FDesktop) FDesktop->PostReskontra(true);
}

void TfmRDokMDI::Avaalusdokument1Click()
{
    TLaduFrame *main = MainLadu();
    const int id = rdokwHeadInt(FDesktop, "ALUSDOK_ID");
    if (!main || id == 0) return;
    // The base document's class picks the window: 1 a cash document, 2 the other document window.
    // For other classes nothing opens, although the menu item is shown whenever ALUSDOK_ID is not
    // 0.
    switch (rdokwHeadInt(FDesktop, "ALUSDOK_KLASS")) {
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

// --- closing -------------------------------------------------------------------------------------

bool TfmRDokMDI::FormCloseQuery()
{
    const int s = DocState();
    // Outside the editing states, and without a module, the window closes unasked. Otherwise an
    // answer other than Yes keeps it open.
    if (!FDesktop || !rdokwEditing(s)) return true;
    return ui::messageBox(ui::mtWarning, ui::titleWarning(),
               QStringLiteral("Dokumendi seisund on ") + FDesktop->GetStateText(s)
                   + QStringLiteral("\nKas oled kindel, et soovid akent sulgeda?"),
               ui::mbYesNo, ui::mbNo)
        == ui::mrYes;
}

// --- choosing values -----------------------------------------------------------------------------

void TfmRDokMDI::chooseInto(const QString &field, const QString &chosen)
{
    // An empty choice means the list was left without choosing, so the field keeps its value; a
    // lookup can therefore replace a value but not clear it.
    if (FDesktop && !chosen.trimmed().isEmpty()) FDesktop->SetChosenValue(field, chosen.trimmed());
}

void TfmRDokMDI::btOtsiPartnerClick()
{
    if (!FDesktop) return;
    const auto &choose = finders::NamedChoosers().ChoosePartner;
    // This must come before the call below, because calling an empty std::function would raise
    // bad_function_call instead of a message that names the list.
    if (!choose) finders::RaiseChooserNotAvailable(QStringLiteral("Partnerite valik"));
    chooseInto(QStringLiteral("PART_ID"), choose(rdokwHeadText(FDesktop, "PART_ID"), &FDesktop->trKanne));
}

void TfmRDokMDI::btOtsiLahteKassaClick()
{
    // dmOtsijaLadu is null until the warehouse finder has been created, and again after it is
    // destroyed.
    if (!FDesktop || !dmOtsijaLadu) return;
    chooseInto(QStringLiteral("LAHTE_KASSA"),
        dmOtsijaLadu->FindOmaKassa(rdokwHeadText(FDesktop, "LAHTE_KASSA"), &FDesktop->trKanne));
}

void TfmRDokMDI::btOtsiSihtKassaClick()
{
    if (!FDesktop || !dmOtsijaLadu) return;
    chooseInto(QStringLiteral("SIHT_KASSA"),
        dmOtsijaLadu->FindOmaKassa(rdokwHeadText(FDesktop, "SIHT_KASSA"), &FDesktop->trKanne));
}

void TfmRDokMDI::btOtsiValuutaClick()
{
    if (!FDesktop || !dmOtsija) return;
    finders::TLookupKind lookup;
    // The field name is translated to the number of its lookup list. The key and the extra outputs
    // are there because FindByKind demands them; just the returned code is used.
    if (!dmOtsija->GetLookupKind(QStringLiteral("VAL_KOOD"), lookup)) return;
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    chooseInto(QStringLiteral("VAL_KOOD"),
        dmOtsija->FindByKind(lookup.kind, rdokwHeadText(FDesktop, "VAL_KOOD"), &FDesktop->trKanne, intKey,
            name, true, true, extra1, extra2, extra3, nullptr, QString()));
}

bool TfmRDokMDI::DoSearchOnKeyDown(TDBEdit *edit, int key, Qt::KeyboardModifiers shift)
{
    // A disabled edit refuses the key, so the shortcut cannot change a value the user may not type
    // into.
    if (!rdokwIsAltO(key, shift) || !edit || !edit->isEnabled()) return false;
    if (edit == dbedPartID)
        btOtsiPartnerClick();
    else if (edit == dbedLahteKassaID)
        btOtsiLahteKassaClick();
    else if (edit == dedSihtKassaID)
        btOtsiSihtKassaClick();
    else if (edit == dbedValuuta)
        btOtsiValuutaClick();
    else
        return false;
    // True means that the key was used up, also when the user left the list without choosing.
    return true;
}
