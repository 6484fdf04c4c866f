/*
 * Runs two windows over datasets that belong to the asset data module: the register of resource
 * units and the grid of meter readings. Both windows turn their filter edits into an SQL statement
 * and hand it to the module's query instead of owning one. The reading window also swaps the
 * query's event handlers and refresh statement when it is built and puts the old ones back when it
 * is destroyed, so only one such window may exist at a time. Posting, deleting and committing stay
 * with the module. File-local statics hold the open window and the last filter between calls.
 */
#include "fixedassets/pvaruanded/pvresursid.h"

#include "common/dbcore/maindata.h"
#include "common/finders/filtertext.h"
#include "common/registers/listparts.h"
#include "common/shell/conversions.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace
{

// Runs after each open of the unit dataset. It captures no window, so the dataset can keep it as a
// handler after the form that set it is gone.
void unitFields(db::DataSet &ds)
{
    if (db::Field *f = ds.FindField(QStringLiteral("RESURSI_YHIK"))) {
        f->DisplayLabel = _(QStringLiteral("RessursiÜhik"));
        f->Required = true;
    }
    if (db::Field *f = ds.FindField(QStringLiteral("RESURSI_YHIK_NIMI"))) {
        f->DisplayLabel = _(QStringLiteral("RessursiÜhikuNimi"));
        f->Required = true;
    }
}

} // namespace

// --- the units ------------------------------------------------------------------------

