// Entries built from posting descriptions: the input variables of the
// description's groups, the head and rows made from its templates, and the
// driver that walks the groups over the source document's rows.
//
// Expressions reach the module's evaluator through EvalExpression, which a
// derived module may replace.

#include "common/journal/kanne.h"

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/streamstring.h"
#include "platform/db/dberror.h"
#include "platform/rtl/scopeguard.h"

#include <QDate>

namespace
{

const QString DescTagOpen = QStringLiteral("<#");
const QString DescTagClose = QStringLiteral("#>");

// The prefix of an error that left a row template.
QString DescRowPrefix(const ContDesc *desc, const TRowDesc &row)
{
    // A missing description leaves the name blank instead of failing, since this runs while
    // another error is being reported. The prefix ends in a line break, so the original message
    // starts on a third line.
    const QString name = desc ? desc->Name.trimmed() : QString();
    return QStringLiteral("Konteering: ") + name + QStringLiteral("\nRida: ") + row.ReaNimi.trimmed()
        + QLatin1Char('\n');
}

bool IsLeasingCurrencyVar(const QString &text, const char *name)
{
    // The comparison is exact, so the caller trims first. Both the bare name and the tagged form
    // match: $Y$_LEP_VAL and <#$Y$_LEP_VAL#> are the same variable here.
    const QString plain = QString::fromLatin1(name);
    return text == plain || text == DescTagOpen + plain + DescTagClose;
}

} // namespace

// --- the description and its input variables

void TdmKanne::SetKonteering(ContDesc *desc, bool owned)
{
    // Replacing the description deletes the one held in KonteeringOwned. Setting the same owned
    // pointer again must not reset it, because that would delete the object about to be used.
    if (KonteeringOwned.get() != desc) KonteeringOwned.reset(owned ? desc : nullptr);
    // The same description handed back as not owned is released without being deleted; from then
    // on the caller must keep it alive while Konteering points to it.
    if (!owned && KonteeringOwned.get() == desc) (void)KonteeringOwned.release();
    Konteering = desc;
}

void TdmKanne::NewContInputList(ContVarGroup *group, std::unique_ptr<TContInpVars> &slot)
{
    // The new list is completed before it replaces the slot, so a failure while copying
    // definitions leaves the old list in place. A null group gives an empty list, not a null one.
    auto list = std::make_unique<TContInpVars>();
    if (group)
        for (const ContVariableDesc *definition : group->Variables)
            list->Insert(new ContInpVar(*definition), -1);
    slot = std::move(list);
}

ContInpVar *TdmKanne::FindContInpVar(const QString &name)
{
    // A variable of the current group hides one of the same name in the head group. Outside a
    // group CurInpVars is null and the head list alone answers.
    if (CurInpVars)
        if (ContInpVar *var = CurInpVars->FindObject(name)) return var;
    if (HeadInpVars) return HeadInpVars->FindObject(name);
    return nullptr;
}

void TdmKanne::InitContInpVars(TContInpVars *vars)
{
    if (!vars) return;
    for (ContInpVar *var : *vars) {
        // Each variable is cleared just before it is filled, in list order. While one is being
        // filled, those after it still hold what the previous source row gave them.
        var->Clear();
        if (var->Hidden) {
            // A hidden variable is never asked of the source: its default is an expression,
            // evaluated anew for each source row, so an empty one is an error in the description.
            // An undefined data type is evaluated as text.
            const QString expression = var->GetDefVal();
            if (expression.trimmed().isEmpty())
                throw EAppError(QStringLiteral("TdmKanne::Hidden GetContVar without sDefVal"));
            var->Assign(EvalExpression(expression, var->DataType == vtUndefined ? vtText : var->DataType));
        } else {
            GetContVar(var);
        }
    }
}

// --- the source contract

bool TdmKanne::FirstInGroup(TContVarGroup *group)
{
    // The group walk has no built-in source. Either the handler is attached or a derived module
    // supplies the method, and reaching the throw means that neither was done.
    if (OnFirstInGroup) return OnFirstInGroup(group);
    throw EAppError(QStringLiteral("TdmKanne::FirstInGroup direct call"));
}

