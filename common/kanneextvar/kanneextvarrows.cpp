// The entry rows of the module: each row template of a description group
// becomes rows of KANDE_READ through one prepared insert whose parameters
// hold the row being made. Formulas, contract currencies, references and
// the running totals of the description meet here.

#include "common/dbcore/maindata.h"
#include "common/kanneextvar/kanneextvar.h"
#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"

#include <utility>

namespace
{

// The contract-currency forms of a row's currency field.
bool RowLeasingCurrency(const QString &text, const char *name)
{
    // Matches the bare name or the same name wrapped as <#name#>, character for character, so the
    // caller has to trim the text first. A formula that merely contains the name does not match
    // and is evaluated like other currency formulas.
    const QString plain = QString::fromLatin1(name);
    return text == plain || text == QStringLiteral("<#") + plain + QStringLiteral("#>");
}

// A field holding nothing but spaces counts as unset, so its formula is not evaluated.
bool RowFieldSet(const QString &field)
{
    return !field.trimmed().isEmpty();
}

// A fix that keeps succeeding would ask the user without end.
constexpr int RowInsertRetries = 10;

} // namespace

// Hands out the live parameter of the insert statement, not a copy: what is set here is what later
// steps of the same row read back, until the next row clears or overwrites it.
db::Param &TdmKanneExtVar::RowParam(const char *name)
{
    return sqlInsertKandeRida.ParamByName(QLatin1String(name));
}

// Ends with a line break so that the error's own text starts on a new line. Without a loaded
// description the name stays empty, so this can be called from any error path.
QString TdmKanneExtVar::RowErrorHead(const TRowDesc &row) const
{
    const QString nimi = Konteering ? Konteering->Name.trimmed() : QString();
    return _(QStringLiteral("Konteering:")) + QLatin1Char(' ') + nimi + QStringLiteral(", ")
        + _(QStringLiteral("Rida:")) + QLatin1Char(' ') + row.ReaNimi.trimmed() + QStringLiteral("\r\n");
}

// Turns each template of the group into zero, one or several rows by calling MakeRida, which
// queues them; nothing is inserted here. A failure ends the whole group, and the error leaves with
// the template named in front.
void TdmKanneExtVar::MakeReadFromDesc(TContVarGroup *group)
{
    if (!group) return;
    for (const TRowDesc *row : group->Rows) {
        try {
            if (RowFieldSet(row->UseCond) && EvalExpression(row->UseCond, vtFloat).AsDouble() == 0) continue;
            // Done once per template and not per repeat, so the current sums run on over the
            // repeated rows and a repeat condition can test what has been reached so far.
            Jooksvad.ClearCurrent();
            for (int made = 1;; ++made) {
                MakeRida(*row);
                // Tested after the row is made: a used template gives at least one row, and the
                // condition sees that row's amounts. With the limit at 10000, row 10000 is still
                // made, and the error comes if the condition then asks for another.
                if (!RowFieldSet(row->RepeatCond) || EvalExpression(row->RepeatCond, vtFloat).AsDouble() == 0)
                    break;
                if (made >= MaxRowRepeats)
                    throw EAppError(_(QStringLiteral("Rida kordub üle %1 korra, kordamise tingimus ei lõpe"))
                                        .arg(MaxRowRepeats));
            }
        } catch (const TEvalExpError &e) {
            // The reference transaction is still open here when a find-or-add failed between its
            // start and its commit. Left open, it would be picked up by the next lookup, which
            // starts one only when none is active.
            if (trUusViide.Active()) trUusViide.Rollback();
            throw EAppError(RowErrorHead(*row) + FormulaErrorText(e));
        } catch (const db::DbError &e) {
            // A database error is passed on as a DbError, not turned into an EAppError like the
            // others, so its codes survive.
            if (trUusViide.Active()) trUusViide.Rollback();
            throw RowDbError(e, *row);
        } catch (const EAppError &e) {
            if (trUusViide.Active()) trUusViide.Rollback();
            throw EAppError(RowErrorHead(*row) + e.message());
        } catch (const std::exception &e) {
            if (trUusViide.Active()) trUusViide.Rollback();
            throw EAppError(RowErrorHead(*row) + QString::fromUtf8(e.what()));
        }
    }
}

