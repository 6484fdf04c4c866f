#pragma once

// Balance confirmations "Saldoteatised": the conditions dialog, the window
// with the partners and their balances per currency, and the print setup of
// the letters. The module is in saldoteatisdata.h, the print data in
// saldoteatisprintdata.h.

#include "common/shell/mdibaas.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableView;
class TdmSaldoTeatis;
class TEditBtn;
class TfrAruParamsMem;
class TfmSaldoTeatisPrinterData;
class TSaveCompList;

namespace subledger
{
class TSubledgerGrid;

// Chooses a print form of a document class in either database, starting
// on the given one (own: the company's); true with the choice written
// back, false when nothing was chosen. The program installs it where the
// description windows are linked; until then the choice is refused.
using TPrintFormChooser
    = std::function<bool(QWidget *owner, int dokKlass, int &formId, bool &own, QString &name)>;
void SetPrintFormChooser(TPrintFormChooser chooser);
} // namespace subledger

// "Saldoteatise tingimused".
class TfmSaldoFilter : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSaldoFilter(QWidget *owner = nullptr);
    ~TfmSaldoFilter() override;

    QString EntryName; // the report type of the saved sets: "SALDOTEATISED"
    std::unique_ptr<TSaveCompList> SaveCompList;

    QLineEdit *edMeieVolaKontod = nullptr;
    QLineEdit *edNendeVolaKontod = nullptr;
    QLineEdit *edAllkontod = nullptr;
    TEditBtn *edArvestusKuup = nullptr;
    TEditBtn *edTagastusKuup = nullptr;
    QPushButton *btOtsiMeieKonto = nullptr;
    QPushButton *btOtsiNendeKonto = nullptr;
    QPushButton *btOtsiAllkonto = nullptr;
    QGroupBox *rgPartneiValik = nullptr;
    QGroupBox *gbSaldod = nullptr; // "Käsitletavad saldod"
    QCheckBox *cbMeieVolg = nullptr;
    QCheckBox *cbVolgMeile = nullptr;
    QGroupBox *rgSorteeri = nullptr;
    TfrAruParamsMem *frAruParamsMem1 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btPuhasta = nullptr;

    void RegisterParamControls();
    // "SALDOTEATISED" while the preference to save the search is ticked,
    // else empty: nothing is loaded from or saved to the settings.
    QString GetParamsEntry();
    QString GetParamsSection();
    // Shows every fault in one "Vead" box; false when there was any.
    bool CheckParams();
    bool UsesParamSets() { return true; }
    // With a list (a link's key=value lines): from it; else from the settings.
    void LoadParams(QStringList *list = nullptr);
    // With a list: its content replaced by the key=value lines; else into
    // the settings.
    void SaveParams(QStringList *list = nullptr);

    // The checked item of a radio group, -1 when none.
    static int ItemIndex(QGroupBox *group);
    static void SetItemIndex(QGroupBox *group, int index);

    void btOkClick();
    void btPuhastaClick();
    void edArvestusKuupExit(QLineEdit *edit);
    void edArvestusKuupBtnClick(QObject *sender);
    void btOtsiMeieKontoClick();
    void btOtsiNendeKontoClick();
    void btOtsiAllkontoClick();
    void OnParamsMemStateChange(TfrAruParamsMem *frame);
    void accept() override; // Enter: as OK

private:
    void build();
};

// "Saldoteatised": the partners above, our debts to the current one and
// its debts to us below, per currency.
class TfmSaldoTeatis : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmSaldoTeatis(QWidget *owner = nullptr);
    // Takes the module over.
    TfmSaldoTeatis(QWidget *owner, TdmSaldoTeatis *dataModule);
    ~TfmSaldoTeatis() override;

    QLabel *lbMeieVolaKontod = nullptr;
    QLabel *lbMeieNoudeKontod = nullptr;
    QLabel *lbAllkontod = nullptr;
    QLabel *lbArvestusKuupaev = nullptr;
    QLabel *lbTagastusKuupaev = nullptr;
    QTableView *grPartnerid = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *panAlumine = nullptr;
    QWidget *panMeieVolg = nullptr;
    QWidget *panVoladMeile = nullptr;
    QLabel *lbMeieVolad = nullptr; // "   Meie võlad"
    QLabel *lbVoladMeile = nullptr; // "   Võlad meile"
    QTableView *grMeieVolg = nullptr;
    QTableView *grVoladMeile = nullptr;
    subledger::TSubledgerGrid *dsPartnerid = nullptr;
    subledger::TSubledgerGrid *dsMeieVolg = nullptr;
    subledger::TSubledgerGrid *dsNendeVolg = nullptr;

    TdmSaldoTeatis *DataModule() const { return m_dm.get(); }
    void SetDataModule(TdmSaldoTeatis *dataModule);
    // The width of the "Meie võlad" part from the sides that are on.
    void ArrangePanels();

    void Refresh() override;
    void Print(int copies) override;
    void Preview() override;
    bool ExportPdf(const QString &fileName, bool forMail) override;
    void FormClose() override;

    // 1 print, 2 preview, 3 PDF into fileName; true when it was done.
    bool PrintLetters(int mode, const QString &fileName = QString());

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void releaseModule();
    void fillPrintData(TfmSaldoTeatisPrinterData &data, bool allPartners);
    std::unique_ptr<TdmSaldoTeatis> m_dm;
};

// "Printimise seaded" of the balance confirmations: the print form and
// whether all partners or the selected one print. Remembers both in the
// company settings file under the section given.
class TfmSaldoTeatisPrintSetup : public QDialog
{
    Q_OBJECT
public:
    TfmSaldoTeatisPrintSetup(QWidget *owner, const QString &section, bool &printAll, int iPrintOpt,
        TfmSaldoTeatisPrinterData *printerData);
    ~TfmSaldoTeatisPrintSetup() override;

    int FVormId = 0;
    bool FVormOma = false;
    QString FVormNimi;
    QString FSektsioon;
    TfmSaldoTeatisPrinterData *FPrinterData = nullptr;

    QLabel *lblTrykiVormNimi = nullptr;
    QPushButton *btValiTrykiVorm = nullptr;
    QGroupBox *rgTryki = nullptr; // "Kõik", "Valitud"
    QPushButton *btPrinter = nullptr;
    QPushButton *BitBtn1 = nullptr; // OK
    QPushButton *btCancel = nullptr;

    void btValiTrykiVormClick();
    void btPrinterClick();
    void BitBtn1Click();

private:
    void showFormName();
    bool &m_printAll;
    QString m_savedId;
    QString m_savedOma;
    std::unique_ptr<TSaveCompList> m_settings;
};

namespace subledger
{
// Copies the dialog's conditions into the module: both dates expanded and
// written dd.mm.yyyy, the texts as typed, the choices by index.
void SetSaldoTeatisSettings(TfmSaldoFilter &filter, TdmSaldoTeatis &module);
// The "Saldoteatised" command: the conditions (from the link's list when
// given, else as remembered), the module, and on partners found the window
// in the area under the key "SALDOTEATISED" with the conditions as its
// link keys. Nothing found: "Antud päringule vastab tühi aruanne". Answers
// the window, or nullptr when none opened; errors pass on with what was
// made freed.
TfmSaldoTeatis *RunSaldoTeatised(QWidget *owner, QMdiArea *area, QStringList *params = nullptr);
} // namespace subledger
