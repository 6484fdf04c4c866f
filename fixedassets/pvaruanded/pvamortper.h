#pragma once

// "Põhivarade amortisatsioon perioodil": every asset component on the
// register during a period, with its accumulated depreciation at the
// period's start, the depreciation of the period and the accumulated
// depreciation at its end; what is not stored is forecast on the fly.

#include "fixedassets/pvaruanded/pvaruabi.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;
class TEditBtn;

class TfmPvAmortPerAru : public TfmPvAruBaas
{
    Q_OBJECT
public:
    explicit TfmPvAmortPerAru(QWidget *parent = nullptr);

    // The period; an empty day leaves its end open.
    QDate AlatesKuup;
    QDate KuniKuup;

    void SetParams() override;

protected:
    const std::vector<TVali> &Valjad() const override;
    void LisaArvutatavad(db::MemTable &table) override;
    QStringList SummaValjad() const override;
    void SeaParameetrid(db::Query &query) override;
    void ArvutaRida(db::DataSet &query, db::MemTable &row) override;
};

// The period dialog: the last accepted period of the program run, else the
// previous month.
class TfmPvAmortPerParams : public QDialog
{
    Q_OBJECT
public:
    TfmPvAmortPerParams(QWidget *owner, const TPvAruHost &host);

    QLabel *Label1 = nullptr;
    TEditBtn *edP_KUUP_ALG = nullptr;
    TEditBtn *edP_KUUP_LOPP = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QDate P_KUUP_ALG;
    QDate P_KUUP_LOPP;

    void btOkClick();
    static QDate &MeelesAlgus();
    static QDate &MeelesLopp();
};
