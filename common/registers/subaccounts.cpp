/*
 * Lists the sub-accounts of one account and lets the user search, add, rename, delete and link
 * them to employee cards. A search is split in steps that share members: BuildQuery copies the
 * typed values, SetQueryParams binds them, and AfterRunQuery looks up the account's group if it is
 * still unknown. That group and the read-only mode decide whether the employee-card button works.
 * The replacement list reuses all this over another query but stores nothing for the account.
 * ChooseAllkonto is the entry for callers that need one sub-account: it either asks the partner
 * search or runs the list modally.
 */
#include "common/registers/subaccounts.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/finders/personlinks.h"
#include "common/registers/accountchoosers.h"
#include "common/registers/listparts.h"
#include "common/registers/personcardlist.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/registers/subaccountname.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// The group whose sub-accounts stand for persons (employee cards).
constexpr int SubAccountPersonsGroup = 7;

// Every character a decimal digit, and at least one.
bool subAccountAllDigits(const QString &text)
{
    // Without this test an empty text would pass, since the loop would find nothing to refuse.
    // Signs are refused too, although toInt() would accept "+5".
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

// --- TfmAllkontoList -----------------------------------------------------------------------

TfmAllkontoList::TfmAllkontoList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    // AccountNr stays empty here. Until the opener sets it, AddRecord throws and AfterRunQuery
    // skips the group lookup.
    build(&registers::MainDataModule().Finance->quAllkonto);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmAllkontoList::TfmAllkontoList(QWidget *owner, int readOnly, const QString &accountName,
    const QString &accountNr, bool registerMode, db::Transaction *transaction)
    : TfmAllkontoList(owner, &registers::MainDataModule().Finance->quAllkonto, readOnly, accountName,
        accountNr, registerMode, transaction)
{
}

TfmAllkontoList::TfmAllkontoList(QWidget *owner, db::Query *dataSet, int readOnly, const QString &accountName,
    const QString &accountNr, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , AccountNr(accountNr)
    , AccountName(accountName)
{
    build(dataSet);
    // build() creates lbKonto, so the text can be set only after it. Number "1010" and name
    // "Kassa" show as "1010 Kassa".
    lbKonto->setText(AccountNr + QLatin1Char(' ') + AccountName);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmAllkontoList::build(db::Query *dataSet)
{
    setObjectName(QStringLiteral("fmAllkontoList"));
    setWindowTitle(QStringLiteral("Vali allkonto"));

    Label1 = new QLabel(QStringLiteral("Konto:"), SearchArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    lbKonto = new QLabel(SearchArea());
    lbKonto->setObjectName(QStringLiteral("lbKonto"));
    SearchArea()->layout()->addWidget(Label1);
    SearchArea()->layout()->addWidget(lbKonto);
    edNr = registers::AddSearchEdit(*this, SearchArea(), Label2, QStringLiteral("Nr:"), "Label2", "edNr");
    edNimi
        = registers::AddSearchEdit(*this, SearchArea(), Label3, QStringLiteral("Nimi:"), "Label3", "edNimi");
    // The search procedure takes at most 100 characters of the name.
    edNimi->setMaxLength(100);

    btIsikuKaart = new QPushButton(QStringLiteral("Isikukaart"), Panel2);
    btIsikuKaart->setObjectName(QStringLiteral("btIsikuKaart"));
    // In a dialog an auto-default button can take the Enter key; this one stays out of that, so
    // Enter in a search edit does not open the card.
    btIsikuKaart->setAutoDefault(false);
    btIsikuKaart->setEnabled(false);
    auto *bottom = static_cast<QHBoxLayout *>(Panel2->layout());
    // The button goes right after btMuuda. The cast above relies on the panel having a horizontal
    // box layout.
    bottom->insertWidget(bottom->indexOf(btMuuda) + 1, btIsikuKaart);
    connect(btIsikuKaart, &QPushButton::clicked, this, [this] { Guarded([this] { btIsikuKaartClick(); }); });

    SetDataSet(dataSet);
    // During construction this virtual call reaches this class's version and not a derived one,
    // which is why the replacement list calls UpdateButtons again in its own constructors.
    UpdateButtons();
}

int TfmAllkontoList::GetAccountGroup()
{
    // A separate flag marks the group as read, because -1 is itself a possible answer. An account
    // that does not exist is therefore looked up once and not on each call.
    if (!m_accountGroupKnown)
        SetAccountGroup(
            registers::MainDataModule().Accounts->GetAccountSubAccountGroup(AccountNr, GetTransaction()));
    return m_accountGroup;
}

void TfmAllkontoList::SetAccountGroup(int group)
{
    m_accountGroup = group;
    m_accountGroupKnown = true;
    // The button is set here at once, without waiting for the next UpdateButtons. Both places must
    // keep the same condition.
    btIsikuKaart->setEnabled(group == SubAccountPersonsGroup && ReadOnlyMode == 0);
}

void TfmAllkontoList::ShowAccountLabel(bool show)
{
    Label1->setVisible(show);
    lbKonto->setVisible(show);
}

int TfmAllkontoList::CurrentNumber() const
{
    db::DataSet *ds = GetDataSet();
    // Zero means "no current row"; btIsikuKaartClick relies on it to stop quietly.
    if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
    return ds->FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger();
}

QString TfmAllkontoList::CurrentName() const
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return QString();
    return ds->FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString();
}

void TfmAllkontoList::StoreSelection()
{
    // The inherited step comes first. On a closed or empty grid the method then returns without
    // storing anything or touching the result fields itself.
    TfmListTransBaas::StoreSelection();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const db::Field *number = ds->FieldByName(QStringLiteral("ALLKONTO_NR"));
    const db::Field *name = ds->FieldByName(QStringLiteral("ALLKONTO_NIMI"));

    // A sub-account the group has on another account is stored for this
    // one, so that an entry on this account may name it.
    db::StoredProc &store = registers::MainDataModule().Finance->spKontrolliSalvestaAllkonto;
    db::Transaction *own = store.transaction();
    // The procedure object is shared through the main data module, so its own transaction must
    // come back on every way out, also when ExecProc throws. The guard is set before the swap for
    // that reason.
    const auto restore = rtl::onScopeExit([&] { store.setTransaction(own); });
    if (db::Transaction *t = GetTransaction()) {
        // The procedure runs in the list's transaction when there is one, and that must be started
        // first. Otherwise it keeps the transaction it already had.
        t->ensureStarted();
        store.setTransaction(t);
    }
    store.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(number->AsInteger());
    store.ParamByName(QStringLiteral("KONTO_NR")).setAsString(AccountNr);
    store.ParamByName(QStringLiteral("ALLKONTO_NIMI")).setAsString(name->AsString());
    store.ExecProc();

    // The result is filled after the procedure has succeeded. If it throws, the caller does not
    // get this row as a choice.
    ResultCode = number->AsString();
    ResultName = name->AsString();
}

void TfmAllkontoList::RegisterSortSettings()
{
    AddSaveControl(edNr, QStringLiteral("NUMBER"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmAllkontoList::GetSettingsSection()
{
    if (fmEelistused && fmEelistused->cbAllkonto->isChecked()) return QStringLiteral("ALLKONTO_OTSING");
    return QString();
}

int TfmAllkontoList::ShowEditForm()
{
    return 0;
}

void TfmAllkontoList::UpdateButtons()
{
    TfmListTransBaas::UpdateButtons();
    // The known flag is tested instead of calling GetAccountGroup, so refreshing the buttons never
    // causes a database lookup.
    if (btIsikuKaart)
        btIsikuKaart->setEnabled(
            m_accountGroupKnown && m_accountGroup == SubAccountPersonsGroup && ReadOnlyMode == 0);
}

void TfmAllkontoList::BuildQuery(QStringList &sqlLines)
{
    // The typed values are bound as the procedure's inputs.
    m_searchNumber = edNr->text().trimmed();
    m_searchName = edNimi->text().isEmpty() ? QString() : edNimi->text().trimmed();
    sqlLines << QStringLiteral(
        "SELECT ALLKONTO_NR, ALLKONTO_NIMI FROM OTSI_ALLKONTO(:KONTO_NR,:ALLKONTO_NR,:ALLKONTO_NIMI)");
}

void TfmAllkontoList::SetQueryParams(db::Query &query)
{
    query.ParamByName(QStringLiteral("KONTO_NR")).setAsString(AccountNr);
    db::Param &number = query.ParamByName(QStringLiteral("ALLKONTO_NR"));
    // An empty number is passed as NULL and not as 0, so the procedure can tell "not given" from a
    // value.
    if (m_searchNumber.isEmpty())
        number.Clear();
    else
        number.setAsInteger(StrToIntChecked(m_searchNumber));
    db::Param &name = query.ParamByName(QStringLiteral("ALLKONTO_NIMI"));
    // The edit's untrimmed text decides here, unlike for the number. A name of blanks is bound as
    // an empty text, not as NULL.
    if (edNimi->text().isEmpty())
        name.Clear();
    else
        name.setAsString(m_searchName);
}

void TfmAllkontoList::AfterRunQuery()
{
    // The first search is when the group is first needed: it decides the
    // employee-card button.
    if (!m_accountGroupKnown && !AccountNr.isEmpty()) GetAccountGroup();
    if (db::DataSet *ds = GetDataSet(); ds && ds->Active())
        db::SetDisplayLabels(*ds,
            { { "ALLKONTO_NR", _(QStringLiteral("Allkonto nr.")) },
                { "ALLKONTO_NIMI", _(QStringLiteral("Allkonto nimi")) } });
}

// --- adding, renaming, deleting ------------------------------------------------------------

void TfmAllkontoList::AddRecord()
{
    if (AccountNr.isEmpty()) throw EAppError(_(QStringLiteral("Konto määramata")));
    TfmAllkontoNimi dialog(this);
    // Without a proposed name the dialog starts with the name being searched for. After a vain
    // search for "Auto", adding offers "Auto".
    dialog.edNimi->setText(ProposedName.isEmpty() ? edNimi->text() : ProposedName);
    if (ui::execModal(&dialog) != ui::mrOk) return;

    TdmTolvarMainData &dm = registers::MainDataModule();
    db::Transaction *t = GetTransaction();
    int number = 0;
    // Result 0 means the sub-account was added and its number is in the first argument. The value
    // -1 stands for an unknown account, 2 for a duplicate, and anything else is reported as an
    // unknown error.
    const int result = dm.Accounts->GetNextSubAccountNumber(number, AccountNr, dialog.edNimi->text(), t);
    switch (result) {
    case 0: {
        // The search is narrowed to the new number and the name filter is dropped, so the new row
        // shows even if its name differs from the one searched for. Number 57 leaves "57" in edNr
        // and edNimi empty.
        edNr->setText(QString::number(number));
        edNimi->clear();
        // The new sub-account is committed with the search, as it is when
        // the list is open.
        if (db::DataSet *ds = GetDataSet(); ds && !ds->Active() && t && t->Active()) t->CommitRetaining();
        RunQuery(false);
        break;
    }
    case -1:
        ui::ShowError(_(QStringLiteral("Tundmatu konto")));
        break;
    case 2:
        ui::ShowError(_(QStringLiteral("Korduv allkonto väärtus")));
        break;
    default:
        ui::ShowError(_(QStringLiteral("Tundmatu viga allkonto lisamisel")));
        break;
    }
}

int TfmAllkontoList::EditRecord()
{
    if (!HasRecords()) return 0;
    // The text warns that the rename changes all sub-accounts of the same name in the same group,
    // not just the one on this account.
    const QString question = _(QStringLiteral("Kas oled kindel, et soovid allkontot muuta?"))
        + QStringLiteral("\r\n")
        + _(QStringLiteral(
            "HOIATUS: see operatsioon muudab kõiki\r\nsamasse gruppi kuuluvaid samanimelisi\r\n"
            "allkontosid!"));
    if (ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus!")), question, ui::mbYesNo, ui::mbNo)
        != ui::mrYes)
        return 0;

    TfmAllkontoNimi dialog(this);
    dialog.edNimi->setText(CurrentName());
    if (ui::execModal(&dialog) != ui::mrOk) return 0;

    const QString name = dialog.edNimi->text();
    registers::MainDataModule().Accounts->ChangeSubAccount(
        AccountNr, CurrentNumber(), name, GetTransaction());
    // An active name filter follows the rename. If the search was "Auto" and the new name is
    // "Buss", the old filter would hide the row just renamed. An empty filter stays empty.
    if (!edNimi->text().isEmpty()) edNimi->setText(name);
    RunQuery(false);
    return 1;
}

void TfmAllkontoList::DeleteRecord()
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    if (!dm.UserFullAccess) {
        ui::messageBox(
            ui::mtError, _(QStringLiteral("Viga")), _(QStringLiteral("Allkontot ei saa kustutada!")));
        return;
    }
    if (!HasRecords()) return;
    // The number and name are copied before the deletion window opens, so the question and the
    // delete below speak of the row the user started from, whatever happens to the grid meanwhile.
    const int number = CurrentNumber();
    const QString name = CurrentName();

    // For both numbers -1 means that nothing was chosen; below, only values above zero count.
    int replacement = -1;
    QString replacementName;
    int contractId = -1;
    QString contractName;
    bool confirmed = false;
    try {
        confirmed = registers::Require(registers::Links().AllkontoKustutamine, "Allkonto kustutamise aken")(
            this, false, AccountName, AccountNr, number, name, GetTransaction(), replacement, replacementName,
            contractId, contractName);
    } catch (...) {
        // The search is run again before the error goes on, so the grid is refreshed on this path
        // as well as on the normal one.
        RunQuery(false);
        throw;
    }

    if (confirmed) {
        QString question = _(QStringLiteral("Kustutame allkonto:")) + QStringLiteral(" \n")
            + QString::number(number) + QLatin1Char(' ') + name;
        // The question grows with the choices. Deleting 12 with replacement 15 and contract 3
        // names all three; without a replacement the contract is not mentioned, as it has a
        // meaning only for movements that go to the replacement.
        if (replacement > 0) {
            question += QStringLiteral("\n ") + _(QStringLiteral("ja asendame allkontoga:"))
                + QLatin1Char('\n') + QString::number(replacement) + QLatin1Char(' ') + replacementName;
            if (contractId > 0)
                question += QStringLiteral("\n ")
                    + _(QStringLiteral("ja seome kõrvaldatava allkonto ilma lepinguta liikumised lepinguga:"))
                    + QLatin1Char('\n') + QString::number(contractId) + QLatin1Char(' ') + contractName;
        }
        question += QStringLiteral("\n\n") + _(QStringLiteral("Kas Sa ei sooviks tegevusest loobuda ?"));
        // Destroying is what Yes does; Enter stays on No.
        if (ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")), question, ui::mbYesNo, ui::mbNo)
            == ui::mrYes) {
            TMyHourGlassSQL wait;
            // The arguments repeat the rule of the question. With replacement -1 and contract 3
            // the call gets an empty name, -1 and -1, so a contract never goes along without a
            // replacement.
            dm.Accounts->DeleteSubAccount(AccountNr, number, replacement > 0 ? replacementName : QString(),
                replacement > 0 ? replacement : -1, replacement > 0 && contractId > 0 ? contractId : -1);
        }
    }
    // Reached after a refusal too, not just after a deletion, so the grid is read anew once the
    // window has been open.
    RunQuery(false);
}

// --- the employee card ---------------------------------------------------------------------

void TfmAllkontoList::btIsikuKaartClick()
{
    // A program without the employee cards has nothing to open.
    if (registers::Links().NoPersonCards) return;
    const int group = GetAccountGroup();
    if (group != SubAccountPersonsGroup) {
        ui::ShowMessage(_(QStringLiteral("Ei ole isiku tüüpi allkontode grupp")));
        return;
    }
    const int number = CurrentNumber();
    // No current row: there is no sub-account to look up or link.
    if (number == 0) return;
    const QString numberText = QString::number(number);
    db::Transaction *t = GetTransaction();
    const registers::TRegisterLinks &links = registers::Links();

    QString personName;
    int state = 0;
    int version = 0;
    // An id of 1 or more is a card already linked to this sub-account, and the user is only asked
    // whether to open it. The version found here is handed on to the opener. Anything lower leads
    // to the linking questions further down.
    const int cardId = finders::FindAllkontoIsikud(number, group, *t, &version, &state, &personName);
    if (cardId >= 1) {
        // The quotes are put here and not in the message, so that the deletion mark can stand
        // outside them. Card 41 in state 2 reads '41' (MÄRGITUD KUSTUTATUKS!), that is, marked for
        // deletion.
        QString card = QLatin1Char('\'') + QString::number(cardId) + QLatin1Char('\'');
        if (state == 2) card += QLatin1Char(' ') + _(QStringLiteral("(MÄRGITUD KUSTUTATUKS!)"));
        const QString question
            = FillPlaces(_(QStringLiteral("Allkonto nr '%s' on seotud isikukaardiga %s, isiku nimi '%s'.")),
                  { numberText, card, personName })
            + QStringLiteral("\r\n") + _(QStringLiteral("Avame isikukaardi ?"));
        if (ui::messageBox(ui::mtConfirmation, windowTitle(), question, ui::mbYesNo) != ui::mrYes) return;
        registers::Require(links.OpenPersonCard, "Isikukaart")(cardId, version);
        // Events still waiting after the card was opened are handled first; this list is brought
        // back to the front after them.
        QCoreApplication::processEvents();
        raise();
        activateWindow();
        return;
    }

    if (ui::messageBox(ui::mtConfirmation, windowTitle(),
            FillPlaces(
                _(QStringLiteral("Allkontol nr '%s' seost isikukaardiga pole.\r\nKas alustame seostamist ?")),
                { numberText }),
            ui::mbYesNo)
        != ui::mrYes)
        return;
    QString chosenName;
    const int chosenCard = registers::ChooseIsikuKaart(CurrentName(), t, chosenName, ReadOnlyMode);
    // Zero or less means no card was chosen, and nothing is written. A chosen card is still
    // confirmed by number and person before the link is stored.
    if (chosenCard <= 0) return;
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            FillPlaces(_(QStringLiteral("Seome allkonto nr '%s' isikukaardiga '%s', isiku nimi '%s' ?")),
                { numberText, QString::number(chosenCard), chosenName }),
            ui::mbYesNo)
        != ui::mrYes)
        return;
    finders::SetIsikuAkSeos(chosenCard, group, *t, number);
    if (t && t->Active()) t->CommitRetaining();
}

// --- TfmAllkontoAsendamiseksList -----------------------------------------------------------

TfmAllkontoAsendamiseksList::TfmAllkontoAsendamiseksList(QWidget *owner)
    : TfmAllkontoList(owner, &registers::MainDataModule().Finance->quAllkontoAsendamiseks, 0, QString(),
        QString(), false, nullptr)
{
    // The parent constructor has already set its own name and title through build(); both are
    // replaced here, and then the language step runs again with this class's meta object.
    setObjectName(QStringLiteral("fmAllkontoAsendamiseksList"));
    setWindowTitle(QStringLiteral("Otsi asendav allkonto"));
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmAllkontoAsendamiseksList::TfmAllkontoAsendamiseksList(QWidget *owner, int readOnly,
    const QString &accountName, const QString &accountNr, bool registerMode, db::Transaction *transaction)
    : TfmAllkontoList(owner, &registers::MainDataModule().Finance->quAllkontoAsendamiseks, readOnly,
        accountName, accountNr, registerMode, transaction)
{
    setObjectName(QStringLiteral("fmAllkontoAsendamiseksList"));
    setWindowTitle(QStringLiteral("Otsi asendav allkonto"));
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmAllkontoAsendamiseksList::StoreSelection()
{
    // The call skips TfmAllkontoList::StoreSelection on purpose of the rule that this list stores
    // nothing: the parent's version would run the procedure that saves the sub-account for the
    // account.
    TfmListTransBaas::StoreSelection();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("ALLKONTO_NR"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString().trimmed();
    // ChosenNumber keeps its earlier value, -1 at first, when the grid is closed or empty, because
    // the return above comes before it.
    ChosenNumber = ds->FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger();
}

void TfmAllkontoAsendamiseksList::UpdateButtons()
{
    // The parent's update runs first, so the hiding below has the last word on these four buttons.
    TfmAllkontoList::UpdateButtons();
    // It only chooses: nothing is changed or exported from here.
    for (QPushButton *b : { btLias, btKustuta, btMuuda, btEkspordi })
        b->setVisible(false);
}

// --- the finder's sub-account choice -------------------------------------------------------

namespace registers
{

QString ChooseAllkonto(const QString &text, db::Transaction *transaction, const QString &account,
    bool showAccount, QString *name, const QString &proposedName, bool partnerMatching, int readOnly)
{
    // Cleared before anything can fail or be cancelled, so an empty result never comes with a name
    // left from an earlier call.
    if (name) name->clear();
    TdmTolvarMainData &dm = registers::MainDataModule();
    db::Transaction *t = transaction ? transaction : &dm.trBaasAndmed;
    const int group = dm.Accounts->GetAccountSubAccountGroup(account, t);
    // Groups 1 to 3 can be answered by the partner search. With group 2, UsePersons 0 and
    // partnerMatching false the list still opens; with either of the two set, the partner search
    // takes over.
    const bool partnerGroup = group >= 1 && group <= 3;

    if (partnerGroup && (dm.UsePersons != 0 || partnerMatching)) {
        // The partner decides the sub-account; no list opens.
        QString partnerName;
        int number = 0;
        if (!Require(Links().FindPartnerAllkonto, "Partneri otsing")(text, t, partnerName, number, account))
            return QString();
        // A company that keeps persons on its sub-accounts answers the
        // number only.
        if (dm.UsePersons == 0 && name) *name = partnerName;
        return QString::number(number);
    }

    const QString accountName = dm.Accounts->GetAccountNameInTransaction(account, t);
    auto *list = new TfmAllkontoList(nullptr, readOnly, accountName, account, false, t);
    // The guard also covers exceptions and the cancelled dialog. The list goes first and the query
    // is closed after it, since the list shows that query.
    const auto cleanup = rtl::onScopeExit([&] {
        delete list;
        dm.Finance->quAllkonto.Close();
    });
    list->AfterConstruction();
    list->ProposedName = proposedName;
    // The group was read above, so handing it over saves the list a second lookup and sets the
    // employee-card button before the first search.
    list->SetAccountGroup(group);

    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        bool ok = false;
        const int value = typed.toInt(&ok);
        QLineEdit *search = list->edNimi;
        // "15" and "007" are searched as numbers. "0", "+5", "12a" and "99999999999", which does
        // not fit an int, are searched as names. With an empty text no search is started here at
        // all.
        if (subAccountAllDigits(typed) && ok && value != 0) {
            list->edNimi->clear();
            list->edNr->setText(typed);
            search = list->edNr;
        } else {
            list->edNr->clear();
            list->edNimi->setText(typed);
        }
        search->setFocus();
        if (search == list->edNr) {
            try {
                list->RunQuery(true);
            } catch (const std::exception &) {
                // A number the database refuses is searched as a name.
                list->edNr->clear();
                list->edNimi->setText(typed);
                list->edNimi->setFocus();
                list->RunQuery(false);
            }
        } else {
            list->RunQuery(false);
        }
    }
    list->ShowAccountLabel(showAccount);

    if (ui::execModal(list) != ui::mrOk) return QString();
    if (name) *name = list->ResultName;
    // The text is returned by value, so it is copied before the guard deletes the list.
    return list->ResultCode;
}

} // namespace registers
