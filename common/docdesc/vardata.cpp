/*
 * Holds one value under a type code and converts it between integer, float, text and date/time
 * forms. A setter first drops the old value, then converts the new one to the type already held;
 * only an undefined type takes its type from what is stored. The getters go the other way and
 * return a zero or an empty text for an empty value before they look at the type. Conversions with
 * no sensible result raise EAppError, and the presence and null flags are kept apart from the
 * type.
 */
#include "common/docdesc/vardata.h"

#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"

#include <cmath>
#include <limits>

namespace
{

// Marked noreturn so that switch branches in value-returning methods may end with this call.
[[noreturn]] void raiseConversion(const char *text)
{
    throw EAppError(QString::fromLatin1(text));
}

// Truncated toward zero; a number outside the 32-bit range cannot be held.
qint32 truncToInt32(double value)
{
    // Truncating before the range check lets 2147483647.9 pass as 2147483647, while 2147483648.0
    // raises. The test is negated so that NaN, which fails every comparison, raises too instead of
    // reaching the cast.
    const double t = std::trunc(value);
    if (!(t >= double(std::numeric_limits<qint32>::min()) && t <= double(std::numeric_limits<qint32>::max())))
        throw EConvertError(QStringLiteral("Integer overflow: %1").arg(value, 0, 'g', 17));
    return qint32(t);
}

// The kind decides which parts are printed, not the value: 45000.25 with vtDate gives the date
// alone and its time part is not shown.
QString dateTimeText(rtl::TDateTime value, qint32 kind)
{
    const rtl::FormatSettings &fs = rtl::formatSettings();
    const QDateTime dt = rtl::toQDateTime(value);
    switch (kind) {
    case vtDate:
        return db::formatDateTime(fs.ShortDateFormat, dt);
    case vtTime:
        return db::formatDateTime(fs.LongTimeFormat, dt);
    default:
        return db::formatDateTime(fs.ShortDateFormat + QLatin1Char(' ') + fs.LongTimeFormat, dt);
    }
}

} // namespace

QString VarTypeLabel(qint32 type)
{
    switch (type) {
    case vtUndefined:
        return QStringLiteral("Defineerimata");
    case vtInt:
        return QStringLiteral("Täisarv");
    case vtFloat:
        return QStringLiteral("Raha");
    case vtDate:
        return QStringLiteral("Kuupäev");
    case vtText:
        return QStringLiteral("String");
    case vtTime:
        return QStringLiteral("Kellaaeg");
    case vtDateTime:
        return QStringLiteral("Kuupäev ja kell");
    default:
        return QString();
    }
}

// Tells the kind by the whole and fractional parts: 0.25 is a time, 45000 a date, 45000.25 both.
// Zero is tested first and so counts as a time, not a date. A negative fraction such as -0.5 has
// the floor -1 and becomes vtDateTime.
qint32 ClassifyDateTime(rtl::TDateTime value)
{
    const double whole = std::floor(value);
    if (whole == 0) return vtTime;
    if (whole == value) return vtDate;
    return vtDateTime;
}

VarData::VarData()
    : FDouble(0)
{
}

VarData::VarData(qint32 type)
    : FType(type)
    , FDouble(0)
{
    if (type < 0 || type >= VarTypeCount) throw EAppError(QStringLiteral("Unknown value type %1").arg(type));
}

VarData::VarData(const VarData &source)
    : FType(source.FType)
    , FDouble(0)
{
    // An undefined source must skip the getters, since they may raise for that type; for the types
    // listed here the getter matches the type and no conversion takes place.
    switch (FType) {
    case vtInt:
        FInt = source.AsInt();
        break;
    case vtFloat:
    case vtDate:
    case vtTime:
    case vtDateTime:
        FDouble = source.AsDouble();
        break;
    case vtText:
        FText = source.FText;
        break;
    default:
        break;
    }
    FHasValue = source.FHasValue;
    FIsNull = source.FIsNull;
}

// Takes over the type of the source as well, unlike Assign, which converts to the type already
// held. The self check is needed because Clear would wipe the source.
VarData &VarData::operator=(const VarData &source)
{
    if (this != &source) {
        Clear();
        FType = source.FType;
        FDouble = source.FDouble;
        FText = source.FText;
        FHasValue = source.FHasValue;
        FIsNull = source.FIsNull;
    }
    return *this;
}

VarData::~VarData() = default;

// FType stays, so a cleared value still converts whatever is stored next to its old type.
void VarData::Clear()
{
    FText.clear();
    FDouble = 0;
    FHasValue = false;
    FIsNull = false;
}

VarData &VarData::SetNull()
{
    Clear();
    FIsNull = true;
    // A null counts as a value that was set, which keeps it distinct from one never set.
    FHasValue = true;
    return *this;
}

