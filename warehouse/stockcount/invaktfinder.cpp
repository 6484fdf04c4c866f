/*
 * Finds stock count acts and opens the chosen one, and warns that an article is being counted. The
 * finder turns its search fields into conditions and named parameters in BuildQuery,
 * SetQueryParams binds those parameters, and AfterRunQuery tidies the grid of the result. The
 * finders built here use the same dataset from the warehouses module, and Instance remembers the
 * last one built, so the warning and the menu command can reuse it. The warning's details button
 * fills that finder with the article and warehouse and runs it. InstallInvAktFinder hooks both
 * windows into the program.
 */
#include "warehouse/stockcount/invaktfinder.h"

#include "common/dbcore/country.h"
#include "common/dbcore/preferences.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/warehouses.h"
#include "common/shell/datasetfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/sqltextparam.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/stockcount/invaktopen.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

constexpr int kInvFinderArticleKind = 9;

// The literals hold UTF-8 letters such as ä, so they are decoded explicitly before the lookup. The
// lookup happens on each call, not once at start-up.
QString invFinderText(const char *text)
{
    return _(QString::fromUtf8(text));
}

// Throws when the data module or its warehouses part is absent, so callers use the reference
// without a check of their own.
TWarehousesModule &invFinderWarehouses()
{
    if (!dmLaduMainData || !dmLaduMainData->Warehouses)
        throw EAppError(invFinderText("Laoandmete moodul puudub"));
    return *dmLaduMainData->Warehouses;
}

// The act head with its warehouse and its shortage and surplus documents.
const char *const kInvFinderSelect
    = "SELECT INV_PAIS.ARV_KUUP, OMA_LADU.NIMI AS OMA_LADU_NIMI, INV_PAIS.INV_NIMI, INV_PAIS.KINNITATUD,\n"
      "  INV_PAIS.INV_TYYP, INV_PAIS.MADE, INV_PAIS.MADE_BY,\n"
      "  LH1.DOK_NR AS PUUDU_DOK_NR, LH2.DOK_NR AS YLE_DOK_NR,\n"
      "  INV_PAIS.INV_PAIS_ID, INV_PAIS.OMA_LADU_ID, INV_PAIS.PUUDU_L_DOK_ID, INV_PAIS.YLE_L_DOK_ID,\n"
      "  LH1.DOK_TYYP_KOOD AS PUUDU_DOK_TYYP, LH1.STATE AS PUUDU_DOK_STATE,\n"
      "  LH2.DOK_TYYP_KOOD AS YLE_DOK_TYYP, LH2.STATE AS YLE_DOK_STATE,\n"
      "  INV_PAIS.DELETED, INV_PAIS.DELETED_BY\n"
      "FROM INV_PAIS\n"
      "JOIN OMA_LADU ON OMA_LADU.OMA_LADU_ID = INV_PAIS.OMA_LADU_ID\n"
      "LEFT JOIN L_DOK_HEAD LH1 ON LH1.L_DOK_HEAD_ID = INV_PAIS.PUUDU_L_DOK_ID\n"
      "LEFT JOIN L_DOK_HEAD LH2 ON LH2.L_DOK_HEAD_ID = INV_PAIS.YLE_L_DOK_ID";

// These columns stay in the select although the user doesn't see them: StoreSelection, for one,
// reads INV_PAIS_ID from the current row.
const char *const kInvFinderHidden[] = { "INV_PAIS_ID", "OMA_LADU_ID", "PUUDU_L_DOK_ID", "YLE_L_DOK_ID",
    "PUUDU_DOK_TYYP", "PUUDU_DOK_STATE", "YLE_DOK_TYYP", "YLE_DOK_STATE", "DELETED", "DELETED_BY" };

// Runs a handler of the warning; an error is shown and the warning stays.
void invFinderGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        ui::showCurrentException();
    }
}

// The main window is preferred as parent; the fallback counts only while there is none.
QWidget *invFinderOwner(QWidget *fallback)
{
    if (fmMainLadu) return fmMainLadu;
    return fallback;
}

} // namespace

// --- the finder -----------------------------------------------------------------------------

TfmOtsiInvAktList::TfmOtsiInvAktList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmOtsiInvAktList::TfmOtsiInvAktList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

TfmOtsiInvAktList::~TfmOtsiInvAktList()
{
    // A finder built later may have taken Instance over, so it is cleared only when it still
    // points here.
    if (Instance == this) Instance = nullptr;
    // The grid's model watches the shared dataset, which outlives the window.
    SetDataSet(nullptr);
}

