/*
 * Normalises bank and bank-account rows as they are typed and posted. A domestic number and an
 * IBAN in one row are each derived from the other, but just for the home country and for values
 * that pass validation. The bare, blank-free number is kept beside them, and a valid home IBAN can
 * also pick the row's bank. Posting a bank needs a BIC.
 */
#include "common/dbcore/banks.h"

#include "common/dbcore/companybank.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

// --- bank registers -------------------------------------------------------------

void TBanksModule::OnSetTextEemaldaTyhikud(db::Field &field, const QString &text)
{
    const QString bare = RemoveSpaces(text);
    if (bare.isEmpty())
        field.Clear();
    else
        field.setAsString(bare);
}

// A company bank without a display name takes its legal name first, and then the BIC rule shared
// with the general bank list applies.
void TBanksModule::quPangadBeforePost(db::DataSet &dataSet)
{
    db::Field *name = dataSet.FieldByName(QStringLiteral("PANGA_NIMI"));
    db::Field *legalName = dataSet.FieldByName(QStringLiteral("PANGA_JUR_NIMI"));
    if (name->IsNull() && !legalName->IsNull()) name->setAsString(legalName->AsString());
    quYldPangadBeforePost(dataSet);
}

void TBanksModule::quYldPangadBeforePost(db::DataSet &dataSet)
{
    if (dataSet.FieldByName(QStringLiteral("BIC"))->AsString().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Panga SWIFT/BIC on kohustuslik")));
}

void TBanksModule::quFirPangaKontodPKONTO_NRSetText(db::Field &field, const QString &text)
{
    const QString number = text.trimmed();
    if (number.isEmpty()) {
        field.Clear();
        return;
    }
    field.setAsString(number);
    db::DataSet &row = *field.dataSet();
    // The country comes from the row, so RIIGI_KOOD has to be set before the number is typed for
    // the IBAN to follow.
    if (row.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString().trimmed() == dm->GetHomeCountryCode()
        && IsValidBban(number, true)) {
        const QString iban = BbanToIban(number);
        db::Field *ibanField = row.FieldByName(QStringLiteral("IBAN"));
        // Compared without blanks, so an IBAN that differs just in its grouping keeps the user's
        // spacing.
        if (RemoveSpaces(ibanField->AsString()) != RemoveSpaces(iban)) ibanField->setAsString(iban);
    }
    row.FieldByName(QStringLiteral("PKONTO_NR_IMP"))->setAsString(RemoveSpaces(number));
}

void TBanksModule::quFirPangaKontodIBANSetText(db::Field &field, const QString &text)
{
    const QString iban = text.trimmed();
    if (iban.isEmpty()) {
        field.Clear();
        return;
    }
    field.setAsString(iban);
    // A foreign or invalid IBAN is still stored as typed; it simply derives nothing.
    if (iban.size() <= 2 || !iban.startsWith(dm->GetHomeCountryCode()) || !IsValidIban(iban)) return;
    const QString number = IbanToBban(iban);
    if (number.isEmpty()) return;
    db::DataSet &row = *field.dataSet();
    db::Field *numberField = row.FieldByName(QStringLiteral("PKONTO_NR"));
    if (RemoveSpaces(numberField->AsString()) != RemoveSpaces(number)) numberField->setAsString(number);
    row.FieldByName(QStringLiteral("PKONTO_NR_IMP"))->setAsString(RemoveSpaces(number));
    fillBankOfIban(row, iban);
}

// Fills in the bank only where the row has a PANK_ID field that is still null or 0; a bank already
// chosen stays.
void TBanksModule::fillBankOfIban(db::DataSet &row, const QString &iban)
{
    db::Field *bank = row.FindField(QStringLiteral("PANK_ID"));
    if (!bank || bank->AsInteger() != 0) return;
    const int found = companybank::BankOfIban(iban, *dm);
    if (found <= 0) return;
    bank->setAsInteger(found);
    auto *query = dynamic_cast<db::Query *>(&row);
    // The lookup runs in the row's own query transaction when there is one, otherwise in the build
    // transaction.
    db::Transaction &transaction = query && query->transaction() ? *query->transaction() : dm->trBuild;
    db::TransactionScope scope(transaction, db::TransactionScope::Join);
    db::SqlStatement find(&transaction);
    find.setSQL(QStringLiteral("select PANGA_NIMI, RIIGI_KOOD from PANGAD where PANK_ID = :PANK_ID"));
    find.ParamByName(QStringLiteral("PANK_ID")).setAsInteger(found);
    find.ExecQuery();
    // The bank's name and country as the bank choice leaves them.
    if (!find.Eof()) {
        // Name and country are optional in the dataset, and read-only ones are left alone.
        if (db::Field *name = row.FindField(QStringLiteral("PANGA_NIMI")); name && !name->ReadOnly)
            name->setAsString(find.AsString(0).trimmed());
        if (db::Field *country = row.FindField(QStringLiteral("RIIGI_KOOD")); country && !country->ReadOnly)
            country->setAsString(find.AsString(1).trimmed());
    }
    find.Close();
    scope.commit();
}
