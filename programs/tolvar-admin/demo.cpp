#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/importlibs.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVariant>

#include <sys/stat.h>

namespace admin
{

namespace
{

// One row of a demo entry: account, debit, credit (in euros), explanation.
struct DemoRow {
    const char *account;
    double debit;
    double credit;
    const char *text;
};

// A posted journal entry of the demo. An entry with a correction is posted
// first with its rows, then corrected to the rows of the correction, so its
// history shows two versions.
struct DemoEntry {
    QDate date;
    int document;
    QString partner;
    QString text;
    QList<DemoRow> rows;
    QList<DemoRow> corrected;
};

struct DemoCompany {
    Company company;
    QList<QPair<QString, QString>> chart;
    // Columns of the company's FIRMAD row that opening the company reads:
    // its settings, module switches and record.
    QList<QPair<QString, QVariant>> settings;
    // Lock dates of its modules (FIR_LUKK): module number and last locked day.
    QList<QPair<int, QDate>> locks;
    QList<DemoEntry> entries;
};

struct DemoAccess {
    QString user;
    QString company;
    QString role;
    bool reader;
};

} // namespace

QList<QPair<QString, QString>> startingChart()
{
    return {
        { QStringLiteral("1000"), QStringLiteral("Kassa") },
        { QStringLiteral("1020"), QStringLiteral("Arvelduskonto") },
        { QStringLiteral("1200"), QStringLiteral("Nõuded ostjate vastu") },
        { QStringLiteral("1510"), QStringLiteral("Kaubad") },
        { QStringLiteral("2010"), QStringLiteral("Võlad tarnijatele") },
        { QStringLiteral("2210"), QStringLiteral("Käibemaksuvõlg") },
        { QStringLiteral("3000"), QStringLiteral("Osakapital") },
        { QStringLiteral("3300"), QStringLiteral("Eelmiste perioodide jaotamata kasum") },
        { QStringLiteral("4000"), QStringLiteral("Müügitulu") },
        { QStringLiteral("5000"), QStringLiteral("Kaubad, toore ja materjal") },
        { QStringLiteral("6000"), QStringLiteral("Mitmesugused tegevuskulud") },
        { QStringLiteral("7000"), QStringLiteral("Tööjõukulud") },
    };
}

QString startingChartId()
{
    return QStringLiteral("EE");
}

QString startingChartName()
{
    return QStringLiteral("Eesti üldine kontoplaan");
}

namespace
{

QList<QPair<QString, QString>> demoChart()
{
    return startingChart();
}

// What every demo company's row says about the company itself.
QList<QPair<QString, QVariant>> commonSettings()
{
    return {
        { QStringLiteral("RIIGI_KOOD"), QStringLiteral("EE") },
        { QStringLiteral("REGUL_RIIGI_KOOD"), QStringLiteral("EE") },
        { QStringLiteral("HALDUR"), QStringLiteral("ADMIN") },
        { QStringLiteral("KASUTA_FINANTS"), 3 },
        { QStringLiteral("KASUTA_RESK"), 1 },
        { QStringLiteral("KASUTAB_ARVEL_SALDOSID"), 1 },
        { QStringLiteral("PDF_EMAIL_LUBATUD"), 1 },
        { QStringLiteral("VIITE_NR_PIKKUS"), 10 },
        { QStringLiteral("MAKAEG"), 14 },
        { QStringLiteral("KONTOKL_KOHUST_RANGE_ALATES"), QDate(2024, 1, 1) },
        { QStringLiteral("ON_UNIKOOD"), 1 },
    };
}

// A month of a small trading company, after the locked years: a sale and
// a purchase with VAT, their payments through the bank, a cash sale and an
// expense whose amount was corrected.
QList<DemoEntry> demoEntries()
{
    return {
        { QDate(2025, 1, 6), 1001, QStringLiteral("Mets ja Põld OÜ"), QStringLiteral("Müügiarve nr 1001"),
            { { "1200", 1220, 0, "Arve ostjale" }, { "4000", 0, 1000, "Kaupade müük" },
                { "2210", 0, 220, "Käibemaks 22%" } },
            {} },
        { QDate(2025, 1, 8), 5521, QStringLiteral("Hulgiladu AS"), QStringLiteral("Ostuarve nr 5521"),
            { { "1510", 500, 0, "Kaupade ost" }, { "2210", 110, 0, "Sisendkäibemaks 22%" },
                { "2010", 0, 610, "Võlg tarnijale" } },
            {} },
        { QDate(2025, 1, 15), 12, QStringLiteral("Hulgiladu AS"), QStringLiteral("Tasutud ostuarve nr 5521"),
            { { "2010", 610, 0, "Arve tasumine" }, { "1020", 0, 610, "Pangast välja" } }, {} },
        { QDate(2025, 1, 17), 34, QStringLiteral("Eraisik"), QStringLiteral("Sularahamüük kassast"),
            { { "1000", 122, 0, "Kassasse" }, { "4000", 0, 100, "Kaupade müük" },
                { "2210", 0, 22, "Käibemaks 22%" } },
            {} },
        { QDate(2025, 1, 20), 13, QStringLiteral("Mets ja Põld OÜ"),
            QStringLiteral("Laekumine müügiarvelt nr 1001"),
            { { "1020", 1220, 0, "Pangale" }, { "1200", 0, 1220, "Arve tasutud" } }, {} },
        { QDate(2025, 1, 24), 14, QStringLiteral("Kontoritarbed OÜ"), QStringLiteral("Kontoritarbed"),
            { { "6000", 80, 0, "Paber ja kaustad" }, { "1020", 0, 80, "Pangast välja" } },
            { { "6000", 85.5, 0, "Paber ja kaustad" }, { "1020", 0, 85.5, "Pangast välja" } } },
    };
}

QList<DemoCompany> demoCompanies()
{
    return {
        {{QStringLiteral("DEMO1"), QStringLiteral("Demo Kaubandus"), QStringLiteral("OÜ"),
          QStringLiteral("DEMO1.fdb"), startingChartId()},
         demoChart(),
         commonSettings() + QList<QPair<QString, QVariant>>{
             {QStringLiteral("REGNR"), QStringLiteral("10000001")},
             {QStringLiteral("KMREGNR"), QStringLiteral("EE100000001")},
             {QStringLiteral("KMREG_KUUP"), QDate(2015, 1, 1)},
             {QStringLiteral("AADR"), QStringLiteral("Kaupmehe 1, 10114 Tallinn")},
             {QStringLiteral("EPOST"), QStringLiteral("info@demo-kaubandus.example")},
             {QStringLiteral("TELEFON"), QStringLiteral("+372 600 0001")},
             {QStringLiteral("JUHT_NIMI"), QStringLiteral("Anne")},
             {QStringLiteral("JUHT_PERE"), QStringLiteral("Administraator")},
             {QStringLiteral("RAAMV_NIMI"), QStringLiteral("Rein")},
             {QStringLiteral("RAAMV_PERE"), QStringLiteral("Raamatupidaja")},
             {QStringLiteral("KASUTA_LADU"), 1},
             {QStringLiteral("OTSEKORR_LUBATUD"), 1},
         },
         {{0, QDate(2022, 12, 31)}},
         demoEntries()},
        {{QStringLiteral("DEMO2"), QStringLiteral("Demo Teenused"), QStringLiteral("AS"),
          QStringLiteral("DEMO2.fdb"), startingChartId()},
         demoChart().mid(0, 8),
         commonSettings() + QList<QPair<QString, QVariant>>{
             {QStringLiteral("REGNR"), QStringLiteral("10000002")},
             {QStringLiteral("AADR"), QStringLiteral("Teenuse 2, 51004 Tartu")},
             {QStringLiteral("EPOST"), QStringLiteral("info@demo-teenused.example")},
             {QStringLiteral("JUHT_NIMI"), QStringLiteral("Rein")},
             {QStringLiteral("JUHT_PERE"), QStringLiteral("Raamatupidaja")},
             {QStringLiteral("KASUTA_PALK"), 1},
             {QStringLiteral("PALGAPERIOODI_ALGUS"), 1},
             {QStringLiteral("KASUTA_POHIVARA"), 1},
             {QStringLiteral("PV_AMORDI_PER"), 1},
         },
         {},
         {}},
    };
}

QList<User> demoUsers()
{
    return {
        { QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), QStringLiteral("Anne"),
            QStringLiteral("Administraator"), QString(), true, true, true },
        { QStringLiteral("RAAMAT"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("Rein"),
            QStringLiteral("Raamatupidaja"), QString(), false, true, false },
        { QStringLiteral("LUGEJA"), QStringLiteral("LUGEJA"), QStringLiteral("Liis"),
            QStringLiteral("Lugeja"), QString(), false, false, false },
    };
}

// The sign-in role of each user in the common database.
QList<QPair<QString, QString>> demoSignInRoles()
{
    return {
        { QStringLiteral("ADMIN"), QStringLiteral("ADMINN") },
        { QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT") },
        { QStringLiteral("LUGEJA"), QStringLiteral("ACCOUNTANT") },
    };
}

QList<DemoAccess> demoAccess()
{
    return {
        { QStringLiteral("ADMIN"), QStringLiteral("DEMO1"), QStringLiteral("ADMINN"), false },
        { QStringLiteral("ADMIN"), QStringLiteral("DEMO2"), QStringLiteral("ADMINN"), false },
        { QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"), QStringLiteral("ACCOUNTANT"), false },
        { QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO2"), QStringLiteral("ACCOUNTANT"), false },
        { QStringLiteral("LUGEJA"), QStringLiteral("DEMO1"), QStringLiteral("ACCOUNTANT"), true },
    };
}

// The settings and lock dates of a registered company, in the common
// database.
void fillCompanyRow(const QString &path, const DemoCompany &company)
{
    db::Database database;
    setupConnection(database, path, Login());
    database.Connect();
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    if (!company.settings.isEmpty()) {
        QStringList assignments;
        for (const auto &setting : company.settings)
            assignments << setting.first + QStringLiteral(" = :") + setting.first;
        s.setSQL(QStringLiteral("UPDATE FIRMAD SET %1 WHERE FIR_KOOD = :FIR_KOOD_")
                     .arg(assignments.join(QStringLiteral(", "))));
        for (const auto &[column, value] : company.settings)
            s.ParamByName(column).setValue(value);
        s.ParamByName(QStringLiteral("FIR_KOOD_")).setAsString(company.company.code);
        s.ExecQuery();
        s.Close();
    }
    s.setSQL(QStringLiteral(
        "UPDATE OR INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI, SELGITUS)\n"
        "VALUES (:FIR_KOOD, :MOODULI_ID, :LUKUS_KUNI, :SELGITUS) MATCHING (FIR_KOOD, MOODULI_ID)"));
    for (const auto &[module, date] : company.locks) {
        s.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(company.company.code);
        s.ParamByName(QStringLiteral("MOODULI_ID")).setAsInteger(module);
        s.ParamByName(QStringLiteral("LUKUS_KUNI")).setAsDate(date);
        s.ParamByName(QStringLiteral("SELGITUS")).setAsString(QStringLiteral("Aasta aruanne esitatud"));
        s.ExecQuery();
        s.Close();
    }
    scope.commit();
    database.Disconnect();
}

void fillCommon(const QString &path)
{
    const Login owner;
    {
        db::Database database;
        setupConnection(database, path, owner);
        database.Connect();
        db::Transaction t(&database);
        db::TransactionScope scope(t);
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral(
            "INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R) VALUES (:ID, :NIMI, 0)"));
        s.ParamByName(QStringLiteral("ID")).setAsString(startingChartId());
        s.ParamByName(QStringLiteral("NIMI")).setAsString(startingChartName());
        s.ExecQuery();
        s.Close();
        scope.commit();
        database.Disconnect();
    }
    for (const User &u : demoUsers())
        addUser(path, owner, u);
    const QList<DemoCompany> companies = demoCompanies();
    for (const DemoAccess &a : demoAccess()) {
        for (const DemoCompany &c : companies) {
            if (c.company.code == a.company)
                registerCompany(path, owner, c.company, a.user, a.role, a.reader);
        }
    }
    for (const DemoCompany &c : companies)
        fillCompanyRow(path, c);
    for (const auto &[user, role] : demoSignInRoles())
        grantRoles(path, owner, user, { role });
}

void writeDemoRows(db::Transaction &t, int headId, const QList<DemoRow> &rows)
{
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, "
        "K_SUM_VAL, REA_SELGITUS, STATE)\n"
        "SELECT NEXT VALUE FOR REA_ID_GEN, H.HEAD_ID, :KONTO_NR, 'EUR', 'EUR', :D_SUM, :K_SUM, "
        ":D_SUM, :K_SUM, :REA_SELGITUS, H.STATE FROM KANDE_HEAD H WHERE H.HEAD_ID = :HEAD_ID"));
    for (const DemoRow &r : rows) {
        s.ParamByName(QStringLiteral("HEAD_ID")).setAsInteger(headId);
        s.ParamByName(QStringLiteral("KONTO_NR")).setAsString(QString::fromLatin1(r.account));
        s.ParamByName(QStringLiteral("D_SUM")).setAsCurrency(r.debit);
        s.ParamByName(QStringLiteral("K_SUM")).setAsCurrency(r.credit);
        s.ParamByName(QStringLiteral("REA_SELGITUS")).setAsString(QString::fromUtf8(r.text));
        s.ExecQuery();
        s.Close();
    }
}

// The first result of a procedure that answers a head id; a refusal (no
// row, or a negative code) stops the demo rather than leaving it half made.
int headIdFrom(db::Transaction &t, const QString &sql, int argument)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    s.ParamByName(QStringLiteral("ARG")).setAsInteger(argument);
    s.ExecQuery();
    const int id = s.Eof() || s.IsNull(0) ? -5 : s.AsInteger(0);
    s.Close();
    if (id <= 0) throw AdminError(QStringLiteral("The demo entry was refused (%1): %2").arg(id).arg(sql));
    return id;
}

void postDemoHead(db::Transaction &t, int headId)
{
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("EXECUTE PROCEDURE POST_KANNE :HEAD_ID"));
    s.ParamByName(QStringLiteral("HEAD_ID")).setAsInteger(headId);
    s.ExecQuery();
    s.Close();
}

