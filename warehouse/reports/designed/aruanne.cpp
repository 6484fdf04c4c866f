/*
 * Creates, saves and reads back the descriptions of designed stock and cash reports, and supplies
 * the SQL conditions, joins and grid columns that a level adds to its query. A description owns a
 * header and a list of levels, and each of these owns its sum columns. Saving hands one stream
 * writer down from description to header, levels and sums; loading walks the same path, so every
 * write must have its read at the same place. A derived level writes its own fields before those
 * of its base. Loading fills a separate description and takes it over only when the whole stream
 * has been read.
 */
#include "warehouse/reports/designed/aruanne.h"

#include "common/masterdata/ladumaindata.h"
#include "warehouse/reports/designed/aruannestream.h"
#include "warehouse/reports/designed/larudata.h"

#include <QBuffer>
#include <QDate>
#include <QSet>

namespace
{

// The least a sum column and a level take in a stream (the old format,
// every text empty): a count that asks for more than is left is damage.
constexpr qint64 kMinSumBytes = 4 + 4 + 1 + 4 + 4 + kAruOptionBytes + 4 + 1;
// Six empty texts at 4 bytes each, the option bytes and the 4-byte sum count.
constexpr qint64 kMinBaasBytes = 6 * 4 + kAruOptionBytes + 4;
// In the order of the stream: two flags, three empty texts, two flags, two integers, a flag, the
// basis, a flag and the base record. The last 2 are the two flags of a cash level, the smaller
// kind; a stock level puts four flags and an integer there, 8 bytes. A field added to every format
// must be added here too.
constexpr qint64 kMinLevelBytes = 2 + 4 + 4 + 4 + 2 + 8 + 1 + 4 + 1 + kMinBaasBytes + 2;

// Options always have the full length, because the readers take exactly kAruOptionBytes and
// everything after them would shift otherwise.
QByteArray emptyOptions()
{
    return QByteArray(kAruOptionBytes, '\0');
}

void writeMarker(AruStreamWriter &s, qint32 version)
{
    s.writeText(kAruMarker);
    s.writeInt(version);
}

// The record's first text: the marker and its version, or, in a stream
// without markers, already the record's first member. A record newer than
// this program could hold items we would misread.
QString readMarkedText(AruStreamReader &s, qint32 &readVersion)
{
    QString text = s.readText();
    // readVersion is left alone here, so a freshly made record stays at -1 and counts as older
    // than any numbered version.
    if (text != kAruMarker) return text;
    readVersion = s.readInt();
    if (readVersion > kAruVersion)
        throw EAruStreamError(QStringLiteral("Aruandekirjelduse formaat on uuem kui kasutatav programm"));
    return s.readText();
}

QString tooManySums()
{
    return QStringLiteral("Aruandekirjelduses on liiga palju summaveerge (üle %1)").arg(kAruMaxSums);
}

} // namespace

rtl::TDateTime AruOldDate()
{
    return rtl::toDateTime(QDate(1991, 1, 1));
}

// --- sum columns -------------------------------------------------------------

AruSumDef::AruSumDef(qint32 index)
{
    // Must come before the two assignments below, as it sets Index to -1 and empties Id.
    Clear();
    Index = index;
    Id = QStringLiteral("SUM") + QString::number(index);
}

void AruSumDef::Clear()
{
    Id.clear();
    Index = -1;
    Formula.clear();
    Title.clear();
    HideZero = false;
    ShowTotal = false;
    Reserved1.clear();
    Reserved2.clear();
    Options = emptyOptions();
}

void AruSumDef::SaveToStream(AruStreamWriter &s) const
{
    writeMarker(s, WriteVersion);
    s.writeText(Formula);
    s.writeText(Title);
    s.writeFlag(HideZero);
    s.writeText(Reserved1);
    s.writeText(Reserved2);
    s.writeBytes(Options);
    s.writeInt(Index);
    s.writeFlag(ShowTotal);
}

void AruSumDef::LoadFromStream(AruStreamReader &s)
{
    Formula = readMarkedText(s, ReadVersion);
    Title = s.readText();
    HideZero = s.readFlag();
    Reserved1 = s.readText();
    Reserved2 = s.readText();
    Options = s.readBytes(kAruOptionBytes);
    Index = s.readInt();
    ShowTotal = s.readFlag();
    // Rebuilt from the stored Index and not from the place in the list: Index 3 gives "SUM3" even
    // when the column is read first.
    Id = QStringLiteral("SUM") + QString::number(Index);
}

