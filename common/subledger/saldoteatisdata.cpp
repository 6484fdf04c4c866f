/*
 * Builds and runs the three read-only queries behind the balance confirmations: the partners with
 * a qualifying balance, and our debts and theirs per currency for the current partner.
 * BuildQueries turns the conditions held in the module into SQL and has to run before Open, which
 * fetches the partners and reports whether there are any. From then on an observer on the partner
 * query reopens the debt queries at each move, and their BeforeOpen handlers bind the partner
 * current at that moment. All three queries share one transaction and one calculation date, so the
 * list and the details are cut off on the same day.
 */
#include "common/subledger/saldoteatisdata.h"

#include "common/dbcore/maindata.h"
#include "common/finders/filtertext.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "platform/db/field.h"

#include <QList>

namespace
{

const QString kSaldoAmountFormat = QStringLiteral("### ### ### ### ##0.00");

// Removes every space, inner ones too, so "2310, 2320" reaches the filter parser as "2310,2320"
// and a text of spaces alone counts as empty.
QString withoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    return text;
}

// The HAVING lines that make a partner qualify in a block: "debit" is the
// side a debt of the block grows on (credit for ours, debit for theirs).
QStringList stHavingLines(int choice, bool ours)
{
    const QString up = ours ? QStringLiteral("K_SUM_VAL") : QStringLiteral("D_SUM_VAL");
    const QString down = ours ? QStringLiteral("D_SUM_VAL") : QStringLiteral("K_SUM_VAL");
    // A sum over only NULLs is NULL, and comparing with it is never true, so the second line is
    // needed for one-sided balances: a = 500 with b NULL passes through it alone.
    auto larger = [](const QString &a, const QString &b) {
        return QStringList {
            QStringLiteral("HAVING ((SUM(%1) > SUM(%2) AND SUM(%1) IS NOT NULL AND SUM(%2) IS NOT NULL)")
                .arg(a, b),
            QStringLiteral("OR(SUM(%1) IS NOT NULL AND SUM(%2) IS NULL))").arg(a, b),
        };
    };
    switch (choice) {
    case TdmSaldoTeatis::pcVolad:
        return larger(up, down);
    case TdmSaldoTeatis::pcEttemaksud:
        return larger(down, up);
    // Needs three arms for the same NULL reason: <> catches 500 against 300, and the other two
    // catch a side that has no amounts at all.
    case TdmSaldoTeatis::pcVoladVoiEttemaksud:
        return {
            QStringLiteral("HAVING ((SUM(%1) <> SUM(%2) AND SUM(%1) IS NOT NULL AND SUM(%2) IS NOT NULL)")
                .arg(up, down),
            QStringLiteral("OR (SUM(%1) IS NULL AND SUM(%2) IS NOT NULL)").arg(up, down),
            QStringLiteral("OR (SUM(%1) IS NOT NULL AND SUM(%2) IS NULL))").arg(up, down),
        };
    // Any other choice accepts whoever has amounts on either side, even a settled balance such as
    // 100 against 100.
    default:
        return { QStringLiteral("HAVING ((SUM(K_SUM_VAL) IS NOT NULL) OR (SUM(D_SUM_VAL) IS NOT NULL))") };
    }
}

// SQL lines with the values of the parameters they name, collected together because the values can
// be bound only once the whole text has been given to the query.
struct StBound {
    QStringList lines;
    QList<TFilterParam> params;
};

void stBind(db::Query &query, const QList<TFilterParam> &params)
{
    for (const TFilterParam &p : params)
        query.ParamByName(p.name).setValue(p.value);
}

// Runs after each open of a debt query. The two sums stay in the dataset but are hidden, so the
// grid shows only the balance, the currency and its name.
void stAmountFormat(db::DataSet &ds)
{
    for (const char *name : { "D_SUM_VAL", "K_SUM_VAL", "SALDO" })
        if (db::Field *f = ds.FindField(QString::fromLatin1(name))) f->DisplayFormat = kSaldoAmountFormat;
    db::SetDisplayLabels(
        ds, { { "SALDO", _("Saldo") }, { "VAL_KOOD", _("Val.") }, { "NIMI", _("Valuuta nimi") } });
    db::HideFields(ds, { "D_SUM_VAL", "K_SUM_VAL" });
}

} // namespace

