/*
 * Reads the currency lines of the current account and chains the three queries: a change of
 * account reopens the currency lines, and a change of line reopens the entry rows. The first step
 * is AccountChanged; the second comes from an observer on the currency query. Disabled controls on
 * either upper query stop the chain, which is how the window and the summary avoid needless
 * reading.
 */
#include "common/ledger/turnovercurrencydata.h"

#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

// --- the data module ------------------------------------------------------------

TdmKaibmikVal::TdmKaibmikVal(QObject *owner)
    : TdmKaibmik(owner)
{
    setObjectName(QStringLiteral("dmKaibmikVal"));
    // Uses the transaction the base constructor has created, so restarting or committing it covers
    // the currency lines as well.
    quKaibmikVal = std::make_unique<db::Query>(trAruTrans->DefaultDatabase(), trAruTrans.get());
    quKaibmikVal->Name = QStringLiteral("quKaibmikVal");
    quKaibmikVal->setSQL(QStringLiteral(
        "SELECT VAL_KOOD, ALGSALDO, D_SUM, K_SUM, PER_SALDO, LOPPSALDO, ALGSALDO_VAL, D_SUM_VAL, "
        "K_SUM_VAL, PER_SALDO_VAL, LOPPSALDO_VAL, VAL_NIMI\n"
        "FROM VALUUTAD_KAIBMIKULE_K_L(:P_KUUP_ALG, :P_KUUP_LOPP, :P_KONTO, :P_AK_ALG, :P_AK_LOPP, "
        ":P_PROJ_ALG, :P_PROJ_LOPP, :P_VAL_KOOD, :P_LEP_ALG, :P_LEP_LOPP, :P_LEP_NULL, :P_PROJ_NULL, "
        ":P_KM_KOOD, :P_RIIGI_KOOD, :P_PVK_ALG, :P_PVK_LOPP, :P_OBJKL_ALG, :P_OBJKL_LOPP, "
        ":P_OMAKAPIT_ALG, :P_OMAKAPIT_LOPP, :P_TEGEVUSALA_ALG, :P_TEGEVUSALA_LOPP, :P_EMTAK_ALG, "
        ":P_EMTAK_LOPP, :P_R_TEH_PART_KOOD, :P_R_TEGEVUSALA_KOOD, :P_R_ALLIKAS_KOOD, "
        ":P_R_RAHAVOO_KOOD, :P_ESITUS_VAL)"));
    // The fields are known once the query is open, so the amount format is set here, after each
    // opening; code and name are not of the float type and stay untouched.
    quKaibmikVal->AfterOpen = [](db::DataSet &ds) {
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (ds.Fields(i)->DataType() == db::FieldType::Float)
                ds.Fields(i)->DisplayFormat = ledger::AmountFormat();
    };
    // Only the account is filled in at each opening; the other parameters keep the values they
    // were given before.
    quKaibmikVal->BeforeOpen = [this](db::DataSet &) {
        quKaibmikVal->ParamByName(QStringLiteral("P_KONTO"))
            .setValue(quKaibmikPais->FieldByName(QStringLiteral("KONTO_NR"))->AsString());
    };
    // Opening counts as a change, so the first line gets its rows without a move of the cursor.
    // Closing is not listed, which is why AccountChanged closes the rows itself when no line
    // follows.
    m_currencyObserver = quKaibmikVal->addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Scrolled || event == db::DataEvent::Reset
            || event == db::DataEvent::Opened)
            CurrencyChanged();
    });
}

TdmKaibmikVal::~TdmKaibmikVal()
{
    // The callback goes first because it would call into an object being destroyed. The accounts
    // query outlives this body, so its close handler is cleared before the currency query
    // disappears.
    quKaibmikVal->removeObserver(m_currencyObserver);
    quKaibmikPais->AfterClose = nullptr;
    quKaibmikVal.reset();
}

QList<db::Query *> TdmKaibmikVal::Queries() const
{
    return { quKaibmikPais.get(), quKaibmikVal.get(), quKaibmikRead.get() };
}

void TdmKaibmikVal::AccountChanged()
{
    // During a refresh the accounts open with controls disabled, and this return keeps the details
    // from being read then.
    if (!quKaibmikPais->Active() || quKaibmikPais->ControlsDisabled()) return;
    quKaibmikVal->Close();
    if (quKaibmikPais->IsEmpty()) {
        quKaibmikRead->Close();
        return;
    }
    // Opening fires the observer, and CurrencyChanged opens the rows for the first line, so they
    // are not opened here.
    quKaibmikVal->Open();
    // An account without currency lines has no rows either.
    if (quKaibmikVal->IsEmpty()) quKaibmikRead->Close();
}

void TdmKaibmikVal::CurrencyChanged()
{
    // Both upper levels must be open and enabled, since the rows take their account from one and
    // their currency from the other.
    if (!quKaibmikPais->Active() || quKaibmikPais->ControlsDisabled()) return;
    if (!quKaibmikVal->Active() || quKaibmikVal->ControlsDisabled()) return;
    quKaibmikRead->Close();
    if (!quKaibmikVal->IsEmpty()) quKaibmikRead->Open();
}

void TdmKaibmikVal::BeforeRowsOpen()
{
    // The rows are narrowed to the current account and the current currency line, so both queries
    // must be open and on a record here.
    quKaibmikRead->ParamByName(QStringLiteral("P_KONTO"))
        .setValue(quKaibmikPais->FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed());
    quKaibmikRead->ParamByName(QStringLiteral("P_VAL_KOOD"))
        .setValue(quKaibmikVal->FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed());
}