// Builds one row in the insert statement's parameters, then copies them to the queue. The order
// matters: the currency may need the contract, the reference search needs the sub-account and
// currency, and the amounts come last because the reference may change the account and supply a
// sum.
void TdmKanneExtVar::MakeRida(const TRowDesc &row)
{
    auto evalText = [this](const QString &expression) { return EvalExpression(expression, vtText).AsText(); };
    // A field evaluated when it is set and written when its value is.
    auto setOptional = [&](const char *name, const QString &field) {
        // A formula that gives blank text leaves the parameter NULL rather than an empty string.
        if (!RowFieldSet(field)) return;
        const QString value = evalText(field);
        if (!value.trimmed().isEmpty()) RowParam(name).setAsString(value);
    };

    db::SqlStatement &s = sqlInsertKandeRida;
    // Optional fields are written only when they have a value, so without this a row would inherit
    // codes from the row before it.
    s.params().clearValues();
    RowParam("HEAD_ID").setValue(BuildHeadId());
    // The account is written also when it is empty: the database refuses a
    // row without one, with the template named.
    RowParam("KONTO_NR").setAsString(evalText(row.Konto));
    setOptional("ALLKONTO_NR", row.Allkonto);
    setOptional("RVK_ID", row.RVKlass);
    setOptional("LEPING_ID", row.LepingVar);
    setOptional("PROJEKT_ID", row.ProjektVar);
    const db::Param &headProjekt = sqlUpdKandePais.ParamByName(QStringLiteral("PROJEKT_ID"));
    // The head's project is used when the template has no project formula at all. A formula that
    // evaluates to blank keeps the row without a project.
    if (!RowFieldSet(row.ProjektVar) && !headProjekt.IsNull())
        RowParam("PROJEKT_ID").setValue(headProjekt.Value());
    setOptional("KM_KOOD", row.KMMaar);
    setOptional("RIIGI_KOOD", row.Riik);
    if (Main.UsesAssetClasses) setOptional("PVK_KOOD", row.PVKlass);
    setOptional("OMAKAPIT_KOOD", row.OmaKapitaliKlass);
    setOptional("OBJKL_KOOD", row.ObjKlass);
    setOptional("TEGEVUSALA_KOOD", row.FirTegevusAla);
    setOptional("EMTAK_KOOD", row.FirEMTAK);
    setOptional("MM_KOOD", row.MyygiMaksuLiik);
    if (Main.StateAccounting) {
        setOptional("R_ALLIKAS_KOOD", row.RRmtpAllikas);
        setOptional("R_RAHAVOO_KOOD", row.RRmtpRvKood);
        setOptional("R_TEGEVUSALA_KOOD", row.RRmtpTegAla);
        setOptional("R_TEH_PART_KOOD", row.RRmtpTehPart);
    }

    // The currency; a contract form takes the row's contract, or without one
    // the first contract looked up so far.
    QString valuuta;
    // The currency is sought in order: the template's formula or contract form, the description's
    // default, then GetPValKood. A contract form that finds no contract stays blank and so falls
    // through to the next source.
    if (RowFieldSet(row.ValVar)) {
        const QString valVar = row.ValVar.trimmed();
        const bool graafVal = RowLeasingCurrency(valVar, "$Y$_LEP_VAL");
        if (graafVal || RowLeasingCurrency(valVar, "$Y$_LEP_ARVE_VAL")) {
            const int lepingId = GetReaLepingId();
            if (RowParam("LEPING_ID").IsNull()) {
                if (!LepValList.empty())
                    valuuta = graafVal ? LepValList.front()->GraafVal : LepValList.front()->ArvVal;
            } else {
                valuuta = graafVal ? GetLepingGraafVal(lepingId) : GetLepingArvVal(lepingId);
            }
        } else {
            valuuta = evalText(row.ValVar);
        }
    }
    if (valuuta.trimmed().isEmpty() && Konteering) valuuta = Konteering->Header.DefVal.trimmed();
    if (valuuta.trimmed().isEmpty()) valuuta = GetPValKood(0);
    RowParam("VAL_KOOD").setAsString(valuuta);

    setOptional("REA_SELGITUS", row.ReaString);
    // Has to stand before the amounts: a chosen open item leaves its sum in Jooksvad.RefLookupSum,
    // where the amount formulas below can use it.
    MakeRidaViide(row);

    // Both sides are settled before the totals grow, so that a debit the
    // credit replaces is not counted.
    bool onDeebet = false, onKreedit = false;
    double dVal = 0, kVal = 0;
    if (RowFieldSet(row.Dsumma)) {
        dVal = RoundMoney(EvalExpression(row.Dsumma, vtFloat).AsDouble());
        onDeebet = true;
    }
    // A row ends up on one side. Debit 100 with credit 0 stays debit 100; debit 100 with credit 40
    // becomes credit 40 and debit 0. With no debit formula, a credit of 0 still makes a credit
    // row.
    if (RowFieldSet(row.Ksumma)) {
        const double summa = RoundMoney(EvalExpression(row.Ksumma, vtFloat).AsDouble());
        if (summa != 0 || !onDeebet) {
            onDeebet = false;
            dVal = 0;
            onKreedit = true;
            kVal = summa;
        }
    }
    double dSum = 0, kSum = 0;
    // The rate is asked for after the currency and reference are settled, and multiplies the
    // already rounded currency amount: 100 at a rate of 1.5 gives 150 in base currency.
    if (onDeebet || onKreedit) {
        const double kurss = GetReaKurss();
        if (onDeebet) dSum = RoundMoney(dVal * kurss);
        if (onKreedit) kSum = RoundMoney(kurss * kVal);
    }
    // The side a row does not use holds 0, as every other entry's rows do:
    // the journal's sums and the reports' filters never meet a NULL there.
    RowParam("D_SUM_VAL").setAsFloat(dVal);
    RowParam("D_SUM").setAsFloat(dSum);
    RowParam("K_SUM_VAL").setAsFloat(kVal);
    RowParam("K_SUM").setAsFloat(kSum);
    // The totals grow when the row is made, not when it is inserted, so the formulas of the
    // following rows and the repeat condition already include it.
    Jooksvad.TotalD += dSum;
    Jooksvad.TotalK += kSum;
    Jooksvad.CurrentD += dSum;
    Jooksvad.CurrentK += kSum;
    Jooksvad.CurrentDVal += dVal;
    Jooksvad.CurrentKVal += kVal;
    Jooksvad.GroupD += dSum;
    Jooksvad.GroupK += kSum;
    Jooksvad.GroupDVal += dVal;
    Jooksvad.GroupKVal += kVal;

    // Written once the head is posted (InsertOotelRead).
    TOotelRida ootel { &row, {} };
    const db::Params &values = sqlInsertKandeRida.params();
    ootel.values.reserve(values.Count());
    // Values are stored by position, NULLs included, and InsertOotelRead puts them back by the
    // same positions. The statement's parameter list must therefore not change in between.
    for (int i = 0; i < values.Count(); ++i)
        ootel.values.push_back(values[i].Value());
    FOotelRead.push_back(std::move(ootel));
    if (!RowParam("ALLKONTO_NR").IsNull()) FAllkontoga = true;
    ++FRidu;
    FDeebet += dSum;
    FKreedit += kSum;
}

