/*
 * Builds and runs the card window of one fixed asset, with tabs for the asset above and tabs for
 * its components below. Edits and grids are bound to the datasets of the card's data module, so
 * moving the component dataset changes what the lower pages show. The two histories are opened
 * when their pages come to the front. Acts are opened and started through the service callbacks,
 * and ReloadAfterAct() brings the datasets and the tabs up to date after one. Starting an act
 * requires a record state of 0, which also governs the act buttons and menu.
 */
#include "fixedassets/pvkaartwin/pvkaart.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/documents/pohivarakaart.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "fixedassets/pvkaartwin/pvkaartwin.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Runs one step and turns whatever it throws into a message. Slots and event handlers here go
// through it, since an exception must not travel out into Qt's event loop.
template <class F> void safely(F step)
{
    try {
        step();
    } catch (...) {
        ui::showCurrentException();
    }
}

// A grid whose current row follows the dataset and back.
QTableView *makeGrid(QWidget *parent, db::DataSet *ds, const char *name)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    // The grid is the model's parent, so both end together; the dataset belongs to the card and is
    // only pointed to.
    auto *model = new db::DataSetModel(ds, grid);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Connected after setModel(), because setting a model gives the view a new selection model and
    // a link to the old one would be lost.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
        [ds](const QModelIndex &current) {
            // While a row is being edited, a click in the grid does not move the dataset away from
            // it.
            if (!ds->Active() || !current.isValid() || ds->Editing()) return;
            // Record numbers are compared with grid rows directly. The inequality stops the echo
            // when the grid merely follows the dataset, and the upper bound drops a row that the
            // dataset no longer has.
            if (ds->RecNo() != current.row() && current.row() < ds->RecordCount())
                ds->setRecNo(current.row());
        });
    return grid;
}

// A component off the register before today is struck out in every cell.
class TKompDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The row's end date is looked up by field name, so the test works wherever that column
    // stands. It runs for each cell, which is how the whole row gets struck out.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // With another kind of model the cell keeps its ordinary style.
        const auto *model = qobject_cast<const db::DataSetModel *>(index.model());
        if (!model) return;
        for (int c = 0; c < model->columnCount(); ++c) {
            const db::Field *f = model->fieldOfColumn(c);
            if (!f || f->FieldName() != QLatin1String("ARVEL_KUNI")) continue;
            // The edit role is asked for the date value itself, not for its display text.
            const QDate kuni = index.sibling(index.row(), c).data(Qt::EditRole).toDate();
            // The comparison is strict: a component with yesterday as its end date is struck out,
            // one ending today is not, and an empty date never is.
            if (kuni.isValid() && kuni < QDate::currentDate()) option->font.setStrikeOut(true);
            return;
        }
    }
};

