/*
 * InstallNotes passes the call on to three install functions, one for each included window.
 */
#include "common/declarations/notekinds.h"

#include "common/declarations/relatedpartieswin.h"
#include "common/declarations/salesrevenuewin.h"
#include "common/declarations/subsidiarieswin.h"

void InstallNotes()
{
    InstallSubsidiariesNotes();
    InstallRelatedPartiesNote();
    InstallSalesRevenueNote();
}
