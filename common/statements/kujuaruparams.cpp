/*
 * Lets the user set the periods, code ranges, rounding and currency of a designed statement, and
 * hands them on as one value set. The constructor builds the widgets and registers them in
 * SaveCompList, through which LoadParams and SaveParams exchange their values with a parameter
 * list or the settings file. Both ways to finish, the shown dialog and AcceptUnseen, go through
 * AcceptParams, where CheckParams turns the date texts into the four m_ dates. Values() combines
 * those dates with the current state of the other controls, so it is to be called after a
 * successful check and while the dialog still exists.
 */
#include "common/statements/kujuaruparams.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/reportfilters/arumem.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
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

using reportfilters::editCell;
using reportfilters::named;
using reportfilters::RadioGroup;
using reportfilters::RadioGroupIndex;
using reportfilters::SetRadioGroupIndex;

const QString TfmKujuAruParams::TypeKey = QStringLiteral("KUJUARU");

namespace
{

// The lookup kinds of the finder behind the range buttons.
constexpr int kapKindLeping = 6;
constexpr int kapKindProjekt = 7;
constexpr int kapKindObjKlass = 82;

// Empty when dmMainData does not exist. It is asked anew at each call, so a dialog left open past
// midnight can get another answer from Puhasta than it got when it was made.
QString kapBaseCurrencyToday()
{
    return dmMainData ? dmMainData->GetBaseCurrency(Today()) : QString();
}

// Dates are compared as whole days.
double kapDay(rtl::TDateTime value)
{
    // The whole part of the value is the day and the fraction the time, so 45000.25 and 45000.75
    // both become 45000.
    return std::trunc(value);
}

} // namespace

// --- construction --------------------------------------------------------------------

TfmKujuAruParams::TfmKujuAruParams(QWidget *owner, const QString &statementName)
    : QDialog(owner)
{
    // Comes first, since translation, font, currency and registration all work on the widgets made
    // here.
    build();
    if (!statementName.isEmpty()) setWindowTitle(statementName);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    SetDesktopFont(this);
    SetEsitusValuuta(kapBaseCurrencyToday());
    // A virtual call made while this constructor runs reaches this class's version; an override in
    // a derived class takes no part in it.
    RegisterParamControls();
    SyncControls();
}

// Defined here and not in the header, because the header only forward-declares TSaveCompList and
// the unique_ptr needs the complete type to delete it.
TfmKujuAruParams::~TfmKujuAruParams() = default;

