#pragma once

// The printed prepayments "Ettemaksud": a band per balance and, with the
// details, the journal rows of each balance under it. It reads the window's
// module and moves its balances.

#include "common/shell/reportbase.h"

#include <QList>

class TdmEttemaksud;

class TfmEttemaksudRep : public TfmBaasQReport
{
    Q_OBJECT
public:
    explicit TfmEttemaksudRep(QObject *owner = nullptr);

    report::Band *QRSubDetail1 = nullptr;
    QList<report::DBText *> BalanceTexts;
    QList<report::DBText *> RowTexts;

    // Binds the records and the balance band to the module's balances and
    // applies the details flag as it stands.
    virtual void SetReportData(TdmEttemaksud *dataModule);
    // The rows under each balance, or none.
    void ShowDetails(bool on);
    bool Details() const { return m_details; }
    TdmEttemaksud *DataModule() const { return m_dm; }

    bool IsZeroRow() override;

    void QRBand2BeforePrint(report::Band &band, bool &print);
    void QRSubDetail1BeforePrint(report::Band &band, bool &print);

private:
    // The rows band reads whichever rows dataset the module shows for the
    // balance being printed.
    void bindRows();

    TdmEttemaksud *m_dm = nullptr;
    bool m_details = false;
    bool m_balancePrinted = false;
};
