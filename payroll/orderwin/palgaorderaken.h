#pragma once

// The window of one pay order: its head with the payment and the payout
// document, its pay kind rows, deductions, taxes and TSD split on four
// pages. It changes the order (each change a new version), recalculates
// it, confirms and un-confirms it, adds further pay card sums to it, shows
// its versions and prints it or writes its PDF. The window owns its order
// module.

#include "common/shell/mdibaasl.h"

#include <QString>

class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;
class TDBEdit;
class TDBEditBtn;
class TDBText;
class TdmPalgaOrder;
namespace db
{
class DataSetModel;
}

class TfmPalgaOrder : public TfmMDIBaasL
{
    Q_OBJECT
public:
    // headId -1 with isNew: a new order, started empty.
    TfmPalgaOrder(QWidget *owner, int headId, int personVersion, bool isNew = false);
    ~TfmPalgaOrder() override;

    int PalgaOrderiHeadId = -1;
    TdmPalgaOrder *Order() const;

    TDBText *DBText1 = nullptr, *DBText2 = nullptr, *DBText3 = nullptr, *DBText4 = nullptr;
    QPushButton *btAjalugu = nullptr, *btKinnita = nullptr, *btAvaIsikuKaart = nullptr;
    TDBEdit *DBEdit1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabRead = nullptr, *tabKinnipidam = nullptr, *tabMaksud = nullptr, *tabTasudMaksudTsd = nullptr;
    QTableView *ReadDBGrid = nullptr, *KinnipidamDBGrid = nullptr, *MaksudDBGrid = nullptr,
               *TasudTsdDBGrid = nullptr, *MaksudTsdDBGrid = nullptr;
    QAction *mnuAvaPalgaAK = nullptr, *mnuLisaPalgaAkSummad = nullptr, *mnuArvutaYle = nullptr,
            *mnuKinnita = nullptr;
    QList<QWidget *> MakseValjad;

    void CreateDataModule() override;
    bool OpenData(bool newRecord) override;
    void Refresh() override;
    void UpdateButtons() override;
    bool BeginEditRecord() override;
    bool SaveRecord() override;
    bool DeleteRecord(bool restore) override;
    void Print(int copies) override;
    void Preview() override;
    bool ExportPdf(const QString &fileName, bool forMail) override;
    QString GetDefaultFileName(const QString &extension) override;
    QString GetExportSubdir() override;
    QString GetTehLiik() override;
    bool CanPrint() override;
    void FillTsKeys(QStringList &keys) override;

    bool HasDokId(int headId) const;
    void UpdateCaption();

    void btKinnitaClick();
    void btAvaIsikuKaartClick();
    void mnuAvaPalgaAKClick();
    void mnuLisaPalgaAkSummadClick();
    void mnuArvutaYleClick();
    void btAjaluguClick();
    void PageControl1Change();
    void DBEdit2BtnClick();
    // The deductions row takes a deduction of the person in force on the
    // payment day.
    void KinnipidamDBGridEditButtonClick();
    QPushButton *btValiKinnipidamine = nullptr;
    void DBEditBtn1BtnClick();

private:
    void build();
    void buildHead(QVBoxLayout *body);
    void buildPages(QVBoxLayout *body);
    void buildMenu();
    QString headText(const char *field) const;
    int headInt(const char *field) const;
    void makseValjad();
    void kaardidMakstud();
    bool printRun(int kind, int copies, const QString &fileName);

    QWidget *m_body = nullptr;
    QList<db::DataSetModel *> m_models;
    int m_headObserver = -1;
    int m_lastHeadId = -1;
};
