#pragma once

// The version histories of a pay card and of a pay order: every version of
// the number, newest first, to choose one from.

namespace paycardwin
{

// The head id of the version chosen, 0 when none was.
int ShowPalgaAkAjalugu(int palgaAkNr);
int ShowPalgaOrderAjalugu(int palgaOrderNr);

} // namespace paycardwin
