/*
 * Keeps the description of a document screen form, with its controls, variables and, in some form
 * classes, grids of columns, and moves it between memory and a stream. TDocFormDesc writes the
 * common part and then calls SaveParts, where derived forms add their grids and flags; LoadRecord
 * and LoadParts follow the same order back. Nested records open readers and writers of their own
 * on the same device and so depend on its shared position. Forms, controls, columns and variables
 * carry versions, and records too old to hold AutoCalc get false. The other methods find, define,
 * name and list these elements.
 */
#include "common/docdesc/screenform.h"

#include "common/docdesc/descstream.h"
#include "common/shell/datekeywords.h"
#include "common/shell/language.h"

#include <QBuffer>

namespace
{

// Reads the version marker of a field or variable record, or the first
// text when the record has none; a record of a newer version is refused,
// since what follows its known values cannot be told apart from the next record.
QString sfReadVersionHead(QIODevice &stream, int &readVersion)
{
    // The caller already has a reader on this device and goes on with it afterwards, so both must
    // work from the device's own position without reading ahead.
    TDescStreamReader in(stream);
    QString text = in.ReadText();
    // Without a marker the text just read is already the record's first field, and readVersion
    // stays as the caller had it, -1 in a newly made object.
    if (text != QLatin1String(screenform_text::VersionMarker)) return text;
    readVersion = in.ReadInt();
    if (readVersion > kFormDescVersion) throw EFormDescVersionError();
    return in.ReadText();
}

void sfWriteVersionHead(QIODevice &stream, int version)
{
    // Version 1 is written as an unmarked record. The callers leave out AutoCalc under the
    // matching test, Version > 1, and the two must agree.
    if (version <= 1) return;
    TDescStreamWriter out(stream);
    out.WriteText(QString::fromLatin1(screenform_text::VersionMarker));
    out.WriteInt(version);
}

// Gives both dates of a form of version 1, which stores none, and Changed of a cleared form until
// it is saved as version 2 or later.
rtl::TDateTime sfOldFormDate()
{
    return rtl::toDateTime(QDate(1991, 1, 1));
}

rtl::TDateTime sfToday()
{
    return rtl::toDateTime(Today());
}

template <class T> T *sfFindBySysName(TStoredIdDyn_mas<T> &list, const QString &sysName)
{
    // Null when the list has no such key. The list keeps ownership of what is returned.
    return list.FindObject(sysName);
}

QString sfListLine(const TFormControlDesc &control, const QString &separator)
{
    return control.FieldName + separator + control.Label + separator + control.SysName;
}

} // namespace

EFormDescVersionError::EFormDescVersionError()
    : EAppError(_(QString::fromUtf8(screenform_text::NewerFormat)))
{
}

qint32 ReadFormStreamCount(QIODevice &stream, qint64 minElementBytes)
{
    TDescStreamReader in(stream);
    return in.ReadCount(minElementBytes);
}

// --- TFormControlDesc ------------------------------------------------------

TFormControlDesc::TFormControlDesc()
{
    Clear();
    // Clear leaves the versions alone, so the constructor has to set them. -1 stands for a record
    // without a version marker.
    ReadVersion = -1;
    Version = kFormDescVersion;
}

TFormControlDesc::TFormControlDesc(const QString &name)
    : TFormControlDesc()
{
    // One name serves as field, label and system name. The control starts hidden but enabled, as
    // Clear left it.
    FieldName = name;
    Label = name;
    SysName = name;
}

TFormControlDesc::TFormControlDesc(const QString &fieldName, const QString &label, const QString &sysName,
    bool visible, bool enabled, const QString &formula, bool required, bool autoCalc)
    : TFormControlDesc()
{
    TFormControlDesc::SetValues(fieldName, label, sysName, visible, enabled, formula, required, autoCalc);
}

