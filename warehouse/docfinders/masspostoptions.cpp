/*
 * Asks what a bulk posting run should do and remembers the answer per settings section. The
 * constructor builds the boxes, loads the remembered ticks and only then connects the clicks,
 * while SyncOptions keeps the boxes consistent with each other. OK refuses an empty choice and
 * stores the ticks before it accepts, so the caller reads the boxes once the dialog has returned.
 */
#include "warehouse/docfinders/masspostoptions.h"

#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "common/shell/listbaas.h"
#include "common/shell/savecomplist.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The company's own settings file wins when settings are kept per company and such a file is
// known. With an empty company path the common ini file is used, so the result does not depend on
// a company being open.
QString mpoSettingsFile()
{
    if (SearchSettingsPerCompany()) {
        const QString company = CompanySettingsFile();
        if (!company.isEmpty()) return company;
    }
    return GetIniFileName();
}

} // namespace

TfmKysiKonteeringArvutus::TfmKysiKonteeringArvutus(
    QWidget *owner, const QString &subTitle, const QString &settingsSection)
    : QDialog(owner)
    , m_section(settingsSection)
{
    setObjectName(QStringLiteral("fmKysiKonteeringArvutus"));
    setWindowTitle(_(QStringLiteral("Masskonteerimise ja arvutuse seaded")));
    auto *root = new QVBoxLayout(this);
    lbSubTitle = new QLabel(subTitle.isEmpty() ? QString() : subTitle + QLatin1Char(':'), this);
    lbSubTitle->setObjectName(QStringLiteral("lbSubTitle"));
    root->addWidget(lbSubTitle);
    const auto box = [&](const char *name, const QString &caption) {
        auto *b = new QCheckBox(caption, this);
        b->setObjectName(QLatin1String(name));
        root->addWidget(b);
        return b;
    };
    cbKonteeriKonteerimata = box("cbKonteeriKonteerimata", _(QStringLiteral("Konteeri konteerimata")));
    cbVarasemKonteering = box("cbVarasemKonteering", _(QStringLiteral("Konteeri varem konteeritud üle")));
    cbArvutaYle = box("cbArvutaYle", _(QStringLiteral("Teosta ülearvutused")));
    cbEsimesest = box("cbEsimesest", _(QStringLiteral("Alusta esimesest dokumendist")));
    // Carries the start-from-the-first-document choice without showing it. It is not in the save
    // list below, so every new dialog begins with it on and the caller may clear it.
    cbEsimesest->setChecked(true);
    cbEsimesest->setVisible(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(_(QStringLiteral("OK")), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(_(QStringLiteral("Loobu")), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons);

    m_saveList = std::make_unique<TSaveCompList>(&mpoSettingsFile, this);
    m_saveList->AddControl(
        cbKonteeriKonteerimata, QStringLiteral("KONT_KONTEERIMATA"), QStringLiteral("false"));
    m_saveList->AddControl(cbVarasemKonteering, QStringLiteral("KONT_KONTEERITUD"), QStringLiteral("false"));
    m_saveList->AddControl(cbArvutaYle, QStringLiteral("ARVUTA_YLE"), QStringLiteral("false"));
    if (!m_section.isEmpty()) m_saveList->LoadFromIni(m_section);

    connect(cbKonteeriKonteerimata, &QCheckBox::clicked, this, [this] { SyncOptions(); });
    connect(cbVarasemKonteering, &QCheckBox::clicked, this, [this] { SyncOptions(); });
    connect(cbArvutaYle, &QCheckBox::clicked, this, [this] { cbArvutaYleClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Loaded ticks raise no click, so the forced re-posting box has to be brought in line once
    // here.
    SyncOptions();
}

TfmKysiKonteeringArvutus::~TfmKysiKonteeringArvutus() = default;

void TfmKysiKonteeringArvutus::SyncOptions()
{
    if (cbArvutaYle->isChecked()) {
        cbVarasemKonteering->setChecked(true);
        cbVarasemKonteering->setEnabled(false);
    } else {
        // Only unlocks the box and keeps its tick; cbArvutaYleClick decides whether that tick goes
        // too.
        cbVarasemKonteering->setEnabled(true);
    }
}

void TfmKysiKonteeringArvutus::cbArvutaYleClick()
{
    SyncOptions();
    // Switching the recalculation off leaves nothing that asked for the
    // forced re-posting unless unposted documents are still to be posted.
    if (!cbArvutaYle->isChecked() && !cbKonteeriKonteerimata->isChecked())
        cbVarasemKonteering->setChecked(false);
}

void TfmKysiKonteeringArvutus::BitBtn1Click()
{
    if (!cbKonteeriKonteerimata->isChecked() && !cbVarasemKonteering->isChecked()
        && !cbArvutaYle->isChecked()) {
        ui::messageBox(ui::mtInformation, windowTitle(), _(QStringLiteral("Tegevus valimata !")));
        return;
    }
    // Stored only on OK with at least one choice made: a cancelled or refused dialog leaves the
    // remembered ticks as they were.
    if (!m_section.isEmpty()) m_saveList->SaveToIni(m_section);
    accept();
}
