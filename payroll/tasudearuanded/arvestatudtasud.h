#pragma once

#include "common/finders/filtertext.h"
#include "common/shell/lihtarubaas.h"
#include "payroll/paydata/palgaperparams.h"
#include "payroll/tooaeg/pperparamsdlg.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QSplitter;
class QTableView;

namespace db
{
class DataSetModel;
class Query;
class Transaction;
}

// A pay kind as the accrued pay report reads it: the kinds are the
// installation's, in the common database, so the company's statements
// cannot join them and take their names and report groups from here.
struct TArvTasuliik {
    QString nimi;
    QString aruandeGrupp; // PALGA_ARU_GR_ID, trimmed; empty when none
};
using TArvTasuliigid = QHash<QString, TArvTasuliik>; // by trimmed code

// The pay kinds of the common database (TOOTASU_LIIGID_SISE).
TArvTasuliigid LaeArvTasuliigid(db::Transaction &common);

// An extra column of the person grid.
struct TArvLisaVeerg {
    enum Liik { Tunnid, Tooyhikud, Summa };
    QString nimi; // field name
    QString pealkiri;
    Liik liik = Summa;
};

// The three statements of the report and what the person grid shows
// beside its fixed columns. Every code and text read from the database
// reaches the statements bound (the work-unit codes) or as a quoted
// literal with its quotes doubled (the pay-kind keys), so that none can
// change a statement.
struct TArvestatudTasudSql {
    QString aruanne; // periods and currencies
    QString isikud; // :P_PER_ID, :VAL_KOOD
    QString read; // :I_K_ID, :P_PER_ID, :VAL_KOOD (and :PALGA_AK_HEAD_ID)
    QList<TFilterParam> isikuteParams; // the work-unit codes of the group columns
    QList<TArvLisaVeerg> lisaVeerud; // in the order of the person statement
    // The sums are card rows (mode 3, two decimals) or card totals.
    bool kaardiRead = false;
};

// Builds the statements for the record: the period filter, the person
// selection, only confirmed cards, cards separately and the cross-tab
// mode. The work-unit groups and the pay-kind keys are read on the
// company transaction. A period filter that is no valid number filter
// raises EAppError.
TArvestatudTasudSql BuildArvestatudTasudSql(
    const TPalgaPerArvutParams &params, db::Transaction &company, const TArvTasuliigid &tasuliigid);

// The period words of the report's first parameter line: empty for all
// periods. A single period is named by its dates when the company has it.
QString ArvestatudPerioodiKirjeldus(const TPalgaPerArvutParams &params, db::Transaction &company);

// "Arvestatud tasude koond": the pay of the pay cards summed per period
// and currency, per person of the chosen line and per pay kind of the
// chosen person. The record is the main window's; the statements are built
// once when the report runs, "Värskenda" reads them again.
class TfmArvestatudTasudAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    using TKaardiAvaja = std::function<void(int headId)>;

    TfmArvestatudTasudAru(QWidget *parent, TPalgaPerArvutParams &params);
    ~TfmArvestatudTasudAru() override;

    TPalgaPerArvutParams &Params;
    // Above 0 the persons' external ids are shown (the company's work-unit
    // import scheme).
    int ImportScheme = 0;
    // Opens a pay card (the main window's); the double click on a card
    // line of the person grid calls it.
    TKaardiAvaja AvaKaart;
    // Read from the common database when left empty.
    TArvTasuliigid Tasuliigid;

    QSplitter *Splitter2 = nullptr;
    QTableView *DBGrid2 = nullptr;
    QTableView *DBGrid3 = nullptr;
    std::unique_ptr<db::Query> quIsikud;
    std::unique_ptr<db::Query> quAruandeRead;

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    // Print, preview and export take the focused grid and its masters.
    bool PrepareExport(TBaasTxtExport &exporter) override;

    // The card of the person grid's line, when cards are listed separately.
    void DBGrid2DblClick();

    const TArvestatudTasudSql &Statements() const { return m_sql; }

private:
    void titleTop(db::DataSet &ds);
    void titlePersons(db::DataSet &ds);
    void titleRows(db::DataSet &ds);

    db::DataSetModel *m_isikudModel = nullptr;
    db::DataSetModel *m_readModel = nullptr;
    TArvestatudTasudSql m_sql;
    QString m_perioodiKirjeldus;
};

// The report's dialog: the pay period and the persons, then how the pay
// kinds stand in the person grid, whether cards are listed one by one and
// whether only confirmed cards count. Stored into the record on OK before
// the period check.
class TdlgArvestatudTasudAruParams : public TdlgPPerArvutParams
{
    Q_OBJECT
public:
    TdlgArvestatudTasudAruParams(QWidget *owner, TPalgaPerArvutParams &params, TPerioodiValija chooser);

    QGroupBox *rgrTasuLiikRistTabel = nullptr;
    QButtonGroup *TasuLiikRistTabel = nullptr;
    QCheckBox *cbAruPalgaDokEraldi = nullptr;
    QCheckBox *cbAruPalgaDokAinultKinnitatud = nullptr;

private:
    void okClick();

    TPalgaPerArvutParams &m_record;
};

// The main window's "Arvestatud tasude koond": the caption and the period
// permissions set on the record, the dialog, then the report run once with
// the free-text period filter and shown. Nothing when the dialog is left.
// The caller shows the window (show), which it then owns.
void ShowArvestatudTasudAru(QWidget *owner, TPalgaPerArvutParams &params, const QString &caption,
    const TPerioodiValija &chooser, int importScheme, TfmArvestatudTasudAru::TKaardiAvaja avaKaart,
    const std::function<void(TfmArvestatudTasudAru *)> &show);
