#pragma once

// The parameter dialogs of the agent reports: the agent (or all agents),
// and one or two dates. The values are kept per report in the company's
// settings file under the section the opener names.

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TDBLookupComboBox;
class TEditBtn;
class TSaveCompList;

// "Agendi valik".
class TfmAgentAruParams : public QDialog
{
    Q_OBJECT
public:
    TfmAgentAruParams(QWidget *owner, const QString &section, bool agentEnabled, int agentId);
    ~TfmAgentAruParams() override;

    TDBLookupComboBox *lcbAgent = nullptr;
    QCheckBox *cbKoikAgendid = nullptr;
    QPushButton *btOk = nullptr, *btCancel = nullptr;

    // The results: 0 and empty for all agents or none chosen.
    int AgentId() const;
    QString AgentName() const;
    bool AllAgents() const;
    QDate Date1() const { return m_date1; }
    QDate Date2() const { return m_date2; }

    virtual void LoadParams();
    // False keeps the dialog open; the refusal has been shown.
    virtual bool CheckParams();
    void btOkClick();

protected:
    void showEvent(QShowEvent *event) override;
    // A blank text is no date; a date is written back in the short format.
    bool readDate(TEditBtn *edit, QDate &date);
    TEditBtn *newDateEdit(const char *name);
    void addRow(const QString &label, QWidget *field);

    std::unique_ptr<TSaveCompList> m_list;
    QString m_section;
    bool m_agentEnabled;
    bool m_loaded = false;
    QDate m_date1, m_date2;
};

// "Aruande parameetrid": the agent and a date.
class TfmAgentKuupAruParams : public TfmAgentAruParams
{
    Q_OBJECT
public:
    TfmAgentKuupAruParams(QWidget *owner, const QString &section, bool agentEnabled, int agentId);

    QLabel *lbKuupaev1 = nullptr;
    TEditBtn *edKuupaev1 = nullptr;

    bool CheckParams() override;
};

// The agent and a period. Without day-and-month dates an end before the
// start is refused; with them it is a window over the new year.
class TfmAgentPerioodAruParams : public TfmAgentKuupAruParams
{
    Q_OBJECT
public:
    TfmAgentPerioodAruParams(QWidget *owner, const QString &section, bool agentEnabled, int agentId);

    TEditBtn *edKuupaev2 = nullptr;
    bool DayAndMonthOnly = false;

    bool CheckParams() override;
};
