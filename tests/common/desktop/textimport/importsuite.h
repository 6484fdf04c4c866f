#pragma once

#include "common/finders/otsija.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace importtest
{

// Company TI: settlements 1000, cash 1010 (a cash account), sales 3000, buyers 2110 (group 1)
// with sub-accounts 101 and 102, receivables 171 (group 1) with 7; document
// types MYA, OAR and MEM; cash-flow class R1. Each suite adds its own rows
// with keys of its own: the rows of one suite's tests stay for its later
// tests.
template <class Owner> class ImportSuite : public companytest::MasterDataSuite<Owner>
{
public:
    static QStringList baseSeed()
    {
        return {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Arveldused', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, ON_RAHA_KONTO) VALUES ('1010', 'Kassa', "
            "0, 1)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('171', 'Nõuded', 1)",
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 101, 'Ostja OÜ')",
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 102, 'Teine AS')",
            "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('171', 7, 'Välisklient')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MYA', 'Müügiarve')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('OAR', 'Ostuarve')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEM', 'Memoriaalorder')",
            "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R1', 'Müügist')",
        };
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(companytest::MasterDataSuite<Owner>::SetUp());
    }
    void TearDown() override
    {
        companytest::MasterDataSuite<Owner>::TearDown();
        finders::ClearChoosers();
        boxes.reset();
    }
    void opened() override
    {
        companytest::MasterDataSuite<Owner>::opened();
        finder = std::make_unique<TdmOtsija>(*this->dm);
    }
    void closing() override
    {
        finder.reset();
        companytest::MasterDataSuite<Owner>::closing();
    }
    int count(const QString &sql) const { return this->value(sql).toInt(); }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
};

} // namespace importtest
