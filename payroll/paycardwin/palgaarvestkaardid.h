#pragma once

// The card list "Palga arvestuskaardid" over the payroll company module's
// card list: found by person or person class, period, pay kind and
// confirmation; valid cards only and empty cards hidden when asked. Cards
// open in their window; the current card or every listed one is confirmed,
// the confirmed ones posted again, printed in one run or written to PDF
// files one per card. One list at a time; its conditions stay with the
// dataset's filter object, so a list opened again shows them.

#include "common/shell/mdilistbaas.h"
#include "payroll/paycardwin/kaardikinnitus.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;

class TfmPalgaArvestKaardid : public TfmMDIListBaas
{
    Q_OBJECT
public:
    explicit TfmPalgaArvestKaardid(QWidget *owner = nullptr);
    ~TfmPalgaArvestKaardid() override;

    // The one list window while it exists.
    static TfmPalgaArvestKaardid *Instance;

    QComboBox *cbIsikKlassTyypFilt = nullptr;
    TEditBtn *edIsikKlassifFilt = nullptr;
    TEditBtn *edPalgaPerFilt = nullptr;
    TEditBtn *edTasuLiikFilt = nullptr;
    QComboBox *cbKinnitatudFilt = nullptr;
    QCheckBox *cbAinultKehtivad = nullptr;
    QCheckBox *cbPeidaTyhjad = nullptr;
    QPushButton *btKinnita = nullptr;
    QPushButton *btKinnitaKoik = nullptr;
    QPushButton *btTryki = nullptr;
    QPushButton *btTrykiKoik = nullptr;
    QMenu *SalvestaPDF2 = nullptr;
    QAction *mnuSalvestaPdfDok1 = nullptr;
    QAction *mnuSalvestaPdfDokKoik = nullptr;
    QAction *Konteeri1 = nullptr;

    // How one card is confirmed; the card module's own confirmation unless
    // a caller sets another.
    paycardwin::TKaardiKinnitaja Kinnitaja;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    void UpdateButtons(db::DataSetState state) override;
    QString GetMooduliNimi();

    // The current card or, with all, every listed one; confirm takes the
    // unconfirmed, repost the confirmed. Failed cards are listed in one box
    // at the end. The result says how many were done.
    paycardwin::TKinnitusTulemus KinnitaKaardid(bool onlyCurrent, bool repost, bool confirm);
    void btKinnitaClick();
    void btKinnitaKoikClick();
    void Konteeri1Click();

    enum class TTrykk { Print, Pdf };
    // Prints or writes the PDF files of the current card or of all; the
    // number of cards handled (for PDF the files written), 0 when stopped.
    int TrykiKaardid(TTrykk kind, bool all);
    void btTrykiClick() { TrykiKaardid(TTrykk::Print, false); }
    void btTrykiKoikClick() { TrykiKaardid(TTrykk::Print, true); }
    void mnuSalvestaPdfDok1Click() { TrykiKaardid(TTrykk::Pdf, false); }
    void mnuSalvestaPdfDokKoikClick() { TrykiKaardid(TTrykk::Pdf, true); }

    void cbIsikKlassTyypFiltChange();

private:
    void titleColumns();
    QString personCondition(const QString &text, bool byClass) const;
    int m_observer = -1;
    std::weak_ptr<const void> m_listLife;
    QLabel *m_filterLabel = nullptr;
};

namespace paycardwin
{
// The main window's "Ava (otsi)": the one list, made when there is none,
// shown in front.
TfmPalgaArvestKaardid *ShowPalgaArvestKaardid();
} // namespace paycardwin
