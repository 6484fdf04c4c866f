#pragma once

// Reports grouped by sales agent (a partner of type 2 to whom customers are
// assigned): the agents on the left, the rows of the current agent on the
// right, printed as agents with their rows. Its report is the birthdays of
// partners and of their contact persons within a day-and-month window.

#include "common/shell/lihtarubaas.h"
#include "platform/db/query.h"

#include <QDate>
#include <QString>
#include <QStringList>

class QAction;
class QSplitter;
class TLaduFrame;

namespace warehouse
{

// A day-and-month window as month*100+day. No start means 1 January, no
// end 31 December; an end on 28 February takes in 29 February.
struct TBirthdayWindow {
    int From = 101;
    int To = 1231;
};
TBirthdayWindow BirthdayWindow(const QDate &start, const QDate &end);
// The condition on the birthday columns of alias; a window whose end comes
// before its start wraps over the new year.
QString BirthdayCondition(const QString &alias, const TBirthdayWindow &window);
// The agents with a birthday in the window (all when agentId <= 0), and the
// rows of one agent (parameter AGENT_ID; -1 for those without an agent).
QStringList BirthdayAgentsSql(const TBirthdayWindow &window, int agentId);
QStringList BirthdayRowsSql(const TBirthdayWindow &window);

} // namespace warehouse

class TfmAgentAruBaas : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmAgentAruBaas(QWidget *parent = nullptr);
    ~TfmAgentAruBaas() override;

    int FAgentId = 0; // 0 or less: all agents
    QString FAgentNimi;

    QSplitter *SplitterAgent = nullptr;
    QTableView *DBGrid2 = nullptr;
    db::Query quAruandeRead;

    // The print choices of the program run.
    static bool PrintAll;
    static bool PrintOwnPage;

    QAction *mnuTrykiValikuliselt = nullptr; // "Trüki valikuliselt"
    QAction *mnuEelvaadeValikuliselt = nullptr; // "Eelvaade valikuliselt"

    // Printing and preview go through the agents with their rows; the grid
    // of the rows prints only from the two selective items.
    bool UseTextPrint() override;
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    bool CanSortBy(QTableView *grid, const QString &field) override;
    void SetParams() override;

    // Reopens the rows of the agents query's current agent.
    void OpenAgentRows();

protected:
    // Shows the agents grid only when the window is for all agents.
    void ShowAgents(bool shown);

private:
    // The rows query's AGENT_ID: the current agent's id, -1 for none.
    void setRowsAgent();
    db::DataSetModel *m_rowsModel = nullptr;
};

// "Partnerite ja kontaktisikute sünnipäevad".
class TfmSynnipaevadAru : public TfmAgentAruBaas
{
    Q_OBJECT
public:
    explicit TfmSynnipaevadAru(QWidget *parent = nullptr);

    QDate FPerAlgus, FPerLopp; // null: not given; only day and month count

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
};

namespace warehouse
{
// The main window's "Partnerite ja kontaktisikute sünnipäevad": the
// parameter dialog, then the report window.
void ShowSynnipaevadAru(TLaduFrame &main);
} // namespace warehouse
