#include "common/services/tolvar2com.h"

TdmTolvar2Com *dmTolvar2Com = nullptr;

TdmTolvar2Com::TdmTolvar2Com(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmTolvar2Com"));
    if (!dmTolvar2Com) dmTolvar2Com = this;
}

TdmTolvar2Com::~TdmTolvar2Com()
{
    if (dmTolvar2Com == this) dmTolvar2Com = nullptr;
}

void TdmTolvar2Com::AnnounceProgram()
{
    if (ProgramName.isEmpty()) return;
    SetProgramName(ProgramName);
    ProgramName.clear();
}

bool TdmTolvar2Com::CanClose(bool ask)
{
    THub *hub = Hub ? Hub() : nullptr;
    if (!hub || !hub->CanClose) return true;
    try {
        return hub->CanClose(ask);
    } catch (...) {
        return true;
    }
}

void TdmTolvar2Com::SetProgramName(const QString &name)
{
    THub *hub = Hub ? Hub() : nullptr;
    if (!hub || !hub->ProgramName) return;
    try {
        hub->ProgramName(name);
    } catch (...) {
    }
}

void TdmTolvar2Com::SetCompanyName(const QString &company)
{
    THub *hub = Hub ? Hub() : nullptr;
    if (!hub || !hub->CompanyName) return;
    try {
        hub->CompanyName(company);
    } catch (...) {
    }
}

void TdmTolvar2Com::StartAction(const QString &linkText)
{
    if (OnStartAction) OnStartAction(linkText);
}
