/*
 * Cleans the texts that come from dataset rows and fills document types and PROBLEEMI_KONTOD
 * records from the current row. For the latter, one column table drives the reading and gives the
 * field numbers, so a text is stored and looked up by the same index. The key of such a record is
 * not stored but worked out at call time from settings shared by the whole class.
 */
#include "common/shell/cachedrecords.h"

#include "platform/db/dataset.h"

QString TrimBlanksAndControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // For "  A1 " first stops at 2 and last at 4, which leaves "A1". In a text of blanks alone
    // first runs up to last, and the result is empty.
    while (first < last && text.at(first).unicode() <= 0x20)
        ++first;
    while (last > first && text.at(last - 1).unicode() <= 0x20)
        --last;
    return text.mid(first, last - first);
}

void StrStrData::LoadFromRow(db::DataSet *)
{
}

void IntStrData::LoadFromRow(db::DataSet *)
{
}

PartnerData::PartnerData()
    : PartKontoAllk(std::make_unique<TRecordCache<PartKontoAllkData>>(PartKontoAllkLimit))
{
}

void DokTyypData::LoadFromRow(db::DataSet *ds)
{
    if (!ds) return;
    Code = TrimBlanksAndControls(ds->FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString());
    TekitabTasu = ds->FieldByName(QStringLiteral("TEKITAB_TASU"))->AsInteger();
}

const std::array<const char *, TProbleemiKontoInfo::FieldCount> &TProbleemiKontoInfo::FieldColumns()
{
    // The position in this table is the field number: 0 is ALGNE_KONTO and 8 is NIMI. Moving an
    // entry changes what GetField and FieldSelector pick.
    static const std::array<const char *, FieldCount> columns = {
        "ALGNE_KONTO",
        "PROBLEEMI_KONTO",
        "VIIVISE_TULUKONTO",
        "VIIVISE_NOUDEKONTO",
        "VIIVISE_TASAKAALUKONTO",
        "SISSENOUDEKULU_TULUKONTO",
        "SISSENOUDEKULU_NOUDEKONTO",
        "SISSENOUDEKULU_TASAKAALUKONTO",
        "NIMI",
        "LISASTR",
        "VIIVISE_TK_SELGITUS",
        "VIIVISE_NK_SELGITUS",
        "VIIVISE_TKK_SELGITUS",
        "SISSENOUDEKULU_TK_SELGITUS",
        "SISSENOUDEKULU_NK_SELGITUS",
        "SISSENOUDEKULU_TKK_SELGITUS",
    };
    return columns;
}

void TProbleemiKontoInfo::Read(db::DataSet *ds)
{
    if (!ds) return;
    const auto &columns = FieldColumns();
    for (int i = 0; i < FieldCount; ++i)
        Fields[i] = TrimBlanksAndControls(ds->FieldByName(QLatin1String(columns[i]))->AsString());
    Suund = ds->FieldByName(QStringLiteral("SUUND"))->AsInteger();
}

QString TProbleemiKontoInfo::GetField(int fieldNo) const
{
    if (fieldNo < 0 || fieldNo >= FieldCount) return QString();
    return Fields[fieldNo];
}

QString TProbleemiKontoInfo::GetFilteredField() const
{
    if (DirectionFilter == -1 || DirectionFilter == Suund) return GetField(FieldSelector);
    return QString();
}
