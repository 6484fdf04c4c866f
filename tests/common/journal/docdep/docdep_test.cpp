#include "common/docdesc/screenform.h"
#include "common/journal/docdep.h"
#include "common/journal/kanne.h"
#include "common/journal/kanneprogram.h"
#include "common/shell/helperfun.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QMap>
#include <algorithm>
#include <functional>
#include <map>

namespace
{

QStringList DocDepSeed()
{
    return {
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
    };
}

// A document module with a head table and row tables of its own. Names of
// formulas resolve to the dependency nodes, then to the current row of the
// row table; every expression evaluated is logged.
class DepDocModule : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;

    db::MemTable head;
    db::DataSet *headSet = nullptr; // instead of head
    std::map<QString, db::DataSet *> grids;
    db::DataSet *rowSource = nullptr;
    QStringList evaluated;
    QStringList warnings;

    db::DataSet *GetDataSetByName(const QString &name) override
    {
        if (name.isEmpty()) return headSet ? headSet : &head;
        const auto it = grids.find(name);
        return it == grids.end() ? nullptr : it->second;
    }
    double GetSystemVar(const QString &name, bool &found) override
    {
        double value = 0;
        if (DocDepNumber(name, value)) {
            found = true;
            return value;
        }
        if (rowSource)
            if (const db::Field *f = rowSource->FindField(name)) {
                found = true;
                return f->AsFloat();
            }
        return TdmKanne::GetSystemVar(name, found);
    }
    QString GetVarValue(const QString &name, bool &found) override
    {
        QString text;
        if (DocDepValue(name, text)) {
            found = true;
            return text;
        }
        return TdmKanne::GetVarValue(name, found);
    }
    VarData EvalExpression(const QString &expression, int valueType) override
    {
        evaluated << expression;
        return TdmKanne::EvalExpression(expression, valueType);
    }
    void ShowWarning(const QString &text) override { warnings << text; }
};

QString DepError(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EAppError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

void AddControl(TDocFormDesc &desc, const QString &name, const QString &formula, bool autoCalc = false)
{
    auto c = std::make_unique<TFormControlDesc>(name, name, name, true, true, formula, false, autoCalc);
    desc.Controls.Add(std::move(c));
}

void AddVariable(
    TDocFormDesc &desc, const QString &name, int type, const QString &formula, bool autoCalc = false)
{
    desc.Variables.Add(std::make_unique<TVariableDesc>(name, formula, type, autoCalc));
}

class DocDepTest : public companytest::CompanySuite<DocDepTest>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("DDP"), .file = QStringLiteral("ddp.fdb"), .seed = DocDepSeed() });
    }

protected:
    void opened() override
    {
        k = std::make_unique<DepDocModule>(*dm);
        k->head.Name = QStringLiteral("head");
        for (const char *name : { "A", "B", "C", "KURSS" })
            k->head.addField(QLatin1String(name), db::FieldType::Float);
        k->head.addField(QStringLiteral("KONTO"), db::FieldType::String, 20);
        k->head.CreateDataSet();
        k->head.Append();
        k->head.FieldByName(QStringLiteral("A"))->setAsFloat(1);
        k->head.Post();
    }
    void closing() override
    {
        if (k) k->SetDocDep(nullptr);
        k.reset();
    }

    DepBase *node(const char *name) { return k->GetDocDep()->Find(QLatin1String(name)); }
    db::Field *headField(const char *name) { return k->head.FieldByName(QLatin1String(name)); }
    void setHead(const char *name, const QVariant &value)
    {
        if (!k->head.Editing()) k->head.Edit();
        headField(name)->setValue(value);
    }

    std::unique_ptr<DepDocModule> k;
    ui::ScriptedScope boxes;
};