// Makes the widgets with the dialog as parent, so Qt deletes them with it. The row lambdas share
// the counter row by reference and assign the members through reference parameters, so the members
// are null until their row is made.
void TfmKujuAruParams::build()
{
    setObjectName(QStringLiteral("fmKujuAruParams"));
    setWindowTitle(QStringLiteral("Aruande parameetrid"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    // Has no parent until root takes it over at the end of the method.
    auto *main = new QGridLayout;
    int row = 0;
    auto kuni = [this] { return new QLabel(QStringLiteral("kuni"), this); };
    // The edit is captured as a pointer value, so it must already exist when its finder button is
    // made.
    auto finder = [this](const char *name, QLineEdit *edit, int kind) {
        auto *button = named(new QPushButton(QStringLiteral("..."), this), name);
        button->setFixedWidth(24);
        // Push buttons in a QDialog are autoDefault unless told otherwise; a focused finder button
        // would then take Enter away from OK.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this,
            [this, edit, kind] { reportfilters::Guarded([&] { OtsiKood(edit, kind); }); });
        return button;
    };
    // Fills one grid row with the label, the start, "kuni" and the end in columns 0 to 3. The
    // buddy makes the letter marked with & in the caption jump to the start field.
    auto dateRow = [&](QLabel *&label, const char *labelName, const QString &caption, TEditBtn *&start,
                       const char *startName, TEditBtn *&end, const char *endName) {
        label = named(new QLabel(caption, this), labelName);
        start = named(new TEditBtn(this), startName);
        end = named(new TEditBtn(this), endName);
        label->setBuddy(start);
        for (TEditBtn *edit : { start, end }) {
            SelectTextOnEntry(edit);
            // editingFinished comes on Enter as well as on leaving the field, so the text is
            // filtered in both cases. The lambda copies the pointer, as the loop variable changes
            // with each round.
            connect(edit, &QLineEdit::editingFinished, this,
                [this, edit] { reportfilters::Guarded([&] { edPerAlgExit(edit); }); });
            edit->OnBtnClick
                = [this](QObject *sender) { reportfilters::Guarded([&] { edPerAlgBtnClick(sender); }); };
        }
        main->addWidget(label, row, 0);
        main->addWidget(start, row, 1);
        main->addWidget(kuni(), row, 2);
        main->addWidget(end, row, 3);
        ++row;
    };
    auto boxRow = [&](QCheckBox *&box, const char *name, const QString &caption) {
        box = named(new QCheckBox(caption, this), name);
        // Starting in column 1 and spanning three columns puts the box under the fields and leaves
        // the label column empty.
        main->addWidget(box, row++, 1, 1, 3);
    };
    // Both ends of a range share one lookup kind, so the two finder buttons search the same sort
    // of code.
    auto rangeRow = [&](const QString &caption, QLineEdit *&start, const char *startName,
                        QPushButton *&startButton, const char *startButtonName, QLineEdit *&end,
                        const char *endName, QPushButton *&endButton, const char *endButtonName, int kind) {
        auto *label = new QLabel(caption, this);
        // Made in the order Tab walks: each edit, then its finder.
        start = named(new QLineEdit(this), startName);
        startButton = finder(startButtonName, start, kind);
        end = named(new QLineEdit(this), endName);
        endButton = finder(endButtonName, end, kind);
        label->setBuddy(start);
        main->addWidget(label, row, 0);
        main->addWidget(editCell(this, start, startButton), row, 1);
        main->addWidget(kuni(), row, 2);
        main->addWidget(editCell(this, end, endButton), row, 3);
        ++row;
    };

    // The order of these calls fixes the grid rows as well as the Tab order: the periods take rows
    // 0 and 1, the boxes 2 to 4, the rounding group 5, and the three ranges with their boxes 6 to
    // 11.
    dateRow(lblPeriood, "lblPeriood", QStringLiteral("Ar&uande periood:"), edPerAlg, "edPerAlg", edPerLopp,
        "edPerLopp");
    dateRow(lblVPeriood, "lblVPeriood", QStringLiteral("Võr&dlusperiood:"), edVPAlg, "edVPAlg", edVPLopp,
        "edVPLopp");
    boxRow(cbVordlusPeriood, "cbVordlusPeriood", QStringLiteral("&Arvuta võrdlusperiood"));
    boxRow(cbVPDet, "cbVPDet", QStringLiteral("&Näita võrdlusperiood detailidel"));
    boxRow(cbValuuta, "cbValuuta", QStringLiteral("Näita &valuutad detailidel"));
    // The position of a choice is its value: Values() passes on the index, so moving a choice
    // changes what the computation receives.
    rgYmardTapsus = RadioGroup(this, "rgYmardTapsus", QStringLiteral("Ümardamis&täpsus"),
        { QStringLiteral("0,01"), QStringLiteral("1,00"), QStringLiteral("1 000") });
    main->addWidget(rgYmardTapsus, row++, 0, 1, 4);
    rangeRow(QStringLiteral("&Leping(ud):"), edLepAlg, "edLepAlg", btOtsiLepAlg, "btOtsiLepAlg", edLepLopp,
        "edLepLopp", btOtsiLepLopp, "btOtsiLepLopp", kapKindLeping);
    boxRow(cb_P_LEP_NULL, "cb_P_LEP_NULL", QStringLiteral("Ainult määramata lepinguga"));
    rangeRow(QStringLiteral("P&rojekt(id):"), edProjAlg, "edProjAlg", btOtsiProjAlg, "btOtsiProjAlg",
        edProjLopp, "edProjLopp", btOtsiProjLopp, "btOtsiProjLopp", kapKindProjekt);
    boxRow(cb_P_PROJ_NULL, "cb_P_PROJ_NULL", QStringLiteral("Ainult määramata projektiga"));
    rangeRow(QStringLiteral("Objekt(id):"), edP_OBJKL_KOOD_ALG, "edP_OBJKL_KOOD_ALG", btOtsiOBJKL_KOOD_ALG,
        "btOtsiOBJKL_KOOD_ALG", edP_OBJKL_KOOD_LOPP, "edP_OBJKL_KOOD_LOPP", btOtsiOBJKL_KOOD_LOPP,
        "btOtsiOBJKL_KOOD_LOPP", kapKindObjKlass);
    boxRow(cbP_OBJKL_KOOD_NULL, "cbP_OBJKL_KOOD_NULL", QStringLiteral("Ainult määramata objektiga"));
    main->setColumnStretch(1, 1);
    main->setColumnStretch(3, 1);

    // Kept for the computation's parameters, not shown.
    rgrKursiPaev = RadioGroup(this, "rgrKursiPaev", QStringLiteral("Esituskursi päev"),
        { QStringLiteral("Aruandelt"), QStringLiteral("Tehingukuup"), QStringLiteral("Bilansikuup") });
    // Though hidden, the group is registered as KURSIPAEV, so a loaded value still reaches
    // Values() while the user cannot change it here.
    rgrKursiPaev->hide();
    edARU_ID_Hidden = named(new QLineEdit(this), "edARU_ID_Hidden");
    edARU_ID_Hidden->hide();
    frAruParamsMem1 = named(new TfrAruParamsMem(this), "frAruParamsMem1");
    frAruParamsMem1->hide();
    SetRadioGroupIndex(rgYmardTapsus, 0);
    SetRadioGroupIndex(rgrKursiPaev, 0);

    auto *buttons = new QHBoxLayout;
    btOk = named(new QPushButton(QStringLiteral("&OK"), this), "btOk");
    btOk->setDefault(true);
    btCancel = named(new QPushButton(QStringLiteral("&Loobu"), this), "btCancel");
    btCancel->setAutoDefault(false);
    btPuhasta = named(new QPushButton(QStringLiteral("&Puhasta"), this), "btPuhasta");
    btPuhasta->setAutoDefault(false);
    lblEsitusVal = named(new QLabel(QStringLiteral("Esitusval:"), this), "lblEsitusVal");
    cbEsitusValuuta = named(new TDBLookupComboBox(this), "cbEsitusValuuta");
    // The code is both the key and the text shown. The two fields and the source have to be set
    // before reloadList(), which fills the box from them.
    cbEsitusValuuta->KeyField = QStringLiteral("VAL_KOOD");
    cbEsitusValuuta->ListField = QStringLiteral("VAL_KOOD");
    if (dmMainData) cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    // Filled now, so that the box shows its currency before it is opened.
    cbEsitusValuuta->reloadList();
    cbEsitusValuuta->view()->setMinimumWidth(180);
    lblEsitusVal->setBuddy(cbEsitusValuuta);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    buttons->addWidget(btPuhasta);
    buttons->addStretch(1);
    buttons->addWidget(lblEsitusVal);
    buttons->addWidget(cbEsitusValuuta);

    auto *root = new QVBoxLayout(this);
    root->addLayout(main);
    root->addStretch(1);
    root->addLayout(buttons);

    connect(
        btOk, &QPushButton::clicked, this, [this] { reportfilters::Guarded([this] { AcceptParams(); }); });
    // Leaves without a check or a save, so the m_ dates keep what the last check gave them.
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPuhasta, &QPushButton::clicked, this,
        [this] { reportfilters::Guarded([this] { btPuhastaClick(); }); });
    // The enabled states follow every change of the boxes, also a loaded
    // or cleared value, not only a click.
    connect(cbVordlusPeriood, &QCheckBox::toggled, this, [this] { cbVordlusPerioodClick(); });
    connect(cb_P_LEP_NULL, &QCheckBox::toggled, this, [this] { cb_P_LEP_NULLClick(); });
    connect(cb_P_PROJ_NULL, &QCheckBox::toggled, this, [this] { cb_P_PROJ_NULLClick(); });
    connect(cbP_OBJKL_KOOD_NULL, &QCheckBox::toggled, this, [this] { cbP_OBJKL_KOOD_NULLClick(); });
}

