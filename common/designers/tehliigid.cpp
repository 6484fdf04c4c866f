/*
 * Shows the document types of a company, the transaction kinds under the chosen type, and the
 * kind's links to a posting description, a screen form and print forms. Datasets are built first
 * and controls are bound to them; a move in the type list reloads the kinds, and a move in the
 * kinds reloads their extra print forms. Links live as an id beside an own/common marker, and one
 * shared routine writes them after a chooser dialog, copying a common description into the company
 * when asked. Two transactions are held open, one per database, until the MDI form posts pending
 * rows and commits on closing. Work that would reload the kinds is marked by a flag and done when
 * no row is being edited.
 */
#include "common/designers/tehliigid.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/tradelookups.h"
#include "common/dbcore/translinks.h"
#include "common/designers/descchoosers.h"
#include "common/finders/otsija.h"
#include "common/printdata/descstorage.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include "platform/rtl/hooks.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// The calculated names of a kind's links and of an extra print form's.
const char *const kTehNameColumns[]
    = { "EKR_VORM_NIMI", "KONTEERING_NIMI", "TRYKIVORM_NIMI", "TRYKIVORM_NIMI_2", "TRYKIVORM_NIMI_3" };
// Like the list above, these columns come from null casts in the select, so they are named when
// the update statements are set up and get their text from a handler.
const char *const kExtraNameColumns[] = { "TRYKIVORM_NIMI", "TRYKIVORM_NIMI_2", "TRYKIVORM_NIMI_3" };

// Auto-default is switched off because Qt turns it on for push buttons inside a QDialog, where
// Enter in an edit field or the grid would then press one of them.
QPushButton *tehButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The object name is built from the field, so a check box on AKTIIVNE is found as cbAKTIIVNE.
TDBCheckBox *tehCheck(QWidget *parent, db::DataSet *ds, const QString &field, const QString &caption)
{
    auto *cb = new TDBCheckBox(caption, parent);
    cb->setObjectName(QStringLiteral("cb") + field);
    cb->setDataSource(ds, field);
    return cb;
}

// The model is set here, before the caller goes on to tehFollowGrid: a Qt view gets a new
// selection model with setModel, and a connection made earlier would hang on the old one.
QTableView *tehGrid(QWidget *parent, db::DataSetModel *model, const QString &name)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

// The grid follows the dataset's current row, and a row chosen in the grid
// becomes the dataset's.
int tehFollowGrid(QTableView *grid, db::DataSet *ds, QObject *context)
{
    // The grid must have its model by now. The comparison with RecNo ends the circle between the
    // two directions: when the dataset has moved to row 4 and the grid follows, the signal arrives
    // with row 4 and does nothing. Row numbers count from 0 on both sides.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, context,
        [ds](const QModelIndex &current) {
            // The view can report a row that the dataset no longer has, for example around a
            // reload, so the row is checked against RecordCount before the dataset is moved.
            if (current.isValid() && ds->Active() && current.row() != ds->RecNo()
                && current.row() < ds->RecordCount())
                ds->setRecNo(current.row());
        });
    // The returned number is what removeObserver needs. The observer belongs to the dataset and
    // can outlive the grid, hence the QPointer, which turns null when the grid is deleted.
    return ds->addObserver([grid = QPointer<QTableView>(grid), ds](db::DataEvent e, int) {
        if (!grid || (e != db::DataEvent::Scrolled && e != db::DataEvent::Opened)) return;
        const int row = ds->RecNo();
        // The current column is kept while the row changes, so scrolling the dataset does not
        // throw the cursor back to the first column. A grid without a current cell reports column
        // -1, which becomes 0.
        if (row >= 0 && grid->model() && row < grid->model()->rowCount() && grid->currentIndex().row() != row)
            grid->setCurrentIndex(grid->model()->index(row, std::max(0, grid->currentIndex().column())));
    });
}

} // namespace

// --- the kinds window ------------------------------------------------------------

TfmFirmaTehingud::TfmFirmaTehingud(QWidget *owner)
    : QWidget(owner)
{
    // The order of the constructor matters: transactions, then datasets that use them, then
    // controls bound to the datasets, and the queries are opened last, when the controls can
    // already show their rows.
    setObjectName(QStringLiteral("fmFirmaTehingud"));
    setWindowTitle(_(QStringLiteral("Firma dokumendid ja tehingud")));
    // One transaction belongs to the company database and one to the common database. The first
    // carries the edits made in this window; the second is used for reading common descriptions
    // and by the choosers and the storage.
    m_trFirDok = std::make_unique<db::Transaction>(&dmMainData->dbFirma);
    m_trYldDok = std::make_unique<db::Transaction>(&dmMainData->dbMainData);
    m_trFirDok->Params = db::ReadCommittedWait();
    m_trYldDok->Params = db::ReadCommittedWait();
    trFirDok = m_trFirDok.get();
    trYldDok = m_trYldDok.get();
    // The storage takes the common transaction first and the company one second, the direction in
    // which chooseLink copies a description.
    m_storage = std::make_unique<TDescStorage>(*trYldDok, *trFirDok);
    buildDatasets();
    buildControls();

    // The Intrastat kinds of the main data module, then the window's lists.
    db::Query &istat = dmMainData->TradeLookups->quIntraStatTehLiik;
    // This query belongs to the main data module and may be open already for another user, so it
    // is opened on demand and not closed here.
    if (!istat.Active()) istat.Open();
    lcIntrastat->ListSource = &istat;
    lcIntrastat->reloadList();
    // The document types are the master of the kinds and open before them, so that the kinds have
    // a DOK_TYYP_KOOD to select by.
    quFirDok->Open();
    quFirTeh->Open();
    quMenyyGrupid->Open();
    quEKirjaVormid->Open();
    // The lookups were built while their lists were still closed, so they load their rows now that
    // the queries are open.
    lcMenyyGrupp->reloadList();
    lcEKirjaVorm->reloadList();
    const QString company = dmMainData->Company.NIMI.trimmed();
    lbFirma->setText(company + QStringLiteral(" (") + dmMainData->CompanyCode.trimmed() + QLatin1Char(')'));
    // Sets the first state of the buttons from the rows just opened.
    UpdateButtons();
}

TfmFirmaTehingud::~TfmFirmaTehingud()
{
    // The controls and models go before the datasets they show.
    m_updating = true;
    // UpdateButtons takes a null here as the sign that there are no controls. Together with
    // m_updating it stops data events raised during the teardown from touching widgets already
    // deleted.
    btValiEkraanivorm = nullptr;
    // Deleting a child takes it out of the parent's own list, so the loop runs over a copy.
    const QObjectList kids = children();
    for (QObject *child : kids)
        if (child->isWidgetType()) delete child;
    // The models were made without a parent and are deleted by hand, after the views that show
    // them and while the datasets still exist.
    delete m_dokModel;
    delete m_tehModel;
}

// The extra print forms name the kinds query as their master, so the kinds are built first.
void TfmFirmaTehingud::buildDatasets()
{
    buildKindDatasets();
    buildLinkDatasets();
}

