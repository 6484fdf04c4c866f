/*
 * Puts a toolbar into a report dialog that stores the dialog's parameters as named sets and loads
 * them again. Setup ties it to a report type and to the dialog's list of controls; date edits and
 * setup parameter edits then get the frame's handlers and menus. Such an edit has two forms, a
 * relative keyword or parameter name in edit mode and the resulting value otherwise. The keyword
 * is kept in the edit's tag and the name in its list entry, and RefreshDisplayedValues switches
 * between the forms. The menus act on m_popupEdit, which has to be set before a menu is opened.
 */
#include "common/reportfilters/arumem.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/registers/selectionlists.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QToolBar>
#include <QToolButton>

using reportfilters::Guarded;
using reportfilters::SetTag;
using reportfilters::Tag;

namespace
{

const QString SaveTitle = QStringLiteral("Parameetrite salvestamine");

// The day keywords (tomorrow to the day before yesterday) step by one index
// to the day before; the period keywords come in start/end pairs.
bool isDayKeyword(int keyword)
{
    // In the menus below 2 is today and 3 yesterday. SetRelativePeriod needs this test, since a
    // day is both start and end of its period while a period keyword has its end at the next
    // number.
    return keyword >= 1 && keyword <= 4;
}

QString dateText(const QDate &date)
{
    return DateToText(rtl::toDateTime(date));
}

QAction *tagged(QMenu *menu, const QString &caption, int tag)
{
    QAction *action = menu->addAction(caption);
    action->setData(tag);
    return action;
}

} // namespace

