#pragma once

class TdmTooPalkFirma;
class TPalgaRegistrid;

// The payroll registers of the company module: its register base bound to
// the main data module's connections (the rule set of the common database
// in its own transaction, the company's registers in trTooPalkFirma) and
// their rules made as the module's child, so that they live as long as it
// does. Opening again (after another company opened) makes them afresh.
TPalgaRegistrid &OpenPalgaRegistrid(TdmTooPalkFirma &firma);

// The company closes: the registers' datasets close, their common-database
// transaction ends. Nothing when they were never opened.
void ClosePalgaRegistrid(TdmTooPalkFirma &firma);
