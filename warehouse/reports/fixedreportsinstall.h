#pragma once

// The menu commands of the fixed warehouse reports. Run once as the program
// starts.

namespace warehouse
{

// "Aruanded" > "Artikli ajalugu" and "Hinnahälbed".
void InstallArticleHistory();
void InstallPriceDeviations();
// "Aruanded" > "Intrastat"; the register "KN koodid (CN8)".
void InstallIntrastat();
void InstallCN8List();
// "Aruanded" > "Artiklite laojääk alla min.koguse" and "Pakendiliikide
// kogused perioodil".
void InstallMinStock();
void InstallPackaging();
// "Aruanded" > "Ladu müüdud miinusesse", "Müügisoetus erineb arvutuslikust"
// and "Müügiarvete koond (üldkulud)".
void InstallCostErrors();
void InstallOverheads();
// The agent reports and "Partnerite ja kontaktisikute sünnipäevad".
void InstallAgentReports();
// "Aruanded" > "Reskontra aruanded": the eight unpaid-invoice reports.
void InstallUnpaidInvoices();

} // namespace warehouse
