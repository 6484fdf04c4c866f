/*
 * Holds input variables as a typed value plus the settings that describe how it is entered, looked
 * up and checked. Constructors fill the settings from a stored definition, from separate arguments
 * or from an AruParamDef, and create the Value and LookupText objects that the variable owns. The
 * setters and getters then pass straight to Value, which does the conversions.
 */
#include "common/docdesc/inputvars.h"

#include "common/docdesc/postingdesc.h"

ContInpVar::ContInpVar()
    : Value(std::make_unique<VarData>())
    , LookupText(std::make_unique<VarData>())
{
}

// Delegates so that Value and LookupText exist before the name is set; the other members never
// test them for null.
ContInpVar::ContInpVar(const QString &name)
    : ContInpVar()
{
    FName = name;
}

ContInpVar::ContInpVar(const QString &name, qint32 type)
    : Value(std::make_unique<VarData>(type))
    , LookupText(std::make_unique<VarData>())
    , FName(name)
{
}

// Value takes only its type from the definition. DefaultValue is kept as a setting and is not
// applied to Value here.
ContInpVar::ContInpVar(const ContVariableDesc &definition)
    : Value(std::make_unique<VarData>(definition.DataType))
    , LookupText(std::make_unique<VarData>())
    , Caption(definition.VarLabel)
    , BaseDate(definition.BaseDate)
    , CheckExpression(definition.CheckExpression)
    , CheckFailedMess(definition.CheckFailedMess)
    , WarnExpression(definition.WarnExpression)
    , WarnMess(definition.WarnMess)
    , DefaultValue(definition.DefaultValue)
    , DataType(definition.DataType)
    , Required(definition.Required)
    , LookupSource(definition.LookupSource)
    , LookupForced(definition.LookupForced)
    , AkOtsinguKonto(definition.AkOtsinguKonto)
    , Hidden(definition.Hidden)
    , FName(definition.VarName)
{
}

// valueType decides the type of Value, while declaredType is only recorded in DataType, so the two
// may differ. Check and warning expressions are not set by this constructor.
ContInpVar::ContInpVar(const QString &name, qint32 valueType, const QString &caption, qint32 declaredType,
    bool required, const QString &baseDate, qint32 lookupSource, bool lookupForced, qint32 akOtsinguKonto,
    bool hidden)
    : Value(std::make_unique<VarData>(valueType))
    , LookupText(std::make_unique<VarData>())
    , Caption(caption)
    , BaseDate(baseDate)
    , DataType(declaredType)
    , Required(required)
    , LookupSource(lookupSource)
    , LookupForced(lookupForced)
    , AkOtsinguKonto(akOtsinguKonto)
    , Hidden(hidden)
    , FName(name)
{
}

ContInpVar::~ContInpVar() = default;

InteractiveInputVar::InteractiveInputVar(const QString &name, qint32 valueType, const QString &caption,
    qint32 declaredType, bool required, const QString &baseDate, qint32 lookupSource, bool lookupForced,
    qint32 akOtsinguKonto, bool hidden)
    : ContInpVar(name, valueType, caption, declaredType, required, baseDate, lookupSource, lookupForced,
        akOtsinguKonto, hidden)
{
}

// These parameters are never required, forced to a lookup or hidden at construction. An empty
// alias falls back to the table name, so table "T" without an alias gets alias "T".
AruParam::AruParam(const AruParamDef &d)
    : InteractiveInputVar(
        d.Name, d.ValueType, d.Caption, d.DeclaredType, false, QString(), d.LookupSource, false, 0, false)
    , FilterColumns(d.FilterColumns)
    , Flag(d.Flag)
    , Table(d.Table)
    , Alias(d.Alias.isEmpty() ? d.Table : d.Alias)
    , JoinField(d.JoinField)
    , JoinedField(d.JoinedField)
{
}

// Resets the entered state only: caption, default, expressions and other settings survive, and the
// default is not put back into Value.
void ContInpVar::Clear()
{
    Value->Clear();
    LookupText->Clear();
    Resolved = false;
}

// Like the other setters, changes Value alone. LookupText and Resolved keep their state until
// Clear.
void ContInpVar::SetText(const QString &text)
{
    Value->SetText(text);
}

void ContInpVar::SetInt(const qint32 &value)
{
    Value->SetInt(value);
}

void ContInpVar::SetFloat(const double &value)
{
    Value->SetFloat(value);
}

void ContInpVar::SetDateTime(const rtl::TDateTime &value)
{
    Value->SetDateTime(value);
}

void ContInpVar::Assign(const VarData &source)
{
    Value->Assign(source);
}

qint32 ContInpVar::AsInt() const
{
    return Value->AsInt();
}

double ContInpVar::AsFloat() const
{
    return Value->AsDouble();
}

QString ContInpVar::AsString() const
{
    return Value->AsText();
}

rtl::TDateTime ContInpVar::AsDateTime() const
{
    return Value->AsDateTime();
}
