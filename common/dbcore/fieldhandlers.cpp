/*
 * Turns stored field values into display text and typed text back into field values, and tidies
 * data sets around a post. The handlers have the signatures of a field's OnGetText and OnSetText;
 * BindJahEiField attaches the yes/no pair. Typed dates go from the field handler to the main data
 * module, which picks the finance expansion when a preferences window exists and the default one
 * here otherwise. Typed numbers pass through NormalizeDecimalText before the field parses them.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/preferences.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/financecompanies.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QLocale>

// --- display texts -------------------------------------------------------------------

QString GetDokStateText(int state)
{
    static const char *const texts[]
        = { "KEHTIV", "PARANDATUD", "KUSTUTATUD", "REDIGEERIMISEL", "PARANDAMISEL", "UUS" };
    // The bound must follow the array: with six texts, 5 is the last valid index, and any other
    // state gives an empty text.
    if (state < 0 || state > 5) return QString();
    return _(QString::fromLatin1(texts[state]));
}

QString GetAuthorityKindText(int kind)
{
    switch (kind) {
    case 1:
        return _(QStringLiteral("Äriregister"));
    case 2:
        return _(QStringLiteral("Maksuamet"));
    case 3:
        return _(QStringLiteral("Haigekassa"));
    default:
        return QString();
    }
}

// --- field handlers ---------------------------------------------------------------------

QString TFieldHandlers::OnBoolJahEiGetText(const db::Field &field, bool display)
{
    // Null stays blank instead of reading as "no". An editor (display false) gets the raw stored
    // value, while display shows the yes text for anything above zero, so 0 and negatives both
    // read as no.
    if (field.IsNull()) return QString();
    if (!display) return field.AsString();
    return field.AsFloat() > 0 ? JahText : EiText;
}

void TFieldHandlers::MyBoolFieldSetText(db::Field &field, const QString &text)
{
    const QString typed = text.toUpper().trimmed();
    if (typed.isEmpty()) {
        field.Clear();
        return;
    }
    // Only the first character decides, regardless of case: "jah", "Yes" and "10" store 1, while
    // "ei" and "0" store 0. Blank input has already cleared the field to null.
    field.setAsInteger(QStringLiteral("YTJ1+").contains(typed.at(0)) ? 1 : 0);
}

void TFieldHandlers::BindJahEiField(db::DataSet &dataSet, const QString &fieldName, bool settable)
{
    db::Field *field = dataSet.FindField(fieldName);
    // A data set without this field is skipped silently. With settable false, an existing
    // OnSetText stays as it is.
    if (!field) return;
    field->OnGetText = &TFieldHandlers::OnBoolJahEiGetText;
    if (settable) field->OnSetText = &TFieldHandlers::MyBoolFieldSetText;
}

QString TFieldHandlers::ExpandDateTextDefault(const QString &text) const
{
    return FilterDateText(text.trimmed(), QStringLiteral(".:/,-"));
}

QString TdmTolvarMainData::ExpandDateText(const QString &text)
{
    // The separators the user allowed are among the preferences; a program
    // without a preferences window keeps the base set.
    return ProgramPreferences() ? FinanceCompanies->FinanceExpandDateText(text)
                                : FieldHandlers->ExpandDateTextDefault(text);
}

void TFieldHandlers::OnDateFieldSetText(db::Field &field, const QString &text)
{
    field.setAsString(dm->ExpandDateText(text));
}

QString TFieldHandlers::NormalizeDecimalText(const QString &text)
{
    // Both dot and comma become the current decimal separator, and a leading one gets a zero in
    // front. With '.' as the separator, "1 234,5" becomes "1234.5" and ",5" becomes "0.5".
    const auto &settings = rtl::formatSettings();
    QString result;
    result.reserve(text.size() + 1);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (i == 0) result += QLatin1Char('0');
            result += settings.DecimalSeparator;
        } else if (c == QLatin1Char(' ') || c == settings.ThousandSeparator) {
            continue;
        } else {
            result += c;
        }
    }
    return result;
}

void TFieldHandlers::OnNumericFieldSetText(db::Field &field, const QString &text)
{
    field.setAsString(NormalizeDecimalText(text));
}

void TFieldHandlers::PostMasterBeforeDetailChange(db::DataSet &dataSet)
{
    db::DataSet *master = dataSet.master();
    // Only a master with pending changes is posted, so its row is stored before the detail
    // changes; a browsing master is left alone.
    if (master && (master->State() == db::DataSetState::Insert || master->State() == db::DataSetState::Edit))
        master->Post();
}

void TFieldHandlers::FixFMTBCDBeforePost(db::DataSet &dataSet)
{
    // A zero that arrived as -0 or with noise below the scale is written back
    // as the plain zero the column stores.
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        db::Field *field = dataSet.Fields(i);
        // Nulls are skipped so that they stay null instead of turning into zero.
        if (field->DataType() != db::FieldType::Float || field->Scale() <= 4 || field->IsNull()) continue;
        if (field->AsFloat() != 0) continue;
        const bool readOnly = field->ReadOnly;
        // Read-only is lifted just for this write, then put back to what it was.
        field->ReadOnly = false;
        field->setAsFloat(0.0);
        field->ReadOnly = readOnly;
    }
}

void TFieldHandlers::OnVIITE_NR_PIKKUSSetText(db::Field &field, const QString &text)
{
    if (text.isEmpty()) {
        field.Clear();
        return;
    }
    bool ok = false;
    const int length = text.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    // Text that is no integer raises an error, but a number out of range, such as 3 or 21, only
    // shows the message and leaves the field unchanged.
    if (length < 4 || length > 20) {
        ui::ShowMessage(_(QStringLiteral("Viitenumbri pikkus peab olema 4...20 !")));
        return;
    }
    field.setAsInteger(length);
}

QString TFieldHandlers::quYldAmetiAsutusedAM_ASUT_LIIKGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    if (!display) return field.AsString();
    return GetAuthorityKindText(field.AsInteger());
}

void TFieldHandlers::OnSetInputTextCheck(db::Field &field, const QString &text)
{
    dm->SetInputText(&field, text);
}
