#pragma once

// "Koondarvete koostamine": the valid warehouse documents whose transaction
// kind names a consolidating kind and that no document has taken yet,
// grouped into the invoices they would make (partner, delivery place when
// asked, currencies, consolidating kind, special VAT arrangement), and the
// run that makes those invoices: every group, one group or one document.
// Each invoice is a new document of the consolidating kind in a warehouse
// document module of its own, with the rows of its documents merged in by
// the company database. The run either confirms the invoices at once or
// shows each one in a document window and goes on when the window closes.

#include "common/shell/mdibaas.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTableView;
class TEditBtn;
class TLaduFrame;

namespace db
{
class Database;
class DataSetModel;
} // namespace db

namespace warehouse
{
class TdmLDokDesktop;
}

class TfmKoondArveteKoostamine : public TfmMDIBaas
{
    Q_OBJECT
public:
    // Without a database the window works on the open company's.
    explicit TfmKoondArveteKoostamine(QWidget *owner = nullptr, db::Database *company = nullptr);
    ~TfmKoondArveteKoostamine() override;

    // --- components
    QLabel *lbPartner = nullptr;
    TEditBtn *edPartner = nullptr;
    QLabel *lbKuupaev = nullptr;
    QLineEdit *edKuupaev = nullptr;
    QCheckBox *cbTarnekohadEraldi = nullptr;
    QPushButton *btOtsi = nullptr;
    QPushButton *btPuhasta = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTableView *DBGrid1 = nullptr; // the groups
    QTableView *DBGrid2 = nullptr; // the documents of the current group
    QPushButton *btArvedKoigile = nullptr;
    QPushButton *btArvePartnerile = nullptr;
    QPushButton *btYksArve = nullptr;
    QPushButton *btAvaDokument = nullptr;

    db::Transaction trKoond;
    db::Query quPartnerid;
    db::Query quDokumendid;

    // --- the run
    struct TRunState {
        bool Running = false, Finished = false, Cancelled = false;
        bool AllGroups = false, WholeGroup = false;
        bool Confirm = false;
        int Action = 0; // TfmKoondArveGenParams::TPrintAction
        int Copies = 1;
        int Made = 0, Printed = 0, SavedPdf = 0, Mailed = 0;
        int FirstNr = 0, LastNr = 0;
        QString TargetDir;
    };
    const TRunState &Run() const { return m_run; }
    // The invoice date of the last run; kept while the window lives.
    rtl::TDateTime ArveKuupaev = 0;
    // Whether "Tarnekohad eraldi" was ticked at the last search.
    bool PlacesApart() const { return m_placesApart; }

    // Builds the two queries from the filters and opens the group list.
    void Search();
    // Asks the options and starts a run over every group, the whole current
    // group, or (neither) the current document alone.
    void StartRun(bool allGroups, bool wholeGroup);
    // Makes the invoice of the current group and moves on.
    void BuildNext();
    // A new invoice module of the consolidating kind with its head filled;
    // on an error nothing is left of it.
    std::unique_ptr<warehouse::TdmLDokDesktop> CreateInvoiceHead(const QString &kind, const QString &valKood,
        int partKohtId, int partId, const QString &pValKood, rtl::TDateTime kuup);
    // The invoice's totals and VAT groups follow its merged rows.
    static void RecalcInvoiceRows(warehouse::TdmLDokDesktop &module);
    // Shows the new invoice in a document window that tells the main window
    // when it is destroyed; the window takes the module over (module is then
    // empty). When no window can be made, module stays the caller's.
    void OpenInvoiceWindow(std::unique_ptr<warehouse::TdmLDokDesktop> &module);
    // A document window of the run was destroyed, leaving that head id (0:
    // the invoice was dropped).
    void AskCancel(int headId);
    // Ends the run and shows its summary.
    void FinishRun();

    // --- the base's operations
    QString GetFormKey() override;
    QString GetSettingsFile() override;
    void RestoreFormPos() override;
    void Refresh() override;

    // --- handlers
    void btOtsiClick() { Search(); }
    void btPuhastaClick();
    void edPartnerBtnClick();
    void DBGrid2DblClick();
    void btArvedKoigileClick() { StartRun(true, true); }
    void btArvePartnerileClick() { StartRun(false, true); }
    void btYksArveClick() { StartRun(false, false); }
    // Enter without modifier keys in a filter searches.
    void UpdateFilterOnKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void quPartneridAfterOpen();
    void quPartneridBeforeClose();
    void enableButtons(bool on);
    // Steps 2 to 7 of one invoice; the module being made stays in invoice
    // so that an error can cancel it.
    void buildInvoice(std::unique_ptr<warehouse::TdmLDokDesktop> &invoice);
    void postInvoice(warehouse::TdmLDokDesktop &invoice);
    // The run's extra action on a confirmed invoice: print, PDF, mail, each
    // counted when done; a mail that fails is told of and the run goes on.
    void outputInvoice(int headId, const QString &typeCode, const QString &kindCode);
    // Moves to the next group, or finishes the run after the last one.
    void advanceGroup();
    void waitForWindow(bool waiting);

    TRunState m_run;
    // Where the current group's invoice is mailed (empty: nowhere), and to
    // whom.
    QString m_mailTo, m_mailName;
    bool m_placesApart = false;
    db::DataSetModel *m_groups = nullptr;
    db::DataSetModel *m_documents = nullptr;
};

namespace warehouse
{

// The main window's "Koondarvete koostamine": the one window, made when
// there is none, in front.
TfmKoondArveteKoostamine *ShowKoondArved(TLaduFrame &main);

// Installs the menu command; Norvic's start calls it before its main window
// builds the menus.
void InstallKoondArved();

} // namespace warehouse
