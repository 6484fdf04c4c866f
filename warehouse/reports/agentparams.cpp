/*
 * Builds the dialogs that ask for an agent and up to two dates before a report runs. Each derived
 * constructor adds its rows and saved controls to the base's form and list, and the saved values
 * are read at the first show, when every level has registered its own. OK runs CheckParams from
 * the base level down; a pass saves the values and accepts the dialog. The dates reach Date1 and
 * Date2 through that check, not while the user types.
 */
#include "warehouse/reports/agentparams.h"

#include "common/dbcore/eelistused.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"
#include "warehouse/reports/reportperiod.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

// With agentEnabled false the agent is fixed by the opener: both controls are locked and also left
// out of the saved list, so a value kept from an earlier run cannot replace agentId.
TfmAgentAruParams::TfmAgentAruParams(QWidget *owner, const QString &section, bool agentEnabled, int agentId)
    : QDialog(owner)
    , m_section(section)
    , m_agentEnabled(agentEnabled)
{
    setObjectName(QStringLiteral("fmAgentAruParams"));
    setWindowTitle(_(QStringLiteral("Agendi valik")));
    auto *column = new QVBoxLayout(this);
    // The form must stay item 0 of the column: addRow and the date dialog fetch it by that index
    // and cast it unchecked.
    column->addLayout(new QFormLayout);
    lcbAgent = new TDBLookupComboBox(this);
    lcbAgent->setObjectName(QStringLiteral("lcbAgent"));
    lcbAgent->KeyField = QStringLiteral("PART_ID");
    lcbAgent->ListField = QStringLiteral("NIMI");
    lcbAgent->setMinimumWidth(280);
    if (dmLaduMainData) {
        db::Query &agents = dmLaduMainData->Partners->quAgentLU2;
        lcbAgent->ListSource = &agents;
        if (!agents.Active()) agents.Open();
        agents.FetchAll();
        lcbAgent->reloadList();
    }
    // Set after the list is filled. An agentId of 0 or less preselects nothing, and a saved agent
    // loaded at the first show may still replace the choice.
    if (agentId > 0) lcbAgent->setKeyValue(agentId);
    cbKoikAgendid = new QCheckBox(_(QStringLiteral("Kõik agendid")), this);
    cbKoikAgendid->setObjectName(QStringLiteral("cbKoikAgendid"));
    lcbAgent->setEnabled(agentEnabled);
    cbKoikAgendid->setEnabled(agentEnabled);
    addRow(_(QStringLiteral("Agent")), lcbAgent);
    addRow(QString(), cbKoikAgendid);
    // Unticking the box gives the combo back only if the opener allowed a choice at all.
    connect(cbKoikAgendid, &QCheckBox::toggled, this,
        [this](bool on) { lcbAgent->setEnabled(m_agentEnabled && !on); });

    column->addStretch();
    column->addLayout(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { btOkClick(); }));

    // Made here, before the derived constructors run, because they add their date edits to it.
    m_list = std::make_unique<TSaveCompList>(&TfmEelistused::GetCompanySettingsFile, this);
    if (agentEnabled) {
        m_list->AddControl(lcbAgent, QStringLiteral("AGENT_ID"), QString());
        m_list->AddControl(cbKoikAgendid, QStringLiteral("KOIK_AGENDID"), QString());
    }
}

TfmAgentAruParams::~TfmAgentAruParams() = default;

void TfmAgentAruParams::addRow(const QString &label, QWidget *field)
{
    auto *form = static_cast<QFormLayout *>(layout()->itemAt(0)->layout());
    form->addRow(label, field);
}

TEditBtn *TfmAgentAruParams::newDateEdit(const char *name)
{
    TEditBtn *edit = warehouse::MakeReportDateEdit(this, name);
    edit->setMaximumWidth(120);
    return edit;
}

// The combo keeps its key while the box is ticked, so the box is asked first: agent 12 with the
// box ticked gives 0.
int TfmAgentAruParams::AgentId() const
{
    if (AllAgents()) return 0;
    const QVariant key = lcbAgent->KeyValue();
    return key.isNull() ? 0 : key.toInt();
}

QString TfmAgentAruParams::AgentName() const
{
    return AgentId() > 0 ? lcbAgent->currentText() : QString();
}

bool TfmAgentAruParams::AllAgents() const
{
    return cbKoikAgendid->isChecked();
}

void TfmAgentAruParams::showEvent(QShowEvent *event)
{
    // Loading waits for the first show because the virtual LoadParams and the full control list
    // need a finished object. A later show keeps what the user has typed.
    if (!m_loaded) {
        m_loaded = true;
        LoadParams();
    }
    QDialog::showEvent(event);
}