void TFormControlDesc::SetValues(const QString &fieldName, const QString &label, const QString &sysName,
    bool visible, bool enabled, const QString &formula, bool required, bool autoCalc)
{
    FieldName = fieldName;
    Label = label;
    SysName = sysName;
    Visible = visible;
    Enabled = enabled;
    CalcFormula = formula;
    Required = required;
    AutoCalc = autoCalc;
}

void TFormControlDesc::Clear()
{
    FieldName.clear();
    Label.clear();
    SysName.clear();
    CalcFormula.clear();
    Visible = false;
    Enabled = true;
    Required = false;
    AutoCalc = false;
}

void TFormControlDesc::SaveToStream(QIODevice &stream) const
{
    TDescStreamWriter out(stream);
    // The head has to come before FieldName, since the reader decides by the first text whether
    // the record is marked.
    sfWriteVersionHead(stream, Version);
    out.WriteText(FieldName);
    out.WriteText(Label);
    out.WriteText(SysName);
    out.WriteText(CalcFormula);
    out.WriteFlag(Visible);
    out.WriteFlag(Enabled);
    out.WriteFlag(Required);
    if (Version > 1) out.WriteFlag(AutoCalc);
}

void TFormControlDesc::LoadFromStream(QIODevice &stream)
{
    TDescStreamReader in(stream);
    // An unmarked record does not set ReadVersion, so it must be -1 on entry, as the constructor
    // leaves it, for the record to count as version 1.
    FieldName = sfReadVersionHead(stream, ReadVersion);
    Label = in.ReadText();
    SysName = in.ReadText();
    CalcFormula = in.ReadText();
    Visible = in.ReadFlag();
    Enabled = in.ReadFlag();
    Required = in.ReadFlag();
    // Reading the flag from an unmarked record would take the first byte of what follows, such as
    // Align in a grid column, and shift everything after it.
    AutoCalc = ReadVersion < 2 ? false : in.ReadFlag();
}

// --- TGridColDesc ----------------------------------------------------------

TGridColDesc::TGridColDesc()
{
    TGridColDesc::Clear();
}

TGridColDesc::TGridColDesc(const QString &name)
    : TFormControlDesc(name)
{
}

TGridColDesc::TGridColDesc(const QString &fieldName, const QString &label, const QString &sysName,
    bool visible, bool enabled, int align, int width, const QString &formula, bool required)
{
    TGridColDesc::SetValues(fieldName, label, sysName, visible, enabled, align, width, formula, required);
}

void TGridColDesc::SetValues(const QString &fieldName, const QString &label, const QString &sysName,
    bool visible, bool enabled, int align, int width, const QString &formula, bool required)
{
    // A column set this way has AutoCalc turned off, also one that was loaded with it on.
    TFormControlDesc::SetValues(fieldName, label, sysName, visible, enabled, formula, required, false);
    Align = align;
    Width = width;
}

void TGridColDesc::Clear()
{
    TFormControlDesc::Clear();
    Align = kAlignLeft;
    Width = 64;
}

void TGridColDesc::SaveToStream(QIODevice &stream) const
{
    TDescStreamWriter out(stream);
    // The base part goes first because it starts with the version head. Align and Width belong to
    // all versions of the record, so the load reads them without a test.
    TFormControlDesc::SaveToStream(stream);
    out.WriteInt(Align);
    out.WriteInt(Width);
}

void TGridColDesc::LoadFromStream(QIODevice &stream)
{
    TDescStreamReader in(stream);
    TFormControlDesc::LoadFromStream(stream);
    Align = in.ReadInt();
    Width = in.ReadInt();
}

// --- TVariableDesc ---------------------------------------------------------

TVariableDesc::TVariableDesc()
{
    Clear();
    ReadVersion = -1;
    Version = kFormDescVersion;
}

TVariableDesc::TVariableDesc(const QString &sysName, const QString &formula, int dataType, bool autoCalc)
    : TVariableDesc()
{
    TVariableDesc::SetValues(sysName, formula, dataType, autoCalc);
}

void TVariableDesc::SetValues(const QString &sysName, const QString &formula, int dataType, bool autoCalc)
{
    SysName = sysName;
    CalcFormula = formula;
    DataType = dataType;
    AutoCalc = autoCalc;
}

