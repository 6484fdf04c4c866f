/*
 * Turns a posting description into one binary stream and back. A ContDesc holds a header and a
 * list of groups, and a group holds variables and row templates; saving and loading walk this tree
 * in the same fixed order. Nothing in the stream names a field, so a write and its matching read
 * must change together. The description, the variables and the rows carry version numbers of their
 * own, while the header and the groups carry none. Fields that an older record lacks get defaults
 * on load, and a version that is too new raises EStreamFormatError.
 */
#include "common/docdesc/postingdesc.h"

#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"

#include <QBuffer>
#include <QIODevice>

namespace
{

// An unmarked record begins directly with its first text, so a variable name or row condition
// equal to this marker would be read as the marker.
const QString kVersionMarker = QStringLiteral("VER$INF");
// A stream with this header has no version number after it and counts as version 1.
const QString kOldHeader = QStringLiteral("AUTOMAATKONTEERING VER 1");

rtl::TDateTime oldFormatDate()
{
    return rtl::toDateTime(QDate(1991, 1, 1));
}

rtl::TDateTime todayDate()
{
    return rtl::toDateTime(Today());
}

// Reads the optional marker of a variable or row record and then its name.
// A marked record newer than this program is refused: its later fields
// would be taken for the next record's.
QString readMarkedName(TDescStreamReader &reader, qint32 &readVersion, qint32 newest)
{
    QString text = reader.ReadText();
    // Without a marker readVersion keeps the value it came with. In a fresh record that is -1,
    // which fails the later version tests and so selects the oldest layout.
    if (text != kVersionMarker) return text;
    readVersion = reader.ReadInt();
    if (readVersion > newest) throw EStreamFormatError(PostingDescNewerFormatText(), reader.Position());
    return reader.ReadText();
}

} // namespace

QString PostingDescNewerFormatText()
{
    return QStringLiteral("Konteeringukirjelduse formaat on uuem kui kasutatav programm");
}

// Kind is not the index: the entry at index 8 has kind 48, so a stored LookupSource has to be
// matched against Kind. The size is repeated in the header's extern declaration and must change
// with the table.
const TLookupSourceChoice LookupSourceChoices[17] = {
    { 0, "Puudub" },
    { 1, "Konto" },
    { 2, "Allkonto" },
    { 3, "Isik" },
    { 4, "Valuuta" },
    { 5, "Viide" },
    { 6, "Leping" },
    { 7, "Projekt" },
    { 48, "Isikukaart" },
    { 38, "RV.KL" },
    { 12, "KM-määr" },
    { 63, "PV.KL" },
    { 58, "Riik" },
    { 82, "Obkl" },
    { 81, "Okkl" },
    { 83, "Takl" },
    { 84, "EMTAK" },
};

// --- head -----------------------------------------------------------------

void TransHeaderDesc::Clear()
{
    *this = TransHeaderDesc();
}

// The head has no version and comes last in the stream. A field added or moved here shifts what is
// read from streams already stored, unless the load tests the version of the whole description.
void TransHeaderDesc::SaveToStream(TDescStreamWriter &w) const
{
    w.WriteText(KandeKuupVar);
    w.WriteText(DokKuupVar);
    w.WriteText(MakseKuupVar);
    w.WriteText(KandeSelgitus);
    w.WriteText(ProjektVar);
    w.WriteInt(ProjektiKasutus);
    w.WriteText(DefProjekt);
    w.WriteText(ValVar);
    w.WriteInt(ValKasutus);
    w.WriteText(DefVal);
    w.WriteText(DokTegNrVar);
    w.WriteText(DokTegNimiVar);
    w.WriteText(PartNimiVar);
    w.WriteInt(PartNimiKasutus);
}

void TransHeaderDesc::LoadFromStream(TDescStreamReader &r)
{
    KandeKuupVar = r.ReadText();
    DokKuupVar = r.ReadText();
    MakseKuupVar = r.ReadText();
    KandeSelgitus = r.ReadText();
    ProjektVar = r.ReadText();
    ProjektiKasutus = r.ReadInt();
    DefProjekt = r.ReadText();
    ValVar = r.ReadText();
    ValKasutus = r.ReadInt();
    DefVal = r.ReadText();
    DokTegNrVar = r.ReadText();
    DokTegNimiVar = r.ReadText();
    PartNimiVar = r.ReadText();
    PartNimiKasutus = r.ReadInt();
}

