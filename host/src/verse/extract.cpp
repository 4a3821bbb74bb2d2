/*
 * Writes a file's cards as Markdown, with their drawings as SVG, into a folder that must be new or
 * empty. extractVerse opens the target, makes one folder per globe and cube, and gathers the
 * remaining cards in a folder of their own; Writer fills each folder and adds to the report. Files
 * and folders below the target are created relative to an open descriptor and must not exist yet,
 * so an unexpected name ends the run and overwrites nothing.
 */
#include "verse/extract.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "verse/html_markdown.h"
#include "verse/safe_names.h"
#include "verse/svg_clean.h"

namespace lumora::verse {
namespace {

// Sole owner of a file descriptor, with -1 for none. Moving empties the source, so each descriptor
// is closed once.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        reset();
        fd_ = std::exchange(other.fd_, -1);
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return fd_; }
    // Gives the descriptor up without closing it; the caller must close it.
    int release() { return std::exchange(fd_, -1); }
    bool ok() const { return fd_ >= 0; }

private:
    void reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_ = -1;
};

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// DIR itself: created when missing, never a link, and empty, so every name
// below it is one this run made.
Result<Fd> openTarget(const std::string& dir) {
    // An existing path passes here whatever it is; the open below decides whether it is a folder.
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return fail(errnoText("cannot create " + dir));
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) {
        if (errno == ELOOP || errno == ENOTDIR) return fail(dir + " is not a folder (or is a link)");
        return fail(errnoText("cannot open " + dir));
    }
    // fdopendir takes over the descriptor it is given and closedir closes it, so the listing gets
    // a duplicate and fd stays open for the caller.
    const int probe = ::dup(fd.get());
    if (probe < 0) return fail(errnoText("cannot read " + dir));
    DIR* listing = ::fdopendir(probe);
    if (listing == nullptr) {
        ::close(probe);
        return fail(errnoText("cannot read " + dir));
    }
    bool empty = true;
    while (const dirent* entry = ::readdir(listing)) {
        // These two entries appear even in an empty folder.
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) empty = false;
    }
    ::closedir(listing);
    if (!empty) return fail(dir + " is not empty; extract into a new or empty folder");
    return fd;
}

Result<Fd> makeFolder(const Fd& parent, const std::string& name) {
    // Unlike openTarget, an existing name is an error here, since the target started empty and
    // names are claimed before use.
    if (::mkdirat(parent.get(), name.c_str(), 0755) != 0) return fail(errnoText("cannot create folder \"" + name + "\""));
    Fd fd(::openat(parent.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.ok()) return fail(errnoText("cannot open folder \"" + name + "\""));
    return fd;
}

Status writeFile(const Fd& folder, const std::string& name, const std::string& text) {
    // O_EXCL makes the call fail when the name exists, even as a link, so nothing is overwritten
    // or written through.
    Fd fd(::openat(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.ok()) return fail(errnoText("cannot create \"" + name + "\""));
    std::size_t done = 0;
    // write may take fewer bytes than asked: if 4096 of 10000 go out, the next turn offers the
    // other 5904. An interrupted call is repeated from the same place.
    while (done < text.size()) {
        const ssize_t n = ::write(fd.get(), text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errnoText("cannot write \"" + name + "\""));
        }
        done += static_cast<std::size_t>(n);
    }
    // Closing can report a late write error, so its result is checked. release comes first, or the
    // destructor would close the same number again.
    if (::close(fd.release()) != 0) return fail(errnoText("cannot write \"" + name + "\""));
    return okStatus();
}

// Headlines and tags on one line, without control characters.
std::string oneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Line breaks and tabs become spaces so words stay apart: a break between "a" and "b"
        // gives "a b". Other control characters vanish.
        if (c == '\n' || c == '\r' || c == '\t') out += ' ';
        else if (u >= 0x20 && u != 0x7F) out += c;
    }
    return out;
}

// Holds references, so the file, contents and report must outlive it.
class Writer {
public:
    Writer(const VerseFile& file, const Contents& contents, ExtractReport& report)
        : file_(file), contents_(contents), report_(report) {}

    Status folderOfCards(const Fd& parent, NameSet& names, const std::string& title, const std::string& fallback,
                         const std::vector<std::string>& cardIds) {
        // names covers the parent folder and is shared by its subfolders, while inside starts
        // fresh for the cards of this one. A card listed in two containers is written in both.
        auto folder = makeFolder(parent, names.claim(safeName(title, fallback)));
        if (!folder) return fail(folder.error());
        NameSet inside;
        for (const auto& id : cardIds) {
            if (auto st = card(folder.value(), inside, id); !st) return st;
        }
        return okStatus();
    }

private:
    const VerseFile& file_;
    const Contents& contents_;
    ExtractReport& report_;

