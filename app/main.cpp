// Merivane: the program's entry point. The application object is built before the program runs
// and destroyed after it ended, as every process-wide object.
#include "app/MerivaneApp.h"

namespace {

CMerivaneApp theApp;

} // namespace

int main(int argc, char** argv)
{
    return AfxWinMain(argc, argv);
}
