/*
 * Prints a table of the pieces found for a series, then what is wrong with it. The table is
 * gathered in one string and written once, while the problems are reported separately after it.
 * The exit status follows the problems, so a listing can be printed in full and still end in
 * failure.
 */
#include <algorithm>
#include <string>

#include "cli/commands.h"
#include "cli/listrecovery.h"
#include "cli/report.h"
#include "cli/serieswording.h"
#include "pieces/series.h"
#include "platform/program/program.h"

namespace tandrel::cli {

using namespace tandrel::pieces;
using namespace tandrel::platform;

namespace {

// Text wider than the column is kept whole, never cut; the test also keeps the unsigned
// subtraction from wrapping.
std::string pad_left(const std::string& text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string pad_right(const std::string& text, std::size_t width) {
    return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

/// One line of the table: number, name, file size, data bytes, last.
std::string row(const PieceEntry& p, std::size_t name_width) {
    // A "-" stands for a figure that is not known: the data bytes of an unsound piece, the size of
    // an unreadable one.
    const std::string data = p.sound() ? std::to_string(p.data()) : "-";
    const std::string size = p.state != PieceState::Unreadable ? std::to_string(p.file_size) : "-";
    const std::string line = pad_left(std::to_string(p.number), 2) + "  " +
                             pad_right(p.name, name_width) + "  " + pad_left(size, 12) + "  " +
                             pad_left(data, 12);
    return line + (p.last ? "  last" : "") + "\n";
}

}  // namespace

int list_command(const CliArgs& args) {
    const SeriesName name = find_series(args.file);
    const Series series = read_series(name.dir, name.base);
    // 4 is the length of the heading "name", the least width of the column.
    std::size_t name_width = 4;
    for (const PieceEntry& p : series.pieces) {
        name_width = std::max(name_width, p.present() ? p.name.size() : 0);
    }
    // The headings match the widths in row(): "     file size" is 14 characters, 2 of gap and 12
    // of column.
    std::string table = " #  " + pad_right("name", name_width) + "     file size    data bytes\n";
    std::int64_t total = 0;
    int count = 0;
    for (const PieceEntry& p : series.pieces) {
        if (p.present()) {
            table += row(p, name_width);
            // Unsound pieces are counted but add no bytes.
            total += p.sound() ? p.data() : 0;
            ++count;
        }
    }
    table += recovery_rows(series.dir, series.base, name_width);
    const std::vector<SeriesProblem> problems = series_problems(series, Beyond::Report);
    if (problems.empty()) {
        table += "complete: " + std::to_string(count) + " pieces, " + std::to_string(total) +
                 " data bytes\n";
    }
    // Without a data piece no table is written, not even its recovery rows; the problems are still
    // reported.
    if (count > 0 && !write_stdout(table)) {
        report("standard output", "cannot be written");
        return ExitFailure;
    }
    report_problems(series, problems);
    return problems.empty() ? ExitSuccess : ExitFailure;
}

}  // namespace tandrel::cli
