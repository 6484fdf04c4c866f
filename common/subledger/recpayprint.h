#pragma once

// The printed receivables and payables report: the heads list with the
// window's totals, the heads with their rows, and both split by currency.
// Each reads the window's data module (not owned) and moves its heads.

#include "common/ledger/balancereport.h"

#include <QList>
#include <QString>

class TdmReskontra;

// The heads list: per account its name, under it one line per head, the
// totals at the end.
class TfmReskRep : public ledger::TBalancePrint, public ledger::TPrintTotals
{
    Q_OBJECT
public:
    explicit TfmReskRep(QObject *owner = nullptr);
    ~TfmReskRep() override;

    // The account's name opens each account's heads.
    report::DBText *QRGroup1Text = nullptr;
    QList<report::DBText *> HeadTexts;
    report::Band *QRBand3 = nullptr;

    TdmReskontra *DataModule() const { return m_dm; }
    // Binds the report to the heads and restates the filter; from here on
    // the module is Printing until the report goes.
    virtual void SetDataModule(TdmReskontra *dataModule);
    void SetArchivePrint(bool value) override;
    bool IsZeroRow() override;
    void SetStretchExplanations(bool value) override;

protected:
    // The head line printed this time.
    bool m_headPrinted = false;
    // Ends the print over the heads: the rows follow the heads again, from
    // the first one unless the print was of the current head alone.
    void endPrinting();

    TdmReskontra *m_dm = nullptr;

private:
    void layoutHeadBand(bool groupLine);
    QString m_groupAccount;
    bool m_groupStarted = false;
};

// The heads list with each head's currencies under it.
class TfmReskRepVal : public TfmReskRep
{
    Q_OBJECT
public:
    explicit TfmReskRepVal(QObject *owner = nullptr);

    report::Band *qrbValuutaHeader = nullptr;
    report::Band *qrbValuutaRida = nullptr;
    QList<report::Label *> CurrencyTitles;
    QList<report::DBText *> CurrencyTexts;

    void SetDataModule(TdmReskontra *dataModule) override;
    void SetArchivePrint(bool value) override;
};

// Each head with a non-zero amount, followed by its rows.
class TfmResDetRep : public ledger::TBalancePrint
{
    Q_OBJECT
public:
    explicit TfmResDetRep(QObject *owner = nullptr);

    report::Label *qrlDeebet = nullptr;
    report::Label *qrlKreedit = nullptr;
    report::Label *qrlSaldo = nullptr;
    report::Band *QRSubDetail1 = nullptr;
    QList<report::DBText *> HeadTexts;
    QList<report::DBText *> RowTexts;

    TdmReskontra *DataModule() const { return m_dm; }
    virtual void SetDataModule(TdmReskontra *dataModule);
    void SetArchivePrint(bool value) override;

protected:
    // One of the head's five amounts is not zero.
    bool headHasAmounts() const;

    TdmReskontra *m_dm = nullptr;
};

// Each head, its currencies, and under each currency its rows, in the
// books' currency or in the rows' own.
class TfmResDetRepVal : public TfmResDetRep
{
    Q_OBJECT
public:
    explicit TfmResDetRepVal(QObject *owner = nullptr);

    report::Band *qrbValuutaHead = nullptr;
    report::Label *qrlValuutaTahis = nullptr;
    bool CurrencyAmounts = false;
    bool MarkerPrinted = false;

    void SetDataModule(TdmReskontra *dataModule) override;
    void UseCurrencyAmounts();
    // The currency marker of a row line: on the first row under a currency.
    QString MarkerText();
};
