/*
 * Finds the contract suspensions that touch an interval and gathers base pay by pay kind. The
 * suspension query is put together from the limits that are set, and its text form is appended to
 * the caller's string. LoadAlusTasud adds one pair of amounts a call and keeps its state in the
 * caller's PTAlusTasud, so amounts of different pay kinds may come in any order.
 */
#include "payroll/paydata/alustasud.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"

namespace
{

QString suspensionDate(const QDate &date)
{
    if (!date.isValid()) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

} // namespace

bool GetTlPeatumisedTekst(
    int isik, db::Transaction &transaction, const QDate &algus, const QDate &lopp, QString *tekst)
{
    QString sql = QStringLiteral("SELECT TL_PEATUMISED.TL_P_ALGUS, TL_PEATUMISED.TL_P_LOPP");
    if (tekst) sql += QStringLiteral(", TL_PEAT_LIIK_KOOD, TL_P_KOMMENT");
    sql += QStringLiteral(" FROM TL_PEATUMISED WHERE TL_PEATUMISED.I_K_ID = :I_K_ID");
    // Two intervals overlap when each starts no later than the other ends. A limit's parameter is
    // set below under the same condition as its clause here.
    if (lopp.isValid()) sql += QStringLiteral(" AND TL_PEATUMISED.TL_P_ALGUS <= :LOPP");
    if (algus.isValid())
        sql += QStringLiteral(" AND (TL_PEATUMISED.TL_P_LOPP IS NULL OR TL_PEATUMISED.TL_P_LOPP >= :ALGUS)");
    if (tekst) sql += QStringLiteral(" ORDER BY TL_PEATUMISED.TL_P_ALGUS");
    transaction.ensureStarted();
    db::SqlStatement q(&transaction);
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    if (lopp.isValid()) q.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    if (algus.isValid()) q.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    bool found = false;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        // A suspension without a start counts neither as found nor in the text.
        if (q.IsNull(0)) continue;
        found = true;
        // Without a text the first row settles the answer.
        if (!tekst) break;
        *tekst += QStringLiteral("\r\n* ") + suspensionDate(q.AsDate(0)) + QStringLiteral("...")
            + (q.IsNull(1) ? QString() : suspensionDate(q.AsDate(1))) + QStringLiteral(", ")
            + q.AsString(2).trimmed() + QStringLiteral(", ") + (q.IsNull(3) ? QString() : q.AsString(3));
    }
    q.Close();
    return found;
}

void LoadAlusTasud(PTAlusTasud &tasud, db::SqlStatement *ttlSiseProp, const QString &kood,
    const QString &puhkuseTasuliik, double pSumma, double kSumma, const QString &puhkusekompTasuliik,
    const QString &haigushyvTasuliik, int sisaldubPuhkuses, int sisaldubKeskmises, bool readKinds)
{
    int at = -1;
    // The range test also covers the initial current of -1.
    if (tasud.current >= 0 && tasud.current < tasud.read.size() && tasud.read[tasud.current].kood == kood)
        at = tasud.current;
    for (int i = 0; at < 0 && i < tasud.read.size(); ++i)
        if (tasud.read[i].kood == kood) at = i;
    if (at < 0) {
        PTAlusTasu row { kood, 0, 0, puhkuseTasuliik, puhkusekompTasuliik, haigushyvTasuliik,
            sisaldubPuhkuses, sisaldubKeskmises };
        // One given kind is enough to keep the register from being read.
        if (readKinds && ttlSiseProp && puhkuseTasuliik.isEmpty() && puhkusekompTasuliik.isEmpty()
            && haigushyvTasuliik.isEmpty()) {
            db::SqlStatement &q = *ttlSiseProp;
            q.transaction()->ensureStarted();
            q.ParamByName(QStringLiteral("TOOTASU_LIIGID_KOOD")).setAsString(kood);
            try {
                q.ExecQuery();
                if (!q.Eof()) {
                    const auto text
                        = [&q](int i) { return q.IsNull(i) ? QString() : q.AsString(i).trimmed(); };
                    row.puhkuseTasuliik = text(0);
                    row.puhkusekompTasuliik = text(1);
                    row.haigushyvTasuliik = text(2);
                    row.sisaldubPuhkuses = q.IsNull(3) ? 0 : q.AsInteger(3);
                    row.sisaldubKeskmises = q.IsNull(4) ? 0 : q.AsInteger(4);
                }
            } catch (...) {
                // The statement is the caller's and serves further pay kinds, so it is closed on
                // failure too before the error goes on.
                q.Close();
                throw;
            }
            q.Close();
        }
        tasud.read.append(row);
        at = int(tasud.read.size()) - 1;
    }
    // Amounts of 100 and then 50 for one code leave a single row with 150.
    tasud.read[at].pSumma += pSumma;
    tasud.read[at].kSumma += kSumma;
    tasud.current = at;
}
