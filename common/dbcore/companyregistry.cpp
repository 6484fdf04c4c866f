// The registry code of a company row and the business-register lookup it
// starts, the credit-information search page, and the display rules of the
// company's contact persons.

#include "common/dbcore/companies.h"
#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/ui/uiservice.h"

#include <QDesktopServices>
#include <QUrl>

namespace
{

// Where the credit-information service lives: a setting of section "Main".
const QString IniKeyCreditInfoUrl = QStringLiteral("CreditInfoUrl");
const QString DefaultCreditInfoUrl = QStringLiteral("https://www.e-krediidiinfo.ee/");

// A column that is absent from the data set reads as an empty text instead of an error, so callers
// need not know which columns an answer carries.
QString FieldText(const db::DataSet &dataSet, const char *name)
{
    const db::Field *field = dataSet.FindField(QLatin1String(name));
    return field ? field->AsString() : QString();
}

void ShowWarning(const QString &text)
{
    ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")), text, ui::mbOK);
}

// A search text as a URL path: UTF-8, with the bytes that may not stand in
// a path percent-encoded.
QString PathEncode(const QString &text)
{
    static const QByteArray Unsafe = QByteArrayLiteral("*#%<>[]\"{}|\\^`?+");
    QString encoded;
    for (const char c : text.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // Works byte by byte on the UTF-8 form, so one letter may give several codes: "õ" becomes
        // "%C3%B5" and a space "%20". The cast to unsigned matters, because a signed char above
        // 0x7F would be negative and fall into the first test by accident. "&" and "/" pass
        // through; CreditInfoPageUrl deals with "&" itself.
        if (byte <= 0x20 || byte >= 0x7F || Unsafe.contains(c))
            encoded += QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        else
            encoded += QLatin1Char(c);
    }
    return encoded;
}

} // namespace

// --- the registry code -------------------------------------------------------------

void TCompaniesModule::quFirmadREGNRSetText(db::Field &field, const QString &text)
{
    // Stores the trimmed code first and then uses the register to fill in the rest of the row. The
    // code therefore stays entered whatever the lookup returns.
    db::DataSet &row = *field.dataSet();
    if (!row.FindField(QStringLiteral("REGNR"))) return;
    const QString code = text.trimmed();
    if (code.isEmpty()) {
        field.Clear();
        return;
    }
    field.setAsString(code);

    const QString home = dm->GetHomeCountryCode();
    db::Field *country = row.FindField(QStringLiteral("RIIGI_KOOD"));
    // The register covers the home country, so a row of another country is left alone. A missing
    // or empty country still goes on to the lookup.
    if (country && !country->IsNull() && country->AsString().trimmed() != home) return;

    QString name, vatNumber, fullAddress, statusText;
    // Called without the choice dialog: when several rows match, the first one is used. The result
    // is the number of matches, 0 for none and -1 when no lookup took place.
    const int found = SearchBusinessRegister(code, &name, &vatNumber, &fullAddress, &statusText, false);
    if (found > 0) {
        db::Field *storedVatField = row.FindField(QStringLiteral("KMREGNR"));
        const QString storedVat = storedVatField ? storedVatField->AsString().trimmed() : QString();
        const db::Field *deregistered = row.FindField(QStringLiteral("KMREG_KUSTUT_KUUP"));
        const db::Field *registered = row.FindField(QStringLiteral("KMREG_KUUP"));
        // A stored VAT number counts as current while no deregistration date is set; a row without
        // that column counts as current too.
        const bool currentlyRegistered = !storedVat.isEmpty() && (!deregistered || deregistered->IsNull());
        const bool hasRegistrationDate = !storedVat.isEmpty() && registered && !registered->IsNull();

        bool warned = false;
        // Two contradictions are reported instead of being resolved: a deregistered number here
        // while the register shows one, and a number with a registration date while the register
        // shows none. In both cases the stored number is kept for the user to decide.
        if (!storedVat.isEmpty() && !currentlyRegistered && !vatNumber.isEmpty()) {
            ShowWarning(QStringLiteral("Äriregistri andmetel on hetkel tegu käibemaksukohustuslasega"));
            warned = true;
        } else if (!storedVat.isEmpty() && hasRegistrationDate && vatNumber.isEmpty()) {
            ShowWarning(QStringLiteral("Äriregistri andmetel ei ole hetkel tegu käibemaksukohustuslasega"));
            warned = true;
        }
        if (!warned && storedVatField && (storedVat.isEmpty() || currentlyRegistered || !vatNumber.isEmpty()))
            storedVatField->setAsString(vatNumber);
        // A match by code settles an empty country as the home country, but a country already
        // entered is not replaced.
        if (country && country->IsNull()) country->setAsString(home);
        if (db::Field *address = row.FindField(QStringLiteral("AADR")); address && !fullAddress.isEmpty())
            address->setAsString(fullAddress);
        if (db::Field *remark = row.FindField(QStringLiteral("MARGE"))) remark->setAsString(statusText);
    } else if (found == 0 && country && !country->IsNull() && country->AsString().trimmed() == home) {
        ShowWarning(_(QStringLiteral("Äriregistri otsing:")) + QLatin1Char(' ') + db::QuoteLiteral(code)
            + QStringLiteral(": ei leidnud reg.nr vastet"));
    }
}

