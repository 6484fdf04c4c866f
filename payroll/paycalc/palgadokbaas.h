#pragma once

#include "common/docdesc/vardata.h"
#include "common/masterdata/lbaasdata.h"
#include "payroll/paydata/palkkonstandid.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class TdmTolvarMainData;
class TdmTooPalkFirma;
class TdmOtsija;
class TdmKanneExtVar;
class ContInpVar;
class ContVarGroup;

namespace db
{
class DataSet;
class Field;
class Savepoint;
}

// A dataset of a payroll document that a batch empties for its next new
// document without asking the server: a new document has no head and no
// rows yet.
class TPalgaDokAndmed : public db::Query
{
public:
    using db::Query::Query;
    void Tyhjenda();
    // Holds the rows given, of the query's columns as its select reads
    // them, as if the server had given them: a batch that read them for
    // every document at once asks no more.
    void Taida(std::vector<db::Row> rows);
};

// The journal entry a payroll document names in KANDE_HEAD_ID, as its newest
// version stands (valid, corrected or being edited: states 0 to 10).
struct TKontKandeInfo {
    int HEAD_ID = 0; // 0: the document has no entry
    int KANDE_NR = 0;
    int DOK_NR = 0;
    int VERSIOON = 0;
    int STATE = 0; // 0: a valid entry
    QDate KANDE_KUUP;
    QDate DOK_KUUP;
    QString DOK_TYYP; // trimmed
};

// What every payroll document (the pay calculation card, the pay order)
// shares beyond being versioned: its confirmation with the journal entry it
// posts, and the vocabulary of the stored pay formulas - dated constants,
// tax rates and the person's card at the document's dates. Pay amounts are
// never rules in code: they are formulas and dated constants of the
// company, and this is the only place that knows what their names mean.
//
// A confirmed document is one whose KINNITATUD is set; it has its entry
// unless it holds no amount (an empty pay card), which has nothing to post. Confirming writes KINNITATUD and
// posts the entry as one unit of work: when the entry cannot be made (no transaction kind, a description that
// fails, a locked finance period) the document stays as it was and the reason names it. Un-confirming removes
// the valid entry first and keeps the document confirmed when the journal refuses.
//
// The derived module owns the head and rows (on trTrans), sets DokLiik and
// KandeParitolu in its constructor and answers GetKuupaev.
class TdmPalgaDokBaas : public TdmLBaasData
{
    Q_OBJECT
public:
    explicit TdmPalgaDokBaas(TdmTooPalkFirma &palk, QObject *owner = nullptr);
    ~TdmPalgaDokBaas() override;

    TdmTooPalkFirma &palk;
    TdmTolvarMainData &dm;
    // The entry lookups; dmOtsija when none is given.
    TdmOtsija *otsija = nullptr;

    // read_committed, rec_version, nowait: a lock conflict fails at once.
    db::Transaction trTrans;
    db::SqlStatement sqlSP; // the document procedures, through ExecSql
    db::SqlStatement sqlArvutaja2; // the pay card's average-base sum

    // 10 pay card, 11 pay order: which company setting names the
    // transaction kind.
    int DokLiik = 0;
    // PARITOLU of the entries posted: 51 pay card, 52 pay order.
    int KandeParitolu = 0;
    // The head of the entry the entry module last posted for this document.
    int SalvestatudKandeHeadId = 0;
    // Set while the module edits its own datasets (confirmation, the entry
    // link, machine-made rows): the derived modules' edit guards let such
    // edits through.
    bool SisemineMuutus = false;
    // The person-attribute cache of the formulas.
    TIsikuKaardiData IsikuKaardiData;

    // Off (the windows), every error of a formula or a confirmation is shown
    // in a box at once. On (a batch of many documents), they are gathered in
    // Vead instead, one line each with the document named, and the batch
    // shows them once at its end.
    bool KogubVead = false;
    QStringList Vead;
    // On for a module that works through one batch of documents (a period's
    // cards, a month's orders) and lives no longer than the batch: the entry
    // module and the pay constants it has read are kept from one document to
    // the next. Off, each confirmation makes its own entry module and each
    // formula reads the constants as they stand.
    bool Partii = false;
    // The reason the last SetKinnitatud or Konteeri did not do its work;
    // empty when it did.
    QString ViimaneViga;
    // The last confirmation found nothing to post and made no entry.
    bool KinnitatudKandeta = false;

    // --- the versioned-document base
    // The base state; 15 when that is 0 and KINNITATUD is set.
    int GetState() override;

