#!/usr/bin/env python3
"""Prints what a query's records must say of every code on a PC page and an
EBCDIC page, from Python's codecs and unicodedata alone: a line per code of
code, ebcdic, glyph, code_point, utf8, name, control_code_point, separated by
tabs, as the query's TSV columns of those names hold them. Codes 0..31 and 127
(the PC's own glyphs) are left out.

usage: page_records.py PCCODEC EBCDICCODEC"""
import sys
import unicodedata

pc, ebcdic = sys.argv[1], sys.argv[2]
for code in range(32, 256):
    if code == 127:
        continue
    try:
        ch = bytes([code]).decode(pc)
    except UnicodeDecodeError:
        ch = None
    try:
        e = '%02X' % ch.encode(ebcdic)[0] if ch is not None else '--'
    except UnicodeEncodeError:
        e = '--'
    control = ch is not None and 0x80 <= ord(ch) < 0xA0
    if ch is None or control:
        glyph = code_point = utf8 = name = ''
    else:
        glyph, code_point = ch, 'U+%04X' % ord(ch)
        utf8 = ' '.join('%02X' % b for b in ch.encode('utf-8'))
        name = unicodedata.name(ch)
    control_code_point = 'U+%04X' % ord(ch) if control else ''
    print('\t'.join([str(code), e, glyph, code_point, utf8, name, control_code_point]))
