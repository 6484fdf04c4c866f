/*
 * Builds the dialog that edits one account of the chart, and a second form that adds choice
 * buttons to it. The base form binds its controls to fields of quFKontoplaan; OK moves pending
 * input to the dataset and closes with mrOk. The added buttons flush pending input first, then
 * open a list and store what was chosen. A new sub-account group on an existing account goes
 * further: the row is posted, the sub-accounts are moved, and both are committed or rolled back
 * together.
 */
#include "common/registers/accountform.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/maindata.h"
#include "common/registers/accountchoosers.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/codelist.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>

#include <memory>

namespace
{
namespace accountform_impl
{

// The form is laid out in fixed places, as its height is worked out from
// where the state-accounting group stands.
constexpr int FormWidth = 640;
constexpr int LabelX = 8;
constexpr int FieldX = 112;
constexpr int RowHeight = 22;
constexpr int ButtonWidth = 24;
constexpr int RuleTop = 280;
constexpr int RuleWidth = 152;
constexpr int RuleHeight = 88;
constexpr int RuleStep = 156;
constexpr int RuleRowStep = 92;
// Three rows of rule groups stand above this: 280 + 3 * 92 = 556. A thirteenth rule would start a
// fourth row at this same height and overlap the state group.
constexpr int StateGroupTop = RuleTop + 3 * RuleRowStep;
constexpr int StateGroupHeight = 112;
constexpr int ButtonPanelHeight = 41;

QLabel *formLabel(QWidget *parent, const char *caption, int x, int y, int width = FieldX - LabelX - 4)
{
    auto *label = new QLabel(_(QString::fromUtf8(caption)), parent);
    label->setGeometry(x, y, width, RowHeight);
    return label;
}

// The object name is the prefix plus the field name, the same as the member that holds the
// control, e.g. dbedKONTO_NR. The parent owns the widget and is the origin of x and y.
TDBEdit *formEdit(QWidget *parent, db::DataSet *dataSet, const char *field, int x, int y, int width)
{
    auto *edit = new TDBEdit(parent);
    edit->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
    edit->setDataSource(dataSet);
    edit->setDataField(QLatin1String(field));
    edit->setGeometry(x, y, width, RowHeight);
    return edit;
}

TDBText *formText(QWidget *parent, db::DataSet *dataSet, const char *field, int x, int y, int width)
{
    auto *text = new TDBText(parent);
    text->setObjectName(QStringLiteral("dbt") + QLatin1String(field));
    text->setDataSource(dataSet);
    text->setDataField(QLatin1String(field));
    text->setGeometry(x, y, width, RowHeight);
    text->setFrameShape(QFrame::StyledPanel);
    return text;
}

TDBRuleRadioGroup *formRule(
    QWidget *parent, db::DataSet *dataSet, const char *caption, const char *field, int x, int y)
{
    auto *group = new TDBRuleRadioGroup(_(QString::fromUtf8(caption)), parent);
    group->setObjectName(QStringLiteral("rgr") + QLatin1String(field));
    group->setDataSource(dataSet);
    group->setDataField(QLatin1String(field));
    group->setGeometry(x, y, RuleWidth, RuleHeight);
    return group;
}

QPushButton *formButton(QWidget *parent, const char *name, int x, int y)
{
    auto *button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so one with the focus would take Enter away from
    // OK.
    button->setAutoDefault(false);
    button->setGeometry(x, y, ButtonWidth, RowHeight);
    return button;
}

} // namespace accountform_impl
} // namespace

// --- TDBRuleRadioGroup ------------------------------------------------------------------

TDBRuleRadioGroup::TDBRuleRadioGroup(const QString &caption, QWidget *parent)
    : TDBRadioGroup(caption,
        { _(QStringLiteral("Keelatud")), _(QStringLiteral("Lubatud")), _(QStringLiteral("Kohustuslik")) },
        { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }, parent)
{
    // Three items fill the group's fixed place on the form.
    layout()->setContentsMargins(8, 2, 8, 2);
    layout()->setSpacing(0);
}

