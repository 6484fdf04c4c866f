/*
 * Turns the small integer codes stored in the tables into words and sets up three datasets, two of
 * entries and one of posting problems. The lookup functions search constant tables through
 * findText, and each decides what a code without a text gives: a fixed word, a question mark or
 * the number itself. TCodeTextsModule::Build sets the SQL and the hooks. The AfterOpen hooks then
 * attach the static text handlers to the fields, which happens again at every open.
 */
#include "common/dbcore/codetexts.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <utility>

namespace
{

// Also serves as a marker: quKonteerProblemsDOK_KLASSGetText compares a key with it to fall back
// to the number. No row of DokClassKeys may therefore have this word as its text.
const QString Unknown = QStringLiteral("TUNDMATU");

// The text points to a literal that lives as long as the program, so findText can hand out the
// pointer without a copy.
struct CodeText {
    int code;
    const char16_t *text;
};

// Takes the table's size from its type, so rows can be added without keeping a count. The first
// row with the code wins. The null pointer for a missing code leaves the choice of a substitute to
// the caller.
template <std::size_t N> const char16_t *findText(const CodeText (&table)[N], int code)
{
    for (const CodeText &row : table)
        if (row.code == code) return row.text;
    return nullptr;
}

// The codes have gaps: 4, 5 and 8 have no key and give "TUNDMATU".
const CodeText DokClassKeys[] = {
    { 1, u"RAHA" },
    { 2, u"LADU" },
    { 3, u"HINNAKIRI" },
    { 6, u"PARTN_ERIHINNAD" },
    { 7, u"PANGAVALJAVOTE" },
    { 9, u"MAKSUTEADE" },
    { 10, u"PALGA_ARVEST_KAART" },
    { 11, u"PALGAORDER" },
    { 12, u"ISIKUKAART" },
};

const CodeText SubAccountGroupTexts[] = {
    { 0, u"Vaba" },
    { 1, u"Partner" },
    { 2, u"Klient" },
    { 3, u"Hankija" },
    { 4, u"Kaup või teenus" },
    { 5, u"Kaup" },
    { 6, u"Teenus" },
    { 7, u"Aruandev isik, töötaja" },
    { 8, u"Aruandev isik" },
    { 9, u"Töötaja" },
    { 10, u"Põhivara objekt" },
};

// Code 0 has a text of its own, so a kind that was not set can be told from an unknown one: 0
// gives "(määramata)", 5 gives "TUNDMATU".
const CodeText AssetOpTexts[] = {
    { 0, u"(määramata)" },
    { 1, u"Pv.soetus" },
    { 2, u"Pv.ümberhindlus" },
    { 3, u"Pv.likvideerimine" },
    { 4, u"Pv.amort" },
};

// The texts are what the translation is looked up by, so a changed wording needs its translation
// changed too. Codes in the gaps, such as 10 or 12, show as "?".
const CodeText EntryOriginTexts[] = {
    { 1, u"Käsitsi" },
    { 2, u"Val.korr" },
    { 3, u"Ajatamine" },
    { 4, u"Probl" },
    { 5, u"Viivis" },
    { 6, u"Val.a.saldo" },
    { 7, u"Val.a.ümardus" },
    { 8, u"Val.a.konv" },
    { 9, u"Intr.vp" },
    { 11, u"Tolvar1 imp" },
    { 15, u"Imp" },
    { 21, u"PVV" },
    { 23, u"E-arve" },
    { 31, u"Tüüplaus" },
    { 41, u"Kassadok" },
    { 42, u"Laodok" },
    { 51, u"Palga ak" },
    { 52, u"Palgaord" },
    { 55, u"Puhk.erald" },
    { 61, u"Liis.lep" },
    { 62, u"Liis.graaf" },
    { 71, u"Põhivara" },
};

// 8: the outside e-invoice operator the document was handed to.
const CodeText DokLogActionTexts[] = {
    { 1, u"e-mail" },
    { 2, u"e-maili eelvaade" },
    { 3, u"väljatrükk" },
    { 4, u"väljatrüki eelvaade" },
    { 5, u"salvest.faili" },
    { 6, u"e-arve" },
    { 7, u"e-arve" },
    { 8, u"Telema" },
};

// Expects a result of findText, where null means no row. The text is not passed through the
// translation, because the words also serve as keys.
QString fixedText(const char16_t *text)
{
    return text ? QString::fromUtf16(text) : Unknown;
}

// Column titles of the posting-problem log, by field.
const std::pair<const char *, const char16_t *> KonteerProblemsLabels[] = {
    { "KP_ID", u"ID" },
    { "DOK_KLASS", u"DokKlass" },
    { "DOK_NR", u"DokNr" },
    { "DOK_ID", u"DokID" },
    { "KANNE_ID", u"KandeID" },
    { "DOK_TYYP_KOOD", u"DokTüüp" },
    { "TEH_LIIK_KOOD", u"TehLiik" },
    { "ERR_DESC", u"VeaKirjeldus" },
    { "IS_OK", u"Korras" },
    { "MADE", u"Aeg" },
    { "MADE_BY", u"Kasutaja" },
    { "OK_MADE", u"KorrasMärkimAeg" },
    { "OK_MADE_BY", u"KorrasMärkija" },
};

} // namespace

