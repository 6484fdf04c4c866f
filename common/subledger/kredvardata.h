#pragma once

// Credit control of a company that uses the warehouse: the finance module
// with the partner details of the current debtor and the filters by
// customer manager and cooperation partner. The window belongs to a window
// library, which installs its maker here.

#include "common/subledger/multiwindata.h"

// What the module reads from its credit-control window's filter boxes.
class TKredLaduVorm
{
public:
    virtual ~TKredLaduVorm() = default;
    // The chosen key; 0 when the box holds none.
    virtual int CustomerManagerKey() const = 0;
    // The chosen key; no value when the box holds none.
    virtual QVariant CooperationPartnerKey() const = 0;
};

class TdmOMReskKredLadu : public TdmOMReskKredFin
{
    Q_OBJECT
public:
    explicit TdmOMReskKredLadu(QObject *owner = nullptr);

    // The partner of the current debtor row with its debt state.
    db::Query quPartneriAndmed;
    // The contact persons of that partner.
    db::Query quPartneriKontaktisikud;
    // 0 "(kõik)", the agents, -1 "(puudub)".
    db::Query quAgendidFiltLU;
    // The cooperation partners with -1 "(puudub)" and 0 "(kõik)", by name.
    db::Query quKoostooPartnerid;

    static void SetProbleemiVormMaker(TVormMaker maker);
    // Raises when no window library installed its maker.
    TMitukontotVorm *InnerTeeProbleemiVorm() override;

    QString GetPartnerExistsCondition(const QString &prefix) override;
    QString GetProblemExtraCondition(const QString &prefix) override;
    void ApplyPartnerFilter() override;
    // The base reload, then the partner details follow the debtor rows.
    void RefreshProblems(int mode) override;

    // --- virtual operations, in slot order
    virtual bool IsPartnerFilterSet();
    // True when the customer-manager choice changed and the rows already
    // loaded hold the answer, so that filtering them is enough.
    virtual bool ReadPartnerFilter();

    int GetCustomerManagerFilter() const { return CustomerManagerFilter; }
    // Whether the debtor row passes the customer-manager filter.
    virtual bool AcceptsDebtor(db::DataSet &row) const;
    // The agent whose SYSNIMI is the signed-in user; 0 when there is none.
    int OwnAgentId();
    // Opens the lists of the filter boxes and the partner details.
    void OpenLookups();

private:
    TKredLaduVorm *laduVorm() const;

    int CustomerManagerFilter = 0;
    // The customer manager the debtor SQL was last built with; 0 none.
    int CustomerManagerInSql = 0;
};
