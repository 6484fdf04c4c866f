#pragma once

// The print-form designer: the window in which the print form of a
// document class is edited over the datasets of the class's printer-data
// module, and stored back into its row of TRYKIVORMID (common or company
// database), into another row, or into a file.

#include "common/designers/printdesignerprops.h"
#include "common/designers/printdesignersurface.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QIODevice;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class TDescStorage;
class TStorageKeeper;
class TfmBaasPrinterData;
enum class TDescPlace;

// The file extension of the print forms of a document class ("*.*" where a
// class has none of its own; empty from class 20 on).
QString PrintFormExtension(int dokKlass);

// The designer window as such: menus, tool bars, the element and data
// lists, the page with its rulers, the property panel and the status line
// around one TQRepDesigner. An MDI child; closing it frees it.
class TReportDesignerForm_e_pas : public QWidget
{
    Q_OBJECT
public:
    explicit TReportDesignerForm_e_pas(QWidget *owner = nullptr);
    ~TReportDesignerForm_e_pas() override;

    // Puts the window into the area and shows it; the frame is freed with
    // the window when it closes.
    QMdiSubWindow *ShowInMdiArea(QMdiArea *area);

    // --- components
    TQRepDesigner *QRepDesigner1 = nullptr;
    TDesignQuickReport *QuickReport = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    TDesignRuler *HorizontalRuler = nullptr;
    TDesignRuler *VerticalRuler = nullptr;
    TDesignPropertyPanel *PropertyPanel = nullptr;
    QTreeWidget *ElementList = nullptr;
    QTreeWidget *DataList = nullptr;
    QTabWidget *ElementTabs = nullptr;
    QSplitter *Splitter1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPosition = nullptr;
    QLabel *StatusElement = nullptr;
    QComboBox *cbZoom = nullptr;
    QVBoxLayout *TopLayout = nullptr; // above the body: a derived window's own controls

    QMenuBar *MainMenu1 = nullptr;
    QMenu *Fail1 = nullptr;
    QMenu *Redigeerida1 = nullptr;
    QMenu *VaataMenu = nullptr;
    QMenu *Aruanne1 = nullptr;
    QMenu *Abi1 = nullptr;
    QAction *Uus1 = nullptr; // "&Uus..."
    QAction *Ava1 = nullptr; // "&Ava...originaal"
    QAction *Salvesta1 = nullptr; // "&Salvesta"
    QMenu *Salvestanimega1 = nullptr; // "Salvesta nimega"
    QAction *Salvestauuena1 = nullptr; // "Sa&lvesta uuena..."
    QAction *Vaata1 = nullptr; // "&Vaata": the preview
    QAction *Trki1 = nullptr; // "&Trüki"
    QAction *Printeriseaded1 = nullptr; // "Printeri seaded"
    QAction *Valja1 = nullptr; // "Väl&ja"
    QAction *Kustuta1 = nullptr;
    QAction *LisaTekst1 = nullptr;
    QAction *LisaAndmevali1 = nullptr;
    QAction *LisaAvaldis1 = nullptr;
    QAction *LisaSysteemivali1 = nullptr;
    QAction *LisaKujund1 = nullptr;
    QAction *LisaPilt1 = nullptr;
    QMenu *LisaRiba1 = nullptr;
    QAction *AruandeSeaded1 = nullptr;
    QAction *Andmestikud1 = nullptr;
    QAction *ToolBarSwitch = nullptr;
    QAction *ElementPanelSwitch = nullptr;
    QAction *PropertyPanelSwitch = nullptr;
    QAction *ElementListSwitch = nullptr;
    QAction *ZoomIn1 = nullptr;
    QAction *ZoomOut1 = nullptr;
    QAction *Abi2 = nullptr;

    QToolBar *ToolBar1 = nullptr;
    QToolBar *ElementPanel = nullptr;
    QAction *NewSpeedButton = nullptr;
    QAction *LoadSpeedButton = nullptr;
    QAction *SaveSpeedButton = nullptr;
    QAction *PreviewSpeedButton = nullptr;
    QAction *PrintSpeedButton = nullptr;
    QAction *SelectAllSpeedButton = nullptr; // "Vali kõik alamelemendid"

    // --- stock handlers
    virtual void NewSpeedButtonClick();
    virtual void LoadSpeedButtonClick();
    virtual void SaveSpeedButtonClick();
    virtual void Salvestauuena1Click();
    void PreviewSpeedButtonClick();
    void PrintSpeedButtonClick();
    void Printeriseaded1Click();
    void SelectAllSpeedButtonClick();
    void Abi2Click();

