#pragma once
// What a checked .verse file holds, read from its app state and card records:
// globes and cubes with their cards, the staging tray, and each card's words.
#include <map>
#include <string>
#include <vector>

#include "verse/verse_file.h"

namespace lumora::verse {

struct Container {
    std::string id;
    std::string title;
    std::vector<std::string> cardIds;
};

struct CardText {
    std::string headline;
    std::vector<std::string> tags;
    std::string textHtml;
};

struct Contents {
    std::vector<Container> globes;
    std::vector<Container> cubes;
    std::vector<std::string> orphanCardIds;
    std::map<std::string, CardText> cards;  // every card that has a record or is placed
    std::size_t drawings = 0;               // cards with a drawing snapshot
};

// Malformed parts read as empty, the way the app reads them; never fails.
Contents contentsOf(const VerseFile& file);

}  // namespace lumora::verse
