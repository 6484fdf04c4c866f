#pragma once

#include "common/shell/helperfun.h"
#include "platform/db/query.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>

class TdmTooPalkFirma;

// What the formulas of one person's pay card ask of the person's employee
// card, kept so that the many formulas of a card read the card once per
// person and day. Every group has its own marker: the undated values of the
// newest version (Yldandmed), the version valid at a day (KaartKuupaev), the
// income-tax steps of a day (TmKuupaev) and the work-capacity pension share
// of a period (TvPensAlgus..TvPensLopp). A marker that is not set means the
// group's values are not to be read.
struct TIsikuKaardiData {
    int IKId = 0;

    // The newest version, whatever its date.
    bool Yldandmed = false;
    QDate KogPensAlates, KogPensKuni, PensionarAlates, Synniaeg; // null when empty
    int KogPensEri1 = 0, KogPensEri2 = 0;
    QString ObjklKood;
    int ProjektId = 0, LepingId = 0;

    // The version valid at KaartKuupaev.
    QDate KaartKuupaev;
    int IsikuSeosLiik = 0, OnResident = 0, TookohtRiigis = 0, JuhatuseLiige = 0, NoukoguLiige = 0;
    double OsaluseMaar = 0, OsaliseTooajaMaar = 0;
    QString A1E101RiigiKood;

    QDate TvPensAlgus, TvPensLopp;
    double TvPensOsa = 0;

    QDate TmKuupaev;
    bool TmLeitud = false;
    QDate TmAlates;
    int TmPiirPerLiik = -1;
    std::array<double, 4> TmMaar {}, TmPiir {};

    void Reset();
    void ResetTmMaarad();
};

// A value a computation needs and cannot have: a dated constant or rate
// without a row valid at the day, or one whose value cannot be used. It
// names the person (when the computation had one), the constant and the
// day, so that a batch can tell the user which card to mend.
class EPalgaKonstViga : public EAppError
{
public:
    EPalgaKonstViga(const QString &message, int personId, const QString &constant, const QDate &date)
        : EAppError(message)
        , PersonId(personId)
        , Constant(constant)
        , Date(date)
    {
    }
    int PersonId;
    QString Constant;
    QDate Date;
};

// The tax-free income a gross-from-net computation used.
struct TBrutoNetostTulemus {
    double MaksuvabaTulu = 0;
};

// One person's error of a batch, with the person's name as the card has it.
struct TIsikuViga {
    int IKId = 0;
    QString Nimi;
    QString Tekst;
};

// The dated pay constants, tax rates and person attributes that the pay
// formulas read, and the gross pay that leaves a given net pay. They run on
// the payroll company module's transaction (the pay constants, the cards)
// and on the main data module's tax constants.
//
// A value that is not there is an error naming the person, the constant and
// the day, never a quiet 0: a pay card computed with a missing rate would
// look right and pay wrong.
class TPalgaKonstandid
{
public:
    explicit TPalgaKonstandid(TdmTooPalkFirma &palk);
    ~TPalgaKonstandid();
    TPalgaKonstandid(const TPalgaKonstandid &) = delete;
    TPalgaKonstandid &operator=(const TPalgaKonstandid &) = delete;

    // The pay constant (PALGA_KONST) valid at the day, in the currency (the
    // day's base currency when empty). None raises "Ei leia '%s' palgamäära
    // '%s'" whatever found is; found, when given, tells as well.
    double GetPalgaKonst(
        const QString &code, bool *found, const QString &currency, const QDate &date, int personId = 0);
    // On for a batch of documents (a period's cards, a payout's orders): each
    // pay and tax constant is read once per name and day for the whole batch
    // instead of for every person, and once a batch has asked for the
    // person's card at one day for many persons, every person's card at that
    // day is read at once. Off forgets what was read, so that a document
    // computed on its own sees the constants and cards as they stand.
    void setPuhverdab(bool on);
    // The tax constant or rate (MAKSU_KONSTANDID) valid at the day. None:
    // with found given the error "Ei leia '%s' maksumäära '%s'", without it 0.
    double GetMaksuMaar(
        const QString &code, bool *found, const QString &currency, const QDate &date, int personId = 0);

    // --- the newest card version
    int GetKogumPension(int personId, TIsikuKaardiData &cache, const QDate &date);
    int GetKogumPensAvald2010(int personId, TIsikuKaardiData &cache, const QDate &date);
    int GetKogumPensAvald2014(int personId, TIsikuKaardiData &cache, const QDate &date);
    int GetOnPensionar(int personId, TIsikuKaardiData &cache, const QDate &date);
    // Completed years plus one: 18 the day before the 19th birthday.
    int GetIsikuVanus(int personId, TIsikuKaardiData &cache, const QDate &date);
    QString GetIsikuObjklKood(int personId, TIsikuKaardiData &cache);
    QString GetIsikuProjektId(int personId, TIsikuKaardiData &cache);
    QString GetIsikuLepingId(int personId, TIsikuKaardiData &cache);

    // --- the card version valid at the day
    int GetIsikSeosLiik(int personId, TIsikuKaardiData &cache, const QDate &date);
    int GetOnResident(int personId, TIsikuKaardiData &cache, const QDate &date);
    int GetTookohtRiigis(int personId, TIsikuKaardiData &cache, const QDate &date);
    int GetJuhatuseLiige(int personId, TIsikuKaardiData &cache, const QDate &date);
    int GetNoukoguLiige(int personId, TIsikuKaardiData &cache, const QDate &date);
    double GetOsaluseMaar(int personId, TIsikuKaardiData &cache, const QDate &date);
    // 1 when the card holds 0.
    double GetTooajaMaar(int personId, TIsikuKaardiData &cache, const QDate &date);
    QString GetA1E101RiigiKood(int personId, TIsikuKaardiData &cache, const QDate &date);
    // The person's dated formula variables by name (ISIKUL_KOGUM_PENSION,
    // ISIK_ON_PENSIONAR, ISIKU_VANUS_A, ISIK_SEOS_LIIK, the residency, board
    // and share variables), as every payroll formula reads them; found is
    // false for any other name.
    double GetIsikuMuutuja(
        const QString &name, int personId, TIsikuKaardiData &cache, const QDate &date, bool &found);

