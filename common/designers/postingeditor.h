#pragma once

#include "common/docdesc/postingdesc.h"

#include <QGroupBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QHeaderView;
class QLabel;
class QLineEdit;
class QListWidget;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TEditBtn;
class TDescStorage;
class TStorageKeeper;
class TmunLanguage;

// A captioned column of radio buttons whose choice is an index (-1: none),
// as the description forms show their choices. OnClick runs when the user
// picks an item, not when the form sets one.
class TContRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TContRadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);

    int ItemIndex() const;
    void setItemIndex(int index);
    void AddItem(const QString &caption);
    int Count() const { return int(Buttons.size()); }
    QRadioButton *Button(int index) const { return Buttons.value(index); }

    std::function<void()> OnClick;

private:
    QButtonGroup *m_group = nullptr;
    QList<QRadioButton *> Buttons;
};

// The form on which a user builds and changes one posting description: its
// name, comment and chart-of-accounts kind, its groups with their variables
// and row templates, and the entry-head template. It shows one group, one
// variable and one row at a time and writes the shown one back into the
// description before it shows another. Where the description is stored and
// how it is saved is the storage side below; the windows that show the form
// are in postingwindows.h.
class TfmContDesc : public QWidget
{
    Q_OBJECT
public:
    explicit TfmContDesc(QWidget *owner = nullptr);
    ~TfmContDesc() override;

    // --- top panel
    QLineEdit *edContName = nullptr;
    QLineEdit *edLoodud = nullptr;
    QLineEdit *edViimatiSalvestatud = nullptr;
    QPlainTextEdit *mDescription = nullptr;
    TEditBtn *edKPLAAN_ID = nullptr;
    QCheckBox *cbScrollSlave = nullptr;
    QTabWidget *PageControl1 = nullptr;

    // --- page "Muutujad": groups
    QListWidget *lbGrupidVar = nullptr;
    QPushButton *btNewGroup = nullptr;
    QPushButton *btDelGroup = nullptr;
    QPushButton *btPost = nullptr;
    QPushButton *btGroupUp = nullptr;
    QPushButton *btGroupDown = nullptr;
    QLineEdit *edGrupiNimi = nullptr;
    // variables
    QHeaderView *HeaderControl1 = nullptr;
    QListWidget *lbVarNames = nullptr;
    QPushButton *btNewVar = nullptr;
    QPushButton *btDelVar = nullptr;
    QPushButton *btVarUp = nullptr;
    QPushButton *btVarDown = nullptr;
    QLineEdit *edVarName = nullptr;
    QLineEdit *edVarLabel = nullptr;
    TContRadioGroup *rgDataType = nullptr;
    QCheckBox *cbRequired = nullptr;
    QComboBox *lbBaseDate = nullptr;
    TContRadioGroup *rgLookupSource = nullptr;
    QCheckBox *cbLookupForced = nullptr;
    QLineEdit *edAkOtsinguKonto = nullptr;
    QLineEdit *edCheckExpression = nullptr;
    QLineEdit *edCheckFailedMess = nullptr;
    QLineEdit *edWarnExpression = nullptr;
    QLineEdit *edWarnMess = nullptr;
    QLineEdit *edDefaultValue = nullptr;
    QCheckBox *cbHidden = nullptr;
    QComboBox *lbAKG = nullptr;
    QLabel *lblDefaultValue = nullptr;

    // --- page "Kande päise moodustamine"
    QComboBox *lbKandeKuupVar = nullptr;
    QComboBox *lbDokKuupVar = nullptr;
    QComboBox *lbMakseKuupVar = nullptr;
    QComboBox *lbDokTegNrVar = nullptr;
    QComboBox *lbDokTegNimiVar = nullptr;
    QComboBox *lbPartNimiVar = nullptr;
    QComboBox *lbProjektVar = nullptr;
    QComboBox *lbValVar = nullptr;
    QLineEdit *edKandeSelgitus = nullptr;
    QLineEdit *edDefProjekt = nullptr;
    QLineEdit *edDefVal = nullptr;
    TContRadioGroup *rgPartNimiKasutus = nullptr;
    TContRadioGroup *rgProjektiKasutus = nullptr;
    TContRadioGroup *rgValKasutus = nullptr;

