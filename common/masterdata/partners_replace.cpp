// Deleting a partner, replacing it everywhere by another one, and the
// partners related to a person.

#include "common/dbcore/accounts.h"
#include "common/dbcore/generalchart.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <memory>

namespace
{

// A transaction of the operation's own on the database the partner set
// works on. It does not wait for rows another transaction of this program
// holds: that would wait for ever.
std::unique_ptr<db::Transaction> operationTransaction(db::Transaction &setTransaction)
{
    auto own = std::make_unique<db::Transaction>(setTransaction.DefaultDatabase());
    own->Params = db::ReadCommittedNoWait();
    return own;
}

// The set shows what the operation left: the deleted row is gone.
void rereadSet(db::DataSet &dataSet)
{
    if (!dataSet.Active()) return;
    // A pending edit may belong to the row that was just deleted, so it is dropped before the
    // reread and not posted.
    if (dataSet.Editing()) dataSet.Cancel();
    dataSet.Refresh();
}

// Fills the first two %s of a translated text in order. A text with one placeholder gets the first
// value, and one with none comes back unchanged.
QString withFirstTwo(QString text, const QString &first, const QString &second)
{
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at < 0) return text;
    text.replace(at, 2, first);
    // The search goes on behind the inserted value, so a %s inside a partner's name is left alone:
    // '%s' / '%s' with A%s and B gives 'A%s' / 'B'.
    const qsizetype next = text.indexOf(QLatin1String("%s"), at + first.size());
    if (next >= 0) text.replace(next, 2, second);
    return text;
}

} // namespace

// Returns the id of the partner that was removed, or 0 when nothing was done. The return value
// decides: replacingId may already hold a chosen partner when a later question is answered with
// cancel.
int TPartnersModule::ReplaceOrDeletePartner(
    db::DataSet &dataSet, db::Transaction &transaction, bool contactMode, int &replacingId)
{
    replacingId = 0;
    const int partnerId = db::col::optionalText(dataSet, "PART_ID").toInt();
    // A row without a partner id, such as an unlinked sub-account of the finance set, has nothing
    // to delete.
    if (partnerId == 0) return 0;
    const QString name = db::col::optionalText(dataSet, "FULL_NAME").trimmed();

    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            _(QStringLiteral("Kas soovite partnerit '%s' kustutada?")).replace(QLatin1String("%s"), name),
            ui::mbYesNo, ui::mbNo)
        != ui::mrYes)
        return 0;
    const int answer = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Partneri kustutamine")),
        _(QStringLiteral("Kas soovite valida asendava partneri (asendab kustutatava partneri igal pool)?")),
        ui::mbYesNoCancel, ui::mbCancel);
    // Yes goes on to the replacement, no deletes without one, and any other answer leaves the
    // partner as it is.
    if (answer == ui::mrYes)
        return replacePartner(dataSet, transaction, contactMode, partnerId, name, replacingId);
    if (answer != ui::mrNo) return 0;

    // Deleted and committed on its own: what other windows have pending in
    // the set's transaction stays theirs, and a refused delete leaves
    // nothing behind.
    {
        std::unique_ptr<db::Transaction> own = operationTransaction(transaction);
        db::TransactionScope scope(*own);
        db::SqlStatement remove(own.get());
        remove.setSQL(QStringLiteral("delete from PARTNER where PART_ID = :PART_ID"));
        remove.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
        remove.ExecQuery();
        scope.commit();
    }
    // Reread after the block, when the delete is committed and its transaction is gone. If the
    // delete throws, this point is not reached and the set keeps its row.
    rereadSet(dataSet);
    return partnerId;
}

