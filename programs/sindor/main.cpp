#include "programs/sindor/mainwin/sindorstart.h"

// Passes the arguments to SindorMain and returns its result as the exit code.
int main(int argc, char *argv[])
{
    return SindorMain(argc, argv);
}