// Gives one message per fault, and an empty list means the conditions are usable. Dates are tested
// only for being filled in, not for being real dates.
QStringList SaldoTeatisFaults(bool ours, bool theirs, const QString &ourAccounts,
    const QString &theirAccounts, const QString &calculationDate, const QString &returnDate)
{
    QStringList lines;
    if (ours && ourAccounts.trimmed().isEmpty())
        lines << _("Kontod 'Meie võlg' kohustuslikud kui soovid näha meie võlga");
    if (theirs && theirAccounts.trimmed().isEmpty())
        lines << _("Kontod 'Nende võlg' kohustuslikud kui soovid näha võlgu meile");
    if (calculationDate.trimmed().isEmpty()) lines << _("Arvestuskuupäev kohustuslik");
    if (returnDate.trimmed().isEmpty()) lines << _("Tagastuskuupäev kohustuslik");
    if (!ours && !theirs) lines << _("Vähemalt üks käsitletavatest saldodest peab olema valitud");
    return lines;
}

// Blank input stays empty. Expanding needs the main data module, so without it the text is only
// normalised.
QString SaldoTeatisDateText(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty()) return QString();
    if (dmMainData) text = dmMainData->ExpandDateText(text);
    return NormalizeDateText(text);
}

TdmSaldoTeatis::TdmSaldoTeatis(QObject *owner)
    : QObject(owner)
    , trAruTrans(dmMainData ? &dmMainData->dbFirma : nullptr)
    , quPartnerid(trAruTrans.DefaultDatabase(), &trAruTrans)
    , quMeieVolg(trAruTrans.DefaultDatabase(), &trAruTrans)
    , quNendeVolg(trAruTrans.DefaultDatabase(), &trAruTrans)
{
    setObjectName(QStringLiteral("dmSaldoTeatis"));
    // Read committed means there is no snapshot: a debt query reopened later can include entries
    // committed after the partner list was fetched. With nowait a lock conflict raises an error at
    // once instead of waiting.
    trAruTrans.Params
        = { QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait") };
    quPartnerid.Name = QStringLiteral("quPartnerid");
    quMeieVolg.Name = QStringLiteral("quMeieVolg");
    quNendeVolg.Name = QStringLiteral("quNendeVolg");
    for (db::Query *q : { &quPartnerid, &quMeieVolg, &quNendeVolg })
        q->ReadOnly = true;
    quPartnerid.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds, { { "ALLKONTO_NR", _("Number") }, { "ALLKONTO_NIMI", _("Nimi") } });
    };
    quMeieVolg.AfterOpen = stAmountFormat;
    quNendeVolg.AfterOpen = stAmountFormat;
    // Binding just before the open means every reopening, whoever starts it, uses the partner that
    // is current then.
    quMeieVolg.BeforeOpen = [this](db::DataSet &) { setDebtPartner(quMeieVolg); };
    quNendeVolg.BeforeOpen = [this](db::DataSet &) { setDebtPartner(quNendeVolg); };
    // A move to another partner, not a change of one of its fields.
    m_partnerObserver = quPartnerid.addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Scrolled || event == db::DataEvent::Reset) dsPartneridDataChange();
    });
}

TdmSaldoTeatis::~TdmSaldoTeatis()
{
    // The observer goes first, so that closing the partner query cannot call back into a module
    // being destroyed. Errors are swallowed below because an exception leaving a destructor ends
    // the program.
    quPartnerid.removeObserver(m_partnerObserver);
    try {
        CloseAll();
        if (trAruTrans.Active()) trAruTrans.Rollback();
    } catch (...) {
    }
}

