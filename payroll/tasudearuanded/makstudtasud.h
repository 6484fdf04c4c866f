#pragma once

// "Väljamakstud tasude koond": the valid pay orders (confirmed or not) of a
// payment period summed per person, currency and payment state, and by the
// payment month, the payment day or each order on its own when asked, with
// a column per tax kind and per deduction text when asked; below, the
// taxes and the deductions of the line the user stands on.

#include "common/shell/lihtarubaas.h"
#include "payroll/paydata/palgaperparams.h"
#include "payroll/tooaeg/pperparamsdlg.h"
#include "platform/db/query.h"

#include <QMap>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QTabWidget;
class TfrmKuupAlgLopp;

// The groupings of the report's lines, as the record keeps them.
enum TMakstudGrupp { mgAruandePeriood = 0, mgMakseKuu = 1, mgMakseKuupaev = 2, mgOrderid = 3 };

class TfmMakstudTasudAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    // The window keeps the record: the main window's, which outlives it.
    TfmMakstudTasudAru(QWidget *owner, TPalgaPerArvutParams &params);
    ~TfmMakstudTasudAru() override;

    TPalgaPerArvutParams &Params;
    // The period in the parameter lines: the free filter text or the
    // chosen period's name.
    QString PerioodiKirjeldus;
    const QString ColPrefix = QStringLiteral("CSUM");

    QTabWidget *PageControl1 = nullptr;
    QTableView *DBGrid2 = nullptr; // "Maksud"
    QTableView *DBGrid3 = nullptr; // "Kinnipidamised"
    db::Query quMaksud;
    db::Query quKinnipidam;
    db::Query quMaksuLiigidUniq;
    db::Query quKinnipidamUniq;

    // The titles of the cross-tab columns of the last build, by field name.
    QMap<QString, QString> CrossTabTitles;

    // Opens the pay order of that head; set by the main window.
    std::function<void(int headId)> AvaOrder;

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void FormClose() override;

    // A double click on a line of orders apart opens its order.
    void DBGrid1DblClick();

private:
    void titleMain(db::DataSet &ds);
    void openDetails();
    QString crossTabColumns(int crossTab, const QString &dateCond, const QString &perCond);
    void setDetailSql(const QString &K, const QString &perCond, int grouping);
    QString m_detailKey;
};

// "Väljamakstud tasude koond"'s parameters: the pay period dialog with the
// payment dates, the grouping and the tax-kind columns.
class TdlgMakstudTasudAruParams : public TdlgPPerArvutParams
{
    Q_OBJECT
public:
    TdlgMakstudTasudAruParams(QWidget *owner, TPalgaPerArvutParams &params, TPerioodiValija chooser);

    TfrmKuupAlgLopp *frmKuupAlgLopp1 = nullptr; // "Maksekuup:"
    QGroupBox *rgrGrupeeriMakseKuup = nullptr; // "Grupeeri"
    QGroupBox *rgrMaksuLiikRistTabel = nullptr; // "Isiku maksuliigid-summad risttabelina"
    QButtonGroup *Grupeeri = nullptr;
    QButtonGroup *RistTabel = nullptr;

    // The dates, the grouping and the columns into the record, then the
    // period dialog's check; a text that is no date is named and refused.
    bool CheckParams();

private:
    TPalgaPerArvutParams &m_makstudParams;
};

// The dialog shown modally over the record: true on OK.
bool AskMakstudTasudAruParams(QWidget *owner, TPalgaPerArvutParams &params, const TPerioodiValija &chooser);
