/*
 * Answers questions about VAT rates from a memory cache of the company's KM_MAARAD table, and
 * fetches a rate from the common database when the company does not have it yet. LoadVatRates
 * fills the cache; the searches by code or by country and kind scan it first and fall back on
 * LoadVatRatesWhere, which stores the rate in the company's table and then caches it, so the next
 * search ends in memory. Distance-sale registrations are not cached but read directly from
 * quKaugMyykKmReg. Build has to run before any of this, since it gives the queries their SQL.
 */
#include "common/masterdata/vatrates.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/referencecaches.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

namespace
{

// A rate as the user writes it: the decimal separator of the settings and
// no trailing zeros.
QString rateText(double rate)
{
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 gives 0.3. The
    // number always comes with a point, which is then replaced, so with a comma as separator 5.50
    // reads 5,5 and 22.0 reads 22.
    QString text = QString::number(rate, 'g', 15);
    text.replace(QLatin1Char('.'), rtl::formatSettings().DecimalSeparator);
    return text;
}

} // namespace

// Overwrites the whole record. Rows come from quKaibemaksud or from the selection in
// LoadVatRatesWhere, so both selects have to bring all seven columns read here.
void TKMInfo::Fill(const db::DataSet &row)
{
    KOOD = db::col::trimmed(row, "KOOD");
    KM_ID = row.FieldByName(QStringLiteral("KM_ID"))->AsInteger();
    NIMI = db::col::trimmed(row, "NIMI");
    MAAR = row.FieldByName(QStringLiteral("MAAR"))->AsFloat();
    KASUTA_VAIKIMISI = row.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger();
    RIIGI_KOOD = db::col::trimmed(row, "RIIGI_KOOD");
    KM_LIIK = row.FieldByName(QStringLiteral("KM_LIIK"))->AsInteger();
}

TVatRatesModule::TVatRatesModule(TdmLaduMainData &owner)
    : dm(&owner)
    , VatRates(std::make_unique<TIdDyn_mas<TKMInfo, int>>(true))
{
}

TVatRatesModule::~TVatRatesModule() = default;

void TVatRatesModule::Build()
{
    quKMLookup.Name = QStringLiteral("quKMLookup");
    // In SQL, joining text with null gives null, so without the coalesce calls a rate lacking a
    // name or country would have no label at all. KOIK_RIIGID other than 0 lifts the country
    // condition.
    quKMLookup.setSQL(QStringLiteral(
        "select KM_ID, cast(coalesce(trim(KOOD), '') || ' - ' || coalesce(trim(NIMI), '') || ' - '\n"
        "  || coalesce(trim(RIIGI_KOOD), '') as varchar(130)) as LIST_FIELD\n"
        "from KM_MAARAD\n"
        "where cast(:KOIK_RIIGID as integer) <> 0\n"
        "  or coalesce(RIIGI_KOOD, '') = cast(:VAIKIMISI_RIIK as varchar(10))\n"
        "order by KM_LIIK, MAAR desc"));
    quKMLookup.ReadOnly = true;
    quKMLookup.BeforeOpen = [this](db::DataSet &ds) { quKMLookupBeforeOpen(ds); };

    quKaibemaksud.Name = QStringLiteral("quKaibemaksud");
    quKaibemaksud.setSQL(QStringLiteral(
        "select KM_ID, KOOD, MAAR, NIMI, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK from KM_MAARAD\n"
        "order by KM_ID"));
    quKaibemaksud.ReadOnly = true;

    const QStringList registrationColumns
        = { QStringLiteral("KAUGMYYK_KMREG_ID"), QStringLiteral("RIIGI_KOOD"), QStringLiteral("KMREGNR"),
              QStringLiteral("KMREG_KUUP"), QStringLiteral("KMREG_KUSTUT_KUUP") };
    quKaugMyykKmReg.Name = QStringLiteral("quKaugMyykKmReg");
    // RIIGI_NIMI is an empty placeholder that gives the grid a column to show; its text comes from
    // the handler set below. It is not among the registration columns, so it is never written to
    // the table.
    quKaugMyykKmReg.setSQL(QStringLiteral("select ") + registrationColumns.join(QStringLiteral(", "))
        + QStringLiteral(
            ", cast(null as varchar(100)) as RIIGI_NIMI\nfrom KAUGMYYK_KMREG\norder by RIIGI_KOOD"));
    finance::MakeEditable(quKaugMyykKmReg, QStringLiteral("KAUGMYYK_KMREG"), registrationColumns,
        { QStringLiteral("KAUGMYYK_KMREG_ID") });
    finance::KeyFromGenerator(
        quKaugMyykKmReg, QStringLiteral("KAUGMYYK_KMREG_ID"), QStringLiteral("GEN_KAUGMYYK_KMREG_ID"));
    quKaugMyykKmReg.AfterOpen = [this](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("KAUGMYYK_KMREG_ID"))->Visible = false;
        // GetDistanceSaleVatRegNr finds a registration by its country and returns its number, so a
        // row lacking either would be of no use.
        for (const char *name : { "RIIGI_KOOD", "KMREGNR" })
            ds.FieldByName(QLatin1String(name))->Required = true;
        ds.FieldByName(QStringLiteral("RIIGI_KOOD"))->OnSetText
            = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
        // The country's name is looked up each time it is shown.
        db::Field *countryName = ds.FieldByName(QStringLiteral("RIIGI_NIMI"));
        countryName->ReadOnly = true;
        countryName->OnGetText = [this](const db::Field &f, bool) {
            return dm->Main->Caches->GetCountryName(
                f.dataSet()->FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString().trimmed(), 0);
        };
        for (const char *name : { "KMREG_KUUP", "KMREG_KUSTUT_KUUP" })
            ds.FieldByName(QLatin1String(name))->OnSetText
                = [this](db::Field &f, const QString &text) { dm->OnDateFieldSetText(f, text); };
    };

    quValLookup.Name = QStringLiteral("quValLookup");
    quValLookup.setSQL(
        QStringLiteral("select VAL_KOOD, cast(trim(VAL_KOOD) || ' - ' || coalesce(trim(NIMI), '') "
                       "as varchar(70)) as LIST_FIELD\n"
                       "from VALUUTAD\norder by VAL_KOOD"));
    quValLookup.ReadOnly = true;
}

