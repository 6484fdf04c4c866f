#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TEditBtn;
class QLineEdit;

// "Palgamooduli seadistused": the seven payroll settings of the company.
// Read-only for anybody but an administrator; the database refuses the
// others' writes too. Its opener owns it (it is shown modally, often from
// the stack), so it does not delete itself on closing.
class TdlgPalkSetupParams : public QDialog
{
    Q_OBJECT
public:
    TdlgPalkSetupParams(QWidget *owner, bool readOnly);

    TEditBtn *_edTL_PEAT_LIIK_HAIGUSLEHT = nullptr;
    TEditBtn *_edPALGA_AK_TEH_LIIK = nullptr;
    TEditBtn *_edPALGAORD_TEH_LIIK = nullptr;
    TEditBtn *_edPUHK_TASU_ERALD_TEH_LIIK = nullptr;
    QLineEdit *_edPALGA_MAKSEAEG_PAEV = nullptr;
    QLineEdit *_edMAKSEKORR_YLD_SELGITUS = nullptr;
    QCheckBox *cbKASUTA_MAKSEKORR_YLD_SELGITUS = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // The finder's choice of the edit's kind, from its text.
    void DoOpenSelection(TEditBtn *edit, int kind);
    // Warns of missing values, refuses a pay day below 1, saves and closes.
    void btOkClick();
};