// --- header and level base ---------------------------------------------------

AruBaas::AruBaas(int sumCount)
{
    Clear();
    // A count of 3 gives SUM0, SUM1 and SUM2; zero gives an empty list.
    for (int i = 0; i < sumCount; ++i)
        Sums.push_back(std::make_unique<AruSumDef>(i));
}

void AruBaas::Clear()
{
    Title.clear();
    Name.clear();
    DocTypes.clear();
    TransKinds.clear();
    Reserved1.clear();
    Reserved2.clear();
    Options = emptyOptions();
}

void AruBaas::SaveToStream(AruStreamWriter &s) const
{
    writeMarker(s, WriteVersion);
    // This order is the format. LoadFromStream takes Title apart from the others, because the
    // first text may turn out to be the marker.
    for (const QString *text : { &Title, &Name, &DocTypes, &TransKinds, &Reserved1, &Reserved2 })
        s.writeText(*text);
    s.writeBytes(Options);
    s.writeInt(qint32(Sums.size()));
    for (const auto &sum : Sums)
        sum->SaveToStream(s);
}

void AruBaas::LoadFromStream(AruStreamReader &s)
{
    Title = readMarkedText(s, ReadVersion);
    for (QString *text : { &Name, &DocTypes, &TransKinds, &Reserved1, &Reserved2 })
        *text = s.readText();
    Options = s.readBytes(kAruOptionBytes);
    // Reading replaces the columns the constructor made. A failure further on leaves this object
    // half filled, which is why Aruanne reads into a description it can throw away.
    Sums.clear();
    const qint32 count = s.readCount(kAruMaxSums, kMinSumBytes, tooManySums());
    for (qint32 i = 0; i < count; ++i) {
        auto sum = std::make_unique<AruSumDef>();
        sum->LoadFromStream(s);
        Sums.push_back(std::move(sum));
    }
}

void AruBaas::GetSumIds(QStringList &ids, bool clearFirst) const
{
    if (clearFirst) ids.clear();
    for (const auto &sum : Sums)
        ids.append(sum->GetId());
}

// Splits each formula at the delimiters and keeps the words in order of first appearance.
// "kogus*hind + KOGUS" gives KOGUS and HIND. The colon is no delimiter, so a qualified variable
// stays one word, while the dot is one, so 1.5 gives the words 1 and 5.
void AruBaas::CollectVariables()
{
    static const QString delimiters = QStringLiteral("';.*+/-()<>#=! \t\n\r");
    Variables.clear();
    // The words seen so far, so that a long formula does not search the list
    // once for each of its words.
    QSet<QString> seen;
    for (const auto &sum : Sums) {
        QString word;
        // Ends the current word. Delimiters in a row, such as the space and plus in "A + B",
        // arrive here with an empty word and add nothing.
        const auto flush = [&] {
            if (word.isEmpty()) return;
            word = word.toUpper();
            if (!seen.contains(word)) {
                seen.insert(word);
                Variables.append(word);
            }
            word.clear();
        };
        for (const QChar c : sum->Formula.trimmed()) {
            if (delimiters.contains(c))
                flush();
            else
                word += c;
        }
        // The last word of a formula has no delimiter behind it. Without this call it would be
        // lost, as the next formula starts with a new word.
        flush();
    }
}

// Compares with case and returns the first match, or null when there is none. The column stays
// owned by this object, and the pointer dies when the sums are read anew.
AruSumDef *AruBaas::FindSum(const QString &id) const
{
    for (const auto &sum : Sums)
        if (sum->GetId() == id) return sum.get();
    return nullptr;
}

// --- levels ------------------------------------------------------------------

AruGrupp::AruGrupp()
{
    clearLevel();
}

AruGrupp::AruGrupp(int sumCount)
    : AruBaas(sumCount)
{
    clearLevel();
}

