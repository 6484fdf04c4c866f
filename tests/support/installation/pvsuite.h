#pragma once

#include "fixedassets/pvdata/pohivarad.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace pvtest
{

// A company suite of the asset modules: the asset data module (pv) over the
// company while it is open, and message boxes answered by script for the
// whole test. The boxes outlive the company, since opening and closing it
// may already ask.
template <class Owner> class PvSuite : public companytest::MasterDataSuite<Owner>
{
    using Base = companytest::MasterDataSuite<Owner>;

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(Base::SetUp());
    }
    void TearDown() override
    {
        Base::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        Base::opened();
        pv = std::make_unique<TdmPohiVarad>(*this->dm);
    }
    void closing() override
    {
        pv.reset();
        Base::closing();
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmPohiVarad> pv;
};

// An asset of one component acquired on 17.03.2026 for 12,000.00 at 20 % a
// year by the principle its acquisition names; asset, component, act and
// act row all take the one id, so a test finds each by the asset's.
inline QStringList acquiredAsset(int id, const QString &group, const QString &principle, int residual)
{
    return {
        QStringLiteral("INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD) VALUES (%1, 'Vara %1', '%2')")
            .arg(id)
            .arg(group),
        QStringLiteral(
            "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI) VALUES (%1, %1, 'Komp %1')")
            .arg(id),
        QStringLiteral("INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, "
                       "TEH_LIIK_KOOD, AP_KOOD) VALUES (%1, '2026-03-17', 1, %1, 'PVSOET', '%2')")
            .arg(id)
            .arg(principle),
        QStringLiteral("INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, SOETUSMAKSUMUS, "
                       "AMORDI_MAAR, EELDATAV_JAAK_VAARTUS) VALUES (%1, %1, %1, 12000, 20, %2)")
            .arg(id)
            .arg(residual),
    };
}

} // namespace pvtest
