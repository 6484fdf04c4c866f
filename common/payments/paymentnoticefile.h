#pragma once

// The payment file of one payment notice: a modal dialog that writes one
// credit transfer to the notice's collector through TMakseKorrExp. The
// payment-notice report fills it in and hands it the collector's accounts.

#include "common/payments/paymentorderfile.h"
#include "platform/db/query.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TDBLookupComboBox;
class TEditBtn;
class TdmTolvarMainData;

class TfmMaksuTeatMakseFail : public QDialog
{
    Q_OBJECT
public:
    // recipientAccounts: the collector's accounts with ID, PKONTO_NIMI,
    // IBAN_KONTO, BIC and PANGA_KOOD; the caller keeps it.
    TfmMaksuTeatMakseFail(QWidget *owner, TdmTolvarMainData &main, db::DataSet *recipientAccounts);
    ~TfmMaksuTeatMakseFail() override;

    db::Query quFirPangaKontodLU;
    TDBLookupComboBox *dblcbOmaPangaKonto = nullptr;
    TEditBtn *edMakseVaartusPaev = nullptr;
    QComboBox *cbFormaadiValik = nullptr;
    TDBLookupComboBox *dblcbSaajaPangaKonto = nullptr;
    QLineEdit *edMakseSaajaNimi = nullptr;
    QLineEdit *edMakseSelgitus = nullptr;
    QLineEdit *edViiteNumber = nullptr;
    QLineEdit *edSumma = nullptr;
    TEditBtn *edValuuta = nullptr;
    QPushButton *btMakseKorrGen = nullptr;
    QPushButton *btClose = nullptr;

    int GetOwnAccount(int &bankCode);
    void dblcbOmaPangaKontoClick();
    void edValuutaBtnClick();
    void btMakseKorrGenClick();

    // Where the file goes instead of the company's payments folder (tests).
    std::optional<TMakseKorrPlace> FilePlace;

private:
    TdmTolvarMainData *m_main;
    db::DataSet *m_recipients;
    QString FCaption;
};
