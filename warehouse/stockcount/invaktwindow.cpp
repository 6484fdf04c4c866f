/*
 * Builds and runs the window of a stock count act: header labels, a filter panel, an editable grid
 * of the count rows and a button bar, all working on the datasets of InvAktData. The base class
 * carries the shared behaviour, and the first-stage subclass adds the stock documents for shortage
 * and surplus. The dataset's current row is the common state: the grid selection and the dataset
 * follow each other, and an observer refreshes the row buttons. A subclass constructor must end
 * with FinishConstruction, which attaches the rows and calls the virtual methods. Handlers post a
 * row still in edit before they filter, print, add an article or change the act's state.
 */
#include "warehouse/stockcount/invaktwindow.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/registerdata.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/reportbase.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/stockcount/invaktdialogs.h"
#include "warehouse/stockcount/invleht.h"
#include "warehouse/stockcount/invnewcount.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Captions are UTF-8 literals, so they are decoded before the translation lookup; a plain Latin-1
// conversion would spoil letters such as "ü" and miss the entry.
QString iwText(const char *text)
{
    return _(QString::fromUtf8(text));
}

// Gives an empty string for a closed dataset, an unknown field and a null value alike, so callers
// can use isEmpty() as the test for "not filled". With display false the text is the field's
// unformatted one.
QString iwField(const db::DataSet &ds, const char *name, bool display = true)
{
    const db::Field *f = ds.Active() ? ds.FindField(QLatin1String(name)) : nullptr;
    return f && !f->IsNull() ? f->Text(display).trimmed() : QString();
}

// The cells are typed as text and written through the field's text entry,
// so that a best-before date may be typed as days after the production
// date; the read-only columns of the window get no editor.
class TInvRowDelegate : public QStyledItemDelegate
{
public:
    explicit TInvRowDelegate(TfmInvAktMDI *window)
        : QStyledItemDelegate(window)
        , m_window(window)
    {
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const db::Field *field = fieldOf(index);
        // Returning no editor is how the view is told that a cell cannot be typed into. The
        // question goes by field name, not by column number, so it holds however the columns are
        // arranged.
        if (!field || !m_window->ColumnEditable(field->FieldName())) return nullptr;
        return new QLineEdit(parent);
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        const db::Field *field = fieldOf(index);
        if (!edit || !field) return;
        db::DataSet *ds = field->dataSet();
        // The text is read by the row of the index, as the cell being edited need not belong to
        // the dataset's current record. Only a row beyond the record count falls back to the
        // field's current text.
        edit->setText(index.row() < ds->RecordCount() ? ds->textAt(index.row(), field->Index(), false)
                                                      : field->Text(false));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        const db::Field *field = fieldOf(index);
        if (!edit || !field) return;
        db::DataSet *ds = field->dataSet();
        const QString before = index.row() < ds->RecordCount()
            ? ds->textAt(index.row(), field->Index(), false)
            : field->Text(false);
        // Leaving a cell with its text unchanged must not write: the field's text entry would run
        // again and the row would be edited for nothing.
        if (edit->text() == before) return;
        auto *rows = static_cast<db::DataSetModel *>(model);
        // A refusal without an error text passes silently; a message appears only when the model
        // has one to give.
        if (!rows->setData(index, edit->text(), Qt::EditRole) && !rows->lastError().isEmpty())
            ui::ShowError(rows->lastError());
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Runs after the base class has filled the option from the model, so that the window's
        // strike-out, bold and colour are not overwritten.
        m_window->ReadDBGridDrawColumnCell(*option, index);
    }

private:
    static db::Field *fieldOf(const QModelIndex &index)
    {
        const auto *model = qobject_cast<const db::DataSetModel *>(index.model());
        // Null for a model of another kind and for a column without a field; the callers test for
        // it.
        return model ? model->fieldOfColumn(index.column()) : nullptr;
    }

    TfmInvAktMDI *m_window;
};

QLabel *iwValueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton *iwButton(
    QWidget *parent, QBoxLayout *bar, const char *name, const char *caption, const char *hint)
{
    auto *button = new QPushButton(iwText(caption), parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    if (hint) button->setToolTip(iwText(hint));
    bar->addWidget(button);
    return button;
}

// Sets a flag for its scope.
struct TIwFlag {
    // The destructor lowers the flag on an exception too. It sets false and does not bring back
    // the earlier value, so two scopes on the same flag must not be nested: the inner one would
    // lower it for the outer.
    bool &flag;
    explicit TIwFlag(bool &f)
        : flag(f)
    {
        flag = true;
    }
    ~TIwFlag() { flag = false; }
};

} // namespace

// --- TfmInvAktMDI ------------------------------------------------------------------------------

