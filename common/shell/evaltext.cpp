// The pieces of a formula's text that callers split before evaluating it:
// delimited lists and a function call's arguments.

#include "common/shell/evaluator.h"

void SplitToStrings(
    const QString &text, QStringList &list, const QString &delimiters, bool upperCase, int start)
{
    list.clear();
    QString piece;
    auto add = [&] {
        if (!piece.isEmpty()) list.append(upperCase ? piece.toUpper() : piece);
        piece.clear();
    };
    for (int i = std::max(start, 1) - 1; i < text.size(); ++i) {
        if (delimiters.contains(text[i])) {
            add();
        } else {
            piece += text[i];
        }
    }
    add();
}

bool SplitFunctionCall(const QString &text, QString &name, QStringList &list, const QString &delimiters)
{
    list.clear();
    name.clear();
    const int open = int(text.indexOf(u'('));
    if (open < 0) {
        name = text;
        return true;
    }
    name = text.left(open);
    const int close = FindClosingParen(text, open);
    if (close < 0) return false;

    int depth = 0;
    bool inQuotes = false;
    // An argument is the text between two delimiters, taken whole.
    int pieceStart = open + 1;
    auto add = [&](int end) {
        const QStringView trimmed = QStringView(text).mid(pieceStart, end - pieceStart).trimmed();
        if (!trimmed.isEmpty()) list.append(trimmed.toString());
    };
    // Mostly one delimiter: compared in place, not looked up in the list.
    const QChar onlyDelimiter = delimiters.size() == 1 ? delimiters.front() : QChar();
    const auto isDelimiter
        = [&](QChar c) { return delimiters.size() == 1 ? c == onlyDelimiter : delimiters.contains(c); };
    for (int i = open + 1; i < close; ++i) {
        const QChar c = text[i];
        if (c == u'\'' && depth == 0) {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (c == u'(') {
                ++depth;
            } else if (c == u')') {
                --depth;
            } else if (depth == 0 && isDelimiter(c)) {
                add(i);
                pieceStart = i + 1;
            }
        }
    }
    if (inQuotes || depth != 0) {
        list.clear();
        return false;
    }
    add(close);
    return true;
}
