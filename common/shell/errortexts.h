#pragma once

// Teaches the window boundary how the lower layers word their errors: a
// database error shows its Estonian text (the server's code and message stay
// in the error for logs), an abandoned dataset operation shows nothing.
// Every program calls it once at start.
void InstallErrorTexts();
