#pragma once

// Turning the unpaid sums of confirmed pay cards into pay orders: the sums
// per currency and person with their totals, the amounts the user chooses to
// pay now, and one order per person and currency made of them (or the rows
// added to an order that exists). Windows only show this and pass the
// user's words on.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class TdmTooPalkFirma;
namespace db
{
class Transaction;
}

namespace orderwin
{

enum TReaTyyp { Summa = 0, IsikKokku = 1, ValuutaKokku = 2 };

struct TVaheRida {
    QString valKood;
    int ikId = 0, ikVersioon = 0;
    QString isikNimi;
    QString tasuliik, tasuliigiNimi, alus, alusNimi;
    int pPerId = 0;
    QDate perAlgus, perLopp;
    int akNr = 0, akKoondId = 0, akHeadId = 0, akVersioon = 0;
    double arvestatud = 0, makstud = 0;
    // Empty until the user says how much to pay now.
    std::optional<double> maksame;
    int tyyp = Summa;
    QString objkl;
    QVariant projekt, leping;

    double jaak() const { return arvestatud - makstud; }
    double maksameVaart() const { return maksame.value_or(0); }
};

// Splits the amount over the shares in proportion to them, each part to
// cents. The parts add up to the amount rounded to cents: what rounding
// each part leaves over goes to the largest part, so that no cent of the
// total is lost or made up.
QList<double> JaotaSumma(double summa, const QList<double> &osad);

struct TKuupaevad {
    QDate dok, makse, maksta;
};

// The reason the dates cannot make orders, in the user's words; empty when
// they can.
QString KontrolliKuupaevi(const QDate &dok, const QDate &makse, const QDate &maksta);

class TPalgaOrderideKoostaja
{
public:
    explicit TPalgaOrderideKoostaja(TdmTooPalkFirma &palk);

    // 0: every person; empty: every currency; an order head id: its rows
    // are extended instead of new orders made.
    int IsikId = 0;
    QString Valuuta;
    int OrderHeadId = 0;

    QList<TVaheRida> Read;

    // Reads the unpaid sums again, with a total line per person and per
    // currency.
    void Taida();
    // The user's text for the amount of a line: "kõik" pays what is left,
    // "ei maksa" or nothing pays nothing, a number is cut to what is left;
    // anything else changes nothing. Totals spread their amount over their
    // lines. True when the amount changed.
    bool SeaMaksame(int rida, const QString &tekst);
    void SeaMaksameSumma(int rida, double summa);
    // Whether any sum line has an amount to pay: what Koosta makes orders of.
    bool OnMidagiMaksta() const;

    // Makes the orders of the lines with an amount; calls back with every
    // card whose sums the orders now pay. The head ids made, first first.
    QList<int> Koosta(const TKuupaevad &kuup, const std::function<void(int akHeadId)> &kaartMuutus = {});

private:
    void uuendaKokku(const QString &valKood);
    TdmTooPalkFirma &m_palk;
};

// What the pay orders pay of the card's sums, counted again from the valid
// orders' rows of the card's number.
void UuendaMakstud(db::Transaction &t, int akHeadId);
// The same for every card an order of the number (any version) pays: after
// a change, a deletion or a restoration of the order.
void UuendaOrderiKaardid(db::Transaction &t, int palgaOrderNr);

} // namespace orderwin
