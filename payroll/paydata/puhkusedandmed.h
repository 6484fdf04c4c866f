#pragma once

#include "payroll/paydata/toopalkfirma.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TdmTooGraafikud;

// One actual vacation as a writer outside the lists gives it.
struct TUusTegelikPuhkus {
    int isik = 0;
    QString liik; // PUHKUSE_LIIK_KOOD
    QDate algus, lopp;
    QString alus, kommentaar; // stored only when not blank
    int palgaAkNr = 0; // the card paying it; 0: none
};

// A query whose row carries a dependent write (the actual vacation and its
// contract suspension): the row's statement and the dependent write run
// under one savepoint, so that the database holds both or neither and a
// refusal of either leaves the row in its edit.
class TPalkSeotudQuery : public TPalkQuery
{
public:
    using TPalkQuery::TPalkQuery;
    // Runs after the row's own statement, the dataset's fields still
    // showing the row being posted.
    std::function<void(db::DataSet &)> SeotudKirjutus;

protected:
    void internalPost(const db::Row &oldRow, db::Row &newRow, bool inserting) override;
};

// Vacations and contract suspensions of the open company, over the payroll
// company module's transaction: vacation plans, actual vacations (each
// keeping its own suspension row), corrections of the earned vacation and
// the suspensions themselves. Made at its first use as the company module's
// child (TdmTooPalkFirma::Puhkused) and living as long as it does.
class TdmPuhkused : public QObject
{
    Q_OBJECT
public:
    explicit TdmPuhkused(TdmTooPalkFirma &firma);
    ~TdmPuhkused() override;

    TdmTooPalkFirma &Firma() const { return *m_firma; }

    // PUHKUSE_GRAAFIK with the person's name and the kind's name.
    TPalkQuery quPuhkuseGraafik;
    // TEGELIK_PUHKUS with the person, the kind's name, suspension kind and
    // paid flag; PUHKUSEPAEVI (calculated) the vacation's days inside the
    // range of SetTegelikPuhkusPaevad less the public holidays. Every post
    // writes the vacation's suspension row with it.
    TPalkSeotudQuery quTegelikPuhkus;
    // The suspension row of the current vacation (read-only).
    db::Query quTegPuhTLPeat;
    // VTP_KORR with the person's name.
    TPalkQuery quVtpKorr;
    // TL_PEATUMISED with the person's name; TL_PEAT_LIIK_NIMI and
    // TOR_TL_PEAT_KOOD (calculated) come from the suspension kinds of the
    // common database. A row made by a vacation or a sick leave is changed
    // only through it.
    TPalkQuery quTLPeatumised;

    // Writes an actual vacation with its suspension row (and the schedule
    // links) on the given transaction and commits nothing, so that a caller
    // writing more with it (the card paying the vacation) keeps one unit of
    // work. Returns the vacation's id; refusals and database errors reach
    // the caller. The lists are not refreshed.
    int LisaTegelikPuhkus(db::Transaction &t, const TUusTegelikPuhkus &row);

    // Shows or hides PUHKUSEPAEVI and keeps the range it counts in (a null
    // date: no bound).
    void SetTegelikPuhkusPaevad(bool shown, const QDate &from, const QDate &to);
    bool TegelikPuhkusPaevadNaha() const { return m_paevadNaha; }

    // Records on the current suspension whether its employment-register
    // entry is made. A browsing row is saved at once (also one made by a
    // vacation or a sick leave); a row being edited only gets the field.
    // Raises "TÖR kanne pole vajalik" for a kind the register need not know.
    void SetTlPeatumTorKanneOk(bool done);

    // Why a suspension with these sources may not be changed here; empty
    // for a row entered by hand (an id 0 or missing is no source).
    static QString AllikaLukuTeade(int tegelikPuhkusId, int hlRidaId);
    // The register-entry state shown for a row: empty when the register
    // need not know (no code), "+" when made, else "TEGEMATA".
    static QString TorKandeTekst(const QString &torKood, const QVariant &kanneOk);
    // The vacation days from start to end counted inside from..to (null:
    // no bound), less the public holidays there; 0 or below for a vacation
    // outside the range.
    // The holidays are read once a year and kept until the lists close.
    int PuhkusePaevi(const QDate &start, const QDate &end, const QDate &from, const QDate &to);

    // The suspension kinds (common database) read again the next time the
    // suspensions open.
    void UuendaPeatumiseLiigid() { m_liigidLoetud = false; }

    void CloseAll();

private:
    struct TPeatumiseLiik {
        QString nimi;
        QString torKood;
    };
    void build();
    void buildPlaanid();
    void buildPuhkused();
    void buildKorrektsioonid();
    void buildPeatumised();
    void loePeatumiseLiigid();
    void kirjutaPuhkusePeatumine(db::DataSet &puhkus);
    void kirjutaPeatumine(db::Transaction &t, int vacation, const TUusTegelikPuhkus &row);
    void seoGraafik(int peatumiseId, int isik, const QDate &algus, const QDate &lopp);
    void seoGraafik(db::Transaction &t, int peatumiseId, int isik, const QDate &algus, const QDate &lopp);
    void kontrolliTLPeatumine(db::DataSet &ds);

    TdmTooPalkFirma *m_firma;
    db::Transaction m_trYld;
    std::unique_ptr<TdmTooGraafikud> m_graafikud;
    QHash<QString, TPeatumiseLiik> m_liigid;
    bool m_liigidLoetud = false;
    bool m_paevadNaha = false;
    QDate m_paevadAlates, m_paevadKuni;
    QHash<int, QList<QDate>> m_pyhad; // by year
    // Set only while SetTlPeatumTorKanneOk runs: the source lock lets the
    // register flag through.
    bool m_torLipp = false;
};
