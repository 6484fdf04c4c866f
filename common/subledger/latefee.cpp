/*
 * Computes late interest on overdue rows, books it and remembers up to which day it has been
 * computed. PrepareViivis comes first: it reads the parameters and asks for the end date, after
 * which ViivisValmis lets later calls straight through. CalcViivisAll walks the account
 * definitions, and below it the heads, groups and rows are walked down to MakeViivisKanne. For a
 * head, LoadViivisKuni sets the starting day, the rows are booked, and SaveViivisKuni then stores
 * the new end date, so this order has to stay.
 */
#include "common/subledger/latefee.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/referencecaches.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/subledger/subledgerdata.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QLabel>

namespace
{

// A field of a problem-account definition by its column.
QString lfDefinition(const TProbleemiKontoInfo *info, const char *column)
{
    // A missing definition and an unknown column both give an empty text, so callers have a single
    // test for an account that is not set up.
    if (!info) return QString();
    const auto &columns = TProbleemiKontoInfo::FieldColumns();
    for (int i = 0; i < TProbleemiKontoInfo::FieldCount; ++i)
        if (qstrcmp(columns[size_t(i)], column) == 0) return info->GetField(i);
    return QString();
}

TProbleemiKontoInfo *lfProblemAccount(const QString &konto, int suund)
{
    if (!dmTolvarMainData || !dmTolvarMainData->Caches) return nullptr;
    return dmTolvarMainData->Caches->GetProblemAccount(konto, 0, suund);
}

QString lfShortDate(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

namespace subledger
{

// Stands for interest not computed before. It is a valid date that falls before the due date, so
// ViiviseSumma passes over it and counts from the due date and the grace period.
QDate ViivisAlgusPaev()
{
    return QDate(1899, 12, 31);
}

// Worked example: 1000 due on 1 March, grace 5 days, rate 0.001, computed to 20 March. That is 19
// days late and 14 after the grace, so 14.00. If interest was already computed to 10 March, alates
// is 11 March, and the days 11 to 20 give 10 days and 10.00.
double ViiviseSumma(double saldo, const QDate &tahtaeg, const QDate &kuni, const QDate &alates,
    const TViivisReegel &reegel, int &paevi)
{
    if (saldo <= 0 || !tahtaeg.isValid() || !kuni.isValid()) return 0;
    qint64 yle = tahtaeg.daysTo(kuni);
    // The threshold is compared with the full lateness, before the grace days come off: with a
    // threshold of 10 and a grace of 5, 9 days late cost nothing and 10 days late cost 5 days. The
    // early returns leave paevi untouched, so the caller sets it beforehand.
    if (yle < reegel.AlatesYletPaevi) return 0;
    QDate algus = tahtaeg;
    if (reegel.ArmuaegPaevi > 0) {
        yle -= reegel.ArmuaegPaevi;
        algus = tahtaeg.addDays(reegel.ArmuaegPaevi);
    }
    qint64 paevad = 0;
    // Both end days of the span count, hence the + 1 below. An alates one day after algus gives
    // the same number as the other branch, so the two meet without a gap or an overlap.
    if (alates.isValid() && alates > algus)
        // Computed earlier past the grace period: the days after that.
        paevad = alates.daysTo(kuni) + 1;
    else
        paevad = yle > 0 ? yle : 0;
    paevi = int(paevad);
    return paevad > 0 ? double(paevad) * saldo * reegel.Maar : 0;
}

} // namespace subledger

// --- the data module's late interest ----------------------------------------------------

bool TdmOMResBaas::PrepareViivis()
{
    if (ViivisValmis) return true;
    ViivisValmis = false;
    if (!dmMainData || !dmMainData->Params) return false;
    QString vead;
    const auto missing = [](const QString &name) {
        return QStringLiteral("\r\n* ") + _(QStringLiteral("Parameeter '")) + name
            + _(QStringLiteral("' määramata"));
    };
    if (!dmMainData->Params->GetParamNum(QStringLiteral("VIIVISE_MAAR"), ViiviseMaar, 0))
        vead += missing(QStringLiteral("VIIVISE_MAAR"));
    else if (ViiviseMaar <= 0)
        vead += QStringLiteral("\r\n* ") + _(QStringLiteral("Parameeter '")) + QStringLiteral("VIIVISE_MAAR")
            + _(QStringLiteral("' ei saa olla negatiivne ega null"));
    if (!dmMainData->Params->GetParamInt(QStringLiteral("VIIVIS_ALATES_YLET_PAEVI"), AlatesYletPaevi, 0))
        vead += missing(QStringLiteral("VIIVIS_ALATES_YLET_PAEVI"));
    else if (AlatesYletPaevi < 0)
        vead += QStringLiteral("\r\n* ") + _(QStringLiteral("Parameeter '"))
            + QStringLiteral("VIIVIS_ALATES_YLET_PAEVI") + _(QStringLiteral("' ei saa olla negatiivne"));
    // The grace period is optional: the result is not tested, and the default is 0 days. The
    // complaints about the two parameters above are gathered and shown in one message.
    dmMainData->Params->GetParamInt(QStringLiteral("VIIVIS_ARMUAEG_PAEVI"), ArmuaegPaevi, 0);
    if (!vead.isEmpty()) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), _(QStringLiteral("Tekkisid vead:")) + vead);
        return false;
    }

    const QDate today = QDate::currentDate();
    // The latest day allowed is yesterday, or an earlier LoppKuup: on 10 June it is 9 June, with
    // LoppKuup 31 May it is 31 May, and with LoppKuup 15 June it stays 9 June.
    QDate viimane = today.addDays(-1);
    if (!LoppKuup.trimmed().isEmpty()) {
        const QDate lopp = rtl::dateFromText(dmMainData->ExpandDateText(LoppKuup.trimmed()));
        if (lopp.isValid() && lopp < today) viimane = lopp;
    }
    QString tekst = lfShortDate(ViivisKuni.isValid() ? ViivisKuni : viimane);
    // Cancelling is the one way out without an accepted date. An empty, unreadable or too late
    // date and a locked period ask again; a too late one also puts the latest allowed day in the
    // box.
    for (;;) {
        if (!ui::InputQuery(_(QStringLiteral("Viivisearvutus")),
                _(QStringLiteral("Sisestage kuupäev milleni viivised arvutada")), tekst))
            return false;
        if (tekst.trimmed().isEmpty()) continue;
        ViivisKuni = rtl::dateFromText(dmMainData->ExpandDateText(tekst.trimmed()));
        if (!ViivisKuni.isValid()) continue;
        if (ViivisKuni > viimane) {
            ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
                _(QStringLiteral("Viiviseid ei saa tulevikku arvutada!")));
            ViivisKuni = viimane;
            tekst = lfShortDate(viimane);
            continue;
        }
        if (!dmMainData->CheckPeriodLock(0, true, ViivisKuni)) continue;
        ViivisValmis = true;
        return true;
    }
}

