#pragma once

#include "payroll/paydata/puhkusedandmed.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TdmTooGraafikud;
class TdmTooPalkFirma;

// The certificates of incapacity for work of the open company and the
// employer's sick benefit, over the payroll company module's transaction.
// Made at its first use as the company module's child (HaigusLehed) and
// living as long as it does.
class TdmHaigusLehed : public QObject
{
    Q_OBJECT
public:
    explicit TdmHaigusLehed(TdmTooPalkFirma &firma);
    ~TdmHaigusLehed() override;

    TdmTooPalkFirma &Firma() const { return *m_firma; }

    // HAIGUSLEHED with the person's name; HL_LIIK_NIMI (calculated) the
    // kind's name. The dates and days are the database's, read-only. A
    // certificate given another person takes its release periods'
    // suspensions (and their schedule links) to that person in the same
    // save, both or neither.
    TPalkSeotudQuery quHaigusLehed;
    // The release periods of the current certificate; every post writes the
    // period's contract suspension with it, both or neither.
    TPalkSeotudQuery quHLRead;
    // The suspension of the current release period (read-only).
    db::Query quHLRidaTLPeatum;

    // Kind 0 is the sick leave, the only one with a benefit.
    static QString LiigiNimi(int liik);
    // "Esmane" for 0, "Järg" for 1, any other value its number.
    static QString EsmaneJargTekst(const QVariant &value);
    // The value a typed text stands for: "0" or a prefix of "Esmane" (any
    // case) is 0, "1" or a prefix of "Järg" is 1, an empty text null; a text
    // that is neither leaves the field as it is (false).
    static bool EsmaneJargVaartus(const QString &text, QVariant &value);

    // Whether the current certificate may get a benefit: a sick leave,
    // handed to the employer and marked to be paid. With teatega the
    // refusal is shown.
    bool VoibHyvitada(bool teatega);
    // Why the current certificate cannot get a benefit, naming the columns
    // to mark; empty when it can, or when there is no certificate to ask
    // about.
    QString HyvitiseTakistus();

    // The employer's sick benefit of a sick-leave certificate of paevi
    // released days from algus to lopp, as of kuupaev, on a new additional
    // pay card of the person: the card's number, or 0 when nothing was
    // written (every refusal has been shown). The card and its rows are
    // saved together or not at all.
    int ArvutaHaigushyvitis(int isik, int paevi, const QDate &lopp, const QDate &algus, const QDate &kuupaev);
    // Opens a card (head, version) in its window; unset, nothing opens.
    std::function<void(int palgaAkHeadId, int versioon)> AvaKaart;

    // Reads the current certificate again, for the dates and days the
    // database keeps from its release periods.
    void LoeLehtUuesti();

    void CloseAll();

private:
    void build();
    void kirjutaPeatumine(db::DataSet &rida);
    void viiPeatumisedIsikule(db::DataSet &leht);

    TdmTooPalkFirma *m_firma;
    std::unique_ptr<TdmTooGraafikud> m_graafikud;
    bool m_loebUuesti = false;
};

TdmHaigusLehed &HaigusLehed(TdmTooPalkFirma &firma);
