/*
 * Splits a column name into words and judges or rewrites it by them, so that "LastModBy" and
 * "LAST_MOD_BY" give the same answer. CaptionFromName, IsKeyName and IsBookkeepingName all begin
 * with wordsOf, and none of them looks at a dataset. For a caption the whole name is tried first
 * against the bookkeeping captions, then each word against the spelled words; a word found in
 * neither goes to small letters. The two tables are constant, built on first use, and the only
 * data kept between calls.
 */
#include "platform/db/field.h"

#include <QHash>
#include <QStringList>

namespace db
{

namespace fieldcaption
{

// A name's words: parts between underscores, and within a part a new word at
// each change from a small letter to a capital ("ArtikliNimi"), between
// letters and digits ("Nimi2") and before the last capital of a run of them
// that goes on in small letters ("PartiiEANKood").
QStringList wordsOf(const QString &name)
{
    // No empty word is stored, because flush skips one: "A__B" gives two words, "__" an empty
    // list. Callers lean on this when they read a word's first character without a test.
    QStringList words;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty()) words << word;
        word.clear();
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('-') || c.isSpace()) {
            flush();
            continue;
        }
        // Runs before c is added, so a flush here makes c the first letter of the next word. In
        // "PartiiEANKood" the E splits after a small letter; A and N stay, being followed by
        // capitals; K splits because "o" follows: Partii, EAN, Kood.
        if (!word.isEmpty()) {
            const QChar prev = word.back();
            const bool nextSmall = i + 1 < name.size() && name.at(i + 1).isLower();
            if ((prev.isLower() && c.isUpper()) || (prev.isLetter() && c.isDigit())
                || (prev.isDigit() && c.isLetter()) || (prev.isUpper() && c.isUpper() && nextSmall))
                flush();
        }
        word += c;
    }
    flush();
    return words;
}

// One spelling for whole-name comparisons: "MadeBy" and "made.by" both become "MADE_BY", the form
// in which bookkeepingCaptions and IsBookkeepingName write their names.
QString canonical(const QStringList &words)
{
    return words.join(QLatin1Char('_')).toUpper();
}

