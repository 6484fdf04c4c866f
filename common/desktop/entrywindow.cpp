#include "common/desktop/entrywindow.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/desktop/accrualsdialog.h"
#include "common/desktop/copybuffer.h"
#include "common/desktop/entryhistory.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/inputdialog.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/registers/choosers.h"
#include "common/registers/currencies.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{

bool entryEditing(int state)
{
    return state == ksRedigeerimisel || state == ksUus;
}

// The texts of the save refusals the engine leaves to its window.
QString postRefusalText(int result)
{
    switch (result) {
    case -14:
        return _(QStringLiteral("Kandel puuduvad read"));
    case -13:
        return _(QStringLiteral("Real peab olema väärtustatud konto!"));
    case -12:
        return _(QStringLiteral("Real peab olema väärtustatud deebet või kreedit!"));
    default:
        return {};
    }
}

// Makes the row the grid shows at that place the rows' current record. A
// row being typed is posted first, and an untouched new one is dropped, so
// the rows after it move up by one.
void moveToShownRow(db::DataSet &rows, int row)
{
    if (!rows.Active() || row < 0 || row == rows.RecNo()) return;
    int target = row;
    if (rows.State() == db::DataSetState::Insert && row > rows.RecNo() && !rows.Modified()) --target;
    rows.setRecNo(target);
}

struct TRowColumn {
    const char *field;
    const char *title;
};

// The row columns the grid shows, in this order; every other field of the
// rows (the keys, the head's copies) stays hidden.
const TRowColumn rowColumns[] = {
    { "KONTO_NR", "Konto" },
    { "VAL_KOOD", "Val" },
    { "ALLKONTO_NR", "AK" },
    { "ARVE_ID", "Viide" },
    { "KM_KOOD", "Km.kood" },
    { "RIIGI_KOOD", "Riik" },
    { "RVK_ID", "RV.Kl." },
    { "D_SUM_VAL", "Deebet val." },
    { "D_SUM", "Deb.summa" },
    { "K_SUM_VAL", "Kreedit val." },
    { "K_SUM", "Kre.summa" },
    { "REA_SELGITUS", "Rea selgitus" },
    { "PROJEKT_ID", "Projekt" },
    { "LEPING_ID", "Leping" },
    { "PVK_KOOD", "PV.KL" },
    { "R_TEH_PART_KOOD", "TP" },
    { "R_TEGEVUSALA_KOOD", "TT" },
    { "R_ALLIKAS_KOOD", "A" },
    { "R_RAHAVOO_KOOD", "R" },
    { "OMAKAPIT_KOOD", "Okkl" },
    { "OBJKL_KOOD", "Obkl" },
    { "TEGEVUSALA_KOOD", "Takl" },
    { "EMTAK_KOOD", "EMTAK" },
    { "MM_KOOD", "Mmkl" },
};

// The rows grid types through the window, so that a cell's text meets the
// field's own rules and the row stays open until it is left or saved.
class TKandeReadModel : public db::DataSetModel
{
public:
    TKandeReadModel(TfmKanne *window)
        : db::DataSetModel(nullptr, window)
        , FWindow(window)
    {
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || !dataSet()) return false;
        db::Field *f = fieldOfColumn(index.column());
        if (!f) return false;
        // A cell left as it showed is no new input: a code would be looked
        // up again, and a reference's list would open once more.
        if (value.toString().trimmed() == data(index, Qt::EditRole).toString().trimmed()) return true;
        try {
            // What is typed belongs to the row it is typed in, never to the
            // one still open from before.
            moveToShownRow(*dataSet(), index.row());
            FWindow->TypeRowText(f->FieldName(), value.toString());
            return true;
        } catch (...) {
            ui::showCurrentException();
            return false;
        }
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags fl = db::DataSetModel::flags(index);
        const db::Field *f = index.isValid() ? fieldOfColumn(index.column()) : nullptr;
        if (CashFlowClosed && f && f->FieldName() == QLatin1String("RVK_ID")) fl &= ~Qt::ItemIsEditable;
        return fl;
    }
    // Every cell is edited as text, as it is typed: an amount may be an
    // expression, and the arrow keys move between rows, never spin a number.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.isValid() && dataSet())
            if (const db::Field *f = fieldOfColumn(index.column());
                f && f->FieldName() == QLatin1String("ARVE_ID"))
                return referenceNumber(index.row(), *f);
        if (role == Qt::EditRole && index.isValid() && dataSet())
            if (const db::Field *f = fieldOfColumn(index.column())) try {
                    return dataSet()->textAt(index.row(), f->Index(), false);
                } catch (...) {
                    return QString();
                }
        return db::DataSetModel::data(index, role);
    }
    bool ShowsField(const db::Field &f) const override
    {
        return db::DataSetModel::ShowsField(f)
            || (f.Visible && !TfmKanne::ColumnTitle(f.FieldName()).isEmpty());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            if (const db::Field *f = fieldOfColumn(section)) {
                const QString title = TfmKanne::ColumnTitle(f->FieldName());
                if (!title.isEmpty()) return title;
            }
        return db::DataSetModel::headerData(section, o, role);
    }
    // The cash-flow class column is closed for the current row.
    bool CashFlowClosed = false;

private:
    // A reference shows as the bookkeeper knows it, by its number, not by
    // the id it is kept under.
    QVariant referenceNumber(int row, const db::Field &f) const
    {
        try {
            const QVariant id = dataSet()->valueAt(row, f.Index());
            bool ok = false;
            const int arveId = id.toInt(&ok);
            if (id.isNull() || !ok || arveId <= 0 || !FWindow->Module()) return QString();
            const QString number = FWindow->Module()->GetArveNimi(arveId).trimmed();
            return number.isEmpty() ? QString::number(arveId) : number;
        } catch (...) {
            return QString();
        }
    }
    TfmKanne *FWindow;
};

// The rows grid with a bookkeeper's keys: Down on the last row and Insert
// add a row, Escape drops the row being typed.
class TKandeGrid : public TDataSetGrid
{
public:
    explicit TKandeGrid(TfmKanne *window)
        : FWindow(window)
    {
    }
    // Writes what the open cell editor holds into its row and closes it.
    void commitEditor()
    {
        if (state() != QAbstractItemView::EditingState) return;
        QWidget *editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != viewport())
            editor = editor->parentWidget();
        if (!editor) return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        // Typing into the rows of an entry that has none starts its first
        // row, and the key goes into that row's first cell.
        if (model()->rowCount() == 0 && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            bool added = false;
            try {
                added = FWindow->AddGridRow(false);
            } catch (...) {
                ui::showCurrentException();
                event->accept();
                return;
            }
            if (added && model()->rowCount() > 0) {
                int column = 0;
                while (column < model()->columnCount() - 1 && isColumnHidden(column))
                    ++column;
                const QModelIndex first = model()->index(0, column);
                setCurrentIndex(first);
                edit(first);
                QWidget *editor = QApplication::focusWidget();
                if (editor && editor != this && isAncestorOf(editor)) {
                    QApplication::sendEvent(editor, event);
                    event->accept();
                    return;
                }
            }
        }
        if (mods == Qt::NoModifier) {
            const bool lastRow = !currentIndex().isValid() || currentIndex().row() >= model()->rowCount() - 1;
            if ((event->key() == Qt::Key_Down && lastRow) || event->key() == Qt::Key_Insert) {
                commitEditor();
                bool added = false;
                try {
                    added = FWindow->AddGridRow(event->key() == Qt::Key_Insert);
                } catch (...) {
                    ui::showCurrentException();
                    added = true;
                }
                if (added) {
                    event->accept();
                    return;
                }
            }
            if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
                try {
                    db::DataSet *rows = static_cast<db::DataSetModel *>(model())->dataSet();
                    if (rows && rows->Editing()) rows->Cancel();
                } catch (...) {
                    ui::showCurrentException();
                }
                event->accept();
                return;
            }
        }
        QTableView::keyPressEvent(event);
    }

private:
    TfmKanne *FWindow;
};

struct TColumnHint {
    const char *field;
    const char *caption;
    bool lookup; // a list opens with Alt+O
};

// The row columns' hints: what the column holds, and how to look it up.
const TColumnHint columnHints[] = {
    { "KONTO_NR", "Konto", true },
    { "VAL_KOOD", "Valuuta", true },
    { "ALLKONTO_NR", "Allkonto", true },
    { "ARVE_ID", "Viide", true },
    { "RVK_ID", "Rahavoo kl", true },
    { "D_SUM_VAL", "Deebetsumma kandevaluutas", false },
    { "D_SUM", "Deebetsumma põhivaluutas", false },
    { "K_SUM_VAL", "Kreeditsumma kandevaluutas", false },
    { "K_SUM", "Kreeditsumma põhivaluutas", false },
    { "PROJEKT_ID", "Projekt", true },
    { "LEPING_ID", "Leping", true },
    { "KM_KOOD", "KM kood", true },
    { "RIIGI_KOOD", "Riik", true },
    { "PVK_KOOD", "Põhivara kl", true },
    { "OMAKAPIT_KOOD", "Omakapitali kl", true },
    { "OBJKL_KOOD", "Objekti kl", true },
    { "TEGEVUSALA_KOOD", "Tegevusala kl", true },
    { "EMTAK_KOOD", "EMTAK kl", true },
    { "MM_KOOD", "Müügimaksu kl", true },
    { "R_TEH_PART_KOOD", "Riigi rmtp tehingupartner", true },
    { "R_TEGEVUSALA_KOOD", "Riigi rmtp tegevusala", true },
    { "R_ALLIKAS_KOOD", "Riigi rmtp allikas", true },
    { "R_RAHAVOO_KOOD", "Riigi rmtp rahavoo kood", true },
    { "REA_SELGITUS", "Rea selgitus", false },
};

