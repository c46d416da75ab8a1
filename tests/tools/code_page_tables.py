#!/usr/bin/env python3
"""Prints the character of every byte of the pages named on the command line,
from a source independent of the program: Python's codecs where Python has the
page, else the iconv program (a process of its own, through iconv's command-line
path). Each argument is CODEC=ICONVNAME; each output line is ICONVNAME, the
source, then 256 fields, the code point of byte 0..255 in hex or '-' where the
page has no character, all separated by tabs."""
import codecs
import subprocess
import sys


def with_python(codec):
    fields = []
    for b in range(256):
        try:
            fields.append('%X' % ord(bytes([b]).decode(codec)))
        except UnicodeDecodeError:
            fields.append('-')
    return fields


def iconv_decode(name, data):
    run = subprocess.run(['iconv', '-f', name, '-t', 'UTF-32LE'], input=data,
                         capture_output=True)
    return run.stdout if run.returncode == 0 else None


def with_iconv(name):
    whole = iconv_decode(name, bytes(range(256)))
    if whole is not None and len(whole) == 1024:
        return ['%X' % int.from_bytes(whole[4 * b:4 * b + 4], 'little') for b in range(256)]
    fields = []
    for b in range(256):
        out = iconv_decode(name, bytes([b]))
        fields.append('%X' % int.from_bytes(out, 'little') if out and len(out) == 4 else '-')
    return fields


for arg in sys.argv[1:]:
    codec, name = arg.split('=')
    try:
        codecs.lookup(codec)
        fields, source = with_python(codec), 'python'
    except LookupError:
        fields, source = with_iconv(name), 'iconv'
    print('\t'.join([name, source] + fields))
