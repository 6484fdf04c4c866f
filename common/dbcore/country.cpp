/*
 * Supplies the collation clause for queries and the currency rules around the change of the base
 * currency. The AfterConnect handlers, installed by the TSignInParts constructor, store one clause
 * per connection, and the GetCollateClause overloads find it through the component's database; the
 * handlers must be in place before connecting, or the clause stays empty. The currency methods
 * decide between EEK and EUR by date, and LoadPresentationCurrencies builds a sorted in-memory
 * list from the currency table.
 */
#include "common/dbcore/country.h"

#include "common/dbcore/maindata.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

namespace
{

// The clauses of the last connect of each connection; never cleared at
// disconnect, so a clause read between connections is the last one.
QString g_mainDataCollate;
QString g_firmaCollate;

const QString EEK = QStringLiteral("EEK");
const QString EUR = QStringLiteral("EUR");

// The connection is recognised by its address. A null pointer, another database or a missing
// dmMainData gives no clause.
QString collateOf(const db::Database *database)
{
    if (!database || !dmMainData) return QString();
    if (database == &dmMainData->dbFirma) return g_firmaCollate;
    if (database == &dmMainData->dbMainData) return g_mainDataCollate;
    return QString();
}

} // namespace

QDate BaseCurrencyChangeDate()
{
    return QDate(BaseCurrencyChangeYear, 1, 1);
}

// --- collation ------------------------------------------------------------------

QString GetDbCollateClause(const db::Database &database)
{
    // Exact on purpose: only the Latin-1 connections of the older
    // installations need it, and they all write the set this way.
    if (database.param(QStringLiteral("lc_ctype")) == QLatin1String("ISO8859_1"))
        return QStringLiteral("COLLATE DE_DE");
    return QString();
}

QString GetCollateClause(const db::DataSet *component)
{
    // A data set that is not a db::Query, such as a memory table, has no SQL to collate and gets
    // an empty clause; a null pointer ends the same way.
    const auto *query = dynamic_cast<const db::Query *>(component);
    return query ? collateOf(query->database()) : QString();
}

QString GetCollateClause(const db::SqlStatement *component)
{
    return component ? collateOf(component->database()) : QString();
}

QString GetCollateClause(const QObject *)
{
    return QString();
}

// Without this overload a literal nullptr would be ambiguous between the pointer versions.
QString GetCollateClause(std::nullptr_t)
{
    return QString();
}

QString CollatedColumn(const QString &column, const db::DataSet *component)
{
    // With the clause present "NIMI" becomes "NIMI COLLATE DE_DE"; otherwise the column comes back
    // unchanged and can be used directly in SQL.
    const QString clause = GetCollateClause(component);
    return clause.isEmpty() ? column : column + QLatin1Char(' ') + clause;
}

void TdmMainData::dbMainDataAfterConnect()
{
    g_mainDataCollate = GetDbCollateClause(dbMainData);
}

void TdmMainData::dbFirmaAfterConnect()
{
    g_firmaCollate = GetDbCollateClause(dbFirma);
}

QString TdmMainData::GetConnectionCharset(bool unicodeDatabase) const
{
    // OpenCompany puts this value into lc_ctype, from which GetDbCollateClause later decides; a
    // Unicode company therefore gets no clause.
    return unicodeDatabase ? QStringLiteral("UTF8") : MainCS;
}

TdmMainData::TSignInParts::TSignInParts(TdmMainData *dm)
{
    // The handlers and settings work on members of the module through the raw pointer, so those
    // members must be constructed before this runs, and the module must outlive the connections.
    dm->dbMainData.AfterConnect = [dm](db::Database &) { dm->dbMainDataAfterConnect(); };
    dm->dbFirma.AfterConnect = [dm](db::Database &) { dm->dbFirmaAfterConnect(); };

    dm->quValuutadMain.Name = QStringLiteral("quValuutadMain");
    dm->quValuutadMain.setSQL(
        QStringLiteral("select FIX_KURSS, NIMI, VAL_KOOD, ON_NOTEERITUD, KASUTUSES_ALATES, "
                       "KASUTUSES_KUNI from VALUUTAD order by VAL_KOOD"));
    dm->quValuutadMain.ReadOnly = true;

    auto list = std::make_shared<db::MemTable>();
    list->Name = QStringLiteral("tamEsitusValuutaLU");
    list->addField(QStringLiteral("VAL_KOOD"), db::FieldType::String, 3);
    list->addField(QStringLiteral("NIMI"), db::FieldType::String, 60);
    list->addField(QStringLiteral("EELISTUSJRK"), db::FieldType::Integer);
    list->setSortFields(QStringLiteral("EELISTUSJRK"));
    dm->tamEsitusValuutaLU = std::move(list);
}

