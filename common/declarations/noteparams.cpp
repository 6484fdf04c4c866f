/*
 * Builds the notes' parameter dialog, fills it from stored or given values and turns its fields
 * into checked results. The constructor creates the controls first and then registers them in
 * SaveCompList, through which LoadParams and SaveParams move the values. Both ways of accepting,
 * Execute with the dialog shown and AcceptUnseen without it, lead through btOkClick to
 * AcceptParams, which checks, saves when visible and closes. The dates and the rounding choice are
 * copied to members by CheckParams, while the currency is read from its box on request.
 */
#include "common/declarations/noteparams.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/reportfilters/arumem.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using reportfilters::named;

namespace
{

// Empty while there is no main data module, so the dialog can still be built without one.
QString noteBaseCurrencyToday()
{
    return dmMainData ? dmMainData->GetBaseCurrency(Today()) : QString();
}

// The buttons come in the order they were created, so a position in this list is the number of the
// choice.
QList<QRadioButton *> noteRadioItems(const QGroupBox *group)
{
    return group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

} // namespace

TfmTytarSidusAruParams::TfmTytarSidusAruParams(
    QWidget *owner, bool vordlusPeriood, const QString &aruTyyp, const QString &caption)
    : QDialog(owner)
    , m_aruTyyp(aruTyyp)
    , m_vordlusPeriood(vordlusPeriood)
{
    // Has to come first: the steps after it use the controls made here.
    build(caption);
    SetDesktopFont(this);
    SetEsitusValuuta(noteBaseCurrencyToday());
    if (!m_vordlusPeriood) {
        for (QWidget *w : std::initializer_list<QWidget *> { edVPAlg, edVPLopp, lblVPAlg, lblVPLopp })
            w->hide();
    }
    // Must exist before RegisterParamControls, which dereferences it.
    SaveCompList = std::make_unique<TSaveCompList>([] { return TfmEelistused::GetUserSettingsFile(); }, this);
    // A virtual call in a constructor runs this class's version, so an override in a derived class
    // is not reached from here; such a class has to register its own controls once it is
    // constructed.
    RegisterParamControls();
}

// Defined here because the header only declares TSaveCompList, and the unique_ptr needs the full
// type to delete it.
TfmTytarSidusAruParams::~TfmTytarSidusAruParams() = default;

void TfmTytarSidusAruParams::build(const QString &caption)
{
    setObjectName(QStringLiteral("fmTytarSidusAruParams"));
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Aruande parameetrid") : caption);

    auto *dates = new QGridLayout;
    // Makes one row of label, start date, "kuni" and end date, and hands the controls back through
    // the reference parameters, so both periods get the same handlers.
    auto dateRow = [&](int row, QLabel *&label, const char *labelName, const QString &text, TEditBtn *&start,
                       const char *startName, QLabel *&kuni, TEditBtn *&end, const char *endName) {
        label = named(new QLabel(text, this), labelName);
        start = named(new TEditBtn(this), startName);
        kuni = new QLabel(QStringLiteral("kuni"), this);
        end = named(new TEditBtn(this), endName);
        // Lets the letter marked with & in the label move the focus to the start date.
        label->setBuddy(start);
        for (TEditBtn *edit : { start, end }) {
            SelectTextOnEntry(edit);
            connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { reportfilters::Guarded([&] { edPerAlgExit(edit); }); });
            edit->OnBtnClick
                = [this](QObject *sender) { reportfilters::Guarded([&] { edPerAlgBtnClick(sender); }); };
        }
        dates->addWidget(label, row, 0);
        dates->addWidget(start, row, 1);
        dates->addWidget(kuni, row, 2);
        dates->addWidget(end, row, 3);
    };
    // No member keeps this label; the dialog owns it as its parent.
    QLabel *label3 = nullptr;
    dateRow(0, Label1, "Label1", QStringLiteral("Ar&uande periood:"), edPerAlg, "edPerAlg", label3, edPerLopp,
        "edPerLopp");
    label3->setObjectName(QStringLiteral("Label3"));
    // The word "kuni" of this row is kept in lblVPLopp, so that the constructor can hide it along
    // with the dates.
    dateRow(1, lblVPAlg, "lblVPAlg", QStringLiteral("Võr&dlusperiood:"), edVPAlg, "edVPAlg", lblVPLopp,
        edVPLopp, "edVPLopp");
    lblVPLopp->setObjectName(QStringLiteral("lblVPLopp"));
    dates->setColumnStretch(1, 1);
    dates->setColumnStretch(3, 1);

