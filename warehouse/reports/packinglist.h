#pragma once

// "Müügidele pakkelehed": the valid stock-moving warehouse documents of a
// date range with the stocked articles to pick from a warehouse, printed as
// packing lists, one block per document.

#include "common/shell/mdibaas.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <memory>

class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QSplitter;
class QTableView;
class TEditBtn;

namespace db
{
class Database;
class DataSetModel;
} // namespace db

class TfmMyygiPakkeLehedAru : public TfmMDIBaas
{
    Q_OBJECT
public:
    // Without a database the window works on the open company's.
    explicit TfmMyygiPakkeLehedAru(QWidget *owner = nullptr, db::Database *company = nullptr);
    ~TfmMyygiPakkeLehedAru() override;

    // The one window while it exists.
    static TfmMyygiPakkeLehedAru *Instance;

    QLabel *lbKuupFilt = nullptr;
    TEditBtn *edKuupFilt = nullptr;
    QLabel *lbDokNrFilt = nullptr;
    QLineEdit *edDokNrFilt = nullptr;
    QLabel *lbLahteLaduFilt = nullptr;
    TEditBtn *edLahteLaduFilt = nullptr;
    QLabel *lbPartnerFilt = nullptr;
    TEditBtn *edPartnerFilt = nullptr;
    QPushButton *btOtsi = nullptr;
    QPushButton *btPuhasta = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTableView *DBGrid1 = nullptr; // the documents
    QTableView *DBGrid2 = nullptr; // the rows of the current one
    QPushButton *btTrykiKoik = nullptr;
    QPushButton *btTrykiAktiivne = nullptr;
    QPushButton *btAvaDokument = nullptr;

    db::Transaction trDokumendid;
    db::Query quDokumendid;
    db::Query quDokRead;

    // The filters of the last search, trimmed.
    QString LastKuup, LastDokNr, LastLahteLadu, LastPartner;
    bool PrintCurrentOnly = false;

    void RestoreFormPos() override;
    void RunQuery();
    void Refresh() override;
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    QString GetDokTyyp() override;
    QString GetTehLiik() override;

    void btOtsiClick();
    void btPuhastaClick();
    void btTrykiAktiivneClick();
    void edKuupFiltBtnClick();
    // The finder of the edit's kind (partner or own warehouse) for the typed
    // text; a found key goes into the edit and its name into the hint.
    void edPartnerFiltBtnClick(TEditBtn *edit);
    void DBGrid2DblClick();
    // Enter without modifier keys in a filter edit searches.
    void UpdateFilterOnKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void quDokumendidAfterOpen();
    void quDokumendidBeforeClose();
    void enableButtons(bool on);
    QString paramsText() const;

    db::DataSetModel *m_documents = nullptr;
    db::DataSetModel *m_rows = nullptr;
};

namespace warehouse
{

// The main window's "Tänaste müükide pakkeleht": the one packing-list window,
// made when there is none, in front.
TfmMyygiPakkeLehedAru *ShowPackingList(QMdiArea *area);

// Installs the menu command; Norvic's start calls it before its main window
// builds the menus.
void InstallPackingList();

} // namespace warehouse