// --- variable -------------------------------------------------------------

void ContVariableDesc::Clear()
{
    VarName.clear();
    VarLabel.clear();
    DataType = 0;
    Required = false;
    BaseDate.clear();
    LookupSource = 0;
    LookupForced = false;
    AkOtsinguKonto = -1;
    CheckExpression.clear();
    CheckFailedMess.clear();
    WarnExpression.clear();
    WarnMess.clear();
    DefaultValue.clear();
    Hidden = false;
}

void ContVariableDesc::SaveToStream(TDescStreamWriter &w) const
{
    w.WriteText(kVersionMarker);
    // The full version 2 layout is written whatever Version holds, so Version has to stay at
    // CurrentVersion for the record to read back correctly.
    w.WriteInt(Version);
    w.WriteText(VarName);
    w.WriteText(VarLabel);
    w.WriteInt(DataType);
    w.WriteFlag(Required);
    w.WriteText(BaseDate);
    w.WriteInt(LookupSource);
    w.WriteFlag(LookupForced);
    w.WriteInt(AkOtsinguKonto);
    w.WriteText(CheckExpression);
    w.WriteText(CheckFailedMess);
    w.WriteText(WarnExpression);
    w.WriteText(WarnMess);
    w.WriteText(DefaultValue);
    w.WriteFlag(Hidden);
}

void ContVariableDesc::LoadFromStream(TDescStreamReader &r)
{
    // The smallest record is unmarked, with seven texts, three numbers and two flags: 28 + 12 + 2
    // = 42 bytes, the MinStreamSize that the list loader passes to ReadCount.
    VarName = readMarkedName(r, ReadVersion, CurrentVersion);
    VarLabel = r.ReadText();
    DataType = r.ReadInt();
    // Only the type codes 0 to 6 exist; anything else is damage.
    if (DataType < 0 || DataType > 6) r.Fail();
    Required = r.ReadFlag();
    BaseDate = r.ReadText();
    LookupSource = r.ReadInt();
    LookupForced = r.ReadFlag();
    AkOtsinguKonto = r.ReadInt();
    CheckExpression = r.ReadText();
    CheckFailedMess = r.ReadText();
    WarnExpression = r.ReadText();
    WarnMess = r.ReadText();
    if (ReadVersion >= 2) {
        DefaultValue = r.ReadText();
        Hidden = r.ReadFlag();
    } else {
        DefaultValue.clear();
        Hidden = false;
    }
}

void ContVariableDesc::WriteItem(TDescStreamWriter &writer, const ContVariableDesc &item)
{
    item.SaveToStream(writer);
}

// The list loader passes an element it has made itself and deletes it if the load throws. With
// null, the caller takes over the object returned.
ContVariableDesc *ContVariableDesc::ReadItem(TDescStreamReader &reader, ContVariableDesc *item)
{
    if (!item) item = new ContVariableDesc;
    item->LoadFromStream(reader);
    return item;
}

// --- row ------------------------------------------------------------------

void TRowDesc::Clear()
{
    // Assigning a fresh TRowDesc resets all fields at once, but it would reset the versions too,
    // so they are carried across.
    const qint32 readVersion = ReadVersion;
    const qint32 version = Version;
    *this = TRowDesc();
    ReadVersion = readVersion;
    Version = version;
}

void TRowDesc::Assign(const TRowDesc &source)
{
    if (this != &source) *this = TRowDesc(source);
}

void TRowDesc::SaveToStream(TDescStreamWriter &w) const
{
    w.WriteText(kVersionMarker);
    w.WriteInt(Version);
    // The order of the pointers is the order in the stream. LoadFromStream repeats it, with
    // UseCond read apart because that text may turn out to be the marker.
    for (const QString *text : { &UseCond, &RepeatCond, &ReaNimi, &ReaString, &Konto, &Allkonto, &ValVar,
             &LepingVar, &ProjektVar, &ViideVar })
        w.WriteText(*text);
    w.WriteInt(ViiteOtsing);
    w.WriteText(Dsumma);
    w.WriteText(Ksumma);
    for (const QString *text :
        { &RVKlass, &KMMaar, &Riik, &RRmtpAllikas, &RRmtpRvKood, &RRmtpTegAla, &RRmtpTehPart, &PVKlass,
            &OmaKapitaliKlass, &ObjKlass, &FirTegevusAla, &FirEMTAK, &MyygiMaksuLiik })
        w.WriteText(*text);
}

