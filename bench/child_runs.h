// The commands the figures measure, each run as a child: its time, its
// peak resident memory read from /proc while it runs, its page faults and
// the bytes it writes.
#pragma once

#include <string>
#include <vector>

namespace codavert::bench {

// What one run of a command cost.
struct Cost {
  double seconds = 0;
  long max_rss_kb = 0;
  long minor_faults = 0;
  long long output_bytes = 0;  // counted only where the output is a pipe
  bool ran = false;
};

// Where a child's standard output goes: a pipe the benchmark drains and
// counts, or /dev/null.
enum class ChildOutput { kPipe, kNull };

// Runs argv with standard input from stdin_path, standard output as asked,
// standard error dropped; extra environment settings added.
Cost RunCounted(const std::vector<std::string>& argv, const std::string& stdin_path = "/dev/null",
                const std::vector<std::string>& env = {}, ChildOutput output = ChildOutput::kPipe);

// Whether a program is found on the PATH.
bool Exists(const std::string& program);

// A file of size bytes of every value, in a pseudo-random order.
void WriteBytes(const std::string& path, long long size);

}  // namespace codavert::bench
