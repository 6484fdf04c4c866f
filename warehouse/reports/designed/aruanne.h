#pragma once

#include "platform/rtl/datetime.h"
#include "warehouse/reports/designed/grupeerimised.h"

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class AruStreamReader;
class AruStreamWriter;
class TdmLaduMainData;
class TdmLaruData;
class TfmLAruMDI;
class TfmLBaasQReport;
class QTableView;

namespace db
{
class DataSet;
class DataSetModel;
class Field;
class Query;
class Transaction;
}

// The parameters a run asks for, one per row of the kind's parameter table,
// found by name.
using AruParamList = ContInputList<AruParam>;
std::unique_ptr<AruParamList> MakeAruParamList(const std::vector<AruParamDef> &rows);

// A column qualified with a table or alias, unless it names it already.
QString QualifyColumn(const QString &alias, const QString &column);

// What every record of a description begins with in the current format,
// followed by the record's version.
inline const QString kAruMarker = QStringLiteral("VER$INF_LAOARU");
inline const QString kAruOldHeader = QStringLiteral("KUJUNDATAV LAOARUANNE VER 1");
constexpr qint32 kAruVersion = 3;

// One sum column of a level.
class AruSumDef
{
public:
    AruSumDef() { Clear(); }
    explicit AruSumDef(qint32 index);
    virtual ~AruSumDef() = default;

    virtual void SaveToStream(AruStreamWriter &stream) const;
    virtual void LoadFromStream(AruStreamReader &stream);
    virtual void Clear();
    virtual QString GetId() const { return Id; }
    qint32 GetIndex() const { return Index; }

    qint32 ReadVersion = -1;
    const qint32 WriteVersion = kAruVersion;
    QString Id; // "SUM" + Index; rebuilt on reading, never stored
    qint32 Index = -1;
    QString Formula;
    QString Title;
    bool HideZero = false;
    bool ShowTotal = false;
    // Kept as read so that a newer program's additions survive our write.
    QString Reserved1, Reserved2;
    QByteArray Options;
};

using AruSumList = std::vector<std::unique_ptr<AruSumDef>>;

// What the report header and every level share.
class AruBaas
{
public:
    AruBaas() { Clear(); }
    explicit AruBaas(int sumCount);
    virtual ~AruBaas() = default;
    AruBaas(const AruBaas &) = delete;
    AruBaas &operator=(const AruBaas &) = delete;

    virtual void SaveToStream(AruStreamWriter &stream) const;
    virtual void LoadFromStream(AruStreamReader &stream);
    // The six texts and the options; the sums and versions stay.
    virtual void Clear();

    const QString &GetListName() const { return Name; }
    void GetSumIds(QStringList &ids, bool clearFirst) const;
    // The distinct upper-case words of all formulas: variables, qualified
    // variables ("GRUPP0:KOKKU") and numbers alike.
    void CollectVariables();
    AruSumDef *FindSum(const QString &id) const;

    qint32 ReadVersion = -1;
    const qint32 WriteVersion = kAruVersion;
    QString Title;
    QString Name;
    QString DocTypes;
    QString TransKinds;
    QString Reserved1, Reserved2;
    QByteArray Options;
    AruSumList Sums;
    QStringList Variables;
    QStringList QueryColumns;
};

// A table the query builder has joined, known by its alias.
struct JoinedTableID {
    explicit JoinedTableID(const QString &table)
        : Table(table)
        , Alias(table)
    {
    }
    JoinedTableID(const QString &table, const QString &alias)
        : Table(table)
        , Alias(alias)
    {
    }
    const QString &GetId() const { return Alias; }

    QString Table;
    QString Alias;
};

using JoinedTables = std::vector<std::unique_ptr<JoinedTableID>>;

// One column of a level's result grid, as the grid is to be set up.
struct AruGridColumn {
    QString Field;
    QString Caption;
    int Width = 0;
    int Alignment = 0; // 0 left, 1 right
};

// One level of a designed report.
class AruGrupp : public AruBaas
{
public:
    AruGrupp();
    explicit AruGrupp(int sumCount);

    void SaveToStream(AruStreamWriter &stream) const override;
    void LoadFromStream(AruStreamReader &stream) override;
    void Clear() override;

