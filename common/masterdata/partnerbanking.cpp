/*
 * Sets up two detail sets of the current partner, its bank accounts and its direct-debit
 * agreements, and handles their events. Build ties the SQL and the handlers to the sets; after
 * that the sets drive the code themselves. A new account gets its defaults first, typed numbers
 * pass through the text handlers, and the checks before posting complete and verify the row. The
 * agreements are read only, and their select depends on whether the program works with contracts,
 * so it is compared again before each opening.
 */
#include "common/masterdata/partnerbanking.h"

#include "common/dbcore/banks.h"
#include "common/dbcore/companies.h"
#include "common/dbcore/companybank.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/referencecaches.h"
#include "common/masterdata/partners.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

namespace
{

// The stored columns of a partner's bank account; PANGA_NIMI is computed by
// the table and RIIGI_KOOD joined from the bank.
const QStringList PartnerAccountColumns = { QStringLiteral("PKONTO_ID"), QStringLiteral("PART_ID"),
    QStringLiteral("PANK_ID"), QStringLiteral("PKONTO_NR"), QStringLiteral("IBAN"),
    QStringLiteral("PKONTO_NR_IMP"), QStringLiteral("IBAN_IMP"), QStringLiteral("PKONTO_AKTIIVNE"),
    QStringLiteral("POHIKONTO"), QStringLiteral("PK_LIIK_KOOD"), QStringLiteral("PK_LIIK_NIMI"),
    QStringLiteral("PKONTO_OMANIK_ERI") };

// Shared by the opening select and the refresh of a single row, so both return the same columns.
// The left join keeps accounts whose bank is missing or not yet chosen; their country is null.
const char *const PartnerAccountsSelect = "select PK.*, P.RIIGI_KOOD\n"
                                          "from PART_PANGAKONTOD PK\n"
                                          "left join PANGAD P on P.PANK_ID = PK.PANK_ID\n";

// Agreements of the partner's own reference number; no contract goes with them.
const char *const OwnReferenceDebits
    = "select OK.OK_PANK_ID, OK.VIITENUMBER, cast(null as integer) as LEPING_ID,\n"
      "  cast(null as varchar(100)) as LEPING_NIMI\n"
      "from OK_LEPINGUD OK\n"
      "where OK.VIITENUMBER = :VIITENUMBER\n";

} // namespace

void TPartnerBankingModule::Build()
{
    db::Query &accounts = quPartnPangaKontod;
    accounts.Name = QStringLiteral("quPartnPangaKontod");
    accounts.setSQL(QString::fromLatin1(PartnerAccountsSelect)
        + QStringLiteral("where PK.PART_ID = :PART_ID\n"
                         "order by PK.PKONTO_ID"));
    // Only the listed stored columns are written. RIIGI_KOOD comes from the joined bank and must
    // stay out of the list, because PART_PANGAKONTOD is the table being updated.
    finance::MakeEditable(
        accounts, QStringLiteral("PART_PANGAKONTOD"), PartnerAccountColumns, { QStringLiteral("PKONTO_ID") });
    // The bank's name and country follow the bank the row was saved with.
    accounts.Update.RefreshSQL
        = QString::fromLatin1(PartnerAccountsSelect) + QStringLiteral("where PK.PKONTO_ID = :PKONTO_ID");
    accounts.setMaster(&dm->Partners->quPartner);
    accounts.OnNewRecord = [this](db::DataSet &ds) { quPartnPangaKontodNewRecord(ds); };
    accounts.BeforePost = [this](db::DataSet &ds) { quPartnPangaKontodBeforePost(ds); };
    finance::KeyFromGenerator(accounts, QStringLiteral("PKONTO_ID"), QStringLiteral("GEN_PANGAKONTOD_ID"));
    TdmLaduMainData::PostMasterFirst(accounts);
    // The field settings are made on each opening, on the fields of the set that has just been
    // opened.
    accounts.AfterOpen = [this](db::DataSet &ds) {
        // A new account gets its kind from quPartnPangaKontodNewRecord but no bank, so the bank is
        // left for the user to choose.
        ds.FieldByName(QStringLiteral("PANK_ID"))->Required = true;
        ds.FieldByName(QStringLiteral("PK_LIIK_KOOD"))->Required = true;
        ds.FieldByName(QStringLiteral("PANK_ID"))->OnSetText
            = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
        ds.FieldByName(QStringLiteral("PKONTO_NR"))->OnSetText
            = [this](db::Field &f, const QString &text) { quPartnPangaKontodPKONTO_NRSetText(f, text); };
        ds.FieldByName(QStringLiteral("IBAN"))->OnSetText
            = [this](db::Field &f, const QString &text) { quPartnPangaKontodIBANSetText(f, text); };
        ds.FieldByName(QStringLiteral("PKONTO_AKTIIVNE"))->OnGetText = &TdmLaduMainData::OnBoolJahEiGetText;
        db::SetDisplayLabels(ds,
            { { "PANGA_NIMI", QStringLiteral("Pank") },
                { "PKONTO_NR", QStringLiteral("Pangakonto nr (BBAN)") },
                { "PKONTO_AKTIIVNE", QStringLiteral("Aktiivne") },
                { "POHIKONTO", QStringLiteral("PõhiKonto") },
                { "PK_LIIK_NIMI", QStringLiteral("Pangakonto liik") },
                { "PKONTO_OMANIK_ERI", QStringLiteral("Pangakonto_omanik_erineb") } });
        // These columns have to be selected because the import forms are stored with the row, but
        // they are of no use to the user in a grid.
        for (const char *hidden : { "PKONTO_NR_IMP", "IBAN_IMP", "RIIGI_KOOD" })
            ds.FieldByName(QLatin1String(hidden))->Visible = false;
    };

    db::Query &debits = quPartOtseKorr;
    debits.Name = QStringLiteral("quPartOtseKorr");
    debits.ReadOnly = true;
    debits.setSQL(directDebitSql());
    debits.setMaster(&dm->Partners->quPartner);
    // The SQL set above reflects HasContracts at the time of Build; this handler brings it up to
    // date if the setting has changed by the time the set opens.
    debits.BeforeOpen = [this](db::DataSet &ds) { quPartOtseKorrBeforeOpen(ds); };
    debits.AfterOpen = [this](db::DataSet &ds) {
        // Read at opening, like the SQL, so that the captions fit the columns. With leasing, both
        // halves of the union return a null LEPING_ID, so that column is hidden.
        const bool leasing = dm->Main->HasContracts;
        db::Field *bank = ds.FieldByName(QStringLiteral("OK_PANK_ID"));
        bank->DisplayLabel = QStringLiteral("PANK");
        bank->OnGetText = &TPartnerBankingModule::quPartOtseKorrOK_PANK_IDGetText;
        // The leasing contracts are known by their number, which their name holds.
        ds.FieldByName(QStringLiteral("LEPING_ID"))->Visible = !leasing;
        ds.FieldByName(QStringLiteral("LEPING_NIMI"))->DisplayLabel
            = leasing ? QStringLiteral("LEPINGU_NR") : QString();
    };
}