// --- TfmFirmaKonto ----------------------------------------------------------------------

TfmFirmaKonto::TfmFirmaKonto(QWidget *owner)
    : QDialog(owner)
    , dsFKontoplaan(registers::MainDataModule().Accounts->quFKontoplaan)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmFirmaKonto::~TfmFirmaKonto() = default;

void TfmFirmaKonto::build()
{
    setObjectName(QStringLiteral("fmFirmaKonto"));
    setWindowTitle(_(QStringLiteral("Konto")));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
    const TdmTolvarMainData &dm = registers::MainDataModule();
    db::DataSet *ds = &dsFKontoplaan;

    accountform_impl::formLabel(this, "Konto nr:", accountform_impl::LabelX, 8);
    dbedKONTO_NR = accountform_impl::formEdit(this, ds, "KONTO_NR", accountform_impl::FieldX, 8, 100);
    accountform_impl::formLabel(this, "Konto nimi:", accountform_impl::LabelX, 34);
    dbedKONTO_NIMI = accountform_impl::formEdit(this, ds, "KONTO_NIMI", accountform_impl::FieldX, 34, 500);
    accountform_impl::formLabel(this, "Nimi 2:", accountform_impl::LabelX, 60);
    dbedKONTO_NIMI2 = accountform_impl::formEdit(this, ds, "KONTO_NIMI2", accountform_impl::FieldX, 60, 500);
    accountform_impl::formLabel(this, "Nimi 3:", accountform_impl::LabelX, 86);
    dbedKONTO_NIMI3 = accountform_impl::formEdit(this, ds, "KONTO_NIMI3", accountform_impl::FieldX, 86, 500);
    accountform_impl::formLabel(this, "Konto liik:", accountform_impl::LabelX, 112);
    dbtKT_KOOD = accountform_impl::formText(this, ds, "KT_KOOD", accountform_impl::FieldX, 112, 100);
    accountform_impl::formLabel(this, "Konto klass:", 264, 112, 84);
    dbtKL_KOOD = accountform_impl::formText(this, ds, "KL_KOOD", 352, 112, 100);
    accountform_impl::formLabel(this, "Allkonto grupp:", accountform_impl::LabelX, 138);
    dbtAKG_NIMI = accountform_impl::formText(this, ds, "AKG_NIMI", accountform_impl::FieldX, 138, 250);
    accountform_impl::formLabel(this, "Kasutusel alates:", accountform_impl::LabelX, 164);
    dbedKASUTUSEL_ALATES
        = accountform_impl::formEdit(this, ds, "KASUTUSEL_ALATES", accountform_impl::FieldX, 164, 100);
    accountform_impl::formLabel(this, "-kuni:", 220, 164, 40);
    dbedKASUTUSEL_KUNI = accountform_impl::formEdit(this, ds, "KASUTUSEL_KUNI", 264, 164, 100);
    dbcbON_RAHA_KONTO = new TDBCheckBox(_(QStringLiteral("On rahakonto")), this);
    dbcbON_RAHA_KONTO->setObjectName(QStringLiteral("dbcbON_RAHA_KONTO"));
    dbcbON_RAHA_KONTO->setDataSource(ds);
    dbcbON_RAHA_KONTO->setDataField(QStringLiteral("ON_RAHA_KONTO"));
    dbcbON_RAHA_KONTO->setGeometry(400, 164, 200, accountform_impl::RowHeight);

    // The last two parameters are references to the member pointers, so the call itself fills
    // them. Positions inside are relative to the group box, and the derived form places its
    // buttons by them.
    const auto cashFlowGroup = [&](const char *name, const char *caption, int x, const char *listField,
                                   const char *defaultField, TDBText *&list, TDBEdit *&def) {
        auto *group = new QGroupBox(_(QString::fromUtf8(caption)), this);
        group->setObjectName(QLatin1String(name));
        group->setGeometry(x, 196, 308, 76);
        accountform_impl::formLabel(group, "Lubatud:", 8, 20, 68);
        list = accountform_impl::formText(group, ds, listField, 80, 20, 180);
        accountform_impl::formLabel(group, "Vaikimisi:", 8, 46, 68);
        def = accountform_impl::formEdit(group, ds, defaultField, 80, 46, 100);
        return group;
    };
    grRvkDeebet = cashFlowGroup("grRvkDeebet", "Rahavoo klassif deebetis", accountform_impl::LabelX,
        "LUBATUD_RVK_D_LIST", "DEF_RVK_ID_D", dbtLUBATUD_RVK_D_LIST, dbedDEF_RVK_ID_D);
    grRvkKreedit = cashFlowGroup("grRvkKreedit", "Rahavoo klassif kreeditis", 324, "LUBATUD_RVK_K_LIST",
        "DEF_RVK_ID_K", dbtLUBATUD_RVK_K_LIST, dbedDEF_RVK_ID_K);

    // Holds a reference to the member pointer, so assigning r.group in the loops below sets the
    // member even though the table is const.
    struct Rule {
        TDBRuleRadioGroup *&group;
        const char *caption;
        const char *field;
    };
    const Rule rules[] = {
        { rgrISIK_K, "Isik", "ISIK_K" },
        { rgrLEPING_K, "Leping", "LEPING_K" },
        { rgrARVE_K, "Arve (viide)", "ARVE_K" },
        { rgrPROJEKT_K, "Projekt", "PROJEKT_K" },
        { rgrAK_K, "Allkonto", "AK_K" },
        { rgrKM_KOOD_K, "KM-kood", "KM_KOOD_K" },
        { rgrRIIGI_KOOD_K, "Riik", "RIIGI_KOOD_K" },
        { rgrPVK_KOOD_K, "Põhivara kl", "PVK_KOOD_K" },
        { rgrOMAKAPIT_K, "Omakapit kl", "OMAKAPIT_K" },
        { rgrOBJKL_K, "Obj kl", "OBJKL_K" },
        { rgrTEGEVUSALA_K, "Teg.ala kl", "TEGEVUSALA_K" },
        { rgrEMTAK_K, "EMTAK kl", "EMTAK_K" },
    };
    int n = 0;
    for (const Rule &r : rules) {
        // For RIIGI_KOOD_K n is 6: column 6 % 4 = 2 gives x = 8 + 2 * 156 = 320, row 6 / 4 = 1
        // gives y = 280 + 92 = 372.
        r.group = accountform_impl::formRule(this, ds, r.caption, r.field,
            accountform_impl::LabelX + (n % 4) * accountform_impl::RuleStep,
            accountform_impl::RuleTop + (n / 4) * accountform_impl::RuleRowStep);
        ++n;
    }
    rgrISIK_K->setVisible(dm.UsePersons > 0);

    // Created even when state accounting is off, because the form's height is worked out from its
    // y().
    grRRmtpAsjad = new QGroupBox(_(QStringLiteral("Riigi rmtp asjad")), this);
    grRRmtpAsjad->setObjectName(QStringLiteral("grRRmtpAsjad"));
    grRRmtpAsjad->setGeometry(accountform_impl::LabelX, accountform_impl::StateGroupTop,
        accountform_impl::FormWidth - 2 * accountform_impl::LabelX, accountform_impl::StateGroupHeight);
    const Rule stateRules[] = {
        { rgrR_ALLIKAS_K, "Allikas", "R_ALLIKAS_K" },
        { rgrR_TEGEVUSALA_K, "Tegevusala", "R_TEGEVUSALA_K" },
        { rgrR_RAHAVOOG_K, "Rahavoo kood", "R_RAHAVOOG_K" },
        { rgrR_TEH_PART_K, "Tehingupartner", "R_TEH_PART_K" },
    };
    n = 0;
    for (const Rule &r : stateRules)
        r.group = accountform_impl::formRule(
            grRRmtpAsjad, ds, r.caption, r.field, 8 + (n++) * accountform_impl::RuleStep, 18);
    grRRmtpAsjad->setVisible(dm.StateAccounting);

    panButtons = new QWidget(this);
    panButtons->setObjectName(QStringLiteral("panButtons"));
    auto *buttons = new QHBoxLayout(panButtons);
    buttons->addStretch();
    btOk = new QPushButton(QStringLiteral("OK"), panButtons);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(ui::buttonText(ui::mbCancel), panButtons);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    connect(btOk, &QPushButton::clicked, this, &TfmFirmaKonto::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Given its height first because the sum below reads panButtons->height(); its real place is
    // known only once clientHeight is.
    panButtons->setGeometry(0, 0, accountform_impl::FormWidth, accountform_impl::ButtonPanelHeight);
    // 41 + 556 + 112 + 2 = 711 with the state group, 41 + 556 = 597 without, where the button
    // panel takes the group's place.
    const int clientHeight = dm.StateAccounting
        ? panButtons->height() + grRRmtpAsjad->y() + grRRmtpAsjad->height() + 2
        : panButtons->height() + grRRmtpAsjad->y();
    setFixedSize(accountform_impl::FormWidth, clientHeight);
    panButtons->setGeometry(0, clientHeight - panButtons->height(), width(), panButtons->height());
}

// panButtons must exist by the first resize event; build() sets the form's size after creating it.
void TfmFirmaKonto::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    panButtons->setGeometry(
        0, height() - accountform_impl::ButtonPanelHeight, width(), accountform_impl::ButtonPanelHeight);
}

