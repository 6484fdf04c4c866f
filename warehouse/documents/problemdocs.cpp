/*
 * Two modal lists and the calls around them: one shows warehouse and cash documents with a
 * problem, the other offers transaction kinds. A list builds its SQL from its own state, is filled
 * by RunQuery before it is shown, and leaves the chosen row in ResultCode; the document list also
 * fills an strDokID, whose class tells the opener which document window to use. From the posting
 * problems a document can be posted again: the posting module runs on it, the outcome is read back
 * from the tables, and its problem rows are closed if a valid entry is found. InstallProblemDocs
 * ties these paths to the main window and the settings.
 */
#include "warehouse/documents/problemdocs.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/choosers.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/rdokdesktop.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include <memory>

namespace
{

// Called from the constructors' member initialisers, so a missing data module stops a list with
// EAppError before its query is made.
db::Database *problemDocsDatabase()
{
    if (!dmTolvarMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return &dmTolvarMainData->dbFirma;
}

} // namespace

// StoreSelection fills result with the type, kind and class of the chosen row, so the caller must
// keep it alive as long as the list. problemKind picks the columns here and the SQL in BuildQuery;
// an unknown value is refused there, not here.
TfmOtsiHaigedDok::TfmOtsiHaigedDok(
    QWidget *owner, strDokID &result, int problemKind, int readOnly, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, readOnly)
    , quOtsiProbleemsedDok(problemDocsDatabase(), transaction)
    , m_result(result)
    , m_problemKind(problemKind)
{
    setObjectName(QStringLiteral("fmOtsiHaigedDok"));
    setWindowTitle(_(QStringLiteral("Probleemsed dokumendid")));
    quOtsiProbleemsedDok.Name = QStringLiteral("quOtsiProbleemsedDok");
    // Nothing to search by: the problem itself is the search.
    Panel1->setVisible(false);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Documents are not added, deleted or edited from this list, which is also why ShowEditForm
    // just returns 0.
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    SetDataSet(&quOtsiProbleemsedDok);
    // The field names must match the column aliases of both selects in BuildQuery. ERR_DESC is
    // added below because just the posting select returns it.
    QList<registers::TGridColumn> columns = { { QStringLiteral("DOK_NR"), _(QStringLiteral("Dok.nr")), 80 },
        { QStringLiteral("DOK_TYYP"), _(QStringLiteral("Dok.tüüp")), 70 },
        { QStringLiteral("TEH_LIIK"), _(QStringLiteral("Tehinguliik")), 80 },
        { QStringLiteral("DOK_KUUP"), _(QStringLiteral("Kuupäev")), 80 },
        { QStringLiteral("MADE"), _(QStringLiteral("Tehtud")), 140 },
        { QStringLiteral("MADE_BY"), _(QStringLiteral("Tegija")), 100 },
        { QStringLiteral("DOK_ID"), _(QStringLiteral("ID")), 60 } };
    if (m_problemKind == ProblemPostingFailed) {
        setWindowTitle(_(QStringLiteral("Konteerimise probleemidega dokumendid")));
        columns.append({ QStringLiteral("ERR_DESC"), _(QStringLiteral("Probleem")), 360 });
        btKonteeri = new QPushButton(_(QStringLiteral("Konteeri uuesti")), Panel2);
        btKonteeri->setObjectName(QStringLiteral("btKonteeri"));
        Panel2->layout()->addWidget(btKonteeri);
        // A reader's list shows the problems; posting is the writers' work.
        const bool writable = readOnly == 0;
        btKonteeri->setVisible(writable);
        btKonteeri->setEnabled(writable);
        // btKonteeriClick can throw, and Qt does not support exceptions leaving a slot, so the
        // click goes through Guarded.
        connect(btKonteeri, &QPushButton::clicked, this, [this] { Guarded([this] { btKonteeriClick(); }); });
    }
    registers::SetGridColumns(*this, columns);
    ResultCode.clear();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmOtsiHaigedDok::~TfmOtsiHaigedDok()
{
    // The grid's model watches the dataset, which goes before the base.
    SetDataSet(nullptr);
}

// Both selects must return DOK_ID, DOK_TYYP and TEH_LIIK, which StoreSelection reads by name.
// DOK_KLASS comes from the posting select alone.
void TfmOtsiHaigedDok::BuildQuery(QStringList &sqlLines)
{
    if (m_problemKind == ProblemPostingFailed) {
        // The newest open problem of each valid document, warehouse and
        // cash documents alike.
        const auto openProblemsOf = [](const char *table, const char *key, int klass) {
            // With open rows 11 and 15 for one document, the subquery keeps 15. It repeats IS_OK =
            // 0 so that a closed row 17 would not hide 15. DOK_KLASS is compared too, because the
            // ids come from two tables and may coincide. The two-argument arg fills %1 and %2, and
            // the next one fills %3.
            return QStringLiteral(
                "select P.DOK_ID, P.DOK_KLASS, D.DOK_NR, D.DOK_KUUP, P.MADE, P.MADE_BY, "
                "D.DOK_TYYP_KOOD AS DOK_TYYP, D.TEH_LIIK_KOOD AS TEH_LIIK, P.ERR_DESC "
                "from KONTER_PROB P join %1 D on D.%2 = P.DOK_ID "
                "where P.DOK_KLASS = %3 and P.IS_OK = 0 and D.STATE = 0 "
                "and P.KP_ID = (select max(P2.KP_ID) from KONTER_PROB P2 "
                "where P2.DOK_KLASS = P.DOK_KLASS and P2.DOK_ID = P.DOK_ID and P2.IS_OK = 0)")
                .arg(QLatin1String(table), QLatin1String(key))
                .arg(klass);
        };
        // A union is sorted by column position: 5 is MADE and 1 is DOK_ID. Moving a column in the
        // select above changes the sort without any error. The halves cannot repeat each other's
        // rows, as DOK_KLASS is 2 in one and 1 in the other, so union all is enough.
        sqlLines << openProblemsOf("L_DOK_HEAD", "L_DOK_HEAD_ID", 2) << QStringLiteral("union all")
                 << openProblemsOf("R_DOK", "R_DOK_HEAD_ID", 1) << QStringLiteral("order by 5, 1");
        return;
    }
    if (m_problemKind != ProblemManyValidVersions)
        throw EAppError(_(QStringLiteral("Ootamatu probleemi identifikaator")));
    // The table is joined to itself: valid documents 10 and 11 with the same number and
    // transaction kind find each other, and both come out as rows. The differing id keeps a
    // document from matching itself. Sorting by number brings the versions together, the oldest
    // MADE first.
    sqlLines << QStringLiteral(
        "select lr1.l_dok_head_id AS DOK_ID, lr1.dok_nr AS DOK_NR, lr1.dok_kuup AS DOK_KUUP,")
             << QStringLiteral("lr1.made AS MADE, lr1.made_by AS MADE_BY, lr1.dok_tyyp_kood AS DOK_TYYP, "
                               "lr1.teh_liik_kood AS TEH_LIIK")
             << QStringLiteral("from l_dok_head lr1")
             << QStringLiteral("join l_dok_head lr2 on lr2.dok_nr = lr1.dok_nr and lr2.teh_liik_kood = "
                               "lr1.teh_liik_kood and lr2.l_dok_head_id <> lr1.l_dok_head_id")
             << QStringLiteral("where lr1.state = 0") << QStringLiteral("and lr2.state = 0")
             << QStringLiteral("order by lr1.dok_nr, lr1.made");
}

// On an empty or closed dataset ResultCode is emptied and m_result keeps what it had, so callers
// must look at the code before they use the rest.
void TfmOtsiHaigedDok::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet &ds = quOtsiProbleemsedDok;
    if (!ds.Active() || ds.IsEmpty()) {
        ResultCode.clear();
        return;
    }
    ResultCode = ds.FieldByName(QStringLiteral("DOK_ID"))->AsString();
    m_result.DOK_TYYP_KOOD = ds.FieldByName(QStringLiteral("DOK_TYYP"))->AsString().trimmed();
    m_result.TEH_LIIK_KOOD = ds.FieldByName(QStringLiteral("TEH_LIIK"))->AsString().trimmed();
    // The select for several valid versions has no DOK_KLASS. It reads L_DOK_HEAD alone, so the
    // class is 2, the same number the posting select gives that table.
    const db::Field *klass = ds.FindField(QStringLiteral("DOK_KLASS"));
    m_result.DOK_KLASS = klass ? klass->AsInteger() : 2;
}

// Works on the current row. Class and id are copied out first, because the list is queried again
// after the posting.
void TfmOtsiHaigedDok::btKonteeriClick()
{
    const db::DataSet &ds = quOtsiProbleemsedDok;
    if (!ds.Active() || ds.IsEmpty()) return;
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    const int klass = ds.FieldByName(QStringLiteral("DOK_KLASS"))->AsInteger();
    const int id = ds.FieldByName(QStringLiteral("DOK_ID"))->AsInteger();
    const bool posted
        = warehouse::PostProblemDocumentAgain(*dmLaduMainData->Main, *dmLaduMainData, klass, id);
    // Queried again whether or not the posting succeeded. A settled document has IS_OK = 1 on its
    // problem rows and no longer fits the select. If the posting throws, this line is not reached
    // and the list stays as it was.
    RunQuery(true);
    if (posted) ui::ShowMessage(_(QStringLiteral("Dokumendi kanne on tehtud")));
}

int TfmOtsiHaigedDok::ShowEditForm()
{
    return 0;
}

// Doing nothing here leaves the button states as the constructor set them.
void TfmOtsiHaigedDok::UpdateButtons()
{
}

// --- TfmTehinguliigiList ------------------------------------------------------------------

TfmTehinguliigiList::TfmTehinguliigiList(QWidget *owner)
    : TfmListTransBaas(owner)
    , quTehLiigid(problemDocsDatabase())
{
    build();
}

// Lets the query run in the caller's transaction, which must therefore outlive the list.
// ChooseTransactionKind uses this one.
TfmTehinguliigiList::TfmTehinguliigiList(QWidget *owner, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, 0)
    , quTehLiigid(problemDocsDatabase(), transaction)
{
    build();
}

// C++ destroys members before the base class, so the grid has to let go of quTehLiigid while it
// still exists.
TfmTehinguliigiList::~TfmTehinguliigiList()
{
    SetDataSet(nullptr);
}

// Shared by both constructors. It creates edKood and edNimi, which BuildQuery, SetQueryParams and
// RegisterSortSettings use without a null check, so none of them may run earlier.
void TfmTehinguliigiList::build()
{
    setObjectName(QStringLiteral("fmTehinguliigiList"));
    setWindowTitle(_(QStringLiteral("Tehinguliigid")));
    quTehLiigid.Name = QStringLiteral("quTehLiigid");
    quTehLiigid.ReadOnly = true;
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Kood:")), "Label1", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label2, _(QStringLiteral("Nimi")), "Label2", "edNimi");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QPushButton *b : { btLias, btKustuta, btMuuda, btPrint, btEkspordi }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    SetDataSet(&quTehLiigid);
    registers::SetGridColumns(*this,
        { { QStringLiteral("DOK_TYYP_KOOD"), _(QStringLiteral("Dok.tüüp")), 70 },
            { QStringLiteral("TEH_LIIK_KOOD"), _(QStringLiteral("Kood")), 80 },
            { QStringLiteral("TEH_LIIK_NIMI"), _(QStringLiteral("Nimi")), 300 } });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Each condition added here names parameters that SetQueryParams binds afterwards; change the two
// together.
void TfmTehinguliigiList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD from TEH_LIIK");
    QStringList conditions;
    // Typed and given texts go in as texts of their own length, so that one
    // longer than the column finds nothing instead of failing the search.
    if (!edKood->text().trimmed().isEmpty())
        conditions << QStringLiteral("TEH_LIIK_KOOD=")
                + SqlTextParam(QStringLiteral("TEH_LIIK_KOOD"), edKood->text().trimmed());
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(QStringLiteral("TEH_LIIK_NIMI"), &quTehLiigid,
            SqlTextParam(QStringLiteral("TEH_LIIK_NIMI"), edNimi->text().trimmed()));
    // The codes are bound one by one: what the caller passes is data, never SQL.
    if (!DokTyypRestriction.isEmpty()) {
        // Three types give DOK_TYYP_0, DOK_TYYP_1 and DOK_TYYP_2 inside the IN list. An empty
        // restriction skips the condition and so allows every type; IN () would not be valid SQL.
        QStringList params;
        for (int i = 0; i < DokTyypRestriction.size(); ++i)
            params << SqlTextParam(QStringLiteral("DOK_TYYP_%1").arg(i), DokTyypRestriction[i].trimmed());
        conditions << QStringLiteral("DOK_TYYP_KOOD IN (") + params.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by DOK_TYYP_KOOD, TEH_LIIK_KOOD");
}

// The tests must stay the same as in BuildQuery, since a parameter exists only when its condition
// was written. Note that edKood is tested after trimming but edNimi before it, in both methods.
// The type parameters are matched by their index in DokTyypRestriction, which must not change in
// between.
void TfmTehinguliigiList::SetQueryParams(db::Query &query)
{
    if (!edKood->text().trimmed().isEmpty())
        query.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setAsString(edKood->text().trimmed());
    if (!edNimi->text().isEmpty())
        query.ParamByName(QStringLiteral("TEH_LIIK_NIMI")).setAsString(edNimi->text().trimmed());
    for (int i = 0; i < DokTyypRestriction.size(); ++i)
        query.ParamByName(QStringLiteral("DOK_TYYP_%1").arg(i)).setAsString(DokTyypRestriction[i].trimmed());
}

void TfmTehinguliigiList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    if (!quTehLiigid.Active() || quTehLiigid.IsEmpty()) {
        ResultCode.clear();
        return;
    }
    ResultCode = quTehLiigid.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
    ResultName = quTehLiigid.FieldByName(QStringLiteral("TEH_LIIK_NIMI"))->AsString().trimmed();
}

void TfmTehinguliigiList::RegisterSortSettings()
{
    // The typed filters are remembered in place of a sort order.
    AddSaveControl(this, QString(), QString());
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

// No edit form belongs to this list, in keeping with the edit buttons hidden in build().
TfmListTransBaas::EditFormClass TfmTehinguliigiList::GetEditFormClass()
{
    return {};
}

namespace warehouse
{

// Returns the trimmed code of the chosen kind, or an empty string when the dialog is cancelled or
// has no row to choose. An empty documentTypes offers kinds of all types.
QString ChooseTransactionKind(
    const QString &current, const QStringList &documentTypes, db::Transaction &transaction)
{
    std::unique_ptr<TfmTehinguliigiList> list(
        TfmListBaas::NewList<TfmTehinguliigiList>(nullptr, false, &transaction));
    // Must be set before RunQuery, because BuildQuery reads it.
    list->DokTyypRestriction = documentTypes;
    list->RunQuery(true);
    // Needs the rows loaded, so it follows RunQuery. Starting on the current kind means that
    // accepting at once gives the same code back.
    if (!current.trimmed().isEmpty())
        list->quTehLiigid.Locate(QStringLiteral("TEH_LIIK_KOOD"), current.trimmed());
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    return list->ResultCode;
}

// Returns the DOK_ID as text, or an empty string on cancel. The signature is also that of the
// finder's ProblemDocList hook, so it cannot change alone.
QString ChooseProblemDocument(int problemKind, strDokID &result, int readOnly, db::Transaction &transaction)
{
    std::unique_ptr<TfmOtsiHaigedDok> list(
        TfmListBaas::NewList<TfmOtsiHaigedDok>(nullptr, result, problemKind, readOnly, &transaction));
    list->RunQuery(true);
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    return list->ResultCode;
}

void OpenProblemDocument(TLaduFrame &main)
{
    if (!dmOtsijaLadu) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    // The finder is made at sign-in, after the commands are installed.
    if (!dmOtsijaLadu->ProblemDocList) dmOtsijaLadu->ProblemDocList = &ChooseProblemDocument;
    strDokID kind;
    // This kind of problem is searched in L_DOK_HEAD alone, so the class in kind need not be
    // looked at before opening the document. Zero or less means nothing to open.
    const int head = dmOtsijaLadu->ChooseProblemDoc(ProblemManyValidVersions, kind);
    if (head > 0) main.DocRouter().OpenLDok(head);
}

// Unlike OpenProblemDocument this calls the list directly, since the row may be a cash document
// and the class decides which window opens. CompanyReadOnly is passed on so that readers do not
// get the repost button.
void OpenPostingProblemDocument(TLaduFrame &main)
{
    if (!dmTolvarMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    strDokID kind;
    const QString chosen = ChooseProblemDocument(
        ProblemPostingFailed, kind, registers::CompanyReadOnly(), dmTolvarMainData->trBaasAndmed);
    // An empty string from a cancelled list converts to 0, so cancelling ends at the next line,
    // before kind is read.
    const int head = chosen.trimmed().toInt();
    if (head <= 0) return;
    if (kind.DOK_KLASS == 1)
        main.DocRouter().OpenRDok(head);
    else
        main.DocRouter().OpenLDok(head);
}

// Returns true when the document ends up with a valid entry and its problems are closed, false
// when it has none. Throws if the document is not found, and passes on whatever the posting
// throws. It works in transactions of its own, so the caller's list has to be queried again to
// show the result.
bool PostProblemDocumentAgain(TdmTolvarMainData &main, TdmLaduMainData &ladu, int dokKlass, int dokId)
{
    // The same mapping as in BuildQuery: 1 is R_DOK, and any other class is taken as L_DOK_HEAD.
    const bool cash = dokKlass == 1;
    const QString table = cash ? QStringLiteral("R_DOK") : QStringLiteral("L_DOK_HEAD");
    const QString key = cash ? QStringLiteral("R_DOK_HEAD_ID") : QStringLiteral("L_DOK_HEAD_ID");

    // The run's source: the one document, as a finder's row gives it.
    db::Transaction read(&main.dbFirma);
    read.Params = db::ReadCommittedWait();
    db::Query source(&main.dbFirma, &read);
    // Table and column names cannot be bound as parameters, so they are put in as text from the
    // fixed pairs above; the id is bound. Here %1 is the key and %2 the table, the other way round
    // from the check further down.
    source.setSQL(QStringLiteral("select %1, STATE, DOK_TYYP_KOOD, TEH_LIIK_KOOD, DOK_NR, KANDE_HEAD_ID "
                                 "from %2 where %1 = :ID")
                      .arg(key, table));
    source.ParamByName(QStringLiteral("ID")).setValue(dokId);
    read.StartTransaction();
    source.Open();
    if (source.IsEmpty()) {
        source.Close();
        read.Rollback();
        throw EAppError(_(QStringLiteral("Dokumenti ei leitud")));
    }

    // The cast gives both branches one pointer type, which the conditional operator needs. A
    // QPointer becomes null when its object is destroyed, so the delete in the catch does nothing
    // if the module is already gone.
    QPointer<TdmKanneDesktop> module = cash
        ? static_cast<TdmKanneDesktop *>(new TdmRDokDesktop(main, ladu, qApp))
        : new TdmLDokDesktop(main, ladu, qApp);
    try {
        // A document without an entry gets one; one whose entry stayed
        // behind its version gets it made anew.
        module->PostUnposted = true;
        module->RepostPosted = true;
        module->Recalculate = false;
        module->PostDocuments(&source, false, true);
    } catch (...) {
        // The module goes first because it was given &source; the query is then closed before its
        // transaction ends.
        delete module.data();
        source.Close();
        read.Rollback();
        throw;
    }
    source.Close();
    read.Commit();

    // The outcome is judged by the tables, not by the posting call: the document must point to an
    // entry, and both must have STATE = 0. A new transaction is used because the one for reading
    // has ended.
    db::Transaction settle(&main.dbFirma);
    settle.Params = db::ReadCommittedWait();
    db::TransactionScope scope(settle);
    db::SqlStatement named(&settle);
    named.setSQL(QStringLiteral("select count(*) from %1 D join KANDE_HEAD K on K.HEAD_ID = D.KANDE_HEAD_ID "
                                "where D.%2 = :ID and D.STATE = 0 and K.STATE = 0")
                     .arg(table, key));
    named.ParamByName(QStringLiteral("ID")).setValue(dokId);
    named.ExecQuery();
    const bool posted = !named.Eof() && named.AsInteger(0) > 0;
    named.Close();
    // Nothing has been written yet, so there is nothing to commit. The problem rows stay open and
    // the document remains on the list.
    if (!posted) return false;
    db::SqlStatement settled(&settle);
    // Closes all open rows of the document, not just the newest one shown. With rows 11 and 15
    // open, closing 15 alone would make 11 the newest open problem and bring the document back.
    settled.setSQL(QStringLiteral(
        "update KONTER_PROB set IS_OK = 1 where DOK_KLASS = :DOK_KLASS and DOK_ID = :ID and IS_OK = 0"));
    settled.ParamByName(QStringLiteral("DOK_KLASS")).setValue(dokKlass);
    settled.ParamByName(QStringLiteral("ID")).setValue(dokId);
    settled.ExecQuery();
    settled.Close();
    scope.commit();
    return true;
}

// Installs hooks and commands without touching the data modules, which are checked when a command
// runs, so it can be called before sign-in.
void InstallProblemDocs()
{
    // The cash-register settings choose among the kinds their lookup shows:
    // sales invoices and cash receipts and payments.
    TdmLaduMainData::TehLiikChooser = [](db::DataSet &kinds) {
        // With no current row the code is an empty string, and ChooseTransactionKind then leaves
        // out the Locate.
        const db::Field *current
            = kinds.Active() && !kinds.IsEmpty() ? kinds.FindField(QStringLiteral("TEH_LIIK_KOOD")) : nullptr;
        if (!dmTolvarMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
        return ChooseTransactionKind(current ? current->AsString() : QString(),
            { QStringLiteral("MYA"), QStringLiteral("KSO"), QStringLiteral("KVO") },
            dmTolvarMainData->trBaasAndmed);
    };
    TLaduFrame::InstallCommand(
        QStringLiteral("Mitukehtivatversioni1Click"), [](TLaduFrame &main) { OpenProblemDocument(main); });
    TLaduFrame::InstallCommand(QStringLiteral("mnuKonteerimiseProbleemidClick"),
        [](TLaduFrame &main) { OpenPostingProblemDocument(main); });
}

} // namespace warehouse