double TdmOMResBaas::CalcViivisSumma(int &paevi)
{
    const subledger::TViivisReegel reegel { ViiviseMaar, AlatesYletPaevi, ArmuaegPaevi };
    return subledger::ViiviseSumma(GetReaVolg(), quAruRead.FieldByName(QStringLiteral("RES_KUUP"))->AsDate(),
        ViivisKuni, ViivisAlates, reegel, paevi);
}

bool TdmOMResBaas::MakeViivisKanne(bool naita)
{
    if (!PrepareViivis()) return false;
    const QString konto = GetPaisKontoNr();
    const TProbleemiKontoInfo *info = lfProblemAccount(konto, GetSuund());
    const QString noude = lfDefinition(info, "VIIVISE_NOUDEKONTO");
    const QString tulu = lfDefinition(info, "VIIVISE_TULUKONTO");
    if (noude.isEmpty())
        throw EAppError(
            QStringLiteral("Konto ") + konto + _(QStringLiteral(": Viivise nõudekonto määramata")));
    if (tulu.isEmpty())
        throw EAppError(
            QStringLiteral("Konto ") + konto + _(QStringLiteral(": Viivise tulukonto määramata")));
    int paevi = 0;
    // Rounding comes before the test, so interest that rounds to zero makes no entry.
    const double summa = RoundMoney(CalcViivisSumma(paevi));
    if (summa == 0) return false;
    const QString selgitus = lfDefinition(info, "VIIVISE_NK_SELGITUS") + QStringLiteral(". ")
        + QString::number(paevi) + _(QStringLiteral(" päeva."));
    return MakeKanne(noude, tulu, 5, summa, selgitus,
        quAruRead.FieldByName(QStringLiteral("REA_ID"))->AsInteger(),
        quAruRead.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger(), GetPaisValKood(), naita, ViivisKuni,
        GetSuund());
}