void TVariableDesc::Clear()
{
    SysName.clear();
    CalcFormula.clear();
    AutoCalc = false;
    DataType = 0;
}

void TVariableDesc::SaveToStream(QIODevice &stream) const
{
    TDescStreamWriter out(stream);
    sfWriteVersionHead(stream, Version);
    out.WriteText(SysName);
    out.WriteText(CalcFormula);
    out.WriteInt(DataType);
    if (Version > 1) out.WriteFlag(AutoCalc);
}

void TVariableDesc::LoadFromStream(QIODevice &stream)
{
    TDescStreamReader in(stream);
    // The first text is SysName here, so an unmarked variable must not be named like the marker.
    SysName = sfReadVersionHead(stream, ReadVersion);
    CalcFormula = in.ReadText();
    DataType = in.ReadInt();
    AutoCalc = ReadVersion < 2 ? false : in.ReadFlag();
}

// --- TGridDesc -------------------------------------------------------------

TGridDesc::TGridDesc()
{
    TGridDesc::Clear();
}

TGridDesc::TGridDesc(const QString &gridName, const QString &depName)
    : TGridDesc()
{
    GridName = gridName;
    DepName = depName;
}

void TGridDesc::Clear()
{
    GridName.clear();
    TableCaption.clear();
    DepName.clear();
    // A new grid is enabled but not visible, the same start as a control's.
    GridEnabled = true;
    GridIsVisible = false;
    SQL.clear();
    Columns.Clear();
}

void TGridDesc::SaveToStream(QIODevice &stream) const
{
    TDescStreamWriter out(stream);
    out.WriteText(GridName);
    out.WriteText(TableCaption);
    out.WriteText(DepName);
    // The query lines go out as one text and are split again on load.
    out.WriteText(StringListText(SQL));
    out.WriteFlag(GridEnabled);
    out.WriteFlag(GridIsVisible);
    // The grid itself has no version, so the layout above is fixed; the columns carry their own.
    Columns.SaveToStream(stream);
}

void TGridDesc::LoadFromStream(QIODevice &stream)
{
    TDescStreamReader in(stream);
    GridName = in.ReadText();
    TableCaption = in.ReadText();
    DepName = in.ReadText();
    SQL = StringListFromText(in.ReadText());
    GridEnabled = in.ReadFlag();
    GridIsVisible = in.ReadFlag();
    Columns.LoadFromStream(stream);
}

TGridColDesc *TGridDesc::DefineColumn(const QString &name, const QString &label, const QString &sysName,
    bool visible, bool enabled, int align, int width, bool update, const QString &formula, bool required)
{
    TGridColDesc *column = FindColumn(name);
    if (!column)
        return Columns.Add(std::make_unique<TGridColDesc>(
            name, label, sysName, visible, enabled, align, width, formula, required));
    // With update false an existing column is returned as it stands, so defining columns after a
    // load does not overwrite what was loaded.
    if (update) column->SetValues(name, label, sysName, visible, enabled, align, width, formula, required);
    return column;
}

TGridColDesc *TGridDesc::FindColumn(const QString &sysName)
{
    return sfFindBySysName(Columns, sysName);
}

int TGridDesc::IndexOfColumn(const QString &sysName)
{
    return Columns.IndexOf(sysName);
}

TGridColDesc *TGridDesc::FindOrAddColumn(const QString &name)
{
    if (TGridColDesc *column = FindColumn(name)) return column;
    return Columns.Add(std::make_unique<TGridColDesc>(name));
}

int TGridDesc::NewColumn()
{
    // Takes the lowest free number: with UUS_COL1 and UUS_COL3 present the new column is UUS_COL2.
    // FindOrAddColumn then adds it, because the name was just found missing.
    for (int i = 1; i <= 99999; ++i) {
        const QString name = QStringLiteral("UUS_COL") + QString::number(i);
        if (!FindColumn(name)) return Columns.IndexOf(FindOrAddColumn(name));
    }
    // All 99999 names are in use and nothing was added, so the caller must test for -1 before
    // using the result as an index.
    return -1;
}

