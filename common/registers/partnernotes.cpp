/*
 * Shows and edits the notes of one partner, and lets the user link partner sub-accounts that have
 * no link yet. The notes list and the note form keep no data of their own: the list works on the
 * master data module's quPartnerNotes and hands that same query to the form it opens. The unlinked
 * sub-accounts window works in the same way on the main data module's quSeostamataNimed, whose
 * select must be set before the set is opened. ShowSeostamataPartnerid sees that the name-lookup
 * transaction runs around that window. Inside it, each successful link closes the list, commits
 * and opens the list again.
 */
#include "common/registers/partnernotes.h"

#include "common/dbcore/financecompanies.h"
#include "common/dbcore/firlink.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/registerdata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// --- the note ------------------------------------------------------------------------------

TfmPartnerNoteEdit::TfmPartnerNoteEdit(QWidget *owner, db::DataSet *dataSet)
    : TfmSimpleEditBaas(owner, dataSet)
{
    setObjectName(QStringLiteral("fmPartnerNoteEdit"));
    setWindowTitle(_(QStringLiteral("Märkus")));

    auto *grid = new QGridLayout(Panel1);
    lbKuupaev = new QLabel(_(QStringLiteral("Kuupäev")), Panel1);
    lbKuupaev->setObjectName(QStringLiteral("lbKuupaev"));
    dbeKuupaev = new TDBEdit(Panel1);
    dbeKuupaev->setObjectName(QStringLiteral("dbeKuupaev"));
    lbKliendihaldur = new QLabel(_(QStringLiteral("Kliendihaldur")), Panel1);
    lbKliendihaldur->setObjectName(QStringLiteral("lbKliendihaldur"));
    dbeKliendihaldur = new TDBEditBtn(Panel1);
    dbeKliendihaldur->setObjectName(QStringLiteral("dbeKliendihaldur"));
    // The click comes out of Qt's event dispatch, which an exception must not cross, so a failure
    // of the partner choice is shown here and the form stays open.
    dbeKliendihaldur->OnBtnClick = [this](QObject *) {
        try {
            dbeKliendihaldurBtnClick();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    lbKommentaarid = new QLabel(_(QStringLiteral("Kommentaarid")), Panel1);
    lbKommentaarid->setObjectName(QStringLiteral("lbKommentaarid"));
    dbmKommentaarid = new TDBMemo(Panel1);
    dbmKommentaarid->setObjectName(QStringLiteral("dbmKommentaarid"));
    // The filter sees a key before the memo does; without it a plain Enter would only add a line
    // to the text.
    dbmKommentaarid->installEventFilter(this);
    lbKuupaev->setBuddy(dbeKuupaev);
    lbKliendihaldur->setBuddy(dbeKliendihaldur);
    lbKommentaarid->setBuddy(dbmKommentaarid);
    grid->addWidget(lbKuupaev, 0, 0);
    grid->addWidget(dbeKuupaev, 0, 1);
    grid->addWidget(lbKliendihaldur, 1, 0);
    grid->addWidget(dbeKliendihaldur, 1, 1);
    grid->addWidget(lbKommentaarid, 2, 0, 1, 2);
    grid->addWidget(dbmKommentaarid, 3, 0, 1, 2);

    // A given dataset wins; otherwise the module's notes are taken. With neither, null is bound,
    // and dbeKliendihaldurBtnClick later stops on the missing field or module.
    db::DataSet *notes = dataSet;
    if (!notes && dmLaduMainData) notes = &dmLaduMainData->Partners->quPartnerNotes;
    SetDataSource(notes);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartnerNoteEdit::~TfmPartnerNoteEdit() = default;

// Called by the constructor and again by the list's PrepareEditForm, so it has to stay repeatable.
// MainDataSource changes together with the controls: otherwise the base form and the fields on
// screen would work on different sets.
void TfmPartnerNoteEdit::SetDataSource(db::DataSet *dataSet)
{
    MainDataSource = dataSet;
    dbeKuupaev->setDataSource(dataSet);
    dbeKuupaev->setDataField(QStringLiteral("KUUPAEV"));
    dbeKliendihaldur->setDataSource(dataSet);
    dbeKliendihaldur->setDataField(QStringLiteral("AGENT_NIMI"));
    dbmKommentaarid->setDataSource(dataSet, QStringLiteral("NOTE_TEXT"));
}

// Handles both Enter keys, the main one and the keypad's, and only for the memo. Returning true
// ends the event, so the memo does not add a line of its own; other keys and widgets go on to the
// base class. Control alone makes the difference: Shift+Enter closes the form just as Enter does.
bool TfmPartnerNoteEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dbmKommentaarid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier) {
                dbmKommentaarid->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            // A read-only note leaves through reject(), so Enter does not run the OK path although
            // the OK button is hidden.
            if (m_readOnly)
                reject();
            else
                btOkClick();
            return true;
        }
    }
    return TfmSimpleEditBaas::eventFilter(watched, event);
}

