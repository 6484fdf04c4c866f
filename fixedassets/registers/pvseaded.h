#pragma once

// The fixed-asset module's settings ("Põhivaramooduli seadistused"): the day
// the module was taken into use (no act and no depreciation run may lie
// before it) and the transaction kind a new revaluation act gets; beside
// them the company's depreciation period, which the company's data keep.

#include <QDate>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TEditBtn;
class TParamsModule;

namespace pvregisters
{
// The two settings' names in SETUP_PARAMS.
inline const QString kModuleStart = QStringLiteral("PV_MOODUL_KASUTUSEL_ALATES");
inline const QString kRevaluationKind = QStringLiteral("PV_YH_DEFAULT_TEH_LIIK");

// Store a text or date setting in the row whose trimmed name is the name (a
// new row when there is none) and commit the settings' transaction keeping
// it open. A value already stored (the trimmed text, the same day) writes
// nothing; an invalid date stores an empty value. A database error cancels
// the row's change and passes on.
void SetSetupParamStr(TParamsModule &params, const QString &name, const QString &value);
void SetSetupParamDate(TParamsModule &params, const QString &name, const QDate &value);

// The company's depreciation period as the dialog shows it: "Kuu" for 0,
// "Päev" for 1, "(määramata)" for anything else.
QString AmordiPerioodText(int period);
} // namespace pvregisters

class TdlgPvSetupParams : public QDialog
{
    Q_OBJECT
public:
    // Read-only for every role but the company's administrator: the server
    // refuses the others' writes as well.
    TdlgPvSetupParams(QWidget *owner, bool readOnly);

    QLabel *Label2 = nullptr;
    TEditBtn *edPV_MOODUL_KASUTUSEL_ALATES = nullptr;
    QLabel *Label1 = nullptr;
    TEditBtn *edPV_YH_DEFAULT_TEH_LIIK = nullptr;
    QLabel *Label52 = nullptr;
    QLineEdit *edPV_AMORDI_PER = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    bool IsReadOnly() const { return m_readOnly; }

    void btOkClick();
    void DoOpenSelection();
    void edPV_MOODUL_KASUTUSEL_ALATESBtnClick();

private:
    bool m_readOnly;
    // The lookup kind of the transaction-kind edit; 0 in a read-only dialog.
    int m_lookupKind = 0;
};
