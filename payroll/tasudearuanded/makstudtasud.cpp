/*
 * Shows pay orders as lines summed by person, currency, payment state and a chosen grouping, with
 * the taxes and deductions of the current line in two tabs below, after a dialog has asked for the
 * payment dates, the grouping and the cross-tab. BuildSql turns the record into date and period
 * conditions, reads which tax kinds and deductions occur when a cross-tab is wanted, then sets the
 * statement of the lines and those of the two details. It also leaves PerioodiKirjeldus and
 * CrossTabTitles behind for SetParams and titleMain, so it has to run before them. Opening the
 * lines titles their columns and opens the details, which take their parameters from the current
 * line through the master link.
 */
#include "payroll/tasudearuanded/makstudtasud.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/finders/filtertext.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/txtexport.h"
#include "payroll/palkbase/kuupalglopp.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgamaksmine.h"
#include "payroll/tasudearuanded/arvestatudtasud.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

const QString kMakstudRahaVorming = QStringLiteral("#,##0.00");

// The columns of the lines as a bookkeeper reads them.
const struct {
    // The titles are kept untranslated and go through the translation each time the lines open.
    // The list covers every grouping: AASTA and KUU, for instance, exist only when the lines are
    // grouped by month, and titleMain skips the names a result lacks.
    const char *field;
    const char *title;
} kMakstudColumns[] = {
    { "I_K_ID", "Isiku ID" },
    { "ISIK_KOGUNIMI", "Isiku nimi" },
    { "EXT_I_K_ID", "Väline ID" },
    { "VAL_KOOD", "Valuuta" },
    { "AASTA", "Makse aasta" },
    { "KUU", "Makse kuu" },
    { "MAKSE_KUUP", "Maksekuupäev" },
    { "PALGAORDERI_NR", "Palgaorderi nr" },
    { "P_PER_ALGUS", "Palgaperioodi algus" },
    { "P_PER_LOPP", "Palgaperioodi lõpp" },
    { "DOK_KUUP", "Dokumendi kuupäev" },
    { "MAKSE_SEISUND", "Makse seisund" },
    { "TASUD_KOKKU", "Tasud kokku" },
    { "KINNIPEETUD_MAKSUD", "Kinnipeetud maksud" },
    { "KINNIPIDAMISED_KOKKU", "Kinnipidamised kokku" },
    { "VALJA_MAKSTA", "Väljamakstud" },
    { "MAKSUVABA_TULU", "Maksuvaba tulu" },
    { "MAKSUD_KOKKU", "Maksud kokku" },
    { "SEOTUD_PALGA_AK_NR", "Palgaarvestuskaardid" },
};

// One list serves the lines and both details, since makstudRahaks passes over a name the data set
// does not have. The cross-tab columns cannot stand here because their names are made at run time;
// titleMain gives them the same format.
const char *const kMakstudMoney[] = { "TASUD_KOKKU", "KINNIPEETUD_MAKSUD", "KINNIPIDAMISED_KOKKU",
    "VALJA_MAKSTA", "MAKSUVABA_TULU", "MAKSUD_KOKKU", "ALUS_SUM_VAL", "SOODUST_SUM_VAL", "SUM_VAL" };

rtl::TDateTime makstudPaev(const QDate &d)
{
    // An end of the range that is not set goes on to DateRangeCondition as a default-constructed
    // time, so one end can be given without the other.
    return d.isValid() ? rtl::toDateTime(d) : rtl::TDateTime {};
}

void makstudRahaks(db::DataSet &ds)
{
    for (const char *name : kMakstudMoney)
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->DisplayFormat = kMakstudRahaVorming;
}

// The grid belongs to the given parent but its model belongs to owner, here the window. The model
// holds a plain pointer to the data set, which is why the window's destructor has to detach it
// before the query goes.
QTableView *makstudGrid(QWidget *parent, const char *name, db::DataSet &ds, QObject *owner)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setModel(new db::DataSetModel(&ds, owner));
    return grid;
}

// The entries of a cross-tab: each key once, whatever its case, sorted as
// the list of the window sorts them.
struct TMakstudRistVeerg {
    QString key, title;
};

// The first spelling met is the one kept: after "Laen", a later "LAEN" adds nothing, and both end
// in the column titled "Laen". For deductions this works because the column's condition compares
// in upper case too.
void makstudLisaVeerg(QList<TMakstudRistVeerg> &list, const QString &key, const QString &title)
{
    for (const TMakstudRistVeerg &c : list)
        if (c.key.compare(key, Qt::CaseInsensitive) == 0) return;
    list << TMakstudRistVeerg { key, title };
}

// The position after sorting becomes the number in the column's name, so the list must be sorted
// before the columns are numbered.
void makstudSordiVeerud(QList<TMakstudRistVeerg> &list, bool byTitle)
{
    std::stable_sort(
        list.begin(), list.end(), [byTitle](const TMakstudRistVeerg &a, const TMakstudRistVeerg &b) {
            // The code leads even when titles are shown, but the equals sign then takes part in
            // the comparison. Codes 10 and 101 sort as 10, 101 by key alone; as "10=..." and
            // "101=..." the second comes first, because the digit 1 stands before the equals sign.
            const QString x = byTitle ? a.key + QLatin1Char('=') + a.title : a.key;
            const QString y = byTitle ? b.key + QLatin1Char('=') + b.title : b.key;
            return x.compare(y, Qt::CaseInsensitive) < 0;
        });
}

