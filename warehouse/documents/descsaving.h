#pragma once

// The description editors in the warehouse program: "Tehinguliigid ja
// konteeringud" opens the company's transaction kinds, from which a kind's
// screen form and posting description open in their editors; every save of
// an editor into a database, and every closing of the kinds' window after a
// change there, makes the main window read the document descriptions again
// and rebuild its document menus, so that what was saved is used at once.

class TDocDescsModule;
class TLaduFrame;
class QWidget;

namespace warehouse
{

// Forgets the screen forms and posting descriptions the kinds of both sets
// have read: the next use reads each from its database again. A refresh
// alone would not do: a form keeps no time of writing, and a kind copies a
// part from another kind that uses the same stored item.
void ForgetLoadedDescriptions(TDocDescsModule &descs);

// What follows a saved description or a changed kind: with the hourglass,
// the loaded descriptions forgotten and the main window's document
// descriptions and menus rebuilt.
void DescriptionsSaved(TLaduFrame &main);

// The main window's "Tehinguliigid ja konteeringud": the one window of the
// company's transaction kinds, made on first use and brought forward after.
QWidget *ShowTransactionKinds(TLaduFrame &main);

// Installs the menu command and what the editors and the kinds' window ask
// of the program; Norvic's start calls it before its main window builds the
// menus.
void InstallDescriptionSaving();

} // namespace warehouse
