#include "common/journal/docdep.h"
#include "common/journal/docdepvalues.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace docdep_detail;

namespace
{

bool DepSameFloat(double a, double b)
{
    const double epsilon = std::max(std::min(std::abs(a), std::abs(b)) * 1e-12, 1e-12);
    return std::abs(a - b) <= epsilon;
}

void DepSetFieldDateTime(db::Field &field, rtl::TDateTime value)
{
    switch (field.DataType()) {
    case db::FieldType::Date:
        field.setAsDate(rtl::toQDateTime(value).date());
        break;
    case db::FieldType::Time:
        field.setValue(rtl::toQDateTime(value).time());
        break;
    case db::FieldType::DateTime:
        field.setAsDateTime(rtl::toQDateTime(value));
        break;
    default:
        field.setAsFloat(value);
        break;
    }
}

// The node's handler on its field, known again by its type and node when
// the graph is kept for the next document.
struct TDepFieldHook {
    DepField *node;
    void operator()(db::Field &field) const { node->OnFieldChange(field); }
};

} // namespace

namespace docdep_detail
{

rtl::TDateTime DepFieldDateTime(const db::Field &field)
{
    switch (field.DataType()) {
    case db::FieldType::Date:
        return rtl::toDateTime(field.AsDate());
    case db::FieldType::Time:
        return field.AsTime().msecsSinceStartOfDay() / 86400000.0;
    case db::FieldType::DateTime:
        return rtl::toDateTime(field.AsDateTime());
    default:
        return field.AsFloat();
    }
}

bool DepIsFloatField(const db::Field &field)
{
    return FieldValueType(field) == vtFloat;
}

} // namespace docdep_detail

int FieldValueType(const db::Field &field)
{
    switch (field.DataType()) {
    case db::FieldType::String:
    case db::FieldType::Memo:
        return vtText;
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
        return vtInt;
    case db::FieldType::Float:
        return vtFloat;
    case db::FieldType::Date:
        return vtDate;
    case db::FieldType::Time:
        return vtTime;
    case db::FieldType::DateTime:
        return vtDateTime;
    default:
        return vtUndefined;
    }
}

// --- fields

DepField::DepField(const QString &name, DepContainer *owner, const QString &formula)
    : DepCalculated(name, owner, formula)
{
}

DepField::~DepField()
{
    if (Alive()) FField->OnChange = FPrevOnChange;
}

bool DepField::Alive() const
{
    if (!FField || FDataSetLife.expired()) return false;
    if (FDataSet->fieldsGeneration() == FFieldsGeneration) return true;
    // The set was opened with other columns: the field lives on only where
    // the new opening took it over. It is looked for by its address alone,
    // as a field that is gone must not be read.
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
        if (FDataSet->Fields(i) == FField) {
            FFieldsGeneration = FDataSet->fieldsGeneration();
            return true;
        }
    return false;
}

// Whether the dataset has the field, or its select (the grid's own lines, or
// the query's statement) names it and will have it once opened.
bool DepField::Expected(db::DataSet &dataSet, const QString &fieldName, const QStringList &gridSql)
{
    if (dataSet.FindField(fieldName)) return true;
    // The dataset's own statement stands in for a grid without one.
    const bool ownSql = gridSql.isEmpty() || (gridSql.size() == 1 && gridSql.front().isEmpty());
    auto *query = ownSql ? dynamic_cast<db::Query *>(&dataSet) : nullptr;
    const QString text = query ? query->sqlText() : QString();
    // Every column of a grid asks of the same text, and every document
    // binds its grids again: the tokens of each text are kept. They are
    // found by the lines and statement they came from, which the kept copy
    // shares with the form's, so that a question asks no joining and no
    // hashing of a long text.
    struct TTokens {
        QStringList lines;
        QString text;
        QSet<QString> names;
    };
    static std::vector<TTokens> known;
    auto it = std::find_if(
        known.begin(), known.end(), [&](const TTokens &t) { return t.lines == gridSql && t.text == text; });
    if (it == known.end()) {
        if (known.size() >= 64) known.clear();
        const QStringList tokens = SplitTokens(ownSql ? text : gridSql.join(QLatin1Char('\n')), true, true);
        known.push_back({ gridSql, text, QSet<QString>(tokens.begin(), tokens.end()) });
        it = known.end() - 1;
    }
    return it->names.contains(fieldName.toUpper());
}

void DepField::Bind(db::DataSet *dataSet, const QString &fieldName, const QStringList &gridSql)
{
    if (!dataSet) return;
    FField = dataSet->FindField(fieldName);
    if (FField) {
        FDataSetLife = dataSet->lifeToken();
        FDataSet = dataSet;
        FFieldsGeneration = dataSet->fieldsGeneration();
        FHasValue = !FField->IsNull();
        FPrevOnChange = FField->OnChange;
        FField->OnChange = TDepFieldHook { this };
        if (DepIsFloatField(*FField) && FField->DisplayFormat.trimmed().isEmpty())
            FField->DisplayFormat = DepFloatFormat;
        return;
    }
    // A field of a select not yet opened is expected later.
    if (Expected(*dataSet, fieldName, gridSql)) return;
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
        _(QString::fromUtf8(docdep_text::FieldNotFound)) + fieldName + QStringLiteral(" DataSet: ")
            + dataSet->Name,
        ui::mbOK);
}

