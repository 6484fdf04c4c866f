// The rules that keep an entry's head and rows consistent while it is being
// edited: base amounts follow the row-currency amounts and the day's rate,
// typed amounts and dates are read the way users type them, and the totals
// the window and the posting checks read are recomputed.

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/journal/kanne.h"
#include "common/shell/cachedrecords.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QDate>

#include <algorithm>

namespace
{

QString WithText(const QString &message, const QString &text)
{
    // The text goes in after translation, so the message is looked up with its %s still in place.
    QString out = message;
    return out.replace(QStringLiteral("%s"), text);
}

void ShowDateError(const QString &message)
{
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), message, ui::mbOK);
}

// Sets a flag for a scope and clears it on every exit.
class FlagScope
{
public:
    explicit FlagScope(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // The flag ends false whatever it was before, so an inner scope on the same flag also ends the
    // outer one. Code that may run under a raised flag has to save and restore it itself, as
    // MakeReadFromDesc does.
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
};

// Appends a handler after whatever another part of the module attached.
template <class Fn, class Mine> void ChainEvent(Fn &event, Mine mine)
{
    // The earlier handler is moved into the new one and runs first; if it throws, the added rule
    // does not run. Calling this twice with the same rule makes it run twice, which is why
    // attachment is tracked by NewRuleField.
    Fn prev = std::move(event);
    event = [prev = std::move(prev), mine = std::move(mine)](auto &arg) {
        if (prev) prev(arg);
        mine(arg);
    };
}

// The field, the first time the rules are attached to it; null when the
// dataset has no such field or it has its rules already (fields outlive a
// close and reopen of their dataset).
db::Field *NewRuleField(db::DataSet &ds, const char *name, std::vector<const db::Field *> &done)
{
    db::Field *f = ds.FindField(QLatin1String(name));
    // Fields are recognised by address, not by name, so one list serves both datasets: VAL_KOOD of
    // the head and VAL_KOOD of the rows are separate entries.
    if (!f || std::find(done.begin(), done.end(), f) != done.end()) return nullptr;
    done.push_back(f);
    return f;
}

// A typed amount as the amount fields read it: with an owner window an
// arithmetic expression, else a plain number; rounded to cents.
double ReadAmountText(const QString &text, bool withOwner)
{
    const QString t = text.trimmed();
    // With an owner "10/3" reads as 3.33. Without one the same text goes straight to the plain
    // number conversion and is refused.
    if (withOwner) {
        try {
            const double v = EvalFormulaValue(TFieldHandlers::NormalizeDecimalText(t), 0, -1, nullptr,
                nullptr, rtl::formatSettings().DecimalSeparator, nullptr, nullptr, QLatin1Char(';'), nullptr,
                nullptr, QLatin1Char('?'), QLatin1Char(':'), nullptr, QLatin1Char('$'));
            return RoundMoney(v);
        } catch (const TEvalExpError &) {
            // Not a formula: read below as a plain number.
        }
    }
    try {
        return RoundMoney(StrToFloatChecked(t));
    } catch (const EConvertError &) {
        // The conversion error is replaced by a translated message that quotes the trimmed text.
        throw EAppError(WithText(_(QStringLiteral("'%s' ei ole sobiv arv")), t));
    }
}

} // namespace

// --- wiring