TfmInvAktMDI::TfmInvAktMDI(QWidget *owner, int actType, QDialog *newCountDialog,
    const TInvNewCountParams *newCount, bool isNew, int actId)
    : TfmMDIBaas(owner)
    , ActType(actType)
{
    TMyHourGlassSQL wait;
    // Closing the window deletes it, so a pointer kept elsewhere is not valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmInvAktMDI"));
    setWindowTitle(iwText("Inventuuri lugemisakt"));
    // Both are needed for a new act: isNew without parameters opens the act actId instead.
    const bool makeNew = isNew && newCount;
    InvAktData = std::make_unique<TdmInvAktData>(&registers::MainDataModule().dbFirma, this, makeNew, actId);
    // Short dates typed into the rows are completed as everywhere else.
    InvAktData->DateTextHandler = [](db::Field &field, const QString &text) {
        if (dmLaduMainData)
            dmLaduMainData->OnDateFieldSetText(field, text);
        else
            field.setAsString(text);
    };
    // The controls are built while only the base part of the object exists, so a virtual call made
    // from here would reach the base version. What depends on a subclass waits for
    // FinishConstruction.
    buildWindow();
    // The default article choice is a finder that works in the act's transaction. It answers false
    // when there is no finder or no code was chosen, which btLisaArtikkelClick takes as "do
    // nothing".
    ChooseArticle = [this](QString &code, QString &name) {
        if (!dmOtsijaLadu) return false;
        int intKey = 0;
        QString extra1, extra2, extra3;
        code = dmOtsijaLadu->FindByKind(9, QString(), &InvAktData->trInvAkt, intKey, name, true, false,
            extra1, extra2, extra3, nullptr, QString());
        return !code.trimmed().isEmpty();
    };
    // Fills the two flags through the pointers in the request. On false they keep the caller's
    // values, and btLisaArtikkelClick treats the article as one that cannot be counted.
    ReadArticle = [this](const QString &code, bool &stocked, bool &batchRequired) {
        if (!dmOtsija) return false;
        TdmOtsija::TArtikkelWanted wanted;
        wanted.stocked = &stocked;
        wanted.batchRequired = &batchRequired;
        return dmOtsija->GetArtikkelData(code, InvAktData->trInvAkt, wanted);
    };
    OpenStockDocument = [](int headId) {
        if (fmMainLadu) fmMainLadu->DocRouter().OpenLDok(headId);
    };
    if (makeNew) {
        makeNewAct(*newCount);
        // The dialog is accepted only once the act is saved. If makeNewAct throws, this line is
        // not reached and the dialog stays open with what the user entered.
        if (newCountDialog) newCountDialog->accept();
    }
}

TfmInvAktMDI::~TfmInvAktMDI()
{
    // The model belongs to the grid, and Qt deletes child widgets only after the members of this
    // class are gone. It must let go of the dataset here, or it would be left pointing at
    // destroyed rows.
    if (ReadModel) ReadModel->setDataSet(nullptr);
    if (InvAktData) {
        // The observer captures this window, so it has to go before the data object closes its
        // datasets and could notify a half-destroyed window.
        InvAktData->quInvRead.removeObserver(m_rowObserver);
        InvAktData->ActWindow = nullptr;
    }
}

