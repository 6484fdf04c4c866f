#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class TEditBtn;
struct TTooLepLopetamParams;

// "Töölepingu lõpetamine": the person, the last day of the employment, the
// termination basis and the expected pay date of the final settlement,
// over the caller's record. OK checks them in that order and leaves the
// dialog open at the first that is missing; "Jäta" leaves the record as it
// was. Choosing a person proposes the end date and basis already on the
// employee card. Without a record OK does nothing.
class TdlgTooLepLopetam : public QDialog
{
    Q_OBJECT
public:
    TdlgTooLepLopetam(QWidget *owner, TTooLepLopetamParams *params);
    ~TdlgTooLepLopetam() override;

    TEditBtn *edIsik = nullptr;
    TEditBtn *edLepLopetamKuup = nullptr;
    TEditBtn *edLepLopetamAlus = nullptr;
    TEditBtn *edTasuMakseKuup = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    void btOkClick();
    void edIsikBtnClick();
    void edLepLopetamAlusBtnClick();
    void edLepLopetamKuupBtnClick(TEditBtn *edit);

private:
    TTooLepLopetamParams *m_params;
};

// The command "Isiku töölepingu lõpetamine: lõpparve": the dialog, then
// the final settlement of what it names; the saved card is handed to
// avaKaart.
void IsikuTooLepinguLopetamine(QWidget *owner, const std::function<void(int headId)> &avaKaart);
