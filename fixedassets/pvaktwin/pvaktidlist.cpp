/*
 * Shows the acts of fixed assets as a searchable list, sends them to posting, and asks for the day
 * and components of a new act. The list window turns its filter fields into named conditions on
 * the shared act dataset, and a later window reads those conditions back into its fields. Opening
 * an act or a card goes through the callbacks in pvaktwin::Services(), so this code does not
 * depend on the windows that open. Posting builds an act module for each row it handles and
 * reloads the data only after the loop. The dialog closes as accepted only with a readable day and
 * at least one ticked component.
 */
#include "fixedassets/pvaktwin/pvaktidlist.h"

#include "common/dbcore/country.h"
#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/datasetfilter.h"
#include "common/finders/filtertext.h"
#include "common/shell/conversions.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/pvaktwin/pvaktwin.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The open list window, or null. The constructor sets it, the destructor clears it and ShowActList
// uses it to find the window again; it does not own the window.
TfmPvAktidList *TfmPvAktidList::Instance = nullptr;

namespace
{

// The captions of the grid's columns.
const struct {
    // Field name in the act query. A name the result lacks is skipped when captions are set, so a
    // row here without its field does no harm.
    const char *field;
    // Untranslated UTF-8 caption; it is turned into a QString and translated each time it is
    // applied, not when the table is built.
    const char *label;
} kColumns[] = {
    { "PV_AKT_HEAD_ID", "AktID" },
    { "DOK_KUUP", "Kuupäev" },
    { "PV_AKTI_LIIK", "AktiLiik" },
    { "PV_ID", "PvID" },
    { "PV_NIMI", "PõhivaraNimi" },
    { "SELGITUS", "AktiSelgitus" },
    { "PV_ARVELE_MAHA", "PvArveleMaha" },
    { "TEH_LIIK_KOOD", "TehLiik" },
    { "MADE", "Koostatud" },
    { "MADE_BY", "Koostaja" },
    { "DELETED", "Kustutatud" },
    { "DELETED_BY", "Kustutaja" },
    { "KANDE_HEAD_ID", "KandeID" },
};

// An act needs posting when its kind has a posting description and it has
// no entry, or no valid version of its entry made since the act was.
const char *const kVajaKonteerida
    = "(PV_AKT_HEAD.KANDE_HEAD_ID IS NULL OR PV_AKT_HEAD.KANDE_HEAD_ID>0 AND NOT EXISTS(select KH1.HEAD_ID "
      "from KANDE_HEAD KH1 where KH1.KANDE_NR = (SELECT KH2.KANDE_NR FROM KANDE_HEAD KH2 WHERE "
      "KH2.HEAD_ID=PV_AKT_HEAD.KANDE_HEAD_ID) and KH1.STATE = 0 and "
      "KH1.MADE>=COALESCE(PV_AKT_HEAD.MADE, PV_AKT_HEAD.LAST_MOD))) AND EXISTS (SELECT TEH_LIIK_KOOD FROM "
      "TEH_LIIK WHERE TEH_LIIK.TEH_LIIK_KOOD=PV_AKT_HEAD.TEH_LIIK_KOOD AND TEH_LIIK.KONT_ID IS NOT NULL)";

// Reads an integer of the current row. A closed or empty dataset, an unknown field and a null
// value all give 0, so callers can treat 0 as "no such row or key" without checking each case.
int rowInt(const db::DataSet *ds, const char *name)
{
    if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
    const db::Field *f = ds->FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Puts a label and its edit side by side and moves the insert position past both. With at = 1 the
// label goes to 1, the edit to 2, and at becomes 3. Inserting by position, not appending, keeps
// whatever the row already held to the right of the filter fields.
template <class T>
T *filterEdit(QWidget *panel, QHBoxLayout *row, int &at, const QString &label, T *edit, const char *name)
{
    auto *l = new QLabel(label, panel);
    l->setBuddy(edit);
    row->insertWidget(at++, l);
    edit->setObjectName(QLatin1String(name));
    row->insertWidget(at++, edit);
    return edit;
}

} // namespace

// Builds the window, then restores the filter and runs the first search. The order matters: the
// controls must exist before the stored conditions are read into them, and ApplyFilter must come
// last because it wipes those conditions and writes them again from the controls.
TfmPvAktidList::TfmPvAktidList(QWidget *owner)
    : TfmMDIListBaas(owner)
{
    Instance = this;
    setObjectName(QStringLiteral("fmPvAktidList"));
    setWindowTitle(_("Põhivara aktid"));
    // The cast is unchecked: the base window's filter panel must have a horizontal box layout, and
    // the same holds for the button panel further down.
    auto *filterRow = static_cast<QHBoxLayout *>(panFilter->layout());
    int at = 0;
    auto *filterLabel = new QLabel(_("&Filter:"), panFilter);
    filterRow->insertWidget(at++, filterLabel);
    edDOK_KUUP = filterEdit(panFilter, filterRow, at, _("Kuupäev:"), new QLineEdit(panFilter), "edDOK_KUUP");
    edID = filterEdit(panFilter, filterRow, at, _("ID:"), new QLineEdit(panFilter), "edID");
    // The accelerator of the general filter label leads to the ID field, although the date field
    // stands before it in the row.
    filterLabel->setBuddy(edID);
    edPV_ID = new TEditBtn(panFilter);
    edPV_ID->setToolTip(_("Põhivara ID või nimeosa"));
    filterEdit(panFilter, filterRow, at, _("Põhivara:"), edPV_ID, "edPV_ID");
    dblPV_AKTI_LIIK = new QComboBox(panFilter);
    filterEdit(panFilter, filterRow, at, _("Liik:"), dblPV_AKTI_LIIK, "dblPV_AKTI_LIIK");
    // The act kinds of the asset data module; its empty entry is all kinds.
    db::DataSet &kinds = dmPohiVarad->tamPvAktiLiigid;
    // The kinds dataset belongs to the data module and may already be open, so it is opened only
    // when closed. The loop below leaves it at its end.
    if (!kinds.Active()) kinds.Open();
    for (kinds.First(); !kinds.Eof(); kinds.Next()) {
        const db::Field *key = kinds.FieldByName(QStringLiteral("PV_AKTI_LIIK"));
        // The kind's number travels as the item's data. A null key becomes an invalid QVariant,
        // which ApplyFilter takes as no restriction on the kind.
        dblPV_AKTI_LIIK->addItem(kinds.FieldByName(QStringLiteral("NIMI"))->AsString(),
            key->IsNull() ? QVariant() : QVariant(key->AsInteger()));
    }
    cbAinultKehtivad = new QCheckBox(_("Ainult kehtivad"), panFilter);
    cbAinultKehtivad->setObjectName(QStringLiteral("cbAinultKehtivad"));
    cbAinultKehtivad->setToolTip(_("Ainult kehtivad aktid"));
    cbAinultKehtivad->setChecked(true);
    filterRow->insertWidget(at++, cbAinultKehtivad);
    cbVajaKonteerida = new QCheckBox(_("Vaja konteerida"), panFilter);
    cbVajaKonteerida->setObjectName(QStringLiteral("cbVajaKonteerida"));
    cbVajaKonteerida->setToolTip(_("Ainult konteerimist vajavad"));
    filterRow->insertWidget(at++, cbVajaKonteerida);
    // The clicked signal comes from the user's clicks and not from setChecked, so the constructor
    // calls the handler itself after restoring the boxes.
    connect(cbAinultKehtivad, &QCheckBox::clicked, this,
        [this] { guarded([this] { cbAinultKehtivadClick(); }); });
    AttachFilterEdit(edDOK_KUUP);
    AttachFilterEdit(edID);
    AttachFinderEdit(edPV_ID, pvfinder::kPohiVara);
    AttachFilterEdit(dblPV_AKTI_LIIK);
    // What was typed is no longer what the finder chose.
    connect(edPV_ID, &QLineEdit::textEdited, edPV_ID, [this] { edPV_ID->setToolTip(QString()); });

    // Acts are neither added nor deleted from this list, and the edit button serves to open one.
    // UpdateButtons also keeps the two hidden buttons disabled.
    btLisa->setVisible(false);
    btKustuta->setVisible(false);
    btMuuda->setText(_("Ava"));
    btMuuda->setToolTip(_("Ava dokument  F3"));
    msepAvaDokBefore->setVisible(true);
    mnuAvaDokument->setVisible(true);
    Avaphivarakaart1 = Dokument1->addAction(_("Ava põhivara kaart"));
    Avaphivarakaart1->setObjectName(QStringLiteral("Avaphivarakaart1"));
    connect(Avaphivarakaart1, &QAction::triggered, this,
        [this] { guarded([this] { Avaphivarakaart1Click(); }); });
    auto *buttonRow = static_cast<QHBoxLayout *>(panButtons->layout());
    btKonteeri = new QPushButton(_("Konteeri"), panButtons);
    btKonteeri->setObjectName(QStringLiteral("btKonteeri"));
    btKonteeriKoik = new QPushButton(_("Konteeri kõik"), panButtons);
    btKonteeriKoik->setObjectName(QStringLiteral("btKonteeriKoik"));
    for (QPushButton *b : { btKonteeri, btKonteeriKoik })
        buttonRow->addWidget(b);
    connect(btKonteeri, &QPushButton::clicked, this, [this] { guarded([this] { btKonteeriClick(false); }); });
    connect(
        btKonteeriKoik, &QPushButton::clicked, this, [this] { guarded([this] { btKonteeriClick(true); }); });

    db::DataSet &list = dmPohiVarad->quOtsiPvAkt;
    SetMasterDataSet(&list);
    SetGridReadOnly(true);
    // The dataset is not owned by this window and either may go first. The token lets the
    // destructor tell whether there is still a dataset to remove the observer from.
    m_listLife = list.lifeToken();
    // Opened sets the captions on the fresh fields; Titled does it through titleColumns, which
    // also brings the grid model's columns into line.
    m_observer = list.addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Opened)
            for (const auto &c : kColumns)
                if (db::Field *f = MasterDataSet()->FindField(QLatin1String(c.field)))
                    f->DisplayLabel = _(QString::fromUtf8(c.label));
        if (event == db::DataEvent::Opened)
            if (db::Field *f = MasterDataSet()->FindField(QStringLiteral("PV_NIMI_2"))) f->Visible = false;
        if (event == db::DataEvent::Titled) titleColumns();
    });

    // The list shows the conditions it was left with.
    TMySQLDataSetFilter *filter = GetDataSetFilter(&list);
    QString text, description;
    if (filter->GetCondition(QStringLiteral("PV_AKT_HEAD_ID"), text, description)) edID->setText(text);
    text.clear();
    if (filter->GetCondition(QStringLiteral("DOK_KUUP"), text, description)) edDOK_KUUP->setText(text);
    text.clear();
    if (filter->GetCondition(QStringLiteral("PV_ID"), text, description)) {
        edPV_ID->setText(text);
        edPV_ID->setToolTip(description.isEmpty() ? _("Põhivara ID või nimeosa") : description);
    }
    text.clear();
    if (filter->GetCondition(QStringLiteral("PV_AKTI_LIIK"), text, description)) {
        // The stored text "3" is looked up as the number 3, the type the items carry. A kind no
        // longer in the box gives -1 and leaves the selection as it is.
        const int index = dblPV_AKTI_LIIK->findData(text.toInt());
        if (index >= 0) dblPV_AKTI_LIIK->setCurrentIndex(index);
    }
    text.clear();
    if (filter->GetCondition(QStringLiteral("PV_AKT_KEHTIV"), text, description))
        cbAinultKehtivad->setChecked(text == QLatin1String("1"));
    text.clear();
    if (filter->GetCondition(QStringLiteral("VAJA_KONTEERIDA"), text, description))
        cbVajaKonteerida->setChecked(text == QLatin1String("1"));
    // Needed before the search: if the restored state is "not only valid", this clears and
    // disables the posting box, so ApplyFilter reads a consistent pair.
    cbAinultKehtivadClick();
    ApplyFilter();
    titleColumns();
}

