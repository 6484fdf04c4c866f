#pragma once

class TfmMainPalk;
struct TIsikPuhkuseleParams;

// Sending a person on vacation: the dialog on the record, the vacation pay
// worked out by the average-pay engine and confirmed by the user, then the
// pay card and the actual vacation written. The menu starts it with a fresh
// record, the vacation plan window with the plan row's person, kind and
// dates.
void SendIsikPuhkusele(TfmMainPalk &main, TIsikPuhkuseleParams &params);

// Installs the command, the plan window's button and how the card written
// opens. Called by the main window before it builds its menus.
void InstallPuhkusetasuKasud();
