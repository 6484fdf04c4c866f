#pragma once

// Teaches the window boundary how the lower layers word their errors: a
// database error shows the server's message, an abandoned dataset operation
// shows nothing. Every program calls it once at start.
void InstallErrorTexts();
