#pragma once

#include <functional>

class QDialog;
struct TInvNewCountParams;

// The doors to the act windows for the windows that open acts without
// knowing them: the act finder, the stock-count warning and the new-count
// dialog. The act windows install both openers when the program starts.

// Opens the act in the window of its stage (1 first, 2 second), or brings
// its open window to the front.
using TInvAktOpener = std::function<void(int actId, int actType)>;
void SetInvAktOpener(TInvAktOpener opener);
// Nothing when no opener is installed.
void OpenInvAkt(int actId, int actType);

// Makes a new second-stage act from the new-count parameters in its window,
// which closes the dialog once the act exists; false (the dialog left open)
// when the act could not be made.
using TNewInvAktOpener = std::function<bool(QDialog *dialog, const TInvNewCountParams &params)>;
void SetNewInvAktOpener(TNewInvAktOpener opener);
// False when no opener is installed.
bool OpenNewInvAkt(QDialog *dialog, const TInvNewCountParams &params);