int TPartnersModule::replacePartner(db::DataSet &dataSet, db::Transaction &transaction, bool contactMode,
    int partnerId, const QString &partnerName, int &replacingId)
{
    const QString title = contactMode ? _(QStringLiteral("Vali asendav kontaktisik"))
                                      : _(QStringLiteral("Vali asendav partner"));
    // A chooser set on this module goes before the installed one. With neither, the choice is
    // empty, becomes id 0 and ends the operation.
    const auto &choose
        = ChooseReplacingPartner ? ChooseReplacingPartner : InstalledChoosers().ChooseReplacingPartner;
    const QString chosen = choose ? choose(title, transaction, contactMode) : QString();
    bool isNumber = false;
    replacingId = chosen.trimmed().toInt(&isNumber);
    if (!isNumber) replacingId = 0;
    if (replacingId == 0) return 0;
    if (replacingId == partnerId) {
        ui::ShowMessage(_(QStringLiteral("Partnerit ei saa iseendaga asendada!")));
        return 0;
    }
    // Both sub-accounts are read before anything changes, because the replacement may alter the
    // links they are read from.
    const int oldSubAccount = partnerSubAccount(partnerId, transaction);
    const int newSubAccount = partnerSubAccount(replacingId, transaction);
    // The old partner's sub-account would have none to merge into. With old 17 and new -1 the user
    // is told to replace the other way round; with old -1 and new 17 the work goes on and the
    // merge below is skipped.
    if (oldSubAccount > 0 && newSubAccount <= 0) {
        ui::ShowMessage(_(QStringLiteral("Proovige asendada teistpidi!")));
        return 0;
    }

    TMyHourGlassSQL wait;
    const QString question
        = withFirstTwo(
              _(QStringLiteral("Kustutame partneri '%s' ja asendame igal pool seostes partneriga '%s'?")),
              partnerName, partnerFullName(replacingId, transaction))
        + QStringLiteral("\n\n") + _(QStringLiteral("NB!")) + QLatin1Char(' ')
        + _(QStringLiteral("Kustutamine ei ole tagasi pööratav!"));
    // Cancel is the default button, and up to here nothing has been written.
    if (ui::messageBox(
            ui::mtWarning, _(QStringLiteral("Partneri kustutamine")), question, ui::mbOKCancel, ui::mbCancel)
        != ui::mrOk)
        return 0;

    // The replacement and the sub-account that goes with it are one unit of
    // work of their own: both or neither, and nothing else of the set's
    // transaction with them.
    std::unique_ptr<db::Transaction> own = operationTransaction(transaction);
    // Each return before the commit leaves this scope unfinished, which takes back the replacement
    // together with the sub-account change.
    db::TransactionScope scope(*own);
    // The called method has already shown the error, so a failure ends here without a second
    // message.
    if (!ReplacePartnerInPrograms(partnerId, replacingId, *own)) return 0;
    // Two partners on the same sub-account, or an old one without any, leave nothing to merge.
    if (oldSubAccount > 0 && newSubAccount > 0 && oldSubAccount != newSubAccount) {
        // This and the calls below run on the operation's transaction, so they see the replacement
        // that is not committed yet.
        const QString account = dm->Main->GeneralChart->FindAccountBySubAccountGroup(1, own.get());
        if (account.isEmpty()) return 0;
        const QString newName
            = dm->Main->Accounts->GetSubAccountName(account, QString::number(newSubAccount), own.get());
        // The old number is removed in favour of the new one, passed with its name; a refusal also
        // takes back the partner replacement.
        if (!dm->Main->Accounts->DeleteSubAccount(
                account, oldSubAccount, newName, newSubAccount, -1, own.get()))
            return 0;
    }
    // Committed before the reread, since the set reads on another transaction and would not see
    // the change earlier.
    scope.commit();
    rereadSet(dataSet);
    return partnerId;
}