// Without the main data module the queries are made with no database, so the frame can still be
// constructed. Setup uses the module without asking and needs it to exist.
TfrAruParamsMem::TfrAruParamsMem(QWidget *owner)
    : QWidget(owner)
    , trAruMem(dmMainData ? &dmMainData->dbMainData : nullptr)
    , quAruMem(dmMainData ? &dmMainData->dbMainData : nullptr, &trAruMem)
    , quSetupParams(dmMainData ? &dmMainData->dbFirma : nullptr,
          dmMainData ? &dmMainData->Params->trSetupParams : nullptr)
{
    setObjectName(QStringLiteral("frAruParamsMem"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    trAruMem.Params = db::ReadCommittedNoWait();
    quAruMem.Name = QStringLiteral("quAruMem");
    // A set with a null company is general and shown to every company; one with a null chart is
    // shown under every chart of accounts. Both conditions must hold, so a general set tied to
    // another chart stays out of the list.
    quAruMem.setSQL(
        QStringLiteral("select ARU_MEM_ID, ARU_TYYP, ARU_TYYP_SUB, ARU_MEM_NIMI, ARU_MEM_BIN, FIR_KOOD, "
                       "KPLAAN_ID, MADE, MADE_BY\n"
                       "from ARU_MEM\n"
                       "where ARU_TYYP = :ARU_TYYP and (FIR_KOOD = :FIR_KOOD or FIR_KOOD is null)\n"
                       "  and (KPLAAN_ID = :KPLAAN_ID or KPLAAN_ID is null)\n"
                       "order by ARU_MEM_NIMI"));
    // MADE and MADE_BY are selected but missing from the written columns, so saving a set here
    // does not send them. The refresh select reads them along with the rest.
    quAruMem.Update = db::TableUpdateSql(QStringLiteral("ARU_MEM"),
        db::ColumnList("ARU_MEM_BIN,ARU_MEM_ID,ARU_MEM_NIMI,ARU_TYYP,ARU_TYYP_SUB,FIR_KOOD,KPLAAN_ID"),
        { QStringLiteral("ARU_MEM_ID") });
    quAruMem.Update.RefreshSQL = QStringLiteral("select ARU_MEM_ID, ARU_TYYP, ARU_TYYP_SUB, ARU_MEM_NIMI, "
                                                "ARU_MEM_BIN, FIR_KOOD, KPLAAN_ID, MADE, MADE_BY\n"
                                                "from ARU_MEM where ARU_MEM_ID = :ARU_MEM_ID");
    quAruMem.OnNewRecord
        = [this](db::DataSet &ds) { ds.FieldByName(QStringLiteral("ARU_TYYP"))->setAsString(m_reportType); };
    // The key is drawn just before the post, which is why SaveSet can read the id of a new set as
    // soon as Post returns.
    quAruMem.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("ARU_MEM_ID"), QStringLiteral("GEN_ARU_MEM_ID"));
    };
    // Each post or delete is committed at once. The retaining commit keeps the query open, and
    // SaveSet and the set list go on reading it.
    quAruMem.AfterPost = [this](db::DataSet &) { trAruMem.CommitRetaining(); };
    quAruMem.AfterDelete = [this](db::DataSet &) { trAruMem.CommitRetaining(); };

    // The setup parameters live in the company database: the list reads
    // them in the main data module's transaction of the parameters.
    quSetupParams.Name = QStringLiteral("quSetupParams");
    quSetupParams.setSQL(
        QStringLiteral("select PARAM_NAME, PARAM_STR_VALUE from SETUP_PARAMS_VIEW order by PARAM_NAME"));
    quSetupParams.ReadOnly = true;

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    Label1 = new QLabel(QStringLiteral("  Parameetrite komplekt: "), ToolBar1);
    Label1->setObjectName(QStringLiteral("Label1"));
    dblcAruMemValik = new TDBLookupComboBox(ToolBar1);
    dblcAruMemValik->setObjectName(QStringLiteral("dblcAruMemValik"));
    dblcAruMemValik->setToolTip(QStringLiteral("Salvestatud komplekti valik"));
    // The combo lists the rows of quAruMem but holds its choice as a key of its own. The query's
    // cursor need not stand on the chosen set, hence locateSelected.
    dblcAruMemValik->ListSource = &quAruMem;
    dblcAruMemValik->KeyField = QStringLiteral("ARU_MEM_ID");
    dblcAruMemValik->ListField = QStringLiteral("ARU_MEM_NIMI");
    dblcAruMemValik->setMinimumContentsLength(20);
    dblcAruMemValik->OnDropDown = [this](QWidget *) { dblcAruMemValikDropDown(); };
    // activated comes from a choice by the user and not from setKeyValue. SelectSet can therefore
    // change the shown set without loading its parameters over those in the dialog.
    connect(dblcAruMemValik, qOverload<int>(&QComboBox::activated), this,
        [this](int) { Guarded([this] { dblcAruMemValikClick(); }); });

    auto button = [this](const char *name, const QString &text, const QString &hint) {
        auto *b = new QToolButton(ToolBar1);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    tbEdit = button("tbEdit", QStringLiteral("R"), EditHint());
    tbEdit->setCheckable(true);
    tbSave = button("tbSave", QStringLiteral("S"), QStringLiteral("Salvesta"));
    tbAdd = button("tbAdd", QStringLiteral("+"), QStringLiteral("Salvesta uuena"));
    tbDelete = button("tbDelete", QStringLiteral("-"), QStringLiteral("Kustuta"));
    tbSave->setEnabled(false);
    tbAdd->setEnabled(false);
    tbDelete->setEnabled(false);
    connect(tbEdit, &QToolButton::clicked, this, [this] { Guarded([this] { tbEditClick(); }); });
    connect(tbSave, &QToolButton::clicked, this, [this] { Guarded([this] { tbSaveClick(); }); });
    connect(tbAdd, &QToolButton::clicked, this, [this] { Guarded([this] { tbAddClick(); }); });
    connect(tbDelete, &QToolButton::clicked, this, [this] { Guarded([this] { tbDeleteClick(); }); });
    ToolBar1->addWidget(Label1);
    ToolBar1->addWidget(dblcAruMemValik);
    ToolBar1->addWidget(tbEdit);
    ToolBar1->addWidget(tbSave);
    ToolBar1->addWidget(tbAdd);
    ToolBar1->addWidget(tbDelete);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);

    buildMenus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfrAruParamsMem::~TfrAruParamsMem() = default;

QString TfrAruParamsMem::EditHint()
{
    return QStringLiteral("Redigeeri (ettevalmistus salvestamiseks)");
}

QString TfrAruParamsMem::ViewHint()
{
    return QStringLiteral("Vaata (loobu redigeerimisest)");
}

void TfrAruParamsMem::buildMenus()
{
    popKuupValik = new QMenu(this);
    popKuupValik->setObjectName(QStringLiteral("popKuupValik"));
    connect(popKuupValik, &QMenu::aboutToShow, this, [this] { Guarded([this] { popKuupValikPopup(); }); });

    mnuPerioodiValik = popKuupValik->addMenu(QStringLiteral("Perioodi valik"));
    mnuPerioodiValik->setObjectName(QStringLiteral("mnuPerioodiValik"));
    mnuJooksev = mnuPerioodiValik->addMenu(QStringLiteral("Jooksev"));
    mnuJooksev->setObjectName(QStringLiteral("mnuJooksev"));
    mnuEelmine = mnuPerioodiValik->addMenu(QStringLiteral("Eelmine"));
    mnuEelmine->setObjectName(QStringLiteral("mnuEelmine"));
    mnuYleEelmine = mnuPerioodiValik->addMenu(QStringLiteral("Üle-eelmine"));
    mnuYleEelmine->setObjectName(QStringLiteral("mnuYleEelmine"));
    mnuYleEelmine->menuAction()->setVisible(false);
    const struct {
        QMenu *menu;
        const char *caption;
        int tag;
    } periods[] = {
        { mnuJooksev, "kuupäev (täna)", 2 },
        { mnuJooksev, "nädal", 5 },
        { mnuJooksev, "kuu", 11 },
        { mnuJooksev, "kvartal", 23 },
        { mnuJooksev, "aasta", 17 },
        { mnuEelmine, "kuupäev (eile)", 3 },
        { mnuEelmine, "nädal", 7 },
        { mnuEelmine, "kuu", 13 },
        { mnuEelmine, "kvartal", 25 },
        { mnuEelmine, "aasta", 19 },
        { mnuYleEelmine, "aasta", 21 },
    };
    for (const auto &p : periods)
        tagged(p.menu, QString::fromUtf8(p.caption), p.tag);
    // The submenus are connected one by one and not through mnuPerioodiValik, because the year
    // menus under it code their tags differently and go to another handler.
    for (QMenu *menu : { mnuJooksev, mnuEelmine, mnuYleEelmine })
        connect(menu, &QMenu::triggered, this,
            [this](QAction *item) { Guarded([&] { OnMenuPerioodiValik(item); }); });

    // A year, its months, and the spans from January to each month but the
    // last; FillYearMenu gives them their captions and tags.
    for (QMenu *&year : mnuAastad) {
        // The loop variable is a reference, so the new menu lands in mnuAastad. FillYearMenu finds
        // the actions by position: the year at 0, months at 1 to 12, the separator at 13, spans
        // from 14.
        year = mnuPerioodiValik->addMenu(QString());
        year->addAction(QString());
        for (int month = 1; month <= 12; ++month)
            year->addAction(QString());
        year->addSeparator();
        for (int month = 1; month <= 11; ++month)
            year->addAction(QString());
        connect(year, &QMenu::triggered, this,
            [this](QAction *item) { Guarded([&] { OnMnuAastaKuuClick(item); }); });
    }

    mnuKuupValik = popKuupValik->addMenu(QStringLiteral("Kuupäeva valik"));
    mnuKuupValik->setObjectName(QStringLiteral("mnuKuupValik"));
    tagged(mnuKuupValik, QStringLiteral("Täna"), 2);
    tagged(mnuKuupValik, QStringLiteral("Eile"), 3);
    QMenu *current = mnuKuupValik->addMenu(QStringLiteral("Jooksva"));
    QMenu *previous = mnuKuupValik->addMenu(QStringLiteral("Eelmise"));
    QMenu *beforePrevious = mnuKuupValik->addMenu(QStringLiteral("Üleeelmise"));
    beforePrevious->menuAction()->setVisible(false);
    const struct {
        QMenu *menu;
        const char *caption;
        int start;
    } days[] = {
        { current, "nädala", 5 },
        { current, "kuu", 11 },
        { current, "kvartali", 23 },
        { current, "aasta", 17 },
        { previous, "nädala", 7 },
        { previous, "kuu", 13 },
        { previous, "kvartali", 25 },
        { previous, "aasta", 19 },
        { beforePrevious, "aasta", 21 },
    };
    // A period's end keyword is its start keyword plus one: the current month gives 11 for "algus"
    // and 12 for "lõpp".
    for (const auto &d : days) {
        QMenu *span = d.menu->addMenu(QString::fromUtf8(d.caption));
        tagged(span, QStringLiteral("algus"), d.start);
        tagged(span, QStringLiteral("lõpp"), d.start + 1);
    }
    // One connection is enough here, since a QMenu also reports the actions triggered in its
    // submenus.
    connect(mnuKuupValik, &QMenu::triggered, this,
        [this](QAction *item) { Guarded([&] { OnMenuKuupValik(item); }); });
    mnuKalendrist = popKuupValik->addAction(QStringLiteral("Kalendrist..."));
    mnuKalendrist->setObjectName(QStringLiteral("mnuKalendrist"));
    mnuKalendrist->setData(0);
    connect(mnuKalendrist, &QAction::triggered, this,
        [this] { Guarded([this] { OnMenuKuupValik(mnuKalendrist); }); });

    popSetupParamValik = new QMenu(this);
    popSetupParamValik->setObjectName(QStringLiteral("popSetupParamValik"));
    mnuSetupParamValik = popSetupParamValik->addAction(QStringLiteral("Seadistusparameetri valik..."));
    mnuSetupParamValik->setObjectName(QStringLiteral("mnuSetupParamValik"));
    connect(mnuSetupParamValik, &QAction::triggered, this,
        [this] { Guarded([this] { OnMenuSetupParamValik(); }); });
}

// --- binding ------------------------------------------------------------------------------

void TfrAruParamsMem::Setup(
    const QString &reportType, TSaveCompList *controls, ChangeCallback onEditModeChanged)
{
    // A second call with the same report type does nothing, whatever else is passed. The control
    // list is kept by pointer and not copied, so it must stay alive while the frame is in use.
    // Edits are bound before the sets are read.
    if (reportType == m_reportType) return;
    m_reportType = reportType;
    m_controls = controls;
    m_onEditModeChanged = std::move(onEditModeChanged);
    bindEdits();

    quAruMem.Close();
    quAruMem.ParamByName(QStringLiteral("ARU_TYYP")).setAsString(reportType);
    quAruMem.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(dmMainData->CompanyCode.trimmed());
    quAruMem.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(dmMainData->ChartId.trimmed());
    quAruMem.Open();
    dblcAruMemValik->reloadList();
}

// Kind 1 marks a date edit and kind 2 a setup parameter edit; other kinds, and controls that are
// no line edits, keep the behaviour the dialog gave them.
void TfrAruParamsMem::bindEdits()
{
    if (!m_controls) return;
    for (int i = 0; i < m_controls->ControlCount(); ++i) {
        TSaveCompInfo *entry = m_controls->Controls(i);
        auto *edit = qobject_cast<QLineEdit *>(entry->Control.data());
        if (!edit) continue;
        if (entry->Kind == 1) {
            // The frame's handlers replace what the dialog bound.
            disconnect(edit, &QLineEdit::editingFinished, nullptr, nullptr);
            // textChanged also fires when code sets the text. So each new text drops the keyword,
            // and code that sets a keyword must set the text first and the tag after it.
            connect(edit, &QLineEdit::textChanged, this, [this, edit] { OnKuupEditManualChange(edit); });
            connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { Guarded([&] { OnKuupEditExitCheck(edit); }); });
            if (auto *withButton = dynamic_cast<TEditBtn *>(edit)) {
                withButton->OnBtnClick
                    = [this](QObject *sender) { Guarded([&] { OnKuupEditBtnClick(sender); }); };
            } else {
                edit->setContextMenuPolicy(Qt::CustomContextMenu);
                disconnect(edit, &QWidget::customContextMenuRequested, nullptr, nullptr);
                connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint &pos) {
                    m_popupEdit = edit;
                    popKuupValik->popup(edit->mapToGlobal(pos));
                });
            }
        } else if (entry->Kind == 2) {
            edit->setContextMenuPolicy(Qt::CustomContextMenu);
            disconnect(edit, &QWidget::customContextMenuRequested, nullptr, nullptr);
            connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint &pos) { OnSetupParamContextPopup(edit, pos); });
            // textEdited fires for typing but not for setText, so the name in the entry survives
            // when the frame itself swaps name and value.
            connect(edit, &QLineEdit::textEdited, this, [this, edit] { OnSetupParamEditManualChange(edit); });
        }
    }
}

