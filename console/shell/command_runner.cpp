// The command runner: the child process, its pipes, the signals the program
// ignores meanwhile, the terminal's foreground handed to the command and
// back, and the directory report read after the command ends.
#include "console/shell/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "console/base/environment.h"
#include "console/base/error.h"
#include "console/shell/shell_quote.h"

extern char** environ;

namespace codavert {

namespace {

// Where the interactive shell finds its start-up commands.
constexpr int kStartupFd = 8;
// Descriptors the parent keeps are moved at least this high, clear of the
// numbers the child is given.
constexpr int kHighFd = 20;
// How often the end of a command is looked for where no descriptor tells
// of it.
constexpr int kFallbackPollMs = 20;
// How often a hung-up command is looked at until it has ended.
constexpr int kHangUpPollMs = 10;

// Reports the directory the shell ends in, on descriptor 9, ended by a NUL:
// a directory's name may hold line feeds, never a NUL. The "." keeps the
// name's own trailing line feeds from the command substitution, which
// strips them; it goes again with pwd's line feed.
constexpr std::string_view kReportTrap = R"(trap 'codavert_dir=$(pwd -P 2>/dev/null && echo .) && )"
                                         R"(printf "%s\0" "${codavert_dir%??}" >&9' EXIT)"
                                         "\n";

// Runs the line in the interpreter's own process, as typed at its prompt,
// with the report descriptor closed for the line itself.
constexpr std::string_view kRunLine = "eval \"$1\" 9>&-\n";

// Start-up commands of an interactive bash, before the trap: the user's own
// .bashrc, which --rcfile replaces.
constexpr std::string_view kBashStartup =
    "exec 8<&-\n"
    "if [ -r ~/.bashrc ]; then . ~/.bashrc; fi\n";

// A file descriptor, closed when the object ends.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// The error number for a failed start: 7 when memory is short, else 5.
[[noreturn]] void StartFailed(int error) {
  throw ConsoleError(error == ENOMEM ? err::kOutOfMemory : err::kNoInterpreter);
}

// Moves a new descriptor above the numbers the child uses, close-on-exec.
Fd Raised(int fd) {
  if (fd < 0) StartFailed(errno);
  int high = ::fcntl(fd, F_DUPFD_CLOEXEC, kHighFd);
  int error = errno;
  ::close(fd);
  if (high < 0) StartFailed(error);
  return Fd(high);
}

// A pipe whose ends are close-on-exec and clear of the child's numbers.
std::pair<Fd, Fd> MakePipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) StartFailed(errno);
  Fd read_end = Raised(ends[0]);
  Fd write_end = Raised(ends[1]);
  return {std::move(read_end), std::move(write_end)};
}

// The last component of a path.
std::string_view BaseName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Shells that read the file named by ENV when they start interactively.
bool ReadsEnvFile(std::string_view name) {
  constexpr std::array<std::string_view, 10> kNames = {"sh",   "dash", "ash",   "ksh",  "ksh93",
                                                       "mksh", "lksh", "pdksh", "oksh", "yash"};
  for (std::string_view n : kNames) {
    if (n == name) return true;
  }
  return false;
}

// What the child runs: the program, its arguments, its environment and the
// start-up commands it reads from kStartupFd.
struct Launch {
  std::string path;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string startup;  // empty: none
};

// The process environment, without the variable named ("": all of it).
std::vector<std::string> EnvironmentWithout(std::string_view name) {
  std::vector<std::string> out;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    std::string_view entry(*e);
    if (!name.empty() && entry.size() > name.size() && entry.substr(0, name.size()) == name &&
        entry[name.size()] == '=') {
      continue;
    }
    out.emplace_back(entry);
  }
  return out;
}

