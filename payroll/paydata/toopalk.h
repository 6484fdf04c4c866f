#pragma once

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QObject>

namespace db
{
class Database;
}

// The payroll registers every payroll module reads: vacation kinds, work
// units, pay kinds with their statutory and TSD kinds, contract suspension
// kinds and the tax kinds of pay. Its datasets have no database of their
// own: the derived company module binds them (BindRegisters) to its
// connections.
//
// The pay kinds, their statutory and TSD kinds, the tax kinds and the
// contract suspension kinds are one rule set of the installation and live
// in the common database; they are read and kept in trTooPalkYld. The
// company's own registers (work and product units, vacation kinds) go with
// the company's transaction.
class TdmTooPalk : public QObject
{
    Q_OBJECT
public:
    explicit TdmTooPalk(QObject *owner = nullptr);
    ~TdmTooPalk() override;

    // Binds every dataset: the common rule set to the common database (in
    // trTooPalkYld), the company's registers to the company database in the
    // given transaction. Closes what was open.
    void BindRegisters(db::Database &common, db::Database &company, db::Transaction &companyTransaction);

    // Opens the registers in the order their lookups need them.
    virtual void OpenRegisters();
    void CloseRegisters();

    // Common database, read committed, no wait.
    db::Transaction trTooPalkYld;

    // A pay kind's vacation-pay, compensation and sick-benefit kinds and the
    // two flags of its statutory kind, by :TOOTASU_LIIGID_KOOD, in
    // trTooPalkYld; prepared at its first use, closed after each.
    db::SqlStatement sqlGetTTLSiseProp;

    // How many pay kinds name the code as their vacation, compensation or
    // sick-benefit kind; when exactly one does, base receives its code: the
    // pay kind a row of that kind is derived from. Through the statement
    // sqlGetAlusTasuLiikArv in trTooPalkYld, started when it is not.
    int GetAlusTasuliik(const QString &code, QString *base = nullptr);
    db::SqlStatement sqlGetAlusTasuLiikArv;

    // Pay kinds with the two flags of their statutory kind, by code.
    db::Query quTTLSise;
    // The kinds of the Wages Act, by code.
    db::Query quTTLPSead;
    // The TSD kinds, by code, and the tax kinds of the current one.
    db::Query quTTLTsd;
    db::Query quTTLTsdML;
    // Pay kinds a vacation pay or compensation can be paid as, and those a
    // sick benefit can: the choice lists of the pay-kind card.
    db::Query quTTLSisePuhkLU;
    db::Query quTTLSiseHaigusHyvitLU;
    // The tax kinds of pay (MAKSU_LIIGID), by code.
    db::Query quPalgaMaksuLiigidLU;
    // The tax constants a formula reads as MAKSU_MAAR_ and the code, one row
    // a code: MAKSU_KONST_KOOD, KIRJELDUS.
    db::Query quMaksuKonst;

    // The contract suspension kinds (common database).
    db::Query quTLPeatumLiigid;

    // Company database.
    db::Query quTooYhikud;
    db::Query quTooteYhikud;
    db::Query quPuhkuseLiigid;

    // The select of quTTLSise without its order, for the lists that add
    // their own conditions.
    static QString TTLSiseSelect();
};
