#pragma once

// "Palgaorderite koostamine": the unpaid sums of confirmed pay cards per
// currency and person, the amount to pay now typed per sum or per total,
// and "Koosta", which makes the orders (or adds the sums to one order). One
// such window at a time.

#include "common/shell/mdibaas.h"
#include "payroll/orderwin/orderkoostus.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;
class TdmTooPalkFirma;

namespace orderwin
{
class TVaheTabelModel;
}

// The dates of the new orders.
class TdlgPalgaOrdGenParams : public QDialog
{
    Q_OBJECT
public:
    TdlgPalgaOrdGenParams(QWidget *owner, const QDate &dok, const QDate &makse, const QDate &maksta);
    QLineEdit *edDOK_KUUP = nullptr, *edMAKSE_KUUP = nullptr, *edMAKSTA_KUUP = nullptr;
    orderwin::TKuupaevad Kuupaevad;
    void btOkClick();
};

class TfmTuletaPalgaOrderid : public TfmMDIBaas
{
    Q_OBJECT
public:
    TfmTuletaPalgaOrderid(QWidget *owner, int personId, const QString &personName, const QString &currency,
        int orderHeadId, int orderNr);
    ~TfmTuletaPalgaOrderid() override;

    static TfmTuletaPalgaOrderid *Instance;

    int IsikId() const { return m_koostaja.IsikId; }
    int OrderHeadId() const { return m_koostaja.OrderHeadId; }
    QString Valuuta() const { return m_koostaja.Valuuta; }

    void TaidaVaheTabel();
    void Refresh() override;
    bool CanPrint() override { return false; }
    bool PdfAllowed() override { return false; }
    void FormCreate() override;

    void btGoClick();
    void btCancelClick();
    void btAvaIsikuKaartClick();
    void btAvaPalgaAkClick();

    QTableView *DBGrid1 = nullptr;
    QPushButton *btGo = nullptr, *btCancel = nullptr, *btAvaIsikuKaart = nullptr, *btAvaPalgaAk = nullptr;

private:
    void updateButtons();
    const orderwin::TVaheRida *current() const;
    orderwin::TPalgaOrderideKoostaja m_koostaja;
    orderwin::TVaheTabelModel *m_model = nullptr;
    QString m_personName;
    int m_orderNr = 0;
};
