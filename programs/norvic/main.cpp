#include "common/dbcore/programstart.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv, QStringLiteral("Norvic"));
}