TDBEdit *headEdit(QGridLayout *grid, int row, int col, const QString &label)
{
    grid->addWidget(new QLabel(label), row, col);
    auto *edit = new TDBEdit;
    grid->addWidget(edit, row, col + 1);
    return edit;
}

} // namespace

TfmKanne::TfmKanne(QWidget *parent, bool ownsModule, TdmKanne *module)
    : TfmMDIBaas(parent)
    , OwnsModule(ownsModule)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("fmKanne"));
    if (const auto &prefs = ProgramPreferences()) TasakaalValesti = prefs->BalanceOnShortSide;
    TsObjectKind = QStringLiteral("KANNE");
    buildControls();
    buildMenu();
    if (SalvestaPDF1) SalvestaPDF1->setVisible(false);
    if (Vrskenda1) Vrskenda1->setVisible(false);
    const auto &env = MDIBaasEnvironment();
    const bool links = env.TsLinksEnabled && env.TsLinksEnabled();
    btTS->setVisible(links);
    btTSMenu->setVisible(links);
    AttachModule(module);
}

TfmKanne::~TfmKanne()
{
    TdmKanne *module = FModule;
    watchRows(nullptr);
    if (FRowsModel) FRowsModel->setDataSet(nullptr);
    if (!module) return;
    module->OnSummadChanged = nullptr;
    module->SetOwner(nullptr);
    if (ClosedEvent) ClosedEvent(this);
    if (OwnsModule && FModule == module) delete module;
}

void TfmKanne::buildControls()
{
    auto *head = new QGridLayout;
    edKandeNr = headEdit(head, 0, 0, _(QStringLiteral("Nr")));
    edKandeNr->setReadOnly(true);
    edKandeKuup = headEdit(head, 0, 2, _(QStringLiteral("Kuupäev")));
    edMakseKuup = headEdit(head, 0, 4, _(QStringLiteral("Maksekuupäev")));
    edDokKuup = headEdit(head, 1, 0, _(QStringLiteral("Dok. kuupäev.")));
    edDokNr = headEdit(head, 1, 2, _(QStringLiteral("Dok. süs .nr:")));
    edDokNr->setReadOnly(true);
    head->addWidget(new QLabel(_(QStringLiteral("Valuuta:"))), 1, 4);
    cbValKood = new TDBFieldLookupComboBox;
    cbValKood->setObjectName(QStringLiteral("cbValKood"));
    head->addWidget(cbValKood, 1, 5);
    head->addWidget(new QLabel(_(QStringLiteral("Dokumendi liik:"))), 2, 0);
    cbDokTyyp = new TDBFieldLookupComboBox;
    cbDokTyyp->setObjectName(QStringLiteral("cbDokTyyp"));
    head->addWidget(cbDokTyyp, 2, 1);
    for (TDBFieldLookupComboBox *box : { cbValKood, cbDokTyyp })
        box->OnDropDown = [](QWidget *control) { FitLookupDropDownRows(control); };
    edDokTegNr = headEdit(head, 2, 2, _(QStringLiteral(" - nr.:")));
    head->addWidget(new QLabel(_(QStringLiteral("Dok. tegelik nimi:"))), 2, 4);
    cbDokTegNimi = new TDBValComboBox;
    cbDokTegNimi->setObjectName(QStringLiteral("cbDokTegNimi"));
    cbDokTegNimi->setComboStyle(TDBValComboBox::csDropDown);
    // The names that fit what is typed drop down as it is typed.
    if (QCompleter *completer = cbDokTegNimi->completer()) {
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
    }
    cbDokTegNimi->setItems(DokTegNimed(QStringLiteral(":/no-such-file")));
    // A name chosen from the list is the document's at once, so that the
    // explanation follows it before anything else is typed.
    connect(cbDokTegNimi, qOverload<int>(&QComboBox::activated), this,
        [this](int) { guarded([&] { storeDokTegNimi(); }); });
    cbDokTegNimi->installEventFilter(this);
    head->addWidget(cbDokTegNimi, 2, 5);

    // The partner and the project, each with its search, the project also
    // with its removal.
    auto toolButton = [this](const char *name, const QString &text, const QString &hint,
                          void (TfmKanne::*handler)()) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
        return b;
    };
    head->addWidget(new QLabel(_(QStringLiteral("Partner:"))), 3, 0);
    auto *partner = new QHBoxLayout;
    partner->setSpacing(2);
    edPartNimi = new TDBEdit;
    partner->addWidget(edPartNimi, 1);
    btOtsiPartner = toolButton("btOtsiPartner", QStringLiteral("..."), _(QStringLiteral("Otsi partner")),
        &TfmKanne::OtsiPartnerClick);
    partner->addWidget(btOtsiPartner);
    head->addLayout(partner, 3, 1, 1, 3);
    head->addWidget(new QLabel(_(QStringLiteral("Projekt:"))), 3, 4);
    auto *project = new QHBoxLayout;
    project->setSpacing(2);
    lbProjekt = new TDBText;
    lbProjekt->setObjectName(QStringLiteral("lbProjekt"));
    lbProjekt->setFrameShape(QFrame::StyledPanel);
    project->addWidget(lbProjekt, 1);
    btOtsiProjekt = toolButton("btOtsiProjekt", QStringLiteral("..."), _(QStringLiteral("Otsi projekt")),
        &TfmKanne::OtsiProjektClick);
    project->addWidget(btOtsiProjekt);
    btEemaldaProjekt = toolButton("btEemaldaProjekt", QStringLiteral("X"),
        _(QStringLiteral("Eemalda projekt")), &TfmKanne::EemaldaProjektClick);
    project->addWidget(btEemaldaProjekt);
    head->addLayout(project, 3, 5);
    head->addWidget(new QLabel(_(QStringLiteral("Sisu:"))), 4, 0);
    mmSelgitus = new TDBMemo;
    mmSelgitus->setMaximumHeight(60);
    head->addWidget(mmSelgitus, 4, 1, 1, 5);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    head->setColumnStretch(5, 1);
    ClientLayout()->addLayout(head);

    // Every date of the head carries its calendar; the edit widens so that
    // a whole date still shows beside the button.
    const QIcon calendar = QIcon::fromTheme(
        QStringLiteral("x-office-calendar"), style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (TDBEdit *edit : { edKandeKuup, edMakseKuup, edDokKuup }) {
        QAction *pick = edit->addAction(calendar, QLineEdit::TrailingPosition);
        pick->setObjectName(QStringLiteral("actKalender"));
        pick->setToolTip(_(QStringLiteral("Kalender")));
        const int whole = edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000"))
            + style()->pixelMetric(QStyle::PM_SmallIconSize) + 28;
        edit->setMinimumWidth(whole);
        connect(pick, &QAction::triggered, this, [this, edit] { guarded([&] { pickDate(edit); }); });
    }
    mmSelgitus->installEventFilter(this);

    grRead = new TKandeGrid(this);
    grRead->setObjectName(QStringLiteral("grRead"));
    FRowsModel = new TKandeReadModel(this);
    grRead->setModel(FRowsModel);
    grRead->horizontalHeader()->setDefaultSectionSize(72);
    grRead->verticalHeader()->setDefaultSectionSize(grRead->fontMetrics().height() + 6);
    grRead->installEventFilter(this);
    edDokKuup->installEventFilter(this);
    connect(grRead->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            guarded([&] {
                if (current.row() != previous.row() && current.isValid() && !FInRowsEvent && !FFollowingRow)
                    moveDataSetToRow(current.row());
                ShowColumnInfo();
            });
        });
    connect(FRowsModel, &QAbstractItemModel::modelReset, this, [this] {
        layoutRowColumns();
        followDataSetRow();
    });
    connect(FRowsModel, &QAbstractItemModel::dataChanged, this, [this] {
        if (FInRowsDataChange) return;
        FInRowsDataChange = true;
        guarded([&] { ShowColumnInfo(); });
        FInRowsDataChange = false;
    });
    ClientLayout()->addWidget(grRead, 1);

    auto *sums = new QGridLayout;
    lbHint = new QLabel;
    sums->addWidget(lbHint, 0, 0, 1, 2);
    lbNimi = new QLabel;
    sums->addWidget(lbNimi, 2, 0, 1, 5);
    sums->addWidget(new QLabel(_(QStringLiteral("Kokku:"))), 0, 2);
    lbDSum = new QLabel;
    lbKSum = new QLabel;
    sums->addWidget(lbDSum, 0, 3);
    sums->addWidget(lbKSum, 0, 4);
    sums->addWidget(new QLabel(_(QStringLiteral("Saldo:"))), 1, 2);
    lbDSaldo = new QLabel;
    lbKSaldo = new QLabel;
    sums->addWidget(lbDSaldo, 1, 3);
    sums->addWidget(lbKSaldo, 1, 4);
    ClientLayout()->addLayout(sums);

    // Who made this version and when, the version, its state and origin,
    // and the link to the information program.
    auto *info = new QHBoxLayout;
    // A caption and its value apart, as one would write them.
    info->setSpacing(4);
    auto infoText = [&](const char *caption, const char *name) {
        info->addWidget(new QLabel(_(QString::fromUtf8(caption))));
        auto *text = new TDBText;
        text->setObjectName(QLatin1String(name));
        info->addWidget(text);
        info->addSpacing(8);
        return text;
    };
    lbKoostaja = infoText("Koostaja:", "lbKoostaja");
    lbKoostatud = infoText("Koostatud:", "lbKoostatud");
    lbVersioon = infoText("Versioon:", "lbVersioon");
    info->addWidget(new QLabel(_(QStringLiteral("Seisund:"))));
    lbStatus = new QLabel;
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    info->addWidget(lbStatus);
    info->addSpacing(8);
    lbParitolu = new TDBText;
    lbParitolu->setObjectName(QStringLiteral("lbParitolu"));
    info->addWidget(lbParitolu);
    info->addStretch(1);
    btTS = new QPushButton(QStringLiteral("TS"));
    btTS->setObjectName(QStringLiteral("btTS"));
    btTS->setToolTip(_(QStringLiteral("Teabesüsteemi link")));
    btTS->installEventFilter(this);
    connect(btTS, &QPushButton::clicked, this, [this] { guarded([&] { btTSDokumendiLinkClick(); }); });
    info->addWidget(btTS);
    btTSMenu = new QToolButton;
    btTSMenu->setObjectName(QStringLiteral("btTSMenu"));
    btTSMenu->setArrowType(Qt::DownArrow);
    btTSMenu->setToolTip(_(QStringLiteral("Uus infokild")));
    btTSMenu->setFocusPolicy(Qt::NoFocus);
    connect(btTSMenu, &QToolButton::clicked, this, [this] { guarded([&] { showTsMenu(); }); });
    info->addWidget(btTSMenu);
    ClientLayout()->addLayout(info);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *caption, void (TfmKanne::*handler)()) {
        auto *b = new QPushButton(_(QString::fromUtf8(caption)));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
        return b;
    };
    btSobib = new QPushButton(_(QStringLiteral("&Sobib")));
    buttons->addWidget(btSobib);
    connect(btSobib, &QPushButton::clicked, this, [this] { guarded([&] { SobibClick(); }); });
    btTyhista = button("&Tühista", &TfmKanne::TyhistaClick);
    btMuuda = button("&Muuda", &TfmKanne::MuudaClick);
    btKoopia = button("&Koopia", &TfmKanne::KoopiaClick);
    btUus = button("&Uus", &TfmKanne::UusClick);
    btKustuta = button("Kustuta", &TfmKanne::KustutaClick);
    btKustutaRida = button("Kustuta rida", &TfmKanne::KustutaRidaClick);
    btAjalugu = button("Ajalugu", &TfmKanne::AjaluguClick);
    btEelmine = button("&Eelmine", &TfmKanne::EelmineClick);
    btJargmine = button("&Järgmine", &TfmKanne::JargmineClick);
    ClientLayout()->addLayout(buttons);
}

