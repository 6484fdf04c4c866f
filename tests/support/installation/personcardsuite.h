#pragma once

#include "common/dbcore/maindata.h"
#include "common/registers/personcards.h"
#include "common/registers/registerlinks.h"
#include "tests/support/installation/companysuite.h"

#include <QString>
#include <QVariant>
#include <memory>

// A suite of the employee cards: each test's company is the program's main
// data module with the card list module over it (cards). A card window that
// a test had the links open is forgotten with the company.
template <class Owner> class PersonCardSuite : public companytest::CompanySuite<Owner>
{
protected:
    void opened() override
    {
        dmTolvarMainData = this->dm.get();
        cards = std::make_unique<TdmIsikuKaardid>(*this->dm);
    }
    void closing() override
    {
        cards.reset();
        dmTolvarMainData = nullptr;
        registers::Links().OpenPersonCard = nullptr;
    }

    // STATE and MUUDAT_POHJUS of a version of a card, committed; empty when
    // there is no such version.
    QVariantList version(int card, int number) const
    {
        const auto r = this->rows(QStringLiteral(
            "select STATE, MUUDAT_POHJUS from ISIKU_KAARDID where I_K_ID = %1 and VERSIOON = %2")
                                      .arg(card)
                                      .arg(number));
        return r.isEmpty() ? QVariantList() : r.first();
    }

    std::unique_ptr<TdmIsikuKaardid> cards;
};
