#pragma once

// The window of one stock-count act: the act's head, the row filter, the
// grid of its rows and the buttons. The first-stage window confirms the
// count into surplus and shortage documents; the second-stage window
// (invaktteine.h) works the count through row by row.

#include "common/shell/mdibaas.h"
#include "warehouse/stockcount/invaktdata.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class QBoxLayout;
class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStyleOptionViewItem;
class QTableView;
struct TInvNewCountParams;

namespace db
{
class DataSetModel;
}

// A column of the row grid: the field and whether the user may type in it.
struct TInvGridColumn {
    const char *field;
    bool readOnly;
};

// "Inventuuri lugemisakt": the common base of both stage windows, never
// shown by itself. It owns the act data; the data's document operations
// reach back through IInvAktWindow.
class TfmInvAktMDI : public TfmMDIBaas, public IInvAktWindow
{
    Q_OBJECT
public:
    // actType 1 or 2, given by the stage window. With isNew and the
    // new-count parameters the window makes the new act from them (head,
    // article selection and rows committed together) and closes the
    // dialog; otherwise it opens the act actId. An error while a new act is
    // made reaches the caller, and nothing of the act stays.
    TfmInvAktMDI(QWidget *owner, int actType, QDialog *newCountDialog, const TInvNewCountParams *newCount,
        bool isNew, int actId);
    ~TfmInvAktMDI() override;

    // The stage window builds its controls, then calls this once: it binds
    // the grid with GridColumns(), opens the rows and runs UpdateActControls.
    void FinishConstruction();

    std::unique_ptr<TdmInvAktData> InvAktData;
    const int ActType;

    int GetInvPaisId() const;
    // KINNITATUD of the open head (0 when empty).
    int ActState() const;
    // Posts the row being edited or inserted, if any.
    void PostPendingRow();

    // --- header panel (read only, from the head)
    QLabel *lblLadu = nullptr, *lblInvNimi = nullptr, *lblArvKuup = nullptr, *lblSeisund = nullptr,
           *lblKoostatud = nullptr, *lblKoostaja = nullptr, *lblValuuta = nullptr;
    QLineEdit *lblArtikliTingim = nullptr; // "Algtingimused:", read only

    // --- filter panel, group "Otsi artiklid"
    QGroupBox *gbOtsi = nullptr;
    // Where a stage window adds its own filter controls, after the base's.
    QBoxLayout *FilterExtras = nullptr;
    QLineEdit *edArtKood = nullptr, *edArtNimi = nullptr;
    QPushButton *btOtsi = nullptr;
    QCheckBox *cbKogusPuudub = nullptr, *cbHindPuudub = nullptr, *cbKogusVale = nullptr;

    // --- grid and buttons
    QTableView *ReadDBGrid = nullptr;
    db::DataSetModel *ReadModel = nullptr;
    // The button bar; a stage window adds its buttons to it.
    QBoxLayout *ButtonBar = nullptr;
    QPushButton *btPrint = nullptr, *btLisaArtikkel = nullptr, *btKustutaArtikkel = nullptr,
                *btTyhista = nullptr, *btKinnitaTeeLaoDok = nullptr, *btNaitaLaoDok = nullptr;

    // --- the slots of the stage windows
    // Enables the controls by the act state and sets the caption.
    virtual void UpdateActControls();
    // The remove button's caption by the current row.
    virtual void UpdateRowControls();
    virtual bool CanCancelAct(bool ask);
    virtual bool CanRemoveRow(bool showMessage);
    virtual void MakeStockDocuments();
    virtual void ShowStockDocuments();
    // Passes the filter controls to the act data.
    virtual void ApplyFilter();
    // IInvAktWindow: sets the filter controls and searches.
    void SetFilter(const TInvRowFilter &choices) override;
    void SetConfirmationFilter(int choice) override;
    void FreezeGrid(bool frozen) override;
    // The grid's columns, in order.
    virtual QList<TInvGridColumn> GridColumns() const;

    // The count sheet of the act after its print setup; none when the
    // setup was not confirmed.
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    // The head again, then the rows through the filter.
    void Refresh() override;
    // Commits the act's transaction, then the base's close handling.
    void FormClose() override;

    // --- handlers
    void btOtsiClick();
    void btLisaArtikkelClick();
    void btKustutaArtikkelClick();
    void btTyhistaClick();
    void Trki1Click() override;
    void btKinnitaTeeLaoDokClick() { MakeStockDocuments(); }
    void btNaitaLaoDokClick() { ShowStockDocuments(); }

    // The conditions text of the header ("Algtingimused:").
    QString ConditionsText() const;

    // The article chooser of "&Lisa": code and name of the chosen article,
    // false when none was chosen. By default the warehouse finder's
    // article lookup.
    std::function<bool(QString &code, QString &name)> ChooseArticle;
    // Whether the article is stocked and whether its batches are
    // mandatory; false when it does not exist. By default the finder's
    // article data, read in the act's transaction.
    std::function<bool(const QString &code, bool &stocked, bool &batchRequired)> ReadArticle;
    // Opens a stock document of the act; by default in the warehouse main
    // window through its document router.
    std::function<void(int headId)> OpenStockDocument;

    // Enter without shift keys in the code or name edit or on one of the
    // check boxes searches; true when the key was taken.
    bool edArtNimiKeyDown(int key, Qt::KeyboardModifiers shift);
    // A removed row is struck out; the duplicate mark is red and bold.
    void ReadDBGridDrawColumnCell(QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The current row of the rows moved: the row's controls follow.
    void dsInvReadDataChange();
    // Whether the grid lets the user type into the column of the field.
    bool ColumnEditable(const QString &field) const;
    // The head's fields in the header labels.
    void ShowHead();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A question titled with the window's caption: true when the answer is
    // the yes result.
    bool ask(const QString &text, unsigned buttons, int yes, int defaultButton = 0);

private:
    void buildWindow();
    void makeNewAct(const TInvNewCountParams &params);
    void layoutGridColumns();
    void followRows();
    void addArticleRow(const QString &code, const QString &name, bool furtherBatch);
    void restoreLoadedRow();

    int m_rowObserver = 0;
    bool m_syncing = false;
    bool m_gridReadOnly = false;
    QSet<QString> m_readOnlyFields;
};

// The window of a first-stage act: "&Kinnita ja tee laokanded" confirms the
// count into the surplus and shortage documents.
class TfmInvAktMDIEsimene : public TfmInvAktMDI
{
    Q_OBJECT
public:
    TfmInvAktMDIEsimene(
        QWidget *owner, QDialog *newCountDialog, const TInvNewCountParams *newCount, bool isNew, int actId);

    QLabel *lblPuudujaak = nullptr, *lblYlejaak = nullptr;

    void UpdateActControls() override;
    void MakeStockDocuments() override;
    void ShowStockDocuments() override;
};

// Opens acts in their stage windows in the warehouse main window and makes
// new acts from the new-count dialog (invaktopen.h); run by the program's
// start.
void InstallInvAktWindows();
