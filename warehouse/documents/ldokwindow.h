#pragma once

// The window of one warehouse document: a view on a document module
// (TdmLDokDesktop) that several windows may share through its UseCount. The
// kind's screen form decides, when the window is made, which head controls
// it shows, under which titles and whether they take input, the columns of
// the rows, VAT-row and extra-cost grids, the totals and the caption.
//
// Data modules never include this header: the window family stands on its
// own, and the main window reaches it only through the router's makers
// (InstallLDokWindow).

#include "common/shell/mdibaas.h"
#include "warehouse/mainwin/docrouter.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class TDBFieldLookupComboBox;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class QWidget;
class QAction;
class QMenu;
class TDBEdit;
class TLaduFrame;
class TDBText;
class TDocDesc;
class TDocFormDesc;
class TFormControlDesc;

namespace db
{
class DataSet;
class DataSetModel;
}

namespace warehouse
{
class TdmLDokDesktop;
}

class TfmLDokMDI : public TfmMDIBaas, public warehouse::TLaduDocWindow
{
    Q_OBJECT
public:
    // The window counts itself as a user of the module; the module is freed
    // with its last window. desc is the kind's description, kept unchanged.
    TfmLDokMDI(QWidget *owner, warehouse::TdmLDokDesktop *module, TDocDesc *desc);
    ~TfmLDokMDI() override;

    // Binds the window to a module (one more user) or, with none, unbinds it;
    // the module keeps no handler of the window afterwards.
    void AttachDesktop(warehouse::TdmLDokDesktop *module);
    warehouse::TdmLDokDesktop *Desktop() const { return FDesktop; }

    // --- the router's view of the window
    QWidget *Widget() override { return this; }
    int DocClass() const override { return 2; }
    int HeadId() const override;
    TDocDesc &Desc() override;
    db::DataSet &Head() override;
    db::DataSet *Rows() override;
    db::Transaction *DocTransaction() override;
    void UpdateState() override;
    int DeleteDocument(bool checkPeriod, QString &resultText) override;

    // --- the base's operations
    QString GetDokTyyp() override;
    QString GetTehLiik() override;
    // The inherited key, "_" and the transaction kind; empty without a module.
    QString GetFormKey() override;
    void RestoreFormPos() override;
    void FormClose() override;
    void FormCreate() override;

    int HeadIdAtClose() const { return FHeadIdAtClose; }
    // Given by a generator that shows its new document here: when destroyed,
    // the window posts this message to the main window with HeadIdAtClose
    // (TLaduFrame::PostDocClosed). 0: nothing is posted.
    int CloseMessage = 0;
    // The caption the screen form's title gives, its tags expanded.
    QString FormTitle() const { return FFormTitle; }

    // One head control with what belongs to it, found by its data field.
    struct TFieldGroup {
        QString Field;
        QLabel *Label = nullptr;
        QWidget *Control = nullptr;
        QWidget *Button = nullptr;
        QWidget *Trailing = nullptr;
    };