void TfmKanne::buildMenu()
{
    QAction *before = Trki1;
    auto item = [&](const char *caption, const QKeySequence &keys, void (TfmKanne::*handler)()) {
        auto *action = new QAction(_(QString::fromUtf8(caption)), this);
        action->setShortcut(keys);
        Dokument1->insertAction(before, action);
        if (handler)
            connect(
                action, &QAction::triggered, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
        return action;
    };
    mnSobib = item("&Sobib", QKeySequence(Qt::CTRL | Qt::Key_S), nullptr);
    connect(mnSobib, &QAction::triggered, this, [this] { guarded([&] { SobibClick(); }); });
    mnTyhista = item("&Tühista", {}, &TfmKanne::TyhistaClick);
    mnMuuda = item("&Muuda", QKeySequence(Qt::CTRL | Qt::Key_M), &TfmKanne::MuudaClick);
    mnKoopia = item("&Koopia", QKeySequence(Qt::CTRL | Qt::Key_K), &TfmKanne::KoopiaUuesAknasClick);
    mnUus = item("&Uus", {}, &TfmKanne::UusClick);
    mnKustuta = item("Kustuta", {}, &TfmKanne::KustutaClick);
    mnKustutaRida = item("Kustuta &rida", {}, &TfmKanne::KustutaRidaClick);
    mnAjalugu = item("&Ajalugu", {}, &TfmKanne::AjaluguClick);
    mnEelmine = item("&Eelmine", QKeySequence(Qt::CTRL | Qt::Key_E), &TfmKanne::EelmineClick);
    mnJargmine = item("&Järgmine", QKeySequence(Qt::CTRL | Qt::Key_J), &TfmKanne::JargmineClick);
    mnKatkesta = item("Katkesta import / masskonteerimine", {}, &TfmKanne::KatkestaClick);
    mnAjatamine = item("Tee  ajatamiskanded", {}, &TfmKanne::AjatamiskandedClick);
    mnKopeeri = item("K&opeeri", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TfmKanne::KopeeriClick);
    mnAseta = item("Aseta", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &TfmKanne::AsetaClick);
    mnStorneeri = item("Stor&neeri", QKeySequence(Qt::CTRL | Qt::Key_Q), &TfmKanne::StorneeriClick);
    Dokument1->insertSeparator(before);
}

QMdiArea *TfmKanne::mdiArea() const
{
    auto *frame = qobject_cast<QMdiSubWindow *>(FrameWindow());
    return frame ? frame->mdiArea() : nullptr;
}

int TfmKanne::headInt(const char *field) const
{
    if (!FModule || !FModule->quKandeHead.Active() || FModule->quKandeHead.IsEmpty()) return 0;
    const db::Field *f = FModule->quKandeHead.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

int TfmKanne::validHeadIdOf(int kandeNr) const
{
    db::Query q(&FModule->Main.dbFirma, &FModule->trKanne);
    if (!FModule->trKanne.InTransaction()) FModule->trKanne.StartTransaction();
    q.setSQL(QStringLiteral("SELECT HEAD_ID FROM KANDE_HEAD WHERE KANDE_NR = :KANDE_NR AND STATE = 0"));
    q.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
    q.Open();
    return q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
}

void TfmKanne::bindControls()
{
    db::DataSet *headDs = FModule ? &FModule->quKandeHead : nullptr;
    const std::pair<TDBEdit *, const char *> edits[] = {
        { edKandeNr, "KANDE_NR" },
        { edKandeKuup, "KANDE_KUUP" },
        { edMakseKuup, "MAKSE_KUUP" },
        { edDokKuup, "DOK_KUUP" },
        { edDokNr, "DOK_NR" },
        { edDokTegNr, "DOK_TEG_NR" },
        { edPartNimi, "PART_NIMI" },
    };
    for (const auto &[edit, field] : edits) {
        edit->setDataSource(headDs);
        edit->setDataField(QLatin1String(field));
    }
    mmSelgitus->setDataSource(headDs, QStringLiteral("KANDE_SELGITUS"));
    cbDokTegNimi->setDataSource(headDs);
    cbDokTegNimi->setDataField(QStringLiteral("DOK_TEG_NIMI"));
    cbValKood->bindField(headDs, QStringLiteral("VAL_KOOD"));
    cbDokTyyp->bindField(headDs, QStringLiteral("DOK_TYYP"));
    const std::pair<TDBText *, const char *> texts[] = {
        { lbKoostaja, "MADE_BY" },
        { lbKoostatud, "MADE" },
        { lbVersioon, "VERSIOON" },
        { lbParitolu, "PARITOLU" },
    };
    for (const auto &[text, field] : texts)
        text->setDataSource(headDs, QLatin1String(field));
    lbProjekt->setDataSource(FModule ? &FModule->quProjekt : nullptr, QStringLiteral("NIMI"));
    watchRows(FModule ? &FModule->quKandeRead : nullptr);
}

void TfmKanne::watchRows(db::DataSet *rows)
{
    if (FWatchedRows && !FWatchedLife.expired()) {
        FWatchedRows->removeObserver(FRowsBeforeObserver);
        FWatchedRows->removeObserver(FRowsAfterObserver);
    }
    FWatchedRows = rows;
    FWatchedLife.reset();
    FRowsBeforeObserver = FRowsAfterObserver = 0;
    FInRowsEvent = 0;
    // The grid's model hears a change between these two: the first marks
    // the moves the view makes while it adjusts as not the user's, the last
    // puts the grid on the rows' current record and shows the totals as the
    // rows now stand.
    if (rows) {
        FWatchedLife = rows->lifeToken();
        FRowsBeforeObserver = rows->addObserver([this](db::DataEvent, int) { ++FInRowsEvent; });
    }
    FRowsModel->setDataSet(rows);
    if (!rows) return;
    FRowsAfterObserver = rows->addObserver([this](db::DataEvent event, int) {
        if (FInRowsEvent > 0) --FInRowsEvent;
        if (FInRowsEvent > 0) return;
        followDataSetRow();
        if (event == db::DataEvent::RowChanged || event == db::DataEvent::RowDeleted
            || event == db::DataEvent::RowInserted)
            guarded([&] { ShowTotals(FModule); });
    });
    layoutRowColumns();
}

void TfmKanne::followDataSetRow()
{
    if (!FModule || !FRowsModel->dataSet()) return;
    const db::DataSet &rows = *FRowsModel->dataSet();
    if (!rows.Active()) return;
    const int row = rows.RecNo();
    if (row < 0 || row >= FRowsModel->rowCount()) return;
    const QModelIndex current = grRead->currentIndex();
    if (current.isValid() && current.row() == row) return;
    int column = current.isValid() ? current.column() : -1;
    if (column < 0 || grRead->isColumnHidden(column)) {
        // A row the grid had no place in starts at the first column shown.
        QHeaderView *header = grRead->horizontalHeader();
        for (int v = 0; v < header->count() && column < 0; ++v)
            if (!header->isSectionHidden(header->logicalIndex(v))) column = header->logicalIndex(v);
    }
    if (column < 0) return;
    FFollowingRow = true;
    grRead->setCurrentIndex(FRowsModel->index(row, column));
    FFollowingRow = false;
}

void TfmKanne::moveDataSetToRow(int row)
{
    if (!FModule) return;
    moveToShownRow(FModule->quKandeRead, row);
    // A refused post keeps the record where it was; so does the grid.
    followDataSetRow();
}

QString TfmKanne::ColumnTitle(const QString &fieldName)
{
    for (const TRowColumn &c : rowColumns)
        if (fieldName == QLatin1String(c.field)) return _(QString::fromUtf8(c.title));
    return {};
}

void TfmKanne::layoutRowColumns()
{
    QHeaderView *header = grRead->horizontalHeader();
    const TdmTolvarMainData *main = FModule ? &FModule->Main : nullptr;
    auto shown = [main](const QString &field) {
        if (field == QLatin1String("PVK_KOOD")) return main && main->UsesAssetClasses;
        if (field.startsWith(QLatin1String("R_"))) return main && main->StateAccounting;
        return !TfmKanne::ColumnTitle(field).isEmpty();
    };
    const int count = FRowsModel->columnCount();
    for (int logical = 0; logical < count; ++logical) {
        const db::Field *f = FRowsModel->fieldOfColumn(logical);
        grRead->setColumnHidden(logical, !f || !shown(f->FieldName()));
    }
    int visual = 0;
    for (const TRowColumn &c : rowColumns)
        for (int logical = 0; logical < count; ++logical)
            if (const db::Field *f = FRowsModel->fieldOfColumn(logical);
                f && f->FieldName() == QLatin1String(c.field)) {
                header->moveSection(header->visualIndex(logical), visual++);
                break;
            }
    // The explanation takes what the other columns leave.
    for (int logical = 0; logical < count; ++logical)
        if (const db::Field *f = FRowsModel->fieldOfColumn(logical);
            f && f->FieldName() == QLatin1String("REA_SELGITUS"))
            grRead->setColumnWidth(logical, 200);
}

void TfmKanne::AttachModule(TdmKanne *module)
{
    if (FModule && FModule != module) {
        FModule->OnSummadChanged = nullptr;
        FModule->SetOwner(nullptr);
    }
    FModule = module;
    bindControls();
    if (FModule) {
        FModule->OnSummadChanged = [this](TdmKanne *m) { ShowTotals(m); };
        FModule->SetOwner(this);
        // The lists are open once the module has an owner.
        cbValKood->setList(&FModule->quValuuta, QStringLiteral("VAL_KOOD"), QStringLiteral("NIMI"));
        cbDokTyyp->setList(
            &FModule->quDokTyyp, QStringLiteral("DOK_TYYP_KOOD"), QStringLiteral("DOK_TYYP_NIMI"));
        if (const db::Field *f = FModule->quKandeHead.Active()
                ? FModule->quKandeHead.FindField(QStringLiteral("KANDE_SELGITUS"))
                : nullptr;
            f && f->Size() > 0)
            mmSelgitus->MaxLength = f->Size();
        ShowTotals(FModule);
    } else {
        cbValKood->setList(nullptr, QString(), QString());
        cbDokTyyp->setList(nullptr, QString(), QString());
    }
    UpdateButtons();
}

int TfmKanne::GetState()
{
    return FModule ? FModule->GetKandeState() : -1;
}

void TfmKanne::ShowTotals(TdmKanne *module)
{
    if (!module) return;
    const QString format = QStringLiteral("#,##0.00");
    double deebet = module->Summad.Deebet;
    double kreedit = module->Summad.Kreedit;
    // A row being typed counts as it stands, before it is posted.
    const db::DataSet &rows = module->quKandeRead;
    if (rows.Active() && rows.Editing()) {
        const int dField = rows.FieldByName(QStringLiteral("D_SUM"))->Index();
        const int kField = rows.FieldByName(QStringLiteral("K_SUM"))->Index();
        deebet = kreedit = 0;
        for (int row = 0; row < rows.shownRowCount(); ++row) {
            deebet += rows.valueAt(row, dField).toDouble();
            kreedit += rows.valueAt(row, kField).toDouble();
        }
    }
    lbDSum->setText(db::formatFloat(format, deebet));
    lbKSum->setText(db::formatFloat(format, kreedit));
    const double d = RoundMoney(deebet - kreedit);
    // The preference puts the balancing amount on the side that is short.
    const bool swapped = TasakaalValesti;
    QLabel *positive = swapped ? lbKSaldo : lbDSaldo;
    QLabel *other = swapped ? lbDSaldo : lbKSaldo;
    if (d > 0) {
        positive->setText(db::formatFloat(format, d));
        other->clear();
    } else {
        other->setText(db::formatFloat(format, -d));
        positive->clear();
    }
    UpdateButtons();
}

void TfmKanne::UpdateButtons()
{
    const int s = GetState();
    const bool editing = entryEditing(s);
    const bool reader = registers::CompanyReadOnly() != 0;
    bool restorable = false;
    if (s == ksKustutatud) {
        const db::Field *tehLiik = FModule->quKandeHead.FindField(QStringLiteral("TEH_LIIK"));
        restorable = (!tehLiik || tehLiik->IsNull() || tehLiik->AsString().trimmed().isEmpty())
            && FModule->Main.CompanyRole.trimmed().compare(QLatin1String("ADMINN"), Qt::CaseInsensitive) == 0;
    }
    btSobib->setEnabled(editing && !reader);
    mnSobib->setEnabled(editing && !reader);
    btTyhista->setEnabled(editing);
    mnTyhista->setEnabled(editing && !reader);
    btMuuda->setEnabled(s == ksKehtiv && !reader);
    mnMuuda->setEnabled(s == ksKehtiv && !reader);
    btKoopia->setEnabled((s == ksKehtiv || s == ksParandatud) && !reader);
    mnKoopia->setEnabled((s == ksKehtiv || s == ksParandatud) && !reader);
    btUus->setEnabled(!reader);
    mnUus->setEnabled(!reader);
    const QString kustuta = restorable ? _(QStringLiteral("Taasta")) : _(QStringLiteral("Kustuta"));
    btKustuta->setEnabled((s == ksKehtiv || restorable) && !reader);
    btKustuta->setText(kustuta);
    mnKustuta->setEnabled((s == ksKehtiv || restorable) && !reader);
    mnKustuta->setText(kustuta);
    btKustutaRida->setEnabled(editing && !reader);
    mnKustutaRida->setEnabled(editing && !reader);
    btOtsiProjekt->setEnabled(editing);
    btEemaldaProjekt->setEnabled(editing);
    btOtsiPartner->setEnabled(editing && !reader);
    btEelmine->setEnabled(s == ksKehtiv);
    mnEelmine->setEnabled(s == ksKehtiv);
    btJargmine->setEnabled(s == ksKehtiv);
    mnJargmine->setEnabled(s == ksKehtiv);
    mnStorneeri->setEnabled(s == ksKehtiv && !reader);
    btAjalugu->setEnabled(true);
    mnAjalugu->setEnabled(true);
    mnKopeeri->setEnabled(s == ksKehtiv && !reader);
    mnAseta->setEnabled(editing && !reader && FModule && desktop::EntryCopyBufferFull(*FModule));
    mnKatkesta->setVisible(ProcessMode);
    mnKatkesta->setEnabled(ProcessMode);
    mnAjatamine->setEnabled(!reader && accrualsAllowed());
    if (!editing) FRowsPasted = false;
    lbStatus->setText(FModule && s >= 0 ? FModule->GetStateText() : QString());
    // A load reads the lists again after the head: the boxes follow them,
    // short lists read whole so that every choice shows.
    for (TDBFieldLookupComboBox *box : { cbValKood, cbDokTyyp }) {
        db::DataSet *list = box->ListSource;
        if (!list || !list->Active()) continue;
        if (!list->FetchedAll()) list->FetchAll();
        if (list->RecordCount() != box->count()) box->reloadList();
    }
    // Every entry loaded is looked up once in the information program.
    const int headId = headInt("HEAD_ID");
    if (headId != FMarkedHeadId) {
        FMarkedHeadId = headId;
        MarkEditedHead();
    }
    UpdateCaption();
}

void TfmKanne::MarkEditedHead()
{
    if (!btTS->isVisibleTo(this)) return;
    int item = 0, forum = 0;
    const bool found = headInt("HEAD_ID") > 0 && FindTsLink(item, forum);
    QFont font = btTS->font();
    font.setBold(found);
    btTS->setFont(font);
    QPalette palette = btTS->palette();
    palette.setColor(QPalette::ButtonText,
        found ? palette.color(QPalette::Highlight) : QApplication::palette().color(QPalette::WindowText));
    btTS->setPalette(palette);
}

void TfmKanne::showTsMenu()
{
    if (!mnuUusInfoKild) return;
    mnuUusInfoKild->popup(btTS->mapToGlobal(QPoint(0, btTS->height())));
}

bool TfmKanne::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(grRead, _(QStringLiteral("Read")));
    if (!FModule) return true;
    db::DataSet &head = FModule->quKandeHead;
    exporter.AddDataSet(&head, _(QStringLiteral("Päis")));
    if (!head.Active()) return true;
    for (const char *name : { "KANDE_NR", "KANDE_KUUP", "DOK_KUUP", "MAKSE_KUUP", "DOK_TYYP", "DOK_NR",
             "DOK_TEG_NIMI", "DOK_TEG_NR", "PART_NIMI", "KANDE_SELGITUS", "VAL_KOOD" })
        if (const db::Field *f = head.FindField(QLatin1String(name)))
            exporter.SetColumnTitles(&head, f->FieldName(), f->DisplayName());
    return true;
}

QStringList TfmKanne::DokTegNimed(const QString &fileName)
{
    QStringList names { QStringLiteral("Arve"), QStringLiteral("Arve-kviitung"),
        QStringLiteral("Arve-saateleht"), QStringLiteral("Kviitung-arve"), QStringLiteral("Saateleht"),
        QStringLiteral("Sularahaarve") };
    const QString path = fileName.isEmpty()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/doktype.txt")
        : fileName;
    QFile file(path);
    if (!file.exists()) return names;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EAppError(_(QStringLiteral("Ei saa lugeda faili %s")).replace(QLatin1String("%s"), path));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty()) lines << name;
    }
    lines.sort(Qt::CaseInsensitive);
    return lines;
}

