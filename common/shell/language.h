#pragma once

#include <QString>
#include <functional>

// The translation function: every user-visible text that code builds passes
// through it. It answers the text's entry in section Messages of the
// current language file, or the text itself; in base-file mode it also
// writes the text into the base language file.
QString _(const QString &text);

// Puts a lookup of the caller's in front of the language file (tests use it
// to see which texts are translated); an empty function removes it again.
void setTranslator(std::function<QString(const QString &)> translator);
