// Reading a process's /proc status.
#include "bench/process_status.h"

#include <fstream>
#include <string>

namespace codavert::bench {

// Reads the status file word by word and returns the number after the first word equal to field,
// colon included.
long StatusNumber(pid_t pid, std::string_view field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (in >> word) {
    if (word == field) {
      long n = 0;
      in >> n;
      return n;
    }
  }
  return 0;
}

}  // namespace codavert::bench
