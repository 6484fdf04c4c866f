#pragma once

#include "payroll/paycalc/palgadokbaas.h"
#include "payroll/payorders/maksuvabatulu.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// A row table of one pay order. It opens again when the head it shows
// becomes another (a new head posted, another version opened), not at each
// post or re-read of the same head: the head's posts and procedures never
// change an order's rows, and an order is posted four or five times on its
// way from calculation to confirmation.
class TPalgaOrderiRead : public TPalgaDokAndmed
{
public:
    void Tyhjenda();
    // Set by the order while its head is being inserted: a head just made
    // has no rows yet, so the empty set opened before it is already its rows.
    const bool *PeaLisatakse = nullptr;

protected:
    void internalOpen(std::vector<db::FieldDef> &defs) override;
    void masterChanged() override;

private:
    QVariant headId() const;
    QVariant m_head;
};

// One pay order: the pay of one person for one payment (PALGAORDERI_READ,
// usually from confirmed pay cards), the deductions it withholds, every tax
// per tax kind and per TSD code, the tax-free income it uses and what is
// paid out. Each change is a new version through the order procedures of
// the company database; confirming posts the order with the transaction
// kind of PALGAORD_TEH_LIIK in the same unit of work (the document base).
//
// ArvutaMaksud computes the order from stored formulas only: deductions,
// tax bases, allowances, rates and taxes are texts of the company and
// common databases, the rates dated constants. A constant or rate missing
// at the payment date is never a 0: the calculation stops, what it wrote
// is taken back, and EPalgaKonstViga names the person, the constant and
// the day.
//
// In the monthly tax-free-income mode the order claims its person's month
// (PALGAORDERI_KUU_MVT) in its own transaction until it is saved or
// cancelled: a second order of the same person and month computed in the
// meantime is refused instead of taking the whole month's tax-free income
// a second time.
class TdmPalgaOrder : public TdmPalgaDokBaas
{
    Q_OBJECT
public:
    explicit TdmPalgaOrder(TdmTooPalkFirma &palk, QObject *owner = nullptr);
    ~TdmPalgaOrder() override;

    // The head of the version the module works on; -1 before a new head is
    // posted.
    int PalgaOrderiHeadId = -1;

    TPalgaDokAndmed quPalgaOrdHead;
    TPalgaOrderiRead quPalgaOrdRead;
    TPalgaOrderiRead quPalgaOrdKinnip;
    TPalgaOrderiRead quPalgaOrdMaksud;
    TPalgaOrderiRead quPalgaOrdMaksudTsd;
    TPalgaOrderiRead quPalgaOrdTasudTsd;
    // The tax kinds pay orders compute in the company's country, in the
    // order of the calculation (common database); read once per module.
    db::Query quPalgaMaksuLiigid;
    // The person's deductions in force on ARVUT_KUUP, before and after the
    // income tax (KP_ENNE_TULUMAKSU): what the calculation withholds, read
    // once a calculation for both of its steps.
    db::Query quKinniPidam;
    // The person's deductions in force on the order's payment day with their
    // receivers, read only; OpenValiKinniPidam opens it for the head as it
    // is now.
    db::Query quValiKinniPidam;
    void OpenValiKinniPidam();
    // The month's pay by TSD code of the person's orders, while the monthly
    // tax run shares out the month's tax-free income; closed after it.
    db::MemTable tamTmTasudTsd;
    // The pay kind's name from the common database ("" for an unknown one);
    // the rows show it as TOOTASU_LIIGID_NIMI.
    QString TasuliigiNimi(const QString &kood);

    // --- the versioned-document operations
    db::DataSet *GetMainDataSet() override;
    bool Open(bool startAnew, const QVariant &reserved = QVariant()) override;
    bool BeginChange() override;
    bool Save() override;
    bool Cancel() override;
    bool Delete(bool restore) override;
    // The result of the last version procedure.
    int ViimaneTulemus = 0;

    // --- what the payroll document base asks
    bool SetKinnitatud(bool kinnita) override;
    db::DataSet *GetVarDataSet(const QString &name, QString *rest = nullptr) override;
    QString GetValKood() override;
    QDate GetKuupaev(const QString &name) override;
    double GetVariable(const QString &name, bool &found) override;
    QString GetDokNimetus() override;