// --- the sets ------------------------------------------------------------------------------

int TfrAruParamsMem::GetSelectedSetId() const
{
    const QVariant key = dblcAruMemValik->KeyValue();
    return key.isNull() ? 0 : key.toInt();
}

// Changes the shown set without loading it; 0 or less clears the choice. Deleting is possible
// outside edit mode with a set chosen, a rule that dblcAruMemValikClick and SetEditMode apply as
// well.
void TfrAruParamsMem::SelectSet(int id)
{
    if (id > 0 && id == GetSelectedSetId()) return;
    dblcAruMemValik->setKeyValue(id > 0 ? QVariant(id) : QVariant());
    tbDelete->setEnabled(!m_editMode && id > 0);
}

// Moves the query to the set chosen in the combo. selectedName and selectedIsGeneral read the
// current row, so they may be called after this has returned true.
bool TfrAruParamsMem::locateSelected()
{
    const int id = GetSelectedSetId();
    return id > 0 && quAruMem.Active() && quAruMem.Locate(QStringLiteral("ARU_MEM_ID"), id);
}

QString TfrAruParamsMem::selectedName() const
{
    return quAruMem.FieldByName(QStringLiteral("ARU_MEM_NIMI"))->AsString();
}

bool TfrAruParamsMem::selectedIsGeneral() const
{
    return quAruMem.FieldByName(QStringLiteral("FIR_KOOD"))->AsString().trimmed().isEmpty();
}

