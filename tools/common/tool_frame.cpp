/*
 * Implements the tool frame. run_tool turns any exception escaping the work into
 * report_error_and_exit, so 0 is returned only when the work finishes. Both exit paths flush
 * standard output before std::exit(1).
 */
#include "tools/common/tool_frame.h"

#include "engine/util/exception.h"

#include <cstdlib>
#include <exception>
#include <iostream>

namespace korv {

void report_error_and_exit(const std::string& message) {
  std::cout << "Error: " << message << '\n' << std::flush;
  std::exit(1);
}

void exit_with_usage(const std::string& usageLine) {
  std::cout << usageLine << '\n' << std::flush;
  std::exit(1);
}

int run_tool(const std::function<void()>& work) {
  try {
    work();
  } catch (const Exception& e) {
    report_error_and_exit(e.cause());
  } catch (const std::exception& e) {
    report_error_and_exit(e.what());
  } catch (...) {
    report_error_and_exit("An unknown failure ended the tool");
  }
  return 0;
}

} // namespace korv
