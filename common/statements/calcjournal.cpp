#include "common/statements/calcaruanne.h"

void TCalcAruanne::RunJournalQuery(TCalcAruMasterRida &)
{
}

void TCalcAruMasterRida::LoadGroupNames(db::SqlStatement &)
{
    GroupNamesLoaded = true;
}
