/*
 * Rewrites an SVG drawing so that only listed elements and accepted attributes remain, in one pass
 * and without building a tree. Cleaner::run() moves pos_ through the input and passes tags to
 * startTag() and endTag(), which track the open elements in stack_ and append to out_; while
 * dropDepth_ is above zero, nothing is written. Values are decoded before they are tested and
 * escaped again on output, so the tests see the characters a reader of the drawing would see.
 * Malformed markup fails the whole drawing, whereas an unlisted element or a refused attribute is
 * just left out.
 */
#include "verse/svg_clean.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

#include "verse/text.h"

namespace lumora::verse {
namespace {

// Names are matched exactly, as XML is case-sensitive: "clipPath" is kept, "clippath" is not. An
// element that is not listed, such as "script" or "foreignObject", disappears with everything
// inside it.
constexpr std::array<std::string_view, 56> kElements = {
    "svg", "g", "defs", "title", "desc", "symbol", "use", "image", "path", "rect", "circle", "ellipse", "line",
    "polyline", "polygon", "text", "tspan", "textPath", "clipPath", "mask", "pattern", "marker", "linearGradient",
    "radialGradient", "stop", "style", "filter", "feBlend", "feColorMatrix", "feComponentTransfer", "feComposite",
    "feConvolveMatrix", "feDiffuseLighting", "feDisplacementMap", "feDistantLight", "feDropShadow", "feFlood",
    "feFuncA", "feFuncB", "feFuncG", "feFuncR", "feGaussianBlur", "feMerge", "feMergeNode", "feMorphology",
    "feOffset", "fePointLight", "feSpecularLighting", "feSpotLight", "feTile", "feTurbulence", "a", "switch",
    "view", "solidcolor", "feImage"};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.' ||
           (static_cast<unsigned char>(c) & 0x80);
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Takes decoded text, since an "&" already belonging to a reference would be escaped twice.
// Attributes are written in double quotes, so only that quote needs escaping there and the
// apostrophe can stay.
void escapeInto(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"':
                if (attribute) out += "&quot;";
                else out += c;
                break;
            default: out += c;
        }
    }
}

// A reference kept in href: a fragment of this file or an embedded raster image.
bool isSafeReference(std::string_view value) {
    const std::string v = lower(jsTrim(value));
    if (v.starts_with("#")) return true;
    // The semicolon is part of the match, so the type must be exactly one of these four and be
    // followed by a parameter such as base64. An embedded SVG image matches none of them and loses
    // its reference.
    for (const char* type : {"data:image/png;", "data:image/jpeg;", "data:image/gif;", "data:image/webp;"}) {
        if (v.starts_with(type)) return true;
    }
    return false;
}

class Cleaner {
public:
    explicit Cleaner(std::string_view in) : in_(in) {}

    Result<std::string> run() {
        bool sawRoot = false;
        while (pos_ < in_.size()) {
            if (in_[pos_] != '<') {
                auto text = readText();
                if (!text) return fail(text.error());
                if (stack_.empty()) {
                    if (!std::all_of(text.value().begin(), text.value().end(), isSpace)) {
                        return fail("text outside the svg element");
                    }
                } else if (dropDepth_ == 0) {
                    escapeInto(out_, text.value(), false);
                }
                continue;
            }
            // The longer openings are tested first, because "<!" is also the start of a comment
            // and of a CDATA section and would refuse both.
            if (starts("<!--")) {
                if (!skipPast("-->")) return fail("unterminated comment");
            } else if (starts("<![CDATA[")) {
                const auto end = in_.find("]]>", pos_);
                if (end == std::string_view::npos) return fail("unterminated CDATA section");
                if (stack_.empty()) return fail("text outside the svg element");
                // The 9 skips the opening "<![CDATA[". The content is not decoded, as references
                // have no meaning in CDATA, but it is escaped and so comes out as ordinary text.
                if (dropDepth_ == 0) escapeInto(out_, in_.substr(pos_ + 9, end - pos_ - 9), false);
                pos_ = end + 3;
            } else if (starts("<!")) {
                // This refuses a DOCTYPE too, so a drawing cannot define entities of its own and
                // decode() needs to know just the five built into XML.
                return fail("declarations are not allowed");
            } else if (starts("<?")) {
                if (!skipPast("?>")) return fail("unterminated processing instruction");
            } else if (starts("</")) {
                if (auto st = endTag(); !st) return fail(st.error());
            } else {
                // An empty stack after a root was seen means that the root has already closed,
                // since XML allows a single root element.
                if (stack_.empty() && sawRoot) return fail("more than one root element");
                sawRoot = true;
                if (auto st = startTag(); !st) return fail(st.error());
            }
        }
        if (!stack_.empty()) return fail("an element is not closed");
        if (!sawRoot) return fail("no svg element");
        return std::move(out_);
    }

private:
    // dropped tells endTag() whether to lower dropDepth_ and write nothing, without looking the
    // name up again. style marks a kept style element, whose text is tested when it closes.
    struct Open {
        std::string name;
        bool dropped;
        bool style;
    };
    std::string_view in_;
    std::size_t pos_ = 0;
    std::string out_;
    std::vector<Open> stack_;
    int dropDepth_ = 0;    // open elements being dropped with their content
    std::size_t styleAt_ = std::string::npos;  // where the open style element's output starts

