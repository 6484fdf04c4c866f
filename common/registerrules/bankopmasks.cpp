/*
 * Decides whether a bank-statement line falls under a posting rule's operation mask.
 * OperationMaskMatches compares a mask with an inner "_" whole and cuts any other into four parts,
 * which partMatches checks one by one. The catch-all masks are built from one prefix and the
 * direction letters, so ParseCatchAllMask compares against the same text.
 */
#include "common/registerrules/bankopmasks.h"

#include <array>

namespace
{

constexpr int kParts = 4;

bool partMatches(const QString &part, const QString &value, bool bang)
{
    return part.isEmpty() || part == QLatin1String("*") || part == value
        || (bang && part == QLatin1String("!"));
}

} // namespace

const QString &CatchAllPrefix()
{
    static const QString prefix = QStringLiteral("!/!/!");
    return prefix;
}

const QString &DebitDirection()
{
    static const QString d = QStringLiteral("D");
    return d;
}

const QString &CreditDirection()
{
    static const QString c = QStringLiteral("C");
    return c;
}

const QString &DebitCatchAllMask()
{
    static const QString mask = CatchAllPrefix() + QLatin1Char('/') + DebitDirection();
    return mask;
}

const QString &CreditCatchAllMask()
{
    static const QString mask = CatchAllPrefix() + QLatin1Char('/') + CreditDirection();
    return mask;
}

bool IsPlainOperationCode(const QString &mask)
{
    return mask.indexOf(QLatin1Char('_'), 1) >= 0;
}

// Compares the raw text, blanks included: "!/!/!/D" sets the debit flag, while "! /!/!/D" returns
// false.
bool ParseCatchAllMask(const QString &mask, bool &isDebitCatchAll, bool &isCreditCatchAll)
{
    if (!mask.startsWith(CatchAllPrefix())) return false;
    isDebitCatchAll = mask == DebitCatchAllMask();
    isCreditCatchAll = !isDebitCatchAll && mask == CreditCatchAllMask();
    return true;
}

bool OperationMaskMatches(const QString &mask, const QString &lineCode, const QString &domain,
    const QString &family, const QString &subFamily, const QString &direction, bool bang)
{
    if (mask.isEmpty()) return true;
    if (IsPlainOperationCode(mask)) return mask == lineCode;

    // Parts not given stay empty and match anything: "A/B" leaves sub-family and direction open.
    std::array<QString, kParts> parts;
    int part = 0;
    for (QChar c : mask) {
        if (c == QLatin1Char('/')) {
            // A fourth "/" would index past the array, so the rest is dropped.
            if (++part == kParts) break;
        } else if (c != QLatin1Char(' ')) {
            parts[part] += c;
        }
    }
    const std::array<const QString *, kParts> values = { &domain, &family, &subFamily, &direction };
    for (int i = 0; i < kParts; ++i)
        if (!partMatches(parts[i], *values[i], bang)) return false;
    return true;
}
