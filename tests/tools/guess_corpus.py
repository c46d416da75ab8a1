#!/usr/bin/env python3
"""Writes the corpus of the --guess tests and figures: each paragraph of
tests/guess/paragraphs.txt encoded into each code page of the list below that
holds every one of its characters, by Python's codecs, or by the iconv program
(a process of its own) for the pages Python lacks. Usage: guess_corpus.py
PARAGRAPHS DIR; each file is DIR/LANGUAGE.PAGE, and the last line of standard
output counts them."""
import codecs
import os
import subprocess
import sys

# The pages, by the number the program names them with: Python's codec, and
# iconv's name of the page.
PAGES = [
    ('866', 'cp866', 'IBM866'), ('855', 'cp855', 'IBM855'), ('869', 'cp869', 'IBM869'),
    ('857', 'cp857', 'IBM857'), ('862', 'cp862', 'IBM862'), ('850', 'cp850', 'IBM850'),
    ('860', 'cp860', 'IBM860'), ('863', 'cp863', 'IBM863'), ('1252', 'cp1252', 'CP1252'),
    ('8859-15', 'iso8859_15', 'ISO-8859-15'), ('037', 'cp037', 'IBM037'),
    ('273', 'cp273', 'IBM273'), ('297', None, 'IBM297'), ('500', 'cp500', 'IBM500'),
    ('1047', None, 'IBM1047'),
]


def paragraphs(path):
    out, name = {}, None
    with open(path, encoding='utf-8') as f:
        for line in f:
            if line.startswith('#'):
                continue
            if line.startswith('== '):
                name = line[3:].strip()
                out[name] = ''
            elif name is not None:
                out[name] += line
    return out


def encode(text, codec, iconv_name):
    if codec is not None:
        try:
            codecs.lookup(codec)
            return text.encode(codec)
        except LookupError:
            pass
        except UnicodeEncodeError:
            return None
    run = subprocess.run(['iconv', '-f', 'UTF-8', '-t', iconv_name], input=text.encode('utf-8'),
                         capture_output=True)
    return run.stdout if run.returncode == 0 else None


def main():
    source, target = sys.argv[1], sys.argv[2]
    os.makedirs(target, exist_ok=True)
    count = 0
    for language, text in paragraphs(source).items():
        for number, codec, iconv_name in PAGES:
            data = encode(text, codec, iconv_name)
            if data is None:
                continue
            with open(os.path.join(target, language + '.' + number), 'wb') as f:
                f.write(data)
            count += 1
    print(count, 'files')


main()
