/* The benchmark's floor for the full-screen start: a static program that
 * writes the bytes CODAVERT sent from its start to its first main screen,
 * and nothing else. It reads the start screen's bytes and the main screen's
 * from the two files it is given, writes the first, waits for one key in
 * raw mode, writes the second, and ends at the next key.
 *
 * usage: replay_yardstick START_BYTES MAIN_BYTES */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

/* The whole of a file; its size in *size. NULL when it cannot be read. */
static char* ReadAll(const char* path, size_t* size) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) return NULL;
  off_t end = lseek(fd, 0, SEEK_END);
  if (end < 0 || lseek(fd, 0, SEEK_SET) != 0) {
    close(fd);
    return NULL;
  }
  char* bytes = malloc((size_t)end + 1);
  size_t got = 0;
  while (bytes != NULL && got < (size_t)end) {
    ssize_t n = read(fd, bytes + got, (size_t)end - got);
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  *size = got;
  return bytes;
}

static void WriteAll(const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t n = write(STDOUT_FILENO, bytes, size);
    if (n <= 0) return;
    bytes += n;
    size -= (size_t)n;
  }
}

static void WaitForKey(void) {
  char key;
  while (read(STDIN_FILENO, &key, 1) < 0) {
  }
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: replay_yardstick START_BYTES MAIN_BYTES\n", stderr);
    return 2;
  }
  size_t start_size = 0, main_size = 0;
  char* start = ReadAll(argv[1], &start_size);
  char* main_screen = ReadAll(argv[2], &main_size);
  if (start == NULL || main_screen == NULL) {
    perror("replay_yardstick");
    return 1;
  }
  struct termios saved, raw;
  const int is_tty = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (is_tty) {
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  WriteAll(start, start_size);
  WaitForKey();
  WriteAll(main_screen, main_size);
  WaitForKey();
  if (is_tty) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  free(start);
  free(main_screen);
  return 0;
}