void TRowDesc::LoadFromStream(TDescStreamReader &r)
{
    UseCond = readMarkedName(r, ReadVersion, CurrentVersion);
    for (QString *text :
        { &RepeatCond, &ReaNimi, &ReaString, &Konto, &Allkonto, &ValVar, &LepingVar, &ProjektVar, &ViideVar })
        *text = r.ReadText();
    // Up to Ksumma the layout is the same in all versions: twelve texts and this number, at least
    // 4 bytes apiece, give the 52 bytes of MinStreamSize.
    ViiteOtsing = r.ReadInt();
    Dsumma = r.ReadText();
    Ksumma = r.ReadText();
    // Fields by the record version that brought them.
    const struct {
        qint32 since;
        QString *field;
    } later[] = {
        { 2, &RVKlass },
        { 3, &KMMaar },
        { 3, &Riik },
        { 3, &RRmtpAllikas },
        { 3, &RRmtpRvKood },
        { 3, &RRmtpTegAla },
        { 3, &RRmtpTehPart },
        { 4, &PVKlass },
        { 5, &OmaKapitaliKlass },
        { 5, &ObjKlass },
        { 5, &FirTegevusAla },
        { 5, &FirEMTAK },
        { 6, &MyygiMaksuLiik },
    };
    // The table runs in stream order, so its versions must not decrease. A version 4 record gets
    // eight texts, RVKlass to PVKlass, and the last five are emptied; an unmarked one, at -1, gets
    // none. A new field goes at the end of this table and of the save list, with CurrentVersion
    // raised.
    for (const auto &f : later) {
        if (ReadVersion >= f.since)
            *f.field = r.ReadText();
        else
            f.field->clear();
    }
}

void TRowDesc::WriteItem(TDescStreamWriter &writer, const TRowDesc &item)
{
    item.SaveToStream(writer);
}

TRowDesc *TRowDesc::ReadItem(TDescStreamReader &reader, TRowDesc *item)
{
    if (!item) item = new TRowDesc;
    item->LoadFromStream(reader);
    return item;
}

// --- group ----------------------------------------------------------------

void ContVarGroup::Clear()
{
    Name.clear();
    Variables.Clear();
    Rows.Clear();
}

// A group has no version, so its layout is fixed. An empty one takes 12 bytes: the name and the
// two list counts.
void ContVarGroup::SaveToStream(TDescStreamWriter &w) const
{
    w.WriteText(Name);
    Variables.SaveToStream(w);
    Rows.SaveToStream(w);
}

void ContVarGroup::LoadFromStream(TDescStreamReader &r)
{
    Name = r.ReadText();
    Variables.LoadFromStream(r);
    Rows.LoadFromStream(r);
}

void ContVarGroup::WriteItem(TDescStreamWriter &writer, const ContVarGroup &item)
{
    item.SaveToStream(writer);
}

ContVarGroup *ContVarGroup::ReadItem(TDescStreamReader &reader, ContVarGroup *item)
{
    if (!item) item = new ContVarGroup;
    item->LoadFromStream(reader);
    return item;
}

void ContVarGroup::FillVariableNames(QStringList &list, const QString &separator) const
{
    list.clear();
    for (const ContVariableDesc *v : Variables)
        list << v->VarName + separator + v->VarLabel;
}

void ContVarGroup::FillVariableNamesOfKind(QStringList &list, qint32 type) const
{
    list.clear();
    for (const ContVariableDesc *v : Variables)
        if (type == 0 || v->DataType == type) list << v->VarName;
}

void ContVarGroup::FillRowNames(QStringList &list) const
{
    list.clear();
    for (const TRowDesc *row : Rows)
        list << row->ReaNimi;
}

int ContVarGroup::AddVariable()
{
    auto *v = new ContVariableDesc;
    // The name is chosen before the variable enters the list. With UUS_MUUTUJA1 and UUS_MUUTUJA3
    // present it becomes UUS_MUUTUJA2.
    v->VarName = Variables.NewName(QStringLiteral("UUS_MUUTUJA"));
    v->VarLabel = v->VarName;
    return Variables.Insert(v, -1);
}