void TfmAgentAruParams::LoadParams()
{
    if (!m_section.isEmpty()) m_list->LoadFromIni(m_section);
    // Set again from the final state, so the combo is right whether or not loading made the box
    // send its toggled signal.
    lcbAgent->setEnabled(m_agentEnabled && !cbKoikAgendid->isChecked());
}

bool TfmAgentAruParams::CheckParams()
{
    return true;
}

// Returns true with an invalid date for a blank text, so callers must test isValid before they
// compare. False means that the text could not be read and the user has been told.
bool TfmAgentAruParams::readDate(TEditBtn *edit, QDate &date)
{
    // Cleared first, so a refused text does not leave the date of an earlier try behind.
    date = QDate();
    const QString typed = edit->text().trimmed();
    if (typed.isEmpty()) return true;
    rtl::TDateTime day = 0;
    bool ok = false;
    try {
        const QString text = dmLaduMainData ? dmLaduMainData->NormalizeDateText(typed) : typed;
        ok = ParseDateText(text, 0, &day);
    } catch (const std::exception &) {
        ok = false;
    }
    if (ok) date = rtl::toQDate(day);
    // Tests the date itself, which covers a failed parse, an exception and a parsed day that makes
    // no valid date.
    if (!date.isValid()) {
        ui::ShowMessage(QLatin1Char('\'') + typed + _(QStringLiteral("' ei ole sobiv kuupäev !")));
        edit->setFocus();
        return false;
    }
    // The user sees how the text was understood, and since saving comes after the check, this form
    // is also what gets saved.
    edit->setText(db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0))));
    return true;
}

// A refused check returns before saving, so the settings keep their former values. An empty
// section skips saving, just as it skips loading.
void TfmAgentAruParams::btOkClick()
{
    if (!CheckParams()) return;
    if (!m_section.isEmpty()) m_list->SaveToIni(m_section);
    accept();
}

TfmAgentKuupAruParams::TfmAgentKuupAruParams(
    QWidget *owner, const QString &section, bool agentEnabled, int agentId)
    : TfmAgentAruParams(owner, section, agentEnabled, agentId)
{
    setObjectName(QStringLiteral("fmAgentKuupAruParams"));
    setWindowTitle(_(QStringLiteral("Aruande parameetrid")));
    cbKoikAgendid->setText(_(QStringLiteral("kõik agendid")));
    edKuupaev1 = newDateEdit("edKuupaev1");
    lbKuupaev1 = new QLabel(_(QStringLiteral("Kuupäev")), this);
    // The row is added with a label of its own, not through addRow, so that the period dialog can
    // rename it.
    static_cast<QFormLayout *>(layout()->itemAt(0)->layout())->addRow(lbKuupaev1, edKuupaev1);
    m_list->AddControl(edKuupaev1, QStringLiteral("KUUPAEV"), QString(), 1, 1);
}

bool TfmAgentKuupAruParams::CheckParams()
{
    return TfmAgentAruParams::CheckParams() && readDate(edKuupaev1, m_date1);
}

TfmAgentPerioodAruParams::TfmAgentPerioodAruParams(
    QWidget *owner, const QString &section, bool agentEnabled, int agentId)
    : TfmAgentKuupAruParams(owner, section, agentEnabled, agentId)
{
    setObjectName(QStringLiteral("fmAgentPerioodAruParams"));
    lbKuupaev1->setText(_(QStringLiteral("Alates")));
    edKuupaev2 = newDateEdit("edKuupaev2");
    addRow(_(QStringLiteral("Kuni")), edKuupaev2);
    m_list->AddControl(edKuupaev2, QStringLiteral("KUUPAEV2"), QString(), 1, 2);
}

bool TfmAgentPerioodAruParams::CheckParams()
{
    // The checks stop at the first refusal, so the user gets one message at a time with the focus
    // in the field concerned.
    if (!TfmAgentKuupAruParams::CheckParams() || !readDate(edKuupaev2, m_date2)) return false;
    // Compared only when both dates are given; equal dates pass. From 20.12.2024 to 10.01.2024 is
    // refused here, but with DayAndMonthOnly it passes as a window from December into January.
    if (!DayAndMonthOnly && m_date1.isValid() && m_date2.isValid() && m_date2 < m_date1) {
        ui::ShowMessage(_(QStringLiteral("Lõppkuupäev on alguskuupäevast varasem !")));
        edKuupaev2->setFocus();
        return false;
    }
    return true;
}
