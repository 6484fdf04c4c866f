/*
 * Ties sub-accounts to partners in both directions over the link object FirLink.
 * SaveImportSubAccountMap asks the link for data on a sub-account and stores the code it answers
 * in IMP_AK_VAST. BindFirLinkAnswer registers the opposite way, in which the link calls
 * FindPartnerDataForSubAccount to have a record of fixed-width text fields filled from the partner
 * tables. When no partner is linked and the call is interactive, LinkPartnerToSubAccount lets the
 * user choose one and the search runs again. All of this shares trNameLookup by default, so each
 * step either joins a running transaction or commits in a way that leaves it usable.
 */
#include "common/dbcore/companylink.h"

#include "common/dbcore/financecompanies.h"
#include "common/dbcore/firlink.h"
#include "common/dbcore/maindata.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <algorithm>

namespace
{

// The sub-account group handed to the stored procedure. The SQL texts below carry the same 1 as a
// literal AKG_ID, so the two must change together.
constexpr int PartnerGroup = 1;

// Writes the text into field number (1 to 12), cut so that it fits with its
// terminating zero.
void PutField(char16_t *record, int fieldLength, int number, const QString &text)
{
    if (fieldLength <= 0) return;
    // Fields lie one after another without separators, and numbers start at 1. With a fieldLength
    // of 80, field 3 starts at 160, and a text of 100 characters is cut to 79 so that the zero
    // lands on the field's last place.
    char16_t *start = record + (number - 1) * fieldLength;
    const int length = std::min<int>(int(text.size()), fieldLength - 1);
    for (int i = 0; i < length; ++i)
        start[i] = char16_t(text.at(i).unicode());
    start[length] = u'\0';
}

} // namespace

void ClearFirDataRecord(char16_t *record, int fieldLength)
{
    // A missing record or a length without room is ignored. Otherwise the buffer must hold
    // FieldCount times fieldLength characters, counted in char16_t and not in bytes.
    if (!record || fieldLength <= 0) return;
    std::fill(record, record + TFirLink::FieldCount * fieldLength, u'\0');
}

void TFinanceCompaniesModule::BindFirLinkAnswer()
{
    // An answer that is already registered is kept, so this may be called before every use of the
    // link.
    if (!dm->FirLink || dm->FirLink->OwnerAnswer) return;
    // The callback holds this module's pointer, so the module must live as long as the link may
    // call it.
    dm->FirLink->OwnerAnswer = [this](const QString &importCode, int subAccount, const QString &name,
                                   char16_t *record, int fieldLength, bool interactive, int reportKind) {
        return FindPartnerDataForSubAccount(
            importCode, subAccount, name, record, fieldLength, interactive, reportKind);
    };
}