bool DepField::BoundAgain(db::DataSet *dataSet, const QString &fieldName, const QStringList &gridSql)
{
    // The field held, of the name asked for, on the set it was found in and
    // still among that set's open columns, is the one a search by the name
    // finds: every node of a kept graph asks it of its field.
    const bool held = FField && dataSet == FDataSet && !FDataSetLife.expired() && dataSet->Active()
        && dataSet->fieldsGeneration() == FFieldsGeneration && FField->FieldName() == fieldName;
    db::Field *field = held ? FField : dataSet ? dataSet->FindField(fieldName) : nullptr;
    if (field != FField) return false;
    if (FField) {
        if (!Alive()) return false;
        const auto *hook = FField->OnChange.target<TDepFieldHook>();
        if (!hook || hook->node != this) return false;
    } else if (dataSet && !Expected(*dataSet, fieldName, gridSql)) {
        // Reported again by a new binding.
        return false;
    }
    FHasValue = FField && !FField->IsNull();
    return true;
}

void DepField::OnFieldChange(db::Field &field)
{
    DepContainer *root = DepRoot(FOwner);
    const bool mayWait = root->HeadChangeMayWait(this, field, bool(FPrevOnChange));
    if (FPrevOnChange) FPrevOnChange(field);
    FHasValue = !field.IsNull();
    if (root->IsSuspended()) return;
    // A change outside the row kept in hand reads the rows stored.
    if (root->RowInHand && !root->RowInHand->IsColumn(this)) root->RowInHand->StoreRowInHand();
    root->StopWaiting(this);
    // A program filling a new document's head: its changes are worked out
    // together, where each walked its dependents at once.
    if (mayWait && root->QueueHeadChange(this, field)) return;
    root->WorkOutHeadChanges(this);
    root->NodeChanged(this);
    root->RecalcMarked();
}

bool DepField::EnsureValue()
{
    if (DepContainer *root = DepRoot(FOwner); !root->HeadChanges.empty()) root->WorkOutHeadChanges();
    if (!Alive()) return DepBase::EnsureValue();
    if (WaitsForRow) DepRoot(FOwner)->WorkOutWaiting();
    // A column of the new row whose formulas wait for its post.
    if (const DepGrid *grid = OwnerGrid(); grid && grid->WaitsForRow) DepRoot(FOwner)->WorkOutRow();
    if (FField->IsNull()) Calculate();
    return FHasValue;
}

bool DepField::HasValue()
{
    EnsureValue();
    if (!Alive()) return false;
    if (GetValueType() == vtText) return !FField->AsString().trimmed().isEmpty();
    return !FField->IsNull();
}

qint32 DepField::AsInt()
{
    EnsureValue();
    return Alive() ? FField->AsInteger() : 0;
}

double DepField::AsDouble()
{
    EnsureValue();
    return Alive() ? FField->AsFloat() : 0;
}

QString DepField::AsText()
{
    EnsureValue();
    return Alive() ? FField->AsString() : QString();
}

rtl::TDateTime DepField::AsDateTime()
{
    EnsureValue();
    return Alive() ? DepFieldDateTime(*FField) : 0;
}

int DepField::GetValueType()
{
    return Alive() ? FieldValueType(*FField) : vtUndefined;
}

bool DepField::CanEdit()
{
    if (!Alive() || FField->ReadOnly) return false;
    db::DataSet *dataSet = FField->dataSet();
    if (!dataSet) return false;
    if (dataSet->Editing()) return true;
    if (dataSet->ReadOnly || !dataSet->Active() || dataSet->IsEmpty()) return false;
    if (auto *query = dynamic_cast<db::Query *>(dataSet); query && query->Update.ModifySQL.isEmpty())
        return false;
    try {
        dataSet->Edit();
        return true;
    } catch (...) {
        return false;
    }
}

void DepField::ClearValue()
{
    FHasValue = false;
    if (Alive() && !FField->IsNull() && CanEdit()) FField->Clear();
}

void DepField::SetText(const QString &value)
{
    if (!Alive()) return;
    if (!FField->IsNull() && FField->AsString() == value) return;
    if (CanEdit()) FField->setAsString(value);
}

void DepField::SetInt(qint32 value)
{
    if (!Alive()) return;
    if (!FField->IsNull() && FField->AsInteger() == value) return;
    if (CanEdit()) FField->setAsInteger(value);
}

void DepField::SetFloat(double value)
{
    if (!Alive()) return;
    if (!FField->IsNull() && DepSameFloat(FField->AsFloat(), value)) return;
    if (CanEdit()) FField->setAsFloat(value);
}

void DepField::SetDateTime(rtl::TDateTime value)
{
    if (!Alive()) return;
    if (!FField->IsNull() && DepFieldDateTime(*FField) == value) return;
    if (CanEdit()) DepSetFieldDateTime(*FField, value);
}

void DepField::Assign(const VarData &value)
{
    if (!value.HasValue() || value.IsNull()) {
        ClearValue();
        return;
    }
    switch (GetValueType()) {
    case vtInt:
        SetInt(value.AsInt());
        break;
    case vtFloat:
        SetFloat(value.AsDouble());
        break;
    case vtDate:
    case vtTime:
    case vtDateTime:
        SetDateTime(value.AsDateTime());
        break;
    case vtText:
        SetText(value.AsText());
        break;
    default:
        break;
    }
}

void DepField::Refresh(bool force)
{
    if (!Alive()) return;
    db::DataSet *dataSet = FField->dataSet();
    if (dataSet && dataSet->Editing()) {
        if (FField->IsNull() || (force && !FField->ReadOnly))
            Calculate();
        else
            FHasValue = true;
        return;
    }
    if (!force) FHasValue = !FField->IsNull();
}
