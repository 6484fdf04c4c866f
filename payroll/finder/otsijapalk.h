#pragma once

#include "common/finders/otsija.h"

#include <QString>
#include <functional>

class TdmTolvarMainData;
namespace db
{
class Transaction;
}

// The payroll program's finder: the shared finder with the payroll
// registers' lookup kinds and the few direct lookups payroll windows call by
// name. One instance, made at start-up after the main data module; it
// becomes the program's dmOtsija.
//
// The lists of its kinds are windows above this module: the payroll window
// library installs them (finders::InstallChooser). A list gets the trimmed
// typed text with byCode set when the text is to be searched as a code
// (digits, or the caller asked for a code), the caller's transaction, the
// reader flag in readOnly and, for pay kinds (25), the restriction in
// contextKey; it gives the chosen pay kind's statutory kind in extraOut1
// and its SISALDUB_PUHKUSES in extraOut2 (25 and 41), and the chosen
// period's start and end as dd.mm.yyyy in extraOut1 and extraOut2 (49).
//
// Main thread only: the shared statement is used by one call at a time and
// closed before the call returns.
class TdmOtsijaPalk : public TdmOtsija
{
    Q_OBJECT
public:
    enum Kind {
        TLLopetamLiik = 24,
        TooTasuLiik = 25,
        TLPeatumLiik = 26,
        TooTasuLiikPSead = 41,
        TooTasuLiikTsd = 42,
        PuhkuseLiik = 43,
        TooYhik = 44,
        TooteYhik = 45,
        PalgaKonst = 46,
        PalgaPakett = 47,
        PalgaPeriood = 49,
        PalgaMaksuLiik = 51,
        TooGraafikuKirjeldus = 52,
        IsikuKaardiKlass = 57,
        VolaSeis = 71,
        PuhkuseTasuLiik = 76,
        HaigusHyvitTasuLiik = 79,
    };
    // The restriction of the pay-kind list to the kinds counted in vacation
    // pay.
    static QString VacationBaseRestriction() { return QStringLiteral("TTLPS.SISALDUB_PUHKUSES=1"); }

    explicit TdmOtsijaPalk(TdmTolvarMainData &mainData, QObject *owner = nullptr);
    ~TdmOtsijaPalk() override;

    bool GetLookupKind(const QString &fieldName, finders::TLookupKind &lookup) override;
    QString FindByKind(int kind, const QString &text, db::Transaction *transaction, int &intKey,
        QString &name, bool choose, bool byKey, QString &extraOut1, QString &extraOut2, QString &extraOut3,
        QString *extraKey, const QString &secondKey) override;

    // Whether the kind is one this finder serves itself.
    static bool IsPayrollKind(int kind);

    // --- choices payroll windows call by name (empty when cancelled)
    QString SelectPalgaKonst(
        const QString &text, db::Transaction *transaction, bool byCode, QString *name = nullptr);
    QString SelectTooYhik(
        const QString &text, db::Transaction *transaction, bool byCode, QString *name = nullptr);
    QString SelectTLLopetamLiik(
        const QString &text, db::Transaction *transaction, bool byCode, QString *name = nullptr);
    // P_PER_ID as text; the start and end when asked.
    QString SelectPalgaPeriood(const QString &text, db::Transaction *transaction, QString *name = nullptr,
        QDate *start = nullptr, QDate *end = nullptr);
    // The tax constants of the main data module ("Maksumäärad"): the chosen
    // code, its description when asked.
    QString SelectMaksuKonst(
        const QString &text, db::Transaction *transaction, QString *description = nullptr);
    // The list of the tax constants, installed by the window library with
    // the other lists: the chosen code (empty on cancel) and its description.
    std::function<QString(const QString &text, db::Transaction *transaction, QString &description)>
        MaksuKonstChooser;

    // --- direct lookups; absence gives 0 or leaves the outputs untouched
    // The head of the newest version of the pay card or pay order with the
    // number; 0 when none.
    int FindPalgaAkByNr(int number, db::Transaction &transaction, int *version = nullptr);
    int FindPalgaOrderByNr(int number, db::Transaction &transaction, int *version = nullptr);
    // 1 with the cost-object class, project and contract of the person's
    // newest card version, 0 when the person has no card.
    int GetIsikuDimensioonid(
        int personId, db::Transaction &transaction, QString &objectClass, int &project, int &contract);
    // The paid and regular flags and the suspension kind of a vacation kind.
    void GetPuhkuseLiigiAndmed(const QString &code, db::Transaction &transaction, bool *paid = nullptr,
        bool *regular = nullptr, QString *suspensionKind = nullptr);
    // The person's current card version; 0 when the person is not in the
    // register.
    int GetIsikuKaardiVersioon(int personId, db::Transaction &transaction);

private:
    QString choose(int kind, finders::TChooserCall &call);
    // The one schedule description the typed id, or part of a name, names;
    // false when it names none or several.
    bool findTgKirjeldus(const QString &text, db::Transaction &transaction, QString &key, QString &name);
    // Runs the scratch statement with the integer bound as :ID; the reader
    // reads the row, when there is one, before the statement is closed.
    bool readRow(const QString &sql, db::Transaction &transaction,
        const std::function<void(db::SqlStatement &)> &bind,
        const std::function<void(db::SqlStatement &)> &read);
};

// The program's payroll finder; null until it is made.
extern TdmOtsijaPalk *dmOtsijaPalk;
