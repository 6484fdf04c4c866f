/*
 * Builds a function that serves stored descriptions as read-only streams. Each call checks its
 * arguments, reads one row from the common or the company database and compares its date with the
 * caller's stamp. A null result means a bad argument, no row, or a copy that is still current.
 */
#include "common/printdata/descprovider.h"

#include "common/dbcore/maindata.h"
#include "common/printdata/descstorage.h"
#include "platform/db/transaction.h"

#include <QBuffer>
#include <optional>

namespace
{

std::optional<TDescKind> kindOfPart(int part)
{
    switch (part) {
    case ddpPosting:
        return TDescKind::Posting;
    case ddpPrintForm:
        return TDescKind::PrintForm;
    case ddpScreenForm:
        return TDescKind::ScreenForm;
    }
    return std::nullopt;
}

} // namespace

TDocStreamProvider StoredDescProvider(TdmMainData &dm)
{
    // The main data module is held by reference, so it must outlive the returned function.
    return
        [&dm](int part, int id, bool keep, rtl::TDateTime &stamp, int source) -> std::unique_ptr<QIODevice> {
            const std::optional<TDescKind> kind = kindOfPart(part);
            if (!kind || id <= 0 || (source != int(TDescPlace::Common) && source != int(TDescPlace::Company)))
                return nullptr;
            const auto place = TDescPlace(source);

            db::Transaction common(&dm.dbMainData);
            db::Transaction company(&dm.dbFirma);
            common.Params = db::ReadCommittedReadOnly();
            company.Params = db::ReadCommittedReadOnly();
            // Only the transaction of the row's database is started, and ended
            // again before the row comes back.
            TDescStorage storage(common, company);
            const std::optional<TDescRow> row = storage.ReadRow(*kind, place, id);
            if (!row) return nullptr;

            if (row->LastMod.isValid()) {
                const rtl::TDateTime written = rtl::toDateTime(row->LastMod);
                // With keep set, a stamp of 45000.5 and a row written at 45000.25 give null; a row
                // written at 45001 gives its content and moves the stamp to 45001.
                if (keep && written <= stamp) return nullptr;
                stamp = written;
            } else {
                // An undated row cannot be compared, so a copy with a positive stamp is kept.
                if (keep && stamp > 0) return nullptr;
                stamp = rtl::toDateTime(QDateTime::currentDateTime());
            }

            auto stream = std::make_unique<QBuffer>();
            stream->setData(row->Content);
            stream->open(QIODevice::ReadOnly);
            return stream;
        };
}
