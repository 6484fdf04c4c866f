/*
 * Collects the data for sending one person on vacation in a form laid over a record the caller
 * owns. The constructor copies the record into the edits, and TaidaVaikeKuupaevad then proposes
 * the payment and calculation dates that are still empty. The person and the vacation kind come
 * from valiKoodi, which keeps the code in the edit's tooltip and shows the name as its text;
 * btOKClick reads the codes back from the tooltips. The record is written in one block after the
 * last check, so it must outlive the dialog.
 */
#include "payroll/puhkused/isikpuhkuseledlg.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/paydata/isikpuhkusele.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString kPaev = QStringLiteral("dd.MM.yyyy");

// An invalid date becomes an empty text, which the rest of the form treats as "not filled".
QString paevTekst(const QDate &date)
{
    return date.isValid() ? date.toString(kPaev) : QString();
}

// The date of a filled edit; an edit that holds no date raises the date
// function's own message.
QDate paevEdist(const QLineEdit *edit)
{
    return TdmTooPalkFirma::TextToDate(edit->text());
}

} // namespace

TdlgIsikPuhkusele::TdlgIsikPuhkusele(QWidget *owner, TIsikPuhkuseleParams *params)
    : QDialog(owner)
    , m_params(params)
{
    setObjectName(QStringLiteral("dlgIsikPuhkusele"));
    setWindowTitle(_(QStringLiteral("Isik puhkusele")));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    const auto date = [this, form](const char *name, const char *caption) {
        auto *edit = new TEditBtn(this);
        edit->setObjectName(QLatin1String(name));
        edit->setMaximumWidth(120);
        edit->OnBtnClick = [this, edit](QObject *) { valiKuupaev(edit); };
        form->addRow(_(QString::fromUtf8(caption)), edit);
        return edit;
    };
    const auto chooser = [this, form](const char *name, const char *caption, int kind) {
        auto *edit = new TEditBtn(this);
        edit->setObjectName(QLatin1String(name));
        // Typing is shut off because a typed name would no longer match the code held in the
        // tooltip.
        edit->setReadOnly(true);
        edit->setMinimumWidth(260);
        edit->setProperty("Tag", kind);
        edit->OnBtnClick = [this, edit, kind](QObject *) { valiKoodi(edit, kind); };
        form->addRow(_(QString::fromUtf8(caption)), edit);
        return edit;
    };
    edArvutKuup = date("edArvutKuup", "Arvutuste kuupäev:");
    edAlgus = date("edAlgus", "Alates kuup:");
    edLopp = date("edLopp", "Kuni kuup:");
    edIsik = chooser("edIsik", "Isik:", 48);
    edPuhkuseLiik = chooser("edPuhkuseLiik", "Puhkuseliik:", 43);
    edAlus = new QLineEdit(this);
    edAlus->setObjectName(QStringLiteral("edAlus"));
    edAlus->setMaxLength(100);
    form->addRow(_(QStringLiteral("Alus:")), edAlus);
    edSelgitus = new QLineEdit(this);
    edSelgitus->setObjectName(QStringLiteral("edSelgitus"));
    edSelgitus->setMaxLength(255);
    form->addRow(_(QStringLiteral("Selgitus:")), edSelgitus);
    edMakseKuup = date("edMakseKuup", "Puhkusetasu maksekuup (eeldatav):");

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(_(QStringLiteral("OK")), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btJata = new QPushButton(_(QStringLiteral("&Jäta")), this);
    btJata->setObjectName(QStringLiteral("btJata"));
    buttons->addWidget(btOK);
    buttons->addWidget(btJata);
    layout->addLayout(buttons);
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btJata, &QPushButton::clicked, this, &QDialog::reject);

    if (m_params) {
        const TIsikPuhkuseleParams &p = *m_params;
        edAlgus->setText(paevTekst(p.PerAlgus));
        edLopp->setText(paevTekst(p.PerLopp));
        edMakseKuup->setText(paevTekst(p.TasuMakseKuup));
        edArvutKuup->setText(paevTekst(p.PuhkTasuArvutKuup));
        // Id 0 stands for "no person", the same value btOKClick refuses. With id 17 and no name,
        // both the tooltip and the text read "17".
        if (p.IsikId != 0) {
            edIsik->setToolTip(QString::number(p.IsikId));
            edIsik->setText(p.IsikNimi.isEmpty() ? QString::number(p.IsikId) : p.IsikNimi);
        }
        if (!p.PuhkuseLiik.isEmpty()) {
            edPuhkuseLiik->setToolTip(p.PuhkuseLiik);
            edPuhkuseLiik->setText(p.PuhkuseLiikNimi.isEmpty() ? p.PuhkuseLiik : p.PuhkuseLiikNimi);
        }
        edIsik->setEnabled(p.IsikMuudetav);
        edPuhkuseLiik->setEnabled(p.PuhkuseLiikMuudetav);
        edAlus->setText(p.Alus);
        edSelgitus->setText(p.Selgitus);
    }
    // Runs after the record is copied, so dates the record already has are kept. Without a record
    // the start is empty and the call returns at once.
    TaidaVaikeKuupaevad();

    // Connected after the first fill. Neither editingFinished nor textEdited is raised by setText,
    // so the proposals written by TaidaVaikeKuupaevad do not call it again.
    connect(edAlgus, &QLineEdit::editingFinished, this, [this] { TaidaVaikeKuupaevad(); });
    // Emptying either date proposes it again.
    for (TEditBtn *edit : { edMakseKuup, edArvutKuup })
        connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (text.trimmed().isEmpty()) TaidaVaikeKuupaevad();
        });
}

TdlgIsikPuhkusele::~TdlgIsikPuhkusele() = default;

