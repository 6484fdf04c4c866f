#pragma once

// The window of one cash document ("Kassadok"): a view on a cash document
// module (TdmRDokDesktop) that counts its windows through UseCount. It is a
// single head without rows; the kind's cash screen form decides, when the
// window is made, which fields it shows, under which titles and whether
// they take input, and a hidden field takes no room.
//
// Data modules never include this header: the main window reaches the
// window through the router's makers of class 1 (InstallRDokWindow), and the
// cash finder prints through PrintDocument.

#include "common/shell/mdibaas.h"
#include "warehouse/mainwin/docrouter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;
class TDBEdit;
class TDBText;
class TDocFormDesc;
class TFormControlDesc;
class TLaduFrame;
class TfmRDokPrinterData;

namespace warehouse
{
class TdmRDokDesktop;
}

class TfmRDokMDI : public TfmMDIBaas, public warehouse::TLaduDocWindow
{
    Q_OBJECT
public:
    // The window counts itself as a user of the module; the module is freed
    // with its last window. desc is the kind's description, kept unchanged.
    TfmRDokMDI(QWidget *owner, warehouse::TdmRDokDesktop *module, TDocDesc *desc);
    ~TfmRDokMDI() override;

    // Binds the window to a module (one more user) and gives the module the
    // kind's cash flag and codes; with none it unbinds.
    void AttachDesktop(warehouse::TdmRDokDesktop *module);
    warehouse::TdmRDokDesktop *Desktop() const { return FDesktop; }

    // --- the router's view of the window
    QWidget *Widget() override { return this; }
    int DocClass() const override { return 1; }
    int HeadId() const override;
    TDocDesc &Desc() override;
    db::DataSet &Head() override;
    db::Transaction *DocTransaction() override;
    // Buttons and menus by the document's state.
    void UpdateState() override;
    int DeleteDocument(bool checkPeriod, QString &resultText) override;

    // STATE of the open head; -1 without a module.
    int DocState();

    // --- the base's operations
    QString GetDokTyyp() override;
    QString GetTehLiik() override;
    // The window's place is not kept between openings.
    void RestoreFormPos() override { }
    bool FormCloseQuery() override;
    void FormClose() override;
    // The window takes the size its shown panels need, whatever size a
    // window of its name had before.
    void FormCreate() override;

    // The caption the screen form's title gave, its tags expanded.
    QString FormTitle() const { return FFormTitle; }
    // The height the shown panels and the control panel take together.
    int ClientHeight() const { return FClientHeight; }

    // --- components
    QWidget *pnPohiandmed = nullptr, *pnPartner = nullptr, *pnMeieKassa = nullptr, *pnSihtKassa = nullptr,
            *pnSummaValuuta = nullptr, *pnSelgitus = nullptr, *pnViiteNumber = nullptr, *pnControl = nullptr;
    QLabel *lbDokNr = nullptr, *lbDokKuup = nullptr, *lbMaksustamisKuup = nullptr, *lbPartner = nullptr,
           *lbLahteKassa = nullptr, *lbSihtKassa = nullptr, *lbSumma = nullptr, *lbValuuta = nullptr,
           *lbSelgitus = nullptr, *lbViiteNumber = nullptr, *lbKrediteeritud = nullptr;
    TDBText *dblbDokNr = nullptr, *dblbPartNimi = nullptr, *dblbPartKood = nullptr,
            *dblbLahteKassaNimi = nullptr, *dblbSihtKassaNimi = nullptr, *dblbValNimi = nullptr,
            *dblbKrediteeritud = nullptr;
    TDBEdit *dbedDokKuup = nullptr, *dbedMaksustamisKuup = nullptr, *dbedPartID = nullptr,
            *dbedLahteKassaID = nullptr, *dedSihtKassaID = nullptr, *dbedSumma = nullptr,
            *dbedValuuta = nullptr, *dbedSelgitus = nullptr, *dbedViiteNumber = nullptr;
    QToolButton *btOtsiPartner = nullptr, *btOtsiLahteKassa = nullptr, *btOtsiSihtKassa = nullptr,
                *btOtsiValuuta = nullptr;
    QPushButton *btSobib = nullptr, *btCancel = nullptr, *btMuuda = nullptr;

    // --- the document menu's own items, after the base's
    QMenu *mnuTrykiAlt = nullptr, *mnuEelvaadeAlt = nullptr, *mnuPDFAlt = nullptr, *mnuSaadaAlt = nullptr,
          *mnuSalvSaadaAlt = nullptr;
    QAction *Kustuta1 = nullptr, *mnuSobib = nullptr, *mnuMuuda = nullptr, *mnuTyhista = nullptr,
            *KANNARESKONTRASSE1 = nullptr, *Avaalusdokument1 = nullptr;

