/* A preload for the end-to-end tests: moves the program's wall clock by
   CODAVERT_TEST_CLOCK_SHIFT seconds, and its real-time timers the same way,
   so that a test can start it just before midnight. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/timerfd.h>
#include <time.h>

typedef int (*ClockGetTime)(clockid_t, struct timespec*);
typedef int (*TimerFdSetTime)(int, int, const struct itimerspec*, struct itimerspec*);

/* The next definition of a libc function after this one. */
static void* Next(const char* name) {
  return dlsym(RTLD_NEXT, name);
}

static time_t Shift(void) {
  const char* shift = getenv("CODAVERT_TEST_CLOCK_SHIFT");
  return shift != NULL ? (time_t)atoll(shift) : 0;
}

int clock_gettime(clockid_t clock, struct timespec* now) {
  static ClockGetTime real;
  if (real == NULL) {
    /* dlsym gives an object pointer; its bytes are the function's address. */
    void* found = Next("clock_gettime");
    memcpy(&real, &found, sizeof real);
  }
  const int result = real(clock, now);
  if (result == 0 && clock == CLOCK_REALTIME) now->tv_sec += Shift();
  return result;
}

/* The program's only timer descriptor counts real time: an absolute expiry
   is one on the moved clock. */
int timerfd_settime(int fd, int flags, const struct itimerspec* when, struct itimerspec* old) {
  static TimerFdSetTime real;
  if (real == NULL) {
    void* found = Next("timerfd_settime");
    memcpy(&real, &found, sizeof real);
  }
  struct itimerspec moved = *when;
  if ((flags & TFD_TIMER_ABSTIME) != 0 && moved.it_value.tv_sec != 0) {
    moved.it_value.tv_sec -= Shift();
  }
  return real(fd, flags, &moved, old);
}
