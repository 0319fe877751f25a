#!/usr/bin/env python3
"""The firmware image the program carries: the stand-in and the build's check.

  hex_image.py standin [--out FILE]
      Writes the stand-in image: an Intel HEX file of the logger image's form
      (3,073 lines for a PIC18F87K90) whose code is erased flash (FF). Builds
      without the real image carry it; the program then asks before sending.

  hex_image.py check IMAGE
      Checks an image and says what is wrong with it (exit status 1).

  hex_image.py embed IMAGE OUT.cpp
      Checks the image and writes it as a C++ source for the program. A bad
      image writes nothing and fails (exit status 1), so the build fails.

An image is text lines (CR LF or LF). Every line is one of: an Intel HEX
record ':' LL AAAA TT data CC with record type 00 (data), 01 (end of file) or
04 (extended linear address) and a correct checksum; a comment starting with
';'; or empty. There is exactly one end-of-file record and only comments and
empty lines follow it; the program never sends an image's last line, so that
line must not be a record.
"""

import argparse
import os
import sys

LINE_LIMIT = 600  # characters; the longest record (255 data bytes) has 521
RECORD_TYPES = {0x00: "data", 0x01: "end of file", 0x04: "extended linear address"}

# The rows of the logger's image that the stand-in carries verbatim.
FIRST_RECORDS = [":040000007EEF4AF055", ":08000800046ED8CF05F0E0CF33"]
CODE_END_RECORD = ":02BF90004CAEB5"
CONFIG_RECORDS = [":020000040030CA", ":0E00000015C8721E018B910000C0FFE0FF408A"]
END_OF_FILE = ":00000001FF"
TARGET_COMMENT = ";PIC18F87K90"


def record(address, rtype, data):
    body = bytes([len(data), (address >> 8) & 0xFF, address & 0xFF, rtype]) + bytes(data)
    checksum = (-sum(body)) & 0xFF
    return ":" + (body + bytes([checksum])).hex().upper()


def standin_lines():
    lines = list(FIRST_RECORDS)
    lines += [record(address, 0x00, [0xFF] * 16) for address in range(0x0010, 0xBF80 + 1, 0x10)]
    lines.append(CODE_END_RECORD)
    lines += CONFIG_RECORDS
    lines.append(END_OF_FILE)
    lines.append(TARGET_COMMENT)
    lines += ["", ""]
    return lines


def split_lines(data):
    """The image's lines: each ends with LF (a CR before it is dropped); a last
    fragment without LF is a line too."""
    text = data.decode("ascii")  # raises UnicodeDecodeError on other bytes
    parts = text.split("\n")
    if parts[-1] == "":
        parts.pop()
    return [p[:-1] if p.endswith("\r") else p for p in parts]


def check_record(line):
    """None when the record is sound, else what is wrong with it."""
    digits = line[1:]
    if len(digits) < 10 or len(digits) % 2:
        return "a record needs an even number of hex digits, at least 10"
    try:
        raw = bytes.fromhex(digits)
    except ValueError:
        return "not hexadecimal"
    if len(raw) != raw[0] + 5:
        return "the byte count %02X does not match the record's %d data bytes" % (raw[0], len(raw) - 5)
    if raw[3] not in RECORD_TYPES:
        return "record type %02X (only 00, 01 and 04 are allowed)" % raw[3]
    if sum(raw) & 0xFF:
        return "checksum %02X is wrong (should be %02X)" % (raw[-1], (raw[-1] - sum(raw)) & 0xFF)
    if raw[3] == 0x01 and raw[0] != 0:
        return "an end-of-file record carries no data"
    if raw[3] == 0x04 and raw[0] != 2:
        return "an extended linear address record carries two bytes"
    return None


def check_image(lines):
    """The list of faults of an image (empty when it is sound)."""
    faults = []
    end_line = None
    for number, line in enumerate(lines):
        where = "line %d" % number
        if len(line) > LINE_LIMIT:
            faults.append("%s: longer than %d characters" % (where, LINE_LIMIT))
            continue
        if any(c < " " or c > "~" for c in line):
            faults.append("%s: control or non-ASCII characters" % where)
            continue
        if line == "" or line.startswith(";"):
            continue
        if not line.startswith(":"):
            faults.append("%s: neither a record, a ';' comment nor empty: %r" % (where, line[:40]))
            continue
        fault = check_record(line)
        if fault:
            faults.append("%s: %s: %s" % (where, fault, line))
        elif end_line is not None:
            faults.append("%s: a record after the end-of-file record of line %d" % (where, end_line))
        elif line[7:9] == "01":
            end_line = number
    if end_line is None:
        faults.append("no end-of-file record (%s)" % END_OF_FILE)
    if lines and lines[-1].startswith(":"):
        faults.append("line %d: the last line is never sent, so it must not be a record" % (len(lines) - 1))
    return faults


def read_image(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        return split_lines(data), []
    except UnicodeDecodeError as e:
        return [], ["byte %d is not ASCII" % e.start]


def cpp_literal(line):
    return '"' + line.replace("\\", "\\\\").replace('"', '\\"') + '"'


def embed_source(lines, source, stand_in):
    name = os.path.basename(source)
    out = [
        "// Generated by tools/firmware/hex_image.py from %s; do not edit." % name,
        '#include "firmware/FirmwareImage.h"',
        "",
        "namespace zorv {",
        "namespace {",
        "",
        "constexpr std::string_view kLines[] = {",
    ]
    out += ["    %s," % cpp_literal(line) for line in lines]
    out += [
        "};",
        "",
        "}  // namespace",
        "",
        "FirmwareImage CarriedFirmwareImage() {",
        "    return FirmwareImage{kLines, %s, %s};" % ("true" if stand_in else "false", cpp_literal(name)),
        "}",
        "",
        "}  // namespace zorv",
        "",
    ]
    return "\n".join(out)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("standin", help="write the stand-in image")
    p.add_argument("--out", help="file to write (default: standard output)")
    p = sub.add_parser("check", help="check an image")
    p.add_argument("image")
    p = sub.add_parser("embed", help="check an image and write it as C++")
    p.add_argument("image")
    p.add_argument("out")
    args = parser.parse_args(argv)

    if args.command == "standin":
        text = "".join(line + "\r\n" for line in standin_lines()).encode("ascii")
        if args.out:
            with open(args.out, "wb") as f:
                f.write(text)
        else:
            sys.stdout.buffer.write(text)
        return 0

    lines, faults = read_image(args.image)
    if not faults:
        faults = check_image(lines)
    if faults:
        for fault in faults[:20]:
            print("%s: %s" % (args.image, fault), file=sys.stderr)
        if len(faults) > 20:
            print("%s: ... %d faults in all" % (args.image, len(faults)), file=sys.stderr)
        print("%s: not a usable firmware image" % args.image, file=sys.stderr)
        return 1
    stand_in = lines == standin_lines()
    if args.command == "check":
        print("%s: %d lines, sound%s" % (args.image, len(lines), " (the stand-in image)" if stand_in else ""))
        return 0
    text = embed_source(lines, args.image, stand_in)
    tmp = args.out + ".tmp"
    with open(tmp, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
