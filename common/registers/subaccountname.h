#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TmunLanguage;

// The name of a new or renamed sub-account. Other registers reuse it for
// their own names (projects) with their own caption and refusal text.
class TfmAllkontoNimi : public QDialog
{
    Q_OBJECT

public:
    explicit TfmAllkontoNimi(QWidget *owner = nullptr);

    QLineEdit *edNimi = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // Shown instead of "Allkontol peab olema nimi!" when set.
    QString EmptyNameMessage;

    // Closes with OK only when the trimmed name is not empty; the caller
    // reads the name as typed.
    void btOkClick();
};