// --- bank accounts ----------------------------------------------------------------------

QString TPartnerBankingModule::GetPangakontoLiigid(QString *name)
{
    db::Transaction &transaction = dm->Main->trDefault;
    db::TransactionScope scope(transaction, db::TransactionScope::Join);
    db::SqlStatement kinds(&transaction);
    kinds.setSQL(QStringLiteral("select PK_LIIK_KOOD, PK_LIIK_NIMI from PANGAKONTO_LIIK\n"
                                "where LUBATUD_ARVEL = 1\n"
                                "order by PK_LIIK_KOOD"));
    kinds.ExecQuery();
    QString code;
    // Only the first row is read, which is the lowest code because of the ordering. Without a row
    // the code stays empty and the caller's name is left untouched.
    if (!kinds.Eof()) {
        code = kinds.AsString(0).trimmed();
        if (name) *name = kinds.AsString(1);
    }
    kinds.Close();
    scope.commit();
    return code;
}

void TPartnerBankingModule::quPartnPangaKontodNewRecord(db::DataSet &dataSet)
{
    QString kindName;
    const QString kind = GetPangakontoLiigid(&kindName);
    // Without a permitted kind the two fields stay unset, and since PK_LIIK_KOOD is required the
    // user has to choose one.
    if (!kind.isEmpty()) {
        dataSet.FieldByName(QStringLiteral("PK_LIIK_KOOD"))->setAsString(kind);
        dataSet.FieldByName(QStringLiteral("PK_LIIK_NIMI"))->setAsString(kindName);
    }
    // All rows are fetched before counting, since a count of the rows read so far could miss
    // accounts.
    dataSet.FetchAll();
    // The first account of a partner becomes its main account (0 rows gives 1); with one or more
    // accounts already there the new one gets 0.
    dataSet.FieldByName(QStringLiteral("POHIKONTO"))->setAsInteger(dataSet.RecordCount() == 0 ? 1 : 0);
    dataSet.FieldByName(QStringLiteral("PKONTO_AKTIIVNE"))->setAsInteger(1);
}

