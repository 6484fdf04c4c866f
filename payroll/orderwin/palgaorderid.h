#pragma once

// The pay order list "Palgaorderid" over the payroll company module's order
// list: found by person or person class, pay period, payment date, payment
// state and pay kind, valid only when asked. Orders open in their window;
// the current order or every listed one prints (all in one run), is
// written to PDF files one per order, and the listed confirmed ones are
// posted again. One list at a time; its conditions stay with the dataset's
// filter object, so a list opened again shows them.

#include "common/shell/mdilistbaas.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;

class TfmPalgaOrderid : public TfmMDIListBaas
{
    Q_OBJECT
public:
    explicit TfmPalgaOrderid(QWidget *owner = nullptr);
    ~TfmPalgaOrderid() override;

    static TfmPalgaOrderid *Instance;

    QComboBox *cbIsikKlassTyypFilt = nullptr;
    TEditBtn *edIsikKlassifFilt = nullptr;
    TEditBtn *edPalgaPerFilt = nullptr;
    QLineEdit *edKuupA = nullptr, *edKuupL = nullptr;
    QComboBox *cbMakseSeisundFilt = nullptr;
    QCheckBox *cbAinultKehtivad = nullptr;
    TEditBtn *edTasuLiikFilt = nullptr;
    QPushButton *btTryki = nullptr, *btTrykiKoik = nullptr;
    QMenu *SalvestaPDF2 = nullptr;
    QAction *mnuSalvestaPdfDok1 = nullptr, *mnuSalvestaPdfDokKoik = nullptr, *mnuKonteeri = nullptr;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    void UpdateButtons(db::DataSetState state) override;
    QString GetMooduliNimi();

    // mode 1 print, 2 preview, 3 PDF; true when the last action succeeded.
    bool PrintPalgaOrderid(int mode, bool all, int copies);
    // The number of orders posted again.
    int Konteeri();
    void mnuKonteeriClick();
    void cbIsikKlassTyypFiltChange();

private:
    void titleColumns();
    int m_observer = -1;
    std::weak_ptr<const void> m_listLife;
};

namespace orderwin
{
TfmPalgaOrderid *ShowPalgaOrderid();
} // namespace orderwin