// --- virtual operations ----------------------------------------------------------------

void TfmKujuAruParams::RegisterParamControls()
{
    // The keys below are what parameter lists and saved values are matched by, so changing one
    // cuts off the values stored under it. A control not added here is neither loaded, saved nor
    // reset by Puhasta.
    SaveCompList = std::make_unique<TSaveCompList>([] { return GetReportSettingsFile(); }, this);
    TSaveCompList &list = *SaveCompList;
    list.AddControl(edPerAlg, QStringLiteral("edPerAlg"), QString(), 1, 1, 0);
    list.AddControl(edPerLopp, QStringLiteral("edPerLopp"), QString(), 1, 2, 0);
    list.AddControl(edVPAlg, QStringLiteral("edVPAlg"), QString(), 1, 1, 1);
    list.AddControl(edVPLopp, QStringLiteral("edVPLopp"), QString(), 1, 2, 1);
    list.AddControl(cbVordlusPeriood, QStringLiteral("cbVordlusPeriood"), QString());
    list.AddControl(cbValuuta, QStringLiteral("cbValuuta"), QString());
    list.AddControl(cbVPDet, QStringLiteral("cbVPDet"), QString());
    list.AddControl(rgYmardTapsus, QStringLiteral("rgYmardTapsus"), QString());
    list.AddControl(edLepAlg, QStringLiteral("edLepAlg"), QString());
    list.AddControl(edLepLopp, QStringLiteral("edLepLopp"), QString());
    list.AddControl(cb_P_LEP_NULL, QStringLiteral("cb_P_LEP_NULL"), QString());
    list.AddControl(edProjAlg, QStringLiteral("edProjAlg"), QString());
    list.AddControl(edProjLopp, QStringLiteral("edProjLopp"), QString());
    list.AddControl(cb_P_PROJ_NULL, QStringLiteral("cb_P_PROJ_NULL"), QString());
    // The key differs from the widget name here: edP_OBJKL_KOOD_ALG is stored as OBJKL_KOOD_ALG.
    // Renaming the widget must leave the key alone.
    list.AddControl(edP_OBJKL_KOOD_ALG, QStringLiteral("OBJKL_KOOD_ALG"), QString());
    list.AddControl(edP_OBJKL_KOOD_LOPP, QStringLiteral("OBJKL_KOOD_LOPP"), QString());
    list.AddControl(cbP_OBJKL_KOOD_NULL, QStringLiteral("OBJKL_KOOD_NULL"), QString());
    // The default currency is worked out once, at registration; btPuhastaClick asks for it again.
    list.AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"), kapBaseCurrencyToday());
    list.AddControl(rgrKursiPaev, QStringLiteral("KURSIPAEV"), QString());
}

