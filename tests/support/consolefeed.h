#pragma once
// The console fed from a string. Linked into a test executable, it takes the
// place of the platform's console seam (src/platform/console/consoleseam.cpp): keys
// come from a text instead of standard input, and output can be collected
// in a string instead of going to standard output.

#include <string>

/// Keys are taken from `keys` instead of standard input (end of them is end
/// of input) and, when `screen` is not nullptr, output is appended to
/// `*screen` instead of standard output. What the console held is dropped.
/// Pass an empty key text and nullptr to go back to standard input and output.
void con_use_test_io(std::string keys, std::string* screen);
