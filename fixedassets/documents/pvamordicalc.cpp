/*
 * Works out a component's depreciation one interval at a time by evaluating a stored formula and
 * limiting the result. The evaluator calls back for each name it meets, and GetVariable answers
 * from the interval's day counts, from columns read once per interval, or from the head of the
 * open act. When storing, AlustaPerioodi obtains an act, LisaAmort writes its rows and
 * LopetaPerioodi saves or cancels it. In a forecast no act is opened, and LisaAmort adds to
 * running totals that correct the stored values for the next interval. The database statements
 * follow the act: SetAkt moves them between its transaction and the owner's.
 */
#include "fixedassets/documents/pvamordicalc.h"

#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"

#include <cmath>
#include <utility>

namespace
{

// One list serves three purposes: the select list built in the constructor, the keys LoeKompSummad
// fills, and the column names GetVariable recognises. A name added here must therefore also be a
// result column of PV_KOMP_SUMMAD, or the select fails.
const char *const kVeerud[] = { "JAAKVAARTUS", "JAAKVAARTUS_RESURSIS", "TURUVAARTUS", "SOETUSMAKSUMUS",
    "AMORT_SOETUSEKS", "AMORT_SOETUS_RESURSS", "ARV_AMORT_RAHA", "ARV_AMORT_RESURSS", "ARV_AMORT_RESURSS_TEG",
    "KOGURESURSS", "EELDATAV_JAAK_VAARTUS", "AMORDI_MAAR", "KASULIK_ELUIGA" };

// The principle in force for the asset on a day: its own, else its group's.
const char *const kPohimotteLopp = " from PV_SUMMAD(:PV_ID, :KUUP, 0, 2, NULL) PVS, AMORDI_POHIMOTE "
                                   "where AMORDI_POHIMOTE.AP_KOOD = COALESCE(PVS.AP_KOOD, PVS.AP_KOOD_GR)";

// Bridges the evaluator's plain function pointer to the calculator. The context must be the very
// TdmPvAmordiCalc pointer that EvalValem passes as this, because the cast from void * checks
// nothing.
double muutuja(const QString &name, bool &found, void *context)
{
    double value = 0;
    found = static_cast<TdmPvAmordiCalc *>(context)->GetVariable(name, value);
    return value;
}

} // namespace

// Both ends count, hence the + 1: 1 to 31 January is 30 days apart but gives 31. For that period,
// a start on 11 January takes off 10 days and an arvelKuni of 20 January takes off 11, leaving the
// 10 days from the 11th to the 20th. An invalid date takes nothing off. The remainder can go
// negative: with a start on 11 February it is 31 - 41 = -10, which ResursiKogus has to handle.
TPvAmordiPaevad TPvAmordiPaevad::Arvuta(const QDate &algus, const QDate &lopp, const QDate &perAlgus,
    const QDate &perLopp, const QDate &amortAlates, const QDate &arvelKuni)
{
    TPvAmordiPaevad p;
    p.arvutuses = int(algus.daysTo(lopp)) + 1;
    p.aastas = lopp.daysInYear();
    p.amordiPer = int(perAlgus.daysTo(perLopp)) + 1;
    p.kulumiPaevi = p.amordiPer;
    if (amortAlates.isValid() && perAlgus < amortAlates) p.kulumiPaevi -= int(perAlgus.daysTo(amortAlates));
    if (arvelKuni.isValid() && arvelKuni < perLopp) p.kulumiPaevi -= int(arvelKuni.daysTo(perLopp));
    return p;
}

double TPvAmordiPaevad::ResursiKogus(double perioodiKogus) const
{
    // A period the asset spends wholly outside its depreciating time has
    // no days to spread its usage over.
    if (kulumiPaevi <= 0) return 0;
    // With 300 units recorded, 20 depreciating days and an interval of 10 days, this gives 10 *
    // 300 / 20 = 150. The double operand keeps the division from truncating.
    return arvutuses * perioodiKogus / kulumiPaevi;
}