    // --- components
    QWidget *pnPohiandmed = nullptr, *pnPartner = nullptr, *pnPartneriTegevuskoht = nullptr,
            *pnProjektLeping = nullptr, *pnTarneMakse = nullptr, *pnSihtLahteLadu = nullptr,
            *pnSelgitus = nullptr, *pnKirjeldused = nullptr, *pnEttemaks = nullptr,
            *pnDokTegelikInfo = nullptr, *pnKlientMaksis_Tagasi = nullptr, *panIntraStat = nullptr,
            *panTranspordiViisInfo = nullptr;
    QWidget *Panel1 = nullptr, *Panel3 = nullptr, *pnInfo = nullptr, *pnInvoiceTotals = nullptr,
            *pnControl = nullptr;
    QWidget *pnKaibemaksuHolder = nullptr, *pnKaibemaksuNupud = nullptr, *pnLisaKuludHolder = nullptr,
            *pnLisakuluNupud = nullptr;
    QLabel *pnKaibemaksuCaption = nullptr, *pnLisakuluCaption = nullptr;
    QSplitter *Splitter1 = nullptr, *Splitter2 = nullptr;
    QTableView *grRead = nullptr, *grKaibemaksud = nullptr, *grLisaKulud = nullptr;
    QLabel *lbDokNr = nullptr, *lbNetto = nullptr, *lbBrutto = nullptr;
    TDBText *dblbDokNr = nullptr, *dblbTehVal = nullptr, *dblbPohiVal = nullptr, *dblbPartNimi = nullptr,
            *dblbValNimi = nullptr;
    TDBEdit *dbedPartID = nullptr, *dbedValuuta = nullptr;
    QToolButton *btOtsiPartner = nullptr, *btOtsiValuuta = nullptr, *btKaardiMakseInfo = nullptr;
    QPushButton *btSobib = nullptr, *btCancel = nullptr, *btMuuda = nullptr;
    QPushButton *btLisaKaibemaks = nullptr, *btKustutaKaibemaks = nullptr, *btLisaLisakulu = nullptr,
                *btKustutaLisakulu = nullptr, *btMuudaLIsakulu = nullptr;
    QLabel *lbInfo1 = nullptr, *lbInfo2 = nullptr;

    // --- the document menu: the base's items and the window's own, in the
    // order the user finds them; built once, at construction.
    QMenu *mnuTrykiAlt = nullptr, *mnuEelvaadeAlt = nullptr, *mnuAjalugu = nullptr, *mnuEArve = nullptr,
          *mnuTuleta = nullptr, *mnuTuletaKassa = nullptr, *mnuTuletaLadu = nullptr, *mnuVastand = nullptr,
          *mnuVastandKassa = nullptr, *mnuVastandLadu = nullptr, *mnuSamaLiik = nullptr;
    QAction *Kustuta1 = nullptr, *mnuSobib = nullptr, *mnuMuuda = nullptr, *mnuTyhista = nullptr,
            *Kustutarida1 = nullptr, *Salvestarida1 = nullptr, *Lisarida1 = nullptr,
            *mnuImpordiReadTxt = nullptr, *mnuAsetaRetsept = nullptr, *Ajalugu1 = nullptr,
            *Toimingutelogi1 = nullptr, *mnuEArveSalvesta = nullptr, *mnuEArveSaada = nullptr,
            *mnuSepTuleta = nullptr, *mnuSepVastand = nullptr, *mnuSepSamaLiik = nullptr,
            *mnuUusTyhi = nullptr, *mnuKoopia = nullptr, *Avaalusdokument1 = nullptr,
            *mnuLisaKuluMasterid = nullptr;

    // The warehouse main window the window lives in, null outside one.
    TLaduFrame *MainLadu() const;

    // The group of a data field, null when the window has none.
    const TFieldGroup *Group(const QString &field) const;
    // The totals row of the currency amount's description name.
    struct TTotalRow {
        QString CurrencyName, BaseName;
        QLabel *Label = nullptr;
        TDBText *Currency = nullptr, *Base = nullptr;
        TDBEdit *Twin = nullptr;
        bool Shown = false, TwinUsed = false;
    };
    const std::vector<TTotalRow> &TotalRows() const { return FTotals; }
    // Whether some currency amount of the totals is shown.
    bool CurrencyShown() const { return FCurrencyShown; }

    // ==== state, caption and menus (ldokwinstate.cpp)
public:
    // STATE of the open head; -1 without a module or an open head.
    int DocState();
    void FillTsKeys(QStringList &keys) override;
    int GetTsDocState() override;
    QString GetInfoText() override;
    // The kind's order option (TELL_OPT); 0 without a kind.
    int GetTellOpt();

    // The head values the caption adds after the form's title.
    struct TCaptionHead {
        QString DokNr, DokTegNr, PartNimi;
        bool HasPartner = false;
        QDate DokKuup;
    };
    // The caption: the expanded title, then the number, partner and date
    // the title's own tags do not show already; head null when none is open.
    static QString ComposeCaption(
        const QString &titleTemplate, const QString &expanded, const TCaptionHead *head);

