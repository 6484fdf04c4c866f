#pragma once

#include "platform/db/query.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TdmTolvarMainData;
class TdmPohiVarad;
class TdmPvAkt;
class TdmKanneExtVar;
class TdmOtsija;

namespace db
{
class DataSet;
}

// What a component row of a run (or of a report) tells about where its
// depreciation stands; the days a later computation starts from.
struct TPvKompSeis {
    int pvId = 0;
    int kompId = 0;
    QDate soetusmKuup; // SOETUSM_KUUP
    QDate arvelKuni; // ARVEL_KUNI: off the register from that day
    QDate arvutatudKuni; // ARVUTATUD_KUNI
    QDate amortAlates; // the component's own depreciation start, when set
    QDate muudetudAkt; // VIIMATI_MUUDETUD_MIN: earliest act day changed since the last computation
    QDate muudetudKasutus; // VIIMATI_MUUDETUD_PVRK_MIN: the same of the meter readings
    QDate muudetudTemp; // VIIMATI_MUUDETUD_TEMP: the component's own mark
    QDate mahaKantud; // MAHA_KANTUD: the day of the component's latest valid write-off
};

// The days one computation of a component runs over.
struct TPvAmortAlgus {
    QDate algus; // first day to compute
    QDate lopp; // last day, the run day or the day the component leaves the register
    QDate arvelKuni; // ARVEL_KUNI, empty while on the register
    QDate amortAlates; // the depreciation start: acquisition, or the component's own later start
};

// What a computation leaves the caller.
struct TPvAmortTulemus {
    QDate viimaneAmortKuup; // end of the last interval with an amount, empty when none
    double jaakPeale = 0; // residual after the last interval
    double esimeneArvAmort = 0; // accumulated depreciation before the computation
    double arvutatudRaha = 0; // depreciation of this computation
};

// A component's forecast up to a day: what is stored, plus what would be
// computed after it. Nothing is written.
struct TPvAmortEnnustus {
    bool arvutati = false; // something after the stored computation was due
    QDate algus; // the first day that was not yet stored
    TPvAmortTulemus tulemus;
    QString hoiatused; // warnings and formula errors of the forecast
};

// The depreciation engine of a component: cuts its time from a start to an
// end day into intervals (one a day, or one per month cut further by the
// acquisition and revaluation acts that touch the component and by a fiscal
// year ending inside a month), has TdmPvAmordiCalc compute each and either
// writes the amounts into depreciation acts (one per asset and interval end
// day, saved and posted as a user's act) or, as a forecast, only returns
// them.
//
// A formula that cannot be computed leaves its interval without an amount
// and its reason in the warnings text; the computation goes on.
class TPvKompAmort : public QObject
{
    Q_OBJECT
public:
    TPvKompAmort(TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, QObject *owner = nullptr);
    ~TPvKompAmort() override;

    TdmTolvarMainData &dm;
    TdmPohiVarad &pv;
    // The finder the acts post with; dmOtsija when none.
    TdmOtsija *Otsija = nullptr;

    // The components to compute up to :ARVUTA_KUNI with where they stand,
    // by asset; tingimus narrows them (bound values only).
    static QString KompArvutusseSql(const QString &tingimus);
    static TPvKompSeis LoeSeis(const db::DataSet &rida);

    // 0 monthly periods, 1 daily (the company's PV_AMORDI_PER).
    int AmordiPeriood() const;

    // Where the component's computation starts and ends for a run day;
    // false when there is nothing to compute. Nothing on or before the day
    // of a write-off is ever computed again: the write-off cleared the
    // depreciation it found, and whatever a run changed before it would
    // stay on the accumulated depreciation of an asset no longer held.
    bool GetAmortAlgus(
        const TPvKompSeis &seis, bool koikYle, bool uusAkt, const QDate &kuni, TPvAmortAlgus &algus) const;

