#pragma once

#include <QDialog>

class QPushButton;
class TEditBtn;
class QLineEdit;
struct TIsikPuhkuseleParams;

// "Isik puhkusele": the person, the vacation kind, the dates, the basis and
// the comment of one send-on-vacation run, over the caller's record. OK
// checks them in the order a bookkeeper fills them and fills the record;
// "Jäta" leaves the record as it was. The payment and calculation dates
// default to the second working day before the start. Without a record the
// fields are empty and OK does nothing.
class TdlgIsikPuhkusele : public QDialog
{
    Q_OBJECT
public:
    TdlgIsikPuhkusele(QWidget *owner, TIsikPuhkuseleParams *params);
    ~TdlgIsikPuhkusele() override;

    TEditBtn *edArvutKuup = nullptr;
    TEditBtn *edAlgus = nullptr;
    TEditBtn *edLopp = nullptr;
    TEditBtn *edIsik = nullptr;
    TEditBtn *edPuhkuseLiik = nullptr;
    QLineEdit *edAlus = nullptr;
    QLineEdit *edSelgitus = nullptr;
    TEditBtn *edMakseKuup = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btJata = nullptr;

    // The empty one of the payment and calculation dates from the start:
    // nothing when the start is empty or both are filled; a start that is
    // no date stops after its message.
    void TaidaVaikeKuupaevad();
    void btOKClick();

private:
    void valiKoodi(TEditBtn *edit, int kind);
    void valiKuupaev(TEditBtn *edit);

    TIsikPuhkuseleParams *m_params;
};