// Throws EAppError for missing accounts or sides and EConvertError for a bad calculation date.
// Nothing is opened here.
void TdmSaldoTeatis::BuildQueries()
{
    // The dashes stand in for the two dates so that their checks pass: the calculation date is
    // parsed just below, and the return date plays no part in the queries.
    QStringList faults = SaldoTeatisFaults(
        MeieVolg, NendeVolg, MeieVolaKontod, NendeVolaKontod, QStringLiteral("-"), QStringLiteral("-"));
    if (!faults.isEmpty()) throw EAppError(faults.join(QLatin1Char('\n')));
    const QString date = NormalizeDateText(ArvestusKuup);
    const QDate arvestus = QDate::fromString(date, QStringLiteral("dd.MM.yyyy"));
    if (!arvestus.isValid())
        throw EConvertError(QStringLiteral("'%1' ").arg(ArvestusKuup) + _("ei ole sobiv kuupäev"));

    StBound partners;
    // One block per side that is on; a prefix keeps the parameters of each
    // block and each column apart.
    auto block = [&](const QString &accounts, int choice, bool ours, const QString &prefix) {
        // The block picks partners by account and number, then keeps those for whom EXISTS finds
        // at least one currency group meeting the HAVING lines. Amounts are added up over all the
        // filtered accounts but never across currencies, so one open EUR balance is enough even
        // when USD is settled.
        const QString acc = withoutBlanks(accounts);
        QStringList &l = partners.lines;
        l << QStringLiteral("SELECT DISTINCT ALLKONTOD.ALLKONTO_NR,ALLKONTOD.ALLKONTO_NIMI")
          << QStringLiteral("FROM ALLKONTOD") << QStringLiteral("WHERE");
        l << QLatin1Char('(')
                + FilterTextToParamSQL(acc, QStringLiteral("ALLKONTOD.KONTO_NR"), true, fvkText, false,
                    prefix + QStringLiteral("K"), partners.params)
                + QLatin1Char(')');
        // A blank partner filter adds no condition, so every partner on the chosen accounts is
        // considered.
        const QString subs = withoutBlanks(Allkontod);
        if (!subs.isEmpty())
            l << QStringLiteral("AND (")
                    + FilterTextToParamSQL(subs, QStringLiteral("ALLKONTOD.ALLKONTO_NR"), false, fvkInteger,
                        false, prefix + QStringLiteral("A"), partners.params)
                    + QLatin1Char(')');
        // Only entries with STATE 0 count, and those dated on the calculation day itself are
        // included.
        l << QStringLiteral("AND EXISTS(")
          << QStringLiteral("SELECT KANDE_READ.ALLKONTO_NR, SUM(KANDE_READ.D_SUM_VAL),")
          << QStringLiteral("SUM(KANDE_READ.K_SUM_VAL), KANDE_READ.VAL_KOOD")
          << QStringLiteral("FROM KANDE_READ") << QStringLiteral("WHERE KANDE_READ.STATE = 0")
          << QStringLiteral("AND KANDE_READ.KANDE_KUUP <= :ARVESTUS_KUUP");
        if (!acc.isEmpty())
            l << QStringLiteral("AND (")
                    + FilterTextToParamSQL(acc, QStringLiteral("KANDE_READ.KONTO_NR"), true, fvkText, false,
                        prefix + QStringLiteral("R"), partners.params)
                    + QLatin1Char(')');
        l << QStringLiteral("AND KANDE_READ.ALLKONTO_NR = ALLKONTOD.ALLKONTO_NR")
          << QStringLiteral("GROUP BY KANDE_READ.ALLKONTO_NR, KANDE_READ.VAL_KOOD")
          << stHavingLines(choice, ours) << QStringLiteral(")");
    };
    if (MeieVolg) {
        block(MeieVolaKontod, PartneriValik, true, QStringLiteral("M"));
        // UNION drops duplicates, so a partner who qualifies on both sides is listed once.
        if (NendeVolg) partners.lines << QStringLiteral("UNION");
    }
    if (NendeVolg) block(NendeVolaKontod, PartneriValik, false, QStringLiteral("N"));
    // Sorts by column position: Sorteeri 0 gives ORDER BY 1, the number, and 1 gives ORDER BY 2,
    // the name. The SELECT has just these two columns, so other values are not valid.
    partners.lines << QStringLiteral("ORDER BY ") + QString::number(Sorteeri + 1);

    // Closing waits until the date is parsed and the partner SQL is composed, so an exception up
    // to here leaves the earlier result and date in place.
    CloseAll();
    // Has to be set before the buildDebtQuery calls, which bind this member.
    m_arvestus = arvestus;
    quPartnerid.setSQL(partners.lines.join(QLatin1Char('\n')));
    quPartnerid.ParamByName(QStringLiteral("ARVESTUS_KUUP")).setAsDate(arvestus);
    stBind(quPartnerid, partners.params);
    buildDebtQuery(quMeieVolg, MeieVolaKontod, true, QStringLiteral("MV"));
    buildDebtQuery(quNendeVolg, NendeVolaKontod, false, QStringLiteral("NV"));
}