bool TFinanceCompaniesModule::SaveImportSubAccountMap(
    int subAccount, bool interactive, int reportKind, const QString &name)
{
    // Without an active link nothing is asked or stored, and the caller gets the same false as for
    // data not found.
    if (!dm->FirLink || !dm->FirLink->IsActive()) return false;
    BindFirLinkAnswer();
    // The start is attempted here only if none was tried before, so a failed start is not repeated
    // at each call.
    if (!dm->FirLink->StartTried()) dm->FirLink->Start(false);

    bool serves = false;
    std::int32_t callerValue = 0;
    // The link counts report kinds one higher than the caller does: reportKind 0 is asked for as
    // 1. If the check fails, serves is forced to false whatever the call left in it, and the
    // current kind stays unchanged.
    if (dm->FirLink->CheckReportKind(reportKind + 1, &callerValue, serves))
        dm->FirLink->CurrentReportKind = reportKind + 1;
    else
        serves = false;

    db::TransactionScope scope(trNameLookup, db::TransactionScope::Join);
    try {
        QString importCode;
        QString passedName = name;
        // The stored code and name are looked up only for a report kind the link serves. Otherwise
        // it is asked with an empty code and the caller's name.
        if (serves) {
            quNameLinkLookup.Close();
            quNameLinkLookup.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
            quNameLinkLookup.Open();
            // With several rows the last code that is not blank wins, and likewise the last name;
            // the two may come from different rows. The caller's name stays when no row has one.
            for (quNameLinkLookup.First(); !quNameLinkLookup.Eof(); quNameLinkLookup.Next()) {
                const QString code
                    = quNameLinkLookup.FieldByName(QStringLiteral("IMP_AK"))->AsString().trimmed();
                const QString akName
                    = quNameLinkLookup.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString().trimmed();
                if (!code.isEmpty()) importCode = code;
                if (!akName.isEmpty()) passedName = akName;
            }
            quNameLinkLookup.Close();
        }

        const bool found = dm->FirLink->FindData(importCode, subAccount, passedName, interactive);
        // The mapping is touched only when the data was found and the report kind is served; found
        // alone is still returned to the caller.
        if (found && serves) {
            const QString answered = dm->FirLink->field(0).trimmed();
            // The link numbers its fields from 0, so this is the first one. If the stored code
            // equals the answer, nothing is written.
            if (importCode.isEmpty() || answered != importCode) {
                db::SqlStatement account(&trNameLookup);
                account.setSQL(QStringLiteral(
                    "select first 1 KONTO_NR from KONTOPLAAN where AKG_ID = 1 order by KONTO_NR"));
                account.ExecQuery();
                // The lowest account number of group 1 goes with the mapping. If the group has no
                // account, KONTO_NR is stored as null.
                const QVariant accountNr = account.Eof() ? QVariant() : account.Value(0);
                account.Close();

                quLisaSeos.Close();
                if (importCode.isEmpty()) {
                    quLisaSeos.setSQL(QStringLiteral("insert into IMP_AK_VAST (ALLKONTO_NR, IMP_AK,  "
                                                     "KONTO_NR)  values (:ALLKONTO_NR, :IMP_AK, :KONTO_NR)"));
                } else {
                    // The old code is part of the condition, so other codes mapped to the same
                    // sub-account stay as they are. With a stored A1 and an answer of B2, only the
                    // A1 row becomes B2.
                    quLisaSeos.setSQL(
                        QStringLiteral("update IMP_AK_VAST set ALLKONTO_NR = :ALLKONTO_NR,  IMP_AK = "
                                       ":IMP_AK,  KONTO_NR = :KONTO_NR  "
                                       "where IMP_AK = :OLD_IMP_AK and ALLKONTO_NR = :OLD_ALLKONTO_NR"));
                    // These two parameters exist only in the update text, so they are set in this
                    // branch; the three below are common to both statements.
                    quLisaSeos.ParamByName(QStringLiteral("OLD_IMP_AK")).setAsString(importCode);
                    quLisaSeos.ParamByName(QStringLiteral("OLD_ALLKONTO_NR")).setAsInteger(subAccount);
                }
                quLisaSeos.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
                quLisaSeos.ParamByName(QStringLiteral("IMP_AK")).setAsString(answered);
                quLisaSeos.ParamByName(QStringLiteral("KONTO_NR")).setValue(accountNr);
                quLisaSeos.ExecSQL();
            }
        }
        // The link is stored also in a transaction found running; retaining
        // keeps that one running for its owner.
        if (scope.ownsTransaction())
            scope.commit();
        else
            trNameLookup.CommitRetaining();
        return found;
    } catch (...) {
        // The lookup may have failed halfway through its rows, so it is closed before the error
        // goes on to the caller.
        quNameLinkLookup.Close();
        throw;
    }
}

