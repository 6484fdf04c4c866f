/*
 * Lets the user choose, in a modal dialog, what takes over from a sub-account that is to be
 * deleted. InstallSubAccountDeletion puts a function into the register links; it shows the dialog
 * and, after OK, copies the choices to the caller's variables. The replacement comes first, and
 * only then can a contract be searched for. replacementChosen and resetReplacement change the
 * stored replacement together with its labels, the contract button and the caption of the
 * accepting button, so the visible state and the returned values agree. The lists opened from here
 * work in Transaction.
 */
#include "common/registers/subaccountdelete.h"

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/contracts.h"
#include "common/registers/financepartners.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/registers/subaccounts.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

// Without a calling list Transaction starts as null. It is read at each search click and not while
// building, so the opener can still set it between construction and showing the dialog.
TfmAllkontoKustutamine::TfmAllkontoKustutamine(QWidget *owner, bool partnerType, const QString &accountName,
    const QString &accountNr, TfmListTransBaas *callingList)
    : QDialog(owner)
    , PartnerType(partnerType)
    , AccountNr(accountNr)
    , AccountName(accountName)
    , CallingList(callingList)
    , Transaction(callingList ? callingList->GetTransaction() : nullptr)
{
    build();
}

TfmAllkontoKustutamine::~TfmAllkontoKustutamine() = default;

void TfmAllkontoKustutamine::build()
{
    setObjectName(QStringLiteral("fmAllkontoKustutamine"));
    setWindowTitle(PartnerType ? _(QStringLiteral("Partneri tüüpi allkonto kustutamine"))
                               : _(QStringLiteral("Allkonto kustutamine")));
    SetDesktopFont(this);

    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label("Label1", _(QStringLiteral("Kustutame allkonto:")));
    // Only the field names are given here. Until the opener binds a row or sets the texts, the
    // dialog does not know which sub-account it is about.
    lbdbAllkontoNr = new TDBText(this);
    lbdbAllkontoNr->setObjectName(QStringLiteral("lbdbAllkontoNr"));
    lbdbAllkontoNr->setDataField(QStringLiteral("ALLKONTO_NR"));
    lbdbAllkontoNimi = new TDBText(this);
    lbdbAllkontoNimi->setObjectName(QStringLiteral("lbdbAllkontoNimi"));
    lbdbAllkontoNimi->setDataField(QStringLiteral("ALLKONTO_NIMI"));
    Label2 = label("Label2", _(QStringLiteral("Asendame allkontoga: ")));
    _lbAsendusKood = label("_lbAsendusKood", QString());
    _lblAsendusNimi = label("_lblAsendusNimi", _(QStringLiteral("Määramata")));
    Label3 = label("Label3", _(QStringLiteral("Asendame lepinguga: ")));
    _lblAsendavLepingID = label("_lblAsendavLepingID", QString());
    _lblAsendavLepingNimi = label("_lblAsendavLepingNimi", _(QStringLiteral("Määramata")));

    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Buttons in a QDialog are auto-default unless told otherwise, and a focused one would
        // then take Enter from the default button chosen below.
        b->setAutoDefault(false);
        return b;
    };
    btOtsiAsendusAllkonto = button("btOtsiAsendusAllkonto", _(QStringLiteral("Otsi asendav allkonto")));
    btOtsiAsendusAllkonto->setToolTip(_(QStringLiteral("Vali asendav allkonto")));
    btOtsiLeping = button("btOtsiLeping", _(QStringLiteral("Otsi leping")));
    btOtsiLeping->setToolTip(_(QStringLiteral(
        "Vali leping millega seostada kasutuselt kõrvaldataval allkontol toimunud liikumised")));
    // A contract goes only with a replacement: replacementChosen enables this button and
    // resetReplacement disables it again.
    btOtsiLeping->setEnabled(false);
    btAsenda = button("btAsenda", _(QStringLiteral("Kustuta")));
    BitBtn2 = button("BitBtn2", _(QStringLiteral("Loobu")));
    // Enter gives up: deleting takes a deliberate click.
    BitBtn2->setDefault(true);

    connect(btOtsiAsendusAllkonto, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { btOtsiAsendusAllkontoClick(); }); });
    connect(btOtsiLeping, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { btOtsiLepingClick(); }); });
    // Accepts without any check, because no replacement is a valid answer: the opener then gets
    // ReplacementNr -1.
    connect(btAsenda, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(lbdbAllkontoNr, 0, 1);
    grid->addWidget(lbdbAllkontoNimi, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(_lbAsendusKood, 1, 1);
    grid->addWidget(_lblAsendusNimi, 1, 2);
    grid->addWidget(btOtsiAsendusAllkonto, 1, 3);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(_lblAsendavLepingID, 2, 1);
    grid->addWidget(_lblAsendavLepingNimi, 2, 2);
    grid->addWidget(btOtsiLeping, 2, 3);
    // The names take the spare width, so a long one does not squeeze the numbers and buttons.
    grid->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btAsenda);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
}

