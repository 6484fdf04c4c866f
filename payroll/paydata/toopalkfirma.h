#pragma once

#include "payroll/paydata/puhkusekeskm.h"
#include "payroll/paydata/toopalk.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>

struct TPalgaPerArvutParams;
class TdmPuhkused;
class TdmTolvarMainData;
class TPalkMainData;
namespace db
{
class DbError;
class Field;
}

// A query of the payroll module whose post and delete errors reach a
// handler before they go on: the handler either returns (the error goes on
// to the normal error report) or settles it, after telling the user, by
// raising db::Abort. The row stays as it was either way.
class TPalkQuery : public db::Query
{
public:
    using db::Query::Query;
    std::function<void(db::DataSet &, const db::DbError &)> OnPostError;
    std::function<void(db::DataSet &, const db::DbError &)> OnDeleteError;

protected:
    void internalPost(const db::Row &oldRow, db::Row &newRow, bool inserting) override;
    void internalDelete(const db::Row &row) override;
};

// What becomes of a post or delete error after HandlePostDeleteError.
enum class TPalkErrorAction {
    Fail, // the normal error report follows
    Abort, // the user was told; the edit stays, no further box
};

// The payroll data of the open company: pay periods and their locks, the
// pay-card and pay-order lists, person classes, the company's bank accounts
// for payments, and the small shared operations every payroll window and
// module calls. One instance (dmTooPalkFirma) lives from the payroll
// program's start to its end; every dataset here reads and writes the
// company database through trTooPalkFirma.
class TdmTooPalkFirma : public TdmTooPalk
{
    Q_OBJECT
public:
    explicit TdmTooPalkFirma(TdmTolvarMainData &main, QObject *owner = nullptr);
    ~TdmTooPalkFirma() override;

    TdmTolvarMainData &Main() const { return *m_main; }
    // The payroll program's rules over the main data module (lock rights,
    // holidays, work-time bounds).
    TPalkMainData &PalkMain() const { return *m_palkMain; }

    // Read committed, record version, no wait: a lock conflict fails at once.
    db::Transaction trTooPalkFirma;
    db::Transaction &GetTransaction() { return trTooPalkFirma; }
    // The module's statement filled at run time (the person's tax-free
    // income), in trTooPalkFirma. Shared: an operation that uses it calls
    // no other that does while its rows are read.
    db::SqlStatement sqlArvutaja2;

    // Commits the dataset's transaction keeping its context, so that every
    // open list of the module keeps its rows and position. Nothing when the
    // transaction is not active.
    void SaveChangesAfterPost(db::DataSet &dataSet);

    // --- pay periods
    // PALGA_PERIOODID, newest start first; P_PER_NIMI "start-end" is
    // calculated. Filtered by the two flags below; a delete is committed at
    // once, and one the periods' cards or orders forbid is refused.
    TPalkQuery quPalgaPerioodid;
    bool ShowOpenPeriods = false;
    bool ShowConfirmedPeriods = false;
    // Whether a period with this confirmation passes the two flags: when
    // they are equal every period does.
    bool PeriodPassesFilter(bool confirmed) const;

    // --- pay cards and pay orders (lists)
    db::Query quPalgaArvestKaardid;
    db::Query quPalgaAkAjalugu; // :PALGA_AK_NR, every version, newest first
    db::Query quPalgaOrderid;
    db::Query quPalgaOrderiAjalugu; // :PALGAORDERI_NR, every version, newest first
    // ID, NIMI: the payment states of pay orders.
    db::MemTable tamMakseSeisundLU;

    // --- file names of pay documents
    // "Palk": the program's folder under the company documents folder.
    static QString GetMooduliNimi();
    // The name, without extension, of a card's file (the row has P_PER_LOPP,
    // ISIK_KOGUNIMI, PALGA_AK_NR) and of a pay order's (DOK_KUUP,
    // ISIK_KOGUNIMI, PALGAORDERI_NR), for the open company.
    QString MakePalgaAkFileName(const db::DataSet &row) const;
    QString MakePalgaOrderFileName(const db::DataSet &row) const;
    // The rule both follow: prefix, company code with only its first letter
    // capital, person, date, "-nr-" and number, made safe for any file
    // system the documents folder may be on.
    static QString PayDocFileName(const QString &prefix, const QString &companyCode, const QString &person,
        const QString &dateText, const QString &number);

