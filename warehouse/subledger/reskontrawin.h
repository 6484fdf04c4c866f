#pragma once

// The windows of the warehouse subledger: the several-partners window that
// the menu opens for one side, the one-partner window a posting shows, the
// debt and receipt dialogs, and the dialog of the dates up to which each
// side is in order. The lists and the allocation checks are the module's
// (laoreskontra.h); the windows hold it while they show it.

#include "common/shell/mdibaas.h"
#include "warehouse/subledger/laoreskontra.h"

#include <QDialog>
#include <QMdiArea>
#include <QPointer>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableView;
class TLaduFrame;

namespace db
{
class DataSet;
class DataSetModel;
}

// The body of both subledger windows: the debts, the receipts, their
// allocations and the allocation editor.
class TfrReskontraVormiSisu : public QWidget
{
    Q_OBJECT
public:
    explicit TfrReskontraVormiSisu(QWidget *parent);
    ~TfrReskontraVormiSisu() override;

    void SetModule(TdmReskontraKanne *module);
    TdmReskontraKanne *GetModule() const { return m_module; }
    void OpenLists(int parts, int partId, const QString &kood, const QString &nimi, bool withDebt,
        bool withFree, const QString &valKood, bool allPartners);
    QString GetTitle() const;

    // The proposal: the most of the current debt that the current receipt
    // covers, in each row's own currency.
    void RecalcProposal();
    void AfterOpen();
    // 1 browsing, 2 editing an allocation.
    void SetState(int state);
    int State() const { return m_state; }
    virtual void UpdateControls();
    double Covered() const { return m_covered; }
    double Used() const { return m_used; }

    QCheckBox *cbVolgAinultJaagiga, *cbVolgTahtaegSaabunud, *cbMaksedAinultJaagiga;
    QPushButton *btLisaVolg, *btKustutaVolg, *btVolgMuuda, *btVarskendaVolad;
    QPushButton *btLisaLaekumine, *btKustutaLaekumine, *btMakseMuuda, *btVarskendaMaksed;
    QTableView *grVolad, *grMaksed, *grJagunemised;
    QWidget *panVoladMaksed;
    QLabel *lbKatteks, *lbLaekMaha;
    QLineEdit *edKatteks, *edLaekumisestMaha, *edSelgitus;
    QPushButton *btMoodusta, *btKustuta, *btEditJagunemine, *btPostJagunemine, *btCancelJagunemine;
    QSplitter *splVasak, *splParem;

    // Opens a row's source document; set by the window's opener.
    std::function<void(int alusDokId, int alusDokLiik)> OpenDocument;

    void btMoodustaClick();
    void btEditJagunemineClick();
    void btPostJagunemineClick();
    void btCancelJagunemineClick();
    void btKustutaClick();
    void btLisaVolgClick();
    void btVolgMuudaClick();
    void btKustutaVolgClick();
    void btLisaLaekumineClick();
    void btMakseMuudaClick();
    void btKustutaLaekumineClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildAllocationEditor(QWidget *parent);
    void connectControls();
    void setAmounts(double covered, double used);
    bool readAmounts();
    void editRow(bool debt, bool adding);
    void run(const std::function<void()> &action);

    TdmReskontraKanne *m_module = nullptr;
    db::DataSetModel *m_volad, *m_maksed, *m_jagunemised;
    double m_covered = 0, m_used = 0;
    double m_debtRate = 0, m_receiptRate = 0;
    int m_state = 1;
};

// "Reskontra jagunemine": a subledger window over one module, which it
// holds while it shows it.
class TfmReskontraKanne : public TfmMDIBaas, public IReskontraForm
{
    Q_OBJECT
public:
    explicit TfmReskontraKanne(QWidget *parent = nullptr);
    ~TfmReskontraKanne() override;

    QWidget *Panel1;
    QSplitter *Splitter1;
    TfrReskontraVormiSisu *frReskontraVormiSisu1;

