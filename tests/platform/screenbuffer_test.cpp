// The screen record: what the console wrote, drawn again whole on a fresh
// terminal, looks as the terminal that received the writes looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/screenbuffer.h"
#include "screen.h"

using namespace tandrel::platform;

namespace {

/// A terminal fed with what the console sends for `writes` (the record's own
/// line ends put in), and a fresh one fed with the record's drawing of it.
struct Drawn {
    Screen received;
    Screen repainted;
    ScreenBuffer record;
    std::string sent;
};

void draw(Drawn& d, const std::vector<std::string>& writes) {
    for (const std::string& w : writes) {
        d.sent += screen_feed(d.record, w);
    }
    // The terminal's line discipline makes "\n" a CR LF.
    std::string crlf;
    for (const char c : d.sent) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    d.received.feed(crlf);
    d.repainted.feed(screen_paint(d.record));
}

std::string sgr(int fg, int bg) {
    constexpr int ToAnsi[] = {0, 4, 2, 6, 1, 5, 3, 7};
    return "\x1b[" + std::to_string((fg & 8 ? 90 : 30) + ToAnsi[fg & 7]) + "m\x1b[" +
           std::to_string((bg & 8 ? 100 : 40) + ToAnsi[bg & 7]) + "m";
}

TEST(ScreenBuffer, RepaintShowsWhatTheTerminalShows) {
    std::vector<std::string> many;
    for (int i = 1; i <= 40; ++i) {
        many.push_back("line " + std::to_string(i) + "\n");
    }
    const struct {
        const char* what;
        std::vector<std::string> writes;
    } cases[] = {
        {"menu",
         {sgr(7, 0), "\x1b[2J\x1b[H", "TANDREL v3.0 \n", "---\n\n", "Make your choice: ", "1"}},
        {"browser",
         {sgr(7, 0), "\x1b[2J\x1b[H", "\x1b[4;30H", "Use keys...", "\x1b[3;1H", sgr(0, 7),
          " C: ", "\x1b[4;1H", sgr(14, 1), " FILE.TXT  ", "\x1b[10;30H", "\x1b[31m",
          "Drive invalid", "\x1b[0m"}},
        {"scrolled", many},
        {"long line", {"Source: ", std::string(150, 'x'), "\n", std::string(80, 'y'), "\n", "z"}},
        {"exactly 80 then more", {std::string(80, 'a'), "b"}},
        {"characters of several bytes, sent byte by byte",
         {"\xC3", "\x84", "rger \xE6\xBC\xA2", "\xE5", "\xAD\x97", " \xC2\xB0"}},
        {"backspace and carriage return", {"abc\b \bd", "\r", "X"}},
        {"wide at the row's end", {std::string(79, '-'), "\xE6\xBC\xA2", "!"}},
        {"cleared in a colour", {sgr(15, 4), "\x1b[2J\x1b[H", "white on blue\n"}},
        {"erase to the end of the row", {"progress 50%", "\r\x1b[K", "done"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn d;
        draw(d, c.writes);
        EXPECT_EQ(d.repainted.dump(), d.received.dump())
            << "sent: " << testing::PrintToString(d.sent);
        for (int row = 1; row <= 25; ++row) {
            for (int column = 1; column <= 80; ++column) {
                ASSERT_EQ(d.repainted.fg(row, column), d.received.fg(row, column))
                    << row << "," << column;
                ASSERT_EQ(d.repainted.bg(row, column), d.received.bg(row, column))
                    << row << "," << column;
            }
        }
        EXPECT_EQ(d.repainted.cursorrow(), d.received.cursorrow());
        EXPECT_EQ(d.repainted.cursorcol(), d.received.cursorcol());
    }
}

TEST(ScreenBuffer, LineThatReachesPastColumn80GoesOnTheNextRowOnAnyTerminal) {
    ScreenBuffer record;
    EXPECT_EQ(screen_feed(record, std::string(80, 'a') + "b"), std::string(80, 'a') + "\r\nb");
    EXPECT_EQ(record.row, 2);
    EXPECT_EQ(record.column, 2);
    // A wide character that no longer fits in column 80 goes on too.
    ScreenBuffer wide;
    EXPECT_EQ(screen_feed(wide, std::string(79, 'a') + "\xE6\xBC\xA2"),
              std::string(79, 'a') + "\r\n\xE6\xBC\xA2");
    // Line ends, escape sequences and short lines go as they are.
    ScreenBuffer plain;
    const std::string text = "\x1b[2J\x1b[H\x1b[37mTANDREL\nx\b \b";
    EXPECT_EQ(screen_feed(plain, text), text);
}

TEST(ScreenBuffer, TextGivesTheRowsAsLines) {
    ScreenBuffer record;
    screen_feed(record, "\x1b[2J\x1b[Hone  \n\ntwo\x1b[5;3Hfive");
    EXPECT_EQ(screen_text(record), "one\n\ntwo\n\n  five\n");
}

}  // namespace