// If moving the pending input to the dataset throws, the message is shown and the dialog stays
// open. Nothing may escape here, as Qt does not support exceptions passing from a slot into its
// event loop.
void TfmFirmaKonto::btOkClick()
{
    try {
        UpdateDataControls(this);
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    // done() rather than accept(): accept() is overridden to call this method, so the two would
    // recurse without end.
    done(ui::mrOk);
}

void TfmFirmaKonto::accept()
{
    btOkClick();
}

// --- TfmFirmaKontoMuut ------------------------------------------------------------------

TfmFirmaKontoMuut::TfmFirmaKontoMuut(QWidget *owner)
    : TfmFirmaKonto(owner)
{
    setObjectName(QStringLiteral("fmFirmaKontoMuut"));
    setWindowTitle(_(QStringLiteral("Firma konto")));

    // The buttons stand 4 pixels right of the fields they serve: the kind field ends at 112 + 100
    // = 212, its button starts at 216. Those of the cash-flow groups have the group box as parent,
    // so 264 is 80 + 180 + 4 inside it. Moving a field in build() means moving its button here.
    btKontoLiik = accountform_impl::formButton(this, "btKontoLiik", accountform_impl::FieldX + 104, 112);
    btKKlass = accountform_impl::formButton(this, "btKKlass", 456, 112);
    btOtsiAKG = accountform_impl::formButton(this, "btOtsiAKG", accountform_impl::FieldX + 254, 138);
    btLubatudRvkDebListEdit = accountform_impl::formButton(grRvkDeebet, "btLubatudRvkDebListEdit", 264, 20);
    btValiDEF_RVK_ID_D = accountform_impl::formButton(grRvkDeebet, "btValiDEF_RVK_ID_D", 184, 46);
    btLubatudRvkKreListEdit = accountform_impl::formButton(grRvkKreedit, "btLubatudRvkKreListEdit", 264, 20);
    btValiDEF_RVK_ID_K = accountform_impl::formButton(grRvkKreedit, "btValiDEF_RVK_ID_K", 184, 46);

    connect(
        btOtsiAKG, &QPushButton::clicked, this, [this] { registers::Guarded([this] { btOtsiAKGClick(); }); });
    connect(btKontoLiik, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { btKontoLiikClick(); }); });
    connect(
        btKKlass, &QPushButton::clicked, this, [this] { registers::Guarded([this] { btKKlassClick(); }); });
    // One handler serves both buttons and tells them apart by the pointer; b is captured by value
    // because the loop variable is gone when the click comes.
    for (QPushButton *b : { btValiDEF_RVK_ID_D, btValiDEF_RVK_ID_K })
        connect(b, &QPushButton::clicked, this,
            [this, b] { registers::Guarded([this, b] { btValiDEF_RVK_ID_DClick(b); }); });
    connect(btLubatudRvkDebListEdit, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { btLubatudRvkDebListEditClick(); }); });
    connect(btLubatudRvkKreListEdit, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { btLubatudRvkKreListEditClick(); }); });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// An empty code means the choice was cancelled and changes nothing. On a row being browsed the
