#pragma once

// "Põhivara kaart": one asset with its components, their totals and the
// act history; the asset's descriptive data, posting overrides and
// dimensions and the components' names, sub-accounts, dimensions and
// depreciation start are edited here, and the four kinds of acts start here.

#include "common/shell/mdibaasl.h"

#include <QList>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QTabWidget;
class QTableView;
class TDBEdit;
class TdmPohiVaraKaart;

class TfmPohiVaraKaart : public TfmMDIBaasL
{
    Q_OBJECT
public:
    TfmPohiVaraKaart(QWidget *owner, bool newRecord, int pvId);
    ~TfmPohiVaraKaart() override;

    int PvID = 0;
    TdmPohiVaraKaart *Card() const;

    QPushButton *btLisaKomponent = nullptr;
    QPushButton *btYmberhindlus = nullptr;
    QPushButton *btArveltMaha = nullptr;
    QPushButton *btAmordiakt = nullptr;
    QMenu *mnuKoostaAkt = nullptr;
    QTabWidget *pgPvKomplekt = nullptr;
    QWidget *tsPvAndmed = nullptr;
    QWidget *tsKonteerimine = nullptr;
    QWidget *tsAjalugu = nullptr;
    QTabWidget *pgPohiVaraKomp = nullptr;
    QWidget *tsKomponendid = nullptr;
    QWidget *tsKompAndmed = nullptr;
    QWidget *tsKompAjalugu = nullptr;
    QWidget *panKokku = nullptr;
    QTableView *dgPohiVaraKomp = nullptr;
    QTableView *DBGrid1 = nullptr; // the asset's history
    QTableView *dgPvKompAjalugu = nullptr;
    QCheckBox *cbPvAjaluguAmort = nullptr;
    QCheckBox *cbResKuluSisest = nullptr;
    QLabel *lbMarkus = nullptr;
    // The edits by their field, "K." before a component's.
    QHash<QString, TDBEdit *> Edits;

    bool ShowsAsset(int pvId) const { return PvID == pvId; }

    void CreateDataModule() override;
    bool OpenData(bool newRecord) override;
    bool DeleteRecord(bool restore) override;
    void UpdateButtons() override;

    void UpdateKomponentTabs();
    // A new act of the kind for this asset, through the main window.
    void KoostaAkt(int kind);

public slots:
    void ShowComponent(int pvKompId);
    void ReloadAfterAct(int headId, int kind);

private:
    void buildUpper();
    void buildLower();
    void openHistory(QTableView *grid);
    void lookup(const QString &field, bool component);
    QWidget *makePage(QTabWidget *tabs, const QString &caption, const char *name);
};
