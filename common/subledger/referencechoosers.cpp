/*
 * Provides the dialogs in which the user picks a reference, and registers them with the finder and
 * with TdmKanne. One function shows a single list and returns the chosen id; the other loops
 * between that list and a picker of open references and writes the outcome into the caller's
 * TViiteValik. The windows get the caller's transaction, and a guard object closes the shared
 * dataset on every way out.
 */
#include "common/subledger/referencechoosers.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/registers/choosers.h"
#include "common/subledger/openrefs.h"
#include "common/subledger/references.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <memory>

namespace
{

bool ReferenceDigits(const QString &text)
{
    // The empty test is needed because all_of is true for an empty range, which would make an
    // empty text count as an id.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The shared references dataset is closed when the choice ends, so that the
// next window opens it afresh on its own transaction.
struct ReferenceListClosing {
    ~ReferenceListClosing()
    {
        // The destructor may run while another exception is unwinding, and a second one leaving it
        // would end the program.
        try {
            registers::MainDataModule().Finance->quArve.Close();
        } catch (...) {
        }
    }
};

// Digits search the id, anything else the name; nothing is searched for an
// empty text.
void ReferencePreSearch(TfmArvedList &list, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) return;
    // "1045" goes to the id box and "Kask 12" to the name box. The other box is cleared so that an
    // old entry does not stay beside the new one.
    QLineEdit *fill = ReferenceDigits(text) ? list.edID : list.edNimi;
    (fill == list.edID ? list.edNimi : list.edID)->clear();
    fill->setText(text);
    fill->setFocus();
    list.DoSearch(fill);
}

std::unique_ptr<TfmArvedList> NewReferenceList(db::Transaction *transaction)
{
    return std::unique_ptr<TfmArvedList>(
        TfmListBaas::NewList<TfmArvedList>(nullptr, registers::CompanyReadOnly(), false, transaction));
}

QString ChooseViideKind(finders::TChooserCall &call)
{
    // Declared before the list and so destroyed after it: the dataset is closed once the window is
    // gone.
    ReferenceListClosing closing;
    auto list = NewReferenceList(call.transaction);
    list->ShowDebtButtons(false);
    ReferencePreSearch(*list, call.text);
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    return list->ResultCode;
}

// Some fields change their name on the way: Direction becomes Pool, KontoNrOut becomes KontoNr and
// DokVolg becomes Summa.
TdmKanne::TOpenItem ReferenceOpenItem(const ValitudViide &v)
{
    TdmKanne::TOpenItem item;
    item.ValKood = v.ValKood;
    item.AllkontoNr = v.AllkontoNr;
    item.Pool = v.Direction;
    item.KontoNr = v.KontoNrOut;
    item.ArveId = v.ArveId;
    item.Summa = v.DokVolg;
    item.KmKood = v.KmKood;
    item.LepingId = v.LepingId;
    item.ProjektId = v.ProjektId;
    item.RiigiKood = v.RiigiKood;
    return item;
}

// The references list and the open-references picker in turn, as the user
// switches between them; both keep their search while the choice lasts.
void ChooseOpenViide(TdmKanne::TViiteValik &v)
{
    ReferenceListClosing closing;
    // The results are cleared first, so a cancelled choice does not hand back values of an earlier
    // one. On return Pool is 0 for a pick from the list, 1 or 2 for one from the picker and -1 for
    // a cancel; Valitud is true only after the picker.
    v.ArveId.clear();
    v.Valitud = false;
    v.Kirjed.clear();
    // The picker needs an account, a sub-account and a currency. If one is lacking, the choice
    // starts in the list even when Pool asks for 2, and the list's debt buttons, which lead to the
    // picker, are not offered.
    const bool usable = !v.KontoNr.trimmed().isEmpty() && v.AllkontoNr > 0 && !v.ValKood.trimmed().isEmpty();
    int mode = v.Pool;
    if (!usable || mode < 0 || mode > 2) mode = 0;

    std::unique_ptr<TfmArvedList> list;
    std::unique_ptr<TfmAutoRefList> picker;
    std::vector<ValitudViide> chosen;
    for (;;) {
        if (mode == 0) {
            // The window is built and searched on the first visit only, so coming back from the
            // picker does not overwrite what the user has typed.
            if (!list) {
                list = NewReferenceList(v.Transaction);
                QString start = v.Otsing;
                if (!v.Nimi.isEmpty()) {
                    list->DefaultNimi = v.Nimi;
                    list->DefaultAllkontoNr = v.AllkontoNr;
                    if (start.trimmed().isEmpty()) start = v.Nimi;
                }
                ReferencePreSearch(*list, start);
            }
            list->ShowDebtButtons(usable);
            const int result = ui::execModal(list.get());
            if (result == ui::mrOk) {
                v.ArveId = list->ResultCode;
                v.Pool = 0;
                return;
            }
            // The closing code tells where to go next: from the list, mrAbort leads to mode 1 and
            // mrIgnore to mode 2. In the picker, mrRetry leads back to the list and mrIgnore swaps
            // modes 1 and 2.
            if (result == ui::mrAbort) {
                mode = 1;
                continue;
            }
            if (result == ui::mrIgnore) {
                mode = 2;
                continue;
            }
            v.Pool = -1;
            return;
        }

        if (!picker)
            picker.reset(TfmListBaas::NewList<TfmAutoRefList>(
                nullptr, registers::CompanyReadOnly(), false, v.Transaction));
        // The picker is kept between visits, but its keys are set again each time because the mode
        // may have changed.
        picker->KontoNr = v.KontoNr.trimmed();
        picker->AllkontoNr = v.AllkontoNr;
        picker->ValKood = v.ValKood.trimmed();
        // The two modes look for opposite signs: with a Saldo of 250, mode 1 searches for -250 and
        // mode 2 for 250.
        picker->OtsitavSumma = mode == 1 ? -v.Saldo : v.Saldo;
        picker->OtsitavValKood = v.SaldoVal;
        picker->Setup(mode);
        picker->HeadId = v.HeadId;
        picker->ReaId = v.ReaId;
        // The picker gets a pointer to this list, so it is emptied before each visit to drop
        // selections left from the last one. A null pointer stands for a single choice.
        chosen.clear();
        picker->ValitudViited = v.MitmikValik ? &chosen : nullptr;
        if (v.KoguVolgLubatud) picker->SetPutWholeDebt(v.KoguVolg);
        picker->KursiKuup = v.Kuup;
        picker->RunQuery(false);
        picker->panFilter->setVisible(!v.SelgitusFilter.isEmpty());
        if (!v.SelgitusFilter.isEmpty()) {
            picker->edMakseSelgitusFilt->setText(v.SelgitusFilter);
            if (picker->cbOtsiMakseSelgitusAutom->isChecked()) picker->SelectByAmount(v.SelgitusFilter);
        }
        picker->LocateReference(v.Otsing.trimmed());
        const int result = ui::execModal(picker.get());
        if (result == ui::mrOk) {
            v.ArveId = picker->ResultCode;
            v.Valitud = true;
            v.Pool = mode;
            if (v.KoguVolgLubatud) v.KoguVolg = picker->PutWholeDebt();
            if (v.MitmikValik) {
                for (const ValitudViide &item : chosen)
                    v.Kirjed.push_back(ReferenceOpenItem(item));
            } else {
                // A single choice is built from the picker's result fields and goes through the
                // same conversion, so the caller finds its items in Kirjed either way.
                ValitudViide one;
                one.ValKood = picker->ValKood;
                one.AllkontoNr = v.AllkontoNr;
                one.Direction = mode;
                one.KontoNrOut = picker->KontoNrOut;
                one.ArveId = picker->ResultCode;
                one.DokVolg = picker->DokVolg;
                one.KmKood = picker->KmKood;
                one.LepingId = picker->LepingId;
                one.ProjektId = picker->ProjektId;
                one.RiigiKood = picker->RiigiKood;
                v.Kirjed.push_back(ReferenceOpenItem(one));
            }
            return;
        }
        if (result == ui::mrRetry) {
            mode = 0;
            continue;
        }
        if (result == ui::mrIgnore) {
            mode = mode == 1 ? 2 : 1;
            continue;
        }
        // Any other way of closing the picker counts as a cancel and ends the whole choice,
        // without a return to the list.
        v.Pool = -1;
        return;
    }
}

} // namespace

namespace subledger
{

// Both registrations pass plain functions, so no object has to stay alive for them.
void InstallReferenceWindows()
{
    finders::InstallChooser(5, ChooseViideKind);
    TdmKanne::InstallViiteValija(ChooseOpenViide);
}

} // namespace subledger