bool TdmKanne::NextInGroup(TContVarGroup *group)
{
    if (OnNextInGroup) return OnNextInGroup(group);
    throw EAppError(QStringLiteral("TdmKanne::NextInGroup direct call"));
}

void TdmKanne::GetContVar(TContInpVar *var)
{
    if (OnGetContVar) return OnGetContVar(var);
    throw EAppError(QStringLiteral("TdmKanne::GetContVar direct call"));
}

// --- running totals

void TdmKanne::AddJooksvadSummad(double dSum, double kSum, double dSumVal, double kSumVal)
{
    // Outside a build the totals stay untouched. During one the same amounts go to three spans:
    // the whole build, the row template being repeated and the group being walked.
    // MakeKanneFromDesc and MakeReadFromDesc start each span anew.
    if (!BatchMode) return;
    Jooksvad.TotalD += dSum;
    Jooksvad.TotalK += kSum;
    Jooksvad.CurrentD += dSum;
    Jooksvad.CurrentK += kSum;
    Jooksvad.CurrentDVal += dSumVal;
    Jooksvad.CurrentKVal += kSumVal;
    Jooksvad.GroupD += dSum;
    Jooksvad.GroupK += kSum;
    Jooksvad.GroupDVal += dSumVal;
    Jooksvad.GroupKVal += kSumVal;
}

// --- references added while building

void TdmKanne::DropNewViited(int headId)
{
    if (NewViited.empty()) return;
    // The list is emptied before any deletion, so an error below cannot leave the ids to be
    // dropped a second time by a later build.
    const std::vector<int> ids = std::move(NewViited);
    NewViited.clear();
    // Only a reference that no row of another entry took since it was added
    // goes; the rows of the entry given up may still be visible here when
    // its cancellation is not committed yet.
    db::TransactionScope scope(trUusViide, db::TransactionScope::Join);
    db::SqlStatement drop(&trUusViide);
    // The reference id is bound under two names, once for the row to delete and once for the
    // search of its users. HEAD_ID leaves out the rows of the entry being given up, which would
    // otherwise keep the reference alive.
    drop.setSQL(QStringLiteral("DELETE FROM ARVE A WHERE A.ARVE_ID = :ARVE_ID AND NOT EXISTS (SELECT 1 FROM "
                               "KANDE_READ R WHERE R.ARVE_ID = :KASUTUS_ID AND R.HEAD_ID <> :HEAD_ID)"));
    for (int id : ids) {
        drop.ParamByName(QStringLiteral("ARVE_ID")).setValue(id);
        drop.ParamByName(QStringLiteral("KASUTUS_ID")).setValue(id);
        drop.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        drop.ExecQuery();
        drop.Close();
    }
    scope.commit();
}

// --- the head

