#pragma once

// The subledger over several accounts: its filter "Reskontra" and the window
// that shows one module per partner, with the partner's contracts, debt
// accounts, claims and payments and the customer summary. The module is in
// multiacctdata.h; the window does not own it, the module goes when its last
// window lets it go.

#include "common/subledger/fieldgrid.h"
#include "common/subledger/multiacctdata.h"
#include "common/subledger/subledger.h"

#include <QHash>
#include <QStringList>

class QCheckBox;
class QIdentityProxyModel;
class QLabel;
class QListWidget;
class QMdiArea;
class QTableView;

// "Reskontra".
class TfmOMResMituKontotFil : public TfmOMResFil
{
    Q_OBJECT
public:
    explicit TfmOMResMituKontotFil(QWidget *owner);
    TfmOMResMituKontotFil(QWidget *owner, const QString &entryName);

    QLineEdit *edViivis = nullptr; // "Viivisemäär (%/päevas) :"
    QLineEdit *edMurdePaevad = nullptr; // "Analüüside murdepunktide päevad(15,39):"

    // The rate typed, 0 when empty.
    double Viivis() const;

    void RegisterParamControls() override;
    bool AlgKuupRequired() override;
    // The rate must be a number and the break days whole numbers.
    bool CheckParams(QStringList &messages) override;

protected:
    TfmOMResMituKontotFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

class TfmOMReskMintuKontot : public TfmMDIBaas, public TMitukontotVorm
{
    Q_OBJECT
public:
    explicit TfmOMReskMintuKontot(QWidget *owner = nullptr);
    ~TfmOMReskMintuKontot() override;

    QListWidget *ListBox1 = nullptr;
    QTableView *DBGrid1 = nullptr; // the partners
    QTableView *DBGrid2 = nullptr; // the contracts
    QTableView *DBGrid3 = nullptr; // the debt accounts
    QTableView *DBGrid4 = nullptr; // the claims and payments
    QTableView *DBGrid5 = nullptr; // the customer summary
    QLabel *lbLepingud = nullptr;
    QLabel *lbKontod = nullptr;
    QLabel *lbKoond = nullptr;
    QLabel *lbKaibed = nullptr;
    QAction *Avakanne1 = nullptr;

    // Shows the module, or lets the one shown go (none).
    void SetModule(TdmOMReskMitukontot *module);
    TdmOMReskMitukontot *Module() const { return m_module; }
    void BindMitukontot(TdmOMReskMitukontot *module) override { SetModule(module); }

    // The parameter lines as the window lists them.
    QStringList ParamLines() const;

    bool PrepareExport(TBaasTxtExport &exporter) override;
    void FormClose() override;
    void Trki1Click() override;
    void Vaata1Click() override;
    void DBGrid4DblClick();

private:
    using TGrid = subledger::TFieldGrid;
    void unbindGrids();

    TdmOMReskMitukontot *m_module = nullptr;
    QList<TGrid *> m_grids;
};

namespace subledger
{

// The settings entries of the two sides.
inline const QString kMultiAccountSalesKey = QStringLiteral("MYYGIRESK_MITUKONTOT");
inline const QString kMultiAccountPurchasesKey = QStringLiteral("OSTURESK_MITUKONTOT");

// Lets the finance module make this window as its subledger window.
void InstallMultiAccountWindow();

// The main window's command: the filter with the user's two preference
// boxes (either may be null), its values from the link's parameters when
// given; on OK the module of the company's variant built for the side (1
// sales, 0 purchases) and its window in the area (alone without one). None
// when the filter is cancelled; when building fails the module is freed and
// the error reaches the caller.
TfmOMReskMintuKontot *RunMultiAccountSubledger(int kind, QCheckBox *saveBox, QCheckBox *separateBox,
    QMdiArea *area, const QStringList *linkParams = nullptr, QWidget *owner = nullptr);

} // namespace subledger
