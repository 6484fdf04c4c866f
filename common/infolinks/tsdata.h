#pragma once

// The links of program objects (an entry, a document, a report window) to
// items of the suite's information program: whether the information-program
// commands are offered to the signed-in user, and whether an object already
// has a linked item. Every program makes the module after sign-in and keeps
// it to its end; made, it gives the windows their information-program
// commands (TMDIBaasEnvironment's Ts entries).

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QObject>
#include <QString>
#include <QStringList>

class TdmMainData;

class TdmTsData : public QObject
{
public:
    explicit TdmTsData(TdmMainData &mainData, QObject *owner = nullptr);
    ~TdmTsData() override;

    // Read-only, kept open from the first lookup to the end.
    db::Transaction trOtsiTSInfo;
    db::SqlStatement sqlOtsijaYld { &trOtsiTSInfo };

    // The linked item of the object: the window's action identifier and its
    // parameter lines (name=value, split at the first "="). Every line must
    // be a parameter of the link; no lines match on program, company and
    // action alone. True when the first link found names an item or a forum
    // thread above 0 (both outputs are set from it, null as 0); false and the
    // outputs untouched when the action is empty, no list is given or no
    // link is found. Database errors reach the caller.
    bool GetLinks(
        const QString &action, const QStringList *params, bool primaryOnly, int &infoId, int &forumId);
    // For the suite's own staff only.
    bool LinksEnabled() const;

    // The program's and company's names the links are kept under: those
    // of the program's link messenger (the company empty before one is open).
    static QString ProgramName();
    static QString CompanyName();

private:
    TdmMainData &m_main;
};

// The program's instance while it exists.
extern TdmTsData *dmTsData;
