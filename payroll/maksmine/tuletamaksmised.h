#pragma once

// "Palgaorderite summade väljamaksmine": the payable pay orders grouped by
// own bank account or cash, marked "Makse töös", "Makstud" or "Maksmata"
// row by row or a whole group at a time, the bank payment file of one own
// account's unpaid transfers, and "Kinnita", which writes the changes into
// the orders. The window holds no rule of its own: TdmPalgaMaksmine does.

#include "common/shell/mdibaas.h"
#include "payroll/payorders/palgamaksmine.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class TdmTooPalkFirma;

// "Väljamaksedokument": how the payout documents of a state change are
// given; edits the settings in place on OK.
bool EditVmDokSeaded(QWidget *owner, const QString &caption, TVmDokSeaded &seaded);
// "Maksekorralduste eksport": the file format for the own account's bank,
// the marking switch and the transfer settings; the chosen format, 0 when
// cancelled.
int EditMakseKorrExp(QWidget *owner, int bankCode, bool &margi, TVmDokSeaded &seaded);

class TfmTuletaMaksmised : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmTuletaMaksmised(TdmTooPalkFirma &palk, QWidget *owner = nullptr);
    ~TfmTuletaMaksmised() override;

    // The one window of the program, while it is open.
    static TfmTuletaMaksmised *Instance;
    // Set by the program: the order's and the person's windows, and the
    // news that orders changed.
    static inline std::function<void(int headId, int version)> AvaPalgaOrder;
    static inline std::function<void(int personId, int version)> AvaIsikuKaart;
    static inline std::function<void(const QList<int> &heads)> OrderidMuutusid;

    TdmPalgaMaksmine Maksmine;

    void TaidaVaheTabel();
    bool MuudatusteKontroll(bool kysi, bool sulgemine);

    QTableWidget *grMaksed = nullptr;
    QTableWidget *grSummad = nullptr;
    QTableWidget *grValuutad = nullptr;
    QTableWidget *grPangad = nullptr;
    QPushButton *btKinnita = nullptr;

    // The payments have many columns: the window asks for the screen's width.
    QSize sizeHint() const override { return QSize(1300, 600); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void lisaFilter(QVBoxLayout *body);
    void lisaKokku(QVBoxLayout *body);
    void lisaMaksed(QVBoxLayout *body);
    void lisaSummad(QVBoxLayout *body);
    void lisaNupud(QVBoxLayout *body);
    void naita();
    void naitaSummad();
    void naitaPangad();
    void taidaKuupaevad();
    void otsi();
    const TPangaSumma *aktiivnePank() const;
    void pangaSeisund(int seisund, const QString &vihje);
    int aktiivneRida() const;
    QList<int> summaRead() const;
    const TOmaPKontoSumma *aktiivneSumma() const;
    void reaSeisund(int seisund, const QString &vihje);
    void kokkuSeisund(int seisund, const QString &vihje);
    void valiKonto();
    void maaraOmaKonto();
    void ekspordi();
    void kinnita();
    void uuendaNupud();

    QList<TOmaPKontoSumma> m_summad;
    QList<TValuutaSumma> m_valuutad;
    QList<TPangaSumma> m_pangad; // of the current currency
    QWidget *panKokku = nullptr;
    QWidget *panFilter = nullptr;
    QComboBox *cbVordlus = nullptr;
    QComboBox *cbKuup = nullptr;
    QPushButton *btOtsi = nullptr;
    std::optional<QDate> m_filtKuup;
    bool m_filtKuniKaasa = true;
    QPushButton *btPank[3] {};
    QList<int> m_read; // payment rows shown, indexes into Maksmine.Maksed
    QComboBox *cbOmaKonto = nullptr;
    QCheckBox *cbFilt = nullptr;
    QPushButton *btExp = nullptr;
    QPushButton *btValiKonto = nullptr;
    QPushButton *btRida[3] {};
    QPushButton *btKokku[3] {};
    QLabel *lblKokku = nullptr;
    QLabel *lblVal = nullptr;
    bool m_taidab = false;
};