// The interactive shell, set up so that it reports its final directory
// where the shell has a way to run start-up commands of ours.
Launch InteractiveLaunch(const CommandSetup& setup) {
  std::string shell = setup.interactive_shell;
  if (shell.empty()) shell = EnvSetting("SHELL");
  if (shell.empty()) shell = "/bin/sh";
  Launch l;
  l.path = shell;
  l.args = {shell};
  const std::string startup_path = "/dev/fd/" + std::to_string(kStartupFd);
  const bool have_dev_fd = ::access("/dev/fd", F_OK) == 0;
  const std::string_view name = BaseName(shell);
  if (have_dev_fd && name == "bash") {
    l.args.insert(l.args.end(), {"--rcfile", startup_path, "-i"});
    l.env = EnvironmentWithout("");
    l.startup = std::string(kBashStartup) + std::string(kReportTrap);
  } else if (have_dev_fd && ReadsEnvFile(name)) {
    l.args.emplace_back("-i");
    const char* user_env = std::getenv("ENV");
    l.env = EnvironmentWithout("ENV");
    l.env.push_back("ENV=" + startup_path);
    l.startup = "exec 8<&-\n";
    if (user_env != nullptr) {
      l.startup += "ENV=" + ShellQuoted(user_env) + "\n";
      l.startup += "if [ -r \"$ENV\" ]; then . \"$ENV\"; fi\n";
    } else {
      l.startup += "unset ENV\n";
    }
    l.startup += kReportTrap;
  } else {
    l.env = EnvironmentWithout("");
  }
  return l;
}

// The line run by /bin/sh -c.
Launch LineLaunch(std::string_view line) {
  Launch l;
  l.path = "/bin/sh";
  l.args = {"sh", "-c", std::string(kReportTrap) + std::string(kRunLine), "sh", std::string(line)};
  l.env = EnvironmentWithout("");
  return l;
}

// Pointers to the texts, ended by a null pointer, for execve.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (auto& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// While a command runs: SIGQUIT and SIGTSTP ignored by the program (they
// are the command's), SIGINT too unless the command holds the terminal's
// foreground; SIGCHLD at its default (so the command's end is reported) and
// blocked (so it is read from a descriptor); all as they were afterwards.
class CommandSignals {
 public:
  explicit CommandSignals(bool ignore_interrupt) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      const int sig = kSignals[i];
      if (sig == SIGINT && !ignore_interrupt) continue;
      ::sigaction(sig, sig == SIGCHLD ? &dfl : &ignore, &saved_[i]);
      changed_[i] = true;
    }
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &chld, &saved_mask_);
  }
  ~CommandSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      if (changed_[i]) ::sigaction(kSignals[i], &saved_[i], nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  }
  CommandSignals(const CommandSignals&) = delete;
  CommandSignals& operator=(const CommandSignals&) = delete;

  // The signal mask the program had before, for the child.
  const sigset_t& saved_mask() const { return saved_mask_; }

  static constexpr std::array<int, 4> kSignals = {SIGINT, SIGQUIT, SIGTSTP, SIGCHLD};

 private:
  std::array<struct sigaction, kSignals.size()> saved_{};
  std::array<bool, kSignals.size()> changed_{};
  sigset_t saved_mask_{};
};

// Calls tcsetpgrp with SIGTTOU ignored (the caller may be in the background
// by then).
void SetForeground(int fd, pid_t group) {
  struct sigaction ignore {};
  struct sigaction saved {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGTTOU, &ignore, &saved);
  ::tcsetpgrp(fd, group);
  ::sigaction(SIGTTOU, &saved, nullptr);
}

// The terminal's foreground given to the command's process group, and taken
// back when the object ends; nothing when the program does not hold the
// foreground of a terminal on standard input.
class Foreground {
 public:
  explicit Foreground(bool wanted)
      : held_(wanted && ::isatty(STDIN_FILENO) != 0 && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp()) {}
  ~Foreground() {
    if (given_) SetForeground(STDIN_FILENO, ::getpgrp());
  }
  Foreground(const Foreground&) = delete;
  Foreground& operator=(const Foreground&) = delete;

  // Whether the child is to take the foreground itself.
  bool held() const { return held_; }
  // Hands the foreground to the child's group (the child does so too;
  // whichever comes first).
  void GiveTo(pid_t child) {
    if (!held_) return;
    SetForeground(STDIN_FILENO, child);
    given_ = true;
  }

 private:
  bool held_;
  bool given_ = false;
};

// Everything the child needs, prepared before the fork so that the child
// itself only makes async-signal-safe calls.
struct ChildPlan {
  const char* path;
  char* const* argv;
  char* const* envp;
  const sigset_t* mask;
  bool foreground;
  int null_fd;     // -1: keep standard input
  int output_fd;   // -1: keep standard output and error
  int report_fd;   // becomes kDirectoryReportFd
  int startup_fd;  // -1: none; else becomes kStartupFd
  int error_fd;    // gets errno when the exec fails
};

// Gives fd the number target in the child, without close-on-exec.
void Place(int fd, int target) {
  if (fd == target) {
    ::fcntl(fd, F_SETFD, 0);
  } else {
    ::dup2(fd, target);
  }
}

