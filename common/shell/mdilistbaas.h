#pragma once

#include "common/shell/mdibaas.h"
#include "platform/rtl/datetime.h"

#include <vector>

class QPushButton;
class QTableView;
class QToolButton;
class TEditBtn;

namespace db
{
class DataSet;
class DataSetModel;
enum class DataSetState;
}

// The MDI window of one list with a filter panel on top and the buttons
// below; rows are added, changed and deleted in the grid itself unless a
// derived window opens a document window for them (OpenDocument). Prints
// and exports its grid. Closing frees the window.
class TfmMDIListBaas : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmMDIListBaas(QWidget *parent = nullptr);
    ~TfmMDIListBaas() override;

    QWidget *panButtons = nullptr;
    QPushButton *btLisa = nullptr;
    QPushButton *btKustuta = nullptr;
    QPushButton *btMuuda = nullptr;
    // The navigator: first, prior, next, last.
    QWidget *dbnavMaster = nullptr;
    QPushButton *btSalvesta = nullptr;
    QPushButton *btCancel = nullptr;
    QWidget *panFilter = nullptr;
    QPushButton *btOtsi = nullptr;
    QTableView *DBGrid1 = nullptr;
    QAction *msepAvaDokBefore = nullptr;
    QAction *mnuAvaDokument = nullptr;
    // The form's other data sources, in component order.
    std::vector<db::DataSet *> DataSources;

    // MasterDataSource: the dataset the grid shows.
    void SetMasterDataSet(db::DataSet *dataSet);
    db::DataSet *MasterDataSet() const { return m_master; }
    db::DataSetModel *MasterModel() const { return m_model; }
    // Read-only grids edit nothing in place (F2 neither).
    void SetGridReadOnly(bool readOnly);
    bool GridReadOnly() const;
    // Enter in the edit runs the filter.
    void AttachFilterEdit(QWidget *edit);
    // A filter edit whose button chooses a code of the lookup kind
    // (DoFilterSelection); the kind is kept as the edit's "Tag" property.
    void AttachFinderEdit(TEditBtn *edit, int lookupKind);
    // The condition of a date field over the range (a zero date leaves
    // that end open), as the finder writes it.
    QString DateRangeCondition(
        const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate);

    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    bool PdfAllowed() override;
    void Refresh() override;
    bool FormCloseQuery() override;
    void Trki1Click() override;
    void Vaata1Click() override;

    virtual void OpenQuery();
    virtual bool ConfirmDelete();
    virtual db::DataSetState GetMasterState();
    virtual void UpdateButtons(db::DataSetState state);
    virtual bool CanSortBy(QTableView *grid, const QString &field);
    virtual bool SortByPosition(QTableView *grid, const QString &field);
    virtual bool ApplyFilter();
    virtual bool OpenDocument(bool isNew);
    virtual void RunQuery();

    void btLisaClick();
    void btMuudaClick();
    void btKustutaClick();
    void btSalvestaClick();
    void btCancelClick();
    void btOtsiClick();
    void DBGrid1DblClick();
    void mnuAvaDokumentClick();
    void DBGrid1KeyDown(int key, Qt::KeyboardModifiers shift);
    void UpdateFilterOnKeyDown(QObject *sender, int key, Qt::KeyboardModifiers shift);
    // The finder button of a filter edit: chooses a code of the edit's
    // lookup kind for its text; a chosen code goes into the edit, its name
    // into the edit's hint.
    void DoFilterSelection(QObject *sender);
    // Typing on a read-only grid opens the quick search (a grid edited in
    // place takes its keys itself); true when the key was taken.
    bool DBGrid1KeyPress(const QString &typed);
    void DBGrid1TitleClick(int column);
    void DBGrid1ColumnMoved();
    // A mouse press on the grid's rows or on its titles.
    void DBGrid1MouseDown();

protected:
    void BeforeSettingsLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<db::DataSet *> allDataSets() const;
    void refreshButtons();

    db::DataSet *m_master = nullptr;
    // Derived windows often own the dataset as a member, gone before this
    // base is destroyed.
    std::weak_ptr<const void> m_masterLife;
    int m_observer = -1;
    db::DataSetModel *m_model = nullptr;
    QList<QObject *> m_filterEdits;
    bool m_columnMoved = false;
};
