#pragma once
// Output of the program fed through a real terminal emulator (libvterm), read
// back by row, column and colour. Rows and columns count from 1, colours are
// the console's sixteen (Black = 0 ... White = 15); -1 is the terminal's default.
//
// Colours are read back from the ANSI colours the program sets: ANSI 0..7
// (black, red, green, yellow, blue, magenta, cyan, white) are the console's
// Black 0, Red 4, Green 2, Brown 6, Blue 1, Magenta 5, Cyan 3, LightGray 7,
// and the bright ANSI 8..15 the same plus 8 (bright red 12, bright yellow
// Yellow 14, bright blue LightBlue 9 ...). Any other colour (256-colour index,
// RGB) gives the nearest of those sixteen in the terminal's palette. Reverse
// video is not applied: a cell gives the colours as they were set.

#include <string>
#include <string_view>
#include <vector>

struct VTerm;

class Screen {
  public:
    explicit Screen(int columns = 80, int rows = 25);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    /// Feeds raw output bytes (from the start of the program, or any later part).
    void feed(std::string_view raw);
    /// The text of a row, trailing blanks removed.
    std::string row(int row) const;
    /// `length` characters from column `col` of `row`, blanks kept (fewer at
    /// the screen's edge).
    std::string text(int row, int col, int length) const;
    /// Foreground and background colour of a cell (-1 for the default colour).
    int fg(int row, int col) const;
    int bg(int row, int col) const;
    /// Cursor position.
    int cursorrow() const;
    int cursorcol() const;
    /// The whole screen as text, one line a row (for failure messages).
    std::string dump() const;

  private:
    VTerm* vt_;
    int columns_;
    int rows_;
    bool lastcr_ = false;  // the last byte fed was CR, so an LF after it needs none
};

/// The rows of a screen of `columns` by `rows` fed with `output`, trailing
/// blanks removed.
std::vector<std::string> rowsof(std::string_view output, int columns = 80, int rows = 25);
/// Rows as one text, each ended by a line end (for comparisons that print well).
std::string joined(const std::vector<std::string>& rows);
