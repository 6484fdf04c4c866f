#pragma once

#include "platform/db/query.h"

#include <QObject>
#include <QString>

class TdmTolvarMainData;
class TdmTooPalk;
namespace db
{
class DataSet;
class Transaction;
} // namespace db

// The rules of the payroll registers that the bookkeeper keeps: pay kinds,
// work units, pay constants, pay packages and their formulas. It owns the
// company's constants, packages and formulas (in the transaction it is
// given, the company module's) and puts its rules on the pay-kind and
// work-unit datasets of the register base.
//
// The lists commit each change themselves, so a refused post leaves the
// database as it was and the row in edit.
class TPalgaRegistrid : public QObject
{
    Q_OBJECT
public:
    TPalgaRegistrid(TdmTolvarMainData &main, TdmTooPalk &registers, db::Transaction &transaction,
        QObject *owner = nullptr);
    ~TPalgaRegistrid() override;

    TdmTolvarMainData &Main;
    TdmTooPalk &Registrid;
    db::Transaction &GetTransaction() const { return *m_transaction; }

    // Dated pay constants, by code and validity start.
    db::Query quPalgaKonst;
    // Pay packages by id, and the formulas of the current one in their
    // order of evaluation.
    db::Query quPalgaPaketid;
    db::Query quPalgaValemid;

    // How many pay kinds name the code as their vacation, compensation or
    // sick-benefit kind; when exactly one does, base receives its code
    // (TdmTooPalk::GetAlusTasuliik of the registers).
    int GetAlusTasuliik(const QString &code, QString *base = nullptr);

    // The guard of rows of the common rule set: a flag above 0 shows
    // "Üldine omadus: ei saa siin muuta!" and abandons the change silently.
    static void KontrolliYldCopy(db::DataSet &dataSet, const QString &flagField);

    // The first rule a pay kind breaks, as its message; empty when it keeps
    // them all. The flags are those of its statutory kind, which it has
    // only when hasStatutoryKind.
    static QString PayKindError(bool hasStatutoryKind, int inVacationBase, int inAveragePay,
        bool hasVacationKind, bool hasCompensationKind, bool hasSickBenefitKind);
    // Whether a formula counting work units names the units it counts.
    static bool FormulaUnitsOk(const QString &formula, const QString &units);

    // --- dataset events
    void quTTLSiseBeforePost(db::DataSet &ds);
    void quTTLSiseNewRecord(db::DataSet &ds);
    void quPalgaValemidNewRecord(db::DataSet &ds);
    void quPalgaValemidBeforePost(db::DataSet &ds);
    void quPalgaKonstNewRecord(db::DataSet &ds);
    void quPalgaPaketidAfterOpen(db::DataSet &ds);
    void quPalgaPaketidBeforeClose(db::DataSet &ds);

private:
    db::Transaction *m_transaction;
};

// The program's payroll registers while they are made (the newest one);
// the register windows work on them.
extern TPalgaRegistrid *dmPalgaRegistrid;
