#pragma once

#include "common/designers/postingeditor.h"

#include <QString>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;

// What the posting-description windows ask of the program above them: the
// main window's refresh after a description was saved.
struct TPostingEditorLinks {
    // The descriptions of transaction kinds changed (the main window
    // refreshes what it keeps of them); unset: nothing to refresh.
    std::function<void()> TyypLausendidChanged;
};
TPostingEditorLinks &PostingEditorLinks();

// The editor as an MDI child window. Its reference search offers "Tee uus"
// (find or make the reference) too; closing it frees it.
class TfmContDescMDI : public TfmContDesc
{
    Q_OBJECT
public:
    explicit TfmContDescMDI(QWidget *owner = nullptr);

    // Puts the window into the area and shows it; the frame is freed with
    // the window when it closes.
    QMdiSubWindow *ShowInMdiArea(QMdiArea *area);
};

// The window that a transaction kind's description opens in, with the menu
// that saves it back to its row, to another row of the company or the
// common database, or to a file.
class TfmContDescMDI_TP : public TfmContDescMDI
{
    Q_OBJECT
public:
    explicit TfmContDescMDI_TP(QWidget *owner = nullptr);

    QMenuBar *MainMenu1 = nullptr;
    QMenu *Dokument1 = nullptr;
    QAction *Salvesta1 = nullptr;
    QMenu *Salvestanimega1 = nullptr;
    QAction *Firmaamdmebaasi1 = nullptr;
    QAction *ldisesseandmebaasi1 = nullptr;
    QAction *Faili1 = nullptr;

    // "Salvesta": the file, the open company's row, or (administrators
    // only, after a question) the common row. True when saved.
    bool Save(bool canWriteCommon);
    // "Salvesta nimega": target 1 a file, 2 a row of the company database,
    // 3 a row of the common database, chosen (or added) in "Vali
    // konteering" of the target.
    bool SaveAs(bool canWriteCommon, int target);

    void Salvesta1Click();
    void Firmaamdmebaasi1Click();
    void ldisesseandmebaasi1Click();
    void Faili1Click();

protected:
    bool SaveForClose() override;
};

// Opens a transaction kind's posting description in a new window of the
// area: kontOma 1 the common database's row, 2 the company's (the window
// then shows the company's chart-of-accounts kind). The window, or null
// when the description could not be read (the user was told why).
TfmContDescMDI_TP *EditFirmaTehingKonteering(QMdiArea *area, int kontOma, int kontId);
