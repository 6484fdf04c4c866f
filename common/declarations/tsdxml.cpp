#include "common/declarations/tsdaru.h"

bool TdmTsdAru::WriteXml(const QString &)
{
    return false;
}
void TdmTsdAru::AddXmlCell(int, const QString &, int, bool, TXMLNode &)
{
}