// Empty when the company's data module is absent or the code is unknown; the caller then shows the
// code itself. The lookup query is shared with the tax detail, so it is opened on first need and
// left open.
QString makstudMaksuLiigiNimi(const QString &code)
{
    if (!dmTooPalkFirma) return QString();
    db::Query &kinds = dmTooPalkFirma->quPalgaMaksuLiigidLU;
    if (!kinds.Active()) kinds.Open();
    return kinds.Locate(QStringLiteral("ML_KOOD"), code)
        ? kinds.FieldByName(QStringLiteral("ML_NIMI"))->AsString().trimmed()
        : QString();
}

// The grouping of the lines: G its columns, S their select items, K the
// details' key of the line, J the join the order's period needs.
struct TMakstudRuhmitus {
    QString G, S, K, J;
};

// Returns pieces that BuildSql and setDetailSql splice between fixed text, so their edges matter:
// G and S end in a comma when they hold anything, and K begins with "and". The parameters in K
// carry the names of columns in S, because the details are filled from the current line by name. A
// new grouping has to keep both rules.
TMakstudRuhmitus makstudRuhmitus(int grouping, const QString &D, const QString &dateCond)
{
    QString G, S, K, J;
    switch (grouping) {
    // An order paid on 15 March 2024 falls in the line with AASTA 2024 and KUU 3, and the details
    // find it again by the same two expressions. G repeats the expressions without the aliases
    // because it also goes into ORDER BY.
    case mgMakseKuu: {
        const QString Y = QStringLiteral("EXTRACT(YEAR FROM ") + D + QLatin1Char(')');
        const QString M = QStringLiteral("EXTRACT(MONTH FROM ") + D + QLatin1Char(')');
        G = Y + QStringLiteral(", ") + M;
        S = Y + QStringLiteral(" AS AASTA, ") + M + QStringLiteral(" AS KUU");
        K = Y + QStringLiteral(" = :AASTA and ") + M + QStringLiteral(" = :KUU");
        break;
    }
    case mgMakseKuupaev:
        G = S = D;
        K = D + QStringLiteral(" = :MAKSE_KUUP");
        break;
    // With the order's id in the group each line is one order, so its number, period and dates can
    // be shown; they must all stand in G as well, since they are selected without a sum. The
    // period is joined from the left so that an order without one keeps its line.
    case mgOrderid:
        G = S = QStringLiteral("PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID, PALGAORDERI_HEAD.PALGAORDERI_NR, "
                               "PALGAORDERI_HEAD.P_PER_ID, PALGA_PERIOODID.P_PER_ALGUS, "
                               "PALGA_PERIOODID.P_PER_LOPP, PALGAORDERI_HEAD.DOK_KUUP, ")
            + D;
        K = QStringLiteral("PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID");
        J = QStringLiteral(
            "left join PALGA_PERIOODID on PALGA_PERIOODID.P_PER_ID=PALGAORDERI_HEAD.P_PER_ID ");
        break;
    default:
        break;
    }
    // For the report period the three pieces stay empty and the fixed text closes up by itself:
    // "VAL_KOOD, " is followed directly by MAKSE_SEISUND. A comma or an "and" added here without a
    // column would break the statement.
    if (grouping != mgAruandePeriood) {
        G += QStringLiteral(", ");
        S += QStringLiteral(", ");
        K = QStringLiteral(" and ") + K + QLatin1Char(' ');
    }
    // A month line sums only the days of the payment range; its details sum
    // the same orders, so the range holds for every grouping's details.
    K += dateCond + QLatin1Char(' ');

    return { G, S, K, J };
}

} // namespace

