#pragma once

#include "common/shell/reportbase.h"

class TdmKMAruanne;

// The printed dimension report: the filter as the window restates it, each
// head row with its accounts, currencies and entry rows as far as the
// module has them open, and the totals at the end.
class TqrKMAruanne : public TfmBaasQReport
{
    Q_OBJECT
public:
    explicit TqrKMAruanne(QObject *owner = nullptr);
    ~TqrKMAruanne() override;

    report::Band *TitleBand1 = nullptr;
    report::Label *lbKuupaev = nullptr;
    report::Label *lbKontod = nullptr;
    report::Label *lbAllkontod = nullptr;
    report::Label *lbValuuta = nullptr;
    report::Label *lbProjekt = nullptr;
    report::Label *lbLeping = nullptr;
    report::Label *lbRahavood = nullptr;
    report::Label *lbKMKood = nullptr;
    report::Label *lbRiik = nullptr;
    report::Label *lbPVKlass = nullptr;
    report::Label *lbOkklObklTaklEMTAKFilt = nullptr;
    report::Label *lblRRmtpFilt = nullptr;
    report::Band *ColumnHeaderBand1 = nullptr;
    report::Band *sdKontod = nullptr;
    report::Band *sdValuutad = nullptr;
    report::Band *sdKandeRead = nullptr;
    report::Band *SummaryBand1 = nullptr;

    // Binds the report to the module once; the same module again does
    // nothing.
    void SetData(TdmKMAruanne *data);

    // The compact layout: small data texts on low bands.
    void SetArchivePrint(bool value) override;

private:
    TdmKMAruanne *m_data = nullptr;
    QList<report::Band *> m_dataBands;
};
