#pragma once

// "Riikide aruanne allkontoti": per country of the partners, the opening and
// closing balances of the partner sub-accounts on balance-sheet accounts,
// split into assets and liabilities; below the country lines the
// sub-accounts of the country chosen above.

#include "common/shell/lihtarubaas.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class TDBLookupComboBox;
class TEditBtn;
class TfrAruParamsMem;
class TSaveCompList;

namespace db
{
class DataSet;
class DataSetModel;
class MemTable;
}

// What the report is run with; the range texts trimmed.
struct TRiikideAruParams {
    QDate FPerAlg;
    QDate FPerLopp;
    int FYmardTapsus = 0; // 0 "0,01", 1 "1,00", 2 "1 000"
    QString FEsitusValuuta;
    QString FKontod;
    QString FLepAlg, FLepLopp;
    bool FLepNull = false;
    QString FProjAlg, FProjLopp;
    bool FProjNull = false;
    QString FObjAlg, FObjLopp;
    bool FObjNull = false;
};

// The report's statement. Contract and project bounds must be whole numbers
// (EConvertError otherwise), object codes are quoted, so no typed value
// changes the statement; a bad account filter raises the filter's error.
QString BuildRiikideAruSql(const TRiikideAruParams &p);
// The parameter lines of the window, ignored accounts as "1234;5678;".
QStringList RiikideAruParamLines(const TRiikideAruParams &p, const QString &ignoredAccounts);
// A balance rounded as the rounding index asks; 1 000 keeps the value in units.
double RiikideAruRound(double value, int roundingIndex);

// The in-memory tables of the report: the sub-account rows and the country
// totals, with their fields and formats.
std::unique_ptr<db::MemTable> MakeRiikideAruReadTable();
std::unique_ptr<db::MemTable> MakeRiikideAruanneTable();
// Fills both tables from the query rows (RIIGI_KOOD, ALLKONTO_NR, PART_NIMI,
// SALDO_APA, SALDO_APL): each balance rounded first, then booked as an asset
// when 0 or more, else negated as a liability; a country's line is the sum
// of its rows' rounded amounts. countryName names a country code.
void FillRiikideAru(db::DataSet &source, db::MemTable &rows, db::MemTable &countries, int roundingIndex,
    const std::function<QString(const QString &)> &countryName);

// "Aruande parameetrid" of the report, remembered under the report type.
class TfmRiikideAruAllkParams : public QDialog
{
    Q_OBJECT
public:
    TfmRiikideAruAllkParams(QWidget *owner, const QString &reportType, const QString &caption);
    ~TfmRiikideAruAllkParams() override;

    TEditBtn *edPerAlg = nullptr;
    TEditBtn *edPerLopp = nullptr;
    QLineEdit *edKontod = nullptr;
    QLineEdit *edLepAlg = nullptr;
    QLineEdit *edLepLopp = nullptr;
    QPushButton *btOtsiLepAlg = nullptr;
    QPushButton *btOtsiLepLopp = nullptr;
    QCheckBox *cb_P_LEP_NULL = nullptr;
    QLineEdit *edProjAlg = nullptr;
    QLineEdit *edProjLopp = nullptr;
    QPushButton *btOtsiProjAlg = nullptr;
    QPushButton *btOtsiProjLopp = nullptr;
    QCheckBox *cb_P_PROJ_NULL = nullptr;
    QLineEdit *edP_OBJKL_KOOD_ALG = nullptr;
    QLineEdit *edP_OBJKL_KOOD_LOPP = nullptr;
    QPushButton *btOtsiObklAlg = nullptr;
    QPushButton *btOtsiObklLopp = nullptr;
    QCheckBox *cbP_OBJKL_KOOD_NULL = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QGroupBox *rgYmardTapsus = nullptr;
    TfrAruParamsMem *frAruParamsMem1 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *btPuhasta = nullptr;

    std::unique_ptr<TSaveCompList> SaveCompList;

    void RegisterParamControls();
    void LoadParams(const QStringList *list = nullptr);
    void SaveParams(QStringList *list = nullptr);
    // Whether the preference "Salvesta kujundatud aruannete tingimused" is on.
    static bool SaveConditions();
    // Reads the period and the accounts; false, with the fault shown and
    // the faulty edit focused, for a bad date or an end before the start.
    // An empty account filter raises "Kontod määramata".
    bool CheckParams();
    void AcceptParams();
    QString GetEsitusValuuta() const;
    void SetEsitusValuuta(const QString &currency);
    void UpdateOkButton();
    void SyncControls();

    // Valid after a passed check; the texts as typed, trimmed.
    TRiikideAruParams Values() const;

    void accept() override; // Enter: as OK

private:
    void build();
    void otsiKood(QLineEdit *edit, int kind);

    QString m_reportType;
    QDate m_perAlg, m_perLopp;
    QString m_kontod;
    int m_ymardTapsus = 0;
};

class TfmRiikideAruAllkontoti : public TfmLihtAruBaas, public TRiikideAruParams
{
    Q_OBJECT
public:
    explicit TfmRiikideAruAllkontoti(QWidget *owner = nullptr);
    ~TfmRiikideAruAllkontoti() override;

    // The accounts of the filter outside the balance-sheet group, each
    // followed by ";".
    QString FIgnoreeritudKontod;
    bool FTaitmisel = false;

    std::unique_ptr<db::MemTable> tamAruRead; // the sub-accounts, shown below
    std::unique_ptr<db::MemTable> tamAruanne; // the countries, shown above
    QTableView *DBGrid2 = nullptr;
    QWidget *Panel2 = nullptr;
    QSplitter *splGrids = nullptr;

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    void Refresh() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;

    void quAruanneAfterOpen();
    void tamAruanneAfterScroll();
    bool tamAruReadFilterRecord(db::DataSet &ds);

private:
    db::DataSetModel *m_rowsModel = nullptr;
};