void TGridDesc::FillColumnList(QStringList &list, const QString &separator) const
{
    list.clear();
    for (const TGridColDesc *column : Columns)
        list << sfListLine(*column, separator);
}

// --- TDocFormDesc ----------------------------------------------------------

TDocFormDesc::TDocFormDesc()
{
    // A virtual call from a constructor does not reach a derived class, so the derived forms run
    // their own Clear in their constructors. The common part is then cleared again, which changes
    // nothing.
    TDocFormDesc::Clear();
}

void TDocFormDesc::Clear()
{
    Controls.Clear();
    Caption.clear();
    ReadVersion = 0;
    Version = kFormDescVersion;
    Created = sfToday();
    Changed = sfOldFormDate();
}

// Writes from the device's current position and does not empty it first. Nothing in the stream
// tells which form class wrote it, so it has to be loaded into the same class.
void TDocFormDesc::SaveToStream(QIODevice &stream)
{
    TDescStreamWriter out(stream);
    out.WriteText(Caption);
    out.WriteText(Name);
    out.WriteInt(Version);
    if (Version > 1) {
        // Changed moves only when it is also written; a form saved as version 1 keeps the date it
        // had in memory.
        Changed = sfToday();
        out.WriteDate(Created);
        out.WriteDate(Changed);
        out.WriteText(Description);
    }
    Controls.SaveToStream(stream);
    Variables.SaveToStream(stream);
    // The derived parts come last, so the common part has the same layout for all form classes.
    SaveParts(stream);
}

void TDocFormDesc::LoadFromStream(QIODevice &stream)
{
    // A random-access device is read from its current position, with no seek to the start.
    if (!stream.isSequential()) {
        LoadRecord(stream);
        return;
    }
    // The nested loads use several readers and may ask how many bytes remain, which suits a buffer
    // of known size. readAll takes all the device has, also anything that follows the form.
    QByteArray image = stream.readAll();
    QBuffer buffer(&image);
    buffer.open(QIODevice::ReadOnly);
    LoadRecord(buffer);
}

void TDocFormDesc::LoadRecord(QIODevice &stream)
{
    TDescStreamReader in(stream);
    Caption = in.ReadText();
    Name = in.ReadText();
    ReadVersion = in.ReadInt();
    if (ReadVersion <= 1) {
        Created = sfOldFormDate();
        Changed = sfOldFormDate();
    } else {
        // The version stands after two texts, so a refused form has already replaced Caption, Name
        // and ReadVersion, while the lists are untouched. The test must come before the dates,
        // where a newer layout may differ.
        if (ReadVersion > kFormDescVersion) throw EFormDescVersionError();
        Created = in.ReadDate();
        Changed = in.ReadDate();
        Description = in.ReadText();
    }
    Controls.LoadFromStream(stream);
    Variables.LoadFromStream(stream);
    LoadParts(stream);
}

// A plain form has nothing beyond the common part, so this writes nothing and LoadParts reads
// nothing.
void TDocFormDesc::SaveParts(QIODevice &) const
{
}

void TDocFormDesc::LoadParts(QIODevice &)
{
}

bool TDocFormDesc::IsFieldEnabled(const QString &fieldName, const QString &)
{
    const TFormControlDesc *control = FindControl(fieldName);
    // An unknown field counts as disabled.
    return control && control->Enabled;
}

bool TDocFormDesc::IsFieldUsable(const QString &fieldName, const QString &tableName) const
{
    // A form without grids has no tables, so a table name gives false here.
    if (!tableName.isEmpty()) return false;
    // FieldName is compared exactly and the first match decides: if it is disabled the result is
    // false, even when a later control has the same field enabled.
    for (const TFormControlDesc *control : Controls)
        if (control->FieldName == fieldName) return control->Enabled;
    return false;
}