void TdmKanne::InitFieldRules()
{
    // The rules are attached after opening, when the dataset's fields can be found. InitFieldRules
    // itself should run once per module, because the AfterOpen handlers are chained without a
    // check.
    ChainEvent(quKandeHead.AfterOpen, [this](db::DataSet &ds) {
        auto attach = [&](const char *name) { return NewRuleField(ds, name, FRuleFields); };
        if (db::Field *f = attach("KANDE_KUUP")) {
            f->OnSetText = [this](db::Field &field, const QString &text) {
                // A new date recalculates every row through UpdatePValKood, which moves through
                // the row dataset, so an open row is finished first: posted if it was changed,
                // dropped if not. If posting fails, the error is shown and the entry date stays as
                // it was.
                if (quKandeRead.Active() && quKandeRead.Editing()) {
                    try {
                        if (quKandeRead.Modified())
                            quKandeRead.Post();
                        else
                            quKandeRead.Cancel();
                    } catch (...) {
                        ui::showCurrentException();
                        return;
                    }
                }
                CheckDate(&field, text);
            };
            // Attached to the change and not to the typed text, so the base currency and the base
            // amounts follow the date whichever way it was written.
            ChainEvent(f->OnChange, [this](db::Field &) { UpdatePValKood(); });
        }
        if (db::Field *f = attach("DOK_KUUP")) {
            f->OnSetText = [this](db::Field &field, const QString &text) {
                if (!text.trimmed().isEmpty())
                    CheckDate(&field, text);
                else
                    field.setValue(quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"))->Value());
                UusKanne = false;
            };
        }
        if (db::Field *f = attach("MAKSE_KUUP")) {
            f->OnSetText = [this](db::Field &field, const QString &text) {
                const QString t = text.trimmed();
                if (t.isEmpty()) {
                    field.Clear();
                    return;
                }
                // Text with a sign is a number of days, anything else a date. With a document date
                // of 20 March, "+14" gives 3 April, while "14" is read by CheckDate.
                if (!t.startsWith(QLatin1Char('+')) && !t.startsWith(QLatin1Char('-'))) {
                    CheckDate(&field, text);
                    return;
                }
                bool ok = false;
                const int days = t.toInt(&ok);
                if (!ok) {
                    ShowDateError(WithText(
                        _(QStringLiteral("'%s' ei ole sobiv väärtus kuupäevale ega päevade arvule")), text));
                    return;
                }
                const db::Field *dok = quKandeHead.FieldByName(QStringLiteral("DOK_KUUP"));
                const db::Field *kande = quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"));
                // Days count from the document date, or from the entry date when there is none.
                // With neither the field stays unchanged and a message is shown.
                const db::Field *base = !dok->IsNull() ? dok : kande;
                if (base->IsNull()) {
                    ShowDateError(_(QStringLiteral("Lähtekuupäev väärtustamata")));
                    return;
                }
                field.setAsDate(base->AsDate().addDays(days));
            };
        }
        if (db::Field *f = attach("VAL_KOOD"))
            f->OnSetText
                = [](db::Field &field, const QString &text) { field.setAsString(text.trimmed().toUpper()); };
        if (db::Field *f = attach("DOK_TYYP"))
            ChainEvent(f->OnChange, [this](db::Field &) { UpdateDokKlass(); });
        if (db::Field *f = attach("PROJEKT_ID"))
            ChainEvent(f->OnChange, [this](db::Field &) { RefreshProjekt(); });
    });

    ChainEvent(quKandeRead.AfterOpen, [this](db::DataSet &ds) {
        // Amounts are kept with four decimals and shown in cents.
        for (const char *name : { "D_SUM_VAL", "K_SUM_VAL", "D_SUM", "K_SUM" })
            if (db::Field *amount = ds.FindField(QLatin1String(name));
                amount && amount->DisplayFormat.isEmpty())
                amount->DisplayFormat = QStringLiteral("#,##0.00");
        auto attach = [&](const char *name) { return NewRuleField(ds, name, FRuleFields); };
        // Both are null when the dataset is opened again with the same fields, so the blocks that
        // depend on them run only on the first attachment.
        db::Field *dVal = attach("D_SUM_VAL");
        db::Field *kVal = attach("K_SUM_VAL");
        if (dVal) {
            dVal->OnSetText = [this](db::Field &field, const QString &text) {
                SetSummaText(&field, quKandeRead.FindField(QStringLiteral("K_SUM_VAL")), text);
            };
            ChainEvent(dVal->OnChange, [this](db::Field &field) {
                // A row carries either debit or credit, so an amount here removes the other side.
                // The null test stops the clearing from going back and forth: the cleared side has
                // no amount and therefore clears nothing in return.
                if (!field.IsNull()) quKandeRead.FieldByName(QStringLiteral("K_SUM_VAL"))->Clear();
                CalcReaSumma(&field, quKandeRead.FieldByName(QStringLiteral("D_SUM")));
            });
        }
        if (kVal) {
            kVal->OnSetText = [this](db::Field &field, const QString &text) {
                SetSummaText(&field, quKandeRead.FindField(QStringLiteral("D_SUM_VAL")), text);
            };
            ChainEvent(kVal->OnChange, [this](db::Field &field) {
                // The debit's base amount is cleared here too, and only then is the credit's base
                // amount computed from the new value.
                if (!field.IsNull()) {
                    quKandeRead.FieldByName(QStringLiteral("D_SUM_VAL"))->Clear();
                    quKandeRead.FieldByName(QStringLiteral("D_SUM"))->Clear();
                }
                CalcReaSumma(&field, quKandeRead.FieldByName(QStringLiteral("K_SUM")));
            });
        }
        // What is typed as a base amount becomes the row-currency amount at
        // the row's rate, and the base then follows that amount as always,
        // so the two never disagree.
        auto baseRule = [this](const char *valName) {
            return [this, valName](db::Field &base, const QString &text) {
                db::Field *val = quKandeRead.FieldByName(QLatin1String(valName));
                if (text.trimmed().isEmpty()) {
                    val->Clear();
                    base.Clear();
                    return;
                }
                // The typed base amount may shift a little, because the row-currency amount is
                // rounded first: 100 at a rate of 3 becomes 33.33, and the base is then 99.99.
                const double summa = ReadAmountText(text, FOwner != nullptr);
                const double kurss = GetReaKurss();
                // The rate is a divisor below, so zero, negative and not-a-number values are all
                // stopped here.
                if (!(kurss > 0)) throw EAppError(_(QStringLiteral("Puudub valuutakurss")));
                val->setAsFloat(RoundMoney(summa / kurss));
                // Also when the amount was that already.
                CalcReaSumma(val, &base);
            };
        };
        if (db::Field *f = attach("D_SUM")) f->OnSetText = baseRule("D_SUM_VAL");
        if (db::Field *f = attach("K_SUM")) f->OnSetText = baseRule("K_SUM_VAL");
        if (db::Field *f = attach("VAL_KOOD")) {
            f->OnSetText
                = [](db::Field &field, const QString &text) { field.setAsString(text.trimmed().toUpper()); };
            ChainEvent(f->OnChange, [this](db::Field &) {
                // Both sides are recalculated because the rate depends on the row's currency. The
                // side without an amount just has its base cleared.
                CalcReaSumma(quKandeRead.FieldByName(QStringLiteral("K_SUM_VAL")),
                    quKandeRead.FieldByName(QStringLiteral("K_SUM")));
                CalcReaSumma(quKandeRead.FieldByName(QStringLiteral("D_SUM_VAL")),
                    quKandeRead.FieldByName(QStringLiteral("D_SUM")));
            });
        }
        if (db::Field *f = attach("PVAL_KOOD"))
            f->OnSetText = [this](db::Field &field, const QString &) {
                // Whatever is typed is ignored: a row's base currency can only be that of its
                // head.
                field.setValue(quKandeHead.FieldByName(QStringLiteral("PVAL_KOOD"))->Value());
            };
        if (db::Field *f = attach("KONTO_NR")) {
            f->OnSetText = [this](db::Field &, const QString &text) {
                const QString t = text.trimmed();
                // A blank account passes; -1 from GetKontoAKGID is the answer for an unknown one.
                if (!t.isEmpty() && GetKontoAKGID(t) == -1)
                    throw EAppError(_(QStringLiteral("Tundmatu konto: ")) + text);
            };
            f->OnGetText = [](const db::Field &field, bool) { return TdmKanne::TrimmedText(&field); };
        }
        // This handler hangs on the dataset and not on a field, so NewRuleField cannot guard it
        // directly. The test on the amount fields keeps it from being chained again at each
        // reopening.
        if (dVal || kVal) {
            ChainEvent(ds.BeforeEdit, [this](db::DataSet &rows) {
                // The account and the differences are noted before the edit begins, while the row
                // still has its old values. CalcKandeSummad carries them through its reset.
                Summad.AlgKontoNr = TdmKanne::TrimmedText(rows.FieldByName(QStringLiteral("KONTO_NR")));
                Summad.AlgReaVahe = db::col::number(rows, "D_SUM") - db::col::number(rows, "K_SUM");
                Summad.AlgReaValVahe
                    = db::col::number(rows, "D_SUM_VAL") - db::col::number(rows, "K_SUM_VAL");
            });
        }
    });
}

// --- owner and fields written for callers

void TdmKanne::SetOwner(QWidget *owner)
{
    if (owner == FOwner) return;
    // The owner is stored before the refresh because RefreshProjekt does nothing without one.
    // Removing the owner leaves the lookups open, but amounts are then read as plain numbers only.
    FOwner = owner;
    if (!owner) return;
    if (!quDokTyyp.Active()) quDokTyyp.Open();
    if (!quValuuta.Active()) quValuuta.Open();
    RefreshProjekt();
    CalcKandeSummad();
}

void TdmKanne::SetFieldText(db::Field *field, const QString &text)
{
    FlagScope own(OwnChange);
    // Stored as given: the typed-text rules are for what the user types.
    if (text.isEmpty())
        field->Clear();
    else
        field->setAsString(text);
}

void TdmKanne::SetReaFieldText(const QString &fieldName, const QString &text)
{
    FlagScope own(OwnChange);
    // The trimmed text decides whether anything is loaded and is what the loaders get, while the
    // field receives the text as given. Blank text is stored without loading.
    const QString t = text.trimmed();
    if (!t.isEmpty()) {
        // The account and the subaccount are loaded before the field is written, so an error in
        // loading leaves the old value. The other fields are written first and loaded afterwards.
        if (fieldName == QLatin1String("KONTO_NR"))
            LoadKontoAndmed(false, t);
        else if (fieldName == QLatin1String("ALLKONTO_NR"))
            LoadAllkontoInfo(false, t.toInt(), RowText("KONTO_NR"));
    }
    quKandeRead.FieldByName(fieldName)->setAsString(text);
    if (t.isEmpty()) return;
    if (fieldName == QLatin1String("ARVE_ID"))
        LoadArveData(false, t.toInt());
    else if (fieldName == QLatin1String("RVK_ID"))
        LoadRVKlassData(false, t);
    else if (fieldName == QLatin1String("LEPING_ID"))
        LoadLepingData(false, t.toInt());
    else if (fieldName == QLatin1String("PROJEKT_ID"))
        LoadProjektData(false, t.toInt());
    else if (fieldName == QLatin1String("PVK_KOOD"))
        LoadPVKlassData(false, t);
    else if (fieldName == QLatin1String("OMAKAPIT_KOOD"))
        LoadOmaKapitaliKlassData(false, t);
    else if (fieldName == QLatin1String("OBJKL_KOOD"))
        LoadObjKlassData(false, t);
    else if (fieldName == QLatin1String("TEGEVUSALA_KOOD"))
        LoadFirTegevusAlaData(false, t);
    else if (fieldName == QLatin1String("EMTAK_KOOD"))
        LoadFirEMTAKData(false, t);
    else if (fieldName == QLatin1String("MM_KOOD"))
        LoadMyygiMaksuData(false, t);
}

void TdmKanne::SetPartNimi(const QString &nimi)
{
    // The head is left in edit mode; posting it is up to the caller.
    if (!quKandeHead.Editing()) quKandeHead.Edit();
    quKandeHead.FieldByName(QStringLiteral("PART_NIMI"))->setAsString(nimi);
}

// --- totals

rtl::ScopeGuard<std::function<void()>> TdmKanne::WalkKandeRead()
{
    // The caller must keep the returned guard in a named variable for the whole walk. A discarded
    // result would restore the position and switch the controls on again at once.
    quKandeRead.DisableControls();
    const int current = quKandeRead.RecNo();
    return rtl::ScopeGuard<std::function<void()>>([this, current] {
        // The old position is restored only if there are still rows to stand on, but the controls
        // are enabled in any case, to match the DisableControls above.
        if (current >= 0 && quKandeRead.Active() && !quKandeRead.IsEmpty()) quKandeRead.setRecNo(current);
        quKandeRead.EnableControls();
    });
}

void TdmKanne::CalcKandeSummad()
{
    // These three describe the row before its edit and cannot be worked out again from the current
    // rows, so they survive the reset.
    const QString alg = Summad.AlgKontoNr;
    const double algVahe = Summad.AlgReaVahe, algValVahe = Summad.AlgReaValVahe;
    Summad = TKandeSummad {};
    Summad.AlgKontoNr = alg;
    Summad.AlgReaVahe = algVahe;
    Summad.AlgReaValVahe = algValVahe;
    if (quKandeRead.Active()) {
        // Without a head record the state stays -1, which counts as not editable, and the cash
        // totals are left out.
        int state = -1;
        if (quKandeHead.Active() && !quKandeHead.IsEmpty())
            state = quKandeHead.FieldByName(QStringLiteral("STATE"))->AsInteger();
        const bool editable = state == ksRedigeerimisel || state == ksUus;
        const auto walk = WalkKandeRead();
        db::Field *valKood = quKandeRead.FieldByName(QStringLiteral("VAL_KOOD"));
        db::Field *dSum = quKandeRead.FieldByName(QStringLiteral("D_SUM"));
        db::Field *kSum = quKandeRead.FieldByName(QStringLiteral("K_SUM"));
        db::Field *dVal = quKandeRead.FieldByName(QStringLiteral("D_SUM_VAL"));
        db::Field *kVal = quKandeRead.FieldByName(QStringLiteral("K_SUM_VAL"));
        db::Field *rvk = quKandeRead.FieldByName(QStringLiteral("RVK_ID"));
        db::Field *konto = quKandeRead.FieldByName(QStringLiteral("KONTO_NR"));
        QString kandeVal;
        for (quKandeRead.First(); !quKandeRead.Eof(); quKandeRead.Next()) {
            // The currency difference has meaning only while all rows share one currency. With
            // EUR, EUR and USD the third row sets SegaValuuta, summing stops, and the partial
            // figure is set to 0 after the loop.
            if (!Summad.SegaValuuta) {
                const QString val = TdmKanne::TrimmedText(valKood);
                if (kandeVal.isEmpty())
                    kandeVal = val;
                else if (val != kandeVal)
                    Summad.SegaValuuta = true;
                Summad.ValVahe += dVal->AsFloat() - kVal->AsFloat();
            }
            const double d = dSum->AsFloat(), k = kSum->AsFloat();
            Summad.Deebet += d;
            Summad.Kreedit += k;
            if (editable) {
                // A row with a cash flow class counts towards Rahavood whatever its account is.
                // One without a class counts towards RahaKontod, and only if its account is marked
                // OnRahaKonto.
                if (TdmKanne::TrimmedText(rvk).isEmpty()) {
                    const auto kontoAndmed = GetKontoAndmed(TdmKanne::TrimmedText(konto));
                    if (kontoAndmed && kontoAndmed->OnRahaKonto) Summad.RahaKontod += d - k;
                } else {
                    Summad.Rahavood += d - k;
                }
            }
        }
    }
    if (Summad.SegaValuuta) Summad.ValVahe = 0;
    Summad.Vahe = Summad.Deebet - Summad.Kreedit;
    // Listeners are called once the entry's totals are ready. The figures for the current row are
    // computed after this, so a handler cannot rely on them.
    if (OnSummadChanged) OnSummadChanged(this);
    Summad.ReaVahe = 0;
    Summad.VaheIlmaReata = 0;
    CalcReaVahe();
}

void TdmKanne::CalcReaVahe()
{
    // A row being inserted is not yet part of the totals, so the whole difference is already the
    // difference without it.
    if (quKandeRead.State() == db::DataSetState::Insert) {
        Summad.VaheIlmaReata = Summad.Vahe;
        return;
    }
    if (!quKandeRead.Active() || quKandeRead.IsEmpty()) {
        Summad.ReaVahe = 0;
        Summad.VaheIlmaReata = Summad.Vahe;
        return;
    }
    Summad.ReaVahe = quKandeRead.FieldByName(QStringLiteral("D_SUM"))->AsFloat()
        - quKandeRead.FieldByName(QStringLiteral("K_SUM"))->AsFloat();
    // With a debit row of 100 and the current row a credit of 60, Vahe is 40 and ReaVahe is -60,
    // so the entry without this row differs by 100.
    Summad.VaheIlmaReata = Summad.Vahe - Summad.ReaVahe;
}

// --- amounts and rates

void TdmKanne::CalcReaSumma(db::Field *valField, db::Field *baseField)
{
    // When the caller already has the row open, the change joins that edit and the caller posts.
    // Otherwise the edit is opened, posted and, on an error, cancelled here.
    const bool began = !quKandeRead.Editing();
    if (began) quKandeRead.Edit();
    try {
        // An empty amount is dealt with before the rate is asked for, so a row without a currency
        // can be cleared without GetReaKurss throwing.
        if (valField->IsNull()) {
            baseField->Clear();
        } else {
            const double kurss = GetReaKurss();
            // A row amount of 50 at a rate of 1.1 gives a base of 55. With no usable rate the base
            // is emptied, so that no amount from an earlier rate remains.
            if (kurss > 0)
                baseField->setAsFloat(RoundMoney(kurss * valField->AsFloat()));
            else
                baseField->Clear();
        }
        if (began) quKandeRead.Post();
    } catch (...) {
        if (began && quKandeRead.Editing()) quKandeRead.Cancel();
        throw;
    }
}

void TdmKanne::SetSummaText(db::Field *field, db::Field *, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        // Blank text removes the amount instead of storing 0. Clearing the opposite side is left
        // to the field's change rule.
        field->Clear();
        return;
    }
    field->setAsFloat(ReadAmountText(text, FOwner != nullptr));
}