// Clears the stored contract and its labels together. The number label is more than display:
// btOtsiLepingClick reads it back as the starting search, so a leftover number would return there.
void TfmAllkontoKustutamine::resetContract()
{
    ContractId = -1;
    ContractName.clear();
    _lblAsendavLepingID->clear();
    _lblAsendavLepingNimi->setText(_(QStringLiteral("Määramata")));
}

void TfmAllkontoKustutamine::resetReplacement(bool keepPartner)
{
    if (!keepPartner) ReplacementPartner = 0;
    _lbAsendusKood->clear();
    _lblAsendusNimi->setText(_(QStringLiteral("Määramata")));
    ReplacementNr = -1;
    ReplacementName.clear();
    // A contract cannot outlive its replacement, since its button is disabled next and the user
    // could no longer change it.
    resetContract();
    btOtsiLeping->setEnabled(false);
    btAsenda->setText(_(QStringLiteral("Kustuta")));
}

// Takes over a replacement that the caller has already checked to be above zero. It leaves
// ReplacementPartner alone, which the partner branch sets beforehand, and a contract chosen
// earlier also stays when one replacement is changed directly for another.
void TfmAllkontoKustutamine::replacementChosen(int number, const QString &code, const QString &name)
{
    _lbAsendusKood->setText(code);
    _lblAsendusNimi->setText(name);
    ReplacementNr = number;
    ReplacementName = name;
    btOtsiLeping->setEnabled(true);
    btAsenda->setText(_(QStringLiteral("Asenda")));
}

