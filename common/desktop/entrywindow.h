#pragma once

// The window of one journal entry: the head, the rows grid, the totals and
// the commands of the entry's life. It keeps no entry data of its own: the
// attached entry module (as a rule a TdmKanneDesktop) holds head, rows,
// lists and totals, and every command calls the module and then follows
// the entry's state in the enabled state of the buttons.

#include "common/shell/mdibaas.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QPushButton;
class QTableView;
class QToolButton;
class TDBEdit;
class TDBFieldLookupComboBox;
class TDBMemo;
class TDBText;
class TDBValComboBox;
class TdmKanne;
class TdmTolvarMainData;

namespace db
{
class DataSetModel;
}

class TfmKanne : public TfmMDIBaas
{
    Q_OBJECT
public:
    // With ownsModule the window frees the module when it closes.
    TfmKanne(QWidget *parent, bool ownsModule, TdmKanne *module);
    ~TfmKanne() override;

    TdmKanne *Module() const { return FModule; }
    bool OwnsModule = false;
    // Set by a mass posting right after construction.
    bool ProcessMode = false;
    // Called when the window goes while a module is still attached.
    std::function<void(TfmKanne *)> ClosedEvent;
    // The user's choice to show the difference on the side that is short
    // ("Kande tasakaalusumma valel pool.").
    bool TasakaalValesti = false;

    // Attaches a module, or detaches with null; always ends with UpdateButtons.
    void AttachModule(TdmKanne *module);
    // The entry's state; -1 without a module or entry.
    int GetState();
    void ShowTotals(TdmKanne *module);
    virtual void UpdateButtons();
    void UpdateCaption();

    int GetTsDocState() override;
    QString GetInfoText() override;
    void FillTsKeys(QStringList &keys) override;
    // The rows grid as "Read" and the head's document fields as "Päis".
    bool PrepareExport(TBaasTxtExport &exporter) override;
    // The "TS" button stands out when the information program holds items
    // of this entry; the engine asks it after every load.
    void MarkEditedHead();
    // The names "Dok. tegelik nimi:" offers: the lines of the file, or the
    // built-in names when there is no file (empty: doktype.txt in the
    // program's folder). An unreadable file raises.
    static QStringList DokTegNimed(const QString &fileName);
    bool FormCloseQuery() override;
    void FormClose() override;
    void CloseQueryEnded(bool closing) override;

    // Types text into a field of the current row as the grid does: the rows
    // go into edit (a new row when there is none) and the field's own rules
    // resolve the text, so codes and names find their records. Nothing
    // while the entry is not being edited.
    void TypeRowText(const QString &fieldName, const QString &text);
    // Posts the row being typed and starts a new one.
    void NewRow();
    // The grid's keys for a new row: Down on the last row appends one
    // (nothing while an untouched new row waits there), Insert puts one
    // before the current row. False while the entry is not being edited.
    bool AddGridRow(bool before);
    // Alt+B in an amount column of the row currency: the amount that
    // balances the entry against the other rows, at the row's rate. False
    // when nothing was written (no such column, not editing, no rate).
    bool BalanceRow(const QString &fieldName);
    // Alt+O in the grid: the list of the column's field for the cell's
    // text; a choice is written only while the entry is being edited. False
    // when the column has no list or nothing was chosen.
    bool LookupColumn(const QString &fieldName);
    // The hint and name lines for the grid's current cell, and the rule that
    // closes the cash-flow class column of a cash account's row.
    void ShowColumnInfo();
    // The hint of a row column; empty for a column without one.
    static QString ColumnHint(const QString &fieldName);
    // The title of a row column in the grid; empty for a field the grid
    // does not show.
    static QString ColumnTitle(const QString &fieldName);

