#pragma once

// The entry copy buffer: one valid entry version whose rows can be pasted
// into other entries being edited. It belongs to the running program, not
// to a window, so an entry copied in one window is pasted in another. The
// main window shows what it holds through the status callback.

#include <QString>

#include <functional>

class TdmKanne;

namespace desktop
{

// The buffered HEAD_ID; -1 when the buffer is empty or holds an entry of
// another company than the module's (a head id means nothing in another
// database).
int EntryCopyBufferHeadId(const TdmKanne &module);
bool EntryCopyBufferFull(const TdmKanne &module);
// Puts the module's entry into the buffer; only a valid entry is accepted,
// anything else is refused with "Kopeerida saab ainult kehtivat kannet".
void CopyEntryToBuffer(TdmKanne &module);
// Appends the buffered entry's rows to the module's entry being edited;
// nothing when the buffer is empty. Empties the buffer afterwards when the
// preference asks for it.
void PasteEntryFromBuffer(TdmKanne &module);
void ClearEntryCopyBuffer();

// The text of the buffer for the main window's status bar: "Koopiabuffer:"
// and the entry's explanation, or "Koopiabuffer tühi".
void SetCopyBufferStatus(std::function<void(const QString &)> show);
// "Tühjenda lõikelaud pärast asetamist"; unset answers false.
void SetEmptyBufferAfterPaste(std::function<bool()> empty);

} // namespace desktop
