// The general ledger module reads its rows itself when the filter allows it;
// every line it gives, with its columns' types, must be what PEARAAMAT_L
// gives for the same conditions.

#include "common/ledger/generalledgerdata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <QVariant>

namespace
{

// Amounts are kept as text and pasted into the SQL as written, so a value such as 20.005 reaches
// the database as that exact decimal and not as a rounded double. Account and currency are given
// bare because the INSERT adds their quotes.
struct Row {
    const char *account;
    const char *currency;
    const char *debit;
    const char *credit;
    const char *debitVal;
    const char *creditVal;
    const char *text; // SQL: a quoted text or NULL
};

// One head with its rows, the base currency given as SQL (a code or NULL).
QStringList entry(int headId, const char *date, int state, const char *baseCurrency, const QString &headText,
    const QList<Row> &rows)
{
    QStringList out;
    // The head's id also serves as entry number and document number. The last three values go in
    // with one arg call, which fills its markers in a single pass, so a percent sign in the head
    // text would not be taken for a marker. The head text and the base currency bring their own
    // quotes, which is what lets either be NULL.
    out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_TYYP, "
                          "DOK_NR, DOK_TEG_NR, DOK_TEG_NIMI, KANDE_SELGITUS, PVAL_KOOD) "
                          "VALUES (%1, %1, 1, %2, '%3', 'MEM', %1, 'A-%1', 'Partner %1', %4, %5)")
               .arg(headId)
               .arg(state)
               .arg(QLatin1String(date), headText, QLatin1String(baseCurrency));
    // Row ids follow from the head: entry 9 gets 91, 92, 93. Ten rows fit before the ids would run
    // into the next entry's, as entry 1 could use 11 to 20 and entry 2 starts at 21. An UPDATE in
    // makeCompanies relies on this numbering.
    int rowId = headId * 10;
    for (const Row &r : rows)
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, "
            "DOK_TYYP, PVAL_KOOD, KONTO_NR, VAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, "
            "REA_SELGITUS) VALUES (%1, %2, %3, %2, 1, '%4', 'MEM', %5, '%6', '%7', %8, %9, "
            "%10, %11, %12)")
                   .arg(++rowId)
                   .arg(headId)
                   .arg(state)
                   .arg(QLatin1String(date), QLatin1String(baseCurrency), QLatin1String(r.account),
                       QLatin1String(r.currency), QLatin1String(r.debit), QLatin1String(r.credit),
                       QLatin1String(r.debitVal), QLatin1String(r.creditVal))
                   .arg(QString::fromUtf8(r.text));
    // The row text is filled in last, so nothing in it is searched for markers afterwards, and it
    // is read as UTF-8 because some texts hold letters such as Ö.
    return out;
}

// Statements for the lookup tables, followed by one account row per number given. Callers start
// their list with these and append the entries after them.
QStringList chart(std::initializer_list<const char *> accounts)
{
    // The dollar is the one currency given a rate, dated before the earliest entry in either
    // company.
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EEK', 'Kroon')"),
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'Dollar')"),
        QStringLiteral("INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J) VALUES "
                       "('USD', '2010-01-01', 0.9, 1)"),
        QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEM', 'Memoriaal')"),
    };
    for (const char *account : accounts)
        out << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                   .arg(QLatin1String(account));
    return out;
}

