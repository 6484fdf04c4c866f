#pragma once

// Running an annual-report note: its parameters dialog (shown, or accepted
// unseen when a link's list asks for no dialog), its module computed, and
// its window shown, or, without a dialog, the module left headless for the
// statement cache. Each note installs its kind; the main window's commands,
// the link commands and the cache's makers all run a note through RunNote.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class TdmTolvarMainData;
class TdmXbrlLisaBaas;

struct TNoteKind {
    QString AruTyyp; // "XBRL_LISA_8" ...
    QString Caption; // of the dialog and the window, before translation
    // The subsidiaries note computes its comparison columns always: without
    // a comparison period they end on the day before the report period.
    bool VPDayBefore = false;
    // The related parties note decides what to compute at once by this.
    bool HeadlessBeforeCalculate = false;
    std::function<std::unique_ptr<TdmXbrlLisaBaas>(TdmTolvarMainData &dm)> MakeModule;
    // Makes the window for the computed module (the window owns it then)
    // and answers it unshown.
    std::function<QWidget *(std::unique_ptr<TdmXbrlLisaBaas> module, const QString &caption)> MakeWindow;
};

// Replaces the kind of its type.
void RegisterNoteKind(TNoteKind kind);
bool HasNoteKind(const QString &aruTyyp);

// Runs the note of the type for the open company. The list's
// "_SKIP_PARAMS_DIALOG" line with a value is taken out; a whole number
// other than 0 skips the dialog and the window. The comparison period is
// asked without a list, and with one only when its "cbVordlusPeriood" is
// "true". showWindow shows the made window. Answers the module: the
// window's, or, run headless, the statement cache's while one is open;
// null when the user cancelled or the module is not kept. A date the
// unseen dialog cannot take stops the run with an error; errors of the
// computation go on to the caller.
TdmXbrlLisaBaas *RunNote(
    const QString &aruTyyp, QStringList *params, const std::function<void(QWidget *)> &showWindow);

// The statement cache's makers of the notes it computes on a miss (related
// parties and sales revenue); every program that computes statements calls
// it once at start-up.
void InstallNoteMakers();