    virtual void SetDataModule(TdmReskontraKanne *module);
    void AfterPosting() override { }
    virtual void OpenLists(int parts);
    void PartnerChanged() override { }
    void UpdateControls() override;
    void ShowForm() override;
    void RestoreFormPos() override;
    TdmReskontraKanne *Module() const { return frReskontraVormiSisu1->GetModule(); }

    // Where a posting's one-partner window is shown; set by the program.
    static QPointer<QMdiArea> Area;
};

class TfmReskontraKanneYhele : public TfmReskontraKanne
{
    Q_OBJECT
public:
    explicit TfmReskontraKanneYhele(QWidget *parent = nullptr);
    QLabel *lbFirmaAndmed;
    void AfterPosting() override;
};

class TfmReskontraKanneMitmele : public TfmReskontraKanne
{
    Q_OBJECT
public:
    explicit TfmReskontraKanneMitmele(QWidget *parent = nullptr);
    ~TfmReskontraKanneMitmele() override;

    QLineEdit *edID, *edKood, *edNimi;
    QCheckBox *cbFirmadAinultVolaga, *cbFirmadAinultEttemaksuga;
    QPushButton *btOtsiFirmad;
    QTableView *grFirmad;
    QWidget *panFirmad;
    QAction *mnuNaitaKoikPartnerid, *mnuKoostaPartnerileMk;

    void SetDataModule(TdmReskontraKanne *module) override;
    void OpenLists(int parts) override;
    void PartnerChanged() override;
    void UpdateControls() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void mnuKoostaPartnerileMkClick();

    // Writes a reminder letter for the partner; set by the program when it
    // has reminder letters.
    static std::function<void(int partId, const QString &nimi)> GenerateReminders;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::DataSetModel *m_firmad;
};

// The debt and receipt dialogs over the current row of a list.
class TfmResEditBaas : public QDialog
{
    Q_OBJECT
public:
    TfmResEditBaas(QWidget *parent, bool debt);
    virtual void SetDataSource(db::DataSet *dataSet);
    void SetAmountEditable(bool editable);
    void accept() override;

    QLineEdit *edDOK_KUUP, *edRES_KUUP, *dbedDOK_SUMMA, *edVAL_KOOD, *edDOK_TEG_NIMI, *edDOK_TEG_NR,
        *edKLIENDI_VIIDE, *edSELGITUS, *edLEPING_ID, *edDOK_KOKKU_SUMMA, *dbedSummaKaks;
    QRadioButton *rbOpt1, *rbOpt2;
    QCheckBox *cbTulemuspalgaAlus = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the typed values into the row; false, with the reason shown,
    // when one is no value of its field.
    bool store();

    db::DataSet *m_ds = nullptr;
    bool m_debt;
    bool m_amountEditable = true;
};

class TfmResEditVolg : public TfmResEditBaas
{
    Q_OBJECT
public:
    explicit TfmResEditVolg(QWidget *parent)
        : TfmResEditBaas(parent, true)
    {
    }
};

class TfmResEditLaek : public TfmResEditBaas
{
    Q_OBJECT
public:
    explicit TfmResEditLaek(QWidget *parent)
        : TfmResEditBaas(parent, false)
    {
    }
};

// "Reskontrad korrastatud kuupaevani".
class TfmReskontradKorras : public QDialog
{
    Q_OBJECT
public:
    explicit TfmReskontradKorras(QWidget *parent);
    QLabel *lbOstuKuupaev, *lbMyygiKuupaev;
    QLineEdit *edUusOstuKuupaev, *eduusMyygiKuupaev;
    QPushButton *btSalvesta, *btSulge;
    QDate OstuKuupaev, MyygiKuupaev;
    void btSalvestaClick();
};

// Opens the several-partners window of a side (1 purchases, 2 sales).
TfmReskontraKanneMitmele *ShowReskontra(TLaduFrame &main, int mode);

// The menu's subledger commands and the posting's one-partner window.
void InstallWarehouseSubledgerWindows();
