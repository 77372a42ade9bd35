#!/usr/bin/env python3
"""Tests of quillmoor-dump's outputs as a script reads them.

Schema:      the golden dumps and fresh --jsonl output validate against
             docs/quillmoor-dump.schema.json, and the schema rejects what is not the format.
Consistency: the indented, compact and JSON Lines outputs hold the same values, written
             as a standard JSON writer writes them; --at N is the first N entries of the
             whole pass; "-" reads standard input; a long text goes out whole.
Largest:     the generated 32767-event replay streamed through --jsonl --states.

Run by CTest as: dump_outputs_test.py CLASS, with QM_DUMP (the executable), QM_SOURCE_DIR
and, for Largest, QM_GENERATE_REPLAY (tests/cli/generate_replay) in the environment.
"""

import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))

from tool_runs import EXAMPLES, SOURCE, example, generated_replay, schema_validator  # noqa: E402
import tool_runs  # noqa: E402

DUMP = os.environ.get("QM_DUMP", "")
EXPECTED = os.path.join(SOURCE, "tests", "cli", "expected")


def run(args, stdin=None, input_bytes=None):
    """Runs the dump in the source folder; returns (exit status, stdout bytes, stderr text)."""
    return tool_runs.run(DUMP, args, input_bytes=input_bytes, stdin=stdin)


def dump_json(test, args):
    status, out, err = run(args)
    test.assertEqual(status, 0, err)
    return out


