#pragma once
// An HTML fragment parsed with gumbo, owned by RAII. Text from a file is
// checked for tag nesting before the parser sees it: the tree walkers recurse,
// and a hostile fragment must not exhaust the stack.
#include <gumbo.h>

#include <memory>
#include <string>
#include <string_view>

namespace lumora::verse {

inline constexpr int kMaxHtmlDepth = 256;

// Upper bound on the element nesting that parsing `html` can produce
// (open tags counted, closing tags only pop what they name).
int htmlNestingBound(std::string_view html, int limit);

class HtmlTree {
public:
    // Parses `html` as the content of a <div>. Null root when nesting is too deep.
    static HtmlTree parse(std::string_view html);

    const GumboNode* root() const { return root_; }

private:
    struct Free {
        void operator()(GumboOutput* out) const;
    };
    std::string text_;  // gumbo points into it
    std::unique_ptr<GumboOutput, Free> output_;
    const GumboNode* root_ = nullptr;
};

std::string_view tagName(const GumboNode* node);  // lower case; empty for non-elements

}  // namespace lumora::verse