    // The element of the data list: a DBText bound to the field on the
    // current band.
    void AddDataField(const QString &dataSet, const QString &field);
    // The close question; false keeps the window open.
    virtual bool FormCloseQuery();
    virtual void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Runs a handler at the window boundary: errors become "Viga" boxes.
    void guarded(const std::function<void()> &action);
    QAction *addHandler(
        QMenu *menu, const char *name, const QString &text, const std::function<void()> &handler);
    // The stored bytes of the layout; a layout that breaks the rules is
    // shown as "Vigane trükivorm" and gives an empty array.
    QByteArray CheckedLayout();
    // The file the stock handlers load from and save to.
    QString StockFileName;
    // The datasets of the database owner in the data list.
    void refreshDataList();

private:
    void buildWindow();
    void buildMenus();
    void buildToolBars();
    void refreshElementList();
    void refreshStatus();
    void dataListExpanded(QTreeWidgetItem *item);
    bool m_refreshingList = false;
};

// "Dokumendi trükivorm": the print form of one document class.
class TReportDesignerForm_e_cpp : public TReportDesignerForm_e_pas
{
    Q_OBJECT
public:
    // The window owns the printer-data module and makes it the designer's
    // database owner.
    TReportDesignerForm_e_cpp(QWidget *owner, int dokKlass, std::unique_ptr<TfmBaasPrinterData> printerData);
    ~TReportDesignerForm_e_cpp() override;

    // The main window's refresh after a print form was written into a
    // database; whoever provides it installs it at start-up.
    static std::function<void()> &OnTyypLausendidChanged();

    QLabel *lbVormiNimi = nullptr;
    QLineEdit *edVormiNimi = nullptr; // "Nimi:"
    QAction *Faili1 = nullptr;
    QAction *ldisesseandmebaasi1 = nullptr; // "Üldisesse andmebaasi"
    QAction *Firmaandmebaasi1 = nullptr; // "Firma andmebaasi"

    std::unique_ptr<TfmBaasPrinterData> PrinterData;
    QString FormName;
    int DokKlass = 0;
    std::unique_ptr<TStorageKeeper> Keeper;

    virtual QString GetContentField();
    virtual QString GetNameField();
    static int StorageKind();

    // The live row id of the database (or with historyId above 0 that
    // history row, kept as the live row's form) of this window's class. No
    // such row: "Ei leia sobivat kirjeldust andmebaasis" and false; a
    // layout that cannot be read is shown and gives false. The place moves
    // only when the form was loaded.
    bool LoadFromDatabase(TDescPlace place, int id, int historyId = 0);
    // Writes into the existing row id of the database. A stored name that
    // differs and a row that someone else saved since it was read here are
    // asked about; a refusal or a failure is shown and leaves the place
    // where it was. A common form stored into the company database offers
    // to move the kinds that use it.
    bool SaveToDb(TDescPlace place, int id);
    void SaveToStream(QIODevice &stream);
    void LoadFromStream(QIODevice &stream);
    bool SaveToFile();
    bool SaveToFileAs();
    void SetFormName(const QString &name);
    void UpdateCaption();
    TDescStorage &Storage();

    // --- handlers
    void edVormiNimiChange();
    void QRepDesigner1SaveReport(QStringList &userData);
    void QRepDesigner1LoadReport(const QStringList &userData);
    void Faili1Click();
    void ldisesseandmebaasi1Click();
    void Firmaandmebaasi1Click();
    void SaveSpeedButtonClick() override;
    // "&Salvesta" as a result: true when the form was written.
    bool SaveInPlace();
    bool FormCloseQuery() override;

private:
    // expectedName: the name the target row may hold without a question.
    bool saveToDb(TDescPlace place, int id, const QString &expectedName);
    void saveUnderName(TDescPlace place);
    bool writeFile(TStorageKeeper target, const QByteArray &bytes);
    std::unique_ptr<TDescStorage> m_storage;
    // The name of the form in its row as last read or written there.
    QString m_storedName;
};

// Makes a new printer-data module of one document class.
using TPrinterDataMaker = std::function<std::unique_ptr<TfmBaasPrinterData>()>;

// The print data of a class whose datasets live in a library above the
// designers (the reminder letters, the Intrastat report): that library's
// install gives its maker here as the program starts. An empty maker takes
// the class back. The classes the designers know themselves keep their own
// print data whatever is given for them.
void RegisterPrinterData(int dokKlass, TPrinterDataMaker maker);

// The printer-data module of a document class (1 cash, 2 warehouse, 3 price
// lists, 6 special prices, 9 tax notices, 10 pay cards, 11 pay orders, and
// any class given to RegisterPrinterData); none for any other class.
std::unique_ptr<TfmBaasPrinterData> CreatePrinterData(int dokKlass);
// A new designer window over a new printer-data module of the class; none
// for a class without one.
std::unique_ptr<TReportDesignerForm_e_cpp> CreatePrintFormDesigner(int dokKlass);
// The designer on a stored form of the class: none when the class has no
// printer data or the form could not be loaded (the user was told why).
std::unique_ptr<TReportDesignerForm_e_cpp> OpenPrintFormDesigner(int dokKlass, TDescPlace place, int id);
