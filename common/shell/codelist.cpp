/*
 * Provides two list windows that hand a chosen row back through ResultCode: an editor over a
 * caller's code and name dataset, and a chooser of ARU_TIITEL statements. Both build on
 * TfmListTransBaas and override its steps, so StoreSelection copies the current row into the
 * result. In the chooser, BuildQuery writes the statement and remembers the typed texts, and
 * SetQueryParams then binds those same texts, so the two must agree on which conditions are
 * present.
 */
#include "common/shell/codelist.h"

#include "common/shell/baaskoodnimi.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// --- TfmLihtEditList ---------------------------------------------------------------------

TfmLihtEditList::TfmLihtEditList(QWidget *owner, db::DataSet *dataSet, const QString &caption,
    const QString &codeField, const QString &secondField, const QString &locateCode, bool codeEditable)
    : TfmListTransBaas(owner)
    , FCodeField(codeField)
    , FSecondField(secondField)
    , FCodeEditable(codeEditable)
    , DataSource1(dataSet)
{
    setObjectName(QStringLiteral("fmLihtEditList"));
    setWindowTitle(caption);
    Panel1->setVisible(false);
    SetDataSet(dataSet);
    // Without this filter eventFilter would not see the keys typed on the grid, and the quick
    // search could not start from them.
    DBGrid1->installEventFilter(this);
    if (dataSet) {
        // RecNo is read after the dataset is open and before AfterSearch, then put back, so the
        // search step cannot leave the caller on another row. The lookup by code comes last
        // because it is meant to win over the restored row.
        if (!dataSet->Active()) dataSet->Open();
        // The result is current (Enter accepts): keep the row the caller stands on.
        const int row = dataSet->RecNo();
        AfterSearch();
        if (row >= 0) dataSet->setRecNo(row);
        if (!locateCode.isEmpty()) dataSet->Locate(codeField, QVariantList { locateCode }, true);
    }
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmLihtEditList::StoreSelection()
{
    // The base runs first and this class then overwrites the result. With no dataset, or a closed
    // one, whatever the base stored stays.
    TfmListTransBaas::StoreSelection();
    if (!DataSource1 || !DataSource1->Active()) return;
    ResultCode = DataSource1->FieldByName(FCodeField)->AsString().trimmed();
    // The second field is optional; without a name for it ResultName is left alone. Unlike the
    // code, its text is not trimmed.
    if (!FSecondField.isEmpty()) ResultName = DataSource1->FieldByName(FSecondField)->Text(true);
}

TfmListTransBaas::EditFormClass TfmLihtEditList::GetEditFormClass()
{
    // Returns a maker, not a form. The lambda holds this window's pointer and makes the window the
    // parent of the form, so it must not be called after the window is gone.
    return [this]() -> QDialog * { return new TfmBaasKoodNimi(this); };
}

void TfmLihtEditList::PrepareEditForm(QDialog *form)
{
    // A form of another class is left as it is, since the fields used below exist on
    // TfmBaasKoodNimi.
    auto *edit = qobject_cast<TfmBaasKoodNimi *>(form);
    if (!edit) return;
    edit->SetDataSource(DataSource1, FCodeField, FSecondField);
    // A fixed code is locked in three ways: no typing, greyed out, and skipped by the Tab key. All
    // three follow FCodeEditable, so the same lines also unlock it.
    edit->DBEdit2->setReadOnly(!FCodeEditable);
    edit->DBEdit2->setEnabled(FCodeEditable);
    edit->DBEdit2->setFocusPolicy(FCodeEditable ? Qt::StrongFocus : Qt::NoFocus);
    edit->setWindowTitle(windowTitle());
}

bool TfmLihtEditList::DBGrid1KeyPress(const QString &typed)
{
    return GridQuickSearchKeyPress(this, DBGrid1, typed);
}

bool TfmLihtEditList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl and Alt combinations pass on, so shortcuts keep working, while Shift is not tested
        // and capitals can start a search. Returning true keeps a key that the search took from
        // reaching the grid as well.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && DBGrid1KeyPress(key->text()))
            return true;
    }
    return TfmListTransBaas::eventFilter(watched, event);
}

// --- TfmValiAru ----------------------------------------------------------------------------

std::function<QString()> TfmValiAru::CollateClause;

