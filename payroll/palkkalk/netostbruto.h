#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TEditBtn;
class TPalgaKonstandid;

// "Netost bruto kalkulaator": the gross payment of a pay kind to a person on
// a pay date that leaves the typed net, and the tax-free income that payment
// uses. It stores nothing; every "Arvuta" computes from what the window
// shows. One window at a time: Show brings an open one forward.
class TdlgNetostBrutoKalku : public QWidget
{
    Q_OBJECT
public:
    explicit TdlgNetostBrutoKalku(QWidget *owner = nullptr);
    ~TdlgNetostBrutoKalku() override;

    // The open window, or a new one with today's pay date; shown through
    // show (the main window's way of showing an MDI child).
    static TdlgNetostBrutoKalku *Show(const std::function<void(QWidget *)> &show);
    static TdlgNetostBrutoKalku *Instance();

    TEditBtn *edMakseKuupaev = nullptr;
    TEditBtn *edIsik = nullptr; // the hint holds I_K_ID
    TEditBtn *edTooTasuLiik = nullptr; // the hint holds the pay kind's code
    QLineEdit *edNetoSumma = nullptr;
    QLineEdit *edVarasemNetoSumma = nullptr;
    QLineEdit *edMVT = nullptr;
    QLineEdit *edBrutoSumma = nullptr;
    QPushButton *btArvuta = nullptr;
    QPushButton *btCancel = nullptr;

    // Checks the inputs in the window's order and computes; a failed check
    // shows its message and leaves the results as they were.
    void btArvutaClick();
    // The finder's choice of a person (kind 48) or a pay kind (25).
    void ChooseClick(TEditBtn *edit);

private:
    std::unique_ptr<TPalgaKonstandid> m_constants;
};