void TdmKanne::FillKandeHeadFromDesc()
{
    if (!Konteering) throw EAppError(_(QStringLiteral("Puudub konteeringu põhigrupp")));
    const TransHeaderDesc &h = Konteering->Header;
    // An edit the caller had already begun is not cancelled on failure, only one begun here. On
    // success the head is posted in both cases.
    const bool startedEdit = !quKandeHead.Editing();
    if (startedEdit) quKandeHead.Edit();
    try {
        auto field = [this](const char *name) { return quKandeHead.FieldByName(QLatin1String(name)); };
        auto expand = [this](const QString &text) {
            return ExpandTags(
                text, [this](const QString &tag, bool &found) { return GetVarValue(tag, found); },
                DescTagOpen, DescTagClose);
        };
        // A variable's text, else the template with its tags expanded.
        auto varOrTemplate = [this, &expand](const QString &name) {
            // A variable that exists but has no value yields empty text; its name is not then
            // tried as a template. Only a name that matches no variable is expanded.
            if (const ContInpVar *var = FindContInpVar(name))
                return var->HasValue() ? var->AsString() : QString();
            return expand(name);
        };

        if (Paritolu > 0)
            field("PARITOLU")->setAsInteger(Paritolu);
        else
            field("PARITOLU")->Clear();
        // The dates come before the currency because GetPValKood(0) below reads the base currency
        // for KANDE_KUUP from this same head. A variable that is unknown or has no value leaves
        // its date as it was.
        if (!h.KandeKuupVar.isEmpty()) SetDateFromInputVar(field("KANDE_KUUP"), h.KandeKuupVar);
        if (!h.DokKuupVar.isEmpty()) SetDateFromInputVar(field("DOK_KUUP"), h.DokKuupVar);
        if (!h.MakseKuupVar.isEmpty()) SetDateFromInputVar(field("MAKSE_KUUP"), h.MakseKuupVar);
        if (!h.KandeSelgitus.isEmpty()) SetFieldText(field("KANDE_SELGITUS"), expand(h.KandeSelgitus));
        // When the description names a project variable and it comes out empty, the project
        // already in the head stays and DefProjekt is not consulted. Without such a variable
        // DefProjekt is written, and an empty one clears the field.
        if (!h.ProjektVar.isEmpty()) {
            const QString projekt = varOrTemplate(h.ProjektVar);
            if (!projekt.isEmpty()) SetFieldText(field("PROJEKT_ID"), projekt);
        } else {
            SetFieldText(field("PROJEKT_ID"), h.DefProjekt.trimmed());
        }
        SetFieldText(field("DOK_TYYP"), Konteering->DokTyypKood);
        SetFieldText(field("TEH_LIIK"), Konteering->TehLiikKood);

        // The currency is taken from the variable, then from the description's default, then from
        // the base currency of the entry date; the first that is not empty wins.
        QString valuuta;
        if (!h.ValVar.isEmpty())
            if (const ContInpVar *var = FindContInpVar(h.ValVar); var && var->HasValue())
                valuuta = var->AsString();
        if (valuuta.isEmpty()) valuuta = h.DefVal.trimmed();
        if (valuuta.isEmpty()) valuuta = GetPValKood(0);
        SetFieldText(field("VAL_KOOD"), valuuta);

        if (!h.DokTegNrVar.isEmpty())
            if (const ContInpVar *var = FindContInpVar(h.DokTegNrVar))
                SetFieldText(field("DOK_TEG_NR"), var->HasValue() ? var->AsString() : QString());
        if (!h.DokTegNimiVar.isEmpty()) SetFieldText(field("DOK_TEG_NIMI"), expand(h.DokTegNimiVar));
        if (!h.PartNimiVar.isEmpty()) {
            const QString nimi = varOrTemplate(h.PartNimiVar);
            if (!nimi.isEmpty()) SetFieldText(field("PART_NIMI"), nimi);
        }
        if (Konteering->ImpSessId > 0) field("IMP_SESS_ID")->setAsInteger(Konteering->ImpSessId);
        quKandeHead.Post();
    } catch (...) {
        if (startedEdit && quKandeHead.Editing()) quKandeHead.Cancel();
        throw;
    }
}

// --- the rows

