/*
 * Exchanges partners and debtors' balances with an outside import library, passing values both
 * ways in a list of named variables. PartnerColumns gives the register columns that may be filled,
 * and ImportExtPartners takes them to fetch partners one transaction at a time and insert or
 * update each. ExportBalances picks the first balance kind the library can write and stores one
 * row for each query row. Both work in the entry module's transaction and return false only for a
 * missing session; a library without the needed support is a success with nothing done.
 */
#include "common/desktop/partnerimport.h"

#include "common/desktop/importlibrary.h"
#include "common/desktop/kannedesktop.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QRegularExpression>

namespace
{

const QString PartnerType = QStringLiteral("IDTT_EXT_PARTNER");

// The kinds of balance rows a library may take, in the order they are
// offered: the first it can write is the one it gets.
enum class BalanceKind { PerInvoice, PerPartner, Receipts };
const std::pair<const char *, BalanceKind> BalanceTypes[] = {
    { "IDTT_SALDOINFO_EXT_ARVE_ID", BalanceKind::PerInvoice },
    { "IDTT_SALDOINFO_EXT_PARTNER", BalanceKind::PerPartner },
    { "IDTT_LAEKINFO_EXT_ARVE_ID", BalanceKind::Receipts },
};

// Valid rows on the debtors' account whose reference came from outside.
// An invoice belongs to one partner, so grouping by the partner's outside
// id as well keeps one row per invoice and currency and gives the partner
// kind its customer code.
const char *const BalanceSql = "select A.EXT_ARVE_ID, R.VAL_KOOD, P.EXT_PART_ID,\n"
                               "  coalesce(sum(R.D_SUM_VAL), 0) - coalesce(sum(R.K_SUM_VAL), 0) as SALDO\n"
                               "from KANDE_READ R\n"
                               "join ARVE A on A.ARVE_ID = R.ARVE_ID\n"
                               "left join PARTNER P on P.PART_ID = A.PART_ID\n"
                               "where R.STATE = 0 and R.KONTO_NR = '171' and A.EXT_ARVE_ID is not null\n"
                               "group by A.EXT_ARVE_ID, R.VAL_KOOD, P.EXT_PART_ID";

// Takes credit sums alone, one row per invoice, date, document number and currency. ESITUS_SUM is
// applied to each entry row before the summing, not to the finished total.
const char *const ReceiptsSql = "select A.EXT_ARVE_ID, R.RES_KUUP, H.DOK_TEG_NR, R.VAL_KOOD,\n"
                                "  sum(R.K_SUM_VAL) as SUM_VAL, sum(ESITUS_SUM(R.RES_KUUP, R.VAL_KOOD, "
                                "'EUR', R.K_SUM_VAL)) as SUM_PVAL\n"
                                "from KANDE_READ R\n"
                                "join ARVE A on A.ARVE_ID = R.ARVE_ID\n"
                                "join KANDE_HEAD H on H.HEAD_ID = R.HEAD_ID\n"
                                "where R.STATE = 0 and R.KONTO_NR = '171' and A.EXT_ARVE_ID is not null\n"
                                "  and R.K_SUM_VAL is not null and R.K_SUM_VAL <> 0\n"
                                "group by A.EXT_ARVE_ID, R.RES_KUUP, H.DOK_TEG_NR, R.VAL_KOOD";

// Only plain column names are ever put into a statement.
bool plainColumnName(const QString &name)
{
    // Column names cannot be bound as parameters and are joined into the statement text, so they
    // have to pass this pattern. EXT_PART_ID passes; 1X and A-B do not, and such a column is left
    // out of the import.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return plain.match(name).hasMatch();
}

ContInpVar *addVar(ContInputList<ContInpVar> &list, const QString &name)
{
    auto *v = new ContInpVar(name);
    list.Insert(v, -1);
    return v;
}

} // namespace

