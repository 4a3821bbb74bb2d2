/*
 * Builds a Contents from the stored app state and the card records of a file. The state gives
 * globes, cubes and orphan ids; the record keys give the cards' text; then ids that are listed but
 * have no record are added as blank cards. Drawings are counted last, when the card map is
 * complete.
 */
#include "verse/contents.h"

#include <nlohmann/json.hpp>

#include <set>

namespace lumora::verse {
namespace {

using Json = nlohmann::json;

Json parseOrNull(const std::string& text) {
    // Depth was bounded when the file was read.
    return Json::parse(text, nullptr, false);
}

std::string textOr(const Json& record, const char* key, const std::string& fallback) {
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::vector<std::string> idList(const Json& value) {
    std::vector<std::string> out;
    if (!value.is_array()) return out;
    for (const auto& id : value) {
        // Entries that are not strings, or are empty, are skipped without dropping the rest of the
        // list.
        if (id.is_string() && !id.get_ref<const std::string&>().empty()) out.push_back(id.get<std::string>());
    }
    return out;
}

std::vector<Container> containers(const Json& state, const char* key) {
    std::vector<Container> out;
    auto it = state.find(key);
    if (it == state.end() || !it->is_array()) return out;
    for (const auto& item : *it) {
        if (!item.is_object()) continue;
        Container c;
        c.id = textOr(item, "id", "");
        // The fallback covers a missing or non-string title; an empty string in the file stays
        // empty.
        c.title = textOr(item, "title", "Untitled");
        if (auto ids = item.find("cardIds"); ids != item.end()) c.cardIds = idList(*ids);
        out.push_back(std::move(c));
    }
    return out;
}

CardText cardText(const std::string& json) {
    CardText card;
    const Json record = parseOrNull(json);
    if (!record.is_object()) return card;
    card.headline = textOr(record, "headline", "");
    card.textHtml = textOr(record, "textHtml", "");
    std::set<std::string> seen;
    if (auto tags = record.find("tags"); tags != record.end() && tags->is_array()) {
        for (const auto& tag : *tags) {
            // insert reports whether the tag is new, so the first of each stays in file order: b,
            // a, b gives b, a.
            if (tag.is_string() && seen.insert(tag.get<std::string>()).second) card.tags.push_back(tag.get<std::string>());
        }
    }
    return card;
}

}  // namespace

Contents contentsOf(const VerseFile& file) {
    Contents out;
    if (auto it = file.localStorage.find("lum-app-state"); it != file.localStorage.end()) {
        const Json state = parseOrNull(it->second);
        if (state.is_object()) {
            out.globes = containers(state, "globes");
            out.cubes = containers(state, "cubes");
            if (auto orphans = state.find("orphanCardIds"); orphans != state.end()) out.orphanCardIds = idList(*orphans);
        }
    }
    for (const auto& [key, value] : file.localStorage) {
        if (auto id = cardIdOfMetaKey(key)) out.cards[*id] = cardText(value);
    }
    auto place = [&](const std::vector<std::string>& ids) {
        // try_emplace leaves a card that has a record untouched and adds a blank one otherwise.
        for (const auto& id : ids) out.cards.try_emplace(id);
    };
    for (const auto& g : out.globes) place(g.cardIds);
    for (const auto& c : out.cubes) place(c.cardIds);
    place(out.orphanCardIds);
    for (const auto& [id, card] : out.cards) {
        // A drawing whose id is neither recorded nor placed is not counted.
        if (file.cardSvgs.count(id) != 0) ++out.drawings;
    }
    return out;
}

}  // namespace lumora::verse
