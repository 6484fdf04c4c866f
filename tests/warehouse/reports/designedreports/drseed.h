#pragma once

// Stock rows written straight into a company database: two stores and the
// moves the level queries sum, without documents around them.

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <initializer_list>

struct DrMove {
    const char *art;
    const char *from; // a store number or "NULL"
    const char *to;
    const char *quantity;
    const char *date; // ISO
};

// The stores 1 "Keskladu" and 2 "Pood" and the stocked articles A and B.
inline QStringList DrStoresAndArticles()
{
    return {
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Pood')",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('A', 'Kaup A', 'tk', 1)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('B', 'Kaup B', 'tk', 1)",
    };
}

// One live stock row per move on head 1, numbered from 9001.
inline void DrAddMoves(QStringList &seed, std::initializer_list<DrMove> moves)
{
    int id = 9001;
    for (const DrMove &m : moves)
        seed << QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, LAHTE_LADU, "
                               "SIHT_LADU, KOGUS, DOK_KUUP, STATE, MUUDAB_LADU) VALUES (%1, 1, '%2', %3, %4, "
                               "%5, '%6', 0, 1)")
                    .arg(id++)
                    .arg(QLatin1String(m.art), QLatin1String(m.from), QLatin1String(m.to),
                        QLatin1String(m.quantity), QLatin1String(m.date));
}
