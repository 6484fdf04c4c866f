#pragma once

#include "common/shell/reportbase.h"

class TdmKMAruanne;

// The printed dimension report: the filter as the window restates it under
// the page header of every page, each head row with its accounts,
// currencies and entry rows as far as the module has them open, and the
// net, plus and minus totals at the end.
class TqrKMAruanne : public TfmBaasQReport
{
    Q_OBJECT
public:
    explicit TqrKMAruanne(QObject *owner = nullptr);
    ~TqrKMAruanne() override;

    // The filter, in four columns of the page header.
    report::Label *lbKuupaev = nullptr;
    report::Label *lbRahavood = nullptr;
    report::Label *lbPVKlass = nullptr;
    report::Label *lbOkklObklTaklEMTAKFilt = nullptr;
    report::Label *lbKontod = nullptr;
    report::Label *lbAllkontod = nullptr;
    report::Label *lbRRmtpFilt = nullptr;
    report::Label *lbProjekt = nullptr;
    report::Label *lbLeping = nullptr;
    report::Label *lbValuuta = nullptr;
    report::Label *lbKMKood = nullptr;
    report::Label *lbRiik = nullptr;

    report::Band *sbKontod = nullptr;
    report::Band *sbValuutad = nullptr;
    report::Band *GroupHeaderBand1 = nullptr;
    report::Band *subKanderead = nullptr;
    report::Band *QRBand3 = nullptr;
    report::Band *qrbSummary = nullptr;

    // Net (plus less minus), plus and minus balances; turnovers on the net
    // line only.
    report::Label *qrlKokkuA = nullptr;
    report::Label *qrlKokkuDeb = nullptr;
    report::Label *qrlKokkuKre = nullptr;
    report::Label *qrlKokkuPer = nullptr;
    report::Label *qrlKokkuL = nullptr;
    report::Label *qrlKokkuPlusA = nullptr;
    report::Label *qrlKokkuPlusPer = nullptr;
    report::Label *qrlKokkuPlusL = nullptr;
    report::Label *qrlKokkuMinusA = nullptr;
    report::Label *qrlKokkuMinusPer = nullptr;
    report::Label *qrlKokkuMinusL = nullptr;

    // Binds the report to the module; the same module again does nothing.
    virtual void SetData(TdmKMAruanne *data);
    TdmKMAruanne *GetData() const { return m_data; }

    // The compact layout: small data texts on low bands.
    void SetArchivePrint(bool value) override;

private:
    TdmKMAruanne *m_data = nullptr;
    QList<report::Band *> m_dataBands;
};