// Creates the controls and their connections but loads nothing: the grid's model has no dataset
// until FinishConstruction. The row observer is registered last, when the controls it touches
// exist.
void TfmInvAktMDI::buildWindow()
{
    QVBoxLayout *client = ClientLayout();

    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("pnPais"));
    auto *headGrid = new QGridLayout(head);
    headGrid->setContentsMargins(4, 4, 4, 0);
    // The label member is a reference to the class field, so the loop below both creates the label
    // and stores it. Each entry takes two grid columns: lblValuuta with row 0, column 4 has its
    // caption in column 4 and its value in column 5.
    const struct {
        QLabel *&label;
        const char *name;
        const char *caption;
        int row, column;
    } headLabels[] = {
        { lblLadu, "lblLadu", "Ladu:", 0, 0 },
        { lblInvNimi, "lblInvNimi", "Inventuuri nimi:", 1, 0 },
        { lblArvKuup, "lblArvKuup", "Arvestuskuup:", 2, 0 },
        { lblSeisund, "lblSeisund", "Seisund:", 0, 2 },
        { lblKoostatud, "lblKoostatud", "Koostatud:", 1, 2 },
        { lblKoostaja, "lblKoostaja", "Koostaja:", 2, 2 },
        { lblValuuta, "lblValuuta", "Valuuta:", 0, 4 },
    };
    for (const auto &l : headLabels) {
        auto *caption = new QLabel(iwText(l.caption), head);
        l.label = iwValueLabel(head, l.name);
        caption->setBuddy(l.label);
        headGrid->addWidget(caption, l.row, l.column);
        headGrid->addWidget(l.label, l.row, l.column + 1);
    }
    auto *conditionsCaption = new QLabel(iwText("Algtingimused:"), head);
    lblArtikliTingim = new QLineEdit(head);
    lblArtikliTingim->setObjectName(QStringLiteral("lblArtikliTingim"));
    lblArtikliTingim->setReadOnly(true);
    conditionsCaption->setBuddy(lblArtikliTingim);
    headGrid->addWidget(conditionsCaption, 1, 4);
    // Spans rows 1 and 2, beside the labels of the two columns to the left.
    headGrid->addWidget(lblArtikliTingim, 1, 5, 2, 1, Qt::AlignTop);
    headGrid->setColumnStretch(1, 1);
    headGrid->setColumnStretch(3, 1);
    headGrid->setColumnStretch(5, 2);
    client->addWidget(head);

    gbOtsi = new QGroupBox(iwText("Otsi artiklid"), this);
    gbOtsi->setObjectName(QStringLiteral("gbOtsi"));
    auto *filters = new QHBoxLayout(gbOtsi);
    filters->setContentsMargins(4, 2, 4, 2);
    const auto filterEdit = [&](const char *name, const char *caption, int width) {
        auto *label = new QLabel(iwText(caption), gbOtsi);
        auto *edit = new QLineEdit(gbOtsi);
        edit->setObjectName(QLatin1String(name));
        edit->setMaximumWidth(width);
        label->setBuddy(edit);
        filters->addWidget(label);
        filters->addWidget(edit);
        // The window watches the edit so that Enter in it starts the search; eventFilter must also
        // name the control for that to work.
        edit->installEventFilter(this);
        return edit;
    };
    edArtKood = filterEdit("edArtKood", "Kood:", 140);
    edArtNimi = filterEdit("edArtNimi", "Nimi:", 220);
    btOtsi = new QPushButton(iwText("O&tsi"), gbOtsi);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    btOtsi->setAutoDefault(false);
    filters->addWidget(btOtsi);
    const auto box = [&](const char *name, const char *caption) {
        auto *b = new QCheckBox(iwText(caption), gbOtsi);
        b->setObjectName(QLatin1String(name));
        b->installEventFilter(this);
        filters->addWidget(b);
        return b;
    };
    cbKogusPuudub = box("cbKogusPuudub", "kogus puudub");
    cbHindPuudub = box("cbHindPuudub", "hind puudub");
    cbKogusVale = box("cbKogusVale", "kogus vale");
    cbKogusVale->setToolTip(iwText("Arvutatud ja loetud kogus erinevad"));
    // An empty place ahead of the stretch: whatever is added to it stays next to the check boxes
    // instead of drifting to the right edge.
    FilterExtras = new QHBoxLayout;
    filters->addLayout(FilterExtras);
    filters->addStretch();
    client->addWidget(gbOtsi);

    ReadDBGrid = new TDataSetGrid(this);
    ReadDBGrid->setObjectName(QStringLiteral("ReadDBGrid"));
    ReadModel = new db::DataSetModel(nullptr, ReadDBGrid);
    ReadDBGrid->setModel(ReadModel);
    ReadDBGrid->setItemDelegate(new TInvRowDelegate(this));
    ReadDBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    ReadDBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ReadDBGrid->setTabKeyNavigation(true);
    ReadDBGrid->verticalHeader()->setDefaultSectionSize(ReadDBGrid->fontMetrics().height() + 6);
    ReadDBGrid->horizontalHeader()->setSectionsMovable(false);
    client->addWidget(ReadDBGrid, 1);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnNupud"));
    ButtonBar = new QHBoxLayout(bar);
    ButtonBar->setContentsMargins(4, 2, 4, 4);
    btPrint = iwButton(bar, ButtonBar, "btPrint", "Trüki", "Väljatrükk");
    btLisaArtikkel = iwButton(bar, ButtonBar, "btLisaArtikkel", "&Lisa", "Artikli lisamine");
    btKustutaArtikkel = iwButton(bar, ButtonBar, "btKustutaArtikkel", "Eemalda", "Artikli eemaldamine");
    btTyhista = iwButton(bar, ButtonBar, "btTyhista", "Tühista", "Märgi lugemisakt tühistatuks");
    btKinnitaTeeLaoDok = iwButton(bar, ButtonBar, "btKinnitaTeeLaoDok", "&Kinnita ja tee laokanded", nullptr);
    btNaitaLaoDok = iwButton(bar, ButtonBar, "btNaitaLaoDok", "&Näita laokandeid", nullptr);
    ButtonBar->addStretch();
    client->addWidget(bar);

    const auto on = [this](QPushButton *button, void (TfmInvAktMDI::*handler)()) {
        connect(
            button, &QPushButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    on(btOtsi, &TfmInvAktMDI::btOtsiClick);
    on(btPrint, &TfmInvAktMDI::Trki1Click);
    on(btLisaArtikkel, &TfmInvAktMDI::btLisaArtikkelClick);
    on(btKustutaArtikkel, &TfmInvAktMDI::btKustutaArtikkelClick);
    on(btTyhista, &TfmInvAktMDI::btTyhistaClick);
    on(btKinnitaTeeLaoDok, &TfmInvAktMDI::btKinnitaTeeLaoDokClick);
    on(btNaitaLaoDok, &TfmInvAktMDI::btNaitaLaoDokClick);

    // The view's current row is the dataset's, both ways, so that the row
    // buttons act on the row the user sees.
    connect(ReadDBGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            db::DataSet &rows = InvAktData->quInvRead;
            // m_syncing means followRows itself moved the selection, so answering would send the
            // change back to where it came from. While a row is in edit the dataset is not moved
            // by a selection change.
            if (m_syncing || !current.isValid() || !rows.Active() || rows.Editing()) return;
            if (current.row() == rows.RecNo() || current.row() >= rows.RecordCount()) return;
            guarded([&rows, &current] { rows.setRecNo(current.row()); });
        });
    connect(ReadModel, &db::DataSetModel::currentRowMoved, this, [this] { followRows(); });
    // Every reopening of the rows builds the columns anew.
    connect(ReadModel, &QAbstractItemModel::modelReset, this, [this] {
        layoutGridColumns();
        followRows();
    });
    connect(ReadModel, &QAbstractItemModel::columnsInserted, this, [this] { layoutGridColumns(); });
    connect(ReadModel, &QAbstractItemModel::columnsRemoved, this, [this] { layoutGridColumns(); });
    // The returned handle is kept because the destructor needs it to unregister. Events that can
    // change the current row refresh both the buttons and the selection.
    m_rowObserver = InvAktData->quInvRead.addObserver([this](db::DataEvent e, int) {
        switch (e) {
        case db::DataEvent::Opened:
        case db::DataEvent::Closed:
        case db::DataEvent::Scrolled:
        case db::DataEvent::Reset:
        case db::DataEvent::RowDeleted:
            dsInvReadDataChange();
            followRows();
            break;
        case db::DataEvent::StateChanged:
            // Only the end of an edit matters here: entering edit changes nothing the row buttons
            // depend on.
            if (!InvAktData->quInvRead.Editing()) dsInvReadDataChange();
            break;
        default:
            break;
        }
    });
}

