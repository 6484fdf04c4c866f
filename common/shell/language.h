#pragma once

#include <QString>
#include <functional>

// The translation function: every user-visible text that code builds passes
// through it. Until a language file is loaded it answers the text itself.
QString _(const QString &text);

// Installs the lookup that `_` asks; an empty function switches translation
// off again.
void setTranslator(std::function<QString(const QString &)> translator);
