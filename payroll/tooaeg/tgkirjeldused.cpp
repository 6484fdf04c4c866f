/*
 * Holds the list of schedule descriptions, the form that edits one of them, and the check for
 * repeated day numbers. The form shows the description from the data set it is given, and its day
 * rows and pauses from the shared sets of TooAegAndmed(). Observers on these sets renew captions
 * after a reopen and adapt the titles to the chosen kind. OK saves first, then collects the day
 * texts of the rows and passes them to TgKorduvadPaevad; the form closes when no row fails.
 */
#include "payroll/tooaeg/tgkirjeldused.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/tooaeg/tooaegaknad.h"
#include "payroll/tooaeg/tooaegandmed.h"
#include "payroll/tooaeg/tooaeggrid.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// The items of a day list as the list of days reads them: separated by ";"
// or by blanks, blanks after a delimiter skipped, a delimiter at the very
// end giving one empty item.
QStringList tgPaevaTykid(const QString &text)
{
    // For example "1; 2..7" gives "1" and "2..7", "1;;2" gives "1", an empty item and "2", and
    // "1;" gives "1" and an empty item. The empty items matter, because they let the caller notice
    // surplus delimiters as repeats.
    QStringList items;
    // Control characters such as tabs and line ends count as blanks too.
    const auto blank = [](QChar c) { return c.unicode() <= ' '; };
    int at = 0;
    const int n = int(text.size());
    while (at < n && blank(text[at]))
        ++at;
    while (at < n) {
        const int start = at;
        while (at < n && !blank(text[at]) && text[at] != QLatin1Char(';'))
            ++at;
        items << text.mid(start, at - start);
        // Blanks before a ";" are skipped first, so "1 ; 2" has one delimiter and two items,
        // without an empty one between them.
        while (at < n && blank(text[at]))
            ++at;
        if (at < n && text[at] == QLatin1Char(';')) {
            if (at + 1 == n) items << QString();
            do
                ++at;
            while (at < n && blank(text[at]));
        }
    }
    return items;
}

} // namespace

QList<int> TgKorduvadPaevad(const QStringList &rows)
{
    QList<int> failed;
    QStringList held;
    // The rows "1;2" and "2;3" show the path. Row 0 leaves 1, 2 and an empty item in held. Row 1
    // is read as 2, 3 and set before those, giving 2, 3, 1, 2 and the empty item; the second 2 is
    // a repeat, so row 1 fails.
    for (int row = 0; row < rows.size(); ++row) {
        const QString days = rows[row].trimmed();
        QString text = days;
        if (!text.endsWith(QLatin1Char(';'))) text += QLatin1Char(';');
        // The row's text is read in front of what the earlier rows left,
        // so its closing delimiter gives an empty item only when they left
        // nothing.
        QStringList items = tgPaevaTykid(text);
        // One empty item, from the first row's closing delimiter, may stay in held. If each later
        // row added its own, correct rows would fail. With "2;;" one empty item is left after this
        // removal, meets the one in held, and the row fails for its surplus delimiter.
        if (!held.isEmpty() && !items.isEmpty() && items.last().isEmpty() && text.endsWith(QLatin1Char(';')))
            items.removeLast();
        items += held;
        QSet<QString> seen;
        QStringList kept;
        bool repeated = false;
        for (const QString &item : std::as_const(items)) {
            // The scan stops at the first repeat, so kept holds just the items ahead of it: 2, 3
            // and 1 in the example above. An empty text in the first row becomes ";", which gives
            // two empty items and fails as well.
            if (seen.contains(item)) {
                repeated = true;
                break;
            }
            seen.insert(item);
            kept << item;
        }
        if (repeated) failed << row;
        held = kept;
    }
    return failed;
}

// --- the list -----------------------------------------------------------------------------

namespace
{

// The select text has no order of its own, as the order line is a separate member. The id and the
// name serve both as search columns and as the values a choice returns.
TPalkRegistriKirjeldus tgKirjeldusedKirjeldus()
{
    TPalkRegistriKirjeldus d;
    d.objectName = "fmTooGraafikuKirjeldused";
    d.caption = "Töögraafiku kirjeldused";
    d.select = QStringLiteral("select TG_KIRJELDUS_ID, TG_KIRJELDUS_NIMI, TG_RIIGIPYHAD_VABAD, "
                              "TG_KIRJELDUSE_LIIK from TOOGRAAFIKU_KIRJELDUS");
    d.codeColumn = d.resultCode = QStringLiteral("TG_KIRJELDUS_ID");
    d.byId = true;
    d.nameColumn = d.resultName = QStringLiteral("TG_KIRJELDUS_NIMI");
    d.orderLine = QStringLiteral("order by TG_KIRJELDUS_ID");
    d.columns = { { QStringLiteral("TG_KIRJELDUS_ID"), QStringLiteral("ID") },
        { QStringLiteral("TG_KIRJELDUS_NIMI"), QStringLiteral("Nimetus") },
        { QStringLiteral("TG_KIRJELDUSE_LIIK"), QStringLiteral("Liik") },
        { QStringLiteral("TG_RIIGIPYHAD_VABAD"), QStringLiteral("Riigipühad vabad") } };
    return d;
}

} // namespace

