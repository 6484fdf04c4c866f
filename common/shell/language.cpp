/*
 * A function installed through setTranslator answers first and alone; otherwise the language
 * dispatcher looks the text up, and without a dispatcher it comes back unchanged.
 */
#include "common/shell/language.h"

#include "common/shell/munlanguage.h"

namespace
{

std::function<QString(const QString &)> &translator()
{
    static std::function<QString(const QString &)> fn;
    return fn;
}

} // namespace

QString _(const QString &text)
{
    const auto &fn = translator();
    if (fn) return fn(text);
    auto *d = LanguageDispatcher();
    return d ? d->LangStr(text) : text;
}

void setTranslator(std::function<QString(const QString &)> fn)
{
    translator() = std::move(fn);
}
