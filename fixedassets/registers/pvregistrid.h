#pragma once

// The fixed-asset register windows as the main window and the finder open
// them.

class QWidget;

namespace pvregisters
{

// The principles and groups as registers: modal over the main data
// module's build transaction, searched at once, freed afterwards.
void ShowAmordiPohimList(int readOnly);
void ShowPohivaraGrupid(int readOnly);
// The module settings dialog, modal.
void ShowPvSetupParams(QWidget *owner, bool readOnly);

// Makes the principle and group lists the finder's choices of lookup kinds
// 64 and 65: a text of digits, or any text when the caller searches codes,
// is looked for as a code first; a text no code matches goes into the name
// search. Called once at start-up.
void InstallPvRegisterChoosers();

} // namespace pvregisters
