/*
 * Gives the register windows checked access to the shared data modules, an exception barrier for
 * their handlers, and a scope object that hands a shared dataset back in its earlier state.
 * TSharedDataSetBinding records the transaction and select when constructed, so it must be made
 * before a window changes either.
 */
#include "common/registers/registerdata.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

namespace registers
{

TdmTolvarMainData &MainDataModule()
{
    if (dmTolvarMainData) return *dmTolvarMainData;
    // Second choice: the general main module serves too, provided it really is a
    // TdmTolvarMainData.
    if (auto *dm = dynamic_cast<TdmTolvarMainData *>(dmMainData)) return *dm;
    throw EAppError(_(QStringLiteral("Andmemoodul ei ole loodud")));
}

TdmLaduMainData &PartnerMasterData()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Põhiandmete moodul ei ole loodud")));
    return *dmLaduMainData;
}

void Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        ui::showCurrentException();
    }
}

TSharedDataSetBinding::TSharedDataSetBinding(db::Query &dataSet, int keep)
    : m_dataSet(dataSet)
    , m_life(dataSet.lifeToken())
    , m_keep(keep)
    , m_designed(dataSet.transaction())
    , m_select(dataSet.sqlText())
{
}

TSharedDataSetBinding::~TSharedDataSetBinding()
{
    // m_dataSet is a plain reference; once the life token has expired the dataset is gone and must
    // not be touched.
    if (m_life.expired()) return;
    const bool transactionBack = (m_keep & KeepTransaction) && m_dataSet.transaction() != m_designed;
    // With the default keep of 1, KeepSelect (2) masks to 0, so a changed select stays as it is.
    const bool selectBack = (m_keep & KeepSelect) && m_dataSet.sqlText() != m_select;
    if (!transactionBack && !selectBack) return;
    try {
        if (db::IsEditing(&m_dataSet)) m_dataSet.Cancel();
        if (selectBack) m_dataSet.setSQL(m_select);
        if (transactionBack) {
            m_dataSet.Close();
            m_dataSet.setTransaction(m_designed);
        }
    } catch (...) {
        // Closing a cursor of an ended transaction may complain; the binding
        // is put back all the same on the next opening's SetTransaction.
    }
}

} // namespace registers
