#include "common/dbcore/banks.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

// --- bank registers -------------------------------------------------------------

void TBanksModule::OnSetTextEemaldaTyhikud(db::Field &field, const QString &text)
{
    const QString bare = RemoveSpaces(text);
    if (bare.isEmpty())
        field.Clear();
    else
        field.setAsString(bare);
}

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
    if (row.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString().trimmed() == dm->GetHomeCountryCode()
        && IsValidBban(number, true)) {
        const QString iban = BbanToIban(number);
        db::Field *ibanField = row.FieldByName(QStringLiteral("IBAN"));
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
    if (iban.size() <= 2 || !iban.startsWith(dm->GetHomeCountryCode()) || !IsValidIban(iban)) return;
    const QString number = IbanToBban(iban);
    if (number.isEmpty()) return;
    db::DataSet &row = *field.dataSet();
    db::Field *numberField = row.FieldByName(QStringLiteral("PKONTO_NR"));
    if (RemoveSpaces(numberField->AsString()) != RemoveSpaces(number)) numberField->setAsString(number);
    row.FieldByName(QStringLiteral("PKONTO_NR_IMP"))->setAsString(RemoveSpaces(number));
}
