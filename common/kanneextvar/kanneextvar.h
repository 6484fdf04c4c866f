#pragma once

// The entry module of documents that do not live in the journal's own
// datasets: imported e-invoices in the warehouse program, pay cards, pay
// orders and vacation-pay accruals in the payroll program, asset acts in the
// fixed-assets program. The document hands its values, its rows and its
// further numeric variables in through the engine's handlers
// (OnFirstInGroup, OnNextInGroup, OnGetContVar, OnGetSystemVar); the module
// builds the entry from the transaction kind's posting description and posts
// it in one step.
//
// The entry under construction lives in the parameters of one head update
// and one row insert, never in the engine's editable datasets, and every
// value the engine asks of the head or the current row is read back from
// there. The rows made are kept until the head is posted and then written
// once, with the posted head's copies. A build that fails cancels the new
// version (a posted head without its rows is rolled back first), so no
// half-built entry is ever left behind.
//
// How a user posts a document:
//   1. make the module, set the handlers and OnKannePosted (head id and
//      entry number of the posted entry);
//   2. ReadTehLiik with the document's transaction kind; set Paritolu (the
//      origin written into KANDE_HEAD.PARITOLU) and, for an import, the
//      description's ImpSessId;
//   3. find the document's present entry; when there is one, check the
//      period lock of its dates and call EditKanneHead, otherwise call
//      PrepareKonteering and NewKanneHead;
//   4. on true, mark the document posted.
// Errors before the build (an unknown kind, a description without a head
// group, a locked period) reach the caller as exceptions.

#include "common/desktop/kannedesktop.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QString>
#include <QVariant>

#include <vector>

class TdmKanneExtVar : public TdmKanneDesktop
{
    Q_OBJECT
public:
    explicit TdmKanneExtVar(
        TdmTolvarMainData &mainData, TdmLaduMainData *ladu = nullptr, QObject *owner = nullptr);
    ~TdmKanneExtVar() override;

    // --- the statements of the entry under construction, all in trKanne
    db::SqlStatement sqlUusKanneID; // a new entry's head id
    db::SqlStatement sqlEditKanneEmptyID; // an empty editing version of an entry
    db::SqlStatement sqlUpdKandePais; // the head, by HEAD_ID of the version built
    db::SqlStatement sqlUusKandePais; // a new entry's head, from the values sqlUpdKandePais holds
    db::SqlStatement sqlInsertKandeRida; // one row, into a posted head
    db::SqlStatement sqlKandeAllkontod; // the rows' sub-accounts, checked

    // --- building and posting
    // Forgets what the last document's build looked up (its contracts'
    // currencies, its last reference), so that one module posts document
    // after document as a module made for each would.
    void NewDocument();
    // A new entry, built and posted; true when posted. Its head is written
    // once, with its values, as UUS_KANNE would make it (state 5, version 1).
    bool NewKanneHead();
    // A new version of the entry of headId, built and posted; false without
    // a word when no editing version could be opened. The previous version's
    // document type and number decide whether the number is kept; kandeNr is
    // handed to OnKannePosted as it is.
    bool EditKanneHead(int headId, const QString &dokTyyp, int dokNr, int kandeNr);
    // The common second half: expands the description into the version whose
    // head id sqlUpdKandePais holds, posts it and reports it. Any error is
    // shown ("Viga: ...") and cancels the version; true when posted. The
    // entry transaction is committed in either case.
    bool BuildAndPostKanne(int kandeNr);

    // A document whose description gives it no rows may have nothing to
    // post (an asset revaluation of the useful life only): with TyhiLubatud
    // such a build is cancelled without a word and TyhiKanne tells the
    // caller so; without it, it is refused as an empty entry.
    bool TyhiLubatud = false;
    bool TyhiKanne = false;

    // KANDE_NR of the entry just posted; 0 when unknown.
    int KandeNr = 0;
    // How many times a build has committed the entry transaction: a caller
    // whose own work shares it knows from this whether a posting committed
    // that work too.
    int Kinnitusi = 0;
    // DOK_TYYP and DOK_NR of the version being replaced; empty and -1 for a
    // new entry.
    QString PrevDokTyyp;
    int PrevDokNr = -1;
    // The most rows one row template makes for one source row: a repeat
    // condition that stays true would otherwise never end.
    int MaxRowRepeats = 10000;

    // --- the engine's operations, answered from the statements
    int ConfirmUnbalanced() override;
    int ConfirmRahavoodUnbalanced() override;
    int GetReaLepingId() override;
    QString GetReaKontoNr() override;
    double GetReaKurss() override;
    QString GetPValKood(rtl::TDateTime kuup) override;
    void FillKandeHeadFromDesc() override;
    void MakeReadFromDesc(TContVarGroup *group) override;
    int LeiaLisaViide(const QString &kliendiViide, int allkontoNr, int partId, const QString &dokNr,
        const QString &nimi, bool create) override;
    rtl::TDateTime GetKandeKuup(rtl::TDateTime kuup) override;

private:
    // The head id of the version being built.
    int BuildHeadId();
    // Puts the head id into the cleared head statement and builds.
    bool StartBuild(int headId, int kandeNr);
    // The head of the version being built is not yet written: a new
    // entry's head is inserted with its values, not made and then updated.
    bool FPaisLisamata = false;
    // One row of the template from its formulas into the row statement,
    // then inserted.
    void MakeRida(const TRowDesc &row);
    void MakeRidaViide(const TRowDesc &row);
    // The row statement as it stands, written; the head's number it answers.
    int InsertRida();
    // The rows made, each with its template and its statement's values,
    // kept until the head is posted; then written in their order
    // (InsertOotelRead, which answers the head's number).
    struct TOotelRida {
        const TRowDesc *desc;
        std::vector<QVariant> values;
    };
    std::vector<TOotelRida> FOotelRead;
    // A row made names a sub-account: the rows are checked once written.
    bool FAllkontoga = false;
    int InsertOotelRead();
    // A row's database error with the description, the template and the
    // account named in front.
    db::DbError RowDbError(const db::DbError &e, const TRowDesc &row);
    // The error that left a row template, with the description and the
    // template named in front.
    QString RowErrorHead(const TRowDesc &row) const;
    // The row statement's parameter of that name.
    db::Param &RowParam(const char *name);

    // The rows inserted and their base-currency sums, for the refusal of an
    // empty or unbalanced entry.
    int FRidu = 0;
    double FDeebet = 0;
    double FKreedit = 0;

    // The last successful find-or-add of a reference, asked again for
    // several rows of one build.
    struct TViiteMalu {
        QString KliendiViide;
        int AllkontoNr = 0;
        int PartId = 0;
        QString DokNr;
        QString Nimi;
        int ArveId = 0; // 0: nothing remembered
    } FViiteMalu;
};
