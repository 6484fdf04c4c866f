#pragma once

#include <QObject>
#include <memory>

class TdmTolvarMainData;
class TdmOtsija;
class TdmLaduMainData;
class TdmTsData;

// The modules every program keeps from sign-in to its end, above the main
// data module: the finder first, since the others resolve codes through it,
// then the master data module; they go in the opposite order.
namespace registers
{

// Points the register windows' finder links (field lookup, partner
// sub-account, partner name) at the program's finder module. Each call
// looks the module up when it runs, so the links outlive it harmlessly.
void InstallFinderLinks();

// Everything the register windows give the modules below them, once at
// start-up: the finder links, the choice lists of every lookup kind, the
// selection lists and grid sorting, the edit forms of other registers, the
// sub-account operations and the service-job registration.
void InstallRegisterWindows();

class TProgramModules : public QObject
{
public:
    explicit TProgramModules(TdmTolvarMainData &mainData);
    ~TProgramModules() override;

private:
    std::unique_ptr<TdmOtsija> m_finder;
    std::unique_ptr<TdmLaduMainData> m_masterData;
    std::unique_ptr<TdmTsData> m_infoLinks;
};

} // namespace registers
