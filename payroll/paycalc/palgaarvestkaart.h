#pragma once

#include "payroll/paycalc/palgaarvestkaartvalemid.h"
#include "payroll/paycalc/palgadokbaas.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace db
{
class DataSet;
class Field;
}

// One pay calculation card: the pay of one person for one pay period as
// rows of pay kinds with amounts (PALGA_AK_READ), their totals per pay kind
// and dimensions (PALGA_AK_KOOND) and the pay orders that pay it out. Each
// change is a new version through the card procedures of the company
// database; the server refuses rows on a confirmed card or in a confirmed
// period whatever the client does.
//
// Arvuta makes the card's machine rows from the formulas of the person's pay
// packages. A constant or rate that is missing at the card's dates is not a
// 0: the calculation stops, the rows it made are taken back, and the error
// (EPalgaKonstViga) names the person, the constant and the day. It is
// raised rather than shown, in a window and in a batch alike: the period
// computation keeps it for the person and goes on with the next one. Other
// formula errors are reported as the base reports them (a box, or Vead with
// KogubVead on) and count as 0.
class TdmPalgaArvestKaart : public TdmPalgaDokBaas
{
    Q_OBJECT
public:
    explicit TdmPalgaArvestKaart(TdmTooPalkFirma &palk, QObject *owner = nullptr);
    ~TdmPalgaArvestKaart() override;

    // The head of the version the card works on; -1 for none (a new card
    // until its head is posted).
    int PalgaAkHeadId = -1;

    // The head with the person's name and the period's dates; the rows,
    // totals, working-time totals and linked pay orders follow it.
    TPalgaDokAndmed quPalgaAkHead;
    TPalgaDokAndmed quPalgaAkRead;
    TPalgaDokAndmed quPalgaAkKoond;
    // The formulas of the person's packages valid in the card's dates.
    db::Query quPalgaPValemid;
    // TOOAEG_KOKKU of the person and period; a formula reads its fields as
    // TOOAEG_KOKKU_<field>.
    TPalgaDokAndmed quTooAegKokku;
    // Pay orders (state 0 or 4) with rows of this card: head, number, pay
    // date, payment state, currency and the sum paid.
    TPalgaDokAndmed quSeotudPalgaOrd;
    // The groups of done work units of the formula being evaluated.
    db::Query quTehtudTooYhikud;

    // --- the versioned-document operations
    db::DataSet *GetMainDataSet() override;
    bool Open(bool startAnew, const QVariant &reserved = QVariant()) override;
    bool BeginChange() override;
    bool Save() override;
    bool Cancel() override;
    bool Delete(bool restore) override;

    // --- what the payroll document base asks
    bool SetKinnitatud(bool kinnita) override;
    db::DataSet *GetVarDataSet(const QString &name, QString *rest = nullptr) override;
    QString GetValKood() override;
    QDate GetKuupaev(const QString &name) override;
    QDate GetIsikuKuupaev(const QString &name) override;
    double GetVariable(const QString &name, bool &found) override;
    double GetFunctionValue(const QString &name, const double *args, int count, bool &found) override;
    QString GetDokNimetus() override;
    // No row of the card has an amount (a person without working time or
    // pay package): the card is confirmed without an entry.
    bool PoleMidagiKonteerida() override;
    // The same of the card just saved, told by its rows as the module holds
    // them: a run asks it of every card it saves.
    bool PoleSummasid();

    // --- the card's own operations
    // Replaces the machine rows by what the formulas give now; rows typed
    // by hand or added through LisaRida stay. true when it ran through;
    // raises EPalgaKonstViga (after taking its rows back) when a constant
    // or rate is missing.
    bool Arvuta();
    // Fills PALGA_AK_KOOND from the rows (ARVUTA_PALGA_AK_KOKKU).
    void ArvutaKokku();
    // Appends a row that no formula made (vacation pay, sick benefit, final
    // settlement): it survives a recalculation.
    bool LisaRida(const QString &tasuliik, const QString &valKood, bool kordub, int valemId,
        bool masinaTehtud, const QString &alusTasuliik, const QString &selgitus, double summa);
    // The card's own end date (final settlement); nothing when it is the
    // period's end or the current one.
    bool SetPerLoppEri(const QDate &date);
    // true (after the message) when a confirmed pay period overlaps the
    // card's dates; false when a date is missing.
    bool OnPerioodKinnitatud();
    // The sum the average-pay variable stands for: the person's rows of the
    // period that count into the average pay, in the current formula's
    // currency, without the rows of the formulas that read it.
    double GetKeskmTasuAlustasud();
    // Opens the done work units of the card's person and period whose unit
    // the filter text admits, grouped by dimensions (and unit); false and
    // closed when the text is empty or nothing is there.
    bool OpenTehtudTooYhikud(const QString &sobivadTooyhikud, bool grupeeriYhikuti);

    // The card's dates: its own when set, else the period's.
    QDate PerAlgus();
    QDate PerLopp();

