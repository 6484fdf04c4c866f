#pragma once

// "Aruande parameetrid": what a designed statement is computed with. The
// designed-statement command makes the dialog for the chosen statement,
// loads it from a link's parameter list or from the remembered values,
// shows it (or accepts it unseen when the list asks for no dialog) and
// then reads its values into the computation and into the statement's own
// parameter list, whose keys are the dialog's control keys.

#include "platform/rtl/datetime.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDBLookupComboBox;
class TEditBtn;
class TfrAruParamsMem;
class TmunLanguage;
class TSaveCompList;

// What the computation of a designed statement takes from the dialog after
// OK; ranges trimmed.
struct TKujuAruParamValues {
    rtl::TDateTime PerAlg = 0;
    rtl::TDateTime PerLopp = 0;
    rtl::TDateTime VPAlg = 0;
    rtl::TDateTime VPLopp = 0;
    bool NaitaValuutad = false; // currencies on detail rows
    bool NaitaVPDet = false; // the comparison period on detail rows
    int YmardTapsus = 0; // 0 "0,01", 1 "1,00", 2 "1 000"
    bool ArvutaVP = false;
    QString LepAlg, LepLopp;
    bool LepNull = false;
    QString ProjAlg, ProjLopp;
    bool ProjNull = false;
    QString ObjKlAlg, ObjKlLopp;
    bool ObjKlNull = false;
    QString EsitusValuuta;
    int KursiPaev = 0; // 0 "Aruandelt", 1 "Tehingukuup", 2 "Bilansikuup"
};

class TfmKujuAruParams : public QDialog
{
    Q_OBJECT
public:
    // The section of the remembered values and the report type of the
    // saved parameter sets.
    static const QString TypeKey; // "KUJUARU"

    // An empty statement name keeps the caption "Aruande parameetrid".
    TfmKujuAruParams(QWidget *owner, const QString &statementName);
    ~TfmKujuAruParams() override;

    // --- the form ------------------------------------------------------------
    QLabel *lblPeriood = nullptr; // "Ar&uande periood:"
    TEditBtn *edPerAlg = nullptr;
    TEditBtn *edPerLopp = nullptr;
    QLabel *lblVPeriood = nullptr; // "Võr&dlusperiood:"
    TEditBtn *edVPAlg = nullptr;
    TEditBtn *edVPLopp = nullptr;
    QCheckBox *cbVordlusPeriood = nullptr;
    QCheckBox *cbValuuta = nullptr;
    QCheckBox *cbVPDet = nullptr;
    QGroupBox *rgYmardTapsus = nullptr;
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
    QPushButton *btOtsiOBJKL_KOOD_ALG = nullptr;
    QPushButton *btOtsiOBJKL_KOOD_LOPP = nullptr;
    QCheckBox *cbP_OBJKL_KOOD_NULL = nullptr;
    QLabel *lblEsitusVal = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QGroupBox *rgrKursiPaev = nullptr; // hidden
    QLineEdit *edARU_ID_Hidden = nullptr; // hidden, never remembered
    TfrAruParamsMem *frAruParamsMem1 = nullptr; // hidden
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btPuhasta = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    std::unique_ptr<TSaveCompList> SaveCompList;

    // The chosen statement's validity, 0 where it is not limited; the
    // command sets them before showing the dialog.
    rtl::TDateTime KehtivAlates = 0;
    rtl::TDateTime KehtivKuni = 0;

    // The dates CheckParams read; valid after OK.
    rtl::TDateTime PerAlg() const { return m_perAlg; }
    rtl::TDateTime PerLopp() const { return m_perLopp; }
    rtl::TDateTime VPAlg() const { return m_vpAlg; }
    rtl::TDateTime VPLopp() const { return m_vpLopp; }

    // --- virtual operations, in slot order ----------------------------------
    virtual void RegisterParamControls();
    // Whether the preference "Salvesta kujundatud aruannete tingimused" is on.
    virtual bool SaveConditions();
    // Reads the four dates; false, with a box shown and the faulty edit
    // focused, for a date that is no date, an end before its start or a
    // period outside the statement's validity.
    virtual bool CheckParams();
    // OK: the parameters checked, remembered while the dialog is shown, and
    // the dialog closed with OK; a failed check leaves it open.
    virtual void AcceptParams();
    // The enabled states follow the check boxes.
    virtual void SyncControls();

    // From the list when one is given (its absent keys give their controls
    // the defaults), else from the remembered values while SaveConditions.
    void LoadParams(const QStringList *list = nullptr);
    // Into the list when one is given (with merge its other lines stay),
    // else into the remembered values while SaveConditions.
    void SaveParams(QStringList *list = nullptr, bool merge = false);

    // Shows the dialog modally for a statement valid in the range given;
    // true after OK.
    bool Execute(rtl::TDateTime validFrom, rtl::TDateTime validUntil);
    // OK without showing the dialog, as a link that wants no dialog asks:
    // true when the check passed. Nothing is remembered.
    bool AcceptUnseen();

    TKujuAruParamValues Values() const;
    QString GetEsitusValuuta() const;
    void SetEsitusValuuta(const QString &currency);

    // --- handlers --------------------------------------------------------------
    void btPuhastaClick();
    void cbVordlusPerioodClick();
    void cb_P_LEP_NULLClick();
    void cb_P_PROJ_NULLClick();
    void cbP_OBJKL_KOOD_NULLClick();
    void edPerAlgExit(QLineEdit *edit);
    void edPerAlgBtnClick(QObject *sender);
    // The finder of the lookup kind with the edit's text; a chosen code
    // replaces the text.
    void OtsiKood(QLineEdit *edit, int kind);
    void OnParamsEditModeChanged(TfrAruParamsMem *frame);

    void accept() override; // Enter: as OK

private:
    void build();
    bool readDate(rtl::TDateTime &date, QLineEdit *edit);
    bool checkOrder(rtl::TDateTime start, rtl::TDateTime end, QLineEdit *endEdit, const QString &message);

    rtl::TDateTime m_perAlg = 0;
    rtl::TDateTime m_perLopp = 0;
    rtl::TDateTime m_vpAlg = 0;
    rtl::TDateTime m_vpLopp = 0;
};
