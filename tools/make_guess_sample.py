#!/usr/bin/env python3
"""Writes docs/samples/bericht-850.txt: a short German note, written for the
README's "Which page is my file?", as a DOS machine of Western Europe wrote it
(code page 850, DOS line ends), by Python's own codec. Usage:
make_guess_sample.py [OUTPUT]; without OUTPUT it writes the file in the tree."""
import os
import sys

TEXT = """Bericht der Werkstatt, Januar
Die Prüfstände in Halle 2 laufen wieder. Für die große Presse fehlen noch
zwei Dichtungen; sie kommen nächste Woche aus Göttingen. Übrigens: die
Heizung im Büro ist repariert, die Rechnung liegt im Schrank.
"""

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), '..', 'docs', 'samples', 'bericht-850.txt')
with open(out, 'wb') as f:
    f.write(TEXT.replace('\n', '\r\n').encode('cp850'))