    // Whether a kind may be made from a base of that document type and
    // class, as a derived document or (opposite) as the opposite transaction.
    static bool IsDerivableKind(
        const TDocDesc &candidate, const QString &baseDokTyyp, int baseClass, bool opposite);
    // Fills the menu with the kinds of the set that may be made from the
    // base, under their menu groups; each item carries its kind's position in
    // the set as data and runs onClick with itself.
    static void FillKindMenu(const TDocDescSetBase &set, QMenu &menu,
        const std::function<void(QAction *)> &onClick, const QString &baseDokTyyp, int baseClass,
        int baseTellOpt, bool opposite);
    // The "Tu&leta" menus from the description sets as they are now.
    void BuildNewDocMenus();

    void NewRDokClick(QAction *item);
    void NewLDokClick(QAction *item);
    void Ajalugu1Click();
    void Toimingutelogi1Click();
    void Avaalusdokument1Click();
    // which: 1, 2 or 3.
    void btEditKirjeldus1Click(int which);
    void dbedKirjeldus1Click(int which);
    void EditKirjeldus(const QString &field, const QString &caption);
    void dbedDokKuupBtnClick(TDBEdit *edit);
    void btOtsiValuutaClick();
    void btOtsiPartnerClick();
    void btOtsiTarneAadressClick();
    // The finder's choice for a head field of the Intrastat, transport and
    // object-class edits.
    void dbedISTAT_TEH_LIIK_KOODBtnClick(const QString &field);
    void ShowRowArtStock();

private:
    void connectStateCommands();
    // The kind's main print form holds something; read on first use.
    bool hasMainPrintForm();
    // A kind chosen by a lookup kind of the finder for a head field, written
    // through the module.
    void chooseIntoHead(const QString &field, int intKey);
    bool FPrintFormChecked = false, FHasPrintForm = false;

    // ==== confirming, cancelling, editing, deleting, extra costs (ldokwinlife.cpp, ldokwinextra.cpp)
public:
    // Checks the document on screen and confirms it.
    void btSobibClick();
    // Drops the editing version: a new document goes with its window.
    void btCancelClick();
    // Opens a new editing version of the valid document.
    void btMuudaClick();
    // Deletes the document after the question, and closes the window.
    void Kustuta1Click();
    // An editing document closes only on the user's word, and never while
    // one of its extra-cost documents is being edited.
    bool FormCloseQuery() override;
    // A result code of the module in a "Viga" box; a merged document offers
    // to open the document that took its rows.
    void ShowResult(int code);
    // The lines that name the extra-cost documents still being edited; empty
    // when there are none.
    QStringList EditingExtraCostLines();

    // The extra-cost links in the extra-cost grid.
    void btLisaLisakuluClick();
    void btMuudaLIsakuluClick();
    void btKustutaLisakuluClick();
    void grLisaKuludDblClick();
    void mnuLisaKuluMasteridClick();
    // Fills the current link row (in insert or edit state) from the window
    // of the extra-cost document.
    void FillExtraCostRow(TfmLDokMDI &costWindow);
    // Adds the window unless one with its head id is listed already.
    void AddExtraCostWindow(TfmLDokMDI *window);
    // Takes the window off the list; the window stays open.
    void RemoveExtraCostWindow(TfmLDokMDI *window);
    // Deletes the link row of that extra-cost document and forgets its window.
    void UnlinkExtraCostDoc(int headId);
    // Rewrites the link row known by the link key after the extra-cost
    // document in costWindow was confirmed.
    void UpdateExtraCostLink(TfmLDokMDI &costWindow, int linkKey);
    // Before editing or deleting an extra-cost document: true when the
    // command may go on; the flags tell whether the main document's window
    // was opened and its editing started here.
    bool CheckExtraCostLink(bool &openedMainWindow, bool &startedMainEditing, bool forDeleting);
    // The window of the document that carries this one as an extra cost.
    TfmLDokMDI *MainWindow() const { return FMainWindow; }
    void SetMainWindow(TfmLDokMDI *window) { FMainWindow = window; }
    // The open windows of this document's extra-cost documents.
    QList<TfmLDokMDI *> ExtraCostWindows() const;
    int LinkKey() const { return FLinkKey; }
    void SetLinkKey(int headId) { FLinkKey = headId; }
    // Enabling of the life commands and the extra-cost buttons by state.
    void updateLifeState();

private:
    void connectLifeCommands();
    // True, after saying so, when the editing version was opened by another
    // user: confirming or dropping it would overwrite that user's work.
    bool lifeRefuseOthersEdit();
    // The missing data of the screen form's required fields, rows and VAT
    // rows; positions the grids on the first row that misses something.
    QStringList lifeMissingData();
    // Closes the window as the user would, after a command.
    void lifeCloseWindow();
    // The warehouse-document choice of the extra-cost links: the chosen
    // document's window, opened through the router; null when none.
    TfmLDokMDI *extraChooseAndOpenLDok();
    TfmLDokMDI *extraOpenLDok(int headId);
    // Extra-cost windows are watched: a closed window drops out by itself.
    QPointer<TfmLDokMDI> FMainWindow;
    std::vector<QPointer<TfmLDokMDI>> FExtraCostWindows;
    int FLinkKey = 0;