void TfmKanne::FormCreate()
{
    TfmMDIBaas::FormCreate();
    // A file that cannot be read is told of; the window keeps the built-in
    // names.
    guarded([&] { cbDokTegNimi->setItems(DokTegNimed(QString())); });
}

void TfmKanne::pickDate(TDBEdit *edit)
{
    if (!FModule || !entryEditing(GetState()) || !FModule->Main.DatePickers) return;
    // What is typed in the head counts before the search writes the head.
    collectEdits();
    FModule->Main.DatePickers->PickDateForDBEdit(edit);
}

void TfmKanne::OtsiPartnerClick()
{
    if (!FModule || !entryEditing(GetState()) || !dmOtsija) return;
    // What is typed in the head counts before the search writes the head.
    collectEdits();
    QString name;
    dmOtsija->FindPartnerAllkonto(edPartNimi->text().trimmed(), FModule->trKanne, name);
    if (!name.trimmed().isEmpty()) FModule->SetPartNimi(name);
}

void TfmKanne::OtsiProjektClick()
{
    if (!FModule || !entryEditing(GetState())) return;
    // What is typed in the head counts before the search writes the head.
    collectEdits();
    finders::TChooserCall call;
    call.transaction = &FModule->trKanne;
    const QString chosen = finders::RunChooser(7, call);
    if (chosen.trimmed().isEmpty()) return;
    db::DataSet &head = FModule->quKandeHead;
    if (!head.Editing()) {
        if (head.IsEmpty())
            head.Append();
        else
            head.Edit();
    }
    head.FieldByName(QStringLiteral("PROJEKT_ID"))->setAsString(chosen.trimmed());
}

