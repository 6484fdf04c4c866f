// References (ARVE) of the subledger: payment reference numbers and finding,
// attaching or making a reference by customer reference, purchase reference
// or name.

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

namespace
{

using Binder = std::function<void(db::SqlStatement &)>;

// The first column of the first row as an integer, 0 without a row.
int selectId(db::Transaction &t, const QString &sql, const Binder &bind)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    bind(s);
    s.ExecQuery();
    const int id = s.Eof() || s.IsNull(0) ? 0 : s.AsInteger(0);
    s.Close();
    return id;
}

void execute(db::Transaction &t, const QString &sql, const Binder &bind)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    bind(s);
    s.ExecQuery();
}

} // namespace

QString TFinanceModule::GenerateReferenceNumber()
{
    const int length = dm->ReferenceNumberLength;
    if (length == 0 || length < 4 || length > 20) {
        ui::ShowMessage(_(QStringLiteral("Viga:")) + QLatin1Char(' ')
            + (length == 0 ? _(QStringLiteral("Viitenumbri pikkus määramata !"))
                           : _(QStringLiteral("Viitenumbri pikkus peab olema 4...20 !"))));
        return QString();
    }
    quint64 base = 1;
    for (int i = 0; i < length - 2; ++i)
        base *= 10;
    dm->trBaasAndmed.ensureStarted();
    if (!sqlGenViiteNr.Prepared()) {
        sqlGenViiteNr.setSQL(QStringLiteral("SELECT GEN_ID(GEN_VIITENUMBER, 1) FROM RDB$DATABASE"));
        sqlGenViiteNr.Prepare();
    }
    for (;;) {
        sqlGenViiteNr.ExecQuery();
        const qint64 next = sqlGenViiteNr.AsLargeInt(0);
        sqlGenViiteNr.Close();
        const QString number = ReferenceCheckDigit(QString::number(quint64(next) + base), false);
        if (!ReferenceNumberInUse || !ReferenceNumberInUse(number)) return number;
    }
}

namespace
{

// The partner's linked sub-account of the finder, or -1 when it has none.
// A partner may be linked in several sub-account groups; its own sub-account
// is the one of the partners' group 1, under which references are filed.
int partnerSubAccount(TdmTolvarMainData &dm, int partnerId, db::Transaction &t)
{
    if (partnerId <= 0) return 0;
    if (dm.Finance->PartnerSubAccountLink) return dm.Finance->PartnerSubAccountLink(partnerId, t);
    const int found = selectId(t,
        QStringLiteral("select ALLKONTO_NR from PART_AK_VAST where PART_ID = :PART_ID and AKG_ID = 1"),
        [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId); });
    return found > 0 ? found : -1;
}

// Runs one find-or-create in the caller's transaction, started (and then
// committed) here when it was not active. A failure is shown and gives 0.
int inReferenceTransaction(db::Transaction &t, const std::function<int()> &work)
{
    db::TransactionScope scope(t, db::TransactionScope::Join);
    try {
        const int id = work();
        scope.commit();
        return id;
    } catch (const db::Abort &) {
        scope.rollback();
        throw;
    } catch (const std::exception &e) {
        // Rolled back before the error is shown.
        try {
            scope.rollback();
        } catch (...) {
        }
        ui::showException(e);
        return 0;
    }
}

// Steps 4.2 to 4.6 of both finders: the name, the searches by name, attach
// and create. subAccount is the resolved one.
int findByNameAttachOrCreate(db::Transaction &t, const QString &refColumn, const QString &ref, int subAccount,
    int partnerId, const QString &documentNo, const QString &givenName, bool create,
    bool searchWithoutSubAccount)
{
    const bool hasRef = !ref.trimmed().isEmpty();
    QString name = givenName;
    bool byName = true;
    if (givenName.trimmed().isEmpty()) {
        if (!documentNo.trimmed().isEmpty()) {
            name = QString::number(subAccount) + QLatin1Char('-') + documentNo;
        } else if (hasRef) {
            name = QString::number(subAccount) + QLatin1Char('-') + ref;
            byName = false;
        } else {
            return 0;
        }
    }
    const auto bindName = [&](db::SqlStatement &s) {
        s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
        if (s.params().FindParam(QStringLiteral("AK")))
            s.ParamByName(QStringLiteral("AK")).setAsInteger(subAccount);
    };
    int id = 0;
    if (byName && subAccount > 0)
        id = selectId(t,
            QStringLiteral("SELECT ARVE_ID FROM ARVE WHERE NIMI = :NIMI AND %1 IS NULL AND AKG_ID = 1 "
                           "AND ALLKONTO_NR = :AK")
                .arg(refColumn),
            bindName);
    if (byName && id <= 0 && searchWithoutSubAccount)
        id = selectId(t,
            QStringLiteral(
                "SELECT ARVE_ID FROM ARVE WHERE NIMI = :NIMI AND ALLKONTO_NR IS NULL AND %1 IS NULL")
                .arg(refColumn),
            bindName);
    if (id < 0) id = 0;

    const auto bindAll = [&](db::SqlStatement &s) {
        s.ParamByName(QStringLiteral("AK")).setAsInteger(subAccount);
        s.ParamByName(QStringLiteral("VIIDE")).setAsString(ref);
        if (s.params().FindParam(QStringLiteral("PART_ID")))
            s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
        if (s.params().FindParam(QStringLiteral("NIMI")))
            s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
        if (s.params().FindParam(QStringLiteral("ID"))) s.ParamByName(QStringLiteral("ID")).setAsInteger(id);
    };
    if (id > 0 && subAccount > 0 && hasRef) {
        execute(t,
            QStringLiteral("UPDATE ARVE SET AKG_ID = 1, ALLKONTO_NR = :AK%1, %2 = :VIIDE WHERE ARVE_ID = :ID")
                .arg(partnerId >= 1 ? QStringLiteral(", PART_ID = :PART_ID") : QString(), refColumn),
            bindAll);
    } else if (id == 0 && subAccount > 0 && hasRef && create) {
        id = selectId(
            t, QStringLiteral("SELECT GEN_ID(ARVE_ID_GEN, 1) FROM RDB$DATABASE"), [](db::SqlStatement &) {});
        execute(t,
            QStringLiteral("INSERT INTO ARVE(ARVE_ID, NIMI, AKG_ID, ALLKONTO_NR, %1%2) VALUES(:ID, :NIMI, 1, "
                           ":AK, :VIIDE%3)")
                .arg(refColumn, partnerId >= 1 ? QStringLiteral(", PART_ID") : QString(),
                    partnerId >= 1 ? QStringLiteral(", :PART_ID") : QString()),
            bindAll);
    }
    return id;
}

} // namespace

