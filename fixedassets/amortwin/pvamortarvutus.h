#pragma once

#include "fixedassets/documents/pvkompamort.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

class TdmTolvarMainData;
class TdmPohiVarad;
class TdmOtsija;

// Where the depreciation of some components stood before a run for a new
// act: what taking that run back returns them to.
struct TPvAmortEnne {
    int maxHeadId = 0;
    int maxReadId = 0;
    QList<int> kompIds;
    struct TKomp {
        int kompId = 0;
        QVariant arvutatudKuni, arvutamAeg, muudetudTemp;
    };
    QList<TKomp> komponendid;
    // The components' valid depreciation rows with their amounts.
    struct TRida {
        int readId = 0;
        int headId = 0;
        QVariant amort, amortResursis, amortResursisTeg;
    };
    QList<TRida> read;
};

// Which components a run takes.
enum class TPvAmortValik { Koik = 0, Pohivara = 1, Grupp = 2, Komponent = 3 };

// The depreciation run: every component of all assets, of one asset, of one
// group or one component, computed from where its last computation stopped
// (or from the earliest day changed since) up to the run day into
// depreciation acts. Whatever goes wrong with a component goes into the
// run's text under its asset and the run goes on with the next one; the
// user reads it all at the end.
class TPvAmortArvutus : public QObject
{
    Q_OBJECT
public:
    TPvAmortArvutus(TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, TdmOtsija *otsija = nullptr,
        QObject *owner = nullptr);
    ~TPvAmortArvutus() override;

    TdmTolvarMainData &dm;
    TdmPohiVarad &pv;
    TPvKompAmort Mootor;

    // True when some component was computed. hoiatused gets a block per
    // asset: "\n<id>: <name>:" with its warning lines, and error lines
    // "\n<id>: <name>: Viga: <message>".
    bool ArvutaAmortisatsioon(bool koikYle, TPvAmortValik valik, bool uusAkt, QString &hoiatused,
        const QString &filtKood, const QDate &kuni);

    // Deletes the depreciation acts of the last run that are left without
    // any amount, each with its journal entry; an act in a locked period or
    // whose entry the journal keeps stays, and says why in hoiatused.
    // Returns how many were deleted.
    int KustutaAmortAktid(QString &hoiatused);

    // A run for a new act and the act are one piece of work: what stood
    // before is kept first, and when the act is not made the runs since
    // are taken back - their new acts go with their journal entries, the
    // rows they took off or changed come back, and each component is
    // computed up to where it was. What cannot be taken back goes into
    // hoiatused.
    TPvAmortEnne JataMeelde(const QList<int> &kompIds);
    void VotaTagasi(const TPvAmortEnne &enne, QString &hoiatused);

private:
    QString FPvNimi;
};
