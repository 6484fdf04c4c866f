/*
 * Turns a description of a pay register (select text, code and name columns, grid columns,
 * captions) into a list window with search by code and name. A search needs BuildQuery, then
 * SetQueryParams, then AfterRunQuery: the first reads the search edits into m_code and m_name, and
 * the other two work from those stored values, so text typed later cannot disagree with the SQL.
 * StoreSelection then hands the current row back as ResultCode and ResultName. The small registers
 * supply a dataset and a description, and a function that builds their edit form through
 * NewPalkRegistriEdit. Their datasets live behind dmPalgaRegistrid, not in the forms.
 */
#include "payroll/registers/palkregistrilist.h"

#include "common/dbcore/country.h"
#include "common/finders/otsija.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/editforms.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/sqltextparam.h"
#include "payroll/paydata/payregisters.h"
#include "payroll/paydata/toopalk.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

// --- TfmPalkRegistriList -------------------------------------------------------------------

TfmPalkRegistriList::TfmPalkRegistriList(QWidget *owner, db::Transaction *transaction, int readOnly,
    db::Query &dataSet, const TPalkRegistriKirjeldus &description)
    : TfmListTransBaas(owner, transaction, false, readOnly)
    , Kirjeldus(description)
{
    setObjectName(QLatin1String(description.objectName));
    // The caption is decoded as UTF-8 because captions hold letters such as "öü"; the object name
    // on the line before is plain Latin-1.
    setWindowTitle(_(QString::fromUtf8(description.caption)));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Kood:")), "Label1", "edKood");
    edKood->setMaximumWidth(100);
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label2, _(QStringLiteral("Nimi:")), "Label2", "edNimi");
    SetDataSet(&dataSet);
    QList<registers::TGridColumn> columns;
    for (const auto &[field, caption] : description.columns)
        columns.append({ field, caption });
    // With no columns described, the grid's own column setup is left alone.
    if (!columns.isEmpty()) registers::SetGridColumns(*this, columns);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Throws a readable message instead of dereferencing null. The register constructors call this
// while the arguments for their base are evaluated, so without the module the error comes before
// the form is set up.
TPalgaRegistrid &TfmPalkRegistriList::Registrid()
{
    if (!dmPalgaRegistrid) throw EAppError(_(QStringLiteral("Palgaregistrid ei ole avatud!")));
    return *dmPalgaRegistrid;
}

void TfmPalkRegistriList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    // With no current row the results stay as the base class left them, so nothing is read from an
    // empty dataset.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // Trimmed because a fixed-length column pads its codes: "A1   " is handed back as "A1".
    ResultCode = ds->FieldByName(Kirjeldus.resultCode)->AsString().trimmed();
    ResultName = ds->FieldByName(Kirjeldus.resultName)->AsString().trimmed();
}