    // The warehouse main window the window lives in, null outside one.
    TLaduFrame *MainLadu() const;

    // ==== confirming, cancelling, editing, deleting (rdokwinlife.cpp)
public:
    // Checks the period, the missing data and the currency, and confirms.
    void btSobibClick();
    // Drops the editing version; a new document goes with its window.
    void btCancelClick();
    // Opens a new editing version of the valid document.
    void btMuudaClick();
    // Deletes the document after the question and closes the window.
    void Kustuta1Click();
    // Posts the document's subledger rows again.
    void KANNARESKONTRASSE1Click();
    // Opens the base document in its own window.
    void Avaalusdokument1Click();
    // One line per missing value "Sobib" refuses to confirm without: the
    // date, the shown partner and cash desks, and the amount, shown or not.
    QStringList MissingData();
    // The message of a refused edit; empty for a code that has none.
    static QString EditResultText(int code);

    // ==== value lookups (rdokwinlife.cpp)
    void btOtsiPartnerClick();
    void btOtsiLahteKassaClick();
    void btOtsiSihtKassaClick();
    void btOtsiValuutaClick();
    // Alt+O in one of the four id edits opens its lookup; true when it did.
    bool DoSearchOnKeyDown(TDBEdit *edit, int key, Qt::KeyboardModifiers shift);

    // ==== printing and PDF (rdokwinprint.cpp)
public:
    // The print data of the shown document; none unless it is valid and
    // found.
    std::unique_ptr<TfmRDokPrinterData> CreatePrintData();
    // printOpt 1 prints, 2 previews. copies 0 asks for the count; a count
    // below 0 prints one copy without asking (the caller asked already).
    void PrintDocument(int printOpt, int copies);
    void Trki1Click() override;
    void Vaata1Click() override;
    // The five alternatives menus from the kind's extra print forms; a menu
    // without items is hidden.
    void BuildPrintMenus();
    // Runs the item's menu's command with the item's form, chosen only
    // while the command runs.
    void OnAltPrintOpClick(QAction *item);
    int AltPrintFormId() const { return FAltPrintFormId; }
    // The form a print takes now: the chosen alternative, else by the
    // partner's document language, else the built-in plain form when the
    // kind names none; raises "Ei leidnud trükivormi".
    QByteArray PrintFormContent();
    // A plain cash order over the print data, under the title.
    static QByteArray BuiltInPrintForm(const QString &title);
    // Whether the kind has a form to print: its own, or none named at all.
    bool HasPrintForm();

    bool ExportPdf(const QString &fileName, bool forMail) override;
    QString GetDefaultFileName(const QString &extension) override;

private:
    void connectPrintCommands();
    int FAltPrintFormId = 0;
    bool FPrintFormChecked = false, FHasPrintForm = false;

    // ==== construction (rdokwindow.cpp)
private:
    void build();
    void buildHeadDates(QWidget *body);
    void buildHeadParties(QWidget *body);
    void buildHeadAmount(QWidget *body);
    void buildHeadTexts(QWidget *body);
    void buildControl(QWidget *body);
    // The head's controls, each bound to its field with the rest of the head.
    TDBEdit *headEdit(QWidget *panel, const char *name, const char *field, int width);
    TDBText *headText(QWidget *panel, const char *name, const char *field, int width);
    QWidget *headPanel(QWidget *body, const char *name);
    void buildMenus();
    void connectCommands();
    void bindControls(db::DataSet *head);
    void layoutByKind();
    TFormControlDesc *control(const QString &field) const;
    TDocFormDesc *form() const;
    QString expandTitle(const QString &title);
    void releaseModule();
    void closeWindow();
    // Writes what a list chose through the module.
    void chooseInto(const QString &field, const QString &chosen);

    warehouse::TdmRDokDesktop *FDesktop = nullptr;
    TDocDesc *FDesc = nullptr;
    std::vector<std::function<void(db::DataSet *)>> FHeadBinders;
    QString FFormTitle;
    int FClientHeight = 0;
    bool FReleased = false;
};

namespace warehouse
{

// Installs the cash document window's makers into the router (class 1):
// opening a stored document, a new one of a kind and deleting one that no
// window shows. Once, at the program's start.
void InstallRDokWindow();

} // namespace warehouse
