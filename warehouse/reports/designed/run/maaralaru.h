#pragma once

// "Vali aruanne": the stored stock or cash report description a run uses,
// from the common database or the company's. The lists are the main data's
// register queries of L_ARU, reopened for the kind.

#include "common/statements/maaraaru.h"

class TfmMaaraLAru : public TfmMaaraAru
{
    Q_OBJECT
public:
    // kind: 1 cash, 2 stock (ARU_TYYP).
    TfmMaaraLAru(QWidget *owner, int kind);
    // Lists the descriptions of kind 0.
    explicit TfmMaaraLAru(QWidget *owner);
    // The lists are the main data's, shared with the editors' chooser: the
    // columns hidden here are shown again.
    ~TfmMaaraLAru() override;

    // "Salvesta lao aruannete parameetrid".
    bool SaveConditions() override;

    // Closes the list when it is open, selects the kind's descriptions by
    // name and opens it again; answers the list.
    static db::Query *OpenReportList(db::Query *list, int kind);

    const int Kind;
};
