#pragma once

// The payout of pay orders: the current orders not yet paid or being paid,
// grouped by currency, payment way and own bank account, their payment
// states and payout documents as the bookkeeper sets them, the bank payment
// file of one own account's unpaid transfers, and confirmation, which writes
// each changed order through TdmPalgaOrder. Nothing reaches the database
// before Kinnita; the window and the tests drive the same module.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class TdmTooPalkFirma;

// Payment states of PALGAORDERI_HEAD.MAKSE_SEISUND.
constexpr int MakseMaksmata = 0;
constexpr int MakseToos = 1;
constexpr int MakseTeostatud = 2;

QString MakseSeisundText(int seisund);
// 0 transfer, 1 cash, -1 a total row.
QString YlekSulasText(int viis);

// A salary account of the person valid on the order's payment date.
struct TIsikuPalgakonto {
    int pankId = 0;
    QString pangaNimi, pangaKood, pangaRiik, pangaBic;
    QString kontoNr, iban, omanikEri;
    // The account number, or the IBAN when the number is empty.
    QString naita() const;
};

// One payable order.
struct TPalgaMakse {
    int headId = 0, versioon = 0, orderNr = 0;
    int isikId = 0, isikVersioon = 0;
    QString isik, valKood;
    QDate makseKuup;
    double valjaMaksta = 0;
    int ylekSulas = 0; // the order's own way, else the person card's
    // Every salary account valid on the payment date; with more than one
    // the order is paid to none of them until one is chosen.
    QList<TIsikuPalgakonto> kontod;
    int valitudKonto = -1;
    int seisund = 0, pkontoId = 0;
    QString selgitus, vmDokNr, vmDokNimi;
    QDate vmDokKuup;
    // The values at load, for change detection.
    int seisundAlg = 0, pkontoIdAlg = 0;
    QString vmDokNrAlg, vmDokNimiAlg;
    QDate vmDokKuupAlg;

    bool onSularaha() const { return ylekSulas != 0; }
    // The account the order is paid to; none while two or more are open.
    const TIsikuPalgakonto *konto() const;
    bool mituKontot() const { return kontod.size() > 1 && valitudKonto < 0; }
    bool onMuudetud() const;
};

// The sums of one (currency, way, own account).
struct TOmaPKontoSumma {
    QString valKood;
    int ylekSulas = 0;
    int pkontoId = 0;
    QString meieKoht;
    double maksmata = 0, makseToos = 0, makstud = 0;
};

// The sum of one bank of the persons, or of cash, in a currency.
struct TPangaSumma {
    QString valKood;
    int ylekSulas = 0;
    int pankId = 0;
    QString pangaNimi, pangaRiik, pangaBic;
    double valjaMaksta = 0;
};

// A currency's totals, by bank transfer and in cash.
struct TValuutaSumma {
    QString valKood;
    double valjaMaksta = 0, ylekandega = 0, sulas = 0;
};

// How payout documents get their attributes; one set for transfers, one
// for cash, for the life of the window.
struct TVmDokSeaded {
    bool setVmDokAttr = true;
    bool vmDokNrGen = false;
    int vmDokNrAlates = 1;
    QString vmDokNimi;
    int vmDokKpLiik = 1; // 0 the order's payment date, 1 today, 2 entered
    QDate vmDokKpMan;
};

// A company bank account payments may be made from.
struct TOmaPangakonto {
    int pkontoId = 0;
    QString kontoNr, iban, bic, pangaKood, pangaNimi, nimi;
};

class TdmPalgaMaksmine
{
public:
    explicit TdmPalgaMaksmine(TdmTooPalkFirma &palk);

    TVmDokSeaded Ylekanne, Sularaha;
    bool MargiMakseToos = true;
    // Where payment files go; empty is the writer's own choice.
    QString FailiKaust;
    QString ViimaneFail; // the last payment file written since the load
    QDate Tana = QDate::currentDate();

    QList<TPalgaMakse> Maksed;
    QList<TOmaPangakonto> OmadKontod;

    // Reads the orders in states 0 and 1, with the payment-date filter
    // (kuniKaasa: up to the day, else on the day) when one is given.
    void Taida(const std::optional<QDate> &kuup = std::nullopt, bool kuniKaasa = true);
    QList<QDate> MakseKuupaevad();
    QList<TOmaPKontoSumma> Summad() const;
    QList<TPangaSumma> Pangad() const;
    QList<TValuutaSumma> Valuutad() const;
    QList<int> PangaRead(const TPangaSumma &pank) const;
    // The rows of one sums row.
    QList<int> SummaRead(const TOmaPKontoSumma &summa) const;
    const TOmaPangakonto *OmaKonto(int pkontoId) const;

    // Sets the state on the rows; rows that cannot take it are skipped and
    // named in teade. With ainultKontroll nothing changes and the result
    // says whether every row could take it.
    bool SeaSeisund(const QList<int> &read, int seisund, bool ainultKontroll, QString &teade);
    bool SeaOmaPKonto(const QList<int> &read, int pkontoId);
    // Pays the order to the person's account of that index.
    void ValiKonto(int rida, int indeks);
    bool SeaVmDokAttr(int rida, const TVmDokSeaded &seaded, int &loendur, bool sundKuup, bool sundNr,
        int noutudSeisund, const QString &nimi);
    bool SeaVmDokAttrKoigile(const QList<int> &read, const TVmDokSeaded &seaded, int &loendur, bool sundKuup,
        bool sundNr, int noutudSeisund, const QString &nimi);

    // Writes the payment file of the unpaid transfers of the rows from the
    // own account; false with the reason in teade, and then no file and no
    // marking. After the file the rows take the transfer set's payout
    // documents and, with MargiMakseToos, the state "Makse töös".
    bool EkspordiMakseKorraldused(const QList<int> &read, int pkontoId, int format, QString &teade);

    // A currency gone by the execution day is paid in its successor: the
    // amount converted and rounded to cents.
    void TeisendaValuuta(QString &valKood, double &summa, const QDate &paev) const;

    bool OnMuudetud() const;
    // Writes every changed row into its order, confirming those paid; the
    // number of orders written (their heads in kirjutatud). A refused order
    // is named in vead.
    int Kinnita(QStringList &vead, QList<int> *kirjutatud = nullptr);

private:
    QString ekspordiTakistus(const QList<int> &rows, int level, int format);
    TdmTooPalkFirma &m_palk;
    void loeOmadKontod();
    QString selgitus(int headId, const QString &valKood);
};