// The document types and their transaction kinds.
void TfmFirmaTehingud::buildKindDatasets()
{
    // The member owns the query and the plain pointer beside it is what the rest of the code uses.
    // The same pattern is kept for the other queries.
    m_quFirDok = std::make_unique<db::Query>(&dmMainData->dbFirma, trFirDok);
    quFirDok = m_quFirDok.get();
    quFirDok->Name = QStringLiteral("quFirDok");
    quFirDok->setSQL(QStringLiteral(
        "select DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS from DOK_TYYP order by DOK_TYYP_KOOD"));
    // The types are a list to choose from in this window and are not edited here.
    quFirDok->ReadOnly = true;
    quFirDok->AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(
            ds, { { "DOK_TYYP_KOOD", QStringLiteral("KOOD") }, { "DOK_TYYP_NIMI", QStringLiteral("NIMI") } });
    };

    m_quFirTeh = std::make_unique<db::Query>(&dmMainData->dbFirma, trFirDok);
    quFirTeh = m_quFirTeh.get();
    quFirTeh->Name = QStringLiteral("quFirTeh");
    // The parameter bears the name of a column of the master query and takes its value from there.
    // The five casts at the end reserve columns for the link names, which the table itself does
    // not have; their text is made in AfterOpen below.
    quFirTeh->setSQL(QStringLiteral(
        "select DOK_TYYP_KOOD, TEH_LIIK_KOOD, TEH_LIIK_NIMI, EKR_VORMI_ID, EKR_OMA, KONT_ID, KONT_OMA,\n"
        "  TRYKIVORM_ID, TRYKIVORM_OMA, TRYKIVORM_ID_2, TRYKIVORM_OMA_2, TRYKIVORM_ID_3, TRYKIVORM_OMA_3,\n"
        "  KM_OPT, MAN_TYYPLAUSEND, AKTIIVNE, KONTEERI_KOHE, INV_PUUDU, INV_YLE, INV_PEALE, INV_MAHA, "
        "RES_OPT,\n"
        "  KOONDAB_TEH_LIIK, DOK_MENYYGRUPP_ID, TEH_LIIK_KASUTUS, ON_INTRASTAT_TEHING, ISTAT_TEH_LIIK_KOOD,\n"
        "  KASITSI_KOOSTATAV, KASITSI_MUUDETAV, KASITSI_TULETATAV, AUT_YLEARV_KEELATUD, PVK_KOOD, TELL_OPT,\n"
        "  E_KIRJA_VORM_ID,\n"
        "  cast(null as varchar(100)) as EKR_VORM_NIMI, cast(null as varchar(100)) as KONTEERING_NIMI,\n"
        "  cast(null as varchar(100)) as TRYKIVORM_NIMI, cast(null as varchar(100)) as TRYKIVORM_NIMI_2,\n"
        "  cast(null as varchar(100)) as TRYKIVORM_NIMI_3\n"
        "from TEH_LIIK where DOK_TYYP_KOOD = :DOK_TYYP_KOOD order by TEH_LIIK_KOOD"));
    quFirTeh->setMaster(quFirDok);
    // Runs at each opening, so the settings made on the fields here are renewed after refreshKinds
    // closes and opens the query. A setting made once from outside has to be chained into this
    // handler, as the MDI form does.
    quFirTeh->AfterOpen = [this](db::DataSet &ds) {
        QStringList names;
        for (const char *n : kTehNameColumns)
            names << QString::fromLatin1(n);
        // A row is identified by document type and kind code together. The calculated names are
        // handed over apart because TEH_LIIK has no such columns to write.
        db::SetTableUpdateSql(*quFirTeh, QStringLiteral("TEH_LIIK"),
            { QStringLiteral("DOK_TYYP_KOOD"), QStringLiteral("TEH_LIIK_KOOD") }, names);
        db::SetDisplayLabels(ds,
            { { "TEH_LIIK_KOOD", QStringLiteral("KOOD") }, { "TEH_LIIK_NIMI", QStringLiteral("NIMI") },
                { "MAN_TYYPLAUSEND", _(QStringLiteral("Tüüplausend")) },
                { "AKTIIVNE", _(QStringLiteral("Aktiivne")) },
                { "KONTEERI_KOHE", _(QStringLiteral("KonteeriKohe")) } });
        // Fields that are not in the list are hidden from the grid; the form below the lists edits
        // or shows most of them.
        for (int i = 0; i < ds.FieldCount(); ++i) {
            db::Field *f = ds.Fields(i);
            static const QStringList shown = { QStringLiteral("TEH_LIIK_KOOD"),
                QStringLiteral("TEH_LIIK_NIMI"), QStringLiteral("MAN_TYYPLAUSEND"),
                QStringLiteral("AKTIIVNE"), QStringLiteral("KONTEERI_KOHE") };
            f->Visible = shown.contains(f->FieldName());
        }
        // Each calculated name with its id column, its marker column and the description kind: 1
        // for postings, 2 for screen forms, 3 for print forms. The numbers must agree with
        // linkFields and with the calls to chooseLink.
        const struct {
            const char *name, *id, *oma;
            int kind;
        } links[] = { { "EKR_VORM_NIMI", "EKR_VORMI_ID", "EKR_OMA", 2 },
            { "KONTEERING_NIMI", "KONT_ID", "KONT_OMA", 1 },
            { "TRYKIVORM_NIMI", "TRYKIVORM_ID", "TRYKIVORM_OMA", 3 },
            { "TRYKIVORM_NIMI_2", "TRYKIVORM_ID_2", "TRYKIVORM_OMA_2", 3 },
            { "TRYKIVORM_NIMI_3", "TRYKIVORM_ID_3", "TRYKIVORM_OMA_3", 3 } };
        for (const auto &l : links) {
            db::Field *f = ds.FieldByName(QString::fromLatin1(l.name));
            // The text is calculated, so typing into the column has nothing to store.
            f->ReadOnly = true;
            const QString id = QString::fromLatin1(l.id), oma = QString::fromLatin1(l.oma);
            const int kind = l.kind;
            // The caption is made when the text is asked for, from the row the field stands on,
            // which costs a query for a linked row. The column names and the kind are captured by
            // value since the loop's entry is gone by then.
            f->OnGetText = [this, id, oma, kind](const db::Field &field, bool) {
                const db::DataSet &row = *field.dataSet();
                return LinkCaption(kind, db::col::integer(row, oma), db::col::integer(row, id));
            };
        }
        // A kind cannot be posted without its code, which is part of the key.
        ds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->Required = true;
    };
    // Starting values of a new kind: active, open to manual making, changing and deriving, with
    // the other switches off. Written as numbers, they keep the switches from being stored as
    // null.
    quFirTeh->AfterInsert = [](db::DataSet &ds) {
        const struct {
            const char *field;
            int value;
        } defaults[] = { { "MAN_TYYPLAUSEND", 0 }, { "AKTIIVNE", 1 }, { "KONTEERI_KOHE", 0 },
            { "INV_PUUDU", 0 }, { "INV_YLE", 0 }, { "INV_PEALE", 0 }, { "INV_MAHA", 0 }, { "RES_OPT", 0 },
            { "TEH_LIIK_KASUTUS", 0 }, { "ON_INTRASTAT_TEHING", 0 }, { "KASITSI_KOOSTATAV", 1 },
            { "KASITSI_MUUDETAV", 1 }, { "KASITSI_TULETATAV", 1 }, { "AUT_YLEARV_KEELATUD", 0 },
            { "TELL_OPT", 0 } };
        for (const auto &d : defaults)
            ds.FieldByName(QString::fromLatin1(d.field))->setAsInteger(d.value);
    };
    quFirTeh->AfterPost = [this](db::DataSet &ds) {
        // FormClose reads this flag to decide whether the outside listeners have to be told about
        // changes.
        Changed = true;
        // The stock-count acts are read at opening, and other kinds may have
        // been re-linked meanwhile: the kinds come again, on the same row.
        if (!m_refreshKinds && db::col::isNull(ds, QStringLiteral("INV_YLE"))
            && db::col::isNull(ds, QStringLiteral("INV_PUUDU")))
            return;
        // Reached when a reload is already waiting or when one of the two stock-count fields has a
        // value. A stored 0 is a value too, so a new kind with the defaults from AfterInsert also
        // comes here.
        m_refreshKinds = true;
        // The reload closes the query, which must not happen inside the query's own post. The zero
        // timer puts it off until control is back in the event loop, and with the window as
        // context it is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this] { refreshKinds(); });
    };
    quFirTeh->AfterDelete = [this](db::DataSet &) { Changed = true; };
    // Each event of the kinds query, whether a move, an edit or an opening, leads to a new check
    // of which buttons apply.
    quFirTeh->addObserver([this](db::DataEvent, int) { dsFirTehDataChange(); });
}

// The kind's further print forms, the menu groups and the e-mail forms.
void TfmFirmaTehingud::buildLinkDatasets()
{
    m_quFirTehTrykiVormid = std::make_unique<db::Query>(&dmMainData->dbFirma, trFirDok);
    quFirTehTrykiVormid = m_quFirTehTrykiVormid.get();
    quFirTehTrykiVormid->Name = QStringLiteral("quFirTehTrykiVormid");
    // The rows hang on the kind code alone. As with the kinds, the names at the end are null casts
    // filled in by OnGetText.
    quFirTehTrykiVormid->setSQL(QStringLiteral(
        "select TEH_LIIK_TRYKIVORM_ID, TEH_LIIK_KOOD, TEH_LIIK_TRYKIVORM_NIMI,\n"
        "  TRYKIVORM_ID, TRYKIVORM_OMA, TRYKIVORM_ID_2, TRYKIVORM_OMA_2, TRYKIVORM_ID_3, TRYKIVORM_OMA_3,\n"
        "  cast(null as varchar(100)) as TRYKIVORM_NIMI, cast(null as varchar(100)) as TRYKIVORM_NIMI_2,\n"
        "  cast(null as varchar(100)) as TRYKIVORM_NIMI_3\n"
        "from TEH_LIIK_TRYKIVORMID where TEH_LIIK_KOOD = :TEH_LIIK_KOOD order by TEH_LIIK_TRYKIVORM_ID"));
    // A move to another kind reloads this list by the master's TEH_LIIK_KOOD.
    quFirTehTrykiVormid->setMaster(quFirTeh);
    quFirTehTrykiVormid->AfterOpen = [this](db::DataSet &ds) {
        QStringList names;
        for (const char *n : kExtraNameColumns)
            names << QString::fromLatin1(n);
        db::SetTableUpdateSql(*quFirTehTrykiVormid, QStringLiteral("TEH_LIIK_TRYKIVORMID"),
            { QStringLiteral("TEH_LIIK_TRYKIVORM_ID") }, names);
        db::SetDisplayLabels(ds, { { "TEH_LIIK_TRYKIVORM_NIMI", _(QStringLiteral("MenüüValikuNimi")) } });
        // The id columns stay visible, unlike the markers, because the dialog uses the chosen id
        // column to tell which language slot to set.
        db::HideFields(ds,
            { "TEH_LIIK_TRYKIVORM_ID", "TEH_LIIK_KOOD", "TRYKIVORM_OMA", "TRYKIVORM_OMA_2",
                "TRYKIVORM_OMA_3" });
        // An id has meaning only together with its marker, so it is not typed in by hand.
        // chooseLink lifts the lock for the moment in which it writes both.
        for (const char *id : { "TRYKIVORM_ID", "TRYKIVORM_ID_2", "TRYKIVORM_ID_3" })
            ds.FieldByName(QString::fromLatin1(id))->ReadOnly = true;
        ds.FieldByName(QStringLiteral("TEH_LIIK_TRYKIVORM_NIMI"))->Required = true;
        // Slot 1 has no suffix and the later ones have their number, so slot 2 works with
        // TRYKIVORM_NIMI_2, TRYKIVORM_ID_2 and TRYKIVORM_OMA_2.
        for (int slot = 1; slot <= 3; ++slot) {
            const QString suffix = slot > 1 ? QStringLiteral("_%1").arg(slot) : QString();
            db::Field *f = ds.FieldByName(QStringLiteral("TRYKIVORM_NIMI") + suffix);
            f->ReadOnly = true;
            const QString id = QStringLiteral("TRYKIVORM_ID") + suffix,
                          oma = QStringLiteral("TRYKIVORM_OMA") + suffix;
            f->OnGetText = [this, id, oma](const db::Field &field, bool) {
                const db::DataSet &row = *field.dataSet();
                return PrintFormCaption(db::col::integer(row, oma), db::col::integer(row, id));
            };
        }
    };
    // An extra print form refers to its kind by code, so a kind still being edited is posted
    // first. If that post fails, or there is no kind at all, the exception keeps the new row from
    // being started.
    quFirTehTrykiVormid->BeforeInsert = [this](db::DataSet &) {
        if (quFirTeh->Editing()) quFirTeh->Post();
        if (!quFirTeh->Active() || quFirTeh->IsEmpty())
            throw EAppError(_(QStringLiteral("Tehinguliik määramata")));
    };
    // The key is taken from the generator at posting, so a row that is added and then cancelled
    // uses no number.
    quFirTehTrykiVormid->BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(
            ds, QStringLiteral("TEH_LIIK_TRYKIVORM_ID"), QStringLiteral("GEN_TEH_LIIK_TRYKIVORMID_ID"));
    };
    quFirTehTrykiVormid->AfterPost = [this](db::DataSet &) { Changed = true; };
    quFirTehTrykiVormid->AfterDelete = [this](db::DataSet &) { Changed = true; };

    m_quMenyyGrupid = std::make_unique<db::Query>(&dmMainData->dbFirma, trFirDok);
    quMenyyGrupid = m_quMenyyGrupid.get();
    quMenyyGrupid->Name = QStringLiteral("quMenyyGrupid");
    quMenyyGrupid->setSQL(QStringLiteral(
        "select DOK_MENYYGRUPP_ID, DOK_MENYYGRUPP_TIITEL from DOK_MENYYGRUPP order by DOK_MENYYGRUPP_ID"));
    // The groups are read in full at once, since they serve as the list of a lookup and are
    // searched by key when one is to be changed.
    quMenyyGrupid->AfterOpen = [this](db::DataSet &ds) {
        db::SetTableUpdateSql(
            *quMenyyGrupid, QStringLiteral("DOK_MENYYGRUPP"), { QStringLiteral("DOK_MENYYGRUPP_ID") }, {});
        ds.FetchAll();
    };
    quMenyyGrupid->BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(
            ds, QStringLiteral("DOK_MENYYGRUPP_ID"), QStringLiteral("GEN_DOK_MENYYGRUPP_ID"));
    };
    // The lookup keeps its own list of rows, so a new or renamed group shows up there only after a
    // reload.
    quMenyyGrupid->AfterPost = [this](db::DataSet &) {
        Changed = true;
        refreshMenuGroups();
    };
    // This copies the handler as it is now, so the assignment has to stay below that of AfterPost.
    quMenyyGrupid->AfterDelete = quMenyyGrupid->AfterPost;

    m_quEKirjaVormid = std::make_unique<db::Query>(&dmMainData->dbFirma, trFirDok);
    quEKirjaVormid = m_quEKirjaVormid.get();
    quEKirjaVormid->Name = QStringLiteral("quEKirjaVormid");
    quEKirjaVormid->ReadOnly = true;
    // The last column gathers the codes of the kinds that use the form: a form used by kinds A1
    // and B2 yields a text such as "A1; B2". The cast limits the result to 250 characters.
    quEKirjaVormid->setSQL(QStringLiteral(
        "select V.E_KIRJA_VORM_ID, V.E_KIRJA_VORM_NIMI, V.KASUTA_VAIKIMISI, V.TEKST_KIRJAL, "
        "V.TEKST_KIRJAL_2,\n"
        "  V.TEKST_KIRJAL_3, V.KIRJA_PEALKIRI, V.KIRJA_PEALKIRI_2, V.KIRJA_PEALKIRI_3, V.MADE, V.MADE_BY,\n"
        "  V.LAST_MOD, V.LAST_MOD_BY, V.E_KIRJA_VORM_AKTIIVNE, V.E_KIRJA_VORM_KASUTAJA, V.SAAJA_E_POST,\n"
        "  cast((select list(trim(T.TEH_LIIK_KOOD), '; ') from TEH_LIIK T\n"
        "        where T.E_KIRJA_VORM_ID = V.E_KIRJA_VORM_ID) as varchar(250)) as TEH_LIIGID\n"
        "from E_KIRJA_VORMID V order by V.E_KIRJA_VORM_ID"));
}

