#pragma once

// SIGTERM and SIGINT end a program of the suite the way leaving its main
// loop does: every event loop that runs (the main one and any modal dialog
// or box over it) is left with exit code 0, so that the start-up code
// returns and windows, data modules, transactions (rolled back) and
// connections (closed) go through their destructors. A desktop logout, a
// `kill` or Ctrl+C in a terminal thus ends the program cleanly.
//
// The database client library puts handlers of its own on both signals
// when it first attaches a database (also a failed attempt); they swallow
// the signal and shut the client's attachments down under the running
// program. Ours is therefore put back whenever it was replaced: at every
// call of QuitOnSignals and each time the main thread's event loop is about
// to wait, so it is in place again right after a connection was made.
//
// The handler itself only writes a byte into a pipe (self-pipe pattern); a
// socket notifier of the application reads it on the main thread and asks
// the application to quit.
namespace ui
{

// Installs the handlers. Call once in main(), before or after the
// application object exists (the notifier joins the application when it is
// made); later calls only put the handlers back.
void QuitOnSignals();

// True once SIGTERM or SIGINT asked the program to end. Start-up code that
// is about to enter the main loop after a modal phase checks it: a signal
// that ended a dialog's loop must not leave the main loop running.
bool QuitRequested();

// Whether our handler is the one installed for the signal now.
bool QuitHandlerInstalled(int signalNumber);

} // namespace ui
