// Typed partner names and registration numbers: the legal form split off
// the name, other partners with the same number, and the completion of a
// company's data from the business register.

#include "common/dbcore/companies.h"
#include "common/masterdata/partners.h"
#include "common/registerrules/companyname.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/ui/uiservice.h"

namespace
{

// Warns without deciding anything: callers carry on storing the value or returning once the box is
// closed.
void warnAboutPartner(const QString &text)
{
    ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")), text, ui::mbOK);
}

// The business register cannot be asked: no client is installed.
void setOrClear(db::Field *field, const QString &value)
{
    // A null field is accepted so that callers can pass the result of FindField straight in; a
    // dataset without that column is simply skipped.
    if (!field) return;
    // Empty text becomes NULL rather than an empty string.
    if (value.isEmpty())
        field->Clear();
    else
        field->setAsString(value);
}

// Whether the register is asked for a record of this country: one without a
// country field, without a country, or of the home country.
bool registerCountry(const db::DataSet &dataSet, const QString &home)
{
    const db::Field *country = dataSet.FindField(QStringLiteral("RIIGI_KOOD"));
    if (!country) return true;
    const QString code = country->AsString().trimmed();
    // The code is trimmed before the comparison, so a padded "EE " equals a home code of "EE", and
    // a code of blanks counts as no country.
    return code.isEmpty() || code == home;
}

} // namespace

// Input handler of the partner's name. The typed text is cleaned, offered to the business register
// where that applies, and handed to SetNameWithLegalForm, which does the storing. When the user
// takes a company over, its country and registration number follow the name.
void TPartnersModule::quPartnerNIMISetText(db::Field &field, const QString &text)
{
    const QString name = TdmLaduMainData::CleanNameText(text);
    if (name.isEmpty()) {
        field.Clear();
        return;
    }
    db::DataSet &dataSet = *field.dataSet();
    const QString home = dm->Main->GetHomeCountryCode();

    // A private person's own name is never looked up.
    const bool privateName = personTypeOf(dataSet) == 1 && FindLegalForm(name) == -1;
    bool takeOver = false;
    QString newName = name;
    QString regCode;
    if (!privateName && registerCountry(dataSet, home)) {
        QString regName;
        // When this returns false, newName is still the typed name and takeOver stays false, so
        // the input is stored as if the register did not exist.
        if (chooseBusinessRegisterCompany(name, regName, regCode)) {
            // The question comes up only when the record already has a different number. Answering
            // no rejects the register's name as well as its number, so the two cannot end up from
            // different companies.
            const QString ownCode = db::col::optionalText(dataSet, "REGNR").trimmed();
            takeOver = ownCode.isEmpty() || ownCode == regCode
                || ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                       _(QStringLiteral("Olemasolev registrikood erineb. Kas kirjutame üle?")), ui::mbYesNo)
                    != ui::mrNo;
            if (takeOver) newName = regName;
        }
    }

    // A taken-over company gets person type 0 and loses any former legal form. A typed name passes
    // -1 and false, which leaves type and form alone unless the name itself contains a form.
    SetNameWithLegalForm(field, newName, takeOver ? 0 : -1, takeOver);
    if (!takeOver) return;
    // The country goes in before the number because the number's handler reads RIIGI_KOOD, both
    // for its search for duplicates and to decide whether the register is asked. The name is
    // already stored too, so the register check finds NIMI filled and leaves it.
    if (db::Field *country = dataSet.FindField(QStringLiteral("RIIGI_KOOD"))) country->setAsString(home);
    // Through the number's own input, so that it is checked and completed
    // like a typed one.
    if (db::Field *regNr = dataSet.FindField(QStringLiteral("REGNR"))) regNr->setText(regCode);
}

// Stores a name with its legal form split off. If the split yields "Kask" with "OÜ" after it, NIMI
// becomes "Kask", OMVORM "OÜ", and PREFIKS is cleared. A type found by the split overrides
// personType, and -1 means that ISIKU_TYYP is not touched.
void TPartnersModule::SetNameWithLegalForm(
    db::Field &nameField, const QString &name, int personType, bool clearForms)
{
    db::DataSet &dataSet = *nameField.dataSet();
    QString bareName = name;
    int type = personType;
    db::Field *prefix = dataSet.FindField(QStringLiteral("PREFIKS"));
    db::Field *form = dataSet.FindField(QStringLiteral("OMVORM"));
    // Both form columns must be present; otherwise the split-off part would have nowhere to go, so
    // the name is kept whole.
    if (prefix && form) {
        QString split, before, after;
        int formType = PersonTypeNone;
        if (SplitCompanyName(name, true, true, split, before, after, formType)) {
            bareName = split;
            setOrClear(prefix, before);
            setOrClear(form, after);
            type = formType;
        } else if (clearForms) {
            prefix->Clear();
            form->Clear();
        }
    }
    // Stored as a value and not through setText, since this runs inside the name's own input
    // handler.
    nameField.setAsString(bareName);
    if (db::Field *kind = dataSet.FindField(QStringLiteral("ISIKU_TYYP")); kind && type != -1)
        kind->setAsInteger(type);
}

