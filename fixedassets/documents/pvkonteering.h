#pragma once

// The posting descriptions of the asset acts as a company gets them: each act
// kind's entry moves exactly what the act changes in the register, so that
// the asset accounts follow the register's cost and accumulated depreciation
// component by component.

#include <QByteArray>
#include <QString>

enum class TPvKonteeringuLiik {
    // Bought from a seller: the cost onto the asset account, the payable on
    // the seller's sub-account and the reference of its invoice.
    Soetus,
    // Taken over from the register kept before the module (the import): the
    // cost and the depreciation so far as opening balances, no payable.
    Uleminek,
    // The residual value moved by its difference, through the accumulated
    // depreciation, to the revaluation income or expense.
    Ymberhindlus,
    // Cost and accumulated depreciation cleared, the residual to the loss.
    Mahakandmine,
    // The period's depreciation to the expense.
    Amortisatsioon,
};

// The accounts a description names itself; the others are the asset
// group's (or the asset's own), read from the act.
struct TPvKonteeringuKontod {
    QString Volad = QStringLiteral("2010"); // payables to suppliers
    QString Algsaldo = QStringLiteral("3300"); // where the opening entry's balances stand
    QString MahakandmiseKulu = QStringLiteral("6860"); // loss on writing assets off
};

// The stored form of the description (KONTEERINGUD.KONT_SISU) for a
// transaction kind of that posting.
QByteArray PvAktiKonteering(TPvKonteeringuLiik liik, const QString &nimi, const QString &tehLiik,
    const QString &dokTyyp, const TPvKonteeringuKontod &kontod = {});