TdmPvAmordiCalc::TdmPvAmordiCalc(TdmPohiVarad &owner, const QDate &amortKuniKuup, const QString &valKood,
    bool salvestab, int kompId, int pvId, db::Query *kompSummad)
    : QObject(&owner)
    , pv(owner)
    , quPvKompSummad(owner.trPvKompArvut.DefaultDatabase(), &owner.trPvKompArvut)
    , sqlArvutaja(&owner.trPvKompArvut)
    , FKompSummad(kompSummad ? kompSummad : &quPvKompSummad)
    , FPvId(pvId)
    , FKompId(kompId)
    , FValKood(valKood)
    , FSalvestab(salvestab)
    , FAmortKuniKuup(amortKuniKuup)
{
    QString select = QStringLiteral("select ");
    for (const char *veerg : kVeerud) {
        // The opening "select " is 7 characters long, so a longer string means a column is already
        // there and a comma is due.
        if (select.size() > 7) select += QStringLiteral(", ");
        select += QStringLiteral("PVKS.") + QLatin1String(veerg);
    }
    FKompSummad->Name = QStringLiteral("quPvKompSummad");
    FKompSummad->setTransaction(&owner.trPvKompArvut);
    FKompSummad->setSQL(select
        + QStringLiteral(" from PV_KOMP_SUMMAD(:PV_KOMP_ID, :ARVUT_KUUP, :PV_AKT_HEAD_ID, :PVAL_KOOD, "
                         ":AMORT_KUNI_KUUP) PVKS"));
}

TdmPvAmordiCalc::~TdmPvAmordiCalc()
{
    // Puts a statement lent by the caller back on the owner's transaction and hands back an act
    // that is still open. Without an act it does nothing.
    SetAkt(nullptr);
}

// Makes akt the current act, or none when null, and gives up the previous one through
// AktiTagastaja or by deleting it. An act passed in is thus the calculator's to dispose of.
void TdmPvAmordiCalc::SetAkt(TdmPvAkt *akt)
{
    // Setting the same act again must stop here, or the code below would give back the act still
    // in use.
    if (akt == FAkt) return;
    // The statements leave the act's transaction before the act goes: the
    // component values' statement outlives this calculator.
    db::Transaction *tr = akt ? &akt->trTrans : &pv.trPvKompArvut;
    FKompSummad->Close();
    sqlArvutaja.Close();
    FKompSummad->setTransaction(tr);
    sqlArvutaja.setTransaction(tr);
    // Both members are replaced before the callback runs, so code in AktiTagastaja that asks for
    // Akt() sees the new act, and the finished flag of the old act cannot carry over to the new
    // one.
    TdmPvAkt *vana = std::exchange(FAkt, akt);
    const bool lopetatud = std::exchange(FAktLopetatud, false);
    if (vana && AktiTagastaja)
        AktiTagastaja(vana, lopetatud);
    else
        delete vana;
    if (akt) {
        // The act's head overrides the asset and value code given to the constructor. A null field
        // leaves the earlier value, and what is taken over stays in force after the act is gone.
        const db::Field *id = akt->quPvAktiHead.FindField(QStringLiteral("PV_ID"));
        if (id && !id->IsNull()) FPvId = id->AsInteger();
        const db::Field *val = akt->quPvAktiHead.FindField(QStringLiteral("PVAL_KOOD"));
        if (val && !val->IsNull()) FValKood = val->AsString();
    }
}

// Must come before GetAmordiValemJaResurss, which looks up the principle as of FLopp. Returns
// false, leaving the current act and the open flag as they were, when storing is asked for but no
// act can be had.
bool TdmPvAmordiCalc::AlustaPerioodi(const QDate &lopp, const QDate &algus)
{
    FAlgus = algus;
    FLopp = lopp;
    if (FSalvestab) {
        TdmPvAkt *akt = AktiTegija ? AktiTegija(lopp) : nullptr;
        if (!akt) return false;
        SetAkt(akt);
    }
    FPeriodAvatud = true;
    return true;
}

