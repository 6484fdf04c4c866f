/*
 * Checks the words shown for stored codes, both through plain lookup functions and through
 * OnGetText handlers set on dataset fields. The field tests put one value at a time into an
 * in-memory table and read it with Text, whose argument chooses between the text for display and
 * the text for editing. A marking translator shows which texts go through translation. The last
 * test checks the AfterOpen handlers that put the state words on a STATE column when a dataset
 * opens.
 */
#include "common/dbcore/codetexts.h"
#include "common/dbcore/maindata.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/memtable.h"

#include <gtest/gtest.h>

namespace
{

// Marks every text that went through the translation function.
class MarkedTranslation
{
public:
    MarkedTranslation()
    {
        // A translated text comes back in angle brackets, for example "Käsitsi" as "<Käsitsi>";
        // one without brackets never passed through here.
        setTranslator([](const QString &text) { return QStringLiteral("<%1>").arg(text); });
    }
    // The translator is global, so it is taken away again even after a failed check; otherwise
    // later tests would see the brackets.
    ~MarkedTranslation() { setTranslator({}); }
};

// One integer column with one row per value (an invalid value is NULL).
class IntColumn
{
public:
    explicit IntColumn(const QString &name, db::FieldType type = db::FieldType::Integer)
    {
        table.addField(name, type);
        table.CreateDataSet();
        // The field exists once the dataset is created. A handler that a test sets on it stays in
        // force through the calls of with, which replace only the row.
        field = table.Fields(0);
    }
    // Returns the same field each time, so its text has to be read before the next call puts
    // another value in.
    db::Field &with(const QVariant &value)
    {
        table.EmptyTable();
        table.Append();
        field->setValue(value);
        table.Post();
        return *field;
    }

    db::MemTable table;
    // Points into table, which owns the field.
    db::Field *field = nullptr;
};

} // namespace