// The link buttons are created by buildKindForm, so connectLinkButtons has to come after it;
// connecting a button that does not exist yet would fail.
void TfmFirmaTehingud::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    lbFirma = new QLabel(this);
    lbFirma->setObjectName(QStringLiteral("lbFirma"));
    layout->addWidget(lbFirma);

    buildLists(layout);
    buildKindForm(layout);
    connectLinkButtons();
    buildSwitches(layout);
}

// The document types beside their transaction kinds.
void TfmFirmaTehingud::buildLists(QVBoxLayout *layout)
{
    auto *top = new QHBoxLayout;
    layout->addLayout(top, 1);
    // The model is kept in a member and not given a parent, because the destructor must delete it
    // after its view.
    m_dokModel = new db::DataSetModel(quFirDok);
    auto *dokBox = new QGroupBox(_(QStringLiteral("Dokumenditüübid")), this);
    auto *dokLayout = new QVBoxLayout(dokBox);
    DBGrid1 = tehGrid(dokBox, m_dokModel, QStringLiteral("DBGrid1"));
    // Unlike this list, the grid of the kinds keeps its edit triggers, so a kind's visible fields
    // can also be changed in place.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dokLayout->addWidget(DBGrid1);
    // Each list takes the width of its columns, and they share what is left.
    top->addWidget(dokBox);
    // Choosing a type in the grid moves the master query, and that brings in the kinds of the
    // type. The observer number is not kept, as the grid and the query last as long as the window.
    tehFollowGrid(DBGrid1, quFirDok, this);

    m_tehModel = new db::DataSetModel(quFirTeh);
    auto *tehBox = new QGroupBox(_(QStringLiteral("Tehinguliigid")), this);
    auto *tehLayout = new QVBoxLayout(tehBox);
    auto *nav = new QHBoxLayout;
    btNavInsert = tehButton(tehBox, QStringLiteral("btNavInsert"), QStringLiteral("+"));
    btNavDelete = tehButton(tehBox, QStringLiteral("btNavDelete"), QStringLiteral("-"));
    btNavPost = tehButton(tehBox, QStringLiteral("btNavPost"), QStringLiteral("✓"));
    btNavCancel = tehButton(tehBox, QStringLiteral("btNavCancel"), QStringLiteral("✗"));
    for (QPushButton *b : { btNavInsert, btNavDelete, btNavPost, btNavCancel })
        nav->addWidget(b);
    nav->addStretch();
    tehLayout->addLayout(nav);
    DBGrid2 = tehGrid(tehBox, m_tehModel, QStringLiteral("DBGrid2"));
    tehLayout->addWidget(DBGrid2);
    top->addWidget(tehBox);
    tehFollowGrid(DBGrid2, quFirTeh, this);
    // The numbers are the button codes of DBNavigator3Click: 0 adds, 1 deletes, 2 posts, 3
    // cancels.
    connect(btNavInsert, &QPushButton::clicked, this, [this] { Guarded([this] { DBNavigator3Click(0); }); });
    connect(btNavDelete, &QPushButton::clicked, this, [this] { Guarded([this] { DBNavigator3Click(1); }); });
    connect(btNavPost, &QPushButton::clicked, this, [this] { Guarded([this] { DBNavigator3Click(2); }); });
    connect(btNavCancel, &QPushButton::clicked, this, [this] { Guarded([this] { DBNavigator3Click(3); }); });
}

