// Starting programs from tests: a program with its output captured in files, a program run to its
// end, a private X server, and shell commands run against that server.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace korv::test {

// A child process started by a test; killed (by its own pid) if the test lets go of it running.
class ChildProcess {
public:
  // Starts argv[0] with the arguments, the environment changed by `env` (an empty value removes
  // the variable) and standard output and error written to the given files; in the working folder
  // given, or the test's own when it is empty.
  ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::filesystem::path& out, const std::filesystem::path& err,
               const std::filesystem::path& workingDir = {}) {
    m_pid = fork();
    if (m_pid < 0) throw std::runtime_error("fork failed");
    if (m_pid == 0) {
      if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(127);
      for (const auto& [name, value] : env) {
        if (value.empty()) {
          unsetenv(name.c_str());
        } else {
          setenv(name.c_str(), value.c_str(), 1);
        }
      }
      const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (outFd < 0 || errFd < 0) _exit(127);
      dup2(outFd, 1);
      dup2(errFd, 2);
      std::vector<char*> args;
      for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
  }
  ~ChildProcess() {
    if (m_pid > 0 && !m_status) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return m_pid; }

  // The exit status once the process has ended within the timeout (-1 when a signal ended it).
  std::optional<int> wait_for_exit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!m_status) {
      int status = 0;
      const pid_t r = waitpid(m_pid, &status, WNOHANG);
      if (r == m_pid) {
        m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
  }

  bool running() {
    wait_for_exit(std::chrono::milliseconds(0));
    return !m_status;
  }

  // Ends the process; the test started it and holds its id.
  void terminate() {
    if (!running()) return;
    kill(m_pid, SIGTERM);
    if (!wait_for_exit(std::chrono::seconds(5))) {
      kill(m_pid, SIGKILL);
      wait_for_exit(std::chrono::seconds(5));
    }
  }

private:
  pid_t m_pid = -1;
  std::optional<int> m_status;
};

// What a program that ran to its end printed on standard output, and its exit status (-1 when a
// signal ended it, or when it was still running at the time limit and was stopped).
struct ProgramRun {
  std::string output;
  int status;
};

// Runs argv[0] with the arguments in the working folder given and waits for it to end; standard
// error is discarded, so that anything the program wrongly writes there is missing from the output.
inline ProgramRun run_program(const std::vector<std::string>& argv, const std::filesystem::path& workingDir,
                              std::chrono::milliseconds timeLimit = std::chrono::seconds(120)) {
  std::string outPath = (std::filesystem::temp_directory_path() / "korv-program-XXXXXX").string();
  const int fd = mkstemp(outPath.data());
  if (fd < 0) {
    std::string message = "could not make a file for the output of ";
    message += argv.at(0);
    throw std::runtime_error(message);
  }
  close(fd);
  int status = -1;
  {
    ChildProcess child(argv, {}, outPath, "/dev/null", workingDir);
    if (const std::optional<int> ended = child.wait_for_exit(timeLimit)) {
      status = *ended;
    } else {
      child.terminate();
    }
  }
  std::ifstream in(outPath, std::ios::binary);
  std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::filesystem::remove(outPath);
  return {output, status};
}

// An X server of the test's own (Xvfb), so that tests running side by side neither share a pointer
// nor cover each other's windows. Display numbers are claimed through the X servers' lock files,
// the same way xvfb-run chooses its own.
class PrivateXServer {
public:
  PrivateXServer(int width, int height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int attempt = 0; attempt < 64; ++attempt) {
      const int number = 200 + (static_cast<int>(getpid()) * 31 + attempt * 7) % 700;
      // Built by appending: GCC 12's Release build warns falsely on a one-character prefix.
      std::string display(1, ':');
      display += std::to_string(number);
      m_pid = fork();
      if (m_pid < 0) throw std::runtime_error("fork failed");
      if (m_pid == 0) {
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        // Without -noreset the server resets whenever its last client leaves (the readiness probe
        // below, a screenshot), and refuses connections while it does.
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      if (wait_until_serving(number)) {
        m_display = display;
        return;
      }
      // Another server holds the number (or ours failed): try the next one.
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    throw std::runtime_error("could not start Xvfb");
  }
  ~PrivateXServer() {
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  const std::string& display() const { return m_display; }

private:
  // Whether our server came to own the display (its lock file names our process) and answers on
  // its socket; false as soon as it has ended.
  bool wait_until_serving(int number) const {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string socketPath = "/tmp/.X11-unix/X" + std::to_string(number);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) return false;
      std::ifstream lockFile(lock);
      long owner = 0;
      if (lockFile >> owner && owner == m_pid && accepts(socketPath)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  static bool accepts(const std::string& socketPath) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
  }

  pid_t m_pid = -1;
  std::string m_display;
};

// Runs a shell command and returns its standard output; throws when it fails.
inline std::string run_command(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("could not run " + command);
  std::string out;
  char buffer[256];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  const int status = pclose(pipe);
  if (status != 0) throw std::runtime_error("command failed (" + std::to_string(status) + "): " + command);
  return out;
}

} // namespace korv::test