// Makes an SQL literal of the text. An apostrophe inside is not doubled, so the text must hold
// none.
QString quoted(const QString &text)
{
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A dataset's columns and rows as text, each value with its type, amounts to
// the last bit.
QStringList contents(db::DataSet &ds)
{
    // The column lines come first, so a difference in name, type, size or scale shows even when
    // neither dataset has a row.
    QStringList out;
    for (int i = 0; i < ds.FieldCount(); ++i) {
        const db::Field *f = ds.Fields(i);
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(f->FieldName())
                   .arg(int(f->DataType()))
                   .arg(f->Size())
                   .arg(f->Scale());
    }
    // Starts from the first row wherever the cursor stood, and leaves the dataset at its end.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList cells;
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const QVariant v = ds.Fields(i)->Value();
            // Seventeen significant digits tell any two different doubles apart: 0.3 gives
            // 0.29999999999999999, while 0.1 + 0.2 gives 0.30000000000000004.
            const QString text
                = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
            // The type name keeps equal-looking values apart, int:5 from double:5. A missing value
            // is a bare NULL, which a text reading NULL cannot match since it would carry its type
            // in front.
            cells << (v.isValid() ? QString::fromLatin1(v.typeName()) + QLatin1Char(':') + text
                                  : QStringLiteral("NULL"));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Company GL: February 2024 with January in the opening, its first and last
// days and the day after; a corrected version; dollar rows; a row that is no
// whole cent; a base currency left empty; texts of the row, of the head, of
// both (too long together), of neither, and with blanks around them; rows
// stored out of the ledger's order, one without an entry number. 5000
// has rows only before February, 4000 none. Company GK has a kroon row
// before the euro.
class LedgerLines : public companytest::CompanySuite<LedgerLines>
{
public:
    static void makeCompanies()
    {
        QStringList gl = chart({ "1000", "1100", "2000", "3000", "4000", "5000" });
        // Dated before February, so with a start of 1 February these rows can count only towards
        // what precedes the period: 100 in debit on account 1000 and 107.5 in credit on 3000.
        gl << entry(1, "2024-01-15", 0, "'EUR'", quoted(QStringLiteral("Algus")),
            { { "1000", "EUR", "100", "0", "100", "0", "NULL" },
                { "3000", "EUR", "0", "100", "0", "100", "NULL" },
                { "5000", "EUR", "7.5", "0", "7.5", "0", "'Ainult jaanuaris'" },
                { "3000", "EUR", "0", "7.5", "0", "7.5", "NULL" } });
        gl << entry(2, "2024-02-01", 0, "'EUR'", quoted(QStringLiteral("Kanne 2")),
            { { "1000", "EUR", "20.005", "0", "20.005", "0", "'Makse'" },
                { "2000", "EUR", "0", "20.005", "0", "20.005", "NULL" } });
        // The dollar rows hold different amounts in the two pairs of columns, 90 and 100, in line
        // with the rate of 0.9 from chart. Elsewhere both pairs are equal, so only these rows show
        // a mix-up between them.
        gl << entry(3, "2024-02-10", 0, "'EUR'", QStringLiteral("NULL"),
            { { "1100", "USD", "90", "0", "100", "0", "'  Dollarid  '" },
                { "3000", "USD", "0", "90", "0", "100", "''" } });
        // Two rows of one entry fall on the same account, so date and entry number alone do not
        // settle their order.
        gl << entry(4, "2024-02-10", 0, "'EUR'", quoted(QStringLiteral("   ")),
            { { "1000", "EUR", "1", "0", "1", "0", "'Esimene'" },
                { "1000", "EUR", "0", "2", "0", "2", "NULL" },
                { "3000", "EUR", "1", "0", "1", "0", "NULL" } });
        // The only entry with state 1. Its 999 is far larger than the other amounts, so a total
        // that wrongly took it in would stand out.
        gl << entry(5, "2024-02-15", 1, "'EUR'", quoted(QStringLiteral("Parandatud")),
            { { "1000", "EUR", "999", "0", "999", "0", "NULL" },
                { "3000", "EUR", "0", "999", "0", "999", "NULL" } });
        gl << entry(6, "2024-02-20", 0, "NULL", quoted(QStringLiteral("Õhtune kanne")),
            { { "1100", "EUR", "3", "0", "3", "0", "'Öö'" }, { "2000", "EUR", "0", "3", "0", "3", "NULL" } });
        // The two texts make 300 characters before anything is put between them. The pointer from
        // qPrintable lives until the end of this whole statement, and entry has copied the text by
        // then; do not move the row into a variable of its own.
        gl << entry(7, "2024-02-29", 0, "'EUR'", quoted(QString(100, QLatin1Char('b'))),
            { { "1000", "EUR", "0", "5.555", "0", "5.555",
                  qPrintable(quoted(QString(200, QLatin1Char('a')))) },
                { "3000", "EUR", "5.555", "0", "5.555", "0", "NULL" } });
        gl << entry(8, "2024-03-01", 0, "'EUR'", quoted(QStringLiteral("Märts")),
            { { "1000", "EUR", "1", "0", "1", "0", "NULL" }, { "3000", "EUR", "0", "1", "0", "1", "NULL" } });
        // Posted after March but dated in February: stored after the rows
        // that come after them in the ledger. One row has no entry number,
        // and one entry shares its day with entry 4 under a lower number.
        gl << entry(9, "2024-02-05", 0, "'EUR'", quoted(QStringLiteral("Hiljem sisestatud")),
            { { "1000", "EUR", "4", "0", "4", "0", "'Ilma numbrita'" },
                { "1000", "EUR", "6", "0", "6", "0", "NULL" },
                { "3000", "EUR", "0", "10", "0", "10", "NULL" } });
        // Row 91 is the first of entry 9, the debit of 4. Its head keeps number 9. The UPDATE has
        // to follow the entry's INSERTs, or it would find no row.
        gl << QStringLiteral("UPDATE KANDE_READ SET KANDE_NR = NULL WHERE REA_ID = 91");
        gl << entry(10, "2024-02-10", 0, "'EUR'", quoted(QStringLiteral("Sama päev")),
            { { "1000", "EUR", "0", "0.5", "0", "0.5", "NULL" },
                { "3000", "EUR", "0.5", "0", "0.5", "0", "NULL" } });
        // Only the rows are renumbered; the head stays 10. On account 1000 row 101 now has number
        // 3 and comes after rows 41 and 42 with number 4 in storage. On account 3000 it ties with
        // entry 3 in both date and number.
        gl << QStringLiteral("UPDATE KANDE_READ SET KANDE_NR = 3 WHERE HEAD_ID = 10");
        addCompany(
            { QStringLiteral("GL"), QStringLiteral("gl.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, gl });

        QStringList gk = chart({ "1000", "3000" });
        // The last day of 2010, so both GK cases, which start on 1 January 2011, have the kroons
        // before their period and the euros inside it.
        gk << entry(1, "2010-12-31", 0, "'EEK'", quoted(QStringLiteral("Kroonid")),
            { { "1000", "EEK", "156.466", "0", "156.466", "0", "NULL" },
                { "3000", "EEK", "0", "156.466", "0", "156.466", "NULL" } });
        gk << entry(2, "2011-01-03", 0, "'EUR'", quoted(QStringLiteral("Eurod")),
            { { "1000", "EUR", "20", "0", "20", "0", "NULL" },
                { "3000", "EUR", "0", "20", "0", "20", "NULL" } });
        addCompany(
            { QStringLiteral("GK"), QStringLiteral("gk.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, gk });
    }
};

TEST_F(LedgerLines, ModuleGivesTheProcedureLines)
{
    // Parameters a case does not list are never set by it, which is how the open ranges and
    // missing dates are expressed.
    struct Case {
        const char *company;
        const char *name;
        QList<std::pair<const char *, QVariant>> params;
    };
    const QDate feb1(2024, 2, 1), feb29(2024, 2, 29);
    const QList<Case> cases = {
        { "GL", "one account with its opening",
            { { "P_KUUP_ALG", feb1 }, { "P_KUUP_LOPP", feb29 }, { "P_KONTO_ALG", "1000" },
                { "P_KONTO_LOPP", "1000" } } },
        { "GL", "one account in euros",
            { { "P_KUUP_ALG", feb1 }, { "P_KUUP_LOPP", feb29 }, { "P_KONTO_ALG", "1000" },
                { "P_KONTO_LOPP", "1000" }, { "P_ESITUS_VAL", "EUR" } } },
        { "GL", "range in euros",
            { { "P_KUUP_ALG", feb1 }, { "P_KUUP_LOPP", feb29 }, { "P_KONTO_ALG", "1000" },
                { "P_KONTO_LOPP", "3000" }, { "P_ESITUS_VAL", "EUR" } } },
        { "GL", "whole chart", { { "P_KUUP_ALG", feb1 }, { "P_KUUP_LOPP", feb29 } } },
        { "GL", "range open at its start",
            { { "P_KUUP_ALG", feb1 }, { "P_KUUP_LOPP", feb29 }, { "P_KONTO_LOPP", "2000" } } },
        { "GL", "range open at its end",
            { { "P_KUUP_ALG", feb1 }, { "P_KUUP_LOPP", feb29 }, { "P_KONTO_ALG", "1100" } } },
        { "GL", "no start", { { "P_KUUP_LOPP", feb29 }, { "P_ESITUS_VAL", "EUR" } } },
        { "GL", "no end", { { "P_KUUP_ALG", feb1 } } },
        { "GL", "no dates", {} },
        { "GL", "end before start",
            { { "P_KUUP_ALG", QDate(2024, 2, 10) }, { "P_KUUP_LOPP", QDate(2024, 2, 5) } } },
        { "GL", "dates as text",
            { { "P_KUUP_ALG", "01.02.2024" }, { "P_KUUP_LOPP", "29.02.2024" }, { "P_KONTO_ALG", "1000" },
                { "P_KONTO_LOPP", "1000" } } },
        { "GL", "in dollars",
            { { "P_KUUP_ALG", feb1 }, { "P_KUUP_LOPP", feb29 }, { "P_ESITUS_VAL", "USD" } } },
        { "GL", "an account with no rows",
            { { "P_KUUP_ALG", feb1 }, { "P_KUUP_LOPP", feb29 }, { "P_KONTO_ALG", "4000" },
                { "P_KONTO_LOPP", "4000" } } },
        { "GK", "kroons in euros",
            { { "P_KUUP_ALG", QDate(2011, 1, 1) }, { "P_KUUP_LOPP", QDate(2011, 1, 31) },
                { "P_ESITUS_VAL", "EUR" } } },
        { "GK", "kroons as booked",
            { { "P_KUUP_ALG", QDate(2011, 1, 1) }, { "P_KUUP_LOPP", QDate(2011, 1, 31) } } },
    };
    // Cases of one company stand together, so each company is opened once; a case placed out of
    // its group would only cost another opening.
    QString openCompany;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (openCompany != QLatin1String(c.company)) {
            open(QString::fromLatin1(c.company));
            openCompany = QString::fromLatin1(c.company);
        }
        // A new module for each case, so that no parameter set by an earlier one remains.
        TdmPearaamat module;
        // Set ahead of the case's own parameters, so a case may still override them.
        module.SetParam(QStringLiteral("P_LEP_NULL"), 0);
        module.SetParam(QStringLiteral("P_PROJ_NULL"), 0);
        for (const auto &[name, value] : c.params)
            module.SetParam(QString::fromLatin1(name), value);
        db::Query &lines = *module.quPearaamat;
        lines.Open();

        // A plain query with the same SQL text gives the lines to compare with. It shares the
        // module's database and transaction, so both sides read the same state of the data.
        db::Query procedure(module.trAruTrans->DefaultDatabase(), module.trAruTrans.get());
        procedure.setSQL(lines.sqlText());
        // Values are taken from the module's query after it was opened, and for every name it has,
        // so both sides run with the same conditions even where the case set nothing.
        for (const QString &name : lines.params().names())
            procedure.ParamByName(name).setValue(lines.ParamByName(name).Value());
        procedure.Open();

        // Both sides are compared as one text, so the order of the lines counts as well as their
        // content. EXPECT lets the remaining cases run after a mismatch, and the trace names the
        // case that failed.
        EXPECT_EQ(contents(lines).join(QLatin1Char('\n')).toStdString(),
            contents(procedure).join(QLatin1Char('\n')).toStdString());
    }
}