    // ==== rows and VAT rows (ldokwingrids.cpp)
public:
    // Alt+O on a VAT column: the chosen rate's KM_ID into the field's row.
    void ChooseVatRate(db::Field &field);
    // Alt+O on the article column: the chosen article into the current row;
    // while the document is edited several, each further one in a new row.
    void ChooseArticles(db::Field &field);
    // Whether a lookup may write into the field of that grid (L_DOK_READ,
    // L_DOK_KM; empty: any): the kind's grid and column allow it and the
    // document is being edited. Puts the field's dataset into edit (insert
    // when it is empty) when it may.
    bool CanEditGridField(db::Field &field, const QString &tableName);
    // Enables the row commands and the VAT panel's buttons by the state.
    void updateGridState();
    void Lisarida1Click();
    void Salvestarida1Click();
    void Kustutarida1Click();
    void btLisaKaibemaksClick();
    void btKustutaKaibemaksClick();
    void mnuAsetaRetseptClick();

private:
    void connectGridCommands();
    // The grids' keys and presses; true when the event was taken.
    bool gridsEvent(QObject *watched, QEvent *event);
    void grReadColEnter(QTableView *grid);
    void grReadColExit();
    void grReadExit();
    // True when the key was a command of the grids.
    bool grReadKeyDown(QTableView *grid, int key, Qt::KeyboardModifiers modifiers);
    void grReadDblClick(QTableView *grid, int column);
    void grReadTitleClick(int section);
    void dsReadStateChange();
    // The current row's article column becomes the selected cell.
    void gridsStartRow();
    void chooseRowBatch(db::Field &field);
    // The data field of the grid's column; null when it shows none.
    db::Field *gridField(QTableView *grid, int column) const;
    bool gridEditable(QTableView *grid, int column) const;
    // Set by a drag of a row grid's column, cleared by every press in it.
    bool FGridColumnMoved = false;

    // ==== printing, PDF and e-invoice (ldokwinprint.cpp)
public:
    // The print data of the shown document, its VAT rows as the VAT grid
    // shows them; none unless the document is valid or when it is not found.
    std::unique_ptr<class TfmLDokPrinterData> CreatePrintData();
    // operation 1 prints (copies 0: asked), 2 previews; by the partner's
    // document language, or the alternative form an alternatives item chose.
    void PrintDoc(int operation, int copies);
    void Trki1Click() override;
    void Vaata1Click() override;
    // The five alternatives menus from the kind's extra print forms; a menu
    // without items is hidden.
    void BuildPrintMenus();
    // Empties the menu and puts in an item per extra print form of the kind,
    // in their order (the form's name, its id as the item's data); the menu
    // is visible exactly when it got items.
    static void FillAltPrintMenu(QMenu *menu, TDocDesc &desc, const std::function<void(QAction *)> &handler);
    // Runs the item's menu's command with the item's form, which is chosen
    // only while the command runs.
    void OnAltPrintOpClick(QAction *item);
    int AltPrintFormId() const { return FAltPrintFormId; }
    // The form a print of the document takes now: built in when the kind
    // names no main-language form; raises "Ei leidnud trükivormi".
    QByteArray PrintFormContent();
    // A plain invoice over the print data: seller and buyer, the number,
    // dates and reference, rows, VAT by rate, totals and the account to pay
    // to. The partner sells on a kind that expects payment (a purchase),
    // the company on any other.
    static QByteArray BuiltInPrintForm(bool partnerSells = false);

