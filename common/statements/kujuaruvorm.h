#pragma once

// The window of a computed designed statement: a header with the period and
// dimension texts and a grid of the shown rows in their bold and italic
// styles. A double click on a grouped row opens a further window on that
// row's detail rows; the text export can add those detail rows below their
// rows; printing goes through the statement's portrait or landscape layout.

#include "common/exchange/textexport.h"
#include "common/shell/mdibaas.h"

#include <QString>
#include <memory>
#include <vector>

class QLabel;
class QMdiArea;
class QMenu;
class QAction;
class QTableWidget;
class TAruMaster;
class TdmKujuAru;

// How a grid cell's text is drawn: sums to the right, the row number, the
// row text and a sum's literal text (an apostrophe and the text, shown
// without it) to the left; a text wider than its cell gets a marker at the
// cut: '>' at the right edge of a left text, '<' at the left edge of a
// right one.
struct TKujuCellLook {
    QString Text;
    bool Left = true;
    QChar Marker;
};
TKujuCellLook KujuCellLook(int column, const QString &text, int cellWidth, int textWidth);

class TfmKujuAruVorm : public TfmMDIBaas
{
    Q_OBJECT
public:
    // The window of the module's own statement owns the module; a window on
    // one row's details (statement given) leaves it to the window that owns
    // it. With neither the window stays empty.
    TfmKujuAruVorm(QWidget *owner, TAruMaster *statement, std::unique_ptr<TdmKujuAru> module);
    TfmKujuAruVorm(QWidget *owner, TAruMaster *statement, TdmKujuAru *module);
    ~TfmKujuAruVorm() override;

    QWidget *Panel1 = nullptr;
    QLabel *lbPeriood = nullptr;
    QLabel *lbVPeriood = nullptr;
    QLabel *lbProjekt = nullptr;
    QLabel *lbLeping = nullptr;
    QLabel *lbObjekt = nullptr;
    QLabel *lbEsitusVal = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QMenu *popGrid = nullptr;
    QAction *mnuCopyCellValue = nullptr; // "Kopeeri lahtri sisu lõikelauale"
    QAction *Ekspordi2 = nullptr; // "Ekspordi..."
    THDataTxtExport HDataTxtExport1;

    TAruMaster *Statement() const { return m_statement; }
    TdmKujuAru *Module() const { return m_module; }
    // The window shows the statement its module computed (not a row's
    // details).
    bool ShowsOwnStatement() const;
    // The font style of a grid row: bit 0 bold, bit 1 italic.
    quint8 RowStyle(int gridRow) const;
    QString LastClickedCell() const { return m_cellText; }

    // The answers last given to the export's questions, shared by all
    // statement windows of the program run.
    static bool LastWantedDetails;
    static bool LastWantedAllSums;

    void FillGrid();
    bool CanPrint() override;
    // The print setup over the statement's layout: landscape for more than
    // 8 columns. None after Cancel.
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool UsesLandscape() const;
    void ExportRows(bool toClipboard, const QString &fileName, bool allSums, bool details, bool append);
    void FormClose() override;

    // --- handlers
    void StringGrid1DblClick(int gridRow);
    // The right button on a cell: its text is remembered and, when there is
    // any, the cell popup opens at pos (grid viewport coordinates).
    void StringGrid1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void Ekspordi1Click(); // "Kopeeri lõikelauale"
    void Ekspordi2Click(); // "Ekspordi..."
    void mnuCopyCellValueClick();

    // Where drill-down windows open; the main window's area, or none.
    QMdiArea *Area() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void askExport();

    TAruMaster *m_statement = nullptr;
    TdmKujuAru *m_module = nullptr;
    std::unique_ptr<TdmKujuAru> m_ownedModule;
    std::vector<quint8> m_rowStyles;
    QString m_cellText;
};

// Opens the window of a computed module in the area (or on its own without
// one); the window owns the module from then on.
TfmKujuAruVorm *ShowKujuAruVorm(std::unique_ptr<TdmKujuAru> module, QMdiArea *area);