void TfrAruParamsMem::dblcAruMemValikDropDown()
{
    FitLookupDropDownRows(dblcAruMemValik);
}

// Loads the chosen set into the dialog. The stored text is split at line ends with or without a
// carriage return. The loaded texts may be keywords or parameter names, so the refresh is told to
// parse them, which also restores tags and names for later mode changes.
void TfrAruParamsMem::dblcAruMemValikClick()
{
    if (locateSelected()) {
        const QString lines = quAruMem.FieldByName(QStringLiteral("ARU_MEM_BIN"))->AsString();
        m_controls->LoadFromStrings(
            lines.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts));
        RefreshDisplayedValues(true);
    }
    tbDelete->setEnabled(!m_editMode && GetSelectedSetId() > 0);
}

// A set of the company may be changed by its users, a general one by an administrator. On success
// the query stands on the set, which the callers rely on for its name and for deleting.
bool TfrAruParamsMem::CanModifySet(bool warn)
{
    if (!locateSelected()) return false;
    if (!selectedIsGeneral() || (dmMainData && dmMainData->UserIsAdmin)) return true;
    if (warn)
        ui::messageBox(ui::mtWarning, ui::titleError(),
            QStringLiteral("Parameetrite komplekt '") + selectedName() + QStringLiteral("' on üldine.")
                + QStringLiteral("\r\n") + QStringLiteral("Muutmine ja kustutamine on keelatud!"),
            ui::mbOK);
    return false;
}

