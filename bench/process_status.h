// Numbers of a live process from its /proc status: what the live and the
// query figures read of the processes they measure.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace codavert::bench {

// A number of the process's /proc status ("VmHWM:", "VmRSS:",
// "voluntary_ctxt_switches:"); 0 when unknown (or the process is gone).
long StatusNumber(pid_t pid, std::string_view field);

// The process's peak resident memory in KB.
inline long PeakKb(pid_t pid) {
  return StatusNumber(pid, "VmHWM:");
}

// The process's resident memory now, in KB.
inline long RssKb(pid_t pid) {
  return StatusNumber(pid, "VmRSS:");
}

}  // namespace codavert::bench