bool TFinanceCompaniesModule::FindPartnerDataForSubAccount(const QString &, int subAccount,
    const QString &name, char16_t *record, int fieldLength, bool interactive, int)
{
    // Sub-account 0 stands for none here, and the record is left untouched.
    if (subAccount == 0) return false;
    db::TransactionScope scope(trNameLookup, db::TransactionScope::Join);
    try {
        bool found = false;
        bool linkTried = false;
        // Runs at most twice: once for an existing link and, after the user has chosen a partner,
        // once more to read the new one.
        for (;;) {
            // The text is set on each pass because the same statement object also runs the contact
            // query below.
            sqlLookupOtsija.setSQL(QStringLiteral("select P.PART_ID, P.KOOD, P.FULL_NAME, P.AADR, "
                                                  "P.POSTAADR, P.JUHT_NIMI, P.JUHT_PERE, P.TEL, P.FAX,\n"
                                                  "  P.E_POST, P.RAAMV_NIMI, P.RAAMV_PERE\n"
                                                  "from PART_AK_VAST V\n"
                                                  "join PARTNER P on P.PART_ID = V.PART_ID\n"
                                                  "where V.ALLKONTO_NR = :ALLKONTO_NR and V.AKG_ID = 1"));
            sqlLookupOtsija.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
            sqlLookupOtsija.ExecQuery();
            found = !sqlLookupOtsija.Eof();
            if (found) {
                // Fields 4 and 5 are not filled below, and field 11 only under a condition, so old
                // content has to go first. When no partner is found the record keeps what it held.
                ClearFirDataRecord(record, fieldLength);
                // The key is taken while the row is still open, since the statement is closed and
                // reused for the contacts.
                const int partnerId = sqlLookupOtsija.AsInteger(QStringLiteral("PART_ID"));
                QString address = db::col::text(sqlLookupOtsija, "POSTAADR");
                // The postal address is preferred; a blank one gives way to AADR.
                if (address.trimmed().isEmpty()) address = db::col::text(sqlLookupOtsija, "AADR");
                PutField(record, fieldLength, 1, db::col::text(sqlLookupOtsija, "KOOD"));
                PutField(record, fieldLength, 2, db::col::text(sqlLookupOtsija, "FULL_NAME"));
                PutField(record, fieldLength, 3, address);
                PutField(record, fieldLength, 6,
                    db::col::text(sqlLookupOtsija, "JUHT_NIMI") + QLatin1Char(' ')
                        + db::col::text(sqlLookupOtsija, "JUHT_PERE"));
                PutField(record, fieldLength, 7, db::col::text(sqlLookupOtsija, "TEL"));
                PutField(record, fieldLength, 8, db::col::text(sqlLookupOtsija, "FAX"));
                PutField(record, fieldLength, 9, db::col::text(sqlLookupOtsija, "E_POST"));
                PutField(record, fieldLength, 10,
                    db::col::text(sqlLookupOtsija, "RAAMV_NIMI") + QLatin1Char(' ')
                        + db::col::text(sqlLookupOtsija, "RAAMV_PERE"));
                sqlLookupOtsija.Close();

                // Field 11 stays empty in a database with neither warehouse nor contracts.
                if (dm->UsesWarehouse || dm->HasContracts) {
                    sqlLookupOtsija.setSQL(QStringLiteral("select I.KOGUNIMI, K.TEL, K.TEL2\n"
                                                          "from PART_KONT K\n"
                                                          "join ISIKUD_VIEW I on I.ISIK_ID = K.ISIK_ID\n"
                                                          "where K.PART_ID = :PART_ID\n"
                                                          "order by K.PK_ID"));
                    sqlLookupOtsija.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
                    sqlLookupOtsija.ExecQuery();
                    QStringList contacts;
                    while (!sqlLookupOtsija.Eof()) {
                        QString entry = db::col::text(sqlLookupOtsija, "KOGUNIMI");
                        QString phone = db::col::text(sqlLookupOtsija, "TEL");
                        // The second number stands in only when TEL is null. A contact with both
                        // numbers shows TEL alone, and one with neither shows just the name.
                        if (sqlLookupOtsija.IsNull(QStringLiteral("TEL")))
                            phone = db::col::text(sqlLookupOtsija, "TEL2");
                        if (!sqlLookupOtsija.IsNull(QStringLiteral("TEL"))
                            || !sqlLookupOtsija.IsNull(QStringLiteral("TEL2")))
                            entry += QLatin1Char(' ') + phone;
                        contacts << entry;
                        sqlLookupOtsija.Next();
                    }
                    sqlLookupOtsija.Close();
                    // All contacts share one field, in the order of PK_ID, so a long list loses
                    // its end to the field length.
                    PutField(record, fieldLength, 11, contacts.join(QStringLiteral(", ")));
                }
                break;
            }
            sqlLookupOtsija.Close();
            // One question to the user is enough: linkTried ends the loop if the second pass finds
            // nothing either.
            if (!interactive || linkTried) break;
            linkTried = true;
            // The link is made in the transaction this search reads in, so the next pass sees it.
            // A result of 0 means that no partner was chosen or the change was declined.
            if (LinkPartnerToSubAccount(subAccount, name, &trNameLookup) <= 0) break;
        }
        scope.commit();
        return found;
    } catch (...) {
        if (sqlLookupOtsija.Open()) sqlLookupOtsija.Close();
        throw;
    }
}

