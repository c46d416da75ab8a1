/* A preload for the end-to-end tests: raises the signal numbered by
   CODAVERT_TEST_SIGNAL right after the program's first tcsetattr that turns
   line editing off (raw mode set), the moment a signal finds the terminal
   raw before anything else of the start has run. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>

typedef int (*TcSetAttr)(int, int, const struct termios*);

int tcsetattr(int fd, int action, const struct termios* modes) {
  static TcSetAttr real;
  static int raised;
  if (real == NULL) {
    /* dlsym gives an object pointer; its bytes are the function's address. */
    void* found = dlsym(RTLD_NEXT, "tcsetattr");
    memcpy(&real, &found, sizeof real);
  }
  const int result = real(fd, action, modes);
  if (!raised && result == 0 && (modes->c_lflag & ICANON) == 0) {
    raised = 1;
    const char* sig = getenv("CODAVERT_TEST_SIGNAL");
    if (sig != NULL) raise(atoi(sig));
  }
  return result;
}