// Called from the constructors as well as from Clear: while the base constructor runs, its call of
// Clear reaches only the base version, so each class has to set its own defaults.
void AruGrupp::clearLevel()
{
    ShowCode = true;
    ShowName = true;
    CodeTitle = QStringLiteral("Kood");
    NameTitle = QStringLiteral("Nimi");
    Extra1.clear();
    Extra1Title.clear();
    Extra2.clear();
    Extra2Title.clear();
    SortText.clear();
    HideZeroRows = true;
    SingleRows = false;
    ShowMode = 1;
    FirstCount = 0;
    AsPrevious = true;
    Basis = 0;
    NewPage = false;
}

void AruGrupp::Clear()
{
    clearLevel();
    AruBaas::Clear();
}

void AruGrupp::SaveToStream(AruStreamWriter &s) const
{
    // These two flags stand before the marker in both formats. The marker therefore takes the
    // place of CodeTitle, which is where the reader looks for it.
    s.writeFlag(ShowCode);
    s.writeFlag(ShowName);
    writeMarker(s, WriteVersion);
    s.writeText(CodeTitle);
    // The integers after the two titles and after each extra column carry nothing; LoadFromStream
    // reads and drops them to keep its place.
    s.writeInt(0);
    s.writeText(NameTitle);
    s.writeInt(0);
    s.writeText(SortText);
    s.writeFlag(HideZeroRows);
    s.writeFlag(SingleRows);
    s.writeInt(ShowMode);
    s.writeInt(FirstCount);
    s.writeFlag(AsPrevious);
    s.writeInt(Basis);
    s.writeFlag(NewPage);
    // Only the columns in use are stored, so an Extra2 alone comes back as
    // Extra1.
    std::vector<std::pair<const QString *, const QString *>> extras;
    if (!Extra1.isEmpty()) extras.emplace_back(&Extra1, &Extra1Title);
    if (!Extra2.isEmpty()) extras.emplace_back(&Extra2, &Extra2Title);
    s.writeInt(qint32(extras.size()));
    for (const auto &[expr, title] : extras) {
        s.writeText(*expr);
        s.writeText(*title);
        s.writeInt(0);
    }
    // The base part is a record of its own with a second marker and version.
    AruBaas::SaveToStream(s);
}

void AruGrupp::LoadFromStream(AruStreamReader &s)
{
    ShowCode = s.readFlag();
    ShowName = s.readFlag();
    CodeTitle = readMarkedText(s, ReadVersion);
    // Taken now because the base record read at the end stores its version in the same
    // ReadVersion. Records of version 2 or lower, and those without a marker (-1), have neither
    // the extra integers nor the extra columns.
    const bool current = ReadVersion > 2;
    if (current) s.readInt();
    NameTitle = s.readText();
    if (current) s.readInt();
    SortText = s.readText();
    HideZeroRows = s.readFlag();
    SingleRows = s.readFlag();
    ShowMode = s.readInt();
    FirstCount = s.readInt();
    AsPrevious = s.readFlag();
    Basis = s.readInt();
    NewPage = s.readFlag();
    // Emptied beforehand, since an older stream has no extra columns and a current one may have
    // fewer than two.
    Extra1.clear();
    Extra1Title.clear();
    Extra2.clear();
    Extra2Title.clear();
    if (current) {
        // Each extra column takes at least 12 bytes: two empty texts and an integer. The limit of
        // 2 also keeps the index into targets in range.
        const qint32 count
            = s.readCount(2, 12, QStringLiteral("Aruandekirjelduses on tasemel üle kahe lisaveeru"));
        QString *targets[2][2] = { { &Extra1, &Extra1Title }, { &Extra2, &Extra2Title } };
        for (qint32 i = 0; i < count; ++i) {
            *targets[i][0] = s.readText();
            *targets[i][1] = s.readText();
            s.readInt();
        }
    }
    AruBaas::LoadFromStream(s);
}

// Searches from the end, so blank formulas in between do not stop it: with formulas at positions 0
// and 2 of five columns the result is 2. This is a place in the list, not the column's Index.
int AruGrupp::LastSumIndex() const
{
    for (int i = int(Sums.size()) - 1; i >= 0; --i)
        if (!Sums[i]->Formula.trimmed().isEmpty()) return i;
    return -1;
}

const AruGruppAlus &AruGrupp::GetBasis(int index) const
{
    return GetBasisTable()[index < 0 ? Basis : index];
}

