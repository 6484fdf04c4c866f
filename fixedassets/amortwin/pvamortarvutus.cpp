/*
 * Computes depreciation for the components that match a filter, deletes the acts that came out
 * empty, and can bring back the state from before a run. These steps share the transaction
 * pv.trPvKompArvut, while each act is opened in its own TdmPvAkt and changed in that object's
 * transaction. Mootor.Aktid hands act ids from a run to KustutaAmortAktid or VotaTagasi, which
 * clear it when done. To be able to undo, JataMeelde has to be called before the run, and its
 * result given to VotaTagasi. Errors of single assets and acts are added to hoiatused, and the
 * work goes on with the next one.
 */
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

// Rethrows the exception being handled to pick its text by type, so it may be called only from
// within a catch block; elsewhere the bare throw ends the program. A type that none of the
// handlers takes passes on to the caller.
QString veaTekst()
{
    try {
        throw;
    } catch (const db::DbError &e) {
        return e.userText();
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

// Returns true when at least one component was computed or had its rows after the write-off
// deleted. Errors inside the component loop end up in hoiatused, but one from opening the query
// goes to the caller, as nothing has been changed by then.
bool TPvAmortArvutus::ArvutaAmortisatsioon(bool koikYle, TPvAmortValik valik, bool uusAkt, QString &hoiatused,
    const QString &filtKood, const QDate &kuni)
{
    QString tingimus;
    // A blank code counts as no filter, whatever valik says.
    const bool filtriga = valik != TPvAmortValik::Koik && !filtKood.trimmed().isEmpty();
    if (filtriga) {
        switch (valik) {
        case TPvAmortValik::Pohivara:
            tingimus = QStringLiteral("P.PV_ID = :FILT");
            break;
        case TPvAmortValik::Grupp:
            tingimus = QStringLiteral("P.PV_GR_KOOD = :FILT");
            break;
        // Koik does not get here, because filtriga is false for it; what remains is a choice by
        // component.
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
        // Group codes are bound as text, asset and component ids as numbers: "12" becomes 12, and
        // a text that is no number becomes 0.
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
    // Posting is left to lopetaVara, which calls KonteeriAktid once for an asset, after its last
    // component.
    Mootor.KonteeriHiljem = true;
    // Closes the current asset: posts its acts, then adds its collected warnings under a heading
    // such as "12: Auto:" and empties them for the next asset. It reads pvId and pvNimi by
    // reference, so it must run before they are moved on to the next asset.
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
    // An asset's components are one unit of work: after one fails, the
    // asset's others are left for the next run with it.
    bool varaVigane = false;
    for (const TRida &r : read) {
        // An asset ends where the id changes, so this needs the rows of one asset to follow each
        // other. For assets 7, 7, 9 the closing runs before the first row with id 0 and nothing
        // collected, before the third for 7, and after the loop for 9.
        if (r.seis.pvId != pvId) {
            lopetaVara();
            pvId = r.seis.pvId;
            pvNimi = r.pvNimi;
            varaVigane = false;
        }
        if (varaVigane) continue;
        TPvAmortAlgus paevad;
        // The two questions are independent: a component may need computing, clearing after its
        // write-off, both or neither. GetAmortAlgus also fills paevad, which the computation below
        // uses.
        const bool arvutada = Mootor.GetAmortAlgus(r.seis, koikYle, uusAkt, kuni, paevad);
        const bool lopetada = TPvKompAmort::OnPealeMahakandmist(r.seis);
        if (!arvutada && !lopetada) continue;
        try {
            // Started only when a component has work, so a run with nothing to do skips it. The
            // flag is set after the call returns, so if the start fails, the next asset tries
            // again.
            if (!alustatud) {
                Mootor.AlustaArvutust();
                alustatud = true;
            }
            // Clearing comes before computing, and each change has its period check ahead of it.
            // For a write-off on 31 March the day checked here is 1 April.
            if (lopetada) {
                dm.AssertPeriodOpen(3, r.seis.mahaKantud.addDays(1));
                Mootor.KustutaPealeMahakandmist(r.seis);
                arvutati = true;
            }
            if (arvutada) {
                dm.AssertPeriodOpen(3, paevad.algus);
                if (Mootor.ArvutaKompAmort(pvId, r.seis.kompId, QString(), true, &pvHoiatused, paevad))
                    arvutati = true;
            }
        } catch (...) {
            const QString rida = QStringLiteral("\n%1: %2: Viga: ").arg(pvId).arg(pvNimi) + veaTekst();
            // Takes back what was not yet committed; work committed earlier in the run stays. The
            // retaining form keeps the transaction usable for the next asset.
            if (pv.trPvKompArvut.InTransaction()) pv.trPvKompArvut.RollbackRetaining();
            Mootor.TyhistaVara();
            varaVigane = true;
            if (!hoiatused.contains(rida)) hoiatused += rida;
        }
    }
    // The loop closes an asset only when the next one begins, so the last one is closed here.
    lopetaVara();
    return arvutati;
}

// Goes through the acts in Mootor.Aktid, so it belongs after a run and before anything clears that
// set. Returns how many acts were deleted. Each deletion is committed by itself, so an act that is
// refused does not bring back the ones before it.
int TPvAmortArvutus::KustutaAmortAktid(QString &hoiatused)
{
    int kustutatud = 0;
    QList<int> aktid(Mootor.Aktid.begin(), Mootor.Aktid.end());
    // Sorted so that acts are handled, and their messages listed, in id order.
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
        // A row comes back only for an empty act. Null amounts count as 0: rows with null and 0
        // leave the act empty, while a single 0.01 keeps it.
        const bool on = !tyhi.Eof();
        // The heading is read from the current row, so it has to be built before Close.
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
            // The delete repeats the type and validity conditions, so an act that stopped meeting
            // them since the query gives 0 rows. The rollback then also restores the entry removed
            // just above.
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

// Records what VotaTagasi needs: the highest act and row ids, the components' calculation fields,
// and the amounts of their valid depreciation rows. The ids serve as a border, which relies on new
// ids being higher: with maxHeadId 500, act 501 counts as made later.
TPvAmortEnne TPvAmortArvutus::JataMeelde(const QList<int> &kompIds)
{
    TPvAmortEnne enne;
    enne.kompIds = kompIds;
    pv.trPvKompArvut.ensureStarted();
    db::SqlStatement q(&pv.trPvKompArvut);
    // RDB$DATABASE holds exactly one row, so one result row comes back even when both tables are
    // empty; the borders are then 0 and whatever is added later counts as new.
    q.setSQL(QStringLiteral("select coalesce((select max(PV_AKT_HEAD_ID) from PV_AKT_HEAD), 0), "
                            "coalesce((select max(PV_AKT_READ_ID) from PV_AKT_READ), 0) from RDB$DATABASE"));
    q.ExecQuery();
    enne.maxHeadId = q.AsInteger(0);
    enne.maxReadId = q.AsInteger(1);
    q.Close();
    db::SqlStatement komp(&pv.trPvKompArvut);
    komp.setSQL(QStringLiteral("select ARVUTATUD_KUNI, ARVUTAM_AEG, VIIMATI_MUUDETUD_TEMP from "
                               "POHIVARA_KOMPONENT where PV_KOMP_ID = :ID"));
    db::SqlStatement read(&pv.trPvKompArvut);
    read.setSQL(QStringLiteral(
        "select R.PV_AKT_READ_ID, R.PV_AKT_HEAD_ID, R.AMORT, R.AMORT_RESURSIS, R.AMORT_RESURSIS_TEG from "
        "PV_AKT_READ R join PV_AKT_HEAD H on H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID where R.PV_KOMP_ID = :ID "
        "and R.DELETED is null and H.PV_AKTI_LIIK = 4 and H.DELETED is null"));
    for (const int id : kompIds) {
        komp.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        komp.ExecQuery();
        // An id without a component row is left out of komponendid but stays in kompIds.
        if (!komp.Eof())
            enne.komponendid << TPvAmortEnne::TKomp { id, komp.Value(0), komp.Value(1), komp.Value(2) };
        komp.Close();
        read.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        for (read.ExecQuery(); !read.Eof(); read.Next())
            enne.read << TPvAmortEnne::TRida { read.AsInteger(0), read.AsInteger(1), read.Value(2),
                read.Value(3), read.Value(4) };
        read.Close();
    }
    pv.trPvKompArvut.CommitRetaining();
    return enne;
}

// Works in three steps: deletes the acts made since the snapshot, restores rows and component
// fields in one transaction, then posts the older acts again. The order matters, since posting has
// to see the restored amounts. A failed step is reported and the following ones still run.
void TPvAmortArvutus::VotaTagasi(const TPvAmortEnne &enne, QString &hoiatused)
{
    // Calls veaTekst, so it too may be used only inside a catch block.
    const auto viga = [&hoiatused](const QString &mis) {
        const QString rida = QStringLiteral("\n") + mis + QStringLiteral(": ") + veaTekst();
        if (!hoiatused.contains(rida)) hoiatused += rida;
    };
    pv.trPvKompArvut.ensureStarted();
    // The acts the runs made: only theirs hold the components' rows among
    // the acts made since.
    QList<int> uued;
    {
        db::SqlStatement q(&pv.trPvKompArvut);
        // Neither this query nor the delete below looks at DELETED, so acts made since and already
        // marked as deleted are taken as well.
        q.setSQL(QStringLiteral("select distinct R.PV_AKT_HEAD_ID from PV_AKT_READ R join PV_AKT_HEAD H on "
                                "H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID where R.PV_KOMP_ID = :ID and "
                                "H.PV_AKTI_LIIK = 4 and H.PV_AKT_HEAD_ID > :MAX_ID"));
        for (const int id : enne.kompIds) {
            q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
            q.ParamByName(QStringLiteral("MAX_ID")).setAsInteger(enne.maxHeadId);
            // The distinct holds for one component only; an act with rows of two components is
            // found twice and kept once.
            for (q.ExecQuery(); !q.Eof(); q.Next())
                if (!uued.contains(q.AsInteger(0))) uued << q.AsInteger(0);
            q.Close();
        }
    }
    for (const int id : uued) {
        TdmPvAkt akt(dm, pv, Mootor.Otsija);
        akt.AktiID = id;
        try {
            akt.Open(false);
            akt.trTrans.ensureStarted();
            QString pohjus;
            if (!akt.KustutaKanne(&pohjus)) {
                akt.trTrans.RollbackRetaining();
                hoiatused += QStringLiteral("\nAkti %1 kannet ei saa kustutada: ").arg(id) + pohjus;
                continue;
            }
            db::SqlStatement del(&akt.trTrans);
            del.setSQL(
                QStringLiteral("delete from PV_AKT_HEAD where PV_AKT_HEAD_ID = :ID and PV_AKTI_LIIK = 4"));
            del.ParamByName(QStringLiteral("ID")).setAsInteger(id);
            del.ExecQuery();
            akt.trTrans.CommitRetaining();
        } catch (...) {
            if (akt.trTrans.InTransaction()) akt.trTrans.RollbackRetaining();
            viga(QStringLiteral("Amortisatsiooniakt %1").arg(id));
        }
    }

    // The acts that were there: rows added to them go, rows taken off or
    // changed get their amounts back, and each is posted again as it was.
    QSet<int> vanad(Mootor.Aktid.begin(), Mootor.Aktid.end());
    try {
        pv.trPvKompArvut.ensureStarted();
        db::SqlStatement lisatud(&pv.trPvKompArvut);
        lisatud.setSQL(QStringLiteral(
            "select R.PV_AKT_HEAD_ID from PV_AKT_READ R join PV_AKT_HEAD H on H.PV_AKT_HEAD_ID = "
            "R.PV_AKT_HEAD_ID where R.PV_KOMP_ID = :ID and H.PV_AKTI_LIIK = 4 and R.PV_AKT_READ_ID > "
            ":MAX_ID"));
        db::SqlStatement kustuta(&pv.trPvKompArvut);
        kustuta.setSQL(
            QStringLiteral("delete from PV_AKT_READ where PV_KOMP_ID = :ID and PV_AKT_READ_ID > :MAX_ID and "
                           "PV_AKT_HEAD_ID in "
                           "(select H.PV_AKT_HEAD_ID from PV_AKT_HEAD H where H.PV_AKTI_LIIK = 4)"));
        for (const int id : enne.kompIds) {
            // The act ids must be read before the delete, which removes the very rows they come
            // from. With maxReadId 900, row 901 is deleted and its act is marked for posting.
            lisatud.ParamByName(QStringLiteral("ID")).setAsInteger(id);
            lisatud.ParamByName(QStringLiteral("MAX_ID")).setAsInteger(enne.maxReadId);
            for (lisatud.ExecQuery(); !lisatud.Eof(); lisatud.Next())
                vanad.insert(lisatud.AsInteger(0));
            lisatud.Close();
            kustuta.ParamByName(QStringLiteral("ID")).setAsInteger(id);
            kustuta.ParamByName(QStringLiteral("MAX_ID")).setAsInteger(enne.maxReadId);
            kustuta.ExecQuery();
        }
        db::SqlStatement rida(&pv.trPvKompArvut);
        // "is distinct from" treats two nulls as equal and null and 0 as different, so only rows
        // that really differ are updated. A row remembered with 10.00 that now holds 12.50 counts
        // as affected and its act is posted again; an unchanged row gives 0 and adds nothing.
        rida.setSQL(QStringLiteral(
            "update PV_AKT_READ set DELETED = null, AMORT = :AMORT, AMORT_RESURSIS = :AMORT_RESURSIS, "
            "AMORT_RESURSIS_TEG = :AMORT_RESURSIS_TEG where PV_AKT_READ_ID = :ID and (DELETED is not null or "
            "AMORT is distinct from :AMORT or AMORT_RESURSIS is distinct from :AMORT_RESURSIS or "
            "AMORT_RESURSIS_TEG is distinct from :AMORT_RESURSIS_TEG)"));
        for (const TPvAmortEnne::TRida &r : enne.read) {
            rida.ParamByName(QStringLiteral("ID")).setAsInteger(r.readId);
            rida.ParamByName(QStringLiteral("AMORT")).setValue(r.amort);
            rida.ParamByName(QStringLiteral("AMORT_RESURSIS")).setValue(r.amortResursis);
            rida.ParamByName(QStringLiteral("AMORT_RESURSIS_TEG")).setValue(r.amortResursisTeg);
            rida.ExecQuery();
            if (rida.RowsAffected() > 0) vanad.insert(r.headId);
        }
        db::SqlStatement komp(&pv.trPvKompArvut);
        komp.setSQL(
            QStringLiteral("update POHIVARA_KOMPONENT set ARVUTATUD_KUNI = :KUNI, ARVUTAM_AEG = :AEG, "
                           "VIIMATI_MUUDETUD_TEMP = :TEMP where PV_KOMP_ID = :ID"));
        for (const TPvAmortEnne::TKomp &k : enne.komponendid) {
            komp.ParamByName(QStringLiteral("ID")).setAsInteger(k.kompId);
            komp.ParamByName(QStringLiteral("KUNI")).setValue(k.arvutatudKuni);
            komp.ParamByName(QStringLiteral("AEG")).setValue(k.arvutamAeg);
            komp.ParamByName(QStringLiteral("TEMP")).setValue(k.muudetudTemp);
            komp.ExecQuery();
        }
        // One commit for rows and components, so a component's computed-until day does not return
        // without its amounts.
        pv.trPvKompArvut.CommitRetaining();
    } catch (...) {
        // After a failure the rows stay as the run left them, and the acts gathered so far are
        // still posted below.
        if (pv.trPvKompArvut.InTransaction()) pv.trPvKompArvut.RollbackRetaining();
        viga(QStringLiteral("Amortisatsiooni tagasivõtmine"));
    }
    QList<int> postitada(vanad.begin(), vanad.end());
    std::sort(postitada.begin(), postitada.end());
    for (const int id : postitada) {
        // Acts above the border were made since the snapshot and belong to the first loop: with
        // maxHeadId 500, act 498 is posted and 501 passed over.
        if (id > enne.maxHeadId) continue;
        TdmPvAkt akt(dm, pv, Mootor.Otsija);
        akt.AktiID = id;
        try {
            akt.Open(false);
            QString tekst;
            // A refusal without a text is passed over silently; one with a text is reported.
            if (!akt.AutoKonteeri(&tekst) && !tekst.isEmpty())
                hoiatused += QStringLiteral("\nAmortisatsiooniakt %1: ").arg(id) + tekst;
        } catch (...) {
            viga(QStringLiteral("Amortisatsiooniakt %1").arg(id));
        }
    }
    Mootor.Aktid.clear();
}
