#pragma once

// The grid part of the screen-form designer: the grids of a warehouse
// description and their columns, with the same confirm-or-drop cycle as the
// fields and variables. Grids are edited, neither added nor removed; columns
// are added, deleted and moved.

#include "common/designers/screendesigner.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

// The editor of one grid column: the field editor with the alignment and
// the width.
class TfrGridiColumn : public TfrVormiVali
{
    Q_OBJECT
public:
    explicit TfrGridiColumn(QWidget *parent = nullptr);

    // Both clear the owner's edited flag and call the owner back afterwards.
    void ShowColumn(const TGridColDesc &column);
    // A width that is not an integer raises the conversion error: the
    // values before it are then in the column, the width is not, and the
    // flag stays set.
    void StoreColumn(TGridColDesc &column);

    // "Vasakule", "Keskele", "Paremale ".
    TDesignerRadioGroup *rgAlign = nullptr;
    QLineEdit *edWidth = nullptr;

private:
    void clearEdited();
};

// The designer with grids; its description is a TDocFormDescGrids.
class TfmDokFormDesc1 : public TfmDokFormDesc
{
    Q_OBJECT
public:
    explicit TfmDokFormDesc1(QWidget *parent = nullptr);

    void UpdateButtons() override;
    void StoreAll() override;
    void ShowAll() override;

    // --- the grid and column cycles; an index of -1 means the current one
    void StoreGrid(int index);
    void ShowGrid(int index);
    bool ConfirmGridChanges();
    void RefreshGridList();
    void StoreColumn(int index);
    void ShowColumn(int index);
    bool ConfirmColumnChanges();
    void RefreshColumnList();

    // --- called on the scroll partner
    bool SelectPartnerGrid(const QString &gridName);
    void SelectPartnerColumn(const QString &gridName, const QString &fieldName);

    // --- handlers
    void lbGridsClick();
    void lbGridColsClick();
    void btGridOKClick();
    void btGridLoobuClick();
    void btVeergOKClick();
    void btVeerLoobuClick();
    void btNewVarClick();
    void btDelVarClick();
    void btVarUpClick();
    void btVarDownClick();
    void edGridNameChange();
    void cbGridEnabledClick();
    bool FormCloseQuery() override;

    TDocFormDescGrids &Grids() const;

    // --- state
    bool ColumnEdited = false;
    bool GridEdited = false;
    int CurrentGrid = -1;
    int CurrentColumn = -1;

    // --- components
    QLabel *lblTabelid = nullptr;
    QListWidget *lbGrids = nullptr;
    QListWidget *lbGridCols = nullptr;
    QToolButton *btNewVar = nullptr;
    QToolButton *btDelVar = nullptr;
    QToolButton *btVarUp = nullptr;
    QToolButton *btVarDown = nullptr;
    QGroupBox *gbTabel = nullptr;
    QLineEdit *edGridName = nullptr;
    QLineEdit *edTableCaption = nullptr;
    QLineEdit *edDepName = nullptr;
    QCheckBox *cbGridEnabled = nullptr;
    QCheckBox *cbGridIsVisible = nullptr;
    QGroupBox *gbTabeliSQL = nullptr;
    QPlainTextEdit *memSQL = nullptr;
    QPushButton *btGridOK = nullptr;
    QPushButton *btGridLoobu = nullptr;
    QGroupBox *gbTabeliVeerg = nullptr;
    TfrGridiColumn *frGridiColumn1 = nullptr;
    QPushButton *btVeergOK = nullptr;
    QPushButton *btVeerLoobu = nullptr;

private:
    TGridDesc &currentGridDesc() const;
    void moveColumn(int step);
};