// F3 without modifiers opens the history row's act, as the button does.
class TF3Filter : public QObject
{
public:
    // The filter is a child of its owner and is deleted with it, so the grids that install one
    // need not keep a pointer.
    TF3Filter(QObject *owner, std::function<void()> open)
        : QObject(owner)
        , m_open(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // F3 with Shift, Ctrl or another modifier falls through to the ordinary handling.
            if (key->key() == Qt::Key_F3 && key->modifiers() == Qt::NoModifier) {
                safely(m_open);
                // Reporting the key as handled keeps it from reaching the grid as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_open;
};

} // namespace

namespace
{

// The grids' captions as the bookkeeper reads them.
const std::pair<const char *, const char *> kKaardiPealkirjad[] = {
    { "PV_KOMP_ID", "Komponendi ID" },
    { "PVK_NIMI", "Komponendi nimi" },
    { "PVK_NIMI_2", "Nimi teises keeles" },
    { "ARVUTATUD_KUNI", "Arvutatud kuni" },
    { "ARVUTAM_AEG", "Arvutamise aeg" },
    { "LEPING_ID", "Leping" },
    { "PROJEKT_ID", "Projekt" },
    { "OBJKL_KOOD", "Objekt" },
    { "ALLKONTO_NUMBER", "Allkonto nr" },
    { "LIKVIDEERIMISE_AEG", "Likvideerimise aeg" },
    { "AMORT_ALATES", "Amort alates" },
    { "SOETUSMAKSUMUS", "Soetusmaksumus" },
    { "SOETUSM_KUUP", "Soetuse kuup" },
    { "AMORT_SOETUSEKS", "Amort soetuseks" },
    { "AMORT_SOETUS_RESURSS", "Amort soetuseks ressursis" },
    { "ARV_AMORT_RAHA", "Arvut. amort rahas" },
    { "ARV_AMORT_RESURSS", "Arvut. amort ressursis" },
    { "ARV_AMORT_RESURSS_TEG", "Arvut. amort ressursis tegelik" },
    { "KOGURESURSS", "Koguressurss" },
    { "JAAKVAARTUS", "Jääkväärtus" },
    { "JAAKVAARTUS_KUUP", "Jääkväärtuse kuup" },
    { "JAAKVAARTUS_RESURSIS", "Jääkväärtus ressursis" },
    { "TURUVAARTUS", "Turuväärtus" },
    { "TURUVAARTUS_KUUP", "Turuväärtuse kuup" },
    { "EELDATAV_JAAK_VAARTUS", "Eeldatav jääkväärtus" },
    { "AMORDI_MAAR", "Amordimäär" },
    { "KASULIK_ELUIGA", "Kasulik eluiga" },
    { "ARVEL_KUNI", "Arvel kuni" },
    { "VIIMATI_MUUDETUD", "Viimati muudetud" },
    { "DOK_KUUP", "Kuupäev" },
    { "PV_AKTI_LIIK_NIMI", "Akti liik" },
    { "SELGITUS", "Selgitus" },
    { "PV_AKT_HEAD_ID", "Akti ID" },
    { "PV_ARVELE_MAHA", "Arvele/maha" },
};

// Hangs the captions on the dataset's opening, so they are set anew each time it opens. It must be
// called before the first opening for that one to be covered.
void relabel(db::DataSet &ds)
{
    // A handler already in place is kept and runs first; replacing it outright would drop whatever
    // the card does on opening.
    const auto previous = ds.AfterOpen;
    ds.AfterOpen = [previous](db::DataSet &opened) {
        if (previous) previous(opened);
        for (const auto &[field, label] : kKaardiPealkirjad)
            if (db::Field *f = opened.FindField(QLatin1String(field)))
                f->DisplayLabel = _(QString::fromUtf8(label));
    };
}

} // namespace

// The order of the steps matters: the data module comes first because the pages bind to its
// datasets, then the pages, then the act buttons and menu, and the record is read last.
TfmPohiVaraKaart::TfmPohiVaraKaart(QWidget *owner, bool newRecord, int pvId)
    : TfmMDIBaasL(owner, newRecord)
    , PvID(pvId)
{
    setObjectName(QStringLiteral("fmPohiVaraKaart"));
    setWindowTitle(_(QStringLiteral("Põhivara")));
    CreateDataModule();
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> {
             &Card()->quPohiVaraKomp, &Card()->quPvAjalugu, &Card()->quPvKompAjalugu })
        relabel(*ds);

    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("panBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    pgPvKomplekt = new QTabWidget(body);
    pgPvKomplekt->setObjectName(QStringLiteral("pgPvKomplekt"));
    pgPohiVaraKomp = new QTabWidget(body);
    pgPohiVaraKomp->setObjectName(QStringLiteral("pgPohiVaraKomp"));
    column->addWidget(pgPvKomplekt);
    column->addWidget(pgPohiVaraKomp, 1);
    // Placed at the front of the client area with a stretch of 1, so the body takes the spare
    // height.
    ClientLayout()->insertWidget(0, body, 1);
    buildUpper();
    buildLower();

    // The act buttons, beside the record buttons.
    auto *row = static_cast<QHBoxLayout *>(panButtons->layout());
    const struct {
        QPushButton **button;
        const char *name, *caption, *hint;
        int kind;
    } acts[] = {
        { &btLisaKomponent, "btLisaKomponent", "Lisa komponent",
            "Uue põhivarakomponendi lisamine / arvelevõtt", 1 },
        { &btYmberhindlus, "btYmberhindlus", "Ümberhindlus", "Põhivara (-komponendi) ümberhindlus", 2 },
        { &btArveltMaha, "btArveltMaha", "Arvelt maha", "Põhivara (-komponendi) arvelt mahavõtmine", 3 },
        { &btAmordiakt, "btAmordiakt", "Koosta amordiakt",
            "Põhivara (-komponendi) amordiakti käsitsi koostamine", 4 },
    };
    // Counts the insert position from 0, which puts the four act buttons in table order before the
    // buttons already in the row.
    int at = 0;
    for (const auto &a : acts) {
        auto *b = new QPushButton(_(QString::fromUtf8(a.caption)), panButtons);
        b->setObjectName(QLatin1String(a.name));
        b->setToolTip(_(QString::fromUtf8(a.hint)));
        // The number is copied for the handler, since the table row it comes from is gone by the
        // time of a click.
        const int kind = a.kind;
        connect(b, &QPushButton::clicked, this, [this, kind] { safely([this, kind] { KoostaAkt(kind); }); });
        row->insertWidget(at++, b);
        *a.button = b;
    }
    mnuKoostaAkt = new QMenu(_(QStringLiteral("Koosta akt")), this);
    mnuKoostaAkt->setObjectName(QStringLiteral("mnuKoostaAkt"));
    const struct {
        const char *name, *caption;
        int kind;
    } items[] = {
        { "mnuKoostaPvKompArveleAkt", "Uue põhivarakomponendi arvelevõtt", 1 },
        { "mnuKoostaYmberHindlAkt", "Ümberhindlus", 2 },
        { "mnuKoostaArveltMahaAkt", "Arvelt maha", 3 },
        { "mnuKoostaAmordiAkt", "Amort", 4 },
    };
    // The menu repeats the buttons' act kinds, 1 to 4, and ends in the same KoostaAkt(). A new
    // kind has to be added to both tables.
    for (const auto &i : items) {
        QAction *a = mnuKoostaAkt->addAction(_(QString::fromUtf8(i.caption)));
        a->setObjectName(QLatin1String(i.name));
        const int kind = i.kind;
        connect(a, &QAction::triggered, this, [this, kind] { safely([this, kind] { KoostaAkt(kind); }); });
    }
    Dokument1->addSeparator();
    Dokument1->addMenu(mnuKoostaAkt);

    // Comes only now because OpenData(), UpdateKomponentTabs() and UpdateButtons() work on the
    // tabs, buttons and menu made above.
    RefreshRecord();
    QFont italic = lbMarkus->font();
    italic.setItalic(true);
    lbMarkus->setFont(italic);
}

TfmPohiVaraKaart::~TfmPohiVaraKaart() = default;

// The casts are unchecked. They hold because CreateDataModule() installs a TdmPohiVaraKaart, and
// any other module put in its place would break every use of this method.
TdmPohiVaraKaart *TfmPohiVaraKaart::Card() const
{
    return static_cast<TdmPohiVaraKaart *>(static_cast<TdmLBaasData *>(DataModule()));
}

QWidget *TfmPohiVaraKaart::makePage(QTabWidget *tabs, const QString &caption, const char *name)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(QLatin1String(name));
    tabs->addTab(page, caption);
    return page;
}

