#include <algorithm>
#include <string>

#include "cli/commands.h"
#include "cli/report.h"
#include "cli/resolvepiece.h"
#include "cli/series.h"
#include "platform/program/program.h"

namespace tandrel::cli {

using namespace tandrel::platform;

namespace {

std::string padleft(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string padright(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

/// One line of the table: number, name, file size, data bytes, last.
std::string row(const PieceFile& p, std::size_t namewidth) {
    const std::string data = p.sound() ? std::to_string(p.data()) : "-";
    const std::string size = p.error == 0 ? std::to_string(p.filesize) : "-";
    std::string line = padleft(std::to_string(p.number), 2) + "  " + padright(p.name, namewidth) +
                       "  " + padleft(size, 12) + "  " + padleft(data, 12);
    return line + (p.sound() && p.last ? "  last" : "") + "\n";
}

}  // namespace

int listcommand(const CliArgs& args) {
    const SeriesName name = resolvepiece(args.file);
    const Series series = scanseries(name.dir, name.base);
    std::size_t namewidth = 4;
    for (const PieceFile& p : series.pieces) {
        namewidth = std::max(namewidth, p.present ? p.name.size() : 0);
    }
    std::string table = " #  " + padright("name", namewidth) + "     file size    data bytes\n";
    std::int64_t total = 0;
    int count = 0;
    for (const PieceFile& p : series.pieces) {
        if (p.present) {
            table += row(p, namewidth);
            total += p.sound() ? p.data() : 0;
            ++count;
        }
    }
    const std::vector<SeriesProblem> problems = seriesproblems(series, true);
    if (problems.empty()) {
        table += "complete: " + std::to_string(count) + " pieces, " + std::to_string(total) +
                 " data bytes\n";
    }
    if (count > 0 && !write_stdout(table)) {
        report("standard output", "cannot be written");
        return ExitFailure;
    }
    reportproblems(problems);
    return problems.empty() ? ExitSuccess : ExitFailure;
}

}  // namespace tandrel::cli
