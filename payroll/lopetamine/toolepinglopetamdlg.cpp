/*
 * Collects what the final settlement of an employment needs and then has the settlement made. The
 * dialog fills its boxes from the caller's record and writes them back on OK, where each value is
 * checked in turn. Person and termination basis are shown as text while their keys travel in the
 * boxes' tool tips, so text and tip have to be changed together. Typed person text is only a
 * request: it becomes a key through a lookup, when the field is left or at OK. The command at the
 * end owns the record, runs the dialog over it and passes the accepted record to the settlement.
 */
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

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace
{

// An invalid date gives an empty text, which OK then reports as a missing date.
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
        else
            e->setMinimumWidth(260);
        form->addRow(_(QString::fromUtf8(caption)), e);
        return e;
    };
    edIsik = edit("edIsik", "Isik:", false);
    edIsik->OnBtnClick = [this](QObject *) { edIsikBtnClick(); };
    // Qt sends textEdited only for changes made by the user, not for setText, so filling the box
    // from code does not mark it as typed.
    connect(edIsik, &QLineEdit::textEdited, this, [this] { m_isikKirjutatud = true; });
    connect(edIsik, &QLineEdit::editingFinished, this, [this] {
        // Leaving for "Jäta" looks nobody up: the dialog is given up.
        if (m_isikKirjutatud && QApplication::focusWidget() != btCancel) leiaKirjutatudIsik();
    });
    edLepLopetamKuup = edit("edLepLopetamKuup", "Lepingu lõpetam.kuup", true);
    edLepLopetamKuup->OnBtnClick = [this](QObject *) { edLepLopetamKuupBtnClick(edLepLopetamKuup); };
    edLepLopetamAlus = edit("edLepLopetamAlus", "Lepingu lõpetamise alus", false);
    edLepLopetamAlus->setReadOnly(true);
    // The same number is passed to the finder when the basis is chosen.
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
    // Zero stands for no person. A person without a name is shown by the number: 17 gives "17"
    // both as text and as tool tip.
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
    // Typed text may still wait for its lookup here, and the tool tip may then hold the key of the
    // person chosen before. A failed lookup ends OK without a second message.
    if (m_isikKirjutatud && !leiaKirjutatudIsik()) return;
    bool number = false;
    // An empty tool tip does not convert, so it counts as person 0 and is reported as missing.
    const int isik = edIsik->toolTip().trimmed().toInt(&number);
    p.isik = number ? isik : 0;
    if (p.isik == 0) return ui::ShowMessage(_(QStringLiteral("Isik on kohustuslik!")));
    p.isikNimi = edIsik->text();
    // The dialog stays open if reading a date throws: the error is shown here and accept is not
    // reached. Exceptions must not pass through Qt's signal handling either.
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
    // The key comes from the tool tip because the box may show the basis by name.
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
        // An empty key means nothing was chosen, so the person, the dates and the mark for typed
        // text stay as they were.
        if (voti.trimmed().isEmpty()) return;
        votaIsik(voti.trimmed().toInt(), nimi);
    } catch (...) {
        ui::showCurrentException();
    }
}

