#pragma once

namespace warehouse
{

// Installs what the article register brings to Norvic: the menu commands
// "Artiklid" (also in the picture editor's menu) and "Artiklite
// lisaomaduste tüübid", the finder's article list (kinds 9 and -9) and
// property-type list (kind 99), and the choice of a replacing property
// value. Called once at start-up, before the main window builds its menus.
void InstallArticleRegister();

} // namespace warehouse