// The flag and the control links must change together: the links block typing, while the flag is
// what eventFilter and the manager button look at.
void TfmPartnerNoteEdit::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    dbeKuupaev->setReadOnlyLink(readOnly);
    dbeKliendihaldur->setReadOnlyLink(readOnly);
    dbmKommentaarid->setReadOnlyLink(readOnly);
    btOk->setVisible(!readOnly);
}

void TfmPartnerNoteEdit::dbeKliendihaldurBtnClick()
{
    db::Field *field = dbeKliendihaldur->Field();
    if (!field || !dmLaduMainData || m_readOnly) return;
    dmLaduMainData->FindPartnerForField(*field, QString());
}

// --- the notes list ------------------------------------------------------------------------------

TfmPartnerNotesList::TfmPartnerNotesList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartnerNotesList::TfmPartnerNotesList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPartnerNotesList::~TfmPartnerNotesList() = default;

// Shared by both constructors. m_query points into the module and is not owned; it must be set
// first, because the binding, the grid and the later overrides all use it.
void TfmPartnerNotesList::build()
{
    setObjectName(QStringLiteral("fmPartnerNotesList"));
    setWindowTitle(_(QStringLiteral("Märkused")));
    Panel1->setVisible(false);
    m_query = &registers::PartnerMasterData().Partners->quPartnerNotes;
    // Created here and not in the initializer list, since the query is known only now; as a member
    // it lasts as long as the list does.
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(*m_query);
    SetDataSet(m_query);
    registers::SetGridColumns(*this,
        QList<registers::TGridColumn> { { QStringLiteral("KUUPAEV"), _(QStringLiteral("Kuupäev")), 80 },
            { QStringLiteral("AGENT_NIMI"), _(QStringLiteral("Kliendihaldur")), 150 },
            { QStringLiteral("NOTE_TEXT"), _(QStringLiteral("Märkus")), 300 } });
}

// A note has no name to return, so ResultName is cleared and cannot carry a value left from
// before.
void TfmPartnerNotesList::StoreSelection()
{
    ResultCode = m_query->FieldByName(QStringLiteral("PART_NOTE_ID"))->AsString().trimmed();
    ResultName.clear();
}

QString TfmPartnerNotesList::GetSettingsSection()
{
    return QString();
}

TfmListTransBaas::EditFormClass TfmPartnerNotesList::GetEditFormClass()
{
    // The returned function makes a new form at each call, with the list as its Qt parent and this
    // list's query as its data.
    return [this]() -> QDialog * { return new TfmPartnerNoteEdit(this, m_query); };
}

void TfmPartnerNotesList::PrepareEditForm(QDialog *form)
{
    // The cast gives null for a form of another type, which is then left as it is.
    if (auto *note = qobject_cast<TfmPartnerNoteEdit *>(form)) {
        note->SetDataSource(m_query);
        note->SetReadOnly(ReadOnlyMode != 0);
    }
}

void TfmPartnerNotesList::BuildQuery(QStringList &sqlLines)
{
    // The notes follow the partner set's current partner by their own select.
    sqlLines << DesignSQL;
}

// --- the unlinked sub-accounts -------------------------------------------------------------

TfmSeostamataPartnerid::TfmSeostamataPartnerid(QWidget *owner, bool useImportMap)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmSeostamataPartnerid"));
    setWindowTitle(_(QStringLiteral("Seostamata partnerid/allkontod")));
    munLanguage1 = new TmunLanguage(this, &TfmSeostamataPartnerid::staticMetaObject);

    auto *root = new QVBoxLayout(this);
    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1Model = new db::DataSetModel(nullptr, DBGrid1);
    DBGrid1->setModel(DBGrid1Model);
    root->addWidget(DBGrid1, 1);

    auto *buttons = new QHBoxLayout;
    btSeosta = new QPushButton(_(QStringLiteral("Seosta")), this);
    btSeosta->setObjectName(QStringLiteral("btSeosta"));
    btLopeta = new QPushButton(_(QStringLiteral("Lõpeta")), this);
    btLopeta->setObjectName(QStringLiteral("btLopeta"));
    buttons->addStretch(1);
    buttons->addWidget(btSeosta);
    buttons->addWidget(btLopeta);
    root->addLayout(buttons);

    connect(btSeosta, &QPushButton::clicked, this, [this] {
        try {
            btSeostaClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btLopeta, &QPushButton::clicked, this, [this] { btLopetaClick(); });

    TFinanceCompaniesModule &companies = *registers::MainDataModule().FinanceCompanies;
    // The select depends on whether the import map is used, so it is set before openList opens the
    // query.
    companies.SetUnlinkedSubAccountsSql(useImportMap);
    DBGrid1Model->setDataSet(&companies.quSeostamataNimed);
    // Connected after setModel, because setModel gives the view a new selection model. The handler
    // moves the dataset to the row picked in the grid; btSeostaClick reads the dataset's current
    // record, not the grid's selection. A closed set or a row beyond its records is ignored, as
    // can happen while the list is being reopened.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            db::DataSet *ds = DBGrid1Model->dataSet();
            if (ds && ds->Active() && current.isValid() && current.row() < ds->RecordCount()
                && ds->RecNo() != current.row())
                ds->setRecNo(current.row());
        });
    openList();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmSeostamataPartnerid::~TfmSeostamataPartnerid()
{
    // The set belongs to the module and outlives the window. Detaching it here means that closing
    // it later, as ShowSeostamataPartnerid does, no longer concerns this model.
    DBGrid1Model->setDataSet(nullptr);
}

