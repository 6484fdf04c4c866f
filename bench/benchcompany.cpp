#include "bench/benchcompany.h"

#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <iostream>
#include <stdexcept>

namespace benchcompany
{

namespace
{

// Raise it whenever the generated rows change, so that kept copies are made
// again.
constexpr int kDataVersion = 1;

const QString kFile = QStringLiteral("ben.fdb");

QString keptPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("company-1m.fdb"));
}

// The kept database is only as good as the schema it was made with: a
// changed procedure or index must reach the benches.
QString stamp()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &script :
        admin::schemaScripts(testsupport::schemaDir(), admin::DatabaseKind::Company)) {
        QFile file(script);
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + script.toStdString());
        hash.addData(QFileInfo(script).fileName().toUtf8());
        hash.addData(file.readAll());
    }
    return QStringLiteral("data %1 rows %2 schema %3")
        .arg(kDataVersion)
        .arg(kRows)
        .arg(QString::fromLatin1(hash.result().toHex().left(16)));
}

QString readStamp()
{
    QFile file(keptPath() + QStringLiteral(".stamp"));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

void setIndexes(companytest::Installation &site, bool active)
{
    site.companySql(kFile,
        QStringLiteral("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN\n"
                       "  FOR SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I\n"
                       "    WHERE I.RDB$RELATION_NAME = 'KANDE_READ'\n"
                       "      AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C\n"
                       "        WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME) INTO :N DO\n"
                       "    EXECUTE STATEMENT 'ALTER INDEX ' || :N || ' %1';\n"
                       "END")
            .arg(active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")));
}

// Everything goes in as one block per table on the server side: a row
// costs an insert and its index entries, nothing crosses the client.
void generate(companytest::Installation &site)
{
    site.companySql(kFile,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
            "  WHILE (I < %1) DO BEGIN\n"
            "    INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES (1000 + :I, 'Konto ' || (1000 + :I));\n"
            "    I = I + 1;\n"
            "  END\n"
            "END")
            .arg(kAccounts));
    site.companySql(kFile,
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) SELECT 'EUR', 'Euro' FROM RDB$DATABASE "
                       "WHERE NOT EXISTS (SELECT 1 FROM VALUUTAD WHERE VAL_KOOD = 'EUR')"));
    site.companySql(
        kFile, QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'USA dollar')"));
    site.companySql(
        kFile, QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('SEK', 'Rootsi kroon')"));
    // Daily rates that move a little, so that every day converts differently.
    site.companySql(kFile,
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE D INTEGER = 0; BEGIN\n"
            "  WHILE (D < 366) DO BEGIN\n"
            "    INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J)\n"
            "      VALUES ('USD', DATEADD(:D DAY TO DATE '%1-01-01'), 0.9 + MOD(:D, 17) / 1000e0, 1);\n"
            "    INSERT INTO VAL_KURSS (VAL_KOOD, KUUPAEV, KURSS_K, KURSS_J)\n"
            "      VALUES ('SEK', DATEADD(:D DAY TO DATE '%1-01-01'), 0.86 + MOD(:D, 13) / 1000e0, 10);\n"
            "    D = D + 1;\n"
            "  END\n"
            "END")
            .arg(kYear));
    // A million rows load far faster into a table whose indexes are built
    // afterwards than into twenty indexes kept up row by row; the indexes
    // behind constraints must stay. The heads keep theirs: the check that no
    // two valid entries share a number finds the number through them, and
    // without them every head read all the heads before it, which made the
    // company in hours instead of minutes.
    setIndexes(site, false);
    // Four rows a head: two debits balanced by two credits of the same
    // amounts. Every other head's first row goes to the busy account.
    site.companySql(kFile,
        QStringLiteral(
            "EXECUTE BLOCK AS\n"
            "DECLARE H INTEGER = 0; DECLARE J INTEGER; DECLARE NHEADS INTEGER = %1;\n"
            "DECLARE KUUP DATE; DECLARE ST INTEGER; DECLARE VAL VARCHAR(3); DECLARE KURSS DOUBLE PRECISION;\n"
            "DECLARE A NUMERIC(18,4); DECLARE B NUMERIC(18,4); DECLARE S NUMERIC(18,4);\n"
            "DECLARE KONTO INTEGER; DECLARE AK INTEGER; DECLARE REA INTEGER = 0;\n"
            "BEGIN\n"
            "  WHILE (H < NHEADS) DO BEGIN\n"
            "    KUUP = DATEADD(H * 365 / NHEADS DAY TO DATE '%2-01-01');\n"
            "    ST = IIF(MOD(H, 100) = 99, 1, 0);\n"
            "    VAL = CASE MOD(H, 10) WHEN 7 THEN 'USD' WHEN 8 THEN 'SEK' ELSE 'EUR' END;\n"
            "    KURSS = 1;\n"
            "    IF (VAL <> 'EUR') THEN\n"
            "      SELECT KURSS_K / KURSS_J FROM VAL_KURSS WHERE VAL_KOOD = :VAL AND KUUPAEV = :KUUP INTO "
            ":KURSS;\n"
            "    A = MOD(H * 7919, 99991) / 100.0 + 1;\n"
            "    B = MOD(H * 104729, 49999) / 100.0 + 0.55;\n"
            "    INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_KUUP, "
            "MAKSE_KUUP,\n"
            "        DOK_TYYP, TEH_LIIK, KANDE_SELGITUS, DOK_NR, VAL_KOOD, DOK_TEG_NR, DOK_TEG_NIMI, "
            "PVAL_KOOD)\n"
            "      VALUES (:H + 1, :H + 1 - :ST, 1, :ST, :KUUP, :KUUP, DATEADD(14 DAY TO :KUUP),\n"
            "        'ARVE', 'MUUK', 'Kanne ' || :H, :H + 1, :VAL, 'A-' || :H, 'Partner ' || MOD(:H, 997), "
            "'EUR');\n"
            "    J = 0;\n"
            "    WHILE (J < 4) DO BEGIN\n"
            "      KONTO = IIF(J = 0 AND MOD(H, 2) = 0, 1000, 1000 + MOD(H * 31 + J * 53 + H / 7, %3));\n"
            "      AK = IIF(KONTO BETWEEN 1100 AND 1119, MOD(H, 500) + 1, NULL);\n"
            "      S = IIF(MOD(J, 2) = 0, A, B);\n"
            "      REA = REA + 1;\n"
            "      INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, D_SUM, K_SUM,\n"
            "          D_SUM_VAL, K_SUM_VAL, REA_SELGITUS, STATE, PVAL_KOOD, KANDE_KUUP, KANDE_NR, "
            "VERSIOON,\n"
            "          DOK_KUUP, MAKSE_KUUP, DOK_TYYP, TEH_LIIK, DOK_NR, PROJEKT_ID)\n"
            "        VALUES (:REA, :H + 1, :KONTO, :AK, :VAL, IIF(:J < 2, :S, 0), IIF(:J < 2, 0, :S),\n"
            "          IIF(:J < 2, :S / :KURSS, 0), IIF(:J < 2, 0, :S / :KURSS), 'Rida ' || :J, :ST, 'EUR',\n"
            "          :KUUP, :H + 1 - :ST, 1, :KUUP, DATEADD(14 DAY TO :KUUP), 'ARVE', 'MUUK', :H + 1,\n"
            "          NULLIF(MOD(:H, 5), 0));\n"
            "      J = J + 1;\n"
            "    END\n"
            "    H = H + 1;\n"
            "  END\n"
            "END")
            .arg(kRows / 4)
            .arg(kYear)
            .arg(kAccounts));
    setIndexes(site, true);
    site.companySql(kFile, QStringLiteral("ALTER SEQUENCE REA_ID_GEN RESTART WITH %1").arg(kRows));
    site.companySql(kFile, QStringLiteral("ALTER SEQUENCE KAN_HEAD_ID_GEN RESTART WITH %1").arg(kRows / 4));
    site.companySql(
        kFile, QStringLiteral("UPDATE KANDE_NUMERDAJA SET VIIMANE_NR = %1 WHERE ID = 1").arg(kRows / 4));
    // Fresh statistics, as a company that has lived with its rows has them.
    site.companySql(kFile,
        QStringLiteral("EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN\n"
                       "  FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE RDB$RELATION_NAME IN "
                       "('KANDE_READ', 'KANDE_HEAD') INTO :N DO\n"
                       "    EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(:N);\n"
                       "END"));
}

