#!/usr/bin/env python3
"""The dump tool built for node against the native one: byte for byte the same standard
output, standard error and exit status, on every golden call, on the examples, on the
loader's fixtures and on generated replays, the longest (32,767 events) included.

  dump_outputs_test.py SOURCE NATIVE_DUMP NODE WEB_DUMP GENERATE_REPLAY

Both outputs are streamed side by side and compared as they come, as cmp does, so the
1.7 GB of --states --tiles of the longest replay never lands on the disk.
"""
import os
import subprocess
import sys
import tempfile
import threading
import unittest

SOURCE, NATIVE, NODE, WEB, GENERATE = sys.argv[1:6]
del sys.argv[1:6]
CHUNK = 1 << 20


def run_both(args, stdin_path=None):
    """Runs both tools on args from SOURCE; returns a description of the first difference,
    or None when standard output, standard error and exit status are the same."""
    procs = []
    errors = []
    for command in ([NATIVE] + args, [NODE, WEB] + args):
        stdin = open(stdin_path, "rb") if stdin_path else subprocess.DEVNULL
        err = tempfile.TemporaryFile()
        errors.append(err)
        procs.append(subprocess.Popen(command, cwd=SOURCE, stdin=stdin, stdout=subprocess.PIPE, stderr=err))
    native, web = procs
    offset = 0
    difference = None
    while True:
        a = native.stdout.read(CHUNK)
        b = web.stdout.read(CHUNK)
        # read() of a pipe returns less than asked only at its end, so equal chunks keep
        # the two streams in step.
        if a != b:
            n = next((i for i in range(min(len(a), len(b))) if a[i] != b[i]), min(len(a), len(b)))
            difference = f"standard output differs at byte {offset + n + 1}"
            break
        if not a:
            break
        offset += len(a)
    for p in procs:
        p.stdout.close()
        p.wait()
    if difference:
        return difference
    if native.returncode != web.returncode:
        return f"exit status {native.returncode} (native) and {web.returncode} (node)"
    texts = []
    for err in errors:
        err.seek(0)
        texts.append(err.read())
        err.close()
    if texts[0] != texts[1]:
        return f"standard error differs: {texts[0][:300]!r} and {texts[1][:300]!r}"
    return None


def golden_calls():
    calls = []
    with open(os.path.join(SOURCE, "tests/cli/goldens.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                calls.append(line.split()[2:])
    return calls


EXAMPLES = sorted("examples/" + n for n in os.listdir(os.path.join(SOURCE, "examples")) if n.endswith(".txt"))
FIXTURES = sorted("tests/fixtures/" + n for n in os.listdir(os.path.join(SOURCE, "tests/fixtures")))
# Every output the issue names, once per file.
LAYOUTS = [
    ["--states", "--tiles"],
    ["--check"],
    ["--summary"],
    ["--compact", "--tiles"],
    ["--jsonl", "--states"],
    ["--at", "3", "--tiles"],
    ["--summary", "--csv"],
]


class SameAsNative(unittest.TestCase):
    def check(self, args):
        with self.subTest(args=" ".join(args)):
            self.assertIsNone(run_both(args))

    def test_golden_calls(self):
        for args in golden_calls():
            self.check(args)

    def test_examples_and_fixtures_in_every_layout(self):
        for path in EXAMPLES + FIXTURES:
            for layout in LAYOUTS:
                self.check(layout + [path])

    def test_wrong_calls_and_missing_files(self):
        for args in (["--bogus", "x"], ["--at", "0", EXAMPLES[0]], ["--at", "99999", EXAMPLES[0]], ["--at"],
                     [], ["--help"], ["--version"], ["no-such-file.txt"], ["--check", "no-such-file.txt"],
                     ["--summary", "no-such-file.txt"], ["examples"], ["--check", "--tiles", EXAMPLES[0]]):
            self.check(args)

    def test_generated_replays(self):
        with tempfile.TemporaryDirectory() as tmp:
            for events, seed in ((1, 1), (500, 7), (32767, 1)):
                path = os.path.join(tmp, f"generated-{events}.txt")
                with open(path, "wb") as out:
                    subprocess.run([GENERATE, str(events), str(seed)], stdout=out, check=True)
                for layout in (["--states", "--tiles"], ["--check"], ["--summary"], ["--jsonl"]):
                    self.check(layout + [path])


if __name__ == "__main__":
    unittest.main(verbosity=2)