TfmMakstudTasudAru::TfmMakstudTasudAru(QWidget *owner, TPalgaPerArvutParams &params)
    : TfmLihtAruBaas(owner)
    , Params(params)
    , quMaksud(quAruanne->database(), trAruanne.get())
    , quKinnipidam(quAruanne->database(), trAruanne.get())
    , quMaksuLiigidUniq(quAruanne->database(), trAruanne.get())
    , quKinnipidamUniq(quAruanne->database(), trAruanne.get())
{
    setObjectName(QStringLiteral("fmMakstudTasudAru"));
    setWindowTitle(
        params.caption.isEmpty() ? _(QStringLiteral("Väljamakstud tasude koond")) : params.caption);
    quMaksud.Name = QStringLiteral("quMaksud");
    quKinnipidam.Name = QStringLiteral("quKinnipidam");
    quMaksuLiigidUniq.Name = QStringLiteral("quMaksuLiigidUniq");
    quKinnipidamUniq.Name = QStringLiteral("quKinnipidamUniq");
    quMaksud.ReadOnly = true;
    quKinnipidam.ReadOnly = true;
    // The details name their parameters after columns of the lines, such as :I_K_ID, :VAL_KOOD and
    // :MAKSE_SEISUND, and the master link supplies them from the current line. Renaming one of
    // those columns in the main statement would cut the details off from it.
    quMaksud.setMaster(quAruanne.get());
    quKinnipidam.setMaster(quAruanne.get());

    // The lines above, the two details of the current line below them.
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel1->layout());
    // The grid leaves the panel's layout before it moves into the splitter, as a widget's place
    // can be managed by one of them only. The splitter then takes its place in the panel.
    panelLayout->removeWidget(DBGrid1);
    auto *split = new QSplitter(Qt::Vertical, Panel1);
    split->setObjectName(QStringLiteral("SplitterDetail"));
    DBGrid1->setParent(split);
    split->addWidget(DBGrid1);
    PageControl1 = new QTabWidget(split);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGrid2 = makstudGrid(PageControl1, "DBGrid2", quMaksud, this);
    DBGrid3 = makstudGrid(PageControl1, "DBGrid3", quKinnipidam, this);
    PageControl1->addTab(DBGrid2, _(QStringLiteral("Maksud")));
    PageControl1->addTab(DBGrid3, _(QStringLiteral("Kinnipidamised")));
    split->addWidget(PageControl1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    panelLayout->addWidget(split);

    quAruanne->AfterOpen = [this](db::DataSet &ds) { titleMain(ds); };
    quMaksud.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "ML_KOOD", _(QStringLiteral("Maksuliik")) },
                { "ML_NIMI", _(QStringLiteral("Maksuliigi nimi")) },
                { "ALUS_SUM_VAL", _(QStringLiteral("Maksu alus")) },
                { "SOODUST_SUM_VAL", _(QStringLiteral("Maksusoodustus")) },
                { "SUM_VAL", _(QStringLiteral("Maksu summa")) } });
        makstudRahaks(ds);
    };
    quKinnipidam.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "KP_KIRJELDUS", _(QStringLiteral("Kinnipidamine")) },
                { "KP_SAAJA_KOGUNIMI", _(QStringLiteral("Kinnipidamise saaja")) },
                { "SUM_VAL", _(QStringLiteral("Kinnipeetud summa")) } });
        db::HideFields(ds, { "KINNIPIDAMISED_ID", "KP_SAAJA_I_K_ID" });
        makstudRahaks(ds);
    };
    // The tax statement reads only the code; the name is looked up in the tax kinds of the data
    // module. Without that module the lookup column is not added and the code stands alone.
    if (dmTooPalkFirma)
        quMaksud.AddLookupField(QStringLiteral("ML_NIMI"), QStringLiteral("ML_KOOD"),
            dmTooPalkFirma->quPalgaMaksuLiigidLU, QStringLiteral("ML_KOOD"), QStringLiteral("ML_NIMI"),
            db::FieldType::String, 100);
    // The details follow the lines: open with them, closed with them.
    quAruanne->AfterScroll = [this](db::DataSet &) { openDetails(); };
    quAruanne->AfterClose = [this](db::DataSet &) {
        quKinnipidam.Close();
        quMaksud.Close();
    };
    connect(
        DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { DBGrid1DblClick(); }); });
}

TfmMakstudTasudAru::~TfmMakstudTasudAru()
{
    // The handlers capture this and reach the detail queries, which are members and are destroyed
    // before the base class part that holds quAruanne. They are cleared first, so that a close of
    // the lines during the base's destruction cannot call into queries that are gone.
    quAruanne->AfterScroll = nullptr;
    quAruanne->AfterClose = nullptr;
    quAruanne->AfterOpen = nullptr;
    // The grids outlive the detail queries, which go before the base.
    for (QTableView *grid : { DBGrid2, DBGrid3 })
        if (auto *model = qobject_cast<db::DataSetModel *>(grid->model())) model->setDataSet(nullptr);
    quKinnipidam.Close();
    quMaksud.Close();
}

// Called at the end of titleMain and after each scroll, so it must bear repetition: a detail that
// is already open is left alone, and following the new line is the master link's work. With no
// lines there is nothing to supply the parameters, so both details are closed.
void TfmMakstudTasudAru::openDetails()
{
    if (!quAruanne->Active() || quAruanne->IsEmpty()) {
        quMaksud.Close();
        quKinnipidam.Close();
        return;
    }
    if (!quMaksud.Active()) quMaksud.Open();
    if (!quKinnipidam.Active()) quKinnipidam.Open();
}

