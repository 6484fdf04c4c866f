/*
 * Lists and edits article groups, their sub-groups and two extra groupings of articles. The lists
 * do not own their data: each works on a query of the shared master data module and gives that
 * same query to its edit form, so the form edits the list's current row. For a search, BuildQuery
 * writes the SQL and keeps the search texts, and SetQueryParams then binds exactly the parameters
 * that SQL contains, so the two must change together. StoreSelection copies the current row into
 * the Result fields for the caller. The sub-group list also changes the query's master link and
 * SQL, and puts both back when it is destroyed.
 */
#include "warehouse/articles/artgroups.h"

#include "common/masterdata/articleprops.h"

#include "common/masterdata/articlegroups.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/listparts.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/propusepage.h"
#include "warehouse/finder/otsijaladu.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// "(NIMI <collation> CONTAINING :P1 OR NIMI_2 <collation> CONTAINING :P2)"
// for a name text, both bound to the text.
QString nameCondition(const db::DataSet *dataSet, const QString &name)
{
    // The outer brackets keep the OR in one piece when a condition on the group stands beside it.
    // Without them, "group AND NIMI OR NIMI_2" would let a match in the second name through from
    // any group. The text is bound under two parameter names, and bindName must fill both.
    return QStringLiteral("(")
        + registers::ContainingCondition(
            QStringLiteral("NIMI"), dataSet, SqlTextParam(QStringLiteral("NIMI_OTSI"), name))
        + QStringLiteral(" OR ")
        + registers::ContainingCondition(
            QStringLiteral("NIMI_2"), dataSet, SqlTextParam(QStringLiteral("NIMI_OTSI2"), name))
        + QStringLiteral(")");
}

void bindName(db::Query &query, const QString &name)
{
    // With no search text the condition was left out of the SQL, so these parameters do not exist
    // in it. The caller must pass the same text that decided on the condition.
    if (name.isEmpty()) return;
    query.ParamByName(QStringLiteral("NIMI_OTSI")).setAsString(name);
    query.ParamByName(QStringLiteral("NIMI_OTSI2")).setAsString(name);
}

// Adds one captioned row to the form and ties its edit to a field of the form's data set. The edit
// is named after the field, so NIMI_2 gives "edNIMI_2"; callers that need another name set it
// afterwards. The widgets belong to Panel1, which deletes them.
TDBEdit *addEdit(TfmDataEditForm &form, QFormLayout *layout, const QString &caption, const char *field,
    QWidget *beside = nullptr)
{
    auto *edit = new TDBEdit(form.Panel1);
    edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
    edit->setDataSource(form.MainDataSource);
    edit->setDataField(QLatin1String(field));
    auto *label = new QLabel(caption, form.Panel1);
    label->setBuddy(edit);
    if (!beside) {
        layout->addRow(label, edit);
        return edit;
    }
    auto *row = new QHBoxLayout;
    // The edit takes the spare width and the widget beside it keeps its own.
    row->addWidget(edit, 1);
    row->addWidget(beside);
    layout->addRow(label, row);
    return edit;
}

// The picture and the descriptions are the form's, not the grid's.
void hideGroupDetails(db::DataSet *ds)
{
    // A closed set may have no fields to hide. FindField lets a set without one of these columns
    // pass, where the list of names would otherwise have to fit each query exactly.
    if (!ds || !ds->Active()) return;
    for (const char *name : { "IMB_BIN", "IMG_TYYP", "KIRJELDUS", "KIRJELDUS_2", "KIRJELDUS_3" })
        if (db::Field *f = ds->FindField(QLatin1String(name))) f->Visible = false;
}

// Made to be joined on both sides: the key columns and a comma go before it, and since it ends in
// "from " the table name follows directly. The edit forms bind to these columns by name, so one
// taken out here leaves its edit without a field.
const char *const GroupColumns
    = "IMB_BIN, IMG_TYYP, NIMI, NIMI_2, NIMI_3, KIRJELDUS, KIRJELDUS_2, KIRJELDUS_3 from ";

} // namespace