// The entries go through the company's own life-cycle procedures, as the
// entry module's would, under the accountant who keeps the books.
void postDemoEntries(
    const QString &path, const QString &user, const QString &role, const QList<DemoEntry> &entries)
{
    if (entries.isEmpty()) return;
    db::Database database;
    setupConnection(database, path, Login { user, QString(), role });
    database.Connect();
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement head(&t);
    head.setSQL(QStringLiteral(
        "UPDATE KANDE_HEAD SET KANDE_KUUP = :KUUP, DOK_KUUP = :KUUP, DOK_NR = :DOK_NR, KANDE_SELGITUS = "
        ":SELGITUS, PART_NIMI = :PART_NIMI, VAL_KOOD = 'EUR', PVAL_KOOD = 'EUR' WHERE HEAD_ID = :HEAD_ID"));
    for (const DemoEntry &e : entries) {
        const int headId = headIdFrom(t, QStringLiteral("SELECT HEAD_ID FROM UUS_KANNE(:ARG)"), 0);
        head.ParamByName(QStringLiteral("KUUP")).setAsDate(e.date);
        head.ParamByName(QStringLiteral("DOK_NR")).setAsInteger(e.document);
        head.ParamByName(QStringLiteral("SELGITUS")).setAsString(e.text);
        head.ParamByName(QStringLiteral("PART_NIMI")).setAsString(e.partner);
        head.ParamByName(QStringLiteral("HEAD_ID")).setAsInteger(headId);
        head.ExecQuery();
        head.Close();
        writeDemoRows(t, headId, e.rows);
        postDemoHead(t, headId);
        if (e.corrected.isEmpty()) continue;
        const int editId
            = headIdFrom(t, QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_KANNE_EMPTY(:ARG)"), headId);
        writeDemoRows(t, editId, e.corrected);
        postDemoHead(t, editId);
    }
    scope.commit();
    database.Disconnect();
}

void fillCompany(const QString &path, const DemoCompany &company)
{
    const Login owner;
    {
        db::Database database;
        setupConnection(database, path, owner);
        database.Connect();
        db::Transaction t(&database);
        db::TransactionScope scope(t);
        db::SqlStatement s(&t);
        s.setSQL(
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES (:KONTO_NR, :KONTO_NIMI)"));
        for (const auto &[nr, name] : company.chart) {
            s.ParamByName(QStringLiteral("KONTO_NR")).setAsString(nr);
            s.ParamByName(QStringLiteral("KONTO_NIMI")).setAsString(name);
            s.ExecQuery();
            s.Close();
        }
        scope.commit();
        database.Disconnect();
    }
    // The company connection runs under the role that the common database
    // names for the user, so the same role is granted here.
    for (const DemoAccess &a : demoAccess()) {
        if (a.company == company.company.code) grantRoles(path, owner, a.user, { a.role });
    }
    for (const DemoAccess &a : demoAccess()) {
        if (a.company == company.company.code && a.role == QLatin1String("ACCOUNTANT") && !a.reader) {
            postDemoEntries(path, a.user, a.role, company.entries);
            break;
        }
    }
}

// Builds a database under a temporary name and renames it when it is
// complete: a run that breaks off leaves no file that a later run would
// take for a finished database.
void buildDatabase(DatabaseKind kind, const QString &path, const QString &schemaDir,
    const std::function<void(const QString &)> &fill)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    try {
        createDatabase(kind, part, Login(), schemaDir);
        if (fill) fill(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        throw AdminError(QStringLiteral("Cannot rename %1 to %2").arg(part, path));
    }
}

} // namespace

bool writeIniSection(const QString &iniFile, const QString &section,
    const QList<QPair<QString, QString>> &values, bool privateFile)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QString text;
    {
        QFile f(iniFile);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                throw AdminError(QStringLiteral("Cannot read %1: %2").arg(iniFile, f.errorString()));
            text = QString::fromUtf8(f.readAll());
        }
    }
    const QString eol = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    auto isSection = [](const QString &l) {
        const QString t = l.trimmed();
        return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
    };
    // Section and key names compare without regard to case, as the
    // programs' ini reader does.
    int begin = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (isSection(t) && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0) {
            begin = i;
            break;
        }
    }
    if (begin < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']');
        begin = lines.size() - 1;
    }
    int end = begin + 1;
    while (end < lines.size() && !isSection(lines[end]))
        ++end;

    bool changed = false;
    for (const auto &[key, value] : values) {
        const QString wanted = key + QLatin1Char('=') + value;
        bool found = false;
        for (int i = begin + 1; i < end; ++i) {
            const int eq = lines[i].indexOf(QLatin1Char('='));
            if (eq < 0 || lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
            if (!found) {
                if (lines[i].mid(eq + 1) != value) {
                    lines[i] = wanted;
                    changed = true;
                }
                found = true;
            } else {
                // A second entry of the key would confuse a reader.
                lines.removeAt(i);
                --i;
                --end;
                changed = true;
            }
        }
        if (!found) {
            // After the last non-empty line of the section.
            int at = end;
            while (at > begin + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, wanted);
            ++end;
            changed = true;
        }
    }
    if (!changed) {
        // A file that holds a password is for its owner only.
        if (privateFile
            && (QFileInfo(iniFile).permissions()
                & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))) {
            if (!QFile::setPermissions(iniFile, ownerOnly))
                throw AdminError(QStringLiteral("Cannot make %1 readable for its owner only").arg(iniFile));
            return true;
        }
        return false;
    }

    QSaveFile out(iniFile);
    if (!out.open(QIODevice::WriteOnly))
        throw AdminError(QStringLiteral("Cannot write %1: %2").arg(iniFile, out.errorString()));
    // Mode 0600 before the first byte: the password is never readable by
    // others, not even for a moment.
    if (privateFile && ::fchmod(out.handle(), S_IRUSR | S_IWUSR) != 0)
        throw AdminError(QStringLiteral("Cannot make %1 readable for its owner only").arg(iniFile));
    out.write((lines.join(eol) + eol).toUtf8());
    if (!out.commit())
        throw AdminError(QStringLiteral("Cannot write %1: %2").arg(iniFile, out.errorString()));
    return true;
}