TfmPvAktidList::~TfmPvAktidList()
{
    // The asset data module may have gone first, at the program's end.
    if (m_observer >= 0 && !m_listLife.expired()) MasterDataSet()->removeObserver(m_observer);
    // Clears the pointer only if it still names this window, so a list made later keeps its own
    // registration.
    if (Instance == this) Instance = nullptr;
}

// Captions and the hidden second-language name, each time the act dataset
// opens anew.
void TfmPvAktidList::titleColumns()
{
    // Also reached through the observer, so the dataset may be missing or closed here; then there
    // are no fields to label.
    db::DataSet *list = MasterDataSet();
    if (!list || !list->Active()) return;
    for (const auto &c : kColumns)
        if (db::Field *f = list->FindField(QLatin1String(c.field)))
            f->DisplayLabel = _(QString::fromUtf8(c.label));
    if (db::Field *f = list->FindField(QStringLiteral("PV_NIMI_2"))) f->Visible = false;
    MasterModel()->syncColumns();
}

// Keeps the rule that "needs posting" can be ticked only together with "only valid". It changes
// the boxes alone; the rows change at the next ApplyFilter.
void TfmPvAktidList::cbAinultKehtivadClick()
{
    const bool kehtivad = cbAinultKehtivad->isChecked();
    cbVajaKonteerida->setEnabled(kehtivad);
    if (!kehtivad) cbVajaKonteerida->setChecked(false);
}