    // A component written off whose depreciation was stored for days after
    // the write-off, before it was made: those rows go (their acts are
    // posted again with what is left) and the component stands computed up
    // to the write-off. False when there was nothing of the kind.
    static bool OnPealeMahakandmist(const TPvKompSeis &seis);
    void KustutaPealeMahakandmist(const TPvKompSeis &seis);

    // Reads once per run what spares lookups per interval: a formula or a
    // usage setting all principles share, and whether a fiscal year ends
    // inside a month.
    void AlustaArvutust();

    // The intervals of one component from start to end. salvestab writes
    // them into acts (and first marks the component's depreciation rows from
    // the start day deleted); otherwise nothing is written. Warnings and
    // formula errors are added to hoiatused as lines " * ...". False when
    // there is nothing to compute.
    bool ArvutaKompAmort(int pvId, int kompId, const QString &valKood, bool salvestab, QString *hoiatused,
        const TPvAmortAlgus &paevad, TPvAmortTulemus *tulemus = nullptr);

    // The depreciation of a component not yet stored up to a day, in the
    // presentation currency valKood (empty: as stored).
    TPvAmortEnnustus Ennusta(int kompId, const QDate &kuni, const QString &valKood = QString());

    // The depreciation act of the asset on a day, found or new; none, with
    // the reason in hoiatused, when the asset has no depreciation kind.
    TdmPvAkt *LooAmortAktid(int pvId, const QDate &kuup, QString *hoiatused);
    // The depreciation transaction kind of the asset on a day: its own,
    // else its group's, else its principle's; empty when none.
    QString GetAmortTehLiik(int pvId, const QDate &kuup);
    void KustutaKompAmort(int kompId, const QDate &alates);
    void SetArvutatudKuni(int kompId, const QDate &kuup);
    // The first fiscal year end of the company in the range, or none.
    QDate GetMajAastaLopp(const QDate &alates, const QDate &kuni);

    // On, the acts are saved unposted and KonteeriAktid posts each once:
    // the components of an asset write into the same acts one after
    // another, and each save would post them again. On, too, what the
    // components of one asset write (their acts, the rows taken off, the
    // days they stand computed to) is one unit of work with the asset's
    // entries, in the posting module's transaction: committed by the
    // posting in KonteeriAktid, or taken back whole by TyhistaVara.
    bool KonteeriHiljem = false;
    // Posts the acts saved unposted since the last call, each posting
    // committing the asset's unit with its entry (a posting that fails after
    // the entry was numbered takes the unit back with it); what fails goes
    // into hoiatused. A unit no posting committed is committed here; a
    // failed commit takes it back and reaches the caller.
    void KonteeriAktid(QString *hoiatused);
    // Takes back all the asset's components wrote since its unit began:
    // after one of them failed, none is kept.
    void TyhistaVara();

    // The existing depreciation acts this engine wrote into or took rows
    // off since it was made: those a run may find left empty.
    QSet<int> Aktid;

    // Run state of AlustaArvutust.
    QString YhineValem() const { return FYhineValem; }
    bool PohimottedSegamini() const { return FSegamini; }
    bool KoikRessursiPohised() const { return FKoikRessursiPohised; }
    bool MajAastaKuuKeskel() const { return FMajAastaKuuKeskel; }

private:
    struct TKasutus {
        int projektId = 0;
        int lepingId = 0;
        double kogus = 0;
    };
    QList<TKasutus> loeKasutus(int pvId, const QDate &alates, const QDate &kuni);
    QList<QDate> loeMuutused(int pvId, int kompId, const QDate &alates, const QDate &kuni);
    QList<QDate> loePohimotteMuutused(int pvId, const QDate &alates, const QDate &kuni);
    // The principle's change days of an asset over a range, read once for
    // all its components: between AlustaArvutust and the next, no act of a
    // run or a report is an acquisition or revaluation.
    struct TPohimotteMuutused {
        int pvId = 0;
        QDate alates, kuni;
        QList<QDate> paevad;
    };
    std::optional<TPohimotteMuutused> FVaraMuutused;
    QList<QDate> pohimotteMuutused(int pvId, const QDate &alates, const QDate &kuni);

