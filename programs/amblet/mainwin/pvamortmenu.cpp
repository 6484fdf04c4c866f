#include "common/dbcore/maindata.h"
#include "fixedassets/amortwin/pvamortkask.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "programs/amblet/mainwin/fmainpv.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

void TfmMainPV::mnuArvutaAmortClick()
{
    if (!dmTolvarMainData || !dmPohiVarad) return;
    pvamort::ArvutaAmortKask(
        this, *dmTolvarMainData, *dmPohiVarad, dmOtsijaPV, [this] { return SulgeAmordiAknad(); });
}

// The windows through which assets, acts or meter readings could change
// while the run computes: a card or an act is asked to close (its user
// may keep it, and then the run waits); the lists simply go.
bool TfmMainPV::SulgeAmordiAknad()
{
    const auto aknad = [this](const std::function<bool(QWidget &)> &kas) {
        QList<QPointer<QMdiSubWindow>> leitud;
        for (QMdiSubWindow *sub : MdiArea->subWindowList(QMdiArea::CreationOrder))
            if (sub->isVisible() && sub->widget() && kas(*sub->widget())) leitud << sub;
        return leitud;
    };
    const auto kaartVoiAkt
        = [](QWidget &w) { return w.property("pvId").isValid() || w.property("pvAktHeadId").isValid(); };
    const auto list = [](QWidget &w) {
        return w.inherits("TfmPvResursiKasutused") || w.inherits("TfmPvAktidList")
            || w.inherits("TfmPohiVaradList");
    };
    for (const auto &sub : aknad(kaartVoiAkt))
        if (sub) sub->close();
    QApplication::processEvents();
    if (!aknad(kaartVoiAkt).isEmpty()) return false;
    for (const auto &sub : aknad(list))
        if (sub) sub->close();
    QApplication::processEvents();
    return aknad([](QWidget &w) { return w.inherits("TfmPvResursiKasutused"); }).isEmpty();
}