// Handles the button of an edit. The flag picks the dataset because names such as LEPING_ID,
// PROJEKT_ID and OBJKL_KOOD occur on both the asset and its components. An unknown field or an
// absent finder leaves things as they are.
void TfmPohiVaraKaart::lookup(const QString &field, bool component)
{
    TdmPohiVaraKaart *card = Card();
    db::DataSet &ds = component ? static_cast<db::DataSet &>(card->quPohiVaraKomp) : card->quPohiVara;
    db::Field *f = ds.FindField(field);
    if (!f) return;
    // The sub-account has a finder of its own; the other fields use the general one. Both are
    // given the card's transaction to work in.
    if (field == QLatin1String("ALLKONTO_NUMBER")) {
        if (dmOtsijaPV) dmOtsijaPV->ValiAllkonto(*f, QString(), &card->GetPohiVaradTransaction());
    } else if (dmOtsija)
        dmOtsija->LookupField(*f, QString(), true, &card->GetPohiVaradTransaction());
}

namespace
{

// One edit of a page: its caption, the dataset field it is bound to, whether it is locked, and
// whether it carries a lookup button.
struct TFieldSpec {
    const char *caption;
    const char *field;
    bool readOnly;
    bool button;
};

} // namespace

// Fills a page with captioned edits, the given number of caption and edit pairs to a row. The grid
// is handed back through the reference so that the caller can add widgets of its own. The page
// must not have a layout yet, as one is created on it here.
static void placeFields(TfmPohiVaraKaart &form, QWidget *page, db::DataSet *ds, bool component,
    std::initializer_list<TFieldSpec> specs, int pairs, QGridLayout *&grid,
    const std::function<void(const QString &, bool)> &onButton)
{
    grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(3);
    int i = 0;
    for (const TFieldSpec &s : specs) {
        const QString field = QLatin1String(s.field);
        TDBEdit *edit = nullptr;
        if (s.button) {
            auto *e = new TDBEditBtn(page);
            // The handler copies the callback, field name and flag, because it runs long after
            // this function and its locals have ended.
            e->OnBtnClick
                = [onButton, field, component](QObject *) { safely([&] { onButton(field, component); }); };
            edit = e;
        } else
            edit = new TDBEdit(page);
        // The prefix keeps asset and component edits apart: LEPING_ID becomes "edLEPING_ID" for
        // the asset and "edKLEPING_ID" for a component.
        edit->setObjectName((component ? QStringLiteral("edK") : QStringLiteral("ed")) + field);
        edit->setDataSource(ds);
        edit->setDataField(field);
        if (s.readOnly) {
            edit->setReadOnlyLink(true);
            edit->setReadOnly(true);
        }
        auto *label = new QLabel(_(QString::fromUtf8(s.caption)), page);
        label->setBuddy(edit);
        // Each pair takes two columns. With three pairs to a row, the fifth field (i = 4) gets row
        // 1 and column 2, so its label is in column 2 and its edit in column 3.
        const int r = i / pairs, c = (i % pairs) * 2;
        grid->addWidget(label, r, c);
        grid->addWidget(edit, r, c + 1);
        // The same distinction for lookups by name: "LEPING_ID" is the asset's edit, "K.LEPING_ID"
        // the component's.
        form.Edits.insert((component ? QStringLiteral("K.") : QString()) + field, edit);
        ++i;
    }
    // Only the edit columns, 1, 3, 5 and so on, share the spare width; the labels keep their own.
    for (int c = 0; c < pairs; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
}

void TfmPohiVaraKaart::buildUpper()
{
    TdmPohiVaraKaart &card = *Card();
    const auto button = [this](const QString &field, bool component) { lookup(field, component); };
    QGridLayout *grid = nullptr;

    tsPvAndmed = makePage(pgPvKomplekt, _(QStringLiteral("Põhivara andmed")), "tsPvAndmed");
    placeFields(*this, tsPvAndmed, &card.quPohiVara, false,
        {
            { "ID", "PV_ID", true, false },
            { "Põhivara nimi", "PV_NIMI", false, false },
            { "Kirjeldus", "PV_KIRJELDUS", false, false },
            { "Põhivara grupp", "PV_GR_KOOD", false, true },
            { "Arvel alates", "ARVEL_ALATES", true, false },
            { "Arvel kuni", "ARVEL_KUNI", true, false },
            { "Leping", "LEPING_ID", false, true },
            { "Projekt", "PROJEKT_ID", false, true },
            { "Põhivara nimi teises keeles", "PV_NIMI_2", false, false },
            { "Ressursiühik", "RESURSI_YHIK", true, false },
            { "Esmane arvelevõtt", "ESMANE_ARVEL_ALATES", false, false },
            { "Amordipõhimõte", "AP_KOOD", true, false },
            { "Hindamise meetod", "HINDAMISE_MEETOD", true, false },
            { "Objekt:", "OBJKL_KOOD", false, true },
            { "Esitusvaluuta:", "ESITUS_VAL", true, false },
        },
        3, grid, button);
    cbResKuluSisest = new TDBCheckBox(_(QStringLiteral("Res.kulu sisest.nõutav")), tsPvAndmed);
    cbResKuluSisest->setObjectName(QStringLiteral("cbResKuluSisest"));
    static_cast<TDBCheckBox *>(cbResKuluSisest)
        ->setDataSource(&card.quPohiVara, QStringLiteral("RES_KULU_SISEST"));
    // The box only shows the value; it cannot be changed on this card.
    cbResKuluSisest->setEnabled(false);
    // The row count serves as the next free row: fifteen fields at three to a row fill rows 0 to
    // 4, so the box lands in row 5.
    grid->addWidget(cbResKuluSisest, grid->rowCount(), 1);
    // The component navigator: first, prior, next, last and a re-read.
    auto *nav = new QWidget(tsPvAndmed);
    nav->setObjectName(QStringLiteral("dbnKomponent"));
    auto *navRow = new QHBoxLayout(nav);
    navRow->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *text, *hint;
        int step;
    } steps[] = { { "|<", "Esimene komponent", 0 }, { "<", "Eelmine komponent", 1 },
        { ">", "Järgmine komponent", 2 }, { ">|", "Viimane komponent", 3 },
        { "↻", "Värskenda komponendi andmeid", 4 } };
    for (const auto &s : steps) {
        auto *b = new QPushButton(QString::fromUtf8(s.text), nav);
        b->setToolTip(_(QString::fromUtf8(s.hint)));
        b->setMaximumWidth(40);
        const int step = s.step;
        // The buttons move the component dataset itself, not a grid, so they work from the upper
        // tabs and the bound edits below follow.
        connect(b, &QPushButton::clicked, this, [this, step] {
            safely([this, step] {
                db::DataSet &k = Card()->quPohiVaraKomp;
                if (!k.Active()) return;
                switch (step) {
                case 0:
                    k.First();
                    break;
                case 1:
                    k.Prior();
                    break;
                case 2:
                    k.Next();
                    break;
                case 3:
                    k.Last();
                    break;
                // Step 4, the last button, re-reads the components.
                default:
                    k.Refresh();
                    break;
                }
            });
        });
        navRow->addWidget(b);
    }
    navRow->addStretch(1);
    // The box has just added row 5, so the count is now 6 and minus one gives the same row; the
    // navigator takes columns 3 to 5 beside the box.
    grid->addWidget(nav, grid->rowCount() - 1, 3, 1, 3);

    tsKonteerimine = makePage(pgPvKomplekt, _(QStringLiteral("Konteerimise erisused")), "tsKonteerimine");
    auto *posting = new QVBoxLayout(tsKonteerimine);
    lbMarkus = new QLabel(
        _(QStringLiteral("Kui on vaja erinevat põhivara grupi juures näidatust:")), tsKonteerimine);
    lbMarkus->setObjectName(QStringLiteral("lbMarkus"));
    posting->addWidget(lbMarkus);
    // A widget of its own for the edits, because placeFields() creates the layout of the page it
    // gets and this tab already has one.
    auto *fields = new QWidget(tsKonteerimine);
    posting->addWidget(fields);
    posting->addStretch(1);
    placeFields(*this, fields, &card.quPohiVara, false,
        {
            { "Amordi tehinguliik", "AMORT_TEH_LIIK", false, true },
            { "Amordi kulukonto", "AMORDI_KULUKONTO", false, true },
            { "Ümberhindl.teh.liik", "YH_TEH_LIIK", false, true },
            { "Ümberhindl.kulukonto", "YH_KULUKONTO", false, true },
            { "Ümberhindl.tulukonto", "YH_TULUKONTO", false, true },
            { "Pv.aktivakonto", "PV_AKTIVAKONTO", false, true },
            { "Pv.kontraaktivakonto", "PV_KONTRAAKTIVAKONTO", false, true },
        },
        2, grid, button);

    tsAjalugu = makePage(pgPvKomplekt, _(QStringLiteral("Ajalugu")), "tsAjalugu");
    auto *history = new QHBoxLayout(tsAjalugu);
    DBGrid1 = makeGrid(tsAjalugu, &card.quPvAjalugu, "DBGrid1");
    DBGrid1->setMaximumHeight(170);
    history->addWidget(DBGrid1, 1);
    auto *side = new QVBoxLayout;
    auto *btAvaPvAkt = new QPushButton(_(QStringLiteral("Ava akt")), tsAjalugu);
    btAvaPvAkt->setObjectName(QStringLiteral("btAvaPvAkt"));
    cbPvAjaluguAmort = new QCheckBox(_(QStringLiteral("Näita amort")), tsAjalugu);
    cbPvAjaluguAmort->setObjectName(QStringLiteral("cbPvAjaluguAmort"));
    cbPvAjaluguAmort->setToolTip(_(QStringLiteral("Näita komplekti ajaloos ka amordiakte")));
    side->addWidget(btAvaPvAkt);
    side->addWidget(cbPvAjaluguAmort);
    side->addStretch(1);
    history->addLayout(side);
    // Shared by the button, the double click and F3. Nothing happens on a closed or empty history;
    // otherwise the act's head, kind and row numbers of the current row are passed to the service.
    const auto openAct = [this](db::DataSet &ds) {
        if (!ds.Active() || ds.IsEmpty()) return;
        pvkaartwin::Teenused().AvaAkt(db::col::optionalInteger(ds, "PV_AKT_HEAD_ID"),
            db::col::optionalInteger(ds, "PV_AKTI_LIIK"), db::col::optionalInteger(ds, "PV_AKT_READ_ID"));
    };
    connect(btAvaPvAkt, &QPushButton::clicked, this,
        [this, openAct] { safely([&] { openAct(Card()->quPvAjalugu); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this,
        [this, openAct] { safely([&] { openAct(Card()->quPvAjalugu); }); });
    // The action goes in unwrapped, since the filter itself runs it through safely().
    DBGrid1->installEventFilter(new TF3Filter(DBGrid1, [this, openAct] { openAct(Card()->quPvAjalugu); }));
    connect(cbPvAjaluguAmort, &QCheckBox::toggled, this, [this](bool on) {
        safely([this, on] {
            // The choice is passed to the card before the history is opened, so that the opening
            // already follows it.
            Card()->SetAjaluguAmort(on);
            if (pgPvKomplekt->currentWidget() == tsAjalugu) openHistory(DBGrid1);
        });
    });
    // This is where the asset history is first read: on the page coming to the front.
    connect(pgPvKomplekt, &QTabWidget::currentChanged, this, [this] {
        safely([this] {
            if (pgPvKomplekt->currentWidget() == tsAjalugu) openHistory(DBGrid1);
        });
    });
}

void TfmPohiVaraKaart::buildLower()
{
    TdmPohiVaraKaart &card = *Card();
    const auto button = [this](const QString &field, bool component) { lookup(field, component); };
    QGridLayout *grid = nullptr;

    tsKomponendid = makePage(pgPohiVaraKomp, _(QStringLiteral("Komponendid")), "tsKomponendid");
    auto *list = new QVBoxLayout(tsKomponendid);
    dgPohiVaraKomp = makeGrid(tsKomponendid, &card.quPohiVaraKomp, "dgPohiVaraKomp");
    dgPohiVaraKomp->setItemDelegate(new TKompDelegate(dgPohiVaraKomp));
    list->addWidget(dgPohiVaraKomp, 1);
    // The totals come from the asset's dataset, not from the component rows above them, so the
    // panel shows what that record holds.
    panKokku = new QWidget(tsKomponendid);
    panKokku->setObjectName(QStringLiteral("panKokku"));
    list->addWidget(panKokku);
    placeFields(*this, panKokku, &card.quPohiVara, false,
        {
            { "Kokku: Soetusm.", "SOETUSMAKSUMUS_K", true, false },
            { "Jääkväärtus", "JAAKVAARTUS_K", true, false },
            { "Turuväärtus", "TURUVAARTUS_K", true, false },
            { "Amort soetuseks", "AMORT_SOETUSEKS_K", true, false },
            { "Arvut. amort rahas", "ARV_AMORT_RAHA_K", true, false },
            { "Eeldatav jääkväärtus", "EELDATAV_JAAK_VAARTUS_K", true, false },
        },
        3, grid, button);
    // No row has to be passed along: selecting it in the grid has already moved the dataset, to
    // which the detail page is bound.
    connect(dgPohiVaraKomp, &QTableView::doubleClicked, this,
        [this] { pgPohiVaraKomp->setCurrentWidget(tsKompAndmed); });

    tsKompAndmed = makePage(pgPohiVaraKomp, _(QStringLiteral("Komponendi andmed")), "tsKompAndmed");
    // Bound to the same dataset as the list, so these edits show the component on which the list
    // stands. Values such as cost, residual value and depreciation are locked here, while names,
    // links and the depreciation start can be typed.
    placeFields(*this, tsKompAndmed, &card.quPohiVaraKomp, true,
        {
            { "Komponendi ID", "PV_KOMP_ID", true, false },
            { "Põhivarakomponendi nimi", "PVK_NIMI", false, false },
            { "Põhivarakomponendi nimi teises keeles", "PVK_NIMI_2", false, false },
            { "Allkonto nr", "ALLKONTO_NUMBER", false, true },
            { "Leping", "LEPING_ID", false, true },
            { "Projekt", "PROJEKT_ID", false, true },
            { "Objekt", "OBJKL_KOOD", false, true },
            { "Amort alates kuup", "AMORT_ALATES", false, false },
            { "Jääkväärtus", "JAAKVAARTUS", true, false },
            { "Jääkväärtuse kuup", "JAAKVAARTUS_KUUP", true, false },
            { "Soetusmaksumus", "SOETUSMAKSUMUS", true, false },
            { "Soetusm kuup", "SOETUSM_KUUP", true, false },
            { "Amort soetuseks", "AMORT_SOETUSEKS", true, false },
            { "Amort soetuseks ressursis", "AMORT_SOETUS_RESURSS", true, false },
            { "Eeldatav jääkväärtus", "EELDATAV_JAAK_VAARTUS", true, false },
            { "Arvel kuni", "ARVEL_KUNI", true, false },
            { "Likvideerim.aeg", "LIKVIDEERIMISE_AEG", true, false },
            { "Koguressurss", "KOGURESURSS", true, false },
            { "Amordimäär %", "AMORDI_MAAR", true, false },
            { "Kasulik eluiga aastat", "KASULIK_ELUIGA", true, false },
            { "Turuväärtus", "TURUVAARTUS", true, false },
            { "Turuväärtuse kuup", "TURUVAARTUS_KUUP", true, false },
            { "Arvut.amort rahas", "ARV_AMORT_RAHA", true, false },
            { "Arvut.amort ressursis", "ARV_AMORT_RESURSS", true, false },
            { "Jääkväärtus ressursis", "JAAKVAARTUS_RESURSIS", true, false },
            { "Arvut.amort ressursis tegelik", "ARV_AMORT_RESURSS_TEG", true, false },
            { "Viimati muudetud:", "VIIMATI_MUUDETUD", true, false },
            { "Arvutatud kuni:", "ARVUTATUD_KUNI", true, false },
        },
        4, grid, button);

    tsKompAjalugu = makePage(pgPohiVaraKomp, _(QStringLiteral("Komponendi ajalugu")), "tsKompAjalugu");
    auto *history = new QVBoxLayout(tsKompAjalugu);
    auto *head = new QWidget(tsKompAjalugu);
    history->addWidget(head);
    QGridLayout *headGrid = nullptr;
    // Repeats the number and name above the history so that the reader knows whose acts are
    // listed; here the name is locked too, unlike on the detail page.
    placeFields(*this, head, &card.quPohiVaraKomp, true,
        { { "Komponendi ID", "PV_KOMP_ID", true, false },
            { "Põhivarakomponendi nimi", "PVK_NIMI", true, false } },
        2, headGrid, button);
    auto *btAvaPvKompAkt = new QPushButton(_(QStringLiteral("Ava akt")), head);
    btAvaPvKompAkt->setObjectName(QStringLiteral("btAvaPvKompAkt"));
    // Two pairs occupy columns 0 to 3, so the button takes the next one.
    headGrid->addWidget(btAvaPvKompAkt, 0, 4);
    dgPvKompAjalugu = makeGrid(tsKompAjalugu, &card.quPvKompAjalugu, "dgPvKompAjalugu");
    history->addWidget(dgPvKompAjalugu, 1);
    const auto openAct = [this] {
        db::DataSet &ds = Card()->quPvKompAjalugu;
        if (!ds.Active() || ds.IsEmpty()) return;
        pvkaartwin::Teenused().AvaAkt(db::col::optionalInteger(ds, "PV_AKT_HEAD_ID"),
            db::col::optionalInteger(ds, "PV_AKTI_LIIK"), db::col::optionalInteger(ds, "PV_AKT_READ_ID"));
    };
    connect(btAvaPvKompAkt, &QPushButton::clicked, this, [openAct] { safely(openAct); });
    connect(dgPvKompAjalugu, &QTableView::doubleClicked, this, [openAct] { safely(openAct); });
    dgPvKompAjalugu->installEventFilter(new TF3Filter(dgPvKompAjalugu, openAct));
    // The component history likewise waits until its page is in front.
    connect(pgPohiVaraKomp, &QTabWidget::currentChanged, this, [this] {
        safely([this] {
            if (pgPohiVaraKomp->currentWidget() == tsKompAjalugu) openHistory(dgPvKompAjalugu);
        });
    });
}

// Opens the history behind a grid; any grid other than DBGrid1 is taken to be the component's. One
// that is already open is not read again, so whoever needs fresh rows has to close it first.
void TfmPohiVaraKaart::openHistory(QTableView *grid)
{
    TdmPohiVaraKaart &card = *Card();
    db::DataSet &ds = grid == DBGrid1 ? static_cast<db::DataSet &>(card.quPvAjalugu) : card.quPvKompAjalugu;
    if (!ds.Active()) ds.Open();
}

void TfmPohiVaraKaart::CreateDataModule()
{
    // A second call keeps the present module. Replacing it would leave the controls bound to
    // datasets that no longer exist.
    if (DataModule()) return;
    SetDataModule(std::make_unique<TdmPohiVaraKaart>(*dmTolvarMainData, *dmPohiVarad));
}

bool TfmPohiVaraKaart::OpenData(bool newRecord)
{
    TdmPohiVaraKaart &card = *Card();
    // The asset number has to reach the card before it opens, as that is how the card learns which
    // asset to read.
    card.PvID = PvID;
    const bool opened = card.Open(newRecord);
    // The history is read when its page is first shown, not with the card:
    // an asset of many years has many depreciation acts.
    if (!pgPvKomplekt || pgPvKomplekt->currentWidget() != tsAjalugu) card.quPvAjalugu.Close();
    MasterDataSource = &card.quPohiVara;
    DataSources = { &card.quPohiVara, &card.quPohiVaraKomp };
    // The tabs depend on how many components were just read.
    UpdateKomponentTabs();
    return opened;
}

// Fits the lower tabs to the number of components. With two or more, the list and the totals are
// shown; with one or none they are hidden and the detail page comes forward, even if the history
// page was in front.
void TfmPohiVaraKaart::UpdateKomponentTabs()
{
    // The tabs may not have been built yet.
    if (!pgPohiVaraKomp) return;
    db::DataSet &k = Card()->quPohiVaraKomp;
    const int n = k.Active() ? k.RecordCount() : 0;
    const bool many = n > 1;
    const int page = pgPohiVaraKomp->indexOf(tsKomponendid);
    // Has to be read before the visibility is set below, or the change could not be noticed.
    const bool wasVisible = pgPohiVaraKomp->isTabVisible(page);
    pgPohiVaraKomp->setTabVisible(page, many);
    panKokku->setVisible(many);
    // Jumps to the list only when it appears. Going from one component to two brings it forward;
    // going from two to three leaves the user on the page in front.
    if (many && !wasVisible) pgPohiVaraKomp->setCurrentWidget(tsKomponendid);
    if (!many) pgPohiVaraKomp->setCurrentWidget(tsKompAndmed);
}

bool TfmPohiVaraKaart::DeleteRecord(bool restore)
{
    const bool done = TfmMDIBaasL::DeleteRecord(restore);
    // A deleted asset leaves nothing to show, so the window closes; after a restore, or a deletion
    // that did not go through, it stays.
    if (done && !restore) CloseWindow();
    return done;
}

void TfmPohiVaraKaart::UpdateButtons()
{
    TfmMDIBaasL::UpdateButtons();
    if (!btLisaKomponent) return; // still being built
    // State 0 is the only one that lets an act be started; KoostaAkt() tests the same condition.
    const bool saved = RecordState() == 0;
    for (QPushButton *b : { btLisaKomponent, btYmberhindlus, btArveltMaha, btAmordiakt })
        b->setEnabled(saved);
    mnuKoostaAkt->setEnabled(saved);
    // The asset's name is added once there is one: "Põhivara kaart - Kopter" for an asset named
    // Kopter, and the bare words while the record is empty or unnamed.
    QString caption = _(QStringLiteral("Põhivara kaart"));
    if (TdmPohiVaraKaart *card = Card(); card && card->quPohiVara.Active() && !card->quPohiVara.IsEmpty()) {
        const db::Field *name = card->quPohiVara.FindField(QStringLiteral("PV_NIMI"));
        if (name && !name->IsNull()) caption += QStringLiteral(" - ") + name->AsString();
    }
    setWindowTitle(caption);
}

// Starts a new act of the given kind, 1 to 4, for this card. The state is tested again here
// although the buttons are disabled, because other callers can come this way; without a registered
// service the call does nothing.
void TfmPohiVaraKaart::KoostaAkt(int kind)
{
    // A new act never starts from unsaved card data.
    if (RecordState() != 0 || !pvkaartwin::Teenused().UusAkt) return;
    pvkaartwin::Teenused().UusAkt(kind, Card());
}

// Brings one component to the front by its number; 0 means that none was asked for.
void TfmPohiVaraKaart::ShowComponent(int pvKompId)
{
    if (pvKompId == 0) return;
    db::DataSet &k = Card()->quPohiVaraKomp;
    if (!k.Active()) return;
    // The dataset is not moved while a row is being edited, nor when it already stands on the
    // right component.
    if (!k.Editing() && db::col::optionalInteger(k, "PV_KOMP_ID") != pvKompId)
        k.Locate(QStringLiteral("PV_KOMP_ID"), pvKompId);
    // Tested again after the search: if the component was not found or an edit held the dataset
    // back, the page stays as it was and does not show a different component as the one wanted.
    if (db::col::optionalInteger(k, "PV_KOMP_ID") == pvKompId) pgPohiVaraKomp->setCurrentWidget(tsKompAndmed);
}

// Re-reads the card after an act was made or changed, and puts the user back where they were. The
// order counts: remember the component, close, refresh, reopen, then search for the old positions.
void TfmPohiVaraKaart::ReloadAfterAct(int headId, int kind)
{
    safely([&] {
        TdmPohiVaraKaart &card = *Card();
        // Taken before the dataset closes, because its current row is lost then.
        const int komp = db::col::optionalInteger(card.quPohiVaraKomp, "PV_KOMP_ID");
        card.quPohiVaraKomp.Close();
        // Kinds 1 to 3 cause the asset's own record to be read again; for depreciation, kind 4,
        // that step is left out.
        if (kind >= 1 && kind <= 3) card.quPohiVara.Refresh();
        // The asset history stays open only for a depreciation act while such acts are hidden,
        // since the list would not show it anyway. Kind 4 with the box ticked closes it, and so
        // does kind 2 whatever the box says.
        if (!(kind == 4 && !cbPvAjaluguAmort->isChecked()) && card.quPvAjalugu.Active())
            card.quPvAjalugu.Close();
        // Read again at once only if the page is in front; otherwise the next visit to the page
        // does it.
        if (pgPvKomplekt->currentWidget() == tsAjalugu) openHistory(DBGrid1);
        if (card.quPvAjalugu.Active()) card.quPvAjalugu.Locate(QStringLiteral("PV_AKT_HEAD_ID"), headId);
        card.quPohiVaraKomp.Open();
        if (pgPohiVaraKomp->currentWidget() == tsKompAjalugu) openHistory(dgPvKompAjalugu);
        // The component is restored before the act is searched for in the component history, so
        // that the search is made with the user's component current.
        if (komp != 0) card.quPohiVaraKomp.Locate(QStringLiteral("PV_KOMP_ID"), komp);
        if (card.quPvKompAjalugu.Active())
            card.quPvKompAjalugu.Locate(QStringLiteral("PV_AKT_HEAD_ID"), headId);
        // An act can change the number of components: a second one taken on makes the list page
        // appear.
        UpdateKomponentTabs();
        UpdateButtons();
    });
}