TEST(DocDepSqlDetection, OnlyALeadingSelectWordMakesAnSqlFormula)
{
    const struct {
        const char *formula;
        bool sql;
    } cases[] = {
        { "SELECT 1 FROM RDB$DATABASE", true },
        { "  select\tKONTO_NIMI from KONTOPLAAN", true },
        { "\r\n SeLeCt\n1 FROM RDB$DATABASE", true },
        { "SELECTED + 1", false },
        { "x_select", false },
        { "SELECT", false },
        { "A + SELECT_SUM", false },
        { "(SELECT 1 FROM RDB$DATABASE)", false },
        { "UPDATE KONTOPLAAN SET KONTO_NIMI = (SELECT 'x' FROM RDB$DATABASE)", false },
        { "", false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSqlFormula(QString::fromLatin1(c.formula)), c.sql) << c.formula;
}

TEST(DocDepSqlDetection, TagsBecomeTypedParametersAndNeverText)
{
    const auto values = [](const QString &name, VarData &value) {
        if (name == QLatin1String("N")) {
            value = VarData(vtInt);
            value.SetInt(7);
            return true;
        }
        if (name == QLatin1String("T")) {
            value = VarData(vtText);
            value.SetText(QStringLiteral("x' OR '1'='1"));
            return true;
        }
        return false;
    };
    const TBoundSql plain
        = BindSqlTags(QStringLiteral("SELECT A FROM T WHERE ID = <#N#> AND K = <#T#>"), values);
    EXPECT_EQ(plain.sql,
        QStringLiteral(
            "SELECT A FROM T WHERE ID = CAST(:DEPTAG1 AS INTEGER) AND K = CAST(:DEPTAG2 AS VARCHAR(12))"));
    ASSERT_EQ(plain.params.size(), 2u);
    EXPECT_EQ(plain.params[1].second.AsText(), QStringLiteral("x' OR '1'='1"));

    // In a literal the tag splits it; quotes of the literal stay SQL.
    const TBoundSql quoted
        = BindSqlTags(QStringLiteral("SELECT 1 FROM T WHERE K LIKE 'a''<#T#>%' -- <#X#>"), values);
    EXPECT_EQ(quoted.sql,
        QStringLiteral("SELECT 1 FROM T WHERE K LIKE ('a''' || CAST(:DEPTAG1 AS VARCHAR(12)) || '%')  "));

    // Operators that share a first character with a comment or a tag stay
    // as written, and so does the text around names and comments.
    EXPECT_EQ(BindSqlTags(QStringLiteral("SELECT A - 1, B / 2, \"X-Y\" FROM T WHERE C < <#N#> /* <#X#> */ "
                                         "AND D <> 3"),
                  values)
                  .sql,
        QStringLiteral(
            "SELECT A - 1, B / 2, \"X-Y\" FROM T WHERE C < CAST(:DEPTAG1 AS INTEGER)   AND D <> 3"));

    const struct {
        const char *formula;
        const char *error;
    } refused[] = {
        { "SELECT 1 FROM RDB$DATABASE; DELETE FROM T", "Arvutusvalem peab olema üks SELECT-lause" },
        { "SELECT A FROM T WITH LOCK", "Arvutusvalem peab olema üks SELECT-lause" },
        { "SELECT A FROM T FOR\nUPDATE", "Arvutusvalem peab olema üks SELECT-lause" },
        { "DELETE FROM T WHERE ID IN (SELECT 1 FROM RDB$DATABASE)",
            "Arvutusvalem peab olema üks SELECT-lause" },
        { "SELECT <#X#> FROM T", "Invalid tag: X" },
        { "SELECT <#N FROM T", "Tag end expected" },
    };
    for (const auto &r : refused)
        EXPECT_EQ(
            DepError([&] { BindSqlTags(QString::fromUtf8(r.formula), values); }), QString::fromUtf8(r.error))
            << r.formula;
    // A closing separator alone is one statement still.
    EXPECT_EQ(
        BindSqlTags(QStringLiteral("SELECT 1 FROM T; "), values).sql, QStringLiteral("SELECT 1 FROM T"));
}

// The same formula is bound after every change of a document: the text and
// the parameters follow the values of each binding, and every tag is read
// once a binding (a read may calculate a node, and a failed one warns).
TEST(DocDepSqlDetection, AFormulaBoundAgainFollowsItsValuesAndReadsEachTagOnce)
{
    const QString formula = QStringLiteral("SELECT A FROM T WHERE ID = <#N#> AND K = '<#T#>' AND L = <#T#>");
    int n = 7;
    QString t = QStringLiteral("ab");
    bool knowsN = true, nAsText = false;
    QMap<QString, int> reads;
    const auto values = [&](const QString &name, VarData &value) {
        ++reads[name];
        if (name == QLatin1String("N") && knowsN) {
            value = VarData(nAsText ? vtText : vtInt);
            if (nAsText)
                value.SetText(QString::number(n));
            else
                value.SetInt(n);
            return true;
        }
        if (name == QLatin1String("T")) {
            value = VarData(vtText);
            value.SetText(t);
            return true;
        }
        return false;
    };
    const auto bind = [&] {
        reads.clear();
        return BindSqlTags(formula, values);
    };
    const struct {
        int n;
        const char *t;
        const char *sql;
        bool nAsText = false;
    } steps[] = {
        { 7, "ab",
            "CAST(:DEPTAG1 AS INTEGER) AND K = CAST(:DEPTAG2 AS VARCHAR(2)) AND L = CAST(:DEPTAG3 AS "
            "VARCHAR(2))" },
        { 7, "ab",
            "CAST(:DEPTAG1 AS INTEGER) AND K = CAST(:DEPTAG2 AS VARCHAR(2)) AND L = CAST(:DEPTAG3 AS "
            "VARCHAR(2))" },
        { 7, "abcd",
            "CAST(:DEPTAG1 AS INTEGER) AND K = CAST(:DEPTAG2 AS VARCHAR(4)) AND L = CAST(:DEPTAG3 AS "
            "VARCHAR(4))" },
        { 8, "abcd",
            "CAST(:DEPTAG1 AS INTEGER) AND K = CAST(:DEPTAG2 AS VARCHAR(4)) AND L = CAST(:DEPTAG3 AS "
            "VARCHAR(4))" },
        // The next document's values, of the types and lengths of the last.
        { 7, "dcba",
            "CAST(:DEPTAG1 AS INTEGER) AND K = CAST(:DEPTAG2 AS VARCHAR(4)) AND L = CAST(:DEPTAG3 AS "
            "VARCHAR(4))" },
        { 12, "dcba",
            "CAST(:DEPTAG1 AS VARCHAR(2)) AND K = CAST(:DEPTAG2 AS VARCHAR(4)) AND L = CAST(:DEPTAG3 AS "
            "VARCHAR(4))",
            true },
        { 7, "d",
            "CAST(:DEPTAG1 AS INTEGER) AND K = CAST(:DEPTAG2 AS VARCHAR(1)) AND L = CAST(:DEPTAG3 AS "
            "VARCHAR(1))" },
    };
    for (const auto &step : steps) {
        n = step.n;
        t = QString::fromLatin1(step.t);
        nAsText = step.nAsText;
        const TBoundSql bound = bind();
        EXPECT_EQ(bound.sql, QStringLiteral("SELECT A FROM T WHERE ID = ") + QLatin1String(step.sql))
            << step.t;
        ASSERT_EQ(bound.params.size(), 3u);
        EXPECT_EQ(bound.params[0].second.Type(), step.nAsText ? vtText : vtInt);
        EXPECT_EQ(bound.params[0].second.AsText(), QString::number(step.n));
        EXPECT_EQ(bound.params[1].second.Type(), vtText);
        EXPECT_EQ(bound.params[1].second.AsText(), t);
        EXPECT_EQ(bound.params[2].second.AsText(), t);
        EXPECT_EQ(reads.value(QStringLiteral("N")), 1) << step.t;
        EXPECT_EQ(reads.value(QStringLiteral("T")), 2) << step.t;
    }
    // A tag that no longer has a value is refused as on the first binding.
    knowsN = false;
    EXPECT_EQ(DepError([&] { bind(); }), QStringLiteral("Invalid tag: N"));
    EXPECT_EQ(reads.value(QStringLiteral("N")), 1);
}

TEST_F(DocDepTest, ChangedFieldRecalculatesItsDependentsOnceInDependencyOrder)
{
    TDocFormDesc desc;
    AddControl(desc, QStringLiteral("A"), QStringLiteral("100"));
    AddControl(desc, QStringLiteral("C"), QStringLiteral("B + A")); // two paths from A
    AddControl(desc, QStringLiteral("B"), QStringLiteral("A * 2"));
    AddVariable(desc, QStringLiteral("V"), vtFloat, QStringLiteral("C + 1"));
    k->SetDocDep(&desc);
    ASSERT_NE(k->GetDocDep(), nullptr);
    EXPECT_EQ(k->DocForm, &desc);

    setHead("A", 5.0);
    EXPECT_EQ(k->evaluated, QStringList({ "A * 2", "B + A", "C + 1" }));
    EXPECT_EQ(headField("A")->AsFloat(), 5);
    EXPECT_EQ(headField("B")->AsFloat(), 10);
    EXPECT_EQ(headField("C")->AsFloat(), 15);
    QString text;
    ASSERT_TRUE(k->DocDepValue(QStringLiteral("V"), text));
    EXPECT_EQ(node("V")->AsDouble(), 16);
    EXPECT_FALSE(k->DocDepValue(QStringLiteral("PUUDUB"), text));

    // An equal value written back changes nothing and starts nothing.
    k->head.Post();
    k->evaluated.clear();
    static_cast<DepField *>(node("B"))->SetFloat(10);
    EXPECT_EQ(k->head.State(), db::DataSetState::Browse);
    EXPECT_TRUE(k->evaluated.isEmpty());
    // A float field the engine binds shows two decimals.
    EXPECT_EQ(headField("C")->DisplayFormat, QStringLiteral("#,##0.00"));
}

// The order of a change is known again from the graph, never from what an
// earlier change of the same field gave, once a node has gained a source.
TEST_F(DocDepTest, ARepeatedChangeFollowsASourceGainedSince)
{
    TDocFormDesc desc;
    AddControl(desc, QStringLiteral("A"), QString());
    AddControl(desc, QStringLiteral("B"), QStringLiteral("A * 2"));
    AddControl(desc, QStringLiteral("C"), QStringLiteral("A + 1"));
    k->SetDocDep(&desc);
    const auto change = [&](double a) {
        k->evaluated.clear();
        setHead("A", a);
        return k->evaluated;
    };
    EXPECT_EQ(change(2), QStringList({ "A * 2", "A + 1" }));
    EXPECT_EQ(change(3), QStringList({ "A * 2", "A + 1" }));

    node("B")->AddSource(node("C"), false);
    node("C")->Dependents.Insert(node("B"), -1);
    EXPECT_EQ(change(4), QStringList({ "A + 1", "A * 2" }));
    EXPECT_EQ(headField("B")->AsFloat(), 8);
    EXPECT_EQ(headField("C")->AsFloat(), 5);
}

// Each document of a form sorts as the form's graph says: a form whose nodes
// stand at the same places but read each other the other way round sorts
// its own way, and the first form again its own.
TEST_F(DocDepTest, EveryDocumentOfAFormSortsByItsOwnGraph)
{
    const auto form = [](const char *b, const char *c) {
        auto desc = std::make_unique<TDocFormDesc>();
        AddControl(*desc, QStringLiteral("A"), QString());
        AddControl(*desc, QStringLiteral("B"), QLatin1String(b));
        AddControl(*desc, QStringLiteral("C"), QLatin1String(c));
        return desc;
    };
    const auto cReadFirst = form("A + C", "A + 1");
    const auto bReadFirst = form("A * 2", "A + B");
    const auto document = [&](TDocFormDesc &desc, double a) {
        k->SetDocDep(&desc);
        k->evaluated.clear();
        setHead("A", a);
        return k->evaluated;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(document(*cReadFirst, 2), QStringList({ "A + 1", "A + C" }));
        EXPECT_EQ(headField("B")->AsFloat(), 5);
        EXPECT_EQ(document(*cReadFirst, 3), QStringList({ "A + 1", "A + C" }));
        EXPECT_EQ(document(*bReadFirst, 2), QStringList({ "A * 2", "A + B" }));
        EXPECT_EQ(headField("C")->AsFloat(), 6);
    }
}

TEST_F(DocDepTest, ValueNeverCalculatedIsCalculatedOnFirstRead)
{
    TDocFormDesc desc;
    AddControl(desc, QStringLiteral("A"), QString());
    AddControl(desc, QStringLiteral("B"), QStringLiteral("A * 3"));
    AddVariable(desc, QStringLiteral("W"), vtFloat, QStringLiteral("B / 2"));
    AddVariable(desc, QStringLiteral("NULLIJAGA"), vtFloat, QStringLiteral("B / (A - 1)"));
    k->SetDocDep(&desc);
    EXPECT_TRUE(k->evaluated.isEmpty());

    k->head.Edit(); // the first read writes its field
    EXPECT_EQ(node("W")->AsDouble(), 1.5);
    // B, read by W, is calculated in its turn; its written field recalculates
    // its other dependent, but not W, which is being calculated.
    EXPECT_EQ(k->evaluated, QStringList({ "B / 2", "A * 3", "B / (A - 1)" }));
    EXPECT_EQ(headField("B")->AsFloat(), 3);
    // Read again: the value is kept.
    EXPECT_EQ(node("W")->AsDouble(), 1.5);
    EXPECT_EQ(k->evaluated.size(), 3);

    // Division by zero leaves no value and shows nothing.
    EXPECT_FALSE(node("NULLIJAGA")->HasValue());
    EXPECT_TRUE(k->warnings.isEmpty());
}

TEST_F(DocDepTest, FullRecalculationCalculatesAutoNodesOnlyUntilCalculatedOnce)
{
    TDocFormDesc desc;
    AddVariable(desc, QStringLiteral("Y"), vtFloat, QStringLiteral("X * 2"), true);
    AddVariable(desc, QStringLiteral("X"), vtFloat, QStringLiteral("2 + 3"), true);
    AddVariable(desc, QStringLiteral("Z"), vtFloat, QStringLiteral("7"));
    AddControl(desc, QStringLiteral("C"), QStringLiteral("Y + 1"), true);

    EXPECT_FALSE(DepError([&] { k->RecalcDocDep(); }).isEmpty()); // nothing attached
    k->SetDocDep(&desc);
    k->head.Edit();
    EXPECT_EQ(k->RecalcDocDep(), 3);
    EXPECT_EQ(k->evaluated, QStringList({ "2 + 3", "X * 2", "Y + 1" }));
    EXPECT_EQ(headField("C")->AsFloat(), 11);
    EXPECT_FALSE(node("X")->AutoCalc);

    k->evaluated.clear();
    EXPECT_EQ(k->RecalcDocDep(), 0);
    EXPECT_TRUE(k->evaluated.isEmpty());
}

TEST_F(DocDepTest, CyclicDescriptionIsRefusedWithTheCycleReport)
{
    TDocFormDesc desc;
    AddVariable(desc, QStringLiteral("P"), vtFloat, QStringLiteral("Q + 1"));
    AddVariable(desc, QStringLiteral("Q"), vtFloat, QStringLiteral("P + 1"));
    AddControl(desc, QStringLiteral("A"), QStringLiteral("P * 2"));
    const QString error = DepError([&] { k->SetDocDep(&desc); });
    EXPECT_EQ(k->GetDocDep(), nullptr);
    const QStringList lines = error.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("============ Rekursioon ============="));
    EXPECT_TRUE(lines.contains(QStringLiteral("P ::: Q + 1"))) << error.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Q ::: P + 1"))) << error.toStdString();
    // Each node on the cycle reports it; A only reads it.
    EXPECT_EQ(error.count(QStringLiteral("Rekursioon")), 2);
    // The head field's handler was given back.
    EXPECT_FALSE(headField("A")->OnChange);
    // The same description again, its graph already known, is refused alike.
    EXPECT_EQ(DepError([&] { k->SetDocDep(&desc); }), error);
    EXPECT_EQ(k->GetDocDep(), nullptr);
}

