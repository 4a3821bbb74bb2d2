#pragma once
// The lumora-verse command line: check, info and extract over .verse files.
#include <ostream>
#include <string>
#include <vector>

namespace lumora::verse {

// Runs one command line (without the program name); returns the exit status:
// 0 done, 1 a file was refused or could not be written, 2 a usage error.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace lumora::verse
