/*
 * Opens a list of master data queries and prepares two statements against a newly made company, so
 * that SQL which does not fit the schema fails here. Only opening is checked, not the rows
 * returned.
 */
#include "common/masterdata/docdescs.h"
#include "common/masterdata/emailtemplates.h"
#include "common/masterdata/reminders.h"
#include "common/masterdata/vatrates.h"
#include "tests/common/masterdata/vatrates/masterdatasite.h"

namespace
{

class AreaDatasets : public masterdatatest::MasterDataSuite<AreaDatasets>
{
};

} // namespace

// Every dataset whose select the areas give opens on a new company and on
// the common database: the statements fit the schema.
TEST_F(AreaDatasets, EverySelectRunsOnANewCompany)
{
    std::vector<db::DataSet *> sets = { &md->Vat->quKaibemaksud, &md->Vat->quKaugMyykKmReg,
        &md->Vat->quValLookup, &md->DocDescs->quTehingudList, &md->DocDescs->quVerSQL,
        &md->EmailTemplates->quEKirjaVormid, &md->EmailTemplates->quEKirjaVormiTehLiigid,
        &md->Reminders->quOtsiLResMk, &md->Reminders->quLResMkLiigid, &md->Reminders->quOtsiProblMemoL,
        &md->Reminders->quLDokDataForPrint, &md->Reminders->quVolaSeisundid,
        &md->Reminders->tamOtsiLResProblOff };
    // Set before the queries are opened and put back to 0 after the loop, so the VAT lookup counts
    // as in use while its query is tried.
    md->SetVatLookupUsers(1);
    for (db::DataSet *set : sets) {
        // The expectations do not stop the loop, so one run reports each failing query by its
        // name.
        EXPECT_NO_THROW(set->Open()) << set->Name.toStdString();
        EXPECT_TRUE(set->Active()) << set->Name.toStdString();
    }
    md->SetVatLookupUsers(0);
    // These are prepared but not executed, which has the database check the SQL without changing
    // data.
    for (db::SqlStatement *statement :
        { &md->Reminders->sqlLResMkLog, &md->Reminders->sqlPartLepingPeatatud })
        EXPECT_NO_THROW(statement->Prepare()) << statement->SQL().toStdString();
}
