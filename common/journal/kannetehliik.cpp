// The interactive automatic entry: a transaction kind names a posting
// description, whose head group's variables the user answers in a dialog;
// the answers are checked against the description's own checks and the
// entry is built, posted or handed to the entry window. The dialog and the
// entry windows sit above this module and are reached through the windows
// the window library installs.

#include "common/dbcore/maindata.h"
#include "common/journal/kanne.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/streamstring.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QLineEdit>
#include <QWidget>

namespace
{

// The one set of windows is shared by the whole program and is empty until InstallTehLiikAknad
// fills it. As a function-local static it is built on first use, so installing works at any point
// of start-up.
TdmKanne::TTehLiikAknad &InstalledTehLiikAknad()
{
    static TdmKanne::TTehLiikAknad aknad;
    return aknad;
}

// Never returns, so a caller may go straight on to call the window it has just tested.
[[noreturn]] void TehLiikAknadPuuduvad(const QString &what)
{
    throw EAppError(what + QLatin1Char(' ') + _(QStringLiteral("ei ole saadaval")));
}

// Closes the reading query and rolls its transaction back, however the
// read ends.
void EndTehLiikRead(db::Query &query, db::Transaction &transaction)
{
    query.Close();
    // The transaction may not have begun when a read fails early, hence the test. These queries
    // only select, so the rollback loses nothing.
    if (transaction.InTransaction()) transaction.Rollback();
}

} // namespace

// Replaces the whole set rather than merging: a window left empty in the new set is gone, even if
// an earlier call had installed it.
void TdmKanne::InstallTehLiikAknad(TTehLiikAknad aknad)
{
    InstalledTehLiikAknad() = std::move(aknad);
}

// Answers for the question dialog only. The windows that show or repair an entry are tested
// separately, at the moment MakeKanneByTehLiik needs them.
bool TdmKanne::HasTehLiikAknad()
{
    return bool(InstalledTehLiikAknad().Kysi);
}

void TdmKanne::SetContInputDefaults(QWidget *dialog, TContInpVars *vars)
{
    if (!dialog || !vars) return;
    for (int i = 0; i < vars->Count(); ++i) {
        // The dialog's edits are found by name and position: variable 0 belongs to edEdit0,
        // variable 3 to edEdit3. A variable without such an edit is skipped, so renaming the edits
        // would silently lose the defaults.
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("edEdit%1").arg(i));
        if (!edit) continue;
        edit->setText((*vars)[i]->GetDefVal());
        edit->setToolTip(QString());
    }
}

// --- reading the description

bool TdmKanne::ReadTehLiik(const QString &tehLiikKood)
{
    // With KeepsTehLiik set, a description already held for this kind is used without touching the
    // database. The stored code was trimmed when it was saved below, so the argument is trimmed
    // for the comparison too.
    if (KeepsTehLiik && Konteering && !Konteering->TehLiikKood.isEmpty()
        && Konteering->TehLiikKood == tehLiikKood.trimmed())
        return true;
    // GetResOpt uses this same query with the same text, and whichever runs first sets it. A
    // changed column list must be changed in both places.
    if (quTehLiikLugeja.SQL.isEmpty())
        quTehLiikLugeja.setSQL(
            QStringLiteral("select KONT_ID, KONT_OMA, DOK_TYYP_KOOD, RES_OPT from TEH_LIIK "
                           "where TEH_LIIK_KOOD = :TEH_LIIK_KOOD"));
    int kontId = 0;
    int kontOma = 0;
    QString dokTyyp;
    {
        // Set up before the transaction starts, so an unknown kind or a failed open also ends the
        // read. The values are copied to locals because the query is closed when this block ends.
        auto end = rtl::onScopeExit([this] { EndTehLiikRead(quTehLiikLugeja, trTehLiikLugeja); });
        quTehLiikLugeja.Close();
        if (!trTehLiikLugeja.InTransaction()) trTehLiikLugeja.StartTransaction();
        quTehLiikLugeja.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setValue(tehLiikKood);
        quTehLiikLugeja.Open();
        if (quTehLiikLugeja.IsEmpty())
            throw EAppError(_(QStringLiteral("Ei leia tehinguliiki:")) + QLatin1Char(' ') + tehLiikKood);
        kontId = quTehLiikLugeja.FieldByName(QStringLiteral("KONT_ID"))->AsInteger();
        kontOma = quTehLiikLugeja.FieldByName(QStringLiteral("KONT_OMA"))->AsInteger();
        dokTyyp = quTehLiikLugeja.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed();
    }
    // Kinds are linked to descriptions by id, so two kinds may share one: a
    // description kept from another kind takes this kind's codes, or the
    // entry would carry the other kind's.
    const bool kept = Konteering && Konteering->KontId == kontId && Konteering->KontOma == kontOma;
    // A kept description also keeps the head group and the answer lists that point into it, since
    // only ReadKonteering clears them.
    if (!kept && !ReadKonteering(kontId, kontOma)) return false;
    if (!Konteering) return false;
    Konteering->DokTyypKood = dokTyyp;
    Konteering->TehLiikKood = tehLiikKood.trimmed();
    return true;
}

