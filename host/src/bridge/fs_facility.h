#pragma once
// The file facility: fs.exists, fs.mkdir, fs.readDir, fs.readFile,
// fs.readTextFile, fs.readLines, fs.writeFile, fs.writeTextFile, fs.remove.
// Every path is checked against the file scope and the operation then acts
// on its canonical form. They run on the worker pool: copies can be large.
#include <memory>
#include <vector>

#include "bridge/command.h"
#include "bridge/file_scope.h"

namespace lumora {

std::vector<Command> fileFacilityCommands(std::shared_ptr<const FileScope> scope);

}  // namespace lumora
