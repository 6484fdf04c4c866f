#include "common/shell/language.h"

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
    return fn ? fn(text) : text;
}

void setTranslator(std::function<QString(const QString &)> fn)
{
    translator() = std::move(fn);
}
