#include "warehouse/channels/einvoicein/einvoiceininstall.h"

namespace warehouse
{

void InstallLaduEArveImport()
{
}

} // namespace warehouse