// The captions keep the order of the table, so a caption's position is the number that Basis and
// GetBasis use.
void AruGrupp::GetBasisCaptions(QStringList &captions) const
{
    captions.clear();
    for (const AruGruppAlus &row : GetBasisTable())
        captions.append(row.Caption);
}

std::vector<AruGridColumn> AruGrupp::GridColumns() const
{
    std::vector<AruGridColumn> columns;
    if (ShowCode) columns.push_back({ QStringLiteral("KOOD"), CodeTitle, 50, 0 });
    if (ShowName) {
        columns.push_back({ QStringLiteral("NIMI"), NameTitle, 240, 0 });
        // What the basis adds belongs to the name, and disappears with it when ShowName is off.
        AddBasisColumns(columns);
    }
    // The query names an extra column by its bare field, without the table.
    for (const auto &[expr, title] :
        { std::pair { &Extra1, &Extra1Title }, std::pair { &Extra2, &Extra2Title } }) {
        if (expr->isEmpty()) continue;
        // Cuts at the first dot: "L_DOK_READ.DOK_KUUP" gives DOK_KUUP, and a text without a dot is
        // taken whole. The field also serves as caption when no title was given.
        const qsizetype dot = expr->indexOf(QLatin1Char('.'));
        const QString field = dot < 0 ? *expr : expr->mid(dot + 1);
        columns.push_back({ field, title->isEmpty() ? field : *title, 50, 0 });
    }
    // A blank formula before the last filled one still gets its column, so the grid positions
    // follow the list without gaps.
    const int last = LastSumIndex();
    for (int i = 0; i <= last; ++i)
        columns.push_back({ Sums[i]->GetId(), Sums[i]->Title, 100, 1 });
    return columns;
}

// Goes by the stored Index, which in a stream that was read need not match the position; -1 when
// there are no sums.
qint32 AruGrupp::MaxSumIndex() const
{
    qint32 max = -1;
    for (const auto &sum : Sums)
        max = std::max(max, sum->Index);
    return max;
}

// --- stock levels ------------------------------------------------------------

void AruLaoGrupp::clearOwn()
{
    // The defaults select rows that change stock, of stocked articles, with no condition on
    // payment.
    ChangesStock = true;
    ChangesReservation = false;
    WantsPayment = false;
    WantsReceipt = false;
    Articles = 2;
}

void AruLaoGrupp::Clear()
{
    clearOwn();
    AruGrupp::Clear();
}

void AruLaoGrupp::SaveToStream(AruStreamWriter &s) const
{
    // Own fields come first, and nothing in the record tells a stock level from a cash level. The
    // caller has to read a stream with the same kind of description that wrote it.
    s.writeFlag(ChangesStock);
    s.writeFlag(ChangesReservation);
    s.writeFlag(WantsPayment);
    s.writeFlag(WantsReceipt);
    s.writeInt(Articles);
    AruGrupp::SaveToStream(s);
}

void AruLaoGrupp::LoadFromStream(AruStreamReader &s)
{
    ChangesStock = s.readFlag();
    ChangesReservation = s.readFlag();
    WantsPayment = s.readFlag();
    WantsReceipt = s.readFlag();
    Articles = s.readInt();
    AruGrupp::LoadFromStream(s);
}

std::span<const AruGruppAlus> AruLaoGrupp::GetBasisTable() const
{
    return LaoGrupeerimisAlused();
}

void AruLaoGrupp::GetRowFields(QStringList &fields) const
{
    // Appends to the list without clearing it, so names the caller has put there stay.
    fields << QStringLiteral("KOGUS") << QStringLiteral("HIND") << QStringLiteral("KOKKU")
           << QStringLiteral("SOODUSTUS") << QStringLiteral("KOKKU_SOOD") << QStringLiteral("KM_MAKSUST")
           << QStringLiteral("HIND_VAL") << QStringLiteral("KOKKU_VAL") << QStringLiteral("KOKKU_SOOD_VAL")
           << QStringLiteral("KM_MAKSUST_VAL") << QStringLiteral("SOETUS_SISSE")
           << QStringLiteral("SOETUS_VALJA") << QStringLiteral("SM_SISSE") << QStringLiteral("SM_VALJA")
           << QStringLiteral("NETOKAAL") << QStringLiteral("BRUTOKAAL") << QStringLiteral("KOKKU_HK_HINNAS_R")
           << QStringLiteral("KN_KOGUS");
}

