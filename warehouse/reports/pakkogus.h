#pragma once

// "Pakendiliikide kogused": per packaging material, how much packaging went
// into and out of stock in a period, from the articles' packaging rows
// (quantity of the material per unit, valid between two optional days), for
// packaging declarations: optionally domestic only, for one warehouse with
// or without the moves between own warehouses, by document type and
// transaction kind, by month or year, by article and in detail.

#include "common/finders/filtertext.h"
#include "common/shell/lihtarubaas.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLineEdit;
class TEditBtn;
class QPushButton;
class QRadioButton;
class TLaduFrame;
class TSaveCompList;

namespace warehouse
{

struct TPakKogusParams {
    QDate PerAlgus, PerLopp; // null: open
    int OmaLaduId = 0; // 0: every warehouse
    QString OmaLaduNimi;
    bool ArvestaSiseKaivet = false; // only with a warehouse
    bool NaitaDetaile = false;
    bool ArtiklidEraldi = false;
    bool AinultSiseriiklikKaive = false;
    QString DokTyypFilt, TehLiikFilt;
    int GrupeeriPer = 0; // 0 none, 1 month, 2 year
};

struct TPakKogusQuery {
    QStringList Sql;
    QList<TFilterParam> Params;
};

// The statement of the report; countryCode is the company's country.
// Raises the filter translator's EAppError for a broken filter.
TPakKogusQuery BuildPakKogusSql(const TPakKogusParams &params, const QString &countryCode);
// The lines that head the window and the printout.
QStringList PakKogusParamLines(const TPakKogusParams &params);

} // namespace warehouse

class TfmPakKogusAruParams : public QDialog
{
    Q_OBJECT
public:
    explicit TfmPakKogusAruParams(QWidget *owner = nullptr);
    ~TfmPakKogusAruParams() override;

    TEditBtn *edKuupaev = nullptr; // the calendar behind the date buttons
    TEditBtn *edKuupaevKuni = nullptr;
    TEditBtn *edOmaLadu = nullptr; // finder kind 8

    QCheckBox *cbArvestaSiseKaivet = nullptr;
    QCheckBox *cbAinultSiseriiklikKaive = nullptr;
    TEditBtn *edDokTyypFilt = nullptr; // finder kinds 80 and 56 into the filter
    TEditBtn *edTehLiikFilt = nullptr;
    QRadioButton *rbGrupeeri[3] = {};
    QCheckBox *cbNaitaDetaile = nullptr;
    QCheckBox *cbArtiklidEraldi = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // Reads the controls. A day that is no date or a period that ends before
    // it starts is shown in Estonian and false returned; a warehouse that is
    // no whole number raises EAppError in Estonian.
    bool CheckParams();
    const warehouse::TPakKogusParams &Params() const { return m_params; }

private:
    warehouse::TPakKogusParams m_params;
    std::unique_ptr<TSaveCompList> m_settings;
    QString m_grupeeri; // the grouping's item index, as saved
};

class TfmPakKogusAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmPakKogusAru(QWidget *owner = nullptr);

    warehouse::TPakKogusParams Params;

    void RunReport() override;

protected:
    void BuildSql(QStringList &sql) override;
    void SetParams() override;

private:
    QList<TFilterParam> m_bound;
};

namespace warehouse
{

// The main window's "Pakendiliikide kogused perioodil".
void ShowPakKogusAru(TLaduFrame &main);

} // namespace warehouse