TEST_F(DocDepTest, ExpressionNamingSelectIsNoSql)
{
    TDocFormDesc desc;
    AddVariable(desc, QStringLiteral("SELECTED"), vtFloat, QStringLiteral("3"));
    AddVariable(desc, QStringLiteral("S2"), vtFloat, QStringLiteral("SELECTED + 1"));
    AddVariable(desc, QStringLiteral("S3"), vtFloat, QStringLiteral(" select 5 from RDB$DATABASE"));
    // The second document of a description takes the graph of the first.
    for (int document = 1; document <= 2; ++document) {
        k->SetDocDep(&desc);
        EXPECT_EQ(node("S2")->AsDouble(), 4);
        EXPECT_FALSE(node("S2")->IsSQL);
        EXPECT_TRUE(node("S3")->IsSQL);
        EXPECT_EQ(node("SELECTED")->Dependents.Count(), 1);
    }
    EXPECT_TRUE(k->warnings.isEmpty());
}

TEST_F(DocDepTest, SqlFormulaRunsWithBoundValuesOnTheCompanyDatabase)
{
    TDocFormDesc desc;
    AddControl(desc, QStringLiteral("KONTO"), QString());
    AddVariable(desc, QStringLiteral("NIMI"), vtText,
        QStringLiteral("SELECT KONTO_NIMI FROM KONTOPLAAN WHERE KONTO_NR = <#KONTO#>"));
    AddVariable(desc, QStringLiteral("ALGUS"), vtText, QString());
    AddVariable(desc, QStringLiteral("ARV"), vtInt,
        QStringLiteral("select COUNT(*) FROM KONTOPLAAN WHERE KONTO_NIMI LIKE '<#ALGUS#>%'"));
    AddVariable(desc, QStringLiteral("N"), vtFloat, QString());
    AddVariable(
        desc, QStringLiteral("KAKS_N"), vtFloat, QStringLiteral("SELECT <#N#> * 2 FROM RDB$DATABASE"));
    AddVariable(desc, QStringLiteral("MITU"), vtFloat,
        QStringLiteral("SELECT 1 FROM RDB$DATABASE; DELETE FROM KONTOPLAAN"));
    AddVariable(
        desc, QStringLiteral("TUNDMATU"), vtText, QStringLiteral("SELECT <#EIOLE#> FROM RDB$DATABASE"));
    AddVariable(desc, QStringLiteral("TYHI"), vtInt,
        QStringLiteral("SELECT CAST(NULL AS INTEGER) FROM RDB$DATABASE"));
    k->SetDocDep(&desc);
    DepBase *nimi = node("NIMI");
    ASSERT_TRUE(nimi->IsSQL);
    ASSERT_EQ(nimi->SqlParams.Count(), 1);

    // An empty parameter field: no value, and the query is not run.
    EXPECT_FALSE(nimi->HasValue());
    EXPECT_TRUE(k->quCalcQuery.sqlText().isEmpty());

    setHead("KONTO", QStringLiteral("1000"));
    EXPECT_EQ(nimi->AsText(), QStringLiteral("Kassa"));
    EXPECT_FALSE(k->quCalcQuery.sqlText().contains(QStringLiteral("1000")));
    EXPECT_FALSE(k->quCalcQuery.Active());

    // A value that would change the statement is only a value.
    setHead("KONTO", QStringLiteral("1000' OR '1'='1"));
    EXPECT_FALSE(nimi->HasValue());

    auto *algus = static_cast<DepVar *>(node("ALGUS"));
    algus->SetText(QStringLiteral("Kas"));
    algus->FHasValue = true;
    EXPECT_EQ(node("ARV")->AsInt(), 1);

    // Numbers pass at full precision.
    auto *n = static_cast<DepVar *>(node("N"));
    n->SetFloat(0.1 + 0.2);
    n->FHasValue = true;
    EXPECT_EQ(node("KAKS_N")->AsDouble(), (0.1 + 0.2) * 2);

    ASSERT_NE(node("TYHI"), nullptr);
    EXPECT_FALSE(node("TYHI")->HasValue()); // a null first column

    // A second statement is refused and nothing else runs.
    EXPECT_FALSE(node("MITU")->HasValue());
    EXPECT_FALSE(node("TUNDMATU")->HasValue());
    EXPECT_EQ(k->warnings,
        QStringList({ QStringLiteral("Arvutusvalem peab olema üks SELECT-lause"),
            QStringLiteral("Invalid tag: EIOLE") }));
    EXPECT_EQ(companytest::firstValue(
                  companytest::pendingRows(*dm, QStringLiteral("SELECT COUNT(*) FROM KONTOPLAAN")))
                  .toInt(),
        2);
}

