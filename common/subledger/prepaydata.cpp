/*
 * Finds the balances that stand on a chosen side, debit or credit, and the journal rows behind the
 * current one. The opener fills the public selection fields and calls BuildQuery, which checks
 * them and writes three statements; OpenHead then starts a fresh transaction and opens the
 * balances. From there an observer on quHead calls dsHeadDataChange, which binds the current
 * balance's key to one of two rows queries and opens it. A changed selection reaches the
 * statements only when BuildQuery runs again.
 */
#include "common/subledger/prepaydata.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"

#include <QStringList>

namespace
{

// A date of the selection: empty is none, anything else must be a date.
QDate ppSelectionDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QDate();
    const QDate date = rtl::dateFromText(t);
    // Refused here because BuildQuery reads an invalid QDate as no condition: a mistyped end date
    // would otherwise silently widen the selection.
    if (!date.isValid())
        throw EAppError(QStringLiteral("'%1' %2").arg(t, _(QStringLiteral("ei ole sobiv kuupäev"))));
    return date;
}

// Refuses a text that is not an int, such as "12a" or "3000000000", which is beyond 32 bits.
// BuildQuery later converts the same text with an unchecked toInt(), where a bad one would turn
// into sub-account 0.
void ppCheckSubAccount(const QString &text)
{
    if (text.trimmed().isEmpty()) return;
    bool ok = false;
    text.trimmed().toInt(&ok);
    if (!ok)
        throw EAppError(
            QStringLiteral("'%1' %2").arg(text.trimmed(), _(QStringLiteral("ei ole sobiv täisarv"))));
}

// Longer than its column, a code cannot match anything: refused rather than
// cut by the server.
void ppCheckCode(const QString &text, int width, const QString &what)
{
    if (text.trimmed().size() > width) throw EAppError(QStringLiteral("'%1' %2").arg(text.trimmed(), what));
}

void ppBindDate(db::Query &query, const QString &name, const QDate &date)
{
    if (db::Param *param = query.params().FindParam(name)) param->setAsDate(date);
}

void ppFormat(db::DataSet &ds, const char *field, const QString &format)
{
    if (db::Field *f = ds.FindField(QLatin1String(field))) f->DisplayFormat = format;
}

const QString kPpWideAmount = QStringLiteral("### ### ### ### ##0.00");
const QString kPpBalance = QStringLiteral("### ### ### ##0.00");

} // namespace

TdmEttemaksud::TdmEttemaksud(QObject *owner)
    : QObject(owner)
    , trAruTrans(dmMainData ? &dmMainData->dbFirma : nullptr)
    , quHead(trAruTrans.DefaultDatabase(), &trAruTrans)
    , quRead(trAruTrans.DefaultDatabase(), &trAruTrans)
    , quReadNull(trAruTrans.DefaultDatabase(), &trAruTrans)
    , m_read(&quRead)
{
    setObjectName(QStringLiteral("dmEttemaksud"));
    // With read_committed and rec_version a query reads the last committed version of a row that
    // another user is changing, instead of failing on it; nowait makes a lock conflict return at
    // once.
    trAruTrans.Params
        = { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait") };

    quHead.Name = QStringLiteral("quHead");
    quHead.ReadOnly = true;
    quHead.AfterOpen = [](db::DataSet &ds) {
        ppFormat(ds, "TASUTUD", kPpWideAmount);
        ppFormat(ds, "TASUDA", kPpWideAmount);
        ppFormat(ds, "SALDO", kPpBalance);
        db::SetDisplayLabels(ds,
            { { "P_KONTO_NR", _("Konto") }, { "P_ALLKONTO_NR", _("Allkonto") },
                { "ALLKONTO_NIMI", _("Allkonto nimi") }, { "NIMI", _("Viide") }, { "TASUDA", _("Küsitud") },
                { "TASUTUD", _("Makstud") }, { "SALDO", _("Saldo") }, { "P_VAL_KOOD", _("Val") } });
        db::HideFields(ds, { "ARVE_ID", "ARVE_ID_NULL" });
    };
    // BuildQuery relies on this: it closes quHead alone and then replaces the statements of both
    // rows queries.
    quHead.AfterClose = [this](db::DataSet &) {
        quRead.Close();
        quReadNull.Close();
    };
    m_headObserver = quHead.addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Scrolled || event == db::DataEvent::Reset
            || event == db::DataEvent::Opened)
            dsHeadDataChange();
    });

    for (db::Query *rows : { &quRead, &quReadNull }) {
        rows->ReadOnly = true;
        rows->AfterOpen = [](db::DataSet &ds) {
            ppFormat(ds, "D_SUM_VAL", kPpWideAmount);
            ppFormat(ds, "K_SUM_VAL", kPpWideAmount);
            db::SetDisplayLabels(ds,
                { { "KANDE_NR", _("Kande nr.") }, { "KANDE_KUUP", _("Kande kuup.") },
                    { "DOK_TYYP", _("Dok.") }, { "DOKUMENT", _("Dok. nimi ja nr.") },
                    { "VAL_KOOD", _("Val  ") }, { "D_SUM_VAL", _("D. summa") },
                    { "K_SUM_VAL", _("K. summa") }, { "KANDE_SELGITUS", _("Kande selgitus") } });
            db::HideFields(ds, { "HEAD_ID" });
        };
    }
    quRead.Name = QStringLiteral("quRead");
    quReadNull.Name = QStringLiteral("quReadNull");
}

