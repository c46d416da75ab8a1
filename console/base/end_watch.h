// A wait that may last (a printer that takes nothing, a command that runs)
// must not outlast a request to end the program that comes meanwhile (a
// hang-up, SIGTERM or SIGINT from outside). Such a wait polls the watch's
// descriptor beside its own and, when it turns readable, lets the watch
// decide: the watch throws the exception that ends the program, and the
// waiter's own objects undo their work on the way out.
#pragma once

namespace codavert {

class EndWatch {
 public:
  virtual ~EndWatch() = default;
  // Turns readable when a request to end may have come.
  virtual int fd() const = 0;
  // Takes in what came; throws the exception that ends the program when it
  // is to end, and returns otherwise (the descriptor is then drained).
  virtual void EndIfAsked() = 0;
};

}  // namespace codavert
