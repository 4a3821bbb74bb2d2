/*
 * Converts a fragment of HTML to Markdown by walking its parsed tree in two modes. Block elements
 * become separate strings in a list, while the inline content between them gathers in one pending
 * string until a block starts or the parent ends. Inline text carries placeholder bytes for hard
 * breaks and non-breaking spaces, which lines() resolves once a block is complete and its ends are
 * known. Text is escaped as it is appended, before markers go around it, so the converter's own
 * asterisks and brackets keep their meaning. A fragment that HtmlTree refuses is reduced to its
 * bare words.
 */
#include "verse/html_markdown.h"

#include <cctype>
#include <string>
#include <vector>

#include "verse/html_tree.h"
#include "verse/text.h"

namespace lumora::verse {
namespace {

// Placeholders inside inline text, resolved when a block is finished:
// a hard break and a non-breaking space (kept apart from collapsible blanks).
constexpr char kBreak = '\x01';
constexpr char kNbsp = '\x02';

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// These tags end the pending inline text. "li" is not among them because list() picks out items
// itself; headings match by shape, so "h1" to "h6" pass while "hr" and "h7" do not.
bool isBlockTag(std::string_view t) {
    return t == "p" || t == "div" || t == "ul" || t == "ol" || t == "blockquote" ||
           (t.size() == 2 && t[0] == 'h' && t[1] >= '1' && t[1] <= '6');
}

bool isDroppedWhole(std::string_view t) { return t == "script" || t == "style"; }

std::string attr(const GumboNode* node, const char* name) {
    const GumboAttribute* a = gumbo_get_attribute(&node->v.element.attributes, name);
    return a != nullptr ? std::string(a->value) : std::string();
}

bool safeLink(std::string_view href) {
    std::string lower;
    for (char c : href) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("mailto:");
}

// Moves blanks at either end of `inner` outside the markers, which Markdown
// would not read as emphasis otherwise.
std::string wrap(const std::string& inner, const char* marker) {
    // b and e enclose the part without outer blanks: for " hi " they are 1 and 3, which with "**"
    // gives " **hi** ".
    std::size_t b = 0;
    std::size_t e = inner.size();
    while (b < e && inner[b] == ' ') ++b;
    while (e > b && inner[e - 1] == ' ') --e;
    // Blank content gets no markers, as a bare "****" is not emphasis in Markdown.
    if (b == e) return inner;
    return inner.substr(0, b) + marker + inner.substr(b, e - b) + marker + inner.substr(e);
}

// run() adds to out_ without clearing it, so a second call on the same object would repeat the
// first result; htmlToMarkdown() makes a new Converter for each conversion.
class Converter {
public:
    std::string run(const GumboNode* root) {
        blocks(root, 0, out_);
        std::string md;
        for (const auto& b : out_) {
            if (b.empty()) continue;
            if (!md.empty()) md += "\n\n";
            md += b;
        }
        return md;
    }

private:
    std::vector<std::string> out_;

    static const GumboVector* children(const GumboNode* node) {
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) return &node->v.element.children;
        if (node->type == GUMBO_NODE_DOCUMENT) return &node->v.document.children;
        return nullptr;
    }

    // Inline text of a node with blanks collapsed (placeholders kept).
    void inlineText(const GumboNode* node, int depth, std::string& out) {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA) {
            appendText(node->v.text.text, out);
            return;
        }
        const GumboVector* kids = children(node);
        if (kids == nullptr || depth > kMaxHtmlDepth) return;
        const std::string_view tag = tagName(node);
        if (isDroppedWhole(tag)) return;
        // Blanks before the break would be left at the end of a line, so they are removed here;
        // join() drops the one that follows it.
        if (tag == "br") {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            out += kBreak;
            return;
        }
        // Children collect in their own string because the markers must enclose just this
        // element's content. A bold element holding "x " becomes "**x** ", and join() then merges
        // the outer blank with its surroundings.
        std::string inner;
        for (unsigned i = 0; i < kids->length; ++i) {
            const auto* child = static_cast<const GumboNode*>(kids->data[i]);
            // A block inside inline content starts a new line of it.
            if (isBlockTag(tagName(child)) && !inner.empty() && inner.back() != kBreak) inner += kBreak;
            inlineText(child, depth + 1, inner);
        }
        if (tag == "b" || tag == "strong") inner = wrap(inner, "**");
        else if (tag == "i" || tag == "em") inner = wrap(inner, "*");
        else if (tag == "s" || tag == "strike" || tag == "del") inner = wrap(inner, "~~");
        else if (tag == "a") inner = link(node, inner);
        join(out, inner);
    }

    static std::string link(const GumboNode* node, const std::string& text) {
        const std::string href = jsTrim(attr(node, "href"));
        if (!safeLink(href)) return text;
        std::string label = text;
        // A link around nothing visible, such as an image, would have an empty label, so the
        // address itself is shown. It is escaped here because it did not pass through
        // appendText().
        if (label.find_first_not_of(' ') == std::string::npos) label = escapeMarkdown(href);
        return "[" + label + "](" + markdownDestination(href) + ")";
    }

