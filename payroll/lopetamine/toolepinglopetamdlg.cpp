#include "payroll/lopetamine/toolepinglopetamdlg.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/paycalc/lopparve.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

QString paevTekst(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

} // namespace

TdlgTooLepLopetam::TdlgTooLepLopetam(QWidget *owner, TTooLepLopetamParams *params)
    : QDialog(owner)
    , m_params(params)
{
    setObjectName(QStringLiteral("dlgTooLepLopetam"));
    setWindowTitle(_(QStringLiteral("Töölepingu lõpetamine")));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    const auto edit = [this, form](const char *name, const char *caption, bool date) {
        auto *e = new TEditBtn(this);
        e->setObjectName(QLatin1String(name));
        if (date)
            e->setMaximumWidth(120);
        else {
            e->setReadOnly(true);
            e->setMinimumWidth(260);
        }
        form->addRow(_(QString::fromUtf8(caption)), e);
        return e;
    };
    edIsik = edit("edIsik", "Isik:", false);
    edIsik->OnBtnClick = [this](QObject *) { edIsikBtnClick(); };
    edLepLopetamKuup = edit("edLepLopetamKuup", "Lepingu lõpetam.kuup", true);
    edLepLopetamKuup->OnBtnClick = [this](QObject *) { edLepLopetamKuupBtnClick(edLepLopetamKuup); };
    edLepLopetamAlus = edit("edLepLopetamAlus", "Lepingu lõpetamise alus", false);
    edLepLopetamAlus->setProperty("Tag", 24);
    edLepLopetamAlus->OnBtnClick = [this](QObject *) { edLepLopetamAlusBtnClick(); };
    edTasuMakseKuup = edit("edTasuMakseKuup", "Lõpparve maksekuup (eeldatav):", true);
    edTasuMakseKuup->OnBtnClick = [this](QObject *) { edLepLopetamKuupBtnClick(edTasuMakseKuup); };

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOk = new QPushButton(_(QStringLiteral("&OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(_(QStringLiteral("&Jäta")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    if (!m_params) return;
    const TTooLepLopetamParams &p = *m_params;
    edLepLopetamKuup->setText(paevTekst(p.lopetamKuup));
    edTasuMakseKuup->setText(paevTekst(p.maksekuup));
    if (p.isik != 0) {
        edIsik->setToolTip(QString::number(p.isik));
        edIsik->setText(p.isikNimi.isEmpty() ? QString::number(p.isik) : p.isikNimi);
    }
    edIsik->setEnabled(p.isikMuudetav);
    if (!p.lopetamKood.trimmed().isEmpty()) {
        edLepLopetamAlus->setToolTip(p.lopetamKood.trimmed());
        edLepLopetamAlus->setText(p.lopetamNimi.isEmpty() ? p.lopetamKood.trimmed() : p.lopetamNimi);
    }
    edLepLopetamAlus->setEnabled(p.alusMuudetav);
}

TdlgTooLepLopetam::~TdlgTooLepLopetam() = default;

void TdlgTooLepLopetam::btOkClick()
{
    if (!m_params) return;
    TTooLepLopetamParams &p = *m_params;
    bool number = false;
    const int isik = edIsik->toolTip().trimmed().toInt(&number);
    p.isik = number ? isik : 0;
    if (p.isik == 0) return ui::ShowMessage(_(QStringLiteral("Isik on kohustuslik!")));
    p.isikNimi = edIsik->text();
    try {
        if (edLepLopetamKuup->text().trimmed().isEmpty())
            return ui::ShowMessage(_(QStringLiteral("Lepingu lõpetamise kuupäev on kohustuslik!")));
        p.lopetamKuup = TdmTooPalkFirma::TextToDate(edLepLopetamKuup->text());
        if (edTasuMakseKuup->text().trimmed().isEmpty())
            return ui::ShowMessage(_(QStringLiteral("Maksekuupäev on kohustuslik!")));
        p.maksekuup = TdmTooPalkFirma::TextToDate(edTasuMakseKuup->text());
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    p.lopetamKood = edLepLopetamAlus->toolTip().trimmed();
    if (p.lopetamKood.isEmpty())
        return ui::ShowMessage(_(QStringLiteral("Lepingu lõpetamise alus on kohustuslik!")));
    p.lopetamNimi = edLepLopetamAlus->text();
    accept();
}

void TdlgTooLepLopetam::edIsikBtnClick()
{
    if (!dmOtsija || !dmTooPalkFirma) return;
    try {
        int versioon = 0;
        QString nimi, e1, e2, e3;
        const QString algus = edIsik->toolTip();
        const QString voti = dmOtsija->FindByKind(48, algus, &dmTooPalkFirma->GetTransaction(), versioon,
            nimi, true, !algus.isEmpty(), e1, e2, e3, nullptr, QString());
        if (voti.trimmed().isEmpty()) return;
        const int isik = voti.trimmed().toInt();
        edIsik->setToolTip(QString::number(isik));
        // The employee card's own end and basis, so that an employment that
        // has ended already is settled as it was recorded.
        db::Transaction &t = dmTooPalkFirma->GetTransaction();
        t.ensureStarted();
        db::SqlStatement q(&t);
        q.setSQL(QStringLiteral("select first 1 EESNIMI, PERENIMI, TOOSUHTE_LOPP, TL_LOPET_LIIK_KOOD\n"
                                "from ISIKU_KAARDID where I_K_ID = :I_K_ID order by VERSIOON desc"));
        q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
        q.ExecQuery();
        if (!q.Eof()) {
            edIsik->setText(q.AsString(0).trimmed() + QLatin1Char(' ') + q.AsString(1).trimmed());
            edLepLopetamKuup->setText(q.IsNull(2) ? QString() : paevTekst(q.AsDate(2)));
            const QString kood = q.IsNull(3) ? QString() : q.AsString(3).trimmed();
            edLepLopetamAlus->setToolTip(kood);
            edLepLopetamAlus->setText(kood);
        } else
            edIsik->setText(nimi);
        q.Close();
    } catch (...) {
        ui::showCurrentException();
    }
}

void TdlgTooLepLopetam::edLepLopetamAlusBtnClick()
{
    if (!dmOtsija || !dmTooPalkFirma) return;
    try {
        int intKey = 0;
        QString nimi, e1, e2, e3;
        const QString algus = edLepLopetamAlus->toolTip();
        const QString kood = dmOtsija->FindByKind(24, algus, &dmTooPalkFirma->GetTransaction(), intKey, nimi,
            true, !algus.isEmpty(), e1, e2, e3, nullptr, QString());
        if (kood.trimmed().isEmpty()) return;
        edLepLopetamAlus->setToolTip(kood.trimmed());
        edLepLopetamAlus->setText(nimi.isEmpty() ? kood.trimmed() : nimi);
    } catch (...) {
        ui::showCurrentException();
    }
}

void TdlgTooLepLopetam::edLepLopetamKuupBtnClick(TEditBtn *edit)
{
    if (dmMainData && dmMainData->DatePickers) dmMainData->DatePickers->PickDateForControl(edit);
}

void IsikuTooLepinguLopetamine(QWidget *owner, const std::function<void(int headId)> &avaKaart)
{
    if (!dmTooPalkFirma) return;
    TTooLepLopetamParams p;
    TdlgTooLepLopetam dlg(owner, &p);
    if (dlg.exec() != QDialog::Accepted) return;
    TLopparve lopparve(*dmTooPalkFirma);
    lopparve.AvaKaart = avaKaart;
    lopparve.KoostaLopparve(p);
}