    // --- page "Kanderidade moodustamine"
    QListWidget *lbGupidRead = nullptr;
    QListWidget *lbRowNames = nullptr;
    QPushButton *btAddRow = nullptr;
    QPushButton *btDelRow = nullptr;
    QPushButton *btRowUp = nullptr;
    QPushButton *btRowDown = nullptr;
    QPushButton *btKopeeri = nullptr;
    QPushButton *btAseta = nullptr;
    QPushButton *btLisaKoopia = nullptr;
    QPushButton *btKoopiaLoppu = nullptr;
    QLineEdit *edReaNimi = nullptr;
    QLineEdit *edReaString = nullptr;
    QLineEdit *edUseCond = nullptr;
    QLineEdit *edRepeatCond = nullptr;
    QLineEdit *edKonto = nullptr;
    QLineEdit *edAllkonto = nullptr;
    QLineEdit *edProjektVar = nullptr;
    QLineEdit *edLepingVar = nullptr;
    QLineEdit *edViideVar = nullptr;
    QLineEdit *edValVar = nullptr;
    TContRadioGroup *rgViiteOtsing = nullptr;
    QLineEdit *edDsumma = nullptr;
    QLineEdit *edKsumma = nullptr;
    QLineEdit *edRVKlass = nullptr;
    QLineEdit *edKMMaar = nullptr;
    QLineEdit *edRiik = nullptr;
    QLineEdit *edRRmtpAllikas = nullptr;
    QLineEdit *edRRmtpRvKood = nullptr;
    QLineEdit *edRRmtpTegAla = nullptr;
    QLineEdit *edRRmtpTehPart = nullptr;
    QLineEdit *edPVKlass = nullptr;
    QLineEdit *edOmaKapitaliKlass = nullptr;
    QLineEdit *edObjKlass = nullptr;
    QLineEdit *edFirTegevusAla = nullptr;
    QLineEdit *edFirEMTAK = nullptr;
    QLineEdit *edMyygiMaksuLiik = nullptr;
    QLabel *lblMoodustaKui = nullptr;
    QLabel *lblKordaKuni = nullptr;
    QLabel *lblDSumma = nullptr;
    QLabel *lblKSumma = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // --- state
    int UpdateDepth = 0;
    bool Modified = false;
    std::unique_ptr<ContDesc> Desc;
    int VarIndex = -1;
    int RowIndex = -1;
    int GroupIndex = -1;
    QString LastVarName;
    std::unique_ptr<TStorageKeeper> Storage;
    QString KplaanId;
    // The name as last loaded or saved: a save into a row whose stored name
    // differs from it asks first.
    QString StoredName;

    // The row that "Kopeeri" took, shared by every editor window of the
    // program; null until the first copy.
    static TRowDesc *RowClipboard();

    // --- the form's operations
    void ShowDescription();
    void CommitAll();
    void ShowHeader();
    void CommitHeader();
    void SelectGroup(int index, bool commit);
    void CommitGroup();
    void ShowVariable(int index);
    void CommitVariable();
    void RefreshVariableLists();
    void ShowRow(int index);
    void CommitRow();
    void RefreshRowList();
    // The variables and the rows of a group are lists edited alike: the
    // selected index follows the list (-1 when it is empty), the shown item
    // is committed before it moves or another line is chosen, and a refused
    // commit keeps the line it was on.
    struct TGroupList {
        int &Index;
        QListWidget *List;
        std::function<void()> Commit;
        std::function<void()> Refresh;
        std::function<void(int)> Show;
    };
    TGroupList VariableList();
    TGroupList RowList();
    template <class Items> void DeleteFrom(Items &items, const TGroupList &list, const QString &question);
    template <class Items> void MoveIn(Items &items, const TGroupList &list, int step);
    void ListChanged(const TGroupList &list);
    void SwitchListLine(int line, const TGroupList &list);
    void ShowHeadVariables(const TransHeaderDesc &h);
    void AddRowAt(int position);
    void PasteRow();
    void UpdateCopyButtons();
    void RefreshGroupLists();
    // The selected group, or null.
    ContVarGroup *CurrentGroup() const;

    // --- the window that moves in step with this one
    TfmContDesc *GetLinkedEditor();
    void SetLinkedEditor(TfmContDesc *editor);
    void LinkedSelectGroup();
    void LinkedSelectVariable(const QString &name);
    void LinkedSelectRow(const QString &name);

