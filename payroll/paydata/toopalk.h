#pragma once

#include <QObject>

// The payroll registers every payroll module reads: vacation kinds, work
// units, pay kinds with their statutory and TSD kinds, contract suspension
// kinds and the sick-benefit coefficients. Its datasets have no database of
// their own: the derived company module binds them to its connection and
// transaction.
class TdmTooPalk : public QObject
{
    Q_OBJECT
public:
    explicit TdmTooPalk(QObject *owner = nullptr);
    ~TdmTooPalk() override;

    // Opens the registers in the order their lookups need them.
    virtual void OpenRegisters();
};
