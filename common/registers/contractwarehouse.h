#pragma once

#include "common/registers/contracts.h"

#include <Qt>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;
class TDBEditBtn;
class TDBLookupComboBox;
class TDBMemo;
namespace registers
{
class TSharedDataSetBinding;
}

// "Leping" of a company without leasing data: besides the contract's id and
// name its partner, payment reference, dates, purchase reference and
// comments, the invoice upper limit where service documents are kept, and
// the contract's default payment term, delivery term and price list where
// the warehouse module or service documents are. It edits the contracts
// list's current row (the main data module's quLeping).
class TfmLepinguAndmedLadu : public TfmLepinguAndmed
{
    Q_OBJECT

public:
    explicit TfmLepinguAndmedLadu(QWidget *owner = nullptr);
    ~TfmLepinguAndmedLadu() override;

    // Set by the contracts list while a partner or a sub-account is being
    // replaced: the partner cannot be chosen here then.
    bool ReplacingPartner = false;

    QWidget *panTop = nullptr;
    QLabel *lbPartner = nullptr;
    TDBEditBtn *dbedPartner = nullptr; // PART_NIMI
    QLabel *lbViitenumber = nullptr;
    TDBEdit *dbedVIITENUMBER = nullptr;
    QPushButton *btGenereeriViiteNr = nullptr;
    QWidget *panArveYlemPiir = nullptr;
    QLabel *lbArveYlemPiir = nullptr;
    TDBEdit *dbedARVE_YLEMPIIR = nullptr;
    QWidget *panSecond = nullptr;
    QLabel *lbSolmitud = nullptr;
    TDBEditBtn *dbedSOLMITUD = nullptr;
    QLabel *lbLopetatud = nullptr;
    TDBEditBtn *dbedLOPETATUD = nullptr;
    QLabel *lbOstuviide = nullptr;
    TDBEdit *dbedOSTU_VIIDE = nullptr;
    QLabel *lbKommentaarid = nullptr;
    TDBMemo *DBMemo1 = nullptr; // LEP_KOMMENT
    QWidget *panLaoAsjad = nullptr;
    QLabel *lbMakseTingimus = nullptr;
    TDBLookupComboBox *dblcbMAKSE_T_ID = nullptr;
    QLabel *lbTarneTingimus = nullptr;
    TDBLookupComboBox *dblcbTARNE_T_ID = nullptr;
    QLabel *lbHinnakiri = nullptr;
    TDBLookupComboBox *dblcbHK_ID = nullptr;

    // The partner through the finder's choice; refused during a replacement.
    void dbedPartnerBtnClick();
    // A new payment reference number for a contract that has a partner,
    // after a question when it has a number already.
    void btGenereeriViiteNrClick();
    // The calendar for the edit's date.
    void dbedSOLMITUDBtnClick(TDBEditBtn *edit);
    // The drop-down of the three lists shows no more rows than the list has.
    void dblcbTARNE_T_IDDropDown(QWidget *control);
    // Alt+O opens the finder's list for the combo's field; Delete and
    // Backspace clear the combo.
    void dblcbMAKSE_T_IDKeyDown(QWidget *control, int key, Qt::KeyboardModifiers shift);
    void DoClearDBLookupOnKeyDown(QWidget *control, int key, Qt::KeyboardModifiers shift);

    void CancelData() override;

private:
    void takeFieldHandlers();
    void showDocumentTerms();
    void showKeys();

    // The typed-text handlers this form gave the contract's fields, taken
    // back when it goes.
    struct TakenHandler;
    std::vector<TakenHandler> m_handlers;
    // The three lists go back to their own transaction when the form goes.
    std::vector<std::unique_ptr<registers::TSharedDataSetBinding>> m_listBindings;
};

namespace registers
{
// Installs the warehouse contract form as the contracts list's editor
// (Links().LepinguAndmedLadu).
void InstallContractWindows();
} // namespace registers
