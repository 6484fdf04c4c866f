#pragma once

// Makes every annual-report note known to the notes' runner; a program that
// runs notes calls it once at start-up, before the statement cache's makers
// may ask for a note.
void InstallNotes();
