// The commands the figures measure, each run as a child.
#include "bench/child_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "bench/process_status.h"

namespace codavert::bench {

Cost RunCounted(const std::vector<std::string>& argv, const std::string& stdin_path,
                const std::vector<std::string>& env, ChildOutput output) {
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0);
  if (output == ChildOutput::kNull) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  env_strings.insert(env_strings.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return {};
  }
  ::close(out[1]);
  Cost c;
  std::vector<char> buf(1 << 16);
  // The child's peak resident memory, read from /proc while it writes: its
  // rusage would count the benchmark's own, which the spawned child shares
  // until its exec.
  auto sampled = start - std::chrono::seconds(1);
  // Into /dev/null nothing comes back: the peak is read every 2 ms until the
  // child ends (its figure stays readable until it is waited for).
  while (output == ChildOutput::kNull) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) break;
    c.max_rss_kb = std::max(c.max_rss_kb, PeakKb(pid));
    if (info.si_pid == pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  while (output == ChildOutput::kPipe) {
    const ssize_t n = ::read(out[0], buf.data(), buf.size());
    if (n <= 0) break;
    c.output_bytes += n;
    const auto now = std::chrono::steady_clock::now();
    if (now - sampled >= std::chrono::milliseconds(2)) {
      c.max_rss_kb = std::max(c.max_rss_kb, PeakKb(pid));
      sampled = now;
    }
  }
  ::close(out[0]);
  int status = 0;
  rusage ru{};
  ::wait4(pid, &status, 0, &ru);
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  c.minor_faults = ru.ru_minflt;
  c.ran = WIFEXITED(status);
  return c;
}

bool Exists(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A file of size bytes of every value, in a pseudo-random order.
void WriteBytes(const std::string& path, long long size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  std::vector<char> block(1 << 20);
  unsigned x = 12345;
  for (char& b : block) {
    x = x * 1103515245u + 12345u;
    b = static_cast<char>(x >> 24);
  }
  for (long long done = 0; done < size; done += static_cast<long long>(block.size())) {
    const auto n = static_cast<std::size_t>(std::min<long long>(size - done, block.size()));
    std::fwrite(block.data(), 1, n, f);
  }
  std::fclose(f);
}

}  // namespace codavert::bench
