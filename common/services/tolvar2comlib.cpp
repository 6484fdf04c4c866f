/*
 * Keeps one hub object per instance and turns calls on it into numbered reads and writes, and the
 * hub's numbered events into handler calls. The object number is the shared state: a positive one
 * means connected, and reads and writes alike connect first when it is not set. Each class gives
 * only its identifiers and its event numbering; the connecting, releasing and value checks sit in
 * the base. A handler gets the instance as sender, so it can answer through the write methods of
 * the same object.
 */
#include "common/services/tolvar2comlib.h"

namespace hub
{

TOleServer::TOleServer(QObject *owner)
    : QObject(owner)
{
}

TOleServer::~TOleServer()
{
    // Works from the base destructor because Disconnect calls no virtual method; the descendant
    // part is already gone here.
    Disconnect();
}

TServerData TRegKeskus::InitServerData() const
{
    return { "{CFD8A1AC-9EC3-42ED-8C64-69B5C986476D}", "{38BEC9D3-E059-4460-A9F3-87DAD0F91D49}", "" };
}

TServerData TRegEsindaja::InitServerData() const
{
    return { "{96361214-1738-40B0-B070-50755083893A}", "{E3D8D21D-6ECD-42B8-BB2E-E95D20FDC5DB}",
        "{85668D05-857D-4B13-A55A-5B2BBB7F901F}" };
}

TServerData TDMEsindaja::InitServerData() const
{
    return { "{49E08A66-3387-4D02-80DB-F34609918736}", "{5B3940C4-14CC-4B42-B813-4850FF32E8A3}",
        "{A180B10C-B86B-45F9-9EF6-97DBCBFFBCAB}" };
}

TServerData TDSEsindaja::InitServerData() const
{
    return { "{73277F56-DFFD-4C4F-81DD-6BC03C5A46A9}", "{536593D3-CCE0-4757-8399-22094E24D708}",
        "{E9622738-2D17-4301-AA83-C15375300DF8}" };
}

int TOleServer::GetDefaultInterface()
{
    // A failed Connect goes on to the caller, so reads raise where put gives up silently.
    if (!IsConnected()) Connect();
    return m_object;
}

void TOleServer::Connect()
{
    // A second call would otherwise create another object and lose the number of the first, which
    // then could not be released.
    if (IsConnected()) return;
    const TServerData data = InitServerData();
    // A null or empty event identifier means that no sink is handed over, so InvokeEvent is not
    // asked for.
    const bool events = data.EventsId && *data.EventsId;
    // When Create raises, m_object stays 0 and the next use tries again.
    m_object = THubConnection::Instance().Create(QLatin1String(data.ClassId), QLatin1String(data.InterfaceId),
        events ? QLatin1String(data.EventsId) : QString(), events ? this : nullptr,
        objectName().isEmpty() ? QStringLiteral("Connect") : objectName());
}

void TOleServer::Disconnect()
{
    if (!IsConnected()) return;
    // The number is cleared before the release, so a second Disconnect, or one made during
    // Release, finds nothing to do.
    const int object = std::exchange(m_object, 0);
    THubConnection::Instance().Release(object);
}

void TOleServer::ConnectTo(int object)
{
    // The object held so far is released first. The new one then belongs to this instance, and a
    // later Disconnect or the destructor releases it like one made by Connect.
    Disconnect();
    m_object = object;
    const TServerData data = InitServerData();
    if (data.EventsId && *data.EventsId) THubConnection::Instance().Attach(object, this);
}

void TOleServer::put(int position, const char *name, const QJsonValue &value)
{
    if (!IsConnected()) {
        try {
            Connect();
        } catch (...) {
            // Without a connection the value is dropped, not kept for later.
            return;
        }
    }
    THubConnection::Instance().Put(m_object, position, QLatin1String(name), value);
}

QJsonValue TOleServer::get(int position, const char *name)
{
    // Called for its effect: afterwards m_object holds a number, or the error has left this
    // method.
    GetDefaultInterface();
    return THubConnection::Instance().Get(m_object, position, QLatin1String(name), QLatin1String(name));
}

int TOleServer::getInt(int position, const char *name)
{
    const QJsonValue value = get(position, name);
    // JSON numbers count as doubles in Qt, whole ones too. Without the check toInt() would turn a
    // text or a missing value into 0, which looks like a real answer.
    if (!value.isDouble()) throw EOleError(hcBadAnswer, QLatin1String(name));
    return value.toInt();
}

QString TOleServer::getText(int position, const char *name)
{
    const QJsonValue value = get(position, name);
    // An empty text passes; a missing value does not, though toString() would make both look the
    // same.
    if (!value.isString()) throw EOleError(hcBadAnswer, QLatin1String(name));
    return value.toString();
}

// --- events ------------------------------------------------------------------

template <typename Handler> static void fireField(const Handler &handler, QObject *sender, const QString &a)
{
    // An unset handler leaves the request without any answer from here.
    if (handler) handler(sender, a);
}

template <typename Handler> static void fireBare(const Handler &handler, QObject *sender)
{
    if (handler) handler(sender);
}

void TRegEsindaja::InvokeEvent(int dispId, const QStringList &args)
{
    // An event that comes without arguments reaches its handler with an empty field name.
    const QString a = arg(args, 0);
    switch (dispId) {
    case 1:
        return fireField(OnGetFieldAsString, this, a);
    case 2:
        return fireField(OnGetFieldAsInt, this, a);
    case 3:
        return fireField(OnGetFieldAsDouble, this, a);
    case 4:
        return fireField(OnGetFieldAsDate, this, a);
    case 5:
        return fireField(OnStartAction, this, a);
    case 6:
        return fireField(OnGetFieldIsNull, this, a);
    default:
        return;
    }
}

void TDMEsindaja::InvokeEvent(int dispId, const QStringList &args)
{
    // The numbers hold for this class alone: 1 is a bare event here but a field request in
    // TRegEsindaja, so the tables cannot be shared.
    const QString a = arg(args, 0);
    switch (dispId) {
    case 1:
        return fireBare(OnVabasta, this);
    case 2:
        return fireField(OnGetFieldAsString, this, a);
    case 3:
        return fireField(OnGetFieldAsInteger, this, a);
    case 4:
        return fireField(OnGetFieldAsDouble, this, a);
    case 5:
        return fireField(OnGetFieldAsDate, this, a);
    case 6:
        return fireField(OnGetFieldIsNull, this, a);
    case 7:
        return fireField(OnLeiaDataSet, this, a);
    default:
        return;
    }
}

void TDSEsindaja::InvokeEvent(int dispId, const QStringList &args)
{
    const QString a = arg(args, 0);
    switch (dispId) {
    case 1:
        return fireBare(OnFirst, this);
    case 2:
        return fireBare(OnNext, this);
    case 3:
        return fireBare(OnLast, this);
    case 4:
        return fireBare(OnPrev, this);
    case 5:
        return fireField(OnGetFieldAsString, this, a);
    case 6:
        return fireField(OnGetFieldAsInteger, this, a);
    case 7:
        return fireField(OnGetFieldAsDouble, this, a);
    case 8:
        return fireField(OnGetFieldAsDate, this, a);
    case 9:
        return fireField(OnGetFieldIsNull, this, a);
    case 10:
        return fireBare(OnGetIsEmpty, this);
    case 11:
        return fireBare(OnGetRecordCount, this);
    case 12:
        return fireBare(OnVabasta, this);
    case 13:
        return fireField(OnDrilldown, this, a);
    case 14:
        return fireBare(OnGetFirstFieldName, this);
    case 15:
        return fireBare(OnGetNextFieldName, this);
    case 16:
        // The one event with two arguments, field name and value sought, so it tests its handler
        // itself instead of using the helpers.
        if (OnLocate) OnLocate(this, a, arg(args, 1));
        return;
    default:
        return;
    }
}

} // namespace hub