void TfmOtsiInvAktList::build()
{
    setObjectName(QStringLiteral("fmOtsiInvAktList"));
    setWindowTitle(invFinderText("Otsi inventuuriakt"));
    btOk->setText(invFinderText("&Ava"));

    auto *area = new QWidget(SearchArea());
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    SearchArea()->layout()->addWidget(area);
    // Each logical column takes two grid columns, caption then field: column 1 puts the caption in
    // grid column 2 and the field in 3.
    const auto place = [&](const char *caption, QWidget *field, int row, int column) {
        auto *label = new QLabel(invFinderText(caption), area);
        label->setBuddy(field);
        grid->addWidget(label, row, column * 2);
        grid->addWidget(field, row, column * 2 + 1);
    };

    edInvNimi = new QLineEdit(area);
    edInvNimi->setObjectName(QStringLiteral("edInvNimi"));
    place("Inv.nimi:", edInvNimi, 0, 0);
    edKuupaev = new QLineEdit(area);
    edKuupaev->setObjectName(QStringLiteral("edKuupaev"));
    place("Arvestuskuup:", edKuupaev, 1, 0);
    cbLadu = new TDBLookupComboBox(area);
    cbLadu->setObjectName(QStringLiteral("cbLadu"));
    cbLadu->KeyField = QStringLiteral("OMA_LADU_ID");
    cbLadu->ListField = QStringLiteral("NIMI");
    cbLadu->OnDropDown = &FitLookupDropDownRows;
    cbLadu->OnKeyDown = &ClearLookupOnDeleteKey;
    cbLadu->setMinimumWidth(160);
    place("Ladu:", cbLadu, 0, 1);
    edArtikkel = new TEditBtn(area);
    edArtikkel->setObjectName(QStringLiteral("edArtikkel"));
    edArtikkel->OnBtnClick = [this](QObject *) { Guarded([this] { edArtikkelBtnClick(); }); };
    place("Artikkel:", edArtikkel, 1, 1);

    auto *states = new QHBoxLayout;
    const auto stateBox = [&](QCheckBox *&box, const char *name, const char *caption) {
        box = new QCheckBox(invFinderText(caption), area);
        box->setObjectName(QLatin1String(name));
        states->addWidget(box);
        // box is a reference to the member pointer, and capturing it by value copies the pointer
        // as it stands now. The assignment above must therefore come first.
        connect(box, &QCheckBox::toggled, this, [this, box] { SearchChanged(box); });
    };
    stateBox(cbPooleli, "cbPooleli", "Näita: Pooleli");
    stateBox(cbKinnitatud, "cbKinnitatud", "Kinnitatud");
    stateBox(cbTyhistatud, "cbTyhistatud", "Tühistatud");
    states->addStretch();
    grid->addLayout(states, 2, 0, 1, 4);

    // textChanged also fires for setText, so codes filled in by edArtikkelBtnClick or
    // ShowArticleActs count as a changed search too. The cast gives the braced list a single
    // element type, which the loop needs.
    for (QLineEdit *edit : { edInvNimi, edKuupaev, static_cast<QLineEdit *>(edArtikkel) })
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { SearchChanged(edit); });
    // A typed code is no longer the article the hint named.
    connect(edArtikkel, &QLineEdit::textEdited, this, [this] { edArtikkel->setToolTip(QString()); });
    // QComboBox emits activated for a user's choice, not when code changes the index.
    connect(cbLadu, qOverload<int>(&QComboBox::activated), this, [this] { SearchChanged(cbLadu); });

    TWarehousesModule &warehouses = invFinderWarehouses();
    cbLadu->ListSource = &warehouses.quOmaLaod;
    SetDataSet(&warehouses.quOtsiInvAkt);
    reloadWarehouses();
    // The base set its buttons up before this class existed.
    UpdateButtons();
    // Set last, so an exception earlier in build, such as a missing warehouses module, doesn't
    // leave Instance pointing at a half-built window.
    Instance = this;
}

// Does nothing while the warehouse query is closed. It is called again after each query and on
// show because the query may be opened after the finder was built.
void TfmOtsiInvAktList::reloadWarehouses()
{
    if (cbLadu->ListSource && cbLadu->ListSource->Active()) cbLadu->reloadList();
}

