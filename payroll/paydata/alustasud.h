#pragma once

#include <QDate>
#include <QString>
#include <QVector>

namespace db
{
class SqlStatement;
class Transaction;
}

// What vacation and average pay are computed from: the contract suspensions
// of a person in an interval, and the base pay summed per pay kind with the
// kinds and flags that say where the pay goes.

// Whether a contract suspension of the person overlaps the interval (one
// without an end is open to the future); with a text, every such
// suspension is appended to it as "\r\n* start...end, kind, comment". An
// unset start or end leaves that side open. Runs on the given transaction;
// database errors reach the caller.
bool GetTlPeatumisedTekst(
    int isik, db::Transaction &transaction, const QDate &algus, const QDate &lopp, QString *tekst = nullptr);

// The base pay of one pay kind.
struct PTAlusTasu {
    QString kood; // TOOTASU_LIIGID_KOOD
    double pSumma = 0;
    double kSumma = 0;
    QString puhkuseTasuliik;
    QString puhkusekompTasuliik;
    QString haigushyvTasuliik;
    int sisaldubPuhkuses = 0;
    int sisaldubKeskmises = 0;
};

// The base pay of every pay kind met so far, and the row last added to.
struct PTAlusTasud {
    QVector<PTAlusTasu> read;
    int current = -1;
};

// Adds the two amounts to the pay kind's row (exact code), the last row
// added to tried first. A new row takes the given kinds and flags; when no
// kind is given and readKinds is set, the pay kind's own kinds and flags
// are read through ttlSiseProp, the pay-kind register's statement
// (TdmTooPalk::sqlGetTTLSiseProp; the given ones stay when the pay kind is
// unknown). A row that exists keeps its kinds and flags.
void LoadAlusTasud(PTAlusTasud &tasud, db::SqlStatement *ttlSiseProp, const QString &kood,
    const QString &puhkuseTasuliik, double pSumma, double kSumma, const QString &puhkusekompTasuliik,
    const QString &haigushyvTasuliik, int sisaldubPuhkuses, int sisaldubKeskmises, bool readKinds);