void TfmKanne::EemaldaProjektClick()
{
    if (!FModule || !entryEditing(GetState())) return;
    // What is typed in the head counts before the search writes the head.
    collectEdits();
    db::DataSet &head = FModule->quKandeHead;
    if (!head.Active() || head.IsEmpty()) return;
    if (!head.Editing()) head.Edit();
    head.FieldByName(QStringLiteral("PROJEKT_ID"))->Clear();
}

void TfmKanne::UpdateCaption()
{
    QString caption;
    if (ProcessMode) caption = _(QStringLiteral("Masskonteerimine:")) + QLatin1Char(' ');
    caption += _(QStringLiteral("Kanne"));
    if (FModule && FModule->quKandeHead.Active() && !FModule->quKandeHead.IsEmpty()) {
        const db::Field *nr = FModule->quKandeHead.FindField(QStringLiteral("KANDE_NR"));
        caption += QLatin1Char(' ')
            + _(QStringLiteral("nr. %s")).replace(QLatin1String("%s"), nr ? nr->AsString() : QString());
    }
    setWindowTitle(caption);
}

int TfmKanne::GetTsDocState()
{
    return GetState();
}

QString TfmKanne::GetInfoText()
{
    if (!FModule || !FModule->quKandeHead.Active()) return {};
    const db::Field *f = FModule->quKandeHead.FindField(QStringLiteral("MADE_BY"));
    return f && !f->IsNull() ? f->AsString() : QString();
}

void TfmKanne::FillTsKeys(QStringList &keys)
{
    if (!FModule || !FModule->quKandeHead.Active()) return;
    const db::Field *f = FModule->quKandeHead.FindField(QStringLiteral("KANDE_NR"));
    if (f) keys << QStringLiteral("KANDE_NR=") + f->AsString();
}

void TfmKanne::collectEdits()
{
    if (!FModule || !entryEditing(GetState())) return;
    for (TDBEdit *edit : { edKandeKuup, edMakseKuup, edDokKuup, edDokTegNr, edPartNimi })
        edit->UpdateRecord();
    storeDokTegNimi();
}

void TfmKanne::storeDokTegNimi()
{
    if (!FModule || !entryEditing(GetState())) return;
    db::DataSet &head = FModule->quKandeHead;
    db::Field *f = head.Active() ? head.FindField(QStringLiteral("DOK_TEG_NIMI")) : nullptr;
    if (!f) return;
    // Through the field's text rule, as typed text goes, so that the
    // explanation follows the name.
    const QString text = cbDokTegNimi->GetComboText().trimmed();
    if (text != f->AsString().trimmed()) {
        if (!head.Editing()) head.Edit();
        f->setText(text);
    }
    cbDokTegNimi->Reset();
}

void TfmKanne::reportPostResult(int result)
{
    const QString refusal = postRefusalText(result);
    if (!refusal.isEmpty()) ui::messageBox(ui::mtError, ui::titleError(), refusal);
    if (result == 0 || result == -15)
        lbHint->clear();
    else
        lbHint->setText(refusal.isEmpty() ? FModule->GetResultText(result) : refusal);
}

void TfmKanne::TypeRowText(const QString &fieldName, const QString &text)
{
    if (!FModule || !entryEditing(GetState())) return;
    db::DataSet &rows = FModule->quKandeRead;
    if (!rows.Editing()) {
        if (rows.IsEmpty())
            rows.Append();
        else
            rows.Edit();
    }
    rows.FieldByName(fieldName)->setText(text.trimmed());
}

void TfmKanne::NewRow()
{
    if (!FModule || !entryEditing(GetState())) return;
    db::DataSet &rows = FModule->quKandeRead;
    if (rows.Editing()) rows.Post();
    rows.Append();
}

bool TfmKanne::AddGridRow(bool before)
{
    if (!FModule || !entryEditing(GetState())) return false;
    db::DataSet &rows = FModule->quKandeRead;
    if (!rows.Active()) return false;
    // One empty new row at a time, as a bookkeeper's grid keeps it.
    if (rows.State() == db::DataSetState::Insert && !rows.Modified()) return true;
    if (rows.Editing()) rows.Post();
    if (before)
        rows.Insert();
    else
        rows.Append();
    grRead->setFocus();
    return true;
}

bool TfmKanne::BalanceRow(const QString &fieldName)
{
    const bool debit = fieldName == QLatin1String("D_SUM_VAL");
    if (!FModule || !entryEditing(GetState()) || (!debit && fieldName != QLatin1String("K_SUM_VAL")))
        return false;
    db::DataSet &rows = FModule->quKandeRead;
    FModule->CalcReaVahe();
    const double rest = FModule->Summad.VaheIlmaReata;
    const double kurss = FModule->GetReaKurss();
    if (!(kurss > 0)) return false;
    if (!rows.Editing()) rows.Edit();
    rows.FieldByName(fieldName)->setAsFloat(RoundMoney((debit ? -rest : rest) / kurss));
    return true;
}