bool TdmOMResBaas::LoadViivisKuni(bool teated)
{
    if (ViivisNoudeKonto.trimmed().isEmpty()) {
        if (teated)
            ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
                _(QStringLiteral("Kontole '")) + db::col::trimmed(quAruPais, "P_KONTO_NR")
                    + _(QStringLiteral("' ei ole viivisearvutust kirjeldatud!")));
        return false;
    }
    const int arveId = GetViivisArveId();
    // An id below 1 means no invoice: such a row is saved without ARVE_ID, which an equality test
    // in SQL would not find, so it has a query of its own without that parameter.
    db::Query &q = arveId < 1 ? quAllkViivisKuniArveNull : quAllkViivisKuni;
    if (q.Active()) q.Close();
    trAruTrans.ensureStarted();
    q.ParamByName(QStringLiteral("KONTO_NR")).setAsString(ViivisNoudeKonto.trimmed());
    q.ParamByName(QStringLiteral("ALLKONTO_NR"))
        .setValue(quAruPais.FieldByName(QStringLiteral("P_ALLKONTO_NR"))->Value());
    if (arveId >= 1) q.ParamByName(QStringLiteral("ARVE_ID")).setAsInteger(arveId);
    q.Open();
    const QDate stored
        = q.IsEmpty() ? QDate() : q.FieldByName(QStringLiteral("VIIVIS_ARVUTATUD_KUNI"))->AsDate();
    // Stored 31 May with an end date of 30 June gives ViivisAlates 1 June. Stored 30 June or later
    // means no days are left, and the answer is false.
    if (!stored.isValid() || stored < ViivisKuni) {
        ViivisAlates = stored.isValid() ? stored.addDays(1) : subledger::ViivisAlgusPaev();
        return true;
    }
    if (teated)
        ui::messageBox(ui::mtInformation, _(QStringLiteral("Teade")),
            _(QStringLiteral("Viivis on juba arvutatud kuni '")) + lfShortDate(stored) + QStringLiteral("'"));
    return false;
}

// Works on the query LoadViivisKuni left open, whose emptiness tells adding from editing. The head
// must not have moved in between, or the date would go to another query or key.
void TdmOMResBaas::SaveViivisKuni()
{
    const int arveId = GetViivisArveId();
    db::Query &q = arveId < 1 ? quAllkViivisKuniArveNull : quAllkViivisKuni;
    if (q.IsEmpty()) {
        q.Append();
        q.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(ViivisNoudeKonto.trimmed());
        q.FieldByName(QStringLiteral("ALLKONTO_NR"))
            ->setValue(quAruPais.FieldByName(QStringLiteral("P_ALLKONTO_NR"))->Value());
        if (arveId >= 1) q.FieldByName(QStringLiteral("ARVE_ID"))->setAsInteger(arveId);
    } else {
        q.Edit();
    }
    q.FieldByName(QStringLiteral("VIIVIS_ARVUTATUD_KUNI"))->setValue(ViivisKuni);
    q.Post();
    trAruTrans.CommitRetaining();
    q.Close();
}