// Fills ARVE_ID according to ViiteOtsing: 0 takes the formula's value as it is, 4 finds or adds a
// reference by name, and other modes ask the user. A blank result leaves ARVE_ID NULL and the row
// is still made.
void TdmKanneExtVar::MakeRidaViide(const TRowDesc &row)
{
    if (row.ViiteOtsing == 0) {
        if (!RowFieldSet(row.ViideVar)) return;
        const QString viide = EvalExpression(row.ViideVar, vtText).AsText();
        if (!viide.trimmed().isEmpty()) RowParam("ARVE_ID").setAsString(viide);
        return;
    }

    QString nimi;
    if (RowFieldSet(row.ViideVar)) {
        nimi = EvalExpression(row.ViideVar, vtText).AsText();
    } else {
        // Default name from sub-account and document number: 12 and 345 give "12-345", and without
        // a sub-account just "345".
        const db::Param &ak = RowParam("ALLKONTO_NR");
        nimi = ak.IsNull() ? QString() : ak.AsString();
        if (!nimi.isEmpty()) nimi += QLatin1Char('-');
        const db::Param &dokNr = sqlUpdKandePais.ParamByName(QStringLiteral("DOK_TEG_NR"));
        if (!dokNr.IsNull()) nimi += dokNr.AsString();
    }

    if (row.ViiteOtsing == 4) {
        // The find-or-add runs and commits in its own transaction, apart from the entry's. Rolling
        // back the entry therefore does not remove a new reference, which is why its id is noted
        // in NewViited.
        if (!trUusViide.Active()) trUusViide.StartTransaction();
        quUusViide.Close();
        quUusViide.ParamByName(QStringLiteral("NIMI")).setValue(nimi);
        quUusViide.Open();
        const int arveId = quUusViide.FieldByName(QStringLiteral("ARVE_ID"))->AsInteger();
        const bool lisatud = quUusViide.FieldByName(QStringLiteral("LISATUD"))->AsInteger() != 0;
        quUusViide.Close();
        trUusViide.Commit();
        // A reference made for an entry that is then given up goes with it.
        if (lisatud) NewViited.push_back(arveId);
        RowParam("ARVE_ID").setAsInteger(arveId);
        return;
    }

    // Modes 1 to 3: the user chooses among the references or open items.
    ViiteOtsinguPool = row.ViiteOtsing == 1 ? -1 : row.ViiteOtsing == 2 ? 2 : 1;
    const db::Param &ak = RowParam("ALLKONTO_NR");
    TViiteValik v;
    v.Transaction = &trKanne;
    v.Nimi = nimi;
    v.KontoNr = GetReaKontoNr();
    v.AllkontoNr = ak.IsNull() ? 0 : ak.Value().toInt();
    v.ValKood = RowParam("VAL_KOOD").AsString().trimmed();
    v.HeadId = BuildHeadId();
    v.Kuup = GetKandeKuup(0);
    v.Pool = ViiteOtsinguPool;
    ChooseViide(v);
    if (v.Pool == 1 || v.Pool == 2) ViiteOtsinguPool = v.Pool;
    if (v.ArveId.trimmed().isEmpty()) return;

    // With no item selected an empty one stands in, so its blank codes change nothing on the row
    // below.
    const TOpenItem item = v.Valitud && !v.Kirjed.empty() ? v.Kirjed.front() : TOpenItem {};
    const QString konto = v.Valitud && !v.Kirjed.empty() ? item.KontoNr.trimmed() : v.KontoNr.trimmed();
    if (!konto.isEmpty() && konto != GetReaKontoNr()) RowParam("KONTO_NR").setAsString(konto);
    // Overwrites a value the template gave when the item has a different one; a blank in the item
    // never erases what the row holds.
    auto setIfOther = [this](const char *name, const QString &value) {
        const db::Param &p = RowParam(name);
        if (!value.trimmed().isEmpty()
            && value.trimmed() != (p.IsNull() ? QString() : p.AsString().trimmed()))
            RowParam(name).setAsString(value.trimmed());
    };
    setIfOther("KM_KOOD", item.KmKood);
    setIfOther("LEPING_ID", item.LepingId);
    setIfOther("PROJEKT_ID", item.ProjektId);
    // Unlike the codes above, this one only fills a gap: a value set by the template wins over the
    // item's.
    if (!item.RiigiKood.trimmed().isEmpty() && RowParam("RIIGI_KOOD").IsNull())
        RowParam("RIIGI_KOOD").setAsString(item.RiigiKood.trimmed());
    Jooksvad.RefLookupSum = item.Summa;
    RowParam("ARVE_ID").setAsString(v.ArveId.trimmed());
}