void TdmPvAmordiCalc::LopetaPerioodi()
{
    if (FSalvestab && FAkt) {
        // An act with nothing to depreciate is neither kept nor posted: a
        // new one goes, one that was there is left with its earlier rows
        // taken off, for the run to remove with its entry.
        bool summaga = false;
        db::DataSet &read = FAkt->quPvAktiRead;
        for (read.First(); !read.Eof() && !summaga; read.Next())
            for (const char *nimi : { "AMORT", "AMORT_RESURSIS", "AMORT_RESURSIS_TEG" })
                if (read.FieldByName(QLatin1String(nimi))->AsFloat() != 0) summaga = true;
        // The guard releases the act even when Save or Cancel throws. In that case FAktLopetatud
        // is still false, so AktiTagastaja learns that the act was not finished. On the normal
        // path the flag is assigned before the guard runs, and SetAkt passes it on.
        struct Vabasta {
            TdmPvAmordiCalc *c;
            ~Vabasta() { c->SetAkt(nullptr); }
        } vabasta { this };
        if (!summaga)
            FAktLopetatud = FAkt->Cancel();
        else
            FAktLopetatud = FAkt->Save();
    }
    FPeriodAvatud = false;
}

// Without PohimotteMuutused, only the same day counts as the same principle. The order of the two
// days does not matter.
bool TdmPvAmordiCalc::samaPohimote(const QDate &a, const QDate &b) const
{
    if (!a.isValid() || !b.isValid()) return false;
    if (a == b) return true;
    if (!PohimotteMuutused) return false;
    const QDate alates = qMin(a, b), kuni = qMax(a, b);
    // A change on the earlier day is already part of what holds on that day, while one on the
    // later day is not. With a change on 1 June, 1 June and 30 June share a principle, but 31 May
    // and 30 June do not.
    for (const QDate &d : *PohimotteMuutused)
        if (d > alates && d <= kuni) return false;
    return true;
}

// Tries the formula shared by the whole run first, then the one last read, and only then the
// database. An empty result is not treated as cached, so an asset without a formula is looked up
// again at each call.
QString TdmPvAmordiCalc::GetAmordiValem(const QDate &day)
{
    if (!YhineValem.isEmpty()) return YhineValem;
    if (!FValem.isEmpty() && samaPohimote(FValemiKuup, day)) return FValem;
    alustaTransaktsioon();
    sqlArvutaja.setSQL(QStringLiteral("select AMORDI_POHIMOTE.AP_VALEM") + QLatin1String(kPohimotteLopp));
    sqlArvutaja.ParamByName(QStringLiteral("PV_ID")).setAsInteger(FPvId);
    sqlArvutaja.ParamByName(QStringLiteral("KUUP")).setAsDate(day);
    sqlArvutaja.ExecQuery();
    if (sqlArvutaja.Eof()) {
        FValem.clear();
    } else {
        FValem = sqlArvutaja.AsString(0);
        FValemiKuup = day;
    }
    sqlArvutaja.Close();
    return FValem;
}

int TdmPvAmordiCalc::GetAmordiValemJaResurss()
{
    if (RessursiPohine) return *RessursiPohine;
    if (FAkt) {
        const db::Field *f = FAkt->PaisVali(QStringLiteral("RES_KULU_SISEST"));
        // With an act open, a missing or null field counts as 0; the answer -1 comes only from the
        // lookup below.
        return f && !f->IsNull() && f->AsInteger() != 0 ? 1 : 0;
    }
    // The query below fills the flag and the formula together, so both must still hold for the
    // day. Reading them in one go also spares GetAmordiValem its own query for the same day.
    if (FResKulu != -1 && samaPohimote(FResKuluKuup, FLopp) && !FValem.isEmpty()
        && samaPohimote(FValemiKuup, FLopp))
        return FResKulu;
    alustaTransaktsioon();
    sqlArvutaja.setSQL(QStringLiteral("select PVS.RES_KULU_SISEST, AMORDI_POHIMOTE.AP_VALEM")
        + QLatin1String(kPohimotteLopp));
    sqlArvutaja.ParamByName(QStringLiteral("PV_ID")).setAsInteger(FPvId);
    sqlArvutaja.ParamByName(QStringLiteral("KUUP")).setAsDate(FLopp);
    sqlArvutaja.ExecQuery();
    if (sqlArvutaja.Eof()) {
        FResKulu = -1;
        FValem.clear();
    } else {
        // A null flag becomes 0 and a nonzero one 1, which keeps -1 free to mean that no principle
        // was found.
        FResKulu = sqlArvutaja.IsNull(0) ? 0 : (sqlArvutaja.AsInteger(0) != 0 ? 1 : 0);
        FValem = sqlArvutaja.AsString(1);
        FValemiKuup = FLopp;
    }
    FResKuluKuup = FLopp;
    sqlArvutaja.Close();
    return FResKulu;
}

