#!/usr/bin/env python3
"""The translations are complete and in step with the sources.

Usage: check_translations.py LUPDATE SOURCES_LIST TS_FILE...

Runs lupdate over the sources (as the update_translations target does) into
copies of the .ts files, then fails on
  - an entry that is unfinished: a text the sources show that has no
    translation yet;
  - an entry that has vanished or is obsolete: a translation whose source
    text is no longer in the sources;
  - an English translation with a Japanese character (Hiragana, Katakana,
    CJK ideographs, full-width forms);
  - a Japanese translation that leaves an English sentence (three or more
    words) of the program untranslated;
  - a translation whose place markers (%1, %2, ...) differ from its source's.
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

JAPANESE = re.compile('[\u3000-\u30ff\u3400-\u4dbf\u4e00-\u9fff\uff00-\uffef]')
MARKERS = re.compile(r'%\d')
SENTENCE = re.compile(r'[A-Za-z]+(?:\W+[A-Za-z]+){2,}')


def language_of(root, path):
    language = root.get('language') or path.stem.split('_')[-1]
    return language.split('_')[0]


def problems_of(path):
    root = ET.parse(path).getroot()
    language = language_of(root, path)
    found = []
    for context in root.findall('context'):
        name = context.findtext('name')
        for message in context.findall('message'):
            source = message.findtext('source') or ''
            comment = message.findtext('comment')
            where = f'{path.name}: {name}: {source!r}' + (f' ({comment})' if comment else '')
            translation = message.find('translation')
            kind = translation.get('type') if translation is not None else 'missing'
            text = translation.text if translation is not None and translation.text else ''
            if translation is not None and message.get('numerus') == 'yes':
                text = ' '.join(form.text or '' for form in translation.findall('numerusform'))
            if kind in ('unfinished', 'missing'):
                found.append(f'{where}: unfinished')
                continue
            if kind in ('vanished', 'obsolete'):
                found.append(f'{where}: {kind} (no longer in the sources)')
                continue
            if set(MARKERS.findall(source)) != set(MARKERS.findall(text)):
                found.append(f'{where}: place markers differ in {text!r}')
            if language == 'en' and JAPANESE.search(text):
                found.append(f'{where}: Japanese in the English text {text!r}')
            if language == 'ja' and not JAPANESE.search(source) and SENTENCE.search(source) \
                    and not JAPANESE.search(text):
                found.append(f'{where}: English sentence left untranslated')
    return found


def main(argv):
    if len(argv) < 4:
        print(__doc__)
        return 2
    lupdate, sources, ts_files = argv[1], argv[2], [Path(p) for p in argv[3:]]
    with tempfile.TemporaryDirectory() as tmp:
        copies = []
        for ts in ts_files:
            copy = Path(tmp) / ts.name
            shutil.copyfile(ts, copy)
            copies.append(copy)
        run = subprocess.run([lupdate, '@' + sources, '-locations', 'none', '-no-ui-lines', '-ts', *map(str, copies)],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        problems = [p for copy in copies for p in problems_of(copy)]
    for p in problems:
        print('FAIL:', p)
    if problems:
        print(f'{len(problems)} problem(s); bring the .ts files up to date with '
              '"cmake --build build --target update_translations" and translate in Qt Linguist.')
        return 1
    print(f'{len(ts_files)} translation files complete.')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
