#pragma once

class QCoreApplication;
class QString;

namespace ui
{

// Gives Qt's own dialogs and widgets Estonian texts: the standard buttons
// (OK, Loobu, Jah, Ei, ...), the file, input, message and colour dialogs,
// the edit and scroll-bar context menus and the MDI window menu. Qt's own
// translations (Debian's qt6-translations-l10n) have no Estonian, so ours
// answers the texts Qt asks for.
// Idempotent; the Qt UI service also calls it before it builds a dialog, so
// a program that shows a box before calling it is covered too.
void InstallEstonianTexts(QCoreApplication &app);

// The Estonian text for a text Qt asks for in a context, or an empty text
// when there is none.
QString estonianQtText(const char *context, const char *sourceText);

} // namespace ui