// Fills the header, prepares the statement that selects the articles and leaves the saving of both
// to SaveNewAct. AutoCommit is off for the whole method and is switched on again on both ways out,
// so that a failure does not leave the data object in the wrong mode.
void TfmInvAktMDI::makeNewAct(const TInvNewCountParams &params)
{
    db::DataSet &head = InvAktData->quInvPais;
    InvAktData->AutoCommit = false;
    // The header may already be in an editing state, in which case another Edit is not wanted.
    if (!head.Editing()) head.Edit();
    head.FieldByName(QStringLiteral("INV_TYYP"))->setAsInteger(ActType);
    head.FieldByName(QStringLiteral("ARV_KUUP"))->setAsDate(params.date);
    if (dmMainData)
        head.FieldByName(QStringLiteral("PVAL_KOOD"))->setAsString(dmMainData->GetBaseCurrency(params.date));
    head.FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(params.warehouseId);
    head.FieldByName(QStringLiteral("OMA_LADU_NIMI"))->setAsString(params.warehouseText);
    head.FieldByName(QStringLiteral("INV_NIMI"))->setAsString(params.name);
    const struct {
        const char *field;
        const QString &text;
    } filters[] = {
        { "ART_GR_FILT", params.groupFilter },
        { "ARTIKKEL_FILT", params.articleFilter },
        { "HANKIJA_FILT", params.supplierFilter },
        { "ART_KONT_KLASS_FILT", params.classFilter },
    };
    // A blank filter leaves its field untouched rather than storing spaces; ConditionsText later
    // leaves out the filters that are empty.
    for (const auto &f : filters)
        if (!f.text.trimmed().isEmpty())
            head.FieldByName(QLatin1String(f.field))->setAsString(f.text.trimmed());
    head.FieldByName(QStringLiteral("ARTIKKEL_COND"))->setAsInteger(params.condition);

    // The act's id reaches the selection as a parameter: the head has it
    // only once it is posted, inside the same unit of work.
    QStringList lines { QStringLiteral("INSERT INTO TEMP_INV_READ (ART_ID, INV_PAIS_ID)") };
    QString connector;
    // The cast gives the parameter a definite type, since nothing else in a select list tells the
    // database what it is. The call appends the SELECT to the INSERT line already in the list.
    AppendInvArticleSelect(params, lines, connector, QStringLiteral("CAST(:INV_PAIS_ID AS INTEGER)"));
    InvAktData->sqlLisaToodeteValik.setSQL(lines.join(QLatin1Char('\n')));
    try {
        InvAktData->SaveNewAct(params.condition);
    } catch (...) {
        InvAktData->AutoCommit = true;
        throw;
    }
    InvAktData->AutoCommit = true;
}

// The second half of construction, to be called at the end of the subclass constructor:
// GridColumns and UpdateActControls are virtual and need the subclass with its controls in place.
// The read-only set is filled before the rows are shown, as ColumnEditable relies on it.
void TfmInvAktMDI::FinishConstruction()
{
    TMyHourGlassSQL wait;
    for (const TInvGridColumn &c : GridColumns())
        if (c.readOnly) m_readOnlyFields.insert(QLatin1String(c.field));
    db::DataSet &rows = InvAktData->quInvRead;
    ReadModel->setDataSet(&rows);
    // The rows are opened only when the header has a record; an act that was not found leaves the
    // grid empty.
    if (InvAktData->quInvPais.Active() && !InvAktData->quInvPais.IsEmpty() && !rows.Active()) rows.Open();
    layoutGridColumns();
    UpdateActControls();
    lblArtikliTingim->setText(ConditionsText());
    // A long text would otherwise be shown from its end, with the first conditions scrolled out of
    // view.
    lblArtikliTingim->setCursorPosition(0);
    dsInvReadDataChange();
}

// The order of the list is the order on screen from left to right, and the second value marks a
// column read-only. A field of the dataset that is not listed is hidden by layoutGridColumns, so a
// subclass changes the grid by returning another list.
QList<TInvGridColumn> TfmInvAktMDI::GridColumns() const
{
    return {
        { "DUPLIKAAT", true },
        { "ART_ID", true },
        { "ART_NIMI", true },
        { "YHIK", false },
        { "SN_NUM", false },
        { "KOLBLIK_KUNI", false },
        { "PARTII_LISAINFO", false },
        { "PARTII_EAN", false },
        { "YHIKU_HIND", true },
        { "ARV_KOGUS", true },
        { "LOET_KOGUS", false },
        { "VAHE", true },
        { "KASITSI_LISATUD", true },
        { "MADE_BY", true },
        { "DELETED", true },
        { "DELETED_BY", true },
    };
}

// A field missing from GridColumns is not in the read-only set and would count as editable, but
// its column is hidden.
bool TfmInvAktMDI::ColumnEditable(const QString &field) const
{
    return !m_gridReadOnly && !m_readOnlyFields.contains(field);
}

