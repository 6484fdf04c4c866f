#pragma once

// What an import session exchanges with the outside system behind its
// library besides transactions: at its start the library's partners come
// into the partner register, keyed by the outside partner id; at its
// successful end the balances or receipts of the invoices that came from
// the outside system go back to the library.

#include "common/desktop/importabi.h"

#include <QString>
#include <QStringList>

class TdmKanneDesktop;
class TImportLibrary;
namespace db
{
class DataSet;
} // namespace db

namespace desktop
{

// The partner columns a library may fill: the visible fields of the master
// data module's partner dataset, in field order (opened for the moment
// when it is closed), and the length of its code field.
struct TPartnerColumns {
    QStringList names;
    int codeLength = 20;
};
TPartnerColumns PartnerColumns(db::DataSet &partners);

// Brings the library's partners ("IDTT_EXT_PARTNER") into PARTNER in the
// desktop's entry transaction, one commit per partner: a partner whose
// outside id is known gets the library's non-empty values, any other is
// added as an imported partner (TYYP_KOOD 1) whose code is its outside id
// when the library gives none. True also when the library offers no
// partners; false without a session. An error ends the import; the session
// records it.
bool ImportExtPartners(TdmKanneDesktop &desktop, TImportLibrary &library, TolvarImportSession session,
    const TPartnerColumns &columns);

// Hands the library the balances (per invoice, or per invoice with the
// partner) or the receipts of the invoices with an outside id, on account
// 171, from valid entries: the first kind the library can take. True also
// when it takes none or there is nothing to hand; false without a session.
bool ExportBalances(TdmKanneDesktop &desktop, TImportLibrary &library, TolvarImportSession session);

} // namespace desktop
