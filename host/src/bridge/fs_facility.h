#pragma once
// The file facility: fs.exists, fs.mkdir, fs.readDir, fs.readFile,
// fs.readTextFile, fs.readLines, fs.writeFile, fs.writeTextFile, fs.remove.
// Every path is located in the file scope and then opened below the allowed
// folder without following links. They run on the worker pool: copies can
// be large.
#include <memory>
#include <vector>

#include "bridge/command.h"
#include "bridge/file_scope.h"

namespace lumora {

std::vector<Command> fileFacilityCommands(std::shared_ptr<const FileScope> scope);

}  // namespace lumora