void TPartnerBankingModule::quPartnPangaKontodBeforePost(db::DataSet &dataSet)
{
    dm->Main->Companies->CheckPKontoLiikBeforePost(dataSet);
    companybank::CompleteImportForms(dataSet);

    db::Field *mainAccount = dataSet.FieldByName(QStringLiteral("POHIKONTO"));
    // A value the user has set, including 0, is kept; only a null is filled in.
    if (mainAccount->IsNull()) {
        dataSet.FetchAll();
        // With 0 rows this is the first account. With 1 row it depends on the state: in Edit that
        // row is this very account, so it becomes the main one; in an insert it is another
        // account, and the field stays null.
        const int rows = dataSet.RecordCount();
        if (rows == 0 || (rows == 1 && dataSet.State() == db::DataSetState::Edit))
            mainAccount->setAsInteger(1);
    }

    const QString home = dm->Main->GetHomeCountryCode();
    QString homeName = dm->Main->Caches->GetCountryName(home, 0);
    // A country without a name in the cache is shown by its code, so the messages of the account
    // check still name something.
    if (homeName.isEmpty()) homeName = home;
    companybank::CheckAccountNumbers(dataSet, *dm->Main, homeName);
}

void TPartnerBankingModule::quPartnPangaKontodPKONTO_NRSetText(db::Field &field, const QString &text)
{
    const QString current = field.AsString().trimmed();
    // The question is asked only when a number of an already saved account is replaced. New rows
    // and accounts without a number go straight to the handler below.
    if (field.dataSet()->State() == db::DataSetState::Edit && !current.isEmpty()) {
        const QChar br = QLatin1Char('\n');
        const QString question = _(QStringLiteral("Kas soovid muuta pangakonto numbrit?")) + br
            + _(QStringLiteral("NB!")) + QLatin1Char(' ')
            + _(QStringLiteral("Uue pangakonto kasutuselevõtt ei ole pangakonto numbri muutmine, vaid uue "
                               "pangakonto loomine!"))
            + br + _(QStringLiteral("Vana number:")) + QLatin1Char(' ') + current + br
            + _(QStringLiteral("Uus number:")) + QLatin1Char(' ') + text;
        // Any answer but yes returns before the field is written, so the old number stays.
        if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), question, ui::mbYesNo)
            != ui::mrYes)
            return;
    }
    dm->Main->Banks->quFirPangaKontodPKONTO_NRSetText(field, text);
}

void TPartnerBankingModule::quPartnPangaKontodIBANSetText(db::Field &field, const QString &text)
{
    // Unlike the account number, the IBAN is changed without asking the user.
    dm->Main->Banks->quFirPangaKontodIBANSetText(field, text);
}

// --- direct-debit agreements -------------------------------------------------------------

QString TPartnerBankingModule::directDebitSql() const
{
    // With leasing the agreements follow the leasing contracts' reference
    // numbers; a contract may carry one number more than once.
    const QString contracts = dm->Main->HasContracts
        ? QStringLiteral("select distinct OK.OK_PANK_ID, OK.VIITENUMBER, cast(null as integer),\n"
                         "  cast(L.NIMI as varchar(100))\n"
                         "from OK_LEPINGUD OK\n"
                         "join LEPING_ISE LI on LI.VIITE_NR = OK.VIITENUMBER\n"
                         "left join LEPING L on L.LEPING_ID = LI.LEPING_ID\n"
                         "where LI.PART_ID = :PART_ID\n")
        : QStringLiteral("select OK.OK_PANK_ID, OK.VIITENUMBER, L.LEPING_ID, cast(L.NIMI as varchar(100))\n"
                         "from OK_LEPINGUD OK\n"
                         "join LEPING L on L.VIITE_NR = OK.VIITENUMBER\n"
                         "where L.PART_ID = :PART_ID\n");
    // The halves of a union must match in number and type of columns, hence the null casts in
    // them. The union also drops identical rows. Sorting goes by position: first the bank code,
    // then the reference number.
    return QString::fromLatin1(OwnReferenceDebits) + QStringLiteral("union\n") + contracts
        + QStringLiteral("order by 1, 2");
}

void TPartnerBankingModule::quPartOtseKorrBeforeOpen(db::DataSet &dataSet)
{
    // The cast holds because Build attaches this handler to quPartOtseKorr only, which is a
    // db::Query.
    auto &query = static_cast<db::Query &>(dataSet);
    const QString sql = directDebitSql();
    // The text is assigned only when it differs, so an unchanged select is left as it was set.
    if (query.sqlText() != sql) query.setSQL(sql);
}

QString TPartnerBankingModule::OtseKorrPankName(int code)
{
    static const char *const Names[]
        = { "Swedbank", "SEB pank", "Danske (Sampo) pank", "Nordea pank", "Krediidipank", "LHV pank" };
    // Codes start at 1 and the array at 0: code 1 reads index 0 and code 6 reads index 5. A name
    // added to the array needs this upper bound raised too.
    if (code < 1 || code > 6) return QString();
    return QString::fromLatin1(Names[code - 1]);
}

QString TPartnerBankingModule::quPartOtseKorrOK_PANK_IDGetText(const db::Field &field, bool)
{
    return OtseKorrPankName(field.AsInteger());
}
