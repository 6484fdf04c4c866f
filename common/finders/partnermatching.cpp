/*
 * Finds, and where needed creates, the sub-account numbers that stand for partners and bank
 * accounts. A partner's number comes first from its stored link in PART_AK_VAST and then from a
 * name match that must be unambiguous; AddPartnerAllkonto builds on that search and asks for a new
 * number only when it returns -1. The search by typed text goes through AddPartnerAllkonto when
 * Main->UsePersons is set, and through a list of sub-accounts otherwise. The statements belong to
 * TdmOtsija and are reused between calls, so they are closed and given the caller's transaction
 * before use and closed again on leaving.
 */
#include "common/dbcore/accounts.h"
#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/finders/partnerlinks.h"
#include "common/finders/personlinks.h"
#include "common/shell/language.h"
#include "platform/db/params.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

namespace
{

// Closes the statement however the matching leaves.
struct CloseMatching {
    // Held by reference, so the statement must outlive the guard. A return value read from the
    // statement is computed before the destructor closes it.
    db::SqlStatement &sql;
    ~CloseMatching() { sql.Close(); }
};

// The sub-account name S against the partner's name N and legal form F,
// upper-cased under the connection's collation: the name alone, or with the
// legal form before or after it, apart by one or two characters or run
// together.
QString nameMatchSql(const QString &collate)
{
    // The collation clause goes inside upper(), after the column, so both sides of a comparison
    // are folded under the same rules. Without a clause the result is plain upper(partner.nimi).
    const auto up = [&](const char *column) {
        return QStringLiteral("upper(%1%2)")
            .arg(QLatin1String(column), collate.isEmpty() ? QString() : QLatin1Char(' ') + collate);
    };
    const QString s = up("allkontod.allkonto_nimi");
    const QString n = up("partner.nimi");
    const QString f = up("partner.omvorm");
    // In LIKE, _ stands for exactly one character. With the name KASK and the form OÜ, the
    // patterns accept "KASK OÜ", "OÜ KASK", "KASK, OÜ" and "KASKOÜ", also inside a longer text;
    // only the first condition needs the whole name to be equal. A NULL legal form makes every
    // pattern NULL, so such a partner matches by the equal name alone.
    const QStringList conditions = {
        s + QStringLiteral(" = ") + n,
        s + QStringLiteral(" like '%' || ") + n + QStringLiteral(" || '_' || ") + f
            + QStringLiteral(" || '%'"),
        s + QStringLiteral(" like '%' || ") + f + QStringLiteral(" || '_' || ") + n
            + QStringLiteral(" || '%'"),
        s + QStringLiteral(" like '%' || ") + n + QStringLiteral(" || '__' || ") + f
            + QStringLiteral(" || '%'"),
        s + QStringLiteral(" like '%' || ") + f + QStringLiteral(" || '__' || ") + n
            + QStringLiteral(" || '%'"),
        s + QStringLiteral(" like '%' || ") + n + QStringLiteral(" || ") + f + QStringLiteral(" || '%'"),
        s + QStringLiteral(" like '%' || ") + f + QStringLiteral(" || ") + n + QStringLiteral(" || '%'"),
    };
    // Distinct folds one name held on several accounts into a single row, so the rows the caller
    // counts are different names.
    return QStringLiteral(
               "select distinct allkonto_nimi from allkontod join kontoplaan on kontoplaan.konto_nr = "
               "allkontod.konto_nr join partner on partner.TYYP_KOOD=1 and (")
        + conditions.join(QStringLiteral(" or "))
        + QStringLiteral(") where kontoplaan.akg_id = 1 and part_id = :part_id");
}

} // namespace