    // Appends with one blank where two meet.
    static void join(std::string& out, const std::string& piece) {
        // "a " and " b" give "a b". When out is still empty the blank stays, so that wrap() can
        // move it outside the markers and the parent's join() can decide on it again.
        std::size_t start = 0;
        if (!piece.empty() && piece[0] == ' ' && !out.empty() && (out.back() == ' ' || out.back() == kBreak)) start = 1;
        out.append(piece, start);
    }

    // Control characters are dropped on the way, which keeps a text node from bringing in a byte
    // equal to kBreak or kNbsp and being taken for a placeholder.
    static void appendText(std::string_view text, std::string& out) {
        std::string piece;
        for (std::size_t i = 0; i < text.size();) {
            const char c = text[i];
            if (isBlank(c)) {
                if (piece.empty() || piece.back() != ' ') piece += ' ';
                ++i;
                continue;
            }
            const std::size_t at = i;
            const std::uint32_t cp = nextCodePoint(text, i);
            if (cp == 0xA0) piece += kNbsp;
            else if (cp < 0x20 || cp == 0x7F) continue;
            else piece += escapeMarkdown(text.substr(at, i - at));
        }
        join(out, piece);
    }

    // Finishes inline text into lines: trimmed, hard breaks made Markdown.
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        std::string cur;
        auto push = [&] {
            const char blanks[] = {' ', kNbsp, '\0'};
            std::size_t b = cur.find_first_not_of(blanks);
            std::size_t e = cur.find_last_not_of(blanks);
            std::string line = b == std::string::npos ? std::string() : cur.substr(b, e - b + 1);
            std::string done;
            for (char c : line) {
                if (c == kNbsp) done += ' ';
                else done += c;
            }
            // Escaping comes after trimming because it depends on the character that ends up
            // first: " - x" is cut to "- x" and then becomes "\- x".
            out.push_back(escapeLineStart(done));
            cur.clear();
        };
        for (char c : text) {
            if (c == kBreak) push();
            else cur += c;
        }
        // The text after the last break has no kBreak to close it. Empty input thus yields one
        // empty line, which the loops below remove, so callers can test for an empty vector.
        push();
        while (!out.empty() && out.back().empty()) out.pop_back();
        while (!out.empty() && out.front().empty()) out.erase(out.begin());
        return out;
    }

    static std::string joinLines(const std::vector<std::string>& ls, const std::string& indent = "") {
        std::string s;
        for (std::size_t i = 0; i < ls.size(); ++i) {
            if (i > 0) s += "  \n" + indent;
            s += ls[i];
        }
        return s;
    }

    // Runs before each block and at the end of the parent, which keeps loose text in document
    // order. Blanks between two block tags resolve to no lines and add no block.
    void flush(std::string& pending, std::vector<std::string>& out) {
        auto ls = lines(pending);
        if (!ls.empty()) out.push_back(joinLines(ls));
        pending.clear();
    }

    void blocks(const GumboNode* node, int depth, std::vector<std::string>& out) {
        const GumboVector* kids = children(node);
        if (kids == nullptr || depth > kMaxHtmlDepth) return;
        std::string pending;
        for (unsigned i = 0; i < kids->length; ++i) {
            const auto* child = static_cast<const GumboNode*>(kids->data[i]);
            const std::string_view tag = tagName(child);
            if (!isBlockTag(tag)) {
                inlineText(child, depth + 1, pending);
                continue;
            }
            flush(pending, out);
            block(child, tag, depth + 1, out);
        }
        flush(pending, out);
    }

    void block(const GumboNode* node, std::string_view tag, int depth, std::vector<std::string>& out) {
        // Headings are the only block tags that start with "h", so the first letter decides and
        // the second is the level. A heading has to stay on one line, so its lines are joined by
        // blanks: an h2 holding "a", a br and "b" gives "## a b".
        if (tag[0] == 'h') {
            std::string text;
            inlineText(node, depth, text);
            auto ls = lines(text);
            if (ls.empty()) return;
            std::string joined;
            for (const auto& l : ls) joined += (joined.empty() ? "" : " ") + l;
            out.push_back(std::string(static_cast<std::size_t>(tag[1] - '0'), '#') + " " + joined);
        } else if (tag == "ul" || tag == "ol") {
            std::vector<std::string> ls;
            list(node, tag == "ol", 0, depth, ls);
            if (ls.empty()) return;
            std::string s;
            for (const auto& l : ls) s += (s.empty() ? "" : "\n") + l;
            out.push_back(s);
        } else if (tag == "blockquote") {
            std::vector<std::string> inner;
            // The content is converted into a list of its own, then every line gets the quote
            // mark. A bare ">" between blocks keeps them in one quote: "a" and "b" give the lines
            // "> a", ">" and "> b".
            blocks(node, depth, inner);
            std::string s;
            for (std::size_t b = 0; b < inner.size(); ++b) {
                if (b > 0) s += "\n>\n";
                std::size_t start = 0;
                const std::string& text = inner[b];
                while (start <= text.size()) {
                    const auto nl = text.find('\n', start);
                    const std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
                    if (start > 0) s += "\n";
                    s += line.empty() ? ">" : "> " + line;
                    if (nl == std::string::npos) break;
                    start = nl + 1;
                }
            }
            if (!s.empty()) out.push_back(s);
        } else {
            // Paragraphs and divs add no syntax; their blocks go straight into the parent's list,
            // so nested divs flatten.
            blocks(node, depth, out);
        }
    }

    // level counts list nesting for the indent and depth counts tree nesting for the recursion
    // limit, so a list inside several divs still starts at level 0.
    void list(const GumboNode* node, bool ordered, int level, int depth, std::vector<std::string>& out) {
        const GumboVector* kids = children(node);
        if (kids == nullptr || depth > kMaxHtmlDepth) return;
        const std::string indent(static_cast<std::size_t>(level) * 2, ' ');
        int number = 0;
        for (unsigned i = 0; i < kids->length; ++i) {
            const auto* li = static_cast<const GumboNode*>(kids->data[i]);
            if (tagName(li) != "li") continue;
            const std::string marker = ordered ? std::to_string(++number) + ". " : "- ";
            std::string text;
            // Lines of nested lists wait here so that they follow the item's own text, even when
            // more of that text comes after the nested list.
            std::vector<std::string> nested;
            const GumboVector* parts = children(li);
            for (unsigned k = 0; parts != nullptr && k < parts->length; ++k) {
                const auto* part = static_cast<const GumboNode*>(parts->data[k]);
                const std::string_view t = tagName(part);
                if (t == "ul" || t == "ol") {
                    list(part, t == "ol", level + 1, depth + 1, nested);
                } else {
                    if (isBlockTag(t) && !text.empty() && text.back() != kBreak) text += kBreak;
                    inlineText(part, depth + 1, text);
                }
            }
            // Continuation lines align with the item's text: behind "10. " at level 1 they start
            // with 2 + 4 = 6 blanks.
            out.push_back(indent + marker + joinLines(lines(text), indent + std::string(marker.size(), ' ')));
            out.insert(out.end(), nested.begin(), nested.end());
        }
    }
};

}  // namespace

