#pragma once

#include "common/shell/mdilistbaas.h"
#include "payroll/tooaeg/tooaegfilter.h"

#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QSplitter;
class TEditBtn;
class TfrmKuupAlgLopp;
class TMySQLDataSetFilter;
class TPalkQuery;
class TTooAegGridDelegate;
namespace db
{
class DataSetModel;
class Transaction;
} // namespace db

// The working-time lists of the open company, each an MDI window over one
// dataset of the working-time module, edited in the grid: a person filter
// (persons or person classes), the list's own filters, and the search
// button. The filter stays with the dataset, so a list opened again shows
// the user's last filter and its rows.
class TfmTooAegListBaas : public TfmMDIListBaas
{
    Q_OBJECT
public:
    struct TKirjeldus {
        const char *objectName;
        const char *caption;
        // The alias of the main table in the select.
        QString alias;
        // The alias of the person table a name filter reads; empty for
        // ISIKUTE_POHI itself, which a list joining it twice cannot use.
        QString nameAlias;
        TTooAegVahemik vahemik = TTooAegVahemik::None;
        QString startColumn, endColumn;
        QStringList lookupColumns;
        QStringList idColumns;
        QStringList calendarColumns;
        // What the user reads over the columns, and the columns left out.
        QList<QPair<QString, QString>> captions;
        QStringList hidden;
    };
    TfmTooAegListBaas(QWidget *owner, TPalkQuery &dataSet, const TKirjeldus &kirjeldus, int readOnly);
    ~TfmTooAegListBaas() override;

    QLabel *lblFilter = nullptr;
    QComboBox *cbIsikKlassTyypFilt = nullptr;
    TEditBtn *edIsikKlassifFilt = nullptr;
    TfrmKuupAlgLopp *frKuup = nullptr;

    bool ApplyFilter() override;
    void RunQuery() override;
    // Read-only id columns and the buttons of the looked-up columns, after
    // every new select.
    void SetupGridColumns();
    void cbIsikKlassTyypFiltChange();
    TTooAegGridDelegate *Delegate() const { return m_delegate; }

protected:
    // A filter edit of codes or ids of a finder kind, kept under the key,
    // and the column it filters.
    TEditBtn *AddKoodiFilter(const QString &label, const char *name, int kind, const QString &key,
        const QString &column, bool quote);
    // The derived list's conditions, after the person's and the dates'.
    virtual void AddConditions(TMySQLDataSetFilter &) { }
    // The derived list's controls from the dataset's last filter.
    virtual void RestoreConditions(TMySQLDataSetFilter &) { }
    // The main dataset moved, changed or reopened.
    virtual void RowChanged() { }
    // Reads the last filter into the controls and applies it: the end of a
    // derived window's construction.
    void FinishSetup();
    void InsertFilterWidget(QWidget *widget);

    TKirjeldus Kirjeldus;
    int ReadOnly = 0;

private:
    struct TKoodiFilter {
        TEditBtn *edit;
        QString key;
        QString column;
        bool quote;
    };
    QList<TKoodiFilter> m_koodiFiltrid;
    TTooAegGridDelegate *m_delegate = nullptr;
    int m_filterAt = 0;
    db::DataSet *m_observed = nullptr;
    std::weak_ptr<const void> m_observedLife;
    int m_observer = -1;
};

// "Töögraafikud": the persons' dated shifts with their pauses below; a
// shift in a contract suspension is struck out.
class TfmTooGraafikud : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmTooGraafikud(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmTooGraafikud() override;
    static TfmTooGraafikud *Instance;

    QSplitter *Splitter1 = nullptr;
    QLabel *lblPausid = nullptr;
    QTableView *ReadDBGrid = nullptr;
    QPushButton *btLisaPaus = nullptr;
    QPushButton *btKustutaPaus = nullptr;

    db::DataSetState GetMasterState() override;

private:
    db::DataSetModel *m_pausid = nullptr;
    db::DataSet *m_pausSet = nullptr;
    std::weak_ptr<const void> m_pausLife;
    int m_pausObserver = -1;
};

// "Tööajad": the time actually worked.
class TfmTooAjad : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmTooAjad(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmTooAjad() override;
    static TfmTooAjad *Instance;
};

// "Isikute töögraafiku kirjeldused": which description a person works by,
// from when to when.
class TfmIsikuteTooGraafikuKirjeldused : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmIsikuteTooGraafikuKirjeldused(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmIsikuteTooGraafikuKirjeldused() override;
    static TfmIsikuteTooGraafikuKirjeldused *Instance;

    TEditBtn *edTooGraafikuLiikFilt = nullptr;

    bool OpenDocument(bool isNew) override;
};

// "Tehtud tööühikud": the work units persons did in pay periods, typed or
// imported from a roster file.
class TfmTehtudTooYhikud : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmTehtudTooYhikud(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmTehtudTooYhikud() override;
    static TfmTehtudTooYhikud *Instance;

    TEditBtn *edPalgaPerFilt = nullptr;
    TEditBtn *edTooYhikFilt = nullptr;
};

// "Tehtud tooted": the products persons made in pay periods.
class TfmTehtudTooted : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmTehtudTooted(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmTehtudTooted() override;
    static TfmTehtudTooted *Instance;

    TEditBtn *edPalgaPerFilt = nullptr;
    TEditBtn *edTooteYhikFilt = nullptr;
};

// "Tööajad kokku": the totals of persons and pay periods; the totals of a
// person whose time is entered by hand are confirmed here.
class TfmTooAjadKokku : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmTooAjadKokku(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmTooAjadKokku() override;
    static TfmTooAjadKokku *Instance;

    TEditBtn *edPalgaPerFilt = nullptr;
    QCheckBox *cbVajaKasitsiSisestus = nullptr;
    QPushButton *btKinnita = nullptr;

    // The confirm button follows the current row.
    void MasterDataSourceDataChange();
    void btKinnitaClick();

protected:
    void AddConditions(TMySQLDataSetFilter &filter) override;
    void RestoreConditions(TMySQLDataSetFilter &filter) override;
    void RowChanged() override;
};

// The columns' captions of a working-time grid and the columns it leaves
// out, on the dataset as it is open now.
void TooAegPealkirjad(
    db::DataSet &dataSet, const QList<QPair<QString, QString>> &captions, const QStringList &hidden);

// The one window of each list, made when there is none; the caller shows it.
TfmTooGraafikud *TooGraafikudAken(int readOnly);
TfmTooAjad *TooAjadAken(int readOnly);
TfmIsikuteTooGraafikuKirjeldused *IsikuteTooGraafikuKirjeldusedAken(int readOnly);
TfmTooAjadKokku *TooAjadKokkuAken(int readOnly);
TfmTehtudTooYhikud *TehtudTooYhikudAken(int readOnly);
TfmTehtudTooted *TehtudTootedAken(int readOnly);
