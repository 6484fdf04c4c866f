#include "common/registers/personlists.h"

#include "common/dbcore/country.h"
#include "common/registers/accountlists.h"
#include "common/registers/personcards.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace
{

QLineEdit *addClassifierSearchEdit(
    QWidget *area, const QString &caption, const char *labelName, const char *editName, QLabel **label)
{
    *label = new QLabel(caption, area);
    (*label)->setObjectName(QLatin1String(labelName));
    auto *edit = new QLineEdit(area);
    edit->setObjectName(QLatin1String(editName));
    (*label)->setBuddy(edit);
    area->layout()->addWidget(*label);
    area->layout()->addWidget(edit);
    return edit;
}

// "COLUMN [collation ]CONTAINING 'text'".
QString containingCondition(const QString &column, const db::DataSet *dataSet, const QString &text)
{
    const QString collate = GetCollateClause(dataSet);
    return column + QLatin1Char(' ') + (collate.isEmpty() ? QString() : collate + QLatin1Char(' '))
        + QStringLiteral("CONTAINING ") + db::QuoteLiteral(text);
}

} // namespace

// --- TfmHaridusTasemedList ----------------------------------------------------------------

TfmHaridusTasemedList::TfmHaridusTasemedList(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(registers::PersonCardsModule().quHaridusTasemed)
    , m_binding(std::make_unique<registers::TSharedDataSetBinding>(DataSet))
{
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

TfmHaridusTasemedList::~TfmHaridusTasemedList() = default;

void TfmHaridusTasemedList::build()
{
    setObjectName(QStringLiteral("fmHaridusTasemedList"));
    setWindowTitle(_(QStringLiteral("Haridustasemed")));
    edKood = addClassifierSearchEdit(SearchArea(), _(QStringLiteral("Kood:")), "lbKood", "edKood", &lbKood);
    edNimi = addClassifierSearchEdit(SearchArea(), _(QStringLiteral("Nimi:")), "lbNimi", "edNimi", &lbNimi);
    connect(edKood, &QLineEdit::textChanged, this, [this] { edKoodChange(); });
    connect(edNimi, &QLineEdit::textChanged, this, [this] { edKoodChange(); });
    SetDataSet(&DataSet);
}

void TfmHaridusTasemedList::StoreSelection()
{
    ResultCode = DataSet.FieldByName(QStringLiteral("HARID_TASE_KOOD"))->AsString().trimmed();
    ResultName = DataSet.FieldByName(QStringLiteral("HARID_TASE_NIMI"))->AsString();
}

void TfmHaridusTasemedList::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

void TfmHaridusTasemedList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select * from HARIDUSTASE_LIIGID");
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty()) conditions << QStringLiteral("HARID_TASE_KOOD=") + db::QuoteLiteral(code);
    if (!edNimi->text().isEmpty())
        conditions << containingCondition(
            QStringLiteral("HARID_TASE_NIMI"), &DataSet, edNimi->text().trimmed());
    for (qsizetype i = 0; i < conditions.size(); ++i)
        sqlLines << (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + conditions.at(i);
    sqlLines << QStringLiteral("order by HARID_TASE_KOOD");
}

void TfmHaridusTasemedList::edKoodChange()
{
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

void TfmAmetidList::build()
{
    setObjectName(QStringLiteral("fmAmetidList"));
    setWindowTitle(_(QStringLiteral("Ametid")));
    edNimi = addClassifierSearchEdit(SearchArea(), _(QStringLiteral("Nimi:")), "lbNimi", "edNimi", &lbNimi);
    edKood = addClassifierSearchEdit(SearchArea(), _(QStringLiteral("Kood:")), "lbKood", "edKood", &lbKood);
    connect(edKood, &QLineEdit::textChanged, this, [this] { edKoodChange(); });
    connect(edNimi, &QLineEdit::textChanged, this, [this] { edKoodChange(); });
    SetDataSet(&DataSet);
}

void TfmAmetidList::StoreSelection()
{
    ResultCode = DataSet.FieldByName(QStringLiteral("AMET_KOOD"))->AsString().trimmed();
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
    sqlLines << QStringLiteral(
        "select AMETID.AMET_ID, AMETI_TYYBID.AMET_KOOD, AMETI_TYYBID.AMET_TYYP_NIMETUS, AMETID.AMET_NIMI "
        "from AMETI_TYYBID, AMETID where AMETID.AMET_KOOD=AMETI_TYYBID.AMET_KOOD ");
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty()) sqlLines << QStringLiteral("and AMETI_TYYBID.AMET_KOOD=") + db::QuoteLiteral(code);
    if (!edNimi->text().isEmpty()) {
        const QString name = edNimi->text().trimmed();
        sqlLines << QStringLiteral("and (")
                + containingCondition(QStringLiteral("AMETI_TYYBID.AMET_TYYP_NIMETUS"), &DataSet, name)
                + QStringLiteral(" OR ")
                + containingCondition(QStringLiteral("AMETID.AMET_NIMI"), &DataSet, name) + QLatin1Char(')');
    }
    sqlLines << QStringLiteral("order by AMETI_TYYBID.AMET_KOOD, AMETID.AMET_NIMI");
}

void TfmAmetidList::edKoodChange()
{
    SearchChanged(sender());
}