// The kind's own fields.
void TfmFirmaTehingud::buildKindForm(QVBoxLayout *layout)
{
    auto *form = new QGridLayout;
    // The kind's rows close together, so that the window with its lists
    // fits a screen's height.
    form->setVerticalSpacing(2);
    layout->addLayout(form);
    int row = 0;
    // Adds one labelled edit field across the three right-hand columns and moves on to the next
    // row. The object name is "ed" and the field, as in edTEH_LIIK_KOOD.
    const auto edit = [&](TDBEdit *e, const QString &field, const QString &caption) {
        e->setObjectName(QStringLiteral("ed") + field);
        e->setDataSource(quFirTeh);
        e->setDataField(field);
        form->addWidget(new QLabel(caption, this), row, 0);
        form->addWidget(e, row, 1, 1, 3);
        ++row;
    };
    edTEH_LIIK_KOOD = new TDBEdit(this);
    edit(edTEH_LIIK_KOOD, QStringLiteral("TEH_LIIK_KOOD"), _(QStringLiteral("Kood:")));
    edTEH_LIIK_NIMI = new TDBEdit(this);
    edit(edTEH_LIIK_NIMI, QStringLiteral("TEH_LIIK_NIMI"), _(QStringLiteral("Nimi:")));

    // The links: id, name, "..." (Määra uus), "X", "Redigeeri", "Kasutuskohad".
    const auto linkRow = [&](const QString &caption, const QString &idField, const QString &nameField,
                             TDBText *&id, TDBText *&name, QPushButton *&choose, QPushButton *&remove,
                             QPushButton *&editButton, QPushButton *&usage, const QString &suffix) {
        // The widget pointers come in by reference and are filled here, so one routine serves the
        // links of different kinds while the window keeps a member for each button. The suffix
        // makes the object names differ.
        form->addWidget(new QLabel(caption, this), row, 0);
        id = new TDBText(this);
        id->setObjectName(QStringLiteral("tx") + idField);
        id->setDataSource(quFirTeh, idField);
        name = new TDBText(this);
        name->setObjectName(QStringLiteral("tx") + nameField);
        name->setDataSource(quFirTeh, nameField);
        auto *buttons = new QHBoxLayout;
        choose = tehButton(this, QStringLiteral("btVali") + suffix, QStringLiteral("..."));
        choose->setToolTip(_(QStringLiteral("Määra uus")));
        remove = tehButton(this, QStringLiteral("btKorvalda") + suffix, QStringLiteral("X"));
        editButton = tehButton(this, QStringLiteral("btEdit") + suffix, _(QStringLiteral("Redigeeri")));
        usage = tehButton(this, QStringLiteral("btKasutus") + suffix, _(QStringLiteral("Kasutuskohad")));
        for (QPushButton *b : { choose, remove, editButton, usage })
            buttons->addWidget(b);
        form->addWidget(id, row, 1);
        form->addWidget(name, row, 2);
        form->addLayout(buttons, row, 3);
        ++row;
    };
    linkRow(_(QStringLiteral("Ekraanivorm:")), QStringLiteral("EKR_VORMI_ID"),
        QStringLiteral("EKR_VORM_NIMI"), txEKR_VORMI_ID, txEKR_VORM_NIMI, btValiEkraanivorm,
        btKorvaldaEkraanivorm, btEditEkrVorm, btEkrVormKasutus, QStringLiteral("Ekraanivorm"));
    const QString printCaptions[3] = { _(QStringLiteral("Trükivorm:")),
        _(QStringLiteral("Trükivorm keeles 2:")), _(QStringLiteral("Trükivorm keeles 3:")) };
    // For i = 1 the suffix is "_2": the row shows TRYKIVORM_ID_2 and TRYKIVORM_NIMI_2, and the
    // choose button is named btValiTrykivorm2. The arrays count from 0, the slots and the names
    // from 1.
    for (int i = 0; i < 3; ++i) {
        const QString suffix = i > 0 ? QStringLiteral("_%1").arg(i + 1) : QString();
        linkRow(printCaptions[i], QStringLiteral("TRYKIVORM_ID") + suffix,
            QStringLiteral("TRYKIVORM_NIMI") + suffix, txTRYKIVORM_ID[i], txTRYKIVORM_NIMI[i],
            btValiTrykivorm[i], btKorvaldaTrykivorm[i], btEditTrVorm[i], btTrVormKasutus[i],
            QStringLiteral("Trykivorm%1").arg(i + 1));
    }
    linkRow(_(QStringLiteral("Konteering:")), QStringLiteral("KONT_ID"), QStringLiteral("KONTEERING_NIMI"),
        txKONT_ID, txKONTEERING_NIMI, btValiKonteering, btKorvaldaKonteering, btEditKonteering, btKontKasutus,
        QStringLiteral("Konteering"));

    edKOONDAB_TEH_LIIK = new TDBEdit(this);
    edit(edKOONDAB_TEH_LIIK, QStringLiteral("KOONDAB_TEH_LIIK"), _(QStringLiteral("Koondav tehinguliik:")));
    edPVK_KOOD = new TDBEditBtn(this);
    edit(edPVK_KOOD, QStringLiteral("PVK_KOOD"), _(QStringLiteral("Vaikimisi põhivara klassif:")));

    // Lookups.
    const auto lookup
        = [&](TDBLookupComboBox *&box, const QString &name, const QString &field, db::DataSet *list,
              const QString &key, const QString &shown, const QString &caption) {
              // Unlike the helpers above, this one does not move to the next row. The caller does
              // it, which leaves column 3 free for buttons beside the lookup, as with the menu
              // group.
              box = new TDBLookupComboBox(this);
              box->setObjectName(name);
              box->ListSource = list;
              box->KeyField = key;
              box->ListField = shown;
              box->DataSource = quFirTeh;
              box->DataField = field;
              box->OnDropDown = [](QWidget *control) { FitLookupDropDownRows(control); };
              // Gives the keyboard a way to empty the lookup, since the list itself holds only
              // real entries.
              box->OnKeyDown = [](QWidget *control, int k, Qt::KeyboardModifiers shift) {
                  ClearLookupOnDeleteKey(control, k, shift);
              };
              form->addWidget(new QLabel(caption, this), row, 0);
              form->addWidget(box, row, 1, 1, 2);
          };
    lookup(lcMenyyGrupp, QStringLiteral("lcMenyyGrupp"), QStringLiteral("DOK_MENYYGRUPP_ID"), quMenyyGrupid,
        QStringLiteral("DOK_MENYYGRUPP_ID"), QStringLiteral("DOK_MENYYGRUPP_TIITEL"),
        _(QStringLiteral("Menüügrupp:")));
    auto *groupButtons = new QHBoxLayout;
    bMuudaMenyygrupp = tehButton(this, QStringLiteral("bMuudaMenyygrupp"), _(QStringLiteral("Muuda")));
    btUusMenyygrupp = tehButton(this, QStringLiteral("btUusMenyygrupp"), _(QStringLiteral("Uus")));
    groupButtons->addWidget(bMuudaMenyygrupp);
    groupButtons->addWidget(btUusMenyygrupp);
    form->addLayout(groupButtons, row, 3);
    ++row;
    connect(bMuudaMenyygrupp, &QPushButton::clicked, this,
        [this] { Guarded([this] { bMuudaMenyygruppClick(); }); });
    connect(btUusMenyygrupp, &QPushButton::clicked, this,
        [this] { Guarded([this] { btUusMenyygruppClick(); }); });
    // The list source is still missing here; the constructor sets the main data module's query and
    // loads the list once that query is open.
    lookup(lcIntrastat, QStringLiteral("lcIntrastat"), QStringLiteral("ISTAT_TEH_LIIK_KOOD"), nullptr,
        QStringLiteral("ISTAT_TEH_LIIK_KOOD"), QStringLiteral("ISTAT_TEH_LIIK_NIMI"),
        _(QStringLiteral("Vaikimisi Intrastat tehinguliik:")));
    // The drop-down list may be wider than the box itself, so that the long names of the Intrastat
    // kinds can be read.
    lcIntrastat->view()->setMinimumWidth(240);
    ++row;
    lookup(lcEKirjaVorm, QStringLiteral("lcEKirjaVorm"), QStringLiteral("E_KIRJA_VORM_ID"), quEKirjaVormid,
        QStringLiteral("E_KIRJA_VORM_ID"), QStringLiteral("E_KIRJA_VORM_NIMI"),
        _(QStringLiteral("E-kirja vorm:")));
    ++row;
}

// Each click goes through Guarded, so an error in a handler ends as a message. The buttons exist
// by now, as buildKindForm has run.
void TfmFirmaTehingud::connectLinkButtons()
{
    connect(btValiEkraanivorm, &QPushButton::clicked, this,
        [this] { Guarded([this] { btValiEkraanivormClick(); }); });
    connect(btValiKonteering, &QPushButton::clicked, this,
        [this] { Guarded([this] { btValiKonteeringClick(); }); });
    connect(btKorvaldaEkraanivorm, &QPushButton::clicked, this,
        [this] { Guarded([this] { btKorvaldaEkraanivormClick(); }); });
    connect(btKorvaldaKonteering, &QPushButton::clicked, this,
        [this] { Guarded([this] { btKorvaldaKonteeringClick(); }); });
    connect(
        btEditEkrVorm, &QPushButton::clicked, this, [this] { Guarded([this] { btEditEkrVormClick(); }); });
    connect(btEditKonteering, &QPushButton::clicked, this,
        [this] { Guarded([this] { btEditKonteeringClick(); }); });
    // The argument is the description kind, 2 for the screen form here and 1 for the posting
    // below. One handler answers the usage question for them all.
    connect(btEkrVormKasutus, &QPushButton::clicked, this,
        [this] { Guarded([this] { btEkrVormKasutusClick(2); }); });
    connect(btKontKasutus, &QPushButton::clicked, this,
        [this] { Guarded([this] { btEkrVormKasutusClick(1); }); });
    for (int i = 0; i < 3; ++i) {
        // The slot is captured by value, because the loop variable no longer exists when the
        // button is clicked.
        const int slot = i + 1;
        connect(btValiTrykivorm[i], &QPushButton::clicked, this,
            [this, slot] { Guarded([this, slot] { btValiTrykivormClick(slot); }); });
        connect(btKorvaldaTrykivorm[i], &QPushButton::clicked, this,
            [this, slot] { Guarded([this, slot] { btKorvaldaTrykivormClick(slot); }); });
        connect(btEditTrVorm[i], &QPushButton::clicked, this,
            [this, slot] { Guarded([this, slot] { btEditTrVormClick(slot); }); });
        connect(btTrVormKasutus[i], &QPushButton::clicked, this,
            [this, slot] { Guarded([this, slot] { btEkrVormKasutusClick(3, slot); }); });
    }
}

