// The CUPS printer destination: the chart as a UTF-8 text job sent through
// libcups, loaded at the first printout to CUPS, the destination's state
// read before the job is created, and the mapping of CUPS failures to
// printer error numbers.
#include <cups/cups.h>
#include <poll.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

#include "console/base/error.h"
#include "console/base/shared_library.h"
#include "console/base/utf8.h"
#include "console/model/cp437.h"
#include "console/printer/printer_ports.h"

namespace codavert {

namespace {

// The functions of libcups the destination calls, one table for their
// pointers and for binding them.
// clang-format off
#define CODAVERT_CUPS_FUNCTIONS(X) \
  X(cupsCreateJob) X(cupsEncryption) X(cupsFinishDocument) X(cupsFreeDests) \
  X(cupsGetNamedDest) X(cupsGetOption) X(cupsLastError) X(cupsServer) \
  X(cupsStartDocument) X(cupsWriteRequestData) X(httpClose) X(httpConnect2) \
  X(httpError) X(httpSetTimeout) X(ippPort)
// clang-format on

CODAVERT_LIBRARY_TABLE(CupsLibrary, CODAVERT_CUPS_FUNCTIONS);

// libcups, loaded at the first call; null when it is missing or lacks a
// function, which the destination reports as a printer that does not
// answer.
const CupsLibrary* Cups() {
  return LoadOnce<CupsLibrary>(CODAVERT_CUPS_SONAME);
}

// How long to wait for the print server to accept the connection.
constexpr int kConnectMsec = 5000;
// How long libcups is asked to wait for the server at a time before it asks
// whether to go on waiting, so that the printout ends on a request to end
// the program or after the stall time. (libcups asks about once a second at
// most, whatever is set here.)
constexpr double kWaitSliceSeconds = 0.05;

using Clock = std::chrono::steady_clock;

constexpr const char* kJobTitle = "CODAVERT CHARACTER CONVERSION CHART";

// Severity suffixes of printer-state-reasons keywords.
constexpr std::array<std::string_view, 3> kSuffixes = {"-error", "-warning", "-report"};

// The error number for a failed job call: the server or the destination is
// gone or refuses jobs (24), anything else (25).
int JobErrorNumber(const CupsLibrary& cups, http_t* http) {
  switch (cups.cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return err::kDeviceTimeout;
    default:
      break;
  }
  // The connection itself failed: the server no longer answers.
  if (http != nullptr && cups.httpError(http) != 0) return err::kDeviceTimeout;
  return err::kDeviceFault;
}

// Codes as UTF-8 text for CUPS's text filters, each code from 128 up as
// page shows it; the control codes of the printer line (line end, form
// feed) stay as they are, and a code the page has no glyph for prints as a
// space, as the no-break space does.
std::string TextForCups(std::string_view codes, const PcPage& page) {
  std::string out;
  out.reserve(codes.size());
  for (char ch : codes) {
    const auto code = static_cast<unsigned char>(ch);
    if (code < 128) {
      out += ch;
    } else {
      AppendUtf8(out, page.ShownGlyph(code));
    }
  }
  return out;
}

// A job on a CUPS destination, created at the first byte and streamed a
// line at a time.
class CupsPort : public PrinterPort {
 public:
  CupsPort(std::string destination, PortWait wait) : wait_(wait) {
    const auto slash = destination.find('/');
    if (slash != std::string::npos) {
      instance_ = destination.substr(slash + 1);
      destination.resize(slash);
    }
    name_ = std::move(destination);
  }
  ~CupsPort() override { AbandonJob(); }
  CupsPort(const CupsPort&) = delete;
  CupsPort& operator=(const CupsPort&) = delete;

  void Send(std::string_view cp437) override { SendText(TextForCups(cp437, PcPage::Default())); }
  void SendCodes(std::string_view codes, const PcPage& page) override {
    SendText(TextForCups(codes, page));
  }

  // Streams UTF-8 text, a line at a time.
  void SendText(std::string_view text) {
    if (http_ == nullptr) Open();
    pending_ += text;
    const auto end = pending_.rfind('\n');
    if (end == std::string::npos) return;
    Write(std::string_view(pending_).substr(0, end + 1));
    pending_.erase(0, end + 1);
  }

  void EndJob() override {
    if (http_ == nullptr) return;
    if (!pending_.empty()) Write(pending_);
    pending_.clear();
    Begin();
    if (cups_->cupsFinishDocument(http_, dest_name_.c_str()) != IPP_STATUS_OK) Fail();
    Close();
  }

  void AbandonJob() noexcept override {
    if (http_ == nullptr) return;
    // What was sent is kept: the document is finished, not cancelled.
    if (job_ != 0) {
      Begin();
      if (!pending_.empty()) cups_->cupsWriteRequestData(http_, pending_.data(), pending_.size());
      cups_->cupsFinishDocument(http_, dest_name_.c_str());
    }
    Close();
  }