TfmPvResursiYhikud::TfmPvResursiYhikud(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmPvResursiYhikud::TfmPvResursiYhikud(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// Shared by both constructors. The dataset gets its AfterOpen handler before SetDataSet hands it
// to the list, so the first open already has captions and required fields. The language pass comes
// last because it works on the finished form.
void TfmPvResursiYhikud::build()
{
    setObjectName(QStringLiteral("fmPvResursiYhikud"));
    setWindowTitle(_(QStringLiteral("Põhivara ressursi ühikud")));
    db::Query &units = dmPohiVarad->quPvResursiYhikud;
    units.AfterOpen = &unitFields;
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    SetDataSet(&units);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// With a closed or empty dataset the result fields keep what they had. The code is trimmed, the
// name is passed on as stored.
void TfmPvResursiYhikud::StoreSelection()
{
    db::Query &units = dmPohiVarad->quPvResursiYhikud;
    if (!units.Active() || units.IsEmpty()) return;
    ResultCode = units.FieldByName(QStringLiteral("RESURSI_YHIK"))->AsString().trimmed();
    ResultName = units.FieldByName(QStringLiteral("RESURSI_YHIK_NIMI"))->AsString();
}

void TfmPvResursiYhikud::RegisterSortSettings()
{
    AddSaveControl(this, QString(), QString());
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

// The factory runs only when a form is wanted, and the form edits the same dataset the list shows,
// so both share the current row.
TfmListTransBaas::EditFormClass TfmPvResursiYhikud::GetEditFormClass()
{
    return [this] { return new TfmPvResursiYhikEdit(this, &dmPohiVarad->quPvResursiYhikud); };
}

// The code has to match exactly, while the name may match in any part. Typing "km" as the code
// gives RESURSI_YHIK='km', which does not find "tkm". Both texts go through QuoteLiteral because
// they are built into the statement and not passed as parameters.
void TfmPvResursiYhikud::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("SELECT RESURSI_YHIK, RESURSI_YHIK_NIMI FROM PV_RESURSI_YHIKUD");
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty()) conditions << QStringLiteral("RESURSI_YHIK=") + db::QuoteLiteral(code);
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(QStringLiteral("RESURSI_YHIK_NIMI"),
            &dmPohiVarad->quPvResursiYhikud, db::QuoteLiteral(edNimi->text().trimmed()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by RESURSI_YHIK");
}

TfmPvResursiYhikEdit::TfmPvResursiYhikEdit(QWidget *owner, db::DataSet *units)
    : TfmDataEditForm(owner, units)
{
    setObjectName(QStringLiteral("fmPvResursiYhikEdit"));
    setWindowTitle(_(QStringLiteral("Põhivara ressursi ühik")));
    auto *layout = new QFormLayout(Panel1);
    // Builds one captioned row: the edit is bound to the form's data source and named field, and
    // the label becomes its buddy, so an accelerator in the caption moves the focus to the edit.
    const auto row
        = [this, layout](const QString &caption, TDBEdit *edit, const char *field, const char *name) {
              edit->setObjectName(QLatin1String(name));
              edit->setDataSource(MainDataSource);
              edit->setDataField(QLatin1String(field));
              auto *label = new QLabel(caption, Panel1);
              label->setBuddy(edit);
              layout->addRow(label, edit);
          };
    edRESURSI_YHIK = new TDBEdit(Panel1);
    row(_(QStringLiteral("Kood:")), edRESURSI_YHIK, "RESURSI_YHIK", "edRESURSI_YHIK");
    edRESURSI_YHIK_NIMI = new TDBEdit(Panel1);
    edRESURSI_YHIK_NIMI->setMinimumWidth(300);
    row(_(QStringLiteral("Nimi:")), edRESURSI_YHIK_NIMI, "RESURSI_YHIK_NIMI", "edRESURSI_YHIK_NIMI");
}

// --- the meter readings ---------------------------------------------------------------

namespace
{

// The one open reading window, or null. QPointer clears itself when the window is destroyed, so
// closing it needs no bookkeeping here.
QPointer<TfmPvResursiKasutused> &kasutusAken()
{
    static QPointer<TfmPvResursiKasutused> window;
    return window;
}

// The filter outlives the window, as long as the program runs.
struct TKasutusFilter {
    QString alates, kuni, pv, yhik, yhikVoti;
    bool sisestamata = false;
};
// One filter for the whole process: ApplyFilter writes it and the constructor reads it back into
// the edits.
TKasutusFilter &kasutusFilter()
{
    static TKasutusFilter filter;
    return filter;
}

// Column list common to both kinds of statement; %1 takes the expression for the reading date. The
// order counts: the UNION in PuuduvadSql sorts by position, where 5 is PV_RK_KUUP and 1 is PV_ID.
// A column inserted before the fifth would change that sorting without an error.
const char *const kKasutusVeerud
    = "select POHIVARA.PV_ID, POHIVARA.PV_NIMI, PVS.RESURSI_YHIK, PRK1.PV_RK_ID, %1 AS PV_RK_KUUP,\n"
      "  EEL.PV_RK_ALGSEIS_EEL, PRK1.PV_RK_ALGSEIS, PRK1.PV_RK_LOPPSEIS, PRK1.LEPING_ID, PRK1.PROJEKT_ID,\n"
      "  PRK1.PV_RK_KOMMENT, PRK1.MADE, PRK1.MADE_BY, PRK1.DELETED, PRK1.DELETED_BY\n";

// Date literal for the statement text, for example 31 January 2024 as '31.01.2024'.
QString quoted(const QDate &day)
{
    return QLatin1Char('\'') + day.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

// Statement for stored readings; the caller passes the whole tail, including the word "where". It
// serves the list and the single-row refresh, so a refreshed row has the same columns as a listed
// one. The procedures are left joined on 1=1, so a reading stays in the list even if they return
// no row. The tail is added after arg(), so a percent sign in a filter text is not taken for a
// placeholder.
QString normaalSql(const QString &tingimused)
{
    return QString::fromLatin1(kKasutusVeerud).arg(QStringLiteral("PRK1.PV_RK_KUUP"))
        + QStringLiteral(
            "from POHIVARA join PV_RESURSI_KASUTUS PRK1 on PRK1.PV_ID = POHIVARA.PV_ID and "
            "PRK1.DELETED is null\n"
            "  left join PV_SUMMAD(POHIVARA.PV_ID, PRK1.PV_RK_KUUP, 0, 0, NULL) PVS on 1=1\n"
            "  left join PV_RK_EELMINE_SEIS(PRK1.PV_ID, PRK1.PV_RK_KUUP, PRK1.PV_RK_ID) EEL on 1=1\n")
        + tingimused;
}

// An empty text and one that cannot be parsed both give an invalid date, which ApplyFilter treats
// as no limit on that side.
QDate dateText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    rtl::TDateTime value = 0;
    const QString expanded = dmTolvarMainData ? dmTolvarMainData->ExpandDateText(t) : t;
    if (!ParseDateText(expanded, 0, &value)) return QDate();
    return rtl::toQDate(value);
}

QDate rowDay(db::DataSet &ds)
{
    const db::Field *f = ds.FindField(QStringLiteral("PV_RK_KUUP"));
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

// Guards a reading by the date in its row. Nothing is returned, so a change is stopped only by an
// exception leaving AssertPeriodOpen. A row without a date passes here; the date is a required
// field, see seaVeerud.
void assertOpen(db::DataSet &ds)
{
    const QDate day = rowDay(ds);
    if (day.isValid() && dmTolvarMainData) dmTolvarMainData->AssertPeriodOpen(3, day);
}

} // namespace

// Monthly example: 15.01.2024 to 10.03.2024 gives the periods 15.01-31.01, 01.02-29.02 and
// 01.03-10.03, so three selects. With the end day 20.01.2024 the single period still runs to
// 31.01. The result is an empty string when there is no period at all: an invalid start day, or
// daily periods with the end before the start.
QString TfmPvResursiKasutused::PuuduvadSql(
    const QDate &alates, const QDate &kuni, bool paevad, const QString &tingimused)
{
    QStringList selects;
    // A month's period runs to the month's end, the first one also when the
    // end day comes earlier; the later ones stop at the end day.
    QDate q = alates;
    for (bool first = true; q.isValid() && (q <= kuni || (first && !paevad)); first = false) {
        QDate r = paevad ? q : QDate(q.year(), q.month(), q.daysInMonth());
        if (!first && r > kuni) r = kuni;
        const QString qs = quoted(q), rs = quoted(r);
        // An anti-join: the reading is left joined for the period and only assets without a match
        // are kept. The tests on DELETED and on the date must stay in the join condition. In the
        // where part they would drop an asset whose only reading was deleted, instead of listing
        // it as missing. The period's last day is given as the reading date, so a row filled in by
        // the user is dated there. The asset must have been on the register for at least part of
        // the period.
        QString select = QString::fromLatin1(kKasutusVeerud).arg(QStringLiteral("CAST(%1 AS DATE)").arg(rs))
            + QStringLiteral(
                "from POHIVARA left join PV_RESURSI_KASUTUS PRK1 on PRK1.PV_ID = POHIVARA.PV_ID and "
                "PRK1.DELETED is null\n    and PRK1.PV_RK_KUUP between %1 and %2\n"
                "  left join PV_SUMMAD(POHIVARA.PV_ID, %2, 0, 0, NULL) PVS on 1=1\n"
                "  left join PV_RK_EELMINE_SEIS(POHIVARA.PV_ID, %1, 0) EEL on 1=1\n"
                "where PVS.ARVEL_ALATES <= %2 and (PVS.ARVEL_KUNI is null or PVS.ARVEL_KUNI >= %1)\n"
                "  and PVS.RES_KULU_SISEST = 1 and PRK1.PV_RK_ID is null")
                  .arg(qs, rs);
        if (!tingimused.isEmpty()) select += QStringLiteral(" and ") + tingimused;
        selects << select;
        // The next period starts the day after this one ended, so periods neither overlap nor
        // leave a gap; after a first partial month the following ones start on the 1st.
        q = r.addDays(1);
    }
    if (selects.isEmpty()) return QString();
    // A UNION can be sorted only by column position or output name, hence the numbers: reading
    // date first, then asset.
    return selects.join(QStringLiteral("\nUNION ALL\n")) + QStringLiteral("\norder by 5, 1");
}

// The order matters: the edits and their signals first, then the takeover of the dataset, then the
// kept filter, and ApplyFilter last, as it opens the dataset under the new handlers and reads the
// restored edits.
TfmPvResursiKasutused::TfmPvResursiKasutused(QWidget *owner, const TPvAruHost &host)
    : TfmMDIListBaas(owner)
    , m_host(host)
{
    setObjectName(QStringLiteral("fmPvResursiKasutused"));
    setWindowTitle(_(QStringLiteral("Põhivara ressursi kulu")));
    auto *filterRow = static_cast<QHBoxLayout *>(panFilter->layout());
    int at = 0;
    const auto add = [&](QWidget *w) { filterRow->insertWidget(at++, w); };
    const auto label = [&](const QString &caption, QWidget *buddy) {
        auto *l = new QLabel(caption, panFilter);
        l->setBuddy(buddy);
        add(l);
        add(buddy);
    };
    edALATES_KUUP = new TEditBtn(panFilter);
    edALATES_KUUP->setObjectName(QStringLiteral("edALATES_KUUP"));
    edKUNI_KUUP = new TEditBtn(panFilter);
    edKUNI_KUUP->setObjectName(QStringLiteral("edKUNI_KUUP"));
    label(_(QStringLiteral("Periood:")), edALATES_KUUP);
    auto *dash = new QLabel(QStringLiteral("-"), panFilter);
    dash->setBuddy(edKUNI_KUUP);
    add(dash);
    add(edKUNI_KUUP);
    edPV_ID = new TEditBtn(panFilter);
    edPV_ID->setObjectName(QStringLiteral("edPV_ID"));
    edPV_ID->setToolTip(_(QStringLiteral("Põhivara ID või nimeosa")));
    label(_(QStringLiteral("Põhivara:")), edPV_ID);
    edRESURSI_YHIK = new TEditBtn(panFilter);
    edRESURSI_YHIK->setObjectName(QStringLiteral("edRESURSI_YHIK"));
    label(_(QStringLiteral("Ressursiühik:")), edRESURSI_YHIK);
    cbOtsiPerSisestamata = new QCheckBox(_(QStringLiteral("Perioodil sisestamist vajavad")), panFilter);
    cbOtsiPerSisestamata->setObjectName(QStringLiteral("cbOtsiPerSisestamata"));
    add(cbOtsiPerSisestamata);
    for (TEditBtn *day : { edALATES_KUUP, edKUNI_KUUP }) {
        day->setMinimumWidth(100);
        AttachFilterEdit(day);
        day->OnBtnClick = [this, day](QObject *) {
            if (m_host.PickDate) m_host.PickDate(day);
        };
        connect(day, &QLineEdit::textChanged, this, [this] { uuendaSisestamata(); });
        connect(day, &QLineEdit::editingFinished, day, [day] {
            const QString text = day->text().trimmed();
            if (!text.isEmpty() && dmTolvarMainData) day->setText(dmTolvarMainData->ExpandDateText(text));
        });
    }
    AttachFinderEdit(edPV_ID, 67);
    AttachFinderEdit(edRESURSI_YHIK, 66);
    // The tooltip carries the key that belongs to the chosen unit and is kept with the filter.
    // Typing by hand makes it stale, so it is cleared. textEdited fires for user input only, so
    // the setText calls further down do not clear it.
    connect(edRESURSI_YHIK, &QLineEdit::textEdited, edRESURSI_YHIK,
        [this] { edRESURSI_YHIK->setToolTip(QString()); });

    mnuAvaDokument->setText(_(QStringLiteral("Ava põhivara kaart")));
    mnuAvaDokument->setVisible(true);
    msepAvaDokBefore->setVisible(true);

    db::Query &usage = dmPohiVarad->quPvResursiKasutus;
    // The window lends the module's dataset its rules for as long as it
    // shows it, and gives the dataset back as it found it.
    m_beforeEdit = usage.BeforeEdit;
    m_beforeDelete = usage.BeforeDelete;
    m_beforePost = usage.BeforePost;
    m_afterOpen = usage.AfterOpen;
    m_calc = usage.OnCalcFields;
    m_refreshSql = usage.Update.RefreshSQL;
    // Closed before the handlers are exchanged, so no row stays open that was loaded under the old
    // ones.
    usage.Close();
    try {
        usage.AddCalcField(QStringLiteral("PV_RK_KOGUS"), db::FieldType::Float);
    } catch (const db::DbError &) {
        // An earlier window of this run declared it.
    }
    // BeforeEdit checks the date the row has now and BeforePost the date it is to be stored with.
    // Both are needed: otherwise a reading could be taken out of a closed period, or moved into
    // one by changing its date.
    usage.BeforeEdit = [](db::DataSet &ds) { assertOpen(ds); };
    usage.BeforeDelete = [](db::DataSet &ds) { assertOpen(ds); };
    // The module's own handler, which draws the id of a new reading, is kept and called after the
    // period check, so a refused reading uses up no id.
    usage.BeforePost = [next = m_beforePost](db::DataSet &ds) {
        assertOpen(ds);
        if (next) next(ds);
    };
    // Quantity is the end reading minus the start. The start is the row's own if entered, else the
    // previous reading, else 0. With end 150 and previous 120 it gives 30; an entered start of 0
    // counts as entered and gives 150. Without an end reading the quantity stays empty.
    usage.OnCalcFields = [](db::DataSet &ds) {
        const db::Field *lopp = ds.FieldByName(QStringLiteral("PV_RK_LOPPSEIS"));
        if (lopp->IsNull()) return;
        const db::Field *alg = ds.FieldByName(QStringLiteral("PV_RK_ALGSEIS"));
        const db::Field *eel = ds.FieldByName(QStringLiteral("PV_RK_ALGSEIS_EEL"));
        const double algus = !alg->IsNull() ? alg->AsFloat() : (eel->IsNull() ? 0.0 : eel->AsFloat());
        ds.FieldByName(QStringLiteral("PV_RK_KOGUS"))->setAsFloat(lopp->AsFloat() - algus);
    };
    usage.AfterOpen = [this](db::DataSet &) { seaVeerud(); };
    // The module's refresh statement lacks RESURSI_YHIK, which this window's list shows, so a
    // single row is read back with the window's own columns.
    usage.Update.RefreshSQL = normaalSql(QStringLiteral("where PRK1.PV_RK_ID = :PV_RK_ID"));
    SetMasterDataSet(&usage);
    SetGridReadOnly(false);

    const TKasutusFilter &kept = kasutusFilter();
    edALATES_KUUP->setText(kept.alates);
    edKUNI_KUUP->setText(kept.kuni);
    edPV_ID->setText(kept.pv);
    edRESURSI_YHIK->setText(kept.yhik);
    edRESURSI_YHIK->setToolTip(kept.yhikVoti);
    // The checkbox can be ticked only after both dates are in place, since a missing date disables
    // and clears it.
    uuendaSisestamata();
    cbOtsiPerSisestamata->setChecked(kept.sisestamata && cbOtsiPerSisestamata->isEnabled());
    kasutusAken() = this;
    guarded([this] { ApplyFilter(); });
}

// The data module may be gone first; its destructor clears dmPohiVarad, and then there is nothing
// to give back.
TfmPvResursiKasutused::~TfmPvResursiKasutused()
{
    if (!dmPohiVarad) return;
    db::Query &usage = dmPohiVarad->quPvResursiKasutus;
    // The grid is detached and the query closed before the handlers go back. AfterOpen holds this
    // window's pointer, so it must not remain on the dataset.
    SetMasterDataSet(nullptr);
    try {
        usage.Close();
    } catch (...) {
    }
    usage.BeforeEdit = m_beforeEdit;
    usage.BeforeDelete = m_beforeDelete;
    usage.BeforePost = m_beforePost;
    usage.AfterOpen = m_afterOpen;
    usage.OnCalcFields = m_calc;
    usage.Update.RefreshSQL = m_refreshSql;
}

// Missing readings can be listed only for a bounded period. This tests just that both texts are
// filled; whether they are real dates is decided in ApplyFilter.
void TfmPvResursiKasutused::uuendaSisestamata()
{
    const bool both = !edALATES_KUUP->text().trimmed().isEmpty() && !edKUNI_KUUP->text().trimmed().isEmpty();
    cbOtsiPerSisestamata->setEnabled(both);
    if (!both) cbOtsiPerSisestamata->setChecked(false);
}

// Called through AfterOpen, so the field settings are applied again after each new statement.
// Fields are looked up with FindField because a statement need not contain all of them.
void TfmPvResursiKasutused::seaVeerud()
{
    db::DataSet &ds = dmPohiVarad->quPvResursiKasutus;
    const struct {
        const char *name;
        const char *label;
    } labels[] = {
        { "PV_RK_ID", "ID" },
        { "PV_ID", "PvID" },
        { "PV_NIMI", "PõhivaraNimi" },
        { "PV_RK_KUUP", "Kuupäev" },
        { "PV_RK_ALGSEIS_EEL", "AlgseisEelm" },
        { "PV_RK_ALGSEIS", "Algseis" },
        { "PV_RK_LOPPSEIS", "Lõppseis" },
        { "PV_RK_KOGUS", "Kogus" },
        { "RESURSI_YHIK", "RessursiÜhik" },
        { "LEPING_ID", "Leping" },
        { "PROJEKT_ID", "Projekt" },
        { "PV_RK_KOMMENT", "Kommentaar" },
        { "MADE", "Sisestatud" },
        { "MADE_BY", "Sisestaja" },
        { "DELETED", "Kustutatud" },
        { "DELETED_BY", "Kustutaja" },
    };
    // The captions contain letters outside ASCII and are read as UTF-8; the field names are plain
    // ASCII.
    for (const auto &l : labels)
        if (db::Field *f = ds.FindField(QLatin1String(l.name)))
            f->DisplayLabel = _(QString::fromUtf8(l.label));
    db::HideFields(ds, { "PV_RK_ID", "DELETED", "DELETED_BY" });
    // These columns are derived, joined from other tables or stamped on storing, so typing into
    // them would have no effect on the reading.
    for (const char *name :
        { "PV_NIMI", "RESURSI_YHIK", "PV_RK_ALGSEIS_EEL", "MADE", "MADE_BY", "DELETED_BY" })
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->ReadOnly = true;
    db::RequireFields(ds, { "PV_ID", "PV_RK_KUUP", "PV_RK_LOPPSEIS" });
    for (const char *name : { "PV_RK_ALGSEIS_EEL", "PV_RK_ALGSEIS", "PV_RK_LOPPSEIS", "PV_RK_KOGUS" })
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->DisplayFormat = QStringLiteral("#,##0.####");
    // The grid accepts the same short date forms as the filter edits, since both go through
    // ExpandDateText.
    if (db::Field *f = ds.FindField(QStringLiteral("PV_RK_KUUP")))
        f->OnSetText = [](db::Field &field, const QString &text) {
            const QString t = text.trimmed();
            if (t.isEmpty()) {
                field.Clear();
                return;
            }
            const QString expanded = dmTolvarMainData ? dmTolvarMainData->ExpandDateText(t) : t;
            field.setAsDate(rtl::toQDate(StrToDate(expanded)));
        };
    // Blank text becomes null and not 0. For the start reading the difference counts: null lets
    // the quantity fall back on the previous reading, 0 does not.
    for (const char *name : { "PV_RK_ALGSEIS", "PV_RK_LOPPSEIS" })
        if (db::Field *f = ds.FindField(QLatin1String(name)))
            f->OnSetText = [](db::Field &field, const QString &text) {
                if (text.trimmed().isEmpty())
                    field.Clear();
                else
                    field.setAsFloat(StrToFloatChecked(text));
            };
}

// Turns the edits into a statement and opens it. Returns false when the query is already open with
// the same statement, so an unchanged filter costs no new read.
bool TfmPvResursiKasutused::ApplyFilter()
{
    db::Query &usage = dmPohiVarad->quPvResursiKasutus;
    const QDate alates = dateText(edALATES_KUUP->text());
    const QDate kuni = dateText(edKUNI_KUUP->text());
    // Both dates must parse. If one does not, the window falls back to the stored readings, and
    // the kept filter then has the checkbox off as well.
    const bool puuduvad = cbOtsiPerSisestamata->isChecked() && alates.isValid() && kuni.isValid();

    QStringList tingimused;
    const QString pv = edPV_ID->text().trimmed();
    if (!pv.isEmpty()) {
        // Numeric text such as a single id or a list of ids filters by PV_ID, anything else by a
        // part of the name. The FilterTextToSQL results stand in parentheses because they may
        // contain OR, while the conditions are joined with AND.
        if (IsNumericFilterText(pv))
            tingimused << QLatin1Char('(')
                    + FilterTextToSQL(pv, QStringLiteral("POHIVARA.PV_ID"), false, fvkInteger)
                    + QLatin1Char(')');
        else
            tingimused << registers::ContainingCondition(
                QStringLiteral("POHIVARA.PV_NIMI"), &usage, db::QuoteLiteral(pv));
    }
    const QString yhik = edRESURSI_YHIK->text().trimmed();
    if (!yhik.isEmpty())
        tingimused << QLatin1Char('(')
                + FilterTextToSQL(yhik, QStringLiteral("PVS.RESURSI_YHIK"), true, fvkText) + QLatin1Char(')');

    QString sql;
    if (puuduvad) {
        // Setting 1 means daily periods; any other value, or no main data, means monthly ones.
        const bool paevad = dmTolvarMainData && dmTolvarMainData->AssetDepreciationPeriod == 1;
        sql = PuuduvadSql(alates, kuni, paevad, tingimused.join(QStringLiteral(" AND ")));
    } else {
        // The date condition is added only here, as PuuduvadSql works the dates into its periods.
        // A side that was not given is passed as 0.
        if (alates.isValid() || kuni.isValid())
            tingimused << DateRangeCondition(QStringLiteral("PRK1.PV_RK_KUUP"), false,
                alates.isValid() ? rtl::toDateTime(alates) : 0, kuni.isValid() ? rtl::toDateTime(kuni) : 0);
        sql = normaalSql(tingimused.isEmpty()
                      ? QString()
                      : QStringLiteral("where ") + tingimused.join(QStringLiteral(" AND ")))
            + QStringLiteral("\norder by PRK1.PV_RK_KUUP, POHIVARA.PV_ID");
    }

    TKasutusFilter &kept = kasutusFilter();
    kept.alates = edALATES_KUUP->text();
    kept.kuni = edKUNI_KUUP->text();
    kept.pv = edPV_ID->text();
    kept.yhik = edRESURSI_YHIK->text();
    kept.yhikVoti = edRESURSI_YHIK->toolTip();
    kept.sisestamata = puuduvad;

    if (sql == usage.sqlText() && usage.Active()) return false;
    usage.Close();
    usage.setSQL(sql);
    usage.Open();
    return true;
}

// ApplyFilter skips an open query whose statement has not changed; closing it first forces the
// rows to be read again.
void TfmPvResursiKasutused::Refresh()
{
    db::Query &usage = dmPohiVarad->quPvResursiKasutus;
    usage.Close();
    ApplyFilter();
}

// Opens the card of the asset in the current row, so the host gets the dataset itself. New
// documents are not handled here: readings are added in the grid.
bool TfmPvResursiKasutused::OpenDocument(bool isNew)
{
    if (isNew || !m_host.AvaPvKaart) return false;
    db::DataSet &usage = dmPohiVarad->quPvResursiKasutus;
    if (!usage.Active() || usage.IsEmpty()) return false;
    m_host.AvaPvKaart(usage);
    return true;
}

// --- the library's entry points -------------------------------------------------------

namespace pvaruanded
{

QWidget *PvResursiKasutusedWindow()
{
    return kasutusAken().data();
}

// Brings the existing window forward instead of making a second one. A second window would save
// the first one's handlers as if they were the module's, and after the first had closed would put
// back handlers that point to it. The constructor uses dmPohiVarad unchecked, hence the test here.
void ShowPvResursiKasutused(const TPvAruHost &host)
{
    if (!dmPohiVarad) return;
    if (TfmPvResursiKasutused *open = kasutusAken()) {
        open->BringToFront();
        return;
    }
    auto *window = new TfmPvResursiKasutused(nullptr, host);
    if (host.ShowMdiChild)
        host.ShowMdiChild(window);
    else
        window->show();
}

} // namespace pvaruanded