    bool starts(std::string_view s) const { return in_.substr(pos_).starts_with(s); }

    bool skipPast(std::string_view end) {
        const auto at = in_.find(end, pos_);
        if (at == std::string_view::npos) return false;
        pos_ = at + end.size();
        return true;
    }

    // Resolves references so that later tests work on real characters: "&#x41;" and "&#65;" both
    // become "A". A "<" can turn up here only in attribute values, because readText() stops before
    // one.
    static Result<std::string> decode(std::string_view raw) {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '<') return fail("a stray \"<\"");
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            const auto semi = raw.find(';', i);
            // Ten is enough for the longest code point written without leading zeros: in
            // "&#x10FFFF;" the semicolon is 9 places after the "&".
            if (semi == std::string_view::npos || semi - i > 10) return fail("a bad character reference");
            const std::string_view ref = raw.substr(i + 1, semi - i - 1);
            if (ref == "amp") out += '&';
            else if (ref == "lt") out += '<';
            else if (ref == "gt") out += '>';
            else if (ref == "quot") out += '"';
            else if (ref == "apos") out += '\'';
            else if (ref.size() > 1 && ref[0] == '#') {
                const bool hex = ref[1] == 'x' || ref[1] == 'X';
                const std::string_view digits = ref.substr(hex ? 2 : 1);
                std::uint32_t cp = 0;
                if (digits.empty()) return fail("a bad character reference");
                for (char c : digits) {
                    const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                                  : hex && std::isxdigit(static_cast<unsigned char>(c))
                                      ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                      : -1;
                    if (d < 0) return fail("a bad character reference");
                    cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
                    // Checking after each digit keeps cp far below the 32-bit limit, so a long
                    // number fails here instead of wrapping around to a valid character.
                    if (cp > 0x10FFFF) return fail("a bad character reference");
                }
                if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return fail("a bad character reference");
                appendUtf8(out, cp);
            } else {
                return fail("an unknown entity");
            }
            i = semi;
        }
        return out;
    }

    Result<std::string> readText() {
        // find() gives npos when no tag follows, and min() turns that into the end of the input.
        const auto end = std::min(in_.find('<', pos_), in_.size());
        auto text = decode(in_.substr(pos_, end - pos_));
        pos_ = end;
        return text;
    }

    std::string readName() {
        const std::size_t start = pos_;
        while (pos_ < in_.size() && isNameChar(in_[pos_])) ++pos_;
        return std::string(in_.substr(start, pos_ - start));
    }

    void skipSpace() {
        while (pos_ < in_.size() && isSpace(in_[pos_])) ++pos_;
    }

    // The order of the tests matters. Event handlers go first, then references get their own rule,
    // and other prefixed names are refused except xml:space and xmlns:xlink. The namespace
    // declarations must carry exactly the standard value, since another one would give the element
    // names a different meaning.
    static bool keepAttribute(const std::string& name, const std::string& value) {
        const std::string n = lower(name);
        if (n.starts_with("on")) return false;
        if (n == "href" || n == "xlink:href") return isSafeReference(value);
        if (n.find(':') != std::string::npos && n != "xml:space" && n != "xmlns:xlink") return false;
        if (n == "xmlns") return value == "http://www.w3.org/2000/svg";
        if (n == "xmlns:xlink") return value == "http://www.w3.org/1999/xlink";
        // Values that name a target (fill="url(#g)", style, filter) stay inside the file.
        if (lower(value).find("javascript:") != std::string::npos) return false;
        // Presentation attributes can hold url() as a style sheet does, so every remaining value
        // takes the CSS test. It also refuses any value that contains a backslash.
        return isSelfContainedCss(value);
    }

    Status startTag() {
        ++pos_;
        const std::string name = readName();
        if (name.empty()) return fail("a bad element name");
        // Dropped elements are on the stack as well and count toward this limit.
        if (static_cast<int>(stack_.size()) >= kMaxSvgDepth) return fail("elements nested too deeply");
        if (stack_.empty() && name != "svg") return fail("the root element is not svg");
        // Attributes are collected before the element is judged, so a dropped tag is read to its
        // real end even if a quoted value contains ">", and faulty syntax in it still fails the
        // drawing.
        std::vector<std::pair<std::string, std::string>> attrs;
        bool selfClosing = false;
        for (;;) {
            skipSpace();
            if (pos_ >= in_.size()) return fail("an unterminated tag");
            if (in_[pos_] == '>') {
                ++pos_;
                break;
            }
            if (starts("/>")) {
                pos_ += 2;
                selfClosing = true;
                break;
            }
            std::string attrName = readName();
            if (attrName.empty()) return fail("a bad attribute");
            skipSpace();
            if (pos_ >= in_.size() || in_[pos_] != '=') return fail("an attribute without a value");
            ++pos_;
            skipSpace();
            if (pos_ >= in_.size() || (in_[pos_] != '"' && in_[pos_] != '\'')) return fail("an unquoted attribute");
            const char quote = in_[pos_++];
            const auto end = in_.find(quote, pos_);
            if (end == std::string_view::npos) return fail("an unterminated attribute");
            auto value = decode(in_.substr(pos_, end - pos_));
            if (!value) return fail(value.error());
            pos_ = end + 1;
            for (const auto& a : attrs) {
                if (a.first == attrName) return fail("a repeated attribute");
            }
            attrs.emplace_back(std::move(attrName), std::move(value.value()));
        }
        const bool allowed = std::find(kElements.begin(), kElements.end(), name) != kElements.end();
        // A listed element inside a dropped one is dropped too. Each open level adds one to
        // dropDepth_: a "g" inside a "script" raises it to 2, and output resumes when both have
        // closed.
        const bool dropped = dropDepth_ > 0 || !allowed;
        if (!dropped) {
            if (name == "style") styleAt_ = out_.size();
            out_ += '<' + name;
            bool hasXmlns = false;
            bool hasXlink = false;
            for (const auto& [n, v] : attrs) {
                if (!keepAttribute(n, v)) continue;
                hasXmlns = hasXmlns || n == "xmlns";
                hasXlink = hasXlink || n == "xmlns:xlink";
                out_ += ' ' + n + "=\"";
                escapeInto(out_, v, true);
                out_ += '"';
            }
            // The root needs both namespaces for the drawing to work as a file of its own. A
            // declaration that keepAttribute() refused does not set its flag, so the standard one
            // takes its place here.
            if (stack_.empty()) {
                if (!hasXmlns) out_ += " xmlns=\"http://www.w3.org/2000/svg\"";
                if (!hasXlink) out_ += " xmlns:xlink=\"http://www.w3.org/1999/xlink\"";
            }
            out_ += selfClosing ? "/>" : ">";
        }
        // A self-closing element has no end tag to undo its effects, so it is neither pushed nor
        // counted in dropDepth_.
        if (selfClosing) {
            if (!dropped && name == "style") styleAt_ = std::string::npos;
            return okStatus();
        }
        if (dropped) ++dropDepth_;
        stack_.push_back({name, dropped, name == "style" && !dropped});
        return okStatus();
    }

    Status endTag() {
        pos_ += 2;
        const std::string name = readName();
        skipSpace();
        if (pos_ >= in_.size() || in_[pos_] != '>') return fail("an unterminated end tag");
        ++pos_;
        if (stack_.empty() || stack_.back().name != name) return fail("mismatched end tag");
        const Open open = stack_.back();
        stack_.pop_back();
        if (open.dropped) {
            --dropDepth_;
            return okStatus();
        }
        out_ += "</" + name + ">";
        if (open.style) {
            // A style sheet that could load anything is dropped with its element.
            const std::string css = out_.substr(styleAt_);
            // The text under test begins with the style element's own start tag, which the first
            // ">" ends, because escapeInto() has turned any ">" in its attributes into "&gt;".
            // Cutting out_ back to styleAt_ removes the start tag, the text and the end tag
            // together.
            if (!isSelfContainedCss(css.substr(css.find('>') + 1))) out_.resize(styleAt_);
            styleAt_ = std::string::npos;
        }
        return okStatus();
    }
};

}  // namespace