bool AruLaoGrupp::IsCurrencyAmount(const QString &field) const
{
    // Only these fields count as amounts to convert; the _VAL fields, quantities and weights do
    // not. The whole name must match, in upper case.
    static const QStringList amounts { QStringLiteral("HIND"), QStringLiteral("KOKKU"),
        QStringLiteral("KOKKU_SOOD"), QStringLiteral("KM_MAKSUST"), QStringLiteral("SOETUS_SISSE"),
        QStringLiteral("SOETUS_VALJA"), QStringLiteral("SM_SISSE"), QStringLiteral("SM_VALJA") };
    return amounts.contains(field, Qt::CaseSensitive);
}

// Every line added starts with AND, so the statement must already have a condition in front of
// them.
void AruLaoGrupp::BuildWhere(QStringList &lines) const
{
    // Two flags that are both off or both on differ: off adds no condition, on adds "AND (first OR
    // second)". The brackets matter because AND binds tighter than OR in SQL, and without them the
    // second test would bypass all the other conditions.
    const auto either = [&](bool a, const char *textA, bool b, const char *textB) {
        if (!a && !b) return;
        QString line = QStringLiteral("AND (");
        if (a) line += QLatin1String(textA);
        if (a && b) line += QStringLiteral(" OR ");
        if (b) line += QLatin1String(textB);
        lines.append(line + QLatin1Char(')'));
    };
    either(ChangesStock, "L_DOK_READ.MUUDAB_LADU = 1", ChangesReservation, "L_DOK_READ.MUUDAB_BRONNI = 1");
    either(WantsPayment, "L_DOK_READ.TAHAB_TASUMIST = 1", WantsReceipt, "L_DOK_READ.TAHAB_LAEKUMIST = 1");
    // The null test is needed because a comparison with null is never true in SQL; it also keeps
    // rows for which the outer join found no article. With Articles 0 no condition is added.
    if (Articles == 1)
        lines.append(QStringLiteral("AND (ARTIKKEL.LADUSTATUD = 0 OR ARTIKKEL.LADUSTATUD IS NULL)"));
    else if (Articles == 2)
        lines.append(QStringLiteral("AND ARTIKKEL.LADUSTATUD = 1"));
    // These two conditions name tables that BuildJoins does not add, so the statement has to join
    // OMA_LADU for basis 26 and ART_HANKIJAD for basis 5 by other means.
    if (Basis == 26)
        lines.append(QStringLiteral("AND OMA_LADU.REALIS_PART_ID IS NOT NULL"));
    else if (Basis == 5)
        lines.append(QStringLiteral("AND ART_HANKIJAD.POHIHANKIJA=1"));
}

void AruLaoGrupp::BuildJoins(QStringList &lines, JoinedTables &joined) const
{
    // Without a choice of articles BuildWhere does not mention ARTIKKEL, so this method has no
    // need of the table.
    if (Articles == 0) return;
    const QString artikkel = QStringLiteral("ARTIKKEL");
    // An earlier step may have joined the table already, and the same alias twice would make the
    // SQL ambiguous. For the same reason the join and its entry in joined are added together
    // below.
    for (const auto &table : joined)
        if (table->GetId() == artikkel) return;
    lines.append(QStringLiteral("LEFT OUTER JOIN ARTIKKEL ON ARTIKKEL.ART_ID = L_DOK_READ.ART_ID"));
    joined.push_back(std::make_unique<JoinedTableID>(artikkel));
}

QString AruLaoGrupp::RequiredTable() const
{
    // Only the condition for stocked articles rejects a row without an article, so only then does
    // an inner join lose nothing. Articles 1 accepts a null LADUSTATUD, and an inner join would
    // drop such rows.
    return Articles == 2 ? QStringLiteral("ARTIKKEL") : QString();
}

bool AruLaoGrupp::IsStoreBasis() const
{
    // Basis 26 counts as a store basis besides the 6 that GetStoreBasis returns.
    return Basis == 26 || Basis == GetStoreBasis();
}

bool AruLaoGrupp::KeyNeverNull(int basis) const
{
    const int b = basis < 0 ? Basis : basis;
    return b == 2 || b == 26 || b == 30;
}

