/* A preload for the tests: iconv as glibc gives it on a system without its
   gconv modules (a minimal container, a bare chroot). Only the conversions
   built into libc itself open: UTF-8, UTF-16, UTF-32, UCS-2, UCS-4, wchar_t
   and ASCII; every other set (ISO-8859-1, IBM037, CP866) fails as a missing
   module does, with EINVAL. GCONV_PATH cannot make that happen: glibc adds
   its own module directory after the ones it names. */
#define _GNU_SOURCE
#include <ctype.h>
#include <dlfcn.h>
#include <errno.h>
#include <iconv.h>
#include <string.h>

typedef iconv_t (*IconvOpen)(const char*, const char*);

/* The names of libc's built-in sets, upper case, without "//". */
static const char* const kBuiltIn[] = {
    "UTF-8",          "UTF8",           "UTF-16",         "UTF-16LE",      "UTF-16BE",   "UTF-32",
    "UTF-32LE",       "UTF-32BE",       "UCS-2",          "UCS-2LE",       "UCS-2BE",    "UCS-4",
    "UCS-4LE",        "UCS-4BE",        "WCHAR_T",        "INTERNAL",      "ASCII",      "US-ASCII",
    "ANSI_X3.4-1968", "ISO-10646/UTF8", "ISO-10646/UCS4", "UNICODELITTLE", "UNICODEBIG",
};

static int BuiltIn(const char* name) {
  char upper[64];
  size_t n = 0;
  for (; name[n] != '\0' && n + 1 < sizeof upper; ++n) {
    if (name[n] == '/' && name[n + 1] == '/') break;
    upper[n] = (char)toupper((unsigned char)name[n]);
  }
  upper[n] = '\0';
  if (n == 0) return 1; /* "": the locale's own set, which glibc resolves */
  for (size_t i = 0; i < sizeof kBuiltIn / sizeof kBuiltIn[0]; ++i) {
    if (strcmp(upper, kBuiltIn[i]) == 0) return 1;
  }
  return 0;
}

iconv_t iconv_open(const char* to, const char* from) {
  static IconvOpen real;
  if (real == NULL) {
    /* dlsym gives an object pointer; its bytes are the function's address. */
    void* found = dlsym(RTLD_NEXT, "iconv_open");
    memcpy(&real, &found, sizeof real);
  }
  if (!BuiltIn(to) || !BuiltIn(from)) {
    errno = EINVAL;
    return (iconv_t)-1;
  }
  return real(to, from);
}
