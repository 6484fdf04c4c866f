#pragma once

// The window of one pay calculation card: its head above, its rows on the
// first page and its totals with the pay orders that pay it on the second.
// It edits, confirms and un-confirms the card, shows its versions, prints it
// and writes its PDF, and opens the person, the paying orders and the
// making of a pay order. The window owns its card module.

#include "common/shell/mdibaasl.h"

#include <QString>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBText;
class TdmPalgaArvestKaart;
namespace db
{
class DataSetModel;
}

class TfmPalgaArvestKaart : public TfmMDIBaasL
{
    Q_OBJECT
public:
    // headId -1 with isNew: a new card, started empty.
    TfmPalgaArvestKaart(QWidget *owner, int headId, bool isNew);
    ~TfmPalgaArvestKaart() override;

    int PalgaAkHeadId = -1;
    TdmPalgaArvestKaart *Kaart() const;

    // --- controls
    TDBText *DBText1 = nullptr, *DBText2 = nullptr, *DBText3 = nullptr, *DBText4 = nullptr;
    QPushButton *btAjalugu = nullptr;
    QPushButton *btKinnita = nullptr;
    TDBEdit *DBEdit1 = nullptr;
    TDBEditBtn *DBEdit2 = nullptr;
    TDBText *dbtPerAlgusCapt = nullptr, *dbtPerLoppCapt = nullptr;
    TDBEdit *DBEdit6 = nullptr, *DBEdit7 = nullptr;
    QPushButton *btValiPalgaPer = nullptr;
    QPushButton *btAvaIsikuKaart = nullptr;
    TDBCheckBox *DBCheckBox1 = nullptr, *DBCheckBox2 = nullptr;
    TDBEditBtn *DBEditBtn1 = nullptr, *DBEditBtn2 = nullptr, *DBEditBtn3 = nullptr, *DBEditBtn4 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *tabRead = nullptr, *tabKoond = nullptr;
    QTableView *ReadDBGrid = nullptr, *KoondDBGrid = nullptr, *SeotudPalgaOrdGrid = nullptr;
    QAction *mnuLisaRida = nullptr, *mnuKustutaRida = nullptr, *mnuKinnita = nullptr,
            *mnuKoostaPalgaOrder = nullptr;

    // --- the record-editor window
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

    // Whether the window shows the head, as its card or as the version it
    // last came back from.
    bool HasDokId(int headId) const;
    void UpdateCaption();

    // --- handlers
    void btKinnitaClick();
    void btValiPalgaPerClick();
    void btAvaIsikuKaartClick();
    void DBEditBtn1BtnClick();
    void mnuLisaRidaClick();
    void mnuKustutaRidaClick();
    void mnuKoostaPalgaOrderClick();
    void SeotudPalgaOrdGridDblClick();
    void PageControl1Change();
    void btAjaluguClick();

private:
    void build();
    QString headText(const char *field) const;
    int headInt(const char *field) const;
    void lookup(TDBEdit *edit);
    bool printRun(int kind, int copies, const QString &fileName);

    QWidget *m_body = nullptr;
    db::DataSetModel *m_read = nullptr;
    db::DataSetModel *m_koond = nullptr;
    db::DataSetModel *m_orders = nullptr;
    int m_headObserver = -1;
    int m_lastHeadId = -1;
};

namespace paycardwin
{
// "Uus tühi kaart": a new extra card of the person for the period, shown.
TfmPalgaArvestKaart *NewPalgaArvestKaart(
    int personId, const QString &personName, int periodId, const QDate &periodStart, const QDate &periodEnd);
} // namespace paycardwin
