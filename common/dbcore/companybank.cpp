/*
 * Checks and completes the company's own bank-account rows before they are saved, and wires the
 * datasets that show and store them. SetUpCompanyBankAccounts gives the account query its SQL and
 * hooks; a post then runs quFirPangaKontodBeforePost, which brings the account kind into the
 * company database, fills the import forms, finds the bank from the IBAN and checks the numbers.
 * The order matters, because the number check needs the bank that an earlier step may have set. A
 * rule that fails throws EAppError, which ends the hook. Company lookups run in trBuild, the
 * transaction of the accounts themselves.
 */
#include "common/dbcore/companybank.h"

#include "common/dbcore/accountnumbers.h"
#include "common/dbcore/companies.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"

#include <algorithm>

// --- account numbers -------------------------------------------------------------------

namespace companybank
{

bool IsValidIban(const QString &iban)
{
    // The leading :: reaches the global function; without it the name would find this function
    // itself and recurse without end. The two wrappers below need it too, as their own names hide
    // the global ones.
    return ::IsValidIban(iban);
}

bool IsValidBban(const QString &bban, const QString &countryCode, bool bankCodeTest)
{
    if (countryCode != QLatin1String("EE")) return true;
    return ::IsValidBban(bban, bankCodeTest);
}

QString BbanToIban(const QString &bban, const QString &countryCode)
{
    if (countryCode != QLatin1String("EE")) return QString();
    return ::BbanToIban(bban);
}

} // namespace companybank

// --- the company's bank accounts ---------------------------------------------------------

namespace
{

// Joined columns of the bank and the kind; not stored with the account.
const QStringList JoinedBankColumns = { QStringLiteral("PANGA_NIMI"), QStringLiteral("PANGA_AADRESS"),
    QStringLiteral("BIC"), QStringLiteral("PANGA_KOOD"), QStringLiteral("RIIGI_KOOD"),
    QStringLiteral("PK_LIIK_NIMI"), QStringLiteral("LUBATUD_ARVEL") };

// Reads the literal as UTF-8, so that the Estonian letters of the messages reach the translation
// lookup intact.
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
    // Numbers made of blanks only count as missing, and the row is refused before any field is
    // changed.
    if (bban.isEmpty() && iban.isEmpty())
        throw EAppError(Translated("Pangakonto number BBAN ja/või IBAN on kohustuslik täita"));

    // A national import form that is already filled in stays as it is; an empty one is made from
    // the number, so "12 345" gives "12345".
    if (!bban.isEmpty() && field("PKONTO_NR_IMP")->AsString().trimmed().isEmpty())
        field("PKONTO_NR_IMP")->setAsString(RemoveSpaces(bban));
    // This form is rewritten from the IBAN each time and cleared with it, so a removed IBAN leaves
    // no old import form behind.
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
    // PANK_ID may just have been chosen or derived from the IBAN while the joined country is still
    // null. A row without a bank, or whose bank is not found, keeps an empty country and is not
    // treated as domestic.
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
    // The bank code test is off here and on for the conversion below. A number that passes only
    // without it is accepted, but no IBAN is made from it.
    if (domestic && !bban.isEmpty() && !companybank::IsValidBban(bban, home, false)) {
        // Each replace fills the first %s still left, so the number goes in before the country. A
        // translation must keep both places in this order.
        QString text = Translated("'%s' ei ole sobiv %s pangakonto number (BBAN)");
        text.replace(text.indexOf(QLatin1String("%s")), 2, bban);
        text.replace(text.indexOf(QLatin1String("%s")), 2, homeCountryText);
        throw EAppError(text);
    }
    // Only an empty IBAN is filled in; one given by the user is never replaced by a derived one.
    if (domestic && iban.isEmpty() && !bban.isEmpty() && companybank::IsValidBban(bban, home, true)) {
        const QString converted = companybank::BbanToIban(bban, home);
        field("IBAN")->setAsString(converted);
        // CompleteImportForms ran while the IBAN was still empty and cleared this form, so it has
        // to be set together with the IBAN.
        field("IBAN_IMP")->setAsString(converted);
    }
}

int companybank::BankOfIban(const QString &iban, TdmMainData &dm)
{
    // Blanks and letter case are evened out first, because the parts are cut out by position from
    // here on.
    const QString bare = RemoveSpaces(iban).toUpper();
    // Eight characters are the least that both cuts below need. An unusable IBAN gives 0 instead
    // of an error, so the caller decides what a missing bank means.
    if (bare.size() < 8 || !::IsValidIban(bare)) return 0;
    const QString country = bare.left(2);
    db::SqlStatement bank(&dm.trBuild);
    dm.trBuild.ensureStarted();
    if (country == dm.GetHomeCountryCode()) {
        bank.setSQL(QStringLiteral(
            "select PANK_ID from PANGAD where TRIM(PANGA_KOOD) = :KOOD and RIIGI_KOOD = :RIIK"));
        // Places five and six hold the bank code: EE382200221020145685 looks for PANGA_KOOD 22 in
        // EE.
        bank.ParamByName(QStringLiteral("KOOD")).setAsString(bare.mid(4, 2));
    } else {
        const QString identifier = bare.mid(4, 4);
        // Some countries put digits here instead of a bank identifier. DE89370400440532013000
        // yields 3704, which cannot start a BIC, so the search ends with 0.
        if (!std::all_of(identifier.cbegin(), identifier.cend(), [](QChar c) { return c.isLetter(); }))
            return 0;
        bank.setSQL(QStringLiteral("select PANK_ID from PANGAD where UPPER(BIC) starting with :BIC"));
        // A BIC has four identifier characters and then the country, so a GB number with ABCD in
        // places five to eight looks for BICs that start with ABCDGB.
        bank.ParamByName(QStringLiteral("BIC")).setAsString(identifier + country);
    }
    // Only the home-country statement has the parameter :RIIK.
    if (country == dm.GetHomeCountryCode()) bank.ParamByName(QStringLiteral("RIIK")).setAsString(country);
    bank.ExecQuery();
    int found = 0;
    bool several = false;
    // A second row makes the answer ambiguous: rows 7 and 9 set several, and the result is 0
    // rather than whichever bank came last.
    for (; !bank.Eof(); bank.Next()) {
        if (found > 0) several = true;
        found = bank.AsInteger(0);
    }
    bank.Close();
    return several ? 0 : found;
}