void TfmMakstudTasudAru::titleMain(db::DataSet &ds)
{
    for (const auto &c : kMakstudColumns)
        if (db::Field *f = ds.FindField(QLatin1String(c.field)))
            f->DisplayLabel = _(QString::fromUtf8(c.title));
    makstudRahaks(ds);
    // Hidden but still needed: the order's id feeds the details' :PALGAORDERI_HEAD_ID and tells
    // the double click which order to open.
    db::HideFields(ds, { "PALGAORDERI_HEAD_ID", "P_PER_ID" });
    int scheme = 0;
    if (dmTolvarMainData && dmTolvarMainData->Params)
        dmTolvarMainData->Params->GetParamInt(QStringLiteral("PALK_TOOYHIKUTE_IMP_SKEEM"), scheme, 0);
    // The scheme stays 0 when the main data module or its parameters are absent, and the external
    // id is then hidden.
    if (db::Field *f = ds.FindField(QStringLiteral("EXT_I_K_ID"))) f->Visible = scheme > 0;
    if (db::Field *f = ds.FindField(QStringLiteral("MAKSE_SEISUND")))
        f->OnGetText = [](const db::Field &field, bool) {
            // Null is tested before the number is read, so that a line without a payment state
            // shows blank instead of the text of some state.
            return field.IsNull() ? QString() : MakseSeisundText(field.AsInteger());
        };
    // Filled by crossTabColumns under the same names it gave the columns in the statement. Without
    // a cross-tab the map is empty and nothing happens here.
    for (auto it = CrossTabTitles.cbegin(); it != CrossTabTitles.cend(); ++it)
        if (db::Field *f = ds.FindField(it.key())) {
            f->DisplayLabel = it.value();
            f->DisplayFormat = kMakstudRahaVorming;
        }
    openDetails();
}

void TfmMakstudTasudAru::BuildSql(QStringList &sql)
{
    // The date and period conditions come first because three things share them: the search for
    // cross-tab columns, the lines and the details. With a cross-tab on, this method already reads
    // the database, as the columns of the main statement depend on what the orders contain.
    const QString H = QStringLiteral("PALGAORDERI_HEAD.");
    const QString D = H + QStringLiteral("MAKSE_KUUP");

    QString dateCond;
    if (Params.paymentFrom.isValid() || Params.paymentTo.isValid()) {
        const QString range
            = DateRangeCondition(D, false, makstudPaev(Params.paymentFrom), makstudPaev(Params.paymentTo));
        if (!range.isEmpty()) dateCond = QStringLiteral(" AND ") + range;
    }

    QString perText;
    // Free text takes precedence over a chosen period, and periodId is not looked at then. Empty
    // text, or a periodId of 0 or less, leaves perCond empty and the report covers every period.
    if (Params.freeTextMode) {
        perText = Params.periodFilterText.trimmed();
        // One period chosen from the list is named by its dates, not by
        // the number the filter holds; a typed range stays as typed.
        PerioodiKirjeldus = ArvestatudPerioodiKirjeldus(Params, *trAruanne);
    } else if (Params.periodId > 0) {
        perText = QString::number(Params.periodId);
        PerioodiKirjeldus = Params.periodName;
    } else {
        // The description is a member and would otherwise keep the period of an earlier build,
        // which SetParams would then print.
        PerioodiKirjeldus.clear();
    }
    QString perCond;
    if (!perText.isEmpty()) {
        const QString c = FilterTextToSQL(perText, H + QStringLiteral("P_PER_ID"), false, fvkInteger);
        // The brackets keep the filter one condition: should it contain an OR, that could
        // otherwise reach past the AND and let in orders outside the state or the dates.
        if (!c.isEmpty()) perCond = QStringLiteral(" AND (") + c + QStringLiteral(")");
    }

    // A stored value outside the range is pulled to the nearest end, so -1 counts as 0 and 7 as 3.
    const int grouping = qBound(0, Params.grouping, 3);
    const TMakstudRuhmitus grupp = makstudRuhmitus(grouping, D, dateCond);
    const QString &G = grupp.G, &S = grupp.S, &K = grupp.K, &J = grupp.J;
    QString C = crossTabColumns(qBound(0, Params.taxKindCrossTab, 2), dateCond, perCond);
    // The subquery refers to the order's id outside any sum, which is allowed only while that id
    // is in GROUP BY, hence this one grouping. An order whose rows with an amount come from cards
    // 12 and 15 shows the two numbers joined by a semicolon. LIST yields a blob in Firebird, and
    // the cast makes it plain text.
    if (grouping == mgOrderid)
        C += QStringLiteral(
            ",\n(SELECT CAST(LIST(distinct PALGAORDERI_READ.PALGA_AK_NR, ';') AS VARCHAR(100)) FROM "
            "PALGAORDERI_READ WHERE PALGAORDERI_READ.PALGAORDERI_HEAD_ID = "
            "PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID "
            "and PALGAORDERI_READ.SUM_VAL<>0) AS SEOTUD_PALGA_AK_NR\n");

    // Taxes are summed in a subquery per order and not joined, because a join would repeat the
    // order for each tax row: an order paying out 1000 with three tax rows would count as 3000.
    // The payment state is part of the group, so orders of one person in different states stand on
    // separate lines. The STATE condition is repeated in the cross-tab searches and the details;
    // the statements agree only while it is the same in all of them.
    sql = QStringList {
        QStringLiteral(
            "SELECT PALGAORDERI_HEAD.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI, ISIKU_KAARDID.EXT_I_K_ID, "
            "PALGAORDERI_HEAD.VAL_KOOD, ")
            + S
            + QStringLiteral(
                "PALGAORDERI_HEAD.MAKSE_SEISUND, sum(PALGAORDERI_HEAD.TASUD_KOKKU) as TASUD_KOKKU, "
                "sum(PALGAORDERI_HEAD.KINNIPEETUD_MAKSUD) as KINNIPEETUD_MAKSUD, "
                "sum(PALGAORDERI_HEAD.KINNIPIDAMISED_KOKKU) as KINNIPIDAMISED_KOKKU, "
                "sum(PALGAORDERI_HEAD.VALJA_MAKSTA) as VALJA_MAKSTA, sum(PALGAORDERI_HEAD.MAKSUVABA_TULU) as "
                "MAKSUVABA_TULU, SUM((select SUM(SUM_VAL) from PALGAORDERI_MAKSUD where "
                "PALGAORDERI_MAKSUD.PALGAORDERI_HEAD_ID = PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID)) as "
                "MAKSUD_KOKKU ")
            + C
            + QStringLiteral("FROM PALGAORDERI_HEAD LEFT JOIN ISIKUTE_POHI ON ISIKUTE_POHI.I_K_ID = "
                             "PALGAORDERI_HEAD.I_K_ID LEFT JOIN ISIKU_KAARDID ON ISIKU_KAARDID.I_K_ID = "
                             "ISIKUTE_POHI.I_K_ID AND ISIKU_KAARDID.VERSIOON = ISIKUTE_POHI.I_K_VERSIOON ")
            + J + QStringLiteral("WHERE PALGAORDERI_HEAD.STATE IN (0, 4)") + dateCond + perCond,
        BuildIsikParamsWhere(Params, QStringLiteral("ISIKUTE_POHI"), QStringLiteral(" AND ")),
        QStringLiteral(
            "GROUP BY PALGAORDERI_HEAD.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI, ISIKU_KAARDID.EXT_I_K_ID, "
            "PALGAORDERI_HEAD.VAL_KOOD, ")
            + G + QStringLiteral("PALGAORDERI_HEAD.MAKSE_SEISUND"),
        // By name, so that the lines of a person stand together.
        QStringLiteral(
            "ORDER BY ISIKUTE_POHI.ISIK_KOGUNIMI, PALGAORDERI_HEAD.I_K_ID, PALGAORDERI_HEAD.VAL_KOOD, ")
            + G + QStringLiteral("PALGAORDERI_HEAD.MAKSE_SEISUND"),
    };

    setDetailSql(K, perCond, grouping);
}