bool TfmKanne::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edDokKuup && event->type() == QEvent::FocusIn) guarded([&] { enterDokKuup(); });
    if (watched == cbDokTegNimi && event->type() == QEvent::FocusOut) guarded([&] { storeDokTegNimi(); });
    if (watched == mmSelgitus && event->type() == QEvent::FocusIn) {
        // "Alusta selgitust lõpust": the explanation is written on from its end.
        const bool atEnd = !fmEelistused || fmEelistused->cbSelgitusLopust->isChecked();
        QTextCursor cursor = mmSelgitus->textCursor();
        cursor.movePosition(atEnd ? QTextCursor::End : QTextCursor::Start);
        mmSelgitus->setTextCursor(cursor);
    }
    if (watched == btTS && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & Qt::AltModifier) && key->key() == Qt::Key_Down) {
            guarded([&] { showTsMenu(); });
            return true;
        }
    }
    if (watched == grRead && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // 98 is the lower-case b some keyboards send with Alt.
        if ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_B || key->key() == 98)) {
            if (const db::Field *f = FRowsModel->fieldOfColumn(grRead->currentIndex().column()))
                guarded([&] { BalanceRow(f->FieldName()); });
            return true;
        }
        // 111 is the lower-case o.
        if ((key->modifiers() & Qt::AltModifier) && (key->key() == Qt::Key_O || key->key() == 111)) {
            if (const db::Field *f = FRowsModel->fieldOfColumn(grRead->currentIndex().column())) {
                const QString name = f->FieldName();
                guarded([&] { LookupColumn(name); });
            }
            return true;
        }
    }
    if (watched == grRead && event->type() == QEvent::FocusIn) guarded([&] { ShowColumnInfo(); });
    if (watched == grRead && event->type() == QEvent::FocusOut) {
        lbHint->clear();
        lbNimi->clear();
    }
    return TfmMDIBaas::eventFilter(watched, event);
}

QString TfmKanne::ColumnHint(const QString &fieldName)
{
    for (const TColumnHint &h : columnHints)
        if (fieldName == QLatin1String(h.field))
            return h.lookup ? _(QString::fromUtf8(h.caption)) + QStringLiteral(". ")
                    + _(QStringLiteral("Otsimiseks Alt+o"))
                            : _(QString::fromUtf8(h.caption)) + QLatin1Char('.');
    return {};
}

QString TfmKanne::columnName(const QString &field)
{
    TdmKanne &m = *FModule;
    if (field == QLatin1String("D_SUM_VAL") || field == QLatin1String("K_SUM_VAL"))
        return _(QStringLiteral("Tasakaalustamiseks Alt + b"));
    if (!m.quKandeRead.Active() || (m.quKandeRead.IsEmpty() && !m.quKandeRead.Editing())) return {};
    // The getters read the current row's field for an empty code.
    const std::pair<const char *, std::function<QString()>> names[] = {
        { "KONTO_NR", [&] { return m.GetKontoNimi(QString()); } },
        { "VAL_KOOD", [&] { return m.GetValNimi(); } },
        { "ALLKONTO_NR", [&] { return m.GetAllkontoNimi(QString(), -1); } },
        { "ARVE_ID", [&] { return m.GetArveNimi(-1); } },
        { "RVK_ID", [&] { return m.GetRVKlassNimi(QString()); } },
        { "PROJEKT_ID", [&] { return m.GetProjektNimi(-1); } },
        { "LEPING_ID", [&] { return m.GetLepingNimi(-1); } },
        { "KM_KOOD", [&] { return m.GetKMKoodNimi(QString()); } },
        { "RIIGI_KOOD", [&] { return m.GetRiikNimi(QString()); } },
        { "PVK_KOOD", [&] { return m.GetPVKlassNimi(QString()); } },
        { "OMAKAPIT_KOOD", [&] { return m.GetOmaKapitKlassNimi(QString()); } },
        { "OBJKL_KOOD", [&] { return m.GetObjKlassNimi(QString()); } },
        { "TEGEVUSALA_KOOD", [&] { return m.GetTegevusalaNimi(QString()); } },
        { "EMTAK_KOOD", [&] { return m.GetEMTAKNimi(QString()); } },
        { "MM_KOOD", [&] { return m.GetMyygiMaksNimi(QString()); } },
        { "R_TEH_PART_KOOD", [&] { return m.GetRTehPartnerNimi(QString()); } },
        { "R_TEGEVUSALA_KOOD", [&] { return m.GetRTegevusalaNimi(QString()); } },
        { "R_ALLIKAS_KOOD", [&] { return m.GetRAllikasNimi(QString()); } },
        { "R_RAHAVOO_KOOD", [&] { return m.GetRRahavooNimi(QString()); } },
    };
    for (const auto &[name, get] : names)
        if (field == QLatin1String(name)) return get();
    return {};
}

void TfmKanne::applyCashFlowRule()
{
    auto *model = static_cast<TKandeReadModel *>(FRowsModel);
    bool closed = false;
    if (FModule && FModule->quKandeRead.Active()) {
        db::DataSet &rows = FModule->quKandeRead;
        const QString konto = TdmKanne::TrimmedText(rows.FieldByName(QStringLiteral("KONTO_NR")));
        const auto andmed = konto.isEmpty() ? nullptr : FModule->GetKontoAndmed(konto);
        // No class belongs to a cash account's own row, nor to a row whose
        // account is not known yet.
        closed = !andmed || andmed->OnRahaKonto;
        db::Field *rvk = rows.FieldByName(QStringLiteral("RVK_ID"));
        if (closed && rows.Editing() && !rvk->IsNull()) rvk->Clear();
    }
    if (closed != model->CashFlowClosed) {
        model->CashFlowClosed = closed;
        grRead->viewport()->update();
    }
}

void TfmKanne::ShowColumnInfo()
{
    if (!FModule) return;
    const db::Field *f = FRowsModel->fieldOfColumn(grRead->currentIndex().column());
    const QString field = f ? f->FieldName() : QString();
    lbHint->setText(ColumnHint(field));
    lbNimi->setText(f ? columnName(field) : QString());
    lbNimi->setToolTip(lbNimi->text());
    applyCashFlowRule();
    if (FModule->quKandeRead.Active() && !FModule->quKandeRead.Editing()) FModule->CalcReaVahe();
}

bool TfmKanne::LookupColumn(const QString &fieldName)
{
    if (!FModule || !FModule->quKandeRead.Active()) return false;
    TdmKanne &m = *FModule;
    db::DataSet &rows = m.quKandeRead;
    const bool editing = entryEditing(GetState());
    db::Field *field = rows.FieldByName(fieldName);
    QString text = TdmKanne::TrimmedText(field);
    auto startRowEdit = [&rows] {
        if (rows.Editing()) return;
        if (rows.IsEmpty())
            rows.Append();
        else
            rows.Edit();
    };
    bool chosen = false;
    if (fieldName == QLatin1String("ALLKONTO_NR")) {
        const QString konto = TdmKanne::TrimmedText(rows.FieldByName(QStringLiteral("KONTO_NR")));
        if (konto.isEmpty()) throw EAppError(_(QStringLiteral("Määra konto!")));
        // Partner sub-accounts are found by the entry's partner.
        const QString partner = TdmKanne::TrimmedText(m.quKandeHead.FieldByName(QStringLiteral("PART_NIMI")));
        const bool alwaysPartner = !fmEelistused || fmEelistused->cbAlatiKandePartner->isChecked();
        if (m.GetKontoAKGID(konto) == 1 && (text.isEmpty() || alwaysPartner) && !partner.isEmpty())
            text = partner;
        const auto &choose = finders::NamedChoosers().ChoosePartnerAllkontole;
        if (!choose) finders::RaiseChooserNotAvailable(_(QStringLiteral("Allkontode valik")));
        int number = 0;
        QString name;
        if (choose(text, konto, &m.trKanne, number, name) && editing) {
            startRowEdit();
            m.SetReaFieldText(fieldName, QString::number(number));
            chosen = true;
        }
    } else if (fieldName == QLatin1String("ARVE_ID")) {
        if (!editing) return false;
        // The cell shows the reference's number, and that is what is looked up.
        if (!field->IsNull() && field->AsInteger() > 0) text = m.GetArveNimi(field->AsInteger()).trimmed();
        m.ChooseRowViide(text, QString(), false, true);
        chosen = true;
    } else {
        const bool hasList = std::any_of(std::begin(columnHints), std::end(columnHints),
            [&](const TColumnHint &h) { return h.lookup && fieldName == QLatin1String(h.field); });
        if (!dmOtsija || !hasList) return false;
        if (editing) startRowEdit();
        chosen = dmOtsija->LookupField(*field, text, true, &m.trKanne, !editing);
    }
    ShowColumnInfo();
    return chosen;
}