    virtual std::span<const AruGruppAlus> GetBasisTable() const = 0;
    virtual void GetRowFields(QStringList &fields) const = 0;
    virtual bool IsCurrencyAmount(const QString &field) const = 0;
    virtual QString GetRowTable() const = 0;
    virtual QString GetTargetColumn() const = 0;
    virtual QString GetSourceColumn() const = 0;
    virtual QString GetDateColumn() const = 0;
    virtual void BuildWhere(QStringList &lines) const = 0;
    virtual void BuildJoins(QStringList &lines, JoinedTables &joined) const = 0;
    // A table whose row BuildWhere demands of every row read, so that it
    // may be joined as an inner join; empty when there is none.
    virtual QString RequiredTable() const { return {}; }
    // The last list position whose formula is not blank; -1 when none.
    virtual int LastSumIndex() const;
    virtual bool IsStoreBasis() const { return Basis == GetStoreBasis(); }
    virtual int GetStoreBasis() const = 0;
    // A negative basis means the level's own.
    virtual bool KeyNeverNull(int basis) const
    {
        (void)basis;
        return false;
    }

    // The grid's columns in order: code, name and what the basis adds,
    // the extra columns, then the sums up to the last with a formula.
    std::vector<AruGridColumn> GridColumns() const;
    virtual void AddBasisColumns(std::vector<AruGridColumn> &) const { }

    // The caller keeps index below the table's size; negative: own basis.
    const AruGruppAlus &GetBasis(int index) const;
    void GetBasisCaptions(QStringList &captions) const;
    qint32 MaxSumIndex() const;

    // One calculated Float field per sum up to LastSumIndex, named by its
    // Id, on a query that has none yet; prepares the query so that a wrong
    // text stops here. SumCount becomes LastSumIndex.
    void CreateSumFields(db::Query &query);
    // Titles, widths and order of an open level's columns in its grid;
    // fields the grid is not to show are hidden.
    void SetupGrid(db::DataSet &level, db::DataSetModel &model, QTableView &grid) const;

    bool ShowCode = true;
    bool ShowName = true;
    QString CodeTitle;
    QString NameTitle;
    QString Extra1, Extra1Title;
    QString Extra2, Extra2Title;
    QString SortText;
    bool HideZeroRows = true;
    bool SingleRows = false;
    qint32 ShowMode = 1; // 1 all rows, 2 the first FirstCount
    qint32 FirstCount = 0;
    bool AsPrevious = true;
    qint32 Basis = 0; // 0 "Ei kasuta": this and later levels take no part
    bool NewPage = false;
    int SumCount = -1;

private:
    void clearLevel();
};

// A level of a stock report, over warehouse document rows.
class AruLaoGrupp : public AruGrupp
{
public:
    AruLaoGrupp() { clearOwn(); }
    explicit AruLaoGrupp(int sumCount)
        : AruGrupp(sumCount)
    {
        clearOwn();
    }

    void SaveToStream(AruStreamWriter &stream) const override;
    void LoadFromStream(AruStreamReader &stream) override;
    void Clear() override;
    std::span<const AruGruppAlus> GetBasisTable() const override;
    void GetRowFields(QStringList &fields) const override;
    bool IsCurrencyAmount(const QString &field) const override;
    QString GetRowTable() const override { return QStringLiteral("L_DOK_READ"); }
    QString GetTargetColumn() const override { return QStringLiteral("SIHT_LADU"); }
    QString GetSourceColumn() const override { return QStringLiteral("LAHTE_LADU"); }
    QString GetDateColumn() const override { return QStringLiteral("DOK_KUUP"); }
    void BuildWhere(QStringList &lines) const override;
    void BuildJoins(QStringList &lines, JoinedTables &joined) const override;
    QString RequiredTable() const override;
    bool IsStoreBasis() const override;
    int GetStoreBasis() const override { return 6; }
    bool KeyNeverNull(int basis) const override;
    void AddBasisColumns(std::vector<AruGridColumn> &columns) const override;

    bool ChangesStock = true;
    bool ChangesReservation = false;
    bool WantsPayment = false;
    bool WantsReceipt = false;
    qint32 Articles = 2; // 0 all, 1 not stocked, 2 stocked

private:
    void clearOwn();
};

// A level of a cash report, over cash documents.
class AruKassaGrupp : public AruGrupp
{
public:
    AruKassaGrupp() { clearOwn(); }
    explicit AruKassaGrupp(int sumCount)
        : AruGrupp(sumCount)
    {
        clearOwn();
    }

