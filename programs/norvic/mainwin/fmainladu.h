#pragma once

#include "warehouse/mainwin/laduframe.h"

#include <QString>
#include <QStringList>

// The main window of the warehouse program: an MDI frame with the menu
// before a company is open, the full warehouse menu and the menu of the
// picture-maintenance role; it chooses and closes the company, switches the
// menus by the company's settings and the user's role, paints its
// background and takes links from the suite's other programs.
class TfmMainLadu : public TLaduFrame
{
    Q_OBJECT
public:
    // Needs no database connection: it is made before the sign-in.
    explicit TfmMainLadu(QWidget *owner = nullptr);
    ~TfmMainLadu() override;

    // The start menu, the full menu and the picture-maintenance role's.
    TFrameMenu AlgMenu, MainMenu1, MainMenuDovavIvizarize;

    // The open company is seen in the picture-maintenance role.
    bool FPictureRole = false;

    void LoadBackground();
    void SetMainMenu();
    // Shows and enables the items of the full menu by the open company's
    // settings, the role and the read-only flag.
    void ApplyCompanySwitches();
    // A command of another program with its name=value lines: "LDOK" opens
    // the newest version of the document DOK_NR of the type DOK_TYYP, one a
    // library installed runs its handler, any other is shown as unknown.
    void ExecuteLink(const QString &command, const QStringList &params) override;

    // --- commands
    void Loendadokmendiread1Click();
    void mnuAknadKohakutiClick();
    void Partnerid1Click();
    void Pangad1Click();
    void Pangakontod1Click();
    void Firmaandmed1Click();
    void Omafirmagaseotudpartnerid1Click();
    void Kibemaksumrad1Click();
    void Tegevusalaklassifikaatorid1Click();
    void EMTAKklassifikaatorid1Click();
    void Objektiklassifikaatorid1Click();
    void LaduProjektidClick();
    void LaduLepingudClick();
    void mnuTodoListClick();
    void Agendid1Click();
    void Kaugmgipiirkonnadkmkr1Click();
    void mnuPerioodideLukustamineClick();
    // "Puhasta": after the administrator's OK, the invalid versions of
    // warehouse documents and entries are deleted for good.
    void mnuPuhastaDokClick();
    void Partneritegrupid1Click();
    void miKontaktIsikudClick();
    void mnuVolaSeisundidClick();
    // "Seaded": the company's setup parameters, read-only unless the role
    // is "ADMINN"; secrets stay masked.
    void Seaded1Click();

    // --- documents
    // Also the two "Uus" submenus, and the items that need a kind of the
    // company.
    void RebuildDocumentMenus(bool reload) override;
    void NewRDokMenuClick(int position);
    void NewLDokMenuClick(int position);

    // The read-only level a register opens with: forced on for a user who
    // is neither the company's "ADMINN" nor its own employee.
    int AdminOrOwnReadOnly() const;

protected:
    void CompanyOpened() override;
    void CompanyClosing() override;

private:
    void SetVisible(const char *name, bool visible);
    void SetEnabled(const char *name, bool enabled);
    void OpenLinkedLDok(const QStringList &params);
};
