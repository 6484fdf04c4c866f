/*
 * Builds three modal pick lists (account kinds, account classes and sub-account groups) on one
 * common base with a code edit and a name edit. Typing in either edit goes through edIDChange to
 * the list's search, BuildQuery turns the filled edits into a WHERE clause, and AfterRunQuery
 * titles the opened columns. On selection StoreSelection copies the current row into the result
 * fields, which the Choose functions at the end return to their callers. The datasets belong to
 * the main data module, so every instance of one list works on the same query object.
 */
#include "common/registers/accountlists.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/accountchoosers.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <memory>

// --- TfmKontoAtribuudiList -----------------------------------------------------

TfmKontoAtribuudiList::TfmKontoAtribuudiList(
    QWidget *owner, db::Query &dataSet, const QString &caption, const QString &idCaption)
    : TfmListTransBaas(owner)
    , DataSet(dataSet)
    , m_binding(dataSet)
{
    build(caption, idCaption);
    // The unqualified name gives this class's own meta object here, even while a derived list is
    // being built. Each derived constructor therefore repeats the call with its own meta object,
    // after it has set its object name.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKontoAtribuudiList::TfmKontoAtribuudiList(QWidget *owner, db::Query &dataSet, const QString &caption,
    const QString &idCaption, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , DataSet(dataSet)
    , m_binding(dataSet)
{
    build(caption, idCaption);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKontoAtribuudiList::~TfmKontoAtribuudiList() = default;

// Called from both constructors, while the derived part does not exist yet. Nothing here may lead
// to BuildQuery or SetColumnTitles, because a virtual call at this stage does not reach the
// derived class. The differing captions come in as arguments for the same reason.
void TfmKontoAtribuudiList::build(const QString &caption, const QString &idCaption)
{
    setWindowTitle(caption);
    lbID = new QLabel(idCaption, SearchArea());
    lbID->setObjectName(QStringLiteral("lbID"));
    edID = new QLineEdit(SearchArea());
    edID->setObjectName(QStringLiteral("edID"));
    lbID->setBuddy(edID);
    lbNimi = new QLabel(_(QStringLiteral("Nimi:")), SearchArea());
    lbNimi->setObjectName(QStringLiteral("lbNimi"));
    edNimi = new QLineEdit(SearchArea());
    edNimi->setObjectName(QStringLiteral("edNimi"));
    lbNimi->setBuddy(edNimi);
    for (QWidget *w : { static_cast<QWidget *>(lbID), static_cast<QWidget *>(edID),
             static_cast<QWidget *>(lbNimi), static_cast<QWidget *>(edNimi) })
        SearchArea()->layout()->addWidget(w);
    // Both edits share one handler, which tells them apart by the sender. textChanged also fires
    // for setText, so a code preset by a Choose function passes through here as if it were typed.
    connect(edID, &QLineEdit::textChanged, this, [this] { edIDChange(); });
    connect(edNimi, &QLineEdit::textChanged, this, [this] { edIDChange(); });
    SetDataSet(&DataSet);
}

void TfmKontoAtribuudiList::RegisterSortSettings()
{
    AddSaveControl(edID, QStringLiteral("NUMBER"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmKontoAtribuudiList::GetSettingsSection()
{
    return QString();
}

void TfmKontoAtribuudiList::AddRecord()
{
}

int TfmKontoAtribuudiList::ShowEditForm()
{
    return 0;
}

void TfmKontoAtribuudiList::edIDChange()
{
    // sender() is set only while a signal is being delivered; a direct call of edIDChange would
    // pass null on.
    SearchChanged(sender());
}

// The caller sets first to true once per statement, right after its SELECT line, and passes the
// same variable to each call. With both edits filled the result is SELECT, then a WHERE line, then
// an AND line; with only the name filled, the name condition gets the WHERE.
void TfmKontoAtribuudiList::AddCondition(QStringList &sqlLines, bool &first, const QString &condition)
{
    sqlLines << (first ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + condition;
    first = false;
}

void TfmKontoAtribuudiList::AfterRunQuery()
{
    // The titles are set on the fields of an open dataset, so a search that left it closed skips
    // them.
    if (DataSet.Active()) SetColumnTitles();
}

// --- TfmKontoLiigidList --------------------------------------------------------

TfmKontoLiigidList::TfmKontoLiigidList(QWidget *owner)
    : TfmKontoAtribuudiList(owner, registers::MainDataModule().Finance->quKontoTyybid,
        _(QStringLiteral("Konto liigid")), _(QStringLiteral("Kood:")))
{
    setObjectName(QStringLiteral("fmKontoLiigidList"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKontoLiigidList::TfmKontoLiigidList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmKontoAtribuudiList(owner, registers::MainDataModule().Finance->quKontoTyybid,
        _(QStringLiteral("Konto liigid")), _(QStringLiteral("Kood:")), readOnly, registerMode, transaction)
{
    setObjectName(QStringLiteral("fmKontoLiigidList"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Reads the current row, so the dataset must still be open and standing on the chosen record.
// ChooseKontoLiik returns the code stored here.
void TfmKontoLiigidList::StoreSelection()
{
    ResultCode = DataSet.FieldByName(QStringLiteral("KT_KOOD"))->AsString();
    ResultName = DataSet.FieldByName(QStringLiteral("KT_NIMI"))->AsString();
}

// The code must match exactly after upper-casing and trimming, so " ab " looks for AB. The name
// matches anywhere and in either case: "pank" becomes the pattern %pank%. With both edits empty
// the whole table is listed.
void TfmKontoLiigidList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("SELECT KT_KOOD, KT_NIMI FROM K_TYYP");
    bool first = true;
    if (!edID->text().isEmpty())
        AddCondition(sqlLines, first,
            QStringLiteral("KT_KOOD = ") + db::QuoteLiteral(edID->text().toUpper().trimmed()));
    if (!edNimi->text().isEmpty())
        AddCondition(sqlLines, first,
            QStringLiteral("UPPER(KT_NIMI) LIKE UPPER(")
                + db::QuoteLiteral(QLatin1Char('%') + edNimi->text().trimmed() + QLatin1Char('%'))
                + QLatin1Char(')'));
}

void TfmKontoLiigidList::SetColumnTitles()
{
    db::SetDisplayLabels(DataSet,
        { { "KT_KOOD", _(QStringLiteral("Tüübikood")) }, { "KT_NIMI", _(QStringLiteral("Tüübinimi")) } });
}

// --- TfmKontoKlassidList -------------------------------------------------------

TfmKontoKlassidList::TfmKontoKlassidList(QWidget *owner)
    : TfmKontoAtribuudiList(owner, registers::MainDataModule().Finance->quKontoKlass,
        _(QStringLiteral("Konto klassid")), _(QStringLiteral("ID:")))
{
    setObjectName(QStringLiteral("fmKontoKlassidList"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKontoKlassidList::TfmKontoKlassidList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmKontoAtribuudiList(owner, registers::MainDataModule().Finance->quKontoKlass,
        _(QStringLiteral("Konto klassid")), _(QStringLiteral("ID:")), readOnly, registerMode, transaction)
{
    setObjectName(QStringLiteral("fmKontoKlassidList"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmKontoKlassidList::StoreSelection()
{
    ResultCode = DataSet.FieldByName(QStringLiteral("KL_KOOD"))->AsString();
    ResultName = DataSet.FieldByName(QStringLiteral("KL_NIMI"))->AsString();
}

// Works as in the kinds list: exact upper-cased code, name matched anywhere, both conditions
// joined by AND.
void TfmKontoKlassidList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select KL_KOOD, KL_NIMI from K_KLASS");
    bool first = true;
    if (!edID->text().isEmpty())
        AddCondition(sqlLines, first,
            QStringLiteral("KL_KOOD = ") + db::QuoteLiteral(edID->text().toUpper().trimmed()));
    // The class name is looked for as typed, blanks included.
    if (!edNimi->text().isEmpty())
        AddCondition(sqlLines, first,
            QStringLiteral("UPPER(KL_NIMI) LIKE UPPER(")
                + db::QuoteLiteral(QLatin1Char('%') + edNimi->text() + QLatin1Char('%')) + QLatin1Char(')'));
}

void TfmKontoKlassidList::SetColumnTitles()
{
    db::SetDisplayLabels(
        DataSet, { { "KL_KOOD", _(QStringLiteral("ID")) }, { "KL_NIMI", _(QStringLiteral("Nimi")) } });
}

// --- TfmAKGrupid ---------------------------------------------------------------

TfmAKGrupid::TfmAKGrupid(QWidget *owner)
    : TfmKontoAtribuudiList(owner, registers::MainDataModule().Finance->quAllkontoGrupp,
        _(QStringLiteral("Allkonto grupid")), _(QStringLiteral("ID:")))
{
    setObjectName(QStringLiteral("fmAKGrupid"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmAKGrupid::TfmAKGrupid(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmKontoAtribuudiList(owner, registers::MainDataModule().Finance->quAllkontoGrupp,
        _(QStringLiteral("Allkonto grupid")), _(QStringLiteral("ID:")), readOnly, registerMode, transaction)
{
    setObjectName(QStringLiteral("fmAKGrupid"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmAKGrupid::StoreSelection()
{
    ResultGroup = DataSet.FieldByName(QStringLiteral("AKG_ID"))->AsInteger();
    // The number is also kept as text, so that code reading ResultCode finds the group as it finds
    // a kind or a class: group 12 gives "12".
    ResultCode = QString::number(ResultGroup);
    ResultName = DataSet.FieldByName(QStringLiteral("AKG_NIMI"))->AsString();
}

void TfmAKGrupid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("SELECT AKG_ID, AKG_NIMI FROM AKGRUPP");
    bool first = true;
    // This test must stay the same as the one in SetQueryParams. The parameter exists in the
    // statement only when the trimmed ID is not empty, and only then may it be bound.
    if (!edID->text().trimmed().isEmpty()) AddCondition(sqlLines, first, QStringLiteral("AKG_ID = :AKG_ID"));
    if (!edNimi->text().isEmpty())
        AddCondition(sqlLines, first,
            QStringLiteral("UPPER(AKG_NIMI) LIKE UPPER( ")
                + db::QuoteLiteral(QLatin1Char('%') + edNimi->text().trimmed() + QLatin1Char('%'))
                + QLatin1Char(')'));
}

void TfmAKGrupid::SetQueryParams(db::Query &query)
{
    // Not a whole number: the conversion error is the search's error.
    const QString id = edID->text().trimmed();
    if (!id.isEmpty()) query.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(StrToIntChecked(id));
}

void TfmAKGrupid::SetColumnTitles()
{
    db::SetDisplayLabels(DataSet,
        { { "AKG_ID", _(QStringLiteral("Grupi ID")) }, { "AKG_NIMI", _(QStringLiteral("Grupi nimi")) } });
}

// --- the finder's choosers -----------------------------------------------------

namespace
{

// Shows the list modally; true on OK.
bool runAccountChooser(TfmListTransBaas &list)
{
    // The query runs before the dialog is shown, and the caller has already put the current code
    // into the search edit, so the list opens narrowed to that code.
    list.RunQuery(false);
    return ui::execModal(&list) == ui::mrOk;
}

} // namespace

namespace registers
{

QString ChooseKontoLiik(const QString &current, db::Transaction *transaction, int readOnly)
{
    // The list has no owner widget, so the unique_ptr alone deletes it. The result is copied out
    // before that happens.
    std::unique_ptr<TfmKontoLiigidList> list(
        TfmListBaas::NewList<TfmKontoLiigidList>(nullptr, readOnly, false, transaction));
    list->edID->setText(current);
    // Cancelling gives an empty string, which the caller has to tell from a chosen code.
    return runAccountChooser(*list) ? list->ResultCode : QString();
}

QString ChooseKontoKlass(const QString &current, db::Transaction *transaction, int readOnly)
{
    std::unique_ptr<TfmKontoKlassidList> list(
        TfmListBaas::NewList<TfmKontoKlassidList>(nullptr, readOnly, false, transaction));
    list->edID->setText(current);
    return runAccountChooser(*list) ? list->ResultCode : QString();
}

// Returns the chosen group's number, or -1 on cancel. A negative current means no group yet and
// leaves the search edit empty, while 0 is searched for like other numbers. The name is written
// only after OK and may be null when the caller does not need it.
int ChooseAKGrupp(int current, db::Transaction *transaction, QString *name, int readOnly)
{
    std::unique_ptr<TfmAKGrupid> list(
        TfmListBaas::NewList<TfmAKGrupid>(nullptr, readOnly, false, transaction));
    if (current >= 0) list->edID->setText(QString::number(current));
    if (!runAccountChooser(*list)) return -1;
    if (name) *name = list->ResultName;
    return list->ResultGroup;
}

} // namespace registers
