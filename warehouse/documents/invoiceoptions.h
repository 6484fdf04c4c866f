#pragma once

// "Koosta koondarved": the options of a run that makes documents in bulk
// (consolidated invoices, and the document runs of the customer-order and
// purchase-need windows). The caller names the caption and the settings
// section; the dialog keeps its three options there between runs, while the
// invoice date is the caller's to give and to read back.

#include "platform/rtl/datetime.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QDate;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TSaveCompList;

class TfmKoondArveGenParams : public QDialog
{
    Q_OBJECT

public:
    // What to do with every confirmed document, as the radio group's items.
    enum TPrintAction { paNothing = 0, paPrint = 1, paSavePdf = 2, paSavePdfAndMail = 3, paMailPdf = 4 };

    TfmKoondArveGenParams(QWidget *owner, const QString &caption, const QString &settingsSection);
    ~TfmKoondArveGenParams() override;

    // Set before showing, read after OK; 0 is no date.
    rtl::TDateTime ArveKuupaev = 0;

    // Read after OK.
    bool ConfirmInvoices() const;
    int PrintAction() const;
    int PrintCopies() const;

    // Taken from the open company when the dialog is made; a caller (or a
    // test) may set them before showing.
    bool PdfEmailAllowed = false;
    // Raises the lock message when the date lies in a locked period of the
    // warehouse module.
    std::function<void(const QDate &)> AssertPeriodOpen;
    QString SettingsFile;

    QLineEdit *edArveKuupaev = nullptr;
    QPushButton *btKalender = nullptr;
    QCheckBox *cbKinnitaArved = nullptr;
    QGroupBox *rgrPrintPdfEMail = nullptr;
    QRadioButton *rbAction[5] = {};
    QLabel *lblTrykiExArv = nullptr;
    QLineEdit *edTrykiExArv = nullptr;
    QSpinBox *udTrykiExArv = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    void FormShow();
    void btOkClick();
    void cbKinnitaArvedClick();
    void rgrPrintPdfEMailClick();
    void edArveKuupaevBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyEnabling();
    void build();

    QString m_section;
    std::unique_ptr<TSaveCompList> m_kept;
};