void TfmSeostamataPartnerid::openList()
{
    db::Query &list = registers::MainDataModule().FinanceCompanies->quSeostamataNimed;
    {
        TMyHourGlassSQL wait;
        list.Open();
    }
    // The sums only decide which sub-accounts are listed.
    const std::pair<const char *, const char *> titles[]
        = { { "ALLKONTO_NR", "Allkonto nr." }, { "ALLKONTO_NIMI", "Allkonto nimi" } };
    for (const auto &[name, title] : titles)
        list.FieldByName(QLatin1String(name))->DisplayLabel = _(QString::fromUtf8(title));
    // A column without a field gets an empty name and is hidden along with the rest. This runs at
    // each opening, so the columns are right again after a link.
    for (int column = 0; column < DBGrid1Model->columnCount(); ++column) {
        const db::Field *field = DBGrid1Model->fieldOfColumn(column);
        const QString name = field ? field->FieldName() : QString();
        DBGrid1->setColumnHidden(
            column, name != QLatin1String("ALLKONTO_NR") && name != QLatin1String("ALLKONTO_NIMI"));
    }
    // Number before name.
    QHeaderView *header = DBGrid1->horizontalHeader();
    // moveSection takes visual positions, hence visualIndex. With the number at position 2 the
    // call moves it from 2 to 0 and shifts the others right; if it already stands first, moving 0
    // to 0 changes nothing.
    for (int column = 0; column < DBGrid1Model->columnCount(); ++column)
        if (const db::Field *field = DBGrid1Model->fieldOfColumn(column);
            field && field->FieldName() == QLatin1String("ALLKONTO_NR"))
            header->moveSection(header->visualIndex(column), 0);
}

void TfmSeostamataPartnerid::btSeostaClick()
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    db::Query &list = dm.FinanceCompanies->quSeostamataNimed;
    if (!list.Active() || list.IsEmpty()) return;
    const int subAccount = list.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger();
    const QString name = list.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString();
    // When the link was not saved, the list stays open on the same row and nothing is committed.
    if (!dm.FinanceCompanies->SaveImportSubAccountMap(subAccount, true, 0, name)) return;
    TMyHourGlassSQL wait;
    // The list is closed first so that openList runs its select afresh and the sub-account just
    // linked can drop out. The retaining commit keeps the transaction running for the reopened
    // list and for the opener.
    list.Close();
    db::Transaction &t = dm.FinanceCompanies->trNameLookup;
    if (t.Active()) t.CommitRetaining();
    openList();
}

void TfmSeostamataPartnerid::btLopetaClick()
{
    done(ui::mrOk);
}

namespace registers
{

void ShowSeostamataPartnerid(QWidget *owner)
{
    TdmTolvarMainData &dm = MainDataModule();
    db::Transaction &t = dm.FinanceCompanies->trNameLookup;
    db::Query &list = dm.FinanceCompanies->quSeostamataNimed;
    // Remembers who owns the transaction. If it was already running, started is false: it is
    // committed retaining at the end and not rolled back here on failure.
    const bool started = !t.Active();
    if (started) t.StartTransaction();
    try {
        {
            // Without a company link, or with one that is not loaded, the window gets false. The
            // inner block destroys the form, and so detaches its model, before the list is closed.
            TfmSeostamataPartnerid form(owner, dm.FirLink && dm.FirLink->IsLoaded());
            ui::execModal(&form);
        }
        list.Close();
        if (started)
            t.Commit();
        else
            t.CommitRetaining();
    } catch (...) {
        // Only a transaction started here is rolled back; one that was running is left to the
        // caller, who gets the exception. Links made earlier in the window were committed one by
        // one and stay.
        if (list.Active()) list.Close();
        if (started && t.Active()) t.Rollback();
        throw;
    }
}

} // namespace registers