// --- base currency --------------------------------------------------------------

QString TdmMainData::GetBaseCurrency(const QDate &date) const
{
    // A missing date counts as today. The change date itself already belongs to EUR.
    const QDate day = date.isValid() ? date : QDate::currentDate();
    return day >= BaseCurrencyChangeDate() ? EUR : EEK;
}

QString TdmMainData::GetBaseCurrency(const QDateTime &date) const
{
    return GetBaseCurrency(date.isValid() ? date.date() : QDate());
}

QString TdmMainData::CurrentCurrency(const QString &code, const QDate &date) const
{
    // No "today" here: a missing date keeps the code as it was written.
    if (code == EEK && date.isValid() && date >= BaseCurrencyChangeDate()) return EUR;
    return code;
}

QString TdmMainData::CurrentCurrency(const QString &code, const QDateTime &date) const
{
    return CurrentCurrency(code, date.isValid() ? date.date() : QDate());
}

bool TdmMainData::IsCurrencyValid(const QString &code, const QDateTime &date) const
{
    // EEK is the one code that can become invalid, from the change date on. With a missing date it
    // remains valid.
    return code != EEK || CurrentCurrency(code, date) == EEK;
}

double TdmMainData::EurConversionRate(const QString &code, const QDateTime &date) const
{
    constexpr double eekForOneEur = 15.6466;
    // A factor to multiply by: 100 EEK dated after the change gives 100 / 15.6466, about 6.39 EUR.
    // Before the change, without a date or for another code it is 1.
    return code == EEK && CurrentCurrency(code, date) == EUR ? 1.0 / eekForOneEur : 1.0;
}

void TdmMainData::LoadPresentationCurrencies()
{
    auto *list = static_cast<db::MemTable *>(tamEsitusValuutaLU.get());
    list->Close();
    // Recreated empty, because the sort numbers below are derived from the record count. The
    // list's field pointers are fetched after this step.
    list->CreateDataSet();

    // The walk only reads: a transaction it had to start goes back as it was,
    // also when reading fails.
    db::TransactionScope read(trDefault, db::TransactionScope::Join);
    // Runs before the transaction scope ends, being declared after it, so the query closes first.
    const auto closer = rtl::onScopeExit([this] { quValuutadMain.Close(); });

    quValuutadMain.Close();
    quValuutadMain.Open();
    quValuutadMain.First();
    db::Field *code = quValuutadMain.FieldByName(QStringLiteral("VAL_KOOD"));
    db::Field *name = quValuutadMain.FieldByName(QStringLiteral("NIMI"));
    db::Field *quoted = quValuutadMain.FieldByName(QStringLiteral("ON_NOTEERITUD"));
    db::Field *listCode = list->FieldByName(QStringLiteral("VAL_KOOD"));
    db::Field *listName = list->FieldByName(QStringLiteral("NIMI"));
    db::Field *listOrder = list->FieldByName(QStringLiteral("EELISTUSJRK"));
    while (!quValuutadMain.Eof()) {
        const QString valKood = code->AsString();
        // A code that occurs twice keeps its first row.
        if (!list->Locate(QStringLiteral("VAL_KOOD"), valKood)) {
            // Quoted currencies sort ahead of the others, with table order kept inside both
            // groups. A quoted, an unquoted and another quoted row get 1, 1002 and 3, which sorts
            // as 1, 3, 1002. This holds while the list stays under a thousand rows.
            const int order = list->RecordCount() + (quoted->AsInteger() > 0 ? 1 : 1001);
            list->Append();
            listCode->setAsString(valKood);
            listName->setAsString(name->AsString());
            listOrder->setAsInteger(order);
            list->Post();
        }
        quValuutadMain.Next();
    }
    list->First();
}

void TdmMainData::quFirPvArveleAlampKEHTIV_ALATESChange(db::Field &field)
{
    db::DataSet *row = field.dataSet();
    if (!row) return;
    db::Field *currency = row->FieldByName(QStringLiteral("VAL_KOOD"));
    // Fills in a currency when there is none; one already entered stays, even if the new date
    // falls on the other side of the change.
    if (currency->IsNull()) currency->setAsString(GetBaseCurrency(field.AsDate()));
}
