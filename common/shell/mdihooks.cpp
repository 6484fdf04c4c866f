/*
 * Gives the window hooks neutral defaults, so that a derived window overrides just what it needs,
 * and caches the document keys.
 */
#include "common/shell/mdihooks.h"

TfmMDIBaasHooks::~TfmMDIBaasHooks() = default;

void TfmMDIBaasHooks::FillTsKeys(QStringList &)
{
}

int TfmMDIBaasHooks::GetTsDocState()
{
    return 0;
}

QString TfmMDIBaasHooks::GetInfoText()
{
    return QString();
}

bool TfmMDIBaasHooks::PdfSaveAsksFolder()
{
    return false;
}

void TfmMDIBaasHooks::AddMailAttachments(int)
{
}

void TfmMDIBaasHooks::CleanupMailAttachments()
{
}

bool TfmMDIBaasHooks::FillServiceRegistration(TServiceRegistration &registration)
{
    return !registration.Code.isEmpty();
}

QString TfmMDIBaasHooks::GetExportSubdir()
{
    return QString();
}

void TfmMDIBaasHooks::LinkedWindowNotify(QWidget *, int)
{
}

QStringList &TfmMDIBaasHooks::GetTsKeys()
{
    if (!m_tsKeys) {
        // Filled in a local list first: if FillTsKeys throws, m_tsKeys stays unset and the next
        // call tries again.
        auto keys = std::make_unique<QStringList>();
        FillTsKeys(*keys);
        m_tsKeys = std::move(keys);
    }
    return *m_tsKeys;
}