    bool ExportPdf(const QString &fileName, bool forMail) override;
    QString GetDefaultFileName(const QString &extension) override;
    QString GetMailSubject() override;
    QString GetMailRecipient() override;
    bool ResetMailFields() override;
    QString ExpandTemplate(const QString &templ, const QString &fileName) override;
    // The base's saved-PDF and mail actions go to the document's log.
    void AfterFileAction(int kind, const QString &text) override;
    // A row of the document's action log: 2 mailed, 3 printed, 4 previewed,
    // 5 saved to a file; below 5 the chosen alternative form is named.
    void LogAction(int code, const QString &text);
    // The enabling of the print, PDF and e-invoice commands by the state.
    void updatePrintState();
    // E-invoice of this document: "Salvesta faili" writes the file under its
    // default name, "Saada" sends it in the send mode kept in the item's
    // data; both tell the outcome in a box captioned with the window's
    // title.
    void mnuEArveSalvestaClick();
    void mnuEArveSaadaClick();
    void updateEInvoiceState();

    QMenu *mnuPDFAlt = nullptr, *mnuSaadaAlt = nullptr, *mnuSalvSaadaAlt = nullptr;

private:
    void connectPrintCommands();
    void runEInvoice(int mode, bool send);
    int FAltPrintFormId = 0;

    // ==== row import (ldokwinimport.cpp)
public:
    // Appends the rows of a text file (or the clipboard) as if typed into
    // the rows grid: all of them, or none when a line is refused.
    void mnuImpordiReadTxtClick();
    // "Impordi read..." is open in the editing states of a grid the user fills.
    void updateImportState();
    // The reader of the import, kept with the window so that the next import
    // starts from the file and format of the last one.
    class TEHTextFileImp *EHTextFileImp1 = nullptr;

private:
    void connectImportCommand();

    // ==== head lookups, totals, card payment information (ldokwinlookups.cpp)
public:
    // The lookup combos of warehouses, price list and terms.
    class TDBFieldLookupComboBox *dbluSihtLadu = nullptr, *dbluLahteLadu = nullptr, *dbluHinnakiri = nullptr,
                                 *dbluMakseTingimus = nullptr, *dbluTarneTingimus = nullptr;
    // What Alt+O on the partner, place and currency edits runs: the finder's
    // choice for the field until the window's own commands take their place.
    std::function<void()> FPartnerLookup, FPlaceLookup, FCurrencyLookup;

    // Alt+O in a head edit opens the lookup of its field; true when it did.
    bool DoSearchOnKeyDown(TDBEdit *edit, int key, Qt::KeyboardModifiers shift);
    void btOtsiProjektClick();
    void btOtsiLepingClick();
    void btOtsiAgentClick();
    void btOtsiPartKontIsikClick();
    // Drop-down of the lookup combos: the list reads enough rows to fill it.
    void GetDataOnLookupDropDown(QWidget *control);
    // Alt+O in a lookup combo opens the finder's choice for its field.
    void dbluMakseTingimusKeyDown(QWidget *control, int key, Qt::KeyboardModifiers shift);
    // Shows the document-currency totals unless the document is in the
    // base currency.
    void ShowCurrencyTotals();
    // Whether the document-currency totals are shown now.
    bool CurrencyTotalsShown() const { return FCurrencyTotalsShown; }
    void OnValKoodChange(db::Field &field);
    void OnWeightsChanged(warehouse::TdmLDokDesktop *sender);
    // Refreshes the card button from the document's card payments.
    void CardPaymentInfoText(warehouse::TdmLDokDesktop *module);
    void btKaardiMakseInfoClick();
    // The summary of card payments: the paid sum and the count of payments
    // that were not cancelled.
    static QString CardPaymentSummary(double paid, int count);

private:
    void connectLookupCommands();
    void attachLookupHandlers(warehouse::TdmLDokDesktop *module);
    void detachLookupHandlers(warehouse::TdmLDokDesktop *module);
    void rememberTotalVisibility();
    void chooseHeadValue(const QString &field, const std::function<QString(const QString &)> &choose);
    bool lookupHeadField(const QString &field, db::Transaction *transaction);