QString TdmKanne::GetPValKood(rtl::TDateTime kuup)
{
    QDate d;
    // Only the whole-day part is compared, so 0 stands for the date of the current entry. Without
    // an entry, or without its date, GetBaseCurrency receives an invalid date.
    if (int(kuup) == 0) {
        if (quKandeHead.Active() && !quKandeHead.IsEmpty())
            d = quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"))->AsDate();
    } else {
        d = rtl::toQDate(kuup);
    }
    return Main.GetBaseCurrency(d);
}

void TdmKanne::UpdatePValKood()
{
    if (!quKandeHead.Active() || quKandeHead.IsEmpty()) return;
    db::Field *headPVal = quKandeHead.FieldByName(QStringLiteral("PVAL_KOOD"));
    const QString pval = GetPValKood(0);
    // The head is touched only when the code differs, and posted only if the edit was begun here,
    // since this usually runs from a change inside the user's own edit.
    if (TdmKanne::TrimmedText(headPVal) != pval) {
        const bool began = !quKandeHead.Editing();
        if (began) quKandeHead.Edit();
        headPVal->setAsString(pval);
        if (began) quKandeHead.Post();
    }
    if (!quKandeRead.Active() || quKandeRead.IsEmpty()) return;
    const auto walk = WalkKandeRead();
    db::Field *rowPVal = quKandeRead.FieldByName(QStringLiteral("PVAL_KOOD"));
    db::Field *dVal = quKandeRead.FieldByName(QStringLiteral("D_SUM_VAL"));
    db::Field *kVal = quKandeRead.FieldByName(QStringLiteral("K_SUM_VAL"));
    db::Field *dSum = quKandeRead.FieldByName(QStringLiteral("D_SUM"));
    db::Field *kSum = quKandeRead.FieldByName(QStringLiteral("K_SUM"));
    // The rows are recalculated even when the base currency is the same, because a new entry date
    // can bring another rate.
    for (quKandeRead.First(); !quKandeRead.Eof(); quKandeRead.Next()) {
        if (TdmKanne::TrimmedText(rowPVal) != pval) {
            // The new base currency must be in the row before the amounts are computed, as
            // GetReaKurss reads it from there. With the row already open, both calculations join
            // this edit and one Post below stores them.
            if (!quKandeRead.Editing()) quKandeRead.Edit();
            rowPVal->setAsString(pval);
        }
        CalcReaSumma(kVal, kSum);
        CalcReaSumma(dVal, dSum);
        if (quKandeRead.Editing()) quKandeRead.Post();
    }
}

