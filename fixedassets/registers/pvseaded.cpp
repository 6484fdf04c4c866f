/*
 * Shows and stores the settings of the asset module: its start date and the default transaction
 * kind of revaluations, with the depreciation period for information only. The dialog fills its
 * edits when it is built and stores nothing before OK. OK converts the date, asks about empty
 * values and passes both to the setting functions. These read the rows afresh, find theirs by name
 * and write only a change. They share one dataset, so the row found must still be current when it
 * is written.
 */
#include "fixedassets/registers/pvseaded.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/finders/otsija.h"
#include "common/registers/registerdata.h"
#include "common/shell/conversions.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The settings' row of the name, the dataset standing on it; false when
// there is none. Read again at every call: a row kept from earlier may be
// older than what another user stored since.
bool locateSetting(TParamsModule &params, const QString &name)
{
    params.trSetupParams.ensureStarted();
    params.quSetupParams.Close();
    params.quSetupParams.Open();
    // Outer blanks are ignored in the stored name, but case counts. On true the dataset stays on
    // the row for the caller to compare and storeSetting to edit, so nothing may move it in
    // between.
    for (params.quSetupParams.First(); !params.quSetupParams.Eof(); params.quSetupParams.Next())
        if (params.quSetupParams.FieldByName(QStringLiteral("PARAM_NAME"))->AsString().trimmed() == name)
            return true;
    return false;
}

// Relies on a locateSetting call just before it: found means the current row is the one to edit.
// Otherwise a row is added with the name and this one value. Each change is committed at once.
void storeSetting(TParamsModule &params, const QString &name, bool found,
    const std::function<void(db::Field &)> &write, const char *column)
{
    db::Query &q = params.quSetupParams;
    try {
        if (found) {
            q.Edit();
        } else {
            q.Append();
            q.FieldByName(QStringLiteral("PARAM_NAME"))->setAsString(name);
        }
        write(*q.FieldByName(QLatin1String(column)));
        q.Post();
        params.trSetupParams.CommitRetaining();
    } catch (...) {
        // A half-done edit would stay open in the shared dataset, so it is dropped before the
        // error goes on to the caller. The state is tested because a failed commit comes after
        // Post, with no edit open.
        if (q.State() == db::DataSetState::Edit || q.State() == db::DataSetState::Insert) q.Cancel();
        throw;
    }
}

// A value the dialog only shows: on the window's grey, as a read-only
// edit of the old forms.
void SetGreyBackground(QLineEdit *edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    edit->setPalette(palette);
}

} // namespace

void pvregisters::SetSetupParamStr(TParamsModule &params, const QString &name, const QString &value)
{
    const bool found = locateSetting(params, name);
    const QString text = value.trimmed();
    // Both sides are trimmed, so a stored "AB " and a new "AB" are equal and nothing is written. A
    // missing row is added even for an empty value.
    if (found
        && params.quSetupParams.FieldByName(QStringLiteral("PARAM_STR_VALUE"))->AsString().trimmed() == text)
        return;
    storeSetting(
        params, name, found, [&text](db::Field &f) { f.setAsString(text); }, "PARAM_STR_VALUE");
}

void pvregisters::SetSetupParamDate(TParamsModule &params, const QString &name, const QDate &value)
{
    const bool found = locateSetting(params, name);
    if (found) {
        const db::Field *stored = params.quSetupParams.FieldByName(QStringLiteral("PARAM_DATE_VALUE"));
        // Null is read as an invalid date, so clearing a date that is already null counts as no
        // change. Clearing a stored date does go on, and the column is set to null.
        const QDate was = stored->IsNull() ? QDate() : stored->AsDate();
        if (was == value || (!was.isValid() && !value.isValid())) return;
    }
    storeSetting(
        params, name, found,
        [&value](db::Field &f) {
            if (value.isValid())
                f.setAsDate(value);
            else
                f.Clear();
        },
        "PARAM_DATE_VALUE");
}

