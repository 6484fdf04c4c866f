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

class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class QWidget;
class QAction;
class QMenu;
class TDBEdit;
class TfmMainLadu;
class TDBText;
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
    TfmMainLadu *MainLadu() const;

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
private:
    void connectStateCommands();

    // ==== confirming, cancelling, editing, deleting, extra costs (ldokwinlife.cpp, ldokwinextra.cpp)
public:
    // The document's state; -1 without a module.
    int DocState();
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
private:
    void connectGridCommands();

    // ==== printing, PDF and e-invoice (ldokwinprint.cpp)
public:
private:
    void connectPrintCommands();

    // ==== row import (ldokwinimport.cpp)
public:
private:
    void connectImportCommand();

    // ==== head lookups, totals, card payment information (ldokwinlookups.cpp)
public:
private:
    void connectLookupCommands();

    // ==== construction (ldokwindow.cpp)
private:
    void build();
    void buildMenus();
    void buildHead(QWidget *body);
    void buildBottom(QWidget *body);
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

} // namespace warehouse