    // --- commands
    // "&Sobib": true when the entry was saved.
    virtual bool SobibClick();
    void TyhistaClick();
    void MuudaClick();
    void KoopiaClick();
    void UusClick();
    void KustutaClick();
    void KustutaRidaClick();
    void EelmineClick();
    void JargmineClick();
    // "Stor&neeri": a reversing entry in a new window, unless the entry is
    // reversed already or its reversal is open.
    void StorneeriClick();
    // The menu's "&Koopia": a copy in a new window.
    void KoopiaUuesAknasClick();
    // "Ajalugu": the versions of the entry; the chosen one opens in the
    // window that shows it, or a new one.
    void AjaluguClick();
    // "K&opeeri" and "Aseta": the program's entry copy buffer.
    void KopeeriClick();
    void AsetaClick();
    // "Tee  ajatamiskanded": one entry per period of the range.
    void AjatamiskandedClick();
    // "Katkesta import / masskonteerimine": ends the mass posting that
    // opened the window, past the close question.
    void KatkestaClick();
    // The partner's search, the project's search and its removal.
    void OtsiPartnerClick();
    void OtsiProjektClick();
    void EemaldaProjektClick();

    // --- controls
    TDBEdit *edKandeNr = nullptr;
    TDBEdit *edKandeKuup = nullptr;
    TDBEdit *edMakseKuup = nullptr;
    TDBEdit *edDokKuup = nullptr;
    TDBEdit *edDokNr = nullptr;
    TDBFieldLookupComboBox *cbValKood = nullptr;
    TDBMemo *mmSelgitus = nullptr;
    TDBFieldLookupComboBox *cbDokTyyp = nullptr;
    TDBEdit *edDokTegNr = nullptr;
    TDBValComboBox *cbDokTegNimi = nullptr;
    TDBEdit *edPartNimi = nullptr;
    QToolButton *btOtsiPartner = nullptr;
    TDBText *lbProjekt = nullptr;
    QToolButton *btOtsiProjekt = nullptr;
    QToolButton *btEemaldaProjekt = nullptr;
    TDBText *lbKoostaja = nullptr;
    TDBText *lbKoostatud = nullptr;
    TDBText *lbVersioon = nullptr;
    TDBText *lbParitolu = nullptr;
    QPushButton *btTS = nullptr;
    QToolButton *btTSMenu = nullptr;
    QTableView *grRead = nullptr;
    QLabel *lbHint = nullptr;
    QLabel *lbNimi = nullptr;
    QLabel *lbDSum = nullptr;
    QLabel *lbKSum = nullptr;
    QLabel *lbDSaldo = nullptr;
    QLabel *lbKSaldo = nullptr;
    QLabel *lbStatus = nullptr;
    QAction *mnSobib = nullptr;
    QAction *mnTyhista = nullptr;
    QAction *mnMuuda = nullptr;
    QAction *mnKoopia = nullptr;
    QAction *mnUus = nullptr;
    QAction *mnKustuta = nullptr;
    QAction *mnKustutaRida = nullptr;
    QAction *mnEelmine = nullptr;
    QAction *mnJargmine = nullptr;
    QAction *mnStorneeri = nullptr;
    QAction *mnAjalugu = nullptr;
    QAction *mnKatkesta = nullptr;
    QAction *mnAjatamine = nullptr;
    QAction *mnKopeeri = nullptr;
    QAction *mnAseta = nullptr;
    QPushButton *btSobib = nullptr;
    QPushButton *btTyhista = nullptr;
    QPushButton *btMuuda = nullptr;
    QPushButton *btKoopia = nullptr;
    QPushButton *btUus = nullptr;
    QPushButton *btKustuta = nullptr;
    QPushButton *btKustutaRida = nullptr;
    QPushButton *btEelmine = nullptr;
    QPushButton *btJargmine = nullptr;
    QPushButton *btAjalugu = nullptr;

protected:
    // While the entry is new or being edited.
    static bool entryEditing(int state);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The document names of doktype.txt replace the built-in ones.
    void FormCreate() override;
    // Puts the typed text of the head edits into their fields.
    void collectEdits();
    // The document name of its box into the head, through the name's rule.
    void storeDokTegNimi();
    // The entry the close question was told not to save goes as the window
    // closes.
    void dropEntryOnClose();

private:
    // The window's panels from top to bottom: each builder makes its
    // controls and adds them to the client layout.
    void buildControls();
    void buildHead();
    void buildRowsGrid();
    void buildTotals();
    // Who made the version and when, its state and origin, and the link to
    // the information program.
    void buildInfoLine();
    void buildButtons();
    void pickDate(TDBEdit *edit);
    // The "Uus infokild" menu under the "TS" button.
    void showTsMenu();
    void buildMenu();
    QMdiArea *mdiArea() const;
    int headInt(const char *field) const;
    // The valid version of the entry number; 0 when none.
    int validHeadIdOf(int kandeNr) const;
    void bindControls();
    // Shows the error text of a failed save in the window's hint line and
    // in a box for the results the engine leaves to its window.
    void reportPostResult(int result);
    // Closes the window after a command, past the close question.
    void closeWithoutQuestion();
    // Whether the open entry may be spread over periods now: balanced, with
    // rows, none of them being typed.
    bool accrualsAllowed();
    // The document date takes the entry date on entering it while it is
    // empty or rows were pasted.
    void enterDokKuup();
    // The name belonging to the current row's value of the field.
    QString columnName(const QString &fieldName);
    void applyCashFlowRule();
    // The grid shows the row columns in their order and hides the rest.
    void layoutRowColumns();
    // The grid's current row and the rows' current record are one: each
    // follows the other.
    void watchRows(db::DataSet *rows);
    void followDataSetRow();
    void moveDataSetToRow(int row);
    TdmKanne *FModule = nullptr;
    db::DataSet *FWatchedRows = nullptr;
    std::weak_ptr<const void> FWatchedLife;
    int FRowsBeforeObserver = 0;
    int FRowsAfterObserver = 0;
    // While the rows tell their observers of a change, the grid's own
    // moves are the grid catching up, not the user's.
    int FInRowsEvent = 0;
    bool FFollowingRow = false;
    bool FRowsPasted = false;
    bool FInRowsDataChange = false;
    db::DataSetModel *FRowsModel = nullptr;
    bool FSkipCloseQuery = false;
    bool FDropOnClose = false;
    int FMarkedHeadId = -1;
};

