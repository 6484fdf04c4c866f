#include "fixedassets/documents/pvkompamort.h"

#include "common/dbcore/maindata.h"
#include "common/kanneextvar/kanneextvar.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/documents/pvamordicalc.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"

#include <memory>
#include <utility>

namespace
{

QDate kuuAlgus(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

QDate kuuLopp(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

QDate varaseim(const QDate &a, const QDate &b)
{
    if (!a.isValid()) return b;
    if (!b.isValid()) return a;
    return qMin(a, b);
}

void lisaHoiatus(QString *hoiatused, const QString &rida)
{
    if (!hoiatused) return;
    const QString uus = QStringLiteral("\n * ") + rida;
    if (!hoiatused->contains(uus)) *hoiatused += uus;
}

} // namespace

TPvKompAmort::TPvKompAmort(TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, QObject *owner)
    : QObject(owner)
    , dm(mainData)
    , pv(pohiVarad)
    , sqlResPer(&pohiVarad.trPvKompArvut)
    , sqlKompMuut(&pohiVarad.trPvKompArvut)
    , sqlPvMuut(&pohiVarad.trPvKompArvut)
    , sqlAmordiTehL(&pohiVarad.trPvKompArvut)
    , sqlAktRida(&pohiVarad.trPvKompArvut)
    , sqlKustutaAmort(&pohiVarad.trPvKompArvut)
    , sqlKustutatavad(&pohiVarad.trPvKompArvut)
    , sqlArvutatud(&pohiVarad.trPvKompArvut)
    , sqlArvutatudAktis(nullptr)
    , sqlAktRidaYksuses(nullptr)
    , sqlKustutaAmortYksuses(nullptr)
    , sqlVahepunkt(nullptr)
    , quKompSummad(pohiVarad.trPvKompArvut.DefaultDatabase(), &pohiVarad.trPvKompArvut)
{
    // The usage of a reading is its end less its own start reading, else
    // less the asset's previous reading that is not deleted.
    sqlResPer.setSQL(QStringLiteral(
        "select R.LEPING_ID, R.PROJEKT_ID, sum(R.PV_RK_LOPPSEIS - coalesce(R.PV_RK_ALGSEIS, "
        "(select E.PV_RK_ALGSEIS_EEL from PV_RK_EELMINE_SEIS(R.PV_ID, R.PV_RK_KUUP, R.PV_RK_ID) E), 0)) "
        "as PV_RK_KOGUS from PV_RESURSI_KASUTUS R where R.PV_ID = :PV_ID and R.PV_RK_KUUP between "
        ":PER_ALGUS and :PER_LOPP and R.DELETED is null group by R.PROJEKT_ID, R.LEPING_ID"));
    sqlKompMuut.setSQL(QStringLiteral(
        "select distinct H.DOK_KUUP from PV_AKT_HEAD H left join PV_AKT_READ R on R.PV_AKT_HEAD_ID = "
        "H.PV_AKT_HEAD_ID and R.DELETED is null and R.PV_KOMP_ID = :PV_KOMP_ID where H.PV_ID = :PV_ID and "
        "H.DELETED is null and H.PV_AKTI_LIIK in (1, 2) and (H.AP_KOOD is not null or R.PV_KOMP_ID = "
        ":PV_KOMP_ID) and H.DOK_KUUP between :PER_ALGUS and :PER_LOPP order by H.DOK_KUUP"));
    // Any acquisition or revaluation of the asset may set its principle.
    sqlPvMuut.setSQL(QStringLiteral(
        "select distinct H.DOK_KUUP from PV_AKT_HEAD H where H.PV_ID = :PV_ID and H.DELETED is null and "
        "H.PV_AKTI_LIIK in (1, 2) and H.DOK_KUUP between :PER_ALGUS and :PER_LOPP order by H.DOK_KUUP"));
    sqlAmordiTehL.setSQL(QStringLiteral(
        "select coalesce(P.AMORT_TEH_LIIK, G.AMORT_TEH_LIIK, A.AMORT_TEH_LIIK) from POHIVARA P "
        "left join POHIVARA_GRUPP G on G.PV_GRUPP_KOOD = P.PV_GR_KOOD "
        "left join PV_SUMMAD(P.PV_ID, :KUUP, NULL, 2, NULL) PVS on 1=1 "
        "left join AMORDI_POHIMOTE A on A.AP_KOOD = coalesce(PVS.AP_KOOD, PVS.AP_KOOD_GR) "
        "where P.PV_ID = :PV_ID"));
    // Sorted as PV_AKT_HEAD_ID + 0: sorted by the bare key, the first act
    // was found by walking the key's index over every act of the company,
    // and each lookup cost more as the register grew.
    sqlAktRida.setSQL(QStringLiteral(
        "select first 1 H.PV_AKT_HEAD_ID from PV_AKT_HEAD H where H.PV_ID = :PV_ID and H.DOK_KUUP = "
        ":DOK_KUUP and H.PV_AKTI_LIIK = 4 and H.DELETED is null order by H.PV_AKT_HEAD_ID + 0"));
    sqlKustutaAmort.setSQL(QStringLiteral(
        "update PV_AKT_READ set DELETED = current_timestamp where PV_KOMP_ID = :PV_KOMP_ID and DELETED is "
        "null and PV_AKT_HEAD_ID in (select H.PV_AKT_HEAD_ID from PV_AKT_HEAD H where H.PV_AKTI_LIIK = 4 "
        "and H.DELETED is null and H.DOK_KUUP >= :ALATES_KUUP)"));
    // Led by the component's rows: as a join the plan may read every act
    // head first.
    sqlKustutatavad.setSQL(QStringLiteral(
        "select distinct R.PV_AKT_HEAD_ID from PV_AKT_READ R where R.PV_KOMP_ID = :PV_KOMP_ID and R.DELETED "
        "is null and exists (select 1 from PV_AKT_HEAD H where H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID and "
        "H.PV_AKTI_LIIK = 4 and H.DELETED is null and H.DOK_KUUP >= :ALATES_KUUP)"));
}

TPvKompAmort::~TPvKompAmort() = default;

void TPvKompAmort::yksuseMoodulid(TdmPvAkt &akt)
{
    if (!FKandeMoodul) {
        FKandeMoodul = std::make_unique<TdmKanneExtVar>(dm);
        FKandeMoodul->KeepsTehLiik = true;
    }
    // The acts write in the posting's transaction: the asset's acts, its
    // entry and the act's link to it are committed together, once.
    if (akt.trTrans.sharedWith() != &FKandeMoodul->trKanne) {
        if (akt.trTrans.InTransaction()) akt.trTrans.Rollback();
        akt.trTrans.shareWith(&FKandeMoodul->trKanne);
    }
}

db::Transaction &TPvKompAmort::yksus()
{
    if (!FAkt) FAkt = std::make_unique<TdmPvAkt>(dm, pv, Otsija);
    yksuseMoodulid(*FAkt);
    FAkt->trTrans.ensureStarted();
    return FAkt->trTrans;
}

int TPvKompAmort::aktiReaLeidmine(int pvId, const QDate &kuup)
{
    // Outside the unit the lookup would miss an act another component of
    // the asset made in it, and make a second act of the day.
    db::SqlStatement &q = KonteeriHiljem ? sqlAktRidaYksuses : sqlAktRida;
    if (KonteeriHiljem) {
        db::Transaction &tr = yksus();
        if (q.transaction() != &tr) q.setTransaction(&tr);
        if (q.SQL().isEmpty()) q.setSQL(sqlAktRida.SQL());
    } else
        pv.trPvKompArvut.ensureStarted();
    q.ParamByName(QStringLiteral("PV_ID")).setAsInteger(pvId);
    q.ParamByName(QStringLiteral("DOK_KUUP")).setAsDate(kuup);
    q.ExecQuery();
    const int id = q.Eof() ? -1 : q.AsInteger(0);
    q.Close();
    return id;
}

void TPvKompAmort::TyhistaVara()
{
    const bool pooleli = std::exchange(FVaraPooleli, false);
    FTeatamata.clear();
    if (!pooleli) return;
    FOmaAkt = -1;
    if (FAkt) {
        if (FAkt->quPvAktiRead.Editing()) FAkt->quPvAktiRead.Cancel();
        if (FAkt->quPvAktiHead.Editing()) FAkt->quPvAktiHead.Cancel();
    }
    // Retaining: the posting's module keeps what it read for the run.
    if (FKandeMoodul && FKandeMoodul->trKanne.InTransaction()) FKandeMoodul->trKanne.RollbackRetaining();
}

void TPvKompAmort::tagastaAkt(TdmPvAkt *akt, bool lopetatud)
{
    std::unique_ptr<TdmPvAkt> omand(akt);
    akt->EnneKinnitamist = nullptr;
    const QString vahepunkt = std::exchange(akt->KatkestamiseVahepunkt, QString());
    if (lopetatud && !akt->KinnitaIse && akt->AktiID > 0 && akt->quPvAktiHead.Active())
        FTeatamata << qMakePair(
            akt->AktiID, akt->quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->AsInteger());
    const bool oma = std::exchange(FOmaAktPooleli, false);
    FOmaAkt = -1;
    // What an interval that failed left unsaved must not ride into the next
    // act; after a save or a cancel there is nothing left to take back, and
    // the act's transaction goes on into the next act (ending and starting
    // one for each interval cost more than its statements).
    try {
        if (akt->quPvAktiRead.Editing()) akt->quPvAktiRead.Cancel();
        if (akt->quPvAktiHead.Editing()) akt->quPvAktiHead.Cancel();
        if (!lopetatud && akt->trTrans.InTransaction()) {
            if (!akt->trTrans.sharedWith())
                akt->trTrans.Rollback();
            else if (!vahepunkt.isEmpty())
                // The interval's own writes: the unit's earlier ones stay
                // for the caller, who takes the asset back when an error
                // reaches it.
                akt->KaivitaSQL(QStringLiteral("rollback to savepoint ") + vahepunkt);
            else {
                akt->trTrans.RollbackRetaining();
                FVaraPooleli = false;
            }
        }
    } catch (...) {
        return;
    }
    if (lopetatud && oma && akt->AktiID > 0 && akt->quPvAktiHead.Active()) FOmaAkt = akt->AktiID;
    FAkt = std::move(omand);
}

std::unique_ptr<TdmPvAkt> TPvKompAmort::vottaAkt()
{
    std::unique_ptr<TdmPvAkt> akt = FAkt ? std::move(FAkt) : std::make_unique<TdmPvAkt>(dm, pv, Otsija);
    if (KonteeriHiljem) yksuseMoodulid(*akt);
    return akt;
}

QString TPvKompAmort::KompArvutusseSql(const QString &tingimus)
{
    // The change marks count what changed on or before the day the
    // component was computed to, after it was computed: an act (its head
    // made, changed or deleted) or a meter reading (entered or deleted).
    QString sql = QStringLiteral(
        "select K.PV_KOMP_ID, K.PV_ID, K.PVK_NIMI, P.PV_NIMI, PVKS.SOETUSM_KUUP, PVKS.ARVEL_KUNI, "
        "K.ARVUTATUD_KUNI, K.ARVUTAM_AEG, K.AMORT_ALATES, "
        "(select min(H.DOK_KUUP) from PV_AKT_READ R join PV_AKT_HEAD H on H.PV_AKT_HEAD_ID = "
        "R.PV_AKT_HEAD_ID where R.PV_KOMP_ID = K.PV_KOMP_ID and H.DOK_KUUP <= coalesce(K.ARVUTATUD_KUNI, "
        "PVKS.SOETUSM_KUUP) and coalesce(H.DELETED, H.LAST_MOD, H.MADE) > K.ARVUTAM_AEG) as "
        "VIIMATI_MUUDETUD_MIN, "
        "(select min(U.PV_RK_KUUP) from PV_RESURSI_KASUTUS U where U.PV_ID = K.PV_ID and U.PV_RK_KUUP <= "
        "coalesce(K.ARVUTATUD_KUNI, PVKS.SOETUSM_KUUP) and coalesce(U.DELETED, U.MADE) > K.ARVUTAM_AEG) as "
        "VIIMATI_MUUDETUD_PVRK_MIN, "
        "K.VIIMATI_MUUDETUD_TEMP, "
        "(select max(H.DOK_KUUP) from PV_AKT_READ R join PV_AKT_HEAD H on H.PV_AKT_HEAD_ID = "
        "R.PV_AKT_HEAD_ID where R.PV_KOMP_ID = K.PV_KOMP_ID and R.DELETED is null and H.DELETED is null and "
        "H.PV_AKTI_LIIK = 3) as MAHA_KANTUD "
        "from POHIVARA_KOMPONENT K join POHIVARA P on P.PV_ID = K.PV_ID "
        "left join PV_KOMP_SUMMAD(K.PV_KOMP_ID, :ARVUTA_KUNI, 0, NULL) PVKS on 1=1 "
        "where PVKS.SOETUSM_KUUP <= :ARVUTA_KUNI");
    if (!tingimus.isEmpty()) sql += QStringLiteral(" and ") + tingimus;
    return sql + QStringLiteral(" order by K.PV_ID, K.PV_KOMP_ID");
}

TPvKompSeis TPvKompAmort::LoeSeis(const db::DataSet &rida)
{
    const auto kuup = [&](const char *nimi) {
        const db::Field *f = rida.FindField(QLatin1String(nimi));
        return f && !f->IsNull() ? f->AsDate() : QDate();
    };
    TPvKompSeis s;
    s.pvId = rida.FieldByName(QStringLiteral("PV_ID"))->AsInteger();
    s.kompId = rida.FieldByName(QStringLiteral("PV_KOMP_ID"))->AsInteger();
    s.soetusmKuup = kuup("SOETUSM_KUUP");
    s.arvelKuni = kuup("ARVEL_KUNI");
    s.arvutatudKuni = kuup("ARVUTATUD_KUNI");
    s.amortAlates = kuup("AMORT_ALATES");
    s.muudetudAkt = kuup("VIIMATI_MUUDETUD_MIN");
    s.muudetudKasutus = kuup("VIIMATI_MUUDETUD_PVRK_MIN");
    s.muudetudTemp = kuup("VIIMATI_MUUDETUD_TEMP");
    s.mahaKantud = kuup("MAHA_KANTUD");
    return s;
}

int TPvKompAmort::AmordiPeriood() const
{
    return dm.AssetDepreciationPeriod;
}

bool TPvKompAmort::GetAmortAlgus(
    const TPvKompSeis &seis, bool koikYle, bool uusAkt, const QDate &kuni, TPvAmortAlgus &algus) const
{
    const bool paevad = AmordiPeriood() == 1;
    algus = TPvAmortAlgus();
    algus.lopp = kuni;
    algus.amortAlates = seis.soetusmKuup;
    if (seis.amortAlates.isValid() && (!algus.amortAlates.isValid() || seis.amortAlates > algus.amortAlates))
        algus.amortAlates = seis.amortAlates;
    algus.arvelKuni = seis.arvelKuni;

    QDate muutus;
    if (!koikYle) muutus = varaseim(varaseim(seis.muudetudAkt, seis.muudetudKasutus), seis.muudetudTemp);
    const QDate arvutatud = seis.arvutatudKuni;
    if (koikYle || !arvutatud.isValid()) {
        algus.algus = algus.amortAlates;
    } else {
        if (muutus.isValid() && muutus <= arvutatud) {
            algus.algus = paevad ? muutus : kuuAlgus(muutus);
            if (algus.amortAlates.isValid() && algus.algus < algus.amortAlates)
                algus.algus = algus.amortAlates;
        } else {
            algus.algus = arvutatud.addDays(1);
        }
        if (uusAkt && kuni.isValid() && kuni < algus.algus) algus.algus = paevad ? kuni : kuuAlgus(kuni);
    }
    // Recomputed, the days up to a write-off would also read the residual
    // it left (none), so even a re-run would not give them back as they were.
    if (seis.mahaKantud.isValid() && algus.algus.isValid() && algus.algus <= seis.mahaKantud)
        algus.algus = seis.mahaKantud.addDays(1);
    if (algus.arvelKuni.isValid() && algus.arvelKuni < algus.lopp) algus.lopp = algus.arvelKuni;
    return algus.algus.isValid() && algus.lopp.isValid() && algus.lopp >= algus.algus;
}

void TPvKompAmort::AlustaArvutust()
{
    FTehLiikPaev.reset();
    FVaraMuutused.reset();
    FPvkKoodid.clear();
    // The acts of a run check their day against this, read once.
    pv.SetMooduliAlgus(QDate());
    FYhineValem.clear();
    FSegamini = false;
    FKoikRessursiPohised = false;
    pv.trPvKompArvut.ensureStarted();
    db::SqlStatement q(&pv.trPvKompArvut);
    q.setSQL(QStringLiteral("select distinct AP_VALEM, coalesce(RES_KULU_SISEST, 0) from AMORDI_POHIMOTE"));
    q.ExecQuery();
    bool erinev = false;
    int ilma = 0, kasutusega = 0;
    for (; !q.Eof(); q.Next()) {
        const QString valem = q.AsString(0);
        if (!erinev && !valem.isEmpty()) {
            if (FYhineValem.isEmpty())
                FYhineValem = valem;
            else if (valem != FYhineValem) {
                FYhineValem.clear();
                erinev = true;
            }
        }
        (q.AsInteger(1) == 0 ? ilma : kasutusega)++;
    }
    q.Close();
    if (ilma == 0 && kasutusega > 0)
        FKoikRessursiPohised = true;
    else if (!(ilma > 0 && kasutusega == 0))
        FSegamini = true;

    pv.SetMooduliAlgus(QDate());
    FMajAastaKuuKeskel = false;
    const QDate alates = pv.MooduliAlgus().isValid() ? pv.MooduliAlgus() : QDate(100, 1, 1);
    dm.trDefault.ensureStarted();
    db::SqlStatement m(&dm.trDefault);
    m.setSQL(QStringLiteral("select LOPP from MAJ_AASTAD where FIR_KOOD = :FIR_KOOD and LOPP between "
                            ":PER_ALGUS and :PER_LOPP"));
    m.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(dm.CompanyCode);
    m.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(alates);
    m.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(QDate(9999, 12, 31));
    for (m.ExecQuery(); !m.Eof() && !FMajAastaKuuKeskel; m.Next()) {
        const QDate lopp = m.AsDate(0);
        if (lopp != kuuLopp(lopp)) FMajAastaKuuKeskel = true;
    }
    m.Close();
    FAlustatud = true;
}

QDate TPvKompAmort::GetMajAastaLopp(const QDate &alates, const QDate &kuni)
{
    dm.trDefault.ensureStarted();
    db::SqlStatement m(&dm.trDefault);
    m.setSQL(QStringLiteral("select min(LOPP) from MAJ_AASTAD where FIR_KOOD = :FIR_KOOD and LOPP between "
                            ":PER_ALGUS and :PER_LOPP"));
    m.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(dm.CompanyCode);
    m.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(alates);
    m.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(kuni);
    m.ExecQuery();
    const QDate lopp = m.Eof() || m.IsNull(0) ? QDate() : m.AsDate(0);
    m.Close();
    return lopp;
}

QList<TPvKompAmort::TKasutus> TPvKompAmort::loeKasutus(int pvId, const QDate &alates, const QDate &kuni)
{
    pv.trPvKompArvut.ensureStarted();
    sqlResPer.ParamByName(QStringLiteral("PV_ID")).setAsInteger(pvId);
    sqlResPer.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(alates);
    sqlResPer.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(kuni);
    QList<TKasutus> grupid;
    for (sqlResPer.ExecQuery(); !sqlResPer.Eof(); sqlResPer.Next())
        grupid << TKasutus { sqlResPer.IsNull(1) ? 0 : sqlResPer.AsInteger(1),
            sqlResPer.IsNull(0) ? 0 : sqlResPer.AsInteger(0), sqlResPer.AsFloat(2) };
    sqlResPer.Close();
    return grupid;
}

QList<QDate> TPvKompAmort::loeMuutused(int pvId, int kompId, const QDate &alates, const QDate &kuni)
{
    QList<QDate> paevad;
    if (alates > kuni) return paevad;
    // The component's change days are some of its asset's acquisition and
    // revaluation days, read for the whole computation: a period with none
    // of those has none of these.
    if (FPohimotteMuutused) {
        bool voib = false;
        for (const QDate &d : *FPohimotteMuutused)
            if (d >= alates && d <= kuni) voib = true;
        if (!voib) return paevad;
    }
    pv.trPvKompArvut.ensureStarted();
    sqlKompMuut.ParamByName(QStringLiteral("PV_ID")).setAsInteger(pvId);
    sqlKompMuut.ParamByName(QStringLiteral("PV_KOMP_ID")).setAsInteger(kompId);
    sqlKompMuut.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(alates);
    sqlKompMuut.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(kuni);
    for (sqlKompMuut.ExecQuery(); !sqlKompMuut.Eof(); sqlKompMuut.Next())
        paevad << sqlKompMuut.AsDate(0);
    sqlKompMuut.Close();
    return paevad;
}

QList<QDate> TPvKompAmort::loePohimotteMuutused(int pvId, const QDate &alates, const QDate &kuni)
{
    QList<QDate> paevad;
    pv.trPvKompArvut.ensureStarted();
    sqlPvMuut.ParamByName(QStringLiteral("PV_ID")).setAsInteger(pvId);
    sqlPvMuut.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(alates);
    sqlPvMuut.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(kuni);
    for (sqlPvMuut.ExecQuery(); !sqlPvMuut.Eof(); sqlPvMuut.Next())
        paevad << sqlPvMuut.AsDate(0);
    sqlPvMuut.Close();
    return paevad;
}

QList<QDate> TPvKompAmort::pohimotteMuutused(int pvId, const QDate &alates, const QDate &kuni)
{
    if (!FVaraMuutused || FVaraMuutused->pvId != pvId || FVaraMuutused->alates != alates
        || FVaraMuutused->kuni != kuni)
        FVaraMuutused = TPohimotteMuutused { pvId, alates, kuni, loePohimotteMuutused(pvId, alates, kuni) };
    return FVaraMuutused->paevad;
}

int TPvKompAmort::omaAkt(int pvId, const QDate &kuup) const
{
    if (FOmaAkt == -1 || !FAkt || FAkt->AktiID != FOmaAkt) return -1;
    const db::DataSet &h = FAkt->quPvAktiHead;
    if (!h.Active() || h.IsEmpty()) return -1;
    const db::Field *vara = h.FindField(QStringLiteral("PV_ID"));
    const db::Field *kuupaev = h.FindField(QStringLiteral("DOK_KUUP"));
    const db::Field *liik = h.FindField(QStringLiteral("PV_AKTI_LIIK"));
    const db::Field *kustutatud = h.FindField(QStringLiteral("DELETED"));
    if (!vara || !kuupaev || !liik || !kustutatud || vara->IsNull() || kuupaev->IsNull()) return -1;
    if (vara->AsInteger() != pvId || kuupaev->AsDate() != kuup || liik->AsInteger() != 4
        || !kustutatud->IsNull())
        return -1;
    return FOmaAkt;
}

QString TPvKompAmort::tehLiik(int pvId, const QDate &kuup)
{
    if (FTehLiikPaev && FTehLiikPaev->pvId == pvId && FTehLiikPaev->kuup == kuup) return FTehLiikPaev->liik;
    if (FTehLiik && FPohimotteMuutused && FTehLiik->pvId == pvId && FTehLiik->kuup.isValid()
        && kuup.isValid()) {
        const QDate alates = qMin(FTehLiik->kuup, kuup), kuni = qMax(FTehLiik->kuup, kuup);
        bool sama = true;
        for (const QDate &d : *FPohimotteMuutused)
            if (d > alates && d <= kuni) sama = false;
        if (sama) return FTehLiik->liik;
    }
    const QString liik = GetAmortTehLiik(pvId, kuup);
    if (FPohimotteMuutused) FTehLiik = TTehLiik { pvId, kuup, liik };
    if (KonteeriHiljem) FTehLiikPaev = TTehLiik { pvId, kuup, liik };
    return liik;
}

QString TPvKompAmort::GetAmortTehLiik(int pvId, const QDate &kuup)
{
    pv.trPvKompArvut.ensureStarted();
    sqlAmordiTehL.ParamByName(QStringLiteral("PV_ID")).setAsInteger(pvId);
    sqlAmordiTehL.ParamByName(QStringLiteral("KUUP")).setAsDate(kuup);
    sqlAmordiTehL.ExecQuery();
    const QString liik = sqlAmordiTehL.Eof() ? QString() : sqlAmordiTehL.AsString(0).trimmed();
    sqlAmordiTehL.Close();
    return liik;
}

TdmPvAkt *TPvKompAmort::LooAmortAktid(int pvId, const QDate &kuup, QString *hoiatused)
{
    const QString tehLiik = this->tehLiik(pvId, kuup);
    if (tehLiik.isEmpty()) {
        lisaHoiatus(hoiatused, QStringLiteral("Ei leia amortisatsiooni tehinguliiki"));
        return nullptr;
    }
    // The other components of an asset write into the act the first one
    // saved: it is still the first of the day, and looking it up again cost
    // a statement a component.
    int olemas = omaAkt(pvId, kuup);
    if (olemas == -1) olemas = aktiReaLeidmine(pvId, kuup);

    const bool avatud = olemas != -1 && olemas == FOmaAkt && FAkt && FAkt->AktiID == olemas;
    // An act this run made is never left empty: only the rows of a
    // component computed again are taken off, and taking them off lists
    // the act (KustutaKompAmort).
    if (olemas != -1 && !avatud) Aktid.insert(olemas);
    FOmaAkt = -1;
    std::unique_ptr<TdmPvAkt> akt = vottaAkt();
    akt->KonteeriSalvestades = !KonteeriHiljem;
    akt->LoeMooduliAlgus = !KonteeriHiljem;
    // The next interval opens the act it writes into anew, unless it is
    // the act the module still holds as its save left it; the posting, or
    // the reopening after a save that posts, reads the rows.
    akt->AvaPealeSalvestamist = false;
    akt->LoeRidaTagasi = false;
    akt->LoePaisTagasi = false;
    akt->EnneKinnitamist = nullptr;
    akt->KinnitaIse = !KonteeriHiljem;
    akt->KatkestamiseVahepunkt.clear();
    if (KonteeriHiljem) {
        const QPair<int, QDate> paev(pvId, kuup);
        if (!FKonteerimata.contains(paev)) FKonteerimata << paev;
    }
    FOmaAktPooleli = olemas == -1 || avatud;
    if (!avatud) {
        akt->AktiLiik = 4;
        akt->AktiID = olemas;
        akt->Open(olemas == -1);
    }
    if (KonteeriHiljem && FVaraPooleli) {
        // The interval's writes begin here: one that comes to nothing takes
        // back these alone, not the asset's earlier ones.
        static const QString vahepunkt = QStringLiteral("PV_AMORT_VAHE");
        if (sqlVahepunkt.transaction() != &akt->trTrans) sqlVahepunkt.setTransaction(&akt->trTrans);
        if (sqlVahepunkt.SQL().isEmpty()) sqlVahepunkt.setSQL(QStringLiteral("savepoint ") + vahepunkt);
        akt->trTrans.ensureStarted();
        sqlVahepunkt.ExecQuery();
        akt->KatkestamiseVahepunkt = vahepunkt;
    }
    if (KonteeriHiljem) FVaraPooleli = true;
    db::DataSet &h = akt->quPvAktiHead;
    // Only an act of another kind or a new one takes the kind's code.
    const auto pvkKood = [&] {
        auto kood = FPvkKoodid.constFind(tehLiik);
        if (kood == FPvkKoodid.constEnd()) kood = FPvkKoodid.insert(tehLiik, pv.GetTehLiikPvkKood(tehLiik));
        return *kood;
    };
    if (olemas != -1) {
        const bool teineLiik
            = h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed() != tehLiik;
        const bool selgituseta = h.FieldByName(QStringLiteral("SELGITUS"))->AsString().trimmed().isEmpty();
        if (teineLiik || selgituseta) {
            akt->SisemineMuutus = true;
            h.Edit();
            if (teineLiik) {
                h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(tehLiik);
                h.FieldByName(QStringLiteral("PVK_KOOD_GR"))->setAsString(pvkKood());
            }
            if (selgituseta)
                h.FieldByName(QStringLiteral("SELGITUS"))->setAsString(QStringLiteral("Arvutatud amort"));
            h.Post();
            akt->SisemineMuutus = false;
        }
    } else {
        if (h.IsEmpty()) akt->New();
        h.FieldByName(QStringLiteral("PV_AKTI_LIIK"))->setAsInteger(4);
        h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(kuup);
        h.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(pvId);
        h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(tehLiik);
        h.FieldByName(QStringLiteral("PVK_KOOD_GR"))->setAsString(pvkKood());
        h.FieldByName(QStringLiteral("SELGITUS"))->setAsString(QStringLiteral("Arvutatud amort"));
        h.Post();
    }
    return akt.release();
}

void TPvKompAmort::KonteeriAktid(QString *hoiatused)
{
    FTehLiikPaev.reset();
    // Each posting commits the asset's unit with its entry; what no posting
    // committed (nothing to post) is committed after them.
    bool kinnitamata = FVaraPooleli;
    const QList<QPair<int, QDate>> aktid = std::exchange(FKonteerimata, {});
    for (const auto &[pvId, kuup] : aktid) {
        int id = omaAkt(pvId, kuup);
        if (id == -1) id = aktiReaLeidmine(pvId, kuup);
        // A new act the interval left empty was never saved.
        if (id == -1) continue;
        const bool avatud = id == FOmaAkt && FAkt && FAkt->AktiID == id;
        FOmaAkt = -1;
        std::unique_ptr<TdmPvAkt> akt = vottaAkt();
        if (!avatud) {
            akt->AktiID = id;
            akt->Open(false);
        }
        if (!FKandeMoodul) {
            FKandeMoodul = std::make_unique<TdmKanneExtVar>(dm);
            FKandeMoodul->KeepsTehLiik = true;
        }
        akt->KandeMoodul = FKandeMoodul.get();
        const int kinnitusi = FKandeMoodul->Kinnitusi;
        QString viga;
        if (!akt->AutoKonteeri(&viga) && !viga.isEmpty()) lisaHoiatus(hoiatused, viga);
        akt->KandeMoodul = nullptr;
        if (FKandeMoodul->Kinnitusi != kinnitusi) kinnitamata = false;
        FAkt = std::move(akt);
    }
    if (kinnitamata) {
        try {
            yksus().CommitRetaining();
        } catch (...) {
            TyhistaVara();
            throw;
        }
    }
    FVaraPooleli = false;
    if (PvAktMuudetud)
        for (const auto &[aktiId, pvId] : std::as_const(FTeatamata))
            PvAktMuudetud(aktiId, 4, false, pvId);
    FTeatamata.clear();
}

void TPvKompAmort::KustutaKompAmort(int kompId, const QDate &alates)
{
    pv.trPvKompArvut.ensureStarted();
    sqlKustutatavad.ParamByName(QStringLiteral("PV_KOMP_ID")).setAsInteger(kompId);
    sqlKustutatavad.ParamByName(QStringLiteral("ALATES_KUUP")).setAsDate(alates);
    bool leitud = false;
    for (sqlKustutatavad.ExecQuery(); !sqlKustutatavad.Eof(); sqlKustutatavad.Next()) {
        Aktid.insert(sqlKustutatavad.AsInteger(0));
        if (sqlKustutatavad.AsInteger(0) == FOmaAkt) FOmaAkt = -1;
        leitud = true;
    }
    sqlKustutatavad.Close();
    // The update takes exactly the rows of the acts found: a component
    // computed first (a new month of the run) has none, and the update and
    // its commit would change nothing.
    if (!leitud) return;
    if (KonteeriHiljem) {
        // Taken off in the asset's unit: an asset that fails keeps its
        // earlier depreciation as it was.
        db::Transaction &tr = yksus();
        if (sqlKustutaAmortYksuses.transaction() != &tr) sqlKustutaAmortYksuses.setTransaction(&tr);
        if (sqlKustutaAmortYksuses.SQL().isEmpty()) sqlKustutaAmortYksuses.setSQL(sqlKustutaAmort.SQL());
        sqlKustutaAmortYksuses.ParamByName(QStringLiteral("PV_KOMP_ID")).setAsInteger(kompId);
        sqlKustutaAmortYksuses.ParamByName(QStringLiteral("ALATES_KUUP")).setAsDate(alates);
        sqlKustutaAmortYksuses.ExecQuery();
        FVaraPooleli = true;
        return;
    }
    sqlKustutaAmort.ParamByName(QStringLiteral("PV_KOMP_ID")).setAsInteger(kompId);
    sqlKustutaAmort.ParamByName(QStringLiteral("ALATES_KUUP")).setAsDate(alates);
    sqlKustutaAmort.ExecQuery();
    pv.trPvKompArvut.CommitRetaining();
}

bool TPvKompAmort::OnPealeMahakandmist(const TPvKompSeis &seis)
{
    return seis.mahaKantud.isValid() && seis.arvutatudKuni.isValid() && seis.arvutatudKuni > seis.mahaKantud;
}

void TPvKompAmort::KustutaPealeMahakandmist(const TPvKompSeis &seis)
{
    if (!OnPealeMahakandmist(seis)) return;
    const QDate alates = seis.mahaKantud.addDays(1);
    pv.trPvKompArvut.ensureStarted();
    db::SqlStatement q(&pv.trPvKompArvut);
    q.setSQL(QStringLiteral(
        "select distinct H.PV_AKT_HEAD_ID, H.DOK_KUUP from PV_AKT_READ R join PV_AKT_HEAD H on "
        "H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID where R.PV_KOMP_ID = :PV_KOMP_ID and R.DELETED is null and "
        "H.PV_AKTI_LIIK = 4 and H.DELETED is null and H.DOK_KUUP >= :ALATES_KUUP"));
    q.ParamByName(QStringLiteral("PV_KOMP_ID")).setAsInteger(seis.kompId);
    q.ParamByName(QStringLiteral("ALATES_KUUP")).setAsDate(alates);
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        Aktid.insert(q.AsInteger(0));
        if (q.AsInteger(0) == FOmaAkt) FOmaAkt = -1;
        const QPair<int, QDate> paev(seis.pvId, q.AsDate(1));
        if (!FKonteerimata.contains(paev)) FKonteerimata << paev;
    }
    q.Close();
    KustutaKompAmort(seis.kompId, alates);
    SetArvutatudKuni(seis.kompId, seis.mahaKantud);
    if (!KonteeriHiljem) KonteeriAktid(nullptr);
}

void TPvKompAmort::kirjutaArvutatudKuni(
    db::SqlStatement &sql, db::Transaction &tr, int kompId, const QDate &kuup)
{
    tr.ensureStarted();
    if (sql.transaction() != &tr) sql.setTransaction(&tr);
    if (sql.SQL().isEmpty())
        sql.setSQL(QStringLiteral("update POHIVARA_KOMPONENT set ARVUTATUD_KUNI = :ARVUTATUD_KUNI, "
                                  "ARVUTAM_AEG = current_timestamp, "
                                  "VIIMATI_MUUDETUD_TEMP = null where PV_KOMP_ID = :PV_KOMP_ID"));
    sql.ParamByName(QStringLiteral("PV_KOMP_ID")).setAsInteger(kompId);
    sql.ParamByName(QStringLiteral("ARVUTATUD_KUNI")).setAsDate(kuup);
    sql.ExecQuery();
}

void TPvKompAmort::SetArvutatudKuni(int kompId, const QDate &kuup)
{
    if (!kuup.isValid()) return;
    if (KonteeriHiljem) {
        // With the acts of the asset's unit, or the day would stand where
        // acts taken back never were.
        kirjutaArvutatudKuni(sqlArvutatudAktis, yksus(), kompId, kuup);
        FVaraPooleli = true;
        return;
    }
    kirjutaArvutatudKuni(sqlArvutatud, pv.trPvKompArvut, kompId, kuup);
    pv.trPvKompArvut.CommitRetaining();
}

bool TPvKompAmort::ArvutaKompAmort(int pvId, int kompId, const QString &valKood, bool salvestab,
    QString *hoiatused, const TPvAmortAlgus &p, TPvAmortTulemus *tulemus)
{
    const QDate &z = p.lopp;
    if (!p.algus.isValid() || !z.isValid() || p.algus > z) return false;
    if (!FAlustatud) AlustaArvutust();
    const bool paevad = AmordiPeriood() == 1;
    const bool kasutusPeriooditi = FSegamini || FKoikRessursiPohised;

    QDate s = p.algus, t, ps, pe;
    QList<QDate> muutused;
    int muutus = 0; // the next change day of the period
    QDate y; // a fiscal year end inside the period
    QList<TKasutus> kasutus;

    // The principle in force, and the formula and depreciation kind that
    // follow from it, change only on the asset's acquisitions and
    // revaluations: read once, those days spare a lookup per interval.
    FPohimotteMuutused = pohimotteMuutused(pvId, p.algus, z);
    FTehLiik.reset();
    struct Unusta {
        TPvKompAmort *m;
        ~Unusta()
        {
            m->FPohimotteMuutused.reset();
            m->FTehLiik.reset();
        }
    } unusta { this };

    // Reads once per period what may cut it: the acts that change the
    // component and a fiscal year end inside the month; and its usage.
    const auto uusPeriood = [&] {
        muutused = loeMuutused(pvId, kompId, s.addDays(1), t);
        muutus = 0;
        y = FMajAastaKuuKeskel ? GetMajAastaLopp(s, t) : QDate();
        if (kasutusPeriooditi) kasutus = loeKasutus(pvId, ps, pe);
    };
    const auto loigaPeriood = [&](bool jatkub) {
        // A period that goes on starts on the change day that cut it.
        if (jatkub && muutus < muutused.size()) ++muutus;
        if (muutus < muutused.size()) t = muutused[muutus].addDays(-1);
        if (y.isValid() && y >= s && y < t) t = y;
    };

    if (paevad) {
        t = ps = pe = s;
    } else {
        ps = kuuAlgus(s);
        pe = kuuLopp(s);
        t = qMin(pe, z);
        uusPeriood();
        loigaPeriood(false);
    }

    TdmPvAmordiCalc calc(
        pv, salvestab ? QDate() : p.algus.addDays(-1), valKood, salvestab, kompId, pvId, &quKompSummad);
    calc.YhineValem = FYhineValem;
    calc.PohimotteMuutused = FPohimotteMuutused;
    if (!FSegamini) calc.RessursiPohine = FKoikRessursiPohised ? 1 : 0;
    // The act of the last interval carries the day the component stands
    // computed to in its own commit: committed apart, a run that failed
    // between them left the one without the other.
    bool kuniAktis = false;
    if (salvestab) {
        calc.AktiTegija = [this, pvId, kompId, z, hoiatused, &kuniAktis](const QDate &kuup) {
            TdmPvAkt *akt = LooAmortAktid(pvId, kuup, hoiatused);
            if (akt && kuup >= z)
                akt->EnneKinnitamist = [this, akt, kompId, kuup, &kuniAktis] {
                    kirjutaArvutatudKuni(sqlArvutatudAktis, akt->trTrans, kompId, kuup);
                    kuniAktis = true;
                };
            return akt;
        };
        calc.AktiTagastaja = [this](TdmPvAkt *akt, bool lopetatud) { tagastaAkt(akt, lopetatud); };
        KustutaKompAmort(kompId, p.algus);
    }

    QDate viimane;
    while (t <= z) {
        if (!calc.PeriodAvatud() && !calc.AlustaPerioodi(t, s)) break;
        const bool ressursiPohine = calc.GetAmordiValemJaResurss() != 0;
        if (ressursiPohine && paevad) kasutus = loeKasutus(pvId, ps, pe);
        if (ressursiPohine && kasutus.isEmpty())
            lisaHoiatus(hoiatused,
                QStringLiteral("Ressursiühikud sisestamata ") + ps.toString(QStringLiteral("dd.MM.yyyy"))
                    + QLatin1Char('-') + pe.toString(QStringLiteral("dd.MM.yyyy")));
        const int grupid = ressursiPohine ? qMax<int>(1, kasutus.size()) : 1;
        for (int g = 0; g < grupid; ++g) {
            const TKasutus k = ressursiPohine && g < kasutus.size() ? kasutus[g] : TKasutus();
            double teg = 0, kogus = 0;
            const std::optional<double> summa = calc.ArvutaAmort(
                kompId, ressursiPohine, k.kogus, p.arvelKuni, p.amortAlates, pe, ps, t, s, teg, kogus);
            if (!summa) {
                lisaHoiatus(hoiatused, calc.Viga());
                // Not computed is no amount: the act keeps no row for it.
                continue;
            }
            calc.LisaAmort(kompId, k.projektId, k.lepingId, teg, kogus, *summa);
        }
        calc.LopetaPerioodi();
        viimane = t;

        const QDate eelmine = t;
        s = t.addDays(1);
        if (paevad || s > z) {
            t = ps = pe = s;
            continue;
        }
        const bool uus = s.month() != eelmine.month() || s.year() != eelmine.year();
        if (uus) {
            ps = kuuAlgus(s);
            pe = kuuLopp(s);
        }
        t = qMin(pe, z);
        if (uus) uusPeriood();
        loigaPeriood(!uus);
    }

    if (salvestab && !kuniAktis) SetArvutatudKuni(kompId, viimane);
    if (tulemus) {
        tulemus->viimaneAmortKuup = calc.ViimaneAmortKuup();
        tulemus->jaakPeale = calc.JaakPeale();
        tulemus->esimeneArvAmort = calc.EsimeneArvAmort();
        tulemus->arvutatudRaha = calc.ArvutatudRaha();
    }
    return true;
}

TPvAmortEnnustus TPvKompAmort::Ennusta(int kompId, const QDate &kuni, const QString &valKood)
{
    TPvAmortEnnustus e;
    pv.trPvKompArvut.ensureStarted();
    db::Query q(pv.trPvKompArvut.DefaultDatabase(), &pv.trPvKompArvut);
    q.setSQL(KompArvutusseSql(QStringLiteral("K.PV_KOMP_ID = :PV_KOMP_ID")));
    q.ParamByName(QStringLiteral("ARVUTA_KUNI")).setAsDate(kuni);
    q.ParamByName(QStringLiteral("PV_KOMP_ID")).setAsInteger(kompId);
    q.Open();
    if (q.IsEmpty()) return e;
    const TPvKompSeis seis = LoeSeis(q);
    q.Close();
    TPvAmortAlgus p;
    if (!GetAmortAlgus(seis, false, false, kuni, p)) return e;
    e.algus = p.algus;
    e.arvutati = ArvutaKompAmort(seis.pvId, kompId, valKood, false, &e.hoiatused, p, &e.tulemus);
    return e;
}
