#pragma once
// Card HTML to Markdown, by the rules the app's JSON Canvas export shares:
// blocks separated by one blank line, hard breaks as two spaces and a newline,
// emphasis kept, links only for http, https and mailto, Markdown punctuation
// escaped, scripts and styles dropped whole, every other tag reduced to its text.
#include <string>
#include <string_view>

namespace lumora::verse {

std::string htmlToMarkdown(std::string_view html);

// Backslash-escapes the characters Markdown would read as syntax.
std::string escapeMarkdown(std::string_view text);

// A line of text that would open a list item, a quote or a heading underline,
// with a backslash before the character that would.
std::string escapeLineStart(std::string_view line);

// A link destination, in angle brackets when it holds spaces or parentheses.
std::string markdownDestination(std::string_view url);

}  // namespace lumora::verse