// The entry window as a modal dialog, for an entry that a posting run made
// and could not save: the reason is in the information panel, the user
// corrects the rows and saves with "&Sobib". Only saving and deleting rows
// are offered. It never frees the module (the run that made the entry goes
// on with it), nor itself: its creator does.
class TfmKanneModal : public TfmKanne
{
    Q_OBJECT
public:
    explicit TfmKanneModal(TdmKanne *module);
    ~TfmKanneModal() override;

    void UpdateButtons() override;
    // Saves without the window's own messages and closes; a save that failed
    // meets the close question.
    bool SobibClick() override;
    void FormClose() override;
    // Runs the window until it is closed: ui::mrOk after "&Sobib".
    int ShowModal();
    QDialog *Dialog() const { return FDialog.get(); }
    // The close question and the close handling, as the dialog closes;
    // false keeps it open.
    bool CloseAllowed();

    QWidget *pnInfo = nullptr;
    QLabel *lbInfo = nullptr;

private:
    std::unique_ptr<QDialog> FDialog;
};

namespace desktop
{

// Opens entry windows in the area: each makes its own entry desktop module,
// owned by the window. A new entry, or the version of the head id.
TfmKanne *OpenNewEntryWindow(TdmTolvarMainData &mainData, QMdiArea *area);
TfmKanne *OpenEntryWindow(TdmTolvarMainData &mainData, QMdiArea *area, int headId);
// A new entry copying the version of the head id, or reversing it.
TfmKanne *OpenEntryCopy(TdmTolvarMainData &mainData, QMdiArea *area, int headId, bool storno);
// A daily rate that an entry lacks is asked in the rate dialog.
void InstallRateDialog();
// Makes the entry search and the version history open entries in windows
// of the area, gives the finder the version history and the journal
// engine's posting runs their windows: the input dialog, the entry window
// that shows an entry before it is saved and the modal one that corrects an
// entry that could not be saved.
void InstallEntryWindows(TdmTolvarMainData &mainData, QMdiArea *area);

} // namespace desktop