double TdmKanne::GetReaKurss()
{
    const db::Field *kuup = quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"));
    // The date and the row currency are required: without them no rate can be looked up, so the
    // caller's change stops with a message.
    if (kuup->IsNull()) throw EAppError(_(QStringLiteral("Sisesta kande kuupaev!")));
    const QString val = RowText("VAL_KOOD");
    if (val.isEmpty()) throw EAppError(_(QStringLiteral("Sisesta rea valuuta!")));
    const QString pval = RowText("PVAL_KOOD");
    const QDate d = kuup->AsDate();
    // Equal currencies give 1 without looking up a rate, so a row in the base currency needs no
    // rate for the day.
    const double kurss = val == pval ? 1.0 : Main.Rates->GetCrossRate(Main.CompanyCode, val, d, pval);
    if (kurss > 0) return kurss;
    // The answer is returned unchecked, so callers test for a rate above 0 before they use it.
    return AskKurss(Main.CompanyCode, val, pval, rtl::toDateTime(d));
}

double TdmKanne::GetKursMainData(const QString &valuuta, const QString &pvaluuta, rtl::TDateTime kuup)
{
    const double kurss = Main.Rates->GetCrossRate(Main.CompanyCode, valuuta, rtl::toQDate(kuup), pvaluuta);
    // Only a negative rate leads to the question; 0 is returned to the caller as it is.
    if (kurss < 0) return AskKurss(Main.CompanyCode, valuuta, pvaluuta, kuup);
    return kurss;
}