// The cross-tab columns of the tax kinds and the deductions the orders in
// range have, with their titles.
QString TfmMakstudTasudAru::crossTabColumns(int crossTab, const QString &dateCond, const QString &perCond)
{
    // Cleared even when no cross-tab is wanted, or titles of an earlier run would remain for
    // titleMain.
    CrossTabTitles.clear();
    // 0 means no cross-tab, 1 titles the tax columns by code and 2 by name. The deductions get
    // their columns in both cases.
    if (crossTab <= 0) return QString();
    // The person conditions are built against the order table here, with the joins they may need,
    // because these searches do not join ISIKUTE_POHI by themselves as the main statement does.
    const QString P
        = BuildIsikParamsWhere(Params, QStringLiteral("PALGAORDERI_HEAD"), QStringLiteral(" AND "));
    const QString joins = BuildIsikParamsJoin(Params, QStringLiteral("PALGAORDERI_HEAD"));
    QStringList items;

    quMaksuLiigidUniq.Close();
    // Only tax kinds found on orders within the same dates, period and persons become columns, so
    // the grid does not fill with kinds nobody has.
    quMaksuLiigidUniq.setSQL(
        QStringList { QStringLiteral("select distinct PALGAORDERI_MAKSUD.ML_KOOD from PALGAORDERI_HEAD join "
                                     "PALGAORDERI_MAKSUD on PALGAORDERI_MAKSUD.PALGAORDERI_HEAD_ID = "
                                     "PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID ")
                + joins + QStringLiteral(" where PALGAORDERI_HEAD.STATE IN (0, 4)") + dateCond + perCond,
            P }
            .join(QLatin1Char('\n')));
    QList<TMakstudRistVeerg> kinds;
    for (quMaksuLiigidUniq.Open(); !quMaksuLiigidUniq.Eof(); quMaksuLiigidUniq.Next()) {
        const QString code = quMaksuLiigidUniq.FieldByName(QStringLiteral("ML_KOOD"))->AsString().trimmed();
        const QString name = crossTab == 2 ? makstudMaksuLiigiNimi(code) : QString();
        makstudLisaVeerg(kinds, code, name.isEmpty() ? code : name);
    }
    quMaksuLiigidUniq.Close();
    makstudSordiVeerud(kinds, crossTab == 2);
    for (int i = 0; i < kinds.size(); ++i) {
        // Columns are numbered from 0 after the prefix, since a code or a free text need not be a
        // valid column name. The readable title travels in CrossTabTitles under this name.
        const QString name = ColPrefix + QString::number(i);
        // The inner sum is per order and the outer one per line. An order without the tax kind
        // gives null, which SUM passes over; if no order of the line has it, the cell stays null
        // and not 0.
        items << QStringLiteral(
                     "SUM((select SUM(SUM_VAL) from PALGAORDERI_MAKSUD where "
                     "PALGAORDERI_MAKSUD.PALGAORDERI_HEAD_ID = PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID "
                     "AND PALGAORDERI_MAKSUD.ML_KOOD = ")
                + db::QuoteLiteral(kinds[i].key) + QStringLiteral(")) AS ") + name;
        CrossTabTitles.insert(name, kinds[i].title);
    }

    quKinnipidamUniq.Close();
    // Deductions are told apart by their text, and rows with a zero amount are left out, so a text
    // that occurs only with zeros gets no column.
    quKinnipidamUniq.setSQL(QStringList {
        QStringLiteral("select distinct PALGAORDERI_KINNIPIDAMISED.SELGITUS from PALGAORDERI_HEAD "
                       "join PALGAORDERI_KINNIPIDAMISED on "
                       "PALGAORDERI_KINNIPIDAMISED.PALGAORDERI_HEAD_ID = "
                       "PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID and "
                       "PALGAORDERI_KINNIPIDAMISED.SUM_VAL<>0 ")
            + joins + QStringLiteral(" where PALGAORDERI_HEAD.STATE IN (0, 4)") + dateCond + perCond,
        P }
                                .join(QLatin1Char('\n')));
    QList<TMakstudRistVeerg> texts;
    for (quKinnipidamUniq.Open(); !quKinnipidamUniq.Eof(); quKinnipidamUniq.Next()) {
        const QString text = quKinnipidamUniq.FieldByName(QStringLiteral("SELGITUS"))->AsString().trimmed();
        makstudLisaVeerg(texts, text, text);
    }
    quKinnipidamUniq.Close();
    makstudSordiVeerud(texts, false);
    for (int i = 0; i < texts.size(); ++i) {
        // The _KP part keeps the deductions' numbers apart from the taxes' numbers: both lists
        // start at 0 and share one statement and one map of titles.
        const QString name = ColPrefix + QStringLiteral("_KP") + QString::number(i);
        // The database folds both sides, so that letters beyond ASCII
        // fold as its collation folds them.
        items << QStringLiteral("SUM((select SUM(SUM_VAL) from PALGAORDERI_KINNIPIDAMISED where "
                                "PALGAORDERI_KINNIPIDAMISED.PALGAORDERI_HEAD_ID = "
                                "PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID AND "
                                "UPPER(TRIM(PALGAORDERI_KINNIPIDAMISED.SELGITUS)) = UPPER(")
                + db::QuoteLiteral(texts[i].key) + QStringLiteral("))) AS ") + name;
        CrossTabTitles.insert(name, texts[i].title);
    }
    // The text goes between MAKSUD_KOKKU and FROM, so it brings its own leading comma and closing
    // space; with no columns it must be wholly empty.
    return items.isEmpty() ? QString()
                           : QStringLiteral(", ") + items.join(QStringLiteral(", ")) + QLatin1Char(' ');
}