// The words of the schema that do not read as they are written: letters the
// names could not hold (Y for Ü, O for Õ), shortenings, the first part of a
// compound, and the few English words of the newer tables. Abbreviations a
// bookkeeper knows keep their capitals.
const QHash<QString, QString> &spelledWords()
{
    // Keys have to be in capitals, since the lookup uses the word's toUpper form. Each key is also
    // one word as wordsOf cuts it; an entry with an underscore in it could not match.
    static const QHash<QString, QString> words {
        { QStringLiteral("NR"), QStringLiteral("nr") },
        { QStringLiteral("KUUP"), QStringLiteral("kuupäev") },
        { QStringLiteral("VAL"), QStringLiteral("valuuta") },
        { QStringLiteral("DOK"), QStringLiteral("dokumendi") },
        { QStringLiteral("ART"), QStringLiteral("artikli") },
        { QStringLiteral("PART"), QStringLiteral("partneri") },
        { QStringLiteral("PARTN"), QStringLiteral("partneri") },
        { QStringLiteral("TEG"), QStringLiteral("tegelik") },
        { QStringLiteral("SUM"), QStringLiteral("summa") },
        { QStringLiteral("ALG"), QStringLiteral("algus") },
        { QStringLiteral("LOPP"), QStringLiteral("lõpp") },
        { QStringLiteral("TYYP"), QStringLiteral("tüüp") },
        { QStringLiteral("YHIK"), QStringLiteral("ühik") },
        { QStringLiteral("YLE"), QStringLiteral("üle") },
        { QStringLiteral("MYYK"), QStringLiteral("müük") },
        { QStringLiteral("MYYGID"), QStringLiteral("müügid") },
        { QStringLiteral("VOLG"), QStringLiteral("võlg") },
        { QStringLiteral("VOLA"), QStringLiteral("võla") },
        { QStringLiteral("JAAK"), QStringLiteral("jääk") },
        { QStringLiteral("MAAR"), QStringLiteral("määr") },
        { QStringLiteral("VAARTUS"), QStringLiteral("väärtus") },
        { QStringLiteral("PAEV"), QStringLiteral("päev") },
        { QStringLiteral("PAEVAD"), QStringLiteral("päevad") },
        { QStringLiteral("KASITSI"), QStringLiteral("käsitsi") },
        { QStringLiteral("KUUPAEV"), QStringLiteral("kuupäev") },
        { QStringLiteral("TAHTAEG"), QStringLiteral("tähtaeg") },
        { QStringLiteral("PAEVI"), QStringLiteral("päevi") },
        { QStringLiteral("KOIK"), QStringLiteral("kõik") },
        { QStringLiteral("YHIKU"), QStringLiteral("ühiku") },
        { QStringLiteral("YLD"), QStringLiteral("üld") },
        { QStringLiteral("VALJA"), QStringLiteral("välja") },
        { QStringLiteral("LAOJAAK"), QStringLiteral("laojääk") },
        { QStringLiteral("JARJEKORD"), QStringLiteral("järjekord") },
        { QStringLiteral("SOLMITUD"), QStringLiteral("sõlmitud") },
        { QStringLiteral("LOPETATUD"), QStringLiteral("lõpetatud") },
        { QStringLiteral("MAARATUD"), QStringLiteral("määratud") },
        { QStringLiteral("TEH"), QStringLiteral("tehingu") },
        { QStringLiteral("PER"), QStringLiteral("perioodi") },
        { QStringLiteral("EPOST"), QStringLiteral("e-post") },
        { QStringLiteral("EPOSTIGA"), QStringLiteral("e-postiga") },
        { QStringLiteral("VAARTUSPAEV"), QStringLiteral("väärtuspäev") },
        { QStringLiteral("TRYKI"), QStringLiteral("trüki") },
        { QStringLiteral("TRYKIVORM"), QStringLiteral("trükivorm") },
        { QStringLiteral("KAIBEMAKS"), QStringLiteral("käibemaks") },
        { QStringLiteral("NOUDED"), QStringLiteral("nõuded") },
        { QStringLiteral("VALJASTATUD"), QStringLiteral("väljastatud") },
        { QStringLiteral("TYHISTATUD"), QStringLiteral("tühistatud") },
        { QStringLiteral("KMGA"), QStringLiteral("KM-ga") },
        { QStringLiteral("KMTA"), QStringLiteral("KM-ta") },
        { QStringLiteral("AADR"), QStringLiteral("aadress") },
        { QStringLiteral("ARIREGISTRI"), QStringLiteral("äriregistri") },
        { QStringLiteral("ETTEVOTJA"), QStringLiteral("ettevõtja") },
        { QStringLiteral("FILE"), QStringLiteral("fail") },
        { QStringLiteral("NAME"), QStringLiteral("nimi") },
        { QStringLiteral("TYPE"), QStringLiteral("tüüp") },
        { QStringLiteral("VALUE"), QStringLiteral("väärtus") },
        { QStringLiteral("STATE"), QStringLiteral("olek") },
        { QStringLiteral("TITLE"), QStringLiteral("pealkiri") },
        { QStringLiteral("ID"), QStringLiteral("ID") },
        { QStringLiteral("KM"), QStringLiteral("KM") },
        { QStringLiteral("KMKR"), QStringLiteral("KMKR") },
        { QStringLiteral("KMD"), QStringLiteral("KMD") },
        { QStringLiteral("TSD"), QStringLiteral("TSD") },
        { QStringLiteral("EUR"), QStringLiteral("EUR") },
        { QStringLiteral("IBAN"), QStringLiteral("IBAN") },
        { QStringLiteral("EU"), QStringLiteral("EU") },
        { QStringLiteral("AP"), QStringLiteral("AP") }, // the report period
        { QStringLiteral("VP"), QStringLiteral("VP") }, // the period it is compared with
        { QStringLiteral("SEPA"), QStringLiteral("SEPA") },
        { QStringLiteral("SWIFT"), QStringLiteral("SWIFT") },
        { QStringLiteral("BIC"), QStringLiteral("BIC") },
        { QStringLiteral("EAN"), QStringLiteral("EAN") },
        { QStringLiteral("EMTAK"), QStringLiteral("EMTAK") },
        { QStringLiteral("MIME"), QStringLiteral("MIME") },
        { QStringLiteral("URL"), QStringLiteral("URL") },
    };
    return words;
}