// The balance is positive when the side named by the flag owes: for ours, credit 500 and debit 300
// give 200, while credit 100 and debit 250 give -150. COALESCE counts a missing side as 0, so 500
// against NULL shows 500. The outer join keeps a currency that has no row in VALUUTAD, with an
// empty name.
void TdmSaldoTeatis::buildDebtQuery(
    db::Query &query, const QString &accounts, bool ours, const QString &prefix)
{
    // Each side shows every currency whose balance is not zero, whatever
    // the partner choice: a prepayment shows as a negative debt.
    const QString up = ours ? QStringLiteral("K_SUM_VAL") : QStringLiteral("D_SUM_VAL");
    const QString down = ours ? QStringLiteral("D_SUM_VAL") : QStringLiteral("K_SUM_VAL");
    QList<TFilterParam> params;
    QStringList l;
    // The balance is worked out by the statement, and comes first because
    // the window shows it, the currency and its name, in that order.
    l << QStringLiteral("SELECT COALESCE(SUM(KANDE_READ.%1), 0) - COALESCE(SUM(KANDE_READ.%2), 0) AS SALDO,")
             .arg(up, down)
      << QStringLiteral("KANDE_READ.VAL_KOOD, VALUUTAD.NIMI,")
      << QStringLiteral("SUM(KANDE_READ.D_SUM_VAL) AS D_SUM_VAL, SUM(KANDE_READ.K_SUM_VAL) AS K_SUM_VAL")
      << QStringLiteral("FROM KANDE_READ LEFT OUTER JOIN VALUUTAD ON KANDE_READ.VAL_KOOD = VALUUTAD.VAL_KOOD")
      << QStringLiteral("WHERE KANDE_READ.STATE = 0");
    const QString acc = withoutBlanks(accounts);
    // A side that is off may have no accounts; it is never opened.
    if (!acc.isEmpty())
        l << QStringLiteral("AND (")
                + FilterTextToParamSQL(
                    acc, QStringLiteral("KANDE_READ.KONTO_NR"), true, fvkText, false, prefix, params)
                + QLatin1Char(')');
    // ALLKONTO_NR is left unbound here and filled in by setDebtPartner before each open. ORDER BY
    // 2 means the currency code, so moving the columns changes the sorting.
    l << QStringLiteral("AND KANDE_READ.ALLKONTO_NR = :ALLKONTO_NR")
      << QStringLiteral("AND KANDE_READ.KANDE_KUUP <= :ARVESTUS_KUUP")
      << QStringLiteral("GROUP BY KANDE_READ.VAL_KOOD, VALUUTAD.NIMI")
      << QStringLiteral("HAVING ((SUM(KANDE_READ.%1) <> SUM(KANDE_READ.%2))").arg(up, down)
      << QStringLiteral("OR(SUM(KANDE_READ.%1)IS NOT NULL AND SUM(KANDE_READ.%2) IS NULL)").arg(up, down)
      << QStringLiteral("OR(SUM(KANDE_READ.%1)IS NULL AND SUM(KANDE_READ.%2) IS NOT NULL))").arg(up, down)
      << QStringLiteral("ORDER BY 2");
    query.setSQL(l.join(QLatin1Char('\n')));
    query.ParamByName(QStringLiteral("ARVESTUS_KUUP")).setAsDate(m_arvestus);
    stBind(query, params);
}

// Without a current partner the parameter becomes NULL, which equals nothing in SQL, so the query
// returns no rows instead of those of the previous partner.
void TdmSaldoTeatis::setDebtPartner(db::Query &query)
{
    const bool has = quPartnerid.Active() && !quPartnerid.IsEmpty();
    db::Param &p = query.ParamByName(QStringLiteral("ALLKONTO_NR"));
    if (has)
        p.setAsInteger(quPartnerid.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger());
    else
        p.setValue(QVariant());
}

// The Active test lets this be called in any state, including after an Open that failed halfway.
void TdmSaldoTeatis::CloseAll()
{
    for (db::Query *q : { &quPartnerid, &quMeieVolg, &quNendeVolg })
        if (q->Active()) q->Close();
}

// Returns false when no partner qualifies, and passes on any error after closing the queries. It
// expects the SQL set by BuildQueries.
bool TdmSaldoTeatis::Open()
{
    try {
        CloseAll();
        quPartnerid.Open();
        if (quPartnerid.IsEmpty()) {
            quPartnerid.Close();
            return false;
        }
        // Opening the partners may already have opened the debt queries through the observer, and
        // the Active test avoids opening them twice.
        if (NendeVolg && !quNendeVolg.Active()) quNendeVolg.Open();
        if (MeieVolg && !quMeieVolg.Active()) quMeieVolg.Open();
        return true;
    } catch (...) {
        // A failure while closing is dropped here so that the caller gets the original error from
        // the rethrow.
        try {
            CloseAll();
        } catch (...) {
        }
        throw;
    }
}

// Each debt query is closed and reopened because its partner is bound only on opening. A side that
// is off, or a closed partner query, leaves it closed.
void TdmSaldoTeatis::dsPartneridDataChange()
{
    if (quMeieVolg.Active()) quMeieVolg.Close();
    if (MeieVolg && quPartnerid.Active()) quMeieVolg.Open();
    if (quNendeVolg.Active()) quNendeVolg.Close();
    if (NendeVolg && quPartnerid.Active()) quNendeVolg.Open();
}
