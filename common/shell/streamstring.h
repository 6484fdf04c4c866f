#pragma once

#include "common/shell/helperfun.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

// A stream string that cannot be read: a damaged count, or a stream that ends
// inside it. position is where the stream string began.
class EStreamFormatError : public EAppError
{
public:
    EStreamFormatError(const QString &message, qint64 position);
    qint64 position() const { return m_position; }

private:
    qint64 m_position;
};

// The largest text a stream string may hold when the caller sets no maximum;
// a bigger count can only come from a damaged stream.
constexpr qint32 kStreamStringCap = 64 * 1024 * 1024;

// Writes a little-endian int32 byte count and the text's UTF-8 bytes.
void WriteStreamString(QIODevice &stream, const QString &text);

// Reads one stream string into text. maxLength > 0 caps the bytes taken into
// the text (the rest of the stored text is skipped, so the next value still
// lines up). expectedLength > 0: a stored count that differs leaves text
// unchanged after the four count bytes and gives false.
bool ReadStreamString(QIODevice &stream, QString &text, qint32 maxLength = 0, qint32 expectedLength = 0);

// A string list as one stream string: every line followed by CR LF.
void WriteStringListToStream(QIODevice &stream, const QStringList &list);
void ReadStringListFromStream(QIODevice &stream, QStringList &list, qint32 maxLength = 0);

// The list's text in the CR LF form, and a text split back into lines at
// CR LF, LF or CR (a final line break opens no empty line).
QString StringListText(const QStringList &list);
QStringList StringListFromText(const QString &text);

// Returns the value of a tag and sets found when it knows the tag. The
// caller's own context travels in the function object.
using TagFunction = std::function<QString(const QString &tag, bool &found)>;

// Replaces every tag (openDelimiter, name, closeDelimiter) by the value that
// tagFunction gives. Raises EAppError "Tag end expected", "Tag evaluation
// function not found" or "Invalid tag: <name>".
QString ExpandTags(const QString &text, const TagFunction &tagFunction, const QString &openDelimiter,
    const QString &closeDelimiter);

// Expands every source line; dest is assigned only when its text changes.
void ExpandTagsInLines(const QStringList &source, QStringList &dest, const TagFunction &tagFunction,
    const QString &openDelimiter, const QString &closeDelimiter);

// Replaces every occurrence of oldText; the inserted text is never searched.
void ReplaceAllText(QString &text, const QString &oldText, const QString &newText, bool ignoreCase);

// 1-based position of pattern at or after the 1-based start, or 0.
qsizetype PosFrom(const QString &text, qsizetype start, const QString &pattern);

// The text up to and including the last path separator, or empty.
QString ExtractDirWithDelimiter(const QString &fileName);

void UpperCaseInPlace(QString &text);
