#pragma once

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TAruMaster;

// Any row of a statement. A plain row is a detail row that a computation makes
// under a described row; it is never stored.
class TAruRida
{
public:
    explicit TAruRida(TAruMaster *owner)
        : Owner(owner)
    {
    }
    virtual ~TAruRida() = default;
    TAruRida(const TAruRida &) = delete;
    TAruRida &operator=(const TAruRida &) = delete;

    virtual void LoadFromStream(QIODevice &) { }
    virtual void SaveToStream(QIODevice &) const { }
    // The line the designer lists.
    virtual QString GetListText() const { return QString(); }
    virtual void ReplaceReference(const QString &, const QString &) { }
    virtual QString GetColumnText(int) const { return QStringLiteral("###"); }

    TAruMaster *Owner = nullptr;
    quint8 Bold = 0;
    quint8 Italic = 0;
};

// An ordered list of rows that owns them.
class TAruMaster
{
public:
    TAruMaster() = default;
    virtual ~TAruMaster();
    TAruMaster(const TAruMaster &) = delete;
    TAruMaster &operator=(const TAruMaster &) = delete;

    virtual TAruRida *CreateRow() = 0;
    virtual bool IsRowIncluded(int) const { return true; }
    virtual void LoadFromStream(QIODevice &stream);
    virtual void SaveToStream(QIODevice &stream) const;
    int GetVisibleCount() const;
    TAruRida *FirstVisible();
    TAruRida *NextVisible();
    TAruRida *CurrentVisible() const { return GetRow(m_visiblePos); }
    TAruRida *GetVisibleRow(int i) const;
    virtual int GetColumnCount() const { return 0; }
    virtual bool IsMasterRow() const = 0;
    virtual QString GetColumnTitle(int, bool) const { return QString(); }
    // A computed statement answers these; the plain model names itself so
    // that a getter the computation forgot shows in its output.
    virtual QString GetPeriood() const { return QStringLiteral("TAruMaster::GetPeriood"); }
    virtual QString GetVPeriood() const { return QStringLiteral("TAruMaster::GetVPeriood"); }
    virtual QString GetLeping() const { return QStringLiteral("TAruMaster::GetLeping"); }
    virtual QString GetProjekt() const { return QStringLiteral("TAruMaster::GetProjekt"); }
    virtual QString GetObjekt() const { return QStringLiteral("TAruMaster::GetObjekt"); }
    virtual QString GetAruTitle() const { return QStringLiteral("TAruMaster::GetAruTitle"); }
    virtual QString GetEsitusValuuta() const { return QString(); }
    virtual QString GetEsitusValuutaText() const { return QString(); }
    virtual QString GetAlgusKuupStr() const { return QStringLiteral("TAruMaster::GetAlgusKuupStr"); }
    virtual QString GetLopuKuupStr() const { return QStringLiteral("TAruMaster::GetLopuKuupStr"); }
    virtual QString GetVPAlgusKuupStr() const { return QStringLiteral("TAruMaster::GetVPAlgusKuupStr"); }
    virtual QString GetVPLopuKuupStr() const { return QStringLiteral("TAruMaster::GetVPLopuKuupStr"); }
    virtual QString GetDetRidadeExpSummad() const
    {
        return QStringLiteral("TAruMaster::GetDetRidadeExpSummad");
    }
    virtual qint32 GetStoredVersion() const = 0;
    virtual qint32 GetFormatVersion() const = 0;

    int IndexOfRow(const TAruRida *row) const;
    // position -1 or beyond the count appends.
    void InsertRow(TAruRida *row, int position = -1);
    // Hands the row back to the caller, who then owns it.
    TAruRida *RemoveRow(TAruRida *row);
    void MoveRowUp(TAruRida *row);
    void MoveRowDown(TAruRida *row);
    TAruRida *GetRow(int index) const;
    int RowCount() const { return int(m_rows.size()); }
    TAruRida *FirstRow();
    TAruRida *NextRow();
    void Clear();

protected:
    std::vector<std::unique_ptr<TAruRida>> m_rows;
    int m_pos = -1;
    int m_visiblePos = -1;
};

class TAruanne;