namespace desktop
{

// The visible fields decide which columns the library may fill, so hiding one in the dataset also
// takes it out of the import. The dataset is left open or closed as it was found. The length of
// KOOD replaces the default only when it is above 0.
TPartnerColumns PartnerColumns(db::DataSet &partners)
{
    const bool wasOpen = partners.Active();
    if (!wasOpen) partners.Open();
    TPartnerColumns columns;
    for (int i = 0; i < partners.FieldCount(); ++i) {
        const db::Field *f = partners.Fields(i);
        if (f->Visible) columns.names << f->FieldName();
    }
    if (const db::Field *code = partners.FindField(QStringLiteral("KOOD")); code && code->Size() > 0)
        columns.codeLength = code->Size();
    if (!wasOpen) partners.Close();
    return columns;
}

bool ImportExtPartners(
    TdmKanneDesktop &k, TImportLibrary &library, TolvarImportSession session, const TPartnerColumns &columns)
{
    if (!session) return false;
    if ((library.TypeSupport(session, PartnerType) & TOLVAR_IMPORT_CAN_READ) == 0) return true;
    ContInputList<ContInpVar> list;
    for (const QString &name : columns.names)
        // The key and the kind are the register's own, never the library's.
        if (name != QLatin1String("PART_ID") && name != QLatin1String("TYYP_KOOD") && plainColumnName(name))
            addVar(list, name);

    // The flag is 1 for the first search and 0 for the later ones; continue also passes through
    // the step that clears it. A transaction whose variables cannot be read is passed over without
    // being confirmed.
    for (bool first = true; library.FindTransaction(session, PartnerType, QString(), first ? 1 : 0);
         first = false) {
        const bool given = library.GetVariables(session, PartnerType, QString(), list);
        // The list is emptied whatever the library answered.
        const auto clear = rtl::onScopeExit([&] { library.ClearVariables(list); });
        if (!given) continue;

        ContInpVar *extVar = list.FindObject(QStringLiteral("EXT_PART_ID"));
        const QString extId = extVar ? extVar->AsString().trimmed() : QString();
        // An empty outside id skips the search and gives 0, which means a new partner below. Such
        // a record is therefore inserted each time it is delivered.
        const int partId = extId.isEmpty() ? 0 : k.FindPartnerByExtID(extId, true);
        QStringList names;
        QList<QVariant> values;
        for (ContInpVar *v : list) {
            QString value = v->AsString().trimmed();
            if (v->GetName() == QLatin1String("KOOD")) {
                // A known partner keeps the code the register gave it.
                if (value.isEmpty() && partId == 0) value = extId;
                // With a code length of 10, a new partner without a code and with the outside id
                // CUST-0001234 gets CUST-00012. The cut applies to codes sent by the library as
                // well.
                value = value.left(columns.codeLength);
            }
            // Empty values are left out of the statement, so an update does not blank a column
            // that the library sent empty.
            if (value.isEmpty()) continue;
            names << v->GetName();
            values << value;
        }

        db::SqlStatement write(&k.trKanne);
        // The names and values lists run in parallel, and the index ties :V0, :V1 and so on to
        // them. Columns KOOD and NIMI give (PART_ID, KOOD, NIMI, TYYP_KOOD) with values (:PART_ID,
        // :V0, :V1, 1).
        if (partId == 0) {
            QStringList params;
            for (int i = 0; i < names.size(); ++i)
                params << QStringLiteral(":V%1").arg(i);
            write.setSQL(
                QStringLiteral("INSERT INTO PARTNER (PART_ID%1%2, TYYP_KOOD) VALUES (:PART_ID%3%4, 1)")
                    .arg(names.isEmpty() ? QString() : QStringLiteral(", "), names.join(QStringLiteral(", ")),
                        params.isEmpty() ? QString() : QStringLiteral(", "),
                        params.join(QStringLiteral(", "))));
            write.ParamByName(QStringLiteral("PART_ID"))
                .setValue(db::GenId(k.trKanne, QStringLiteral("PART_ID_GEN")));
        } else {
            // With no values left the UPDATE would have an empty SET part. There is nothing to
            // write, but the transaction is still confirmed to the library.
            if (names.isEmpty()) {
                library.ConfirmTransaction(session, PartnerType, 1);
                continue;
            }
            QStringList pairs;
            for (int i = 0; i < names.size(); ++i)
                pairs << names.at(i) + QStringLiteral(" = :V%1").arg(i);
            write.setSQL(QStringLiteral("UPDATE PARTNER SET %1 WHERE PART_ID = :PART_ID")
                             .arg(pairs.join(QStringLiteral(", "))));
            write.ParamByName(QStringLiteral("PART_ID")).setValue(partId);
        }
        for (int i = 0; i < values.size(); ++i)
            write.ParamByName(QStringLiteral("V%1").arg(i)).setValue(values.at(i));
        // The commit comes before the confirmation, so the library is not told of success for a
        // partner that failed to be saved. Each partner is committed by itself: an exception ends
        // the import but keeps the earlier ones. The commit also covers other work pending in this
        // transaction.
        k.trKanne.ensureStarted();
        write.ExecQuery();
        k.trKanne.CommitRetaining();
        library.ConfirmTransaction(session, PartnerType, 1);
    }
    return true;
}

bool ExportBalances(TdmKanneDesktop &k, TImportLibrary &library, TolvarImportSession session)
{
    if (!session) return false;
    const char *type = nullptr;
    BalanceKind kind = BalanceKind::PerInvoice;
    // The order of the table decides: a library that can write both the partner kind and the
    // receipts kind gets the partner kind.
    for (const auto &[name, k2] : BalanceTypes)
        if (library.TypeSupport(session, QLatin1String(name)) & TOLVAR_IMPORT_CAN_WRITE) {
            type = name;
            kind = k2;
            break;
        }
    if (!type) return true;

    db::SqlStatement rows(&k.trKanne);
    rows.setSQL(QLatin1String(kind == BalanceKind::Receipts ? ReceiptsSql : BalanceSql));
    k.trKanne.ensureStarted();
    rows.ExecQuery();
    if (rows.Eof()) {
        rows.Close();
        return true;
    }

    ContInputList<ContInpVar> list;
    ContInpVar *arve = addVar(list, QStringLiteral("ArveIdent"));
    // Variables that the chosen kind does not use stay null and are not put in the list. The row
    // loop tests these pointers instead of the kind, with kuupaev standing for all four receipts
    // variables.
    ContInpVar *saldo = kind != BalanceKind::Receipts ? addVar(list, QStringLiteral("Saldo")) : nullptr;
    ContInpVar *valuuta = addVar(list, QStringLiteral("Valuuta"));
    ContInpVar *klient
        = kind == BalanceKind::PerPartner ? addVar(list, QStringLiteral("KliendiKood")) : nullptr;
    ContInpVar *kuupaev = nullptr, *dokNr = nullptr, *summaVal = nullptr, *summaPVal = nullptr;
    if (kind == BalanceKind::Receipts) {
        kuupaev = addVar(list, QStringLiteral("Kuupaev"));
        dokNr = addVar(list, QStringLiteral("DokNr"));
        summaVal = addVar(list, QStringLiteral("SummaVal"));
        summaPVal = addVar(list, QStringLiteral("SummaPVal"));
    }
    // The same variables are filled again for each row, so each one in the list must be set on
    // every pass or it would carry the previous row's value.
    for (; !rows.Eof(); rows.Next()) {
        arve->SetText(rows.AsString(QStringLiteral("EXT_ARVE_ID")).trimmed());
        valuuta->SetText(rows.AsString(QStringLiteral("VAL_KOOD")).trimmed());
        // The balance is debit less credit: 100 debited and 40 credited gives 60. An invoice paid
        // in full comes out as 0 and is still sent.
        if (saldo) saldo->SetFloat(rows.AsFloat(QStringLiteral("SALDO")));
        if (klient) klient->SetText(rows.AsString(QStringLiteral("EXT_PART_ID")).trimmed());
        if (kuupaev) {
            kuupaev->SetDateTime(rtl::toDateTime(rows.AsDate(QStringLiteral("RES_KUUP"))));
            dokNr->SetText(rows.AsString(QStringLiteral("DOK_TEG_NR")).trimmed());
            summaVal->SetFloat(rows.AsFloat(QStringLiteral("SUM_VAL")));
            summaPVal->SetFloat(rows.AsFloat(QStringLiteral("SUM_PVAL")));
        }
        library.StoreRow(session, QLatin1String(type), QString(), list);
    }
    rows.Close();
    return true;
}

} // namespace desktop