    // --- company registers and lookups
    TPalkQuery quIsiku_K_Klassid;
    db::Query quFirPangaKontodLU;
    // Opens the bank-account lookup when closed and hands it out.
    db::DataSet &GetFirPangaKontodSource();
    // The company's bank-account register changed: an open lookup reads
    // its rows again.
    void OnFirPangaKontoChange();

    // --- listing periods
    // The period with the latest (earliest) start; 0 and the dates untouched
    // when there is none.
    int GetViimanePeriood(QDate &start, QDate &end);
    int GetEsimenePeriood(QDate &start, QDate &end);
    QDate GetEsimesePerioodiAlgus();
    // The period that holds the date; 0, not confirmed and an empty text
    // when none does.
    int GetPerioodKuupaeval(const QDate &date, bool &confirmed, QString &text, QDate &end, QDate &start);
    // "start-end" in the short date format.
    static QString PeriodName(const QDate &start, const QDate &end);
    // The person's main card of the period (states 0, 3, 5, not an extra
    // card), skipping cards numbered skipCardNr when it is positive; 0 when
    // none, confirmed then left as it was.
    int LeiaPerioodiKaart(int personId, int periodId, int skipCardNr, bool &confirmed);
    static QString MakseSeisundText(int state);
    // The person's expected pay date after the reference date: by the
    // card's own pay day, else the company's; a null date when neither is
    // set (after a message when showError).
    QDate GetMaksePaev(int personId, bool showError, const QDate &reference);
    // The pay date of a pay day after the reference date, as GetMaksePaev
    // counts it.
    static QDate PayDateAfter(int payDay, const QDate &reference);

    // --- creating and confirming
    // Creates the period as one unit of work: its id, 0 when the payroll
    // lock covers the start, -1 when it overlaps a period (after the
    // message).
    int UusPalgaPeriood(int basePeriodId, const QDate &start, const QDate &end);
    // The proposal of the new-period command: the day after the latest
    // period's end, to the start's month end plus (start's day - 1) days;
    // both null without a period.
    void ProposeNewPeriod(QDate &start, QDate &end);
    bool KinnitaPeriood(int periodId, bool confirm);
    // Unconfirmed cards of the period; *emptyCount, when asked, those of
    // them without totals. extraCondition starts with " AND" and may test
    // ISIKUTE_POHI (IP) and the person's current card (IK).
    int CountKinnitamataKaardid(int periodId, int *emptyCount, const QString &extraCondition = QString());
    int CountKinnitamataOrderid(const QString &extraCondition, const QDate &from, const QDate &to);
    // Why the period cannot lose its confirmation or go (confirmed cards or
    // orders belong to it), with the period named; empty when it can.
    QString PeriodBindingText(int periodId, bool deleting);

    // --- lock checks
    bool PerioodOnLukus(const QDate &start, const QDate &end);
    bool KuupOnLukus(const QDate &date, bool &found, bool &isFirstDay, bool &isLastDay);
    bool AlgusKuupMuutLubatud(const QDate &newDate, const QDate &oldDate);
    bool LopuKuupMuutLubatud(const QDate &newDate, const QDate &oldDate);
    // Set-text handlers of the start and end dates of absence rows.
    void OnAlgusKuupCheckSetText(db::Field &field, const QString &text);
    void OnLopuKuupCheckSetText(db::Field &field, const QString &text);