    // --- what derived documents answer
    // Confirms (true) or un-confirms (false); false with ViimaneViga when it
    // was refused and nothing changed.
    virtual bool SetKinnitatud(bool kinnita);
    // The transaction kind code of the document kind's company setting;
    // empty when not set.
    virtual QString GetTehLiik();
    // KANDE_HEAD_ID of the main dataset; none when the document has no entry.
    virtual db::Field *GetKandeHeadIdField();
    // The dataset of a variable group: the head for an empty name or
    // HEADER_GROUP, a row group whose table name and "_" begin the name
    // (rest then gets what follows); none in the base.
    virtual db::DataSet *GetVarDataSet(const QString &name, QString *rest = nullptr);
    // Fills a document variable of a posting description; true when the
    // name is one.
    virtual bool GetContVar(ContInpVar &variable);
    // The entry module's document-variable hook.
    virtual void ContVarCallback(ContInpVar *variable);
    // The currency of constants and rates; empty is the company's own.
    virtual QString GetValKood();
    // The document's reference date, by the variable asked.
    virtual QDate GetKuupaev(const QString &name) = 0;
    // The date of person attributes and tax rates; GetKuupaev in the base.
    virtual QDate GetIsikuKuupaev(const QString &name);
    // The variables, functions, text variables and typed values of the pay
    // formulas; found tells whether the name was known.
    virtual double GetVariable(const QString &name, bool &found);
    virtual double GetFunctionValue(const QString &name, const double *args, int count, bool &found);
    virtual QString GetTextVariable(const QString &name, bool &found);
    virtual VarData GetTypedValue(const QString &name);
    // How errors name the document ("Palgakaart nr 12"); empty names none.
    virtual QString GetDokNimetus();
    // Whether the document holds no amount at all, so that its entry would
    // have no rows: such a document is confirmed without one. None in the
    // base.
    virtual bool PoleMidagiKonteerida();

    // --- operations
    // Runs a statement on trTrans and commits retaining: the first column
    // of the answer as an integer, -1 when it answers no columns.
    int ExecSql(const QString &sql);
    bool IsKinnitatud();
    // Posts the document's entry: a new entry when it has none valid, a new
    // version of it otherwise. true when posted; ViimaneViga tells why not.
    bool Konteeri(const TKontKandeInfo &info);
    // Writes the head of the entry just posted into KANDE_HEAD_ID.
    void SetKandeHeadId();
    // The newest version of the document's entry; true when there is one.
    bool GetKontKandeInfo(TKontKandeInfo &info);
    // Removes the valid version of the entry. true when it is gone or there
    // was nothing valid to remove, false when there is no entry or the
    // journal refused (ViimaneViga then tells why).
    bool KustutaKanne(const TKontKandeInfo &info);
    // The rate of the tax kind named after "MAKSU_MAAR_"; a null date takes
    // the document's own date for the kind.
    double GetMaksuMaar(const QString &name, const QDate &date, bool &found);
    // A formula's value and a condition's truth; an error is reported (box
    // or Vead) and gives 0 and false.
    double EvalValem(const QString &valem);
    bool EvalTingimus(const QString &tingimus);
    int GetIsikId();

    // --- the entry module's hooks
    void OnKanneSaved(int headId, int kandeNr);
    bool FirstGroupRow(ContVarGroup *group);
    bool NextGroupRow(ContVarGroup *group);

    // --- field handlers for the derived documents' fields
    QString OnPalgaDokStateGetText(const db::Field &field, bool display);
    static QString OnBoolJahEiGetText(const db::Field &field, bool display);
    static void MyBoolFieldSetText(db::Field &field, const QString &text);
    void OnDateFieldSetText(db::Field &field, const QString &text);
    static void OnNumericFieldSetText(db::Field &field, const QString &text);
    void OnSetInputTextCheck(db::Field &field, const QString &text);

    // The dated constants and person attributes the formulas read.
    TPalgaKonstandid &Konstandid();

protected:
    // Shows the text, or adds it to Vead with the document named.
    void Teata(const QString &text);
    // The head dataset's field, or none when the dataset or field is not
    // there.
    db::Field *HeadField(const char *name);

    // Sets the internal-change flag for its lifetime, also when an error
    // passes.
    struct TSisemineMuutus {
        explicit TSisemineMuutus(TdmPalgaDokBaas &doc)
            : d(doc)
            , was(doc.SisemineMuutus)
        {
            d.SisemineMuutus = true;
        }
        ~TSisemineMuutus() { d.SisemineMuutus = was; }
        TdmPalgaDokBaas &d;
        bool was;
    };

private:
    bool confirm();
    bool unconfirm();
    // Posts with the entry module's errors kept in ViimaneViga; true when
    // posted. The document itself is not touched.
    bool postita(const TKontKandeInfo &info, const QString &tehLiik);
    int runSql(const QString &sql);
    QString deleteRefusal(int result);
    void writeKandeHeadId();
    void setKinnitatudField(bool kinnita, bool post = true);
    void restoreHead(db::Savepoint &savepoint, const QVariant &kinnitatud, const QVariant &entryField);
    bool findField(ContInpVar &variable);
    QDate headDate(const char *field);
    void reportFormulaError(const QString &message, const QString &formula);

    std::unique_ptr<TPalgaKonstandid> m_konstandid;
    // The entry module of a batch (Partii): one for all the documents it
    // posts, so that its statements and the transaction kind's description
    // are made and read once, not once a document. Dropped after a posting
    // that failed, which may leave it remembering what it took back.
    std::unique_ptr<TdmKanneExtVar> m_kanne;
    QString m_kanneTehLiik; // the kind m_kanne has read
    // The transaction kind of a batch's documents, read at its first.
    std::optional<QString> m_tehLiik;
};
