/*
 * Parses an HTML fragment with gumbo after a scan of its tags has put a bound on their nesting.
 * parse() hands the text on only when htmlNestingBound() stays within half of kMaxHtmlDepth, which
 * is 128; otherwise the tree has a null root, and callers must test for that. tagName() then gives
 * the tree walkers one lookup for known and unknown elements.
 */
#include "verse/html_tree.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace lumora::verse {
namespace {

constexpr std::string_view kVoid[] = {"area", "base", "br", "col", "embed", "hr", "img", "input",
                                      "link", "meta", "param", "source", "track", "wbr"};

bool isVoid(const std::string& name) {
    return std::find(std::begin(kVoid), std::end(kVoid), name) != std::end(kVoid);
}

}  // namespace

int htmlNestingBound(std::string_view html, int limit) {
    std::vector<std::string> stack;
    int deepest = 0;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] != '<') continue;
        const bool closing = i + 1 < html.size() && html[i + 1] == '/';
        std::size_t j = i + (closing ? 2 : 1);
        std::string name;
        while (j < html.size() && (std::isalnum(static_cast<unsigned char>(html[j])) || html[j] == '-' || html[j] == ':')) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[j])));
            ++j;
        }
        if (name.empty()) continue;
        if (closing) {
            // The search starts at the innermost open tag, and whatever was opened after the match
            // closes with it: with div, p and b open, a closing p leaves only div. A closing tag
            // without a match changes nothing.
            auto it = std::find(stack.rbegin(), stack.rend(), name);
            if (it != stack.rend()) stack.erase(std::next(it).base(), stack.end());
            continue;
        }
        // "<div/>" still opens a div in HTML, so only void elements are skipped.
        if (isVoid(name)) continue;
        stack.push_back(std::move(name));
        deepest = std::max(deepest, static_cast<int>(stack.size()));
        // Beyond the limit the exact depth no longer matters, so the scan ends at limit + 1.
        if (deepest > limit) return deepest;
    }
    return deepest;
}

// The output must be freed by the allocator that made it; parse() leaves the allocator of its
// copied defaults alone, so the defaults fit here.
void HtmlTree::Free::operator()(GumboOutput* out) const { gumbo_destroy_output(&kGumboDefaultOptions, out); }

HtmlTree HtmlTree::parse(std::string_view html) {
    HtmlTree tree;
    // Re-opened formatting elements can nest a little deeper than the tags
    // counted, so the bound keeps a margin below the walkers' limit.
    if (htmlNestingBound(html, kMaxHtmlDepth / 2) > kMaxHtmlDepth / 2) return tree;
    tree.text_ = std::string(html);
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    options.max_errors = 100;
    tree.output_.reset(gumbo_parse_with_options(&options, tree.text_.data(), tree.text_.size()));
    if (tree.output_) tree.root_ = tree.output_->root;
    return tree;
}

std::string_view tagName(const GumboNode* node) {
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE) return {};
    const GumboElement& el = node->v.element;
    // Gumbo has no normalized name for a tag it does not know, so that name is cut from the source
    // text.
    if (el.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(el.tag);
    GumboStringPiece piece = el.original_tag;
    gumbo_tag_from_original_text(&piece);
    std::string_view name(piece.data, piece.length);
    return name;
}

}  // namespace lumora::verse