// Without the preferences form the answer is no, and then LoadParams and SaveParams called without
// a list leave the settings file alone.
bool TfmKujuAruParams::SaveConditions()
{
    return fmEelistused && fmEelistused->cbSalvKujAru->isChecked();
}

// Takes the same separators as the filter in edPerAlgExit; the two have to agree, or a separator
// kept by the filter could be refused here.
bool TfmKujuAruParams::readDate(rtl::TDateTime &date, QLineEdit *edit)
{
    return EditToDate(date, edit, AllowedDateSeparators());
}

// Equal days pass, so a period of one day is valid: start 45000.75 and end 45000.25 both count as
// 45000. An end on 44999 shows the message and puts the focus on the end field, as that is the
// date to correct.
bool TfmKujuAruParams::checkOrder(
    rtl::TDateTime start, rtl::TDateTime end, QLineEdit *endEdit, const QString &message)
{
    if (kapDay(end) >= kapDay(start)) return true;
    ui::messageBox(ui::mtError, ui::titleError(), message, ui::mbOK);
    endEdit->setFocus();
    return false;
}

// Stops at the first failure, so the user gets one message at a time. The dates are stored while
// checking, so after false the m_ fields can hold a mixture of new and earlier values.
bool TfmKujuAruParams::CheckParams()
{
    const bool comparison = cbVordlusPeriood->isChecked();
    if (!readDate(m_perAlg, edPerAlg) || !readDate(m_perLopp, edPerLopp)) return false;
    if (comparison) {
        if (!readDate(m_vpAlg, edVPAlg) || !readDate(m_vpLopp, edVPLopp)) return false;
    } else {
        // The disabled fields are not read, so leftover text in them cannot block OK. Zeroing
        // drops the dates of an earlier check made with the box ticked.
        m_vpAlg = m_vpLopp = 0;
    }
    // A reversed period would be computed as an empty one without a word.
    if (!checkOrder(m_perAlg, m_perLopp, edPerLopp,
            _(QStringLiteral("Aruande perioodi lõpp on varasem kui selle algus"))))
        return false;
    if (comparison
        && !checkOrder(m_vpAlg, m_vpLopp, edVPLopp,
            _(QStringLiteral("Võrdlusperioodi lõpp on varasem kui selle algus"))))
        return false;

    // A limit below 1 after truncation counts as not set, which is how 0 comes to mean unlimited.
    // With neither limit set there is nothing more to test.
    const double from = kapDay(KehtivAlates);
    const double until = kapDay(KehtivKuni);
    if (from < 1 && until < 1) return true;
    // Testing the starts is enough for the lower limit, since checkOrder has made sure the ends
    // are no earlier. With from 45000 and a period starting on 44990 this is false; the comparison
    // start counts only when its box is ticked.
    const bool startFits = from < 1 || (kapDay(m_perAlg) >= from && (!comparison || kapDay(m_vpAlg) >= from));
    // The last day of validity is included: until 45000 accepts a report period ending on 45000
    // and refuses one ending on 45001.
    const bool endFits = until < 1 || until >= kapDay(m_perLopp);
    if (startFits && endFits) return true;

    // Names just the limits that exist, so a statement with a lower limit alone gets the "alates"
    // part without "kuni".
    QString message = _(QStringLiteral("Valitud aruanne on kehtiv"));
    if (from >= 1) message += _(QStringLiteral(" alates ")) + DateToText(from);
    if (until >= 1) message += _(QStringLiteral(" kuni ")) + DateToText(until);
    ui::ShowMessage(message);
    return false;
}

