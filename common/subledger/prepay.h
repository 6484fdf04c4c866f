#pragma once

// The prepayments window "Ettemaksud" and its filter "Ettemaksude otsimise
// filter": for one account the balances that stand on the chosen side (a
// debit balance on payables is an advance paid, a credit balance on
// receivables one received), with the journal rows of the current balance
// below. The module is in prepaydata.h, the print in prepayprint.h.

#include "common/reportfilters/filters.h"
#include "common/shell/mdibaas.h"

#include <QStringList>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QMdiArea;
class QSplitter;
class QTableView;
class TdmEttemaksud;

namespace subledger
{
class TSubledgerGrid;
}

// "Ettemaksude otsimise filter".
class TfmEttemaksuFilter : public TfmBaasFilAkVal
{
    Q_OBJECT
public:
    explicit TfmEttemaksuFilter(QWidget *owner);
    TfmEttemaksuFilter(QWidget *owner, const QString &entryName);

    QCheckBox *cbArvedEraldi = nullptr; // "Arved eraldi"
    QGroupBox *rdKusSaldo = nullptr; // "Saldo": 0 "Deebetis", 1 "Kreeditis"

    int KusSaldo() const;
    void SetKusSaldo(int index);
    // Copies the conditions into the module, the dates expanded.
    void FillModule(TdmEttemaksud &module) const;

    void RegisterParamControls() override;
    // The sub-account bounds must be whole numbers and the currency a code.
    bool CheckParams(QStringList &messages) override;
    // The report reads every account when none is given.
    bool KontoRequired() override;
    bool UsesEsitusValuuta() override;

protected:
    TfmEttemaksuFilter(QWidget *owner, const QString &entryName, const QString &caption, DeferInit);
};

// "Ettemaksud": the balances above, the rows of the current one below.
class TfmEttemaksud : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmEttemaksud(TdmEttemaksud *dataModule, QWidget *owner = nullptr);
    ~TfmEttemaksud() override;

    QTableView *grHead = nullptr;
    QTableView *grRead = nullptr;
    QSplitter *Splitter1 = nullptr;
    QAction *mnuAvaKanne = nullptr;

    TdmEttemaksud *DataModule() const { return m_dm.get(); }

    // Takes the module over and binds the grids to its balances and rows.
    void SetData(TdmEttemaksud *dataModule);
    // Opens the journal entry of the current row.
    virtual void AvaKanne();

    void Refresh() override;
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void FormClose() override;

private:
    void unbind();
    // The balances' columns in the order the window shows them.
    void arrangeHeadColumns();

    subledger::TSubledgerGrid *m_head = nullptr;
    subledger::TSubledgerGrid *m_rows = nullptr;
    std::unique_ptr<TdmEttemaksud> m_dm;
    QMetaObject::Connection m_rowsSwitch;
};

namespace subledger
{

// The settings key of the prepayments filter and window.
inline const QString kPrepaymentsKey = QStringLiteral("ETTEMAKSUD");

// The prepayments as the main window's command opens them: the filter with
// the user's two preference boxes (either may be null: nothing is kept),
// its values from the link's parameters when given, else as saved; on OK
// the module and the window, shown in the area (alone without one). None
// when the filter is cancelled or nothing matches; an error while the
// window is being made frees what was made and reaches the caller.
TfmEttemaksud *RunPrepayments(QCheckBox *saveBox, QCheckBox *separateBox, QMdiArea *area,
    const QStringList *linkParams = nullptr, QWidget *owner = nullptr);

} // namespace subledger
