#pragma once

class TdmTooGraafikud;
class TdmTooPalkFirma;
class TTehtudTood;

// The working-time data of the open company, made over the payroll company
// module at its first use and living as long as that module does.
// Raises when the payroll program has no company module.
TdmTooGraafikud &TooAegAndmed();
// The performed work units and made products, made and kept the same way.
TTehtudTood &TehtudTood();
// The company closes: every working-time list closes. Nothing when the data
// was never made.
void SulgeTooAegAndmed(TdmTooPalkFirma &firma);