    // --- the storage side
    // Takes every edit in and writes the stream; false, with the message
    // shown, when the description has no name (nothing is written then).
    bool WriteToStream(QIODevice &stream);
    // Reads the stream and shows it; a stream that fails to read leaves an
    // empty description and raises.
    void ReadFromStream(QIODevice &stream);
    // True when the save went to a file (also when it was refused with a
    // message: the description then stays modified); false when there was no
    // file to write to or the file dialog was cancelled.
    bool SaveToFile();
    bool Save();
    bool SaveAs();
    // Into the row of the common (empty label) or the company database
    // (label: the company code). True when saved; a refusal or failure is
    // shown, and the description keeps its place and stays modified.
    bool SaveToDatabase(int kontId, const QString &label);
    // The same in the storage's transactions, which the caller finishes.
    bool SaveToDatabase(TDescStorage &storage, int kontId, const QString &label);
    // Reads the row (or, with historyId above 0, that history row) and shows
    // it; false, with the reason shown, when it could not be read. The
    // window keeps the live row as its place.
    bool LoadFromDatabase(int kontId, int historyId, const QString &label);
    static int StorageKind() { return 1; }
    void UpdateCaption();
    // The close question: false keeps the window open.
    virtual bool FormCloseQuery();

    // --- handlers
    void btNewVarClick();
    void btDelVarClick();
    void btVarUpClick();
    void btVarDownClick();
    void lbVarNamesClick(int line);
    void edVarNameChange();
    void edVarLabelChange();
    void edCheckExpressionChange();
    void rgDataTypeClick();
    void lbBaseDateChange();
    void edContNameChange();
    void edKandeSelgitusChange();
    void lbKandeKuupVarChange();
    void rgProjektiKasutusClick();
    void btAddRowClick();
    void btDelRowClick();
    void btRowUpClick();
    void btRowDownClick();
    void lbRowNamesClick(int line);
    void edReaNimiChange();
    void rgViiteOtsingClick();
    void lbGrupidVarClick(int line);
    void lbGupidReadClick(int line);
    void btNewGroupClick();
    void btDelGroupClick();
    void btGroupUpClick();
    void btGroupDownClick();
    void btPostClick();
    void HeaderControl1SectionResize();
    void btKopeeriClick();
    void btAsetaClick();
    void btLisaKoopiaClick();
    void btKoopiaLoppuClick();
    void FormActivate();
    void edKPLAAN_IDChange();
    void edKPLAAN_IDBtnClick();
    void lblMoodustaKuiClick();
    void lblKordaKuniClick();
    void lblDSummaClick();
    void lblKSummaClick();
    void lblDefaultValueClick();
    void PageControl1Change();
    void cbScrollSlaveClick();

protected:
    // Runs a handler at the window boundary: an error becomes a "Viga" box
    // and stops the action; false when it failed.
    bool guarded(const std::function<void()> &action);
    // The area whose windows a link may join; null outside one.
    QMdiArea *OwnMdiArea() const;
    // What Yes in the close question saves; true when the description is
    // saved afterwards or the user was told why not.
    virtual bool SaveForClose();
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Writes into the keeper's file (or the one given); see SaveToFile.
    bool SaveToFileOf(TStorageKeeper &target);
    // The description's stream with the typed name taken over; empty, with
    // the message shown, when it has no name.
    QByteArray StreamForSave();
    void AfterSave();
    void buildTop();
    QWidget *buildVariablesPage();
    QWidget *buildHeaderPage();
    QWidget *buildRowsPage();
    void connectHandlers();
    void MarkModified();
    void SetModified();
    QComboBox *newNameCombo(const char *name);
    QList<QComboBox *> HeadCombos() const;
    QList<QLineEdit *> RowEdits() const;
    void selectListLine(QListWidget *list, int line);
    void editLabelledText(QLabel *label, QLineEdit *edit);

    QPointer<TfmContDesc> LinkedEditor;
    int m_tabWidth = 0;
};

// Sets a combo box of variable names by the form's one rule: the selection
// goes; an item equal to the trimmed text is selected; without one the text
// stays as given.
void SetNameComboText(QComboBox *combo, const QString &text);
// The trimmed text of such a combo.
QString NameComboText(const QComboBox *combo);
// A date of the description as the form shows it: the short date, empty
// for none.
QString ContDescDateText(rtl::TDateTime value);
