#include "common/services/pensioncheck.h"

#include "common/services/lookupservices.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/urlreader.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"

#include <pugixml.hpp>

#include <exception>

namespace
{

// Eight digits: year, month, day.
QDate registryDate(const char *text)
{
    const QString value = QString::fromUtf8(text);
    bool yearOk = false, monthOk = false, dayOk = false;
    const QDate date(
        value.mid(0, 4).toInt(&yearOk), value.mid(4, 2).toInt(&monthOk), value.mid(6, 2).toInt(&dayOk));
    if (value.size() != 8 || !yearOk || !monthOk || !dayOk || !date.isValid())
        throw EAppError(QStringLiteral("'%1' is not a valid date").arg(value));
    return date;
}

QString shortDate(const QDate &date)
{
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

} // namespace

PensionAccessionInfo ReadPensionCheckReply(const QString &personCode)
{
    PensionAccessionInfo info;
    info.PersonCode = personCode;
    if (personCode.trimmed().isEmpty()) {
        info.Message = _(QStringLiteral("Isikukood väärtustamata"));
        return info;
    }
    try {
        QByteArray reply;
        WinInetHelper_GetURLData(
            services::LookupServiceUrl(services::kPensionRegistryUrlKey, "Kogumispensioni päring")
                + QStringLiteral("/ws/liitumiskontroll?PERSON_CODE=") + services::QueryComponent(personCode),
            reply);
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_buffer(reply.constData(), size_t(reply.size()));
        if (!parsed)
            throw EAppError(QString::fromUtf8(reply.isEmpty() ? "Empty answer" : parsed.description()));
        pugi::xml_node child;
        int children = 0;
        for (pugi::xml_node node : document.document_element().children())
            if (node.type() == pugi::node_element) {
                if (!child) child = node;
                ++children;
            }
        if (children != 1) {
            info.Message = _(QStringLiteral("Ootamatu päringuvastus"));
            return info;
        }
        if (const pugi::xml_attribute error = child.attribute("ERROR_CODE")) {
            const QString code = QString::fromUtf8(error.value());
            if (code == QLatin1String("20130")) {
                info.Valid = true;
                info.Joined = false;
            } else if (code == QLatin1String("20251")) {
                info.Message = _(QStringLiteral("Vigane isikukood"));
            } else {
                info.Message
                    = _(QStringLiteral("Tekkis viga: veakood %s")).replace(QLatin1String("%s"), code);
            }
            return info;
        }
        info.Joined = true;
        info.Start = registryDate(child.attribute("CONTRIBUTION_BEGIN_DATE").value());
        info.Application2010 = QString::fromUtf8(child.attribute("Y_2010").value()) == QLatin1String("Y");
        info.Application2014
            = QString::fromUtf8(child.attribute("Y_2014_2017").value()) == QLatin1String("Y");
        if (const pugi::xml_attribute end = child.attribute("CONTRIBUTION_END_DATE")) {
            info.HasEnd = true;
            info.End = registryDate(end.value());
        }
        info.Valid = true;
    } catch (const std::exception &e) {
        info.Message = QString::fromUtf8(e.what());
    } catch (...) {
        info.Message = _(QStringLiteral("tundmatu viga"));
    }
    return info;
}

QString CheckPensionAccession(const PensionAccessionInfo &info)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (!info.PersonCode.isEmpty())
        text += _(QStringLiteral("Isikukood")) + QStringLiteral(" '") + info.PersonCode + QLatin1Char('\'')
            + crlf + crlf;
    if (info.Valid) {
        text += info.Joined ? _(QStringLiteral("Isik on kogumispensioniga liitunud."))
                            : _(QStringLiteral("Isik ei ole kogumispensioniga liitunud."));
        if (info.Joined) {
            text += crlf + QStringLiteral("* ") + _(QStringLiteral("maksete kinnipidamise algus:"))
                + QLatin1Char(' ') + shortDate(info.Start);
            if (info.HasEnd)
                text += crlf + QStringLiteral("* ") + _(QStringLiteral("maksete kinnipidamise lõpp:"))
                    + QLatin1Char(' ') + shortDate(info.End);
            text += crlf + crlf
                + (info.Application2010 ? _(QStringLiteral(
                       "Isik on esitanud avalduse kogumispensioni maksete jätkamiseks 2010 aastal."))
                                        : _(QStringLiteral("Isik ei ole esitanud avaldust kogumispensioni "
                                                           "maksete jätkamiseks 2010 aastal.")));
            text += crlf + crlf
                + (info.Application2014
                        ? _(QStringLiteral("Isik on esitanud avalduse kogumispensioni makse määra ajutiseks "
                                           "tõstmiseks aastatel 2014-2017"))
                        : _(QStringLiteral(
                            "Isik ei ole esitanud avaldust kogumispensioni makse määra ajutiseks "
                            "tõstmiseks aastatel 2014-2017")));
        }
    } else if (!info.Message.isEmpty()) {
        text += _(QStringLiteral("VIGA:")) + QLatin1Char(' ') + info.Message;
    }
    return text;
}

bool SameContributionPeriod(const PensionAccessionInfo &a, const PensionAccessionInfo &b)
{
    return a == b;
}
