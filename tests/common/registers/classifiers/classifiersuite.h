#pragma once

#include "common/shell/listtransbaas.h"
#include "platform/db/dataset.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

// The classifier lists' tests share one installation. Its common database
// holds general classes of the charts EE and RIIK:
//   cash-flow   EE 10 Äritegevus, 20 Investeerimine;   RIIK 10 Riigi äritegevus
//   fixed-asset EE H1 Hooned, M1 Maa;                   RIIK R1 Riigi vara
//   equity      EE AB Aktsiakapital, RE Reservkapital;  RIIK RK Riigi kapital
// Company KLS (chart EE), and each of its copies RVA, OKA, PVA, EDT, OBJ
// and DEF, keeps the cash-flow class 10, the fixed-asset class
// H1 "Hooned vana", the equity classes AB "Vana kapital", AB1, ab2, X, X10 and
// x1, the object classes AB, AB1, ab2, C, X10 and x1, the activities T1 (the default)
// and T2, the EMTAK codes E1 and E2, and state-accounting codes: sources
// A10 and A100, activity G1, cash-flow code K1, and the transaction partners
// P1 (open end), P2 (ended in 2000), P3 (ends in 2999) and P4 (ends today).
//
// Each test opens KLS (or its own copy) in fresh modules as the program's main data module,
// with a strict scripted UI: any box or dialog a test does not expect fails it.
class ClassifierSuite : public companytest::MasterDataSuite<ClassifierSuite>
{
public:
    static void makeCompanies()
    {
        const char *const general[] = {
            "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', '10', 'Äritegevus')",
            "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', '20', 'Investeerimine')",
            "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('RIIK', '10', 'Riigi äritegevus')",
            "INSERT INTO PV_KLASS (KPLAAN_ID, PVK_KOOD, PVK_NIMI) VALUES ('EE', 'H1', 'Hooned')",
            "INSERT INTO PV_KLASS (KPLAAN_ID, PVK_KOOD, PVK_NIMI) VALUES ('EE', 'M1', 'Maa')",
            "INSERT INTO PV_KLASS (KPLAAN_ID, PVK_KOOD, PVK_NIMI) VALUES ('RIIK', 'R1', 'Riigi vara')",
            "INSERT INTO OMAKAPIT_KLASS (KPLAAN_ID, OMAKAPIT_KOOD, OMAKAPIT_NIMI) "
            "VALUES ('EE', 'AB', 'Aktsiakapital')",
            "INSERT INTO OMAKAPIT_KLASS (KPLAAN_ID, OMAKAPIT_KOOD, OMAKAPIT_NIMI) "
            "VALUES ('EE', 'RE', 'Reservkapital')",
            "INSERT INTO OMAKAPIT_KLASS (KPLAAN_ID, OMAKAPIT_KOOD, OMAKAPIT_NIMI) "
            "VALUES ('RIIK', 'RK', 'Riigi kapital')",
        };
        for (const char *sql : general)
            commonSql(QString::fromUtf8(sql));
        const char *const company[] = {
            "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('10', 'Äritegevus')",
            "INSERT INTO PV_KLASS (PVK_KOOD, PVK_NIMI) VALUES ('H1', 'Hooned vana')",
            "INSERT INTO OMAKAPIT_KLASS (OMAKAPIT_KOOD, OMAKAPIT_NIMI) VALUES ('AB', 'Vana kapital')",
            "INSERT INTO OMAKAPIT_KLASS (OMAKAPIT_KOOD, OMAKAPIT_NIMI) VALUES ('AB1', 'Esimene')",
            "INSERT INTO OMAKAPIT_KLASS (OMAKAPIT_KOOD, OMAKAPIT_NIMI) VALUES ('ab2', 'Teine')",
            "INSERT INTO OMAKAPIT_KLASS (OMAKAPIT_KOOD, OMAKAPIT_NIMI) VALUES ('X', 'Muu  kapital')",
            "INSERT INTO OMAKAPIT_KLASS (OMAKAPIT_KOOD, OMAKAPIT_NIMI) VALUES ('X10', 'Kümnes')",
            "INSERT INTO OMAKAPIT_KLASS (OMAKAPIT_KOOD, OMAKAPIT_NIMI) VALUES ('x1', 'Väike')",
            "INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES ('AB', 'Objekt AB')",
            "INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES ('AB1', 'Esimene objekt')",
            "INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES ('ab2', 'Teine objekt')",
            "INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES ('C', 'Keskus')",
            "INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES ('X10', 'Kümnes')",
            "INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES ('x1', 'Väike')",
            "INSERT INTO TEGEVUSALAD (TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI) "
            "VALUES ('T1', 'Tootmine', 1)",
            "INSERT INTO TEGEVUSALAD (TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI) "
            "VALUES ('T2', 'Teenused', 0)",
            "INSERT INTO EMTAKID (EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI) VALUES ('E1', 'Ehitus', 0)",
            "INSERT INTO EMTAKID (EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI) VALUES ('E2', 'Energia', 0)",
            "INSERT INTO R_ALLIKAD (R_ALLIKAS_KOOD, R_ALLIKAS_NIMI) VALUES ('A10', 'Riigieelarve')",
            "INSERT INTO R_ALLIKAD (R_ALLIKAS_KOOD, R_ALLIKAS_NIMI) VALUES ('A100', 'Muu allikas')",
            "INSERT INTO R_TEGEVUSALAD (R_TEGEVUSALA_KOOD, R_TEGEVUSALA_NIMI) VALUES ('G1', 'Haridus')",
            "INSERT INTO R_RAHAVOO_KOODID (R_RAHAVOO_KOOD, R_RAHAVOO_NIMI) VALUES ('K1', 'Toetused')",
            "INSERT INTO R_TEH_PARTNERID (R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_ALATES, "
            "R_TEH_PART_KUNI) "
            "VALUES ('P1', 'Avatud', '2001-01-01', NULL)",
            "INSERT INTO R_TEH_PARTNERID (R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_ALATES, "
            "R_TEH_PART_KUNI) "
            "VALUES ('P2', 'Lõppenud', '1990-01-01', '2000-12-31')",
            "INSERT INTO R_TEH_PARTNERID (R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_ALATES, "
            "R_TEH_PART_KUNI) "
            "VALUES ('P3', 'Kaua kehtiv', '2001-01-01', '2999-12-31')",
            "INSERT INTO R_TEH_PARTNERID (R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_ALATES, "
            "R_TEH_PART_KUNI) "
            "VALUES ('P4', 'Täna lõppev', '2001-01-01', CURRENT_DATE)",
        };
        QStringList seed;
        for (const char *sql : company)
            seed << QString::fromUtf8(sql);
        // The first only reads; a test that changes classes works in a copy of its own.
        for (const char *code : { "KLS", "RVA", "OKA", "PVA", "EDT", "OBJ", "DEF" })
            addCompany(
                { QString::fromLatin1(code), QString::fromLatin1(code).toLower() + QStringLiteral(".fdb"),
                    QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    void SetUp() override
    {
        boxes->setStrict(true);
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
        MasterDataSuite::SetUp();
        dmTolvarMainData = dm.get();
    }
    void TearDown() override
    {
        EXPECT_EQ(boxes->pendingAnswers(), 0u) << "an expected box or dialog did not come";
        dmTolvarMainData = nullptr;
        MasterDataSuite::TearDown();
    }

    // Opens the named copy of KLS in fresh modules.
    void reopen(const QString &code)
    {
        dmTolvarMainData = nullptr;
        open(code);
        dmTolvarMainData = dm.get();
    }

    // Made as NewList makes it.
    template <class L, class... Args> static std::unique_ptr<L> make(Args &&...args)
    {
        return std::unique_ptr<L>(TfmListBaas::NewList<L>(std::forward<Args>(args)...));
    }

    // The grid's rows, the given columns of each joined by ":".
    static QStringList shown(TfmListBaas &list, std::initializer_list<int> columns = { 0, 1 })
    {
        QStringList out;
        db::DataSet *ds = list.GetDataSet();
        if (!ds || !ds->Active()) return out;
        ds->FetchAll();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            QStringList cells;
            for (int c : columns)
                cells << ds->textAt(r, c).trimmed();
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
    // The code of the row the list stands on.
    static QString current(TfmListBaas &list)
    {
        db::DataSet *ds = list.GetDataSet();
        return ds && ds->Active() && !ds->IsEmpty() ? ds->textAt(ds->RecNo(), 0).trimmed() : QString();
    }
    // Committed rows of the company, their cells trimmed and joined by ":".
    QStringList committed(const QString &sql) const
    {
        QStringList out;
        for (const QVariantList &row : rows(sql)) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << (cell.isNull() ? QStringLiteral("NULL") : cell.toString().trimmed());
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }

    // The next modal dialog must be of the class; the script drives it.
    template <class T> void expectModal(std::function<void(T &)> script)
    {
        boxes->answerModal([script](QDialog &d) {
            T *dialog = dynamic_cast<T *>(&d);
            ASSERT_NE(dialog, nullptr) << "another dialog came: " << d.metaObject()->className();
            script(*dialog);
        });
    }

    ui::ScriptedScope boxes;
};
