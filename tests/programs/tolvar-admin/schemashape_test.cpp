// One definition of each object: a table that the common and the company
// database both hold has the same columns in both, and every object of a
// database is made by exactly one of its scripts.

#include "platform/db/connection.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

using admin::DatabaseKind;

namespace
{

// Tables that both databases hold in shapes of their own on purpose: the
// common database keeps the general charts and their cash-flow, fixed-asset
// and equity classes, one per chart kind (KPLAAN_ID), a company database only
// its own chart and classes; the common currency register
// carries the quotation and period of use that a company's list has no use
// for; PART_KONT links persons to the companies of the installation in the
// common database and persons to partners in a company database. Every other
// table of both databases must have one shape.
const std::set<QString> OwnShapeInEach = {
    QStringLiteral("KONTOPLAAN"), QStringLiteral("K_TYYP"), QStringLiteral("K_KLASS"),
    QStringLiteral("RV_KLASS"), QStringLiteral("LUBATUD_RVK_D"), QStringLiteral("LUBATUD_RVK_K"),
    QStringLiteral("LDOK_SALDO_ARVUTUS"), QStringLiteral("POHIVARA_GRUPP"), QStringLiteral("VALUUTAD"),
    QStringLiteral("PART_KONT"), QStringLiteral("PV_KLASS"), QStringLiteral("OMAKAPIT_KLASS"),
    QStringLiteral("KONTEERINGUD"), // the common one names the chart kind a description is for
};

// Table -> column -> its type, length, precision, scale, nullability and
// whether it is computed, as the database stores them.
using TableColumns = std::map<QString, std::map<QString, QString>>;

TableColumns tableColumns(db::Database &database)
{
    TableColumns tables;
    const auto rows = testsupport::selectRows(database,
        QStringLiteral(
            "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE,\n"
            "  COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH),\n"
            "  COALESCE(F.RDB$FIELD_PRECISION, 0), COALESCE(F.RDB$FIELD_SCALE, 0),\n"
            "  COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), IIF(F.RDB$COMPUTED_BLR IS NULL, 0, 1)\n"
            "FROM RDB$RELATION_FIELDS RF\n"
            "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE\n"
            "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME\n"
            "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL"));
    for (const QVariantList &r : rows) {
        tables[r[0].toString()][r[1].toString()]
            = QStringLiteral("type %1/%2 length %3 precision %4 scale %5%6%7")
                  .arg(r[2].toInt())
                  .arg(r[3].toInt())
                  .arg(r[4].toInt())
                  .arg(r[5].toInt())
                  .arg(r[6].toInt())
                  .arg(r[7].toInt() ? QStringLiteral(" not null") : QString())
                  .arg(r[8].toInt() ? QStringLiteral(" computed") : QString());
    }
    return tables;
}

// What differs between the tables both databases hold, one line per column,
// leaving out the tables that keep shapes of their own.
QStringList shapeDrift(
    const TableColumns &common, const TableColumns &company, const std::set<QString> &ownShape)
{
    QStringList drift;
    for (const auto &[table, commonColumns] : common) {
        const auto other = company.find(table);
        if (other == company.end() || ownShape.count(table)) continue;
        std::set<QString> names;
        for (const auto &c : commonColumns)
            names.insert(c.first);
        for (const auto &c : other->second)
            names.insert(c.first);
        for (const QString &name : names) {
            const auto a = commonColumns.find(name);
            const auto b = other->second.find(name);
            const QString inCommon = a == commonColumns.end() ? QStringLiteral("missing") : a->second;
            const QString inCompany = b == other->second.end() ? QStringLiteral("missing") : b->second;
            if (inCommon != inCompany)
                drift << QStringLiteral("%1.%2: common %3, company %4").arg(table, name, inCommon, inCompany);
        }
    }
    return drift;
}

TableColumns columnsOfFresh(const testsupport::FreshDatabases &dbs, DatabaseKind kind)
{
    auto conn = dbs.connect(kind);
    TableColumns tables = tableColumns(*conn);
    conn->Disconnect();
    return tables;
}

} // namespace

TEST(SchemaShape, TablesOfBothDatabasesHaveOneShape)
{
    const testsupport::FreshDatabases dbs({ DatabaseKind::Common, DatabaseKind::Company });
    const TableColumns common = columnsOfFresh(dbs, DatabaseKind::Common);
    const TableColumns company = columnsOfFresh(dbs, DatabaseKind::Company);

    const QStringList drift = shapeDrift(common, company, OwnShapeInEach);
    EXPECT_TRUE(drift.isEmpty()) << drift.join(QLatin1Char('\n')).toStdString();

    // A table of its own shape that one database no longer holds leaves
    // the list; a stale entry would hide the next table of that name.
    for (const QString &table : OwnShapeInEach) {
        EXPECT_EQ(common.count(table), 1u) << table.toStdString();
        EXPECT_EQ(company.count(table), 1u) << table.toStdString();
    }
    // The comparison has something to compare: the shared registers.
    for (const char *table : { "TEH_LIIK", "DOK_TYYP", "PANGAD", "IMP_DEFS", "VAL_KURSS", "AKGRUPP" }) {
        EXPECT_EQ(common.count(QLatin1String(table)), 1u) << table;
        EXPECT_EQ(company.count(QLatin1String(table)), 1u) << table;
    }
}

