/*
 * Makes the payroll registers as a direct child of the company module, which is also how later
 * calls find them, and closes them.
 */
#include "payroll/paydata/payregistersfirma.h"

#include "common/dbcore/maindata.h"
#include "payroll/paydata/payregisters.h"
#include "payroll/paydata/toopalkfirma.h"

TPalgaRegistrid &OpenPalgaRegistrid(TdmTooPalkFirma &firma)
{
    ClosePalgaRegistrid(firma);
    delete firma.findChild<TPalgaRegistrid *>(QString(), Qt::FindDirectChildrenOnly);
    TdmTolvarMainData &main = firma.Main();
    firma.BindRegisters(main.dbMainData, main.dbFirma, firma.trTooPalkFirma);
    // Made before OpenRegisters, so the rules' events are in place when the base's datasets open.
    auto *registers = new TPalgaRegistrid(main, firma, firma.trTooPalkFirma, &firma);
    firma.OpenRegisters();
    return *registers;
}

void ClosePalgaRegistrid(TdmTooPalkFirma &firma)
{
    auto *registers = firma.findChild<TPalgaRegistrid *>(QString(), Qt::FindDirectChildrenOnly);
    if (!registers) return;
    // This closes the formulas too, through the packages' BeforeClose.
    registers->quPalgaPaketid.Close();
    registers->quPalgaKonst.Close();
    firma.CloseRegisters();
    if (firma.trTooPalkYld.InTransaction()) firma.trTooPalkYld.Commit();
}
