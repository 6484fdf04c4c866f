#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Filling the tags of an e-mail template ("<#NAME#>") without any dataset or
// module: the callers gather the values, these functions only replace. Tags
// are matched literally and in letter case; a tag nothing knows is left as
// written.
namespace emailtags
{

// A tag's name and the value it stands for.
using TTagValues = QList<QPair<QString, QString>>;

// The document's tags the template editor offers, in the order shown.
QStringList DocumentTags();

// "<#" + name + "#>".
QString TagText(const QString &name);

// A document type code as a word: "ARVE" gives "Arve".
QString CapitalisedTypeCode(const QString &typeCode);

// The document's tags: every field's tag (its value trimmed, in the order
// given), an empty DOK_TEG_NR given as DOK_NR and an empty DOK_TEG_NIMI as
// the capitalised DOK_TYYP_KOOD; then ALT_VORM_NIMI and DOK_ALT_NIMI (the
// alternative form's name, else the document's own name, else the type code).
QString FillDocumentTags(const QString &text, const TTagValues &fields, const QString &alternativeFormName);

// The company's and the user's tags, in the order given, values trimmed;
// then DOK_FAILI_NIMI by the attached file's name.
QString FillGeneralTags(const QString &text, const TTagValues &general, const QString &documentFileName);

// Both of the above, the general tags only when a tag is left.
QString FillTemplateTags(const QString &text, const TTagValues &fields, const QString &alternativeFormName,
    const TTagValues &general, const QString &documentFileName);

// The text of a template in the partner's language (0 main, 1 second, 2
// third): a missing third-language text falls back to the second, a missing
// second to the main one.
QString LanguageText(int language, const QString &main, const QString &second, const QString &third);

} // namespace emailtags