TEST_F(DocDepTest, StatementFormulaThatIsNoSelectIsNeverRun)
{
    TDocFormDesc desc;
    AddVariable(desc, QStringLiteral("MUUDA"), vtFloat,
        QStringLiteral(
            "UPDATE KONTOPLAAN SET KONTO_NIMI = 'x' WHERE KONTO_NR IN (SELECT '1000' FROM RDB$DATABASE)"),
        true);
    k->SetDocDep(&desc);
    EXPECT_FALSE(node("MUUDA")->IsSQL);
    // As an expression it is a formula error, raised with the node's name.
    const QString error = DepError([&] { k->RecalcDocDep(); });
    EXPECT_TRUE(error.contains(QStringLiteral("\n\rvariable MUUDA"))) << error.toStdString();
    EXPECT_EQ(companytest::firstValue(
                  companytest::pendingRows(
                      *dm, QStringLiteral("SELECT KONTO_NIMI FROM KONTOPLAAN WHERE KONTO_NR = '1000'")))
                  .toString(),
        QStringLiteral("Kassa"));
}

TEST_F(DocDepTest, ControlWithoutFieldIsReportedUnlessTheSelectNamesIt)
{
    TDocFormDesc desc;
    auto c = std::make_unique<TFormControlDesc>(QStringLiteral("PUUDUB"), QStringLiteral("x"),
        QStringLiteral("X"), true, true, QString(), false, false);
    desc.Controls.Add(std::move(c));
    k->SetDocDep(&desc);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ei leia välja! field: PUUDUB DataSet: head"));
    EXPECT_EQ(static_cast<DepField *>(node("X"))->BoundField(), nullptr);

    // A select not opened yet that names the field promises it.
    db::Query closed(&dm->dbFirma, &k->trKanne);
    closed.Name = QStringLiteral("päis");
    closed.setSQL(QStringLiteral("SELECT K.KONTO_NR AS TULEB FROM KONTOPLAAN K"));
    k->headSet = &closed;
    TDocFormDesc later;
    AddControl(later, QStringLiteral("TULEB"), QString());
    AddControl(later, QStringLiteral("EI_TULE"), QString());
    boxes->clearShown();
    k->SetDocDep(&later);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ei leia välja! field: EI_TULE DataSet: päis"));
    k->SetDocDep(nullptr);
}