std::string escapeLineStart(std::string_view line) {
    std::string out(line);
    if (!out.empty() && (out[0] == '-' || out[0] == '+' || out[0] == '>' || out[0] == '=')) return "\\" + out;
    // Counting goes up to 10 to tell nine digits from more, as Markdown takes at most nine in a
    // list number. "12. x" becomes "12\. x", while ten digits and a dot stay unchanged.
    std::size_t digits = 0;
    while (digits < out.size() && digits < 10 && out[digits] >= '0' && out[digits] <= '9') ++digits;
    if (digits > 0 && digits <= 9 && digits < out.size() && (out[digits] == '.' || out[digits] == ')')) out.insert(digits, "\\");
    return out;
}

// Working on bytes is enough, since the escaped characters are ASCII and cannot occur inside a
// longer UTF-8 sequence. Text may pass through only once, because a second pass would escape the
// backslashes added by the first.
std::string escapeMarkdown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '`' || c == '*' || c == '_' || c == '[' || c == ']' || c == '#' || c == '<') out += '\\';
        out += c;
    }
    return out;
}

std::string markdownDestination(std::string_view url) {
    bool bracket = false;
    std::string body;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            static constexpr char hex[] = "0123456789ABCDEF";
            body += '%';
            body += hex[u >> 4];
            body += hex[u & 0x0F];
            continue;
        }
        // A blank would end a bare destination and an unmatched parenthesis could close the link
        // early, so either one puts the whole address in angle brackets.
        if (c == ' ' || c == '(' || c == ')') bracket = true;
        if (c == '<' || c == '>' || c == '\\') body += '\\';
        body += c;
    }
    return bracket ? "<" + body + ">" : body;
}

std::string htmlToMarkdown(std::string_view html) {
    if (html.find_first_not_of(" \t\n\r\f") == std::string_view::npos) return {};
    const HtmlTree tree = HtmlTree::parse(html);
    if (tree.root() == nullptr) {
        // Nested beyond what the converter walks: keep the words, drop the tags.
        std::string text;
        bool inTag = false;
        for (char c : html) {
            if (c == '<') inTag = true;
            else if (c == '>') inTag = false;
            else if (!inTag && isBlank(c)) text += ' ';
            else if (!inTag && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c;
        }
        return escapeMarkdown(jsTrim(text));
    }
    return Converter().run(tree.root());
}

}  // namespace lumora::verse
