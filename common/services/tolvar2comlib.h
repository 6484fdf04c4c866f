#pragma once

// The classes of the automation hub's library Tolvar2Com, as the program
// sees them: each stands for one object on the hub, made on its first use,
// and hears that object's requests (events, by dispatch number) and answers
// them through its write methods. A write's result is never read; a read
// that fails raises hub::EOleError.

#include "common/services/hubsocket.h"
#include "platform/rtl/datetime.h"

#include <QObject>
#include <QString>
#include <functional>

namespace hub
{

enum TConnectKind { ckRunningOrNew, ckNewInstance, ckRunningInstance, ckRemote, ckAttachToInterface };

// The three identifiers a class gives its server: the server class, the
// default interface and the event interface (empty: no events handled).
struct TServerData {
    const char *ClassId;
    const char *InterfaceId;
    const char *EventsId;
};

// What the generated classes share: the connection on first use, the event
// sink, the release at the end.
class TOleServer : public QObject, public THubEventSink
{
public:
    explicit TOleServer(QObject *owner = nullptr);
    ~TOleServer() override;

    // Every form of the suite leaves these as they are made: connected on
    // first use, to the hub's running instance (a new one is the hub's own
    // business).
    bool AutoConnect = false;
    TConnectKind ConnectKind = ckRunningOrNew;

    // Connects when not yet connected; the object's number on the hub.
    int GetDefaultInterface();
    void Connect();
    void Disconnect();
    // Takes an object made elsewhere as its own.
    void ConnectTo(int object);
    bool IsConnected() const { return m_object > 0; }
    int DefaultInterface() const { return m_object; }
    void BeforeDestruction() { Disconnect(); }

    virtual TServerData InitServerData() const = 0;
    void HubLost() override { m_object = 0; }

protected:
    // A write; nothing raises, also without a hub.
    void put(int position, const char *name, const QJsonValue &value);
    // A read, connecting first; raises EOleError.
    QJsonValue get(int position, const char *name);
    int getInt(int position, const char *name);
    QString getText(int position, const char *name);
    // The text of each argument, or an empty one where there is none.
    static QString arg(const QStringList &args, int i) { return i < args.size() ? args[i] : QString(); }

private:
    int m_object = 0;
};

using TEsindajaEvent = std::function<void(QObject *sender)>;
using TEsindajaFieldEvent = std::function<void(QObject *sender, const QString &fieldName)>;
using TEsindajaLocateEvent
    = std::function<void(QObject *sender, const QString &fieldName, const QString &fieldValue)>;

// The registration centre: part of the library, placed by no module.
class TRegKeskus : public TOleServer
{
public:
    using TOleServer::TOleServer;
    TServerData InitServerData() const override;
    void InvokeEvent(int, const QStringList &) override { }
};

// The registered representative: the running program on the hub.
class TRegEsindaja : public TOleServer
{
public:
    using TOleServer::TOleServer;
    TServerData InitServerData() const override;
    void InvokeEvent(int dispId, const QStringList &args) override;

    TEsindajaFieldEvent OnGetFieldAsString; // 1
    TEsindajaFieldEvent OnGetFieldAsInt; // 2
    TEsindajaFieldEvent OnGetFieldAsDouble; // 3
    TEsindajaFieldEvent OnGetFieldAsDate; // 4
    TEsindajaFieldEvent OnStartAction; // 5
    TEsindajaFieldEvent OnGetFieldIsNull; // 6

    void Set_CompanyName(const QString &value) { put(8, "CompanyName", value); }
    void Set_ProgramName(const QString &value) { put(10, "ProgramName", value); }
    void Set_StrValue(const QString &value) { put(12, "StrValue", value); }
    void Set_IntValue(qint32 value) { put(14, "IntValue", value); }
    void Set_DblValue(double value) { put(16, "DblValue", value); }
    void Set_DateValue(rtl::TDateTime value) { put(18, "DateValue", value); }
    void Set_Status(qint32 value) { put(20, "Status", value); }
    qint32 Get_NewActionID() { return getInt(21, "NewActionID"); }
    qint32 Get_AktiivseidSesioone() { return getInt(32, "AktiivseidSesioone"); }
};

// A data module that the hub may query.
class TDMEsindaja : public TOleServer
{
public:
    using TOleServer::TOleServer;
    TServerData InitServerData() const override;
    void InvokeEvent(int dispId, const QStringList &args) override;

    TEsindajaEvent OnVabasta; // 1
    TEsindajaFieldEvent OnGetFieldAsString; // 2
    TEsindajaFieldEvent OnGetFieldAsInteger; // 3
    TEsindajaFieldEvent OnGetFieldAsDouble; // 4
    TEsindajaFieldEvent OnGetFieldAsDate; // 5
    TEsindajaFieldEvent OnGetFieldIsNull; // 6
    TEsindajaFieldEvent OnLeiaDataSet; // 7

    qint32 Get_DM_ID() { return getInt(9, "DM_ID"); }
    void Set_ActionID(qint32 value) { put(10, "ActionID", value); }
    void Set_DblValue(double value) { put(19, "DblValue", value); }
    void Set_StrValue(const QString &value) { put(21, "StrValue", value); }
    void Set_Status(qint32 value) { put(25, "Status", value); }
};

// One dataset of such a module, walked record by record.
class TDSEsindaja : public TOleServer
{
public:
    using TOleServer::TOleServer;
    TServerData InitServerData() const override;
    void InvokeEvent(int dispId, const QStringList &args) override;

    TEsindajaEvent OnFirst; // 1
    TEsindajaEvent OnNext; // 2
    TEsindajaEvent OnLast; // 3
    TEsindajaEvent OnPrev; // 4
    TEsindajaFieldEvent OnGetFieldAsString; // 5
    TEsindajaFieldEvent OnGetFieldAsInteger; // 6
    TEsindajaFieldEvent OnGetFieldAsDouble; // 7
    TEsindajaFieldEvent OnGetFieldAsDate; // 8
    TEsindajaFieldEvent OnGetFieldIsNull; // 9
    TEsindajaEvent OnGetIsEmpty; // 10
    TEsindajaEvent OnGetRecordCount; // 11
    TEsindajaEvent OnVabasta; // 12
    TEsindajaFieldEvent OnDrilldown; // 13
    TEsindajaEvent OnGetFirstFieldName; // 14
    TEsindajaEvent OnGetNextFieldName; // 15
    TEsindajaLocateEvent OnLocate; // 16

    qint32 Get_DM_ID() { return getInt(7, "DM_ID"); }
    void Set_DM_ID(qint32 value) { put(8, "DM_ID", value); }
    void Set_DataSetName(const QString &value) { put(10, "DataSetName", value); }
    void Set_Status(qint32 value) { put(12, "Status", value); }
    void Set_StrValue(const QString &value) { put(14, "StrValue", value); }
    void Set_IntValue(qint32 value) { put(16, "IntValue", value); }
    void Set_DblValue(double value) { put(18, "DblValue", value); }
    void Set_DateValue(rtl::TDateTime value) { put(20, "DateValue", value); }
    QString Get_DDName() { return getText(32, "DDName"); }
    void Set_DDName(const QString &value) { put(33, "DDName", value); }
};

// Status codes of the answers.
enum TEsindajaStatus : qint32 {
    esOk = 0,
    esNotFound = 1, // no such field, past the end, not located
    esConversion = 2,
    esClosed = 3,
    esNoDataSet = 4, // nothing bound and no handler
    esEmpty = 5,
    esNull = 6, // also: no (further) field name
    esOther = 7,
    esNotSupported = 8,
};

} // namespace hub