QString readIniValue(const QString &iniFile, const QString &section, const QString &key)
{
    QFile f(iniFile);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    bool inSection = false;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            inSection = t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

// What the demo databases were made from: the schema scripts and the demo's
// own data. A demo made from older scripts lacks what newer programs read,
// so it is made again rather than left half usable.
constexpr int kDemoDataVersion = 2;
const char kStampFile[] = "demo.stamp";

QByteArray demoStamp(const QString &schemaDir)
{
    QStringList files;
    QDirIterator it(schemaDir, { QStringLiteral("*.sql") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(kDemoDataVersion));
    const QDir base(schemaDir);
    for (const QString &f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) throw AdminError(QStringLiteral("Cannot read %1").arg(f));
        hash.addData(base.relativeFilePath(f).toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex();
}

DemoResult makeDemo(const QString &dir, const QString &iniFile, const QString &schemaDir)
{
    if (dir.trimmed().isEmpty()) throw AdminError(QStringLiteral("No demo folder given"));
    if (iniFile.trimmed().isEmpty()) throw AdminError(QStringLiteral("No ini file given"));
    const QString folder = QFileInfo(dir).absoluteFilePath();
    if (!QDir().mkpath(folder)) throw AdminError(QStringLiteral("Cannot create folder %1").arg(folder));
    const QString iniPath = QFileInfo(iniFile).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(iniPath).absolutePath()))
        throw AdminError(QStringLiteral("Cannot create folder of %1").arg(iniPath));

    DemoResult result;
    const QDir d(folder);
    const QString common = d.filePath(commonFileName());
    QStringList demoFiles { common, d.filePath(updatesFileName()) };
    for (const DemoCompany &c : demoCompanies())
        demoFiles << d.filePath(c.company.fileName);

    const QByteArray stamp = demoStamp(schemaDir);
    const QString stampPath = d.filePath(QString::fromLatin1(kStampFile));
    QFile stampFile(stampPath);
    const QByteArray oldStamp
        = stampFile.open(QIODevice::ReadOnly) ? stampFile.readAll().trimmed() : QByteArray();
    stampFile.close();
    if (oldStamp != stamp) {
        bool removed = false;
        for (const QString &f : demoFiles) {
            if (QFileInfo::exists(f)) {
                if (!QFile::remove(f))
                    throw AdminError(QStringLiteral("Cannot remove the outdated %1").arg(f));
                removed = true;
            }
        }
        if (removed)
            result.lines << QStringLiteral(
                "The demo databases were made from other schema scripts; making them again");
    }
    if (!QFileInfo::exists(common)) {
        buildDatabase(DatabaseKind::Common, common, schemaDir, fillCommon);
        result.lines << QStringLiteral("Made the common database %1").arg(common);
    }
    for (const DemoCompany &c : demoCompanies()) {
        const QString path = d.filePath(c.company.fileName);
        if (QFileInfo::exists(path)) continue;
        buildDatabase(DatabaseKind::Company, path, schemaDir, [&c](const QString &p) { fillCompany(p, c); });
        result.lines << QStringLiteral("Made the company database %1 (%2 %3 %4, %5 accounts, %6 entries)")
                            .arg(path, c.company.code, c.company.name, c.company.legalForm)
                            .arg(c.chart.size())
                            .arg(c.entries.size());
    }
    if (!result.lines.isEmpty()) result.lines << registerImportLibraries(common, demoFiles.mid(2), Login());
    const QString updates = d.filePath(updatesFileName());
    if (!QFileInfo::exists(updates)) {
        buildDatabase(DatabaseKind::Updates, updates, schemaDir, nullptr);
        result.lines << QStringLiteral("Made the update database %1").arg(updates);
    }
    if (oldStamp != stamp) {
        QSaveFile out(stampPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(stamp + '\n') < 0 || !out.commit())
            throw AdminError(QStringLiteral("Cannot write %1").arg(stampPath));
    }

    // DataDir ends with a separator so that a company's file name is simply
    // appended to it.
    const bool iniChanged = writeIniSection(iniPath, QStringLiteral("Main"),
        { { QStringLiteral("MainServer"), QString() }, { QStringLiteral("MainDatabase"), common },
            { QStringLiteral("MainCS"), QStringLiteral("UTF8") },
            { QStringLiteral("DataDir"), folder + QLatin1Char('/') },
            { QStringLiteral("EncodedDbNames"), QStringLiteral("0") },
            { QStringLiteral("CheckUpdates"), QStringLiteral("0") } });
    if (iniChanged) result.lines << QStringLiteral("Wrote the [Main] section of %1").arg(iniPath);

    result.changed = !result.lines.isEmpty();
    if (!result.changed)
        result.lines << QStringLiteral(
            "The demo in %1 is complete and %2 is up to date; nothing was changed.")
                            .arg(folder, iniPath);

    QStringList users;
    for (const auto &[user, role] : demoSignInRoles()) {
        QStringList companies;
        for (const DemoAccess &a : demoAccess()) {
            if (a.user == user) companies << a.company + (a.reader ? QStringLiteral(" (reader)") : QString());
        }
        users << QStringLiteral("  %1: role %2, companies %3")
                     .arg(user, role, companies.join(QStringLiteral(", ")));
    }
    result.lines << QStringLiteral("Demo users:") << users
                 << QStringLiteral(
                        "The databases are opened with the embedded engine, which checks no password: "
                        "sign in with a user name above and any non-empty password.");
    return result;
}

} // namespace admin