// With linkOnly only the stored link counts. Otherwise the partner must match exactly one
// sub-account name, and that name exactly one number; none or several at either step give -1.
// Nothing is written here: a number found by name does not become a link.
int TdmOtsija::FindPartneriAllkonto(int partnerId, db::Transaction &transaction, bool linkOnly)
{
    transaction.ensureStarted();
    {
        db::SqlStatement &link = sqlLeiaPartneriAllkonto;
        link.Close();
        link.setTransaction(&transaction);
        CloseMatching closing { link };
        // A partner may be linked in several sub-account groups; its own
        // sub-account is the one of the partners' group 1.
        if (link.SQL().isEmpty())
            link.setSQL(QStringLiteral(
                "select ALLKONTO_NR from PART_AK_VAST where PART_ID = :PART_ID and AKG_ID = 1"));
        link.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
        link.ExecQuery();
        // A link row with a NULL number counts as no link, and the search goes on by name.
        if (!link.Eof() && !link.IsNull(0)) return link.AsInteger(0);
    }
    if (linkOnly) return -1;

    // The text is built on the first call and kept; later calls change only the transaction and
    // the parameter.
    if (quPartAKNimi.SQL().isEmpty()) quPartAKNimi.setSQL(nameMatchSql(GetDbCollateClause(Main->dbFirma)));
    quPartAKNimi.Close();
    quPartAKNimi.setTransaction(&transaction);
    QStringList names;
    {
        CloseMatching closing { quPartAKNimi };
        quPartAKNimi.ParamByName(QStringLiteral("part_id")).setAsInteger(partnerId);
        quPartAKNimi.ExecQuery();
        // Two different names already make the match ambiguous, so reading stops there.
        for (; !quPartAKNimi.Eof() && names.size() < 2; quPartAKNimi.Next())
            names << quPartAKNimi.AsString(0);
    }
    if (names.size() != 1) return -1;

    if (quPartAKNR.SQL().isEmpty())
        quPartAKNR.setSQL(
            QStringLiteral("select distinct allkontod.allkonto_nr from allkontod join kontoplaan on "
                           "kontoplaan.konto_nr = allkontod.konto_nr where kontoplaan.akg_id = 1 "
                           "and allkontod.allkonto_nimi = :allkonto_nimi"));
    quPartAKNR.Close();
    quPartAKNR.setTransaction(&transaction);
    CloseMatching closing { quPartAKNR };
    // The lookup uses the sub-account's own name, not the partner's, as the two may differ by the
    // legal form: partner KASK may have been matched to "KASK OÜ".
    quPartAKNR.ParamByName(QStringLiteral("allkonto_nimi")).setAsString(names.first().trimmed());
    quPartAKNR.ExecQuery();
    if (quPartAKNR.Eof()) return -1;
    // The number is read before Next moves off the row. A second row means the name has several
    // numbers: 120 alone gives 120, while 120 and 345 give -1.
    const int number = quPartAKNR.AsInteger(0);
    quPartAKNR.Next();
    return quPartAKNR.Eof() ? number : -1;
}

// Returns the partner's number after making sure of its row on the account, or -1 once an error
// has been shown. An empty account means the account of group 1. Only a newly issued number gets a
// link here, through AddPartAkSeos.
int TdmOtsija::AddPartnerAllkonto(int partnerId, const QString &account, db::Transaction &transaction)
{
    const int found = FindPartneriAllkonto(partnerId, transaction, false);
    QString target = account.trimmed();
    if (target.isEmpty()) target = accountOfGroup(1, &transaction);

    TPartnerData partner;
    int number = found;
    int result = 0;
    if (found != -1) {
        // The partner's number is one sub-account on every partner account,
        // but each account holds its own row of it: a partner made on the
        // receivables is posted to the payables the first time under the
        // same number, and the row is made then.
        if (Main->Accounts->GetAccountSubAccountGroup(target, &transaction) != 1) return found;
        // Reached only for accounts of group 1; for an account of another group the number has
        // been returned with no row added.
        GetPartnerData(partnerId, transaction, partner);
        result = Main->Accounts->AddSubAccount(found, target, partner.fullName.trimmed(), &transaction);
        if (result == 2) result = 0; // there already
    } else {
        GetPartnerData(partnerId, transaction, partner);
        // The number goes in as -1, and what the call leaves in it is both linked and returned.
        // The link waits for result 0, and result 2 stays an error here, unlike in the branch
        // above.
        result = Main->Accounts->GetNextSubAccountNumber(number, target, partner.fullName, &transaction);
        if (result == 0) AddPartAkSeos(number, partnerId, transaction, target);
    }
    // Result 0 alone returns a number. The other codes show their message and end in -1, so the
    // user has been told by the time the caller sees it.
    switch (result) {
    case 0:
        return number;
    case -1:
        ui::ShowError(_(QStringLiteral("Tundmatu konto")));
        break;
    case 2:
        ui::ShowError(_(QStringLiteral("Korduv allkonto väärtus")));
        break;
    default:
        ui::ShowError(_(QStringLiteral("Tundmatu viga allkonto lisamisel")));
        break;
    }
    return -1;
}

