#pragma once

// The program's text font as every window draws it.

namespace ui
{

// Hints the application's font fully to the pixel grid. With the lighter
// default hinting the marks over the capitals (Ü, Õ, Ä, Ö, Š, Ž) rise above
// the font's ascent, and Qt cuts selected text to that line box: a selected
// "OÜ" in an input read as "OU". Called once the application exists, before
// any window.
void KeepMarksWithinTextLines();

} // namespace ui
