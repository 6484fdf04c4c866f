#pragma once

// Screen-form descriptions: how one transaction kind of a warehouse or cash
// document looks and behaves (head fields, extra variables, row grids), and
// their stream, the content of an "eff" file and of EKRAANIVORMID.VORM_SISU.
//
// The stream carries no class tag: a warehouse description is read by an
// LDokForm, a cash description by an RDokForm.
//
// Reading is strict where the stream allows it: every text length and list
// count is checked against what is left of the stream, and a damaged or
// short stream stops with EStreamFormatError "Wrong file format" instead of
// reading past its end. A description or a record of a newer format than
// this program writes stops with EFormDescVersionError.

#include "common/docdesc/descstream.h"
#include "common/shell/dynmas.h"
#include "common/shell/streamstring.h"
#include "platform/rtl/datetime.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace screenform_text
{
inline const char *const NewerFormat = "Vormikirjelduse formaat on uuem kui kasutatav programm";
inline const char *const VersionMarker = "VER$INF_FORMDESC";
} // namespace screenform_text

// The format version this program writes and the newest it reads.
inline constexpr int kFormDescVersion = 2;

// A description or a record written by a newer program.
class EFormDescVersionError : public EAppError
{
public:
    EFormDescVersionError();
};

// Checks an element count read at the stream's position against the bytes
// left, given the fewest bytes one element can take. Raises "Wrong file
// format" for a negative count or one the rest of the stream cannot hold.
qint32 ReadFormStreamCount(QIODevice &stream, qint64 minElementBytes);

// A keyed owning list that writes itself as an int32 count followed by its
// elements. Loading replaces the elements only when the whole list was read;
// after an error the list is as it was.
template <class T> class TStoredIdDyn_mas : public TIdDyn_mas<T, QString>
{
public:
    TStoredIdDyn_mas()
        : TIdDyn_mas<T, QString>(true)
    {
    }

    // Takes ownership; returns the element.
    T *Add(std::unique_ptr<T> element)
    {
        T *raw = element.get();
        this->Insert(raw, -1);
        element.release();
        return raw;
    }

    void SaveToStream(QIODevice &stream) const;

    void LoadFromStream(QIODevice &stream)
    {
        const qint32 count = ReadFormStreamCount(stream, T::MinStreamBytes);
        std::vector<std::unique_ptr<T>> read;
        for (qint32 i = 0; i < count; ++i) {
            auto element = std::make_unique<T>();
            element->LoadFromStream(stream);
            read.push_back(std::move(element));
        }
        this->Clear();
        for (auto &element : read)
            Add(std::move(element));
    }
};

// One head field of the document.
class TFormControlDesc
{
public:
    // The fewest bytes of a stored field: four empty texts and three flags.
    static constexpr qint64 MinStreamBytes = 4 * 4 + 3;

    TFormControlDesc();
    // FieldName, Label and SysName all set to name.
    explicit TFormControlDesc(const QString &name);
    TFormControlDesc(const QString &fieldName, const QString &label, const QString &sysName, bool visible,
        bool enabled, const QString &formula, bool required, bool autoCalc);
    virtual ~TFormControlDesc() = default;

    void SetValues(const QString &fieldName, const QString &label, const QString &sysName, bool visible,
        bool enabled, const QString &formula, bool required, bool autoCalc);

    virtual void SaveToStream(QIODevice &stream) const;
    virtual void LoadFromStream(QIODevice &stream);
    virtual const QString &GetKey() const { return SysName; }
    // Values to their defaults; the versions stay.
    virtual void Clear();

    int ReadVersion = -1; // -1 until a record with a version marker is read
    int Version = kFormDescVersion;
    QString FieldName;
    QString Label;
    QString SysName;
    QString CalcFormula;
    bool Visible = false;
    bool Enabled = true;
    bool Required = false;
    bool AutoCalc = false;
};