bool TPartnersModule::ReplacePartnerInPrograms(
    int oldPartnerId, int newPartnerId, db::Transaction &transaction)
{
    // With no old partner, or the same one twice, there is nothing to do, and that counts as
    // success.
    if (oldPartnerId == 0 || oldPartnerId == newPartnerId) return true;
    // The company's own procedure knows which of its tables name partners.
    const QString procedure = dm->Main->HasContracts ? QStringLiteral("ASENDA_PARTNER_LIIS")
        : dm->Main->HasWebShopOrders                 ? QStringLiteral("ASENDA_PARTNER_WS")
                                                     : QStringLiteral("ASENDA_PARTNER_LADU");
    // Joins the caller's transaction; in replacePartner the work is final only when the outer
    // scope commits.
    db::TransactionScope scope(transaction, db::TransactionScope::Join);
    try {
        db::SqlStatement replace(&transaction);
        // A procedure name cannot be a bound parameter, so it is put into the text; it is one of
        // the three fixed names above, while the ids are bound.
        replace.setSQL(QStringLiteral("EXECUTE PROCEDURE %1 (:OLD_PART_ID, :NEW_PART_ID)").arg(procedure));
        replace.ParamByName(QStringLiteral("OLD_PART_ID")).setAsInteger(oldPartnerId);
        replace.ParamByName(QStringLiteral("NEW_PART_ID")).setAsInteger(newPartnerId);
        replace.ExecQuery();
        scope.commit();
        return true;
    } catch (const std::exception &e) {
        // A failing rollback is swallowed so that the message below reports the error that came
        // first.
        try {
            scope.rollback();
        } catch (...) {
        }
        QString message = ui::exceptionText(e).text;
        if (message.isEmpty()) message = _(QStringLiteral("Tundmatu viga"));
        // A new id of 0 or less means the call was made for a deletion, and the title says so.
        ui::messageBox(ui::mtError,
            newPartnerId > 0 ? _(QStringLiteral("Partneri asendamine"))
                             : _(QStringLiteral("Partneri kustutamine")),
            _(QStringLiteral("Tekkis viga:")) + QLatin1Char('\n') + message);
        return false;
    }
}

QString TPartnersModule::partnerFullName(int partnerId, db::Transaction &transaction)
{
    db::TransactionScope scope(transaction, db::TransactionScope::Join);
    db::SqlStatement query(&transaction);
    query.setSQL(QStringLiteral("select FULL_NAME from PARTNER where PART_ID = :PART_ID"));
    query.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    query.ExecQuery();
    // A partner that does not exist gives an empty name and no error.
    const QString name = query.Eof() ? QString() : query.AsString(0).trimmed();
    query.Close();
    scope.commit();
    return name;
}

// Returns true when a choice was made. On false the two results keep whatever the caller had in
// them.
bool TPartnersModule::ShowPersonRelatedPartners(db::DataSet &persons, int *partnerId, bool *openAll)
{
    TPartnerContactsModule &contacts = *dm->PartnerContacts;
    // The contacts module's own person set keeps the id in ISIK_ID, any other set in PART_ID; the
    // address of the set tells which one was passed.
    const int personId
        = db::col::optionalText(persons, &persons == &contacts.quKontIsikud ? "ISIK_ID" : "PART_ID").toInt();
    const auto &choose
        = ChooseRelatedPartner ? ChooseRelatedPartner : InstalledChoosers().ChooseRelatedPartner;
    if (!choose) return false;

    db::Query &related = contacts.quKontPart;
    // Closed before its transaction and parameter change, because it may still be open for another
    // person.
    related.Close();
    related.setTransaction(&transactionOf(persons));
    related.ParamByName(QStringLiteral("ISIK_ID")).setAsInteger(personId);
    related.Open();
    const auto close = rtl::onScopeExit([&related] { related.Close(); });

    // The last two arguments tell the chooser whether the caller can take an answer for all
    // partners and whether it wants a partner id.
    const int result = choose(
        related, _(QStringLiteral("Isikuga seotud partnerid")), openAll != nullptr, partnerId != nullptr);
    if (result == ui::mrOk) {
        if (partnerId) *partnerId = db::col::optionalText(related, "PART_ID").toInt();
        if (openAll) *openAll = false;
        return true;
    }
    // The answer for all counts only if the caller passed openAll; partnerId then carries the
    // person's id and not a partner's.
    if (result == ui::mrAll && openAll) {
        if (partnerId) *partnerId = personId;
        *openAll = true;
        return true;
    }
    return false;
}
