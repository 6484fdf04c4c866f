#include "warehouse/documents/problemdocs.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/docdescs.h"
#include "common/registers/gridcolumns.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/fmainladu.h"

#include <QPushButton>
#include <QTableView>

#include <memory>

namespace
{

db::Database *problemDocsDatabase()
{
    if (!dmTolvarMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return &dmTolvarMainData->dbFirma;
}

} // namespace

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
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    SetDataSet(&quOtsiProbleemsedDok);
    registers::SetGridColumns(*this,
        { { QStringLiteral("DOK_NR"), _(QStringLiteral("Dok.nr")), 80 },
            { QStringLiteral("DOK_TYYP"), _(QStringLiteral("Dok.tüüp")), 70 },
            { QStringLiteral("TEH_LIIK"), _(QStringLiteral("Tehinguliik")), 80 },
            { QStringLiteral("DOK_KUUP"), _(QStringLiteral("Kuupäev")), 80 },
            { QStringLiteral("MADE"), _(QStringLiteral("Tehtud")), 140 },
            { QStringLiteral("MADE_BY"), _(QStringLiteral("Tegija")), 100 },
            { QStringLiteral("DOK_ID"), _(QStringLiteral("ID")), 60 } });
    resize(640, 420);
    ResultCode.clear();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmOtsiHaigedDok::~TfmOtsiHaigedDok()
{
    // The grid's model watches the dataset, which goes before the base.
    SetDataSet(nullptr);
}

void TfmOtsiHaigedDok::BuildQuery(QStringList &sqlLines)
{
    if (m_problemKind != ProblemManyValidVersions)
        throw EAppError(_(QStringLiteral("Ootamatu probleemi identifikaator")));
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
}

int TfmOtsiHaigedDok::ShowEditForm()
{
    return 0;
}

void TfmOtsiHaigedDok::UpdateButtons()
{
}

namespace warehouse
{

QString ChooseProblemDocument(int problemKind, strDokID &result, int readOnly, db::Transaction &transaction)
{
    std::unique_ptr<TfmOtsiHaigedDok> list(
        TfmListBaas::NewList<TfmOtsiHaigedDok>(nullptr, result, problemKind, readOnly, &transaction));
    list->RunQuery(true);
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    return list->ResultCode;
}

void OpenProblemDocument(TfmMainLadu &main)
{
    if (!dmOtsijaLadu) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    // The finder is made at sign-in, after the commands are installed.
    if (!dmOtsijaLadu->ProblemDocList) dmOtsijaLadu->ProblemDocList = &ChooseProblemDocument;
    strDokID kind;
    const int head = dmOtsijaLadu->ChooseProblemDoc(ProblemManyValidVersions, kind);
    if (head > 0) main.DocRouter().OpenLDok(head);
}

void InstallProblemDocs()
{
    TfmMainLadu::InstallCommand(
        QStringLiteral("Mitukehtivatversioni1Click"), [](TfmMainLadu &main) { OpenProblemDocument(main); });
}

} // namespace warehouse
