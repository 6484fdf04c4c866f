#pragma once

#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class TdmTolvarMainData;

namespace db
{
class Field;
}

// Names of the act kinds (PV_AKTI_LIIK): 0 "(määramata)", 1 "Arvele",
// 2 "Ümberhindlus", 3 "Arvelt maha", 4 "Amort", any other "(tundmatu)".
QString PvAktiLiikText(int liik);

// The fixed-assets program's one asset data module: the search datasets of
// the asset list, the asset choice and the act list, the act kinds, the
// resource units and their usage, the module start day and the small
// lookups that acts and cards ask of it. It lives from start-up to the end
// of the program; every window reaches it through dmPohiVarad.
class TdmPohiVarad : public QObject
{
    Q_OBJECT
public:
    explicit TdmPohiVarad(TdmTolvarMainData &mainData, QObject *owner = nullptr);
    ~TdmPohiVarad() override;

    TdmTolvarMainData &dm;

    // Search, unit, usage and lookup datasets; and the depreciation
    // statements, apart so that a long run never holds the lists' versions.
    db::Transaction trPohiVarad;
    db::Transaction trPvKompArvut;

    // The asset list with the asset's totals as of today, in the base
    // currency of today.
    db::Query quOtsiPohiVara;
    // The asset choice: the first ten columns, without amounts.
    db::Query quOtsiPohiVaraMod;
    // Acts with their asset's names.
    db::Query quOtsiPvAkt;
    // The act kinds (PV_AKTI_LIIK, NIMI): an empty row, then 1 to 4.
    db::MemTable tamPvAktiLiigid;
    // Resource units and the meter readings of assets.
    db::Query quPvResursiYhikud;
    db::Query quPvResursiKasutus;

    db::SqlStatement sqlUusPvRkId;
    db::SqlStatement sqlOtsiTehLiikPvkKood;
    db::SqlStatement sqlPvGruppAmordiPohimote;

    // The program's default transaction kind of a new act of that kind: for
    // a revaluation the company setting PV_YH_DEFAULT_TEH_LIIK, for the
    // others none. With showMessage an empty answer for kinds 1 to 4 says so.
    QString GetAktiTehLiik(int aktiLiik, bool showMessage);
    // PVK_KOOD of a transaction kind, trimmed; empty for an unknown kind.
    QString GetTehLiikPvkKood(const QString &tehLiik);
    // AP_KOOD of a group, trimmed; found tells whether the group exists.
    QString GetGrupiAmordiPohimote(const QString &grupp, bool &found);

    // The day the module was taken into use. Setting an invalid date reloads
    // it from PV_MOODUL_KASUTUSEL_ALATES, keeping the day it had when the
    // company has no such setting.
    void SetMooduliAlgus(const QDate &day);
    QDate MooduliAlgus() const { return FMooduliAlgus; }

    // A valuation method as its text (1 "Soetusmaksumuse", 2 "Õiglase
    // väärtuse").
    static QString OnPvHindamiseMeetodGetText(const db::Field &field, bool display);
    // Puts today into P_KUUP and the base currency of today into
    // P_ESITUS_VAL.
    void quOtsiPohiVaraBeforeOpen(db::DataSet &dataSet);

    // Today, as the lists ask for their values, their presentation currency
    // and which assets are still on the register.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

private:
    void prepare(db::SqlStatement &statement);
    QDate FMooduliAlgus;
};

extern TdmPohiVarad *dmPohiVarad;
