#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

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

// The person part of the selection in words, for report headings: the
// chosen person or class, the type and the board membership, joined by
// separator; empty for all persons.
QString DescribeIsikParams(const TPalgaPerArvutParams &params, const QString &separator);
// The display texts of the person type (0 to 2) and of the board
// membership (0 to 4), in the order the dialog lists them.
// A dialog's choices kept for its next opening, until another company opens.
class TKeptPerArvutParams
{
public:
    // The choices made in the company; new ones when they were made in another.
    TPalgaPerArvutParams &ForCompany(const QString &companyCode)
    {
        if (companyCode != m_company) {
            m_params = TPalgaPerArvutParams();
            m_company = companyCode;
        }
        return m_params;
    }

private:
    TPalgaPerArvutParams m_params;
    QString m_company;
};

QStringList IsikuTyybiTekstid();
QStringList JuhatuseLiikmelisuseTekstid();

// A list's person filter as an SQL condition. By person: a numeric text
// filters alias.I_K_ID, any other text the full name of nameAlias
// (ISIKUTE_POHI when empty) containing it; by class: the class id or the
// class name of a class the person belongs to. collate is the company
// database's collation clause (may be empty). The text reaches the
// statement only as a quoted literal or as numbers the filter translator
// accepted, so it cannot change the statement; empty text, no condition.
QString BuildIsikFilterSql(const QString &alias, const QString &text, const QString &nameAlias, bool byClass,
    const QString &collate = QString());
// Whether a filter text filters ids rather than names: digits, blanks,
// comparison signs, ";", "^" and ".." ranges only.
bool IsNumericFilter(const QString &text);
