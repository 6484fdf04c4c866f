#include "common/shell/dynmas.h"

EDynMasError::EDynMasError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}
