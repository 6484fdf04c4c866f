#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Partner names are typed with or without the legal form, before or after the
// name, abbreviated or written out. Partner records keep the bare name and the
// legal form apart (OMVORM after the name, PREFIKS before it) and take the
// person type from the form. Words are compared upper-cased, as whole words.

// Person types a legal form implies.
constexpr int PersonTypeNone = -1; // no legal form found
constexpr int PersonTypeLegalPerson = 0;
constexpr int PersonTypeSoleProprietor = 2; // "FIE"

// Placement codes: 1 always in the legal-form field; 0 in the prefix when the
// form stands before the name.
constexpr int PlacementLegalForm = 1;
constexpr int PlacementPrefixWhenFirst = 0;

struct LegalForm {
    QString abbreviation;
    QStringList longForm; // up to three words; empty for foreign forms
    int placement;
    int personType;
};

// The 18 forms in their fixed order.
const std::vector<LegalForm> &LegalForms();

// True when the word is one of the abbreviations; personType is -1 otherwise
// and placement is then left as it was.
bool FindLegalFormAbbreviation(const QString &word, int &personType, int &placement);

// The number of leading words that make the legal form (positive), of
// trailing ones (negative), or 0. An abbreviation, first or last, counts
// before any long form. With abbreviate, the first word of a long form found
// is replaced by the abbreviation. Only the first count words take part.
int MatchLegalForm(QStringList &words, int count, bool abbreviate, int &placement, int &personType);

// Splits the name at blanks and no-break spaces into the bare name (words
// joined by single blanks), the prefix and the legal form. With abbreviate a
// written-out form comes back as its abbreviation. With prefixPlacement a
// leading form goes to the prefix only when its entry allows it; without, a
// leading form always goes to the prefix. True when a form was found;
// personType is -1 otherwise.
bool SplitCompanyName(const QString &name, bool abbreviate, bool prefixPlacement, QString &bareName,
    QString &prefix, QString &legalForm, int &personType);

// The person type the name's legal form implies: 0, 2, or -1 when none.
int FindLegalForm(const QString &name);
