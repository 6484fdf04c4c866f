#pragma once

// The credit-control window of a company that uses the warehouse: the base
// window with the debtor's partner details and the filters by customer
// manager and cooperation partner.

#include "common/subledger/creditctl.h"
#include "common/subledger/fieldgrid.h"
#include "common/subledger/kredvardata.h"

class QTabWidget;
class QTableView;
class TDBLookupComboBox;
class TDBText;

class TfmKredProbLadu : public TfmKredProbVorm, public TKredLaduVorm
{
    Q_OBJECT
public:
    TfmKredProbLadu(QWidget *owner, TdmOMReskMitukontot *module);
    ~TfmKredProbLadu() override;

    TDBLookupComboBox *dblcKliendiHaldurFilt = nullptr;
    TDBLookupComboBox *dblcKoostooPartnerFilt = nullptr;
    QTabWidget *PageControl1 = nullptr;
    TDBText *dbtNimi = nullptr;
    TDBText *dbtAadr = nullptr;
    TDBText *dbtTel = nullptr;
    TDBText *dbtTel2 = nullptr;
    TDBText *dbtFax = nullptr;
    TDBText *dbtEPost = nullptr;
    TDBText *dbtJuht = nullptr;
    TDBText *dbtVolaSeis = nullptr;
    TDBMemo *dbmKomment = nullptr;
    QTableView *grKontaktisikud = nullptr;

    void SetModule(TdmOMReskMitukontot *module) override;
    void RestoreFormPos() override;
    void FormCreate() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;

    int CustomerManagerKey() const override;
    QVariant CooperationPartnerKey() const override;

    // --- handlers
    void dblcKliendiHaldurFiltClick();
    void dblcKliendiHaldurFiltDropDown(QWidget *control);

protected:
    // A lookup box of the filter row with its label; a choice in it runs
    // the click handler.
    TDBLookupComboBox *AddFilterBox(const char *name, const QString &label, const char *key, const char *list,
        void (TfmKredProbLadu::*click)() = &TfmKredProbLadu::dblcKliendiHaldurFiltClick);
    void AddFilterControl(QWidget *control);

private:
    TdmOMReskKredLadu *laduModule() const;
    void unbindDetails();

    TdmOMReskKredLadu *m_boundLadu = nullptr;
    subledger::TFieldGrid *m_contacts = nullptr;
    QWidget *m_filters = nullptr;
};

namespace subledger
{

// Installs the warehouse window's maker and the chooser that gives a
// company that uses the warehouse the warehouse module.
void InstallWarehouseCreditControl();

} // namespace subledger