// Every condition with a placeholder also adds its value to m_params, and the two must stay in
// step, since SetQueryParams looks each name up in the query. The list is emptied first so that
// values of the previous search don't linger.
void TfmOtsiInvAktList::BuildQuery(QStringList &sqlLines)
{
    m_params.clear();
    QStringList conditions;
    const QString date = edKuupaev->text().trimmed();
    // The parentheses keep whatever the date filter expands to as one term among the ANDs.
    if (!date.isEmpty())
        conditions << QStringLiteral("(")
                + FilterTextToParamSQL(date, QStringLiteral("INV_PAIS.ARV_KUUP"), true, fvkDate, false,
                    QStringLiteral("KUUP"), m_params)
                + QStringLiteral(")");
    bool warehouseOk = false;
    const int warehouse = cbLadu->KeyText().trimmed().toInt(&warehouseOk);
    // An empty or non-numeric key fails the conversion and leaves the warehouse unrestricted.
    if (warehouseOk) {
        conditions << QStringLiteral("INV_PAIS.OMA_LADU_ID = :OMA_LADU_ID");
        m_params << TFilterParam { QStringLiteral("OMA_LADU_ID"), warehouse };
    }
    // Not trimmed, unlike the date and the article, so spaces are part of the text looked for.
    const QString name = edInvNimi->text();
    if (!name.isEmpty()) {
        const QString collate = GetCollateClause(GetDataSet());
        conditions << QStringLiteral("INV_PAIS.INV_NIMI ")
                + (collate.isEmpty() ? QString() : collate + QLatin1Char(' ')) + QStringLiteral("CONTAINING ")
                + SqlTextParam(QStringLiteral("INV_NIMI"), name);
        m_params << TFilterParam { QStringLiteral("INV_NIMI"), name };
    }
    // No box ticked is treated as all three ticked. The blockers stop the toggled signals, which
    // would otherwise report a changed search while the query is being built.
    if (!cbPooleli->isChecked() && !cbKinnitatud->isChecked() && !cbTyhistatud->isChecked()) {
        const QSignalBlocker a(cbPooleli), b(cbKinnitatud), c(cbTyhistatud);
        cbPooleli->setChecked(true);
        cbKinnitatud->setChecked(true);
        cbTyhistatud->setChecked(true);
    }
    // With all boxes ticked no state condition is added. With Pooleli and Tühistatud the result is
    // (KINNITATUD=0 OR KINNITATUD IS NULL OR KINNITATUD=2); without the parentheses the AND terms
    // would bind to just one side of an OR.
    if (!(cbPooleli->isChecked() && cbKinnitatud->isChecked() && cbTyhistatud->isChecked())) {
        QStringList states;
        if (cbPooleli->isChecked())
            states << QStringLiteral("INV_PAIS.KINNITATUD=0 OR INV_PAIS.KINNITATUD IS NULL");
        if (cbKinnitatud->isChecked()) states << QStringLiteral("INV_PAIS.KINNITATUD=1");
        if (cbTyhistatud->isChecked()) states << QStringLiteral("INV_PAIS.KINNITATUD=2");
        conditions << QStringLiteral("(") + states.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    }
    const QString article = edArtikkel->text().trimmed();
    // EXISTS lists an act once however many readings it has of the article, where a join would
    // repeat it. Readings marked deleted don't count.
    if (!article.isEmpty()) {
        conditions << QStringLiteral("EXISTS (SELECT 1 FROM INV_READ IR WHERE IR.INV_PAIS_ID = "
                                     "INV_PAIS.INV_PAIS_ID AND IR.ART_ID = ")
                + SqlTextParam(QStringLiteral("ART_ID"), article)
                + QStringLiteral(" AND IR.DELETED IS NULL)");
        m_params << TFilterParam { QStringLiteral("ART_ID"), article };
    }

    sqlLines = QString::fromLatin1(kInvFinderSelect).split(QLatin1Char('\n'));
    // The first condition opens the WHERE and the rest continue it: a warehouse and an article
    // give WHERE INV_PAIS.OMA_LADU_ID = ... followed by AND EXISTS (...). With no conditions the
    // ORDER BY follows the joins directly.
    for (int i = 0; i < conditions.size(); ++i)
        sqlLines << (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + conditions.at(i);
    sqlLines << QStringLiteral("ORDER BY INV_PAIS.ARV_KUUP, INV_PAIS.OMA_LADU_ID");
}

void TfmOtsiInvAktList::SetQueryParams(db::Query &query)
{
    for (const TFilterParam &p : m_params)
        query.ParamByName(p.name).setValue(p.value);
}

// Does nothing unless the dataset is open; a listed column that the result lacks is skipped.
void TfmOtsiInvAktList::AfterRunQuery()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    for (const char *name : kInvFinderHidden)
        if (db::Field *field = ds->FindField(QLatin1String(name))) field->Visible = false;
    reloadWarehouses();
}