void AruLaoGrupp::AddBasisColumns(std::vector<AruGridColumn> &columns) const
{
    if (Basis == 2) columns.push_back({ QStringLiteral("YHIK"), QStringLiteral("Ühik"), 50, 0 });
}

// --- cash levels -------------------------------------------------------------

void AruKassaGrupp::clearOwn()
{
    // Both kinds on means that BuildWhere adds no condition.
    CashDocs = true;
    TransferDocs = true;
}

void AruKassaGrupp::Clear()
{
    clearOwn();
    AruGrupp::Clear();
}

void AruKassaGrupp::SaveToStream(AruStreamWriter &s) const
{
    s.writeFlag(CashDocs);
    s.writeFlag(TransferDocs);
    AruGrupp::SaveToStream(s);
}

void AruKassaGrupp::LoadFromStream(AruStreamReader &s)
{
    CashDocs = s.readFlag();
    TransferDocs = s.readFlag();
    AruGrupp::LoadFromStream(s);
}

std::span<const AruGruppAlus> AruKassaGrupp::GetBasisTable() const
{
    return KassaGrupeerimisAlused();
}

void AruKassaGrupp::GetRowFields(QStringList &fields) const
{
    fields << QStringLiteral("SUMMA");
}

void AruKassaGrupp::BuildWhere(QStringList &lines) const
{
    // Neither kind chosen selects all documents, like both.
    if (CashDocs == TransferDocs) return;
    // Exactly one flag is on here, so CashDocs alone decides: cash only gives "AND R_DOK.SULARAHA
    // = 1", transfers only gives the same with 0. A null SULARAHA matches neither and shows up
    // only in the unfiltered report.
    lines.append(QStringLiteral("AND ") + GetRowTable()
        + (CashDocs ? QStringLiteral(".SULARAHA = 1") : QStringLiteral(".SULARAHA = 0")));
}

// --- the account class key ---------------------------------------------------

QString MakeArtKontKlassExpr(int stockedClass, int notStockedClass)
{
    // With classes 3 and 7, an article without a class yields 3 when stocked and 7 when not; an
    // article that has a class keeps it.
    const QString expr
        = QStringLiteral("CASE WHEN ARTIKKEL.ART_KONT_KLASS_ID IS NULL AND LADUSTATUD=1 THEN %1 WHEN "
                         "ART_KONT_KLASS_ID IS NULL AND LADUSTATUD=0 THEN %2 ELSE ART_KONT_KLASS_ID END")
              .arg(stockedClass)
              .arg(notStockedClass);
    // The key is kept outside the descriptions, so it has to be set before a query is built from
    // it, and set again when the default classes change.
    SetArtKontKlassKey(expr);
    return ArtKontKlassKey();
}

QString MakeArtKontKlassExpr(TdmLaduMainData &mainData)
{
    return MakeArtKontKlassExpr(
        mainData.GetDefaultArticleAccountClass(true), mainData.GetDefaultArticleAccountClass(false));
}

std::unique_ptr<AruParamList> MakeAruParamList(const std::vector<AruParamDef> &rows)
{
    auto list = std::make_unique<AruParamList>();
    for (const AruParamDef &row : rows)
        list->Insert(new AruParam(row), -1);
    return list;
}

QString QualifyColumn(const QString &alias, const QString &column)
{
    // The alias is looked for anywhere in the text, so an expression such as
    // COALESCE(ARTIKKEL.ART_ID, 0) is returned unchanged for the alias ARTIKKEL, while a bare
    // ART_ID becomes ARTIKKEL.ART_ID.
    if (column.contains(alias + QLatin1Char('.'))) return column;
    return alias + QLatin1Char('.') + column;
}

// --- the description ---------------------------------------------------------

template <class H, class G>
Aruanne<H, G>::Aruanne()
    : Header(std::make_unique<H>())
    , Created(rtl::toDateTime(QDate::currentDate()))
    , Modified(AruOldDate())
{
}

template <class H, class G>
Aruanne<H, G>::Aruanne(int levelCount, int sumCount)
    : Header(std::make_unique<H>(sumCount))
    , Created(rtl::toDateTime(QDate::currentDate()))
    , Modified(AruOldDate())
{
    for (int i = 0; i < levelCount; ++i) {
        auto level = std::make_unique<G>(sumCount);
        // The names count from zero, GRUPP0, GRUPP1 and so on, and are what a qualified variable
        // puts before its colon.
        level->Name = QStringLiteral("GRUPP") + QString::number(i);
        Groups.push_back(std::move(level));
    }
}

