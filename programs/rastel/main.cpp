#include "programs/rastel/mainwin/finstart.h"

int main(int argc, char *argv[])
{
    return RunFinanceProgram(argc, argv);
}