// Unhooks the observer and the close handler first, so that closing the datasets does not call
// back into an object being destroyed. With AfterClose gone, the rows have to be closed by hand.
TdmEttemaksud::~TdmEttemaksud()
{
    quHead.removeObserver(m_headObserver);
    quHead.AfterClose = nullptr;
    quRead.Close();
    quReadNull.Close();
    quHead.Close();
    if (trAruTrans.Active()) {
        try {
            trAruTrans.Commit();
        } catch (...) {
        }
    }
}

// Checks the whole selection before touching a dataset: a refused value throws while the open
// balances and their statements are still in place. The parsed dates are stored first because
// rowsSql and the binding below read them, not the texts.
void TdmEttemaksud::BuildQuery()
{
    m_algKuup = ppSelectionDate(AlgKuup);
    m_loppKuup = ppSelectionDate(LoppKuup);
    ppCheckCode(Konto, 10, _("ei ole sobiv konto"));
    ppCheckSubAccount(AkAlg);
    ppCheckSubAccount(AkLopp);
    ppCheckCode(ValKood, 3, _("ei ole sobiv valuuta"));

    // TASUTUD sums the chosen side and TASUDA the other. With KusSaldo 1, a group with K_SUM_VAL
    // 100 and D_SUM_VAL 40 gives TASUTUD 100, TASUDA 40 and SALDO 60; with 0 the same group is
    // left out, as 40 > 100 fails.
    const bool credit = KusSaldo == 1;
    const QString chosen = credit ? QStringLiteral("K_SUM_VAL") : QStringLiteral("D_SUM_VAL");
    const QString other = credit ? QStringLiteral("D_SUM_VAL") : QStringLiteral("K_SUM_VAL");
    const QString ak1 = AkAlg.trimmed();
    const QString ak2 = AkLopp.trimmed();

    // Both selects share everything but their amounts and their HAVING: the
    // first takes the groups with rows on both sides, the second those whose
    // other side has no amount at all. A row keeps 0 on its unused side, so
    // a side "has an amount" when one of its rows is not 0.
    const auto select = [&](bool bothSides) {
        // The column order matters twice: the halves of a UNION are matched by position, and the
        // ORDER BY below names columns by number. A column added in the middle shifts those
        // numbers.
        QStringList sql;
        sql << QStringLiteral("SELECT DISTINCT KANDE_READ.KONTO_NR AS P_KONTO_NR, KANDE_READ.ALLKONTO_NR AS "
                              "P_ALLKONTO_NR, ");
        sql << QStringLiteral("SUM(KANDE_READ.%1) AS TASUTUD,").arg(chosen);
        if (bothSides)
            sql << QStringLiteral(
                "SUM(KANDE_READ.%2) AS TASUDA, SUM(KANDE_READ.%1) - SUM(KANDE_READ.%2) AS SALDO")
                       .arg(chosen, other);
        else
            sql << QStringLiteral("0.0 AS TASUDA, SUM(KANDE_READ.%1) AS SALDO").arg(chosen);
        sql << QStringLiteral(", ALLKONTOD.ALLKONTO_NIMI")
            << QStringLiteral(",KANDE_READ.VAL_KOOD AS P_VAL_KOOD");
        // Without references the same three columns are selected as typed NULLs, which keeps the
        // positions equal and lets dsHeadDataChange find a null ARVE_ID.
        if (ArvedEraldi)
            sql << QStringLiteral(",KANDE_READ.ARVE_ID AS ARVE_ID, KANDE_READ.ARVE_ID AS ARVE_ID_NULL")
                << QStringLiteral(",ARVE.NIMI AS NIMI");
        else
            sql << QStringLiteral(",CAST(NULL AS INTEGER) AS ARVE_ID, CAST(NULL AS INTEGER) AS ARVE_ID_NULL")
                << QStringLiteral(",CAST(NULL AS VARCHAR(100)) AS NIMI");
        sql << QStringLiteral("FROM KANDE_READ")
            << QStringLiteral("LEFT OUTER JOIN ALLKONTOD ON ALLKONTOD.KONTO_NR = KANDE_READ.KONTO_NR AND "
                              "ALLKONTOD.ALLKONTO_NR = KANDE_READ.ALLKONTO_NR");
        if (ArvedEraldi) sql << QStringLiteral("LEFT OUTER JOIN ARVE ON ARVE.ARVE_ID = KANDE_READ.ARVE_ID");
        sql << QStringLiteral("WHERE KANDE_READ.STATE = 0");
        if (m_loppKuup.isValid()) sql << QStringLiteral("AND KANDE_READ.KANDE_KUUP <= :P_KUUP_LOPP");
        if (!Konto.trimmed().isEmpty()) sql << QStringLiteral("AND KANDE_READ.KONTO_NR = :P_KONTO");
        // Two bounds are a range; one alone is that sub-account.
        if (!ak1.isEmpty() && !ak2.isEmpty())
            sql << QStringLiteral("AND KANDE_READ.ALLKONTO_NR BETWEEN :P_AK_ALG AND :P_AK_LOPP");
        else if (!ak1.isEmpty())
            sql << QStringLiteral("AND KANDE_READ.ALLKONTO_NR = :P_AK_ALG");
        else if (!ak2.isEmpty())
            sql << QStringLiteral("AND KANDE_READ.ALLKONTO_NR = :P_AK_LOPP");
        if (!ValKood.trimmed().isEmpty()) sql << QStringLiteral("AND KANDE_READ.VAL_KOOD = :P_VAL_KOOD");
        sql << QStringLiteral("GROUP BY KANDE_READ.KONTO_NR, KANDE_READ.ALLKONTO_NR, KANDE_READ.VAL_KOOD, "
                              "ALLKONTOD.ALLKONTO_NIMI")
                + (ArvedEraldi ? QStringLiteral(",KANDE_READ.ARVE_ID, ARVE.NIMI") : QString());
        // NULLIF turns 0 into NULL and SUM skips NULL, so a sum over zeros alone is NULL. Rows of
        // 50 and -50 sum to 0, not NULL, so such a side still counts as having amounts.
        if (bothSides)
            sql << QStringLiteral(
                "HAVING SUM(D_SUM_VAL) %1 SUM(K_SUM_VAL) AND SUM(NULLIF(D_SUM_VAL, 0)) IS NOT NULL AND "
                "SUM(NULLIF(K_SUM_VAL, 0)) IS NOT NULL")
                       .arg(credit ? QLatin1Char('<') : QLatin1Char('>'));
        else
            sql << QStringLiteral("HAVING SUM(NULLIF(%1, 0)) IS NULL AND SUM(%2) IS NOT NULL")
                       .arg(other, chosen);
        return sql;
    };

    // The two HAVING conditions exclude each other on the side that was not chosen, so no group
    // comes out of both halves.
    QStringList head = select(true);
    head << QStringLiteral("UNION") << select(false);
    // By number: 1 account, 6 sub-account name, 7 currency, 9 reference id, 5 balance with the
    // largest first.
    head << (ArvedEraldi ? QStringLiteral("ORDER BY 1, 6, 7, 9, 5 DESC")
                         : QStringLiteral("ORDER BY 1, 6, 7, 5 DESC"));

    quHead.Close();
    quHead.setSQL(head.join(QLatin1Char('\n')));
    db::Params &p = quHead.params();
    if (db::Param *param = p.FindParam(QStringLiteral("P_KUUP_LOPP"))) param->setAsDate(m_loppKuup);
    if (db::Param *param = p.FindParam(QStringLiteral("P_KONTO"))) param->setAsString(Konto.trimmed());
    if (db::Param *param = p.FindParam(QStringLiteral("P_AK_ALG"))) param->setAsInteger(ak1.toInt());
    if (db::Param *param = p.FindParam(QStringLiteral("P_AK_LOPP"))) param->setAsInteger(ak2.toInt());
    if (db::Param *param = p.FindParam(QStringLiteral("P_VAL_KOOD")))
        param->setAsString(ValKood.trimmed().toUpper());

    quRead.setSQL(rowsSql(false));
    quReadNull.setSQL(rowsSql(true));
    for (db::Query *rows : { &quRead, &quReadNull }) {
        ppBindDate(*rows, QStringLiteral("P_KUUP_LOPP"), m_loppKuup);
        ppBindDate(*rows, QStringLiteral("P_KUUP_ALG"), m_algKuup);
    }
}