enum TColumnAlign { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

// One column of a grid.
class TGridColDesc : public TFormControlDesc
{
public:
    static constexpr qint64 MinStreamBytes = TFormControlDesc::MinStreamBytes + 2 * 4;

    TGridColDesc();
    explicit TGridColDesc(const QString &name);
    TGridColDesc(const QString &fieldName, const QString &label, const QString &sysName, bool visible,
        bool enabled, int align, int width, const QString &formula, bool required);

    // All values; AutoCalc false.
    void SetValues(const QString &fieldName, const QString &label, const QString &sysName, bool visible,
        bool enabled, int align, int width, const QString &formula, bool required);

    void SaveToStream(QIODevice &stream) const override;
    void LoadFromStream(QIODevice &stream) override;
    void Clear() override;

    int Align = kAlignLeft;
    int Width = 64;
};

// One extra variable the document computes.
class TVariableDesc
{
public:
    // SysName, CalcFormula and DataType of an unversioned record.
    static constexpr qint64 MinStreamBytes = 3 * 4;

    TVariableDesc();
    TVariableDesc(const QString &sysName, const QString &formula, int dataType, bool autoCalc);
    virtual ~TVariableDesc() = default;

    void SetValues(const QString &sysName, const QString &formula, int dataType, bool autoCalc);

    virtual void SaveToStream(QIODevice &stream) const;
    virtual void LoadFromStream(QIODevice &stream);
    virtual const QString &GetKey() const { return SysName; }
    virtual void Clear();

    int ReadVersion = -1;
    int Version = kFormDescVersion;
    QString SysName;
    QString CalcFormula;
    bool AutoCalc = false;
    int DataType = 0; // the type codes of the tagged values: 0 undefined ... 6 date and time
};

// One grid of rows.
class TGridDesc
{
public:
    // Three texts, the SQL text, two flags and the column count.
    static constexpr qint64 MinStreamBytes = 4 * 4 + 2 + 4;

    TGridDesc();
    TGridDesc(const QString &gridName, const QString &depName);
    virtual ~TGridDesc() = default;

    virtual void SaveToStream(QIODevice &stream) const;
    virtual void LoadFromStream(QIODevice &stream);
    // Texts empty, SQL and columns emptied, flags to their defaults.
    virtual void Clear();
    const QString &GetKey() const { return DepName; }

    // As TDocFormDesc::DefineControl, on the columns.
    TGridColDesc *DefineColumn(const QString &name, const QString &label, const QString &sysName,
        bool visible, bool enabled, int align, int width, bool update, const QString &formula, bool required);
    TGridColDesc *FindColumn(const QString &sysName);
    int IndexOfColumn(const QString &sysName);
    TGridColDesc *FindOrAddColumn(const QString &name);
    // A column named UUS_COL<i> with the lowest free i up to 99999; its index,
    // -1 when every name is taken.
    int NewColumn();
    void FillColumnList(QStringList &list, const QString &separator) const;

    QString GridName;
    QString TableCaption;
    QString DepName; // the key; for warehouse documents the row table's name
    bool GridEnabled = true; // rows entered by hand
    bool GridIsVisible = false;
    QStringList SQL;
    TStoredIdDyn_mas<TGridColDesc> Columns;
};

// A description with head fields and variables.
class TDocFormDesc
{
public:
    TDocFormDesc();
    virtual ~TDocFormDesc() = default;
    TDocFormDesc(const TDocFormDesc &) = delete;
    TDocFormDesc &operator=(const TDocFormDesc &) = delete;

    // Sets Changed to today when writing the current format.
    void SaveToStream(QIODevice &stream);
    // A sequential device is read to its end first, so that every count can
    // be checked against what is left. On an error, what was read before it
    // stays in the description (every list is either replaced whole or kept).
    void LoadFromStream(QIODevice &stream);

