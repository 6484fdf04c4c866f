#pragma once

// The designed-statement command: the choice of a description, its
// parameters, the computation and the statement's window. The main
// window's "Bilansid, kasumiaruanded, XBRL" runs it without a list, a link
// with the link's parameter lines, and the statement cache with a list that
// holds "_SKIP_PARAMS_DIALOG", which computes the statement silently and
// leaves it in the cache for the value another computation asked for.

#include <QStringList>

class QMdiArea;
class TdmKujuAru;

// Runs the command for the open company; the list's "_SKIP_PARAMS_DIALOG"
// is taken out of it. Answers the computed module: in the interactive run
// the window's (the window owns it), in the silent run the cache's (the
// cache owns it); null when nothing was computed. A silent run raises "Viga:
// ei leia aruannet '...'" for a description that is not in its list and
// swallows the errors of the computation; the interactive run passes them
// on. The cache's maker computes with passErrors: an error of a statement
// computed for a link (a cycle of links among them) then reaches the
// computation that asked, which names it, instead of leaving the link
// without a value.
TdmKujuAru *RunDesignedStatement(QMdiArea *area, QStringList *params = nullptr, bool passErrors = false);

// Installs what the designed statements offer the rest of the program: the
// statement cache's maker of designed statements. Every program that
// computes statements calls it once at start-up.
void InstallDesignedStatements();