// Saves the dialog's parameters as a new set or over the chosen one. A new set from an ordinary
// user belongs to the company and its chart. An administrator who answers yes to the first
// question makes it general, and is then asked whether to tie it to the chart; no to the first
// question gives a company set. Cancelling any question leaves before the query is touched.
void TfrAruParamsMem::SaveSet(bool asNew)
{
    QString name;
    bool general = false;
    bool withChart = true;
    const QString chart = dmMainData->ChartId.trimmed();
    if (asNew) {
        if (!MyInputQuery(SaveTitle, QStringLiteral("Sisestage uuele parameetrite komplektile nimi"), name))
            return;
        name = name.trimmed();
        if (name.isEmpty()) return;
        if (dmMainData->UserIsAdmin) {
            const int answer = ui::messageBox(ui::mtConfirmation, SaveTitle,
                QStringLiteral("Salvestame uue parameetrite komplekti '") + name
                    + QStringLiteral("' üldkasutatavana?"),
                ui::mbYesNoCancel, ui::mbNo);
            if (answer == ui::mrCancel) return;
            general = answer == ui::mrYes;
            if (general) {
                const int chartAnswer = ui::messageBox(ui::mtConfirmation, SaveTitle,
                    QStringLiteral("Seome uue parameetrite komplekti '") + name
                        + QStringLiteral("' kontoplaaniga ") + chart + QStringLiteral("?"),
                    ui::mbYesNoCancel);
                if (chartAnswer == ui::mrCancel) return;
                withChart = chartAnswer == ui::mrYes;
            }
        }
    } else {
        if (!CanModifySet(true)) return;
        const QString question = QStringLiteral("Kirjutame ")
            + (selectedIsGeneral() ? QStringLiteral("üldise ") : QString())
            + QStringLiteral("parameetrite komplekti '") + selectedName() + QStringLiteral("' üle?");
        if (ui::messageBox(ui::mtConfirmation, SaveTitle, question, ui::mbOKCancel) != ui::mrOk) return;
    }

    // The save buttons are enabled in edit mode, so the controls are collected while they show
    // parameter names and not the values of the moment.
    QStringList lines;
    m_controls->SaveToStrings(lines, false, false);
    if (asNew) {
        quAruMem.Append();
        if (!general)
            quAruMem.FieldByName(QStringLiteral("FIR_KOOD"))->setAsString(dmMainData->CompanyCode.trimmed());
        if (withChart) quAruMem.FieldByName(QStringLiteral("KPLAAN_ID"))->setAsString(chart);
    } else {
        locateSelected();
        quAruMem.Edit();
    }
    try {
        // The name is empty when a set is overwritten, and the stored name then stays as it is.
        if (!name.isEmpty()) quAruMem.FieldByName(QStringLiteral("ARU_MEM_NIMI"))->setAsString(name);
        quAruMem.FieldByName(QStringLiteral("ARU_MEM_BIN"))->setAsString(lines.join(QStringLiteral("\r\n")));
        quAruMem.Post();
    } catch (...) {
        // Takes the query out of its insert or edit state, so a failed post leaves no half-written
        // row; the error still goes on to the caller.
        quAruMem.Cancel();
        throw;
    }
    // The id is read before the combo reloads, and the reload comes before SelectSet so that a new
    // set is in the list when its key is chosen. Leaving edit mode last enables deleting for it.
    const int id = quAruMem.FieldByName(QStringLiteral("ARU_MEM_ID"))->AsInteger();
    dblcAruMemValik->reloadList();
    SelectSet(id);
    SetEditMode(false);
}

void TfrAruParamsMem::tbSaveClick()
{
    SaveSet(GetSelectedSetId() <= 0);
}

void TfrAruParamsMem::tbAddClick()
{
    SaveSet(true);
}

