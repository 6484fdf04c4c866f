#pragma once

// The resource units of usage-based depreciation and the meter readings of
// the assets: the unit register with its form, and the one reading window,
// which also lists, per depreciation period, the usage-based assets whose
// reading is missing.

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"
#include "common/shell/mdilistbaas.h"
#include "fixedassets/pvaruanded/pvaruanded.h"

#include <QDate>

class QCheckBox;
class QLabel;
class QLineEdit;
class TDBEdit;
class TEditBtn;

// "Põhivara ressursi ühikud" over the asset data module's unit dataset:
// code matched whole, name by any part, both quoted into the statement.
class TfmPvResursiYhikud : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmPvResursiYhikud(QWidget *owner = nullptr);
    TfmPvResursiYhikud(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;
    QString ResultExtra;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

private:
    void build();
};

// "Põhivara ressursi ühik": one unit.
class TfmPvResursiYhikEdit : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmPvResursiYhikEdit(QWidget *owner, db::DataSet *units);

    TDBEdit *edRESURSI_YHIK = nullptr;
    TDBEdit *edRESURSI_YHIK_NIMI = nullptr;
};

// "Põhivara ressursi kulu": the meter readings, edited in the grid. The
// filter is kept for the rest of the program run.
class TfmPvResursiKasutused : public TfmMDIListBaas
{
    Q_OBJECT
public:
    TfmPvResursiKasutused(QWidget *owner, const TPvAruHost &host);
    ~TfmPvResursiKasutused() override;

    TEditBtn *edALATES_KUUP = nullptr;
    TEditBtn *edKUNI_KUUP = nullptr;
    TEditBtn *edPV_ID = nullptr;
    TEditBtn *edRESURSI_YHIK = nullptr;
    QCheckBox *cbOtsiPerSisestamata = nullptr;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    void Refresh() override;

    // The statement of the missing readings from q to r: one select per
    // depreciation period (monthly, or daily when daily), joined.
    static QString PuuduvadSql(
        const QDate &alates, const QDate &kuni, bool paevad, const QString &tingimused);

private:
    void seaVeerud();
    void uuendaSisestamata();

    TPvAruHost m_host;
    db::DataSet::Event m_beforeEdit, m_beforeDelete, m_beforePost, m_afterOpen, m_calc;
    QString m_refreshSql;
};
