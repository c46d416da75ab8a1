// An end watch for tests: requests come through a pipe the test writes to,
// and the one that ends the program throws EndedForTest.
#pragma once

#include <functional>
#include <thread>

#include "console/base/end_watch.h"

namespace codavert {

// What a PipeEndWatch ends the program with.
struct EndedForTest {};

class PipeEndWatch : public EndWatch {
 public:
  PipeEndWatch();
  ~PipeEndWatch() override;
  PipeEndWatch(const PipeEndWatch&) = delete;
  PipeEndWatch& operator=(const PipeEndWatch&) = delete;

  int fd() const override { return fds_[0]; }
  // Takes in the requests; true once an ending one came.
  bool EndAsked() noexcept override;
  // Throws EndedForTest.
  [[noreturn]] void EndProgram() override;
  // Posts a request that leaves the program running ('W', as a resize
  // would) or one that ends it ('E'). Safe from any thread.
  void Post(char request);

 private:
  int fds_[2] = {-1, -1};
  bool ending_ = false;
};

// The requests of a test, on a thread of their own: one that leaves the
// program running 100 ms after the start, then one that ends it once
// ready() holds (none: at once) and 300 ms have passed. Joined at the end.
class LaterRequests {
 public:
  explicit LaterRequests(PipeEndWatch& watch, std::function<bool()> ready = {});
  ~LaterRequests();
  LaterRequests(const LaterRequests&) = delete;
  LaterRequests& operator=(const LaterRequests&) = delete;

 private:
  std::thread thread_;
};

}  // namespace codavert
