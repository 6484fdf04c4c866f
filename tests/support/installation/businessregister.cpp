/*
 * Builds an in-memory table in the shape of the register's answer, with one row for each company
 * given.
 */
#include "tests/support/installation/businessregister.h"

#include "platform/db/field.h"

namespace companytest
{

std::shared_ptr<db::MemTable> RegisterAnswer(std::initializer_list<RegisterCompany> companies)
{
    auto table = std::make_shared<db::MemTable>();
    for (const char *name :
        { "nimi", "ariregistri_kood", "kmkr_nr", "ettevotja_staatus", "ettevotja_staatus_tekstina",
            "asukoht_ettevotja_aadressis", "asukoha_ehak_tekstina", "indeks_ettevotja_aadressis" })
        table->addField(QLatin1String(name), db::FieldType::String, 100);
    table->CreateDataSet();
    for (const RegisterCompany &c : companies) {
        table->Append();
        // Values are matched to columns by position, so keep this order in step with the names
        // above: c.vat is third and lands in kmkr_nr.
        const char *values[] = { c.name, c.code, c.vat, c.status, c.statusText, c.street, c.place, c.postal };
        for (int i = 0; i < 8; ++i)
            if (values[i]) table->Fields(i)->setAsString(QString::fromUtf8(values[i]));
        table->Post();
    }
    table->First();
    return table;
}

} // namespace companytest
