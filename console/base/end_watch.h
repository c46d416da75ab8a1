// A wait that may last (a printer that takes nothing, a command that runs)
// must not outlast a request to end the program that comes meanwhile (a
// hang-up, SIGTERM or SIGINT from outside). Such a wait polls the watch's
// descriptor beside its own and, when it turns readable, asks the watch;
// when the program is to end, the waiter undoes its own work and lets the
// watch end the program (by the exception that ends it).
#pragma once

namespace codavert {

class EndWatch {
 public:
  virtual ~EndWatch() = default;
  // Turns readable when a request to end may have come.
  virtual int fd() const = 0;
  // Takes in what came (the descriptor is drained); true when the program
  // is to end. Never throws, so that it may be asked from a library's
  // callback.
  virtual bool EndAsked() noexcept = 0;
  // Ends the program by throwing; for after EndAsked said so.
  [[noreturn]] virtual void EndProgram() = 0;
  // Ends the program when it is to end.
  void EndIfAsked() {
    if (EndAsked()) EndProgram();
  }
};

}  // namespace codavert
