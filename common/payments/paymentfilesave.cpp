// "Salvesta" of the payment-file window: the checks of the own account, the
// format and every payment, the first document number, and the files.

#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/otsija.h"
#include "common/payments/paymentfilewindow.h"
#include "common/payments/paymentorderfile.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QComboBox>
#include <cmath>

namespace
{

// A check that ends the save with an information box.
struct TSaveMessage {
    // Translated before it is thrown; the box shows it unchanged.
    QString text;
};

} // namespace

// Catches just the checks thrown as TSaveMessage. EAppError and other exceptions go on to the
// button's handler in buildControls, which shows them through ui::showCurrentException.
void TfmMakseFailiKoostamine::btMakseKorrGenClick()
{
    try {
        saveChecked();
    } catch (const TSaveMessage &message) {
        ui::messageBox(ui::mtInformation, windowTitle(), message.text);
    }
}

// Checks the own account, the format, the payments and the dates before the document number is
// asked, so a failed check takes no number and writes nothing. Returns false when the user answers
// No to the IBAN question or cancels the number. True means that writing was tried: a file that
// failed is told in the result box, not by the return value.
bool TfmMakseFailiKoostamine::saveChecked()
{
    const auto message = [](const char *text) { return TSaveMessage { _(QString::fromUtf8(text)) }; };
    int bankCode = 0;
    // This call reopens the account list and leaves it on the chosen row, so it must come before
    // the fields are read below.
    if (GetOwnAccount(bankCode) == 0) throw message("Meie pangakonto määramata");
    const QString ownNumber = db::col::trimmed(quFirPangaKontodLU, "PKONTO_NR");
    const QString ownIban = db::col::trimmed(quFirPangaKontodLU, "IBAN");
    const QString ownBic = db::col::trimmed(quFirPangaKontodLU, "BIC");
    const QString ownCountry = db::col::trimmed(quFirPangaKontodLU, "RIIGI_KOOD");
    // Without a list to fill, the call serves as the question whether this bank has formats at
    // all.
    if (!TMakseKorrExp::FillFormatList(nullptr, bankCode))
        throw message("Valitud panga maksekorralduste eksport ei ole toetatud");
    const int format = TMakseKorrExp::FormatOfChoice(cbFormaadiValik->currentIndex(), bankCode);
    if (format <= 0) throw message("Maksekorralduste ekspordiformaat valimata");
    const bool needBankCodes = TMakseKorrExp::NeedsBankCodes(format);
    // From 1 upwards the file carries IBANs where they are known, and 2 makes them compulsory.
    const bool useIban = TMakseKorrExp::IbanRequirement(format) >= 1;
    const bool ibanRequired = TMakseKorrExp::IbanRequirement(format) == 2;
    if (needBankCodes && bankCode == 0) throw message("Meie pangakonto panga kood on määramata");
    if (ownCountry.isEmpty())
        throw EAppError(_(QStringLiteral("Meie pangakonto panga asukohariik määramata")));
    if (ibanRequired && ownIban.isEmpty()) throw message("Meie pangakonto IBAN määramata");
    // Where IBANs are used but not compulsory, an own account without one falls back to its
    // domestic number; the compulsory case was refused above.
    const QString ownAccount = useIban && !ownIban.isEmpty() ? ownIban : ownNumber;

    const rtl::TDateTime today = rtl::toDateTime(QDate::currentDate());
    bool needDefaultDate = false;
    int domesticCount = 0;
    int foreignCount = 0;
    // Reopened so that bank accounts corrected after a failed save are seen. quPartner is just
    // closed and opens again on first use.
    quPartnPohiPangaKonto.Close();
    quPartnPohiPangaKonto.Open();
    quPartner.Close();
    // The list stays on the payment that failed, for the user to mend.
    for (tamPartnerid.First(); !tamPartnerid.Eof(); tamPartnerid.Next()) {
        // With false, a balance code and charges already on the payment are kept; the account text
        // and the domestic or foreign mark are brought up to date.
        RefreshPartnerBankData(false);
        const double amount = db::col::money(tamPartnerid, "DOK_TASUDA");
        if (amount < 0) throw EAppError(_(QStringLiteral("Tasumisele kuuluv summa peab olema positiivne")));
        // WritePaymentFile leaves out zero payments too. The two must agree, as the counts made
        // here set how many document numbers are taken.
        if (amount == 0) continue;
        if (!quPartnPohiPangaKonto.Active()) quPartnPohiPangaKonto.Open();
        const db::DataSet &bank = quPartnPohiPangaKonto;
        // Either number will do at this point; whether the IBAN is needed depends on the countries
        // and the format below.
        if (bank.IsEmpty()
            || (db::col::trimmed(bank, "PKONTO_NR").isEmpty() && db::col::trimmed(bank, "IBAN").isEmpty()))
            throw EAppError(_(QStringLiteral("Partneri pangakonto määramata")));
        const QString bankCountry = db::col::trimmed(bank, "RIIGI_KOOD");
        if (bankCountry.isEmpty())
            throw EAppError(_(QStringLiteral("Partneri pangakonto panga asukohariik määramata")));
        // The country of our chosen bank decides here, while SISE_VALIS in the list is worked out
        // from the company's country.
        const bool foreign = ownCountry != bankCountry;
        const bool sepa = m_main->Caches->IsSepaCountry(bankCountry);
        const bool ibanCountry = sepa || m_main->Caches->IsIbanCountry(bankCountry);
        // A missing IBAN stops the save for a SEPA country. For another IBAN country the user is
        // asked, with No as the default answer. For the rest the payment passes and is written
        // with PKONTO_NR.
        if ((foreign || ibanRequired) && db::col::trimmed(bank, "IBAN").isEmpty()) {
            const QString missing = _(QStringLiteral("Partneri pangakonto IBAN määramata"));
            if (sepa) throw EAppError(missing);
            if (ibanCountry) {
                const QString question = _(QStringLiteral("Hoiatus: ")) + missing + QStringLiteral("!\r\n")
                    + _(QStringLiteral("Kas olete kindel et soovite jätkata / BBAN-i kasutada?"));
                if (ui::messageBox(ui::mtWarning, windowTitle(), question, ui::mbYes | ui::mbNo, ui::mbNo)
                    != ui::mrYes)
                    return false;
            }
        }
        // The payment's own date is compared without its time, so today passes. A payment without
        // one just notes that the window's default date will be needed.
        const db::Field *valueDate = tamPartnerid.FieldByName(QStringLiteral("VAARTUSPAEV"));
        if (valueDate->IsNull())
            needDefaultDate = true;
        else if (rtl::toDateTime(valueDate->AsDateTime().date()) < today)
            throw EAppError(_(QStringLiteral("Makse väärtuspäev ei saa olla minevikus")));
        if (foreign) {
            if (db::col::trimmed(bank, "BIC").isEmpty())
                throw EAppError(_(QStringLiteral("Partneri pangakonto panga BIC (SWIFT) määramata")));
            // An amount of 49999.99 passes without the code, 50000 does not. The figure is
            // compared in the payment's own currency.
            if (db::col::trimmed(tamPartnerid, "MAKSEBILANSI_KOOD").isEmpty() && amount >= 50000)
                throw EAppError(_(QStringLiteral("Maksebilansi kood määramata")));
        }
        // Domestic and SEPA payments need the bank code at most, and that for formats that use it.
        // Other foreign payments need names and addresses of the bank and the partner.
        if (!foreign || sepa) {
            if (needBankCodes && db::col::trimmed(bank, "PANGA_KOOD").isEmpty())
                throw EAppError(_(QStringLiteral("Partneri pangakonto panga kood määramata")));
        } else {
            if (!quPartner.Active()) quPartner.Open();
            // MAKSETYYP is read as its shown text, which is empty for a value outside 1 to 3, so
            // an unknown type counts as missing.
            const std::pair<QString, const char *> required[] = {
                { db::col::trimmed(bank, "PANGA_JUR_NIMI"),
                    "Partneri pangakonto panga juriidiline nimi määramata" },
                { db::col::trimmed(bank, "PANGA_AADRESS"), "Partneri pangakonto panga aadress määramata" },
                { db::col::trimmed(quPartner, "RIIGI_KOOD"), "Partneri asukohariik määramata" },
                { db::col::trimmed(quPartner, "AADRESS"), "Partneri aadress määramata" },
                { tamPartnerid.FieldByName(QStringLiteral("MAKSETYYP"))->Text().trimmed(),
                    "Maksetüüp määramata" },
                { tamPartnerid.FieldByName(QStringLiteral("MAKSE_PANGAKULUD"))->Text().trimmed(),
                    "Makse kulud määramata" },
            };
            // The first empty value in the order of the table is the one reported.
            for (const auto &[value, text] : required)
                if (value.isEmpty()) throw EAppError(_(QString::fromUtf8(text)));
        }
        // The condition picks the counter itself. Both counts later become the sizes of the files
        // and of their number ranges.
        ++(foreign ? foreignCount : domesticCount);
    }
    if (domesticCount + foreignCount == 0) throw message("Pole midagi salvestada");

    // The window's date is read when at least one payment has no date of its own; otherwise its
    // content does not matter, even if it is in the past.
    rtl::TDateTime defaultDate = 0;
    if (needDefaultDate) {
        const QString text = edMakseVaartusPaev->text().trimmed();
        if (text.isEmpty()) throw message("Makse väärtuspäev määramata");
        defaultDate = std::trunc(StrToDate(m_main->ExpandDateText(text)));
        if (defaultDate < today) throw message("Makse väärtuspäev ei saa olla minevikus");
    }

    // A step of 0 reads the generator without moving it: standing at 120, it makes the box offer
    // 121. The number is taken later, in WritePaymentFile.
    QString offered = QString::number(dmOtsija->NewGenID(MakseKorrDokNrGenerator, 0) + 1);
    if (!MyInputQuery(windowTitle(),
            _(QStringLiteral("Kontrollige / sisestage esimese väljamaksedokumendi number")), offered))
        return false;
    const int first = StrToIntChecked(offered);

    QString resultText;
    int written = 0, failed = 0;
    // Both files add their lines to the same resultText, and the two counters choose the kind of
    // box that shows it.
    const auto write = [&](int part, int count, int firstNumber) {
        const bool ok = WritePaymentFile(format, bankCode, part, useIban, resultText, count, firstNumber,
            defaultDate, ownBic, ownAccount, ownCountry);
        ++(ok ? written : failed);
        return ok;
    };
    // With 3 domestic and 2 foreign payments from number 121, the domestic file takes 121 to 123
    // and the foreign one starts at 124. When the domestic file fails, the foreign one is not
    // tried.
    if (TMakseKorrExp::SeparateForeignFile(format)) {
        bool ok = true;
        if (domesticCount >= 1) ok = write(1, domesticCount, first);
        if (ok && foreignCount >= 1) write(2, foreignCount, first + domesticCount);
    } else {
        write(0, domesticCount + foreignCount, first);
    }
    // A file that was not written is an error, and a warning beside one that
    // was.
    const ui::DialogKind kind = failed == 0 ? ui::mtInformation : written == 0 ? ui::mtError : ui::mtWarning;
    ui::messageBox(kind, windowTitle(), resultText);
    return true;
}