int TCompaniesModule::SearchBusinessRegister(const QString &registryCode, QString *name, QString *vatNumber,
    QString *fullAddress, QString *statusText, bool showChoice, QString *postalCode, QString *placePart3,
    QString *placePart2, QString *placePart1, QString *streetAddress)
{
    TMyHourGlass wait;
    try {
        const QString caption = _(QStringLiteral("Äriregistri otsing:")) + QLatin1Char(' ')
            + QLatin1Char('\'') + registryCode + QLatin1Char('\'');
        // The register is asked by registry code, a whole number.
        const QString code = registryCode.trimmed();
        // -1 means that no answer was obtained, as opposed to 0 for an answer without matches. It
        // covers an unusable code, a missing query hook, a declined choice and an exception.
        if (code.isEmpty() || !IsDigitsOnly(code) || !BusinessRegisterQuery) return -1;
        std::shared_ptr<db::DataSet> result = BusinessRegisterQuery(code);
        if (!result) return -1;
        if (!result->Active()) result->Open();
        // Fetched to the end before counting, so that the count covers the whole answer and not
        // just the rows read so far.
        result->FetchAll();
        const int count = result->RecordCount();
        if (count == 0) return 0;
        result->First();
        // The outputs are filled from the row that is current after this point: the first one, or
        // the one the choice leaves the cursor on. Declining returns before an output is written.
        if (showChoice && BusinessRegisterChoice && !BusinessRegisterChoice(*result, caption, registryCode))
            return -1;

        const db::DataSet &row = *result;
        const QString street = FieldText(row, "asukoht_ettevotja_aadressis");
        const QString place = FieldText(row, "asukoha_ehak_tekstina");
        const QString postal = FieldText(row, "indeks_ettevotja_aadressis");
        if (name) *name = FieldText(row, "nimi");
        if (vatNumber) *vatNumber = FieldText(row, "kmkr_nr");
        if (streetAddress) *streetAddress = street;
        if (postalCode) *postalCode = postal;
        if (fullAddress)
            *fullAddress = JoinNonEmpty(
                JoinNonEmpty(street, place, QStringLiteral(", ")), postal, QStringLiteral(", "));

        if (!place.isEmpty()) {
            QStringList pieces = place.split(QLatin1Char(','));
            // Pieces after the first lose the one space that follows the comma. What lies beyond
            // three pieces is dropped, which also keeps the index into the table below within its
            // three rows.
            for (int i = 1; i < pieces.size(); ++i)
                if (pieces[i].startsWith(QLatin1Char(' '))) pieces[i].remove(0, 1);
            while (pieces.size() > 3)
                pieces.removeLast();
            // The table row is picked by the number of pieces. "A, B, C" fills parts 1, 2 and 3;
            // "A, B" fills parts 2 and 3; a lone "A" goes to part 2. Entries may be null because
            // callers can omit outputs, hence the test before writing.
            QString *targets[3][3] = { { placePart2, nullptr, nullptr }, { placePart2, placePart3, nullptr },
                { placePart1, placePart2, placePart3 } };
            for (int i = 0; i < pieces.size(); ++i)
                if (QString *target = targets[pieces.size() - 1][i]) *target = pieces[i];
        }
        // Written for status "K" alone; otherwise the caller's string keeps what it held.
        if (statusText && FieldText(row, "ettevotja_staatus").trimmed() == QLatin1String("K"))
            *statusText = FieldText(row, "ettevotja_staatus_tekstina");
        return count;
    } catch (...) {
        // The register's troubles are not the user's: the lookup does nothing.
        return -1;
    }
}

