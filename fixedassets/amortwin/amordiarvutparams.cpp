/*
 * Two dialogs for a depreciation run: one collects its settings, the other shows the messages it
 * left. The settings dialog is filled from a TPvAmortParams that the caller owns, and btOkClick
 * writes to that struct only after its checks pass, so a cancelled dialog leaves it as it was. The
 * filter field carries two values: its text is the name the user reads, its tooltip the code that
 * is looked up and stored. The type combo decides, through filtriTyypMuutus, which lookup the
 * field's button opens.
 */
#include "fixedassets/amortwin/amordiarvutparams.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/registers/registerdata.h"
#include "common/shell/conversions.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Keeps a reference to params, so the struct must outlive the dialog.
TdlgAmordiArvutParams::TdlgAmordiArvutParams(QWidget *owner, TPvAmortParams &params)
    : QDialog(owner)
    , m_params(params)
{
    setObjectName(QStringLiteral("dlgAmordiArvutParams"));
    setWindowTitle(_(QStringLiteral("Arvuta amortisatsioon")));
    auto *outer = new QVBoxLayout(this);
    auto *layout = new QFormLayout;
    outer->addLayout(layout);

    edKUNI_KUUP = new TEditBtn(this);
    edKUNI_KUUP->setObjectName(QStringLiteral("edKUNI_KUUP"));
    auto *lbKuni = new QLabel(_(QStringLiteral("Arvuta kuni kuupäevani:")), this);
    lbKuni->setBuddy(edKUNI_KUUP);
    layout->addRow(lbKuni, edKUNI_KUUP);

    cbArvutaKoikYle = new QCheckBox(_(QStringLiteral("Arvuta kõik varemarvutatu üle")), this);
    cbArvutaKoikYle->setObjectName(QStringLiteral("cbArvutaKoikYle"));
    layout->addRow(cbArvutaKoikYle);

    cbPvFiltTyyp = new QComboBox(this);
    cbPvFiltTyyp->setObjectName(QStringLiteral("cbPvFiltTyyp"));
    cbPvFiltTyyp->addItems(
        { _(QStringLiteral("(kõik)")), _(QStringLiteral("Põhivara:")), _(QStringLiteral("Pv.grupp:")) });
    auto *lbValik = new QLabel(_(QStringLiteral("Põhivara valik:")), this);
    lbValik->setBuddy(cbPvFiltTyyp);
    edPvFilt = new TEditBtn(this);
    edPvFilt->setObjectName(QStringLiteral("edPvFilt"));
    edPvFilt->setReadOnly(true);
    edPvFilt->setAccessibleName(_(QStringLiteral("Valitud põhivara või grupp")));
    auto *valik = new QHBoxLayout;
    valik->addWidget(cbPvFiltTyyp);
    valik->addWidget(edPvFilt, 1);
    layout->addRow(lbValik, valik);
    for (QWidget *w : { static_cast<QWidget *>(edKUNI_KUUP), static_cast<QWidget *>(edPvFilt) })
        w->setMinimumWidth(220);

    auto *buttons = new QDialogButtonBox(this);
    btOk = buttons->addButton(_(QStringLiteral("&OK")), QDialogButtonBox::AcceptRole);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = buttons->addButton(_(QStringLiteral("Jä&ta")), QDialogButtonBox::RejectRole);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    outer->addWidget(buttons);
    // The date conversion in btOkClick may throw. The exception is shown here instead of leaving
    // through Qt's signal call, and the dialog stays open because accept() is the last step there.
    connect(btOk, &QPushButton::clicked, this, [this] {
        try {
            btOkClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    edKUNI_KUUP->OnBtnClick
        = [this](QObject *) { registers::MainDataModule().DatePickers->PickDateForControl(edKUNI_KUUP); };
    edPvFilt->OnBtnClick = [this](QObject *) {
        try {
            valiFilter();
        } catch (...) {
            ui::showCurrentException();
        }
    };

    // An invalid remembered day leaves the field empty, and OK then asks for one.
    if (m_params.kuni.isValid()) edKUNI_KUUP->setText(DateToText(rtl::toDateTime(m_params.kuni)));
    cbArvutaKoikYle->setChecked(m_params.koikYle);
    // A value outside 0 to 2 is clamped to the nearest entry: 7 would select index 2.
    cbPvFiltTyyp->setCurrentIndex(qBound(0, m_params.filtTyyp, 2));
    // Called by hand because the combo is not connected yet. It empties the filter field, so it
    // has to run before the remembered name and code are put back.
    filtriTyypMuutus();
    if (m_params.filtTyyp == 1 || m_params.filtTyyp == 2) {
        edPvFilt->setText(m_params.filtTekst);
        edPvFilt->setToolTip(m_params.filtKood);
    }
    // From here on a change of type drops the chosen name and code.
    connect(cbPvFiltTyyp, &QComboBox::currentIndexChanged, this, [this] { filtriTyypMuutus(); });
}

// Sets the filter field up for the chosen type. Index 0 disables it and sets the lookup kind to 0,
// on which valiFilter returns at once; index 1 gives kind 67 and index 2 kind 65. The old choice
// is cleared each time, since an asset's code means nothing as a group's.
void TdlgAmordiArvutParams::filtriTyypMuutus()
{
    edPvFilt->clear();
    edPvFilt->setToolTip(QString());
    const int tyyp = cbPvFiltTyyp->currentIndex();
    edPvFilt->setEnabled(tyyp > 0);
    if (tyyp <= 0) {
        m_lookupKind = 0;
        // Nothing to choose for all assets: the parent's colour.
        QPalette palette = edPvFilt->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edPvFilt->setPalette(palette);
    } else {
        m_lookupKind = tyyp == 1 ? 67 : 65;
        // An empty palette removes the colour set for index 0, and the field inherits its colours
        // again.
        edPvFilt->setPalette(QPalette());
    }
}

// Passes the current code from the tooltip to the lookup. An empty answer keeps the earlier
// choice.
void TdlgAmordiArvutParams::valiFilter()
{
    if (m_lookupKind == 0 || !dmOtsija || !dmPohiVarad) return;
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    const QString code = dmOtsija->FindByKind(m_lookupKind, edPvFilt->toolTip(), &dmPohiVarad->trPvKompArvut,
        intKey, name, true, true, extra1, extra2, extra3, nullptr, QString());
    if (code.isEmpty()) return;
    edPvFilt->setToolTip(code);
    // Without a name the code is shown, so the text is not left empty: btOkClick judges by the
    // text whether a choice was made.
    edPvFilt->setText(name.isEmpty() ? code : name);
}

void TdlgAmordiArvutParams::btOkClick()
{
    const QString typed = edKUNI_KUUP->text().trimmed();
    if (typed.isEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Kuupäev on kohustuslik!")));
        edKUNI_KUUP->setFocus();
        return;
    }
    // A text that is no date stops here with the conversion's own words.
    const QDate kuni = rtl::toQDate(StrToDate(registers::MainDataModule().ExpandDateText(typed)));
    // The expanded date is written back before the filter check, so the user sees the full day
    // even if that check stops OK.
    edKUNI_KUUP->setText(DateToText(rtl::toDateTime(kuni)));
    const int tyyp = cbPvFiltTyyp->currentIndex();
    if (tyyp > 0 && edPvFilt->text().trimmed().isEmpty()) {
        ui::ShowMessage(cbPvFiltTyyp->currentText() + _(QStringLiteral(" valik on tegemata!")));
        return;
    }
    m_params.kuni = kuni;
    m_params.koikYle = cbArvutaKoikYle->isChecked();
    // Type 2 with the name "Masinad" and the code "M1" stores 2, "M1" and "Masinad"; type 0 stores
    // 0 and two empty strings.
    const bool filtriga = tyyp > 0 && !edPvFilt->text().trimmed().isEmpty();
    m_params.filtTyyp = filtriga ? tyyp : 0;
    m_params.filtKood = filtriga ? edPvFilt->toolTip() : QString();
    m_params.filtTekst = filtriga ? edPvFilt->text() : QString();
    accept();
}

TdlgAmortHoiatused::TdlgAmortHoiatused(QWidget *owner, const QString &tekst)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgAmortHoiatused"));
    setWindowTitle(_(QStringLiteral("Arvuta amortisatsioon")));
    auto *outer = new QVBoxLayout(this);
    auto *label = new QLabel(_(QStringLiteral("Hoiatused ja vead:")), this);
    outer->addWidget(label);
    meHoiatused = new QPlainTextEdit(this);
    meHoiatused->setObjectName(QStringLiteral("meHoiatused"));
    meHoiatused->setReadOnly(true);
    meHoiatused->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The messages of a run each begin with a line break, so trimming removes the blank first
    // line.
    meHoiatused->setPlainText(tekst.trimmed());
    meHoiatused->setMinimumSize(560, 280);
    label->setBuddy(meHoiatused);
    outer->addWidget(meHoiatused);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *sulge = buttons->addButton(_(QStringLiteral("&Sulge")), QDialogButtonBox::AcceptRole);
    sulge->setObjectName(QStringLiteral("btSulge"));
    sulge->setDefault(true);
    connect(sulge, &QPushButton::clicked, this, &QDialog::accept);
    outer->addWidget(buttons);
}