void TfrAruParamsMem::tbDeleteClick()
{
    // CanModifySet does more than ask: it puts the query on the chosen set, and Delete removes the
    // row the query stands on.
    if (GetSelectedSetId() <= 0 || !CanModifySet(true)) return;
    const QString question = QStringLiteral("Kustutame ")
        + (selectedIsGeneral() ? QStringLiteral("üldise ") : QString())
        + QStringLiteral("parameetrite komplekti '") + selectedName() + QStringLiteral("'?");
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbOKCancel) != ui::mrOk) return;
    quAruMem.Delete();
    dblcAruMemValik->reloadList();
    SelectSet(0);
}

// --- modes -----------------------------------------------------------------------------------

void TfrAruParamsMem::tbEditClick()
{
    SetEditMode(!m_editMode);
}

// The mode changes before the refresh, because the refresh reads it to choose the form of each
// text. The callback comes last, when the edits and buttons already match the new mode.
void TfrAruParamsMem::SetEditMode(bool on)
{
    if (on == m_editMode) {
        tbEdit->setChecked(on);
        return;
    }
    m_editMode = on;
    tbEdit->setChecked(on);
    tbEdit->setToolTip(on ? ViewHint() : EditHint());
    tbSave->setEnabled(on);
    tbAdd->setEnabled(on);
    tbDelete->setEnabled(!on && GetSelectedSetId() > 0);
    RefreshDisplayedValues(false);
    if (m_onEditModeChanged) m_onEditModeChanged(this);
}

void TfrAruParamsMem::setEditText(QLineEdit *edit, const QString &text)
{
    // The change events clear what the frame keeps beside the text; the
    // caller puts it back.
    if (edit->text() != text) edit->setText(text);
}

// With parse the texts are taken as just loaded, and keywords and names are found in them. Without
// it, as on a mode change, a date edit relies on its tag, since a shown date no longer tells which
// keyword it came from. Empty edits are passed over.
void TfrAruParamsMem::RefreshDisplayedValues(bool parse)
{
    if (!m_controls) return;
    for (int i = 0; i < m_controls->ControlCount(); ++i) {
        TSaveCompInfo *entry = m_controls->Controls(i);
        auto *edit = qobject_cast<QLineEdit *>(entry->Control.data());
        if (!edit) continue;
        const QString text = edit->text().trimmed();
        if (text.isEmpty()) continue;
        if (entry->Kind == 1) {
            const int keyword = parse ? FindRelativeDateKeyword(text) : Tag(edit);
            if (keyword != 0) setEditText(edit, RelativeDateText(keyword, !m_editMode));
            // Has to follow setEditText, whose change event has just set the tag to 0.
            SetTag(edit, keyword);
        } else if (entry->Kind == 2) {
            // Take a parameter LAOKONTO with the value 1510. Loading its name outside edit mode
            // stores the name in the entry and shows 1510. Entering edit mode skips this lookup,
            // as 1510 is no name, and the stored name is shown. On leaving, the text is looked up
            // again, because another name may have been typed meanwhile.
            if (parse || !m_editMode) {
                QString value;
                entry->SetupParamName
                    = dmMainData->Params->GetParamStr(text, value, QString()) ? text : QString();
            }
            const QString name = entry->SetupParamName;
            if (m_editMode) {
                if (!name.isEmpty()) setEditText(edit, name);
            } else {
                QString value;
                if (dmMainData->Params->GetParamStr(text, value, QString()))
                    setEditText(edit, value.trimmed());
            }
            entry->SetupParamName = name;
        }
    }
}

// --- relative dates ----------------------------------------------------------------------------

QLineEdit *TfrAruParamsMem::FindPairedDateEdit(QWidget *edit, bool nextGroup) const
{
    if (!m_controls) return nullptr;
    const TSaveCompInfo *own = m_controls->FindControl(edit);
    if (!own || own->Kind <= 0 || own->Role <= 0) return nullptr;
    // Role 1 is the start and 2 the end of a period, and the comparison period is one group
    // higher. From the start in group 1, nextGroup false leads to the end in group 1, and true to
    // the start in group 2. Kinds must match, so a date is not paired with another sort of edit.
    const int role = nextGroup ? own->Role : (own->Role == 1 ? 2 : 1);
    const int group = own->Group + (nextGroup ? 1 : 0);
    for (int i = 0; i < m_controls->ControlCount(); ++i) {
        const TSaveCompInfo *entry = m_controls->Controls(i);
        if (entry == own || entry->Kind != own->Kind || entry->Group != group || entry->Role != role)
            continue;
        return qobject_cast<QLineEdit *>(entry->Control.data());
    }
    return nullptr;
}

// Puts the two edits in order whichever of them the menu was opened on. An edit without a role or
// partner has no period, and the result is false.
bool TfrAruParamsMem::GetPeriodEdits(QWidget *edit, QLineEdit *&start, QLineEdit *&end) const
{
    start = end = nullptr;
    const TSaveCompInfo *own = m_controls ? m_controls->FindControl(edit) : nullptr;
    if (!own || own->Role <= 0) return false;
    QLineEdit *partner = FindPairedDateEdit(edit, false);
    if (!partner) return false;
    auto *self = qobject_cast<QLineEdit *>(edit);
    start = own->Role == 1 ? self : partner;
    end = own->Role == 1 ? partner : self;
    return start && end;
}