// Hides the columns not asked for and moves the others into the order of GridColumns. With
// ART_NIMI as model column 0 and ART_ID as 1, ART_ID comes first in the list: column 1 moves to
// position 0, which pushes ART_NIMI to position 1, where it belongs, so it is not moved.
void TfmInvAktMDI::layoutGridColumns()
{
    if (!ReadDBGrid || !ReadModel) return;
    QHeaderView *titles = ReadDBGrid->horizontalHeader();
    const QList<TInvGridColumn> columns = GridColumns();
    const auto wanted = [&columns](const QString &name) {
        for (int i = 0; i < columns.size(); ++i)
            if (name == QLatin1String(columns[i].field)) return i;
        return -1;
    };
    std::vector<int> logicalOf(size_t(columns.size()), -1);
    for (int c = 0; c < ReadModel->columnCount(); ++c) {
        const db::Field *f = ReadModel->fieldOfColumn(c);
        const int at = f ? wanted(f->FieldName()) : -1;
        ReadDBGrid->setColumnHidden(c, at < 0);
        if (at >= 0) logicalOf[size_t(at)] = c;
    }
    int visual = 0;
    for (int logical : logicalOf) {
        // A listed field that the dataset lacks takes up no position, so the next column closes
        // the gap.
        if (logical < 0) continue;
        // The position is asked for anew on each pass, because every move shifts the sections
        // between the two places.
        const int from = titles->visualIndex(logical);
        if (from != visual) titles->moveSection(from, visual);
        ++visual;
    }
}

void TfmInvAktMDI::followRows()
{
    db::DataSet &rows = InvAktData->quInvRead;
    // The model may hold fewer rows than the dataset, as when FreezeGrid has detached it;
    // selecting a row it does not have would give an invalid index.
    if (!ReadDBGrid || !rows.Active() || rows.RecNo() < 0 || rows.RecNo() >= ReadModel->rowCount()) return;
    if (ReadDBGrid->currentIndex().row() == rows.RecNo()) return;
    // Raised before the selection changes, so that the currentRowChanged handler does not treat it
    // as a click by the user.
    TIwFlag syncing(m_syncing);
    int column = ReadDBGrid->currentIndex().column();
    // The cursor stays in its column when the row changes. Without a usable column it goes to the
    // leftmost one on screen, hence the visual position 0 translated to a column number.
    if (column < 0 || ReadDBGrid->isColumnHidden(column))
        column = ReadDBGrid->horizontalHeader()->logicalIndex(0);
    ReadDBGrid->setCurrentIndex(ReadModel->index(rows.RecNo(), std::max(0, column)));
}

int TfmInvAktMDI::GetInvPaisId() const
{
    return InvAktData ? InvAktData->ActId() : 0;
}

// In state 0 the rows can be edited and the act cancelled; in other states both are locked, and in
// state 2 printing is too.
int TfmInvAktMDI::ActState() const
{
    return InvAktData ? db::col::optionalInteger(InvAktData->quInvPais, "KINNITATUD") : 0;
}

// Does nothing unless a row is in edit. A failing Post throws, which stops the calling handler
// before it filters, prints or changes the act on half-entered data.
void TfmInvAktMDI::PostPendingRow()
{
    if (InvAktData->quInvRead.Active() && InvAktData->quInvRead.Editing()) InvAktData->quInvRead.Post();
}

void TfmInvAktMDI::ShowHead()
{
    const db::DataSet &head = InvAktData->quInvPais;
    lblLadu->setText(iwField(head, "OMA_LADU_NIMI"));
    lblInvNimi->setText(iwField(head, "INV_NIMI"));
    lblArvKuup->setText(iwField(head, "ARV_KUUP"));
    QString state = iwField(head, "KINNITATUD");
    const QString when = iwField(head, "KINNIT_AEG");
    if (!when.isEmpty()) state += QLatin1Char(' ') + when;
    lblSeisund->setText(state);
    lblKoostatud->setText(iwField(head, "MADE"));
    lblKoostaja->setText(iwField(head, "MADE_BY"));
    lblValuuta->setText(iwField(head, "PVAL_KOOD"));
}