// An empty name on return means that nothing was chosen; number is then left as the caller set it,
// so the name has to be looked at first.
void TdmOtsija::FindPartnerAllkonto(
    const QString &text, db::Transaction &transaction, QString &name, int *number, const QString &account)
{
    if (Main->UsePersons) {
        const auto &choose = finders::NamedChoosers().ChoosePartner;
        if (!choose) finders::RaiseChooserNotAvailable(QStringLiteral("Partnerite nimekiri"));
        bool ok = false;
        // The chooser answers with the partner's id as text. An empty text, one that is not a
        // number, and 0 all count as no choice.
        const int partnerId = choose(text, &transaction).trimmed().toInt(&ok);
        if (!ok || partnerId == 0) {
            name.clear();
            return;
        }
        QString target = account.trimmed();
        if (target.isEmpty()) target = accountOfGroup(1, &transaction);
        const int subAccount = AddPartnerAllkonto(partnerId, target, transaction);
        TPartnerData partner;
        GetPartnerData(partnerId, transaction, partner);
        name = partner.fullName;
        // When AddPartnerAllkonto fails this is -1 although the name is filled.
        if (number) *number = subAccount;
        return;
    }
    QString target = account;
    if (target.trimmed().isEmpty()) target = accountOfGroup(1, &transaction);
    // The default account may be empty as well; the list is then not opened.
    if (target.trimmed().isEmpty()) {
        name.clear();
        return;
    }
    const auto &choose = finders::NamedChoosers().ChoosePartnerAllkontole;
    if (!choose) finders::RaiseChooserNotAvailable(QStringLiteral("Allkontode nimekiri"));
    int chosen = 0;
    QString chosenName;
    // The list fills local variables, so a cancelled choice or a chosen 0 does not reach the
    // caller's number.
    if (choose(text, target, &transaction, chosen, chosenName) && chosen != 0) {
        name = chosenName;
        if (number) *number = chosen;
    } else {
        name.clear();
    }
}

void TdmOtsija::AddPartAkSeos(
    int subAccount, int partnerId, db::Transaction &transaction, const QString &account)
{
    finders::AddPartAkSeos(subAccount, partnerId, transaction, account);
}

// The reverse of the link lookup in FindPartneriAllkonto, but with 0 for none instead of -1. The
// join to PARTNER leaves out links without a partner row. If several partners share the number,
// the first row read answers, in no set order.
int TdmOtsija::FindAllkontoPartner(int subAccount, db::Transaction &transaction)
{
    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseMatching closing { quKavalOtsija };
    setScratchSql(QStringLiteral("select PARTNER.PART_ID from PART_AK_VAST join PARTNER on "
                                 "PARTNER.PART_ID=PART_AK_VAST.PART_ID where PART_AK_VAST.AKG_ID=1 and "
                                 "PART_AK_VAST.ALLKONTO_NR=")
        + QString::number(subAccount));
    quKavalOtsija.ExecQuery();
    return quKavalOtsija.Eof() ? 0 : quKavalOtsija.AsInteger(0);
}

// Gives the sub-account of one of the firm's own bank accounts on the given account, or an empty
// string when the number is not an own account or the user chooses nothing. The own account is
// looked up first because that search uses the same scratch statement.
QString TdmOtsija::FindPankAllkonto(
    const QString &bankAccount, db::Transaction &transaction, const QString &account)
{
    const int ownAccount = FindOmaPangaKontoImp(bankAccount, transaction);
    if (ownAccount == 0) return QString();
    {
        // The inner block ends before the list opens, so the shared statement is closed by the
        // time FindByKind runs.
        quKavalOtsija.Close();
        quKavalOtsija.setTransaction(&transaction);
        CloseMatching closing { quKavalOtsija };
        setScratchSql(QStringLiteral("select ALLKONTO_NR from PANK_AK_VAST where KONTO_NR = :KONTO_NR and "
                                     "PKONTO_ID = :PKONTO_ID"));
        quKavalOtsija.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
        quKavalOtsija.ParamByName(QStringLiteral("PKONTO_ID")).setAsInteger(ownAccount);
        quKavalOtsija.ExecQuery();
        if (!quKavalOtsija.Eof()) {
            // Only a single link answers by itself. It is read before Next; if another row
            // follows, the choice goes to the user.
            const int linked = quKavalOtsija.AsInteger(0);
            quKavalOtsija.Next();
            if (quKavalOtsija.Eof()) return QString::number(linked);
        }
    }

    // No single link: the user decides once, and the pick answers from then on.
    int intKey = 0;
    QString context = account, name, extra1, extra2, extra3;
    const QString chosen = FindByKind(
        2, bankAccount, &transaction, intKey, name, true, false, extra1, extra2, extra3, &context, QString());
    bool ok = false;
    // A list closed without a choice leaves no number in the text; nothing is stored then.
    const int subAccount = chosen.toInt(&ok);
    if (!ok) return QString();
    quKavalOtsija.Close();
    CloseMatching closing { quKavalOtsija };
    // Matching covers all three columns, so choosing a combination that is already stored adds no
    // second row.
    setScratchSql(
        QStringLiteral("update or insert into PANK_AK_VAST (KONTO_NR, ALLKONTO_NR, PKONTO_ID) values "
                       "(:KONTO_NR, :ALLKONTO_NR, :PKONTO_ID) matching (KONTO_NR, ALLKONTO_NR, PKONTO_ID)"));
    quKavalOtsija.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    quKavalOtsija.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
    quKavalOtsija.ParamByName(QStringLiteral("PKONTO_ID")).setAsInteger(ownAccount);
    quKavalOtsija.ExecQuery();
    return QString::number(subAccount);
}