class Schema(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        import jsonschema  # Debian: python3-jsonschema

        cls.schema, cls.whole = schema_validator("quillmoor-dump.schema.json")
        # One validator per kind of value: a reference to one definition, next to them all.
        cls.kind = {
            name: jsonschema.Draft7Validator({"$ref": "#/definitions/" + name,
                                              "definitions": cls.schema["definitions"]})
            for name in ("document", "header", "event", "final")
        }

    def assertKind(self, kind, value, where):
        errors = [e.message for e in self.kind[kind].iter_errors(value)]
        self.assertEqual(errors, [], "%s is not a valid %s" % (where, kind))
        self.assertTrue(self.whole.is_valid(value), where)

    def assertJsonLines(self, text, where):
        lines = text.splitlines()
        self.assertGreaterEqual(len(lines), 2, where)
        records = [json.loads(line) for line in lines]
        self.assertKind("header", records[0], where + " line 1")
        for number, record in enumerate(records[1:-1], start=2):
            self.assertKind("event", record, "%s line %d" % (where, number))
        self.assertKind("final", records[-1], where + " last line")

    def test_golden_documents_validate(self):
        goldens = [n for n in sorted(os.listdir(EXPECTED)) if n.endswith(".json")]
        self.assertGreaterEqual(len(goldens), 5)
        for name in goldens:
            with self.subTest(golden=name), open(os.path.join(EXPECTED, name), encoding="utf-8") as f:
                self.assertKind("document", json.load(f), name)

    def test_golden_json_lines_validate(self):
        goldens = [n for n in sorted(os.listdir(EXPECTED)) if n.endswith(".jsonl")]
        self.assertGreaterEqual(len(goldens), 1)
        for name in goldens:
            with self.subTest(golden=name), open(os.path.join(EXPECTED, name), encoding="utf-8") as f:
                self.assertJsonLines(f.read(), name)

    def test_fresh_json_lines_validate(self):
        for name in EXAMPLES:
            for options in ([], ["--states", "--tiles"], ["--at", "3", "--states"]):
                with self.subTest(example=name, options=options):
                    out = dump_json(self, ["--jsonl"] + options + [example(name)])
                    self.assertJsonLines(out.decode("utf-8"), name)

    def test_every_broken_load_and_drawing_failure_validates(self):
        # The fixtures (loads that fail at every stage, and a command post that cannot be
        # drawn), and loads that fail before the map is sized, through standard input: every
        # output is a whole document with element 0 of Cells and Players.
        fixtures = os.path.join(SOURCE, "tests", "fixtures")
        inputs = [(name, None) for name in sorted(os.listdir(fixtures))]
        inputs += [("stdin: " + what, data) for what, data in (
            ("nothing", b""),
            ("a blank first line", b"\r\n;W;1;1;1;1\r\n"),
            ("a header of five fields", b";W;1;1;1\r\n"),
            ("a header value 300", b";W;1;300;1;1\r\n"),
            ("a map of 256 fields", b";W;1;16;16;1\r\n"),
        )]
        self.assertGreaterEqual(len(inputs), 10)
        for name, data in inputs:
            path = "-" if data is not None else os.path.join("tests", "fixtures", name)
            for options in (["--states", "--tiles"], ["--jsonl", "--states", "--tiles"]):
                with self.subTest(input=name, options=options):
                    status, out, err = run(options + [path], input_bytes=data if data is not None else b"")
                    self.assertEqual(status, 0, err)
                    self.assertEqual(err, "")
                    text = out.decode("utf-8")
                    if "--jsonl" in options:
                        self.assertJsonLines(text, name)
                        final = json.loads(text.splitlines()[-1])["final"]
                    else:
                        final = json.loads(text)
                        self.assertKind("document", final, name)
                        final = final["final"]
                    self.assertGreaterEqual(len(final["Cells"]), 1, name)
                    self.assertGreaterEqual(len(final["Players"]), 1, name)

        # The command post that does not read: the modes that show it carry the failure's
        # description in place of their pictures, and the document goes on to its end.
        doc = json.loads(dump_json(self, ["--states", "--tiles", os.path.join("tests", "fixtures",
                                                                              "unreadable-command-post.txt")]))
        tiles = doc["final"]["tiles"]
        self.assertEqual(tiles["all"], "Type mismatch")
        self.assertEqual(tiles["les"], "Type mismatch")
        self.assertEqual(tiles["louka"], [1, 1])  # all fog: the team sees nothing of "les"
        self.assertEqual(doc["events"][-1]["state"]["tiles"], tiles)

    def test_schema_rejects_what_is_not_the_format(self):
        with open(os.path.join(EXPECTED, "complete-game.json"), encoding="utf-8") as f:
            good = json.load(f)
        self.assertKind("document", good, "complete-game.json")

        def changed(edit):
            doc = json.loads(json.dumps(good))
            edit(doc)
            return doc

        cases = {
            "an entry without line": lambda d: d["events"][0].pop("line"),
            "an entry without inserted": lambda d: d["events"][0].pop("inserted"),
            "an unknown key": lambda d: d.__setitem__("extra", 1),
            "a Count outside 16 bits": lambda d: d["events"][0].__setitem__("Count", 40000),
            "a time in another form": lambda d: d["events"][0].__setitem__("Time", "3.10.2003 09:00:00"),
            "a picture number 17": lambda d: d["final"]["tiles"]["all"].__setitem__(0, 17),
            "an empty text for a mode's pictures": lambda d: d["final"]["tiles"].__setitem__("les", ""),
            "a cell without ArmyCount": lambda d: d["final"]["Cells"][1].pop("ArmyCount"),
            "Won as a number": lambda d: d["events"][7].__setitem__("Won", -1),
            "no final": lambda d: d.pop("final"),
        }
        for what, edit in cases.items():
            with self.subTest(case=what):
                self.assertFalse(self.whole.is_valid(changed(edit)), what)


class Consistency(unittest.TestCase):
    def test_layouts_hold_the_same_values_written_as_standard_json(self):
        for name in EXAMPLES:
            for options in ([], ["--states", "--tiles"]):
                with self.subTest(example=name, options=options):
                    indented = dump_json(self, options + [example(name)]).decode("utf-8")
                    compact = dump_json(self, ["--compact"] + options + [example(name)]).decode("utf-8")
                    lines = dump_json(self, ["--jsonl"] + options + [example(name)]).decode("utf-8")
                    doc = json.loads(indented)
                    # Byte for byte what a standard writer makes of the same values, keys in
                    # the order written: two-space indentation, or nothing between tokens.
                    self.assertEqual(indented, json.dumps(doc, indent=2, ensure_ascii=False) + "\n")
                    self.assertEqual(compact, json.dumps(doc, separators=(",", ":"), ensure_ascii=False) + "\n")
                    records = lines.splitlines()
                    self.assertEqual(len(records), doc["EventCount"] + 2)
                    header = {k: v for k, v in doc.items() if k not in ("events", "final")}
                    self.assertEqual(records[0], json.dumps(header, separators=(",", ":"), ensure_ascii=False))
                    self.assertEqual([json.loads(r) for r in records[1:-1]], doc["events"])
                    self.assertEqual(json.loads(records[-1]), {"final": doc["final"]})

    def test_at_is_the_start_of_the_whole_pass(self):
        for name in EXAMPLES:
            whole = json.loads(dump_json(self, ["--states", "--tiles", example(name)]))
            count = whole["EventCount"]
            for at in sorted({1, (count + 1) // 2, count}):
                with self.subTest(example=name, at=at):
                    part = json.loads(dump_json(self, ["--at", str(at), "--states", "--tiles", example(name)]))
                    self.assertEqual(part["events"], whole["events"][:at])
                    self.assertEqual(part["final"], whole["events"][at - 1]["state"])
                    rest = {k: v for k, v in part.items() if k not in ("events", "final")}
                    self.assertEqual(rest, {k: v for k, v in whole.items() if k not in ("events", "final")})
            with self.subTest(example=name, at="last without --states"):
                part = json.loads(dump_json(self, ["--at", str(count), example(name)]))
                self.assertEqual(part["final"], {k: v for k, v in whole["final"].items() if k != "tiles"})

    def test_standard_input_reads_like_the_file(self):
        for name in EXAMPLES:
            with self.subTest(example=name), open(os.path.join(SOURCE, example(name)), "rb") as f:
                status, from_stdin, err = run(["--states", "-"], stdin=f)
                self.assertEqual(status, 0, err)
                from_file = json.loads(dump_json(self, ["--states", example(name)]))
                from_file["file"] = "-"
                self.assertEqual(json.loads(from_stdin), from_file)
            with self.subTest(example=name, check=True), open(os.path.join(SOURCE, example(name)), "rb") as f:
                status_stdin, checked_stdin, _ = run(["--check", "-"], stdin=f)
                status_file, checked_file, _ = run(["--check", example(name)])
                self.assertEqual(status_stdin, status_file)
                self.assertEqual(checked_stdin.decode("utf-8"),
                                 checked_file.decode("utf-8").replace(example(name), "-"))

    def test_records_go_out_as_loaded(self):
        # Applying "end" writes the winning team into the PlayerName of the last record; the
        # dump shows the records as the loader made them, whether the last record comes
        # after the "end" (a create_hq here: the team of nobody overwrites its player) or is
        # the "end" itself.
        with open(os.path.join(SOURCE, example("complete-game.txt")), "rb") as f:
            replay = f.read()
        after_end = replay + b"2003-11-03-10-50-00;create_hq;Novak;les;A4\r\n"
        for what, data, last_name in (("a line after the end", after_end, "Novak"), ("the end itself", replay, "les")):
            with self.subTest(case=what):
                status, out, err = run(["-"], input_bytes=data)
                self.assertEqual(status, 0, err)
                doc = json.loads(out)
                end = [e for e in doc["events"] if e["Command"] == "end"]
                self.assertEqual(len(end), 1)
                self.assertTrue(end[0]["ActionText"].endswith("vitezem se stal typ les"))
                self.assertEqual(doc["events"][-1]["PlayerName"], last_name)

    def test_long_and_awkward_texts_go_out_whole(self):
        # A world name far longer than the writer's buffer, with Czech letters (Windows-1250
        # 0x9A is "š") and characters that JSON must escape.
        piece = b'ab\x9a"\\\x01\tc'
        name_bytes = piece * 40000
        replay = b";" + name_bytes + b";1;3;3;1\r\n2005-02-07-12-00-00;create_world;NNNNNNNNN\r\n"
        expected = name_bytes.decode("cp1250")
        for layout in ([], ["--compact"], ["--jsonl"]):
            with self.subTest(layout=layout):
                status, out, err = run(layout + ["-"], input_bytes=replay)
                self.assertEqual(status, 0, err)
                first = out.decode("utf-8").splitlines()[0] if layout == ["--jsonl"] else out.decode("utf-8")
                self.assertEqual(json.loads(first)["WorldName"], expected)

    def test_a_reader_that_stops_early_ends_the_tool(self):
        with tempfile.TemporaryDirectory() as folder:
            path = generated_replay(folder, 5000)
            dump = subprocess.Popen([DUMP, "--states", "--tiles", path], stdout=subprocess.PIPE,
                                    stderr=subprocess.DEVNULL)
            head = dump.stdout.read(1000)
            dump.stdout.close()
            status = dump.wait(timeout=60)
            self.assertTrue(head.startswith(b"{\n"))
            # Ended by the closed pipe (SIGPIPE), or by the failed write it reports.
            self.assertIn(status, (-13, 1))


class Largest(unittest.TestCase):
    def test_largest_replay_streams_as_json_lines(self):
        with tempfile.TemporaryDirectory() as folder:
            path = generated_replay(folder, 32767)
            dump = subprocess.Popen([DUMP, "--jsonl", "--states", path], stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE)
            count = 0
            header = last = None
            for number, line in enumerate(dump.stdout, start=1):
                record = json.loads(line)
                count += 1
                if number == 1:
                    header = record
                elif "index" in record:
                    self.assertEqual(record["index"], number - 1)
                    self.assertIn("state", record)
                last = record
            err = dump.stderr.read().decode("utf-8", "replace")
            self.assertEqual(dump.wait(), 0, err)
            self.assertEqual(header["EventCount"], 32767)
            self.assertEqual(count, header["EventCount"] + 2)
            self.assertEqual(list(last), ["final"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