double TdmKanne::GetYmardusTapsus(const QString &valuuta)
{
    return Main.GetRoundingPrecision(valuuta);
}

// --- dates

void TdmKanne::CheckDate(db::Field *field, const QString &text)
{
    const QString filtered = FilterDateText(text, KuupEraldaja);
    const QDate d = rtl::dateFromText(filtered);
    // A refused date is reported in a message and not by an exception. The method then returns
    // normally with the field unchanged, so callers cannot tell refusal from success.
    if (!d.isValid()) {
        ShowDateError(WithText(_(QStringLiteral("'%s' ei ole sobiv väärtus kuupäevale")), text));
        return;
    }
    // A negative limit turns the question off. With a limit of 30, a date 45 days ahead gives -45
    // and one 45 days back gives 45, and both ask for confirmation.
    if (LubatudPaevadeErinevus >= 0) {
        const qint64 days = d.daysTo(QDate::currentDate());
        if (days > LubatudPaevadeErinevus || days < -LubatudPaevadeErinevus) {
            const int answer = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                _(QStringLiteral("Kuupäev on ootamatult erinev tänasest, kas oled kindel?")), ui::mbYesNo);
            if (answer != ui::mrYes) return;
        }
    }
    // An equal date is not written again, which spares the recalculation of all rows that a change
    // of the entry date sets off.
    if (field->IsNull() || field->AsDate() != d) field->setAsDate(d);
}