// --- grids

class DocDepGridTest : public DocDepTest
{
protected:
    // Grids are nodes only in the warehouse program.
    void opened() override
    {
        DocDepTest::opened();
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        rows.Name = QStringLiteral("rows");
        for (const char *name : { "KOGUS", "SUMMA", "TEINE" })
            rows.addField(QLatin1String(name), db::FieldType::Float);
        rows.CreateDataSet();
        for (int i = 1; i <= 3; ++i) {
            rows.Append();
            rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(i);
            rows.Post();
        }
        rows.setRecNo(1);
        k->grids[QStringLiteral("READ")] = &rows;
        k->rowSource = &rows;
    }
    void closing() override
    {
        DocDepTest::closing();
        rows.Close();
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
    }

    TGridDesc *addGrid(TDocFormDescGrids &desc)
    {
        TGridDesc *grid = desc.DefineGrid(QStringLiteral("Read"), QStringLiteral("READ"));
        return grid;
    }
    void addColumn(TGridDesc *grid, const QString &name, const QString &formula, bool autoCalc = false)
    {
        TGridColDesc *c
            = grid->DefineColumn(name, name, name, true, true, kAlignRight, 64, true, formula, false);
        c->AutoCalc = autoCalc;
    }
    std::vector<double> column(const char *name)
    {
        std::vector<double> values;
        for (int i = 0; i < rows.RecordCount(); ++i)
            values.push_back(rows.valueAt(i, rows.FieldByName(QLatin1String(name))->Index()).toDouble());
        return values;
    }

