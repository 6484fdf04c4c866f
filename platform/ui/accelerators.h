#pragma once

// The underlined keys of captions, as a user of the keyboard meets them: a
// label's mark is the key of the control it names, never a character on
// screen, and the keys of an MDI window are its own before the program's
// menu bar around it takes them.

#include <QString>

class QCoreApplication;
class QLabel;
class QWidget;

namespace ui
{

// The key a caption marks with "&" ("&Sobib" → Qt::Key_S, "Jä&ta" →
// Qt::Key_T); 0 when it marks none. Only a letter or a digit is a key: the
// "&" of "A & B" is a character, and "&&" one shown "&".
int acceleratorKey(const QString &caption);

// The control a label names: the field of its row in a form, the next
// control after it in its row or line, or, in a window placed by hand, the
// nearest control to its right on its line or else just below it; null when
// there is none.
QWidget *labelledControl(const QLabel &label);

// A label that shows a value (a name read from the books, "A&B OÜ") rather
// than a caption carries this property set true: its "&" is the value's own
// character, and the label is never bound.
inline constexpr char ValueLabelProperty[] = "tolvarShowsValue";

// Binds each label of the widget (and of its children) whose caption marks
// a key and that names no control yet to the control it names, so that the
// mark shows underlined and Alt with the key puts the focus there.
void bindAcceleratorLabels(QWidget &widget);

// From now on, for the whole program: every label binds itself as it shows
// (bindAcceleratorLabels), and Alt with a key that an MDI window's own
// button, label, tab or menu marks does what that control does, without
// taking the focus from where the user types, even when the menu bar of the
// program around the window marks the same key. Idempotent.
void KeepWindowAcceleratorsOwn(QCoreApplication &app);

} // namespace ui