bool isSelfContainedCss(std::string_view css) {
    const std::string s = lower(css);
    // Escapes could spell any of the words below in another way.
    if (s.find('\\') != std::string::npos) return false;
    // These are searched as plain substrings, so a harmless value that contains one, such as an id
    // with "behavior" in it, is refused as well.
    for (const char* bad : {"@import", "expression(", "image-set(", "javascript:", "src(", "-moz-binding", "behavior"}) {
        if (s.find(bad) != std::string::npos) return false;
    }
    for (std::size_t at = s.find("url("); at != std::string::npos; at = s.find("url(", at + 4)) {
        // Blanks and quotes before the target are skipped, so url( "#g" ) is read as "#g" and
        // accepted, while url(pic.png) makes the whole text fail.
        std::size_t i = at + 4;
        while (i < s.size() && (isSpace(s[i]) || s[i] == '"' || s[i] == '\'')) ++i;
        const std::string_view target = std::string_view(s).substr(i);
        if (!target.starts_with("#") && !target.starts_with("data:")) return false;
    }
    return true;
}

Result<std::string> cleanSvg(std::string_view svg) {
    // A byte order mark is not white space to isSpace(), so run() would take it for text outside
    // the root and refuse the drawing.
    if (svg.starts_with("\xEF\xBB\xBF")) svg.remove_prefix(3);
    return Cleaner(svg).run();
}

}  // namespace lumora::verse
