/*
 * Finds a legal form at either end of a partner's name and separates it from the rest.
 * SplitCompanyName cuts the name into words, has MatchLegalForm look for a form, and uses the sign
 * and size of the result to cut the form off. Matching runs over upperForms(), whose row numbers
 * must agree with LegalForms(), from which spelling and placement are taken. FindLegalForm is the
 * same split with just the person type kept.
 */
#include "common/registerrules/companyname.h"

#include <QLocale>

namespace
{

// Row of "FIE" in LegalForms(), counted from 0. personTypeOf goes by the row number, so inserting
// a row above it means changing this too.
constexpr int kSoleProprietorIndex = 5;

QString upper(const QString &text)
{
    // QLocale's upper-casing follows Unicode, so Ä, Ö, Õ, Ü and Š match too.
    static const QLocale estonian(QLocale::Estonian, QLocale::Estonia);
    return estonian.toUpper(text);
}

int personTypeOf(int index)
{
    return index == kSoleProprietorIndex ? PersonTypeSoleProprietor : PersonTypeLegalPerson;
}

// The forms upper-cased once, in the table's order.
struct UpperForm {
    QString abbreviation;
    QStringList longForm;
};

const std::vector<UpperForm> &upperForms()
{
    static const std::vector<UpperForm> forms = [] {
        std::vector<UpperForm> result;
        for (const LegalForm &f : LegalForms()) {
            UpperForm u { upper(f.abbreviation), {} };
            for (const QString &w : f.longForm)
                u.longForm << upper(w);
            result.push_back(u);
        }
        return result;
    }();
    return forms;
}

// Needs from + upperLongForm.size() to lie within words. An empty long form would equal anything,
// which is why MatchLegalForm skips n == 0 and n > count before calling.
bool wordsEqual(const QStringList &words, int from, const QStringList &upperLongForm)
{
    for (int i = 0; i < upperLongForm.size(); ++i)
        if (upper(words.at(from + i)) != upperLongForm.at(i)) return false;
    return true;
}

} // namespace

// Words are compared with the upper-cased copy, so "TulÜ" is found as "TULÜ"; a written-out form
// is replaced by the spelling given here.
const std::vector<LegalForm> &LegalForms()
{
    static const std::vector<LegalForm> forms = {
        { QStringLiteral("AS"), { QStringLiteral("Aktsiaselts") }, 1, 0 },
        { QStringLiteral("OÜ"), { QStringLiteral("Osaühing") }, 1, 0 },
        { QStringLiteral("TÜ"), { QStringLiteral("Täisühing") }, 1, 0 },
        { QStringLiteral("UÜ"), { QStringLiteral("Usaldusühing") }, 1, 0 },
        { QStringLiteral("MTÜ"), { QStringLiteral("Mittetulundusühing") }, 1, 0 },
        { QStringLiteral("FIE"),
            { QStringLiteral("Füüsilisest"), QStringLiteral("Isikust"), QStringLiteral("Ettevõtja") }, 1, 2 },
        { QStringLiteral("KÜ"), { QStringLiteral("Korteriühistu") }, 0, 0 },
        { QStringLiteral("EÜ"), { QStringLiteral("Elamuühistu") }, 1, 0 },
        { QStringLiteral("TulÜ"), { QStringLiteral("Tulundusühistu") }, 1, 0 },
        { QStringLiteral("RAS"), { QStringLiteral("Riiklik"), QStringLiteral("Aktsiaselts") }, 1, 0 },
        { QStringLiteral("LTD"), {}, 0, 0 },
        { QStringLiteral("OY"), {}, 0, 0 },
        { QStringLiteral("INC"), {}, 0, 0 },
        { QStringLiteral("AG"), {}, 0, 0 },
        { QStringLiteral("GMBH"), {}, 0, 0 },
        { QStringLiteral("AB"), {}, 0, 0 },
        { QStringLiteral("UAB"), {}, 0, 0 },
        { QStringLiteral("SIA"), {}, 0, 0 },
    };
    return forms;
}

