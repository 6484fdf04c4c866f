/*
 * Turns the English reason of a failed file operation into Estonian by looking it up in a fixed
 * table. The device overload only fetches the error text and passes it to the text overload, so
 * both give the same wording. A reason the table lacks comes back in its own words.
 */
#include "platform/rtl/fileerrors.h"

#include <QFileDevice>
#include <QHash>

namespace rtl
{

QString FileErrorText(const QString &reason)
{
    // The C library's texts of the errors files meet, and Qt's own ones.
    static const QHash<QString, QString> estonian {
        { QStringLiteral("No such file or directory"), QStringLiteral("faili või kausta ei ole") },
        { QStringLiteral("Permission denied"), QStringLiteral("juurdepääs on keelatud") },
        { QStringLiteral("Operation not permitted"), QStringLiteral("toiming ei ole lubatud") },
        { QStringLiteral("File name too long"), QStringLiteral("faili nimi on liiga pikk") },
        { QStringLiteral("No space left on device"), QStringLiteral("kettal ei ole ruumi") },
        { QStringLiteral("Disk quota exceeded"), QStringLiteral("kettakvoot on täis") },
        { QStringLiteral("Read-only file system"), QStringLiteral("failisüsteem on ainult lugemiseks") },
        { QStringLiteral("Is a directory"), QStringLiteral("see on kaust") },
        { QStringLiteral("Not a directory"), QStringLiteral("tee osa ei ole kaust") },
        { QStringLiteral("File exists"), QStringLiteral("fail on juba olemas") },
        { QStringLiteral("Too many open files"), QStringLiteral("avatud faile on liiga palju") },
        { QStringLiteral("Device or resource busy"), QStringLiteral("seade või fail on hõivatud") },
        { QStringLiteral("Input/output error"), QStringLiteral("sisend-väljundviga") },
        { QStringLiteral("Text file busy"), QStringLiteral("fail on kasutusel") },
        { QStringLiteral("Unknown error"), QStringLiteral("tundmatu viga") },
    };
    // Blanks at the ends are dropped, but the rest must equal a key letter for letter: "Permission
    // denied " is found, "permission denied" comes back as it is.
    const QString bare = reason.trimmed();
    const auto found = estonian.constFind(bare);
    return found == estonian.constEnd() ? bare : found.value();
}

QString FileErrorText(const QFileDevice &file)
{
    // Qt answers "Unknown error" for a device with no error text set, which the table also covers.
    return FileErrorText(file.errorString());
}

} // namespace rtl