void TdlgIsikPuhkusele::TaidaVaikeKuupaevad()
{
    if (edAlgus->text().trimmed().isEmpty()) return;
    // The empty edits are noted first and only those are written at the end. Changing the start
    // later therefore does not move a payment or calculation date that is already there; it has to
    // be cleared to be proposed anew.
    const bool payEmpty = edMakseKuup->text().trimmed().isEmpty();
    const bool calcEmpty = edArvutKuup->text().trimmed().isEmpty();
    if (!payEmpty && !calcEmpty) return;
    QDate start;
    try {
        start = paevEdist(edAlgus);
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    // Holidays are fetched for the 31 days up to the start, since the search goes backwards only.
    // Without dmMainData the list stays empty and the proposal is still made.
    QList<QDate> holidays;
    if (dmMainData) {
        try {
            dmMainData->GetHolidays(holidays, start.addDays(-31), start);
        } catch (...) {
            // Without the holiday list the weekends still count.
            holidays.clear();
        }
    }
    // A Monday start gives the Thursday before it: Friday is the first working day back, Thursday
    // the second. If that Friday is a holiday, the result is Wednesday. Both edits get the same
    // day.
    const QDate day = TooPaevEnne(start, 2, [&holidays](const QDate &d) { return holidays.contains(d); });
    if (payEmpty) edMakseKuup->setText(paevTekst(day));
    if (calcEmpty) edArvutKuup->setText(paevTekst(day));
}

void TdlgIsikPuhkusele::btOKClick()
{
    if (!m_params) return;
    bool number = false;
    // An empty or non-numeric tooltip leaves number false and ends as 0, so a person never chosen
    // is refused just like id 0.
    const int person = edIsik->toolTip().trimmed().toInt(&number);
    const int personId = number ? person : 0;
    // Returns void so that "return refuse(...)" can show the message and leave btOKClick in one
    // statement.
    const auto refuse = [](const char *text) {
        ui::ShowMessage(_(QString::fromUtf8(text)));
        return;
    };
    if (personId == 0) return refuse("Isik on kohustuslik!");
    if (edAlgus->text().trimmed().isEmpty()) return refuse("Perioodi alguskuupäev on kohustuslik!");
    if (edLopp->text().trimmed().isEmpty()) return refuse("Perioodi lõpukuupäev on kohustuslik!");
    QDate start, end, calc, pay;
    // One try covers all four parses, because paevEdist throws on a text that is no date. Each
    // edit is tested for emptiness before it is parsed, so a missing date gets its own message and
    // not the parser's.
    try {
        start = paevEdist(edAlgus);
        end = paevEdist(edLopp);
        if (start > end) return refuse("Perioodi alguskuupäev ei saa olla lõpukuupäevast suurem!");
        if (edArvutKuup->text().trimmed().isEmpty()) return refuse("Arvutamise kuupäev on kohustuslik!");
        calc = paevEdist(edArvutKuup);
        // Today passes without a question; from tomorrow on the user must confirm. Cancel is the
        // preset button, and any answer but OK returns to the form with nothing written.
        if (calc > QDate::currentDate()
            && ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")),
                   _(QStringLiteral("Tänasest suurem arvutamise kuupäev! Kas olete kindel?")),
                   ui::mbOK | ui::mbCancel, ui::mbCancel)
                != ui::mrOk)
            return;
        if (edMakseKuup->text().trimmed().isEmpty()) return refuse("Maksekuupäev on kohustuslik!");
        pay = paevEdist(edMakseKuup);
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    if (edPuhkuseLiik->toolTip().trimmed().isEmpty()) return refuse("Puhkuseliik on kohustuslik!");

    // First write to the record. Every return above leaves it as the caller passed it, so a new
    // check belongs before this point.
    TIsikPuhkuseleParams &p = *m_params;
    p.IsikId = personId;
    p.IsikNimi = edIsik->text();
    p.PerAlgus = start;
    p.PerLopp = end;
    p.PuhkTasuArvutKuup = calc;
    p.TasuMakseKuup = pay;
    p.PuhkuseLiik = edPuhkuseLiik->toolTip().trimmed();
    p.PuhkuseLiikNimi = edPuhkuseLiik->text();
    p.Alus = edAlus->text();
    p.Selgitus = edSelgitus->text();
    accept();
}

void TdlgIsikPuhkusele::valiKoodi(TEditBtn *edit, int kind)
{
    // Both globals are needed: one runs the search, the other lends its transaction.
    if (!dmOtsija || !dmTooPalkFirma) return;
    try {
        int intKey = 0;
        QString name, extra1, extra2, extra3;
        // The current code is the starting key of the search; the flag !start.isEmpty() tells the
        // finder whether there is one.
        const QString start = edit->toolTip();
        const QString key = dmOtsija->FindByKind(kind, start, &dmTooPalkFirma->GetTransaction(), intKey, name,
            true, !start.isEmpty(), extra1, extra2, extra3, nullptr, QString());
        // An empty key means nothing was chosen, and the earlier code and name both stay.
        if (key.isEmpty()) return;
        // Code and text are set together, as btOKClick stores the pair without comparing them. A
        // result without a name shows its code instead.
        edit->setToolTip(key.trimmed());
        edit->setText(name.isEmpty() ? key.trimmed() : name);
    } catch (...) {
        ui::showCurrentException();
    }
}

void TdlgIsikPuhkusele::valiKuupaev(TEditBtn *edit)
{
    if (dmMainData && dmMainData->DatePickers) dmMainData->DatePickers->PickDateForControl(edit);
    // Called directly because text set from code raises no editingFinished. It is harmless after
    // any of the date edits, since filled dates are left alone.
    TaidaVaikeKuupaevad();
}
