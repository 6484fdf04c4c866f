/*
 * Lists the stored report descriptions of one kind and hands back the ID of the row picked.
 * BuildQuery writes the select from the typed filters and remembers their texts, and
 * SetQueryParams binds those same texts, so it has to follow BuildQuery. StoreSelection then turns
 * the current row into the result.
 */
#include "warehouse/reports/designed/editors/valiarul.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/listbaas.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QLineEdit>

TfmValiAruL::TfmValiAruL(QWidget *owner, int kind, bool listMode, db::Transaction *transaction,
    db::Query *dataSource, bool runAtOnce)
    : TfmValiAru(owner, dataSource, transaction, listMode, false)
    , FKind(kind)
{
    setObjectName(QStringLiteral("fmValiAruL"));
    // Bound now, so that the list read at once stays open in the caller's
    // transaction.
    AfterConstruction();
    // FKind is set by now, and virtual calls made from this body reach this class's overrides,
    // which they would not from the base constructor.
    if (runAtOnce) RunQuery(false);
}

void TfmValiAruL::BuildQuery(QStringList &sqlLines)
{
    if (FKind == 0) throw EAppError(_(QStringLiteral("Aruande tüüp määramata")));
    sqlLines << QStringLiteral("select ARU_BIN, ARU_NIMI, ARU_TIITEL, ARU_TYYP, L_ARU_ID from L_ARU")
             << QStringLiteral("WHERE ARU_TYYP = ") + QString::number(FKind);
    const QString collate = CollateClause ? CollateClause() : QString();
    // The typed texts are parameters, never part of the statement.
    m_name = edNimi->text();
    // NIMI stands in both conditions, so one typed text is looked for in the name or the title.
    // The brackets keep the OR from undoing the ARU_TYYP condition.
    if (!m_name.isEmpty())
        sqlLines << QStringLiteral("AND (")
                + MakeTextParamCondition(
                    QStringLiteral("ARU_NIMI ") + collate, m_name, QStringLiteral("NIMI"))
                + QStringLiteral(" OR ")
                + MakeTextParamCondition(
                    QStringLiteral("ARU_TIITEL ") + collate, m_name, QStringLiteral("NIMI"))
                + QStringLiteral(")");
    m_content = edSisu->text();
    if (!m_content.isEmpty())
        sqlLines << QStringLiteral("AND ")
                + MakeTextParamCondition(QStringLiteral("ARU_BIN"), m_content, QStringLiteral("SISU"));
    sqlLines << QStringLiteral("ORDER BY L_ARU_ID");
}

void TfmValiAruL::SetQueryParams(db::Query &query)
{
    // A parameter exists only if BuildQuery wrote its condition, so the test is on the remembered
    // text and not on the edit box, which may have changed since.
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    if (!m_content.isEmpty()) query.ParamByName(QStringLiteral("SISU")).setAsString(m_content);
}

void TfmValiAruL::StoreSelection()
{
    // Cleared first, so that a closed or empty list leaves no earlier code behind as the result.
    ResultCode.clear();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    FAruId = ds->FieldByName(QStringLiteral("L_ARU_ID"))->AsInteger();
    ResultCode = QString::number(FAruId);
}

int TfmValiAruL::ShowEditForm()
{
    // A new row is of the chooser's kind; the rest is written by the save
    // that chose it.
    db::DataSet *ds = GetDataSet();
    // Only a row being inserted gets the kind; an existing row keeps its own.
    if (ds && ds->State() == db::DataSetState::Insert)
        ds->FieldByName(QStringLiteral("ARU_TYYP"))->setAsInteger(FKind);
    return TfmValiAru::ShowEditForm();
}

void TfmValiAruL::AfterRunQuery()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    db::SetDisplayLabels(*ds,
        { { "L_ARU_ID", QStringLiteral("ID") }, { "ARU_NIMI", QStringLiteral("Aruande nimi") },
            { "ARU_TIITEL", QStringLiteral("Aruande tiitel") } });
    // Both columns are hidden but must stay in the select: ShowEditForm writes ARU_TYYP through
    // this data set.
    db::HideFields(*ds, { "ARU_BIN", "ARU_TYYP" });
}