// change is a complete step: edit, write, post, read again at the same KONTO_NR. On a row already
// in edit or insert only the field is set, and posting is left to whoever started the edit, so
// half-entered data is not saved early.
void TfmFirmaKontoMuut::storeChosenCode(const QString &fieldName, const QString &code)
{
    if (code.isEmpty()) return;
    // Taken before Edit(), which ends the Browse state; tested later it would be false and the
    // change would stay unposted.
    const bool browsing = dsFKontoplaan.State() == db::DataSetState::Browse;
    if (!dsFKontoplaan.Editing()) dsFKontoplaan.Edit();
    dsFKontoplaan.FieldByName(fieldName)->setAsString(code);
    if (!browsing) return;
    dsFKontoplaan.Post();
    RefreshKeepingRow(dsFKontoplaan, { QStringLiteral("KONTO_NR") });
}

void TfmFirmaKontoMuut::btKontoLiikClick()
{
    // Pressing the button leaves the edit that was being typed into.
    UpdateDataControls(this);
    const QString current = dsFKontoplaan.FieldByName(QStringLiteral("KT_KOOD"))->AsString();
    storeChosenCode(QStringLiteral("KT_KOOD"),
        registers::ChooseKontoLiik(current, &registers::MainDataModule().trBaasAndmed));
}

