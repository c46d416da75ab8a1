// The tests' end watch.
#include "tests/support/pipe_end_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace codavert {

// Passes one-byte requests through a non-blocking pipe: Post writes them from any thread, and
// EndAsked drains them on the watching side and remembers an 'E'. LaterRequests drives this from
// its own thread, so the watch must outlive it.
PipeEndWatch::PipeEndWatch() {
  if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe");
}

PipeEndWatch::~PipeEndWatch() {
  ::close(fds_[0]);
  ::close(fds_[1]);
}

bool PipeEndWatch::EndAsked() noexcept {
  char request = 0;
  // The read fails once the pipe is empty, which ends the loop; other bytes, such as 'W', are just
  // consumed.
  while (::read(fds_[0], &request, 1) == 1) {
    if (request == 'E') ending_ = true;
  }
  return ending_;
}

void PipeEndWatch::EndProgram() {
  throw EndedForTest{};
}

void PipeEndWatch::Post(char request) {
  if (::write(fds_[1], &request, 1) != 1) throw std::runtime_error("write");
}

LaterRequests::LaterRequests(PipeEndWatch& watch, std::function<bool()> ready)
    : thread_([&watch, ready = std::move(ready)] {
        using namespace std::chrono_literals;
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(100ms);
        watch.Post('W');
        while (ready && !ready()) std::this_thread::sleep_for(10ms);
        // Counted from start, not from now: ready() at 150 ms posts at 300 ms, at 500 ms at once.
        std::this_thread::sleep_until(start + 300ms);
        watch.Post('E');
      }) {}

LaterRequests::~LaterRequests() {
  thread_.join();
}

}  // namespace codavert