// Opens the list that fits the kind of sub-account and takes over its choice. Ending the list
// without OK does not keep an earlier replacement but drops it, together with the contract.
void TfmAllkontoKustutamine::btOtsiAsendusAllkontoClick()
{
    if (PartnerType) {
        // The finance partner list chooses the replacing partner, read-only,
        // over the partner lookup set: the calling list still stands on the
        // row being deleted.
        std::unique_ptr<TfmPartnListFin> list(TfmListBaas::NewList<TfmPartnListFin>(
            nullptr, Transaction, 1, &registers::PartnerMasterData().Partners->quPartnerLU));
        list->setWindowTitle(_(QStringLiteral("Vali asendav partner")));
        list->PartnerAccount = AccountNr;
        // In this branch the label holds the sub-account number chosen last time, or nothing at
        // first. It has to be passed before RunQuery to count in the first search.
        list->SetSearchText(_lbAsendusKood->text());
        list->RunQuery(false);
        const bool chosen = ui::execModal(list.get()) == ui::mrOk;
        if (!chosen) {
            resetReplacement(false);
            return;
        }
        if (list->SelectedSubAccount <= 0) {
            // A partner without a sub-account has nothing to take the rows.
            resetReplacement(false);
            ui::ShowError(_(QStringLiteral("Allkonto number määramata!")));
            return;
        }
        bool isNumber = false;
        // The partner's code counts only when it is a whole number: "41" gives 41, "A7" gives 0,
        // meaning none. The replacement itself still stands, as it rests on the sub-account
        // number.
        const int partner = list->ResultCode.trimmed().toInt(&isNumber);
        ReplacementPartner = isNumber ? partner : 0;
        replacementChosen(
            list->SelectedSubAccount, QString::number(list->SelectedSubAccount), list->ResultName);
        return;
    }

    // The list has no owner window, so the pointer frees it on return; its results are copied
    // before that.
    std::unique_ptr<TfmAllkontoAsendamiseksList> list(TfmListBaas::NewList<TfmAllkontoAsendamiseksList>(
        nullptr, 1, AccountName, AccountNr, false, Transaction));
    list->RunQuery(false);
    // OK alone is not enough, the number must be above zero. Otherwise the choice is dropped
    // without a message, unlike in the partner branch. Keeping the partner changes nothing here:
    // PartnerType is constant, so ReplacementPartner has stayed 0.
    if (ui::execModal(list.get()) == ui::mrOk && list->ChosenNumber > 0)
        replacementChosen(list->ChosenNumber, list->ResultCode.trimmed(), list->ResultName);
    else
        resetReplacement(true);
}

// Searches for a contract, starting from the one chosen before, and stores its number and name.
void TfmAllkontoKustutamine::btOtsiLepingClick()
{
    std::unique_ptr<TfmLepingudList> list(
        TfmListBaas::NewList<TfmLepingudList>(nullptr, 1, false, Transaction));
    const QString current = _lblAsendavLepingID->text().trimmed();
    list->edID->setText(current);
    list->RunQuery(false);
    const bool chosen = ui::execModal(list.get()) == ui::mrOk;
    // Cancelling gives an empty text, so it ends in the same reset as a code that is not a number:
    // "118" stores 118, while "" or "L-5" brings ContractId back to -1.
    const QString id = chosen ? list->ResultCode.trimmed() : QString();
    bool isNumber = false;
    const int contract = id.toInt(&isNumber);
    if (id.isEmpty() || !isNumber) {
        resetContract();
        return;
    }
    ContractId = contract;
    ContractName = list->ResultName;
    _lblAsendavLepingID->setText(id);
    _lblAsendavLepingNimi->setText(ContractName);
}

namespace registers
{

// Replaces whatever the link held before. The function returns true after OK and writes the four
// output arguments only then; after a cancel they keep the caller's values.
void InstallSubAccountDeletion()
{
    Links().AllkontoKustutamine
        = [](QWidget *callingList, bool partnerType, const QString &accountName, const QString &account,
              int subAccount, const QString &subAccountName, db::Transaction *transaction, int &replacement,
              QString &replacementName, int &contractId, QString &contractName) {
              // A null or other kind of widget gives a null list here, and then only the
              // transaction argument can supply the dialog's transaction.
              auto *list = qobject_cast<TfmListTransBaas *>(callingList);
              TfmAllkontoKustutamine dialog(nullptr, partnerType, accountName, account, list);
              // Must come before the dialog is shown, as its searches use it; a null argument
              // keeps the list's transaction.
              if (transaction) dialog.Transaction = transaction;
              dialog.lbdbAllkontoNr->setText(QString::number(subAccount));
              dialog.lbdbAllkontoNimi->setText(subAccountName);
              if (ui::execModal(&dialog) != ui::mrOk) return false;
              // The dialog lives on the stack, so the choices are copied out before it goes. OK
              // with nothing chosen gives -1 and an empty name for both the replacement and the
              // contract.
              replacement = dialog.ReplacementNr;
              replacementName = dialog.ReplacementName;
              contractId = dialog.ContractId;
              contractName = dialog.ContractName;
              return true;
          };
}

} // namespace registers