void TfmFirmaKontoMuut::btKKlassClick()
{
    UpdateDataControls(this);
    const QString current = dsFKontoplaan.FieldByName(QStringLiteral("KL_KOOD"))->AsString();
    storeChosenCode(QStringLiteral("KL_KOOD"),
        registers::ChooseKontoKlass(current, &registers::MainDataModule().trBaasAndmed));
}

// Any sender other than btValiDEF_RVK_ID_K counts as the debit button, so a third button connected
// here would write DEF_RVK_ID_D.
void TfmFirmaKontoMuut::btValiDEF_RVK_ID_DClick(QObject *sender)
{
    UpdateDataControls(this);
    const QString field
        = sender == btValiDEF_RVK_ID_K ? QStringLiteral("DEF_RVK_ID_K") : QStringLiteral("DEF_RVK_ID_D");
    const QString current = dsFKontoplaan.FieldByName(field)->AsString();
    const auto &choose
        = registers::Require(registers::Links().ChooseRVKlass, "Rahavoo klassifikaatori valik");
    storeChosenCode(field, choose(current, &registers::MainDataModule().trBaasAndmed));
}

void TfmFirmaKontoMuut::btOtsiAKGClick()
{
    UpdateDataControls(this);
    db::Field *groupField = dsFKontoplaan.FieldByName(QStringLiteral("AKG_ID"));
    // Null and group 0 are different: with a null field current becomes 0, and choosing 0 is still
    // a change to store, which the test of groupSet below lets through. With group 3 set, choosing
    // 3 again ends the method.
    const bool groupSet = !groupField->IsNull();
    const int current = groupSet ? groupField->AsInteger() : 0;
    QString name;
    const int chosen = registers::ChooseAKGrupp(current, &registers::MainDataModule().trBaasAndmed, &name);
    if (chosen == -1) return;
    if (groupSet && chosen == current) return;

    const bool inserting = dsFKontoplaan.State() == db::DataSetState::Insert;
    // From group 3 to 5 the user is asked; a change to 0 goes on without the question. Any answer
    // but Yes leaves before Edit(), so no group is written.
    if (!inserting && chosen != current && chosen != 0) {
        const QString question = _(QStringLiteral("NB!")) + _(QStringLiteral(" "))
            + _(QStringLiteral("Olemasolevad allkontod tõstetakse ümber uude gruppi!"))
            + QStringLiteral("\r\n") + _(QStringLiteral("Jätkame?"));
        if (ui::messageBox(
                ui::mtConfirmation, _(QStringLiteral("Allkontogrupi muutmine")), question, ui::mbYesNo)
            != ui::mrYes)
            return;
    }
    if (!inserting && dsFKontoplaan.State() != db::DataSetState::Edit) dsFKontoplaan.Edit();
    groupField = dsFKontoplaan.FieldByName(QStringLiteral("AKG_ID"));
    groupField->setAsInteger(chosen);
    {
        // The name is the group's, shown until the row is read again.
        db::Field *nameField = dsFKontoplaan.FieldByName(QStringLiteral("AKG_NIMI"));
        const bool readOnly = nameField->ReadOnly;
        // The guard puts ReadOnly back even if setAsString throws, and the end of the block does
        // so before Post().
        const auto restore = rtl::onScopeExit([nameField, readOnly] { nameField->ReadOnly = readOnly; });
        nameField->ReadOnly = false;
        nameField->setAsString(name);
    }
    // A new account stays in Insert with group and name filled in; it is not stored yet, so no
    // move is run and posting is left to whoever started the insert.
    if (inserting) return;

    // Posted before the move so that the new group and the moved sub-accounts lie in one
    // transaction. A failing Post() leaves before the try block, so nothing is rolled back here.
    dsFKontoplaan.Post();
    const QString account = dsFKontoplaan.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
    db::Transaction *transaction = dsFKontoplaan.transaction();
    bool moved = false;
    try {
        TMyHourGlass wait;
        moved = RunSubAccountMassOperation(account, current, chosen, transaction, 1, 0);
    } catch (...) {
        // The group change goes with the move that did not happen.
        try {
            // A failure in here is swallowed so that the throw below still passes on the error of
            // the move itself.
            transaction->RollbackRetaining();
            RefreshKeepingRow(dsFKontoplaan, { QStringLiteral("KONTO_NR") });
        } catch (...) {
        }
        throw;
    }
    // A false result also takes back the posted group. The retaining calls finish the work but
    // keep the transaction's context, so datasets open over it can go on. They act on all pending
    // work of that transaction, not just this change.
    if (moved)
        transaction->CommitRetaining();
    else
        transaction->RollbackRetaining();
    // After a rollback the dataset could still show the chosen group; reading again also replaces
    // the name written above by the stored one.
    RefreshKeepingRow(dsFKontoplaan, { QStringLiteral("KONTO_NR") });
}

void TfmFirmaKontoMuut::editAllowedList(db::Query &list, const QString &caption)
{
    UpdateDataControls(this);
    // The editor is given this form as owner, yet the unique_ptr deletes it when the method ends,
    // also on an exception, so repeated presses do not pile up editors.
    std::unique_ptr<TfmLihtEditList> editor(TfmListBaas::NewList<TfmLihtEditList>(
        this, &list, caption, QStringLiteral("KONTO_NR"), QStringLiteral("RVK_ID"), QString(), false));
    ui::execModal(editor.get());
}

void TfmFirmaKontoMuut::btLubatudRvkDebListEditClick()
{
    editAllowedList(registers::MainDataModule().Accounts->quFLubatRvkDeb,
        _(QStringLiteral("Lubatud rahavoo klassifikaatorid deebetis")));
}

void TfmFirmaKontoMuut::btLubatudRvkKreListEditClick()
{
    editAllowedList(registers::MainDataModule().Accounts->quFLubatRvkKre,
        _(QStringLiteral("Lubatud rahavoo klassifikaatorid kreeditis")));
}
