#pragma once

// The purchase and sales subledger's data: per account, sub-account
// (partner) and currency the amounts asked, paid and the balance up to an
// end date, the totals per currency, and the open-item rows of the current
// head. The same module moves open debts to the account's problem account
// and charges late interest on overdue ones (latefee.cpp), each as a
// two-row entry made from the row of the entry that holds the debt. The
// window is in subledger.h.

#include "common/shell/dynmas.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class TdmKanneDesktop;

// A problem account found for a debt account.
struct TProbKontoInfo {
    QString AlgneKonto;
    QString ProbleemiKonto;
    QString LisaStr;
    const QString &GetKey() const { return AlgneKonto; }
};

// The subledger option of a transaction kind for a document with a
// negative sum: our debt and our payment swap, as do a debt to us and a
// receipt to us; anything else stays.
int ResSuundToKind(int resOpt);

// The purchase subledger (payables): what is asked stands in credit, what
// is paid in debit; its rows come from OSTURES_READ_2.
class TdmOMResBaas : public QObject
{
    Q_OBJECT
public:
    explicit TdmOMResBaas(QObject *owner = nullptr);
    ~TdmOMResBaas() override;

    // Report queries and the interest progress; committed data, no waiting.
    db::Transaction trAruTrans;
    db::Query quAruPais;
    db::Query quAruRead;
    db::MemTable tamAruPaisKokku;
    // The problem-account definitions of the common database.
    db::Transaction trBaasAndmed;
    db::Query quProbleemiKonteering;
    db::Query quKoikProbKontod;
    // The interest progress, per reference and per sub-account.
    db::Query quAllkViivisKuni;
    db::Query quAllkViivisKuniArveNull;

    // --- the selection, filled by the opener before BuildQuery
    QString AlgKuup; // "dd.mm.yyyy"
    QString LoppKuup; // the balance date of the heads
    QString KontoAlg, KontoLopp;
    QString AkAlg, AkLopp;
    QString ValAlg, ValLopp;
    QString ArveAlg, ArveLopp;
    // 0 "Kõik", 1 "Maksmata", 2 "Ületäht.", 3 "Ettemaksud", 4 "Võlg v. ettemaks".
    int VolaValik = 0;
    // 0 by sub-account name, 1 by sub-account number, 2 by balance, largest first.
    int Sorteeri = 0;
    bool RefEraldi = false;
    bool LepEraldi = false;
    bool ValEraldi = false;

    // --- problem transfers
    QString ProbKonto;
    QString ProbLisaStr;
    std::unique_ptr<TSpeedDynMas<TProbKontoInfo, QString>> ProbKontoCache;
    // The entry that holds the debt, and the entry being made.
    std::unique_ptr<TdmKanneDesktop> KanneAlus;
    std::unique_ptr<TdmKanneDesktop> KanneUus;
    // Shows a made entry when a transfer or interest is asked to show it;
    // the window that shows the module sets it.
    std::function<void(int headId)> ShowEntry;

    // --- late interest
    QDate ViivisKuni;
    QDate ViivisAlates;
    double ViiviseMaar = 0;
    int AlatesYletPaevi = 0;
    int ArmuaegPaevi = 0;
    bool ViivisValmis = false;
    QString ViivisNoudeKonto;

    // The named parameter set to the text, or NULL for an empty text.
    static void SetParamOrClear(db::Query &query, const QString &name, const QString &text);

    // --- virtual operations, in slot order
    virtual void BuildFromWhere(QStringList &sql);
    virtual void BuildOrderBy(QStringList &sql);
    // The reference under which a head's interest progress is kept; below 1
    // the sub-account as a whole.
    virtual int GetViivisArveId();
    virtual bool FindProbleemiKonto(const QString &konto);
    virtual double GetReaVolg();
    virtual QString GetPaisKontoNr();
    virtual QString GetPaisValKood();
    virtual bool FillKandeHead(
        int paritolu, const QString &selgitus, const QString &valKood, const QDate &kuup);
    virtual bool AddKandeRead(const QString &konto1, const QString &konto2, double summa, int suund);
    virtual void BuildQuery();
    virtual bool OpenQuery();
    virtual void CloseQuery();
    virtual void KannaPaisProbleemseks();
    virtual void KannaKoikProbleemseks(QLabel *partnerLabel);
    virtual bool FirstGroup();
    virtual bool NextGroup();
    virtual void KannaProbleemseksKuni(
        QLabel *kontoLabel, QLabel *partnerLabel, const QString &allkonto, const QDate &kuup);
    virtual int GetSuund();

    // Moves the debt of the current row to the problem account.
    void KannaReaProbleemseks(bool naita);
    // Makes and posts a two-row entry from the source row of an existing
    // entry: true when the entry was made and posted. An entry the engine
    // refuses to post is cancelled and its refusal raised.
    bool MakeKanne(const QString &konto2, const QString &konto1, int paritolu, double summa,
        const QString &selgitus, int reaId, int headId, const QString &valKood, bool naita, const QDate &kuup,
        int suund);

    // --- late interest (latefee.cpp)
    bool PrepareViivis();
    double CalcViivisSumma(int &paevi);
    bool MakeViivisKanne(bool naita);
    bool LoadViivisKuni(bool teated);
    void SaveViivisKuni();
    void CalcViivisPais(bool teated, bool naita);
    void CalcViivisPartner();
    void CalcViivisKoikPaised(QLabel *partnerLabel);
    void CalcViivisAll(QLabel *kontoLabel, QLabel *partnerLabel);

    // The end date of the selection as a date; null when none is given.
    QDate LoppDate() const;

protected:
    void quAruReadBeforeOpen();
    void dsAruPaisDataChange();
    void quAruPaisAfterOpen();
    void quAruPaisAfterClose();
    // The rows statement over the named procedure.
    void SetRowsProcedure(const QString &procedure);
    // A label shows the text and the application repaints.
    static void ShowProgress(QLabel *label, const QString &text);
    // Asks whether a batch goes on after an error on a row.
    static bool AskContinue(const std::exception &error);

private:
    // The asked and the paid sum of the journal rows, and the asked sum due
    // by the end date.
    QString askedSum() const;
    QString paidSum() const;
    QString overdueSum() const;
    void appendRange(QStringList &sql, const QString &column, const QString &start, const QString &end,
        const QString &param, bool numeric);
    void dropEntryModule(std::unique_ptr<TdmKanneDesktop> &module);

    int m_headObserver = 0;
};

// The sales subledger (receivables): what is asked stands in debit, its
// rows come from MYYGIRES_READ_2.
class TdmMyyRes : public TdmOMResBaas
{
    Q_OBJECT
public:
    explicit TdmMyyRes(QObject *owner = nullptr);
    int GetSuund() override;
};

namespace subledger
{

// The lines that restate a subledger module's selection, as the window
// shows them and the print prints them.
struct TSelectionTexts {
    QString Kuupaev, Konto, Allkonto, Arve, Valuuta, RefEraldi, ValEraldi;
};
TSelectionTexts SelectionTexts(const TdmOMResBaas &module);

// The caption suffix of a debt choice: " - kõik", " - ainult võlad", ...
QString VolaValikSuffix(int volaValik);

} // namespace subledger