// Rebuilds the whole filter from the controls. Starting from an empty set is what makes a cleared
// field drop its condition. Each condition keeps the typed text, for restoring the field later,
// beside the SQL that does the selecting. Returns what the filter's Apply reports.
bool TfmPvAktidList::ApplyFilter()
{
    db::DataSet *list = MasterDataSet();
    if (!list) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(list);
    filter->ResetConditions();
    const QString id = edID->text();
    // A field with only blanks adds no condition. The brackets keep the generated expression one
    // unit when it is joined with the others.
    if (!id.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("PV_AKT_HEAD_ID"), id, QString(),
            QLatin1Char('(')
                + FilterTextToSQL(id, QStringLiteral("PV_AKT_HEAD.PV_AKT_HEAD_ID"), false, fvkInteger)
                + QLatin1Char(')'));
    const QString asset = edPV_ID->text();
    // The text decides the column: one accepted as numeric is matched against PV_ID, while "auto"
    // becomes PV_NIMI CONTAINING 'auto', a substring search. QuoteLiteral makes the typed text an
    // SQL literal.
    if (!asset.trimmed().isEmpty()) {
        // Ids are numbers; anything else is a part of the asset's name.
        const QString condition = IsNumericFilterText(asset) ? QLatin1Char('(')
                + FilterTextToSQL(asset, QStringLiteral("PV_AKT_HEAD.PV_ID"), false, fvkInteger)
                + QLatin1Char(')')
                                                             : QStringLiteral("POHIVARA.PV_NIMI ")
                + GetCollateClause(list) + QStringLiteral(" CONTAINING ") + db::QuoteLiteral(asset);
        filter->SetCondition(QStringLiteral("PV_ID"), asset, edPV_ID->toolTip(), condition);
    }
    const QString date = edDOK_KUUP->text();
    if (!date.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("DOK_KUUP"), date, QString(),
            QLatin1Char('(') + FilterTextToSQL(date, QStringLiteral("PV_AKT_HEAD.DOK_KUUP"), true, fvkDate)
                + QLatin1Char(')'));
    const QVariant kind = dblPV_AKTI_LIIK->currentData();
    if (kind.isValid() && !kind.isNull())
        filter->SetCondition(QStringLiteral("PV_AKTI_LIIK"), QString::number(kind.toInt()),
            dblPV_AKTI_LIIK->currentText(), QStringLiteral("PV_AKT_HEAD.PV_AKTI_LIIK=%1").arg(kind.toInt()));
    const bool kehtivad = cbAinultKehtivad->isChecked();
    // Set even when unticked, with empty SQL: it then restricts nothing, but the stored "0" lets
    // the next window restore the box as unticked instead of falling back to its ticked default.
    filter->SetCondition(QStringLiteral("PV_AKT_KEHTIV"),
        kehtivad ? QStringLiteral("1") : QStringLiteral("0"), QString(),
        kehtivad ? QStringLiteral("PV_AKT_HEAD.DELETED IS NULL") : QString());
    const bool vaja = cbVajaKonteerida->isChecked();
    // The SQL takes effect only with both boxes ticked; the "1" or "0" is stored for restoring
    // either way. An act whose KANDE_HEAD_ID is 0 or negative does not meet this condition, since
    // only null and positive values are looked at.
    filter->SetCondition(QStringLiteral("VAJA_KONTEERIDA"), vaja ? QStringLiteral("1") : QStringLiteral("0"),
        QString(), kehtivad && vaja ? QLatin1String(kVajaKonteerida) : QString());
    // Only what is valid is posted: a deleted act's entry is gone with it.
    btKonteeri->setEnabled(kehtivad);
    btKonteeriKoik->setEnabled(kehtivad);
    const bool applied = filter->Apply();
    // A first search finds the dataset still closed and opens it here; it stays closed when the
    // filter could not be applied.
    if (applied && !list->Active()) list->Open();
    return applied;
}

