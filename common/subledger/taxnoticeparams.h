#pragma once

#include "common/subledger/taxnoticedata.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TDBLookupComboBox;
class TEditBtn;
class TSaveCompList;
class TfmMaksuTeatisedAru;

// "Maksuteatised": the parameters of a tax payment notice. OK checks them in
// order, stops at the first fault with its message and keeps the dialog
// open; the values are remembered in the report settings file only on OK.
class TfmMaksuTeatAruPar : public QDialog
{
    Q_OBJECT
public:
    explicit TfmMaksuTeatAruPar(QWidget *owner = nullptr);
    ~TfmMaksuTeatAruPar() override;

    TDBLookupComboBox *dblMaksuTeatGr = nullptr;
    QCheckBox *cbKoikMaksuTeatGr = nullptr;
    QComboBox *cbKuu = nullptr;
    QSpinBox *AastaUpDown = nullptr;
    TEditBtn *edMaksuSaldoKuup = nullptr;
    QGroupBox *grIntress = nullptr;
    QRadioButton *rbIntressEiNaita = nullptr;
    QRadioButton *rbIntressPerLopp = nullptr;
    QRadioButton *rbIntressIntrKuup = nullptr;
    QLabel *lblIntrSaldoKuup = nullptr;
    TEditBtn *edIntrSaldoKuup = nullptr;
    TEditBtn *edRIIGI_KOOD = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QCheckBox *cbEttemaksuKontoJaak = nullptr;
    TEditBtn *edEttemKontoJaagiKuup = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // Set by the caller before LoadParams.
    QString Section;

    // Filled by a passed OK.
    bool AllGroups = false;
    QDate TaxBalanceDate; // null: none
    QDate InterestDate;
    int InterestOption = 0;
    QString Country;
    QString IntrOpt; // the interest option as saved, "0".."2"
    bool PrepaymentWanted = false;
    QDate PrepaymentDate;

    // From the link's lines when given, else from the settings file; then
    // the dependent controls follow the loaded values.
    void LoadParams(const QStringList *lines = nullptr);
    // Into the lines (section "Params") when given, else the settings file.
    void SaveParams(QStringList *lines = nullptr);

    int GetMonth() const;
    int GetYear() const;
    QString GetGroupId() const;
    QString GetGroupName() const;
    QString GetPresentationCurrency() const;

    // The checks of OK; on failure the message and false, nothing saved.
    bool CheckParams(QString &message);
    // The notice's parameters as the checks left them.
    TMaksuTeatisParams NoticeParams() const;

    void btOkClick();
    void rbIntressOptionClick();
    void edRIIGI_KOODBtnClick();
    void cbKoikMaksuTeatGrClick();
    void cbEttemaksuKontoJaakClick();

private:
    std::unique_ptr<TSaveCompList> FCompList;
};

namespace taxnotice
{

// The main window's "Maksuteatised": filters the tax registers to the
// company's regulation country, asks the parameters in the one dialog of the
// program run (owned by mainWindow), loaded from the link's lines when
// given, and opens the computed notice in the area. The window, or nullptr
// when the dialog was cancelled.
TfmMaksuTeatisedAru *OpenTaxNotices(
    TdmTolvarMainData &dm, QWidget *mainWindow, QMdiArea *area, const QStringList *linkLines = nullptr);

} // namespace taxnotice
