#pragma once

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

// Stored formulas (pay, taxes, deductions, depreciation, posting descriptions,
// statement rows, price lists) and small calculations typed into number
// fields are evaluated here. The evaluator knows no business names: each
// caller resolves its own variables and functions through callbacks.
//
// Positions are 0-based indexes into the caller's text; ranges are inclusive
// at both ends, and an end below zero means "to the end of the text".
// Results are doubles. Every failure raises TEvalExpError.

enum TEvalErrorCode : int {
    eeUndefined = 0,
    eeInvalidLength = 1,
    eeUnexpectedOpenParen = 2, // never raised
    eeUnexpectedOperation = 3,
    eeOperationExpected = 4,
    eeUnexpectedSymbol = 5,
    eeExponentExpected = 6,
    eeDivideByZero = 7,
    eeUnexpectedEnd = 8,
    eeUnknownVariable = 9,
    eeMissingEvalVariable = 10,
    eeMissingCloseParen = 11,
    eeSyntaxError = 12,
    eeUnknownFunction = 13,
    eeExtraParameter = 14,
    eeMissingParameter = 15,
    eeUnknownComparison = 16,
    eeUnexpectedUnary = 17, // never raised
    eeNameTooLong = 18,
};

// Longest name, number or condition operand; also the deepest nesting of
// parentheses, function calls and choices (including re-entry from
// callbacks), so that a runaway formula fails instead of exhausting the stack.
constexpr int EvalMaxNameLength = 1023;
constexpr int EvalMaxNesting = 500;

class TEvalExpError : public std::exception
{
public:
    static constexpr int MaxTextLength = 2047;

    TEvalExpError(int code, int position, const QString &detail = QString());

    int code;
    int position; // built-in functions raise with 0, the comparison itself with -1
    QString detail; // the token, function name or condition text; at most 2047 characters

    // FormulaErrorText of this error.
    QString message() const;
    const char *what() const noexcept override;

private:
    mutable std::string m_what;
};

// The code's text, two blanks and the detail when there is one, cut to 2047
// characters. Codes outside 0 to 18 give the text of code 0.
QString FormulaErrorText(const TEvalExpError &error);

// found is preset to true; clear it for a name you do not know. The name
// comes without blanks.
using TEvalVariableFunc = double (*)(const QString &name, bool &found, void *context);
// found is preset to false; set it when the function was computed. Asked
// before the built-ins, so it may also replace one.
using TEvalUserFunctionFunc
    = double (*)(const QString &name, const double *arguments, int count, bool &found, void *context);
// text runs from the function mark to the end of the range being evaluated;
// evaluate the call that starts there and set found. Gets the context of the
// user-function callback.
using TEvalDollarFunctionFunc = double (*)(const QString &text, bool &found, void *context);
// found is preset to false. The name comes without blanks.
using TEvalBoolVariableFunc = bool (*)(const QString &name, bool &found, void *context);

// A whole formula: one choice "condition ? value : value" at the outermost
// level (nestable in the values), otherwise an arithmetic expression.
double EvalFormulaValue(const QString &text, int start, int end, TEvalVariableFunc evalVariable,
    void *variableContext, QChar decimalChar, TEvalUserFunctionFunc evalUserFunction, void *functionContext,
    QChar argumentSeparator, TEvalBoolVariableFunc evalBoolVariable, void *boolContext, QChar conditionMark,
    QChar alternativeMark, TEvalDollarFunctionFunc evalDollarFunction, QChar functionMark);

// Whether EvalFormulaValue keeps, on this thread, each formula it read by its
// text and marks, and evaluates it again without reading the text; on unless
// turned off, which also forgets what was kept. The results, the callbacks'
// questions and the errors are the same either way. Gives the setting before.
bool SetEvalFormulasKept(bool kept);

// Comparisons, truth constants and variables, "!", "&", "|" and parentheses;
// the logical operators share one precedence and apply from left to right.
bool EvalCondition(const QString &text, int start, int end, TEvalVariableFunc evalVariable,
    void *variableContext, QChar decimalChar, TEvalUserFunctionFunc evalUserFunction, void *functionContext,
    QChar argumentSeparator, TEvalBoolVariableFunc evalBoolVariable, void *boolContext,
    TEvalDollarFunctionFunc evalDollarFunction, QChar functionMark);

// Numbers, variables, + - * /, parentheses and function calls. An empty range
// gives 0.
double EvalArithmetic(const QString &text, int start, int end, TEvalVariableFunc evalVariable,
    void *variableContext, QChar decimalChar, TEvalUserFunctionFunc evalUserFunction, void *functionContext,
    QChar argumentSeparator, TEvalDollarFunctionFunc evalDollarFunction, QChar functionMark);

// Index of the ")" closing the "(" at index; parentheses inside single
// quotes do not count. -1 when the text ends first, -2 when there is no match
// within 1,000,000 characters. Raises code 5 when index is not on a "(".
int FindClosingParen(const QString &text, int index);

// The non-empty pieces between delimiter characters, from the 1-based start.
void SplitToStrings(
    const QString &text, QStringList &list, const QString &delimiters, bool upperCase, int start);

// NAME(argument;argument) into the name and the trimmed, non-empty argument
// texts; delimiters inside parentheses or single quotes do not split. A text
// without "(" is all name. False for an unclosed parenthesis or quote.
bool SplitFunctionCall(const QString &text, QString &name, QStringList &list, const QString &delimiters);
