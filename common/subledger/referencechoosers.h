#pragma once

namespace subledger
{

// Installs the reference windows where the lower layers wait for them: the
// finder's reference list (lookup kind 5) and the entry engine's choice of a
// row's reference or open items. Called once at start-up.
void InstallReferenceWindows();

} // namespace subledger