// A described row; as a list it holds the detail rows a computation makes.
class TAruMasterRida : public TAruRida, public TAruMaster
{
public:
    static constexpr int SumCount = 15;

    explicit TAruMasterRida(TAruMaster *owner)
        : TAruRida(owner)
    {
    }

    TAruRida *CreateRow() override { return new TAruRida(this); }
    bool IsMasterRow() const override { return true; }
    qint32 GetStoredVersion() const override;
    qint32 GetFormatVersion() const override;
    void LoadFromStream(QIODevice &stream) override;
    void SaveToStream(QIODevice &stream) const override;
    QString GetListText() const override;
    void ReplaceReference(const QString &oldText, const QString &newText) override;
    virtual TAruRida *CreateDetailRow() { return CreateRow(); }

    // Every field but the number, which a copy has yet to be given.
    void CopyFrom(const TAruMasterRida &source);

    QString &Sum(int i) { return Sums[i - 1]; } // 1 to 15
    const QString &Sum(int i) const { return Sums[i - 1]; }

    qint32 ReaNr = 0;
    qint32 Eelmiselt = 0;
    qint32 Reserved = 0;
    qint32 GRAlus = 0;
    qint32 TeineDD = 0;
    qint32 ReaKursiPaev = 0;
    quint8 MuudaMark = 0;
    quint8 Naita = 1;
    quint8 NaitaNullid = 1;
    quint8 OnVeerutiitel = 0;
    double Koef = 1.0;
    QString ReaString;
    QString Sums[SumCount];
    QString Konto, Allkonto, Isik, Leping, Projekt, Valuuta, Tekst;
    QString Rahavoog, PeidaKui;
    QString KMKoodFilt, RiikFilt, RRmtpTehPartFilt, RRmtpTegAlaFilt, RRmtpAllikasFilt, RRmtpRvKoodFilt;
    QString PVKlassFilt;
    QString OmaKapitaliKlassFilt, ObjKlassFilt, FirTegevusAlaFilt, FirEMTAKFilt;

    // Reading by a version other than the statement's (the row alone).
    void LoadFromStreamVersion(QIODevice &stream, qint32 version);
};

// A statement description.
class TAruanne : public TAruMaster
{
public:
    static constexpr qint32 FormatVersion = 9;

    TAruanne() = default;

    TAruRida *CreateRow() override { return new TAruMasterRida(this); }
    bool IsMasterRow() const override { return false; }
    qint32 GetStoredVersion() const override { return StoredVersion; }
    qint32 GetFormatVersion() const override { return FormatVersion; }
    QString GetDetRidadeExpSummad() const override { return DetRidadeExpSummad; }
    // Raises "Tundmatu failiformaat" for a foreign or too short stream; a
    // stream damaged after its version leaves the name and title "Viga" and
    // no rows, and the error reaches the caller.
    void LoadFromStream(QIODevice &stream) override;
    void SaveToStream(QIODevice &stream) const override;
    // The numbers of other rows' references follow a renumbered row.
    virtual void RenumberRow(qint32 oldNr, qint32 newNr);

    TAruMasterRida *MasterRow(int index) const { return static_cast<TAruMasterRida *>(GetRow(index)); }
    QByteArray SaveToBytes() const;
    void LoadFromBytes(const QByteArray &bytes);

    QString AruNimi;
    QString AruTiitel;
    QString KPLAAN_ID;
    qint32 StoredVersion = 0;
    qint32 AruKursiPaev = 1;
    double KehtivAlates = 0;
    double KehtivKuni = 0;
    QString DetRidadeExpSummad;
};

// The value name of a tag code 1 to 69; any other raises "Tundmatu TAG".
QString GetTagName(int code);
constexpr int TagCount = 69;

// True when no other row refers to the row; the referring rows and sums go
// into the list when one is given.
bool FindRowReferences(const TAruanne &aruanne, const TAruMasterRida *row, QStringList *list = nullptr);

// The captions of the row's choices, in the order of their numbers.
const QStringList &GroupingBases();
const QStringList &SecondDrillDowns();
const QStringList &SignSelections();
const QStringList &RowRateDays();
