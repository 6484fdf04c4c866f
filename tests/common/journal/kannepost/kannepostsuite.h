#pragma once

#include "common/dbcore/maindata.h"
#include "common/journal/kanne.h"
#include "common/masterdata/vatrates.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/common/journal/kannepost/kannepostseed.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QDate>
#include <QVariant>

#include <utility>
#include <vector>

// An entry module that answers the balance questions as told and remembers
// what it was told after posting.
class TestKanne : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;
    int unbalancedAnswer = 0;
    int rahavoodAnswer = 0;
    int unbalancedAsked = 0;
    int rahavoodAsked = 0;
    std::vector<std::pair<int, int>> posted; // head id, entry number
    int ConfirmUnbalanced() override
    {
        ++unbalancedAsked;
        return unbalancedAnswer;
    }
    int ConfirmRahavoodUnbalanced() override
    {
        ++rahavoodAsked;
        return rahavoodAnswer;
    }
    void AfterPost(int headId, int kandeNr) override { posted.emplace_back(headId, kandeNr); }
    int kurssAsked = 0;
    double GetReaKurss() override
    {
        ++kurssAsked;
        return TdmKanne::GetReaKurss();
    }
};

// One row of an entry made for a test: amounts in the row currency, the base
// amounts equal to them unless given.
struct TestRow {
    QString konto;
    QVariant dVal;
    QVariant kVal;
    QString rvk = {};
    QString km = {};
    QString riik = {};
    QVariant ak = {};
    QVariant dSum = {};
    QVariant kSum = {};
    QString val = QStringLiteral("EUR");
};

class KannePostSuite : public companytest::MasterDataSuite<KannePostSuite>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("KPO"), .file = QStringLiteral("kpo.fdb"), .seed = KannePostSeed() });
    }

protected:
    void opened() override
    {
        MasterDataSuite::opened();
        md->Vat->LoadVatRates();
        k = std::make_unique<TestKanne>(*dm, md.get());
    }
    void closing() override
    {
        if (!k) return;
        k.reset();
        // Entries a test committed are not there for the next one.
        db::Transaction t(&dm->dbFirma);
        t.StartTransaction();
        for (const char *sql : { "DELETE FROM KANDE_READ", "DELETE FROM KANDE_HEAD" }) {
            db::SqlStatement s(&t);
            s.setSQL(QString::fromLatin1(sql));
            s.ExecQuery();
        }
        t.Commit();
        MasterDataSuite::closing();
    }

    static QVariant orNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }

    // Writes a head in state 5 (new) and its rows in the module's
    // transaction; the presentation currency is the one of the date.
    void makeEntry(int headId, const QDate &kuup, const std::vector<TestRow> &rows,
        const QString &partNimi = QString(), const QString &dokTyyp = QString())
    {
        k->trKanne.ensureStarted();
        const QString pval = dm->GetBaseCurrency(kuup);
        db::SqlStatement h(&k->trKanne);
        h.setSQL(QStringLiteral(
            "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, VAL_KOOD, "
            "PVAL_KOOD, PART_NIMI, DOK_TYYP) VALUES (:H, 0, 1, 5, :K, :V, :P, :N, :D)"));
        h.ParamByName(QStringLiteral("H")).setValue(headId);
        h.ParamByName(QStringLiteral("K")).setValue(kuup);
        h.ParamByName(QStringLiteral("V")).setValue(pval);
        h.ParamByName(QStringLiteral("P")).setValue(pval);
        h.ParamByName(QStringLiteral("N")).setValue(orNull(partNimi));
        h.ParamByName(QStringLiteral("D")).setValue(orNull(dokTyyp));
        h.ExecQuery();
        db::SqlStatement r(&k->trKanne);
        r.setSQL(QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM_VAL, "
            "K_SUM_VAL, D_SUM, K_SUM, RVK_ID, KM_KOOD, RIIGI_KOOD) "
            "VALUES (:R, :H, :KONTO, :AK, :VAL, :PVAL, :DV, :KV, :D, :K, :RVK, :KM, :RIIK)"));
        int n = 0;
        for (const TestRow &row : rows) {
            r.ParamByName(QStringLiteral("R")).setValue(headId * 100 + ++n);
            r.ParamByName(QStringLiteral("H")).setValue(headId);
            r.ParamByName(QStringLiteral("KONTO")).setValue(row.konto);
            r.ParamByName(QStringLiteral("AK")).setValue(row.ak);
            r.ParamByName(QStringLiteral("VAL")).setValue(orNull(row.val));
            r.ParamByName(QStringLiteral("PVAL")).setValue(pval);
            r.ParamByName(QStringLiteral("DV")).setValue(row.dVal);
            r.ParamByName(QStringLiteral("KV")).setValue(row.kVal);
            r.ParamByName(QStringLiteral("D")).setValue(row.dSum.isValid() ? row.dSum : row.dVal);
            r.ParamByName(QStringLiteral("K")).setValue(row.kSum.isValid() ? row.kSum : row.kVal);
            r.ParamByName(QStringLiteral("RVK")).setValue(orNull(row.rvk));
            r.ParamByName(QStringLiteral("KM")).setValue(orNull(row.km));
            r.ParamByName(QStringLiteral("RIIK")).setValue(orNull(row.riik));
            r.ExecQuery();
        }
    }

    // Opens the entry's head and rows editable, on the first row, with the
    // totals computed as the entry window keeps them.
    void openEntry(int headId)
    {
        k->quKandeHead.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        k->quKandeHead.Open();
        k->quKandeRead.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        k->quKandeRead.Open();
        k->BindUpdateObjects(true);
        k->CalcKandeSummad();
    }

    // The first value of a select in the module's own transaction.
    QVariant kanneValue(const QString &sql) const
    {
        db::SqlStatement s(&k->trKanne);
        s.setSQL(sql);
        s.ExecQuery();
        const QVariant v = s.Eof() ? QVariant() : s.Value(0);
        s.Close();
        return v;
    }

    db::Field *head(const char *name) const { return k->quKandeHead.FieldByName(QLatin1String(name)); }
    db::Field *row(const char *name) const { return k->quKandeRead.FieldByName(QLatin1String(name)); }

    std::unique_ptr<TestKanne> k;
};