    Status card(const Fd& folder, NameSet& names, const std::string& id) {
        // Static, because text is a reference and needs an object that lasts when the id has no
        // entry.
        static const CardText none;
        auto it = contents_.cards.find(id);
        const CardText& text = it != contents_.cards.end() ? it->second : none;
        // Claimed once and used for both files, so a card and its drawing share a stem.
        const std::string stem = names.claim(safeName(text.headline, "Untitled"));
        std::string drawingFile;
        if (auto svg = file_.cardSvgs.find(id); svg != file_.cardSvgs.end()) {
            // A drawing that cannot be cleaned costs a warning and the card is still written; a
            // failed write ends the run.
            auto clean = cleanSvg(svg->second);
            if (clean) {
                drawingFile = stem + ".svg";
                // The drawing goes first, because drawingFile decides whether the Markdown below
                // links to an image.
                if (auto st = writeFile(folder, drawingFile, clean.value() + "\n"); !st) return st;
                ++report_.drawings;
            } else {
                report_.warnings.push_back("drawing of \"" + stem + ".md\" left out: " + clean.error());
            }
        }
        if (auto st = writeFile(folder, stem + ".md", cardMarkdown(text, drawingFile)); !st) return st;
        ++report_.cardFiles;
        return okStatus();
    }
};

}  // namespace

std::string cardMarkdown(const CardText& card, const std::string& drawingFile) {
    const std::string headline = oneLine(card.headline);
    // A headline that is empty or all spaces becomes "Untitled", so the heading has text.
    std::string md = "# " + (headline.find_first_not_of(' ') == std::string::npos ? "Untitled" : escapeMarkdown(headline));
    md += "\n";
    if (!card.tags.empty()) {
        md += "\nTags: ";
        for (std::size_t i = 0; i < card.tags.size(); ++i) md += (i > 0 ? ", " : "") + escapeMarkdown(oneLine(card.tags[i]));
        md += "\n";
    }
    const std::string body = htmlToMarkdown(card.textHtml);
    if (!body.empty()) md += "\n" + body + "\n";
    // Just the file name, as the drawing lies in the same folder as the card.
    if (!drawingFile.empty()) md += "\n![Drawing](" + markdownDestination(drawingFile) + ")\n";
    return md;
}

Result<ExtractReport> extractVerse(const VerseFile& file, const std::string& dir) {
    auto target = openTarget(dir);
    if (!target) return fail(target.error());
    const Contents contents = contentsOf(file);
    ExtractReport report;
    Writer writer(file, contents, report);
    NameSet top;
    // Orphans: the staging tray, then records that no list names.
    std::vector<std::string> orphans = contents.orphanCardIds;
    // Filled from the tray first, so the loop over records below does not add those cards a second
    // time.
    std::set<std::string> placed(orphans.begin(), orphans.end());
    for (const auto* list : {&contents.globes, &contents.cubes}) {
        for (const auto& c : *list) placed.insert(c.cardIds.begin(), c.cardIds.end());
    }
    for (const auto& [id, card] : contents.cards) {
        // With tray a, a globe listing b, and records a, b and c, the orphans are a and c.
        if (placed.count(id) == 0) orphans.push_back(id);
    }
    const std::pair<const char*, const std::vector<Container>*> groups[] = {{"Globes", &contents.globes},
                                                                            {"Cubes", &contents.cubes}};
    for (const auto& [folderName, list] : groups) {
        // An empty group gets no folder.
        if (list->empty()) continue;
        auto folder = makeFolder(target.value(), top.claim(folderName));
        if (!folder) return fail(folder.error());
        // Fresh for each group, so a globe and a cube with the same title do not compete for a
        // name.
        NameSet names;
        for (const auto& c : *list) {
            if (auto st = writer.folderOfCards(folder.value(), names, c.title, "Untitled", c.cardIds); !st) {
                return fail(st.error());
            }
        }
    }
    if (!orphans.empty()) {
        // Claims from top, because this folder lies beside the group folders and not inside one.
        if (auto st = writer.folderOfCards(target.value(), top, "Orphan cards", "Orphan cards", orphans); !st) {
            return fail(st.error());
        }
    }
    return report;
}

}  // namespace lumora::verse