TfmValiAru::TfmValiAru(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build(nullptr);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmValiAru::TfmValiAru(
    QWidget *owner, db::Query *dataSource, db::Transaction *transaction, bool listMode, bool flag)
    : TfmListTransBaas(owner, transaction, listMode, 0)
    , FFlag(flag)
{
    // The labels and edits have to exist before the language step runs, so build comes first in
    // each constructor.
    build(dataSource);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmValiAru::TfmValiAru(QWidget *owner, db::Query *dataSource, db::Transaction *transaction, bool listMode,
    bool flag, const QString &chartKey)
    : TfmListTransBaas(owner, transaction, listMode, 0)
    , FChartRestricted(true)
    , FChartKey(chartKey)
    , FFlag(flag)
{
    // The restriction hangs on FChartRestricted, not on the key's content: an empty chartKey still
    // adds the KPLAAN_ID condition.
    build(dataSource);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmValiAru::build(db::Query *dataSource)
{
    setObjectName(QStringLiteral("fmValiAru"));
    setWindowTitle(QStringLiteral("Vali aruanne"));
    Label1 = new QLabel(QStringLiteral("Aruande &nimi:"), SearchArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    edNimi = new QLineEdit(SearchArea());
    edNimi->setObjectName(QStringLiteral("edNimi"));
    Label1->setBuddy(edNimi);
    Label2 = new QLabel(QStringLiteral("Sisu:"), SearchArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    edSisu = new QLineEdit(SearchArea());
    edSisu->setObjectName(QStringLiteral("edSisu"));
    QLayout *row = SearchArea()->layout();
    row->addWidget(Label1);
    row->addWidget(edNimi);
    row->addWidget(Label2);
    row->addWidget(edSisu);
    // Both edits share one handler; e is captured by value because the loop variable is gone by
    // the time the signal fires.
    for (QLineEdit *e : { edNimi, edSisu })
        connect(e, &QLineEdit::textChanged, this, [this, e] { SearchChanged(e); });
    btPuhasta->setVisible(false);
    btKustuta->setVisible(false);
    btMuuda->setVisible(false);
    if (dataSource) SetDataSet(dataSource);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        // In list mode the base's double click edits; here it chooses.
        if (RegisterMode && isVisible()) Guarded([this] { AcceptSelection(); });
    });
}

void TfmValiAru::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    db::DataSet *ds = GetDataSet();
    // On an empty list FAruId and ResultCode keep their earlier values.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    FAruId = ds->FieldByName(QStringLiteral("ARU_ID"))->AsInteger();
    ResultCode = QString::number(FAruId);
}

void TfmValiAru::RegisterSortSettings()
{
    // The chooser keeps no sort settings.
}

QString TfmValiAru::GetSettingsSection()
{
    return QString();
}

int TfmValiAru::ShowEditForm()
{
    // No form is shown; the OK answer lets a caller that waits for the edit result go on as if the
    // user had accepted.
    return ui::mrOk;
}

void TfmValiAru::AddRecord()
{
    TfmListTransBaas::AddRecord();
    // Adding also chooses: the current row is stored before the modal result ends the window, so
    // the caller finds FAruId filled.
    StoreSelection();
    SetModalResult(ui::mrOk);
}

void TfmValiAru::BuildQuery(QStringList &sqlLines)
{
    QString select
        = QStringLiteral("select ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES, KEHTIV_KUNI");
    if (FChartRestricted) select += QStringLiteral(", KPLAAN_ID");
    sqlLines << select << QStringLiteral("from ARU_TIITEL");
    // The first condition present opens with WHERE and the later ones with AND. With a name and a
    // chart the lines become WHERE (name test) and AND (KPLAAN_ID test); with a chart alone that
    // test gets the WHERE.
    QString connective = QStringLiteral("WHERE");
    // Without an installed CollateClause the clause is empty and the comparison uses the column's
    // own collation.
    const QString collate = CollateClause ? CollateClause() : QString();
    // The typed texts are parameters, never part of the statement.
    m_searchName = edNimi->text();
    if (!m_searchName.isEmpty()) {
        // One typed name is sought in both ARU_NIMI and ARU_TIITEL. Both tests use the parameter
        // NIMI, so it is bound once, and the brackets keep the OR from swallowing the conditions
        // that follow.
        sqlLines << connective + QStringLiteral(" (")
                + MakeTextParamCondition(
                    QStringLiteral("ARU_NIMI ") + collate, m_searchName, QStringLiteral("NIMI"))
                + QStringLiteral(" OR ")
                + MakeTextParamCondition(
                    QStringLiteral("ARU_TIITEL ") + collate, m_searchName, QStringLiteral("NIMI"))
                + QStringLiteral(")");
        connective = QStringLiteral("AND");
    }
    m_searchContent = edSisu->text();
    if (!m_searchContent.isEmpty()) {
        sqlLines << connective + QLatin1Char(' ')
                + MakeTextParamCondition(QStringLiteral("ARU_BIN"), m_searchContent, QStringLiteral("SISU"));
        connective = QStringLiteral("AND");
    }
    if (FChartRestricted) {
        // Rows without a chart stay in the list beside those of the given chart.
        sqlLines << connective + QStringLiteral(" (KPLAAN_ID IS NULL OR KPLAAN_ID = :KPLAAN_ID )");
        connective = QStringLiteral("AND");
    }
    sqlLines << QStringLiteral("ORDER BY ARU_ID");
}

void TfmValiAru::SetQueryParams(db::Query &query)
{
    // The tests repeat those of BuildQuery, because a parameter can be set just when its condition
    // was written. The remembered texts are used instead of the edits, whose content may have
    // changed since.
    if (!m_searchName.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_searchName);
    if (!m_searchContent.isEmpty()) query.ParamByName(QStringLiteral("SISU")).setAsString(m_searchContent);
    if (FChartRestricted) query.ParamByName(QStringLiteral("KPLAAN_ID")).setValue(FChartKey);
}
