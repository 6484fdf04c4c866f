#pragma once

// The screen-form designers of the two document classes that have screen
// forms: warehouse documents (class 2, LDokForm) and cash documents (class
// 1, RDokForm), and their MDI windows with the "&Dokument" menu that saves a
// description back to its place, into another row of either database or
// into a file.
//
//   auto window = OpenScreenFormDesigner(ownMarker, formId, dokKlass);
//   if (window) mainWindow->ShowMDIChild(window.release());

#include "common/designers/screengrid.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QMenu;

// What the designer windows ask of the program around them; the program
// installs it at start-up.
struct TScreenFormDesignerLinks {
    // Replaces the screen-form chooser of "Salvesta nimega" (TfmValiEkrVorm,
    // in which the user picks a row of the document class or adds a new,
    // empty one): the chosen id, none when the user gave up.
    std::function<std::optional<qint32>(QWidget *owner, int dokKlass, TDescPlace place)> ChooseRow;
    // A description was written into a database: the main window rebuilds
    // its standard-entry menu.
    std::function<void(QWidget *sender)> DescriptionsChanged;
};
TScreenFormDesignerLinks &ScreenFormDesignerLinks();

// The warehouse-document designer.
class TfmLDokFormDesc : public TfmDokFormDesc1
{
    Q_OBJECT
public:
    explicit TfmLDokFormDesc(QWidget *parent = nullptr);

    std::unique_ptr<TDocFormDesc> CreateDescription() override;
    void StoreHeader() override;
    void ShowHeader() override;
    int GetDokKlass() override { return 2; }
    // Replaces the description by the built-in one of the direction (1 sales,
    // any other purchase).
    virtual void MakeDefaultForKind(int kind);

    LDokForm &Form() const { return static_cast<LDokForm &>(*FormDesc); }

    void cbYmardaClick();
    void cbTahabTasumistClick();
    void cbTahabLaekumistClick();
    void cbMuudabClick();

    QCheckBox *cbMuudabLadu = nullptr;
    QCheckBox *cbMuudabBronni = nullptr;
    QCheckBox *cbYmarda = nullptr;
    QCheckBox *cbTahabTasumist = nullptr;
    QCheckBox *cbTahabLaekumist = nullptr;
};

// The cash-document designer.
class TfmRDokFormDesc : public TfmDokFormDesc
{
    Q_OBJECT
public:
    explicit TfmRDokFormDesc(QWidget *parent = nullptr);

    std::unique_ptr<TDocFormDesc> CreateDescription() override;
    void StoreHeader() override;
    void ShowHeader() override;
    // Replaces the description by the built-in cash form.
    void MakeDefault() override;
    int GetDokKlass() override { return 1; }

    RDokForm &Form() const { return static_cast<RDokForm &>(*FormDesc); }

    void cbSularahaClick();

    QCheckBox *cbSularaha = nullptr;
};

// The "&Dokument" menu of the two windows and what its commands do.
struct TScreenFormSaveMenu {
    QAction *Salvesta1 = nullptr;
    QMenu *Salvestanimega1 = nullptr;
    QAction *Firmaamdmebaasi1 = nullptr;
    QAction *ldisesseandmebaasi1 = nullptr;
    QAction *Faili1 = nullptr;
};

// The warehouse-document window.
class TfmLDokFormDescTP : public TfmLDokFormDesc, public TScreenFormSaveMenu
{
    Q_OBJECT
public:
    explicit TfmLDokFormDescTP(QWidget *parent = nullptr);

    // "Salvesta": into the description's own place. True when written.
    bool Save(bool admin);
    // "Salvesta nimega": target 1 a file, 2 the company database, 3 the
    // common database. True when written.
    bool SaveAs(bool admin, int target);

protected:
    bool SaveForClose() override;
};

// The cash-document window.
class TfmRDokFormDescTP : public TfmRDokFormDesc, public TScreenFormSaveMenu
{
    Q_OBJECT
public:
    explicit TfmRDokFormDescTP(QWidget *parent = nullptr);

    bool Save(bool admin);
    bool SaveAs(bool admin, int target);

protected:
    bool SaveForClose() override;
};

// The designer window of the document class (1 cash, 2 warehouse) with the
// description loaded from the common database (own marker 1) or the open
// company's (any other marker); none for another class or when the
// description could not be read (the window has told the user why).
std::unique_ptr<TfmDokFormDesc> OpenScreenFormDesigner(int ownMarker, int formId, int dokKlass);
