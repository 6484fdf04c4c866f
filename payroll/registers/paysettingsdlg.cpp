/*
 * Builds the payroll settings dialog in code, fills it from the stored settings and writes them
 * back on OK. The constructor reads the values before it looks at the read-only flag, so a reader
 * sees them too, but the finder buttons are wired for an editor alone. Typed and chosen values
 * stay in the edits until btOkClick gathers them into one record, checks it and saves it whole.
 * Without dmMainData the edits start empty and nothing is saved.
 */
#include "payroll/registers/paysettingsdlg.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/registers/registerdata.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/payregisters.h"
#include "payroll/paydata/paysettings.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TdlgPalkSetupParams::TdlgPalkSetupParams(QWidget *owner, bool readOnly)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgPalkSetupParams"));
    setWindowTitle(_(QStringLiteral("Palgamooduli seadistused")));
    // Makes the edits with a finder button; the button does nothing of this dialog's until the
    // chooser step at the end of the constructor gives it a handler.
    const auto edit = [this](const char *name) {
        auto *e = new TEditBtn(this);
        e->setObjectName(QLatin1String(name));
        e->setMinimumWidth(200);
        return e;
    };
    _edTL_PEAT_LIIK_HAIGUSLEHT = edit("_edTL_PEAT_LIIK_HAIGUSLEHT");
    _edPALGA_AK_TEH_LIIK = edit("_edPALGA_AK_TEH_LIIK");
    _edPALGAORD_TEH_LIIK = edit("_edPALGAORD_TEH_LIIK");
    _edPUHK_TASU_ERALD_TEH_LIIK = edit("_edPUHK_TASU_ERALD_TEH_LIIK");
    _edPALGA_MAKSEAEG_PAEV = new QLineEdit(this);
    _edPALGA_MAKSEAEG_PAEV->setObjectName(QStringLiteral("_edPALGA_MAKSEAEG_PAEV"));
    _edPALGA_MAKSEAEG_PAEV->setMaximumWidth(60);
    _edMAKSEKORR_YLD_SELGITUS = new QLineEdit(this);
    _edMAKSEKORR_YLD_SELGITUS->setObjectName(QStringLiteral("_edMAKSEKORR_YLD_SELGITUS"));
    _edMAKSEKORR_YLD_SELGITUS->setMinimumWidth(300);
    cbKASUTA_MAKSEKORR_YLD_SELGITUS = new QCheckBox(_(QStringLiteral("Kasuta")), this);
    cbKASUTA_MAKSEKORR_YLD_SELGITUS->setObjectName(QStringLiteral("cbKASUTA_MAKSEKORR_YLD_SELGITUS"));

    auto *form = new QFormLayout;
    form->addRow(_(QStringLiteral("Haiguslehe töölepingu peatumise liik:")), _edTL_PEAT_LIIK_HAIGUSLEHT);
    form->addRow(_(QStringLiteral("Palga arvestuskaardi tehinguliik (konteering / trükivorm):")),
        _edPALGA_AK_TEH_LIIK);
    form->addRow(
        _(QStringLiteral("Palgaorderi tehinguliik (konteering / trükivorm):")), _edPALGAORD_TEH_LIIK);
    form->addRow(
        _(QStringLiteral("Puhkusetasu eraldise tehinguliik (konteering):")), _edPUHK_TASU_ERALD_TEH_LIIK);
    form->addRow(_(QStringLiteral("Palga makseaeg (päeva number):")), _edPALGA_MAKSEAEG_PAEV);
    auto *explanation = new QHBoxLayout;
    explanation->addWidget(_edMAKSEKORR_YLD_SELGITUS, 1);
    explanation->addWidget(cbKASUTA_MAKSEKORR_YLD_SELGITUS);
    form->addRow(_(QStringLiteral("Üldine selgitus maksekorraldusel:")), explanation);

    btOk = new QPushButton(_(QStringLiteral("&OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(_(QStringLiteral("&Jäta")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    // OK does not close the dialog by itself, as Cancel does: btOkClick accepts it after the
    // checks and the save.
    connect(btOk, &QPushButton::clicked, this, [this] { registers::Guarded([this] { btOkClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (dmMainData) {
        const paysettings::TPalgaSeaded values = paysettings::Read(*dmMainData);
        _edTL_PEAT_LIIK_HAIGUSLEHT->setText(values.tlPeatLiikHaigusleht);
        _edPALGA_AK_TEH_LIIK->setText(values.palgaAkTehLiik);
        _edPALGAORD_TEH_LIIK->setText(values.palgaordTehLiik);
        _edPUHK_TASU_ERALD_TEH_LIIK->setText(values.puhkTasuEraldTehLiik);
        _edPALGA_MAKSEAEG_PAEV->setText(values.makseaegPaev);
        _edMAKSEKORR_YLD_SELGITUS->setText(values.maksekorrYldSelgitus);
        cbKASUTA_MAKSEKORR_YLD_SELGITUS->setChecked(values.kasutaMaksekorrYldSelgitus);
    }

    // The list holds the common base type, so button edits and plain edits are locked in one loop.
    const QList<QLineEdit *> edits { _edTL_PEAT_LIIK_HAIGUSLEHT, _edPALGA_AK_TEH_LIIK, _edPALGAORD_TEH_LIIK,
        _edPUHK_TASU_ERALD_TEH_LIIK, _edPALGA_MAKSEAEG_PAEV, _edMAKSEKORR_YLD_SELGITUS };
    if (readOnly) {
        btOk->setEnabled(false);
        cbKASUTA_MAKSEKORR_YLD_SELGITUS->setEnabled(false);
        for (QLineEdit *e : edits)
            e->setReadOnly(true);
        // Leaving here keeps the finder buttons without a handler; a read-only edit could
        // otherwise still be changed by DoOpenSelection, which sets the text from code.
        return;
    }
    // The edit and the kind are captured by value because the handler runs long after this
    // constructor and its locals are gone.
    const auto chooser = [this](TEditBtn *e, int kind) {
        e->OnBtnClick = [this, e, kind](
                            QObject *) { registers::Guarded([this, e, kind] { DoOpenSelection(e, kind); }); };
    };
    chooser(_edTL_PEAT_LIIK_HAIGUSLEHT, TdmOtsijaPalk::TLPeatumLiik);
    // The three edits share one finder kind and so offer the same choice; what is chosen goes to
    // the edit whose button was pressed.
    for (TEditBtn *e : { _edPALGA_AK_TEH_LIIK, _edPALGAORD_TEH_LIIK, _edPUHK_TASU_ERALD_TEH_LIIK })
        chooser(e, 56);
}

// Starts the finder from the text in the edit and writes the chosen code back. The choice is not
// stored until OK.
void TdlgPalkSetupParams::DoOpenSelection(TEditBtn *edit, int kind)
{
    if (!dmOtsija) return;
    // The registers' transaction is lent to the finder when the registers exist, otherwise it gets
    // none.
    db::Transaction *transaction = dmPalgaRegistrid ? &dmPalgaRegistrid->GetTransaction() : nullptr;
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    const QString code = dmOtsija->FindByKind(kind, edit->text(), transaction, intKey, name, true, true,
        extra1, extra2, extra3, nullptr, QString());
    // No choice leaves both the typed text and the old tooltip alone.
    if (code.isEmpty()) return;
    edit->setText(code);
    // The name is shown as a tooltip after a choice made here; the codes loaded by the constructor
    // get none.
    edit->setToolTip(name);
}

// The two checks differ in weight: missing values can be accepted by the user, a pay day below 1
// cannot. A pay day that PayDayOf reads as 0 is refused even after the user chose to continue.
void TdlgPalkSetupParams::btOkClick()
{
    paysettings::TPalgaSeaded values;
    values.tlPeatLiikHaigusleht = _edTL_PEAT_LIIK_HAIGUSLEHT->text();
    values.palgaAkTehLiik = _edPALGA_AK_TEH_LIIK->text();
    values.palgaordTehLiik = _edPALGAORD_TEH_LIIK->text();
    values.puhkTasuEraldTehLiik = _edPUHK_TASU_ERALD_TEH_LIIK->text();
    values.makseaegPaev = _edPALGA_MAKSEAEG_PAEV->text();
    values.maksekorrYldSelgitus = _edMAKSEKORR_YLD_SELGITUS->text();
    values.kasutaMaksekorrYldSelgitus = cbKASUTA_MAKSEKORR_YLD_SELGITUS->isChecked();
    // Any answer but OK returns to the open dialog with the typed values kept.
    if (paysettings::HasMissingValues(values)
        && ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")),
               _(QStringLiteral("Osad parameetrid on väärtustamata, kas ikka soovite jätkata?")),
               ui::mbOK | ui::mbCancel, ui::mbCancel)
            != ui::mrOk)
        return;
    if (paysettings::PayDayOf(values.makseaegPaev) < 1) {
        ui::messageBox(ui::mtWarning, _(QStringLiteral("Viga")),
            _(QStringLiteral("Palga makseaeg (päeva number) peab olema määratud ja suurem nullist")),
            ui::mbOK);
        return;
    }
    if (!dmMainData) return;
    // Saving comes before accept, so an exception from it leaves the dialog open and the entries
    // can be tried again.
    paysettings::Save(*dmMainData, values);
    accept();
}