    // --- the order's own operations
    // Computes the whole order; raises (after taking back what it wrote)
    // when it cannot: a missing constant, a deduction in another currency,
    // the person's month held by another order, an order not open for
    // change.
    void ArvutaMaksud();
    // Sets the payment state with the payout document; true when it changed
    // the order. A confirmed order, or the same values, change nothing.
    bool SetMakseSeisund(int seisund, bool sularaha, bool kinnita, const QDate &dokKuup,
        const QString &dokNimi, const QString &dokNr, int omaPKontoId);
    // The company's regulation country, the country of the tax kinds.
    QString GetRiigiKood();
    // True after ArvutaMaksud in the monthly tax-free-income mode.
    bool KuuMvtRezhiim() const { return m_mvt.kuuRezhiim; }

    // --- dataset handlers
    void quPalgaOrdHeadNewRecord();
    void quPalgaOrdHeadBeforeEdit();
    void quPalgaOrdHeadBeforePost();
    void quPalgaOrdHeadAfterPost();
    void PostMasterBeforeDetailChange();
    void DetailBeforeEdit();
    void quPalgaOrdReadBeforeDelete();
    void quPalgaOrdReadAfterOpen();
    void quPalgaOrdReadBeforePost();

private:
    // A tax kind of the country's list, in list order.
    struct TMaksuLiik {
        QString kood;
        int jrk = 0; // the position in the list, 1 for the first
        bool onJrk = false;
        int peetakseKinni = 0;
        int enneMvt = 0;
        int ymarda = 0;
        QString maksuValem, alusValem, soodustValem, maarValem;
    };
    // A result row: the taxes of a tax kind (tsd empty) or of a TSD code
    // and tax kind.
    struct TMaksuRida {
        QString tsd, ml;
        double summa = 0, alus = 0, soodustus = 0;
        bool onAlus = false, onSoodustus = false;
    };
    struct TTasuTsdRida {
        QString tsd;
        double summa = 0;
        double tmvAlus = 0, mvt = 0;
        bool onTmvAlus = false, onMvt = false;
    };
    // A deduction in force, as read for the calculation.
    struct TKinnipidamine {
        int id = 0;
        int enneTulumaksu = -1;
        QString selgitus, valem, valuuta;
    };
    std::optional<QList<TKinnipidamine>> m_kinnipidamised;
    struct TKinnipRida {
        int kinnipidamisedId = 0;
        QString selgitus;
        double summa = 0;
    };

    db::SqlStatement &stmt(const QString &sql);
    // An order procedure on the head (:ID, and :TAASTA when given),
    // committed as ExecSql commits; the first column of its answer.
    int protseduur(const QString &sql, int taasta = -1);
    void buildHead();
    void buildKinniPidam();
    void buildDetails();
    void openDetails();
    void closeDetails();
    int headInt(const char *field);
    QDate headDate(const char *field);
    QString headText(const char *field);
    void kontrolliRidadeMuutmist();
    // The head as it is shown, with the state a procedure gave it.
    void naitaSeisund(int state);

    // The pay kinds of the common database, read once per module.
    void loadTasuliigid();
    QList<TMaksuLiik> loadMaksuLiigid();

    // The steps of the calculation.
    void arvuta();
    double ArvutaKinnipidamised(bool enneTulumaksu);
    double ArvutaMaksuvabaTulu(double &teisteKasutatud);
    double ArvutaMaksudAastaMvt(double &kinnipeetud, double &mitteKinnipeetud);
    double ArvutaMaksudKuuMvt(double &kinnipeetud, double &mitteKinnipeetud);
    void kuuMvtEnne(const QList<TMaksuLiik> &liigid, double r);
    void jagaKuuMvt(double available, const QStringList &after);
    void kuuMvtParast(const QList<TMaksuLiik> &liigid, const QStringList &after);
    QDate GetIsikuAlgsaldo(int personId, double &summa, QString &valuuta);
    void voteKuu(const QDate &kuu);

    // The frame both tax runs share.
    struct TTsdSumma {
        QString tsd, ml;
        double summa = 0;
    };
    QList<TTsdSumma> tasudTsdJaMl(const QStringList &mlKoodid);
    TTasuTsdRida &tasuTsdRida(const QString &tsd);
    void maksuSamm(const TMaksuLiik &liik, const QString &tsd);
    void lisaMaks(
        QList<TMaksuRida> &rows, const QString &tsd, const QString &ml, double x, double b, double a);
    void setMaksuLiik(const QString &ml);
    double lopeta(double &kinnipeetud, double &mitteKinnipeetud);
    void kirjutaTulemused();
    // A formula through the base's evaluation; a missing constant raised
    // inside comes out as that error.
    double valem(const QString &text);