bool FindLegalFormAbbreviation(const QString &word, int &personType, int &placement)
{
    personType = PersonTypeNone;
    if (word.isEmpty()) return false;
    const QString w = upper(word);
    const auto &forms = upperForms();
    for (int i = 0; i < int(forms.size()); ++i) {
        if (forms[i].abbreviation != w) continue;
        personType = personTypeOf(i);
        placement = LegalForms()[i].placement;
        return true;
    }
    return false;
}

int MatchLegalForm(QStringList &words, int count, bool abbreviate, int &placement, int &personType)
{
    count = qBound(0, count, int(words.size()));
    if (count == 0) {
        personType = PersonTypeNone;
        return 0;
    }
    // Both ends are tried for an abbreviation before any long form: in "Osaühing Kask AS" the
    // trailing "AS" wins and the result is -1.
    if (FindLegalFormAbbreviation(words.at(0), personType, placement)) return 1;
    if (FindLegalFormAbbreviation(words.at(count - 1), personType, placement)) return -1;

    const auto &forms = upperForms();
    for (int i = 0; i < int(forms.size()); ++i) {
        const QStringList &longForm = forms[i].longForm;
        const int n = int(longForm.size());
        if (n == 0 || n > count) continue;
        int at;
        int result;
        if (wordsEqual(words, 0, longForm)) {
            at = 0;
            result = n;
        } else if (wordsEqual(words, count - n, longForm)) {
            at = count - n;
            result = -n;
        } else {
            continue;
        }
        // Only the first word of the form is overwritten and the others stay in the list, so the
        // result still counts n words and the caller must skip them all.
        if (abbreviate) words[at] = LegalForms()[i].abbreviation;
        placement = LegalForms()[i].placement;
        personType = personTypeOf(i);
        return result;
    }
    return 0;
}

bool SplitCompanyName(const QString &name, bool abbreviate, bool prefixPlacement, QString &bareName,
    QString &prefix, QString &legalForm, int &personType)
{
    prefix.clear();
    legalForm.clear();
    personType = PersonTypeNone;
    // Every word is kept, however long the name: dropping words past a fixed
    // count would lose part of the name when the record is saved.
    QString spaced = name;
    spaced.replace(QChar(0x00A0), QLatin1Char(' '));
    QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        bareName.clear();
        return false;
    }

    int placement = PlacementLegalForm;
    const int found = MatchLegalForm(words, int(words.size()), abbreviate, placement, personType);
    QStringList form;
    QStringList bare;
    if (found > 0) {
        // After abbreviation the form is one word, but found still spans the typed words:
        // "Füüsilisest Isikust Ettevõtja Kask" gives found 3, form "FIE" and bare name "Kask". A
        // typed abbreviation such as "oü" keeps its own spelling.
        form = abbreviate ? words.mid(0, 1) : words.mid(0, found);
        bare = words.mid(found);
    } else if (found < 0) {
        const int k = -found;
        const int at = int(words.size()) - k;
        form = abbreviate ? words.mid(at, 1) : words.mid(at, k);
        bare = words.mid(0, at);
    } else {
        bare = words;
    }
    bareName = bare.join(QLatin1Char(' '));
    if (found == 0) {
        personType = PersonTypeNone;
        return false;
    }

    const QString formText = form.join(QLatin1Char(' '));
    const bool atStart = found > 0;
    // With prefixPlacement "KÜ Kask" fills prefix and "OÜ Kask" fills legalForm; without it both
    // fill prefix. A trailing form goes to legalForm either way.
    const bool toPrefix = prefixPlacement ? (atStart && placement != PlacementLegalForm) : atStart;
    (toPrefix ? prefix : legalForm) = formText;
    return true;
}

// The two flags steer only the texts, which are dropped here; the person type does not depend on
// them.
int FindLegalForm(const QString &name)
{
    if (name.isEmpty()) return PersonTypeNone;
    QString bareName, prefix, legalForm;
    int personType = PersonTypeNone;
    SplitCompanyName(name, true, true, bareName, prefix, legalForm, personType);
    return personType;
}