// The child's side of the fork; never returns.
[[noreturn]] void RunChild(const ChildPlan& p) {
  ::setpgid(0, 0);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  if (p.foreground) SetForeground(STDIN_FILENO, ::getpid());
  for (int sig : {SIGINT, SIGQUIT, SIGTSTP, SIGTTOU, SIGTTIN, SIGPIPE}) {
    ::sigaction(sig, &dfl, nullptr);
  }
  ::sigprocmask(SIG_SETMASK, p.mask, nullptr);
  if (p.null_fd >= 0) Place(p.null_fd, STDIN_FILENO);
  if (p.output_fd >= 0) {
    Place(p.output_fd, STDOUT_FILENO);
    Place(p.output_fd, STDERR_FILENO);
  }
  Place(p.report_fd, kDirectoryReportFd);
  if (p.startup_fd >= 0) Place(p.startup_fd, kStartupFd);
  ::execve(p.path, p.argv, p.envp);
  int error = errno;
  ssize_t written = ::write(p.error_fd, &error, sizeof error);
  (void)written;
  ::_exit(127);
}

// Reads what fd holds now without waiting; false at its end.
bool ReadAvailable(int fd, std::string& out) {
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && errno == EAGAIN;
  }
}

// Makes reads of fd return at once.
void SetNonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// The command's process group from the fork until its interpreter has been
// reaped. When the wait for it is cut short (the program is to end), the
// group is hung up, given kHangUpGrace to end, and then killed.
class CommandGroup {
 public:
  explicit CommandGroup(pid_t pid) : pid_(pid) {
    // The child makes itself the leader too; whichever comes first, the
    // group exists before anything is sent to it.
    ::setpgid(pid_, pid_);
  }
  ~CommandGroup() {
    if (!reaped_) HangUp();
  }
  CommandGroup(const CommandGroup&) = delete;
  CommandGroup& operator=(const CommandGroup&) = delete;

  pid_t pid() const { return pid_; }
  // The interpreter has been waited for.
  void Reaped() { reaped_ = true; }

 private:
  void HangUp() noexcept {
    ::kill(-pid_, SIGHUP);
    ::kill(-pid_, SIGCONT);  // a stopped process takes the hang-up too
    const auto deadline = std::chrono::steady_clock::now() + kHangUpGrace;
    int status = 0;
    for (;;) {
      if (!reaped_ && ::waitpid(pid_, &status, WNOHANG) == pid_) reaped_ = true;
      // Gone when the interpreter and every process left in its group are.
      if (reaped_ && ::kill(-pid_, 0) != 0 && errno == ESRCH) return;
      if (std::chrono::steady_clock::now() >= deadline) break;
      ::poll(nullptr, 0, kHangUpPollMs);
    }
    ::kill(-pid_, SIGKILL);
    while (!reaped_) {
      if (::waitpid(pid_, &status, 0) == pid_ || errno != EINTR) reaped_ = true;
    }
  }

  pid_t pid_;
  bool reaped_ = false;
};

// Drains a signal descriptor.
void DrainSignals(int fd) {
  signalfd_siginfo info{};
  while (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
  }
}

// Continues a command that a signal stopped (Ctrl+Z, SIGSTOP, bash's
// suspend, or touching the terminal from the background): with no job
// control there is no fg to bring it back later, and a stopped command
// would hold the terminal with nobody reading it. A stop for touching the
// terminal (SIGTTIN, SIGTTOU) means its group lost the foreground: the
// foreground is given back first, as fg does, when the program has it to
// give. The whole group goes on, with the processes it stopped with.
void ContinueStopped(pid_t pid, int stop_signal, bool holds_foreground) {
  if (holds_foreground && (stop_signal == SIGTTIN || stop_signal == SIGTTOU)) {
    SetForeground(STDIN_FILENO, pid);
  }
  if (::kill(-pid, SIGCONT) != 0) ::kill(pid, SIGCONT);
}