// Derives the buttons and the editing of the grid from the act's state alone, so it has to be
// called again after each step that changes the state. An override calls this version first and
// adds its own buttons.
void TfmInvAktMDI::UpdateActControls()
{
    const int state = ActState();
    ShowHead();
    btLisaArtikkel->setEnabled(state == 0);
    btKustutaArtikkel->setEnabled(state == 0);
    btTyhista->setEnabled(state == 0);
    btPrint->setEnabled(state != 2);
    // Editing is locked twice: ColumnEditable reads this flag and refuses editors, and the
    // triggers below keep the view from trying to open one.
    m_gridReadOnly = state != 0;
    ReadDBGrid->setEditTriggers(m_gridReadOnly ? QAbstractItemView::NoEditTriggers
                                               : QAbstractItemView::DoubleClicked
                | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWindowTitle(iwText("Inventuuri lugemisakt - ") + iwField(InvAktData->quInvPais, "INV_NIMI")
        + QStringLiteral(" - ") + iwField(InvAktData->quInvPais, "ARV_KUUP"));
}

void TfmInvAktMDI::UpdateRowControls()
{
    const db::DataSet &rows = InvAktData->quInvRead;
    // A removed row stays in the table with a time in DELETED; that alone turns the button from
    // removing to restoring.
    const bool removed = rows.Active() && !rows.IsEmpty() && !iwField(rows, "DELETED", false).isEmpty();
    btKustutaArtikkel->setText(removed ? iwText("Taasta") : iwText("Eemalda"));
}

void TfmInvAktMDI::dsInvReadDataChange()
{
    UpdateRowControls();
}

// The base has no objection. An override that returns false ends btTyhistaClick before its
// question.
bool TfmInvAktMDI::CanCancelAct(bool)
{
    return true;
}

bool TfmInvAktMDI::CanRemoveRow(bool)
{
    return true;
}

void TfmInvAktMDI::MakeStockDocuments()
{
}

void TfmInvAktMDI::ShowStockDocuments()
{
}

// Carries the panel's choices over to the data object. An override is reached from btOtsiClick and
// Refresh as well, so a panel with more choices needs no handlers of its own for these.
void TfmInvAktMDI::ApplyFilter()
{
    TInvRowFilter filter;
    filter.artCode = edArtKood->text().trimmed();
    filter.artName = edArtNimi->text().trimmed();
    filter.quantityMissing = cbKogusPuudub->isChecked();
    filter.priceMissing = cbHindPuudub->isChecked();
    filter.quantityWrong = cbKogusVale->isChecked();
    InvAktData->ApplyRowFilter(filter);
}

// The choices go through the controls and not straight to the data, so the panel shows the filter
// that is in force.
void TfmInvAktMDI::SetFilter(const TInvRowFilter &choices)
{
    edArtKood->setText(choices.artCode);
    edArtNimi->setText(choices.artName);
    cbKogusPuudub->setChecked(choices.quantityMissing);
    cbHindPuudub->setChecked(choices.priceMissing);
    cbKogusVale->setChecked(choices.quantityWrong);
    btOtsiClick();
}

void TfmInvAktMDI::SetConfirmationFilter(int)
{
}

// Detaches the grid so that a pass over many rows is not drawn row by row. Each freeze needs its
// release: only then do the columns, the selection and the row buttons catch up with the dataset.
void TfmInvAktMDI::FreezeGrid(bool frozen)
{
    ReadModel->setDataSet(frozen ? nullptr : &InvAktData->quInvRead);
    if (!frozen) {
        layoutGridColumns();
        followRows();
        dsInvReadDataChange();
    }
}

void TfmInvAktMDI::btOtsiClick()
{
    // Must come before the filter, which may reopen the rows while the user's last entry is still
    // unposted.
    PostPendingRow();
    ApplyFilter();
    if (!InvAktData->quInvRead.Active()) InvAktData->quInvRead.Open();
}

// True means the key was used up. Enter with a shift key held is left to the control.
bool TfmInvAktMDI::edArtNimiKeyDown(int key, Qt::KeyboardModifiers shift)
{
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !IsShiftEmpty(shift)) return false;
    guarded([this] { btOtsiClick(); });
    return true;
}

bool TfmInvAktMDI::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == edArtKood || watched == edArtNimi || watched == cbKogusPuudub
            || watched == cbHindPuudub || watched == cbKogusVale)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (edArtNimiKeyDown(key->key(), key->modifiers())) return true;
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

bool TfmInvAktMDI::ask(const QString &text, unsigned buttons, int yes, int defaultButton)
{
    // Only the button given as yes counts as consent; another button or closing the box gives
    // false.
    return ui::messageBox(ui::mtConfirmation, Caption(), text, buttons, ui::Button(defaultButton)) == yes;
}

// Adds an article by one of three ways: a removed row is restored, an article already present gets
// a further row if it is kept in batches, and an unknown one gets its first row. Articles that are
// not stocked are turned away before the rows are searched.
void TfmInvAktMDI::btLisaArtikkelClick()
{
    PostPendingRow();
    QString code, name;
    if (!ChooseArticle || !ChooseArticle(code, name)) return;
    code = code.trimmed();
    if (code.isEmpty()) return;

    db::DataSet &rows = InvAktData->quInvRead;
    bool stocked = false, batchRequired = false;
    int tableRow = 0;
    bool loaded = false, removed = false;
    {
        TMyHourGlassSQL wait;
        if (!ReadArticle || !ReadArticle(code, stocked, batchRequired) || !stocked) {
            ui::ShowMessage(
                iwText("Artikkel '") + code + iwText("' ei ole ladustatav, ei saa inventuurile lisada !"));
            return;
        }
        if (!rows.Active()) rows.Open();
        // Locate sees only the rows loaded under the current filter. When it fails, FindArticleRow
        // looks further, so that an article merely filtered out is not added a second time.
        loaded = rows.Locate(QStringLiteral("ART_ID"), code);
        if (loaded)
            removed = !iwField(rows, "DELETED", false).isEmpty();
        else
            tableRow = InvAktData->FindArticleRow(code, removed);
    }
    // If the filter hides the article and its table row is 57, loaded is false and tableRow is 57:
    // the article counts as found, and a removed one is restored through RestoreRow(57, true)
    // rather than in the grid.
    const bool found = loaded || tableRow > 0;
    if (found && removed) {
        if (!ask(iwText("Artikkel '") + name + iwText("' on märgitud kustutatuks !\r\nTaastame kehtivuse ?"),
                ui::mbYesNo, ui::mrYes))
            return;
        if (loaded)
            restoreLoadedRow();
        else
            InvAktData->RestoreRow(tableRow, true);
        UpdateRowControls();
        return;
    }
    if (found) {
        const QString present = iwText("Artikkel '") + name + iwText("' on juba olemas!");
        // Without batches an article may have one row only, so the user is told and nothing is
        // added.
        if (!batchRequired) {
            ui::ShowMessage(present);
            return;
        }
        if (!ask(present + iwText("\r\n\r\nKas soovite lisada täiendava partii?"), ui::mbYesNo, ui::mrYes))
            return;
    }
    addArticleRow(code, name, found);
}