// Shared input handler for REGNR and KMREGNR. A number that another partner already has brings a
// warning but is stored all the same; a registration number then goes on to the register check.
void TPartnersModule::quPartnerREGNRSetText(db::Field &field, const QString &text)
{
    const QString value = TdmLaduMainData::CleanNameText(text);
    if (value.isEmpty()) {
        field.Clear();
        return;
    }
    // An unchanged number ends here, so leaving the field again repeats neither the search for
    // duplicates nor the register query.
    if (value == field.AsString()) return;

    // Another ordinary partner of the same country (or of none) with the
    // number. The column is the field's own; only these two are asked for.
    db::DataSet &dataSet = *field.dataSet();
    const bool vatNumber = field.FieldName().compare(QLatin1String("KMREGNR"), Qt::CaseInsensitive) == 0;
    const QString column = vatNumber ? QStringLiteral("KMREGNR") : QStringLiteral("REGNR");
    // A record without an id yet gives 0, and then no own row is excluded from the search.
    const int ownId = db::col::optionalText(dataSet, "PART_ID").toInt();
    const QString country = db::col::optionalText(dataSet, "RIIGI_KOOD").trimmed();
    QString sql = QStringLiteral("select first 1 P.PART_ID, P.FULL_NAME, P.RIIGI_KOOD from PARTNER P\n"
                                 "where P.TYYP_KOOD = 1 and P.%1 = :NUMBER")
                      .arg(column);
    if (ownId >= 1) sql += QStringLiteral(" and P.PART_ID <> :PART_ID");
    if (!country.isEmpty())
        sql += QStringLiteral(
            " and (trim(P.RIIGI_KOOD) = :RIIGI_KOOD or coalesce(trim(P.RIIGI_KOOD), '') = '')");
    sql += QStringLiteral("\norder by P.PART_ID");

    QString otherName, otherCountry;
    bool found = false;
    {
        db::Transaction &transaction = transactionOf(dataSet);
        db::TransactionScope scope(transaction, db::TransactionScope::Join);
        db::SqlStatement query(&transaction);
        query.setSQL(sql);
        query.ParamByName(QStringLiteral("NUMBER")).setAsString(value);
        // The parameter exists only if the condition was added above, so this test and the next
        // must match those that built the SQL.
        if (ownId >= 1) query.ParamByName(QStringLiteral("PART_ID")).setAsInteger(ownId);
        if (!country.isEmpty()) query.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(country);
        query.ExecQuery();
        if (!query.Eof()) {
            found = true;
            otherName = query.AsString(QStringLiteral("FULL_NAME"));
            otherCountry = query.AsString(QStringLiteral("RIIGI_KOOD")).trimmed();
        }
        query.Close();
        scope.commit();
    }
    if (found) {
        QString warning = (vatNumber ? _(QStringLiteral("Partner km.reg.numbriga '%s' on juba olemas"))
                                     : _(QStringLiteral("Partner reg.numbriga '%s' on juba olemas")))
                              .replace(QLatin1String("%s"), value)
            + QStringLiteral(": '") + otherName + QLatin1Char('\'');
        if (!otherCountry.isEmpty())
            warning += QStringLiteral(", ") + _(QStringLiteral("riik")) + QStringLiteral(" '") + otherCountry
                + QLatin1Char('\'');
        warnAboutPartner(warning);
    }

    // The number must be stored before the check below, which reads REGNR from the dataset and not
    // from the typed text.
    field.setAsString(value);
    // VAT numbers stop here. The register check itself enters a VAT number through setText, and
    // this condition keeps such an input from starting another query.
    if (!vatNumber && personTypeOf(dataSet) != 1) CheckRegNrInBusinessRegister(field);
}