    void SaveToStream(AruStreamWriter &stream) const override;
    void LoadFromStream(AruStreamReader &stream) override;
    void Clear() override;
    std::span<const AruGruppAlus> GetBasisTable() const override;
    void GetRowFields(QStringList &fields) const override;
    bool IsCurrencyAmount(const QString &) const override { return false; }
    QString GetRowTable() const override { return QStringLiteral("R_DOK"); }
    QString GetTargetColumn() const override { return QStringLiteral("SIHT_KASSA"); }
    QString GetSourceColumn() const override { return QStringLiteral("LAHTE_KASSA"); }
    QString GetDateColumn() const override { return QStringLiteral("DOK_KUUP"); }
    void BuildWhere(QStringList &lines) const override;
    void BuildJoins(QStringList &, JoinedTables &) const override { }
    int GetStoreBasis() const override { return 2; }

    bool CashDocs = true;
    bool TransferDocs = true;

private:
    void clearOwn();
};

// The key expression of the basis "Artikliklass": articles without a class
// take the company's default class of stocked or of other articles. Stored
// as that basis's and parameter's key; the text is returned.
QString MakeArtKontKlassExpr(int stockedClass, int notStockedClass);
QString MakeArtKontKlassExpr(TdmLaduMainData &mainData);

// The longest column name the company database takes: a sum variable
// longer than that cannot be a column of a level.
constexpr int kAruMaxColumnName = 31;

// The columns of the company database's tables as its catalogue lists them:
// what a description may name in its sort and extra columns besides what
// the fixed grouping-basis tables name.
class AruColumnCatalog
{
public:
    // Every column of every table and view that is not the server's own.
    static std::shared_ptr<const AruColumnCatalog> Read(db::Transaction &transaction);
    void Add(const QString &table, const QStringList &columns);
    // Names compare in upper case.
    bool Has(const QString &table, const QString &column) const;

private:
    QHash<QString, QSet<QString>> m_tables;
};