TEST(CodeTexts, UnknownCodesOfTheFixedTables)
{
    // The function pointer lets one loop run three lookups. The cases sit on the edges: document
    // classes have gaps up to 12, sub-account groups run from 0 to 10 and asset operations from 0
    // to 4. Every code outside its table gives "TUNDMATU".
    const struct {
        QString (*lookup)(int);
        int code;
        const char16_t *text;
    } cases[] = {
        { GetDokClassKey, 1, u"RAHA" },
        { GetDokClassKey, 3, u"HINNAKIRI" },
        { GetDokClassKey, 4, u"TUNDMATU" }, // gaps in the class numbers
        { GetDokClassKey, 5, u"TUNDMATU" },
        { GetDokClassKey, 8, u"TUNDMATU" },
        { GetDokClassKey, 12, u"ISIKUKAART" },
        { GetDokClassKey, 13, u"TUNDMATU" },
        { GetDokClassKey, -1, u"TUNDMATU" },
        { GetDokClassKey, 0, u"TUNDMATU" },
        { GetSubAccountGroupText, 0, u"Vaba" },
        { GetSubAccountGroupText, 1, u"Partner" },
        { GetSubAccountGroupText, 10, u"Põhivara objekt" },
        { GetSubAccountGroupText, 11, u"TUNDMATU" },
        { GetSubAccountGroupText, -1, u"TUNDMATU" },
        { GetAssetOpText, 0, u"(määramata)" },
        { GetAssetOpText, 4, u"Pv.amort" },
        { GetAssetOpText, 5, u"TUNDMATU" },
        { GetAssetOpText, -1, u"TUNDMATU" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.lookup(c.code), QString::fromUtf16(c.text)) << c.code;
}

TEST(CodeTexts, FixedTextsAreNotTranslatedOriginsAndLogActionsAre)
{
    MarkedTranslation marked;
    // With the marker in place these texts come back without brackets, and so does the fallback
    // for the unknown class 99.
    EXPECT_EQ(GetDokClassKey(2), QStringLiteral("LADU"));
    EXPECT_EQ(GetSubAccountGroupText(7), QStringLiteral("Aruandev isik, töötaja"));
    EXPECT_EQ(GetAssetOpText(2), QStringLiteral("Pv.ümberhindlus"));
    EXPECT_EQ(GetDokClassKey(99), QStringLiteral("TUNDMATU"));

    const struct {
        int origin;
        const char16_t *text;
    } origins[] = {
        { 1, u"<Käsitsi>" },
        { 9, u"<Intr.vp>" },
        { 10, u"?" }, // the gap between 9 and 11; "?" stays as it is
        { 11, u"<Tolvar1 imp>" },
        { 23, u"<E-arve>" },
        { 71, u"<Põhivara>" },
        { 72, u"?" },
        { 0, u"?" },
        { -5, u"?" },
    };
    for (const auto &c : origins)
        EXPECT_EQ(GetEntryOriginText(c.origin), QString::fromUtf16(c.text)) << c.origin;
}

TEST(CodeTexts, DocumentStateField)
{
    IntColumn state(QStringLiteral("STATE"), db::FieldType::SmallInt);
    state.field->OnGetText = &TCodeTextsModule::OnDokStateFieldGetText;
    // A code without a word is empty on display, yet editing still shows its number, as with 7.
    // NULL is empty both ways and must not be taken for 0, which is "KEHTIV".
    const struct {
        QVariant value;
        bool display;
        const char *text;
    } cases[] = {
        { 3, true, "REDIGEERIMISEL" },
        { 0, true, "KEHTIV" },
        { 5, true, "UUS" },
        { 7, true, "" },
        { -1, true, "" },
        { 3, false, "3" }, // editing shows the number
        { 7, false, "7" },
        { QVariant(), true, "" },
        { QVariant(), false, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(state.with(c.value).Text(c.display), QLatin1String(c.text))
            << c.value.toString().toStdString() << " " << c.display;
}

TEST(CodeTexts, PostingProblemDocumentClassField)
{
    IntColumn dokClass(QStringLiteral("DOK_KLASS"), db::FieldType::SmallInt);
    dokClass.field->OnGetText = &TCodeTextsModule::quKonteerProblemsDOK_KLASSGetText;
    // Class 4 separates this handler from GetDokClassKey, which answers "TUNDMATU" for it. Here
    // the number stays visible, so the user can still tell which class the row has.
    const struct {
        QVariant value;
        bool display;
        const char *text;
    } cases[] = {
        { 2, true, "LADU" },
        { 7, true, "PANGAVALJAVOTE" },
        { 4, true, "4" }, // no key: the number, not "TUNDMATU"
        { -3, true, "-3" },
        { 2, false, "2" },
        { QVariant(), true, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(dokClass.with(c.value).Text(c.display), QLatin1String(c.text))
            << c.value.toString().toStdString() << " " << c.display;
}

TEST(CodeTexts, DocumentLogActionField)
{
    MarkedTranslation marked;
    IntColumn action(QStringLiteral("TOIMING"), db::FieldType::SmallInt);
    action.field->OnGetText = &TCodeTextsModule::OnDokLogToimingGetText;
    // Actions 1 to 8 are the known ones, and 6 and 7 share a text. A higher code shows its bare
    // number, untranslated, while zero, negative codes and NULL show nothing.
    const struct {
        QVariant value;
        const char16_t *text;
    } cases[] = {
        { 1, u"<e-mail>" },
        { 3, u"<väljatrükk>" },
        { 6, u"<e-arve>" },
        { 7, u"<e-arve>" },
        { 8, u"<Telema>" },
        { 9, u"9" },
        { 0, u"" },
        { -2, u"" },
        { QVariant(), u"" },
    };
    for (const auto &c : cases) {
        // One row serves both checks, because this handler ignores whether the text is for display
        // or editing.
        db::Field &field = action.with(c.value);
        // The same text for display and editing.
        EXPECT_EQ(field.Text(true), QString::fromUtf16(c.text)) << c.value.toString().toStdString();
        EXPECT_EQ(field.Text(false), QString::fromUtf16(c.text)) << c.value.toString().toStdString();
    }
}

TEST(CodeTexts, ImportErrorTextOnOneGridRow)
{
    db::MemTable table;
    table.addField(QStringLiteral("ERR_TEXT"), db::FieldType::Memo);
    table.CreateDataSet();
    db::Field *text = table.Fields(0);
    text->OnGetText = &TCodeTextsModule::quImpSessErrERR_TEXTGetText;
    // Each CR LF pair becomes one space, so two pairs between a and b leave two spaces and a pair
    // at the end leaves a trailing one. In "a\r\r\nb" the first CR has no LF of its own and stays,
    // and only the pair after it is replaced.
    const struct {
        QString stored;
        QString shown;
    } cases[] = {
        { QStringLiteral("Konto puudub\r\nRida 4"), QStringLiteral("Konto puudub Rida 4") },
        { QStringLiteral("a\r\n\r\nb\r\n"), QStringLiteral("a  b ") },
        { QStringLiteral("a\nb"), QStringLiteral("a\nb") }, // a lone line feed stays
        { QStringLiteral("a\rb\n\rc"), QStringLiteral("a\rb\n\rc") }, // nor is LF CR a pair
        { QStringLiteral("a\r\r\nb"), QStringLiteral("a\r b") },
        { QString(), QString() },
    };
    for (const auto &c : cases) {
        table.EmptyTable();
        table.Append();
        text->setAsString(c.stored);
        table.Post();
        EXPECT_EQ(text->Text(true), c.shown);
        EXPECT_EQ(text->Text(false), c.stored); // edited as stored
    }
    // Clear stores NULL, a case of its own beside the empty text in the table above.
    table.EmptyTable();
    table.Append();
    text->Clear();
    table.Post();
    EXPECT_EQ(text->Text(true), QString());
}

// Both handlers look for STATE at the moment of opening. They differ when it is absent:
// quHaigedKandedAfterOpen goes on without it, and quAvaKanneAfterOpen throws.
TEST(CodeTexts, StateHandlerOfTheEntryQueriesAfterOpening)
{
    // Declared before the tables, so it is destroyed after them; their AfterOpen functions hold a
    // reference to it.
    TdmTolvarMainData dm;
    db::MemTable withState;
    withState.addField(QStringLiteral("KANDE_NR"), db::FieldType::Integer);
    withState.addField(QStringLiteral("STATE"), db::FieldType::SmallInt);
    // Set before CreateDataSet, because that call opens the table and so runs the handler.
    withState.AfterOpen = [&dm](db::DataSet &ds) { dm.CodeTexts->quHaigedKandedAfterOpen(ds); };
    withState.CreateDataSet();
    withState.Append();
    withState.FieldByName(QStringLiteral("STATE"))->setAsInteger(2);
    withState.Post();
    // No OnGetText was set by the test, so the word for state 2 can come only from the handler
    // that AfterOpen attached.
    EXPECT_EQ(withState.FieldByName(QStringLiteral("STATE"))->Text(), QStringLiteral("KUSTUTATUD"));

    // The erroneous-entries text may have no state column; the entry search
    // list must have one.
    db::MemTable withoutState;
    withoutState.addField(QStringLiteral("KANDE_NR"), db::FieldType::Integer);
    withoutState.AfterOpen = [&dm](db::DataSet &ds) { dm.CodeTexts->quHaigedKandedAfterOpen(ds); };
    EXPECT_NO_THROW(withoutState.CreateDataSet());
    // The handler must not fall back on some other column: KANDE_NR, the only one here, stays
    // without a text function.
    EXPECT_FALSE(withoutState.Fields(0)->OnGetText);

    db::MemTable searchWithoutState;
    searchWithoutState.addField(QStringLiteral("KANDE_NR"), db::FieldType::Integer);
    searchWithoutState.AfterOpen = [&dm](db::DataSet &ds) { dm.CodeTexts->quAvaKanneAfterOpen(ds); };
    // The exception raised in AfterOpen has to come out of the opening call itself.
    EXPECT_THROW(searchWithoutState.CreateDataSet(), db::DbError);
}
