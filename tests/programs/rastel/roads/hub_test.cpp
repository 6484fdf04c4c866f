// A road of Rastel beside the suite's automation hub: the hub stand-in
// listens where the program looks for the hub (the user's private runtime
// folder, which the test process names before the program starts), sees the
// program register, asks it for a value of the company, walks the dataset
// of an annual-report note window and hands it a link to carry out.

#include "tests/support/hub/hubstandin.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace hubroadtest
{
namespace
{

using hubstandin::HubStandIn;

// The hub's requests by their dispatch numbers.
enum RegRequest { rGetFieldAsString = 1, rStartAction = 5 };
enum DataSetRequest { dFirst = 1, dNext = 2, dGetFieldAsDouble = 7 };

// The user's private runtime folder while the road runs: a folder of the
// test's own, given to the process as the desktop gives it.
class RuntimeFolder
{
public:
    RuntimeFolder()
        : m_saved(qgetenv("XDG_RUNTIME_DIR"))
        , m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        // The database client takes its folders from it once per process:
        // it has them before the folder changes.
        road::Rastel::commonRows(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~RuntimeFolder()
    {
        if (m_wasSet)
            qputenv("XDG_RUNTIME_DIR", m_saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString hubFolder() const { return m_dir.filePath(QStringLiteral("tolvar2com")); }

private:
    QByteArray m_saved;
    bool m_wasSet;
    testsupport::TempDir m_dir;
};

// Into a date edit found by its name, as the user types into it.
void typeDate(QWidget &dialog, const char *name, const QString &text)
{
    auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
    ASSERT_TRUE(edit) << name;
    edit->setFocus(Qt::MouseFocusReason);
    edit->selectAll();
    road::type(text);
    road::press(Qt::Key_Tab);
}

// An amount as a grid shows it, whatever the separators.
double amountOf(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[^0-9,.\\-]")));
    const int decimal = std::max(text.lastIndexOf(QLatin1Char(',')), text.lastIndexOf(QLatin1Char('.')));
    QString whole = decimal >= 0 ? text.left(decimal) : text;
    whole.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
    return decimal >= 0 ? (whole + QLatin1Char('.') + text.mid(decimal + 1)).toDouble() : whole.toDouble();
}

// The dataset representative of the hub that the program named so.
int dataSetObject(HubStandIn &hub, const QString &name)
{
    for (const hubstandin::Object &o : hub.live(QLatin1String(hubstandin::DSEsindajaClass)))
        if (hub.lastWrite(o.id, QStringLiteral("DataSetName")).toString() == name) return o.id;
    return 0;
}

} // namespace

TEST(RastelRoad, TheAutomationHubSeesTheProgramAsksItsValuesWalksANoteAndHandsItALink)
{
    RuntimeFolder runtime;
    HubStandIn hub(runtime.hubFolder());
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();

    // Registered under the program's name, with the company it opened.
    const auto registrations = hub.live(QLatin1String(hubstandin::RegEsindajaClass));
    ASSERT_EQ(registrations.size(), 1);
    const int rep = registrations.front().id;
    EXPECT_EQ(hub.lastWrite(rep, QStringLiteral("ProgramName")).toString(),
        QCoreApplication::applicationName().toUpper());
    EXPECT_EQ(hub.lastWrite(rep, QStringLiteral("CompanyName")).toString(), QStringLiteral("DEMO1"));

    const QString companyName
        = road::Rastel::commonRows(QStringLiteral("SELECT NIMI FROM FIRMAD WHERE FIR_KOOD = 'DEMO1'"))
              .value(0)
              .value(0)
              .toString();
    ASSERT_FALSE(companyName.isEmpty());
    hubstandin::Answer answer = hub.fire(rep, rGetFieldAsString, { QStringLiteral("FIR_NIMI") });
    ASSERT_TRUE(answer.done);
    EXPECT_EQ(answer.status(), 0);
    EXPECT_EQ(answer.value(QStringLiteral("StrValue")).toString(), companyName);
    answer = hub.fire(rep, rGetFieldAsString, { QStringLiteral("fir_nimi") });
    EXPECT_EQ(answer.status(), 1);
    EXPECT_TRUE(answer.value(QStringLiteral("StrValue")).isUndefined());

    // The related parties note of 2026: the hub walks its kinds as the
    // window's grid shows them.
    boxes.answer(QStringLiteral("OK"), [](QWidget &dialog) {
        typeDate(dialog, "edPerAlg", QStringLiteral("01.01.2026"));
        typeDate(dialog, "edPerLopp", QStringLiteral("31.12.2026"));
        typeDate(dialog, "edVPAlg", QStringLiteral("01.01.2025"));
        typeDate(dialog, "edVPLopp", QStringLiteral("31.12.2025"));
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("XBRL lisad"),
        QStringLiteral("Seotud osapooled (lisa 43)") });
    ASSERT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    QWidget *note = rastel.activeWindow();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->windowTitle(), QStringLiteral("Seotud osapooled"));
    auto *kinds = note->findChild<QAbstractItemView *>(QStringLiteral("DBGrid2"));
    ASSERT_TRUE(kinds);
    const QStringList shown = road::column(*kinds, QStringLiteral("Seose liik"));
    ASSERT_GE(shown.size(), 2);
    const int saldod = dataSetObject(hub, QStringLiteral("Saldod"));
    ASSERT_GT(saldod, 0);

    answer = hub.fire(saldod, dFirst);
    ASSERT_TRUE(answer.done);
    EXPECT_EQ(answer.status(), 0);
    answer = hub.fire(saldod, dNext);
    EXPECT_EQ(answer.status(), 0);
    road::settle();
    EXPECT_EQ(kinds->currentIndex().row(), 1);
    // The values the hub reads are those of the row the grid shows.
    int compared = 0;
    const std::pair<const char *, const char *> fields[]
        = { { "AP_LOPP_NOUDED", "Nõuded AP lõpus" }, { "AP_LOPP_KOHUSTUSED", "Kohustused AP lõpus" },
              { "AP_TULUD", "AP tulud" }, { "AP_KULUD", "AP kulud" } };
    for (const auto &[name, caption] : fields) {
        SCOPED_TRACE(name);
        const QString text = road::column(*kinds, QString::fromUtf8(caption)).value(1).trimmed();
        answer = hub.fire(saldod, dGetFieldAsDouble, { QLatin1String(name) });
        if (text.isEmpty()) {
            EXPECT_EQ(answer.status(), 6) << "null";
            continue;
        }
        EXPECT_EQ(answer.status(), 0);
        EXPECT_NEAR(answer.value(QStringLiteral("DblValue")).toDouble(), amountOf(text), 0.005);
        ++compared;
    }
    EXPECT_GT(compared, 0);

    // A link from the hub: the entry of that number opens in its window.
    const int number
        = rastel.companyRows(QStringLiteral("SELECT MIN(KANDE_NR) FROM KANDE_HEAD WHERE STATE = 0"))
              .value(0)
              .value(0)
              .toInt();
    ASSERT_GT(number, 0);
    const int before = int(rastel.windows().size());
    answer = hub.fire(rep, rStartAction,
        { QStringLiteral("%1/DEMO1/KANNE?KANDE_NR=%2")
                .arg(QCoreApplication::applicationName().toUpper())
                .arg(number) });
    ASSERT_TRUE(answer.done);
    road::settle();
    ASSERT_EQ(int(rastel.windows().size()), before + 1)
        << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    QWidget *entry = rastel.activeWindow();
    ASSERT_TRUE(entry);
    EXPECT_NE(entry, note);
    EXPECT_TRUE(entry->windowTitle().contains(QString::number(number))) << entry->windowTitle().toStdString();

    // No data exchange is going on: the program closes after its own
    // question alone.
    boxes.clearSeen();
    boxes.answer(QStringLiteral("Jah"));
    EXPECT_TRUE(rastel.close());
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(boxes.seenTexts(), QStringList { QStringLiteral("Kinnita: Kas soovid töö lõpetada?") });
    EXPECT_GE(hub.readCount(QStringLiteral("AktiivseidSesioone")), 1);
}

} // namespace hubroadtest
