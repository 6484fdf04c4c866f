#include "common/finders/otsija.h"
#include "platform/db/params.h"
#include "platform/db/transaction.h"

namespace
{

// Closes the scratch statement however a text finder leaves.
struct CloseTextFinder {
    db::SqlStatement &sql;
    ~CloseTextFinder() { sql.Close(); }
};

// Bank files write account numbers without the grouping blanks people type.
QString importedAccountNumber(const QString &text)
{
    QString number = text;
    number.remove(QLatin1Char(' '));
    number.remove(QChar(0x00A0));
    return number;
}

} // namespace

int TdmOtsija::FindPartnerByExtID(const QString &text, db::Transaction &transaction, bool byExtId)
{
    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseTextFinder closing { quKavalOtsija };
    setScratchSql(byExtId ? QStringLiteral("select PART_ID from PARTNER where EXT_PART_ID = :TEKST")
                          : QStringLiteral("select PART_ID from PARTNER where KOOD = :TEKST"));
    quKavalOtsija.ParamByName(QStringLiteral("TEKST")).setAsString(text);
    quKavalOtsija.ExecQuery();
    return quKavalOtsija.Eof() || quKavalOtsija.IsNull(0) ? 0 : quKavalOtsija.AsInteger(0);
}

int TdmOtsija::FindOmaPangaKontoImp(
    const QString &number, db::Transaction &transaction, QString *bankName, bool allowChoose)
{
    const QString imported = importedAccountNumber(number);
    // One own account, by its id when given, whose imported number or IBAN
    // is the bank file's; 0 when none.
    const auto findImported = [&](int ownAccount) {
        transaction.ensureStarted();
        quKavalOtsija.Close();
        quKavalOtsija.setTransaction(&transaction);
        CloseTextFinder closing { quKavalOtsija };
        setScratchSql(QStringLiteral("select PANGAKONTOD.PKONTO_ID, PANGAD.PANGA_NIMI from PANGAKONTOD "
                                     "left join PANGAD on PANGAD.PANK_ID = PANGAKONTOD.PANK_ID where "
                                     "(PANGAKONTOD.PKONTO_NR_IMP = :NR_IMP or PANGAKONTOD.IBAN_IMP = "
                                     ":IBAN_IMP) and (:PKONTO_ID = 0 or PANGAKONTOD.PKONTO_ID = "
                                     ":PKONTO_ID)"));
        quKavalOtsija.ParamByName(QStringLiteral("NR_IMP")).setAsString(imported);
        quKavalOtsija.ParamByName(QStringLiteral("IBAN_IMP")).setAsString(imported);
        quKavalOtsija.ParamByName(QStringLiteral("PKONTO_ID")).setAsInteger(ownAccount);
        quKavalOtsija.ExecQuery();
        if (quKavalOtsija.Eof()) return 0;
        if (bankName) *bankName = quKavalOtsija.AsString(1).trimmed();
        return quKavalOtsija.AsInteger(0);
    };

    for (;;) {
        if (const int found = findImported(0); found != 0 || !allowChoose) return found;
        // The list lets the user enter the imported number on the right
        // account; it opens again until an account carries the number.
        int intKey = 0;
        QString name, extra1, extra2, extra3;
        const QString chosen = FindByKind(
            55, number, &transaction, intKey, name, true, false, extra1, extra2, extra3, nullptr, QString());
        if (chosen.isEmpty()) return 0;
        bool ok = false;
        const int ownAccount = chosen.toInt(&ok);
        if (ok && ownAccount != 0) {
            if (const int found = findImported(ownAccount); found != 0) return found;
        }
    }
}