// Choices and switches.
void TfmFirmaTehingud::buildSwitches(QVBoxLayout *layout)
{
    auto *choices = new QHBoxLayout;
    layout->addLayout(choices);
    rgRES_OPT = new TDBRadioGroup(_(QStringLiteral("Reskontra")),
        { _(QStringLiteral("Ei kuulu reskontrasse")), _(QStringLiteral("Meie võlg")),
            _(QStringLiteral("Võlg meile")), _(QStringLiteral("Meie tasumine")),
            _(QStringLiteral("Laekumine meile")) },
        {}, this);
    rgRES_OPT->setObjectName(QStringLiteral("rgRES_OPT"));
    rgRES_OPT->setDataSource(quFirTeh, QStringLiteral("RES_OPT"));
    choices->addWidget(rgRES_OPT);
    rgKM_OPT = new TDBRadioGroup(_(QStringLiteral("Käibemaks")),
        { _(QStringLiteral("Tavaline")), _(QStringLiteral("Eksport")), _(QStringLiteral("Mittekäive")) }, {},
        this);
    rgKM_OPT->setObjectName(QStringLiteral("rgKM_OPT"));
    rgKM_OPT->setDataSource(quFirTeh, QStringLiteral("KM_OPT"));
    // The VAT choice is built and bound to KM_OPT but not shown. A kind's stored value still
    // passes through the query unchanged by the user.
    rgKM_OPT->setVisible(false);
    auto *checks = new QVBoxLayout;
    checks->setSpacing(2);
    choices->addLayout(checks);
    cbMAN_TYYPLAUSEND = tehCheck(this, quFirTeh, QStringLiteral("MAN_TYYPLAUSEND"),
        _(QStringLiteral("On kasutuses tüüplausendi kirjeldusena finantsmoodulis")));
    cbAKTIIVNE = tehCheck(this, quFirTeh, QStringLiteral("AKTIIVNE"),
        _(QStringLiteral("On aktiivne vastava(te)s lisamooduli(te)s")));
    cbKONTEERI_KOHE = tehCheck(this, quFirTeh, QStringLiteral("KONTEERI_KOHE"),
        _(QStringLiteral("Konteeri kohe lisamooduli vastava dokumendi kinnitamisel")));
    cbON_INTRASTAT_TEHING = tehCheck(
        this, quFirTeh, QStringLiteral("ON_INTRASTAT_TEHING"), _(QStringLiteral("On Intrastat tehing")));
    cbKASITSI_KOOSTATAV = tehCheck(this, quFirTeh, QStringLiteral("KASITSI_KOOSTATAV"),
        _(QStringLiteral("On lubatud käsitsi koostada")));
    cbKASITSI_MUUDETAV = tehCheck(
        this, quFirTeh, QStringLiteral("KASITSI_MUUDETAV"), _(QStringLiteral("On lubatud käsitsi muuta")));
    cbKASITSI_TULETATAV = tehCheck(this, quFirTeh, QStringLiteral("KASITSI_TULETATAV"),
        _(QStringLiteral("Võib olla käsitsi toimetatava tuletamisprotsessi produkt")));
    cbAUT_YLEARV_KEELATUD = tehCheck(this, quFirTeh, QStringLiteral("AUT_YLEARV_KEELATUD"),
        _(QStringLiteral("Automaatne ülearvutus keelatud (inv. aktile)")));
    for (QWidget *w : std::initializer_list<QWidget *> { cbMAN_TYYPLAUSEND, cbAKTIIVNE, cbKONTEERI_KOHE,
             cbON_INTRASTAT_TEHING, cbKASITSI_KOOSTATAV, cbKASITSI_MUUDETAV, cbKASITSI_TULETATAV,
             cbAUT_YLEARV_KEELATUD })
        checks->addWidget(w);
    auto *inv1 = new QGroupBox(_(QStringLiteral("Inventuur ver.1")), this);
    auto *inv1Layout = new QVBoxLayout(inv1);
    // The check boxes of the two stock-count groups are bound to the same row of the kinds;
    // INV_PUUDU and INV_YLE are also the fields that AfterPost looks at before a reload.
    cbINV_PUUDU = tehCheck(inv1, quFirTeh, QStringLiteral("INV_PUUDU"), _(QStringLiteral("Puudujäägi akt")));
    cbINV_YLE = tehCheck(inv1, quFirTeh, QStringLiteral("INV_YLE"), _(QStringLiteral("Ülejäägi akt")));
    inv1Layout->addWidget(cbINV_PUUDU);
    inv1Layout->addWidget(cbINV_YLE);
    auto *inv2 = new QGroupBox(_(QStringLiteral("Inventuur ver.2")), this);
    auto *inv2Layout = new QVBoxLayout(inv2);
    cbINV_PEALE
        = tehCheck(inv2, quFirTeh, QStringLiteral("INV_PEALE"), _(QStringLiteral("Pealekandmise akt")));
    cbINV_MAHA = tehCheck(inv2, quFirTeh, QStringLiteral("INV_MAHA"), _(QStringLiteral("Mahakandmise akt")));
    inv2Layout->addWidget(cbINV_PEALE);
    inv2Layout->addWidget(cbINV_MAHA);
    choices->addWidget(inv1);
    choices->addWidget(inv2);

    auto *combos = new QGridLayout;
    choices->addLayout(combos);
    cbTEH_LIIK_KASUTUS = new TDBValComboBox(this);
    cbTEH_LIIK_KASUTUS->setObjectName(QStringLiteral("cbTEH_LIIK_KASUTUS"));
    cbTEH_LIIK_KASUTUS->setItems({ _(QStringLiteral("(määramata)")), _(QStringLiteral("Põhivara soetus")),
        _(QStringLiteral("Põhivara ümberhindlus")), _(QStringLiteral("Põhivara likvideerimine")),
        _(QStringLiteral("Amort")) });
    // Items and values are paired by position: choosing "Amort", the fifth item, stores 4. An item
    // added in the middle needs its value at the same place.
    cbTEH_LIIK_KASUTUS->setValues({ "0", "1", "2", "3", "4" });
    cbTEH_LIIK_KASUTUS->setDataSource(quFirTeh);
    cbTEH_LIIK_KASUTUS->setDataField(QStringLiteral("TEH_LIIK_KASUTUS"));
    combos->addWidget(new QLabel(_(QStringLiteral("Kasutus pv moodulis")), this), 0, 0);
    combos->addWidget(cbTEH_LIIK_KASUTUS, 0, 1);
    cbTELL_OPT = new TDBValComboBox(this);
    cbTELL_OPT->setObjectName(QStringLiteral("cbTELL_OPT"));
    cbTELL_OPT->setItems(
        { _(QStringLiteral("Ei")), _(QStringLiteral("Müügitellimus")), _(QStringLiteral("Müügitell.tarne")),
            _(QStringLiteral("Ostutellimus")), _(QStringLiteral("Ostutell.tarne")) });
    // Paired like the combo above; 0, the value a new kind starts with, shows as "Ei".
    cbTELL_OPT->setValues({ "0", "1", "2", "3", "4" });
    cbTELL_OPT->setDataSource(quFirTeh);
    cbTELL_OPT->setDataField(QStringLiteral("TELL_OPT"));
    combos->addWidget(new QLabel(_(QStringLiteral("Tellimus")), this), 1, 0);
    combos->addWidget(cbTELL_OPT, 1, 1);
    btFirTehTrykiVormid
        = tehButton(this, QStringLiteral("btFirTehTrykiVormid"), _(QStringLiteral("Täiendavad trükivormid")));
    combos->addWidget(btFirTehTrykiVormid, 2, 0, 1, 2);
    connect(btFirTehTrykiVormid, &QPushButton::clicked, this,
        [this] { Guarded([this] { btFirTehTrykiVormidClick(); }); });
}

// Qt does not support exceptions that leave a slot, so the handlers run inside this wrapper and an
// error is shown to the user while the window goes on working.
void TfmFirmaTehingud::Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        ui::showCurrentException();
    }
}

// Without a current document type the class is 0, the same value that the choosing handlers take
// as "no class defined" and answer with a message.
int TfmFirmaTehingud::CurrentDokKlass() const
{
    if (!quFirDok->Active() || quFirDok->IsEmpty()) return 0;
    return db::col::integer(*quFirDok, QStringLiteral("DOK_KLASS"));
}

// Looks the name up anew at each call. Marker 1 reads the common database, and other values read
// the company's, so the caller has to sort out unlinked rows first, as LinkCaption does.
QString TfmFirmaTehingud::nameOf(int kind, int ownMarker, int id)
{
    const TDescTable &t = DescTable(TDescKind(kind));
    db::Transaction &tr = ownMarker == 1 ? *trYldDok : *trFirDok;
    // Captions can be asked for while no transaction is running, for instance when a grid paints
    // itself.
    tr.ensureStarted();
    db::SqlStatement q(&tr);
    // Table and column names come from DescTable and go into the statement as text; the id is
    // passed as a parameter.
    q.setSQL(QStringLiteral("select %1 from %2 where %3 = :ID").arg(t.NameColumn, t.Table, t.IdColumn));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
    q.ExecQuery();
    QString name;
    // A link whose description is no longer there shows as TUNDMATU, while a description that
    // exists without a name gives an empty text, so the two cases can be told apart.
    if (q.Eof())
        name = QStringLiteral("TUNDMATU");
    else
        name = q.IsNull(0) ? QString() : q.AsString(0).trimmed();
    q.Close();
    return name;
}

// Only markers 1 and 2 name a database, and other values mean there is no link and no query is
// made. With marker 2 and an id whose name is "Arve", the result is the "Oma: " prefix followed by
// "Arve".
QString TfmFirmaTehingud::LinkCaption(int kind, int ownMarker, int id)
{
    if (ownMarker != 1 && ownMarker != 2) return _(QStringLiteral("Määramata"));
    const QString prefix = ownMarker == 1 ? _(QStringLiteral("Üldine: ")) : _(QStringLiteral("Oma: "));
    return prefix + nameOf(kind, ownMarker, id);
}

QString TfmFirmaTehingud::PrintFormCaption(int ownMarker, int id)
{
    return LinkCaption(3, ownMarker, id);
}

// The one place that maps a kind and slot to columns. The slot counts for print forms only: kind 3
// with slot 2 gives the three names ending in _2, while slot 1 gives them without a suffix.
TfmFirmaTehingud::TLinkFields TfmFirmaTehingud::linkFields(int kind, int slot)
{
    if (kind == 1)
        return { QStringLiteral("KONT_ID"), QStringLiteral("KONT_OMA"), QStringLiteral("KONTEERING_NIMI") };
    if (kind == 2)
        return { QStringLiteral("EKR_VORMI_ID"), QStringLiteral("EKR_OMA"), QStringLiteral("EKR_VORM_NIMI") };
    const QString suffix = slot > 1 ? QStringLiteral("_%1").arg(slot) : QString();
    return { QStringLiteral("TRYKIVORM_ID") + suffix, QStringLiteral("TRYKIVORM_OMA") + suffix,
        QStringLiteral("TRYKIVORM_NIMI") + suffix };
}