    db::MemTable rows;
};

TEST_F(DocDepGridTest, HeadChangeRecalculatesEveryRowAndKeepsTheCurrentRow)
{
    TDocFormDescGrids desc;
    AddControl(desc, QStringLiteral("KURSS"), QString());
    AddControl(desc, QStringLiteral("B"), QStringLiteral("KURSS * 2"));
    TGridDesc *grid = addGrid(desc);
    addColumn(grid, QStringLiteral("SUMMA"), QStringLiteral("KOGUS * KURSS"));
    // Waits for B, which itself follows KURSS.
    addColumn(grid, QStringLiteral("TEINE"), QStringLiteral("B + KOGUS"));
    k->SetDocDepWithGrids(&desc);
    auto *gridNode = dynamic_cast<DepGrid *>(node("READ"));
    ASSERT_NE(gridNode, nullptr);
    EXPECT_EQ(gridNode->Count(), 2);

    setHead("KURSS", 10.0);
    EXPECT_EQ(column("SUMMA"), std::vector<double>({ 10, 20, 30 }));
    EXPECT_EQ(column("TEINE"), std::vector<double>({ 21, 22, 23 }));
    EXPECT_EQ(k->evaluated.count(QStringLiteral("KOGUS * KURSS")), 3);
    EXPECT_EQ(k->evaluated.count(QStringLiteral("B + KOGUS")), 3);
    // B before the column that waits for it.
    EXPECT_EQ(k->evaluated.indexOf(QStringLiteral("KURSS * 2")), 0);
    EXPECT_EQ(rows.RecNo(), 1);
    EXPECT_EQ(rows.State(), db::DataSetState::Browse);
    EXPECT_FALSE(rows.ControlsDisabled());
    EXPECT_FALSE(gridNode->Marked);
    EXPECT_FALSE(gridNode->Recalculating);

    // A row grid with nothing marked does nothing and keeps its state.
    const bool had = gridNode->FHasValue;
    k->evaluated.clear();
    gridNode->Calculate();
    EXPECT_EQ(gridNode->FHasValue, had);
    EXPECT_TRUE(k->evaluated.isEmpty());
}

// A row's own change recalculates that row alone, unless a column reads,
// through the head, what the change reaches: then every row follows.
TEST_F(DocDepGridTest, ARowsChangeRecalculatesItsRowUnlessAColumnReadsItBackThroughTheHead)
{
    // The row in hand is stored once, with what was typed and what its
    // formulas made of it; a walk of the rows stores it before it starts.
    const struct {
        const char *headFormula, *teine;
        int rowsRecalculated, posts, newRowPosts;
    } cases[] = {
        { "", "KOGUS + 1", 1, 1, 1 },
        { "SUMMA + 0", "B + KOGUS", 3, 4, 5 },
    };
    // Each form twice in a row: the second document of a form is told by
    // what the first worked out of the graph, the next form by its own.
    for (const auto &c : cases)
        for (int again = 0; again < 2; ++again) {
            SCOPED_TRACE(again);
            TDocFormDescGrids desc;
            AddControl(desc, QStringLiteral("B"), QLatin1String(c.headFormula));
            TGridDesc *grid = addGrid(desc);
            addColumn(grid, QStringLiteral("KOGUS"), QString());
            addColumn(grid, QStringLiteral("SUMMA"), QStringLiteral("KOGUS * 2"));
            addColumn(grid, QStringLiteral("TEINE"), QLatin1String(c.teine));
            k->SetDocDepWithGrids(&desc);
            k->evaluated.clear();
            rows.setRecNo(1);
            rows.Edit();
            int posts = 0;
            rows.BeforePost = [&](db::DataSet &) { ++posts; };
            rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(10 + again);
            rows.BeforePost = nullptr;
            EXPECT_EQ(k->evaluated.count(QLatin1String(c.teine)), c.rowsRecalculated) << c.teine;
            EXPECT_EQ(posts, c.posts) << c.teine;
            EXPECT_EQ(rows.RecNo(), 1);
            EXPECT_EQ(column("SUMMA")[1], 20 + 2 * again);
            // A new row likewise, inserted once.
            posts = 0;
            rows.Append();
            rows.BeforePost = [&](db::DataSet &) { ++posts; };
            rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(5);
            rows.BeforePost = nullptr;
            EXPECT_EQ(posts, c.newRowPosts) << c.teine;
            const std::vector<double> kogus = column("KOGUS");
            const auto added = std::find(kogus.begin(), kogus.end(), 5.0) - kogus.begin();
            ASSERT_LT(added, std::ptrdiff_t(kogus.size()));
            rows.setRecNo(int(added));
            rows.Delete();
            k->SetDocDep(nullptr);
        }
}

// A formula that fails on a row's change leaves the row stored as typed,
// its calculated columns as they were, and its error with the one typing.
TEST_F(DocDepGridTest, AFailingFormulaKeepsWhatWasTypedIntoTheRow)
{
    TDocFormDescGrids desc;
    TGridDesc *grid = addGrid(desc);
    addColumn(grid, QStringLiteral("KOGUS"), QString());
    addColumn(grid, QStringLiteral("SUMMA"), QStringLiteral("KOGUS * 2"));
    addColumn(grid, QStringLiteral("TEINE"), QStringLiteral("SUMMA + PUUDUB(KOGUS)"));
    k->SetDocDepWithGrids(&desc);
    // A stored row, then a new one.
    rows.setRecNo(1);
    rows.Edit();
    QString error = DepError([&] { rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(10); });
    EXPECT_TRUE(error.contains(QStringLiteral("variable TEINE"))) << error.toStdString();
    EXPECT_EQ(rows.State(), db::DataSetState::Browse);
    EXPECT_EQ(rows.RecNo(), 1);
    rows.Append();
    error = DepError([&] { rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(20); });
    EXPECT_TRUE(error.contains(QStringLiteral("variable TEINE"))) << error.toStdString();
    EXPECT_EQ(rows.State(), db::DataSetState::Browse);
    EXPECT_EQ(column("KOGUS"), std::vector<double>({ 1, 10, 3, 20 }));
    EXPECT_EQ(column("SUMMA"), std::vector<double>({ 0, 0, 0, 0 }));
    k->SetDocDep(nullptr);
}