int TFinanceModule::FindOrCreateReferenceByCustomerRef(const QString &customerRef, int subAccount,
    int partnerId, const QString &documentNo, db::Transaction &transaction, const QString &name, bool create)
{
    const bool hasRef = !customerRef.trimmed().isEmpty();
    if (!hasRef && subAccount == 0 && partnerId == 0) return 0;
    return inReferenceTransaction(transaction, [&]() {
        if (hasRef) {
            // Any reference of the partners' group with this customer
            // reference, whatever its sub-account.
            const int id = selectId(transaction,
                QStringLiteral("SELECT ARVE_ID FROM ARVE WHERE KLIENDI_VIIDE = :VIIDE AND AKG_ID = 1"),
                [&](db::SqlStatement &s) {
                    s.ParamByName(QStringLiteral("VIIDE")).setAsString(customerRef);
                });
            if (id >= 1) return id;
        }
        const int ak = subAccount == 0 ? partnerSubAccount(*dm, partnerId, transaction) : subAccount;
        return findByNameAttachOrCreate(transaction, QStringLiteral("KLIENDI_VIIDE"), customerRef, ak,
            partnerId, documentNo, name, create, true);
    });
}

int TFinanceModule::FindOrCreateReferenceByPurchaseRef(const QString &purchaseRef, int subAccount,
    int partnerId, const QString &documentNo, db::Transaction &transaction, const QString &name, bool create)
{
    if (subAccount == 0 && partnerId == 0) return 0;
    return inReferenceTransaction(transaction, [&]() {
        const int ak = subAccount == 0 ? partnerSubAccount(*dm, partnerId, transaction) : subAccount;
        if (ak <= 0) return 0;
        if (!purchaseRef.trimmed().isEmpty()) {
            // A purchase reference is unique only within the supplier's
            // sub-account.
            const int id = selectId(transaction,
                QStringLiteral("SELECT ARVE_ID FROM ARVE WHERE OSTU_VIIDE = :VIIDE AND AKG_ID = 1 AND "
                               "ALLKONTO_NR = :AK"),
                [&](db::SqlStatement &s) {
                    s.ParamByName(QStringLiteral("VIIDE")).setAsString(purchaseRef);
                    s.ParamByName(QStringLiteral("AK")).setAsInteger(ak);
                });
            if (id >= 1) return id;
        }
        return findByNameAttachOrCreate(transaction, QStringLiteral("OSTU_VIIDE"), purchaseRef, ak, partnerId,
            documentNo, name, create, false);
    });
}

int TFinanceModule::FindOrCreateReference(const QString &purchaseRef, const QString &customerRef,
    int subAccount, int partnerId, const QString &documentNo, db::Transaction &transaction,
    const QString &name, bool create)
{
    const int d = FindOrCreateReferenceByPurchaseRef(
        purchaseRef, subAccount, partnerId, documentNo, transaction, name, create);
    const int c = !customerRef.trimmed().isEmpty() || d == 0 ? FindOrCreateReferenceByCustomerRef(
                      customerRef, subAccount, partnerId, documentNo, transaction, name, create)
                                                             : 0;
    if (d > 0 && (c == 0 || c == d)) return d;
    if (d == 0) return c > 0 ? c : 0;
    QString text
        = _(QStringLiteral("Hoiatus: arveviite otsing ei lahendu üheselt (ostuviide '%s', kliendiviide '%s', "
                           "partner '%s', dok.nr '%s')"));
    for (const QString &value : { purchaseRef, customerRef, QString::number(partnerId), documentNo }) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at >= 0) text.replace(at, 2, value);
    }
    ui::ShowMessage(text);
    return d;
}

void TFinanceModule::quArveBeforePost(db::DataSet &dataSet)
{
    if (dataSet.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger() != 0) return;
    if (!dataSet.FieldByName(QStringLiteral("KLIENDI_VIIDE"))->AsString().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Kliendi viide nõuab ka allkonto veeru täidetust!")));
    if (!dataSet.FieldByName(QStringLiteral("OSTU_VIIDE"))->AsString().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Ostuviide nõuab ka allkonto veeru täidetust!")));
}
