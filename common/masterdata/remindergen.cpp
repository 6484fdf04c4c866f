// Reminder letters to debtors: the debtors as at a date from the company
// database, the user's look over them, and one letter per partner and
// currency, each with its fee invoice when the kind bills one.

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/reminders.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <optional>

namespace
{

// The old currency and the one that replaced it from the changeover on;
// before it the debts stay in their own currencies.
QVariant oldCurrency(const QDate &asAt)
{
    // The changeover day itself counts as after: an as-at date of 2010-12-31 gives null,
    // 2011-01-01 gives EEK. Both the debtor query and the letter procedure take the value as
    // VANA_VAL.
    return asAt >= QDate(2011, 1, 1) ? QVariant(QStringLiteral("EEK")) : QVariant();
}
QVariant newCurrency(const QDate &asAt)
{
    // Uses the same cut-off as oldCurrency, so the pair is either both null or both set. If only
    // one of the two dates were moved, a query could get an old currency without its replacement.
    return asAt >= QDate(2011, 1, 1) ? QVariant(QStringLiteral("EUR")) : QVariant();
}

} // namespace

// Answers for the row the debtor list stands on, so moving the cursor changes the answer. A closed
// or empty list excludes nobody.
bool TdmLaduMainData::IsReminderRowExcluded()
{
    db::DataSet &debtors = Reminders->quOtsiLResProbl;
    if (!debtors.Active() || debtors.IsEmpty()) return false;
    // Looked up with FindField because the column may be absent from the select. The value is then
    // null, which the other overload takes as permission.
    const db::Field *allows = debtors.FindField(QStringLiteral("VS_SAAB_MEENUTUSKIRJU"));
    return IsReminderRowExcluded(db::col::integer(debtors, "PART_ID"), db::col::trimmed(debtors, "VAL_KOOD"),
        db::col::trimmed(debtors, "VOLA_SEIS_KOOD"), allows ? allows->Value() : QVariant());
}

bool TdmLaduMainData::IsReminderRowExcluded(
    int partId, const QString &valKood, const QString &debtState, const QVariant &allows)
{
    db::MemTable &choices = Reminders->tamOtsiLResProblOff;
    // The user's own choice comes first and settles the matter both ways: TEE_KIRI 1 lets a letter
    // go even to a debtor whose debt state forbids it, 0 stops one whose state allows it. The debt
    // state is asked only when no choice is stored for this partner and currency.
    if (choices.Active() && !choices.IsEmpty()
        && choices.Locate(QStringLiteral("PART_ID;VAL_KOOD"), { partId, valKood }))
        return db::col::integer(choices, "TEE_KIRI") == 0;
    // A state that does not say is taken as allowing letters.
    return !debtState.isEmpty() && !allows.isNull() && allows.toInt() == 0;
}

// Stores the choice for the current debtor row. It is kept per partner and currency, so a partner
// who owes in two currencies can get a letter for one and not for the other.
void TdmLaduMainData::SetReminderRowExcluded(bool excluded)
{
    db::DataSet &debtors = Reminders->quOtsiLResProbl;
    if (!debtors.Active() || debtors.IsEmpty()) return;
    if (!Reminders->tamOtsiLResProblOff.Active()) Reminders->tamOtsiLResProblOff.CreateDataSet();
    const int partId = db::col::integer(debtors, "PART_ID");
    const QString valKood = db::col::trimmed(debtors, "VAL_KOOD");
    // An existing choice is edited, not added again, so there stays one row per partner and
    // currency for IsReminderRowExcluded to find.
    if (Reminders->tamOtsiLResProblOff.Locate(QStringLiteral("PART_ID;VAL_KOOD"), { partId, valKood })) {
        Reminders->tamOtsiLResProblOff.Edit();
    } else {
        Reminders->tamOtsiLResProblOff.Append();
        Reminders->tamOtsiLResProblOff.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(partId);
        Reminders->tamOtsiLResProblOff.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(valKood);
    }
    // The stored flag has the opposite sense of the parameter: TEE_KIRI says whether to make the
    // letter, so excluded = true is written as 0.
    Reminders->tamOtsiLResProblOff.FieldByName(QStringLiteral("TEE_KIRI"))->setAsInteger(excluded ? 0 : 1);
    Reminders->tamOtsiLResProblOff.Post();
}