TFormControlDesc *TDocFormDesc::DefineControl(const QString &name, const QString &label,
    const QString &sysName, bool visible, bool enabled, bool update, const QString &formula, bool required)
{
    TFormControlDesc *control = FindControl(name);
    if (!control)
        return Controls.Add(std::make_unique<TFormControlDesc>(
            name, label, sysName, visible, enabled, formula, required, false));
    // AutoCalc is passed as false, so an update also turns it off.
    if (update) control->SetValues(name, label, sysName, visible, enabled, formula, required, false);
    return control;
}

TFormControlDesc *TDocFormDesc::FindControl(const QString &sysName)
{
    return sfFindBySysName(Controls, sysName);
}

TVariableDesc *TDocFormDesc::AddVariable(const QString &sysName, int dataType, const QString &formula)
{
    // Adds without looking for an existing variable, unlike DefineControl; a caller that is not
    // sure asks FindVariable first.
    return Variables.Add(std::make_unique<TVariableDesc>(sysName, formula, dataType, false));
}

TVariableDesc *TDocFormDesc::FindVariable(const QString &sysName)
{
    return sfFindBySysName(Variables, sysName);
}

int TDocFormDesc::NewControl()
{
    QString name;
    // If all 9999 names are taken the loop ends without a break and UUS_VALI9999 is used again,
    // whereas NewColumn returns -1.
    for (int i = 1; i <= 9999; ++i) {
        name = QStringLiteral("UUS_VALI") + QString::number(i);
        if (!FindControl(name)) break;
    }
    auto control = std::make_unique<TFormControlDesc>();
    // FieldName and Label stay empty, unlike in a new grid column, which gets its name in all
    // three.
    control->SysName = name;
    return Controls.IndexOf(Controls.Add(std::move(control)));
}

int TDocFormDesc::NewVariable()
{
    QString name;
    for (int i = 1; i <= 9999; ++i) {
        name = QStringLiteral("UUS_MUUTUJA") + QString::number(i);
        if (!FindVariable(name)) break;
    }
    auto variable = std::make_unique<TVariableDesc>();
    // The new variable starts with no formula, data type 0 and AutoCalc off.
    variable->SysName = name;
    return Variables.IndexOf(Variables.Add(std::move(variable)));
}

void TDocFormDesc::FillControlList(QStringList &list, const QString &separator) const
{
    list.clear();
    for (const TFormControlDesc *control : Controls)
        list << sfListLine(*control, separator);
}

void TDocFormDesc::FillVariableList(QStringList &list) const
{
    list.clear();
    for (const TVariableDesc *variable : Variables)
        list << variable->SysName;
}

// --- TDocFormDescGrids -----------------------------------------------------

TDocFormDescGrids::TDocFormDescGrids()
{
    TDocFormDescGrids::Clear();
}

void TDocFormDescGrids::Clear()
{
    Grids.Clear();
    TDocFormDesc::Clear();
}

bool TDocFormDescGrids::IsFieldEnabled(const QString &fieldName, const QString &gridName)
{
    // An empty grid name means the form's own controls.
    if (gridName.isEmpty()) return TDocFormDesc::IsFieldEnabled(fieldName, gridName);
    const TGridDesc *grid = FindGrid(gridName);
    if (!grid) return false;
    for (const TGridColDesc *column : grid->Columns)
        if (column->FieldName == fieldName) return column->Enabled;
    return false;
}

bool TDocFormDescGrids::IsFieldUsable(const QString &fieldName, const QString &tableName) const
{
    if (tableName.isEmpty()) return TDocFormDesc::IsFieldUsable(fieldName, tableName);
    for (const TGridDesc *grid : Grids) {
        // Table names are compared without regard to case, field names exactly. Several grids may
        // share a DepName: if the first lacks the field the search goes on to the next, but the
        // first column found decides, even a disabled one.
        if (grid->DepName.compare(tableName, Qt::CaseInsensitive) != 0) continue;
        for (const TGridColDesc *column : grid->Columns)
            if (column->FieldName == fieldName) return column->Enabled;
    }
    return false;
}

