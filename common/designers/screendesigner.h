#pragma once

// The screen-form designer: the window in which one screen-form description
// of a document class is edited, its header (title, name, a note for
// oneself), its head fields and its extra variables. Each item is edited in a
// frame and confirmed into the description with "OK" or dropped with
// "Loobu"; the whole description is written to its place by an explicit
// save or at closing.
//
// TfmDokFormDesc is abstract: the document designers (docformdesigners.h)
// make the description and say which class it is; the grids of warehouse
// descriptions are edited by TfmDokFormDesc1 (screengrid.h).
//
// The place a description came from, and goes back to, is a storage keeper
// (common/printdata/descstorage.h): an "eff" file or a row of EKRAANIVORMID
// in the common or the company database. Writes go through the description
// storage, whose change check keeps two windows on one description from
// silently overwriting each other: the window asks first.

#include "common/docdesc/screenform.h"
#include "common/printdata/descstorage.h"
#include "common/shell/mdibaas.h"
#include "platform/ui/uiservice.h"

#include <QFrame>
#include <QGroupBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QIODevice;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QVBoxLayout;

namespace screendesigner_text
{
inline const char *const WindowCaption = "Dokumendi ekraanivorm";
inline const char *const FileFilter = "Ekraanivormi failid (*.eff)|*.eff|Kõik failid (*.*)|*.*";
} // namespace screendesigner_text

// A group of radio buttons read and set by the index of the chosen item (-1
// none); OnClick runs when the user picks an item.
class TDesignerRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TDesignerRadioGroup(
        const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int Count() const;
    QRadioButton *Item(int index) const;

    std::function<void()> OnClick;

private:
    QButtonGroup *m_group = nullptr;
};

// Gives a label the look of a link: hand cursor, link colour, underlined.
void SetDesignerLinkLook(QLabel *label);

// What the editor frames share: every change of an edit and every click of a
// box or radio group marks the owner's edited flag (when set) and calls the
// owner back (when set). Showing an item does not clear the flag; the owner
// clears it after showing.
class TDesignerFrame : public QFrame
{
    Q_OBJECT
public:
    explicit TDesignerFrame(QWidget *parent = nullptr);

    bool *EditedFlag = nullptr;
    std::function<void()> OnEdited;

    void MarkEdited();
    // Click of the "Arvutusvalem:" label.
    void lbValemClick();

protected:
    void WatchEdit(QLineEdit *edit);
    void WatchBox(QCheckBox *box);
    void WatchRadios(TDesignerRadioGroup *group);
    // The "Arvutusvalem:" label over a formula edit: clicking it opens the
    // shared text editor on the edit (its caption the label's), and the
    // edited text replaces the edit's text and takes the focus.
    QLabel *MakeFormulaLabel(QLineEdit *formula);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QGridLayout *m_layout = nullptr;
    int m_row = 0; // the next free row of m_layout

private:
    QLabel *m_formulaLabel = nullptr;
    QLineEdit *m_formulaEdit = nullptr;
};

// The editor of one head field.
class TfrVormiVali : public TDesignerFrame
{
    Q_OBJECT
public:
    explicit TfrVormiVali(QWidget *parent = nullptr);

    // Texts are taken over exactly as typed, without trimming.
    void ShowControl(const TFormControlDesc &field);
    void StoreControl(TFormControlDesc &field) const;

    QLineEdit *edFieldName = nullptr;
    QLineEdit *edLabel = nullptr;
    QLineEdit *edSysName = nullptr;
    QLineEdit *edCalcFormula = nullptr;
    QLabel *lbValem = nullptr;
    QCheckBox *cbVisible = nullptr;
    QCheckBox *cbEnabled = nullptr;
    QCheckBox *cbRequired = nullptr;
    QCheckBox *cbAutoCalc = nullptr;
};