// The bookkeeping columns go by the names of the schema's own captions.
const QHash<QString, QString> &bookkeepingCaptions()
{
    // Keyed by the whole canonical name, so only an exact match counts: "LastMod" finds
    // "Muudetud", while "ARVE_MADE" gets its caption word by word.
    static const QHash<QString, QString> captions {
        { QStringLiteral("MADE"), QStringLiteral("Lisatud") },
        { QStringLiteral("MADE_BY"), QStringLiteral("Kasutaja") },
        { QStringLiteral("LAST_MOD"), QStringLiteral("Muudetud") },
        { QStringLiteral("LAST_MODIFIED"), QStringLiteral("Muudetud") },
        { QStringLiteral("LAST_MOD_BY"), QStringLiteral("Muutja") },
        { QStringLiteral("DELETED"), QStringLiteral("Kustutatud") },
        { QStringLiteral("DELETED_BY"), QStringLiteral("Kustutaja") },
    };
    return captions;
}

} // namespace fieldcaption

QString CaptionFromName(const QString &name)
{
    using namespace fieldcaption;
    const QStringList words = wordsOf(name);
    // A name that is empty or made of separators alone comes back unchanged.
    if (words.isEmpty()) return name;
    if (const auto it = bookkeepingCaptions().constFind(canonical(words)); it != bookkeepingCaptions().cend())
        return *it;
    QString caption;
    // The place of VAL decides its form: "SUM_VAL" gives "Summa valuutas", "VAL_KURSS" gives
    // "Valuuta kurss", and "VAL" alone is "Valuuta".
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString upper = words.at(i).toUpper();
        const auto spelled = spelledWords().constFind(upper);
        // Abbreviations stand in the table as their own spelling to escape toLower: "KM_SUM" gives
        // "KM summa", not "Km summa". The text is copied, so the changes below do not reach the
        // shared table.
        QString word = spelled != spelledWords().cend() ? *spelled : words.at(i).toLower();
        // An amount's "_VAL" is the amount in the document's currency.
        if (upper == QLatin1String("VAL") && i > 0 && i + 1 == words.size())
            word = QStringLiteral("valuutas");
        if (i == 0) word[0] = word.at(0).toUpper();
        // The hyphen added after a word E in the previous round takes the place of the space:
        // "E_ARVE" and "EArve" both give "E-arve".
        if (!caption.isEmpty() && !caption.endsWith(QLatin1Char('-'))) caption += QLatin1Char(' ');
        caption += word;
        // "E_POST" is the e-mail address, "E_ARVE" the e-invoice.
        if (upper == QLatin1String("E") && i + 1 < words.size()) caption += QLatin1Char('-');
    }
    return caption;
}

// The suffix tests include the underscore, so "ARVE_MADE" counts and "UNMADE" does not. The
// LAST_MOD test is a prefix and takes LAST_MOD, LAST_MODIFIED and LAST_MOD_BY alike.
bool IsBookkeepingName(const QString &name)
{
    const QString whole = fieldcaption::canonical(fieldcaption::wordsOf(name));
    return whole == QLatin1String("MADE") || whole == QLatin1String("MADE_BY")
        || whole.endsWith(QLatin1String("_MADE")) || whole.endsWith(QLatin1String("_MADE_BY"))
        || whole.startsWith(QLatin1String("LAST_MOD")) || whole == QLatin1String("DELETED")
        || whole == QLatin1String("DELETED_BY");
}

// Goes by the last word that does not start with a digit. "LisaGrId3" is cut into Lisa, Gr, Id and
// 3; the 3 is dropped and Id makes it a key. "PAID" is a single word and so is not one.
// Bookkeeping names count too, judged on the full name with its digits.
bool IsKeyName(const QString &name)
{
    QStringList words = fieldcaption::wordsOf(name);
    // A numbered key ("ART_G_ID_2", "LisaGrId3") is a key too.
    while (!words.isEmpty() && words.back().at(0).isDigit())
        words.removeLast();
    // A name of digits only, such as "2", has no words left here, and back() needs at least one.
    if (words.isEmpty()) return false;
    return words.back().toUpper() == QLatin1String("ID") || IsBookkeepingName(name);
}

} // namespace db