void TfrAruParamsMem::SetRelativeDate(QLineEdit *edit, int keyword)
{
    if (!edit || keyword <= 0) return;
    setEditText(edit, RelativeDateText(keyword, !m_editMode));
    SetTag(edit, keyword);
}

// Fills the period and, if the dialog has one, the comparison period before it. For the current
// month, 11, the edits get 11 and 12 and the comparison 13 and 14, the previous month. For today,
// 2, both edits get 2 and both comparison edits 3.
void TfrAruParamsMem::SetRelativePeriod(QLineEdit *edit, int keyword)
{
    QLineEdit *start = nullptr;
    QLineEdit *end = nullptr;
    if (!GetPeriodEdits(edit, start, end)) return;
    const bool day = isDayKeyword(keyword);
    SetRelativeDate(start, keyword);
    SetRelativeDate(end, day ? keyword : keyword + 1);
    if (QLineEdit *comparisonStart = FindPairedDateEdit(start, true)) {
        SetRelativeDate(comparisonStart, day ? keyword + 1 : keyword + 2);
        if (QLineEdit *comparisonEnd = FindPairedDateEdit(comparisonStart, false))
            SetRelativeDate(comparisonEnd, day ? keyword + 1 : keyword + 3);
    }
}

// Runs each time the menu is about to show. Periods are offered for an edit with a partner, and
// the year menus are filled anew, counting back from the current year.
void TfrAruParamsMem::popKuupValikPopup()
{
    QLineEdit *start = nullptr;
    QLineEdit *end = nullptr;
    const bool period = GetPeriodEdits(m_popupEdit, start, end);
    mnuPerioodiValik->menuAction()->setVisible(period);
    if (!period) return;
    const int year = Today().year();
    for (int i = 0; i < int(mnuAastad.size()); ++i)
        FillYearMenu(mnuAastad[size_t(i)], year - i);
}

// Gives the actions their captions and the tags OnMnuAastaKuuClick decodes. For 2024 the whole
// year is 202400, March is 202403, and January to May is -202405, where the minus sign marks a
// span from the start of the year.
void TfrAruParamsMem::FillYearMenu(QMenu *menu, int year)
{
    const QList<QAction *> items = menu->actions();
    menu->setTitle(QString::number(year));
    if (items.isEmpty()) return;
    items[0]->setText(QString::number(year));
    items[0]->setData(year * 100);
    for (int month = 1; month <= 12 && month < items.size(); ++month) {
        items[month]->setText(QStringLiteral("%1.%2").arg(year).arg(month, 2, 10, QLatin1Char('0')));
        items[month]->setData(year * 100 + month);
    }
    if (items.size() <= 13) return;
    const int first = items[13]->isSeparator() ? 14 : 13;
    for (int i = 1; first + i - 1 < items.size(); ++i) {
        QAction *item = items[first + i - 1];
        item->setText(QStringLiteral("%1.01-%1.%2").arg(year).arg(i, 2, 10, QLatin1Char('0')));
        item->setData(-(year * 100) - i);
    }
}

void TfrAruParamsMem::OnMnuAastaKuuClick(QAction *item)
{
    if (!item || item->isSeparator()) return;
    int tag = item->data().toInt();
    // The sign is read before it is dropped. 202403 then splits into year 2024 and month 3; a
    // remainder of 0 stands for the whole year.
    const bool cumulative = tag < 0;
    tag = std::abs(tag);
    const int month = tag % 100;
    const int year = tag / 100;
    QLineEdit *start = nullptr;
    QLineEdit *end = nullptr;
    if (!GetPeriodEdits(m_popupEdit, start, end)) return;

    // The day before the first of the next month, which gets leap years and December right: for
    // February 2024 it is 1 March less a day, the 29th.
    auto monthEnd = [](int y, int m) { return QDate(y, m, 1).addMonths(1).addDays(-1); };
    QDate from, to, compareFrom, compareTo;
    if (cumulative) {
        from = QDate(year, 1, 1);
        to = monthEnd(year, month);
        compareFrom = QDate(year - 1, 1, 1);
        compareTo = monthEnd(year - 1, month);
    } else if (month == 0) {
        from = QDate(year, 1, 1);
        to = QDate(year, 12, 31);
        compareFrom = QDate(year - 1, 1, 1);
        compareTo = QDate(year - 1, 12, 31);
    } else {
        from = QDate(year, month, 1);
        to = monthEnd(year, month);
        // A single month is compared with the month before it, not with last year's: March 2024
        // with 1 to 29 February 2024. Years and spans are compared with the year before.
        compareFrom = from.addMonths(-1);
        compareTo = from.addDays(-1);
    }
    // Explicit dates: the change events leave the edits without keywords.
    start->setText(dateText(from));
    end->setText(dateText(to));
    if (QLineEdit *comparisonStart = FindPairedDateEdit(start, true)) {
        comparisonStart->setText(dateText(compareFrom));
        if (QLineEdit *comparisonEnd = FindPairedDateEdit(comparisonStart, false))
            comparisonEnd->setText(dateText(compareTo));
    }
}