    // Deletes the fields; Caption empty, ReadVersion 0, Version 2, Created
    // today, Changed 1991-01-01. Name, Description and Variables stay.
    virtual void Clear();
    virtual bool IsFieldEnabled(const QString &fieldName, const QString &gridName);
    // Whether a value may be put into the field ("On kasutatav"): with an
    // empty table name a head field whose FieldName matches, else a column
    // of the grid of that table. Visibility plays no part.
    virtual bool IsFieldUsable(const QString &fieldName, const QString &tableName) const;

    // Looks up a field whose SysName equals name; appends one when none,
    // overwrites it when update is set, else leaves it as it is.
    TFormControlDesc *DefineControl(const QString &name, const QString &label, const QString &sysName,
        bool visible, bool enabled, bool update, const QString &formula, bool required);
    TFormControlDesc *FindControl(const QString &sysName);
    // Appends without looking for an existing variable of that name.
    TVariableDesc *AddVariable(const QString &sysName, int dataType, const QString &formula);
    TVariableDesc *FindVariable(const QString &sysName);
    // A field UUS_VALI<i> / variable UUS_MUUTUJA<i> with the lowest free i
    // (up to 9999); its index.
    int NewControl();
    int NewVariable();
    // FieldName, Label and SysName of each field, joined by separator.
    void FillControlList(QStringList &list, const QString &separator) const;
    void FillVariableList(QStringList &list) const;

    QString Caption;
    QString Name;
    rtl::TDateTime Created = 0;
    rtl::TDateTime Changed = 0;
    QString Description;
    int ReadVersion = 0;
    int Version = kFormDescVersion;
    TStoredIdDyn_mas<TFormControlDesc> Controls;
    TStoredIdDyn_mas<TVariableDesc> Variables;

protected:
    // The parts a derived class writes and reads after the variables.
    virtual void SaveParts(QIODevice &stream) const;
    virtual void LoadParts(QIODevice &stream);

private:
    void LoadRecord(QIODevice &stream);
};

// A description that also has grids.
class TDocFormDescGrids : public TDocFormDesc
{
public:
    TDocFormDescGrids();

    void Clear() override;
    // With an empty grid name a head field's Enabled; otherwise the Enabled
    // of the first column of that grid whose FieldName (not SysName) matches.
    bool IsFieldEnabled(const QString &fieldName, const QString &gridName) override;
    bool IsFieldUsable(const QString &fieldName, const QString &tableName) const override;

    // Looks up a grid whose DepName equals name; appends one named
    // name / depName when none.
    TGridDesc *DefineGrid(const QString &name, const QString &depName);
    TGridDesc *FindGrid(const QString &depName);
    void FillGridList(QStringList &list) const;

    TStoredIdDyn_mas<TGridDesc> Grids;

protected:
    void SaveParts(QIODevice &stream) const override;
    void LoadParts(QIODevice &stream) override;
};

// Warehouse documents (document class 2).
class LDokForm : public TDocFormDescGrids
{
public:
    static constexpr int ReservedBytes = 40;

    LDokForm();

    void Clear() override;
    // The built-in form: direction 1 the sales variant, any other the purchase
    // variant.
    void MakeDefault(int direction);

    bool MuudabLadu = true;
    bool MuudabBronni = false;
    bool TahabLaekumist = true;
    bool TahabTasumist = false;
    bool Ymarda = true;
    QByteArray Reserved; // written back as read

protected:
    void SaveParts(QIODevice &stream) const override;
    void LoadParts(QIODevice &stream) override;
};

// Cash documents (document class 1).
class RDokForm : public TDocFormDesc
{
public:
    RDokForm();

    void Clear() override;
    // The built-in cash-document form.
    void MakeDefault();

    bool Sularaha = true;

protected:
    void SaveParts(QIODevice &stream) const override;
    void LoadParts(QIODevice &stream) override;
};

template <class T> void TStoredIdDyn_mas<T>::SaveToStream(QIODevice &stream) const
{
    TDescStreamWriter(stream).WriteInt(this->Count());
    for (const T *element : *this)
        element->SaveToStream(stream);
}
