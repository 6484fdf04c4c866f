/*
 * Passes the command line to RastelMain and returns its result.
 */
#include "programs/rastel/mainwin/rastelstart.h"

int main(int argc, char *argv[])
{
    return RastelMain(argc, argv);
}
