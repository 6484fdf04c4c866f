/*
 * Builds a dialog that writes one domestic credit transfer to a file chosen by the user's own bank
 * account. The constructor lays out the controls, opens the list of own accounts and preselects
 * the account when there is just one. Choosing an account refills the format list and may pick the
 * collector's account as well; saving then checks the fields one by one and hands a single payment
 * to TMakseKorrExp. The checks read from the current rows of quFirPangaKontodLU and m_recipients,
 * so each lookup has to come before the fields that depend on it.
 */
#include "common/payments/paymentnoticefile.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/payments/ownaccount.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace
{

// A check that ends the save with an information box.
struct TNoticeMessage {
    QString text;
};

} // namespace

// The recipient dataset stays with the caller and may be null; the dialog then still opens, but
// saving stops at the missing recipient account. The own accounts are read inside the main data
// module's shared building transaction.
TfmMaksuTeatMakseFail::TfmMaksuTeatMakseFail(
    QWidget *owner, TdmTolvarMainData &main, db::DataSet *recipientAccounts)
    : QDialog(owner)
    , quFirPangaKontodLU(&main.dbFirma, &main.trBuild)
    , m_main(&main)
    , m_recipients(recipientAccounts)
{
    setObjectName(QStringLiteral("fmMaksuTeatMakseFail"));
    setWindowTitle(_(QStringLiteral("Maksefaili koostamine")));
    SetDesktopFont(this);
    FCaption = windowTitle();

    // Prepares the query before the combo box is bound to it and before it is opened further down.
    payments::SetupOwnAccounts(quFirPangaKontodLU);

    auto *form = new QFormLayout(this);
    dblcbOmaPangaKonto = new TDBLookupComboBox(this);
    dblcbOmaPangaKonto->setObjectName(QStringLiteral("dblcbOmaPangaKonto"));
    dblcbOmaPangaKonto->ListSource = &quFirPangaKontodLU;
    dblcbOmaPangaKonto->KeyField = QStringLiteral("PKONTO_ID");
    dblcbOmaPangaKonto->ListField = QStringLiteral("PKONTO_NIMI");
    dblcbOmaPangaKonto->OnDropDown = [](QWidget *control) { FitLookupDropDownRows(control); };
    form->addRow(_(QStringLiteral("Meie pangakonto:")), dblcbOmaPangaKonto);
    edMakseVaartusPaev = new TEditBtn(this);
    edMakseVaartusPaev->setObjectName(QStringLiteral("edMakseVaartusPaev"));
    edMakseVaartusPaev->setToolTip(
        _(QStringLiteral("Vaikimisi kasutatav väärtuspäev, konkreetse makse juures saab määrata erineva")));
    edMakseVaartusPaev->OnBtnClick
        = [this](QObject *) { m_main->DatePickers->PickDateForControl(edMakseVaartusPaev); };
    form->addRow(_(QStringLiteral("Makse väärtuspäev:")), edMakseVaartusPaev);
    cbFormaadiValik = new QComboBox(this);
    cbFormaadiValik->setObjectName(QStringLiteral("cbFormaadiValik"));
    cbFormaadiValik->setToolTip(_(QStringLiteral("Failiformaadi valik")));
    // Stays disabled until an account with more than one format is chosen, see
    // dblcbOmaPangaKontoClick.
    cbFormaadiValik->setEnabled(false);
    form->addRow(QString(), cbFormaadiValik);
    dblcbSaajaPangaKonto = new TDBLookupComboBox(this);
    dblcbSaajaPangaKonto->setObjectName(QStringLiteral("dblcbSaajaPangaKonto"));
    dblcbSaajaPangaKonto->ListSource = m_recipients;
    dblcbSaajaPangaKonto->KeyField = QStringLiteral("ID");
    dblcbSaajaPangaKonto->ListField = QStringLiteral("PKONTO_NIMI");
    form->addRow(_(QStringLiteral("Makse saaja pangakonto:")), dblcbSaajaPangaKonto);
    const auto edit = [&](const char *name, const char *label) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(_(QString::fromUtf8(label)), e);
        return e;
    };
    edMakseSaajaNimi = edit("edMakseSaajaNimi", "Makse saaja:");
    edMakseSaajaNimi->setReadOnly(true);
    edMakseSelgitus = edit("edMakseSelgitus", "Makse selgitus:");
    edViiteNumber = edit("edViiteNumber", "Viitenumber:");
    edSumma = edit("edSumma", "Summa:");
    edValuuta = new TEditBtn(this);
    edValuuta->setObjectName(QStringLiteral("edValuuta"));
    edValuuta->setReadOnly(true);
    // Qt does not support exceptions leaving a signal handler, so the handlers here that look up
    // or save catch everything and show it themselves.
    edValuuta->OnBtnClick = [this](QObject *) {
        try {
            edValuutaBtnClick();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    form->addRow(_(QStringLiteral("Val:")), edValuuta);
    auto *buttons = new QHBoxLayout;
    btMakseKorrGen = new QPushButton(_(QStringLiteral("Salvesta")), this);
    btMakseKorrGen->setObjectName(QStringLiteral("btMakseKorrGen"));
    btClose = new QPushButton(_(QStringLiteral("Sulge")), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    buttons->addWidget(btMakseKorrGen);
    buttons->addWidget(btClose);
    form->addRow(buttons);
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btMakseKorrGen, &QPushButton::clicked, this, [this] {
        try {
            btMakseKorrGenClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(dblcbOmaPangaKonto, QOverload<int>::of(&QComboBox::activated), this, [this] {
        try {
            dblcbOmaPangaKontoClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });

    // The query runs in trBuild, so the transaction has to be running before Open.
    main.trBuild.ensureStarted();
    quFirPangaKontodLU.Open();
    dblcbOmaPangaKonto->reloadList();
    // Starts with no account chosen, so that saving without a choice is caught by the first check
    // instead of using whichever row the list stands on.
    dblcbOmaPangaKonto->setKeyValue(QVariant());
    if (m_recipients) dblcbSaajaPangaKonto->reloadList();
    // One fetched row is not yet a one-row list: the count is taken after a
    // second row has been asked for.
    quFirPangaKontodLU.fetchRows(2);
    // With a single account there is nothing to choose. The click handler is called by hand
    // because Qt's activated signal reports a user's choice, not a value set from code; without
    // the call the format list would stay empty.
    if (quFirPangaKontodLU.RecordCount() == 1) {
        quFirPangaKontodLU.First();
        dblcbOmaPangaKonto->setKeyValue(quFirPangaKontodLU.FieldByName(QStringLiteral("PKONTO_ID"))->Value());
        dblcbOmaPangaKontoClick();
    }
}

// The combo boxes are child widgets, deleted by the base class after the members of this class are
// gone. Both would outlive quFirPangaKontodLU, so their sources are detached first.
TfmMaksuTeatMakseFail::~TfmMaksuTeatMakseFail()
{
    dblcbOmaPangaKonto->ListSource = nullptr;
    dblcbSaajaPangaKonto->ListSource = nullptr;
}

// Returns the chosen account's key, 0 when none, and its bank code. The callers read PKONTO_NR,
// BIC and other fields from quFirPangaKontodLU straight after this call, so it must come before
// them.
int TfmMaksuTeatMakseFail::GetOwnAccount(int &bankCode)
{
    return payments::ReadChosenOwnAccount(*dblcbOmaPangaKonto, quFirPangaKontodLU, bankCode);
}

// Runs when the own account changes: rebuilds the format list, shows the account in the title and
// moves the recipient to a matching bank. Bank code 767 gives ISO_XML, TH5 and TH6_IBAN and an
// enabled box; an unknown code gives just ISO_XML and a disabled one.
void TfmMaksuTeatMakseFail::dblcbOmaPangaKontoClick()
{
    int bankCode = 0;
    cbFormaadiValik->clear();
    const int key = GetOwnAccount(bankCode);
    if (key <= 0) {
        setWindowTitle(FCaption);
    } else {
        QStringList formats;
        if (TMakseKorrExp::FillFormatList(&formats, bankCode)) {
            cbFormaadiValik->addItems(formats);
            // The first entry is the bank's default format. The entries must stay in the order
            // FillFormatList gave them, as FormatOfChoice turns the index back into a format by
            // the same order.
            cbFormaadiValik->setCurrentIndex(0);
        }
        setWindowTitle(FCaption + QStringLiteral(": ")
            + quFirPangaKontodLU.FieldByName(QStringLiteral("PKONTO_NIMI"))->AsString());
    }
    cbFormaadiValik->setEnabled(cbFormaadiValik->count() > 1);
    // A collector's account in our own bank is paid first.
    if (key > 0 && m_recipients && m_recipients->Active()) {
        // Locate finds a recipient account with the same BIC as ours. When there is none, the
        // recipient chosen earlier stays.
        const QString ownBic = quFirPangaKontodLU.FieldByName(QStringLiteral("BIC"))->AsString();
        if (m_recipients->Locate(QStringLiteral("BIC"), ownBic))
            dblcbSaajaPangaKonto->setKeyValue(m_recipients->FieldByName(QStringLiteral("ID"))->Value());
    }
}

// The currency box is read-only, so the user sets the code through this search. An empty answer
// leaves the earlier code and its tooltip as they were.
void TfmMaksuTeatMakseFail::edValuutaBtnClick()
{
    if (!dmOtsija) return;
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    const QString code = dmOtsija->FindByKind(4, edValuuta->text(), quFirPangaKontodLU.transaction(), intKey,
        name, true, false, extra1, extra2, extra3, nullptr, QString());
    if (code.isEmpty()) return;
    edValuuta->setText(code);
    edValuuta->setToolTip(name);
}

// Checks the input, asks for the document number, then writes the file. Failed checks and the
// final success both travel as TNoticeMessage to the one information box at the end. Other
// exceptions, such as the missing bank country, go on to the button's handler. Cancelling the
// number query ends the save without a message.
void TfmMaksuTeatMakseFail::btMakseKorrGenClick()
{
    const auto message = [](const char *text) { return TNoticeMessage { _(QString::fromUtf8(text)) }; };
    try {
        int bankCode = 0;
        if (GetOwnAccount(bankCode) == 0) throw message("Meie pangakonto määramata");
        const QString ownNumber = db::col::trimmed(quFirPangaKontodLU, "PKONTO_NR");
        const QString ownIban = db::col::trimmed(quFirPangaKontodLU, "IBAN");
        const QString ownBic = db::col::trimmed(quFirPangaKontodLU, "BIC");
        const QString ownCountry = db::col::trimmed(quFirPangaKontodLU, "RIIGI_KOOD");
        if (!TMakseKorrExp::FillFormatList(nullptr, bankCode))
            throw message("Valitud panga maksekorralduste eksport ei ole toetatud");
        // An empty format list has index -1, for which FormatOfChoice gives 0, so the check below
        // also covers a list that was never filled.
        const int format = TMakseKorrExp::FormatOfChoice(cbFormaadiValik->currentIndex(), bankCode);
        if (format <= 0) throw message("Maksekorralduste ekspordiformaat valimata");
        const bool needBankCodes = TMakseKorrExp::NeedsBankCodes(format);
        if (needBankCodes && bankCode == 0) throw message("Meie pangakonto panga kood on määramata");
        if (ownCountry.isEmpty())
            throw EAppError(_(QStringLiteral("Meie pangakonto panga asukohariik määramata")));
        const int ibanRule = TMakseKorrExp::IbanRequirement(format);
        if (ibanRule == 2 && ownIban.isEmpty()) throw message("Meie pangakonto IBAN määramata");
        // Rule 2 needs the IBAN, rule 1 prefers it but falls back to the account number, and rule
        // 0 takes the number even when an IBAN is there. So TH5 gets PKONTO_NR, while SEB gets the
        // IBAN if the account has one.
        const QString ownAccount = ibanRule >= 1 && !ownIban.isEmpty() ? ownIban : ownNumber;

        const QString amountText = edSumma->text().trimmed();
        // An empty box counts as 0 and so gets the message below rather than a conversion error.
        const double amount = amountText.isEmpty()
            ? 0
            : StrToFloatChecked(m_main->FieldHandlers->NormalizeDecimalText(amountText));
        if (amount <= 0) throw message("Tasumisele kuuluv summa määramata");
        const QString currency = edValuuta->text().trimmed();
        if (currency.isEmpty()) throw message("Valuuta määramata");
        // The last condition does more than check: Locate also moves m_recipients to the chosen
        // row, from which the IBAN, BIC and bank code are read next.
        const QVariant recipient = dblcbSaajaPangaKonto->KeyValue();
        if (!m_recipients || !m_recipients->Active() || !recipient.isValid() || recipient.isNull()
            || !m_recipients->Locate(QStringLiteral("ID"), recipient))
            throw message("Makse saaja pangakonto määramata");
        const QString recipientIban = db::col::trimmed(*m_recipients, "IBAN_KONTO");
        const QString recipientBic = db::col::trimmed(*m_recipients, "BIC");
        const QString recipientBank = db::col::trimmed(*m_recipients, "PANGA_KOOD");
        if (recipientIban.isEmpty()) throw message("Makse saaja pangakonto IBAN määramata");
        if (recipientBic.isEmpty()) throw message("Makse saaja pangakonto panga BIC (SWIFT) määramata");
        if (needBankCodes && recipientBank.isEmpty())
            throw message("Makse saaja pangakonto panga kood määramata");
        const QString dateText = edMakseVaartusPaev->text().trimmed();
        if (dateText.isEmpty()) throw message("Makse väärtuspäev määramata");
        // The time of day is cut off so that whole days are compared; a payment dated today
        // passes, yesterday's does not.
        const rtl::TDateTime valueDate = std::trunc(StrToDate(m_main->ExpandDateText(dateText)));
        if (valueDate < rtl::toDateTime(QDate::currentDate()))
            throw message("Makse väärtuspäev ei saa olla minevikus");

        // A step of 0 reads the generator without moving it. If it stands at 41, the user is
        // offered 42 and may type another number; nothing is reserved until the query is
        // confirmed.
        QString offered = QString::number(dmOtsija->NewGenID(MakseKorrDokNrGenerator, 0) + 1);
        if (!MyInputQuery(windowTitle(),
                _(QStringLiteral("Kontrollige / sisestage väljamaksedokumendi number")), offered))
            return;
        const int number = StrToIntChecked(offered);

        // Declared outside the inner try so that the error branch can still clear it.
        std::unique_ptr<TMakseKorrExp> writer;
        bool reserved = false;
        try {
            const TCompanyRecord &company = m_main->Company;
            // The writer is built before the generator is touched. If its constructor refuses a
            // company field, reserved is still false and the numbering stays as it was. The third
            // argument is false because this dialog writes domestic payments.
            writer = std::make_unique<TMakseKorrExp>(format, bankCode, false, ownCountry,
                company.FIR_KOGUNIMI.trimmed(), company.REGNR.trimmed(), ownBic, ownAccount,
                FilePlace ? &*FilePlace : nullptr);
            dmOtsija->SetGenerator(MakseKorrDokNrGenerator, number);
            reserved = true;
            TMakseKorrMakse p;
            // The bank code is passed just for the formats that have a column for it.
            p.RecipientBankCode = needBankCodes ? recipientBank : QString();
            p.RecipientAccount = recipientIban;
            p.CreditorBic = recipientBic;
            p.Reference = edViiteNumber->text().trimmed();
            p.Explanation = edMakseSelgitus->text().trimmed();
            p.DocumentNumber = number;
            p.ExecutionDate = valueDate;
            p.Currency = currency;
            p.Amount = amount;
            p.CreditorName = edMakseSaajaNimi->text().trimmed();
            // Can be set without looking, as the save has already stopped if the recipient's IBAN
            // was empty.
            p.AccountIsIban = true;
            writer->AddPayment(p);
            writer->Save();
        } catch (const db::Abort &) {
            throw;
        } catch (...) {
            // The inner rethrow sorts the exception by type: a std::exception supplies its own
            // text, anything else keeps the text for an unknown error.
            QString reason = _(QStringLiteral("Tundmatu viga"));
            try {
                throw;
            } catch (const std::exception &e) {
                reason = ui::exceptionText(e).text;
            } catch (...) {
            }
            // Drops the half-built document, so nothing of it can be saved later.
            if (writer) writer->Clear();
            // Given back only when nobody has taken a number since.
            if (reserved && dmOtsija->NewGenID(MakseKorrDokNrGenerator, 0) == number)
                dmOtsija->SetGenerator(MakseKorrDokNrGenerator, number - 1);
            // Thrown from inside the catch block, so it leaves the inner try and is shown by the
            // outer TNoticeMessage handler.
            throw TNoticeMessage { _(QStringLiteral("Viga: ")) + reason };
        }
        // Success is reported the same way as a failed check. The name comes from the writer,
        // which chose it when it was constructed.
        throw TNoticeMessage { _(QStringLiteral("Maksekorraldus salvestatud faili '")) + writer->FileName
            + QStringLiteral("'") };
    } catch (const TNoticeMessage &m) {
        ui::messageBox(ui::mtInformation, windowTitle(), m.text);
    }
}