int TFinanceCompaniesModule::LinkPartnerToSubAccount(
    int subAccount, const QString &name, db::Transaction *transaction)
{
    db::Transaction &t = transaction ? *transaction : trNameLookup;
    int partnerId = 0;
    QString partnerName;
    // A missing hook, a cancelled choice and a partner number that is not positive all end alike,
    // with 0 and nothing written.
    if (!ChoosePartnerHook || !ChoosePartnerHook(name, &t, partnerId, partnerName) || partnerId <= 0)
        return 0;

    t.ensureStarted();
    db::SqlStatement sql(&t);
    sql.setSQL(
        QStringLiteral("select ALLKONTO_NR from PART_AK_VAST where PART_ID = :PART_ID and AKG_ID = 1"));
    sql.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    sql.ExecQuery();
    // The value -1 marks a partner without a link, so that a stored sub-account 0 still counts as
    // one.
    const int current = sql.Eof() ? -1 : sql.AsInteger(0);
    sql.Close();

    // Only moving a partner needs consent. One linked to 120 and now chosen for 135 raises the
    // question; one without a link, or already on 135, goes straight on.
    if (current >= 0 && current != subAccount) {
        // A sub-account number can occur under several accounts, so the name is taken from the
        // lowest account of the group.
        sql.setSQL(QStringLiteral("select first 1 A.ALLKONTO_NIMI from ALLKONTOD A\n"
                                  "join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR and K.AKG_ID = 1\n"
                                  "where A.ALLKONTO_NR = :ALLKONTO_NR\n"
                                  "order by A.KONTO_NR"));
        sql.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(current);
        sql.ExecQuery();
        const QString currentName = sql.Eof() ? QString() : sql.AsString(0).trimmed();
        sql.Close();
        // The values fill the places in the order listed: partner, current number and name, then
        // new number and name. A translation must keep that order.
        const QString question = _(QStringLiteral("HOIATUS:")) + QLatin1Char(' ')
            + _(QStringLiteral("Kui Sa ei ole endas päris kindel, siis ära edasi tee!"))
            + QStringLiteral("\r\n\r\n")
            + FillPlaces(
                _(QStringLiteral("Valitud partner '%s' on seotud allkontoga %d : %s\r\n\r\nKas seostame "
                                 "hoopis allkontoga %d : %s ?")),
                { partnerName, QString::number(current), currentName, QString::number(subAccount), name });
        if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), question, ui::mbYesNo)
            != ui::mrYes)
            return 0;
    }

    sql.setSQL(
        QStringLiteral("execute procedure LISA_PARANDA_PART_AK_SEOS(:PART_ID, :AKG_ID, :ALLKONTO_NR)"));
    sql.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
    sql.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(PartnerGroup);
    sql.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
    sql.ExecQuery();
    // The link is permanent from here on, along with anything else pending in the caller's
    // transaction. Retaining leaves that transaction running, which the repeated search in
    // FindPartnerDataForSubAccount relies on.
    t.CommitRetaining();
    return partnerId;
}
