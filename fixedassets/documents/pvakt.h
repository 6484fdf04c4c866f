#pragma once

#include "common/masterdata/lbaasdata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class TdmTolvarMainData;
class TdmPohiVarad;
class TdmOtsija;
class ContInpVar;
class TdmKanneExtVar;
class ContVarGroup;
class ContDesc;

namespace db
{
class Field;
class Transaction;
}

// The set-text handler of a coded field: the typed code or name is resolved
// through the finder when it knows the field, an empty text clears the
// field and what hangs on it; a field the finder does not know takes the
// text as it is.
std::function<void(db::Field &, const QString &)> PvLookupSetText(
    TdmOtsija *otsija, db::Transaction *transaction);

// What the main window hears after an act was saved (deleted false) or
// deleted or restored (deleted true): it refreshes the act list and the
// asset's card. Set by the main window; none in batch use.
extern std::function<void(int aktiId, int aktiLiik, bool deleted, int pvId)> PvAktMuudetud;

// One asset act: its head (asset, date, kind, transaction kind) and one row
// per component. The act stores exactly the values it sets; everything else
// on its rows is what PV_KOMP_SUMMAD gives for the act. Acts are changed in
// place within the module's own transaction: Save commits it, Cancel rolls
// it back, and a deleted act or row keeps its row with DELETED set.
//
// Saving an acquisition without an asset creates the asset, and every row
// without a component becomes a new component of it. After a save the act
// is posted when its transaction kind asks for it.
class TdmPvAkt : public TdmLBaasData
{
    Q_OBJECT
public:
    TdmPvAkt(TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, TdmOtsija *otsija = nullptr,
        QObject *owner = nullptr);
    ~TdmPvAkt() override;

    TdmTolvarMainData &dm;
    TdmPohiVarad &pv;
    // The entry lookups; dmOtsija when none is given.
    TdmOtsija *otsija = nullptr;
    // The entry module a run lends for posting act after act; none: each
    // posting makes its own. Making one and reading its kind's description
    // was a tenth of a monthly run.
    TdmKanneExtVar *KandeMoodul = nullptr;

    db::Transaction trTrans;
    db::Query quPvAktiHead;
    db::Query quPvAktiRead;
    // The components of the act's asset that are on the register on its day.
    db::Query quValiLisaPvKomp;
    // The asset and its components, while an acquisition creates them.
    db::Query quPohiVara;
    db::Query quPohiVaraKomp;
    // The defaults of the group typed on the head.
    db::Query quPvGrupp;
    db::SqlStatement sqlSetPvkMuudetud;
    db::SqlStatement sqlSP;
    db::SqlStatement sqlTehLiik;

    // --- the state callers set and read
    int AktiID = -1; // -1: a new act
    int AktiLiik = 0; // set before opening a new act
    int AktiSeisund = 0; // 0 saved, 3 being changed, 5 new
    QDate MuutmiseAlgKuup;
    int MuutmiseMaxReaID = 0;
    int KonteeritudKandeID = 0;
    int KonteeritudKandeNr = 0;
    bool SisemineMuutus = false;
    bool AllkontoKasutajalt = true;
    int EelmaaratudAllkonto = 0;
    QObject *AktiAken = nullptr;
    // False when the caller holds the unit of work of many acts (an import):
    // Save then leaves the commit, the posting and the notice to it.
    bool KinnitaIse = true;
    // Off, a saved act is not read afresh: a caller that opens it again
    // before any further use (the run, act after act) spares reading the
    // head's and every row's values twice.
    bool AvaPealeSalvestamist = true;
    // Off, a save checks the act's day against the module's start as last
    // read (TdmPohiVarad::SetMooduliAlgus) instead of reading it again: the
    // run reads it once for all its acts.
    bool LoeMooduliAlgus = true;
    // Off, a component's row is not read back after its post: the run writes
    // row after row into acts that it posts only when the asset is done, and
    // reads the rows once (LoeRead) only when the posting asks a value the
    // rows did not store (a component's sub-account, its values).
    bool LoeRidaTagasi = true;
    // The rows read again when a post left one of them unread.
    void LoeRead();
    // Off, a new head is not read back after its insert: it holds what it
    // stored, and the asset's and the kind's joined values come with one
    // read when something asks for them (PaisVali), which a run's act of
    // stored values alone never does.
    bool LoePaisTagasi = true;
    // The head's field of that name, the head read again first when its
    // insert left it unread and the field is not one the head stored.
    const db::Field *PaisVali(const QString &name);
    // Set, a cancel takes the act's transaction back to this savepoint
    // only: the caller's unit holds earlier work of other acts in it.
    QString KatkestamiseVahepunkt;
    // Runs in the act's transaction as a save is about to commit it: what
    // must be committed with the act or not at all.
    std::function<void()> EnneKinnitamist;
    bool AinultPais = false;
    // Links a new component's sub-account from its name when the user is
    // asked (the finder's sub-account lookup, set by the act's window); a
    // component left without one is asked about until the user lets it be.
    // None leaves it empty without a word (batch use).
    std::function<void(db::Field &allkonto, const QString &nimi)> AllkontoOtsing;

