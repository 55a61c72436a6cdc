#pragma once
// The environment every child program of the tests runs in.

#include <string>
#include <vector>

/// The test's own environment with TERM=xterm, and TANDREL_TEST_DRIVES
/// naming `drivetable` only where one is given.
std::vector<std::string> childenvironment(const std::string& drivetable);