TdmLaduMainData &ArticleMasterData()
{
    // Callers can use the reference without a check, because a module that has not been created
    // stops them here with a message. Destructors must not use this function, since an exception
    // must not leave them; ~TfmArtAllGrupList tests the pointer itself.
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Laoandmete moodul puudub")));
    return *dmLaduMainData;
}

// --- TfmArtGrupList -------------------------------------------------------------------------

TfmArtGrupList::TfmArtGrupList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmArtGrupList::TfmArtGrupList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// Shared by both constructors. The language call comes last, when the controls exist and have
// their object names.
void TfmArtGrupList::build()
{
    setObjectName(QStringLiteral("fmArtGrupList"));
    setWindowTitle(_(QStringLiteral("Artiklite grupid")));
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Otsitav nimi:")), "Label1", "edNimi");
    btAllGrupid = new QPushButton(_(QStringLiteral("&Allgrupid")), SearchArea());
    btAllGrupid->setObjectName(QStringLiteral("btAllGrupid"));
    // In a dialog, Enter presses an auto-default button; turned off, Enter in the search field
    // cannot open the sub-groups by accident.
    btAllGrupid->setAutoDefault(false);
    SearchArea()->layout()->addWidget(btAllGrupid);
    connect(btAllGrupid, &QPushButton::clicked, this, [this] { Guarded([this] { btAllGrupidClick(); }); });
    // The query belongs to the module and is not a copy, so whatever this list does to its SQL or
    // position is seen by others that use it.
    SetDataSet(&ArticleMasterData().ArticleGroups->quArtGrupp);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmArtGrupList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select ART_G_ID, ") + QLatin1String(GroupColumns)
            + QStringLiteral("ART_GRUPP");
    // The text is kept at the moment the SQL is built. SetQueryParams binds this copy and not the
    // edit's contents, so the condition and its parameters agree even if the user types on in
    // between.
    m_name = edNimi->text().trimmed();
    if (!m_name.isEmpty()) sqlLines << QStringLiteral("where ") + nameCondition(GetDataSet(), m_name);
    // An order chosen by the user wins; without one the groups come by their key.
    const QString order = GetOrderBy(QString());
    sqlLines << (order.isEmpty() ? QStringLiteral("order by ART_G_ID") : order);
}

void TfmArtGrupList::SetQueryParams(db::Query &query)
{
    bindName(query, m_name);
}

// With no open set or no row, the Result fields stay as they were after the base's part.
void TfmArtGrupList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = db::col::optionalText(*ds, "ART_G_ID").trimmed();
    ResultName = db::col::optionalText(*ds, "NIMI");
}