 private:
  // Connects, reads the destination's state as a line printer's status is
  // read, then creates the job and starts its document.
  void Open() {
    cups_ = Cups();
    if (cups_ == nullptr) throw ConsoleError(err::kDeviceTimeout);
    http_ = cups_->httpConnect2(cups_->cupsServer(), cups_->ippPort(), nullptr, AF_UNSPEC,
                                cups_->cupsEncryption(), 1, kConnectMsec, nullptr);
    if (http_ == nullptr) throw ConsoleError(err::kDeviceTimeout);
    cups_->httpSetTimeout(http_, kWaitSliceSeconds, &CupsPort::KeepWaiting, this);
    Begin();
    cups_dest_t* dest = cups_->cupsGetNamedDest(http_, name_.empty() ? nullptr : name_.c_str(),
                                                instance_.empty() ? nullptr : instance_.c_str());
    if (dest == nullptr) {
      Close();
      EndIfEnding();
      throw ConsoleError(err::kDeviceTimeout);
    }
    const char* state = cups_->cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting =
        cups_->cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char* reasons =
        cups_->cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
    const int number =
        CupsStateErrorNumber(state != nullptr ? std::atoi(state) : IPP_PSTATE_IDLE,
                             accepting == nullptr || std::string_view(accepting) != "false",
                             reasons != nullptr ? reasons : "");
    dest_name_ = dest->name;
    cups_->cupsFreeDests(1, dest);
    if (number != 0) {
      Close();
      throw ConsoleError(number);
    }
    Begin();
    job_ = cups_->cupsCreateJob(http_, dest_name_.c_str(), kJobTitle, 0, nullptr);
    if (job_ == 0) Fail();
    Begin();
    if (cups_->cupsStartDocument(http_, dest_name_.c_str(), job_, kJobTitle, CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
      Fail();
    }
  }

  // Streams UTF-8 text into the job's document.
  void Write(std::string_view text) {
    Begin();
    if (cups_->cupsWriteRequestData(http_, text.data(), text.size()) != HTTP_STATUS_CONTINUE)
      Fail();
  }

  // Ends the job after a failed call and reports it.
  [[noreturn]] void Fail() {
    const int number = JobErrorNumber(*cups_, http_);
    Close();
    EndIfEnding();
    throw ConsoleError(number);
  }

  // A call to the server starts: its stall time runs from now.
  void Begin() { call_start_ = Clock::now(); }

  // libcups asks after each slice of a wait whether to go on (1) or give
  // the call up (0): on a request to end the program, and once the call has
  // waited for the stall time. Once the program is ending, every wait is
  // given up.
  static int KeepWaiting(http_t*, void* data) {
    auto& port = *static_cast<CupsPort*>(data);
    if (!port.ending_ && port.wait_.end_watch != nullptr) {
      pollfd p{port.wait_.end_watch->fd(), POLLIN, 0};
      if (::poll(&p, 1, 0) > 0 && port.wait_.end_watch->EndAsked()) port.ending_ = true;
    }
    if (port.ending_) return 0;
    return Clock::now() - port.call_start_ < port.wait_.stall ? 1 : 0;
  }

  // Ends the program when a call was given up for it.
  void EndIfEnding() {
    if (ending_) wait_.end_watch->EndProgram();
  }

  void Close() noexcept {
    if (http_ != nullptr) cups_->httpClose(http_);
    http_ = nullptr;
    job_ = 0;
    pending_.clear();
  }

  PortWait wait_;
  Clock::time_point call_start_{};
  bool ending_ = false;
  const CupsLibrary* cups_ = nullptr;  // set by the first Open
  std::string name_;
  std::string instance_;
  std::string dest_name_;
  http_t* http_ = nullptr;
  int job_ = 0;
  std::string pending_;
};

}  // namespace

int CupsStateErrorNumber(int state, bool accepting, std::string_view reasons) {
  if (state == IPP_PSTATE_STOPPED || !accepting) return err::kDeviceTimeout;
  bool paper = false;
  bool fault = false;
  while (!reasons.empty()) {
    const auto comma = reasons.find(',');
    std::string_view reason = reasons.substr(0, comma);
    reasons = comma == std::string_view::npos ? std::string_view() : reasons.substr(comma + 1);
    while (reason.starts_with(' ')) reason.remove_prefix(1);
    while (reason.ends_with(' ')) reason.remove_suffix(1);
    std::string_view suffix;
    for (std::string_view s : kSuffixes) {
      if (reason.ends_with(s)) {
        suffix = s;
        reason.remove_suffix(s.size());
        break;
      }
    }
    if (suffix == "-warning" || suffix == "-report") continue;
    if (reason == "paused") return err::kDeviceTimeout;
    if (reason == "media-empty" || reason == "media-needed") {
      paper = true;
    } else if (suffix == "-error") {
      fault = true;
    }
  }
  if (paper) return err::kOutOfPaper;
  return fault ? err::kDeviceFault : 0;
}

std::unique_ptr<PrinterPort> OpenCupsPort(std::string destination, PortWait wait) {
  return std::make_unique<CupsPort>(std::move(destination), wait);
}

}  // namespace codavert