    // --- shared operations
    double GetValuutaKurss(const QString &currency, bool raiseWhenMissing, const QDate &date);
    double GetKursiSuhe(
        const QString &currency1, const QString &currency2, bool raiseWhenMissing, const QDate &date);
    static QString JoinNonEmpty(const QString &text, const QString &part, const QString &separator);
    // A null date for a blank text; a text that is no date raises.
    static QDate TextToDate(const QString &text);
    QString GetBaasValuuta(const QDate &date) const;
    // A general row (the field above 0) is refused with a message and the
    // edit or delete that asked is abandoned (db::Abort).
    static void KontrolliYldCopy(const db::Field &field);
    // A database refusal naming the pay-period lock becomes the one
    // message; anything else goes on as it is.
    static TPalkErrorAction HandlePostDeleteError(db::DataSet &dataSet, const db::DbError &error);
    // Hooks the handler above to a dataset's post and delete errors.
    static void CheckPeriodLockErrors(TPalkQuery &query);

    // --- vacation balance and average pay (puhkusekeskm.cpp)
    // A person's vacation balance and average day pays at a date, reading
    // in the given transaction (started when needed, never committed). A
    // missing exchange rate or pay kind is an error, never an amount of 0.
    TPuhkuseKeskmine ArvutaPuhkuseKeskmine(int isik, db::Transaction &transaction, const QDate &kuupaev,
        const TPuhkuseKeskmiseValik &valik = {});
    // The person's confirmed pay of the window in the currency (empty: the
    // base currency of the end), the vacation base and the average base.
    // A card's pay counts by the share of its period's days inside the
    // window, its first month taken whole. Errors go into vead when given,
    // else to a box; false after one.
    bool LoadAlusPerioodiTasud(int isik, db::Transaction &transaction, const QDate &algus, const QDate &lopp,
        double *pSumma = nullptr, double *kSumma = nullptr, bool laeTasuliigid = false,
        QString *detailid = nullptr, const QString &valuuta = QString(), bool kuudeKaupa = false,
        QString *vead = nullptr);
    // Public holidays from the first date to the second, both included (in
    // Finland a Sunday counts as one, each day once).
    int CountPuhaPaevad(const QDate &algus, const QDate &lopp);
    // One line per vacation correction of the person in the range; at
    // least one of the dates is given.
    QString GetVtpKorrTekst(int isik, const QDate &algus, const QDate &lopp);
    // The base pay kinds of the last call that loaded them, with their
    // vacation-pay, compensation and sick-benefit kinds.
    PTAlusTasud tamPTAlusTasud;
    // The month pieces of the last average report, in order of start.
    QVector<TPerTasudRida> tamPerTasud;
    // The averages of the last average report.
    QVector<TKeskmTasu> tamKeskmTasud;
    TPuhkuseSeis PuhkuseSeis;

    // --- vacation-pay accruals (puhktasueraldis.h)
    // The accruals of the period for the selected employees: stops with a
    // box while unconfirmed cards with rows or unconfirmed orders paid in
    // the period stand in the way, asks before passing empty unconfirmed
    // cards; the persons that failed come in one text ("TEKKISID VEAD:" and
    // a line per person) for the caller to show. The transaction (null:
    // trTooPalkFirma) is committed keeping its context. True when at least
    // one person's accrual was written.
    bool ArvutaPuhkusetasuEraldised(
        const TPalgaPerArvutParams &params, db::Transaction *transaction = nullptr, QString *vead = nullptr);

    // --- vacations and contract suspensions (puhkusedandmed.h): made at
    // the first call as the module's child.
    TdmPuhkused &Puhkused();

    // The company closes: lists closed, the transaction ended.
    void CompanyClosing();

private:
    void build();
    void buildPerioodid();
    void buildKaardid();
    void buildOrderid();
    void buildIsikuKlassid();
    void buildPangaKontod();
    void quPalgaPerioodidBeforeDelete(db::DataSet &dataSet);
    bool dateChangeAllowed(const QDate &newDate, const QDate &oldDate, bool start);
    void onCheckedDateSetText(db::Field &field, const QString &text, bool start);

    TdmTolvarMainData *m_main;
    TPalkMainData *m_palkMain;
    // The statements a period computation asks once per card, kept
    // prepared.
    struct TLaused;
    std::unique_ptr<TLaused> m_laused;
    TLaused &laused();
};

// The one module of the payroll program; null before it is made and after it
// is freed.
extern TdmTooPalkFirma *dmTooPalkFirma;