// Looks up the stored number and completes the record from the answer, without posting it. True
// means that a company was found and applied; an empty number, a foreign country, a failed query
// and no match all give false.
bool TPartnersModule::CheckRegNrInBusinessRegister(db::Field &regNrField)
{
    db::DataSet &dataSet = *regNrField.dataSet();
    const QString number = db::col::optionalText(dataSet, "REGNR").trimmed();
    if (number.isEmpty()) return false;
    const QString home = dm->Main->GetHomeCountryCode();
    if (!registerCountry(dataSet, home)) return false;

    // Without a register client the number is only kept, as when the
    // service fails: the user, who leaves this field often, is not told.
    TCompaniesModule &companies = *dm->Main->Companies;
    if (!companies.BusinessRegisterQuery) return false;
    QString name, vatNumber, fullAddress, statusText, postalCode, county, city, secondLine, street;
    const int found = companies.SearchBusinessRegister(number, &name, &vatNumber, &fullAddress, &statusText,
        false, &postalCode, &county, &city, &secondLine, &street);
    // A negative result is a failure and stays silent; zero means the register answered but knows
    // no such number.
    if (found < 0) return false;
    if (found == 0) {
        // A record without a country is looked up too, but a miss is reported only when the
        // country is explicitly the home one.
        if (db::col::optionalText(dataSet, "RIIGI_KOOD").trimmed() == home && personTypeOf(dataSet) != 1)
            warnAboutPartner(_(QStringLiteral("Äriregistri otsing:")) + QLatin1Char(' ')
                + db::QuoteLiteral(number) + QStringLiteral(": ei leidnud reg.nr vastet"));
        return false;
    }

    db::Field *nameField = dataSet.FindField(QStringLiteral("NIMI"));
    // A name already present is kept; the register's name fills only an empty field.
    if (nameField && nameField->AsString().isEmpty()) SetNameWithLegalForm(*nameField, name, 0, true);

    // The register's VAT standing against the record's own number and dates.
    const bool ownVat = !db::col::optionalText(dataSet, "KMREGNR").trimmed().isEmpty();
    const bool deregistered = !db::col::optionalText(dataSet, "KMREG_KUSTUT_KUUP").isEmpty();
    const bool registered = !db::col::optionalText(dataSet, "KMREG_KUUP").isEmpty();
    // Contradictions between the record's dates and the register are reported and KMREGNR is kept.
    // Otherwise the register's answer is entered, even an empty one: a number without dates is
    // cleared when the register has none. A number with only a deregistration date stays untouched
    // if the register has none either, since the two agree.
    if (ownVat && deregistered && !vatNumber.isEmpty()) {
        warnAboutPartner(QStringLiteral("Äriregistri andmetel on hetkel tegu käibemaksukohustuslasega"));
    } else if (ownVat && registered && vatNumber.isEmpty()) {
        warnAboutPartner(QStringLiteral("Äriregistri andmetel ei ole hetkel tegu käibemaksukohustuslasega"));
    } else if (!ownVat || !deregistered || !vatNumber.isEmpty()) {
        if (db::Field *vat = dataSet.FindField(QStringLiteral("KMREGNR"))) vat->setText(vatNumber);
    }

    if (db::Field *country = dataSet.FindField(QStringLiteral("RIIGI_KOOD"));
        country && country->AsString().isEmpty())
        country->setAsString(home);
    // The address is replaced as a whole: parts the register leaves empty are cleared, so no piece
    // of the former address remains among the new ones.
    if (!fullAddress.isEmpty()) {
        const auto part = [&dataSet](const char *name) { return dataSet.FindField(QLatin1String(name)); };
        setOrClear(part("AADR"), fullAddress);
        setOrClear(part("AADR_1"), street);
        setOrClear(part("AADR_2"), secondLine);
        setOrClear(part("AADR_CITY"), city);
        setOrClear(part("AADR_COUNTY"), county);
        // The search returns no country for the address, so the former one is emptied.
        setOrClear(part("AADR_COUNTRY_CODE"), QString());
        setOrClear(part("AADR_COUNTRY"), QString());
        setOrClear(part("AADR_POSTALCODE"), postalCode);
        if (db::Field *parsed = part("AADR_PARSED_OK")) parsed->setAsInteger(1);
    }
    setOrClear(dataSet.FindField(QStringLiteral("MARGE")), statusText);
    return true;
}

// Returns true only when the user picked a row that has a name; regCode may still be empty.
bool TPartnersModule::chooseBusinessRegisterCompany(const QString &name, QString &regName, QString &regCode)
{
    // The user picks the company; without a list to pick from, the register
    // is not asked rather than its first answer taken.
    TCompaniesModule &companies = *dm->Main->Companies;
    if (!companies.BusinessRegisterCompletion || !companies.BusinessRegisterChoice) return false;
    try {
        TMyHourGlass wait;
        std::shared_ptr<db::DataSet> result = companies.BusinessRegisterCompletion(name);
        if (!result) return false;
        if (!result->Active()) result->Open();
        // All rows are fetched first so that the count and the list offered cover the full answer.
        result->FetchAll();
        if (result->RecordCount() == 0) return false;
        result->First();
        const QString caption = _(QStringLiteral("Äriregistri otsing:")) + QLatin1Char(' ')
            + QLatin1Char('\'') + name + QLatin1Char('\'');
        if (!companies.BusinessRegisterChoice(*result, caption, name)) return false;
        // The choice is read from the current row, so BusinessRegisterChoice has to leave the
        // dataset on the row picked.
        regName = db::col::optionalText(*result, "nimi").trimmed();
        regCode = db::col::optionalText(*result, "ariregistri_kood").trimmed();
        return !regName.isEmpty();
    } catch (const std::exception &) {
        // The register's troubles are not the user's: nothing is offered.
        return false;
    }
}
