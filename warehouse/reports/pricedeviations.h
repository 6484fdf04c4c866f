#pragma once

// "Hinnahälbed": per stocked article (optionally per batch) the average
// unit cost of the stock on hand at a date beside the unit cost of the
// last purchase and the base price, so that articles carried at another
// cost than they were last bought for stand out.

#include "common/shell/lihtarubaas.h"
#include "platform/rtl/datetime.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class TDBLookupComboBox;
class TEditBtn;
class TSaveCompList;
class TLaduFrame;

namespace warehouse
{

struct THinnaHalbedParams {
    rtl::TDateTime Kuupaev = 0; // 0: now
    QString OmaLadu; // empty: all warehouses
    QString ArtGrupp, ArtAllGrupp, Hankija; // ids; empty: any
    QString ArtId;
    bool PartiidEraldi = false;
    int NaitaHalve = 0; // 0 all, 1 deviating, 2 cheaper, 3 dearer
    QString EsitusVal;
};

// The report's statement. Ids that are no whole number raise an Estonian
// error; typed texts enter as quoted literals.
QStringList HinnaHalbedSql(const THinnaHalbedParams &params);

} // namespace warehouse

class TfmHinnaHalbedAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmHinnaHalbedAru(TLaduFrame *main, QWidget *owner = nullptr);

    warehouse::THinnaHalbedParams Params;
    QMenu *popAruReadActions = nullptr;
    QAction *mnuArtikliAjalugu = nullptr; // in the document menu

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    bool CanSortBy(QTableView *grid, const QString &field) override;

    // "Artikli liikumiste ajalugu" of the current row.
    void ArtikliAjalugu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TLaduFrame *m_main;
};

// "Hinnahälvete aruande parameetrid".
class TfmHinnaHalbedAruParams : public QDialog
{
    Q_OBJECT
public:
    explicit TfmHinnaHalbedAruParams(QWidget *owner = nullptr);
    ~TfmHinnaHalbedAruParams() override;

    TEditBtn *edKuupaev = nullptr, *edOmaLadu = nullptr, *edArtGrupp = nullptr, *edArtAllGrupp = nullptr;
    TEditBtn *edHankija = nullptr, *edArtKood = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QCheckBox *cbKoikLaod = nullptr, *cbPartiidEraldi = nullptr;
    QRadioButton *rbNaitaHalve[4] = {};

    warehouse::THinnaHalbedParams Params;

    // Reads and checks the controls into Params; the messages are shown.
    bool CheckParams();
    QString GetEsitusValuuta() const;
    void accept() override;

private:
    std::unique_ptr<TSaveCompList> m_settings;
    QString m_naitaHalve; // the show choice's item index, as saved
};

namespace warehouse
{

TfmHinnaHalbedAru *ShowHinnaHalbed(TLaduFrame &main, const THinnaHalbedParams &params);

} // namespace warehouse