void TdmKanne::SetDateFromInputVar(db::Field *field, const QString &varName)
{
    if (varName.isEmpty()) return;
    ContInpVar *var = FindContInpVar(varName);
    // No value and null are different here: a variable without a value leaves the field alone,
    // while one explicitly set to null clears it.
    if (!var || !var->HasValue()) return;
    if (var->IsNull())
        field->Clear();
    else
        field->setAsDate(rtl::toQDate(var->AsDateTime()));
}

// --- document type, project, commit

QString TdmKanne::GetDokTyypNimi(const QString &kood)
{
    QString t = kood.trimmed();
    // A blank code means the type of the current entry.
    if (t.isEmpty() && quKandeHead.Active() && !quKandeHead.IsEmpty())
        t = TdmKanne::TrimmedText(quKandeHead.FieldByName(QStringLiteral("DOK_TYYP")));
    // These codes get their names without a query, and in each pair both codes share one name.
    if (t == QLatin1String("MYA") || t == QLatin1String("OAR")) return _(QStringLiteral("Arve"));
    if (t == QLatin1String("KSO") || t == QLatin1String("KVO")) return _(QStringLiteral("Kassaorder"));
    if (t == QLatin1String("SMK") || t == QLatin1String("VMK")) return _(QStringLiteral("Maksekorraldus"));
    quDokNimi.Close();
    quDokNimi.ParamByName(QStringLiteral("DOK_TYYP_KOOD")).setValue(t);
    quDokNimi.Open();
    auto closeQuery = rtl::onScopeExit([this] { quDokNimi.Close(); });
    // The name is copied out before the guard closes the query. A code with no record or a blank
    // name is returned as its own name.
    const QString nimi = quDokNimi.IsEmpty()
        ? QString()
        : TdmKanne::TrimmedText(quDokNimi.FieldByName(QStringLiteral("DOK_TYYP_NIMI")));
    return nimi.isEmpty() ? t : nimi;
}

