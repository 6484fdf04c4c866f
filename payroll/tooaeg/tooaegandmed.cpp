/*
 * Creates the open company's two working-time data objects together on first request and hands out
 * references to them. One holder, a child of the company module, owns both, so no reference may be
 * kept beyond that module's life.
 */
#include "payroll/tooaeg/tooaegandmed.h"

#include "common/shell/helperfun.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/tooaeg/tehtudandmed.h"

#include <QObject>
#include <memory>

namespace
{

// The module's child, so that the data goes with the module it reads
// through.
class TTooAegAndmeteHoidja : public QObject
{
public:
    explicit TTooAegAndmeteHoidja(TdmTooPalkFirma &firma)
        : QObject(&firma)
        , Andmed(std::make_unique<TdmTooGraafikud>(firma))
        , Tehtud(std::make_unique<TTehtudTood>(firma))
    {
        // Without this name the lookup would miss the holder and a further call would create a
        // second one.
        setObjectName(Name());
    }
    static QString Name() { return QStringLiteral("TooAegAndmed"); }
    std::unique_ptr<TdmTooGraafikud> Andmed;
    std::unique_ptr<TTehtudTood> Tehtud;
};

// Null until the first request. The cast is unchecked, so no other direct child may bear this
// name.
TTooAegAndmeteHoidja *tooAegHoidja(TdmTooPalkFirma &firma)
{
    // Known by its name: the holder has no meta-object of its own.
    return static_cast<TTooAegAndmeteHoidja *>(
        firma.findChild<QObject *>(TTooAegAndmeteHoidja::Name(), Qt::FindDirectChildrenOnly));
}

} // namespace

namespace
{

TTooAegAndmeteHoidja &tooAegHoidjaLoo()
{
    if (!dmTooPalkFirma) throw EAppError(QStringLiteral("Palgaandmed ei ole avatud!"));
    TTooAegAndmeteHoidja *holder = tooAegHoidja(*dmTooPalkFirma);
    if (!holder) holder = new TTooAegAndmeteHoidja(*dmTooPalkFirma);
    return *holder;
}

} // namespace

TdmTooGraafikud &TooAegAndmed()
{
    return *tooAegHoidjaLoo().Andmed;
}

TTehtudTood &TehtudTood()
{
    return *tooAegHoidjaLoo().Tehtud;
}

void SulgeTooAegAndmed(TdmTooPalkFirma &firma)
{
    // Looks up without creating, so closing a company whose data was never requested does nothing.
    if (TTooAegAndmeteHoidja *holder = tooAegHoidja(firma)) {
        holder->Tehtud->CloseAll();
        holder->Andmed->CloseAll();
    }
}