void TVatRatesModule::quKMLookupBeforeOpen(db::DataSet &dataSet)
{
    // The cast requires that this handler is attached only to a db::Query, as Build does with
    // quKMLookup.
    auto &query = static_cast<db::Query &>(dataSet);
    query.ParamByName(QStringLiteral("VAIKIMISI_RIIK")).setAsString(dm->Main->GetCompanyCountryCode());
    // Set at each opening, so a value given to KOIK_RIIGID beforehand is overwritten and the list
    // opens with the company's own country.
    query.ParamByName(QStringLiteral("KOIK_RIIGID")).setAsInteger(0);
}

// --- the cache ------------------------------------------------------------------------------

void TVatRatesModule::LoadVatRates()
{
    // A failed load must not leave the rates of the company opened before.
    VatRates->Clear();
    // Set up before the opening, so the query is closed even when the opening or a row fails.
    const auto close = rtl::onScopeExit([this] { quKaibemaksud.Close(); });
    quKaibemaksud.Open();
    for (quKaibemaksud.First(); !quKaibemaksud.Eof(); quKaibemaksud.Next()) {
        auto info = std::make_unique<TKMInfo>();
        info->Fill(quKaibemaksud);
        // The record is released only after the list has taken it; if Insert throws, the smart
        // pointer still frees it.
        VatRates->Insert(info.get(), -1);
        info.release();
    }
}

// The record belongs to the cache. Do not keep the pointer across LoadVatRates, which clears the
// list.
TKMInfo *TVatRatesModule::findCached(int id)
{
    return VatRates->FindObject(id);
}

QString TVatRatesModule::GetVatRateCode(int id)
{
    const TKMInfo *info = findCached(id);
    return info ? info->KOOD : QString();
}

QString TVatRatesModule::GetVatRateName(int id, QString *country)
{
    const TKMInfo *info = findCached(id);
    // For an unknown id the caller's country text is left as it was, not emptied.
    if (!info) return QString();
    if (country) *country = info->RIIGI_KOOD;
    return info->NIMI;
}

QString TVatRatesModule::GetVatRateCountry(int id)
{
    const TKMInfo *info = findCached(id);
    return info ? info->RIIGI_KOOD : QString();
}

double TVatRatesModule::GetVatRatePercent(int id)
{
    const TKMInfo *info = findCached(id);
    // An unknown id gives 0, just like a real zero rate.
    return info ? info->MAAR : 0;
}

int TVatRatesModule::GetVatRateKind(int id)
{
    const TKMInfo *info = findCached(id);
    // The fallback 0 is also the kind of ordinary percentage rates, so it does not prove that the
    // rate exists.
    return info ? info->KM_LIIK : 0;
}

int TVatRatesModule::FindVatRateIdByCode(const QString &code)
{
    // Compares case exactly and looks only in the cache; FindVatRateByCode ignores case and may go
    // on to the common database.
    for (const TKMInfo *info : *VatRates)
        if (info && info->KOOD == code) return info->KM_ID;
    return 0;
}