    panEsitusValuuta = named(new QWidget(this), "panEsitusValuuta");
    auto *currency = new QHBoxLayout(panEsitusValuuta);
    currency->setContentsMargins(0, 0, 0, 0);
    lblEsitusVal = named(new QLabel(QStringLiteral("Esitusval:"), panEsitusValuuta), "lblEsitusVal");
    cbEsitusValuuta = named(new TDBLookupComboBox(panEsitusValuuta), "cbEsitusValuuta");
    cbEsitusValuuta->KeyField = QStringLiteral("VAL_KOOD");
    cbEsitusValuuta->ListField = QStringLiteral("VAL_KOOD");
    if (dmMainData) cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    // Filled now, so that the box shows its currency before it is opened.
    cbEsitusValuuta->reloadList();
    cbEsitusValuuta->view()->setMinimumWidth(180);
    lblEsitusVal->setBuddy(cbEsitusValuuta);
    currency->addWidget(lblEsitusVal);
    currency->addWidget(cbEsitusValuuta);
    currency->addStretch(1);

    rgYmardTapsus = named(new QGroupBox(QStringLiteral("Ümardamis&täpsus"), this), "rgYmardTapsus");
    auto *items = new QHBoxLayout(rgYmardTapsus);
    // The order sets the meaning of YmardTapsus: 0 is "0,01", 1 is "1,00" and 2 is "1 000". A new
    // choice put in between would shift the numbers after it.
    for (const char *item : { "0,01", "1,00", "1 000" })
        items->addWidget(new QRadioButton(QString::fromLatin1(item), rgYmardTapsus));
    // One choice is checked from the start, as clicking radio buttons can change the choice but
    // not clear it.
    noteRadioItems(rgYmardTapsus).first()->setChecked(true);

    frAruParamsMem1 = named(new TfrAruParamsMem(this), "frAruParamsMem1");
    // It has no place in the layout, but LoadParams still sets it up, so it must exist.
    frAruParamsMem1->hide();

    btOk = named(new QPushButton(QStringLiteral("&OK"), this), "btOk");
    btOk->setDefault(true);
    BitBtn2 = named(new QPushButton(QStringLiteral("&Loobu"), this), "BitBtn2");
    // With auto-default on, a focused button would become the default one and take Enter away from
    // OK. The same holds for btPuhasta.
    BitBtn2->setAutoDefault(false);
    btPuhasta = named(new QPushButton(QStringLiteral("&Puhasta"), this), "btPuhasta");
    btPuhasta->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btOk);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(btPuhasta);
    buttons->addStretch(1);

    auto *root = new QVBoxLayout(this);
    root->addLayout(dates);
    root->addWidget(panEsitusValuuta);
    root->addWidget(rgYmardTapsus);
    root->addStretch(1);
    root->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, [this] { reportfilters::Guarded([this] { btOkClick(); }); });
    // Cancel closes without a check and without saving.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPuhasta, &QPushButton::clicked, this,
        [this] { reportfilters::Guarded([this] { btPuhastaClick(); }); });
}

// The comparison flag is read once, at the call. Changing it later through SetVordlusPeriood
// affects the check but does not add or remove registered fields.
void TfmTytarSidusAruParams::RegisterParamControls()
{
    TSaveCompList &list = *SaveCompList;
    list.AddControl(edPerAlg, QStringLiteral("edPerAlg"), QString(), 1, 1, 0);
    if (m_vordlusPeriood) list.AddControl(edVPAlg, QStringLiteral("edVPAlg"), QString(), 1, 1, 1);
    list.AddControl(edPerLopp, QStringLiteral("edPerLopp"), QString(), 1, 2, 0);
    if (m_vordlusPeriood) list.AddControl(edVPLopp, QStringLiteral("edVPLopp"), QString(), 1, 2, 1);
    list.AddControl(rgYmardTapsus, QStringLiteral("rgYmardTapsus"), QString());
    list.AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"), noteBaseCurrencyToday());
}

// Without the preferences window this is false, and remembered values are neither read nor
// written.
bool TfmTytarSidusAruParams::SaveConditions()
{
    return fmEelistused && fmEelistused->cbSalvKujAru->isChecked();
}

