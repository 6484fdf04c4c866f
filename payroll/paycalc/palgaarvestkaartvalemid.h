#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

namespace db
{
class Transaction;
using Row = std::vector<QVariant>;
}

// The working-time totals a card's formulas read (TOOAEG_KOKKU_<column>),
// as its query and a run read them.
extern const char *const TooAegKokkuVeerud;

// One formula of a person's pay package as a card applies it, with the
// dates of the person's package and the person's pay grade in it. The texts
// are trimmed.
struct TPaketiValem {
    QDate pakettAlates, pakettKuni; // the person's package; no end: open
    std::optional<double> palgaAste;
    int paketId = 0;
    int valemId = 0;
    QString nimi, valem, tasuliik, valKood, sobivadTooyhikud, selgitus, tingimus, kogusValem;
    QDate alates, kuni; // the formula's; no end: open
    bool tooyhikudReale = false;
};

// One group of a person's done work units of a period: per dimensions, and
// per unit when the formula puts its units on the row.
struct TTooYhikuGrupp {
    QVariant yhik; // TOO_YHIK_KOOD, null when not grouped by unit
    QString objkl; // trimmed
    std::optional<int> projekt, leping;
    double kogus = 0;
};

// What a run over a period's cards reads once when it starts: the pay
// packages of every person valid in the period with their formulas, and the
// period's done work units that those formulas pick, grouped as a card
// groups them. Its cards are calculated from these, so that a package
// changed or a formula edited while the run goes on changes none of them,
// and no card asks the server for its formulas or units again.
class TPerioodiValemid
{
public:
    void Loe(db::Transaction &t, int periodId, const QDate &algus, const QDate &lopp);
    // Whether a card of these dates is answered from what was read: the
    // period's, or its own dates inside the period.
    bool Katab(int periodId, const QDate &algus, const QDate &lopp) const;
    // The person's formulas valid in the card's dates, in the order the card
    // applies them: by the packages' dates and key, then the formulas'.
    std::vector<TPaketiValem> Valemid(int isik, const QDate &algus, const QDate &lopp) const;
    // The person's groups of the units the filter text admits; nullptr when
    // the run did not read that filter (the card reads them itself).
    const std::vector<TTooYhikuGrupp> *TooYhikud(int isik, const QString &sobivad, bool yhikuti) const;
    // The person's working-time totals of the period (TooAegKokkuVeerud),
    // none or one row.
    std::vector<db::Row> TooAegKokku(int isik) const;
    int PeriodId() const { return m_periodId; }

    // The order of a package's formulas, as the server sorts the joined rows
    // (a missing end first).
    static bool EnneKui(const TPaketiValem &a, const TPaketiValem &b);
    // Whether the formula of the package row is valid on some day of the
    // card's dates, as the server's filter of the formulas says.
    static bool Kehtib(const TPaketiValem &v, const QDate &algus, const QDate &lopp);

private:
    struct TPakett {
        int paketId = 0;
        QDate alates, kuni;
        std::optional<double> palgaAste;
    };
    struct TYhikuFilter {
        QString sobivad;
        bool yhikuti = false;
        QHash<int, std::vector<TTooYhikuGrupp>> isikud;
    };
    int m_periodId = 0;
    QDate m_algus, m_lopp;
    QHash<int, std::vector<TPakett>> m_paketid; // per person, as read
    QHash<int, std::vector<TPaketiValem>> m_valemid; // per package, without the person's part
    std::vector<TYhikuFilter> m_yhikud;
    QHash<int, db::Row> m_tooajad;
};
