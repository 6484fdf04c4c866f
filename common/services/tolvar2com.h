#pragma once

// The finance program's registration with the suite's automation hub. After
// a company is opened the program tells the hub its name and the company;
// the hub then asks it for values of the company and the signed-in user by
// field name, hands it actions as link texts, and is asked before the
// program closes or changes company whether data exchange is still going
// on. Without a hub nothing of this happens and the program works as
// without one: nothing is told, closing is always allowed.

#include "common/services/tolvar2comlib.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

class TdmTolvar2Com : public QObject
{
public:
    // The sender name of the links that the hub sends.
    static constexpr const char *LinkName = "TOLVAR2COM";

    explicit TdmTolvar2Com(QObject *owner = nullptr);
    ~TdmTolvar2Com() override;

    // The program on the hub; connected on its first use.
    hub::TRegEsindaja RegEsindaja1;

    // True once a registration name reached the hub.
    bool Registered() const { return m_registered; }
    // The command of a link that the hub sent while none was held; told as
    // the program's name when that link could not be carried out.
    QString PendingHubText;
    const QString HubProgramName = QString::fromLatin1(LinkName);

    // Hands the name to the hub; every failure on the way is swallowed and
    // leaves the program unregistered.
    void SetProgramName(const QString &name);
    // Only when registered.
    void SetCompanyName(const QString &name);
    void AnnounceProgram();
    // Whether the program may close now: true unless the hub has data
    // exchange going on and the user (asked when ask is set) keeps the
    // program open. A failed read of the sessions raises.
    bool CanClose(bool ask);

    // The hub's requests.
    void RegEsindaja1StartAction(QObject *sender, const QString &fieldName);
    void RegEsindaja1GetFieldAsString(QObject *sender, const QString &fieldName);
    void RegEsindaja1GetFieldAsInt(QObject *sender, const QString &fieldName);
    void RegEsindaja1GetFieldAsDouble(QObject *sender, const QString &fieldName);
    void RegEsindaja1GetFieldAsDate(QObject *sender, const QString &fieldName);

    // Where an action goes: the main window makes it its pending link and
    // carries it out at once.
    std::function<void(const QString &linkText)> OnStartAction;
    // The main window's caption, the title of the close question.
    std::function<QString()> MainCaption;
    // The moment the date and time answers are taken at (the clock of
    // Today() with the time of day, unless set).
    std::function<QDateTime()> Now;

    // The answers by key, as the handlers give them; false for a key that
    // is none of the kind's.
    bool TextValue(const QString &key, QString &value) const;
    bool IntValue(const QString &key, qint32 &value) const;
    bool DoubleValue(const QString &key, double &value) const;
    bool DateValue(const QString &key, double &value) const;

private:
    QDateTime now() const;
    bool m_registered = false;
};

// The program's instance while it exists.
extern TdmTolvar2Com *dmTolvar2Com;