int TVatRatesModule::GetDefaultVatRateId()
{
    // A default rate with no country counts as the company's own, while a default of another
    // country is passed over. The first match in the list wins.
    const QString companyCountry = dm->Main->GetCompanyCountryCode();
    for (const TKMInfo *info : *VatRates)
        if (info && info->KASUTA_VAIKIMISI != 0
            && (info->RIIGI_KOOD.isEmpty() || info->RIIGI_KOOD == companyCountry))
            return info->KM_ID;
    return 0;
}

int TVatRatesModule::FindVatRateId(const QString &country, int kind, double rate)
{
    const QString wanted = country.isEmpty() ? dm->Main->GetCompanyCountryCode() : country;
    // The percentage matters only for kind 0, where it must be exactly equal: kind 0 with rate 22
    // needs MAAR 22, but kind 1 accepts the country's first rate of that kind whatever its MAAR.
    for (const TKMInfo *info : *VatRates)
        if (info && info->RIIGI_KOOD == wanted && info->KM_LIIK == kind && (kind > 0 || info->MAAR == rate))
            return info->KM_ID;

    QString condition = QStringLiteral("UPPER(RIIGI_KOOD) = :RIIGI_KOOD and KM_LIIK = :KM_LIIK");
    QVariantMap values { { QStringLiteral("RIIGI_KOOD"), wanted.toUpper() },
        { QStringLiteral("KM_LIIK"), kind } };
    // The same rule as in the cache search: only kind 0 is narrowed by percentage.
    if (kind == 0) {
        condition += QStringLiteral(" and MAAR = :MAAR");
        values.insert(QStringLiteral("MAAR"), rate);
    }
    if (const int id = LoadVatRatesWhere(condition, values)) return id;

    QString rateWords;
    if (kind == 0)
        rateWords = rateText(rate) + QLatin1Char('%');
    else if (kind == 1)
        rateWords = _(QStringLiteral("'maksuvaba'"));
    else if (kind == 2)
        rateWords = _(QStringLiteral("'ei ole käive'"));
    QString message = _(QStringLiteral("Ei leia käibemaksumäära %s (riik '%s')!"));
    // The search goes on behind the text just inserted, so a value that itself contained %s would
    // not be filled in again. With "22%" put in at position p, the next search starts at p + 3. A
    // translation with fewer placeholders simply ends the loop.
    qsizetype from = 0;
    for (const QString &value : { rateWords, wanted }) {
        const qsizetype at = message.indexOf(QStringLiteral("%s"), from);
        if (at < 0) break;
        message.replace(at, 2, value);
        from = at + value.size();
    }
    ui::ShowMessage(_(QStringLiteral("VIGA:")) + QLatin1Char(' ') + message);
    // The user has already been told, so a caller only has to deal with the 0.
    return 0;
}

int TVatRatesModule::FindZeroVatRateId(const QString &country)
{
    // Kind 0 is matched by percentage, so here the last 0 is a real search value; in the two
    // searches below it is ignored.
    return FindVatRateId(country, 0, 0);
}

int TVatRatesModule::FindTaxFreeVatRateId(const QString &country)
{
    return FindVatRateId(country, 1, 0);
}

int TVatRatesModule::FindNonTurnoverVatRateId(const QString &country)
{
    return FindVatRateId(country, 2, 0);
}

int TVatRatesModule::FindVatRateByCode(QString &code, const QString &question)
{
    for (const TKMInfo *info : *VatRates) {
        if (info && info->KOOD.compare(code, Qt::CaseInsensitive) == 0) {
            // The caller's text takes on the stored spelling: a typed "a1" becomes "A1" when that
            // is how the rate is stored.
            code = info->KOOD;
            return info->KM_ID;
        }
    }
    // An empty question means copying without asking. When the user declines, 0 is returned and
    // the code stays as typed.
    if (!question.isEmpty()
        && ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), question, ui::mbYesNo)
            != ui::mrYes)
        return 0;
    const int id = LoadVatRatesWhere(
        QStringLiteral("UPPER(KOOD) = :KOOD"), { { QStringLiteral("KOOD"), code.toUpper() } });
    // The copy is in the cache by now, so its stored spelling can be read back by id.
    if (id != 0) code = GetVatRateCode(id);
    return id;
}