TGridDesc *TDocFormDescGrids::DefineGrid(const QString &name, const QString &depName)
{
    // For a grid that exists depName is ignored; it is used for a new one.
    if (TGridDesc *grid = FindGrid(name)) return grid;
    return Grids.Add(std::make_unique<TGridDesc>(name, depName));
}

TGridDesc *TDocFormDescGrids::FindGrid(const QString &depName)
{
    return sfFindBySysName(Grids, depName);
}

void TDocFormDescGrids::FillGridList(QStringList &list) const
{
    list.clear();
    for (const TGridDesc *grid : Grids)
        list << grid->GridName;
}

void TDocFormDescGrids::SaveParts(QIODevice &stream) const
{
    Grids.SaveToStream(stream);
}

void TDocFormDescGrids::LoadParts(QIODevice &stream)
{
    Grids.LoadFromStream(stream);
}

// --- LDokForm ---------------------------------------------------------------

LDokForm::LDokForm()
{
    LDokForm::Clear();
}

void LDokForm::Clear()
{
    MuudabLadu = true;
    MuudabBronni = false;
    TahabLaekumist = true;
    TahabTasumist = false;
    Ymarda = true;
    Reserved = QByteArray(ReservedBytes, '\0');
    TDocFormDescGrids::Clear();
}

void LDokForm::SaveParts(QIODevice &stream) const
{
    TDescStreamWriter out(stream);
    // The grids go before the flags, and LoadParts relies on that order.
    TDocFormDescGrids::SaveParts(stream);
    out.WriteFlag(MuudabLadu);
    out.WriteFlag(MuudabBronni);
    out.WriteFlag(TahabLaekumist);
    out.WriteFlag(TahabTasumist);
    out.WriteFlag(Ymarda);
    // Brings a copy to exactly ReservedBytes: a longer array is cut, a shorter one filled with
    // zeros, and a full one gets 0 bytes appended. The block has no length in front of it, so
    // another size would break the load.
    QByteArray reserved = Reserved.left(ReservedBytes);
    reserved.append(ReservedBytes - reserved.size(), '\0');
    // QIODevice::write may take fewer bytes than asked or return -1; both count as errors.
    if (stream.write(reserved.constData(), ReservedBytes) != ReservedBytes)
        throw EAppError(QStringLiteral("Stream write error: %1").arg(stream.errorString()));
}

void LDokForm::LoadParts(QIODevice &stream)
{
    TDescStreamReader in(stream);
    TDocFormDescGrids::LoadParts(stream);
    MuudabLadu = in.ReadFlag();
    MuudabBronni = in.ReadFlag();
    TahabLaekumist = in.ReadFlag();
    TahabTasumist = in.ReadFlag();
    Ymarda = in.ReadFlag();
    // Read into a local array, so Reserved changes only when the block was complete. The grids and
    // flags have been replaced by then.
    QByteArray reserved(ReservedBytes, '\0');
    if (in.Remaining() < ReservedBytes || stream.read(reserved.data(), ReservedBytes) != ReservedBytes)
        in.Fail();
    // The bytes are kept as found and go out again on the next save.
    Reserved = reserved;
}

// --- RDokForm ---------------------------------------------------------------

RDokForm::RDokForm()
{
    RDokForm::Clear();
}

void RDokForm::Clear()
{
    Sularaha = true;
    // The base is TDocFormDesc, so this form has no grids.
    TDocFormDesc::Clear();
}

void RDokForm::SaveParts(QIODevice &stream) const
{
    TDescStreamWriter out(stream);
    // The flag follows directly after the variables. The base SaveParts is empty and is not
    // called; if it came to write something, it would have to be called first here and in
    // LoadParts, as LDokForm does with its base.
    out.WriteFlag(Sularaha);
}

void RDokForm::LoadParts(QIODevice &stream)
{
    TDescStreamReader in(stream);
    Sularaha = in.ReadFlag();
}