    db::SqlStatement sqlResPer;
    db::SqlStatement sqlKompMuut;
    db::SqlStatement sqlPvMuut;
    db::SqlStatement sqlAmordiTehL;
    db::SqlStatement sqlAktRida;
    db::SqlStatement sqlKustutaAmort;
    db::SqlStatement sqlKustutatavad;
    db::SqlStatement sqlArvutatud;
    // The same, in the transaction of the act that carries it.
    db::SqlStatement sqlArvutatudAktis;
    // The asset's act of a day and the rows a component loses, in the
    // asset's unit of work: they see and join what its other components
    // wrote there.
    db::SqlStatement sqlAktRidaYksuses;
    db::SqlStatement sqlKustutaAmortYksuses;
    db::SqlStatement sqlVahepunkt;
    // The unit's transaction: the act module's, which shares the posting
    // module's; the modules are made when none is held.
    db::Transaction &yksus();
    void yksuseMoodulid(TdmPvAkt &akt);
    // The unit holds work of the asset not yet committed: an interval that
    // comes to nothing takes back only its own writes.
    bool FVaraPooleli = false;
    // The acts saved in the unit, told to the program once it is committed.
    QList<QPair<int, int>> FTeatamata;
    int aktiReaLeidmine(int pvId, const QDate &kuup);
    static void kirjutaArvutatudKuni(
        db::SqlStatement &sql, db::Transaction &tr, int kompId, const QDate &kuup);
    // The calculators of one run after another read the component values
    // through this one statement: preparing it anew for each component
    // cost more than reading them.
    db::Query quKompSummad;

    // Within one component's computation the depreciation kind found for a
    // day holds up to the next day an act may change the asset's principle:
    // asked for every interval, its query read all the asset's acts.
    struct TTehLiik {
        int pvId = 0;
        QDate kuup;
        QString liik;
    };
    std::optional<TTehLiik> FTehLiik;
    std::optional<QList<QDate>> FPohimotteMuutused;
    // In a run, the kind found for an asset's day serves its other
    // components' acts of that day, up to the asset's posting: no act a
    // run writes changes the asset's principle.
    std::optional<TTehLiik> FTehLiikPaev;
    QString tehLiik(int pvId, const QDate &kuup);
    // The kinds' codes a run's new acts take, each read once a run, as the
    // run reads its kind's posting once.
    QHash<QString, QString> FPvkKoodid;

    QList<QPair<int, QDate>> FKonteerimata;
    // One act module serves act after act: making one is most of what
    // opening an act costs.
    std::unique_ptr<TdmPvAkt> FAkt;
    // The act FAkt holds as this engine last saved it, rows read back: one
    // it made in this run, which no other hand has written since. The
    // components of an asset write into it one after another, and the
    // posting takes it as it is; each reopening read the head's and every
    // row's values again. -1 when none.
    int FOmaAkt = -1;
    // FOmaAkt when it is the asset's depreciation act of that day, else -1:
    // the first act of a day is the one this engine found or made for it.
    int omaAkt(int pvId, const QDate &kuup) const;
    // The act being filled is one of those (new, or FOmaAkt taken as is).
    bool FOmaAktPooleli = false;
    std::unique_ptr<TdmPvAkt> vottaAkt();
    // The entry module that posts the acts of a run one after another.
    std::unique_ptr<TdmKanneExtVar> FKandeMoodul;
    void tagastaAkt(TdmPvAkt *akt, bool lopetatud = false);
    QString FYhineValem;
    bool FSegamini = true;
    bool FKoikRessursiPohised = false;
    bool FMajAastaKuuKeskel = false;
    bool FAlustatud = false;
};