void TfmKujuAruParams::AcceptParams()
{
    if (!CheckParams()) return;
    // Unseen, the values came from a link: they are not the user's to keep.
    if (isVisible()) SaveParams(nullptr);
    // The base class's done() is called directly, because accept() is overridden to come back to
    // this method and would recurse. done() also sets the result that AcceptUnseen reads.
    QDialog::done(ui::mrOk);
}

// Needed beside the toggled connections, as a box that keeps its state emits no signal. The
// constructor and LoadParams call it so that the enabled states are right even when nothing was
// toggled.
void TfmKujuAruParams::SyncControls()
{
    cbVordlusPerioodClick();
    cb_P_LEP_NULLClick();
    cb_P_PROJ_NULLClick();
    cbP_OBJKL_KOOD_NULLClick();
}

// --- loading and saving ----------------------------------------------------------------

void TfmKujuAruParams::LoadParams(const QStringList *list)
{
    frAruParamsMem1->Setup(
        TypeKey, SaveCompList.get(), [this](TfrAruParamsMem *frame) { OnParamsEditModeChanged(frame); });
    // A given list wins over the remembered values, even when it is empty. With no list and saving
    // turned off, the controls keep their present values.
    if (list)
        SaveCompList->LoadFromStrings(*list);
    else if (SaveConditions())
        SaveCompList->LoadFromIni(TypeKey, GetReportSettingsFile());
    // A relative date in a link or a saved set is shown as its day.
    frAruParamsMem1->RefreshDisplayedValues(true);
    SyncControls();
}

