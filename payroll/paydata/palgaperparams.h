#pragma once

#include <QDate>
#include <QString>

// The pay period and the person selection of a period computation or of a
// payroll summary report. The main window owns one for its computations and
// one for the reports; the parameter dialog reads and writes it, and the
// operations read the period and turn the selection into SQL conditions.
struct TPalgaPerArvutParams {
    QString caption; // used only when not empty
    bool periodRequired = true;
    QDate periodStart;
    QDate periodEnd;
    QString periodName; // empty when no single period is chosen
    int periodId = 0; // 0: none (all periods)
    bool periodConfirmed = false;
    QString periodFilterText;
    bool freeTextMode = false;
    bool unconfirmedAllowed = false;
    bool confirmedAllowed = false;

    // 0 all persons, 1 one person, 2 one person class
    int selectionKind = 0;
    // -1 the user chooses the kind; 0 to 2 the kind is fixed, and 1 also
    // leaves the person type and the board membership out
    int fixedSelectionKind = -1;
    int personId = 0;
    QString personName;
    int classId = 0;
    QString className;
    // 0 all; above 0 the persons whose ISIKU_SEOS_LIIK is the value - 1
    int personType = 0;
    // 0 not asked, 1 board or supervisory board, 2 board, 3 supervisory
    // board, 4 neither
    int boardMembership = 0;

    QDate paymentFrom;
    QDate paymentTo;
    int grouping = 2;
    bool onlyConfirmedCards = true;
    bool cardsSeparately = false;
    int payKindCrossTab = 0;
    int taxKindCrossTab = 0;
};

// The selection as conditions on the person's id (alias.I_K_ID) and on the
// current card ISIKU_KAARDID: the first preceded by firstPrefix, the next by
// " AND "; empty when nothing is selected. Ids enter as numbers only.
QString BuildIsikParamsWhere(
    const TPalgaPerArvutParams &params, const QString &alias, const QString &firstPrefix);
// The joins the card conditions need (ISIKUTE_POHI and the current
// ISIKU_KAARDID of alias.I_K_ID); empty when no card condition is asked for.
QString BuildIsikParamsJoin(const TPalgaPerArvutParams &params, const QString &alias);
// Whether the selection tests the person's card.
bool IsikParamsNeedCard(const TPalgaPerArvutParams &params);
