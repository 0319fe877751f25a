#!/usr/bin/env python3
"""pandas reads the analysis file of a download with read_csv's defaults.

Runs the virtual logger and `zorv`: the download saved in the logger's format
and as an analysis file; every value pandas reads is checked against the
logger-format listing, read here line by line (counts over the counts per G
of its first line, a record that begins with the irregular mark 0x81 as the
one flagged irregular, the marker lines skipped).
Usage: analysis_pandas_test.py VLOGGER ZORV
"""
import os
import subprocess
import sys
import tempfile

import pandas as pd


def main():
    vlogger, zorv = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        logger = subprocess.Popen([vlogger, "--unpaced", "--exit-on-stdin-eof", "--model", "02", "--count", "300"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            root = logger.stdout.readline().strip().split("=", 1)[1]
            logger.stdout.readline()
            with open(os.path.join(root, "control"), "w") as control:
                control.write("set temps cold\nset irregular repeat:40\nset count 300\n")
            # The control lines are carried out in order; the last shows in the state.
            for _ in range(2000):
                with open(os.path.join(root, "state")) as state:
                    if "irregular=repeat:40" in state.read():
                        break
            env = dict(os.environ, ZORV_SYSROOT=root, ZORV_ARCHIVE=os.path.join(work, "recordings.sqlite"))
            for args in (["download", "-o", "rec.csv"], ["download", "--format", "analysis", "-o", "rec-a.csv"]):
                subprocess.run([zorv] + args, cwd=work, env=env, check=True, capture_output=True)
        finally:
            logger.stdin.close()
            logger.wait(10)

        with open(os.path.join(work, "rec.csv"), "rb") as f:
            # Bytes as they are: an irregular record's year begins with a lone 0x81.
            listing = f.read().decode("latin-1").split("\r\n")[:-1]
        cpg = int(listing[0].split("@1G=")[1])
        expected = []
        for line in listing[2:]:
            if "Irregular Record" in line:  # before every record from the first irregular one on
                continue
            t, x, y, z, temp = line.split(",")
            expected.append((x, y, z, temp, 1 if line.startswith("\x81") else 0))

        frame = pd.read_csv(os.path.join(work, "rec-a.csv"))
        assert list(frame.columns) == ["time", "x_g", "y_g", "z_g", "temperature_c", "irregular"], frame.columns
        assert len(frame) == len(expected) == 300, (len(frame), len(expected))
        for col in ("x_g", "y_g", "z_g", "temperature_c"):  # whole g throughout reads as integers
            assert frame[col].dtype.kind in "if", (col, frame[col].dtype)
        assert frame["irregular"].dtype == "int64"
        times = pd.to_datetime(frame["time"])
        assert times.notna().all() and times.iloc[0].year > 2000
        for row, (x, y, z, temp, flag) in zip(frame.itertuples(), expected):
            for value, counts in ((row.x_g, x), (row.y_g, y), (row.z_g, z)):
                assert round(value * cpg) == int(counts), (row, counts)
            assert abs(row.temperature_c - float(temp)) < 1e-9, (row, temp)
            assert row.irregular == flag, (row, flag)
        # Record 40 repeats record 39's time: the one irregular record of the 300.
        assert frame["irregular"].sum() == 1 and frame["irregular"][40] == 1, frame["irregular"].sum()
        assert (frame["temperature_c"] < 0).any()
    print("pandas read", len(frame), "records")


if __name__ == "__main__":
    main()