// Changes the one edit the menu was opened on, not its partner. A date from the calendar is a
// fixed one, so the keyword is cleared after the picker.
void TfrAruParamsMem::OnMenuKuupValik(QAction *item)
{
    if (!item || !m_popupEdit) return;
    if (item == mnuKalendrist) {
        if (dmMainData) dmMainData->DatePickers->PickDateForControl(m_popupEdit);
        SetTag(m_popupEdit, 0);
        return;
    }
    const int keyword = item->data().toInt();
    if (keyword != 0) SetRelativeDate(m_popupEdit, keyword);
}

void TfrAruParamsMem::OnMenuPerioodiValik(QAction *item)
{
    if (item) SetRelativePeriod(m_popupEdit, item->data().toInt());
}

// --- hooks on the dialog's edits ------------------------------------------------------------------

void TfrAruParamsMem::OnKuupEditManualChange(QLineEdit *edit)
{
    SetTag(edit, 0);
}

// Works on typed text when the edit is left; one with a tag is already settled. Keyword text
// becomes a relative date, and other text is completed by ExpandDateText and set again if that
// changed it.
void TfrAruParamsMem::OnKuupEditExitCheck(QLineEdit *edit)
{
    if (!edit || edit->text().trimmed().isEmpty() || Tag(edit) != 0) return;
    const int keyword = FindRelativeDateKeyword(edit->text().trimmed());
    if (keyword > 0) {
        SetRelativeDate(edit, keyword);
        return;
    }
    const QString expanded = dmMainData->ExpandDateText(edit->text());
    if (expanded != edit->text()) edit->setText(expanded);
}

void TfrAruParamsMem::OnKuupEditBtnClick(QObject *sender)
{
    auto *edit = qobject_cast<QLineEdit *>(sender);
    if (!edit) return;
    m_popupEdit = edit;
    popKuupValik->popup(edit->mapToGlobal(QPoint(0, edit->height())));
}

// The custom menu policy turns off the edit's own menu, so outside edit mode the standard one is
// made and shown here. It belongs to the caller and deletes itself when closed.
void TfrAruParamsMem::OnSetupParamContextPopup(QLineEdit *edit, const QPoint &pos)
{
    if (m_editMode) {
        m_popupEdit = edit;
        popSetupParamValik->popup(edit->mapToGlobal(pos));
        return;
    }
    QMenu *standard = edit->createStandardContextMenu();
    standard->setAttribute(Qt::WA_DeleteOnClose);
    standard->popup(edit->mapToGlobal(pos));
}

// An empty name means nothing was chosen, and the edit stays as it was. The name goes into the
// text and the entry alike, so leaving and entering edit mode can bring it back.
void TfrAruParamsMem::OnMenuSetupParamValik()
{
    if (!m_popupEdit || !m_controls) return;
    const QString name = ChooseSetupParam(m_popupEdit->text());
    if (name.isEmpty()) return;
    m_popupEdit->setText(name);
    if (TSaveCompInfo *entry = m_controls->FindControl(m_popupEdit)) entry->SetupParamName = name;
}

void TfrAruParamsMem::OnSetupParamEditManualChange(QLineEdit *edit)
{
    if (!m_controls) return;
    if (TSaveCompInfo *entry = m_controls->FindControl(edit)) entry->SetupParamName.clear();
}

QString TfrAruParamsMem::ChooseSetupParam(const QString &text)
{
    // Reopened for each choice, so that parameters changed since the last one are listed as they
    // are now.
    quSetupParams.Close();
    quSetupParams.Open();
    TfmLihtValikuList list(window(), &quSetupParams, QStringLiteral("Seadistusparameetrid"),
        QStringLiteral("PARAM_NAME"), QStringLiteral("PARAM_NAME"), text.trimmed(), false, QString());
    if (ui::execModal(&list) != ui::mrOk) return QString();
    return list.ResultCode.trimmed();
}

// --- layout ---------------------------------------------------------------------------------

void TfrAruParamsMem::FrameResize()
{
    // Never lower than the choice of sets; the choice takes the toolbar's
    // width that the label and the buttons leave.
    const int lowest = dblcAruMemValik->sizeHint().height() + 5;
    if (height() < lowest) setMinimumHeight(lowest);
    dblcAruMemValik->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}
