#pragma once

// "Põhivarade nimekiri": every asset component on the register on a day,
// with its cost, its accumulated depreciation and its residual value; the
// depreciation not yet stored up to the day is forecast on the fly.

#include "fixedassets/pvaruanded/pvaruabi.h"

#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;
class TEditBtn;

class TfmPvKompListAru : public TfmPvAruBaas
{
    Q_OBJECT
public:
    explicit TfmPvKompListAru(QWidget *parent = nullptr);

    // The report date; empty for none.
    QDate KuniKuup;

    void SetParams() override;

protected:
    const std::vector<TVali> &Valjad() const override;
    void LisaArvutatavad(db::MemTable &table) override;
    QStringList SummaValjad() const override;
    void SeaParameetrid(db::Query &query) override;
    void ArvutaRida(db::DataSet &query, db::MemTable &row) override;
};

// The date dialog: the last accepted date of the program run, else the
// last day of the previous month.
class TfmPvKompListParams : public QDialog
{
    Q_OBJECT
public:
    TfmPvKompListParams(QWidget *owner, const TPvAruHost &host);

    QLabel *Label1 = nullptr;
    TEditBtn *edP_KUUP_LOPP = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QDate P_KUUP_LOPP;

    void btOkClick();
    // The remembered date; an empty one forgets it.
    static QDate &MeelesPeetud();
};
