/*
 * Implements two choice lists that turn search texts into a select and hand back the chosen row.
 * Each form borrows a query owned by the person cards module, holds a binding on it for its own
 * lifetime and gives it to the base list as its dataset. BuildQuery reads the search edits at the
 * moment of the call, and StoreSelection copies the current row into the result members. Both
 * constructors of a form end in the same build, so they differ only in the transaction and
 * read-only setting passed to the base.
 */
#include "common/registers/personlists.h"

#include "common/registers/accountlists.h"
#include "common/registers/listparts.h"
#include "common/registers/personcards.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

#include <QLabel>
#include <QLineEdit>

// --- TfmHaridusTasemedList ----------------------------------------------------------------

TfmHaridusTasemedList::TfmHaridusTasemedList(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(registers::PersonCardsModule().quHaridusTasemed)
    , m_binding(std::make_unique<registers::TSharedDataSetBinding>(DataSet))
{
    // Needs DataSet and m_binding in place, which the initializer list guarantees. It creates the
    // search edits that BuildQuery and RegisterSortSettings dereference.
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmHaridusTasemedList::TfmHaridusTasemedList(QWidget *owner, int readOnly, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, readOnly)
    , DataSet(registers::PersonCardsModule().quHaridusTasemed)
    , m_binding(std::make_unique<registers::TSharedDataSetBinding>(DataSet))
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Defined here because the header only forward-declares TSharedDataSetBinding, and the unique_ptr
// needs the complete type to delete it.
TfmHaridusTasemedList::~TfmHaridusTasemedList() = default;

void TfmHaridusTasemedList::build()
{
    setObjectName(QStringLiteral("fmHaridusTasemedList"));
    setWindowTitle(_(QStringLiteral("Haridustasemed")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    // Attached after the search edits exist, as the select is built from their texts.
    SetDataSet(&DataSet);
}

void TfmHaridusTasemedList::StoreSelection()
{
    // The code is trimmed of padding while the name is handed over as stored. Reads the query's
    // current row, so there must be one.
    ResultCode = DataSet.FieldByName(QStringLiteral("HARID_TASE_KOOD"))->AsString().trimmed();
    ResultName = DataSet.FieldByName(QStringLiteral("HARID_TASE_NIMI"))->AsString();
}

void TfmHaridusTasemedList::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

// Filters are optional and joined by AppendConditions: code "3" alone gives HARID_TASE_KOOD='3',
// and with both edits empty no condition is added and all levels are listed. Typed text enters the
// SQL only through QuoteLiteral, which a new filter must use too.
void TfmHaridusTasemedList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select * from HARIDUSTASE_LIIGID");
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty()) conditions << QStringLiteral("HARID_TASE_KOOD=") + db::QuoteLiteral(code);
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("HARID_TASE_NIMI"), &DataSet, db::QuoteLiteral(edNimi->text().trimmed()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by HARID_TASE_KOOD");
}

void TfmHaridusTasemedList::edKoodChange()
{
    // sender() is the edit whose signal is being handled; outside a signal call Qt returns null.
    SearchChanged(sender());
}

// --- TfmAmetidList -------------------------------------------------------------------------

TfmAmetidList::TfmAmetidList(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(registers::PersonCardsModule().quOtsiAmet)
    , m_binding(std::make_unique<registers::TSharedDataSetBinding>(DataSet))
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmAmetidList::TfmAmetidList(QWidget *owner, int readOnly, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, readOnly)
    , DataSet(registers::PersonCardsModule().quOtsiAmet)
    , m_binding(std::make_unique<registers::TSharedDataSetBinding>(DataSet))
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmAmetidList::~TfmAmetidList() = default;

// The same steps as in the education list, over the occupation query and with the name search
// added before the code.
void TfmAmetidList::build()
{
    setObjectName(QStringLiteral("fmAmetidList"));
    setWindowTitle(_(QStringLiteral("Ametid")));
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    SetDataSet(&DataSet);
}

void TfmAmetidList::StoreSelection()
{
    ResultCode = DataSet.FieldByName(QStringLiteral("AMET_KOOD"))->AsString().trimmed();
    // The result code names only the occupation's type, which several occupations can share, so
    // the id is what identifies the chosen row.
    AmetId = DataSet.FieldByName(QStringLiteral("AMET_ID"))->AsInteger();
    ResultName = DataSet.FieldByName(QStringLiteral("AMET_NIMI"))->AsString();
}

void TfmAmetidList::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

void TfmAmetidList::BuildQuery(QStringList &sqlLines)
{
    // The join already opens the where clause, so each filter below begins with "and" instead of
    // going through AppendConditions. A type without any occupation gives no row.
    sqlLines << QStringLiteral(
        "select AMETID.AMET_ID, AMETI_TYYBID.AMET_KOOD, AMETI_TYYBID.AMET_TYYP_NIMETUS, AMETID.AMET_NIMI "
        "from AMETI_TYYBID, AMETID where AMETID.AMET_KOOD=AMETI_TYYBID.AMET_KOOD ");
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty()) sqlLines << QStringLiteral("and AMETI_TYYBID.AMET_KOOD=") + db::QuoteLiteral(code);
    if (!edNimi->text().isEmpty()) {
        const QString quotedName = db::QuoteLiteral(edNimi->text().trimmed());
        // The parentheses are essential: "and" binds tighter than "or", so without them a match on
        // AMET_NIMI would bypass the join and the code filter, pairing that occupation with every
        // type.
        sqlLines << QStringLiteral("and (")
                + registers::ContainingCondition(
                    QStringLiteral("AMETI_TYYBID.AMET_TYYP_NIMETUS"), &DataSet, quotedName)
                + QStringLiteral(" OR ")
                + registers::ContainingCondition(QStringLiteral("AMETID.AMET_NIMI"), &DataSet, quotedName)
                + QLatin1Char(')');
    }
    // Occupations of one type stay together, sorted by name within it.
    sqlLines << QStringLiteral("order by AMETI_TYYBID.AMET_KOOD, AMETID.AMET_NIMI");
}

void TfmAmetidList::edKoodChange()
{
    SearchChanged(sender());
}