// Picks the same transaction SetAkt put the statements on, and joins it if it is already running.
void TdmPvAmordiCalc::alustaTransaktsioon()
{
    db::Transaction &tr = FAkt ? FAkt->trTrans : pv.trPvKompArvut;
    if (!tr.InTransaction()) tr.StartTransaction();
}

// Reads the values as of FArvutKuup and FAmortKuni, which ArvutaAmort must have set. Each name in
// kVeerud gets an entry, with 0 for a null or absent column, so later lookups need no null
// handling.
void TdmPvAmordiCalc::LoeKompSummad(QHash<QString, double> &veerud)
{
    alustaTransaktsioon();
    FKompSummad->Close();
    FKompSummad->ParamByName(QStringLiteral("PV_KOMP_ID")).setAsInteger(FKompId);
    FKompSummad->ParamByName(QStringLiteral("ARVUT_KUUP")).setAsDate(FArvutKuup);
    FKompSummad->ParamByName(QStringLiteral("PV_AKT_HEAD_ID")).Clear();
    if (FValKood.isEmpty())
        FKompSummad->ParamByName(QStringLiteral("PVAL_KOOD")).Clear();
    else
        FKompSummad->ParamByName(QStringLiteral("PVAL_KOOD")).setAsString(FValKood);
    FKompSummad->ParamByName(QStringLiteral("AMORT_KUNI_KUUP")).setAsDate(FAmortKuni);
    FKompSummad->Open();
    for (const char *nimi : kVeerud) {
        const db::Field *field = FKompSummad->FindField(QLatin1String(nimi));
        veerud.insert(QLatin1String(nimi), field && !field->IsNull() ? field->AsFloat() : 0.0);
    }
    FKompSummad->Close();
}

// Runs when the first column is asked for, and then not again until ArvutaAmort clears
// FVeerudLoetud for the next interval.
void TdmPvAmordiCalc::avaKompSummad()
{
    if (FVeerudLoetud) return;
    FVeerud.clear();
    LoeKompSummad(FVeerud);
    FVeerudLoetud = true;
    // A stored residual that moved (a revaluation inside the computed
    // range) replaces what the forecast had taken off before it.
    const double jaak = FVeerud.value(QStringLiteral("JAAKVAARTUS"));
    // While the stored residual stays at 10000 and two intervals forecast 500 each, the formula
    // sees 10000, then 9500, then 9000. If the stored value then reads 15000, the pending 1000 is
    // dropped and the formula sees 15000. The FArvutatud totals are not reset, since they count
    // the whole run.
    if (jaak != FViimaneJaak) {
        FOotelRaha = 0;
        FViimaneJaak = jaak;
    }
    const double jaakResurss = FVeerud.value(QStringLiteral("JAAKVAARTUS_RESURSIS"));
    if (jaakResurss != FViimaneJaakResurss) {
        FOotelResurss = 0;
        FViimaneJaakResurss = jaakResurss;
    }
    // Keeps the accumulated depreciation as stored at the first read, apart from what this
    // calculator adds afterwards.
    if (FEsimeneAvamine) {
        FEsimeneArvAmort = FVeerud.value(QStringLiteral("ARV_AMORT_RAHA"));
        FEsimeneAvamine = false;
    }
}