// Everything is reset before the dataset is looked at, so an empty or closed list leaves
// ChosenActId at 0, which AcceptSelection takes as nothing chosen.
void TfmOtsiInvAktList::StoreSelection()
{
    ChosenActId = 0;
    ChosenActName.clear();
    ChosenActType = 0;
    ResultCode.clear();
    ResultName.clear();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ChosenActId = ds->FieldByName(QStringLiteral("INV_PAIS_ID"))->AsInteger();
    ChosenActName = ds->FieldByName(QStringLiteral("INV_NIMI"))->AsString();
    ChosenActType = ds->FieldByName(QStringLiteral("INV_TYYP"))->AsInteger();
    ResultCode = QString::number(ChosenActId);
    ResultName = ChosenActName;
}

void TfmOtsiInvAktList::AcceptSelection()
{
    StoreSelection();
    // Without an act no modal result is set, so the finder stays open.
    if (ChosenActId <= 0) return;
    // The act is opened before the result is set; if opening throws, the finder isn't closed as
    // accepted.
    OpenInvAkt(ChosenActId, ChosenActType);
    SetModalResult(ui::mrOk);
}

void TfmOtsiInvAktList::CancelSelection()
{
    ResultCode.clear();
    ResultName.clear();
    SetModalResult(ui::mrCancel);
}