// The details of a line: its taxes and its deductions.
void TfmMakstudTasudAru::setDetailSql(const QString &K, const QString &perCond, int grouping)
{
    quMaksud.Close();
    // Joining is harmless here, unlike in the main statement, because only columns of the tax rows
    // are summed and none of the order's. The conditions on person, currency, payment state and K
    // together pick the orders behind the current line.
    quMaksud.setSQL(
        QStringLiteral(
            "select PALGAORDERI_MAKSUD.ML_KOOD, SUM(PALGAORDERI_MAKSUD.ALUS_SUM_VAL) as ALUS_SUM_VAL, "
            "SUM(PALGAORDERI_MAKSUD.SOODUST_SUM_VAL) as SOODUST_SUM_VAL, SUM(PALGAORDERI_MAKSUD.SUM_VAL) "
            "as SUM_VAL from PALGAORDERI_HEAD join PALGAORDERI_MAKSUD on "
            "PALGAORDERI_MAKSUD.PALGAORDERI_HEAD_ID = PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID where "
            "PALGAORDERI_HEAD.I_K_ID = :I_K_ID and PALGAORDERI_HEAD.VAL_KOOD = :VAL_KOOD ")
        + K + perCond
        + QStringLiteral(
            " and PALGAORDERI_HEAD.STATE IN (0, 4) and PALGAORDERI_HEAD.MAKSE_SEISUND = :MAKSE_SEISUND "
            "GROUP BY PALGAORDERI_MAKSUD.ML_KOOD"));
    quKinnipidam.Close();
    // Grouped by the deduction's id, while the cross-tab goes by its text, so the two can divide
    // the same money differently. The joins from the left keep a deduction whose record or
    // receiver is not found. When K already names one order by its id, the period condition has
    // nothing to add and is dropped.
    quKinnipidam.setSQL(
        QStringLiteral(
            "select PALGAORDERI_KINNIPIDAMISED.KINNIPIDAMISED_ID, KINNIPIDAMISED.KP_KIRJELDUS, "
            "KP_SAAJA_I_K_ID, "
            "KP_SAAJA.ISIK_KOGUNIMI AS KP_SAAJA_KOGUNIMI, SUM(PALGAORDERI_KINNIPIDAMISED.SUM_VAL) AS SUM_VAL "
            "from "
            "PALGAORDERI_HEAD join PALGAORDERI_KINNIPIDAMISED on "
            "PALGAORDERI_KINNIPIDAMISED.PALGAORDERI_HEAD_ID = "
            "PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID left join KINNIPIDAMISED on "
            "KINNIPIDAMISED.KINNIPIDAMISED_ID = "
            "PALGAORDERI_KINNIPIDAMISED.KINNIPIDAMISED_ID left outer join ISIKUTE_POHI KP_SAAJA on "
            "KP_SAAJA.I_K_ID=KINNIPIDAMISED.KP_SAAJA_I_K_ID where PALGAORDERI_HEAD.I_K_ID = :I_K_ID and "
            "PALGAORDERI_HEAD.VAL_KOOD = :VAL_KOOD ")
        + K + (grouping == mgOrderid ? QString() : perCond)
        + QStringLiteral(
            " and PALGAORDERI_HEAD.STATE IN (0, 4) and PALGAORDERI_HEAD.MAKSE_SEISUND = :MAKSE_SEISUND "
            "GROUP BY PALGAORDERI_KINNIPIDAMISED.KINNIPIDAMISED_ID, KINNIPIDAMISED.KP_KIRJELDUS, "
            "KP_SAAJA_I_K_ID, KP_SAAJA.ISIK_KOGUNIMI"));
}

