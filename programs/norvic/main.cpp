#include "programs/norvic/start/norvicstart.h"

int main(int argc, char *argv[])
{
    return NorvicMain(argc, argv);
}