// Loads one posting description and makes it the current one. KONT_OMA picks the database: 1 is
// the main data, 2 the company. Anything else throws, as an undefined posting when the id is 0 as
// well, otherwise as an unexpected value: id 5 with KONT_OMA 0 gives the latter.
bool TdmKanne::ReadKonteering(int kontId, int kontOma)
{
    db::Database *db = nullptr;
    if (kontOma == 1)
        db = &Main.dbMainData;
    else if (kontOma == 2)
        db = &Main.dbFirma;
    else if (kontId == 0)
        throw EAppError(_(QStringLiteral("Konteering määramata")));
    else
        throw EAppError(_(QStringLiteral("Ootamatu %s väärtus")).replace(QStringLiteral("%s"), "iKONT_OMA"));

    auto end = rtl::onScopeExit([this] { EndTehLiikRead(quKonteeringuLugeja, trKonteeringuLugeja); });
    quKonteeringuLugeja.Close();
    // The previous description may have come from the other database, so a transaction still
    // running there is ended before the switch.
    if (trKonteeringuLugeja.InTransaction()) trKonteeringuLugeja.Rollback();
    trKonteeringuLugeja.setDefaultDatabase(db);
    quKonteeringuLugeja.setDatabase(db);
    if (quKonteeringuLugeja.SQL.isEmpty())
        quKonteeringuLugeja.setSQL(
            QStringLiteral("select KONT_SISU, KONTO_NIMI from KONTEERINGUD where KONT_ID = :KONT_ID "));
    trKonteeringuLugeja.StartTransaction();
    quKonteeringuLugeja.ParamByName(QStringLiteral("KONT_ID")).setValue(kontId);
    quKonteeringuLugeja.Open();
    // Thrown before anything is cleared, so a missing description leaves the current one and its
    // lists as they were.
    if (quKonteeringuLugeja.IsEmpty())
        throw EAppError(
            _(QStringLiteral("Ei leia konteeringukirjeldust:")) + QLatin1Char(' ') + QString::number(kontId));
    KonteeringNimi = quKonteeringuLugeja.FieldByName(QStringLiteral("KONTO_NIMI"))->AsString();

    // The head group and the lists point into the description being replaced.
    HeadGroup = nullptr;
    CurGroup = nullptr;
    HeadInpVars.reset();
    CurInpVars.reset();
    SetKonteering(nullptr, false);
    // The new description stays with the unique_ptr until it has loaded. If loading throws, it is
    // freed and the module is left with no description rather than a half-read one.
    auto desc = std::make_unique<ContDesc>();
    desc->LoadFromBytes(quKonteeringuLugeja.FieldByName(QStringLiteral("KONT_SISU"))->AsBytes());
    // ReadTehLiik compares this pair to tell whether the description in memory can serve another
    // kind.
    desc->KontId = kontId;
    desc->KontOma = kontOma;
    SetKonteering(desc.release(), true);
    return true;
}

// --- preparing and checking

void TdmKanne::PrepareKonteering()
{
    if (!Konteering) return;
    // Remembers whether the head group is made here. When MakeKanneByTehLiik has set it already,
    // the call comes down to the period check, and a failure must not throw away the user's
    // answers.
    const bool made = !HeadGroup;
    try {
        if (made) {
            HeadGroup = FindContVarGroup(*Konteering, HeaderGroupName);
            if (!HeadGroup) throw EAppError(_(QStringLiteral("Puudub konteeringu põhigrupp")));
            if (!trKanne.InTransaction()) trKanne.StartTransaction();
            // In batch mode quKandeReadBeforePost adds each row's debit and credit to the running
            // sums.
            BatchMode = true;
            NewContInputList(HeadGroup, HeadInpVars);
            try {
                InitContInpVars(HeadInpVars.get());
            } catch (const TEvalExpError &e) {
                throw EAppError(FormulaErrorText(e));
            }
        }
        const TransHeaderDesc &h = Konteering->Header;
        // A description that names no entry date variable gets no period check at all.
        if (const ContInpVar *kande = FindContInpVar(h.KandeKuupVar)) {
            QDate dokKuup;
            if (!h.DokKuupVar.isEmpty())
                if (const ContInpVar *dok = FindContInpVar(h.DokKuupVar)) {
                    const rtl::TDateTime v = dok->AsDateTime();
                    // A date value of 0 means no date, so dokKuup stays a null QDate, as it does
                    // when the description names no document date.
                    if (int(v) != 0) dokKuup = rtl::toQDate(v);
                }
            Main.AssertPeriodsOpen(dokKuup, rtl::toQDate(kande->AsDateTime()));
        }
    } catch (...) {
        // Only what this call made is undone, so the next call starts again from the group and its
        // initial values.
        if (made) {
            HeadGroup = nullptr;
            HeadInpVars.reset();
        }
        throw;
    }
}

