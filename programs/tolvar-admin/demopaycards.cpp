#include "programs/tolvar-admin/demopaycards.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/democompany.h"
#include "programs/tolvar-admin/demoemployees.h"
#include "programs/tolvar-admin/demopaymonth.h"

#include "common/dbcore/maindata.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/orderwin/orderkoostus.h"
#include "payroll/paycalc/perioodiarvutus.h"
#include "payroll/paydata/palgaperparams.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgamaksmine.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"

#include <QSet>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace paycardrun
{

// The company's own bank account (PANGAKONTOD) the pay leaves from.
constexpr int kOwnBankAccount = 1;

// Stops the demo with what the payroll modules said, rather than leave a
// month half computed, unconfirmed or unpaid without a word.
void check(bool done, const ui::ScriptedUiService &boxes, const QString &what)
{
    if (done && boxes.texts().isEmpty()) return;
    throw AdminError(
        QStringLiteral("The demo's %1 failed: %2").arg(what, boxes.texts().join(QStringLiteral("; "))));
}

struct Period {
    int id = 0;
    QDate start, end;
};

Period payPeriod(TdmTooPalkFirma &palk)
{
    db::Transaction &t = palk.trTooPalkFirma;
    if (!t.Active()) t.StartTransaction();
    db::SqlStatement q(&t);
    q.setSQL(QStringLiteral("SELECT P_PER_ID, P_PER_ALGUS, P_PER_LOPP FROM PALGA_PERIOODID WHERE P_PER_ALGUS "
                            "= :ALGUS"));
    q.ParamByName(QStringLiteral("ALGUS")).setAsDate(DemoPayMonth());
    q.ExecQuery();
    Period p;
    if (!q.Eof()) p = { q.AsInteger(0), q.AsDate(1), q.AsDate(2) };
    q.Close();
    return p;
}

} // namespace paycardrun
} // namespace

QList<int> demoPaidPersons()
{
    return demoStaff();
}

QDate demoPayOutDay()
{
    return DemoPayMonth().addMonths(1).addDays(-1);
}

QString fillDemoPayMonthBooks(const QString &commonPath, const QString &folder, const QString &companyCode)
{
    using namespace paycardrun;
    ui::ScriptedScope boxes;
    TdmTolvarMainData dm;
    openDemoCompany(dm, commonPath, folder, companyCode, QStringLiteral("pay month"));

    // The payroll modules reach the open company through the program's
    // globals, as in Sindor; they are taken back whatever happens.
    TdmTolvarMainData *const mainBefore = dmTolvarMainData;
    TdmTooPalkFirma *const palkBefore = dmTooPalkFirma;
    dmTolvarMainData = &dm;
    int cards = 0, orders = 0;
    try {
        TdmTooPalkFirma palk(dm);
        dmTooPalkFirma = &palk;
        TdmOtsijaPalk otsija(dm);
        TdmTooGraafikud tooajad(palk);
        const Period period = payPeriod(palk);
        if (period.id <= 0)
            throw AdminError(QStringLiteral("The demo has no pay period from %1")
                                 .arg(DemoPayMonth().toString(Qt::ISODate)));

        // Each person's main card by the period computation, one person at
        // a time as the bookkeeper chooses them, then confirmed.
        TPerioodiArvutus arvutus(palk, tooajad);
        QSet<int> cardHeads;
        for (const int person : demoPaidPersons()) {
            TPalgaPerArvutParams params;
            params.periodId = period.id;
            params.periodStart = period.start;
            params.periodEnd = period.end;
            params.selectionKind = 1;
            params.fixedSelectionKind = 1;
            params.personId = person;
            const bool run = arvutus.ArvutaPerioodiKaardid(params);
            const TPerioodiArvutuseTulemus &made = arvutus.Tulemus();
            check(run && made.Kaardid.size() == 1 && made.Vead.isEmpty(), *boxes,
                QStringLiteral("pay card of person %1").arg(person));
            check(arvutus.KinnitaKaart(made.Kaardid.first()), *boxes,
                QStringLiteral("confirmation of the pay card of person %1").arg(person));
            cardHeads << made.Kaardid.first();
            ++cards;
        }

        // The cards' unpaid sums, all of them, as orders dated the pay day.
        const QDate day = demoPayOutDay();
        QList<int> orderHeads;
        for (const int person : demoPaidPersons()) {
            orderwin::TPalgaOrderideKoostaja koostaja(palk);
            koostaja.IsikId = person;
            koostaja.Taida();
            for (int i = 0; i < koostaja.Read.size(); ++i)
                if (koostaja.Read[i].tyyp == orderwin::Summa && cardHeads.contains(koostaja.Read[i].akHeadId))
                    koostaja.SeaMaksame(i, QStringLiteral("kõik"));
            const QList<int> made = koostaja.Koosta({ day, day, day });
            check(made.size() == 1, *boxes, QStringLiteral("pay order of person %1").arg(person));
            orderHeads << made;
        }

        // Paid by bank transfer from the company's account on the pay day,
        // the payout document dated with the order's payment.
        TdmPalgaMaksmine maksmine(palk);
        maksmine.Ylekanne.vmDokKpLiik = 0;
        maksmine.Ylekanne.vmDokNimi = QStringLiteral("Pangaülekanne");
        maksmine.Taida(day);
        QList<int> rows;
        for (int i = 0; i < maksmine.Maksed.size(); ++i)
            if (orderHeads.contains(maksmine.Maksed[i].headId)) rows << i;
        check(rows.size() == orderHeads.size(), *boxes, QStringLiteral("payout of the pay orders"));
        maksmine.SeaOmaPKonto(rows, kOwnBankAccount);
        QString refused;
        maksmine.SeaSeisund(rows, MakseTeostatud, false, refused);
        check(refused.isEmpty(), *boxes, QStringLiteral("payout of the pay orders: ") + refused);
        int documents = 0;
        maksmine.SeaVmDokAttrKoigile(
            rows, maksmine.Ylekanne, documents, true, false, MakseTeostatud, maksmine.Ylekanne.vmDokNimi);
        QStringList errors;
        QList<int> written;
        maksmine.Kinnita(errors, &written);
        check(errors.isEmpty() && written.size() == orderHeads.size(), *boxes,
            QStringLiteral("confirmation of the pay orders: ") + errors.join(QStringLiteral("; ")));
        orders = int(written.size());
    } catch (...) {
        dmTooPalkFirma = palkBefore;
        dmTolvarMainData = mainBefore;
        dm.CloseCompany();
        throw;
    }
    dmTooPalkFirma = palkBefore;
    dmTolvarMainData = mainBefore;
    dm.CloseCompany();
    return QStringLiteral("Computed and confirmed %1 pay cards of %2 in %3 and paid them by %4 confirmed "
                          "pay orders")
        .arg(cards)
        .arg(DemoPayMonth().toString(QStringLiteral("MM.yyyy")), companyCode)
        .arg(orders);
}

} // namespace admin
