#pragma once

#include "fixedassets/documents/pvkompamort.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QString>

class TdmTolvarMainData;
class TdmPohiVarad;
class TdmOtsija;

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

private:
    QString FPvNimi;
};