bool TdmKanne::CheckContCondition(
    const QString &tingimus, const QString &teade, QStringList &teated, const QString &eesliide)
{
    const QString condition = tingimus.trimmed();
    // A variable without a condition never raises a message.
    if (condition.isEmpty()) return false;
    // The formula evaluator reads a condition only before a choice; one that
    // is a choice itself holds when it gives anything but 0.
    const QString formula
        = condition.contains(QLatin1Char('?')) ? condition : condition + QStringLiteral(" ? 1 : 0");
    // True means the condition holds and a message is due, not that the input passed. A condition
    // X > 100 is evaluated as X > 100 ? 1 : 0, so X = 150 gives 1 and a message, X = 50 gives 0
    // and none.
    if (EvalExpression(formula, vtFloat).AsDouble() == 0) return false;
    if (teade.trimmed().isEmpty()) {
        teated << eesliide + _(QStringLiteral("Puudub veateade"));
    } else {
        // Text between <# and #> is taken as a variable name and replaced by its present value, so
        // the message can quote what was typed.
        teated << ExpandTags(
            teade, [this](const QString &tag, bool &found) { return GetVarValue(tag, found); },
            QStringLiteral("<#"), QStringLiteral("#>"));
    }
    return true;
}

void TdmKanne::CheckContInpVars(int &vigu, int &hoiatusi, TContInpVars *vars, QStringList &teated)
{
    // The counts and messages start afresh on each call, so the correction loop sees the latest
    // answers only. A null list counts as no errors and no warnings.
    vigu = 0;
    hoiatusi = 0;
    teated.clear();
    if (!vars) return;
    const QString viga = _(QStringLiteral("VIGA:")) + QLatin1Char(' ');
    try {
        // Hidden variables first, so that their defaults see what was typed.
        for (ContInpVar *var : *vars)
            if (var->Hidden)
                var->Assign(
                    EvalExpression(var->GetDefVal(), var->DataType == vtUndefined ? vtText : var->DataType));
        const QString hoiatus = _(QStringLiteral("HOIATUS:")) + QLatin1Char(' ');
        for (ContInpVar *var : *vars) {
            // Errors and warnings are independent: a variable whose two conditions both hold adds
            // one to each count and two messages.
            if (CheckContCondition(var->GetCheckExpression(), var->GetCheckFailedMess(), teated, viga))
                ++vigu;
            if (CheckContCondition(var->GetWarnExpression(), var->GetWarnMess(), teated, hoiatus)) ++hoiatusi;
        }
        // Runs inside the try, so a closed period reaches the user as one more error line instead
        // of ending the entry.
        if (vars == HeadInpVars.get()) PrepareKonteering();
    } catch (const TEvalExpError &e) {
        // An exception stops the checking at that point: it counts as one error, and the variables
        // after it are checked only on the next round.
        teated << viga + FormulaErrorText(e);
        ++vigu;
    } catch (const std::exception &e) {
        const auto *app = dynamic_cast<const EAppError *>(&e);
        teated << viga + (app ? app->message() : QString::fromUtf8(e.what()));
        ++vigu;
    }
}

// --- the interactive entry