void TfmPvAktidList::UpdateButtons(db::DataSetState state)
{
    // The base class goes first, because it sets the states that the two lines below override.
    TfmMDIListBaas::UpdateButtons(state);
    btLisa->setEnabled(false);
    btKustuta->setEnabled(false);
}

// Hands the dataset itself to the opener, which reads the act from its current row. The argument
// is ignored, and the result is true even when there was no row or no opener installed.
bool TfmPvAktidList::OpenDocument(bool)
{
    db::DataSet *list = MasterDataSet();
    if (list && list->Active() && !list->IsEmpty() && pvaktwin::Services().OpenAct)
        pvaktwin::Services().OpenAct(*list);
    return true;
}

void TfmPvAktidList::Avaphivarakaart1Click()
{
    const int pvId = rowInt(MasterDataSet(), "PV_ID");
    if (pvId != 0 && pvaktwin::Services().OpenCard) pvaktwin::Services().OpenCard(pvId, 0);
}

// Posts the current act, or with koik every listed act from the first row on. Returns whether at
// least one was posted, even if others failed or the user stopped midway. For three acts of which
// the second fails, answering yes goes on to the third and answering no leaves just the first
// posted.
bool TfmPvAktidList::btKonteeriClick(bool koik)
{
    db::DataSet *list = MasterDataSet();
    if (!list || !list->Active()) return false;
    TMyHourGlassSQL wait;
    if (koik) list->First();
    if (list->IsEmpty()) return false;
    bool posted = false;
    while (!list->Eof()) {
        // Both values are read from the row before the act's module is made; kind 2 needs a module
        // class of its own.
        const int id = rowInt(list, "PV_AKT_HEAD_ID");
        const int kind = rowInt(list, "PV_AKTI_LIIK");
        QString error;
        try {
            // Each act in a module and a unit of work of its own: one that
            // fails leaves those posted before it posted.
            std::unique_ptr<TdmPvAkt> akt = kind == 2
                ? std::make_unique<TdmPvAktYmberH>(*dmTolvarMainData, *dmPohiVarad, dmOtsija)
                : std::make_unique<TdmPvAkt>(*dmTolvarMainData, *dmPohiVarad, dmOtsija);
            akt->AktiID = id;
            akt->Open(false);
            if (akt->Konteeri(&error)) posted = true;
        } catch (const std::exception &e) {
            error = ui::exceptionText(e).text;
        }
        // A refusal reported by Konteeri and an exception arrive here as the same kind of text. A
        // single act only gets a warning; in a full run the user decides whether to go on.
        if (!error.isEmpty()) {
            error = _("Tekkis viga: ") + error;
            if (!koik) {
                ui::messageBox(ui::mtWarning, Caption(), error, ui::mbOK);
                break;
            }
            if (ui::messageBox(ui::mtWarning, Caption(),
                    error + QStringLiteral("\r\n\r\n") + _("Kas jätkame?"), ui::mbYesNo)
                != ui::mrYes)
                break;
        }
        if (!koik) break;
        list->Next();
    }
    // Reloading waits until the loop is over, so the rows do not shift while it walks them. After
    // a full run the search is repeated, as posted acts may no longer match the filter; after a
    // single one, refreshing the dataset is enough.
    if (posted) {
        if (koik)
            RunQuery();
        else
            list->Refresh();
    }
    return posted;
}

