#pragma once

#include "common/finders/filtertext.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace db
{
class Database;
class DataSet;
} // namespace db

class TDocDesc;
class TdmLaduMainData;
namespace warehouse
{
class TdmLDokDesktop;
}

// What the act window's row filter asks for; empty texts and cleared flags
// ask for nothing.
struct TInvRowFilter {
    QString artCode {}; // filter text on the article code
    QString artName {}; // a part of the article name
    bool quantityMissing = false; // "kogus puudub"
    bool priceMissing = false; // "hind puudub"
    bool quantityWrong = false; // "kogus vale"
    int confirmation = 0; // 0 all, 1 unconfirmed, 2 confirmed not acted, 3 acted
    QString bestBefore {}; // filter text on the best-before date
    QString shelfLife {}; // filter text on the relative shelf life
    bool priceWrong = false; // "hind vale"
};

// What the act data asks of the window that shows the act: the operations
// that make documents narrow the rows through the window's filter controls,
// so that the controls always show the filter in force, and keep the grid
// still while they walk the rows.
class IInvAktWindow
{
public:
    virtual ~IInvAktWindow() = default;
    // Detaches (true) or reattaches (false) the grid from the row dataset.
    virtual void FreezeGrid(bool frozen) = 0;
    // Sets the filter controls to the choices and searches.
    virtual void SetFilter(const TInvRowFilter &choices) = 0;
    // Sets only the confirmation choice (0..3) and searches with the other
    // controls as they stand.
    virtual void SetConfirmationFilter(int choice) = 0;
};

// The data of one stock-count act (INV_PAIS with its INV_READ rows), owned
// by the act window that shows it. Everything runs in trInvAkt; while
// AutoCommit is on every post commits at once (retaining), so that another
// user sees a counted quantity as soon as it is typed.
class TdmInvAktData
{
public:
    // Opens the head of actId, or a new empty head (posted later by the
    // caller) when isNew; the rows are opened by the caller.
    TdmInvAktData(db::Database *company, IInvAktWindow *actWindow, bool isNew, int actId);
    ~TdmInvAktData();
    TdmInvAktData(const TdmInvAktData &) = delete;
    TdmInvAktData &operator=(const TdmInvAktData &) = delete;

    db::Transaction trInvAkt;
    db::Query quInvPais;
    db::Query quInvRead;
    db::Query quReadKokku2;
    db::SqlStatement sqlLisaToodeteValik;
    db::SqlStatement sqlFast1;
    db::Query quPartiideLugaja;
    // The transaction kinds of the act's documents: surplus and shortage of
    // a first stage (1), write-on and write-off of a second stage (2).
    db::Query quInvTehLiigid1;
    db::Query quInvTehLiigid2;
    // The links of act rows to the document rows made from them; they run
    // in the document's transaction, so that a link stays only with its row.
    db::SqlStatement sqlSeoMahakandega;
    db::SqlStatement sqlSeoPealekandega;
    // Relative shelf-life ranges [from, to) and the cost coefficient of each;
    // it opens with one row over the whole scale at 1.
    db::MemTable tamSuhtSailivusKoef;

    IInvAktWindow *ActWindow = nullptr;
    bool InternalEdit = false;
    bool AutoCommit = true;
    QString FilterDescription;
    QString SavedReadSQL;
    QString SavedSumsSQL;
    static constexpr double ShelfLifeMin = -10000000.0;
    static constexpr double ShelfLifeMax = 10000000.0;
    // Amounts and quantities within this of zero are none.
    static constexpr double ZeroTolerance = 1e-12;
    static bool IsZeroAmount(double value);

    // The master data module whose warehouse descriptions the documents are
    // bound through; the program's (dmLaduMainData) when not set.
    TdmLaduMainData *LaduData = nullptr;

    // The messages of refused operations; by default a message box.
    std::function<void(const QString &)> Notify;
    // The box of a wrong typed value; by default the error box ("Viga").
    std::function<void(const QString &)> NotifyError;
    // Typed date texts of the rows and the head; the window gives the master
    // data module's handler, which expands short dates. By default the text
    // is taken as it stands.
    std::function<void(db::Field &, const QString &)> DateTextHandler;

