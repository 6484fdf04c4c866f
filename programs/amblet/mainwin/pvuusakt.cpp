/*
 * Creates a new act window, asking first for the day and components when the act concerns an asset
 * that already has a card. The choices pass through three stages: the dialog loop, the choice of
 * operation type, and an optional depreciation run up to the act's day. Until the window is
 * filled, a remembered earlier state stands ready, and each exit after the run has started goes
 * through one undo lambda. The card's dataset supplies the components, and its window is told to
 * reload when depreciation was written or taken back.
 */
#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/amortwin/pvamortarvutus.h"
#include "fixedassets/documents/pohivarakaart.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/pvaktwin/pvaktidlist.h"
#include "fixedassets/pvaktwin/pvaktwin.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"
#include "programs/amblet/mainwin/fmainpv.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>

#include <optional>

namespace
{

// One component of the card with the period it is on the books. An invalid date leaves that end of
// the period open.
struct TValitav {
    int kompId = 0;
    QString nimi;
    QDate soetusmKuup;
    QDate arvelKuni;
};

// An invalid date gives an empty text, so a component with no end date reads like "Name
// (01.02.2024...)" in the dialog.
QString shortDate(const QDate &day)
{
    return day.isValid() ? db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(day, QTime()))
                         : QString();
}

// The card's components in the dataset's order; the card stays on the
// component it showed.
QList<TValitav> cardComponents(TdmPohiVaraKaart &kaart)
{
    QList<TValitav> out;
    db::DataSet &k = kaart.quPohiVaraKomp;
    if (!k.Active() || k.IsEmpty()) return out;
    // The key is taken before the loop, because walking to Eof moves the cursor that the card
    // shares.
    const QVariant current = k.FieldByName(QStringLiteral("PV_KOMP_ID"))->Value();
    for (k.First(); !k.Eof(); k.Next())
        out << TValitav { k.FieldByName(QStringLiteral("PV_KOMP_ID"))->AsInteger(),
            k.FieldByName(QStringLiteral("PVK_NIMI"))->AsString(), db::col::date(k, "SOETUSM_KUUP"),
            db::col::date(k, "ARVEL_KUNI") };
    k.Locate(QStringLiteral("PV_KOMP_ID"), current);
    return out;
}

} // namespace