int TdmLaduMainData::MakeReminderDocument(const QString &tehLiik, int partId, const QString &invoiceText,
    const QString &artId, const QString &valKood)
{
    // The maker is a callback that the program sets. Without it a kind that bills a fee cannot be
    // carried out, and the exception stops GenerateReminders at that debtor before its letter is
    // made.
    if (!ReminderDocumentMaker) throw EAppError(_("Kuluarvet ei saa koostada: laodokumentide moodul puudub"));
    const int headId = ReminderDocumentMaker(tehLiik, partId, invoiceText, artId, valKood);
    // An id of 0 or less counts as failure, so a caller that gets a return value can rely on a
    // usable head id.
    if (headId <= 0) throw EAppError(_("Kuluarvet ei saa koostada"));
    return headId;
}

void TdmLaduMainData::CancelReminderDocument(int headId)
{
    // Zero means no invoice was made, which lets the error path of GenerateReminders call this
    // without checking first.
    if (headId <= 0) return;
    if (ReminderDocumentCanceller) {
        ReminderDocumentCanceller(headId);
        return;
    }
    // Without a canceller the document is deleted through the stored procedure, in the same
    // transaction the letters use.
    db::Query cancel(&Main->dbFirma, &trLResMk);
    cancel.setSQL(QStringLiteral("select DELETE_RESULT from KUSTUTA_L_DOK(:HEAD_ID)"));
    cancel.ParamByName(QStringLiteral("HEAD_ID")).setAsInteger(headId);
    cancel.Open();
    // Only 0 counts as success. An answer without a row is turned into -5, so that it is reported
    // as a failure too.
    const int result = cancel.IsEmpty() ? -5 : db::col::integer(cancel, "DELETE_RESULT");
    cancel.Close();
    if (result != 0) {
        // The rollback comes before the exception, so nothing half deleted is left for a later
        // commit of this shared transaction. The retaining form keeps the transaction open for
        // further work.
        trLResMk.RollbackRetaining();
        throw EAppError(_("Kuluarvet ei õnnestunud tühistada: ") + QString::number(headId));
    }
    trLResMk.CommitRetaining();
}