// Writes one file: part 0 holds all payments, 1 the domestic and 2 the foreign ones. count must
// equal the number of payments the part will hold, since the generator is moved by it in advance.
// A failure in writing is added to resultText and gives false.
bool TfmMakseFailiKoostamine::WritePaymentFile(int format, int bankCode, int part, bool useIban,
    QString &resultText, int count, int firstNumber, rtl::TDateTime defaultDate, const QString &ownBic,
    const QString &ownAccount, const QString &ownBankCountry)
{
    const auto addLine = [&resultText](const QString &line) {
        if (!resultText.isEmpty()) resultText += QStringLiteral("\r\n");
        resultText += line;
    };
    // Declared outside the try so that the clean-up can reach it. It stays null when its
    // construction fails, and then no numbers have been taken either.
    std::unique_ptr<TMakseKorrExp> writer;
    int added = 0;
    bool ok = false;
    try {
        const TCompanyRecord &company = m_main->Company;
        writer = std::make_unique<TMakseKorrExp>(format, bankCode, part == 2, ownBankCountry,
            company.FIR_KOGUNIMI.trimmed(), company.REGNR.trimmed(), ownBic, ownAccount,
            FilePlace ? &*FilePlace : nullptr);
        // The numbers are taken before anything is written.
        dmOtsija->SetGenerator(MakseKorrDokNrGenerator, firstNumber + count - 1);
        // The list is the master of quPartnPohiPangaKonto and quPartner, so each step also brings
        // the bank account and the partner of that payment.
        for (tamPartnerid.First(); !tamPartnerid.Eof(); tamPartnerid.Next()) {
            const double amount = db::col::money(tamPartnerid, "DOK_TASUDA");
            if (amount <= 0) continue;
            if (!quPartnPohiPangaKonto.Active()) quPartnPohiPangaKonto.Open();
            if (!quPartner.Active()) quPartner.Open();
            const db::DataSet &bank = quPartnPohiPangaKonto;
            const bool foreign = ownBankCountry != db::col::trimmed(bank, "RIIGI_KOOD");
            if ((part == 1 && foreign) || (part == 2 && !foreign)) continue;
            TMakseKorrMakse p;
            p.RecipientBankCode = db::col::trimmed(bank, "PANGA_KOOD");
            const QString iban = db::col::trimmed(bank, "IBAN");
            // A foreign payment uses the IBAN even in a format that does not ask for one.
            p.AccountIsIban = (foreign || useIban) && !iban.isEmpty();
            p.RecipientAccount = p.AccountIsIban ? iban : db::col::trimmed(bank, "PKONTO_NR");
            p.CoverCurrency = db::col::trimmed(tamPartnerid, "KATTE_VAL_KOOD");
            p.RegulatoryCode = db::col::trimmed(tamPartnerid, "MAKSEBILANSI_KOOD");
            p.Charges = db::col::integer(tamPartnerid, "MAKSE_PANGAKULUD");
            p.Priority = db::col::integer(tamPartnerid, "MAKSETYYP");
            if (foreign) {
                p.CreditorCountry = db::col::trimmed(quPartner, "RIIGI_KOOD");
                p.CreditorAddress = db::col::trimmed(quPartner, "AADRESS");
                p.CreditorBankCountry = db::col::trimmed(bank, "RIIGI_KOOD");
                p.CreditorBankAddress = db::col::trimmed(bank, "PANGA_AADRESS");
                p.CreditorBankName = db::col::trimmed(bank, "PANGA_JUR_NIMI");
                if (p.CreditorBankName.isEmpty()) p.CreditorBankName = db::col::trimmed(bank, "PANGA_NIMI");
            }
            p.CreditorBic = db::col::trimmed(bank, "BIC");
            const int personType = db::col::integer(quPartner, "ISIKU_TYYP");
            const QString regNr = db::col::trimmed(quPartner, "REGNR");
            const QString personalCode = db::col::trimmed(quPartner, "ISIKUKOOD");
            // For ISIKU_TYYP below 1 the registration number identifies the partner. From 1
            // upwards the personal code is used if there is no registration number or both are the
            // same. With a different registration number that one is written, and type 1 alone
            // still counts as a person.
            if (personType < 1) {
                p.CreditorId = regNr;
                p.CreditorIsPerson = false;
            } else if (!personalCode.isEmpty() && (regNr.isEmpty() || regNr == personalCode)) {
                p.CreditorId = personalCode;
                p.CreditorIsPerson = true;
            } else {
                p.CreditorId = regNr;
                p.CreditorIsPerson = personType == 1;
            }
            p.Reference = tamPartnerid.FieldByName(QStringLiteral("VIITENUMBER"))->AsString();
            p.Explanation = tamPartnerid.FieldByName(QStringLiteral("MAKSE_SELGITUS"))->AsString();
            // added counts the payments already handed over, so the numbers run on without gaps:
            // with firstNumber 121 the third payment gets 123.
            p.DocumentNumber = firstNumber + added;
            const db::Field *valueDate = tamPartnerid.FieldByName(QStringLiteral("VAARTUSPAEV"));
            p.ExecutionDate
                = valueDate->IsNull() ? defaultDate : rtl::toDateTime(valueDate->AsDateTime().date());
            p.Currency = tamPartnerid.FieldByName(QStringLiteral("VAL_KOOD"))->AsString();
            p.Amount = amount;
            p.AccountHolderName = bank.FieldByName(QStringLiteral("PKONTO_OMANIK_ERI"))->AsString();
            p.CreditorName = tamPartnerid.FieldByName(QStringLiteral("PART_NIMI"))->AsString();
            writer->AddPayment(p);
            ++added;
        }
        writer->Save();
        // Set after Save, so that an exception anywhere before leads to the clean-up below.
        ok = true;
    } catch (const db::Abort &) {
        // Caught first, so that the handlers below do not turn it into an error line.
        throw;
    } catch (const std::exception &e) {
        addLine(_(QStringLiteral("Viga: ")) + ui::exceptionText(e).text);
        // The files go into the company's documents folder: the user is told
        // where it is set.
        if (!FilePlace && m_main->GetCompanyDocDir(false).isEmpty())
            addLine(QStringLiteral("\r\n")
                + _(QStringLiteral("Firmadokumentide kataloogi saab määrata menüüs Süsteem → Eelistused, "
                                   "lehel „Üldist“: „Aktiivse firma dokumentide kataloog (kui erineb "
                                   "üldisest)“ või „Üldine firmadokumentide juurkataloog“.")));
    } catch (...) {
        addLine(_(QStringLiteral("Viga: ")) + _(QStringLiteral("Tundmatu viga")));
    }
    if (writer) {
        if (!ok) {
            writer->Clear();
            // Given back only when nobody has taken a number since.
            try {
                // With firstNumber 121 and count 3 the generator was set to 123. If it still
                // stands there it goes back to 120, and the next save offers 121 again.
                if (dmOtsija->NewGenID(MakseKorrDokNrGenerator, 0) == firstNumber + count - 1)
                    dmOtsija->SetGenerator(MakseKorrDokNrGenerator, firstNumber - 1);
            } catch (const std::exception &e) {
                addLine(_(QStringLiteral("Viga: ")) + ui::exceptionText(e).text);
            }
        } else if (added > 0) {
            addLine((part == 2 ? _(QStringLiteral("Välismaksekorraldused"))
                               : _(QStringLiteral("Maksekorraldused")))
                + QStringLiteral(" (%1 tk) salvestatud faili '").arg(added) + writer->FileName
                + QStringLiteral("'"));
        }
    }
    return ok;
}
