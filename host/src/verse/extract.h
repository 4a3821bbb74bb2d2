#pragma once
// Writes a universe's cards out as Markdown files so the notes can be read
// without the app: DIR/Globes/<globe>/, DIR/Cubes/<cube>/ and DIR/Orphan cards/,
// one <headline>.md per card with its drawing as <headline>.svg beside it.
// Everything is created beneath a descriptor of DIR, never following a link,
// and only into a DIR that is new or empty.
#include <cstddef>
#include <string>
#include <vector>

#include "bridge/result.h"
#include "verse/contents.h"
#include "verse/verse_file.h"

namespace lumora::verse {

struct ExtractReport {
    std::size_t cardFiles = 0;
    std::size_t drawings = 0;
    std::vector<std::string> warnings;  // drawings refused, with the card's file
};

// The Markdown text of one card; `drawingFile` empty when it has none.
std::string cardMarkdown(const CardText& card, const std::string& drawingFile);

Result<ExtractReport> extractVerse(const VerseFile& file, const std::string& dir);

}  // namespace lumora::verse