// Waits for the child to end, collecting its output from output_fd (-1:
// none), and watching end_watch (none: nullptr), which ends the wait by
// throwing. A stopped command is continued (ContinueStopped); the program
// holds the terminal's foreground to give when holds_foreground. Returns
// the wait status.
int WaitForChild(CommandGroup& group, int output_fd, std::string& output, EndWatch* end_watch,
                 bool holds_foreground) {
  const pid_t pid = group.pid();
  if (output_fd >= 0) SetNonBlocking(output_fd);
  int reading_fd = output_fd;
  // SIGCHLD is blocked: it waits here until read.
  sigset_t chld;
  sigemptyset(&chld);
  sigaddset(&chld, SIGCHLD);
  const Fd child_changed(::signalfd(-1, &chld, SFD_NONBLOCK | SFD_CLOEXEC));
  for (;;) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WUNTRACED | WNOHANG);
    if (r == pid) {
      if (WIFSTOPPED(status)) {
        ContinueStopped(pid, WSTOPSIG(status), holds_foreground);
        continue;
      }
      group.Reaped();
      // What is left in the pipe; a process the command left running may
      // hold it open, so this does not wait for its end.
      if (output_fd >= 0) ReadAvailable(output_fd, output);
      return status;
    }
    if (r < 0 && errno != EINTR) {
      group.Reaped();
      return 0;
    }
    pollfd p[3] = {{child_changed.get(), POLLIN, 0},
                   {reading_fd, POLLIN, 0},
                   {end_watch != nullptr ? end_watch->fd() : -1, POLLIN, 0}};
    const int n = ::poll(p, 3, child_changed ? -1 : kFallbackPollMs);
    if (n <= 0) continue;
    if (p[0].revents != 0) DrainSignals(child_changed.get());
    if (p[1].revents != 0 && !ReadAvailable(reading_fd, output)) reading_fd = -1;
    if (p[2].revents != 0) end_watch->EndIfAsked();
  }
}

// The directory in the report: the last one ended by its NUL (whatever
// the line feeds in it).
std::optional<std::string> ReportedDirectory(std::string report) {
  const std::size_t end = report.rfind('\0');
  if (end == std::string::npos) return std::nullopt;
  report.erase(end);
  const std::size_t start = report.rfind('\0');
  if (start != std::string::npos) report.erase(0, start + 1);
  if (report.empty() || report.front() != '/') return std::nullopt;
  return report;
}

}  // namespace

CommandOutcome RunCommandLine(std::string_view line, const CommandSetup& setup) {
  Launch launch = line.empty() ? InteractiveLaunch(setup) : LineLaunch(line);
  std::vector<char*> argv = Pointers(launch.args);
  std::vector<char*> envp = Pointers(launch.env);

  auto [report_r, report_w] = MakePipe();
  auto [error_r, error_w] = MakePipe();
  Fd startup_r;
  if (!launch.startup.empty()) {
    Fd startup_w;
    std::tie(startup_r, startup_w) = MakePipe();
    // Start-up commands are a few lines: they fit the pipe at once.
    if (::write(startup_w.get(), launch.startup.data(), launch.startup.size()) !=
        static_cast<ssize_t>(launch.startup.size())) {
      StartFailed(errno);
    }
  }
  Fd null_fd;
  Fd output_r;
  Fd output_w;
  if (setup.capture) {
    null_fd = Raised(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    std::tie(output_r, output_w) = MakePipe();
  }

  Foreground foreground(!setup.capture);
  CommandSignals signals(!foreground.held());
  const ChildPlan plan{launch.path.c_str(), argv.data(),   envp.data(),    &signals.saved_mask(),
                       foreground.held(),   null_fd.get(), output_w.get(), report_w.get(),
                       startup_r.get(),     error_w.get()};
  pid_t pid = ::fork();
  if (pid < 0) StartFailed(errno);
  if (pid == 0) RunChild(plan);

  CommandGroup group(pid);
  foreground.GiveTo(pid);
  report_w.Close();
  error_w.Close();
  output_w.Close();
  startup_r.Close();

  // The exec closes the error pipe; a failed one writes its errno first.
  int exec_error = 0;
  ssize_t n;
  do {
    n = ::read(error_r.get(), &exec_error, sizeof exec_error);
  } while (n < 0 && errno == EINTR);

  CommandOutcome outcome;
  outcome.status =
      WaitForChild(group, output_r.get(), outcome.output, setup.end_watch, foreground.held());
  if (n == static_cast<ssize_t>(sizeof exec_error)) StartFailed(exec_error);

  SetNonBlocking(report_r.get());
  std::string report;
  ReadAvailable(report_r.get(), report);
  outcome.directory = ReportedDirectory(std::move(report));
  // A directory removed meanwhile leaves the program where it was.
  if (outcome.directory && ::chdir(outcome.directory->c_str()) != 0) outcome.directory.reset();
  return outcome;
}

}  // namespace codavert
