/*
 * Hands the arguments after the program name to runCli and returns its status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "verse/cli/commands.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return lumora::verse::runCli(args, std::cout, std::cerr);
}
