#include "common/declarations/declarationwindows.h"

#include "common/declarations/tsdaru.h"

void InstallDeclarationWindows()
{
}
