#pragma once

// Two checks of the cost that sales invoices took out of stock, both
// recalculated row by row by the database's ART_SOETUS_SUMMA_INT: "Lao
// miinusesse müügid" lists the rows the warehouse did not hold the quantity
// for, "Müügisoetus erineb arvutuslikust" the rows whose stored cost is no
// longer what the calculation gives.

#include "common/shell/lihtarubaas.h"
#include "platform/rtl/datetime.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QBoxLayout;
class QCheckBox;
class QDialog;
class QMenu;
class QPushButton;
class TEditBtn;
class TSaveCompList;
class TLaduFrame;

// "Soetuse arvut.vigade aruande parameetrid".
class TfmSoetArvutVeadAruParams : public QDialog
{
    Q_OBJECT
public:
    explicit TfmSoetArvutVeadAruParams(QWidget *owner = nullptr);
    ~TfmSoetArvutVeadAruParams() override;

    TEditBtn *edPerAlgus = nullptr;
    TEditBtn *edPerLopp = nullptr;
    TEditBtn *edArtKood = nullptr; // finder kind 9
    TEditBtn *edOmaLadu = nullptr; // finder kind 8
    QCheckBox *cbKoikLaod = nullptr;
    QCheckBox *cbPartiidEraldi = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    std::unique_ptr<TSaveCompList> SaveCompList;

    // What CheckParams read.
    rtl::TDateTime PerAlgus = 0;
    rtl::TDateTime PerLopp = 0;
    QString OmaLadu;
    QString ArtId;
    bool PartiidEraldi = false;

    // Reads the edits into the values, the dates written back formatted.
    // A date that is no date, an end before the start or a warehouse
    // neither chosen nor typed: the message is shown and false returned.
    bool CheckParams();
    // "SOET_ARVUT_VEAD_ARU", the same for both reports.
    QString GetParamsSection() const;
    void cbKoikLaodClick();
    void btOkClick();
};

class TfmSoetArvutVeadAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    enum { KindNegativeStock = 0, KindCostDiffers = 1 };

    explicit TfmSoetArvutVeadAru(QWidget *owner = nullptr);

    int FAruLiik = KindNegativeStock;
    rtl::TDateTime FPerAlgus = 0;
    rtl::TDateTime FPerLopp = 0;
    QString FOmaLadu; // the own warehouse id as typed; empty: all
    QString FArtId;
    bool FPartiidEraldi = false;

    QAction *actAvaLaoDok = nullptr; // "Ava laodokument", F3
    QAction *actArtAjalugu = nullptr; // "Artikli liikumiste ajalugu"
    QMenu *pmGrid = nullptr;

    // What the article history is opened with; the batch choice is 0 for
    // all batches, 2 for the named batch and 3 for rows without one.
    struct THistoryRequest {
        QString ArtId;
        QString Ladu;
        int PartiiValik = 0;
        rtl::TDateTime Algus = 0, Lopp = 0;
        QString Partii;
        QString EsitusVal;
    };
    // The article history window; the report offers no history until it is
    // set.
    static inline std::function<void(const THistoryRequest &)> ShowHistory;

    // A warehouse that is no whole number raises EConvertError before any
    // statement is made.
    void BuildSql(QStringList &sql) override;
    void SetParams() override;

    void OpenDocument();
    // The history request of the current row; false without an article.
    bool HistoryRequest(THistoryRequest &request) const;
    void OpenHistory();

private:
    void afterOpen(db::DataSet &ds);
};

namespace warehouse
{

// The dialog, then the report of the kind in the main window's area;
// nullptr when the dialog is cancelled.
TfmSoetArvutVeadAru *ShowSoetArvutVead(TLaduFrame &main, int kind);

} // namespace warehouse