void keep(const QString &made)
{
    const QString kept = keptPath();
    QFile::remove(kept);
    if (!QFile::copy(made, kept)) throw std::runtime_error("cannot keep " + kept.toStdString());
    QFile stampFile(kept + QStringLiteral(".stamp"));
    if (!stampFile.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the stamp");
    stampFile.write(stamp().toUtf8());
}

} // namespace

Company::Company()
{
    m_site.addCompany(QStringLiteral("BEN"), kFile);
    const QString work = m_site.companyPath(kFile);
    if (readStamp() != stamp()) {
        std::cerr << "Making the bench company of " << kRows << " entry rows in " << keptPath().toStdString()
                  << std::endl;
        QElapsedTimer clock;
        clock.start();
        generate(m_site);
        keep(work);
        std::cerr << "Made in " << clock.elapsed() / 1000.0 << " s" << std::endl;
    } else {
        QFile::remove(work);
        if (!QFile::copy(keptPath(), work)) throw std::runtime_error("cannot copy the kept company");
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
    }
    // A company's database has the engine's page cache; the templates' few
    // pages would send every report's page back to the file.
    m_site.useEngineCache(kFile);
    m_dm = m_site.openCompany(QStringLiteral("BEN"));
}

Company::~Company() = default;

QString Company::path() const
{
    return m_site.companyPath(kFile);
}

} // namespace benchcompany