    // --- dataset handlers
    void quPalgaAkHeadBeforeEdit();
    void PostMasterBeforeDetailChange();
    void quPalgaAkReadBeforeEdit();
    void quPalgaAkHeadBeforePost();
    void quPalgaAkHeadNewRecord();
    void quPalgaAkHeadAfterPost();
    void quPalgaAkHeadCalcFields();
    void quPalgaAkHeadI_K_IDChange();
    void quPalgaAkReadNewRecord();
    void quPalgaAkReadBeforePost();
    void quPalgaAkReadTOOTASU_LIIGID_KOODChange();

    // Offers the other main card of the person and period when a second one
    // is posted; the main window sets it (yes in the box opens that card,
    // given its head). None: the post is refused with the message alone.
    std::function<void(int palgaAkHeadId)> AvaTeineKaart;
    // false: Save leaves the card as it posted it, without reading it back;
    // a batch moving on to the next person would only read it in vain.
    bool LoeParastSalvestust = true;
    // A run's packages, formulas and work units, read when it started: a
    // card of its period is calculated from them instead of asking the
    // server (one of other dates reads its own).
    std::shared_ptr<const TPerioodiValemid> PerioodiValemid;

private:
    // What a row shows of its pay kind (common database).
    struct TTasuliik {
        QString tekstid[7];
        int potentsiaalne = 0;
        int sisaldubPuhkuses = 0;
        int sisaldubKeskmises = 0;
    };

    void buildHead();
    void buildRows();
    void buildKoond();
    void buildHelpers();
    void openDetails();
    void closeDetails();
    void openTooAegKokku();
    bool onPalgaOrderid();
    int headInt(const char *field);
    QDate headDate(const char *field);
    void perioodiMuutus(db::Field &field);
    int alusTasuliike(const QString &kood, QString &single);
    const TTasuliik *tasuliik(const QString &kood);
    void tasuliigiValjad(db::DataSet &ds, bool read);
    // A formula's value or condition through the base's evaluation; a
    // missing constant raised inside comes out as that error.
    double arvutaValem(const QString &valem);
    bool arvutaTingimus(const QString &tingimus);
    double hoitudVead(const std::function<double()> &arvuta);
    void pidaMeeles(const EPalgaKonstViga &e);
    static bool valemKehtib(const TPaketiValem &v, const QDate &algus, const QDate &lopp);
    std::vector<TPaketiValem> loeValemid(const QDate &algus, const QDate &lopp);
    std::vector<TTooYhikuGrupp> loeTooYhikud(const TPaketiValem &v);
    void kustutaMasinaRead();
    void arvutaPass(int pass, const std::vector<TPaketiValem> &valemid, const QString &keskmValemid,
        const QDate &algus, const QDate &lopp);
    void lisaValemiRida(const TPaketiValem &v, double value, const TTooYhikuGrupp *grupp);
    static bool kasutabKeskmist(const QString &valem);
    int kaivita(db::SqlStatement &lause, const QString &sql, int taasta = -1);

    class TSisemine;

    // The calculation state, cleared at the start and end of Arvuta.
    struct TArvutus {
        bool kaib = false;
        double tooyhikuteKogus = 0;
        bool onKogus = false;
        double kogus = 0;
        bool onPalgaAste = false;
        double palgaAste = 0;
        QString keskmValemid; // "id;id;"
        bool keskmArvutatud = false;
        double keskm = 0;
    } m_arv;
    QString m_valKood; // the currency of the formula evaluated last
    std::optional<EPalgaKonstViga> m_konstViga;

    db::Transaction m_yld; // the common database: pay kinds
    QHash<QString, TTasuliik> m_tasuliigid;
    // The fields a row's or a total's pay kind fills, of the fields the
    // dataset has now.
    struct TTasuliigiValjad {
        const db::DataSet *dataSet = nullptr;
        quint64 generation = 0;
        db::Field *kood = nullptr;
        db::Field *tekstid[7] = {};
        db::Field *potentsiaalne = nullptr;
        db::Field *sisaldubPuhkuses = nullptr;
    } m_readValjad, m_koondValjad;
    // The head's own and period's start and end, the one in use and its
    // caption, with the captions' texts.
    struct TPaevaValjad {
        quint64 generation = 0;
        db::Field *valjad[2][4] = {};
        QString tekst[2], eriTekst[2];
    } m_paevaValjad;
    QHash<QString, std::pair<int, QString>> m_alusTasuliigid; // pay kind: count of bases, the one base
    bool m_tasuliigidLoetud = false;
    int m_palgaOrderid = -1; // unknown yet
    // The card procedures, each prepared once for the module's life.
    db::SqlStatement m_edit, m_post, m_cancel, m_kustuta, m_kokku;
    db::SqlStatement m_perioodiKuupaevad;
    // In a batch (Partii) every card is of one period: its dates and whether
    // a confirmed period overlaps it are asked once.
    struct TPerioodiTeave {
        int id = 0;
        QDate algus, lopp;
    };
    std::optional<TPerioodiTeave> m_periood;
    struct TLukuTeave {
        QDate algus, lopp;
        bool lukus = false;
    };
    std::optional<TLukuTeave> m_lukk;
    // A batch's new card whose rows, totals and pay orders stand emptied:
    // its head, once posted, can have none of them yet.
    bool m_tyhjadRead = false;
};
