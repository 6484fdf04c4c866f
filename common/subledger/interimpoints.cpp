#include "common/subledger/interimpoints.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/registers/registerdata.h"
#include "common/shell/conversions.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace
{

QPointer<TfmIntrVahepKoostamPar> &keptInterimDialog()
{
    static QPointer<TfmIntrVahepKoostamPar> dialog;
    return dialog;
}

} // namespace

TfmIntrVahepKoostamPar::TfmIntrVahepKoostamPar(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmIntrVahepKoostamPar"));
    setWindowTitle(_(QStringLiteral("Intressi vahepunkti kannete koostamine")));
    auto *grid = new QGridLayout(this);
    const auto row = [this, grid](int at, const QString &caption, const char *name) {
        auto *edit = new TEditBtn(this);
        edit->setObjectName(QLatin1String(name));
        auto *label = new QLabel(caption, this);
        label->setBuddy(edit);
        grid->addWidget(label, at, 0);
        grid->addWidget(edit, at, 1);
        return edit;
    };
    edKuup = row(0, _(QStringLiteral("Kuupäev:")), "edKuup");
    edLeping = row(1, _(QStringLiteral("Leping:")), "edLeping");
    edKuup->OnBtnClick = [this](QObject *) { registers::Guarded([this] { edKuupBtnClick(); }); };
    edLeping->OnBtnClick = [this](QObject *) { registers::Guarded([this] { edLepingBtnClick(); }); };

    auto *buttons = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(_(QStringLiteral("Loobu")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(btOK, &QPushButton::clicked, this, [this] { registers::Guarded([this] { btOKClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmIntrVahepKoostamPar::edKuupBtnClick()
{
    registers::MainDataModule().DatePickers->PickDateForControl(edKuup);
}

void TfmIntrVahepKoostamPar::edLepingBtnClick()
{
    if (!dmOtsija) finders::RaiseChooserNotAvailable(_(QStringLiteral("Lepingute nimekiri")));
    TdmTolvarMainData &dm = registers::MainDataModule();
    int partner = 0;
    QString name, extra1, extra2, extra3;
    const QString chosen = dmOtsija->FindByKind(6, edLeping->text(), &dm.trBaasAndmed, partner, name, true,
        false, extra1, extra2, extra3, nullptr, QString());
    if (!chosen.isEmpty()) edLeping->setText(chosen);
}

void TfmIntrVahepKoostamPar::btOKClick()
{
    const QString dateText = edKuup->text().trimmed();
    if (dateText.isEmpty()) return;
    rtl::TDateTime date = 0;
    if (!ParseDateText(edKuup->text(), 0, &date)) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
            edKuup->text() + QStringLiteral("  ") + _(QStringLiteral("ei ole sobiv kuupäev")), ui::mbOK);
        return;
    }
    // Both values are read before either is kept: a contract that is no
    // whole number raises and leaves the last accepted pair as it was.
    const QString contractText = edLeping->text().trimmed();
    const int contract = contractText.isEmpty() ? 0 : StrToIntChecked(contractText);
    FVahepKuup = rtl::toQDate(date);
    FVahepLepingId = contract;
    done(ui::mrOk);
}

namespace subledger
{

TfmIntrVahepKoostamPar *IntrVahepDialog()
{
    return keptInterimDialog().data();
}

void KoostaIntrVahepunktiKanded()
{
    QPointer<TfmIntrVahepKoostamPar> &dialog = keptInterimDialog();
    if (!dialog) {
        // Owned by the application: it goes when the program ends.
        dialog = new TfmIntrVahepKoostamPar(nullptr);
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, dialog.data(), &QObject::deleteLater);
    }
    if (ui::execModal(dialog.data()) != ui::mrOk) return;
    TdmTolvarMainData &dm = registers::MainDataModule();
    TMyHourGlass wait;
    dm.Finance->MakeLeasingInterimSessions(dialog->FVahepLepingId, true, dialog->FVahepKuup, false);
}

} // namespace subledger
