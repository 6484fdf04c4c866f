#pragma once

#include "platform/db/dberror.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>

class QIODevice;

namespace db
{

class DataSet;

// A readable Estonian caption made from a column's name, for the fields no
// window gave a caption: "PANGA_VIIDE" and "PangaViide" read "Panga viide",
// "DOK_KUUP" "Dokumendi kuupäev"; the abbreviations the schema uses are
// written out, the ones a bookkeeper knows as they are ("KM", "EUR").
QString CaptionFromName(const QString &name);
// The row's keys ("ID", "ARVE_ID", "LisaGrId2") and its bookkeeping of who
// made or last changed it ("MADE", "MADE_BY", "LAST_MOD_BY"): grids leave such
// a column out unless a window gave it a caption, but for a key that is a code
// a user reads (an article's `ART_ID`, a text).
bool IsKeyName(const QString &name);
bool IsBookkeepingName(const QString &name);

enum class FieldType {
    Unknown,
    SmallInt, // int16
    Integer, // int32
    BigInt, // int64
    Float, // double, also NUMERIC/DECIMAL with a scale
    String, // CHAR/VARCHAR
    Date,
    Time,
    DateTime, // TIMESTAMP
    Boolean,
    Memo, // text blob
    Blob, // binary blob
};

// Description of one column, as a query reports it or a memory table is
// given it.
struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // characters of a string column
    int scale = 0; // decimals of a NUMERIC/DECIMAL column (0 otherwise)
    bool required = false;
};

// One column of a dataset, reading and writing the value of the dataset's
// current row (or of the row being edited). Values are held as QVariant; an
// invalid QVariant is NULL. Setting a value needs the dataset in edit or
// insert state.
class Field
{
public:
    Field(DataSet *owner, const FieldDef &def, int index);

    const QString &FieldName() const { return m_def.name; }
    FieldType DataType() const { return m_def.type; }
    int Size() const { return m_def.size; }
    int Scale() const { return m_def.scale; }
    int Index() const { return m_index; }
    DataSet *dataSet() const { return m_owner; }
    const FieldDef &def() const { return m_def; }
    // The caption a user reads: the DisplayLabel, else one made from the name.
    QString DisplayName() const
    {
        return DisplayLabel.isEmpty() ? CaptionFromName(m_def.name) : DisplayLabel;
    }
    // The DisplayLabel, else the name: how files and stored settings name a
    // field, which must not change with the way captions are made.
    const QString &LabelOrName() const { return DisplayLabel.isEmpty() ? m_def.name : DisplayLabel; }
    // Its value comes from another dataset (DataSet::AddLookupField); never set.
    bool IsLookup() const { return m_lookup; }
    // Its value comes from the dataset's OnCalcFields (DataSet::AddCalcField);
    // set only there.
    bool IsCalculated() const { return m_calc; }

    // Presentation and rules, as the data modules set them.
    QString DisplayLabel; // column title; made from the field name when empty
    int DisplayWidth = 0; // characters; 0 = from the size
    QString DisplayFormat; // numbers: "#,##0.00"; dates: "dd.MM.yyyy"
    bool Visible = true;
    bool ReadOnly = false;
    bool Required = false;

    bool IsNull() const;
    QVariant Value() const;
    void setValue(const QVariant &v);
    void Clear(); // set NULL

    // Typed reads; NULL reads as 0, empty text, null date, false. A value that
    // cannot be converted raises DbError naming the field.
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const { return AsFloat(); }
    QString AsString() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;

    void setAsInteger(int v) { setValue(v); }
    void setAsLargeInt(qint64 v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsString(const QString &v); // empty text into a non-string field = NULL
    void setAsDate(const QDate &v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
    void setAsDateTime(const QDateTime &v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
    void setAsBoolean(bool v) { setValue(v); }
    void setAsBytes(const QByteArray &v) { setValue(v); }

    // Blob access as a stream: a reading device over the stored bytes, or a
    // writing device whose bytes become the field's value when it is closed
    // or destroyed. The caller owns the device.
    std::unique_ptr<QIODevice> CreateBlobStream(bool forWriting);

    // Text shown in a grid (display) or in an editor (display = false).
    // OnGetText replaces the default; OnSetText receives typed text.
    QString Text(bool display = true) const;
    void setText(const QString &text);
    std::function<QString(const Field &, bool display)> OnGetText;
    std::function<void(Field &, const QString &text)> OnSetText;
    std::function<void(Field &)> OnValidate; // before a new value is stored
    std::function<void(Field &)> OnChange; // after a new value is stored

    // Converts a value to the field's type; raises DbError naming the field
    // when it cannot be converted.
    QVariant convert(const QVariant &v) const;

private:
    friend class DataSet;
    QString errorText(const QString &message) const; // "ds: Field 'X': message"
    QString plainError(const QString &message) const; // "ds: message"
    [[noreturn]] void accessError(const char *type) const;
    QString valueText(const QVariant &v) const;

    DataSet *m_owner;
    FieldDef m_def;
    int m_index;
    bool m_lookup = false;
    bool m_calc = false;
};

// FormatFloat of the older programs: "#,##0.00", sections "pos;neg;zero",
// quoted literals; separators from rtl::formatSettings().
QString formatFloat(const QString &format, double value);
// FormatDateTime of the older programs: d dd ddd dddd, m mm mmm mmmm (minutes
// right after an hour), n nn, yy yyyy, h hh, s ss, zzz, "/" and ":" as the
// settings' separators; letters in either case.
QString formatDateTime(const QString &format, const QDateTime &value);
// Orders two field values: NULL first, numbers by value, dates by time, texts
// by code point. Returns <0, 0, >0.
int compareValues(const QVariant &a, const QVariant &b);

} // namespace db
