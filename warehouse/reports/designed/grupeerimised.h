#pragma once

#include "common/docdesc/inputvars.h"

#include <QString>
#include <vector>

// One row of a grouping-basis table: how a level's rows are grouped and what
// the query joins to show the group's code and name.
struct AruGruppAlus {
    QString Caption;
    QString LinkColumns; // several separated by ";"
    QString KeyColumn; // becomes KOOD
    QString NameColumns; // several separated by ", "; the last becomes NIMI
    QString Table; // empty: the key lies in the report table
    QString Alias; // empty: the table name
    int KeyType = 0; // 0 numeric, 1 text, any other a date
    QString ViaTable;
    QString ViaAlias;
    QString ViaLinkColumn;
    QString ViaKeyExpr;
    int RequiredBasis = 0; // a basis whose joins go first; 0 none
};

// A period suffix of a sum variable: direction 1 in, 2 out; the period kind
// is what the database function counts (1 before the start, 2 within, 3 up
// to the end, 4 after the end, 5 from the start on).
struct AruSumSuffix {
    int Direction;
    int PeriodKind;
    const char *Suffix;
};

// The parameters a report of each kind asks for (the input-variable
// model's definitions). The finder lookup kinds of the store parameters:
constexpr int kLaoLookupKind = 8;
constexpr int kKassaLookupKind = 13;

const std::vector<AruGruppAlus> &LaoGrupeerimisAlused();
const std::vector<AruGruppAlus> &KassaGrupeerimisAlused();
const std::vector<AruSumSuffix> &AruSumSuffixes();
const std::vector<AruParamDef> &LaoAruParamDefs();
const std::vector<AruParamDef> &KassaAruParamDefs();

// The key of the stock basis "Artikliklass" and of the stock parameter of the
// same name: one text for both, at most 300 characters.
constexpr int kArtKontKlassKeyMax = 300;
const QString &ArtKontKlassKey();
void SetArtKontKlassKey(const QString &key);
