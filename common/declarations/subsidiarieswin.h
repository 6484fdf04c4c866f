#pragma once

#include "common/declarations/notesbasewin.h"

class TdmTytarSidusAru;

// The subsidiaries' or associates' note in a grid: every field of the
// note's table in its order, titled by its name.
class TfmTytarSidusAru : public TfmXbrlLisaBaas
{
    Q_OBJECT
public:
    TfmTytarSidusAru(QWidget *parent, const QString &aruTyyp, const QString &caption);
    ~TfmTytarSidusAru() override;

    TdmTytarSidusAru *Data() const;
    void RunReport() override;

protected:
    void BindData(TdmXbrlLisaBaas *module) override;
};

// Makes the subsidiaries' and the associates' notes known to the notes'
// runner, with their module and window.
void InstallSubsidiariesNotes();
