/*
 * Keeps one replaceable callback for opening an existing act and one for making a new act, and
 * forwards calls to them, so that a call with none installed does nothing or returns false instead
 * of throwing.
 */
#include "warehouse/stockcount/invaktopen.h"

#include "warehouse/stockcount/invnewcount.h"

namespace
{
TInvAktOpener &actOpener()
{
    static TInvAktOpener opener;
    return opener;
}

TNewInvAktOpener &newActOpener()
{
    static TNewInvAktOpener opener;
    return opener;
}
} // namespace

void SetInvAktOpener(TInvAktOpener opener)
{
    actOpener() = std::move(opener);
}

void OpenInvAkt(int actId, int actType)
{
    if (actOpener()) actOpener()(actId, actType);
}

void SetNewInvAktOpener(TNewInvAktOpener opener)
{
    newActOpener() = std::move(opener);
}

bool OpenNewInvAkt(QDialog *dialog, const TInvNewCountParams &params)
{
    return newActOpener() ? newActOpener()(dialog, params) : false;
}