template <class H, class G> Aruanne<H, G>::~Aruanne()
{
    // The level queries go with the data module; none of them may call back
    // into a description that is going away.
    UnbindLevelEvents();
    // Levels only borrows the queries from the data module, so its pointers are dropped before the
    // module frees them.
    Levels.clear();
    DataModule.reset();
}

template <class H, class G> void Aruanne<H, G>::SaveToStream(QIODevice &stream)
{
    AruStreamWriter s(stream);
    s.writeText(Marker);
    s.writeInt(CurrentVersion);
    // Set before the dates are written, so that the stream and the object in memory agree. Created
    // keeps its value through every save.
    Modified = rtl::toDateTime(QDate::currentDate());
    s.writeDate(Created);
    s.writeDate(Modified);
    s.writeText(Comment);
    Header->SaveToStream(s);
    s.writeInt(qint32(Groups.size()));
    for (const auto &level : Groups)
        level->SaveToStream(s);
}

template <class H, class G> void Aruanne<H, G>::LoadFromStream(QIODevice &stream)
{
    // Read whole into a fresh description first: a damaged stream must not
    // leave half of itself in the one the user has open.
    AruStreamReader s(stream);
    Aruanne fresh;
    // The first text decides the format. The marker brings a version, dates and a comment; any
    // other text is followed directly by the header record.
    fresh.HeaderText = s.readText();
    if (fresh.HeaderText == Marker) {
        fresh.Version = s.readInt();
        if (fresh.Version > CurrentVersion)
            throw EAruStreamError(QStringLiteral("Aruandekirjelduse formaat on uuem kui kasutatav programm"));
        fresh.Created = s.readDate();
        fresh.Modified = s.readDate();
        fresh.Comment = s.readText();
    } else {
        // The known old heading gives version 1. Any other text is not refused but gives version
        // 0, and the records are then read in the same way.
        fresh.Version = fresh.HeaderText == kAruOldHeader ? 1 : 0;
        fresh.Created = fresh.Modified = AruOldDate();
    }
    fresh.Header->LoadFromStream(s);
    // The limit and the least size of a level let a damaged count be refused before levels are
    // created for it.
    const qint32 count = s.readCount(kAruMaxLevels, kMinLevelBytes,
        QStringLiteral("Aruandekirjelduses on üle %1 taseme; nii palju tasemeid ei saa kasutada")
            .arg(kAruMaxLevels));
    for (qint32 i = 0; i < count; ++i) {
        auto level = std::make_unique<G>();
        level->LoadFromStream(s);
        fresh.Groups.push_back(std::move(level));
    }
    // From here on nothing more is read. The members are moved one by one because the class cannot
    // be assigned. The old header and levels are freed, so pointers to them, such as those from
    // FindGroup, are no longer valid.
    Header = std::move(fresh.Header);
    Groups = std::move(fresh.Groups);
    HeaderText = fresh.HeaderText;
    Version = fresh.Version;
    Created = fresh.Created;
    Modified = fresh.Modified;
    Comment = fresh.Comment;
}

// Goes through SaveToStream, so this too sets Modified to today.
template <class H, class G> QByteArray Aruanne<H, G>::SaveToBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    return bytes;
}

// Gives the same guarantee as LoadFromStream: when the bytes cannot be read, the error passes
// through and the description stays as it was.
template <class H, class G> void Aruanne<H, G>::LoadFromBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LoadFromStream(buffer);
}

template <class H, class G> G *Aruanne<H, G>::FindGroup(const QString &name) const
{
    // Compares with case. CollectVariables turns words to upper case, so a level named in lower
    // case would not match a level name taken from them.
    for (const auto &level : Groups)
        if (level->Name == name) return level.get();
    return nullptr;
}

// The member templates are defined in this source and the header declares both kinds as extern, so
// a further kind of report needs a line in both places to link.
template class Aruanne<AruBaas, AruLaoGrupp>;
template class Aruanne<AruBaas, AruKassaGrupp>;