// Repeats the search and returns to the act that was current. If that act is no longer in the
// result, the cursor stays where the search left it.
void TfmPvAktidList::Rerun()
{
    db::DataSet *list = MasterDataSet();
    if (!list) return;
    // Must be read before the search replaces the rows; 0 means there was no row to return to.
    const int keep = rowInt(list, "PV_AKT_HEAD_ID");
    list->DisableControls();
    try {
        btOtsiClick();
        if (keep != 0 && list->Active()) list->Locate(QStringLiteral("PV_AKT_HEAD_ID"), keep);
    } catch (...) {
        // DisableControls and EnableControls must pair up on the failing path too, or the grid
        // would stay frozen after an error.
        list->EnableControls();
        throw;
    }
    list->EnableControls();
}

// Refreshes the row of one act if the list holds it, and returns false otherwise. Locate is
// skipped when the act is already current; when it is used, the found act stays the current row.
bool TfmPvAktidList::RefreshAct(int aktiId)
{
    db::DataSet *list = MasterDataSet();
    if (!list || !list->Active()) return false;
    if (rowInt(list, "PV_AKT_HEAD_ID") != aktiId && !list->Locate(QStringLiteral("PV_AKT_HEAD_ID"), aktiId))
        return false;
    list->Refresh();
    return true;
}

