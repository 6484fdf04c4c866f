#pragma once

// The open debts of the warehouse subledger: customer invoices not yet
// received ("laekumata") or supplier invoices not yet paid ("tasumata").
// The debts of one partner and currency at the bottom, the partners with
// their totals above and, grouped by agent, the agents on top. Without
// dates the amounts are what stands today and the overdue sums are shown;
// with a date the payments count up to it and the due dates are chosen by
// the dates.

#include "common/shell/lihtarubaas.h"
#include "platform/rtl/datetime.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QDate;
class QLabel;
class QLineEdit;
class QSplitter;
class TEditBtn;
class TSaveCompList;
class TLaduFrame;

namespace db
{
class MemTable;
class Query;
}

namespace warehouse
{

struct TMaksmataArvedParams {
    int ResOpt = 2; // 2 receivables, 1 payables
    rtl::TDateTime PerAlgus = 0; // due dates from; 0 none
    rtl::TDateTime PerLopp = 0; // due dates until, and payments up to; 0 none
    bool HalduriteKaupa = false;
    QString PartIdFilt; // filter texts
    QString PartKoodFilt;
};

// Amounts in kroons are shown in euros when the report's date (or today,
// for a report without one, unless its start lies before) is on or after
// the changeover.
bool MaksmataArvedEekEur(const TMaksmataArvedParams &params, rtl::TDateTime today);

// The partner conditions joined, without "AND"; empty when there are none.
// A partner id that is no whole number raises an Estonian error.
QString MaksmataArvedPartnerCondition(const TMaksmataArvedParams &params, const QString &collate);

// The debts statement: its first part, then the partner and order lines.
QStringList MaksmataArvedSql(const TMaksmataArvedParams &params, bool eekEur, const QString &collate);
// A partner's free prepayments in one currency (PART_ID, RES_OPT, VAL_KOOD).
QString MaksmataArvedEttemaksSql(bool eekEur);

} // namespace warehouse

class TfmResMaksmataArvedAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmResMaksmataArvedAru(TLaduFrame *main, QWidget *owner = nullptr);
    ~TfmResMaksmataArvedAru() override;

    int FResOpt = 2;
    rtl::TDateTime FPerAlgus = 0, FPerLopp = 0;
    bool FHalduriteKaupa = false;
    QString FPartIdFilt, FPartKoodFilt;
    void SetSettings(const warehouse::TMaksmataArvedParams &params);

    bool FKoikVolad = false;
    bool FEekEur = false;
    bool FKoostamisel = false;

    // The debts as read (all of them, shown filtered to the current partner
    // and currency), the partners and the agents.
    std::unique_ptr<db::MemTable> tamAruRead;
    std::unique_ptr<db::MemTable> tamAruPaisPartner;
    std::unique_ptr<db::MemTable> tamAruPaisAgent;
    std::unique_ptr<db::Query> sqlPartnEttemaks;

    QSplitter *splitAgent = nullptr;
    QTableView *AgentDBGrid = nullptr;
    QTableView *PartnerDBGrid = nullptr;

    bool PrepareExport(TBaasTxtExport &exporter) override;
    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    void Refresh() override;
    // The agent of the query's current row: its id as text and its name, an
    // empty id for none.
    virtual QString GetRowAgent(int partId, const QString &partKood, QString &agentName);

    // The summaries from the query just opened.
    void FillReport();
    struct TDebtRow;
    TDebtRow addDebtRow(const QDate &today);
    double partnerPrepayment(int partId, const QString &valKood, bool &prepared);
    void DBGrid1DblClick();

private:
    void buildTables();
    void buildGrids();
    bool partnerFilter(db::DataSet &ds);
    bool debtFilter(db::DataSet &ds);
    void agentScrolled();
    void partnerScrolled();

    TLaduFrame *m_main;
    db::DataSetModel *m_agentModel = nullptr;
    db::DataSetModel *m_partnerModel = nullptr;
};

// "Maksmata arvete aruande parameetrid": the date (when shown), the
// grouping by agent and the partner conditions, remembered in the
// command's section of the report-settings file.
class TfmResAruParams : public QDialog
{
    Q_OBJECT
public:
    TfmResAruParams(QWidget *owner, bool withDate, const QString &section);
    ~TfmResAruParams() override;

    QLabel *lblResKuupLNimi = nullptr;
    TEditBtn *edResKuupL = nullptr;
    TEditBtn *edResKuupA = nullptr; // the period's start; only in the period dialog
    QCheckBox *cbHalduriteKaupa = nullptr;
    QLineEdit *edPART_ID = nullptr;
    QLineEdit *edPART_KOOD = nullptr;

    rtl::TDateTime FResKuupL = 0;

    // The grouping and partner conditions as typed.
    warehouse::TMaksmataArvedParams Settings() const;
    // Reads the date; a blank one becomes today. False, with the message
    // shown, for a date that is no date.
    virtual bool ReadParams();
    // Raises for a partner id that is no whole number.
    void btOkClick();
    void accept() override;

protected:
    TfmResAruParams(QWidget *owner, bool withDate, const QString &section, bool period);

private:
    std::unique_ptr<TSaveCompList> m_settings;
    QString m_section;
    QWidget *m_dateRow = nullptr;
};

// "Aruande parameetrid": the due dates from edResKuupA to edResKuupL.
class TfmResPerAruParams : public TfmResAruParams
{
    Q_OBJECT
public:
    TfmResPerAruParams(QWidget *owner, const QString &section);

    rtl::TDateTime FResKuupA = 0;

    // The start is required and the end may not come before it.
    bool ReadParams() override;
};

namespace warehouse
{

// The report kinds of the main window's eight commands.
enum class TMaksmataArvedKind { Koik, Tahtajaga, Perioodil, Kuupaeval };
// The command: the dialog, then the report window run and shown. Cancel
// opens nothing.
void ShowMaksmataArvedAru(TLaduFrame &main, int resOpt, TMaksmataArvedKind kind);
// The window for the settings, run and shown among the main window's.
TfmResMaksmataArvedAru *CreateMaksmataArvedAru(TLaduFrame &main, const TMaksmataArvedParams &params);

} // namespace warehouse