    // --- the document operations
    db::DataSet *GetMainDataSet() override;
    int GetState() override;
    bool Open(bool startAnew, const QVariant &reserved = QVariant()) override;
    bool BeginChange() override;
    bool Save() override;
    bool Cancel() override;
    bool Delete(bool restore) override;

    void LisaAmortRida(
        int kompId, int projektId, int lepingId, double amort, double amortResursis, double amortResursisTeg);
    void KontrolliPerioodi();
    int LooAllkonto(const QString &nimi, QString konto);
    void SeoAllkonto(db::Field &allkonto, const QString &nimi);
    void MargiRidaKustutatuks(bool restore);
    void KoostaReaSQL();
    int KaivitaSQL(const QString &sql);

    // --- posting
    bool Konteeri(QString *error = nullptr);
    // With error the messages come back in it instead of a box.
    bool AutoKonteeri(QString *error = nullptr);
    // Off, a save does not post: a batch that saves an act again and again
    // posts it once, at its end.
    bool KonteeriSalvestades = true;
    // True when there was nothing to delete or the journal deleted it;
    // otherwise reason, when given, gets the journal's words.
    bool KustutaKanne(QString *reason = nullptr);
    // The act's entry deleted when the act has nothing left to post; false
    // when the journal refuses, which report tells.
    bool unustaKanne(const std::function<void(const QString &)> &report);
    void SalvestaKandeID();
    bool OnFirstInGroup(ContVarGroup *group);
    bool OnNextInGroup(ContVarGroup *group);
    void OnGetContVar(ContInpVar *variable);
    double OnGetNumVar(const QString &name, bool &found);
    void KanneKonteeritud(int headId, int kandeNr);
    db::DataSet *GetGrupiDataSet(const QString &name, QString *rest = nullptr);
    bool FindFieldText(ContInpVar &variable);

protected:
    int headInt(const char *field) const;
    // The rows' extra fields and checks of a derived kind.
    virtual void readAfterOpen(db::DataSet &rows);
    virtual void readBeforePost(db::DataSet &rows);

    // Inherited display: an empty field shows its "_A", else its "_GR" value.
    static QString DoGetTextOrAlg(const db::Field &field, bool display);

private:
    void buildHead();
    void buildRows();
    void buildHelpers();
    void openRows();
    void checkStateBeforeChange();
    void headBeforePost();
    void headCalcFields();
    void grupiMuutus();
    void nimeMuutus(db::Field &field, const QString &text, bool teineKeel);
    void seaPvalKood();
    void readBeforeInsert();
    void readBeforeEdit();
    void readBeforeDelete();
    void readNewRecord();
    void soetuseMuutus();
    void ressursiMuutus();
    void looPohivara();
    void looKomponendid();
    bool amortPealeMahakandmist(const QDate &kuup);
    QString kohustuslikPuudu(const ContDesc &desc);
    bool rowIsDeleted() const;
    // A value of a row that is what the row stored: no re-read changes it.
    static bool salvestatudVaartus(const db::Field &field);

    // The posting settings of the kind last posted through a lent module.
    struct TKonteeringuLiik {
        QString kood;
        int kontId = 0; // 0: the kind has no posting description, or is none
        bool kohe = false;
    };
    std::optional<TKonteeringuLiik> FKonteeringuLiik;

    class TSisemine; // SisemineMuutus for one scope
    QString FRowRefresh; // the rows' re-read of one row
    bool FReadLugemata = false; // a row was posted without its re-read
    bool FPaisLugemata = false; // the head's next post is not read back
    bool FPaisVaartusteta = false; // the head was inserted without its re-read
    void loePais();
    static bool paisSalvestatud(const QString &name);
    // The entry whose id the posting wrote onto the head in its own
    // transaction (a run's lent module): the entry and the act's link are
    // committed together, and the head only keeps the value. 0: not so.
    int FKandeIDKandega = 0;
    void kirjutaKandeIDKandega(db::Transaction &kanne, int headId);
};

// The revaluation act: each of its seven values is stored only when it
// differs from the component's value before the act, and shows that value
// while it is empty, with "!" beside a value the act changes.
class TdmPvAktYmberH : public TdmPvAkt
{
    Q_OBJECT
public:
    TdmPvAktYmberH(TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, TdmOtsija *otsija = nullptr,
        QObject *owner = nullptr);

    // The seven values a revaluation may change.
    static const char *const Vaartused[7];

protected:
    void readAfterOpen(db::DataSet &rows) override;
    void readBeforePost(db::DataSet &rows) override;

private:
    void lueJooksvad(db::DataSet &rows);
};
