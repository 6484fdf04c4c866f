#pragma once

// Credit control of problem debtors: what the credit-control window chose,
// and the account conditions its queries are built from. The queries
// themselves belong to the multi-account subledger module
// (multiacctdata.h), which serves that window.

#include <QDate>
#include <QString>

// The choices of the credit-control window. The module reads them only while
// the window exists; without one every debtor is listed.
struct TProbleemiValikud {
    // 1 all, 2 new cases without actions, 3 an action planned on PlanDate,
    // 4 an action done on DoneDate, 5 the partner ChosenPartner.
    int ProblemChoice = 1;
    QDate PlanDate;
    QDate DoneDate;
    int ChosenPartner = 0;
    // Only debtors whose problem balance is positive.
    bool OnlyPositive = false;
    // With contracts: the loan balance of each debtor ("Arvuta laenujääk").
    bool LoanBalance = false;
    // Actions shown: 0 done, 1 not done, 2 all, 3 the latest.
    int ActionChoice = 2;
};

// A condition on the field from an account text: a list ("1211;1212", one a
// line also) gives field IN('1211','1212'); a text with comparisons or a
// range goes through the filter translation.
QString BuildAccountListCondition(const QString &text, const QString &field);

// The name of the user who planned or did a collection action; the code
// when no such user is left; empty without a code.
QString ActionUserName(const QString &userCode);
