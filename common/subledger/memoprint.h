#pragma once

// The printed problem memo "Probleemkrediidi memo": the debtor, the contracts
// with their collateral and sureties and the totals over them, the unpaid
// invoices, the latest receipts, the comments and the action plan, and a line
// to sign. It reads the memo window's module (not owned) as the memo stands.

#include "common/shell/reportbase.h"

#include <QList>

class TdmProblMemoL;

class TfmProblMemoQRep : public TfmBaasQReport
{
    Q_OBJECT
public:
    // Without a module only the frame of the memo prints.
    explicit TfmProblMemoQRep(QObject *owner = nullptr, TdmProblMemoL *module = nullptr);

    // The debtor under the page header.
    report::DBText *qrdKuupaev = nullptr;
    report::DBText *qrdPartNimi = nullptr;
    report::DBText *qrdAgentNimi = nullptr;
    // The contracts: their heading and the totals print also for a memo
    // without contracts.
    report::Band *qrbKohustHead = nullptr;
    report::Band *qrsKohustus = nullptr;
    report::Band *qrbKohustFoot = nullptr;
    // Under each contract.
    report::Band *qrsTagatis = nullptr;
    report::Band *qrsKaendus = nullptr;
    // Left out when the memo has none.
    report::Band *qrbArvedHead = nullptr;
    report::Band *qrsArved = nullptr;
    report::Band *qrbLaekumHead = nullptr;
    report::Band *qrsLaekum = nullptr;
    // The summary: comments, then the action plan and the signature.
    report::Band *qrbKommentaarid = nullptr;
    report::Band *qrbTegevuskava = nullptr;
    report::Band *qrbAllkiri = nullptr;

    TdmProblMemoL *DataModule() const { return m_dm; }
    void SetDataModule(TdmProblMemoL *module);

    // The client's name, with its registration number when it has one.
    void qrdPartNimiPrint(report::TextItem &sender, QString &value);
    void qrbKohustFootBeforePrint(report::Band &band, bool &print);

private:
    TdmProblMemoL *m_dm = nullptr;
    QList<report::DBText *> m_headTexts;
    QList<report::DBText *> m_kohustTexts;
    QList<report::DBText *> m_tagatisTexts;
    QList<report::DBText *> m_kaendusTexts;
    QList<report::DBText *> m_arvedTexts;
    QList<report::DBText *> m_laekumTexts;
    QList<report::DBText *> m_kokkuTexts;
};
