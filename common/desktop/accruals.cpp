#include "common/desktop/accruals.h"

#include "common/dbcore/maindata.h"
#include "common/journal/kanne.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"

#include <algorithm>

namespace
{

QString trimmedOf(db::DataSet &ds, const char *name)
{
    return TdmKanne::TrimmedText(ds.FieldByName(QLatin1String(name)));
}

QDate lastOfMonth(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// The day of the month after d, or that month's last day when it is shorter.
QDate dayOfNextMonth(const QDate &d, int day)
{
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(1);
    return QDate(first.year(), first.month(), std::min(day, first.daysInMonth()));
}

} // namespace

vKandeSummad::vKandeSummad(db::DataSet &rows, bool markLargest, const QString &pValKood)
    : TDyn_mas<clKandeSumma>(true)
{
    rows.DisableControls();
    const int current = rows.RecNo();
    auto restore = rtl::onScopeExit([&rows, current] {
        if (current >= 0 && rows.Active() && !rows.IsEmpty()) rows.setRecNo(current);
        rows.EnableControls();
    });
    const QString pVal = pValKood.trimmed();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto *s = new clKandeSumma;
        Insert(s, -1);
        s->DSummaVal = db::col::money(rows, "D_SUM_VAL");
        s->KSummaVal = db::col::money(rows, "K_SUM_VAL");
        s->ValKood = trimmedOf(rows, "VAL_KOOD");
        if (s->ValKood != pVal)
            throw EAppError(_(QStringLiteral("Ajatamiskandeid saab teha ainult põhivaluutas")));
        s->KontoNr = trimmedOf(rows, "KONTO_NR");
        s->AllkontoNr = db::col::integer(rows, "ALLKONTO_NR");
        s->ProjektId = db::col::integer(rows, "PROJEKT_ID");
        s->LepingId = db::col::integer(rows, "LEPING_ID");
        s->KmKood = trimmedOf(rows, "KM_KOOD");
        s->RiigiKood = trimmedOf(rows, "RIIGI_KOOD");
        s->PvkKood = trimmedOf(rows, "PVK_KOOD");
        s->RAllikasKood = trimmedOf(rows, "R_ALLIKAS_KOOD");
        s->RRahavooKood = trimmedOf(rows, "R_RAHAVOO_KOOD");
        s->RTegevusalaKood = trimmedOf(rows, "R_TEGEVUSALA_KOOD");
        s->RTehPartKood = trimmedOf(rows, "R_TEH_PART_KOOD");
        const double d = db::col::money(rows, "D_SUM");
        s->Summa = d != 0 ? d : db::col::money(rows, "K_SUM");
    }
    if (markLargest) {
        clKandeSumma *largest = nullptr;
        for (clKandeSumma *s : *this)
            if (!largest || s->Summa > largest->Summa) largest = s;
        if (largest) largest->Allikas = true;
    }
}

void vKandeSummad::ValiTasakaalustav()
{
    TasakaalustavRida = nullptr;
    for (clKandeSumma *s : *this) {
        s->PerioodiD = s->PerioodiK = s->KogunenudD = s->KogunenudK = 0;
        s->Tasakaalustav = false;
        if (!s->Allikas && (!TasakaalustavRida || s->Summa < TasakaalustavRida->Summa)) TasakaalustavRida = s;
    }
    if (!TasakaalustavRida)
        throw EAppError(_(QStringLiteral("Ei leidnud tasakaalustamiseks sobivat summat")));
    TasakaalustavRida->Tasakaalustav = true;
}

bool vKandeSummad::Start(const QDate &start, const QDate &end, int algoritm)
{
    if (!start.isValid() || !end.isValid() || end <= start) return false;
    AlgusKuup = start;
    LopuKuup = end;
    PaevadKokku = int(start.daysTo(end));
    Algoritm = algoritm;
    AlgusPaev = start.day();
    JooksevKuup = algoritm == 3 ? lastOfMonth(start) : start;
    arvutaPeriood();
    return true;
}

bool vKandeSummad::JargminePeriood()
{
    if (ViimanePeriood) return false;
    JooksevKuup = JargmineKuup;
    arvutaPeriood();
    return true;
}

bool vKandeSummad::PerioodNull() const
{
    for (const clKandeSumma *s : *this)
        if (s->PerioodiD != 0 || s->PerioodiK != 0) return false;
    return true;
}

