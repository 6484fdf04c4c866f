#pragma once

#include "common/docdesc/vardata.h"
#include "common/shell/dynmas.h"

#include <QString>
#include <memory>

class ContVariableDesc;

// One input variable of a posting description while an entry is made: a
// name, a typed value and the settings the input dialog and the checks need,
// copied from the variable's definition. Free-standing ones, made by name,
// pass single values between the engine and document modules.
class ContInpVar
{
public:
    ContInpVar();
    explicit ContInpVar(const QString &name);
    ContInpVar(const QString &name, qint32 type);
    explicit ContInpVar(const ContVariableDesc &definition);
    // Every setting given; the value is empty of valueType, the checks, their
    // messages and the default stay empty.
    ContInpVar(const QString &name, qint32 valueType, const QString &caption, qint32 declaredType,
        bool required, const QString &baseDate, qint32 lookupSource, bool lookupForced, qint32 akOtsinguKonto,
        bool hidden);
    virtual ~ContInpVar();
    ContInpVar(const ContInpVar &) = delete;
    ContInpVar &operator=(const ContInpVar &) = delete;

    // No value in Value and LookupText (their types stay), not resolved.
    virtual void Clear();
    virtual void SetText(const QString &text);
    virtual void SetInt(const qint32 &value);
    virtual void SetFloat(const double &value);
    virtual void SetDateTime(const rtl::TDateTime &value);
    virtual void Assign(const VarData &source);
    virtual qint32 AsInt() const;
    virtual double AsFloat() const;
    virtual QString AsString() const;
    virtual rtl::TDateTime AsDateTime() const;

    const QString &GetName() const { return FName; }
    const QString &GetKey() const { return FName; }
    void SetName(const QString &name) { FName = name; }

    bool HasValue() const { return Value->HasValue(); }
    bool IsNull() const { return Value->IsNull(); }

    const QString &GetCaption() const { return Caption; }
    const QString &GetBaseDate() const { return BaseDate; }
    const QString &GetDefVal() const { return DefaultValue; }
    const QString &GetCheckExpression() const { return CheckExpression; }
    const QString &GetCheckFailedMess() const { return CheckFailedMess; }
    const QString &GetWarnExpression() const { return WarnExpression; }
    const QString &GetWarnMess() const { return WarnMess; }

    std::unique_ptr<VarData> Value;
    std::unique_ptr<VarData> LookupText; // the name a lookup found for the value
    QString Caption;
    QString BaseDate;
    QString CheckExpression;
    QString CheckFailedMess;
    QString WarnExpression;
    QString WarnMess;
    QString DefaultValue;
    bool Resolved = false; // the value is a found key and needs no lookup
    qint32 DataType = 0;
    bool Required = false;
    qint32 LookupSource = 0;
    bool LookupForced = false;
    qint32 AkOtsinguKonto = -1;
    bool Hidden = false;

private:
    QString FName;
};

// A variable whose value the user is asked for in the input dialog.
class InteractiveInputVar : public ContInpVar
{
public:
    InteractiveInputVar(const QString &name, qint32 valueType, const QString &caption, qint32 declaredType,
        bool required, const QString &baseDate, qint32 lookupSource, bool lookupForced, qint32 akOtsinguKonto,
        bool hidden);
};

// The definition of one parameter of a designed report, as the report's
// definitions list them.
struct AruParamDef {
    QString Name;
    qint32 ValueType = vtText;
    QString Caption;
    qint32 DeclaredType = vtText; // vtText or vtDate
    qint32 LookupSource = 0; // the finder's lookup kind; 0 none
    QString FilterColumns; // the report column or columns restricted, ";" between
    qint32 Flag = 0; // 1 text and date columns, 0 numeric id columns
    QString Table; // joined for the restriction; empty: a column of the report's own
    QString Alias; // the joined table's name in the query; empty: Table
    QString JoinField; // of the report's rows
    QString JoinedField; // of the joined table
};

// One report parameter asked before the report runs: never required, no
// base date, no forced lookup, not hidden.
class AruParam : public InteractiveInputVar
{
public:
    explicit AruParam(const AruParamDef &definition);

    QString FilterColumns;
    qint32 Flag = 0;
    QString Table;
    QString Alias;
    QString JoinField;
    QString JoinedField;
};

// An owning list of one group's input variables, found by exact name.
template <class T> class ContInputList : public TIdDyn_mas<T, QString>
{
public:
    ContInputList()
        : TIdDyn_mas<T, QString>(true)
    {
    }
};
