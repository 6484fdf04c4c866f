#pragma once

#include "common/docdesc/descstream.h"
#include "common/shell/dynmas.h"
#include "platform/rtl/datetime.h"

#include <QString>
#include <QStringList>

class QIODevice;

// The message of a stream, or of a record in it, written by a newer program.
QString PostingDescNewerFormatText();

// An owning keyed list of description elements that writes and reads itself
// as an int32 count followed by the elements. T provides
//   static void WriteItem(TDescStreamWriter &, const T &);
//   static T *ReadItem(TDescStreamReader &, T *element); // makes one when null
//   static constexpr qint64 MinStreamSize;   // fewest bytes of one element
//   const QString &GetKey() const;           // exact, case-sensitive name
template <class T> class TContDescList : public TIdDyn_mas<T, QString>
{
public:
    TContDescList()
        : TIdDyn_mas<T, QString>(true)
    {
    }

    void SaveToStream(TDescStreamWriter &writer) const;
    // Empties the list first; on an error the elements read so far stay.
    void LoadFromStream(TDescStreamReader &reader);

    // The first free name of prefix and n = 1, 2, ... 9999; 9999 is taken
    // even when it is in use.
    QString NewName(const QString &prefix);
};

// How the entry head is filled from the input variables.
class TransHeaderDesc
{
public:
    TransHeaderDesc() = default;
    void Clear();
    void SaveToStream(TDescStreamWriter &writer) const;
    void LoadFromStream(TDescStreamReader &reader);
    bool operator==(const TransHeaderDesc &) const = default;

    QString KandeKuupVar;
    QString DokKuupVar;
    QString MakseKuupVar;
    QString KandeSelgitus;
    QString ProjektVar;
    qint32 ProjektiKasutus = 0; // 0 internal id, 1 external id, 2 name
    QString DefProjekt;
    QString ValVar;
    qint32 ValKasutus = 0;
    QString DefVal;
    QString DokTegNrVar;
    QString DokTegNimiVar;
    QString PartNimiVar;
    qint32 PartNimiKasutus = 0;
};

// One variable of a group.
class ContVariableDesc
{
public:
    static constexpr qint32 CurrentVersion = 2;
    static constexpr qint64 MinStreamSize = 4 * 7 + 4 * 3 + 2; // unmarked, version 1

    ContVariableDesc() { Clear(); }
    virtual ~ContVariableDesc() = default;
    // The versions stay.
    void Clear();
    void SaveToStream(TDescStreamWriter &writer) const;
    void LoadFromStream(TDescStreamReader &reader);
    const QString &GetName() const { return VarName; }
    const QString &GetKey() const { return VarName; }

    static void WriteItem(TDescStreamWriter &writer, const ContVariableDesc &item);
    static ContVariableDesc *ReadItem(TDescStreamReader &reader, ContVariableDesc *item);

    qint32 ReadVersion = -1; // -1: the record had no version marker
    qint32 Version = CurrentVersion;
    QString VarName;
    QString VarLabel;
    qint32 DataType = 0; // a VarData type code
    bool Required = false;
    QString BaseDate;
    qint32 LookupSource = 0; // the finder's lookup kind; 0 none
    bool LookupForced = false;
    qint32 AkOtsinguKonto = -1;
    QString CheckExpression;
    QString CheckFailedMess;
    QString WarnExpression;
    QString WarnMess;
    QString DefaultValue;
    bool Hidden = false;
};

// One entry-row template; its texts are expressions over the variables.
class TRowDesc
{
public:
    static constexpr qint32 CurrentVersion = 6;
    static constexpr qint64 MinStreamSize = 4 * 13; // unmarked, version 1

    TRowDesc() = default;
    virtual ~TRowDesc() = default;
    // The versions stay.
    void Clear();
    void Assign(const TRowDesc &source);
    void SaveToStream(TDescStreamWriter &writer) const;
    void LoadFromStream(TDescStreamReader &reader);
    const QString &GetName() const { return ReaNimi; }
    const QString &GetKey() const { return ReaNimi; }

    static void WriteItem(TDescStreamWriter &writer, const TRowDesc &item);
    static TRowDesc *ReadItem(TDescStreamReader &reader, TRowDesc *item);

