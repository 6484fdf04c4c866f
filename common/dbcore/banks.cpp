#include "common/dbcore/banks.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace
{

// Bank codes of the Estonian domestic account numbers; the number's first
// two digits name the bank.
const QStringList KnownBankCodes = { QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("17"),
    QStringLiteral("22"), QStringLiteral("33"), QStringLiteral("42"), QStringLiteral("55"),
    QStringLiteral("75"), QStringLiteral("77"), QStringLiteral("83"), QStringLiteral("96") };

// ISO 7064 mod 97 of the IBAN moved round (country and check digits last),
// letters counted as 10 to 35; -1 for a character that has no value.
int ibanRemainder(const QString &iban)
{
    const QString moved = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (QChar c : moved) {
        int value;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            value = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            value = c.unicode() - 'A' + 10;
        else
            return -1;
        remainder = value >= 10 ? (remainder * 100 + value) % 97 : (remainder * 10 + value) % 97;
    }
    return remainder;
}

QString digitsOf(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return QString();
        digits += c;
    }
    return digits;
}

} // namespace

bool IsValidBban(const QString &text, bool testBankCode)
{
    const QString digits = digitsOf(text);
    if (digits.size() < 4 || digits.size() > 14) return false;
    if (ReferenceCheckDigit(digits.left(digits.size() - 1), false) != digits) return false;
    return !testBankCode || KnownBankCodes.contains(digits.left(2));
}

QString BbanToIban(const QString &text)
{
    if (!IsValidBban(text, true)) return QString();
    const QString digits = digitsOf(text);
    const QString body = digits.left(2) + digits.rightJustified(14, QLatin1Char('0'));
    const int remainder = ibanRemainder(QStringLiteral("EE00") + body);
    return QStringLiteral("EE%1").arg(98 - remainder, 2, 10, QLatin1Char('0')) + body;
}

bool IsValidIban(const QString &text)
{
    if (text.size() < 5 || text.size() > 60) return false;
    for (int i = 0; i < 2; ++i)
        if (text.at(i) < QLatin1Char('A') || text.at(i) > QLatin1Char('Z')) return false;
    if (text.startsWith(QLatin1String("EE")) && text.size() != 20) return false;
    return ibanRemainder(text) == 1;
}

QString IbanToBban(const QString &iban)
{
    if (iban.size() != 20 || !iban.startsWith(QLatin1String("EE"))) return QString();
    QString number = iban.mid(6);
    while (number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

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