// Runs the whole change of a link: choose, copy if wanted, write id and marker, and post where the
// row's state calls for it. The row is either the current kind or an extra print form; the last
// argument sets how a row being inserted is treated.
void TfmFirmaTehingud::chooseLink(int kind, int slot, db::DataSet &row, bool postOnlyFromBrowse)
{
    const TLinkFields f = linkFields(kind, slot);
    std::unique_ptr<TfmBaasOmaYld> chooser;
    if (kind == 1)
        chooser = std::make_unique<TfmKonteeringOmaYld>(this, 1, trYldDok, trFirDok);
    else if (kind == 2)
        chooser = std::make_unique<TfmEkraanOmaYld>(this, CurrentDokKlass(), trYldDok, trFirDok);
    else
        chooser = std::make_unique<TfmTrykkOmaYld>(this, CurrentDokKlass(), trYldDok, trFirDok);
    // The dialog opens on the present link, so that confirming without a move keeps it.
    chooser->LocateCurrent(db::col::integer(row, f.id), db::col::integer(row, f.oma));
    // A hook that gets the finished dialog just before it is shown modally.
    if (OnChooserMade) OnChooserMade(*chooser);
    if (ui::service().execModal(*chooser) != ui::mrOk) return;

    // The state is noted before Edit below changes it. A row that was being edited is left open
    // for the user. A new row is posted when postOnlyFromBrowse is false, so choosing a posting
    // for a new kind saves the kind, while choosing a print form leaves it in insert.
    const db::DataSetState before = row.State();
    const bool post
        = postOnlyFromBrowse ? before == db::DataSetState::Browse : before != db::DataSetState::Edit;

    int id = chooser->ChosenId;
    int marker = chooser->ChosenPlace;
    bool linked = true;
    // Place 1 is the common database. Without the wish for a copy the link points there directly,
    // with marker 1.
    if (chooser->ChosenPlace == 1 && chooser->CopyWanted) {
        // A copy of the common description becomes the company's own; the
        // common row is never touched.
        const std::optional<qint32> copy = m_storage->CopyCommonToCompany(
            TDescKind(kind), chooser->ChosenId, kind == 2 ? CurrentDokKlass() : -1);
        if (!copy) {
            ui::messageBox(ui::mtError, ui::titleError(),
                kind == 1 ? _(QStringLiteral("Ei leia üldandmebaasist valitud konteeringut"))
                          : _(QStringLiteral("Ei leia üldandmebaasist valitud vormi")),
                ui::mbOK);
            // Without a copy there is nothing to point to, so the id and marker keep their old
            // values.
            linked = false;
        } else {
            // From here on the link means the new row in the company database, hence marker 2
            // instead of 1.
            id = *copy;
            marker = 2;
            // The current kind is left out (an extra print form belongs to it too).
            const QString code = quFirTeh->FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
            const QString caption = _(QStringLiteral("Üldine: ")) + chooser->ChosenName.trimmed();
            // Looks for other kinds of the company that use the same common description and puts
            // the question whether they should move to the copy as well. A result above 0 leads to
            // the update below.
            const int others = dmMainData->TransLinks->FindLinkedTransactionKinds(kind, chooser->ChosenId, 1,
                *trFirDok, caption, _(QStringLiteral("Muudame seosed ka nendel tehinguliikidel?")), code);
            if (others > 0) {
                dmMainData->TransLinks->UpdateLinkedTransactionKinds(
                    kind, chooser->ChosenId, id, *trFirDok, code);
                // The other kinds were changed past the open query, so its rows are now out of
                // date and have to be read again.
                m_refreshKinds = true;
            }
            // Stores the copy and the changed links at once while the transaction stays in use for
            // the open queries. A later cancel of the row therefore takes back the row's link but
            // not the copy.
            trFirDok->CommitRetaining();
        }
    }
    // A row already in edit or insert is used as it stands, so that changes made earlier in the
    // same row are kept.
    if (before == db::DataSetState::Browse) row.Edit();
    if (linked) {
        // The grid shows the link read-only; only a chooser writes it.
        for (const auto &[name, value] : { std::pair { f.id, id }, std::pair { f.oma, marker } }) {
            // The previous setting is remembered and put back, because it differs: the extra print
            // forms lock the id columns, while their markers are not locked.
            db::Field *field = row.FieldByName(name);
            const bool readOnly = field->ReadOnly;
            field->ReadOnly = false;
            field->setAsInteger(value);
            field->ReadOnly = readOnly;
        }
    }
    if (post && row.Editing()) row.Post();
    // The other kinds' rows as shown would write their old links back.
    if (m_refreshKinds && &row == quFirTeh) refreshKinds();
}

// Reads the kinds again and returns to the same one. It is called from several places and does
// nothing until the flag is set; if a row is being edited, the flag stays set and a later call
// does the work.
void TfmFirmaTehingud::refreshKinds()
{
    if (!m_refreshKinds || !quFirTeh->Active() || quFirTeh->Editing()) return;
    // Reloading the master would also reload its details, and an extra print form being edited
    // would lose its entries.
    if (quFirTehTrykiVormid->Editing()) return;
    // Cleared before the reload, so that events raised by it do not start another one.
    m_refreshKinds = false;
    // Reopening goes to the first row, so the code is kept for Locate. It is enough without the
    // document type, as the query holds the kinds of one type.
    const QString code = quFirTeh->IsEmpty()
        ? QString()
        : quFirTeh->FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString();
    // Keeps the controls from following the close, the opening and the search one by one. Both
    // ways out must enable them again, otherwise the window would stay frozen on old rows.
    quFirTeh->DisableControls();
    try {
        quFirTeh->Close();
        quFirTeh->Open();
        if (!code.isEmpty()) quFirTeh->Locate(QStringLiteral("TEH_LIIK_KOOD"), code);
    } catch (...) {
        quFirTeh->EnableControls();
        throw;
    }
    quFirTeh->EnableControls();
}

// A posting, unlike the forms, does not depend on the document class, so no class is asked for. An
// empty list is accepted if a new row is just being entered.
void TfmFirmaTehingud::btValiKonteeringClick()
{
    if (!quFirTeh->Active() || (quFirTeh->IsEmpty() && !quFirTeh->Editing())) return;
    chooseLink(1, 1, *quFirTeh, false);
}

void TfmFirmaTehingud::btValiEkraanivormClick()
{
    // The chooser is given the class to work with, and without one there is no basis for offering
    // screen forms.
    if (CurrentDokKlass() == 0) {
        ui::messageBox(ui::mtError, ui::titleError(),
            _(QStringLiteral("Ei saa määrata ekraanivormi, kuna pole defineeritud dokumendiklass")),
            ui::mbOK);
        return;
    }
    if (!quFirTeh->Active() || (quFirTeh->IsEmpty() && !quFirTeh->Editing())) return;
    chooseLink(2, 1, *quFirTeh, false);
}

// Serves both the kind's own print forms and the extra ones. The dialog passes slot 0 when the
// cursor is not on an id column, and the range check ends the call quietly.
void TfmFirmaTehingud::btValiTrykivormClick(int slot, bool extra)
{
    if (slot < 1 || slot > 3) return;
    if (CurrentDokKlass() == 0) {
        ui::messageBox(ui::mtError, ui::titleError(),
            _(QStringLiteral("Ei saa määrata trükivormi, kuna pole defineeritud dokumendiklass")), ui::mbOK);
        return;
    }
    // The same column names occur in both queries, which lets chooseLink work on either row.
    db::DataSet &row = extra ? static_cast<db::DataSet &>(*quFirTehTrykiVormid) : *quFirTeh;
    if (!row.Active() || (row.IsEmpty() && !row.Editing())) return;
    // The last argument keeps a new row in insert after the choice: an extra print form still
    // needs its name, which is a required field, before it can be posted.
    chooseLink(3, slot, row, true);
}

// Asks only if there is a link to lose, and clears id and marker together, since one without the
// other would point nowhere.
void TfmFirmaTehingud::removeLink(int kind, int slot, const QString &question)
{
    if (!quFirTeh->Active() || (quFirTeh->IsEmpty() && !quFirTeh->Editing())) return;
    const TLinkFields f = linkFields(kind, slot);
    if (!db::col::isNull(*quFirTeh, f.id)
        && ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbOKCancel) != ui::mrOk)
        return;
    // A row the user is already editing stays open and the removal waits for the user's own save
    // or cancel. A row that was only shown is edited and posted here in one go.
    const bool wasEditing = quFirTeh->Editing();
    if (!wasEditing) quFirTeh->Edit();
    quFirTeh->FieldByName(f.id)->Clear();
    quFirTeh->FieldByName(f.oma)->Clear();
    if (!wasEditing) quFirTeh->Post();
}

void TfmFirmaTehingud::btKorvaldaKonteeringClick()
{
    removeLink(1, 1, _(QStringLiteral("Eemaldame seose konteeringuga?")));
}

void TfmFirmaTehingud::btKorvaldaEkraanivormClick()
{
    removeLink(2, 1, _(QStringLiteral("Eemaldame seose ekraanivormiga?")));
}

void TfmFirmaTehingud::btKorvaldaTrykivormClick(int slot)
{
    removeLink(3, slot, _(QStringLiteral("Eemaldame seose trükivormiga?")));
}

// Uses the same search as chooseLink, but with an empty question and no kind left out. An id of 0
// or less counts as no link.
void TfmFirmaTehingud::btEkrVormKasutusClick(int kind, int slot)
{
    if (!quFirTeh->Active() || quFirTeh->IsEmpty()) return;
    const TLinkFields f = linkFields(kind, slot);
    const int id = db::col::integer(*quFirTeh, f.id);
    if (id <= 0) return;
    const int oma = db::col::integer(*quFirTeh, f.oma);
    dmMainData->TransLinks->FindLinkedTransactionKinds(
        kind, id, oma, *trFirDok, quFirTeh->FieldByName(f.name)->Text(), QString(), QString());
}

// The caller has already put the group into edit or insert. The dialog only writes the title into
// the row; whether the row is posted or dropped is decided here by the result, so no half-made
// group stays behind.
void TfmFirmaTehingud::EditMenuGroup()
{
    TfmDokumendiMenyygrupp dialog(this, quMenyyGrupid);
    if (ui::service().execModal(dialog) == ui::mrOk) {
        if (quMenyyGrupid->Editing()) quMenyyGrupid->Post();
    } else if (quMenyyGrupid->Editing()) {
        quMenyyGrupid->Cancel();
    }
}

