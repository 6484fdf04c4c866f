#pragma once

// The pay card module as the windows of one card and of the list use it.

class TdmPalgaArvestKaart;

namespace paycardwin
{

// Confirms the card, or posts a confirmed card's entry again, in a module of
// its own: the card's confirmation and its entry are one unit of work, so a
// card that fails is left as it was. Raises EAppError with the card module's
// reason. true when the card held no amount and got no entry.
bool KinnitaKaart(int headId);

} // namespace paycardwin