void vKandeSummad::arvutaPeriood()
{
    const QDate &d = JooksevKuup;
    switch (Algoritm) {
    case 1:
        JargmineKuup = dayOfNextMonth(d, AlgusPaev);
        PerioodiPaevad = int(d.daysTo(JargmineKuup));
        ViimanePeriood = JargmineKuup >= LopuKuup;
        break;
    case 2:
        JargmineKuup = QDate(d.year(), d.month(), 1).addMonths(1);
        PerioodiPaevad = int(d.daysTo(std::min(LopuKuup, lastOfMonth(d)))) + 1;
        ViimanePeriood = d.year() == LopuKuup.year() && d.month() == LopuKuup.month();
        break;
    case 3:
        JargmineKuup = std::min(lastOfMonth(QDate(d.year(), d.month(), 1).addMonths(1)), LopuKuup);
        PerioodiPaevad = int(std::max(AlgusKuup, QDate(d.year(), d.month(), 1)).daysTo(d)) + 1;
        ViimanePeriood = d >= LopuKuup;
        break;
    case 4:
        JargmineKuup = d.addDays(1);
        PerioodiPaevad = 1;
        ViimanePeriood = JargmineKuup > LopuKuup;
        break;
    default:
        throw EAppError(_(QStringLiteral("Ootamatu algoritmi väärtus")));
    }
    arvutaSummad();
}

void vKandeSummad::arvutaSummad()
{
    PerioodiDKokku = PerioodiKKokku = 0;
    if (!ViimanePeriood) Osakaal = double(PerioodiPaevad) / PaevadKokku;
    for (clKandeSumma *s : *this) {
        if (s->Tasakaalustav) continue;
        if (ViimanePeriood) {
            s->PerioodiD = RoundMoney(s->DSummaVal - s->KogunenudD);
            s->PerioodiK = RoundMoney(s->KSummaVal - s->KogunenudK);
        } else {
            s->PerioodiD = RoundMoney(s->DSummaVal * Osakaal);
            s->PerioodiK = RoundMoney(s->KSummaVal * Osakaal);
        }
        PerioodiDKokku += s->PerioodiD;
        PerioodiKKokku += s->PerioodiK;
        s->KogunenudD += s->PerioodiD;
        s->KogunenudK += s->PerioodiK;
    }
    if (clKandeSumma *t = TasakaalustavRida) {
        // Sums of cents compared in cents, so that float noise makes no
        // one-cent difference nor a difference of 0.000000001.
        const double vahe = RoundMoney(PerioodiDKokku - PerioodiKKokku);
        t->PerioodiD = vahe < 0 ? -vahe : 0;
        t->PerioodiK = vahe > 0 ? vahe : 0;
        PerioodiDKokku += t->PerioodiD;
        PerioodiKKokku += t->PerioodiK;
        t->KogunenudD += t->PerioodiD;
        t->KogunenudK += t->PerioodiK;
    }
}

namespace desktop
{

TAjatamiseTulemus TeeAjatamiskanded(
    TdmKanne &module, vKandeSummad &summad, const QDate &start, const QDate &end, int algoritm)
{
    TAjatamiseTulemus tulemus;
    module.Main.AssertPeriodsOpen(start, end);
    if (!summad.Start(start, end, algoritm)) return tulemus;

    db::Query &head = module.quKandeHead;
    db::Query &rows = module.quKandeRead;
    const QString selgitus = TdmKanne::TrimmedText(head.FieldByName(QStringLiteral("KANDE_SELGITUS")));
    const int headId = head.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
    const QString uusSelgitus = selgitus + QStringLiteral("   ") + _(QStringLiteral("KULU AJATATUD"));

    do {
        // A period of nothing (the remainder after the earlier periods took
        // all) would post an empty entry or leave a copy open.
        if (summad.PerioodNull()) continue;
        const int state = module.GetKandeState();
        const bool koopia = state != ksRedigeerimisel && state != ksUus;
        if (koopia) module.CopyKanneById(headId);

        clKandeSumma *s = summad.First();
        for (rows.First(); !rows.Eof() && s; rows.Next(), s = summad.Next()) {
            db::Field *dVal = rows.FieldByName(QStringLiteral("D_SUM_VAL"));
            db::Field *kVal = rows.FieldByName(QStringLiteral("K_SUM_VAL"));
            rows.Edit();
            // Both sides are written: a copied amount must not survive on
            // the side the period leaves empty.
            if (s->PerioodiD != 0) {
                kVal->Clear();
                dVal->setAsFloat(s->PerioodiD);
            } else {
                dVal->Clear();
                kVal->setAsFloat(s->PerioodiK);
            }
            rows.Post();
        }

        if (!head.Editing()) head.Edit();
        head.FieldByName(QStringLiteral("KANDE_KUUP"))->setAsDate(summad.JooksevKuup);
        head.FieldByName(QStringLiteral("KANDE_SELGITUS"))->setAsString(uusSelgitus);
        if (koopia) head.FieldByName(QStringLiteral("PARITOLU"))->setAsInteger(3);
        head.Post();

        tulemus.Tulemus = module.PostKanne(true);
        // A refused entry stays open in the module; the next period must
        // not write over it and post it under another date.
        if (tulemus.Tulemus != 0) return tulemus;
        ++tulemus.Postitatud;
    } while (summad.JargminePeriood());
    return tulemus;
}

} // namespace desktop
