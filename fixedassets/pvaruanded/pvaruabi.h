#pragma once

// What the two asset reports share: the rows of the report query copied
// into memory with the computed columns beside them, the totals row, the
// interval text drawn red when the stored depreciation is out of date, and
// the depreciation not yet stored, forecast row by row without writing
// anything.

#include "common/shell/lihtarubaas.h"
#include "fixedassets/documents/pvkompamort.h"
#include "fixedassets/pvaruanded/pvaruanded.h"
#include "platform/db/memtable.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

using pvaruanded::TPvAruHost;

class QDialog;
class QTableView;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TEditBtn;
class TdmTolvarMainData;
class TPvAruEnnustus;

namespace db
{
class DataSet;
class DataSetModel;
class Query;
}

// Where one component's stored depreciation stands, as the report row
// tells it.
using TPvAruRida = TPvKompSeis;

// What the forecast of one component up to a day gave.
struct TPvAruArvutus {
    QDate algus; // the first day computed
    QDate lopp; // the last day computed up to
    QDate viimaneAmortKuup; // the end of the last interval with an amount; empty when none
    double enneArvutust = 0; // accumulated depreciation before the computation
    double arvutatud = 0; // the computed depreciation
    double jaakPeale = 0; // the residual after the last interval
};

// The depreciation not yet stored, in the presentation currency, prepared
// once for the rows of one run of a report.
class TPvAruEnnustus
{
public:
    explicit TPvAruEnnustus(const QString &esitusVal);
    ~TPvAruEnnustus();
    // False when nothing after the stored computation is due up to the day.
    bool Arvuta(const TPvAruRida &rida, const QDate &kuni, TPvAruArvutus &tulemus);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Whether a row's interval text is drawn red: the forecast restarted on or
// before the day the stored depreciation reached, so what is stored is out
// of date.
bool PvAruVananenud(const db::DataSet &rows, int row);

// A money amount as the currency arithmetic of the reports keeps it: four
// decimals, ties to even.
double PvRaha4(double value);

// The shared body of the two report windows.
class TfmPvAruBaas : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmPvAruBaas(QWidget *parent = nullptr);
    ~TfmPvAruBaas() override;

    // The currency of every amount: the base currency of today.
    QString EsitusVal;
    TPvAruHost Host;

    db::MemTable tamAruanne;
    db::MemTable tamKoikKokku;
    QTableView *dbgrKoikKokku = nullptr;

    void RunReport() override;
    void Refresh() override;
    // The grid's print laid out for what the rows hold, with the totals
    // row; printing, the preview and the PDF all print it.
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    void Print(int copies) override;
    void Preview() override;
    void BuildSql(QStringList &sql) override;
    bool CanSortBy(QTableView *grid, const QString &field) override;

protected:
    struct TVali {
        const char *name;
        const char *label;
        bool shown;
    };
    // The report's columns in their order, with labels and visibility; the
    // query columns not named stay hidden.
    virtual const std::vector<TVali> &Valjad() const = 0;
    // The computed columns, appended after the query's.
    virtual void LisaArvutatavad(db::MemTable &table) = 0;
    // The amount columns of the totals row.
    virtual QStringList SummaValjad() const = 0;
    virtual void SeaParameetrid(db::Query &query) = 0;
    // Fills the computed columns of the memory table's row being appended
    // from the query's current row.
    virtual void ArvutaRida(db::DataSet &query, db::MemTable &row) = 0;

    // The component's standing as the query row gives it.
    static TPvAruRida LoeRida(db::DataSet &query);
    // The forecast of the rows, prepared at the first row that needs it
    // after each open.
    TPvAruEnnustus &Ennustus();

private:
    void loeAruanne();
    std::unique_ptr<TPvAruEnnustus> m_ennustus;
    db::DataSetModel *m_totalsModel = nullptr;
};

// The date edits of the report dialogs: the calendar on the button, a typed
// short text expanded when the edit is left.
TEditBtn *PvAruKuupEdit(QWidget *parent, const char *name, const TPvAruHost &host);
// The edit's text expanded and converted; raises the conversion's error.
QDate PvAruLoeKuup(QLineEdit *edit);
// A day as the short date the user reads.
QString PvLyhikeKuup(const QDate &day);
// The interval a row's depreciation was forecast over, as the reports show
// it in the column the stale rows are drawn red in.
QString PvAruVahemik(const TPvAruArvutus &arvutus);
// The OK and Cancel row at the foot of a report dialog. OK runs the check,
// whose error is shown and leaves the dialog open with what was typed.
void PvAruNupud(QDialog *dialog, QVBoxLayout *outer, QPushButton *&ok, QPushButton *&cancel,
    const std::function<void()> &onOk);