// A designed report description over its header and level classes.
template <class H, class G> class Aruanne
{
public:
    // An empty description: what a stored one is read into.
    Aruanne();
    Aruanne(int levelCount, int sumCount);
    // Frees the run's data module with its level queries; a description that
    // never ran has neither.
    virtual ~Aruanne();
    Aruanne(const Aruanne &) = delete;
    Aruanne &operator=(const Aruanne &) = delete;

    // Sets Modified to today.
    void SaveToStream(QIODevice &stream);
    // A stream that cannot be read raises EAruStreamError and leaves the
    // description as it was.
    void LoadFromStream(QIODevice &stream);
    QByteArray SaveToBytes();
    void LoadFromBytes(const QByteArray &bytes);

    G *FindGroup(const QString &name) const;

    std::unique_ptr<H> Header;
    std::vector<std::unique_ptr<G>> Groups;
    QString HeaderText;
    const QString Marker = kAruMarker;
    qint32 Version = 0;
    const qint32 CurrentVersion = kAruVersion;
    rtl::TDateTime Created = 0;
    rtl::TDateTime Modified = 0;
    QString Comment;
    const QString MissingKey = QStringLiteral("-1");

    // --- the state of a run
    std::vector<db::Query *> Levels; // level order; the data module owns them
    std::unique_ptr<AruParamList> Params;
    bool Opening = false; // on while levels are being opened
    std::unique_ptr<TdmLaruData> DataModule;
    // The result window's close handling from before the run took it over.
    std::function<void()> PreviousClose;
    rtl::TDateTime StartDate = 0; // 0: the period has no start
    rtl::TDateTime EndDate = 0;
    QString StartText; // "dd.mm.yyyy", empty for no date
    QString EndText;
    QString Currency; // presentation currency
    G *CurrentGroup = nullptr; // the level whose row is calculated or filtered

    // --- building a level's query
    // Writes the SQL of the level into sql (cleared first); empty when the
    // level is beyond the groups or its group takes no part. storeLevel: the
    // first level at or above this one that groups by store, else -1.
    void RunAruQuery(int level, QStringList &sql, const QString &startText, const QString &endText,
        const AruParamList *parameters, int storeLevel);
    // The steps of a level's query, in the order of its text.
    QString BuildAruSelect(const G &group, const QString &main, const QString &nameAlias,
        const QStringList &sortItems, QStringList &sortColumns) const;
    void AddAruJoins(const G &group, const QString &main, const AruParamList *parameters, int level,
        int storeLevel, QStringList &lines, JoinedTables &joined);
    void AddAruDateWhere(const G &group, const QString &main, const QStringList &fields, int level,
        const QString &startText, const QString &endText, QStringList &lines) const;
    void AddAruParamFilters(const QString &main, const AruParamList *parameters, QStringList &lines) const;
    QString BuildAruGroupBy(
        const G &group, const QString &main, const QString &nameAlias, const QStringList &sortColumns) const;
    // A sort or extra column the tables read do not have raises.
    void CheckAruColumns(const G &group, const QString &main, const QString &nameAlias,
        const QStringList &fields, const QStringList &sortItems, const JoinedTables &joined) const;
    void BuildAruSumColumns(QStringList &sql, const QString &table, const QString &name, bool singleRows,
        const QString &targetColumn, const QString &sourceColumn, const QString &startText,
        const QString &endText, const QString &dateColumn, int level, int storeLevel, bool isMoney);
    void BuildAruJoins(int basis, QStringList &sql, JoinedTables &joined);
    void AddGroupJoins(int level, QStringList &sql, JoinedTables &joined);
    bool AddJoinByAlias(const QString &alias, QStringList &sql, JoinedTables &joined);
    int FindBasisByAlias(const G &group, const QString &alias) const;
    QString JoinKeyword(const G &group, const QString &alias) const;
    QString BuildCodeExpr(const AruGruppAlus &basis, const QString &table, bool coalesce) const;
    // What the sort and extra columns may name; read from the run's database
    // on the first build when not given.
    std::shared_ptr<const AruColumnCatalog> KnownColumns;
    // The text as it was before: the sums by per-row PSQL calls and every
    // table joined as an outer join. Kept only so that the text the reports
    // run can be compared with it.
    bool PerRowSumCalls = false;

    // --- the levels of a run
    void OpenLevels(int from, int to);
    // The current row of a level changed: the levels below follow it.
    void LevelDataChange(int level);
    bool LevelParamsChanged(int level) const;
    void CalcLevelFields(db::DataSet &level);
    bool FilterLevelRecord(db::DataSet &level);
    double ResolveAruVariable(const QString &name, bool &found);
    // The result window's close handling while the run owns the window.
    void ResultWindowClose();
    void FillAruPrint(TfmLBaasQReport &report);
    int MaxSumColumns() const;

    // Hooks a level's query (SQL set, still closed) to the run: its sum
    // fields (AruGrupp::CreateSumFields), CalcLevelFields and the record
    // filter FilterLevelRecord (switched on), the display texts of its code
    // and name by the group's basis (bound each time the level opens, since
    // the fields exist only then), and the move to another row, which makes
    // the levels below follow (LevelDataChange). articleLevelAbove: a level
    // above this one groups by article. It takes the query's AfterOpen and
    // AfterScroll, which run after the grids have heard of the change.
    void BindLevelEvents(int level, bool articleLevelAbove);
    // Every hook BindLevelEvents made, on the open fields too; the destructor
    // calls it. Fields of a closed query keep their display texts until the
    // data module frees them with the queries.
    void UnbindLevelEvents();

    // The display texts of a level's code and name, as a field's OnGetText
    // takes them. The variants for batches under an article level leave the
    // article out of the text; the others name it.
    QString ShowKoodText(const db::Field &field, bool display) const;
    QString ShowDokNimiText(const db::Field &field, bool display) const;
    QString ShowPartiiKoodText(const db::Field &field, bool display, bool articleLevelAbove) const;
    QString ShowPartiiNimiText(const db::Field &field, bool display, bool articleLevelAbove) const;
    QString ShowRiikNimiText(const db::Field &field, bool display) const;
    QString ShowKnYhikNimiText(const db::Field &field, bool display) const;
    QString ShowArtKlassNimiText(const db::Field &field, bool display) const;

    // A bad formula is told once a run: the first error is kept here and
    // raised when the opening that met it is over (while a grid reads more
    // rows, it is shown on the next turn of the event loop); the sums that
    // fail stay null.
    bool FormulaErrorRaised = false;
    QString PendingFormulaError;
    int OpenDepth = 0; // nesting of OpenLevels: the pending error waits for the outermost

    // --- the run
    // Binds the description to a run and opens all its levels; the
    // description owns the data module and the parameters from then on.
    void Prepare(std::unique_ptr<TdmLaruData> dataModule, rtl::TDateTime startDate, rtl::TDateTime endDate,
        std::unique_ptr<AruParamList> params, const QString &currency);
    void ShowInWindow(TfmLAruMDI &window);
    // The result window the run is shown in; it holds the description.
    TfmLAruMDI *Window = nullptr;
};

using LaoAruanne = Aruanne<AruBaas, AruLaoGrupp>;
using KassaAruanne = Aruanne<AruBaas, AruKassaGrupp>;

extern template class Aruanne<AruBaas, AruLaoGrupp>;
extern template class Aruanne<AruBaas, AruKassaGrupp>;

// 1 January 1991: the dates of a description stored without them.
rtl::TDateTime AruOldDate();
