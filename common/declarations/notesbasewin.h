#pragma once

#include "common/declarations/notesbase.h"
#include "common/shell/lihtarubaas.h"

#include <QString>

// The window of a note: the module's tables in a grid and the chosen
// parameters above it. The window owns the module it is given and frees it
// when it closes.
class TfmXbrlLisaBaas : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    // The type text becomes the window's link command.
    TfmXbrlLisaBaas(QWidget *parent, const QString &aruTyyp, const QString &caption);
    ~TfmXbrlLisaBaas() override;

    TdmXbrlLisaBaas *Module() const { return m_module; }
    // Takes the module (none unbinds), binds the window's tables through
    // BindData and lists the parameters.
    void SetData(TdmXbrlLisaBaas *module);

    // Presentation currency, rounding (when it has a text), report period
    // and comparison period; a comparison period without dates shows none.
    void SetParams() override;
    // Recomputes the module with the same parameters.
    void Refresh() override;
    void FormClose() override;

protected:
    // Binds the window's grids to the module's tables, or to nothing.
    virtual void BindData(TdmXbrlLisaBaas *module) = 0;

private:
    TdmXbrlLisaBaas *m_module = nullptr;
};