int ContVarGroup::AddRow(int position)
{
    auto *row = new TRowDesc;
    row->ReaNimi = Rows.NewName(QStringLiteral("UUS_RIDA"));
    return Rows.Insert(row, position);
}

// The list keeps ownership of the result, so the pointer must not be held across Clear or a new
// load, which empties the list first.
ContVariableDesc *ContVarGroup::FindVariable(const QString &name)
{
    return Variables.FindObject(name);
}

TRowDesc *ContVarGroup::FindRow(const QString &name)
{
    return Rows.FindObject(name);
}

// --- description ----------------------------------------------------------

void ContDesc::Clear()
{
    Name.clear();
    DokTyypKood.clear();
    TehLiikKood.clear();
    Comment.clear();
    ImpSessId = 0;
    Groups.Clear();
    Header.Clear();
    ReadVersion = 0;
    Version = CurrentVersion;
    Created = todayDate();
    // Changed stays at this old date until SaveToStream stamps it.
    Changed = oldFormatDate();
}

void ContDesc::SaveToStream(QIODevice &stream)
{
    // Without this, a new image shorter than the old one would leave the old tail behind it.
    TruncateDescStream(stream);
    TDescStreamWriter w(stream);
    w.WriteText(kVersionMarker);
    w.WriteInt(Version);
    w.WriteText(Name);
    w.WriteText(DokTyypKood);
    w.WriteText(TehLiikKood);
    // The object itself is stamped, not just the stream, which is why saving is not const.
    Changed = todayDate();
    w.WriteDate(Created);
    w.WriteDate(Changed);
    w.WriteText(Comment);
    Groups.SaveToStream(w);
    Header.SaveToStream(w);
}

void ContDesc::LoadFromStream(QIODevice &stream)
{
    // A sequential stream cannot be rewound and is read from where it stands.
    if (!stream.isSequential() && !stream.seek(0)) throw EStreamFormatError(WrongFileFormatText(), 0);
    TDescStreamReader r(stream);
    // Header and version go into locals first, so a refused stream has not touched Name or the
    // lists.
    const QString header = r.ReadText();
    qint32 version;
    if (header == kOldHeader) {
        version = 1;
    } else if (header == kVersionMarker) {
        version = r.ReadInt();
        // The limit is 2 after Clear: a stream marked 3 is refused, and ReadVersion then tells the
        // caller which version it met.
        if (version > Version) {
            ReadVersion = version;
            throw EStreamFormatError(PostingDescNewerFormatText(), r.Position());
        }
    } else {
        r.Fail();
    }
    ReadVersion = version;
    Name = r.ReadText();
    DokTyypKood = r.ReadText();
    TehLiikKood = r.ReadText();
    if (ReadVersion >= 2) {
        Created = r.ReadDate();
        Changed = r.ReadDate();
        Comment = r.ReadText();
    } else {
        // Loading leaves Version alone, so an old description is saved in the new form: a version
        // 1 stream then has Created in 1991 and Changed on the day of saving.
        Created = oldFormatDate();
        Changed = oldFormatDate();
        Comment.clear();
    }
    Groups.LoadFromStream(r);
    Header.LoadFromStream(r);
    // Not in the stream, so a value from earlier use is dropped once everything has loaded.
    ImpSessId = 0;
}

QByteArray ContDesc::SaveToBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    SaveToStream(buffer);
    buffer.close();
    return bytes;
}

void ContDesc::LoadFromBytes(const QByteArray &bytes)
{
    // QBuffer takes a pointer to a non-const array. The copy shares its data with bytes, so it
    // costs little.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

void ContDesc::FillGroupNames(QStringList &list) const
{
    list.clear();
    for (const ContVarGroup *g : Groups)
        list << g->Name;
}

int ContDesc::AddGroup()
{
    return Groups.Insert(new ContVarGroup(Groups.NewName(QStringLiteral("UUS_GRUPP"))), -1);
}

ContVarGroup *FindContVarGroup(ContDesc &desc, const QString &name)
{
    return desc.Groups.FindObject(name);
}