// --- the credit-information page ------------------------------------------------------------

QString TCompaniesModule::CreditInfoPageUrl(const QString &searchText)
{
    // An absent or blank setting falls back to the default, and a missing final slash is added, so
    // the setting works with or without it.
    QString base
        = TIniFile(::GetIniFileName()).ReadString(IniSectionMain, IniKeyCreditInfoUrl, QString()).trimmed();
    if (base.isEmpty()) base = DefaultCreditInfoUrl;
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    QString encoded;
    if (!searchText.isEmpty()) {
        encoded = PathEncode(searchText);
        // The entity form has to go first; the other way round "&amp;" would end as "%26amp;".
        // Both replacements follow PathEncode, which would otherwise turn their "%" into "%25".
        // "Põld & Co" becomes "P%C3%B5ld%20%26%20Co".
        encoded.replace(QStringLiteral("&amp;"), QStringLiteral("%26"));
        encoded.replace(QStringLiteral("&"), QStringLiteral("%26"));
    }
    return base + QStringLiteral("otsing?q=") + encoded;
}

void TCompaniesModule::OpenCreditInfoPage(
    db::DataSet *dataSet, const QString &fallbackText, bool preferRegistryCode)
{
    QString searchText = fallbackText;
    // A data set being edited or closed is not consulted, and the fallback text is used. In browse
    // state the row decides, even if it yields an empty search.
    if (dataSet && dataSet->State() == db::DataSetState::Browse) {
        const db::Field *chosen = nullptr;
        const db::Field *regnr = dataSet->FindField(QStringLiteral("REGNR"));
        if (preferRegistryCode && regnr && !regnr->IsNull()) {
            chosen = regnr;
        } else {
            // FIR_KOGUNIMI is tried when there is no FULL_NAME column, not when that column is
            // null; a null in the chosen column leads on to NIMI.
            chosen = dataSet->FindField(QStringLiteral("FULL_NAME"));
            if (!chosen) chosen = dataSet->FindField(QStringLiteral("FIR_KOGUNIMI"));
            if (!chosen || chosen->IsNull()) chosen = dataSet->FindField(QStringLiteral("NIMI"));
        }
        searchText = chosen ? chosen->Text(true).trimmed() : QString();
    }
    const QString url = CreditInfoPageUrl(searchText);
    // The hook, when set, replaces the system browser. For the browser the text is parsed as
    // already encoded, so its percent codes are not encoded a second time.
    if (WebPageOpener)
        WebPageOpener(url);
    else
        QDesktopServices::openUrl(QUrl::fromEncoded(url.toUtf8(), QUrl::TolerantMode));
}

// --- contact persons ----------------------------------------------------------------------

QString TCompaniesModule::quFirKontIsikTELGetText(const db::Field &field, bool display)
{
    // The contact's own value wins. For display an empty field borrows from the column with the
    // suffix "_ISIK", so TEL would show TEL_ISIK. When the text is fetched for editing it stays
    // empty, which keeps the borrowed value from being saved as the contact's own.
    if (!field.IsNull()) return field.AsString();
    if (display) {
        const db::Field *own = field.dataSet()->FindField(field.FieldName() + QStringLiteral("_ISIK"));
        if (own && !own->IsNull()) return own->AsString();
    }
    return QString();
}

void TCompaniesModule::quYldKontIsikudNewRecord(db::DataSet &dataSet)
{
    // Gives a new contact an explicit 0 instead of leaving the column null.
    dataSet.FieldByName(QStringLiteral("KASUTA_TEIST_KEELT"))->setAsInteger(0);
}

void TCompaniesModule::quFirKontIsikAfterPost(db::DataSet &)
{
    // Posting a contact counts as a change of the company data as well, so both flags are raised;
    // nothing is reloaded here.
    CompanyContactsChanged = true;
    CompanyDataChanged = true;
}
