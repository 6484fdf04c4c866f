#pragma once

// The interest interim-point entries of contracts: the dialog that asks for
// the interim-point date and, optionally, one contract, and the command that
// hands them to the main data module, which makes the entries.

#include <QDate>
#include <QDialog>

class QPushButton;
class TEditBtn;

// "Intressi vahepunkti kannete koostamine". OK closes only with a date: an
// empty date field keeps the dialog open without a word, a text that is no
// date is named in an error. FVahepKuup and FVahepLepingId change only when
// the dialog closes with OK.
class TfmIntrVahepKoostamPar : public QDialog
{
    Q_OBJECT

public:
    explicit TfmIntrVahepKoostamPar(QWidget *owner = nullptr);

    QDate FVahepKuup; // the interim-point date; null until one is accepted
    int FVahepLepingId = 0; // the contract, 0 for every contract

    TEditBtn *edKuup = nullptr;
    TEditBtn *edLeping = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void edKuupBtnClick();
    void edLepingBtnClick();
    void btOKClick();
};

namespace subledger
{

// The main window's "Intressi vahepunkti kannete koostamine": the dialog is
// made on first use and kept for the program's run, so that it shows the last
// date and contract again; on OK the entries of the contract (0: of every
// valid contract) are made up to the date under an hourglass. What the entry
// making refuses is raised to the caller.
void KoostaIntrVahepunktiKanded();
// The kept dialog, or none before the first use.
TfmIntrVahepKoostamPar *IntrVahepDialog();

} // namespace subledger