// The comparison itself, on two small databases whose scripts differ in
// each way a copy drifts: length, nullability, scale, type, a column on one
// side only.
TEST(SchemaShape, ComparisonNamesEachDriftedColumn)
{
    testsupport::TempDir dir;
    const QString schema = dir.filePath(QStringLiteral("db"));
    const auto script = [&](const char *kind, const QByteArray &text) {
        QDir().mkpath(schema + QLatin1Char('/') + QLatin1String(kind));
        testsupport::writeAll(
            schema + QLatin1Char('/') + QLatin1String(kind) + QStringLiteral("/010_t.sql"), text);
    };
    script("common",
        "CREATE TABLE T (A VARCHAR(10) NOT NULL, B INTEGER, C NUMERIC(9,2), D CHAR(3), F SMALLINT, G DATE);\n"
        "CREATE TABLE SAME (X INTEGER NOT NULL, Y VARCHAR(5));\n"
        "CREATE TABLE ONLY_COMMON (X INTEGER);\n");
    script("company",
        "CREATE TABLE T (A VARCHAR(20) NOT NULL, B INTEGER NOT NULL, C NUMERIC(9,4), E INTEGER, F INTEGER, "
        "G DATE);\n"
        "CREATE TABLE SAME (X INTEGER NOT NULL, Y VARCHAR(5));\n");
    const auto columnsOf = [&](DatabaseKind kind) {
        const QString path = dir.filePath(admin::kindName(kind) + QStringLiteral(".fdb"));
        admin::createDatabase(kind, path, admin::Login(), schema);
        db::Database conn;
        admin::setupConnection(conn, path, admin::Login());
        conn.Connect();
        TableColumns tables = tableColumns(conn);
        conn.Disconnect();
        return tables;
    };
    const TableColumns common = columnsOf(DatabaseKind::Common);
    const TableColumns company = columnsOf(DatabaseKind::Company);

    QStringList drifted;
    for (const QString &line : shapeDrift(common, company, {}))
        drifted << line.section(QLatin1Char(':'), 0, 0);
    EXPECT_EQ(drifted,
        QStringList({ QStringLiteral("T.A"), QStringLiteral("T.B"), QStringLiteral("T.C"),
            QStringLiteral("T.D"), QStringLiteral("T.E"), QStringLiteral("T.F") }));
    EXPECT_TRUE(shapeDrift(common, company, { QStringLiteral("T") }).isEmpty());
}

namespace
{

// Object kind and name -> the scripts (as files on disk) of one database
// that make it, found in the scripts' text: plain statements and statements
// run through EXECUTE STATEMENT alike.
std::map<QString, QStringList> objectsMadeByScripts(DatabaseKind kind)
{
    static const QRegularExpression comment(
        QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression create(
        QStringLiteral("\\b(?:RE)?CREATE\\s+(?:OR\\s+ALTER\\s+)?(?:GLOBAL\\s+TEMPORARY\\s+)?"
                       "(TABLE|VIEW|PROCEDURE|FUNCTION|TRIGGER|EXCEPTION|SEQUENCE|GENERATOR|DOMAIN|ROLE|"
                       "(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX)\\s+\"?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    std::map<QString, QStringList> made;
    for (const QString &path : admin::schemaScripts(testsupport::schemaDir(), kind)) {
        const QString text = QString::fromUtf8(testsupport::readAll(path)).remove(comment);
        for (auto it = create.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            QString what = m.captured(1).toUpper().simplified().section(QLatin1Char(' '), -1);
            if (what == QLatin1String("GENERATOR")) what = QStringLiteral("SEQUENCE");
            made[what + QLatin1Char(' ') + m.captured(2).toUpper()] << QFileInfo(path).canonicalFilePath();
        }
    }
    return made;
}

QString scriptNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &p : paths)
        names << QDir(testsupport::schemaDir()).relativeFilePath(p);
    return names.join(QStringLiteral(", "));
}

} // namespace

TEST(SchemaShape, EachObjectIsMadeByOneScriptOfItsDatabase)
{
    std::map<DatabaseKind, std::map<QString, QStringList>> made;
    for (DatabaseKind kind : { DatabaseKind::Common, DatabaseKind::Company, DatabaseKind::Updates }) {
        made[kind] = objectsMadeByScripts(kind);
        EXPECT_FALSE(made[kind].empty());
        for (const auto &[object, scripts] : made[kind])
            EXPECT_EQ(scripts.size(), 1)
                << admin::kindName(kind).toStdString() << ": " << object.toStdString() << " is made by "
                << scriptNames(scripts).toStdString();
    }
    // A table of one shape in both databases comes from one file, which the
    // company folder links to.
    for (const auto &[object, scripts] : made[DatabaseKind::Common]) {
        const auto other = made[DatabaseKind::Company].find(object);
        if (!object.startsWith(QLatin1String("TABLE ")) || other == made[DatabaseKind::Company].end()
            || OwnShapeInEach.count(object.section(QLatin1Char(' '), 1)))
            continue;
        EXPECT_EQ(scripts, other->second)
            << object.toStdString() << ": " << scriptNames(scripts + other->second).toStdString();
    }
}

// A new database runs every script once: nothing there tests whether an
// object exists before making it.
TEST(SchemaShape, FreshScriptsMakeTheirObjectsPlainly)
{
    static const QRegularExpression dynamicDdl(
        QStringLiteral("EXECUTE\\s+STATEMENT\\s*\\(?\\s*'\\s*(CREATE|ALTER|RECREATE|DROP)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    for (DatabaseKind kind : { DatabaseKind::Common, DatabaseKind::Company, DatabaseKind::Updates }) {
        for (const QString &path : admin::schemaScripts(testsupport::schemaDir(), kind)) {
            const QString text = QString::fromUtf8(testsupport::readAll(path));
            EXPECT_FALSE(dynamicDdl.match(text).hasMatch()) << path.toStdString();
        }
    }
}
