/*
 * Hands the command line to `ProgramStart::run` and returns its exit code.
 */
#include "ProgramStart.h"

int main(int argc, char *argv[])
{
    return corvalis::ProgramStart::run(argc, argv);
}