void TdlgTooLepLopetam::votaIsik(int isik, const QString &nimi)
{
    // From here on the tool tip holds the key, so leaving the field or pressing OK starts no
    // further lookup.
    m_isikKirjutatud = false;
    edIsik->setToolTip(QString::number(isik));
    // The employee card's own end and basis, so that an employment that
    // has ended already is settled as it was recorded.
    db::Transaction &t = dmTooPalkFirma->GetTransaction();
    t.ensureStarted();
    db::SqlStatement q(&t);
    // Descending order with one row takes the newest version of the card: of versions 1, 2 and 3
    // only 3 is read.
    q.setSQL(QStringLiteral("select first 1 EESNIMI, PERENIMI, TOOSUHTE_LOPP, TL_LOPET_LIIK_KOOD\n"
                            "from ISIKU_KAARDID where I_K_ID = :I_K_ID order by VERSIOON desc"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    q.ExecQuery();
    if (!q.Eof()) {
        edIsik->setText(q.AsString(0).trimmed() + QLatin1Char(' ') + q.AsString(1).trimmed());
        // An end date missing from the card empties the box, so that a date proposed for another
        // person does not remain. The basis below is treated the same way.
        edLepLopetamKuup->setText(q.IsNull(2) ? QString() : paevTekst(q.AsDate(2)));
        const QString kood = q.IsNull(3) ? QString() : q.AsString(3).trimmed();
        edLepLopetamAlus->setToolTip(kood);
        edLepLopetamAlus->setText(kood);
    } else
        edIsik->setText(nimi);
    q.Close();
}

bool TdlgTooLepLopetam::leiaKirjutatudIsik()
{
    // A message or list opened by a running lookup takes the focus, which makes the field report
    // the end of editing again. That nested call stops here.
    if (!dmTooPalkFirma || m_otsib) return false;
    m_otsib = true;
    // The guard clears the mark on each way out, including the early returns and the error path; a
    // mark left set would block later lookups.
    const auto done = qScopeGuard([this] { m_otsib = false; });
    const QString tekst = edIsik->text().trimmed();
    if (tekst.isEmpty()) {
        // Emptied by hand: nobody is named, and OK says so.
        m_isikKirjutatud = false;
        edIsik->setToolTip(QString());
        return true;
    }
    try {
        // A number is the person's own; any other text a part of the name.
        bool number = false;
        const int id = tekst.toInt(&number);
        db::Transaction &t = dmTooPalkFirma->GetTransaction();
        t.ensureStarted();
        db::SqlStatement q(&t);
        // Two rows are enough to tell one match from several, which is the only distinction needed
        // below. "17" is sought as number 17, while "17a" does not convert and is sought as part
        // of a name.
        q.setSQL(number ? QStringLiteral("select first 2 I_K_ID, ISIK_KOGUNIMI from ISIKUTE_POHI "
                                         "where I_K_ID = :ID")
                        : QStringLiteral("select first 2 I_K_ID, ISIK_KOGUNIMI from ISIKUTE_POHI "
                                         "where upper(ISIK_KOGUNIMI) containing upper(:NIMI) order by 2"));
        if (number)
            q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        else
            q.ParamByName(QStringLiteral("NIMI")).setAsString(tekst);
        QList<QPair<int, QString>> leitud;
        for (q.ExecQuery(); !q.Eof(); q.Next())
            leitud << qMakePair(q.AsInteger(0), q.AsString(1).trimmed());
        q.Close();
        if (leitud.isEmpty()) {
            // The text keeps its mark as typed, so OK looks it up again instead of using an older
            // key.
            ui::ShowMessage(FillPlaces(_(QStringLiteral("Isikut \"%s\" ei leitud!")), { tekst }));
            edIsik->setFocus();
            edIsik->selectAll();
            return false;
        }
        if (leitud.size() == 1) {
            votaIsik(leitud.first().first, leitud.first().second);
            return true;
        }
        // Several: the employee list shows them and the user picks one.
        int versioon = 0;
        QString nimi, e1, e2, e3;
        // The list opens in the same transaction as the lookup. Without the finder the key stays
        // empty, which ends like a cancelled choice.
        const QString voti = dmOtsija
            ? dmOtsija->FindByKind(48, tekst, &t, versioon, nimi, true, false, e1, e2, e3, nullptr, QString())
            : QString();
        if (voti.trimmed().isEmpty()) {
            edIsik->setFocus();
            return false;
        }
        votaIsik(voti.trimmed().toInt(), nimi);
        return true;
    } catch (...) {
        ui::showCurrentException();
        return false;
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
        // The code goes into the tool tip, where OK reads it; the text falls back to the code when
        // the finder gives no name.
        edLepLopetamAlus->setToolTip(kood.trimmed());
        edLepLopetamAlus->setText(nimi.isEmpty() ? kood.trimmed() : nimi);
    } catch (...) {
        ui::showCurrentException();
    }
}

// Both date boxes use this handler, each passing itself. Without the date pickers the click does
// nothing and the date can still be typed.
void TdlgTooLepLopetam::edLepLopetamKuupBtnClick(TEditBtn *edit)
{
    if (dmMainData && dmMainData->DatePickers) dmMainData->DatePickers->PickDateForControl(edit);
}

void IsikuTooLepinguLopetamine(QWidget *owner, const std::function<void(int headId)> &avaKaart)
{
    if (!dmTooPalkFirma) return;
    // The dialog keeps a pointer to this record, so the record is declared first and outlives it.
    TTooLepLopetamParams p;
    TdlgTooLepLopetam dlg(owner, &p);
    if (dlg.exec() != QDialog::Accepted) return;
    TLopparve lopparve(*dmTooPalkFirma);
    // The callback must be in place before the settlement is made, as that call is what can use
    // it.
    lopparve.AvaKaart = avaKaart;
    lopparve.KoostaLopparve(p);
}