    qint32 ReadVersion = -1;
    qint32 Version = CurrentVersion;
    QString UseCond;
    QString RepeatCond;
    QString ReaNimi;
    QString ReaString;
    QString Konto;
    QString Allkonto;
    QString ValVar;
    QString LepingVar;
    QString ProjektVar;
    QString ViideVar;
    qint32 ViiteOtsing = 0; // 0 none, 1 any, 2 debit, 3 credit balance, 4 find or make
    QString Dsumma;
    QString Ksumma;
    QString RVKlass; // record version 2
    QString KMMaar; // record version 3
    QString Riik;
    QString RRmtpAllikas;
    QString RRmtpRvKood;
    QString RRmtpTegAla;
    QString RRmtpTehPart;
    QString PVKlass; // record version 4
    QString OmaKapitaliKlass; // record version 5
    QString ObjKlass;
    QString FirTegevusAla;
    QString FirEMTAK;
    QString MyygiMaksuLiik; // record version 6
};

// A named group of variables and row templates. "HEADER_GROUP" is the head
// group, "SUMMARY_GROUP" is made once, any other name once per source row.
class ContVarGroup
{
public:
    static constexpr qint64 MinStreamSize = 4 * 3;

    ContVarGroup() = default;
    explicit ContVarGroup(const QString &name)
        : Name(name)
    {
    }
    virtual ~ContVarGroup() = default;

    void Clear();
    void SaveToStream(TDescStreamWriter &writer) const;
    void LoadFromStream(TDescStreamReader &reader);
    const QString &GetKey() const { return Name; }

    void FillVariableNames(QStringList &list, const QString &separator) const;
    // Type 0 lists every variable.
    void FillVariableNamesOfKind(QStringList &list, qint32 type) const;
    void FillRowNames(QStringList &list) const;
    int AddVariable();
    // A negative position or one past the end appends.
    int AddRow(int position);
    ContVariableDesc *FindVariable(const QString &name);
    TRowDesc *FindRow(const QString &name);

    static void WriteItem(TDescStreamWriter &writer, const ContVarGroup &item);
    static ContVarGroup *ReadItem(TDescStreamReader &reader, ContVarGroup *item);

    QString Name;
    TContDescList<ContVariableDesc> Variables;
    TContDescList<TRowDesc> Rows;
};

inline const QString HeaderGroupName = QStringLiteral("HEADER_GROUP");
inline const QString SummaryGroupName = QStringLiteral("SUMMARY_GROUP");

// A posting description: its head template and groups, stored whole as one
// stream.
class ContDesc
{
public:
    static constexpr qint32 CurrentVersion = 2;

    ContDesc() { Clear(); }
    virtual ~ContDesc() = default;
    ContDesc(const ContDesc &) = delete;
    ContDesc &operator=(const ContDesc &) = delete;

    // KontId and KontOma stay.
    void Clear();
    // Empties the stream, stamps Changed with today and writes the newest form.
    void SaveToStream(QIODevice &stream);
    // Reads from position 0. A bad header or a newer version leaves the
    // description as it was (ReadVersion aside); a later error leaves it
    // partly read, for the caller to clear.
    void LoadFromStream(QIODevice &stream);
    QByteArray SaveToBytes();
    void LoadFromBytes(const QByteArray &bytes);

    void FillGroupNames(QStringList &list) const;
    int AddGroup();

    rtl::TDateTime Created = 0;
    rtl::TDateTime Changed = 0;
    QString Comment;
    qint32 ReadVersion = 0;
    qint32 Version = CurrentVersion;
    QString Name;
    QString DokTyypKood;
    QString TehLiikKood;
    qint32 KontId = 0; // where it was read from; not stored
    qint32 KontOma = 0; // 1 common, 2 company database; not stored
    qint32 ImpSessId = 0; // not stored
    TContDescList<ContVarGroup> Groups;
    TransHeaderDesc Header;
};

// The first group of that exact name, or null.
ContVarGroup *FindContVarGroup(ContDesc &desc, const QString &name);

// The lookup kinds a variable may name, in the order the editor offers them,
// with their captions.
struct TLookupSourceChoice {
    qint32 Kind;
    const char *Caption;
};
extern const TLookupSourceChoice LookupSourceChoices[17];

// ---------------------------------------------------------------------------

template <class T> void TContDescList<T>::SaveToStream(TDescStreamWriter &writer) const
{
    writer.WriteInt(this->Count());
    for (T *element : *this)
        T::WriteItem(writer, *element);
}

template <class T> void TContDescList<T>::LoadFromStream(TDescStreamReader &reader)
{
    this->Clear();
    const qint32 count = reader.ReadCount(T::MinStreamSize);
    for (qint32 i = 0; i < count; ++i) {
        T *element = new T;
        try {
            T::ReadItem(reader, element);
        } catch (...) {
            delete element;
            throw;
        }
        this->Insert(element, -1);
    }
}

template <class T> QString TContDescList<T>::NewName(const QString &prefix)
{
    QString name;
    for (int n = 1; n <= 9999; ++n) {
        name = prefix + QString::number(n);
        if (this->IndexOf(name) < 0) break;
    }
    return name;
}