// --- code texts ----------------------------------------------------------------

QString GetDokClassKey(int dokClass)
{
    return fixedText(findText(DokClassKeys, dokClass));
}

QString GetSubAccountGroupText(int groupId)
{
    return fixedText(findText(SubAccountGroupTexts, groupId));
}

QString GetAssetOpText(int kind)
{
    return fixedText(findText(AssetOpTexts, kind));
}

QString GetEntryOriginText(int origin)
{
    const char16_t *text = findText(EntryOriginTexts, origin);
    return text ? _(QString::fromUtf16(text)) : QStringLiteral("?");
}

QString GetDokLogActionText(int action)
{
    if (action <= 0) return QString();
    const char16_t *text = findText(DokLogActionTexts, action);
    // Codes 6 and 7 share one text and look the same to the user. Code 9 has none and shows as
    // "9".
    return text ? _(QString::fromUtf16(text)) : QString::number(action);
}

QString JoinCrLfLines(const QString &text)
{
    QString joined = text;
    // Each pair is replaced by itself, so an empty line between two texts leaves two blanks.
    joined.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return joined;
}

// --- field text handlers of the finance module ------------------------------------

QString TCodeTextsModule::quImpSessErrERR_TEXTGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const QString stored = field.AsString();
    // Editing gets the stored text, for otherwise posting the field would replace its line breaks
    // with blanks.
    return display ? JoinCrLfLines(stored) : stored;
}

QString TCodeTextsModule::OnDokStateFieldGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int state = field.AsInteger();
    return display ? GetDokStateText(state) : QString::number(state);
}

QString TCodeTextsModule::quKonteerProblemsDOK_KLASSGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int dokClass = field.AsInteger();
    // A class without a key falls through to the number below, the same text that editing gets:
    // class 1 shows "RAHA", class 4 shows "4".
    if (display) {
        const QString key = GetDokClassKey(dokClass);
        if (key != Unknown) return key;
    }
    return QString::number(dokClass);
}

QString TCodeTextsModule::OnDokLogToimingGetText(const db::Field &field, bool)
{
    if (field.IsNull()) return QString();
    return GetDokLogActionText(field.AsInteger());
}

// --- entry queries and the posting-problem log --------------------------------------

void TCodeTextsModule::quAvaKanneAfterOpen(db::DataSet &dataSet)
{
    // The search window adds its own conditions, never its own columns: a
    // text without STATE is a broken search and must not open silently.
    db::Field *state = dataSet.FieldByName(QStringLiteral("STATE"));
    state->OnGetText = &TCodeTextsModule::OnDokStateFieldGetText;
}

void TCodeTextsModule::quHaigedKandedAfterOpen(db::DataSet &dataSet)
{
    // The erroneous-entries window may replace the text with one that has
    // no state column.
    if (db::Field *state = dataSet.FindField(QStringLiteral("STATE")))
        state->OnGetText = &TCodeTextsModule::OnDokStateFieldGetText;
}

void TCodeTextsModule::quKonteerProblemsAfterOpen(db::DataSet &dataSet)
{
    // Columns are sought with FindField, so a label whose column is not in the result is passed
    // over without an error.
    for (const auto &[name, label] : KonteerProblemsLabels)
        if (db::Field *field = dataSet.FindField(QLatin1String(name)))
            field->DisplayLabel = QString::fromUtf16(label);
    if (db::Field *dokClass = dataSet.FindField(QStringLiteral("DOK_KLASS")))
        dokClass->OnGetText = &TCodeTextsModule::quKonteerProblemsDOK_KLASSGetText;
    if (db::Field *isOk = dataSet.FindField(QStringLiteral("IS_OK")))
        isOk->OnGetText = &TFieldHandlers::OnBoolJahEiGetText;
}

void TCodeTextsModule::quKonteerProblemsBeforePost(db::DataSet &dataSet)
{
    // An edited row keeps its key. A new row gets one at the post, so an insert that is cancelled
    // uses up no number, and a key the caller has already set is left alone.
    if (dataSet.State() != db::DataSetState::Insert) return;
    db::Field *key = dataSet.FieldByName(QStringLiteral("KP_ID"));
    if (key->IsNull()) key->setAsLargeInt(db::GenId(dm->trBaasAndmed, QStringLiteral("GEN_KONTER_PROB_ID")));
}

