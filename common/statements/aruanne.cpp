/*
 * Stores, reads and edits statement descriptions: a magic text, a version number, the statement's
 * own fields, a row count and the rows. Loading settles StoredVersion before it reads a row,
 * because each row asks its owner for that version to know which fields the stream holds. Saving
 * ignores it and writes the layout of FormatVersion. Rows refer to one another inside their sum
 * texts, and renumbering and the reference search share one spelling for that. The list owns its
 * rows and keeps two separate cursors, one over every row and one over the included rows.
 */
#include "common/statements/aruanne.h"

#include "common/shell/helperfun.h"
#include "common/shell/streamstring.h"

#include <QBuffer>
#include <QtEndian>
#include <cstring>

namespace
{

// Twenty bytes: the two letters are ours, the rest names the content.
const QByteArray &aruMagic()
{
    static const QByteArray magic("TV_ARUANDE_KIRJELDUS");
    return magic;
}

EAppError aruFormatError()
{
    return EAppError(QStringLiteral("Tundmatu failiformaat"));
}

// A stream that ends inside a field is damaged; nothing is taken from beyond it.
QByteArray aruReadExact(QIODevice &s, qint64 size)
{
    QByteArray bytes = s.read(size);
    if (bytes.size() != size) throw EAppError(QStringLiteral("Aruande kirjeldus on katkenud"));
    return bytes;
}

// Stored numbers are little-endian whatever the host. The temporary byte array lives until the
// whole expression ends, so constData is still valid while the value is decoded.
qint32 aruReadInt(QIODevice &s)
{
    return qFromLittleEndian<qint32>(aruReadExact(s, 4).constData());
}

quint8 aruReadByte(QIODevice &s)
{
    return quint8(aruReadExact(s, 1).at(0));
}

double aruReadDouble(QIODevice &s)
{
    // The byte order is settled on an integer, and memcpy then moves the bits into the double
    // without breaking the aliasing rules.
    const quint64 bits = qFromLittleEndian<quint64>(aruReadExact(s, 8).constData());
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

QString aruReadText(QIODevice &s)
{
    QString text;
    ReadStreamString(s, text);
    return text;
}

void aruWriteInt(QIODevice &s, qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    s.write(b, 4);
}

void aruWriteByte(QIODevice &s, quint8 v)
{
    s.write(reinterpret_cast<const char *>(&v), 1);
}

void aruWriteDouble(QIODevice &s, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToLittleEndian(bits, b);
    s.write(b, 8);
}

// The closing colon keeps numbers apart: "R1:" does not occur in "R12:", so work on row 1 leaves
// references to row 12 alone.
QString aruRowRef(qint32 nr)
{
    return QStringLiteral("R") + QString::number(nr) + QLatin1Char(':');
}

} // namespace

// --- the list ----------------------------------------------------------------

TAruMaster::~TAruMaster() = default;

void TAruMaster::LoadFromStream(QIODevice &stream)
{
    Clear();
    // A count of zero or less leaves the list empty, as the old rows are already gone.
    const qint32 count = aruReadInt(stream);
    for (qint32 i = 0; i < count; ++i) {
        // CreateRow picks the row type; a TAruanne makes TAruMasterRida rows, which read their own
        // fields. The unique_ptr frees a row whose loading throws halfway.
        std::unique_ptr<TAruRida> row(CreateRow());
        row->LoadFromStream(stream);
        m_rows.push_back(std::move(row));
    }
}

// The count comes first because rows carry no end mark. Detail rows are not written:
// TAruMasterRida overrides this method too and stores just its own fields.
void TAruMaster::SaveToStream(QIODevice &stream) const
{
    aruWriteInt(stream, RowCount());
    for (const auto &row : m_rows)
        row->SaveToStream(stream);
}

int TAruMaster::GetVisibleCount() const
{
    int n = 0;
    for (int i = 0; i < RowCount(); ++i)
        if (IsRowIncluded(i)) ++n;
    return n;
}

// The position lives in the list, so two walks over the visible rows of one list cannot be nested.
// Inserting, removing or moving rows does not adjust it.
TAruRida *TAruMaster::FirstVisible()
{
    m_visiblePos = -1;
    return NextVisible();
}

TAruRida *TAruMaster::NextVisible()
{
    while (++m_visiblePos < RowCount())
        if (IsRowIncluded(m_visiblePos)) return GetRow(m_visiblePos);
    // Parking the cursor at the count keeps further calls returning null and makes CurrentVisible
    // null as well.
    m_visiblePos = RowCount();
    return nullptr;
}

TAruRida *TAruMaster::GetVisibleRow(int i) const
{
    if (i < 0 || i >= RowCount()) return nullptr;
    // i counts down over included rows. With row 1 of four excluded, i = 2 passes rows 0 and 2 and
    // returns row 3.
    for (int k = 0; k < RowCount(); ++k) {
        if (!IsRowIncluded(k)) continue;
        if (i-- == 0) return GetRow(k);
    }
    return nullptr;
}

int TAruMaster::IndexOfRow(const TAruRida *row) const
{
    for (int i = 0; i < RowCount(); ++i)
        if (m_rows[size_t(i)].get() == row) return i;
    return -1;
}

void TAruMaster::InsertRow(TAruRida *row, int position)
{
    // The list takes ownership at once, so the row is freed if the vector cannot grow. Owner is
    // left as the row's constructor set it.
    std::unique_ptr<TAruRida> owned(row);
    if (position < 0 || position >= RowCount())
        m_rows.push_back(std::move(owned));
    else
        m_rows.insert(m_rows.begin() + position, std::move(owned));
}

TAruRida *TAruMaster::RemoveRow(TAruRida *row)
{
    const int i = IndexOfRow(row);
    if (i < 0) return nullptr;
    // The pointer is released first, so that erase destroys an empty slot and not the row handed
    // back. For a row that is not in the list the result is null and ownership stays where it was.
    TAruRida *released = m_rows[size_t(i)].release();
    m_rows.erase(m_rows.begin() + i);
    return released;
}

void TAruMaster::MoveRowUp(TAruRida *row)
{
    const int i = IndexOfRow(row);
    // Only the owning pointers trade places, so pointers to the rows stay valid. The first row, or
    // one not in the list, is left alone.
    if (i > 0) std::swap(m_rows[size_t(i)], m_rows[size_t(i - 1)]);
}

void TAruMaster::MoveRowDown(TAruRida *row)
{
    const int i = IndexOfRow(row);
    if (i >= 0 && i + 1 < RowCount()) std::swap(m_rows[size_t(i)], m_rows[size_t(i + 1)]);
}

TAruRida *TAruMaster::GetRow(int index) const
{
    return index >= 0 && index < RowCount() ? m_rows[size_t(index)].get() : nullptr;
}

TAruRida *TAruMaster::FirstRow()
{
    m_pos = -1;
    return NextRow();
}

TAruRida *TAruMaster::NextRow()
{
    // The cursor stops at the count, where GetRow answers null, so calling again after the end is
    // harmless.
    if (m_pos < RowCount()) ++m_pos;
    return GetRow(m_pos);
}

void TAruMaster::Clear()
{
    m_rows.clear();
    m_pos = -1;
    m_visiblePos = -1;
}

// --- a described row ---------------------------------------------------------

qint32 TAruMasterRida::GetStoredVersion() const
{
    // A row whose owner is not a statement, or is null, is taken to have the current layout.
    const TAruanne *aru = dynamic_cast<const TAruanne *>(Owner);
    return aru ? aru->GetStoredVersion() : TAruanne::FormatVersion;
}

qint32 TAruMasterRida::GetFormatVersion() const
{
    return GetStoredVersion();
}

// SaveToStream writes a row in the FormatVersion layout. Under a statement loaded from an older
// version, such a row has to be read back through LoadFromStreamVersion with FormatVersion, not
// through this method.
void TAruMasterRida::LoadFromStream(QIODevice &stream)
{
    LoadFromStreamVersion(stream, GetStoredVersion());
}

// The order of reads is the file layout and must match SaveToStream. Fields that the version lacks
// are reset, not skipped, so a row object that is loaded again keeps nothing from before. Versions
// 7 and 9 changed only the statement's fields and so do not appear here.
void TAruMasterRida::LoadFromStreamVersion(QIODevice &s, qint32 version)
{
    ReaNr = aruReadInt(s);
    Eelmiselt = aruReadInt(s);
    Reserved = aruReadInt(s);
    GRAlus = aruReadInt(s);
    TeineDD = aruReadInt(s);
    MuudaMark = aruReadByte(s);
    Naita = aruReadByte(s);
    NaitaNullid = aruReadByte(s);
    OnVeerutiitel = aruReadByte(s);
    Bold = aruReadByte(s);
    Italic = aruReadByte(s);
    Koef = aruReadDouble(s);
    ReaString = aruReadText(s);
    // Before version 8 a row had nine sums. The extra six stand in the middle of the row, so
    // reading fifteen from a version 7 stream would take Konto and the texts after it for sums 10
    // to 15.
    const int sums = version >= 8 ? SumCount : 9;
    for (int i = 0; i < SumCount; ++i)
        Sums[i] = i < sums ? aruReadText(s) : QString();
    for (QString *f : { &Konto, &Allkonto, &Isik, &Leping, &Projekt, &Valuuta, &Tekst })
        *f = aruReadText(s);
    for (QString *f : { &Rahavoog, &PeidaKui })
        *f = version >= 2 ? aruReadText(s) : QString();
    for (QString *f :
        { &KMKoodFilt, &RiikFilt, &RRmtpTehPartFilt, &RRmtpTegAlaFilt, &RRmtpAllikasFilt, &RRmtpRvKoodFilt })
        *f = version >= 3 ? aruReadText(s) : QString();
    PVKlassFilt = version >= 4 ? aruReadText(s) : QString();
    for (QString *f : { &OmaKapitaliKlassFilt, &ObjKlassFilt, &FirTegevusAlaFilt, &FirEMTAKFilt })
        *f = version >= 5 ? aruReadText(s) : QString();
    ReaKursiPaev = version >= 6 ? aruReadInt(s) : 0;
}

// There are no version tests because the layout written is the newest one. A new field needs a
// version step in the loader, a place here and a line in CopyFrom.
void TAruMasterRida::SaveToStream(QIODevice &s) const
{
    for (qint32 v : { ReaNr, Eelmiselt, Reserved, GRAlus, TeineDD })
        aruWriteInt(s, v);
    for (quint8 v : { MuudaMark, Naita, NaitaNullid, OnVeerutiitel, Bold, Italic })
        aruWriteByte(s, v);
    aruWriteDouble(s, Koef);
    WriteStreamString(s, ReaString);
    for (const QString &sum : Sums)
        WriteStreamString(s, sum);
    for (const QString *f :
        { &Konto, &Allkonto, &Isik, &Leping, &Projekt, &Valuuta, &Tekst, &Rahavoog, &PeidaKui, &KMKoodFilt,
            &RiikFilt, &RRmtpTehPartFilt, &RRmtpTegAlaFilt, &RRmtpAllikasFilt, &RRmtpRvKoodFilt, &PVKlassFilt,
            &OmaKapitaliKlassFilt, &ObjKlassFilt, &FirTegevusAlaFilt, &FirEMTAKFilt })
        WriteStreamString(s, *f);
    aruWriteInt(s, ReaKursiPaev);
}

QString TAruMasterRida::GetListText() const
{
    return QString::number(ReaNr) + QLatin1Char('\t') + ReaString;
}

void TAruMasterRida::ReplaceReference(const QString &oldText, const QString &newText)
{
    // All fifteen sums are searched, and each occurrence in a sum is replaced.
    for (QString &sum : Sums)
        sum.replace(oldText, newText, Qt::CaseSensitive);
}

void TAruMasterRida::CopyFrom(const TAruMasterRida &src)
{
    // Zero marks a row without a number, and RenumberRow ignores it, so numbering a copy later
    // changes no references. Owner and the detail rows are not copied either.
    ReaNr = 0;
    Eelmiselt = src.Eelmiselt;
    Reserved = src.Reserved;
    GRAlus = src.GRAlus;
    TeineDD = src.TeineDD;
    ReaKursiPaev = src.ReaKursiPaev;
    MuudaMark = src.MuudaMark;
    Naita = src.Naita;
    NaitaNullid = src.NaitaNullid;
    OnVeerutiitel = src.OnVeerutiitel;
    Bold = src.Bold;
    Italic = src.Italic;
    Koef = src.Koef;
    ReaString = src.ReaString;
    for (int i = 0; i < SumCount; ++i)
        Sums[i] = src.Sums[i];
    Konto = src.Konto;
    Allkonto = src.Allkonto;
    Isik = src.Isik;
    Leping = src.Leping;
    Projekt = src.Projekt;
    Valuuta = src.Valuuta;
    Tekst = src.Tekst;
    Rahavoog = src.Rahavoog;
    PeidaKui = src.PeidaKui;
    KMKoodFilt = src.KMKoodFilt;
    RiikFilt = src.RiikFilt;
    RRmtpTehPartFilt = src.RRmtpTehPartFilt;
    RRmtpTegAlaFilt = src.RRmtpTegAlaFilt;
    RRmtpAllikasFilt = src.RRmtpAllikasFilt;
    RRmtpRvKoodFilt = src.RRmtpRvKoodFilt;
    PVKlassFilt = src.PVKlassFilt;
    OmaKapitaliKlassFilt = src.OmaKapitaliKlassFilt;
    ObjKlassFilt = src.ObjKlassFilt;
    FirTegevusAlaFilt = src.FirTegevusAlaFilt;
    FirEMTAKFilt = src.FirEMTAKFilt;
}

// --- the statement -----------------------------------------------------------

void TAruanne::LoadFromStream(QIODevice &s)
{
    // Loading and saving both start at position 0, so the description cannot follow other data in
    // the same device.
    s.seek(0);
    // Twenty magic bytes and a four-byte version make 24 the shortest stream accepted. Both format
    // errors are raised before the try block, so the name, title and rows stay as they were.
    if (s.size() - s.pos() < aruMagic().size() + 4) throw aruFormatError();
    const QByteArray magic = s.read(aruMagic().size());
    StoredVersion = aruReadInt(s);
    if (magic != aruMagic()) throw aruFormatError();
    // The row loader reads this value through GetStoredVersion, so it must be settled before the
    // rows. A stored 0 is read as version 1 and a stored 12 as version 9.
    StoredVersion = std::clamp(StoredVersion, qint32(1), FormatVersion);
    try {
        AruNimi = aruReadText(s);
        AruTiitel = aruReadText(s);
        // The defaults differ by level: an older statement gets 1 here, while its rows get 0 for
        // ReaKursiPaev.
        AruKursiPaev = StoredVersion >= 6 ? aruReadInt(s) : 1;
        KehtivAlates = StoredVersion >= 7 ? aruReadDouble(s) : 0;
        KehtivKuni = StoredVersion >= 7 ? aruReadDouble(s) : 0;
        DetRidadeExpSummad = StoredVersion >= 9 ? aruReadText(s) : QString();
        // The base class is named because a plain call would come back to this override.
        TAruMaster::LoadFromStream(s);
    } catch (...) {
        AruNimi = QStringLiteral("Viga");
        AruTiitel = AruNimi;
        // Rows read before the damage are dropped too, so no partly loaded list remains.
        Clear();
        throw;
    }
}

void TAruanne::SaveToStream(QIODevice &s) const
{
    s.seek(0);
    s.write(aruMagic());
    // StoredVersion keeps the version last loaded, even after the statement has been saved in the
    // current layout.
    aruWriteInt(s, FormatVersion);
    WriteStreamString(s, AruNimi);
    WriteStreamString(s, AruTiitel);
    aruWriteInt(s, AruKursiPaev);
    aruWriteDouble(s, KehtivAlates);
    aruWriteDouble(s, KehtivKuni);
    WriteStreamString(s, DetRidadeExpSummad);
    TAruMaster::SaveToStream(s);
}

QByteArray TAruanne::SaveToBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    return bytes;
}