TfmTooGraafikuKirjeldused::TfmTooGraafikuKirjeldused(
    QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(
        owner, transaction, readOnly, TooAegAndmed().quTgKirjeldused, tgKirjeldusedKirjeldus())
{
    Label1->setText(_(QStringLiteral("ID:")));
}

// The data set is asked for when the form is created, not when this function is called. The
// returned function holds this list, so it must not be used after the list is gone.
TfmListTransBaas::EditFormClass TfmTooGraafikuKirjeldused::GetEditFormClass()
{
    return [this] { return new TfmTooGraafikuKirjeldus(this, GetDataSet()); };
}

// --- the form -----------------------------------------------------------------------------

namespace
{

QTableView *tgGrid(QWidget *parent, const char *name, db::DataSetModel *model, db::DataSet &ds)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    FollowDataSetRow(grid);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    // The delegate gets the transaction of the query behind the grid. A data set that is not a
    // db::Query has none to offer, so the delegate then gets a null pointer.
    auto *query = dynamic_cast<db::Query *>(&ds);
    grid->setItemDelegate(new TTooAegGridDelegate(grid, model, query ? query->transaction() : nullptr));
    return grid;
}

// "Lisa" and "Kustuta" of a detail grid.
QHBoxLayout *tgRowButtons(QWidget *parent, const char *prefix, db::DataSet &ds, QWidget *form)
{
    auto *row = new QHBoxLayout;
    auto *add = new QPushButton(_(QStringLiteral("Lisa")), parent);
    add->setObjectName(QStringLiteral("btLisa") + QLatin1String(prefix));
    auto *remove = new QPushButton(_(QStringLiteral("Kustuta")), parent);
    remove->setObjectName(QStringLiteral("btKustuta") + QLatin1String(prefix));
    row->addWidget(add);
    row->addWidget(remove);
    row->addStretch();
    // The form is the connection's context, so the handler is dropped with the form, while the
    // data set is held by reference and must live at least as long. Errors are shown here because
    // an exception must not pass through Qt's event handling.
    QObject::connect(add, &QPushButton::clicked, form, [&ds] {
        try {
            if (!ds.Active()) ds.Open();
            ds.Append();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    QObject::connect(remove, &QPushButton::clicked, form, [&ds] {
        try {
            // A row still being inserted is not in the database, so it is cancelled instead of
            // deleted. An existing row is deleted even while it is being edited.
            if (db::IsEditing(&ds) && ds.State() == db::DataSetState::Insert)
                ds.Cancel();
            else if (ds.Active() && !ds.IsEmpty())
                ds.Delete();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    return row;
}

} // namespace

// The day rows and pauses belong to the shared data module and not to the form, so the form only
// attaches models and observers to them and the destructor must detach both. The widgets are made
// before the observers, since the caption functions use the title label and the models.
TfmTooGraafikuKirjeldus::TfmTooGraafikuKirjeldus(QWidget *owner, db::DataSet *dataSet)
    : TfmDataEditForm(owner, dataSet, false)
{
    setObjectName(QStringLiteral("fmTooGraafikuKirjeldus"));
    setWindowTitle(_(QStringLiteral("Töögraafiku kirjeldus")));
    TdmTooGraafikud &andmed = TooAegAndmed();
    AddDataSource(&andmed.quTgkRead);
    AddDataSource(&andmed.quTgkReaPaus);

    auto *layout = new QVBoxLayout(Panel1);
    auto *head = new QFormLayout;
    auto *id = new TDBEdit(Panel1);
    id->setObjectName(QStringLiteral("edTG_KIRJELDUS_ID"));
    id->setDataSource(dataSet);
    id->setDataField(QStringLiteral("TG_KIRJELDUS_ID"));
    id->setReadOnly(true);
    id->setMaximumWidth(90);
    head->addRow(_(QStringLiteral("ID")), id);
    auto *name = new TDBEdit(Panel1);
    name->setObjectName(QStringLiteral("edTG_KIRJELDUS_NIMI"));
    name->setDataSource(dataSet);
    name->setDataField(QStringLiteral("TG_KIRJELDUS_NIMI"));
    name->setMinimumWidth(320);
    head->addRow(_(QStringLiteral("&Nimetus")), name);
    auto *holidays = new TDBCheckBox(_(QStringLiteral("Riigipühad vabad")), Panel1);
    holidays->setObjectName(QStringLiteral("cbTG_RIIGIPYHAD_VABAD"));
    holidays->setDataSource(dataSet, QStringLiteral("TG_RIIGIPYHAD_VABAD"));
    head->addRow(QString(), holidays);
    // The first choice stores 1 and the second stores 2 in TG_KIRJELDUSE_LIIK, the field from
    // which UpdateKind takes its titles.
    auto *kind = new TDBRadioGroup(_(QStringLiteral("Liik")),
        { _(QStringLiteral("Nädalapäevad")), _(QStringLiteral("Perioodiline")) },
        { QStringLiteral("1"), QStringLiteral("2") }, Panel1);
    kind->setObjectName(QStringLiteral("rgTG_KIRJELDUSE_LIIK"));
    kind->SetColumns(2);
    kind->setDataSource(dataSet, QStringLiteral("TG_KIRJELDUSE_LIIK"));
    head->addRow(QString(), kind);
    layout->addLayout(head);

    lblReadTitle = new QLabel(_(QStringLiteral("&Read:")), Panel1);
    lblReadTitle->setObjectName(QStringLiteral("lblReadTitle"));
    layout->addWidget(lblReadTitle);
    m_read = new db::DataSetModel(&andmed.quTgkRead, this);
    ReadDBGrid = tgGrid(Panel1, "ReadDBGrid", m_read, andmed.quTgkRead);
    lblReadTitle->setBuddy(ReadDBGrid);
    layout->addWidget(ReadDBGrid, 2);
    layout->addLayout(tgRowButtons(Panel1, "Rida", andmed.quTgkRead, this));

    auto *pauseTitle = new QLabel(_(QStringLiteral("Rea &pausid:")), Panel1);
    layout->addWidget(pauseTitle);
    m_pausid = new db::DataSetModel(&andmed.quTgkReaPaus, this);
    PausDBGrid = tgGrid(Panel1, "PausDBGrid", m_pausid, andmed.quTgkReaPaus);
    pauseTitle->setBuddy(PausDBGrid);
    layout->addWidget(PausDBGrid, 1);
    layout->addLayout(tgRowButtons(Panel1, "Paus", andmed.quTgkReaPaus, this));

    // OK checks the saved day lists before it closes.
    disconnect(btOk, &QPushButton::clicked, this, nullptr);
    // The button's earlier connections to this form are cut just before. If they stayed, one click
    // would run both them and btOkClick, and the form could close despite repeated days.
    connect(btOk, &QPushButton::clicked, this, &TfmTooGraafikuKirjeldus::btOkClick);

    // The detail grids' captions, after every reopen of their rows.
    const auto captionRows = [this, &andmed] {
        TooAegPealkirjad(andmed.quTgkRead,
            { { QStringLiteral("TOO_ALGUS"), QStringLiteral("Töö algus") },
                { QStringLiteral("TOO_LOPP"), QStringLiteral("Töö lõpp") },
                { QStringLiteral("TGKR_VABAD_PAEVAD"), QStringLiteral("Vabad päevad") } },
            { QStringLiteral("TG_KIRJELDUSE_READ_ID"), QStringLiteral("TG_KIRJELDUS_ID") });
        // Puts the title of the day column back after a reopen and syncs the columns of m_read,
        // which is why this function, unlike captionPauses, has no sync call of its own.
        UpdateKind();
    };
    const auto captionPauses = [this, &andmed] {
        TooAegPealkirjad(andmed.quTgkReaPaus,
            { { QStringLiteral("PAUSI_NIMI"), QStringLiteral("Pausi nimi") },
                { QStringLiteral("PAUSI_ALGUS"), QStringLiteral("Algus") },
                { QStringLiteral("PAUSI_LOPP"), QStringLiteral("Lõpp") } },
            { QStringLiteral("TG_KIRJELDUSE_PAUSID_ID"), QStringLiteral("TG_KIRJELDUSE_READ_ID") });
        m_pausid->syncColumns();
    };
    for (auto [ds, caption] :
        { std::pair<db::DataSet *, std::function<void()>> { &andmed.quTgkRead, captionRows },
            std::pair<db::DataSet *, std::function<void()>> { &andmed.quTgkReaPaus, captionPauses } }) {
        // The observer number is kept for removal, and the life token tells the destructor whether
        // the data set still exists. The caption function is copied into the observer, because the
        // loop variable ends with this pass.
        m_details.push_back({ ds, ds->lifeToken(), ds->addObserver([caption](db::DataEvent event, int) {
                                 if (event == db::DataEvent::Titled) caption();
                             }) });
        // A set that is already open may send no Titled event until it is reopened, so its
        // captions are set once right away. For a closed set TooAegPealkirjad returns without
        // doing anything.
        caption();
    }

    if (dataSet) {
        m_observed = dataSet;
        m_life = dataSet->lifeToken();
        // State changes are passed over, as they do not alter the kind. The other events, such as
        // a move to another row or a changed field, may do so.
        m_observer = dataSet->addObserver([this](db::DataEvent event, int) {
            if (event != db::DataEvent::StateChanged) UpdateKind();
        });
    }
    UpdateKind();
}

// The observers hold this form, so they must be gone before it is. A data set that died first has
// an expired token, and its pointer is then not touched. The models are detached while the form's
// members still exist.
TfmTooGraafikuKirjeldus::~TfmTooGraafikuKirjeldus()
{
    if (m_observed && !m_life.expired()) m_observed->removeObserver(m_observer);
    for (const TDetail &detail : m_details)
        if (!detail.life.expired()) detail.dataSet->removeObserver(detail.observer);
    m_read->setDataSet(nullptr);
    m_pausid->setDataSet(nullptr);
}

// Runs from several events and may come while the main set is closed; it then leaves the titles
// alone. A null or missing kind is read as -1, which matches neither kind and gives the neutral
// titles.
void TfmTooGraafikuKirjeldus::UpdateKind()
{
    db::DataSet *ds = MainDataSource;
    if (!ds || !ds->Active()) return;
    const db::Field *kindField = ds->FindField(QStringLiteral("TG_KIRJELDUSE_LIIK"));
    const int kind = kindField && !kindField->IsNull() ? kindField->AsInteger() : -1;
    QString title = QStringLiteral("&Read:");
    QString label = QStringLiteral("Päevade numbrid");
    if (kind == TgNadalapaevad) {
        title = QStringLiteral("&Read (nädalapäevade numbrid: 1;2..7;8..14):");
        label = QStringLiteral("Nädalapäevade numbrid");
    } else if (kind == TgPerioodiline) {
        title = QStringLiteral("&Read (päevade jrk numbrid: 1;2..):");
        label = QStringLiteral("Perioodi päevade jrk numbrid");
    }
    lblReadTitle->setText(_(title));
    db::DataSet &rows = TooAegAndmed().quTgkRead;
    // The day rows can be closed while the description is open. The label is changed on the field
    // first, because the grid's header takes it over at the sync.
    if (rows.Active())
        if (db::Field *days = rows.FindField(QStringLiteral("TG_KIRJELDUSE_READ_PAEVAD"))) {
            days->DisplayLabel = _(label);
            m_read->syncColumns();
        }
}

// The check reads the rows as they stand after saving, so a failed save ends here with its message
// and the form stays open. A failed check also leaves the form open, but by then the data is
// saved.
void TfmTooGraafikuKirjeldus::btOkClick()
{
    try {
        SaveData();
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    db::DataSet &rows = TooAegAndmed().quTgkRead;
    QStringList days;
    if (rows.Active()) {
        // Without this the row count could cover just the rows fetched so far, and a repeat
        // further down would be missed.
        rows.FetchAll();
        // Reads by row index, so the current row, and with it the pauses shown, stays where the
        // user left it.
        for (int row = 0; row < rows.RecordCount(); ++row)
            days << rows.valueAt(row, rows.FieldByName(QStringLiteral("TG_KIRJELDUSE_READ_PAEVAD"))->Index())
                        .toString();
    }
    const QList<int> failed = TgKorduvadPaevad(days);
    // One message for each failed row, with the same text; the row's index is not shown.
    for (int i = 0; i < failed.size(); ++i)
        ui::ShowMessage(_(QStringLiteral("VIGA:")) + QLatin1Char(' ')
            + _(QStringLiteral("Päevade numbrid korduvad / Liigsed eraldajad!")));
    // Names QDialog::done outright, so an override of done() in a class between is passed over.
    if (failed.isEmpty()) QDialog::done(ui::mrOk);
}