void TfmMakstudTasudAru::SetParams()
{
    // The list is written anew each time from the record and from the period description that
    // BuildSql left. No description means no period line, whereas missing payment dates are stated
    // as a line of their own.
    lbAruParams->clear();
    if (!PerioodiKirjeldus.isEmpty())
        lbAruParams->addItem(_(QStringLiteral("Palgaperiood:")) + QLatin1Char(' ') + PerioodiKirjeldus);
    if (Params.paymentFrom.isValid() || Params.paymentTo.isValid()) {
        if (Params.paymentFrom.isValid())
            lbAruParams->addItem(_(QStringLiteral("Maksekuup alates:")) + QLatin1Char(' ')
                + Params.paymentFrom.toString(QStringLiteral("dd.MM.yyyy")));
        if (Params.paymentTo.isValid())
            lbAruParams->addItem(_(QStringLiteral("Maksekuup kuni:")) + QLatin1Char(' ')
                + Params.paymentTo.toString(QStringLiteral("dd.MM.yyyy")));
    } else {
        lbAruParams->addItem(_(QStringLiteral("Makseperiood: kogu")));
    }
    const QString persons = DescribeIsikParams(Params, QStringLiteral("\n"));
    for (const QString &line : persons.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lbAruParams->addItem(line);
}

bool TfmMakstudTasudAru::PrepareExport(TBaasTxtExport &exporter)
{
    // The grid the user stands in, else the lines; a detail goes out with
    // the lines it belongs to.
    QTableView *grid = DBGrid1;
    for (QTableView *g : { DBGrid2, DBGrid3 })
        if (g->hasFocus() && g->isVisible()) grid = g;
    // The detail is added before its lines and carries the tab's text as its name; the lines have
    // an empty one. With the focus anywhere but in a visible detail grid, the lines go out alone.
    if (grid == DBGrid2) exporter.AddDataSet(&quMaksud, PageControl1->tabText(0));
    if (grid == DBGrid3) exporter.AddDataSet(&quKinnipidam, PageControl1->tabText(1));
    exporter.AddDataSet(quAruanne.get(), QString());
    return true;
}

void TfmMakstudTasudAru::FormClose()
{
    quKinnipidam.Close();
    quMaksud.Close();
    TfmLihtAruBaas::FormClose();
}

void TfmMakstudTasudAru::DBGrid1DblClick()
{
    if (!AvaOrder || !quAruanne->Active() || quAruanne->IsEmpty()) return;
    // The id is a column only when orders are listed separately. Under the other groupings a line
    // can stand for several orders, the field is not found and the double click does nothing.
    const db::Field *head = quAruanne->FindField(QStringLiteral("PALGAORDERI_HEAD_ID"));
    if (!head || head->IsNull()) return;
    AvaOrder(head->AsInteger());
}

// --- the parameter dialog ----------------------------------------------------------------------

TdlgMakstudTasudAruParams::TdlgMakstudTasudAruParams(
    QWidget *owner, TPalgaPerArvutParams &params, TPerioodiValija chooser)
    : TdlgPPerArvutParams(owner, params, std::move(chooser))
    , m_makstudParams(params)
{
    setObjectName(QStringLiteral("dlgMakstudTasudAruParams"));
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // Above the buttons, which the period dialog put last.
    int at = layout->count() - 1;

    frmKuupAlgLopp1 = new TfrmKuupAlgLopp(this);
    frmKuupAlgLopp1->setObjectName(QStringLiteral("frmKuupAlgLopp1"));
    frmKuupAlgLopp1->lblNimi->setText(_(QStringLiteral("Maksekuup:")));
    frmKuupAlgLopp1->edKuupA->setText(
        params.paymentFrom.isValid() ? params.paymentFrom.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    frmKuupAlgLopp1->edKuupL->setText(
        params.paymentTo.isValid() ? params.paymentTo.toString(QStringLiteral("dd.MM.yyyy")) : QString());
    // The position moves on with each insertion, so the new controls keep their order and the
    // buttons stay last. If the layout held four items, the three go to 3, 4 and 5 and the buttons
    // end at 6.
    layout->insertWidget(at++, frmKuupAlgLopp1);
    frmKuupAlgLopp1->AdjustSize();

    const auto radios = [this](const char *name, const QString &title, const QStringList &items, int current,
                            QButtonGroup *&group) {
        auto *box = new QGroupBox(title, this);
        box->setObjectName(QLatin1String(name));
        auto *grid = new QGridLayout(box);
        group = new QButtonGroup(box);
        // Rounded up, and the buttons fill the first column before the second: four choices make
        // two rows of two, three choices make two rows with the third alone at the top of the
        // second column.
        const int rows = (int(items.size()) + 1) / 2;
        for (int i = 0; i < items.size(); ++i) {
            auto *b = new QRadioButton(items[i], box);
            b->setObjectName(QLatin1String(name) + QString::number(i));
            // The button's id is its index in the list, and CheckParams stores that id as the
            // value. The order of the texts is therefore part of the record's meaning and cannot
            // be changed on its own.
            group->addButton(b, i);
            grid->addWidget(b, i % rows, i / rows);
        }
        // A stored value out of range is brought to the nearest choice, so the group always starts
        // with one button checked.
        if (QAbstractButton *b = group->button(qBound(0, current, int(items.size()) - 1)))
            b->setChecked(true);
        return box;
    };
    rgrGrupeeriMakseKuup = radios("rgrGrupeeriMakseKuup", _(QStringLiteral("Grupeeri")),
        { _(QStringLiteral("Aruandeperiood")), _(QStringLiteral("Maksekuu")),
            _(QStringLiteral("Maksekuupäev")), _(QStringLiteral("ei (orderid eraldi)")) },
        params.grouping, Grupeeri);
    layout->insertWidget(at++, rgrGrupeeriMakseKuup);
    rgrMaksuLiikRistTabel
        = radios("rgrMaksuLiikRistTabel", _(QStringLiteral("Isiku maksuliigid-summad risttabelina")),
            { _(QStringLiteral("ei")), _(QStringLiteral("Maksuliigi kood")),
                _(QStringLiteral("Maksuliigi nimi")) },
            params.taxKindCrossTab, RistTabel);
    layout->insertWidget(at++, rgrMaksuLiikRistTabel);

    // OK stores this dialog's choices before the period dialog's check.
    disconnect(btOk, &QPushButton::clicked, nullptr, nullptr);
    // With the earlier handlers removed, this is what accepts the dialog on OK. An exception must
    // not leave a Qt slot, so it is shown here; ok is still false then and the dialog stays open
    // for correction.
    connect(btOk, &QPushButton::clicked, this, [this] {
        bool ok = false;
        try {
            ok = CheckParams();
        } catch (...) {
            ui::showCurrentException();
        }
        if (ok) accept();
    });
}

bool TdlgMakstudTasudAruParams::CheckParams()
{
    // Both dates are converted into locals first, so a text that cannot be read changes nothing in
    // the record, not even the other date.
    QDate from, to;
    for (const auto &[edit, date] :
        { std::pair { frmKuupAlgLopp1->edKuupA, &from }, { frmKuupAlgLopp1->edKuupL, &to } }) {
        try {
            *date = TdmTooPalkFirma::TextToDate(edit->text());
        } catch (...) {
            // The focus goes to the field at fault before the exception travels on to the OK
            // handler, which shows it.
            edit->setFocus();
            throw;
        }
    }
    // Stored before the base's period check, so these four choices remain in the record even when
    // that check then fails.
    m_makstudParams.paymentFrom = from;
    m_makstudParams.paymentTo = to;
    // checkedId gives -1 when no button is checked, and that counts as the first choice.
    m_makstudParams.grouping = qMax(0, Grupeeri->checkedId());
    m_makstudParams.taxKindCrossTab = qMax(0, RistTabel->checkedId());
    return TdlgPPerArvutParams::CheckParams();
}

// Waits until the dialog is left and is true only when OK passed CheckParams. After false the
// record may still have changed, because an OK that failed the period check has already stored its
// choices.
bool AskMakstudTasudAruParams(QWidget *owner, TPalgaPerArvutParams &params, const TPerioodiValija &chooser)
{
    TdlgMakstudTasudAruParams dialog(owner, params, chooser);
    return ui::execModal(&dialog) == QDialog::Accepted;
}