// Checks in steps and stops at the first failure, so the user meets one message at a time: first
// the dates are read, then the order within each period is tested, and last the rounding choice is
// taken.
bool TfmTytarSidusAruParams::CheckParams()
{
    const auto readDate = [](rtl::TDateTime &date, QLineEdit *edit) {
        return EditToDate(date, edit, AllowedDateSeparators());
    };
    // A reversed period would give a note of empty columns without a word.
    const auto inOrder
        = [](rtl::TDateTime start, rtl::TDateTime end, QLineEdit *endEdit, const QString &message) {
              // Only whole days are compared, so a period of one day passes: a start of 45000.75
              // and an end of 45000.25 both count as 45000.
              if (std::trunc(end) >= std::trunc(start)) return true;
              ui::messageBox(ui::mtError, ui::titleError(), message, ui::mbOK);
              endEdit->setFocus();
              return false;
          };
    if (!readDate(m_perAlgus, edPerAlg) || !readDate(m_perLopp, edPerLopp)) return false;
    // The comparison fields are skipped when the period is not in use, since a hidden field could
    // not be corrected by the user.
    if (m_vordlusPeriood && (!readDate(m_vperAlgus, edVPAlg) || !readDate(m_vperLopp, edVPLopp)))
        return false;
    if (!inOrder(m_perAlgus, m_perLopp, edPerLopp,
            _(QStringLiteral("Aruande perioodi lõpp on varasem kui selle algus"))))
        return false;
    if (m_vordlusPeriood
        && !inOrder(m_vperAlgus, m_vperLopp, edVPLopp,
            _(QStringLiteral("Võrdlusperioodi lõpp on varasem kui selle algus"))))
        return false;
    const QList<QRadioButton *> items = noteRadioItems(rgYmardTapsus);
    int checked = 0;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->isChecked()) checked = i;
    // Holds the position of the checked button, so "1 000" gives 2; with none checked it would be
    // 0.
    m_ymardTapsus = checked;
    return true;
}

// The order matters: nothing is saved before the check passes, and visibility is tested before
// done, which hides the dialog.
void TfmTytarSidusAruParams::AcceptParams()
{
    if (!CheckParams()) return;
    // Unseen, the values came from a link: they are not the user's to keep.
    if (isVisible()) SaveParams(nullptr);
    // Closes through done and not accept, because accept is overridden to call btOkClick and would
    // lead back here.
    QDialog::done(ui::mrOk);
}

// A given list is used whatever the preference says. With no list and the preference off, the
// fields keep the values they have.
void TfmTytarSidusAruParams::LoadParams(const QStringList *list)
{
    // Comes before the values are loaded, and ties the frame's edit mode to the OK button.
    frAruParamsMem1->Setup(
        m_aruTyyp, SaveCompList.get(), [this](TfrAruParamsMem *frame) { OnParamsEditModeChanged(frame); });
    if (list)
        SaveCompList->LoadFromStrings(*list);
    else if (SaveConditions())
        SaveCompList->LoadFromIni(m_aruTyyp);
}

// As in LoadParams, a list takes the place of the stored values and does not depend on the
// preference; merge matters only for a list.
void TfmTytarSidusAruParams::SaveParams(QStringList *list, bool merge)
{
    if (list)
        SaveCompList->SaveToStrings(*list, false, merge);
    else if (SaveConditions())
        SaveCompList->SaveToIni(m_aruTyyp);
}

bool TfmTytarSidusAruParams::Execute()
{
    setResult(0);
    return ui::execModal(this) == ui::mrOk;
}

bool TfmTytarSidusAruParams::AcceptUnseen()
{
    // A failed check leaves the result untouched, so without this an OK from an earlier run would
    // be returned as success.
    setResult(0);
    btOkClick();
    return result() == ui::mrOk;
}

// Read from the box at each call, so unlike the dates it follows a change at once, before OK.
QString TfmTytarSidusAruParams::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText();
}

void TfmTytarSidusAruParams::SetEsitusValuuta(const QString &currency)
{
    cbEsitusValuuta->setKeyText(currency);
}

void TfmTytarSidusAruParams::btOkClick()
{
    AcceptParams();
}

// The currency is set after the defaults, because the default registered for it was fetched when
// the controls were registered, and the base currency is asked for anew here.
void TfmTytarSidusAruParams::btPuhastaClick()
{
    SaveCompList->RestoreDefaults();
    SetEsitusValuuta(noteBaseCurrencyToday());
}

void TfmTytarSidusAruParams::edPerAlgExit(QLineEdit *edit)
{
    // A relative-date keyword is a date too; filtering would leave nothing of it.
    if (!edit || FindRelativeDateKeyword(edit->text().trimmed()) != 0) return;
    const QString filtered = FilterDateText(edit->text(), AllowedDateSeparators());
    // Set only when something was filtered out, since setText moves the cursor and clears the undo
    // history.
    if (filtered != edit->text()) edit->setText(filtered);
}

void TfmTytarSidusAruParams::edPerAlgBtnClick(QObject *sender)
{
    if (dmMainData) dmMainData->DatePickers->PickDateForControl(qobject_cast<QWidget *>(sender));
}

// OK stays disabled while a parameter set is being edited, and accept tests the same state, so
// Enter is held back too.
void TfmTytarSidusAruParams::OnParamsEditModeChanged(TfrAruParamsMem *frame)
{
    btOk->setEnabled(!frame->EditMode());
}

// Replaces the dialog's own accept, which would close it without reading or checking the fields.
void TfmTytarSidusAruParams::accept()
{
    if (btOk->isEnabled()) reportfilters::Guarded([this] { btOkClick(); });
}