// Goes through GetVariable so that the limits in ArvutaAmort use the same forecast-corrected
// values as the formula. An unknown name gives 0.
double TdmPvAmordiCalc::veerg(const QString &name)
{
    double value = 0;
    GetVariable(name, value);
    return value;
}

bool TdmPvAmordiCalc::aktiMuutuja(const QString &name, double &value)
{
    // The act's own names are its head's: its rows are what this
    // computation is writing.
    FAkt->AinultPais = true;
    bool found = false;
    value = FAkt->OnGetNumVar(name, found);
    FAkt->AinultPais = false;
    return found;
}

// Looks among the interval's own figures first, then the stored columns, then the act's head, so a
// head field cannot hide a name the calculator supplies.
bool TdmPvAmordiCalc::GetVariable(const QString &name, double &value)
{
    // Outside ArvutaAmort the interval's figures are not valid, so only an open act can answer.
    if (!FMuutujadSees) return FAkt ? aktiMuutuja(name, value) : false;
    if (name == QLatin1String("RESURSI_KOGUS_PER")) {
        value = FResursiKogusPer;
        return true;
    }
    if (name == QLatin1String("PAEVI_ARVUTUSES")) {
        value = FPaevad.arvutuses;
        return true;
    }
    if (name == QLatin1String("PAEVI_AMORDI_PER")) {
        value = FPaevad.amordiPer;
        return true;
    }
    if (name == QLatin1String("PAEVI_AASTAS")) {
        value = FPaevad.aastas;
        return true;
    }
    const QString upper = name.toUpper();
    bool known = false;
    for (const char *nimi : kVeerud)
        if (upper == QLatin1String(nimi)) known = true;
    if (!known) return FAkt ? aktiMuutuja(name, value) : false;
    avaKompSummad();
    value = FVeerud.value(upper);
    // Corrects the stored value for amounts that exist only in memory: with 1500 forecast so far,
    // a stored residual of 10000 is seen as 8500 and an accumulated 2000 as 3500. LisaAmort leaves
    // these sums alone while an act is set, because the act's rows already carry the amounts.
    if (name == QLatin1String("JAAKVAARTUS"))
        value -= FOotelRaha;
    else if (name == QLatin1String("JAAKVAARTUS_RESURSIS"))
        value -= FOotelResurss;
    else if (name == QLatin1String("ARV_AMORT_RAHA"))
        value += FArvutatudRaha;
    else if (name == QLatin1String("ARV_AMORT_RESURSS"))
        value += FArvutatudResurss;
    else if (name == QLatin1String("ARV_AMORT_RESURSS_TEG"))
        value += FArvutatudTeg;
    return true;
}

// Database errors are caught here as well, because a variable met in the formula may trigger the
// first read of the columns. Other exception types pass through.
std::optional<double> TdmPvAmordiCalc::EvalValem(const QString &valem)
{
    QString reason;
    try {
        return EvalFormulaValue(valem, 0, -1, &muutuja, this, QLatin1Char(','), nullptr, nullptr,
            QLatin1Char(';'), nullptr, nullptr, QLatin1Char('?'), QLatin1Char(':'), nullptr,
            QLatin1Char('$'));
    } catch (const TEvalExpError &e) {
        reason = FormulaErrorText(e);
    } catch (const db::DbError &e) {
        reason = e.message();
    } catch (const EAppError &e) {
        reason = e.message();
    }
    FViga = QStringLiteral("Viga valemi arvutamisel:\n") + reason + QStringLiteral("\n\nValem:\n") + valem;
    return std::nullopt;
}