void TdmKanne::MakeReadFromDesc(TContVarGroup *group)
{
    if (!group) return;
    auto evalText = [this](const QString &expression) { return EvalExpression(expression, vtText).AsText(); };
    auto evalNumber
        = [this](const QString &expression) { return EvalExpression(expression, vtFloat).AsDouble(); };
    auto rowField = [this](const char *name) { return quKandeRead.FieldByName(QLatin1String(name)); };
    // A template field evaluated when it is not empty and written when its
    // trimmed result is not empty.
    auto setOptional = [&](const char *fieldName, const QString &expression) {
        if (expression.isEmpty()) return;
        const QString value = evalText(expression).trimmed();
        if (!value.isEmpty()) SetReaFieldText(QLatin1String(fieldName), value);
    };

    for (const TRowDesc *row : group->Rows) {
        try {
            // An empty condition means the template is always used. A result of 0 skips the
            // template, including its repetitions.
            if (!row->UseCond.isEmpty() && evalNumber(row->UseCond) == 0) continue;
            // Cleared once per template and not per repetition, so the Current totals run over all
            // rows that one template makes.
            Jooksvad.ClearCurrent();
            for (;;) {
                quKandeRead.Append();
                // The account is stored as evaluated: the base set-text rule of
                // the field only checks typed text and leaves storing it to
                // the windows that replace it.
                {
                    // The expression is evaluated before OwnChange is raised, so the flag covers
                    // just the write. The old value is put back, not false, as an outer caller may
                    // have set it.
                    const QString konto = evalText(row->Konto).trimmed();
                    const bool ownChange = OwnChange;
                    OwnChange = true;
                    auto restore = rtl::onScopeExit([this, ownChange] { OwnChange = ownChange; });
                    if (konto.isEmpty())
                        rowField("KONTO_NR")->Clear();
                    else
                        rowField("KONTO_NR")->setAsString(konto);
                }
                // The account has to be in the row already: SetReaFieldText passes the row's
                // KONTO_NR along when it loads the subaccount's data.
                setOptional("ALLKONTO_NR", row->Allkonto);
                setOptional("RVK_ID", row->RVKlass);
                setOptional("LEPING_ID", row->LepingVar);
                // The head's project is inherited only when the template names none. A project
                // expression that evaluates to blank does not fall back to the head.
                if (!row->ProjektVar.isEmpty()) {
                    setOptional("PROJEKT_ID", row->ProjektVar);
                } else {
                    const db::Field *headProjekt = quKandeHead.FieldByName(QStringLiteral("PROJEKT_ID"));
                    if (headProjekt->IsNull())
                        rowField("PROJEKT_ID")->Clear();
                    else
                        rowField("PROJEKT_ID")->setAsInteger(headProjekt->AsInteger());
                }
                setOptional("KM_KOOD", row->KMMaar);
                setOptional("RIIGI_KOOD", row->Riik);
                if (Main.UsesAssetClasses) setOptional("PVK_KOOD", row->PVKlass);
                setOptional("OMAKAPIT_KOOD", row->OmaKapitaliKlass);
                setOptional("OBJKL_KOOD", row->ObjKlass);
                setOptional("TEGEVUSALA_KOOD", row->FirTegevusAla);
                setOptional("EMTAK_KOOD", row->FirEMTAK);
                setOptional("MM_KOOD", row->MyygiMaksuLiik);
                if (Main.StateAccounting) {
                    setOptional("R_ALLIKAS_KOOD", row->RRmtpAllikas);
                    setOptional("R_RAHAVOO_KOOD", row->RRmtpRvKood);
                    setOptional("R_TEGEVUSALA_KOOD", row->RRmtpTegAla);
                    setOptional("R_TEH_PART_KOOD", row->RRmtpTehPart);
                }

                // The currency must precede the amounts, since writing an amount computes its base
                // amount through GetReaKurss, which throws on a row without a currency. It follows
                // LEPING_ID because ReaValuuta may ask for the row's contract.
                SetReaFieldText(QStringLiteral("VAL_KOOD"), ReaValuuta(*row));
                setOptional("REA_SELGITUS", row->ReaString);
                MakeReaViide(*row);

                // The row may no longer be open after the reference step. Then no amounts are
                // written and nothing is posted, but the repeat condition is still tested.
                if (quKandeRead.Editing()) {
                    if (!row->Dsumma.isEmpty())
                        rowField("D_SUM_VAL")->setAsFloat(RoundMoney(evalNumber(row->Dsumma)));
                    // Credit is written after debit, and the change rule of K_SUM_VAL clears the
                    // debit side. A template that gives both therefore ends with the credit amount
                    // alone.
                    if (!row->Ksumma.isEmpty())
                        rowField("K_SUM_VAL")->setAsFloat(RoundMoney(evalNumber(row->Ksumma)));
                    if ((row->ViiteOtsing == 2 || row->ViiteOtsing == 3) && !rowField("ARVE_ID")->IsNull())
                        SetDefaultRVKlass(true);
                    quKandeRead.Post();
                }
                // Tested after the post, so a used template makes at least one row and the
                // condition can depend on that row. Nothing else bounds the loop: the expression
                // has to reach 0.
                if (row->RepeatCond.isEmpty() || evalNumber(row->RepeatCond) == 0) break;
            }
        } catch (const TEvalExpError &e) {
            if (quKandeRead.Editing()) quKandeRead.Cancel();
            throw EAppError(DescRowPrefix(Konteering, *row) + e.message());
        } catch (const db::DbError &e) {
            QString text = DescRowPrefix(Konteering, *row);
            if (quKandeRead.Editing()) {
                // The account number is read before Cancel, which discards the row that holds it.
                // The database codes are passed on so that callers can still tell the errors
                // apart.
                text += QLatin1Char('(') + _(QStringLiteral("konto nr:")) + QLatin1Char(' ')
                    + rowField("KONTO_NR")->AsString() + QStringLiteral(")\n");
                quKandeRead.Cancel();
            }
            throw db::DbError(text + e.message(), e.sqlCode(), e.gdsCode());
        } catch (const EAppError &e) {
            if (quKandeRead.Editing()) quKandeRead.Cancel();
            throw EAppError(DescRowPrefix(Konteering, *row) + e.message());
        } catch (...) {
            if (quKandeRead.Editing()) quKandeRead.Cancel();
            throw;
        }
    }
}

