/*
 * Keeps three replaceable makers, for the subledger window, the credit-control window and the
 * module variant, and calls them when the object is wanted. A window maker has to be installed
 * before the module is asked for that window, or the call raises, while a missing module maker
 * falls back to TdmOMReskKredFin. Installing again replaces the maker for all modules at once.
 */
#include "common/subledger/multiwindata.h"

#include "common/shell/helperfun.h"

namespace
{

TdmOMReskKredFin::TVormMaker &mwReskontraVormMaker()
{
    // A function-local static is built on first use, so a maker can be installed even during
    // static initialization.
    static TdmOMReskKredFin::TVormMaker maker;
    return maker;
}

TdmOMReskKredFin::TVormMaker &mwProbleemiVormMaker()
{
    static TdmOMReskKredFin::TVormMaker maker;
    return maker;
}

subledger::TKredModuleMaker &mwCreditModuleMaker()
{
    static subledger::TKredModuleMaker maker;
    return maker;
}

} // namespace

TdmOMReskKredFin::TdmOMReskKredFin(QObject *owner)
    : TdmOMReskMitukontot(owner)
{
    setObjectName(QStringLiteral("dmOMReskKredFin"));
}

void TdmOMReskKredFin::SetReskontraVormMaker(TVormMaker maker)
{
    mwReskontraVormMaker() = std::move(maker);
}

TMitukontotVorm *TdmOMReskKredFin::InnerTeeReskontraVorm()
{
    if (!mwReskontraVormMaker()) throw EAppError(QStringLiteral("TdmOMReskKredFin::InnerTeeReskontraVorm"));
    return mwReskontraVormMaker()(*this);
}

void TdmOMReskKredFin::SetProbleemiVormMaker(TVormMaker maker)
{
    mwProbleemiVormMaker() = std::move(maker);
}

TMitukontotVorm *TdmOMReskKredFin::InnerTeeProbleemiVorm()
{
    if (!mwProbleemiVormMaker()) throw EAppError(QStringLiteral("TdmOMReskKredFin::InnerTeeProbleemiVorm"));
    return mwProbleemiVormMaker()(*this);
}

namespace subledger
{

void SetCreditModuleMaker(TKredModuleMaker maker)
{
    mwCreditModuleMaker() = std::move(maker);
}

TdmOMReskKredFin *MakeCreditModule()
{
    if (mwCreditModuleMaker()) return mwCreditModuleMaker()();
    return new TdmOMReskKredFin();
}

} // namespace subledger