// The conditions repeat the key of a balance: account, sub-account, currency and, with
// ArvedEraldi, the reference. A missing reference needs a text of its own, since "= :ARVE_ID"
// bound to NULL matches no row; without ArvedEraldi the argument changes nothing.
QString TdmEttemaksud::rowsSql(bool withoutReference) const
{
    QStringList sql;
    sql << QStringLiteral("SELECT KANDE_READ.HEAD_ID, KANDE_READ.D_SUM_VAL, KANDE_READ.K_SUM_VAL,")
        << QStringLiteral("KANDE_HEAD.KANDE_NR, KANDE_HEAD.KANDE_KUUP, KANDE_HEAD.KANDE_SELGITUS, "
                          "KANDE_HEAD.DOK_TYYP,")
        << QStringLiteral("KANDE_HEAD.DOK_TEG_NIMI || ' ' || KANDE_HEAD.DOK_TEG_NR AS DOKUMENT, "
                          "KANDE_READ.VAL_KOOD")
        << QStringLiteral("FROM KANDE_HEAD RIGHT OUTER JOIN KANDE_READ ON KANDE_HEAD.HEAD_ID = "
                          "KANDE_READ.HEAD_ID")
        << QStringLiteral("WHERE KANDE_HEAD.STATE = 0")
        << QStringLiteral("AND KANDE_READ.KONTO_NR = :P_KONTO_NR")
        // A balance of rows without a sub-account or a currency has rows too.
        << QStringLiteral("AND KANDE_READ.ALLKONTO_NR IS NOT DISTINCT FROM :P_ALLKONTO_NR");
    if (m_loppKuup.isValid()) sql << QStringLiteral("AND KANDE_HEAD.KANDE_KUUP <= :P_KUUP_LOPP");
    if (m_algKuup.isValid()) sql << QStringLiteral("AND KANDE_HEAD.KANDE_KUUP >= :P_KUUP_ALG");
    sql << QStringLiteral("AND KANDE_READ.VAL_KOOD IS NOT DISTINCT FROM :P_VAL_KOOD");
    if (ArvedEraldi)
        sql << (withoutReference ? QStringLiteral("AND KANDE_READ.ARVE_ID IS NULL")
                                 : QStringLiteral("AND KANDE_READ.ARVE_ID = :ARVE_ID"));
    sql << QStringLiteral("ORDER BY KANDE_HEAD.KANDE_KUUP, KANDE_HEAD.KANDE_NR");
    return sql.join(QLatin1Char('\n'));
}