// Reads the account from the statement as it stands, so it must be called before another row's
// values are loaded.
db::DbError TdmKanneExtVar::RowDbError(const db::DbError &e, const TRowDesc &row)
{
    // The server's codes stay, so that callers still branch on them.
    const db::Param &konto = RowParam("KONTO_NR");
    return e.withContext(RowErrorHead(row) + QLatin1Char('(') + _(QStringLiteral("konto nr:"))
        + QLatin1Char(' ') + (konto.IsNull() ? QString() : konto.AsString()) + QLatin1Char(')'));
}

// Writes the queued rows in the order they were made and returns the number answered for the last
// one, or 0 when there were none.
int TdmKanneExtVar::InsertOotelRead()
{
    int kandeNr = 0;
    db::Params &values = sqlInsertKandeRida.params();
    // The queue is emptied before the first insert, so a failure midway leaves no rows behind to
    // slip into the next entry.
    for (const TOotelRida &ootel : std::exchange(FOotelRead, {})) {
        for (int i = 0; i < values.Count(); ++i)
            values[i].setValue(ootel.values[size_t(i)]);
        try {
            kandeNr = InsertRida();
        } catch (const db::DbError &e) {
            throw RowDbError(e, *ootel.desc);
        }
    }
    return kandeNr;
}

// Runs the insert and, when a handler reports that it dealt with a missing code, runs it again
// with the same parameters.
int TdmKanneExtVar::InsertRida()
{
    // A code the company lacks may be added from the common database; the
    // row is then inserted again.
    for (int attempt = 0;; ++attempt) {
        try {
            sqlInsertKandeRida.ExecQuery();
            // No returned row or a NULL number is answered as 0, the value for an unknown entry
            // number.
            const int kandeNr = sqlInsertKandeRida.Eof() || sqlInsertKandeRida.IsNull(0)
                ? 0
                : sqlInsertKandeRida.AsInteger(0);
            sqlInsertKandeRida.Close();
            return kandeNr;
        } catch (const db::DbError &e) {
            // Attempts count from 0, so there is one first try and at most 10 repeats; the
            // eleventh failure goes to the caller without asking the user again.
            if (attempt >= RowInsertRetries) throw;
            auto text = [this](const char *name) {
                const db::Param &p = RowParam(name);
                return p.IsNull() ? QString() : p.AsString().trimmed();
            };
            if (HandleKontoFKError(e, text("KONTO_NR"))) continue;
            if (HandleRVKlassFKError(e, text("RVK_ID"))) continue;
            QString kmKood = text("KM_KOOD");
            const QString enne = kmKood;
            // The handler may put another code into kmKood. It is then written to the parameter,
            // since the repeated insert would otherwise fail on the old one.
            if (HandleKMKoodFKError(e, kmKood)) {
                if (kmKood != enne) RowParam("KM_KOOD").setAsString(kmKood);
                continue;
            }
            // An error no handler took care of goes up unchanged; InsertOotelRead adds the
            // template and account.
            throw;
        }
    }
}
