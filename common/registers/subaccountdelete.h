#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class TDBText;
class TfmListTransBaas;
class TmunLanguage;
namespace db
{
class Transaction;
}

// "Allkonto kustutamine": what replaces a sub-account that is about to be
// deleted. The user may choose a replacement sub-account of the same account
// (for a partner's sub-account: through the replacing partner), which takes
// over its journal rows and links, and a contract for its rows that have
// none. The dialog only collects the choices; the opener confirms and
// deletes.
class TfmAllkontoKustutamine : public QDialog
{
    Q_OBJECT

public:
    // The calling list's transaction is used for every choice.
    TfmAllkontoKustutamine(QWidget *owner, bool partnerType, const QString &accountName,
        const QString &accountNr, TfmListTransBaas *callingList);
    ~TfmAllkontoKustutamine() override;

    // From the opener.
    const bool PartnerType;
    const QString AccountNr;
    const QString AccountName;
    TfmListTransBaas *const CallingList;
    // The calling list's transaction unless the opener gives another.
    db::Transaction *Transaction = nullptr;

    // The choices, read by the opener after OK.
    int ReplacementNr = -1; // -1: none
    QString ReplacementName;
    int ReplacementPartner = 0; // 0: none
    int ContractId = -1; // -1: none
    QString ContractName;

    // Controls; the opener binds the two data-aware texts to its row (or
    // gives them their texts).
    QLabel *Label1 = nullptr; // "Kustutame allkonto:"
    TDBText *lbdbAllkontoNr = nullptr;
    TDBText *lbdbAllkontoNimi = nullptr;
    QLabel *Label2 = nullptr; // "Asendame allkontoga: "
    QLabel *_lbAsendusKood = nullptr;
    QLabel *_lblAsendusNimi = nullptr;
    QLabel *Label3 = nullptr; // "Asendame lepinguga: "
    QLabel *_lblAsendavLepingID = nullptr;
    QLabel *_lblAsendavLepingNimi = nullptr;
    QPushButton *btOtsiAsendusAllkonto = nullptr;
    QPushButton *btOtsiLeping = nullptr;
    QPushButton *btAsenda = nullptr; // "Kustuta" / "Asenda", OK
    QPushButton *BitBtn2 = nullptr; // "Loobu"
    TmunLanguage *munLanguage1 = nullptr;

    void btOtsiAsendusAllkontoClick();
    void btOtsiLepingClick();

private:
    void build();
    // No replacement (and so no contract); the replacing partner goes too
    // unless keepPartner.
    void resetReplacement(bool keepPartner);
    void resetContract();
    void replacementChosen(int number, const QString &code, const QString &name);
};

namespace registers
{
// Installs the dialog as the register links' AllkontoKustutamine.
void InstallSubAccountDeletion();
} // namespace registers