// May be called while quHead is closed or empty, so the old rows are closed before anything else,
// and rows are opened only once the whole key is bound.
void TdmEttemaksud::dsHeadDataChange()
{
    m_read->Close();
    if (!quHead.Active()) return;
    db::Field *reference = quHead.FindField(QStringLiteral("ARVE_ID"));
    const bool noReference = !reference || reference->IsNull();
    // Without balances per reference ARVE_ID is NULL throughout, so the flag is tested too.
    // ArvedEraldi must still be as it was when BuildQuery ran, because the text of quRead depends
    // on it.
    db::Query *rows = (noReference && ArvedEraldi) ? &quReadNull : &quRead;
    if (rows != m_read) {
        m_read = rows;
        // Announced while the new dataset is still closed, so a listener can bind to it before its
        // rows arrive.
        emit dsReadChanged(m_read);
    }
    if (quHead.IsEmpty()) return;
    if (rows->sqlText().isEmpty()) return;
    db::Params &p = rows->params();
    p.ParamByName(QStringLiteral("P_KONTO_NR"))
        .setAsString(quHead.FieldByName(QStringLiteral("P_KONTO_NR"))->AsString().trimmed());
    const db::Field *sub = quHead.FieldByName(QStringLiteral("P_ALLKONTO_NR"));
    // A NULL key is bound as NULL, which IS NOT DISTINCT FROM matches with NULL rows; a number in
    // its place would miss them.
    if (sub->IsNull())
        p.ParamByName(QStringLiteral("P_ALLKONTO_NR")).Clear();
    else
        p.ParamByName(QStringLiteral("P_ALLKONTO_NR")).setAsInteger(sub->AsInteger());
    const QString currency = quHead.FieldByName(QStringLiteral("P_VAL_KOOD"))->AsString().trimmed();
    if (currency.isEmpty())
        p.ParamByName(QStringLiteral("P_VAL_KOOD")).Clear();
    else
        p.ParamByName(QStringLiteral("P_VAL_KOOD")).setAsString(currency);
    if (!noReference) {
        if (db::Param *param = p.FindParam(QStringLiteral("ARVE_ID")))
            param->setAsInteger(reference->AsInteger());
    }
    rows->Open();
}

// Needs BuildQuery first. Opening quHead fires the observer, so the rows of the first balance are
// opened along with it; the rows queries are therefore prepared before. The datasets are closed
// ahead of the commit, which ends their cursors.
bool TdmEttemaksud::OpenHead()
{
    CloseAll();
    if (trAruTrans.Active()) trAruTrans.Commit();
    trAruTrans.StartTransaction();
    quRead.Prepare();
    quReadNull.Prepare();
    quHead.Open();
    return !quHead.IsEmpty();
}

void TdmEttemaksud::CloseAll()
{
    quRead.Close();
    quReadNull.Close();
    quHead.Close();
}
