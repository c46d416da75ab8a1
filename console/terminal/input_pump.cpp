// The input pump: poll and read, and the waits built on them.
#include "console/terminal/input_pump.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/base/key_codes.h"

namespace codavert {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Whole milliseconds from now to the deadline; 0 or less once it has passed.
long long MsUntil(SteadyClock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
      .count();
}

// How long a cursor report may take to come.
constexpr auto kCursorReportWait = std::chrono::milliseconds(500);

}  // namespace

InputPump::InputPump(int in_fd, TerminalSession& session, const KeyStrings& keys,
                     std::string_view codeset, int esc_wait_ms)
    : in_fd_(in_fd),
      session_(session),
      keys_(keys, codeset, std::chrono::milliseconds(esc_wait_ms)) {}

ssize_t InputPump::ReadOnce() {
  char buf[4096];
  const ssize_t n = ::read(in_fd_, buf, sizeof buf);
  if (n > 0) {
    keys_.Feed(std::string_view(buf, static_cast<std::size_t>(n)), SteadyClock::now());
    while (const auto reply = keys_.TakeTerminalReply()) {
      if (reply->kind == TerminalReply::Kind::kKeyboardFlags) session_.KeyboardProtocolFound();
    }
  }
  return n;
}

void InputPump::ReadOrLose() {
  const ssize_t n = ReadOnce();
  if (n > 0) return;
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  session_.Lost();
}

bool InputPump::ReadBefore(SteadyClock::time_point deadline) {
  for (;;) {
    const auto left = MsUntil(deadline);
    if (left <= 0 || session_.end() == TerminalSession::End::kGone) return false;
    pollfd p{in_fd_, POLLIN, 0};
    const int n = ::poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || (p.revents & POLLIN) == 0) return false;
    const ssize_t got = ReadOnce();
    if (got < 0 && errno == EINTR) continue;
    return got > 0;
  }
}

bool InputPump::Poll(int timeout_ms, bool with_timer) {
  pollfd fds[3] = {
      {in_fd_, POLLIN, 0}, {session_.signal_fd(), POLLIN, 0}, {minute_.fd(), POLLIN, 0}};
  const int n = ::poll(fds, with_timer ? 3 : 2, timeout_ms);
  if (n <= 0) return false;  // timeout, or a signal whose byte waits in the pipe
  if (with_timer && fds[2].revents != 0) minute_.Acknowledge();
  if (fds[1].revents != 0) session_.HandleSignals(SignalWatch::Polled::kReadable);
  if (fds[0].revents & (POLLERR | POLLNVAL)) session_.Lost();
  if (fds[0].revents & (POLLIN | POLLHUP)) {
    ReadOrLose();
    return true;
  }
  return false;
}

bool InputPump::ReadReadyInput() {
  return Poll(0, false);
}

bool InputPump::WaitForInputUpTo(int timeout_ms) {
  return Poll(timeout_ms, false);
}

bool InputPump::WaitForInputUntilNextMinute() {
  if (!minute_.ok()) return Poll(MinuteTimer::MsToNextMinute(), false);
  minute_.Arm();
  return Poll(-1, true);
}

bool InputPump::WaitForInputWithoutLimit() {
  return Poll(-1, false);
}

std::optional<Input> InputPump::DecodedInput() {
  return keys_.NextInput();
}

std::optional<Input> InputPump::InputAfterEscWait() {
  if (auto k = keys_.NextInput()) return k;
  // The decoder counts the wait from the last byte that came: a sequence
  // that arrives in pieces (a slow link) is not cut while its bytes keep
  // coming, and a string begun waits for its end however long.
  while (const auto settle = keys_.SettleTime()) {
    const auto left = MsUntil(*settle);
    if (left <= 0) {
      keys_.Settle();
      break;
    }
    if (WaitForInputUpTo(static_cast<int>(left))) {
      if (auto k = keys_.NextInput()) return k;
    }
  }
  return keys_.NextInput();
}

std::optional<CursorReport> InputPump::WaitHalfSecondForCursorReport() {
  const auto deadline = SteadyClock::now() + kCursorReportWait;
  keys_.ExpectCursorReport(true);
  std::optional<CursorReport> report;
  for (;;) {
    report = keys_.TakeCursorReport();
    if (report || !ReadBefore(deadline)) break;
  }
  keys_.ExpectCursorReport(false);
  return report;
}

void InputPump::WaitWhileTooSmall() {
  while (session_.too_small()) {
    session_.Flush();
    session_.CheckGone();
    WaitForInputWithoutLimit();
    while (auto k = InputAfterEscWait()) {
      if (key::IsLetter(k->key, 'Q')) session_.QuitTooSmall();
    }
  }
}

}  // namespace codavert