    // --- the history sums of the person's other orders
    double SumKinnipidamine(bool kuniMakseKuup, bool koik);
    double SumValjaMakstaSamasKuus();
    double SumTasudSamasKuus(const QString &ml, const QDate &alates);
    void SumMaksudEnne(const QString &ml, const QDate &alates, int pPerId, double &alus, double &soodustus,
        double &maks, const QDate &kuni);
    double suhe(const QString &valuuta, const QDate &kuup);
    double oma(double TMaksuRida::*value);

    // The calculation state: -1 is a value not there yet.
    struct TArvutus {
        bool kaib = false;
        double bruto = -1, kinnipEnne = -1, brutoEnne = -1, mvt = -1, teisteMvt = 0, kinnipeetud = -1;
        double neto = -1, kinnipParast = -1, valjaMaksta = -1;
        double baas = 0, baasJaak = 0, tmvAlus = -1;
        int kinnip = -1;
        std::optional<double> kinnipKuus, kinnipEelm, kinnipSaldo;
        double valjaMakstaKuus = -1;
        QString ml, maarValem;
        std::optional<double> maar;
        double alusSum = -1, soodustSum = -1, mlBrutoKuus = -1;
        bool kuuLaetud = false, perLaetud = false;
        double kuuAlus = 0, kuuSoodustus = 0, kuuMaks = 0;
        double perAlus = 0, perSoodustus = 0, perMaks = 0;
        double tmAlus = -1, tmSoodustus = -1, tmMaks = -1;
    } m_arv;
    // What the tax-free-income step leaves for the tax run.
    struct TMvt {
        bool kuuRezhiim = false;
        TKuuMvtPiirid piirid;
        QDate algus;
    } m_mvt;
    // The tax run's rows, written when it ends.
    QList<TMaksuRida> m_maksud, m_maksudTsd;
    QList<TTasuTsdRida> m_tasudTsd;
    QList<TKinnipRida> m_kinnip;
    double m_jarelMvt = 0, m_kasutatudMvt = 0;
    std::optional<EPalgaKonstViga> m_konstViga;

    // Columns of the common database shown on a detail row: the select's
    // first keyCount columns are the key (the row's fields keyFields), the
    // rest become the row's calculated fields of the same names. Read once
    // per module.
    struct TYhisLiide {
        QString sql;
        QStringList keyFields, columns;
        QHash<QString, QVariantList> values;
        bool loaded = false;
    };
    void lisaYhisLiide(db::Query &q, const QString &sql, const QStringList &keyFields,
        const QStringList &columns, const QStringList &intColumns = {});
    void taidaYhisLiidesed(db::DataSet &row);
    std::unordered_map<db::DataSet *, std::vector<std::unique_ptr<TYhisLiide>>> m_liidesed;

    bool m_tasuliigidLaetud = false;
    QHash<QString, QString> m_tsdKood; // pay kind -> TSD code
    QHash<QString, QString> m_tasuliigiNimi; // pay kind -> name
    QHash<QString, QStringList> m_tsdMl; // TSD code -> tax kinds
    QHash<QString, QString> m_tmvValem; // TSD code -> TMV_MIN_VALEM
    QHash<QString, std::pair<int, QString>> m_alusTasuliik; // pay kind -> base kinds, the one
    QString m_riigiKood;
    QList<TMaksuLiik> m_liigid;
    bool m_liigidLaetud = false;
    std::unordered_map<QString, std::unique_ptr<db::SqlStatement>> m_statements;
    bool m_peaLisatakse = false;
    TPalgaOrderiRead *const m_read[5] = { &quPalgaOrdRead, &quPalgaOrdKinnip, &quPalgaOrdMaksud,
        &quPalgaOrdMaksudTsd, &quPalgaOrdTasudTsd };
    // The head this module inserted whose results nothing wrote yet.
    int m_tulemustetaPea = 0;
    // The head's select, its post's re-read when one is needed, and what of
    // the head that re-read depends on as it stood when the edit began.
    QString m_peaSelect;
    QVariantList m_peaEnne;
    QVariantList peaSeosed();
};