void TfmKujuAruParams::SaveParams(QStringList *list, bool merge)
{
    // merge applies to a list alone; the settings file branch ignores it. With no list and saving
    // turned off, nothing is written.
    if (list)
        SaveCompList->SaveToStrings(*list, false, merge);
    else if (SaveConditions())
        SaveCompList->SaveToIni(TypeKey, GetReportSettingsFile());
}

bool TfmKujuAruParams::Execute(rtl::TDateTime validFrom, rtl::TDateTime validUntil)
{
    // Set before the modal loop starts, because CheckParams reads both limits when OK is pressed.
    // They also replace the zeros left by an AcceptUnseen that failed.
    KehtivAlates = validFrom;
    KehtivKuni = validUntil;
    setResult(0);
    return ui::execModal(this) == ui::mrOk;
}

bool TfmKujuAruParams::AcceptUnseen()
{
    // With both limits at 0 CheckParams skips the validity test, so an unseen run is checked just
    // for readable dates and their order.
    KehtivAlates = 0;
    KehtivKuni = 0;
    // AcceptParams returns nothing, so its success shows in the dialog result alone. Clearing it
    // first keeps an OK from an earlier round from being taken for this one.
    setResult(0);
    AcceptParams();
    return result() == ui::mrOk;
}

TKujuAruParamValues TfmKujuAruParams::Values() const
{
    TKujuAruParamValues v;
    v.PerAlg = m_perAlg;
    v.PerLopp = m_perLopp;
    v.VPAlg = m_vpAlg;
    v.VPLopp = m_vpLopp;
    v.NaitaValuutad = cbValuuta->isChecked();
    // Reported as ticked even while the box is disabled, so it has to be read together with
    // ArvutaVP.
    v.NaitaVPDet = cbVPDet->isChecked();
    v.YmardTapsus = RadioGroupIndex(rgYmardTapsus);
    v.ArvutaVP = cbVordlusPeriood->isChecked();
    // A ticked "Ainult määramata" box disables the range fields but does not empty them, so the
    // receiver can get codes along with LepNull set. The project and object ranges work the same
    // way.
    v.LepAlg = edLepAlg->text().trimmed();
    v.LepLopp = edLepLopp->text().trimmed();
    v.LepNull = cb_P_LEP_NULL->isChecked();
    v.ProjAlg = edProjAlg->text().trimmed();
    v.ProjLopp = edProjLopp->text().trimmed();
    v.ProjNull = cb_P_PROJ_NULL->isChecked();
    v.ObjKlAlg = edP_OBJKL_KOOD_ALG->text().trimmed();
    v.ObjKlLopp = edP_OBJKL_KOOD_LOPP->text().trimmed();
    v.ObjKlNull = cbP_OBJKL_KOOD_NULL->isChecked();
    v.EsitusValuuta = GetEsitusValuuta();
    v.KursiPaev = RadioGroupIndex(rgrKursiPaev);
    return v;
}

QString TfmKujuAruParams::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText();
}

void TfmKujuAruParams::SetEsitusValuuta(const QString &currency)
{
    cbEsitusValuuta->setKeyText(currency);
}

// --- handlers ------------------------------------------------------------------------------