void TAruanne::LoadFromBytes(const QByteArray &bytes)
{
    // QBuffer wants a pointer to a changeable array. The copy shares its data with the argument,
    // and reading does not detach it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

// Only references change; giving the row its new ReaNr is left to the caller. The new number
// should be free of references first: turning 1 into 2 while others still point to row 2 merges
// the two sets for good. To swap two rows, go through an unused number.
void TAruanne::RenumberRow(qint32 oldNr, qint32 newNr)
{
    if (oldNr == newNr || oldNr == 0) return;
    const QString from = aruRowRef(oldNr);
    const QString to = aruRowRef(newNr);
    for (const auto &row : m_rows)
        row->ReplaceReference(from, to);
}

// --- names -------------------------------------------------------------------

QString GetTagName(int code)
{
    // A code is a position in this list plus one: 1 to 15 are the sums and 16 is AlgsaldoBPK. A
    // name put in the middle would shift the codes after it, and TagCount has to follow the
    // length.
    static const QStringList names = [] {
        QStringList n;
        for (int i = 1; i <= 15; ++i)
            n << QStringLiteral("Sum%1").arg(i);
        n << QStringLiteral("AlgsaldoBPK") << QStringLiteral("MuutBPK") << QStringLiteral("LoppsaldoBPK")
          << QStringLiteral("AlgsaldoTPK") << QStringLiteral("MuutTPK") << QStringLiteral("LoppsaldoTPK")
          << QStringLiteral("VPAlgSaldoBPK") << QStringLiteral("VPMuutBPK")
          << QStringLiteral("VPLoppSaldoBPK") << QStringLiteral("VPAlgSaldoTPK")
          << QStringLiteral("VPMuutTPK") << QStringLiteral("VPLoppSaldoTPK") << QStringLiteral("AlgsaldoVal")
          << QStringLiteral("MuutVal") << QStringLiteral("LoppsaldoVal") << QStringLiteral("VPAlgSaldoVal")
          << QStringLiteral("VPMuutVal") << QStringLiteral("VPLoppSaldoVal") << QStringLiteral("DEnneBPK")
          << QStringLiteral("KEnneBPK") << QStringLiteral("DPerBPK") << QStringLiteral("KPerBPK")
          << QStringLiteral("DEnneTPK") << QStringLiteral("KEnneTPK") << QStringLiteral("DPerTPK")
          << QStringLiteral("KPerTPK") << QStringLiteral("DEnneVal") << QStringLiteral("KEnneVal")
          << QStringLiteral("DPerVal") << QStringLiteral("KPerVal") << QStringLiteral("DEnneVPBPK")
          << QStringLiteral("KEnneVPBPK") << QStringLiteral("DVPerBPK") << QStringLiteral("KVPerBPK")
          << QStringLiteral("DEnneVPTPK") << QStringLiteral("KEnneVPTPK") << QStringLiteral("DVPerTPK")
          << QStringLiteral("KVPerTPK") << QStringLiteral("DEnneVPVal") << QStringLiteral("KEnneVPVal")
          << QStringLiteral("DVPerVal") << QStringLiteral("KVPerVal") << QStringLiteral("<#PER_ALG#>")
          << QStringLiteral("<#PER_LOPP#>") << QStringLiteral("<#V_PER_ALG#>")
          << QStringLiteral("<#V_PER_LOPP#>") << QStringLiteral("KeskmTootajaidPer")
          << QStringLiteral("KeskmTootajaidVPer") << QStringLiteral("PvArveleAlampiirPer")
          << QStringLiteral("PvArveleAlampiirVPer") << QStringLiteral("AutodeArv100ePer")
          << QStringLiteral("AutodeArv100eVPer") << QStringLiteral("AutodeArvEmePer")
          << QStringLiteral("AutodeArvEmeVPer");
        return n;
    }();
    if (code < 1 || code > names.size()) throw EAppError(QStringLiteral("Tundmatu TAG"));
    return names.at(code - 1);
}

// A row's references to itself do not count. A list that is passed in is cleared even when nothing
// is found.
bool FindRowReferences(const TAruanne &aruanne, const TAruMasterRida *row, QStringList *list)
{
    const QString searched = aruRowRef(row->ReaNr);
    if (list) list->clear();
    bool referred = false;
    for (int i = 0; i < aruanne.RowCount(); ++i) {
        const TAruMasterRida *other = aruanne.MasterRow(i);
        if (other == row) continue;
        for (int k = 1; k <= TAruMasterRida::SumCount; ++k) {
            const QString sum = other->Sum(k).trimmed();
            // A sum that begins with an apostrophe is passed over; trimming first lets the test
            // work behind leading spaces as well.
            if (sum.isEmpty() || sum.startsWith(QLatin1Char('\'')) || !sum.contains(searched)) continue;
            // Without a list to fill, the first reference settles the answer.
            if (!list) return false;
            referred = true;
            // Tag codes 1 to 15 are the sum names, so k serves as the code. Sum 3 of row 4 gives
            // "Rida: 4  Summa: Sum3".
            list->append(QStringLiteral("Rida: ") + QString::number(other->ReaNr)
                + QStringLiteral("  Summa: ") + GetTagName(k));
        }
    }
    return !referred;
}

// A choice's number is its position, counted from 0, so "Konto + Allkonto" is 7. A caption
// inserted before others would change the meaning of their numbers; the same holds for the three
// lists below.
const QStringList &GroupingBases()
{
    static const QStringList l { QStringLiteral("Ei grupeeri"), QStringLiteral("Konto"),
        QStringLiteral("Allkonto"), QStringLiteral("Isik"), QStringLiteral("Leping"),
        QStringLiteral("Projekt"), QStringLiteral("Valuuta"), QStringLiteral("Konto + Allkonto"),
        QStringLiteral("Rahavoog"), QStringLiteral("KM kood"), QStringLiteral("Riik"),
        QStringLiteral("Põhivara kl"), QStringLiteral("Tehingupartner (riigi rmtp)"),
        QStringLiteral("Tegevusala (riigi rmtp)"), QStringLiteral("Allikas (riigi rmtp)"),
        QStringLiteral("Rahavoo kood (riigi rmtp)"), QStringLiteral("Omakapitali kl"),
        QStringLiteral("Objekti kl"), QStringLiteral("Tegevusala kl"), QStringLiteral("EMTAK kl") };
    return l;
}

const QStringList &SecondDrillDowns()
{
    static const QStringList l { QStringLiteral("Puudub"), QStringLiteral("Käibeandmik"),
        QStringLiteral("Päevaraamat"), QStringLiteral("Pearaamat"), QStringLiteral("Reskontra"),
        QStringLiteral("Ostureskontra"), QStringLiteral("Müügireskontra") };
    return l;
}

const QStringList &SignSelections()
{
    static const QStringList l { QStringLiteral("Kõik"), QStringLiteral("Positiivsed"),
        QStringLiteral("Negatiivsed") };
    return l;
}

const QStringList &RowRateDays()
{
    static const QStringList l { QStringLiteral("(aruande üldseadistus)"), QStringLiteral("Bilansipäev"),
        QStringLiteral("Tehingupäev") };
    return l;
}
