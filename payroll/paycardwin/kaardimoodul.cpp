/*
 * Confirms one card through a card module that lives only for the call, and turns that module's
 * false results into exceptions.
 */
#include "payroll/paycardwin/kaardimoodul.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/paycalc/palgaarvestkaart.h"
#include "payroll/paydata/toopalkfirma.h"

#include <QStringList>

namespace paycardwin
{

bool KinnitaKaart(int headId)
{
    TdmPalgaArvestKaart kaart(*dmTooPalkFirma);
    // A walk over many cards tells their errors together at its end.
    kaart.KogubVead = true;
    kaart.PalgaAkHeadId = headId;
    if (!kaart.Open(false)) throw EAppError(_(QStringLiteral("Kaarti ei leitud!")));
    const auto reason = [&kaart] {
        QString text = kaart.ViimaneViga.trimmed();
        if (text.isEmpty()) text = kaart.Vead.join(QStringLiteral("; ")).trimmed();
        return text.isEmpty() ? _(QStringLiteral("Kinnitamine ebaõnnestus")) : text;
    };
    // The order matters: the card must be open before it is confirmed, and the no-entry flag is
    // taken before Save but reaches the caller only when Save succeeds.
    if (!kaart.SetKinnitatud(true)) throw EAppError(reason());
    const bool kandeta = kaart.KinnitatudKandeta;
    if (!kaart.Save()) throw EAppError(reason());
    return kandeta;
}

} // namespace paycardwin