    // The best-before date as typed: empty clears it, "+N" is N days after
    // the production date (nothing without one), anything else a date text.
    void quInvReadKOLBLIK_KUNISetText(db::Field &field, const QString &text);
    static QString quInvPaisARTIKKEL_CONDGetText(const db::Field &field, bool display);
    static QString quInvReadDUPLIKAATGetText(const db::Field &field, bool display);

    // The act's id, 0 while the head is not posted.
    int ActId() const;

    // Fills the rows of a new act from the articles that the caller's
    // statement in sqlLisaToodeteValik put into TEMP_INV_READ; a parameter
    // :INV_PAIS_ID of that statement gets the act's id.
    void CopyRows(int articleCondition);
    // Posts the new head and fills its rows as one unit of work: when any
    // step fails nothing of the act stays and the error reaches the caller.
    void SaveNewAct(int articleCondition);

    // Reopens the rows and the sums narrowed to the filter; a closed row
    // dataset stays closed. Wrong filter texts raise before anything closes.
    void ApplyRowFilter(const TInvRowFilter &choices);
    // The SQL condition of the filter (empty for none) with every typed
    // value as a parameter given in params; the readable text goes into
    // FilterDescription.
    QString BuildRowFilter(const TInvRowFilter &choices, QList<TFilterParam> &params);

    // Confirms a first-stage act: the surplus and the shortage document of
    // its differences and the act confirmed with links to them, all or
    // nothing. False when refused or declined; errors raise.
    bool ConfirmCount();
    // Acts the confirmed rows the row filter shows of a second-stage act:
    // the write-off and the write-on document, each row linked to the
    // document row made from it, all or nothing. The ids of the documents
    // made go into the out-parameters, which the caller sets to 0. False
    // when refused or there is nothing to act; errors raise.
    bool MakeActDocuments(int &writeOnDocId, int &writeOffDocId);

    bool CancelAct();
    int FindArticleRow(const QString &artId, bool &isDeleted);
    void RestoreRow(int rowId, bool markManual);
    int CountSerialRows();
    bool HasRowsWithLiveDocs();
    bool HasRowsToAct();
    bool HasUnconfirmedRows();
    bool ActDocNumbers(int &writeOnId, int &writeOnNr, int &writeOffId, int &writeOffNr);
    void SaveChangesAfterPost(db::DataSet &dataSet);

    // A transaction kind of the act's documents, codes trimmed; empty when
    // no kind carries the role's flag.
    struct TInvDocKind {
        QString tehLiik;
        QString dokTyyp;
    };
    // The two kinds of a stage from quInvTehLiigid1 or 2 (the last row of
    // each flag wins): surplus and shortage, or write-on and write-off.
    void ReadInvKinds(int stage, TInvDocKind &first, TInvDocKind &second);
    // The kind's full description in the warehouse description set; null
    // when it has none.
    TDocDesc *FindKindDesc(const TInvDocKind &kind);
    // A kind whose screen form shows SIHT_LADU (visible and enabled) takes
    // stock in; any other takes it out.
    static bool IsIncomingKind(TDocDesc &desc);

private:
    struct TInvDocRun;
    TdmLaduMainData &laduData() const;
    std::unique_ptr<warehouse::TdmLDokDesktop> newActDocument(
        TDocDesc &desc, bool incoming, const QString &selgitus, TInvDocRun &run);
    void postActDocument(warehouse::TdmLDokDesktop &doc);
    void dropActDocument(warehouse::TdmLDokDesktop *doc, int headId, const QString &tehLiik);
    // Takes back every document of the run and the act's links to them;
    // what could not be taken back, empty when all was.
    QString takeBackRun(TInvDocRun &run, warehouse::TdmLDokDesktop *failed);
    void actPass(warehouse::TdmLDokDesktop &doc, bool incoming, bool writeOff, TInvDocRun &run);
    void confirmPass(warehouse::TdmLDokDesktop &doc, bool incoming, int sign);
    int actType() const;
    int countRows(const QString &condition);
    void notify(const QString &text);
    void applyParams(db::Query &query, const QList<TFilterParam> &params);
    void quInvReadBeforeEdit(db::DataSet &ds);
    void quInvPaisAfterOpen(db::DataSet &ds);
    void quInvReadAfterOpen(db::DataSet &ds);
    void setDateText(db::Field &field, const QString &text);
    void tamSuhtSailivusKoefAfterOpen(db::DataSet &ds);
    void tamSuhtSailivusKoefBeforePost(db::DataSet &ds);
    QList<TFilterParam> m_filterParams;
};