// The row is filled and posted in one go. With furtherBatch the dialog works on the row while it
// is still unposted, so declining it cancels the insert and leaves no trace.
void TfmInvAktMDI::addArticleRow(const QString &code, const QString &name, bool furtherBatch)
{
    db::DataSet &rows = InvAktData->quInvRead;
    rows.Append();
    try {
        rows.FieldByName(QStringLiteral("ART_ID"))->setAsString(code);
        rows.FieldByName(QStringLiteral("ART_NIMI"))->setAsString(name);
        rows.FieldByName(QStringLiteral("KASITSI_LISATUD"))->setAsDateTime(QDateTime::currentDateTime());
        if (furtherBatch) {
            TdlgInvLisaPartii dialog(this, &rows);
            if (ui::execModal(&dialog) != ui::mrOk) {
                rows.Cancel();
                return;
            }
        }
        rows.Post();
    } catch (...) {
        // Cancel is right only while the new row is still being inserted; once it has left that
        // state there is nothing to undo. The error goes on to the caller in either case.
        if (rows.Active() && rows.State() == db::DataSetState::Insert) rows.Cancel();
        throw;
    }
    UpdateRowControls();
}

void TfmInvAktMDI::restoreLoadedRow()
{
    db::DataSet &rows = InvAktData->quInvRead;
    // Stays raised over both Edit and Post, and falls even if Post throws; otherwise later edits
    // by the user would pass for internal ones.
    TIwFlag internal(InvAktData->InternalEdit);
    rows.Edit();
    rows.FieldByName(QStringLiteral("DELETED"))->Clear();
    // A restored row is stamped anew, just like one added by hand now.
    rows.FieldByName(QStringLiteral("KASITSI_LISATUD"))->setAsDateTime(QDateTime::currentDateTime());
    rows.Post();
}

void TfmInvAktMDI::btKustutaArtikkelClick()
{
    db::DataSet &rows = InvAktData->quInvRead;
    if (!rows.Active() || rows.IsEmpty()) return;
    const QString name = iwField(rows, "ART_NIMI");
    // The same test sets the button's caption in UpdateRowControls, so what the button says and
    // what it does agree.
    if (iwField(rows, "DELETED", false).isEmpty()) {
        if (!CanRemoveRow(true)) return;
        if (!ask(iwText("Eemaldame artikli '") + name + QStringLiteral("' ?"), ui::mbOKCancel, ui::mrOk))
            return;
        TMyHourGlassSQL wait;
        rows.Edit();
        // Removal is a time stamp and not a deletion, which is why the same button can bring the
        // row back.
        rows.FieldByName(QStringLiteral("DELETED"))->setAsDateTime(QDateTime::currentDateTime());
        rows.Post();
    } else {
        if (!ask(iwText("Lubame artikli '") + name + QStringLiteral("' ?"), ui::mbOKCancel, ui::mrOk)) return;
        restoreLoadedRow();
    }
    UpdateRowControls();
}

void TfmInvAktMDI::btTyhistaClick()
{
    PostPendingRow();
    if (!CanCancelAct(true)) return;
    // Cancel is the default button here, so a hasty Enter does not cancel the act.
    if (!ask(iwText("Tühistame inventuuriakti ?"), ui::mbOKCancel, ui::mrOk, ui::mbCancel)) return;
    try {
        // When CancelAct answers false the state has not changed, and the controls are left as
        // they are.
        if (InvAktData->CancelAct()) UpdateActControls();
    } catch (const std::exception &e) {
        ui::ShowError(QStringLiteral("VIGA: ") + ui::exceptionText(e).text);
    }
}

void TfmInvAktMDI::Trki1Click()
{
    PostPendingRow();
    Print(1);
}

// Joins the filled header filters into one line for the window and the printed sheet. A group
// filter of 12 and an article filter of A give: Art.grupp='12' & Artikkel='A'. The article
// condition is a number, so its display text is used.
QString TfmInvAktMDI::ConditionsText() const
{
    const db::DataSet &head = InvAktData->quInvPais;
    QStringList parts;
    const struct {
        const char *field;
        const char *caption;
    } filters[] = {
        { "ART_GR_FILT", "Art.grupp='" },
        { "ARTIKKEL_FILT", "Artikkel='" },
        { "HANKIJA_FILT", "Hankija='" },
        { "ART_KONT_KLASS_FILT", "Artikliklass='" },
    };
    for (const auto &f : filters) {
        const QString text = iwField(head, f.field, false);
        if (!text.isEmpty()) parts << iwText(f.caption) + text + QLatin1Char('\'');
    }
    const db::Field *condition = head.Active() ? head.FindField(QStringLiteral("ARTIKKEL_COND")) : nullptr;
    if (condition && !condition->IsNull())
        parts << iwText("Artiklid='") + condition->Text(true) + QLatin1Char('\'');
    return parts.join(QStringLiteral(" & "));
}