void TdmKanne::MakeKanneByTehLiik(const QString &tehLiikKood, bool *vabastaMoodul)
{
    // Always read afresh: the stored description may have changed.
    HeadGroup = nullptr;
    CurGroup = nullptr;
    HeadInpVars.reset();
    CurInpVars.reset();
    // Without a current description neither shortcut in ReadTehLiik can apply, so the database is
    // read.
    SetKonteering(nullptr, false);
    if (!ReadTehLiik(tehLiikKood)) return;

    // A copy, so the same windows serve this run to its end even if others are installed while a
    // dialog is open.
    const TTehLiikAknad aknad = InstalledTehLiikAknad();
    if (!aknad.Kysi) TehLiikAknadPuuduvad(_(QStringLiteral("Konteeringu sisestusdialoog")));
    auto clearHead = rtl::onScopeExit([this] { HeadGroup = nullptr; });
    try {
        BatchMode = true;
        HeadGroup = FindContVarGroup(*Konteering, HeaderGroupName);
        if (!HeadGroup) throw EAppError(_(QStringLiteral("Puudub konteeringu põhigrupp")));
        // Made once before the loop, so one list of variables serves each entry of a save-and-new
        // series.
        NewContInputList(HeadGroup, HeadInpVars);

        bool repeat = true;
        while (repeat) {
            // Each entry's total and group sums are its own.
            const double refLookupSum = Jooksvad.RefLookupSum;
            Jooksvad = TJooksvadSummad {};
            // The lookup sum is the one value carried over from entry to entry.
            Jooksvad.RefLookupSum = refLookupSum;

            const int headId = NewKanne(0);
            // Zero or a negative number is a failure code. The text of the last load error is
            // preferred, as it says more than the code.
            if (headId <= 0) throw EAppError(LastLoadError.isEmpty() ? GetResultText(headId) : LastLoadError);
            TContInputKysimus q;
            q.Vars = HeadInpVars.get();
            q.Caption = KonteeringNimi;
            q.KandeNr = quKandeHead.FieldByName(QStringLiteral("KANDE_NR"))->AsInteger();
            int vastus = aknad.Kysi(*this, q);
            // Any other answer, such as a closed dialog, drops the entry begun by NewKanne and
            // ends the series.
            if (vastus != cvSalvestaJaUus && vastus != cvSalvestaJaLopeta && vastus != cvNaita) {
                CancelKanne(true);
                break;
            }
            // The first answer decides whether another entry follows. After save-and-new, a
            // correction answered with save-and-finish still posts this entry and then starts the
            // next one.
            repeat = vastus == cvSalvestaJaUus;

            bool loobutud = false;
            for (;;) {
                int vigu = 0;
                int hoiatusi = 0;
                QStringList teated;
                // Checked again after each correction. The loop ends with no findings, with
                // warnings the user accepts, or with a cancelled entry.
                CheckContInpVars(vigu, hoiatusi, HeadInpVars.get(), teated);
                if (vigu == 0 && hoiatusi == 0) break;
                if (vigu == 0) {
                    const QString caption = _(QStringLiteral("Hoiatused.")) + QLatin1Char(' ')
                        + _(QStringLiteral("Kas teeme kande selliste andmetega?"));
                    if (ui::messageBox(
                            ui::mtConfirmation, caption, teated.join(QLatin1Char('\n')), ui::mbYesNo)
                        == ui::mrYes)
                        break;
                }
                // Mode 1 asks again after refused warnings, mode 3 after errors, which can't be
                // accepted.
                q.Mode = vigu == 0 ? 1 : 3;
                q.KandeNr = 0;
                q.Teated = teated;
                vastus = aknad.Kysi(*this, q);
                // Save-and-new is not taken here: like any unknown answer, it cancels the entry.
                if (vastus != cvSalvestaJaLopeta && vastus != cvNaita) {
                    CancelKanne(true);
                    loobutud = true;
                    break;
                }
                if (vastus == cvNaita) repeat = false;
            }
            // Cancelling a correction drops this entry only; with repeat still true the loop goes
            // on to a new one.
            if (loobutud) continue;

            Paritolu = ParitoluTehLiik;
            // The head comes first because quKandeReadNewRecord copies the currency, dates,
            // numbers and kind from it into each new row.
            FillKandeHeadFromDesc();
            MakeReadFromDesc(HeadGroup);
            if (vastus == cvNaita) {
                if (!aknad.Naita) TehLiikAknadPuuduvad(_(QStringLiteral("Kande aken")));
                aknad.Naita(*this);
                // The entry window now works on this module, so the caller must not free it. The
                // flag is written on this path only, so the caller sets it to true beforehand, or
                // passes null if it does not care.
                if (vabastaMoodul) *vabastaMoodul = false;
                break;
            }
            // Zero means posted. Otherwise the entry goes to the repair window with the code, and
            // with a text for the four codes below; for other codes the text is empty.
            const int tulemus = PostKanne(true);
            if (tulemus != 0) {
                if (!aknad.Paranda) TehLiikAknadPuuduvad(_(QStringLiteral("Kande aken")));
                QString info;
                switch (tulemus) {
                case -15:
                    info = _(QStringLiteral("Kanne pole tasakaalus"));
                    break;
                case -14:
                    info = _(QStringLiteral("Kandel puuduvad read"));
                    break;
                case -13:
                    info = _(QStringLiteral("Kandereal puudub konto"));
                    break;
                case -12:
                    info = _(QStringLiteral("Kandereal puudub summa"));
                    break;
                default:
                    break;
                }
                aknad.Paranda(*this, tulemus, info);
            }
        }
    } catch (const TEvalExpError &e) {
        // Formula errors raised while the entry is built leave as readable text; CheckContInpVars
        // has already turned its own into messages.
        throw EAppError(FormulaErrorText(e));
    }
}