TEST_F(DocDepGridTest, FormulasReadNodesByTheRulesOfTheirKind)
{
    TDocFormDescGrids desc;
    AddControl(desc, QStringLiteral("KONTO"), QString());
    AddVariable(desc, QStringLiteral("T1"), vtText, QStringLiteral("Konto <#konto#>"));
    AddVariable(desc, QStringLiteral("T2"), vtText, QStringLiteral("Konto <#KONTO#>"));
    AddVariable(desc, QStringLiteral("T3"), vtText, QStringLiteral(" $NIMI(konto)"));
    AddVariable(desc, QStringLiteral("F1"), vtFloat, QStringLiteral("SUM_SUMMA * 2"));
    AddVariable(desc, QStringLiteral("S1"), vtFloat, QStringLiteral("SELECT SUM(READ.SUMMA) FROM READ"));
    AddVariable(desc, QStringLiteral("S2"), vtText,
        QStringLiteral("SELECT KONTO_NIMI FROM KONTOPLAAN WHERE KONTO_NR = <#konto#>"));
    AddVariable(desc, QStringLiteral("S3"), vtText, QStringLiteral("SELECT <#T2#> FROM RDB$DATABASE"));
    addColumn(addGrid(desc), QStringLiteral("SUMMA"), QStringLiteral("KOGUS * 2"));
    k->SetDocDepWithGrids(&desc);
    const auto reads = [this](const char *reader, const char *source) {
        return node(reader)->Sources.IndexOf(node(source)) >= 0;
    };
    const auto isParam = [this](const char *reader, const char *source) {
        return node(reader)->SqlParams.IndexOf(node(source)) >= 0;
    };
    EXPECT_FALSE(reads("T1", "KONTO")); // a text reads a field by its exact name
    EXPECT_TRUE(reads("T2", "KONTO"));
    EXPECT_TRUE(reads("T3", "KONTO"));
    EXPECT_TRUE(reads("F1", "SUMMA"));
    EXPECT_TRUE(reads("S1", "SUMMA"));
    EXPECT_FALSE(isParam("S1", "SUMMA"));
    EXPECT_TRUE(reads("S2", "KONTO"));
    EXPECT_TRUE(isParam("S2", "KONTO"));
    EXPECT_TRUE(reads("S3", "T2"));
    EXPECT_EQ(node("KONTO")->Dependents.Count(), 3); // T2, T3, S2
}

TEST_F(DocDepGridTest, AutoColumnsFillEveryRowInAFullRecalculation)
{
    TDocFormDescGrids desc;
    TGridDesc *grid = addGrid(desc);
    addColumn(grid, QStringLiteral("SUMMA"), QStringLiteral("KOGUS * 3"), true);
    addColumn(grid, QStringLiteral("TEINE"), QStringLiteral("KOGUS + 1"), true);
    rows.AfterPost = [](db::DataSet &) {};
    k->SetDocDepWithGrids(&desc);
    k->RecalcDocDep();
    EXPECT_EQ(column("SUMMA"), std::vector<double>({ 3, 6, 9 }));
    EXPECT_EQ(column("TEINE"), std::vector<double>({ 2, 3, 4 }));
    EXPECT_FALSE(rows.ControlsDisabled());
    EXPECT_EQ(rows.RecNo(), 1);

    // The document gives the row table's handlers back when it goes.
    rows.AfterPost = nullptr;
    k->SetDocDep(nullptr);
    EXPECT_TRUE(rows.AfterPost); // the one saved when the grid was made
}

// A new row whose written values differ from what its formulas give (as a
// document made in code writes them): its post works the formulas out in
// the order they read each other, within the row, without starting the
// grid's row calculation again from inside.
TEST_F(DocDepGridTest, ANewRowsFormulasAreWorkedOutOnceInOrderWhenItPosts)
{
    TDocFormDescGrids desc;
    TGridDesc *grid = addGrid(desc);
    // Read in the opposite order of the description.
    addColumn(grid, QStringLiteral("TEINE"), QStringLiteral("SUMMA + 1"));
    addColumn(grid, QStringLiteral("SUMMA"), QStringLiteral("KOGUS * 2"));
    k->SetDocDepWithGrids(&desc);
    boxes->clearShown();

    rows.Append();
    rows.FieldByName(QStringLiteral("KOGUS"))->setAsFloat(4);
    if (!rows.Editing()) rows.Edit();
    rows.FieldByName(QStringLiteral("SUMMA"))->setAsFloat(99);
    if (!rows.Editing()) rows.Edit();
    rows.Post();
    EXPECT_TRUE(boxes->messages().empty()) << boxes->last().text.toStdString();
    EXPECT_EQ(column("SUMMA"), std::vector<double>({ 0, 0, 0, 8 }));
    EXPECT_EQ(column("TEINE"), std::vector<double>({ 0, 0, 0, 9 }));
    EXPECT_EQ(rows.State(), db::DataSetState::Browse);
    k->SetDocDep(nullptr);
}

