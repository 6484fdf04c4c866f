#pragma once

// The printed turnover sheet "Käibmik": the summary (one line per account
// and the window's totals) and the details (every account followed by its
// entry rows). Both read the window's data module and move its accounts.

#include "common/shell/reportbase.h"

#include <QList>

class TdmKaibmik;

namespace ledger
{
struct TFilterTexts;
}

// What both printed sheets share: the filter lines of the page header and
// the module they read (not owned).
class TfmKaibmikPrintBase : public TfmBaasQReport
{
    Q_OBJECT
public:
    explicit TfmKaibmikPrintBase(QObject *owner = nullptr);

    report::Label *lbKuupaev = nullptr;
    report::Label *lbKonto = nullptr;
    report::Label *lbAllkonto = nullptr;
    report::Label *lbProjekt = nullptr;
    report::Label *lbValuuta = nullptr;
    report::Label *lbLeping = nullptr;
    report::Label *lbRiik = nullptr;
    report::Label *lbKMKood = nullptr;
    report::Label *lbRRmtpFilt = nullptr;
    report::Label *lbPVKlass = nullptr;
    report::Label *lbOBJKL = nullptr;
    report::Label *lbOMAKAPIT = nullptr;
    report::Label *lbTEGEVUSALA = nullptr;
    report::Label *lbEMTAK = nullptr;

    TdmKaibmik *DataModule() const { return m_dm; }

protected:
    // Binds the report's records to the accounts and fills the header.
    void bindModule(TdmKaibmik *dataModule);
    // A column title of the page header, under the filter lines.
    // A right-aligned title ends where its column of the width does.
    report::Label *columnTitle(
        const char *name, const QString &caption, int left, bool right = false, int width = 100);
    // The current account's five amounts are all zero.
    bool accountAllZero() const;

    TdmKaibmik *m_dm = nullptr;
    int m_titleTop = 0;
};

// The summary: one line per account, the totals the window computed.
class TfmKaibmikKoond : public TfmKaibmikPrintBase
{
    Q_OBJECT
public:
    explicit TfmKaibmikKoond(QObject *owner = nullptr);
    ~TfmKaibmikKoond() override;

    QList<report::DBText *> RowTexts;
    report::Band *QRBand3 = nullptr;

    double ASKokku = 0;
    double DSum = 0;
    double KSum = 0;
    double PSKokku = 0;
    double LSKokku = 0;
    double ASPluss = 0;
    double PSPluss = 0;
    double LSPluss = 0;
    double ASMiinus = 0;
    double PSMiinus = 0;
    double LSMiinus = 0;

    virtual void SetData(TdmKaibmik *dataModule);
    void SetArchivePrint(bool value) override;
    bool IsZeroRow() override;

protected:
    // The accounts' controls stay disabled while it prints, so that neither
    // the window's grids nor the rows follow each printed account.
    virtual void holdAccounts();
    virtual void releaseAccounts();
    bool m_accountPrinted = false;

private:
    bool m_heldAccounts = false;
};

// The details: each account with a non-zero amount and its entry rows.
class TfmKaibmikDetRep : public TfmKaibmikPrintBase
{
    Q_OBJECT
public:
    explicit TfmKaibmikDetRep(QObject *owner = nullptr);

    report::Band *QRSubDetail1 = nullptr;
    QList<report::DBText *> AccountTexts;
    QList<report::DBText *> RowTexts;

    virtual void SetData(TdmKaibmik *dataModule);
    void SetArchivePrint(bool value) override;
};
