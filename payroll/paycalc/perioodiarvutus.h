#pragma once

#include "payroll/paydata/palgaperparams.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TdmPalgaArvestKaart;
class TPerioodiValemid;
class TdmTooGraafikud;
class TdmTooPalkFirma;

// What the last period run did, for the caller that shows or checks it.
struct TPerioodiArvutuseTulemus {
    // Head ids of the cards computed and saved, in the order of the persons.
    QList<int> Kaardid;
    // "* <name>" of each person whose main card was confirmed already.
    QStringList Kinnitatud;
    // One line per person whose card failed: "* <id> <name>: <error>".
    QStringList Vead;
    // "* <name>" of each person whose card was computed without any amount
    // (no working time, no pay package): it is among Kaardid too.
    QStringList Tyhjad;
    // The run stopped at a person without a pay day (the cards before stay).
    bool Katkestatud = false;

    // What the run tells the user at its end: the cards computed, the empty
    // ones among them, the persons that failed with their errors and those
    // whose cards were confirmed already, each by name.
    QString Teade() const;
};

// The period computation of Sindor: the pay cards of one pay period for the
// persons the parameters choose, with the checks before it (work units from
// products, pay packages, working-time totals). It sits above the pay card
// module and works through the payroll company module; what the window
// side must do (open a card, reload a card's window, refresh the card
// list, reread the work units) it asks through the hooks, which the main
// window sets, so that nothing here knows a window.
class TPerioodiArvutus
{
public:
    TPerioodiArvutus(TdmTooPalkFirma &firma, TdmTooGraafikud &tooajad);
    ~TPerioodiArvutus();

    // The whole run: work units, the working-time check (the user may stop
    // there: false), then one card per chosen person employed in the
    // period. Confirmed cards are left as they are and listed; a person
    // whose card fails is listed with the error and the others go on. A run
    // over more than one person ends with one box that says what it did.
    bool ArvutaPerioodiKaardid(const TPalgaPerArvutParams &params);
    // Whether every chosen person employed in the period has a pay package
    // valid in it; otherwise asks to go on (refused outright for one
    // person).
    bool KontrolliPalgapaketid(const TPalgaPerArvutParams &params);
    // The period's made products as performed work units, committed.
    bool ArvutaTooYhikud(const TPalgaPerArvutParams &params);

    // A pay card module on the card headId, or on a new card of the person
    // and period when headId is 0 (posted, with the pay date, the card's own
    // start and end when valid and the additional-card flag). None after
    // the error was shown (or, during a run, kept for its list).
    std::unique_ptr<TdmPalgaArvestKaart> NewPalgaArvestKaart(int personId, int periodId, int headId,
        const QDate &payDate, const QDate &ownStart, const QDate &ownEnd, const QDate &periodStart,
        const QDate &periodEnd, bool additionalCard);
    // The person's main card of the period computed and saved; its head id
    // after saving, or headId when it failed (the card cancelled).
    int ArvutaIsikuKaart(int personId, int periodId, int headId, const QDate &payDate, const QDate &ownStart,
        const QDate &ownEnd, const QDate &periodStart, const QDate &periodEnd);
    // Confirms the card (with its journal entry) and saves it; true when
    // the module still holds the card afterwards.
    bool KinnitaKaart(int headId);

    // The list entry of a person in the package and working-time lists:
    // every fourth entry starts a new line, the others follow two blanks.
    static void LisaNimekirja(QString &list, int &count, int personId, const QString &name);

    const TPerioodiArvutuseTulemus &Tulemus() const { return m_tulemus; }

    // The window side, set by the main window; each may stay empty.
    std::function<void(int headId)> AvaKaart; // open the card in its window
    std::function<void(int headId)> KaartMuutus; // an open window of the card reloads
    std::function<void()> KaardidMuutusid; // after a run that saved cards
    std::function<void()> TooYhikudMuutusid; // after the work units were written

private:
    bool kogub() const { return m_kogu; }
    void viga(int personId, const QString &name, const QString &text);
    bool avaKaart(TdmPalgaArvestKaart &kaart, int personId, int periodId, int headId, const QDate &payDate,
        const QDate &ownStart, const QDate &ownEnd, const QDate &periodStart, const QDate &periodEnd,
        bool additionalCard);

    TdmTooPalkFirma &m_firma;
    TdmTooGraafikud &m_tooajad;
    TPerioodiArvutuseTulemus m_tulemus;
    bool m_kogu = false; // a run collects the errors instead of showing each
    QString m_nimi; // the person of the card being made, for the error list
    bool m_onnestus = false; // the last ArvutaIsikuKaart saved its card
    bool m_tyhi = false; // and that card holds no amount
    std::unique_ptr<TdmPalgaArvestKaart> m_runKaart; // the module of a run's cards
    std::shared_ptr<const TPerioodiValemid> m_valemid; // what a run's cards are calculated from
    void uusRunKaart();
};