    // The share (0 to 1) of the period's days that a work-capacity pension
    // covers within the employment.
    double GetToovoimetPensOsa(
        int personId, TIsikuKaardiData &cache, const QDate &periodEnd, const QDate &periodStart);

    // Step n ("1" to "4") of the person's income-tax steps; 0 in an
    // Estonian company or for another step, found then untouched.
    double GetIsikuTmMaar(
        int personId, TIsikuKaardiData &cache, bool *found, const QString &step, const QDate &date);
    double GetIsikuTmPiir(
        int personId, TIsikuKaardiData &cache, bool *found, const QString &step, const QDate &date);
    // Where the step limits start counting; raises when the person has no
    // steps ("Isiku tulumaksuastmed kirjeldamata").
    QDate GetTmPiirPerAlgus(int personId, TIsikuKaardiData &cache, const QDate &date);

    // Whether the person applied for tax-free income for the day's month;
    // maximum gets the application's monthly maximum, -1 for the amount of
    // the law.
    bool GetIsikuMaxMvTulu(int personId, double *maximum, const QDate &date);

    // The gross pay of the pay kind whose net is net, the person having
    // been paid earlierNet in the same month (Estonian rules from 2014, the
    // decreasing tax-free income from 2018). Raises "Not supported" outside
    // them, and an EPalgaKonstViga for a missing or unusable rate.
    double ArvutaBrutoNetost(int personId, const QDate &payDate, double earlierNet,
        TBrutoNetostTulemus &result, const QString &payKind, double net);

    // The loaders behind the getters.
    void LoadIsikuKaart(int personId, TIsikuKaardiData &cache);
    void LoadIsikuKaartKuupaeval(int personId, TIsikuKaardiData &cache, const QDate &date);
    void LoadIsikuTmMaarad(int personId, TIsikuKaardiData &cache, const QDate &date);

    // "<id> <first name> <surname>" of the person's newest card; the id
    // alone when there is none.
    QString IsikuNimi(int personId);

private:
    void forPerson(int personId, TIsikuKaardiData &cache);
    void loadUndated(int personId, TIsikuKaardiData &cache);
    void loadDated(int personId, TIsikuKaardiData &cache, const QDate &date);
    void loadSteps(int personId, TIsikuKaardiData &cache, const QDate &date);
    // The tax constant as a usable value: present, not empty, for a rate a
    // fraction below 1.
    double rate(const QString &code, const QDate &date, int personId);
    // The insurance withheld before the tax, kind by kind (the order rounds
    // each on its own), and the income tax rate when the kind is taxed.
    struct TTootajaMaarad {
        QList<double> withheld;
        double T = 0;
        bool incomeTax = false;
    };
    TTootajaMaarad tootajaMaarad(int personId, const QString &payKind, const QDate &d);
    double amount(const QString &code, const QDate &date, int personId);
    [[noreturn]] void fail(const QString &message, int personId, const QString &code, const QDate &date);

    TdmTooPalkFirma &m_palk;
    db::SqlStatement m_palgaKonst;
    // The stored value and currency of a pay constant by name and day.
    struct TKonstVaartus {
        double value = 0;
        QString currency;
    };
    bool m_puhverdab = false;
    QHash<QString, TKonstVaartus> m_konstPuhver;
    // The dated part of every person's card at a day, by day and person,
    // and how often a batch asked each day one person at a time.
    struct TKaartKuupaeval {
        int isikuSeosLiik = 0, onResident = 0, tookohtRiigis = 0, juhatuseLiige = 0, noukoguLiige = 0;
        double osaluseMaar = 0, osaliseTooajaMaar = 0;
        QString a1E101RiigiKood;
    };
    QHash<qint64, QHash<int, TKaartKuupaeval>> m_kaardidPuhver;
    QHash<qint64, int> m_kaardidKusitud;
    bool kaartPuhvrist(int personId, TIsikuKaardiData &cache, const QDate &date);
    // The tax constants and rates found, by name, day and currency.
    QHash<QString, double> m_maksuPuhver;
};

// Runs one computation per person and gathers the errors of the persons
// whose computation failed; the others go on. Nothing is shown: the caller
// decides how to tell the user.
class TIsikuteVead
{
public:
    explicit TIsikuteVead(TPalgaKonstandid &constants)
        : m_constants(constants)
    {
    }
    // true when compute ran through; an EAppError of it is kept for the
    // person, anything else goes on to the caller.
    bool Arvuta(int personId, const std::function<void()> &compute);
    const QList<TIsikuViga> &Vead() const { return m_vead; }
    // One line per person: "* <id> <name>: <error>".
    QString Tekst() const;

private:
    TPalgaKonstandid &m_constants;
    QList<TIsikuViga> m_vead;
};

// The gross of each net, per person, in one go.
struct TBrutoNetostSoov {
    int IKId = 0;
    QDate MakseKuupaev;
    QString TasuLiik;
    double Neto = 0;
    double VarasemNeto = 0;
    double Bruto = 0; // out
    double MaksuvabaTulu = 0; // out
    bool Arvutatud = false; // out
};
QList<TIsikuViga> ArvutaBrutoNetostKoigile(TPalgaKonstandid &constants, QList<TBrutoNetostSoov> &wishes);
