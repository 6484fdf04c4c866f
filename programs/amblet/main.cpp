#include "programs/amblet/mainwin/ambletstart.h"

int main(int argc, char *argv[])
{
    return AmbletMain(argc, argv);
}