void TdmOMResBaas::CalcViivisPais(bool teated, bool naita)
{
    if (!PrepareViivis()) return;
    // Must be set before LoadViivisKuni, which looks up the stored date by this account and
    // refuses an empty one.
    ViivisNoudeKonto = lfDefinition(lfProblemAccount(GetPaisKontoNr(), GetSuund()), "VIIVISE_NOUDEKONTO");
    if (!LoadViivisKuni(teated)) return;
    bool tehtud = false;
    for (quAruRead.First(); !quAruRead.Eof(); quAruRead.Next()) {
        if (quAruRead.FieldByName(QStringLiteral("REA_TYYP"))->AsInteger() != 23) continue;
        try {
            if (MakeViivisKanne(naita)) tehtud = true;
        } catch (const std::exception &e) {
            if (!AskContinue(e)) break;
        }
    }
    // The head counts as computed up to the date once something was booked
    // for it; a head where nothing was leaves its progress as it was.
    if (tehtud) SaveViivisKuni();
}

void TdmOMResBaas::CalcViivisPartner()
{
    if (!PrepareViivis() || !FirstGroup()) return;
    do
        CalcViivisPais(false, false);
    while (NextGroup());
}

void TdmOMResBaas::CalcViivisKoikPaised(QLabel *partnerLabel)
{
    if (!PrepareViivis()) return;
    for (quAruPais.First(); !quAruPais.Eof(); quAruPais.Next()) {
        ShowProgress(partnerLabel, db::col::trimmed(quAruPais, "ALLKONTO_NIMI"));
        CalcViivisPartner();
    }
}

void TdmOMResBaas::CalcViivisAll(QLabel *kontoLabel, QLabel *partnerLabel)
{
    // The end date is settled before the filters below are overwritten, because PrepareViivis
    // takes its limit from LoppKuup.
    if (!PrepareViivis() || !dmTolvarMainData || !dmTolvarMainData->Caches) return;
    const QString paev = lfShortDate(ViivisKuni);
    AlgKuup = LoppKuup = paev;
    KontoLopp.clear();
    AkAlg.clear();
    AkLopp.clear();
    ValAlg.clear();
    ValLopp.clear();
    ArveAlg.clear();
    ArveLopp.clear();
    VolaValik = 2;
    Sorteeri = 2;
    RefEraldi = true;
    ValEraldi = true;
    LepEraldi = dmMainData && dmMainData->HasContracts;

    TReferenceCaches &caches = *dmTolvarMainData->Caches;
    caches.LoadProblemAccounts();
    // The list may be read again while it is walked: walk a copy of what it
    // says.
    struct Definition {
        QString Algne, Noude, Tulu, Selgitus;
        int Suund;
    };
    std::vector<Definition> definitions;
    for (const TProbleemiKontoInfo *info : *caches.ProbleemiKontoCache)
        definitions.push_back({ lfDefinition(info, "ALGNE_KONTO"), lfDefinition(info, "VIIVISE_NOUDEKONTO"),
            lfDefinition(info, "VIIVISE_TULUKONTO"), lfDefinition(info, "VIIVISE_NK_SELGITUS"),
            info->Suund });
    for (const Definition &d : definitions) {
        ShowProgress(partnerLabel, _(QStringLiteral("Värskendan...")));
        // Definitions of the other direction, or lacking one of the two accounts, are passed over
        // before any query is built; MakeViivisKanne would raise on the missing account.
        if (d.Suund != GetSuund() || d.Noude.isEmpty() || d.Tulu.isEmpty()) continue;
        CloseQuery();
        KontoAlg = d.Algne;
        ShowProgress(
            kontoLabel, d.Algne + QStringLiteral(" >> ") + d.Noude + QStringLiteral(" - ") + d.Selgitus);
        BuildQuery();
        if (OpenQuery() && quAruPais.Active()) CalcViivisKoikPaised(partnerLabel);
    }
}