// The editor of one extra variable.
class TfrLisaMuutujaKirjeldus : public TDesignerFrame
{
    Q_OBJECT
public:
    explicit TfrLisaMuutujaKirjeldus(QWidget *parent = nullptr);

    void ShowVariable(const TVariableDesc &variable);
    void StoreVariable(TVariableDesc &variable) const;

    QLineEdit *edSysName = nullptr;
    QLineEdit *edCalcFormula = nullptr;
    QLabel *lbValem = nullptr;
    // "Defineerimata" ... "KuupäevKell": the type codes of the tagged values.
    TDesignerRadioGroup *rgDataType = nullptr;
    QCheckBox *cbAutoCalc = nullptr;
};

// The designer window. A concrete designer makes its description in its
// constructor (CreateDescription cannot be called from here) through
// InitDescription.
class TfmDokFormDesc : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmDokFormDesc(QWidget *parent = nullptr);
    ~TfmDokFormDesc() override;

    // --- virtual operations, in slot order
    virtual std::unique_ptr<TDocFormDesc> CreateDescription() = 0;
    // "OK" and "Loobu" of an item enabled exactly while its frame is edited.
    virtual void UpdateButtons();
    // The header edits into the description.
    virtual void StoreHeader();
    virtual void ShowHeader();
    // Every pending edit into the description, with its checks.
    virtual void StoreAll();
    virtual void ShowAll();
    virtual void MakeDefault();
    virtual int GetDokKlass() = 0;

    // --- the description and its place
    // Reads the row (the live row by id, or with historyId above 0 that
    // history row) of the common (empty company code) or the open company's
    // database. No row: "Ei leia sobivat kirjeldust andmebaasis" and false. A
    // row that cannot be read (damaged, of a newer format) is shown as its
    // error and gives false. The keeper changes only on success.
    bool LoadFromDatabase(TDescPlace place, int formId, int historyId);
    // Writes into the existing row formId of the database. Every refusal
    // and error is shown; the keeper changes only when the row was written.
    // A stored name that differs, and a row that someone else saved since
    // this window read it, are asked about first.
    bool SaveToDatabase(TDescPlace place, int formId);
    // The same in the storage's transactions, which the caller ends.
    bool SaveToDatabase(TDescStorage &storage, TDescPlace place, int formId);
    // Into the keeper's file when it has one; false otherwise.
    bool Save();
    bool SaveToFile();
    bool SaveAs();
    void WriteToStream(QIODevice &stream);
    void ReadFromStream(QIODevice &stream);
    static int StorageKind() { return int(TDescKind::ScreenForm); }
    // The description storage, on transactions of its own.
    TDescStorage &Storage();
    void UpdateCaption();
    // "Ei tea kuhu salvestada, ..." of the close question.
    void ShowNoPlaceToSave();

    // --- field and variable cycles; an index of -1 means the current one
    void StoreField(int index);
    void ShowField(int index);
    bool ConfirmFieldChanges();
    void RefreshFieldList();
    void StoreVariable(int index);
    void ShowVariable(int index);
    bool ConfirmVariableChanges();
    void RefreshVariableList();
    // The fields and the variables are edited in one cycle each, alike:
    // a list, the shown one's index (-1 none) and whether its frame holds
    // unstored changes.
    struct TCycle {
        int &Current;
        bool &Edited;
        QListWidget *List;
        std::function<bool()> Confirm;
        std::function<void(int)> Store;
        std::function<void(int)> Show;
        std::function<void()> Refresh;
        std::function<void(TfmDokFormDesc &partner)> SelectInPartner;
    };
    TCycle FieldCycle();
    TCycle VariableCycle();
    bool ConfirmChanges(
        const TCycle &cycle, ui::DialogKind kind, const QString &title, const QString &question);
    void CycleListClick(const TCycle &cycle);
    void CycleCancel(const TCycle &cycle);
    void CycleAdd(const TCycle &cycle, const std::function<int()> &make);
    template <class Items> void CycleDelete(Items &items, const TCycle &cycle, const QString &question);
    // The cycle's item at the index (-1: the current one, the index then
    // set to it); missing is the error when there is none.
    template <class Items>
    auto &CycleItem(Items &items, const TCycle &cycle, int &index, const QString &missing);
    void CycleShown(const TCycle &cycle, int index);
    void CycleStored(const TCycle &cycle);
    void FillCycleList(const TCycle &cycle, const QStringList &lines);

    // --- the scroll partner
    TfmDokFormDesc *GetScrollPartner();
    void SelectPartnerField(const QString &fieldName);
    void SelectPartnerVariable(const QString &sysName);

    // --- handlers
    void lbFieldNamesClick();
    void btValiOKClick();
    void btValiLoobuClick();
    void btLisaValiClick();
    void btKustutaValiClick();
    void lbLisaMuutujadClick();
    void btVarOKClick();
    void btVarCancelClick();
    void btAddLVarClick();
    void btDelLVarClick();
    void edCaptionChange();
    void edNameChange();
    void mDescriptionChange();
    void cbScrollSlaveClick();
    bool FormCloseQuery() override;

    // --- state
    bool FieldEdited = false;
    bool VariableEdited = false;
    bool Modified = false;
    int CurrentField = -1;
    int CurrentVariable = -1;
    std::unique_ptr<TDocFormDesc> FormDesc;
    std::unique_ptr<TStorageKeeper> Keeper;
    QPointer<TfmDokFormDesc> ScrollPartner;

    // --- components
    QSplitter *Splitter1 = nullptr;
    QWidget *pnLeft = nullptr;
    QWidget *pnRight = nullptr;
    QListWidget *lbFieldNames = nullptr;
    QLineEdit *edCaption = nullptr;
    QLineEdit *edName = nullptr;
    QPlainTextEdit *mDescription = nullptr;
    QCheckBox *cbScrollSlave = nullptr;
    QGroupBox *gbVali = nullptr;
    TfrVormiVali *frVormiVali1 = nullptr;
    QPushButton *btValiOK = nullptr;
    QPushButton *btValiLoobu = nullptr;
    QPushButton *btLisaVali = nullptr;
    QPushButton *btKustutaVali = nullptr;
    QGroupBox *gbLisamuutujad = nullptr;
    QListWidget *lbLisaMuutujad = nullptr;
    TfrLisaMuutujaKirjeldus *frLisaMuutujaKirjeldus1 = nullptr;
    QPushButton *btVarOK = nullptr;
    QPushButton *btVarCancel = nullptr;
    QPushButton *btAddLVar = nullptr;
    QPushButton *btDelLVar = nullptr;

protected:
    // Makes FormDesc with CreateDescription and shows it; the concrete
    // designers call it at the end of their constructors.
    void InitDescription();
    // Yes to the close question: writes the description to its own place,
    // here its file; the document windows save into their rows too. False,
    // the reason shown, when nothing was written.
    virtual bool SaveForClose();

    // The layouts a derived designer adds its controls to.
    QVBoxLayout *LeftLayout() const { return m_leftLayout; }
    QVBoxLayout *RightLayout() const { return m_rightLayout; }
    // Runs a handler: errors become "Viga" boxes.
    void Guard(const std::function<void()> &action) { guarded(action); }
    // Connects a button's click to a handler, guarded.
    void OnClicked(QPushButton *button, void (TfmDokFormDesc::*handler)());
    // The MDI siblings of this window, last made first.
    QList<TfmDokFormDesc *> DesignerSiblings() const;

private:
    void buildWindow();
    QVBoxLayout *m_leftLayout = nullptr;
    QVBoxLayout *m_rightLayout = nullptr;
    std::unique_ptr<TDescStorage> m_storage;
};

// Selects a line of a list without running its click handling (-1: none).
void SelectDesignerListRow(QListWidget *list, int row);
