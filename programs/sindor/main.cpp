#include "programs/sindor/sindorstart.h"

int main(int argc, char *argv[])
{
    return SindorMain(argc, argv);
}
