#include "platform/ui/quitsignals.h"
#include "programs/rastel/mainwin/finstart.h"

int main(int argc, char *argv[])
{
    // SIGTERM and SIGINT end the program through its normal quit path; the
    // handler joins the application when RunFinanceProgram makes it.
    ui::QuitOnSignals();
    return RunFinanceProgram(argc, argv);
}
