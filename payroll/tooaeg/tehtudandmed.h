#pragma once

#include "payroll/paydata/toopalkfirma.h"

// The performed work units and the made products of the open company, with
// the person's name, the unit's name and the period's dates, over the
// payroll module's transaction; each post or delete is committed at once
// keeping the context.
class TTehtudTood
{
public:
    explicit TTehtudTood(TdmTooPalkFirma &palk);
    ~TTehtudTood();

    TPalkQuery quTehtudTooYhikuid;
    TPalkQuery quTehtudTooteid;

    // Why a performed-work row cannot be stored as it is (its sub-period
    // outside the pay period or turned round, or a repeating row
    // that has a sub-period or was imported); empty when it can.
    static QString EriperioodiViga(const QDate &perAlgus, const QDate &perLopp, const QDate &eriAlgus,
        const QDate &eriLopp, bool kordub, bool imporditud);

    void CloseAll();

private:
    void build();
    TdmTooPalkFirma *m_palk;
};
