#pragma once

#include <QObject>
#include <QString>
#include <functional>

// The program's side of the automation hub. The hub is a program outside
// the suite; while none is connected every call answers as a program
// without a hub: nothing is told, closing is always allowed.
class TdmTolvar2Com : public QObject
{
    Q_OBJECT
public:
    // The name under which the hub sends links.
    static constexpr const char *LinkName = "TOLVAR2COM";

    explicit TdmTolvar2Com(QObject *owner = nullptr);
    ~TdmTolvar2Com() override;

    // The program name still to be told to the hub; empty when none.
    QString ProgramName;

    // Tells the stored program name to the hub and clears it.
    void AnnounceProgram();
    // True when the program may close or switch company.
    bool CanClose(bool ask = false);
    // Errors of the hub are swallowed: it must never stop the program.
    void SetProgramName(const QString &name);
    void SetCompanyName(const QString &company);

    bool HubConnected() const { return static_cast<bool>(Hub); }

    // The hub connection, when one is made: what it is told and whether it
    // lets the program close.
    struct THub {
        std::function<void(const QString &)> ProgramName;
        std::function<void(const QString &)> CompanyName;
        std::function<bool(bool)> CanClose;
    };
    std::function<THub *()> Hub;

    // Where the hub's start-action event goes: the main window stores the
    // action as its pending link and runs its idle handler.
    std::function<void(const QString &)> OnStartAction;
    void StartAction(const QString &linkText);
};

// The program's instance while it exists.
extern TdmTolvar2Com *dmTolvar2Com;