// Returns null for a kind outside 1 to 4, missing data modules, a cancelled choice, a declined
// warning or a window that was not made. Exceptions are passed on after the undo.
QWidget *TfmMainPV::UusAkt(int aktiLiik, TdmPohiVaraKaart *kaart)
{
    if (!dmPohiVarad || !dmTolvarMainData || aktiLiik < 1 || aktiLiik > 4) return nullptr;
    TdmPohiVarad &pv = *dmPohiVarad;
    const QDate today = pv.Today();
    pv.SetMooduliAlgus(QDate());
    QDate kuup = today;
    if (pv.MooduliAlgus().isValid() && kuup < pv.MooduliAlgus()) kuup = pv.MooduliAlgus();

    // The dialog asks only for an act on components the card already has.
    std::optional<TdlgPvUusAkt> dialog;
    // komponendid keeps the order in which the dialog's rows are added, so row i and
    // komponendid[i] must stay the same component.
    QList<TValitav> komponendid, valitud;
    bool arvuta = false;
    // For an acquisition or without a card this block is skipped: kuup keeps its default and
    // valitud stays empty, so no depreciation is run.
    if (kaart && aktiLiik != 1) {
        dialog.emplace(this);
        dialog->setWindowTitle(QStringLiteral("Uus akt: ") + PvAktiLiikText(aktiLiik));
        // Today, or the module's start when that is later, until the user
        // gives another day.
        dialog->edKuup->setText(shortDate(kuup));
        komponendid = cardComponents(*kaart);
        for (const TValitav &k : komponendid)
            dialog->AddKomponent(k.nimi + QStringLiteral(" (") + shortDate(k.soetusmKuup)
                    + QStringLiteral("...") + shortDate(k.arvelKuni) + QStringLiteral(")"),
                !k.arvelKuni.isValid() || k.arvelKuni >= today);
        dialog->cbArvutaAmordid->setVisible(aktiLiik == 2 || aktiLiik == 3);
        dialog->cbArvutaAmordid->setChecked(false);
        for (;;) {
            if (dialog->exec() != QDialog::Accepted) return nullptr;
            kuup = dialog->AktiKuup;
            arvuta = (aktiLiik == 2 || aktiLiik == 3) && dialog->cbArvutaAmordid->isChecked();
            // Each round collects afresh; otherwise components from a refused round would be
            // listed twice.
            valitud.clear();
            QString eiArvel;
            for (int i = 0; i < komponendid.size(); ++i) {
                if (!dialog->Ticked(i)) continue;
                const TValitav &k = komponendid[i];
                valitud << k;
                // Both ends of the period count as on the books: with an end of 31 March, an act
                // on 31 March passes and one on 1 April is refused.
                if ((k.soetusmKuup.isValid() && k.soetusmKuup > kuup)
                    || (k.arvelKuni.isValid() && k.arvelKuni < kuup))
                    eiArvel += QStringLiteral("\n* ") + k.nimi;
            }
            if (pv.MooduliAlgus().isValid() && kuup < pv.MooduliAlgus())
                eiArvel = QStringLiteral(
                    "VIGA: akti kuupäeva ei saa panna varasemaks mooduli kasutuselevõtu kuupäevast!");
            // Ticking nothing also gets through here; the act then opens without components.
            if (eiArvel.isEmpty()) break;
            ui::ShowMessage(
                QStringLiteral("VIGA: Osad valitud komponendid ei ole sellel kuupäeval arvel:") + eiArvel);
        }
    }

    QString tehLiik, tehLiikNimi, pvkKood;
    if (!pvaktwin::ValiTehLiik(aktiLiik, kaart, tehLiik, tehLiikNimi, pvkKood)) return nullptr;

    TMyHourGlass wait;
    // The depreciation brought up to the act's day and the act are one
    // piece of work: when the act is not made, the depreciation written
    // for it is taken back.
    std::optional<TPvAmortArvutus> arvutus;
    // Holds a value exactly while there is a run to take back, and so serves as the switch for
    // votaTagasi.
    std::optional<TPvAmortEnne> enne;
    QSet<int> aktid;
    // The card's window reads its asset again as after any act of it.
    const auto refreshCard = [&] {
        // The window is looked up anew each time, so a card closed in the meantime is simply
        // skipped.
        if (!kaart) return;
        if (QWidget *window = LeiaPvKaart(kaart->PvID))
            QMetaObject::invokeMethod(window, "ReloadAfterAct", Q_ARG(int, 0), Q_ARG(int, 4));
    };
    const auto votaTagasi = [&] {
        // Does nothing before the state is remembered or after it is released, so the outer
        // handler may call it whatever stage failed.
        if (!enne) return;
        QString tekst;
        arvutus->Mootor.Aktid = aktid;
        arvutus->VotaTagasi(*enne, tekst);
        enne.reset();
        refreshCard();
        if (!tekst.isEmpty())
            ui::messageBox(ui::mtWarning, QStringLiteral("Amortisatsiooni arvutus"),
                QStringLiteral("Hoiatused ja vead:") + tekst);
    };
    try {
        if (arvuta && !valitud.isEmpty()) {
            if (TfmPvAktidList *list = TfmPvAktidList::Instance) {
                if (auto *sub = qobject_cast<QMdiSubWindow *>(list->parentWidget()))
                    sub->close();
                else
                    list->close();
                QApplication::processEvents();
            }
            pv.SetMooduliAlgus(QDate());
            // A write-off on 15 May depreciates through 15 May, while a revaluation on that day
            // stops at 14 May.
            const QDate kuni = aktiLiik == 3 ? kuup : kuup.addDays(-1);
            arvutus.emplace(*dmTolvarMainData, pv, dmOtsijaPV);
            QList<int> ids;
            for (const TValitav &k : valitud)
                ids << k.kompId;
            // Must come before the first calculation, since this is the state the undo is given.
            enne = arvutus->JataMeelde(ids);
            QString hoiatused;
            bool arvutati = false;
            for (const TValitav &k : valitud) {
                if (arvutus->ArvutaAmortisatsioon(
                        false, TPvAmortValik::Komponent, true, hoiatused, QString::number(k.kompId), kuni)) {
                    arvutati = true;
                    refreshCard();
                }
                // The engine's acts are gathered after every component, even when the run returned
                // false, so that the undo and the cleanup work on the acts of all runs.
                aktid.unite(arvutus->Mootor.Aktid);
            }
            if (!hoiatused.isEmpty()) {
                const int vastus = ui::messageBox(ui::mtWarning, QStringLiteral("Amortisatsiooni arvutus"),
                    QStringLiteral("Hoiatused ja vead:") + hoiatused
                        + QStringLiteral("\r\n\r\nKas ikka soovite jätkata?"),
                    ui::mbYesNo);
                // Any answer but Yes, including a dismissed box, counts as giving up.
                if (vastus != ui::mrYes) {
                    votaTagasi();
                    return nullptr;
                }
            }
            // The acts the run left without an amount go only once the
            // act is certain: taking the run back needs them.
            if (arvutati) {
                QString tekst;
                arvutus->Mootor.Aktid = aktid;
                arvutus->KustutaAmortAktid(tekst);
                if (!tekst.isEmpty())
                    ui::messageBox(ui::mtWarning, QStringLiteral("Amortisatsiooni arvutus"),
                        QStringLiteral("Hoiatused ja vead:") + tekst);
            }
        }
        // The guarded pointer turns null if the window is destroyed while it is being shown or
        // filled, which the handler below checks before deleting it.
        QPointer<TfmPvAktBaas> window
            = pvaktwin::MakeActWindow(aktiLiik, -1, true, tehLiik, tehLiikNimi, kaart, kuup, pvkKood);
        if (!window) {
            votaTagasi();
            return nullptr;
        }
        try {
            ShowMdiChild(window);
            for (const TValitav &k : valitud)
                window->LisaKomponent(k.kompId);
        } catch (...) {
            if (window) window->deleteLater();
            throw;
        }
        // From here the depreciation stays: with the remembered state dropped, votaTagasi has
        // nothing left to undo.
        enne.reset();
        return window;
    } catch (...) {
        votaTagasi();
        throw;
    }
}
