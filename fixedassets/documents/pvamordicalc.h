#pragma once

#include "platform/db/query.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TdmPohiVarad;
class TdmPvAkt;

// The day counts of one depreciation interval S..T inside its depreciation
// period PS..PE (both ends belong to each).
struct TPvAmordiPaevad {
    int arvutuses = 0; // PAEVI_ARVUTUSES: T - S + 1
    int amordiPer = 0; // PAEVI_AMORDI_PER: PE - PS + 1, whatever the asset's time on the register
    int aastas = 0; // PAEVI_AASTAS: days of T's calendar year
    int kulumiPaevi = 0; // days of the period the asset depreciates, between its start and ARVEL_KUNI

    static TPvAmordiPaevad Arvuta(const QDate &algus, const QDate &lopp, const QDate &perAlgus,
        const QDate &perLopp, const QDate &amortAlates, const QDate &arvelKuni);
    // The period's recorded usage spread evenly over its depreciating days,
    // counted for the days of the interval; 0 when the period has none.
    double ResursiKogus(double perioodiKogus) const;
};

// Computes the depreciation of one component, interval by interval, by its
// principle's stored formula. The formula is the rule; this supplies its
// variables and keeps each amount between zero and the expected residual.
//
// Every amount is in cents, each interval's rounded once from the formula's
// value for it: an interval depends only on the component's values at its
// start and its days, never on where the computation that reached it
// started, so one run to the year's end and twelve monthly runs store the
// same months. The floor makes the last interval take exactly the residual
// down to the expected one. A formula that cannot be
// computed gives no amount and its text in Viga(): the caller lists it with
// its asset and goes on.
//
// Without an act to write into (the reports' forecast) the amounts of the
// earlier intervals are not in the database yet; the calculator keeps them
// and takes them off the residual and adds them to the accumulated values
// that the formula sees.
class TdmPvAmordiCalc : public QObject
{
    Q_OBJECT
public:
    // kompSummad, when given, is the caller's statement for the component's
    // values, kept prepared from one calculator to the next; otherwise the
    // calculator has its own.
    TdmPvAmordiCalc(TdmPohiVarad &owner, const QDate &amortKuniKuup, const QString &valKood, bool salvestab,
        int kompId, int pvId, db::Query *kompSummad = nullptr);
    ~TdmPvAmordiCalc() override;

    TdmPohiVarad &pv;

    // What the run knows of all principles of the company: a formula they
    // share (empty when they differ) and, when they agree on it, whether
    // they count by usage; each spares a lookup per interval.
    QString YhineValem;
    std::optional<int> RessursiPohine;
    // The days inside the computation on which an act of the asset may set
    // its principle (its acquisitions and revaluations), when the caller
    // knows them: the formula and the usage flag read for one day then hold
    // up to the next of them, not only for that day.
    std::optional<QList<QDate>> PohimotteMuutused;
    // Storing: the depreciation act of the asset dated at an interval's
    // end, found or new; none ends the computation.
    std::function<TdmPvAkt *(const QDate &lopp)> AktiTegija;
    // Takes back an act the calculator is done with; without it the act is
    // freed. lopetatud: the interval saved or cancelled it, so nothing of it
    // is left to take back.
    std::function<void(TdmPvAkt *, bool lopetatud)> AktiTagastaja;

    // The act the open interval writes into; the component's values are
    // read in its transaction, so that its unsaved rows count.
    void SetAkt(TdmPvAkt *akt);
    TdmPvAkt *Akt() const { return FAkt; }

    // The component's values for a day, the columns the formulas may name
    // (the caller's statement when it gave one).
    db::Query quPvKompSummad;
    db::SqlStatement sqlArvutaja;

    bool AlustaPerioodi(const QDate &lopp, const QDate &algus);
    void LopetaPerioodi();
    bool PeriodAvatud() const { return FPeriodAvatud; }

    // Whether the principle in force at the open interval's end counts by
    // recorded usage: 0 no, 1 yes, -1 when the asset has no principle then.
    int GetAmordiValemJaResurss();
    // The principle's formula in force on the day: the asset's own, else its
    // group's; empty when it has none.
    QString GetAmordiValem(const QDate &day);

    // The amount of the open interval, in cents, or none with the reason in
    // Viga(). tegelikKogus is the usage that fell on the interval, kogus what
    // of it the depreciation counts (never more than the resource left).
    std::optional<double> ArvutaAmort(int kompId, bool ressursiPohine, double perioodiKogus,
        const QDate &arvelKuni, const QDate &amortAlates, const QDate &perLopp, const QDate &perAlgus,
        const QDate &lopp, const QDate &algus, double &tegelikKogus, double &kogus);
    void LisaAmort(int kompId, int projektId, int lepingId, double tegelikKogus, double kogus, double summa);

    // A formula's value with this calculator's names; none when it cannot be
    // computed, with the reason in Viga().
    std::optional<double> EvalValem(const QString &valem);
    // The value of a formula name while an interval is being computed.
    bool GetVariable(const QString &name, double &value);

    // The last failure: "Viga valemi arvutamisel:", the reason and the formula.
    QString Viga() const { return FViga; }

    // After the last interval.
    double ArvutatudRaha() const { return FArvutatudRaha; }
    double EsimeneArvAmort() const { return FEsimeneArvAmort; }
    double JaakPeale() const { return FJaakPeale; }
    QDate ViimaneAmortKuup() const { return FViimaneAmortKuup; }

    TPvAmordiPaevad Paevad() const { return FPaevad; }
    double ResursiKogusPer() const { return FResursiKogusPer; }

protected:
    // The component's columns for the interval being computed, by upper-case
    // name; a forecast over no acts reads them the same way.
    virtual void LoeKompSummad(QHash<QString, double> &veerud);

private:
    db::Query *FKompSummad;
    double veerg(const QString &name);
    // Whether the principle read for day a is the one in force on day b.
    bool samaPohimote(const QDate &a, const QDate &b) const;
    bool aktiMuutuja(const QString &name, double &value);
    void alustaTransaktsioon();
    void avaKompSummad();

    int FPvId;
    int FKompId;
    QString FValKood;
    bool FSalvestab;
    QDate FAmortKuniKuup;
    QDate FAlgus, FLopp;
    bool FPeriodAvatud = false;
    bool FMuutujadSees = false;

    TPvAmordiPaevad FPaevad;
    double FResursiKogusPer = 0;

    QHash<QString, double> FVeerud;
    bool FVeerudLoetud = false;
    bool FEsimeneAvamine = true;
    QDate FArvutKuup, FAmortKuni;

    double FOotelRaha = 0, FOotelResurss = 0, FOotelTeg = 0;
    double FViimaneJaak = 0, FViimaneJaakResurss = 0;
    double FArvutatudRaha = 0, FArvutatudResurss = 0, FArvutatudTeg = 0;
    double FEsimeneArvAmort = 0;
    double FJaakPeale = 0;
    QDate FViimaneAmortKuup;

    QString FValem;
    QDate FValemiKuup;
    int FResKulu = -1;
    QDate FResKuluKuup;

    QString FViga;
    TdmPvAkt *FAkt = nullptr;
    bool FAktLopetatud = false;
};
