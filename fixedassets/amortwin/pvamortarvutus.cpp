#include "fixedassets/amortwin/pvamortarvutus.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"

#include <memory>

namespace
{

QString veaTekst()
{
    try {
        throw;
    } catch (const db::DbError &e) {
        return e.message();
    } catch (const EAppError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

TPvAmortArvutus::TPvAmortArvutus(
    TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, TdmOtsija *otsija, QObject *owner)
    : QObject(owner)
    , dm(mainData)
    , pv(pohiVarad)
    , Mootor(mainData, pohiVarad)
{
    Mootor.Otsija = otsija;
}

TPvAmortArvutus::~TPvAmortArvutus() = default;

bool TPvAmortArvutus::ArvutaAmortisatsioon(bool koikYle, TPvAmortValik valik, bool uusAkt, QString &hoiatused,
    const QString &filtKood, const QDate &kuni)
{
    QString tingimus;
    const bool filtriga = valik != TPvAmortValik::Koik && !filtKood.trimmed().isEmpty();
    if (filtriga) {
        switch (valik) {
        case TPvAmortValik::Pohivara:
            tingimus = QStringLiteral("P.PV_ID = :FILT");
            break;
        case TPvAmortValik::Grupp:
            tingimus = QStringLiteral("P.PV_GR_KOOD = :FILT");
            break;
        default:
            tingimus = QStringLiteral("K.PV_KOMP_ID = :FILT");
            break;
        }
    }
    pv.trPvKompArvut.ensureStarted();
    db::Query q(pv.trPvKompArvut.DefaultDatabase(), &pv.trPvKompArvut);
    q.setSQL(TPvKompAmort::KompArvutusseSql(tingimus));
    q.ParamByName(QStringLiteral("ARVUTA_KUNI")).setAsDate(kuni);
    if (filtriga) {
        if (valik == TPvAmortValik::Grupp)
            q.ParamByName(QStringLiteral("FILT")).setAsString(filtKood.trimmed());
        else
            q.ParamByName(QStringLiteral("FILT")).setAsInteger(filtKood.trimmed().toInt());
    }
    q.Open();
    // The rows are read first: the computation commits the transaction
    // they come from.
    struct TRida {
        TPvKompSeis seis;
        QString pvNimi;
    };
    QList<TRida> read;
    for (q.First(); !q.Eof(); q.Next())
        read << TRida { TPvKompAmort::LoeSeis(q), q.FieldByName(QStringLiteral("PV_NIMI"))->AsString() };
    q.Close();

    Mootor.Aktid.clear();
    bool arvutati = false;
    bool alustatud = false;
    int pvId = 0;
    QString pvNimi, pvHoiatused;
    Mootor.KonteeriHiljem = true;
    const auto lopetaVara = [&] {
        try {
            Mootor.KonteeriAktid(&pvHoiatused);
        } catch (...) {
            const QString rida = QStringLiteral("\n%1: %2: Viga: ").arg(pvId).arg(pvNimi) + veaTekst();
            if (!hoiatused.contains(rida)) hoiatused += rida;
        }
        if (!pvHoiatused.isEmpty())
            hoiatused += QStringLiteral("\n%1: %2:").arg(pvId).arg(pvNimi) + pvHoiatused;
        pvHoiatused.clear();
    };
    for (const TRida &r : read) {
        if (r.seis.pvId != pvId) {
            lopetaVara();
            pvId = r.seis.pvId;
            pvNimi = r.pvNimi;
        }
        TPvAmortAlgus paevad;
        if (!Mootor.GetAmortAlgus(r.seis, koikYle, uusAkt, kuni, paevad)) continue;
        try {
            if (!alustatud) {
                Mootor.AlustaArvutust();
                alustatud = true;
            }
            dm.AssertPeriodOpen(3, paevad.algus);
            if (Mootor.ArvutaKompAmort(pvId, r.seis.kompId, QString(), true, &pvHoiatused, paevad))
                arvutati = true;
        } catch (...) {
            const QString rida = QStringLiteral("\n%1: %2: Viga: ").arg(pvId).arg(pvNimi) + veaTekst();
            if (pv.trPvKompArvut.InTransaction()) pv.trPvKompArvut.RollbackRetaining();
            if (!hoiatused.contains(rida)) hoiatused += rida;
        }
    }
    lopetaVara();
    return arvutati;
}

int TPvAmortArvutus::KustutaAmortAktid(QString &hoiatused)
{
    int kustutatud = 0;
    QList<int> aktid(Mootor.Aktid.begin(), Mootor.Aktid.end());
    std::sort(aktid.begin(), aktid.end());
    pv.trPvKompArvut.ensureStarted();
    db::SqlStatement tyhi(&pv.trPvKompArvut);
    // Only a valid depreciation act none of whose valid rows carries an
    // amount is empty.
    tyhi.setSQL(QStringLiteral(
        "select H.PV_ID, P.PV_NIMI from PV_AKT_HEAD H join POHIVARA P on P.PV_ID = H.PV_ID where "
        "H.PV_AKT_HEAD_ID = :ID and H.PV_AKTI_LIIK = 4 and H.DELETED is null and not exists (select 1 from "
        "PV_AKT_READ R where R.PV_AKT_HEAD_ID = H.PV_AKT_HEAD_ID and R.DELETED is null and "
        "(coalesce(R.AMORT, "
        "0) <> 0 or coalesce(R.AMORT_RESURSIS, 0) <> 0 or coalesce(R.AMORT_RESURSIS_TEG, 0) <> 0))"));
    for (const int id : aktid) {
        tyhi.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        tyhi.ExecQuery();
        const bool on = !tyhi.Eof();
        const QString vara = on
            ? QStringLiteral("\n%1: %2: Viga: ").arg(tyhi.AsInteger(0)).arg(tyhi.AsString(1))
            : QString();
        tyhi.Close();
        if (!on) continue;
        TdmPvAkt akt(dm, pv, Mootor.Otsija);
        akt.AktiID = id;
        try {
            akt.Open(false);
            akt.KontrolliPerioodi();
            // The entry and the act go together, or neither does.
            akt.trTrans.ensureStarted();
            QString pohjus;
            if (!akt.KustutaKanne(&pohjus)) {
                akt.trTrans.RollbackRetaining();
                hoiatused += vara + QStringLiteral("Akti kannet ei saa kustutada: ") + pohjus;
                continue;
            }
            db::SqlStatement del(&akt.trTrans);
            del.setSQL(QStringLiteral("delete from PV_AKT_HEAD where PV_AKT_HEAD_ID = :ID and PV_AKTI_LIIK = "
                                      "4 and DELETED is null"));
            del.ParamByName(QStringLiteral("ID")).setAsInteger(id);
            del.ExecQuery();
            if (del.RowsAffected() != 1) {
                akt.trTrans.RollbackRetaining();
                hoiatused += vara + QStringLiteral("Amortisatsiooniakti %1 ei saanud kustutada").arg(id);
                continue;
            }
            akt.trTrans.CommitRetaining();
            ++kustutatud;
        } catch (...) {
            const QString rida = vara + veaTekst();
            if (akt.trTrans.InTransaction()) akt.trTrans.RollbackRetaining();
            if (!hoiatused.contains(rida)) hoiatused += rida;
        }
    }
    Mootor.Aktid.clear();
    if (pv.trPvKompArvut.InTransaction()) pv.trPvKompArvut.CommitRetaining();
    return kustutatud;
}
