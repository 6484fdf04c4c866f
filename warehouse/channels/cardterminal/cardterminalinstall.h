#pragma once

// The till's devices in the warehouse program: the card-terminal client
// becomes the document module's terminal and the preferences window's and
// the partner list's, and the receipt printer prints the terminal's
// receipts and is set up from the preferences. Run once as the program
// starts, before the preferences window is made.

namespace cardterminal
{

void InstallCardTerminal();

} // namespace cardterminal