bool TfmKanne::SobibClick()
{
    if (!FModule) return false;
    TMyHourGlass hourglass;
    collectEdits();
    // Posting reads the rows anew, and the grid would begin their row again
    // at its first column; an entry that stays to be mended is mended in the
    // cell the user left.
    const int column = grRead->currentIndex().column();
    FModule->AssertPeriodOpen();
    const int result = FModule->PostKanne(true);
    if (result != 0 && column >= 0 && !grRead->isColumnHidden(column)) {
        const QModelIndex now = grRead->currentIndex();
        if (now.isValid() && now.column() != column) grRead->setCurrentIndex(now.siblingAtColumn(column));
    }
    reportPostResult(result);
    if (result == 0) NotifyLinkedWindows(2);
    UpdateButtons();
    return result == 0;
}

void TfmKanne::closeWithoutQuestion()
{
    FSkipCloseQuery = true;
    if (!FrameWindow()->close()) FSkipCloseQuery = false;
}

void TfmKanne::TyhistaClick()
{
    if (!FModule) {
        closeWithoutQuestion();
        return;
    }
    // Typed rows are not thrown away by a slip of the hand.
    const db::DataSet &rows = FModule->quKandeRead;
    if (entryEditing(GetState()) && rows.Active() && (!rows.IsEmpty() || rows.Modified())
        && ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
               _(QStringLiteral("Kas loobume kande muudatustest?")), ui::mbYesNo)
            != ui::mrYes)
        return;
    if (ProcessMode) {
        const int answer = ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Kas katkestame masskonteerimise ?")), ui::mbYesNoCancel);
        if (answer == ui::mrCancel) return;
        if (answer == ui::mrYes) OwnsModule = true;
    }
    TMyHourGlass hourglass;
    const int result = FModule->CancelKanne(true);
    if (result == 0) {
        lbHint->clear();
        UpdateButtons();
    } else if (result == -11) {
        closeWithoutQuestion();
    } else {
        throw EAppError(_(QStringLiteral("Ootamatu tagastusväärtus funktsioonist %s"))
                            .replace(QLatin1String("%s"), QStringLiteral("Cancel")));
    }
}

void TfmKanne::MuudaClick()
{
    if (!FModule) return;
    TMyHourGlass hourglass;
    FModule->AssertPeriodOpen();
    const int result = FModule->EditKanne();
    QString text;
    switch (result) {
    case -8:
        text = QStringLiteral("KANNE ON STORNEERITUD");
        break;
    case -7:
        text = QStringLiteral("KANNE ON PARANDATUD");
        break;
    case -6:
        text = QStringLiteral("KANNE ON KUSTUTATUD");
        break;
    case -5:
        text = QStringLiteral("KANNE ON TUNDMATU");
        break;
    case -4:
        text = QStringLiteral("KANNE ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?");
        break;
    case -2:
        text = QStringLiteral("OLEMASOLEVAT KANNET EI TOHI REDIGEERIDA");
        break;
    default:
        break;
    }
    if (!text.isEmpty()) ui::messageBox(ui::mtError, ui::titleError(), _(text));
    UpdateButtons();
}

void TfmKanne::KoopiaClick()
{
    if (!FModule) return;
    // The run's entry stays as the run made it: the copy is a new window.
    if (ProcessMode) {
        if (headInt("HEAD_ID") <= 0) return;
        TfmKanne *copy = desktop::OpenEntryCopy(FModule->Main, mdiArea(), headInt("HEAD_ID"), false);
        if (copy && copy->FrameWindow() != copy && FrameWindow() != this)
            copy->FrameWindow()->move(FrameWindow()->pos() + QPoint(20, 20));
        return;
    }
    FModule->CopyCurrentKanne();
    UpdateButtons();
    edKandeKuup->setFocus();
    edKandeKuup->selectAll();
}

void TfmKanne::UusClick()
{
    if (!FModule) return;
    if (entryEditing(GetState())) {
        collectEdits();
        const int result = FModule->PostKanne(true);
        reportPostResult(result);
        UpdateButtons();
        if (result != 0) return;
    }
    if (ProcessMode) {
        closeWithoutQuestion();
        return;
    }
    desktop::OpenNewEntryWindow(FModule->Main, mdiArea());
    if (FModule->CloseKanne(true) == 0) closeWithoutQuestion();
}

void TfmKanne::KustutaClick()
{
    if (!FModule) return;
    const int s = GetState();
    if (s == ksKehtiv || s == ksKustutatud) FModule->AssertPeriodOpen();
    if (s == ksKustutatud) {
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
                _(QStringLiteral("Kas taastame kustutatud kande kehtivuse?")), ui::mbYesNo)
            != ui::mrYes)
            return;
        if (FModule->RestoreKanne() != 0)
            ui::messageBox(
                ui::mtError, ui::titleError(), _(QStringLiteral("Kande taastamine ei õnnestunud")));
        else
            UpdateButtons();
        return;
    }
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Kas soovid kannet kustutada?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    const int result = FModule->DeleteKanne();
    if (result != 0) {
        ui::messageBox(ui::mtError, ui::titleError(), FModule->GetResultText(result));
        UpdateButtons();
        return;
    }
    closeWithoutQuestion();
}

void TfmKanne::KoopiaUuesAknasClick()
{
    if (!FModule || headInt("HEAD_ID") <= 0) return;
    desktop::OpenEntryCopy(FModule->Main, mdiArea(), headInt("HEAD_ID"), false);
}

void TfmKanne::StorneeriClick()
{
    if (!FModule) return;
    // The reversal links carry entry numbers: the one reversed and the one
    // reversing it.
    const int reversal = headInt("PARANDATUD_KANDEGA");
    if (reversal > 0) {
        if (ui::messageBox(ui::mtInformation, ui::titleInformation(),
                _(QStringLiteral("Kanne on juba storneeritud !")) + QLatin1Char('\n')
                    + _(QStringLiteral("Kas näitame stornokannet ?")),
                ui::mbYesNo)
            == ui::mrYes)
            desktop::OpenEntryWindow(FModule->Main, mdiArea(), validHeadIdOf(reversal));
        return;
    }
    const int headId = headInt("HEAD_ID");
    const int kandeNr = headInt("KANDE_NR");
    for (QWidget *w : QApplication::allWidgets()) {
        auto *other = qobject_cast<TfmKanne *>(w);
        if (!other || other == this || !other->isVisible() || other->headInt("PARANDUS_KANDELE") != kandeNr)
            continue;
        if (ui::messageBox(ui::mtInformation, ui::titleInformation(),
                _(QStringLiteral("Kande storneerimine on käimas !")) + QLatin1Char('\n')
                    + _(QStringLiteral("Näitame stornokannet ?")),
                ui::mbYesNo)
            == ui::mrYes) {
            other->FrameWindow()->raise();
            other->FrameWindow()->activateWindow();
        }
        return;
    }
    FModule->AssertPeriodOpen();
    desktop::OpenEntryCopy(FModule->Main, mdiArea(), headId, true);
}

void TfmKanne::KustutaRidaClick()
{
    if (!FModule) return;
    FModule->DeleteRida();
    UpdateButtons();
}

void TfmKanne::EelmineClick()
{
    if (!FModule) return;
    TMyHourGlass hourglass;
    FModule->GotoPrevKanne();
    UpdateButtons();
}

void TfmKanne::JargmineClick()
{
    if (!FModule) return;
    TMyHourGlass hourglass;
    FModule->GotoNextKanne();
    UpdateButtons();
}

void TfmKanne::AjaluguClick()
{
    if (!FModule || !FModule->quKandeHead.Active() || FModule->quKandeHead.IsEmpty()) return;
    const int headId = desktop::ChooseEntryVersion(
        this, registers::CompanyReadOnly() != 0, headInt("KANDE_NR"), &FModule->trKanne);
    if (headId > 0) desktop::OpenEntryVersion(headId);
}

void TfmKanne::KopeeriClick()
{
    if (!dynamic_cast<TdmKanneDesktop *>(FModule)) return;
    desktop::CopyEntryToBuffer(*FModule);
    UpdateButtons();
}

void TfmKanne::AsetaClick()
{
    if (!dynamic_cast<TdmKanneDesktop *>(FModule) || !entryEditing(GetState())
        || !desktop::EntryCopyBufferFull(*FModule))
        return;
    collectEdits();
    desktop::PasteEntryFromBuffer(*FModule);
    FRowsPasted = true;
    UpdateButtons();
    edKandeKuup->setFocus();
    edKandeKuup->selectAll();
}

bool TfmKanne::accrualsAllowed()
{
    if (!FModule || !entryEditing(GetState())) return false;
    const db::DataSet &rows = FModule->quKandeRead;
    return std::fabs(FModule->Summad.Vahe) < 0.0099 && rows.Active() && !rows.Editing() && !rows.IsEmpty();
}

void TfmKanne::AjatamiskandedClick()
{
    collectEdits();
    if (!accrualsAllowed()) return;
    const auto tulemus = desktop::AskAjatamiskanded(*FModule, this);
    // A refused period's entry stays open here, with the reason.
    if (tulemus && tulemus->Tulemus != 0) reportPostResult(tulemus->Tulemus);
    UpdateButtons();
}