// Finds the debtors, lets the user look them over, then makes letters for the whole list or only
// for the current row. Returns the number of letters made, or -1 when no debtor was found or the
// user cancelled. Each letter is committed on its own, so those already made stay when a later one
// fails.
int TdmLaduMainData::GenerateReminders(int daysSinceLast, int overdueCount, int *letterId, int partId,
    double invoiceThreshold, double balanceThreshold, const QDate &asAt)
{
    if (letterId) *letterId = 0;
    // The wait cursor while the database works, not while the user looks
    // the debtors over.
    std::optional<TMyHourGlass> wait(std::in_place);
    TCalcQuery &debtors = Reminders->quOtsiLResProbl;
    // Closed before the filter is cleared, because SetLetterKindFilter reads an open list again,
    // and that would run the previous select for nothing.
    debtors.Close();
    Reminders->SetLetterKindFilter(QString());
    const bool serving = Main->J2IsServing;
    QString sql = QStringLiteral(
        "select RV.PART_ID, RV.PART_KOOD, RV.PART_NIMI, RV.VAL_KOOD, RV.ETTEMAKS, RV.VOLG_KOKKU, "
        "RV.VOLG_YLE_AJA,"
        "RV.ARVEID_KOKKU, RV.ARVEID_YLE_AJA, RV.ARVEID_YLE_AJA_SALDO_LAVE, RV.UUS_MK_LIIK_ID,"
        "RV.EELM_MK_KUUP, RV.EELM_MK_LIIK_ID,"
        "RV.VOLA_SEIS_KOOD, RV.VS_SAAB_MEENUTUSKIRJU");
    // The column is asked for only in serving mode. quOtsiLResProblCalcFields therefore looks it
    // up with FindField and does without it otherwise.
    if (serving) sql += QStringLiteral(",RV.UUS_MK_LIIK_ID_LEP_PEAT");
    sql += QStringLiteral(
        " from RES_KLI_VOLAD_KUUP_EX(:KUUPAEV, :SALDO_LAVI, :ARVE_SALDO_LAVI, :VANA_VAL, :UUS_VAL) RV");
    QStringList conditions;
    // The counts are the program's own integers; the rest is bound.
    if (daysSinceLast > 0)
        conditions
            << QStringLiteral("(RV.EELM_MK_KUUP IS NULL OR RV.EELM_MK_KUUP+%1 < 'NOW')").arg(daysSinceLast);
    // Zero or less switches a condition off: partId 0 means all partners, and the same holds for
    // the day count and the overdue count.
    if (partId > 0) conditions << QStringLiteral("RV.PART_ID=%1").arg(partId);
    if (overdueCount > 0) conditions << QStringLiteral("RV.ARVEID_YLE_AJA_SALDO_LAVE>=%1").arg(overdueCount);
    if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    sql += QStringLiteral(" order by RV.PART_NIMI, RV.VAL_KOOD");
    debtors.setSQL(sql);
    debtors.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(asAt);
    debtors.ParamByName(QStringLiteral("SALDO_LAVI")).setAsFloat(balanceThreshold);
    debtors.ParamByName(QStringLiteral("ARVE_SALDO_LAVI")).setAsFloat(invoiceThreshold);
    debtors.ParamByName(QStringLiteral("VANA_VAL")).setValue(oldCurrency(asAt));
    debtors.ParamByName(QStringLiteral("UUS_VAL")).setValue(newCurrency(asAt));
    debtors.Open();
    // Covers the returns and exceptions from here on. Closing tamOtsiLResProblOff also ends the
    // life of the user's choices, which belong to one run.
    const rtl::ScopeGuard closeAll([&] {
        debtors.Close();
        Reminders->tamOtsiLResProblOff.Close();
    });
    // Without an invoice threshold the count of invoices above it tells the user nothing, so its
    // column is hidden.
    if (db::Field *f = debtors.FindField(QStringLiteral("ARVEID_YLE_AJA_SALDO_LAVE")))
        f->Visible = invoiceThreshold > 0;
    if (debtors.IsEmpty()) {
        ui::ShowInfo(_("Ei leidnud midagi"));
        return -1;
    }

    QStringList kindItems { _("(näita kõik)") };
    {
        db::Query kinds(&Main->dbFirma, &trLResMk);
        kinds.setSQL(QStringLiteral("select RES_MK_LIIGID_ID from RES_MK_LIIGID order by RES_MK_LIIGID_ID"));
        for (kinds.Open(); !kinds.Eof(); kinds.Next())
            kindItems << db::col::trimmed(kinds, "RES_MK_LIIGID_ID");
    }
    // Must exist before the preview opens, since the user's exclusions are stored there and read
    // back in the loop below.
    Reminders->tamOtsiLResProblOff.CreateDataSet();
    wait.reset();
    // Letters go out only after someone has seen whom they go to.
    const TReminderChoice choice
        = ReminderPreview ? ReminderPreview(*this, kindItems) : TReminderChoice::Cancel;
    // A program that sets no preview callback also ends here, so no letter is made unseen.
    if (choice == TReminderChoice::Cancel) return -1;
    wait.emplace();

    db::Query make(&Main->dbFirma, &trLResMk);
    make.setSQL(QStringLiteral("select RES_MK_HEAD_ID from RES_GEN_PART_MK(:PART_ID, :KUUPAEV, :VAL_KOOD, "
                               ":RES_MK_LIIGID_ID, :L_DOK_HEAD_ID_MK, :VANA_VAL, :UUS_VAL)"));
    db::Query kind(&Main->dbFirma, &trLResMk);
    kind.setSQL(QStringLiteral("select TEH_LIIK_KOOD, ART_ID, TEKST_ARVEL from RES_MK_LIIGID "
                               "where RES_MK_LIIGID_ID = :ID"));

    int made = 0, firstLetter = 0;
    bool skipKindless = false;
    QString lastKind, tehLiik, artId, invoiceText;
    const bool all = choice == TReminderChoice::All;
    if (all) debtors.First();
    // For a single letter the cursor stays where the preview left it. A row without a partner, as
    // when a filter leaves nothing, gives 0 letters and not the -1 of a cancel.
    if (!all && db::col::integer(debtors, "PART_ID") <= 0) return 0;
    // The walk goes through the filtered list, so a letter kind filter still set after the preview
    // limits the letters to that kind.
    while (!debtors.Eof()) {
        const QString partName = db::col::trimmed(debtors, "PART_NIMI");
        const QString rowKind = db::col::trimmed(debtors, "UUS_MK_LIIK_ID_USE");
        if (IsReminderRowExcluded()) {
            if (!all) {
                const bool byUser = db::col::trimmed(debtors, "VOLA_SEIS_KOOD").isEmpty()
                    || db::col::integer(debtors, "VS_SAAB_MEENUTUSKIRJU") != 0;
                ui::ShowMessage(partName + QStringLiteral("\r\n")
                    + (byUser ? _("Partner on hetkel välistatud!")
                              : _("Partnerile määratud võlaseisund ei näe ette meenutuskirjade saatmist!")));
            }
        } else if (rowKind.isEmpty()) {
            // Asked once per run. OK skips this and later debtors without a kind silently; Cancel
            // ends the run, while letters already made remain.
            if (!skipKindless) {
                if (ui::messageBox(ui::mtWarning, _("Kinnita"),
                        partName + QStringLiteral("\r\n") + _("Meenutuskirja liik on määramata.")
                            + QStringLiteral(" ") + _("Jätame sellised partnerid vahele?"),
                        ui::mbOKCancel)
                    != ui::mrOk)
                    break;
                skipKindless = true;
            }
        } else {
            int invoiceId = 0;
            try {
                // The kind's fee settings are read again only when the kind differs from the row
                // before. The list is ordered by partner name, so kinds can alternate.
                if (rowKind != lastKind) {
                    kind.Close();
                    kind.ParamByName(QStringLiteral("ID")).setAsString(rowKind);
                    kind.Open();
                    tehLiik = db::col::trimmed(kind, "TEH_LIIK_KOOD");
                    artId = db::col::trimmed(kind, "ART_ID");
                    invoiceText = db::col::trimmed(kind, "TEKST_ARVEL");
                    kind.Close();
                    lastKind = rowKind;
                }
                const int debtor = db::col::integer(debtors, "PART_ID");
                const QString valKood = db::col::trimmed(debtors, "VAL_KOOD");
                if (!tehLiik.isEmpty() && !artId.isEmpty())
                    invoiceId = MakeReminderDocument(tehLiik, debtor, invoiceText, artId, valKood);
                make.Close();
                make.ParamByName(QStringLiteral("PART_ID")).setAsInteger(debtor);
                make.ParamByName(QStringLiteral("KUUPAEV")).setAsDate(asAt);
                make.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(valKood);
                make.ParamByName(QStringLiteral("RES_MK_LIIGID_ID")).setAsString(rowKind);
                // The invoice is made first because the letter stores its id. A kind without both
                // a transaction type and a fee article bills nothing, and null is passed.
                make.ParamByName(QStringLiteral("L_DOK_HEAD_ID_MK"))
                    .setValue(invoiceId > 0 ? QVariant(invoiceId) : QVariant());
                make.ParamByName(QStringLiteral("VANA_VAL")).setValue(oldCurrency(asAt));
                make.ParamByName(QStringLiteral("UUS_VAL")).setValue(newCurrency(asAt));
                make.Open();
                const int letter = db::col::integer(make, "RES_MK_HEAD_ID");
                make.Close();
                // Commits the letter before it is counted, so a failed commit is not included in
                // the result.
                trLResMk.CommitRetaining();
                if (firstLetter == 0) firstLetter = letter;
                ++made;
            } catch (const std::exception &e) {
                make.Close();
                trLResMk.RollbackRetaining();
                // The letter is not there: its invoice must not bill anyone.
                QString cancelError;
                // Cancelling can fail as well. Its error is caught and added to the first one, so
                // the user sees both and the original cause is not lost.
                try {
                    CancelReminderDocument(invoiceId);
                } catch (const std::exception &c) {
                    cancelError = QStringLiteral("\r\n") + ui::exceptionText(c).text;
                }
                ui::ShowError(ui::exceptionText(e).text + cancelError);
                // One failure ends the whole run; the remaining debtors get no letter, and the
                // count covers those before it.
                break;
            }
        }
        if (!all) break;
        debtors.Next();
    }
    // An id is handed back only when it is unambiguous: one letter gives its id, while none or
    // three give 0.
    if (letterId) *letterId = made == 1 ? firstLetter : 0;
    return made;
}
