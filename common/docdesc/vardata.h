#pragma once

#include "platform/rtl/datetime.h"

#include <QString>
#include <QtGlobal>

// The type codes of a variable's value. Posting and screen-form descriptions
// store these numbers for their variables' types.
enum TVarType : qint32 {
    vtUndefined = 0,
    vtInt = 1,
    vtFloat = 2,
    vtDate = 3,
    vtText = 4,
    vtTime = 5,
    vtDateTime = 6,
};

inline constexpr qint32 VarTypeCount = 7;

// The designers' label of a type code ("Defineerimata", "Täisarv", ...);
// empty for a code outside 0 to 6.
QString VarTypeLabel(qint32 type);

// The type a date-time number deserves: time when it has no whole part,
// date when it has no fraction, date-time otherwise.
qint32 ClassifyDateTime(rtl::TDateTime value);

// One typed value of a template or document variable. The first value stored
// into an undefined one fixes its type; afterwards every value stored is
// converted to that type, and reading converts on the way out. Text
// conversions follow rtl::formatSettings(). Conversions between numbers never
// pass through text, so a number handed from one variable to another keeps
// every bit.
//
// A setter clears first, so one that fails leaves the value without a value
// under its type.
class VarData
{
public:
    VarData();
    explicit VarData(qint32 type);
    VarData(const VarData &source);
    VarData &operator=(const VarData &source);
    virtual ~VarData();

    virtual void Clear();
    virtual VarData &SetNull();
    virtual VarData &SetText(const QString &text);
    virtual VarData &SetInt(const qint32 &value);
    virtual VarData &SetFloat(const double &value);
    virtual VarData &SetDateTime(const rtl::TDateTime &value);
    virtual VarData &Assign(const VarData &source);
    virtual qint32 AsInt() const;
    virtual double AsDouble() const;
    virtual QString AsText() const;
    virtual rtl::TDateTime AsDateTime() const;

    qint32 Type() const { return FType; }
    bool HasValue() const { return FHasValue; }
    bool IsNull() const { return FIsNull; }

protected:
    bool Empty() const { return !FHasValue || FIsNull; }

    bool FHasValue = false;
    bool FIsNull = false;
    qint32 FType = vtUndefined;
    union {
        qint32 FInt;
        double FDouble;
    };
    QString FText; // only for the text type
};
