#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// What the trading company's Intrastat report needs: a handful of CN8 codes
// in its register, two stocked articles declared by them (supplementary
// unit, net weight, country of origin), partners in Finland, Latvia and
// Norway, a warehouse in Riga, the Incoterms code and transport of the
// shop's delivery term, the sales and purchase kinds marked as Intrastat
// transactions,
// and four confirmed documents of October 2026: timber and chairs bought
// from Latvia, sold on to Finland and to Norway, and timber moved to Riga.
// Company database, after the other documents.
void fillDemoIntrastat(db::Transaction &t);

// The declaration's own code lists the report names its codes by: the
// transaction natures, the Incoterms 2020 delivery terms and the modes of
// transport, in Estonian. Common database.
void fillDemoIntrastatRegisters(db::Transaction &t);

} // namespace admin
