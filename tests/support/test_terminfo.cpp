// The made-up terminal types.
#include "tests/support/test_terminfo.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace codavert::testing {

namespace {

// Each variant changes t-ansi in one way (what comes before use= wins).
constexpr const char* kSource = R"(t-ansi|ANSI test terminal,
	am, bce,
	colors#8, cols#80, it#8, lines#25, pairs#64,
	blink=\E[5m, bold=\E[1m, civis=\E[?25l, clear=\E[H\E[2J, cnorm=\E[?25h,
	cr=\r, csr=\E[%i%p1%d;%p2%dr, cub1=^H, cud1=\n, cuf=\E[%p1%dC,
	cuf1=\E[C, cup=\E[%i%p1%d;%p2%dH, cuu1=\E[A, ech=\E[%p1%dX, ed=\E[J,
	el=\E[K, home=\E[H, hpa=\E[%i%p1%dG, ind=\n, kbs=^?, kcub1=\E[D,
	kcud1=\E[B, kcuf1=\E[C, kcuu1=\E[A, setab=\E[4%p1%dm,
	setaf=\E[3%p1%dm, sgr0=\E[m,
t-vt52cup|ANSI test terminal with a VT52 cursor address,
	cup=\EY%p1%' '%+%c%p2%' '%+%c, use=t-ansi,
t-vt52el|ANSI test terminal with a VT52 line erase,
	el=\EK, use=t-ansi,
t-oddcolor|ANSI test terminal with other colour strings,
	setab=\E|%p1%dB, setaf=\E|%p1%dF, use=t-ansi,
t-oddmoves|ANSI test terminal with other optional moves,
	csr=\E&r%p1%d;%p2%dR, ech=\E&%p1%dX, hpa=\E&a%p1%dC, use=t-ansi,
t-bright8|16 colours not in the aixterm codes,
	colors#16, pairs#256, use=t-ansi,
t-16|16 colours in the aixterm codes,
	colors#16, pairs#256,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e10%p1%{8}%-%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e9%p1%{8}%-%d%;m, use=t-ansi,
t-rgb|256 colours and RGB,
	RGB, colors#256, pairs#65536,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m,
	use=t-ansi,
t-tc|256 colours and Tc,
	Tc, use=t-rgb-noflag,
t-rgb-noflag|256 colours,
	colors#256, pairs#65536,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m,
	use=t-ansi,
t-direct|direct colours,
	colors#0x1000000, pairs#0x10000,
	setab=\E[%?%p1%{8}%<%t4%p1%d%e48:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m,
	setaf=\E[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%{255}%&%d%;m,
	use=t-ansi,
)";

}  // namespace

// Nothing outside the new directory changes until tic has succeeded, so a failed construction
// leaves the environment as it was.
TestTerminfo::TestTerminfo() {
  // mkdtemp overwrites the six X's in place, so the template has to be a writable string;
  // afterwards tmpl holds the real path.
  std::string tmpl = (std::filesystem::temp_directory_path() / "codavert-terminfo-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  const std::filesystem::path source = dir_ / "test.src";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before tic reads it.
  std::ofstream(source) << kSource;
  // Without -x, tic would not keep the user-defined capabilities RGB and Tc.
  const std::string command =
      "tic -x -o '" + dir_.string() + "' '" + source.string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // Covers a shell that could not be started (-1), one ended by a signal, and a non-zero exit,
  // such as the shell's 127 when tic is not found.
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    // The destructor does not run for an object whose constructor throws, so the directory is
    // removed here.
    std::filesystem::remove_all(dir_);
    throw std::runtime_error("tic failed on the test terminal types");
  }
  terminfo_.emplace("TERMINFO", dir_.string());
}

// The body runs before the members are destroyed, so TERMINFO still names the directory while it
// is being removed.
TestTerminfo::~TestTerminfo() {
  // With an error code, remove_all reports file system errors there instead of throwing, which
  // would end the process from a destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

}  // namespace codavert::testing
