#include "common/dbcore/programstart.h"
#include "common/registers/programmodules.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv, QStringLiteral("Sindor"), &registers::MakeProgramModules);
}