QString TdmKanne::ReaValuuta(const TRowDesc &row)
{
    const QString valVar = row.ValVar.trimmed();
    QString valuuta;
    const bool graafVal = IsLeasingCurrencyVar(valVar, "$Y$_LEP_VAL");
    if (graafVal || IsLeasingCurrencyVar(valVar, "$Y$_LEP_ARVE_VAL")) {
        // The row's own contract decides. Without one the first entry of LepValList serves, and if
        // that list is empty too, the currency falls through to the description's default and then
        // to the base currency.
        const int lepingId = GetReaLepingId();
        if (lepingId > 0)
            valuuta = graafVal ? GetLepingGraafVal(lepingId) : GetLepingArvVal(lepingId);
        else if (!LepValList.empty())
            valuuta = graafVal ? LepValList.front()->GraafVal : LepValList.front()->ArvVal;
    } else if (!valVar.isEmpty()) {
        valuuta = EvalExpression(row.ValVar, vtText).AsText();
    }
    if (valuuta.isEmpty() && Konteering) valuuta = Konteering->Header.DefVal.trimmed();
    if (valuuta.isEmpty()) valuuta = GetPValKood(0);
    return valuuta;
}

void TdmKanne::MakeReaViide(const TRowDesc &row)
{
    // With no search the expression must give the reference's id itself, not its name, since
    // SetReaFieldText converts the text to a number to load the reference.
    if (row.ViiteOtsing == 0) {
        if (row.ViideVar.isEmpty()) return;
        const QString viide = EvalExpression(row.ViideVar, vtText).AsText().trimmed();
        if (!viide.isEmpty()) SetReaFieldText(QStringLiteral("ARVE_ID"), viide);
        return;
    }
    QString nimi;
    if (!row.ViideVar.isEmpty()) {
        nimi = EvalExpression(row.ViideVar, vtText).AsText();
    } else {
        // Without an expression the name is built from the row and the head: subaccount 12 and
        // document number 345 give "12-345", and with no subaccount just "345". ALLKONTO_NR must
        // be written before this point.
        const db::Field *ak = quKandeRead.FieldByName(QStringLiteral("ALLKONTO_NR"));
        if (!ak->IsNull()) nimi = ak->AsString() + QLatin1Char('-');
        nimi += quKandeHead.FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString();
    }
    // This kind gets an id from the query whether or not the reference existed before; LISATUD
    // tells whether it was added now.
    if (row.ViiteOtsing == 4) {
        int arveId = 0;
        bool lisatud = false;
        {
            db::TransactionScope scope(trUusViide, db::TransactionScope::Join);
            quUusViide.Close();
            quUusViide.ParamByName(QStringLiteral("NIMI")).setValue(nimi);
            quUusViide.Open();
            arveId = quUusViide.FieldByName(QStringLiteral("ARVE_ID"))->AsInteger();
            lisatud = quUusViide.FieldByName(QStringLiteral("LISATUD"))->AsInteger() != 0;
            quUusViide.Close();
            scope.commit();
        }
        // Only references added by this call are remembered. One that existed before must not
        // reach DropNewViited if the build is given up.
        if (lisatud) NewViited.push_back(arveId);
        quKandeRead.FieldByName(QStringLiteral("ARVE_ID"))->setAsInteger(arveId);
        return;
    }
    // Kind 1 gives -1, kind 2 gives 2 and kind 3 gives 1. The value stays set after the search.
    ViiteOtsinguPool = row.ViiteOtsing == 1 ? -1 : row.ViiteOtsing == 2 ? 2 : 1;
    ChooseRowViide(QString(), nimi, row.ViiteOtsing != 1, true);
}

