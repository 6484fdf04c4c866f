/*
 * Answers the automation hub's requests for a data module and its datasets. Property changes are
 * passed on to the hub once Loaded has ended the loading state, and errors raised on that way are
 * swallowed. For a dataset the wrapper puts its own request handlers in place of the owner's and
 * keeps those as a fallback. A request then checks that a living dataset is bound, that it is open
 * and, where rows matter, not empty. After that it moves or reads the dataset and leaves the
 * result in a value property with a status beside it.
 */
#include "common/services/esindajawrap.h"

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

namespace hub
{

// --- the data module's representative --------------------------------------------

TDMEsindajaWrap::TDMEsindajaWrap(QObject *owner)
    : TDMEsindaja(owner)
{
}

void TDMEsindajaWrap::SetRegEsindaja(TRegEsindaja *value)
{
    m_regEsindaja = value;
    UpdateRegEsindaja();
}

void TDMEsindajaWrap::UpdateRegEsindaja()
{
    // The pointer is a QPointer, so a registration that has been destroyed counts as none. Setting
    // null tells the hub nothing, and the action identifier set earlier stays.
    if (m_loading || !m_regEsindaja) return;
    try {
        // Fetched first: when this throws, neither of the two calls below is made.
        const qint32 action = m_regEsindaja->Get_NewActionID();
        GetDefaultInterface();
        Set_ActionID(action);
    } catch (...) {
        // Without a hub the module works as without this representative.
    }
}

void TDMEsindajaWrap::Loaded()
{
    // The flag must fall before the update, which returns at once while it is set.
    m_loading = false;
    UpdateRegEsindaja();
}

// --- the dataset's representative -------------------------------------------------

TDSEsindajaWrap::TDSEsindajaWrap(QObject *owner)
    : TDSEsindaja(owner)
{
}

TDSEsindajaWrap::~TDSEsindajaWrap()
{
    // The swapped-in handlers capture this object, so they must be gone before the base class is
    // destroyed. The base is left holding the owner's handlers again.
    if (m_swapped) restore(std::move(m_saved));
}

void TDSEsindajaWrap::SetDataSet(db::DataSet *value)
{
    m_dataSet = value;
    // The plain pointer can't tell that its dataset has been destroyed. The token expires instead,
    // and the requests test it before they touch the pointer.
    m_dataSetLife = value ? value->lifeToken() : std::weak_ptr<const void>();
    UpdateDataSet();
}

void TDSEsindajaWrap::SetDMEsindaja(TDMEsindajaWrap *value)
{
    m_dmEsindaja = value;
    UpdateDMEsindaja();
}

void TDSEsindajaWrap::SetDataSetName(const QString &value)
{
    m_dataSetName = value;
    UpdateDataSet();
}

void TDSEsindajaWrap::UpdateDMEsindaja()
{
    if (m_loading) return;
    try {
        // Without a module the identifier is -1. A module destroyed since it was set reads as null
        // here and gives -1 too.
        Set_DM_ID(m_dmEsindaja ? m_dmEsindaja->Get_DM_ID() : -1);
    } catch (...) {
    }
}

void TDSEsindajaWrap::UpdateDataSet()
{
    if (m_loading) return;
    try {
        // The bound dataset's own name wins; the name set by SetDataSetName counts only while no
        // dataset is bound.
        Set_DataSetName(m_dataSet ? m_dataSet->Name : m_dataSetName);
    } catch (...) {
    }
    // Stands outside the try, so the handlers are swapped even when the hub did not take the name.
    // During loading the function has returned before this, which leaves the owner time to assign
    // its handlers.
    VahetaEventid();
}

// Moves the owner's handlers out of the base class; the exchange leaves an empty handler in each
// slot, not a moved-from one. A request handler added to the base needs a line here, in restore
// and in VahetaEventid.
TDSEsindajaWrap::THandlers TDSEsindajaWrap::take()
{
    THandlers h;
    h.First = std::exchange(OnFirst, {});
    h.Next = std::exchange(OnNext, {});
    h.Last = std::exchange(OnLast, {});
    h.Prev = std::exchange(OnPrev, {});
    h.GetFieldAsString = std::exchange(OnGetFieldAsString, {});
    h.GetFieldAsInteger = std::exchange(OnGetFieldAsInteger, {});
    h.GetFieldAsDouble = std::exchange(OnGetFieldAsDouble, {});
    h.GetFieldAsDate = std::exchange(OnGetFieldAsDate, {});
    h.GetFieldIsNull = std::exchange(OnGetFieldIsNull, {});
    h.GetIsEmpty = std::exchange(OnGetIsEmpty, {});
    h.GetRecordCount = std::exchange(OnGetRecordCount, {});
    h.GetFirstFieldName = std::exchange(OnGetFirstFieldName, {});
    h.GetNextFieldName = std::exchange(OnGetNextFieldName, {});
    h.Locate = std::exchange(OnLocate, {});
    return h;
}

void TDSEsindajaWrap::restore(THandlers &&h)
{
    OnFirst = std::move(h.First);
    OnNext = std::move(h.Next);
    OnLast = std::move(h.Last);
    OnPrev = std::move(h.Prev);
    OnGetFieldAsString = std::move(h.GetFieldAsString);
    OnGetFieldAsInteger = std::move(h.GetFieldAsInteger);
    OnGetFieldAsDouble = std::move(h.GetFieldAsDouble);
    OnGetFieldAsDate = std::move(h.GetFieldAsDate);
    OnGetFieldIsNull = std::move(h.GetFieldIsNull);
    OnGetIsEmpty = std::move(h.GetIsEmpty);
    OnGetRecordCount = std::move(h.GetRecordCount);
    OnGetFirstFieldName = std::move(h.GetFirstFieldName);
    OnGetNextFieldName = std::move(h.GetNextFieldName);
    OnLocate = std::move(h.Locate);
}

void TDSEsindajaWrap::VahetaEventid()
{
    // A second swap would save the wrapper's own handlers as the owner's, and a request without a
    // dataset would then call itself without end. A handler the owner assigns after the swap
    // replaces the wrapper's and does not become its fallback.
    if (m_swapped) return;
    m_swapped = true;
    m_saved = take();
    OnFirst = [this](QObject *s) { InnerFirst(s); };
    OnNext = [this](QObject *s) { InnerNext(s); };
    OnLast = [this](QObject *s) { InnerLast(s); };
    OnPrev = [this](QObject *s) { InnerPrev(s); };
    OnGetFieldAsString = [this](QObject *s, const QString &f) { InnerGetFieldAsString(s, f); };
    OnGetFieldAsInteger = [this](QObject *s, const QString &f) { InnerGetFieldAsInteger(s, f); };
    OnGetFieldAsDouble = [this](QObject *s, const QString &f) { InnerGetFieldAsDouble(s, f); };
    OnGetFieldAsDate = [this](QObject *s, const QString &f) { InnerGetFieldAsDate(s, f); };
    OnGetFieldIsNull = [this](QObject *s, const QString &f) { InnerGetFieldIsNull(s, f); };
    OnGetIsEmpty = [this](QObject *s) { InnerGetIsEmpty(s); };
    OnGetRecordCount = [this](QObject *s) { InnerGetRecordCount(s); };
    OnGetFirstFieldName = [this](QObject *s) { InnerGetFirstFieldName(s); };
    OnGetNextFieldName = [this](QObject *s) { InnerGetNextFieldName(s); };
    OnLocate = [this](QObject *s, const QString &f, const QString &v) { InnerLocate(s, f, v); };
}

// Takes over the master's module and its DDName as the dataset name. Both go out at once, loading
// or not, and a later UpdateDMEsindaja or UpdateDataSet, such as Loaded makes, sets them again
// from this wrapper's own properties.
void TDSEsindajaWrap::SetDDMaster(TDSEsindaja *master)
{
    if (!master) return;
    try {
        Set_DM_ID(master->Get_DM_ID());
        Set_DataSetName(master->Get_DDName());
    } catch (...) {
    }
}

void TDSEsindajaWrap::Loaded()
{
    m_loading = false;
    // Before the two updates, so that the handlers are in place by the time the module and the
    // dataset name are announced. The call within UpdateDataSet then finds them swapped and does
    // nothing.
    VahetaEventid();
    UpdateDMEsindaja();
    UpdateDataSet();
}

// --- the requests ----------------------------------------------------------------

bool TDSEsindajaWrap::usable(bool emptyAllowed)
{
    // Uses the dataset without a null check, so the pass-on macro must come first in each request.
    // Open is tested before empty, so a closed dataset answers esClosed and never esEmpty.
    if (!m_dataSet->Active()) {
        Set_Status(esClosed);
        return false;
    }
    if (!emptyAllowed && m_dataSet->IsEmpty()) {
        Set_Status(esEmpty);
        return false;
    }
    return true;
}

// Without a bound dataset: the owner's handler, else status 4.
#define TOLVAR_PASS_ON(handler, ...)                                                                         \
    if (!m_dataSet || m_dataSetLife.expired()) {                                                             \
        if (m_saved.handler)                                                                                 \
            m_saved.handler(__VA_ARGS__);                                                                    \
        else                                                                                                 \
            Set_Status(esNoDataSet);                                                                         \
        return;                                                                                              \
    }

void TDSEsindajaWrap::InnerFirst(QObject *sender)
{
    // The macro itself returns from the function when no dataset is bound, so the lines after it
    // may use m_dataSet freely.
    TOLVAR_PASS_ON(First, sender)
    if (!usable(false)) return;
    // This is the dataset's own cursor, so everything else that uses the same dataset sees the
    // move.
    m_dataSet->First();
    Set_Status(esOk);
}

void TDSEsindajaWrap::InnerLast(QObject *sender)
{
    TOLVAR_PASS_ON(Last, sender)
    if (!usable(false)) return;
    m_dataSet->Last();
    Set_Status(esOk);
}

void TDSEsindajaWrap::InnerNext(QObject *sender)
{
    TOLVAR_PASS_ON(Next, sender)
    if (!usable(false)) return;
    m_dataSet->Next();
    // A step that ends at Eof answers esNotFound, so a caller can loop until the status is no
    // longer esOk.
    Set_Status(m_dataSet->Eof() ? esNotFound : esOk);
}

void TDSEsindajaWrap::InnerPrev(QObject *sender)
{
    TOLVAR_PASS_ON(Prev, sender)
    if (!usable(false)) return;
    m_dataSet->Prior();
    Set_Status(m_dataSet->Bof() ? esNotFound : esOk);
}

// Runs read on a field with a value and fail where there is none, fail being the caller's way to
// reset its value property. The status is set after the value, so a null or failed read does not
// leave the previous answer standing.
template <typename Read, typename Fail>
void TDSEsindajaWrap::readField(
    const QString &fieldName, const Read &read, const Fail &fail, bool zeroWhenAbsent)
{
    db::Field *field = m_dataSet->FindField(fieldName);
    if (!field) {
        // A missing field resets the value for doubles and dates only; for texts and integers the
        // value of the request before it stays, and the status alone tells.
        if (zeroWhenAbsent) fail();
        Set_Status(esNotFound);
        return;
    }
    if (field->IsNull()) {
        fail();
        Set_Status(esNull);
        return;
    }
    try {
        read(*field);
        Set_Status(esOk);
    } catch (const db::DbError &) {
        // The typed reads raise only when the value does not convert.
        fail();
        Set_Status(esConversion);
    } catch (...) {
        fail();
        Set_Status(esOther);
    }
}

void TDSEsindajaWrap::InnerGetFieldAsString(QObject *sender, const QString &fieldName)
{
    TOLVAR_PASS_ON(GetFieldAsString, sender, fieldName)
    if (!usable(false)) return;
    // Blanks at both ends are cut, so a field of blanks only gives an empty text with esOk, while
    // a null field gives an empty text with esNull.
    readField(
        fieldName, [this](db::Field &f) { Set_StrValue(f.AsString().trimmed()); },
        [this] { Set_StrValue(QString()); }, false);
}

void TDSEsindajaWrap::InnerGetFieldAsInteger(QObject *sender, const QString &fieldName)
{
    TOLVAR_PASS_ON(GetFieldAsInteger, sender, fieldName)
    if (!usable(false)) return;
    readField(
        fieldName, [this](db::Field &f) { Set_IntValue(f.AsInteger()); }, [this] { Set_IntValue(0); }, false);
}

void TDSEsindajaWrap::InnerGetFieldAsDouble(QObject *sender, const QString &fieldName)
{
    TOLVAR_PASS_ON(GetFieldAsDouble, sender, fieldName)
    if (!usable(false)) return;
    readField(
        fieldName, [this](db::Field &f) { Set_DblValue(f.AsFloat()); }, [this] { Set_DblValue(0); }, true);
}

void TDSEsindajaWrap::InnerGetFieldAsDate(QObject *sender, const QString &fieldName)
{
    TOLVAR_PASS_ON(GetFieldAsDate, sender, fieldName)
    if (!usable(false)) return;
    readField(
        fieldName,
        [this](db::Field &f) {
            const QDateTime value = f.AsDateTime();
            // A value that is not a valid date is answered as 0 with esOk, unlike a null field,
            // which gives 0 with esNull.
            Set_DateValue(value.isValid() ? rtl::toDateTime(value) : 0);
        },
        [this] { Set_DateValue(0); }, true);
}

void TDSEsindajaWrap::InnerGetFieldIsNull(QObject *sender, const QString &fieldName)
{
    TOLVAR_PASS_ON(GetFieldIsNull, sender, fieldName)
    if (!usable(false)) return;
    db::Field *field = m_dataSet->FindField(fieldName);
    if (!field) {
        Set_Status(esNotFound);
        return;
    }
    // Null is the answer here and not a failure, so a null field gives 1 with esOk.
    Set_IntValue(field->IsNull() ? 1 : 0);
    Set_Status(esOk);
}

void TDSEsindajaWrap::InnerGetIsEmpty(QObject *sender)
{
    TOLVAR_PASS_ON(GetIsEmpty, sender)
    if (!usable(true)) return;
    Set_IntValue(m_dataSet->IsEmpty() ? 1 : 0);
    Set_Status(esOk);
}

void TDSEsindajaWrap::InnerGetRecordCount(QObject *sender)
{
    TOLVAR_PASS_ON(GetRecordCount, sender)
    if (!usable(true)) return;
    // The count of the rows fetched so far would be a part of them.
    m_dataSet->FetchAll();
    Set_IntValue(m_dataSet->RecordCount());
    Set_Status(esOk);
}

void TDSEsindajaWrap::InnerGetFirstFieldName(QObject *sender)
{
    TOLVAR_PASS_ON(GetFirstFieldName, sender)
    m_fieldCursor = 0;
    // The names need an open dataset but no rows, so usable is not called and an empty dataset is
    // answered as well.
    if (!m_dataSet->Active()) {
        Set_StrValue(QString());
        Set_Status(esClosed);
        return;
    }
    if (m_dataSet->FieldCount() == 0) {
        Set_StrValue(QString());
        Set_Status(esNull);
        return;
    }
    Set_StrValue(m_dataSet->Fields(0)->FieldName());
    Set_Status(esOk);
}

void TDSEsindajaWrap::InnerGetNextFieldName(QObject *sender)
{
    TOLVAR_PASS_ON(GetNextFieldName, sender)
    if (!m_dataSet->Active()) {
        Set_StrValue(QString());
        Set_Status(esClosed);
        return;
    }
    // The cursor stands on the name given last, so it steps before the read. With three fields the
    // first request gives field 0, the next two give 1 and 2, and the one after reaches 3 and
    // answers esNull.
    ++m_fieldCursor;
    if (m_fieldCursor >= m_dataSet->FieldCount()) {
        // Held at the count, so further requests keep answering esNull and the cursor does not run
        // on.
        m_fieldCursor = m_dataSet->FieldCount();
        Set_StrValue(QString());
        Set_Status(esNull);
        return;
    }
    Set_StrValue(m_dataSet->Fields(m_fieldCursor)->FieldName());
    Set_Status(esOk);
}

void TDSEsindajaWrap::InnerLocate(QObject *sender, const QString &fieldName, const QString &fieldValue)
{
    TOLVAR_PASS_ON(Locate, sender, fieldName, fieldValue)
    if (!usable(false)) return;
    bool found = false;
    try {
        // A field the dataset lacks is settled before Locate is called, and gives the same
        // esNotFound as a value that no row has.
        found = m_dataSet->FindField(fieldName) && m_dataSet->Locate(fieldName, QVariant(fieldValue));
    } catch (...) {
        // A value that the field's type cannot hold is in no record.
        found = false;
    }
    Set_Status(found ? esOk : esNotFound);
}

#undef TOLVAR_PASS_ON

} // namespace hub