    // What the layout showed of each totals row, before any currency hid it.
    struct TTotalShown {
        bool Currency = false, Base = false, Twin = false;
    };
    std::vector<TTotalShown> FTotalShown;
    bool FTehValShown = true, FTotalsRemembered = false, FCurrencyTotalsShown = true;
    std::function<void(db::Field &)> FSavedValKoodChange;

    // ==== construction (ldokwindow.cpp)
private:
    void build();
    void buildMenus();
    void buildHead(QWidget *body);
    void buildHeadDates(QWidget *body);
    void buildHeadParties(QWidget *body);
    void buildHeadTexts(QWidget *body);
    void buildHeadTerms(QWidget *body);
    void buildHeadTransport(QWidget *body);
    // The head's controls, each bound to its field with the rest of the head.
    TDBEdit *headEdit(QWidget *panel, const char *name, const char *field, int width);
    TDBText *headText(QWidget *panel, const char *name, const char *field, int width);
    TDBFieldLookupComboBox *headLookup(QWidget *panel, const char *name, const char *field, int width);
    void headGroup(QHBoxLayout *row, const char *field, QLabel *label, QWidget *control,
        QWidget *button = nullptr, QWidget *trailing = nullptr);
    QWidget *headPanel(QWidget *body, const char *name, bool flowing = false);
    void buildBottom(QWidget *body);
    void buildBottomAreas();
    void buildTotals(QHBoxLayout *upper);
    void buildControlRow(QVBoxLayout *bottom);
    void bindControls(db::DataSet *head);
    void layoutByKind();
    bool layoutPohiandmed();
    bool layoutFixedPanels(QWidget *panel);
    // Shows or hides the group by its description; true when shown.
    bool layoutFieldGroup(const TFieldGroup &group);
    void layoutTotals();
    void layoutGrids();
    void layoutFooter();
    void takeTabPlace(QWidget *panel, bool shown);
    TFormControlDesc *control(const QString &field) const;
    TDocFormDesc *form() const;
    void releaseModule();
    QString expandTitle(const QString &title);

    warehouse::TdmLDokDesktop *FDesktop = nullptr;
    TDocDesc *FDesc = nullptr;
    std::function<void(warehouse::TdmLDokDesktop *)> FSavedRowsChanged;
    std::vector<TFieldGroup> FGroups;
    std::vector<TTotalRow> FTotals;
    // Every data control with its field, bound to the head together.
    std::vector<std::function<void(db::DataSet *)>> FHeadBinders;
    std::vector<std::pair<QLabel *, TDBText *>> FFooter;
    db::DataSetModel *FRowsModel = nullptr, *FVatModel = nullptr, *FExtraModel = nullptr;
    QList<QWidget *> FTabPanels;
    QString FFormTitle;
    int FHeadIdAtClose = 0;
    int FBottomHeight = 0;
    bool FCurrencyShown = false;
    bool FReleased = false;
};

namespace warehouse
{

// Installs the warehouse document window's makers into the router: opening
// a stored document, a new one of a kind and deleting one no window shows.
void InstallLDokWindow();

// For a window that shows a generator's new document: the full description
// of the module's document type and transaction kind. Raises when that kind
// is not loaded.
TDocDesc &LDokModuleDesc(const TdmLDokDesktop &module);
// Shows such a window active in the main window's area, or on its own when
// there is no main window; either way it goes when it is closed.
void ShowLDokWindowInMain(TfmLDokMDI &window);

} // namespace warehouse