void TfmOtsiInvAktList::RegisterSortSettings()
{
    AddSaveControl(this, QString(), QString());
    for (QCheckBox *box : { cbPooleli, cbKinnitatud, cbTyhistatud })
        AddSaveControl(box, QString(), QStringLiteral("false"));
    AddSaveControl(edKuupaev, QStringLiteral("KUUPAEV"), QString());
    AddSaveControl(edInvNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(cbLadu, QStringLiteral("LADU"), QString());
    AddSaveControl(edArtikkel, QStringLiteral("ART_ID"), QString());
}

// Clearing the field from code doesn't emit textEdited, so the article hint has to be emptied
// here.
void TfmOtsiInvAktList::ClearSearch()
{
    TfmListTransBaas::ClearSearch();
    edArtikkel->setToolTip(QString());
    SearchChanged(btPuhasta);
}

// Without a preferences object the search settings keep their section; otherwise
// SaveStockCountSearch decides, and an empty name is returned when it is off.
QString TfmOtsiInvAktList::GetSettingsSection()
{
    const bool keep = !ProgramPreferences() || ProgramPreferences()->SaveStockCountSearch;
    return keep ? QStringLiteral("INV_OTSING") : QString();
}

// Adding, deleting and editing are not offered from this list, and ShowEditForm accordingly just
// answers cancel.
void TfmOtsiInvAktList::UpdateButtons()
{
    for (QPushButton *button : { btLias, btKustuta, btMuuda })
        button->setVisible(false);
}

int TfmOtsiInvAktList::ShowEditForm()
{
    return ui::mrCancel;
}

void TfmOtsiInvAktList::ShowArticleActs(const QString &artCode, int warehouseId)
{
    // Must come before the fields are set, or it would wipe them; it also drops conditions left
    // from an earlier search in a reused finder.
    ClearSearch();
    edArtikkel->setText(artCode);
    cbLadu->setKeyValue(warehouseId);
    cbPooleli->setChecked(true);
    RunQuery(false);
}

void TfmOtsiInvAktList::edArtikkelBtnClick()
{
    if (!dmOtsija) return;
    int intKey = 0;
    QString name, e1, e2, e3;
    const QString code = dmOtsija->FindByKind(kInvFinderArticleKind, edArtikkel->text(), GetTransaction(),
        intKey, name, true, false, e1, e2, e3, nullptr, QString());
    // No article chosen: the typed text and its hint stay as they were.
    if (code.isEmpty()) return;
    edArtikkel->setText(code);
    // setText above emits textChanged but not textEdited, so the handler that clears the hint
    // doesn't interfere with the name set here.
    edArtikkel->setToolTip(name);
}

void TfmOtsiInvAktList::showEvent(QShowEvent *event)
{
    // The acts are edited in their own windows, never in the list.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    reloadWarehouses();
    TfmListTransBaas::showEvent(event);
}

// Returns the existing finder, ignoring owner, or builds one whose build step records it in
// Instance for the next call. Callers must not assume a fresh window: earlier search values may
// still be in it.
TfmOtsiInvAktList *KeptInvAktFinder(QWidget *owner)
{
    if (TfmOtsiInvAktList::Instance) return TfmOtsiInvAktList::Instance;
    auto *finder = TfmListBaas::NewList<TfmOtsiInvAktList>(owner);
    try {
        // dmLaduMainData can be dereferenced here because build has already gone through
        // invFinderWarehouses, which throws when it is null.
        finder->SetTransaction(&dmLaduMainData->trOtsiInvAkt);
        finder->RegisterMode = false;
        finder->SetReadOnly(0);
    } catch (...) {
        // The destructor also resets Instance, so a finder that failed its set-up isn't handed out
        // later.
        delete finder;
        throw;
    }
    return finder;
}

// --- the warning ----------------------------------------------------------------------------

TfmArtInventuurisTeade::TfmArtInventuurisTeade(
    QWidget *owner, const QString &artName, int warehouseId, const QString &artCode)
    : QDialog(owner)
    , ArtCode(artCode)
    , WarehouseId(warehouseId)
{
    setObjectName(QStringLiteral("fmArtInventuurisTeade"));
    // The dialog frees itself on closing, so it must be created with new and not touched
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(invFinderText("Hoiatus"));
    // For code A1 and name Polt the untranslated text reads: Artikkel A1: 'Polt' on inventuuris!
    lbTeade = new QLabel(invFinderText("Artikkel ") + artCode + QStringLiteral(": '") + artName
            + invFinderText("' on inventuuris!"),
        this);
    lbTeade->setObjectName(QStringLiteral("lbTeade"));
    lbTeade->setWordWrap(true);
    btOK = new QPushButton(invFinderText("&OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btDetailid = new QPushButton(invFinderText("Detailid..."), this);
    btDetailid->setObjectName(QStringLiteral("btDetailid"));
    // Keeps Enter on btOK even when this button has the focus; QDialog would otherwise make a
    // focused button the default.
    btDetailid->setAutoDefault(false);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(
        btDetailid, &QPushButton::clicked, this, [this] { invFinderGuarded([this] { btDetailidClick(); }); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTeade);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btDetailid);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

void TfmArtInventuurisTeade::btDetailidClick()
{
    TfmOtsiInvAktList *finder = nullptr;
    {
        TMyHourGlass wait;
        // Opened before the finder is built or filled, so that the combo has its warehouse rows
        // when ShowArticleActs sets the key.
        invFinderWarehouses().quOmaLaod.Open();
        finder = KeptInvAktFinder(invFinderOwner(this));
        finder->ShowArticleActs(ArtCode, WarehouseId);
    }
    // Runs outside the block above, so the hourglass is gone before the finder waits for the user.
    // The warning itself stays open beneath it.
    ui::execModal(finder);
}

// --- the program's commands -----------------------------------------------------------------

void InstallInvAktFinder()
{
    TLaduFrame::InstallCommand(QStringLiteral("mnuAvaInventuurClick"), [](TLaduFrame &main) {
        TWarehousesModule &warehouses = invFinderWarehouses();
        warehouses.quOmaLaod.Open();
        // A finder that is already there, for instance one left by the warning's details button,
        // is shown again with its current search instead of building a second one.
        if (TfmOtsiInvAktList::Instance) {
            ui::execModal(TfmOtsiInvAktList::Instance);
            return;
        }
        ShowListForm([&main] { return new TfmOtsiInvAktList(&main); }, &dmLaduMainData->trOtsiInvAkt, false,
            0, true, false);
    });
    warehouse::TdmLDokDesktop::SetStockCountNoticeShower(
        [](const QString &artId, const QString &name, int warehouse) {
            QWidget *owner = invFinderOwner(QApplication::activeWindow());
            // The argument order differs from the callback's: the name goes before the warehouse
            // and the code comes last. Both texts are strings, so a swap would still compile.
            ui::execModal(new TfmArtInventuurisTeade(owner, name, warehouse, artId));
        });
}