void TfmFirmaTehingud::bMuudaMenyygruppClick()
{
    if (!quMenyyGrupid->Active() || quMenyyGrupid->IsEmpty()) return;
    // The groups query does not move with the lookup, so it is first set to the group the kind
    // uses. Without a chosen group the row on which the query stands is edited.
    const QVariant key = lcMenyyGrupp->KeyValue();
    if (key.isValid() && !key.isNull()) quMenyyGrupid->Locate(QStringLiteral("DOK_MENYYGRUPP_ID"), key);
    quMenyyGrupid->Edit();
    EditMenuGroup();
}

// The new group gets its key at posting, and AfterPost then brings it into the lookup.
void TfmFirmaTehingud::btUusMenyygruppClick()
{
    quMenyyGrupid->Append();
    EditMenuGroup();
}

void TfmFirmaTehingud::refreshMenuGroups()
{
    // The groups query exists before the lookup does, so the handler has to bear a missing box.
    if (lcMenyyGrupp) lcMenyyGrupp->reloadList();
}

void TfmFirmaTehingud::btFirTehTrykiVormidClick()
{
    {
        // The inner block destroys the dialog, with its model and its observer on the dataset,
        // before the kinds are reloaded.
        TfmFirTehTrykiVormid dialog(this, this);
        ui::service().execModal(dialog);
    }
    // A choice made for an extra print form only sets the flag in chooseLink, because the row
    // there is not the kind's. The reload is made up for here.
    refreshKinds();
}

void TfmFirmaTehingud::DBNavigator3Click(int button)
{
    switch (button) {
    case 0:
        quFirTeh->Append();
        // The code is required and has no default, so entry starts there.
        edTEH_LIIK_KOOD->setFocus();
        break;
    case 1:
        if (!quFirTeh->Active() || quFirTeh->IsEmpty()) return;
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
                _(QStringLiteral("Kas soovid kirjet kustutada?")), ui::mbYesNo)
            != ui::mrYes)
            return;
        quFirTeh->Delete();
        break;
    case 2:
        // Text just typed may still be in the edit fields and not in the row, so they hand it over
        // before the post.
        edTEH_LIIK_KOOD->UpdateRecord();
        edTEH_LIIK_NIMI->UpdateRecord();
        edKOONDAB_TEH_LIIK->UpdateRecord();
        edPVK_KOOD->UpdateRecord();
        if (quFirTeh->Editing()) quFirTeh->Post();
        break;
    case 3:
        if (quFirTeh->Editing()) quFirTeh->Cancel();
        break;
    default:
        break;
    }
}

// Setting the state of the controls can raise further data events, and the flag stops them from
// coming back in here. It must also be reset after an error, or the buttons would stop following
// the rows.
void TfmFirmaTehingud::dsFirTehDataChange()
{
    if (m_updating) return;
    m_updating = true;
    try {
        UpdateButtons();
    } catch (...) {
        m_updating = false;
        throw;
    }
    m_updating = false;
}

void TfmFirmaTehingud::UpdateButtons()
{
    // Data events arrive while the window is being built and torn down too; without the buttons
    // there is nothing to set.
    if (!btValiEkraanivorm) return;
    const bool hasRow = quFirTeh->Active() && (!quFirTeh->IsEmpty() || quFirTeh->Editing());
    // The type-entry switch needs a posting behind it, so it is enabled only for a kind with
    // KONT_ID. Before the window is shown the box is left as it is.
    if (isVisible() && hasRow)
        cbMAN_TYYPLAUSEND->setEnabled(!db::col::isNull(*quFirTeh, QStringLiteral("KONT_ID")));
    const int c = CurrentDokKlass();
    // Screen forms can be chosen for classes 1 and 2 only. For instance, class 3 allows print
    // forms, by the test below, but no screen form.
    btValiEkraanivorm->setEnabled(c == 1 || c == 2);
    const bool printable = c == 1 || c == 2 || c == 3 || c == 6 || c == 7 || c == 9 || c == 10 || c == 11;
    for (QPushButton *b : btValiTrykivorm)
        b->setEnabled(printable);
    btValiKonteering->setEnabled(true);
    // Removing, editing and asking for usage need an existing link, unlike choosing one, so these
    // buttons follow the id column of their link.
    const auto linkButtons
        = [&](const QString &idField, QPushButton *remove, QPushButton *editButton, QPushButton *usage) {
              const bool linked = hasRow && !db::col::isNull(*quFirTeh, idField);
              remove->setEnabled(linked);
              editButton->setEnabled(linked);
              usage->setEnabled(linked);
          };
    linkButtons(QStringLiteral("EKR_VORMI_ID"), btKorvaldaEkraanivorm, btEditEkrVorm, btEkrVormKasutus);
    linkButtons(QStringLiteral("KONT_ID"), btKorvaldaKonteering, btEditKonteering, btKontKasutus);
    for (int i = 0; i < 3; ++i)
        linkButtons(linkFields(3, i + 1).id, btKorvaldaTrykivorm[i], btEditTrVorm[i], btTrVormKasutus[i]);
    btFirTehTrykiVormid->setEnabled(c == 1 || c == 2);
    // The e-mail form applies to kinds of class 2 alone; for others the box shows its value but
    // cannot be changed.
    lcEKirjaVorm->setEnabled(c == 2);
}

// --- the MDI form ------------------------------------------------------------------

namespace
{
// Created at the first call, so it does not depend on the order in which static objects of
// different source files are set up. The windows share this one set.
TFirmaTehingudLinks &tehLinks()
{
    static TFirmaTehingudLinks links;
    return links;
}

void tehNotAvailable()
{
    ui::messageBox(
        ui::mtError, ui::titleError(), _(QStringLiteral("Kirjelduse redaktor ei ole saadaval")), ui::mbOK);
}
} // namespace

// The base constructor has already opened the kinds with its own AfterOpen, so what is added here
// takes effect through the reopening at the end.
TfmFirmaTehingudMDI::TfmFirmaTehingudMDI(QWidget *owner)
    : TfmFirmaTehingud(owner)
{
    setObjectName(QStringLiteral("fmFirmaTehingudMDI"));
    setWindowTitle(_(QStringLiteral("Tehinguliigid")));
    // The window deletes itself after an accepted close, so code holding a pointer to it must let
    // go by then; the Closed link is called for that moment.
    setAttribute(Qt::WA_DeleteOnClose);
    edPVK_KOOD->OnBtnClick = [this](QObject *) { Guarded([this] { DBEditBtn1BtnClick(); }); };
    // The base handler is kept and called first, as it sets up captions, keys and link names;
    // replacing it would lose them at the next opening.
    auto before = quFirTeh->AfterOpen;
    quFirTeh->AfterOpen = [this, before](db::DataSet &ds) {
        if (before) before(ds);
        // Field settings are made again at each opening, so the handler is attached here and not
        // once in the constructor.
        ds.FieldByName(QStringLiteral("PVK_KOOD"))->OnSetText
            = [this](db::Field &field, const QString &text) { quFirTehPVK_KOODSetText(field, text); };
    };
    // The query is already open, and closing it is what makes the extended handler run for the
    // present fields.
    quFirTeh->Close();
    quFirTeh->Open();
    UpdateButtons();
}

TfmFirmaTehingudMDI::~TfmFirmaTehingudMDI() = default;

// Replaces the whole set, so links left empty in the argument become unavailable even if they were
// installed before.
void TfmFirmaTehingudMDI::InstallLinks(TFirmaTehingudLinks links)
{
    tehLinks() = std::move(links);
}

TFirmaTehingudLinks &TfmFirmaTehingudMDI::Links()
{
    return tehLinks();
}

// The main window installs them as the program starts; until then
// "Redigeeri" answers that the editor is not available.
static const rtl::THookList transKindHooks(QStringLiteral("designers"),
    { { "TfmFirmaTehingudMDI::Links().EditFirmaTehingEkrVorm",
          [] { return bool(TfmFirmaTehingudMDI::Links().EditFirmaTehingEkrVorm); } },
        { "TfmFirmaTehingudMDI::Links().EditFirmaTehingKonteering",
            [] { return bool(TfmFirmaTehingudMDI::Links().EditFirmaTehingKonteering); } },
        { "TfmFirmaTehingudMDI::Links().OpenFormDesigner",
            [] { return bool(TfmFirmaTehingudMDI::Links().OpenFormDesigner); } },
        { "TfmFirmaTehingudMDI::Links().OnTyypLausendidChanged",
            [] { return bool(TfmFirmaTehingudMDI::Links().OnTyypLausendidChanged); } },
        { "TfmFirmaTehingudMDI::Links().Closed",
            [] { return bool(TfmFirmaTehingudMDI::Links().Closed); } } });

// Hands over the marker together with the id, since the same id can stand for different forms in
// the two databases. The button is enabled only for a linked kind.
void TfmFirmaTehingudMDI::btEditEkrVormClick()
{
    if (!tehLinks().EditFirmaTehingEkrVorm) return tehNotAvailable();
    tehLinks().EditFirmaTehingEkrVorm(db::col::integer(*quFirTeh, QStringLiteral("EKR_OMA")),
        db::col::integer(*quFirTeh, QStringLiteral("EKR_VORMI_ID")), CurrentDokKlass());
}

void TfmFirmaTehingudMDI::btEditKonteeringClick()
{
    if (!tehLinks().EditFirmaTehingKonteering) return tehNotAvailable();
    tehLinks().EditFirmaTehingKonteering(db::col::integer(*quFirTeh, QStringLiteral("KONT_OMA")),
        db::col::integer(*quFirTeh, QStringLiteral("KONT_ID")));
}

// The columns follow the slot as in linkFields: slot 3 opens the form named by TRYKIVORM_OMA_3 and
// TRYKIVORM_ID_3.
void TfmFirmaTehingudMDI::btEditTrVormClick(int slot)
{
    if (!tehLinks().OpenFormDesigner) return tehNotAvailable();
    const QString suffix = slot > 1 ? QStringLiteral("_%1").arg(slot) : QString();
    tehLinks().OpenFormDesigner(db::col::integer(*quFirTeh, QStringLiteral("TRYKIVORM_OMA") + suffix),
        db::col::integer(*quFirTeh, QStringLiteral("TRYKIVORM_ID") + suffix), CurrentDokKlass());
}