// --- the driver

void TdmKanne::MakeKanneFromDesc(bool post)
{
    BatchMode = true;
    // RefLookupSum is carried across the reset; all other running totals start from new.
    const double refLookupSum = Jooksvad.RefLookupSum;
    Jooksvad = TJooksvadSummad {};
    Jooksvad.RefLookupSum = refLookupSum;
    NewViited.clear();

    // A build left unfinished gives the rows' insert back before another starts.
    EndHeadBeforeRows();
    // Whatever way the build ends, the lists go, and an entry that was to be
    // posted and did not end valid is given up with the references it added.
    auto finish = [this, post](bool failed) {
        if (failed) EndHeadBeforeRows();
        HeadInpVars.reset();
        CurInpVars.reset();
        HeadGroup = nullptr;
        CurGroup = nullptr;
        try {
            // The state is checked even after a build without errors, so posting that ended in
            // another state also gives the entry up. With post false nothing is cancelled or kept
            // here, and the added references stay listed in NewViited.
            if (post && GetKandeState() != ksKehtiv) {
                // The head id is read before CancelKanne because DropNewViited needs it after the
                // cancellation.
                const int headId = CurrentHeadId();
                CancelKanne(true);
                DropNewViited(headId);
            } else if (post) {
                KeepNewViited();
            }
        } catch (...) {
            BatchMode = false;
            if (!failed) throw;
            return; // the error that ended the build is the one to report
        }
        BatchMode = false;
    };

    try {
        // A caller may prepare the head group and fill its variables beforehand; then their values
        // are used as they are. Both are dropped when the build ends, so they must be prepared
        // again for the next one.
        if (!HeadGroup || !HeadInpVars) {
            HeadGroup = Konteering ? FindContVarGroup(*Konteering, HeaderGroupName) : nullptr;
            if (!HeadGroup) throw EAppError(_(QStringLiteral("Puudub konteeringu põhigrupp")));
            NewContInputList(HeadGroup, HeadInpVars);
            InitContInpVars(HeadInpVars.get());
        }
        // The head is filled first because rows copy its project and take their rate from its
        // date. It is then posted ahead of the rows, and the head group's own rows come before
        // those of other groups.
        FillKandeHeadFromDesc();
        PostHeadBeforeRows();
        MakeReadFromDesc(HeadGroup);
        for (ContVarGroup *group : Konteering->Groups) {
            if (group == HeadGroup || group->Name == HeaderGroupName || group->Rows.Count() == 0) continue;
            Jooksvad.ClearGroup();
            CurGroup = group;
            NewContInputList(group, CurInpVars);
            const bool summary = group->Name == SummaryGroupName;
            // For a source with three records FirstInGroup and two NextInGroup calls return true
            // and the third NextInGroup returns false, so the templates run three times. The
            // summary group asks the source for no records and runs once.
            if (!summary && !FirstInGroup(group)) continue;
            do {
                InitContInpVars(CurInpVars.get());
                MakeReadFromDesc(group);
            } while (!summary && NextInGroup(group));
        }
        // Posting stays inside the try, so its failure passes through finish(true) like a failure
        // of the build itself.
        if (post) PostKanne();
    } catch (const TEvalExpError &e) {
        finish(true);
        throw EAppError(e.message());
    } catch (...) {
        finish(true);
        throw;
    }
    // This call is outside the try, so an error raised by the clean-up leaves directly and finish
    // does not run twice.
    finish(false);
}
