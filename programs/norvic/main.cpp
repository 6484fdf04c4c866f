/*
 * Hands the command line to NorvicMain and returns its result as the exit code.
 */
#include "programs/norvic/mainwin/norvicstart.h"

int main(int argc, char *argv[])
{
    return NorvicMain(argc, argv);
}
