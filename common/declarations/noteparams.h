#pragma once

// "Aruande parameetrid" of the annual report's notes: the report period,
// the comparison period (only where the note's run asks for it), the
// rounding precision and the presentation currency. One dialog serves every
// note type; the type names the section of the remembered values and the
// kind of the saved parameter sets. The dialog computes nothing: the note's
// run loads it from a link's parameter list or the remembered values, shows
// it or accepts it unseen, and reads the results.

#include "platform/rtl/datetime.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDBLookupComboBox;
class TEditBtn;
class TfrAruParamsMem;
class TSaveCompList;

class TfmTytarSidusAruParams : public QDialog
{
    Q_OBJECT
public:
    // An empty caption keeps "Aruande parameetrid". Without the comparison
    // period its fields are hidden, neither remembered nor checked, and
    // its dates stay 0.
    TfmTytarSidusAruParams(
        QWidget *owner, bool vordlusPeriood, const QString &aruTyyp, const QString &caption);
    ~TfmTytarSidusAruParams() override;

    QLabel *Label1 = nullptr; // "Ar&uande periood:"
    TEditBtn *edPerAlg = nullptr;
    TEditBtn *edPerLopp = nullptr;
    QLabel *lblVPAlg = nullptr; // "Võr&dlusperiood:"
    QLabel *lblVPLopp = nullptr;
    TEditBtn *edVPAlg = nullptr;
    TEditBtn *edVPLopp = nullptr;
    QWidget *panEsitusValuuta = nullptr;
    QLabel *lblEsitusVal = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QGroupBox *rgYmardTapsus = nullptr; // "0,01", "1,00", "1 000"
    TfrAruParamsMem *frAruParamsMem1 = nullptr; // hidden
    QPushButton *btOk = nullptr;
    QPushButton *BitBtn2 = nullptr; // cancel
    QPushButton *btPuhasta = nullptr;

    std::unique_ptr<TSaveCompList> SaveCompList;

    const QString &AruTyyp() const { return m_aruTyyp; }
    bool VordlusPeriood() const { return m_vordlusPeriood; }

    // Results of the last successful check.
    rtl::TDateTime PerAlgus() const { return m_perAlgus; }
    rtl::TDateTime PerLopp() const { return m_perLopp; }
    rtl::TDateTime VPerAlgus() const { return m_vperAlgus; }
    rtl::TDateTime VPerLopp() const { return m_vperLopp; }
    int YmardTapsus() const { return m_ymardTapsus; }
    QString GetEsitusValuuta() const;
    void SetEsitusValuuta(const QString &currency);

    virtual void RegisterParamControls();
    // Whether the preference "Salvesta kujundatud aruannete tingimused" is on.
    virtual bool SaveConditions();
    // Reads the dates; false, with a box shown and the faulty field
    // focused, for a date that is no date or a period that ends before it
    // starts.
    virtual bool CheckParams();
    // The checked values remembered while the dialog is shown, and the
    // dialog closed with OK; a failed check leaves it open.
    virtual void AcceptParams();

    // From the list when one is given, else from the remembered values
    // while SaveConditions.
    void LoadParams(const QStringList *list = nullptr);
    // Into the list when one is given (with merge its other lines stay),
    // else into the remembered values while SaveConditions.
    void SaveParams(QStringList *list = nullptr, bool merge = false);

    // Shows the dialog modally; true after OK.
    bool Execute();
    // OK without showing the dialog, as a link that wants none asks: true
    // when the check passed. Nothing is remembered.
    bool AcceptUnseen();

    void btOkClick();
    void btPuhastaClick();
    void edPerAlgExit(QLineEdit *edit);
    void edPerAlgBtnClick(QObject *sender);
    void OnParamsEditModeChanged(TfrAruParamsMem *frame);

    void accept() override; // Enter: as OK

protected:
    // For a dialog whose comparison period is used only on some choices.
    void SetVordlusPeriood(bool on) { m_vordlusPeriood = on; }

private:
    void build(const QString &caption);

    QString m_aruTyyp;
    bool m_vordlusPeriood = false;
    rtl::TDateTime m_perAlgus = 0;
    rtl::TDateTime m_perLopp = 0;
    rtl::TDateTime m_vperAlgus = 0;
    rtl::TDateTime m_vperLopp = 0;
    int m_ymardTapsus = 0;
};