int TdmOtsija::FindAllkontoIsikud(
    int subAccount, int group, db::Transaction &transaction, int *version, int *state, QString *personName)
{
    return finders::FindAllkontoIsikud(subAccount, group, transaction, version, state, personName);
}

// Returns the PVV_PART_V_ID of the pairing for the bank's partner name in the group, 0 when no row
// matches. The optional outputs are written only from rows that were read.
int TdmOtsija::FindPvvPartnerAllkonto(const QString &bankName, db::Transaction &transaction, int group,
    int *usage, QString *subAccountName, int *subAccount)
{
    const QString trimmed = bankName.trimmed();
    const QString groupText = QString::number(group);
    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseMatching closing { quKavalOtsija };
    // The group condition on KONTOPLAAN sits in the join, and the right join keeps pairings whose
    // sub-account is gone from the group. Those rows come with NULL in ALLKONTO_NR_KONTROLL.
    setScratchSql(
        QStringLiteral("select DISTINCT PVV_PART_VAST.PVV_PART_V_ID, PVV_PART_VAST.ALLKONTO_NR, "
                       "PVV_PART_VAST.KASUTATUD,ALLKONTOD.ALLKONTO_NIMI, ALLKONTOD.ALLKONTO_NR AS "
                       "ALLKONTO_NR_KONTROLL, PVV_PART_VAST.PVV_PARTNER from ALLKONTOD join KONTOPLAAN on "
                       "KONTOPLAAN.KONTO_NR=ALLKONTOD.KONTO_NR and KONTOPLAAN.AKG_ID=")
        + groupText
        + QStringLiteral(
            " right join PVV_PART_VAST on ALLKONTOD.ALLKONTO_NR = PVV_PART_VAST.ALLKONTO_NR where "
            "FIRNIMICOMPARE_OMV(PVV_PART_VAST.PVV_PARTNER, ")
        + db::QuoteLiteral(trimmed) + QStringLiteral(", 2)=1")
        + QStringLiteral(" AND PVV_PART_VAST.AKG_ID = ") + groupText);
    quKavalOtsija.ExecQuery();
    // FIRNIMICOMPARE_OMV may let several rows through. An equal text, trimmed and upper-cased,
    // ends the loop, so "Kask OÜ" settles on "KASK OÜ"; without one the loop runs on to the last
    // row.
    const QString wanted = trimmed.toUpper();
    int pairing = 0;
    for (; !quKavalOtsija.Eof(); quKavalOtsija.Next()) {
        pairing = quKavalOtsija.AsInteger(0);
        const int number = quKavalOtsija.AsInteger(1);
        // Column 4 is the number as found in ALLKONTOD, column 1 the number stored in the pairing.
        // When they do not agree, subAccount becomes 0 but the pairing's id still counts as the
        // result.
        const bool exists = !quKavalOtsija.IsNull(4) && quKavalOtsija.AsInteger(4) == number;
        if (!exists) {
            if (subAccount) *subAccount = 0;
            continue;
        }
        if (subAccount) *subAccount = number;
        const QString name = quKavalOtsija.AsString(3);
        if (subAccountName) *subAccountName = name;
        if (usage) *usage = quKavalOtsija.AsInteger(2);
        if (wanted == name.trimmed().toUpper() || wanted == quKavalOtsija.AsString(5).trimmed().toUpper())
            break;
    }
    return pairing;
}
