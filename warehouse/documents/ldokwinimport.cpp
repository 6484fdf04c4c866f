#include "warehouse/documents/ldokwindow.h"

void TfmLDokMDI::connectImportCommand() { }