void TfmArtGrupList::RegisterSortSettings()
{
    TfmLaduListBaas::RegisterSortSettings();
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

// Gives back a recipe for the form instead of the form itself. The details are hidden and the data
// set is read when the recipe is run, so both follow the set the list has at that time. It holds a
// pointer to the list and must not be used after the list is gone.
TfmListTransBaas::EditFormClass TfmArtGrupList::GetEditFormClass()
{
    return [this] {
        hideGroupDetails(GetDataSet());
        return new TfmArtGrupp(this, GetDataSet());
    };
}

void TfmArtGrupList::btAllGrupidClick()
{
    // Without the finder module the button does nothing. The chosen group and name are not used
    // afterwards: the sub-groups are opened for viewing and editing, within this list's own
    // transaction.
    if (!dmOtsijaLadu) return;
    QString group, name;
    dmOtsijaLadu->FindArtAlamGrupp(QString(), GetTransaction(), &group, &name, 0);
}

// --- TfmArtAllGrupList ----------------------------------------------------------------------

TfmArtAllGrupList::TfmArtAllGrupList(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

// The arguments stand in another order than in the base, which takes the transaction first and
// readOnly last. An int and a bool convert to each other without a compiler error, so take care
// not to swap readOnly and registerMode in a call.
TfmArtAllGrupList::TfmArtAllGrupList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// The order matters: a pending edit is dropped before the set is closed, and the set is closed
// before its SQL is replaced. An empty DesignSQL leaves the SQL as it is. Exceptions are swallowed
// because one that left a destructor would end the program, and the master link is set outside the
// try so that it is restored even when an earlier step failed.
TfmArtAllGrupList::~TfmArtAllGrupList()
{
    // The module's sub-groups follow the module's groups again.
    if (!dmLaduMainData) return;
    db::Query &subGroups = dmLaduMainData->ArticleGroups->quArtAllGrupp;
    try {
        if (db::IsEditing(&subGroups)) subGroups.Cancel();
        subGroups.Close();
        if (!DesignSQL.isEmpty()) subGroups.setSQL(DesignSQL);
    } catch (...) {
    }
    subGroups.setMaster(&dmLaduMainData->ArticleGroups->quArtGrupp);
}

void TfmArtAllGrupList::build()
{
    setObjectName(QStringLiteral("fmArtAllGrupList"));
    setWindowTitle(_(QStringLiteral("Artiklite alamgrupid")));
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Otsitav nimi:")), "Label1", "edNimi");

    // Shows which main group the list is following. It starts hidden, and BuildQuery shows it when
    // GroupFilter is 0.
    panPohiGrupp = new QWidget(this);
    panPohiGrupp->setObjectName(QStringLiteral("panPohiGrupp"));
    panPohiGrupp->setFixedHeight(25);
    auto *row = new QHBoxLayout(panPohiGrupp);
    row->setContentsMargins(4, 0, 4, 0);
    auto *caption = new QLabel(utf8("Põhigrupp:"), panPohiGrupp);
    lbPohiGrupp = new QLabel(panPohiGrupp);
    lbPohiGrupp->setObjectName(QStringLiteral("lbPohiGrupp"));
    row->addWidget(caption);
    row->addWidget(lbPohiGrupp, 1);
    // Position 1 puts the panel after the first item of the window's layout. This needs a box
    // layout; with another kind the panel is not placed.
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) box->insertWidget(1, panPohiGrupp);
    panPohiGrupp->hide();

    SetDataSet(&ArticleMasterData().ArticleGroups->quArtAllGrupp);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// GroupFilter decides which sub-groups are listed. At 0 they follow the current row of the group
// query; a positive value, say 7, fixes the list to group 7; a negative one sets no condition and
// lists the sub-groups of all groups. SetQueryParams makes the same distinction and must be kept
// in step.
void TfmArtAllGrupList::BuildQuery(QStringList &sqlLines)
{
    TArticleGroupsModule &groups = *ArticleMasterData().ArticleGroups;
    sqlLines << QStringLiteral("select ART_G_ID, ART_SUB_ID, ") + QLatin1String(GroupColumns)
            + QStringLiteral("ART_ALAMGRUPP");
    QStringList conditions;
    if (GroupFilter == 0) {
        conditions << QStringLiteral("ART_G_ID = :ART_G_ID");
        // BuildQuery changes the shared query's link as well as writing text, because the filter
        // may differ from one search to the next.
        groups.quArtAllGrupp.setMaster(&groups.quArtGrupp);
    } else {
        // The link is cut so that the list does not follow the group query's current row. The
        // fixed group also has a parameter name of its own, POHIGRUPP, which cannot be mistaken
        // for the master's ART_G_ID.
        groups.quArtAllGrupp.setMaster(nullptr);
        if (GroupFilter > 0) conditions << QStringLiteral("ART_G_ID = :POHIGRUPP");
    }
    panPohiGrupp->setVisible(GroupFilter == 0);
    m_name = edNimi->text().trimmed();
    if (!m_name.isEmpty()) conditions << nameCondition(GetDataSet(), m_name);
    // The list of conditions can be empty here, with a negative filter and no search text.
    registers::AppendConditions(sqlLines, conditions);
    const QString order = GetOrderBy(QString());
    sqlLines << (order.isEmpty() ? QStringLiteral("order by ART_SUB_ID") : order);
    // Done with each search, since the current group may have changed after the last one.
    showGroupName();
}

void TfmArtAllGrupList::SetQueryParams(db::Query &query)
{
    // At 0 the group's key is taken from the current row of the group query; if that is not open,
    // the parameter is left as it is. With a negative filter the SQL has no group parameter, so
    // neither branch may run.
    if (GroupFilter == 0) {
        const db::Query &groups = ArticleMasterData().ArticleGroups->quArtGrupp;
        const db::Field *id = groups.Active() ? groups.FindField(QStringLiteral("ART_G_ID")) : nullptr;
        if (id) query.ParamByName(QStringLiteral("ART_G_ID")).setValue(id->Value());
    } else if (GroupFilter > 0) {
        query.ParamByName(QStringLiteral("POHIGRUPP")).setAsInteger(GroupFilter);
    }
    bindName(query, m_name);
}

// The label is emptied when no group is open or found, so it cannot go on showing the name of an
// earlier group.
void TfmArtAllGrupList::showGroupName()
{
    const db::Query &groups = ArticleMasterData().ArticleGroups->quArtGrupp;
    lbPohiGrupp->setText(
        groups.Active() && !groups.IsEmpty() ? db::col::optionalText(groups, "NIMI") : QString());
}

void TfmArtAllGrupList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = db::col::optionalText(*ds, "ART_SUB_ID").trimmed();
    ResultName = db::col::optionalText(*ds, "NIMI");
    // The main group goes along with the sub-group's code, so the caller does not have to look it
    // up.
    ResultGroup = ds->FieldByName(QStringLiteral("ART_G_ID"))->AsInteger();
}

void TfmArtAllGrupList::RegisterSortSettings()
{
    TfmLaduListBaas::RegisterSortSettings();
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

TfmListTransBaas::EditFormClass TfmArtAllGrupList::GetEditFormClass()
{
    return [this] {
        hideGroupDetails(GetDataSet());
        return new TfmArtAllGrupp(this, GetDataSet());
    };
}

// A new sub-group made in a list fixed to one group gets that group at once: with GroupFilter 7
// and an empty ART_G_ID it becomes 7. A group that is already set stays, and so do rows opened for
// editing. At filter 0 nothing is filled in here.
void TfmArtAllGrupList::PrepareEditForm(QDialog *form)
{
    TfmLaduListBaas::PrepareEditForm(form);
    db::DataSet *ds = GetDataSet();
    if (GroupFilter <= 0 || !ds || ds->State() != db::DataSetState::Insert) return;
    db::Field *group = ds->FieldByName(QStringLiteral("ART_G_ID"));
    if (group->IsNull()) group->setAsInteger(GroupFilter);
}

// --- TfmArtGrupp ----------------------------------------------------------------------------

std::optional<int> TfmArtGrupp::RememberedTab;
// Both are static and so shared by the group form and the sub-group form built on it: closing one
// decides how the next of either kind opens. They last until the program ends and stay empty until
// a form has been closed for the first time.
std::optional<QSize> TfmArtGrupp::RememberedSize;

TfmArtGrupp::TfmArtGrupp(QWidget *owner, db::DataSet *groups)
    : TfmArtGrupp(owner, groups, 1)
{
}

// The level comes as an argument because this constructor also runs as the first part of a
// TfmArtAllGrupp. At that time a virtual call would still reach TfmArtGrupp's own version, so the
// differences a sub-group needs here must be told from outside.
TfmArtGrupp::TfmArtGrupp(QWidget *owner, db::DataSet *groups, int level)
    : TfmDataEditForm(owner, groups)
{
    setObjectName(QStringLiteral("fmArtGrupp"));
    setWindowTitle(_(QStringLiteral("Artikligrupp")));
    auto *column = new QVBoxLayout(Panel1);
    auto *layout = new QFormLayout;
    column->addLayout(layout);

    edNimi = addEdit(*this, layout, _(QStringLiteral("Nimi:")), "NIMI");
    edNimi->setMinimumWidth(320);
    // The buttons are made before the code's edit because addEdit places them in the same row.
    auto *buttons = new QWidget(Panel1);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    btGenereeri = new QPushButton(_(QStringLiteral("Genereeri")), buttons);
    btGenereeri->setObjectName(QStringLiteral("btGenereeri"));
    btMaxPlus1 = new QPushButton(_(QStringLiteral("Max + 1")), buttons);
    btMaxPlus1->setObjectName(QStringLiteral("btMaxPlus1"));
    for (QPushButton *b : { btGenereeri, btMaxPlus1 }) {
        b->setAutoDefault(false);
        buttonRow->addWidget(b);
    }
    edKood = addEdit(*this, layout, _(QStringLiteral("Kood:")), "ART_G_ID", buttons);
    // Replaces the name addEdit made from the field, "edART_G_ID". The sub-group form points this
    // edit at another field, so a name that does not mention the field fits both.
    edKood->setObjectName(QStringLiteral("edKood"));
    edNimi2 = addEdit(*this, layout, _(QStringLiteral("Teises keeles")), "NIMI_2");
    edNimi3 = addEdit(*this, layout, _(QStringLiteral("Kolmandas keeles")), "NIMI_3");

    PageControl1 = new QTabWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *description = new QWidget(PageControl1);
    auto *descriptionLayout = new QFormLayout(description);
    // The first member is a reference to the form's own pointer, so the loop below sets
    // meKirjeldus and the other two directly. A new description language needs a row here and its
    // column in GroupColumns.
    const struct {
        TDBMemo *&memo;
        const char *caption;
        const char *field;
    } memos[] = {
        { meKirjeldus, "Põhikeeles", "KIRJELDUS" },
        { meKirjeldus2, "Teises keeles", "KIRJELDUS_2" },
        { meKirjeldus3, "Kolmandas keeles", "KIRJELDUS_3" },
    };
    for (const auto &m : memos) {
        m.memo = new TDBMemo(description);
        m.memo->setObjectName(QStringLiteral("me") + QLatin1String(m.field));
        m.memo->setDataSource(MainDataSource, QLatin1String(m.field));
        m.memo->setFixedHeight(60);
        descriptionLayout->addRow(_(utf8(m.caption)), m.memo);
    }
    PageControl1->addTab(description, _(QStringLiteral("Kirjeldus")));
    TArticlePropsModule &props = *ArticleMasterData().ArticleProps;
    // At level 2 the page works on the sub-group's pair of queries, otherwise on the group's. Both
    // queries of a pair must belong to the same level.
    tsArtVarUse = level == 2 ? new warehouse::TPropUsePage(PageControl1, props.quArtAllGVarUse,
                      props.quArtAllGVarVar, QStringLiteral("tsArtVarUse"))
                             : new warehouse::TPropUsePage(PageControl1, props.quArtGVarUse,
                                 props.quArtGVarVar, QStringLiteral("tsArtVarUse"));
    // A sub-group's own rows are the sub-group's: its column says nothing.
    if (level == 2) tsArtVarUse->HideFields({ QStringLiteral("ART_SUB_ID"), QStringLiteral("ART_SUB_NIMI") });
    PageControl1->addTab(tsArtVarUse, _(QStringLiteral("Artiklite lisaomadused")));
    column->addWidget(PageControl1, 1);
    // The page's sets are opened when the user comes to it, so a form opened for a name alone does
    // not read them. The connection must be made before applyRemembered, which may switch to this
    // page and relies on the signal to open it.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (PageControl1->currentWidget() != tsArtVarUse) return;
        // Errors are shown here because an exception must not pass through Qt's signal handling.
        try {
            tsArtVarUse->OpenSets();
        } catch (...) {
            ui::showCurrentException();
        }
    });

    connect(btGenereeri, &QPushButton::clicked, this, [this] {
        try {
            btGenereeriClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btMaxPlus1, &QPushButton::clicked, this, [this] {
        try {
            btMaxPlus1Click();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    edNimi->setFocus();
    // Must follow the building of the pages, since it checks the remembered tab against those that
    // exist.
    applyRemembered();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The tabs can still be read here: child widgets are deleted later, in the base class's
// destructor. The size of a minimized or maximized window is not kept, so the next form opens at
// the last ordinary size.
TfmArtGrupp::~TfmArtGrupp()
{
    RememberedTab = PageControl1->currentIndex();
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) RememberedSize = size();
}

void TfmArtGrupp::applyRemembered()
{
    if (RememberedSize) resize(*RememberedSize);
    // The remembered index may come from the other form that shares it, so it is used only if this
    // form has such a tab and shows it.
    if (RememberedTab && *RememberedTab >= 0 && *RememberedTab < PageControl1->count()
        && PageControl1->isTabVisible(*RememberedTab))
        PageControl1->setCurrentIndex(*RememberedTab);
}

void TfmArtGrupp::btGenereeriClick()
{
    SetGeneratedCode(1, GroupLevel());
}

void TfmArtGrupp::btMaxPlus1Click()
{
    SetGeneratedCode(2, ParentGroupArg());
}

// Method 1 comes from btGenereeri and 2 from btMaxPlus1. The new code is put in the field and not
// posted, so the user can still change it or cancel the form.
void TfmArtGrupp::SetGeneratedCode(int method, int mainGroup)
{
    db::DataSet *ds = MainDataSource;
    if (!ds || !ds->Active()) return;
    auto *query = dynamic_cast<db::Query *>(ds);
    db::Transaction *transaction = query ? query->transaction() : nullptr;
    // The number is worked out in the data set's own transaction, which has to be running first. A
    // set that is not a db::Query gives none, and null is passed on.
    if (transaction) transaction->ensureStarted();
    const int id
        = ArticleMasterData().ArticleGroups->MakeArtGruppId(GroupLevel(), method, mainGroup, transaction);
    // Edit comes after the number is made, so an error while making it does not leave the row in
    // edit mode. A row being inserted is already in an editing state and is not touched.
    if (!db::IsEditing(ds)) ds->Edit();
    // CodeField names the column for this form's level, so one method serves groups and
    // sub-groups.
    ds->FieldByName(CodeField())->setAsInteger(id);
}

TfmArtAllGrupp::TfmArtAllGrupp(QWidget *owner, db::DataSet *subGroups)
    : TfmArtGrupp(owner, subGroups, 2)
{
    setObjectName(QStringLiteral("fmArtAllGrupp"));
    setWindowTitle(_(QStringLiteral("Artikli alamgrupp")));
    // The base constructor has bound this edit to the group's key, so it is moved to the
    // sub-group's. Without this the user would be changing the main group of the row.
    edKood->setDataField(QStringLiteral("ART_SUB_ID"));
}

// --- the extra groupings ----------------------------------------------------------------------

TfmArtGrupXList::TfmArtGrupXList(int level, QWidget *owner)
    : TfmLaduListBaas(owner)
    , Level(level)
{
    // Level is already set here, as members are initialized before the body runs; build takes the
    // window's name, its title and the query from it.
    build();
}

TfmArtGrupXList::TfmArtGrupXList(
    int level, QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
    , Level(level)
{
    build();
}

// Level 3 has its own key column and any other level gets the second grouping's. The choice of
// query in build makes the same split, so another level would need a change in both places.
QString TfmArtGrupXList::KeyField() const
{
    return Level == 3 ? QStringLiteral("ART_G_ID_3") : QStringLiteral("ART_G_ID_2");
}

void TfmArtGrupXList::build()
{
    setObjectName(QStringLiteral("fmArtGrup%1List").arg(Level));
    setWindowTitle(_(QStringLiteral("Artikli lisagrupid %1").arg(Level)));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Kood:")), "Label1", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label2, _(QStringLiteral("Nimi:")), "Label2", "edNimi");
    TArticleGroupsModule &groups = *ArticleMasterData().ArticleGroups;
    SetDataSet(Level == 3 ? &groups.quArtGrupp3 : &groups.quArtGrupp2);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The code must match exactly and the name may match in part. For level 3 with the code A1 the SQL
// reads from ART_GRUPP_3 with a condition on ART_G_ID_3 and is ordered by it. The order is fixed:
// unlike the two lists above, this one does not ask GetOrderBy.
void TfmArtGrupXList::BuildQuery(QStringList &sqlLines)
{
    const QString key = KeyField();
    sqlLines << QStringLiteral("select * from ART_GRUPP_%1").arg(Level);
    QStringList conditions;
    m_code = edKood->text().trimmed();
    m_name = edNimi->text().trimmed();
    if (!m_code.isEmpty())
        conditions << key + QStringLiteral(" = ") + SqlTextParam(QStringLiteral("KOOD"), m_code);
    if (!m_name.isEmpty()) conditions << nameCondition(GetDataSet(), m_name);
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by ") + key;
}

void TfmArtGrupXList::SetQueryParams(db::Query &query)
{
    // KOOD exists in the SQL only when a code was given, so it is bound under the same test that
    // BuildQuery used.
    if (!m_code.isEmpty()) query.ParamByName(QStringLiteral("KOOD")).setAsString(m_code);
    bindName(query, m_name);
}

void TfmArtGrupXList::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // The key's column depends on the level, so it is read through KeyField. With no current row
    // the method has already returned and left the Result fields alone.
    ResultCode = ds->FieldByName(KeyField())->AsString();
    ResultName = db::col::optionalText(*ds, "NIMI");
}

void TfmArtGrupXList::RegisterSortSettings()
{
    TfmLaduListBaas::RegisterSortSettings();
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

TfmListTransBaas::EditFormClass TfmArtGrupXList::GetEditFormClass()
{
    // The return type is spelled out because the two branches give pointers to different classes,
    // from which a lambda cannot work out a common type.
    return [this]() -> QDialog * {
        if (Level == 3) return new TfmArtGrup3Edit(this, GetDataSet());
        return new TfmArtGrup2Edit(this, GetDataSet());
    };
}

// One constructor serves both extra groupings; the level changes the window's name, its title and
// the key column. The level must fit the data set that is passed in, or the code's edit is bound
// to a column that set does not have.
TfmArtGrupXEdit::TfmArtGrupXEdit(int level, QWidget *owner, db::DataSet *groups)
    : TfmDataEditForm(owner, groups)
{
    setObjectName(QStringLiteral("fmArtGrup%1Edit").arg(level));
    setWindowTitle(_(QStringLiteral("Artikli lisagrupp %1").arg(level)));
    auto *layout = new QFormLayout(Panel1);
    edKood = addEdit(*this, layout, _(QStringLiteral("Kood:")), level == 3 ? "ART_G_ID_3" : "ART_G_ID_2");
    // Gives the edit the same name at both levels; addEdit would have made it "edART_G_ID_2" or
    // "edART_G_ID_3".
    edKood->setObjectName(QStringLiteral("edKood"));
    edNimi = addEdit(*this, layout, _(QStringLiteral("Nimi:")), "NIMI");
    edNimi->setMinimumWidth(300);
    edNimi2 = addEdit(*this, layout, _(QStringLiteral("Teises keeles")), "NIMI_2");
    // There are no buttons for making a code on this form, so the user starts at the code and
    // types it.
    edKood->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}
