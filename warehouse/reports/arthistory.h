#pragma once

// "Artikli ajalugu": every stock movement of one article in date order with
// a running quantity balance and a running balance of the movements' cost,
// optionally from an opening balance at the period start. The grid shows an
// in-memory table filled from the report query so that the balances and
// the opening row can be added.

#include "common/shell/lihtarubaas.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class TDBLookupComboBox;
class TEditBtn;
class TSaveCompList;
class TLaduFrame;

namespace db
{
class DataSet;
class Query;
} // namespace db

namespace warehouse
{

struct TArtAjaluguParams {
    rtl::TDateTime PerAlgus = 0; // 0: none, no opening row
    rtl::TDateTime PerLopp = 0;
    QString ArtId;
    QString OmaLadu; // empty: all warehouses
    int PartiiValik = 0; // 0 all, 1 with a batch, 2 one batch, 3 without a batch
    QString Partii;
    rtl::TDateTime PartiiKolblikKuni = 0;
    QString EsitusVal;
};

// The statements read the typed values as the parameters ART_ID, PARTII,
// ESITUS_VAL and LADU_ID; BindArtAjaluguParams sets them. The warehouse
// must be a whole number: otherwise an Estonian error is raised.
QStringList ArtAjaluguSql(const TArtAjaluguParams &params);
QStringList ArtAlgSaldoSql(const TArtAjaluguParams &params);
void BindArtAjaluguParams(db::Query &query, const TArtAjaluguParams &params);
// The batches of the article with their balance at the period end (today
// without one) as JAAK and at the parameter DOK_KUUP as JAAK_KUUP, in the
// warehouse when one is chosen; the article is bound as ART_ID.
QStringList ArtPartiiValikSql(const TArtAjaluguParams &params);

// The opening balance: the sums of KOGUS and SOETUS_SUMMA over all rows.
struct TArtSaldo {
    double Kogus = 0;
    double Summa = 0;
};
TArtSaldo SumArtSaldo(db::DataSet &openingRows);

// Defines the table's columns in grid order.
void DefineArtAjaluguTable(db::MemTable &table);
// Fills the table from the history rows (in their order), the opening row
// first when opening is given; the balances run over all rows. True in
// hasBatch when some row names a batch, an expiry or a production date.
void FillArtAjalugu(db::DataSet &history, const TArtSaldo *opening, rtl::TDateTime perAlgus,
    db::MemTable &table, bool *hasBatch = nullptr);

} // namespace warehouse

// "Artikli ajaloo aruande parameetrid".
class TfmArtAjalAruParams : public QDialog
{
    Q_OBJECT
public:
    explicit TfmArtAjalAruParams(QWidget *owner = nullptr);
    ~TfmArtAjalAruParams() override;

    TEditBtn *edPerAlgus = nullptr, *edPerLopp = nullptr;
    TEditBtn *edArtKood = nullptr, *edOmaLadu = nullptr; // finder kinds 9 and 8
    QCheckBox *cbKoikLaod = nullptr;
    QRadioButton *rbPartii[4] = {};
    QLineEdit *edPartii = nullptr;
    TEditBtn *edPartiiKolblikKuni = nullptr;
    QLabel *lblPartii = nullptr, *lblPartiiKolblikKuni = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;

    warehouse::TArtAjaluguParams Params;

    // Reads and checks the controls into Params; the messages are shown.
    bool CheckParams();
    QString GetEsitusValuuta() const;
    void accept() override;

private:
    void rgrPartiiClick();
    void cbKoikLaodClick();

    std::unique_ptr<TSaveCompList> m_settings;
    QString m_partiiValik; // the batch choice's item index, as saved
};

class TfmArtikliAjaluguAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmArtikliAjaluguAru(TLaduFrame *main, QWidget *owner = nullptr);
    ~TfmArtikliAjaluguAru() override;

    warehouse::TArtAjaluguParams Params;
    std::unique_ptr<db::Query> quAlgSaldo;
    db::MemTable tamAruanne;
    QMenu *popAruVaadePartiid = nullptr;

    void Refresh() override;
    db::Query *GetReportQuery() override;
    void BuildSql(QStringList &sql) override;
    void SetParams() override;

    // The popup commands.
    void AvaLaodokument();
    void NaitaKoikPartiid();
    void NaitaKoikPartiidEraldi();
    void NaitaKoikLaod();
    void NaitaValitudLadu();
    void NaitaValitudPartii();
    void NaitaValitudPartiiEraldi();

    // The batch list from the given code; true and the chosen (trimmed)
    // code when the user picks one.
    bool ChoosePartii(QString &partii);
    // Shows the open batch list; 1 when a batch was chosen, 2 on cancel.
    int ShowPartiiValik(db::DataSet &list, const QString &partii, QString &chosen);
    std::unique_ptr<db::Query> quPartiiOtsija;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void quAruanneAfterOpen();
    void showPopup(const QPoint &globalPos);

    TLaduFrame *m_main;
    QString m_baseTitle;
};

namespace warehouse
{

// A history window of its own for the parameters, run and shown.
TfmArtikliAjaluguAru *ShowArtikliAjalugu(TLaduFrame &main, const TArtAjaluguParams &params);

} // namespace warehouse
