/*
 * Replaces tags in template texts by plain literal search, without a parser. FillTemplateTags runs
 * the document's tags first and the general ones second, so a document value that itself holds a
 * company or user tag is still expanded. The functions keep no state: each works on its own copy
 * of the text and returns it.
 */
#include "common/masterdata/emailtags.h"

namespace emailtags
{

namespace
{

QString valueOf(const TTagValues &values, const QString &name)
{
    // The first entry of a name wins; a missing name gives an empty string, which the callers
    // treat like a blank value.
    for (const auto &[tag, value] : values)
        if (tag == name) return value.trimmed();
    return QString();
}

void replaceTag(QString &text, const QString &name, const QString &value)
{
    text.replace(TagText(name), value, Qt::CaseSensitive);
}

} // namespace

QStringList DocumentTags()
{
    return { QStringLiteral("DOK_TYYP_KOOD"), QStringLiteral("DOK_NR"), QStringLiteral("DOK_KUUP"),
        QStringLiteral("DOK_TEG_NIMI"), QStringLiteral("ALT_VORM_NIMI"), QStringLiteral("DOK_ALT_NIMI"),
        QStringLiteral("DOK_TEG_NR"), QStringLiteral("PART_KOOD"), QStringLiteral("PART_NIMI"),
        QStringLiteral("SELGITUS"), QStringLiteral("DOK_FAILI_NIMI") };
}

QString TagText(const QString &name)
{
    return QStringLiteral("<#") + name + QStringLiteral("#>");
}

QString CapitalisedTypeCode(const QString &typeCode)
{
    const QString code = typeCode.trimmed().toLower();
    if (code.isEmpty()) return code;
    return code.left(1).toUpper() + code.mid(1);
}

QString FillDocumentTags(const QString &text, const TTagValues &fields, const QString &alternativeFormName)
{
    QString filled = text;
    const QString typeWord = CapitalisedTypeCode(valueOf(fields, QStringLiteral("DOK_TYYP_KOOD")));
    // With DOK_TEG_NR blank and DOK_NR " 17 ", "<#DOK_TEG_NR#>" becomes "17". A value holding the
    // tag of a later field is expanded when that field's turn comes.
    for (const auto &[name, raw] : fields) {
        QString value = raw.trimmed();
        if (value.isEmpty() && name == QLatin1String("DOK_TEG_NR"))
            value = valueOf(fields, QStringLiteral("DOK_NR"));
        else if (value.isEmpty() && name == QLatin1String("DOK_TEG_NIMI"))
            value = typeWord;
        replaceTag(filled, name, value);
    }
    const QString formName = alternativeFormName.trimmed();
    // This runs after the fields, so a field of the same name has already taken the tag.
    replaceTag(filled, QStringLiteral("ALT_VORM_NIMI"), formName);
    QString altName = formName;
    if (altName.isEmpty()) altName = valueOf(fields, QStringLiteral("DOK_TEG_NIMI"));
    if (altName.isEmpty()) altName = typeWord;
    replaceTag(filled, QStringLiteral("DOK_ALT_NIMI"), altName);
    return filled;
}

QString FillGeneralTags(const QString &text, const TTagValues &general, const QString &documentFileName)
{
    QString filled = text;
    // Tag by tag in the given order, so a value holding a tag is expanded only
    // by the tags after its own.
    for (const auto &[name, value] : general)
        replaceTag(filled, name, value.trimmed());
    replaceTag(filled, QStringLiteral("DOK_FAILI_NIMI"), documentFileName);
    return filled;
}

QString FillTemplateTags(const QString &text, const TTagValues &fields, const QString &alternativeFormName,
    const TTagValues &general, const QString &documentFileName)
{
    const QString filled = FillDocumentTags(text, fields, alternativeFormName);
    // An unknown tag also leaves "<#" behind, which only costs the second pass.
    if (!filled.contains(QLatin1String("<#"))) return filled;
    return FillGeneralTags(filled, general, documentFileName);
}

QString LanguageText(int language, const QString &main, const QString &second, const QString &third)
{
    QString text;
    // Language 2 with the third and second texts blank ends at the main one; language 1 never
    // looks at the third.
    if (language == 2) text = third;
    if (language > 0 && text.trimmed().isEmpty()) text = second;
    if (text.trimmed().isEmpty()) text = main;
    return text;
}

} // namespace emailtags
