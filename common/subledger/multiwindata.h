#pragma once

// The multi-account subledger module as the finance program makes it: the
// descendant whose subledger window is the one over several accounts. The
// window belongs to a window library, which installs the maker here, so that
// the module does not depend on it.

#include "common/subledger/multiacctdata.h"

#include <functional>

class TdmOMReskKredFin : public TdmOMReskMitukontot
{
    Q_OBJECT
public:
    explicit TdmOMReskKredFin(QObject *owner = nullptr);

    // Makes the subledger window that shows the module (not yet bound).
    using TVormMaker = std::function<TMitukontotVorm *(TdmOMReskMitukontot &module)>;
    static void SetReskontraVormMaker(TVormMaker maker);

    // Raises when no window library installed its maker.
    TMitukontotVorm *InnerTeeReskontraVorm() override;

    // Makes the credit-control window, bound to the module by its maker.
    static void SetProbleemiVormMaker(TVormMaker maker);
    // Raises when no window library installed its maker.
    TMitukontotVorm *InnerTeeProbleemiVorm() override;
};

namespace subledger
{

// Which variant of the module a company gets: the variants of other
// programs install their own chooser; without one, the finance variant.
using TKredModuleMaker = std::function<TdmOMReskKredFin *()>;
void SetCreditModuleMaker(TKredModuleMaker maker);
TdmOMReskKredFin *MakeCreditModule();

} // namespace subledger
