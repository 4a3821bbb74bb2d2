/*
 * Picks a subcommand from the arguments, runs it and returns its exit status. Each subcommand
 * begins with readVerseFile, so a file that is refused gets no further; info then counts what
 * contentsOf finds, and extract passes the file to extractVerse. Results go to out, errors and
 * warnings to err, which keeps them apart when output is redirected.
 */
#include "verse/cli/commands.h"

#include "verse/contents.h"
#include "verse/extract.h"
#include "verse/verse_file.h"

namespace lumora::verse {
namespace {

constexpr const char* kUsage =
    "usage: lumora-verse check FILE...\n"
    "       lumora-verse info FILE\n"
    "       lumora-verse extract FILE DIR\n";

// Text from a file never reaches the terminal as control sequences.
std::string printable(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Compared as unsigned, because a signed char would make UTF-8 bytes negative and turn
        // them into question marks.
        const auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7F) ? '?' : c;
    }
    return out;
}

int check(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    int status = 0;
    for (const auto& path : files) {
        auto file = readVerseFile(path);
        if (!file) {
            err << printable(path) << ": " << printable(file.error()) << "\n";
            // One refused file does not stop the rest, and the status stays 1 even if later files
            // pass.
            status = 1;
            continue;
        }
        out << printable(path) << ": ok";
        switch (file.value().integrity) {
            case Integrity::Verified: out << " (integrity hash matches)"; break;
            case Integrity::Absent: out << " (no integrity hash)"; break;
            // An unknown algorithm still counts as ok with status 0; the text says that the hash
            // was not compared.
            case Integrity::UnknownAlgorithm:
                out << " (integrity not checked: unknown algorithm \"" << printable(file.value().integrityAlg) << "\")";
                break;
        }
        out << "\n";
    }
    return status;
}

int info(const std::string& path, std::ostream& out, std::ostream& err) {
    auto file = readVerseFile(path);
    if (!file) {
        err << printable(path) << ": " << printable(file.error()) << "\n";
        return 1;
    }
    const Contents c = contentsOf(file.value());
    out << "Name: " << printable(file.value().name) << "\n"
        << "Id: " << (file.value().id.empty() ? "(none)" : file.value().id) << "\n"
        << "Globes: " << c.globes.size() << "\n"
        << "Cubes: " << c.cubes.size() << "\n"
        << "Cards: " << c.cards.size() << "\n"
        << "Drawings: " << c.drawings << "\n";
    return 0;
}

int extract(const std::string& path, const std::string& dir, std::ostream& out, std::ostream& err) {
    auto file = readVerseFile(path);
    if (!file) {
        err << printable(path) << ": " << printable(file.error()) << "\n";
        return 1;
    }
    // The folder is not touched until the file has been read and accepted.
    auto report = extractVerse(file.value(), dir);
    if (!report) {
        err << "extract: " << printable(report.error()) << "\n";
        return 1;
    }
    // Warnings leave the exit status at 0.
    for (const auto& warning : report.value().warnings) err << "warning: " << printable(warning) << "\n";
    // Picks the word by number: "1 card", but "0 cards" and "2 cards".
    const auto counted = [](std::size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    out << "Wrote " << counted(report.value().cardFiles, "card", "cards") << " and "
        << counted(report.value().drawings, "drawing", "drawings") << " to " << printable(dir) << "\n";
    return 0;
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    // Needs at least one file, so a bare "check" falls through to the usage text and status 2. The
    // range skips the subcommand word.
    if (args.size() >= 2 && args[0] == "check") return check({args.begin() + 1, args.end()}, out, err);
    if (args.size() == 2 && args[0] == "info") return info(args[1], out, err);
    if (args.size() == 3 && args[0] == "extract") return extract(args[1], args[2], out, err);
    err << kUsage;
    return 2;
}

}  // namespace lumora::verse
