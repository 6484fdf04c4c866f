#pragma once

// A partner's special prices, their delivery terms and history, and the
// summary of all partners' special prices, over the master data module's
// special-price datasets (dmLaduMainData->SpecialPrices).

#include "common/shell/editforms.h"
#include "common/shell/mdibaas.h"
#include "warehouse/mainwin/laduaknad.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TEditBtn;
class TdmLaduMainData;
namespace db
{
class DataSetModel;
class Query;
} // namespace db

// "Partneri erihinnad": the special prices of the master data module's
// current partner, searched by article code (a filter text), a part of the
// article's name and a day of validity; every typed value bound.
class TfmPartneriEriHinnad : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmPartneriEriHinnad(QWidget *owner = nullptr);
    TfmPartneriEriHinnad(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *lbArtKood = nullptr, *lbArtNimi = nullptr, *lbKehtivKuup = nullptr;
    QLineEdit *edArtKood = nullptr; // "Art.kood:"
    QLineEdit *edArtNimi = nullptr; // "Art.nimi:"
    QLineEdit *edKehtivKuup = nullptr; // "Kehtivuskuup:"
    QPushButton *btTarneTing = nullptr; // "Ta&rnetingimused"
    QPushButton *btAjalugu = nullptr; // "Ajalugu"

    // The select of the special prices with the article's data and the
    // price with VAT, for the company's country.
    static QString BaseSelect(const QString &countryCode);

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    bool CanPrint() override { return true; }
    EditFormClass GetEditFormClass() override;

    void btTarneTingClick();
    void btAjaluguClick();
    // The partner of the current row, its prices valid today; nothing
    // without a row.
    bool PrintSpecialPrices(int option);

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    struct TParam {
        QString name;
        QVariant value;
    };
    QList<TParam> m_params;
};

// "Partneri erihind": one special price.
class TfmPartneriEriHindEdit : public TfmSimpleEditBaas
{
    Q_OBJECT
public:
    TfmPartneriEriHindEdit(QWidget *owner, db::DataSet *prices);

    TDBEdit *edArtId = nullptr, *edValKood = nullptr, *edHind = nullptr, *edHindKm = nullptr,
            *edSoodustus = nullptr, *edAlates = nullptr, *edKuni = nullptr, *edMaksePaevi = nullptr,
            *edMinKogus = nullptr;
    TDBEditBtn *edArtNimi = nullptr;
    TDBCheckBox *cbFixHind = nullptr;
    QPushButton *btTarneTing = nullptr;

    void btTarneTingClick();
};

// "Partneri erihinna tarnetingimused": the delivery terms of the current
// special price.
class TfmPartEriHinTarneTing : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmPartEriHinTarneTing(QWidget *owner = nullptr);
    TfmPartEriHinTarneTing(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    EditFormClass GetEditFormClass() override;

private:
    void build();
    QStringList m_select; // the dataset's own
};

// "Erihinna tarnetingimus".
class TfmPartEriHTarneTEdit : public TfmSimpleEditBaas
{
    Q_OBJECT
public:
    TfmPartEriHTarneTEdit(QWidget *owner, db::DataSet *terms);
    TDBEditBtn *edTarneTNimi = nullptr;
};

// "Partneri erihindade ajalugu": the partner's special prices as they were
// and are, with the delivery terms of the chosen version below.
class TfmPartEriHindadeAjalugu : public TfmListBaas
{
    Q_OBJECT
public:
    explicit TfmPartEriHindadeAjalugu(QWidget *owner = nullptr);
    ~TfmPartEriHindadeAjalugu() override;

    QTableView *DBGrid2 = nullptr;
    db::DataSetModel *DBGrid2Model = nullptr;

    // The current version of the special price, else of the article's.
    void Locate(int specialPriceId, const QString &articleId);
    bool CanPrint() override { return true; }
    bool CanExport() override { return true; }
    bool FillExport(TBaasTxtExport &exporter) override;
};

// The select of the summary for its filters; every value bound, the
// values in params (named as in the text). A partner filter that is no
// whole number raises EAppError.
struct TEriHinnadKoondFilter {
    QString partner;
    QString article;
    QString date;
};
QString EriHinnadKoondSql(TdmLaduMainData &md, const TEriHinnadKoondFilter &filter, QList<QVariant> &params);

// "Partnerite erihindade koond": the special prices of all partners valid
// on a day, next to the partner's own discount and price list.
class TfmEriHinnadKoond : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmEriHinnadKoond(TdmLaduMainData &md, QWidget *parent = nullptr);
    ~TfmEriHinnadKoond() override;

    // The one window while it exists.
    static TfmEriHinnadKoond *Instance;

    TEditBtn *edPartnerFilt = nullptr; // "Partner:"
    TEditBtn *edArtikkelFilt = nullptr; // "Artikkel:"
    TEditBtn *edKuupFilt = nullptr; // "Seisuga:"
    QPushButton *btOtsi = nullptr; // "O&tsi"
    QPushButton *btPuhasta = nullptr; // "&Puhasta"
    QTableView *DBGrid1 = nullptr;
    db::DataSetModel *DBGrid1Model = nullptr;

    db::Transaction *trKoond;
    db::Query *quKoond;

    void RunQuery();
    void btPuhastaClick();
    void Refresh() override;
    bool CanPrint() override { return false; }
    void FormClose() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TdmLaduMainData &m_md;
    std::unique_ptr<db::Transaction> m_transaction;
    std::unique_ptr<db::Query> m_query;
};

namespace warehouse
{

// "Erihinnad" of the partner list and card.
void ShowPartneriEriHinnad(db::Transaction *transaction, int readOnly);
// The main window's "Partnerite erihindade koond", made once and reused.
TfmEriHinnadKoond *ShowEriHinnadKoond(QMdiArea *area);

} // namespace warehouse