void TCompaniesModule::CheckPKontoLiikBeforePost(db::DataSet &dataSet)
{
    const db::Field *kind = dataSet.FieldByName(QStringLiteral("PK_LIIK_KOOD"));
    if (kind->IsNull()) return;
    const QString code = kind->AsString();

    // The BeforePost rule uses this query too, so it is closed before the parameter changes and
    // again once the answer is known.
    quFirPKontoLiik.Close();
    quFirPKontoLiik.ParamByName(QStringLiteral("PK_LIIK_KOOD")).setAsString(code);
    quFirPKontoLiik.Open();
    const bool exists = !quFirPKontoLiik.IsEmpty();
    quFirPKontoLiik.Close();
    if (exists) return;

    // The common list is opened on first need and left open for later posts. A kind that is
    // missing there as well is not copied, and no error is raised here.
    if (!quPKontoLiigidYld.Active()) quPKontoLiigidYld.Open();
    if (!quPKontoLiigidYld.Locate(QStringLiteral("PK_LIIK_KOOD"), code)) return;
    // The insert's parameters bear the names of the columns, so one list serves both sides. A
    // column added to the kind must be added here and in the SQL of both queries.
    for (const char *name : { "PK_LIIK_KOOD", "PK_LIIK_NIMI", "LUBATUD_ARVEL", "PK_LIIK_NIMI_ENG" })
        quLisaFirPKontoLiik.ParamByName(QLatin1String(name))
            .setValue(quPKontoLiigidYld.FieldByName(QLatin1String(name))->Value());
    quLisaFirPKontoLiik.ExecSQL();
    // The new kind is committed at once, together with whatever else is pending in trBuild, and
    // stays even if a later rule refuses the account. Retaining keeps the transaction running for
    // the open datasets.
    dm->trBuild.CommitRetaining();
}

void TCompaniesModule::quFirPangaKontodBeforePost(db::DataSet &dataSet)
{
    CheckPKontoLiikBeforePost(dataSet);

    auto field = [&dataSet](const char *name) { return dataSet.FieldByName(QLatin1String(name)); };

    // The kind decides, as stored in the company database; the joined value
    // of a new row may not be there yet.
    int allowedOnInvoice = 1;
    // Without a kind, or with one the company database lacks, the value stays 1 and TRYKI_ARVEL is
    // left as the user set it. Only a stored 0 switches it off.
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

    // The IBAN names its bank, so that the bank need not be looked up by
    // hand; what the row still lacks is said in the form's words before the
    // database refuses it.
    if (field("PANK_ID")->IsNull() && !field("IBAN")->AsString().trimmed().isEmpty())
        if (const int bank = companybank::BankOfIban(field("IBAN")->AsString(), *dm); bank > 0)
            field("PANK_ID")->setAsInteger(bank);
    if (field("PANK_ID")->IsNull())
        throw EAppError(Translated("Pank on valimata: vali pank välja \"Panga nimi\" nupust."));
    if (field("PK_LIIK_KOOD")->AsString().trimmed().isEmpty())
        throw EAppError(
            Translated("Pangakonto liik on valimata: vali liik välja \"Pangakonto liik\" nupust."));

    // A row with no currency passes only when KOIK_VALUUTAD is not 0; with a currency given, that
    // flag is not looked at.
    if (field("VAL_KOOD")->AsString().trimmed().isEmpty() && field("KOIK_VALUUTAD")->AsInteger() == 0)
        throw EAppError(Translated("VIGA:") + QLatin1Char(' ')
            + Translated("Kui kõik valuutad pole lubatud, siis tuleb määrata kontovaluuta"));

    // This comes after the bank is settled, since the bank's country decides whether the national
    // number is checked and converted.
    companybank::CheckAccountNumbers(dataSet, *dm, dm->GetHomeCountryCode());

    // The key is drawn last, so a row refused by a rule above uses up no generator value. An
    // edited row keeps its key.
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
    // The cast requires that this hook is set only on a db::Query. The joined columns are named so
    // that the generated statements write to PANGAKONTOD alone.
    db::SetTableUpdateSql(static_cast<db::Query &>(dataSet), QStringLiteral("PANGAKONTOD"),
        { QStringLiteral("PKONTO_ID") }, JoinedBankColumns);
    dataSet.FieldByName(QStringLiteral("VAL_KOOD"))->OnSetText
        = &TCompaniesModule::quFirPangaKontodVAL_KOODSetText;
    if (FirPangaKontoChangeEvent) FirPangaKontoChangeEvent(dataSet);
}

void TCompaniesModule::quFirPangaKontodVAL_KOODSetText(db::Field &field, const QString &text)
{
    // A blank currency is stored as null and not as an empty text.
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
    // Left joins keep an account in the list when its bank or kind is missing. A column added from
    // P or L must also go into JoinedBankColumns, or it would be taken for a column of
    // PANGAKONTOD.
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
    // This copies the handler as it stands now, so it must follow the line that sets AfterPost.
    // Deletions then reach FirPangaKontoChangeEvent as posts do.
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
