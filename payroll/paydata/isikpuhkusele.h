#pragma once

#include <QDate>
#include <QString>
#include <functional>

// One run of sending a person on vacation: what the dialog "Isik puhkusele"
// asks, what the command works out (the kind's flags, the day pay and the
// pay) and the pay card the vacation pay was written on. A caller starts
// from this default (empty texts, zero numbers and dates, both editable
// flags on) and may fill the person, the kind and the dates first.
struct TIsikPuhkuseleParams {
    QDate PuhkTasuArvutKuup; // the vacation pay is computed as at this day
    QDate PerAlgus, PerLopp; // first and last vacation day
    int IsikId = 0;
    QString IsikNimi;
    bool IsikMuudetav = true;
    QString PuhkuseLiik; // PUHKUSE_LIIK_KOOD
    QString PuhkuseLiikNimi;
    bool PuhkuseLiikMuudetav = true;
    QString Alus; // T_P_ALUS
    QString Selgitus; // T_P_KOMMENT
    bool OnTasustatud = false;
    bool OnKorraline = false;
    double PaevaTasu = 0;
    int PuhkusePaevi = 0;
    double Puhkusetasu = 0;
    int AlusPaevi = 0;
    QString ValKood;
    QDate TasuMakseKuup; // the expected payment day of the vacation pay
    int PalgaAkNr = 0;
};

// The working day that lies the given number of working days before the
// day (weekends and the days isHoliday names skipped): the day a vacation
// starting on that day is paid and computed by, two working days ahead.
QDate TooPaevEnne(const QDate &day, int workingDays, const std::function<bool(const QDate &)> &isHoliday);
