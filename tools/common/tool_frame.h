// The frame every level-building tool runs in: failures become one "Error: " line on standard
// output and exit status 1; usage errors print the tool's usage line and end with status 1.
#pragma once

#include <functional>
#include <string>

namespace korv {

// Writes "Error: ", the message and a line feed to standard output, flushes it and ends the
// process with status 1.
[[noreturn]] void report_error_and_exit(const std::string& message);

// Writes the usage line and a line feed to standard output and ends the process with status 1.
[[noreturn]] void exit_with_usage(const std::string& usageLine);

// Runs a tool's work and returns 0. Any failure ends the process through report_error_and_exit:
// an Exception with its cause(), a standard library failure (memory exhaustion included) with its
// what(), anything else with a fixed message.
int run_tool(const std::function<void()>& work);

} // namespace korv