VarData &VarData::SetText(const QString &text)
{
    Clear();
    if (FType == vtUndefined) FType = vtText;
    switch (FType) {
    case vtInt:
        FInt = StrToIntChecked(text);
        break;
    case vtFloat:
        FDouble = StrToFloatChecked(text);
        break;
    case vtDate:
        FDouble = StrToDateLoose(text);
        break;
    case vtText:
        FText = text;
        break;
    case vtTime:
        FDouble = StrToTimeText(text);
        break;
    case vtDateTime:
        FDouble = MonthNameDateToDateTime(text);
        break;
    default:
        break;
    }
    // Reached only when the conversion succeeded; if it raises, the value stays cleared but keeps
    // its type.
    FHasValue = true;
    return *this;
}

VarData &VarData::SetInt(const qint32 &value)
{
    Clear();
    if (FType == vtUndefined) FType = vtInt;
    switch (FType) {
    case vtInt:
        FInt = value;
        break;
    case vtFloat:
        FDouble = double(value);
        break;
    case vtText:
        return SetText(IntToText(value));
    case vtDate:
    case vtTime:
    case vtDateTime:
        raiseConversion("Unsuported conversion int to DateTime");
    default:
        break;
    }
    FHasValue = true;
    return *this;
}

VarData &VarData::SetFloat(const double &value)
{
    Clear();
    if (FType == vtUndefined) FType = vtFloat;
    switch (FType) {
    case vtInt:
        FInt = truncToInt32(value);
        break;
    case vtText:
        return SetText(FloatToText(value));
    // Date and time types take the number unchanged as their date serial.
    default:
        FDouble = value;
        break;
    }
    FHasValue = true;
    return *this;
}

VarData &VarData::SetDateTime(const rtl::TDateTime &value)
{
    Clear();
    if (FType == vtUndefined) FType = ClassifyDateTime(value);
    switch (FType) {
    case vtInt:
        // The time of day is lost here: 45000.75 is stored as 45000.
        return SetInt(truncToInt32(value));
    case vtText:
        // The kind comes from the value, as a text type cannot tell it: 0.25 is written as a time
        // only.
        return SetText(dateTimeText(value, ClassifyDateTime(value)));
    default:
        FDouble = value;
        break;
    }
    FHasValue = true;
    return *this;
}

// Converts the source to the type held here. An undefined target adopts the type of the source and
// runs once more through the typed branches; if both are undefined, only the flags are copied.
VarData &VarData::Assign(const VarData &source)
{
    Clear();
    if (FType == vtUndefined) {
        FType = source.FType;
        if (FType != vtUndefined) return Assign(source);
    } else if (FType == vtInt) {
        SetInt(source.AsInt());
    } else if (FType == vtText) {
        SetText(source.AsText());
    } else {
        // Goes through the number, so an integer source is accepted for a date type, which SetInt
        // refuses, and a text source is parsed as a float, not as a date.
        FDouble = source.AsDouble();
    }
    // Copied last because SetInt and SetText mark the value as present, which would turn a null or
    // unset source into a real value.
    FHasValue = source.FHasValue;
    FIsNull = source.FIsNull;
    return *this;
}

qint32 VarData::AsInt() const
{
    // Tested before the type, so that an empty value of an undefined or date type yields 0 instead
    // of raising.
    if (Empty()) return 0;
    switch (FType) {
    case vtInt:
        return FInt;
    case vtFloat:
        return truncToInt32(FDouble);
    case vtText:
        return StrToIntChecked(FText);
    case vtUndefined:
        raiseConversion("Unsupported conversion to int from undefined");
    default:
        raiseConversion("Unsupported conversion to int from datetime");
    }
}

double VarData::AsDouble() const
{
    if (Empty()) return 0.0;
    switch (FType) {
    case vtInt:
        return double(FInt);
    case vtText:
        return StrToFloatChecked(FText);
    case vtUndefined:
        raiseConversion("Unsupported conversion to double from undefined");
    default:
        // For date and time types this is the raw serial, days with the time as a fraction.
        return FDouble;
    }
}

QString VarData::AsText() const
{
    if (Empty()) return QString();
    switch (FType) {
    case vtInt:
        return IntToText(FInt);
    case vtFloat:
        return FloatToText(FDouble);
    case vtText:
        return FText;
    case vtDate:
    case vtTime:
    case vtDateTime:
        return dateTimeText(FDouble, FType);
    default:
        raiseConversion("Unsupported conversion to string from undefined");
    }
}

rtl::TDateTime VarData::AsDateTime() const
{
    if (Empty()) return 0;
    switch (FType) {
    case vtInt:
        raiseConversion("Unsupported conversion to datetime from int");
    // Numbers are not taken for dates, although SetDateTime does store a date into a float.
    case vtFloat:
        raiseConversion("Unsupported conversion to datetime from double");
    case vtText:
        return MonthNameDateToDateTime(FText);
    case vtUndefined:
        raiseConversion("Unsupported conversion to datetime from undefined");
    default:
        return FDouble;
    }
}