// The amount is only returned, not recorded: LisaAmort has to be called before the next interval,
// or a forecast would start that interval from a residual that is too high. The two output
// quantities are meaningful only when an amount comes back.
std::optional<double> TdmPvAmordiCalc::ArvutaAmort(int kompId, bool ressursiPohine, double perioodiKogus,
    const QDate &arvelKuni, const QDate &amortAlates, const QDate &perLopp, const QDate &perAlgus,
    const QDate &lopp, const QDate &algus, double &tegelikKogus, double &kogus)
{
    FViga.clear();
    FKompId = kompId;
    FAlgus = algus;
    FLopp = lopp;
    // The earlier of the run's limit and the interval's end, so values are not asked for beyond
    // the interval.
    FAmortKuni = FAmortKuniKuup.isValid() && FAmortKuniKuup < lopp ? FAmortKuniKuup : lopp;
    FArvutKuup = lopp;
    const QString valem = GetAmordiValem(lopp);

    FPaevad = TPvAmordiPaevad::Arvuta(algus, lopp, perAlgus, perLopp, amortAlates, arvelKuni);
    FResursiKogusPer = FPaevad.ResursiKogus(perioodiKogus);
    // Taken before the cap below: with 150 units used and 120 left, tegelikKogus stays 150 while
    // kogus and the formula get 120.
    tegelikKogus = FResursiKogusPer;

    FVeerudLoetud = false;
    FMuutujadSees = true;
    // Switches the interval's names off on every way out, including exceptions, so a later
    // GetVariable cannot answer with this interval's figures.
    struct Off {
        TdmPvAmordiCalc *c;
        ~Off()
        {
            c->FMuutujadSees = false;
            c->FVeerudLoetud = false;
        }
    } off { this };

    std::optional<double> value;
    try {
        if (ressursiPohine && FResursiKogusPer != 0) {
            const double jaakResurss = veerg(QStringLiteral("JAAKVAARTUS_RESURSIS"));
            if (FResursiKogusPer > jaakResurss) FResursiKogusPer = jaakResurss;
        }
        kogus = FResursiKogusPer;
        value = EvalValem(valem);
        if (!value) return std::nullopt;

        // Rounded once, on its own: what an earlier interval's rounding left
        // would make an interval's cents depend on where the computation that
        // reached it started, and a month computed in one run would differ
        // from the same month computed month by month.
        double amount = RoundMoney(*value);
        const double jaak = veerg(QStringLiteral("JAAKVAARTUS"));
        const double eeldatav = veerg(QStringLiteral("EELDATAV_JAAK_VAARTUS"));
        // With a residual of 1000, an expected residual of 200 and a formula result of 900, only
        // 100 would remain, so the amount becomes 800.
        if (jaak - amount < eeldatav) amount = RoundMoney(jaak - eeldatav);
        // Has to follow the floor, which can itself go negative: a residual of 150 against an
        // expected 200 gives -50, and nothing is depreciated. A negative formula result ends at 0
        // too.
        if (amount < 0) amount = 0;
        FJaakPeale = jaak - amount;
        // An interval that comes out at zero does not move the date of the last depreciation.
        if (amount > 0) FViimaneAmortKuup = lopp;
        return amount;
    } catch (const db::DbError &e) {
        // EvalValem reports its own failures; this covers column reads made directly through
        // veerg, before or after the formula.
        FViga = QStringLiteral("Viga valemi arvutamisel:\n") + e.message() + QStringLiteral("\n\nValem:\n")
            + valem;
        return std::nullopt;
    }
}

void TdmPvAmordiCalc::LisaAmort(
    int kompId, int projektId, int lepingId, double tegelikKogus, double kogus, double summa)
{
    // Stored, the amounts are in the act's rows that the later intervals
    // read; only a forecast keeps them here.
    if (FAkt) {
        FAkt->LisaAmortRida(kompId, projektId, lepingId, summa, kogus, tegelikKogus);
        return;
    }
    // Two sets of sums grow together but live differently: the FOotel ones are what the stored
    // residual does not show yet and are dropped when it moves, while the FArvutatud ones run on
    // to the end.
    FOotelRaha += summa;
    FArvutatudRaha += summa;
    FOotelResurss += kogus;
    FArvutatudResurss += kogus;
    FOotelTeg += tegelikKogus;
    FArvutatudTeg += tegelikKogus;
}