// The finder gets the field itself and the company transaction, so its search runs in the same
// transaction as the kind being edited.
void TfmFirmaTehingudMDI::DBEditBtn1BtnClick()
{
    if (!dmOtsija || !quFirTeh->Active()) return;
    dmOtsija->LookupField(*quFirTeh->FieldByName(QStringLiteral("PVK_KOOD")), QString(), true, trFirDok);
}

// Takes over what is typed into the field. Without the finder module the text goes in directly,
// and an empty text is stored as null and not as an empty string.
void TfmFirmaTehingudMDI::quFirTehPVK_KOODSetText(db::Field &field, const QString &text)
{
    if (!dmOtsija) {
        if (text.isEmpty())
            field.Clear();
        else
            field.setValue(text);
        return;
    }
    dmOtsija->ClearLookupFields(field, text, trFirDok);
}

// Saves everything once. Pending rows are posted before the commits, since a commit would not
// include them, and m_closed is set only after these steps, so a failed attempt can be repeated
// after the user has corrected the row.
void TfmFirmaTehingudMDI::FormClose()
{
    if (m_closed) return;
    if (quFirTeh->Editing()) quFirTeh->Post();
    if (quFirTehTrykiVormid->Editing()) quFirTehTrykiVormid->Post();
    if (trYldDok->Active()) trYldDok->Commit();
    if (trFirDok->Active()) trFirDok->Commit();
    m_closed = true;
    // Called after the commit, so a listener that reads the kinds in a transaction of its own can
    // find the new state.
    if (Changed && tehLinks().OnTyypLausendidChanged) tehLinks().OnTyypLausendidChanged();
    if (tehLinks().Closed) tehLinks().Closed(this);
}

// FormClose has to succeed before the event goes to the base class; accepting it first would
// destroy the window together with the unsaved row.
void TfmFirmaTehingudMDI::closeEvent(QCloseEvent *event)
{
    try {
        FormClose();
    } catch (...) {
        // A kind that cannot be saved keeps the window open with its error.
        ui::showCurrentException();
        event->ignore();
        return;
    }
    TfmFirmaTehingud::closeEvent(event);
}

// --- the small dialogs ---------------------------------------------------------------

TfmDokumendiMenyygrupp::TfmDokumendiMenyygrupp(QWidget *owner, db::DataSet *dataSource)
    : QDialog(owner)
{
    // The dialog edits the current row of the dataset passed in, and the caller must have put that
    // row into edit or insert.
    setObjectName(QStringLiteral("fmDokumendiMenyygrupp"));
    setWindowTitle(_(QStringLiteral("Menüügrupi nimi")));
    auto *layout = new QVBoxLayout(this);
    edTiitel = new TDBEdit(this);
    edTiitel->setObjectName(QStringLiteral("edTiitel"));
    edTiitel->setDataSource(dataSource);
    edTiitel->setDataField(QStringLiteral("DOK_MENYYGRUPP_TIITEL"));
    layout->addWidget(edTiitel);
    auto *buttons = new QHBoxLayout;
    btOK = tehButton(this, QStringLiteral("btOK"), QStringLiteral("OK"));
    btCancel = tehButton(this, QStringLiteral("btCancel"), _(QStringLiteral("Loobu")));
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btOK, &QPushButton::clicked, this, [this] {
        try {
            // The typed title goes into the row before the dialog closes, because the caller posts
            // straight afterwards. If the field refuses the text, the dialog stays open with the
            // message.
            edTiitel->UpdateRecord();
        } catch (...) {
            ui::showCurrentException();
            return;
        }
        accept();
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Works on the extra print forms query of the kinds window, to which it keeps a plain pointer, so
// that window must outlive the dialog.
TfmFirTehTrykiVormid::TfmFirTehTrykiVormid(QWidget *owner, TfmFirmaTehingud *kinds)
    : QDialog(owner)
    , Kinds(kinds)
{
    setObjectName(QStringLiteral("fmFirTehTrykiVormid"));
    setWindowTitle(_(QStringLiteral("Täiendavad trükivormid")));
    auto *layout = new QVBoxLayout(this);
    if (!kinds->quFirTehTrykiVormid->Active()) kinds->quFirTehTrykiVormid->Open();
    m_model = new db::DataSetModel(kinds->quFirTehTrykiVormid, this);
    DBGrid1 = tehGrid(this, m_model, QStringLiteral("DBGrid1"));
    // Changes the helper's row selection to single cells, because here the column says which
    // language slot is meant.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    layout->addWidget(DBGrid1);
    // The number is kept since this dialog goes away long before the query, and the destructor has
    // to take the observer off again.
    m_observer = tehFollowGrid(DBGrid1, kinds->quFirTehTrykiVormid, this);
    auto *buttons = new QHBoxLayout;
    btLisa = tehButton(this, QStringLiteral("btLisa"), _(QStringLiteral("Lisa")));
    btKustuta = tehButton(this, QStringLiteral("btKustuta"), _(QStringLiteral("Kustuta")));
    btOK = tehButton(this, QStringLiteral("btOK"), QStringLiteral("OK"));
    btCancel = tehButton(this, QStringLiteral("btCancel"), _(QStringLiteral("Loobu")));
    for (QPushButton *b : { btLisa, btKustuta })
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    // Does for this dialog what Guarded does for the kinds window. It is copied into each lambda,
    // as the constructor's own variable is gone when a button is clicked.
    const auto guarded = [](const std::function<void()> &f) {
        try {
            f();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    connect(btLisa, &QPushButton::clicked, this, [this, guarded] { guarded([this] { btLisaClick(); }); });
    connect(
        btKustuta, &QPushButton::clicked, this, [this, guarded] { guarded([this] { btKustutaClick(); }); });
    connect(btOK, &QPushButton::clicked, this, [this, guarded] { guarded([this] { btOKClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, [this, guarded] { guarded([this] { btCancelClick(); }); });
    // The column chosen last decides which link "Lisa" and the ellipsis set,
    // also while the grid has no row to put the cursor on.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
        [this](const QModelIndex &current) {
            // A column without a field, or no current cell, leaves the last name standing, so the
            // choice survives an empty grid.
            if (const db::Field *f = current.isValid() ? m_model->fieldOfColumn(current.column()) : nullptr)
                m_selectedField = f->FieldName();
        });
    // The ellipsis of an id column: a double click on it chooses the form.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this, guarded](const QModelIndex &) {
        // A double click on a column other than the three ids gives slot 0, for which nothing
        // happens.
        guarded([this] { Kinds->btValiTrykivormClick(SelectedPrintSlot(), true); });
    });
}

// The observer goes first, so that no event reaches the dialog during its end, then the grid and
// then the model it shows. The query stays open for the kinds window.
TfmFirTehTrykiVormid::~TfmFirTehTrykiVormid()
{
    Kinds->quFirTehTrykiVormid->removeObserver(m_observer);
    delete DBGrid1;
    DBGrid1 = nullptr;
    delete m_model;
}

// Turns the remembered column into a slot number; 0 stands for a column that is not one of the
// print form ids.
int TfmFirTehTrykiVormid::SelectedPrintSlot() const
{
    if (m_selectedField == QStringLiteral("TRYKIVORM_ID")) return 1;
    if (m_selectedField == QStringLiteral("TRYKIVORM_ID_2")) return 2;
    if (m_selectedField == QStringLiteral("TRYKIVORM_ID_3")) return 3;
    return 0;
}

void TfmFirTehTrykiVormid::SelectColumn(const QString &fieldName)
{
    // Stored before the search for the column, so that the choice also holds when there is no row
    // to set the cursor on.
    m_selectedField = fieldName;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const db::Field *f = m_model->fieldOfColumn(c);
        if (!f || f->FieldName() != fieldName) continue;
        const int row = Kinds->quFirTehTrykiVormid->RecNo();
        // The query's row may not be in the model, for example when the list is empty, and then
        // the cursor is left alone.
        if (row >= 0 && row < m_model->rowCount()) DBGrid1->setCurrentIndex(m_model->index(row, c));
        return;
    }
}

// Adds a row and, if a print form column was chosen, goes straight to its chooser. The slot is
// read first because appending can move the grid's cursor. The new row stays in insert afterwards,
// so its name can still be typed.
void TfmFirTehTrykiVormid::btLisaClick()
{
    const int slot = SelectedPrintSlot();
    Kinds->quFirTehTrykiVormid->Append();
    SelectColumn(m_selectedField);
    DBGrid1->setFocus();
    if (slot > 0) Kinds->btValiTrykivormClick(slot, true);
}

void TfmFirTehTrykiVormid::btKustutaClick()
{
    db::Query *q = Kinds->quFirTehTrykiVormid;
    if (!q->Active() || (q->IsEmpty() && !q->Editing())) return;
    if (ui::messageBox(
            ui::mtConfirmation, ui::titleConfirm(), _(QStringLiteral("Kustutame rea?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    // A row that is still being inserted is not in the table yet, so it is dropped; a stored row,
    // also one being edited, is deleted.
    if (q->State() == db::DataSetState::Insert)
        q->Cancel();
    else
        q->Delete();
}

// If the post fails, for instance for want of the required name, done is not reached and the
// dialog stays open with the error.
void TfmFirTehTrykiVormid::btOKClick()
{
    if (Kinds->quFirTehTrykiVormid->Editing()) Kinds->quFirTehTrykiVormid->Post();
    done(ui::mrOk);
}

// Drops only the row being edited at the moment. Rows posted earlier in the dialog, for example by
// moving on or by a choice made from browse, stay in the company transaction.
void TfmFirTehTrykiVormid::btCancelClick()
{
    if (Kinds->quFirTehTrykiVormid->Editing()) Kinds->quFirTehTrykiVormid->Cancel();
    done(ui::mrCancel);
}
