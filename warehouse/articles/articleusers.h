#pragma once

#include <QString>

namespace warehouse
{

// Two sign-in names that change what the article windows show. The picture
// editor works on a reduced article card and list over its own view of the
// articles; the price viewer sees the prices button of the article list.
// Kept here, once, so that a change of either name is one line.
inline const QString kPictureEditorUser = QStringLiteral("DOVAVIVIZARIZE");
inline const QString kPriceViewerUser = QStringLiteral("EAHKVT");

// Whether the signed-in user is the picture editor.
bool IsPictureEditor();

} // namespace warehouse