void TfmPalkRegistriList::RegisterSortSettings()
{
    // Only registers whose description asks for it have their search texts registered for saving;
    // for the others this adds nothing.
    if (!Kirjeldus.saveSearch) return;
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

// Expects an empty sqlLines: the choice between WHERE and AND below goes by the number of lines
// already there. The order is select, conditions, order line.
void TfmPalkRegistriList::BuildQuery(QStringList &sqlLines)
{
    m_code = edKood->text().trimmed();
    m_name = edNimi->text().trimmed();
    // Reset on each build, since a numeric code from the previous search would otherwise leave it
    // true.
    m_codeIsId = false;
    const QString collate = GetCollateClause(GetDataSet());
    // The clause carries its own leading space, so it can be glued straight after a column name
    // and vanishes completely when there is no collation.
    const QString gap = collate.isEmpty() ? QString() : QStringLiteral(" ") + collate;
    QStringList conditions;
    if (!m_code.isEmpty()) {
        if (Kirjeldus.byId) {
            // Only the flag matters here; the value is converted again when it is bound. "12"
            // gives "= :KOOD", while "12a" or a number too large for int gives a condition that
            // matches no row.
            m_code.toInt(&m_codeIsId);
            // A text that is no number is no key of the list.
            conditions << (m_codeIsId ? Kirjeldus.codeColumn + QStringLiteral(" = :KOOD")
                                      : QStringLiteral("1 = 0"));
        } else {
            // A prefix search regardless of case: the column is upper-cased here and the value in
            // SetQueryParams, so "ab" finds "Abc". Changing one side without the other loses
            // matches.
            conditions << QStringLiteral("UPPER(") + Kirjeldus.codeColumn + gap
                    + QStringLiteral(") STARTING WITH ") + SqlTextParam(QStringLiteral("KOOD"), m_code);
        }
    }
    // CONTAINING ignores case by itself, so the name needs no UPPER here and is bound as typed.
    if (!m_name.isEmpty())
        conditions << Kirjeldus.nameColumn + gap + QStringLiteral(" CONTAINING ")
                + SqlTextParam(QStringLiteral("NIMI"), m_name);
    // Conditions of a subclass come after the typed ones; any parameters they name must be bound
    // in its SetExtraParams.
    conditions << ExtraConditions();
    sqlLines << Kirjeldus.select;
    // When the select has no conditions of its own, the list holds one line at the first pass,
    // which gives WHERE; after that it holds two or more, which gives AND. With conditionsFollow
    // the select already has its WHERE, so each condition starts with AND.
    for (const QString &condition : conditions)
        sqlLines << ((Kirjeldus.conditionsFollow || sqlLines.size() > 1) ? QStringLiteral("AND ")
                                                                         : QStringLiteral("WHERE "))
                + condition;
    sqlLines << Kirjeldus.orderLine;
}

// Must mirror BuildQuery: a parameter is bound under the same tests that put it into the SQL.
void TfmPalkRegistriList::SetQueryParams(db::Query &query)
{
    if (!m_code.isEmpty()) {
        // A by-id register with a non-numeric code falls through both branches on purpose, because
        // "1 = 0" has no :KOOD to bind.
        if (Kirjeldus.byId && m_codeIsId)
            query.ParamByName(QStringLiteral("KOOD")).setAsInteger(m_code.toInt());
        else if (!Kirjeldus.byId)
            query.ParamByName(QStringLiteral("KOOD")).setAsString(m_code.toUpper());
    }
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    SetExtraParams(query);
}

// The code search matches prefixes, so "1" also brings "10" and "11". This moves the cursor to the
// row whose code is exactly the typed one. An empty locateColumn switches the step off.
void TfmPalkRegistriList::AfterRunQuery()
{
    db::DataSet *ds = GetDataSet();
    if (Kirjeldus.locateColumn.isEmpty() || m_code.isEmpty() || !ds || !ds->Active()) return;
    // All rows are fetched first, so that RecordCount covers the whole result and the exact row
    // cannot lie beyond the part read so far.
    ds->FetchAll();
    if (ds->RecordCount() < 2) return;
    // Some registers keep their codes as fixed-length texts: compared
    // trimmed, in any case, whole.
    const db::Field *code = ds->FieldByName(Kirjeldus.locateColumn);
    // Record numbers count from 0 here. The field pointer is taken once and reads whichever row is
    // current; returning leaves the cursor on the match.
    for (int row = 0; row < ds->RecordCount(); ++row) {
        ds->setRecNo(row);
        if (code->AsString().trimmed().compare(m_code, Qt::CaseInsensitive) == 0) return;
    }
    // Without an exact match the loop has left the cursor on the last row, so it is put back to
    // the first.
    ds->First();
}

// --- the small registers ------------------------------------------------------------------

namespace
{

TPalkRegistriKirjeldus tooYhikud()
{
    TPalkRegistriKirjeldus d;
    d.objectName = "fmTooYhikud";
    d.caption = "Tööühikud";
    d.select = QStringLiteral("select * from TOO_YHIKUD");
    // One column plays three parts: it is searched in the SQL, compared in AfterRunQuery and
    // returned as ResultCode.
    d.codeColumn = d.locateColumn = d.resultCode = QStringLiteral("TOO_YHIK_KOOD");
    d.nameColumn = d.resultName = QStringLiteral("TOO_YHIK_NIMI");
    d.orderLine = QStringLiteral("order by TOO_YHIK_KOOD");
    d.columns = { { QStringLiteral("TOO_YHIK_KOOD"), QStringLiteral("Kood") },
        { QStringLiteral("TOO_YHIK_NIMI"), QStringLiteral("Nimi") },
        { QStringLiteral("TOO_YHIK_LYHEND"), QStringLiteral("Lühend") },
        { QStringLiteral("TOO_YHIK_AKTIIVNE"), QStringLiteral("Aktiivne") },
        { QStringLiteral("TOO_YHIK_ARU_GR_ID"), QStringLiteral("AruandeGrupp") },
        { QStringLiteral("TOO_YHIK_KOOD_RP"), QStringLiteral("RiigipühadeTööÜhik") },
        { QStringLiteral("EXT_TOO_YHIK_KOOD"), QStringLiteral("VälineKood") } };
    return d;
}

TPalkRegistriKirjeldus tooteYhikud()
{
    TPalkRegistriKirjeldus d;
    d.objectName = "fmTooteYhikud";
    d.caption = "Tooteühikud";
    // The columns are named one by one, and the edit form of this register binds these same five;
    // a field added to the form has to be added here too.
    d.select = QStringLiteral("select TOOTE_YHIK_KOOD, TOOTE_YHIK_NIMI, TOOTE_YHIK_LYHEND, TOO_YHIK_KOOD, "
                              "TOO_YHIKU_KOGUS from TOOTE_YHIKUD");
    d.codeColumn = d.locateColumn = d.resultCode = QStringLiteral("TOOTE_YHIK_KOOD");
    d.nameColumn = d.resultName = QStringLiteral("TOOTE_YHIK_NIMI");
    d.orderLine = QStringLiteral("order by TOOTE_YHIK_KOOD");
    d.columns = { { QStringLiteral("TOOTE_YHIK_KOOD"), QStringLiteral("Kood") },
        { QStringLiteral("TOOTE_YHIK_NIMI"), QStringLiteral("Nimi") },
        { QStringLiteral("TOOTE_YHIK_LYHEND"), QStringLiteral("Lühend") },
        { QStringLiteral("TOO_YHIK_KOOD"), QStringLiteral("TööÜhikKood") },
        { QStringLiteral("TOO_YHIKU_KOGUS"), QStringLiteral("TööÜhikuteKogus") } };
    return d;
}

// Describes a register whose grid shows just code and name, ordered by code. The select still
// takes the whole row, because the edit forms bind further fields, such as ON_TASUSTATUD, that the
// grid does not show.
TPalkRegistriKirjeldus codeName(
    const char *objectName, const char *caption, const char *table, const char *code, const char *name)
{
    TPalkRegistriKirjeldus d;
    d.objectName = objectName;
    d.caption = caption;
    d.select = QStringLiteral("select * from ") + QLatin1String(table);
    d.codeColumn = d.locateColumn = d.resultCode = QLatin1String(code);
    d.nameColumn = d.resultName = QLatin1String(name);
    d.orderLine = QStringLiteral("order by ") + QLatin1String(code);
    d.columns = { { QLatin1String(code), QStringLiteral("Kood") },
        { QLatin1String(name), QStringLiteral("Nimi") } };
    return d;
}

// The register code is shown beside the name; no form of the program
// edits it.
TPalkRegistriKirjeldus tlPeatumLiigid()
{
    TPalkRegistriKirjeldus d = codeName("fmTLPeatumLiigid", "Töölepingu peatumise liigid", "TL_PEATUM_LIIGID",
        "TL_PEAT_LIIK_KOOD", "TL_PEAT_LIIK_NIMI");
    d.columns.append({ QStringLiteral("TOR_TL_PEAT_KOOD"), QStringLiteral("TÖR kood") });
    return d;
}

} // namespace

TfmTooYhikud::TfmTooYhikud(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(owner, transaction, readOnly, Registrid().Registrid.quTooYhikud, tooYhikud())
{
    cbAinultAktiivsed = new QCheckBox(_(QStringLiteral("Näita ainult &aktiivseid")), SearchArea());
    cbAinultAktiivsed->setObjectName(QStringLiteral("cbAinultAktiivsed"));
    cbAinultAktiivsed->setChecked(true);
    if (SearchArea()->layout()) SearchArea()->layout()->addWidget(cbAinultAktiivsed);
    // Listens to clicked, which setChecked does not emit, so SetAinultAktiivsed can set the box
    // without being called again.
    connect(cbAinultAktiivsed, &QCheckBox::clicked, this,
        [this](bool on) { registers::Guarded([this, on] { SetAinultAktiivsed(on); }); });
}

// Gives the trimmed code of the current row, or an empty string when there is no open dataset or
// no row.
QString TfmTooYhikud::GetTooYhikKood() const
{
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return QString();
    return ds->FieldByName(QStringLiteral("TOO_YHIK_KOOD"))->AsString().trimmed();
}

// Reports the state of the dataset, not of the check box; the two can differ until a query is
// built or the box is clicked.
bool TfmTooYhikud::IsFiltered() const
{
    const db::DataSet *ds = GetDataSet();
    return ds && ds->Filtered;
}

// Keeps the dataset's filter and the check box in step. Rows are read again only when the filter
// really changes, the dataset is open and no query is being built.
void TfmTooYhikud::SetAinultAktiivsed(bool on)
{
    db::DataSet *ds = GetDataSet();
    if (ds && ds->Filtered != on) {
        ds->Filtered = on;
        // The filter judges rows as they are read: the rows at hand are read
        // again so that the switch shows at once, on the typed code.
        if (ds->Active() && !m_building) {
            ds->Refresh();
            // The reread may move the cursor, so the exact code is looked for again, using m_code
            // from the last built query rather than the text now in the edit.
            AfterRunQuery();
        }
    }
    cbAinultAktiivsed->setChecked(on);
}

void TfmTooYhikud::BuildQuery(QStringList &sqlLines)
{
    TfmPalkRegistriList::BuildQuery(sqlLines);
    // The dataset keeps its filter between uses; the box shows what the new
    // query will be read with.
    m_building = true;
    // With m_building set, only the filter flag changes: reading the old query again would be
    // wasted when a new one is about to run.
    SetAinultAktiivsed(cbAinultAktiivsed->isChecked());
    m_building = false;
}

TfmListTransBaas::EditFormClass TfmTooYhikud::GetEditFormClass()
{
    // The form is made when the function is called, not here, and works on the dataset the list
    // has at that moment. It captures this, so it must not be called after the list is gone.
    return [this] {
        QDialog *form = NewPalkRegistriEdit(this, GetDataSet(), _(QStringLiteral("Tööühik")),
            { { QStringLiteral("TOO_YHIK_KOOD"), _(QStringLiteral("Kood:")) },
                { QStringLiteral("TOO_YHIK_NIMI"), _(QStringLiteral("Nimi:")) },
                { QStringLiteral("TOO_YHIK_LYHEND"), _(QStringLiteral("Lühend:")) },
                { QStringLiteral("TOO_YHIK_ARU_GR_ID"), _(QStringLiteral("Aruandegrupid:")) },
                { QStringLiteral("TOO_YHIK_KOOD_RP"),
                    _(QStringLiteral("Riigipüha korral asendav tööühik:")) },
                { QStringLiteral("EXT_TOO_YHIK_KOOD"),
                    _(QStringLiteral("Väline kood (kasut. andmete impordil):")) },
                { QStringLiteral("TOO_YHIK_AKTIIVNE"), _(QStringLiteral("Aktiivne")) } },
            { QStringLiteral("TOO_YHIK_AKTIIVNE") });
        // Relies on NewPalkRegistriEdit naming an edit "ed" plus its field. If that prefix
        // changes, or the field becomes a check box, the tooltip silently disappears.
        if (auto *groups = form->findChild<QWidget *>(QStringLiteral("edTOO_YHIK_ARU_GR_ID")))
            groups->setToolTip(
                _(QStringLiteral("Aruandegrupp või gruppide loetelu (loetelueraldajaks semikoolon)")));
        return form;
    };
}

TfmTooteYhikud::TfmTooteYhikud(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(owner, transaction, readOnly, Registrid().Registrid.quTooteYhikud, tooteYhikud())
{
}

TfmListTransBaas::EditFormClass TfmTooteYhikud::GetEditFormClass()
{
    // The empty list stands for the check boxes, of which this form has none; the work unit code
    // goes in the lookup list after it and so gets a button.
    return [this] {
        return NewPalkRegistriEdit(this, GetDataSet(), _(QStringLiteral("Tooteühik")),
            { { QStringLiteral("TOOTE_YHIK_KOOD"), _(QStringLiteral("Kood:")) },
                { QStringLiteral("TOOTE_YHIK_NIMI"), _(QStringLiteral("Nimi:")) },
                { QStringLiteral("TOOTE_YHIK_LYHEND"), _(QStringLiteral("Lühend:")) },
                { QStringLiteral("TOO_YHIK_KOOD"), _(QStringLiteral("Tööühik:")) },
                { QStringLiteral("TOO_YHIKU_KOGUS"), _(QStringLiteral("Kogus:")) } },
            {}, { QStringLiteral("TOO_YHIK_KOOD") });
    };
}

TfmPuhkuseLiigid::TfmPuhkuseLiigid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(owner, transaction, readOnly, Registrid().Registrid.quPuhkuseLiigid,
        codeName(
            "fmPuhkuseLiigid", "Puhkuseliigid", "PUHKUSE_LIIGID", "PUHKUSE_LIIK_KOOD", "PUHKUSE_LIIK_NIMI"))
{
}

TfmListTransBaas::EditFormClass TfmPuhkuseLiigid::GetEditFormClass()
{
    // Labels of check box fields have no colon, as they become the text of the box itself. The
    // suspension kind refers to another register, so it is a lookup.
    return [this] {
        return NewPalkRegistriEdit(this, GetDataSet(), _(QStringLiteral("Puhkuseliik")),
            { { QStringLiteral("PUHKUSE_LIIK_KOOD"), _(QStringLiteral("Kood:")) },
                { QStringLiteral("PUHKUSE_LIIK_NIMI"), _(QStringLiteral("Nimi:")) },
                { QStringLiteral("ON_TASUSTATUD"), _(QStringLiteral("Tasustatud")) },
                { QStringLiteral("ON_KORRALINE"), _(QStringLiteral("Korraline puhkus")) },
                { QStringLiteral("TL_PEAT_LIIK_KOOD"), _(QStringLiteral("Töölepingu peatumise liik:")) } },
            { QStringLiteral("ON_TASUSTATUD"), QStringLiteral("ON_KORRALINE") },
            { QStringLiteral("TL_PEAT_LIIK_KOOD") });
    };
}

TfmTLPeatumLiigid::TfmTLPeatumLiigid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(
        owner, transaction, readOnly, Registrid().Registrid.quTLPeatumLiigid, tlPeatumLiigid())
{
}

TfmListTransBaas::EditFormClass TfmTLPeatumLiigid::GetEditFormClass()
{
    // The code is a plain edit here because it is this register's own key; the vacation kind form
    // offers the same field as a lookup.
    return [this] {
        return NewPalkRegistriEdit(this, GetDataSet(), _(QStringLiteral("Töölepingu peatumise liik")),
            { { QStringLiteral("TL_PEAT_LIIK_KOOD"), _(QStringLiteral("Kood:")) },
                { QStringLiteral("TL_PEAT_LIIK_NIMI"), _(QStringLiteral("Nimi:")) },
                { QStringLiteral("LAHEB_PUHKUSEARVESTUSSE"),
                    _(QStringLiteral("Läheb puhkuse päevatasu arvestusse")) },
                { QStringLiteral("LAHEB_KESKMISE_ARVESTUSSE"),
                    _(QStringLiteral("Läheb keskmise päevatasu arvestusse")) },
                { QStringLiteral("KOGUB_PUHKUST"), _(QStringLiteral("Kogub puhkust")) },
                { QStringLiteral("PEATAB_PUHKUSE"), _(QStringLiteral("Kaasneb puhkuse peatumine")) } },
            { QStringLiteral("LAHEB_PUHKUSEARVESTUSSE"), QStringLiteral("LAHEB_KESKMISE_ARVESTUSSE"),
                QStringLiteral("KOGUB_PUHKUST"), QStringLiteral("PEATAB_PUHKUSE") });
    };
}

// --- the small edit form ------------------------------------------------------------------

QDialog *NewPalkRegistriEdit(QWidget *owner, db::DataSet *dataSet, const QString &caption,
    const QList<QPair<QString, QString>> &fields, const QStringList &checks, const QStringList &lookups)
{
    // Makes one row per field, in the order given. A field in checks becomes a check box, even if
    // it is also in lookups; one in lookups becomes an edit with a button; any other is a plain
    // edit. The caption and labels are shown as passed, so callers translate them first.
    auto *form = new TfmSimpleEditBaas(owner, dataSet);
    form->setWindowTitle(caption);
    auto *layout = new QFormLayout(form->Panel1);
    for (const auto &[field, label] : fields) {
        if (checks.contains(field)) {
            auto *box = new TDBCheckBox(QString(), form->Panel1);
            box->setObjectName(QStringLiteral("cb") + field);
            box->setText(label);
            box->setDataSource(form->MainDataSource, field);
            // The row label stays empty because the text stands beside the box.
            layout->addRow(QString(), box);
            continue;
        }
        TDBEdit *edit = nullptr;
        if (lookups.contains(field)) {
            auto *button = new TDBEditBtn(form->Panel1);
            // The button offers the whole register, whatever was typed.
            button->OnBtnClick = [button, dataSet](QObject *) {
                registers::Guarded([button, dataSet] {
                    // The lookup is given the transaction of the edited query; a dataset that is
                    // not a db::Query passes null instead. Without a finder or a bound field the
                    // click does nothing.
                    const auto *query = dynamic_cast<db::Query *>(dataSet);
                    if (dmOtsija && button->Field())
                        dmOtsija->LookupField(
                            *button->Field(), QString(), true, query ? query->transaction() : nullptr);
                });
            };
            edit = button;
        } else {
            edit = new TDBEdit(form->Panel1);
        }
        // Callers find controls by these names, "ed" or "cb" followed by the field name.
        edit->setObjectName(QStringLiteral("ed") + field);
        edit->setDataSource(form->MainDataSource);
        edit->setDataField(field);
        edit->setMinimumWidth(250);
        layout->addRow(label, edit);
    }
    return form;
}
