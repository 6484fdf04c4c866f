#pragma once

#include "common/statements/calcaruanne.h"

#include <QString>

namespace statementtest
{

// A row of a statement computed in memory, appended with its sum texts.
inline TCalcAruMasterRida *addCalcRow(TAruanne &aru, int nr, const QString &text, const QString &sum1)
{
    auto *row = static_cast<TCalcAruMasterRida *>(aru.CreateRow());
    row->ReaNr = nr;
    row->ReaString = text;
    row->Sum(1) = sum1;
    aru.InsertRow(row);
    return row;
}

// A computed statement as the engine leaves it: row 10 bold and grouped
// with two detail rows ("Kassa" 50, "Pank" 100), row 12 italic with a
// literal text.
inline void fillComputed(TCalcAruanne &aru, const QString &detailSums)
{
    aru.AruNimi = QStringLiteral("Bilanss");
    aru.AruTiitel = QStringLiteral("Bilanss 2026");
    aru.DetRidadeExpSummad = detailSums;
    TCalcAruMasterRida *cash = addCalcRow(aru, 10, QStringLiteral("Raha"), QStringLiteral("LoppsaldoBPK"));
    cash->Bold = 1;
    cash->GRAlus = 1;
    cash->Container.Sums[0] = 150;
    cash->GroupNamesLoaded = true;
    const QString names[] = { QStringLiteral("Kassa"), QStringLiteral("Pank") };
    for (int i = 0; i < 2; ++i) {
        auto *detail = static_cast<TCalcAruRida *>(cash->CreateDetailRow());
        detail->Container.GroupName = names[i];
        detail->Container.Journal(3) = 50.0 * (i + 1);
        cash->InsertRow(detail);
    }
    addCalcRow(aru, 12, QStringLiteral("Kokku"), QStringLiteral("'vaata lisa"))->Italic = 1;
}

} // namespace statementtest