std::unique_ptr<TfmBaasQReport> TfmInvAktMDI::CreateReport()
{
    // The sheet adds the row filter in force to the header's conditions.
    return CreateInvCountSheet(*InvAktData, ConditionsText(), this);
}

void TfmInvAktMDI::Refresh()
{
    TMyHourGlassSQL wait;
    PostPendingRow();
    db::DataSet &rows = InvAktData->quInvRead;
    // Remembered before the reload, because the steps below may leave the rows closed; rows that
    // were open are opened again.
    const bool rowsOpen = rows.Active();
    // The header is read again first, as UpdateActControls takes the act's state from it.
    InvAktData->quInvPais.Refresh();
    ApplyFilter();
    if (rowsOpen && !rows.Active()) rows.Open();
    UpdateActControls();
}

void TfmInvAktMDI::FormClose()
{
    // Work still open in the act's transaction is committed, not rolled back, before the base
    // class closes the window.
    if (InvAktData && InvAktData->trInvAkt.InTransaction()) InvAktData->trInvAkt.Commit();
    TfmMDIBaas::FormClose();
}

void TfmInvAktMDI::ReadDBGridDrawColumnCell(QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const db::DataSet &rows = InvAktData->quInvRead;
    if (!rows.Active() || index.row() >= rows.RecordCount()) return;
    if (const db::Field *deleted = rows.FindField(QStringLiteral("DELETED"))) {
        // The value is taken by row number, since painting goes through all visible rows and must
        // not move the current record. The strike-out is set whatever the column, so it crosses
        // the whole row.
        const QVariant value = rows.valueAt(index.row(), deleted->Index());
        if (value.isValid() && !value.isNull()) option.font.setStrikeOut(true);
    }
    const db::Field *field = ReadModel->fieldOfColumn(index.column());
    if (field && field->FieldName() == QLatin1String("DUPLIKAAT")) {
        option.font.setBold(true);
        option.palette.setColor(QPalette::Text, Qt::red);
        option.displayAlignment = Qt::AlignCenter;
    }
}

// --- TfmInvAktMDIEsimene -----------------------------------------------------------------------

TfmInvAktMDIEsimene::TfmInvAktMDIEsimene(
    QWidget *owner, QDialog *newCountDialog, const TInvNewCountParams *newCount, bool isNew, int actId)
    : TfmInvAktMDI(owner, 1, newCountDialog, newCount, isNew, actId)
{
    setObjectName(QStringLiteral("fmInvAktMDIEsimene"));
    auto *documents = new QVBoxLayout;
    lblPuudujaak = iwValueLabel(this, "lblPuudujaak");
    lblYlejaak = iwValueLabel(this, "lblYlejaak");
    documents->addWidget(lblPuudujaak);
    documents->addWidget(lblYlejaak);
    ButtonBar->addLayout(documents);
    // Has to stay last: it calls UpdateActControls, which fills the two labels created above.
    FinishConstruction();
}

void TfmInvAktMDIEsimene::UpdateActControls()
{
    TfmInvAktMDI::UpdateActControls();
    const db::DataSet &head = InvAktData->quInvPais;
    const int state = ActState();
    btKinnitaTeeLaoDok->setEnabled(state == 0);
    btPrint->setEnabled(state != 2);
    // One document is enough to enable the button, as a count may end with only a shortage or only
    // a surplus.
    btNaitaLaoDok->setEnabled(db::col::optionalInteger(head, "PUUDU_L_DOK_ID") > 0
        || db::col::optionalInteger(head, "YLE_L_DOK_ID") > 0);
    if (lblPuudujaak) lblPuudujaak->setText(iwText("Puudujäägi dok: ") + iwField(head, "PUUDU_DOK_NR"));
    if (lblYlejaak) lblYlejaak->setText(iwText("Ülejäägi dok: ") + iwField(head, "YLE_DOK_NR"));
}

void TfmInvAktMDIEsimene::MakeStockDocuments()
{
    TMyHourGlassSQL wait;
    try {
        // Posted inside the try block, so a row that cannot be saved shows its error and the act
        // is not confirmed.
        PostPendingRow();
        if (!ask(iwText("Kinnitame inventuuriakti ja teeme laokanded ?"), ui::mbOKCancel, ui::mrOk)) return;
        if (!InvAktData->ConfirmCount()) return;
        // The confirmed state locks the grid and the buttons before the new documents are opened
        // on top.
        UpdateActControls();
        btNaitaLaoDokClick();
    } catch (const std::exception &e) {
        ui::ShowError(QStringLiteral("VIGA: ") + ui::exceptionText(e).text);
    }
}

// An id of 0 means there is no such document. With a shortage of 0 and a surplus of 41 only
// document 41 is opened; with both present the shortage comes first.
void TfmInvAktMDIEsimene::ShowStockDocuments()
{
    TMyHourGlassSQL wait;
    const int shortage = db::col::optionalInteger(InvAktData->quInvPais, "PUUDU_L_DOK_ID");
    const int surplus = db::col::optionalInteger(InvAktData->quInvPais, "YLE_L_DOK_ID");
    if (!OpenStockDocument) return;
    if (shortage > 0) OpenStockDocument(shortage);
    if (surplus > 0) OpenStockDocument(surplus);
}