void TfmKujuAruParams::btPuhastaClick()
{
    SaveCompList->RestoreDefaults();
    // Comes after RestoreDefaults(), which works from the default registered when the dialog was
    // made; this puts in the base currency of today.
    SetEsitusValuuta(kapBaseCurrencyToday());
}

void TfmKujuAruParams::cbVordlusPerioodClick()
{
    // Disabling keeps the texts, so ticking the box again brings back the dates typed before.
    const bool on = cbVordlusPeriood->isChecked();
    edVPAlg->setEnabled(on);
    edVPLopp->setEnabled(on);
    cbVPDet->setEnabled(on);
}

void TfmKujuAruParams::cb_P_LEP_NULLClick()
{
    const bool free = !cb_P_LEP_NULL->isChecked();
    // The buttons are disabled along with the edits, because OtsiKood uses setText(), which
    // changes a disabled edit too. The list type is spelled out since edits and buttons have no
    // common type the compiler could deduce.
    for (QWidget *w : std::initializer_list<QWidget *> { edLepAlg, edLepLopp, btOtsiLepAlg, btOtsiLepLopp })
        w->setEnabled(free);
}

void TfmKujuAruParams::cb_P_PROJ_NULLClick()
{
    const bool free = !cb_P_PROJ_NULL->isChecked();
    for (QWidget *w :
        std::initializer_list<QWidget *> { edProjAlg, edProjLopp, btOtsiProjAlg, btOtsiProjLopp })
        w->setEnabled(free);
}

void TfmKujuAruParams::cbP_OBJKL_KOOD_NULLClick()
{
    const bool free = !cbP_OBJKL_KOOD_NULL->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *> {
             edP_OBJKL_KOOD_ALG, edP_OBJKL_KOOD_LOPP, btOtsiOBJKL_KOOD_ALG, btOtsiOBJKL_KOOD_LOPP })
        w->setEnabled(free);
}

void TfmKujuAruParams::edPerAlgExit(QLineEdit *edit)
{
    // A relative-date keyword is a date too; filtering would leave nothing of it.
    if (!edit || FindRelativeDateKeyword(edit->text().trimmed()) != 0) return;
    const QString filtered = FilterDateText(edit->text(), AllowedDateSeparators());
    // setText() moves the cursor to the end and clears the undo history, so it is called only when
    // the filter has removed or changed something.
    if (filtered != edit->text()) edit->setText(filtered);
}

void TfmKujuAruParams::edPerAlgBtnClick(QObject *sender)
{
    // One handler serves the four date fields; the sender tells which of them gets the date.
    if (dmMainData) dmMainData->DatePickers->PickDateForControl(qobject_cast<QWidget *>(sender));
}

void TfmKujuAruParams::OtsiKood(QLineEdit *edit, int kind)
{
    if (!edit || !dmOtsija || !dmTolvarMainData) return;
    // These variables are there to satisfy the call; only the returned key is used afterwards.
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    const QString key = dmOtsija->FindByKind(kind, edit->text(), &dmTolvarMainData->trBaasAndmed, intKey,
        name, true, false, extra1, extra2, extra3, nullptr, QString());
    // A blank key leaves the edit as it was. Otherwise the key goes in without surrounding spaces,
    // so " 12 " becomes "12".
    if (!key.trimmed().isEmpty()) edit->setText(key.trimmed());
}

void TfmKujuAruParams::OnParamsEditModeChanged(TfrAruParamsMem *frame)
{
    // While the frame is in edit mode the dialog cannot be accepted; accept() looks at this same
    // button state.
    btOk->setEnabled(!frame->EditMode());
}

// Enter can arrive here without a click on btOk, so the button's state is tested first. The base
// accept() is not called, as it would close the dialog even when the check fails.
void TfmKujuAruParams::accept()
{
    if (btOk->isEnabled()) reportfilters::Guarded([this] { AcceptParams(); });
}
