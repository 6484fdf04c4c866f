#pragma once

#include "common/shell/reportbase.h"

class TdmPaevaraamat;

// The printed day book: each entry with its rows and its turnover totals,
// under the company heading and the filter's restatement.
class TfmPaevaReport : public TfmBaasQReport
{
    Q_OBJECT
public:
    explicit TfmPaevaReport(QObject *owner = nullptr);

    // The filter labels of the heading, by their names in the window.
    report::Label *lbKuupaev = nullptr;
    report::Label *lbKonto = nullptr;
    report::Label *lbDokTyyp = nullptr;
    report::Label *lbProjekt = nullptr;
    report::Label *lbDokNr = nullptr;
    report::Label *lbKoostatud = nullptr;
    report::Label *lbKoostaja = nullptr;
    report::Label *lbLeping = nullptr;
    report::Label *lbKMKood = nullptr;
    report::Label *lbRiik = nullptr;
    report::Label *lbRRmtpFilt = nullptr;
    report::Label *lbPVKlass = nullptr;
    report::Label *lbKandeNr = nullptr;

    // One per row of the entry, and the entry's totals after them.
    report::Band *SubDet = nullptr;
    report::Band *qbGroupFooter = nullptr;
    report::Label *lbKaibedJaSaldo = nullptr;

    // Binds the bands to the module's queries and fills the heading; nothing
    // without a module.
    void SetData(TdmPaevaraamat *module);
    // The archive print is small: data texts in size 5, bands 9 high.
    void SetArchivePrint(bool value) override;

private:
    report::DBText *addText(
        report::Band *band, const char *field, int left, int width, Qt::Alignment alignment = Qt::AlignLeft);
    QList<report::DBText *> m_texts;
};
