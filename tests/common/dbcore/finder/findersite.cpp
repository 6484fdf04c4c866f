/*
 * Prepares a company with a finder for the finder tests and replaces its windows with scripted
 * ones. The finder is created when the company opens and destroyed while it closes, so it never
 * outlives the dm it refers to. Choosers are registered globally by kind and therefore cleared
 * after each test.
 */
#include "tests/common/dbcore/finder/findersite.h"

#include "platform/db/field.h"

void FinderSuite::makeCompanies()
{
    commonSql(QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('EE', 'Eesti', 1)"));
    const QStringList seed = {
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)"),
        QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2120', 'Ostjad 2', 1)"),
        QStringLiteral("CREATE SEQUENCE FINDER_TEST_GEN"),
        QStringLiteral("GRANT USAGE ON SEQUENCE FINDER_TEST_GEN TO ROLE ADMINN"),
    };
    addCompany({ .code = QStringLiteral("OTSI"), .file = QStringLiteral("otsi.fdb"), .seed = seed });
}

void FinderSuite::SetUp()
{
    // Comes before the company is opened, so that boxes shown on opening are caught too.
    boxes = std::make_unique<ui::ScriptedScope>();
    ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
}

void FinderSuite::TearDown()
{
    CompanySuite::TearDown();
    finders::ClearChoosers();
    boxes.reset();
}

void FinderSuite::opened()
{
    finder = std::make_unique<TdmOtsija>(*dm);
}

void FinderSuite::closing()
{
    finder.reset();
}

std::shared_ptr<FinderSuite::Recorded> FinderSuite::recordChooser(
    int kind, const QString &key, std::function<void(finders::TChooserCall &)> answer)
{
    auto recorded = std::make_shared<Recorded>();
    finders::InstallChooser(kind, [recorded, key, answer](finders::TChooserCall &call) {
        // The call is copied before the answer callback changes it, so the record keeps what the
        // finder passed in.
        recorded->calls.push_back(call);
        if (answer) answer(call);
        return key;
    });
    return recorded;
}

std::unique_ptr<db::MemTable> FinderSuite::table(std::initializer_list<const char *> fields)
{
    auto memory = std::make_unique<db::MemTable>();
    for (const char *field : fields) {
        // A leading '#' marks an integer field and is not part of its name.
        if (field[0] == '#')
            memory->addField(QLatin1String(field + 1), db::FieldType::Integer);
        else
            memory->addField(QLatin1String(field), db::FieldType::String, 100);
    }
    memory->CreateDataSet();
    // Leaves one posted row with no values set, ready for a test to edit.
    memory->Append();
    memory->Post();
    return memory;
}