int TVatRatesModule::LoadVatRatesWhere(const QString &condition, const QVariantMap &values)
{
    // The common database's rate, read in a transaction of its own.
    db::Transaction readTransaction(&dm->Main->dbMainData);
    readTransaction.Params = db::ReadCommittedNoWait();
    db::TransactionScope reading(readTransaction);
    db::Query selection(&dm->Main->dbMainData, &readTransaction);
    selection.Name = QStringLiteral("quSelDefKMMaar");
    // The condition becomes part of the SQL as it stands, so it must be fixed text with named
    // parameters, and anything typed or variable belongs in the values. The constant 0 supplies
    // the column that Fill reads and keeps a copied rate from becoming a default.
    selection.setSQL(
        QStringLiteral("select KM_ID, MAAR, NIMI, KOOD, 0 AS KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK "
                       "from KM_MAARAD where ")
        + condition);
    // Each key has to be the name of a parameter in the condition.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        selection.ParamByName(it.key()).setValue(it.value());
    selection.Open();
    // Returns before the company's database is touched. When several rates match, only the first
    // row is copied.
    if (selection.IsEmpty()) return 0;

    // The copy is the whole unit of work: committed alone, so work that other
    // windows have pending on the company's shared transactions stays theirs.
    db::Transaction copyTransaction(&dm->Main->dbFirma);
    // Waits a limited time for a lock held by another transaction instead of failing at once.
    copyTransaction.Params = db::ReadCommittedWait() << QStringLiteral("lock_timeout=5");
    db::TransactionScope copying(copyTransaction);
    db::SqlStatement insert(&copyTransaction);
    insert.setSQL(
        QStringLiteral("insert into KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, "
                       "KM_LIIK)\n"
                       "values (:KM_ID, :MAAR, :NIMI, :KOOD, 0, :RIIGI_KOOD, :KM_LIIK)"));
    // The copy keeps the KM_ID of the common database, so no new key is generated.
    // KASUTA_VAIKIMISI is missing from the list because the statement sets it to 0 itself.
    for (const char *column : { "KM_ID", "MAAR", "NIMI", "KOOD", "RIIGI_KOOD", "KM_LIIK" })
        insert.ParamByName(QLatin1String(column))
            .setValue(selection.FieldByName(QLatin1String(column))->Value());
    insert.ExecQuery();
    // Committed before the cache is touched: if the insert or the commit throws, the cache does
    // not offer a rate that the company's table lacks.
    copying.commit();

    // Id 0 makes UpdateVatRateInfo add a new record. The selection is still open on the copied
    // row, which supplies the values.
    return UpdateVatRateInfo(0, selection)->KM_ID;
}

TKMInfo *TVatRatesModule::UpdateVatRateInfo(int id, const db::DataSet &row)
{
    if (id > 0) {
        if (TKMInfo *info = findCached(id)) {
            // Refilled in place, so pointers to this record stay valid and see the new values. An
            // id that is not cached falls through and gets a new record.
            info->Fill(row);
            return info;
        }
    }
    auto info = std::make_unique<TKMInfo>();
    info->Fill(row);
    VatRates->Insert(info.get(), -1);
    return info.release();
}

// --- distance sales ---------------------------------------------------------------------------

QString TVatRatesModule::GetDistanceSaleVatRegNr(const QString &country, const QDate &date)
{
    const QDate day = date.isValid() ? date : QDate::currentDate();
    // Opened on first use and left open for later calls. The search below moves its current row
    // and leaves it on the match, or at the end when there is none.
    if (!quKaugMyykKmReg.Active()) quKaugMyykKmReg.Open();
    // These fields follow the current row, so fetching them once before the loop is enough.
    const db::Field *countryField = quKaugMyykKmReg.FieldByName(QStringLiteral("RIIGI_KOOD"));
    const db::Field *from = quKaugMyykKmReg.FieldByName(QStringLiteral("KMREG_KUUP"));
    const db::Field *until = quKaugMyykKmReg.FieldByName(QStringLiteral("KMREG_KUSTUT_KUUP"));
    for (quKaugMyykKmReg.First(); !quKaugMyykKmReg.Eof(); quKaugMyykKmReg.Next()) {
        if (countryField->AsString().trimmed().compare(country, Qt::CaseInsensitive) != 0) continue;
        if (!from->IsNull() && from->AsDate() > day) continue;
        // The first day counts and the removal day does not: a registration from day 10 removed on
        // day 20 covers days 10 to 19. An empty date leaves that end open.
        if (!until->IsNull() && until->AsDate() <= day) continue;
        return quKaugMyykKmReg.FieldByName(QStringLiteral("KMREGNR"))->AsString().trimmed();
    }
    return QString();
}

bool TVatRatesModule::HasDistanceSaleVatReg(const QString &country, const QDate &date)
{
    // A matching registration with a blank number counts as none.
    return !GetDistanceSaleVatRegNr(country, date).isEmpty();
}