TEST_F(DocDepGridTest, QueryGridIsReopenedWithBoundValuesWhenItsSourceChanges)
{
    db::Query accounts(&dm->dbFirma, &k->trKanne);
    accounts.setSQL(QStringLiteral("SELECT KONTO_NR, KONTO_NIMI FROM KONTOPLAAN"));
    k->grids[QStringLiteral("KONTOD")] = &accounts;
    TDocFormDescGrids desc;
    AddControl(desc, QStringLiteral("KONTO"), QString());
    TGridDesc *grid = desc.DefineGrid(QStringLiteral("Kontod"), QStringLiteral("KONTOD"));
    grid->SQL = QStringList({ QStringLiteral("SELECT KONTO_NR, KONTO_NIMI FROM KONTOPLAAN"),
        QStringLiteral("WHERE KONTO_NR = <#KONTO#>") });
    k->SetDocDepWithGrids(&desc);
    ASSERT_EQ(node("KONTOD")->Sources.Count(), 1);

    setHead("KONTO", QStringLiteral("2110"));
    ASSERT_TRUE(accounts.Active());
    EXPECT_EQ(accounts.RecordCount(), 1);
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("KONTO_NIMI"))->AsString(), QStringLiteral("Ostjad"));
    const QString sql = accounts.sqlText();
    EXPECT_FALSE(sql.contains(QStringLiteral("2110")));

    setHead("KONTO", QStringLiteral("1000"));
    EXPECT_EQ(accounts.sqlText(), sql);
    EXPECT_EQ(accounts.FieldByName(QStringLiteral("KONTO_NIMI"))->AsString(), QStringLiteral("Kassa"));
    k->SetDocDep(nullptr);
    accounts.Close();
}

// A column is expected by the select its grid has at the time of asking:
// lines changed in place since, and a query given another statement, give
// their own answer.
TEST_F(DocDepGridTest, AColumnIsExpectedByTheSelectOfTheTimeOfAsking)
{
    QStringList lines { QStringLiteral("SELECT KOGUS, HIND FROM L_DOK_READ") };
    db::Query accounts(&dm->dbFirma, &k->trKanne);
    accounts.setSQL(QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN"));
    const struct {
        const char *step;
        std::function<void()> change;
        db::DataSet *set;
        const char *field;
        bool expected;
    } cases[] = {
        { "a field of the set", [] {}, &rows, "TEINE", true },
        { "named by the lines", [] {}, &rows, "HIND", true },
        { "named by no line", [] {}, &rows, "ALLAHINDLUS", false },
        { "a line changed in place", [&] { lines[0] = QStringLiteral("SELECT ALLAHINDLUS FROM L_DOK_READ"); },
            &rows, "ALLAHINDLUS", true },
        { "the name the line had", [] {}, &rows, "HIND", false },
        { "a line added", [&] { lines << QStringLiteral("WHERE HIND > 0"); }, &rows, "HIND", true },
        { "the query's statement", [&] { lines.clear(); }, &accounts, "KONTO_NR", true },
        { "the query given another one",
            [&] { accounts.setSQL(QStringLiteral("SELECT KONTO_NIMI FROM KONTOPLAAN")); }, &accounts,
            "KONTO_NR", false },
        { "one empty line stands for none", [&] { lines = QStringList { QString() }; }, &accounts,
            "KONTO_NIMI", true },
    };
    for (const auto &c : cases) {
        c.change();
        EXPECT_EQ(DepField::Expected(*c.set, QLatin1String(c.field), lines), c.expected) << c.step;
    }
}

// The next document of a form keeps the graph while its sets keep their
// fields; a set closed, or opened with other columns, binds the nodes to
// what it has now.
TEST_F(DocDepGridTest, AKeptGraphsNodesAreOnTheFieldsTheirSetHasNow)
{
    db::Query accounts(&dm->dbFirma, &k->trKanne);
    k->headSet = &accounts;
    TDocFormDescGrids desc;
    AddControl(desc, QStringLiteral("KONTO_NIMI"), QString());
    TGridDesc *grid = addGrid(desc);
    addColumn(grid, QStringLiteral("SUMMA"), QStringLiteral("KOGUS * 2"));
    const struct {
        const char *step;
        const char *sql; // empty: the head stays closed
        bool sameGraph, reported;
    } steps[] = {
        { "first", "SELECT KONTO_NR, KONTO_NIMI FROM KONTOPLAAN", false, false },
        { "the same columns", "SELECT KONTO_NR, KONTO_NIMI FROM KONTOPLAAN", true, false },
        { "other columns", "SELECT AKG_ID, KONTO_NIMI, KONTO_NR FROM KONTOPLAAN", false, false },
        { "those again", "SELECT AKG_ID, KONTO_NIMI, KONTO_NR FROM KONTOPLAAN", true, false },
        { "without the field", "SELECT KONTO_NR FROM KONTOPLAAN", false, true },
        { "with it again", "SELECT KONTO_NR, KONTO_NIMI FROM KONTOPLAAN", false, false },
        // The closed select names the field still.
        { "closed", "", false, false },
    };
    const DocDep *last = nullptr;
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        accounts.Close();
        if (*step.sql) {
            accounts.setSQL(QLatin1String(step.sql));
            accounts.Open();
        }
        boxes->clearShown();
        k->SetDocDepWithGrids(&desc);
        EXPECT_EQ(boxes->messages().size(), step.reported ? 1u : 0u);
        if (step.sameGraph) EXPECT_EQ(k->GetDocDep(), last);
        last = k->GetDocDep();
        EXPECT_EQ(static_cast<DepField *>(node("KONTO_NIMI"))->BoundField(),
            accounts.FindField(QStringLiteral("KONTO_NIMI")));
        EXPECT_EQ(
            static_cast<DepField *>(node("SUMMA"))->BoundField(), rows.FindField(QStringLiteral("SUMMA")));
    }
    k->SetDocDep(nullptr);
    accounts.Close();
}

} // namespace
