#pragma once

#include "payroll/paydata/alustasud.h"
#include "payroll/paydata/palkkonstandid.h"
#include "payroll/paydata/puhkusekeskmarv.h"
#include "payroll/paydata/tooajaarvutus.h"

#include <QList>
#include <QString>
#include <QVector>
#include <optional>

class TdmTooPalkFirma;
namespace db
{
class MemTable;
class Transaction;
}

// A month piece of the base of average pay with its pay and its days; a
// month the opening balance brought has only its pay and its two day
// counts (paevad.j, paevad.k), the calendar being unknown.
struct TPerTasudRida : PerTasu {
    TKuuPaevad paevad;
    bool algsaldo = false;
};

// One row of the averages the average-pay report lists; an empty value is
// one the row does not have.
struct TKeskmTasu {
    int isik = 0;
    QString tasuNimi;
    std::optional<double> tulemSumma;
    QString valKood;
    std::optional<double> alusSumma;
    std::optional<int> alusPaevi;
    std::optional<int> tulemPaevi;
};

// What the last vacation and average-pay computation found: the balance,
// the base of average pay and the texts of the status report.
struct TPuhkuseSeis {
    bool kaartOlemas = false;
    QString nimi;
    QDate toosuheAlates;
    QDate toosuhteLopp;
    QDate algsaldoKuup; // invalid without an opening balance
    double saadaPuhkusePaevi = 0;
    QDate loenduseAlgus;
    QDate arvutuseLopp;
    int tookuud = 0;
    TVoetudPaevad voetud;
    TValjateenitud valjateenitud;
    double vtpKorr = 0;
    int vtp = 0;
    int vtpPaevaTapsusega = 0;
    TPlaneeritudPaevad planeeritud;
    int vvp = 0;
    int vmk = 0;

    QString valuuta; // of every amount
    TAlusPeriood alus;
    TAlusPaevad paevad; // of the base period, without the opening months
    double pSumma = 0; // vacation base, opening months included
    double kSumma = 0; // average base, opening months included
    double kSummaKaardid = 0; // average base of the pay cards alone
    double algsaldoPSumma = 0;
    int algsaldoPaevi = 0;
    int algsaldoKeskmPaevi = 0;
    int j = 0; // vacation-base days with the opening months
    int k = 0; // average-base days with the opening months
    double tpp = 0;
    double kpp = 0;
    double pt = 0;
    QString detailid; // the pay lines and the base-period line

    QString tekst; // the status report
};

// Which of the two reports the computation makes for the user.
enum class TKeskmiseAruanne {
    Puudub,
    // The balance and the averages in one box.
    Seis,
    // The month pieces and the averages left in tamPerTasud and
    // tamKeskmTasud for the report to list.
    Keskmised,
};

// What a vacation and average-pay computation is asked for besides its
// figures.
struct TPuhkuseKeskmiseValik {
    // The base pay kinds into tamPTAlusTasud, with their vacation-pay,
    // compensation and sick-benefit kinds.
    bool laeTasuliigid = false;
    // The month of the date counts into the base.
    bool kaasaKuu = false;
    // The days to compensate are wanted: without a base vacation length
    // they cannot be known, which is an error (the status report checks it
    // too). A caller needing only the day pays goes on without one.
    bool kompPaevad = false;
    // Every error in a box as it is found; otherwise they are gathered into
    // the result's text and nothing is shown, so a batch keeps one list.
    bool veadKastis = false;
    TKeskmiseAruanne aruanne = TKeskmiseAruanne::Puudub;
};

// The figures of a person's vacation and average pay at a date. They are
// filled even when a check failed; PuhkuseSeis holds everything found.
struct TPuhkuseKeskmine {
    bool ok = false; // no check failed
    double puhkusePaevatasu = 0; // average calendar-day pay of the vacation base
    double kalendriPaevatasu = 0; // average calendar-day pay of the average base
    int kompPaevi = 0; // annual days earned and not paid, negative when more were paid
    int puhkAlusPaevi = 0; // days of the vacation base
    int keskmAlusPaevi = 0; // days of the average base
    QString vead; // the errors, when they are not shown in boxes
};

// The vacation and average pay of many persons without a box: each
// wish's result is filled, and the persons whose computation failed are
// named in the list with their errors while the others go on. The days to
// compensate are always wanted.
struct TKeskmiseSoov {
    int isik = 0;
    QDate kuupaev;
    bool laeTasuliigid = true;
    bool kaasaKuu = false;
    // out
    TPuhkuseKeskmine tulemus;
    PTAlusTasud tasuliigid;
};
QList<TIsikuViga> ArvutaKeskmisedKoigile(
    TdmTooPalkFirma &palk, db::Transaction &transaction, QList<TKeskmiseSoov> &soovid);
// One line per person: "* <id> <name>: <errors>".
QString IsikuteVeadTekst(const QList<TIsikuViga> &vead);

// The two lists of the average-pay report as datasets: the month pieces
// (with the field labels and formats the report shows) and the averages.
void TaidaPerTasudTabel(const QVector<TPerTasudRida> &read, db::MemTable &tabel);
void TaidaKeskmTasudTabel(const QVector<TKeskmTasu> &read, db::MemTable &tabel);

// The general number format: up to 15 significant digits, no thousands
// separator, the system's decimal separator.
QString PuhkArvTekst(double value);