QString pvregisters::AmordiPerioodText(int period)
{
    switch (period) {
    case 0:
        return _(QStringLiteral("Kuu"));
    case 1:
        return _(QStringLiteral("Päev"));
    default:
        return _(QStringLiteral("(määramata)"));
    }
}

TdlgPvSetupParams::TdlgPvSetupParams(QWidget *owner, bool readOnly)
    : QDialog(owner)
    , m_readOnly(readOnly)
{
    setObjectName(QStringLiteral("dlgPvSetupParams"));
    setWindowTitle(_(QStringLiteral("Põhivaramooduli seadistused")));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto *outer = new QVBoxLayout(this);
    auto *layout = new QFormLayout;
    outer->addLayout(layout);

    edPV_MOODUL_KASUTUSEL_ALATES = new TEditBtn(this);
    edPV_MOODUL_KASUTUSEL_ALATES->setObjectName(QStringLiteral("edPV_MOODUL_KASUTUSEL_ALATES"));
    Label2 = new QLabel(_(QStringLiteral("Mooduli kasutuselevõtu kuupäev:")), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setBuddy(edPV_MOODUL_KASUTUSEL_ALATES);
    layout->addRow(Label2, edPV_MOODUL_KASUTUSEL_ALATES);

    edPV_YH_DEFAULT_TEH_LIIK = new TEditBtn(this);
    edPV_YH_DEFAULT_TEH_LIIK->setObjectName(QStringLiteral("edPV_YH_DEFAULT_TEH_LIIK"));
    Label1 = new QLabel(_(QStringLiteral("Pv ümberhindamise vaikimisi tehinguliik:")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(edPV_YH_DEFAULT_TEH_LIIK);
    layout->addRow(Label1, edPV_YH_DEFAULT_TEH_LIIK);

    edPV_AMORDI_PER = new QLineEdit(this);
    edPV_AMORDI_PER->setObjectName(QStringLiteral("edPV_AMORDI_PER"));
    edPV_AMORDI_PER->setReadOnly(true);
    edPV_AMORDI_PER->setFocusPolicy(Qt::NoFocus);
    SetGreyBackground(edPV_AMORDI_PER);
    Label52 = new QLabel(_(QStringLiteral("Põhivara amordi arvestamise periood:")), this);
    Label52->setObjectName(QStringLiteral("Label52"));
    Label52->setBuddy(edPV_AMORDI_PER);
    layout->addRow(Label52, edPV_AMORDI_PER);

    auto *buttons = new QDialogButtonBox(this);
    btOk = buttons->addButton(_(QStringLiteral("&OK")), QDialogButtonBox::AcceptRole);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = buttons->addButton(_(QStringLiteral("&Loobu")), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    outer->addWidget(buttons);
    connect(btOk, &QPushButton::clicked, this, [this] {
        // btOkClick throws when the typed text is no date. The error is shown here, since
        // exceptions must not leave a Qt slot, and the dialog stays open because accept() was not
        // reached.
        try {
            btOkClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    edPV_YH_DEFAULT_TEH_LIIK->OnBtnClick = [this](QObject *) {
        try {
            DoOpenSelection();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    edPV_MOODUL_KASUTUSEL_ALATES->OnBtnClick = [this](QObject *) { edPV_MOODUL_KASUTUSEL_ALATESBtnClick(); };

    TdmTolvarMainData &dm = registers::MainDataModule();
    QString kind;
    if (dm.Params->GetParamStr(pvregisters::kRevaluationKind, kind, QString()))
        edPV_YH_DEFAULT_TEH_LIIK->setText(kind.trimmed());
    QDate start;
    // Without a valid stored date the edit stays empty, which btOkClick reads as no date.
    if (dm.Params->GetParamDate(pvregisters::kModuleStart, start, QDate()) && start.isValid())
        edPV_MOODUL_KASUTUSEL_ALATES->setText(DateToText(rtl::toDateTime(start)));
    if (m_readOnly) {
        for (QLineEdit *edit : { static_cast<QLineEdit *>(edPV_MOODUL_KASUTUSEL_ALATES),
                 static_cast<QLineEdit *>(edPV_YH_DEFAULT_TEH_LIIK) }) {
            edit->setReadOnly(true);
            SetGreyBackground(edit);
        }
    } else {
        // The lookup kind is set only when editing is allowed; DoOpenSelection returns at once
        // when it is 0.
        m_lookupKind = 56;
    }
    btOk->setEnabled(!m_readOnly);
    // Comes from the main data module and is only shown; btOkClick does not store it.
    edPV_AMORDI_PER->setText(pvregisters::AmordiPerioodText(dm.AssetDepreciationPeriod));
    for (QLineEdit *edit : { static_cast<QLineEdit *>(edPV_MOODUL_KASUTUSEL_ALATES),
             static_cast<QLineEdit *>(edPV_YH_DEFAULT_TEH_LIIK), edPV_AMORDI_PER })
        edit->setMinimumWidth(180);
}

void TdlgPvSetupParams::DoOpenSelection()
{
    if (m_lookupKind == 0 || !dmOtsija) return;
    TdmTolvarMainData &dm = registers::MainDataModule();
    // The kinds of asset operation 2, revaluation.
    int intKey = 2;
    QString name, extra1, extra2, extra3;
    const QString code = dmOtsija->FindByKind(m_lookupKind, edPV_YH_DEFAULT_TEH_LIIK->text(),
        &dm.trBaasAndmed, intKey, name, true, true, extra1, extra2, extra3, nullptr, QString());
    // An empty code means there is nothing to take over, so the edit keeps its text. The name goes
    // only into the tooltip; what OK stores is the code.
    if (code.isEmpty()) return;
    edPV_YH_DEFAULT_TEH_LIIK->setText(code);
    edPV_YH_DEFAULT_TEH_LIIK->setToolTip(name);
}

void TdlgPvSetupParams::edPV_MOODUL_KASUTUSEL_ALATESBtnClick()
{
    // The button must not change a date that the read-only dialog has locked.
    if (edPV_MOODUL_KASUTUSEL_ALATES->isReadOnly() || !edPV_MOODUL_KASUTUSEL_ALATES->isEnabled()) return;
    registers::MainDataModule().DatePickers->PickDateForControl(edPV_MOODUL_KASUTUSEL_ALATES);
}

void TdlgPvSetupParams::btOkClick()
{
    if (m_readOnly) return;
    TdmTolvarMainData &dm = registers::MainDataModule();
    QDate start;
    const QString typed = edPV_MOODUL_KASUTUSEL_ALATES->text().trimmed();
    // An empty text is allowed and leaves start invalid. Converting comes before any storing, so a
    // bad date changes no setting. The edit then shows the date as it was understood.
    if (!typed.isEmpty()) {
        // A text that is no date stops here with the conversion's own words.
        start = rtl::toQDate(StrToDate(dm.ExpandDateText(typed)));
        edPV_MOODUL_KASUTUSEL_ALATES->setText(DateToText(rtl::toDateTime(start)));
    }
    const QString kind = edPV_YH_DEFAULT_TEH_LIIK->text().trimmed();
    // One empty value is enough to ask. Any answer but OK returns to the dialog with nothing
    // stored; OK stores the gaps too, the kind as empty text and the date as null.
    if ((!start.isValid() || kind.isEmpty())
        && ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")),
               _(QStringLiteral("Osad parameetrid on väärtustamata, kas ikka soovite jätkata?")),
               ui::mbOKCancel, ui::mbCancel)
            != ui::mrOk)
        return;
    pvregisters::SetSetupParamStr(*dm.Params, pvregisters::kRevaluationKind, kind);
    pvregisters::SetSetupParamDate(*dm.Params, pvregisters::kModuleStart, start);
    // The asset data module keeps its own copy, which acts and runs use.
    if (dmPohiVarad) dmPohiVarad->SetMooduliAlgus(start.isValid() ? start : rtl::baseDate());
    // Reached only after both settings were stored without an error; until then the dialog stays
    // open.
    accept();
}