void TfmKanne::KatkestaClick()
{
    if (!ProcessMode || !dynamic_cast<TdmKanneDesktop *>(FModule)) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Kas katkestame masskonteerimise ?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    if (!FormCloseQuery()) return;
    // Owning the module, the window ends the run when it goes.
    OwnsModule = true;
    closeWithoutQuestion();
}

void TfmKanne::enterDokKuup()
{
    if (!FModule || !entryEditing(GetState())) return;
    db::DataSet &head = FModule->quKandeHead;
    db::Field *dokKuup = head.FieldByName(QStringLiteral("DOK_KUUP"));
    if (dokKuup->IsNull() || FRowsPasted) {
        if (!head.Editing()) head.Edit();
        dokKuup->setValue(head.FieldByName(QStringLiteral("KANDE_KUUP"))->Value());
        FRowsPasted = false;
    }
    edDokKuup->selectAll();
}

bool TfmKanne::FormCloseQuery()
{
    if (FSkipCloseQuery || !FModule || !entryEditing(GetState())) return true;
    const int answer = ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
        _(QStringLiteral("Andmeid on muudetud, kas salvestame")), ui::mbYesNoCancel);
    if (answer == ui::mrCancel) return false;
    if (answer == ui::mrNo) {
        // Dropped when the window does close: a program end that the user
        // then declines leaves the entry as it was typed.
        FDropOnClose = true;
        return true;
    }
    // A save that failed keeps the window, so the typed entry is not lost
    // and the user sees why.
    collectEdits();
    const int result = FModule->PostKanne(true);
    reportPostResult(result);
    UpdateButtons();
    return result == 0;
}

void TfmKanne::dropEntryOnClose()
{
    if (!FDropOnClose) return;
    FDropOnClose = false;
    if (FModule && entryEditing(GetState())) FModule->CancelKanne(true);
}

void TfmKanne::CloseQueryEnded(bool closing)
{
    if (closing)
        dropEntryOnClose();
    else
        FDropOnClose = false;
}

void TfmKanne::FormClose()
{
    TfmMDIBaas::FormClose();
    dropEntryOnClose();
    if (FModule && OwnsModule) {
        TdmKanne *module = FModule;
        AttachModule(nullptr);
        delete module;
    }
}

// --- the modal window ---------------------------------------------------------

namespace
{

// The dialog the modal entry window runs in: every way of closing it (the
// window's "&Sobib", Esc, the title bar) meets the window's close question.
class TKanneModalDialog : public QDialog
{
public:
    explicit TKanneModalDialog(TfmKanneModal *window)
        : FWindow(window)
    {
    }
    void done(int result) override
    {
        if (FWindow->CloseAllowed()) QDialog::done(result);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        reject();
    }

private:
    TfmKanneModal *FWindow;
};

} // namespace

TfmKanneModal::TfmKanneModal(TdmKanne *module)
    : TfmKanne(nullptr, false, module)
    , FDialog(std::make_unique<TKanneModalDialog>(this))
{
    setObjectName(QStringLiteral("fmKanneModal"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    pnInfo = new QFrame;
    pnInfo->setObjectName(QStringLiteral("pnInfo"));
    auto *info = new QHBoxLayout(pnInfo);
    lbInfo = new QLabel;
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    info->addWidget(lbInfo);
    ClientLayout()->addWidget(pnInfo);
    for (QPushButton *b :
        { btTyhista, btMuuda, btKoopia, btUus, btKustuta, btAjalugu, btEelmine, btJargmine }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    btKustutaRida->setVisible(true);
    if (MainMenu1) MainMenu1->setVisible(false);
    Dokument1->menuAction()->setVisible(false);
    for (QAction *action : Dokument1->actions())
        action->setEnabled(false);

    auto *layout = new QVBoxLayout(FDialog.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    FDialog->setWindowTitle(windowTitle());
    connect(this, &QWidget::windowTitleChanged, FDialog.get(), &QWidget::setWindowTitle);
    UpdateButtons();
}

TfmKanneModal::~TfmKanneModal()
{
    // The dialog holds the window; it must not delete it a second time.
    setParent(nullptr);
    FDialog.reset();
}

void TfmKanneModal::UpdateButtons()
{
    const bool editing = entryEditing(GetState());
    const bool reader = registers::CompanyReadOnly() != 0;
    btSobib->setEnabled(editing && !reader);
    btKustutaRida->setEnabled(editing && !reader);
    UpdateCaption();
}

bool TfmKanneModal::SobibClick()
{
    if (!Module()) return false;
    TMyHourGlass hourglass;
    collectEdits();
    const int result = Module()->PostKanne(true);
    lbHint->setText(result == 0 || result == -15 ? QString() : Module()->GetResultText(result));
    UpdateButtons();
    FDialog->done(ui::mrOk);
    return result == 0;
}

void TfmKanneModal::FormClose()
{
    // Only the settings and the entry the user dropped: the module and the
    // window are the creator's.
    TfmMDIBaas::FormClose();
    dropEntryOnClose();
}

bool TfmKanneModal::CloseAllowed()
{
    bool canClose = false;
    guarded([&] { canClose = FormCloseQuery(); });
    if (canClose) guarded([&] { FormClose(); });
    return canClose;
}

int TfmKanneModal::ShowModal()
{
    return ui::execModal(FDialog.get());
}

namespace desktop
{

namespace
{

TfmKanne *showEntryWindow(
    TdmTolvarMainData &mainData, QMdiArea *area, const std::function<int(TdmKanne &)> &load)
{
    auto module = std::make_unique<TdmKanneDesktop>(mainData);
    TdmKanneDesktop *m = module.get();
    auto *window = new TfmKanne(nullptr, true, module.release());
    try {
        const int result = load(*m);
        if (result < 0)
            throw EAppError(m->LastLoadError.isEmpty() ? m->GetResultText(result) : m->LastLoadError);
    } catch (...) {
        window->OwnsModule = true;
        window->AttachModule(nullptr);
        delete m;
        delete window;
        throw;
    }
    window->ShowInMdiArea(area);
    window->UpdateButtons();
    return window;
}

} // namespace

TfmKanne *OpenNewEntryWindow(TdmTolvarMainData &mainData, QMdiArea *area)
{
    return showEntryWindow(mainData, area, [](TdmKanne &m) { return m.NewKanne(); });
}

TfmKanne *OpenEntryWindow(TdmTolvarMainData &mainData, QMdiArea *area, int headId)
{
    return showEntryWindow(mainData, area, [headId](TdmKanne &m) { return m.LoadKanne(headId); });
}

TfmKanne *OpenEntryCopy(TdmTolvarMainData &mainData, QMdiArea *area, int headId, bool storno)
{
    return showEntryWindow(
        mainData, area, [headId, storno](TdmKanne &m) { return m.CopyKanne(headId, storno); });
}

void InstallRateDialog()
{
    TdmKanneDesktop::InstallKursiKysija([](TdmKanneDesktop::TKursiKysimus &question) {
        TfmPaevaKurss dialog(nullptr);
        dialog.SetDate(question.Kuup);
        dialog._lbValKood->setText(question.ValKood);
        dialog.SetCurrency(question.PValKood, question.JagajaFikseeritud);
        if (ui::execModal(&dialog) != ui::mrOk) return false;
        question.K = dialog.KurssK;
        question.J = dialog.KurssJ;
        return true;
    });
}

void InstallEntryWindows(TdmTolvarMainData &mainData, QMdiArea *area)
{
    SetEntryOpener([&mainData, area](int headId) { OpenEntryWindow(mainData, area, headId); });
    finders::NamedChoosers().ChooseKandeVersioon = [](int kandeNr, bool readOnly, db::Transaction *tr) {
        return ChooseEntryVersion(nullptr, readOnly, kandeNr, tr);
    };
    // The run that made the entry lets go of its module: the window owns it.
    auto naita = [area](TdmKanne &module) {
        auto *window = new TfmKanne(nullptr, true, &module);
        window->ShowInMdiArea(area);
        window->ShowTotals(&module);
    };
    auto paranda = [](TdmKanne &module, int, const QString &info) {
        TfmKanneModal window(&module);
        window.ShowTotals(&module);
        if (!info.isEmpty()) window.lbInfo->setText(info);
        window.ShowModal();
    };
    InstallEntryDialogs(naita, paranda);
    TdmKanneDesktop::InstallEntryWindowShower([area](TdmKanneDesktop &module) {
        auto *window = new TfmKanne(nullptr, module.SingleDocument, &module);
        window->ProcessMode = true;
        // The run goes on once the window is gone, not from inside its going.
        if (!module.SingleDocument)
            window->ClosedEvent = [&module](TfmKanne *) {
                QMetaObject::invokeMethod(
                    &module, [&module] { module.ContinuePostDocuments(); }, Qt::QueuedConnection);
            };
        window->ShowInMdiArea(area);
        window->UpdateButtons();
    });
}

} // namespace desktop
