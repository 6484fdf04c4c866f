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
// employee card. A name or number typed into "Isik" is looked up when the
// field is left: one person found is taken, several are offered in the
// employee list, none is refused. Without a record OK does nothing.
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
    // The typed text of "Isik" resolved to a person; false (after telling
    // why) when it names nobody or the list was left without a choice.
    bool leiaKirjutatudIsik();

private:
    // The person chosen or found, with the end and basis on the card.
    void votaIsik(int isik, const QString &nimi);
    TTooLepLopetamParams *m_params;
    bool m_isikKirjutatud = false; // "Isik" holds text typed and not yet looked up
    bool m_otsib = false; // a lookup is on: the focus its boxes take starts no other
};

// The command "Isiku töölepingu lõpetamine: lõpparve": the dialog, then
// the final settlement of what it names; the saved card is handed to
// avaKaart.
void IsikuTooLepinguLopetamine(QWidget *owner, const std::function<void(int headId)> &avaKaart);