TfmPvAktidList *pvaktwin::ShowActList()
{
    // At most one list is reached through here: an open window is brought forward with its filter
    // untouched. A new one registers itself in its constructor and has already run its search when
    // ShowChild gets it.
    if (TfmPvAktidList *list = TfmPvAktidList::Instance) {
        list->BringToFront();
        return list;
    }
    auto *list = new TfmPvAktidList(nullptr);
    if (Services().ShowChild) Services().ShowChild(list);
    return list;
}

// --- TdlgPvUusAkt ---------------------------------------------------------------------------------

TdlgPvUusAkt::TdlgPvUusAkt(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgPvUusAkt"));
    setWindowTitle(_("Uus akt"));
    auto *layout = new QVBoxLayout(this);
    auto *dayRow = new QHBoxLayout;
    auto *dayLabel = new QLabel(_("Akti kuupäev:"), this);
    edKuup = new TEditBtn(this);
    edKuup->setObjectName(QStringLiteral("edKuup"));
    edKuup->OnBtnClick = [this](QObject *) { edKuupBtnClick(); };
    dayLabel->setBuddy(edKuup);
    dayRow->addWidget(dayLabel);
    dayRow->addWidget(edKuup, 1);
    layout->addLayout(dayRow);
    auto *listLabel = new QLabel(_("Komponendid:"), this);
    layout->addWidget(listLabel);
    lbKomponendid = new QListWidget(this);
    lbKomponendid->setObjectName(QStringLiteral("lbKomponendid"));
    listLabel->setBuddy(lbKomponendid);
    layout->addWidget(lbKomponendid, 1);
    cbArvutaAmordid = new QCheckBox(_("Arvuta amortisatsioon"), this);
    cbArvutaAmordid->setObjectName(QStringLiteral("cbArvutaAmordid"));
    layout->addWidget(cbArvutaAmordid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOk = new QPushButton(_("&OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(_("&Loobu"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    // An exception must not leave a Qt slot, so a date that cannot be converted is shown here and
    // the dialog stays open for correction.
    connect(btOk, &QPushButton::clicked, this, [this] {
        try {
            btOkClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    popKomponendid = new QMenu(lbKomponendid);
    popKomponendid->setObjectName(QStringLiteral("popKomponendid"));
    connect(popKomponendid->addAction(_("Vali kõik komponendid")), &QAction::triggered, this,
        [this] { Valikik1Click(); });
    connect(popKomponendid->addAction(_("Eemalda kõik")), &QAction::triggered, this,
        [this] { Eemaldakik1Click(); });
    connect(popKomponendid->addAction(_("Valik vastupidiseks")), &QAction::triggered, this,
        [this] { Valikvastupidiseks1Click(); });
    // Without this policy the list would not emit the signal that opens the menu.
    lbKomponendid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lbKomponendid, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { popKomponendid->popup(lbKomponendid->mapToGlobal(at)); });
}

void TdlgPvUusAkt::AddKomponent(const QString &text, bool ticked)
{
    // Passing the list to the constructor appends the item and gives the list ownership. Lines are
    // thus numbered from 0 in the order of the calls, the number Ticked expects.
    auto *item = new QListWidgetItem(text, lbKomponendid);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool TdlgPvUusAkt::Ticked(int line) const
{
    // item() gives null for a line out of range, which counts as not ticked.
    const QListWidgetItem *item = lbKomponendid->item(line);
    return item && item->checkState() == Qt::Checked;
}

// Checks the day first, then the components, and leaves the dialog open when either is missing.
// AktiKuup is set before the components are checked, so it counts as the user's choice only once
// the dialog was accepted.
void TdlgPvUusAkt::btOkClick()
{
    const QString typed = edKuup->text().trimmed();
    if (typed.isEmpty()) {
        ui::ShowMessage(_("Akti kuupäev on vajalik!"));
        return;
    }
    // Lets the main data module complete a shortened date; without that module the text is
    // converted as typed.
    const QString expanded = dmTolvarMainData ? dmTolvarMainData->ExpandDateText(typed) : typed;
    // A text that is no date raises the conversion's own error; the dialog
    // stays.
    AktiKuup = rtl::toQDate(StrToDate(expanded));
    // Writes the understood date back in the short format, so the user sees it even if the
    // component check below keeps the dialog open.
    edKuup->setText(db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(AktiKuup, QTime())));
    // One ticked line is enough, so the loop ends at the first; an empty list falls through to the
    // message.
    for (int i = 0; i < lbKomponendid->count(); ++i)
        if (Ticked(i)) {
            accept();
            return;
        }
    ui::ShowMessage(_("Ühtegi komponenti ei ole valitud!"));
}

void TdlgPvUusAkt::edKuupBtnClick()
{
    // Without the data module or its date picker the button does nothing, and the day can still be
    // typed.
    if (dmTolvarMainData && dmTolvarMainData->DatePickers)
        dmTolvarMainData->DatePickers->PickDateForControl(edKuup);
}

void TdlgPvUusAkt::Valikik1Click()
{
    for (int i = 0; i < lbKomponendid->count(); ++i)
        lbKomponendid->item(i)->setCheckState(Qt::Checked);
}

void TdlgPvUusAkt::Eemaldakik1Click()
{
    for (int i = 0; i < lbKomponendid->count(); ++i)
        lbKomponendid->item(i)->setCheckState(Qt::Unchecked);
}

// Flips each line on its own: ticked, unticked, ticked becomes unticked, ticked, unticked.
void TdlgPvUusAkt::Valikvastupidiseks1Click()
{
    for (int i = 0; i < lbKomponendid->count(); ++i) {
        QListWidgetItem *item = lbKomponendid->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}
