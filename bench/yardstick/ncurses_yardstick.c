/* The benchmark's yardstick: a minimal ncursesw program that draws one full
 * 80 x 25 screen of frames, shades and text in colour and then reads keys.
 * Each N shows the count of N so far, in full and (as a conversion program
 * would) its low byte as decimal, hexadecimal and binary fields, drawn as
 * ncurses does: the refresh in getch, which sends nothing while more keys
 * wait. Q ends it. */
#include <curses.h>
#include <locale.h>
#include <stdio.h>

enum { kRows = 25, kCols = 80 };

/* The glyphs of a row, by its kind: frame, shade, text. */
static const char* const kRowGlyphs[] = {"\xe2\x95\x90", "\xe2\x96\x92", "a"};

static void DrawScreen(void) {
  for (int r = 0; r < kRows; ++r) {
    const char* glyph = kRowGlyphs[r % 3];
    attrset(COLOR_PAIR(1 + r % 7) | (r % 2 ? A_BOLD : 0));
    move(r, 0);
    for (int c = 0; c < kCols - (r == kRows - 1); ++c) addstr(glyph);
  }
}

static void DrawCount(unsigned long n) {
  char bits[9];
  for (int i = 0; i < 8; ++i) bits[i] = (char)('0' + ((n >> (7 - i)) & 1));
  bits[8] = '\0';
  attrset(COLOR_PAIR(2));
  mvprintw(19, 4, " %3lu ", n % 256);
  mvprintw(19, 14, " %02lX ", n % 256);
  mvprintw(19, 24, " %s ", bits);
  mvprintw(19, 40, " %lu ", n);
}

int main(void) {
  setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  curs_set(0);
  start_color();
  for (short p = 1; p <= 7; ++p) init_pair(p, (short)(p % 8), (short)(7 - p % 8));
  DrawScreen();
  refresh();
  unsigned long count = 0;
  for (;;) {
    const int ch = getch();
    if (ch == 'q' || ch == 'Q' || ch == ERR) break;
    if (ch == 'n' || ch == 'N') DrawCount(++count);
  }
  endwin();
  return 0;
}
