#include "common/dbcore/companybank.h"

#include "common/dbcore/companies.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"

#include <QHash>

// --- account numbers -------------------------------------------------------------------

namespace companybank
{

namespace
{

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isUpperLetter(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// IBAN lengths of the countries the books meet most; others are checked by
// the mod-97 rule and the general limits only.
int IbanLength(const QString &country)
{
    static const QHash<QString, int> Lengths = {
        { QStringLiteral("EE"), 20 },
        { QStringLiteral("LV"), 21 },
        { QStringLiteral("LT"), 20 },
        { QStringLiteral("FI"), 18 },
        { QStringLiteral("SE"), 24 },
        { QStringLiteral("DE"), 22 },
        { QStringLiteral("GB"), 22 },
        { QStringLiteral("NO"), 15 },
        { QStringLiteral("DK"), 18 },
        { QStringLiteral("PL"), 28 },
        { QStringLiteral("FR"), 27 },
        { QStringLiteral("NL"), 18 },
    };
    return Lengths.value(country, 0);
}

// Remainder of the IBAN's number (country and check moved to the end,
// letters as 10..35) divided by 97.
int Mod97(const QString &iban)
{
    const QString moved = iban.mid(4) + iban.left(4);
    int rest = 0;
    for (QChar c : moved) {
        const int value = isDigit(c) ? c.unicode() - '0' : c.unicode() - 'A' + 10;
        rest = value >= 10 ? (rest * 100 + value) % 97 : (rest * 10 + value) % 97;
    }
    return rest;
}

// The bank code of an Estonian account number, from its first two digits;
// empty for a number of no known bank.
QString EstonianBankCode(const QString &digits)
{
    static const QHash<QString, QString> Codes = {
        { QStringLiteral("10"), QStringLiteral("10") },
        { QStringLiteral("11"), QStringLiteral("22") },
        { QStringLiteral("22"), QStringLiteral("22") },
        { QStringLiteral("33"), QStringLiteral("33") },
        { QStringLiteral("17"), QStringLiteral("17") },
        { QStringLiteral("96"), QStringLiteral("96") },
        { QStringLiteral("42"), QStringLiteral("42") },
        { QStringLiteral("12"), QStringLiteral("12") },
        { QStringLiteral("75"), QStringLiteral("75") },
        { QStringLiteral("77"), QStringLiteral("77") },
        { QStringLiteral("83"), QStringLiteral("83") },
    };
    return digits.size() < 2 ? QString() : Codes.value(digits.left(2));
}

} // namespace

bool IsValidIban(const QString &iban)
{
    const QString text = RemoveSpaces(iban).toUpper();
    if (text.size() < 15 || text.size() > 34) return false;
    if (!isUpperLetter(text[0]) || !isUpperLetter(text[1]) || !isDigit(text[2]) || !isDigit(text[3]))
        return false;
    for (QChar c : text)
        if (!isDigit(c) && !isUpperLetter(c)) return false;
    const int length = IbanLength(text.left(2));
    if (length > 0 && text.size() != length) return false;
    return Mod97(text) == 1;
}

bool IsValidBban(const QString &bban, const QString &countryCode, bool bankCodeTest)
{
    if (countryCode != QLatin1String("EE")) return true;
    const QString digits = RemoveSpaces(bban);
    if (digits.size() < 2 || digits.size() > 14 || !IsDigitsOnly(digits)) return false;
    if (ReferenceCheckDigit(digits.left(digits.size() - 1), false) != digits) return false;
    return !bankCodeTest || !EstonianBankCode(digits).isEmpty();
}

QString BbanToIban(const QString &bban, const QString &countryCode)
{
    if (countryCode != QLatin1String("EE") || !IsValidBban(bban, countryCode, true)) return QString();
    const QString digits = RemoveSpaces(bban);
    const QString body = EstonianBankCode(digits) + digits.rightJustified(14, QLatin1Char('0'));
    const int check = 98 - Mod97(countryCode + QStringLiteral("00") + body);
    return countryCode + QStringLiteral("%1").arg(check, 2, 10, QLatin1Char('0')) + body;
}

} // namespace companybank

// --- the company's bank accounts ---------------------------------------------------------

namespace
{

// Joined columns of the bank and the kind; not stored with the account.
const QStringList JoinedBankColumns = { QStringLiteral("PANGA_NIMI"), QStringLiteral("PANGA_AADRESS"),
    QStringLiteral("BIC"), QStringLiteral("PANGA_KOOD"), QStringLiteral("RIIGI_KOOD"),
    QStringLiteral("PK_LIIK_NIMI"), QStringLiteral("LUBATUD_ARVEL") };

QString Translated(const char *text)
{
    return _(QString::fromUtf8(text));
}

} // namespace

void companybank::CompleteImportForms(db::DataSet &row)
{
    auto field = [&row](const char *name) { return row.FieldByName(QLatin1String(name)); };
    const QString bban = field("PKONTO_NR")->AsString().trimmed();
    const QString iban = field("IBAN")->AsString().trimmed();
    if (bban.isEmpty() && iban.isEmpty())
        throw EAppError(Translated("Pangakonto number BBAN ja/või IBAN on kohustuslik täita"));

    if (!bban.isEmpty() && field("PKONTO_NR_IMP")->AsString().trimmed().isEmpty())
        field("PKONTO_NR_IMP")->setAsString(RemoveSpaces(bban));
    if (iban.isEmpty())
        field("IBAN_IMP")->Clear();
    else
        field("IBAN_IMP")->setAsString(RemoveSpaces(iban));
}

void companybank::CheckAccountNumbers(db::DataSet &row, TdmMainData &dm, const QString &homeCountryText)
{
    auto field = [&row](const char *name) { return row.FieldByName(QLatin1String(name)); };
    const QString bban = field("PKONTO_NR")->AsString().trimmed();
    const QString iban = field("IBAN")->AsString().trimmed();

    if (!iban.isEmpty() && !companybank::IsValidIban(iban))
        throw EAppError(Translated("'%s' ei ole sobiv IBAN").replace(QLatin1String("%s"), iban));

    // The bank's country: joined, or read for a bank chosen on a new row.
    QString country = field("RIIGI_KOOD")->AsString().trimmed();
    if (field("RIIGI_KOOD")->IsNull() && !field("PANK_ID")->IsNull()) {
        db::SqlStatement bank(&dm.trBuild);
        dm.trBuild.ensureStarted();
        bank.setSQL(QStringLiteral("select RIIGI_KOOD from PANGAD where PANK_ID = :PANK_ID"));
        bank.ParamByName(QStringLiteral("PANK_ID")).setAsInteger(field("PANK_ID")->AsInteger());
        bank.ExecQuery();
        if (!bank.Eof()) country = bank.AsString(0).trimmed();
        bank.Close();
    }
    const QString home = dm.GetHomeCountryCode();
    const bool domestic = country == home;
    if (domestic && !bban.isEmpty() && !companybank::IsValidBban(bban, home, false)) {
        QString text = Translated("'%s' ei ole sobiv %s pangakonto number (BBAN)");
        text.replace(text.indexOf(QLatin1String("%s")), 2, bban);
        text.replace(text.indexOf(QLatin1String("%s")), 2, homeCountryText);
        throw EAppError(text);
    }
    if (domestic && iban.isEmpty() && !bban.isEmpty() && companybank::IsValidBban(bban, home, true)) {
        const QString converted = companybank::BbanToIban(bban, home);
        field("IBAN")->setAsString(converted);
        field("IBAN_IMP")->setAsString(converted);
    }
}

void TCompaniesModule::CheckPKontoLiikBeforePost(db::DataSet &dataSet)
{
    const db::Field *kind = dataSet.FieldByName(QStringLiteral("PK_LIIK_KOOD"));
    if (kind->IsNull()) return;
    const QString code = kind->AsString();

    quFirPKontoLiik.Close();
    quFirPKontoLiik.ParamByName(QStringLiteral("PK_LIIK_KOOD")).setAsString(code);
    quFirPKontoLiik.Open();
    const bool exists = !quFirPKontoLiik.IsEmpty();
    quFirPKontoLiik.Close();
    if (exists) return;

    if (!quPKontoLiigidYld.Active()) quPKontoLiigidYld.Open();
    if (!quPKontoLiigidYld.Locate(QStringLiteral("PK_LIIK_KOOD"), code)) return;
    for (const char *name : { "PK_LIIK_KOOD", "PK_LIIK_NIMI", "LUBATUD_ARVEL", "PK_LIIK_NIMI_ENG" })
        quLisaFirPKontoLiik.ParamByName(QLatin1String(name))
            .setValue(quPKontoLiigidYld.FieldByName(QLatin1String(name))->Value());
    quLisaFirPKontoLiik.ExecSQL();
    dm->trBuild.CommitRetaining();
}

void TCompaniesModule::quFirPangaKontodBeforePost(db::DataSet &dataSet)
{
    CheckPKontoLiikBeforePost(dataSet);

    auto field = [&dataSet](const char *name) { return dataSet.FieldByName(QLatin1String(name)); };

    // The kind decides, as stored in the company database; the joined value
    // of a new row may not be there yet.
    int allowedOnInvoice = 1;
    if (!field("PK_LIIK_KOOD")->IsNull()) {
        quFirPKontoLiik.ParamByName(QStringLiteral("PK_LIIK_KOOD"))
            .setAsString(field("PK_LIIK_KOOD")->AsString());
        quFirPKontoLiik.Open();
        if (!quFirPKontoLiik.IsEmpty())
            allowedOnInvoice = quFirPKontoLiik.FieldByName(QStringLiteral("LUBATUD_ARVEL"))->AsInteger();
        quFirPKontoLiik.Close();
    }
    if (allowedOnInvoice == 0) field("TRYKI_ARVEL")->setAsInteger(0);

    companybank::CompleteImportForms(dataSet);

    if (field("VAL_KOOD")->AsString().trimmed().isEmpty() && field("KOIK_VALUUTAD")->AsInteger() == 0)
        throw EAppError(Translated("VIGA:") + QLatin1Char(' ')
            + Translated("Kui kõik valuutad pole lubatud, siis tuleb määrata kontovaluuta"));

    companybank::CheckAccountNumbers(dataSet, *dm, dm->GetHomeCountryCode());

    if (field("PKONTO_ID")->IsNull()) {
        dm->trBuild.ensureStarted();
        field("PKONTO_ID")->setAsLargeInt(db::GenId(dm->trBuild, QStringLiteral("GEN_PANGAKONTOD_ID")));
    }
}

void TCompaniesModule::quFirPangaKontodAfterPost(db::DataSet &dataSet)
{
    if (FirPangaKontoChangeEvent) FirPangaKontoChangeEvent(dataSet);
}

void TCompaniesModule::quFirPangaKontodAfterOpen(db::DataSet &dataSet)
{
    db::SetTableUpdateSql(static_cast<db::Query &>(dataSet), QStringLiteral("PANGAKONTOD"),
        { QStringLiteral("PKONTO_ID") }, JoinedBankColumns);
    dataSet.FieldByName(QStringLiteral("VAL_KOOD"))->OnSetText
        = &TCompaniesModule::quFirPangaKontodVAL_KOODSetText;
    if (FirPangaKontoChangeEvent) FirPangaKontoChangeEvent(dataSet);
}

void TCompaniesModule::quFirPangaKontodVAL_KOODSetText(db::Field &field, const QString &text)
{
    if (text.trimmed().isEmpty())
        field.Clear();
    else
        field.setAsString(text);
}

// Called by the companies area's Build: the bank-account datasets.
void SetUpCompanyBankAccounts(TdmMainData *dm)
{
    db::Query &accounts = dm->Companies->quFirPangaKontod;
    accounts.Name = QStringLiteral("quFirPangaKontod");
    accounts.setSQL(QStringLiteral(
        "select PK.PKONTO_ID, PK.PKONTO_NR, PK.IBAN, PK.PKONTO_NR_IMP, PK.IBAN_IMP, PK.PANK_ID,\n"
        "  P.PANGA_NIMI, P.PANGA_AADRESS, P.BIC, P.PANGA_KOOD, P.RIIGI_KOOD,\n"
        "  PK.PK_LIIK_KOOD, L.PK_LIIK_NIMI, L.LUBATUD_ARVEL, PK.TRYKI_ARVEL, PK.KONTO_NR, PK.ALLKONTO_NR,\n"
        "  PK.VAL_KOOD, PK.KOIK_VALUUTAD, PK.POHIKONTO, PK.LUBATUD_LEPINGUL\n"
        "from PANGAKONTOD PK\n"
        "left join PANGAD P on P.PANK_ID = PK.PANK_ID\n"
        "left join PANGAKONTO_LIIK L on L.PK_LIIK_KOOD = PK.PK_LIIK_KOOD\n"
        "order by PK.PKONTO_ID"));
    accounts.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("TRYKI_ARVEL"))->setAsInteger(0); };
    accounts.BeforePost = [dm](db::DataSet &ds) { dm->Companies->quFirPangaKontodBeforePost(ds); };
    accounts.AfterPost = [dm](db::DataSet &ds) { dm->Companies->quFirPangaKontodAfterPost(ds); };
    accounts.AfterDelete = accounts.AfterPost;
    accounts.AfterOpen = [dm](db::DataSet &ds) { dm->Companies->quFirPangaKontodAfterOpen(ds); };
    BindInsertOfSetColumns(accounts, QStringLiteral("PANGAKONTOD"), JoinedBankColumns);

    dm->Companies->quFirPKontoLiik.Name = QStringLiteral("quFirPKontoLiik");
    dm->Companies->quFirPKontoLiik.setSQL(QStringLiteral(
        "select PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL, PK_LIIK_NIMI_ENG from PANGAKONTO_LIIK\n"
        "where PK_LIIK_KOOD = :PK_LIIK_KOOD"));
    dm->Companies->quFirPKontoLiik.ReadOnly = true;
    dm->Companies->quLisaFirPKontoLiik.Name = QStringLiteral("quLisaFirPKontoLiik");
    dm->Companies->quLisaFirPKontoLiik.setSQL(QStringLiteral(
        "insert into PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL, PK_LIIK_NIMI_ENG)\n"
        "values (:PK_LIIK_KOOD, :PK_LIIK_NIMI, :LUBATUD_ARVEL, :PK_LIIK_NIMI_ENG)"));
    dm->Companies->quPKontoLiigidYld.Name = QStringLiteral("quPKontoLiigidYld");
    dm->Companies->quPKontoLiigidYld.setSQL(QStringLiteral(
        "select PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL, PK_LIIK_NIMI_ENG from PANGAKONTO_LIIK\n"
        "order by PK_LIIK_KOOD"));
    // An administrator keeps the kinds of the common database in their list.
    dm->Companies->quPKontoLiigidYld.Update = db::TableUpdateSql(QStringLiteral("PANGAKONTO_LIIK"),
        db::ColumnList("PK_LIIK_KOOD,PK_LIIK_NIMI,LUBATUD_ARVEL,PK_LIIK_NIMI_ENG"),
        { QStringLiteral("PK_LIIK_KOOD") });
}