void TdmKanne::UpdateDokKlass()
{
    const QString t = TdmKanne::TrimmedText(quKandeHead.FieldByName(QStringLiteral("DOK_TYYP")));
    if (t.isEmpty()) {
        ViiteOtsinguPool = -1;
        return;
    }
    const int klass = Main.Caches->GetDokTypeClass(t);
    // Classes 1 and 2 change places: class 1 gives 2 and class 2 gives 1, while other values pass
    // through. A document type left blank gives -1. MakeReaViide sets the same member for its own
    // searches.
    ViiteOtsinguPool = klass == 1 ? 2 : klass == 2 ? 1 : klass;
}

void TdmKanne::RefreshProjekt()
{
    if (!FOwner) return;
    const db::Field *f = quKandeHead.Active() ? quKandeHead.FindField(QStringLiteral("PROJEKT_ID")) : nullptr;
    const int projektId = f && !f->IsNull() ? f->AsInteger() : 0;
    // The query is left alone when it is open for the same project. The parameter alone would not
    // show that, because it keeps its value after a close.
    if (quProjekt.Active()
        && quProjekt.ParamByName(QStringLiteral("PROJEKT_ID")).Value().toInt() == projektId)
        return;
    quProjekt.Close();
    // Without a project the query stays closed, so no earlier project's data remains on show.
    if (projektId >= 1) {
        quProjekt.ParamByName(QStringLiteral("PROJEKT_ID")).setValue(projektId);
        quProjekt.Open();
    }
}

void TdmKanne::CommitByPref(int kind)
{
    const auto &prefs = ProgramPreferences();
    if (!prefs) return;
    // Each kind of document has its own preference, and a kind other than 1, 2 or 3 commits
    // nothing.
    const bool commit = (kind == 1 && prefs->CommitEntries) || (kind == 2 && prefs->CommitWarehouseDocuments)
        || (kind == 3 && prefs->CommitCashDocuments);
    // CommitRetaining makes the work permanent but keeps the transaction going, so the datasets
    // that use it can stay open.
    if (commit && trKanne.Active()) trKanne.CommitRetaining();
}