// The hooks keep a pointer to this object; they belong to datasets that are its own members, so
// neither outlives the other.
void TCodeTextsModule::Build()
{
    quAvaKanne.Name = QStringLiteral("quAvaKanne");
    // The join with KANDE_READ gives one row for each line of an entry, and DISTINCT brings them
    // back to one: an entry with three lines is listed once. The join must stay even though no
    // column of KANDE_READ is selected, as added conditions may refer to it. Entries without lines
    // are not listed.
    quAvaKanne.SQL = QStringList {
        QStringLiteral("SELECT DISTINCT KANDE_HEAD.HEAD_ID, KANDE_HEAD.VERSIOON, KANDE_HEAD.STATE, "
                       "KANDE_HEAD.KANDE_NR,"),
        QStringLiteral(
            "KANDE_HEAD.KANDE_KUUP, KANDE_HEAD.MAKSE_KUUP, KANDE_HEAD.DOK_TYYP, KANDE_HEAD.KANDE_SELGITUS,"),
        QStringLiteral("KANDE_HEAD.DOK_NR"),
        QStringLiteral("FROM KANDE_HEAD JOIN KANDE_READ ON KANDE_READ.HEAD_ID = KANDE_HEAD.HEAD_ID"),
    };
    quAvaKanne.AfterOpen = [this](db::DataSet &ds) { quAvaKanneAfterOpen(ds); };

    quHaigedKanded.Name = QStringLiteral("quHaigedKanded");
    // Entry numbers with neither a valid nor a deleted version, or with more
    // than one valid version.
    quHaigedKanded.SQL = QStringList {
        QStringLiteral(
            "SELECT DISTINCT kh1.dok_teg_nr,  kh1.dok_teg_nimi, kh1.kande_nr, kh1.dok_tyyp, kh1.teh_liik "
            "FROM KANDE_HEAD KH1"),
        QStringLiteral(
            "WHERE NOT EXISTS(SELECT KH2.KANDE_NR FROM KANDE_HEAD KH2 WHERE KH2.KANDE_NR = KH1.KANDE_NR AND "
            "(KH2.STATE = 0 OR KH2.STATE = 2))"),
        QStringLiteral(
            "OR 1 < (SELECT COUNT(KH3.KANDE_NR) FROM KANDE_HEAD KH3 WHERE KH3.KANDE_NR = KH1.KANDE_NR AND "
            "KH3.STATE = 0)"),
    };
    // The text above selects no STATE, so the hook has an effect only after the text has been
    // replaced by one that does.
    quHaigedKanded.AfterOpen = [this](db::DataSet &ds) { quHaigedKandedAfterOpen(ds); };

    quKonteerProblems.Name = QStringLiteral("quKonteerProblems");
    // Shared by the select and the refresh below, so that a refreshed row has the same columns as
    // an opened one.
    const QString columns = QStringLiteral("KP_ID, DOK_KLASS, DOK_NR, DOK_ID, KANNE_ID, DOK_TYYP_KOOD, "
                                           "TEH_LIIK_KOOD, ERR_DESC, MADE, MADE_BY, IS_OK, "
                                           "OK_MADE, OK_MADE_BY");
    quKonteerProblems.setSQL(QStringLiteral("select %1 from KONTER_PROB").arg(columns));
    // The time and the user of a row and of its settling are the database's.
    quKonteerProblems.Update.InsertSQL
        = QStringLiteral("insert into KONTER_PROB (DOK_ID, DOK_KLASS, DOK_NR, DOK_TYYP_KOOD, ERR_DESC, "
                         "IS_OK, KANNE_ID, KP_ID, "
                         "TEH_LIIK_KOOD)\n"
                         "values (:DOK_ID, :DOK_KLASS, :DOK_NR, :DOK_TYYP_KOOD, :ERR_DESC, :IS_OK, "
                         ":KANNE_ID, :KP_ID, :TEH_LIIK_KOOD)");
    // KP_ID is itself among the written columns, so the row is found by OLD_KP_ID, the value from
    // before the edit.
    quKonteerProblems.Update.ModifySQL
        = QStringLiteral("update KONTER_PROB set DOK_ID = :DOK_ID, DOK_KLASS = :DOK_KLASS, DOK_NR = :DOK_NR, "
                         "DOK_TYYP_KOOD = :DOK_TYYP_KOOD, ERR_DESC = :ERR_DESC, IS_OK = :IS_OK, KANNE_ID = "
                         ":KANNE_ID, KP_ID = :KP_ID, "
                         "TEH_LIIK_KOOD = :TEH_LIIK_KOOD\n"
                         "where KP_ID = :OLD_KP_ID");
    quKonteerProblems.Update.DeleteSQL = QStringLiteral("delete from KONTER_PROB where KP_ID = :OLD_KP_ID");
    // Brings back the columns that the insert and the update leave to the database, such as MADE
    // and MADE_BY.
    quKonteerProblems.Update.RefreshSQL
        = QStringLiteral("select %1 from KONTER_PROB where KP_ID = :KP_ID").arg(columns);
    quKonteerProblems.AfterOpen = [this](db::DataSet &ds) { quKonteerProblemsAfterOpen(ds); };
    quKonteerProblems.BeforePost = [this](db::DataSet &ds) { quKonteerProblemsBeforePost(ds); };
}
